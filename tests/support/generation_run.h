#pragma once
// Around a generation run for tests: a dialog side that records what the run
// shows, the run globals at their start values, and a driver that resumes a
// run after every stop the way the dialog's Generar and timer do.

#include <string>
#include <vector>

#include "generation/engine/run_loops.h"

namespace testsupport {

class RecordingRunView : public generation::TVistaGeneracion {
 public:
  RecordingRunView();
  ~RecordingRunView() override;
  void MostrarEtiqueta(generation::TEtiqueta e, const std::string& texto) override;
  void AspectoParado() override { ++idle; }
  void AspectoFinal() override { ++finished; }
  void LeerCondiciones() override;
  double HoraTotal() override { return 0.25; }
  void Parar() override;
  void InicioRepaso(int noColocadas) override { reviews.push_back(noColocadas); }

  // A run-state word (Parar 1, Saltar Sesión 2) set once, as the request
  // would arrive, when the next ring outside the review passes is read in.
  int request = 0;

  std::string textoGen;            // last labTextoGen
  std::string totSes, sinColSes;   // last labTotSes and labSinColSes
  std::vector<int> tried;          // labActSes - 1 of every ring shown outside the review passes
  std::vector<int> passesAtRing;   // PasadaRepaso at every ring placed
  std::vector<int> reviews;        // unplaced count at each start of the review passes
  int idle = 0;
  int finished = 0;
  int stops = 0;

 private:
  generation::TVistaGeneracion* previous_;
};

// Run globals and generation globals at their start values, a full run
// starting at the top of the session table.
void ResetRun();

// Runs mode loop `loop` and, while the run stopped after a failure, resumes
// it (from SesionEnCurso, state cleared) as the automatic resume does; at
// most `resumes` times. Returns how many resumes were needed.
int RunWithResumes(void (*loop)(), int resumes = 50);

}  // namespace testsupport
