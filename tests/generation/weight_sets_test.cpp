// Weight sets in confgen.DBF: the table made when it is missing, the row of
// given weights found again, find-or-append of the wizard's presets, and the
// shipped table.
#include <gtest/gtest.h>

#include <filesystem>

#include "generation/core/weight_sets.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_table.h"
#include "services/generation_weights.h"
#include "support/temp_folder.h"

using namespace generation;
using platform::DbfCursor;
using platform::DbfDatabase;

namespace {

// Walks every row from first to eof, pairing DESCRIP with the clamped weights of PesosDeFila, so a
// whole table compares with ConjuntosIniciales() row by row and in order.
std::vector<TConjuntoPesos> Filas(DbfCursor& t) {
  std::vector<TConjuntoPesos> filas;
  for (t.first(); !t.eof(); t.next()) filas.push_back({t.text("DESCRIP"), PesosDeFila(t)});
  return filas;
}

// An empty confgen.DBF in a temporary start folder, open.
struct TablaVacia {
  // Members are built in declaration order: the folder before the database that lives in it, and
  // the database before the cursor. The constructor creates the table before the cursor is opened
  // on it.
  testsupport::TempStartFolder dir;
  DbfDatabase db{dir.path()};
  DbfCursor t{db, NombreTablaConfGen};
  TablaVacia() {
    db.createTable(NombreTablaConfGen, CamposConfGen());
    t.open();
  }
};

// Writes the five weights raw, in field order, with no clamping. ASSERT_TRUE on post only returns
// from this void helper, so a failed post ends the helper but not the test.
void Anadir(DbfCursor& t, const std::string& descripcion, TPesos p) {
  t.append();
  t.setText("DESCRIP", descripcion);
  t.setInt("HUECOS", p.Huecos);
  t.setInt("PROHIB", p.Prohib);
  t.setInt("PREFER", p.Prefer);
  t.setInt("ALTER", p.Alter);
  t.setInt("PONDER", p.Ponder);
  ASSERT_TRUE(t.post());
}

// The first call builds the table and returns true. Removing a row and closing the cursor puts the
// change on disk, so the false result of the second call and the row count one short show that an
// existing table is left as it is. Opening it as CONFGEN.dbf expects the name to be found whatever
// its case.
TEST(WeightSets, AMissingTableIsCreatedWithTheDefaultSetsAndAnExistingOneIsLeft) {
  testsupport::TempStartFolder dir;
  DbfDatabase db(dir.path());
  EXPECT_TRUE(CrearConfGenSiFalta(db));
  {
    DbfCursor t(db, NombreTablaConfGen);
    t.open();
    EXPECT_EQ(Filas(t), ConjuntosIniciales());
    t.first();
    t.remove();
    t.close();
  }
  EXPECT_FALSE(CrearConfGenSiFalta(db));
  DbfCursor t(db, "CONFGEN.dbf");
  t.open();
  EXPECT_EQ(t.recordCount(), static_cast<int>(ConjuntosIniciales().size()) - 1);
  // Nothing of the staging name is left behind.
  EXPECT_FALSE(db.tableExists("confgen_nuevo.DBF"));
}

// "dos" and "tres" hold the same weights, and "dos" is found because it comes first. On no match
// the call returns false and leaves the cursor on the first row, "uno".
TEST(WeightSets, TheFirstRowOfTheWeightsBecomesCurrentElseTheFirstRow) {
  TablaVacia tabla;
  DbfCursor& t = tabla.t;
  Anadir(t, "uno", {1, 2, 3, 4, 5});
  Anadir(t, "dos", {10, 20, 30, 40, 50});
  Anadir(t, "tres", {10, 20, 30, 40, 50});
  EXPECT_TRUE(IrAFilaConPesos(t, {10, 20, 30, 40, 50}));
  EXPECT_EQ(t.text("DESCRIP"), "dos");
  // The five weights are compared field by field: ALTER and PONDER swapped
  // is another set.
  EXPECT_FALSE(IrAFilaConPesos(t, {10, 20, 30, 50, 40}));
  EXPECT_EQ(t.text("DESCRIP"), "uno");
}

TEST(WeightSets, APresetIsAppendedOnceAndFoundByItsWeightsAlone) {
  TablaVacia tabla;
  DbfCursor& t = tabla.t;
  Anadir(t, "mine", {1, 1, 1, 1, 1});
  const TPresetAsistente* media2 = PresetAsistente("RBMedia2");
  ASSERT_NE(media2, nullptr);
  // Calling twice adds the preset once: two rows means "mine" plus the preset, and the cursor
  // stays on the preset's row.
  for (int vez = 0; vez < 2; ++vez) BuscarOAnadirConjunto(t, media2->Pesos, media2->Descripcion);
  EXPECT_EQ(t.recordCount(), 2);
  EXPECT_EQ(PesosDeFila(t), (TPesos{100, 80, 50, 100, 50}));
  // Another description with the same weights is not appended.
  BuscarOAnadirConjunto(t, {1, 1, 1, 1, 1}, "other");
  EXPECT_EQ(t.recordCount(), 2);
  EXPECT_EQ(t.text("DESCRIP"), "mine");
}

TEST(WeightSets, PresetDescriptionsEndWithTheirWeightsInFieldOrder) {
  for (const TPresetAsistente& p : PresetsAsistente()) {
    // Builds the tail, such as "(100,100,25,100,25)", from the five weights in the order Huecos,
    // Prohib, Prefer, Alter, Ponder.
    const std::string pesos = "(" + std::to_string(p.Pesos.Huecos) + "," + std::to_string(p.Pesos.Prohib) + "," +
                              std::to_string(p.Pesos.Prefer) + "," + std::to_string(p.Pesos.Alter) + "," +
                              std::to_string(p.Pesos.Ponder) + ")";
    EXPECT_EQ(p.Descripcion.substr(p.Descripcion.size() - pesos.size()), pesos) << p.Control;
  }
  // Descriptions are held in CP1252, so the expected text is converted from the UTF-8 literal.
  EXPECT_EQ(PresetAsistente("RBAlta")->Descripcion,
            platform::utf8ToCp1252("Mínimo de huecos intentando respetar las prohibiciones y teniendo en cuenta las "
                                   "preferencias con alternancia y ponderación (100,100,25,100,25)"));
}

TEST(WeightSets, OutOfRangeWeightsAreReadWithinZeroToAHundred) {
  TablaVacia tabla;
  DbfCursor& t = tabla.t;
  Anadir(t, "hand-edited", {500, -5, 0, 100, 7});
  // Each weight is clamped to 0..100: 500 reads as 100 and -5 as 0, while 0, 100 and 7 are
  // unchanged.
  EXPECT_EQ(PesosDeFila(t), (TPesos{100, 0, 0, 100, 7}));
}

TEST(WeightSets, CurrentWeightsAreTheSettingsGlobals) {
  // The globals are shared by every test, so the old weights are saved and put back afterwards.
  const TPesos antes = PesosActuales();
  FijarPesosActuales({1, 2, 3, 4, 5});
  EXPECT_EQ(shell::PesoHuecos, 1);
  EXPECT_EQ(shell::PesoProhib, 2);
  EXPECT_EQ(shell::PesoPrefer, 3);
  EXPECT_EQ(shell::PesoAlter, 4);
  EXPECT_EQ(shell::PesoPonder, 5);
  FijarPesosActuales(antes);
}

TEST(WeightSets, TheShippedTableHoldsTheDefaultSets) {
  testsupport::TempStartFolder dir;
  // The shipped file is copied into the temporary folder so that opening it cannot change the
  // source tree.
  std::filesystem::copy_file(TESALUMA_SOURCE_DIR "/data/confgen.DBF", dir.file("confgen.DBF"));
  DbfDatabase db(dir.path());
  DbfCursor t(db, NombreTablaConfGen);
  t.open();
  EXPECT_EQ(Filas(t), ConjuntosIniciales());
}

}  // namespace
