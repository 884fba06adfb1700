// Whether the sessions stand as their data build them, told without a
// rebuild: a document saved after a rebuild and opened again agrees with
// its data, and every change of the data a rebuild reads, made after
// opening, is seen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/rings.h"
#include "model/session_agreement.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "services/document_flags.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/general_parameters.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

using namespace model;

namespace {

// A placed session of line l (the first), -1 when none.
int ColocadaDeLinea(int l) {
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == l && Sesiones[s].Celda >= 0) return s;
  return -1;
}

class SessionsAgreeWithDataTest : public ::testing::TestWithParam<testsupport::FeaturesVariant> {
 protected:
  platform::ScopedRecordingUi ui;
};

// The school's sessions built from its lines in the shape of its periods,
// the indeterminate teacher and the several rooms chosen as a run chooses
// them, and the rings placed where they fit: a solution.
void SesionesColocadasComoUnaEjecucion() {
  shell::PartirHoras(FranjasMarco, NumHoras, MediasHoras != 0);
  shell::CubrirFormaDocumento();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  // The indeterminate teacher and the several rooms chosen, as a run
  // chooses them.
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (Sesiones[s].Profesor == Variable) Sesiones[s].ProfesorElegido = Profesores[0].Id;
    if (Sesiones[s].Aula == Variable) Sesiones[s].AulaElegida = Aulas[0].Id;
  }
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
  HaySolucion = 1;
}

// The features school (connections normal and flexible, the teacher "*",
// two rooms, buildings; the variants' frames and half hours) with the
// sessions its data build placed where they fit, saved and opened again:
// its sessions agree with its data. Each change below, made after opening,
// is one a rebuild reads, and is seen.
TEST_P(SessionsAgreeWithDataTest, EveryChangeOfWhatARebuildReadsIsSeen) {
  const testsupport::FeaturesVariant variante = GetParam();
  testsupport::TempStartFolder dir;
  const testsupport::FeaturesSchool escuela = testsupport::BuildFeaturesSchool(variante);
  // Its teacher-subject row gives music to two groups: 1B has it too.
  testsupport::AddLine({.asig = "MUS", .grupo = "1B", .prof = "*", .aulas = {"A2"}, .nhoras = "2", .sesi = "11"});
  testsupport::FillFeaturesPeriods(variante);
  ASSERT_NO_FATAL_FAILURE(SesionesColocadasComoUnaEjecucion());
  shell::VersionHorario = 'K';
  for (int p = 0; p < NumProfesores; ++p)
    if (!Profesores[p].DEPART[0]) std::strcpy(Profesores[p].DEPART, "-");
  const std::string ruta = dir.file("acuerdo.DAT");
  shell::FijarArchivoActual(ruta);
  ASSERT_EQ(1, shell::GuardarHorario(nullptr));

  const int mat1A = escuela.tiny.lineas[0], cie1A = escuela.tiny.lineas[3], rel = escuela.lineasConexion[0],
            tec1A = escuela.lineasFlexible[0];
  ASSERT_GE(ColocadaDeLinea(mat1A), 0);
  struct Caso {
    const char* nombre;
    std::function<void()> cambiar;
  };
  std::vector<Caso> casos = {
      {"a line's teacher", [&] { std::strcpy(LineasAsig[mat1A].PROF, "PR4"); }},
      {"a line's teacher made \"*\"", [&] { std::strcpy(LineasAsig[mat1A].PROF, "*"); }},
      {"a line's room", [&] { std::strcpy(LineasAsig[mat1A].AULA[0], "LAB"); }},
      {"a second room", [&] { std::strcpy(LineasAsig[mat1A].AULA[1], "LAB"); }},
      {"a line's group", [&] { std::strcpy(LineasAsig[mat1A].GRUP, "1B"); }},
      {"a line's subject", [&] { std::strcpy(LineasAsig[mat1A].ASIG, "ING"); }},
      {"a session's length", [&] { std::strcpy(LineasAsig[mat1A].SESI, "211"); }},
      {"one session fewer", [&] { std::strcpy(LineasAsig[mat1A].SESI, "111"); }},
      {"one session more", [&] { std::strcpy(LineasAsig[mat1A].SESI, "11111"); }},
      {"two sessions joined", [&] { std::strcpy(LineasAsig[cie1A].SESI, "3"); }},
      {"a line's pupils", [&] { LineasAsig[mat1A].NALUM += 5; }},
      {"a line's type", [&] { LineasAsig[mat1A].TIPO[0] = LineasAsig[mat1A].TIPO[0] == 'X' ? 'Y' : 'X'; }},
      {"a line's building", [&] { LineasAsig[mat1A].EDIFICIO = LineasAsig[mat1A].EDIFICIO == 'Q' ? 'R' : 'Q'; }},
      {"a room's building", [&] { Aulas[0].EDIFICIO[0] = Aulas[0].EDIFICIO[0] == 'Q' ? 'R' : 'Q'; }},
      {"a line taken out of its connection", [&] { LineasAsig[rel].NCON = static_cast<int16_t>(SinValor); }},
      {"a line put into a connection",
       [&] {
         LineasAsig[mat1A].NCON = static_cast<int16_t>(escuela.conexionNormal);
         std::strcpy(LineasAsig[mat1A].SESICON, "11");
       }},
      {"a connected pattern", [&] { std::strcpy(LineasAsig[rel].SESICON, "1"); }},
      {"a flexible connection's level", [&] { LineasAsig[tec1A].NIVELCON = 2; }},
      {"the teacher-subject row of \"*\"",
       [&] { std::strcpy(AsigProfs[escuela.filaAsigProf].CURSO, "2"); }},
      {"a line deleted", [&] { LineasAsig[mat1A].Id = SinValor; }},
      {"a new line",
       [&] {
         testsupport::AddLine(
             {.asig = "MAT", .grupo = "1B", .prof = "PR2", .aulas = {"A2"}, .nhoras = "1", .sesi = "1"});
       }},
      {"a group moved to the other time frame",
       [&] {
         if (!DosMarcos) {
           DosMarcos = 1;
           Grupos[1].BANDAH = 1;
         } else {
           Grupos[1].BANDAH = static_cast<uint8_t>(1 - Grupos[1].BANDAH);
         }
       }},
  };
  // With one time frame a ring keeps its place in a room closed there.
  if (DosMarcos)
    casos.push_back({"a room closed where a lesson is placed", [&] {
                       const TSesion& x = Sesiones[ColocadaDeLinea(mat1A)];
                       char* cuadro = Aulas[ObtenerAulaSesion(x)].Cuadro;
                       for (int c = x.Celda; c < x.Celda + x.Longitud; ++c) cuadro[c] = 'z';
                     }});
  auto abrir = [&] {
    std::string motivo;
    EXPECT_EQ(1, shell::LeerHorario(ruta.c_str(), &motivo)) << motivo;
  };
  abrir();
  EXPECT_TRUE(SesionesAlDiaConLosDatos());
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    abrir();
    caso.cambiar();
    EXPECT_FALSE(SesionesAlDiaConLosDatos());
  }
  // A change put back by hand agrees again: what is asked is the content,
  // not whether something was changed.
  abrir();
  std::strcpy(LineasAsig[mat1A].PROF, "PR4");
  ASSERT_FALSE(SesionesAlDiaConLosDatos());
  std::strcpy(LineasAsig[mat1A].PROF, "PR1");
  EXPECT_TRUE(SesionesAlDiaConLosDatos());

  // One table of the lines serves the tests of a structure edit: the
  // sessions are looked at afresh at each, and a table another test has
  // worked out since is not taken for it.
  abrir();
  LineasEsperadas lineas;
  EXPECT_TRUE(SesionesAlDiaConLosDatos(false, &lineas));
  EXPECT_TRUE(SesionesAlDiaConLosDatos(true, &lineas));
  const int colocada = ColocadaDeLinea(mat1A);
  Sesiones[colocada].NAlum += 1;
  EXPECT_FALSE(SesionesAlDiaConLosDatos(true, &lineas));
  Sesiones[colocada].NAlum -= 1;
  EXPECT_TRUE(SesionesAlDiaConLosDatos(true, &lineas));
  std::strcpy(LineasAsig[mat1A].PROF, "PR4");
  EXPECT_FALSE(SesionesAlDiaConLosDatos());
  std::strcpy(LineasAsig[mat1A].PROF, "PR1");
  EXPECT_TRUE(SesionesAlDiaConLosDatos(true, &lineas));
}

