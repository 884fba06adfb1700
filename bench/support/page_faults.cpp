#include "support/page_faults.h"

#include <sys/resource.h>

namespace benchsupport {

long FallosMenores() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_minflt;
}

void FallosPorLlamada::Anotar(long fallos) { (llamadas_++ == 0 ? primera_ : resto_) += fallos; }

void FallosPorLlamada::Informar(benchmark::State& state, const char* nombre) const {
  state.counters[nombre] = llamadas_ > 1 ? static_cast<double>(resto_) / static_cast<double>(llamadas_ - 1)
                                         : static_cast<double>(primera_);
}

}  // namespace benchsupport
