// The data check before sessions are built: its headings, the question, the
// warning rows with their row numbers and the loads it computes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/core/data_module_core.h"
#include "database/core/error_table.h"
#include "editors/core/data_validation.h"
#include "model/availability.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"
#include "support/error_rows.h"
#include "support/small_schools.h"

using namespace model;
using testsupport::AddLine;
using testsupport::Cp1252;
using testsupport::ErrorRow;

namespace {

// The figures ComprobarDatos writes, allocated as line ordering does.
class DataCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    editors::ValidacionActiva = 1;
    PrepararDatosActivo = 1;
    HacerComprobaciones = 1;
  }
  void TearDown() override { LiberarFigurasOrdenacion(); }
  // The check over the school built so far.
  int Comprobar() {
    EXPECT_EQ(1, ReservarFigurasOrdenacion());
    return ComprobarDatos();
  }
  bool Tiene(const ErrorRow& fila) {
    for (const ErrorRow& f : errores.Rows())
      if (f == fila) return true;
    return false;
  }
  testsupport::ScopedErrorTable errores;
  platform::ScopedRecordingUi ui;
};

}  // namespace

TEST_F(DataCheckTest, NoSubjectNamesWritesNothing) {
  database::HayErrores = 1;
  EXPECT_EQ(0, Comprobar());
  EXPECT_TRUE(errores.Rows().empty());
  EXPECT_EQ(0, database::HayErrores);
}

TEST_F(DataCheckTest, NoSubjectLinesIsAFailure) {
  testsupport::AddSubjectName("MAT");
  EXPECT_EQ(0, Comprobar());
  EXPECT_EQ((std::vector<ErrorRow>{{"ERRORES:", "", -1, -1}, {"No hay asignaturas para colocar.", "", -1, -1}}),
            errores.Rows());
  EXPECT_EQ(1, database::HayErrores);
}

TEST_F(DataCheckTest, AnsweringNoSkipsTheWarningsAndTheLoads) {
  testsupport::BuildTinySchool();
  ui->answers = {platform::Answer::No};
  EXPECT_EQ(1, Comprobar());
  ASSERT_EQ(1u, ui->boxes.size());
  EXPECT_EQ(Cp1252(" ¿ HACER COMPROBACIONES ? "), ui->boxes[0].text);
  EXPECT_EQ(platform::MessageIcon::Question, ui->boxes[0].icon);
  EXPECT_EQ(0.0f, CargaGrupo[0]);
  EXPECT_GT(HorasClaseGrupo[0], 0);
  EXPECT_FALSE(Tiene({"ADVERTENCIAS", "", -1, -1}));
}

TEST_F(DataCheckTest, AnsweringYesOnAFittingSchoolComputesTheLoads) {
  testsupport::BuildTinySchool();
  ui->answers = {platform::Answer::Yes};
  EXPECT_EQ(1, Comprobar());
  EXPECT_TRUE(Tiene({"ADVERTENCIAS", "", -1, -1}));
  EXPECT_FLOAT_EQ(static_cast<float>(HorasClaseGrupo[0]) / 60, CargaGrupo[0]);
  EXPECT_GT(CargaProfesor[0], 0.0f);
}

TEST_F(DataCheckTest, GroupWithMoreClassHoursThanFreeCells) {
  testsupport::AddSubjectName("MAT");
  testsupport::AddTeacher("P1");
  int g = testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddGroup("1B", "ESO", "1", "B");
  std::memset(Grupos[g].Cuadro, 'x', 10);  // 50 usable cells of 60
  AddLine({.asig = "MAT", .grupo = "1A", .prof = "P1", .nhoras = "30", .sesi = "66666"});
  ui->answers = {platform::Answer::Yes};
  EXPECT_EQ(0, Comprobar());
  EXPECT_TRUE(Tiene({Cp1252("Nº de huecos menor que nº de horas de clase en grupo:  1A"), "GRUPOS", 0, -1}));
  EXPECT_TRUE(Tiene({Cp1252("Nº de huecos insuficiente para asig. nº  1"), "ASIG", 0, -1}));
  EXPECT_EQ(60, HorasClaseGrupo[g]);
  EXPECT_FLOAT_EQ(60.0f / 50, CargaGrupo[g]);
}

