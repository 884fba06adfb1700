// The template editor driven through its widgets: the template combo and
// the creation box, the duplicate checks of the three tables, numbering per
// level and course, sorting by a title, the hours key filter and the colour
// button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "editors/colour_form.h"
#include "editors/templates_form.h"
#include "platform/core/codepage.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_navigator.h"
#include "platform/dbf_item_model.h"
#include "platform/modal.h"
#include "shell/core/settings_file.h"
#include "shell/core/template_store.h"
#include "support/grid_typing.h"
#include "template_fixture.h"

namespace fs = std::filesystem;
using testsupport::GridColumn;
using testsupport::TemplateTest;
using testsupport::TypeIntoCell;
using testsupport::TypeIntoEdit;
using testsupport::TypeKeys;

namespace {

using Textos = std::vector<std::string>;

class TemplatesFormTest : public TemplateTest {
 protected:
  // A template "eso": names MAT, LEN, FRA; level ESO 1 with C, A, B and
  // level ESO 2 with X, Y.
  void Eso() {
    Plantilla("eso", {{"MAT", "MATEM", "Matemáticas"}, {"LEN", "LENGUA", "Lengua"}, {"FRA", "FRANCES", "Francés"}},
              "ESO", "1", {{"C"}, {"A"}, {"B"}});
    Curso("eso", "ESO", "2", {{"X"}, {"Y"}});
    editors::FijarPlantillaActual("eso");
  }
  // The editor shown, on the page "Cursos" when cursos is set.
  std::unique_ptr<editors::TMarcoPlanti> Abrir(bool cursos = false) {
    auto e = std::make_unique<editors::TMarcoPlanti>();
    e->show();
    if (cursos) e->PageControl->setCurrentWidget(e->TabCursos);
    QApplication::processEvents();
    return e;
  }
  // Clicks the title of a grid's column.
  void ClicTitulo(platform::DbGrid* g, const char* campo) {
    QHeaderView* h = g->horizontalHeader();
    const int c = g->dataModel()->columnOfField(campo);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, 5));
    QApplication::processEvents();
  }
  QColor ColorTitulo(platform::DbGrid* g, const char* campo) {
    return g->dataModel()
        ->headerData(g->dataModel()->columnOfField(campo), Qt::Horizontal, Qt::ForegroundRole)
        .value<QColor>();
  }
  // Goes to the level and course whose NIVCUR is given, as the navigator's
  // search would.
  void IrACurso(const std::string& nivcur) {
    platform::DbfCursor& t = data->TablaNivCurPl;
    for (t.first(); !t.eof(); t.next())
      if (t.text("NIVCUR") == nivcur) break;
    QApplication::processEvents();
  }
  // Esc, as a user leaves a refused row: the cell editor closes, then the
  // unposted row is dropped.
  void Escapar(platform::DbfCursor& t) {
    for (int i = 0; i < 3 && t.state() != platform::DbfState::Browse; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      QApplication::processEvents();
    }
    EXPECT_EQ(t.state(), platform::DbfState::Browse);
  }
  Textos Cuadros() {
    Textos v;
    for (const auto& b : ui->boxes) v.push_back(b.text);
    return v;
  }
};

