// A new school typed into the real program as a new user does it: the menus,
// the record panels and the grids with keys and clicks, the error list's
// jump and the printouts of the frame. On request (disabled by default) it
// keeps a picture of every step: run under Xvfb with TESALUMA_CAPTURA naming
// the picture to write, e.g.
//   TESALUMA_CAPTURA=/tmp/paseo.png QT_QPA_PLATFORM=xcb QT_FONT_DPI=96
//     xvfb-run -a -s '-screen 0 1400x900x24' build/tests/test_dataentry
//     --gtest_also_run_disabled_tests --gtest_filter='FrameScreenshots.DISABLED_NewSchoolWalk'
// (one command line).
// Each picture gets a suffix naming its step. Without TESALUMA_CAPTURA the
// walk runs and checks alike, without pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "editors/bulk_addition_form.h"
#include "editors/group_form.h"
#include "editors/templates_form.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "platform/dbf_item_model.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "platform/report.h"
#include "platform/report_preview.h"
#include "platform/report_recording.h"
#include "printing/page_setup_form.h"
#include "shell/general_parameters_form.h"
#include "support/error_rows.h"
#include "support/grid_typing.h"
#include "support/main_window_fixture.h"
#include "support/screen_captures.h"
#include "support/temp_folder.h"

namespace {

void Foto(QWidget* w, const char* paso) {
  QApplication::processEvents();
  if (std::getenv("TESALUMA_CAPTURA")) testsupport::GuardarCaptura(w, paso);
}

// A menu entry of the main window, chosen as a click on it does.
void Menu(shell::TMainForm& v, const char* nombre) {
  QAction* a = nullptr;
  for (QObject* o : testsupport::OwnObjects(v, nombre))
    if (auto* x = qobject_cast<QAction*>(o)) a = x;
  ASSERT_NE(a, nullptr) << nombre;
  ASSERT_TRUE(a->isEnabled()) << nombre;
  a->trigger();
  QApplication::processEvents();
}

// Keys typed into the widget that has the focus, Spanish letters as a
// Spanish keyboard gives them (a key of their own and their text).
void Teclas(const char* utf8) {
  for (QChar k : QString::fromUtf8(utf8)) {
    if (k.unicode() < 128) {
      testsupport::TypeKeys(QString(k));
      continue;
    }
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr) << "no widget has the focus";
    QTest::sendKeyEvent(QTest::Click, foco, static_cast<Qt::Key>(k.toUpper().unicode()), QString(k), {});
  }
}

void Clic(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton);
  QApplication::processEvents();
}

// A click on a cell of a grid, then the keys typed and Enter.
void Celda(platform::DbGrid* g, int fila, const char* campo, const char* texto) {
  platform::DbfItemModel* m = g->dataModel();
  const QModelIndex i = m->index(fila, m->columnOfField(campo));
  ASSERT_TRUE(i.isValid()) << campo;
  g->scrollTo(i);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
  QApplication::processEvents();
  ASSERT_EQ(g->currentIndex(), i) << campo;
  Teclas(texto);
  testsupport::PressKey(Qt::Key_Return);
}

// A record typed into a tab's panel after the navigator's "+".
void Ficha(platform::DbNavigator* nav, std::vector<std::pair<platform::DbEdit*, const char*>> campos) {
  nav->button(platform::DbNavigator::Insert)->click();
  QApplication::processEvents();
  for (auto& [campo, texto] : campos) {
    Clic(campo);
    campo->selectAll();
    Teclas(texto);
  }
  testsupport::PressKey(Qt::Key_Return);
  nav->button(platform::DbNavigator::Post)->click();
  QApplication::processEvents();
}

// The number a grid shows for each line, by its subject and group.
std::map<std::string, std::string> Numeros(platform::DbGrid* g) {
  const auto n = testsupport::GridColumn(g, "N"), a = testsupport::GridColumn(g, "ASIG"),
             gr = testsupport::GridColumn(g, "GRUP");
  std::map<std::string, std::string> r;
  auto recortar = [](std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, s.find_first_not_of(' '));
    return s;
  };
  for (size_t i = 0; i < n.size(); ++i) r[recortar(a[i]) + " " + recortar(gr[i])] = recortar(n[i]);
  return r;
}

