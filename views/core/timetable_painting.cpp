/*
 * Turns timetable grid cells into a list of drawing strokes. PintarCelda is called for each grid
 * cell: it draws headers and the slot label column directly. The body of a line is painted once,
 * from the top visible row of a single-entity view or the left visible column of an all-entity
 * grid, by a TPintorLinea covering a day column or an entity row. The painter loads each day's
 * sessions from the entity's occupancy layers, then draws empty boxes, then occupied boxes frame
 * by frame (merging the periods of a block), and appends cut lines last. PintarCelda sets the
 * global OrigenFranjas first, and every position derived from PosFranjas subtracts it.
 */
#include "views/core/timetable_painting.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/manual_edit.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/settings_file.h"
#include "shell/core/translation.h"
#include "views/core/grid_geometry.h"

namespace views {
namespace {

using model::CeldasPorCapa;
using model::NumCapasAula;
using model::Sesiones;

// Capacity of the per-day arrays; days from 7 on are never loaded or read.
inline constexpr int DiasMax = 7;

// One slot of the line being painted: its day, half hour and position index.
struct TFranjaLinea {
  // i indexes PosFranjas and LongFranjas. In single-entity views it equals k.
  int dia, k, i;
};

// A day column of a single-entity grid or an entity row of an all-entity
// grid, painted in one pass.
class TPintorLinea {
 public:
  // clase_ 3 is the room case, with packed layers; clase_ 2 has one frame per entity, given by
  // MarcoDeGrupo.
  TPintorLinea(const TEstadoVista& v, const shell::TConfigVista& c, const TVisibleRejilla& vis, TListaTrazos& out,
               TRect area, int entidad, int fila)
      : v_(v), c_(c), vis_(vis), out_(out), area_(area), entidad_(entidad), fila_(fila) {
    clase_ = ClaseVista(v.TipoVista);
    tabla_ = TablaDeClase(clase_);
    vertical_ = VistaIndividual(v.TipoVista);
    paso_ = PasoFranjas();
    ht_ = std::min(c.HoraHasta, model::NumHoras);
    marcoGrupo_ = clase_ == 2 ? MarcoDeGrupo(entidad) : 0;
    ancho_ = AnchoCeldaVista(c);
    // In half-hour mode each configured cell line counts twice, so a box holds twice as many
    // bands.
    maxLineas_ = c.LineasCelda * (model::MediasHoras ? 2 : 1);
  }

  // Nothing is drawn for an entity not in use or without occupancy. All days are loaded before
  // drawing because occupied boxes look at neighbouring slots. Empty boxes go first, so the
  // occupied boxes, which may span several slots, are drawn over them.
  void Pintar(const std::vector<TFranjaLinea>& franjas) {
    const model::TRecurso* r = EntidadEnUso(tabla_, entidad_);
    if (!r || !r->Ocupacion) return;
    ocupacion_ = r->Ocupacion;
    out_.push_back(Relleno(area_, ColorBlanco));
    for (const auto& f : franjas) LlenarSesionesDia(f.dia);
    for (const auto& f : franjas) CajaVacia(f);
    for (size_t n = 0; n < franjas.size(); ++n)
      for (int marco = 0; marco < model::NumMarcos; ++marco)
        if (MarcoDispuesto(marco) && (clase_ != 2 || marco == marcoGrupo_)) CajaOcupada(franjas, n, marco);
    // Cut lines last, so that the top border of a following box does not
    // cover them.
    out_.insert(out_.end(), cortes_.begin(), cortes_.end());
  }

 private:
  // The sessions of the entity at the slots of a day: teachers and groups
  // by frame (rows 0 and 1), rooms with their occupied layers packed.
  void LlenarSesionesDia(int dia) {
    // lleno_ makes each day load once per painter, even though many slots share a day.
    if (dia < 0 || dia >= DiasMax || lleno_[dia]) return;
    lleno_[dia] = true;
    // Covers only slots inside both the document's day and the frame's capacity. Each slot's rows
    // are reset to -1 first, so rows that packing leaves unfilled read as empty.
    for (int k = 0; k < 2 * model::NumHoras && k < model::FranjasPorMarco; ++k) {
      for (int n = 0; n < NumCapasAula; ++n) sesionesDia_[n][dia][k] = -1;
      const int celda = model::CeldaDeDiaFranja(dia, k);
      // A cell past the layer leaves the slot empty.
      if (celda >= CeldasPorCapa) continue;
      // Rooms pack their occupied layers into rows 0, 1, ... so rows are read in order. Other
      // entities keep one row per frame.
      if (clase_ == 3) {
        int n = 0;
        for (int capa = 0; capa < NumCapasAula; ++capa) {
          const int s = SesionValida(ocupacion_[capa * CeldasPorCapa + celda]);
          if (s >= 0) sesionesDia_[n++][dia][k] = s;
        }
      } else {
        for (int capa = 0; capa < model::NumMarcos; ++capa)
          sesionesDia_[capa][dia][k] = SesionValida(ocupacion_[capa * CeldasPorCapa + celda]);
      }
    }
  }

