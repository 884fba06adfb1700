/*
 * Exercises the readers for older school-timetable layouts. The test support assembles each layout
 * family's data file byte by byte, plus a solution and free-text file from "4" on, and writes them
 * to a temporary folder. They are read into the global model, checked field by field, then saved
 * and reread in the current format to show nothing is lost. Damaged files, made by cutting the
 * bytes or setting impossible values, must be refused with one message box that starts with the
 * expected reason, leaving the document image unchanged. Tests reset or rebuild the global model
 * first because the readers fill shared globals.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cerrno>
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
#include "support/main_window_fixture.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

using namespace model;
using testsupport::AssembleLegacyData;
using testsupport::AssembleLegacySolution;
using testsupport::AssembleLegacyTexts;
using testsupport::LegacySample;

namespace {

// Ranks version characters: digits map to 0–9 and capital letters to 10 on. It returns true when v
// is desde or later, so Ord('A', '9') is 10 >= 9, true, and Ord('8', 'C') is 8 >= 12, false.
bool Ord(char v, char desde) {
  auto o = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
  return o(v) >= o(desde);
}

// A legacy school written into a temporary folder as ESC.DAT, ESC.R01 and
// ESC.T01.
struct LegacyFiles {
  testsupport::TempStartFolder dir;
  // Records message boxes instead of showing them, so a test can count them through ui->boxes.
  platform::ScopedRecordingUi ui;
  // Receives the reason a reader gives when it refuses a file.
  std::string motivo;

  // Solution and text files are optional because families below "4" have no solution layout and
  // write only ESC.DAT.
  void Write(const LegacySample& s, bool solution = true, bool texts = true) {
    dir.write("ESC.DAT", AssembleLegacyData(s));
    if (solution) dir.write("ESC.R01", AssembleLegacySolution(s));
    if (texts) dir.write("ESC.T01", AssembleLegacyTexts(s));
  }
  // Returns the reader's result, 1 when the data file was taken.
  int ReadData() { return shell::LeerHorario(dir.file("ESC.DAT").c_str(), &motivo); }
  // The name lets a test read a solution of another number or letter case, such as ESC.r07.
  int ReadSolution(const char* name = "ESC.R01") {
    return shell::LeerSolucionAntigua(dir.file(name).c_str(), &motivo);
  }
};

// What every version family holds of the sample school once the data file
// is read.
void ExpectSampleData(const LegacySample& s) {
  // Each expectation reads Ord(v, X) as "version X or later".
  const char v = s.version;
  EXPECT_EQ(shell::HorarioCargado, 1);
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(NumHoras, 6);

  ASSERT_EQ(NumNombresAsig, 2);
  const TNombreAsig& len = NombresAsig[1];
  EXPECT_EQ(len.Id, 1);
  EXPECT_STREQ(len.ABREV, "LEN");
  EXPECT_STREQ(len.NOMBRE, "LENGUA ESPA\xD1OLA");  // OEM text converted below "B"
  // The weight is stored from "5" on; earlier files leave 1.
  EXPECT_EQ(len.POND, Ord(v, '5') ? 3 : 1);
  EXPECT_STREQ(len.ABREV8, Ord(v, 'C') ? "LEN8" : "");
  // From "D" on colour and fill style are stored; earlier files take the colour of connection 1
  // and style 4.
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
  // Position 12 of the name holds the group letter in every family.
  EXPECT_EQ(g.NOMBRE[12], 'A');

  ASSERT_EQ(NumProfesores, 2);
  const TRecurso& pr1 = Profesores[0];
  EXPECT_STREQ(pr1.NOMBRE, "PROFESOR UNO");
  EXPECT_EQ(pr1.MAXHDIA, 5);
  EXPECT_EQ(pr1.MINHDIA, 2);
  EXPECT_EQ(Profesores[1].MAXHDIA, v == '2' ? 5 : 4);  // version "2" takes the header's limits
  EXPECT_EQ(Profesores[1].MINHDIA, v == '2' ? 2 : 1);
  // Cuadro holds one character per cell; only the first five are compared.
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

  // Teacher-subject rows exist only from "A"; older files must leave the table empty.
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
  // The data comment is stored from "4" on; older files leave it empty.
  EXPECT_STREQ(ComentarioDatos, Ord(v, '4') ? "DATOS CAF\xE9" : "");
  // Connection 1 is the one the MAT line names through NCON.
  const TConexion& c = Conexiones[1];
  EXPECT_EQ(c.COLORFONDO, Ord(v, 'D') ? 0x010001 : ObtenerColorConexion(1));
  EXPECT_EQ(c.COLORFUENT, Ord(v, 'D') ? 7 : 0);
  EXPECT_EQ(c.Tipo, 0);
}

// What the solution and free-text files give.
void ExpectSampleSolution() {
  EXPECT_EQ(HaySolucion, 1);
  // Reading a solution does not count as changing it.
  EXPECT_EQ(SolucionModificada, 0);
  // UltimaSesion is the last index, so 1 means two sessions.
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
  // Siguiente 0 points back to session 0 itself: a ring of one member.
  EXPECT_EQ(s0.Siguiente, 0);
  const TSesion& s1 = Sesiones[1];
  EXPECT_EQ(s1.Linea, 1);
  EXPECT_EQ(s1.Profesor, 1);
  EXPECT_EQ(s1.Aula, 1);
  EXPECT_EQ(s1.Celda, 4);
  EXPECT_EQ(s1.ProfesorElegido, SinValor);
  // Ocupacion holds a session index per cell. Session 0, length 2 from cell 0, fills cells 0 and
  // 1, while cell 2 stays CeldaLibre.
  EXPECT_EQ(Grupos[0].Ocupacion[0], 0);
  EXPECT_EQ(Grupos[0].Ocupacion[1], 0);
  EXPECT_EQ(Grupos[0].Ocupacion[4], 1);
  // Session 1 holds cell 5 for its teacher as well as cell 4.
  EXPECT_EQ(Profesores[1].Ocupacion[5], 1);
  EXPECT_EQ(Aulas[0].Ocupacion[0], 0);
  EXPECT_EQ(Aulas[1].Ocupacion[4], 1);
  EXPECT_EQ(Grupos[0].Ocupacion[2], CeldaLibre);
  EXPECT_STREQ(ComentarioSolucion, "SOLUCI\xF3N");

  ASSERT_EQ(NumTextosLibres, 1);
  const TTextoLibre& t = TextosLibres[0];
  EXPECT_EQ(t.Celda, 2);
  EXPECT_EQ(t.Profesor, 0);
  // This free text belongs to teacher 0 and room 0 and to no group.
  EXPECT_EQ(t.Grupo, SinValor);
  EXPECT_EQ(t.Aula, 0);
  EXPECT_STREQ(t.TEXTO[0], "HOLA");
  EXPECT_STREQ(t.TEXTO[1], "ADI\xE8S");
  EXPECT_EQ(MarcoTexto(t), 0);
}

struct Family {
  // SampleOf copies these three values into a LegacySample; the table below lists them.
  char version, eleventh, solucion;  // solucion 0: no solution file (versions below "4")
};

// One data file of each layout family, with a solution file of each layout
// family from "4" on ("O" beside an "E" data file).
const Family kFamilies[] = {{'2', '0', 0},   {'3', '0', 0},   {'5', '0', '5'}, {'8', '1', '8'},
                            {'9', '0', '9'}, {'A', '1', 'A'}, {'B', '0', 'B'}, {'C', '0', 'C'},
                            {'D', '0', 'D'}, {'E', '0', 'O'}, {'G', '0', 'G'}};

// Builds names such as "5_0_5" or "2_0", using only letters, digits and underscores as gtest
// parameter names require.
std::string FamilyName(const Family& f) {
  std::string n = std::string(1, f.version) + "_" + f.eleventh;
  return f.solucion ? n + "_" + f.solucion : n;
}

// Every other field keeps LegacySample's defaults, so each family describes the same school.
LegacySample SampleOf(const Family& f) {
  LegacySample s;
  s.version = f.version;
  s.eleventh = f.eleventh;
  s.versionSolucion = f.solucion;
  return s;
}

class LegacyFamily : public ::testing::TestWithParam<Family> {};

// Reads one family's files, checks the model, then saves in the current format and rereads to
// prove the same data survive.
TEST_P(LegacyFamily, OpensAndSavesAsACurrentDocumentWithTheSameData) {
  const Family f = GetParam();
  testsupport::ResetModel();
  const LegacySample s = SampleOf(f);
  LegacyFiles files;
  // Families without a solution layout write neither the solution nor the free-text file.
  files.Write(s, f.solucion != 0, f.solucion != 0);
  ASSERT_EQ(files.ReadData(), 1) << files.motivo;
  EXPECT_EQ(shell::VersionHorario, f.version);
  // Reading data alone must leave the model without a solution.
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
  // A successful read shows no message box.
  EXPECT_TRUE(files.ui->boxes.empty());

  // Saving writes a current document that the current reader opens with
  // the same data.
  const std::string saved = files.dir.file("ESC_R.DAT");
  // FijarArchivoActual names the target; GuardarHorario(nullptr) then writes to that current file.
  shell::FijarArchivoActual(saved);
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  // The image is taken before the reset so the reread can be compared whole, catching differences
  // the field checks miss.
  const std::string image = shell::ImagenDocumento();
  testsupport::ResetModel();
  ASSERT_EQ(shell::LeerHorario(saved.c_str(), &files.motivo), 1) << files.motivo;
  // 'R' is the version the current writer stamps.
  EXPECT_EQ(shell::VersionHorario, 'R');
  EXPECT_TRUE(shell::ImagenDocumento() == image);
  {
    SCOPED_TRACE("saved document");
    ExpectSampleData(s);
    if (f.solucion) ExpectSampleSolution();
  }
}

// FamilyName's output becomes each instance's name, such as
// Versions/LegacyFamily.OpensAndSaves…/9_0_9.
INSTANTIATE_TEST_SUITE_P(Versions, LegacyFamily, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return FamilyName(info.param); });

// The committed fixtures (the fuzz targets' seeds) are what the assembler
// makes; set TESALUMA_WRITE_LEGACY_FIXTURES=1 to write them again.
TEST(LegacyFixtures, HandAssembledFilesMatchTheirLayoutsAndRead) {
  // Only presence matters: any value, even an empty one, rewrites the fixtures.
  const bool write = std::getenv("TESALUMA_WRITE_LEGACY_FIXTURES") != nullptr;
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(FamilyName(f));
    const LegacySample s = SampleOf(f);
    // Paths follow FamilyName, such as legacy/sample_9_0_9.DAT under TESALUMA_FIXTURES.
    const std::string base = std::string(TESALUMA_FIXTURES) + "/legacy/sample_" + FamilyName(f);
    std::vector<std::pair<std::string, std::string>> archivos = {{base + ".DAT", AssembleLegacyData(s)}};
    if (f.solucion) {
      archivos.push_back({base + ".R01", AssembleLegacySolution(s)});
      archivos.push_back({base + ".T01", AssembleLegacyTexts(s)});
    }
    for (const auto& [ruta, bytes] : archivos) {
      if (write) {
        // The write happens before the read-back, so the byte comparison then checks the written
        // file.
        ASSERT_TRUE(platform::writeFileAtomically(ruta, bytes));
      }
      const auto stored = platform::readWholeFile(ruta);
      ASSERT_TRUE(stored.has_value()) << ruta;
      // A byte-for-byte comparison, so any change in the assembler fails here until the fixtures
      // are written again.
      EXPECT_TRUE(*stored == bytes) << ruta;
    }
    testsupport::ResetModel();
    // Records boxes so a refusal cannot block the run waiting for a click.
    platform::ScopedRecordingUi ui;
    std::string motivo;
    ASSERT_EQ(shell::LeerHorario((base + ".DAT").c_str(), &motivo), 1) << motivo;
    if (f.solucion) {
      EXPECT_EQ(shell::LeerSolucionAntigua((base + ".R01").c_str(), &motivo), 1) << motivo;
    }
  }
}

}  // namespace

// --- Damaged files are refused with a reason and change nothing -------------

namespace {

struct Damaged {
  const char* name;
  std::string bytes;
  // The text the single message box must begin with.
  const char* message;
};

const char* const kIncompatible = "Archivo incompatible.";
const char* const kNoCabe = "Este archivo no cabe en la memoria.";

// Returns a default sample with one change applied, for cases that alter a single field.
template <typename F>
LegacySample With(F change) {
  LegacySample s;
  change(s);
  return s;
}

std::vector<Damaged> DamagedDataFiles() {
  std::vector<Damaged> out;
  // Offsets are measured from the first name's text, so the cuts follow the names wherever the
  // header ends.
  const std::string whole = AssembleLegacyData(LegacySample{});
  const size_t names = whole.find("MATEMATICAS");
  out.push_back({"header cut", whole.substr(0, 20), kIncompatible});
  // Ends one byte short of the names, inside the header's last bytes.
  out.push_back({"no byte after the header", whole.substr(0, names - 1), kIncompatible});
  out.push_back({"names cut", whole.substr(0, names + 80), kIncompatible});
  out.push_back({"grids cut", whole.substr(0, whole.find("AULA DOS") + 150), kIncompatible});
  // Dropping only the final byte checks that the reader demands the whole colour table.
  out.push_back({"connection colours cut", whole.substr(0, whole.size() - 1), kIncompatible});
  LegacySample v3;
  v3.version = '3';
  const std::string old = AssembleLegacyData(v3);
  // Version "3" files end with the lines, so dropping 3 bytes cuts into them.
  out.push_back({"version 3 lines cut", old.substr(0, old.size() - 3), kIncompatible});
  auto data = [](auto change) { return AssembleLegacyData(With(change)); };
  // Counts above what the tables hold give kNoCabe; values that can never be valid give
  // kIncompatible.
  out.push_back({"10001 lines", data([](LegacySample& s) { s.numLineas = 10001; }), kNoCabe});
  // Each header pair sets one header word, given by index, to a value.
  out.push_back({"1001 teacher-subject rows", data([](LegacySample& s) { s.header = {{14, 1001}}; }), kNoCabe});
  out.push_back({"1001 groups", data([](LegacySample& s) { s.header = {{7, 1001}}; }), kNoCabe});
  out.push_back({"negative count", data([](LegacySample& s) { s.header = {{8, -1}}; }), kIncompatible});
  out.push_back({"8 days", data([](LegacySample& s) { s.dias = 8; }), kIncompatible});
  out.push_back({"no hours", data([](LegacySample& s) { s.horas = 0; }), kIncompatible});
  out.push_back({"packed cut negative", data([](LegacySample& s) { s.header = {{2, -1}}; }), kIncompatible});
  // With base-21 packing, 21 * 21 = 441 has quotient 21, beyond any cut of a day.
  out.push_back({"packed cut beyond the day", data([](LegacySample& s) { s.header = {{3, 21 * 21}}; }),
                 kIncompatible});
  out.push_back({"half hours 2", data([](LegacySample& s) { s.header = {{13, 2}}; }), kIncompatible});
  out.push_back({"connection 1000", data([](LegacySample& s) { s.lineaNcon = 1000; }), kIncompatible});
  out.push_back({"connection -2", data([](LegacySample& s) { s.lineaNcon = -2; }), kIncompatible});
  std::string unknown = whole;
  // Byte 8 is the version character. '1' is too old, and ':' follows '9' in ASCII without being a
  // version.
  unknown[8] = '1';
  out.push_back({"version 1", unknown, kIncompatible});
  unknown[8] = ':';
  out.push_back({"version between 9 and A", unknown, kIncompatible});
  return out;
}

TEST(LegacyFiles, DamagedDataFilesAreRefusedAndChangeNothing) {
  for (const Damaged& c : DamagedDataFiles()) {
    SCOPED_TRACE(c.name);
    // Starts from a small school rather than an empty model, so an accidental partial read would
    // show in the image.
    testsupport::BuildTinySchool();
    shell::FijarArchivoActual("/previo/actual.DAT");
    // Marked modified so the test sees that a refused read leaves the flag as it was.
    shell::ArchivoModificado = 1;
    const std::string before = shell::ImagenDocumento();
    LegacyFiles files;
    files.dir.write("ESC.DAT", c.bytes);
    EXPECT_EQ(files.ReadData(), 0);
    EXPECT_FALSE(files.motivo.empty());
    ASSERT_EQ(files.ui->boxes.size(), 1u);
    // rfind(message, 0) == 0 checks that the box text starts with the message.
    EXPECT_EQ(files.ui->boxes[0].text.rfind(c.message, 0), 0u) << files.ui->boxes[0].text;
    EXPECT_EQ(shell::ArchivoActual, "/previo/actual.DAT");
    EXPECT_EQ(shell::ArchivoModificado, 1);
    EXPECT_TRUE(shell::ImagenDocumento() == before);
  }
}

struct DamagedSolution {
  const char* name;
  LegacySample sample;
  std::string solution;  // empty: assembled from the sample
  std::string texts;     // empty: assembled from the sample
  const char* message;
};

std::vector<DamagedSolution> DamagedSolutions() {
  std::vector<DamagedSolution> out;
  const LegacySample base;
  const std::string solution = AssembleLegacySolution(base);
  const std::string texts = AssembleLegacyTexts(base);
  // Cases that only change the sample get solution and texts assembled from it.
  auto add = [&](const char* name, LegacySample s, const char* message) {
    out.push_back({name, s, "", "", message});
  };
  out.push_back({"solution cut in a record", base, solution.substr(0, 60), "", kIncompatible});
  out.push_back({"solution comment cut", base, solution.substr(0, solution.size() - 1), "", kIncompatible});
  out.push_back({"solution header only", base, solution.substr(0, 15), "", kIncompatible});
  out.push_back({"free texts cut", base, "", texts.substr(0, texts.size() - 1), kIncompatible});
  // Replaces the first 16 bytes with another program's tag, keeping the rest intact.
  out.push_back({"free-text file of another program", base, "", "OTRO 1 " + texts.substr(16), kIncompatible});
  add("version 3", With([](LegacySample& s) { s.versionSolucion = '3'; }), kIncompatible);
  // UltimaSesion is an index: MaxSesiones itself does not fit.
  add("20000 sessions", With([](LegacySample& s) { s.ultimaSesion = 20000; }), kNoCabe);
  // More sessions announced than stored is damage, not a memory limit.
  add("19999 sessions announced, 2 stored", With([](LegacySample& s) { s.ultimaSesion = 19999; }), kIncompatible);
  add("negative session count", With([](LegacySample& s) { s.ultimaSesion = -1; }), kIncompatible);
  // Session 0 pointing to 1 while 1 points elsewhere leaves the ring unclosed.
  add("open ring", With([](LegacySample& s) { s.sesiones[0].siguiente = 1; }), kIncompatible);
  add("next outside the table", With([](LegacySample& s) { s.sesiones[1].siguiente = 5; }), kIncompatible);
  add("next negative", With([](LegacySample& s) { s.sesiones[1].siguiente = -1; }), kIncompatible);
  add("connection 1000", With([](LegacySample& s) { s.sesiones[0].ncon = 1000; }), kIncompatible);
  add("time frame 2", With([](LegacySample& s) { s.marcoSesion = 2; }), kIncompatible);
  // A member's place in its ring past the 30 hours of the week, or before it.
  add("ring place 30", With([](LegacySample& s) { s.sesiones[1].ordinal = 30; }), kIncompatible);
  add("ring place -1", With([](LegacySample& s) { s.sesiones[1].ordinal = -1; }), kIncompatible);
  // An offset of 29 plus place 1 lands past the 30 hours just like place 30.
  add("ring offset 29 and place 1", With([](LegacySample& s) {
        s.sesiones[1].despl = 29;
        s.sesiones[1].ordinal = 1;
      }),
      kIncompatible);
  // The same limit applies to version "C" solutions.
  add("version C ring place 30", With([](LegacySample& s) {
        s.version = 'C';
        s.sesiones[1].ordinal = 30;
      }),
      kIncompatible);
  add("free text past the grid", With([](LegacySample& s) { s.textoCelda = 280; }), kIncompatible);
  add("free text cell -2", With([](LegacySample& s) { s.textoCelda = -2; }), kIncompatible);
  // Version "5" has a smaller grid, so cell 140 is already past it.
  add("version 5 free text past the grid", With([](LegacySample& s) {
        s.version = '5';
        s.textoCelda = 140;
      }),
      kIncompatible);
  add("negative free-text count", With([](LegacySample& s) { s.numTextos = -1; }), kIncompatible);
  // Two texts announced but only one record present.
  add("free-text count beyond the records", With([](LegacySample& s) { s.numTextos = 2; }), kIncompatible);
  return out;
}

TEST(LegacyFiles, DamagedSolutionsAreRefusedAndChangeNothing) {
  for (const DamagedSolution& c : DamagedSolutions()) {
    SCOPED_TRACE(c.name);
    testsupport::ResetModel();
    LegacyFiles files;
    files.Write(c.sample);
    if (!c.solution.empty()) files.dir.write("ESC.R01", c.solution);
    if (!c.texts.empty()) files.dir.write("ESC.T01", c.texts);
    // The data must read, so only the solution is at fault.
    ASSERT_EQ(files.ReadData(), 1) << files.motivo;
    // The snapshot follows the data read, so the comparison covers only what the solution read
    // could change.
    const std::string before = shell::ImagenDocumento();
    EXPECT_EQ(files.ReadSolution(), 0);
    EXPECT_FALSE(files.motivo.empty());
    ASSERT_EQ(files.ui->boxes.size(), 1u);
    EXPECT_EQ(files.ui->boxes[0].text.rfind(c.message, 0), 0u) << files.ui->boxes[0].text;
    // A refused solution leaves the model without one.
    EXPECT_EQ(HaySolucion, 0);
    EXPECT_TRUE(shell::ImagenDocumento() == before);
  }
}

// --- Details of the layouts ---------------------------------------------------

TEST(LegacyFiles, PackedCutsAreTakenApart) {
  testsupport::ResetModel();
  LegacyFiles files;
  LegacySample s;
  s.version = '3';
  // Word 2 is 47 = 2*21 + 5, giving Cortes[0] = 5 and Cortes[4] = 2. Word 3 is 3*21 + 4, giving
  // Cortes[1] = 4 and Cortes[5] = 3. Words 11 and 12 give Cortes[2] and Cortes[3] directly.
  s.header = {{2, 47}, {3, 3 * 21 + 4}, {11, 1}, {12, 6}};
  files.Write(s, false, false);
  ASSERT_EQ(files.ReadData(), 1) << files.motivo;
  EXPECT_EQ(Cortes[0], 5);
  EXPECT_EQ(Cortes[1], 4);
  EXPECT_EQ(Cortes[2], 1);
  EXPECT_EQ(Cortes[3], 6);
  EXPECT_EQ(Cortes[4], 2);
  EXPECT_EQ(Cortes[5], 3);
}

TEST(LegacyFiles, GroupFieldsFromTheAbbreviationByItsLength) {
  // Up to "8" the group stores neither level nor course: the abbreviation
  // gives them (its length 1 to 4 decides which characters).
  struct Case {
    const char* abrev;
    const char *nivel, *curso, *letra;
  } const cases[] = {{"B", "B", "B", "B"}, {"3B", "3", "3", "B"}, {"1EA", "1", "E", "A"}, {"2BCD", "2B", "C", "D"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.abrev);
    testsupport::ResetModel();
    LegacySample s;
    s.version = '8';
    std::string bytes = AssembleLegacyData(s);
    // The group is the first record after the two names of 27 bytes.
    const size_t grupo = bytes.find("MATEMATICAS") + 2 * 27;
    // The abbreviation is 4 bytes at offset 21 of the group record; shorter ones are padded with
    // NUL bytes.
    bytes.replace(grupo + 21, 4, std::string(c.abrev) + std::string(4 - std::strlen(c.abrev), '\0'));
    LegacyFiles files;
    files.dir.write("ESC.DAT", bytes);
    ASSERT_EQ(files.ReadData(), 1) << files.motivo;
    EXPECT_STREQ(NivelGrupo(Grupos[0]), c.nivel);
    EXPECT_STREQ(CursoGrupo(Grupos[0]), c.curso);
    EXPECT_STREQ(LetraGrupo(Grupos[0]), c.letra);
  }
}

TEST(LegacyFiles, FreeTextFileIsFoundWithoutRegardToCaseAndMayBeMissing) {
  testsupport::ResetModel();
  LegacyFiles files;
  LegacySample s;
  files.Write(s, false, false);
  // Lower-case extensions check that the free-text file is matched however the extension is cased.
  files.dir.write("ESC.r07", AssembleLegacySolution(s));
  files.dir.write("ESC.t07", AssembleLegacyTexts(s));
  // The text path keeps the solution's number and case; for a data file there is no text file, so
  // the result is empty.
  EXPECT_EQ(shell::RutaTextosAntiguos(files.dir.file("ESC.r07")), files.dir.file("ESC.t07"));
  EXPECT_EQ(shell::RutaTextosAntiguos(files.dir.file("ESC.DAT")), "");
  ASSERT_EQ(files.ReadData(), 1) << files.motivo;
  ASSERT_EQ(files.ReadSolution("ESC.r07"), 1) << files.motivo;
  EXPECT_EQ(NumTextosLibres, 1);

  // Without its free-text file a solution has none.
  files.dir.write("ESC.R02", AssembleLegacySolution(s));
  ASSERT_EQ(files.ReadSolution("ESC.R02"), 1) << files.motivo;
  EXPECT_EQ(NumTextosLibres, 0);
  // The freed slot's cell is reset to -1 rather than left from the earlier read.
  EXPECT_EQ(TextosLibres[0].Celda, -1);
  // Sessions still come from the R02 file even though it has no free texts.
  EXPECT_EQ(UltimaSesion, 1);

  // A missing solution file is reported, named, with the system's reason.
  EXPECT_EQ(files.ReadSolution("ESC.R03"), 0);
  ASSERT_EQ(files.ui->boxes.size(), 1u);
  EXPECT_EQ(files.ui->boxes[0].text, "Imposible abrir archivo.\n" + files.dir.file("ESC.R03") + "\n(" +
                                         std::strerror(ENOENT) + ")");
  // A solution that cannot be opened leaves the previously read sessions in place.
  EXPECT_EQ(UltimaSesion, 1);
}

TEST(LegacyFiles, SessionRecordsResolveTheirNames) {
  testsupport::ResetModel();
  LegacyFiles files;
  LegacySample s;
  s.version = 'D';
  // An unplaced session, a teacher that no longer exists, and a session of
  // version "D" whose flexible connection the line keeps in NCONFLEX.
  s.sesiones = {{"MAT", "1A", "PR1", "A1", 0, -1, 1}, {"LEN", "1A", "PR9", "A2", 1, 2}};
  files.Write(s);
  ASSERT_EQ(files.ReadData(), 1) << files.motivo;
  ASSERT_EQ(files.ReadSolution(), 1) << files.motivo;
  EXPECT_EQ(Sesiones[0].Celda, NoColocada);
  // An unplaced session holds no cell in its group.
  EXPECT_EQ(Grupos[0].Ocupacion[0], CeldaLibre);
  EXPECT_EQ(Sesiones[1].Linea, SinValor);  // no line of LEN 1A PR9
  EXPECT_EQ(Sesiones[1].Profesor, SinValor);
  // The group still resolves by name though no line matches.
  EXPECT_EQ(Sesiones[1].Grupo, 0);
  // A session left without a line holds no cell: nothing could take it off
  // again (the placing primitives pass over members without a line).
  EXPECT_EQ(Grupos[0].Ocupacion[4], CeldaLibre);
}

}  // namespace

// --- Opening a legacy document from the main window ---------------------------

namespace {

using platform::Answer;
using testsupport::MainWindowTest;

class LegacyWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // The base setup runs first; the legacy solution reader is then installed so FileOpen can ask
    // for a solution after legacy data.
    MainWindowTest::SetUp();
    shell::InstalarLectorSolucionAntigua();
    dir.write("ESC.DAT", AssembleLegacyData(sample));
    dir.write("ESC.R01", AssembleLegacySolution(sample));
    dir.write("ESC.T01", AssembleLegacyTexts(sample));
  }
  LegacySample sample;
};

TEST_F(LegacyWindowTest, FileOpenReadsTheDataThenAsksForTheSolutionFile) {
  // Dialog answers are queued in the order FileOpen asks: data file, then solution file.
  ui->files.push_back(dir.file("ESC.DAT"));
  ui->files.push_back(dir.file("ESC.R01"));
  form->FileOpen();
  EXPECT_EQ(Boxes(), "");
  ASSERT_EQ(ui->fileDialogs.size(), 2u);
  EXPECT_EQ(ui->fileDialogs[1].filter, "Archivos de soluciones de Vantel (ESC.R?\?)|ESC.R?\?");
  EXPECT_EQ(shell::ArchivoActual, dir.file("ESC.DAT"));
  EXPECT_EQ(HaySolucion, 1);
  EXPECT_EQ(UltimaSesion, 1);
  EXPECT_EQ(NumTextosLibres, 1);
  EXPECT_NE(shell::MarcoDatos, nullptr);
  // The first solution frame is in use once the legacy solution is opened.
  EXPECT_EQ(form->MarcosSolucEnUso[0], 1);

  // The next save writes the document in the current format.
  shell::ArchivoModificado = 1;
  form->MSalvarDatosClick();
  EXPECT_EQ(shell::ArchivoModificado, 0);
  // After a save the data file starts with the current header, not the legacy layout.
  EXPECT_EQ(dir.read("ESC.DAT").rfind("VANTEL-VR.00E ", 0), 0u);
}

TEST_F(LegacyWindowTest, ASolutionFileOfAnotherNameIsRefusedAndANewSolutionIsOffered) {
  dir.write("OTRO.R01", AssembleLegacySolution(sample));
  ui->files.push_back(dir.file("ESC.DAT"));
  ui->files.push_back(dir.file("OTRO.R01"));
  // Answering No declines the offer of a new solution, which would discard the current one.
  ui->answers = {Answer::No};  // "La solución actual será eliminada. ¿Continuar?"
  form->FileOpen();
  const std::string boxes = Boxes();
  // Searching from nombre checks that the name complaint comes before the question about the
  // current solution.
  const size_t nombre = boxes.find("debe ser el mismo");
  ASSERT_NE(nombre, std::string::npos) << boxes;
  EXPECT_NE(boxes.find("actual ser", nombre), std::string::npos) << boxes;
  EXPECT_EQ(HaySolucion, 0);
  EXPECT_EQ(NumLineasAsig, 2);
  EXPECT_NE(shell::MarcoDatos, nullptr);
}

TEST_F(LegacyWindowTest, ADamagedSolutionFileIsReportedAndTheDataStay) {
  // A 100-byte prefix cuts the solution inside its records.
  dir.write("ESC.R01", AssembleLegacySolution(sample).substr(0, 100));
  ui->files.push_back(dir.file("ESC.DAT"));
  ui->files.push_back(dir.file("ESC.R01"));
  ui->answers = {Answer::No};  // no new solution either
  form->FileOpen();
  EXPECT_NE(Boxes().find("Archivo incompatible."), std::string::npos) << Boxes();
  EXPECT_EQ(shell::ArchivoActual, dir.file("ESC.DAT"));
  EXPECT_EQ(NumLineasAsig, 2);
  EXPECT_EQ(HaySolucion, 0);
  // The data frame stays open although the solution was refused.
  EXPECT_NE(shell::MarcoDatos, nullptr);
}

}  // namespace
