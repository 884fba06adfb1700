// Time grid: stretches, hour texts, session patterns, overlap across frames,
// cell texts and the half-hour check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/rings.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "support/session_building.h"
#include "support/small_schools.h"

using namespace model;

namespace {

class TimeGridTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetModel(); }
};

}  // namespace

TEST_F(TimeGridTest, TramosWithAndWithoutCuts) {
  struct Caso {
    int horas;
    std::vector<int> cortes;
    int numTramos;
    std::vector<int> tramos;  // the first numTramos + 1 entries
  } casos[] = {
      {6, {}, 1, {0, -1}},  // no cut: the single stretch is left open (and empty)
      {8, {}, 1, {0, -1}},
      {6, {3}, 2, {0, 6, 12}},
      {8, {2, 5}, 3, {0, 4, 10, 16}},
      {10, {1, 2, 3, 4, 5, 6}, 7, {0, 2, 4, 6, 8, 10, 12, 20}},
  };
  for (const Caso& c : casos) {
    NumHoras = c.horas;
    testsupport::SetCuts({});
    for (size_t k = 0; k < c.cortes.size(); ++k) Cortes[k] = c.cortes[k];
    CalcularTramos();
    EXPECT_EQ(c.numTramos, NumTramos) << c.horas << " hours, " << c.cortes.size() << " cuts";
    EXPECT_EQ(c.tramos, std::vector<int>(Tramos, Tramos + c.numTramos + 1));
    for (int j = c.numTramos + 1; j < MaxTramos; ++j) EXPECT_EQ(-1, Tramos[j]);
  }
}

TEST_F(TimeGridTest, ConvertirHora) {
  struct Caso {
    const char* texto;
    int esperado;
  } casos[] = {
      {"3", 6},   {"3\xBD", 7}, {"\xBD", 1},  {"12", 24},   {"", 0},        {"2x", 4},
      {"\xBD" "3", 0},  // a '½' that is not last cuts the text there
      {" 4 ", 8}, {"3\xBDx", 7},  {"3\xBD" "4", 6}, {"1234", 246},  // only three characters are read
      {"x3", 0},  {"  ", 0},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.esperado, ConvertirHora(c.texto)) << "'" << c.texto << "'";
}

TEST_F(TimeGridTest, ExtraerSesionPatron) {
  struct Caso {
    const char* patron;
    std::vector<int> entradas;
  } casos[] = {
      {"21\xBD.(1)", {4, 3, '.', '(', 2, ')'}},
      {"", {}},
      {"1111", {2, 2, 2, 2}},
      {"9\xBD" "0\xBD", {19, 1}},
      {"(11)(2\xBD)", {'(', 2, 2, ')', '(', 5, ')'}},
  };
  for (const Caso& c : casos) {
    std::vector<int> leidas;
    for (int n = 0; n < 30; ++n) {
      char e = ExtraerSesionPatron(c.patron, n);
      if (e == 0) break;
      leidas.push_back(e);
    }
    EXPECT_EQ(c.entradas, leidas) << c.patron;
    EXPECT_EQ(0, ExtraerSesionPatron(c.patron, static_cast<int>(c.entradas.size())));
  }
}

TEST_F(TimeGridTest, TextoCelda) {
  struct Caso {
    int horas;
    int celda;
    const char* texto;
  } casos[] = {
      {6, 0, "Dia: 1, Hora: 1"},  {6, 1, "Dia: 1, Hora: 1.5"},   {6, 25, "Dia: 3, Hora: 1.5"},
      {6, 11, "Dia: 1, Hora: 6.5"}, {20, 279, "Dia: 7, Hora: 20.5"}, {6, -1, "Sin colocar"},
  };
  for (const Caso& c : casos) {
    NumHoras = c.horas;
    EXPECT_EQ(c.texto, TextoCelda(c.celda));
  }
  NumHoras = 6;
  EXPECT_EQ(2, DiaDeCelda(25));
  EXPECT_EQ(1, FranjaDeCelda(25));
  EXPECT_EQ(25, CeldaDeDiaFranja(2, 1));
  EXPECT_EQ("D\xED" "a: 3, Hora: 1.5", TextoCeldaTraducido(25));  // built-in words without a language file
}

