// Export of the timetable: the solution rows of whole- and half-hour
// sessions, the names appended to the exchange tables, SOLUC, the day and
// hour rows of each time frame, the end times, and the Export folder.
#include <cstring>
#include <string>
#include <vector>

#include "database/core/working_schemas.h"
#include "database/core/working_tables.h"
#include "import_fixture.h"
#include "interchange/core/exchange_export.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/files.h"
#include "services/translation.h"
#include "support/small_schools.h"

using namespace interchange;
using testsupport::C;
using testsupport::F;
using testsupport::N;
using Rows = std::vector<std::vector<std::string>>;

namespace {

class ExchangeExportTest : public testsupport::ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    database::RecrearTabla(inicio->path(), "Soluc.dbf", database::EsquemaSoluc());
    testsupport::AddSubjectName("MAT");
    testsupport::AddTeacher("PR1");
    testsupport::AddTeacher("*");
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddRoom("LAB");
    linea = testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "PR1", .aulas = {"LAB"}, .nhoras = "1",
                                  .sesi = "1"});
    std::strcpy(model::LineasAsig[linea].ACTIV, "LEC");
  }
  // A session of the line at cell celda (-1 unplaced), member ordinal of partes.
  int Session(int celda, int longitud = 2, int ordinal = 0, int partes = 1) {
    const int s = ++model::UltimaSesion;
    model::TSesion& x = model::Sesiones[s];
    std::memset(&x, 0, sizeof x);
    x.Linea = linea;
    x.NombreAsig = 0;
    x.Grupo = 0;
    x.Profesor = 0;
    for (int* v : {&x.ProfesorElegido, &x.AulaElegida, &x.GrupoReasignado, &x.ProfesorReasignado,
                   &x.AulaReasignada})
      *v = model::SinValor;
    x.Aula = 0;
    x.Celda = celda;
    x.Longitud = static_cast<uint8_t>(longitud);
    x.Ordinal = static_cast<int16_t>(ordinal);
    x.NumPartes = static_cast<int16_t>(partes);
    x.NAlum = 25;
    return s;
  }
  static void Slot(int marco, int franja, const char* inicio, const char* minutos) {
    model::TFranjaMarco& f = model::FranjasMarco[marco][franja];
    f.Inicio.Longitud = static_cast<uint8_t>(std::strlen(inicio));
    std::memcpy(f.Inicio.Texto, inicio, f.Inicio.Longitud);
    f.Duracion.Longitud = static_cast<uint8_t>(std::strlen(minutos));
    std::memcpy(f.Duracion.Texto, minutos, f.Duracion.Longitud);
  }
  // DIASHORAST in VTEMP with these rows of DIHO, DIA, TEXTODIA, HORA,
  // HORADESDE, HORAHASTA, MINUTOS and MARCO.
  void DiasHoras(const Rows& filas) {
    Table(*vtemp, "DIASHORAST.DBF",
          {C("DIHO", 10), C("DIA", 20), C("TEXTODIA", 20), C("HORA", 8), C("HORADESDE", 8), C("HORAHASTA", 8),
           C("MINUTOS", 8), C("MARCO", 1)},
          filas);
  }
  // (DIA, HORA, SESIONES) of each row.
  static Rows Times(const std::vector<TFilaSoluc>& filas) {
    Rows r;
    for (const auto& f : filas) r.push_back({std::to_string(f.DIA), TextoNumeroCorto(f.HORA), TextoNumeroCorto(f.SESIONES)});
    return r;
  }
  static std::string TextoNumeroCorto(double v) {
    char t[16];
    std::snprintf(t, sizeof t, "%g", v);
    return t;
  }
  int linea = 0;
};

