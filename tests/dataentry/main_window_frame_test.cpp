// The frame plugged into the real main window: made hidden at start-up,
// freed with the document's windows, made again and docked in the data panel.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "app/main_form.h"
#include "database/core/error_table.h"
#include "database/data_mod.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "platform/db_navigator.h"
#include "support/error_rows.h"
#include "views/solution_view.h"
#include "views/timetable_grid.h"
#include "views/view_services.h"
#include "dataentry/data_frame.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/qt_text.h"
#include "shell/core/app_state.h"
#include "shell/core/autosave.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/grid_typing.h"
#include "support/main_window_fixture.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

namespace {

// The program's start-up with the data-entry frame plugged in.
shell::TMainForm* IniciarConMarco() {
  std::filesystem::create_directories(platform::vtempFolder());
  testsupport::ResetDocumentState();
  model::LiberarTablas();
  shell::Fabricas = {};
  shell::Fabricas.MarcoDatos = dataentry::CrearMarcoDatos;
  return shell::IniciarAplicacion(false);
}

// The tiny school as an opened document: the windows closed, the working
// tables made again and the frame filled from the model.
void AbrirEscuela(shell::TMainForm& ventana) {
  testsupport::BuildTinySchool();
  model::ProfIndeterminado = model::AulasAlternativas = model::AulaIndeterminada = model::ConexFlexibles = 0;
  shell::ValidacionActiva = 0;
  ventana.CerrarVentanas();
  shell::ValidacionActiva = 1;
  EXPECT_EQ(shell::MarcoDatos, nullptr);
  EXPECT_EQ(dataentry::MarcoDatos, nullptr);
  ventana.CrearTablasTrabajo();
  ventana.AbrirMarcoDatos(0);
  // The school stands open as a document.
  shell::HorarioCargado = 1;
}

}  // namespace

TEST(MainWindowDataFrame, TheWindowMakesDocksAndFreesTheFrame) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  shell::TMainForm* ventana = IniciarConMarco();
  ASSERT_NE(ventana, nullptr);
  // At start-up the frame exists, hidden, in the data panel.
  auto* inicial = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(inicial, nullptr);
  EXPECT_EQ(dataentry::MarcoDatos, inicial);
  EXPECT_EQ(inicial->parentWidget(), ventana->PanelDat);
  EXPECT_TRUE(inicial->isHidden());
  // So are the side panels its tabs show: no document, nothing beside it.
  for (const QWidget* panel : {shell::FormPref, shell::FormColorNomAsg, shell::FormDistriConex, shell::FormInfoSesion})
    if (panel) EXPECT_TRUE(panel->isHidden()) << panel->objectName().toStdString();

  // A document replaces the data: the windows go and the frame comes back
  // filled from the new model.
  AbrirEscuela(*ventana);
  auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(marco, nullptr);
  EXPECT_EQ(marco->parentWidget(), ventana->PanelDat);
  EXPECT_FALSE(marco->isHidden());
  EXPECT_EQ(database::DataMod->TablaProf.recordCount(), 4);
  EXPECT_EQ(database::DataMod->TablaAsig.recordCount(), 10);

  shell::TerminarAplicacion(ventana);
  shell::Fabricas = {};
  EXPECT_EQ(dataentry::MarcoDatos, nullptr);
}

namespace {

// The main window's own item or button of that name (the frame's popup
// items carry the same names).
template <typename T>
T* Principal(shell::TMainForm* v, const char* nombre) {
  for (T* x : v->findChildren<T*>(QString::fromLatin1(nombre))) {
    bool enMarco = false;
    for (QObject* p = x; p; p = p->parent()) enMarco = enMarco || p == shell::MarcoDatos;
    if (!enMarco) return x;
  }
  return nullptr;
}

}  // namespace

