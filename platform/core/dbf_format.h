#pragma once
// The dBase table file format: headers of dBase III/IV and of level 7,
// field descriptors, records with their deletion flag, and the .dbt memo
// file. Plain C++ so that headless code can write tables too.
//
// A table is held in memory in its file form: one byte string of records,
// each starting with the deletion flag (' ' or '*'), the fields following at
// fixed offsets. Memo texts are kept apart, one per row and memo field; the
// record holds their block numbers only in the file.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/files.h"

namespace platform {

// Every failure of the table layer: a bad file, a missing table, a value
// that does not fit, an operation in the wrong state. what() is UTF-8: the
// paths as the file system spells them, a stored value converted from code
// page 1252.
class DbfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest table or memo file the table layer reads: a table is held in
// memory whole, and the largest the program writes at its tables'
// capacities (20,000 sessions or 10,000 lines, records of at most a few
// hundred bytes) stays far below 64 MB, as do the exchange tables of a
// school. A larger file, and one that is no regular file (a folder, a FIFO,
// a device), is refused before it is read (DbfReadError).
inline constexpr uint64_t maxTableFileBytes = 256ull << 20;

// A table or memo file refused before it was read: the file, what it was
// found to be (read().status NotAFile or TooLarge, read().size) and the
// limit it was held to.
class DbfReadError : public DbfError {
 public:
  DbfReadError(const std::string& what, std::string path, FileRead read, uint64_t limit)
      : DbfError(what), path_(std::move(path)), read_(std::move(read)), limit_(limit) {}
  const std::string& path() const { return path_; }
  const FileRead& read() const { return read_; }
  uint64_t limit() const { return limit_; }

 private:
  std::string path_;
  FileRead read_;
  uint64_t limit_;
};

// A field asked for by its name that the table lacks: the table and the
// field, for a message in the program's language.
class DbfMissingField : public DbfError {
 public:
  DbfMissingField(std::string table, std::string field)
      : DbfError("table " + table + " has no field " + field), table_(std::move(table)), field_(std::move(field)) {}
  const std::string& table() const { return table_; }
  const std::string& field() const { return field_; }

 private:
  std::string table_, field_;
};

// A stored value that is none of its field's kind: its row (from 1), the
// field, the value as stored (UTF-8) and the kind. what() begins with
// prefix ("table T.DBF: ").
class DbfBadValue : public DbfError {
 public:
  DbfBadValue(uint32_t row, std::string field, std::string value, char kind, const std::string& prefix = {})
      : DbfError(prefix + "row " + std::to_string(row) + ", field " + field + ": \"" + value + "\" is not a value of kind " +
                 std::string(1, kind)),
        row_(row),
        field_(std::move(field)),
        value_(std::move(value)),
        kind_(kind) {}
  uint32_t row() const { return row_; }
  const std::string& field() const { return field_; }
  const std::string& value() const { return value_; }
  char kind() const { return kind_; }

 private:
  uint32_t row_;
  std::string field_, value_;
  char kind_;
};

// A table or memo file that could not be written (a full disk, a read-only
// folder): the file, the step and the system's reason, for a message in the
// program's language. The file on disk is as it was before the write.
class DbfWriteError : public DbfError {
 public:
  DbfWriteError(const std::string& what, WriteFailure failure) : DbfError(what), failure_(std::move(failure)) {}
  const WriteFailure& failure() const { return failure_; }

 private:
  WriteFailure failure_;
};

enum class DbfLevel {
  Dbase3,  // version byte 0x03 (0x83 with memo, dBase III memo blocks)
  Dbase4,  // version byte 0x03 with dBase IV memo blocks (0x8B)
  Level7,  // version byte 0x04 (0x8C with memo): 48-byte descriptors
};

struct DbfField {
  std::string name;  // stored upper case; up to 10 characters below level 7, 32 at level 7
  // C character, N numeric, F float, L logical, D date, M memo; at level 7
  // also the binary kinds I long, + autoincrement long, O double, @ timestamp
  char type = 'C';
  int width = 0;
  int decimals = 0;
  int offset = 0;    // position in the record (the deletion flag is at 0); set by layoutFields
  uint32_t nextAuto = 0;  // + fields: the value the next appended row gets (0: not known)

  bool sameShape(const DbfField& o) const {
    return name == o.name && type == o.type && width == o.width && decimals == o.decimals;
  }
};

DbfField charField(std::string name, int width);
DbfField numericField(std::string name, int width, int decimals = 0);
DbfField floatField(std::string name, int width, int decimals);
DbfField logicalField(std::string name);
DbfField dateField(std::string name);
DbfField memoField(std::string name);
DbfField longField(std::string name);  // level 7 only, as the other binary kinds

// Kinds whose value is a number: N and F hold it as text, the binary level 7
// kinds I, + and O as a 4-byte integer or an 8-byte double, and @ as an
// 8-byte double of milliseconds (see dbfTimestampText).
bool isNumericKind(char type);
bool isBinaryKind(char type);

// An index tag: a name, a key (one field name, or field names joined by '+'
// for an expression tag such as "TURNO+NIVEL+CURSO+GRUPO") and its order.
struct DbfIndexDef {
  std::string name;
  std::string expression;
  bool descending = false;