using testsupport::Errores;

QStringList Textos(const platform::ReportDocument& doc, const char* elemento) {
  QStringList t;
  for (const platform::RecordedPage& p : doc.pages)
    for (const auto& i : p.items)
      if (i.kind == platform::RecordedItem::Kind::Text && i.element == QLatin1String(elemento)) t << i.text.trimmed();
  return t;
}

}  // namespace

TEST(FrameScreenshots, DISABLED_NewSchoolWalk) {
  testsupport::TempStartFolder dir;
  platform::WriteFailure error;
  ASSERT_TRUE(platform::prepareStartFolder(dir.path(), TESALUMA_SOURCE_DIR "/data", &error)) << error.reason;
  platform::ScopedRecordingUi ui;
  // The dialogs are answered by the step that opens them.
  std::function<int(QDialog&)> dialogo;
  std::vector<std::string> vistos;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    vistos.push_back(d.metaObject()->className());
    QWidget* antes = QApplication::activeWindow();
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
    const int r = dialogo ? dialogo(d) : static_cast<int>(QDialog::Rejected);
    // The window under it is active again when it closes.
    d.hide();
    if (antes) QApplication::setActiveWindow(antes);
    QApplication::processEvents();
    return r;
  });
  testsupport::RealProgram programa;
  programa.PlugIn(true);
  shell::Fabricas.SincronizarVista = dataentry::SincronizarVista;
  dataentry::AccionesMarcoDatos.AnadirDesdePlantilla = editors::AnadirDesdeMarco;
  shell::InstalarParametrosGenerales();
  shell::TMainForm* v = programa.Start();
  ASSERT_NE(v, nullptr);
  v->resize(1400, 860);
  v->show();
  QApplication::setActiveWindow(v);
  Foto(v, "_01_inicio");

  // Archivos > Nuevo horario: the general parameters with the hours typed
  // row by row.
  dialogo = [&](QDialog& d) {
    auto& f = dynamic_cast<shell::TFormParaGen&>(d);
    QTableWidget* t = f.OvcTableHoras[0];
    t->setFocus();
    QApplication::processEvents();
    const char* inicios[] = {"08:00", "09:00", "10:00", "11:30", "12:30", "13:30"};
    for (int h = 0; h < 6; ++h) {
      const QRect r = t->visualRect(t->model()->index(2 * h, 1));
      QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
      testsupport::TypeKeys(QString::fromLatin1(inicios[h]));
      testsupport::PressKey(Qt::Key_Return);
      EXPECT_EQ(t->item(2 * h, 1)->text().toStdString(), inicios[h]);
    }
    Foto(&f, "_02_parametros");
    f.BOK->click();
    return f.result();
  };
  Menu(*v, "MNuevosdatos0");
  ASSERT_EQ(vistos, std::vector<std::string>{"shell::TFormParaGen"});
  auto* F = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(F, nullptr);
  Foto(v, "_03_nuevo");

  // Nombres de asig.: one row a subject, Down adds the next.
  F->PageControl->setCurrentWidget(F->TabNomAsg);
  QApplication::processEvents();
  platform::DbGrid* nombres = F->DBGridNomAsg;
  nombres->setFocus();
  const char* asignaturas[][2] = {
      {"MAT", "Matemáticas"}, {"LEN", "Lengua castellana"}, {"ING", "Inglés"}, {"EF", "Educación física"}};
  for (int i = 0; i < 4; ++i) {
    if (nombres->dataModel()->rowCount() <= i) testsupport::PressKey(Qt::Key_Down);
    ASSERT_EQ(nombres->dataModel()->rowCount(), i + 1);
    Celda(nombres, i, "ABREV", asignaturas[i][0]);
    Celda(nombres, i, "NOMBRE", asignaturas[i][1]);
  }
  Foto(v, "_04_nombres");

  // Profes., Grupos, Aulas: a record each after "+".
  F->PageControl->setCurrentWidget(F->TabProfes);
  QApplication::processEvents();
  for (auto [abrev, nombre] : {std::pair{"ANA", "Ana Núñez"}, {"LUIS", "Luis Peña"}, {"PEPA", "Pepa Ibáñez"}})
    Ficha(F->wwDBNavigatorProf, {{F->wwDBEditAbrevProf, abrev}, {F->wwDBEditNomProf, nombre}});
  EXPECT_EQ(model::NumProfesores, 3);
  Foto(v, "_05_profesores");

  F->PageControl->setCurrentWidget(F->TabGrupos);
  QApplication::processEvents();
  for (const char* letra : {"A", "B"})
    Ficha(F->wwDBNavigatorGrup, {{F->wwDBEditAbrevGrup, (std::string("1") + letra).c_str()},
                                 {F->wwDBEditNivelGrup, "ESO"},
                                 {F->wwDBEditCursoGrup, "1"},
                                 {F->wwDBEditLetraGrup, letra}});
  EXPECT_EQ(model::NumGrupos, 2);
  Foto(v, "_06_grupos");

  F->PageControl->setCurrentWidget(F->TabAulas);
  QApplication::processEvents();
  Ficha(F->wwDBNavigatorAula, {{F->wwDBEditAbrevAula, "A1"}, {F->wwDBEditNomAula, "Aula 1º ESO"}});
  EXPECT_EQ(model::NumAulas, 1);
  Foto(v, "_07_aulas");

  // Asignaturas: the lines, two with a mistake (a subject nobody has, a
  // group the school has not), the English lines joined by connection 1.
  F->PageControl->setCurrentWidget(F->TabAsig);
  QApplication::processEvents();
  platform::DbGrid* lineas = F->DBGridAsig;
  lineas->setFocus();
  struct Linea {
    const char *asig, *grup, *prof, *horas, *conex;
  };
  const Linea escritas[] = {{"MAT", "1A", "ANA", "4", ""},  {"MAT", "1B", "ANA", "4", ""},
                            {"LEN", "1A", "LUIS", "3", ""}, {"LEN", "1B", "LUIS", "3", ""},
                            {"ING", "1A", "PEPA", "3", "1"}, {"ING", "1B", "PEPA", "3", "1"},
                            {"FIS", "1A", "PEPA", "2", ""}, {"EF", "1C", "LUIS", "2", ""}};
  int fila = 0;
  for (const Linea& l : escritas) {
    SCOPED_TRACE(std::string(l.asig) + " " + l.grup);
    if (lineas->dataModel()->rowCount() <= fila) {
      lineas->setFocus();
      testsupport::PressKey(Qt::Key_Down);
    }
    ASSERT_EQ(lineas->dataModel()->rowCount(), fila + 1);
    Celda(lineas, fila, "ASIG", l.asig);
    Celda(lineas, fila, "GRUP", l.grup);
    Celda(lineas, fila, "PROF", l.prof);
    Celda(lineas, fila, "NHORAS", l.horas);
    if (*l.conex) {
      Celda(lineas, fila, "NCON", l.conex);
      Celda(lineas, fila, "SESICON", "1");
    }
    ++fila;
  }
  Foto(v, "_08_lineas");

  // Ordered by group with a click on its title.
  QHeaderView* h = lineas->horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(lineas->dataModel()->columnOfField("GRUP")) + 5, h->height() / 2));
  QApplication::processEvents();
  EXPECT_EQ(dataentry::CampoOrden[dataentry::OrdenAsig], "GRUP");
  const std::map<std::string, std::string> numeros = Numeros(lineas);
  ASSERT_EQ(numeros.size(), 8u);
  Foto(v, "_09_ordenadas");

  // The error list names each wrong line by the number its row shows; a
  // double click stands on it, on the field the error names, and what is
  // typed goes into it. The tabs wait until the lines are right.
  Foto(v, "_10_errores");
  const std::map<std::string, const char*> arreglos = {{"ASIG", "EF"}, {"GRUP", "1B"}, {"SESI", "11"}};
  platform::DbfCursor& e = database::DataMod->TablaErrores;
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    std::string texto;
    uint32_t fila = 0;
    for (uint32_t r : e.visibleRows()) {
      const std::string t = platform::fromCp1252(e.textAt(r, e.fieldIndex("TEXTO"))).toStdString();
      if (t.find("nea nº ") != std::string::npos) {
        texto = t;
        fila = r;
        break;
      }
    }
    if (texto.empty()) break;
    SCOPED_TRACE(texto);
    ASSERT_TRUE(e.gotoRow(fila));
    const std::string k = std::to_string(std::atoi(texto.c_str() + texto.find("nea nº ") + 8));
    const std::string linea = texto.substr(texto.rfind('(') + 1, texto.rfind(')') - texto.rfind('(') - 1);
    ASSERT_TRUE(numeros.count(linea) || linea.rfind("EF 1B", 0) == 0) << linea;
    if (numeros.count(linea)) {
      EXPECT_EQ(k, numeros.at(linea));
    }
    QApplication::processEvents();
    const QPoint punto = F->gridErrores->visualRect(F->gridErrores->currentIndex()).center();
    QTest::mouseClick(F->gridErrores->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(F->gridErrores->viewport(), Qt::LeftButton, {}, punto);
    QApplication::processEvents();
    ASSERT_EQ(F->PageControl->currentWidget(), F->TabAsig);
    platform::DbfCursor& t = database::DataMod->TablaAsig;
    EXPECT_EQ(t.text("N"), k);
    EXPECT_TRUE(lineas->hasFocus());
    const std::string campo = lineas->currentField().toStdString();
    ASSERT_TRUE(arreglos.count(campo)) << campo;
    const int id = t.asInt("ID");
    testsupport::TypeKeys(QString::fromLatin1(arreglos.at(campo)));
    const std::string foto = "_1" + std::to_string(vuelta + 1) + "_salto_" + campo;
    Foto(v, foto.c_str());
    testsupport::PressKey(Qt::Key_Return);
    const model::TLineaAsig& l = model::LineasAsig[id];
    const std::string guardado = campo == "ASIG" ? l.ASIG : campo == "GRUP" ? l.GRUP : l.SESI;
    EXPECT_EQ(guardado, arreglos.at(campo));
  }
  for (const std::string& x : Errores()) EXPECT_EQ(x.find("nea nº "), std::string::npos) << x;
  Foto(v, "_15_sin_errores");

  // A teacher's lines and a connection's lines show the numbers of
  // "Asignaturas".
  const std::map<std::string, std::string> corregidas = Numeros(lineas);
  auto mismos = [&](platform::DbGrid* g, size_t filas) {
    const std::map<std::string, std::string> vistas = Numeros(g);
    EXPECT_EQ(vistas.size(), filas);
    for (const auto& [linea, n] : vistas) EXPECT_EQ(n, corregidas.at(linea)) << linea;
  };
  F->PageControl->setCurrentWidget(F->TabProfes);
  QApplication::processEvents();
  ASSERT_EQ(F->PageControl->currentWidget(), F->TabProfes);
  F->wwDBNavigatorProf->button(platform::DbNavigator::Last)->click();
  QApplication::processEvents();
  ASSERT_EQ(database::DataMod->TablaProf.text("ABREV"), "PEPA");
  mismos(F->DBGridAsigProf, 3);
  Foto(v, "_16_profe_lineas");

  F->PageControl->setCurrentWidget(F->TabConex);
  QApplication::processEvents();
  ASSERT_EQ(F->PageControl->currentWidget(), F->TabConex);
  mismos(F->DBGridConex, 2);
  Foto(v, "_17_conexiones");
  const std::map<std::string, std::string> finales = Numeros(lineas);

  // Archivos > Imprimir on the teachers (with their lines) and on the
  // connections: the previews print the lines' numbers.
  auto imprimir = [&](QWidget* tab, platform::DbGrid* grid, const char* foto) {
    F->PageControl->setCurrentWidget(tab);
    QApplication::processEvents();
    Clic(grid->viewport());
    ui.recorder.answers = {platform::Answer::Yes};
    platform::ReportDocument doc;
    vistos.clear();
    dialogo = [&](QDialog& d) {
      if (auto* c = qobject_cast<printing::TFormConfImp*>(&d)) {
        c->BOK->click();
        return c->result();
      }
      if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) {
        doc = p->report().document();
        Foto(p, foto);
        testsupport::GuardarInforme(doc, foto + 1);
      }
      return static_cast<int>(QDialog::Accepted);
    };
    Menu(*v, "MImprimir");
    EXPECT_EQ(vistos, (std::vector<std::string>{"printing::TFormConfImp", "platform::ReportPreview"}));
    // The teachers' report names the subject in full, the connections'
    // report by its abbreviation.
    QStringList a = Textos(doc, "ASIG");
    for (const QString& nombre : Textos(doc, "NombreAsig"))
      for (const auto& [abrev, completo] : asignaturas)
        if (nombre == QString::fromUtf8(completo)) a << QString::fromLatin1(abrev);
    const QStringList n = Textos(doc, "N"), g = Textos(doc, "GRUP");
    EXPECT_FALSE(n.isEmpty());
    EXPECT_EQ(n.size(), a.size());
    EXPECT_EQ(n.size(), g.size());
    for (int i = 0; i < std::min({n.size(), a.size(), g.size()}); ++i) {
      const std::string linea = (a[i] + " " + g[i]).toStdString();
      ASSERT_TRUE(finales.count(linea)) << linea;
      EXPECT_EQ(n[i].toStdString(), finales.at(linea)) << linea;
    }
  };
  imprimir(F->TabProfes, F->DBGridAsigProf, "_18_informe_profesores");
  imprimir(F->TabConex, F->DBGridConex, "_19_informe_conexiones");

  // The bulk additions and the templates editor, looked at and left.
  F->PageControl->setCurrentWidget(F->TabProfes);
  QApplication::processEvents();
  vistos.clear();
  dialogo = [&](QDialog& d) {
    auto& f = dynamic_cast<editors::TFormAnadirProfes&>(d);
    Clic(f.wwDBLookupDepartProf->lineEdit());
    testsupport::TypeKeys(QStringLiteral("Ciencias"));
    f.EdNumProf->setValue(2);
    Clic(f.BAnadirBloque);
    Foto(&f, "_20_anadir_profesores");
    f.BCancelar->click();
    return f.result();
  };
  Clic(F->BAnadirProfes);
  F->PageControl->setCurrentWidget(F->TabGrupos);
  QApplication::processEvents();
  dialogo = [&](QDialog& d) {
    auto& f = dynamic_cast<editors::TFormAnadirGrupo&>(d);
    Clic(f.EdGrupo);
    testsupport::TypeKeys(QStringLiteral("C"));
    Foto(&f, "_21_anadir_grupo");
    f.BSalir->click();
    return f.result();
  };
  Clic(F->BAnadirGrupo);
  dialogo = [&](QDialog& d) {
    auto& f = dynamic_cast<editors::TMarcoPlanti&>(d);
    Foto(&f, "_22_plantillas");
    f.BSalir->click();
    return f.result();
  };
  Menu(*v, "MConfigurarplantillas");
  EXPECT_EQ(vistos, (std::vector<std::string>{"editors::TFormAnadirProfes", "editors::TFormAnadirGrupo",
                                              "editors::TMarcoPlanti"}));
  EXPECT_EQ(model::NumProfesores, 3);
  EXPECT_EQ(model::NumGrupos, 2);
  dialogo = nullptr;
  dataentry::AccionesMarcoDatos = {};
}
