// Import of the exchange tables into the working tables and the model: the
// rows each source row becomes, the day and hour table, and the sources
// that are refused before anything is written.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "interchange/core/exchange_import.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "services/translation.h"
#include "shell/core/document_state.h"

using namespace interchange;
using testsupport::C;
using testsupport::F;
using testsupport::L;
using testsupport::N;
using Rows = std::vector<std::vector<std::string>>;

namespace {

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
  const std::string veinte = "2211111111111111111X";
  Table(*vtemp, "ASIGT.DBF",
        {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10), F("HORAS"), C("SESIONES", 20),
         C("NCONEX", 4), C("CTAREA", 10)},
        {{"MAT", "ANA", "1A", "LAB", "2.9", veinte, "", "LEC"},
         {"LEN", "ANA", "1A", "", "0.5", "22", "3", ""},
         {"ING", "", "1B", "", "0", "", "", ""},
         {"HIS", "", "1B", "", "4", "1111", "3", ""}});
  ImportarTablasIntercambio(*vtemp, *trabajo);
  EXPECT_EQ(Read(*trabajo, "asig.dbf",
                 {"N", "ID", "ASIG", "PROF", "GRUP", "AULA0", "ACTIV", "NALUM", "NHORAS", "SESI", "NCON", "SESICON"}),
            (Rows{{"1", "0", "MAT", "ANA", "1A", "LAB", "LEC", "0", "2", veinte.substr(0, 14), "", ""},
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
  ImportarTablasIntercambio(*vtemp, *trabajo);
  EXPECT_EQ(model::DosMarcos, 1);
  EXPECT_EQ(model::NumHoras, 6);
  ASSERT_EQ(ui.recorder.boxes.size(), 1u);
  EXPECT_NE(ui.recorder.boxes[0].text.find("2 marcos horarios"), std::string::npos);
  EXPECT_EQ(ui.recorder.boxes[0].icon, platform::MessageIcon::Error);
  EXPECT_EQ(Inicio(1, 10), "09:30");  // hour 6 of frame 1
  EXPECT_EQ(Inicio(1, 12), "");  // hour 7 is past NumHoras: not read
}

TEST_F(ExchangeImportTest, NoFirstDayRowsGiveZeroHours) {
  DiasHoras({{"2", "MARTES", "1", "", "8:00", "60", "0"}});
  ImportarTablasIntercambio(*vtemp, *trabajo);
  EXPECT_EQ(model::NumHoras, 0);
  EXPECT_STREQ(shell::NombresDias[1], "MARTES");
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
      {"a frame that is not a number",
       [](ExchangeImportTest& t) {
         Table(*t.vtemp, "GRUPOST.DBF", {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3),
                                          C("GRUPO", 2), C("MARCO", 1)},
               {{"1A", "M", "ESO", "1", "A", "x"}});
       },
       "MARCO"},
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
      EXPECT_NE(std::string(e.what()).find(caso.mensaje), std::string::npos) << e.what();
    }
    EXPECT_EQ(Read(*trabajo, "prof.dbf", {"ABREV"}), (Rows{{"OLD"}}));
    EXPECT_EQ(model::NumHoras, 7);
    EXPECT_STREQ(shell::NombresDias[0], "LUNES");
  }
}

}  // namespace
