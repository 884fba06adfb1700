// Group creation from a template, driven through the dialog's widgets: the
// lists loaded from the template, moves between them, the group, lines and
// subject names written on distinct free slots, re-creation, deletion, and
// the refusals when slots run short.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <map>
#include <set>

#include "database/core/entity_tables.h"
#include "database/core/line_tables.h"
#include "editors/core/group_creation.h"
#include "editors/group_form.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "shell/core/template_store.h"
#include "platform/dbf_item_model.h"
#include "support/grid_typing.h"
#include "support/small_schools.h"
#include "template_fixture.h"

using testsupport::AsigPlantilla;
using testsupport::TemplateTest;

namespace {

using Textos = std::vector<std::string>;

class GroupCreationTest : public TemplateTest {
 protected:
  // The tiny school (groups 1A and 1B, ten lines, names MAT LEN ING CIE EF)
  // in its working tables, and the template "eso": level ESO course 1 with
  // MAT (common, 4 hours, 1.1.1.1), LEN (common) and FRA (optional).
  void SetUp() override {
    TemplateTest::SetUp();
    testsupport::BuildTinySchool();
    dataentry::LlenarTablaNomAsg();
    dataentry::LlenarTablaGrup();
    dataentry::LlenarTablaAsig();
    Plantilla("eso", {{"MAT", "MATEM", "Matemáticas"}, {"LEN", "LENGUA", "Lengua"}, {"FRA", "FRANCES", "Francés"}},
              "ESO", "1", {{"MAT", "C", "4", "1.1.1.1"}, {"LEN", "C", "3"}, {"FRA", "O", "2"}});
    editors::FijarPlantillaActual("eso");
  }

