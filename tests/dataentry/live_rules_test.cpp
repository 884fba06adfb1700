// The data-entry frame's live rules driven as a user does: edited
// abbreviations carried into the lines, the side panels, the cell rules of
// the line grids, the filter bar, the sorting buttons, the departments named
// by teachers, the preference summary and the cross table.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <cstring>

#include "app/main_form.h"
#include "support/grid_typing.h"
#include "data_frame_fixture.h"
#include "database/core/error_table.h"
#include "dataentry/core/cross_table.h"
#include "editors/core/connection_layout_panel.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "platform/dbf_item_model.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/core/document_state.h"

using namespace model;
using platform::DbfCursor;
using testsupport::DataFrameTest;
using testsupport::GridColumn;

TEST_F(DataFrameTest, RenamingATeacherFollowsIntoItsLinesAndTeacherSubjectRows) {
  Open();
  Tab(F().TabProfes);
  NavigateTo(F().wwDBNavigatorProf, "PR1");
  const std::vector<std::string> numeros = Column(F().DBGridAsigProf, "N");
  TypeInto(F().wwDBEditAbrevProf, "PRX");
  EXPECT_STREQ(Profesores[0].ABREV, "PRX");
  for (int l : {school.tiny.lineas[0], school.tiny.lineas[5], school.lineasFlexible[0]})
    EXPECT_STREQ(LineasAsig[l].PROF, "PRX") << l;
  EXPECT_STREQ(AsigProfs[school.filaAsigProf].PR[0], "PRX");
  // The tables were written again from memory, and the detail follows.
  DbfCursor lineas(M().Database, "asig.dbf");
  lineas.open();
  int prx = 0;
  for (lineas.first(); !lineas.eof(); lineas.next()) {
    EXPECT_NE(lineas.text("PROF"), "PR1");
    prx += lineas.text("PROF") == "PRX";
  }
  EXPECT_EQ(prx, 3);
  DbfCursor filas(M().Database, "AsigProf.DBF");
  filas.open();
  filas.first();
  EXPECT_EQ(filas.text("PR1"), "PRX");
  EXPECT_EQ(Column(F().DBGridAsigProf, "PROF"), (std::vector<std::string>{"PRX", "PRX", "PRX"}));
  // The lines keep their numbers.
  EXPECT_EQ(Column(F().DBGridAsigProf, "N"), numeros);
}

TEST_F(DataFrameTest, OneSidePanelFollowsTheTab) {
  Open();
  // The names: the colour panel.
  Tab(F().TabAsig);
  Tab(F().TabNomAsg);
  ASSERT_NE(shell::FormColorNomAsg, nullptr);
  EXPECT_TRUE(shell::FormColorNomAsg->isVisible());
  // The teachers: the preference editor in its place, except on the "*"
  // row of the lines without a teacher, which comes first.
  Tab(F().TabProfes);
  ASSERT_NE(shell::FormPref, nullptr);
  EXPECT_FALSE(shell::FormColorNomAsg->isVisible());
  ASSERT_EQ(M().TablaProf.text("ABREV"), "*");
  EXPECT_FALSE(shell::FormPref->isVisible());
  NavigateTo(F().wwDBNavigatorProf, "PR1");
  EXPECT_TRUE(shell::FormPref->isVisible());
  // The connections: the layout panel with the current connection and its
  // kind, following the navigator.
  Tab(F().TabConex);
  ASSERT_NE(shell::FormDistriConex, nullptr);
  EXPECT_TRUE(shell::FormDistriConex->isVisible());
  EXPECT_FALSE(shell::FormPref->isVisible());
  EXPECT_EQ(editors::DistriConex.ConexionPanel, 1);
  EXPECT_EQ(F().LFlex->text(), "");
  NavigateTo(F().wwDBNavigatorConex, "002");
  EXPECT_EQ(editors::DistriConex.ConexionPanel, 2);
  EXPECT_EQ(F().LFlex->text(), "Flexible");
  // The comments show none.
  Tab(F().TabComent);
  for (QWidget* p : {shell::FormPref, shell::FormColorNomAsg, shell::FormDistriConex}) EXPECT_FALSE(p->isVisible());
}

