#include "shell/core/autosave.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <unistd.h>

#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "services/failure_texts.h"
#include "services/translation.h"

namespace shell {

TRelojRespaldo::TRelojRespaldo(Reloj reloj) : reloj_(std::move(reloj)) {
  if (!reloj_) reloj_ = [] { return static_cast<int64_t>(std::time(nullptr)); };
}

void TRelojRespaldo::Iniciar() { ultimaComprobacion_ = ultimoRespaldo_ = reloj_(); }

bool TRelojRespaldo::Comprobar() {
  const int64_t t = reloj_();
  if (t == ultimaComprobacion_) return false;
  ultimaComprobacion_ = t;
  if (!HorarioCargado) return false;
  if (static_cast<double>(t - ultimoRespaldo_) <= IntervaloRespaldo * 60.0) return false;
  // The interval restarts now, whether or not a copy is written.
  ultimoRespaldo_ = t;
  if (GeneracionAbierta && GeneracionAbierta()) return false;
  // A copy only of changes not yet saved (what the user is still typing
  // among them): the copy that holds a crashed session's unsaved work is
  // then not overwritten by a document opened afterwards, or by a second
  // program in the same folder, that have nothing new.
  if (!CambiosSinGuardar()) return false;
  return !GuardarRespaldo().empty();
}

namespace {

// The copy's file in carpeta: NombreRespaldo.DAT, or NombreRespaldo2.DAT
// while the first is the open document's (the crash copy opened to get
// its work back), which no copy writes over.
std::string RespaldoEn(const std::string& carpeta) {
  const std::string ruta = platform::joinPath(carpeta, std::string(NombreRespaldo) + ".DAT");
  if (!TocaArchivosDocumento(ruta)) return ruta;
  return platform::joinPath(carpeta, std::string(NombreRespaldo) + "2.DAT");
}

}  // namespace

std::string RutaRespaldo() {
  std::string carpeta = platform::currentFolder();
  if (carpeta.empty()) carpeta = ".";
  return RespaldoEn(carpeta);
}

namespace {

// What the user was last told about the copy: the place refused and the
// place written instead (empty when none), one line each; empty while the
// copy goes where it belongs.
std::string RespaldoAvisado;

void AvisarRespaldoDesviado(const std::string& refusada, const std::string& escrita,
                            const platform::WriteFailure& fallo) {
  const std::string situacion = refusada + "\n" + escrita;
  if (situacion == RespaldoAvisado) return;
  RespaldoAvisado = situacion;
  std::string texto;
  if (!escrita.empty()) {
    const char* defecto = "La copia de seguridad no se puede guardar en %s, así que se guarda en %s.";
    texto = FormatearTexto(TraducirTexto("SRespaldoEnOtraCarpeta", defecto), defecto,
                           {platform::utf8ToCp1252(refusada), platform::utf8ToCp1252(escrita)});
  } else {
    const char* defecto =
        "La copia de seguridad no se puede guardar en %s ni en la carpeta de inicio del programa: el trabajo no "
        "tiene copia de seguridad. Guarde el horario con \"Salvar horario\" o \"Salvar horario como\".";
    texto = FormatearTexto(TraducirTexto("SRespaldoNoGuardado", defecto), defecto,
                           {platform::utf8ToCp1252(refusada)});
  }
  if (const std::string motivo = MotivoFalloEscritura(fallo); !motivo.empty()) texto += "\n(" + motivo + ")";
  MostrarAtencion(texto);
}

}  // namespace

std::string GuardarRespaldo() {
  const std::string ruta = RutaRespaldo();
  platform::WriteFailure fallo;
  if (GuardarCopia(ruta, &fallo) == 1) {
    RespaldoAvisado.clear();
    return ruta;
  }
  // Not written for another reason than the file (a model the reader would
  // refuse, the name "anonimo" declined): said or asked already.
  if (fallo.path.empty()) return {};
  const std::string otra = RespaldoEn(platform::startFolder());
  platform::WriteFailure falloOtra;
  const bool escrita = otra != ruta && GuardarCopia(otra, &falloOtra) == 1;
  AvisarRespaldoDesviado(ruta, escrita ? otra : std::string(), fallo);
  return escrita ? otra : std::string();
}

void GuardarCopiaGeneracion() { GuardarRespaldo(); }

namespace {

std::string CarpetaDocumento() {
  const std::string carpeta = platform::folderOf(ArchivoActual);
  return carpeta.empty() ? "." : carpeta;
}

// The state number of a file name of the current document, or 0.
int NumeroEstado(const std::string& nombre) {
  const auto punto = nombre.rfind('.');
  if (punto == std::string::npos) return 0;
  const std::string ext = nombre.substr(punto);
  if (ext.size() != 4 || (ext[1] != 'V' && ext[1] != 'v') || !isdigit(static_cast<unsigned char>(ext[2])) ||
      !isdigit(static_cast<unsigned char>(ext[3])))
    return 0;
  // The stem is the document's own, exactly: "Plan.V01" is not a state of
  // "plan.DAT".
  if (nombre.compare(0, punto, NombreActual) != 0 || punto != NombreActual.size()) return 0;
  const int n = (ext[2] - '0') * 10 + (ext[3] - '0');
  return n >= 1 && n <= LimiteEstados ? n : 0;
}

// The names of the states in the document's folder, in directory order.
bool ListarEstados(std::vector<std::pair<int, std::string>>& estados) {
  DIR* dir = opendir(CarpetaDocumento().c_str());
  if (!dir) return false;
  while (dirent* e = readdir(dir))
    if (const int n = NumeroEstado(e->d_name)) estados.emplace_back(n, e->d_name);
  closedir(dir);
  return true;
}

}  // namespace

std::string RutaEstado(int n) {
  char ext[8];
  std::snprintf(ext, sizeof ext, ".V%02d", n);
  return platform::findCompanionFile(CarpetaDocumento(), NombreActual, ext);
}

std::vector<int> EstadosExistentes() {
  std::vector<std::pair<int, std::string>> estados;
  ListarEstados(estados);
  std::vector<int> numeros;
  for (const auto& e : estados) numeros.push_back(e.first);
  return numeros;
}

int PrimerEstadoLibre() {
  const std::vector<int> usados = EstadosExistentes();
  for (int n = 1; n <= LimiteEstados; ++n)
    if (std::find(usados.begin(), usados.end(), n) == usados.end()) return n;
  return 0;
}

int SalvarEstadoActual() {
  std::vector<std::pair<int, std::string>> estados;
  if (!ListarEstados(estados)) return 0;
  const int n = PrimerEstadoLibre();
  if (n == 0) {
    MostrarAtencion(TextoDeMensaje(
        "SLimiteEstados", "Se ha alcanzado el limite de estados \\nDeben ser borrados algunos de los existentes"));
    return 0;
  }
  return GuardarCopia(RutaEstado(n));
}

namespace {

// Deletes a state and then the settings file beside it (a state written
// before states had settings of their own has none), and the one under its
// older name when no document owns that (x.V01.CFG is the settings file of
// a document x.V01.DAT). The open document's files are never deleted:
// after "Recuperar" the state read is the document, and it stays, kept is
// set. False when the state is still there.
bool BorrarEstado(const std::string& ruta, bool& kept) {
  if (TocaArchivosDocumento(ruta)) {
    kept = true;
    return false;
  }
  const std::string ajustes = RutaConfiguracionDocumento(ruta);
  const std::string antiguos = AjustesAntiguosEstado(ruta);
  if (unlink(ruta.c_str()) != 0) return false;
  unlink(ajustes.c_str());
  if (!antiguos.empty()) unlink(antiguos.c_str());
  return true;
}

}  // namespace

bool BorrarEstados(int n) {
  bool kept = false;
  if (n > 0) {
    // The state as it is spelled on disk.
    const std::string ruta = RutaEstado(n);
    if (platform::fileExists(ruta)) BorrarEstado(ruta, kept);
    return kept;
  }
  for (;;) {
    std::vector<std::pair<int, std::string>> estados;
    ListarEstados(estados);
    int borrados = 0;
    for (const auto& e : estados)
      if (BorrarEstado(platform::joinPath(CarpetaDocumento(), e.second), kept)) ++borrados;
    if (borrados == 0) break;
  }
  return kept;
}

}  // namespace shell
