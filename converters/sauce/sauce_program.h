#pragma once
namespace converters::sauce {
// Runs the Sauce converter program.
int Ejecutar(int argc, char* argv[]);
}  // namespace converters::sauce