TEST_F(DataFrameTest, CellRulesOfTheLineGrids) {
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  DbfCursor& t = M().TablaAsig;
  const int id = LineasAsig[school.lineaVariasAulas].Id;
  // The grid row of the line (rows move as their subject changes).
  auto fila = [&] {
    const int f = t.fieldIndex("ID");
    for (uint32_t r : t.visibleRows())
      if (std::atoi(t.textAt(r, f).c_str()) == id) return g->dataModel()->rowOfTableRow(r);
    return -1;
  };
  // A "." subject becomes "-" when the cell is left; the sessions wait for
  // the next move.
  ASSERT_TRUE(t.gotoRow(static_cast<uint32_t>(g->dataModel()->tableRow(fila()))));
  // (Each field is stored and posted as it is written.)
  for (auto [campo, valor] : {std::pair{"SESI", ""}, std::pair{"NHORAS", "3\xBD"}, std::pair{"ASIG", "."}}) {
    t.edit();
    t.setText(campo, valor);
    t.post();
  }
  Click(g, fila());
  EXPECT_EQ(t.text("ASIG"), "-");
  EXPECT_STREQ(LineasAsig[id].ASIG, "-");
  EXPECT_EQ(t.text("SESI"), "");
  g->setCurrentField("SESI");
  QTest::keyClick(g, Qt::Key_Right);
  EXPECT_EQ(t.text("SESI"), "111\xBD");
  EXPECT_STREQ(LineasAsig[id].SESI, "111\xBD");
  // A filled pattern is never changed; "0" hours leave it empty.
  TypeInto(g, fila(), "NHORAS", "6");
  QTest::keyClick(g, Qt::Key_Left);
  EXPECT_EQ(t.text("SESI"), "111\xBD");
  TypeInto(g, fila(), "NHORAS", "0");
  TypeInto(g, fila(), "SESI", "");
  QTest::keyClick(g, Qt::Key_Left);
  EXPECT_EQ(t.text("SESI"), "");
}

// A line typed as a user does, with its hours and no sessions, gets the
// sessions of its hours whichever way the user leaves it: Tab into the next
// cell, or Enter and then Down to the next line or a click on another line.
TEST_F(DataFrameTest, ALineTypedWithItsHoursGetsItsSessionsWhenLeft) {
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  DbfCursor& t = M().TablaAsig;
  platform::DbfItemModel* m = g->dataModel();
  g->setFocus();
  enum Salida { Tabulador, IntroYAbajo, IntroYClic };
  int horas = 1;
  for (Salida salida : {Tabulador, IntroYAbajo, IntroYClic}) {
    SCOPED_TRACE(salida);
    ++horas;
    g->setCurrentIndex(m->index(m->rowCount() - 1, m->columnOfField("ASIG")));
    testsupport::PressKey(Qt::Key_Down);
    ASSERT_EQ(t.state(), platform::DbfState::Insert);
    const int fila = g->currentIndex().row();
    for (auto [campo, texto] : {std::pair{"ASIG", "MAT"}, std::pair{"GRUP", "1A"}, std::pair{"PROF", "PR1"},
                                std::pair{"NHORAS", ""}}) {
      g->setCurrentIndex(m->index(fila, m->columnOfField(campo)));
      testsupport::TypeKeys(std::strlen(texto) ? QString::fromLatin1(texto) : QString::number(horas));
      if (std::string(campo) != "NHORAS" || salida == Tabulador) testsupport::PressKey(Qt::Key_Tab);
    }
    if (salida != Tabulador) {
      testsupport::PressKey(Qt::Key_Return);
      if (salida == IntroYAbajo) {
        testsupport::PressKey(Qt::Key_Down);
        testsupport::PressKey(Qt::Key_Escape);  // the new line is not wanted
      } else {
        Click(g, 0);
      }
    }
    const std::string esperadas(static_cast<size_t>(horas), '1');
    EXPECT_EQ(GridColumn(g, "SESI").at(static_cast<size_t>(fila)), esperadas);
    EXPECT_EQ(GridColumn(g, "NHORAS").at(static_cast<size_t>(fila)), std::to_string(horas));
  }
}