TEST(MainWindowDataFrame, EditMenuAndToolButtonsFollowTheFramesCommands) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  shell::TMainForm* ventana = IniciarConMarco();
  ASSERT_NE(ventana, nullptr);
  int parametros = 0;
  shell::Fabricas.ParametrosGenerales = [&parametros](shell::TVentanaPrincipal&) { return ++parametros == 1 ? 3 : 1; };
  AbrirEscuela(*ventana);
  auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(marco, nullptr);
  ventana->show();
  QApplication::processEvents();

  // Entering the tabs shows the data tools; the generation commands follow
  // the sessions and the errors.
  model::HaySolucion = 1;
  database::HayErrores = 0;
  marco->PageControlEnter();
  EXPECT_TRUE(ventana->PanelBarraVisible(ventana->PanelSBDatos));
  EXPECT_TRUE(Principal<QAction>(ventana, "MPonerNoColocadas")->isEnabled());
  database::HayErrores = 1;
  marco->PageControlEnter();
  EXPECT_FALSE(Principal<QAction>(ventana, "MPonerNoColocadas")->isEnabled());
  database::HayErrores = 0;
  model::HaySolucion = 0;

  marco->PageControl->setCurrentWidget(marco->TabAsig);
  QApplication::processEvents();
  QAction* copiar = Principal<QAction>(ventana, "MCopiar");
  QAction* pegar = Principal<QAction>(ventana, "MPegar");
  auto* botonPega = Principal<QToolButton>(ventana, "SpeedButtonPega");
  ASSERT_TRUE(copiar && pegar && botonPega);
  EXPECT_FALSE(copiar->isEnabled());
  EXPECT_TRUE(Principal<QAction>(ventana, "MBuscar")->isEnabled());
  EXPECT_TRUE(Principal<QToolButton>(ventana, "SpeedButtonBusca")->isEnabled());
  // A selected row switches copy on in the frame and in the window alike.
  marco->DBGridAsig->selectCurrentRow();
  marco->DBGridKeyUp();
  EXPECT_TRUE(copiar->isEnabled());
  EXPECT_TRUE(Principal<QToolButton>(ventana, "SpeedButtonCopia")->isEnabled());
  copiar->trigger();
  EXPECT_TRUE(pegar->isEnabled());
  EXPECT_TRUE(botonPega->isEnabled());
  const int filas = database::DataMod->TablaAsig.recordCount();
  botonPega->click();
  EXPECT_EQ(database::DataMod->TablaAsig.recordCount(), filas + 1);
  // The window's items act only while the data tools are shown.
  ventana->MostrarPanelBarra(ventana->PanelSBDatos, false);
  pegar->trigger();
  EXPECT_EQ(database::DataMod->TablaAsig.recordCount(), filas + 1);

  // An error of the time frames opens the parameters until they are left
  // for good, then validates the frames alone.
  database::AnadirError("marcos", "MARCOSHORARIOS", -1, -1);
  database::DataMod->TablaErrores.last();
  marco->gridErroresDblClick();
  EXPECT_EQ(parametros, 2);

  shell::TerminarAplicacion(ventana);
  shell::Fabricas = {};
}

// A school without sessions reaches generation from its data tabs: the
// wizard and "Poner todas" make the sessions, so they stay enabled when the
// focus comes into the tabs; the commands that need sessions do not, and
// data errors disable them all.
TEST(MainWindowDataFrame, WithoutSessionsTheDataTabsKeepTheWizardAndPonerTodas) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  shell::TMainForm* ventana = IniciarConMarco();
  ASSERT_NE(ventana, nullptr);
  AbrirEscuela(*ventana);
  auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(marco, nullptr);
  ventana->show();
  QApplication::setActiveWindow(ventana);
  QApplication::processEvents();
  // A field of the window outside the frame, where the focus comes from.
  auto* fuera = new QLineEdit(ventana);
  fuera->show();
  for (const bool errores : {false, true}) {
    SCOPED_TRACE(errores ? "errors" : "no errors");
    model::HaySolucion = 0;
    database::HayErrores = errores;
    fuera->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(fuera->hasFocus());
    marco->DBGridNomAsg->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(marco->DBGridNomAsg->hasFocus());
    EXPECT_EQ(Principal<QAction>(ventana, "MAsistenteGenerar")->isEnabled(), !errores);
    EXPECT_EQ(Principal<QAction>(ventana, "MPonerTodas")->isEnabled(), !errores);
    EXPECT_FALSE(Principal<QAction>(ventana, "MPonerNoColocadas")->isEnabled());
    EXPECT_FALSE(Principal<QAction>(ventana, "MMoverMarcadas")->isEnabled());
  }
  database::HayErrores = 0;
  shell::TerminarAplicacion(ventana);
  shell::Fabricas = {};
}

