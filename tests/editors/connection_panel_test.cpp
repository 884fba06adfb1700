// The connection layout panel driven through its grid and buttons: the
// drag and combination rules over hand-made grids, the drawing of the grid
// cells, and "Actualizar" and "Fijar" over the features school in the
// data-entry frame.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "dataentry/connection_panel.h"
#include "dataentry/data_frame.h"
#include "dataentry/data_frame_fixture.h"
#include "editors/core/data_validation.h"
#include "editors/core/connection_layout_panel.h"
#include "model/connection_layout.h"
#include "model/data_check.h"
#include "model/manual_edit.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"
#include "support/connection_grids.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/connection_grid.h"
#include "views/core/connection_painting.h"

using namespace model;
using namespace editors;
using testsupport::AddLine;
using testsupport::LineSpec;

namespace {

constexpr int Flexible = 5;
constexpr int Anidada = 7;  // a normal connection inside the flexible one

// A grid of its own for connection k: filas rows of columnas empty cells.
void CrearRejilla(int k, int tipo, int filas, int columnas) {
  TConexion& c = Conexiones[k];
  LiberarConexion(c);
  c.Tipo = tipo;
  c.Filas = filas;
  c.Columnas = columnas;
  c.Rejilla = new TCeldaConexion[(filas + 1) * columnas];
  for (int i = 0; i < (filas + 1) * columnas; ++i) IniciarCeldaConexion(c.Rejilla[i]);
  c.Miembros = new int[1]{-1};
}

// Writes a row from a text: an upper-case letter starts a session of the
// letter's line, lower-case letters continue it, '.' is an empty cell.
void EscribirFila(int k, int fila, const std::string& texto, const std::map<char, int>& lineas) {
  for (size_t c = 0; c < texto.size();) {
    if (texto[c] == '.') {
      ++c;
      continue;
    }
    const int linea = lineas.at(texto[c]);
    size_t fin = c + 1;
    while (fin < texto.size() && texto[fin] == std::tolower(texto[c])) ++fin;
    for (size_t j = c; j < fin; ++j) {
      TCeldaConexion& x = *AccederCeldaConexion(k, fila, static_cast<int>(j));
      x.Linea = linea;
      x.Longitud = 2;
      x.Ordinal = static_cast<int16_t>(j - c);
      x.NumPartes = static_cast<int16_t>(fin - c);
      x.Conexion = LineasAsig[linea].NCON;
      x.IdMultihora = fin - c > 1 ? static_cast<int16_t>(linea) : static_cast<int16_t>(SinValor);
    }
    c = fin;
  }
}

class ConnectionPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();  // 5 days of 6 hours: 30 columns
    for (const char* a : {"TEC", "ING", "MAT", "LEN", "REL", "ETI"}) testsupport::AddSubjectName(a);
    for (const char* p : {"PR1", "PR2", "PR3", "PR4"}) testsupport::AddTeacher(p);
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddGroup("1B", "ESO", "1", "B");
    for (const char* a : {"A1", "A2", "LAB"}) testsupport::AddRoom(a);
    auto linea = [](const char* asig, const char* grupo, const char* prof, const char* aula, int ncon = SinValor) {
      return AddLine(LineSpec{.asig = asig, .grupo = grupo, .prof = prof, .aulas = {aula}, .nhoras = "1",
                              .sesi = "1", .ncon = ncon, .nconflex = Flexible, .nivelcon = 1, .sesicon = "1"});
    };
    lineas = {{'A', linea("TEC", "1A", "PR1", "LAB")}, {'B', linea("ING", "1A", "PR2", "A1")},
              {'C', linea("MAT", "1B", "PR3", "A2")},  {'D', linea("LEN", "1B", "PR2", "A2")},
              {'E', linea("REL", "1A", "PR4", "A1", Anidada)}, {'G', linea("ETI", "1B", "PR3", "A2", Anidada)}};
    for (const auto& [letra, l] : lineas) letras[l] = letra;
    panel = std::make_unique<TFormDistriConex>();
    panel->resize(400, 300);
    panel->show();
  }
  void TearDown() override { panel.reset(); }

  void Mostrar(int k, const std::vector<std::string>& filas, int tipo = 1) {
    CrearRejilla(k, tipo, static_cast<int>(filas.size()), 30);
    for (size_t f = 0; f < filas.size(); ++f) EscribirFila(k, static_cast<int>(f), filas[f], lineas);
    NumerarBloquesConexion(k);
    panel->MostrarConexion(k);
  }
  std::string Fila(int k, int fila) {
    std::string t = testsupport::ConnectionRow(k, fila, 10, letras);
    return t.substr(0, t.find_last_not_of('.') + 1);
  }
  // The middle of connection cell (columna, fila); columns beyond the grid
  // lie where the grid would go on (a release outside the grid).
  QPoint Punto(int columna, int fila) {
    const QRect r = panel->DGConex->RectCelda(0, fila + 2);
    return QPoint((columna + 1) * (AnchoColumnaConex + GrosorLineaConex) + AnchoColumnaConex / 2, r.center().y());
  }
  // A drag from connection cell (g, fila) to column d of the same row.
  void Arrastrar(int fila, int g, int d) {
    QTest::mousePress(panel->DGConex, Qt::LeftButton, {}, Punto(g, fila));
    QTest::mouseRelease(panel->DGConex, Qt::LeftButton, {}, Punto(d, fila));
  }
  // The session placed in the cell (row, column) of connection k.
  void Colocar(int k, int fila, int columna) {
    const int s = ++UltimaSesion;
    Sesiones[s] = {};
    Sesiones[s].Linea = AccederCeldaConexion(k, fila, columna)->Linea;
    Sesiones[s].NCon = Sesiones[s].NConFlex = SinValor;
    (Conexiones[k].Tipo ? Sesiones[s].NConFlex : Sesiones[s].NCon) = static_cast<int16_t>(k);
    Sesiones[s].FilaConexion = static_cast<uint8_t>(fila);
    Sesiones[s].ColumnaConexion = static_cast<uint8_t>(columna);
    Sesiones[s].Celda = 12;
  }

  std::map<char, int> lineas;
  std::map<int, char> letras;
  std::unique_ptr<TFormDistriConex> panel;
};

