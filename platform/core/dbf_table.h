#pragma once
// dBase tables in memory and the databases (folders) that hold them.
//
// One DbfTableData holds the rows of one open file, shared by every cursor
// open on that file (whatever the database object or the case of the name
// used to reach it). Rows stay in their compact file form; index tags are
// sorted vectors of row numbers, kept up to date as rows change, and built
// only when a cursor first walks them. The file is rewritten with one
// buffered atomic write when the last cursor on it closes, or on flush().
//
// We write no production index file: the tags of a table live in memory.
// The tags a table was created with are remembered for its file for the
// life of the process; a table whose tags are unknown (a file made by
// another program or an earlier run) offers one ascending tag per field,
// named like the field.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/dbf_format.h"
#include "platform/core/files.h"

namespace platform {

class DbfCursor;

// A typed value for key searches, ranges and filters.
class DbfValue {
 public:
  enum class Kind { Null, Text, Number, Boolean };
  DbfValue() = default;
  DbfValue(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
  DbfValue(const char* text) : kind_(Kind::Text), text_(text) {}
  DbfValue(double n) : kind_(Kind::Number), number_(n) {}
  DbfValue(int n) : kind_(Kind::Number), number_(n) {}
  static DbfValue boolean(bool b) {
    DbfValue v;
    v.kind_ = Kind::Boolean;
    v.number_ = b ? 1 : 0;
    return v;
  }
  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  double number() const { return number_; }

 private:
  Kind kind_ = Kind::Null;
  std::string text_;
  double number_ = 0;
};

// The structure of a table: its fields in order and its index tags.
struct DbfStructure {
  DbfLevel level = DbfLevel::Dbase3;
  std::vector<DbfField> fields;
  std::vector<DbfIndexDef> indexes;

  int fieldCount() const { return static_cast<int>(fields.size()); }
  int fieldIndex(std::string_view name) const;  // -1 when absent; ignores case
  bool hasField(std::string_view name) const { return fieldIndex(name) >= 0; }
  // Same field names, kinds, widths and decimals in the same order.
  bool sameFields(const DbfStructure& other) const;
};

class DbfTableData {
 public:
  // The shared data of the table file at path, read on first use.
  static std::shared_ptr<DbfTableData> open(const std::string& path);
  // Whether some cursor holds the table at path open now.
  static bool isOpenAnywhere(const std::string& path);
  // Writes the rows held in memory for the file at path (under whatever
  // spelling of the path it was opened) to that file, so that a reader of
  // its bytes sees them. Nothing when no open table holds that file.
  // Throws DbfError.
  static void flushFile(const std::string& path);
  ~DbfTableData();

  const std::string& path() const { return path_; }
  const std::vector<DbfField>& fields() const { return image_.fields; }
  int fieldIndex(std::string_view name) const;
  DbfLevel level() const { return image_.level; }
  int recordLength() const { return image_.recordLength; }

  uint32_t rowCount() const { return image_.recordCount(); }
  bool isDeleted(uint32_t row) const { return rowPtr(row)[0] == '*'; }
  const char* rowPtr(uint32_t row) const {
    return image_.records.data() + static_cast<size_t>(row) * image_.recordLength;
  }
  std::string_view rawField(uint32_t row, int field) const {
    return {rowPtr(row) + image_.fields[field].offset,
            static_cast<size_t>(image_.fields[field].width)};
  }
  const std::string& memo(uint32_t row, int field) const;
  int memoSlot(int field) const { return memoSlot_[field]; }
  int memoCount() const { return memoCount_; }

  // A blank record (deletion flag clear, every field blank: blanks, or zero
  // bytes in binary fields).
  const std::string& blankRecord() const { return blank_; }
  // Appends a row. A blank autoincrement field gets the table's next value.
  uint32_t appendRow(const std::string& record, const std::vector<std::string>& memos);
  void updateRow(uint32_t row, const std::string& record, const std::vector<std::string>& memos);
  void deleteRow(uint32_t row);
  void clear();  // every row removed, fields and tags kept

  // Index tags. Tag -1 is the physical order of the live rows.
  int tagIndex(std::string_view name) const;             // -1 when there is no such tag
  int tagForFirstField(std::string_view field) const;    // -1 when none
  const DbfIndexDef& tagDef(int tag) const { return tags_[tag]->def; }
  int tagCount() const { return static_cast<int>(tags_.size()); }
  const std::vector<int>& tagFields(int tag) const { return tags_[tag]->fieldIdx; }
  bool tagDescending(int tag) const { return tags_[tag]->def.descending; }
  const std::vector<uint32_t>& order(int tag);
  // Strict order of two rows in a tag (key, then row number).
  bool rowLess(int tag, uint32_t a, uint32_t b) const;
  // Position of row in order(tag): its index, or where it would stand.
  size_t positionOf(int tag, uint32_t row);

  // Key probes: values compared with the key fields of a tag in order. One
  // text value against an expression tag of text fields is split across them.
  struct Probe {
    std::vector<std::string> padded;  // per compared field, for text fields
    std::vector<double> numbers;      // per compared field, for numeric fields
    std::vector<bool> nulls;
    size_t count = 0;
  };
  Probe makeProbe(int tag, const std::vector<DbfValue>& values) const;
  // <0, 0, >0: the row's key against the probe in the tag's direction.
  int compareProbe(int tag, uint32_t row, const Probe& probe) const;
  size_t lowerBound(int tag, const Probe& probe);  // first position not before the probe
  size_t upperBound(int tag, const Probe& probe);  // first position after the probe