  int Sesion(int n, int dia, int k) const {
    // Out-of-range requests read as empty instead of indexing past the arrays.
    if (n < 0 || n >= NumCapasAula || dia < 0 || dia >= DiasMax || k < 0 || k >= model::FranjasPorMarco) return -1;
    return sesionesDia_[n][dia][k];
  }

  bool MarcoVisibleAula(int marco) const { return marco == 0 ? v_.VerMarco0Aula : v_.VerMarco1Aula; }

  // The session shown in frame marco at a slot (rooms: the first packed
  // row whose session is of that frame, when the frame is chosen).
  int Ocupante(int marco, int dia, int k) const {
    // For non-rooms, row marco is the frame's session. Rooms with only frame 0 laid out show row 0
    // in frame 0 and nothing in frame 1.
    if (clase_ != 3) return Sesion(marco, dia, k);
    if (!MarcoDispuesto(1)) return marco == 0 ? Sesion(0, dia, k) : -1;
    if (!MarcoVisibleAula(marco)) return -1;
    for (int n = 0; n < NumCapasAula; ++n) {
      const int s = Sesion(n, dia, k);
      if (s >= 0 && Sesiones[s].Marco == marco) return s;
    }
    return -1;
  }

  int TextoDe(int dia, int k) const { return model::BuscarTextoLibre(dia, k, tabla_, entidad_); }
  // Gives -1 for no text, which never equals a frame.
  static int MarcoDeTexto(int t) { return t >= 0 ? model::MarcoTexto(model::TextosLibres[t]) : -1; }

  // The box of slots i..i2 of frame marco, along the line.
  TRect Caja(int marco, int i, int i2) const {
    // Pixel offsets along the line, relative to OrigenFranjas; the box runs from the start of slot
    // i to the end of slot i2. Example: positions 100 and 130, the last length 30, origin 80: a =
    // 20 and b = 80.
    const int a = PosFranjas[marco][i] - OrigenFranjas;
    const int b = PosFranjas[marco][i2] + LongFranjas[marco][i2] - OrigenFranjas;
    if (vertical_) return {area_.left, area_.top + a, area_.right, area_.top + b};
    return {area_.left + a, area_.top, area_.left + b, area_.bottom};
  }
  bool Visible(int marco, int i) const {
    // A slot shows only if it is laid out (position not negative) and not scrolled before the
    // origin.
    return i >= 0 && i < CeldasPorCapa && PosFranjas[marco][i] >= 0 && PosFranjas[marco][i] - OrigenFranjas >= 0;
  }
  bool CursorEn(int dia, int k, int kFin) const {
    // In all-entity grids the cursor must also be on this entity's row; in single views the whole
    // column is the entity's.
    if (c_.DiaCursor != dia || c_.FranjaCursor < k || c_.FranjaCursor > kFin) return false;
    return vertical_ || c_.FilaCursor == entidad_;
  }
  void Enmarcar(const TRect& r, int color, int grosor) { out_.push_back(views::Marco(r, color, grosor)); }
  TRect Banda(const TRect& caja, int lineas) const {
    // Band n starts n line heights below the top of the box.
    const int arriba = caja.top + lineas * c_.AltoLinea;
    return {caja.left, arriba, caja.right, arriba + c_.AltoLinea};
  }

