// The session information panel driven through its buttons and combos next
// to a group view: Poner pasting the stored session, re-placing a session
// whose reassignments changed, the unplaced case, the split and the room list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>
#include <cstring>
#include <map>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "app/main_form.h"
#include "model/manual_edit.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/modal.h"
#include "support/error_rows.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "views/session_info_panel.h"
#include "views/free_text_fields.h"
#include "views/core/session_connection.h"
#include "views/session_connection_grid.h"
#include "views/session_search.h"
#include "views/view_fixture.h"
#include "views/view_services.h"
#include "generation/change_viewer.h"

namespace {

using namespace testsupport;

class SessionInfoPanelTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    School();
    views::InstalarInfoSesion();
  }
  void TearDown() override {
    delete shell::FormInfoSesion;
    shell::FormInfoSesion = nullptr;
    ViewTest::TearDown();
  }
  void GroupView(const char* grupo) {
    OpenView();
    ShowTab(view->TabGrupo);
    GoToEntity(2, grupo);
    shell::MarcoSoluc = view.get();
  }
  void Click(int dia, int k) { Drag(PointIn(dia, k, 0, 0, -6), PointIn(dia, k, 0, 0, -6)); }
  views::TFormInfoSesion& Panel() {
    auto* p = qobject_cast<views::TFormInfoSesion*>(shell::FormInfoSesion);
    EXPECT_NE(nullptr, p);
    return *p;
  }
  void Press(const char* boton) {
    auto* b = Panel().findChild<QPushButton*>(QString::fromLatin1(boton));
    ASSERT_NE(nullptr, b) << boton;
    ASSERT_TRUE(b->isEnabled()) << boton;
    b->click();
    QApplication::processEvents();
  }
  int Ring(int linea, int n = 0) { return RingsOfLine(linea).at(n); }
  int CellOf(int linea) { return model::Sesiones[Ring(linea)].Celda; }
};

