/*
 * Tests the error table that collects validation messages, and the time frame validator that
 * writes to it. The fixture creates the working tables and a data module, then empties the errors.
 * Filas flushes the module's cursor and reads errores.dbf through a second cursor, so only posted
 * rows count. The frame tests use Marcos to fill both frames with regular hour slots before each
 * case changes a few of them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <tuple>

#include "database/core/data_module_core.h"
#include "database/core/error_table.h"
#include "database/core/working_tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/folders.h"
#include "shell/core/time_frame_validation.h"
#include "support/temp_folder.h"

using namespace database;
using platform::DbfCursor;

namespace {

// One error row as read back. Defaulted equality and the stream operator let EXPECT_EQ compare and
// print vectors of rows.
struct Fila {
  std::string texto, tabla;
  int linea, item;
  bool operator==(const Fila&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Fila& f) {
  return o << "{" << f.texto << " | " << f.tabla << " | " << f.linea << " | " << f.item << "}";
}

// Working tables in a temporary start folder, a data module, and an emptied
// error table.
struct TablaDeErrores : ::testing::Test {
  testsupport::TempStartFolder dir;
  std::unique_ptr<TModuloDatos> modulo;

  void SetUp() override {
    std::filesystem::create_directories(platform::vtempFolder());
    CrearTablasTrabajo();
    modulo = std::make_unique<TModuloDatos>();
    // The flag is set before VaciarErrores so that tests can see emptying clear it.
    HayErrores = 1;
    HayErroresAsig = 0;
    VaciarErrores();
  }

  // The posted rows of errores.dbf, as another reader sees them.
  std::vector<Fila> Filas() {
    // Flushing first makes the module's posted rows visible to the second cursor opened below.
    modulo->TablaErrores.flush();
    platform::DbfDatabase db(dir.path());
    DbfCursor c(db, "errores.dbf");
    c.open();
    std::vector<Fila> v;
    for (c.first(); !c.eof(); c.next())
      v.push_back({c.text("TEXTO"), c.text("TABLA"), c.asInt("LINEA"), c.asInt("ITEM")});
    return v;
  }
};

}  // namespace

TEST_F(TablaDeErrores, VaciarErroresLeavesOneBlankUnpostedRowAndClearsTheFlag) {
  AnadirError("algo", "PROFES", 3, 1);
  ASSERT_EQ(Filas().size(), 1u);
  VaciarErrores();
  EXPECT_EQ(HayErrores, 0);
  EXPECT_TRUE(Filas().empty());
  // The blank row stays in insert state on the module's cursor: it has the table's four fields but
  // is not in the file.
  EXPECT_EQ(modulo->TablaErrores.state(), platform::DbfState::Insert);
  EXPECT_EQ(modulo->TablaErrores.fieldCount(), 4);
}

TEST_F(TablaDeErrores, AnadirErrorWritesTheRowAndSetsTheFlags) {
  const std::string largo(150, 'x');
  // texto, tabla, linea, item, HayErrores after, HayErroresAsig after
  const std::tuple<std::string, std::string, int, int, int, int> casos[] = {
      {"EN PROFESORES: ", "PROFES", -1, -1, 0, 0},
      {"EN ASIGNATURAS", "ASIG", -1, -1, 0, 0},  // the heading sets neither
      {"Abreviatura repetida en nº 3", "NOMASG", 2, 0, 1, 0},
      {"Grupo inexistente en línea nº 1", "ASIG", 0, 2, 1, 1},
      {"Fila sin sitio", "ASIG", -1, -1, 0, 1},  // a session-line problem without a row
      {"", "", -1, -1, 0, 0},
      {largo, "PROFES", 7, 3, 1, 0},
  };
  std::vector<Fila> esperadas;
  // Both flags are reset before each call, so each case shows only what that call sets. Rows at
  // linea -1 set neither flag, except "Fila sin sitio", which sets HayErroresAsig alone. Rows with
  // a line number set HayErrores, and the ASIG one also sets HayErroresAsig.
  for (const auto& [texto, tabla, linea, item, hay, hayAsig] : casos) {
    SCOPED_TRACE(texto.substr(0, 30) + " " + tabla);
    HayErrores = 0;
    HayErroresAsig = 0;
    const std::string t = platform::utf8ToCp1252(texto);
    AnadirError(t, tabla, linea, item);
    EXPECT_EQ(HayErrores, hay);
    EXPECT_EQ(HayErroresAsig, hayAsig);
    // Character fields read back without their trailing blanks.
    esperadas.push_back({std::string(platform::trimRight(t.substr(0, 100))), tabla, linea, item});
  }
  EXPECT_EQ(Filas(), esperadas);
}

TEST_F(TablaDeErrores, AnadirErrorOpensAClosedErrorTable) {
  // AnadirError has to reopen the closed table itself before writing.
  modulo->TablaErrores.close();
  AnadirError("uno", "AULAS", 0, 0);
  EXPECT_EQ(Filas(), (std::vector<Fila>{{"uno", "AULAS", 0, 0}}));
}

// Time frames: minute of start and duration of each half-hour slot.
namespace {

struct Marcos {
  Marcos() {
    // Four hours a day, with MediasHoras and DosMarcos off. The destructor sets NumHoras back to 6
    // and both modes to 0.
    model::NumHoras = 4;
    model::MediasHoras = 0;
    model::DosMarcos = 0;
    // Both frames: hours of 60 minutes from 8:00, half-hour slots of 30.
    for (int f = 0; f < model::NumMarcos; ++f)
      for (int s = 0; s < model::FranjasPorMarco; ++s) {
        // Slot s starts at 480+30s. Even slots, where hours begin, last 60 minutes and odd ones
        // 30, so hour n starts at slot 2(n-1); hour 2, for example, starts at 540.
        model::FranjasMarco[f][s].MinutoInicio = 480 + 30 * s;
        model::FranjasMarco[f][s].MinutosDuracion = s % 2 == 0 ? 60 : 30;
      }
  }
  ~Marcos() {
    model::NumHoras = 6;
    model::MediasHoras = 0;
    model::DosMarcos = 0;
  }
};

// The expected overlap message, in code page 1252 like the stored error text.
std::string Solape(int a, int b, int marco) {
  return platform::utf8ToCp1252("Superposición de hora " + std::to_string(a) + " con hora " +
                                std::to_string(b) + " en marco " + std::to_string(marco));
}

}  // namespace

TEST_F(TablaDeErrores, ValidarMarcosHorarios) {
  const Fila cabecera{"EN MARCOS HORARIOS", "", -1, -1};
  const Fila antes{"La primera hora del marco 1 empieza antes que la primera hora del marco 0",
                   "MARCOSHORARIOS", -1, -1};
  auto solape = [](int a, int b, int m) { return Fila{Solape(a, b, m), "MARCOSHORARIOS", -1, -1}; };

  struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    std::vector<Fila> filas;  // after the heading
  };
  // Worked starts: slot 0's 70 minutes end at 550, past hour 2 at 540. In frame 0, slot 4 starts
  // at 600 and ends at 661, past 660. In frame 1, slot 2 starts at 540 and ends at 630, past 600.
  // Slot 6 is hour 4, the last of four, so its 200 minutes overlap nothing.
  const Caso casos[] = {
      {"sound periods, one frame", [] {}, {}},
      {"frame 1 ignored without two frames",
       [] { model::FranjasMarco[1][0].MinutoInicio = 400; }, {}},
      {"frame 1 starts before frame 0",
       [] {
         model::DosMarcos = 1;
         // 470 is before frame 0's first start of 480.
         model::FranjasMarco[1][0].MinutoInicio = 470;
       },
       {antes}},
      {"hour 2 starts before hour 1 ends",
       [] { model::FranjasMarco[0][0].MinutosDuracion = 70; },
       {solape(1, 2, 0)}},
      {"the last hour is not compared with the slot after the day",
       [] { model::FranjasMarco[0][6].MinutosDuracion = 200; }, {}},
      {"overlaps in both frames",
       [] {
         model::DosMarcos = 1;
         model::FranjasMarco[0][4].MinutosDuracion = 61;
         model::FranjasMarco[1][2].MinutosDuracion = 90;
       },
       {solape(3, 4, 0), solape(2, 3, 1)}},
      {"half-hour mode steps by half hours",
       [] {
         model::MediasHoras = 1;
         // Half-hour periods: the hour-long durations of even slots would overlap.
         for (int s = 0; s < 8; ++s) model::FranjasMarco[0][s].MinutosDuracion = 30;
         // Slot 5 starts at 630 and its 31 minutes end at 661, past slot 6 at 660; in half-hour
         // mode each slot is compared with the next one.
         model::FranjasMarco[0][5].MinutosDuracion = 31;
       },
       // Rows named as the grid labels them: the sixth half hour is "3½".
       {Fila{platform::utf8ToCp1252("Superposición de hora 3½ con hora 4 en marco 0"), "MARCOSHORARIOS", -1, -1}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A fresh Marcos for each case, so one case's changes do not reach the next.
    Marcos marcos;
    c.preparar();
    VaciarErrores();
    HayErrores = 1;  // cleared by the validator itself
    editors::ValidarMarcosHorarios();
    // The heading row is written even when no error follows it.
    std::vector<Fila> esperadas{cabecera};
    esperadas.insert(esperadas.end(), c.filas.begin(), c.filas.end());
    EXPECT_EQ(Filas(), esperadas);
    EXPECT_EQ(HayErrores, c.filas.empty() ? 0 : 1);
  }
}
