// Editing a solution by hand through the view's popup commands: cut, copy
// and paste with the change viewer and the room choice answered through the
// modal helper, fix and mark, and the report-row commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "database/core/data_module_core.h"
#include "generation/change_viewer.h"
#include "generation/engine/combinations.h"
#include "generation/engine/manual_placement.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/time_grid.h"
#include "model/tables.h"
#include "platform/modal.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/room_choice.h"
#include "views/timetable_grid.h"
#include "views/view_fixture.h"
#include "views/view_services.h"

namespace {

using namespace testsupport;

constexpr int DIB1B = 10;  // a 2-hour line of 1B with PR4 in A1 or A2

class ManualEditingTest : public ViewTest {
 protected:
  // The tiny school of the views plus a two-room line, with sessions.
  void SchoolWithTwoRooms() {
    BuildTinySchool();
    AddSubjectName("DIB");
    ASSERT_EQ(DIB1B, AddLine({.asig = "DIB", .grupo = "1B", .prof = "PR4", .aulas = {"A1", "A2"}, .nhoras = "2",
                              .sesi = "2"}));
    ResetViewConfigs();
    SetPeriods(0, {480, 540, 600, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
    ASSERT_TRUE(BuildSessionsFromLines());
    model::HaySolucion = 1;
    views::InstalarEdicionManual();
    generation::InstalarVisorCambios();
  }
  // The school of features (a connection, a flexible one, the indeterminate
  // teacher line MUS 1A served by PR1 or PR2, a two-room line), with sessions.
  FeaturesSchool Features(FeaturesVariant variante) {
    view.reset();
    SetUp();
    FeaturesSchool f = BuildFeaturesSchool(variante);
    ResetViewConfigs();
    EXPECT_TRUE(BuildSessionsFromLines());
    model::HaySolucion = 1;
    views::InstalarEdicionManual();
    generation::InstalarVisorCambios();
    return f;
  }
  // Each invariant a manual edit keeps, after a step.
  static void Whole(const char* paso) {
    EXPECT_TRUE(CheckOccupancy()) << paso;
    EXPECT_TRUE(CheckNoClashesAcrossFrames()) << paso;
    EXPECT_TRUE(CheckUseCounters()) << paso;
  }
  void GroupView(const char* grupo) {
    OpenView();
    ShowTab(view->TabGrupo);
    GoToEntity(2, grupo);
  }
  int Ring(int linea, int n = 0) { return RingsOfLine(linea).at(n); }
  int CellOf(int linea, int n = 0) { return model::Sesiones[Ring(linea, n)].Celda; }
  // A press and release on one period: the grid's cursor goes there and the
  // session under it becomes SesionActual.
  void Click(int dia, int k) { Drag(PointIn(dia, k, 0, 0, -6), PointIn(dia, k, 0, 0, -6)); }
  // Runs a popup item as the menu would, after its enabling rule.
  void Run(const char* item) {
    view->PopupMenuSolPopup();
    view->PopupMenuSinColocarPopup();
    view->PopupMenuOtrosInformesPopup();
    QAction* a = view->Item(item);
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(a->isEnabled()) << item;
    a->trigger();
    QApplication::processEvents();
  }
  static QPushButton* Button(QWidget& w, const char* nombre) {
    return w.findChild<QPushButton*>(QString::fromLatin1(nombre));
  }
  static QStringList Lines(generation::TFormVerCambios& v) {
    QStringList l;
    for (int i = 0; i < v.ListBox->count(); ++i) l << v.ListBox->item(i)->text();
    return l;
  }
};

TEST_F(ManualEditingTest, CutAndPasteToAFreeCellAndToAClashingOne) {
  SchoolWithTwoRooms();
  Place(MAT1A, 0, 0);
  Place(LEN1A, 1, 0);
  GroupView("1A");
  int dialogos = 0;
  QStringList lineas;
  std::vector<int> cuadros;
  bool desplazadasVisible = true;
  const char* respuesta = "BNoPoner";
  platform::ScopedModalDriver driver([&](QDialog& d) {
    ++dialogos;
    auto* v = qobject_cast<generation::TFormVerCambios*>(&d);
    if (!v) return 0;
    lineas = Lines(*v);
    cuadros.clear();
    for (int t = 1; t <= 3; ++t)
      for (int c : v->Cuadros(t)) cuadros.push_back(c);
    desplazadasVisible = v->BPonerDesplazadas->isVisible();
    Button(d, respuesta)->click();
    return d.result();
  });

  // Cut MAT and paste it on a free period: no viewer.
  Click(0, 0);
  Run("MQuitar");
  EXPECT_EQ(model::NoColocada, CellOf(MAT1A));
  EXPECT_TRUE(CheckOccupancy());
  Click(2, 0);
  Run("MPoner");
  EXPECT_EQ(0, dialogos);
  EXPECT_EQ(model::CeldaDeDiaFranja(2, 0), CellOf(MAT1A));
  EXPECT_TRUE(CheckOccupancy());

  // Cut it again and paste it over LEN: the viewer shows LEN must leave.
  Click(2, 0);
  Run("MQuitar");
  Click(1, 0);
  Run("MPoner");
  ASSERT_EQ(1, dialogos);
  ASSERT_EQ(3, lineas.size());
  EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("Para poner MAT")));
  EXPECT_EQ(QStringLiteral("Es necesario desplazar: "), lineas[1]);
  EXPECT_TRUE(lineas[2].startsWith(QStringLiteral(" - LEN")));
  EXPECT_FALSE(desplazadasVisible);  // two moves only
  // Teachers PR1 and PR2, group 1A, room A1 are touched.
  EXPECT_EQ((std::vector<int>{1000, 1001, 2000, 3000}), cuadros);
  // "No poner": nothing changes.
  EXPECT_EQ(model::NoColocada, CellOf(MAT1A));
  EXPECT_EQ(model::CeldaDeDiaFranja(1, 0), CellOf(LEN1A));
  EXPECT_TRUE(CheckOccupancy());
  // "Poner": MAT goes in, LEN leaves.
  respuesta = "BPoner";
  Run("MPoner");
  EXPECT_EQ(2, dialogos);
  EXPECT_EQ(model::CeldaDeDiaFranja(1, 0), CellOf(MAT1A));
  EXPECT_EQ(model::NoColocada, CellOf(LEN1A));
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(ManualEditingTest, ADragOverARingAskedForARoomAndRefusedComesBackWithItsRoom) {
  SchoolWithTwoRooms();
  model::RecorrerAnillo(Ring(DIB1B), [](int m) {
    model::Sesiones[m].AulaElegida = 1;  // A2
    return true;
  });
  Place(DIB1B, 0, 0);
  Place(MAT1B, 1, 0);  // 1B in A2 at 08:00 on Tuesday
  GroupView("1B");
  QStringList aulas;
  bool cualquieraVisible = false, comboVisible = true;
  const char* respuesta = "BNoPoner";
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (auto* s = qobject_cast<views::TFormSelecAula*>(&d)) {
      for (int i = 0; i < s->CBAula->count(); ++i) aulas << s->CBAula->itemText(i);
      cualquieraVisible = s->CBCualquiera->isVisible() && s->CBCualquiera->isChecked();
      comboVisible = s->CBAula->isVisible();
      s->BOK->click();
    } else {
      Button(d, respuesta)->click();
    }
    return d.result();
  });
  Drag(PointIn(0, 0), PointIn(1, 0));
  // The free room first, the busy one marked after it; "any" ticked hides the list.
  EXPECT_EQ((QStringList{QStringLiteral("A1"), QStringLiteral("A2 (ocupada)")}), aulas);
  EXPECT_TRUE(cualquieraVisible);
  EXPECT_FALSE(comboVisible);
  // Refused: back on Monday with A2 as its room.
  EXPECT_EQ(0, CellOf(DIB1B));
  EXPECT_EQ(1, model::Sesiones[Ring(DIB1B)].AulaElegida);
  EXPECT_EQ(model::CeldaDeDiaFranja(1, 0), CellOf(MAT1B));
  EXPECT_TRUE(CheckOccupancy());
  // Put: on Tuesday in A1, MAT out.
  respuesta = "BPoner";
  Drag(PointIn(0, 0), PointIn(1, 0));
  EXPECT_EQ(model::CeldaDeDiaFranja(1, 0), CellOf(DIB1B));
  EXPECT_EQ(0, model::Sesiones[Ring(DIB1B)].AulaElegida);
  EXPECT_EQ(model::NoColocada, CellOf(MAT1B));
  EXPECT_TRUE(CheckOccupancy());
}

