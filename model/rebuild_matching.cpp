#include "model/rebuild_matching.h"

#include <algorithm>
#include <climits>
#include <span>

#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/tables.h"

namespace model {

namespace {

inline bool Hueco(const TSesion& x) { return x.Linea == SinValor; }

constexpr Preferencia Filas[NumPreferencias] = {Preferencia::MismoLugar,      Preferencia::MismaLinea,
                                                Preferencia::ClavesLlevadas,  Preferencia::MismaAsignatura,
                                                Preferencia::MismoGrupo,      Preferencia::OtraLinea};

// The rows of all four keys on the same line or on the line they went to:
// what a caller whose data did not change asks for (soloIguales).
constexpr bool DeIguales(Preferencia p) {
  return p == Preferencia::MismoLugar || p == Preferencia::MismaLinea || p == Preferencia::ClavesLlevadas;
}

}  // namespace

bool AdmiteMiembro(Preferencia p, const TSesion& nuevo, const TSesion& viejo) {
  if (Hueco(nuevo) || Hueco(viejo)) return Hueco(nuevo) && Hueco(viejo);
  // Never another group, time frame, length or place in its session,
  // whatever the row. The connection may differ: a ring takes a ring of as
  // many members, and a lesson given back by itself (ReponerRegistros)
  // takes a ring whose other members all keep lessons of their own.
  if (nuevo.Grupo != viejo.Grupo || nuevo.Marco != viejo.Marco || nuevo.Longitud != viejo.Longitud ||
      nuevo.Ordinal != viejo.Ordinal)
    return false;
  const bool asignatura = nuevo.NombreAsig == viejo.NombreAsig;
  const bool claves = asignatura && nuevo.Profesor == viejo.Profesor && nuevo.Aula == viejo.Aula;
  const bool linea = nuevo.Linea == viejo.Linea;
  switch (p) {
    case Preferencia::MismoLugar:
      return claves && linea && nuevo.FilaConexion == viejo.FilaConexion &&
             nuevo.ColumnaConexion == viejo.ColumnaConexion;
    case Preferencia::MismaLinea:
      return claves && linea;
    case Preferencia::ClavesLlevadas:
    case Preferencia::OtraLinea:
      return claves;
    case Preferencia::MismaAsignatura:
      return linea && asignatura;
    case Preferencia::MismoGrupo:
      return linea;
  }
  return false;
}

bool AsignacionAnillos::Emparejar(const TSesion* viejo, int n, int base, Preferencia p, std::vector<int>& nuevos,
                                  std::vector<int>& posiciones) {
  const size_t e = static_cast<size_t>(std::max(n, 0)) + 1;
  // Written in one pass (a ring is mostly one or two records, asked of
  // again and again: a fill of its own for each table cost more than it).
  nuevos.resize(e);
  posiciones.resize(e);
  for (size_t k = 0; k < e; ++k) {
    nuevos[k] = -1;
    posiciones[k] = static_cast<int>(k);
  }
  for (int k = 0; k < n; ++k) {
    bool tomado = false;
    for (int l = 0; l < n && base + l <= UltimaSesion && !tomado; ++l) {
      if (nuevos[static_cast<size_t>(l)] != -1 || !AdmiteMiembro(p, Sesiones[base + l], viejo[k])) continue;
      nuevos[static_cast<size_t>(l)] = base + l;
      posiciones[static_cast<size_t>(l)] = k;
      tomado = true;
    }
    if (!tomado) return false;
  }
  return true;
}

void AsignacionAnillos::TrazarNuevos() {
  const int total = std::max(UltimaSesion + 1, 0);
  baseDe_.assign(static_cast<size_t>(total), -1);
  tamano_.assign(static_cast<size_t>(total), 0);
  for (int i = 0; i < total;) {
    // A ring laid out as the session table lays one out: its first member
    // links to its last, every later one to the one before.
    const int n = Sesiones[i].Siguiente - i + 1;
    bool junto = n >= 1 && i + n <= total;
    for (int m = i + 1; junto && m < i + n; ++m) junto = Sesiones[m].Siguiente == m - 1;
    if (!junto) {
      ++i;  // a ring laid out otherwise takes nothing
      continue;
    }
    for (int m = i; m < i + n; ++m) baseDe_[static_cast<size_t>(m)] = i;
    tamano_[static_cast<size_t>(i)] = n;
    i += n;
  }
}

int AsignacionAnillos::AnilloLibre(int s) const {
  if (s < 0 || s > UltimaSesion || static_cast<size_t>(s) >= baseDe_.size()) return -1;
  const int b = baseDe_[static_cast<size_t>(s)];
  return b >= 0 && Libre(b) ? b : -1;
}

int AsignacionAnillos::FilaDeMiembro(const TSesion& nuevo, const TSesion& viejo, bool soloIguales) {
  for (const Preferencia p : Filas) {
    if (p == Preferencia::ClavesLlevadas || (soloIguales && !DeIguales(p))) continue;
    if (AdmiteMiembro(p, nuevo, viejo)) return static_cast<int>(p);
  }
  return 0;
}

bool AsignacionAnillos::Libre(int base) const {
  for (int m = base; m < base + tamano_[static_cast<size_t>(base)]; ++m)
    if (Sesiones[m].Celda != NoColocada || Sesiones[m].MarcaTrabajo == 1) return false;
  return true;
}

int AsignacionAnillos::Sonda(const TSesion* anillo, int n) {
  for (int k = 0; k < n; ++k)
    if (LineaDeSesionValida(anillo[k].Linea)) return k;
  return -1;
}

AsignacionAnillos::Firma AsignacionAnillos::FirmaDe(const TSesion* anillo, int n) {
  const int k = Sonda(anillo, n);
  if (k < 0) return {SinValor, n, 0, 0, 0, 0, 0, 0, 0, 0};
  const TSesion& x = anillo[k];
  return {x.Linea, n, x.NombreAsig, x.Grupo, x.Profesor, x.Aula, x.Longitud, x.NCon, x.NConFlex, x.Marco};
}

int AsignacionAnillos::Cuantas(bool nuevas, const Firma& f) const {
  // A ring counts once, at its first real record, which stands on its line.
  int cuantas = 0;
  if (nuevas) {
    for (int s : indice_->DeLinea(f.linea)) {
      const int b = baseDe_[static_cast<size_t>(s)];
      if (b < 0) continue;
      const int n = tamano_[static_cast<size_t>(b)];
      cuantas += s == b + Sonda(Sesiones + b, n) && FirmaDe(Sesiones + b, n) == f;
    }
  } else {
    for (int j : indice_->ViejasDeLinea(f.linea)) {
      const int i = inicioViejo_[static_cast<size_t>(j)];
      if (i < 0) continue;
      const int n = tamanoViejo_[static_cast<size_t>(i)];
      cuantas += j == i + Sonda(viejas_ + i, n) && FirmaDe(viejas_ + i, n) == f;
    }
  }
  return cuantas;
}

int AsignacionAnillos::MejorFila(const TSesion* viejo, int n, int base, bool soloIguales, bool llevadas) {
  for (const Preferencia p : Filas) {
    if (soloIguales && !DeIguales(p)) continue;
    if (p == Preferencia::ClavesLlevadas && !llevadas) continue;
    if (Emparejar(viejo, n, base, p, nuevos_, posiciones_)) return static_cast<int>(p);
  }
  return NumPreferencias + 1;
}

void AsignacionAnillos::Buscar(int inicio, int n, bool soloIguales) {
  encontradas_.clear();
  const TSesion* anillo = viejas_ + inicio;
  const int k = Sonda(anillo, n);
  if (k < 0) return;
  const TSesion& o = anillo[k];
  Firma firma = FirmaDe(anillo, n);
  // The rings of one line stand together, mostly: the counts of the last
  // kind asked serve the next ring of that kind.
  if (!(contada_ == firma)) {
    contada_ = firma;
    antes_ = Cuantas(false, firma);
    despues_ = Cuantas(true, firma);
  }
  const int antes = antes_, despues = despues_;
  auto probar = [&](int s, bool soloPropio) {
    if (s < 0 || s > UltimaSesion) return false;
    const int b = baseDe_[static_cast<size_t>(s)];
    if (b < 0 || tamano_[static_cast<size_t>(b)] != n) return false;
    for (const auto& [visto, fila] : encontradas_)
      if (visto == b) return false;
    if (!Libre(b)) return false;
    if (soloPropio) {
      if (!Emparejar(anillo, n, b, Preferencia::MismoLugar, nuevos_, posiciones_)) return false;
      encontradas_.emplace_back(b, Preferencia::MismoLugar);
      return true;
    }
    bool llevadas = false;
    const int kb = Sonda(Sesiones + b, n);
    if (kb >= 0 && Sesiones[b + kb].Linea != o.Linea) {
      // The keys went to that line: it builds more rings of this kind than
      // it had.
      firma.linea = Sesiones[b + kb].Linea;
      llevadas = Cuantas(true, firma) > Cuantas(false, firma);
      firma.linea = o.Linea;
    }
    const int fila = MejorFila(anillo, n, b, soloIguales, llevadas);
    if (fila <= NumPreferencias) encontradas_.emplace_back(b, static_cast<Preferencia>(fila));
    return fila <= NumPreferencias;
  };
  // A line that builds as many rings of this kind as it had gives each its
  // own: the ring at its own place is the one edge that matters (another
  // line's ring can take it only by leaving one of this line's without).
  if (antes == despues) {
    // Over data that did not change, the new ring at the old ring's own
    // index is that ring.
    if (inicio <= UltimaSesion && baseDe_[static_cast<size_t>(inicio)] == inicio && probar(inicio, true)) return;
    for (int s : indice_->DeLinea(o.Linea))
      if (Sesiones[s].FilaConexion == o.FilaConexion && Sesiones[s].ColumnaConexion == o.ColumnaConexion &&
          probar(s, true))
        return;
    encontradas_.clear();
  }
  for (int s : indice_->DeLinea(o.Linea)) probar(s, false);
  // Another line comes in only where the ring's own line builds fewer rings
  // of its kind than it had: else every old ring of that kind on the line
  // has a new ring of its own there.
  if (antes > despues)
    for (int s : indice_->DeClaves(o))
      if (Sesiones[s].Linea != o.Linea) probar(s, false);
}

void AsignacionAnillos::Candidatas(const TSesion* viejas, int inicio, int n, bool soloIguales,
                                   const IndiceCandidatas& indice, std::vector<ParejaAnillos>& candidatas) {
  candidatas.clear();
  viejas_ = viejas;
  indice_ = &indice;
  contada_ = {};
  Buscar(inicio, n, soloIguales);
  for (const auto& [base, fila] : encontradas_) candidatas.push_back({inicio, n, base, fila});
  std::stable_sort(candidatas.begin(), candidatas.end(),
                   [](const ParejaAnillos& a, const ParejaAnillos& b) { return a.preferencia < b.preferencia; });
}

int AsignacionAnillos::Raiz(int x) {
  while (padre_[static_cast<size_t>(x)] != x) {
    padre_[static_cast<size_t>(x)] = padre_[static_cast<size_t>(padre_[static_cast<size_t>(x)])];
    x = padre_[static_cast<size_t>(x)];
  }
  return x;
}

void AsignacionAnillos::Asignar(const TSesion* viejas, int ultimaVieja, std::span<const std::pair<int, int>> anillos,
                                bool soloIguales, const IndiceCandidatas& indice,
                                std::vector<ParejaAnillos>& parejas) {
  parejas.clear();
  viejas_ = viejas;
  indice_ = &indice;
  contada_ = {};
  TrazarNuevos();
  // The old rings, read record by record as the new ones are.
  const int registros = std::max(ultimaVieja + 1, 0);
  inicioViejo_.assign(static_cast<size_t>(registros), -1);
  tamanoViejo_.assign(static_cast<size_t>(registros), 0);
  for (int i = 0; i < registros;) {
    int n = viejas[i].Siguiente - i + 1;
    if (n < 1 || i + n > registros) n = 1;
    for (int j = i; j < i + n; ++j) inicioViejo_[static_cast<size_t>(j)] = i;
    tamanoViejo_[static_cast<size_t>(i)] = n;
    i += n;
  }

  // The edges: each old ring to each new ring it may take, with its best row.
  const int viejos = static_cast<int>(anillos.size());
  idNuevo_.assign(static_cast<size_t>(std::max(UltimaSesion + 1, 0)), -1);
  baseNuevo_.clear();
  aristas_.clear();
  for (int v = 0; v < viejos; ++v) {
    Buscar(anillos[static_cast<size_t>(v)].first, anillos[static_cast<size_t>(v)].second, soloIguales);
    for (const auto& [base, fila] : encontradas_) {
      int& id = idNuevo_[static_cast<size_t>(base)];
      if (id < 0) {
        id = static_cast<int>(baseNuevo_.size());
        baseNuevo_.push_back(base);
      }
      aristas_.push_back({v, id, fila});
    }
  }

  // The components the edges join, each solved on its own. A component's
  // root is its lowest old ring (the old rings are numbered before the new
  // ones), so its edges are bucketed by it, each old ring's in order.
  const int nuevos = static_cast<int>(baseNuevo_.size());
  padre_.resize(static_cast<size_t>(viejos + nuevos));
  for (int x = 0; x < viejos + nuevos; ++x) padre_[static_cast<size_t>(x)] = x;
  for (const Arista& a : aristas_) {
    const int r1 = Raiz(a.viejo), r2 = Raiz(viejos + a.nuevo);
    if (r1 != r2) padre_[static_cast<size_t>(std::max(r1, r2))] = std::min(r1, r2);
  }
  inicioComp_.assign(static_cast<size_t>(viejos) + 1, 0);
  for (const Arista& a : aristas_) ++inicioComp_[static_cast<size_t>(Raiz(a.viejo)) + 1];
  for (int v = 0; v < viejos; ++v) inicioComp_[static_cast<size_t>(v) + 1] += inicioComp_[static_cast<size_t>(v)];
  ordenadas_.resize(aristas_.size());
  for (const Arista& a : aristas_) ordenadas_[static_cast<size_t>(inicioComp_[static_cast<size_t>(Raiz(a.viejo))]++)] = a;
  asignado_.assign(static_cast<size_t>(viejos), -1);
  filaAsignada_.assign(static_cast<size_t>(viejos), Preferencia::OtraLinea);
  marcaNuevo_.assign(static_cast<size_t>(nuevos), -1);
  nodoNuevo_.assign(static_cast<size_t>(nuevos), -1);
  for (size_t i = 0; i < ordenadas_.size();) {
    size_t j = i + 1;
    const int r = Raiz(ordenadas_[i].viejo);
    while (j < ordenadas_.size() && Raiz(ordenadas_[j].viejo) == r) ++j;
    Resolver(std::span<const Arista>(ordenadas_).subspan(i, j - i));
    i = j;
  }
  // The pairs by their rows, the best first, each row's in the order of
  // their old records.
  for (const Preferencia p : Filas)
    for (int v = 0; v < viejos; ++v)
      if (const int a = asignado_[static_cast<size_t>(v)]; a >= 0 && filaAsignada_[static_cast<size_t>(v)] == p)
        parejas.push_back({anillos[static_cast<size_t>(v)].first, anillos[static_cast<size_t>(v)].second,
                           baseNuevo_[static_cast<size_t>(a)], p});
}

void AsignacionAnillos::Resolver(std::span<const Arista> aristas) {
  // Most components are a line whose rings each find their own new ring at
  // their own place: nothing better can be had.
  {
    bool propio = true;
    int anterior = -1;
    const int marca = aristas.front().viejo;
    for (const Arista& a : aristas) {
      if (a.viejo == anterior) continue;
      // This old ring's first edge at its own place.
      const Arista* mejor = nullptr;
      for (const Arista* b = &a; b != aristas.data() + aristas.size() && b->viejo == a.viejo; ++b)
        if (b->preferencia == Preferencia::MismoLugar) {
          mejor = b;
          break;
        }
      if (!mejor || marcaNuevo_[static_cast<size_t>(mejor->nuevo)] == marca) {
        propio = false;
        break;
      }
      marcaNuevo_[static_cast<size_t>(mejor->nuevo)] = marca;
      anterior = a.viejo;
    }
    if (propio) {
      anterior = -1;
      for (const Arista& a : aristas) {
        if (a.viejo == anterior || a.preferencia != Preferencia::MismoLugar ||
            asignado_[static_cast<size_t>(a.viejo)] >= 0)
          continue;
        asignado_[static_cast<size_t>(a.viejo)] = a.nuevo;
        filaAsignada_[static_cast<size_t>(a.viejo)] = a.preferencia;
        anterior = a.viejo;
      }
      // Marks of this component are not read again: the next one marks
      // with another old ring.
      return;
    }
  }
  // Otherwise the most old rings placed, and of those the least sum of
  // rows: a flow of least cost through source -> old ring -> new ring ->
  // sink, one unit at a time along the cheapest path (paths in a fixed
  // order, so that the answer is the same at every rebuild).
  int nodos = 2;  // 0 source, 1 sink
  arcos_.clear();
  for (auto& s : salidas_) s.clear();
  auto nodo = [&]() {
    if (static_cast<int>(salidas_.size()) <= nodos) salidas_.emplace_back();
    salidas_[static_cast<size_t>(nodos)].clear();
    return nodos++;
  };
  auto arco = [&](int desde, int hacia, int coste) {
    salidas_[static_cast<size_t>(desde)].push_back(static_cast<int>(arcos_.size()));
    arcos_.push_back({hacia, 1, coste});
    salidas_[static_cast<size_t>(hacia)].push_back(static_cast<int>(arcos_.size()));
    arcos_.push_back({desde, 0, -coste});
  };
  while (static_cast<int>(salidas_.size()) < 2) salidas_.emplace_back();
  salidas_[0].clear();
  salidas_[1].clear();
  std::vector<std::pair<int, int>>& viejosNodos = viejosNodos_;  // (old ring, its node), in order
  std::vector<std::pair<int, int>>& nuevosNodos = nuevosNodos_;  // (new ring, its node)
  viejosNodos.clear();
  nuevosNodos.clear();
  for (const Arista& a : aristas) {
    if (viejosNodos.empty() || viejosNodos.back().first != a.viejo) {
      const int n = nodo();
      viejosNodos.emplace_back(a.viejo, n);
      arco(0, n, 0);
    }
    int& nn = nodoNuevo_[static_cast<size_t>(a.nuevo)];
    if (nn < 0) {
      nn = nodo();
      nuevosNodos.emplace_back(a.nuevo, nn);
      arco(nn, 1, 0);
    }
    arco(viejosNodos.back().second, nn, static_cast<int>(a.preferencia));
  }
  distancia_.resize(static_cast<size_t>(nodos));
  previo_.resize(static_cast<size_t>(nodos));
  enCola_.resize(static_cast<size_t>(nodos));
  for (;;) {
    std::fill(distancia_.begin(), distancia_.begin() + nodos, INT_MAX);
    std::fill(previo_.begin(), previo_.begin() + nodos, -1);
    std::fill(enCola_.begin(), enCola_.begin() + nodos, 0);
    cola_.clear();
    distancia_[0] = 0;
    cola_.push_back(0);
    enCola_[0] = 1;
    for (size_t q = 0; q < cola_.size(); ++q) {
      const int u = cola_[q];
      enCola_[static_cast<size_t>(u)] = 0;
      for (int id : salidas_[static_cast<size_t>(u)]) {
        const ArcoFlujo& c = arcos_[static_cast<size_t>(id)];
        if (c.capacidad <= 0) continue;
        const int d = distancia_[static_cast<size_t>(u)] + c.coste;
        if (d >= distancia_[static_cast<size_t>(c.hacia)]) continue;
        distancia_[static_cast<size_t>(c.hacia)] = d;
        previo_[static_cast<size_t>(c.hacia)] = id;
        if (!enCola_[static_cast<size_t>(c.hacia)]) {
          enCola_[static_cast<size_t>(c.hacia)] = 1;
          cola_.push_back(c.hacia);
        }
      }
    }
    if (distancia_[1] == INT_MAX) break;
    for (int v = 1; v != 0;) {
      const int id = previo_[static_cast<size_t>(v)];
      arcos_[static_cast<size_t>(id)].capacidad -= 1;
      arcos_[static_cast<size_t>(id) ^ 1].capacidad += 1;
      v = arcos_[static_cast<size_t>(id) ^ 1].hacia;
    }
  }
  // Each old ring's arc that carries the flow names its new ring.
  for (const auto& [v, n] : viejosNodos)
    for (int id : salidas_[static_cast<size_t>(n)]) {
      const ArcoFlujo& c = arcos_[static_cast<size_t>(id)];
      if ((id & 1) || c.capacidad != 0 || c.hacia == 0) continue;
      for (const auto& [nuevo, nn] : nuevosNodos)
        if (nn == c.hacia) {
          asignado_[static_cast<size_t>(v)] = nuevo;
          filaAsignada_[static_cast<size_t>(v)] = static_cast<Preferencia>(c.coste);
        }
    }
  for (const auto& [nuevo, nn] : nuevosNodos) nodoNuevo_[static_cast<size_t>(nuevo)] = -1;
}

}  // namespace model
