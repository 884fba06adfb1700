// A rebuild of the sessions over unchanged data, as a solution view makes
// it when it is first looked at after a document was opened: it gives back
// every session as the document holds it, so that nothing is left to save
// and a save writes the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "generation/change_viewer.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "model/data_preparation.h"
#include "model/manual_edit.h"
#include "model/rings.h"
#include "model/session_creation.h"
#include "model/session_regeneration.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "platform/core/files.h"
#include "services/document_flags.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "support/generation_run.h"
#include "support/occupancy_check.h"
#include "support/small_schools.h"
#include "views/core/view_state.h"
#include "views/view_fixture.h"
#include "views/view_services.h"

using namespace model;
using testsupport::FeaturesVariant;

namespace {

class RebuildUnchangedTest : public testsupport::RunViewTest {
 protected:
  // "Poner todas" as the generation dialog starts it: the data prepared,
  // the lines ordered, the sessions created, every ring tried.
  void PonerTodas() {
    views::VaciarListaPermutacion();
    generation::RecordarAula = -1;
    testsupport::ResetRun();
    generation::ModoGeneracion = "PonerTodas";
    PrepararDatosActivo = 1;
    VaciarSolucion(1);
    ASSERT_EQ(1, PrepararDatos());
    PrepararDatosActivo = 0;
    ASSERT_EQ(1, OrganizarLineas());
    ASSERT_EQ(1, CrearSesiones());
    PrepararDatosActivo = 1;
    shell::SesionesActualizadas = 1;
    testsupport::RunWithResumes(generation::BuclePonerTodas, 1);
  }
};

}  // namespace

// A two-frame school in half hours, more lessons than fit: after "Poner
// todas" the user splits lessons (the unplaced ones, and placed ones with
// one half then taken off) and a run of "Poner no colocadas" goes on
// without rebuilding, leaving split halves unplaced. Saved, opened and only
// looked at: the view's rebuild keeps every session as the file holds it.
// It joined the unplaced halves again under new multi-hour ids, so the
// document was modified and a save wrote another file.
TEST_F(RebuildUnchangedTest, LookingAtAnOpenedDocumentLeavesItAsItWasRead) {
  for (FeaturesVariant v : {FeaturesVariant::TwoFramesHalfHours, FeaturesVariant::FlexibleTwoFramesHalfHours}) {
    SCOPED_TRACE(static_cast<int>(v));
    testsupport::BuildFeaturesSchool(v);
    testsupport::AddSubjectName("XTR");
    testsupport::AddLine({.asig = "XTR", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "10", .sesi = "22222"});
    testsupport::FillFeaturesPeriods(v);
    shell::PartirHoras(FranjasMarco, NumHoras, MediasHoras != 0);
    shell::CubrirFormaDocumento();
    views::InstalarEdicionManual();
    generation::InstalarVisorCambios();
    const std::string documento = dir.file("horario.DAT");
    shell::FijarArchivoActual(documento);
    ASSERT_NO_FATAL_FAILURE(PonerTodas());
    int partidas = 0, quitadas = 0;
    for (int s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (!LineaDeSesionValida(x.Linea) || x.Siguiente == s || x.NCon != SinValor || x.NConFlex != SinValor ||
          BuscarPrimerMiembro(s) != s || (x.Celda >= 0 && s % 3 != 0))
        continue;
      const bool colocada = x.Celda >= 0;
      DisgregarSesion(s);
      ++partidas;
      if (colocada) {
        QuitarSesion(s);
        ++quitadas;
      }
    }
    ASSERT_GT(partidas, 4);
    ASSERT_GT(quitadas, 0);
    RecontarUsosAsigProf();
    generation::ModoGeneracion = "PonerNoColocadas";
    generation::SesionEnCurso = UltimaSesion;
    testsupport::RunWithResumes(generation::BuclePonerNoColocadas, 1);
    int sueltas = 0;
    for (int s = 0; s <= UltimaSesion; ++s) sueltas += Sesiones[s].Separada && Sesiones[s].Celda < 0;
    ASSERT_GT(sueltas, 2) << "split halves left unplaced";

    // The views rebuild the sessions on their own (a setting the file keeps).
    shell::ReorganizacionAutomatica = 1;
    ASSERT_EQ(1, shell::GuardarHorario(documento.c_str()));
    std::string motivo;
    ASSERT_EQ(1, shell::LeerHorario(documento.c_str(), &motivo)) << motivo;
    ASSERT_EQ(0, shell::SesionesActualizadas);
    const std::string leido = shell::ImagenDocumento();
    ASSERT_FALSE(shell::CambiosSinGuardar());
    ui->boxes.clear();
    // What the view does when it is first looked at.
    ASSERT_EQ(1, RegenerarSesiones());
    EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    EXPECT_FALSE(shell::CambiosSinGuardar());
    EXPECT_TRUE(leido == shell::ImagenDocumento()) << "a save would write another file";
    EXPECT_TRUE(testsupport::CheckOccupancy());
    EXPECT_TRUE(testsupport::CheckJudgeKeepsEveryRing());
  }
}
