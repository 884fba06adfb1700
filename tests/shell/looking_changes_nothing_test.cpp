// Looking is not changing: a saved document opened in the real program
// with the data-entry frame, the solution views, printing and generation
// plugged in as the program does; every tab of the frame and of a solution
// view visited, each printed to a file, the views closed: the document is
// still unmodified, closing does not ask to save it, and the autosave does
// not write over the copy an earlier session left.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QAction>
#include <QComboBox>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "dataentry/data_frame.h"
#include "editors/bulk_addition_form.h"
#include "model/data_preparation.h"
#include "model/clock_occupancy.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "platform/report_preview.h"
#include "printing/timetable_print.h"
#include "shell/core/app_state.h"
#include "shell/core/autosave.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "shell/general_parameters_form.h"
#include "shell/structure_form.h"
#include "support/main_window_fixture.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"
#include "views/solution_view.h"
#include "views/timetable_grid.h"
#include "views/view_services.h"

namespace {

class LookingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programa.PlugIn(true);
    ventana = programa.Start();
    ASSERT_NE(ventana, nullptr);
    testsupport::AutosaveOnTestClock(*ventana, &now);
  }
  void TearDown() override {
    programa.Stop();
    dataentry::AccionesMarcoDatos.AnadirDesdePlantilla = nullptr;
  }

  // The tiny school with its sessions, some of them placed, saved as a
  // document; the model is then emptied as a fresh start has it. With
  // conexiones, the school with a normal and a flexible connection, an
  // indeterminate teacher and several rooms.
  std::string SavedSchool(bool conexiones = false) {
    if (conexiones) {
      testsupport::BuildFeaturesSchool();
      // Its teacher-subject row gives music to two groups: 1B has it too.
      testsupport::AddLine({.asig = "MUS", .grupo = "1B", .prof = "*", .aulas = {"A2"}, .nhoras = "2", .sesi = "11"});
      testsupport::FillFeaturesPeriods(testsupport::FeaturesVariant::Plain);
    } else {
      testsupport::BuildTinySchool();
      testsupport::FillDefaultPeriods();
      model::ProfIndeterminado = model::AulasAlternativas = model::AulaIndeterminada = model::ConexFlexibles = 0;
    }
    EXPECT_EQ(testsupport::BuildSessionsFromLines(), 1);
    EXPECT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);
    // A session of an indeterminate teacher or of several rooms stays
    // placed only with its teacher or room chosen, as a run chooses them.
    for (int s = 0; s <= model::UltimaSesion; ++s) {
      const model::TSesion& x = model::Sesiones[s];
      if (x.Celda >= 0 && ((x.Profesor == model::Variable && !model::IndiceValido(x.ProfesorElegido)) ||
                           (x.Aula == model::Variable && !model::IndiceValido(x.AulaElegida))))
        model::QuitarSesion(s);
    }
    model::HaySolucion = 1;
    shell::VistaPrGrAs = 1;  // the cross table's tab shows too
    const std::string ruta = dir.file("colegio.DAT");
    shell::FijarArchivoActual(ruta);
    EXPECT_EQ(shell::GuardarHorario(nullptr), 1);
    testsupport::ResetDocumentState();
    return ruta;
  }

  // The tiny school's data saved as a document with no timetable yet: no
  // session built, as a school whose data were entered and saved before any
  // view was looked at.
  std::string SavedSchoolWithoutTimetable() {
    testsupport::BuildTinySchool();
    testsupport::FillDefaultPeriods();
    model::ProfIndeterminado = model::AulasAlternativas = model::AulaIndeterminada = model::ConexFlexibles = 0;
    // As the reader repairs them: the file is what opening it gives.
    for (int p = 0; p < model::NumProfesores; ++p)
      if (!model::Profesores[p].DEPART[0]) std::strcpy(model::Profesores[p].DEPART, "-");
    const std::string ruta = dir.file("datos.DAT");
    shell::FijarArchivoActual(ruta);
    EXPECT_EQ(shell::GuardarHorario(nullptr), 1);
    testsupport::ResetDocumentState();
    return ruta;
  }

  void Open(const std::string& ruta) {
    ui->files.push_back(ruta);
    ventana->FileOpen();
    ASSERT_EQ(shell::ArchivoActual, ruta);
    ASSERT_NE(dataentry::MarcoDatos, nullptr);
  }

  // One autosave interval and a little more.
  void Interval() {
    now += 61;
    ventana->AplicacionInactiva();
  }

  // The autosave copy an earlier session left (one that ended normally: a
  // crashed one's is kept), which only a real change may replace.
  const std::string perdido = "trabajo de la sesion anterior";
  std::string copia;
  void DejarCopiaAnterior() {
    copia = shell::RutaRespaldo();
    ASSERT_NO_FATAL_FAILURE(testsupport::LeaveCopyOfAnEarlierRun(copia, perdido, true));
  }
  bool CopiaAnteriorIntacta() { return platform::readWholeFile(copia) == perdido; }

  // Two autosave intervals leave the earlier copy alone, and leaving asks
  // nothing.
  void ExpectCopyKeptAndExitAsksNothing() {
    Interval();
    Interval();
    EXPECT_TRUE(CopiaAnteriorIntacta()) << "the autosave wrote over the earlier copy";
    ui->boxes.clear();
    ui->answers = {platform::Answer::Cancel};
    EXPECT_TRUE(ventana->close());
    EXPECT_TRUE(ui->boxes.empty()) << ui->boxes.front().text;
  }

  // The school with connections saved and opened, a timetable generated
  // from the menu and saved with "Salvar horario", the user in the
  // data-entry frame.
  void GenerateAndSave() {
    Open(SavedSchool(true));
    ventana->RelojRespaldo->Iniciar();
    ventana->show();
    QApplication::setActiveWindow(ventana);
    ASSERT_NO_FATAL_FAILURE(GenerateAndSaveFromTheMenu());
  }

  // "Generar" from the menu, "Salvar horario", the focus back in the
  // data-entry frame; then the copy an earlier session left (the run
  // leaves its own copy where the autosave writes).
  void GenerateAndSaveFromTheMenu() {
    ui->answers.assign(8, platform::Answer::No);
    ASSERT_EQ(testsupport::GenerateAllFromTheMenu(*ventana), 1);
    ventana->MSalvarDatosClick();
    ASSERT_FALSE(shell::CambiosSinGuardar());
    ASSERT_NO_FATAL_FAILURE(DejarCopiaAnterior());
    dataentry::MarcoDatos->PageControl->setFocus();
    QApplication::processEvents();
  }

  // A click from the data-entry frame into the solution view: the frame
  // commits as it is left, the view (rebuilding the sessions when they are
  // to be rebuilt) is entered.
  static void FromTheFrameIntoTheView() {
    dataentry::MarcoDatos->FormDeactivate();
    views::VistaActual()->PageControlEnter();
  }

  // A click on a placed session of a view: the session is picked up and
  // put down where it was, with its flags, as the view moves it.
  static void PickUpAndPutDown() {
    int s = 0;
    while (s <= model::UltimaSesion && model::Sesiones[s].Celda < 0) ++s;
    ASSERT_LE(s, model::UltimaSesion);
    const int donde = model::Sesiones[model::BuscarPrimerMiembro(s)].Celda;
    std::vector<std::pair<int, uint8_t>> estados;
    model::RecorrerAnillo(s, [&](int m) {
      estados.emplace_back(m, model::Sesiones[m].Estado);
      return true;
    });
    model::QuitarSesion(s);
    model::ColocarSesion(s, donde);
    for (auto [m, e] : estados) model::Sesiones[m].Estado = e;
    ASSERT_EQ(model::SolucionModificada, 1);
  }

  static bool HayColocada() {
    for (int s = 0; s <= model::UltimaSesion; ++s)
      if (model::Sesiones[s].Celda >= 0 && model::LineaDeSesionValida(model::Sesiones[s].Linea)) return true;
    return false;
  }

  // "Parámetros generales", "Cambiar la estructura del horario", a new hour
  // after the last, and again, the last hour deleted: neither asks anything
  // (nothing is taken off) and nothing is left to save.
  void NuevaHoraYEliminada() {
    const int horas = model::NumHoras;
    for (const bool insertar : {true, false}) {
      int editores = 0;
      platform::ScopedModalDriver driver([&](QDialog& d) {
        if (auto* e = qobject_cast<shell::TFormModifEstructHorario*>(&d)) {
          ++editores;
          // The last entry of the list stands for a new hour at the end.
          e->CBHora->setCurrentIndex(insertar ? e->CBHora->count() - 1 : e->CBHora->count() - 2);
          (insertar ? e->BInsertarHora : e->BEliminarHora)->click();
          return d.result();
        }
        auto* f = qobject_cast<shell::TFormParaGen*>(&d);
        if (!f) return static_cast<int>(QDialog::Rejected);
        (editores == 0 ? f->BEstructHor : f->BCancelar)->click();
        return d.result();
      });
      ui->boxes.clear();
      ventana->MParametrosGeneralesClick();
      QApplication::processEvents();
      EXPECT_EQ(editores, 1);
      EXPECT_EQ(model::NumHoras, insertar ? horas + 1 : horas);
      for (const auto& b : ui->boxes) ADD_FAILURE() << (insertar ? "the new hour" : "the deletion") << " asked: " << b.text;
    }
    EXPECT_FALSE(shell::CambiosSinGuardar());
  }

  // The walk below from the document saved at ruta.
  void Walk(const std::string& ruta);

  // One click from the data-entry frame into the solution view after a
  // generation and a save: on a placed session (enSesion) or on a tab.
  void ClickFromTheFrameIntoTheView(bool enSesion) {
    ASSERT_NO_FATAL_FAILURE(GenerateAndSave());
    views::TMarcoSoluc* vista = views::VistaActual();
    ASSERT_NE(vista, nullptr);
    FromTheFrameIntoTheView();
    if (enSesion)
      ASSERT_NO_FATAL_FAILURE(PickUpAndPutDown());
    else
      vista->PageControl->setCurrentWidget(vista->TabGrupo);
    QApplication::processEvents();
    EXPECT_FALSE(shell::CambiosSinGuardar());
    ExpectCopyKeptAndExitAsksNothing();
  }

  // The print command as the user gives it: every dialog on the way is
  // confirmed, and the preview exports its pages to a PDF file before it
  // is closed.
  void PrintToFile(const std::string& nombre) {
    const std::string pdf = dir.file(nombre + ".pdf");
    int previews = 0;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) {
        ++previews;
        ui->files.push_back(pdf);
        p->findChild<QPushButton*>(QStringLiteral("export"))->click();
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
    printing::ImprimirVistaActual();
    if (previews) {
      EXPECT_TRUE(platform::fileExists(pdf)) << nombre;
      impresos.push_back(nombre);
    }
  }

  // Neither flag set, and the document's bytes as they were when opened
  // (abierto), or what it holds (guardado: as opened, or as saved after a
  // generation, whose sessions a view may rebuild in another record order).
  void ExpectUnmodified(const std::string& donde) {
    EXPECT_EQ(shell::ArchivoModificado, 0) << donde;
    EXPECT_EQ(model::SolucionModificada, 0) << donde;
    if (!guardado.empty()) EXPECT_TRUE(shell::ImagenModelo() == guardado) << donde << ": the document's content differs";
    if (abierto.empty()) return;
    const std::string ahora = shell::ImagenDocumento();
    EXPECT_TRUE(ahora == abierto) << donde << ": the document's bytes differ from byte "
                                  << std::mismatch(abierto.begin(), abierto.end(), ahora.begin(), ahora.end()).first -
                                         abierto.begin();
  }

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
  int64_t now = 1'000'000;
  // The document's bytes as opened, and what it holds.
  std::string abierto, guardado;
  // The pages printed to a file.
  std::vector<std::string> impresos;
};

