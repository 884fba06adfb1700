/*
 * Keeps dBase-style tables in memory, one shared DbfTableData per path, and writes them back to
 * their .dbf and .dbt files; DbfDatabase maps table names in a folder to those files and creates,
 * empties, renames and deletes them. DbfTableData::open reads a file once and records it in a
 * process-wide registry of weak pointers guarded by one mutex, so later opens of the same path
 * string share the data until the last holder releases it. Rows live in one buffer of fixed-length
 * records; live_ lists undeleted rows in row order, and each tag keeps a sorted order built lazily
 * on first use and then kept up by appends (queued as pending), updates and deletes. Index
 * definitions are remembered per path in a second registry read when a table is opened; with none
 * remembered, a one-field tag is made on request. Changes only mark the table dirty; flush writes
 * the files.
 */
#include "platform/core/dbf_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/files.h"

namespace platform {

namespace {

// Compares names ignoring the case of ASCII letters only: bytes outside a–z are compared as they
// are, so accented letters must match exactly.
bool sameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The registries below may be reached from a worker thread (a search that
// writes its own table) while the forms use others. The open tables'
// registry and its lock are never destroyed: a table that a static object
// holds at exit leaves the registry when it goes, maybe after them.
std::mutex& registryMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}

std::map<std::string, std::weak_ptr<DbfTableData>>& openTables() {
  static auto* tables = new std::map<std::string, std::weak_ptr<DbfTableData>>;
  return *tables;
}

// Unlike the open tables' registry this is an ordinary static; it is reached only through
// rememberIndexes, rememberedIndexes and forgetIndexes, each under registryMutex, and keyed by the
// path string as given, so two spellings of one file are two entries.
std::map<std::string, std::vector<DbfIndexDef>>& indexRegistry() {
  static std::map<std::string, std::vector<DbfIndexDef>> registry;
  return registry;
}

// Character, logical, date and memo fields are compared as raw record bytes; any other type is
// compared through its numeric value.
bool isCharLike(char type) { return type == 'C' || type == 'L' || type == 'D' || type == 'M'; }

// The name of a file beside a table with another extension (".dbt",
// ".mdx"), spelt like the table's own extension letter by letter: other
// programs look for "T3M.DBT" beside "T3M.DBF" and for "t3m.dbt" beside
// "t3m.dbf".
std::string siblingName(const std::string& path, std::string_view ext) {
  // Only the file name is built here; callers join it with the folder.
  std::string name = fileNameOf(path);
  const size_t dot = name.rfind('.');
  const std::string own = dot == std::string::npos ? std::string() : name.substr(dot);
  if (dot != std::string::npos) name.resize(dot);
  std::string out(ext);
  // The leading dot is kept; each later letter takes the case of the letter at the same place in
  // the table's extension, or of its last letter once that runs out. Example: "T3m.Dbf" with
  // ".dbt" gives 'D' upper, 'b' lower, 'f' lower, so "T3m.Dbt"; a name without an extension keeps
  // ext as passed.
  for (size_t i = 1; i < out.size() && own.size() > 1; ++i) {
    const char model = own[std::min(i, own.size() - 1)];
    const bool upperCase = model >= 'A' && model <= 'Z';
    const char c = out[i];
    if (upperCase && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
    if (!upperCase && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
  }
  return name + out;
}

// A file beside path with another extension: the existing one whatever its
// case (the table's spelling first), else the table's spelling.
std::string sibling(const std::string& path, std::string_view ext) {
  return findFileNoCase(folderOf(path), siblingName(path, ext));
}

void removeIfPresent(const std::string& path) {
  std::error_code ec;
  // Errors are swallowed through ec: a missing file or one that cannot be removed is left without
  // a throw.
  std::filesystem::remove(path, ec);
}

// Removes every file beside path with the extension ext, whatever its case,
// except keep.
void removeSiblings(const std::string& path, std::string_view ext, const std::string& keep = {}) {
  const std::string folder = folderOf(path);
  const std::string name = siblingName(path, ext);
  std::error_code ec;
  // Names are collected during the walk and removed after it, so the directory is not changed
  // while it is being iterated; an iteration error ends the walk quietly.
  std::vector<std::string> doomed;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // keep is compared as a joined string, so it must be spelt as joinPath builds it to be spared.
    if (sameNameNoCase(entry, name) && joinPath(folder, entry) != keep)
      doomed.push_back(joinPath(folder, entry));
  }
  for (const std::string& f : doomed) removeIfPresent(f);
}

std::string shortName(const std::string& path) { return fileNameOf(path); }

// The first limit bytes of a file (all of it by default) in one read;
// nothing when it cannot be opened. A file that is no regular file, or
// larger than any table the layer takes, is refused before it is opened.
std::optional<std::string> readFile(const std::string& path, size_t limit = SIZE_MAX) {
  FileRead check = checkFileBeforeReading(path, maxTableFileBytes);
  // A file that cannot be opened gives nothing, for callers to report as not found; a directory or
  // an oversized file throws instead.
  if (check.status == ReadStatus::CannotOpen) return std::nullopt;
  if (check.status == ReadStatus::NotAFile)
    throw DbfReadError("table " + fileNameOf(path) + " is not a file", path, std::move(check), maxTableFileBytes);
  if (check.status == ReadStatus::TooLarge)
    throw DbfReadError("table " + fileNameOf(path) + " is too large", path, std::move(check), maxTableFileBytes);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string out;
  // When seeking fails the buffer stays empty and nothing is read, so the result is an empty
  // string rather than nothing.
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    // ftell gives -1 on failure, which fails size > 0 and leaves the buffer empty.
    if (size > 0) out.resize(std::min(static_cast<size_t>(size), limit));
    std::rewind(f);
  }
  const size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) return std::nullopt;
  // fread can return fewer bytes than asked when the file shrank after ftell; the result is cut to
  // what arrived.
  out.resize(got);
  return out;
}

// The header of a table file: enough bytes for every descriptor.
std::optional<std::string> readHeader(const std::string& path) {
  // Twelve bytes are read first to learn the header length, then the file is reread up to it. A
  // file shorter than twelve bytes is returned as it is, for the parser to reject.
  auto head = readFile(path, 12);
  if (!head) return std::nullopt;
  if (head->size() < 12) return head;
  // Little-endian 16-bit length from bytes 8 and 9: bytes 0x41, 0x01 give 0x0141 = 321 bytes.
  const size_t length = static_cast<unsigned char>((*head)[8]) |
                        static_cast<unsigned char>((*head)[9]) << 8;
  return readFile(path, length);
}

// Large buffers kept between uses: first touches of fresh memory cost more
// than the copying itself, and the same tables are refilled and rewritten
// many times in a session.
std::string& spareRecords() {
  // One per thread, so a worker's tables never trade buffers with the forms' thread; the
  // constructor takes it when it is larger than the parsed records, and the destructor returns
  // records that are larger.
  thread_local std::string spare;
  return spare;
}

// Reused by writeTableFiles for the serialized table; its contents last only until the next write
// on this thread.
std::string& fileScratch() {
  thread_local std::string scratch;
  return scratch;
}

void writeTableFiles(const std::string& path, const DbfImage& image,
                     Durability durability = Durability::Durable) {
  std::string dbt;
  std::string& bytes = fileScratch();
  serializeDbf(image, &dbt, bytes);
  WriteFailure failure;
  // A table without memo fields is a single file, written atomically on its own.
  if (image.memoFieldCount() == 0) {
    if (!writeFileAtomically(path, bytes, &failure, durability))
      throw DbfWriteError("cannot write table " + shortName(path) + ": " + failure.reason, failure);
    return;
  }
  // The table and its memo file are written together: a failure leaves
  // both as they were, never a table whose memo blocks are another's.
  const std::string memoPath = joinPath(folderOf(path), siblingName(path, ".dbt"));
  if (!writeFilesTogether({{path, bytes}, {memoPath, dbt}}, &failure, durability))
    throw DbfWriteError("cannot write table " + shortName(path) + ": " + failure.reason, failure);
  // A memo file spelt otherwise (read when the table was opened) would be
  // found by readers in place of this one.
  removeSiblings(path, ".dbt", memoPath);
}

// A new table without rows: the fields laid out at the level asked for,
// or at the one their names need.
DbfImage emptyImage(std::vector<DbfField> fields, std::optional<DbfLevel> level) {
  // nextAuto is zeroed so the constructor's scan sets the first value to 1.
  for (DbfField& f : fields) f.nextAuto = 0;  // a new table numbers from 1
  DbfImage image;
  image.level = level ? *level : levelFor(fields);
  // The record length comes from layoutFields before the fields move into the image.
  image.recordLength = layoutFields(fields, image.level);
  image.fields = std::move(fields);
  return image;
}

// Checks each tag's key fields against the field list before any file is written, so a bad
// definition throws and leaves the old table untouched. A tag whose key list is empty passes here;
// makeTag rejects it when the table is opened, and the constructor then drops it.
void checkIndexes(const std::vector<DbfField>& fields, const std::vector<DbfIndexDef>& indexes) {
  for (const DbfIndexDef& def : indexes) {
    if (def.name.empty()) throw DbfError("an index tag has no name");
    for (const std::string& f : def.keyFields()) {
      const bool found = std::any_of(fields.begin(), fields.end(),
                                     [&](const DbfField& d) { return sameAscii(d.name, f); });
      if (!found) throw DbfError("index tag " + def.name + " names the unknown field " + f);
    }
  }
}

}  // namespace