  // The group's list in the order its grid shows.
  Textos Lista() {
    platform::DbfCursor& t = data->TablaAsigTemp;
    Textos r;
    for (uint32_t fila : t.visibleRows()) r.push_back(t.textAt(fila, t.fieldIndexChecked("ASIG")));
    return r;
  }
  Textos Optativas(editors::TFormAnadirGrupo& f) {
    Textos r;
    for (int i = 0; i < f.SGOptativas->rowCount(); ++i)
      if (auto* it = f.SGOptativas->item(i, 0); it && !it->text().isEmpty()) r.push_back(it->text().toStdString());
    return r;
  }
  Textos Lineas(const char* campo, const char* grupo) { return ColumnaDonde("asig.dbf", campo, "GRUP", grupo); }
  // Types the shift and the group letter as the user does.
  void Grupo(editors::TFormAnadirGrupo& f, const char* turno, const char* letra) {
    f.EdTurno->setText(QString::fromUtf8(turno));
    f.EdGrupo->setText(QString::fromUtf8(letra));
  }
};

TEST(AbreviaturaGrupo, FirstCharacterOfShiftLevelCourseAndLetter) {
  EXPECT_EQ(editors::AbreviaturaGrupo("M", "ESO", "1", "A"), "ME1A");
  EXPECT_EQ(editors::AbreviaturaGrupo("", "ESO", "2", "B"), "E2B");
  EXPECT_EQ(editors::AbreviaturaGrupo("T", "BACH", "", ""), "TB");
}

TEST_F(GroupCreationTest, ATemplateGroupIsWrittenWithItsLinesAndNamesOnFreeSlots) {
  editors::TFormAnadirGrupo f;
  EXPECT_EQ(f.cbPlantillas->currentText(), QStringLiteral("eso"));
  EXPECT_EQ(f.wwDBLookupComboNivCur->text(), QStringLiteral("ESO1"));
  EXPECT_EQ(f.lnivelcur->text(), QStringLiteral("ESO 1"));
  Grupo(f, "M", "A");
  EXPECT_EQ(f.EdAbrev->text(), QStringLiteral("ME1A"));
  EXPECT_EQ(Lista(), (Textos{"MAT", "LEN"}));
  EXPECT_EQ(Optativas(f), Textos{"FRA"});
  EXPECT_EQ(f.SGOptativas->item(0, 1)->text(), QString::fromUtf8("Francés"));

  f.SGOptativas->setCurrentCell(0, 0);
  f.SBDer->click();
  EXPECT_EQ(Lista(), (Textos{"MAT", "LEN", "FRA"}));
  EXPECT_TRUE(Optativas(f).empty());
  f.BCrearGrupo->click();
  EXPECT_TRUE(ui->boxes.empty());

  // The group in the first free group slot, after the two there.
  EXPECT_EQ(ColumnaDonde("grup.DBF", "ID", "ABREV", "ME1A"), Textos{"2"});
  EXPECT_EQ(ColumnaDonde("grup.DBF", "N", "ABREV", "ME1A"), Textos{"30"});
  EXPECT_EQ(ColumnaDonde("grup.DBF", "NIVEL", "ABREV", "ME1A"), Textos{"ESO"});
  EXPECT_EQ(ColumnaDonde("grup.DBF", "TURNO", "ABREV", "ME1A"), Textos{"M"});
  EXPECT_EQ(ColumnaDonde("grup.DBF", "CUAD2", "ABREV", "ME1A"), Textos{std::string(200, '.')});
  // Its lines on the line slots after the ten in use.
  EXPECT_EQ(Lineas("ASIG", "ME1A"), (Textos{"MAT", "LEN", "FRA"}));
  EXPECT_EQ(Lineas("ID", "ME1A"), (Textos{"10", "11", "12"}));
  EXPECT_EQ(Lineas("NHORAS", "ME1A"), (Textos{"4", "3", "2"}));
  EXPECT_EQ(Lineas("SESI", "ME1A"), (Textos{"1.1.1.1", "", ""}));
  // FRA was the one name missing: it takes the template's name and the
  // palette colour of its slot; the names are numbered in abbreviation order.
  EXPECT_EQ(ColumnaDonde("Nomasg.dbf", "NOMBRE", "ABREV", "FRA"), Textos{platform::utf8ToCp1252("Francés")});
  EXPECT_EQ(ColumnaDonde("Nomasg.dbf", "ID", "ABREV", "FRA"), Textos{"5"});
  EXPECT_EQ(ColumnaDonde("Nomasg.dbf", "COLORFONDO", "ABREV", "FRA"),
            Textos{std::to_string(model::PaletaColores[5])});
  EXPECT_EQ(ColumnaDonde("Nomasg.dbf", "POND", "ABREV", "FRA"), Textos{"2"});
  EXPECT_EQ(ColumnaDonde("Nomasg.dbf", "N", "ABREV", "CIE"), Textos{"1"});
  EXPECT_EQ(ColumnaDonde("Nomasg.dbf", "N", "ABREV", "MAT"), Textos{"6"});
  EXPECT_EQ(f.wwDBGridGrupos->model()->rowCount(), 3);
}

TEST_F(GroupCreationTest, CreatingTheGroupAgainReplacesItsLines) {
  editors::TFormAnadirGrupo f;
  Grupo(f, "M", "A");
  f.BCrearGrupo->click();
  // A field the list does not hold is not carried over.
  {
    platform::DbfCursor l(data->Database, "asig.dbf");
    l.open();
    l.setIndexName("ASIG");
    ASSERT_TRUE(l.findKey({"MAT"}));
    while (l.text("GRUP") != "ME1A") l.next();
    l.edit();
    l.setText("AULA1", "LAB");
    l.post();
  }
  // The abbreviation typed again loads the group's lines.
  f.EdAbrev->setText(QStringLiteral("ME1"));
  f.EdAbrev->setText(QStringLiteral("ME1A"));
  EXPECT_EQ(Lista(), (Textos{"LEN", "MAT"}));
  EXPECT_EQ(Optativas(f), Textos{"FRA"});
  f.BCrearGrupo->click();
  EXPECT_EQ(Lineas("ASIG", "ME1A"), (Textos{"LEN", "MAT"}));
  EXPECT_EQ(Lineas("AULA1", "ME1A"), (Textos{"", ""}));
  EXPECT_EQ(ColumnaDonde("grup.DBF", "ID", "ABREV", "ME1A"), Textos{"2"});
  const Textos ids = Columna("asig.dbf", "ID");
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
}

// The lines of a group of the document are deleted first and free their
// records, so the new lines may take those slots (here the only ones left).
TEST_F(GroupCreationTest, RecreatingADocumentGroupReusesTheSlotsOfItsLines) {
  for (int i = 10; i < model::MaxLineasAsig; ++i) model::LineasAsig[i].Id = i;
  editors::TFormAnadirGrupo f;
  f.EdAbrev->setText(QStringLiteral("1A"));
  EXPECT_EQ(Lista(), (Textos{"CIE", "EF", "ING", "LEN", "MAT"}));
  EXPECT_EQ(Optativas(f), Textos{"FRA"});
  f.BCrearGrupo->click();
  EXPECT_TRUE(ui->boxes.empty());
  const Textos ids = Lineas("ID", "1A");
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), (std::set<std::string>{"0", "1", "2", "3", "4"}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(model::LineasAsig[i].Id, model::SinValor) << i;
  EXPECT_EQ(Lineas("ID", "1B").size(), 5u);
}

TEST_F(GroupCreationTest, TwoGroupsOfOneOpeningShareNoSlotAndADeletedOneFreesIt) {
  editors::TFormAnadirGrupo f;
  Grupo(f, "M", "A");
  f.BCrearGrupo->click();
  Grupo(f, "M", "B");
  EXPECT_EQ(Lista(), (Textos{"MAT", "LEN"}));
  f.BCrearGrupo->click();
  EXPECT_EQ(ColumnaDonde("grup.DBF", "ID", "ABREV", "ME1B"), Textos{"3"});
  EXPECT_EQ(Lineas("ID", "ME1B"), (Textos{"12", "13"}));

  // Deleted in the groups grid: its lines go and its slot is free again.
  ASSERT_TRUE(f.TablaGrup2.findKey({40}));
  ui->answers.push_back(platform::Answer::Yes);
  EXPECT_TRUE(f.wwDBNavigator2->press(platform::DbNavigator::Delete));
  EXPECT_TRUE(Lineas("ID", "ME1B").empty());
  Grupo(f, "M", "C");
  f.BCrearGrupo->click();
  EXPECT_EQ(ColumnaDonde("grup.DBF", "ID", "ABREV", "ME1C"), Textos{"3"});
}

TEST_F(GroupCreationTest, ChoosingAGroupInTheGridLoadsItIntoTheBoxes) {
  editors::TFormAnadirGrupo f;
  Grupo(f, "M", "A");
  f.BCrearGrupo->click();
  Grupo(f, "", "B");
  ASSERT_TRUE(f.TablaGrup2.findKey({30}));
  f.wwDBGridGruposRowChanged();
  EXPECT_EQ(f.EdTurno->text(), QStringLiteral("M"));
  EXPECT_EQ(f.EdGrupo->text(), QStringLiteral("A"));
  EXPECT_EQ(f.EdAbrev->text(), QStringLiteral("ME1A"));
  EXPECT_EQ(Lista(), (Textos{"LEN", "MAT"}));
}

// Slots are counted before anything is written: a creation that would run
// out is refused whole, with a message.
TEST_F(GroupCreationTest, AGroupThatFindsTooFewLineSlotsIsRefusedAndNothingIsWritten) {
  for (int i = 11; i < model::MaxLineasAsig; ++i) model::LineasAsig[i].Id = i;  // one slot left
  editors::TFormAnadirGrupo f;
  Grupo(f, "M", "A");
  const Textos grupos = Columna("grup.DBF", "ABREV"), lineas = Columna("asig.dbf", "ID");
  f.BCrearGrupo->click();
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("ME1A"), std::string::npos);
  EXPECT_EQ(Columna("grup.DBF", "ABREV"), grupos);
  EXPECT_EQ(Columna("asig.dbf", "ID"), lineas);
}

