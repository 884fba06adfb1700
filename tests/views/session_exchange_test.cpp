// Moving several rings at once by hand: the rotation of marked sessions,
// the exchange of two bands of the timetable and of the teachers of two
// subject lines, their refusal, and the commands behind the view's menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "database/core/data_module_core.h"
#include "database/core/line_tables.h"
#include "editors/core/data_validation.h"
#include "generation/change_viewer.h"
#include "generation/engine/advanced_search.h"
#include "generation/engine/combinations.h"
#include "generation/engine/move_analysis.h"
#include "model/clock_occupancy.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/modal.h"
#include "shell/core/document_state.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "views/core/session_exchange.h"
#include "views/core/view_state.h"
#include "views/exchange_dialog.h"
#include "views/permutation_dialog.h"
#include "views/view_fixture.h"
#include "views/view_services.h"

namespace {

using namespace testsupport;
using model::CeldaDeDiaFranja;
using model::Sesiones;

enum { PR1 = 0, PR2, PR3, PR4 };

// The data check without the validators while it lives, as the runs'
// fixture leaves it: they report errors on the features school as this
// fixture stands it, and an exchange over a connection rebuilds the
// sessions, which a data check with errors refuses.
struct SinValidadores {
  SinValidadores() { editors::ValidacionActiva = 0; }
  ~SinValidadores() { editors::ValidacionActiva = 1; }
};

class ExchangeTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    School();
    model::HaySolucion = 1;
    views::VaciarListaPermutacion();
    generation::VaciarCombinaciones(1);
    vistas = 0;
    lineas.clear();
  }
  int Ring(int linea, int n = 0) { return RingsOfLine(linea).at(n); }
  int CellOf(int linea, int n = 0) { return Sesiones[Ring(linea, n)].Celda; }
  static int C(int dia, int k) { return CeldaDeDiaFranja(dia, k); }
  std::vector<int> TeachersOf(int linea) {
    std::vector<int> p;
    for (int s = 0; s <= model::UltimaSesion; ++s)
      if (Sesiones[s].Linea == linea) p.push_back(Sesiones[s].Profesor);
    return p;
  }
  // The change viewer: counts its showings, keeps the last lines, answers.
  views::TMostrarCambios Viewer(int respuesta) {
    return [this, respuesta](const generation::TListaCambios& c) {
      ++vistas;
      lineas = c.Lineas;
      return respuesta;
    };
  }
  int vistas = 0;
  std::vector<std::string> lineas;
};

// --- Rotation ------------------------------------------------------------------

TEST_F(ExchangeTest, MarkingKeepsOneRunOfPlacesAndIgnoresATenth) {
  std::vector<int> r;
  for (int l : {MAT1A, LEN1A, ING1A, MAT1B, LEN1B, ING1B})
    for (int s : RingsOfLine(l)) r.push_back(s);
  ASSERT_GE(r.size(), 10u);
  for (int i = 0; i < 10; ++i) views::MarcarPermutacion(r[i], i);
  EXPECT_EQ(views::LugaresUsados(), 9);
  EXPECT_EQ(views::ListaPermutacion[9].sesion, r[8]);

  // Marking a listed session again takes its place out; the later ones move up.
  views::MarcarPermutacion(r[2], 40);
  EXPECT_EQ(views::LugaresUsados(), 8);
  const std::vector<int> esperadas = {r[0], r[1], r[3], r[4], r[5], r[6], r[7], r[8]};
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(views::ListaPermutacion[p].sesion, esperadas[p - 1]) << p;
  EXPECT_EQ(views::ListaPermutacion[9].sesion, -1);
  EXPECT_EQ(views::ListaPermutacion[9].celda, -1);
  EXPECT_EQ(views::ListaPermutacion[0].sesion, -1);

  // The last place goes; another member of a listed ring takes its ring's place out.
  views::MarcarPermutacion(r[8], 8);
  EXPECT_EQ(views::LugaresUsados(), 7);
  views::VaciarListaPermutacion();
  const int ef = Ring(EF1A);
  views::MarcarPermutacion(ef, 2);
  views::MarcarPermutacion(model::BuscarUltimoMiembro(ef), 4);
  EXPECT_EQ(views::LugaresUsados(), 0);
}

TEST_F(ExchangeTest, TwoSwapAndThreeRotateWithoutTheViewer) {
  struct Caso {
    std::vector<std::pair<int, int>> marcadas;  // line, cell (each ring 0 placed there)
    std::vector<int> despues;                   // the cell each ends on
  };
  const std::vector<Caso> casos = {
      {{{MAT1A, C(0, 0)}, {LEN1A, C(1, 2)}}, {C(1, 2), C(0, 0)}},
      {{{MAT1A, C(0, 0)}, {LEN1A, C(1, 2)}, {ING1A, C(2, 4)}}, {C(1, 2), C(2, 4), C(0, 0)}},
  };
  for (const Caso& caso : casos) {
    SetUp();
    for (auto [l, c] : caso.marcadas) {
      model::ColocarSesion(Ring(l), c);
      views::MarcarPermutacion(Ring(l), c);
    }
    EXPECT_EQ(views::Permutar(Viewer(2)), 0);
    EXPECT_EQ(vistas, 0);
    for (size_t i = 0; i < caso.marcadas.size(); ++i) EXPECT_EQ(CellOf(caso.marcadas[i].first), caso.despues[i]) << i;
    EXPECT_EQ(views::LugaresUsados(), 0);
    EXPECT_TRUE(CheckOccupancy());
  }
}

