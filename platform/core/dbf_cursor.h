#pragma once
// A cursor over a dBase table: the data-aware table of the forms and of the
// code that fills and walks working tables.
//
// Several cursors may be open on one file, each with its own index tag,
// range, filter and position; they share the rows, so a post through one is
// seen by the others (after refresh(), which also re-checks their position).
//
// Events, in this order:
//   append()/insert(): beforeInsert, onNewRecord (may set fields, post at
//     once, cancel or move), then the listeners' dataChange.
//   post(): the listeners' updateData, beforePost (abort keeps the row in
//     edit or insert), the write, afterPost, dataChange.
//   remove(): beforeDelete (may ask and abort), the delete, afterDelete,
//     dataChange.
//   a move: a pending edit is posted when modified and cancelled when not,
//     then dataChange(Scroll).
//   a field write: dataChange(Field, field index).
// A handler aborts silently with DbfCursor::abort(): the operation is
// refused and returns false. Handlers may move their own cursor.
//
// Listeners (the data sources of grids and edits) are held while the
// controls are disabled (disableControls(), nested): no dataChange and no
// updateData reach them, and the last enableControls() sends one
// dataChange(Dataset) so that they re-sync.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/dbf_table.h"

namespace platform {

class DbfDatabase;

// Thrown by an event handler to refuse the operation without a message.
struct DbfAbort {};

enum class DbfOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// A filter built from values, never from text pasted into an expression.
// Semantics: text fields compare without their trailing blanks (so "" is a
// blank field) byte for byte, and '*' is an ordinary character; numeric
// fields compare as numbers, a text literal being read as a number (a blank
// literal matches a blank field); logical fields take true/false or "T"/"F".
class DbfFilter {
 public:
  DbfFilter() = default;  // matches every row
  static DbfFilter compare(std::string field, DbfOp op, DbfValue value);
  static DbfFilter equals(std::string field, DbfValue value) {
    return compare(std::move(field), DbfOp::Equal, std::move(value));
  }
  // A filter that matches no row.
  static DbfFilter none();
  DbfFilter operator&&(const DbfFilter& other) const;
  DbfFilter operator||(const DbfFilter& other) const;
  bool isEmpty() const { return !node_; }

  struct Node {
    enum class Kind { Term, And, Or, None } kind = Kind::Term;
    std::string field;
    DbfOp op = DbfOp::Equal;
    DbfValue value;
    std::shared_ptr<const Node> left, right;
  };
  const std::shared_ptr<const Node>& node() const { return node_; }

 private:
  std::shared_ptr<const Node> node_;
};

// One criterion of the record filter of the filter dialog: the field's
// value must start with the text, without regard to case.
struct DbfCriterion {
  std::string field;
  std::string value;
};

enum class DbfState { Inactive, Browse, Edit, Insert };

// What a dataChange notification reports.
enum class DbfChange {
  Scroll,   // the current row moved; the rows are the same
  Dataset,  // rows, their order or the state changed: re-read everything
  Field,    // a field of the current (edited) row changed
};

struct DbfListener {
  std::function<void(DbfChange, int field)> dataChange;
  std::function<void()> updateData;
};

// A row of the table, valid while the row is not deleted.
struct DbfBookmark {
  int64_t row = -1;
  bool isNull() const { return row < 0; }
  bool operator==(const DbfBookmark&) const = default;
};

class DbfCursor {
 public:
  DbfCursor(DbfDatabase& database, std::string tableName);
  ~DbfCursor();
  DbfCursor(const DbfCursor&) = delete;
  DbfCursor& operator=(const DbfCursor&) = delete;

  // --- table, open and close
  DbfDatabase* database() const { return database_; }
  const std::string& tableName() const { return tableName_; }
  void setTableName(std::string name);  // only while closed
  // Opens the table and goes to the first row. Throws DbfError.
  void open();
  // Posts or cancels a pending edit as a move does, and closes; the last
  // cursor on a file writes it. Throws DbfError when the write fails.
  void close();
  bool isOpen() const { return data_ != nullptr; }
  // Writes the table now when it has changes.
  void flush();
  // Re-reads the position after writes through other cursors.
  void refresh();

