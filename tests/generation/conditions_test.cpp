// The condition tests of the search: contiguity, ponderación, minimum
// sessions and preferences, as tables of cases.
#include <gtest/gtest.h>

#include <cstring>

#include "generation/engine/generation_state.h"
#include "generation/engine/search_conditions.h"
#include "generation/engine/search_rings.h"
#include "model/data_preparation.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/search_control.h"
#include "support/small_schools.h"

using namespace model;
using namespace generation;

namespace {

// PR1 with six one-hour MAT rings (1A) and one two-hour CIE ring (1B).
struct Teacher {
  std::vector<int> mat;
  int cie;
};
Teacher BuildTeacher() {
  testsupport::ResetModel();
  testsupport::ResetGenerationGlobals();
  testsupport::AddSubjectName("MAT");
  testsupport::AddSubjectName("CIE");
  testsupport::AddTeacher("PR1");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddGroup("1B", "ESO", "1", "B");
  testsupport::AddRoom("A1");
  testsupport::AddRoom("A2");
  Teacher t;
  t.mat = testsupport::AddLineSessions(testsupport::AddLine(
      {.asig = "MAT", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "6", .sesi = "111111"}));
  t.cie = testsupport::AddLineSessions(testsupport::AddLine(
      {.asig = "CIE", .grupo = "1B", .prof = "PR1", .aulas = {"A2"}, .nhoras = "2", .sesi = "2"}))[0];
  return t;
}

// The features school (group 1B in frame 1 with two frames, whose hours
// start half an hour after 1A's) with the sessions of the given lines, the
// frames' overlaps worked out; returns each line's ring starts.
std::vector<std::vector<int>> FeaturesWithSessions(testsupport::FeaturesVariant variante,
                                                   std::vector<int> (*lineas)(const testsupport::FeaturesSchool&)) {
  const testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool(variante);
  testsupport::ResetGenerationGlobals();
  std::vector<std::vector<int>> anillos;
  for (int l : lineas(f)) anillos.push_back(testsupport::AddLineSessions(l));
  CalcularSolapeFranjas();
  return anillos;
}

}  // namespace