TEST_F(TemplatesFormTest, OpensTheCurrentTemplateOrTheFirstListedAndAChoiceBecomesCurrent) {
  Plantilla("bachillerato", {{"FIS", "", "Física"}});
  Plantilla("primaria", {{"MUS", "", "Música"}});
  editors::FijarPlantillaActual("borrada");
  auto e = Abrir();
  QStringList items;
  for (int i = 0; i < e->cbPlantillas->count(); ++i) items << e->cbPlantillas->itemText(i);
  EXPECT_EQ(items, (QStringList{"bachillerato", "general", "primaria"}));
  EXPECT_EQ(e->cbPlantillas->currentText(), QStringLiteral("bachillerato"));
  EXPECT_EQ(e->PlantillaAbierta(), "bachillerato");
  EXPECT_EQ(GridColumn(e->DBGridNomAsgPl, "ABREV"), Textos{"FIS"});
  EXPECT_STREQ(shell::PlantillaActual, "borrada");  // unchanged until the user picks one

  // Picking another template re-points the tables and makes it current;
  // the subject look-up of "Cursos" then offers its names.
  e->PageControl->setCurrentWidget(e->TabCursos);
  e->cbPlantillas->setCurrentIndex(2);
  emit e->cbPlantillas->activated(2);
  EXPECT_STREQ(shell::PlantillaActual, "primaria");
  EXPECT_EQ(e->PageControl->currentWidget(), e->TabNomAsg);
  EXPECT_EQ(GridColumn(e->DBGridNomAsgPl, "ABREV"), Textos{"MUS"});
  e->PageControl->setCurrentWidget(e->TabCursos);
  platform::DbfCursor& lista = data->TablaNomAsgPlList;
  Textos ofrecidas;
  for (lista.first(); !lista.eof(); lista.next()) ofrecidas.push_back(lista.text("ABREV"));
  EXPECT_EQ(ofrecidas, Textos{"MUS"});

  // Closing keeps the splitter positions and closes the template tables.
  e->SplitNomAsgPl->setSizes({333, 300});
  const int posicion = e->SplitNomAsgPl->sizes().value(0);
  e.reset();
  EXPECT_EQ(shell::PosSplitNomAsgPl, posicion);
  EXPECT_FALSE(data->TablaNomAsgPl.isOpen());
}

TEST_F(TemplatesFormTest, CreatingATemplateThroughTheBoxCopiesTheBaseAndRefusesAnUnsafeName) {
  auto e = Abrir();
  auto responder = [](const char* nombre) {
    return [nombre](QDialog& d) {
      auto* caja = qobject_cast<QInputDialog*>(&d);
      EXPECT_NE(caja, nullptr);
      QTest::keyClicks(d.findChild<QLineEdit*>(), QString::fromUtf8(nombre));
      d.accept();
      return d.result();
    };
  };
  {
    platform::ScopedModalDriver driver(responder("nueva"));
    e->BCrearPlantilla->click();
  }
  for (const char* f : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.DBF"})
    EXPECT_EQ(dir.read(std::string("plantillas/nueva/") + f), dir.read(std::string("plantillas/") + f)) << f;
  EXPECT_EQ(e->cbPlantillas->currentText(), QStringLiteral("nueva"));
  EXPECT_EQ(e->PlantillaAbierta(), "nueva");
  EXPECT_STREQ(shell::PlantillaActual, "nueva");
  const int listadas = e->cbPlantillas->count();

  // A name that would leave the store creates nothing and says why.
  {
    platform::ScopedModalDriver driver(responder("../fuera"));
    e->BCrearPlantilla->click();
  }
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("no v"), std::string::npos) << ui->boxes[0].text;
  EXPECT_FALSE(fs::exists(dir.file("fuera")));
  EXPECT_EQ(e->cbPlantillas->count(), listadas);
  EXPECT_STREQ(shell::PlantillaActual, "nueva");

  // Cancel or an empty name does nothing.
  {
    platform::ScopedModalDriver driver([](QDialog& d) {
      d.reject();
      return d.result();
    });
    e->BCrearPlantilla->click();
  }
  EXPECT_EQ(e->cbPlantillas->count(), listadas);
  EXPECT_EQ(ui->boxes.size(), 1u);
}

