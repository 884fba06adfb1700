/*
 * Explains a manual move before it is made by turning the results of the placement and preference
 * tests into lines of cambios, one per consequence. AnalizarMovimiento takes either the copied
 * free text or the copied ring. For a ring it walks each block start of the ring, stops at the
 * first impossible one, and then lists the rings that must leave. Every step also records moves in
 * the working combination through Anotar. AnotarSesionesDesplazadas later reads those moves back
 * to fill SesionesDesplazadas.
 */
#include "generation/engine/move_analysis.h"

#include <cstdio>
#include <cstring>

#include "generation/engine/combinations.h"
#include "generation/engine/member_test.h"
#include "generation/engine/run_loops.h"
#include "model/availability.h"
#include "model/manual_edit.h"
#include "model/measures.h"
#include "model/ring_walk.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/text_utils.h"
#include "model/time_grid.h"
#include "services/translation.h"

namespace generation {

using namespace model;

int CombinacionActual = 0;

namespace {

// The working combination of the current manual move, which Anotar appends to and
// AnotarSesionesDesplazadas reads.
TCombinacion& Actuales() { return Combinaciones[MovimientosActuales]; }

// Appends one move (session, target cell, source cell), treating a negative count as an empty
// list. A move beyond MaxMovimientos is dropped silently. While there is room, the entry after the
// last one is set to -1 so that readers that stop at a -1 session also stop there.
void Anotar(int sesion, int destino, int origen) {
  TCombinacion& c = Actuales();
  if (c.numMovimientos < 0) c.numMovimientos = 0;
  if (c.numMovimientos >= MaxMovimientos) return;
  c.movimientos[c.numMovimientos++] = {sesion, destino, origen};
  if (c.numMovimientos < MaxMovimientos) c.movimientos[c.numMovimientos] = {-1, -1, -1};
}

std::string T(const char* clave, const char* defecto) { return shell::TraducirTexto(clave, defecto); }

std::string AbrevP(int i) { return AbrevEntidad(Profesores, MaxProfesores, i); }
std::string AbrevG(int i) { return AbrevEntidad(Grupos, MaxGrupos, i); }
std::string AbrevA(int i) { return AbrevEntidad(Aulas, MaxAulas, i); }
// Empty for a missing table or an index outside it. strnlen caps the length at LongAbrev because
// ABREV need not end in a terminator.
std::string AbrevAsig(int i) {
  if (!NombresAsig || i < 0 || i >= MaxNombresAsig) return {};
  return std::string(NombresAsig[i].ABREV, strnlen(NombresAsig[i].ABREV, LongAbrev));
}

// A preference text for a line: the codes written back with every control
// character shown as '-'.
std::string TextoPref(const char* codigos) {
  char texto[LongMacroPref + 1] = {};
  DecodificarPref(codigos, texto);
  for (char* p = texto; *p; ++p)
    if (static_cast<unsigned char>(*p) < 32) *p = '-';
  return texto;
}

// The translated format string is filled with args; defecto is passed as well, alongside the
// translated text.
std::string Formato(const char* clave, const char* defecto, const std::vector<shell::ArgumentoTexto>& args) {
  return shell::FormatearTexto(T(clave, defecto), defecto, args);
}

}  // namespace

std::string CabeceraDesplazados() { return T("SNecDespl", "Es necesario desplazar:") + " "; }

namespace {

// The lines "Es necesario desplazar:" and one per block of each listed ring,
// recording each ring's move out. todas: every block start, whatever its line.
void ListarDesplazados(TListaCambios& cambios, const int* lista, int& desplazar, bool todas) {
  // The header is written only when some entry is set. The scan covers the whole list rather than
  // stopping at the first -1.
  bool alguna = false;
  for (int i = 0; i < LongListaDesplazados; ++i) alguna = alguna || lista[i] != -1;
  if (alguna) AnadirLineaCambios(cambios, CabeceraDesplazados());
  for (int i = 0; i < LongListaDesplazados; ++i) {
    if (lista[i] == -1) continue;
    // menor becomes the smallest Siguiente among valid members, which picks the member
    // BuscarUltimoMiembro starts from. origen becomes the lowest placed cell of the ring, or stays
    // 1000 when no member is placed.
    int menor = -1, origen = 1000;
    RecorrerAnillo(lista[i], [&](int q) {
      const TSesion& o = Sesiones[q];
      if (LineaDeSesionValida(o.Linea) && (menor < 0 || o.Siguiente < menor)) menor = o.Siguiente;
      if (o.Celda >= 0 && o.Celda < origen) origen = o.Celda;
      return true;
    });
    Anotar(BuscarUltimoMiembro(menor >= 0 ? menor : lista[i]), -1, origen);
    RecorrerAnillo(lista[i], [&](int q) {
      const TSesion& o = Sesiones[q];
      // Only block starts (Ordinal 0) are listed. Unless todas is set, members whose Linea is
      // SinValor are also left out.
      if ((todas || o.Linea != SinValor) && o.Ordinal == 0)
        AnadirLineaCambios(cambios, " - " + DescribirSesionBreve(q));
      return true;
    });
    desplazar = 1;
  }
}

void AnalizarTexto(TListaCambios& cambios, int celda, int& desplazar, int* lista) {
  const TTextoLibre& copia = TextoCopiado;
  // The codes -1..-6 map to forbidden or undesired cells of the copied text's group, teacher and
  // room, in that order. Any other answer adds no line.
  switch (ComprobarPrefCopiada(celda)) {
    case -1:
      AnadirLineaCambios(cambios, T("SCeldaProhibGrupo", "Celda prohibida para el grupo") + " " + AbrevG(copia.Grupo));
      desplazar = 1;
      break;
    case -2:
      AnadirLineaCambios(cambios,
                         T("SCeldaProhibProfe", "Celda prohibida para el profesor ") + " " + AbrevP(copia.Profesor));
      desplazar = 1;
      break;
    case -3:
      AnadirLineaCambios(cambios, T("SCeldaProhibAula", "Celda prohibida para el aula ") + " " + AbrevA(copia.Aula));
      desplazar = 1;
      break;
    case -4:
      AnadirLineaCambios(cambios, T("SCeldaNoDeseGrupo", "Celda no deseada por el grupo") + " " + AbrevG(copia.Grupo));
      desplazar = 1;
      break;
    case -5:
      AnadirLineaCambios(cambios,
                         T("SCeldaNoDeseProfe", "Celda no deseada por el profesor") + " " + AbrevP(copia.Profesor));
      desplazar = 1;
      break;
    case -6:
      AnadirLineaCambios(cambios, T("SCeldaNoDeseAula", "Celda no deseada para el aula") + " " + AbrevA(copia.Aula));
      desplazar = 1;
      break;
    default:
      break;
  }
  // Two indices count as equal only when both are valid, so two unset fields never make a text
  // match.
  auto igual = [](int a, int b) { return IndiceValido(a) && IndiceValido(b) && a == b; };
  const int dosH = 2 * NumHoras;
  for (int i = 0; i < MaxTextosLibres; ++i) {
    const TTextoLibre& t = TextosLibres[i];
    // A free text at the same cell is removed when it shares a valid teacher, group or room with
    // the copied text.
    if (t.Celda != celda || celda < 0) continue;
    if (!igual(t.Profesor, copia.Profesor) && !igual(t.Grupo, copia.Grupo) && !igual(t.Aula, copia.Aula)) continue;
    const char* defecto = "Se eliminará un texto del prof: %s grupo: %s y aula: %s. dia: %d hora: %1.1f";
    // Day and hour come from the cell. For example, with NumHoras 6 (dosH 12), cell 15 gives day
    // 15/12+1 = 2 and hour (3+2)/2 = 2.5. Both are 0 when there are no hours.
    AnadirLineaCambios(cambios, Formato("SElimTexto", defecto,
                                        {AbrevP(t.Profesor), AbrevG(t.Grupo), AbrevA(t.Aula),
                                         static_cast<long long>(dosH > 0 ? celda / dosH + 1 : 0),
                                         dosH > 0 ? ((celda % dosH) + 2) / 2.0 : 0.0}));
    // 20000 marks the move of a free text rather than a session, and AnotarSesionesDesplazadas
    // skips it.
    Anotar(20000, -1, t.Celda);
    desplazar = 1;
  }
  ListarDesplazados(cambios, lista, desplazar, true);
}

}  // namespace

void AnalizarMovimiento(TListaCambios& cambios, int slot, int& imposible, int& desplazar, int* lista) {
  cambios.Imposible = 0;
  // The text path runs when no session is copied and the copied text has a cell. It never sets
  // imposible itself; it only copies the caller's value into cambios.
  if (SesionCopiada < 0 && TextoCopiado.Celda >= 0) {
    AnalizarTexto(cambios, slot, desplazar, lista);
    cambios.Imposible = imposible;
    return;
  }
  const TSesion* copiada = AccederSesion(SesionCopiada);
  if (!copiada) {
    AnadirLineaCambios(cambios, T("SSesDesc", "Sesión desconocida."));
    cambios.Imposible = imposible = 1;
    return;
  }
  if (copiada->Celda != NoColocada) {
    AnadirLineaCambios(cambios, T("SSesColoc", "Sesión ya colocada."));
    cambios.Imposible = imposible = 1;
    return;
  }
  // The whole ring's move to slot is recorded once, through its last member, with no source cell.
  Anotar(BuscarUltimoMiembro(SesionCopiada), slot, -1);
  RecordarAula = -1;

  bool fin = false;
  RecorrerAnillo(SesionCopiada, [&](int l) {
    const TSesion& L = Sesiones[l];
    // Only block starts are explained; the other members of each block are covered by their start.
    if (L.Ordinal != 0) return true;
    const bool real = LineaDeSesionValida(L.Linea);
    const std::string descripcion = DescribirSesionBreve(l);
    if (real) {
      std::string linea = T("SParaPoner", "Para poner") + " " + descripcion;
      if (slot != -1) linea += " -> " + TextoDiaHora(slot);
      AnadirLineaCambios(cambios, linea);
    }
    // The placement code packs flags above 256 and the number of rings to leave below it. For
    // example, 515 gives flags 2 and 3 rings. Members whose line is not valid get 0, which means
    // no flags and no rings.
    const int codigo = real ? AnalizarColocacion(l, slot, lista) : 0;
    const int flags = codigo / 256, anillos = codigo % 256;
    if (anillos >= MaxDesplazados) {
      imposible = 1;
      AnadirLineaCambios(cambios, T("SExcesoSesDespl", "Exceso de sesiones para desplazar."));
    }
    if (flags & ColNoCabe) {
      imposible = 1;
      AnadirLineaCambios(cambios, T("SParteNoCabe", "Parte de la sesión no cabe."));
    }
    if (flags & ColFija) {
      imposible = 1;
      for (int w = 0; w <= UltimaSesion && w < MaxSesiones; ++w) {
        const TSesion& o = Sesiones[w];
        // Names every fixed session at the slot that shares the member's group, teacher or room.
        if ((o.Grupo == L.Grupo || o.Profesor == L.Profesor || o.Aula == L.Aula) && o.Celda == slot &&
            (o.Estado & SesFija))
          AnadirLineaCambios(cambios, Formato("SDesplazarSesFija", "Es necesario desplazar una sesión fija: (%s)",
                                              {DescribirSesionBreve(w)}));
      }
    }
    if (flags & ColSinProfesor) {
      imposible = 1;
      // The search's words for it, the lesson's columns closed up so that
      // the line fits the viewer: outside a connection, NCon is no number.
      AnadirLineaCambios(cambios, BlancosJuntos(TextoSinProfesor(l)));
    }
    cambios.Imposible = imposible;
    // The first impossible block start ends the walk, and fin makes the caller skip the displaced
    // list.
    if (imposible) {
      fin = true;
      return false;
    }
    // The subject's column of the description (its first 10 characters),
    // without the blanks that pad it to the group's column.
    std::string corta = descripcion.substr(0, 10);
    // When the column is all blanks, find_last_not_of returns npos, npos + 1 wraps to 0, and the
    // whole string is erased, leaving it empty.
    corta.erase(corta.find_last_not_of(' ') + 1);
    auto aviso = [&](const std::string& texto) {
      AnadirLineaCambios(cambios, texto);
      desplazar = 1;
    };
    if (flags & ColYaEnDia) aviso(corta + T("SYaExiste", ", ya existe en ese día."));
    if (flags & ColMaxHorasDia)
      aviso(T("SMasHosrasProf", "Más horas de las permitidas por profesor y día para ") + " " + AbrevP(L.Profesor));
    if (flags & ColSobreCorte) aviso(corta + T("SSobreCorte", ", se colocará sobre un corte."));
    if (flags & ColEdificioProf) aviso(corta + T("SCambioEdifProf", ", cambiará de edificio el profesor."));
    if (flags & ColEdificioGrupo) aviso(corta + T("SCambioEdifGrup", ", cambiará de edificio el grupo."));
    if (real) {
      bool colocada = false;
      // Alternation is only judged once some session of the same line is already placed; the
      // member warns when the test answers below 2.
      for (int w = 0; w <= UltimaSesion && w < MaxSesiones && !colocada; ++w)
        colocada = Sesiones[w].Linea == L.Linea && Sesiones[w].Celda >= 0;
      if (colocada && ComprobarAlternancia(l, slot, 2) < 2)
        aviso(T("SAterNoCumple", "La alternancia no se cumple para") + " " + descripcion.substr(0, 9));
    }
    // The group, teacher and room named in the preference lines follow this order: reassigned
    // first, then the member's own, then the chosen one for teacher and room.
    const int G = IndiceValido(L.GrupoReasignado) ? L.GrupoReasignado : L.Grupo;
    const int P = IndiceValido(L.ProfesorReasignado) ? L.ProfesorReasignado
                  : IndiceValido(L.Profesor)         ? L.Profesor
                                                     : L.ProfesorElegido;
    const int A = IndiceValido(L.AulaReasignada) ? L.AulaReasignada
                  : IndiceValido(L.Aula)         ? L.Aula
                                                 : L.AulaElegida;
    // Empty when the table is missing or the index is invalid or beyond its capacity, so the
    // format still fills.
    auto pref = [](const TRecurso* tabla, int capacidad, int i) {
      return tabla && IndiceValido(i) && i < capacidad ? TextoPref(tabla[i].CodigosPref) : std::string();
    };
    const std::string asig = AbrevAsig(L.NombreAsig);
    switch (ComprobarPrefSesion(l, slot)) {
      case -1: aviso(T("SCeldaProhibGrupo", "Celda prohibida para el grupo") + " " + AbrevG(G)); break;
      case -2: aviso(T("SCeldaProhibProfe", "Celda prohibida para el profesor") + " " + AbrevP(P)); break;
      case -3: aviso(T("SCeldaProhibAula", "Celda prohibida para el aula") + " " + AbrevA(A)); break;
      case -4: aviso(T("SCeldaNoDeseGrupo", "Celda no deseada por el grupo") + " " + AbrevG(G)); break;
      case -5: aviso(T("SCeldaNoDeseProfe", "Celda no deseada por el profesor") + " " + AbrevP(P)); break;
      case -6: aviso(T("SCeldaNoDeseAula", "Celda no deseada para el aula") + " " + AbrevA(A)); break;
      case -7: aviso(T("SCeldaProhibAsig", "Celda prohibida para la asignatura") + " " + asig); break;
      case -8: aviso(T("SCeldaNoDeseAsig", "Celda no deseada para la asignatura") + " " + asig); break;
      case -10:
        aviso(Formato("SNoPrefGrup", "No se cumplen pref (%s) del grupo %s", {pref(Grupos, MaxGrupos, G), AbrevG(G)}));
        break;
      case -11:
        aviso(Formato("SNoPrefProf", "No se cumplen pref (%s) del profesor %s",
                      {pref(Profesores, MaxProfesores, P), AbrevP(P)}));
        break;
      case -12:
        aviso(Formato("SNoPrefAula", "No se cumplen pref (%s) del aula %s", {pref(Aulas, MaxAulas, A), AbrevA(A)}));
        break;
      case -13:
        aviso(Formato("SNoPrefAsig", "No se cumplen pref (%s) de la asignatura %s",
                      {real ? TextoPref(LineasAsig[L.Linea].CodigosPref) : std::string(), asig}));
        break;
      default: break;
    }
    return true;
  });
  if (fin) return;
  // todas is false here, so displaced members without a line are left out of the list.
  ListarDesplazados(cambios, lista, desplazar, false);
  cambios.Imposible = imposible;
}

void AnotarSesionesDesplazadas() {
  for (int& s : SesionesDesplazadas) s = -1;
  const TCombinacion& c = Actuales();
  int n = 0;
  for (int j = 0; j < c.numMovimientos && j < MaxMovimientos; ++j) {
    const TMovimiento& m = c.movimientos[j];
    // Only moves out (no target cell) of real sessions count; the free-text marker and unset
    // entries are skipped.
    if (m.sesion < 0 || m.sesion == 20000 || m.celdaDestino != -1) continue;
    bool despues = false;
    // A session that moves again later in the combination is kept only at its last move, so each
    // ring enters SesionesDesplazadas at most once. Entries beyond LongSesionesDesplazadas are
    // dropped.
    for (int k = j + 1; k < c.numMovimientos && k < MaxMovimientos && !despues; ++k)
      despues = c.movimientos[k].sesion == m.sesion;
    if (!despues && n < LongSesionesDesplazadas) SesionesDesplazadas[n++] = m.sesion;
  }
  CombinacionActual = MovimientosActuales;
}

}  // namespace generation