TEST_F(DataCheckTest, TheUsableCellsOfAConnectedLineTakeEveryLineOfItsConnection) {
  // Each line of the connection has a teacher with cells of their own
  // closed: both lines count the cells neither teacher closed, as the
  // merge of one line's conditions over a free grid gives them; a line out
  // of the connection counts only its own.
  testsupport::FeaturesSchool s = testsupport::BuildFeaturesSchool();
  const int rel = s.lineasConexion[0], eti = s.lineasConexion[1], suelta = s.tiny.lineas[0];
  std::memset(Profesores[LineasAsig[rel].IndProfesor].Cuadro, 'x', 4);
  std::memset(Profesores[LineasAsig[eti].IndProfesor].Cuadro + 20, 'x', 6);
  ui->answers = {platform::Answer::Yes};
  Comprobar();
  auto celdas = [](int linea) {
    char cuadro[CeldasPorCapa];
    std::memset(cuadro, '.', sizeof cuadro);
    MezclarPrefLinea(linea, cuadro, 0);
    return ContarCeldasDisponibles(cuadro, nullptr);
  };
  const int libres = DificultadLineas[suelta].CeldasDisponibles;
  EXPECT_EQ(celdas(suelta), libres);
  EXPECT_EQ(celdas(rel), DificultadLineas[rel].CeldasDisponibles);
  EXPECT_EQ(celdas(eti), DificultadLineas[eti].CeldasDisponibles);
  EXPECT_EQ(DificultadLineas[rel].CeldasDisponibles, DificultadLineas[eti].CeldasDisponibles);
  EXPECT_LT(DificultadLineas[rel].CeldasDisponibles, libres - 4);
}

TEST_F(DataCheckTest, LineWarnings) {
  testsupport::AddSubjectName("MAT");
  testsupport::AddSubjectName("LEN");
  testsupport::AddSubjectName("ING");
  testsupport::AddTeacher("P1");
  testsupport::AddTeacher("P2");
  testsupport::AddTeacher("P3");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddGroup("1B", "ESO", "1", "B");
  testsupport::AddRoom("R1");
  // At most three usable half hours in a row on every day: a two-hour
  // session cannot fit.
  int larga = AddLine({.asig = "MAT", .grupo = "1A", .prof = "P1", .nhoras = "2", .sesi = "2"});
  for (int d = 0; d < 5; ++d) std::memcpy(LineasAsig[larga].Cuadro + 12 * d, "...x...x...x", 12);
  // Connection 5: the same room with two teachers.
  AddLine({.asig = "LEN", .grupo = "1B", .prof = "P2", .aulas = {"R1"}, .nhoras = "1", .sesi = "1", .ncon = 5,
           .sesicon = "1"});
  AddLine({.asig = "ING", .grupo = "1B", .prof = "P3", .aulas = {"R1"}, .nhoras = "1", .sesi = "1", .ncon = 5,
           .sesicon = "1"});
  ui->answers = {platform::Answer::Yes};
  EXPECT_EQ(0, Comprobar());
  EXPECT_TRUE(Tiene({Cp1252("No cabe la sesión de 2 horas de la asig. nº 1"), "ASIG", 0, -1}));
  const std::string conexion =
      Cp1252("Revise la conexión nº 5. Asigs.en conexión tienen igual aula y distinto profesor. Línea nº 3.");
  EXPECT_TRUE(Tiene({conexion, "ASIG", 2, -1}));
  EXPECT_FALSE(Tiene({Cp1252("Revise la conexión nº 5. Asigs.en conexión tienen igual aula y distinto profesor. "
                             "Línea nº 2."),
                      "ASIG", 1, -1}));
}