INSTANTIATE_TEST_SUITE_P(Shapes, SessionsAgreeWithDataTest,
                         ::testing::Values(testsupport::FeaturesVariant::Plain,
                                           testsupport::FeaturesVariant::TwoFrames,
                                           testsupport::FeaturesVariant::TwoFramesHalfHours),
                         [](const auto& info) { return std::string(testsupport::FeaturesVariantName(info.param)); });

}  // namespace

// A flexible connection's line changes its pupils or its building and the
// sessions are rebuilt: its placed sessions carry the old records' places,
// but the pupils and the building are the line's as it is now, so the
// sessions agree with the data and a second rebuild changes nothing.
TEST(SessionsAgreeWithDataRebuild, AFlexibleLinesPlacedSessionsTakeItsPupilsInARebuild) {
  struct Caso {
    const char* nombre;
    std::function<void(TLineaAsig&)> cambiar;
    std::function<bool(const TSesion&, const TLineaAsig&)> alDia;
  };
  const std::vector<Caso> casos = {
      {"pupils", [](TLineaAsig& l) { l.NALUM = static_cast<int16_t>(l.NALUM + 3); },
       [](const TSesion& x, const TLineaAsig& l) { return x.NAlum == l.NALUM; }},
      {"building", [](TLineaAsig& l) { l.EDIFICIO = l.EDIFICIO == 'Q' ? 'R' : 'Q'; },
       [](const TSesion& x, const TLineaAsig& l) { return x.Edificio == l.EDIFICIO; }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    platform::ScopedRecordingUi ui;
    const testsupport::FeaturesSchool escuela =
        testsupport::BuildValidFeaturesSchool(testsupport::FeaturesVariant::Plain);
    testsupport::FillFeaturesPeriods(testsupport::FeaturesVariant::Plain);
    ASSERT_NO_FATAL_FAILURE(SesionesColocadasComoUnaEjecucion());
    int linea = -1;
    for (int l : escuela.lineasFlexible)
      if (linea < 0 && ColocadaDeLinea(l) >= 0) linea = l;
    ASSERT_GE(linea, 0) << "no flexible line placed";
    caso.cambiar(LineasAsig[linea]);
    ui->answers.assign(2, platform::Answer::Ok);
    ASSERT_EQ(1, RegenerarSesiones());
    ui->answers.clear();
    ASSERT_GE(ColocadaDeLinea(linea), 0);
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea == linea)
        EXPECT_TRUE(caso.alDia(Sesiones[s], LineasAsig[linea])) << "session " << s << " at " << Sesiones[s].Celda;
    EXPECT_TRUE(SesionesAlDiaConLosDatos());
  }
}