// The first field matching ignoring ASCII case wins; -1 when none does.
int DbfStructure::fieldIndex(std::string_view name) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (sameAscii(fields[i].name, name)) return static_cast<int>(i);
  return -1;
}

// Fields are compared in order, so the same fields in another order are not the same.
bool DbfStructure::sameFields(const DbfStructure& other) const {
  if (fields.size() != other.fields.size()) return false;
  for (size_t i = 0; i < fields.size(); ++i)
    if (!fields[i].sameShape(other.fields[i])) return false;
  return true;
}

// ---------------------------------------------------------------------------
// DbfTableData

DbfTableData::DbfTableData(std::string path, DbfImage image)
    : path_(std::move(path)), image_(std::move(image)) {
  // Memos are stored row by row, memoCount_ strings per row, and memoSlot_ gives a field's column
  // among them (-1 for other fields). Example: memo fields at 1 and 4 get slots 0 and 1, and row
  // 3's second memo is memos[3*2+1].
  memoSlot_.assign(image_.fields.size(), -1);
  for (size_t i = 0; i < image_.fields.size(); ++i)
    if (image_.fields[i].type == 'M') memoSlot_[i] = memoCount_++;
  // One empty column per field; numberColumn fills a column on first use.
  numCache_.resize(image_.fields.size());
  std::string& spare = spareRecords();
  // When this thread's spare buffer is larger, the records are copied into it and it becomes the
  // table's buffer; the old buffer left in spare is then released, so the larger allocation is
  // reused.
  if (spare.capacity() > image_.records.capacity()) {
    spare.assign(image_.records);
    spare.swap(image_.records);
    spare.clear();
    spare.shrink_to_fit();
  }
  const uint32_t n = rowCount();
  // live_ is built in ascending row order, which the binary searches in positionOf and deleteRow
  // rely on.
  live_.reserve(n);
  for (uint32_t r = 0; r < n; ++r)
    if (!isDeleted(r)) live_.push_back(r);
  // A record of spaces with each field in its blank form.
  blank_.assign(image_.recordLength, ' ');
  for (size_t i = 0; i < image_.fields.size(); ++i) {
    DbfField& f = image_.fields[i];
    blankDbfField(f, blank_.data() + f.offset);
    if (f.type != '+') continue;
    // The next value is past every value present, whatever the header says.
    int64_t next = std::max<int64_t>(static_cast<int32_t>(f.nextAuto), 1);
    for (uint32_t r = 0; r < n; ++r) {
      double v;
      if (readDbfFieldNumber(f, rawField(r, static_cast<int>(i)), v))
        next = std::max(next, static_cast<int64_t>(v) + 1);
    }
    f.nextAuto = static_cast<uint32_t>(next);
  }
  // With remembered definitions only those tags exist, and tagIndex stops making one-field tags on
  // request.
  if (auto defs = rememberedIndexes(path_)) {
    tagsDeclared_ = true;
    for (const DbfIndexDef& def : *defs) {
      try {
        makeTag(def);
      } catch (const DbfError&) {
        // The file was replaced by one without that field: the tag is gone.
      }
    }
  }
}