TEST_F(ExchangeTest, ARotationThatDisplacesIsShownAndCanBeRefusedOrKept) {
  for (int respuesta : {2, 200}) {
    SetUp();
    model::ColocarSesion(Ring(MAT1A), C(0, 0));
    model::ColocarSesion(Ring(LEN1B), C(1, 2));
    model::ColocarSesion(Ring(ING1A), C(1, 2));  // 1A is busy where MAT 1A goes
    Sesiones[Ring(ING1A)].Estado |= model::SesMarcada;
    views::MarcarPermutacion(Ring(MAT1A), C(0, 0));
    views::MarcarPermutacion(Ring(LEN1B), C(1, 2));
    EXPECT_EQ(views::Permutar(Viewer(respuesta)), respuesta);
    EXPECT_EQ(vistas, 1);
    if (respuesta == 2) {
      EXPECT_EQ(CellOf(MAT1A), C(0, 0));
      EXPECT_EQ(CellOf(LEN1B), C(1, 2));
      EXPECT_EQ(CellOf(ING1A), C(1, 2));
      EXPECT_TRUE(Sesiones[Ring(ING1A)].Estado & model::SesMarcada);
      EXPECT_EQ(views::LugaresUsados(), 2);  // kept for another try
    } else {
      EXPECT_EQ(CellOf(MAT1A), C(1, 2));
      EXPECT_EQ(CellOf(LEN1B), C(0, 0));
      EXPECT_EQ(CellOf(ING1A), model::NoColocada);
      EXPECT_EQ(views::LugaresUsados(), 0);
    }
    EXPECT_TRUE(CheckOccupancy());
  }
}

TEST_F(ExchangeTest, ABlockMarkedOnItsSecondHourStartsOnTheTargetAndComesBackToItsOwnStart) {
  for (int respuesta : {2, 200}) {
    SetUp();
    model::ColocarSesion(Ring(EF1A), C(0, 2));  // hours 2 and 3
    model::ColocarSesion(Ring(MAT1A), C(2, 0));
    model::ColocarSesion(Ring(ING1A), C(2, 2));  // in the way of the block's second hour
    views::MarcarPermutacion(model::BuscarUltimoMiembro(Ring(EF1A)), C(0, 4));
    views::MarcarPermutacion(Ring(MAT1A), C(2, 0));
    EXPECT_EQ(views::Permutar(Viewer(respuesta)), respuesta);
    if (respuesta == 2) {
      // Back where the block started, not at the cell it was marked on.
      EXPECT_EQ(CellOf(EF1A), C(0, 2));
      EXPECT_EQ(CellOf(MAT1A), C(2, 0));
      EXPECT_EQ(CellOf(ING1A), C(2, 2));
    } else {
      EXPECT_EQ(CellOf(EF1A), C(2, 0));
      EXPECT_EQ(CellOf(MAT1A), C(0, 4));
      EXPECT_EQ(CellOf(ING1A), model::NoColocada);
    }
    EXPECT_TRUE(CheckOccupancy());
  }
}

