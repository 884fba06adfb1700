// Import from the group organiser: the session patterns by hours and days,
// the lines generated per group, subject and division, the connection
// numbers, and the refusal of unreadable hours before anything is written.
#include <cstdio>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "interchange/core/import_rows.h"
#include "interchange/core/organiser_import.h"
#include "platform/core/codepage.h"

using namespace interchange;
using testsupport::C;
using testsupport::F;
using testsupport::N;
using Rows = std::vector<std::vector<std::string>>;

namespace {

TEST(OrganiserPattern, HoursByDays) {
  struct Caso {
    double horas;
    int dias;
    const char* patron;
  } const casos[] = {
      {4, 5, "1111"},
      {5, 5, "11111"},
      {5, 4, "221"},
      {6, 5, "222"},
      {7, 5, "2221"},
      {3.5, 4, "111"},
      {1, 1, "1"},
      {2, 1, "2"},
      {20, 5, "2222222222"},
      {30, 5, "22222222222222"},
      {31, 5, "222222222222221"},
      {0, 5, ""},
      {1e300, 5, "22222222222222"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(PatronOrganizador(c.horas, c.dias), c.patron) << c.horas << " h, " << c.dias << " days";
}

class OrganiserImportTest : public testsupport::ImportTest {
 protected:
  // TIPGRUP rows: TNCG, TNC, then (subject, connection, division) entries.
  void Tipos(const std::vector<std::pair<std::pair<std::string, std::string>, Rows>>& filas, int anchoAsig = 10) {
    std::vector<platform::DbfField> campos{C("TNCG", 12), C("TNC", 8)};
    for (int k = 1; k <= 20; ++k) {
      campos.push_back(platform::charField("ASIG" + std::to_string(k), anchoAsig));
      campos.push_back(platform::charField("CON" + std::to_string(k), 2));
      campos.push_back(platform::charField("DIV" + std::to_string(k), 2));
    }
    Rows r;
    for (const auto& [clave, entradas] : filas) {
      std::vector<std::string> fila{clave.first, clave.second};
      for (const auto& e : entradas) fila.insert(fila.end(), e.begin(), e.end());
      r.push_back(fila);
    }
    Table(*vtemp, "TIPGRUP.DBF", campos, r);
  }
  void Grupos() {
    Table(*vtemp, "GRUPOST.DBF", {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2)},
          {{"1A", "M", "ESO", "1", "A"}, {"1B", "M", "ESO", "1", "B"}});
  }
  void Cursos(const Rows& filas, platform::DbfField horas = F("HORAS")) {
    Table(*vtemp, "ASIGCURT.DBF", {C("NIVEL", 5), C("CURSO", 3), C("ASIG", 10), horas}, filas);
  }
  void Conex(const Rows& filas) { Table(*vtemp, "CONEX.DBF", {C("TNCCON", 12), N("NCON", 4)}, filas); }
};

TEST_F(OrganiserImportTest, LinesPerGroupSubjectAndDivision) {
  Grupos();
  Cursos({{"ESO", "1", "MAT", "5"}, {"ESO", "1", "LEN", "3.5"}, {"ESO", "2", "ING", "3"}, {"ESO", "1", "ING", "2"}});
  Conex({{"T1B", "0"}, {"T1A", "0"}, {"@", "7"}, {"T1C", "0"}});
  Tipos({{{"MESO1A", "T1"},
          {{"MAT", "", ""}, {"LEN", "A", ""}, {"", "", ""}, {"ING", "B", "1"}, {"ING", "B", "2"}, {"MAT", "", ""},
           {"REL", "Z", ""}}},
         {{"MESO1A", "T1"}, {{"mat", "", ""}}},
         {{"MESO1B", "T1"}, {{"MAT", "", ""}}},
         {{"MESO9Z", "T1"}, {{"MAT", "", ""}}}});

  ImportarOrganizadorGrupos(*vtemp, *trabajo, 4);

  EXPECT_EQ(Read(*trabajo, "asig.dbf",
                 {"N", "ID", "ASIG", "PROF", "GRUP", "AULA0", "NALUM", "NHORAS", "SESI", "NCON", "SESICON"}),
            (Rows{{"1", "0", "MAT", "", "1A", "", "0", "5", "221", "", ""},
                  {"2", "1", "LEN", "", "1A", "", "0", "3.5", "111", "1", "111"},
                  {"3", "2", "ING", "", "1A", "", "0", "2", "11", "2", "11"},
                  {"4", "3", "ING", "", "1A", "", "0", "2", "11", "2", "11"},
                  // A subject with no hours for its course; a code with no connection.
                  {"5", "4", "REL", "", "1A", "", "0", "", "", "", ""},
                  {"6", "5", "MAT", "", "1B", "", "0", "5", "221", "", ""}}));
  // Key order: "@" (keeps the count at 0), T1A, T1B, T1C.
  EXPECT_EQ(Read(*vtemp, "CONEX.DBF", {"TNCCON", "NCON"}),
            (Rows{{"T1B", "2"}, {"T1A", "1"}, {"@", "0"}, {"T1C", "3"}}));
}

TEST_F(OrganiserImportTest, ConnectionNumbersStopAt999) {
  Grupos();
  Cursos({});
  Rows conex;
  for (int i = 0; i < 1005; ++i) {
    char clave[12];
    std::snprintf(clave, sizeof clave, "K%04d", i);
    conex.push_back({clave, "5000"});
  }
  Conex(conex);
  Tipos({});
  ImportarOrganizadorGrupos(*vtemp, *trabajo, 5);
  const Rows r = Read(*vtemp, "CONEX.DBF", {"NCON"});
  EXPECT_EQ(r[0][0], "1");
  EXPECT_EQ(r[998][0], "999");
  EXPECT_EQ(r[999][0], "5000");
  EXPECT_EQ(r[1004][0], "5000");
}

// A CONEX whose NCON holds one character (text or number) takes the
// numbers 1 to 9; a tenth connection would be cut to "1" there, so the
// import is refused with the row and the number before anything is
// written. Where the numbers fit, the same table is numbered.
TEST_F(OrganiserImportTest, AConnectionNumberCONEXCannotHoldRefusesTheImport) {
  for (const platform::DbfField& ncon : {C("NCON", 1), N("NCON", 1)})
    for (const int filas : {9, 10}) {
      SCOPED_TRACE(std::string(1, ncon.type) + " " + std::to_string(filas));
      TearDown();
      SetUp();
      Grupos();
      Cursos({{"ESO", "1", "MAT", "3"}});
      Rows conex;
      for (int i = 0; i < filas; ++i) conex.push_back({"T1" + std::string(1, static_cast<char>('A' + i)), "0"});
      Table(*vtemp, "CONEX.DBF", {C("TNCCON", 12), ncon}, conex);
      // MAT 1A is in the last connection.
      Tipos({{{"MESO1A", "T1"}, {{"MAT", std::string(1, static_cast<char>('A' + filas - 1)), ""}}}});
      Table(*vtemp, "proft.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40)}, {{"ANA", "", ""}});
      if (filas == 9) {
        ImportarOrganizadorGrupos(*vtemp, *trabajo, 5);
        EXPECT_EQ(Read(*vtemp, "CONEX.DBF", {"NCON"}).back(), std::vector<std::string>{"9"});
        EXPECT_EQ(Read(*trabajo, "asig.dbf", {"NCON"}), (Rows{{"9"}}));
        continue;
      }
      try {
        ImportarOrganizadorGrupos(*vtemp, *trabajo, 5);
        ADD_FAILURE() << "not refused";
      } catch (const TImportacionRechazada& e) {
        EXPECT_EQ(std::string(e.what()),
                  platform::utf8ToCp1252("Tabla CONEX, fila 10: el campo NCON vale 10, que no cabe en 1 caracteres."));
      }
      EXPECT_TRUE(Read(*trabajo, "prof.dbf", {"ABREV"}).empty());
      EXPECT_TRUE(Read(*trabajo, "asig.dbf", {"ASIG"}).empty());
      EXPECT_EQ(Read(*vtemp, "CONEX.DBF", {"NCON"}), Rows(10, {"0"}));
    }
}

TEST_F(OrganiserImportTest, WithoutGroupTypesOnlyNamesAreCopied) {
  Table(*vtemp, "proft.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40)}, {{"ANA", "", ""}});
  Table(*trabajo, "asig.dbf", {C("ASIG", 10)}, {{"OLD"}});
  ImportarOrganizadorGrupos(*vtemp, *trabajo, 5);
  EXPECT_EQ(Read(*trabajo, "prof.dbf", {"ABREV"}), (Rows{{"ANA"}}));
  EXPECT_EQ(Read(*trabajo, "asig.dbf", {"ASIG"}), (Rows{{"OLD"}}));
}

// Hours that are not a number, or that the three characters of the
// working field cannot hold as written, refuse the import before anything
// is written (also before CONEX is numbered).
TEST_F(OrganiserImportTest, HoursThatAreNotANumberWriteNothing) {
  const struct {
    const char* horas;
    const char* mensaje;
  } casos[] = {
      {"cinco", "Tabla ASIGCURT, fila 1: el campo HORAS no es un número (cinco)"},
      {"1e300", "Tabla ASIGCURT, fila 1: el campo HORAS vale 1e300"},
      {"-2", "Tabla ASIGCURT, fila 1: el campo HORAS vale -2"},
      {"", "Tabla ASIGCURT, fila 1: el campo HORAS está vacío"},
      {"12.5", "Tabla ASIGCURT, fila 1: el campo HORAS vale 12.5, que no cabe en 3 caracteres"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.horas);
    TearDown();
    SetUp();
    Grupos();
    Cursos({{"ESO", "1", "MAT", caso.horas}}, C("HORAS", 6));
    Conex({{"T1A", "9"}});
    Tipos({{{"MESO1A", "T1"}, {{"MAT", "A", ""}}}});
    Table(*vtemp, "proft.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40)}, {{"ANA", "", ""}});
    try {
      ImportarOrganizadorGrupos(*vtemp, *trabajo, 5);
      ADD_FAILURE() << "not refused";
    } catch (const TImportacionRechazada& e) {
      EXPECT_NE(std::string(e.what()).find(platform::utf8ToCp1252(caso.mensaje)), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Read(*trabajo, "prof.dbf", {"ABREV"}).empty());
    EXPECT_EQ(Read(*vtemp, "CONEX.DBF", {"NCON"}), (Rows{{"9"}}));
  }
}

// A text longer than the working field it goes to (a group's letters, a
// subject of a group type) refuses the import with its table, row, field
// and value, before anything is written or CONEX is numbered.
TEST_F(OrganiserImportTest, TextsTheWorkingFieldsWouldCutWriteNothing) {
  const struct {
    const char* nombre;
    const char* grupo;  // the second group's letters
    const char* asig;   // the second entry's subject of the group type
    const char* mensaje;
  } casos[] = {
      {"group letters", "BC", "LEN", "Tabla GRUPOST, fila 2: el campo GRUPO vale BC, que no cabe en 1 caracteres."},
      {"a subject of a group type", "B", "LENGUAJE0001",
       "Tabla TIPGRUP, fila 1: el campo ASIG2 vale LENGUAJE0001, que no cabe en 10 caracteres."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TearDown();
    SetUp();
    Table(*vtemp, "GRUPOST.DBF", {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2)},
          {{"1A", "M", "ESO", "1", "A"}, {"1B", "M", "ESO", "1", caso.grupo}});
    Cursos({{"ESO", "1", "MAT", "3"}});
    Conex({{"T1A", "9"}});
    Tipos({{{"MESO1A", "T1"}, {{"MAT", "A", ""}, {caso.asig, "", ""}}}}, 12);
    try {
      ImportarOrganizadorGrupos(*vtemp, *trabajo, 5);
      ADD_FAILURE() << "not refused";
    } catch (const TImportacionRechazada& e) {
      EXPECT_EQ(std::string(e.what()), platform::utf8ToCp1252(caso.mensaje));
    }
    EXPECT_TRUE(Read(*trabajo, "grup.DBF", {"ABREV"}).empty());
    EXPECT_TRUE(Read(*trabajo, "asig.dbf", {"ASIG"}).empty());
    EXPECT_EQ(Read(*vtemp, "CONEX.DBF", {"NCON"}), (Rows{{"9"}}));
  }
}

}  // namespace
