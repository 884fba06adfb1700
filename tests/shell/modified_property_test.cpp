// "Modified" is what saving would change: a long random sequence of what a
// user does with a document open in the real program (the data-entry
// frame, the solution views, printing and generation plugged in as the
// program does), over the features school in each of its shapes (one
// frame, two frames, half hours, both, and both with a flexible connection
// of half-hour lengths). The steps change the document (a hand move, a
// ring taken off, Fijar and Marcar and their "todo" and "horario" forms,
// the comments, free texts, one field of "Parámetros generales" or of its
// period and cell-code tables answered OK or Cancelar, the structure editor
// answered Aceptar or Cancelar, a full generation, a merge of the document
// with itself, data edits) or only look (the view's and the frame's tabs,
// the view's cursor, printing to the preview, the general parameters opened
// and cancelled, the window resized, a rebuild of the sessions over
// unchanged data), and now and then "Salvar horario". "Conf. celda" and the
// printed-timetable texts answered OK with a change are changes, cancelled
// they only look; the autosave's copy and "Salvar estado actual" make
// copies, which change nothing, and "Borrar" and "Borrar todos" of the
// states delete copies (Borrar answered Sí or No). "Salvar horario como"
// saves under names with a dot inside, in another case than an existing
// document, of another school's document beside it (of documents whose
// extensions differ in the case of any letter, curso.DAT, curso.dat,
// curso.Dat and curso.dAT, each with states of its own), of one of the document's
// states (horario.V01), or the autosave's (RESPALDO); the autosave's copy, a copy kept from a run that
// ended as a crash ends it, and a state ("Recuperar") are opened as the
// document, and now and then the run ends as a crash ends it, its copies
// kept from then on, or the user leaves the program (answering No or Sí to
// its question) and starts it again on the last save. No copy's or save's
// settings file is another document's or state's.
//
// After every step the test writes what saving now would write, the .DAT
// and its .CFG, into a side folder and compares them with what the last
// save wrote: the question whether the document has changes to save must
// answer yes exactly when they differ, and a step that only looks must not
// change its answer. Where the bytes differ, the .DAT is compared as the
// program's reader reads it back (shell::AnalizarDocumento), canonically,
// because a rebuild legitimately writes the same timetable otherwise: the
// sessions as rings of members in any order, the split-hour ids as the
// records they pair, without the work marks, the teacher-subject rows'
// use counts and the connections' working values, which the program works
// out again. The .CFG is compared without what looking writes there or the
// program takes from elsewhere (the views' frame and cursor, the panels'
// sizes, the last folder, the language and its words) and without the
// periods' minutes, worked out from their texts.
//
// Only a save writes the document's files: after every step that is not a
// save, the .DAT and the .CFG on disk are byte for byte what the last save
// wrote. No step writes or deletes any other document, settings file or
// state in the folder than the pair of the last save, the copies this run
// owns (shell::CopiasDeEstaEjecucion) and the states it makes, and, for
// "Borrar", states of the open document's that are not open; the open
// document's file is always there. Each state is named after the document
// it was made for, in the spelling of its extension (x.V01 for x.DAT,
// x.v01 for x.dat, x.Dat01 for x.Dat), and the open document lists the
// states made for it that are there, and no other. The work of every run
// that ended as a crash ends it is in some file: each copy kept from such a
// run has its bytes, opened or not, however the runs after it end, until
// the user saves it under a name of their own (or replaces it by "Salvar
// horario como", which asks); a copy of this run's that the user opened and saved
// under a name of their own holds no work of its own and is not kept
// after a crash, until the autosave writes it again. An autosave copy opened has no name of the user's:
// it has changes to save until it is saved under one. At the end "No" when leaving, and the
// document opened again is the last save; every copy made on the way (the
// autosave's, a generation run's backup, a saved state), read back as
// "Recuperar" reads it, is the document and its settings as they were when
// the copy was made. A merge leaves the document without a file: the crash
// copy it was opened from is the autosave's file again, which the autosave
// may write, and is then no longer read back as the last save.
//
// TESALUMA_SEMILLA_MODIFICADO sets the seed (added to the shape's number),
// TESALUMA_PASOS_MODIFICADO the steps per shape; a failure names the last
// eight steps, or every step when TESALUMA_HISTORIA_MODIFICADO is set.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/main_form.h"
#include "dataentry/data_frame.h"
#include "editors/core/data_validation.h"
#include "interchange/merge_wizard.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/binary_io.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "platform/report_preview.h"
#include "printing/cell_designer_form.h"
#include "printing/timetable_print.h"
#include "shell/core/autosave.h"
#include "shell/core/autosave_runs.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_records.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"
#include "shell/general_parameters_form.h"
#include "shell/print_texts_form.h"
#include "shell/states_form.h"
#include "shell/structure_form.h"
#include "support/main_window_fixture.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"
#include "views/core/free_text_edit.h"
#include "views/core/solution_comments.h"
#include "views/solution_view.h"
#include "views/timetable_grid.h"
#include "views/view_services.h"

using namespace model;
using testsupport::FeaturesVariant;

