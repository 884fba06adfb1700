// Line ordering and session creation: difficulty, the rings made from
// session patterns and connection blocks, the table bound.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "database/core/error_table.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/rings.h"
#include "model/session_creation.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"

using namespace model;
using testsupport::AddLine;

namespace {

class SessionCreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    testsupport::AddSubjectName("A");
    testsupport::AddSubjectName("B");
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddTeacher("P1");
    testsupport::AddTeacher("P2");
    testsupport::AddRoom("R1");
  }
  platform::ScopedRecordingUi ui;
};

struct Miembro {
  int linea, ordinal, partes, siguiente;
  bool operator==(const Miembro&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Miembro& m) {
  return o << "{" << m.linea << "," << m.ordinal << "," << m.partes << "->" << m.siguiente << "}";
}
std::vector<Miembro> Sesiones0() {
  std::vector<Miembro> v;
  for (int s = 0; s <= UltimaSesion; ++s)
    v.push_back({Sesiones[s].Linea, Sesiones[s].Ordinal, Sesiones[s].NumPartes, Sesiones[s].Siguiente});
  return v;
}

}  // namespace

TEST_F(SessionCreationTest, DifficultyOfHoursAgainstFreeCells) {
  // 12 half hours against 24 usable cells: r = 0.5, base 5; sessions 2, 2
  // and 2 hours: 4 x 5 days x 2 + 3 / 5.
  int l = AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .aulas = {"R1"}, .nhoras = "6", .sesi = "222"});
  std::memset(LineasAsig[l].Cuadro, 'x', 36);
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_EQ(1, PrepararDatos());
  float w = 4 * 5 * 2 + 3.0f / 5;
  EXPECT_FLOAT_EQ(w, PesoSesionesLinea(l));

  // The figures of the check, before CrearSesiones frees them.
  HacerComprobaciones = 0;
  VaciarSolucion(0);
  ASSERT_EQ(1, OrganizarLineas());
  EXPECT_EQ(24, DificultadLineas[0].CeldasDisponibles);
  EXPECT_FLOAT_EQ(w + 5.0f, DificultadLineas[0].Dificultad);
  ASSERT_EQ(1, CrearSesiones());
  HacerComprobaciones = 1;
}

TEST_F(SessionCreationTest, SessionShapeTerm) {
  // A half-hour length multiplies by 10; a parenthesised pair gives g = 5.
  MediasHoras = 1;
  int media = AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .nhoras = "1\xBD", .sesi = "1\xBD"});
  int par = AddLine(
      {.asig = "B", .grupo = "1A", .prof = "P2", .nhoras = "2", .sesi = "11", .ncon = 3, .sesicon = "(11)"});
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_FLOAT_EQ((3 * 5 * 2 + 1.0f / 5) * 10, PesoSesionesLinea(media));
  EXPECT_FLOAT_EQ((2 * 5 * 2 + 2.0f / 5) * 5 * 10, PesoSesionesLinea(par));
}

TEST_F(SessionCreationTest, LinesSortByRisingDifficultyAndTiesStay) {
  int facil = AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .nhoras = "1", .sesi = "1"});
  int dificil = AddLine({.asig = "B", .grupo = "1A", .prof = "P2", .nhoras = "4", .sesi = "22"});
  int igual = AddLine({.asig = "A", .grupo = "1A", .prof = "P2", .nhoras = "1", .sesi = "1"});
  HacerComprobaciones = 0;
  VaciarSolucion(0);
  ASSERT_EQ(1, OrganizarLineas());
  EXPECT_EQ(facil, DificultadLineas[0].Linea);
  EXPECT_EQ(igual, DificultadLineas[1].Linea);
  EXPECT_EQ(dificil, DificultadLineas[2].Linea);
  EXPECT_EQ(0, CompararDificultad(0, 1));
  EXPECT_EQ(-1, CompararDificultad(1, 2));
  ASSERT_EQ(1, CrearSesiones());
  HacerComprobaciones = 1;
  // The hardest line's rings come last, so the search places them first.
  EXPECT_EQ(dificil, Sesiones[UltimaSesion].Linea);
}