// "3 - Crear grupo" before the group's letter is typed, or with the
// abbreviation cleared, writes nothing and says what is missing; the box
// waits for it. With the letter typed the same press creates the group.
TEST_F(GroupCreationTest, ANewGroupWithoutItsLetterOrAbbreviationIsRefusedWithAMessage) {
  struct Caso {
    const char* que;
    const char* letra;
    const char* abrev;  // typed over the one formed, when not null
    const char* dice;   // part of the message
    const char* caja;   // the box that gets the focus
  };
  for (const Caso& c : {Caso{"no letter", "", nullptr, "letra del grupo", "EdGrupo"},
                        Caso{"no abbreviation", "A", "", "abreviatura", "EdAbrev"}}) {
    SCOPED_TRACE(c.que);
    ui->boxes.clear();
    editors::TFormAnadirGrupo f;
    f.show();
    Grupo(f, "", c.letra);
    if (c.abrev) f.EdAbrev->setText(QString::fromUtf8(c.abrev));
    const Textos grupos = Columna("grup.DBF", "ABREV"), lineas = Columna("asig.dbf", "ID");
    f.BCrearGrupo->click();
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_NE(ui->boxes[0].text.find(c.dice), std::string::npos) << ui->boxes[0].text;
    EXPECT_EQ(Columna("grup.DBF", "ABREV"), grupos);
    EXPECT_EQ(Columna("asig.dbf", "ID"), lineas);
    EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName().toStdString() : "", c.caja);
  }
  editors::TFormAnadirGrupo f;
  Grupo(f, "", "C");
  f.BCrearGrupo->click();
  EXPECT_EQ(ui->boxes.size(), 1u);  // no new message
  EXPECT_EQ(Lineas("ASIG", "E1C"), (Textos{"MAT", "LEN"}));
}