namespace {

constexpr int PasosPorForma = 40;
constexpr int PasosEntreGuardados = 12;

uint32_t Semilla(FeaturesVariant v) {
  const char* s = std::getenv("TESALUMA_SEMILLA_MODIFICADO");
  return (s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : 8311u) + static_cast<uint32_t>(v);
}
int Pasos() {
  const char* s = std::getenv("TESALUMA_PASOS_MODIFICADO");
  return s ? std::atoi(s) : PasosPorForma;
}

// --- What the reader reads back, canonically ---------------------------------

template <class T, class A, class Escribir>
std::string Registros(const std::vector<T, A>& v, Escribir escribir) {
  platform::BinaryWriter w;
  for (const T& r : v) escribir(w, r);
  return w.take();
}

// A session's fields but its link, its work mark and its split-hour id.
using Campos = std::vector<int>;
Campos CamposDe(const TSesion& x) {
  return {x.Linea,         x.NombreAsig,       x.Grupo,       x.Profesor,     x.ProfesorElegido,
          x.ProfesorGuardado, x.Aula,          x.AulaElegida, x.AulaGuardada, x.GrupoReasignado,
          x.ProfesorReasignado, x.AulaReasignada, x.FilaAsigProf, x.Estado & (SesFija | SesMarcada), x.Celda,
          x.Longitud,      x.NAlum,            x.Tipo,        x.DesplBloque,  x.Ordinal,
          x.NumPartes,     x.Edificio,         x.NCon,        x.NConFlex,     x.NivelCon,
          x.Separada,      x.FilaConexion,     x.ColumnaConexion, x.Marco,    x.IdMultihora != SinValor};
}

// The sessions as rings of members, each member with the members its
// split-hour id pairs it with, all sorted: the same for two documents that
// hold the same timetable in any record order and with any id numbers.
std::vector<std::vector<std::pair<Campos, std::vector<Campos>>>> Anillos(const shell::TDocumentoLeido& d) {
  const int n = static_cast<int>(d.sesiones.size());
  std::map<int, std::vector<std::pair<Campos, std::vector<Campos>>>> anillos;
  for (int s = 0; s < n; ++s) {
    std::vector<Campos> pareja;
    if (d.sesiones[s].IdMultihora != SinValor)
      for (int o = 0; o < n; ++o)
        if (o != s && d.sesiones[o].IdMultihora == d.sesiones[s].IdMultihora) pareja.push_back(CamposDe(d.sesiones[o]));
    std::sort(pareja.begin(), pareja.end());
    anillos[d.anillos[static_cast<size_t>(s)]].emplace_back(CamposDe(d.sesiones[s]), pareja);
  }
  std::vector<std::vector<std::pair<Campos, std::vector<Campos>>>> v;
  for (auto& [_, a] : anillos) {
    std::sort(a.begin(), a.end());
    v.push_back(a);
  }
  std::sort(v.begin(), v.end());
  return v;
}

// The connections' headers and cells as stored, without the cells' working
// values and with their split-hour ids as the order of first appearance.
std::string Conexiones(const shell::TDocumentoLeido& d) {
  platform::BinaryWriter w;
  std::map<int, int> ids;
  for (size_t k = 0; k < d.conexiones.size(); ++k) {
    shell::EscribirConexion(w, d.conexiones[k]);
    const TConexion& c = d.conexiones[k];
    if (k >= d.rejillas.size() || !d.rejillas[k]) continue;
    const int ancho = NumDias * NumHoras * (MediasHoras ? 2 : 1);
    for (long i = 0; i < static_cast<long>(c.Filas + 1) * ancho + 1; ++i) {
      TCeldaConexion celda = d.rejillas[k][static_cast<size_t>(i)];
      celda.ValorTrabajo = celda.Sesion = -1;
      if (celda.IdMultihora != SinValor) celda.IdMultihora = static_cast<int16_t>(ids.emplace(celda.IdMultihora, ids.size()).first->second);
      shell::EscribirCeldaConexion(w, celda);
    }
  }
  return w.take();
}

// Where two .DAT images differ as the reader reads them, or "" when they
// hold the same.
std::string DiferenciaDocumento(const std::string& a, const std::string& b) {
  if (a == b) return "";
  shell::TDocumentoLeido x, y;
  std::string motivo;
  if (shell::AnalizarDocumento(a, x, motivo) != shell::TResultadoLectura::Correcto) return "unreadable: " + motivo;
  if (shell::AnalizarDocumento(b, y, motivo) != shell::TResultadoLectura::Correcto) return "unreadable: " + motivo;
  for (int i = 0; i < shell::NumValoresCabecera; ++i)
    if (x.valores[i] != y.valores[i]) return "header value " + std::to_string(i + 1);
  if (Registros(x.nombres, shell::EscribirNombreAsig) != Registros(y.nombres, shell::EscribirNombreAsig)) return "names";
  if (Registros(x.grupos, shell::EscribirRecurso) != Registros(y.grupos, shell::EscribirRecurso)) return "groups";
  if (Registros(x.profesores, shell::EscribirRecurso) != Registros(y.profesores, shell::EscribirRecurso)) return "teachers";
  if (Registros(x.aulas, shell::EscribirRecurso) != Registros(y.aulas, shell::EscribirRecurso)) return "rooms";
  if (Registros(x.lineas, shell::EscribirLineaAsig) != Registros(y.lineas, shell::EscribirLineaAsig)) return "lines";
  // The reader counts the use counts again.
  auto sinUsos = [](platform::BinaryWriter& w, TAsigProf r) {
    std::fill(std::begin(r.Usos), std::end(r.Usos), uint8_t{0});
    shell::EscribirAsigProf(w, r);
  };
  if (Registros(x.asigProfs, sinUsos) != Registros(y.asigProfs, sinUsos)) return "teacher-subject rows";
  if (Registros(x.asigDeparts, shell::EscribirAsigDepart) != Registros(y.asigDeparts, shell::EscribirAsigDepart))
    return "department rows";
  if (Conexiones(x) != Conexiones(y)) return "connections";
  if (x.comentarioDatos != y.comentarioDatos) return "the data's comment";
  if (Anillos(x) != Anillos(y)) return "sessions";
  if (x.comentarioSolucion != y.comentarioSolucion) return "the solution's comment";
  if (Registros(x.textos, shell::EscribirTextoLibre) != Registros(y.textos, shell::EscribirTextoLibre))
    return "free texts";
  if (Registros(x.comentarios, shell::EscribirComentario) != Registros(y.comentarios, shell::EscribirComentario))
    return "comments";
  return "";
}

// Where two .CFG images differ, or "". Left out, by their places in the
// file: each view block's frame shown (bytes 460..463 of its record) and
// cursor (584..599), the last folder, the four words and the language
// (13744..13949), the weekday names (13991..14137), the periods' minutes
// (bytes 48..55 of each 56-byte period from 14138), the periods past the
// day's last hour (which no table shows), and the information panel's
// width, the solution panel's height and the two splitters' positions
// (30444..30447, 30450..30453).
std::string DiferenciaAjustes(std::string a, std::string b) {
  if (a == b) return "";
  if (a.size() != b.size()) return "size";
  auto borrar = [&](size_t desde, size_t hasta) {
    for (std::string* s : {&a, &b}) std::fill(s->begin() + desde, s->begin() + hasta, '\0');
  };
  for (size_t v = 0; v < 6; ++v) {
    const size_t base = 20 + v * shell::TamBloqueVista;
    borrar(base + 460, base + 464);
    borrar(base + 584, base + 600);
  }
  borrar(13744, 13950);
  borrar(13991, 14138);
  for (size_t f = 0; f < NumMarcos * FranjasPorMarco; ++f) borrar(14138 + f * 56 + 48, 14138 + f * 56 + 56);
  for (size_t m = 0; m < NumMarcos; ++m)
    borrar(14138 + (m * FranjasPorMarco + 2 * NumHoras) * 56, 14138 + (m + 1) * FranjasPorMarco * 56);
  borrar(30444, 30448);
  borrar(30450, 30454);
  const auto m = std::mismatch(a.begin(), a.end(), b.begin());
  return m.first == a.end() ? "" : "byte " + std::to_string(m.first - a.begin());
}

// --- States and their names ----------------------------------------------------

bool EsDigito(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The extension of state n of a document of extension ext, as the notes
// name them: x.DAT has x.V01, x.dat x.v01, and an extension of capitals and
// small letters both the extension itself and the number (x.Dat01).
std::string ExtensionDeEstado(const std::string& ext, int n) {
  char numero[4];
  std::snprintf(numero, sizeof numero, "%02d", n);
  const bool mayusculas = std::any_of(ext.begin(), ext.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
  const bool minusculas = std::any_of(ext.begin(), ext.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
  if (mayusculas && minusculas) return ext + numero;
  return std::string(minusculas ? ".v" : ".V") + numero;
}

// Whether ext is a state's (".V01", ".v01", ".Dat01") or a state's
// settings file's (".C01", ".Cfg01").
bool ExtensionDeEstadoOAjustes(const std::string& ext) {
  if (ext.size() == 4) return std::strchr("VvCc", ext[1]) && EsDigito(ext[2]) && EsDigito(ext[3]);
  return ext.size() == 6 && EsDigito(ext[4]) && EsDigito(ext[5]) &&
         (platform::sameNameNoCase(ext.substr(0, 4), ".DAT") || platform::sameNameNoCase(ext.substr(0, 4), ".CFG"));
}

// The settings file of a state: x.V01 has x.C01, x.Dat01 x.Cfg01, each
// letter in the case of the state's.
std::string AjustesDeEstado(const std::string& estado) {
  std::string r = estado;
  const size_t punto = r.rfind('.');
  const char* por = r.size() - punto == 4 ? "C" : "CFG";
  for (size_t i = 0; por[i]; ++i) {
    char& c = r[punto + 1 + i];
    c = std::islower(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(por[i])) : por[i];
  }
  return r;
}

// --- The sequence --------------------------------------------------------------

class ModifiedPropertyTest : public ::testing::TestWithParam<FeaturesVariant> {
 protected:
  void SetUp() override {
    programa.PlugIn(true);
    ventana = programa.Start();
    ASSERT_NE(ventana, nullptr);
    testsupport::AutosaveOnTestClock(*ventana, &now);
    // The interval starts now: a copy is made only by the steps that let
    // it run out, never by the window's idle timer on its own.
    ventana->RelojRespaldo->Iniciar();
    std::filesystem::create_directories(dir.file("lado"));
  }
  void TearDown() override { programa.Stop(); }

  void Recorrer(FeaturesVariant forma, uint32_t semilla, int pasos);

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;

  std::mt19937 azar;
  int Numero(int n) { return n <= 0 ? 0 : static_cast<int>(azar() % static_cast<uint32_t>(n)); }

  // What the last save wrote, and where.
  std::string guardadoDat, guardadoCfg, rutaGuardada;
  // A merge left the document without a file: the last save's file is no
  // longer the document's (suelto), and when it is the crash copy the
  // autosave may write it again (pisado).
  bool suelto = false, pisado = false;
  // An autosave copy is open: a document with changes to save until it is
  // saved under a name of the user's.
  bool sinNombre = false;
  // The autosave copies this run wrote or opened (by the test's own
  // account), and those kept from runs that ended as a crash ends them,
  // with their bytes and their settings file's.
  std::set<std::string> deEstaEjecucion;
  std::map<std::string, std::pair<std::string, std::string>> conservadas;
  // This run's copies that the user opened and then saved under a name of
  // their own: their work is in the user's file, so they are kept no longer
  // (until the autosave writes them again).
  std::set<std::string> guardadas;
  // A save of the open document under the name the user gave: when the
  // document was a copy of this run's, opened, the copy is kept no longer.
  void GuardadaComo(const std::string& anterior, bool eraCopiaAbierta) {
    if (eraCopiaAbierta && deEstaEjecucion.count(anterior) && !platform::sameFile(anterior, shell::ArchivoActual)) {
      guardadas.insert(anterior);
      // A crash's work kept in the copy is in the user's file now.
      conservadas.erase(anterior);
    }
  }
  // The copies made, by path: what saving would have written when each was
  // made (a later copy of the same path replaces the earlier one).
  std::map<std::string, std::pair<std::string, std::string>> copias;
  int64_t now = 1'000'000;
  // The data changed since the sessions were last rebuilt: a rebuild is a
  // change then, not a look.
  bool datosCambiados = false;
  // A document saved after such a change and before a rebuild holds the
  // changed lines beside the sessions built before it, and so does every
  // copy of it: opened, its sessions are not its lines' until a rebuild
  // makes them so. The one line field the steps change behind the
  // sessions is the pupils, which each session copies from its line.
  static bool SesionesAtrasadas() {
    for (int s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (x.Linea >= 0 && x.Linea < NumLineasAsig && x.NAlum != LineasAsig[x.Linea].NALUM) return true;
    }
    return false;
  }
  bool fundido = false;

  void Guardar() {
    // A merged document is saved under a name of its own first.
    const std::string anterior = shell::ArchivoActual;
    const bool eraCopia = sinNombre;
    ui->files = {dir.file("combinado.DAT")};
    ui->answers.assign(2, platform::Answer::Yes);
    ventana->MSalvarDatosClick();
    ui->answers.clear();
    GuardadaComo(anterior, eraCopia);
    TomarGuardado();
  }
  // The document's files as they stand are the last save (just written, or
  // opened).
  void TomarGuardado() {
    suelto = pisado = sinNombre = false;
    rutaGuardada = shell::ArchivoActual;
    // A copy the save wrote over is the document now.
    copias.erase(rutaGuardada);
    guardadoDat = platform::readWholeFile(shell::ArchivoActual).value_or("");
    guardadoCfg = platform::readWholeFile(shell::RutaConfiguracionDocumento(shell::ArchivoActual)).value_or("");
    escritos.insert(rutaGuardada);
    escritos.insert(shell::RutaConfiguracionDocumento(rutaGuardada));
  }

  // The documents, settings files and states (x.V01, x.Dat01, their
  // settings x.C01, x.Cfg01) in the folder, with their bytes (the program's own TESALUMA.CFG aside).
  std::map<std::string, std::string> Carpeta() const {
    std::map<std::string, std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string nombre = e.path().filename().string();
      const auto punto = nombre.find('.');
      if (!e.is_regular_file() || punto == std::string::npos || platform::sameNameNoCase(nombre, "TESALUMA.CFG"))
        continue;
      const std::string ext = nombre.substr(nombre.rfind('.'));
      if (platform::sameNameNoCase(ext, ".DAT") || platform::sameNameNoCase(ext, ".CFG") || ExtensionDeEstadoOAjustes(ext))
        v[e.path().string()] = platform::readWholeFile(e.path().string()).value_or("");
    }
    return v;
  }
  // The folder after the step before; what the step may write (the last
  // save's pair, the copies it made) and delete.
  std::map<std::string, std::string> carpeta;
  std::set<std::string> escritos, borrables;
  // Where the folder differs from the step before beyond that, or "".
  std::string FueraDeLoPermitido() const {
    for (const auto& [ruta, bytes] : conservadas)
      if (platform::readWholeFile(ruta) != bytes.first ||
          platform::readWholeFile(shell::RutaConfiguracionDocumento(ruta)).value_or("") != bytes.second)
        return "wrote or deleted the kept copy " + platform::fileNameOf(ruta);
    const std::map<std::string, std::string> ahora = Carpeta();
    const std::vector<std::string> propias = shell::CopiasDeEstaEjecucion();
    for (const auto& [ruta, bytes] : ahora)
      if ((!carpeta.count(ruta) || carpeta.at(ruta) != bytes) && !escritos.count(ruta) &&
          std::find(propias.begin(), propias.end(), ruta) == propias.end())
        return "wrote " + platform::fileNameOf(ruta);
    for (const auto& [ruta, bytes] : carpeta)
      if (!ahora.count(ruta) && !borrables.count(ruta)) return "deleted " + platform::fileNameOf(ruta);
    // A merged document has no file until it is saved under a name.
    if (!platform::sameNameNoCase(shell::NombreActual, "ANONIMO") && !platform::fileExists(shell::ArchivoActual))
      return "the open document's file is gone";
    return "";
  }

  // Where the document's files on disk differ from what the last save
  // wrote, or "".
  std::string ArchivosDelDocumento() const {
    if (pisado) return "";
    if (platform::readWholeFile(rutaGuardada).value_or("") != guardadoDat) return "its .DAT";
    if (platform::readWholeFile(shell::RutaConfiguracionDocumento(rutaGuardada)).value_or("") != guardadoCfg)
      return "its .CFG";
    return "";
  }

  // A document (.DAT) or state of the folder other than ruta whose
  // settings file is ajustes, or "": a write of ruta's pair, or a deletion,
  // would take that file's settings.
  std::string DuenoDeAjustes(const std::string& ajustes, const std::string& ruta) const {
    for (const auto& [otro, bytes] : Carpeta()) {
      const std::string ext = otro.substr(otro.rfind('.'));
      const bool documento = platform::sameNameNoCase(ext, ".DAT") ||
                             (ExtensionDeEstadoOAjustes(ext) && std::strchr("VvDd", ext[1]));
      if (documento && otro != ruta && shell::RutaConfiguracionDocumento(otro) == ajustes) return otro;
    }
    return "";
  }

  // A copy at ruta was written when its file changed: it is to hold the
  // document and its settings as saving would write them now.
  void AnotarCopia(const std::string& ruta, const std::optional<platform::FileStamp>& antes) {
    EXPECT_EQ(DuenoDeAjustes(shell::RutaConfiguracionDocumento(ruta), ruta), "")
        << "the copy " << ruta << " shares its settings file";
    escritos.insert(ruta);
    escritos.insert(shell::RutaConfiguracionDocumento(ruta));
    if (platform::fileStamp(ruta) == antes) return;
    pisado = pisado || (suelto && platform::sameFile(ruta, rutaGuardada));
    guardadas.erase(ruta);
    copias[ruta] = {shell::ImagenDocumento(), shell::ImagenConfiguracion(2)};
  }

  // A placed member, of a group, with its group's frame shown.
  int Colocado() {
    std::vector<int> v;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Celda >= 0 && IndiceValido(ObtenerGrupoSesion(Sesiones[s])))
        v.push_back(s);
    if (v.empty()) return -1;
    const int s = v[static_cast<size_t>(Numero(static_cast<int>(v.size())))];
    MarcoMostrado = Sesiones[s].Marco;
    return s;
  }

  // The states made, by path, with the document each was made for: the
  // open document's file, or, when that is a state ("Recuperar"), the
  // document the state is of.
  std::map<std::string, std::string> duenoEstado;
  std::string DuenoAbierto() const {
    const auto d = duenoEstado.find(shell::ArchivoActual);
    return d == duenoEstado.end() ? shell::ArchivoActual : d->second;
  }
  // The states of the open document in the folder, by the test's account,
  // and as the program lists them.
  std::set<std::string> EstadosPropios() const {
    std::set<std::string> v;
    for (const auto& [ruta, dueno] : duenoEstado)
      if (dueno == DuenoAbierto() && platform::fileExists(ruta)) v.insert(ruta);
    return v;
  }
  static std::set<std::string> EstadosListados() {
    std::set<std::string> v;
    for (int n : shell::EstadosExistentes()) v.insert(shell::RutaEstado(n));
    return v;
  }

  // The steps: each returns what it did; mira says whether it only looks.
  std::string Paso(bool& mira);
  std::string Parametros(bool aceptar);
  std::string Estructura();
  std::string Fundir();
  std::string Copia(bool& mira);
  std::string SalvarComo();
  std::string AbrirCopia();
  std::string Fallo();
  std::string Salir();
  std::string BorrarEstados();
  std::string DisenarCelda(bool aceptar);
  std::string TextosImpresion(bool aceptar);
};

// The autosave's interval run out, or "Salvar estado actual": a copy of the
// document, no change of it; or a copy deleted, or the document saved
// under another name, or a copy opened as the document.
std::string ModifiedPropertyTest::Copia(bool& mira) {
  mira = true;
  const int k = Numero(12);
  if (k == 10) return Fallo();
  if (k == 11) {
    mira = false;
    return Salir();
  }
  if (k == 5) return BorrarEstados();
  mira = false;
  if (k == 6 || k == 7) return SalvarComo();
  if (k >= 8) return AbrirCopia();
  mira = true;
  if (k < 3) {
    const std::string ruta = shell::RutaRespaldo();
    const std::optional<platform::FileStamp> antes = platform::fileStamp(ruta);
    now += 61;
    ventana->AplicacionInactiva();
    AnotarCopia(ruta, antes);
    if (platform::fileStamp(ruta) == antes) return "autosave: nothing to copy";
    deEstaEjecucion.insert(ruta);
    return "autosave " + platform::fileNameOf(ruta);
  }
  const int n = shell::PrimerEstadoLibre();
  if (n == 0) return "state: none free";
  const std::string ruta = shell::RutaEstado(n);
  // Named after the document it is a state of, in the spelling of its
  // extension.
  const std::string dueno = DuenoAbierto(), ext = dueno.substr(dueno.rfind('.'));
  EXPECT_EQ(ruta, dueno.substr(0, dueno.size() - ext.size()) + ExtensionDeEstado(ext, n)) << "a state of " << dueno;
  ventana->MSalvarestadoactualClick();
  AnotarCopia(ruta, std::nullopt);
  if (platform::fileExists(ruta)) duenoEstado[ruta] = dueno;
  return "Salvar estado actual " + platform::fileNameOf(ruta);
}

// "Salvar horario como" under a name a user may type: with a dot inside,
// another school's document's in another case (otro.dat), one of two
// documents whose names differ only in case (curso.dat beside curso.DAT),
// the document's own in another case, or the autosave's (RESPALDO, a copy
// kept or this run's: the file is the user's from then on); the file the
// name names, and its settings file, are the last save.
std::string ModifiedPropertyTest::SalvarComo() {
  const struct {
    const char* tecleado;
    const char* escrito;
    const char* ajustes;
  } nombres[] = {{"curso.2024-25", "curso.2024-25.DAT", "curso.2024-25.CFG"},
                 {"horario.2024", "horario.2024.DAT", "horario.2024.CFG"},
                 {"otro.DAT", "otro.dat", "otro.cfg"},
                 {"HORARIO", "HORARIO.DAT", "HORARIO.CFG"},
                 {"Horario.dat", "Horario.DAT", "Horario.CFG"},
                 {"a\xC3\xB1o.dat", "a\xC3\xB1o.DAT", "a\xC3\xB1o.CFG"},
                 {"horario.V01", "horario.V01.DAT", "horario.V01.CFG"},
                 {"horario", "horario.DAT", "horario.CFG"},
                 {"curso.dat", "curso.dat", "curso.cfg"},
                 {"curso.Dat", "curso.Dat", "curso.Cfg"},
                 {"curso.dAT", "curso.dAT", "curso.cFG"},
                 {"RESPALDO", "RESPALDO.DAT", "RESPALDO.CFG"}};
  // Half the time one of the documents of the name curso whose extensions
  // differ in case (the last three before RESPALDO), so that each works
  // often beside the others' states.
  constexpr int curso = static_cast<int>(std::size(nombres)) - 4;
  const auto& n = nombres[Numero(2) ? curso + Numero(3) : Numero(static_cast<int>(std::size(nombres)))];
  const std::string anterior = shell::ArchivoActual;
  // The name of the open document's own file (the state horario.V01 that
  // "Recuperar" opened) saves it as itself, its settings file its own.
  const bool propio = !anterior.empty() && platform::fileExists(dir.file(n.tecleado)) &&
                      platform::sameFile(dir.file(n.tecleado), anterior);
  const std::string escrito = propio ? anterior : dir.file(n.escrito);
  const std::string ajustes =
      propio && ExtensionDeEstadoOAjustes(anterior.substr(anterior.rfind('.'))) ? AjustesDeEstado(anterior)
                                                                                 : dir.file(n.ajustes);
  ui->files = {dir.file(n.tecleado)};
  ui->answers.assign(2, platform::Answer::Yes);
  ventana->MSalvarDatosComoClick();
  ui->answers.clear();
  GuardadaComo(anterior, sinNombre);
  EXPECT_EQ(shell::ArchivoActual, escrito) << "Salvar horario como " << n.tecleado;
  EXPECT_EQ(shell::RutaConfiguracionDocumento(shell::ArchivoActual), ajustes);
  EXPECT_EQ(DuenoDeAjustes(ajustes, escrito), "")
      << "Salvar horario como " << n.tecleado << " shares its settings file";
  suelto = pisado = sinNombre = false;
  rutaGuardada = escrito;
  // A copy replaced by the user's answer is no copy any more.
  copias.erase(rutaGuardada);
  guardadas.erase(rutaGuardada);
  conservadas.erase(rutaGuardada);
  deEstaEjecucion.erase(rutaGuardada);
  guardadoDat = platform::readWholeFile(rutaGuardada).value_or("");
  guardadoCfg = platform::readWholeFile(ajustes).value_or("");
  escritos.insert(rutaGuardada);
  escritos.insert(ajustes);
  return std::string("Salvar horario como ") + n.tecleado;
}

// An autosave copy opened (this run's, or one kept from a run that ended
// as a crash ends it, or else the copy a generation run leaves, written now
// when there is none), or a state "Recuperar"ed: the changes before are
// not saved, the copy read is the document and its file what was last
// saved; a copy has changes to save until it is saved under a name of the
// user's.
std::string ModifiedPropertyTest::AbrirCopia() {
  std::string ruta;
  const std::vector<int> estados = shell::EstadosExistentes();
  ui->answers.assign(2, platform::Answer::No);
  const int k = Numero(3);
  bool copia = true;
  if (k == 0 && !estados.empty()) {
    copia = false;
    const int n = estados[static_cast<size_t>(Numero(static_cast<int>(estados.size())))];
    ruta = shell::RutaEstado(n);
    EXPECT_TRUE(EstadosPropios().count(ruta)) << ruta << " is no state of " << DuenoAbierto();
    if (!ventana->RecuperarEstado(n)) ruta = "Recuperar " + std::to_string(n) + " failed";
  } else {
    if (k == 1 && !conservadas.empty()) {
      auto c = conservadas.begin();
      std::advance(c, Numero(static_cast<int>(conservadas.size())));
      ruta = c->first;
    } else if (!deEstaEjecucion.empty() && Numero(2)) {
      auto c = deEstaEjecucion.begin();
      std::advance(c, Numero(static_cast<int>(deEstaEjecucion.size())));
      ruta = *c;
    } else {
      ruta = shell::RutaRespaldo();
      shell::GuardarCopiaGeneracion();
      AnotarCopia(ruta, std::nullopt);
      deEstaEjecucion.insert(ruta);
    }
    if (!shell::EsCopiaDelPrograma(ruta)) return "open " + platform::fileNameOf(ruta) + ": no copy any more";
    ui->files = {ruta};
    ventana->FileOpen();
  }
  ui->answers.clear();
  if (shell::ArchivoActual != ruta) return "open " + ruta + ": not opened";
  copias.erase(ruta);
  datosCambiados = SesionesAtrasadas();
  TomarGuardado();
  // A copy opened keeps a crash's work it holds (it stays in conservadas)
  // until it is saved under a name of the user's.
  if (copia) {
    sinNombre = true;
    deEstaEjecucion.insert(ruta);
  }
  return "open the copy " + platform::fileNameOf(ruta) + " as the document";
}

// The run ends as a crash ends it, and the program goes on as the next
// run: the copies this run wrote or opened are kept from now on, as they
// are.
std::string ModifiedPropertyTest::Fallo() {
  for (const std::string& ruta : deEstaEjecucion)
    if (shell::EsCopiaDelPrograma(ruta) && !guardadas.count(ruta))
      conservadas[ruta] = {platform::readWholeFile(ruta).value_or(""),
                           platform::readWholeFile(shell::RutaConfiguracionDocumento(ruta)).value_or("")};
  deEstaEjecucion.clear();
  shell::TerminarEjecucion(false);
  return "the run ends as a crash ends it (" + std::to_string(conservadas.size()) + " copies kept)";
}

// The user leaves the program, answering its question No or Sí (an
// autosave copy open is saved under a name of the user's then), and starts
// it again, opening the last save or the first document: the run ended normally, so its own
// copies are any later run's to write, but for the copies that keep a
// crash's work, which stay as they are. The question about a copy open
// says that it is a copy not yet saved under a name of the user's.
std::string ModifiedPropertyTest::Salir() {
  // A merged document has no file to start again on.
  if (suelto) return "leave: a merged document open";
  const bool si = Numero(2) != 0;
  const bool pregunta = shell::CambiosSinGuardar();
  const std::string anterior = shell::ArchivoActual;
  const bool eraCopia = sinNombre;
  ui->boxes.clear();
  ui->files = {dir.file("combinado.DAT")};
  ui->answers.assign(3, si ? platform::Answer::Yes : platform::Answer::No);
  const bool cerrada = ventana->close();
  ui->answers.clear();
  if (!cerrada) return "leave: the window stayed open";
  if (pregunta) {
    const std::string texto = ui->boxes.empty() ? std::string() : platform::cp1252ToUtf8(ui->boxes[0].text);
    EXPECT_NE(texto.find(eraCopia ? "es una copia de seguridad que a\xC3\xBAn no se ha guardado con un nombre suyo"
                                  : "ha sido modificado"),
              std::string::npos)
        << texto;
    if (si) {
      GuardadaComo(anterior, eraCopia);
      TomarGuardado();
    }
  }
  shell::TerminarEjecucion(true);
  deEstaEjecucion.clear();
  // The next run opens the last save, or, half the time, the document the
  // sequence began with (a copy left open is then no longer the document,
  // and its name is one the autosave looks at).
  const std::string ruta = Numero(2) ? rutaGuardada : dir.file("horario.DAT");
  const bool copia = shell::EsCopiaDelPrograma(ruta);
  ui->answers.assign(2, platform::Answer::No);
  ui->files = {ruta};
  ventana->FileOpen();
  ui->answers.clear();
  ventana->show();
  if (shell::ArchivoActual != ruta) return "leave and start again: " + ruta + " not opened";
  datosCambiados = SesionesAtrasadas();
  TomarGuardado();
  if (copia) {
    sinNombre = true;
    deEstaEjecucion.insert(ruta);
  }
  return std::string("leave (") + (pregunta ? (si ? "S\xC3\xAD" : "No") : "no question") +
         ") and start again on " + platform::fileNameOf(ruta);
}

// "Borrar" of a state, or "Borrar todos", in the states dialog: the states
// of the document that is not open may go.
std::string ModifiedPropertyTest::BorrarEstados() {
  // A state of the open document's and its settings file, but never the
  // settings file of a document of the folder.
  for (const std::string& estado : EstadosPropios())
    for (const std::string& ruta : {estado, AjustesDeEstado(estado)}) {
      bool ajeno = false;
      for (const auto& [otro, _] : carpeta)
        ajeno = ajeno || (platform::sameNameNoCase(otro.substr(otro.rfind('.')), ".DAT") &&
                          shell::RutaConfiguracionDocumento(otro) == ruta);
      if (!ajeno && !platform::sameFile(ruta, shell::ArchivoActual) &&
          ruta != shell::RutaConfiguracionDocumento(shell::ArchivoActual))
        borrables.insert(ruta);
    }
  shell::TFormEstados dialogo(ventana);
  std::string que;
  if (dialogo.ListBoxEstados->count() > 0 && Numero(3)) {
    const int fila = Numero(dialogo.ListBoxEstados->count());
    dialogo.ListBoxEstados->setCurrentRow(fila);
    // It names the state and asks: Sí or No.
    const bool si = Numero(4) != 0;
    que = "Borrar " + dialogo.ListBoxEstados->item(fila)->text().left(2).toStdString() + (si ? ", Sí" : ", No");
    ui->answers = {si ? platform::Answer::Yes : platform::Answer::No};
    dialogo.BBorrarClick();
    ui->answers.clear();
  } else {
    que = "Borrar todos";
    // Yes to the question that names the states that will go.
    ui->answers = {platform::Answer::Yes};
    dialogo.BBorrartodosClick();
    ui->answers.clear();
  }
  for (auto c = copias.begin(); c != copias.end();)
    c = platform::fileExists(c->first) ? std::next(c) : copias.erase(c);
  return que;
}

// "Conf. celda" on the view's current page: the lines of a cell changed,
// then OK or Cancelar.
std::string ModifiedPropertyTest::DisenarCelda(bool aceptar) {
  views::TMarcoSoluc* vista = views::VistaActual();
  if (!vista || !vista->RejillaActual || !vista->ConfigActual) return "cell designer: no timetable in front";
  const int lineas = 1 + Numero(4);
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto* f = qobject_cast<printing::TFormConfCelda*>(&d);
    if (!f) return d.result();
    f->SpinNLin->setValue(lineas);
    (aceptar ? f->BOK : f->BCancelar)->click();
    return d.result();
  });
  ventana->SpeedButtonConfCeldaClick();
  return "Conf. celda, " + std::to_string(lineas) + " lines, " + (aceptar ? "OK" : "Cancelar");
}

