/*
 * Lays out the timetable views' grids in pixels. The slot positions and lengths of each laid-out
 * frame are scaled from the frames' minutes into PosFranjas and LongFranjas, slots kept at least
 * one line long and breaks of an hour or more shortened. The grid's column widths and row heights
 * are derived from those tables, grid columns and rows are converted to days and slots and back,
 * and a point is hit-tested to a cell. DimensionarRejilla must run first: it clamps the configured
 * hours, sets the pixel scales and fills the shared tables that Paso, SlotBajo and LocalizarCelda
 * read. Individual views put days in columns and slots in rows; list views put one entity per row
 * and every day's slots along the columns.
 */
#include "views/core/grid_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/manual_edit.h"
#include "model/tables.h"
#include "shell/core/settings_file.h"

namespace views {

int PosFranjas[model::NumMarcos][model::CeldasPorCapa];
int LongFranjas[model::NumMarcos][model::CeldasPorCapa];
float PixelesMinutoY = 0;
float PixelesMinutoX = 0;
int OrigenFranjas = 0;
int AnchoEtiqueta = 0;

namespace {

using model::CeldasPorCapa;
using model::NumMarcos;

// a * b / c rounded half away from zero, as the font height is rounded.
int MulDiv(int a, int b, int c) {
  // A zero divisor gives -1 instead of dividing.
  if (c == 0) return -1;
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// The hour range of the configuration, kept inside the day: HoraHasta is
// clamped to NumHoras (the record keeps it) and HoraDesde to 1..HoraHasta.
void AjustarHoras(shell::TConfigVista& c) {
  // HoraHasta is bounded first so HoraDesde can be bounded by it; e.g. 9 to 12 with NumHoras 10
  // becomes 9 to 10.
  if (c.HoraHasta > model::NumHoras) c.HoraHasta = model::NumHoras;
  if (c.HoraHasta < 1) c.HoraHasta = 1;
  if (c.HoraDesde < 1) c.HoraDesde = 1;
  if (c.HoraDesde > c.HoraHasta) c.HoraDesde = c.HoraHasta;
}

const model::TFranjaMarco& Franja(int f, int k) { return model::FranjasMarco[f][k]; }

// Shortens every gap between consecutive slots of a whole hour or more to
// what remains below an hour, the smallest gap over the frames laid out
// deciding; entries [0, limite) step s.
void AcortarPausas(TTablaFranjas pos, TTablaFranjas lon, int limite, int s, int pph) {
  // A non-positive hour length would make the division below meaningless, so nothing is shortened.
  if (pph <= 0) return;
  for (int k = 0; k + s < limite; k += s) {
    int hueco = 100000;
    for (int f = 0; f < NumMarcos; ++f)
      if (MarcoDispuesto(f)) hueco = std::min(hueco, pos[f][k + s] - (pos[f][k] + lon[f][k]));
    // Whole hours of the smallest gap; e.g. 60 px per hour and a 150 px gap give 2, so every later
    // entry moves 120 px earlier, leaving a 30 px gap.
    const int n = hueco / pph;
    if (n < 1) continue;
    // All entries after the gap shift, keeping their spacing.
    for (int k2 = k; k2 + s < limite; k2 += s)
      for (int f = 0; f < NumMarcos; ++f)
        if (MarcoDispuesto(f)) pos[f][k2 + s] -= n * pph;
  }
}

void PosicionesTodas(const TEstadoVista& v, const shell::TConfigVista& c, int s, int base) {
  // List views lay out along x at PixelesMinutoX.
  PosicionarColumnasTodas(PixelesMinutoX, s, base, c.HoraHasta, v.HorasVisibles, PosFranjas, LongFranjas);
}

// The distance from slot a to slot b of frame 0, or a's length when b was
// not laid out.
int Paso(int a, int b) {
  // A slot not laid out gives 0, so its row or column collapses.
  if (a < 0 || a >= CeldasPorCapa || PosFranjas[0][a] < 0) return 0;
  if (b < 0 || b >= CeldasPorCapa || PosFranjas[0][b] < 0) return LongFranjas[0][a];
  return PosFranjas[0][b] - PosFranjas[0][a];
}

bool SlotBajo(int f, int i, int pos) {
  if (i < 0 || i >= CeldasPorCapa || PosFranjas[f][i] < 0) return false;
  // The slot covers [start, start + length) measured from OrigenFranjas.
  return PosFranjas[f][i] - OrigenFranjas <= pos && pos < PosFranjas[f][i] + LongFranjas[f][i] - OrigenFranjas;
}

// A session of frame f at the cell, or a free text of frame f at a free
// cell: what the hit test stops at when it searches every frame.
bool Ocupada(const model::TRecurso* tabla, int entidad, int f, int dia, int k, int& sesion) {
  sesion = -1;
  if (!EntidadEnUso(tabla, entidad) || !tabla[entidad].Ocupacion) return false;
  const int celda = model::CeldaDeDiaFranja(dia, k);
  if (celda < 0 || celda >= CeldasPorCapa) return false;
  const int* ocup = tabla[entidad].Ocupacion;
  // Rooms are searched in every layer; other tables only in the entity's layer for frame f, and
  // nothing is found when that layer is not f.
  const bool aula = ClaseDeTabla(tabla) == 3;
  const int capas = aula ? model::NumCapasAula : 1;
  for (int n = 0; n < capas; ++n) {
    const int capa = aula ? n : CapaDeEntidad(tabla, entidad, f);
    if (!aula && capa != f) return false;
    const int s = SesionValida(ocup[capa * CeldasPorCapa + celda]);
    if (s >= 0 && model::Sesiones[s].Marco == f) {
      sesion = s;
      return true;
    }
    // A free text is only found where the layer's cell holds no session.
    if (ocup[capa * CeldasPorCapa + celda] < 0) {
      const int t = model::BuscarTextoLibre(dia, k, tabla, entidad);
      if (t >= 0 && model::MarcoTexto(model::TextosLibres[t]) == f) return true;
    }
  }
  return false;
}

}  // namespace

void PosicionarFranjasDia(float escala, int minimo, int paso, TTablaFranjas pos, TTablaFranjas lon) {
  for (int f = 0; f < NumMarcos; ++f)
    for (int k = 0; k < model::FranjasPorMarco; ++k) pos[f][k] = lon[f][k] = -1;
  float extra = 0;
  const int fin = std::min(2 * model::NumHoras, model::FranjasPorMarco);
  for (int f = 0; f < NumMarcos; ++f) {
    if (!MarcoDispuesto(f)) continue;
    for (int k = 0; k < fin; k += paso) {
      // extra carries the pixels earlier slots were stretched by, pushing every later slot down.
      pos[f][k] = static_cast<int>(static_cast<float>(Franja(f, k).MinutoInicio) * escala + extra);
      lon[f][k] = static_cast<int>(static_cast<float>(Franja(f, k).MinutosDuracion) * escala);
      // Example: scale 0.5 and a 50-minute slot give 25 px; with minimo 28 the slot becomes 28 and
      // later slots move 3 px down.
      if (lon[f][k] < minimo) {
        extra += static_cast<float>(minimo - lon[f][k]);
        lon[f][k] = minimo;
      }
    }
  }
  // The break threshold is one hour at the vertical scale.
  AcortarPausas(pos, lon, fin, paso, static_cast<int>(escala * 60));
}

void PosicionarColumnasTodas(float escala, int paso, int base, int horaHasta, int horasVisibles, TTablaFranjas pos,
                             TTablaFranjas lon) {
  for (int f = 0; f < NumMarcos; ++f)
    for (int i = 0; i < CeldasPorCapa; ++i) pos[f][i] = lon[f][i] = -1;
  int inicioDia = 0;
  // Positions are relative to frame 0's first shown slot, so the first day starts at 0.
  const int origen = static_cast<int>(static_cast<float>(Franja(0, base).MinutoInicio) * escala);
  for (int d = 0; d < model::NumDias; ++d) {
    int finMax = 0;
    for (int k = base; k < 2 * horaHasta; k += paso) {
      // Each day takes 2 * horasVisibles entries whatever the step, matching IndicePosicion.
      const int i = horasVisibles * d * 2 + (k - base);
      if (i < 0 || i >= CeldasPorCapa) continue;
      for (int f = 0; f < NumMarcos; ++f) {
        if (!MarcoDispuesto(f)) continue;
        int p = static_cast<int>(static_cast<float>(Franja(f, k).MinutoInicio) * escala +
                                 static_cast<float>(inicioDia)) -
                origen;
        // From the second day on, a gap of ten minutes at this scale separates days.
        if (d > 0) p = static_cast<int>(static_cast<float>(p) + 10 * escala);
        pos[f][i] = p;
        lon[f][i] = static_cast<int>(static_cast<float>(Franja(f, k).MinutosDuracion) * escala);
        finMax = std::max(finMax, p + lon[f][i]);
      }
    }
    // The next day starts where the furthest slot of any frame of this day ends.
    inicioDia = finMax;
  }
  AcortarPausas(pos, lon, std::min(horasVisibles * model::NumDias * 2, CeldasPorCapa), paso,
                static_cast<int>(escala * 60));
}

int CalcularAltoTexto(int puntos, int dpi) {
  // Positive points become a pixel height rounded as a font height; zero or negative values are
  // already heights. Example: 9 points at 96 dpi give 12, then 12 * 96 / 72 = 16.
  const int h = puntos > 0 ? -MulDiv(puntos, dpi, 72) : puntos;
  return (-h * dpi) / 72;
}

int AnchoCeldaVista(const shell::TConfigVista& c) {
  const int w = c.AnchoCelda + 20;
  // Only an AnchoCelda of -20 gives a zero width, which falls back to 100.
  return w == 0 ? 100 : w;
}

// Two slots per hour with hours counted from 1; e.g. HoraDesde 3 gives slot 4.
int FranjaBase(const shell::TConfigVista& c) { return 2 * (std::max(c.HoraDesde, 1) - 1); }

TMedidasRejilla DimensionarRejilla(TEstadoVista& v, shell::TConfigVista& c, int altoTexto,
                                   const std::function<int(std::string_view)>& anchoTexto) {
  AjustarHoras(c);
  const int ht = c.HoraHasta;
  v.HorasVisibles = ht - c.HoraDesde + 1;
  v.AltoTexto = altoTexto;
  const int mh = model::MediasHoras ? 1 : 0;
  const int s = PasoFranjas();
  const int base = FranjaBase(c);
  const int w = AnchoCeldaVista(c);
  // One hour spans (mh + 1) cells of LineasCelda lines; e.g. AltoLinea 15 and 4 lines without half
  // hours give 60 px per hour, 1 px per minute.
  PixelesMinutoY = static_cast<float>((mh + 1) * c.AltoLinea * c.LineasCelda) / 60.0f;
  PixelesMinutoX = static_cast<float>((mh + 1) * w) / 60.0f;
  const bool individual = VistaIndividual(v.TipoVista);
  if (individual) {
    // One column per day plus the label column; one row per visible hour, two with half hours,
    // plus the day names' row.
    v.NumColumnas = model::NumDias + 1;
    v.NumFilas = v.HorasVisibles * (mh + 1) + 1;
  } else {
    // One column per visible period of every day plus the names' column; one row per ordered
    // entity plus the header.
    v.NumColumnas = v.HorasVisibles * model::NumDias * (mh + 1) + 1;
    v.NumFilas = NumOrdenRecursos + 1;
  }
  TMedidasRejilla m;
  m.anchos.assign(v.NumColumnas, 0);
  m.altos.assign(v.NumFilas, 0);
  const bool marco1 = MarcoDispuesto(1);

  if (individual) {
    // A slot is never shorter than one line of text.
    PosicionarFranjasDia(PixelesMinutoY, c.AltoLinea, s, PosFranjas, LongFranjas);
    // Label widths.
    int w0 = 10, w1 = 10;
    for (int k = base; k < 2 * ht; k += s)
      for (int f = 0; f < NumMarcos; ++f) {
        if (!MarcoDispuesto(f)) continue;
        const model::TFranjaMarco& franja = Franja(f, k);
        // Slots without text are measured as a sample time range; without a measuring function the
        // widths stay at 10.
        const int ancho = anchoTexto ? anchoTexto(franja.Texto[0] ? std::string_view(franja.Texto)
                                                                  : std::string_view("00:00-00:00"))
                                     : 0;
        int& wf = f == 0 ? w0 : w1;
        wf = std::max(wf, ancho);
      }
    const int hueco = marco1 ? kHuecoMarcos : 0;
    AnchoEtiqueta = w0 + 2 + hueco;
    // The day names' row keeps the grid's usual height, or a text line
    // and its margins for a large font.
    m.altos[0] = std::max(24, v.AltoTexto + 7);
    // With frame 1 laid out both frames' label widths sit side by side.
    m.anchos[0] = marco1 ? w0 + hueco + w1 + 10 : w0 + 10;
    for (int col = 1; col < v.NumColumnas; ++col) m.anchos[col] = w - 1;
    // Rows from frame 0's positions.
    int fila = 1;
    if (fila < v.NumFilas) {
      if (!mh) {
        // The first row runs from the first shown slot to the next hour's, or is split in two with
        // half hours.
        m.altos[fila++] = Paso(base, base + 2);
      } else {
        m.altos[fila++] = Paso(base, base + 1);
        if (fila < v.NumFilas) m.altos[fila++] = Paso(base + 1, base + 2);
      }
    }
    for (int k = base + 2; k < 2 * ht && fila < v.NumFilas; k += s) m.altos[fila++] = Paso(k - s, k);
    // The last shown slot; the last row grows when frame 1's slot there ends below frame 0's.
    const int n = 2 * (ht - 1) + mh;
    if (marco1 && n >= 0 && n < model::FranjasPorMarco && PosFranjas[1][n] >= 0 && PosFranjas[0][n] >= 0) {
      const int dif = (PosFranjas[1][n] + LongFranjas[1][n]) - (PosFranjas[0][n] + LongFranjas[0][n]);
      if (dif > 0) m.altos[v.NumFilas - 1] = LongFranjas[0][n] + dif;
    }
    // A hidden hour column takes no width but keeps AnchoEtiqueta.
    if (c.OcultarColumnaHoras) m.anchos[0] = 0;
  } else {
    PosicionesTodas(v, c, s, base);
    // The names' column is 15 text heights wide for the teachers' list and 4 otherwise; with frame
    // 1 the header gets a third line.
    m.anchos[0] = (v.TipoVista == VistaProfes ? 15 : 4) * v.AltoTexto;
    m.altos[0] = (marco1 ? 3 : 2) * v.AltoTexto;
    for (int fila = 1; fila < v.NumFilas; ++fila) m.altos[fila] = c.LineasCelda * c.AltoLinea - 1;
    const int ultima = v.NumColumnas - 1;
    if (ultima >= 1) {
      m.anchos[1] = LongFranjas[0][0];
      // Column col starts at entry (col - 1) * s and is as wide as the step to the next entry.
      for (int col = 2; col <= ultima; ++col) m.anchos[col] = Paso((col - 1) * s, col * s);
      // The last column is as long as its own slot, and as long as the
      // frame-1 slot at that position when that ends later.
      const int n = (ultima - 1) * s;
      if (n >= 0 && n < CeldasPorCapa && PosFranjas[0][n] >= 0) {
        m.anchos[ultima] = LongFranjas[0][n];
        if (marco1 && PosFranjas[1][n] >= 0) {
          const int dif = (PosFranjas[1][n] + LongFranjas[1][n]) - (PosFranjas[0][n] + LongFranjas[0][n]);
          if (dif > 0) m.anchos[ultima] += dif;
        }
      }
    }
  }
  // Negative sizes from unlaid slots are clamped to 0.
  for (int& a : m.anchos) a = std::max(a, 0);
  for (int& a : m.altos) a = std::max(a, 0);
  return m;
}

int FranjaDeFila(const shell::TConfigVista& c, int fila) { return FranjaBase(c) + (fila - 1) * PasoFranjas(); }

int FilaDeFranja(const shell::TConfigVista& c, int k) {
  const int d = k - FranjaBase(c);
  // Slots before the first shown one map to the header row 0.
  if (d < 0) return 0;
  return d / PasoFranjas() + 1;
}

void DiaFranjaDeColumna(const TEstadoVista& v, const shell::TConfigVista& c, int columna, int& dia, int& franja) {
  const int mh = model::MediasHoras ? 1 : 0;
  // Columns per day, at least 1 so an empty range cannot divide by zero; e.g. 5 visible hours
  // without half hours: column 7 is day 1, its second period.
  const int p = std::max(v.HorasVisibles * (mh + 1), 1);
  dia = (columna - 1) / p;
  franja = FranjaBase(c) + ((columna - 1) % p) * PasoFranjas();
}

int ColumnaDeDiaFranja(const TEstadoVista& v, const shell::TConfigVista& c, int dia, int franja) {
  const int mh = model::MediasHoras ? 1 : 0;
  return dia * v.HorasVisibles * (mh + 1) + (franja - FranjaBase(c)) / PasoFranjas() + 1;
}

int IndicePosicion(const TEstadoVista& v, const shell::TConfigVista& c, int dia, int franja) {
  // Two entries per hour, the same indexing as PosicionarColumnasTodas, used to read the shared
  // position tables.
  return dia * v.HorasVisibles * 2 + (franja - FranjaBase(c));
}

int OcupanteCelda(const model::TRecurso* tabla, int entidad, int marco, int dia, int franja) {
  // -1 for an unused entity, no occupancy table, or a day or slot outside the timetable.
  if (!EntidadEnUso(tabla, entidad) || !tabla[entidad].Ocupacion) return -1;
  if (dia < 0 || franja < 0 || franja >= 2 * model::NumHoras) return -1;
  const int celda = model::CeldaDeDiaFranja(dia, franja);
  if (celda >= CeldasPorCapa) return -1;
  const int* ocup = tabla[entidad].Ocupacion;
  // Rooms give the first session of the frame found in any layer; other tables read the entity's
  // layer for that frame.
  if (ClaseDeTabla(tabla) == 3) {
    for (int n = 0; n < model::NumCapasAula; ++n) {
      const int s = SesionValida(ocup[n * CeldasPorCapa + celda]);
      if (s >= 0 && model::Sesiones[s].Marco == marco) return s;
    }
    return -1;
  }
  return SesionValida(ocup[CapaDeEntidad(tabla, entidad, marco) * CeldasPorCapa + celda]);
}

int LocalizarCelda(TEstadoVista& v, shell::TConfigVista& c, const TPuntoRejilla& p, int marco) {
  // Returns 0 and changes nothing for an incomplete or negative point.
  if (p.columna < 0 || p.fila < 0 || !p.completa) return 0;
  const int s = PasoFranjas();
  const int base = FranjaBase(c);
  const int ht = std::min(c.HoraHasta, model::NumHoras);
  const int clase = ClaseVista(v.TipoVista);
  model::TRecurso* tabla = TablaDeClase(clase);
  const bool grupos = clase == 2;
  int dia = 0, franja = 0, entidad = 0, marcoHallado = 0, sesion = -1;
  bool hallado = false;

  if (VistaIndividual(v.TipoVista)) {
    dia = std::max(p.columna, 1) - 1;
    entidad = v.EntidadActual;
    // A point on the day names stands for the top of the first row shown.
    const int yr = p.fila == 0 ? 0 : p.y - p.altoFila0;
    auto primera = [&](int f) {
      for (int k = base; k < 2 * ht; k += s)
        if (SlotBajo(f, k, yr)) {
          franja = k;
          marcoHallado = f;
          return true;
        }
      return false;
    };
    // An explicit frame takes the first of its slots under the point; otherwise an occupied slot
    // of any frame wins, then a slot of the group's frame, or of frame 0.
    if (marco >= 0) {
      hallado = primera(marco);
    } else {
      for (int f = 0; f < NumMarcos && !hallado; ++f) {
        if (!MarcoDispuesto(f)) continue;
        for (int k = base; k < 2 * ht && !hallado; k += s)
          if (SlotBajo(f, k, yr) && Ocupada(tabla, entidad, f, dia, k, sesion)) {
            franja = k;
            marcoHallado = f;
            hallado = true;
          }
      }
      if (!hallado) hallado = primera(grupos ? MarcoDeGrupo(entidad) : 0);
    }
  } else {
    const int fila = std::max(p.fila, 1);
    entidad = fila - 1 < NumOrdenRecursos ? OrdenRecursos[fila - 1] : -1;
    const int cuenta = CuentaDeTabla(tabla);
    // The entity is clamped to the table's last one; with no entity the point finds nothing.
    if (entidad >= cuenta) entidad = cuenta - 1;
    if (entidad < 0) return 0;
    // EntidadActual changes even when the point then hits no cell.
    v.EntidadActual = entidad;
    // A point on the entity names stands for the left of the first column shown.
    const int xr = p.columna == 0 ? 0 : p.x - p.anchoColumna0;
    auto recorrer = [&](auto&& prueba) {
      // Only the columns shown, from primeraColumna (at least 1) to ultimaColumna, are tested.
      for (int col = std::max(p.primeraColumna, 1); col <= p.ultimaColumna; ++col) {
        int d = 0, k = 0;
        DiaFranjaDeColumna(v, c, col, d, k);
        const int i = IndicePosicion(v, c, d, k);
        if (prueba(d, k, i)) return true;
      }
      return false;
    };
    auto primera = [&](int f) {
      return recorrer([&](int d, int k, int i) {
        if (!SlotBajo(f, i, xr)) return false;
        dia = d;
        franja = k;
        marcoHallado = f;
        return true;
      });
    };
    if (marco >= 0) {
      hallado = primera(marco);
    } else {
      hallado = recorrer([&](int d, int k, int i) {
        for (int f = 0; f < NumMarcos; ++f)
          if (MarcoDispuesto(f) && SlotBajo(f, i, xr) && Ocupada(tabla, entidad, f, d, k, sesion)) {
            dia = d;
            franja = k;
            marcoHallado = f;
            return true;
          }
        return false;
      });
      if (!hallado) hallado = primera(grupos ? MarcoDeGrupo(entidad) : 0);
    }
  }
  // A point between two periods (a break) is no cell.
  if (!hallado) return 0;
  if (entidad < 0 || entidad >= CuentaDeTabla(tabla)) return 0;
  // The cursor is updated only for a found cell of a valid entity; SesionCursor is its occupant in
  // the found frame, or -1.
  c.FilaCursor = entidad;
  c.DiaCursor = dia;
  c.FranjaCursor = franja;
  c.MarcoVista = marcoHallado;
  c.SesionCursor = OcupanteCelda(tabla, entidad, marcoHallado, dia, franja);
  return 1;
}

int CeldaActual(const TEstadoVista& v, const shell::TConfigVista& c, int columna, int fila, int franjaMostrada,
                int& dia, int& franja, int& entidad) {
  // Only view types from VistaProfe to VistaAulas map to cells.
  if (v.TipoVista < VistaProfe || v.TipoVista > VistaAulas) return 0;
  const int s = PasoFranjas();
  if (VistaIndividual(v.TipoVista)) {
    dia = columna - 1;
    // The shown slot is rounded down to a multiple of the step.
    franja = franjaMostrada - franjaMostrada % s;
    entidad = v.EntidadActual;
  } else {
    if (fila < 1 || columna < 1) return 0;
    DiaFranjaDeColumna(v, c, columna, dia, franja);
    entidad = fila - 1 < NumOrdenRecursos ? OrdenRecursos[fila - 1] : -1;
  }
  const model::TRecurso* tabla = TablaDeClase(ClaseVista(v.TipoVista));
  if (!EntidadEnUso(tabla, entidad)) return 0;
  // The slot must lie between the first shown slot and the last hour of the range, bounded by
  // NumHoras.
  if (franja < FranjaBase(c) || franja >= 2 * std::min(c.HoraHasta, model::NumHoras)) return 0;
  if (dia < 0 || dia >= model::NumDias) return 0;
  return 1;
}

}  // namespace views