DbfTableData::~DbfTableData() {
  // The records' buffer, cleared, becomes this thread's spare when it is the larger one, for the
  // next table opened here.
  std::string& spare = spareRecords();
  if (image_.records.capacity() > spare.capacity()) {
    image_.records.clear();
    spare.swap(image_.records);
  }
  // The registry's entry goes with the table: left behind, it held the
  // table's storage (one allocation with its count) and its own until some
  // later open swept it away.
  std::lock_guard lock(registryMutex());
  auto& tables = openTables();
  // This table's weak pointer is already expired here; the check keeps an entry that another open
  // has meanwhile filled with a new table under the same path.
  if (auto it = tables.find(path_); it != tables.end() && it->second.expired()) tables.erase(it);
}

std::shared_ptr<DbfTableData> DbfTableData::open(const std::string& path) {
  {
    std::lock_guard lock(registryMutex());
    auto& tables = openTables();
    // Expired entries of any path are swept on each open.
    for (auto it = tables.begin(); it != tables.end();) {
      if (it->second.expired()) it = tables.erase(it);
      else ++it;
    }
    // Only the same path string reuses the data in memory; the file is not reread.
    if (auto it = tables.find(path); it != tables.end()) return it->second.lock();
  }

  // The file is read without the lock, so other threads reach the registry during a slow read.
  auto bytes = readFile(path);
  if (!bytes) throw DbfError("table " + shortName(path) + " not found");
  std::optional<std::string> dbt;
  std::shared_ptr<DbfTableData> data;
  try {
    const DbfHeader header = parseDbfHeader(*bytes);
    // The memo file is read only when a field is a memo; a missing one reaches parseDbf as null.
    if (std::any_of(header.fields.begin(), header.fields.end(),
                    [](const DbfField& f) { return f.type == 'M'; }))
      dbt = readFile(sibling(path, ".dbt"));
    data = std::make_shared<DbfTableData>(path, parseDbf(*bytes, dbt ? &*dbt : nullptr));
  } catch (const DbfReadError&) {
    throw;
  } catch (const DbfBadValue& e) {
    throw DbfBadValue(e.row(), e.field(), e.value(), e.kind(), "table " + shortName(path) + ": ");
  } catch (const DbfError& e) {
    throw DbfError("table " + shortName(path) + ": " + e.what());
  }
  std::lock_guard lock(registryMutex());
  auto& slot = openTables()[path];
  if (auto existing = slot.lock()) return existing;  // opened meanwhile by another thread
  slot = data;
  return data;
}

// Being in memory is not enough: the table counts as open only while its openCount is above zero.
bool DbfTableData::isOpenAnywhere(const std::string& path) {
  std::shared_ptr<DbfTableData> data;
  {
    // Released after the lock: the last holder's release takes the lock
    // again to drop the table's entry.
    std::lock_guard lock(registryMutex());
    auto& tables = openTables();
    auto it = tables.find(path);
    if (it == tables.end()) return false;
    data = it->second.lock();
  }
  return data && data->openCount > 0;
}

// Matches entries by exact string or by filesystem::equivalent, so a table opened under another
// spelling of the same file is flushed too; an entry that equivalent cannot check is skipped. The
// tables are held and flushed after the lock is released, since flush writes files.
void DbfTableData::flushFile(const std::string& path) {
  std::vector<std::shared_ptr<DbfTableData>> held;
  {
    std::lock_guard lock(registryMutex());
    for (const auto& [key, weak] : openTables()) {
      std::error_code ec;
      if (key != path && !std::filesystem::equivalent(key, path, ec)) continue;
      if (auto data = weak.lock()) held.push_back(std::move(data));
    }
  }
  for (const auto& data : held) data->flush();
}

int DbfTableData::fieldIndex(std::string_view name) const {
  for (size_t i = 0; i < image_.fields.size(); ++i)
    if (sameAscii(image_.fields[i].name, name)) return static_cast<int>(i);
  return -1;
}

// Precondition: field is a memo field, else memoSlot_ is -1.
const std::string& DbfTableData::memo(uint32_t row, int field) const {
  return image_.memos[static_cast<size_t>(row) * memoCount_ + memoSlot_[field]];
}

