#include "model/solution_canonical.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/tables.h"
#include "platform/core/kept_memory.h"

namespace model {

namespace {

// A member's stored fields but its link, its work mark and its split-hour
// id, the most telling first so that comparisons mostly end at once; then
// the rank of what its split-hour id pairs it with (-1 none) and, inside
// its ring, the first member that shares its id (-1 none).
constexpr int NumCampos = 29;
constexpr int Grupo = NumCampos, Local = NumCampos + 1;
using TMiembro = std::array<int32_t, NumCampos + 2>;

// The values that mostly tell members apart, first in a member.
constexpr int CamposHuella = 8;
auto Claves(const TSesion& x) {
  return std::tuple<const int&, const int&, const int16_t&, const int16_t&, const uint8_t&, const uint8_t&, int32_t,
                    const int&>(x.Linea, x.Celda, x.Ordinal, x.DesplBloque, x.ColumnaConexion, x.FilaConexion,
                                static_cast<int32_t>(x.Estado & (SesFija | SesMarcada)), x.NombreAsig);
}
static_assert(std::tuple_size_v<decltype(Claves(std::declval<const TSesion&>()))> == CamposHuella);

std::array<int32_t, CamposHuella> Prefijo(const TSesion& x) {
  return std::apply([](const auto&... v) { return std::array<int32_t, CamposHuella>{static_cast<int32_t>(v)...}; },
                    Claves(x));
}

// The member's fields after the prefix, in their order in a member.
auto Resto(const TSesion& x) {
  return std::tie(x.Grupo, x.Profesor, x.ProfesorElegido, x.ProfesorGuardado, x.Aula, x.AulaElegida,
                  x.AulaGuardada, x.GrupoReasignado, x.ProfesorReasignado, x.AulaReasignada, x.FilaAsigProf,
                  x.Longitud, x.NAlum, x.Tipo, x.NumPartes, x.Edificio, x.NCon, x.NConFlex, x.NivelCon,
                  x.Separada, x.Marco);
}
static_assert(CamposHuella + std::tuple_size_v<decltype(Resto(std::declval<const TSesion&>()))> == NumCampos);

TMiembro Miembro(const TSesion& x) {
  TMiembro m;
  const std::array<int32_t, CamposHuella> p = Prefijo(x);
  std::copy(p.begin(), p.end(), m.begin());
  size_t i = CamposHuella;
  std::apply([&](const auto&... v) { ((m[i++] = static_cast<int32_t>(v)), ...); }, Resto(x));
  m[Grupo] = -1;
  m[Local] = -1;
  return m;
}

// Whether two records hold the same in every field of a member, without
// building the members.
bool MismosCampos(const TSesion& x, const TSesion& y) { return Claves(x) == Claves(y) && Resto(x) == Resto(y); }

// -1, 0 or 1 as a's first n values come before, equal or after b's.
int Comparar(const TMiembro& a, const TMiembro& b, int n) {
  for (int i = 0; i < n; ++i)
    if (a[static_cast<size_t>(i)] != b[static_cast<size_t>(i)]) return a[static_cast<size_t>(i)] < b[static_cast<size_t>(i)] ? -1 : 1;
  return 0;
}

bool MenorCampos(const TMiembro& a, const TMiembro& b) { return Comparar(a, b, NumCampos) < 0; }

// A ring's place in the order of rings: a hash of what its members (in
// their order) hold first, which mostly decides it; rings of one hash
// (mostly rings that hold the same) are ordered by all they hold.
struct TOrdenAnillo {
  uint64_t huella;
  int anillo;
};

// A hash of the values that mostly tell members apart: a sum of the
// values, each by a factor of its own (odd, 64-bit), mixed.
uint64_t Huella(const int32_t* v) {
  static constexpr uint64_t factores[CamposHuella] = {0x9e3779b97f4a7c15ull, 0xbf58476d1ce4e5b9ull,
                                                       0x94d049bb133111ebull, 0x2545f4914f6cdd1dull,
                                                       0xd6e8feb86659fd93ull, 0xa0761d6478bd642full,
                                                       0xe7037ed1a0b428dbull, 0x8ebc6af09c88c6e3ull};
  uint64_t h = 0;
  for (int i = 0; i < CamposHuella; ++i) h += static_cast<uint64_t>(static_cast<uint32_t>(v[i])) * factores[i];
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 29);
}

// The buffers of one form, kept between calls while the document keeps its
// size (platform::Kept): a large solution is formed again and again (every
// question about saving) without allocating.
struct TTrabajo {
  std::vector<int32_t> grupo, local;  // per record: the rank of its id group and its ring-local id (-1 none)
  std::vector<int> anillo;            // record indices, ring after ring
  std::vector<int> inicio;            // where each ring starts in anillo (one past the last at the end)
  std::vector<char> visto;
  std::vector<std::pair<int, int>> ids;  // (split-hour id, record) of the records that have one
  std::vector<int> grupos;               // where each id group starts in ids
  std::vector<int> ordenGrupos;
  std::vector<TOrdenAnillo> ordenAnillos;
};

}  // namespace

