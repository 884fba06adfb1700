// The solution editor commands of TMarcoSoluc: fix and mark, copy, cut and
// paste a session, and the report-row commands that hand a session to the
// generator. They change the timetable only through the model's placement
// services and the manual placement of the engine.
#include <QAction>
#include <QTabWidget>

#include "database/core/data_module_core.h"
#include "generation/engine/advanced_search.h"
#include "generation/engine/combinations.h"
#include "generation/engine/manual_placement.h"
#include "generation/generation_entry.h"
#include "model/free_texts.h"
#include "model/manual_edit.h"
#include "model/rings.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "services/translation.h"
#include "shell/main_window.h"
#include "views/core/drag_moves.h"
#include "views/core/grid_geometry.h"
#include "views/core/session_exchange.h"
#include "views/exchange_dialog.h"
#include "views/permutation_dialog.h"
#include "views/room_choice.h"
#include "views/session_editor.h"
#include "views/session_search.h"
#include "views/solution_view.h"
#include "views/timetable_grid.h"
#include "views/view_services.h"

namespace views {

namespace {

// The session and free text of the view's cursor cell; false when the
// cursor is on no cell.
struct TCeldaCursor {
  int dia = 0, franja = 0, entidad = 0, sesion = -1, texto = -1;
};
// Fills c from the view's current cell and returns false only when there is none. An empty cell
// still returns true, with sesion and texto left at -1. The session is looked up in the frame now
// shown (model::MarcoMostrado), so the same cell can give another session in another frame.
bool Cursor(TMarcoSoluc& v, TCeldaCursor& c) {
  if (!v.CeldaActual(c.dia, c.franja, c.entidad)) return false;
  c.sesion = OcupanteCelda(v.TablaEntidad, c.entidad, model::MarcoMostrado, c.dia, c.franja);
  c.texto = model::BuscarTextoLibre(c.dia, c.franja, v.TablaEntidad, c.entidad);
  return true;
}

// A session takes precedence over a free text. With neither, the panel is told to describe session
// -1.
void Describir(int sesion, int texto) {
  if (sesion >= 0)
    model::DescribirSesion(sesion);
  else if (texto >= 0)
    model::DescribirTextoLibre(texto);
  else
    model::DescribirSesion(-1);
}

}  // namespace

// Each menu name is bound to its handler. MEditar1 and MEditar2 share MEditar2Click, and MCopiar1
// and MCopiar2 share MCopiar1Click. The three generator commands are registered only if the
// LanzarGeneracion service is already set when this runs.
void TMarcoSoluc::InstalarComandosEdicion() {
  FijarComando("MCopiar", [this] { MCopiarClick(); });
  FijarComando("MQuitar", [this] { MQuitarClick(); });
  FijarComando("MPoner", [this] { MPonerClick(); });
  FijarComando("MFijar", [this] { MFijarClick(); });
  FijarComando("MFijarTodo", [this] { MFijartodoClick(); });
  FijarComando("MFijarHorario", [this] { MFijarhorarioClick(); });
  FijarComando("MMarcar", [this] { MMarcarClick(); });
  FijarComando("MMarcarTodo", [this] { MMarcartodoClick(); });
  FijarComando("MCopiar1", [this] { MCopiar1Click(); });
  FijarComando("MEditar", [this] { MEditarClick(); });
  FijarComando("MEditar1", [this] { MEditar2Click(); });
  FijarComando("MEditar2", [this] { MEditar2Click(); });
  FijarComando("MCopiar2", [this] { MCopiar1Click(); });
  FijarComando("MPermutar", [this] { MPermutarClick(); });
  FijarComando("MIntercambiar", [this] { MIntercambiarClick(); });
  if (Servicios.LanzarGeneracion) {
    FijarComando("MMoverGenerar", [this] { MMoverGenerarClick(); });
    FijarComando("MMoverGenerar1", [this] { MMoverGenerarClick(); });
    FijarComando("MPonerGenerar", [this] { MPonerGenerarClick(); });
  }
}

// Reads the POSICION field of the current record in the report table of the visible tab. The Sin
// colocar tab counts only when conSinColocar is true. It returns -1 when there is no data module,
// the tab has no table, or the table is closed, empty or lacks the field.
int TMarcoSoluc::SesionInforme(bool conSinColocar) const {
  auto* dm = database::ModuloDatos;
  if (!dm) return -1;
  QWidget* tab = PageControl->currentWidget();
  QWidget* otro = PageControlOtros->currentWidget();
  platform::DbfCursor* t = nullptr;
  if (tab == TabSinColocar && conSinColocar) t = &dm->TablaSinColocar;
  if (tab == TabColocadas) t = &dm->TablaColocadas;
  if (tab == TabOtros) {
    if (otro == TabFijas) t = &dm->TablaFijas;
    if (otro == TabLibres) t = &dm->TablaReasig;
    if (otro == TabMarcadas) t = &dm->TablaMarcadas;
    if (otro == TabNoProhib) t = &dm->TablaNoProhib;
    if (otro == TabNoPrefer) t = &dm->TablaNoPref;
    if (otro == TabNoAlter) t = &dm->TablaNoAlter;
  }
  if (!t || !t->isOpen() || t->recordCount() < 1 || !t->hasField("POSICION")) return -1;
  const int s = t->asInt("POSICION");
  // Positions outside [0, MaxSesiones) are treated as no session.
  return s >= 0 && s < model::MaxSesiones ? s : -1;
}

// --- Fix and mark: the model's services on the cursor cell.

void TMarcoSoluc::MFijarClick() {
  // The fix and mark commands share one pattern: with no cursor cell nothing happens; otherwise
  // the model service acts on the cell and the summary is refreshed.
  TCeldaCursor c;
  if (!Cursor(*this, c)) return;
  model::AlternarFija(TablaEntidad, c.entidad, c.dia, c.franja);
  ActualizarResumen();
}
void TMarcoSoluc::MFijartodoClick() {
  TCeldaCursor c;
  if (!Cursor(*this, c)) return;
  model::FijarTodo(TablaEntidad, c.entidad, c.dia, c.franja);
  ActualizarResumen();
}
void TMarcoSoluc::MFijarhorarioClick() {
  TCeldaCursor c;
  if (!Cursor(*this, c)) return;
  model::FijarHorario(TablaEntidad, c.entidad, c.dia, c.franja);
  ActualizarResumen();
}
void TMarcoSoluc::MMarcarClick() {
  TCeldaCursor c;
  if (!Cursor(*this, c)) return;
  model::AlternarMarcada(TablaEntidad, c.entidad, c.dia, c.franja);
  ActualizarResumen();
}
void TMarcoSoluc::MMarcartodoClick() {
  TCeldaCursor c;
  if (!Cursor(*this, c)) return;
  model::MarcarTodo(TablaEntidad, c.entidad, c.dia, c.franja);
  ActualizarResumen();
}

// --- Copy, cut, paste.

void TMarcoSoluc::MCopiarClick() {
  TCeldaCursor c;
  if (!Cursor(*this, c)) return;
  // Copying only stores the session and free text in the model's globals. Nothing is placed until
  // MPonerClick pastes them.
  model::SesionEditada = c.sesion;
  model::TextoEditado = c.texto;
  Describir(model::SesionEditada, model::TextoEditado);
  ActualizarResumen();
}

void TMarcoSoluc::MQuitarClick() {
  TCeldaCursor c;
  if (!Cursor(*this, c)) return;
  model::SesionEditada = c.sesion;
  model::TextoEditado = c.texto;
  // A valid SesionActual wins over the cursor cell's occupant.
  if (model::SesionActual >= 0 && model::SesionActual < model::MaxSesiones) {
    // The session pressed last goes, whatever cell the keyboard moved to.
    model::SesionEditada = model::SesionActual;
    // An unplaced session is only selected and described, and the solution is not marked as
    // changed.
    if (model::Sesiones[model::SesionActual].Celda != model::NoColocada) {
      model::QuitarSesion(model::SesionActual);
      // The usage counts are rebuilt after the removal, before the summary reads them.
      model::RecontarUsosAsigProf();
      model::SolucionModificada = 1;
    }
  } else if (c.sesion >= 0) {
    // With no SesionActual, the session of the cursor cell is removed from that entity's cell.
    model::QuitarSesionCelda(TablaEntidad, c.entidad, c.dia, c.franja, c.sesion);
    model::SolucionModificada = 1;
  }
  Describir(model::SesionEditada, model::TextoEditado);
  ActualizarResumen();
}

void TMarcoSoluc::MPonerClick() {
  // The displayed slot is synced with the configuration's cursor before Cursor reads the current
  // cell.
  if (ConfigActual) FranjaMostrada = ConfigActual->FranjaCursor;
  TCeldaCursor c;
  if (!Cursor(*this, c)) return;
  // The current state is evaluated and the combinations emptied before the paste changes the
  // placement.
  generation::ValorarEstadoActual();
  generation::VaciarCombinaciones(1);
  model::SesionCopiada = model::SesionEditada;
  // A free text is copied by value. Celda = -1 marks that no text is copied.
  if (model::TextoEditado >= 0 && model::TextoEditado < model::MaxTextosLibres)
    model::TextoCopiado = model::TextosLibres[model::TextoEditado];
  else
    model::TextoCopiado.Celda = -1;
  int r = 0;
  // Without an installed PegarSesion service, the paste goes to PegarSesionSinVisor on this view's
  // entity.
  const auto pegar = Servicios.PegarSesion ? Servicios.PegarSesion : TPegarSesion([this](int d, int f) {
    return PegarSesionSinVisor(d, f, TablaEntidad, EntidadActual);
  });
  if (model::SesionCopiada >= 0 && model::SesionCopiada < model::MaxSesiones) {
    // The copied session itself lands on the cursor cell, its block before it.
    const model::TSesion& s = model::Sesiones[model::SesionCopiada];
    // e is how many slots the session lies after its block's start. Example: DesplBloque 1 and
    // Ordinal 1 with MediasHoras 0 give e = 4. A cursor at slot 6 pastes at slot 2. A cursor at
    // slot 3 keeps 3, because 3 - 4 is negative.
    const int e = (s.DesplBloque + s.Ordinal) * (2 - model::MediasHoras);
    int franja = c.franja;
    if (e > 0 && franja - e >= 0) franja -= e;
    r = pegar(c.dia, franja);
  } else if (model::TextoEditado >= 0) {
    // Clearing SesionCopiada makes the paste take the copied free text.
    model::SesionCopiada = -1;
    r = pegar(c.dia, c.franja);
  }
  // Result 2 returns without refreshing the summary. Result 6 also asks the generator to place the
  // displaced sessions.
  if (r == 2) return;
  if (r == 6 && Servicios.LanzarGeneracion) Servicios.LanzarGeneracion("PonerDesplazadas");
  ActualizarResumen();
}

void TMarcoSoluc::MEditarClick() {
  // The grid stays disabled while the editor is open.
  QWidget* rejilla = RejillaActual;
  // The grid is disabled before anything else, so every early return must re-enable it.
  if (rejilla) rejilla->setEnabled(false);
  TCeldaCursor c;
  if (!Cursor(*this, c)) {
    if (rejilla) rejilla->setEnabled(true);
    return;
  }
  int s = c.sesion;
  // On an empty cell the editor works on the stored session while it is unplaced.
  const int editada = model::SesionEditada;
  // Here the upper bound is UltimaSesion, inclusive, not MaxSesiones.
  if (s < 0 && editada >= 0 && editada <= model::UltimaSesion && model::Sesiones[editada].Celda == model::NoColocada)
    s = editada;
  model::SesionEditada = s;
  model::TextoEditado = c.texto;
  EditarSesion(this, TablaEntidad, c.entidad, c.dia, c.franja);
  if (rejilla) rejilla->setEnabled(true);
  ActualizarResumen();
}

// --- Report-row commands.

void TMarcoSoluc::MEditar2Click() {
  // A report row has no cell, so the editor gets day 0 and slot 0 on the view's current entity.
  const int s = SesionInforme(true);
  if (s < 0) return;
  model::SesionEditada = s;
  model::TextoEditado = -1;
  EditarSesion(this, TablaEntidad, EntidadActual, 0, 0);
  // The report Copiar describes the row's session and refreshes the grid.
  MCopiar1Click();
}

void TMarcoSoluc::MCopiar1Click() {
  // Passing true lets a Sin colocar row count too.
  const int s = SesionInforme(true);
  if (s < 0) return;
  model::SesionEditada = s;
  model::TextoEditado = -1;
  model::DescribirSesion(s);
  ActualizarResumen();
}

void TMarcoSoluc::MPonerGenerarClick() {
  // Only a row of the Sin colocar tab can be sent to the generator for placing.
  if (PageControl->currentWidget() != TabSinColocar) return;
  const int s = SesionInforme(true);
  if (s < 0) return;
  model::SesionEditada = s;
  model::DescribirSesion(s);
  if (Servicios.LanzarGeneracion) Servicios.LanzarGeneracion("PonerEditada");
}

void TMarcoSoluc::MMoverGenerarClick() {
  // Sin colocar rows are excluded here. Without a usable report row, the session of the grid's
  // cursor cell is used instead.
  int s = SesionInforme(false);
  if (s < 0) {
    TCeldaCursor c;
    if (!Cursor(*this, c)) return;
    s = c.sesion;
  }
  // An empty cursor cell launches nothing.
  if (s < 0) return;
  model::SesionEditada = s;
  model::DescribirSesion(s);
  if (Servicios.LanzarGeneracion) Servicios.LanzarGeneracion("MoverEditada");
}

// --- Rotation and exchanges: several rings at once, through the change viewer.

namespace {

// With no viewer linked it returns 2 and shows nothing.
int MostrarCambiosVista(const generation::TListaCambios& cambios) {
  const auto& mostrar = generation::EnlacesColocacion.MostrarCambiosMovimiento;
  return mostrar ? mostrar(cambios) : 2;
}

// Shared ending of rotation and exchanges. Answer 6 asks the generator to place the displaced
// sessions. The free texts are always purged and the summary refreshed.
void Terminar(TMarcoSoluc& v, int respuesta) {
  if (respuesta == 6 && Servicios.LanzarGeneracion) Servicios.LanzarGeneracion("PonerDesplazadas");
  model::DepurarTextosLibres();
  v.ActualizarResumen();
}

}  // namespace

void TMarcoSoluc::MPermutarClick() {
  TCeldaCursor c;
  if (!Cursor(*this, c)) return;
  generation::ValorarEstadoActual();
  generation::VaciarCombinaciones(1);
  int s = c.sesion;
  // On an empty cell with active search criteria, the first session the search finds is used.
  if (s < 0 && HayCriteriosBusqueda()) {
    const int hallada = model::BuscarSesion(0);
    if (hallada >= 0) s = hallada;
  }
  if (s < 0) return;
  int resultado = 2;
  {
    TFormPermutar paleta(this);
    shell::TVentanaPrincipal::TraducirFormulario(&paleta);
    resultado = platform::execModal(paleta);
  }
  // 7 empties the permutation list, 6 adds the session at the cursor cell without a refresh, and 1
  // runs the rotation through the change viewer. Any other result does nothing.
  switch (resultado) {
    case 7:
      VaciarListaPermutacion();
      ActualizarResumen();
      break;
    case 6:
      MarcarPermutacion(s, model::CeldaDeDiaFranja(c.dia, c.franja));
      break;
    case 1:
      Terminar(*this, Permutar(MostrarCambiosVista));
      break;
    default:
      break;
  }
}

void TMarcoSoluc::MIntercambiarClick() {
  TCeldaCursor c;
  if (!Cursor(*this, c)) return;
  generation::ValorarEstadoActual();
  generation::VaciarCombinaciones(1);
  int resultado = 2;
  TBandas bandas;
  TLineaTexto l1, l2;
  {
    TFormIntercambiar dialogo(TablaEntidad, c.entidad, this);
    shell::TVentanaPrincipal::TraducirFormulario(&dialogo);
    resultado = platform::execModal(dialogo);
    // Bands and lines are read while the dialog still exists; the block destroys it afterwards.
    bandas = dialogo.Bandas();
    l1 = dialogo.Linea1();
    l2 = dialogo.Linea2();
  }
  // A cancelled dialog leaves 0, so Terminar only purges texts and refreshes.
  int respuesta = 0;
  if (resultado == 1) {
    respuesta = IntercambiarBandas(bandas, MostrarCambiosVista);
  } else if (resultado == 6) {
    auto error = [](const char* clave, const char* defecto) {
      platform::ui().messageBox(shell::TraducirTexto(clave, defecto), shell::TituloAtencion,
                                platform::MessageIcon::Error, platform::Buttons::Ok);
    };
    // Every field of both lines is required. An error returns before Terminar runs.
    for (const std::string* t : {&l1.asig, &l1.grupo, &l1.prof, &l2.asig, &l2.grupo, &l2.prof})
      if (t->empty()) return error("SDatosImcompl", "Datos incompletos");
    if (l1.prof == l2.prof) return error("SMismoProf", "El profesor es el mismo.");
    respuesta = IntercambiarProfesores(l1, l2, MostrarCambiosVista);
    // Refused because the data check found errors: the user is sent to them.
    if (respuesta == -1) shell::MostrarListaErrores();
  }
  Terminar(*this, respuesta);
}

// Installs the editing links. From here on, pastes go to generation::PegarSesion instead of the
// views' fallback. EntidadVista reports a null table and -1 when no view is current.
void InstalarEdicionManual() {
  Servicios.PegarSesion = [](int dia, int franja) { return generation::PegarSesion(dia, franja); };
  generation::EnlacesColocacion.PreguntarAula = [](generation::TPreguntaAula& p) { return PreguntarAula(p); };
  generation::EnlacesColocacion.EntidadVista = [](const model::TRecurso*& tabla, int& entidad) {
    TMarcoSoluc* v = VistaActual();
    tabla = v ? v->TablaEntidad : nullptr;
    entidad = v ? v->EntidadActual : -1;
  };
  // The generator's commands act on whichever solution view is current, and do nothing when there
  // is none.
  generation::EnlacesGeneracion.PonerGenerarActual = [] {
    if (TMarcoSoluc* v = VistaActual()) v->MPonerGenerarClick();
  };
  generation::EnlacesGeneracion.MoverGenerarActual = [] {
    if (TMarcoSoluc* v = VistaActual()) v->MMoverGenerarClick();
  };
}

}  // namespace views