// The column is rebuilt whole whenever its length differs from the row count, otherwise trusted.
// Blank or unreadable values become -HUGE_VAL, so they sort before any finite number.
const std::vector<double>& DbfTableData::numberColumn(int field) const {
  std::vector<double>& col = numCache_[field];
  if (col.size() != rowCount()) {
    col.resize(rowCount());
    const DbfField& d = image_.fields[field];
    for (uint32_t r = 0; r < rowCount(); ++r) {
      double v;
      col[r] = readDbfFieldNumber(d, rawField(r, field), v) ? v : -HUGE_VAL;
    }
  }
  return col;
}

// Only columns already built are touched; after an append a column one short grows to take the new
// row, so numberColumn's size check still holds.
void DbfTableData::numberCacheUpdate(uint32_t row) {
  for (size_t f = 0; f < numCache_.size(); ++f) {
    std::vector<double>& col = numCache_[f];
    if (col.empty()) continue;
    if (col.size() < rowCount()) col.resize(rowCount());
    double v;
    col[row] = readDbfFieldNumber(image_.fields[f], rawField(row, static_cast<int>(f)), v)
                   ? v
                   : -HUGE_VAL;
  }
}

// Unlike numberColumn, a null reads as 0 here, with *isNull set when asked.
double DbfTableData::number(uint32_t row, int field, bool* isNull) const {
  double v = 0;
  const bool ok = readDbfFieldNumber(image_.fields[field], rawField(row, field), v);
  if (isNull) *isNull = !ok;
  return ok ? v : 0.0;
}

// Key fields are compared in key order; character-like bytes compare by memcmp, so by byte value
// and case-sensitively.
int DbfTableData::compareRows(const Tag& tag, uint32_t a, uint32_t b) const {
  for (int f : tag.fieldIdx) {
    const DbfField& d = image_.fields[f];
    if (isCharLike(d.type)) {
      const int c = std::memcmp(rowPtr(a) + d.offset, rowPtr(b) + d.offset, d.width);
      if (c != 0) return c;
    } else {
      const std::vector<double>& col = numberColumn(f);
      if (col[a] < col[b]) return -1;
      if (col[a] > col[b]) return 1;
    }
  }
  return 0;
}

// Descending flips only the key comparison; ties fall back to ascending row number, so each row
// has exactly one place and a binary search for a row finds that row itself.
bool DbfTableData::lessRows(const Tag& tag, uint32_t a, uint32_t b) const {
  int c = compareRows(tag, a, b);
  if (tag.def.descending) c = -c;
  if (c != 0) return c < 0;
  return a < b;
}

// A negative tag means natural row order.
bool DbfTableData::rowLess(int tag, uint32_t a, uint32_t b) const {
  return tag < 0 ? a < b : lessRows(*tags_[tag], a, b);
}

// Throws before anything is added, so a failed tag leaves tags_ as it was; the new tag starts
// unbuilt and is sorted on its first settle.
int DbfTableData::makeTag(const DbfIndexDef& def) const {
  auto tag = std::make_unique<Tag>();
  tag->def = def;
  for (const std::string& f : def.keyFields()) {
    const int idx = fieldIndex(f);
    if (idx < 0) throw DbfError("index tag " + def.name + " names the unknown field " + f);
    tag->fieldIdx.push_back(idx);
  }
  if (tag->fieldIdx.empty()) throw DbfError("index tag " + def.name + " has no key");
  tags_.push_back(std::move(tag));
  return static_cast<int>(tags_.size()) - 1;
}

int DbfTableData::tagIndex(std::string_view name) const {
  for (size_t i = 0; i < tags_.size(); ++i)
    if (sameAscii(tags_[i]->def.name, name)) return static_cast<int>(i);
  // Without declared tags, a field name makes a tag from indexOn on first request, returning its
  // new position.
  if (!tagsDeclared_ && fieldIndex(name) >= 0) return makeTag(indexOn(std::string(name)));
  return -1;
}

int DbfTableData::tagForFirstField(std::string_view field) const {
  for (size_t i = 0; i < tags_.size(); ++i)
    if (sameAscii(tags_[i]->def.keyFields().front(), field)) return static_cast<int>(i);
  if (!tagsDeclared_ && fieldIndex(field) >= 0) return tagIndex(field);
  return -1;
}

// An unbuilt tag is sorted whole from live_, and pending is dropped since live_ already holds
// those rows. A built one sorts its pending rows, then inserts fewer than 16 one by one by binary
// search, or appends more and merges linearly. Example: 1000 ordered rows and 3 pending take three
// insertions; 40 pending take one merge.
void DbfTableData::settle(Tag& tag) {
  if (!tag.built) {
    tag.order = live_;
    tag.pending.clear();
    std::sort(tag.order.begin(), tag.order.end(),
              [&](uint32_t a, uint32_t b) { return lessRows(tag, a, b); });
    tag.built = true;
    return;
  }
  if (tag.pending.empty()) return;
  auto less = [&](uint32_t a, uint32_t b) { return lessRows(tag, a, b); };
  std::sort(tag.pending.begin(), tag.pending.end(), less);
  if (tag.pending.size() < 16) {
    for (uint32_t r : tag.pending)
      tag.order.insert(std::upper_bound(tag.order.begin(), tag.order.end(), r, less), r);
  } else {
    const size_t mid = tag.order.size();
    tag.order.insert(tag.order.end(), tag.pending.begin(), tag.pending.end());
    std::inplace_merge(tag.order.begin(), tag.order.begin() + mid, tag.order.end(), less);
  }
  tag.pending.clear();
}

