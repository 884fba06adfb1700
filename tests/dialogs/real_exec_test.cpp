// Every modal dialog of the three programs opened through its real exec(),
// with no modal driver installed, under the offscreen platform: the watch
// finds each dialog as the active modal widget and answers it as a user
// would (Cancel, or the button a case names). A dialog that never opens,
// opens twice or stays up fails its case. The last test reads the sources:
// every dialog class and every call of execModal has a case here.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "converters/common/documento_xml.h"
#include "converters/common/mform.h"
#include "converters/sauce/sauce_program.h"
#include "converters/yedra/yedra_exportar.h"
#include "converters/yedra/yedra_program.h"
#include "database/core/error_table.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "dataentry/subject_colour_panel.h"
#include "editors/bulk_addition_form.h"
#include "editors/preferences_form.h"
#include "generation/change_viewer.h"
#include "generation/generation_entry.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/db_lookup.h"
#include "platform/qt_ui_services.h"
#include "platform/size_control.h"
#include "printing/element_designer.h"
#include "printing/incidents_form.h"
#include "printing/subject_timetable_form.h"
#include "printing/timetable_print.h"
#include "services/document_flags.h"
#include "shell/core/app_state.h"
#include "shell/core/document_state.h"
#include "shell/general_parameters_form.h"
#include "support/main_window_fixture.h"
#include "support/modal_watch.h"
#include "support/net_servers.h"
#include "support/showcase_school.h"
#include "support/temp_folder.h"
#include "tests/converters/entorno_convertidor.h"
#include "views/core/grid_geometry.h"
#include "views/entity_navigator.h"
#include "views/room_choice.h"
#include "views/session_info_panel.h"
#include "views/solution_view.h"
#include "views/timetable_grid.h"
#include "views/view_services.h"

namespace {

using testsupport::ModalWatch;
using testsupport::PressButton;

// The program as Vantel's main puts it together, with a document or not.
class Programa {
 public:
  // SinDocumento leaves the program as started; Datos opens the showcase school with the data
  // frame in front; Vista also brings a solution view to the front.
  enum Estado { SinDocumento, Datos, Vista };

  Programa() {
    // The cloud dialog opens once it has listed the school's folder.
    testsupport::BypassProxies();
    std::filesystem::create_directories(dir_.file("ftp/IES01"));
    ftp_ = std::make_unique<testsupport::FtpTestServer>(dir_.file("ftp"), "usuario", "secreto");
    // Points the cloud connection at the local server's port, with the same user and password the
    // server was given. The registry's IdCentro matches the "ftp/IES01" folder created above.
    dir_.write("Conexiones.ini", "[Nube]\r\nHost=127.0.0.1\r\nPuertoFTP=" + std::to_string(ftp_->port()) +
                                     "\r\nUsuarioFTP=usuario\r\nClaveFTP=secreto\r\n");
    dir_.write("registro.ini", "[Brelixon]\r\nIdCentro=IES01\r\n");
    programa_.PlugIn(true);
    shell::InstalarLectorSolucionAntigua();
    shell::InstalarParametrosGenerales();
    // Without this hook the frame could not add from a template, so this is cleared again in the
    // destructor.
    dataentry::AccionesMarcoDatos.AnadirDesdePlantilla = editors::AnadirDesdeMarco;
    ventana = programa_.Start();
    // Start may give no window; Recorrer asserts on that before entering any state.
    if (ventana) ventana->show();
  }
  // Undoes the constructor in reverse: the program stops first, then the frame hook is cleared.
  ~Programa() {
    programa_.Stop();
    dataentry::AccionesMarcoDatos.AnadirDesdePlantilla = nullptr;
  }

  // The showcase school as the open document with its sessions placed, the
  // frame in front; with Vista a solution view on "Prof." in front.
  void Entrar(Estado estado) {
    if (estado == SinDocumento) return;
    testsupport::GenerateShowcaseSchool();
    testsupport::RemakeWorkingTables(*ventana);
    // Only Vista asks for the solution view; Datos opens the same school with the frame in front.
    testsupport::ShowAsDocument(*ventana, dir_.file("horario.DAT"), estado == Vista);
  }

  dataentry::TMarcoDatos& Marco() { return *dataentry::MarcoDatos; }
  views::TMarcoSoluc& VistaActual() { return *views::VistaActual(); }

