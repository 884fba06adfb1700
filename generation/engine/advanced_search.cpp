/*
 * Advanced generation of a ring. ColocarAnilloAvanzadoRun values the current state, then runs
 * BuscarConPotencia at each power level. Each displacement tree found reaches
 * RegistrarCombinacionRun through the RegistrarCombinacion hook, which records its moves, drops
 * duplicates and values it. The combinations are then sorted by their totals, and either
 * combination 0 or the one chosen in the changes view is applied. A valuation adds up gaps,
 * forbidden and unwanted hours, preference failures, teachers below their minimum, weighting
 * failures and missing alternation, each times its global weight or a fixed factor.
 */
#include "generation/engine/advanced_search.h"

#include <cstring>
#include <utility>

#include "generation/engine/combinations.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/ring_search.h"
#include "generation/engine/run_loops.h"
#include "generation/engine/search_conditions.h"
#include "model/availability.h"
#include "model/measures.h"
#include "model/ring_walk.h"
#include "model/tables.h"
#include "model/text_utils.h"
#include "model/time_grid.h"

namespace generation {

using namespace model;

namespace {

// Entities of a table in use with an occupancy.
template <class F>
void EnUso(TRecurso* tabla, int num, int capacidad, F&& f) {
  // A null table is ignored, and the index stays below both num and capacidad.
  if (!tabla) return;
  for (int i = 0; i < num && i < capacidad; ++i)
    if (tabla[i].Id != SinValor && tabla[i].Ocupacion) f(i, tabla[i]);
}

void SumarHuecos(TRecurso* tabla, int num, int capacidad, TCombinacion& c) {
  EnUso(tabla, num, capacidad, [&](int i, TRecurso&) {
    int h = 0, p = 0, n = 0;
    ContarHuecos(tabla, i, h, p, n);
    // Each count is halved in integer arithmetic before the conversion, so an odd count rounds
    // down: 5 adds 2.
    c.huecos += static_cast<float>(h / 2);
    c.horasProhibidas += static_cast<float>(p / 2);
    c.horasNoDeseadas += static_cast<float>(n / 2);
  });
}

void SumarPreferenciasProfesores(TCombinacion& c) {
  EnUso(Profesores, NumProfesores, MaxProfesores, [&](int, TRecurso& r) {
    c.fallosPreferencias += static_cast<float>(ContarIncumplimientosPref(r.Ocupacion, r.CodigosPref));
  });
}

// The teachers below their daily minimum, the sessions that break the
// weighting and the alternation shortfall: the same in both valuations.
void SumarComunes(TCombinacion& c) {
  if (MinSesionesProf)
    EnUso(Profesores, NumProfesores, MaxProfesores, [&](int t, TRecurso&) {
      // A teacher counts as below the minimum when ComprobarMinimoSesiones returns 0.
      if (ComprobarMinimoSesiones(t, -1, -1, MinSesionesProf) == 0) c.profesoresBajoMinimo += 1.0f;
    });
  for (int i = 0; i <= UltimaSesion; ++i) {
    const TSesion& x = Sesiones[i];
    if (!LineaDeSesionValida(x.Linea) || x.Celda == NoColocada) continue;
    if (PesoPonder != 0 && ComprobarPonderacion(i, x.Celda, PonderacionMin) == 0) c.fallosPonderacion += 1.0f;
    // This adds 2 minus ComprobarAlternancia's result, so a result of 2 adds nothing and a result
    // of 0 adds 2.
    if (PesoAlter != 0) c.faltaAlternancia += static_cast<float>(2 - ComprobarAlternancia(i, x.Celda, 2));
  }
}

void Totalizar(TCombinacion& c) {
  // Preference failures weigh a fixed 100 and teachers below their minimum 1000. The other terms
  // weigh their global Peso value. The sum is added to total, so LimpiarValores must run first.
  c.total += static_cast<float>(PesoHuecos) * c.huecos + 100.0f * c.fallosPreferencias +
             1000.0f * c.profesoresBajoMinimo + static_cast<float>(PesoProhib) * c.horasProhibidas +
             static_cast<float>(PesoPrefer) * c.horasNoDeseadas + static_cast<float>(PesoPonder) * c.fallosPonderacion +
             static_cast<float>(PesoAlter) * c.faltaAlternancia;
}

void LimpiarValores(TCombinacion& c) {
  c.huecos = c.horasNoDeseadas = c.horasProhibidas = c.fallosPreferencias = 0.0f;
  c.profesoresBajoMinimo = c.fallosPonderacion = c.faltaAlternancia = c.total = 0.0f;
}

void Valorar(TCombinacion& c) {
  SumarHuecos(Profesores, NumProfesores, MaxProfesores, c);
  SumarHuecos(Grupos, NumGrupos, MaxGrupos, c);
  SumarHuecos(Aulas, NumAulas, MaxAulas, c);
  SumarPreferenciasProfesores(c);
  // The lines' own grids with their codes over the cells of each session.
  char cuadro[CeldasPorCapa];
  for (int i = 0; i <= UltimaSesion; ++i) {
    const TSesion& x = Sesiones[i];
    if (!LineaDeSesionValida(x.Linea) || x.Celda == NoColocada) continue;
    const TLineaAsig* l = AccederLineaAsig(x.Linea);
    if (!l) continue;
    std::memcpy(cuadro, l->Cuadro, sizeof cuadro);
    MezclarCodigosPref(cuadro, l->CodigosPref, 0);
    int prohibidas = 0, noDeseadas = 0;
    // The cells run from the session's first cell for its length and stop at the end of the layer.
    for (int k = x.Celda; k < x.Celda + x.Longitud && k < CeldasPorCapa; ++k) {
      // A code at or above 'x' counts as both forbidden and unwanted, because it is also at or
      // above 'p'.
      if (cuadro[k] >= 'x') ++prohibidas;
      if (cuadro[k] >= 'p') ++noDeseadas;
    }
    c.horasProhibidas += static_cast<float>(prohibidas / 2);
    c.horasNoDeseadas += static_cast<float>(noDeseadas / 2);
  }
  SumarComunes(c);
  Totalizar(c);
}

void RegistrarHook(TNodoDesplazamiento* raiz) { RegistrarCombinacionRun(raiz); }

bool MismosMovimientos(const TCombinacion& a, const TCombinacion& b, int m) {
  for (int k = 0; k < m; ++k) {
    const TMovimiento& x = a.movimientos[k];
    const TMovimiento& y = b.movimientos[k];
    if (x.sesion != y.sesion || x.celdaOrigen != y.celdaOrigen || x.celdaDestino != y.celdaDestino) return false;
  }
  return true;
}

}  // namespace

void InstalarGeneracionAvanzada() {
  ColocarAnilloAvanzado = ColocarAnilloAvanzadoRun;
  RegistrarCombinacion = RegistrarHook;
}

void RegistrarCombinacionRun(const TNodoDesplazamiento* raiz) {
  // The count is saved because VaciarCombinaciones(1) may change NumCombinaciones, and it is
  // restored right after.
  const int n = NumCombinaciones;
  // Once the table is full, further trees are ignored.
  if (n >= MaxCombinaciones) return;
  VaciarCombinaciones(1);
  NumCombinaciones = n;
  // A tree from which no moves were recorded is ignored.
  if (AnotarMovimientos(raiz) == 0) return;
  TCombinacion& actual = Combinaciones[MovimientosActuales];
  const int m = actual.numMovimientos;
  // A tree is a duplicate when an existing combination has at least as many moves and its first m
  // moves are equal. An existing 3-move combination drops a new 2-move one that matches its first
  // two moves.
  for (int c = 0; c < n; ++c)
    if (Combinaciones[c].numMovimientos >= m && MismosMovimientos(Combinaciones[c], actual, m)) return;
  TCombinacion& nueva = Combinaciones[n];
  std::memcpy(nueva.movimientos, actual.movimientos, sizeof nueva.movimientos);
  nueva.numMovimientos = actual.numMovimientos;
  LimpiarValores(nueva);
  Valorar(nueva);
  NumCombinaciones = n + 1;
  Vista().MostrarEtiqueta(TEtiqueta::CombEncontradas, std::to_string(NumCombinaciones));
}

void ValorarEstadoActual() {
  // The ValoracionActual slot counts only teachers' gaps, preferences and the common terms. It
  // leaves out group and room gaps and the lines' own grids, which Valorar includes.
  TCombinacion& c = Combinaciones[ValoracionActual];
  c.numMovimientos = 0;
  LimpiarValores(c);
  SumarHuecos(Profesores, NumProfesores, MaxProfesores, c);
  SumarPreferenciasProfesores(c);
  SumarComunes(c);
  Totalizar(c);
}

int CompararCombinaciones(int a, int b) {
  // The result is -1 when a has the smaller total, 1 when it has the larger, and 0 when the totals
  // are equal.
  const float d = Combinaciones[b].total - Combinaciones[a].total;
  if (d == 0.0f) return 0;
  return d > 0.0f ? -1 : 1;
}

void IntercambiarCombinaciones(int a, int b) { std::swap(Combinaciones[a], Combinaciones[b]); }

int ColocarAnilloAvanzadoRun(int s, int celdaAnterior) {
  ValorarEstadoActual();
  VaciarCombinaciones(0);
  RaizArbol = nullptr;
  // These globals are reset before each search.
  AlternanciaMax = AlternanciaMin = 0;
  MinSesionesActual = 0;
  Control().MostrarNiveles(0, 0, 0, 0, 0);
  for (int p = 0; p < Potencia; ++p) {
    Control().MostrarNiveles(p + 1, 0, 0, 0, 0);
    // A negative result from BuscarConPotencia abandons the ring with 0.
    if (BuscarConPotencia(s, celdaAnterior, p, 0, 0, 0, 0) < 0) return 0;
  }
  const bool flexible = Sesiones[s].NConFlex != SinValor;
  // With no combination the result is 0, and the stopped look is shown only for a ring without
  // NConFlex.
  if (NumCombinaciones == 0) {
    if (!flexible) Vista().AspectoParado();
    return 0;
  }
  OrdenarShell(NumCombinaciones, CompararCombinaciones, IntercambiarCombinaciones);
  const bool editada = ModoGeneracion == "PonerEditada" || ModoGeneracion == "MoverEditada";
  if (OpcionMostrarCambios) {
    // A result of 3 stops the run and 2 rejects the changes. Any other result is negated into the
    // index applied, so a result of -2 applies combination 2.
    const int r = Vista().MostrarCambios(2);
    if (r == 3) {
      Vista().Parar();
      return 0;
    }
    if (r == 2) {
      // In the edited modes the dialog closes once a choice is made, applied or not.
      if (editada) Vista().Salir();
      return 0;
    }
    AplicarCombinacion(-r);
    if (editada) {
      Vista().Salir();
      return 0;
    }
    // A stop asked while the view was open becomes GenPararTrasCombinacion once the combination is
    // applied.
    if (EstadoGeneracion == GenParar) EstadoGeneracion = GenPararTrasCombinacion;
  } else {
    AplicarCombinacion(0);
  }
  if (!flexible) Vista().AspectoEnMarcha();
  return 1;
}

}  // namespace generation