// A later step of a rotation may have to take out a ring an earlier step
// moved: the viewer lists it; refused, that ring too goes back to the cell
// it started at (not to the one the rotation gave it).
TEST_F(ExchangeTest, ARefusedRotationPutsBackARingThatALaterStepDisplaced) {
  model::ColocarSesion(Ring(CIE1B, 1), C(0, 2));  // one hour, PR4
  model::ColocarSesion(Ring(CIE1A), C(0, 4));     // two hours, PR4
  model::ColocarSesion(Ring(MAT1A), C(3, 0));
  views::MarcarPermutacion(Ring(CIE1B, 1), C(0, 2));
  views::MarcarPermutacion(Ring(CIE1A), C(0, 4));
  // CIE 1B goes to hour 3 first; CIE 1A then needs hours 2 and 3 of PR4.
  EXPECT_EQ(views::Permutar(Viewer(2)), 2);
  EXPECT_EQ(vistas, 1);
  EXPECT_EQ(CellOf(CIE1B, 1), C(0, 2));
  EXPECT_EQ(CellOf(CIE1A), C(0, 4));
  EXPECT_EQ(CellOf(MAT1A), C(3, 0));
  EXPECT_EQ(views::LugaresUsados(), 2);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(ExchangeTest, AnImpossibleRotationRestoresEverythingWhateverTheAnswer) {
  model::ColocarSesion(Ring(MAT1A), C(0, 0));
  model::ColocarSesion(Ring(LEN1B), C(1, 2));
  model::ColocarSesion(Ring(ING1A), C(1, 2));
  Sesiones[Ring(ING1A)].Estado |= model::SesFija;  // a fixed ring cannot make room
  views::MarcarPermutacion(Ring(MAT1A), C(0, 0));
  views::MarcarPermutacion(Ring(LEN1B), C(1, 2));
  EXPECT_EQ(views::Permutar(Viewer(200)), 2);
  EXPECT_EQ(vistas, 1);
  ASSERT_FALSE(lineas.empty());
  EXPECT_EQ(lineas.back(), "\xA1\xA1\xA1Imposible efectuar cambios!!!.");
  EXPECT_EQ(CellOf(MAT1A), C(0, 0));
  EXPECT_EQ(CellOf(LEN1B), C(1, 2));
  EXPECT_EQ(CellOf(ING1A), C(1, 2));
  EXPECT_TRUE(Sesiones[Ring(ING1A)].Estado & model::SesFija);
  EXPECT_EQ(views::LugaresUsados(), 2);
  EXPECT_TRUE(CheckOccupancy());

  // One place only: nothing moves.
  views::VaciarListaPermutacion();
  views::MarcarPermutacion(Ring(MAT1A), C(0, 0));
  EXPECT_EQ(views::Permutar(Viewer(200)), 1);
  EXPECT_EQ(CellOf(MAT1A), C(0, 0));
}

// The list outlives the changes made between markings, so two of its
// places may name one ring by the time it runs (a split or a rebuild made
// them one): the ring moves once, by its first place, and no cell keeps it
// twice.
TEST_F(ExchangeTest, ARingListedTwiceMovesOnceByItsFirstPlace) {
  const int ef = Ring(EF1A);
  model::ColocarSesion(ef, C(0, 2));  // hours 2 and 3
  model::ColocarSesion(Ring(MAT1A), C(2, 0));
  views::ListaPermutacion[1] = {ef, C(0, 2)};
  views::ListaPermutacion[2] = {Ring(MAT1A), C(2, 0)};
  views::ListaPermutacion[3] = {model::BuscarUltimoMiembro(ef), C(0, 3)};
  EXPECT_EQ(views::Permutar(Viewer(2)), 0);
  EXPECT_EQ(CellOf(EF1A), C(2, 0));
  EXPECT_EQ(CellOf(MAT1A), C(0, 2));
  EXPECT_EQ(views::LugaresUsados(), 0);
  EXPECT_TRUE(CheckOccupancy());
}

// --- Exchange of bands -----------------------------------------------------------

TEST_F(ExchangeTest, BandsSwapByDayAndHourByHourOfEveryDayAndByWholeDay) {
  struct Caso {
    const char* nombre;
    views::TBandas bandas;
    std::vector<std::tuple<int, int, int>> antes;  // line, ring, cell
    std::vector<int> despues;                      // cell of each after
  };
  const std::vector<Caso> casos = {
      {"day 2 hour 3 with day 4 hour 3", {1, 2, 3, 2},
       {{MAT1A, 0, C(1, 4)}, {LEN1B, 0, C(3, 4)}, {ING1A, 0, C(1, 6)}},
       {C(3, 4), C(1, 4), C(1, 6)}},
      {"hour 2 with hour 5 of every day", {-1, 1, -1, 4},
       {{MAT1A, 0, C(0, 2)}, {MAT1A, 1, C(2, 2)}, {LEN1A, 0, C(2, 8)}, {ING1A, 0, C(2, 6)}},
       {C(0, 8), C(2, 8), C(2, 2), C(2, 6)}},
      {"day 1 with day 5, each keeping its hour", {0, -1, 4, -1},
       {{MAT1A, 0, C(0, 0)}, {EF1A, 0, C(0, 4)}, {LEN1B, 0, C(4, 6)}},
       {C(4, 0), C(4, 4), C(0, 6)}},
      {"an empty band takes the full band's rings", {1, -1, 2, -1},
       {{MAT1A, 0, C(1, 0)}, {CIE1B, 0, C(1, 2)}},
       {C(2, 0), C(2, 2)}},
  };
  for (const Caso& caso : casos) {
    SetUp();
    for (auto [l, n, c] : caso.antes) model::ColocarSesion(Ring(l, n), c);
    EXPECT_EQ(views::IntercambiarBandas(caso.bandas, Viewer(2)), 0) << caso.nombre;
    EXPECT_EQ(vistas, 0) << caso.nombre;
    for (size_t i = 0; i < caso.antes.size(); ++i)
      EXPECT_EQ(CellOf(std::get<0>(caso.antes[i]), std::get<1>(caso.antes[i])), caso.despues[i])
          << caso.nombre << " #" << i;
    EXPECT_TRUE(CheckOccupancy()) << caso.nombre;
  }
}

TEST_F(ExchangeTest, InvalidBandsDoNothing) {
  model::ColocarSesion(Ring(MAT1A), C(0, 4));
  model::ColocarSesion(Ring(LEN1A), C(2, 4));
  const std::vector<views::TBandas> casos = {
      {-1, 2, 1, 2},    // whole days against a given day
      {-1, -1, -1, 2},  // whole hours against a given hour
      {0, 2, 0, 2},     // the same band
      {0, 2, 5, 2},     // past the last day
      {0, 2, 1, 6},     // past the last hour
  };
  for (const views::TBandas& b : casos) {
    EXPECT_FALSE(views::BandasValidas(b));
    EXPECT_EQ(views::IntercambiarBandas(b, Viewer(200)), -1);
  }
  EXPECT_EQ(vistas, 0);
  EXPECT_EQ(CellOf(MAT1A), C(0, 4));
  EXPECT_EQ(CellOf(LEN1A), C(2, 4));
}

TEST_F(ExchangeTest, ATeacherFilterMovesOnlyThatTeachersRingsAndDisplacesTheRest) {
  for (int respuesta : {2, 200}) {
    SetUp();
    model::ColocarSesion(Ring(MAT1A), C(0, 0));  // PR1
    model::ColocarSesion(Ring(LEN1A), C(0, 2));  // PR2
    model::ColocarSesion(Ring(ING1A), C(4, 0));  // PR3, in the way of MAT 1A
    views::TBandas b{0, -1, 4, -1};
    b.prof = "PR1";
    EXPECT_EQ(views::IntercambiarBandas(b, Viewer(respuesta)), respuesta);
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(CellOf(LEN1A), C(0, 2));
    EXPECT_EQ(CellOf(MAT1A), respuesta == 2 ? C(0, 0) : C(4, 0));
    EXPECT_EQ(CellOf(ING1A), respuesta == 2 ? C(4, 0) : model::NoColocada);
    EXPECT_TRUE(CheckOccupancy());
  }
}

// Rings of one exchange that would end in each other's way: a two-hour block
// that reaches into the other band, two rings of one teacher that the two
// time frames make meet, two half-hour sessions of one group and teacher
// that both go to the first half of the other hour. Taking out a ring the
// exchange itself moved would lose it unseen: the exchange is impossible,
// the viewer says why, and nothing moves.
TEST_F(ExchangeTest, AnExchangeWhoseRingsWouldMeetIsImpossibleAndChangesNothing) {
  struct Caso {
    const char* nombre;
    FeaturesVariant forma;
    std::vector<std::tuple<int, int, int>> antes;  // line, ring, cell
    views::TBandas bandas;
  };
  // With the school of features the tiny school's lines keep their numbers.
  const int lat = 18;  // LAT 1B with PR1, two half-hour sessions, after the 18 lines of the school
  const std::vector<Caso> casos = {
      {"a block reaching into the other band", FeaturesVariant::Plain,
       {{MAT1A, 0, C(0, 4)}, {CIE1A, 0, C(0, 6)}}, {0, 2, 0, 3}},
      {"rings of the two frames", FeaturesVariant::TwoFrames,
       {{MAT1A, 0, C(0, 4)}, {MAT1B, 0, C(0, 6)}}, {-1, 2, -1, 3}},
      {"two half hours of one hour", FeaturesVariant::HalfHours,
       {{lat, 0, C(0, 4)}, {lat, 1, C(0, 5)}}, {0, 2, 0, 4}},
      // LAB: CIE 1A would take hour 3 of frame 0 (02:00-03:00) and EF 1B
      // hours 1-2 of frame 1 (00:30-02:30), at cells apart.
      {"one room at overlapping times of the two frames", FeaturesVariant::TwoFrames,
       {{CIE1A, 1, C(0, 0)}, {EF1B, 0, C(0, 4)}}, {0, 0, 0, 2}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    SetUp();
    BuildFeaturesSchool(caso.forma);
    if (caso.forma == FeaturesVariant::HalfHours) {
      AddSubjectName("LAT");
      ASSERT_EQ(lat, AddLine({.asig = "LAT", .grupo = "1B", .prof = "PR1", .aulas = {"A2"}, .nhoras = "1",
                              .sesi = "0\xBD" "0\xBD"}));
    }
    ASSERT_TRUE(BuildSessionsFromLines());
    for (auto [l, n, c] : caso.antes) model::ColocarSesion(Ring(l, n), c);
    ASSERT_TRUE(CheckOccupancy());
    ASSERT_TRUE(CheckNoClashesAcrossFrames());
    EXPECT_EQ(views::IntercambiarBandas(caso.bandas, Viewer(200)), 2);
    EXPECT_EQ(vistas, 1);
    bool dicho = false;
    for (const std::string& l : lineas) dicho = dicho || l.rfind("Es necesario desplazar una sesi\xF3n que ya se mueve", 0) == 0;
    EXPECT_TRUE(dicho);
    for (auto [l, n, c] : caso.antes) EXPECT_EQ(CellOf(l, n), c) << l << " " << n;
    EXPECT_TRUE(CheckOccupancy());
    EXPECT_TRUE(CheckNoClashesAcrossFrames());
    EXPECT_TRUE(CheckNoClashesByClockTime());
  }
}

// --- Exchange of teachers --------------------------------------------------------

class TeacherExchangeTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    model::ColocarSesion(Ring(MAT1A, 0), C(0, 0));
    model::ColocarSesion(Ring(MAT1A, 1), C(1, 0));
    model::ColocarSesion(Ring(ING1B, 0), C(2, 4));
    model::ColocarSesion(Ring(EF1B), C(1, 0));  // PR3, where MAT 1A's second ring will want PR3
    dataentry::LlenarTablaAsig();  // the working table as the data-entry frame keeps it
  }
  const views::TLineaTexto mat{"MAT", "1A", "PR1"}, ing{"ING", "1B", "PR3"};
};

