#include "generation/engine/teacher_retries.h"

#include <algorithm>
#include <vector>

#include "generation/engine/advanced_search.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/member_test.h"
#include "generation/engine/ring_search.h"
#include "generation/engine/run_loops.h"
#include "model/connection_layout.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"

namespace generation {

using namespace model;

namespace {

template <class F>
void ParaMiembros(int s, F&& f) {
  RecorrerAnillo(s, [&](int m) {
    if (LineaDeSesionValida(Sesiones[m].Linea)) f(m, Sesiones[m]);
    return true;
  });
}

bool ProfesorValido(int p) { return static_cast<unsigned>(p) < static_cast<unsigned>(MaxProfesores); }

TAsigProf* FilaDe(const TSesion& x) {
  if (!AsigProfs || static_cast<unsigned>(x.FilaAsigProf) >= static_cast<unsigned>(MaxAsigProf)) return nullptr;
  return AsigProfs + x.FilaAsigProf;
}

// A member whose indeterminate teacher is still to choose.
bool ProfesorPorElegir(const TSesion& x) {
  return !ProfesorValido(x.ProfesorReasignado) && x.Profesor == Variable && x.ProfesorElegido == SinValor;
}

bool AnilloConProfesorPorElegir(int s) {
  bool hay = false;
  ParaMiembros(s, [&](int, TSesion& x) { hay = hay || ProfesorPorElegir(x); });
  return hay;
}

// The search for one ring. A search that ran out of memory (for its root,
// or inside the recursion, where it leaves the skip state with the
// interrupted mark and reports a success) takes the ring as not placed and
// stops the run with no automatic resume.
// A search that claims the ring while its anchor member stayed unplaced
// (the placement itself was refused) counts as a failure, so that the loop
// reports the ring instead of passing over it and its equivalents.
int Buscar(int s, int celdaAnterior) {
  const int r = ColocarAnilloSegunModo(s, celdaAnterior);
  if (MemoriaAgotada || (EstadoGeneracion == GenSaltarSesion && SesionEnCurso <= SesionInterrumpida)) {
    MemoriaAgotada = 1;
    ParadaUsuario = 1;
    EstadoGeneracion = GenParar;
    return 0;
  }
  if (r == 1 && SesionEnCurso > SesionInterrumpida) {
    const int ancla = BuscarPrimerMiembro(s);
    if (ancla >= 0 && Sesiones[ancla].Celda == NoColocada) return 0;
  }
  return r;
}

// Whether another arrangement of the flexible connection is worth a try:
// only while the run goes on.
bool Redistribuir(int s) { return EstadoGeneracion == GenEnMarcha && RedistribuirConexionFlexible(s) == 1; }

// --- Teacher alternatives -----------------------------------------------------

struct Ambito {
  int linea;
  int conexion;
  bool Incluye(const TSesion& x) const {
    if (x.Linea == SinValor) return false;
    return conexion == SinValor ? x.Linea == linea : x.NCon == conexion;
  }
};

Ambito AmbitoDe(int s) {
  const int linea = Sesiones[s].Linea;
  const TLineaAsig* l = AccederLineaAsig(linea);
  return {linea, l ? l->NCON : SinValor};
}

bool Candidata(const Ambito& a, int i) {
  const TSesion& x = Sesiones[i];
  if (!a.Incluye(x) || x.Celda != NoColocada || !FilaDe(x)) return false;
  return (x.Profesor == Variable && !ProfesorValido(x.ProfesorElegido)) || x.Profesor == SinValor;
}

// Whether teacher t is free of the other members of the candidate's ring:
// the walk ends well at a member that shares the candidate's room, badly at
// one that already has t.
bool SinConflicto(int i, int t) {
  const TSesion& c = Sesiones[i];
  bool libre = true;
  RecorrerAnillo(i, [&](int m) {
    if (m == i) return true;
    const TSesion& x = Sesiones[m];
    if (IndiceValido(x.Aula) && x.Aula == c.Aula) return false;
    if (x.Profesor == t || x.ProfesorReasignado == t || x.ProfesorElegido == t) {
      libre = false;
      return false;
    }
    return true;
  });
  return libre;
}

// The columns of the candidate's row whose teacher it may take, in order.
int ColumnasUsables(int i, int* columnas) {
  const TAsigProf* f = FilaDe(Sesiones[i]);
  int n = 0;
  for (int k = 0; k < MaxProfesAsig; ++k) {
    const int t = f->IndPR[k];
    if (t == SinValor || !ProfesorValido(t) || f->Usos[k] >= f->NGR[k] || !SinConflicto(i, t)) continue;
    columnas[n++] = k;
  }
  return n;
}

// --- Use counters ---------------------------------------------------------------
// A use counter of a teacher-subject row counts the lines that teach with
// that teacher: one for each line and chosen teacher, whatever the number of
// its sessions. Choices made for the rings of one ColocarAnillo are taken
// on trust (so that the candidates after them see them) and recorded; when
// the call ends, or an alternative fails, every take whose line has no
// placed session with that teacher is given back, exactly once.

struct Toma {
  int fila, columna, linea, profesor;
};

// Whether a placed session of linea teaches with the chosen teacher t.
bool LineaEnsenaCon(int linea, int t) {
  for (int j = 0; j <= UltimaSesion; ++j) {
    const TSesion& x = Sesiones[j];
    if (x.Linea == linea && x.Celda != NoColocada && x.ProfesorElegido == t && !IndiceValido(x.Profesor) &&
        !IndiceValido(x.ProfesorReasignado))
      return true;
  }
  return false;
}

void DevolverTomas(std::vector<Toma>& tomas) {
  for (const Toma& t : tomas) {
    uint8_t& usos = AsigProfs[t.fila].Usos[t.columna];
    if (!LineaEnsenaCon(t.linea, t.profesor) && usos > 0) --usos;
  }
  tomas.clear();
}

// The candidate i and the unplaced sessions of its line take the teacher of
// column k. (Placed sessions keep theirs: they hold that teacher's cells.)
// The counter rises unless the line already teaches with that teacher.
void Asignar(int i, int k, std::vector<Toma>* tomas) {
  TAsigProf* f = FilaDe(Sesiones[i]);
  const int t = f->IndPR[k];
  const int linea = Sesiones[i].Linea;
  bool tomada = LineaEnsenaCon(linea, t);
  if (tomas)
    for (const Toma& x : *tomas) tomada = tomada || (x.linea == linea && x.profesor == t);
  if (!tomada) {
    if (f->Usos[k] < 255) ++f->Usos[k];
    if (tomas) tomas->push_back({Sesiones[i].FilaAsigProf, k, linea, t});
  }
  Sesiones[i].ProfesorElegido = t;
  for (int j = 0; j <= UltimaSesion; ++j)
    if (Sesiones[j].Linea == linea && Sesiones[j].Celda == NoColocada) Sesiones[j].ProfesorElegido = t;
}

// A teacher that a placed ring lends (case A of ColocarAnillo) through a
// member whose teacher is reassigned is not counted for the line by that
// member: it is taken on trust as a choice is.
void TomarPrestado(const TSesion& x, std::vector<Toma>& tomas) {
  TAsigProf* f = FilaDe(x);
  if (!f || !ProfesorValido(x.ProfesorReasignado)) return;
  const int t = x.ProfesorElegido;
  bool tomada = LineaEnsenaCon(x.Linea, t);
  for (const Toma& y : tomas) tomada = tomada || (y.linea == x.Linea && y.profesor == t);
  if (tomada) return;
  for (int k = 0; k < MaxProfesAsig; ++k)
    if (f->IndPR[k] == t) {
      if (f->Usos[k] < 255) ++f->Usos[k];
      tomas.push_back({x.FilaAsigProf, k, x.Linea, t});
      return;
    }
}

// --- Flexible connections -------------------------------------------------------

// The placed rings of a connection are taken out of the occupancy while its
// records move and put back after, on the same cells, so that the occupancy
// always names the records that hold those cells.
struct AnillosFuera {
  int primero;
  int n;
  std::vector<int> celdas;
  std::vector<uint8_t> estados;

