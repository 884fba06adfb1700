// Import of the exchange tables into the working tables and the model: the
// rows each source row becomes, the day and hour table, and the sources
// that are refused before anything is written.
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "interchange/core/exchange_import.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_format.h"
#include "platform/core/files.h"
#include "services/translation.h"
#include "shell/core/document_state.h"
#include "support/fifo_guard.h"
#include "support/small_schools.h"

using namespace interchange;
using testsupport::C;
using testsupport::F;
using testsupport::L;
using testsupport::N;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Gives a field of a table file another kind, its stored bytes as they were
// (a number field holding what is not a number).
void CambiarTipo(const std::string& ruta, const std::string& campo, char tipo) {
  std::string bytes = *platform::readWholeFile(ruta);
  const size_t at = bytes.find(campo + std::string(11 - campo.size(), '\0'));
  ASSERT_NE(at, std::string::npos);
  bytes[at + 11] = tipo;
  ASSERT_TRUE(platform::writeFileAtomically(ruta, bytes));
}

// Writes another row count into a table file's header.
void ContarFilas(const std::string& ruta, uint32_t filas) {
  std::string bytes = *platform::readWholeFile(ruta);
  for (int k = 0; k < 4; ++k) bytes[4 + k] = static_cast<char>(filas >> (8 * k));
  ASSERT_TRUE(platform::writeFileAtomically(ruta, bytes));
}

class ExchangeImportTest : public testsupport::ImportTest {
 public:
  // Days 1..dias, hours 1..horas of one frame; the start is 8 + h o'clock.
  static Rows DayRows(int dias, int horas, const char* marco) {
    Rows r;
    for (int d = 1; d <= dias; ++d)
      for (int h = 1; h <= horas; ++h)
        r.push_back({std::to_string(d), std::string("DIA") + std::to_string(d), std::to_string(h),
                     "H" + std::to_string(h) + marco, std::to_string(7 + h) + ":00", "55", marco});
    return r;
  }
  void DiasHoras(const Rows& filas) {
    Table(*vtemp, "DIASHORAST.DBF",
          {C("DIA", 20), C("TEXTODIA", 20), C("HORA", 8), C("TEXTOHOR", 15), C("HORADESDE", 8),
           C("MINUTOS", 8), C("MARCO", 1)},
          filas);
  }
  // ASIGT with one line per value of HORAS (a text field, so that any
  // text can be stored) and, when given, the connection of each.
  void Lineas(const std::vector<std::string>& horas, const std::vector<std::string>& conexiones = {}) {
    Rows filas;
    for (size_t i = 0; i < horas.size(); ++i)
      filas.push_back({"MAT", "", "1A", "", horas[i], "1", i < conexiones.size() ? conexiones[i] : ""});
    Table(*vtemp, "ASIGT.DBF",
          {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10), C("HORAS", 12), C("SESIONES", 20),
           C("NCONEX", 4)},
          filas);
  }
  std::unique_ptr<testsupport::FifoGuard> fifo;
  static std::string Inicio(int marco, int franja) {
    const auto& t = model::FranjasMarco[marco][franja].Inicio;
    return std::string(t.Texto, t.Longitud);
  }
};

