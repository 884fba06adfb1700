#include "model/ring_compare.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "model/ring_walk.h"
#include "model/tables.h"
#include "model/time_grid.h"

namespace model {

namespace {

// The first valid of the candidates, SinValor when none.
inline int PrimeroValido(int a, int b, int c = SinValor) {
  if (IndiceValido(a)) return a;
  if (IndiceValido(b)) return b;
  if (IndiceValido(c)) return c;
  return SinValor;
}
inline int GrupoEfectivo(const TSesion& x) { return PrimeroValido(x.GrupoReasignado, x.Grupo); }
inline int ProfesorEfectivo(const TSesion& x) {
  return PrimeroValido(x.ProfesorReasignado, x.Profesor, x.ProfesorElegido);
}
inline int AulaEfectiva(const TSesion& x) { return PrimeroValido(x.AulaReasignada, x.Aula, x.AulaElegida); }

inline bool Es(int valor, int entidad) { return IndiceValido(valor) && valor == entidad; }

// Whether member x involves entidad of tabla.
bool Implica(const TSesion& x, const TRecurso* tabla, int entidad) {
  if (tabla == Profesores) return Es(x.ProfesorReasignado, entidad) || Es(x.Profesor, entidad) ||
                                  Es(x.ProfesorElegido, entidad);
  if (tabla == Grupos) return Es(x.GrupoReasignado, entidad) || Es(x.Grupo, entidad);
  if (tabla == Aulas) return Es(x.AulaReasignada, entidad) || Es(x.Aula, entidad) || Es(x.AulaElegida, entidad);
  return false;
}

// Whether every member of ring a accepted by filtroA (at celdaA) has a
// partner in ring b accepted by filtroB (at celdaB), and both sides are
// equally many. Walks instead of collecting, so rings of any size compare.
template <class Aceptar, class Iguales>
int CompararLados(int a, int b, int celdaA, int celdaB, Aceptar aceptar, Iguales iguales) {
  if (a < 0 || b < 0 || celdaA < -1 || celdaB < -1 || !AccederSesion(a) || !AccederSesion(b)) return 0;
  auto contar = [&](int r, int celda) {
    int n = 0;
    RecorrerAnillo(r, [&](int m) {
      if (aceptar(Sesiones[m], celda)) ++n;
      return true;
    });
    return n;
  };
  if (contar(a, celdaA) != contar(b, celdaB)) return 0;
  auto cubierto = [&](int desde, int celdaDesde, int hacia, int celdaHacia) {
    bool todos = true;
    RecorrerAnillo(desde, [&](int m) {
      const TSesion& x = Sesiones[m];
      if (!aceptar(x, celdaDesde)) return true;
      bool hallado = false;
      RecorrerAnillo(hacia, [&](int k) {
        hallado = aceptar(Sesiones[k], celdaHacia) && iguales(x, Sesiones[k]);
        return !hallado;
      });
      todos = hallado;
      return todos;
    });
    return todos;
  };
  return cubierto(a, celdaA, b, celdaB) && cubierto(b, celdaB, a, celdaA) ? 1 : 0;
}

// The ring of s: its member count and smallest index (at most 1000 steps).
void MedirAnillo(int s, int& miembros, int& menor) {
  miembros = 0;
  menor = s;
  int m = s;
  for (int pasos = 0; pasos < 1000 && m >= 0; ++pasos) {
    ++miembros;
    if (m < menor) menor = m;
    m = SiguienteEnAnillo(m);
    if (m == s) break;
  }
}

inline bool Cumple(int comparacion, int tipo) { return tipo == 2 ? comparacion > 0 : comparacion == 15; }

// Two placeholders, or two members of one group.
inline bool MismoGrupo(const TSesion& nuevo, const TSesion& viejo) {
  return nuevo.Linea == SinValor ? viejo.Linea == SinValor : nuevo.Grupo == viejo.Grupo;
}

using Comparador = int (*)(const TSesion&, const TSesion&);

// Whether nuevo may take old record viejo's placement under tipo. tipo 3
// asks, besides a full match, for the same place among its own: the same
// member of the same line (a session outside the connections counts the
// line's members in ColumnaConexion) or the same cell of its connection's
// grid. Rings alike in every other field (the sessions of one line, the
// columns of a flexible connection, two lines of the same subject, group,
// teacher and room) then each take their own old placement. tipo 2, a
// match in some of the keys, asks for the same line: one shared key (the
// subject of another group's line) carried a lesson to another group's
// session, in the other time frame with its reassignments, and the next
// rebuild gave it back.
// tipo 1 takes a member of another line only as regla (the rebuild's index)
// permits; tipo 2 leaves an old record whose keys went to another line to
// that line (regla's ClavesPasaron): two lines of one group typed again in
// the other order gave each line the other's lessons, a lesson of one
// subject at the time of another's.
bool Acepta(Comparador comparar, const TSesion& nuevo, const TSesion& viejo, int tipo, int* comparacion = nullptr,
            const IndiceCandidatas* regla = nullptr) {
  const int c = comparar(nuevo, viejo);
  if (comparacion) *comparacion = c;
  if (!Cumple(c, tipo)) return false;
  if (tipo == 1) return !regla || regla->PermiteOtraLinea(nuevo, viejo);
  if (tipo == 2 && regla && regla->ClavesPasaron(viejo)) return false;
  // A match in some keys never takes a session of another group: a line
  // given another group kept its lessons at their times in the new group.
  if (tipo == 2 && !MismoGrupo(nuevo, viejo)) return false;
  return nuevo.Linea == viejo.Linea &&
         (tipo != 3 || (nuevo.FilaConexion == viejo.FilaConexion && nuevo.ColumnaConexion == viejo.ColumnaConexion));
}

void Preparar(std::vector<int>& nuevos, std::vector<int>& posiciones, int entradas) {
  const size_t e = static_cast<size_t>(std::max(entradas, 0));
  nuevos.resize(e);
  posiciones.resize(e);
  int* const n = nuevos.data();
  int* const p = posiciones.data();
  for (size_t k = 0; k < e; ++k) {
    n[k] = -1;
    p[k] = static_cast<int>(k);
  }
}

}  // namespace

int EstaEnAnillo(int a, int b) {
  if (a < 0 || b < 0) return 0;
  if (a == b) return 1;
  const TSesion* sa = AccederSesion(a);
  const TSesion* sb = AccederSesion(b);
  if (!sa || !sb || sa->Siguiente == a || sb->Siguiente == b) return 0;
  bool hallado = false;
  RecorrerAnillo(a, [&](int m) {
    hallado = m == b;
    return !hallado;
  });
  return hallado ? 1 : 0;
}

int CompararAnillos(int a, int b, int celdaA, int celdaB) {
  return CompararLados(
      a, b, celdaA, celdaB,
      [](const TSesion& x, int celda) { return LineaDeSesionValida(x.Linea) && x.Celda == celda; },
      [](const TSesion& x, const TSesion& y) { return x.Linea == y.Linea; });
}

namespace {
// The members of rings a and b at their cells that involve the entity, with
// the same line and effective group and teacher (and room when conAula).
int CompararImplicados(int a, int b, int celdaA, int celdaB, const TRecurso* tabla, int entidad, bool conAula) {
  return CompararLados(
      a, b, celdaA, celdaB,
      [&](const TSesion& x, int celda) {
        return LineaDeSesionValida(x.Linea) && x.Celda == celda && Implica(x, tabla, entidad);
      },
      [&](const TSesion& x, const TSesion& y) {
        return x.Linea == y.Linea && GrupoEfectivo(x) == GrupoEfectivo(y) &&
               ProfesorEfectivo(x) == ProfesorEfectivo(y) && (!conAula || AulaEfectiva(x) == AulaEfectiva(y));
      });
}
}  // namespace

int CompararContenidoCelda(int a, int b, int celdaA, int celdaB, const TRecurso* tabla, int entidad) {
  return CompararImplicados(a, b, celdaA, celdaB, tabla, entidad, true);
}

int CompararGrupoProfCelda(int a, int b, int celdaA, int celdaB, const TRecurso* tabla, int entidad) {
  return CompararImplicados(a, b, celdaA, celdaB, tabla, entidad, false);
}

namespace {
inline int BitsIguales(const TSesion& nuevo, const TSesion& viejo) {
  return (nuevo.NombreAsig == viejo.NombreAsig ? 1 : 0) + (nuevo.Grupo == viejo.Grupo ? 2 : 0) +
         (nuevo.Profesor == viejo.Profesor ? 4 : 0) + (nuevo.Aula == viejo.Aula ? 8 : 0);
}
inline bool Hueco(const TSesion& x) { return x.Linea == SinValor; }
}  // namespace

int CompararMiembros(const TSesion& nuevo, const TSesion& viejo) {
  if (viejo.MarcaTrabajo == 1) return 0;
  if (Hueco(nuevo) && Hueco(viejo)) return 15;
  if (nuevo.NCon != viejo.NCon || nuevo.NConFlex != viejo.NConFlex || nuevo.Ordinal != viejo.Ordinal ||
      nuevo.Longitud != viejo.Longitud || nuevo.Marco != viejo.Marco || nuevo.Celda != NoColocada)
    return 0;
  return BitsIguales(nuevo, viejo);
}

int CompararMiembrosSeparados(const TSesion& nuevo, const TSesion& viejo) {
  if (viejo.MarcaTrabajo == 1) return 0;
  if (Hueco(nuevo) && Hueco(viejo)) return 1;
  // A member split off keeps its time frame as any other does.
  if (nuevo.NCon != viejo.NCon || nuevo.NConFlex != viejo.NConFlex || nuevo.Marco != viejo.Marco ||
      nuevo.Celda != NoColocada)
    return 0;
  return BitsIguales(nuevo, viejo);
}

int CompararMiembrosAntiguos(const TSesion& nuevo, const TSesion& viejo) {
  if (viejo.MarcaTrabajo == 1) return 0;
  if (Hueco(nuevo) && Hueco(viejo)) return 1;
  if (nuevo.NCon != viejo.NCon || nuevo.NConFlex != viejo.NConFlex ||
      nuevo.NumPartes * nuevo.Longitud != viejo.Longitud || nuevo.Celda != NoColocada)
    return 0;
  return BitsIguales(nuevo, viejo);
}

namespace {

// The index when it is good: its lists and its rule for members of another
// line answer for the sessions as they are.
const IndiceCandidatas* IndiceBueno(const IndiceCandidatas* indice) {
  return indice && indice->Vigente() ? indice : nullptr;
}

// The first new session from inicio on, not carried over, whose comparison
// with the old ring's first record satisfies tipo; -1 when none.
int BuscarCandidata(int inicio, const TSesion& primero, Comparador comparar, int tipo) {
  for (int i = inicio; i <= UltimaSesion; ++i)
    if (Sesiones[i].MarcaTrabajo != 1 && Acepta(comparar, Sesiones[i], primero, tipo)) return i;
  return -1;
}

// The candidate search through the index when it is good, else the scan.
int Candidata(const IndiceCandidatas* indice, int inicio, const TSesion& primero, bool separada, int tipo) {
  if (IndiceBueno(indice)) return indice->Primera(inicio, primero, tipo, separada);
  return BuscarCandidata(inicio, primero, separada ? CompararMiembrosSeparados : CompararMiembros, tipo);
}

// Pairs each of the n old records with the first free new member base + l
// (l below n) that satisfies tipo (and regla, as Acepta): nuevos[l] takes
// old record posiciones[l]. The lowest comparison met, or -1 when an old
// record finds none. Lines alike in a flexible block laid out afresh in
// another order pair crosswise; read as if each slot took the old record
// of its own index, one line's member took the other's time and flags.
int AsignarMiembros(const TSesion* viejo, int n, int base, Comparador comparar, int tipo, std::vector<int>& nuevos,
                    std::vector<int>& posiciones, const IndiceCandidatas* regla) {
  Preparar(nuevos, posiciones, n + 1);
  int menor = 15;
  for (int k = 0; k < n; ++k) {
    bool tomado = false;
    for (int l = 0; l < n && base + l <= UltimaSesion && !tomado; ++l) {
      if (nuevos[static_cast<size_t>(l)] != -1) continue;
      int c = 0;
      if (Acepta(comparar, Sesiones[base + l], viejo[k], tipo, &c, regla)) {
        nuevos[static_cast<size_t>(l)] = base + l;
        posiciones[static_cast<size_t>(l)] = k;
        menor = std::min(menor, c);
        tomado = true;
      }
    }
    if (!tomado) return -1;
  }
  return menor;
}

}  // namespace

namespace {

// Orders the sessions 0..n-1 by their key valores[i] into c, each key's in
// index order.
void Clasificar(const int* valores, int n, IndiceCandidatas::Clasificacion& c) {
  c.sesiones.resize(static_cast<size_t>(n));
  c.claves.clear();
  if (n == 0) {
    c.densa = true;
    c.minima = 0;
    c.inicio.assign(1, 0);
    return;
  }
  const auto [menor, mayor] = std::minmax_element(valores, valores + n);
  const int64_t rango = static_cast<int64_t>(*mayor) - *menor + 1;
  if (rango <= 4 * static_cast<int64_t>(n) + 65536) {
    // Counted by value: inicio[k] counts the sessions of key minima + k,
    // then, summed, where they end; filled from the last session back,
    // each key's run is in index order and inicio[k] ends at its start.
    c.densa = true;
    c.minima = *menor;
    c.inicio.assign(static_cast<size_t>(rango) + 1, 0);
    for (int i = 0; i < n; ++i) ++c.inicio[static_cast<size_t>(valores[i] - c.minima)];
    std::partial_sum(c.inicio.begin(), c.inicio.end() - 1, c.inicio.begin());
    c.inicio.back() = n;
    for (int i = n - 1; i >= 0; --i)
      c.sesiones[static_cast<size_t>(--c.inicio[static_cast<size_t>(valores[i] - c.minima)])] = i;
    return;
  }
  c.densa = false;
  c.pares.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) c.pares[static_cast<size_t>(i)] = {valores[i], i};
  std::sort(c.pares.begin(), c.pares.end());
  c.inicio.clear();
  for (int j = 0; j < n; ++j) {
    const auto [clave, sesion] = c.pares[static_cast<size_t>(j)];
    if (j == 0 || clave != c.claves.back()) {
      c.claves.push_back(clave);
      c.inicio.push_back(j);
    }
    c.sesiones[static_cast<size_t>(j)] = sesion;
  }
  c.inicio.push_back(n);
}

}  // namespace

