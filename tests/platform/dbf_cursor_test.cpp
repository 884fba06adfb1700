/*
 * Exercises DbfCursor against tables made by DbfDatabase in a fresh temporary folder per test, so
 * no test sees another's files. Groups builds a five-row table with plain, expression and
 * descending tags, and walk reads one field from first() to eof() in the active order. The tests
 * cover tag order and reverse walks, key searches, moves and ranges, typed filters, the order of
 * events and their abort paths, rows reordering after key edits, several cursors on one file,
 * bookmarks, frozen notifications, master-detail links and field limits.
 */
#include <gtest/gtest.h>

#include "platform/core/dbf_cursor.h"
#include "support/temp_folder.h"

using namespace platform;
using testsupport::TempStartFolder;

namespace {

// A groups-shaped table: row number, abbreviation, and the four parts of the
// expression tag TNCG.
struct Groups {
  // Declared before db because members are built in declaration order, so the folder exists when
  // db is constructed from its path.
  TempStartFolder dir;
  DbfDatabase db{dir.path()};

  Groups() {
    // The table is created as "Grup" and opened as "grup": lookups ignore case. N2 starts blank
    // and is only filled by the renumbering test. The true on NIVEL makes that tag descending, as
    // WalksEachTagInItsOrder expects.
    db.createTable("Grup",
                   {numericField("N", 6), charField("ABREV", 10), charField("TURNO", 1),
                    charField("NIVEL", 5), charField("CURSO", 3), charField("GRUPO", 1),
                    numericField("N2", 6)},
                   {indexOn("N"), indexOn("ABREV"), expressionIndex("TNCG", "TURNO+NIVEL+CURSO+GRUPO"),
                    indexOn("N2"), indexOn("NIVEL", true)});
    DbfCursor c(db, "grup");
    c.open();
    // N, ABREV, TURNO, NIVEL, CURSO, GRUPO
    const char* rows[][6] = {
        {"30", "1ESO-A", "M", "ESO", "1", "A"}, {"10", "2BAC-B", "T", "BAC", "2", "B"},
        {"20", "1ESO-B", "M", "ESO", "1", "B"}, {"50", "1BAC-A", "M", "BAC", "1", "A"},
        {"40", "2ESO-A", "M", "ESO", "2", "A"},
    };
    // Each row is appended, filled and posted on its own, and the EXPECT checks that no post was
    // refused. N takes its number as text.
    for (auto& r : rows) {
      c.append();
      c.setText("N", r[0]);
      c.setText("ABREV", r[1]);
      c.setText("TURNO", r[2]);
      c.setText("NIVEL", r[3]);
      c.setText("CURSO", r[4]);
      c.setText("GRUPO", r[5]);
      EXPECT_TRUE(c.post());
    }
  }
};

// Leaves the cursor at eof, so callers that use the position afterwards must move it first.
std::vector<std::string> walk(DbfCursor& c, const char* field = "ABREV") {
  std::vector<std::string> out;
  for (c.first(); !c.eof(); c.next()) out.push_back(c.text(field));
  return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(DbfCursor, WalksEachTagInItsOrder) {
  Groups g;
  // The name with its extension, in capitals, reaches the same table as "grup".
  DbfCursor c(g.db, "GRUP.DBF");
  c.open();
  // TNCG sorts on TURNO+NIVEL+CURSO+GRUPO padded to 1, 5, 3 and 1 characters. 1BAC-A is "MBAC  1
  // A", which precedes "MESO  1  A", "MESO  1  B" and "MESO  2  A", and "TBAC  2  B" sorts last
  // because T follows M.
  const struct {
    const char* tag;
    Names expected;
  } cases[] = {
      {"", {"1ESO-A", "2BAC-B", "1ESO-B", "1BAC-A", "2ESO-A"}},  // physical order
      {"N", {"2BAC-B", "1ESO-B", "1ESO-A", "2ESO-A", "1BAC-A"}},
      {"ABREV", {"1BAC-A", "1ESO-A", "1ESO-B", "2BAC-B", "2ESO-A"}},
      {"TNCG", {"1BAC-A", "1ESO-A", "1ESO-B", "2ESO-A", "2BAC-B"}},
      // Descending on NIVEL; equal keys keep the physical order.
      {"NIVEL", {"1ESO-A", "1ESO-B", "2ESO-A", "2BAC-B", "1BAC-A"}},
  };
  // The backward walk runs last() and prior() until bof. Reversing it must give the forward list,
  // so next and prior agree even on NIVEL's ties: the ESO rows keep rows 1, 3 and 5, then the BAC
  // rows keep rows 2 and 4.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.tag);
    c.setIndexName(k.tag);
    EXPECT_EQ(walk(c), k.expected);
    // Backwards gives the reverse.
    Names back;
    for (c.last(); !c.bof(); c.prior()) back.push_back(c.text("ABREV"));
    EXPECT_EQ(Names(back.rbegin(), back.rend()), k.expected);
  }
  EXPECT_THROW(c.setIndexName("GRUPO"), DbfError);  // declared tags only
  // No tag starts with TURNO alone, so the cursor picks TNCG, whose first part is TURNO, and
  // indexFields then lists all four parts.
  c.setIndexFieldNames("TURNO");
  EXPECT_EQ(c.indexName(), "TNCG");
  EXPECT_EQ(c.indexFields(), (Names{"TURNO", "NIVEL", "CURSO", "GRUPO"}));
}

TEST(DbfCursor, KeySearchesAndRanges) {
  Groups g;
  DbfCursor c(g.db, "grup");
  c.open();
  c.setIndexName("N");
  EXPECT_TRUE(c.findKey({40}));
  EXPECT_EQ(c.text("ABREV"), "2ESO-A");
  EXPECT_FALSE(c.findKey({35}));
  EXPECT_EQ(c.text("ABREV"), "2ESO-A");  // a failed search does not move
  // On 35 the nearest search lands on the next key up, 40. On 99, past every key, it lands on the
  // last row, 50.
  c.findNearest({35});
  EXPECT_EQ(c.text("N"), "40");
  c.findNearest({99});
  EXPECT_EQ(c.text("N"), "50");
  c.first();
  // moveBy returns the rows actually moved. From N 10, three steps reach 40. From 40 only 50 is
  // left, so asking for 5 returns 1 and sets eof. From there, 4 steps back reach 10 and set bof,
  // so -10 returns -4.
  EXPECT_EQ(c.moveBy(3), 3);
  EXPECT_EQ(c.asInt("N"), 40);
  EXPECT_EQ(c.moveBy(5), 1);
  EXPECT_TRUE(c.eof());
  EXPECT_EQ(c.moveBy(-10), -4);
  EXPECT_TRUE(c.bof());
  EXPECT_EQ(c.asInt("N"), 10);

  c.setIndexName("ABREV");
  EXPECT_TRUE(c.findKey({"1ESO-B"}));
  EXPECT_FALSE(c.findKey({"1ESO"}));  // whole key only
  // "2" is not a whole key, so the nearest search takes the first key at or above it, "2BAC-B".
  c.findNearest({"2"});
  EXPECT_EQ(c.text("ABREV"), "2BAC-B");

  // One text against the expression tag, its parts padded to their widths.
  c.setIndexName("TNCG");
  EXPECT_TRUE(c.findKey({"MESO  1  B"}));
  EXPECT_EQ(c.text("ABREV"), "1ESO-B");
  // Alternatively, one value per part of the expression, unpadded.
  EXPECT_TRUE(c.findKey({"M", "ESO", "2", "A"}));
  EXPECT_EQ(c.text("ABREV"), "2ESO-A");

  c.setIndexName("N");
  // Both bounds are inclusive: N 20, 30 and 40 remain, and recordCount counts only them.
  c.setRange({20}, {40});
  EXPECT_EQ(walk(c), (Names{"1ESO-B", "1ESO-A", "2ESO-A"}));
  EXPECT_EQ(c.recordCount(), 3);
  EXPECT_FALSE(c.findKey({10}));  // outside the range
  // No row has N -1, so the range is empty and eof and bof hold together.
  c.setRange({-1}, {-1});
  EXPECT_TRUE(c.isEmpty());
  EXPECT_TRUE(c.eof() && c.bof());
  c.cancelRange();
  EXPECT_EQ(c.recordCount(), 5);

  // Physical order has no key, so a key search is an error rather than a miss.
  c.setIndexName("");
  EXPECT_THROW(c.findKey({1}), DbfError);
}

TEST(DbfCursor, FiltersCompareTypedValues) {
  TempStartFolder dir;
  DbfDatabase db(dir.path());
  // PROF, AULA1 and AULAN are the fields that take text, blank and number filters. HORAS has one
  // decimal and MARCA is logical.
  db.createTable("asig", {charField("PROF", 10), charField("AULA1", 10), numericField("AULAN", 6),
                          numericField("HORAS", 6, 1), logicalField("MARCA")});
  DbfCursor c(db, "asig");
  c.open();
  const struct {
    const char* prof;
    const char* aula1;
    const char* aulan;
    const char* horas;
    bool marca;
  } rows[] = {
      {"*", "", "29998", "2.5", true},
      {"MAT", "A1", "3", "10", false},
      {"MAT*", "", "", "", false},
      {"O'NEIL", "", "29998", "1", true},
  };
  for (const auto& r : rows) {
    c.append();
    c.setText("PROF", r.prof);
    c.setText("AULA1", r.aula1);
    c.setText("AULAN", r.aulan);
    c.setText("HORAS", r.horas);
    c.setBool("MARCA", r.marca);
    c.post();
  }
  // Filtering is switched on before any filter is set. Each case below only replaces the filter.
  c.setFiltered(true);
  // In and/or, PROF is MAT or * for two rows, but MAT has AULAN 3 and fails NotEqual 3, leaving
  // "*". Under decimals, "2.50" is read as a number: 2.5 and 10 pass, 1 and the blank fail.
  const struct {
    const char* what;
    DbfFilter filter;
    Names expected;
  } cases[] = {
      {"star is a literal", DbfFilter::equals("PROF", "*"), {"*"}},
      {"no prefix match", DbfFilter::equals("PROF", "MA"), {}},
      {"trailing blanks ignored", DbfFilter::equals("PROF", "MAT   "), {"MAT"}},
      {"quote in a value", DbfFilter::equals("PROF", "O'NEIL"), {"O'NEIL"}},
      {"empty text is a blank field", DbfFilter::equals("AULA1", ""), {"*", "MAT*", "O'NEIL"}},
      {"text literal on a number", DbfFilter::equals("AULAN", "29998"), {"*", "O'NEIL"}},
      {"number compares as number", DbfFilter::compare("AULAN", DbfOp::Less, 100), {"MAT"}},
      {"blank number", DbfFilter::equals("AULAN", ""), {"MAT*"}},
      {"decimals", DbfFilter::compare("HORAS", DbfOp::GreaterOrEqual, "2.50"), {"*", "MAT"}},
      {"logical", DbfFilter::equals("MARCA", DbfValue::boolean(true)), {"*", "O'NEIL"}},
      {"and/or", (DbfFilter::equals("PROF", "MAT") || DbfFilter::equals("PROF", "*")) &&
                     DbfFilter::compare("AULAN", DbfOp::NotEqual, 3), {"*"}},
      {"none", DbfFilter::none(), {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    c.setFilter(k.filter);
    EXPECT_TRUE(c.isFiltered());
    EXPECT_EQ(walk(c, "PROF"), k.expected);
    // recordCount follows the filter as well as the walk.
    EXPECT_EQ(c.recordCount(), static_cast<int>(k.expected.size()));
  }
  // Both errors come when the filter is set, not when rows are read: "abc" is no number for AULAN,
  // and NOPE is no field.
  EXPECT_THROW(c.setFilter(DbfFilter::equals("AULAN", "abc")), DbfError);
  EXPECT_THROW(c.setFilter(DbfFilter::equals("NOPE", "x")), DbfError);
  c.setFiltered(false);
  EXPECT_FALSE(c.isFiltered());
  EXPECT_EQ(c.recordCount(), 4);

  // The filter dialog's record filter: match from the start, ignoring case,
  // on top of (and independent of) the filter.
  c.setRecordFilter({{"PROF", "ma"}});
  EXPECT_EQ(walk(c, "PROF"), (Names{"MAT", "MAT*"}));
  // Both the record filter and the filter must pass. MAT has AULA1 "A1", so only MAT* stays.
  c.setFilter(DbfFilter::equals("AULA1", ""));
  c.setFiltered(true);
  EXPECT_EQ(walk(c, "PROF"), (Names{"MAT*"}));
  // Clearing the record filter leaves the filter in force.
  c.clearRecordFilter();
  EXPECT_EQ(walk(c, "PROF"), (Names{"*", "MAT*", "O'NEIL"}));
}

TEST(DbfCursor, EventsRunInTheirDocumentedOrder) {
  Groups g;
  DbfCursor c(g.db, "grup");
  std::vector<std::string> log;
  c.beforeInsert = [&](DbfCursor&) { log.push_back("beforeInsert"); };
  c.onNewRecord = [&](DbfCursor& t) {
    log.push_back("newRecord");
    t.setInt("N", 60);
  };
  c.beforePost = [&](DbfCursor&) { log.push_back("beforePost"); };
  c.afterPost = [&](DbfCursor&) { log.push_back("afterPost"); };
  c.beforeDelete = [&](DbfCursor&) { log.push_back("beforeDelete"); };
  c.afterDelete = [&](DbfCursor&) { log.push_back("afterDelete"); };
  DbfListener l;
  // Field changes log "field" plus the field index: N is 0 and ABREV is 1.
  l.dataChange = [&](DbfChange ch, int f) {
    log.push_back(ch == DbfChange::Scroll ? "scroll" : ch == DbfChange::Dataset ? "dataset"
                                                                                 : "field" + std::to_string(f));
  };
  l.updateData = [&] { log.push_back("updateData"); };
  c.addListener(l);
  c.open();
  c.setIndexName("N");
  // Drops whatever open() and setIndexName logged, so only the steps below are checked.
  log.clear();

  c.append();
  c.setText("ABREV", "X");
  c.post();
  c.next();
  c.remove();
  // The posted row has N 60 and sorts last under N, so next() finds nothing to move to and logs
  // nothing. remove() then deletes that same row, which is why the count returns to 5.
  EXPECT_EQ(log, (Names{"beforeInsert", "newRecord", "field0", "dataset", "field1", "updateData",
                        "beforePost", "afterPost", "dataset", "beforeDelete", "afterDelete",
                        "dataset"}));
  EXPECT_EQ(c.recordCount(), 5);

  // A modified row is posted by a move; an untouched new row is dropped.
  log.clear();
  c.first();
  c.edit();
  c.setText("ABREV", "Y");
  c.next();
  // first() logs scroll and edit() logs nothing. The move with a pending change logs updateData
  // twice, then the post events and dataset, and finally the scroll.
  EXPECT_EQ(log, (Names{"scroll", "field1", "updateData", "updateData", "beforePost", "afterPost",
                        "dataset", "scroll"}));
  c.append();  // newRecord sets N only
  // Only onNewRecord has written to the row, so leaving it drops it instead of posting it.
  c.first();
  EXPECT_EQ(c.state(), DbfState::Browse);
  EXPECT_EQ(c.recordCount(), 5);
}

TEST(DbfCursor, HandlersAbortPostAndDelete) {
  Groups g;
  DbfCursor c(g.db, "grup");
  c.open();
  c.setIndexName("N");
  bool refuse = true;
  c.beforePost = [&](DbfCursor&) {
    // abort() is called inside the handler. Its effect is seen in post() returning false and the
    // state staying Insert.
    if (refuse) DbfCursor::abort();
  };
  c.beforeDelete = [&](DbfCursor& t) {
    if (t.text("ABREV") == "2BAC-B") DbfCursor::abort();
  };
  c.append();
  c.setInt("N", 5);
  EXPECT_FALSE(c.post());
  EXPECT_EQ(c.state(), DbfState::Insert);  // kept for correction
  EXPECT_EQ(c.asInt("N"), 5);
  c.next();  // the move needs the post, which is refused: no move
  EXPECT_EQ(c.state(), DbfState::Insert);
  refuse = false;
  EXPECT_TRUE(c.post());
  EXPECT_EQ(c.recordCount(), 6);

  c.first();
  // Under N the rows are now 5 then 10. next() stands on N 10, which is "2BAC-B", and its deletion
  // is refused.
  c.next();  // N 10
  EXPECT_FALSE(c.remove());
  EXPECT_EQ(c.text("ABREV"), "2BAC-B");
  c.prior();
  EXPECT_TRUE(c.remove());  // N 5, the row we added
  // After the deletion the cursor stands on the following row, N 10.
  EXPECT_EQ(c.text("ABREV"), "2BAC-B");
  EXPECT_EQ(c.recordCount(), 5);

  // A new-record handler may post at once and may refuse the append.
  c.onNewRecord = [&](DbfCursor& t) {
    t.setInt("N", 70);
    t.post();
  };
  EXPECT_TRUE(c.append());
  EXPECT_EQ(c.state(), DbfState::Browse);
  EXPECT_EQ(c.asInt("N"), 70);
  // Refusing in onNewRecord makes append return false and stay on the previous row, N 70.
  c.onNewRecord = [](DbfCursor&) { DbfCursor::abort(); };
  EXPECT_FALSE(c.append());
  EXPECT_EQ(c.state(), DbfState::Browse);
  EXPECT_EQ(c.asInt("N"), 70);
}

TEST(DbfCursor, RowsReorderWhenTheirKeyChangesAndRenumberingIsStable) {
  Groups g;
  DbfCursor c(g.db, "grup");
  c.open();
  c.setIndexName("N");
  c.findKey({10});
  c.edit();
  c.setInt("N", 45);
  c.post();
  // The row with N 10 now has N 45 and sits between 40 and 50. The cursor moves with it, so next()
  // gives 50.
  EXPECT_EQ(c.asInt("N"), 45);  // still on the row, now in its new place
  c.next();
  EXPECT_EQ(c.asInt("N"), 50);

  // Renumbering: walk by ABREV writing N2, then walk by N2 writing N.
  c.setIndexName("ABREV");
  // Each pass writes a field that is not the active tag, so rows keep their place while the loop
  // walks them. The ABREV order becomes N 1 to 5.
  int k = 0;
  for (c.first(); !c.eof(); c.next()) {
    c.edit();
    c.setInt("N2", ++k);
    c.post();
  }
  c.setIndexName("N2");
  for (c.first(); !c.eof(); c.next()) {
    c.edit();
    c.setInt("N", c.asInt("N2"));
    c.post();
  }
  c.setIndexName("N");
  EXPECT_EQ(walk(c), (Names{"1BAC-A", "1ESO-A", "1ESO-B", "2BAC-B", "2ESO-A"}));
  EXPECT_EQ(walk(c, "N"), (Names{"1", "2", "3", "4", "5"}));
}

TEST(DbfCursor, SeveralCursorsShareOneFile) {
  Groups g;
  // The cursors use three spellings of the name. third goes through a second DbfDatabase on the
  // same folder.
  DbfCursor byN(g.db, "grup"), byAbrev(g.db, "GRUP.dbf");
  DbfDatabase other(g.dir.path());
  DbfCursor third(other, "Grup.DBF");
  byN.setIndexName("N");
  byAbrev.setIndexName("ABREV");
  byN.open();
  byAbrev.open();
  third.open();
  byAbrev.last();
  EXPECT_EQ(byAbrev.text("ABREV"), "2ESO-A");
  byN.append();
  byN.setText("ABREV", "3ESO-A");
  byN.setInt("N", 1);
  byN.post();
  // After the refresh, byAbrev can step past 2ESO-A to the new 3ESO-A. third counts the new row
  // without a refresh.
  byAbrev.refresh();
  byAbrev.next();
  EXPECT_EQ(byAbrev.text("ABREV"), "3ESO-A");
  EXPECT_EQ(third.recordCount(), 6);

  // Deleting a row another cursor stands on: after a refresh it is on a live row.
  third.gotoRow(static_cast<uint32_t>(byAbrev.currentRow()));
  byAbrev.remove();
  third.refresh();
  EXPECT_NE(third.text("ABREV"), "3ESO-A");
  EXPECT_FALSE(third.text("ABREV").empty());

  // The file is written when the last cursor closes.
  byN.close();
  byAbrev.close();
  // Replacing a table is refused while any cursor still has it open.
  EXPECT_THROW(g.db.createTable("grup", {charField("A", 1)}), DbfError);  // still open by third
  third.close();
  DbfCursor again(g.db, "grup");
  again.open();
  // The appended row was deleted, so the file written on the last close holds the original five.
  EXPECT_EQ(again.recordCount(), 5);
}

TEST(DbfCursor, BookmarksSurviveDeletesOfOtherRows) {
  Groups g;
  DbfCursor c(g.db, "grup");
  c.open();
  c.setIndexName("ABREV");
  c.findKey({"2BAC-B"});
  // The mark is taken on 2BAC-B. Deleting 1BAC-A, another row, leaves it usable.
  const DbfBookmark mark = c.bookmark();
  c.first();
  c.remove();
  c.last();
  EXPECT_TRUE(c.bookmarkValid(mark));
  EXPECT_TRUE(c.gotoBookmark(mark));
  EXPECT_EQ(c.text("ABREV"), "2BAC-B");
  c.remove();
  // Once its own row is deleted the mark is invalid, and going to it fails but leaves the cursor
  // on a row.
  EXPECT_FALSE(c.bookmarkValid(mark));
  EXPECT_FALSE(c.gotoBookmark(mark));
  EXPECT_EQ(c.recNo() > 0, true);
}

TEST(DbfCursor, FreezeHoldsNotificationsAndResyncs) {
  Groups g;
  DbfCursor c(g.db, "grup");
  int changes = 0, updates = 0;
  DbfListener l;
  l.dataChange = [&](DbfChange, int) { ++changes; };
  l.updateData = [&] { ++updates; };
  c.addListener(l);
  c.open();
  // Only changes is reset after open, so the final updates check also requires that open() asked
  // for no updateData.
  changes = 0;
  c.disableControls();
  // Calls nest: two disables need two enables before notifications flow again.
  c.disableControls();
  for (c.first(); !c.eof(); c.next()) {
    c.edit();
    c.setInt("N2", 1);
    c.post();
  }
  c.enableControls();
  EXPECT_TRUE(c.controlsDisabled());
  EXPECT_EQ(changes + updates, 0);
  c.enableControls();
  EXPECT_FALSE(c.controlsDisabled());
  // The held changes come out as one re-sync, not one per edit.
  EXPECT_EQ(changes, 1);  // one re-sync
  EXPECT_EQ(updates, 0);
}

TEST(DbfCursor, DetailFollowsItsMaster) {
  TempStartFolder dir;
  DbfDatabase db(dir.path());
  db.createTable("NivCurPl", {charField("NIVCUR", 8)}, {indexOn("NIVCUR")});
  db.createTable("AsigCurPl", {charField("NIVCUR", 8), charField("ABREV", 10)},
                 {indexOn("NIVCUR"), indexOn("ABREV")});
  DbfCursor master(db, "nivcurpl"), detail(db, "asigcurpl");
  master.setIndexName("NIVCUR");
  detail.setIndexName("NIVCUR");
  master.open();
  detail.open();
  for (const char* n : {"ESO1", "ESO2"}) {
    master.append();
    master.setText("NIVCUR", n);
    master.post();
  }
  for (auto [n, a] : {std::pair{"ESO1", "MAT"}, {"ESO2", "LEN"}, {"ESO1", "FIS"}}) {
    detail.append();
    detail.setText("NIVCUR", n);
    detail.setText("ABREV", a);
    detail.post();
  }
  // The detail shows only rows whose NIVCUR equals the master's current NIVCUR, in the order of
  // its NIVCUR tag. MAT and FIS share ESO1 and keep their physical order.
  detail.setMasterLink(&master, "NIVCUR");
  master.first();
  EXPECT_EQ(walk(detail), (Names{"MAT", "FIS"}));
  master.next();
  EXPECT_EQ(walk(detail), (Names{"LEN"}));
  // A filter that matches nothing leaves the master with no current row, so the detail has no rows
  // either.
  master.setFilter(DbfFilter::none());
  master.setFiltered(true);
  EXPECT_TRUE(detail.isEmpty());
  detail.clearMasterLink();
  EXPECT_EQ(detail.recordCount(), 3);
}

TEST(DbfCursor, FieldValuesAndTheirLimits) {
  TempStartFolder dir;
  DbfDatabase db(dir.path());
  db.createTable("errores", {charField("TEXTO", 100), numericField("LINEA", 6),
                             floatField("THORAS", 8, 2)});
  DbfCursor c(db, "errores");
  c.open();
  // Values can only be set after append or edit.
  EXPECT_THROW(c.setText("TEXTO", "x"), DbfError);  // not editing
  c.append();
  // 150 characters are cut to the field's width of 100.
  c.setText("TEXTO", std::string(150, 'e'));
  c.setInt("LINEA", -1);
  c.setText("THORAS", "12.25");
  // Eight digits do not fit a width of 6, and the value is refused rather than cut.
  EXPECT_THROW(c.setInt("LINEA", 12345678), DbfError);
  EXPECT_THROW(c.setText("LINEA", "abc"), DbfError);
  c.post();
  EXPECT_EQ(c.text("TEXTO"), std::string(100, 'e'));
  // Fields can also be read by position: 1 is LINEA.
  EXPECT_EQ(c.asInt(1), -1);
  EXPECT_DOUBLE_EQ(c.asFloat("THORAS"), 12.25);
  EXPECT_EQ(c.text("THORAS"), "12.25");
  EXPECT_EQ(c.fieldCount(), 3);
  EXPECT_EQ(c.fieldDef(0).width, 100);
  // Field lookup ignores case, and an unknown name throws on read.
  EXPECT_EQ(c.fieldIndex("linea"), 1);
  EXPECT_FALSE(c.hasField("ITEM"));
  EXPECT_THROW(c.text("ITEM"), DbfError);
}