TEST(MainWindowDataFrame, WithSincroTheSingleGroupViewFollowsTheFrame) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  shell::TMainForm* ventana = IniciarConMarco();
  ASSERT_NE(ventana, nullptr);
  views::Servicios = {};
  views::InstalarVistas();
  shell::Fabricas.SincronizarVista = dataentry::SincronizarVista;
  AbrirEscuela(*ventana);
  auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(marco, nullptr);
  ventana->AbrirMarcoSoluc();
  auto* vista = views::VistaActual();
  ASSERT_NE(vista, nullptr);
  vista->PageControl->setCurrentWidget(vista->TabGrupo);
  ventana->CBSincro->setChecked(true);
  marco->PageControl->setCurrentWidget(marco->TabGrupos);
  QApplication::processEvents();
  marco->wwDBNavigatorGrup->button(platform::DbNavigator::Last)->click();
  EXPECT_EQ(vista->TablaGrup->text("ABREV"), "1B");
  marco->wwDBNavigatorGrup->button(platform::DbNavigator::First)->click();
  EXPECT_EQ(vista->TablaGrup->text("ABREV"), "1A");
  // Unticked, or with a floating view open, the view stays.
  ventana->CBSincro->setChecked(false);
  marco->wwDBNavigatorGrup->button(platform::DbNavigator::Last)->click();
  EXPECT_EQ(vista->TablaGrup->text("ABREV"), "1A");
  ventana->CBSincro->setChecked(true);
  ventana->AbrirMarcoSoluc();
  auto* flotante = views::VistaActual();
  ASSERT_NE(flotante, vista);
  flotante->PageControl->setCurrentWidget(flotante->TabGrupo);
  const std::string antes = flotante->TablaGrup->text("ABREV");
  marco->wwDBNavigatorGrup->button(platform::DbNavigator::First)->click();
  marco->wwDBNavigatorGrup->button(platform::DbNavigator::Last)->click();
  EXPECT_EQ(flotante->TablaGrup->text("ABREV"), antes);

  shell::TerminarAplicacion(ventana);
  shell::Fabricas = {};
}