// The printed-timetable texts: a word, a period's text or a cell code of
// frame 0, then OK; or the dialog closed without a change.
std::string ModifiedPropertyTest::TextosImpresion(bool aceptar) {
  std::string que = "printed-timetable texts ";
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto* f = qobject_cast<shell::TFormCambioIdioma*>(&d);
    if (!f) return d.result();
    if (!aceptar) return static_cast<int>(QDialog::Rejected);
    const int fila = 2 * Numero(NumHoras);
    switch (Numero(3)) {
      case 0:
        f->EdHorario->setText(QStringLiteral("CUADRANTE"));
        que += "word";
        break;
      case 1:
        if (QTableWidgetItem* item = f->OvcTableHoras->item(fila, 0)) item->setText(QStringLiteral("Recreo"));
        que += "period " + std::to_string(fila);
        break;
      default:
        if (QTableWidgetItem* item = f->OvcTableDiasHoras->item(fila, 1 + Numero(NumDias)))
          item->setText(QStringLiteral("G1"));
        que += "cell code " + std::to_string(fila);
        break;
    }
    f->BOK->click();
    return d.result();
  });
  ventana->MCambioTextosImpHorariosClick();
  return que + (aceptar ? ", OK" : "closed");
}

std::string ModifiedPropertyTest::Parametros(bool aceptar) {
  std::string que = "general parameters ";
  int mostrados = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto* f = qobject_cast<shell::TFormParaGen*>(&d);
    if (!f || mostrados++ > 0 || !aceptar) {
      if (f) f->BCancelar->click();
      return d.result();
    }
    const int k = Numero(8);
    if (k == 0) {
      f->EdMaxHoras->setValue(3 + Numero(4));
      que += "max hours " + std::to_string(f->EdMaxHoras->value());
    } else if (k == 1) {
      f->EdMinHoras->setValue(Numero(3));
      que += "min hours " + std::to_string(f->EdMinHoras->value());
    } else if (k == 2) {
      const int c = Numero(2);
      f->EdCorte[c]->setValue(Numero(NumHoras + 1));
      que += "cut " + std::to_string(c + 1) + " " + std::to_string(f->EdCorte[c]->value());
    } else if (k == 3) {
      QCheckBox* cajas[] = {f->CBPrGrAs, f->CBProfIndet, f->CBAulaIndet, f->CBAulasAlter, f->CBConexFlex,
                            f->CBMacrosPref, f->CBNoNuevosNomasgProfGrupAula, f->CBMediasHoras, f->CBUsarBandas};
      QCheckBox* c = cajas[Numero(9)];
      c->click();
      que += c->objectName().toStdString();
    } else if (k <= 6) {
      // A period's text, start or duration, in a frame shown.
      const int m = DosMarcos ? Numero(2) : 0;
      const int fila = (MediasHoras ? Numero(2 * NumHoras) : 2 * Numero(NumHoras));
      const int col = Numero(3);
      const char* valores[3][3] = {{"Primera", "", "Recreo"}, {"07:45", "08:05", "09:00"}, {"55", "45", "60"}};
      const char* v = valores[col][Numero(3)];
      if (QTableWidgetItem* item = f->OvcTableHoras[m]->item(fila, col)) item->setText(QString::fromUtf8(v));
      que += "period " + std::to_string(m) + "/" + std::to_string(fila) + "/" + std::to_string(col) + " " + v;
    } else {
      const int m = DosMarcos ? Numero(2) : 0;
      const int fila = 2 * Numero(NumHoras), dia = 1 + Numero(NumDias);
      if (QTableWidgetItem* item = f->OvcTableDiasHoras[m]->item(fila, dia)) item->setText(QStringLiteral("X1"));
      que += "cell code " + std::to_string(m) + "/" + std::to_string(fila) + "/" + std::to_string(dia);
    }
    f->BOK->click();
    return d.result();
  });
  ui->answers.assign(4, platform::Answer::Ok);
  ventana->MParametrosGeneralesClick();
  ui->answers.clear();
  return que + (aceptar ? ", OK" : "cancelled");
}

