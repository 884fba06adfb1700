// The generation dialog's runs: Generar (a fresh start or a resume), the
// full start of a run from scratch, and the dialog's side of the run loops
// and the search.
#include <QApplication>
#include <QPushButton>
#include <chrono>

#include "database/core/data_module_core.h"
#include "database/core/error_table.h"
#include "generation/core/run_start.h"
#include "generation/generation_entry.h"
#include "generation/generation_form.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_format.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_state.h"
#include "shell/core/translation.h"
#include "shell/main_window.h"

namespace generation {

namespace {

// Counts the nested runs of a dialog for as long as a handler runs one.
class TEnMarcha {
 public:
  explicit TEnMarcha(int& n) : n_(n) { ++n_; }
  ~TEnMarcha() { --n_; }
  TEnMarcha(const TEnMarcha&) = delete;
  TEnMarcha& operator=(const TEnMarcha&) = delete;

 private:
  int& n_;
};

double Ahora() {
  if (TFormGenerar::Reloj) return TFormGenerar::Reloj();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void TFormGenerar::MostrarHallazgos() {
  // The data check stopped the run: the user sees its findings and is told.
  if (!database::HayErrores) return;
  shell::MostrarListaErrores();
  platform::ui().setStatusText(
      0, model::AdvertenciasHalladas
             ? shell::TraducirTexto("SComprobAdvertencias",
                                    "Las comprobaciones han encontrado advertencias: no se ha generado. Véalas en "
                                    "la lista de errores.")
             : shell::TraducirTexto("SComprobErrores",
                                    "Se han encontrado errores en los datos: no se ha generado. Véalos en la lista "
                                    "de errores."));
}

void TFormGenerar::BGenerarClick() {
  if (EnMarcha()) return;
  TEnMarcha enMarcha(enMarcha_);
  // The controls apply from the first selection of the run, not only from
  // the first ring placed.
  LeerCondiciones();
  HoraFallo = 0;
  ParadaUsuario = 0;
  AspectoEnMarcha();
  SesionEnCurso = SesionReanudacion;
  RepintarCuadritos();
  const bool deNuevo = EstadoGeneracion == GenEnMarcha;
  if (deNuevo) SesionEnCurso = model::UltimaSesion;
  if (ModoGeneracion == "PonerTodas") {
    if (deNuevo) {
      RepintarCuadritos();
      IniciarGeneracionCompleta();
    } else {
      BuclePonerTodas();
    }
  } else {
    if (deNuevo) {
      if (PrepararRegeneracion() != 1) {
        done(2);
        MostrarHallazgos();
        return;
      }
      // The rebuilt table may have another last session than the old one.
      SesionEnCurso = model::UltimaSesion;
    }
    DespacharModo();
  }
  Actualizar();
}

void TFormGenerar::DespacharModo() {
  const std::string& m = ModoGeneracion;
  if (m == "PonerNoColocadas") {
    BuclePonerNoColocadas();
  } else if (m == "PonerEditada") {
    PonerSesionEditada(SesionEditadaGen);
  } else if (m == "PonerDesplazadas") {
    BuclePonerDesplazadas();
    // With no displaced ring left to place nothing ran: the run ends idle.
    if (BParar->isVisible() || !BGenerar->isVisible()) AspectoParado();
  } else if (m == "MoverNoCondic") {
    BucleMoverNoCondic();
  } else if (m == "MoverMarcadas") {
    BucleMoverMarcadas();
  } else if (m == "MoverEditada") {
    MoverSesionEditada(SesionEditadaGen);
  } else {
    AspectoParado();
  }
}

void TFormGenerar::IniciarGeneracionCompleta() {
  using namespace model;
  // A solution with changes not yet saved is offered to be saved first,
  // unless the run would build it again as it stands.
  if (shell::GeneracionDescartaCambios()) {
    const int r = shell::PreguntarSiNoCancelar(
        shell::TextoDeMensaje("SSolucActModif", "La solución actual ha sido modificada. ¿Salvar?"));
    if (r == 1 && shell::MainForm) shell::MainForm->MSalvarDatosClick();
    // A save that did not happen ends the start as Cancel does: the solution
    // the user asked to keep is not thrown away.
    if (r < 0 || (r == 1 && SolucionModificada)) {
      AspectoParado();
      return;
    }
  }
  Regenerando = 0;
  PasadaRepaso = 0;
  HaySolucion = 1;
  if (shell::MainForm) shell::MainForm->ActualizarTitulo();
  if (MediasHoras) {
    ContiguidadMax = 2;
    ContiguidadMin = 0;
  }
  PrepararDatosActivo = 1;
  VaciarSolucion(1);
  RepintarCuadritos();
  if (PrepararDatos() != 1) return;
  PrepararDatosActivo = 0;
  if (OrganizarLineas() != 1) {
    done(2);
    if (shell::MainForm) shell::MainForm->AbrirMarcoDatos(0);
    MostrarHallazgos();
    return;
  }
  if (CrearSesiones() != 1) {
    done(2);
    return;
  }
  shell::SesionesActualizadas = 1;
  SesionEnCurso = UltimaSesion;
  BuclePonerTodas();
  PrepararDatosActivo = 1;
}

// --- The run loops' side -------------------------------------------------------

void TFormGenerar::MostrarEtiqueta(TEtiqueta etiqueta, const std::string& texto) {
  Etiquetar(static_cast<int>(etiqueta), texto);
}

void TFormGenerar::IniciarRelojSesion() {
  inicioSesion_ = Ahora();
  sesionDetenida_ = -1;
}

void TFormGenerar::DetenerRelojSesion() { sesionDetenida_ = SegundosSesion(); }

double TFormGenerar::HoraTotal() { return std::max(SegundosTotal(), 0.001) / 86400.0; }

int TFormGenerar::MostrarCambios(int modo) {
  return EnlacesGeneracion.MostrarCambios ? EnlacesGeneracion.MostrarCambios(modo) : 0;
}

// --- The search's side -----------------------------------------------------------

void TFormGenerar::MostrarMemoria() {
  const double t = Ahora();
  if (IntervaloCesion > 0 && t - ultimaCesion_ < IntervaloCesion) return;
  ultimaCesion_ = t;
  Etiquetar(static_cast<int>(TEtiqueta::MemDisp), std::to_string(static_cast<long long>(MemoriaUsada) * 100));
  Actualizar();
  QApplication::processEvents();
}

void TFormGenerar::MemoriaInsuficiente(const char* lugar) { shell::MemoriaInsuficiente(lugar); }

// The incidents table is opened and closed for each question, as a search
// writes one row per line at most. Without the table nothing is recorded.
bool TFormGenerar::HayIncidencia(int linea) {
  if (!database::ModuloDatos) return false;
  try {
    platform::DbfCursor t(database::ModuloDatos->Database, "inciden.dbf");
    t.setIndexName("NASIG");
    t.open();
    const bool hay = t.findKey({linea});
    t.close();
    return hay;
  } catch (const platform::DbfError&) {
    return false;
  }
}

void TFormGenerar::AnadirIncidencia(int linea, const std::string& texto) {
  if (!database::ModuloDatos) return;
  try {
    platform::DbfCursor t(database::ModuloDatos->Database, "inciden.dbf");
    t.open();
    t.append();
    t.setInt("NASIG", linea);
    t.setText("TEXTO", texto);
    t.post();
    t.close();
  } catch (const platform::DbfError&) {
  }
}

}  // namespace generation
