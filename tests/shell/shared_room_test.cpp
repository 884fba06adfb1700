// A room shared by two time frames holds, at every minute, the rings there
// within its capacity: what placing lets in, opening the document and the
// rebuild of the sessions keep, whatever the order of the session records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/clock_occupancy.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "support/frame_rooms.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/temp_folder.h"

using namespace model;

namespace {

// The cell of the ring of each line, in line order.
std::vector<int> CeldasPorLinea(const std::vector<int>& lineas) {
  std::vector<int> celdas;
  for (int l : lineas) celdas.push_back(CeldaDeAnillo(testsupport::RingsOfLine(l).at(0)));
  return celdas;
}

}  // namespace

// 1A at 08:00-09:00 and 1B at 09:00-10:00 (frame 0), 2A at 08:30-09:30
// (frame 1), all in a gym that holds two: at no minute are there more than
// two. Placing lets them in in every order; the document reads whole with
// its records in every order of the three rings, and a rebuild over
// unchanged data keeps them, with no word to the user.
TEST(SharedRoomAcrossFrames, ARingBetweenTwoOfTheOtherFrameStaysWhereverItsRecordLies) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  std::vector<int> orden = {0, 1, 2};
  do {
    SCOPED_TRACE("placed in the order " + std::to_string(orden[0]) + std::to_string(orden[1]) +
                 std::to_string(orden[2]));
    const testsupport::SharedGym g = testsupport::BuildSharedGym();
    const int anillos[] = {g.ef1A, g.ef1B, g.ef2A};
    const int celdas[] = {CeldaDeDiaFranja(0, 0), CeldaDeDiaFranja(0, 2), CeldaDeDiaFranja(0, 0)};
    for (int i : orden) {
      ColocarSesion(anillos[i], celdas[i]);
      ASSERT_EQ(celdas[i], CeldaDeAnillo(anillos[i])) << i;
    }
    const std::vector<int> lineas = {Sesiones[g.ef1A].Linea, Sesiones[g.ef1B].Linea, Sesiones[g.ef2A].Linea};
    const std::vector<int> esperadas(std::begin(celdas), std::end(celdas));
    ASSERT_EQ(esperadas, CeldasPorLinea(lineas));
    // The records as the rings' orders lay them out; each read whole.
    std::vector<int> registros = {0, 1, 2};
    do {
      const testsupport::SharedGym h = testsupport::BuildSharedGym();
      const int otros[] = {h.ef1A, h.ef1B, h.ef2A};
      for (int i : orden) ColocarSesion(otros[i], celdas[i]);
      testsupport::ReorderRings({otros[registros[0]], otros[registros[1]], otros[registros[2]]});
      const std::string imagen = shell::ImagenDocumento();
      dir.write("gym.DAT", imagen);
      std::string motivo;
      ui->boxes.clear();
      ASSERT_EQ(1, shell::LeerHorario(dir.file("gym.DAT").c_str(), &motivo)) << motivo;
      EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
      EXPECT_EQ(esperadas, CeldasPorLinea(lineas));
      EXPECT_TRUE(testsupport::CheckOccupancy());
      EXPECT_TRUE(testsupport::CheckJudgeKeepsEveryRing());
      ASSERT_EQ(1, RegenerarSesiones());
      EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
      EXPECT_EQ(esperadas, CeldasPorLinea(lineas));
      EXPECT_TRUE(testsupport::CheckOccupancy());
    } while (std::next_permutation(registros.begin(), registros.end()));
  } while (std::next_permutation(orden.begin(), orden.end()));
  DosMarcos = 0;
}
