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

namespace {

// The school of forma placed (EscuelaColocada), made of `sesiones`
// sessions when the lines make fewer.
void Colocar(platform::RecordingUi& ui, SyntheticSchoolSpec forma, int marcos, int sesiones) {
  const SyntheticSchool escuela = BuildSyntheticSchool(forma);
  // One frame takes the period times of a new document; two keep the
  // school's, frame 1 half an hour after frame 0.
  if (!forma.dosMarcos) shell::RejillaHorariaPorDefecto();
  model::PrepararDatosActivo = 1;
  editors::ValidacionActiva = 1;
  model::HacerComprobaciones = 0;
  model::VaciarSolucion(0);
  if (!model::OrganizarLineas() || !model::CrearSesiones()) return;
  if (sesiones > model::UltimaSesion + 1) {
    // Each hour more is a session more: the school built again with them.
    forma.horasTotales = escuela.horas + sesiones - (model::UltimaSesion + 1);
    BuildSyntheticSchool(forma);
    if (!forma.dosMarcos) shell::RejillaHorariaPorDefecto();
    model::VaciarSolucion(0);
    if (!model::OrganizarLineas() || !model::CrearSesiones()) return;
  }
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

}  // namespace

void EscuelaColocada(platform::RecordingUi& ui, int lineas, int marcos, int lineasPorConexion) {
  SyntheticSchoolSpec forma;
  forma.lineas = lineas;
  forma.conexiones = forma.lineas / lineasPorConexion;
  forma.flexibles = forma.conexiones / 5;
  forma.horasGrupo = 32;
  forma.horasProfesor = 25;
  forma.dosMarcos = marcos != 0;
  Colocar(ui, forma, marcos, 0);
}

void EscuelaColocadaAlLimite(platform::RecordingUi& ui) {
  SyntheticSchoolSpec forma;
  forma.lineas = model::MaxLineasAsig;
  // One connection per 100 lines: the connections' grids (400 kB) take
  // less storage than the lines' derived records (560 kB), as in schools
  // with few options.
  forma.conexiones = forma.lineas / 100;
  forma.flexibles = forma.conexiones / 5;
  // Groups of 20 hours and teachers of 22 before the hours added: about 950
  // groups and 990 teachers (at 19 or 20 hours the generator's loads need
  // more than the 1,000 the format holds).
  forma.horasGrupo = 20;
  forma.horasProfesor = 22;
  forma.aulasTotales = model::MaxAulas;
  Colocar(ui, forma, 0, model::MaxSesiones);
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