IndiceCandidatas::IndiceCandidatas()
    : tabla_(Sesiones), ultima_(UltimaSesion), propio_(std::make_unique<Almacen>()), almacen_(propio_.get()) {
  Construir();
}

IndiceCandidatas::IndiceCandidatas(const TSesion* viejas, int ultimaVieja, Almacen* almacen)
    : tabla_(Sesiones),
      ultima_(UltimaSesion),
      propio_(almacen ? nullptr : std::make_unique<Almacen>()),
      almacen_(almacen ? almacen : propio_.get()),
      conViejas_(true),
      viejas_(viejas) {
  Construir();
  // The old records by line, as the new sessions are.
  const int n = viejas ? std::max(ultimaVieja + 1, 0) : 0;
  std::vector<int>& lineas = almacen_->claves;
  lineas.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) lineas[static_cast<size_t>(i)] = viejas[i].Linea;
  Clasificar(lineas.data(), n, almacen_->viejasPorLinea);
}

void IndiceCandidatas::Construir() {
  Almacen& a = *almacen_;
  Clasificar(nullptr, 0, a.viejasPorLinea);
  const int n = tabla_ ? std::max(ultima_ + 1, 0) : 0;
  // Each key's values gathered apart, then ordered.
  static constexpr int TSesion::*campos[5] = {&TSesion::NombreAsig, &TSesion::Grupo, &TSesion::Profesor,
                                              &TSesion::Aula, &TSesion::Linea};
  a.claves.resize(static_cast<size_t>(n));
  for (int k = 0; k < 5; ++k) {
    for (int i = 0; i < n; ++i) a.claves[static_cast<size_t>(i)] = tabla_[i].*campos[k];
    Clasificar(a.claves.data(), n, a.clases[k]);
  }
}

