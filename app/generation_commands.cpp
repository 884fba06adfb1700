// The main window's Generar menu: the run modes, the wizard and the system
// reorganisation.
#include <QTabWidget>

#include "app/main_form.h"
#include "generation/core/run_start.h"
#include "generation/generation_entry.h"
#include "generation/generation_wizard.h"
#include "model/tables.h"
#include "platform/modal.h"
#include "shell/core/document_state.h"

namespace shell {

namespace {

// The "Sesión actual" entries act on the current solution view; without one
// plugged in, on the session shown in the session information panel.
void GenerarSesionActual(const std::function<void()>& enVista, const char* modo) {
  // A view's own hook takes over the whole command, and the mode is then unused.
  if (enVista) {
    enVista();
    return;
  }
  // An index outside 0..UltimaSesion starts no run, such as the -1 the main window sets when no
  // session is current. Otherwise the chosen session becomes the edited one, which the "Editada"
  // mode passed in acts on.
  if (model::SesionActual < 0 || model::SesionActual > model::UltimaSesion) return;
  model::SesionEditada = model::SesionActual;
  generation::LanzarGeneracion(modo);
}

}  // namespace

void TMainForm::MPonerTodasClick() { generation::LanzarGeneracion("PonerTodas"); }
void TMainForm::MPonerNoColocadasClick() { generation::LanzarGeneracion("PonerNoColocadas"); }
void TMainForm::MPonerEditadaClick() { generation::LanzarGeneracion("PonerEditada"); }
void TMainForm::MMoverNoCondicClick() { generation::LanzarGeneracion("MoverNoCondic"); }
void TMainForm::MMoverMarcadasClick() { generation::LanzarGeneracion("MoverMarcadas"); }
void TMainForm::MMoverEditadaClick() { generation::LanzarGeneracion("MoverEditada"); }

void TMainForm::MPonerActualClick() {
  GenerarSesionActual(generation::EnlacesGeneracion.PonerGenerarActual, "PonerEditada");
}

void TMainForm::MMoverActualClick() {
  GenerarSesionActual(generation::EnlacesGeneracion.MoverGenerarActual, "MoverEditada");
}

void TMainForm::MReorganizarSistemaClick() {
  SesionesActualizadas = 0;
  const auto& enlaces = generation::EnlacesGeneracion;
  // Each hook is optional: without one the tables stay as they are, and without a validator the
  // error count is 0, so the regeneration is prepared.
  if (enlaces.GuardarTablasEnMemoria) enlaces.GuardarTablasEnMemoria();
  const int errores = enlaces.ValidarDatos ? enlaces.ValidarDatos() : 0;
  if (errores == 0) generation::PrepararRegeneracion();
  // Each lookup by object name may find nothing, and then the tab shown stays as it was.
  if (MarcoDatos)
    if (auto* pestanas = MarcoDatos->findChild<QTabWidget*>(QStringLiteral("PageControl")))
      if (auto* nombres = pestanas->findChild<QWidget*>(QStringLiteral("TabNomAsg")))
        pestanas->setCurrentWidget(nombres);
  // With no frame yet, 0 makes AbrirMarcoDatos prepare the model's data before building one. An
  // open frame is only shown and raised.
  AbrirMarcoDatos(0);
}

void TMainForm::MAsistenteGenerarClick() { AbrirAsistenteGenerar(QString()); }

void TMainForm::AbrirAsistenteGenerar(const QString& emisor) {
  generation::TFormAsistenteGenerar asistente(this);
  // Tag carries the sender to the wizard: 1 for the menu item or any unknown sender, 2 for
  // MAsistentePonerGenerar, and 3 for either move item. For example, a view's
  // "MAsistenteMoverGenerar2" gives 3.
  asistente.Tag = 1;
  if (emisor == QLatin1String("MAsistentePonerGenerar")) asistente.Tag = 2;
  if (emisor == QLatin1String("MAsistenteMoverGenerar") || emisor == QLatin1String("MAsistenteMoverGenerar2"))
    asistente.Tag = 3;
  TraducirFormulario(&asistente);
  // The flag stays 1 only while the modal wizard runs and goes back to 0 once execModal returns.
  AsistenteGenerarAbierto = 1;
  platform::execModal(asistente);
  AsistenteGenerarAbierto = 0;
}

}  // namespace shell
