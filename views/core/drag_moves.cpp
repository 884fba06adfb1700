/*
 * Carries out a drag move on a timetable in two calls: AgarrarCelda at the press records in shared
 * view state the member occupying the origin cell and its free text, and MoverAgarrado at the
 * release uses them. MoverAgarrado values the timetable, records the ring's move, takes the
 * grabbed ring or text out and hands it to a placement callback, putting it back when that
 * callback refuses. PegarSesionSinVisor is one such callback: it checks every cell of the ring
 * with CabeAnillo, places it and undoes the placement when AulasOcupadas finds a room not held.
 * The room choices of variable-room members are saved before the removal and restored after a
 * refusal.
 */
#include "views/core/drag_moves.h"

#include <cstring>
#include <vector>

#include "generation/engine/advanced_search.h"
#include "generation/engine/combinations.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "shell/core/translation.h"
#include "views/core/grid_geometry.h"
#include "views/core/view_state.h"

namespace views {
namespace {

using model::Sesiones;

// The cells one step of a ring's offset spans: 2 without half hours, 1 with them; e.g. DesplBloque
// 0 and Ordinal 2 put a member at celda + 4 without half hours.
int Unidad() { return 2 - (model::MediasHoras ? 1 : 0); }

// Where member m goes when its ring's anchor goes to celda.
int CeldaMiembro(const model::TSesion& m, int celda) { return celda + (m.DesplBloque + m.Ordinal) * Unidad(); }

// A null table forbids nothing; only a 'z' byte at the cell forbids it.
bool Prohibida(const char* cuadro, int celda) { return cuadro && cuadro[celda] == 'z'; }

// Every cell of every member of the ring of s, anchored at celda, is on the
// anchor's day and allowed by the line, group and teacher, and the judge of
// the occupancy lets the ring in there (AnilloCabe: no other ring holds a
// group or teacher at any minute of it, and every room takes it).
bool CabeAnillo(int s, int celda) {
  // With no anchor found the ring cannot be placed at all.
  const int ancla = model::BuscarPrimerMiembro(s);
  if (ancla < 0) return false;
  const int dia = model::DiaDeCelda(celda);
  bool cabe = true;
  model::RecorrerAnillo(ancla, [&](int m) {
    const model::TSesion& x = Sesiones[m];
    // Invalid members are passed over without any check.
    if (SesionValida(m) < 0) return true;
    const int inicio = CeldaMiembro(x, celda);
    const int g = model::ObtenerGrupoSesion(x), p = model::ObtenerProfesorSesion(x);
    for (int c = inicio; c < inicio + x.Longitud && cabe; ++c) {
      // Example: a member of length 3 starting on the day's last slot runs into the next day or
      // past 2 * NumHoras and fails the ring.
      if (c < 0 || c >= model::CeldasPorCapa || model::DiaDeCelda(c) != dia ||
          model::FranjaDeCelda(c) >= 2 * model::NumHoras) {
        cabe = false;
        break;
      }
      // Group and teacher tables are only consulted for indices inside their counts.
      if (Prohibida(model::LineasAsig[x.Linea].Cuadro, c)) cabe = false;
      if (g >= 0 && g < model::NumGrupos && Prohibida(model::Grupos[g].Cuadro, c)) cabe = false;
      if (p >= 0 && p < model::NumProfesores && Prohibida(model::Profesores[p].Cuadro, c)) cabe = false;
    }
    return cabe;
  });
  // AnilloCabe is asked only after every per-cell check has passed.
  return cabe && model::AnilloCabe(ancla, celda);
}

// After placing: every member whose room can take it holds a room layer.
bool AulasOcupadas(int s) {
  // Lets each occupancy entry be tested for membership in this ring.
  const model::AnilloConocido anillo(s);
  bool bien = true;
  model::RecorrerAnillo(s, [&](int m) {
    const model::TSesion& x = Sesiones[m];
    if (SesionValida(m) < 0) return true;
    // A valid member still unplaced after the placement fails the whole check.
    if (x.Celda < 0) {
      bien = false;
      return false;
    }
    const int a = model::ObtenerAulaSesion(x);
    // Members with no room, an out-of-range room, or a room without an occupancy table are not
    // checked.
    if (a < 0 || a >= model::NumAulas || !model::Aulas[a].Ocupacion) return true;
    const model::TRecurso& aula = model::Aulas[a];
    for (int c = x.Celda; c < x.Celda + x.Longitud && c < model::CeldasPorCapa; ++c) {
      // Cells where the room has no capacity are not required to be held.
      if (model::CapacidadAula(aula.Cuadro, c, 1) == 0) continue;
      bool dentro = false;
      // A cell counts as held when any room layer holds some member of this ring there.
      for (int n = 0; n < model::NumCapasAula && !dentro; ++n)
        dentro = anillo.Contiene(aula.Ocupacion[n * model::CeldasPorCapa + c]);
      if (!dentro) bien = false;
    }
    return bien;
  });
  return bien;
}

// Only members whose room is Variable are touched; guardar copies the chosen room to AulaGuardada,
// otherwise the saved room is copied back.
void SalvarAulas(int s, bool guardar) {
  model::RecorrerAnillo(s, [&](int m) {
    model::TSesion& x = Sesiones[m];
    if (x.Aula == model::Variable) {
      if (guardar)
        x.AulaGuardada = x.AulaElegida;
      else
        x.AulaElegida = x.AulaGuardada;
    }
    return true;
  });
}

void ContarUsos(int s) {
  model::RecorrerAnillo(s, [&](int m) {
    // Only valid members that hold a cell are counted.
    if (SesionValida(m) >= 0 && Sesiones[m].Celda >= 0) model::ContarUsoAsigProf(m);
    return true;
  });
}

void Imposible() {
  shell::MostrarAtencion(shell::TraducirTexto("SImposibleColocar", "¡¡¡Imposible colocar la sesión!!!"));
}

}  // namespace

void AgarrarCelda(const model::TRecurso* tabla) {
  // Both results may be -1; MoverAgarrado then returns -1 without doing anything.
  SesionOrigen = OcupanteCelda(tabla, EntidadOrigen, model::MarcoMostrado, DiaOrigen, FranjaOrigen);
  TextoOrigen = model::BuscarTextoLibre(DiaOrigen, FranjaOrigen, tabla, EntidadOrigen);
}

int MoverAgarrado(const model::TRecurso* tabla, int dia, int franja, const TPegarSesion& pegar,
                  const std::function<void(const char*)>& lanzar) {
  if (SesionOrigen < 0 && TextoOrigen < 0) return -1;
  // The valuation and the emptied combination list must come before the move is recorded into
  // MovimientosActuales.
  generation::ValorarEstadoActual();
  generation::VaciarCombinaciones(1);
  generation::TCombinacion& movimientos = generation::Combinaciones[generation::MovimientosActuales];
  // The origin is re-read from the session's own cell, so later steps use where the grabbed member
  // really stands.
  if (SesionValida(SesionOrigen) >= 0 && Sesiones[SesionOrigen].Celda >= 0) {
    const int celda = Sesiones[SesionOrigen].Celda;
    DiaOrigen = model::DiaDeCelda(celda);
    FranjaOrigen = model::FranjaDeCelda(celda);
    // The move starts at the ring's anchor, where it stands now.
    const int ancla = model::BuscarPrimerMiembro(SesionOrigen);
    generation::TMovimiento& mov = movimientos.movimientos[0];
    // The destination stays -1 here; only the member and the anchor's origin cell are known.
    mov.sesion = model::BuscarUltimoMiembro(SesionOrigen);
    mov.celdaDestino = -1;
    mov.celdaOrigen = ancla >= 0 ? Sesiones[ancla].Celda : celda;
    movimientos.numMovimientos = 1;
  }
  // The origin cell is looked up again; its text and occupant become the edited, current and
  // copied items.
  model::TextoEditado = model::TextoActual = model::BuscarTextoLibre(DiaOrigen, FranjaOrigen, tabla, EntidadOrigen);
  model::SesionEditada = model::SesionActual =
      OcupanteCelda(tabla, EntidadOrigen, model::MarcoMostrado, DiaOrigen, FranjaOrigen);
  model::SesionCopiada = model::SesionEditada;
  if (model::TextoEditado >= 0) model::TextoCopiado = model::TextosLibres[model::TextoEditado];
  // Room choices are saved before the removal so a refusal can restore them.
  if (model::SesionCopiada >= 0) SalvarAulas(model::SesionCopiada, true);
  model::QuitarSesionCelda(tabla, EntidadOrigen, DiaOrigen, FranjaOrigen, model::SesionEditada);

  // The grabbed member's offset from its anchor in cells; e.g. Ordinal 1 without half hours gives
  // 2, so a drop on slot 6 places the anchor at slot 4, while a drop on slot 1 keeps slot 1.
  int desplazamiento = 0;
  if (SesionOrigen >= 0 && model::SesionCopiada >= 0)
    desplazamiento = (Sesiones[SesionOrigen].DesplBloque + Sesiones[SesionOrigen].Ordinal) * Unidad();
  if (desplazamiento > 0 && franja - desplazamiento >= 0) franja -= desplazamiento;

  // Without a callback the move is treated as refused.
  const int r = pegar ? pegar(dia, franja) : 2;
  if (r == 2 && model::SesionCopiada >= 0) {
    // Refused: the ring goes back with its room choices.
    const int s = model::SesionCopiada;
    SalvarAulas(s, false);
    // FranjaOrigen holds the grabbed member's slot; the same offset brings it back to the anchor's
    // slot before the ring is placed again.
    if (desplazamiento > 0 && FranjaOrigen - desplazamiento >= 0) FranjaOrigen -= desplazamiento;
    model::ColocarSesion(s, model::CeldaDeDiaFranja(DiaOrigen, FranjaOrigen));
    ContarUsos(s);
    model::SesionCopiada = model::SesionEditada = -1;
    model::DescribirSesion(-1);
  } else if (r == 2 && model::SesionEditada < 0 && model::TextoEditado >= 0) {
    // Refused: the free text comes back at the cell it was taken from.
    const int t = model::ReservarTextoLibre();
    if (t >= 0) {
      model::TextosLibres[t] = model::TextoCopiado;
      model::DescribirTextoLibre(t);
    }
  }
  // Usage counts are rebuilt after every outcome, placed or refused.
  model::RecontarUsosAsigProf();
  if (r == 6 && lanzar) lanzar("PonerDesplazadas");
  // The description shown follows whatever is still being edited: the free text when no session
  // is, else the session (possibly -1).
  if (model::SesionEditada == -1 && model::TextoEditado >= 0)
    model::DescribirTextoLibre(model::TextoEditado);
  else
    model::DescribirSesion(model::SesionEditada);
  return r;
}

int PegarSesionSinVisor(int dia, int franja, const model::TRecurso* tablaVista, int entidadVista) {
  const int celda = model::CeldaDeDiaFranja(dia, franja);
  int s = model::SesionCopiada;
  // Returns 1 when neither a session nor a placed free text was copied.
  if (s < 0 && model::TextoCopiado.Celda < 0) return 1;
  if (s >= 0) {
    if (SesionValida(s) < 0) return 1;
    // When the copied ring is already placed, the first unplaced valid session by index of the
    // same NCON is used instead, or of the same line when NCON is SinValor.
    if (Sesiones[s].Celda != model::NoColocada) {
      // Another unplaced session of the same connection, else line.
      const model::TSesion& x = Sesiones[s];
      const int ncon = model::LineasAsig[x.Linea].NCON;
      int otra = -1;
      for (int i = 0; i <= model::UltimaSesion && otra < 0; ++i) {
        const model::TSesion& y = Sesiones[i];
        if (SesionValida(i) < 0 || y.Celda != model::NoColocada) continue;
        if (ncon != model::SinValor ? model::LineasAsig[y.Linea].NCON == ncon : y.Linea == x.Linea) otra = i;
      }
      if (otra < 0) {
        shell::MostrarAtencion(shell::TraducirTexto(
            "STodasColoc", "Todas las sesiones idénticas a la editada\n o de la misma conexión están colocadas"));
        return 0;
      }
      s = otra;
    }
    // Every member's room choice is cleared so the placement picks the rooms again.
    model::RecorrerAnillo(s, [](int m) {
      Sesiones[m].AulaElegida = model::SinValor;
      return true;
    });
    model::SesionCopiada = s;
    // The blocked flag is cleared on every session, not only this ring's.
    for (int i = 0; i <= model::UltimaSesion; ++i) Sesiones[i].Estado &= ~model::SesBloqueada;
    // A refused fit changes nothing but the cleared flags and room choices.
    if (celda < 0 || !CabeAnillo(s, celda)) {
      Imposible();
      return 2;
    }
    // The flags survive a placement that must be undone.
    std::vector<std::pair<int, uint8_t>> estados;
    model::RecorrerAnillo(s, [&](int m) {
      estados.emplace_back(m, Sesiones[m].Estado);
      return true;
    });
    // Rooms are judged from the anchor; on failure the ring is taken out and its members' flags
    // written back.
    model::ColocarSesion(s, celda);
    const int ancla = model::BuscarPrimerMiembro(s);
    if (!AulasOcupadas(ancla)) {
      model::QuitarSesion(s);
      for (auto [m, e] : estados) Sesiones[m].Estado = e;
      Imposible();
      return 2;
    }
    ContarUsos(s);
    // Only a successful placement marks the solution changed.
    model::SolucionModificada = 1;
    return 0;
  }
  // A free text for the view's entity.
  const int clase = ClaseDeTabla(tablaVista);
  // Refused for an entity not in use, a cell outside the layer, or a cell where this entity
  // already has a free text.
  if (!EntidadEnUso(tablaVista, entidadVista) || celda < 0 || celda >= model::CeldasPorCapa ||
      model::BuscarTextoLibre(dia, franja, tablaVista, entidadVista) >= 0) {
    Imposible();
    return 2;
  }
  const int t = model::ReservarTextoLibre();
  // A full text table gives 2 without a message.
  if (t < 0) return 2;
  model::TTextoLibre& texto = model::TextosLibres[t];
  texto = model::TextoCopiado;
  texto.Celda = static_cast<int16_t>(celda);
  texto.Profesor = texto.Grupo = texto.Aula = model::SinValor;
  // Exactly one owner is set, by the table's class: 1 teacher, 2 group, 3 room; any other class
  // leaves no owner.
  if (clase == 1) texto.Profesor = entidadVista;
  if (clase == 2) texto.Grupo = entidadVista;
  if (clase == 3) texto.Aula = entidadVista;
  bool vacio = true;
  for (int l = 0; l < model::LineasTextoLibre; ++l)
    if (texto.TEXTO[l][0]) vacio = false;
  // A text whose every line starts with a zero is not kept: the record is zeroed back to a free
  // one (Celda -1) and the move refused.
  if (vacio) {
    std::memset(&texto, 0, sizeof texto);
    texto.Celda = -1;
    texto.Profesor = texto.Grupo = texto.Aula = model::SinValor;
    return 2;
  }
  model::SolucionModificada = 1;
  return 0;
}

}  // namespace views
