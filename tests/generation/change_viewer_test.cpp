// The change viewer: its buttons per mode, the navigation over the
// combinations of advanced generation, and the answers it returns.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "generation/change_viewer.h"
#include "generation/engine/combinations.h"
#include "generation/engine/move_analysis.h"
#include "generation/engine/run_loops.h"
#include "model/data_preparation.h"
#include "model/rings.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "support/ring_sessions.h"
#include "support/small_schools.h"

using namespace generation;

namespace {

class ChangeViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    escuela = testsupport::BuildTinySchool();
    mat = testsupport::AddLineSessions(escuela.lineas[0]);
    len = testsupport::AddLineSessions(escuela.lineas[1]);
    VaciarCombinaciones(0);
  }
  // Combination c puts the ring of s at destino from origen.
  static void Combination(int c, std::initializer_list<TMovimiento> moves) {
    TCombinacion& x = Combinaciones[c];
    x.numMovimientos = 0;
    for (const TMovimiento& m : moves) x.movimientos[x.numMovimientos++] = m;
    x.movimientos[x.numMovimientos] = {-1, -1, -1};
  }
  static QPushButton* B(QDialog& d, const char* n) { return d.findChild<QPushButton*>(QString::fromLatin1(n)); }

  testsupport::TinySchool escuela;
  std::vector<int> mat, len;
  platform::ScopedRecordingUi ui;
};

TEST_F(ChangeViewerTest, AdvancedModeNavigatesTheCombinationsAndReturnsTheChosenOne) {
  Combination(0, {{mat[0], 0, -1}});
  Combination(1, {{mat[0], 4, -1}, {len[0], -1, 4}});
  NumCombinaciones = 2;
  std::vector<int> vistas;
  QString celda, contador;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto& v = static_cast<TFormVerCambios&>(d);
    EXPECT_FALSE(v.BPonerDesplazadas->isVisible());
    EXPECT_TRUE(v.BSiguiente->isVisible());
    contador = v.LCombinaciones->text();
    B(d, "BAnterior")->click();  // stays on the first
    vistas.push_back(CombinacionActual);
    B(d, "BSiguiente")->click();
    B(d, "BSiguiente")->click();  // stays on the last
    vistas.push_back(CombinacionActual);
    if (auto* item = v.StringGridCambios->item(2, 1)) celda = item->text();
    EXPECT_EQ((std::vector<int>{1000, 1001}), v.Cuadros(1));
    B(d, "BPoner")->click();
    return d.result();
  });
  EXPECT_EQ(-1, MostrarCambios(2, nullptr, nullptr));
  EXPECT_EQ((std::vector<int>{0, 1}), vistas);
  EXPECT_EQ(QStringLiteral("Combinaciones:  2"), contador);
  EXPECT_EQ(QStringLiteral("LEN"), celda);  // the second moved block
  EXPECT_EQ((std::vector<std::string>{"eureka.wav", "eureka.wav"}), ui->sounds);
}

TEST_F(ChangeViewerTest, ManualModeButtonsAndAnswers) {
  struct Caso {
    int movimientos;
    int imposible;
    const char* boton;
    bool poner, desplazadas;
    int resultado;
  };
  const Caso casos[] = {
      {2, 0, "BPoner", true, false, MovimientosActuales},
      {3, 0, "BPonerDesplazadas", true, true, 6},
      {3, 1, "BPonerDesplazadas", false, true, 6},  // shown again by the number of moves alone
      {2, 1, "BNoPoner", false, false, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.boton);
    VaciarCombinaciones(1);
    if (c.movimientos == 2)
      Combination(MovimientosActuales, {{mat[0], 0, -1}, {len[0], -1, 0}});
    else
      Combination(MovimientosActuales, {{mat[0], 0, -1}, {len[0], -1, 0}, {len[1], -1, 2}});
    TListaCambios cambios;
    AnadirLineaCambios(cambios, "Para poner MAT");
    cambios.Imposible = c.imposible;
    bool poner = false, desplazadas = false, alto = true;
    int lineas = 0;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto& v = static_cast<TFormVerCambios&>(d);
      poner = v.BPoner->isVisible();
      desplazadas = v.BPonerDesplazadas->isVisible();
      alto = v.BAlto->isVisible();
      lineas = v.ListBox->count();
      B(d, c.boton)->click();
      return d.result();
    });
    EXPECT_EQ(c.resultado, MostrarCambios(1, &cambios, nullptr));
    EXPECT_EQ(c.poner, poner);
    EXPECT_EQ(c.desplazadas, desplazadas);
    EXPECT_FALSE(alto);
    EXPECT_EQ(1, lineas);
  }
  // The displaced rings not put back are listed for the generation run.
  EXPECT_EQ(len[0], SesionesDesplazadas[0]);
  EXPECT_EQ(-1, SesionesDesplazadas[1]);
}

TEST(ChangeViewer, WithTwoFramesATimetableShowsTheSessionsOfBothFramesByTheClock) {
  // Two time frames: group 1B in frame 1, whose hours start half an hour
  // after frame 0's (frame 1's hour h meets frame 0's hours h and h + 1).
  const testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
  const int mat1A = testsupport::AddLineSessions(f.tiny.lineas[0])[0];  // PR1, frame 0
  const int mat1B = testsupport::AddLineSessions(f.tiny.lineas[5])[0];  // PR1, frame 1
  model::CalcularSolapeFranjas();
  model::ColocarSesion(mat1B, 2);   // Monday, frame 1's second hour
  model::ColocarSesion(mat1A, 10);  // Monday, frame 0's last hour
  VaciarCombinaciones(0);
  CombinacionActual = -1;
  const int pr1 = 0, g1B = 1;
  // Teacher PR1's timetable (frame 0), hour by hour, then group 1B's (its own frame 1).
  EXPECT_EQ((std::vector<int>{-1, mat1B, mat1B, -1, -1, mat1A}), [&] {
    std::vector<int> v;
    for (int h = 0; h < 6; ++h) v.push_back(OcupanteSegunCombinacion(1, pr1, 2 * h));
    return v;
  }());
  EXPECT_EQ(mat1B, OcupanteSegunCombinacion(2, g1B, 2));
  EXPECT_EQ(-1, OcupanteSegunCombinacion(2, g1B, 4));

  // A combination that moves MAT 1B to frame 1's fourth hour: PR1's second
  // and third hours are left, his fourth and fifth taken.
  TCombinacion& c = Combinaciones[0];
  c.numMovimientos = 1;
  c.movimientos[0] = {mat1B, 6, 2};
  c.movimientos[1] = {-1, -1, -1};
  CombinacionActual = 0;
  std::vector<int> v;
  for (int h = 0; h < 6; ++h) v.push_back(OcupanteSegunCombinacion(1, pr1, 2 * h));
  EXPECT_EQ((std::vector<int>{-1, -1, -1, mat1B, mat1B, mat1A}), v);
  EXPECT_EQ(mat1B, OcupanteSegunCombinacion(2, g1B, 6));
  EXPECT_EQ(-1, OcupanteSegunCombinacion(2, g1B, 2));
  CombinacionActual = -1;
}

}  // namespace