TEST_F(ExchangeImportTest, NamesAndResourcesBecomeWorkingRows) {
  Rows asignaturas;
  for (int i = 0; i < 24; ++i)
    asignaturas.push_back({"M" + std::to_string(i), "MAT" + std::to_string(i), "Materia " + std::to_string(i),
                           i == 1 ? "T" : "F"});
  Table(*vtemp, "AsigNomt.DBF", {C("COD", 10), C("CODLARGO", 10), C("NOMBRE", 80), L("ESTAREA")}, asignaturas);
  Table(*vtemp, "GRUPOST.DBF",
        {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2), C("DESCRIP", 80),
         C("MARCO", 1)},
        {{"1A", "M", "ESO", "1", "A", "Primero A", "1"}, {"1B", "M", "ESO", "1", "B", "", ""}});
  Table(*vtemp, "proft.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), N("DNI", 11)},
        {{"ANA", "Ana Ruiz", "Lengua", "123"}});
  Table(*vtemp, "AULAT.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1), N("MAXALUM")},
        {{"LAB", "Laboratorio", "B", "24"}});

  ImportarTablasIntercambio(*vtemp, *trabajo);

  const Rows nombres = Read(*trabajo, "NomAsg.dbf",
                            {"N", "ID", "NOMBRE", "ABREV", "ABREV8", "COLORFONDO", "COLORFUENT", "ESTILOFOND",
                             "POND", "ACTIV"});
  ASSERT_EQ(nombres.size(), 24u);
  EXPECT_EQ(nombres[0], (std::vector<std::string>{"1", "0", "Materia 0", "M0", "MAT0",
                                                  std::to_string(model::ObtenerColorConexion(0)), "0", "5", "1",
                                                  "0"}));
  EXPECT_EQ(nombres[1][9], "1");  // ESTAREA true
  // Row 24 (i = 23) takes palette entry 0 again.
  EXPECT_EQ(nombres[23][5], nombres[0][5]);
  EXPECT_NE(nombres[22][5], nombres[0][5]);

  EXPECT_EQ(Read(*trabajo, "grup.DBF", {"N", "ID", "ABREV", "NIVEL", "GRUPO", "BANDAH", "DESCRIP", "CUAD1"}),
            (Rows{{"10", "0", "1A", "ESO", "A", "1", "Primero A", std::string(200, '.')},
                  {"20", "1", "1B", "ESO", "B", "0", "", std::string(200, '.')}}));
  EXPECT_EQ(Read(*trabajo, "prof.dbf", {"N", "ID", "ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "CUAD2"}),
            (Rows{{"10", "0", "ANA", "Ana Ruiz", "Lengua", "5", "2", std::string(200, '.')}}));
  EXPECT_EQ(Read(*trabajo, "aula.DBF", {"N", "ID", "ABREV", "NOMBRE", "EDIFICIO", "MAXALUM"}),
            (Rows{{"10", "0", "LAB", "Laboratorio", "B", "24"}}));
  // No DIASHORAST: the grid keeps its values; no two-frame message.
  EXPECT_EQ(model::NumHoras, 6);
  EXPECT_TRUE(ui.recorder.boxes.empty());
  EXPECT_EQ(shell::HorarioCargado, 1);
}

TEST_F(ExchangeImportTest, GroupsWithoutFrameFieldGetFrameZero) {
  Table(*vtemp, "GRUPOST.DBF", {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2)},
        {{"2A", "M", "ESO", "2", "A"}});
  ImportarTablasIntercambio(*vtemp, *trabajo);
  EXPECT_EQ(Read(*trabajo, "grup.DBF", {"BANDAH", "MAXALUM"}), (Rows{{"0", ""}}));
}

TEST_F(ExchangeImportTest, SubjectLinesTakeHoursPatternAndConnection) {
  // Sixteen hours: "3" and thirteen "1", fourteen sessions, as the
  // converters write them.
  const std::string catorce = "31111111111111";
  Table(*vtemp, "ASIGT.DBF",
        {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10), F("HORAS"), C("SESIONES", 20),
         C("NCONEX", 4), C("CTAREA", 10)},
        {{"MAT", "ANA", "1A", "LAB", "16", catorce, "", "LEC"},
         {"LEN", "ANA", "1A", "", "0", "22", "3", ""},
         {"ING", "", "1B", "", "0", "", "", ""},
         {"HIS", "", "1B", "", "4", "1111", "3", ""}});
  ImportarTablasIntercambio(*vtemp, *trabajo);
  EXPECT_EQ(Read(*trabajo, "asig.dbf",
                 {"N", "ID", "ASIG", "PROF", "GRUP", "AULA0", "ACTIV", "NALUM", "NHORAS", "SESI", "NCON", "SESICON"}),
            (Rows{{"1", "0", "MAT", "ANA", "1A", "LAB", "LEC", "0", "16", catorce, "", ""},
                  {"2", "1", "LEN", "ANA", "1A", "", "", "0", "1", "1", "3", "1"},
                  {"3", "2", "ING", "", "1B", "", "", "0", "1", "1", "", ""},
                  {"4", "3", "HIS", "", "1B", "", "", "0", "4", "1111", "3", "1111"}}));
}

TEST_F(ExchangeImportTest, SubjectLinesWithoutConnectionFieldLeaveItEmpty) {
  Table(*vtemp, "ASIGT.DBF", {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10), F("HORAS"),
                              C("SESIONES", 20)},
        {{"MAT", "", "1A", "", "3", "111"}});
  ImportarTablasIntercambio(*vtemp, *trabajo);
  EXPECT_EQ(Read(*trabajo, "asig.dbf", {"NHORAS", "SESI", "NCON", "SESICON", "ACTIV"}),
            (Rows{{"3", "111", "", "", ""}}));
}