namespace {

std::string Leer(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Opens the editor of a cell of the lines grid and types into it, without
// leaving it.
void EscribirSinSalir(dataentry::TMarcoDatos& marco, const char* campo, const QString& texto) {
  platform::DbGrid* g = marco.DBGridAsig;
  const QModelIndex i = g->dataModel()->index(0, g->dataModel()->columnOfField(campo));
  g->setFocus();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
  QTest::keyClick(g, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, texto);
}

}  // namespace

// Every way of saving writes what is still being typed in a grid cell.
TEST(MainWindowDataFrame, EverySaveHoldsACellStillBeingTyped) {
  using Guardar = std::function<std::string(shell::TMainForm&, platform::RecordingUi&, const std::string&)>;
  struct Caso {
    const char* nombre;
    Guardar guardar;  // the path written
  };
  const Caso casos[] = {
      {"menu",
       [](shell::TMainForm& v, platform::RecordingUi&, const std::string&) {
         Principal<QAction>(&v, "MSalvarDatos")->trigger();
         return shell::ArchivoActual;
       }},
      {"boton",
       [](shell::TMainForm& v, platform::RecordingUi&, const std::string&) {
         Principal<QToolButton>(&v, "SpeedButton3")->click();
         return shell::ArchivoActual;
       }},
      {"cerrar",
       [](shell::TMainForm& v, platform::RecordingUi& ui, const std::string&) {
         ui.answers = {platform::Answer::Yes};
         v.close();
         return shell::ArchivoActual;
       }},
      {"como",
       [](shell::TMainForm& v, platform::RecordingUi& ui, const std::string& carpeta) {
         ui.files = {carpeta + "/otro.DAT"};
         Principal<QAction>(&v, "MSalvarDatosComo")->trigger();
         return shell::ArchivoActual;
       }},
      {"estado",
       [](shell::TMainForm& v, platform::RecordingUi&, const std::string&) {
         Principal<QAction>(&v, "MSalvarestadoactual")->trigger();
         return shell::RutaEstado(1);
       }},
      {"respaldo",
       [](shell::TMainForm&, platform::RecordingUi&, const std::string&) {
         int64_t ahora = 1000;
         shell::TRelojRespaldo reloj([&ahora] { return ahora; });
         reloj.Iniciar();
         shell::HorarioCargado = 1;
         ahora += static_cast<int64_t>(shell::IntervaloRespaldo * 60) + 1;
         EXPECT_TRUE(reloj.Comprobar());
         return shell::RutaRespaldo();
       }},
  };
  for (const Caso& c : casos) {
    testsupport::TempStartFolder dir;
    platform::ScopedRecordingUi ui;
    shell::TMainForm* ventana = IniciarConMarco();
    ASSERT_NE(ventana, nullptr);
    AbrirEscuela(*ventana);
    shell::FijarArchivoActual(dir.file("escuela.DAT"));
    platform::setCurrentFolder(dir.file(""));
    auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
    ASSERT_NE(marco, nullptr);
    ventana->show();
    QApplication::setActiveWindow(ventana);
    marco->PageControl->setCurrentWidget(marco->TabAsig);
    QApplication::processEvents();
    EscribirSinSalir(*marco, "ASIG", QStringLiteral("ZQX"));
    const std::string ruta = c.guardar(*ventana, ui.recorder, dir.file(""));
    EXPECT_NE(Leer(ruta).find("ZQX"), std::string::npos) << c.nombre << " " << ruta;
    shell::TerminarAplicacion(ventana);
    shell::Fabricas = {};
  }
}

// The comment and a teacher's name typed and never left are saved too.
TEST(MainWindowDataFrame, TheSaveButtonHoldsACommentAndAFieldStillBeingTyped) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  shell::TMainForm* ventana = IniciarConMarco();
  ASSERT_NE(ventana, nullptr);
  AbrirEscuela(*ventana);
  shell::FijarArchivoActual(dir.file("escuela.DAT"));
  auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(marco, nullptr);
  ventana->show();
  QApplication::setActiveWindow(ventana);
  auto* boton = Principal<QToolButton>(ventana, "SpeedButton3");
  marco->PageControl->setCurrentWidget(marco->TabComent);
  QApplication::processEvents();
  marco->MemoComent->setFocus();
  QTest::keyClicks(marco->MemoComent, QStringLiteral("Nota del jefe"));
  boton->click();
  EXPECT_NE(Leer(shell::ArchivoActual).find("Nota del jefe"), std::string::npos);

  marco->PageControl->setCurrentWidget(marco->TabProfes);
  QApplication::processEvents();
  marco->wwDBEditNomProf->setFocus();
  marco->wwDBEditNomProf->selectAll();
  QTest::keyClicks(marco->wwDBEditNomProf, QStringLiteral("Xuliana"));
  boton->click();
  EXPECT_NE(Leer(shell::ArchivoActual).find("Xuliana"), std::string::npos);
  shell::TerminarAplicacion(ventana);
  shell::Fabricas = {};
}

namespace {

// The real main window with the frame over the tiny school, shown and
// active, on a tab of the frame.
struct VentanaConEscuela {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  shell::TMainForm* ventana = nullptr;
  dataentry::TMarcoDatos* F = nullptr;
  explicit VentanaConEscuela(QWidget* dataentry::TMarcoDatos::*pestana) {
    ventana = IniciarConMarco();
    if (!ventana) return;
    AbrirEscuela(*ventana);
    F = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
    ventana->resize(1400, 860);
    ventana->show();
    QApplication::setActiveWindow(ventana);
    F->PageControl->setCurrentWidget(F->*pestana);
    QApplication::processEvents();
  }
  ~VentanaConEscuela() {
    if (ventana) shell::TerminarAplicacion(ventana);
    shell::Fabricas = {};
  }
};

QLineEdit* Edit(platform::DbEdit* e) { return e; }

}  // namespace