TEST_F(TemplatesFormTest, DuplicateSubjectsAndCoursesAreRefusedWithAMessage) {
  Eso();
  auto e = Abrir();
  // A new subject name whose abbreviation exists.
  e->DBGridNomAsgPl->setFocus();
  e->MInsertar->trigger();
  TypeIntoCell(e->DBGridNomAsgPl, e->DBGridNomAsgPl->currentIndex().row(), "ABREV", QStringLiteral("LEN"));
  EXPECT_EQ(Cuadros(), Textos{"Esta asignatura ya existe."});
  EXPECT_EQ(data->TablaNomAsgPl.state(), platform::DbfState::Insert);  // the row stays in edit
  Escapar(data->TablaNomAsgPl);
  EXPECT_EQ(ColumnaPlantilla("eso", "NomAsgpl.dbf", "ABREV"), (Textos{"MAT", "LEN", "FRA"}));

  // A new level and course that exists.
  e->PageControl->setCurrentWidget(e->TabCursos);
  ui->boxes.clear();
  data->TablaNivCurPl.append();
  QApplication::processEvents();
  TypeIntoEdit(e->EditNivel, QStringLiteral("ESO"));
  TypeIntoEdit(e->EditCurso, QStringLiteral("2"));
  e->DBGridAsigCurPl->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Cuadros(), Textos{"Este curso ya existe."});
  data->TablaNivCurPl.cancel();
  EXPECT_EQ(ColumnaPlantilla("eso", "NivCurPl.dbf", "NIVCUR"), (Textos{"ESO1", "ESO2"}));

  // A subject twice in one level and course; the same subject in another
  // level is accepted.
  IrACurso("ESO2");
  ui->boxes.clear();
  e->DBGridAsigCurPl->setFocus();
  e->MInsertar->trigger();
  TypeIntoCell(e->DBGridAsigCurPl, e->DBGridAsigCurPl->currentIndex().row(), "ABREV", QStringLiteral("A"));
  EXPECT_TRUE(ui->boxes.empty()) << Cuadros().front();
  IrACurso("ESO1");
  e->DBGridAsigCurPl->setFocus();
  e->MInsertar->trigger();
  TypeIntoCell(e->DBGridAsigCurPl, e->DBGridAsigCurPl->currentIndex().row(), "ABREV", QStringLiteral("A"));
  EXPECT_EQ(Cuadros(), Textos{"Esta asignatura ya existe."});
  Escapar(data->TablaAsigCurPl);
  EXPECT_EQ(ColumnaPlantilla("eso", "AsigCurPl.DBF", "NIVCUR"), (Textos{"ESO1", "ESO1", "ESO1", "ESO2", "ESO2", "ESO2"}));
}

TEST_F(TemplatesFormTest, RowsAreNumberedPerLevelAndCourseAndATitleSortsThem) {
  Eso();
  auto e = Abrir(true);
  IrACurso("ESO1");
  EXPECT_EQ(GridColumn(e->DBGridAsigCurPl, "ABREV"), (Textos{"C", "A", "B"}));
  // Sorting by the subject renumbers this level and course only.
  ClicTitulo(e->DBGridAsigCurPl, "ABREV");
  EXPECT_EQ(GridColumn(e->DBGridAsigCurPl, "ABREV"), (Textos{"A", "B", "C"}));
  EXPECT_EQ(GridColumn(e->DBGridAsigCurPl, "N"), (Textos{"1", "2", "3"}));
  EXPECT_EQ(ColorTitulo(e->DBGridAsigCurPl, "ABREV"), QColor(Qt::red));
  EXPECT_EQ(editors::CampoOrdenPl, "TablaAsigCurPlABREV");

  // A deleted line closes the gap; the other level keeps its numbers.
  e->DBGridAsigCurPl->setFocus();
  e->DBGridAsigCurPl->setCurrentIndex(e->DBGridAsigCurPl->dataModel()->index(0, 1));
  e->MSuprimirLinea->trigger();
  IrACurso("ESO2");
  EXPECT_EQ(GridColumn(e->DBGridAsigCurPl, "ABREV"), (Textos{"X", "Y"}));
  EXPECT_EQ(GridColumn(e->DBGridAsigCurPl, "N"), (Textos{"1", "2"}));
  IrACurso("ESO1");
  EXPECT_EQ(GridColumn(e->DBGridAsigCurPl, "ABREV"), (Textos{"B", "C"}));
  EXPECT_EQ(GridColumn(e->DBGridAsigCurPl, "N"), (Textos{"1", "2"}));

  // On the names page: "Nº" does not sort; "Nombre" does and only its
  // title is red.
  e->PageControl->setCurrentWidget(e->TabNomAsg);
  ClicTitulo(e->DBGridNomAsgPl, "N");
  EXPECT_EQ(GridColumn(e->DBGridNomAsgPl, "ABREV"), (Textos{"MAT", "LEN", "FRA"}));
  ClicTitulo(e->DBGridNomAsgPl, "NOMBRE");
  EXPECT_EQ(GridColumn(e->DBGridNomAsgPl, "ABREV"), (Textos{"FRA", "LEN", "MAT"}));
  EXPECT_EQ(GridColumn(e->DBGridNomAsgPl, "N"), (Textos{"1", "2", "3"}));
  EXPECT_EQ(ColorTitulo(e->DBGridNomAsgPl, "NOMBRE"), QColor(Qt::red));
  EXPECT_EQ(ColorTitulo(e->DBGridAsigCurPl, "ABREV"), QColor(Qt::black));
  EXPECT_EQ(ColumnaPlantilla("eso", "NomAsgpl.dbf", "N"), (Textos{"3", "2", "1"}));
}