  // --- index
  // "" is the physical order. Throws DbfError when the table has no such tag.
  void setIndexName(const std::string& tag);
  const std::string& indexName() const { return indexName_; }
  // The tag whose first key field is field ("" for physical order).
  void setIndexFieldNames(const std::string& field);
  std::vector<std::string> indexFields() const;

  // --- navigation
  void first();
  void last();
  void next();
  void prior();
  int moveBy(int distance);  // rows actually moved, negative backwards
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  int recordCount();  // visible rows (range and filters applied)
  bool isEmpty();
  int64_t recNo() const { return currentRow_ >= 0 ? currentRow_ + 1 : 0; }  // physical, 1-based
  // The visible rows in order (for views), and a move to one of them.
  std::vector<uint32_t> visibleRows();
  bool gotoRow(uint32_t row);
  int64_t currentRow() const { return currentRow_; }

  // --- bookmarks
  DbfBookmark bookmark() const { return {currentRow_}; }
  bool bookmarkValid(const DbfBookmark& b) const;
  bool gotoBookmark(const DbfBookmark& b);  // false when the row is gone

  // --- key search on the current tag (one value per key field, or one text
  // for an expression tag)
  bool findKey(const std::vector<DbfValue>& key);
  void findNearest(const std::vector<DbfValue>& key);
  // Range on the current tag, both ends included, in the tag's order.
  void setRange(const std::vector<DbfValue>& low, const std::vector<DbfValue>& high);
  void cancelRange();
  bool hasRange() const { return rangeSet_; }

  // --- master-detail: the detail (this cursor) is kept to the rows whose
  // current tag's first field equals the master's field.
  void setMasterLink(DbfCursor* master, const std::string& masterField);
  void clearMasterLink();

  // --- filters
  void setFilter(const DbfFilter& filter);  // throws DbfError for an unknown field
  const DbfFilter& filter() const { return filter_; }
  void setFiltered(bool on);
  bool filtered() const { return filtered_; }
  bool isFiltered() const { return filtered_ && !filter_.isEmpty(); }
  void setRecordFilter(const std::vector<DbfCriterion>& criteria);
  void clearRecordFilter() { setRecordFilter({}); }
  const std::vector<DbfCriterion>& recordFilter() const { return criteria_; }

  // --- editing
  bool append();  // a new row after the last
  bool insert();  // a new row before the current one (placed by its key once posted)
  void edit();    // the current row into edit state (append on an empty table)
  bool post();
  void cancel();
  // Writes a pending edit or new row, as committing a table does: the
  // controls' pending values are taken first; a new row holding only what
  // the new-row handler gave it is dropped, as a move away from it drops
  // it; a refused post drops the pending change. True when a row was
  // written.
  bool writePending();
  bool remove();  // delete the current row
  DbfState state() const { return state_; }
  bool modified() const { return modified_; }

  // --- fields (text in stored code page 1252 bytes, without trailing blanks)
  int fieldCount() const;
  const DbfField& fieldDef(int field) const;
  int fieldIndex(const std::string& name) const;  // -1 when absent
  bool hasField(const std::string& name) const { return fieldIndex(name) >= 0; }
  int fieldIndexChecked(const std::string& name) const;  // throws DbfError when absent
  DbfStructure structure() const;

  std::string text(int field) const;
  double asFloat(int field) const;
  int asInt(int field) const;
  bool asBool(int field) const;
  bool isNull(int field) const;
  // The stored value as written in the file, blanks trimmed, also when it is
  // not what its kind allows (a number field holding "2x"): for messages.
  std::string storedText(int field) const;
  std::string text(const std::string& name) const { return text(fieldIndexChecked(name)); }
  double asFloat(const std::string& name) const { return asFloat(fieldIndexChecked(name)); }
  int asInt(const std::string& name) const { return asInt(fieldIndexChecked(name)); }
  bool asBool(const std::string& name) const { return asBool(fieldIndexChecked(name)); }
  bool isNull(const std::string& name) const { return isNull(fieldIndexChecked(name)); }
  // Values of any visible row without moving (views).
  std::string textAt(uint32_t row, int field) const;

