#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "model/data_preparation.h"
#include "model/records.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/legacy_files.h"
#include "support/legacy_bytes.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

using namespace model;
using testsupport::AssembleLegacyData;
using testsupport::AssembleLegacySolution;
using testsupport::AssembleLegacyTexts;
using testsupport::LegacySample;

namespace {

bool Ord(char v, char desde) {
  auto o = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
  return o(v) >= o(desde);
}

// A legacy school written into a temporary folder as ESC.DAT, ESC.R01 and
// ESC.T01.
struct LegacyFiles {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  std::string motivo;

  void Write(const LegacySample& s, bool solution = true, bool texts = true) {
    dir.write("ESC.DAT", AssembleLegacyData(s));
    if (solution) dir.write("ESC.R01", AssembleLegacySolution(s));
    if (texts) dir.write("ESC.T01", AssembleLegacyTexts(s));
  }
  int ReadData() { return shell::LeerHorario(dir.file("ESC.DAT").c_str(), &motivo); }
  int ReadSolution(const char* name = "ESC.R01") {
    return shell::LeerSolucionAntigua(dir.file(name).c_str(), &motivo);
  }
};

// What every version family holds of the sample school once the data file
// is read.
void ExpectSampleData(const LegacySample& s) {
  const char v = s.version;
  EXPECT_EQ(shell::HorarioCargado, 1);
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(NumHoras, 6);

  ASSERT_EQ(NumNombresAsig, 2);
  const TNombreAsig& len = NombresAsig[1];
  EXPECT_EQ(len.Id, 1);
  EXPECT_STREQ(len.ABREV, "LEN");
  EXPECT_STREQ(len.NOMBRE, "LENGUA ESPA\xD1OLA");  // OEM text converted below "B"
  EXPECT_EQ(len.POND, Ord(v, '5') ? 3 : 1);
  EXPECT_STREQ(len.ABREV8, Ord(v, 'C') ? "LEN8" : "");
  EXPECT_EQ(len.COLORFONDO, Ord(v, 'D') ? 0x112233 : ObtenerColorConexion(1));
  EXPECT_EQ(len.ESTILOFOND, Ord(v, 'D') ? 6 : 4);

  ASSERT_EQ(NumGrupos, 1);
  const TRecurso& g = Grupos[0];
  EXPECT_STREQ(g.ABREV, "1A");
  EXPECT_EQ(g.N, Ord(v, 'C') ? 70 : 10);
  EXPECT_EQ(g.MAXALUM, 30);
  // Up to "8" the level, course and letter come from the abbreviation; "9"
  // takes them apart from the name "1A"; later versions store them.
  EXPECT_STREQ(NivelGrupo(g), v == '9' ? "" : Ord(v, 'A') ? "ESO" : "1");
  EXPECT_STREQ(CursoGrupo(g), "1");
  EXPECT_EQ(g.NOMBRE[12], 'A');

  ASSERT_EQ(NumProfesores, 2);
  const TRecurso& pr1 = Profesores[0];
  EXPECT_STREQ(pr1.NOMBRE, "PROFESOR UNO");
  EXPECT_EQ(pr1.MAXHDIA, 5);
  EXPECT_EQ(pr1.MINHDIA, 2);
  EXPECT_EQ(Profesores[1].MAXHDIA, v == '2' ? 5 : 4);  // version "2" takes the header's limits
  EXPECT_EQ(Profesores[1].MINHDIA, v == '2' ? 2 : 1);
  EXPECT_EQ(std::string(pr1.Cuadro, 5), "xxpp.");
  EXPECT_STREQ(pr1.DEPART, Ord(v, 'C') ? "CIENCIAS" : "-");
  EXPECT_STREQ(Profesores[1].DEPART, "-");
  ASSERT_EQ(NumAulas, 2);
  EXPECT_EQ(std::string(Aulas[0].Cuadro, 3), "33.");
  EXPECT_STREQ(Aulas[0].EDIFICIO, Ord(v, 'C') ? "N" : "");

  ASSERT_EQ(NumLineasAsig, 2);
  const TLineaAsig& mat = LineasAsig[0];
  EXPECT_STREQ(mat.ASIG, "MAT");
  EXPECT_STREQ(mat.GRUP, "1A");
  EXPECT_STREQ(mat.PROF, "PR1");
  EXPECT_STREQ(mat.AULA[0], "A1");
  EXPECT_STREQ(mat.NHORAS, "2");
  EXPECT_STREQ(mat.SESI, "11");
  EXPECT_STREQ(mat.SESICON, "1");
  EXPECT_EQ(mat.NALUM, 25);
  EXPECT_EQ(mat.TIPO[0], 'G');
  EXPECT_EQ(mat.NCON, 1);
  EXPECT_EQ(mat.IndNombreAsig, 0);
  EXPECT_EQ(mat.IndGrupo, 0);
  EXPECT_EQ(mat.IndProfesor, 0);
  EXPECT_EQ(mat.IndAula, 0);
  // Version "9" counted days with digits; the codes are letters today.
  EXPECT_STREQ(mat.CodigosPref, v == '9' ? "Bx02" : Ord(v, '9') ? "2x02" : "");
  const TLineaAsig& lengua = LineasAsig[1];
  EXPECT_EQ(lengua.IndProfesor, 1);
  EXPECT_EQ(lengua.NCON, SinValor);
  EXPECT_EQ(lengua.NCONFLEX, v == 'D' ? 2 : SinValor);  // "D" kept flexible connections in NCON
  EXPECT_EQ(ConexFlexibles, v == 'D' ? 1 : 0);
  EXPECT_EQ(shell::MacrosPreferencias, Ord(v, '9') ? 1 : 0);

  if (Ord(v, 'A')) {
    ASSERT_EQ(NumAsigProf, 1);
    const TAsigProf& a = AsigProfs[0];
    EXPECT_EQ(a.IndNombreAsig, 0);
    EXPECT_STREQ(a.ASIG, "MAT");
    EXPECT_STREQ(a.NIVEL, "ESO");
    EXPECT_EQ(a.IndPR[0], 0);
    EXPECT_STREQ(a.PR[0], "PR1");
    EXPECT_EQ(a.NGR[0], 1);
    // A teacher that does not exist leaves its place empty.
    EXPECT_EQ(a.IndPR[1], SinValor);
    EXPECT_STREQ(a.PR[1], "");
    EXPECT_EQ(a.NGR[1], 0);
  } else {
    EXPECT_EQ(NumAsigProf, 0);
  }
  EXPECT_STREQ(ComentarioDatos, Ord(v, '4') ? "DATOS CAF\xE9" : "");
  const TConexion& c = Conexiones[1];
  EXPECT_EQ(c.COLORFONDO, Ord(v, 'D') ? 0x010001 : ObtenerColorConexion(1));
  EXPECT_EQ(c.COLORFUENT, Ord(v, 'D') ? 7 : 0);
  EXPECT_EQ(c.Tipo, 0);
}

// What the solution and free-text files give.
void ExpectSampleSolution() {
  EXPECT_EQ(HaySolucion, 1);
  EXPECT_EQ(SolucionModificada, 0);
  ASSERT_EQ(UltimaSesion, 1);
  const TSesion& s0 = Sesiones[0];
  EXPECT_EQ(s0.Linea, 0);
  EXPECT_EQ(s0.NombreAsig, 0);
  EXPECT_EQ(s0.Grupo, 0);
  EXPECT_EQ(s0.Profesor, 0);
  EXPECT_EQ(s0.Aula, 0);
  EXPECT_EQ(s0.Celda, 0);
  EXPECT_EQ(s0.Longitud, 2);
  EXPECT_EQ(s0.Estado, SesFija);
  EXPECT_EQ(s0.NAlum, 25);
  EXPECT_EQ(s0.NCon, 1);
  EXPECT_EQ(s0.Siguiente, 0);
  const TSesion& s1 = Sesiones[1];
  EXPECT_EQ(s1.Linea, 1);
  EXPECT_EQ(s1.Profesor, 1);
  EXPECT_EQ(s1.Aula, 1);
  EXPECT_EQ(s1.Celda, 4);
  EXPECT_EQ(s1.ProfesorElegido, SinValor);
  EXPECT_EQ(Grupos[0].Ocupacion[0], 0);
  EXPECT_EQ(Grupos[0].Ocupacion[1], 0);
  EXPECT_EQ(Grupos[0].Ocupacion[4], 1);
  EXPECT_EQ(Profesores[1].Ocupacion[5], 1);
  EXPECT_EQ(Aulas[0].Ocupacion[0], 0);
  EXPECT_EQ(Aulas[1].Ocupacion[4], 1);
  EXPECT_EQ(Grupos[0].Ocupacion[2], CeldaLibre);
  EXPECT_STREQ(ComentarioSolucion, "SOLUCI\xF3N");

  ASSERT_EQ(NumTextosLibres, 1);
  const TTextoLibre& t = TextosLibres[0];
  EXPECT_EQ(t.Celda, 2);
  EXPECT_EQ(t.Profesor, 0);
  EXPECT_EQ(t.Grupo, SinValor);
  EXPECT_EQ(t.Aula, 0);
  EXPECT_STREQ(t.TEXTO[0], "HOLA");
  EXPECT_STREQ(t.TEXTO[1], "ADI\xE8S");
  EXPECT_EQ(MarcoTexto(t), 0);
}

struct Family {
  char version, eleventh, solucion;  // solucion 0: no solution file (versions below "4")
};

class LegacyFamily : public ::testing::TestWithParam<Family> {};

TEST_P(LegacyFamily, OpensAndSavesAsACurrentDocumentWithTheSameData) {
  const Family f = GetParam();
  testsupport::ResetModel();
  LegacySample s;
  s.version = f.version;
  s.eleventh = f.eleventh;
  s.versionSolucion = f.solucion;
  LegacyFiles files;
  files.Write(s, f.solucion != 0, f.solucion != 0);
  ASSERT_EQ(files.ReadData(), 1) << files.motivo;
  EXPECT_EQ(shell::VersionHorario, f.version);
  EXPECT_EQ(HaySolucion, 0);
  {
    SCOPED_TRACE("data file");
    ExpectSampleData(s);
  }
  if (f.solucion) {
    ASSERT_EQ(files.ReadSolution(), 1) << files.motivo;
    SCOPED_TRACE("solution file");
    ExpectSampleSolution();
  }
  EXPECT_TRUE(files.ui->boxes.empty());

  // Saving writes a current document that the current reader opens with
  // the same data.
  const std::string saved = files.dir.file("ESC_R.DAT");
  shell::FijarArchivoActual(saved);
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  const std::string image = shell::ImagenDocumento();
  testsupport::ResetModel();
  ASSERT_EQ(shell::LeerHorario(saved.c_str(), &files.motivo), 1) << files.motivo;
  EXPECT_EQ(shell::VersionHorario, 'R');
  EXPECT_TRUE(shell::ImagenDocumento() == image);
  {
    SCOPED_TRACE("saved document");
    ExpectSampleData(s);
    if (f.solucion) ExpectSampleSolution();
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, LegacyFamily,
                         ::testing::Values(Family{'2', '0', 0}, Family{'3', '0', 0}, Family{'5', '0', '5'},
                                           Family{'8', '1', '8'}, Family{'9', '0', '9'}, Family{'A', '1', 'A'},
                                           Family{'B', '0', 'B'}, Family{'C', '0', 'C'}, Family{'D', '0', 'D'},
                                           Family{'E', '0', 'O'}, Family{'G', '0', 'G'}),
                         [](const auto& info) {
                           std::string n = std::string(1, info.param.version) + "_" + info.param.eleventh;
                           return info.param.solucion ? n + "_" + info.param.solucion : n;
                         });

}  // namespace