// With two time frames a room closed at the target (capacity 0) takes
// nobody, as in a generation run: a drag of a fixed session there is
// impossible, the change viewer says why, and the session comes back to its
// cell still fixed.
TEST_F(ManualEditingTest, ADragOntoAClosedRoomWithTwoFramesIsImpossibleAndTheSessionStaysFixed) {
  School(true);
  model::HaySolucion = 1;
  views::InstalarEdicionManual();
  generation::InstalarVisorCambios();
  const int martes = model::CeldaDeDiaFranja(1, 0);
  model::Aulas[0].Cuadro[martes] = model::Aulas[0].Cuadro[martes + 1] = 'z';  // A1, MAT 1A's room
  Place(MAT1A, 0, 0);
  model::RecorrerAnillo(Ring(MAT1A), [](int m) {
    model::Sesiones[m].Estado |= model::SesFija;
    return true;
  });
  GroupView("1A");
  QStringList lineas;
  int visores = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto* v = qobject_cast<generation::TFormVerCambios*>(&d);
    if (!v) return 0;
    ++visores;
    lineas = Lines(*v);
    (v->BPoner->isVisibleTo(v) ? v->BPoner : v->BNoPoner)->click();
    return d.result();
  });
  Drag(PointIn(0, 0), PointIn(1, 0));
  EXPECT_EQ(1, visores);
  EXPECT_TRUE(lineas.contains(QString::fromUtf8("Parte de la sesión no cabe."))) << lineas.join('|').toStdString();
  EXPECT_EQ(0, CellOf(MAT1A));
  EXPECT_TRUE(model::Sesiones[Ring(MAT1A)].Estado & model::SesFija);
  Whole("drag");
}

