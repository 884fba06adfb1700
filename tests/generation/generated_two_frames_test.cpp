// Timetables the search itself makes for schools with two time frames and a
// gym that both frames share and that holds two classes: saved and opened
// again they come back with every session where it was, and a rebuild over
// unchanged data keeps them, with no word to the user. What the search lets
// in, opening keeps, whatever the periods' offsets and lengths.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "generation/core/run_start.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/generation_run.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

using namespace model;

namespace {

// Four groups per frame, 5 days of 6 hours. Frame 0 in hours from 08:00;
// frame 1 desfase minutes later in periods of duracion minutes. Each group
// has five hours of PE in the gym G (two two-hour blocks and one hour, or
// five single hours), whose teachers PE1 to PE4 teach in both frames, and a
// subject of its own in its own room. The gym is busy enough that rings of
// one frame often lie across two of the other.
void BuildGymSchool(std::mt19937& azar) {
  testsupport::ResetModel();
  testsupport::AddSubjectName("EF");
  testsupport::AddSubjectName("MAT");
  const char* profesEF[] = {"PE1", "PE2", "PE3", "PE4"};
  for (const char* p : profesEF) testsupport::AddTeacher(p);
  const int gimnasio = testsupport::AddRoom("G");
  for (int c = 0; c < CeldasPorCapa; ++c) Aulas[gimnasio].Cuadro[c] = '2';
  DosMarcos = 1;
  const int desfase = std::uniform_int_distribution<int>(1, 3)(azar) * 15;
  const int duracion = std::uniform_int_distribution<int>(0, 1)(azar) ? 45 : 60;
  std::vector<int> inicio0, inicio1, hora0, hora1;
  for (int h = 0; h < 6; ++h) {
    inicio0.push_back(480 + 60 * h);
    hora0.push_back(60);
    inicio1.push_back(480 + desfase + duracion * h);
    hora1.push_back(duracion);
  }
  testsupport::SetPeriods(0, inicio0, hora0);
  testsupport::SetPeriods(1, inicio1, hora1);
  const char* grupos[] = {"1A", "1B", "1C", "1D", "2A", "2B", "2C", "2D"};
  for (int i = 0; i < 8; ++i) {
    const std::string g = grupos[i], p = "M" + g, a = "R" + g;
    testsupport::AddGroup(g.c_str(), "ESO", g.substr(0, 1).c_str(), g.substr(1).c_str(), i < 4 ? 0 : 1);
    testsupport::AddTeacher(p.c_str());
    testsupport::AddRoom(a.c_str());
    const bool bloque = std::uniform_int_distribution<int>(0, 2)(azar) != 0;
    testsupport::AddLine({.asig = "EF", .grupo = grupos[i], .prof = profesEF[i % 4], .aulas = {"G"},
                          .nhoras = "5", .sesi = bloque ? "221" : "11111"});
    testsupport::AddLine(
        {.asig = "MAT", .grupo = grupos[i], .prof = p.c_str(), .aulas = {a.c_str()}, .nhoras = "4", .sesi = "1111"});
  }
}

std::vector<int> Celdas() {
  std::vector<int> v;
  for (int s = 0; s <= UltimaSesion; ++s) v.push_back(Sesiones[s].Celda);
  return v;
}

}  // namespace

TEST(GeneratedTwoFrames, ATimetableTheSearchMadeOpensWithEverySessionInPlace) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RecordingRunView vista;
  const auto semillaPrevia = generation::SemillaEntrada;
  const std::string documento = dir.file("gimnasio.DAT");
  int completos = 0;
  for (uint32_t semilla = 1; semilla <= 24; ++semilla) {
    SCOPED_TRACE("seed " + std::to_string(semilla));
    std::mt19937 azar(semilla);
    BuildGymSchool(azar);
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    generation::SemillaEntrada = [semilla] { return semilla; };
    testsupport::ResetRun();
    generation::ModoGeneracion = "PonerTodas";
    testsupport::RunWithResumes(generation::BuclePonerTodas, 5);
    completos += generation::ContarNoColocadas() == 0;
    ASSERT_TRUE(testsupport::CheckOccupancy());
    ASSERT_TRUE(testsupport::CheckJudgeKeepsEveryRing());
    ASSERT_TRUE(testsupport::CheckNoClashesByClockTime());
    const std::vector<int> generado = Celdas();

    shell::FijarArchivoActual(documento);
    ASSERT_EQ(1, shell::GuardarHorario(documento.c_str()));
    ui->boxes.clear();
    std::string motivo;
    ASSERT_EQ(1, shell::LeerHorario(documento.c_str(), &motivo)) << motivo;
    EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    EXPECT_EQ(generado, Celdas());
    EXPECT_TRUE(testsupport::CheckOccupancy());
    ASSERT_EQ(1, RegenerarSesiones());
    EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    EXPECT_EQ(generado, Celdas());
  }
  // The schools are not too tight for the search to place them whole.
  EXPECT_GE(completos, 12);
  generation::SemillaEntrada = semillaPrevia;
  DosMarcos = 0;
}