  // Triggers the main window's own entry or tool button of that name (the
  // frame and the views have popup items of the same names).
  void Ejecutar(const char* nombre) {
    // Takes the first object of that name that is an action or a tool button, skipping any other
    // kind; if neither exists, the case fails here.
    for (QObject* o : testsupport::OwnObjects(*ventana, nombre)) {
      if (auto* a = qobject_cast<QAction*>(o)) return a->trigger();
      if (auto* b = qobject_cast<QToolButton*>(o)) return b->click();
    }
    ADD_FAILURE() << "no entry " << nombre;
  }

  shell::TMainForm* ventana = nullptr;

 private:
  testsupport::TempStartFolder dir_;
  std::unique_ptr<testsupport::FtpTestServer> ftp_;
  testsupport::RealProgram programa_;
};

// One scenario: the state it needs, what it does, the dialog object names it must show in order,
// and answers for the dialogs it does not simply cancel.
struct Caso {
  const char* nombre;
  Programa::Estado estado;
  // Runs against the shared program, so any tab it switches stays switched for the cases after it
  // unless it switches back.
  std::function<void(Programa&)> accion;
  // The dialogs shown, in order; answers for some of them by name (the
  // others are cancelled).
  std::vector<std::string> dialogos;
  // Keyed by a dialog's object name, which is the same name listed in dialogos.
  std::map<QString, ModalWatch::Answer> respuestas = {};
};

// The lambda keeps only the pointer, which suits the string literals every case passes.
ModalWatch::Answer Pulsar(const char* boton) {
  return [boton](QDialog& d) { return PressButton(d, boton); };
}

// Puts the view's cursor on a cell that holds a session; false when the
// timetable shown has none.
bool CursorEnSesion(views::TMarcoSoluc& v) {
  // Without a current grid there is no cell to try.
  views::TRejillaHorario* r = v.RejillaActual;
  if (!r) return false;
  // Scans column by column from index 1 in both directions, so row 0 and column 0 are never tried.
  // Each try moves the real cursor, so on false the cursor is left on the last cell.
  for (int col = 1; col < static_cast<int>(r->Anchos().size()); ++col)
    for (int fila = 1; fila < static_cast<int>(r->Altos().size()); ++fila) {
      r->FijarCeldaActual(col, fila);
      int dia = 0, franja = 0, entidad = 0;
      // A non-negative occupant means a session fills the cell at that day and time slot.
      if (v.CeldaActual(dia, franja, entidad) &&
          views::OcupanteCelda(v.TablaEntidad, entidad, model::MarcoMostrado, dia, franja) >= 0)
        return true;
    }
  return false;
}

// A designer's first element in use selected, then its font button.
int FuenteDeUnElemento(QDialog& d) {
  // A reference dynamic_cast throws std::bad_cast if the dialog shown is not a designer.
  auto& disenador = dynamic_cast<printing::TDisenadorElementos&>(d);
  for (QLabel* e : disenador.Elementos)
    if (e && e->isVisible()) {
      // The font button acts on the selected element, so one visible element is given to the size
      // control first.
      disenador.SizeControl1->setTarget(e);
      break;
    }
  return PressButton(d, "BFuente");
}

// The main window's entries, tool buttons and the commands of its frame and
// views, in the state they serve.
const std::vector<Caso>& CasosVantel() {
  using P = Programa;
  // Built once and shared by the three state tests and the coverage test. For example,
  // MParametrosGenerales presses BEstructHor in FormParaGen, which opens FormModifEstructHorario;
  // that dialog is cancelled, and the expected list is those two names in that order.
  static const std::vector<Caso> casos = {
      {"MAcercaDe0", P::SinDocumento, [](P& p) { p.Ejecutar("MAcercaDe0"); }, {"FormAcercade"}},
      {"MCopiaSeguridad0", P::SinDocumento, [](P& p) { p.Ejecutar("MCopiaSeguridad0"); }, {"FormRespaldo"}},
      {"MCambioIdioma0", P::SinDocumento, [](P& p) { p.Ejecutar("MCambioIdioma0"); }, {"FormCambioIdioma2"}},
      {"MCambioTextosImpHorarios0", P::SinDocumento, [](P& p) { p.Ejecutar("MCambioTextosImpHorarios0"); },
       {"FormCambioIdioma"}},
      {"MFuente0", P::SinDocumento, [](P& p) { p.Ejecutar("MFuente0"); }, {"FontDialog"}},
      {"MConfigurarplantillas0", P::SinDocumento, [](P& p) { p.Ejecutar("MConfigurarplantillas0"); },
       {"MarcoPlanti", "InputBoxPlantilla"},
       {{"MarcoPlanti", Pulsar("BCrearPlantilla")}}},
      {"MAsistenteCombinarHorarios1", P::SinDocumento, [](P& p) { p.Ejecutar("MAsistenteCombinarHorarios1"); },
       {"FormAsistenteFundirHorarios"}},
      {"MAbrirhorariodesdelanube0", P::SinDocumento, [](P& p) { p.Ejecutar("MAbrirhorariodesdelanube0"); },
       {"FormNube"}},
      {"MImportarDatos0", P::SinDocumento, [](P& p) { p.Ejecutar("MImportarDatos0"); },
       {"FormAsistenteImportarDatos"}},

      {"MParametrosGenerales", P::Datos, [](P& p) { p.Ejecutar("MParametrosGenerales"); },
       {"FormParaGen", "FormModifEstructHorario"},
       {{"FormParaGen", Pulsar("BEstructHor")}}},
      {"MRecuperarEstadosAnteriores", P::Datos, [](P& p) { p.Ejecutar("MRecuperarEstadosAnteriores"); },
       {"FormEstados"}},
      {"MExportaraZelmoControl", P::Datos, [](P& p) { p.Ejecutar("MExportaraZelmoControl"); },
       {"FormExportarZelmoControl"}},
      {"MAsistenteGenerar", P::Datos, [](P& p) { p.Ejecutar("MAsistenteGenerar"); }, {"FormAsistenteGenerar"}},
      {"MPonerTodas", P::Datos, [](P& p) { p.Ejecutar("MPonerTodas"); },
       {"FormGenerar", "FormConfGenAv2"},
       {{"FormGenerar", Pulsar("BConfGenAv")}}},
      {"MSalvarhorarioenlanube", P::Datos, [](P& p) { p.Ejecutar("MSalvarhorarioenlanube"); }, {"FormNube"}},
      {"MHorarioAsignat", P::Datos, [](P& p) { p.Ejecutar("MHorarioAsignat"); },
       {"FormSelecAsig", "ReportPreview"},
       {{"FormSelecAsig",
         [](QDialog& d) {
           // A subject must be chosen before OK for the report to be built; its preview then opens
           // and is cancelled.
           dynamic_cast<printing::TFormSelecAsig&>(d).wwDBLookupComboDlgNomAsg->setText(QStringLiteral("MAT"));
           return PressButton(d, "BOK");
         }}}},
      // The teachers' list (no subject list) from the frame's "Profes.".
      {"MImprimir", P::Datos,
       [](P& p) {
         // MImprimir prints from the frame's current tab, so the teachers' tab is brought to the
         // front first.
         p.Marco().PageControl->setCurrentWidget(p.Marco().TabProfes);
         platform::ScopedRecordingUi ui;
         // The recorded services give this No to the question that MImprimir asks.
         ui->answers = {platform::Answer::No};
         p.Ejecutar("MImprimir");
         // Brings back the tab the next cases expect, because every case of a state runs in the
         // same program.
         p.Marco().PageControl->setCurrentWidget(p.Marco().TabAsig);
       },
       {"FormConfImp", "ReportPreview"},
       {{"FormConfImp", Pulsar("BOK")}}},
      {"MFiltro", P::Datos, [](P& p) { p.Marco().Filtrar(); }, {"DbFilterForm"}},
      {"MEnviaraDepart", P::Datos, [](P& p) { p.Marco().MEnviaraDepartClick(); }, {"DbSearchForm"}},
      {"BAnadirProfes", P::Datos, [](P& p) { p.Marco().BAnadirProfesClick(); }, {"FormAnadirProfes"}},
      {"BAnadirAulas", P::Datos, [](P& p) { p.Marco().BAnadirAulasClick(); }, {"FormAnadirAulas"}},
      {"BAnadirGrupo", P::Datos, [](P& p) { p.Marco().BAnadirGrupoClick(); }, {"FormAnadirGrupo"}},
      {"BColorAsig", P::Datos,
       [](P& p) {
         p.Marco().PageControl->setCurrentWidget(p.Marco().TabNomAsg);
         auto* panel = qobject_cast<editors::TFormColorNomAsg*>(shell::FormColorNomAsg);
         // Inside a void lambda, ASSERT_NE returns only from the lambda, so the case also fails
         // its list of dialogs.
         ASSERT_NE(panel, nullptr);
         panel->BColorAsig->click();
         p.Marco().PageControl->setCurrentWidget(p.Marco().TabAsig);
       },
       {"FormColor", "ColorDialog"},
       {{"FormColor", Pulsar("BOtrosColores")}}},
      {"FormPref", P::Datos,
       [](P& p) {
         shell::MacrosPreferencias = 1;
         p.Marco().PageControl->setCurrentWidget(p.Marco().TabProfes);
         auto* pref = qobject_cast<editors::TFormPref*>(shell::FormPref);
         ASSERT_NE(pref, nullptr);
         // Enters the teachers' preferences; the paste button then opens DbLookupForm and the
         // wizard button opens FormPrefAsist, in the listed order.
         pref->gridPrefEnter(editors::PrefProf);
         pref->BPegarEnClick();
         pref->BAsistenteClick();
         p.Marco().PageControl->setCurrentWidget(p.Marco().TabAsig);
       },
       {"DbLookupForm", "FormPrefAsist"}},
      {"MostrarIncidencias", P::Datos, [](P&) { printing::MostrarIncidencias(); },
       {"FormIncidencias"}},

      {"SpeedButton9", P::Vista, [](P& p) { p.Ejecutar("SpeedButton9"); },
       {"FormSelecImprimir", "ReportPreview", "QPrintDialog"},
       {{"FormSelecImprimir", Pulsar("BOK")}, {"ReportPreview", Pulsar("print")}}},
      {"SpeedButton9 Profs.", P::Vista,
       [](P& p) {
         // With the teachers' tab in front, the same button stops at the preview with no print
         // dialog.
         p.VistaActual().PageControl->setCurrentWidget(p.VistaActual().TabProfes);
         p.Ejecutar("SpeedButton9");
       },
       {"FormSelecImprimir", "ReportPreview"},
       {{"FormSelecImprimir", Pulsar("BOK")}}},
      {"SpeedButton9 Sin colocar", P::Vista,
       [](P& p) {
         p.VistaActual().PageControl->setCurrentWidget(p.VistaActual().TabSinColocar);
         p.Ejecutar("SpeedButton9");
         // Leaves the view on TabProfe rather than on the unplaced tab, so later cases do not
         // start there.
         p.VistaActual().PageControl->setCurrentWidget(p.VistaActual().TabProfe);
       },
       {"FormConfImp", "ReportPreview"},
       {{"FormConfImp", Pulsar("BOK")}}},
      {"SpeedButtonConfCelda", P::Vista, [](P& p) { p.Ejecutar("SpeedButtonConfCelda"); },
       {"FormConfCelda", "FontDialog1"},
       {{"FormConfCelda", FuenteDeUnElemento}}},
      {"SpeedButtonCopiaClip", P::Vista, [](P& p) { p.Ejecutar("SpeedButtonCopiaClip"); }, {"FormSelecClip"}},
      {"SpeedButtonPermutar", P::Vista,
       [](P& p) {
         // Swapping, exchanging and editing need a session under the cursor; if the timetable has
         // none, the case ends here.
         ASSERT_TRUE(CursorEnSesion(p.VistaActual()));
         p.Ejecutar("SpeedButtonPermutar");
       },
       {"FormPermutar"}},
      {"SpeedButtonIntercambiar", P::Vista,
       [](P& p) {
         ASSERT_TRUE(CursorEnSesion(p.VistaActual()));
         p.Ejecutar("SpeedButtonIntercambiar");
       },
       {"FormIntercambiar"}},
      {"SpeedButtonEditar", P::Vista,
       [](P& p) {
         ASSERT_TRUE(CursorEnSesion(p.VistaActual()));
         p.Ejecutar("SpeedButtonEditar");
       },
       {"FormEditarSesion1"}},
      {"Buscar profesor", P::Vista, [](P& p) {
         auto* nav = p.VistaActual().findChild<views::TNavegadorEntidad*>(QStringLiteral("wwDBNavigatorProf"));
         ASSERT_NE(nav, nullptr);
         nav->Buscar();
       }, {"wwSearchDialogProf"}},
      {"BBuscaSesion", P::Vista,
       [](P&) {
         auto* panel = qobject_cast<views::TFormInfoSesion*>(shell::FormInfoSesion);
         ASSERT_NE(panel, nullptr);
         panel->BBuscaSesionClick();
       },
       {"FormBuscarSesion"}},
      {"PreguntarAula", P::Vista,
       [](P&) {
         // The room question is built by hand, so no generation run is needed to open
         // FormSelecAula.
         generation::TPreguntaAula pregunta;
         pregunta.Aulas = {"A1", "A2"};
         pregunta.Ocupadas = {0, 1};
         views::PreguntarAula(pregunta);
       },
       {"FormSelecAula"}},
      {"MostrarCambios", P::Vista,
       [](P& p) {
         generation::TListaCambios cambios;
         cambios.Lineas = {"Se mueve una sesión"};
         // The change list holds one hand-made line and is owned by this lambda for the whole
         // modal run.
         generation::MostrarCambios(1, &cambios, p.ventana);
       },
       {"FormVerCambios"}},
      {"MExportar", P::Vista, [](P& p) { p.Ejecutar("MExportar"); }, {"FormAsistenteExportar"}},
  };
  return casos;
}

// Groups the three state tests, which share the walk through the cases.
class RealExec : public ::testing::Test {
 protected:
  // Runs each case of a state in one program.
  void Recorrer(Programa::Estado estado, const std::vector<Caso>& casos) {
    // Declared before the program, so it is destroyed after the program and covers both its start
    // and its stop.
    platform::ScopedRecordingUi ui;
    Programa programa;
    ASSERT_NE(programa.ventana, nullptr);
    // Entrar returns at once for SinDocumento, so those cases run on the bare started window.
    programa.Entrar(estado);
    for (const Caso& c : casos) {
      if (c.estado != estado) continue;
      // A fresh watch for each case, so shown and stuck hold only that case's dialogs and answers.
      ModalWatch watch;
      for (const auto& [nombre, r] : c.respuestas) watch.answer(nombre, r);
      c.accion(programa);
      // The whole ordered list must match, so a dialog that opens twice or out of order fails just
      // as a missing one does.
      EXPECT_EQ(watch.shown, c.dialogos) << c.nombre;
      // Checked after the action has returned, when every exec it started should already have
      // ended.
      EXPECT_TRUE(watch.stuck.empty()) << c.nombre;
    }
  }
};

// Each test builds its own program and runs only the cases of its state from the shared list.
TEST_F(RealExec, TheMainWindowsDialogsWithoutADocument) { Recorrer(Programa::SinDocumento, CasosVantel()); }
TEST_F(RealExec, TheMainWindowsDialogsWithTheFrameInFront) { Recorrer(Programa::Datos, CasosVantel()); }
TEST_F(RealExec, TheMainWindowsDialogsWithAViewInFront) { Recorrer(Programa::Vista, CasosVantel()); }

// The platform's own dialogs: Qt's message boxes and file dialogs as the
// user-interface services show them.
struct CasoPlataforma {
  // Named in the failure messages only; the dialogs are matched by the names in dialogos.
  const char* nombre;
  std::function<void(platform::QtUiServices&)> accion;
  std::vector<std::string> dialogos;
  std::map<QString, ModalWatch::Answer> respuestas = {};
};

// Cases that drive the Qt services directly, with no main window.
const std::vector<CasoPlataforma>& CasosPlataforma() {
  static const std::vector<CasoPlataforma> casos = {
      {"messageBox",
       [](platform::QtUiServices& s) {
         s.messageBox("¿Seguir?", "Advertencia", platform::MessageIcon::Question, platform::Buttons::YesNo);
       },
       {"QMessageBox"}},
      {"showStartupError", [](platform::QtUiServices&) { platform::showStartupError("Tesaluma", "Sin carpeta"); },
       {"QMessageBox"}},
      {"fileDialog folder",
       [](platform::QtUiServices& s) {
         platform::FileDialogRequest r;
         r.chooseFolder = true;
         r.folder = platform::startFolder();
         s.fileDialog(r);
       },
       {"QFileDialog"}},
      // A name that exists: the question, answered No, brings the dialog
      // back, which is then cancelled.
      {"fileDialog save",
       [](platform::QtUiServices& s) {
         platform::FileDialogRequest r;
         r.save = true;
         r.folder = platform::startFolder();
         r.fileName = "existe.txt";
         s.fileDialog(r);
       },
       {"QFileDialog", "QMessageBox", "QFileDialog"},
       {{"QFileDialog", [vez = std::make_shared<int>(0)](QDialog&) {
           return (*vez)++ == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected);
         }}}},
  };
  return casos;
}