  // Writes need edit or insert state. A text longer than a character field
  // is cut; a number that does not fit a numeric field throws DbfError.
  void setText(int field, const std::string& value);
  void setFloat(int field, double value);
  void setInt(int field, int value) { setFloat(field, value); }
  void setBool(int field, bool value);
  void setNull(int field);
  void setText(const std::string& name, const std::string& v) { setText(fieldIndexChecked(name), v); }
  void setFloat(const std::string& name, double v) { setFloat(fieldIndexChecked(name), v); }
  void setInt(const std::string& name, int v) { setInt(fieldIndexChecked(name), v); }
  void setBool(const std::string& name, bool v) { setBool(fieldIndexChecked(name), v); }
  void setNull(const std::string& name) { setNull(fieldIndexChecked(name)); }

  // --- events (see the file comment)
  std::function<void(DbfCursor&)> onNewRecord;
  std::function<void(DbfCursor&)> beforeInsert;
  std::function<void(DbfCursor&)> beforePost;
  std::function<void(DbfCursor&)> afterPost;
  std::function<void(DbfCursor&)> beforeDelete;
  std::function<void(DbfCursor&)> afterDelete;
  [[noreturn]] static void abort() { throw DbfAbort{}; }

  int addListener(DbfListener listener);
  void removeListener(int id);

  // --- freeze of the data-aware controls
  void disableControls() { ++frozen_; }
  void enableControls();
  bool controlsDisabled() const { return frozen_ > 0; }

  // Where the pending new row stands among visibleRows() while inserting:
  // the index of the row it comes before, or -1 for the end.
  int64_t insertBeforeRow() const { return insertBefore_; }

  // Used by DbfDatabase when it is destroyed before its cursors.
  void forgetDatabase() { database_ = nullptr; }

 private:
  struct Compiled;
  void requireOpen() const;
  void requireEditing() const;
  bool checkBrowseMode();
  bool startInsert(bool atEnd);
  void notifyChange(DbfChange change, int field = -1);
  void notifyUpdateData();
  const char* currentBytes() const;
  std::string_view rawAt(int field) const;
  bool visible(uint32_t row) const;
  void bounds(size_t& lo, size_t& hi);
  size_t positionOfCurrent();
  bool settleOn(size_t pos, bool forward);
  void applyMasterRange();
  void compileFilter();
  void writeField(int field, std::string_view bytes);
  void setMemo(int field, const std::string& value);

  DbfDatabase* database_;
  std::string tableName_;
  std::shared_ptr<DbfTableData> data_;
  std::string indexName_;
  int tag_ = -1;

  int64_t currentRow_ = -1;
  bool eof_ = true;
  bool bof_ = true;
  size_t cachedPos_ = 0;
  uint64_t cachedVersion_ = 0;

  bool rangeSet_ = false;
  std::vector<DbfValue> rangeLow_, rangeHigh_;

  DbfCursor* master_ = nullptr;
  std::string masterField_;
  int masterListener_ = -1;
  std::vector<DbfCursor*> details_;

  DbfFilter filter_;
  bool filtered_ = false;
  std::vector<DbfCriterion> criteria_;
  std::unique_ptr<Compiled> compiled_;

  DbfState state_ = DbfState::Inactive;
  bool modified_ = false;
  bool inPost_ = false;
  std::string buffer_;
  std::vector<std::string> memoBuffer_;
  int64_t editRow_ = -1;
  int64_t insertBefore_ = -1;
  int64_t rowBeforeInsert_ = -1;

  std::vector<std::pair<int, DbfListener>> listeners_;
  int nextListener_ = 1;
  int frozen_ = 0;
};

// Sets a text into a field of the cursor's current row, as a control does
// when the user leaves it, editing the row first (an empty table gets a new
// row, and the text goes into it also when its new-record handler stored
// it at once). A text the field cannot hold (letters or a sign alone in a number)
// changes nothing: a row being inserted stays, with what was typed into it
// before, and an edit begun here ends. True when the text was set; the
// caller posts.
bool setFieldText(DbfCursor& cursor, int field, const std::string& text);

}  // namespace platform
