// Ring membership, comparison of the rings at two cells, and the matching
// of old rings to rebuilt ones.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/small_schools.h"

using namespace model;

TEST(RingCompareTest, EstaEnAnillo) {
  testsupport::TinySchool t = testsupport::BuildTinySchool();
  std::vector<int> mat = testsupport::AddLineSessions(t.lineas[0]);  // four one-member rings
  std::vector<int> cie = testsupport::AddLineSessions(t.lineas[3]);  // "21": a two-member ring, then one
  int solo = mat[0], otro = mat[1], par = cie[0];
  struct Case {
    int a, b, esperado;
  };
  for (Case k : {Case{solo, solo, 1}, Case{solo, otro, 0}, Case{otro, solo, 0}, Case{par, par + 1, 1},
                 Case{par + 1, par, 1}, Case{par, solo, 0}, Case{solo, par, 0}, Case{-1, par, 0}, Case{par, -1, 0}})
    EXPECT_EQ(k.esperado, EstaEnAnillo(k.a, k.b)) << k.a << " " << k.b;
}

TEST(RingCompareTest, CompararAnillosMatchesLinesAtTheGivenCells) {
  testsupport::TinySchool t = testsupport::BuildTinySchool();
  std::vector<int> mat = testsupport::AddLineSessions(t.lineas[0]);
  std::vector<int> cie = testsupport::AddLineSessions(t.lineas[3]);
  ColocarSesion(mat[0], 0);
  ColocarSesion(mat[1], 2);
  ColocarSesion(cie[0], 4);
  ColocarSesion(cie[1], 12);
  EXPECT_EQ(1, CompararAnillos(mat[0], mat[1], 0, 2));
  EXPECT_EQ(0, CompararAnillos(mat[0], mat[1], 0, 4)) << "nothing of the second ring at cell 4";
  EXPECT_EQ(1, CompararAnillos(cie[0], cie[1], 4, 12)) << "one member of each at its cell, same line";
  EXPECT_EQ(0, CompararAnillos(mat[0], cie[0], 0, 4)) << "different lines";
  EXPECT_EQ(0, CompararAnillos(-1, mat[0], 0, 0));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(RingCompareTest, CellContentConsidersReassignedEntities) {
  testsupport::TinySchool t = testsupport::BuildTinySchool();
  std::vector<int> mat = testsupport::AddLineSessions(t.lineas[0]);  // group 1A, PR1, A1
  ColocarSesion(mat[0], 0);
  ColocarSesion(mat[1], 2);
  // For group 1B's view, a member reassigned to 1B counts although its own group is 1A.
  Sesiones[mat[0]].GrupoReasignado = 1;
  Sesiones[mat[1]].GrupoReasignado = 1;
  EXPECT_EQ(1, CompararContenidoCelda(mat[0], mat[1], 0, 2, Grupos, 1));
  EXPECT_EQ(1, CompararGrupoProfCelda(mat[0], mat[1], 0, 2, Grupos, 1));
  // A different chosen room breaks the content but not group and teacher.
  Sesiones[mat[1]].AulaReasignada = 1;
  EXPECT_EQ(0, CompararContenidoCelda(mat[0], mat[1], 0, 2, Grupos, 1));
  EXPECT_EQ(1, CompararGrupoProfCelda(mat[0], mat[1], 0, 2, Grupos, 1));
  // Nothing involves teacher PR2: two empty sides are equal.
  EXPECT_EQ(1, CompararContenidoCelda(mat[0], mat[1], 0, 2, Profesores, 1));
}

namespace {
// The old ring: a copy of the records of the ring starting at s.
std::vector<TSesion> CopyRing(int s, int n) { return std::vector<TSesion>(Sesiones + s, Sesiones + s + n); }
}  // namespace

TEST(RingCompareTest, EmparejarAnilloTakesTheFirstUnplacedRingOfTheSameShape) {
  testsupport::TinySchool t = testsupport::BuildTinySchool();
  std::vector<int> cie = testsupport::AddLineSessions(t.lineas[3]);  // ring of two, then one
  std::vector<int> cie2 = testsupport::AddLineSessions(t.lineas[3]);
  std::vector<TSesion> viejo = CopyRing(cie[0], 2);
  std::vector<int> nuevos, posiciones;
  int n = 2;
  EXPECT_EQ(15, EmparejarAnillo(viejo.data(), nuevos, posiciones, 1, n));
  EXPECT_EQ(cie[0], nuevos[0]);
  EXPECT_EQ(cie[0] + 1, nuevos[1]);
  EXPECT_EQ(1, posiciones[1]);

  // The first ring placed: the next unplaced one of two members is taken.
  ColocarSesion(cie[0], 0);
  EXPECT_EQ(15, EmparejarAnillo(viejo.data(), nuevos, posiciones, 1, n));
  EXPECT_EQ(cie2[0], nuevos[0]);
  // Both placed: none.
  ColocarSesion(cie2[0], 20);
  EXPECT_EQ(0, EmparejarAnillo(viejo.data(), nuevos, posiciones, 1, n));
  // A carried-over old ring matches nothing.
  QuitarSesion(cie[0]);
  viejo[0].MarcaTrabajo = 1;
  EXPECT_EQ(0, EmparejarAnillo(viejo.data(), nuevos, posiciones, 1, n));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(RingCompareTest, EmparejarAnilloMatchesRingsOfMoreThanAHundredAndTenMembers) {
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  int rel = f.lineasConexion[0], eti = f.lineasConexion[1];
  const int columnas = 60;  // 2 rows x 60 columns: one block ring of 120 members
  std::vector<std::vector<int>> celdas = {std::vector<int>(columnas, rel), std::vector<int>(columnas, eti)};
  std::vector<int> anillo = testsupport::AddConnectionBlocks(f.conexionNormal, celdas, std::vector<int>(columnas, 1));
  int n = 2 * columnas;
  std::vector<TSesion> viejo = CopyRing(anillo[0], n);
  std::vector<int> nuevos, posiciones;
  EXPECT_EQ(15, EmparejarAnillo(viejo.data(), nuevos, posiciones, 1, n));
  ASSERT_GE(nuevos.size(), static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) EXPECT_EQ(anillo[0] + k, nuevos[static_cast<size_t>(k)]);
  // Sharing only the subject and group still matches with tipo 2, with the
  // lowest value met; another group, never.
  for (TSesion& x : viejo) x.Profesor = x.Aula = SinValor;
  EXPECT_EQ(3, EmparejarAnillo(viejo.data(), nuevos, posiciones, 2, n));
  EXPECT_EQ(0, EmparejarAnillo(viejo.data(), nuevos, posiciones, 1, n));
  for (TSesion& x : viejo) x.Grupo = SinValor;
  EXPECT_EQ(0, EmparejarAnillo(viejo.data(), nuevos, posiciones, 2, n));
}

TEST(RingCompareTest, SplitOldRingsMatchConsecutiveNewSessions) {
  testsupport::TinySchool t = testsupport::BuildTinySchool();
  std::vector<int> mat = testsupport::AddLineSessions(t.lineas[0]);
  std::vector<TSesion> viejo = CopyRing(mat[0], 2);
  for (TSesion& x : viejo) x.Separada = 1;
  std::vector<int> nuevos, posiciones;
  int n = 2;
  EXPECT_EQ(15, EmparejarAnillo(viejo.data(), nuevos, posiciones, 1, n));
  EXPECT_EQ(mat[0], nuevos[0]);
  EXPECT_EQ(mat[0] + 1, nuevos[1]);
}

TEST(RingCompareTest, OldDocumentsMatchAMultiHourRecordToTheWholeNewRing) {
  testsupport::TinySchool t = testsupport::BuildTinySchool();
  std::vector<int> cie = testsupport::AddLineSessions(t.lineas[3]);  // "21": a ring of two, then one
  // The old document held the two-hour session as one record of four cells.
  TSesion viejo = Sesiones[cie[0]];
  viejo.Longitud = 4;
  viejo.NumPartes = 1;
  viejo.Siguiente = 0;
  std::vector<int> nuevos, posiciones;
  int n = 1;
  EXPECT_EQ(1, EmparejarAnillo(&viejo, nuevos, posiciones, 1, n, true));
  EXPECT_EQ(2, n) << "the new ring's size";
  EXPECT_EQ(cie[0], nuevos[0]);
  EXPECT_EQ(cie[0] + 1, nuevos[1]);
  EXPECT_EQ(0, posiciones[0]);
  EXPECT_EQ(0, posiciones[1]);
  // The one-hour record matches the one-member ring.
  viejo.Longitud = 2;
  n = 1;
  EXPECT_EQ(1, EmparejarAnillo(&viejo, nuevos, posiciones, 1, n, true));
  EXPECT_EQ(1, n);
  EXPECT_EQ(cie[1], nuevos[0]);
}

namespace {
// The reference: every session from inicio on, in order.
// A match in some keys takes only a session of the old record's group (two
// placeholders have none).
bool MismoGrupoScan(const TSesion& x, const TSesion& primero) {
  return x.Linea == SinValor ? primero.Linea == SinValor : x.Grupo == primero.Grupo;
}

int ScanFirst(int inicio, const TSesion& primero, int tipo, bool separada) {
  for (int i = inicio; i <= UltimaSesion; ++i) {
    int c = separada ? CompararMiembrosSeparados(Sesiones[i], primero) : CompararMiembros(Sesiones[i], primero);
    const bool cumple =
        tipo == 1 ? c == 15 : c > 0 && Sesiones[i].Linea == primero.Linea && MismoGrupoScan(Sesiones[i], primero);
    if (Sesiones[i].MarcaTrabajo != 1 && cumple) return i;
  }
  return -1;
}
}  // namespace

// The indexed candidate search must give exactly the plain scan's answer
// (which new ring takes a placement is visible), over random sessions with
// few distinct keys, placeholders, placed and carried-over members, and as
// members are placed and marked between searches.
TEST(RingCompareTest, IndexedCandidateSearchEqualsThePlainScan) {
  testsupport::BuildTinySchool();
  std::mt19937 rng(20261212);
  auto pick = [&](std::initializer_list<int> v) {
    return *(v.begin() + std::uniform_int_distribution<int>(0, static_cast<int>(v.size()) - 1)(rng));
  };
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
  auto randomize = [&](TSesion& x) {
    x.Linea = chance(10) ? SinValor : 0;
    x.NombreAsig = pick({0, 1, 2, 3});
    x.Grupo = pick({0, 1, 2, SinValor});
    x.Profesor = pick({0, 1, 2, Variable});
    x.Aula = pick({0, 1, Variable, SinValor});
    x.NCon = static_cast<int16_t>(pick({SinValor, 1}));
    x.NConFlex = static_cast<int16_t>(pick({SinValor, SinValor, 2}));
    x.Ordinal = static_cast<int16_t>(pick({0, 0, 1}));
    x.Longitud = 2;
    x.Marco = static_cast<uint8_t>(pick({0, 0, 0, 1}));
    x.Celda = chance(20) ? 4 : NoColocada;
    x.MarcaTrabajo = chance(20) ? 1 : 0;
    x.Separada = chance(10) ? 1 : 0;
  };
  const int total = 600;
  for (int i = 0; i < total;) {  // rings of 1 to 3 consecutive members
    const int n = std::min(pick({1, 1, 2, 3}), total - i);
    for (int k = 0; k < n; ++k) {
      Sesiones[i + k] = TSesion{};
      randomize(Sesiones[i + k]);
      Sesiones[i + k].Siguiente = k == 0 ? i + n - 1 : i + k - 1;
    }
    i += n;
  }
  UltimaSesion = total - 1;

  const IndiceCandidatas indice;
  ASSERT_TRUE(indice.Vigente());
  std::vector<int> nuevos, posiciones, nuevosScan, posicionesScan;
  int matched = 0;
  for (int ronda = 0; ronda < 1500; ++ronda) {
    // An old ring: a copy of a new one, its keys sometimes changed.
    const int s = std::uniform_int_distribution<int>(0, total - 1)(rng);
    int n = 0, a = s;
    for (int m = s;;) {
      ++n;
      a = std::min(a, m);
      m = Sesiones[m].Siguiente;
      if (m == s) break;
    }
    std::vector<TSesion> viejo(Sesiones + a, Sesiones + a + n);
    for (TSesion& x : viejo) {
      x.MarcaTrabajo = chance(5) ? 1 : 0;
      if (chance(30)) randomize(x), x.MarcaTrabajo = 0;
    }
    const int tipo = pick({1, 2});
    const int inicio = std::uniform_int_distribution<int>(0, total)(rng);
    for (bool separada : {false, true})
      ASSERT_EQ(ScanFirst(inicio, viejo[0], tipo, separada), indice.Primera(inicio, viejo[0], tipo, separada))
          << "round " << ronda << " inicio " << inicio << " tipo " << tipo << " separada " << separada;

    int n1 = n, n2 = n;
    const int r = EmparejarAnillo(viejo.data(), nuevosScan, posicionesScan, tipo, n1);
    ASSERT_EQ(r, EmparejarAnillo(viejo.data(), nuevos, posiciones, tipo, n2, false, &indice)) << "round " << ronda;
    if (r == 0) continue;
    ++matched;
    ASSERT_EQ(nuevosScan, nuevos) << "round " << ronda;
    ASSERT_EQ(posicionesScan, posiciones) << "round " << ronda;
    // As regeneration does: the taken members are placed and marked.
    for (int m : nuevos)
      if (m >= 0 && chance(50)) Sesiones[m].MarcaTrabajo = 1, Sesiones[m].Celda = 8;
  }
  EXPECT_GT(matched, 100) << "the random table must produce matches to compare";

  // Another size of table: the index is stale and the search scans.
  UltimaSesion = total - 2;
  EXPECT_FALSE(indice.Vigente());
}

namespace {
// The rebuild's rule for a full match on another line, computed straight
// from the tables: viejo's line must build fewer new sessions with its four
// keys than it had old records, and nuevo's line more.
int ConClaves(const TSesion* tabla, int cuantos, int linea, const TSesion& viejo) {
  int n = 0;
  for (int i = 0; i < cuantos; ++i) {
    const TSesion& x = tabla[i];
    n += x.Linea == linea && x.NombreAsig == viejo.NombreAsig && x.Grupo == viejo.Grupo &&
         x.Profesor == viejo.Profesor && x.Aula == viejo.Aula;
  }
  return n;
}
bool DejanLineaScan(const TSesion& viejo, const std::vector<TSesion>& viejas) {
  return LineaDeSesionValida(viejo.Linea) && ConClaves(Sesiones, UltimaSesion + 1, viejo.Linea, viejo) <
                                                 ConClaves(viejas.data(), static_cast<int>(viejas.size()), viejo.Linea, viejo);
}
bool LleganScan(int linea, const TSesion& viejo, const std::vector<TSesion>& viejas) {
  return !LineaDeSesionValida(linea) || ConClaves(Sesiones, UltimaSesion + 1, linea, viejo) >
                                            ConClaves(viejas.data(), static_cast<int>(viejas.size()), linea, viejo);
}
bool PermiteOtraLineaScan(const TSesion& nuevo, const TSesion& viejo, const std::vector<TSesion>& viejas) {
  if (nuevo.Linea == viejo.Linea || !LineaDeSesionValida(viejo.Linea)) return true;
  return DejanLineaScan(viejo, viejas) && LleganScan(nuevo.Linea, viejo, viejas);
}
// Whether viejo's keys went from its line to another line: the match in
// some keys then leaves it alone.
bool ClavesPasaronScan(const TSesion& viejo, const std::vector<TSesion>& viejas) {
  if (!DejanLineaScan(viejo, viejas)) return false;
  for (int i = 0; i <= UltimaSesion; ++i) {
    const TSesion& x = Sesiones[i];
    if (x.Linea != viejo.Linea && LineaDeSesionValida(x.Linea) && x.NombreAsig == viejo.NombreAsig &&
        x.Grupo == viejo.Grupo && x.Profesor == viejo.Profesor && x.Aula == viejo.Aula &&
        LleganScan(x.Linea, viejo, viejas))
      return true;
  }
  return false;
}

// The first session from inicio on that the rebuild's index must find for
// tipo 1 (with the rule above), 2 (same line) or 3 (same line and place).
int ScanFirstRebuild(int inicio, const TSesion& primero, int tipo, bool separada, const std::vector<TSesion>& viejas) {
  for (int i = inicio; i <= UltimaSesion; ++i) {
    const TSesion& x = Sesiones[i];
    const int c = separada ? CompararMiembrosSeparados(x, primero) : CompararMiembros(x, primero);
    bool cumple = tipo == 2 ? c > 0 : c == 15;
    if (tipo == 1)
      cumple = cumple && PermiteOtraLineaScan(x, primero, viejas);
    else if (tipo == 2 && cumple && (ClavesPasaronScan(primero, viejas) || !MismoGrupoScan(x, primero)))
      cumple = false;
    else
      cumple = cumple && x.Linea == primero.Linea &&
               (tipo == 2 || (x.FilaConexion == primero.FilaConexion && x.ColumnaConexion == primero.ColumnaConexion));
    if (x.MarcaTrabajo != 1 && cumple) return i;
  }
  return -1;
}
}  // namespace

// The rebuild's index, built on storage kept from an earlier index over
// another table, answers as the plain scan over every session for all three
// tipos and for the rule on another line. Its tables are of two kinds: keys
// from the format's range, and keys far apart or negative, as only damaged
// data hold, which the index sorts instead of counting by value.
TEST(RingCompareTest, RebuildIndexOnKeptStorageEqualsThePlainScan) {
  testsupport::BuildTinySchool();
  std::mt19937 rng(20261216);
  auto pick = [&](std::initializer_list<int> v) {
    return *(v.begin() + std::uniform_int_distribution<int>(0, static_cast<int>(v.size()) - 1)(rng));
  };
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
  auto randomize = [&](TSesion& x, bool lejanas) {
    x.Linea = chance(10) ? SinValor : lejanas ? pick({0, 1, 2, -1}) : pick({0, 1, 2, 3});
    x.NombreAsig = lejanas ? pick({-3, 0, 2}) : pick({0, 1, 2, 3});
    x.Grupo = lejanas ? pick({0, 1, 1000000000}) : pick({0, 1, 2, SinValor});
    x.Profesor = lejanas ? pick({-2000000000, 1, Variable}) : pick({0, 1, 2, Variable});
    x.Aula = pick({0, 1, Variable, SinValor});
    x.NCon = static_cast<int16_t>(pick({SinValor, 1}));
    x.NConFlex = static_cast<int16_t>(pick({SinValor, SinValor, 2}));
    x.Ordinal = static_cast<int16_t>(pick({0, 0, 1}));
    x.FilaConexion = static_cast<uint8_t>(pick({0, 0, 1}));
    x.ColumnaConexion = static_cast<uint8_t>(pick({0, 1}));
    x.Longitud = 2;
    x.Marco = static_cast<uint8_t>(pick({0, 0, 0, 1}));
    x.Celda = chance(20) ? 4 : NoColocada;
    x.MarcaTrabajo = chance(20) ? 1 : 0;
    x.Separada = chance(10) ? 1 : 0;
  };
  auto fill = [&](int total, bool lejanas) {
    for (int i = 0; i < total;) {  // rings of 1 to 3 consecutive members
      const int n = std::min(pick({1, 1, 2, 3}), total - i);
      for (int k = 0; k < n; ++k) {
        Sesiones[i + k] = TSesion{};
        randomize(Sesiones[i + k], lejanas);
        Sesiones[i + k].Siguiente = k == 0 ? i + n - 1 : i + k - 1;
      }
      i += n;
    }
    UltimaSesion = total - 1;
  };

  IndiceCandidatas::Almacen almacen;
  struct Case {
    int total;
    bool lejanas;
    int lineaVieja;  // the old records hold this line and the next
  };
  for (const Case k : {Case{700, true, 0}, Case{500, false, 2}, Case{300, true, 1}}) {
    SCOPED_TRACE(testing::Message() << k.total << " sessions, keys far apart " << k.lejanas);
    fill(k.total, k.lejanas);
    // The old records: the new sessions changed here and there, of two of
    // the lines only (the others new, or made again under another number).
    std::vector<TSesion> viejas(Sesiones, Sesiones + k.total);
    for (TSesion& o : viejas) {
      if (chance(30)) randomize(o, k.lejanas);
      if (o.Linea != SinValor) o.Linea = pick({k.lineaVieja, k.lineaVieja + 1});
    }
    const IndiceCandidatas indice(viejas.data(), static_cast<int>(viejas.size()) - 1, &almacen);
    ASSERT_TRUE(indice.Vigente());
    for (int ronda = 0; ronda < 1500; ++ronda) {
      const TSesion& primero = viejas[static_cast<size_t>(std::uniform_int_distribution<int>(0, k.total - 1)(rng))];
      const TSesion& nuevo = Sesiones[std::uniform_int_distribution<int>(0, k.total - 1)(rng)];
      ASSERT_EQ(PermiteOtraLineaScan(nuevo, primero, viejas), indice.PermiteOtraLinea(nuevo, primero))
          << "round " << ronda;
      const int inicio = std::uniform_int_distribution<int>(0, k.total)(rng);
      for (int tipo : {1, 2, 3})
        for (bool separada : {false, true})
          ASSERT_EQ(ScanFirstRebuild(inicio, primero, tipo, separada, viejas),
                    indice.Primera(inicio, primero, tipo, separada))
              << "round " << ronda << " inicio " << inicio << " tipo " << tipo << " separada " << separada;
      // As the rebuild does: sessions are placed and marked as it goes.
      if (chance(10)) {
        TSesion& x = Sesiones[std::uniform_int_distribution<int>(0, k.total - 1)(rng)];
        x.MarcaTrabajo = 1;
        x.Celda = 8;
      }
    }
  }
}
