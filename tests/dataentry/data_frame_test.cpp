// The data-entry frame driven as a user does: filling from memory and
// storing back, the tabs with their detail lines, the commit on leaving a
// tab, the line grid's normalisation and key filter.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstring>

#include "data_frame_fixture.h"
#include "database/core/error_table.h"
#include "database/core/line_tables.h"
#include "editors/core/data_validation.h"
#include "model/data_preparation.h"
#include "model/manual_edit.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_navigator.h"
#include "platform/dbf_item_model.h"
#include "platform/qt_text.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"

using namespace model;
using testsupport::DataFrameTest;

TEST_F(DataFrameTest, FillingAndStoringBackLeavesTheModelAsItWas) {
  // A free record among the subject names: the rows are numbered 1..n in
  // memory order without it.
  testsupport::AddSubjectName("LIBRE");
  const int libre = NumNombresAsig - 1;
  testsupport::AddSubjectName("ZZZ");
  std::memset(&NombresAsig[libre], 0, sizeof NombresAsig[libre]);
  NombresAsig[libre].Id = SinValor;
  Open(0, false);
  const std::string antes = shell::ImagenDocumento();

  platform::DbfCursor nombres(M().Database, "nomasg.dbf");
  nombres.setIndexName("");  // the order they were written in
  nombres.open();
  int n = 0;
  for (nombres.first(); !nombres.eof(); nombres.next()) {
    EXPECT_NE(nombres.asInt("ID"), libre);
    EXPECT_EQ(nombres.asInt("N"), ++n) << nombres.text("ABREV");
  }
  EXPECT_EQ(n, NumNombresAsig - 1);
  nombres.close();

  F().GuardarTablasEnMemoria();
  const std::string despues = shell::ImagenDocumento();
  ASSERT_EQ(despues.size(), antes.size());
  const auto dif = std::mismatch(antes.begin(), antes.end(), despues.begin());
  EXPECT_EQ(dif.first, antes.end()) << "first difference at byte " << (dif.first - antes.begin()) << ": " << ::testing::PrintToString(antes.substr(std::max<long>(0, dif.first - antes.begin() - 40), 60)) << " / " << ::testing::PrintToString(despues.substr(std::max<long>(0, dif.first - antes.begin() - 40), 60));
  EXPECT_EQ(NombresAsig[libre].Id, SinValor);
}