TEST_F(SessionInfoPanelTest, PonerPastesTheStoredSessionOrReplacesAReassignedOneWhereItWas) {
  Place(MAT1A, 0, 0);
  GroupView("1A");
  Click(0, 0);
  ASSERT_EQ(Ring(MAT1A), model::SesionActual);
  EXPECT_EQ(QStringLiteral("MAT"), Panel().labNomAsg->text());
  EXPECT_EQ(QStringLiteral("PR1"), Panel().labProf->text());

  // Unchanged combos: the stored session is pasted at the cursor cell (a
  // placed one brings another session of its line).
  Press("BCopiar");
  Click(2, 0);
  EXPECT_EQ(-1, model::SesionActual);
  Press("BPoner");
  const int otra = model::SesionEnCelda(model::Grupos, 0, 2, 0);
  ASSERT_GE(otra, 0);
  EXPECT_EQ(model::Sesiones[Ring(MAT1A)].Linea, model::Sesiones[otra].Linea);
  EXPECT_EQ(0, CellOf(MAT1A));
  EXPECT_TRUE(CheckOccupancy());

  // A changed teacher: the session is put back at its own cell with PR2.
  Click(2, 0);
  ASSERT_EQ(otra, model::SesionActual);
  Panel().wwDBLookupComboDlgProfesLib->setCurrentText(QStringLiteral("PR2"));
  EXPECT_EQ(otra, model::SesionEditada);
  Press("BPoner");
  const model::TSesion& mat = model::Sesiones[otra];
  EXPECT_EQ(model::CeldaDeDiaFranja(2, 0), mat.Celda);
  EXPECT_EQ(1, mat.ProfesorReasignado);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(SessionInfoPanelTest, ARefusedReplacementPutsTheWholeRingBackWithItsOldReassignments) {
  Place(CIE1A, 0, 0);  // two hours, PR4
  Place(MAT1B, 0, 1);  // PR1 in the second hour
  GroupView("1A");
  Click(0, 0);
  const int cie = Ring(CIE1A);
  ASSERT_EQ(cie, model::SesionActual);
  ASSERT_EQ(model::Sesiones[cie].IdMultihora, model::Sesiones[cie + 1].IdMultihora);
  // PR1 is busy in the second hour: without the change viewer the paste is refused.
  Panel().wwDBLookupComboDlgProfesLib->setCurrentText(QStringLiteral("PR1"));
  Press("BPoner");
  for (int m : {cie, cie + 1}) {
    EXPECT_EQ(model::SinValor, model::Sesiones[m].ProfesorReasignado) << m;
    EXPECT_NE(model::NoColocada, model::Sesiones[m].Celda) << m;
  }
  EXPECT_EQ(0, model::Sesiones[cie].Celda);
  EXPECT_TRUE(CheckOccupancy());
}

// Copiar with another teacher on a placed session: the session is judged
// at its cell with that teacher as a move is; the change viewer names the
// ring in the new teacher's way; refused, nothing changes; accepted, that
// ring makes room. A free teacher takes the session over without a word.
TEST_F(SessionInfoPanelTest, CopiarWithAnotherTeacherOnAPlacedSessionIsJudgedAsAMove) {
  views::InstalarEdicionManual();
  generation::InstalarVisorCambios();
  Place(MAT1A, 0, 0);  // PR1
  Place(LEN1B, 0, 0);  // PR2
  GroupView("1A");
  const int mat = Ring(MAT1A);
  int visores = 0;
  const char* respuesta = "BNoPoner";
  platform::ScopedModalDriver driver([&](QDialog& d) {
    ++visores;
    d.findChild<QPushButton*>(QString::fromLatin1(respuesta))->click();
    return d.result();
  });
  struct Caso {
    const char* profesor;
    const char* respuesta;
    int visores;           // viewers shown so far
    int reasignado;        // MAT's reassigned teacher after
    bool lenColocada;      // LEN 1B still placed
  };
  const Caso casos[] = {
      {"PR2", "BNoPoner", 1, model::SinValor, true},
      {"PR2", "BPoner", 2, 1, false},
      {"PR3", "BNoPoner", 2, 2, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.profesor) + " " + c.respuesta);
    respuesta = c.respuesta;
    Click(0, 0);
    ASSERT_EQ(mat, model::SesionActual);
    Panel().wwDBLookupComboDlgProfesLib->setCurrentText(QString::fromLatin1(c.profesor));
    Press("BCopiar");
    EXPECT_EQ(visores, c.visores);
    EXPECT_EQ(model::Sesiones[mat].Celda, 0);
    EXPECT_EQ(model::Sesiones[mat].ProfesorReasignado, c.reasignado);
    EXPECT_EQ(CellOf(LEN1B) == 0, c.lenColocada);
    EXPECT_TRUE(CheckOccupancy());
  }
}

// With two time frames the panel offers every group: a placed session of
// the first frame given a group of the second is judged against that
// group's classes by the time of day they share, not by the number of the
// cell. MAT 1A at 9:00-10:00 (first frame) meets LEN 1B at 8:30-9:30
// (second frame, the cell before).
TEST_F(SessionInfoPanelTest, CopiarWithAGroupOfTheOtherFrameSeesThatGroupsClassesAtTheSameTime) {
  School(true);
  views::InstalarEdicionManual();
  generation::InstalarVisorCambios();
  Place(LEN1B, 0, 0);
  Place(MAT1A, 0, 2);
  ASSERT_TRUE(model::SolapanFranjas(0, 2, 1, 0));
  ASSERT_TRUE(CheckNoClashesAcrossFrames());
  GroupView("1A");
  const int mat = Ring(MAT1A);
  int visores = 0;
  const char* respuesta = "BNoPoner";
  platform::ScopedModalDriver driver([&](QDialog& d) {
    ++visores;
    d.findChild<QPushButton*>(QString::fromLatin1(respuesta))->click();
    return d.result();
  });
  struct Caso {
    const char* respuesta;
    int reasignado;    // MAT's reassigned group after
    bool lenColocada;  // LEN 1B still placed
  };
  const Caso casos[] = {{"BNoPoner", model::SinValor, true}, {"BPoner", 1, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.respuesta);
    const int antes = visores;
    respuesta = c.respuesta;
    Click(0, 2);
    ASSERT_EQ(mat, model::SesionActual);
    Panel().wwDBLookupComboDlgGruposLib->setCurrentText(QStringLiteral("1B"));
    Press("BCopiar");
    EXPECT_EQ(antes + 1, visores);
    EXPECT_EQ(model::CeldaDeDiaFranja(0, 2), model::Sesiones[mat].Celda);
    EXPECT_EQ(c.reasignado, model::Sesiones[mat].GrupoReasignado);
    EXPECT_EQ(CellOf(LEN1B) == 0, c.lenColocada);
    EXPECT_TRUE(CheckOccupancy());
    EXPECT_TRUE(CheckNoClashesAcrossFrames());
  }
}