TEST_F(ExchangeImportTest, OneFrameGivesHoursDayNamesAndSlots) {
  DiasHoras(DayRows(5, 6, "0"));
  ImportarTablasIntercambio(*vtemp, *trabajo);
  EXPECT_EQ(model::NumHoras, 6);
  EXPECT_EQ(model::DosMarcos, 0);
  EXPECT_TRUE(ui.recorder.boxes.empty());
  EXPECT_STREQ(shell::NombresDias[4], "DIA5");
  // The file writes 8:00 and 9:00 without a leading zero: they are read as
  // 8 and 9 o'clock, so the hours follow each other without overlapping.
  model::CalcularMinutosFranjas();
  for (int h = 1; h <= 6; ++h) {
    EXPECT_EQ(Inicio(0, 2 * (h - 1)), (h < 3 ? "0" : "") + std::to_string(7 + h) + ":00") << h;
    EXPECT_EQ(model::FranjasMarco[0][2 * (h - 1)].MinutoInicio, (7 + h) * 60) << h;
    EXPECT_STREQ(model::FranjasMarco[0][2 * (h - 1)].Texto, ("H" + std::to_string(h) + "0").c_str());
    EXPECT_EQ(std::string(model::FranjasMarco[0][2 * (h - 1)].Duracion.Texto,
                          model::FranjasMarco[0][2 * (h - 1)].Duracion.Longitud),
              "55");
  }
}

TEST_F(ExchangeImportTest, SecondFrameSaysSoOnceAndFillsFrameOne) {
  Rows filas = DayRows(5, 6, "0");
  for (auto& f : DayRows(5, 7, "1")) {
    f[4] = "9:30";
    filas.push_back(f);
  }
  DiasHoras(filas);
  model::FranjasMarco[1][12].Inicio.Longitud = 0;
  testsupport::SetPeriodTimes(model::FranjasMarco[0][12], 15 * 60, 45);
  ImportarTablasIntercambio(*vtemp, *trabajo);
  EXPECT_EQ(model::DosMarcos, 1);
  // The day has the hours of the frame with more.
  EXPECT_EQ(model::NumHoras, 7);
  ASSERT_EQ(ui.recorder.boxes.size(), 1u);
  EXPECT_NE(ui.recorder.boxes[0].text.find("2 marcos horarios"), std::string::npos);
  EXPECT_EQ(ui.recorder.boxes[0].icon, platform::MessageIcon::Error);
  EXPECT_EQ(Inicio(1, 10), "09:30");  // hour 6 of frame 1
  EXPECT_EQ(Inicio(1, 12), "09:30");  // hour 7 of frame 1: it was lost
  EXPECT_EQ(Inicio(0, 12), "15:00");  // frame 0 has no period there: its hour 7 is kept
}

TEST_F(ExchangeImportTest, ADayWrittenWithLeadingBlanksCountsItsHours) {
  Rows filas = DayRows(2, 5, "0");
  for (auto& f : filas) f[0] = " " + f[0];
  DiasHoras(filas);
  ImportarTablasIntercambio(*vtemp, *trabajo);
  EXPECT_EQ(model::NumHoras, 5);
  EXPECT_STREQ(shell::NombresDias[0], "DIA1");
}

// A table an export in half-hour mode wrote: each hour's row holds its
// first half, a row "h.5" the second. The hours are those of the whole
// rows, each running on to the end of its second half.
TEST_F(ExchangeImportTest, ATableOfHalfHoursGivesTheWholeHours) {
  DiasHoras({{"1", "LUNES", "1", "", "08:00", "30", "0"},
             {"1", "LUNES", "1.5", "", "08:30", "25", "0"},
             {"1", "LUNES", "2", "", "09:00", "30", "0"},
             {"1", "LUNES", "2.5", "", "09:30", "30", "0"},
             {"1", "LUNES", "1", "", "08:15", "30", "1"},
             {"1", "LUNES", "1.5", "", "08:45", "30", "1"}});
  ImportarTablasIntercambio(*vtemp, *trabajo);
  EXPECT_EQ(model::NumHoras, 2);
  auto duracion = [](int m, int franja) {
    const auto& d = model::FranjasMarco[m][franja].Duracion;
    return std::string(d.Texto, d.Longitud);
  };
  EXPECT_EQ(Inicio(0, 0) + " " + duracion(0, 0), "08:00 55");
  EXPECT_EQ(Inicio(0, 2) + " " + duracion(0, 2), "09:00 60");
  EXPECT_EQ(Inicio(1, 0) + " " + duracion(1, 0), "08:15 60");
}

