/*
 * Finds the program's own ini file in the start folder and reads and writes the last data folder
 * there. It also installs the editor, data-entry and shell functions that the model's validation
 * and the generation's backup reach only through pointers.
 */
#include "shell/core/app_state.h"

#include "database/core/teacher_subjects.h"
#include "editors/core/data_validation.h"
#include "editors/core/line_validation.h"
#include "generation/engine/run_loops.h"
#include "model/data_check.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "shell/core/autosave.h"

namespace shell {

int ValidacionActiva = 1;

// The name is matched without regard to case, so the file is found however it is spelled on disk.
std::string RutaIniPrograma() { return platform::findFileNoCase(platform::startFolder(), "Tesaluma.ini"); }

std::string LeerCarpetaDatos() {
  platform::IniFile ini(RutaIniPrograma());
  return ini.readString("Path", "Path", platform::startFolder());
}

void GuardarCarpetaDatos(const std::string& carpeta) {
  platform::IniFile ini(RutaIniPrograma());
  ini.writeString("Path", "Path", carpeta);
}

// This must run before the model validates data or a generation saves its copy, because both call
// these functions only through the pointers set here.
void InstalarServiciosModelo() {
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