TEST_F(ConnectionPanelTest, DraggingBlocksFollowsTheRules) {
  // Row 0: A (two steps), B, E; row 1: C, D (B's teacher), G (E's nested
  // connection).
  struct Caso {
    const char* que;
    int fila, desde, hasta;
    std::string fila0, fila1;
  };
  const Caso casos[] = {
      {"onto a column where another row has the same teacher", 0, 2, 3, "AAB..E", "C..D.G"},
      {"onto a free column", 0, 2, 4, "AA..BE", "C..D.G"},
      {"onto the column it came from", 0, 2, 2, "AAB..E", "C..D.G"},
      {"beyond the used columns: right after the last", 0, 2, 9, "AA...EB", "C..D.G"},
      {"a session of two steps, grabbed by its second", 0, 1, 3, "..BAAE", "C..D.G"},
      {"onto a taken column", 0, 2, 0, "AAB..E", "C..D.G"},
      {"a nested connection moves in every row", 0, 5, 4, "AAB.E", "C..DG"},
      {"in the other row", 1, 0, 1, "AAB..E", ".C.D.G"},
  };
  for (const Caso& c : casos) {
    Mostrar(Flexible, {"AaB..E", "C..D.G"});
    Arrastrar(c.fila, c.desde, c.hasta);
    EXPECT_EQ(Fila(Flexible, 0), c.fila0) << c.que;
    EXPECT_EQ(Fila(Flexible, 1), c.fila1) << c.que;
  }
}

TEST_F(ConnectionPanelTest, PlacedSessionsAndNormalConnectionsDoNotMove) {
  Mostrar(Flexible, {"AaB..E", "C..D.G"});
  Colocar(Flexible, 0, 2);
  panel->MostrarConexion(Flexible);
  Arrastrar(0, 2, 4);
  EXPECT_EQ(Fila(Flexible, 0), "AAB..E") << "a placed session is not grabbed";
  // The first step of A may not go where another row has a placed session.
  Colocar(Flexible, 1, 3);
  panel->MostrarConexion(Flexible);
  Arrastrar(0, 0, 3);
  EXPECT_EQ(Fila(Flexible, 0), "AAB..E");

  // A normal connection: the press only chooses the row; blocks are
  // numbered again.
  Mostrar(Anidada, {"E.", ".G"}, 0);
  AccederCeldaConexion(Anidada, 2, 5)->Longitud = 9;  // a stale number
  Arrastrar(1, 1, 4);
  EXPECT_EQ(Fila(Anidada, 0), "E");
  EXPECT_EQ(Fila(Anidada, 1), ".G");
  EXPECT_EQ(DistriConex.FilaConexActual, 1);
  EXPECT_EQ(testsupport::ConnectionBlocks(Anidada, 6), (std::vector<int>{1, 2, 255, 255, 255, 255}));
}