TEST_F(DataFrameTest, FilterBarNarrowsTheLinesWhichKeepTheirNumbers) {
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  auto escribir = [](QComboBox* c, const QString& texto) {
    c->lineEdit()->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), texto);
    QTest::keyClick(c->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
  };
  escribir(F().CBAsigFiltro, "MAT");
  EXPECT_EQ(Column(g, "ASIG"), (std::vector<std::string>{"MAT", "MAT"}));
  EXPECT_EQ(Column(g, "N"), (std::vector<std::string>{"11", "12"}));
  EXPECT_FALSE(F().MFiltro->isEnabled());
  escribir(F().CBGrupFiltro, "1B");
  EXPECT_EQ(Column(g, "GRUP"), (std::vector<std::string>{"1B"}));
  // A connection that is no number is refused: the filter stays.
  const size_t cajas = ui->boxes.size();
  escribir(F().CBConexFiltro, "x1");
  ASSERT_EQ(ui->boxes.size(), cajas + 1);
  EXPECT_NE(ui->boxes.back().text.find("x1"), std::string::npos);
  EXPECT_EQ(Column(g, "GRUP"), (std::vector<std::string>{"1B"}));
  // Picking the empty entries lifts the filter and numbers every line.
  for (QComboBox* c : {F().CBConexFiltro, F().CBAsigFiltro, F().CBGrupFiltro}) {
    c->setCurrentIndex(0);
    emit c->activated(0);
  }
  const std::vector<std::string> n = Column(g, "N");
  ASSERT_EQ(static_cast<int>(n.size()), M().TablaAsig.recordCount());
  for (size_t i = 0; i < n.size(); ++i) EXPECT_EQ(n[i], std::to_string(i + 1));
  EXPECT_FALSE(M().TablaAsig.isFiltered());
}

TEST_F(DataFrameTest, SortingButtonsValidateTheEntityAgainAndDepartmentsFollowTeachers) {
  Profesores[2].ABREV[0] = 0;  // PR3 without abbreviation
  Open();
  Tab(F().TabProfes);
  Tab(F().TabGrupos);
  Tab(F().TabProfes);
  database::AnadirError("otra", "GRUPOS", 0, -1);
  F().BDepartProf->click();
  EXPECT_EQ(M().TablaProf.indexName(), "DEPART");
  EXPECT_EQ(M().TablaProfList.indexName(), "DEPART");
  bool soloProfes = true, sinAbrev = false;
  for (const std::string& e : Errors()) {
    soloProfes = soloProfes && e != "otra";
    sinAbrev = sinAbrev || e.find("sin abreviatura") != std::string::npos;
  }
  EXPECT_TRUE(soloProfes);
  EXPECT_TRUE(sinAbrev);

  // A teacher saved without department belongs to "-", which exists then.
  NavigateTo(F().wwDBNavigatorProf, "PR2");
  F().wwDBLookupDepartProf->setText(QString());
  TypeInto(F().wwDBEditNomProf, "Otro nombre");
  EXPECT_EQ(M().TablaProf.text("DEPART"), "-");
  DbfCursor dep(M().Database, "Depart.dbf");
  dep.open();
  bool guion = false;
  for (dep.first(); !dep.eof(); dep.next()) guion = guion || dep.text("DEP") == "-";
  EXPECT_TRUE(guion);
}

TEST_F(DataFrameTest, PreferenceSummaryShowsHalfHoursOnlyInHalfHourMode) {
  Open();
  Tab(F().TabResPref);
  EXPECT_EQ(F().wwDBLookupComboDlgProfes1->text(), "*");
  QTableWidget* g = F().SGResPref;
  for (int media : {0, 1}) {
    MediasHoras = media;
    F().BPrefProf->click();
    ASSERT_EQ(g->columnCount(), 2 * NumDias + 1);
    ASSERT_EQ(g->rowCount(), NumHoras + 3);
    EXPECT_EQ(g->item(0, 1)->text(), platform::fromCp1252(shell::NombresDias[0]));
    EXPECT_EQ(g->item(1, 0)->text(), "Hora");
    EXPECT_EQ(g->item(2, 1)->text(), ".p/xz");
    EXPECT_EQ(g->item(3, 0)->text(), " 1");
    EXPECT_EQ(g->isColumnHidden(2), media == 0);
    if (media) {
      EXPECT_EQ(g->item(1, 1)->text(), QString::fromUtf8("1ª/2"));
      EXPECT_EQ(g->item(1, 2)->text(), QString::fromUtf8("2ª/2"));
    } else {
      EXPECT_EQ(g->item(1, 1), nullptr);
    }
    // Four teachers, every cell usable.
    EXPECT_EQ(g->item(3, 1)->text(), "4/0");
  }
  MediasHoras = 0;
}

