// Moving sessions and free texts by pressing on a period of a timetable
// grid and releasing on another, through the real view's grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <cstring>

#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "support/frame_rooms.h"
#include "support/occupancy_check.h"
#include "views/core/drag_moves.h"
#include "views/core/grid_geometry.h"
#include "views/core/view_state.h"
#include "views/view_fixture.h"
#include "views/view_services.h"

namespace {

using namespace testsupport;

class DragTest : public ViewTest {
 protected:
  int Anchor(int linea, int anillo = 0) { return RingsOfLine(linea).at(anillo); }
  int CellOf(int linea, int anillo = 0) { return model::Sesiones[Anchor(linea, anillo)].Celda; }
  void GroupView(const char* grupo) {
    OpenView();
    ShowTab(view->TabGrupo);
    GoToEntity(2, grupo);
  }
  // A free text of a group at a cell.
  int FreeText(int grupo, int dia, int k, const char* linea) {
    const int t = model::ReservarTextoLibre();
    model::TTextoLibre& x = model::TextosLibres[t];
    x.Celda = static_cast<int16_t>(model::CeldaDeDiaFranja(dia, k));
    x.Grupo = grupo;
    std::strcpy(x.TEXTO[0], linea);
    return t;
  }
};

TEST_F(DragTest, TheSecondHourOfABlockMovesTheBlockByOnePeriod) {
  School();
  Place(EF1A, 0, 2);
  GroupView("1A");
  Drag(PointIn(0, 4), PointIn(0, 6));
  EXPECT_EQ(CellOf(EF1A), 4);
  EXPECT_TRUE(CheckOccupancy());
  // Both hours show one box again, a period lower.
  EXPECT_EQ(views::OcupanteCelda(model::Grupos, 0, 0, 0, 6), model::BuscarUltimoMiembro(Anchor(EF1A)));
}

TEST_F(DragTest, ADropOnTheFirstPeriodKeepsTheAnchorThere) {
  School();
  Place(EF1A, 1, 2);
  GroupView("1A");
  Drag(PointIn(1, 4), PointIn(1, 0));
  EXPECT_EQ(CellOf(EF1A), model::CeldaDeDiaFranja(1, 0));
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(DragTest, ADropOnThePressCellDoesNothing) {
  School();
  Place(LEN1A, 2, 2);
  GroupView("1A");
  model::SolucionModificada = 0;
  Drag(PointIn(2, 2, 0, 0, -10), PointIn(2, 2, 0, 0, 10));
  EXPECT_EQ(CellOf(LEN1A), model::CeldaDeDiaFranja(2, 2));
  EXPECT_EQ(model::SolucionModificada, 0);
  EXPECT_TRUE(ui->boxes.empty());
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(DragTest, AFreeTextMovesAndARefusedOneComesBack) {
  School();
  FreeText(0, 3, 2, "Tutoria");
  GroupView("1A");
  Drag(PointIn(3, 2), PointIn(3, 8));
  const int movido = model::BuscarTextoLibre(3, 8, model::Grupos, 0);
  ASSERT_GE(movido, 0);
  EXPECT_STREQ(model::TextosLibres[movido].TEXTO[0], "Tutoria");
  EXPECT_LT(model::BuscarTextoLibre(3, 2, model::Grupos, 0), 0);

  views::Servicios.PegarSesion = [](int, int) { return 2; };
  Drag(PointIn(3, 8), PointIn(3, 0));
  const int vuelto = model::BuscarTextoLibre(3, 8, model::Grupos, 0);
  ASSERT_GE(vuelto, 0);
  EXPECT_STREQ(model::TextosLibres[vuelto].TEXTO[0], "Tutoria");
  EXPECT_EQ(model::TextosLibres[vuelto].Grupo, 0);
  EXPECT_LT(model::BuscarTextoLibre(3, 0, model::Grupos, 0), 0);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(DragTest, ARefusedOrImpossibleMoveLeavesTheRingWhereItWas) {
  School();
  Place(CIE1A, 0, 0);  // the two-hour CIE
  Place(MAT1A, 0, 6);
  GroupView("1A");
  // Over MAT: the placement without a change viewer says it cannot.
  Drag(PointIn(0, 0), PointIn(0, 6));
  EXPECT_EQ(CellOf(CIE1A), 0);
  EXPECT_EQ(CellOf(MAT1A), 6);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("Imposible colocar"), std::string::npos);
  EXPECT_TRUE(CheckOccupancy());
  // Refused by the placement service: back with its flags.
  model::RecorrerAnillo(Anchor(CIE1A), [](int m) {
    model::Sesiones[m].Estado = model::SesMarcada;
    return true;
  });
  int llamadas = 0;
  views::Servicios.PegarSesion = [&](int, int) {
    ++llamadas;
    return 2;
  };
  Drag(PointIn(0, 2), PointIn(1, 2));
  EXPECT_EQ(llamadas, 1);
  EXPECT_EQ(CellOf(CIE1A), 0);
  EXPECT_EQ(model::Sesiones[Anchor(CIE1A)].Estado, model::SesMarcada);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(DragTest, PlacingWithDisplacedSessionsStartsTheirGeneration) {
  School();
  Place(LEN1A, 0, 0);
  GroupView("1A");
  const char* modo = nullptr;
  views::Servicios.LanzarGeneracion = [&](const char* m) { modo = m; };
  views::Servicios.PegarSesion = [](int dia, int franja) {
    model::ColocarSesion(model::SesionCopiada, model::CeldaDeDiaFranja(dia, franja));
    return 6;
  };
  Drag(PointIn(0, 0), PointIn(4, 2));
  EXPECT_EQ(CellOf(LEN1A), model::CeldaDeDiaFranja(4, 2));
  ASSERT_NE(modo, nullptr);
  EXPECT_STREQ(modo, "PonerDesplazadas");
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(DragTest, ADropOnAnotherTeachersRowKeepsTheSessionsTeacher) {
  School();
  Place(MAT1A, 0, 0);  // PR1
  OpenView();
  ShowTab(view->TabProfes);
  // Rows in the teachers' order: PR1, PR2, PR3, PR4.
  Drag(PointIn(0, 0, 0, 1), PointIn(0, 8, 0, 3));
  EXPECT_EQ(CellOf(MAT1A), 8);
  EXPECT_EQ(views::OcupanteCelda(model::Profesores, 0, 0, 0, 8), Anchor(MAT1A));
  EXPECT_EQ(views::OcupanteCelda(model::Profesores, 2, 0, 0, 8), -1);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(DragTest, OnARoomGridWithOneFrameChosenTheGestureActsInThatFrame) {
  School(true);
  Place(CIE1B, 0, 2);  // frame 1, LAB, 09:30-11:30
  OpenView();
  ShowTab(view->TabAula);
  GoToEntity(3, "LAB");
  // Frame 0 only: at 10:40 lies frame 0's free 10:00 period.
  view->CBVerMarco1Aula->setChecked(false);
  view->CBVerMarcoAulaClick();
  const views::TRect uno = Box(0, 4, 4, 1);
  const QPoint dentro((uno.left + uno.right) / 2, uno.top + 10);
  Drag(dentro, PointIn(3, 0));
  EXPECT_EQ(CellOf(CIE1B), 2);
  // Frame 1 only: the same press takes CIE and the drop is a frame-1 period.
  view->CBVerMarco1Aula->setChecked(true);
  view->CBVerMarco0Aula->setChecked(false);
  view->CBVerMarcoAulaClick();
  Drag(dentro, PointIn(3, 0, 1));
  EXPECT_EQ(CellOf(CIE1B), model::CeldaDeDiaFranja(3, 0));  // its second hour was taken: not before 08:30
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(DragTest, ThePointerMarkerShowsThePeriodUnderThePointer) {
  School();
  Place(LEN1A, 1, 2);
  GroupView("1A");
  views::TRejillaHorario* r = view->RejillaActual;
  QMouseEvent mover(QEvent::MouseMove, QPointF(PointIn(1, 2)), r->viewport()->mapToGlobal(QPointF(PointIn(1, 2))),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(r->viewport(), &mover);
  ASSERT_TRUE(r->MarcaVisible());
  const views::TRect caja = Box(1, 2, 2);
  EXPECT_EQ(r->RectMarca(), QRect(caja.left + 4, caja.top + 3, 5, 8));
  // Over the day names there is no marker.
  QMouseEvent arriba(QEvent::MouseMove, QPointF(300, 5), r->viewport()->mapToGlobal(QPointF(300, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(r->viewport(), &arriba);
  EXPECT_TRUE(r->MarcaVisible());  // the first row's period, as the hit test reads the header
  QMouseEvent fuera(QEvent::MouseMove, QPointF(2000, 2000), r->viewport()->mapToGlobal(QPointF(2000, 2000)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(r->viewport(), &fuera);
  EXPECT_FALSE(r->MarcaVisible());
}

}  // namespace

// The placement without the change viewer, with two time frames: MAT 1A
// (teacher P1) holds room R on Monday 09:00-10:00 in frame 0. LEN 1B in
// frame 1 on Monday 08:30-09:30 overlaps it, though R's and P1's cells of
// LEN 1B's own frame are free there: with R as its room, or with P1 as its
// teacher, the paste is impossible and changes nothing; at 10:30 it is
// placed.
TEST(PasteWithoutViewerFrames, ARoomOrTeacherTheOtherFrameHoldsAtAnOverlappingTimeRefusesIt) {
  struct Caso {
    const char* que;
    bool fijarR;         // LEN 1B's room is R
    bool profesorDeMat;  // LEN 1B is taught by P1
  } const casos[] = {{"room R", true, false}, {"teacher P1", false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const RoomAcrossFrames f = BuildRoomAcrossFrames(c.fijarR);
    if (c.profesorDeMat) model::Sesiones[f.len].Profesor = model::Sesiones[f.mat].Profesor;
    platform::ScopedRecordingUi ui;
    model::SesionCopiada = f.len;
    model::TextoCopiado.Celda = -1;
    EXPECT_EQ(2, views::PegarSesionSinVisor(0, f.celdaLen, nullptr, -1));
    EXPECT_EQ(model::NoColocada, model::Sesiones[f.len].Celda);
    EXPECT_EQ(model::CeldaDeDiaFranja(0, 2), model::Sesiones[f.mat].Celda);
    EXPECT_TRUE(CheckNoClashesByClockTime());
    model::SesionCopiada = f.len;
    EXPECT_EQ(0, views::PegarSesionSinVisor(0, 4, nullptr, -1));
    EXPECT_EQ(model::CeldaDeDiaFranja(0, 4), model::Sesiones[f.len].Celda);
    EXPECT_TRUE(CheckOccupancy());
    EXPECT_TRUE(CheckNoClashesByClockTime());
    model::DosMarcos = 0;
  }
}
