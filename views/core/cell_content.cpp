// The content of a session box: the elements of the view's cell layout, one
// band (line) per session member, and the preference character of an
// empty period.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "model/availability.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/tables.h"
#include "shell/core/settings_file.h"
#include "views/core/grid_geometry.h"
#include "views/core/timetable_painting.h"
#include "views/core/view_vocabulary.h"

namespace views {
namespace {

using model::NombresAsig;
using model::Sesiones;

// The array overload passes the array's declared size N as the width, so a fixed-size name field
// is read to its full length.
std::string Texto(const char* area, size_t ancho) { return printing::TextoArea(area, ancho); }
template <size_t N>
std::string Texto(const char (&area)[N]) {
  return printing::TextoArea(area, N);
}
bool Igual(std::string_view a, const char* b) { return printing::MismoCodigo(a, b); }
std::string_view Codigo(const shell::TConfigVista& c, int j) { return printing::CodigoCelda(c, j); }

// True only for 0 <= indice < cuenta. Every table index is checked with it before a name is read,
// so a negative or out-of-range index gives empty text.
bool Valido(int indice, int cuenta) { return indice >= 0 && indice < cuenta; }

// Formats minutes since midnight as "HH:MM". The hours are taken modulo 100 so they always fit two
// digits; for example, 545 gives "09:05".
std::string HoraMinutos(int minutos) {
  char t[16];
  std::snprintf(t, sizeof t, "%02d:%02d", (minutos / 60) % 100, minutos % 60);
  return t;
}

// The entity of the view's kind that member s shows, -1 when none.
int EntidadDeSesion(int clase, const model::TSesion& s) {
  // Class 1 reads the member's teacher, 2 its group and 3 its room. Any other class gives -1,
  // which DibujarSesion compares against the row's entity.
  switch (clase) {
    case 1:
      return model::ObtenerProfesorSesion(s);
    case 2:
      return model::ObtenerGrupoSesion(s);
    case 3:
      return model::ObtenerAulaSesion(s);
    default:
      return -1;
  }
}

// The members of s's ring placed at s's cell with s's effective teacher.
template <class F>
void MiembrosMismoProfesor(int s, F&& f) {
  const model::TSesion& x = Sesiones[s];
  const int prof = model::ObtenerProfesorSesion(x);
  // The callback always returns true, so the whole ring is walked. f runs only for valid members
  // at the same cell as s whose effective teacher matches s's.
  model::RecorrerAnillo(s, [&](int m) {
    const model::TSesion& y = Sesiones[m];
    if (SesionValida(m) >= 0 && y.Celda == x.Celda && model::ObtenerProfesorSesion(y) == prof) f(y);
    return true;
  });
}

}  // namespace

// The preference character of a cell of an entity: the entity's codes
// written over a grid of '.', and where that leaves '.', its availability.
char CaracterPreferencia(const model::TRecurso* tabla, int entidad, int dia, int franja) {
  const model::TRecurso* r = EntidadEnUso(tabla, entidad);
  // An entity not in use yields 0, which callers treat as no character.
  if (!r) return 0;
  const int celda = model::CeldaDeDiaFranja(dia, franja);
  if (celda < 0 || celda >= model::CeldasPorCapa) return 0;
  // One extra byte holds the terminator after the CeldasPorCapa '.' characters.
  char cuadro[model::CeldasPorCapa + 1];
  std::memset(cuadro, '.', model::CeldasPorCapa);
  cuadro[model::CeldasPorCapa] = 0;
  char codigos[model::LongCodigosPref];
  // The codes are copied and the last byte forced to zero, so ExpandirCodigosPref reads a
  // terminated string even when the stored field is full.
  std::memcpy(codigos, r->CodigosPref, sizeof codigos);
  codigos[sizeof codigos - 1] = 0;
  model::ExpandirCodigosPref(cuadro, codigos, 1);
  char ch = cuadro[celda];
  // Codes take precedence; availability shows only where the codes left '.'. A zero availability
  // byte keeps the '.', which is returned as is.
  if (ch == '.' && r->Cuadro[celda]) ch = r->Cuadro[celda];
  return ch;
}

std::string TextoElemento(const TEstadoVista& v, const shell::TConfigVista& c, const char* codigo, int entidad,
                          int sesion, int dia, int franja, int lineas, bool primeraFranjaHora) {
  const std::string_view cod(codigo);
  const int clase = ClaseVista(v.TipoVista);
  const model::TRecurso* tabla = TablaDeClase(clase);
  if (Igual(cod, "Pref")) {
    if (lineas > 0) return {};
    const char ch = CaracterPreferencia(tabla, entidad, dia, franja);
    return ch ? std::string(1, ch) : std::string();
  }
  // Every code below needs a valid session; an invalid one gives empty text.
  if (SesionValida(sesion) < 0) return {};
  const model::TSesion& s = Sesiones[sesion];
  const model::TLineaAsig& linea = model::LineasAsig[s.Linea];
  const int asig = s.NombreAsig;
  const int prof = model::ObtenerProfesorSesion(s);
  const int grupo = model::ObtenerGrupoSesion(s);
  const int aula = model::ObtenerAulaSesion(s);
  const bool asigValida = Valido(asig, model::NumNombresAsig);
  const bool profValido = Valido(prof, model::NumProfesores);
  const bool grupoValido = Valido(grupo, model::NumGrupos);
  const bool aulaValida = Valido(aula, model::NumAulas);
  // In teacher views with AcumularGrupos, "Gru" and "NAI" gather every member at the cell that has
  // the same teacher, instead of just this one.
  const bool acumular = clase == 1 && c.AcumularGrupos;
  const int s2 = PasoFranjas();
  char t[32];

  if (Igual(cod, "Hora")) {
    if (lineas > 0) return {};
    // The label is the start of this slot when primeraFranjaHora is set, otherwise of the next one
    // (franja 2 reads slot 3). It is always taken from frame 0.
    const int k = primeraFranjaHora ? franja : franja + 1;
    if (k < 0 || k >= model::FranjasPorMarco) return {};
    return HoraMinutos(model::FranjasMarco[0][k].MinutoInicio);
  }
  if (Igual(cod, "Dura")) {
    if (lineas > 0) return {};
    // The run of periods from this one that show the member's content, in
    // the member's own frame.
    const int marco = s.Marco < model::NumMarcos ? s.Marco : 0;
    int minutos = 0;
    // Steps forward by PasoFranjas from franja and adds each slot's duration. The first slot
    // always counts; later slots count only while their occupant shows the same content. For
    // example, two 40-minute slots with equal content give "[80m]".
    for (int k = franja; k >= 0 && k < 2 * model::NumHoras; k += s2) {
      const int otro = OcupanteCelda(tabla, entidad, marco, dia, k);
      if (k != franja &&
          (otro < 0 || !model::CompararContenidoCelda(sesion, otro, s.Celda, model::CeldaDeDiaFranja(dia, k),
                                                      tabla, entidad)))
        break;
      minutos += model::FranjasMarco[marco][k].MinutosDuracion;
    }
    std::snprintf(t, sizeof t, "[%dm]", minutos);
    return t;
  }
  // Each name code returns the referenced record's field only when its index passed Valido.
  if (Igual(cod, "As4")) return asigValida ? Texto(NombresAsig[asig].ABREV) : std::string();
  if (Igual(cod, "As8")) return asigValida ? Texto(NombresAsig[asig].ABREV8) : std::string();
  if (Igual(cod, "As40")) return asigValida ? Texto(NombresAsig[asig].NOMBRE) : std::string();
  if (Igual(cod, "Pr4")) return profValido ? Texto(model::Profesores[prof].ABREV) : std::string();
  if (Igual(cod, "Pr40")) return profValido ? Texto(model::Profesores[prof].NOMBRE) : std::string();
  if (Igual(cod, "Dep")) return profValido ? Texto(model::Profesores[prof].DEPART) : std::string();
  if (Igual(cod, "Gr")) return grupoValido ? Texto(model::Grupos[grupo].ABREV) : std::string();
  // Turn, level and course come from accessor functions, so their widths are passed explicitly.
  if (Igual(cod, "Tur"))
    return grupoValido ? Texto(model::TurnoGrupo(model::Grupos[grupo]), model::LongTurnoGrupo) : std::string();
  if (Igual(cod, "Niv"))
    return grupoValido ? Texto(model::NivelGrupo(model::Grupos[grupo]), model::LongNivelGrupo) : std::string();
  if (Igual(cod, "Cur"))
    return grupoValido ? Texto(model::CursoGrupo(model::Grupos[grupo]), model::LongCursoGrupo) : std::string();
  if (Igual(cod, "Gru")) {
    if (!grupoValido) return {};
    // Without accumulation this is the group's letter. With it, the letters of all same-teacher
    // members at the cell are joined by commas, e.g. "A,B", skipping members with no valid group.
    if (!acumular) return Texto(model::LetraGrupo(model::Grupos[grupo]), model::LongLetraGrupo);
    std::string letras;
    MiembrosMismoProfesor(sesion, [&](const model::TSesion& m) {
      const int g = model::ObtenerGrupoSesion(m);
      if (!Valido(g, model::NumGrupos)) return;
      if (!letras.empty()) letras += ',';
      letras += Texto(model::LetraGrupo(model::Grupos[g]), model::LongLetraGrupo);
    });
    return letras;
  }
  if (Igual(cod, "Au4")) return aulaValida ? Texto(model::Aulas[aula].ABREV) : std::string();
  if (Igual(cod, "Au40")) return aulaValida ? Texto(model::Aulas[aula].NOMBRE) : std::string();
  if (Igual(cod, "Edif")) {
    char e = linea.EDIFICIO;
    // The line's own building wins. A zero or blank one falls back to the first character of the
    // room's building, and a blank result gives empty text.
    if ((e == 0 || e == ' ') && aulaValida) e = model::Aulas[aula].EDIFICIO[0];
    return e && e != ' ' ? std::string(1, e) : std::string();
  }
  if (Igual(cod, "Con")) {
    // SinValor marks a line with no connection number.
    if (linea.NCON == model::SinValor) return {};
    std::snprintf(t, sizeof t, "%d", static_cast<int>(linea.NCON));
    return t;
  }
  if (Igual(cod, "NAI")) {
    int n = linea.NALUM;
    if (acumular) {
      n = 0;
      // Sums NALUM over the same-teacher members, replacing the line's own count. A total of zero
      // writes nothing.
      MiembrosMismoProfesor(sesion, [&](const model::TSesion& m) { n += model::LineasAsig[m.Linea].NALUM; });
    }
    if (n == 0) return {};
    std::snprintf(t, sizeof t, "%d", n);
    return t;
  }
  if (Igual(cod, "DG")) return grupoValido ? Texto(model::Grupos[grupo].DESCRIP) : std::string();
  if (Igual(cod, "HorD")) {
    if (lineas > 0) return {};
    const int m = s.Marco < model::NumMarcos ? s.Marco : 0;
    // CodigosCelda is indexed by frame, day (0 to 6) and slot, so each index is bounded before the
    // read.
    if (dia < 0 || dia >= 7 || franja < 0 || franja >= model::FranjasPorMarco) return {};
    return Texto(shell::CodigosCelda[m][dia][franja]);
  }
  // Unknown codes write nothing.
  return {};
}

int DibujarSesion(const TEstadoVista& v, const shell::TConfigVista& c, TListaTrazos& out, const TRect& banda,
                  int fila, int lineas, int franja, int dia, int sesion, const TRect& caja, bool primeraFranjaHora) {
  // Element rectangles are clipped 4 units inside the session box.
  const int limiteDerecho = caja.right - 4;
  const int limiteInferior = caja.bottom - 4;
  const int clase = ClaseVista(v.TipoVista);
  // Individual views draw the current entity. All-entity views take the row's entity from
  // OrdenRecursos, or -1 when the row is out of range.
  const int entidad = VistaIndividual(v.TipoVista) ? v.EntidadActual
                                                   : (fila >= 0 && fila < NumOrdenRecursos ? OrdenRecursos[fila] : -1);
  if (clase == 1 && c.AcumularGrupos && lineas > 0) return -2;

  auto rectElemento = [&](int j) {
    const shell::TRectVista& e = c.RectElementoCelda[j];
    // Layout coordinates are offsets from the band, shifted 20 units right. With banda.left 100
    // and e.Left 5, the left edge is 125.
    TRect r{banda.left + 20 + e.Left, banda.top + e.Top, banda.left + 20 + e.Right, banda.top + e.Bottom};
    r.right = std::min(r.right, limiteDerecho);
    r.bottom = std::min(r.bottom, limiteInferior);
    return r;
  };

  if (sesion < 0) {
    if (lineas == 0)
      for (int j = 0; j < shell::NumElementosVista; ++j) {
        if (!Igual(Codigo(c, j), "Pref")) continue;
        const TRect r = rectElemento(j);
        if (r.vacio()) continue;
        std::string texto = TextoElemento(v, c, "Pref", entidad, -1, dia, franja, lineas);
        if (!texto.empty()) out.push_back(views::Texto(r, ColorNegro, -1, j, std::move(texto)));
      }
    return -2;
  }
  if (SesionValida(sesion) < 0) return -1;
  const model::TSesion& s = Sesiones[sesion];
  // A session whose entity of the view's kind differs from the row's entity is not drawn (-1).
  if (EntidadDeSesion(clase, s) != entidad) return -1;

  if (c.Color) {
    const int arriba = banda.top + (lineas == 0 ? 4 : 0);
    const int abajo = std::min(banda.bottom, limiteInferior);
    auto franjaColor = [&](int conexion, int izquierda) {
      // Connection 0, an index at or past MaxConexiones, or a missing connection table draws no
      // bar.
      if (conexion <= 0 || conexion >= model::MaxConexiones || !model::Conexiones) return;
      const TRect r{banda.left + izquierda, arriba, banda.left + izquierda + 5, abajo};
      if (!r.vacio()) out.push_back(Relleno(r, model::Conexiones[conexion].COLORFONDO));
    };
    // The flexible connection's 5-unit bar sits at offset 9 and the normal one at 15.
    if (s.NConFlex != model::SinValor) franjaColor(s.NConFlex, 9);
    if (s.NCon != model::SinValor) franjaColor(s.NCon, 15);
  }

  const bool asigValida = Valido(s.NombreAsig, model::NumNombresAsig);
  // Without colour or a valid subject, elements are drawn black on white.
  const int fondo = c.Color && asigValida ? NombresAsig[s.NombreAsig].COLORFONDO : ColorBlanco;
  const int tinta = c.Color && asigValida ? NombresAsig[s.NombreAsig].COLORFUENT : ColorNegro;
  for (int j = 0; j < shell::NumElementosVista; ++j) {
    const std::string_view cod = Codigo(c, j);
    if (!printing::TipoElementoCelda(cod)) continue;
    const TRect r = rectElemento(j);
    if (r.vacio()) continue;
    // The background is filled even when the text comes out empty, so the whole element keeps the
    // subject's colour.
    out.push_back(Relleno(r, fondo));
    std::string texto =
        TextoElemento(v, c, std::string(cod).c_str(), entidad, sesion, dia, franja, lineas, primeraFranjaHora);
    if (!texto.empty()) out.push_back(views::Texto(r, tinta, -1, j, std::move(texto)));
  }
  // 1 means the session's elements were drawn.
  return 1;
}

}  // namespace views
