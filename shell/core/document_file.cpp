#include "shell/core/document_file.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <unistd.h>

#include "model/data_preparation.h"
#include "model/free_texts.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/binary_io.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/kept_memory.h"
#include "platform/core/ui_services.h"
#include "services/failure_texts.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_image.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "services/translation.h"

namespace shell {

using namespace model;

namespace {

std::string EnMinusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The header with the two counts of the solution given: the data part of a
// document compares its header without them.
std::string Cabecera(int ultimaSesion, int textosLibres) {
  const int valores[30] = {NumDias,       NumHoras,     NumNombresAsig,      NumGrupos,        NumProfesores,
                           NumAulas,      NumLineasAsig, NumAsigProf,        ultimaSesion,     textosLibres,
                           Cortes[0],     Cortes[1],    Cortes[2],           Cortes[3],        Cortes[4],
                           Cortes[5],     MaxHorasDia,  MinHorasDia,         MediasHoras,      SesionesEnMitadHora,
                           VistaPrGrAs,   ProfIndeterminado, AulaIndeterminada, ConexFlexibles, MacrosPreferencias,
                           NoNuevosNombres, NumAsigDepart, AulasAlternativas, DosMarcos,        0};
  std::string cabecera = MarcaFormato;
  char numero[16];
  for (int v : valores) {
    std::snprintf(numero, sizeof numero, " %d", v);
    cabecera += numero;
  }
  cabecera += ' ';
  return cabecera;
}

}  // namespace

std::string CabeceraDocumento() {
  return Cabecera(static_cast<int>(SesionesDocumento().size()) - 1, NumTextosLibres);
}

std::string CabeceraDatos() { return Cabecera(0, 0); }

std::function<void()> ConfirmarEdicionEnCurso;
std::function<int()> GuardarConOtroNombre;

namespace {

// The header and then every block, for the file or for the comparison, in
// almacen's room.
std::string Imagen(TUsoImagen uso, std::string almacen = {}) {
  const TTablasDocumento tablas = TablasModelo();
  const std::string cabecera = Cabecera(static_cast<int>(tablas.sesiones.size()) - 1, TextosLibresEnUso());
  platform::BinaryWriter w(std::move(almacen));
  w.reserve(cabecera.size() + TamanoBloques(tablas));
  w.bytes(cabecera);
  for (TBloque b : TodosLosBloques) EscribirBloque(w, tablas, b, uso);
  return w.take();
}

}  // namespace

std::string ImagenDocumento(std::string almacen) {
  if (ConfirmarEdicionEnCurso) ConfirmarEdicionEnCurso();
  // The free texts in use, in table order.
  NumTextosLibres = TextosLibresEnUso();
  for (int s = 0; s <= UltimaSesion; ++s) Sesiones[s].Estado &= (SesFija | SesMarcada);
  return Imagen(TUsoImagen::Archivo, std::move(almacen));
}

std::string ImagenModelo() { return Imagen(TUsoImagen::Comparacion); }

void AvisarDocumentoIlegible(const std::string& motivo) {
  const char* defecto = "El horario no se ha guardado: el programa no podría volver a abrirlo (%s).";
  MostrarAtencion(
      FormatearTexto(TraducirTexto("SGuardarIlegible", defecto), defecto, {platform::utf8ToCp1252(motivo)}));
}

std::function<void(const std::string&)> AntesDeColocar;

bool EscribirDocumentoConAjustes(const std::string& documento, const std::string& imagen, const std::string& ajustes,
                                 const std::string& configuracion, platform::WriteFailure* fallo,
                                 TSellosEscritos* sellos) {
  // Both reach their temporary files before either takes its place, so a
  // disk that fills up leaves both old files as they were. Then the
  // settings file takes its place first and the document last: the
  // document's rename completes the save.
  platform::StagedWrite datos, config;
  if (!datos.write(documento, imagen, fallo) || !config.write(ajustes, configuracion, fallo)) return false;
  if (AntesDeColocar) AntesDeColocar(documento);
  // The settings file as it was, put back when the document cannot take
  // its place after it: a save that fails writes nothing.
  const std::optional<std::string> anteriores = platform::readWholeFile(ajustes);
  if (!config.commit(fallo)) return false;
  if (datos.commit(fallo)) {
    if (sellos) *sellos = {datos.written(), config.written()};
    return true;
  }
  if (anteriores)
    platform::writeFileAtomically(ajustes, *anteriores, static_cast<std::string*>(nullptr));
  else
    ::unlink(platform::linkTarget(ajustes).c_str());
  return false;
}

std::vector<std::string> ArchivosDeGuardado(const std::string& ruta) {
  return {ruta, RutaConfiguracionDocumento(ruta)};
}

std::string ArchivoAGuardarComo(const std::string& elegido) {
  // The open document's own file picked (the state x.V02 that "Recuperar"
  // opened, which the dialog offers) is saved as itself.
  if (!ArchivoActual.empty() && platform::fileExists(elegido) && platform::sameFile(elegido, ArchivoActual))
    return ArchivoActual;
  return platform::chosenFile(elegido, ".DAT");
}

bool PreguntarReemplazo(const std::string& ruta) {
  const std::vector<std::string> archivos = ArchivosDeGuardado(ruta);
  for (const std::string& archivo : archivos) {
    if (!platform::fileExists(archivo)) continue;
    const std::string nombre = platform::utf8ToCp1252(platform::fileNameOf(archivo));
    if (archivo == ruta) {
      const char* defecto = "%s ya existe.\n¿Desea reemplazarlo?";
      return PreguntarSiNo(FormatearTexto(TraducirTexto("SReemplazarArchivo", defecto), defecto, {nombre}));
    }
    const char* defecto =
        "Guardar el horario como %s escribiría sobre el archivo %s, que ya existe.\n¿Desea reemplazarlo?";
    return PreguntarSiNo(FormatearTexto(TraducirTexto("SReemplazarAjustes", defecto), defecto,
                                        {platform::utf8ToCp1252(platform::fileNameOf(ruta)), nombre}));
  }
  return true;
}

bool TocaArchivosDocumento(const std::string& ruta) {
  if (ArchivoActual.empty()) return false;
  return platform::sameFile(ruta, ArchivoActual) ||
         platform::sameFile(RutaConfiguracionDocumento(ruta), RutaConfiguracionDocumento(ArchivoActual));
}

namespace {

// Writes the document at destino with its settings file beside it: the
// document's own pair when documento (a save), else a copy's.
int Escribir(const std::string& destino, bool documento, platform::WriteFailure* falloSinAviso,
             TSellosEscritos* sellos = nullptr);

}  // namespace

int GuardarHorario(const char* ruta) { return GuardarHorario(ruta, nullptr); }

int GuardarHorario(const char* ruta, platform::WriteFailure* falloSinAviso) {
  if (!(ruta && *ruta) || platform::sameFile(ruta, ArchivoActual)) return Escribir(ArchivoActual, true, falloSinAviso);
  return GuardarCopia(ruta, falloSinAviso);
}

int GuardarCopia(const std::string& ruta, platform::WriteFailure* falloSinAviso, TSellosEscritos* sellos) {
  if (TocaArchivosDocumento(ruta)) return 0;
  return Escribir(ruta, false, falloSinAviso, sellos);
}

namespace {

int Escribir(const std::string& destino, bool documento, platform::WriteFailure* falloSinAviso,
             TSellosEscritos* sellos) {
  if (EnMinusculas(platform::fileNameOf(destino)) == "anonimo.dat") {
    const std::string pregunta = FormatearTexto(
        TraducirTexto("SGuardaAnonimo", "Es recomendable guardar el archivo con un nombre distinto de ANONIMO. ¿Salvar?"),
        "Es recomendable guardar el archivo con un nombre distinto de ANONIMO. ¿Salvar?",
        {platform::utf8ToCp1252(NombreActual)});
    if (!PreguntarSiNo(pregunta)) return 0;
  }
  // Another program (a second copy of this one) wrote the document since
  // this one read or wrote it: writing over it would erase that save
  // unasked.
  if (documento && DocumentoCambiadoEnDisco(destino)) {
    const char* defecto =
        "El archivo %s ha cambiado en el disco desde que este programa lo abrió o lo guardó por última vez "
        "(quizá lo ha guardado otro programa). ¿Sobrescribirlo?\n"
        "Sí: sobrescribirlo y perder esos cambios.\nNo: guardar este horario con otro nombre.\n"
        "Cancelar: no guardar.";
    const int respuesta = PreguntarSiNoCancelar(
        FormatearTexto(TraducirTexto("SArchivoCambiado", defecto), defecto, {platform::utf8ToCp1252(destino)}));
    if (respuesta < 0) return 0;
    if (respuesta == 0) return GuardarConOtroNombre ? GuardarConOtroNombre() : 0;
  }

  auto& ui = platform::ui();
  ui.setStatusText(0, TraducirTexto("STrabajando", " - Trabajando . . .") + ": " +
                          platform::utf8ToCp1252(destino));
  ui.setBusyCursor(true);
  // The image's storage, kept from one save to the next while the document
  // keeps its size: 9 MB on a school at the format's limit, which freed
  // would go back to the system and be faulted in again at the next save.
  // It is the byte buffer the process keeps for such steps, which data
  // preparation takes for the state it found and the reader for a file's
  // bytes: one buffer for all three.
  std::string imagen = ImagenDocumento(platform::takeSharedBytes());
  struct Devolver {
    std::string& imagen;
    ~Devolver() { platform::giveBackSharedBytes(std::move(imagen)); }
  } devolver{imagen};
  std::string motivo;
  const bool legible = LecturaCorrecta(imagen, motivo);
  // The file and its settings file beside it are written together
  // (EscribirDocumentoConAjustes): the document's own pair for a save, else
  // a copy's pair (autosave, saved state, backup), which GuardarCopia keeps
  // off the document's files.
  platform::WriteFailure fallo;
  const bool escrito = legible && EscribirDocumentoConAjustes(destino, imagen, RutaConfiguracionDocumento(destino),
                                                              ImagenConfiguracion(2), &fallo, sellos);
  ui.setStatusText(0, "");
  ui.setBusyCursor(false);
  if (!legible) {
    AvisarDocumentoIlegible(motivo);
    return 0;
  }
  if (!escrito && falloSinAviso) {
    *falloSinAviso = fallo;
    return 0;
  }
  if (!escrito) {
    // The old files are intact; the document stays modified. When its
    // settings file was what failed, the box says that the timetable was
    // not saved either, and how to keep it: under another name it has a
    // settings file of its own. A document whose folder takes no file is
    // told where it can be saved.
    std::string texto =
        documento && fallo.path == destino ? TextoHorarioNoEscrito(fallo) : TextoFalloEscritura(fallo);
    if (!fallo.path.empty() && fallo.path != destino) {
      const char* defecto =
          "El horario %s tampoco se ha guardado, porque se guarda junto con ese archivo de configuración: "
          "puede guardarlo con \"Salvar horario como\" con otro nombre o en otra carpeta.";
      texto += "\n" + FormatearTexto(TraducirTexto("SHorarioNoGuardado", defecto), defecto,
                                     {platform::utf8ToCp1252(destino)});
    }
    MostrarAtencion(texto);
    return 0;
  }
  // Only a save of the document counts as saved: an autosave, a saved
  // state or a backup copy leaves the flags and the recent files as they
  // were.
  if (documento) {
    // What was written is the document last saved.
    DocumentoSinCambios();
    SellarDocumento(destino, platform::fileStamp(destino));
    ActualizarHistoria();
  }
  return 1;
}

}  // namespace

}  // namespace shell