  std::vector<std::string> keyFields() const;  // the expression split at '+', trimmed, upper case
};

DbfIndexDef indexOn(std::string field, bool descending = false);
DbfIndexDef expressionIndex(std::string name, std::string expression);

// Code page mark of Windows code page 1252 in the header's language byte.
constexpr unsigned char kDbfCodePage1252 = 0x03;

// A whole table in its file form.
struct DbfImage {
  DbfLevel level = DbfLevel::Dbase3;
  unsigned char languageDriver = kDbfCodePage1252;
  std::vector<DbfField> fields;
  int recordLength = 1;            // including the deletion flag
  std::string records;             // recordCount() * recordLength bytes
  std::vector<std::string> memos;  // row * memoFieldCount() + k, k-th memo field in field order

  uint32_t recordCount() const {
    return recordLength > 0 ? static_cast<uint32_t>(records.size() / recordLength) : 0;
  }
  int memoFieldCount() const;
};

// Checks names, kinds and widths, upper-cases the names and sets each
// field's offset. Returns the record length (deletion flag included).
// Throws DbfError naming the bad field.
int layoutFields(std::vector<DbfField>& fields, DbfLevel level);

// The level a new table gets: level 7 when a field name is longer than 10
// characters or a field is of a binary kind, else dBase III (dBase IV memo
// blocks when it has memo fields).
DbfLevel levelFor(const std::vector<DbfField>& fields);

// Reads a table file. dbt is the content of the memo file, or null when
// there is none (an error when the table has memo fields). Every size,
// count, offset and block number is checked against the bytes present; a
// bad file throws DbfError with the reason.
DbfImage parseDbf(std::string_view dbf, const std::string* dbt);

// Only the header: level, fields and record count, checked as above.
struct DbfHeader {
  DbfLevel level = DbfLevel::Dbase3;
  unsigned char languageDriver = 0;
  bool hasMemo = false;
  bool productionIndexFlag = false;
  uint32_t recordCount = 0;
  int headerLength = 0;
  int recordLength = 0;
  std::vector<DbfField> fields;
};
// headerOnly: dbf holds the header alone, so the records are not checked
// against its length.
DbfHeader parseDbfHeader(std::string_view dbf, bool headerOnly = false);

// The bytes of the table file and, when the table has memo fields, of its
// memo file (dbt is left empty otherwise). The production-index flag is
// clear; the file ends with the end-of-file mark 0x1A.
std::string serializeDbf(const DbfImage& image, std::string* dbt);
// The same into out, reusing its capacity.
void serializeDbf(const DbfImage& image, std::string* dbt, std::string& out);

// Field values in their stored form.
// Text of a character field without its trailing blanks.
std::string_view trimRight(std::string_view s);
// Number in a numeric field: false when blank or not a finite number ("nan"
// and "inf" are not numbers).
bool parseDbfNumber(std::string_view raw, double& value);
// A number laid out right-aligned in width characters with the field's
// decimals; false when it does not fit.
bool formatDbfNumber(double value, int width, int decimals, std::string& out);

// The number in the stored bytes of a field of a numeric kind: false when
// blank or not a finite number (a timestamp outside the years 1 to 9999).
// Binary kinds are stored big-endian with the sign bit flipped (negative
// doubles inverted), so that their bytes sort as their values; a field of
// zero bytes is blank.
bool readDbfFieldNumber(const DbfField& field, std::string_view raw, double& value);
// The stored bytes of a number in a field of a numeric kind; false when it
// does not fit (too wide, not finite, beyond a long, not a valid timestamp).
bool writeDbfFieldNumber(const DbfField& field, double value, std::string& out);
// A number given as text for a field of a numeric kind: a number, or a
// timestamp text for @ fields. False when blank or not valid.
bool parseDbfFieldText(const DbfField& field, std::string_view text, double& value);
// Whether stored bytes are a blank field: blanks (or NULs), or for the
// binary kinds zero bytes (or blanks).
bool isBlankDbfField(const DbfField& field, std::string_view raw);
// Writes the blank form of a field at dst: blanks, or zero bytes for the
// binary kinds.
void blankDbfField(const DbfField& field, char* dst);

// Timestamps count milliseconds from the day before 0001-01-01; they read
// as "YYYY-MM-DD HH:MM:SS" (".mmm" added when there are milliseconds) and are
// given in that form, the time or its seconds optional.
std::string dbfTimestampText(double milliseconds);
bool parseDbfTimestamp(std::string_view text, double& milliseconds);

}  // namespace platform
