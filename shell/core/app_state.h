#pragma once
// Program-wide switches of the shell and the program's own ini file.

#include <string>

namespace shell {

// Closing the data-entry frame validates its data only while this is set
// (the document commands clear it around closing the windows).
extern int ValidacionActiva;

// Tesaluma.ini in the start folder: [Path] Path is the last data folder.
std::string RutaIniPrograma();
std::string LeerCarpetaDatos();  // the start folder when absent
void GuardarCarpetaDatos(const std::string& carpeta);

// Installs what the model and the search engine reach of the layers above
// them, through the interfaces they own: the validation the data check runs
// (model::ValidacionDatos) and the backup copy at the end of a generation
// run (generation::GuardarCopiaRespaldo). The main window runs it at
// start-up; so do the tests and benchmarks that run the model headless.
void InstalarServiciosModelo();

}  // namespace shell