TEST_F(TemplatesFormTest, ANewLevelKeepsItsKeyAndAQuoteInTheHoursIsAHalf) {
  Eso();
  auto e = Abrir(true);
  // A new level and course gets its key from its two parts when the
  // subjects grid is entered.
  data->TablaNivCurPl.append();
  QApplication::processEvents();
  TypeIntoEdit(e->EditNivel, QStringLiteral("BAC"));
  TypeIntoEdit(e->EditCurso, QStringLiteral("1"));
  e->DBGridAsigCurPl->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(ColumnaPlantilla("eso", "NivCurPl.dbf", "NIVCUR"), (Textos{"ESO1", "ESO2", "BAC1"}));
  // "Suprimir línea" on a level without subjects does nothing.
  e->MSuprimirLinea->trigger();
  EXPECT_EQ(ColumnaPlantilla("eso", "AsigCurPl.DBF", "ABREV").size(), 5u);

  e->MInsertar->trigger();
  TypeIntoCell(e->DBGridAsigCurPl, e->DBGridAsigCurPl->currentIndex().row(), "ABREV", QStringLiteral("MAT"));
  TypeIntoCell(e->DBGridAsigCurPl, 0, "NHORAS", QStringLiteral("2\""));
  EXPECT_EQ(GridColumn(e->DBGridAsigCurPl, "NHORAS"), Textos{"2\xBD"});
  EXPECT_EQ(GridColumn(e->DBGridAsigCurPl, "NOMBRE"), Textos{platform::utf8ToCp1252("Matemáticas")});

  // Renaming the level later keeps the key and with it its subjects.
  TypeIntoEdit(e->EditNivel, QStringLiteral("BACH"));
  IrACurso("ESO1");
  IrACurso("BAC1");
  EXPECT_EQ(GridColumn(e->DBGridAsigCurPl, "ABREV"), Textos{"MAT"});
  EXPECT_EQ(ColumnaPlantilla("eso", "NivCurPl.dbf", "NIVEL"), (Textos{"ESO", "ESO", "BACH"}));
  EXPECT_EQ(ColumnaPlantilla("eso", "NivCurPl.dbf", "NIVCUR"), (Textos{"ESO1", "ESO2", "BAC1"}));
}

