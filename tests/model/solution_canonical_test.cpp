// The match of two session tables whose records stand in another order: it
// finds the same rings and pairings in any order and under other id
// numbers, and wherever it finds them the canonical forms agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "model/solution_canonical.h"
#include "model/tables.h"

using namespace model;

namespace {

// A random table of rings of one to three members over a few lines and
// cells, some members paired by split-hour ids (pairs inside a ring and
// across rings) and some rings alike (unplaced members of one line).
std::vector<TSesion> Tabla(std::mt19937& azar) {
  std::vector<TSesion> t;
  int16_t id = 1;
  const int anillos = 5 + static_cast<int>(azar() % 20);
  for (int a = 0; a < anillos; ++a) {
    const int miembros = 1 + static_cast<int>(azar() % 3);
    const int primero = static_cast<int>(t.size());
    const bool colocado = azar() % 3 != 0;
    const int linea = static_cast<int>(azar() % 12);
    for (int m = 0; m < miembros; ++m) {
      TSesion x{};
      x.Linea = linea;
      x.NombreAsig = linea;
      x.Grupo = linea % 3;
      x.Profesor = linea % 2;
      x.Aula = SinValor;
      x.Celda = colocado ? static_cast<int>(azar() % 40) : NoColocada;
      x.Longitud = 2;
      x.Ordinal = static_cast<int16_t>(m);
      x.NumPartes = static_cast<int16_t>(miembros);
      x.IdMultihora = SinValor;
      x.NCon = x.NConFlex = x.NivelCon = static_cast<int16_t>(SinValor);
      x.Siguiente = m + 1 < miembros ? primero + m + 1 : primero;
      x.MarcaTrabajo = static_cast<int>(azar() % 5);  // a work mark, which no comparison counts
      t.push_back(x);
    }
  }
  // Split-hour pairs: two records, in one ring or apart.
  for (int k = 0; k < 4; ++k) {
    const size_t i = azar() % t.size(), j = azar() % t.size();
    if (i == j || t[i].IdMultihora != SinValor || t[j].IdMultihora != SinValor) continue;
    t[i].IdMultihora = t[j].IdMultihora = id++;
  }
  return t;
}

// The same table with its records in another order (the links following
// them) and its split-hour ids numbered otherwise.
std::vector<TSesion> Reordenada(const std::vector<TSesion>& t, std::mt19937& azar) {
  std::vector<int> lugar(t.size());
  std::iota(lugar.begin(), lugar.end(), 0);
  std::shuffle(lugar.begin(), lugar.end(), azar);
  std::vector<TSesion> r(t.size());
  for (size_t s = 0; s < t.size(); ++s) {
    TSesion x = t[s];
    x.Siguiente = lugar[static_cast<size_t>(x.Siguiente)];
    if (x.IdMultihora != SinValor) x.IdMultihora = static_cast<int16_t>(1000 - x.IdMultihora);
    r[static_cast<size_t>(lugar[s])] = x;
  }
  return r;
}

// Whether two records hold the same (what Tabla varies).
bool HayParecidos(const std::vector<TSesion>& t) {
  for (size_t i = 0; i < t.size(); ++i)
    for (size_t j = i + 1; j < t.size(); ++j)
      if (t[i].Linea == t[j].Linea && t[i].Celda == t[j].Celda && t[i].Ordinal == t[j].Ordinal &&
          t[i].NumPartes == t[j].NumPartes)
        return true;
  return false;
}

std::string Forma(const std::vector<TSesion>& t) {
  std::string f;
  FormaCanonica(t, f);
  return f;
}

}  // namespace

TEST(SolutionCanonical, TheSameRecordsInAnotherOrderMatchAndHaveOneForm) {
  std::mt19937 azar(20261215u);
  int sinParecidos = 0;
  for (int caso = 0; caso < 300; ++caso) {
    SCOPED_TRACE(caso);
    const std::vector<TSesion> t = Tabla(azar);
    const std::vector<TSesion> r = Reordenada(t, azar);
    EXPECT_EQ(Forma(t), Forma(r));
    // Records alike may be matched otherwise than they stand; the match
    // then breaks a ring and proves nothing, which only costs time: with
    // no two records alike it always finds the order.
    const bool encontrada = MismasSesionesEnOtroOrden(r, t);
    if (!HayParecidos(t)) EXPECT_TRUE(encontrada);
    sinParecidos += !HayParecidos(t);
  }
  EXPECT_GT(sinParecidos, 50);
}

// Any change of what a record holds, of a link or of a pairing is no match,
// and wherever the match is found the forms are equal.
TEST(SolutionCanonical, AChangedTableDoesNotMatch) {
  std::mt19937 azar(7u);
  for (int caso = 0; caso < 300; ++caso) {
    SCOPED_TRACE(caso);
    const std::vector<TSesion> t = Tabla(azar);
    std::vector<TSesion> r = Reordenada(t, azar);
    const size_t s = azar() % r.size();
    switch (caso % 5) {
      case 0: r[s].Celda += 100; break;                              // another cell
      case 1: r[s].Estado = static_cast<uint8_t>(r[s].Estado ^ SesFija); break;
      case 2: r[s].AulaElegida = 77; break;                          // another field the form compares
      case 3: {                                                       // two members of rings swap their links
        const size_t u = azar() % r.size();
        std::swap(r[s].Siguiente, r[u].Siguiente);
        break;
      }
      case 4:                                                         // a record paired with another
        r[s].IdMultihora = static_cast<int16_t>(r[s].IdMultihora == SinValor ? 999 : SinValor);
        break;
    }
    const bool igual = Forma(t) == Forma(r);
    const bool encontrada = MismasSesionesEnOtroOrden(r, t);
    if (encontrada) EXPECT_TRUE(igual);
    if (caso % 5 != 3) EXPECT_FALSE(encontrada);
  }
  // A link out of the table proves nothing.
  std::mt19937 otro(3u);
  std::vector<TSesion> t = Tabla(otro);
  std::vector<TSesion> r = t;
  r[0].Siguiente = static_cast<int>(r.size());
  EXPECT_FALSE(MismasSesionesEnOtroOrden(r, t));
  EXPECT_FALSE(MismasSesionesEnOtroOrden(t, r));
}

// Whether two tables hold the same solution is what their forms say, told
// by the fingerprints, the match or, where neither tells (records alike
// matched otherwise than they stand), the forms themselves.
TEST(SolutionCanonical, TheSameSolutionIsWhatTheFormsSay) {
  std::mt19937 azar(20261216u);
  int porLasFormas = 0, distintas = 0;
  for (int caso = 0; caso < 400; ++caso) {
    SCOPED_TRACE(caso);
    const std::vector<TSesion> t = Tabla(azar);
    std::vector<TSesion> r = Reordenada(t, azar);
    const size_t s = azar() % r.size();
    if (caso % 3 == 1) r[s].Celda += 100;
    if (caso % 3 == 2) r[s].IdMultihora = static_cast<int16_t>(r[s].IdMultihora == SinValor ? 999 : SinValor);
    std::vector<uint64_t> huellasR, huellasT;
    const uint64_t huellaR = HuellaSesiones(r, huellasR), huellaT = HuellaSesiones(t, huellasT);
    const bool igual = Forma(t) == Forma(r);
    EXPECT_EQ(igual, MismaSolucion(r, t, huellaR, huellaT, huellasR, huellasT));
    porLasFormas += igual && !MismasSesionesEnOtroOrden(r, t);
    distintas += !igual && huellaR == huellaT;
  }
  EXPECT_GT(porLasFormas, 0);
  EXPECT_GT(distintas, 0);
}