TEST_F(ManualEditingTest, FixAndMarkExcludeEachOther) {
  SchoolWithTwoRooms();
  Place(MAT1A, 0, 0);
  GroupView("1A");
  Click(0, 0);
  const uint8_t& estado = model::Sesiones[Ring(MAT1A)].Estado;
  Run("MFijar");
  EXPECT_EQ(model::SesFija, estado);
  Run("MMarcar");
  EXPECT_EQ(model::SesMarcada, estado);
  Run("MFijar");
  EXPECT_EQ(model::SesFija, estado);
  Run("MFijar");
  EXPECT_EQ(0, estado);
}

TEST_F(ManualEditingTest, CutTakesTheCurrentSessionAndPasteKeepsTheCopiedHourOnTheCursor) {
  SchoolWithTwoRooms();
  Place(MAT1A, 0, 0);
  Place(LEN1A, 1, 0);
  Place(CIE1A, 3, 2);  // the two-hour CIE, 09:00-11:00
  GroupView("1A");
  // With LEN the current session (as a report row or the panel makes it),
  // Cortar on MAT's cell takes LEN out.
  Click(0, 0);
  view->MostrarInfoSesion(Ring(LEN1A), -1);
  Run("MQuitar");
  EXPECT_EQ(0, CellOf(MAT1A));
  EXPECT_EQ(model::NoColocada, CellOf(LEN1A));
  // Copied from its second hour, CIE lands with that hour on the cursor.
  Click(3, 4);
  Run("MQuitar");
  EXPECT_EQ(model::NoColocada, CellOf(CIE1A));
  Click(4, 4);
  Run("MPoner");
  EXPECT_EQ(model::CeldaDeDiaFranja(4, 2), CellOf(CIE1A));
  // On the first hour of a day it starts at the cursor instead.
  Click(4, 4);
  Run("MQuitar");
  Click(2, 0);
  Run("MPoner");
  EXPECT_EQ(model::CeldaDeDiaFranja(2, 0), CellOf(CIE1A));
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(ManualEditingTest, ReportRowCommandsTakeTheRowsPosition) {
  SchoolWithTwoRooms();
  Place(ING1A, 2, 0);
  const char* modo = nullptr;
  views::Servicios.LanzarGeneracion = [&](const char* m) { modo = m; };
  GroupView("1A");
  platform::DbfCursor& t = database::ModuloDatos->TablaColocadas;
  if (!t.isOpen()) t.open();
  ASSERT_TRUE(t.append());
  t.setInt("POSICION", Ring(ING1A));
  ASSERT_TRUE(t.post());
  view->PageControl->setCurrentWidget(view->TabColocadas);
  QApplication::processEvents();
  Run("MCopiar2");
  EXPECT_EQ(Ring(ING1A), model::SesionEditada);
  EXPECT_EQ(-1, model::TextoEditado);
  model::SesionEditada = -1;
  Run("MMoverGenerar1");
  EXPECT_EQ(Ring(ING1A), model::SesionEditada);
  ASSERT_NE(nullptr, modo);
  EXPECT_STREQ("MoverEditada", modo);
}

// An unplaced session of the indeterminate teacher "*" pasted where the
// teacher its line takes (PR1, the row's first) is busy, in the same frame or
// at the same time in the other one: the teacher is chosen before the move is
// judged, so the viewer names the ring that must make room; refused, nothing
// changes and no teacher stays counted.
TEST_F(ManualEditingTest, APastedIndeterminateTeacherSessionIsJudgedWithTheTeacherItTakes) {
  for (FeaturesVariant variante : {FeaturesVariant::Plain, FeaturesVariant::TwoFrames}) {
    SCOPED_TRACE(variante == FeaturesVariant::Plain ? "one frame" : "two frames");
    const FeaturesSchool f = Features(variante);
    if (variante == FeaturesVariant::TwoFrames) ASSERT_TRUE(model::SolapanFranjas(0, 0, 1, 0));
    Place(MAT1B, 0, 0);  // PR1, group 1B (frame 1 with two frames)
    const int mus = Ring(f.lineaIndeterminada);
    GroupView("1A");
    QStringList lineas;
    const char* respuesta = "BNoPoner";
    int dialogos = 0;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto* v = qobject_cast<generation::TFormVerCambios*>(&d);
      if (!v) return 0;
      ++dialogos;
      lineas = Lines(*v);
      Button(d, respuesta)->click();
      return d.result();
    });
    for (const char* r : {"BNoPoner", "BPoner"}) {
      respuesta = r;
      Click(0, 0);
      model::SesionEditada = mus;
      Run("MPoner");
      ASSERT_EQ(lineas.size(), 3) << r;
      EXPECT_EQ(lineas[1], QStringLiteral("Es necesario desplazar: "));
      EXPECT_TRUE(lineas[2].startsWith(QStringLiteral(" - MAT        1B"))) << lineas[2].toStdString();
      const bool puesta = std::string(r) == "BPoner";
      EXPECT_EQ(CellOf(MAT1B), puesta ? model::NoColocada : 0) << r;
      EXPECT_EQ(model::Sesiones[mus].Celda, puesta ? 0 : model::NoColocada) << r;
      Whole(r);
    }
    EXPECT_EQ(dialogos, 2);
    EXPECT_EQ(model::Sesiones[mus].ProfesorElegido, 0);  // PR1
  }
}