TEST_F(DataFrameTest, CrossTableShowsMovesAndEditsTheLines) {
  shell::VistaPrGrAs = 1;
  Open();
  Tab(F().TabPGA);
  QTableView* t = F().OvcTablePGA;
  auto* m = t->model();
  ASSERT_EQ(m->rowCount(), 4);  // PR1..PR4
  ASSERT_EQ(m->columnCount(), 2);  // 1A, 1B
  EXPECT_EQ(m->headerData(0, Qt::Vertical).toString(), "PR1");
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "1B");
  // PR3 gives ING and EF to 1A: the later line shows.
  EXPECT_EQ(F().OvcTablePGAGetCellData(3, 1), "EF");
  auto pulsar = [&](int fila, int columna) {
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(m->index(fila - 1, columna - 1)).center());
    QApplication::processEvents();
  };
  // The first click after the tab was shown chooses nothing.
  pulsar(3, 1);
  EXPECT_EQ(dataentry::FilaActivaPGA, 1);
  pulsar(3, 1);
  EXPECT_EQ(dataentry::FilaActivaPGA, 3);
  EXPECT_EQ(F().wwDBLookupComboDlgAsig2->text(), "EF");
  EXPECT_TRUE(F().MCortar0->isEnabled());
  QColor fondo, texto;
  F().OvcTablePGAGetCellAttributes(3, 1, fondo, texto);
  EXPECT_EQ(fondo, QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(texto, QColor(255, 255, 0));
  // "Otra Asig." brings up the other line, and back.
  F().BOtraAsig->click();
  EXPECT_EQ(F().OvcTablePGAGetCellData(3, 1), "ING");
  F().BOtraAsig->click();
  EXPECT_EQ(F().OvcTablePGAGetCellData(3, 1), "EF");
  // A kind cannot be on both axes.
  F().BGrupFilas->click();
  EXPECT_EQ(F().TipoFilasPGA, 'P');
  EXPECT_TRUE(F().BProfFilas->isChecked());

  // Drag PR1/1A (TEC over MAT) onto PR2/1B.
  const int tec = F().LineaEnCelda(1, 1);
  ASSERT_STREQ(LineasAsig[tec].ASIG, "TEC");
  QTest::mousePress(t->viewport(), Qt::LeftButton, {}, t->visualRect(m->index(0, 0)).center());
  QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, t->visualRect(m->index(1, 1)).center());
  EXPECT_EQ(F().OvcTablePGAGetCellData(1, 1), "MAT");
  const int movida = F().LineaEnCelda(2, 2);
  ASSERT_NE(movida, SinValor);
  EXPECT_STREQ(LineasAsig[movida].ASIG, "TEC");
  EXPECT_STREQ(LineasAsig[movida].PROF, "PR2");
  EXPECT_STREQ(LineasAsig[movida].GRUP, "1B");
  EXPECT_EQ(LineasAsig[movida].Id, movida);
  EXPECT_EQ(shell::ArchivoModificado, 1);

  // Copy and paste: the cell's entities, the buffered subject.
  pulsar(3, 1);
  F().MCopiar0->trigger();
  pulsar(4, 2);
  F().MPegar0->trigger();
  const int pegada = F().LineaEnCelda(4, 2);
  EXPECT_STREQ(LineasAsig[pegada].ASIG, "EF");
  EXPECT_STREQ(LineasAsig[pegada].PROF, "PR4");
  EXPECT_STREQ(LineasAsig[pegada].GRUP, "1B");

  // A new line from the panel in an emptied cell.
  pulsar(1, 2);
  F().BNuevaAsig->click();
  EXPECT_EQ(F().LineaEnCelda(1, 2), SinValor);
  F().wwDBLookupComboDlgAsig2->setText("CIE");
  F().EdNHoras->setText("2");
  F().wwDBLookupComboDlgPGAExit(F().wwDBLookupComboDlgAsig2);
  const int nueva = F().LineaEnCelda(1, 2);
  ASSERT_NE(nueva, SinValor);
  EXPECT_STREQ(LineasAsig[nueva].ASIG, "CIE");
  EXPECT_STREQ(LineasAsig[nueva].PROF, "PR1");
  EXPECT_STREQ(LineasAsig[nueva].NHORAS, "2");

  // Leaving the tab writes the lines into asig.dbf.
  Tab(F().TabAsig);
  bool cie = false;
  DbfCursor& a = M().TablaAsig;
  for (uint32_t r : a.visibleRows())
    cie = cie || (a.textAt(r, a.fieldIndex("ASIG")) == "CIE" && a.textAt(r, a.fieldIndex("PROF")) == "PR1" &&
                  a.textAt(r, a.fieldIndex("GRUP")) == "1B");
  EXPECT_TRUE(cie);
  shell::VistaPrGrAs = 0;
}