TEST_F(TeacherExchangeTest, KeepsTheCellsAndOutlivesAStoreFromTheWorkingTable) {
  EXPECT_EQ(views::IntercambiarProfesores(mat, ing, Viewer(200)), 200);
  EXPECT_EQ(vistas, 1);  // EF 1B must make room for PR3
  EXPECT_EQ(CellOf(MAT1A, 0), C(0, 0));
  EXPECT_EQ(CellOf(MAT1A, 1), C(1, 0));
  EXPECT_EQ(CellOf(MAT1A, 2), model::NoColocada);
  EXPECT_EQ(CellOf(ING1B, 0), C(2, 4));
  EXPECT_EQ(CellOf(EF1B), model::NoColocada);
  EXPECT_EQ(TeachersOf(MAT1A), std::vector<int>(4, PR3));  // placed and unplaced alike
  EXPECT_EQ(TeachersOf(ING1B), std::vector<int>(3, PR1));
  EXPECT_EQ(TeachersOf(LEN1A), std::vector<int>(4, PR2));
  EXPECT_STREQ(model::LineasAsig[MAT1A].PROF, "PR3");
  EXPECT_STREQ(model::LineasAsig[ING1B].PROF, "PR1");
  EXPECT_TRUE(CheckOccupancy());

  // The next generation stores the lines from the working table first.
  dataentry::GuardarLineasAsig();
  EXPECT_STREQ(model::LineasAsig[MAT1A].PROF, "PR3");
  EXPECT_EQ(model::LineasAsig[MAT1A].IndProfesor, PR3);
  EXPECT_STREQ(model::LineasAsig[ING1B].PROF, "PR1");
  EXPECT_EQ(model::LineasAsig[ING1B].IndProfesor, PR1);
  EXPECT_EQ(model::LineasAsig[LEN1A].IndProfesor, PR2);
}