bool IndiceCandidatas::Vigente() const { return tabla_ == Sesiones && ultima_ == UltimaSesion; }

namespace {
// The sessions of key valor in c (empty when none).
std::span<const int> ListaDe(const IndiceCandidatas::Clasificacion& c, int valor) {
  size_t k;
  if (c.densa) {
    const int64_t d = static_cast<int64_t>(valor) - c.minima;
    if (d < 0 || d + 1 >= static_cast<int64_t>(c.inicio.size())) return {};
    k = static_cast<size_t>(d);
  } else {
    const auto it = std::lower_bound(c.claves.begin(), c.claves.end(), valor);
    if (it == c.claves.end() || *it != valor) return {};
    k = static_cast<size_t>(it - c.claves.begin());
  }
  return {c.sesiones.data() + c.inicio[k], c.sesiones.data() + c.inicio[k + 1]};
}
}  // namespace

std::span<const int> IndiceCandidatas::Lista(Clave clave, int valor) const {
  return ListaDe(almacen_->clases[clave], valor);
}

std::span<const int> IndiceCandidatas::DeLinea(int linea) const { return Lista(PorLinea, linea); }

std::span<const int> IndiceCandidatas::ViejasDeLinea(int linea) const {
  return ListaDe(almacen_->viejasPorLinea, linea);
}