TEST(ConditionsTest, ContiguityCases) {
  Teacher t = BuildTeacher();
  int horas[MaxProfesores] = {};
  HorasClaseProfesorBusqueda = horas;
  ContiguidadMax = 2;
  struct Case {
    const char* what;
    std::vector<int> placed;  // anchor cells of the MAT rings already placed
    int cut;                  // hour of a cut, 0 none
    int cell, level, classHours, expected;
  } cases[] = {
      {"level 0 passes", {0}, 0, 8, 0, 0, 1},
      {"free day passes at 100", {0}, 0, 12, 100, 0, 1},
      {"adjacent hour at 100", {0}, 0, 2, 100, 40, 1},
      {"gap at 100", {0}, 0, 6, 100, 40, 0},
      {"gap with many hours left", {0}, 0, 6, 1, 40, 1},
      {"gap with few hours left", {0}, 0, 6, 1, 10, 0},
      {"filling a gap at level 1", {0, 6}, 0, 2, 1, 0, 1},
      {"alone after the cut", {0}, 3, 8, 2, 40, 0},
      {"alone after the cut, level 1", {0}, 3, 8, 1, 40, 0},
  };
  for (const Case& c : cases) {
    for (int s : t.mat) QuitarSesion(s);
    testsupport::SetCuts({});
    if (c.cut) testsupport::SetCuts({c.cut});
    for (size_t i = 0; i < c.placed.size(); ++i) ColocarSesion(t.mat[i], c.placed[i]);
    horas[0] = c.classHours;
    EXPECT_EQ(c.expected, ComprobarContiguidad(t.mat[5], c.cell, c.level)) << c.what;
  }
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(ConditionsTest, ContiguityHalfHourMemberMustCompleteAnHour) {
  Teacher t = BuildTeacher();
  MediasHoras = 1;
  for (int s : t.mat) Sesiones[s].Longitud = 1;
  // 1A holds cell 0 (half of the first hour); a half hour at cell 1 completes it.
  ColocarSesion(t.mat[0], 0);
  EXPECT_EQ(1, ComprobarContiguidad(t.mat[1], 1, 2));
  EXPECT_EQ(0, ComprobarContiguidad(t.mat[1], 3, 2));
  EXPECT_EQ(0, ComprobarContiguidad(t.mat[1], 13, 2));  // another day, no half-filled hour
  MediasHoras = 0;
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(ConditionsTest, ContiguityHalfHourRuleReadsTheGroupInItsOwnFrame) {
  // Group 1B lies in frame 1: its TUT session of an hour and a half on
  // Monday leaves the second hour half filled, which a session of an hour
  // and a half of 1B starting at its fourth half hour completes.
  const auto a = FeaturesWithSessions(testsupport::FeaturesVariant::TwoFramesHalfHours, [](const testsupport::FeaturesSchool& f) {
    testsupport::AddSubjectName("HIS");
    const int his = testsupport::AddLine(
        {.asig = "HIS", .grupo = "1B", .prof = "PR4", .aulas = {"A2"}, .nhoras = "1\xBD", .sesi = "1\xBD"});
    return std::vector<int>{f.lineasMedias[1], his};
  });
  const int tut = a[0][1], his = a[1][0];
  ASSERT_EQ(3, Sesiones[tut].NumPartes);
  ASSERT_EQ(1, Sesiones[his].Marco);
  ColocarSesion(tut, 0);
  ASSERT_EQ(0, Sesiones[tut].Celda);
  EXPECT_EQ(1, ComprobarContiguidad(his, 3, 1));
  EXPECT_EQ(0, ComprobarContiguidad(his, 5, 1));  // no half-filled hour there
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(ConditionsTest, PonderacionCases) {
  Teacher t = BuildTeacher();
  uint8_t ponderacion[MaxGrupos] = {};
  PonderacionGrupoBusqueda = ponderacion;
  NombresAsig[0].POND = 5;  // MAT heavy
  NombresAsig[1].POND = 1;  // CIE light
  const int heavy = t.mat[0];
  struct Case {
    const char* what;
    char mode;
    int weight, cell, expected;
  } cases[] = {
      {"level 0 ignores weights", 'P', 3, 10, 1},
      {"exempt group", 'P', 2, 10, 1},
      {"heavy early", 'P', 3, 6, 1},
      {"heavy late", 'P', 3, 8, 0},
      {"heavy at the end with F", 'F', 3, 10, 1},
      {"heavy early with F", 'F', 3, 2, 0},
      {"no position rule", '?', 3, 10, 1},
  };
  for (const Case& c : cases) {
    PondAltaModo = c.mode;
    ponderacion[0] = static_cast<uint8_t>(c.weight);
    const int nivel = c.what[0] == 'l' ? 0 : 1;
    EXPECT_EQ(c.expected, ComprobarPonderacion(heavy, c.cell, nivel)) << c.what;
  }
  // A light subject ('P', lim 7 with 12 cells) only from half-hour 7 on.
  Sesiones[t.cie].Grupo = 0;
  ponderacion[0] = 3;
  PondAltaModo = 'P';
  EXPECT_EQ(0, ComprobarPonderacion(t.cie, 6, 1));
  EXPECT_EQ(1, ComprobarPonderacion(t.cie, 8, 1));

  // A day that would carry more weight than the group's mean allows.
  PondAltaModo = '?';
  ColocarSesion(t.mat[1], 0);
  for (int c = 3; c < 12; ++c) Grupos[0].Cuadro[c] = 'x';
  EXPECT_EQ(0, ComprobarPonderacion(heavy, 2, 1));
  ponderacion[0] = 4;
  EXPECT_EQ(1, ComprobarPonderacion(heavy, 2, 1));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(ConditionsTest, PonderacionAlternates) {
  Teacher t = BuildTeacher();
  uint8_t ponderacion[MaxGrupos] = {};
  PonderacionGrupoBusqueda = ponderacion;
  ponderacion[0] = 3;
  NombresAsig[0].POND = 5;
  PondAltaModo = 'A';
  ColocarSesion(t.mat[1], 0);
  EXPECT_EQ(0, ComprobarPonderacion(t.mat[0], 2, 1));  // heavy after heavy
  NombresAsig[0].POND = 3;
  EXPECT_EQ(1, ComprobarPonderacion(t.mat[0], 2, 1));  // weight 3 is never restricted
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(ConditionsTest, PonderacionAlternatesInTheGroupsOwnFrame) {
  // Group 1B lies in frame 1: a heavy subject after its heavy MAT hour fails.
  const auto a = FeaturesWithSessions(testsupport::FeaturesVariant::TwoFrames, [](const testsupport::FeaturesSchool& f) {
    return std::vector<int>{f.tiny.lineas[5], f.tiny.lineas[6]};  // MAT 1B, LEN 1B
  });
  uint8_t ponderacion[MaxGrupos] = {};
  PonderacionGrupoBusqueda = ponderacion;
  ponderacion[1] = 3;
  NombresAsig[0].POND = 5;  // MAT
  NombresAsig[1].POND = 5;  // LEN
  PondAltaModo = 'A';
  ColocarSesion(a[0][0], 0);
  ASSERT_EQ(a[0][0], Grupos[1].Ocupacion[CeldasPorCapa]);
  EXPECT_EQ(0, ComprobarPonderacion(a[1][0], 2, 1));
  EXPECT_EQ(1, ComprobarPonderacion(a[1][0], 4, 1));
  NombresAsig[1].POND = 3;
  EXPECT_EQ(1, ComprobarPonderacion(a[1][0], 2, 1));
  PondAltaModo = '?';
  PonderacionGrupoBusqueda = nullptr;
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(ConditionsTest, MinimumSessionsCountHoursAsHoursInEitherModeAndBothFrames) {
  // PR3's ING 1B lessons lie in frame 1 (two frames), or are hours of two
  // half-hour cells (half-hour mode): his daily maximum of two hours takes
  // a second hour on Monday and refuses a third.
  struct Case {
    const char* nombre;
    testsupport::FeaturesVariant variante;
  } cases[] = {
      {"two frames", testsupport::FeaturesVariant::TwoFrames},
      {"half hours", testsupport::FeaturesVariant::HalfHours},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nombre);
    const auto a = FeaturesWithSessions(c.variante, [](const testsupport::FeaturesSchool& f) {
      return std::vector<int>{f.tiny.lineas[7]};  // ING 1B, PR3, three hours
    });
    const std::vector<int>& ing = a[0];
    const int t = 2, hora = 2;  // an hour is two cells in either mode
    Profesores[t].MAXHDIA = 2;
    Profesores[t].MINHDIA = 1;
    HorasProfesor[t] = 40;
    DiasSinMinimo[t] = 0;
    ColocarSesion(ing[0], 0);
    EXPECT_EQ(1, ComprobarMinimoSesiones(-1, ing[1], hora, 1));
    ColocarSesion(ing[1], hora);
    EXPECT_EQ(0, ComprobarMinimoSesiones(-1, ing[2], 2 * hora, 1));
    // The whole timetable: a day over the maximum fails.
    EXPECT_EQ(1, ComprobarMinimoSesiones(t, -1, -1, 1));
    ColocarSesion(ing[2], 2 * hora);
    EXPECT_EQ(0, ComprobarMinimoSesiones(t, -1, -1, 1));
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}

TEST(ConditionsTest, MinimumSessionsCases) {
  Teacher t = BuildTeacher();
  Profesores[0].MINHDIA = 2;
  Profesores[0].MAXHDIA = 5;
  struct Case {
    const char* what;
    std::vector<int> placed;
    int cell, level, hours, expected;
  } cases[] = {
      {"level 0", {}, 0, 0, 40, 1},
      {"few class hours", {0, 2}, 4, 1, 10, 1},
      {"day still below the minimum", {}, 0, 1, 40, 1},
      {"hours left reach the minimum", {0, 2}, 4, 1, 40, 1},
      {"hours left fall short", {0, 2}, 4, 1, 21, 0},
      {"over the daily maximum", {0, 2, 4, 6, 8}, 10, 1, 40, 0},
  };
  for (const Case& c : cases) {
    for (int s : t.mat) QuitarSesion(s);
    for (size_t i = 0; i < c.placed.size(); ++i) ColocarSesion(t.mat[i], c.placed[i]);
    HorasProfesor[0] = c.hours;
    DiasSinMinimo[0] = 0;
    EXPECT_EQ(c.expected, ComprobarMinimoSesiones(-1, t.mat[5], c.cell, c.level)) << c.what;
  }
  // The whole timetable: a day over the maximum fails.
  EXPECT_EQ(1, ComprobarMinimoSesiones(0, -1, -1, 1));
  ColocarSesion(t.mat[5], 10);
  EXPECT_EQ(0, ComprobarMinimoSesiones(0, -1, -1, 1));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(ConditionsTest, PreferenceCases) {
  Teacher t = BuildTeacher();
  const int m = t.mat[0];
  Profesores[0].Cuadro[2] = 'p';
  Profesores[0].Cuadro[4] = 'x';
  Profesores[0].Cuadro[6] = 'z';
  LineasAsig[0].Cuadro[8] = 'o';
  struct Case {
    int respetar, cell, level, expected;
  } cases[] = {
      {1, 0, 1, 1}, {1, 2, 1, 0}, {1, 2, 0, 1}, {1, 4, 0, 0}, {1, 6, 0, 0},
      {1, 8, 1, 2}, {0, 2, 1, 1}, {0, 4, 1, 1}, {0, 6, 0, 0},
  };
  // Outside a search and within one, where each record's grid is read once.
  for (bool enBusqueda : {false, true}) {
    if (enBusqueda) EmpezarBusquedaAnillos();
    for (const Case& c : cases) {
      RespetarProhibiciones = static_cast<uint8_t>(c.respetar);
      EXPECT_EQ(c.expected, ComprobarPreferencias(m, c.cell, c.level))
          << enBusqueda << " " << c.respetar << " " << c.cell << " " << c.level;
    }
    TerminarBusquedaAnillos();
  }
}

TEST(ConditionsTest, EachSearchReadsTheGridsAndCodesAfresh) {
  // One search after another over the same records, each changed between
  // them: a search must not answer with what the one before it read.
  Teacher t = BuildTeacher();
  const int m = t.mat[0];
  RespetarProhibiciones = 1;
  struct Step {
    const char* what;
    char teacher, room, line, alternation;
    int expected;
    bool alternates;
  } steps[] = {
      {"nothing marked", '.', '.', '.', 0, 1, false},
      {"teacher prohibited", 'x', '.', '.', 0, 0, false},
      {"marks gone again", '.', '.', '.', 'T', 1, true},
      {"room prohibited", '.', 'z', '.', 0, 0, false},
      {"line required", '.', '.', 'o', 0, 2, false},
  };
  for (const Step& s : steps) {
    Profesores[0].Cuadro[0] = s.teacher;
    Aulas[0].Cuadro[0] = s.room;
    LineasAsig[0].Cuadro[0] = s.line;
    LineasAsig[0].CodigosPref[0] = s.alternation;
    EmpezarBusquedaAnillos();
    // Asked twice: the second answer is the remembered one.
    for (int vez = 0; vez < 2; ++vez) {
      EXPECT_EQ(s.expected, ComprobarPreferencias(m, 0, 0)) << s.what << " " << vez;
      EXPECT_EQ(s.alternates, LineaConAlternancia(0)) << s.what << " " << vez;
    }
    TerminarBusquedaAnillos();
  }
}

TEST(ConditionsTest, StretchCodeIsMetWithoutCuts) {
  // A teacher who wants one free stretch a day, with a class at hour 4 on
  // Monday: without cuts the code is met, with a cut after hour 3 the day's
  // other stretch is taken too.
  Teacher t = BuildTeacher();
  std::memcpy(Profesores[0].CodigosPref, "@B1@", 4);
  ColocarSesion(t.mat[1], 6);
  for (int level : {0, 1}) EXPECT_EQ(1, ComprobarPreferencias(t.mat[0], 0, level)) << level;
  testsupport::SetCuts({3});
  for (int level : {0, 1}) EXPECT_EQ(0, ComprobarPreferencias(t.mat[0], 0, level)) << level;
  EXPECT_TRUE(testsupport::CheckOccupancy());
  testsupport::SetCuts({});
}