  // Groups use their own frame, others frame 0. Rooms with both frames laid out count as busy only
  // for sessions of a visible frame. A free text of the same frame also suppresses the white box.
  // For non-groups, so does an overlapping frame-1 period that holds a frame-1 text or, for clase_
  // 1, a session.
  void CajaVacia(const TFranjaLinea& f) {
    const int marco = clase_ == 2 ? marcoGrupo_ : 0;
    if (!Visible(marco, f.i)) return;
    bool libre;
    if (clase_ == 3 && MarcoDispuesto(1)) {
      libre = true;
      for (int n = 0; n < NumCapasAula && libre; ++n) {
        const int s = Sesion(n, f.dia, f.k);
        if (s >= 0 && MarcoVisibleAula(Sesiones[s].Marco)) libre = false;
      }
    } else {
      libre = Sesion(marco, f.dia, f.k) < 0;
    }
    if (!libre) return;
    if (MarcoDeTexto(TextoDe(f.dia, f.k)) == marco) return;
    if (clase_ != 2 && MarcoDispuesto(1)) {
      // A frame-1 period at the same time that holds something covers it.
      for (int k1 = 0; k1 < 2 * model::NumHoras && k1 < model::FranjasPorMarco; k1 += paso_) {
        if (!model::SolapanFranjas(0, f.k, 1, k1)) continue;
        if (clase_ == 1 && Sesion(1, f.dia, k1) >= 0) return;
        if (MarcoDeTexto(TextoDe(f.dia, k1)) == 1) return;
      }
    }
    const TRect caja = Caja(marco, f.i, f.i);
    const int borde = marco == 1 ? ColorGranate : ColorTextoGris;
    out_.push_back(Relleno(caja, ColorBlanco));
    Enmarcar(caja, borde, 1);
    if (CursorEn(f.dia, f.k, f.k)) Enmarcar(caja, borde, 3);
    DibujarSesion(v_, c_, out_, Banda(caja, 0), fila_, 0, f.k, f.dia, -1, caja);
  }