// The converters leave rows for seven days; an export writes the days of
// the timetable only. Each hour is read from the earliest day's rows, not
// from the administration system's times left on the days past the
// timetable's, in either order of the rows.
TEST_F(ExchangeImportTest, TheHoursAreThoseOfTheEarliestDay) {
  const Rows exportadas{{"1", "LUNES", "1", "", "08:00", "30", "0"},
                        {"1", "LUNES", "1.5", "", "08:30", "30", "0"},
                        {"1", "LUNES", "1", "", "08:30", "28", "1"},
                        {"1", "LUNES", "1.5", "", "08:58", "27", "1"}};
  const Rows delSistema{{"7", "DOMINGO", "1", "", "07:00", "50", "0"}, {"7", "DOMINGO", "1", "", "07:20", "50", "1"}};
  for (const bool primeroElSistema : {false, true}) {
    SCOPED_TRACE(primeroElSistema ? "the system's rows first" : "the exported rows first");
    Rows filas = primeroElSistema ? delSistema : exportadas;
    for (const auto& f : primeroElSistema ? exportadas : delSistema) filas.push_back(f);
    DiasHoras(filas);
    const std::optional<TDiasHorasImportados> dias = LeerDiasHoras(*vtemp);
    ASSERT_TRUE(dias);
    ASSERT_EQ(dias->numHoras, 1);
    for (int m = 0; m < 2; ++m) {
      const auto& hora = dias->franjas[m][0];
      EXPECT_EQ(hora.inicio.value_or("-") + " " + hora.duracion.value_or("-"), m ? "08:30 55" : "08:00 60") << m;
    }
  }
}

TEST_F(ExchangeImportTest, NoTablesLeaveTheWorkingTablesAlone) {
  Table(*trabajo, "prof.dbf", {C("ABREV", 10)}, {{"OLD"}});
  EXPECT_NO_THROW(ImportarTablasIntercambio(*vtemp, *trabajo));
  EXPECT_EQ(Read(*trabajo, "prof.dbf", {"ABREV"}), (Rows{{"OLD"}}));
}