std::string ModifiedPropertyTest::Estructura() {
  const bool dia = Numero(2) == 0;
  const int n = dia ? NumDias : NumHoras, menos = dia ? 4 : 5, mas = dia ? 6 : 8;
  const bool insertar = n <= menos || (n < mas && Numero(2));
  const int a = Numero(insertar ? n + 1 : n);
  const bool aceptar = Numero(2) == 0;
  ui->answers = {aceptar ? platform::Answer::Ok : platform::Answer::Cancel};
  int resultado = 0;
  {
    shell::TFormModifEstructHorario editor;
    auto* lista = editor.findChild<QComboBox*>(dia ? "CBDia" : "CBHora");
    const char* boton = dia ? (insertar ? "BInsertarDia" : "BEliminarDia") : (insertar ? "BInsertarHora" : "BEliminarHora");
    lista->setCurrentIndex(a);
    editor.findChild<QPushButton*>(boton)->click();
    resultado = editor.result();
  }
  ui->answers.clear();
  // What the parameters dialog does when the editor closes with OK.
  if (resultado == shell::ResultadoOK) shell::AjustarHorasVistas();
  datosCambiados = true;
  return std::string(insertar ? "insert " : "delete ") + (dia ? "day " : "hour ") + std::to_string(a) +
         (aceptar ? " (Aceptar)" : " (Cancelar)");
}

