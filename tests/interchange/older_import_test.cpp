// Import of the older own exchange tables of the folder Import: the rows
// each source row becomes, their defaults, and the refusal of a source
// that cannot be read before anything is written.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/core/working_schemas.h"
#include "database/core/working_tables.h"
#include "import_fixture.h"
#include "interchange/core/older_import.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/files.h"

using namespace interchange;
using testsupport::C;
using testsupport::N;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Each run gets an Import folder under the base fixture's start folder, a DbfDatabase over it, and
// an empty ASIG.DBF in the import layout; Lines then fills that table and Table adds the others.
class OlderImportTest : public testsupport::ImportTest {
 public:
  // The base SetUp must run first, because the Import folder's path is taken from inicio, which it
  // provides.
  void SetUp() override {
    ImportTest::SetUp();
    carpeta = platform::joinPath(inicio->path(), "Import");
    std::filesystem::create_directories(carpeta);
    import = std::make_unique<platform::DbfDatabase>(carpeta);
    database::RecrearTabla(carpeta, "ASIG.DBF", database::EsquemaAsigImport());
  }
  // The Import database is released before the base fixture tears down its folders.
  void TearDown() override {
    import.reset();
    ImportTest::TearDown();
  }
  // A line of the older layout: N ASIG GRUP PROF AULA NALUM NHORAS SESI TIPO
  // NCON SESICON TIPOCON NIVELCON EDIFICIO PREF.
  void Lines(const Rows& filas) {
    platform::DbfCursor c(*import, "ASIG.DBF");
    c.open();
    for (const auto& f : filas) {
      c.append();
      // Fields are set by position, so each row must follow the schema's field order; a shorter
      // row sets only its leading fields.
      for (size_t i = 0; i < f.size(); ++i) c.setText(static_cast<int>(i), f[i]);
      c.post();
    }
    c.close();
  }
  std::string carpeta;
  std::unique_ptr<platform::DbfDatabase> import;
};

TEST_F(OlderImportTest, TablesBecomeWorkingRowsWithTheirDefaults) {
  // Fourteen sessions, as many as a line takes.
  const std::string sesi = "11111111112222";
  Lines({{"1", "MAT", "1A", "ANA", "LAB", "25", "16", sesi, "A", "2", sesi, "", "", "B", "pref"},
         {"2", "LEN", "1A", "ANA", "", "", "0", "22", "", "", "", "", "", "", ""}});
  Table(*import, "NOMASG.DBF", {C("NOMBRE", 80), C("ABREV", 10), C("ABREV8", 10)}, {{"Matemáticas", "MAT", "MATE"}});
  Table(*import, "GRUP.DBF",
        {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1), N("MAXALUM"), C("PREF", 80),
         C("CUAD1", 200), C("CUAD2", 200)},
        {{"1A", "M", "ESO", "1", "A", "30", "", "", std::string(200, 'x')}});
  Table(*import, "PROF.DBF",
        {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), N("MAXHDIA"), N("MINHDIA"), C("PREF", 80)},
        {{"ANA", "Ana", "Mates", "0", "0", "p"}, {"LUIS", "Luis", "", "6", "1", ""}});
  // No AULA.DBF: the rooms stay as they were.
  Table(*trabajo, "aula.DBF", {C("ABREV", 10)}, {});

  // AULA.DBF is missing from Import, so the import must leave the working aula table untouched
  // instead of refusing.
  ImportarTablasAntiguas(*import, *trabajo);

  EXPECT_EQ(Read(*trabajo, "asig.dbf",
                 {"N", "ID", "ASIG", "PROF", "GRUP", "AULA0", "NALUM", "NHORAS", "SESI", "TIPO", "NCON", "SESICON",
                  "EDIFICIO", "PREF", "CUAD1"}),
            (Rows{{"1", "0", "MAT", "ANA", "1A", "LAB", "0", "16", sesi, "A", "2", sesi,
                   "B", "pref", std::string(200, '.')},
                  {"2", "1", "LEN", "ANA", "1A", "", "0", "1", "1", "", "", "", "", "", std::string(200, '.')}}));
  // Each imported subject gets the colour of connection 0, style 5 and weight 1.
  EXPECT_EQ(Read(*trabajo, "NomAsg.dbf", {"N", "ID", "ABREV", "ABREV8", "COLORFONDO", "ESTILOFOND", "POND", "ACTIV"}),
            (Rows{{"1", "0", "MAT", "MATE", std::to_string(model::ObtenerColorConexion(0)), "5", "1", ""}}));
  // GRUP rows are renumbered from 10, and a CUAD2 that is already filled is copied as it stands.
  EXPECT_EQ(Read(*trabajo, "grup.DBF", {"N", "ABREV", "MAXALUM", "CUAD1", "CUAD2", "BANDAH"}),
            (Rows{{"10", "1A", "30", std::string(200, '.'), std::string(200, 'x'), ""}}));
  // Teachers are numbered 10, 20 by step of ten. ANA's MAXHDIA and MINHDIA of 0 become 5 and 2,
  // while LUIS's 6 and 1 are kept.
  EXPECT_EQ(Read(*trabajo, "prof.dbf", {"N", "ID", "ABREV", "MAXHDIA", "MINHDIA", "PREF"}),
            (Rows{{"10", "0", "ANA", "5", "2", "p"}, {"20", "1", "LUIS", "6", "1", ""}}));
  EXPECT_TRUE(Read(*trabajo, "aula.DBF", {"ABREV"}).empty());
  // The recording UI must not be left busy once the import returns.
  EXPECT_FALSE(ui.recorder.busy);
}