TEST_F(DataFrameTest, TabsComeInOrderAndTheOptionsShowTheirs) {
  Open();
  const char* tabs[] = {"TabNomAsg", "TabProfes", "TabGrupos", "TabAulas", "TabDepart", "TabPGA",
                        "TabAsig",   "TabAsigProf", "TabConex", "TabResPref", "TabComent"};
  ASSERT_EQ(F().PageControl->count(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(F().PageControl->widget(i)->objectName(), tabs[i]);
  // The school has lines with the indeterminate teacher: its tab shows; the
  // cross table is not asked for.
  EXPECT_TRUE(F().PageControl->isTabVisible(F().PageControl->indexOf(F().TabAsigProf)));
  EXPECT_FALSE(F().PageControl->isTabVisible(F().PageControl->indexOf(F().TabPGA)));
  EXPECT_EQ(F().PestanaActiva(), F().TabNomAsg);
  EXPECT_EQ(F().DatasetActual, &M().TablaNomAsg);
}

TEST_F(DataFrameTest, EntityTabsListTheLinesOfTheirCurrentRow) {
  Open();
  struct Caso {
    QWidget* tab;
    platform::DbNavigator* nav;
    platform::DbGrid* grid;
    std::string fila;
    std::vector<std::string> asignaturas;  // sorted
  };
  const Caso casos[] = {
      {F().TabProfes, F().wwDBNavigatorProf, F().DBGridAsigProf, "PR3", {"EF", "EF", "ETI", "ING", "ING"}},
      {F().TabProfes, F().wwDBNavigatorProf, F().DBGridAsigProf, "*", {"MUS"}},
      {F().TabGrupos, F().wwDBNavigatorGrup, F().DBGridAsigGrup, "1B",
       {"CIE", "DIB", "EF", "ETI", "ING", "LEN", "MAT", "TEC"}},
      // DIB 1B has the rooms A1 and A2: it is listed under the "*" row only.
      {F().TabAulas, F().wwDBNavigatorAula, F().DBGridAsigAula, "A1", {"ING", "LEN", "MAT", "MUS", "REL"}},
      {F().TabAulas, F().wwDBNavigatorAula, F().DBGridAsigAula, "*", {"DIB"}},
      {F().TabConex, F().wwDBNavigatorConex, F().DBGridConex, "001", {"ETI", "REL"}},
      {F().TabConex, F().wwDBNavigatorConex, F().DBGridConex, "002", {"TEC", "TEC"}},
  };
  for (const Caso& c : casos) {
    Tab(c.tab);
    NavigateTo(c.nav, c.fila);
    std::vector<std::string> lineas = Column(c.grid, "ASIG");
    std::sort(lineas.begin(), lineas.end());
    EXPECT_EQ(lineas, c.asignaturas) << c.fila;
  }
  // Shown, a tab orders its lines by its sort field; each shows the number
  // it has among all lines, as the "Asignaturas" grid does.
  Tab(F().TabProfes);
  NavigateTo(F().wwDBNavigatorProf, "PR3");
  Tab(F().TabGrupos);
  Tab(F().TabProfes);
  EXPECT_EQ(Column(F().DBGridAsigProf, "ASIG"), (std::vector<std::string>{"EF", "EF", "ETI", "ING", "ING"}));
  EXPECT_EQ(Column(F().DBGridAsigProf, "N"), (std::vector<std::string>{"4", "5", "6", "7", "8"}));
}

TEST_F(DataFrameTest, LeavingATabCommitsAndValidatesIt) {
  // A teacher without abbreviation: its row shows the message when the
  // teachers tab is left; a valid abbreviation typed in clears it.
  Profesores[3].ABREV[0] = 0;
  Open();
  Tab(F().TabProfes);
  Tab(F().TabGrupos);
  auto sinAbrev = [this] {
    for (const std::string& e : Errors())
      if (e.find("sin abreviatura") != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(sinAbrev());
  EXPECT_EQ(database::HayErrores, 1);
  // The error list shows the rows.
  EXPECT_GT(F().gridErrores->dataModel()->rowCount(), 1);

  Tab(F().TabProfes);
  NavigateTo(F().wwDBNavigatorProf, "");
  TypeInto(F().wwDBEditAbrevProf, "PR4");
  EXPECT_STREQ(Profesores[3].ABREV, "PR4");
  Tab(F().TabGrupos);
  EXPECT_FALSE(sinAbrev());
  EXPECT_EQ(shell::ArchivoModificado, 1);
  EXPECT_EQ(CambiosSinConfirmar, 0);
}

TEST_F(DataFrameTest, LineGridStoresAndNormalisesWhatIsTyped) {
  // Numbers of the rows are the entities' N, never their record index.
  Profesores[1].N = 20;
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  platform::DbfCursor& t = M().TablaAsig;
  // A new line: rooms typed into the second and fourth room columns close up.
  t.last();
  g->setFocus();
  QTest::keyClick(g, Qt::Key_Down);
  ASSERT_EQ(t.state(), platform::DbfState::Insert);
  const int fila = g->dataModel()->currentRow();
  const int id = t.asInt("ID");
  TypeInto(g, fila, "AULA1", "A2");
  TypeInto(g, g->dataModel()->currentRow(), "AULA3", "A4");
  EXPECT_EQ(t.text("AULA0"), "A2");
  EXPECT_EQ(t.text("AULA1"), "A4");
  EXPECT_EQ(t.text("AULA3"), "");
  EXPECT_STREQ(LineasAsig[id].AULA[0], "A2");
  EXPECT_STREQ(LineasAsig[id].AULA[1], "A4");
  EXPECT_EQ(LineasAsig[id].AULA[3][0], 0);
  EXPECT_EQ(t.asInt("AULAN"), Variable);

  // A connection number is written with three digits.
  TypeInto(g, g->dataModel()->currentRow(), "NCON", "5");
  EXPECT_EQ(t.text("NCON"), "005");
  EXPECT_EQ(LineasAsig[id].NCON, 5);
  // The teacher's number, not its record index.
  TypeInto(g, g->dataModel()->currentRow(), "PROF", "PR2");
  EXPECT_EQ(LineasAsig[id].IndProfesor, 1);
  EXPECT_EQ(t.asInt("PROFN"), 20);
  TypeInto(g, g->dataModel()->currentRow(), "PROF", "*");
  EXPECT_EQ(t.asInt("PROFN"), Variable);

  // '"' typed into the hours gives the half character.
  TypeInto(g, g->dataModel()->currentRow(), "NHORAS", "1\"");
  EXPECT_EQ(t.text("NHORAS"), "1\xBD");
  EXPECT_STREQ(LineasAsig[id].NHORAS, "1\xBD");
}

TEST_F(DataFrameTest, KeyFilterOfTheLineGrids) {
  Open();
  struct Caso {
    const char* campo;
    char tecla;
    bool acepta;
    char16_t resultado;
  };
  const Caso casos[] = {
      {"NHORAS", '"', true, 0xBD}, {"SESI", '"', true, 0xBD},  {"SESICON", '"', true, 0xBD},
      {"NHORAS", '3', true, '3'},  {"NHORAS", '.', false, 0},  {"NHORAS", ' ', false, 0},
      {"SESI", '.', true, '.'},    {"SESI", '(', false, 0},    {"SESICON", '(', true, '('},
      {"SESICON", ')', true, ')'}, {"SESICON", 'x', false, 0}, {"NALUM", '7', true, '7'},
      {"NALUM", ' ', false, 0},    {"NCON", 'a', false, 0},    {"NCONFLEX", '1', true, '1'},
      {"ASIG", '"', true, '"'},    {"GRUP", ' ', true, ' '},
  };
  for (const Caso& c : casos) {
    QChar tecla = QLatin1Char(c.tecla);
    EXPECT_EQ(F().DBGridAsigKeyPress(c.campo, tecla), c.acepta) << c.campo << " " << c.tecla;
    if (c.acepta) EXPECT_EQ(tecla.unicode(), c.resultado) << c.campo << " " << c.tecla;
  }
  // Typed directly, '½' itself is refused.
  QChar media(0xBD);
  EXPECT_FALSE(F().DBGridAsigKeyPress("SESI", media));
}

TEST_F(DataFrameTest, IndeterminateTeacherLinesGetOneTeacherSubjectRow) {
  // Two "*" lines of one subject for groups of one level and course.
  testsupport::AddLine({.asig = "TUT", .grupo = "1A", .prof = "*", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"});
  testsupport::AddLine({.asig = "TUT", .grupo = "1B", .prof = "*", .aulas = {"A2"}, .nhoras = "1", .sesi = "1"});
  Open();
  const int filas = NumAsigProf;
  Tab(F().TabAsig);
  Tab(F().TabComent);
  ASSERT_EQ(NumAsigProf, filas + 1);
  const TAsigProf& r = AsigProfs[NumAsigProf - 1];
  EXPECT_STREQ(r.ASIG, "TUT");
  EXPECT_STREQ(r.NIVEL, "ESO");
  EXPECT_STREQ(r.CURSO, "1");
  // It reaches the teacher-subjects tab.
  Tab(F().TabAsigProf);
  EXPECT_NE(RowOf(F().DBGridAsigDeProf, "ASIG", "TUT"), -1);
}

TEST_F(DataFrameTest, CommentTabShowsAndKeepsTheComment) {
  std::strcpy(ComentarioDatos, "abc\r\n");
  Open();
  Tab(F().TabComent);
  EXPECT_EQ(F().MemoComent->toPlainText(), "abc");
  F().MemoComent->setPlainText(QString(1300, QLatin1Char('x')));
  Tab(F().TabNomAsg);
  EXPECT_EQ(std::strlen(ComentarioDatos), 1190u);
}

TEST_F(DataFrameTest, FullStoreKeepsACommentNeverShown) {
  std::strcpy(ComentarioDatos, "privado");
  Open();
  F().GuardarTablasEnMemoria();
  EXPECT_STREQ(ComentarioDatos, "privado");
}

TEST_F(DataFrameTest, StoringAllLinesVisitsEveryRowWhateverItsOrder) {
  Open();
  // Ordered by the first room, a line whose room is typed in the second
  // room column moves when it is closed up: every line is still stored.
  platform::DbfCursor& t = M().TablaAsig;
  t.setIndexName("AULA0");
  ASSERT_TRUE(t.findKey({std::string("A2")}));
  const int movida = t.asInt("ID");
  t.edit();
  t.setText("AULA0", "");
  t.setText("AULA1", "A2");
  ASSERT_TRUE(t.post());
  const int lineas = NumLineasAsig;
  F().GuardarTablasEnMemoria();
  EXPECT_EQ(NumLineasAsig, lineas);
  for (int l = 0; l < lineas; ++l) EXPECT_EQ(LineasAsig[l].Id, l);
  EXPECT_STREQ(LineasAsig[movida].AULA[0], "A2");
}

TEST_F(DataFrameTest, ANameUsedAsAnActivityStaysOne) {
  std::strcpy(LineasAsig[school.tiny.lineas[4]].ACTIV, "EF");
  Open();
  F().GuardarTablasEnMemoria();
  const int ef = school.tiny.lineas[4];
  EXPECT_EQ(LineasAsig[ef].IndActividad, 4);
  // The store of the lines came after the names: a second store sees the
  // activity and keeps EF an activity whatever the grid says.
  F().GuardarTablasEnMemoria();
  EXPECT_EQ(NombresAsig[4].ACTIV, 1);
  // Names no line uses as activity stay as they are (free line records
  // name no activity).
  EXPECT_EQ(NombresAsig[0].ACTIV, 0);
}

TEST_F(DataFrameTest, FillsCorrectColoursAndSplitTheGrid) {
  NombresAsig[1].COLORFONDO = 16777215;
  NombresAsig[2].COLORFUENT = 16777216;
  NombresAsig[3].ESTILOFOND = 8;
  NumDias = 7;
  NumHoras = 20;
  std::memset(Profesores[0].Cuadro, 'x', CeldasPorCapa);
  Open(0, false);
  EXPECT_EQ(NombresAsig[1].COLORFONDO, ObtenerColorConexion(1));
  EXPECT_EQ(NombresAsig[2].COLORFUENT, 0);
  EXPECT_EQ(NombresAsig[3].ESTILOFOND, 0);
  platform::DbfCursor& p = M().TablaProf;
  p.setIndexName("ABREV");
  ASSERT_TRUE(p.findKey({std::string("PR1")}));
  EXPECT_EQ(p.text("CUAD1"), std::string(200, 'x'));
  EXPECT_EQ(p.text("CUAD2"), std::string(80, 'x'));
  // A line without connection or pupils shows empty cells.
  platform::DbfCursor& t = M().TablaAsig;
  t.setIndexName("ID");
  ASSERT_TRUE(t.findKey({0}));
  EXPECT_EQ(t.text("NCON"), "");
  EXPECT_EQ(t.text("NALUM"), "");
  EXPECT_EQ(t.text("NIVELCON"), "");
  NumDias = 5;
  NumHoras = 6;
}

TEST_F(DataFrameTest, StoredLineNumbersOutsideTheirRangeBecomeNone) {
  Open(0, false);
  platform::DbfCursor& t = M().TablaAsig;
  t.setIndexName("ID");
  ASSERT_TRUE(t.findKey({0}));
  struct Caso {
    const char* campo;
    const char* texto;
    int esperado;
  };
  const Caso casos[] = {{"NIVELCON", "0", SinValor}, {"NIVELCON", "21", SinValor}, {"NIVELCON", "20", 20},
                        {"NCON", "0", SinValor},     {"NCON", "", SinValor},        {"NCON", "7", 7},
                        {"NCONFLEX", "12x", SinValor}, {"NALUM", "25", 25}};
  for (const Caso& c : casos) {
    t.edit();
    t.setText(c.campo, c.texto);
    ASSERT_TRUE(t.post());
    dataentry::GuardarLineaAsig(t, 0);
    const TLineaAsig& l = LineasAsig[0];
    const int valor = std::string(c.campo) == "NIVELCON" ? l.NIVELCON
                      : std::string(c.campo) == "NCON"   ? l.NCON
                      : std::string(c.campo) == "NCONFLEX" ? l.NCONFLEX
                                                           : l.NALUM;
    EXPECT_EQ(valor, c.esperado) << c.campo << " " << c.texto;
  }
  // A refused number keeps what was typed; an accepted one gets three digits.
  EXPECT_EQ(t.text("NCONFLEX"), "12x");
  EXPECT_EQ(t.text("NCON"), "007");
}

TEST_F(DataFrameTest, LevelAndCourseListFromTheGroups) {
  testsupport::AddGroup("2A", "ESO", "2", "A");
  Open(0, false);
  auto filas = [this] {
    std::vector<std::string> v;
    platform::DbfCursor& nc = M().TablaNivCur;
    nc.setIndexName("");
    for (nc.first(); !nc.eof(); nc.next()) v.push_back(nc.text("NIVEL") + "/" + nc.text("CURSO"));
    return v;
  };
  F().ConstruirNivCur(1);
  EXPECT_EQ(filas(), (std::vector<std::string>{"/", "ESO/", "ESO/1", "ESO/2"}));
  F().ConstruirNivCur(2);
  EXPECT_EQ(filas(), (std::vector<std::string>{"/", "ESO/1", "ESO/2"}));
}

// The use counters of the teacher-subject rows are the placed lines' chosen
// teachers, which the working table does not hold: storing the rows back,
// all of them on leaving the frame or one typed into, leaves each counter
// what the placed sessions give.
TEST_F(DataFrameTest, StoringTheTeacherSubjectRowsKeepsTheirUseCounters) {
  ASSERT_GT(testsupport::PlaceWithChosenTeachers(), 10);
  const int usos = AsigProfs[school.filaAsigProf].Usos[0];
  ASSERT_GT(usos, 0);
  Open();
  F().GuardarTablasEnMemoria();
  EXPECT_TRUE(testsupport::CheckUseCounters()) << "all rows stored";
  EXPECT_EQ(usos, AsigProfs[school.filaAsigProf].Usos[0]);

  Tab(F().TabAsigProf);
  const int fila = RowOf(F().DBGridAsigDeProf, "ASIG", "MUS");
  ASSERT_GE(fila, 0);
  TypeInto(F().DBGridAsigDeProf, fila, "NGR2", "2");
  ASSERT_EQ(2, AsigProfs[school.filaAsigProf].NGR[1]);
  EXPECT_TRUE(testsupport::CheckUseCounters()) << "one row typed into";
  EXPECT_EQ(usos, AsigProfs[school.filaAsigProf].Usos[0]);
}