// What is typed into a teacher's lines is kept however the cell is left:
// Tab, Enter, a click on another line, Down, another tab, the navigator,
// a field of the record; and a line added with Down on the last one keeps
// its subject, group and hours.
TEST(MainWindowDataFrame, TypingIntoATeachersLinesIsKeptHoweverTheCellIsLeft) {
  VentanaConEscuela v(&dataentry::TMarcoDatos::TabProfes);
  ASSERT_NE(v.F, nullptr);
  dataentry::TMarcoDatos& F = *v.F;
  platform::DbGrid* g = F.DBGridAsigProf;
  platform::DbfItemModel* m = g->dataModel();
  platform::DbfCursor& t = database::DataMod->TablaAsigEstruct;
  struct Caso {
    const char* salida;
    const char* campo;
    const char* texto;
    std::function<std::string(int)> guardado;  // the line's stored value
  };
  auto horas = [](int id) { return std::string(model::LineasAsig[id].NHORAS); };
  const Caso casos[] = {
      {"Tab", "NHORAS", "4", horas},
      {"Enter", "NALUM", "25", [](int id) { return std::to_string(model::LineasAsig[id].NALUM); }},
      {"click", "SESI", "2", [](int id) { return std::string(model::LineasAsig[id].SESI); }},
      {"Down", "NHORAS", "5", horas},
      {"tab", "NHORAS", "6", horas},
      {"navigator", "NHORAS", "7", horas},
      {"record", "NHORAS", "3", horas},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.salida);
    F.PageControl->setCurrentWidget(F.TabProfes);
    F.wwDBNavigatorProf->button(platform::DbNavigator::First)->click();
    Edit(F.wwDBEditNomProf)->setFocus();
    QApplication::processEvents();
    ASSERT_GE(m->rowCount(), 2);
    const QModelIndex celda = m->index(0, m->columnOfField(c.campo));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celda).center());
    QApplication::processEvents();
    ASSERT_EQ(g->currentIndex(), celda);
    const int id = t.asInt("ID");
    testsupport::TypeKeys(QString::fromLatin1(c.texto));
    const std::string salida = c.salida;
    if (salida == "Tab") testsupport::PressKey(Qt::Key_Tab);
    if (salida == "Enter") testsupport::PressKey(Qt::Key_Return);
    if (salida == "click")
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m->index(1, celda.column())).center());
    if (salida == "Down") testsupport::PressKey(Qt::Key_Down);
    if (salida == "tab") F.PageControl->setCurrentWidget(F.TabNomAsg);
    if (salida == "navigator") F.wwDBNavigatorProf->button(platform::DbNavigator::Next)->click();
    if (salida == "record") QTest::mouseClick(Edit(F.wwDBEditNomProf), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(c.guardado(id), c.texto);
  }

  // A new line after the last one.
  F.PageControl->setCurrentWidget(F.TabProfes);
  F.wwDBNavigatorProf->button(platform::DbNavigator::First)->click();
  const std::string profesor = F.wwDBNavigatorProf->table()->text("ABREV");
  const int filas = m->rowCount();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                    g->visualRect(m->index(filas - 1, m->columnOfField("NHORAS"))).center());
  testsupport::PressKey(Qt::Key_Down);
  ASSERT_EQ(m->rowCount(), filas + 1);
  g->setCurrentIndex(m->index(filas, m->columnOfField("ASIG")));
  testsupport::TypeKeys(QStringLiteral("LEN"));
  testsupport::PressKey(Qt::Key_Tab);
  testsupport::TypeKeys(QStringLiteral("1B"));
  testsupport::PressKey(Qt::Key_Tab);
  g->setCurrentIndex(m->index(filas, m->columnOfField("NHORAS")));
  testsupport::TypeKeys(QStringLiteral("2"));
  testsupport::PressKey(Qt::Key_Return);
  const int id = t.asInt("ID");
  F.PageControl->setCurrentWidget(F.TabNomAsg);
  QApplication::processEvents();
  const model::TLineaAsig& l = model::LineasAsig[id];
  EXPECT_EQ(std::string(l.ASIG) + " " + l.GRUP + " " + l.PROF + " " + l.NHORAS, "LEN 1B " + profesor + " 2");
  // It has a number no other line has.
  platform::DbfCursor todas(database::DataMod->Database, database::DataMod->TablaAsig.tableName());
  todas.open();
  std::set<std::string> numeros;
  for (uint32_t r : todas.visibleRows())
    EXPECT_TRUE(numeros.insert(todas.textAt(r, todas.fieldIndex("N"))).second) << todas.textAt(r, todas.fieldIndex("N"));
}

