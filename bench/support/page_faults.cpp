/*
 * Reads the process's minor page faults through getrusage. Each FallosPorLlamada keeps its first
 * call's faults apart from the sum and maximum of its later calls. A process-wide map, keyed by
 * step name, records the faults of each step's second call, which Informar reports beside the
 * per-run figures.
 */
#include "support/page_faults.h"

#include <sys/resource.h>

#include <algorithm>
#include <map>
#include <string>

namespace benchsupport {

namespace {

// Per named step: its calls in this process, and the faults of the second.
struct LlamadasDelProceso {
  long llamadas = 0;
  long segunda = -1;
};
std::map<std::string, LlamadasDelProceso>& Pasos() {
  static std::map<std::string, LlamadasDelProceso> pasos;
  return pasos;
}

}  // namespace

long FallosMenores() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_minflt;
}

void FallosPorLlamada::Anotar(long fallos) {
  // The first call is kept apart. For example, calls of 900, 10 and 20 faults report 15 per call
  // and a maximum of 20.
  if (llamadas_++ == 0) {
    primera_ = fallos;
  } else {
    resto_ += fallos;
    maximo_ = std::max(maximo_, fallos);
  }
  if (paso_) {
    LlamadasDelProceso& p = Pasos()[paso_];
    if (++p.llamadas == 2) p.segunda = fallos;
  }
}

void FallosPorLlamada::Informar(benchmark::State& state, const char* nombre) const {
  const std::string n = nombre;
  state.counters[n] = llamadas_ > 1 ? static_cast<double>(resto_) / static_cast<double>(llamadas_ - 1)
                                    : static_cast<double>(primera_);
  if (llamadas_ > 1) state.counters[n + "_max"] = static_cast<double>(maximo_);
  if (paso_) {
    const auto p = Pasos().find(paso_);
    if (p != Pasos().end() && p->second.segunda >= 0) state.counters[n + "_2a"] = static_cast<double>(p->second.segunda);
  }
}

}  // namespace benchsupport