std::span<const int> IndiceCandidatas::DeClaves(const TSesion& x) const {
  std::span<const int> corta = Lista(PorAsig, x.NombreAsig);
  for (const std::span<const int> l : {Lista(PorGrupo, x.Grupo), Lista(PorProfesor, x.Profesor), Lista(PorAula, x.Aula)})
    if (l.size() < corta.size()) corta = l;
  return corta;
}

int IndiceCandidatas::NuevasIguales(int linea, const TSesion& x) const {
  int n = 0;
  for (int i : Lista(PorLinea, linea)) n += BitsIguales(tabla_[i], x) == 15;
  return n;
}

int IndiceCandidatas::ViejasIguales(int linea, const TSesion& x) const {
  int n = 0;
  for (int i : ViejasDeLinea(linea)) n += BitsIguales(viejas_[i], x) == 15;
  return n;
}

bool IndiceCandidatas::DejanLinea(const TSesion& viejo) const {
  return conViejas_ && LineaDeSesionValida(viejo.Linea) &&
         NuevasIguales(viejo.Linea, viejo) < ViejasIguales(viejo.Linea, viejo);
}

bool IndiceCandidatas::LleganALinea(int linea, const TSesion& viejo) const {
  return !LineaDeSesionValida(linea) || NuevasIguales(linea, viejo) > ViejasIguales(linea, viejo);
}