TEST_F(LookingTest, VisitingEveryTabViewAndReportLeavesTheDocumentUnmodifiedAndTheAutosaveCopyAlone) {
  const std::string ruta = SavedSchool();
  // The copy a crashed session left with its unsaved work.
  ASSERT_NO_FATAL_FAILURE(DejarCopiaAnterior());

  Open(ruta);
  ventana->RelojRespaldo->Iniciar();
  ventana->show();
  QApplication::setActiveWindow(ventana);
  ExpectUnmodified("opened");
  abierto = shell::ImagenDocumento();

  // Every tab of the frame, as a click on its tab shows it, each printed.
  dataentry::TMarcoDatos& marco = *dataentry::MarcoDatos;
  marco.PageControl->setFocus();
  QApplication::processEvents();
  for (int i = 0; i < marco.PageControl->count(); ++i) {
    const std::string nombre = marco.PageControl->widget(i)->objectName().toStdString();
    if (!marco.PageControl->isTabVisible(i)) continue;
    SCOPED_TRACE(nombre);
    marco.PageControl->setCurrentIndex(i);
    QApplication::processEvents();
    ui->answers = {platform::Answer::No, platform::Answer::No};
    PrintToFile(nombre);
    ExpectUnmodified(nombre);
  }
  marco.PageControl->setCurrentIndex(0);
  ExpectUnmodified("frame");

  // Every tab of the docked solution view and of its reports, each printed,
  // then a second view opened and closed.
  views::TMarcoSoluc* vista = views::VistaActual();
  ASSERT_NE(vista, nullptr);
  vista->PageControl->setFocus();
  QApplication::processEvents();
  vista->FormActivate();
  for (int i = 0; i < vista->PageControl->count(); ++i) {
    if (!vista->PageControl->isTabVisible(i)) continue;
    QWidget* pagina = vista->PageControl->widget(i);
    const std::string nombre = pagina->objectName().toStdString();
    SCOPED_TRACE(nombre);
    vista->PageControl->setCurrentIndex(i);
    QApplication::processEvents();
    if (pagina == vista->TabOtros) {
      for (int k = 0; k < vista->PageControlOtros->count(); ++k) {
        vista->PageControlOtros->setCurrentIndex(k);
        QApplication::processEvents();
        PrintToFile(nombre + std::to_string(k));
        ExpectUnmodified(nombre + std::to_string(k));
      }
    } else {
      PrintToFile(nombre);
    }
    ExpectUnmodified(nombre);
  }
  vista->PageControl->setCurrentIndex(0);
  ventana->AbrirMarcoSoluc();
  QApplication::processEvents();
  ventana->CerrarMarcosSoluc();
  QApplication::processEvents();
  ExpectUnmodified("views closed");

  // The subject timetable and back to the frame.
  {
    platform::ScopedModalDriver driver([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    ventana->MHorarioAsignatClick();
  }
  marco.PageControl->setFocus();
  QApplication::processEvents();
  marco.PageControl->setCurrentIndex(1);
  QApplication::processEvents();
  ExpectUnmodified("end");
  // The lists of the frame, the timetables of the view and its reports
  // went to their files.
  for (const char* pagina : {"TabNomAsg", "TabProfes", "TabPGA", "TabAsig", "TabConex", "TabProfe", "TabAulas",
                             "TabSinColocar", "TabColocadas", "TabOtros0", "TabOtros8"})
    EXPECT_NE(std::find(impresos.begin(), impresos.end(), pagina), impresos.end()) << pagina;

  ExpectCopyKeptAndExitAsksNothing();
}

// A school with data and no timetable yet, saved and opened: a click on
// the solution view's "Sin colocar" tab builds the sessions its data give,
// none placed, which is no change: nothing is left to save, a save writes
// the file's bytes again, the autosave leaves the copy of an earlier session
// alone and leaving asks nothing; the same once saved and opened again.
TEST_F(LookingTest, TheSessionsADocumentWithoutTimetableBuildsAsItIsLookedAtAreNoChange) {
  const std::string ruta = SavedSchoolWithoutTimetable();
  const std::string bytes = platform::readWholeFile(ruta).value_or("");
  ASSERT_FALSE(bytes.empty());
  ASSERT_NO_FATAL_FAILURE(DejarCopiaAnterior());
  for (const bool guardado : {false, true}) {
    SCOPED_TRACE(guardado ? "saved and opened again" : "opened");
    Open(ruta);
    ventana->RelojRespaldo->Iniciar();
    ventana->show();
    QApplication::setActiveWindow(ventana);
    views::TMarcoSoluc* vista = views::VistaActual();
    ASSERT_NE(vista, nullptr);
    FromTheFrameIntoTheView();
    vista->PageControl->setCurrentWidget(vista->TabSinColocar);
    QApplication::processEvents();
    ASSERT_GT(model::UltimaSesion, 0) << "the view built no sessions";
    for (int s = 0; s <= model::UltimaSesion; ++s) ASSERT_LT(model::Sesiones[s].Celda, 0);
    EXPECT_FALSE(shell::CambiosSinGuardar());
    EXPECT_TRUE(shell::ImagenDocumento() == bytes) << "a save would write other bytes";
    Interval();
    Interval();
    EXPECT_TRUE(CopiaAnteriorIntacta()) << "the autosave wrote over the earlier copy";
    if (!guardado) {
      ventana->MSalvarDatosClick();
      EXPECT_TRUE(platform::readWholeFile(ruta) == bytes) << "the save wrote other bytes";
    }
  }
  ui->boxes.clear();
  ui->answers = {platform::Answer::Cancel};
  EXPECT_TRUE(ventana->close());
  EXPECT_TRUE(ui->boxes.empty()) << ui->boxes.front().text;
}

// A document just opened, or just saved, has nothing to save: "Generar"
// does not offer to save its solution first, and leaving asks nothing until
// something is changed.
TEST_F(LookingTest, GenerateAndExitAskNothingOfADocumentJustOpenedOrSaved) {
  Open(SavedSchool());
  // The user looks at the docked solution view first.
  views::TMarcoSoluc* vista = views::VistaActual();
  ASSERT_NE(vista, nullptr);
  vista->FormActivate();
  ExpectUnmodified("view");
  ui->answers.assign(8, platform::Answer::No);
  ASSERT_EQ(testsupport::GenerateAllFromTheMenu(*ventana), 1);
  for (const auto& b : ui->boxes) EXPECT_EQ(b.text.find("sido modificada"), std::string::npos) << b.text;

  // The run changed the solution; once it is saved, leaving asks nothing.
  EXPECT_EQ(model::SolucionModificada, 1);
  ventana->MSalvarDatosClick();
  ExpectUnmodified("saved");
  ui->boxes.clear();
  EXPECT_TRUE(ventana->close());
  EXPECT_TRUE(ui->boxes.empty()) << ui->boxes.front().text;
}

// A line's pupils changed and the document saved before any rebuild: the
// file holds the changed line beside the sessions built before it. Opened
// again, it has nothing to save; a rebuild then, asked for or made by the
// automatic reorganisation as the solution view is entered, gives the
// sessions the line's pupils, which is a change of the document, not a
// look: the sessions a save would write are other than the file's.
TEST_F(LookingTest, ARebuildOfADocumentSavedWithALineChangedBehindItsSessionsIsAChange) {
  const std::string ruta = SavedSchool();
  Open(ruta);
  int linea = -1;
  for (int s = 0; s <= model::UltimaSesion && linea < 0; ++s)
    if (model::Sesiones[s].Celda >= 0) linea = model::Sesiones[s].Linea;
  ASSERT_GE(linea, 0);
  const int16_t alumnos = static_cast<int16_t>(model::LineasAsig[linea].NALUM + 1);
  model::LineasAsig[linea].NALUM = alumnos;
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  const std::string bytes = platform::readWholeFile(ruta).value_or("");
  for (const bool vista : {false, true}) {
    SCOPED_TRACE(vista ? "the view entered" : "rebuilt");
    testsupport::ResetDocumentState();
    ASSERT_TRUE(platform::writeFileAtomically(ruta, bytes));
    Open(ruta);
    ASSERT_EQ(model::LineasAsig[linea].NALUM, alumnos) << "the save or the reader lost the line's pupils";
    ExpectUnmodified("opened");
    ui->answers.assign(2, platform::Answer::Ok);
    if (vista) {
      ASSERT_NE(views::VistaActual(), nullptr);
      views::VistaActual()->FormActivate();
    } else {
      ASSERT_EQ(model::RegenerarSesiones(), 1);
    }
    ui->answers.clear();
    for (int s = 0; s <= model::UltimaSesion; ++s)
      if (model::Sesiones[s].Linea == linea) EXPECT_EQ(model::Sesiones[s].NAlum, alumnos) << "session " << s;
    EXPECT_TRUE(shell::CambiosSinGuardar());
    EXPECT_FALSE(shell::ImagenDocumento() == bytes) << "a save would write the file's bytes again";
  }
}

// A timetable just generated from the menu and saved, then one click from
// the data-entry frame into the solution view: the frame commits what it
// holds as it is left (the working tables opened with the document count
// as not yet confirmed, so the sessions are to be rebuilt) and the view
// rebuilds them as it is entered; the click on a cell picks its session up
// and puts it down where it was, or the click is on a tab. The rebuilt
// sessions hold the same timetable, so nothing is left to save: the
// autosave leaves the copy of an earlier session alone and leaving asks
// nothing.
TEST_F(LookingTest, AClickFromTheFrameOnAViewTabAfterGeneratingAndSavingChangesNothing) {
  ClickFromTheFrameIntoTheView(false);
}

TEST_F(LookingTest, AClickFromTheFrameOnAViewSessionAfterGeneratingAndSavingChangesNothing) {
  ClickFromTheFrameIntoTheView(true);
}

// The bulk additions of the teachers', groups' and rooms' tabs opened and
// left without adding anything: the document is not modified, so the
// autosave leaves the copy of an earlier session alone and leaving asks
// nothing.
TEST_F(LookingTest, BulkAdditionsLeftWithoutAddingLeaveTheDocumentUnmodified) {
  dataentry::AccionesMarcoDatos.AnadirDesdePlantilla = editors::AnadirDesdeMarco;
  ASSERT_NO_FATAL_FAILURE(DejarCopiaAnterior());
  Open(SavedSchool());
  ventana->RelojRespaldo->Iniciar();
  abierto = shell::ImagenDocumento();

  dataentry::TMarcoDatos& marco = *dataentry::MarcoDatos;
  const std::pair<QWidget*, QToolButton*> botones[] = {{marco.TabProfes, marco.BAnadirProfes},
                                                       {marco.TabGrupos, marco.BAnadirGrupo},
                                                       {marco.TabAulas, marco.BAnadirAulas}};
  for (const auto& [pestana, boton] : botones) {
    SCOPED_TRACE(boton->objectName().toStdString());
    marco.PageControl->setCurrentWidget(pestana);
    QApplication::processEvents();
    int abiertos = 0;
    {
      platform::ScopedModalDriver driver([&](QDialog& d) {
        ++abiertos;
        // "Cancelar" of the teachers' and rooms' dialogs, "Salir" of the
        // groups' one.
        for (const char* salir : {"BCancelar", "BSalir"})
          if (auto* b = d.findChild<QPushButton*>(QString::fromLatin1(salir))) {
            b->click();
            break;
          }
        return d.result();
      });
      boton->click();
    }
    EXPECT_EQ(abiertos, 1);
    EXPECT_FALSE(shell::CambiosSinGuardar());
    ExpectUnmodified(boton->objectName().toStdString());
  }
  ExpectCopyKeptAndExitAsksNothing();
}

// A random walk over what a user can reach with a document open: the
// frame's tabs clicked, the solution view's tabs, every dialog of the menus
// and tool bars and the bulk additions, each left with its cancel or
// accepted as it opened, "Generar" and "Salvar horario" followed by every
// tab of the view entered from the frame, a session picked up and put down
// where it was, "Salvar horario" alone and followed by opening the document
// again, and a new hour after the last made and deleted again through
// "Cambiar la estructura del horario". The walk starts with a save, and with
// a save and an opening, each followed by that structure edit, which finds
// nothing the data or the structure take off. After every step neither flag
// is set, the document is as opened (or as saved after a generation),
// nothing is left to save and the autosave leaves the copy of an earlier
// session alone; then one real change of a placement, and one of the data,
// are marked and the autosave keeps each. Walked from a school with its
// timetable and from one with data and no timetable yet.
void LookingTest::Walk(const std::string& ruta) {
  dataentry::AccionesMarcoDatos.AnadirDesdePlantilla = editors::AnadirDesdeMarco;
  ASSERT_NO_FATAL_FAILURE(DejarCopiaAnterior());
  Open(ruta);
  ventana->RelojRespaldo->Iniciar();
  ventana->show();
  QApplication::setActiveWindow(ventana);
  // The connections' working values are worked out again as the frame and
  // the view are used: the walk compares what the document holds.
  guardado = shell::ImagenModelo();
  dataentry::TMarcoDatos& marco = *dataentry::MarcoDatos;
  views::TMarcoSoluc* vista = views::VistaActual();
  ASSERT_NE(vista, nullptr);

  // A dialog is answered by its cancel button, or by its OK as it opened.
  auto responder = [](bool aceptar) {
    return [aceptar](QDialog& d) {
      const char* const cancelar[] = {"BCancelar", "BSalir", "CancelBtn", "BCancel"};
      const char* const aceptarBotones[] = {"BOK", "OKBtn", "BAceptar"};
      for (const char* n : aceptar ? std::vector<const char*>(std::begin(aceptarBotones), std::end(aceptarBotones))
                                   : std::vector<const char*>(std::begin(cancelar), std::end(cancelar)))
        if (auto* b = d.findChild<QPushButton*>(QString::fromLatin1(n)); b && b->isVisible() && b->isEnabled()) {
          b->click();
          return d.result();
        }
      return static_cast<int>(QDialog::Rejected);
    };
  };
  auto entrada = [this](const char* nombre) -> QObject* {
    for (QObject* o : testsupport::OwnObjects(*ventana, nombre))
      if (qobject_cast<QAction*>(o) || qobject_cast<QToolButton*>(o)) return o;
    return nullptr;
  };
  struct Paso {
    std::string nombre;
    std::function<void()> hacer;
  };
  std::vector<Paso> pasos;
  // The steps find the frame and the view when they run: accepting the
  // general parameters makes the document's windows again.
  for (int i = 0; i < marco.PageControl->count(); ++i)
    if (marco.PageControl->isTabVisible(i))
      pasos.push_back({"frame tab " + marco.PageControl->widget(i)->objectName().toStdString(), [i] {
                         QTabBar* barra = dataentry::MarcoDatos->PageControl->tabBar();
                         QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
                       }});
  for (int i = 0; i < vista->PageControl->count(); ++i)
    if (vista->PageControl->isTabVisible(i))
      pasos.push_back({"view tab " + vista->PageControl->widget(i)->objectName().toStdString(), [i] {
                         views::TMarcoSoluc* v = views::VistaActual();
                         if (!v || i >= v->PageControl->count()) return;
                         v->PageControl->setFocus();
                         v->PageControl->setCurrentIndex(i);
                       }});
  for (const char* nombre : {"MParametrosGenerales", "MRecuperarEstadosAnteriores", "MAsistenteGenerar",
                             "MPonerTodas", "MPonerNoColocadas", "MMoverNoCondic", "SpeedButtonConfCelda"})
    for (const bool aceptar : {false, true}) {
      if (aceptar && std::string(nombre).rfind("MPoner", 0) == 0) continue;  // OK there would generate
      pasos.push_back({std::string(nombre) + (aceptar ? " accepted" : " cancelled"), [&, nombre, aceptar] {
                         QObject* o = entrada(nombre);
                         ASSERT_NE(o, nullptr) << nombre;
                         platform::ScopedModalDriver driver(responder(aceptar));
                         if (auto* a = qobject_cast<QAction*>(o))
                           a->trigger();
                         else
                           qobject_cast<QToolButton*>(o)->click();
                       }});
    }
  using Boton = QToolButton* dataentry::TMarcoDatos::*;
  using Pestana = QWidget* dataentry::TMarcoDatos::*;
  for (const auto& [pestana, boton] :
       {std::pair<Pestana, Boton>{&dataentry::TMarcoDatos::TabProfes, &dataentry::TMarcoDatos::BAnadirProfes},
        {&dataentry::TMarcoDatos::TabGrupos, &dataentry::TMarcoDatos::BAnadirGrupo},
        {&dataentry::TMarcoDatos::TabAulas, &dataentry::TMarcoDatos::BAnadirAulas}})
    pasos.push_back({(marco.*boton)->objectName().toStdString(), [&, pestana = pestana, boton = boton] {
                       dataentry::TMarcoDatos& m = *dataentry::MarcoDatos;
                       m.PageControl->setCurrentWidget(m.*pestana);
                       QApplication::processEvents();
                       platform::ScopedModalDriver driver(responder(false));
                       (m.*boton)->click();
                     }});
  pasos.push_back({"Generar, Salvar horario and every view tab", [this] {
                     ASSERT_NO_FATAL_FAILURE(GenerateAndSaveFromTheMenu());
                     guardado = shell::ImagenModelo();
                     views::TMarcoSoluc* v = views::VistaActual();
                     ASSERT_NE(v, nullptr);
                     for (int i = 0; i < v->PageControl->count(); ++i) {
                       if (!v->PageControl->isTabVisible(i)) continue;
                       dataentry::MarcoDatos->PageControl->setFocus();
                       FromTheFrameIntoTheView();
                       v->PageControl->setCurrentIndex(i);
                       QApplication::processEvents();
                       ExpectUnmodified("view tab " + v->PageControl->widget(i)->objectName().toStdString());
                     }
                   }});
  // The pick sets the flag that says the solution may have changed; the
  // question finds nothing to save and clears it. A document with no
  // timetable yet has nothing to pick up.
  pasos.push_back({"a session picked up and put down", [] {
                     FromTheFrameIntoTheView();
                     if (!HayColocada()) return;
                     PickUpAndPutDown();
                     EXPECT_FALSE(shell::CambiosSinGuardar());
                   }});
  // The structure edit raises both flags (the shape and the cells changed
  // and changed back): the question finds nothing to save and clears them.
  const Paso salvar{"Salvar horario, a new hour after the last and deleted again", [this] {
                      ventana->MSalvarDatosClick();
                      NuevaHoraYEliminada();
                    }};
  const Paso reabrir{"Salvar horario, opened again, a new hour after the last and deleted again", [this, ruta] {
                       ventana->MSalvarDatosClick();
                       Open(ruta);
                       NuevaHoraYEliminada();
                     }};
  pasos.push_back({"Salvar horario", [this] { ventana->MSalvarDatosClick(); }});
  pasos.push_back({"Salvar horario and opened again", [this, ruta] {
                     ventana->MSalvarDatosClick();
                     Open(ruta);
                   }});
  pasos.push_back(salvar);
  pasos.push_back(reabrir);

  // TESALUMA_SEMILLA_MIRADA and TESALUMA_PASOS_MIRADA, when set, walk
  // another way and further.
  const char* semilla = std::getenv("TESALUMA_SEMILLA_MIRADA");
  const char* total = std::getenv("TESALUMA_PASOS_MIRADA");
  std::mt19937 azar(semilla ? static_cast<uint32_t>(std::strtoul(semilla, nullptr, 10)) : 20261214u);
  for (int k = 0; k < (total ? std::atoi(total) : 40); ++k) {
    const Paso& paso = k == 0   ? salvar
                       : k == 1 ? reabrir
                                : pasos[std::uniform_int_distribution<size_t>(0, pasos.size() - 1)(azar)];
    SCOPED_TRACE("step " + std::to_string(k) + ": " + paso.nombre);
    ui->answers.assign(4, platform::Answer::No);
    paso.hacer();
    QApplication::processEvents();
    ExpectUnmodified(paso.nombre);
    EXPECT_FALSE(shell::CambiosSinGuardar());
    Interval();
    ASSERT_TRUE(CopiaAnteriorIntacta()) << "the autosave wrote over the earlier copy";
    if (HasFatalFailure()) return;
  }

  // A placement moved (or a lesson placed, with no timetable yet) is
  // marked, and the autosave keeps it.
  FromTheFrameIntoTheView();
  int s = 0;
  while (s <= model::UltimaSesion && model::Sesiones[s].Celda < 0) ++s;
  if (s > model::UltimaSesion) {
    s = 0;
    while (s <= model::UltimaSesion && !model::LineaDeSesionValida(model::Sesiones[s].Linea)) ++s;
  }
  ASSERT_LE(s, model::UltimaSesion);
  int otra = 0;
  while (otra < model::CeldasPorCapa && (otra == model::Sesiones[s].Celda || !model::AnilloCabe(s, otra))) ++otra;
  ASSERT_LT(otra, model::CeldasPorCapa);
  model::QuitarSesion(s);
  model::ColocarSesion(s, otra);
  EXPECT_TRUE(shell::CambiosSinGuardar());
  Interval();
  EXPECT_FALSE(CopiaAnteriorIntacta());

  // Saved, and then a change of the data is marked, and kept.
  ventana->MSalvarDatosClick();
  ASSERT_FALSE(shell::CambiosSinGuardar());
  ASSERT_NO_FATAL_FAILURE(DejarCopiaAnterior());
  testsupport::ChangeData();
  EXPECT_TRUE(shell::CambiosSinGuardar());
  Interval();
  EXPECT_FALSE(CopiaAnteriorIntacta());
}

TEST_F(LookingTest, ARandomWalkOfDialogsTabsAndViewsChangesNothingUntilARealChange) {
  Walk(SavedSchool(true));
}

TEST_F(LookingTest, ARandomWalkFromADocumentWithDataAndNoTimetableYetChangesNothingUntilARealChange) {
  Walk(SavedSchoolWithoutTimetable());
}

}  // namespace