TEST_F(SessionCreationTest, PatternTwoOneGivesATwoRingAndAOneRing) {
  int l = AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .aulas = {"R1"}, .nhoras = "3", .sesi = "21"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_EQ(2, UltimaSesion);
  EXPECT_EQ((std::vector<Miembro>{{l, 0, 2, 1}, {l, 1, 2, 0}, {l, 0, 1, 2}}), Sesiones0());
  EXPECT_EQ(Sesiones[0].IdMultihora, Sesiones[1].IdMultihora);
  EXPECT_NE(SinValor, Sesiones[0].IdMultihora);
  EXPECT_EQ(SinValor, Sesiones[2].IdMultihora);
  EXPECT_EQ(0, Sesiones[0].ColumnaConexion);
  EXPECT_EQ(2, Sesiones[2].ColumnaConexion);
  for (int s = 0; s <= 2; ++s) {
    EXPECT_EQ(NoColocada, Sesiones[s].Celda);
    EXPECT_EQ(2, Sesiones[s].Longitud);
  }
  EXPECT_EQ(1, HaySolucion);
}

TEST_F(SessionCreationTest, DotsInThePatternOnlySeparateSessions) {
  int l = AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .aulas = {"R1"}, .nhoras = "4", .sesi = "1.1.1.1"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  EXPECT_EQ((std::vector<Miembro>{{l, 0, 1, 0}, {l, 0, 1, 1}, {l, 0, 1, 2}, {l, 0, 1, 3}}), Sesiones0());
  EXPECT_EQ(4, testsupport::PlaceRingsWhereTheyFit());
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(SessionCreationTest, ConnectionBlockWithPlaceholderComesFirst) {
  // A with 2 and B with .1 in connection 1: one block of two columns.
  int a = AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .nhoras = "2", .sesi = "2", .ncon = 1, .sesicon = "2"});
  int b = AddLine({.asig = "B", .grupo = "1A", .prof = "P2", .nhoras = "2", .sesi = "11", .ncon = 1, .sesicon = ".1"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  // The block ring (A, placeholder, A, B), then B's session outside the connection.
  ASSERT_EQ(4, UltimaSesion);
  EXPECT_EQ((std::vector<Miembro>{{a, 0, 2, 3}, {SinValor, 0, 1, 0}, {a, 1, 2, 1}, {b, 0, 1, 2}, {b, 0, 1, 4}}),
            Sesiones0());
  EXPECT_EQ(1, Sesiones[1].NCon);  // a placeholder keeps its connection
  EXPECT_EQ(1, Sesiones[1].FilaConexion);
  EXPECT_EQ(0, Sesiones[1].ColumnaConexion);
  EXPECT_EQ(1, Sesiones[3].DesplBloque);
  EXPECT_EQ(1, Sesiones[3].ColumnaConexion);
}

TEST_F(SessionCreationTest, SessionsOutsideTheConnectionBelongToNoConnection) {
  // B's two-hour session lies outside the block it shares with A; splitting
  // it must not touch the block or the connection's grid.
  int a = AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .nhoras = "2", .sesi = "2", .ncon = 1, .sesicon = "2"});
  int b = AddLine({.asig = "B", .grupo = "1A", .prof = "P2", .nhoras = "3", .sesi = "21", .ncon = 1, .sesicon = ".1"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  const std::vector<Miembro> bloque{{a, 0, 2, 3}, {SinValor, 0, 1, 0}, {a, 1, 2, 1}, {b, 0, 1, 2}};
  std::vector<Miembro> propias{{b, 0, 2, 5}, {b, 1, 2, 4}};
  std::vector<Miembro> todas = bloque;
  todas.insert(todas.end(), propias.begin(), propias.end());
  ASSERT_EQ(todas, Sesiones0());
  for (int s : {4, 5}) {
    EXPECT_EQ(SinValor, Sesiones[s].NCon);
    EXPECT_EQ(SinValor, Sesiones[s].NConFlex);
    EXPECT_EQ(SinValor, Sesiones[s].NivelCon);
  }
  for (int s : {0, 1, 2, 3}) EXPECT_EQ(1, Sesiones[s].NCon);
  const std::vector<TCeldaConexion> rejilla(Conexiones[1].Rejilla,
                                            Conexiones[1].Rejilla + (Conexiones[1].Filas + 1) * Conexiones[1].Columnas);

  ASSERT_EQ(2, testsupport::PlaceRingsWhereTheyFit());
  DisgregarSesion(4);
  todas.resize(4);
  todas.insert(todas.end(), {{b, 0, 1, 4}, {b, 0, 1, 5}});
  EXPECT_EQ(todas, Sesiones0());
  for (size_t i = 0; i < rejilla.size(); ++i) {
    EXPECT_EQ(rejilla[i].Ordinal, Conexiones[1].Rejilla[i].Ordinal) << "grid cell " << i;
    EXPECT_EQ(rejilla[i].NumPartes, Conexiones[1].Rejilla[i].NumPartes) << "grid cell " << i;
  }
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(SessionCreationTest, NoLinesLeavesAnEmptyTable) {
  AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .nhoras = "1", .sesi = "1"});
  LineasAsig[0].Id = SinValor;
  HacerComprobaciones = 0;
  VaciarSolucion(0);
  // Validation recounts the lines: none is left, and no session is made.
  ASSERT_EQ(1, OrganizarLineas());
  ASSERT_EQ(1, CrearSesiones());
  HacerComprobaciones = 1;
  EXPECT_EQ(0, NumLineasAsig);
  EXPECT_EQ(-1, UltimaSesion);
  EXPECT_EQ(1, HaySolucion);
}