bool IndiceCandidatas::PermiteOtraLinea(const TSesion& nuevo, const TSesion& viejo) const {
  if (!conViejas_ || nuevo.Linea == viejo.Linea || !LineaDeSesionValida(viejo.Linea)) return true;
  return DejanLinea(viejo) && LleganALinea(nuevo.Linea, viejo);
}

bool IndiceCandidatas::ClavesPasaron(const TSesion& viejo) const {
  if (!DejanLinea(viejo)) return false;
  for (int i : DeClaves(viejo)) {
    const TSesion& x = tabla_[i];
    if (x.Linea != viejo.Linea && LineaDeSesionValida(x.Linea) && BitsIguales(x, viejo) == 15 &&
        LleganALinea(x.Linea, viejo))
      return true;
  }
  return false;
}

int IndiceCandidatas::Primera(int inicio, const TSesion& primero, int tipo, bool separada) const {
  const Comparador comparar = separada ? CompararMiembrosSeparados : CompararMiembros;
  // A qualifying session has all four keys of primero (tipos 1 and 3), or
  // both are placeholders; tipos 2 and 3 ask for primero's line (two
  // placeholders: the line SinValor). The lists below hold every one of
  // them, so the smallest qualifying index over the lists is the scan's.
  // A line's list is short; otherwise the shortest of the four keys' lists
  // suffices. A key no session has gives an empty list.
  std::span<const int> listas[2];
  int cuantas = 0;
  if (tipo == 2 || tipo == 3) {
    listas[cuantas++] = Lista(PorLinea, primero.Linea);
  } else {
    listas[cuantas++] = DeClaves(primero);
    // A full match of two placeholders needs none of the keys.
    if (Hueco(primero)) listas[cuantas++] = Lista(PorLinea, SinValor);
  }
  int mejor = -1;
  for (int k = 0; k < cuantas; ++k) {
    const std::span<const int> l = listas[k];
    for (auto it = std::lower_bound(l.begin(), l.end(), inicio); it != l.end(); ++it) {
      const int i = *it;
      if (mejor >= 0 && i >= mejor) break;
      if (Sesiones[i].MarcaTrabajo != 1 && Acepta(comparar, Sesiones[i], primero, tipo, nullptr, this)) {
        mejor = i;
        break;
      }
    }
  }
  return mejor;
}