void FormaCanonica(std::span<const TSesion> sesiones, std::string& forma) {
  thread_local platform::Kept<TTrabajo> trabajo;
  TTrabajo& t = *trabajo;
  const int total = static_cast<int>(sesiones.size());
  // Record s as a member, with what its id pairs it with.
  auto miembro = [&](int s) {
    TMiembro m = Miembro(sesiones[static_cast<size_t>(s)]);
    m[Grupo] = t.grupo[static_cast<size_t>(s)];
    m[Local] = t.local[static_cast<size_t>(s)];
    return m;
  };
  t.grupo.assign(static_cast<size_t>(total), -1);
  t.local.assign(static_cast<size_t>(total), -1);

  // The rings: each followed while its links stay inside the table and
  // reach members not yet taken; a broken link ends it.
  t.visto.assign(static_cast<size_t>(total), 0);
  t.anillo.clear();
  t.inicio.clear();
  for (int s = 0; s < total; ++s) {
    if (t.visto[static_cast<size_t>(s)]) continue;
    t.inicio.push_back(static_cast<int>(t.anillo.size()));
    for (int m = s; m >= 0 && m < total && !t.visto[static_cast<size_t>(m)]; m = sesiones[static_cast<size_t>(m)].Siguiente) {
      t.visto[static_cast<size_t>(m)] = 1;
      t.anillo.push_back(m);
    }
  }
  const int anillos = static_cast<int>(t.inicio.size());
  t.inicio.push_back(static_cast<int>(t.anillo.size()));

  // The records that share a split-hour id, each group told by the sorted
  // fields of its records: equal groups get one rank, whatever their ids.
  t.ids.clear();
  for (int s = 0; s < total; ++s)
    if (sesiones[static_cast<size_t>(s)].IdMultihora != SinValor)
      t.ids.emplace_back(sesiones[static_cast<size_t>(s)].IdMultihora, s);
  std::sort(t.ids.begin(), t.ids.end(), [&](const std::pair<int, int>& a, const std::pair<int, int>& b) {
    if (a.first != b.first) return a.first < b.first;
    return MenorCampos(miembro(a.second), miembro(b.second));
  });
  t.grupos.clear();
  for (size_t i = 0; i < t.ids.size(); ++i)
    if (i == 0 || t.ids[i].first != t.ids[i - 1].first) t.grupos.push_back(static_cast<int>(i));
  const int numGrupos = static_cast<int>(t.grupos.size());
  t.grupos.push_back(static_cast<int>(t.ids.size()));
  // -1, 0 or 1 as group a's records come before, equal or after group b's.
  auto compararGrupos = [&](int a, int b) {
    const int na = t.grupos[static_cast<size_t>(a) + 1] - t.grupos[static_cast<size_t>(a)];
    const int nb = t.grupos[static_cast<size_t>(b) + 1] - t.grupos[static_cast<size_t>(b)];
    if (na != nb) return na < nb ? -1 : 1;
    for (int k = 0; k < na; ++k) {
      const int c = Comparar(miembro(t.ids[static_cast<size_t>(t.grupos[static_cast<size_t>(a)] + k)].second),
                             miembro(t.ids[static_cast<size_t>(t.grupos[static_cast<size_t>(b)] + k)].second), NumCampos);
      if (c != 0) return c;
    }
    return 0;
  };
  t.ordenGrupos.resize(static_cast<size_t>(numGrupos));
  for (int g = 0; g < numGrupos; ++g) t.ordenGrupos[static_cast<size_t>(g)] = g;
  std::sort(t.ordenGrupos.begin(), t.ordenGrupos.end(), [&](int a, int b) { return compararGrupos(a, b) < 0; });
  int rango = -1;
  for (int k = 0; k < numGrupos; ++k) {
    const int g = t.ordenGrupos[static_cast<size_t>(k)];
    if (k == 0 || compararGrupos(t.ordenGrupos[static_cast<size_t>(k) - 1], g) != 0) ++rango;
    for (int i = t.grupos[static_cast<size_t>(g)]; i < t.grupos[static_cast<size_t>(g) + 1]; ++i)
      t.grupo[static_cast<size_t>(t.ids[static_cast<size_t>(i)].second)] = rango;
  }

  // Each ring's members in order of what they hold and pair with (the
  // members of a ring differ: by ordinal, or by row of their connection),
  // then which of them share an id; and a hash of what they hold first.
  t.ordenAnillos.resize(static_cast<size_t>(anillos));
  for (int a = 0; a < anillos; ++a) {
    const auto desde = t.anillo.begin() + t.inicio[static_cast<size_t>(a)];
    const auto hasta = t.anillo.begin() + t.inicio[static_cast<size_t>(a) + 1];
    if (hasta - desde > 1) {
      std::sort(desde, hasta, [&](int x, int y) { return Comparar(miembro(x), miembro(y), Local) < 0; });
      for (auto m = desde; m != hasta; ++m) {
        const int id = sesiones[static_cast<size_t>(*m)].IdMultihora;
        if (id == SinValor) continue;
        auto primero = desde;
        while (sesiones[static_cast<size_t>(*primero)].IdMultihora != id) ++primero;
        t.local[static_cast<size_t>(*m)] = static_cast<int32_t>(primero - desde);
      }
    } else if (sesiones[static_cast<size_t>(*desde)].IdMultihora != SinValor) {
      t.local[static_cast<size_t>(*desde)] = 0;
    }
    uint64_t huella = static_cast<uint64_t>(hasta - desde);
    for (auto m = desde; m != hasta; ++m)
      huella = huella * 0x9e3779b97f4a7c15ull + Huella(Prefijo(sesiones[static_cast<size_t>(*m)]).data());
    t.ordenAnillos[static_cast<size_t>(a)] = {huella, a};
  }

  // The rings in order of their hash, and of all they hold where hashes
  // meet.
  std::sort(t.ordenAnillos.begin(), t.ordenAnillos.end(),
            [](const TOrdenAnillo& a, const TOrdenAnillo& b) { return a.huella < b.huella; });
  // -1, 0 or 1 as ring a holds less, the same or more than ring b.
  auto comparar = [&](int a, int b) {
    const int da = t.inicio[static_cast<size_t>(a)], na = t.inicio[static_cast<size_t>(a) + 1] - da;
    const int db = t.inicio[static_cast<size_t>(b)], nb = t.inicio[static_cast<size_t>(b) + 1] - db;
    if (na != nb) return na < nb ? -1 : 1;
    for (int k = 0; k < na; ++k) {
      const int c = Comparar(miembro(t.anillo[static_cast<size_t>(da + k)]), miembro(t.anillo[static_cast<size_t>(db + k)]),
                             NumCampos + 2);
      if (c != 0) return c;
    }
    return 0;
  };
  for (auto desde = t.ordenAnillos.begin(); desde != t.ordenAnillos.end();) {
    auto hasta = desde + 1;
    bool iguales = true;
    while (hasta != t.ordenAnillos.end() && hasta->huella == desde->huella) {
      iguales = iguales && comparar(hasta->anillo, desde->anillo) == 0;
      ++hasta;
    }
    // Rings that all hold the same stand in any order.
    if (!iguales)
      std::sort(desde, hasta, [&](const TOrdenAnillo& a, const TOrdenAnillo& b) { return comparar(a.anillo, b.anillo) < 0; });
    desde = hasta;
  }

  // The count of records, then each ring's size and members.
  forma.resize(sizeof(int32_t) * (1 + static_cast<size_t>(anillos)) + sizeof(TMiembro) * static_cast<size_t>(total));
  char* p = forma.data();
  auto poner = [&p](const void* v, size_t n) {
    std::memcpy(p, v, n);
    p += n;
  };
  const int32_t cuenta = total;
  poner(&cuenta, sizeof cuenta);
  for (const TOrdenAnillo& o : t.ordenAnillos) {
    const int desde = t.inicio[static_cast<size_t>(o.anillo)], hasta = t.inicio[static_cast<size_t>(o.anillo) + 1];
    const int32_t n = hasta - desde;
    poner(&n, sizeof n);
    for (int k = desde; k < hasta; ++k) {
      const TMiembro m = miembro(t.anillo[static_cast<size_t>(k)]);
      poner(m.data(), sizeof m);
    }
  }
}