// The teacher of a placed session of the indeterminate teacher "*"
// reassigned through the panel: the line still teaches with its chosen
// teacher in its other placed session, and that teacher stays counted.
TEST_F(SessionInfoPanelTest, AReassignedIndeterminateTeacherSessionLeavesItsLinesTeacherCounted) {
  const FeaturesSchool f = BuildFeaturesSchool();
  SetTinyTimetableLook(false);
  ASSERT_TRUE(BuildSessionsFromLines());
  views::InstalarEdicionManual();
  generation::InstalarVisorCambios();
  const std::vector<int> mus = RingsOfLine(f.lineaIndeterminada);
  ASSERT_EQ(mus.size(), 2u);
  for (int s : mus) model::Sesiones[s].ProfesorElegido = 0;  // PR1
  model::ColocarSesion(mus[0], 0);
  model::ColocarSesion(mus[1], 12);
  model::RecontarUsosAsigProf();
  GroupView("1A");
  Click(0, 0);
  ASSERT_EQ(mus[0], model::SesionActual);
  // (PR2 is free there; a viewer with warnings only is answered Poner.)
  platform::ScopedModalDriver driver([&](QDialog& d) {
    d.findChild<QPushButton*>(QStringLiteral("BPoner"))->click();
    return d.result();
  });
  Panel().wwDBLookupComboDlgProfesLib->setCurrentText(QStringLiteral("PR2"));
  Press("BCopiar");
  EXPECT_EQ(1, model::Sesiones[mus[0]].ProfesorReasignado);
  EXPECT_EQ(1, model::AsigProfs[f.filaAsigProf].Usos[0]);
  EXPECT_TRUE(CheckUseCounters());
  EXPECT_TRUE(CheckOccupancy());
}

// A joint class of the connection (REL 1A and ETI 1B both with PR3) as a
// two-hour block, 1B in the second time frame whose hours start half an
// hour later: split into a ring per hour, PR3's first hour in frame 1 would
// meet its second in frame 0. Disgregar says it is impossible and splits
// nothing.
TEST_F(SessionInfoPanelTest, DisgregarDoesNotSplitAJointClassAcrossTheFrames) {
  const FeaturesSchool f = BuildFeaturesSchool(FeaturesVariant::TwoFrames);
  for (int l : f.lineasConexion) {
    model::TLineaAsig& linea = model::LineasAsig[l];
    std::strcpy(linea.PROF, "PR3");
    std::strcpy(linea.SESI, "2");
    std::strcpy(linea.SESICON, "2");
  }
  ASSERT_TRUE(BuildSessionsFromLines());
  const int rel = RingsOfLine(f.lineasConexion[0]).at(0);
  model::ColocarSesion(rel, 0);
  ASSERT_TRUE(CheckOccupancy());
  ASSERT_TRUE(CheckNoClashesAcrossFrames());
  GroupView("1A");
  Click(0, 0);
  ASSERT_TRUE(model::EstaEnAnillo(rel, model::SesionActual));
  Press("BDisgregar");
  ASSERT_EQ(1u, ui->boxes.size());
  EXPECT_EQ("\xA1\xA1\xA1Imposible efectuar cambios!!!.", ui->boxes[0].text);
  model::RecorrerAnillo(rel, [](int m) {
    EXPECT_EQ(2, model::Sesiones[m].NumPartes) << m;
    return true;
  });
  EXPECT_TRUE(CheckOccupancy());
  EXPECT_TRUE(CheckNoClashesAcrossFrames());
}