// "Combinar horarios" of the document with itself, then saved under a name
// of its own: a new document until then.
std::string ModifiedPropertyTest::Fundir() {
  const std::string ruta = shell::ArchivoActual;
  if (NumHoras > 10) return "merge: the day is too long";
  bool hecho = false;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto* a = qobject_cast<interchange::TFormAsistenteFundirHorarios*>(&d);
    if (!a) return d.result();
    ui->files = {ruta, ruta};
    a->BHorario1->click();
    a->BHorario2->click();
    a->BSiguiente->click();
    a->BSiguiente->click();
    hecho = a->Tag == 1;
    return d.result();
  });
  QAction* accion = ventana->findChild<QAction*>(QStringLiteral("MAsistenteCombinarHorarios2"));
  if (!accion || !accion->isEnabled()) return "merge: not offered";
  // The merge asks to save the changes first: saved as its own step.
  if (shell::CambiosSinGuardar()) Guardar();
  ui->answers.assign(6, platform::Answer::Yes);
  accion->trigger();
  ui->answers.clear();
  datosCambiados = true;
  suelto = platform::sameNameNoCase(shell::NombreActual, "ANONIMO");
  return hecho ? "merge with itself" : "merge: not done";
}

std::string ModifiedPropertyTest::Paso(bool& mira) {
  mira = false;
  views::TMarcoSoluc* vista = views::VistaActual();
  const int k = Numero(136);
  // Copies, the cell designer and the printed-timetable texts.
  if (k >= 112) return Copia(mira);
  if (k >= 100) {
    if (k < 106) return Copia(mira);
    mira = k == 108 || k == 111;
    if (k < 109) return DisenarCelda(!mira);
    return TextosImpresion(!mira);
  }
  // Changes.
  if (k < 8) {
    const int s = Colocado();
    if (s < 0) return "move: nothing placed";
    const int desde = CeldaDeAnillo(s);
    for (int intento = 0; intento < 20; ++intento) {
      const int celda = Numero(2 * NumDias * NumHoras) & (MediasHoras ? ~0 : ~1);
      if (celda == desde) continue;
      std::vector<std::pair<int, uint8_t>> estados;
      RecorrerAnillo(s, [&](int m) {
        estados.emplace_back(m, Sesiones[m].Estado);
        return true;
      });
      const int ancla = BuscarPrimerMiembro(s);
      QuitarSesion(s);
      if (AnilloCabe(ancla, celda)) {
        ColocarSesion(ancla, celda);
      } else {
        ColocarSesion(ancla, desde);
      }
      for (auto [m, e] : estados) Sesiones[m].Estado = e;
      RecontarUsosAsigProf();
      return "move ring " + std::to_string(s) + " to " + std::to_string(CeldaDeAnillo(s));
    }
    return "move: no cell fits";
  }
  if (k < 12) {
    const int s = Colocado();
    if (s < 0) return "cut: nothing placed";
    QuitarSesionCelda(Grupos, ObtenerGrupoSesion(Sesiones[s]), DiaDeCelda(Sesiones[s].Celda),
                      FranjaDeCelda(Sesiones[s].Celda), -1);
    return "cut " + std::to_string(s);
  }
  if (k < 24) {
    const int s = Colocado();
    if (s < 0) return "fix: nothing placed";
    const int g = ObtenerGrupoSesion(Sesiones[s]);
    const int dia = DiaDeCelda(Sesiones[s].Celda), franja = FranjaDeCelda(Sesiones[s].Celda);
    switch (Numero(5)) {
      case 0: AlternarFija(Grupos, g, dia, franja); return "Fijar " + std::to_string(s);
      case 1: AlternarMarcada(Grupos, g, dia, franja); return "Marcar " + std::to_string(s);
      case 2: FijarTodo(Grupos, g, dia, franja); return "Fijar todo of group " + std::to_string(g);
      case 3: MarcarTodo(Grupos, g, dia, franja); return "Marcar todo of group " + std::to_string(g);
      default: FijarHorario(Grupos, g, dia, franja); return "Fijar horario from " + std::to_string(s);
    }
  }
  if (k < 29) {
    const char* textos[] = {"", "Revisar", "Revisar los martes"};
    const std::string sol = textos[Numero(3)], indiv = textos[Numero(3)];
    const TRecurso* tablas[] = {Grupos, Profesores, Aulas};
    const TRecurso* tabla = tablas[Numero(3)];
    printing::GuardarComentariosVista(sol, indiv, Numero(2) ? "1A" : "*", tabla);
    return "comments \"" + sol + "\" \"" + indiv + "\"";
  }
  if (k < 34) {
    const int t = Numero(4);
    views::TTextoEscrito e;
    if (Numero(3) > 0) {
      e.lineas[0] = Numero(2) ? "Reunion" : "Guardia";
      e.grupo = "1A";
    }
    int prof = SinValor, grupo = SinValor, aula = SinValor;
    if (!views::BuscarDuenosTexto(e, prof, grupo, aula)) return "free text: no owner";
    const int celda = Numero(2 * NumDias * NumHoras) & (MediasHoras ? ~0 : ~1);
    views::GuardarTextoLibre(t, celda, e, prof, grupo, aula);
    return "free text " + std::to_string(t) + " \"" + e.lineas[0] + "\" at " + std::to_string(celda);
  }
  if (k < 42) return Parametros(true);
  if (k < 46) return Estructura();
  if (k < 49) {
    // The run leaves its backup copy.
    const std::string respaldo = shell::RutaRespaldo();
    const std::optional<platform::FileStamp> antes = platform::fileStamp(respaldo);
    ui->answers.assign(8, platform::Answer::No);
    testsupport::GenerateAllFromTheMenu(*ventana);
    ui->answers.clear();
    datosCambiados = false;
    AnotarCopia(respaldo, antes);
    if (platform::fileStamp(respaldo) != antes) deEstaEjecucion.insert(respaldo);
    return "Generar";
  }
  if (k < 50 && !fundido) {
    fundido = true;
    const std::string que = Fundir();
    return que;
  }
  if (k < 54) {
    if (Numero(2)) {
      // Typed into the frame's comments tab, which stores it when the tab
      // is left (the tab would put back a comment changed behind it).
      dataentry::TMarcoDatos* marco = dataentry::MarcoDatos;
      if (!marco) return "the data's comment: no frame";
      marco->PageControl->setFocus();
      marco->PageControl->setCurrentWidget(marco->TabComent);
      QApplication::processEvents();
      marco->MemoComent->setFocus();
      marco->MemoComent->setPlainText(QString::fromUtf8(Numero(2) ? "Revisar las guardias" : "Sin cambios"));
      marco->PageControl->setFocus();
      marco->PageControl->setCurrentIndex(0);
      QApplication::processEvents();
      return "the data's comment";
    }
    const int l = Numero(NumLineasAsig);
    LineasAsig[l].NALUM = static_cast<int16_t>(LineasAsig[l].NALUM + 1);
    datosCambiados = true;
    return "line " + std::to_string(l) + " NALUM";
  }
  if (k < 58) {
    Guardar();
    return "Salvar horario";
  }
  // Looks.
  mira = true;
  if (k < 68 && vista) {
    const int i = Numero(vista->PageControl->count());
    vista->PageControl->setFocus();
    vista->PageControl->setCurrentIndex(i);
    if (vista->PageControl->currentWidget() == vista->TabOtros)
      vista->PageControlOtros->setCurrentIndex(Numero(vista->PageControlOtros->count()));
    return "view tab " + vista->PageControl->currentWidget()->objectName().toStdString();
  }
  if (k < 76 && dataentry::MarcoDatos) {
    dataentry::TMarcoDatos* marco = dataentry::MarcoDatos;
    const int i = Numero(marco->PageControl->count());
    if (!marco->PageControl->isTabVisible(i)) return "frame tab: hidden";
    marco->PageControl->setFocus();
    marco->PageControl->setCurrentIndex(i);
    return "frame tab " + marco->PageControl->widget(i)->objectName().toStdString();
  }
  if (k < 82 && vista && vista->RejillaActual) {
    vista->PageControl->setCurrentWidget(Numero(2) ? vista->TabGrupo : vista->TabProfe);
    QApplication::processEvents();
    vista->RejillaActual->setFocus();
    vista->RejillaActual->FijarCeldaActual(1 + Numero(NumDias), 1 + Numero(4));
    return "view cursor";
  }
  if (k < 86) {
    int previas = 0;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) {
        ++previas;
        p->findChild<QPushButton*>(QStringLiteral("close"))->click();
        return static_cast<int>(QDialog::Accepted);
      }
      for (const char* ok : {"BOK", "OKBtn", "BAceptar"})
        if (auto* b = d.findChild<QPushButton*>(QString::fromLatin1(ok))) {
          b->click();
          return d.result() ? d.result() : static_cast<int>(QDialog::Accepted);
        }
      return static_cast<int>(QDialog::Rejected);
    });
    ui->answers.assign(2, platform::Answer::No);
    printing::ImprimirVistaActual();
    ui->answers.clear();
    return "print to the preview (" + std::to_string(previas) + ")";
  }
  if (k < 90) return Parametros(false);
  if (k < 94) {
    ventana->resize(900 + Numero(400), 600 + Numero(300));
    ventana->FijarAltoPanelSol(150 + Numero(200));
    return "window resized";
  }
  // A rebuild over unchanged data looks; over changed data it changes.
  mira = !datosCambiados;
  ui->answers.assign(2, platform::Answer::Ok);
  RegenerarSesiones();
  ui->answers.clear();
  datosCambiados = false;
  return mira ? "rebuild over unchanged data" : "rebuild over changed data";
}

