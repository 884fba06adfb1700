#pragma once
// What the search benchmarks share: the sessions of a synthetic school made
// as a full run makes them, the rings in the order a full run walks them, a
// control that counts the candidate cells the search evaluates, and the CPU
// time of the one thread.

#include <vector>

#include "generation/engine/generation_state.h"
#include "support/synthetic_school.h"

namespace benchsupport {

// Orders the lines and creates the sessions of the school in the tables, as
// a full run does: the validators run, the feasibility warnings are not
// asked for; afterwards the validators are silent again, as while a
// document is loaded. False when the data check rejects the school.
bool CrearSesionesDelColegio();

// The synthetic school of that shape with one subject name per group and
// every teacher allowed the school's whole day, and its sessions made by
// CrearSesionesDelColegio (false when the data check rejects the school).
bool ColegioConSesiones(const SyntheticSchoolSpec& forma);

// The rings in the order of a full run: from the last session down, the
// first index met of a ring being its highest member.
std::vector<int> AnillosDeUnaPasada();

// Every condition of the generation dialog at level 0, the normal search,
// the teachers' caches emptied.
void CondicionesEnCero();

// A full run about to start from the top of the session table, as a new
// dialog starts it: the run globals reset, power 3, CondicionesEnCero and
// seed 1.
void PrepararRunCompleto();

// Counts the candidate cells evaluated (the search yields once per cell).
class ContadorEvaluaciones : public generation::TControlBusqueda {
 public:
  void MostrarMemoria() override { ++evaluaciones; }
  long long evaluaciones = 0;
};

// CPU time of this thread, in seconds: the machines the figures come from
// are shared.
double SegundosCpu();

}  // namespace benchsupport