TEST_F(DataCheckTest, ValidatorErrorsFailTheCheck) {
  testsupport::AddSubjectName("MAT");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  AddLine({.asig = "XX", .grupo = "1A", .nhoras = "1", .sesi = "1"});
  HacerComprobaciones = 0;
  EXPECT_EQ(0, Comprobar());
  EXPECT_EQ(1, database::HayErrores);
  EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(DataCheckTest, PermittedHoursFromTheSummaries) {
  testsupport::AddSubjectName("MAT");
  testsupport::AddTeacher("P1");
  int g = testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddGroup("1B", "ESO", "1", "B");
  // Only the first two hours of each day are open to 1A: 20 permitted half
  // hours against 15 hours of class.
  for (int d = 0; d < 5; ++d) std::memset(Grupos[g].Cuadro + 12 * d + 4, 'x', 8);
  AddLine({.asig = "MAT", .grupo = "1A", .prof = "P1", .nhoras = "15", .sesi = "33333"});
  ui->answers = {platform::Answer::Yes};
  EXPECT_EQ(0, Comprobar());
  EXPECT_TRUE(Tiene({Cp1252("Nº de h. de clase mayor que nº de h. permit. en grupo  1A"), "GRUPOS", 0, -1}));
  EXPECT_FALSE(Tiene({Cp1252("Nº de h. de clase mayor que nº de h. permit. en prof.  P1"), "PROFES", 0, -1}));
}

// A teacher whose maximum of hours a day (0 as a row added by hand once
// had it) cannot hold their week's class hours is named; one that can, or
// one without lessons, is not.
TEST_F(DataCheckTest, ATeacherWhoseDailyMaximumCannotHoldTheirHoursIsNamed) {
  testsupport::AddSubjectName("MAT");
  struct Caso {
    const char* prof;
    int maximo;
    const char* horas;  // "" for no lesson
    const char* sesi;
    bool aviso;
  };
  const Caso casos[] = {
      {"P0", 0, "4", "1111", true},     // the search refuses every cell
      {"P1", 1, "6", "111111", true},   // 5 days of 1 hour against 6
      {"P2", 2, "10", "22222", false},  // 5 days of 2 hours hold 10 exactly
      {"P3", 2, "11", "222221", true},
      {"P4", 0, "", "", false},         // no lesson, nothing to hold
  };
  char letra = 'A';
  for (const Caso& c : casos) {
    const int p = testsupport::AddTeacher(c.prof);
    Profesores[p].MAXHDIA = c.maximo;
    const std::string grupo = std::string("1") + letra;
    testsupport::AddGroup(grupo.c_str(), "ESO", "1", std::string(1, letra).c_str());
    ++letra;
    if (c.horas[0]) AddLine({.asig = "MAT", .grupo = grupo.c_str(), .prof = c.prof, .nhoras = c.horas, .sesi = c.sesi});
  }
  ui->answers = {platform::Answer::Yes};
  Comprobar();
  int fila = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prof);
    const std::string texto =
        Cp1252("Nº máx. de horas por día insuficiente para sus horas de clase en prof:  ") + c.prof;
    EXPECT_EQ(Tiene({texto, "PROFES", fila++, -1}), c.aviso);
  }
}

// A teacher whose grid is free and whose codes prohibit Monday's first hour:
// the lines' summary, the teacher's own summary and the check's warnings all
// see that hour prohibited.
TEST_F(DataCheckTest, SummariesAndWarningsMergeTheEntitiesCodes) {
  testsupport::AddSubjectName("MAT");
  const int p = testsupport::AddTeacher("P1");
  std::memcpy(Profesores[p].CodigosPref, "Ax02", 5);  // Lx(0,1)
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddGroup("1B", "ESO", "1", "B");
  AddLine({.asig = "MAT", .grupo = "1A", .prof = "P1", .nhoras = "2", .sesi = "11"});
  AddLine({.asig = "MAT", .grupo = "1B", .prof = "P1", .nhoras = "2", .sesi = "11"});
  std::vector<TResumenPref> resumen(static_cast<size_t>(NumDias) * NumHoras);
  ResumirPreferencias("*", "*", "P1", "*", 0, resumen.data());
  EXPECT_EQ(0, resumen[0].DisponiblesPrimera);
  EXPECT_EQ(2, resumen[0].ProhibidasPrimera);
  EXPECT_EQ(2, resumen[1].DisponiblesPrimera);
  ResumirPreferencias("", "", "P1", "", 2, resumen.data());
  EXPECT_EQ(0, resumen[0].DisponiblesPrimera);
  EXPECT_EQ(1, resumen[0].ProhibidasPrimera);

  ui->answers = {platform::Answer::Yes};
  Comprobar();
  const std::string lunes = Cp1252("Nº de asig. permitidas ['.' o 'p'] en grupo 1A, dia ") +
                            std::string(shell::NombresDias[0]) + " a hora: 1.0 es 0";
  EXPECT_TRUE(Tiene({lunes, "GRUPOS", 0, -1}));
  int avisosGrupo = 0;
  for (const ErrorRow& f : errores.Rows()) avisosGrupo += f.tabla == "GRUPOS" && f.linea == 0;
  EXPECT_EQ(1, avisosGrupo);
}