TEST_F(TimeGridTest, OverlapOfSessionsAcrossFrames) {
  TSesion a = Sesiones[0], b = Sesiones[0];
  a.Marco = 0;
  a.Celda = 3;
  b.Marco = 1;
  b.Celda = 4;
  // One frame in use: equal cells only.
  EXPECT_EQ(0, SolapanSesiones(a, b));
  b.Celda = 3;
  EXPECT_EQ(1, SolapanSesiones(a, b));

  DosMarcos = 1;
  b.Celda = 4;
  EXPECT_EQ(0, SolapanSesiones(a, b));
  SolapeFranjas[0][1][3][4] = 1;
  EXPECT_EQ(1, SolapanSesiones(a, b));
  EXPECT_EQ(0, SolapanSesiones(b, a));  // the table is not symmetric
  b.Celda = 4 + 12;                      // next day, same slot
  EXPECT_EQ(0, SolapanSesiones(a, b));
  b.Celda = NoColocada;
  EXPECT_EQ(0, SolapanSesiones(a, b));
  // Same frame with two frames in use: equal cells.
  b.Marco = 0;
  b.Celda = 3;
  EXPECT_EQ(1, SolapanSesiones(a, b));

  // The index forms read the table.
  Sesiones[5] = a;
  Sesiones[6] = a;
  Sesiones[6].Marco = 1;
  Sesiones[6].Celda = 12 + 4;
  Sesiones[5].Celda = 12 + 3;
  EXPECT_EQ(1, SolapanSesiones(5, 6));
  EXPECT_EQ(0, SolapanSesiones(5, MaxSesiones));
  // Same time of day, whatever the day: cell 3 in the frame of 5 against 6 at slot 4.
  EXPECT_EQ(1, SolapaHoraDia(5, 6, 3));
  EXPECT_EQ(0, SolapaHoraDia(5, 6, 2));
  EXPECT_EQ(0, SolapaHoraDia(5, -1, 3));

  EXPECT_EQ(1, SolapanFranjas(0, 3, 1, 4));
  EXPECT_EQ(0, SolapanFranjas(1, 4, 0, 3));
  EXPECT_EQ(1, SolapanFranjas(1, 7, 1, 7));
  EXPECT_EQ(0, SolapanFranjas(0, 3, 1, 40));
  DosMarcos = 0;
  EXPECT_EQ(0, SolapanFranjas(0, 3, 1, 4));
  EXPECT_EQ(1, SolapanFranjas(0, 4, 1, 4));
}

TEST_F(TimeGridTest, ComprobarMediasHoras) {
  // No lines and no solution: nothing is looked at.
  Sesiones[0].Celda = 1;
  TextosLibres[0].Celda = 1;
  EXPECT_EQ(0, ComprobarMediasHoras());

  testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::HalfHours);
  EXPECT_EQ(1, ComprobarMediasHoras());

  testsupport::BuildFeaturesSchool();
  EXPECT_EQ(0, ComprobarMediasHoras());
  LineasAsig[3].SESICON[0] = '1';
  LineasAsig[3].SESICON[1] = '\xBD';
  EXPECT_EQ(1, ComprobarMediasHoras());
  LineasAsig[3].SESICON[0] = 0;

  HaySolucion = 1;
  UltimaSesion = 2;
  Sesiones[0].Celda = 12;
  Sesiones[1].Celda = NoColocada;
  Sesiones[2].Celda = 13;  // odd slot of day 2
  EXPECT_EQ(2, ComprobarMediasHoras());
  Sesiones[2].Celda = 14;

  TextosLibres[0].Celda = 3;
  TextosLibres[0].Profesor = 0;
  EXPECT_EQ(3, ComprobarMediasHoras());
  // A free text on an odd slot where its teacher now teaches does not
  // count, and the check leaves it where it is (a look at the data changes
  // nothing; the switch and the reader clear it).
  PrepararOcupacion(&Profesores[0])[3] = 0;
  SolucionModificada = 0;
  EXPECT_EQ(0, ComprobarMediasHoras());
  EXPECT_EQ(3, TextosLibres[0].Celda);
  EXPECT_EQ(0, SolucionModificada);
}

// The halves of a one-hour lesson split apart, one left on the start of an
// hour and the other moved onto the second half of another: the check names
// the half on the half hour, whichever of the two comes first in the table
// (it named the one that stayed, which the user sees on a whole hour).
TEST_F(TimeGridTest, ComprobarMediasHorasNamesTheHalfOnTheHalfHour) {
  for (int movida : {0, 1}) {
    SCOPED_TRACE("the half moved is member " + std::to_string(movida));
    const testsupport::TinySchool t = testsupport::BuildTinySchool();
    MediasHoras = 1;
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    HaySolucion = 1;
    const int anillo = testsupport::RingsOfLine(t.lineas[0]).at(0);
    std::vector<int> mitades;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (BuscarPrimerMiembro(s) == anillo || s == anillo) mitades.push_back(s);
    ASSERT_EQ(2u, mitades.size());
    DisgregarSesion(anillo);
    const int quieta = mitades[1 - movida], suelta = mitades[movida];
    ColocarSesion(quieta, CeldaDeDiaFranja(0, 2));
    ColocarSesion(suelta, CeldaDeDiaFranja(1, 5));
    ASSERT_EQ(CeldaDeDiaFranja(0, 2), Sesiones[quieta].Celda);
    ASSERT_EQ(CeldaDeDiaFranja(1, 5), Sesiones[suelta].Celda);
    int nombrada = -1;
    EXPECT_EQ(2, ComprobarMediasHoras(&nombrada));
    EXPECT_EQ(suelta, nombrada);
  }
}
