/*
 * Builds a synthetic school in its own start folder, creates its sessions with validation and
 * checks off, then generates a timetable with power 3 and seed 1. It calls BuclePonerTodas
 * repeatedly until the installed silent view's AspectoFinal has been called or memory runs out.
 * The view is uninstalled before the placed sessions are counted.
 */
#include "support/generated_school.h"

#include <cstdlib>
#include <filesystem>

#include "editors/core/data_validation.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/folders.h"
#include "shell/core/settings_file.h"
#include "support/synthetic_school.h"

namespace benchsupport {

namespace {

// Counts calls of AspectoFinal; the generation loop below stops once the count is nonzero.
class VistaSilenciosa : public generation::TVistaGeneracion {
 public:
  void AspectoFinal() override { ++fin; }
  int fin = 0;
};

}  // namespace

GeneratedSchool GenerateSyntheticSchool(const std::string& carpeta, int horas, int carga) {
  GeneratedSchool x;
  std::filesystem::create_directories(carpeta);
  platform::setStartFolder(carpeta);
  platform::setCurrentFolder(carpeta);
  std::filesystem::create_directories(platform::vtempFolder());
  shell::FijarConfiguracionPorDefecto(false);

  const auto forma = SpecForLoad(horas, carga);
  const auto escuela = BuildSyntheticSchool(forma);
  MakeSubjectsDistinctPerGroup();
  // Each teacher may teach every hour of the day, so a heavily loaded week can fit.
  for (int p = 0; p < model::NumProfesores; ++p) model::Profesores[p].MAXHDIA = forma.horas;
  for (shell::TConfigVista* c : {&shell::ConfigGrupo, &shell::ConfigGrupos, &shell::ConfigProfe, &shell::ConfigProfes,
                                 &shell::ConfigAula, &shell::ConfigAulas})
    c->HoraHasta = model::NumHoras;
  model::PrepararDatosActivo = 1;
  editors::ValidacionActiva = 0;
  model::HacerComprobaciones = 0;
  model::VaciarSolucion(0);
  // Without sessions there is nothing to measure, so the benchmark aborts.
  if (!model::OrganizarLineas() || !model::CrearSesiones()) std::abort();
  VistaSilenciosa vista;
  generation::InstalarVista(&vista);
  generation::ReiniciarRun();
  generation::Potencia = 3;
  generation::FijarSemilla(1);
  // The run starts from the top of the session table.
  generation::SesionEnCurso = model::UltimaSesion;
  generation::BuclePonerTodas();
  while (vista.fin == 0 && !generation::MemoriaAgotada) {
    // Each further pass is marked as running before the loop is called again.
    generation::EstadoGeneracion = generation::GenEnMarcha;
    generation::BuclePonerTodas();
  }
  generation::InstalarVista(nullptr);
  for (int s = 0; s <= model::UltimaSesion; ++s) x.colocadas += model::Sesiones[s].Celda >= 0;
  x.grupos = escuela.grupos;
  x.profesores = escuela.profesores;
  return x;
}

}  // namespace benchsupport