TEST_F(TeacherExchangeTest, ARefusalGivesEveryTeacherAndCellBack) {
  Sesiones[Ring(MAT1A, 3)].Estado |= model::SesFija;  // an unplaced fixed session
  Sesiones[Ring(MAT1A, 0)].Estado |= model::SesMarcada;
  EXPECT_EQ(views::IntercambiarProfesores(mat, ing, Viewer(2)), 2);
  EXPECT_EQ(Sesiones[Ring(MAT1A, 3)].Estado, model::SesFija);
  EXPECT_EQ(Sesiones[Ring(MAT1A, 0)].Estado, model::SesMarcada);
  EXPECT_EQ(TeachersOf(MAT1A), std::vector<int>(4, PR1));
  EXPECT_EQ(TeachersOf(ING1B), std::vector<int>(3, PR3));
  EXPECT_EQ(CellOf(EF1B), C(1, 0));
  EXPECT_EQ(CellOf(MAT1A, 1), C(1, 0));
  EXPECT_STREQ(model::LineasAsig[MAT1A].PROF, "PR1");
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(TeacherExchangeTest, UnknownNamesAndLinesWithoutSessionsSayWhy) {
  struct Caso {
    views::TLineaTexto l1, l2;
    std::string mensaje;
  };
  const std::vector<Caso> casos = {
      {{"XXX", "1A", "PR1"}, ing, "Asignatura desconocida."},
      {mat, {"ING", "1B", "PR9"}, "Profesor desconocido."},
      {{"MAT", "1A", "PR2"}, ing, "La primera asignatura, no existe o no tiene profesor fijo"},
      {mat, {"ING", "1B", "PR1"}, "La segunda asignatura, no existe o no tiene profesor fijo"},
  };
  for (const Caso& c : casos) {
    ui->boxes.clear();
    EXPECT_EQ(views::IntercambiarProfesores(c.l1, c.l2, Viewer(200)), -1);
    ASSERT_EQ(ui->boxes.size(), 1u) << c.mensaje;
    EXPECT_EQ(ui->boxes[0].text, c.mensaje);
  }
  EXPECT_EQ(vistas, 0);
  EXPECT_EQ(TeachersOf(MAT1A), std::vector<int>(4, PR1));
}

TEST_F(ExchangeTest, AConnectionHoldingBothLinesSwapsItsTeachersInPlace) {
  const SinValidadores sinValidadores;
  const FeaturesSchool escuela = BuildFeaturesSchool();
  ASSERT_TRUE(BuildSessionsFromLines());
  const int rel = escuela.lineasConexion.at(0), eti = escuela.lineasConexion.at(1);
  const std::vector<int> anillos = RingsOfLine(rel);
  ASSERT_EQ(anillos.size(), 2u);
  model::ColocarSesion(anillos[0], C(0, 0));
  model::ColocarSesion(anillos[1], C(1, 4));
  EXPECT_EQ(views::IntercambiarProfesores({"REL", "1A", "PR4"}, {"ETI", "1B", "PR3"}, Viewer(200)), 0);
  // The sessions are rebuilt over the connection's new teachers: its rings
  // keep their cells, whatever records they now stand in.
  std::vector<int> celdas;
  for (int s : RingsOfLine(rel)) celdas.push_back(Sesiones[s].Celda);
  std::sort(celdas.begin(), celdas.end());
  EXPECT_EQ(celdas, (std::vector<int>{C(0, 0), C(1, 4)}));
  EXPECT_EQ(TeachersOf(rel), std::vector<int>(2, PR3));
  EXPECT_EQ(TeachersOf(eti), std::vector<int>(2, PR4));
  EXPECT_TRUE(CheckOccupancy());
}

// With two time frames, a joint class of the connection (REL 1A and ETI 1B
// both with PR3) and CIE 1A taking PR3 in its place would meet: ETI's hour
// in frame 1 runs half an hour into CIE's in frame 0. The exchange would
// take the connection's ring out unseen: it is impossible instead.
TEST_F(ExchangeTest, ATeacherExchangeWhoseRingsWouldMeetAcrossFramesIsImpossible) {
  const FeaturesSchool escuela = BuildFeaturesSchool(FeaturesVariant::TwoFrames);
  const int rel = escuela.lineasConexion.at(0);
  std::strcpy(model::LineasAsig[rel].PROF, "PR3");
  ASSERT_TRUE(BuildSessionsFromLines());
  ASSERT_TRUE(model::SolapanFranjas(1, 6, 0, 8));
  const int conexion = RingsOfLine(rel).at(0);
  model::ColocarSesion(conexion, C(1, 6));
  model::ColocarSesion(Ring(CIE1A), C(1, 8));
  ASSERT_TRUE(CheckOccupancy());
  ASSERT_TRUE(CheckNoClashesAcrossFrames());
  EXPECT_EQ(views::IntercambiarProfesores({"REL", "1A", "PR3"}, {"CIE", "1A", "PR4"}, Viewer(200)), 2);
  EXPECT_EQ(vistas, 1);
  EXPECT_EQ(Sesiones[conexion].Celda, C(1, 6));
  EXPECT_EQ(CellOf(CIE1A), C(1, 8));
  EXPECT_EQ(TeachersOf(rel), std::vector<int>(2, PR3));
  EXPECT_EQ(TeachersOf(CIE1A), std::vector<int>(3, PR4));
  EXPECT_TRUE(CheckOccupancy());
  EXPECT_TRUE(CheckNoClashesAcrossFrames());
}

// TEC 1A (PR1) and TEC 1B (PR2) are the two levels of a flexible
// connection, side by side in its rings. Given MAT 1A's teacher PR1, TEC 1B
// shares TEC 1A's teacher: the two may no longer stand side by side, and the
// data lay the connection out otherwise. The exchange leaves the timetable
// as its data build it: the change viewer gives one account of it, naming
// after the rings the change moves the lessons that then lose their place,
// each with its day and hour as the viewer's own lines write them and the
// teacher the exchange gives it, and nothing asks again after it. A lesson
// that loses its place is told once: before, the viewer also told it as
// put at its place ("Para poner TEC 1B PR1 ... -> MARTES(5)") and then
// listed it among those that go. Poner takes them off at once, so that no
// later rebuild (a save, an opening, a view's first look) takes anything
// off or drops a fixed flag; No poner leaves everything as it was.
TEST_F(ExchangeTest, ATeacherExchangeOverAConnectionLeavesTheTimetableAsItsDataBuildIt) {
  const SinValidadores sinValidadores;
  // Each lesson by its line and connection column: where it stands and
  // whether it is fixed.
  auto estado = [] {
    std::vector<std::tuple<int, int, int, int>> v;
    for (int s = 0; s <= model::UltimaSesion; ++s) {
      const model::TSesion& x = Sesiones[s];
      if (!model::LineaDeSesionValida(x.Linea)) continue;
      v.emplace_back(x.Linea, x.ColumnaConexion, x.Celda, x.Estado & model::SesFija);
    }
    std::sort(v.begin(), v.end());
    return v;
  };
  for (const bool aceptar : {true, false}) {
    SCOPED_TRACE(aceptar ? "Aceptar" : "Cancelar");
    const FeaturesSchool escuela = BuildFeaturesSchool();
    const int tec1b = escuela.lineasFlexible.at(1);
    ASSERT_TRUE(BuildSessionsFromLines());
    ASSERT_GT(PlaceRingsWhereTheyFit(), 10);
    int fijas = 0;
    for (int s = 0; s <= model::UltimaSesion; ++s)
      if (model::LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].NConFlex == escuela.conexionFlexible &&
          Sesiones[s].Celda >= 0) {
        Sesiones[s].Estado |= model::SesFija;
        ++fijas;
      }
    ASSERT_GT(fijas, 0) << "the flexible connection is not placed";
    shell::SesionesActualizadas = 1;
    dataentry::LlenarTablaAsig();
    const auto antes = estado();
    int sinColocar = 0;
    for (int s = 0; s <= model::UltimaSesion; ++s)
      if (model::LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Ordinal == 0 && Sesiones[s].Celda < 0) ++sinColocar;
    ui->boxes.clear();
    vistas = 0;
    const int r = views::IntercambiarProfesores({"TEC", "1B", "PR2"}, {"MAT", "1A", "PR1"}, Viewer(aceptar ? 200 : 2));
    EXPECT_EQ(vistas, 1);
    EXPECT_TRUE(ui->boxes.empty()) << "a second account after the viewer: " << ui->boxes.at(0).text;
    const auto cabecera = std::find_if(lineas.begin(), lineas.end(), [](const std::string& l) {
      return l.rfind("Con los cambios efectuados en los datos estas sesiones no tienen sitio", 0) == 0;
    });
    ASSERT_NE(cabecera, lineas.end()) << "the viewer did not name the lessons that lose their place";
    EXPECT_TRUE(std::any_of(cabecera + 1, lineas.end(), [](const std::string& l) { return l.find(" - TEC ") == 0; }));
    for (auto l = cabecera + 1; l != lineas.end(); ++l) {
      bool conDia = false;
      for (int c = 0; c < model::NumDias * 2 * model::NumHoras && !conDia; ++c) {
        const std::string dia = " " + generation::TextoDiaHora(c);
        conDia = l->size() > dia.size() && l->compare(l->size() - dia.size(), dia.size(), dia) == 0;
      }
      EXPECT_TRUE(conDia) << "not named by its day and hour as the viewer names them: " << *l;
    }
    for (const std::string& l : lineas) EXPECT_EQ(l.find("d\xED" "a "), std::string::npos) << l;
    // One story per lesson: a lesson that loses its place is not also told
    // as put at that place, and it is named with the teacher the exchange
    // gives it (TEC 1B's is PR1's now; the description's teacher column).
    int nombradas = 0;
    for (auto l = cabecera + 1; l != lineas.end(); ++l) {
      if (l->rfind(" - ", 0) != 0) continue;
      ++nombradas;
      const size_t dia = l->rfind(' ');
      const std::string puesta = "Para poner " + l->substr(3, dia - 3) + " -> " + l->substr(dia + 1);
      EXPECT_EQ(std::find(lineas.begin(), cabecera, puesta), cabecera) << "told twice: " << *l;
      if (l->rfind(" - TEC        1B", 0) == 0) EXPECT_EQ(l->substr(3 + 22, 3), "PR1") << *l;
    }
    EXPECT_TRUE(CheckOccupancy());
    if (!aceptar) {
      EXPECT_EQ(r, 2);
      EXPECT_EQ(antes, estado());
      EXPECT_STREQ(model::LineasAsig[tec1b].PROF, "PR2");
      EXPECT_EQ(TeachersOf(tec1b), std::vector<int>(2, PR2));
      continue;
    }
    EXPECT_NE(r, 2);
    EXPECT_STREQ(model::LineasAsig[tec1b].PROF, "PR1");
    const auto tras = estado();
    // Poner takes off the lessons named, each session once by its first
    // member, and no other.
    int quitadas = 0;
    for (int s = 0; s <= model::UltimaSesion; ++s)
      if (model::LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Ordinal == 0 && Sesiones[s].Celda < 0) ++quitadas;
    EXPECT_EQ(nombradas, quitadas - sinColocar);
    ui->boxes.clear();
    ASSERT_EQ(1, model::RegenerarSesiones()) << (ui->boxes.empty() ? std::string() : ui->boxes[0].text);
    EXPECT_EQ(tras, estado()) << "a rebuild over the data as they are took off what the exchange left placed";
    EXPECT_TRUE(CheckOccupancy());
  }
}

