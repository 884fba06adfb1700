// The bulk addition of teachers and rooms, driven through the dialogs'
// widgets: blocks filling the lowest free numbers, the write-back at OK
// with its record slots, Cancel, and a full table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <set>

#include "editors/bulk_addition_form.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "platform/dbf_item_model.h"
#include "platform/modal.h"
#include "support/entity_tables.h"
#include "support/grid_typing.h"
#include "support/small_schools.h"
#include "template_fixture.h"

using testsupport::TemplateTest;

namespace {

using Textos = std::vector<std::string>;

class BulkAdditionTest : public TemplateTest {
 protected:
  // Teachers Pr01 (Ana) and Pr03 (Blas) in slots 0 and 1.
  void DosProfesores() {
    testsupport::AddTeacher("Pr01", "Ana");
    testsupport::AddTeacher("Pr03", "Blas");
    testsupport::FillEntityTables();
  }
  void Bloque(editors::TFormAnadirRecursos& f, int cuantos) {
    f.EdNumProf->setValue(cuantos);
    f.BAnadirBloque->click();
  }
  // Moves the work table to the row of an abbreviation, in whatever order
  // the dialog shows it.
  static bool IrA(platform::DbfCursor& t, const char* abrev) {
    for (uint32_t fila : t.visibleRows())
      if (t.gotoRow(fila) && t.text("ABREV") == abrev) return true;
    return false;
  }
  std::string Nombre(const char* tabla, const std::string& abrev) {
    const Textos n = ColumnaDonde(tabla, "NOMBRE", "ABREV", abrev);
    return n.empty() ? "(none)" : n.front();
  }
};

TEST_F(BulkAdditionTest, ABlockFillsTheLowestFreeNumbersAndOkWritesItInFreeSlots) {
  DosProfesores();
  editors::TFormAnadirProfes f;
  EXPECT_EQ(f.Grid->dataModel()->rowCount(), 2);  // the teachers there
  Bloque(f, 3);
  EXPECT_EQ(Columna("proftemp.dbf", "ABREV"), (Textos{"Pr01", "Pr03", "Pr02", "Pr04", "Pr05"}));
  EXPECT_EQ(Columna("proftemp.dbf", "NOMBRE"), (Textos{"Ana", "Blas", "Profesor 2", "Profesor 4", "Profesor 5"}));
  EXPECT_EQ(Columna("prof.dbf", "ABREV").size(), 2u);  // nothing written yet

  f.BOK->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Columna("prof.dbf", "ABREV"), (Textos{"Pr01", "Pr03", "Pr02", "Pr04", "Pr05"}));
  EXPECT_EQ(Columna("prof.dbf", "ID"), (Textos{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(Columna("prof.dbf", "N"), (Textos{"1", "2", "30", "40", "50"}));
  EXPECT_EQ(Nombre("prof.dbf", "Pr04"), "Profesor 4");
  EXPECT_EQ(ColumnaDonde("prof.dbf", "MAXHDIA", "ABREV", "Pr02"), Textos{std::to_string(model::MaxHorasDia)});
  EXPECT_EQ(ColumnaDonde("prof.dbf", "CUAD1", "ABREV", "Pr02"), Textos{std::string(200, '.')});
  EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(BulkAdditionTest, InAnEmptySchoolNewTeachersAreNumberedTenTwenty) {
  editors::TFormAnadirProfes f;
  Bloque(f, 2);
  f.BOK->click();
  EXPECT_EQ(Columna("prof.dbf", "ABREV"), (Textos{"Pr01", "Pr02"}));
  EXPECT_EQ(Columna("prof.dbf", "N"), (Textos{"10", "20"}));
  EXPECT_EQ(Columna("prof.dbf", "ID"), (Textos{"0", "1"}));
}

TEST_F(BulkAdditionTest, CancelWritesNothing) {
  DosProfesores();
  const std::string antes = dir.read("prof.dbf");
  {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto& f = dynamic_cast<editors::TFormAnadirProfes&>(d);
      Bloque(f, 4);
      f.BCancelar->click();
      return f.result();
    });
    editors::AnadirDesdeMarco(nullptr, 'P');
  }
  EXPECT_EQ(Columna("prof.dbf", "ABREV"), (Textos{"Pr01", "Pr03"}));
  EXPECT_EQ(dir.read("prof.dbf"), antes);
}

TEST_F(BulkAdditionTest, ADepartmentGivesItsPrefixesAndIsMadeADepartment) {
  DosProfesores();
  editors::TFormAnadirProfes f;
  // The rows copied in with the box empty made the empty department.
  EXPECT_EQ(Columna("Depart.dbf", "DEP"), Textos{""});
  f.wwDBLookupDepartProf->lineEdit()->setText(QString::fromUtf8("Matemáticas"));
  EXPECT_EQ(f.EdAbrevEmpieza->text(), QStringLiteral("Ma"));
  EXPECT_EQ(f.EdNombreEmpieza->text(), QString::fromUtf8("Profesor Matemáticas"));
  Bloque(f, 1);
  const std::string mates = platform::utf8ToCp1252("Matemáticas");
  EXPECT_EQ(Nombre("proftemp.dbf", "Ma01"), "Profesor " + mates + " 1");
  EXPECT_EQ(ColumnaDonde("proftemp.dbf", "DEPART", "ABREV", "Ma01"), Textos{mates});
  EXPECT_EQ(Columna("Depart.dbf", "DEP"), (Textos{"", mates}));
}

// What is typed into a cell, its editor still open, is written at OK, as
// leaving the cell would write it: a department typed into its drop-down
// cell, a name typed into its text cell, OK pressed with the mouse.
TEST_F(BulkAdditionTest, WhatIsStillTypedIntoACellIsWrittenAtOk) {
  DosProfesores();
  for (const auto& [campo, texto] : {std::pair{"DEPART", "Lengua"}, std::pair{"NOMBRE", "Ana Maria"}}) {
    SCOPED_TRACE(campo);
    editors::TFormAnadirProfes f;
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    platform::DbGrid* g = f.Grid;
    platform::DbfItemModel* m = g->dataModel();
    ASSERT_TRUE(IrA(*m->cursor(), "Pr01"));
    g->setFocus();
    g->setCurrentIndex(m->index(m->currentRow(), m->columnOfField(campo)));
    testsupport::TypeKeys(QString::fromLatin1(texto));
    // The cell's editor holds the text.
    ASSERT_NE(g->indexWidget(g->currentIndex()), nullptr);
    QTest::mouseClick(f.BOK, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(ColumnaDonde("prof.dbf", campo, "ABREV", "Pr01"), Textos{texto});
  }
}

TEST_F(BulkAdditionTest, AnEditOfAnExistingTeacherKeepsItsSlot) {
  DosProfesores();
  editors::TFormAnadirProfes f;
  platform::DbfItemModel* m = f.Grid->dataModel();
  ASSERT_TRUE(m->setData(m->index(1, m->columnOfField("NOMBRE")), QStringLiteral("Blas Ruiz"), Qt::EditRole));
  f.BOK->click();
  EXPECT_EQ(Columna("prof.dbf", "ABREV"), (Textos{"Pr01", "Pr03"}));
  EXPECT_EQ(Nombre("prof.dbf", "Pr03"), "Blas Ruiz");
  EXPECT_EQ(ColumnaDonde("prof.dbf", "ID", "ABREV", "Pr03"), Textos{"1"});
}

// Typing in the grid loses nothing: a row whose abbreviation is typed over
// so that it sorts elsewhere, and a row added with the navigator's "+"
// (stored after the others once posted), keep the cursor, which Tab leads to
// the row's name, where the name typed next lands; the rows sort again when
// the dialog is left.
TEST_F(BulkAdditionTest, TypingAnAbbreviationAndThenANameLosesNothingTyped) {
  struct Caso {
    const char* que;
    bool nuevaFila;  // added with "+" after the last row, else the first row typed over
    const char* abrev;
    const char* nombre;
    const char* otro;  // a teacher that stays as it was
    const char* suNombre;
  };
  // One dialog after the other: the second finds what the first wrote.
  DosProfesores();
  for (const Caso& c : {Caso{"typed over", false, "Zz01", "Zoe", "Pr03", "Blas"},
                        Caso{"added with +", true, "Pr02", "Carmen", "Zz01", "Zoe"}}) {
    SCOPED_TRACE(c.que);
    editors::TFormAnadirProfes f;
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    platform::DbGrid* g = f.Grid;
    platform::DbfItemModel* m = g->dataModel();
    g->setFocus();
    g->setCurrentIndex(m->index(0, m->columnOfField("ABREV")));
    if (c.nuevaFila) {
      f.Navegador->button(platform::DbNavigator::Insert)->click();
      g->setFocus();
      g->setCurrentIndex(m->index(m->rowCount() - 1, m->columnOfField("ABREV")));
    }
    QTest::keyClick(g, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromLatin1(c.abrev));
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    // The cursor is on the row just typed, in its name, and edits it.
    const QModelIndex aqui = g->currentIndex();
    EXPECT_EQ(m->fieldNameOfColumn(aqui.column()), QStringLiteral("NOMBRE"));
    EXPECT_EQ(m->index(aqui.row(), m->columnOfField("ABREV")).data().toString(), QString::fromLatin1(c.abrev));
    QWidget* escribe = QApplication::focusWidget();
    ASSERT_TRUE(escribe && g->isAncestorOf(escribe)) << (escribe ? escribe->metaObject()->className() : "none");
    QTest::keyClicks(escribe, QString::fromLatin1(c.nombre));
    QTest::keyClick(escribe, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Nombre("proftemp.dbf", c.abrev), c.nombre);
    EXPECT_EQ(Nombre("proftemp.dbf", c.otro), c.suNombre);
    EXPECT_TRUE(ui->boxes.empty());
    f.BOK->click();
    EXPECT_EQ(Nombre("prof.dbf", c.abrev), c.nombre);
    EXPECT_EQ(Nombre("prof.dbf", c.otro), c.suNombre);
  }
}

// A row added by hand starts as a block row does: a teacher gets the daily
// limits and the department of the block (with a maximum of 0 hours a day
// it could never be placed), a room the block's building and capacity, both
// a free grid.
TEST_F(BulkAdditionTest, ARowAddedByHandTakesTheValuesOfABlockRow) {
  struct Caso {
    const char* abrev;
    bool aulas;
    bool flechaAbajo;  // Down on the last row, else the navigator's "+"
  };
  // One dialog after the other; each adds a row of its own.
  DosProfesores();
  model::MaxHorasDia = 5;
  model::MinHorasDia = 1;
  for (const Caso& c : {Caso{"PrMas", false, false}, Caso{"PrAbajo", false, true}, Caso{"AuMas", true, false}}) {
    SCOPED_TRACE(c.abrev);
    std::unique_ptr<editors::TFormAnadirRecursos> f;
    if (c.aulas) {
      auto a = std::make_unique<editors::TFormAnadirAulas>();
      a->EdEdificio->setText(QStringLiteral("Norte"));
      a->EdMaxAlumAula->setValue(25);
      f = std::move(a);
    } else {
      auto p = std::make_unique<editors::TFormAnadirProfes>();
      p->wwDBLookupDepartProf->lineEdit()->setText(QStringLiteral("Ciencias"));
      f = std::move(p);
    }
    f->show();
    QApplication::setActiveWindow(f.get());
    QApplication::processEvents();
    platform::DbGrid* g = f->Grid;
    platform::DbfItemModel* m = g->dataModel();
    if (c.flechaAbajo) {
      g->setFocus();
      g->setCurrentIndex(m->index(m->rowCount() - 1, m->columnOfField("ABREV")));
      QTest::keyClick(g, Qt::Key_Down);
    } else {
      f->Navegador->button(platform::DbNavigator::Insert)->click();
    }
    platform::DbfCursor& t = c.aulas ? data->TablaAulaTemp : data->TablaProfTemp;
    ASSERT_EQ(t.state(), platform::DbfState::Insert);
    t.setText("ABREV", c.abrev);
    ASSERT_TRUE(t.post());
    f->BOK->click();
    const char* tabla = c.aulas ? "aula.DBF" : "prof.dbf";
    EXPECT_EQ(ColumnaDonde(tabla, "CUAD1", "ABREV", c.abrev), Textos{std::string(200, '.')});
    if (c.aulas) {
      EXPECT_EQ(ColumnaDonde(tabla, "EDIFICIO", "ABREV", c.abrev), Textos{"N"});
      EXPECT_EQ(ColumnaDonde(tabla, "MAXALUM", "ABREV", c.abrev), Textos{"25"});
    } else {
      EXPECT_EQ(ColumnaDonde(tabla, "MAXHDIA", "ABREV", c.abrev), Textos{std::to_string(model::MaxHorasDia)});
      EXPECT_EQ(ColumnaDonde(tabla, "MINHDIA", "ABREV", c.abrev), Textos{std::to_string(model::MinHorasDia)});
      EXPECT_EQ(ColumnaDonde(tabla, "DEPART", "ABREV", c.abrev), Textos{"Ciencias"});
    }
    // The rows that were there keep what they had.
    EXPECT_EQ(Nombre("prof.dbf", "Pr03"), "Blas");
  }
}

// After "+" the keys the user types go into the new row, from its first
// field on: no click into the grid is needed.
TEST_F(BulkAdditionTest, PlusPutsTheCursorInTheNewRowsFirstField) {
  DosProfesores();
  editors::TFormAnadirProfes f;
  f.show();
  QApplication::setActiveWindow(&f);
  QApplication::processEvents();
  QTest::mouseClick(f.Navegador->button(platform::DbNavigator::Insert), Qt::LeftButton);
  QApplication::processEvents();
  testsupport::TypeKeys(QStringLiteral("Pr07"));
  testsupport::PressKey(Qt::Key_Tab);
  testsupport::TypeKeys(QStringLiteral("Carmen"));
  testsupport::PressKey(Qt::Key_Return);
  f.BOK->click();
  EXPECT_EQ(Nombre("prof.dbf", "Pr07"), "Carmen");
  EXPECT_EQ(Columna("prof.dbf", "ABREV"), (Textos{"Pr01", "Pr03", "Pr07"}));
}

// What is typed into a cell whose editor is still open is written before
// the navigator's "+" adds a row, which comes below the last one: teachers
// typed one after the other with "+" between, their names and departments
// never left with Tab or Enter, all arrive, in the order typed, and no
// empty row comes with them; a department typed over a block row too.
TEST_F(BulkAdditionTest, PlusKeepsWhatIsStillBeingTypedAndAddsBelowTheLastRow) {
  DosProfesores();
  editors::TFormAnadirProfes f;
  f.show();
  QApplication::setActiveWindow(&f);
  QApplication::processEvents();
  Bloque(f, 1);  // Pr02
  platform::DbGrid* g = f.Grid;
  platform::DbfItemModel* m = g->dataModel();
  QToolButton* mas = f.Navegador->button(platform::DbNavigator::Insert);
  // The block row's department, typed and left open.
  g->setFocus();
  const QModelIndex dep = m->index(2, m->columnOfField("DEPART"));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(dep).center());
  ASSERT_EQ(g->currentIndex(), dep);
  testsupport::TypeKeys(QStringLiteral("Lengua"));
  const struct {
    const char* abrev;
    const char* nombre;
    const char* departamento;  // none: the name is the last thing typed
  } nuevos[] = {{"Pr07", "Carmen", "Ciencias"}, {"Pr08", "Diego", nullptr}, {"Pr09", "Elena", "Arte"}};
  for (const auto& n : nuevos) {
    QTest::mouseClick(mas, Qt::LeftButton);
    QApplication::processEvents();
    // The new row is the last one.
    ASSERT_EQ(g->currentIndex().row(), m->rowCount() - 1);
    testsupport::TypeKeys(QString::fromLatin1(n.abrev));
    testsupport::PressKey(Qt::Key_Tab);
    testsupport::TypeKeys(QString::fromLatin1(n.nombre));
    if (n.departamento) {
      testsupport::PressKey(Qt::Key_Tab);
      testsupport::TypeKeys(QString::fromLatin1(n.departamento));
    }
  }
  QTest::mouseClick(mas, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Columna("proftemp.dbf", "ABREV"), (Textos{"Pr01", "Pr03", "Pr02", "Pr07", "Pr08", "Pr09"}));
  f.BOK->click();
  EXPECT_EQ(Columna("prof.dbf", "ABREV"), (Textos{"Pr01", "Pr03", "Pr02", "Pr07", "Pr08", "Pr09"}));
  EXPECT_EQ(Columna("prof.dbf", "NOMBRE"), (Textos{"Ana", "Blas", "Profesor 2", "Carmen", "Diego", "Elena"}));
  EXPECT_EQ(ColumnaDonde("prof.dbf", "DEPART", "ABREV", "Pr02"), Textos{"Lengua"});
  EXPECT_EQ(ColumnaDonde("prof.dbf", "DEPART", "ABREV", "Pr07"), Textos{"Ciencias"});
  EXPECT_EQ(ColumnaDonde("prof.dbf", "DEPART", "ABREV", "Pr09"), Textos{"Arte"});
}

// A number whose teacher was taken out of the work table still belongs to
// that teacher: a block does not hand it out again (the block row would
// overwrite the teacher at OK).
TEST_F(BulkAdditionTest, ABlockNeverReusesTheNumberOfATeacherLeftOutOfTheWorkTable) {
  DosProfesores();
  editors::TFormAnadirProfes f;
  platform::DbfCursor& t = data->TablaProfTemp;
  ASSERT_TRUE(IrA(t, "Pr03"));
  ASSERT_TRUE(t.remove());
  Bloque(f, 2);
  EXPECT_EQ(Columna("proftemp.dbf", "ABREV"), (Textos{"Pr01", "Pr02", "Pr04"}));
  f.BOK->click();
  EXPECT_EQ(Nombre("prof.dbf", "Pr03"), "Blas");
}

// The table holds at most MaxProfesores teachers: rows that find no slot
// are reported, and the edits of existing teachers after them still land.
TEST_F(BulkAdditionTest, AFullTableReportsTheRowsNotAddedAndStillWritesTheEdits) {
  DosProfesores();
  testsupport::AddTeacher("Zz", "Zoe");
  testsupport::FillEntityTables();
  // Every other slot is taken but one.
  for (int i = 3; i < model::MaxProfesores - 1; ++i) model::Profesores[i].Id = i;
  editors::TFormAnadirProfes f;
  Bloque(f, 3);
  platform::DbfCursor& t = data->TablaProfTemp;
  ASSERT_TRUE(IrA(t, "Zz"));
  t.edit();
  t.setText("NOMBRE", "Zoe Sanz");
  ASSERT_TRUE(t.post());
  f.BOK->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Columna("prof.dbf", "ABREV"), (Textos{"Pr01", "Pr03", "Zz", "Pr02"}));
  EXPECT_EQ(ColumnaDonde("prof.dbf", "ID", "ABREV", "Pr02"), Textos{std::to_string(model::MaxProfesores - 1)});
  EXPECT_EQ(Nombre("prof.dbf", "Zz"), "Zoe Sanz");
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("Pr04, Pr05"), std::string::npos) << ui->boxes[0].text;
}

