#pragma once
// The headless steps of starting a generation run: the run globals a new
// entry sets, the seed of the search's random choices, and the preparation
// of a run that keeps the current solution (PrepararRegeneracion), which
// the main window's system reorganisation also uses.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/records.h"

namespace generation {

// The seed each generation entry gives the search. The program takes it
// from the clock; tests and benchmarks replace it to repeat a run.
extern std::function<uint32_t()> SemillaEntrada;

// What a generation entry sets before its dialog opens: the minimum-sessions
// caches reset, the search seeded, ModoGeneracion := modo, UltimoIntentado
// := -1, and HacerComprobaciones 1 for "PonerTodas" (the data check asks
// whether to run its warnings), 0 for every other mode.
void PrepararEntrada(const std::string& modo);

// Prepares a run that keeps the current solution: 1 when the sessions were
// rebuilt from the data and the run may go on, 0 after saying why not (no
// solution, no subject lines, the free-text question cancelled, or the
// rebuild failed). Asks whether to keep the free texts in the modes that
// place everything or the unplaced sessions. The rings SesionesDesplazadas
// lists (a manual move took them out) are listed again by their counterparts
// among the rebuilt sessions, each by the member the "PonerDesplazadas"
// walk meets first (its highest real record); a listed ring that is placed
// again by then, or that has no unplaced counterpart, is dropped.
int PrepararRegeneracion();

// The rings SesionesDesplazadas lists, followed across a rebuild of the
// session table: made before the rebuild (with each listed ring's records),
// Seguir lists each again by its counterpart among the rebuilt sessions, as
// PrepararRegeneracion does.
class TDesplazadasGuardadas {
 public:
  TDesplazadasGuardadas();
  void Seguir() const;

 private:
  std::vector<std::vector<model::TSesion>> anillos_;
};

}  // namespace generation
