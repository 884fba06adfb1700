/*
 * Tests whether a subject line may take a column of connection k's grid. The constructor groups
 * the teachers and rooms of k's members by the members' nested normal connection. Hay then checks
 * every other line in that column, comparing the two lines directly or through those groups.
 * Results for pairs of nested connections are kept in a mutable cache, so Hay stays const and each
 * pair is worked out once.
 */
#include "model/connection_conflicts.h"

#include <algorithm>

namespace model {

namespace {

// A teacher or room index that can match another: SinValor never does,
// Variable (indeterminate teacher, several rooms) matches Variable.
inline bool Coincide(int a, int b) { return a != SinValor && a == b; }

inline bool Contiene(const std::vector<int>& v, int x) {
  return x != SinValor && std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

// When k is out of range or a table is missing, porNcon_ stays empty, so every nested-connection
// test gives false.
ConflictosConexion::ConflictosConexion(int k) : k_(k) {
  if (k < 0 || k >= MaxConexiones || !Conexiones || !Conexiones[k].Miembros || !LineasAsig) return;
  // The member list ends at its first negative entry.
  for (const int* m = Conexiones[k].Miembros; *m >= 0; ++m) {
    if (!LineaDeRejilla(*m)) continue;
    const TLineaAsig& l = LineasAsig[*m];
    if (!IndiceValido(l.NCON)) continue;
    Recursos& r = porNcon_[l.NCON];
    if (l.IndProfesor != SinValor) r.profesores.push_back(l.IndProfesor);
    if (l.IndAula != SinValor) r.aulas.push_back(l.IndAula);
  }
}

bool ConflictosConexion::NconCompartePR(int ncon, const TLineaAsig& l) const {
  auto it = porNcon_.find(ncon);
  if (it == porNcon_.end()) return false;
  return Contiene(it->second.profesores, l.IndProfesor) || Contiene(it->second.aulas, l.IndAula);
}

bool ConflictosConexion::NconsComparten(int n1, int n2) const {
  auto clave = std::minmax(n1, n2);
  // The sorted key makes (3,5) and (5,3) the same entry. An inserted entry holds false until it is
  // computed, so a pair with a missing group is cached as false.
  auto [it, nuevo] = pares_.try_emplace({clave.first, clave.second}, false);
  if (!nuevo) return it->second;
  auto a = porNcon_.find(n1), b = porNcon_.find(n2);
  if (a == porNcon_.end() || b == porNcon_.end()) return false;
  bool comparten = false;
  for (int p : a->second.profesores) comparten = comparten || Contiene(b->second.profesores, p);
  for (int r : a->second.aulas) comparten = comparten || Contiene(b->second.aulas, r);
  it->second = comparten;
  return comparten;
}

bool ConflictosConexion::Hay(int linea, int c) const {
  if (k_ < 0 || k_ >= MaxConexiones || !Conexiones || !LineaDeRejilla(linea) || !LineasAsig) return false;
  const TConexion& cx = Conexiones[k_];
  if (!cx.Rejilla || c < 0 || c >= cx.Columnas) return false;
  const TLineaAsig& l = LineasAsig[linea];
  // An invalid NCON counts as having no nested connection.
  const int nl = IndiceValido(l.NCON) ? l.NCON : SinValor;
  for (int f = 0; f < cx.Filas; ++f) {
    const int otra = cx.Rejilla[f * cx.Columnas + c].Linea;
    if (!LineaDeRejilla(otra) || otra == linea) continue;
    const TLineaAsig& o = LineasAsig[otra];
    const int no = IndiceValido(o.NCON) ? o.NCON : SinValor;
    // Two lines of the same nested connection never conflict with each other.
    if (nl != SinValor && nl == no) continue;
    bool choque;
    if (nl == SinValor && no == SinValor)
      choque = Coincide(l.IndProfesor, o.IndProfesor) || Coincide(l.IndAula, o.IndAula);
    else if (nl == SinValor)
      choque = NconCompartePR(no, l);
    else if (no == SinValor)
      choque = NconCompartePR(nl, o);
    else
      choque = NconsComparten(nl, no);
    if (choque) return true;
  }
  return false;
}

}  // namespace model