TEST_F(ExchangeExportTest, WholeHourRowsAndTheirResources) {
  Session(0);
  Session(5);
  Session(-1);
  const int elegido = Session(12);
  model::Sesiones[elegido].Profesor = model::Variable;
  model::LineasAsig[linea].IndProfesor = model::Variable;
  model::Sesiones[elegido].ProfesorElegido = 0;
  const auto filas = FilasSolucion(true, false);
  EXPECT_EQ(Times(filas), (Rows{{"1", "1", "1"}, {"1", "3.5", "1"}, {"0", "0", "1"}, {"2", "1", "1"}}));
  EXPECT_EQ(filas[0].ASIG, "MAT");
  EXPECT_EQ(filas[0].CODGRUPO, "1A");
  EXPECT_EQ(filas[0].NIVEL, "ESO");
  EXPECT_EQ(filas[0].GRUPO, "A");
  EXPECT_EQ(filas[0].AULA, "LAB");
  EXPECT_EQ(filas[0].TAREA, "LEC");
  EXPECT_EQ(filas[0].MARCO, "0");
  EXPECT_EQ(filas[3].PROF, "PR1");  // the teacher chosen at placement
  EXPECT_EQ(FilasSolucion(false, false)[0].TAREA, "");
}

TEST_F(ExchangeExportTest, HalfHourBlocksBecomeHourRows) {
  model::MediasHoras = 1;
  struct Caso {
    const char* nombre;
    std::vector<int> celdas;
    Rows esperadas;  // rows kept: HORA, SESIONES
    int longitud = 1;
  } const casos[] = {
      {"four from the hour", {2, 3, 4, 5}, {{"2", "2"}, {"3", "2"}}},
      {"three from the half", {3, 4, 5}, {{"2.5", "1"}, {"3", "2"}}},
      {"three from the hour", {2, 3, 4}, {{"2", "2"}, {"3", "1"}}},
      {"one alone", {7}, {{"4.5", "1"}}},
      // A whole-hour session that a merge brought from a whole-hour file:
      // one member of two half hours.
      {"a whole hour in one member", {2}, {{"2", "2"}}, 2},
      {"a whole hour in one member from the half", {3}, {{"2.5", "1"}, {"3", "1"}}, 2},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    model::UltimaSesion = -1;
    const int partes = static_cast<int>(caso.celdas.size());
    for (int i = 0; i < partes; ++i) Session(caso.celdas[i], caso.longitud, i, partes);
    EscribirFilasSolucion(*trabajo, "Soluc.dbf", FilasSolucion(true, true), true);
    EXPECT_EQ(Read(*trabajo, "Soluc.dbf", {"HORA", "SESIONES"}), caso.esperadas);
  }
}

TEST_F(ExchangeExportTest, EndTimes) {
  EXPECT_EQ(HoraHasta("8:00", "55"), "8:55");
  EXPECT_EQ(HoraHasta("12:30", "35"), "13:05");
  EXPECT_EQ(HoraHasta("00:00", "55"), "0:55");
  // The day's end, not its start: the way back took "0:00" for an end
  // before the slot's start.
  EXPECT_EQ(HoraHasta("23:00", "60"), "24:00");
  EXPECT_EQ(HoraHasta("23:30", "60"), "0:30");
  EXPECT_EQ(HoraHasta("", "x"), std::nullopt);
  EXPECT_THROW(HoraHasta("9:00", "cinco"), ErrorExportacion);
}

