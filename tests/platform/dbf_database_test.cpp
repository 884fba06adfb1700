/*
 * Tests how DbfDatabase handles whole tables on disk: creating over files of any case, emptying,
 * deleting, renaming, copying a structure, closing and moving folders, tables without index
 * definitions, failed creation and memo file naming. addRow opens a fresh cursor for each
 * single-row insert. Several checks go by the file's inode, because each write replaces the file.
 * Others go by its bytes or the folder's listing.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/core/dbf_cursor.h"
#include "support/temp_folder.h"

using namespace platform;
using testsupport::TempStartFolder;

namespace {

std::vector<DbfField> profFields() {
  return {numericField("N", 6), charField("ABREV", 10), charField("NOMBRE", 80)};
}

void addRow(DbfDatabase& db, const std::string& table, const std::string& value,
            const std::string& field = "ABREV") {
  DbfCursor c(db, table);
  c.open();
  c.append();
  c.setText(field, value);
  c.post();
}

}  // namespace

TEST(DbfDatabase, CreatesReplacesAndEmptiesTablesWhateverTheCaseOfTheirNames) {
  TempStartFolder dir;
  // Older files spelt in lower case are removed when the table is created again as "NomAsg.dbf",
  // and the new file takes the given spelling.
  dir.write("nomasg.dbf", "old");
  dir.write("nomasg.mdx", "old index");
  DbfDatabase db(dir.path());
  db.createTable("NomAsg.dbf", profFields(), {indexOn("N"), indexOn("ABREV")});
  EXPECT_FALSE(std::filesystem::exists(dir.file("nomasg.dbf")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("nomasg.mdx")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("NomAsg.dbf")));
  EXPECT_TRUE(db.tableExists("NOMASG"));

  // The rows are added through two other spellings, and both reach the same table.
  addRow(db, "Nomasg.dbf", "MAT");
  addRow(db, "nomasg", "LEN");
  DbfStructure s = db.structure("NOMASG.DBF");
  EXPECT_EQ(s.fieldCount(), 3);
  EXPECT_EQ(s.fields[1].name, "ABREV");
  EXPECT_TRUE(s.hasField("nombre"));
  EXPECT_EQ(s.indexes.size(), 2u);
  {
    DbfCursor c(db, "nomasg");
    c.open();
    EXPECT_EQ(c.recordCount(), 2);
  }

  // Emptying keeps fields and tags: sameFields still holds against s.
  db.emptyTable("nomasg");
  {
    DbfCursor c(db, "nomasg");
    c.setIndexName("ABREV");
    c.open();
    EXPECT_TRUE(c.isEmpty());
    EXPECT_TRUE(db.structure("nomasg").sameFields(s));
  }

  // Emptying an open table: its cursors see no rows after a refresh.
  addRow(db, "nomasg", "FIS");
  DbfCursor open(db, "nomasg");
  open.open();
  // Emptying works while a cursor is open, but deleting is refused until it closes.
  db.emptyTable("NOMASG");
  open.refresh();
  EXPECT_TRUE(open.isEmpty());
  EXPECT_THROW(db.deleteTable("nomasg"), DbfError);
  open.close();
  db.deleteTable("nomasg");
  EXPECT_FALSE(db.tableExists("NomAsg.dbf"));
  EXPECT_THROW(db.structure("nomasg"), DbfError);
}

// A write replaces the file (a new one renamed over it): the file's inode
// tells whether a step wrote it.
ino_t inode(const std::string& path) {
  struct stat st {};
  // A missing file yields 0, so it compares unequal to any real inode.
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(DbfDatabase, EmptyingATableThatHoldsNoRowsWritesNothing) {
  TempStartFolder dir;
  DbfDatabase db(dir.path());
  db.createTable("errores", profFields(), {});
  const std::string file = dir.file("errores.dbf");
  DbfCursor t(db, "errores");
  t.open();
  t.append();
  t.setText("ABREV", "X");
  t.post();
  const ino_t conFila = inode(file);
  // With a row present, emptying writes a new file, which is why the inode changes.
  db.emptyTable("errores");  // open: emptied in memory and written
  const ino_t vacia = inode(file);
  EXPECT_NE(conFila, vacia);
  // A second emptying of the already empty table, and the close after it, write nothing: the inode
  // stays.
  db.emptyTable("errores");
  t.close();
  EXPECT_EQ(vacia, inode(file));
  t.open();
  EXPECT_TRUE(t.isEmpty());
  // A row added and left unposted is no row of the table.
  t.append();
  // The pending append is not a stored row, so the table counts as empty and is not written.
  db.emptyTable("errores");
  t.close();
  EXPECT_EQ(vacia, inode(file));
}

TEST(DbfDatabase, CopiesAStructureAndComparesStructures) {
  TempStartFolder dir;
  DbfDatabase db(dir.path());
  db.createTable("prof", profFields(), {indexOn("N"), indexOn("NOMBRE", true)});
  addRow(db, "prof", "ANA");
  std::filesystem::create_directory(dir.file("VTEMP"));
  DbfDatabase temp(dir.file("VTEMP"));
  // The copy takes the fields and both tags, including the descending NOMBRE tag, but no rows.
  temp.createTableLike("profTemp", db, "PROF");
  const DbfStructure a = db.structure("prof"), b = temp.structure("proftemp");
  EXPECT_TRUE(a.sameFields(b));
  ASSERT_EQ(b.indexes.size(), 2u);
  EXPECT_TRUE(b.indexes[1].descending);
  DbfCursor c(temp, "proftemp");
  c.open();
  EXPECT_TRUE(c.isEmpty());
  c.setIndexName("NOMBRE");
  c.close();

  DbfStructure other = a;
  // One differing width is enough for sameFields to fail.
  other.fields[2].width = 40;
  EXPECT_FALSE(a.sameFields(other));

  temp.renameTable("proftemp", "Prof2");
  EXPECT_TRUE(temp.tableExists("prof2"));
  EXPECT_EQ(temp.structure("prof2").indexes.size(), 2u);
}

TEST(DbfDatabase, ClosingOrMovingADatabaseClosesItsTables) {
  TempStartFolder dir;
  std::filesystem::create_directories(dir.file("plantillas/general"));
  std::filesystem::create_directories(dir.file("plantillas/otra"));
  DbfDatabase db(dir.file("plantillas/general"));
  db.createTable("NivCurPl", {charField("NIVCUR", 8)}, {indexOn("NIVCUR")});
  DbfCursor c(db, "nivcurpl");
  c.open();
  c.append();
  c.setText("NIVCUR", "ESO1");
  c.post();
  // closeAll closes every cursor on the database and writes the table, so reopening shows the
  // posted row.
  db.closeAll();
  EXPECT_FALSE(c.isOpen());
  c.open();
  EXPECT_EQ(c.text("NIVCUR"), "ESO1");  // written on close

  // Moving the folder also closes the cursor. The same cursor opens once the table exists in the
  // new folder.
  db.setFolder(dir.file("plantillas/otra"));
  EXPECT_FALSE(c.isOpen());
  EXPECT_THROW(c.open(), DbfError);  // no such table there
  db.createTable("NIVCURPL.DBF", {charField("NIVCUR", 8)}, {indexOn("NIVCUR")});
  c.open();
  EXPECT_TRUE(c.isEmpty());
}

TEST(DbfDatabase, TablesOfUnknownTagsOfferOneTagPerField) {
  // A table written by another program (its .mdx absent): every field can
  // order it ascending.
  TempStartFolder dir;
  {
    DbfDatabase maker(dir.path());
    maker.createTable("depto", {charField("DEP", 20), numericField("NPROFES", 4)});
    addRow(maker, "depto", "x", "DEP");
  }
  // Once the index definitions are forgotten, every field serves as an ascending tag named after
  // it.
  DbfTableData::forgetIndexes(dir.file("depto.dbf"));
  DbfDatabase db(dir.path());
  DbfCursor c(db, "depto");
  c.open();
  c.setIndexName("NPROFES");
  EXPECT_EQ(c.indexFields(), std::vector<std::string>{"NPROFES"});
  c.setIndexFieldNames("DEP");
  EXPECT_EQ(c.indexName(), "DEP");
}

TEST(DbfDatabaseCreate, AFailedCreationKeepsTheOldTable) {
  testsupport::TempStartFolder dir;
  platform::DbfDatabase db(dir.path());
  db.createTable("prof", {platform::charField("ABREV", 10)}, {});
  {
    platform::DbfCursor c(db, "prof");
    c.open();
    c.append();
    c.setText("ABREV", "ANA");
    c.post();
    c.close();
  }
  const std::string before = dir.read("prof.dbf");
  {
    // A file-size limit makes every write fail, also for root.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    tiny.rlim_cur = 16;
    // With a 16-byte limit, writing the new table fails partway.
    setrlimit(RLIMIT_FSIZE, &tiny);
    EXPECT_THROW(db.createTable("prof", {platform::charField("NOMBRE", 30)}, {}), platform::DbfError);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(dir.read("prof.dbf"), before);
  }
  // An invalid definition is refused before anything is touched.
  EXPECT_THROW(db.createTable("prof", {platform::charField("ABREV", 10)},
                              {platform::indexOn("NOSUCH")}),
               platform::DbfError);
  // A tag on a field that does not exist is refused, and the file stays byte for byte the same.
  EXPECT_EQ(dir.read("prof.dbf"), before);
}

// Other programs look for the memo file by the table's own spelling.
TEST(DbfDatabase, MemoFilesTakeTheSpellingOfTheirTablesExtension) {
  TempStartFolder dir;
  DbfDatabase db(dir.path());
  using Names = std::set<std::string>;
  auto files = [&] {
    Names names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      names.insert(e.path().filename().string());
    return names;
  };
  const std::vector<DbfField> fields{charField("ABREV", 4), memoField("T")};
  // "Bare" has no extension and gets ".dbf" and ".dbt". Every other memo file copies the case of
  // its table's extension.
  for (const char* name : {"T3M.DBF", "low.dbf", "Mixed.Dbf", "Bare"}) db.createTable(name, fields);
  EXPECT_EQ(files(), (Names{"Bare.dbf", "Bare.dbt", "low.dbf", "low.dbt", "Mixed.Dbf", "Mixed.Dbt",
                            "T3M.DBF", "T3M.DBT"}));
  for (const char* name : {"low.dbf", "Mixed.Dbf", "Bare"}) db.deleteTable(name);
  addRow(db, "t3m", "hola", "T");

  // A memo file spelt otherwise is found, and gives way to the table's
  // spelling when the table is written again.
  std::filesystem::rename(dir.file("T3M.DBT"), dir.file("t3m.dbt"));
  {
    DbfCursor c(db, "T3M.DBF");
    c.open();
    EXPECT_EQ(c.text("T"), "hola");
    c.edit();
    c.setText("T", "adios");
    c.post();
  }
  EXPECT_EQ(files(), (Names{"T3M.DBF", "T3M.DBT"}));
  // Renaming and deleting carry the memo file along with the table.
  db.renameTable("t3m", "OTRA.DBF");
  EXPECT_EQ(files(), (Names{"OTRA.DBF", "OTRA.DBT"}));
  {
    DbfCursor c(db, "otra");
    c.open();
    EXPECT_EQ(c.text("T"), "adios");
  }
  db.deleteTable("Otra");
  EXPECT_EQ(files(), Names{});
}
