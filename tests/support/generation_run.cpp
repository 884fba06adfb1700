/*
 * Supports tests of generation runs. RecordingRunView installs itself as the generation view for
 * its lifetime and puts the previous view back when destroyed, recording labels, ring reads and
 * stops in between. ResetRun starts a run at the last session, and RunWithResumes repeats a loop
 * until the view reports its final state.
 */
#include "support/generation_run.h"

#include "generation/engine/generation_state.h"
#include "model/tables.h"
#include "support/search_control.h"

namespace testsupport {

RecordingRunView::RecordingRunView() : previous_(generation::InstalarVista(this)) {}
RecordingRunView::~RecordingRunView() { generation::InstalarVista(previous_); }

void RecordingRunView::MostrarEtiqueta(generation::TEtiqueta e, const std::string& texto) {
  if (e == generation::TEtiqueta::TextoGen) textoGen = texto;
  if (e == generation::TEtiqueta::TotSes) totSes = texto;
  if (e == generation::TEtiqueta::SinColSes) sinColSes = texto;
  if (e == generation::TEtiqueta::ActSes) {
    // ActSes arrives one-based; it is stored zero-based, and only when above zero and outside the
    // review passes.
    const int n = std::stoi(texto);
    if (n > 0 && generation::PasadaRepaso == 0) tried.push_back(n - 1);
  }
}

void RecordingRunView::LeerCondiciones() {
  passesAtRing.push_back(generation::PasadaRepaso);
  if (request != 0 && generation::PasadaRepaso == 0) {
    generation::EstadoGeneracion = request;
    // A stop request also raises ParadaUsuario, as Parar does.
    if (request == generation::GenParar) generation::ParadaUsuario = 1;
    request = 0;
  }
}

void RecordingRunView::Parar() {
  ++stops;
  generation::ParadaUsuario = 1;
}

void ResetRun() {
  ResetGenerationGlobals();
  generation::ReiniciarRun();
  generation::SesionEnCurso = model::UltimaSesion;
}

int RunWithResumes(void (*loop)(), int resumes) {
  RecordingRunView* vista = dynamic_cast<RecordingRunView*>(&generation::Vista());
  // Without a RecordingRunView, vista is null and no resume happens; otherwise the loop ends once
  // finished moves past its count from before the first run.
  const int antes = vista ? vista->finished : 0;
  loop();
  int n = 0;
  while (n < resumes && vista && vista->finished == antes) {
    ++n;
    generation::EstadoGeneracion = generation::GenEnMarcha;
    loop();
  }
  return n;
}

}  // namespace testsupport