// More session records than a document holds: nothing is built, the table
// stays as it was, and the message says how many records the timetable
// needs, the limit and the excess, and, in half-hour mode, that each half
// hour is a record of its own.
TEST_F(SessionCreationTest, OverflowIsRefusedWithTheLimitAndTheExcess) {
  const struct {
    const char* nombre;
    int medias, lineas;
    const char* unidad;
  } casos[] = {
      // 160 lines of 14 sessions of 9 hours: 20160 hours.
      {"whole hours", 0, 160, "20160 sesiones de una hora"},
      // 80 lines of 14 sessions of 9 hours: 20160 half hours.
      {"half hours", 1, 80, "20160 sesiones de media hora"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    SetUp();
    MediasHoras = c.medias;
    NumDias = 7;
    NumHoras = 20;
    CalcularTramos();
    for (int i = 0; i < c.lineas; ++i)
      AddLine({.asig = "A", .grupo = "1A", .prof = "P1", .nhoras = "126", .sesi = "99999999999999"});
    HacerComprobaciones = 0;
    VaciarSolucion(0);
    ASSERT_EQ(1, OrganizarLineas());
    UltimaSesion = 7;
    ui->boxes.clear();
    EXPECT_EQ(0, CrearSesiones());
    HacerComprobaciones = 1;
    MediasHoras = 0;
    EXPECT_EQ(7, UltimaSesion);
    ASSERT_EQ(ui->boxes.size(), 1u);
    const std::string& texto = ui->boxes[0].text;
    for (const std::string parte : {std::string("El horario necesita ") + c.unidad,
                                    std::string("un documento admite como m\xE1ximo 20000: sobran 160.")})
      EXPECT_NE(std::string::npos, texto.find(parte)) << texto;
    EXPECT_EQ(std::string::npos, texto.find("MEMORIA")) << texto;
    EXPECT_EQ(SinValor, Sesiones[0].Linea);
  }
}

TEST(SessionCreation, FeaturesSchoolRingsPlaceWithTheOccupancyInvariant) {
  for (auto variante : {testsupport::FeaturesVariant::Plain, testsupport::FeaturesVariant::TwoFrames,
                        testsupport::FeaturesVariant::HalfHours}) {
    platform::ScopedRecordingUi ui;
    testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool(variante);
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    ASSERT_GT(UltimaSesion, 10);
    // Every ring closes, every member is unplaced, and the occupancy is free.
    for (int s = 0; s <= UltimaSesion; ++s) {
      EXPECT_EQ(NoColocada, Sesiones[s].Celda);
      int m = s, pasos = 0;
      do {
        m = Sesiones[m].Siguiente;
        ASSERT_LE(++pasos, 50);
      } while (m != s);
    }
    EXPECT_TRUE(testsupport::CheckOccupancy());
    const int colocados = testsupport::PlaceRingsWhereTheyFit();
    EXPECT_GT(colocados, 10);
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}
