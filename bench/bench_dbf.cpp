// Speed of the dBase table layer on subject-line tables: 10,000 rows of 27
// fields with 19 index tags, filled from memory, walked in every tag order,
// searched by key row by row, and written back.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/dbf_cursor.h"
#include "platform/core/files.h"

using namespace platform;

namespace {

// The row count sets the size of the source lines, and the ID lookups in BM_AsigCycle search
// exactly the keys 0 to kRows-1.
constexpr int kRows = 10000;

// Each of the 19 tags names a field of asigFields. BM_AsigCycle walks them in this order, and
// asigTags creates them in this order.
const char* const kTags[] = {"N",     "N2",    "ID",    "ASIG",     "GRUP",     "PROF",   "AULA0",
                             "AULA1", "AULA2", "AULA3", "AULA4",    "ACTIV",    "NCON",   "NCONFLEX",
                             "NIVELCON", "EDIFICIO", "PROFN", "GRUPN", "AULAN"};

// The 27 fields are 6 fixed, 5 rooms and 16 more. Their order fixes the positions that fill and
// BM_AsigRenumber write by (0 N, 1 N2, 2 ID, 3 ASIG, 22 PROFN, 25 CUAD1), so inserting a field
// shifts every later index.
std::vector<DbfField> asigFields() {
  std::vector<DbfField> f = {numericField("N", 6), numericField("N2", 6), numericField("ID", 6),
                             charField("ASIG", 10), charField("GRUP", 10), charField("PROF", 10)};
  for (const char* a : {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"}) f.push_back(charField(a, 10));
  for (DbfField x : {charField("ACTIV", 10), charField("NALUM", 4), charField("NHORAS", 3),
                     charField("SESI", 28), charField("TIPO", 1), charField("NCON", 3),
                     charField("SESICON", 28), charField("NCONFLEX", 3), charField("NIVELCON", 2),
                     charField("EDIFICIO", 1), charField("PREF", 80), numericField("PROFN", 6),
                     numericField("GRUPN", 6), numericField("AULAN", 6), charField("CUAD1", 200),
                     charField("CUAD2", 200)})
    f.push_back(x);
  return f;
}

std::vector<DbfIndexDef> asigTags() {
  std::vector<DbfIndexDef> t;
  for (const char* n : kTags) t.push_back(indexOn(n));
  return t;
}

// mkdtemp replaces the XXXXXX and creates the directory. The destructor removes it with everything
// written inside.
struct Folder {
  std::string path;
  Folder() {
    char tmpl[] = "/tmp/tesaluma-bench-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

// The in-memory subject lines the tables are filled from.
struct SourceLine {
  int n, id, profn, grupn, auLan;
  std::string asig, grup, prof, aula, ncon, edificio;
};

// The lines are built once, on the first call, and reused by every later call and benchmark.
const std::vector<SourceLine>& sourceLines() {
  static const std::vector<SourceLine> lines = [] {
    std::vector<SourceLine> out;
    char buf[32];
    for (int i = 0; i < kRows; ++i) {
      SourceLine l;
      l.n = i + 1;
      l.id = i;
      // The multipliers spread keys with repeats. ASIG takes 400 values, so i=1 gives
      // 7919%400=319, "AS319". GRUP takes 120 values and PROF takes 150.
      std::snprintf(buf, sizeof buf, "AS%03d", (i * 7919) % 400);
      l.asig = buf;
      std::snprintf(buf, sizeof buf, "G%03d", (i * 104729) % 120);
      l.grup = buf;
      std::snprintf(buf, sizeof buf, "P%03d", (i * 31) % 150);
      l.prof = buf;
      std::snprintf(buf, sizeof buf, "R%02d", (i * 13) % 60);
      l.aula = buf;
      std::snprintf(buf, sizeof buf, "%03d", i % 50 + 1);
      l.ncon = buf;
      l.edificio = i % 2 ? "A" : "B";
      // PROFN and GRUPN are the numbers in PROF and GRUP plus one; for example, i=1 gives P031 and
      // 32.
      l.profn = (i * 31) % 150 + 1;
      l.grupn = (i * 104729) % 120 + 1;
      // Every tenth row (i=0, 10, 20, …) gets 29998 instead of its room number plus one; i=11
      // gives 143%60+1=24.
      l.auLan = i % 10 ? (i * 13) % 60 + 1 : 29998;
      out.push_back(std::move(l));
    }
    return out;
  }();
  return lines;
}

// Fills the table as the data-entry frame does: controls disabled, one
// append and post per row, each field by position.
void fill(DbfCursor& c) {
  // The static strings are built once, outside every timed loop. The string of 200 dots matches
  // the width of CUAD1.
  static const std::string dots(200, '.'), pref(80, '.'), clase("CLASE"), horas("4"),
      sesi("1.1.1.1");
  // disableControls is paired with enableControls at the end, around the whole bulk load.
  c.disableControls();
  for (const SourceLine& l : sourceLines()) {
    c.append();
    // N2 (position 1) is left unset here; BM_AsigRenumber writes it.
    c.setInt(0, l.n);
    c.setInt(2, l.id);
    c.setText(3, l.asig);
    c.setText(4, l.grup);
    c.setText(5, l.prof);
    c.setText(6, l.aula);
    c.setText(11, clase);
    c.setText(13, horas);
    c.setText(14, sesi);
    c.setText(16, l.ncon);
    c.setText(20, l.edificio);
    c.setInt(22, l.profn);
    c.setInt(23, l.grupn);
    c.setInt(24, l.auLan);
    c.setText(25, dots);
    c.setText(26, pref);
    c.post();
  }
  c.enableControls();
}

// A folder with an empty subject-line table.
struct AsigTable {
  Folder dir;
  // dir is declared before db, so the folder exists before the database opens it and is removed
  // only after the database is destroyed.
  DbfDatabase db{dir.path};
  AsigTable() {
    // This builds the static source lines before any timing starts.
    sourceLines();
    db.createTable("Asig", asigFields(), asigTags());
  }
};

void BM_AsigCycle(benchmark::State& state) {
  sourceLines();
  for (auto _ : state) {
    // Each iteration creates a new folder and table, so creating them is part of the measured
    // time.
    Folder dir;
    DbfDatabase db(dir.path);
    db.createTable("Asig", asigFields(), asigTags());
    DbfCursor c(db, "asig");
    c.open();
    fill(c);
    long sum = 0;
    c.disableControls();
    for (const char* tag : kTags) {
      c.setIndexName(tag);
      // Summing the record numbers uses every visited row, so the walks cannot be dropped.
      for (c.first(); !c.eof(); c.next()) sum += c.recNo();
    }
    c.setIndexName("ID");
    // Every ID from 0 to 9999 exists, so each lookup searches for a present key.
    for (int i = 0; i < kRows; ++i) sum += c.findKey({i});
    c.setIndexName("ASIG");
    // The 10,000 lookups repeat only 400 distinct ASIG keys.
    for (const SourceLine& l : sourceLines()) sum += c.findKey({l.asig});
    c.enableControls();
    c.close();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_AsigCycle)->Unit(benchmark::kMillisecond);

// Renumbering as the data-entry frame does it: walk by ASIG writing N2,
// then walk by N2 writing N.
void BM_AsigRenumber(benchmark::State& state) {
  AsigTable t;
  DbfCursor c(t.db, "asig");
  c.open();
  fill(c);
  // Controls stay disabled across all iterations; they are enabled once after the loop.
  c.disableControls();
  for (auto _ : state) {
    // Each pass writes a field other than the one its tag orders by, so editing does not change
    // the walk's order. The first pass numbers N2 from 1 to 10000 in ASIG order, and the second
    // copies N2 into N.
    c.setIndexName("ASIG");
    int k = 0;
    for (c.first(); !c.eof(); c.next()) {
      c.edit();
      c.setInt(1, ++k);
      c.post();
    }
    c.setIndexName("N2");
    for (c.first(); !c.eof(); c.next()) {
      c.edit();
      c.setInt(0, c.asInt(1));
      c.post();
    }
  }
  c.enableControls();
}
BENCHMARK(BM_AsigRenumber)->Unit(benchmark::kMillisecond);

// Fill plus save, against writing the same bytes with plain buffered output
// and with the atomic write that every save uses.
void BM_FillAndSave(benchmark::State& state) {
  AsigTable t;
  for (auto _ : state) {
    DbfCursor c(t.db, "asig");
    c.open();
    fill(c);
    // The flush is timed, while the close and the empty are not, so each iteration starts from an
    // empty table.
    c.flush();
    state.PauseTiming();
    c.close();
    t.db.emptyTable("asig");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillAndSave)->Unit(benchmark::kMillisecond);

void BM_FillOnly(benchmark::State& state) {
  AsigTable t;
  DbfCursor c(t.db, "asig");
  c.open();
  for (auto _ : state) {
    fill(c);
    state.PauseTiming();
    t.db.emptyTable("asig");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillOnly)->Unit(benchmark::kMillisecond);

// The cursor's scope ends before the file is read, so the bytes come from the table as left after
// the cursor is gone.
std::string savedAsigBytes(AsigTable& t) {
  {
    DbfCursor c(t.db, "asig");
    c.open();
    fill(c);
  }
  return *readWholeFile(joinPath(t.dir.path, "Asig.dbf"));
}

void BM_PlainBufferedWrite(benchmark::State& state) {
  AsigTable t;
  const std::string bytes = savedAsigBytes(t);
  const std::string path = joinPath(t.dir.path, "plain.dbf");
  for (auto _ : state) {
    // trunc rewrites the whole file each iteration. The stream closes at the end of the iteration,
    // so its final write is timed.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The byte count lets the library report throughput, comparable with BM_AtomicWrite's.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_PlainBufferedWrite)->Unit(benchmark::kMillisecond);

void BM_AtomicWrite(benchmark::State& state) {
  AsigTable t;
  const std::string bytes = savedAsigBytes(t);
  const std::string path = joinPath(t.dir.path, "atomic.dbf");
  for (auto _ : state) writeFileAtomically(path, bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_AtomicWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