// The reference stays valid only until the next change to the table.
const std::vector<uint32_t>& DbfTableData::order(int tag) {
  if (tag < 0) return live_;
  settle(*tags_[tag]);
  return tags_[tag]->order;
}

// Binary search gives the place the row has or would take; live_ is searched by row number alone.
size_t DbfTableData::positionOf(int tag, uint32_t row) {
  if (tag < 0) return std::lower_bound(live_.begin(), live_.end(), row) - live_.begin();
  Tag& t = *tags_[tag];
  settle(t);
  return std::lower_bound(t.order.begin(), t.order.end(), row,
                          [&](uint32_t a, uint32_t b) { return lessRows(t, a, b); }) -
         t.order.begin();
}

uint32_t DbfTableData::appendRow(const std::string& record, const std::vector<std::string>& memos) {
  if (static_cast<int>(record.size()) != image_.recordLength) throw DbfError("bad record size");
  const uint32_t row = rowCount();
  const size_t needed = image_.records.size() + record.size();
  if (needed > image_.records.capacity())
    image_.records.reserve(std::max(needed, image_.records.capacity() * 2));
  image_.records.append(record);
  // The deletion flag is forced to a space, so an appended record is live whatever the caller
  // passed.
  image_.records[static_cast<size_t>(row) * image_.recordLength] = ' ';
  for (size_t i = 0; i < image_.fields.size(); ++i)
    if (image_.fields[i].type == '+') numberAutoincrement(row, static_cast<int>(i));
  if (memoCount_ > 0) {
    // Missing memos become empty strings; extra ones are ignored.
    for (int k = 0; k < memoCount_; ++k)
      image_.memos.push_back(k < static_cast<int>(memos.size()) ? memos[k] : std::string());
  }
  numberCacheUpdate(row);
  live_.push_back(row);
  // Built tags queue the row as pending; unbuilt ones take it from live_ when first sorted.
  for (auto& tag : tags_)
    if (tag->built) tag->pending.push_back(row);
  ++version_;
  dirty_ = true;
  return row;
}

// A value given in the record moves the counter past it: with nextAuto 7, a given 12 makes it 13
// and a given 3 leaves it at 7. A blank field receives the counter's value.
void DbfTableData::numberAutoincrement(uint32_t row, int field) {
  DbfField& f = image_.fields[field];
  const int64_t next = f.nextAuto;
  double v;
  if (readDbfFieldNumber(f, rawField(row, field), v)) {
    // A value given by the caller: the counter moves past it.
    if (v >= static_cast<double>(next)) f.nextAuto = static_cast<uint32_t>(static_cast<int64_t>(v) + 1);
    return;
  }
  std::string bytes;
  // Past INT32_MAX or too wide for the field, the field stays blank and the counter stays put.
  if (next > INT32_MAX || !writeDbfFieldNumber(f, static_cast<double>(next), bytes)) return;
  std::memcpy(image_.records.data() + static_cast<size_t>(row) * image_.recordLength + f.offset,
              bytes.data(), bytes.size());
  f.nextAuto = static_cast<uint32_t>(next + 1);
}

// For each built tag whose key bytes change, the tag is settled so a pending row sits in order,
// the row is removed while its old bytes still fix its place, and it is reinserted after the copy.
// Unbuilt tags are skipped: they sort from scratch later.
void DbfTableData::updateRow(uint32_t row, const std::string& record,
                             const std::vector<std::string>& memos) {
  if (static_cast<int>(record.size()) != image_.recordLength) throw DbfError("bad record size");
  char* dst = image_.records.data() + static_cast<size_t>(row) * image_.recordLength;
  // A deleted row is in no tag order, so it is neither removed nor reinserted.
  const bool deleted = dst[0] == '*';
  std::vector<Tag*> moved;
  for (auto& tag : tags_) {
    if (!tag->built) continue;
    bool changed = false;
    for (int f : tag->fieldIdx) {
      const DbfField& d = image_.fields[f];
      if (std::memcmp(dst + d.offset, record.data() + d.offset, d.width) != 0) changed = true;
    }
    if (!changed) continue;
    settle(*tag);
    if (!deleted) {
      Tag& t = *tag;
      auto less = [&](uint32_t a, uint32_t b) { return lessRows(t, a, b); };
      auto it = std::lower_bound(t.order.begin(), t.order.end(), row, less);
      if (it != t.order.end() && *it == row) t.order.erase(it);
    }
    moved.push_back(tag.get());
  }
  // Must follow the removals, which found the row by its old key bytes. Byte 0, the deletion flag,
  // is not copied, so an update neither deletes nor restores a row.
  std::memcpy(dst + 1, record.data() + 1, image_.recordLength - 1);
  // Only the memos passed replace the first ones; later memos keep their text.
  for (int k = 0; k < memoCount_ && k < static_cast<int>(memos.size()); ++k)
    image_.memos[static_cast<size_t>(row) * memoCount_ + k] = memos[k];
  // Before reinsertion: lessRows reads numeric keys from the cache, which must hold the new
  // values.
  numberCacheUpdate(row);
  if (!deleted) {
    for (Tag* t : moved) {
      auto less = [&](uint32_t a, uint32_t b) { return lessRows(*t, a, b); };
      t->order.insert(std::upper_bound(t->order.begin(), t->order.end(), row, less), row);
    }
  }
  ++version_;
  dirty_ = true;
}