TEST(RealExecPlatform, QtsOwnDialogs) {
  // Holds existe.txt in the start folder, so the save case's name already exists there.
  testsupport::TempStartFolder dir;
  dir.write("existe.txt", "x");
  platform::QtUiServices servicios;
  // Every case runs on the same services object, each with its own watch.
  for (const CasoPlataforma& c : CasosPlataforma()) {
    ModalWatch watch;
    for (const auto& [nombre, r] : c.respuestas) watch.answer(nombre, r);
    c.accion(servicios);
    EXPECT_EQ(watch.shown, c.dialogos) << c.nombre;
    EXPECT_TRUE(watch.stuck.empty()) << c.nombre;
  }
}

// The converters' dialogs: the choice of frames of a Sauce file, and the
// teacher check of a Yedra import.
const std::vector<std::pair<const char*, std::vector<std::string>>>& CasosConvertidores() {
  // Pairs a converter case's name with the dialogs it must show; the coverage test reads the same
  // lists.
  static const std::vector<std::pair<const char*, std::vector<std::string>>> casos = {
      {"ElegirMarcosConDialogo", {"Plantillas"}},
      {"RevisarProfesores", {"ControlProfesores"}},
  };
  return casos;
}

TEST(RealExecConverters, TheFrameChoiceAndTheTeacherCheck) {
  convtest::Entorno e;
  {
    ModalWatch watch;
    // Queues the fixture as the file choice the recording services will return when the form asks
    // for one.
    e.ui->files.push_back(TESALUMA_FIXTURES "/sauce/centro.xml");
    converters::TMForm form(converters::sauce::VarianteSauce(), {"exportar", "1"});
    convtest::Mostrar(form);
    form.close();
    // Index 0 is the frame-choice pair; the teacher check below uses index 1.
    EXPECT_EQ(watch.shown, CasosConvertidores()[0].second);
    EXPECT_TRUE(watch.stuck.empty());
  }
  {
    converters::DocumentoXML doc;
    ASSERT_TRUE(doc.Cargar(TESALUMA_FIXTURES "/yedra/centro.xml", nullptr));
    auto tablas = converters::yedra::ConvertirYedra(doc, {}, {});
    ASSERT_TRUE(tablas);
    // A teacher made in the timetable lacks the administration's identity.
    tablas->Tabla(interchange::kPROFT).Anadir().Texto("ABREV", "NUEVO").Texto("NOMBRE", "Profesor nuevo");
    std::string error;
    // The tables are written to the temporary folder before the check runs.
    ASSERT_TRUE(interchange::EscribirTablasIntercambio(*tablas, platform::vtempFolder(), &error)) << error;
    ModalWatch watch;
    converters::yedra::RevisarProfesores(nullptr);
    EXPECT_EQ(watch.shown, CasosConvertidores()[1].second);
    EXPECT_TRUE(watch.stuck.empty());
  }
}