int EmparejarAnillo(const TSesion* viejo, std::vector<int>& nuevos, std::vector<int>& posiciones, int tipo,
                    int& n, bool versionAntigua, const IndiceCandidatas* indice) {
  if (!viejo || n <= 0) return 0;
  if (viejo[0].Separada) return EmparejarAnilloSeparado(viejo, nuevos, posiciones, tipo, n, indice);
  if (versionAntigua) return EmparejarAnilloAntiguo(viejo, nuevos, posiciones, tipo, n);
  // Every attempt starting between a failed session and the one before it
  // finds that same session again, so the next attempt starts after it.
  for (int inicio = 0;;) {
    int hallada = Candidata(indice, inicio, viejo[0], false, tipo);
    if (hallada < 0) return 0;
    inicio = hallada + 1;
    int miembros, a;
    MedirAnillo(hallada, miembros, a);
    if (miembros != n) continue;
    int menor = AsignarMiembros(viejo, n, a, CompararMiembros, tipo, nuevos, posiciones, IndiceBueno(indice));
    if (menor >= 0) return menor;
  }
}

int EmparejarAnilloSeparado(const TSesion* viejo, std::vector<int>& nuevos, std::vector<int>& posiciones,
                            int tipo, int& n, const IndiceCandidatas* indice) {
  if (!viejo || n <= 0) return 0;
  if (tipo == 3 && viejo[0].NCon == SinValor) {
    // Each old record takes the one new member of its line at its place
    // (the same row and column of its flexible connection's grid, or the
    // same member of its line), wherever it stands: a ring split off a
    // flexible connection's block need not take consecutive new members.
    // After the half-hour switch the two halves of such a member lie in two
    // columns, with the other rows' members between them; taken as the
    // records that follow the first, they met another row's member, and the
    // pieces were lost. The rebuild then lays the ring out together
    // (ReunirAnillos). A normal connection's sessions keep the order of its
    // grid, column by column, which its split reads: its pieces take
    // consecutive members, as below.
    Preparar(nuevos, posiciones, n + 1);
    int menor = 15;
    for (int k = 0; k < n; ++k) {
      const int s = Candidata(indice, 0, viejo[k], true, tipo);
      if (s < 0 || std::find(nuevos.begin(), nuevos.begin() + k, s) != nuevos.begin() + k) return 0;
      nuevos[static_cast<size_t>(k)] = s;
      menor = std::min(menor, CompararMiembrosSeparados(Sesiones[s], viejo[k]));
    }
    return menor;
  }
  for (int inicio = 0;;) {
    int hallada = Candidata(indice, inicio, viejo[0], true, tipo);
    if (hallada < 0) return 0;
    inicio = hallada + 1;
    int menor =
        AsignarMiembros(viejo, n, hallada, CompararMiembrosSeparados, tipo, nuevos, posiciones, IndiceBueno(indice));
    if (menor >= 0) return menor;
  }
}