TEST_F(BulkAdditionTest, MoreThanAHundredNewTeachersGetAsManySlots) {
  editors::TFormAnadirProfes f;
  Bloque(f, 99);
  Bloque(f, 51);
  f.BOK->click();
  const Textos ids = Columna("prof.dbf", "ID");
  ASSERT_EQ(ids.size(), 150u);
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 150u);
}

TEST_F(BulkAdditionTest, RoomsTakeTheBuildingsFirstLetterAndTheirCapacity) {
  testsupport::AddRoom("Au02");
  testsupport::FillEntityTables();
  editors::TFormAnadirAulas f;
  EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Añadir aulas"));
  f.EdEdificio->setText(QStringLiteral("Norte"));
  f.EdMaxAlumAula->setValue(25);
  Bloque(f, 2);
  f.BOK->click();
  EXPECT_EQ(Columna("aula.DBF", "ABREV"), (Textos{"Au02", "Au01", "Au03"}));
  EXPECT_EQ(Nombre("aula.DBF", "Au03"), "Aula 3");
  EXPECT_EQ(ColumnaDonde("aula.DBF", "EDIFICIO", "ABREV", "Au01"), Textos{"N"});
  EXPECT_EQ(ColumnaDonde("aula.DBF", "MAXALUM", "ABREV", "Au01"), Textos{"25"});
}

}  // namespace