// A subject still being typed into its drop-down cell when "Salir" is
// pressed is written with the template, as leaving the cell would write it.
TEST_F(TemplatesFormTest, WhatACellStillHoldsIsWrittenAtSalir) {
  Eso();
  auto e = Abrir(true);
  IrACurso("ESO1");
  QApplication::setActiveWindow(e.get());
  platform::DbGrid* g = e->DBGridAsigCurPl;
  platform::DbfItemModel* m = g->dataModel();
  g->setFocus();
  g->setCurrentIndex(m->index(0, m->columnOfField("ABREV")));
  const std::string antes = GridColumn(g, "ABREV").front();
  TypeKeys(QStringLiteral("LEN"));
  ASSERT_NE(g->indexWidget(g->currentIndex()), nullptr);
  QTest::mouseClick(e->BSalir, Qt::LeftButton);
  e.reset();
  const Textos abrev = ColumnaPlantilla("eso", "AsigCurPl.DBF", "ABREV");
  EXPECT_EQ(std::count(abrev.begin(), abrev.end(), "LEN"), 1) << antes;
  EXPECT_EQ(std::count(abrev.begin(), abrev.end(), antes), 0);
  EXPECT_TRUE(Cuadros().empty());
}

TEST_F(TemplatesFormTest, TheColourButtonWritesThePickersValuesIntoTheRow) {
  Eso();
  auto e = Abrir();
  e->DBGridNomAsgPl->setCurrentIndex(e->DBGridNomAsgPl->dataModel()->index(1, 1));  // LEN
  QApplication::processEvents();
  EXPECT_EQ(e->Muestras.figura->Color(), 255);  // the row's colours
  EXPECT_EQ(e->Muestras.figura->Estilo(), 1);
  EXPECT_EQ(e->Muestras.figuraSolida->Estilo(), 0);
  {
    platform::ScopedModalDriver driver([](QDialog& d) {
      auto& picker = dynamic_cast<editors::TFormColor&>(d);
      EXPECT_EQ(picker.ColorFondo, 255);
      picker.ColorFondo = 0x00FF00;
      picker.EstiloFondo = 6;
      picker.ColorLetra = 0xFF0000;
      picker.BOK->click();
      return d.result();
    });
    e->BColorAsig->click();
  }
  EXPECT_EQ(ColumnaPlantilla("eso", "NomAsgpl.dbf", "COLORFONDO"), (Textos{"255", "65280", "255"}));
  EXPECT_EQ(ColumnaPlantilla("eso", "NomAsgpl.dbf", "ESTILOFOND"), (Textos{"1", "6", "1"}));
  EXPECT_EQ(ColumnaPlantilla("eso", "NomAsgpl.dbf", "COLORFUENT"), (Textos{"65280", "16711680", "65280"}));
  EXPECT_EQ(e->Muestras.figura->Color(), 0x00FF00);
  EXPECT_EQ(e->Muestras.figura->Estilo(), 6);
}

}  // namespace

// Subjects added one after the other to an empty template, and one
// inserted among them, each keep a number of their own.
TEST_F(TemplatesFormTest, NewSubjectsTakeNumbersOfTheirOwn) {
  Plantilla("vacia", {});
  editors::FijarPlantillaActual("vacia");
  auto e = Abrir();
  QApplication::setActiveWindow(e.get());
  platform::DbGrid* g = e->DBGridNomAsgPl;
  platform::DbfCursor& t = data->TablaNomAsgPl;
  g->setFocus();
  e->MInsertar->trigger();
  TypeIntoCell(g, 0, "ABREV", QStringLiteral("AAA"));
  // Rows added at the end, as the Down key on the last row adds them.
  for (const char* abrev : {"BBB", "CCC"}) {
    t.append();
    t.setText("ABREV", abrev);
    ASSERT_TRUE(t.post());
  }
  g->setFocus();
  g->setCurrentIndex(g->dataModel()->index(1, g->dataModel()->columnOfField("NOMBRE")));
  e->MInsertar->trigger();
  TypeIntoCell(g, 1, "ABREV", QStringLiteral("DDD"));
  Textos n = GridColumn(g, "N");
  ASSERT_EQ(n.size(), 4u);
  std::sort(n.begin(), n.end());
  EXPECT_EQ(n, (Textos{"1", "2", "3", "4"}));
  EXPECT_EQ(GridColumn(g, "ABREV"), (Textos{"AAA", "DDD", "BBB", "CCC"}));
}