namespace {
// Whether a new member of a document whose multi-hour sessions were one
// record may take old record viejo under tipo: never one of another group.
bool CumpleAntiguo(const TSesion& nuevo, const TSesion& viejo, int tipo) {
  return Cumple(CompararMiembrosAntiguos(nuevo, viejo), tipo) && MismoGrupo(nuevo, viejo);
}
}  // namespace

int EmparejarAnilloAntiguo(const TSesion* viejo, std::vector<int>& nuevos, std::vector<int>& posiciones,
                           int tipo, int& n) {
  if (!viejo || n <= 0) return 0;
  const int u = 2 - MediasHoras;
  for (int inicio = 0;;) {
    int hallada = -1;
    for (int i = inicio; i <= UltimaSesion; ++i) {
      if (Sesiones[i].MarcaTrabajo == -1) continue;
      if (CumpleAntiguo(Sesiones[i], viejo[0], tipo)) {
        hallada = i;
        break;
      }
    }
    if (hallada < 0) return 0;
    int k, b;
    MedirAnillo(hallada, k, b);
    inicio = std::max(hallada, b + k - 1) + 1;
    if (b + k - 1 > UltimaSesion) continue;
    // Old records may stand for several new members: the buffers hold the
    // larger of the two rings.
    Preparar(nuevos, posiciones, std::max(n, k) + 1);
    bool valido = true;
    if (viejo[0].NCon == SinValor) {
      std::vector<bool> tomado(static_cast<size_t>(k), false);
      int i = 0;
      for (int l = 0; l < n && valido; ++l) {
        valido = false;
        for (int m = 0; m < k; ++m) {
          if (tomado[static_cast<size_t>(m)] || !CumpleAntiguo(Sesiones[b + m], viejo[l], tipo))
            continue;
          tomado[static_cast<size_t>(m)] = true;
          for (int p = 0; p < Sesiones[b + m].NumPartes && i < k; ++p, ++i) {
            nuevos[static_cast<size_t>(i)] = b + i;
            posiciones[static_cast<size_t>(i)] = l;
          }
          valido = true;
          break;
        }
      }
    } else {
      for (int l = 0; l < n && valido; ++l)
        if (viejo[l].Longitud > u) valido = false;
      if (!valido) return 0;
      for (int m = 0; m < k && valido; ++m)
        if (Sesiones[b + m].Celda != NoColocada) valido = false;
      int real = 0;
      for (int l = 0; l < k && valido; ++l) {
        const TSesion& x = Sesiones[b + l];
        nuevos[static_cast<size_t>(l)] = b + l;
        posiciones[static_cast<size_t>(l)] = Hueco(x) ? -1 : real++;
        if (Hueco(x)) continue;
        // A real member that matches no old record rejects the ring.
        bool alguno = false;
        for (int j = 0; j < n && !alguno; ++j) alguno = CumpleAntiguo(x, viejo[j], tipo);
        if (!alguno) valido = false;
      }
    }
    if (valido) {
      n = k;
      return 1;
    }
  }
}

}  // namespace model