// A refused source changes neither the working tables nor the model.
TEST_F(ExchangeImportTest, RefusedSourcesWriteNothing) {
  struct Caso {
    const char* nombre;
    std::function<void(ExchangeImportTest&)> preparar;
    const char* mensaje;
  };
  const std::vector<Caso> casos = {
      {"HORAS not a number",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "ASIGT.DBF", {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10),
                                        C("HORAS", 6), C("SESIONES", 20)},
               {{"MAT", "", "1A", "", "2", "11"}, {"LEN", "", "1A", "", "2½", "11"}});
       },
       "HORAS"},
      {"too many groups",
       [](ExchangeImportTest& t) {
         Rows g(model::MaxGrupos + 1, {"G", "M", "ESO", "1", "A"});
         Table(*t.vtemp, "GRUPOST.DBF", {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2)},
               g);
       },
       "GRUPOST"},
      {"more than 20 hours", [](ExchangeImportTest& t) { t.DiasHoras(DayRows(1, 21, "0")); }, "21"},
      {"more than 20 hours in the second frame",
       [](ExchangeImportTest& t) {
         Rows filas = DayRows(1, 6, "0");
         for (const auto& f : DayRows(1, 21, "1")) filas.push_back(f);
         t.DiasHoras(filas);
       },
       "La tabla DIASHORAST define 21 horas por día en el marco 1"},
      {"a frame that is not a number",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "GRUPOST.DBF", {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3),
                                          C("GRUPO", 2), C("MARCO", 1)},
               {{"1A", "M", "ESO", "1", "A", "x"}});
       },
       "MARCO"},
      // The grid the day and hour table gives must be one the document can
      // hold: 1 to 20 hours of the first day and frame, days 1 to 7.
      {"no rows of the first day",
       [](ExchangeImportTest& t) { t.DiasHoras({{"2", "MARTES", "1", "", "8:00", "60", "0"}}); }, "DIASHORAST define 0"},
      {"no rows at all", [](ExchangeImportTest& t) { t.DiasHoras({}); }, "DIASHORAST define 0"},
      {"a day past the week",
       [](ExchangeImportTest& t) {
         Rows filas = DayRows(1, 3, "0");
         filas.push_back({"8", "OCTAVO", "1", "", "8:00", "60", "0"});
         t.DiasHoras(filas);
       },
       "Tabla DIASHORAST, fila 4: el campo DIA vale 8"},
      // Values that do not fit the working tables, or make no sense there,
      // are said with their table, row, field and value.
      {"HORAS beyond three characters", [](ExchangeImportTest& t) { t.Lineas({"2", "1000"}); },
       "Tabla ASIGT, fila 2: el campo HORAS vale 1000"},
      // A value the model would not hold as it is: hours with a fraction,
      // more sessions than a line takes.
      {"HORAS with a fraction", [](ExchangeImportTest& t) { t.Lineas({"2", "12.5"}); },
       "Tabla ASIGT, fila 2: el campo HORAS vale 12.5; debe ser un número entero."},
      {"HORAS below one with a fraction", [](ExchangeImportTest& t) { t.Lineas({"0.5"}); },
       "Tabla ASIGT, fila 1: el campo HORAS vale 0.5; debe ser un número entero."},
      {"SESIONES of twenty sessions",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "ASIGT.DBF", {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10),
                                        F("HORAS"), C("SESIONES", 20)},
               {{"MAT", "", "1A", "", "2", "11"}, {"LEN", "", "1A", "", "20", std::string(20, '1')}});
       },
       "Tabla ASIGT, fila 2: el campo SESIONES vale 11111111111111111111; una línea admite 14 sesiones como máximo."},
      {"group MAXALUM with a fraction",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "GRUPOST.DBF",
               {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2), C("MAXALUM", 8)},
               {{"1A", "M", "ESO", "1", "A", "30.5"}});
       },
       "Tabla GRUPOST, fila 1: el campo MAXALUM vale 30.5; debe ser un número entero."},
      {"HORAS far beyond", [](ExchangeImportTest& t) { t.Lineas({"2", "99999999999"}); },
       "el campo HORAS vale 99999999999"},
      {"HORAS beyond any integer", [](ExchangeImportTest& t) { t.Lineas({"2", "1e300"}); },
       "el campo HORAS vale 1e300"},
      {"negative HORAS", [](ExchangeImportTest& t) { t.Lineas({"2", "-5"}); }, "Tabla ASIGT, fila 2: el campo HORAS vale -5"},
      {"blank HORAS", [](ExchangeImportTest& t) { t.Lineas({"2", ""}); }, "Tabla ASIGT, fila 2: el campo HORAS está vacío"},
      // A number field whose row holds no number: the table layer refuses
      // the table, naming the row and the field.
      {"HORAS not a number in a number field",
       [](ExchangeImportTest& t) {
         t.Lineas({"2", "2x"});
         CambiarTipo(t.vtemp->pathOf("ASIGT.DBF"), "HORAS", 'N');
       },
       "ASIGT.DBF: fila 2, campo HORAS: \"2x\" no es un valor de su tipo (N)."},
      {"connection beyond three digits",
       [](ExchangeImportTest& t) { t.Lineas({"2", "3"}, {"", "1000"}); },
       "Tabla ASIGT, fila 2: el campo NCONEX vale 1000"},
      {"a frame the program does not have",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "GRUPOST.DBF", {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3),
                                          C("GRUPO", 2), C("MARCO", 1)},
               {{"1A", "M", "ESO", "1", "A", "5"}});
       },
       "Tabla GRUPOST, fila 1: el campo MARCO vale 5"},
      // A header that counts fewer rows than the file holds.
      {"rows past the header's count",
       [](ExchangeImportTest& t) {
         t.Lineas(std::vector<std::string>(64, "1"));
         ContarFilas(t.vtemp->pathOf("ASIGT.DBF"), 63);
       },
       "La tabla ASIGT cuenta 63 filas en su cabecera, pero el archivo guarda 64"},
      // Named as its file is, not "AsigNomt".
      {"subject names past the header's count",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "AsigNomt.DBF", {C("COD", 10), C("CODLARGO", 10), C("NOMBRE", 80)},
               {{"MAT", "", "Mates"}, {"LEN", "", "Lengua"}});
         ContarFilas(t.vtemp->pathOf("AsigNomt.DBF"), 1);
       },
       "La tabla ASIGNOMT cuenta 1 filas en su cabecera, pero el archivo guarda 2"},
      {"MAXALUM beyond any integer",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "AULAT.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1), C("MAXALUM", 8)},
               {{"LAB", "", "", "1e300"}});
       },
       "Tabla AULAT, fila 1: el campo MAXALUM vale 1e300"},
      // A table that is no file, or is larger than any table, is refused
      // before it is read, named; a FIFO does not keep the import waiting.
      {"a table that is a FIFO",
       [](ExchangeImportTest& t) {
         t.fifo = std::make_unique<testsupport::FifoGuard>(t.vtemp->pathOf("ASIGT.DBF"));
       },
       "ASIGT.DBF no es un archivo, sino"},
      {"a table that is a folder",
       [](ExchangeImportTest& t) { std::filesystem::create_directory(t.vtemp->pathOf("ASIGT.DBF")); },
       "ASIGT.DBF no es un archivo, sino"},
      {"a table larger than any",
       [](ExchangeImportTest& t) {
         t.Lineas({"2"});
         std::filesystem::resize_file(t.vtemp->pathOf("ASIGT.DBF"), platform::maxTableFileBytes + 1);
       },
       "ASIGT.DBF es demasiado grande ("},
      // A text longer than the working field it goes to would be cut (six
      // groups "AB".."AG" all becoming "A"): refused, named.
      {"group letters longer than the working field",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "GRUPOST.DBF", {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2)},
               {{"1A", "M", "ESO", "1", "A"}, {"1AB", "M", "ESO", "1", "AB"}});
       },
       "Tabla GRUPOST, fila 2: el campo GRUPO vale AB, que no cabe en 1 caracteres."},
      {"a teacher abbreviation longer than the working field",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "proft.DBF", {C("ABREV", 15), C("NOMBRE", 80), C("DEPART", 40)},
               {{"PROFESORADO0001", "", ""}});
       },
       "Tabla PROFT, fila 1: el campo ABREV vale PROFESORADO0001, que no cabe en 10 caracteres."},
      {"a subject code longer than the working field",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "AsigNomt.DBF", {C("COD", 12), C("CODLARGO", 10), C("NOMBRE", 80)},
               {{"ASIGNATURA01", "", "Primera"}});
       },
       "Tabla ASIGNOMT, fila 1: el campo COD vale ASIGNATURA01, que no cabe en 10 caracteres."},
      {"a line's teacher longer than the working field",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "ASIGT.DBF", {C("CASIG", 10), C("CPROF", 15), C("CGRUP", 10), C("CAULA", 10),
                                        F("HORAS"), C("SESIONES", 20)},
               {{"MAT", "PROFESORADO0001", "1A", "", "2", "11"}});
       },
       "Tabla ASIGT, fila 1: el campo CPROF vale PROFESORADO0001, que no cabe en 10 caracteres."},
      {"minutes longer than a period's duration",
       [](ExchangeImportTest& t) {
         Rows filas = DayRows(1, 3, "0");
         filas[1][5] = "1000";
         t.DiasHoras(filas);
       },
       "Tabla DIASHORAST, fila 2: el campo MINUTOS vale 1000, que no cabe en 3 caracteres."},
      {"group MAXALUM beyond any integer",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "GRUPOST.DBF",
               {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2), C("MAXALUM", 8)},
               {{"1A", "M", "ESO", "1", "A", "-1e300"}});
       },
       "Tabla GRUPOST, fila 1: el campo MAXALUM vale -1e300"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TearDown();
    SetUp();
    Table(*vtemp, "proft.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40)}, {{"NEW", "", ""}});
    Table(*trabajo, "prof.dbf", {C("ABREV", 10)}, {{"OLD"}});
    model::NumHoras = 7;
    std::strcpy(shell::NombresDias[0], "LUNES");
    caso.preparar(*this);
    try {
      ImportarTablasIntercambio(*vtemp, *trabajo);
      ADD_FAILURE() << "not refused";
    } catch (const TImportacionRechazada& e) {
      EXPECT_NE(std::string(e.what()).find(platform::utf8ToCp1252(caso.mensaje)), std::string::npos) << e.what();
    }
    if (fifo) {
      EXPECT_FALSE(fifo->released()) << "the import waited on the FIFO";
    }
    fifo.reset();
    EXPECT_EQ(Read(*trabajo, "prof.dbf", {"ABREV"}), (Rows{{"OLD"}}));
    EXPECT_EQ(model::NumHoras, 7);
    EXPECT_STREQ(shell::NombresDias[0], "LUNES");
  }
}

}  // namespace