void DbfTableData::deleteRow(uint32_t row) {
  // Out-of-range or already deleted rows are left alone.
  if (row >= rowCount() || isDeleted(row)) return;
  for (auto& tag : tags_) {
    if (!tag->built) continue;
    // Settling first merges a pending row so the search below can find and remove it.
    settle(*tag);
    Tag& t = *tag;
    auto less = [&](uint32_t a, uint32_t b) { return lessRows(t, a, b); };
    auto it = std::lower_bound(t.order.begin(), t.order.end(), row, less);
    if (it != t.order.end() && *it == row) t.order.erase(it);
  }
  auto it = std::lower_bound(live_.begin(), live_.end(), row);
  if (it != live_.end() && *it == row) live_.erase(it);
  // The record stays in the buffer marked '*', so later rows keep their numbers until the file is
  // rewritten.
  image_.records[static_cast<size_t>(row) * image_.recordLength] = '*';
  ++version_;
  dirty_ = true;
}

void DbfTableData::clear() {
  // Emptying a table that holds no record changes nothing its files hold:
  // they are not written again for it.
  const bool held = !image_.records.empty() || !image_.memos.empty();
  image_.records.clear();
  image_.memos.clear();
  live_.clear();
  // Tags become unbuilt so their next use sorts the empty live_; the autoincrement counters are
  // kept, so numbering continues.
  for (auto& tag : tags_) {
    tag->order.clear();
    tag->pending.clear();
    tag->built = false;
  }
  for (auto& col : numCache_) col.clear();
  ++version_;
  if (held) dirty_ = true;
}

// Turns search values into what compareProbe compares: field-wide padded bytes for character-like
// fields, doubles for others. Precondition: tag is not negative.
DbfTableData::Probe DbfTableData::makeProbe(int tag, const std::vector<DbfValue>& values) const {
  Probe p;
  const std::vector<int>& fields = tags_[tag]->fieldIdx;
  std::vector<DbfValue> vals = values;
  // One text against an expression of text fields: spread it over them.
  if (vals.size() == 1 && fields.size() > 1 && vals[0].kind() == DbfValue::Kind::Text &&
      std::all_of(fields.begin(), fields.end(),
                  [&](int f) { return isCharLike(image_.fields[f].type); })) {
    // Example: key widths 3 and 5 with "ABCDEFGH" give "ABC" and "DEFGH"; "AB" gives "AB" and an
    // empty second value.
    std::string text = vals[0].text();
    vals.clear();
    size_t at = 0;
    for (int f : fields) {
      const size_t w = image_.fields[f].width;
      vals.emplace_back(at < text.size() ? text.substr(at, w) : std::string());
      at += w;
    }
  }
  // Fewer values than key fields make a partial key matching on the leading fields; extra values
  // are dropped.
  p.count = std::min(vals.size(), fields.size());
  p.padded.resize(p.count);
  p.numbers.assign(p.count, -HUGE_VAL);
  p.nulls.assign(p.count, false);
  for (size_t i = 0; i < p.count; ++i) {
    const DbfField& d = image_.fields[fields[i]];
    const DbfValue& v = vals[i];
    if (isCharLike(d.type)) {
      std::string s;
      if (v.kind() == DbfValue::Kind::Text) s = v.text();
      else if (v.kind() == DbfValue::Kind::Boolean) s = v.number() != 0 ? "T" : "F";
      else if (v.kind() == DbfValue::Kind::Number) {
        // A number becomes text through %g, so 12.5 is "12.5" and 1e20 is "1e+20"; other kinds
        // leave the value blank.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v.number());
        s = buf;
      }
      // Longer text is cut to the field's width, so it matches on its first width bytes.
      s.resize(d.width, ' ');
      p.padded[i] = std::move(s);
    } else {
      double n = -HUGE_VAL;
      if (v.kind() == DbfValue::Kind::Number || v.kind() == DbfValue::Kind::Boolean) n = v.number();
      else if (v.kind() == DbfValue::Kind::Text && !parseDbfFieldText(d, v.text(), n)) {
        // Blank text becomes -HUGE_VAL and matches blank numbers; other non-numeric text throws,
        // its bytes converted from cp1252 for the message.
        if (!trimRight(v.text()).empty())
          throw DbfError("\"" + cp1252ToUtf8(v.text()) + "\" is not a number for field " + d.name);
        n = -HUGE_VAL;
      }
      p.numbers[i] = n;
    }
  }
  return p;
}

int DbfTableData::compareProbe(int tag, uint32_t row, const Probe& probe) const {
  const Tag& t = *tags_[tag];
  int c = 0;
  // Only probe.count fields are compared, so a short probe equals a whole run of rows; descending
  // flips the sign as lessRows does.
  for (size_t i = 0; i < probe.count && c == 0; ++i) {
    const int f = t.fieldIdx[i];
    const DbfField& d = image_.fields[f];
    if (isCharLike(d.type)) {
      c = std::memcmp(rowPtr(row) + d.offset, probe.padded[i].data(), d.width);
    } else {
      const double v = numberColumn(f)[row];
      c = v < probe.numbers[i] ? -1 : (v > probe.numbers[i] ? 1 : 0);
    }
  }
  return t.def.descending ? -c : c;
}

// partition_point works because the order is sorted by the same comparison: lowerBound is the
// first row not below the probe, upperBound the first above it. Example: keys 1,2,2,3 and probe 2
// give 1 and 3, two matches.
size_t DbfTableData::lowerBound(int tag, const Probe& probe) {
  const std::vector<uint32_t>& o = order(tag);
  return std::partition_point(o.begin(), o.end(),
                              [&](uint32_t r) { return compareProbe(tag, r, probe) < 0; }) -
         o.begin();
}

size_t DbfTableData::upperBound(int tag, const Probe& probe) {
  const std::vector<uint32_t>& o = order(tag);
  return std::partition_point(o.begin(), o.end(),
                              [&](uint32_t r) { return compareProbe(tag, r, probe) <= 0; }) -
         o.begin();
}

