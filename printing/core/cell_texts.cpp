/*
 * Produces the strings printed on one line of a timetable cell. TextoElementoImpreso maps one
 * element code to its text. The preference mark, slot start time and stored hour codes need no
 * session; the other codes read the session's effective subject, teacher, group, room and subject
 * line. With "accumulate groups" on, group letters and pupil counts are gathered over the
 * session's ring. EscribirCelda drives it for one line of one cell: it checks that the session
 * belongs to the printed entity, sets the background and colours, and asks for the text of each
 * configured element that fits in the cell. It returns -1 for another entity's session, -2 when no
 * session content was written, and 1 otherwise.
 */
#include "printing/core/cell_texts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/settings_file.h"
#include "views/core/timetable_painting.h"
#include "views/core/view_vocabulary.h"

namespace printing {
namespace {

using model::Sesiones;
using model::TSesion;

// An index into a table of that capacity.
int Indice(int i, int capacidad) { return i >= 0 && i < capacidad ? i : -1; }

// The effective teacher, group and room of a member, -1 when it has none
// (or names no record of its table).
int Profesor(const TSesion& s) { return Indice(model::ObtenerProfesorSesion(s), model::MaxProfesores); }
int Grupo(const TSesion& s) { return Indice(model::ObtenerGrupoSesion(s), model::MaxGrupos); }
int Aula(const TSesion& s) { return Indice(model::ObtenerAulaSesion(s), model::MaxAulas); }
// The subject index is read straight from the session rather than through an Obtener lookup like
// the other three.
int Asignatura(const TSesion& s) { return Indice(s.NombreAsig, model::MaxNombresAsig); }

// Maps a view kind to the member's entity of that kind: 1 teacher, 2 group, 3 room. Any other kind
// gives -1.
int EntidadDeMiembro(int tipo, const TSesion& s) {
  switch (tipo) {
    case 1:
      return Profesor(s);
    case 2:
      return Grupo(s);
    case 3:
      return Aula(s);
    default:
      return -1;
  }
}

// A slot text with its length byte, read as a number of minutes (0 when it
// is none).
int MinutosTexto(const model::TTextoCorto<3>& t) {
  // The zero-filled four-byte buffer keeps the copied text, at most 3 characters, terminated for
  // atoi. For example, length 2 with text "45" gives 45, and non-digit text gives 0.
  char b[4] = {};
  std::memcpy(b, t.Texto, std::min<size_t>(t.Longitud, 3));
  return std::atoi(b);
}

// Durations are always read from frame 0, whatever the member's frame; slots outside the frame
// count 0.
int DuracionFranja0(int k) {
  return k >= 0 && k < model::FranjasPorMarco ? MinutosTexto(model::FranjasMarco[0][k].Duracion) : 0;
}

// The members of ring s placed at s's own cell whose own teacher is s's
// own teacher and whose own group is a real one: the groups of a block that
// "accumulate groups" joins into one line.
template <class F>
void MiembrosAcumulados(int s, F&& f) {
  const TSesion& x = Sesiones[s];
  model::RecorrerAnillo(s, [&](int m) {
    const TSesion& y = Sesiones[m];
    // A member qualifies when it shares the cell and the teacher, has a valid line, and names a
    // group inside the group table.
    if (y.Celda == x.Celda && model::LineaDeSesionValida(y.Linea) && model::IndiceValido(y.Grupo) &&
        y.Grupo < model::MaxGrupos && y.Profesor == x.Profesor)
      f(y);
    return true;
  });
}

// Whether the entity's timetable holds member s's content of its own cell
// at slot k of day dia too.
bool MismoContenido(const TImpresionCeldas& im, int s, int dia, int k) {
  const model::TRecurso* r = im.tabla ? im.tabla + im.entidad : nullptr;
  // Returns false when there is no table, the entity is negative, there is no occupancy array, or
  // the slot lies beyond the day's 2 x NumHoras slots.
  if (!r || im.entidad < 0 || !r->Ocupacion || k < 0 || k >= 2 * model::NumHoras) return false;
  const int celda = model::CeldaDeDiaFranja(dia, k);
  if (celda < 0 || celda >= model::CeldasPorCapa) return false;
  // A frame index outside the frame range falls back to frame 0.
  const int marco = Sesiones[s].Marco < model::NumMarcos ? Sesiones[s].Marco : 0;
  // Rooms are checked on every room layer; other kinds only on the layer of the member's frame.
  // The first occupant with the same cell content answers true.
  const int capas = im.tipo == 3 ? model::NumCapasAula : 1;
  for (int n = 0; n < capas; ++n) {
    const int capa = im.tipo == 3 ? n : marco;
    const int otro = r->Ocupacion[capa * model::CeldasPorCapa + celda];
    if (otro >= 0 && model::CompararContenidoCelda(s, otro, Sesiones[s].Celda, celda, im.tabla, im.entidad))
      return true;
  }
  return false;
}

std::string Numero(int n) {
  char t[16];
  std::snprintf(t, sizeof t, "%d", n);
  return t;
}

}  // namespace

std::string TextoElementoImpreso(const TImpresionCeldas& im, const char* codigo, int sesion, int dia, int linea,
                                 int franja) {
  const std::string_view cod(codigo);
  const bool primera = linea == 0;
  if (MismoCodigo(cod, "Pref")) {
    if (!primera) return {};
    // A zero preference character means none and gives empty text.
    const char ch = views::CaracterPreferencia(im.tabla, im.entidad, dia, franja);
    return ch ? std::string(1, ch) : std::string();
  }
  if (MismoCodigo(cod, "Hora")) {
    if (!primera || franja < 0 || franja >= model::FranjasPorMarco) return {};
    const auto& inicio = model::FranjasMarco[0][franja].Inicio;
    // The start time of the slot in frame 0, cut at the stored length and at any earlier NUL.
    return std::string(inicio.Texto, strnlen(inicio.Texto, std::min<size_t>(inicio.Longitud, sizeof inicio.Texto)));
  }
  if (MismoCodigo(cod, "HorD")) {
    // HorD prints only in the individual printout and reads the frame-0 cell codes for days 0..6.
    if (!primera || im.clase != TClaseImpresion::Individual) return {};
    if (dia < 0 || dia >= 7 || franja < 0 || franja >= model::FranjasPorMarco) return {};
    return TextoArea(shell::CodigosCelda[0][dia][franja]);
  }
  const TSesion* ps = model::AccederSesion(sesion);
  // Every remaining code needs a session; an invalid index gives empty text.
  if (!ps) return {};
  const TSesion& s = *ps;
  const int asig = Asignatura(s), prof = Profesor(s), grupo = Grupo(s), aula = Aula(s);
  const model::TLineaAsig* l = model::AccederLineaAsig(s.Linea);
  // Accumulation applies only to kind 1 prints with the configuration switch on.
  const bool acumular = im.tipo == 1 && im.config && im.config->AcumularGrupos;

  if (MismoCodigo(cod, "Dura")) {
    if (!primera) return {};
    int minutos = 0;
    if (im.clase == TClaseImpresion::Individual) {
      // The slots from this one on, one printed row at a time, for as long
      // as the timetable shows the member's content there.
      const int paso = model::MediasHoras ? 1 : 2;
      // For example, in whole-hour mode, starting at slot 4 with the same content at 4 and 6 but
      // not at 8, the sum is Duration(4) + Duration(6). Only one slot's duration is added per
      // step.
      for (int k = franja; k < 2 * model::NumHoras && MismoContenido(im, sesion, dia, k); k += paso)
        minutos += DuracionFranja0(k);
    } else {
      // Other printouts take this slot's duration, plus the next slot's in half-hour mode.
      minutos = DuracionFranja0(franja) + (model::MediasHoras ? DuracionFranja0(franja + 1) : 0);
    }
    char t[24];
    // For example, "[45m]".
    std::snprintf(t, sizeof t, "[%dm]", minutos);
    return t;
  }
  if (MismoCodigo(cod, "As4")) return asig >= 0 ? TextoArea(model::NombresAsig[asig].ABREV) : std::string();
  if (MismoCodigo(cod, "As8")) return asig >= 0 ? TextoArea(model::NombresAsig[asig].ABREV8) : std::string();
  if (MismoCodigo(cod, "As40")) return asig >= 0 ? TextoArea(model::NombresAsig[asig].NOMBRE) : std::string();
  if (MismoCodigo(cod, "Pr4")) return prof >= 0 ? TextoArea(model::Profesores[prof].ABREV) : std::string();
  if (MismoCodigo(cod, "Pr40")) return prof >= 0 ? TextoArea(model::Profesores[prof].NOMBRE) : std::string();
  if (MismoCodigo(cod, "Dep")) return prof >= 0 ? TextoArea(model::Profesores[prof].DEPART) : std::string();
  // Without a group, the group codes fall through the checks below and end as empty text.
  if (grupo >= 0) {
    model::TRecurso& g = model::Grupos[grupo];
    if (MismoCodigo(cod, "Gr")) return TextoArea(g.ABREV);
    if (MismoCodigo(cod, "Tur")) return TextoArea(model::TurnoGrupo(g), model::LongTurnoGrupo);
    if (MismoCodigo(cod, "Niv")) return TextoArea(model::NivelGrupo(g), model::LongNivelGrupo);
    if (MismoCodigo(cod, "Cur")) return TextoArea(model::CursoGrupo(g), model::LongCursoGrupo);
    if (MismoCodigo(cod, "DG")) return TextoArea(g.DESCRIP);
    if (MismoCodigo(cod, "Gru")) {
      // With accumulation, the letters of every accumulated member are joined by commas (for
      // example "A,B"), and the trailing comma is removed.
      if (!acumular) return TextoArea(model::LetraGrupo(g), model::LongLetraGrupo);
      std::string letras;
      MiembrosAcumulados(sesion, [&](const TSesion& m) {
        letras += TextoArea(model::LetraGrupo(model::Grupos[m.Grupo]), model::LongLetraGrupo);
        letras += ',';
      });
      if (!letras.empty()) letras.pop_back();
      return letras;
    }
  }
  if (MismoCodigo(cod, "Au4")) return aula >= 0 ? TextoArea(model::Aulas[aula].ABREV) : std::string();
  if (MismoCodigo(cod, "Au40")) return aula >= 0 ? TextoArea(model::Aulas[aula].NOMBRE) : std::string();
  if (MismoCodigo(cod, "Edif")) {
    // The subject line's building wins; a zero or blank one falls back to the first building
    // character of the room.
    char e = l ? l->EDIFICIO : 0;
    if ((e == 0 || e == ' ') && aula >= 0) e = model::Aulas[aula].EDIFICIO[0];
    return e && e != ' ' ? std::string(1, e) : std::string();
  }
  // The connection number prints only when the line exists and does not hold SinValor.
  if (MismoCodigo(cod, "Con")) return l && l->NCON != model::SinValor ? Numero(l->NCON) : std::string();
  if (MismoCodigo(cod, "NAI")) {
    int n = l ? l->NALUM : 0;
    if (acumular) {
      // With accumulation, the pupils of every accumulated member's line are summed instead of the
      // own line's; a total of 0 prints nothing.
      n = 0;
      MiembrosAcumulados(sesion, [&](const TSesion& m) { n += model::LineasAsig[m.Linea].NALUM; });
    }
    return n ? Numero(n) : std::string();
  }
  return {};
}

int EscribirCelda(const TImpresionCeldas& im, int sesion, int dia, int linea, int franja,
                  const TControlesLinea& ctl, TLineaEscrita& out) {
  // The output is reset first, so every early return leaves an empty line.
  out = TLineaEscrita{};
  if (!im.config) return -2;
  const shell::TConfigVista& c = *im.config;
  const bool individual = im.clase == TClaseImpresion::Individual;
  // With accumulated groups, a kind 1 cell prints only its first line.
  if (im.tipo == 1 && c.AcumularGrupos && linea != 0) return -2;
  // Outside the individual printout, slots past the hours of the last day print nothing.
  if (!individual && dia == model::NumDias - 1 && franja >= 2 * model::NumHoras) return -2;

  const TSesion* ps = model::AccederSesion(sesion);
  // A session of another entity, or any session when no entity is set, returns -1 before anything
  // is filled.
  if (ps && (im.entidad < 0 || EntidadDeMiembro(im.tipo, *ps) != im.entidad)) return -1;

  // The line's background: white, and in the individual printout cut to
  // end 4 pixels above the cell's bottom.
  out.mostrarFondo = true;
  // For example, with the cell bottom at 100 and the background top at 60, a background reaching
  // past 96 is cut to a height of 36.
  if (individual && ctl.fondo.bottom() > ctl.celda.bottom() - 4)
    out.altoFondo = std::max(0.0, ctl.celda.bottom() - ctl.fondo.top - 4);

  if (!ps) {
    if (linea == 0)
      for (int e = 0; e < shell::NumElementosVista; ++e)
        if (MismoCodigo(CodigoCelda(c, e), "Pref")) {
          out.elementos[e].mostrar = true;
          out.elementos[e].texto = TextoElementoImpreso(im, "Pref", -1, dia, 0, franja);
        }
    return -2;
  }
  const TSesion& s = *ps;
  const int asig = Asignatura(s);
  // Colours apply only with colour on, draft off and a known subject. Otherwise the background
  // fields keep their reset values and the ink is 0.
  const bool enColor = c.Color && !c.Borrador && asig >= 0;
  if (enColor) {
    out.colorFondo = model::NombresAsig[asig].COLORFONDO;
    out.estiloFondo = model::NombresAsig[asig].ESTILOFOND;
  }
  const int tinta = enColor ? model::NombresAsig[asig].COLORFUENT : 0;
  for (int e = 0; e < shell::NumElementosVista; ++e) {
    const std::string_view cod = CodigoCelda(c, e);
    // Codes shorter than two characters, such as ".", are skipped.
    if (cod.size() < 2) continue;
    const TCaja& el = ctl.elementos[e];
    // In the individual printout an element must end above the cell's bottom and start left of its
    // right edge. Elsewhere it only has to start inside the cell, so it may run past the bottom.
    const bool dentro = individual ? el.top < ctl.celda.bottom() && el.bottom() < ctl.celda.bottom() &&
                                         el.left < ctl.celda.right()
                                   : el.left < ctl.celda.right() && el.top < ctl.celda.bottom();
    if (!dentro) continue;
    TElementoEscrito& x = out.elementos[e];
    x.mostrar = true;
    x.color = tinta;
    // The view is copied into a std::string to get a terminated C string.
    x.texto = TextoElementoImpreso(im, std::string(cod).c_str(), sesion, dia, linea, franja);
  }
  return 1;
}

}  // namespace printing