// No rule makes a group's abbreviation from its level, course and letter:
// a new group is proposed its number as abbreviation, and what the user
// types there stays while the other fields are typed. After "+" the keys
// replace the proposed number, which has the focus, instead of joining it.
TEST(MainWindowDataFrame, AGroupKeepsTheAbbreviationTypedWhileItsLevelCourseAndLetterAreTyped) {
  VentanaConEscuela v(&dataentry::TMarcoDatos::TabGrupos);
  ASSERT_NE(v.F, nullptr);
  dataentry::TMarcoDatos& F = *v.F;
  platform::DbfCursor& t = database::DataMod->TablaGrup;
  F.wwDBNavigatorGrup->button(platform::DbNavigator::Insert)->click();
  QApplication::processEvents();
  EXPECT_EQ(t.text("ABREV"), t.text("N"));
  const int id = t.asInt("ID");
  ASSERT_TRUE(Edit(F.wwDBEditNumGrup)->hasFocus());
  testsupport::TypeKeys(QStringLiteral("40"));
  auto escribir = [](platform::DbEdit* e, const char* texto) {
    QTest::mouseClick(Edit(e), Qt::LeftButton);
    Edit(e)->selectAll();
    testsupport::TypeKeys(QString::fromLatin1(texto));
  };
  escribir(F.wwDBEditAbrevGrup, "3C");
  escribir(F.wwDBEditNivelGrup, "ESO");
  escribir(F.wwDBEditCursoGrup, "3");
  escribir(F.wwDBEditLetraGrup, "C");
  QTest::mouseClick(Edit(F.wwDBEditTutorGrup), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(t.text("N") + " " + t.text("ABREV") + " " + t.text("NIVEL") + " " + t.text("CURSO") + " " +
                t.text("GRUPO"),
            "40 3C ESO 3 C");
  EXPECT_STREQ(model::Grupos[id].ABREV, "3C");
}

namespace {

using testsupport::Errores;

// The texts of a grid's column, in the rows it shows.
std::vector<std::string> Columna(platform::DbGrid* g, const char* campo) {
  std::vector<std::string> v;
  platform::DbfItemModel* m = g->dataModel();
  const int c = m->columnOfField(campo);
  for (int r = 0; r < m->rowCount(); ++r) v.push_back(m->index(r, c).data().toString().trimmed().toStdString());
  return v;
}

}  // namespace

// A line has one number: the error list names it by the number its row
// shows in the "Asignaturas" grid, whatever column orders the grid, also
// after the data check a generation starts with; a double click on an
// error stands on the line it names with the focus in the grid, so that
// what is typed next goes into that line.
TEST(MainWindowDataFrame, AnErrorNamesTheLineByItsShownNumberAndTheKeysAfterTheJumpGoIntoIt) {
  VentanaConEscuela v(&dataentry::TMarcoDatos::TabAsig);
  ASSERT_NE(v.F, nullptr);
  dataentry::TMarcoDatos& F = *v.F;
  platform::DbGrid* g = F.DBGridAsig;
  platform::DbfItemModel* m = g->dataModel();
  platform::DbfCursor& t = database::DataMod->TablaAsig;
  // Two lines of different groups take a subject nobody has.
  std::vector<std::string> grupos;
  std::vector<int> malas;
  for (int r = 0; r < m->rowCount() && grupos.size() < 2; ++r) {
    const std::string grupo = Columna(g, "GRUP").at(static_cast<size_t>(r));
    if (grupo.empty() || std::find(grupos.begin(), grupos.end(), grupo) != grupos.end()) continue;
    const QModelIndex celda = m->index(r, m->columnOfField("ASIG"));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celda).center());
    QApplication::processEvents();
    malas.push_back(t.asInt("ID"));
    testsupport::TypeKeys(QStringLiteral("XXX"));
    testsupport::PressKey(Qt::Key_Return);
    grupos.push_back(grupo);
  }
  ASSERT_EQ(grupos.size(), 2u);
  // Ordered by group with a click on its title, the lines are numbered in
  // that order and checked again.
  QHeaderView* h = g->horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(m->columnOfField("GRUP")) + 5, h->height() / 2));
  QApplication::processEvents();
  ASSERT_EQ(dataentry::CampoOrden[dataentry::OrdenAsig], "GRUP");

  // The number each unknown-subject error names, by the line's group.
  auto nombradas = [] {
    std::map<std::string, int> r;
    const std::string inicio = "Asignatura desconocida en línea nº ";
    for (const std::string& texto : Errores()) {
      const size_t grupo = texto.find("(XXX ");
      if (texto.rfind(inicio, 0) != 0 || grupo == std::string::npos) continue;
      r[texto.substr(grupo + 5, texto.find(')', grupo) - grupo - 5)] = std::atoi(texto.c_str() + inicio.size());
    }
    return r;
  };
  auto mostrado = [&](const std::string& grupo) {
    const std::vector<std::string> asig = Columna(g, "ASIG"), grup = Columna(g, "GRUP"), n = Columna(g, "N");
    for (size_t i = 0; i < asig.size(); ++i)
      if (asig[i] == "XXX" && grup[i] == grupo) return std::atoi(n[i].c_str());
    return -1;
  };
  auto comprobar = [&](size_t errores) {
    const std::map<std::string, int> r = nombradas();
    EXPECT_EQ(r.size(), errores);
    for (const auto& [grupo, n] : r) EXPECT_EQ(n, mostrado(grupo)) << grupo;
  };
  comprobar(2);
  // The data check that starts a generation numbers the lines as the grid
  // does.
  model::HacerComprobaciones = 0;
  model::ComprobarDatos();
  comprobar(2);

  platform::DbfCursor& e = database::DataMod->TablaErrores;
  size_t quedan = 2;
  for (const std::string& grupo : {grupos[1], grupos[0]}) {
    SCOPED_TRACE(grupo);
    const std::string marca = "(XXX " + grupo + ")";
    bool hallado = false;
    for (uint32_t fila : e.visibleRows())
      if (!hallado &&
          platform::fromCp1252(e.textAt(fila, e.fieldIndex("TEXTO"))).toStdString().find(marca) != std::string::npos)
        hallado = e.gotoRow(fila);
    ASSERT_TRUE(hallado);
    QApplication::processEvents();
    const QPoint punto = F.gridErrores->visualRect(F.gridErrores->currentIndex()).center();
    QTest::mouseClick(F.gridErrores->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(F.gridErrores->viewport(), Qt::LeftButton, {}, punto);
    QApplication::processEvents();
    ASSERT_EQ(F.PageControl->currentWidget(), F.TabAsig);
    EXPECT_EQ(t.text("ASIG") + " " + t.text("GRUP"), "XXX " + grupo);
    EXPECT_EQ(g->currentField(), "ASIG");
    EXPECT_TRUE(g->hasFocus());
    const int id = t.asInt("ID");
    testsupport::TypeKeys(QStringLiteral("LEN"));
    testsupport::PressKey(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(std::string(model::LineasAsig[id].ASIG), "LEN");
    comprobar(--quedan);
  }
  for (int i : malas) EXPECT_EQ(std::string(model::LineasAsig[i].ASIG), "LEN") << i;
}

// A side panel shown in the information panel: that panel as wide as the
// side panel asks, every button and tab bar in it whole, and the frame
// beside it keeping half of the window.
void EsperarPanelLateralEntero(const shell::TMainForm& ventana, const QWidget* panel) {
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());
  EXPECT_GE(ventana.PanelInfo->width(), panel->sizeHint().width());
  for (const QPushButton* b : panel->findChildren<QPushButton*>())
    if (b->isVisible()) EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->text().toStdString() << " is cut";
  for (const QTabBar* t : panel->findChildren<QTabBar*>())
    if (t->isVisible()) EXPECT_GE(t->width(), t->sizeHint().width()) << t->tabText(t->count() - 1).toStdString() << " is cut";
  EXPECT_GE(ventana.PanelDat->width(), ventana.width() / 2 - 20);
}

