/*
 * Points the data check's validation hooks and the generation run's backup hook at functions of
 * the editors, data-entry and shell layers, so the model reaches them only through these pointers.
 */
#include "app/model_services.h"

#include "database/core/teacher_subjects.h"
#include "editors/core/data_validation.h"
#include "editors/core/line_validation.h"
#include "generation/engine/run_loops.h"
#include "model/data_check.h"
#include "shell/core/autosave.h"

namespace shell {

void InstalarServiciosModelo() {
  // The hooks live in the shared global ValidacionDatos, so running this again only writes the
  // same pointers over themselves.
  model::TValidacionDatos& v = model::ValidacionDatos;
  v.NumerarLineasAsig = &editors::NumerarLineasAsig;
  v.ValidarNombresAsig = &editors::ValidarNombresAsig;
  v.ValidarLineasAsig = &editors::ValidarLineasAsig;
  v.AsegurarAsigProfIndet = &dataentry::AsegurarAsigProfIndet;
  v.ValidarAsigProf = &editors::ValidarAsigProf;
  v.ValidarRecursos = &editors::ValidarRecursos;
  generation::GuardarCopiaRespaldo = &GuardarCopiaGeneracion;
}

}  // namespace shell