void ModifiedPropertyTest::Recorrer(FeaturesVariant forma, uint32_t semilla, int pasos) {
  azar.seed(semilla);
  // The school of that shape, its sessions placed where they fit, saved
  // and opened in the program, then saved again: what that save wrote is
  // the first reference. Its data pass validation, which is on, as the
  // program runs.
  editors::ValidacionActiva = 1;
  testsupport::BuildValidFeaturesSchool(forma);
  testsupport::FillFeaturesPeriods(forma);
  shell::PartirHoras(FranjasMarco, NumHoras, MediasHoras != 0);
  shell::CubrirFormaDocumento();
  ASSERT_EQ(testsupport::BuildSessionsFromLines(), 1);
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (x.Celda >= 0 && ((x.Profesor == Variable && !IndiceValido(x.ProfesorElegido)) ||
                         (x.Aula == Variable && !IndiceValido(x.AulaElegida))))
      QuitarSesion(s);
  }
  HaySolucion = 1;
  // Another school's documents beside it.
  dir.write("curso.DAT", "OTRO COLEGIO");
  dir.write("curso.CFG", "SUS AJUSTES");
  dir.write("otro.dat", "OTRO DOCUMENTO");
  dir.write("otro.cfg", "SUS AJUSTES");
  dir.write("curso.dat", "OTRO CURSO");
  dir.write("curso.cfg", "SUS OTROS AJUSTES");
  dir.write("curso.V01", "UN ESTADO DEL OTRO COLEGIO");
  dir.write("curso.C01", "SUS AJUSTES");
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveAndOpen(*ventana, ui, dir.file("horario.DAT")));
  Guardar();
  ASSERT_FALSE(shell::CambiosSinGuardar());
  // Two more documents of the name, their extensions in capitals and small
  // letters (curso.Dat, curso.dAT), the first with a state of its own; the
  // state of curso.DAT.
  dir.write("curso.Dat", "OTRO CURSO MAS");
  dir.write("curso.Cfg", "SUS AJUSTES");
  dir.write("curso.dAT", "Y OTRO");
  dir.write("curso.cFG", "SUS AJUSTES");
  dir.write("curso.Dat03", guardadoDat);
  dir.write("curso.Cfg03", guardadoCfg);
  duenoEstado = {{dir.file("curso.V01"), dir.file("curso.DAT")}, {dir.file("curso.Dat03"), dir.file("curso.Dat")}};
  carpeta = Carpeta();
  escritos.clear();

  std::vector<std::string> ultimos;
  const size_t historia = std::getenv("TESALUMA_HISTORIA_MODIFICADO") ? SIZE_MAX : 8;
  int cambiados = 0, mirados = 0;
  bool antes = false;
  // What saving would have written after the step before.
  std::string anteriorDat = guardadoDat, anteriorCfg = guardadoCfg;
  for (int paso = 0; paso < pasos; ++paso) {
    ui->boxes.clear();
    bool mira = false;
    const bool atrasadas = SesionesAtrasadas();
    std::string hecho = Paso(mira);
    QApplication::processEvents();
    // Sessions behind their lines, in a document just opened, are rebuilt
    // by the automatic reorganisation as a view is entered: a look that
    // left them as the lines build them rebuilt over changed data, which
    // is a change.
    if (atrasadas && !SesionesAtrasadas()) {
      datosCambiados = false;
      if (mira) hecho += " (the sessions rebuilt as the view is entered)";
      mira = false;
    }
    ultimos.push_back(hecho);
    if (ultimos.size() > historia) ultimos.erase(ultimos.begin());
    auto donde = [&] {
      std::string t = std::string(testsupport::FeaturesVariantName(forma)) + ", seed " + std::to_string(semilla) + ", step " +
                      std::to_string(paso) + "; the last steps:";
      for (const std::string& u : ultimos) t += "\n  " + u;
      return t;
    };
    if (HasFatalFailure()) {
      ADD_FAILURE() << donde();
      return;
    }
    // Every chosen teacher a placed line uses is counted once in its
    // teacher-subject row, whatever road the step took.
    ASSERT_TRUE(testsupport::CheckUseCounters()) << donde();
    // Only a save writes the document's files.
    const std::string escrito = ArchivosDelDocumento();
    ASSERT_TRUE(escrito.empty()) << "the step wrote " << escrito << " of the document without saving it\n" << donde();
    const std::string fuera = FueraDeLoPermitido();
    ASSERT_TRUE(fuera.empty()) << "the step " << fuera << "\n" << donde();
    // The open document lists its own states, and only those.
    if (!platform::sameNameNoCase(shell::NombreActual, "ANONIMO"))
      ASSERT_EQ(EstadosListados(), EstadosPropios()) << "the states of " << DuenoAbierto() << "\n" << donde();
    carpeta = Carpeta();
    escritos.clear();
    borrables.clear();
    const bool pregunta = shell::CambiosSinGuardar();
    // What saving now would write, through the side folder.
    const std::string dat = dir.file("lado/ahora.DAT"), cfg = dir.file("lado/ahora.CFG");
    ASSERT_TRUE(platform::writeFileAtomically(dat, shell::ImagenDocumento()));
    ASSERT_TRUE(platform::writeFileAtomically(cfg, shell::ImagenConfiguracion(2)));
    const std::string enDocumento = DiferenciaDocumento(guardadoDat, platform::readWholeFile(dat).value_or(""));
    const std::string enAjustes = DiferenciaAjustes(guardadoCfg, platform::readWholeFile(cfg).value_or(""));
    // An autosave copy open has changes to save until it has a name of the
    // user's.
    const bool distinto = !enDocumento.empty() || !enAjustes.empty() || sinNombre;
    ASSERT_EQ(distinto, pregunta) << "the document differs in: " << (enDocumento.empty() ? "-" : enDocumento)
                                  << "; its settings in: " << (enAjustes.empty() ? "-" : enAjustes) << "\n"
                                  << donde();
    const std::string ahoraDat = platform::readWholeFile(dat).value_or("");
    const std::string ahoraCfg = platform::readWholeFile(cfg).value_or("");
    if (mira) {
      ASSERT_EQ(antes, pregunta) << "looking changed the answer; what it changed in the document: "
                                 << DiferenciaDocumento(anteriorDat, ahoraDat)
                                 << "; in its settings: " << DiferenciaAjustes(anteriorCfg, ahoraCfg) << "\n"
                                 << donde();
      ++mirados;
    } else {
      ++cambiados;
    }
    antes = pregunta;
    anteriorDat = ahoraDat;
    anteriorCfg = ahoraCfg;
    if ((paso + 1) % PasosEntreGuardados == 0) {
      Guardar();
      ASSERT_FALSE(shell::CambiosSinGuardar()) << "just saved\n" << donde();
      antes = false;
      anteriorDat = guardadoDat;
      anteriorCfg = guardadoCfg;
    }
  }
  if (pasos >= PasosPorForma) {
    EXPECT_GT(cambiados, pasos / 5);
    EXPECT_GT(mirados, pasos / 5);
  }

  // "No" when leaving: the document's files stay what the last save wrote,
  // and the document read back is that save.
  ui->boxes.clear();
  ui->answers = {platform::Answer::No};
  ventana->close();
  ui->answers.clear();
  ASSERT_EQ(ArchivosDelDocumento(), "") << "\"No\" when leaving";
  auto leer = [&](const std::string& ruta) {
    // As "Recuperar" reads a state: the document's windows closed, the
    // working tables made again, the file read with its settings.
    testsupport::RemakeWorkingTables(*ventana);
    ASSERT_EQ(ventana->LeerHorario(ruta.c_str()), 1) << ruta;
  };
  if (!pisado) {
    ASSERT_NO_FATAL_FAILURE(leer(rutaGuardada));
    EXPECT_TRUE(shell::ImagenDocumento() == guardadoDat) << "the document read back is not the last save: "
                                                         << DiferenciaDocumento(guardadoDat, shell::ImagenDocumento());
    EXPECT_EQ(DiferenciaAjustes(guardadoCfg, shell::ImagenConfiguracion(2)), "");
    EXPECT_FALSE(shell::CambiosSinGuardar());
  }

  // Every copy read back is the document and its settings as they were when
  // it was made.
  for (const auto& [ruta, copia] : copias) {
    SCOPED_TRACE(ruta);
    ASSERT_NO_FATAL_FAILURE(leer(ruta));
    EXPECT_EQ(DiferenciaDocumento(copia.first, shell::ImagenDocumento()), "");
    EXPECT_EQ(DiferenciaAjustes(copia.second, shell::ImagenConfiguracion(2)), "");
  }
  EXPECT_EQ(ArchivosDelDocumento(), "") << "reading the copies back";
}

TEST_P(ModifiedPropertyTest, TheAnswerIsWhetherSavingWouldWriteSomethingElse) {
  Recorrer(GetParam(), Semilla(GetParam()), Pasos());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ModifiedPropertyTest,
                         ::testing::Values(FeaturesVariant::Plain, FeaturesVariant::TwoFrames,
                                           FeaturesVariant::HalfHours, FeaturesVariant::TwoFramesHalfHours,
                                           FeaturesVariant::FlexibleTwoFramesHalfHours),
                         [](const ::testing::TestParamInfo<FeaturesVariant>& i) { return testsupport::FeaturesVariantName(i.param); });

}  // namespace