// The teachers' use counters count each line of "*" once per chosen teacher
// while a session of it is placed: after a paste that chooses the teacher, a
// cut of the current session, and a paste that displaces it.
TEST_F(ManualEditingTest, PastesAndCutsOfIndeterminateTeacherSessionsKeepTheUseCountersRight) {
  const FeaturesSchool f = Features(FeaturesVariant::Plain);
  const int mus = Ring(f.lineaIndeterminada);
  const uint8_t* usos = model::AsigProfs[f.filaAsigProf].Usos;
  Place(MAT1A, 2, 0);
  GroupView("1A");
  Click(1, 0);
  model::SesionEditada = mus;
  Run("MPoner");
  ASSERT_EQ(model::Sesiones[mus].Celda, model::CeldaDeDiaFranja(1, 0));
  EXPECT_EQ(usos[0], 1);
  Whole("pasted");
  // Cut through the current session, from another cell.
  Click(3, 0);
  view->MostrarInfoSesion(mus, -1);
  Run("MQuitar");
  ASSERT_EQ(model::Sesiones[mus].Celda, model::NoColocada);
  EXPECT_EQ(usos[0], 0);
  Whole("cut");
  // Pasted again, then displaced by MAT.
  Click(1, 0);
  model::SesionEditada = mus;
  Run("MPoner");
  Whole("pasted again");
  platform::ScopedModalDriver driver([&](QDialog& d) {
    Button(d, "BPoner")->click();
    return d.result();
  });
  Click(2, 0);
  view->MostrarInfoSesion(-1, -1);
  Run("MQuitar");
  Click(1, 0);
  Run("MPoner");
  ASSERT_EQ(CellOf(MAT1A), model::CeldaDeDiaFranja(1, 0));
  ASSERT_EQ(model::Sesiones[mus].Celda, model::NoColocada);
  EXPECT_EQ(usos[0], 0);
  Whole("displaced");
}

