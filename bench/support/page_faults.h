#pragma once
// The minor page faults of a step, counted per call beside its wall time: a
// step that gives its memory back to the system and asks for it again pays
// a fault per page it touches, which the instruction counts do not show.

#include <benchmark/benchmark.h>

namespace benchsupport {

// The minor page faults of this process so far (getrusage).
long FallosMenores();

// The minor faults of the calls of a step in one run of a benchmark, from
// the second call on (the first lays out what later calls find): each timed
// call made through Medir, Informar sets the counter `nombre` to the faults
// per call (the first call's when the run made only one) and `nombre`_max
// to the most of one call after the first.
//
// With a name of the step, its calls are also counted over the whole
// process (every run of every benchmark that names it), and Informar sets
// `nombre`_2a to the faults of its second call in the process, once made:
// what a step that freed its memory at the end of the first call pays to
// ask for it again. (The library runs a benchmark more than once, and only
// the last run reports: a run's own second call is not the process's.)
// Either comes after whatever the benchmark ran before the step (building
// its school, a settling rebuild): the second call in a process that has
// only opened the document is bench_steps_after_opening's.
class FallosPorLlamada {
 public:
  explicit FallosPorLlamada(const char* paso = nullptr) : paso_(paso) {}
  // Calls f() as one counted call and gives what it gives.
  template <class F>
  decltype(auto) Medir(F&& f) {
    const long inicio = FallosMenores();
    struct Contar {
      FallosPorLlamada& fallos;
      long inicio;
      ~Contar() { fallos.Anotar(FallosMenores() - inicio); }
    } contar{*this, inicio};
    return f();
  }
  void Informar(benchmark::State& state, const char* nombre = "fallos") const;

 private:
  void Anotar(long fallos);
  const char* paso_;
  long primera_ = 0, resto_ = 0, maximo_ = 0;
  long llamadas_ = 0;
};

}  // namespace benchsupport