TEST_F(SessionInfoPanelTest, PonerWithChangedCombosOnAnUnplacedSessionOnlyReassigns) {
  GroupView("1A");
  const int ing = Ring(ING1A);
  Click(1, 1);
  view->MostrarInfoSesion(ing, -1);
  Panel().wwDBLookupComboDlgProfesLib->setCurrentText(QStringLiteral("PR2"));
  Press("BPoner");
  EXPECT_EQ(model::NoColocada, model::Sesiones[ing].Celda);
  EXPECT_EQ(1, model::Sesiones[ing].ProfesorReasignado);
  for (int s = 0; s <= model::UltimaSesion; ++s) EXPECT_EQ(model::NoColocada, model::Sesiones[s].Celda) << s;
  EXPECT_TRUE(CheckOccupancy());

  // Its room list has no cell to test: nothing is marked busy.
  Panel().ListarAulasLibres();
  QComboBox* aulas = Panel().wwDBLookupComboDlgAulasLib;
  ASSERT_EQ(3, aulas->count());
  for (int i = 0; i < aulas->count(); ++i) EXPECT_FALSE(aulas->itemText(i).contains('X')) << i;
}

TEST_F(SessionInfoPanelTest, TheRoomListMarksBusyRoomsAndDisgregarSplitsTheRing) {
  Place(CIE1A, 0, 0);  // LAB, two hours
  Place(MAT1B, 0, 0);  // A2
  GroupView("1A");
  Click(0, 0);
  ASSERT_EQ(Ring(CIE1A), model::SesionActual);
  Panel().ListarAulasLibres();
  QComboBox* aulas = Panel().wwDBLookupComboDlgAulasLib;
  ASSERT_EQ(3, aulas->count());
  EXPECT_EQ(QStringLiteral("A1"), aulas->itemText(0));
  EXPECT_EQ(QStringLiteral("A2  X"), aulas->itemText(1));
  EXPECT_EQ(QStringLiteral("LAB  X"), aulas->itemText(2));
  // Picking a busy room keeps only its abbreviation.
  aulas->setCurrentIndex(1);
  EXPECT_EQ(QStringLiteral("A2"), aulas->currentText());

  Press("BDisgregar");
  const int cie = Ring(CIE1A);
  EXPECT_EQ(cie, model::Sesiones[cie].Siguiente);
  EXPECT_EQ(1, model::Sesiones[cie].Separada);
  EXPECT_TRUE(Panel().labses->text().startsWith(QStringLiteral("Sesión actual disgregada")));
  EXPECT_FALSE(Panel().BDisgregar->isEnabled());
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(SessionInfoPanelTest, TheConnectionGridShowsTheLinesSessionsAndPicksOne) {
  Place(CIE1A, 0, 0);
  GroupView("1A");
  Click(0, 0);
  const int cie = Ring(CIE1A);
  ASSERT_EQ(cie, model::SesionActual);
  views::TRejillaSesion* g = Panel().DGConex;
  ASSERT_EQ(g, Panel().findChild<views::TRejillaSesion*>(QStringLiteral("DGConex")));
  // No connection: one row, a column for each session of the line.
  const std::vector<int> linea = views::SesionesDeLinea(model::Sesiones[cie].Linea);
  ASSERT_EQ(static_cast<int>(linea.size()), g->ColCount());
  EXPECT_EQ(1, g->RowCount());
  EXPECT_EQ(model::SinValor, views::ConexionRejilla);
  EXPECT_FALSE(g->isHidden());
  // A placed session carries the red mark; an unplaced one not.
  const QImage img = g->grab().toImage();
  auto rojo = [&](int columna) { return img.pixelColor(g->RectCelda(columna, 0).left() + 3, 1) == QColor(Qt::red); };
  const int otra = static_cast<int>(std::find_if(linea.begin(), linea.end(),
                                                 [](int k) { return model::Sesiones[k].Celda == model::NoColocada; }) -
                                    linea.begin());
  ASSERT_LT(otra, g->ColCount());
  EXPECT_TRUE(rojo(0));
  EXPECT_FALSE(rojo(otra));
  // The placed session's day and hour read as counted, without a decimal.
  EXPECT_EQ(QString::fromUtf8("Día: 1, Hora: 1"), Panel().labdh->text());
  // Pressing that column makes its session current and stored.
  const QRect r = g->RectCelda(otra, 0);
  QTest::mouseClick(g, Qt::LeftButton, {}, r.center());
  EXPECT_EQ(linea[otra], model::SesionActual);
  EXPECT_EQ(linea[otra], model::SesionEditada);
  EXPECT_EQ(QStringLiteral("Sin colocar"), Panel().labdh->text());
  // Limpiar hides it.
  Press("BLimpiar");
  EXPECT_TRUE(g->isHidden());
}

}  // namespace