TEST_F(GroupCreationTest, MovingAllBackEndsOnARowWithoutSubject) {
  editors::TFormAnadirGrupo f;
  Grupo(f, "M", "A");
  platform::DbfCursor& t = data->TablaAsigTemp;
  t.append();
  t.setText("PROF", "PR1");
  ASSERT_TRUE(t.post());
  f.SIzqTodo->click();
  EXPECT_EQ(Lista(), Textos{""});
  EXPECT_EQ(Optativas(f), (Textos{"FRA", "MAT", "LEN"}));
  EXPECT_EQ(f.SGOptativas->item(1, 1)->text(), QString::fromUtf8("Matemáticas"));
}

// The group's list takes no typing into the rows it has, but the row added
// with "+" takes what is typed, as a new user types it: the subject, then,
// once it is stored, the teacher beside it.
// Typing goes into the cell shown, in any row, as in every grid of the
// program: a teacher typed into the Prof. cell of a template row takes no
// double click first, a row added with "+" takes typing too, and a teacher
// still being typed into its cell when "3 - Crear grupo" is pressed reaches
// the group's line.
TEST_F(GroupCreationTest, TypingGoesIntoAnyRowAndCreatingTheGroupKeepsWhatACellStillHolds) {
  editors::TFormAnadirGrupo f;
  f.show();
  QApplication::setActiveWindow(&f);
  Grupo(f, "", "A");
  ASSERT_EQ(Lista(), (Textos{"MAT", "LEN"}));
  platform::DbGrid* g = f.DBGridAsigGrup;
  platform::DbfItemModel* m = g->dataModel();
  platform::DbfCursor& t = data->TablaAsigTemp;
  g->setFocus();
  g->setCurrentIndex(m->index(0, m->columnOfField("PROF")));
  QApplication::processEvents();
  testsupport::TypeKeys(QStringLiteral("PR1"));
  testsupport::PressKey(Qt::Key_Return);
  EXPECT_EQ(t.text("ASIG"), "MAT");
  EXPECT_EQ(t.text("PROF"), "PR1");

  QTest::mouseClick(f.wwDBNavigator1->button(platform::DbNavigator::Insert), Qt::LeftButton);
  QApplication::processEvents();
  testsupport::TypeKeys(QStringLiteral("CIE"));
  testsupport::PressKey(Qt::Key_Return);
  const Textos lista = Lista();
  EXPECT_EQ(std::set<std::string>(lista.begin(), lista.end()), (std::set<std::string>{"MAT", "LEN", "CIE"}));
  EXPECT_EQ(lista.size(), 3u);
  EXPECT_EQ(t.text("ASIG"), "CIE");
  testsupport::PressKey(Qt::Key_Right);
  testsupport::TypeKeys(QStringLiteral("PR2"));
  ASSERT_NE(g->indexWidget(g->currentIndex()), nullptr);

  QTest::mouseClick(f.BCrearGrupo, Qt::LeftButton);
  EXPECT_TRUE(ui->boxes.empty());
  const Textos asig = Lineas("ASIG", "E1A"), prof = Lineas("PROF", "E1A");
  ASSERT_EQ(asig.size(), prof.size());
  std::map<std::string, std::string> profDe;
  for (size_t i = 0; i < asig.size(); ++i) profDe[asig[i]] = prof[i];
  EXPECT_EQ(profDe, (std::map<std::string, std::string>{{"MAT", "PR1"}, {"LEN", ""}, {"CIE", "PR2"}}));
}