std::string SolucionCanonica() {
  std::string forma;
  FormaCanonica(std::span<const TSesion>(Sesiones, static_cast<size_t>(std::max(UltimaSesion + 1, 0))), forma);
  return forma;
}

uint64_t HuellaSesiones(std::span<const TSesion> sesiones) {
  uint64_t suma = sesiones.size();
  for (const TSesion& x : sesiones) suma += Huella(Prefijo(x).data());
  return suma;
}

uint64_t HuellaSesiones(std::span<const TSesion> sesiones, std::span<uint64_t> huellas) {
  uint64_t suma = sesiones.size();
  for (size_t i = 0; i < sesiones.size() && i < huellas.size(); ++i)
    suma += huellas[i] = Huella(Prefijo(sesiones[i]).data());
  return suma;
}

bool MismasSesionesEnOtroOrden(std::span<const TSesion> a, std::span<const TSesion> b) {
  std::vector<uint64_t> huellasA, huellasB;
  HuellaSesiones(a, huellasA);
  HuellaSesiones(b, huellasB);
  return MismasSesionesEnOtroOrden(a, b, huellasA, huellasB);
}

bool MismasSesionesEnOtroOrden(std::span<const TSesion> a, std::span<const TSesion> b,
                               std::span<const uint64_t> huellasA, std::span<const uint64_t> huellasB) {
  const size_t n = a.size();
  if (n != b.size() || huellasA.size() != n || huellasB.size() != n) return false;
  // The work tables are kept from one comparison to the next while the
  // document keeps its size (platform::Kept): on a school at the format's
  // limit they are 360 KB, which freed would go back to the system and be
  // faulted in again at every question whether to save.
  thread_local platform::Kept<std::vector<char>> previoGuardado;
  thread_local platform::Kept<std::vector<int32_t>> casillasGuardadas, parejaGuardada;
  std::vector<char>& previo = *previoGuardado;
  std::vector<int32_t>& casillas = *casillasGuardadas;
  std::vector<int32_t>& pareja = *parejaGuardada;
  // Every link inside the table and no record the next of two: the links
  // close rings, which the form walks alike from any member.
  previo.resize(n);
  auto anillosCerrados = [n, &previo](std::span<const TSesion> t) {
    std::fill(previo.begin(), previo.end(), 0);
    for (const TSesion& x : t) {
      if (x.Siguiente < 0 || static_cast<size_t>(x.Siguiente) >= n || previo[static_cast<size_t>(x.Siguiente)])
        return false;
      previo[static_cast<size_t>(x.Siguiente)] = 1;
    }
    return true;
  };
  if (!anillosCerrados(a) || !anillosCerrados(b)) return false;
  // b's records in an open-addressed table by the hash of what mostly tells
  // them apart; each of a's records takes the first record of b not yet
  // taken that holds the same. A taken record's slot reads Tomada, which
  // the probes pass over as over any other record.
  constexpr int32_t Libre = -1, Tomada = -2;
  const size_t capacidad = std::bit_ceil(std::max<size_t>(2 * n, 16));
  const size_t mascara = capacidad - 1;
  casillas.assign(capacidad, Libre);
  for (size_t t = 0; t < n; ++t) {
    size_t i = huellasB[t] & mascara;
    while (casillas[i] != Libre) i = (i + 1) & mascara;
    casillas[i] = static_cast<int32_t>(t);
  }
  // Every entry is written before it is read.
  pareja.resize(n);
  for (size_t s = 0; s < n; ++s) {
    const uint64_t h = huellasA[s];
    size_t i = h & mascara;
    for (;; i = (i + 1) & mascara) {
      const int32_t t = casillas[i];
      if (t == Libre) return false;
      if (t != Tomada && huellasB[static_cast<size_t>(t)] == h && MismosCampos(a[s], b[static_cast<size_t>(t)])) break;
    }
    pareja[s] = casillas[i];
    casillas[i] = Tomada;
  }
  // The links and the split-hour pairings carried by the match: a's ids and
  // b's in a one-to-one map.
  std::unordered_map<int, int> idsAB, idsBA;
  for (size_t s = 0; s < n; ++s) {
    const TSesion& x = a[s];
    const TSesion& y = b[static_cast<size_t>(pareja[s])];
    if (pareja[static_cast<size_t>(x.Siguiente)] != y.Siguiente) return false;
    if ((x.IdMultihora == SinValor) != (y.IdMultihora == SinValor)) return false;
    if (x.IdMultihora == SinValor) continue;
    if (idsAB.try_emplace(x.IdMultihora, y.IdMultihora).first->second != y.IdMultihora) return false;
    if (idsBA.try_emplace(y.IdMultihora, x.IdMultihora).first->second != x.IdMultihora) return false;
  }
  return true;
}

bool MismaSolucion(std::span<const TSesion> a, std::span<const TSesion> b, uint64_t huellaA, uint64_t huellaB,
                   std::span<const uint64_t> huellasA, std::span<const uint64_t> huellasB) {
  if (huellaA != huellaB) return false;
  if (MismasSesionesEnOtroOrden(a, b, huellasA, huellasB)) return true;
  std::string formaA, formaB;
  FormaCanonica(a, formaA);
  FormaCanonica(b, formaB);
  return formaA == formaB;
}

bool MismasSesiones(std::span<const TSesion> a, std::span<const TSesion> b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].Siguiente != b[i].Siguiente || a[i].IdMultihora != b[i].IdMultihora || !MismosCampos(a[i], b[i]))
      return false;
  return true;
}

}  // namespace model
