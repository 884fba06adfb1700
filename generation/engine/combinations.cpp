/*
 * Keeps the fixed table of move combinations and the nodes of the displacement tree. Nodes are
 * allocated and freed while MemoriaUsada tracks them. A tree's moves are appended depth first to
 * the working record at MovimientosActuales, and a stored record is applied later by taking rings
 * out and then placing them through the model.
 */
#include "generation/engine/combinations.h"

#include <new>

#include "generation/engine/generation_state.h"
#include "model/rings.h"

namespace generation {

TCombinacion Combinaciones[205];
int NumCombinaciones = 0;

namespace {

// Resets every move to {-1, -1, -1} and every valuation to zero.
void Vaciar(TCombinacion& c) {
  for (TMovimiento& m : c.movimientos) m = {-1, -1, -1};
  c.numMovimientos = 0;
  c.huecos = c.horasNoDeseadas = c.horasProhibidas = c.fallosPreferencias = 0.0f;
  c.profesoresBajoMinimo = c.fallosPonderacion = c.faltaAlternancia = c.total = 0.0f;
}

// Counts the non-empty entries of the whole subtree, recursing into each child. AnotarMovimientos
// uses this count to reject a tree before appending any of it.
int ContarMovimientos(const TNodoDesplazamiento* nodo) {
  int n = 0;
  for (const TEntradaNodo& e : nodo->entradas) {
    if (e.sesion != -1) ++n;
    if (e.hijo) n += ContarMovimientos(e.hijo);
  }
  return n;
}

void Anotar(const TNodoDesplazamiento* nodo, TCombinacion& c) {
  for (const TEntradaNodo& e : nodo->entradas) {
    if (e.sesion != -1) c.movimientos[c.numMovimientos++] = {e.sesion, e.celdaElegida, e.celdaAnterior};
    if (e.hijo) Anotar(e.hijo, c);
  }
}

}  // namespace

// The full clearing stops at the working record, so the ValoracionActual record is never touched
// here.
void VaciarCombinaciones(int soloActual) {
  if (soloActual == 1) {
    Vaciar(Combinaciones[MovimientosActuales]);
  } else {
    for (int i = 0; i <= MovimientosActuales; ++i) Vaciar(Combinaciones[i]);
  }
  NumCombinaciones = 0;
}

TNodoDesplazamiento* NuevoNodo(TNodoDesplazamiento* padre) {
  auto* nodo = new (std::nothrow) TNodoDesplazamiento;
  if (!nodo) return nullptr;
  // Every entry points back to padre. The estimate grows by MemoriaNodo per node whatever the
  // node's real size.
  for (TEntradaNodo& e : nodo->entradas) e = {-1, -1, -1, nullptr, padre};
  MemoriaUsada += MemoriaNodo;
  return nodo;
}

void LiberarNodo(TNodoDesplazamiento* nodo) {
  if (!nodo) return;
  // Recursion depth equals the tree's depth. Each child pointer is reset after its subtree is
  // freed.
  for (TEntradaNodo& e : nodo->entradas) {
    LiberarNodo(e.hijo);
    e.hijo = nullptr;
  }
  delete nodo;
  MemoriaUsada -= MemoriaNodo;
}

int AnotarMovimientos(const TNodoDesplazamiento* nodo) {
  if (!nodo) return 1;
  TCombinacion& c = Combinaciones[MovimientosActuales];
  // For example, a record holding 195 moves and a tree with 6 moves gives 201 > 200, so the result
  // is 0 and the record is left unchanged.
  if (c.numMovimientos < 0 || c.numMovimientos + ContarMovimientos(nodo) > MaxMovimientos) return 0;
  Anotar(nodo, c);
  return 1;
}

void AplicarCombinacion(int c) {
  if (c < 0 || c > MovimientosActuales) return;
  const TCombinacion& comb = Combinaciones[c];
  // Clamps the stored count to 0..MaxMovimientos before indexing the moves.
  int n = comb.numMovimientos < 0 ? 0 : (comb.numMovimientos > MaxMovimientos ? MaxMovimientos : comb.numMovimientos);
  for (int i = n - 1; i >= 0; --i) {
    const TMovimiento& m = comb.movimientos[i];
    if (m.sesion != -1 && m.celdaOrigen != -1) model::QuitarSesion(m.sesion);
  }
  // This runs as a second pass, so every ring with an origin is already out before any ring is
  // placed.
  for (int i = n - 1; i >= 0; --i) {
    const TMovimiento& m = comb.movimientos[i];
    if (m.sesion != -1 && m.celdaDestino != -1) model::ColocarSesion(m.sesion, m.celdaDestino);
  }
}

}  // namespace generation