void DbfTableData::flush() {
  // dirty_ is cleared only after a successful write, so a throw leaves the table dirty for the
  // next flush.
  if (!dirty_) return;
  writeTableFiles(path_, image_);
  dirty_ = false;
}

void DbfTableData::rememberIndexes(const std::string& path, std::vector<DbfIndexDef> indexes) {
  std::lock_guard lock(registryMutex());
  // Replaces any earlier definitions for the path; tables already open keep their tags.
  indexRegistry()[path] = std::move(indexes);
}

std::optional<std::vector<DbfIndexDef>> DbfTableData::rememberedIndexes(const std::string& path) {
  std::lock_guard lock(registryMutex());
  auto& reg = indexRegistry();
  auto it = reg.find(path);
  if (it == reg.end()) return std::nullopt;
  return it->second;
}

void DbfTableData::forgetIndexes(const std::string& path) {
  std::lock_guard lock(registryMutex());
  indexRegistry().erase(path);
}

// ---------------------------------------------------------------------------
// DbfDatabase

DbfDatabase::DbfDatabase(std::string folder) : folder_(std::move(folder)) {}

DbfDatabase::~DbfDatabase() {
  // Copied before closing, since closing cursors may change cursors_; each cursor listed at the
  // start is then told the database is gone.
  const std::vector<DbfCursor*> cursors = cursors_;
  try {
    closeAll();
  } catch (const DbfError&) {
    // A table that cannot be written at exit has already been reported by
    // the close that failed; nothing more can be done here.
  }
  for (DbfCursor* c : cursors) c->forgetDatabase();
}

void DbfDatabase::setFolder(std::string folder) {
  // When a close throws, the folder is left as it was.
  closeAll();
  folder_ = std::move(folder);
}