TEST_F(ExchangeExportTest, ExchangeTablesGetNewNamesSolutionAndDays) {
  Table(*trabajo, "prof.dbf", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40)},
        {{"PR1", "Otro nombre", ""}, {"*", "", ""}, {"NEW", "Nuevo", "Mates"}});
  Table(*vtemp, "proft.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), N("DNI", 11)},
        {{"PR1", "Pepe", "Lengua", "5"}});
  Session(0);
  model::NumDias = 2;
  model::NumHoras = 1;
  std::strcpy(shell::NombresDias[0], "LUNES");
  std::strcpy(shell::NombresDias[1], "MARTES");
  Slot(0, 0, "8:00", "55");
  Table(*vtemp, "DIASHORAST.DBF",
        {C("DIHO", 10), C("DIA", 20), C("TEXTODIA", 20), C("HORA", 8), C("TEXTOHOR", 15), C("HORADESDE", 8),
         C("HORAHASTA", 8), C("MINUTOS", 8), C("MARCO", 1)},
        {{"11", "1", "", "1", "", "", "", "", "0"}});

  ExportarIntercambio(*trabajo, *vtemp);

  EXPECT_EQ(Read(*vtemp, "proft.DBF", {"ABREV", "NOMBRE", "DEPART"}),
            (Rows{{"PR1", "Pepe", "Lengua"}, {"NEW", "Nuevo", "Mates"}}));
  EXPECT_EQ(Read(*vtemp, "SOLUC.DBF", {"ASIG", "PROF", "CODGRUPO", "AULA", "TAREA", "DIA", "HORA", "SESIONES",
                                       "NALUM", "MARCO"}),
            (Rows{{"MAT", "PR1", "1A", "LAB", "LEC", "1", "1", "1", "25", "0"}}));
  EXPECT_EQ(Read(*vtemp, "DIASHORAST.DBF", {"DIHO", "DIA", "TEXTODIA", "HORA", "HORADESDE", "HORAHASTA", "MINUTOS",
                                            "MARCO"}),
            (Rows{{"11", "1", "LUNES", "1", "08:00", "08:55", "55", "0"},
                  {"21", "2", "MARTES", "1", "8:00", "8:55", "55", "0"}}));
}

// Each day and hour row takes the times of its own frame: the rows of the
// second frame keep their own start.
TEST_F(ExchangeExportTest, DayRowsOfTheSecondFrameTakeItsTimes) {
  model::NumDias = 1;
  model::NumHoras = 1;
  model::DosMarcos = 1;
  Slot(0, 0, "08:00", "60");
  Slot(1, 0, "08:30", "45");
  DiasHoras({{"11", "1", "", "1", "", "", "", "0"}, {"11", "1", "", "1", "", "", "", "1"}});
  ActualizarDiasHoras(*vtemp);
  EXPECT_EQ(Read(*vtemp, "DIASHORAST.DBF", {"HORADESDE", "HORAHASTA", "MINUTOS", "MARCO"}),
            (Rows{{"08:00", "09:00", "60", "0"}, {"08:30", "09:15", "45", "1"}}));
}

// Two frames in half-hour mode: one row per day, frame and half hour, its
// HORA and DIHO in hours from 1 by half hours, as SOLUC's HORA; the rows
// the converter wrote (the administration system's periods, by the hour)
// keep their key and take their first half's times, a second half gets a
// row with its hour's key, and a unit without rows gets one of its own
// frame. A row of no frame is left alone. Back in whole hours, the rows of
// the halves go.
TEST_F(ExchangeExportTest, DayRowsOfEveryFrameAndHalfHourInTheUnitOfSoluc) {
  model::NumDias = 1;
  model::NumHoras = 2;
  model::DosMarcos = 1;
  model::MediasHoras = 1;
  const char* inicios[2][4] = {{"08:00", "08:30", "09:00", "09:30"}, {"08:15", "08:45", "09:15", "09:45"}};
  for (int m = 0; m < 2; ++m)
    for (int p = 0; p < 4; ++p) Slot(m, p, inicios[m][p], p == 3 && m == 0 ? "25" : "30");
  const std::vector<platform::DbfField> campos{C("DIHO", 10),     C("CODDIHO", 10),   C("DIA", 20),
                                               C("TEXTODIA", 20), C("HORA", 8),       C("HORADESDE", 8),
                                               C("HORAHASTA", 8), C("MINUTOS", 8),    C("MARCO", 1)};
  Table(*vtemp, "DIASHORAST.DBF", campos,
        {{"11", "T01", "1", "", "1", "07:00", "08:00", "60", "0"},
         {"12", "T02", "1", "", "2", "08:00", "09:00", "60", "0"},
         {"11", "T11", "1", "", "1", "07:30", "08:30", "60", "1"},
         {"11", "X", "1", "", "1", "", "", "", ""}});
  ActualizarDiasHoras(*vtemp);
  const std::vector<std::string> leidos{"DIHO", "CODDIHO", "HORA", "HORADESDE", "HORAHASTA", "MINUTOS", "MARCO"};
  EXPECT_EQ(Read(*vtemp, "DIASHORAST.DBF", leidos),
            (Rows{{"11", "T01", "1", "08:00", "08:30", "30", "0"},
                  {"12", "T02", "2", "09:00", "09:30", "30", "0"},
                  {"11", "T11", "1", "08:15", "08:45", "30", "1"},
                  {"11", "X", "1", "", "", "", ""},
                  {"11.5", "T01", "1.5", "08:30", "9:00", "30", "0"},
                  {"12.5", "T02", "2.5", "09:30", "9:55", "25", "0"},
                  {"11.5", "T11", "1.5", "08:45", "9:15", "30", "1"},
                  {"12", "", "2", "09:15", "9:45", "30", "1"},
                  {"12.5", "", "2.5", "09:45", "10:15", "30", "1"}}));

  model::MediasHoras = 0;
  Slot(0, 0, "08:00", "60");
  Slot(0, 2, "09:00", "55");
  Slot(1, 0, "08:15", "60");
  Slot(1, 2, "09:15", "60");
  ActualizarDiasHoras(*vtemp);
  EXPECT_EQ(Read(*vtemp, "DIASHORAST.DBF", leidos),
            (Rows{{"11", "T01", "1", "08:00", "09:00", "60", "0"},
                  {"12", "T02", "2", "09:00", "09:55", "55", "0"},
                  {"11", "T11", "1", "08:15", "09:15", "60", "1"},
                  {"11", "X", "1", "", "", "", ""},
                  {"12", "", "2", "09:15", "10:15", "60", "1"}}));
}