TEST_F(DataCheckTest, LinesAreRenumberedBySubjectInTheWorkingTable) {
  testsupport::AddSubjectName("MAT");
  testsupport::AddSubjectName("LEN");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddTeacher("P1");
  AddLine({.asig = "MAT", .grupo = "1A", .prof = "P1", .nhoras = "1", .sesi = "1"});
  AddLine({.asig = "LEN", .grupo = "1A", .prof = "P1", .nhoras = "1", .sesi = "1"});
  platform::DbfCursor& t = database::ModuloDatos->TablaAsig;
  t.open();
  for (int id : {0, 1}) {
    t.append();
    t.setInt("ID", id);
    t.setInt("N", id + 1);
    t.setText("ASIG", LineasAsig[id].ASIG);
    t.post();
  }
  HacerComprobaciones = 0;
  EXPECT_EQ(1, Comprobar());
  ASSERT_TRUE(t.isOpen());
  EXPECT_EQ(2, LineasAux[0].FilaTabla);
  EXPECT_EQ(1, LineasAux[1].FilaTabla);
  t.setIndexName("ID");
  t.first();
  EXPECT_EQ(2, t.asInt("N"));
  t.close();
}

TEST_F(DataCheckTest, WithoutTheValidationInstalledTheCheckDoesNotPass) {
  // The validators sit above the model; a program that did not install them
  // must not take unchecked data for checked.
  testsupport::BuildTinySchool();
  const TValidacionDatos instalada = ValidacionDatos;
  ValidacionDatos.ValidarAsigProf = nullptr;
  EXPECT_EQ(0, Comprobar());
  ValidacionDatos = instalada;
  ui->answers = {platform::Answer::No};
  EXPECT_EQ(1, Comprobar());
}