  AnillosFuera(int primero_, int n_) : primero(primero_), n(n_), celdas(n_), estados(n_) {
    for (int k = 0; k < n; ++k) {
      celdas[k] = Sesiones[primero + k].Celda;
      estados[k] = Sesiones[primero + k].Estado;
    }
    for (int k = n - 1; k >= 0; --k)
      if (Sesiones[primero + k].Celda != NoColocada) QuitarSesion(primero + k);
    // The records keep their cells while they are out, so that they carry
    // them to their new places.
    for (int k = 0; k < n; ++k) {
      Sesiones[primero + k].Celda = celdas[k];
      Sesiones[primero + k].Estado = estados[k];
    }
  }

  void Reponer() {
    for (int i = primero + n - 1; i >= primero;) {
      const int bajo = SaltarAnillo(i) + 1;
      int ancla = NoColocada;
      for (int m = bajo; m <= i; ++m)
        if (LineaDeSesionValida(Sesiones[m].Linea) && Sesiones[m].Celda != NoColocada) {
          ancla = AnclaDeMiembro(m);
          break;
        }
      if (ancla != NoColocada) {
        uint8_t estado[256];
        const int miembros = i - bajo + 1 < 256 ? i - bajo + 1 : 256;
        for (int m = 0; m < miembros; ++m) estado[m] = Sesiones[bajo + m].Estado;
        for (int m = bajo; m <= i; ++m) Sesiones[m].Celda = NoColocada;
        ColocarSesion(i, ancla);
        for (int m = 0; m < miembros; ++m) Sesiones[bajo + m].Estado = estado[m];
      }
      i = bajo - 1;
    }
    Control().RepintarCuadritos();
  }
};

// AsignarProfesoresIndeterminados, recording what it takes in tomas when given.
int AsignarAlternativa(int s, int alternativa, std::vector<Toma>* tomas) {
  if (!AccederSesion(s) || alternativa < 0) return 0;
  const Ambito a = AmbitoDe(s);
  // Alternative 0 clears the earlier choices; the others clear the teachers
  // only (their use counters were given back by the failed ring).
  for (int i = 0; i <= UltimaSesion; ++i) {
    TSesion& x = Sesiones[i];
    if (!a.Incluye(x) || x.Celda != NoColocada) continue;
    if (x.NConFlex != SinValor && AnillosEquivalentes(i, s) != 1) continue;
    if (alternativa == 0 && x.Aula == Variable) x.AulaElegida = SinValor;
    if (x.Profesor == Variable) x.ProfesorElegido = SinValor;
  }
  int columnas[MaxProfesAsig];
  bool pivoteHecho = alternativa == 0;
  for (int i = 0; i <= UltimaSesion; ++i) {
    if (!Candidata(a, i)) continue;
    const int n = ColumnasUsables(i, columnas);
    if (n == 0) continue;
    if (!pivoteHecho) {
      // The first candidate with a usable teacher takes its n-th one.
      if (alternativa >= n) return 0;
      Asignar(i, columnas[alternativa], tomas);
      pivoteHecho = true;
    } else {
      Asignar(i, columnas[0], tomas);
    }
  }
  return pivoteHecho ? 1 : 0;
}

}  // namespace

int AsignarProfesoresIndeterminados(int s, int alternativa) { return AsignarAlternativa(s, alternativa, nullptr); }

int RedistribuirConexionFlexible(int s) {
  if (ModoGeneracion != "PonerTodas" || !AccederSesion(s)) return 0;
  const int c = Sesiones[s].NConFlex;
  if (c == SinValor || !Conexiones || static_cast<unsigned>(c) >= static_cast<unsigned>(MaxConexiones)) return 0;
  if (Conexiones[c].Tipo == 2 || !Conexiones[c].Rejilla) return 0;

  // A call that finds no arrangement to help leaves the connection as it
  // found it, grid and records alike: the next rebuild lays the sessions out
  // from the grid, and one left in another arrangement than the records
  // would take placed sessions off over unchanged data.
  const TConexion& conexion = Conexiones[c];
  const std::vector<TCeldaConexion> rejilla(conexion.Rejilla,
                                            conexion.Rejilla + (conexion.Filas + 1) * conexion.Columnas);
  auto dejarRejilla = [&] { std::copy(rejilla.begin(), rejilla.end(), conexion.Rejilla); };

  int primero = -1, n = 0;
  for (int i = 0; i <= UltimaSesion; ++i) {
    TSesion& x = Sesiones[i];
    if (x.NConFlex != c) continue;
    if (primero < 0) primero = i;
    ++n;
    TCeldaConexion* celda = AccederCeldaConexion(c, x.FilaConexion, x.ColumnaConexion);
    if (x.IdMultihora != SinValor || !celda) {
      dejarRejilla();
      return 0;
    }
    celda->Linea = x.Linea;
    celda->Longitud = x.Longitud;
    celda->Ordinal = x.Ordinal;
    celda->NumPartes = x.NumPartes;
    celda->DesplBloque = x.DesplBloque;
    celda->IdMultihora = x.IdMultihora;
    celda->ValorTrabajo = x.Celda;
    celda->Sesion = i;
  }
  // The records of a connection lie together; anything else is not moved.
  bool juntos = primero >= 0 && s >= primero && s < primero + n;
  for (int i = primero; juntos && i < primero + n; ++i) juntos = Sesiones[i].NConFlex == c;
  if (!juntos) {
    dejarRejilla();
    return 0;
  }

  const int bajo = SaltarAnillo(s) + 1;
  std::vector<TSesion> antes(Sesiones + bajo, Sesiones + s + 1);
  const std::vector<TSesion> registros(Sesiones + primero, Sesiones + primero + n);
  // The connection's records are written here, not only by the placing
  // primitives: the run's figures count them again whichever way this ends.
  struct Recuento {
    int primero, n;
    ~Recuento() { RecontarRegistros(primero, n); }
  } recuento{primero, n};
  AnillosFuera fuera(primero, n);
  std::vector<TSesion> copia;
  for (int intento = 0; intento < IntentosRedistribucion; ++intento) {
    if (SiguienteDistribucion(c) == 0) break;
    copia.assign(Sesiones + primero, Sesiones + primero + n);
    const TConexion& con = Conexiones[c];
    int usadas = 0;
    for (int col = 0; col < con.Columnas; ++col)
      for (int f = 0; f < con.Filas; ++f) {
        const TCeldaConexion* celda = AccederCeldaConexion(c, f, col);
        if (celda->Linea != SinValor && LineaDeSesionValida(celda->Linea)) usadas = col + 1;
      }
    int k = 0;
    bool roto = false;
    for (int col = 0; col < usadas && !roto; ++col) {
      const int inicio = k;
      for (int f = 0; f < con.Filas; ++f) {
        TCeldaConexion* celda = AccederCeldaConexion(c, f, col);
        const int origen = celda->Sesion - primero;
        if (origen < 0 || origen >= n) continue;  // no record of this connection
        if (k >= n) {
          roto = true;
          break;
        }
        Sesiones[primero + k] = copia[origen];
        Sesiones[primero + k].FilaConexion = static_cast<uint8_t>(f);
        Sesiones[primero + k].ColumnaConexion = static_cast<uint8_t>(col);
        celda->Sesion = primero + k;
        ++k;
      }
      // One ring per column: the lowest member points to the highest, every
      // other one to the member below it.
      for (int m = inicio; m < k; ++m)
        Sesiones[primero + m].Siguiente = m == inicio ? primero + k - 1 : primero + m - 1;
    }
    if (roto || k != n) break;  // the grid no longer matches the records
    bool igual = true;
    for (int i = bajo; i <= s; ++i)
      if (Sesiones[i].Linea != antes[i - bajo].Linea || Sesiones[i].Ordinal != antes[i - bajo].Ordinal) igual = false;
    if (!igual) {
      fuera.Reponer();
      return 1;
    }
  }
  // No arrangement helps: the records and the grid go back as they were,
  // and the rings placed before are placed again where they stood.
  std::copy(registros.begin(), registros.end(), Sesiones + primero);
  dejarRejilla();
  fuera.Reponer();
  return 0;
}

int ColocarAnillo(int s, int celdaAnterior) {
  InstalarGeneracionAvanzada();
  MemoriaAgotada = 0;
  TVistaGeneracion& vista = Vista();
  vista.IniciarRelojSesion();
  vista.LeerCondiciones();
  ParaMiembros(s, [](int, TSesion& x) {
    x.AulaElegida = SinValor;
    if (ModoColocar) x.ProfesorElegido = SinValor;
  });
  std::vector<Toma> tomas;
  auto fin = [&](int r) {
    if (r == 0) EstadoGeneracion = GenParar;
    DevolverTomas(tomas);
    vista.DetenerRelojSesion();
    return r;
  };
  if (!ModoColocar) return fin(Buscar(s, celdaAnterior));

  for (int& p : PosicionesDistribucion) p = 0;
reintento:
  vista.AspectoEnMarcha();
  if (!AnilloConProfesorPorElegir(s)) {
    const int r = Buscar(s, celdaAnterior);
    if (r == 0 && Redistribuir(s)) goto reintento;
    return fin(r);
  }
  // Case A: an equivalent ring already placed lends its chosen teachers.
  for (int i = 0; i <= UltimaSesion; ++i) {
    if (Sesiones[i].Celda == NoColocada || AnillosEquivalentes(s, i) != 1) continue;
    ParaMiembros(i, [&](int m, TSesion& x) {
      if (x.Profesor != Variable || !ProfesorValido(x.ProfesorElegido)) return;
      for (int j = 0; j <= UltimaSesion; ++j)
        if (j != m && Sesiones[j].Linea == x.Linea && Sesiones[j].Celda == NoColocada)
          Sesiones[j].ProfesorElegido = x.ProfesorElegido;
      TomarPrestado(x, tomas);
    });
    const int r = Buscar(s, celdaAnterior);
    if (r == 0 && Redistribuir(s)) goto reintento;
    return fin(r);
  }
  // Case B: every alternative of teachers for the whole line in turn; the
  // line's rings are placed one after another with each of them.
  constexpr int MaxLista = 20;
  int lista[MaxLista];
  int mejor = 0, mejorCuenta = 0;
  bool segundaFase = false;
  const int s0 = s;
  const int linea0 = Sesiones[s].Linea;
  int alternativa = 0;
  for (;;) {
    for (int& e : lista) e = -1;
    if (AsignarAlternativa(s, alternativa, &tomas) == 0) {
      if (segundaFase || alternativa == 0) return fin(0);
      segundaFase = true;
      alternativa = mejor;
      continue;
    }
    int colocados = 0;
    for (;;) {
      MostrarProgreso(s);
      const int r = Buscar(s, celdaAnterior);
      if (r != 0 && SesionEnCurso <= SesionInterrumpida) {
        // A stop request interrupted the search: the loop reports the ring.
        DevolverTomas(tomas);
        vista.DetenerRelojSesion();
        return r;
      }
      if (r == 0 && EstadoGeneracion != GenEnMarcha) return fin(0);
      if (r == 0 && !segundaFase) {
        if (colocados > mejorCuenta) {
          mejorCuenta = colocados;
          mejor = alternativa;
        }
        for (int k = 0; k < colocados; ++k)
          if (lista[k] >= 0) QuitarSesion(lista[k]);
        DevolverTomas(tomas);
        Control().RepintarCuadritos();
        s = s0;
        ++alternativa;
        break;
      }
      if (r == 0) {
        if (Redistribuir(s)) goto reintento;
        return fin(0);
      }
      lista[colocados++] = s;
      s = SaltarAnillo(s);
      bool mismaLinea = false;
      if (s > -1 && colocados < MaxLista) {
        if (Sesiones[s].NConFlex == SinValor) {
          if (s > 0)
            ParaMiembros(s, [&](int, TSesion& x) { mismaLinea = mismaLinea || x.Linea == linea0; });
        } else {
          mismaLinea = AnillosEquivalentes(s, s0) == 1;
        }
      }
      if (!mismaLinea) {
        SesionEnCurso = AnilloSuperior(s);
        return fin(1);
      }
    }
  }
}

}  // namespace generation
