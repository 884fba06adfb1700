/*
 * Export wizard built on the shared system wizard, starting at step 1. Choosing a system whose
 * action is Terminado reports that the process has finished and closes the dialog accepted.
 */
#include "interchange/export_wizard.h"

#include "services/translation.h"

namespace interchange {

TFormAsistenteExportar::TFormAsistenteExportar(QWidget* owner) : TAsistenteSistemas(false, owner) {
  setObjectName(QStringLiteral("FormAsistenteExportar"));
  PasoAsistente = 1;
  AsistenteCancelado = 0;
  MostrarPaso();
}

bool TFormAsistenteExportar::PrepararPagina2(int elegido) {
  const auto& lista = Lista();
  // A choice outside the list goes on to page 2.
  if (elegido >= 0 && elegido < static_cast<int>(lista.size()) && lista[elegido].accion == AccionSistema::Terminado) {
    shell::MostrarInformacion(shell::TextoDeMensaje("SProcesoFin", "Proceso terminado"));
    accept();
    return false;
  }
  return true;
}

}  // namespace interchange
