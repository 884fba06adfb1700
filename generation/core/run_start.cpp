#include "generation/core/run_start.h"

#include <chrono>

#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "model/data_check.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "shell/core/settings_file.h"
#include "shell/core/translation.h"

namespace generation {

std::function<uint32_t()> SemillaEntrada = [] {
  return static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
};

void PrepararEntrada(const std::string& modo) {
  ReiniciarCachesProfesor();
  FijarSemilla(SemillaEntrada ? SemillaEntrada() : 1);
  ModoGeneracion = modo;
  UltimoIntentado = -1;
  model::HacerComprobaciones = modo == "PonerTodas" ? 1 : 0;
}

int PrepararRegeneracion() {
  using namespace model;
  Regenerando = 1;
  if (!HaySolucion) {
    shell::MostrarAtencion(shell::TextoDeMensaje("SNoHaySoluc", "No hay solución en memoria."));
    return 0;
  }
  if (NumLineasAsig <= 0) {
    platform::ui().messageBox(shell::TextoDeMensaje("SNoHayAsig", "No hay asignaturas para colocar."),
                              shell::TituloAtencion, platform::MessageIcon::Error, platform::Buttons::Ok);
    return 0;
  }
  if (ModoGeneracion == "PonerNoColocadas" || ModoGeneracion == "PonerTodas") {
    bool hayTextos = false;
    for (int i = 0; i < MaxTextosLibres && !hayTextos; ++i) hayTextos = TextosLibres[i].Celda != -1;
    if (hayTextos) {
      const int r = shell::PreguntarSiNoCancelar(
          shell::TextoDeMensaje("SHayTextosLibres", "Esta solución contiene textos libres. ¿Conservarlos?"));
      if (r < 0) return 0;
      if (r == 0)
        for (int i = 0; i < MaxTextosLibres; ++i) {
          TextosLibres[i] = TTextoLibre{};
          TextosLibres[i].Celda = -1;
        }
    }
  }
  const int reorganizar = shell::ReorganizacionAutomatica;
  shell::ReorganizacionAutomatica = 0;
  const int r = RegenerarSesiones();
  shell::ReorganizacionAutomatica = reorganizar;
  return r == 1 ? 1 : 0;
}

}  // namespace generation