  void CajaOcupada(const std::vector<TFranjaLinea>& franjas, size_t n, int marco) {
    const TFranjaLinea& f = franjas[n];
    if (!Visible(marco, f.i)) return;
    // w is the session shown and t the free text at the slot; a slot with neither draws nothing.
    const int w = Ocupante(marco, f.dia, f.k);
    const int t = TextoDe(f.dia, f.k);
    const bool textoDelMarco = t >= 0 && MarcoDeTexto(t) == marco;
    if (w < 0 && !textoDelMarco) return;
    const int celda = model::CeldaDeDiaFranja(f.dia, f.k);

    int i2 = f.i, kFin = f.k;
    // Blocks are merged only when cells are not repeated one by one.
    if (w >= 0 && !c_.RepetirEnCadaCelda) {
      // A later period of a block is drawn by the block's first period,
      // when that one was painted.
      if (Sesiones[w].Ordinal > 0 && t < 0 && n > 0 && franjas[n - 1].dia == f.dia && franjas[n - 1].k == f.k - paso_) {
        const int previo = Ocupante(marco, f.dia, f.k - paso_);
        if (previo >= 0 && Visible(marco, franjas[n - 1].i) &&
            model::CompararContenidoCelda(previo, w, celda - paso_, celda, tabla_, entidad_))
          return;
      }
      // Extends the box while each following slot holds a later member (Ordinal not 0) that is
      // laid out and has matching content; i2 and kFin end on the last merged slot. Example with
      // paso_ 2: a block starting at k 4 that holds k 6 and 8 ends with kFin 8.
      for (int k = f.k + paso_, i = f.i + paso_; k < 2 * ht_ && i < CeldasPorCapa; k += paso_, i += paso_) {
        const int siguiente = Ocupante(marco, f.dia, k);
        if (siguiente < 0 || Sesiones[siguiente].Ordinal == 0 || PosFranjas[marco][i] < 0 ||
            !model::CompararContenidoCelda(w, siguiente, celda, model::CeldaDeDiaFranja(f.dia, k), tabla_, entidad_))
          break;
        i2 = i;
        kFin = k;
      }
    }

    const TRect caja = Caja(marco, f.i, i2);
    const int relleno = marco == 1 ? ColorMarco1 : ColorCaraBoton;
    out_.push_back(Relleno(caja, relleno));
    Enmarcar(caja, marco == 1 ? ColorGranate : ColorTextoGris, 1);
    const TRect interior{caja.left + 2, caja.top + 2, caja.right - 2, caja.bottom - 2};
    if (w >= 0) {
      // The lesson under the cursor, read from the timetable: the record
      // number the cursor was last put on names another lesson once the
      // records are built anew (the half-hour switch, a document read).
      const int entidadCursor = vertical_ ? v_.EntidadActual : c_.FilaCursor;
      const int cursor = OcupanteCelda(tabla_, entidadCursor, c_.MarcoVista, c_.DiaCursor, c_.FranjaCursor);
      const int celdaCursor = model::CeldaDeDiaFranja(c_.DiaCursor, c_.FranjaCursor);
      // Boxes whose lesson matches the cursor's lesson under CompararGrupoProfCelda get a thick
      // garnet frame; an unplaced cursor lesson marks none.
      if (cursor >= 0 && Sesiones[cursor].Celda != model::NoColocada &&
          model::CompararGrupoProfCelda(w, cursor, celda, celdaCursor, tabla_, entidadCursor))
        Enmarcar(caja, ColorGranate, 3);
    }
    // The red cursor frame covers the whole merged range. In single views it is drawn only in the
    // cursor's frame.
    if (CursorEn(f.dia, f.k, kFin) && (!vertical_ || c_.MarcoVista == marco)) Enmarcar(caja, ColorRojo, 3);
    if (w >= 0 && (Sesiones[w].Estado & model::SesFija)) Enmarcar(interior, ColorVerde, 3);
    if (w >= 0 && (Sesiones[w].Estado & model::SesMarcada)) Enmarcar(interior, ColorCian, 3);

    // Session bands: the rings at the cell, each walked from its lowest
    // member; rooms show every ring sharing the room at that time.
    int lineas = 0;
    bool fin = false;
    // Walks the ring from its lowest member and draws one band for each member at this cell. It
    // stops, setting fin, when the bands run out, when the next band would pass the box bottom
    // less 6, or when DibujarSesion returns -2. Only a return of 1 takes up a band.
    auto anillo = [&](int s) {
      model::RecorrerAnillo(model::AnilloConocido(s).menor, [&](int m) {
        if (SesionValida(m) < 0 || Sesiones[m].Celda != celda) return true;
        if (lineas >= maxLineas_ || caja.bottom - 6 < Banda(caja, lineas).top) {
          fin = true;
          return false;
        }
        const int r = DibujarSesion(v_, c_, out_, Banda(caja, lineas), fila_, lineas, f.k, f.dia, m, caja);
        if (r == 1) ++lineas;
        if (r == -2) fin = true;
        return !fin;
      });
    };
    if (w >= 0) {
      if (clase_ == 3) {
        // Each ring is drawn once: a row whose session was already seen, or is in the ring of one
        // seen, is skipped. Rows are at most NumCapasAula, so vistos cannot overflow.
        int vistos[NumCapasAula];
        int nvistos = 0;
        for (int fila = 0; fila < NumCapasAula && !fin; ++fila) {
          const int s = Sesion(fila, f.dia, f.k);
          if (s < 0 || (MarcoDispuesto(1) && (Sesiones[s].Marco != marco || !MarcoVisibleAula(marco)))) continue;
          if (std::any_of(vistos, vistos + nvistos, [&](int x) { return model::EstaEnAnillo(x, s) || x == s; }))
            continue;
          vistos[nvistos++] = s;
          anillo(s);
        }
      } else {
        anillo(w);
      }
    }

    // The free text's lines on the bands after the sessions.
    if (textoDelMarco && (clase_ != 2 || MarcoDeTexto(t) == marcoGrupo_)) {
      const model::TTextoLibre& texto = model::TextosLibres[t];
      int linea = 0;
      for (int b = lineas; b < maxLineas_; ++b) {
        while (linea < model::LineasTextoLibre && !texto.TEXTO[linea][0]) ++linea;
        if (linea >= model::LineasTextoLibre) break;
        const int longitud = linea == model::LineasTextoLibre - 1 ? model::LongLineaTextoLibre - 1
                                                                   : model::LongLineaTextoLibre;
        std::string s(texto.TEXTO[linea], strnlen(texto.TEXTO[linea], longitud));
        ++linea;
        const TRect banda = Banda(caja, b);
        // The text is inset 20 pixels and clipped to the cell width and the box. It is written
        // white on a black fill and black otherwise.
        TRect r{caja.left + 20, banda.top + 3, std::min(caja.left + ancho_ - 5, caja.right - 2),
                std::min(banda.top + 3 + vis_.altoLineaTexto, caja.bottom - 2)};
        if (r.vacio() || s.empty()) continue;
        out_.push_back(views::Texto(r, relleno == ColorNegro ? ColorBlanco : ColorNegro, relleno, FuenteRejilla,
                                    std::move(s)));
      }
    }

    // The first permutation place, from 1, whose session is this one or in its ring writes its
    // number in the box's top-left corner.
    if (w >= 0)
      for (int p = 1; p < PlazasPermutacion; ++p) {
        const int s = ListaPermutacion[p].sesion;
        if (s < 0 || (s != w && !model::EstaEnAnillo(w, s))) continue;
        char numero[8];
        std::snprintf(numero, sizeof numero, "%d", p);
        out_.push_back(views::Texto({caja.left + 1, caja.top + 1, caja.right - 1, caja.top + 1 + vis_.altoLineaTexto},
                                    ColorBlanco, ColorNegro, FuenteRejilla, numero));
        break;
      }

    // A cut line is drawn where the box ends at an hour listed in Cortes, that is where kFin +
    // paso_ equals 2 * corte. Example with paso_ 2: a box ending at k 6 cuts after hour 4. The
    // lines are kept in cortes_ so that Pintar adds them last.
    if (c_.DibujarLineas)
      for (int corte : model::Cortes)
        if (corte >= 1 && kFin + paso_ == 2 * corte) {
          cortes_.push_back(Linea(vertical_ ? TRect{caja.left - 1, caja.bottom, caja.right, caja.bottom}
                                            : TRect{caja.right, caja.top - 1, caja.right, caja.bottom},
                                  ColorNegro));
          break;
        }
  }