// The room dialog's "Cualquiera de las disponibles." holds for the rest of
// one move: an unticked answer opens the next question unticked, a ticked one
// takes the first free room without asking; a new move asks ticked again.
TEST_F(ManualEditingTest, TheAnyRoomAnswerIsKeptWithinOneMove) {
  SchoolWithTwoRooms();
  const int dib = Ring(DIB1B);
  std::vector<bool> abiertos;  // CBCualquiera as each dialog opened
  bool marcar = false;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto* s = qobject_cast<views::TFormSelecAula*>(&d);
    if (!s) return 0;
    abiertos.push_back(s->CBCualquiera->isChecked());
    s->CBCualquiera->setChecked(marcar);
    if (!marcar) s->CBAula->setCurrentIndex(s->CBAula->findText(QStringLiteral("A2")));
    s->BOK->click();
    return d.result();
  });
  auto preguntar = [&](int dia) {
    model::RecorrerAnillo(dib, [](int m) {
      model::Sesiones[m].AulaElegida = model::SinValor;
      return true;
    });
    int lista[generation::LongListaPegar];
    return generation::AnalizarColocacion(dib, model::CeldaDeDiaFranja(dia, 0), lista);
  };
  generation::RecordarAula = -1;  // a move starts
  EXPECT_EQ(0, preguntar(0) / 256);
  EXPECT_EQ(1, model::Sesiones[dib].AulaElegida);  // A2 as chosen
  marcar = true;
  EXPECT_EQ(0, preguntar(1) / 256);
  EXPECT_EQ((std::vector<bool>{true, false}), abiertos);
  // Ticked: the rest of the move takes the first free room unasked.
  EXPECT_EQ(0, preguntar(2) / 256);
  EXPECT_EQ(2u, abiertos.size());
  EXPECT_EQ(0, model::Sesiones[dib].AulaElegida);
  // The next move asks again, ticked.
  generation::RecordarAula = -1;
  marcar = false;
  EXPECT_EQ(0, preguntar(3) / 256);
  EXPECT_EQ((std::vector<bool>{true, false, true}), abiertos);
}

}  // namespace