TEST_F(ConnectionPanelTest, OtherCombinationPerLevelExchangesPairsNotSeenBefore) {
  // Three different lines: every pair of columns is exchanged once, in the
  // order (0,1), (0,2), (1,2); then nothing, then the enumeration restarts.
  Mostrar(Flexible, {"ABC"});
  std::vector<std::string> vistas;
  for (int i = 0; i < 5; ++i) {
    panel->BOtra2->click();
    vistas.push_back(Fila(Flexible, 0));
  }
  EXPECT_EQ(vistas, (std::vector<std::string>{"BAC", "CAB", "CBA", "CBA", "BCA"}));

  // A step that brings back an arrangement seen before goes on to the next
  // pair (here there is none left); the next press starts over.
  Mostrar(Flexible, {"ABA"});
  vistas.clear();
  for (int i = 0; i < 4; ++i) {
    panel->BOtra2->click();
    vistas.push_back(Fila(Flexible, 0));
  }
  EXPECT_EQ(vistas, (std::vector<std::string>{"BAA", "AAB", "ABA", "BAA"}));

  // A session of two steps beside a single one: the windows would overlap
  // and cut it, so nothing is exchanged and nothing is lost.
  Mostrar(Flexible, {"BAa"});
  panel->BOtra2->click();
  EXPECT_EQ(Fila(Flexible, 0), "BAA");
  EXPECT_EQ(AccederCeldaConexion(Flexible, 0, 1)->Ordinal, 0);
}

TEST_F(ConnectionPanelTest, CellsAreDrawnAsTheLayoutStands) {
  Mostrar(Flexible, {"AaB..E", "C..D.G"});
  Colocar(Flexible, 1, 3);
  panel->MostrarConexion(Flexible);
  auto trazos = [&](int col, int fila) {
    views::TListaTrazos t;
    PintarCeldaConexion(panel->DGConex->Dibujo, col, fila, views::TRect{0, 0, 14, 14}, t);
    return t;
  };
  auto texto = [&](int col, int fila) {
    for (const views::TTrazo& t : trazos(col, fila))
      if (t.tipo == views::TTipoTrazo::Texto) return t.texto;
    return std::string();
  };
  // The header numbers the columns up to two after the last used one.
  EXPECT_EQ(texto(1, 0), " 1");
  EXPECT_EQ(texto(8, 0), " 8");
  EXPECT_EQ(texto(9, 0), "");
  // A cell takes its subject's colours and first letters; a session that
  // goes on is joined over the grid line.
  const views::TListaTrazos a = trazos(1, 2);
  EXPECT_EQ(a[0].color, NombresAsig[LineasAsig[lineas['A']].IndNombreAsig].COLORFONDO);
  EXPECT_EQ(a[0].r.right, 16);
  EXPECT_EQ(texto(1, 2), "TE");
  EXPECT_EQ(trazos(2, 2)[0].r.right, 14);
  // Row labels: the nested connection of the first line, else the row number.
  EXPECT_EQ(texto(0, 2), "1");
  Mostrar(Flexible, {"..E", "C..D.G"});
  Colocar(Flexible, 1, 3);
  panel->MostrarConexion(Flexible);
  EXPECT_EQ(texto(0, 2), "7");
  EXPECT_EQ(texto(0, 3), "2");
  // A placed session: white top and a red line under it.
  const views::TListaTrazos d = trazos(4, 3);
  ASSERT_GE(d.size(), 3u);
  EXPECT_EQ(d[d.size() - 2].color, 0xFFFFFF);
  EXPECT_EQ(d.back().tipo, views::TTipoTrazo::Linea);
  EXPECT_EQ(d.back().color, ColorRojoConex);
  EXPECT_EQ(d.back().r.top, 1);
  // The session grids of the views: the block band on row 0, the cells from
  // row 1, only filled.
  TDibujoConexion sesion = panel->DGConex->Dibujo;
  sesion.rejilla = TRejillaConex::Sesion;
  views::TListaTrazos t;
  PintarCeldaConexion(sesion, 3, 2, views::TRect{0, 0, 14, 14}, t);  // D, placed
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].color, NombresAsig[LineasAsig[lineas['D']].IndNombreAsig].COLORFONDO);
  t.clear();
  PintarCeldaConexion(sesion, 1, 0, views::TRect{0, 0, 14, 3}, t);  // column 1 in the block band
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].color, ColorGrisConex) << "an empty column is in no block";
  // In a normal connection, a session that also belongs to a flexible one
  // gets no mark.
  Mostrar(Anidada, {"E"}, 0);
  Colocar(Anidada, 0, 0);
  Sesiones[UltimaSesion].NConFlex = Flexible;
  panel->MostrarConexion(Anidada);
  EXPECT_EQ(trazos(1, 2).back().tipo, views::TTipoTrazo::Texto);
}

