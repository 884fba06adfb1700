/*
 * Puts the model tables and generation globals into the state a full run starts from: the school
 * built and its sessions created, the rings listed in run order, the search conditions at zero and
 * the seed fixed. PrepararRunCompleto calls CondicionesEnCero, so the teachers' caches are emptied
 * at every run start.
 */
#include "support/search_runs.h"

#include <ctime>

#include "editors/core/data_validation.h"
#include "generation/engine/run_loops.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/rings.h"
#include "model/session_creation.h"
#include "model/tables.h"

namespace benchsupport {

bool CrearSesionesDelColegio() {
  model::PrepararDatosActivo = 1;
  editors::ValidacionActiva = 1;
  model::HacerComprobaciones = 0;
  model::VaciarSolucion(0);
  const bool creadas = model::OrganizarLineas() && model::CrearSesiones();
  // The validators are silenced again whether or not creation succeeded.
  editors::ValidacionActiva = 0;
  model::HacerComprobaciones = 1;
  return creadas;
}

bool ColegioConSesiones(const SyntheticSchoolSpec& forma) {
  BuildSyntheticSchool(forma);
  MakeSubjectsDistinctPerGroup();
  // Teachers loaded beyond five hours a day need a daily maximum that lets
  // their week fit.
  for (int p = 0; p < model::NumProfesores; ++p) model::Profesores[p].MAXHDIA = static_cast<int16_t>(forma.horas);
  return CrearSesionesDelColegio();
}

std::vector<int> AnillosDeUnaPasada() {
  std::vector<int> anillos;
  for (int i = model::UltimaSesion; i >= 0;) {
    if (model::Sesiones[i].Linea == model::SinValor) {
      --i;
      continue;
    }
    anillos.push_back(i);
    while (i > 0 && model::Sesiones[i].Siguiente < i) --i;
    --i;
  }
  return anillos;
}

void CondicionesEnCero() {
  generation::PonderacionMax = generation::PonderacionMin = 0;
  generation::AlternanciaMax = generation::AlternanciaMin = 0;
  generation::ContiguidadMax = generation::ContiguidadMin = 0;
  generation::PreferenciasMax = generation::PreferenciasMin = 0;
  generation::MinSesionesProf = 0;
  generation::GenAvanzada = 0;
  generation::ReiniciarCachesProfesor();
}

void PrepararRunCompleto() {
  generation::ReiniciarRun();
  generation::Potencia = 3;
  CondicionesEnCero();
  generation::FijarSemilla(1);
  generation::SesionEnCurso = model::UltimaSesion;
}

double SegundosCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace benchsupport