// The tiny school opened as a document in the real program, started with
// the data-entry frame (and with todo, every part plugged in) in a window
// that wide, its information panel as new settings have it (a sliver).
void AbrirEscuelaConPaneles(testsupport::RealProgram& programa, bool todo, platform::ScopedRecordingUi& ui,
                            const testsupport::TempStartFolder& dir, int ancho, shell::TMainForm*& ventana) {
  programa.PlugIn(todo);
  ventana = programa.Start();
  ASSERT_NE(ventana, nullptr);
  testsupport::BuildTinySchool();
  testsupport::FillDefaultPeriods();
  ASSERT_EQ(testsupport::BuildSessionsFromLines(), 1);
  model::HaySolucion = 1;
  ventana->resize(ancho, 860);
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveAndOpen(*ventana, ui, dir.file("colegio.DAT")));
}

// Each tab's side panel, as the tab shows it in a document just opened:
// the information panel wide enough for the panel and every button in it
// whole, and the frame beside it keeping half of the window.
TEST(MainWindowDataFrame, EverySidePanelOpensWideEnoughToUse) {
  struct Caso {
    const char* pestana;
    QWidget* dataentry::TMarcoDatos::*tab;
    QWidget** panel;
  };
  const Caso casos[] = {
      {"Profes.", &dataentry::TMarcoDatos::TabProfes, &shell::FormPref},
      {"Nombres de asig", &dataentry::TMarcoDatos::TabNomAsg, &shell::FormColorNomAsg},
      {"Conexiones", &dataentry::TMarcoDatos::TabConex, &shell::FormDistriConex},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pestana);
    testsupport::TempStartFolder dir;
    platform::ScopedRecordingUi ui;
    testsupport::RealProgram programa;
    shell::TMainForm* ventana = nullptr;
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaConPaneles(programa, false, ui, dir, 1400, ventana));
    auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
    ASSERT_NE(marco, nullptr);
    marco->PageControl->setCurrentWidget(marco->*c.tab);
    QApplication::processEvents();
    EsperarPanelLateralEntero(*ventana, *c.panel);
  }
}

