#pragma once
// The search that places one ring of sessions: candidate anchor cells in a
// fixed order of preference, a cell where the ring fits taken at once, a
// cell where it fits after at most ten other rings make room taken by
// placing those rings elsewhere one level deeper, the depth bounded by the
// power; around it, the relaxation of the conditions one level at a time.

#include <cstdint>

#include "generation/engine/combinations.h"

namespace generation {

// The root of the search in progress (null between searches), the power of
// the current try, the current level of the minimum-sessions condition and
// the result flag of BuscarEnArbol.
extern TNodoDesplazamiento* RaizArbol;
extern uint8_t PotenciaActual;
extern uint8_t MinSesionesActual;
extern int EncontradoEnArbol;

// Advanced generation records every complete placement through this hook
// (null: nothing is recorded).
extern void (*RegistrarCombinacion)(TNodoDesplazamiento* raiz);

// The advanced search (every complete placement recorded and valued), set
// by the part that builds it; null: advanced generation falls back to the
// normal search.
extern int (*ColocarAnilloAvanzado)(int s, int celdaAnterior);

// The advanced search when GenAvanzada is set, else the normal one.
int ColocarAnilloSegunModo(int s, int celdaAnterior);

// A candidate list holds one entry per cell of the week and a final -1.
inline constexpr int LongListaCeldas = 281;
// Result of EvaluarCelda for a cell the ring cannot take.
inline constexpr int CeldaImposible = 11;

// Places the ring of s anywhere but at celdaAnterior (-1: anywhere),
// relaxing the conditions from their Max to their Min levels and raising
// the power first. 1 when placed (or when the search was interrupted), 0
// when every level and power failed.
int ColocarAnilloNormal(int s, int celdaAnterior);

// One try of the search at power p (0-based) and the given levels: no
// session locked (the locks of earlier tries were theirs), the stray cells
// of the rooms the ring may take freed, a root node for the ring of s
// (anywhere but celdaAnterior), Desplazar, the tree freed. The result of Desplazar, or
// SinMemoriaRaiz (after the lack-of-memory report; the run is stopped) or
// SinAncla (s has no valid member). Shared with advanced generation.
inline constexpr int SinMemoriaRaiz = -1;
inline constexpr int SinAncla = -2;
int BuscarConPotencia(int s, int celdaAnterior, int p, int pond, int alt, int cont, int pref);

// Places every entry of nodo at depth profundidad (0: nothing may be
// displaced); 1 when every entry was placed.
int Desplazar(TNodoDesplazamiento* nodo, int profundidad, int pond, int alt, int cont, int pref);

// Whether the ring of s fits with its anchor at celda: 11 impossible,
// otherwise the number of rings in lista (LongListaDesplazados entries)
// that must leave first. With soloSinDesplazar only a cell that displaces
// nothing is of use (the last level of a search): where the tests change
// nothing else, the evaluation stops as impossible at the first ring that
// would have to leave; the answer is 0 exactly when it would be 0 without it.
int EvaluarCelda(int s, int celda, int pond, int alt, int cont, int pref, int* lista, bool soloSinDesplazar = false);

// The candidate anchor cells of the ring of s, in search order, followed by
// -1 (celdas holds LongListaCeldas entries); returns how many it listed.
int ListarCeldasCandidatas(int s, int* celdas);
void AnadirCandidata(int s, int dia, int k, char* cuadro, char clase, int* celdas, int& n);
int CabeEnDia(int miembro, int dia, int k);
// The first day on which the teacher of s has the fewest occupied cells.
int DiaInicial(int s);

// EncontradoEnArbol := 1 when s is a member of a ring of the tree.
void BuscarEnArbol(const TNodoDesplazamiento* nodo, int s);
// Takes off every ring the node placed and puts the displaced ones back.
// ReponerDesplazados puts the rings back without asking the judge again
// (ReponerAnillo): only after QuitarColocados over the same node.
void QuitarColocados(TNodoDesplazamiento* nodo);
void ReponerDesplazados(TNodoDesplazamiento* nodo);
void DeshacerNodo(TNodoDesplazamiento* nodo);

// Locks every valid member for the search under way (BloqueadaEnBusqueda),
// or unlocks it; the state flags are left as they are.
void BloquearAnillo(int s);
void DesbloquearAnillo(int s);

}  // namespace generation