// A teacher typed into EF 1B and not yet rebuilt (automatic reorganisation
// off), the teacher of a lesson of 1A at EF 1B's time, then an exchange of
// teachers over a connection: the rebuild the exchange tries takes EF 1B off
// for the change of the data, and the viewer names it under that change
// with the teacher its line has now, as the general parameters' question
// names such a lesson, not with the teacher of its record, which the rebuild
// no longer builds.
TEST_F(ExchangeTest, ALessonAChangeOfTheDataTakesOffIsNamedByItsLinesData) {
  const SinValidadores sinValidadores;
  const FeaturesSchool escuela = BuildFeaturesSchool();
  const int ef1b = escuela.tiny.lineas.at(9);
  ASSERT_STREQ(model::LineasAsig[ef1b].ASIG, "EF");
  ASSERT_STREQ(model::LineasAsig[ef1b].GRUP, "1B");
  ASSERT_TRUE(BuildSessionsFromLines());
  ASSERT_GT(PlaceRingsWhereTheyFit(), 10);
  shell::SesionesActualizadas = 1;
  dataentry::LlenarTablaAsig();
  const int celda = CellOf(ef1b);
  ASSERT_GE(celda, 0);
  // LEN 1A (PR2) beside EF 1B's first hour, in place of what 1A had there.
  const int len1a = Ring(escuela.tiny.lineas.at(1));
  model::QuitarSesion(len1a);
  for (int s = 0; s <= model::UltimaSesion; ++s)
    if (model::LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Grupo == 0 && Sesiones[s].Celda == celda)
      model::QuitarSesion(s);
  ASSERT_TRUE(model::AnilloCabe(len1a, celda));
  model::ColocarSesion(len1a, celda);
  ASSERT_EQ(celda, CellOf(escuela.tiny.lineas.at(1)));
  const int nuevo = PR2;
  const std::string abrev = model::Profesores[nuevo].ABREV;
  std::strcpy(model::LineasAsig[ef1b].PROF, abrev.c_str());
  shell::SesionesActualizadas = 0;
  vistas = 0;
  views::IntercambiarProfesores({"TEC", "1B", "PR2"}, {"MAT", "1A", "PR1"}, Viewer(2));
  ASSERT_EQ(vistas, 1);
  const auto cabecera = std::find_if(lineas.begin(), lineas.end(), [](const std::string& l) {
    return l.rfind("Con los cambios efectuados en los datos estas sesiones no tienen sitio", 0) == 0;
  });
  ASSERT_NE(cabecera, lineas.end());
  int nombradas = 0;
  for (auto l = cabecera + 1; l != lineas.end(); ++l)
    if (l->rfind(" - EF         1B", 0) == 0) {
      ++nombradas;
      EXPECT_EQ(l->substr(3 + 22, abrev.size()), abrev) << *l;
    }
  EXPECT_GT(nombradas, 0) << "EF 1B was not named";
  EXPECT_TRUE(CheckOccupancy());
}