// The solution view's session panel, shown by a click on a cell of a
// document just opened, whatever the information panel's width was: whole
// by itself, the same way.
TEST(MainWindowDataFrame, TheSolutionViewsSessionPanelOpensWideEnoughToUse) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
  ASSERT_NO_FATAL_FAILURE(AbrirEscuelaConPaneles(programa, true, ui, dir, 1600, ventana));
  views::TMarcoSoluc* vista = views::VistaActual();
  ASSERT_NE(vista, nullptr);
  vista->PageControl->setCurrentWidget(vista->TabProfe);
  QApplication::processEvents();
  views::TRejillaHorario* rejilla = vista->RejillaActual;
  ASSERT_NE(rejilla, nullptr);
  QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->RectCelda(1, rejilla->TopRow()).center());
  QApplication::processEvents();
  ASSERT_NE(shell::FormInfoSesion, nullptr);
  auto* pestanas = shell::FormInfoSesion->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  ASSERT_NE(pestanas, nullptr);
  // Each of its tabs, with the buttons it shows.
  for (int i = 0; i < pestanas->count(); ++i) {
    SCOPED_TRACE(pestanas->tabText(i).toStdString());
    pestanas->setCurrentIndex(i);
    QApplication::processEvents();
    EsperarPanelLateralEntero(*ventana, shell::FormInfoSesion);
  }
}
