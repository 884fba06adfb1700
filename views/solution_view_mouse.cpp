// The mouse on a timetable grid: a press grabs the session (or free text)
// of a period and shows it in the session panel, the release on another
// period moves it there, a double click edits it; while the pointer moves a
// small marker shows the period under it.
#include <QCheckBox>
#include <QMenu>

#include "model/manual_edit.h"
#include "model/tables.h"
#include "shell/main_window.h"
#include "views/core/drag_moves.h"
#include "views/core/grid_geometry.h"
#include "views/solution_view.h"
#include "views/timetable_grid.h"
#include "views/view_services.h"

namespace views {

int TMarcoSoluc::MarcoDePulsacion(TRejillaHorario* rejilla) const {
  if (rejilla != DrawGridAula) return -1;
  const bool uno = CBVerMarco0Aula->isChecked(), dos = CBVerMarco1Aula->isChecked();
  if (uno && !dos) return 0;
  if (dos && !uno) return 1;
  return -1;
}

namespace {

// The grid cell of the cell the hit test found, so that the current cell
// follows the pointer.
void SeguirCursor(TRejillaHorario* r, const TEstadoVista& v, const shell::TConfigVista& c) {
  if (VistaIndividual(v.TipoVista)) {
    r->FijarCeldaActual(c.DiaCursor + 1, std::max(FilaDeFranja(c, c.FranjaCursor), 1));
    return;
  }
  for (int i = 0; i < NumOrdenRecursos; ++i)
    if (OrdenRecursos[i] == c.FilaCursor) {
      r->FijarCeldaActual(ColumnaDeDiaFranja(v, c, c.DiaCursor, c.FranjaCursor), i + 1);
      return;
    }
}

// The frame of what occupies a cell (a session, else a free text), fa when
// it is free; o is the session.
int MarcoDelOcupante(const model::TRecurso* tabla, int e, int fa, int d, int k, int& o) {
  o = OcupanteCelda(tabla, e, fa, d, k);
  if (o >= 0) return model::Sesiones[o].Marco;
  const int t = model::BuscarTextoLibre(d, k, tabla, e);
  return t >= 0 ? model::MarcoTexto(model::TextosLibres[t]) : fa;
}

}  // namespace

void TMarcoSoluc::DrawGridMouseDown(TRejillaHorario* rejilla, Qt::MouseButton, int x, int y) {
  if (rejilla != RejillaActual || !ConfigActual) return;
  Adoptar();
  if (EstadoRaton == -1) {
    EstadoRaton = 0;
    return;
  }
  shell::TConfigVista& c = *ConfigActual;
  if (!LocalizarCelda(rejilla, c, x, y, MarcoDePulsacion(rejilla))) {
    EstadoRaton = 0;
    return;
  }
  FranjaMostrada = c.FranjaCursor;
  DiaMostrado = c.DiaCursor;
  model::MarcoMostrado = c.MarcoVista;
  SeguirCursor(rejilla, *this, c);
  HabilitarItems();
  ActualizarResumen();
  if (!CeldaActual(DiaOrigen, FranjaOrigen, EntidadOrigen)) return;
  model::TRecurso* tabla = TablaDeClase(ClaseVista(TipoVista));
  AgarrarCelda(tabla);
  rejilla->viewport()->setCursor(Qt::ClosedHandCursor);
  EstadoRaton = 1;
  if (!shell::FormInfoSesion && Servicios.CrearInfoSesion) shell::FormInfoSesion = Servicios.CrearInfoSesion();
  if (TPanelInfoSesion* panel = PanelInfoSesion()) {
    panel->TablaEntidad = TablaEntidad;
    panel->EntidadActual = EntidadOrigen;
    panel->DiaActual = DiaOrigen;
    panel->FranjaActual = FranjaOrigen;
  }
  MostrarInfoSesion(SesionOrigen, TextoOrigen);
}

void TMarcoSoluc::DrawGridMouseUp(TRejillaHorario* rejilla, Qt::MouseButton boton, int x, int y) {
  rejilla->viewport()->unsetCursor();
  if (rejilla == RejillaActual && ConfigActual && EstadoRaton != 0) {
    Adoptar();
    shell::TConfigVista& c = *ConfigActual;
    // The drop is looked for in the frame of the press.
    if (LocalizarCelda(rejilla, c, x, y, model::MarcoMostrado)) {
      FranjaMostrada = c.FranjaCursor;
      DiaMostrado = c.DiaCursor;
      model::MarcoMostrado = c.MarcoVista;
      SeguirCursor(rejilla, *this, c);
      int dia = 0, franja = 0, entidad = 0;
      if (CeldaActual(dia, franja, entidad) && (dia != DiaOrigen || franja != FranjaOrigen) &&
          (SesionOrigen >= 0 || TextoOrigen >= 0)) {
        TPegarSesion pegar = Servicios.PegarSesion;
        if (!pegar)
          pegar = [this](int d, int k) { return PegarSesionSinVisor(d, k, TablaEntidad, EntidadActual); };
        MoverAgarrado(TablaDeClase(ClaseVista(TipoVista)), dia, franja, pegar, Servicios.LanzarGeneracion);
        ActualizarResumen();
      }
    }
  }
  EstadoRaton = 0;
  if (boton == Qt::RightButton && rejilla == RejillaActual)
    PopupMenuSol->popup(rejilla->viewport()->mapToGlobal(QPoint(x, y)));
}

void TMarcoSoluc::DrawGridDblClick(TRejillaHorario* rejilla) {
  // The edit command by the popup's rule, whether or not the popup was
  // ever opened.
  PopupMenuSolPopup();
  if (QAction* editar = Item("MEditar"); editar && editar->isEnabled()) editar->trigger();
  rejilla->viewport()->unsetCursor();
  EstadoRaton = -1;
}

// The pointer marker of a single-entity grid.
void TMarcoSoluc::DrawGridMouseMove(TRejillaHorario* rejilla, int x, int y) {
  if (rejilla != RejillaActual || !ConfigActual) return;
  Adoptar();
  const int clase = ClaseVista(TipoVista);
  model::TRecurso* tabla = TablaDeClase(clase);
  // The hit test on copies: the view's cursor stays.
  shell::TConfigVista c = *ConfigActual;
  TEstadoVista v = *this;
  const int marco = clase == 2 ? MarcoDeGrupo(EntidadActual) : model::MarcoMostrado;
  const bool hallado = LocalizarCeldaCopia(rejilla, v, c, x, y, marco);
  rejilla->OcultarMarca();
  if (!hallado) return;
  const int d = c.DiaCursor, k = c.FranjaCursor, fa = c.MarcoVista;
  int o = -1;
  const int fo = MarcoDelOcupante(tabla, EntidadActual, fa, d, k, o);
  if (fa != fo || fo < 0 || fo >= model::NumMarcos || PosFranjas[fo][k] < 0) return;
  const int ancho = AnchoCeldaVista(c);
  const int arriba = rejilla->Altos()[0] + PosFranjas[fo][k] - OrigenFranjas + 5;
  const int izquierda = rejilla->Anchos()[0] + (d - rejilla->LeftCol() + 1) * ancho + 6;
  MarcarPeriodo(rejilla, marco, fo, izquierda, arriba);
}

void TMarcoSoluc::MarcarPeriodo(TRejillaHorario* rejilla, int marco, int fo, int izquierda, int arriba) {
  // The marker only where the hit test finds the same frame, below the
  // header row.
  shell::TConfigVista c = *ConfigActual;
  TEstadoVista v = *this;
  if (!LocalizarCeldaCopia(rejilla, v, c, izquierda, arriba, marco) || c.MarcoVista != fo) return;
  if (arriba <= rejilla->Altos()[0]) return;
  rejilla->MostrarMarca(QRect(izquierda, arriba, 3, 6));
}

// The pointer marker of an all-entity grid.
void TMarcoSoluc::DrawGridMouseMove2(TRejillaHorario* rejilla, int x, int y) {
  if (rejilla != RejillaActual || !ConfigActual) return;
  Adoptar();
  const int clase = ClaseVista(TipoVista);
  model::TRecurso* tabla = TablaDeClase(clase);
  shell::TConfigVista c = *ConfigActual;
  TEstadoVista v = *this;
  int marco = model::MarcoMostrado;
  if (clase == 2) {
    int columna = -1, fila = -1;
    rejilla->CeldaEnPunto(x, y, columna, fila);
    const int f = std::max(fila, 1) - 1;
    marco = MarcoDeGrupo(f < NumOrdenRecursos ? OrdenRecursos[f] : -1);
  }
  const bool hallado = LocalizarCeldaCopia(rejilla, v, c, x, y, marco);
  rejilla->OcultarMarca();
  if (!hallado) return;
  const int d = c.DiaCursor, k = c.FranjaCursor, fa = c.MarcoVista, e = c.FilaCursor;
  int o = -1;
  const int fo = MarcoDelOcupante(tabla, e, fa, d, k, o);
  if (o >= 0 && model::Sesiones[o].Ordinal != 0) return;
  const int i = IndicePosicion(v, c, d, k);
  if (fo < 0 || fo >= model::NumMarcos || i < 0 || i >= model::CeldasPorCapa || PosFranjas[fo][i] < 0) return;
  int posicion = -1;
  for (int n = 0; n < NumOrdenRecursos; ++n)
    if (OrdenRecursos[n] == e) {
      posicion = n;
      break;
    }
  if (posicion < 0) return;
  const int altoCelda = c.LineasCelda * c.AltoLinea;
  const int izquierda = rejilla->Anchos()[0] + PosFranjas[fo][i] - OrigenFranjas + 6;
  const int arriba = rejilla->Altos()[0] + (posicion + 1 - rejilla->TopRow()) * altoCelda + 5;
  MarcarPeriodo(rejilla, marco, fo, izquierda, arriba);
}

}  // namespace views