void DbfDatabase::refreshCursors(const std::string& tableName) {
  // Case is ignored through std::tolower, which follows the C locale's idea of letters.
  auto mismo = [&tableName](const std::string& otro) {
    return otro.size() == tableName.size() &&
           std::equal(otro.begin(), otro.end(), tableName.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  // A copy is iterated, since refreshing may change cursors_; only open cursors browsing a table
  // of that name refresh.
  std::vector<DbfCursor*> copy = cursors_;
  for (DbfCursor* c : copy)
    if (c->isOpen() && c->state() == DbfState::Browse && mismo(c->tableName())) c->refresh();
}

void DbfDatabase::closeAll() {
  std::vector<DbfCursor*> copy = cursors_;
  std::string firstError;
  // Each cursor is closed even after a failure; the first failure's message is thrown once all
  // were tried.
  for (DbfCursor* c : copy) {
    try {
      c->close();
    } catch (const DbfError& e) {
      if (firstError.empty()) firstError = e.what();
    }
  }
  if (!firstError.empty()) throw DbfError(firstError);
}

void DbfDatabase::flushAll() {
  for (DbfCursor* c : cursors_) c->flush();
}

std::string DbfDatabase::pathOf(const std::string& tableName) const {
  std::string name = tableName;
  // ".dbf" is added only when the file-name part has no dot, so a folder named with a dot does not
  // count; "T3M" becomes "T3M.dbf", which findFileNoCase may resolve to an existing "T3M.DBF".
  if (fileNameOf(name).find('.') == std::string::npos) name += ".dbf";
  return findFileNoCase(folder_, name);
}

bool DbfDatabase::tableExists(const std::string& tableName) const {
  return fileExists(pathOf(tableName));
}

void DbfDatabase::createTable(const std::string& tableName, std::vector<DbfField> fields,
                              std::vector<DbfIndexDef> indexes, std::optional<DbfLevel> level,
                              Durability durability) {
  const std::string old = pathOf(tableName);
  // A table held by any cursor is refused before anything is written.
  if (DbfTableData::isOpenAnywhere(old))
    throw DbfError("table " + shortName(old) + " is in use");
  DbfImage image = emptyImage(std::move(fields), level);
  checkIndexes(image.fields, indexes);

  std::string name = tableName;
  if (fileNameOf(name).find('.') == std::string::npos) name += ".dbf";
  const std::string path = joinPath(folder_, name);
  // The new files replace the old ones only once they are whole: a failed
  // creation leaves the old table as it was.
  writeTableFiles(path, image, durability);
  // When the old file is spelt otherwise, the new one is written under the given spelling and the
  // old one removed.
  if (old != path) removeIfPresent(old);
  // The old table's name differs from the new one at most in case, so
  // writing the new memo file removed the old one.
  if (image.memoFieldCount() == 0) removeSiblings(path, ".dbt");
  removeSiblings(path, ".mdx");
  // Forgetting the old path's indexes lets a table created without tags fall back to one-field
  // tags.
  DbfTableData::forgetIndexes(old);
  // A table created without tags keeps the implicit one-per-field tags.
  if (!indexes.empty()) DbfTableData::rememberIndexes(path, std::move(indexes));
}

// Returns true when the existing file is already byte for byte what a creation with these fields
// would write, with no memo or index file beside it, so the caller can keep it; the indexes are
// then remembered. Any doubt gives false.
bool DbfDatabase::keepEmptyTable(const std::string& tableName, std::vector<DbfField> fields,
                                 std::vector<DbfIndexDef> indexes, std::optional<DbfLevel> level) {
  std::string name = tableName;
  if (fileNameOf(name).find('.') == std::string::npos) name += ".dbf";
  const std::string path = joinPath(folder_, name);
  // The file must be spelt as given (a creation would rename it) and be no
  // table that some cursor holds.
  if (pathOf(tableName) != path || DbfTableData::isOpenAnywhere(path)) return false;
  const DbfImage image = emptyImage(std::move(fields), level);
  if (image.memoFieldCount() > 0) return false;
  checkIndexes(image.fields, indexes);
  std::string dbt, bytes;
  serializeDbf(image, &dbt, bytes);
  const FileRead check = checkFileBeforeReading(path, maxTableFileBytes);
  // The size is checked first, so a differing file is seldom read whole.
  if (check.status != ReadStatus::Read || check.size != bytes.size()) return false;
  const std::optional<std::string> held = readFile(path);
  if (!held || *held != bytes) return false;
  // A creation removes the memo and index files beside the table.
  if (fileExists(sibling(path, ".dbt")) || fileExists(sibling(path, ".mdx"))) return false;
  if (!indexes.empty()) DbfTableData::rememberIndexes(path, std::move(indexes));
  return true;
}

void DbfDatabase::createTableLike(const std::string& tableName, const DbfDatabase& source,
                                  const std::string& sourceName) {
  DbfStructure s = source.structure(sourceName);
  // Remembered indexes come along with the structure; durability is the default.
  createTable(tableName, std::move(s.fields), std::move(s.indexes), s.level);
}

void DbfDatabase::emptyTable(const std::string& tableName) {
  const std::string path = pathOf(tableName);
  // A table in memory is emptied through the shared data, so its holders see no rows, then written
  // at once.
  if (DbfTableData::isOpenAnywhere(path)) {
    auto data = DbfTableData::open(path);
    data->clear();
    data->flush();
    return;
  }
  // Otherwise only the header is read and rewritten without rows, keeping the level, language
  // driver and fields.
  auto bytes = readHeader(path);
  if (!bytes) throw DbfError("table " + shortName(path) + " not found");
  DbfHeader h;
  try {
    h = parseDbfHeader(*bytes, true);
  } catch (const DbfError& e) {
    throw DbfError("table " + shortName(path) + ": " + e.what());
  }
  DbfImage image;
  image.level = h.level;
  image.languageDriver = h.languageDriver;
  image.fields = h.fields;
  image.recordLength = h.fields.back().offset + h.fields.back().width;
  writeTableFiles(path, image);
}

void DbfDatabase::deleteTable(const std::string& tableName) {
  const std::string path = pathOf(tableName);
  if (DbfTableData::isOpenAnywhere(path))
    throw DbfError("table " + shortName(path) + " is in use");
  if (!fileExists(path)) throw DbfError("table " + shortName(path) + " not found");
  // Memo and index files go first, the table last, so a table found on disk still has its memo
  // file if the removal stops midway.
  removeSiblings(path, ".dbt");
  removeSiblings(path, ".mdx");
  removeIfPresent(path);
  DbfTableData::forgetIndexes(path);
}

void DbfDatabase::renameTable(const std::string& from, const std::string& to) {
  const std::string src = pathOf(from);
  if (DbfTableData::isOpenAnywhere(src))
    throw DbfError("table " + shortName(src) + " is in use");
  if (!fileExists(src)) throw DbfError("table " + shortName(src) + " not found");
  const std::string oldDest = pathOf(to);
  if (DbfTableData::isOpenAnywhere(oldDest))
    throw DbfError("table " + shortName(oldDest) + " is in use");
  std::string name = to;
  if (fileNameOf(name).find('.') == std::string::npos) name += ".dbf";
  const std::string dest = joinPath(folder_, name);
  const std::string srcMemo = sibling(src, ".dbt");
  // The old destination and its files are removed only when it is another file than the source;
  // the source's memo file is spared even when it sits under the destination's name.
  if (oldDest != src) {
    removeIfPresent(oldDest);
    removeSiblings(oldDest, ".dbt", srcMemo);
    removeSiblings(oldDest, ".mdx");
  }
  // The source's index files are removed rather than renamed.
  removeSiblings(src, ".mdx");
  std::error_code ec;
  std::filesystem::rename(src, dest, ec);
  if (ec) throw DbfError("cannot rename table " + shortName(src) + ": " + ec.message());
  if (fileExists(srcMemo))
    std::filesystem::rename(srcMemo, joinPath(folder_, siblingName(dest, ".dbt")), ec);
  // Remembered indexes move from the old path to the new one.
  if (auto defs = DbfTableData::rememberedIndexes(src)) {
    DbfTableData::forgetIndexes(src);
    DbfTableData::rememberIndexes(dest, std::move(*defs));
  }
}

DbfStructure DbfDatabase::structure(const std::string& tableName) const {
  const std::string path = pathOf(tableName);
  // Only the header is read; a table in memory is not consulted.
  auto bytes = readHeader(path);
  if (!bytes) throw DbfError("table " + shortName(path) + " not found");
  DbfStructure s;
  try {
    const DbfHeader h = parseDbfHeader(*bytes, true);
    s.level = h.level;
    s.fields = h.fields;
  } catch (const DbfError& e) {
    throw DbfError("table " + shortName(path) + ": " + e.what());
  }
  if (auto defs = DbfTableData::rememberedIndexes(path)) s.indexes = *defs;
  return s;
}

void DbfDatabase::attach(DbfCursor* cursor) {
  // A cursor attached twice is listed once.
  if (std::find(cursors_.begin(), cursors_.end(), cursor) == cursors_.end())
    cursors_.push_back(cursor);
}

void DbfDatabase::detach(DbfCursor* cursor) {
  cursors_.erase(std::remove(cursors_.begin(), cursors_.end(), cursor), cursors_.end());
}

}  // namespace platform