namespace {

TEST_F(SessionInfoPanelTest, TheSearchDialogCutsAndTrimsItsCriteriaAndBuscarShowsTheSessionFound) {
  GroupView("1A");
  Click(0, 0);
  view->MostrarInfoSesion(Ring(MAT1A), -1);
  QString asig = QStringLiteral(" ING "), sesion = QStringLiteral(" 1 234");
  bool aceptar = false;
  int dialogos = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    ++dialogos;
    auto* b = qobject_cast<views::TFormBuscarSesion*>(&d);
    if (!b) return 0;
    b->wwDBLookupComboDlgNomAsg->setCurrentText(asig);
    b->wwDBLookupComboDlgGrupos->setCurrentText(QStringLiteral("1A"));
    b->EdSesion->setText(sesion);
    (aceptar ? b->BOK : b->BCancelar)->click();
    return d.result();
  });

  // Cancelled: the criteria stay as they were.
  std::snprintf(model::BuscaAsig, sizeof model::BuscaAsig, "MAT");
  EXPECT_FALSE(views::PedirCriteriosBusqueda(nullptr));
  EXPECT_STREQ("MAT", model::BuscaAsig);

  // OK: cut to 10 and 4 characters, trimmed on both sides.
  aceptar = true;
  EXPECT_TRUE(views::PedirCriteriosBusqueda(nullptr));
  EXPECT_STREQ("ING", model::BuscaAsig);
  EXPECT_STREQ("1A", model::BuscaGrupo);
  EXPECT_STREQ("", model::BuscaProf);
  EXPECT_STREQ("1 2", model::BuscaSesion);

  // Buscar in the panel shows an ING session of 1A as current and stored.
  sesion.clear();
  Press("BBuscaSesion");
  EXPECT_EQ(3, dialogos);
  ASSERT_GE(model::SesionActual, 0);
  EXPECT_EQ(model::SesionEditada, model::SesionActual);
  EXPECT_EQ(QStringLiteral("ING"), Panel().labNomAsg->text());
  EXPECT_EQ(QStringLiteral("1A"), Panel().labGrup->text());

  // A search that finds nothing leaves the panel and the current session alone.
  const int actual = model::SesionActual;
  asig = QStringLiteral("NADA");
  Press("BBuscaSesion");
  EXPECT_EQ(4, dialogos);
  EXPECT_EQ(actual, model::SesionActual);
  EXPECT_EQ(QStringLiteral("ING"), Panel().labNomAsg->text());
}

// The free-text tab next to a group view: texts put on a cell, copied to a
// second cell, taken out, and the failures that store nothing.
class FreeTextTabTest : public SessionInfoPanelTest {
 protected:
  void TextTab() {
    Panel().PageControl->setCurrentWidget(Panel().TabTextoLibre);
    QApplication::processEvents();
  }
  QComboBox* Line(int i) { return Panel().CamposTexto->Lineas[i]; }
  // The free texts in use, by cell.
  std::map<int, const model::TTextoLibre*> Texts() {
    std::map<int, const model::TTextoLibre*> r;
    for (int t = 0; t < model::MaxTextosLibres; ++t)
      if (model::TextosLibres[t].Celda >= 0) r[model::TextosLibres[t].Celda] = &model::TextosLibres[t];
    return r;
  }
};