  // Numeric value of a row's field (numeric, float and blank-tolerant).
  double number(uint32_t row, int field, bool* isNull = nullptr) const;

  // Bumped by every change of rows or order; cursors compare it to know when
  // their cached position must be looked up again.
  uint64_t version() const { return version_; }

  bool dirty() const { return dirty_; }
  // Writes the table to its file when it has changes. Throws DbfError.
  void flush();

  // Index definitions remembered per file path (see the file comment).
  static void rememberIndexes(const std::string& path, std::vector<DbfIndexDef> indexes);
  static std::optional<std::vector<DbfIndexDef>> rememberedIndexes(const std::string& path);
  static void forgetIndexes(const std::string& path);

  // Cursors opened on the table; the last one to close flushes it.
  int openCount = 0;

  DbfTableData(std::string path, DbfImage image);

 private:
  struct Tag {
    DbfIndexDef def;
    std::vector<int> fieldIdx;
    bool built = false;
    std::vector<uint32_t> order;
    std::vector<uint32_t> pending;  // appended rows not yet merged in
  };
  int compareRows(const Tag& tag, uint32_t a, uint32_t b) const;
  bool lessRows(const Tag& tag, uint32_t a, uint32_t b) const;
  void settle(Tag& tag);
  void settleLive();
  int makeTag(const DbfIndexDef& def) const;
  void numberCacheUpdate(uint32_t row);
  const std::vector<double>& numberColumn(int field) const;
  void numberAutoincrement(uint32_t row, int field);

  std::string path_;
  DbfImage image_;
  std::string blank_;
  std::vector<int> memoSlot_;
  int memoCount_ = 0;
  bool tagsDeclared_ = false;
  mutable std::vector<std::unique_ptr<Tag>> tags_;
  std::vector<uint32_t> live_;  // physical order of live rows
  std::vector<uint32_t> livePending_;
  mutable std::vector<std::vector<double>> numCache_;  // per field, empty until used
  uint64_t version_ = 1;
  bool dirty_ = false;
};

// A database: a folder of tables ("alias"). Table names are matched without
// regard to case; a name without extension gets ".dbf".
class DbfDatabase {
 public:
  explicit DbfDatabase(std::string folder = {});
  ~DbfDatabase();
  DbfDatabase(const DbfDatabase&) = delete;
  DbfDatabase& operator=(const DbfDatabase&) = delete;

  const std::string& folder() const { return folder_; }
  // Closes every cursor opened through this database, then points it at
  // another folder.
  void setFolder(std::string folder);
  // Closes every cursor opened through this database.
  void closeAll();
  // Writes every open table of this database that has changes.
  void flushAll();
  // Lets every open cursor on the table that is not editing see the rows
  // another cursor wrote (its views are told).
  void refreshCursors(const std::string& tableName);

  // The path of the table's .dbf: the existing file whatever its case, else
  // the name as given.
  std::string pathOf(const std::string& tableName) const;
  bool tableExists(const std::string& tableName) const;

  // Creates an empty table, replacing an existing one (its .dbf, .dbt and
  // .mdx are deleted first). The level is chosen from the field names unless
  // given. A Scratch table (one remade whenever it is needed) is written
  // without flushing it to the disk (files.h). Throws DbfError when the
  // table is open or cannot be written.
  void createTable(const std::string& tableName, std::vector<DbfField> fields,
                   std::vector<DbfIndexDef> indexes = {},
                   std::optional<DbfLevel> level = std::nullopt,
                   Durability durability = Durability::Durable);
  // Whether the table's file already holds what createTable would write for
  // these fields (no row, the header dated today), spelt as tableName is,
  // with no memo or index file beside it and no cursor open on it: then the
  // tags are remembered for it as createTable would, and true tells a
  // caller that re-creates the table that its files need no rewrite.
  // Nothing changes when false.
  bool keepEmptyTable(const std::string& tableName, std::vector<DbfField> fields,
                      std::vector<DbfIndexDef> indexes = {}, std::optional<DbfLevel> level = std::nullopt);
  // Creates an empty table with the fields and tags of another table.
  void createTableLike(const std::string& tableName, const DbfDatabase& source,
                       const std::string& sourceName);
  // Removes every row and keeps the structure; works on an open table too
  // (its cursors see the empty table after a refresh).
  void emptyTable(const std::string& tableName);
  // Deletes the table's .dbf, .dbt and .mdx. Throws DbfError when it is open.
  void deleteTable(const std::string& tableName);
  // Renames the table's files. Throws DbfError when it is open or missing.
  void renameTable(const std::string& from, const std::string& to);
  // Fields and tags of a table, read from its header. Throws DbfError.
  DbfStructure structure(const std::string& tableName) const;

  // Used by the cursors.
  void attach(DbfCursor* cursor);
  void detach(DbfCursor* cursor);

 private:
  std::string folder_;
  std::vector<DbfCursor*> cursors_;
};

}  // namespace platform
