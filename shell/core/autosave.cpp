#include "shell/core/autosave.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <unistd.h>

#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "shell/core/autosave_runs.h"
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
  // This run's record says it lives, for runs that cannot see its lock.
  RefrescarEjecucion();
  if (!HorarioCargado) return false;
  if (static_cast<double>(t - ultimoRespaldo_) <= IntervaloRespaldo * 60.0) return false;
  // The interval restarts now, whether or not a copy is written.
  ultimoRespaldo_ = t;
  if (GeneracionAbierta && GeneracionAbierta()) return false;
  // A copy only of changes not yet saved (what the user is still typing
  // among them): a document opened afterwards, or a second program in the
  // same folder, that have nothing new write no copy.
  if (!CambiosSinGuardar()) return false;
  return !GuardarRespaldo().empty();
}

std::string RutaRespaldo() {
  std::string carpeta = platform::currentFolder();
  if (carpeta.empty()) carpeta = ".";
  return RespaldoLibreEn(carpeta);
}

namespace {

// What the user was last told about the copy: the place refused and the
// place written instead (empty when none), one line each; empty while the
// copy goes where it belongs.
std::string RespaldoAvisado;

// sinNombres: refusada is a folder where every name of the copy is taken
// (by copies kept for the user, or files that are not the program's).
void AvisarRespaldoDesviado(const std::string& refusada, const std::string& escrita,
                            const platform::WriteFailure& fallo, bool sinNombres = false) {
  const std::string situacion = refusada + "\n" + escrita;
  if (situacion == RespaldoAvisado) return;
  RespaldoAvisado = situacion;
  std::string texto;
  if (sinNombres) {
    const char* defecto =
        "La copia de seguridad no se puede guardar en %s: los %d nombres de la copia (%s a %s) están ocupados por "
        "copias de seguridad guardadas para usted o por otros archivos. Abra con \"Abrir horario\" las copias que "
        "quiera conservar y guárdelas con \"Salvar horario como\"; después borre las que ya no necesite (cada una "
        "con su archivo .CFG).";
    texto = FormatearTexto(TraducirTexto("SRespaldoSinNombres", defecto), defecto,
                           {platform::utf8ToCp1252(refusada), static_cast<long long>(NombresRespaldo),
                            platform::utf8ToCp1252(NombreCopiaRespaldo(1)),
                            platform::utf8ToCp1252(NombreCopiaRespaldo(NombresRespaldo))});
    if (!escrita.empty()) {
      const char* otra = "Mientras tanto, la copia se guarda en %s.";
      texto += " " + FormatearTexto(TraducirTexto("SRespaldoMientras", otra), otra, {platform::utf8ToCp1252(escrita)});
    } else {
      texto += " " + TextoDeMensaje("SRespaldoSinCopia",
                                    "Hasta entonces el trabajo no tiene copia de seguridad: guarde el horario con "
                                    "\"Salvar horario\" o \"Salvar horario como\".");
    }
  } else if (!escrita.empty()) {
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

// The copy written at ruta, with its settings file, without a record of
// it: a later start could not name it as the work to get back after a
// crash. Said once for each copy.
void AvisarRespaldoSinAnotar(const std::string& ruta, const platform::WriteFailure& fallo) {
  const std::string situacion = "\n\n" + ruta;
  if (situacion == RespaldoAvisado) return;
  RespaldoAvisado = situacion;
  const char* defecto =
      "La copia de seguridad se ha guardado en %s, pero el programa no ha podido anotarla en %s: si el programa no "
      "termina bien, al empezar de nuevo no sabrá que esa copia tiene el trabajo más reciente. Si eso ocurre, ábrala "
      "con \"Abrir horario\".";
  std::string texto = FormatearTexto(
      TraducirTexto("SRespaldoSinAnotar", defecto), defecto,
      {platform::utf8ToCp1252(ruta), platform::utf8ToCp1252(platform::folderOf(fallo.path))});
  if (const std::string motivo = MotivoFalloEscritura(fallo); !motivo.empty()) texto += "\n(" + motivo + ")";
  MostrarAtencion(texto);
}

// Writes the copy at the name taken for it and records it by what was
// written: 1 written and recorded, 2 written without its record (said), 0
// not written (fallo says why when the file refused it).
int EscribirRespaldo(const TRespaldoTomado& tomado, platform::WriteFailure& fallo) {
  if (RespaldoTomado) RespaldoTomado(tomado.ruta);
  TSellosEscritos sellos;
  if (GuardarCopia(tomado.ruta, &fallo, &sellos) != 1) {
    SoltarRespaldo(tomado);
    return 0;
  }
  platform::WriteFailure falloRegistro;
  if (AnotarCopiaEscrita(tomado.ruta, sellos.documento, sellos.ajustes, &falloRegistro)) return 1;
  AvisarRespaldoSinAnotar(tomado.ruta, falloRegistro);
  return 2;
}

}  // namespace

std::function<void(const std::string&)> RespaldoTomado;

std::string GuardarRespaldo() {
  std::string carpeta = platform::currentFolder();
  if (carpeta.empty()) carpeta = ".";
  const TRespaldoTomado tomado = TomarRespaldoEn(carpeta);
  const std::string& ruta = tomado.ruta;
  platform::WriteFailure fallo;
  if (!ruta.empty()) {
    if (const int escrito = EscribirRespaldo(tomado, fallo)) {
      if (escrito == 1) RespaldoAvisado.clear();
      return ruta;
    }
    // Not written for another reason than the file (a model the reader
    // would refuse, the name "anonimo" declined): said or asked already.
    if (fallo.path.empty()) return {};
  }
  // The file refused, or every name of the copy taken by copies kept or
  // files that are not the program's (said, naming the folder): the start
  // folder.
  const std::string refusada = ruta.empty() ? carpeta : ruta;
  const TRespaldoTomado otra = TomarRespaldoEn(platform::startFolder());
  platform::WriteFailure falloOtra;
  const int escrita = otra.ruta.empty() || otra.ruta == ruta ? 0 : EscribirRespaldo(otra, falloOtra);
  if (escrita != 2) AvisarRespaldoDesviado(refusada, escrita ? otra.ruta : std::string(), fallo, ruta.empty());
  return escrita ? otra.ruta : std::string();
}

void GuardarCopiaGeneracion() { GuardarRespaldo(); }

namespace {

std::string CarpetaDocumento() {
  const std::string carpeta = platform::folderOf(ArchivoActual);
  return carpeta.empty() ? "." : carpeta;
}

// The number of a file name of the current document's that ends in
// letra and two digits (".V01" for letra 'V', in either case), followed by
// resto in any case (".CFG"), or 0.
int NumeroConLetra(const std::string& nombre, char letra, const char* resto = "") {
  // The stem is the document's own, exactly: "Plan.V01" is not a state of
  // "plan.DAT".
  const size_t largo = NombreActual.size(), cola = std::strlen(resto);
  if (nombre.size() != largo + 4 + cola || nombre.compare(0, largo, NombreActual) != 0 || nombre[largo] != '.')
    return 0;
  const char l = nombre[largo + 1], d1 = nombre[largo + 2], d2 = nombre[largo + 3];
  if ((l != letra && l != std::tolower(static_cast<unsigned char>(letra))) ||
      !isdigit(static_cast<unsigned char>(d1)) || !isdigit(static_cast<unsigned char>(d2)) ||
      !platform::sameNameNoCase(nombre.substr(largo + 4), resto))
    return 0;
  const int n = (d1 - '0') * 10 + (d2 - '0');
  return n >= 1 && n <= LimiteEstados ? n : 0;
}

// The number of a file of the current document's name that may take a
// number from the states: a state in any spelling (x.V01, x.v01, x.Dat01:
// another document's of the name too), or a file where a state's settings
// go (x.C01, x.Cfg01) or went (x.V01.CFG).
int NumeroArchivoEstado(const std::string& nombre) {
  if (const int n = NumeroArchivoDeEstados(NombreActual, nombre)) return n;
  return NumeroConLetra(nombre, 'V', ".CFG");
}

// The entries of the document's folder whose names give a number by
// numero, with it, in directory order.
bool ListarNumerados(std::vector<std::pair<int, std::string>>& lista, int (*numero)(const std::string&)) {
  DIR* dir = opendir(CarpetaDocumento().c_str());
  if (!dir) return false;
  while (dirent* e = readdir(dir))
    if (const int n = numero(e->d_name)) lista.emplace_back(n, e->d_name);
  closedir(dir);
  return true;
}

// The names of the document's states in its folder, in directory order.
bool ListarEstados(std::vector<std::pair<int, std::string>>& estados) {
  return EstadosDeDocumento(ArchivoActual, estados);
}

}  // namespace

std::string RutaEstado(int n) { return RutaEstadoDocumento(ArchivoActual, n); }

std::vector<int> EstadosExistentes() {
  std::vector<std::pair<int, std::string>> estados;
  ListarEstados(estados);
  std::vector<int> numeros;
  for (const auto& e : estados) numeros.push_back(e.first);
  return numeros;
}

int PrimerEstadoLibre() {
  // A state is written only under a number none of whose files is there,
  // whatever wrote them, so that it never writes over a file, and deleting
  // it never takes one, that the program did not write for it. x.V01.CFG
  // beside a document x.V01.DAT is that document's, no state's.
  std::vector<std::pair<int, std::string>> archivos;
  ListarNumerados(archivos, NumeroArchivoEstado);
  std::vector<bool> ocupado(LimiteEstados + 1, false);
  for (const auto& [n, nombre] : archivos)
    if (NumeroArchivoDeEstados(NombreActual, nombre) ||
        !AjustesAntiguosEstado(platform::joinPath(CarpetaDocumento(), nombre.substr(0, NombreActual.size() + 4)))
             .empty())
      ocupado[static_cast<size_t>(n)] = true;
  for (int n = 1; n <= LimiteEstados; ++n)
    if (!ocupado[static_cast<size_t>(n)]) return n;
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
  // The states listed once, as "Borrar todos" named them: deleting one can
  // make a file of another spelling the document's by the rule of owners
  // (an older x.V01 beside x.v01), and that one was not named.
  std::vector<std::pair<int, std::string>> estados;
  ListarEstados(estados);
  std::vector<std::string> rutas;
  for (const auto& e : estados) rutas.push_back(platform::joinPath(CarpetaDocumento(), e.second));
  return BorrarEstados(rutas);
}

bool BorrarEstados(const std::vector<std::string>& rutas) {
  bool kept = false;
  for (const std::string& ruta : rutas)
    if (platform::fileExists(ruta)) BorrarEstado(ruta, kept);
  return kept;
}

}  // namespace shell