TEST_F(ConnectionPanelTest, FixingSetsTheKindOfFlexibleConnectionsOnly) {
  Mostrar(Flexible, {"AB"});
  panel->CBFijarConex->click();
  EXPECT_EQ(Conexiones[Flexible].Tipo, 2);
  panel->CBFijarConex->click();
  EXPECT_EQ(Conexiones[Flexible].Tipo, 1);
  Mostrar(Anidada, {"E"}, 0);
  panel->CBFijarConex->click();
  EXPECT_EQ(Conexiones[Anidada].Tipo, 0);
}

// "Actualizar" over the features school, on the connections tab.
class ConnectionRedoTest : public testsupport::DataFrameTest {};

TEST_F(ConnectionRedoTest, UpdateAsksFirstWhenSessionsArePlaced) {
  ASSERT_EQ(testsupport::BuildSessionsFromLines(), 1);
  int s = -1;
  for (int i = 0; i <= UltimaSesion && s < 0; ++i)
    if (Sesiones[i].NCon == school.conexionNormal) s = i;
  ASSERT_GE(s, 0);
  ColocarSesion(s, 0);
  ASSERT_GE(Sesiones[s].Celda, 0);
  Open();
  Tab(F().TabConex);
  auto* p = qobject_cast<TFormDistriConex*>(shell::FormDistriConex);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(DistriConex.ConexionPanel, school.conexionNormal);
  EXPECT_TRUE(p->BOtra->isHidden()) << "a normal connection has no other arrangements";
  const std::string antes = testsupport::ConnectionRow(school.conexionNormal, 0, 4, {});

  ui->answers = {platform::Answer::No};
  p->BActDistribSes->click();
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].text, shell::TextoDeMensaje("SHaySesColocEnConex",
                                                     "Hay sesiones colocadas en esta conexión. Para efectuar esta "
                                                     "acción hay que quitarlas. ¿Continuar?"));
  EXPECT_EQ(ui->boxes[0].icon, platform::MessageIcon::Exclamation);
  EXPECT_EQ(ui->boxes[0].buttons, platform::Buttons::YesNo);
  EXPECT_GE(Sesiones[s].Celda, 0) << "No changes nothing";
  EXPECT_EQ(testsupport::ConnectionRow(school.conexionNormal, 0, 4, {}), antes);

  ui->answers = {platform::Answer::Yes};
  p->BActDistribSes->click();
  EXPECT_EQ(ui->boxes.size(), 2u);
  for (int i = 0; i <= UltimaSesion; ++i)
    if (Sesiones[i].NCon == school.conexionNormal) EXPECT_LT(Sesiones[i].Celda, 0);
  EXPECT_EQ(ConexionARedistribuir, SinValor);
  EXPECT_FALSE(p->DGConex->isHidden());
  // Without placed sessions it does not ask.
  p->BActDistribSes->click();
  EXPECT_EQ(ui->boxes.size(), 2u);
}

// Actualizar takes the connection's placed sessions off, and with them the
// chosen teachers their lines no longer use, whether the rebuild after it
// carries the sessions over or is refused by an error in the data.
TEST_F(ConnectionRedoTest, UpdateTakesTheLinesChosenTeachersOffTheCounters) {
  const int linea = school.lineasConexion[0];  // REL 1A, of the normal connection
  std::strcpy(LineasAsig[linea].PROF, "*");
  const int fila = testsupport::AddTeacherSubjectRow("REL", "ESO", "1", {{"PR1", 1}});
  ASSERT_EQ(testsupport::BuildSessionsFromLines(), 1);
  int s = -1;
  for (int i = 0; i <= UltimaSesion; ++i)
    if (Sesiones[i].Linea == linea) {
      ASSERT_EQ(Variable, Sesiones[i].Profesor);
      Sesiones[i].ProfesorElegido = 0;
      if (s < 0) s = i;
    }
  ASSERT_GE(s, 0);
  ColocarSesion(s, 0);
  ASSERT_GE(Sesiones[s].Celda, 0);
  RecontarUsosAsigProf();
  ASSERT_EQ(1, AsigProfs[fila].Usos[0]);
  // An unknown subject: the data check refuses the rebuild.
  testsupport::AddLine({.asig = "XX", .grupo = "1A", .prof = "PR1", .nhoras = "1", .sesi = "1"});
  editors::ValidacionActiva = 1;
  HacerComprobaciones = 1;
  Open();
  Tab(F().TabConex);
  auto* p = qobject_cast<TFormDistriConex*>(shell::FormDistriConex);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(DistriConex.ConexionPanel, school.conexionNormal);
  ui->answers = {platform::Answer::Yes};
  p->BActDistribSes->click();
  EXPECT_LT(Sesiones[s].Celda, 0);
  EXPECT_TRUE(testsupport::CheckUseCounters());
  EXPECT_EQ(0, AsigProfs[fila].Usos[0]);
}

}  // namespace