// Every row of the check, in order, on the features school with errors of
// every kind the lookups and the class hours meet: a teacher's abbreviation
// twice, a group's with a trailing blank that repeats another once trimmed,
// a room whose abbreviation is a pattern, an empty abbreviation, lines
// naming an unknown teacher, a pattern of rooms and an unknown room, a
// teacher-subject row naming an unknown teacher and a repeated one, and a
// group and a teacher with more class hours than free cells. The rows are
// those the check wrote when each lookup scanned the whole table and each
// entity's class time walked every line.
TEST_F(DataCheckTest, EveryRowOnASchoolWithErrorsOfEveryKind) {
  testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFramesHalfHours);
  testsupport::AddTeacher("PR1");
  testsupport::AddTeacher("");
  const int g = testsupport::AddGroup("1A ", "ESO", "1", "C");
  testsupport::AddGroup("2A", "ESO", "2", "A");
  testsupport::AddRoom("A*");
  testsupport::AddLine({.asig = "MAT", .grupo = "2A", .prof = "PX", .aulas = {"A1"}, .nhoras = "2", .sesi = "11"});
  testsupport::AddLine({.asig = "LEN", .grupo = "2A", .prof = "PR3", .aulas = {"A*"}, .nhoras = "2", .sesi = "11"});
  testsupport::AddLine({.asig = "ING", .grupo = "2A", .prof = "PR2", .aulas = {"B9"}, .nhoras = "1", .sesi = "1"});
  testsupport::AddLine({.asig = "CIE", .grupo = "2A", .prof = "*", .aulas = {"LAB"}, .nhoras = "20", .sesi = "4444"});
  testsupport::AddTeacherSubjectRow("CIE", "ESO", "2", {{"PR1", 1}, {"NADIE", 1}, {"PR2", 1}});
  std::memset(Grupos[g].Cuadro, 'x', 50);
  ui->answers = {platform::Answer::Yes};
  EXPECT_EQ(0, Comprobar());
  const std::vector<ErrorRow> esperadas = {
      {"ERRORES:", "", -1, -1},
      {"EN NOMBRES DE ASIGNATURAS", "NOMASG", -1, -1},
      {"EN ASIGNATURAS", "ASIG", -1, -1},
      {Cp1252("Marco horario diferente dentro de conexión 1 en línea nº 11 (REL 1A)"), "ASIG", 10, 13},
      {Cp1252("Marco horario diferente dentro de conexión 1 en línea nº 12 (ETI 1B)"), "ASIG", 11, 13},
      {Cp1252("Marco horario diferente dentro de conexión 2 en línea nº 13 (TEC 1A)"), "ASIG", 12, 15},
      {Cp1252("Marco horario diferente dentro de conexión 2 en línea nº 14 (TEC 1B)"), "ASIG", 13, 15},
      {Cp1252("Profesor desconocido en línea nº 19 (MAT 2A)"), "ASIG", 18, 2},
      {Cp1252("Aula desconocida en línea nº 21 (ING 2A)"), "ASIG", 20, 3},
      {Cp1252("Total de sesiones diferente de nº de horas. Línea nº 22 (CIE 2A)"), "ASIG", 21, 11},
      {"EN ASIGNATURAS DE PROFESORES", "ASIGPROF", -1, -1},
      {Cp1252("Suma de grupos en línea 1 incorrecto (puestos: 2; en asignaturas:1)"), "ASIGPROF", 0, 4},
      {Cp1252("Profesor desconocido en columna 2 línea 2."), "ASIGPROF", 1, 5},
      {Cp1252("Suma de grupos en línea 2 incorrecto (puestos: 3; en asignaturas:1)"), "ASIGPROF", 1, 4},
      {"EN GRUPOS:", "GRUPOS", -1, -1},
      // "1A " repeats 1A once trimmed; 1A, checked before the trim, does not.
      {Cp1252("Abreviatura repetida en nº 3"), "GRUPOS", 2, -1},
      {"EN PROFESORES:", "PROFES", -1, -1},
      {Cp1252("Abreviatura repetida en nº 2"), "PROFES", 1, -1},
      {Cp1252("Abreviatura repetida en nº 6"), "PROFES", 5, -1},
      {Cp1252("Nº 7 sin abreviatura"), "PROFES", 6, -1},
      {"EN AULAS:", "AULAS", -1, -1},  // "A*" matches other rooms as a pattern: no repetition
      {"ADVERTENCIAS", "", -1, -1},
      {Cp1252("Nº de huecos menor que nº de horas de clase en prof:  PR1"), "PROFES", 0, -1},
      {Cp1252("Nº de huecos menor que nº de horas de clase en prof:  PR2"), "PROFES", 1, -1},
      {Cp1252("Nº máx. de horas por día insuficiente para sus horas de clase en prof:  PR1"), "PROFES", 0, -1},
      {Cp1252("Nº máx. de horas por día insuficiente para sus horas de clase en prof:  PR2"), "PROFES", 1, -1},
      {Cp1252("Nº de huecos menor que nº de horas de clase en aula:  LAB"), "AULAS", 2, -1},
      {Cp1252("Nº de h. de clase mayor que nº de h. permit. en prof.  PR1"), "PROFES", 0, -1},
      {Cp1252("Nº de h. de clase mayor que nº de h. permit. en prof.  PR2"), "PROFES", 1, -1},
  };
  EXPECT_EQ(esperadas, errores.Rows());
}