  const TEstadoVista& v_;
  const shell::TConfigVista& c_;
  const TVisibleRejilla& vis_;
  TListaTrazos& out_;
  TRect area_;
  int entidad_;
  int fila_;
  int clase_ = 0;
  model::TRecurso* tabla_ = nullptr;
  bool vertical_ = true;
  int paso_ = 2;
  int ht_ = 0;
  int marcoGrupo_ = 0;
  int ancho_ = 0;
  int maxLineas_ = 0;
  const int* ocupacion_ = nullptr;
  bool lleno_[DiasMax] = {};
  // Rows x days x slots. A day's entries are meaningful once lleno_ marks that day.
  int sesionesDia_[NumCapasAula][DiasMax][model::FranjasPorMarco];
  TListaTrazos cortes_;
};

// Keeps the text line height at least 1 pixel.
int LineaTexto(const TVisibleRejilla& vis) { return std::max(vis.altoLineaTexto, 1); }

// An empty text adds no stroke.
void Escribir(TListaTrazos& out, int x, int y, int derecha, int alto, int color, std::string texto) {
  if (texto.empty()) return;
  out.push_back(Texto({x, y, derecha, y + alto}, color, -1, FuenteRejilla, std::move(texto)));
}

std::string NombreDia(int d) {
  if (d < 0 || d >= 7) return {};
  return std::string(shell::NombresDias[d], strnlen(shell::NombresDias[d], shell::LongPalabra));
}

}  // namespace

// Each line's body is painted whole from one cell, so the other cells of that line return without
// drawing.
void PintarCelda(const TEstadoVista& v, const shell::TConfigVista& c, const TVisibleRejilla& vis, int columna,
                 int fila, const TRect& r, TListaTrazos& out) {
  const bool individual = VistaIndividual(v.TipoVista);
  const int s = PasoFranjas();
  const int base = FranjaBase(c);
  const int ht = std::min(c.HoraHasta, model::NumHoras);
  // The first visible slot: in single views the base slot plus the rows scrolled past times the
  // step, in all-entity grids the columns scrolled past times the step. Example: base 0, step 2
  // and top row 3 give slot 4. Its frame-0 position becomes the origin, or 0 when out of range or
  // not laid out.
  const int indiceOrigen = individual ? base + (vis.filaSuperior - 1) * s : (vis.columnaIzquierda - 1) * s;
  OrigenFranjas = indiceOrigen >= 0 && indiceOrigen < CeldasPorCapa ? std::max(PosFranjas[0][indiceOrigen], 0) : 0;
  const int alto = LineaTexto(vis);

  if (columna == 0 && fila == 0) {
    out.push_back(Relleno(r, ColorCabecera));
    return;
  }
  const int clase = ClaseVista(v.TipoVista);
  const model::TRecurso* tabla = TablaDeClase(clase);

  if (individual) {
    if (fila == 0) {
      out.push_back(Relleno(r, ColorCabecera));
      Escribir(out, r.left + 5, r.top + std::max(0, (r.alto() - alto) / 2), r.right, alto, ColorNegro,
            NombreDia(columna - 1));
      return;
    }
    // Only the top visible row paints, covering the whole visible height.
    if (fila != vis.filaSuperior) return;
    if (columna == 0) {
      const TRect area{r.left, r.top, r.right, r.top + vis.altoVisible};
      out.push_back(Relleno(area, ColorCabecera));
      // Groups label only their own frame; -1 lets every laid-out frame through.
      const int marcoGrupo = clase == 2 ? MarcoDeGrupo(v.EntidadActual) : -1;
      for (int k = base + (vis.filaSuperior - 1) * s; k < 2 * ht; k += s)
        for (int f = 0; f < model::NumMarcos; ++f) {
          if (!MarcoDispuesto(f) || (marcoGrupo >= 0 && f != marcoGrupo) || PosFranjas[f][k] < 0) continue;
          const int y = r.top + PosFranjas[f][k] - OrigenFranjas;
          if (y < r.top) continue;
          // Frame-0 labels sit at the left and frame-1 labels after AnchoEtiqueta. A frame-0 label
          // is cut at AnchoEtiqueta when frame 1 is laid out too.
          const int x = f == 0 ? r.left + 2 : r.left + AnchoEtiqueta;
          const int derecha = f == 0 && MarcoDispuesto(1) ? r.left + AnchoEtiqueta : r.right;
          Escribir(out, x, y, derecha, alto, f == 0 ? ColorNegro : ColorGranate, model::EtiquetaFranja(f, k));
        }
      return;
    }
    std::vector<TFranjaLinea> franjas;
    // In single views the slot index doubles as the position index.
    for (int k = base + (vis.filaSuperior - 1) * s; k < 2 * ht; k += s) franjas.push_back({columna - 1, k, k});
    TPintorLinea(v, c, vis, out, {r.left, r.top, r.right, r.top + vis.altoVisible}, v.EntidadActual, -1)
        .Pintar(franjas);
    return;
  }

  // All-entity grids.
  auto franjasVisibles = [&] {
    std::vector<TFranjaLinea> franjas;
    for (int col = std::max(vis.columnaIzquierda, 1); col <= vis.ultimaColumna; ++col) {
      int d = 0, k = 0;
      DiaFranjaDeColumna(v, c, col, d, k);
      const int i = IndicePosicion(v, c, d, k);
      // A column past the document's days and hours (a grid laid out for a
      // shape an edit was cancelled back from) holds nothing.
      if (i >= 0 && i < CeldasPorCapa && d < model::NumDias && k < 2 * model::NumHoras) franjas.push_back({d, k, i});
    }
    return franjas;
  };
  if (fila == 0) {
    if (columna != vis.columnaIzquierda) return;
    const TRect area{r.left, r.top, r.left + vis.anchoVisible, r.bottom};
    out.push_back(Relleno(area, ColorCabecera));
    int diaEscrito = -1;
    for (const TFranjaLinea& f : franjasVisibles()) {
      for (int m = 0; m < model::NumMarcos; ++m) {
        if (!MarcoDispuesto(m) || PosFranjas[m][f.i] < 0) continue;
        const int x = r.left + PosFranjas[m][f.i] - OrigenFranjas;
        if (x < r.left) continue;
        // The day's name once, over its first period shown.
        if (m == 0 && f.dia != diaEscrito) {
          diaEscrito = f.dia;
          Escribir(out, x + 5, r.top, area.right, alto, ColorNegro, NombreDia(f.dia));
        }
        Escribir(out, x + 2, r.top + (m + 1) * alto, x + std::max(LongFranjas[m][f.i], 0), alto,
              m == 0 ? ColorNegro : ColorGranate, model::EtiquetaFranja(m, f.k));
      }
    }
    return;
  }
  // Row n shows entity OrdenRecursos[n - 1]; rows past the order get -1.
  const int entidad = fila - 1 < NumOrdenRecursos ? OrdenRecursos[fila - 1] : -1;
  if (columna == 0) {
    out.push_back(Relleno(r, ColorCabecera));
    const model::TRecurso* e = EntidadEnUso(tabla, entidad);
    if (!e) return;
    // Class 1 rows show the full name, the others the abbreviation.
    std::string nombre = clase == 1 ? std::string(e->NOMBRE, strnlen(e->NOMBRE, model::LongNombre))
                                    : std::string(e->ABREV, strnlen(e->ABREV, model::LongAbrev));
    Escribir(out, r.left + 5, r.top + std::max(0, (r.alto() - alto) / 2), r.right, alto, ColorNegro, std::move(nombre));
    return;
  }
  // Only the left visible column paints, covering the whole visible width.
  if (columna != vis.columnaIzquierda) return;
  TPintorLinea(v, c, vis, out, {r.left, r.top, r.left + vis.anchoVisible, r.bottom}, entidad, fila - 1)
      .Pintar(franjasVisibles());
}

}  // namespace views