// The optional list has room for every subject: a level with more than
// 100 optional ones lists them all, a subject moved back to a full list
// is kept, and a subject moved out frees the last row.
TEST_F(GroupCreationTest, TheOptionalListGrowsAndKeepsNoDuplicateRow) {
  std::vector<AsigPlantilla> muchas{{"MAT", "C", "4"}};
  std::vector<std::string> abrevs;
  for (int i = 0; i < 100; ++i) {
    char a[8];
    std::snprintf(a, sizeof a, "O%03d", i);
    abrevs.push_back(a);
  }
  for (const std::string& a : abrevs) muchas.push_back({a.c_str(), "O", "1"});
  Curso("eso", "ESO", "2", muchas);
  editors::TFormAnadirGrupo f;
  f.wwDBLookupComboNivCur->setText(QStringLiteral("ESO2"));
  Grupo(f, "", "A");
  EXPECT_EQ(f.EdAbrev->text(), QStringLiteral("E2A"));
  ASSERT_EQ(Optativas(f).size(), 100u);

  // Out of a full list: the rows move up and the last one is free.
  f.SGOptativas->setCurrentCell(0, 0);
  f.SBDer->click();
  EXPECT_EQ(f.SGOptativas->item(98, 0)->text(), QStringLiteral("O099"));
  EXPECT_TRUE(f.SGOptativas->item(99, 0)->text().isEmpty());
  EXPECT_EQ(Lista(), (Textos{"MAT", "O000"}));

  // Back into a list of 99, then of 100: both kept, the grid grows.
  platform::DbfCursor& t = data->TablaAsigTemp;
  t.first();
  f.SBIzq->click();
  t.first();
  f.SBIzq->click();
  EXPECT_EQ(f.SGOptativas->rowCount(), 101);
  EXPECT_EQ(f.SGOptativas->item(99, 0)->text(), QStringLiteral("MAT"));
  EXPECT_EQ(f.SGOptativas->item(100, 0)->text(), QStringLiteral("O000"));
  EXPECT_TRUE(Lista().empty());
}

}  // namespace