// --- The commands behind the view's menu -------------------------------------------

class ExchangeCommandTest : public ExchangeTest {
 protected:
  void GroupView(const char* grupo) {
    OpenView();
    ShowTab(view->TabGrupo);
    GoToEntity(2, grupo);
  }
  void Click(int dia, int k) { Drag(PointIn(dia, k, 0, 0, -6), PointIn(dia, k, 0, 0, -6)); }
  void Run(const char* item) {
    view->PopupMenuSolPopup();
    QAction* a = view->Item(item);
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(a->isEnabled()) << item;
    a->trigger();
    QApplication::processEvents();
  }
  // Runs the rotation command on a cell, pressing a palette button.
  void Palette(int dia, int k, const char* boton) {
    Click(dia, k);
    platform::ScopedModalDriver driver([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Permutar"));
      d.findChild<QPushButton*>(QString::fromLatin1(boton))->click();
      return d.result();
    });
    Run("MPermutar");
  }
};

TEST_F(ExchangeCommandTest, ThePaletteMarksRotatesAndClears) {
  Place(MAT1A, 0, 0);
  Place(LEN1A, 1, 2);
  GroupView("1A");
  Palette(0, 0, "BMarcar");
  Palette(1, 2, "BMarcar");
  EXPECT_EQ(views::LugaresUsados(), 2);
  Palette(3, 0, "BCerrar");  // an empty cell without search: no palette
  Palette(1, 2, "BPermutar");
  EXPECT_EQ(CellOf(MAT1A), C(1, 2));
  EXPECT_EQ(CellOf(LEN1A), C(0, 0));
  EXPECT_EQ(views::LugaresUsados(), 0);
  Palette(0, 0, "BMarcar");
  Palette(0, 0, "BLimpiar");
  EXPECT_EQ(views::LugaresUsados(), 0);

  // On an empty cell the session search supplies the session, with that cell.
  std::strcpy(model::BuscaAsig, "ING");
  std::strcpy(model::BuscaGrupo, "1A");
  Palette(4, 6, "BMarcar");
  ASSERT_EQ(views::LugaresUsados(), 1);
  EXPECT_EQ(Sesiones[views::ListaPermutacion[1].sesion].Linea, ING1A);
  EXPECT_EQ(views::ListaPermutacion[1].celda, C(4, 6));
}