TEST_F(FreeTextTabTest, PonerTextoPutsCopiesToASecondCellAndQuitarTextoTakesOnlyThatOne) {
  GroupView("1A");
  Click(0, 1);
  ASSERT_EQ(-1, model::SesionActual);
  const int celda = model::CeldaDeDiaFranja(Panel().DiaActual, Panel().FranjaActual);
  TextTab();
  ASSERT_GE(model::TextoActual, 0);
  // The owner combo of the view's kind shows its entity; the frame is the group's.
  EXPECT_EQ(QStringLiteral("1A"), Panel().CamposTexto->wwDBLookupComboDlgGruposTexto->currentText());
  EXPECT_FALSE(Panel().wwDBComboBoxMarcoTexto->isEnabled());
  Line(0)->setCurrentText(QStringLiteral("Reunión"));
  Line(4)->setCurrentText(QString(25, QLatin1Char('x')));
  Press("BPonerTexto");
  auto textos = Texts();
  ASSERT_EQ(1u, textos.size());
  ASSERT_TRUE(textos.count(celda));
  const model::TTextoLibre& primero = *textos.at(celda);
  EXPECT_EQ(0, primero.Grupo);
  EXPECT_EQ(model::SinValor, primero.Profesor);
  EXPECT_STREQ(testsupport::Cp1252("Reunión").c_str(), primero.TEXTO[0]);
  // The fifth line holds 24 characters, in front of the frame byte.
  EXPECT_EQ(std::string(24, 'x'), std::string(primero.TEXTO[4]));
  EXPECT_EQ(0, model::MarcoTexto(primero));
  EXPECT_EQ(model::TextoActual, model::TextoEditado);
  EXPECT_EQ(1, model::SolucionModificada);
  // The typed line became a known text.
  EXPECT_GE(Line(1)->findText(QStringLiteral("Reunión")), 0);

  // Copied, then put on another cell: a second text; the first stays.
  Press("BCopiarTexto");
  Click(2, 0);
  ASSERT_EQ(-1, model::TextoActual);
  EXPECT_EQ(Panel().TabTextoLibre, Panel().PageControl->currentWidget());
  Press("BPonerTexto");
  textos = Texts();
  ASSERT_EQ(2u, textos.size());
  const int segunda = model::CeldaDeDiaFranja(Panel().DiaActual, Panel().FranjaActual);
  EXPECT_NE(celda, segunda);
  ASSERT_TRUE(textos.count(segunda));
  EXPECT_STREQ(primero.TEXTO[0], textos.at(segunda)->TEXTO[0]);
  EXPECT_EQ(0, textos.at(segunda)->Grupo);

  // Quitar texto takes out the text of the cursor cell only.
  Press("BQuitarTexto");
  textos = Texts();
  ASSERT_EQ(1u, textos.size());
  EXPECT_TRUE(textos.count(celda));

  // Opening a line's list on the stored text keeps what was typed and puts
  // it into a text of its own.
  Press("BCopiarTexto");
  Click(3, 0);
  ASSERT_EQ(-1, model::TextoActual);
  ASSERT_GE(model::TextoEditado, 0);
  Line(1)->setCurrentText(QStringLiteral("Biblioteca"));
  QTest::mouseClick(Line(1), Qt::LeftButton, {}, QPoint(Line(1)->width() - 6, Line(1)->height() / 2));
  Line(1)->hidePopup();
  EXPECT_EQ(-1, model::TextoEditado);
  ASSERT_GE(model::TextoActual, 0);
  EXPECT_EQ(QStringLiteral("Biblioteca"), Line(1)->currentText());
  EXPECT_STREQ("Biblioteca", model::TextosLibres[model::TextoActual].TEXTO[1]);
}

