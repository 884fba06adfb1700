// The rules of the data-entry frame that need no widgets: the default
// session pattern of a number of hours, the filter bar's filter of the
// lines, and the matrix of the cross table.
#include <gtest/gtest.h>

#include <cstring>

#include "database/core/error_table.h"
#include "dataentry/core/cross_table.h"
#include "dataentry/core/line_rules.h"
#include "editors/core/data_validation.h"
#include "editors/core/line_validation.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_table.h"
#include "support/temp_folder.h"
#include "support/small_schools.h"

using namespace model;
using dataentry::DividirHoras;

TEST(DividirHoras, SessionsAddUpToTheHours) {
  const std::string m = "\xBD";
  struct Caso {
    const char* horas;
    std::string sesiones;
  };
  const Caso casos[] = {
      {"6", "111111"},
      {"3\xBD", "111" + m},
      {"\xBD", "0" + m},  // half an hour alone, as the patterns read it
      {"14", std::string(14, '1')},
      {"14\xBD", std::string(7, '2') + m},
      {"15", std::string(7, '2') + "1"},
      {"15\xBD", std::string(7, '2') + "1" + m},
      {"16", std::string(8, '2')},
      {"28", std::string(14, '2')},
      {"28\xBD", ""},
      {"40", ""},
      {"0", ""},
      {"", ""},
  };
  for (const Caso& c : casos) {
    const std::string s = DividirHoras(c.horas);
    EXPECT_EQ(s, c.sesiones) << c.horas;
    // The pattern adds up to the hours and fits the sessions field.
    if (s.empty()) continue;
    int total = 0, entradas = 0;
    for (int e; (e = ExtraerSesionPatron(s.c_str(), entradas)) != 0; ++entradas) total += e;
    EXPECT_EQ(total, ConvertirHora(c.horas)) << c.horas;
    EXPECT_LE(entradas, 14) << c.horas;
  }
}

TEST(DividirHoras, HalfAnHourPassesTheValidationOfTheLines) {
  testsupport::BuildTinySchool();
  const int l = testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "\xBD",
                                      .sesi = ""});
  std::strcpy(LineasAsig[l].SESI, DividirHoras(LineasAsig[l].NHORAS).c_str());
  PrepararDatos();
  database::HayErroresAsig = 0;
  editors::ValidacionActiva = 1;
  editors::ValidarLineasAsig();
  EXPECT_EQ(database::HayErroresAsig, 0);
}

TEST(FiltroBarraAsig, TypedValuesBecomeTheFilter) {
  testsupport::BuildFeaturesSchool();
  PrepararDatos();
  struct Caso {
    dataentry::TFiltroBarra barra;
    bool vacio;
    // Lines (ASIG/GRUP) the filter keeps of: MAT 1A, MAT 1B, O'X 1A, TEC 1B
    // (flexible 2, NCONFLEX "002"), REL 1A (normal 1, NCON "001").
    std::vector<const char*> quedan;
  };
  const Caso casos[] = {
      {{.asig = "MAT", .grupo = "1A"}, false, {"MAT 1A"}},
      {{.asig = "   "}, true, {"MAT 1A", "MAT 1B", "O'X 1A", "TEC 1B", "REL 1A"}},
      {{.asig = " MAT"}, false, {}},  // a leading space stays in the value
      {{.asig = "O'X"}, false, {"O'X 1A"}},  // a quote is a character like any other
      {{.conexion = "002"}, false, {"TEC 1B"}},
      {{.conexion = "001"}, false, {"REL 1A"}},
      {{.conexion = "1000"}, true, {"MAT 1A", "MAT 1B", "O'X 1A", "TEC 1B", "REL 1A"}},
      {{.conexion = "0"}, true, {"MAT 1A", "MAT 1B", "O'X 1A", "TEC 1B", "REL 1A"}},
  };
  struct Fila {
    const char *asig, *grup, *ncon, *nconflex;
  };
  const Fila filas[] = {{"MAT", "1A", "", ""}, {"MAT", "1B", "", ""}, {"O'X", "1A", "", ""},
                        {"TEC", "1B", "", "002"}, {"REL", "1A", "001", ""}};
  testsupport::TempStartFolder dir;
  platform::DbfDatabase db(dir.path());
  db.createTable("asig.dbf", {platform::charField("ASIG", 10), platform::charField("GRUP", 10),
                              platform::charField("PROF", 10), platform::charField("AULA0", 10),
                              platform::charField("NCON", 3), platform::charField("NCONFLEX", 3)});
  platform::DbfCursor t(db, "asig.dbf");
  t.open();
  for (const Fila& f : filas) {
    t.append();
    t.setText("ASIG", f.asig);
    t.setText("GRUP", f.grup);
    t.setText("NCON", f.ncon);
    t.setText("NCONFLEX", f.nconflex);
    t.post();
  }
  for (const Caso& c : casos) {
    bool vacio = false;
    std::string error;
    const auto filtro = dataentry::FiltroBarraAsig(c.barra, vacio, error);
    ASSERT_TRUE(filtro.has_value()) << c.barra.asig << c.barra.conexion;
    EXPECT_EQ(vacio, c.vacio) << c.barra.asig << c.barra.conexion;
    t.setFilter(*filtro);
    t.setFiltered(true);
    std::vector<std::string> quedan;
    for (t.first(); !t.eof(); t.next()) quedan.push_back(t.text("ASIG") + " " + t.text("GRUP"));
    EXPECT_EQ(quedan, std::vector<std::string>(c.quedan.begin(), c.quedan.end())) << c.barra.asig << c.barra.conexion;
  }
  // A connection text that is no number is refused.
  bool vacio = false;
  std::string error;
  EXPECT_FALSE(dataentry::FiltroBarraAsig({.conexion = "1x"}, vacio, error).has_value());
  EXPECT_EQ(error, "1x");
}

TEST(MatrizPGA, CellsOfEveryTableHaveTheirEntry) {
  dataentry::TMatrizPGA m;
  // 3 teachers in rows, 5 groups in columns: cell (2, 4) is entry 3 + 5 x 1.
  m.Dimensionar(3, 5);
  EXPECT_EQ(m.Entrada(2, 4), 8);
  EXPECT_EQ(m.Entrada(0, 4), -1);
  EXPECT_EQ(m.Entrada(4, 1), -1);
  EXPECT_EQ(m.Linea(2, 6), SinValor);
  m.Poner(7, 2, 4);
  m.Poner(9, 9, 9);  // outside: ignored
  EXPECT_EQ(m.Linea(2, 4), 7);
  // A table of 999 x 999 keeps its last cell.
  m.Dimensionar(999, 999);
  m.Poner(42, 999, 999);
  m.Poner(43, 999, 1);
  EXPECT_EQ(m.Linea(999, 999), 42);
  EXPECT_EQ(m.Linea(999, 1), 43);
  EXPECT_EQ(m.Linea(1, 1), SinValor);
}