// --- every dialog has its case ---------------------------------------------

std::string Leer(const std::filesystem::path& p) {
  // Binary mode keeps every byte as it is, and a file that cannot be read gives an empty string.
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The program's source files, by their path from the source folder.
std::map<std::string, std::string> Fuentes() {
  // Keys are paths relative to the source root with forward slashes, the same form used in
  // llamadas.
  std::map<std::string, std::string> fuentes;
  const std::filesystem::path raiz(TESALUMA_SOURCE_DIR);
  // Only these folders are scanned. If one of them is missing, recursive_directory_iterator throws
  // std::filesystem::error and the test fails.
  for (const char* carpeta : {"app", "converters", "dataentry", "database", "editors", "generation", "interchange",
                              "platform", "printing", "services", "shell", "views"})
    for (const auto& e : std::filesystem::recursive_directory_iterator(raiz / carpeta)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".cpp" || ext == ".h")
        fuentes[std::filesystem::relative(e.path(), raiz).generic_string()] = Leer(e.path());
    }
  return fuentes;
}

// Finds every class whose chain of bases reaches QDialog, and counts the execModal calls in each
// source file. Both are then checked against the cases above and the two tables below.
TEST(RealExecCoverage, EveryDialogClassAndEveryCallOfExecModalHasItsCase) {
  // The name each dialog class shows under (its object name), or why it has
  // no case of its own.
  const std::map<std::string, std::string> clases = {
      {"DbFilterForm", "DbFilterForm"},
      {"DbLookupForm", "DbLookupForm"},
      {"DbSearchForm", "DbSearchForm"},
      {"ReportPreview", "ReportPreview"},
      {"TAsistenteSistemas", "base of the import and export wizards"},
      {"TControlProfesores", "ControlProfesores"},
      {"TDialogoBuscar", "wwSearchDialogProf"},
      {"TDisenadorElementos", "base of the two designers"},
      {"TFormAcercade", "FormAcercade"},
      {"TFormAnadirAulas", "FormAnadirAulas"},
      {"TFormAnadirGrupo", "FormAnadirGrupo"},
      {"TFormAnadirProfes", "FormAnadirProfes"},
      {"TFormAnadirRecursos", "base of the bulk additions"},
      {"TFormAsistenteExportar", "FormAsistenteExportar"},
      {"TFormAsistenteFundirHorarios", "FormAsistenteFundirHorarios"},
      {"TFormAsistenteGenerar", "FormAsistenteGenerar"},
      {"TFormAsistenteImportarDatos", "FormAsistenteImportarDatos"},
      {"TFormBuscar", "a tool window, shown without exec"},
      {"TFormBuscarSesion", "FormBuscarSesion"},
      {"TFormCambioIdioma", "FormCambioIdioma"},
      {"TFormCambioIdioma2", "FormCambioIdioma2"},
      {"TFormColor", "FormColor"},
      {"TFormConfCelda", "FormConfCelda"},
      {"TFormConfGenAv2", "FormConfGenAv2"},
      {"TFormConfImp", "FormConfImp"},
      {"TFormEditarSesion1", "FormEditarSesion1"},
      {"TFormEstados", "FormEstados"},
      {"TFormExportarZelmoControl", "FormExportarZelmoControl"},
      {"TFormGenerar", "FormGenerar"},
      {"TFormIncidencias", "FormIncidencias"},
      {"TFormIntercambiar", "FormIntercambiar"},
      {"TFormModifEstructHorario", "FormModifEstructHorario"},
      {"TFormNube", "FormNube"},
      {"TFormParaGen", "FormParaGen"},
      {"TFormPermutar", "FormPermutar"},
      {"TFormPrefAsist", "FormPrefAsist"},
      {"TFormRespaldo", "FormRespaldo"},
      {"TFormSelecAsig", "FormSelecAsig"},
      {"TFormSelecAula", "FormSelecAula"},
      {"TFormSelecClip", "FormSelecClip"},
      {"TFormSelecImprimir", "FormSelecImprimir"},
      {"TFormVerCambios", "FormVerCambios"},
      {"TMarcoPlanti", "MarcoPlanti"},
      {"TPlantillas", "Plantillas"},
  };
  // How many calls of execModal each file makes; each is reached by a case.
  const std::map<std::string, int> llamadas = {
      {"app/generation_commands.cpp", 1},          // MAsistenteGenerar
      {"app/language_form.cpp", 1},                // MCambioIdioma0
      {"app/main_commands.cpp", 1},                // MFuente0
      {"app/settings_commands.cpp", 1},            // MCambioTextosImpHorarios0
      {"converters/common/plantillas.cpp", 1},     // ElegirMarcosConDialogo
      {"converters/yedra/yedra_program.cpp", 1},   // RevisarProfesores
      {"editors/bulk_addition_form.cpp", 1},       // BAnadirProfes, BAnadirAulas, BAnadirGrupo
      {"editors/colour_form.cpp", 2},              // BColorAsig
      {"editors/preferences_form.cpp", 1},         // FormPref
      {"editors/templates_form.cpp", 2},           // MConfigurarplantillas0
      {"generation/change_viewer.cpp", 1},         // MostrarCambios
      {"generation/generation_entry.cpp", 1},      // MPonerTodas
      {"generation/generation_form.cpp", 1},       // MPonerTodas
      {"interchange/attendance_form.cpp", 1},      // MExportaraZelmoControl
      {"interchange/cloud_form.cpp", 1},           // MAbrirhorariodesdelanube0, MSalvarhorarioenlanube
      {"interchange/interchange_commands.cpp", 2}, // MImportarDatos0, MExportar
      {"interchange/merge_wizard.cpp", 1},         // MAsistenteCombinarHorarios1
      {"platform/db_filter_dialog.cpp", 1},        // MFiltro
      {"platform/db_lookup_dialog.cpp", 1},        // FormPref
      {"platform/db_search_dialog.cpp", 1},        // MEnviaraDepart
      {"platform/modal.cpp", 0},
      {"platform/qt_ui_services.cpp", 5},          // the platform's cases
      {"platform/report.cpp", 1},                  // every printout's preview
      {"platform/report_preview.cpp", 1},          // SpeedButton9: print from the preview
      {"printing/element_designer.cpp", 2},        // SpeedButton9, SpeedButtonConfCelda
      {"printing/incidents_form.cpp", 1},          // MostrarIncidencias
      {"printing/page_setup_form.cpp", 1},         // MImprimir
      {"printing/subject_timetable_form.cpp", 1},  // MHorarioAsignat
      {"shell/about_form.cpp", 1},                 // MAcercaDe0
      {"shell/general_parameters_form.cpp", 2},    // MParametrosGenerales
      {"shell/states_form.cpp", 2},                // MRecuperarEstadosAnteriores, MCopiaSeguridad0
      {"views/clipboard_copy.cpp", 1},             // SpeedButtonCopiaClip
      {"views/room_choice.cpp", 1},                // PreguntarAula
      {"views/session_editor.cpp", 1},             // SpeedButtonEditar
      {"views/session_search.cpp", 1},             // BBuscaSesion
      {"views/solution_view.cpp", 1},              // Buscar profesor
      {"views/solution_view_commands.cpp", 2},     // SpeedButtonPermutar, SpeedButtonIntercambiar
  };

  // Collects every dialog name that any case, in any of the three lists, expects to see.
  std::set<std::string> conCaso;
  for (const Caso& c : CasosVantel()) conCaso.insert(c.dialogos.begin(), c.dialogos.end());
  for (const CasoPlataforma& c : CasosPlataforma()) conCaso.insert(c.dialogos.begin(), c.dialogos.end());
  for (const auto& [nombre, dialogos] : CasosConvertidores()) conCaso.insert(dialogos.begin(), dialogos.end());

  const std::map<std::string, std::string> fuentes = Fuentes();
  // Built from every file, headers included, because class declarations mostly live in headers.
  std::map<std::string, std::string> bases;  // class -> its first public base
  // Captures the class name and the last name of its first public base, after any namespace prefix
  // and an optional final. For example, "class X final : public ns::Y" gives X and Y. Structs, and
  // classes whose first base is not public, are not captured.
  const std::regex clase(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+))");
  // The word boundary keeps longer names that end in execModal from being counted, while a call
  // written as ns::execModal( still counts.
  const std::regex llamada(R"(\bexecModal\()");
  std::map<std::string, int> vistas;
  for (const auto& [ruta, texto] : fuentes) {
    for (auto i = std::sregex_iterator(texto.begin(), texto.end(), clase); i != std::sregex_iterator(); ++i)
      bases[(*i)[1]] = (*i)[2];
    // Only headers are skipped here, so a call written inside a header is never counted.
    if (ruta.size() > 2 && ruta.substr(ruta.size() - 2) == ".h") continue;
    const auto n = std::distance(std::sregex_iterator(texto.begin(), texto.end(), llamada), std::sregex_iterator());
    // Files with no calls get no entry, so a file missing from this map means it makes zero calls.
    if (n > 0) vistas[ruta] = static_cast<int>(n);
  }
  // Follows the base chain at most ten steps and stops at the first name that is not itself a
  // captured class. A chain ends in true only if it reaches QDialog; a chain that leaves the
  // sources at any other base ends in false.
  auto esDialogo = [&](std::string c) {
    for (int i = 0; i < 10 && bases.count(c); ++i) {
      c = bases[c];
      if (c == "QDialog") return true;
    }
    return false;
  };
  // Every dialog class found must be listed in clases, whether with an object name or with a
  // reason.
  for (const auto& [c, base] : bases) {
    if (!esDialogo(c)) continue;
    const auto k = clases.find(c);
    if (k == clases.end()) {
      ADD_FAILURE() << "the dialog class " << c << " has no case: open it in a case above";
      continue;
    }
    // A value containing a space is a reason, not an object name, so no case is required for that
    // class. An object name must be opened by at least one case.
    if (k->second.find(' ') == std::string::npos)
      EXPECT_TRUE(conCaso.count(k->second)) << c << " is opened by no case";
  }
  // Catches entries for classes that were renamed, removed or moved off QDialog.
  for (const auto& [c, nombre] : clases) EXPECT_TRUE(esDialogo(c)) << c << " is no dialog class any more";
  // The definition in modal.cpp matches the pattern once, and this subtracts it to bring that file
  // to the listed 0. If that file had no match, the entry would be created here at -1 and fail.
  vistas["platform/modal.cpp"] -= 1;  // its definition
  // Each file's count must equal its listed number, and a file that is not listed must make no
  // calls at all.
  for (const auto& [ruta, n] : vistas)
    EXPECT_EQ(n, llamadas.count(ruta) ? llamadas.at(ruta) : 0)
        << ruta << ": calls of execModal without a case (or a case without its call)";
  // A listed file must still appear among the counted files; modal.cpp is always present because
  // it was adjusted above.
  for (const auto& [ruta, n] : llamadas) EXPECT_TRUE(vistas.count(ruta)) << ruta << " calls execModal no more";
}

}  // namespace