TEST_F(ExchangeCommandTest, TheDialogExchangesBandsAndChecksTheTeacherTab) {
  Place(MAT1A, 1, 4);
  Place(LEN1B, 3, 4);
  GroupView("1A");
  Click(0, 0);
  QString filtroGrupo;
  {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      filtroGrupo = d.findChild<QComboBox*>(QStringLiteral("wwDBLookupComboDlgGrupos"))->currentText();
      d.findChild<QComboBox*>(QStringLiteral("wwDBLookupComboDlgGrupos"))->setCurrentText(QStringLiteral("*"));
      d.findChild<QSpinBox*>(QStringLiteral("EdDia1"))->setValue(2);
      d.findChild<QSpinBox*>(QStringLiteral("EdHora1"))->setValue(3);
      d.findChild<QSpinBox*>(QStringLiteral("EdDia2"))->setValue(4);
      d.findChild<QSpinBox*>(QStringLiteral("EdHora2"))->setValue(3);
      EXPECT_EQ(d.findChild<QSpinBox*>(QStringLiteral("EdDia2"))->maximum(), model::NumDias);
      d.findChild<QPushButton*>(QStringLiteral("BOKdh"))->click();
      return d.result();
    });
    Run("MIntercambiar");
  }
  EXPECT_EQ(filtroGrupo, QStringLiteral("1A"));  // the view's own group
  EXPECT_EQ(CellOf(MAT1A), C(3, 4));
  EXPECT_EQ(CellOf(LEN1B), C(1, 4));

  // The teachers' tab: an empty text and the same teacher twice are refused.
  struct Caso {
    std::vector<const char*> textos;  // subject, group, teacher of each line
    std::string mensaje;
  };
  const std::vector<Caso> casos = {
      {{"MAT", "1A", "PR1", "ING", "", "PR3"}, "Datos incompletos"},
      {{"MAT", "1A", "PR1", "LEN", "1A", "PR1"}, "El profesor es el mismo."},
  };
  for (const Caso& c : casos) {
    ui->boxes.clear();
    platform::ScopedModalDriver driver([&](QDialog& d) {
      const char* nombres[] = {"wwDBLookupComboDlgNomAsg1", "wwDBLookupComboDlgGrupos1", "wwDBLookupComboDlgProfes1",
                               "wwDBLookupComboDlgNomAsg2", "wwDBLookupComboDlgGrupos2", "wwDBLookupComboDlgProfes2"};
      d.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
      for (int i = 0; i < 6; ++i)
        d.findChild<QComboBox*>(QString::fromLatin1(nombres[i]))->setCurrentText(QString::fromLatin1(c.textos[i]));
      d.findChild<QPushButton*>(QStringLiteral("BOKProfes"))->click();
      return d.result();
    });
    Run("MIntercambiar");
    ASSERT_EQ(ui->boxes.size(), 1u) << c.mensaje;
    EXPECT_EQ(ui->boxes[0].text, c.mensaje);
  }
  EXPECT_EQ(TeachersOf(MAT1A), std::vector<int>(4, PR1));
}

// In a school whose data check finds errors, an exchange of teachers over a
// connection, which must rebuild the sessions, is impossible: the box says
// so, why, and where the errors are, and nothing changes.
TEST_F(ExchangeCommandTest, AnExchangeOverAConnectionInASchoolWithErrorsSaysWhy) {
  const FeaturesSchool escuela = BuildFeaturesSchool();
  const int tec1b = escuela.lineasFlexible.at(1);
  ASSERT_TRUE(BuildSessionsFromLines());
  ASSERT_GT(PlaceRingsWhereTheyFit(), 10);
  dataentry::LlenarTablaAsig();
  GroupView("1A");
  Click(0, 0);
  ui->boxes.clear();
  {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      if (d.objectName() != QLatin1String("FormIntercambiar")) return 2;  // the change viewer: No poner
      const char* nombres[] = {"wwDBLookupComboDlgNomAsg1", "wwDBLookupComboDlgGrupos1", "wwDBLookupComboDlgProfes1",
                               "wwDBLookupComboDlgNomAsg2", "wwDBLookupComboDlgGrupos2", "wwDBLookupComboDlgProfes2"};
      const char* textos[] = {"TEC", "1B", "PR2", "MAT", "1A", "PR1"};
      d.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
      for (int i = 0; i < 6; ++i)
        d.findChild<QComboBox*>(QString::fromLatin1(nombres[i]))->setCurrentText(QString::fromLatin1(textos[i]));
      d.findChild<QPushButton*>(QStringLiteral("BOKProfes"))->click();
      return d.result();
    });
    Run("MIntercambiar");
  }
  ASSERT_EQ(ui->boxes.size(), 1u);
  const std::string& texto = ui->boxes[0].text;
  EXPECT_EQ(texto.rfind("\xA1\xA1\xA1Imposible efectuar cambios!!!.\n", 0), 0u) << texto;
  EXPECT_NE(texto.find("errores en los datos"), std::string::npos) << texto;
  EXPECT_NE(texto.find("V\xE9" "alos en la lista de errores"), std::string::npos) << texto;
  EXPECT_STREQ(model::LineasAsig[tec1b].PROF, "PR2");
  EXPECT_EQ(TeachersOf(tec1b), std::vector<int>(2, PR2));
  EXPECT_TRUE(CheckOccupancy());
}

}  // namespace
