#include "support/placed_school.h"

#include <cstring>
#include <vector>

#include "editors/core/data_validation.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/ring_walk.h"
#include "model/session_creation.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "services/document_flags.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "shell/core/settings_file.h"
#include "support/synthetic_school.h"

namespace benchsupport {

void EscuelaColocada(platform::RecordingUi& ui, int lineas, int marcos, int lineasPorConexion) {
  SyntheticSchoolSpec forma;
  forma.lineas = lineas;
  forma.conexiones = forma.lineas / lineasPorConexion;
  forma.flexibles = forma.conexiones / 5;
  forma.horasGrupo = 32;
  forma.horasProfesor = 25;
  forma.dosMarcos = marcos != 0;
  BuildSyntheticSchool(forma);
  // One frame takes the period times of a new document; two keep the
  // school's, frame 1 half an hour after frame 0.
  if (!forma.dosMarcos) shell::RejillaHorariaPorDefecto();
  model::PrepararDatosActivo = 1;
  editors::ValidacionActiva = 1;
  model::HacerComprobaciones = 0;
  model::VaciarSolucion(0);
  if (!model::OrganizarLineas() || !model::CrearSesiones()) return;
  PlaceRingsInTurn();
  model::HaySolucion = 1;
  shell::VersionHorario = 'K';
  model::RegenerarSesiones();
  model::HacerComprobaciones = 1;
  shell::SesionesActualizadas = 1;
  shell::HorasFranjas = model::NumHoras;
  if (marcos == 2) {
    shell::TEntradasParametros e = shell::LeerParametros();
    e.MediasHoras = true;
    ui.answers = {platform::Answer::Ok, platform::Answer::Ok};
    shell::AceptarParametros(e);
    ui.boxes.clear();
  }
}

int Aceptar(platform::RecordingUi& ui, const std::function<void(shell::TEntradasParametros&)>& cambiar,
            platform::Answer respuesta) {
  shell::TEntradasParametros e = shell::LeerParametros();
  cambiar(e);
  ui.answers = {respuesta, respuesta};
  const int r = shell::AceptarParametros(e);
  ui.boxes.clear();
  return r;
}

int Colocadas() {
  int n = 0;
  for (int s = 0; s <= model::UltimaSesion; ++s) n += model::Sesiones[s].Celda >= 0;
  return n;
}

bool CambiarProfesorSinRegenerar() {
  std::vector<int> porCelda(static_cast<size_t>(model::NumMarcos) * model::CeldasPorCapa, -1);
  for (int s = 0; s <= model::UltimaSesion; ++s) {
    const model::TSesion& x = model::Sesiones[s];
    if (!model::LineaDeSesionValida(x.Linea) || x.Celda < 0 || x.NCon != model::SinValor ||
        x.NConFlex != model::SinValor || x.Profesor < 0)
      continue;
    int& otra = porCelda[static_cast<size_t>(x.Marco) * model::CeldasPorCapa + static_cast<size_t>(x.Celda)];
    if (otra < 0) {
      otra = s;
      continue;
    }
    const model::TSesion& y = model::Sesiones[otra];
    if (y.Profesor == x.Profesor) continue;
    std::memcpy(model::LineasAsig[x.Linea].PROF, model::LineasAsig[y.Linea].PROF, sizeof model::LineasAsig[x.Linea].PROF);
    shell::SesionesActualizadas = 0;
    return true;
  }
  return false;
}

}  // namespace benchsupport