// A row the converter left takes the end of the start written into it: a
// start at midnight has its end, one that is no time none.
TEST_F(ExchangeExportTest, EveryRowEndsWhereItsOwnStartEnds) {
  model::NumDias = 1;
  model::NumHoras = 2;
  Slot(0, 0, "00:00", "55");
  Slot(0, 2, "", "55");
  DiasHoras({{"11", "1", "", "1", "07:00", "07:50", "50", "0"}, {"12", "1", "", "2", "07:50", "08:40", "50", "0"}});
  ActualizarDiasHoras(*vtemp);
  EXPECT_EQ(Read(*vtemp, "DIASHORAST.DBF", {"HORAHASTA", "MINUTOS"}), (Rows{{"00:55", "55"}, {"", "55"}}));
}

TEST_F(ExchangeExportTest, UnreadableDurationStopsTheStep) {
  model::NumDias = 1;
  model::NumHoras = 1;
  Slot(0, 0, "08:00", "xx");
  DiasHoras({});
  EXPECT_THROW(ActualizarDiasHoras(*vtemp), ErrorExportacion);
}

TEST_F(ExchangeExportTest, ExportFolderHoldsCopiesWithoutTheUndeterminedTeacher) {
  Table(*trabajo, "prof.dbf", {C("ABREV", 10)}, {{"PR1"}, {"*"}});
  Table(*trabajo, "aula.DBF", {C("ABREV", 10)}, {{"*"}, {"LAB"}});
  Session(2);
  ExportarCopias(inicio->path());
  platform::DbfDatabase exportacion(platform::joinPath(inicio->path(), "Export"));
  EXPECT_EQ(Read(exportacion, "prof.dbf", {"ABREV"}), (Rows{{"PR1"}}));
  EXPECT_EQ(Read(exportacion, "aula.DBF", {"ABREV"}), (Rows{{"LAB"}}));
  EXPECT_EQ(Read(exportacion, "asig.dbf", {"ASIG"}), Rows{});
  EXPECT_EQ(Read(exportacion, "Soluc.dbf", {"ASIG", "DIA", "HORA", "SESIONES", "TAREA"}),
            (Rows{{"MAT", "1", "2", "1", ""}}));
  // The working copies keep their rows.
  EXPECT_EQ(Read(*trabajo, "prof.dbf", {"ABREV"}), (Rows{{"PR1"}, {"*"}}));
}

}  // namespace