// A value that is not a number, or that the working field cannot hold, and
// a header that counts fewer rows than the file holds, refuse the whole
// import with the table, row, field and value.
TEST_F(OlderImportTest, ValuesTheWorkingTablesCannotHoldRefuseTheWholeImport) {
  // Builds a source row with NHORAS at index 6, NCON at index 9 and SESI "2" at index 7; each case
  // changes only these.
  const auto linea = [](const char* nhoras, const char* ncon) {
    return std::vector<std::string>{"1", "MAT", "1A", "ANA", "", "", nhoras, "2", "", ncon, "", "", "", "", ""};
  };
  // Each case names itself, prepares the Import tables, and gives a text that the refusal message
  // must contain.
  const struct Caso {
    const char* nombre;
    std::function<void(OlderImportTest&)> preparar;
    const char* mensaje;
  } casos[] = {
      {"hours not a number", [&](OlderImportTest& t) { t.Lines({linea("2\xBD", "")}); },
       "Tabla ASIG, fila 1: el campo NHORAS no es un número (2½)"},
      {"hours beyond the working field",
       [&](OlderImportTest& t) {
         // A source whose field is wider than the working table's.
         database::TEsquemaTabla esquema = database::EsquemaAsigImport();
         // NHORAS is widened to 6 so the source can hold 1000. Row 1 ("2") passes, so the refusal
         // must name row 2.
         for (auto& campo : esquema.campos)
           if (campo.name == "NHORAS") campo.width = 6;
         t.import->createTable("ASIG.DBF", esquema.campos);
         t.Lines({linea("2", ""), linea("1000", "")});
       },
       "Tabla ASIG, fila 2: el campo NHORAS vale 1000"},
      {"negative hours", [&](OlderImportTest& t) { t.Lines({linea("-5", "")}); }, "el campo NHORAS vale -5"},
      {"hours with a fraction", [&](OlderImportTest& t) { t.Lines({linea("2.5", "")}); },
       "Tabla ASIG, fila 1: el campo NHORAS vale 2.5; debe ser un número entero."},
      {"a pattern of twenty sessions",
       [&](OlderImportTest& t) {
         std::vector<std::string> fila = linea("20", "");
         // Index 7 is SESI; twenty sessions exceed the fourteen a line takes.
         fila[7] = std::string(20, '1');
         t.Lines({fila});
       },
       "Tabla ASIG, fila 1: el campo SESI vale 11111111111111111111; una línea admite 14 sesiones como máximo."},
      {"a connection pattern of fifteen entries",
       [&](OlderImportTest& t) {
         std::vector<std::string> fila = linea("2", "3");
         // Index 10 is SESICON, tested with NCON "3" so the connection pattern is read.
         fila[10] = "(1111111111111)";
         t.Lines({fila});
       },
       "Tabla ASIG, fila 1: el campo SESICON vale (1111111111111); una línea admite 14 sesiones como máximo."},
      {"connection not a number", [&](OlderImportTest& t) { t.Lines({linea("2", "AB")}); },
       "Tabla ASIG, fila 1: el campo NCON vale AB"},
      {"students beyond any integer",
       [](OlderImportTest& t) {
         // MAXALUM is declared as an 8-character text so that "1e300" can be stored in the source
         // at all.
         Table(*t.import, "AULA.DBF",
               {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1), C("MAXALUM", 8), C("PREF", 80)},
               {{"LAB", "", "", "1e300", ""}});
       },
       "Tabla AULA, fila 1: el campo MAXALUM vale 1e300"},
      {"negative hours a day",
       [](OlderImportTest& t) {
         Table(*t.import, "PROF.DBF",
               {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), N("MAXHDIA"), N("MINHDIA"), C("PREF", 80)},
               {{"NEW", "", "", "-3", "2", ""}});
       },
       "Tabla PROF, fila 1: el campo MAXHDIA vale -3"},
      {"a teacher abbreviation longer than the working field",
       [](OlderImportTest& t) {
         Table(*t.import, "PROF.DBF",
               {C("ABREV", 15), C("NOMBRE", 80), C("DEPART", 40), N("MAXHDIA"), N("MINHDIA"), C("PREF", 80)},
               {{"ANA", "", "", "5", "2", ""}, {"PROFESORADO0001", "", "", "5", "2", ""}});
       },
       "Tabla PROF, fila 2: el campo ABREV vale PROFESORADO0001, que no cabe en 10 caracteres."},
      {"rows past the header's count",
       [&](OlderImportTest& t) {
         t.Lines({linea("2", ""), linea("3", "")});
         std::string bytes = *platform::readWholeFile(t.import->pathOf("ASIG.DBF"));
         // Byte 4 is the low byte of the dBase header's record count. Writing 1 while two rows are
         // stored makes the header count fewer rows than the file.
         bytes[4] = 1;
         ASSERT_TRUE(platform::writeFileAtomically(t.import->pathOf("ASIG.DBF"), bytes));
       },
       "La tabla ASIG cuenta 1 filas en su cabecera, pero el archivo guarda 2"},
  };
  // Every case starts from fresh folders, and prof.dbf is seeded with OLD. The checks after the
  // call then show that a refused import wrote nothing.
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TearDown();
    SetUp();
    Table(*trabajo, "prof.dbf", {C("ABREV", 10)}, {{"OLD"}});
    caso.preparar(*this);
    try {
      ImportarTablasAntiguas(*import, *trabajo);
      // Reached only if the import returned normally, which every case here must prevent.
      ADD_FAILURE() << "not refused";
    } catch (const TImportacionRechazada& e) {
      // The message is converted to CP1252 because the exception text carries characters such as
      // "ú" and "½" in that code page. Only a substring is required.
      EXPECT_NE(std::string(e.what()).find(platform::utf8ToCp1252(caso.mensaje)), std::string::npos) << e.what();
    }
    EXPECT_EQ(Read(*trabajo, "prof.dbf", {"ABREV"}), (Rows{{"OLD"}}));
    // No ASIG row may reach the working table, not even the rows before the refused one.
    EXPECT_TRUE(Read(*trabajo, "asig.dbf", {"ASIG"}).empty());
  }
}

}  // namespace
