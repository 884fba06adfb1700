#pragma once
namespace converters::yedra {
// Runs the Yedra converter program.
int Ejecutar(int argc, char* argv[]);
}  // namespace converters::yedra
