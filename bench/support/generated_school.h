#pragma once
// A synthetic school generated whole, for the benchmarks of what is shown
// and printed of a solution: a start folder of its own, the school of about
// horas weekly session hours at carga percent (SpecForLoad), the view
// configurations at their defaults showing every hour, and every session
// placed by a generation run with a fixed seed.

#include <string>

namespace benchsupport {

struct GeneratedSchool {
  int colocadas = 0;  // sessions placed
  int grupos = 0;
  int profesores = 0;
};

// The user-interface services must be installed (a RecordingUi) first.
GeneratedSchool GenerateSyntheticSchool(const std::string& carpeta, int horas, int carga);

}  // namespace benchsupport
