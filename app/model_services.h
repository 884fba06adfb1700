#pragma once
// The services the model and the search engine reach of the layers above
// them, through the interfaces they own.

namespace shell {

// Installs the validation the data check runs (model::ValidacionDatos) and
// the backup copy at the end of a generation run
// (generation::GuardarCopiaRespaldo). The main window runs it at start-up;
// so do the tests and benchmarks that run the model headless.
void InstalarServiciosModelo();

}  // namespace shell