TEST_F(FreeTextTabTest, FailuresStoreNothingAndNoOwnerRemovesTheText) {
  GroupView("1A");
  Click(0, 1);
  TextTab();
  Line(0)->setCurrentText(QStringLiteral("Tutoría"));
  // An owner that names no group: its box, nothing stored.
  Panel().CamposTexto->wwDBLookupComboDlgGruposTexto->setCurrentText(QStringLiteral("9Z"));
  Press("BPonerTexto");
  ASSERT_FALSE(ui->boxes.empty());
  EXPECT_EQ("Grupo desconocido", ui->boxes.back().text);
  EXPECT_TRUE(Texts().empty());
  // Put with its group, then with no owner at all: the text is removed.
  Panel().CamposTexto->wwDBLookupComboDlgGruposTexto->setCurrentText(QStringLiteral("1A"));
  Press("BPonerTexto");
  ASSERT_EQ(1u, Texts().size());
  Panel().CamposTexto->wwDBLookupComboDlgGruposTexto->setCurrentText(QString());
  Press("BPonerTexto");
  EXPECT_TRUE(Texts().empty());

  // A full table: the limit box, and no record shown.
  for (int t = 0; t < model::MaxTextosLibres; ++t) {
    model::TextosLibres[t].Celda = 200;
    model::TextosLibres[t].TEXTO[0][0] = 'x';
  }
  Press("BLimpiarTexto");
  EXPECT_EQ(-1, model::TextoActual);
  EXPECT_EQ(testsupport::Cp1252("Se ha alcanzado el límite de textos libres disponible (3000)"), ui->boxes.back().text);
  EXPECT_FALSE(Panel().BPonerTexto->isEnabled());
}

TEST_F(FreeTextTabTest, OnAReportTabTheTextTabIsDisabledAndOnlyCopyClearAndEditCanBeEnabled) {
  Place(MAT1A, 0, 0);
  GroupView("1A");
  Click(0, 0);
  Press("BCopiar");
  ShowTab(view->TabColocadas);
  view->MostrarInfoSesion(Ring(MAT1A), -1);
  EXPECT_FALSE(Panel().PageControl->isTabEnabled(Panel().PageControl->indexOf(Panel().TabTextoLibre)));
  for (QPushButton* b : {Panel().BCopiar, Panel().BLimpiar, Panel().BEditar})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  for (QPushButton* b : {Panel().BPoner, Panel().BQuitar, Panel().BDisgregar})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_FALSE(Panel().wwDBLookupComboDlgProfesLib->isEnabled());
}

// A picture of the panel beside the view, to look at (TESALUMA_CAPTURA names
// the file; scripts/view-screenshot runs it).
TEST_F(SessionInfoPanelTest, DISABLED_Screenshot) {
  Place(CIE1A, 0, 0);
  GroupView("1A");
  Click(0, 0);
  QWidget& p = Panel();
  p.resize(300, 620);
  p.show();
  Panel().wwDBLookupComboDlgAulasLib->setFocus();
  QApplication::processEvents();
  const char* ruta = std::getenv("TESALUMA_CAPTURA");
  QString nombre = ruta ? QString::fromLocal8Bit(ruta) : QStringLiteral("session_info.png");
  nombre.replace(QStringLiteral(".png"), QStringLiteral("_info_sesion.png"));
  ASSERT_TRUE(p.grab().save(nombre)) << nombre.toStdString();
  views::TFormBuscarSesion buscar;
  buscar.wwDBLookupComboDlgNomAsg->setCurrentText(QStringLiteral("CIE"));
  buscar.EdSesion->setText(QStringLiteral("2"));
  buscar.show();
  QApplication::processEvents();
  nombre.replace(QStringLiteral("_info_sesion.png"), QStringLiteral("_buscar_sesion.png"));
  ASSERT_TRUE(buscar.grab().save(nombre)) << nombre.toStdString();
  // The free-text tab on an empty cell.
  Click(2, 0);
  Panel().PageControl->setCurrentWidget(Panel().TabTextoLibre);
  Panel().CamposTexto->Lineas[0]->setCurrentText(QStringLiteral("Reunión de tutores"));
  QApplication::processEvents();
  nombre.replace(QStringLiteral("_buscar_sesion.png"), QStringLiteral("_info_texto.png"));
  ASSERT_TRUE(p.grab().save(nombre)) << nombre.toStdString();
}

}  // namespace
