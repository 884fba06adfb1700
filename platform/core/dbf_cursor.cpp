/*
 * Implements a cursor over a table's data (DbfTableData), which is held through a shared pointer
 * and counted by openCount, so the last cursor to close flushes it. Navigation walks the position
 * order of the current index tag, limited by bounds (a key range, which may be set by a master
 * cursor) and by visible (the deletion flag, the compiled filter tree and the upper-case prefix
 * criteria). Editing works on a copy of the row and its memos in buffer_ and memoBuffer_; post
 * writes them back through appendRow or updateRow, and any move first posts or cancels a pending
 * edit through checkBrowseMode. Listeners hear about every change unless controls are frozen.
 */
#include "platform/core/dbf_cursor.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/core/codepage.h"

namespace platform {

namespace {

// Date fields ('D') are compared as their stored text, like character fields and memos.
bool isTextKind(char type) { return type == 'C' || type == 'D' || type == 'M'; }

// to_chars without a precision writes the shortest text that reads back to the same double, which
// fits well within 64 bytes.
std::string numberText(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Leading blanks are cut, and trailing blanks and NUL padding are cut too.
std::string trimBoth(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
  return std::string(s.substr(b, e - b));
}

// -1 blank, 0 false, 1 true.
int logicalOf(std::string_view s) {
  // Only the first character decides, so " yes" gives 1 and "Si" gives 1; an empty text, "?" or
  // any other first letter counts as blank.
  const std::string t = trimBoth(s);
  if (t.empty() || t == "?") return -1;
  const char c = t[0];
  if (c == 'T' || c == 't' || c == 'Y' || c == 'y' || c == 'S' || c == 's') return 1;
  if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return 0;
  return -1;
}

// What a stored numeric value is shown as in a message: its text, or for an
// 8-byte binary field the double its bits make ("nan").
std::string shownNumber(const DbfField& d, std::string_view raw) {
  // The eight bytes are read most significant first. When the top bit is set it is cleared;
  // otherwise every bit is inverted. For example, 0x80 followed by seven zero bytes gives the bits
  // of 0.0, shown as "0". A raw value of any other length shows as empty.
  if (!isBinaryKind(d.type)) return trimBoth(raw);
  if (raw.size() != 8) return {};
  uint64_t bits = 0;
  for (char c : raw) bits = bits << 8 | static_cast<unsigned char>(c);
  bits = (bits >> 63) ? bits & ~(uint64_t{1} << 63) : ~bits;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return numberText(v);
}

// The text of a stored value as the cursor gives it.
std::string displayText(const DbfField& d, std::string_view raw) {
  // A numeric value that cannot be read shows as empty, '@' values show as timestamp text, and
  // logicals show as "T", "F" or empty. Other kinds lose only trailing blanks, so leading blanks
  // stay.
  if (isNumericKind(d.type)) {
    double v;
    if (!readDbfFieldNumber(d, raw, v)) return {};
    return d.type == '@' ? dbfTimestampText(v) : numberText(v);
  }
  if (d.type == 'L') {
    const int b = logicalOf(raw);
    return b < 0 ? std::string() : (b ? "T" : "F");
  }
  return std::string(trimRight(raw));
}

// c is a three-way comparison result, and only its sign matters.
bool opHolds(DbfOp op, int c) {
  switch (op) {
    case DbfOp::Equal: return c == 0;
    case DbfOp::NotEqual: return c != 0;
    case DbfOp::Less: return c < 0;
    case DbfOp::LessOrEqual: return c <= 0;
    case DbfOp::Greater: return c > 0;
    case DbfOp::GreaterOrEqual: return c >= 0;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Filters

DbfFilter DbfFilter::compare(std::string field, DbfOp op, DbfValue value) {
  // Nodes are held by shared pointer, so copies of a filter and filters built from it share one
  // tree that is never changed after it is built.
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Term;
  n->field = std::move(field);
  n->op = op;
  n->value = std::move(value);
  DbfFilter f;
  f.node_ = std::move(n);
  return f;
}

DbfFilter DbfFilter::none() {
  // A None node evaluates to false for every row.
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::None;
  DbfFilter f;
  f.node_ = std::move(n);
  return f;
}

DbfFilter DbfFilter::operator&&(const DbfFilter& other) const {
  // A filter with no node matches every row, so it leaves the other side of an && unchanged.
  if (!node_) return other;
  if (!other.node_) return *this;
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::And;
  n->left = node_;
  n->right = other.node_;
  DbfFilter f;
  f.node_ = std::move(n);
  return f;
}

DbfFilter DbfFilter::operator||(const DbfFilter& other) const {
  if (!node_ || !other.node_) return DbfFilter();  // one side matches everything
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Or;
  n->left = node_;
  n->right = other.node_;
  DbfFilter f;
  f.node_ = std::move(n);
  return f;
}

// The filter and the record filter bound to the fields of the open table.
struct DbfCursor::Compiled {
  // A term bound to a field index and type, with the literal already converted to the form the
  // stored values are compared in.
  struct Term {
    int field = 0;
    char type = 'C';
    DbfOp op = DbfOp::Equal;
    bool literalNull = false;
    std::string text;  // text fields: literal without trailing blanks
    double number = 0;
  };
  struct Node {
    DbfFilter::Node::Kind kind;
    int term = -1;
    int left = -1, right = -1;
  };
  std::vector<Term> terms;
  // The tree is flattened into indexes. Children are added before their parent, so the root is the
  // last node added.
  std::vector<Node> nodes;
  int root = -1;
  std::vector<std::pair<int, std::string>> criteria;  // field, upper-cased prefix

  // Converts a literal to the kind of its field. A number or boolean is written as text for text
  // fields, and a logical literal becomes 0 or 1. A blank literal sets literalNull. It throws
  // DbfError for an unknown field name or for text that is not a number of a numeric field, so
  // compileFilter fails as a whole.
  int add(const DbfFilter::Node& n, const DbfTableData& data) {
    Node out{n.kind};
    if (n.kind == DbfFilter::Node::Kind::Term) {
      Term t;
      t.field = data.fieldIndex(n.field);
      if (t.field < 0) throw DbfError("filter names the unknown field " + n.field);
      const DbfField& d = data.fields()[t.field];
      t.type = d.type;
      t.op = n.op;
      const DbfValue& v = n.value;
      if (isTextKind(d.type)) {
        if (v.kind() == DbfValue::Kind::Text) t.text = std::string(trimRight(v.text()));
        else if (v.kind() == DbfValue::Kind::Number) t.text = numberText(v.number());
        else if (v.kind() == DbfValue::Kind::Boolean) t.text = v.number() != 0 ? "T" : "F";
      } else if (d.type == 'L') {
        int b = -1;
        if (v.kind() == DbfValue::Kind::Boolean || v.kind() == DbfValue::Kind::Number)
          b = v.number() != 0 ? 1 : 0;
        else if (v.kind() == DbfValue::Kind::Text) b = logicalOf(v.text());
        // A literal that logicalOf cannot read as true or false, such as "?", is treated as blank.
        t.literalNull = b < 0;
        t.number = b;
      } else {
        if (v.kind() == DbfValue::Kind::Number || v.kind() == DbfValue::Kind::Boolean) {
          t.number = v.number();
        } else if (v.kind() == DbfValue::Kind::Text && !trimRight(v.text()).empty()) {
          if (!parseDbfFieldText(d, v.text(), t.number))
            throw DbfError("\"" + cp1252ToUtf8(v.text()) + "\" is not a number for field " + d.name);
        } else {
          t.literalNull = true;
        }
      }
      terms.push_back(std::move(t));
      out.term = static_cast<int>(terms.size()) - 1;
    } else if (n.kind != DbfFilter::Node::Kind::None) {
      out.left = add(*n.left, data);
      out.right = add(*n.right, data);
    }
    nodes.push_back(out);
    return static_cast<int>(nodes.size()) - 1;
  }

  // Text kinds compare byte by byte after trailing blanks are cut on both sides, so a stored "AB
  // " equals the literal "AB".
  bool term(const Term& t, const DbfTableData& data, uint32_t row) const {
    if (isTextKind(t.type)) {
      std::string_view s = t.type == 'M' ? std::string_view(data.memo(row, t.field))
                                         : data.rawField(row, t.field);
      s = trimRight(s);
      const int c = s.compare(t.text);
      return opHolds(t.op, c);
    }
    if (t.type == 'L') {
      const int b = logicalOf(data.rawField(row, t.field));
      // A blank literal counts as equal to a blank row and as less than any other row, so Greater
      // and NotEqual hold for non-blank rows.
      if (t.literalNull) return opHolds(t.op, b < 0 ? 0 : 1);
      // A blank row against a non-blank literal satisfies only NotEqual.
      if (b < 0) return t.op == DbfOp::NotEqual;
      // False is 0 and true is 1, so F sorts before T.
      return opHolds(t.op, b - static_cast<int>(t.number));
    }
    bool rowNull = false;
    const double v = data.number(row, t.field, &rowNull);
    // Against a blank literal, only Equal and NotEqual can hold for a numeric field; ordering
    // comparisons are always false.
    if (t.literalNull) return opHolds(t.op, rowNull ? 0 : 1) && (t.op == DbfOp::Equal || t.op == DbfOp::NotEqual);
    if (rowNull) return t.op == DbfOp::NotEqual;
    return opHolds(t.op, v < t.number ? -1 : (v > t.number ? 1 : 0));
  }

  bool eval(int n, const DbfTableData& data, uint32_t row) const {
    const Node& node = nodes[n];
    switch (node.kind) {
      case DbfFilter::Node::Kind::Term: return term(terms[node.term], data, row);
      // && and || short-circuit, so the right side is not evaluated once the left side decides.
      case DbfFilter::Node::Kind::And: return eval(node.left, data, row) && eval(node.right, data, row);
      case DbfFilter::Node::Kind::Or: return eval(node.left, data, row) || eval(node.right, data, row);
      case DbfFilter::Node::Kind::None: return false;
    }
    return false;
  }
};

// ---------------------------------------------------------------------------
// Open and close

DbfCursor::DbfCursor(DbfDatabase& database, std::string tableName)
    : database_(&database), tableName_(std::move(tableName)) {
  database_->attach(this);
}

DbfCursor::~DbfCursor() {
  // Close runs after this, so a listener would otherwise receive the Dataset notice of a cursor
  // being destroyed.
  listeners_.clear();  // the objects behind them may be gone already
  try {
    close();
  } catch (const DbfError&) {
    // Destruction cannot report a failed write; close() explicitly to see it.
  }
  clearMasterLink();
  // Detail cursors lose their link here, so they never call back into this cursor once it is gone.
  for (DbfCursor* d : details_) {
    d->master_ = nullptr;
    d->masterListener_ = -1;
  }
  if (database_) database_->detach(this);
}

void DbfCursor::setTableName(std::string name) {
  if (isOpen()) throw DbfError("cannot change the table of an open cursor");
  tableName_ = std::move(name);
}

void DbfCursor::requireOpen() const {
  if (!data_) throw DbfError("table " + tableName_ + " is not open");
}

void DbfCursor::requireEditing() const {
  requireOpen();
  if (state_ != DbfState::Edit && state_ != DbfState::Insert)
    throw DbfError("table " + tableName_ + " is not in edit or insert mode");
}

// Opening does nothing when the cursor is already open. The index tag is checked before data_ is
// set, so a missing tag leaves the cursor closed. A filter that no longer compiles against the
// table is switched off rather than failing the open. The cursor then goes to its master range or
// to the first visible row.
void DbfCursor::open() {
  if (isOpen()) return;
  if (!database_) throw DbfError("table " + tableName_ + " has no database");
  auto data = DbfTableData::open(database_->pathOf(tableName_));
  int tag = -1;
  if (!indexName_.empty()) {
    tag = data->tagIndex(indexName_);
    if (tag < 0) throw DbfError("table " + tableName_ + " has no index " + indexName_);
  }
  data_ = std::move(data);
  ++data_->openCount;
  database_->attach(this);
  tag_ = tag;
  state_ = DbfState::Browse;
  modified_ = false;
  cachedVersion_ = 0;
  try {
    compileFilter();
  } catch (const DbfError&) {
    filtered_ = false;
    compiled_.reset();
  }
  if (master_) applyMasterRange();
  else first();
  notifyChange(DbfChange::Dataset);
}

// The cursor is marked closed and listeners are told before the flush, so if the flush throws the
// cursor is still closed. Only the last cursor on the shared data flushes it.
void DbfCursor::close() {
  if (!data_) return;
  state_ = DbfState::Inactive;
  modified_ = false;
  currentRow_ = -1;
  eof_ = bof_ = true;
  std::shared_ptr<DbfTableData> data = std::move(data_);
  data_.reset();
  compiled_.reset();
  const bool last = --data->openCount == 0;
  notifyChange(DbfChange::Dataset);
  if (last) data->flush();
}

void DbfCursor::flush() {
  if (data_) data_->flush();
}

// When the current row is no longer visible (deleted or filtered out), the cursor moves to the
// next visible row, or else to the previous one. With neither, or with no current row and nothing
// visible, the cursor is left empty.
void DbfCursor::refresh() {
  requireOpen();
  if (!checkBrowseMode()) return;
  if (currentRow_ >= 0 && !visible(static_cast<uint32_t>(currentRow_))) {
    const std::vector<uint32_t>& o = data_->order(tag_);
    const size_t p = positionOfCurrent();
    // The row may no longer be in the order. In that case p is already past where it stood, so the
    // forward search starts at p itself.
    const bool present = p < o.size() && o[p] == currentRow_;
    if (!settleOn(present ? p + 1 : p, true) && !settleOn(p, false)) {
      currentRow_ = -1;
      eof_ = bof_ = true;
    }
  } else if (currentRow_ < 0) {
    size_t lo, hi;
    bounds(lo, hi);
    if (!settleOn(lo, true)) eof_ = bof_ = true;
  }
  notifyChange(DbfChange::Dataset);
}

// ---------------------------------------------------------------------------
// Index

void DbfCursor::setIndexName(const std::string& tag) {
  // On an open cursor a pending edit is settled first. The range is dropped because its keys
  // belonged to the old tag, and the position cache is invalidated. On a closed cursor the name is
  // only stored, and open checks it.
  if (isOpen()) {
    if (!checkBrowseMode()) return;
    int t = -1;
    if (!tag.empty()) {
      t = data_->tagIndex(tag);
      if (t < 0) throw DbfError("table " + tableName_ + " has no index " + tag);
    }
    tag_ = t;
    indexName_ = t < 0 ? std::string() : data_->tagDef(t).name;
    rangeSet_ = false;
    cachedVersion_ = 0;
    if (master_) applyMasterRange();
    notifyChange(DbfChange::Dataset);
  } else {
    indexName_ = tag;
  }
}

void DbfCursor::setIndexFieldNames(const std::string& field) {
  requireOpen();
  if (field.empty()) {
    setIndexName("");
    return;
  }
  // The tag chosen is the one whose key starts with this field.
  const int t = data_->tagForFirstField(field);
  if (t < 0) throw DbfError("table " + tableName_ + " has no index on " + field);
  setIndexName(data_->tagDef(t).name);
}

std::vector<std::string> DbfCursor::indexFields() const {
  // An empty list means the cursor is closed or in natural order.
  if (!data_ || tag_ < 0) return {};
  return data_->tagDef(tag_).keyFields();
}

// ---------------------------------------------------------------------------
// Navigation

bool DbfCursor::visible(uint32_t row) const {
  // The filter tree applies only while filtered_ is set, but the prefix criteria always apply.
  // Text values are compared with both ends trimmed (memos untrimmed), so the prefix "SMI" matches
  // " Smith".
  if (row >= data_->rowCount() || data_->isDeleted(row)) return false;
  if (!compiled_) return true;
  if (filtered_ && compiled_->root >= 0 && !compiled_->eval(compiled_->root, *data_, row))
    return false;
  for (const auto& [field, prefix] : compiled_->criteria) {
    const DbfField& d = data_->fields()[field];
    std::string value = d.type == 'M'           ? data_->memo(row, field)
                        : isBinaryKind(d.type) ? displayText(d, data_->rawField(row, field))
                                               : trimBoth(data_->rawField(row, field));
    if (value.size() < prefix.size()) return false;
    if (cp1252ToUpper(std::string_view(value).substr(0, prefix.size())) != prefix) return false;
  }
  return true;
}

// A range limits positions only when an index tag is current. Then lo and hi come from binary
// searches for both ends, and hi is raised to lo when the ends are reversed.
void DbfCursor::bounds(size_t& lo, size_t& hi) {
  const std::vector<uint32_t>& o = data_->order(tag_);
  lo = 0;
  hi = o.size();
  if (!rangeSet_ || tag_ < 0) return;
  if (rangeLow_.empty() && rangeHigh_.empty()) {  // a master with no row: nothing
    hi = 0;
    return;
  }
  lo = data_->lowerBound(tag_, data_->makeProbe(tag_, rangeLow_));
  hi = data_->upperBound(tag_, data_->makeProbe(tag_, rangeHigh_));
  if (hi < lo) hi = lo;
}

// The cached position is reused while the data version is unchanged and still holds the current
// row. Otherwise it is looked up again. Callers compare o[p] with currentRow_, because a row that
// is not in the order gives a position without being at it.
size_t DbfCursor::positionOfCurrent() {
  const std::vector<uint32_t>& o = data_->order(tag_);
  if (currentRow_ < 0) return 0;
  if (cachedVersion_ == data_->version() && cachedPos_ < o.size() && o[cachedPos_] == currentRow_)
    return cachedPos_;
  cachedPos_ = data_->positionOf(tag_, static_cast<uint32_t>(currentRow_));
  cachedVersion_ = data_->version();
  return cachedPos_;
}

// Moves to the first visible row from pos forward (or, backwards, the first
// visible row before pos) within the bounds. False when there is none.
bool DbfCursor::settleOn(size_t pos, bool forward) {
  // Searching backward starts at min(pos, hi) and tests j - 1, so the row at pos itself is
  // skipped: from pos 5 with lo 0 it tests 4, 3 and so on down to 0.
  size_t lo, hi;
  bounds(lo, hi);
  const std::vector<uint32_t>& o = data_->order(tag_);
  if (forward) {
    for (size_t j = std::max(pos, lo); j < hi; ++j) {
      if (visible(o[j])) {
        currentRow_ = o[j];
        cachedPos_ = j;
        cachedVersion_ = data_->version();
        return true;
      }
    }
    return false;
  }
  for (size_t j = std::min(pos, hi); j > lo; --j) {
    if (visible(o[j - 1])) {
      currentRow_ = o[j - 1];
      cachedPos_ = j - 1;
      cachedVersion_ = data_->version();
      return true;
    }
  }
  return false;
}

void DbfCursor::first() {
  requireOpen();
  if (!checkBrowseMode()) return;
  size_t lo, hi;
  bounds(lo, hi);
  // Success leaves bof_ set and eof_ clear. An empty result sets both flags and clears the row.
  if (settleOn(lo, true)) {
    bof_ = true;
    eof_ = false;
  } else {
    currentRow_ = -1;
    bof_ = eof_ = true;
  }
  notifyChange(DbfChange::Scroll);
}

void DbfCursor::last() {
  requireOpen();
  if (!checkBrowseMode()) return;
  size_t lo, hi;
  bounds(lo, hi);
  if (settleOn(hi, false)) {
    eof_ = true;
    bof_ = false;
  } else {
    currentRow_ = -1;
    bof_ = eof_ = true;
  }
  notifyChange(DbfChange::Scroll);
}

// With no next row, eof_ is set and the current row stays where it was, without a notice.
void DbfCursor::next() {
  requireOpen();
  if (!checkBrowseMode()) return;
  if (currentRow_ < 0) {
    eof_ = true;
    return;
  }
  const std::vector<uint32_t>& o = data_->order(tag_);
  const size_t p = positionOfCurrent();
  const bool present = p < o.size() && o[p] == currentRow_;
  if (settleOn(present ? p + 1 : p, true)) {
    eof_ = bof_ = false;
    notifyChange(DbfChange::Scroll);
  } else {
    eof_ = true;
  }
}

void DbfCursor::prior() {
  requireOpen();
  if (!checkBrowseMode()) return;
  if (currentRow_ < 0) {
    bof_ = true;
    return;
  }
  // settleOn looks only before p, so prior finds the previous row whether or not the current one
  // is still in the order.
  const size_t p = positionOfCurrent();
  if (settleOn(p, false)) {
    eof_ = bof_ = false;
    notifyChange(DbfChange::Scroll);
  } else {
    bof_ = true;
  }
}

// Each step stops when next or prior sets its flag without changing the row. With the cursor on
// the first of three rows, moveBy(5) returns 2.
int DbfCursor::moveBy(int distance) {
  int moved = 0;
  while (distance > 0 && !eof_) {
    const int64_t before = currentRow_;
    next();
    if (eof_ && currentRow_ == before) break;
    ++moved;
    --distance;
  }
  while (distance < 0 && !bof_) {
    const int64_t before = currentRow_;
    prior();
    if (bof_ && currentRow_ == before) break;
    --moved;
    ++distance;
  }
  return moved;
}

int DbfCursor::recordCount() {
  requireOpen();
  size_t lo, hi;
  bounds(lo, hi);
  // When no filter and no criteria apply, the count is the number of positions within the bounds,
  // without testing each row.
  if (!compiled_ || (!isFiltered() && compiled_->criteria.empty()))
    return static_cast<int>(hi - lo);
  const std::vector<uint32_t>& o = data_->order(tag_);
  int n = 0;
  for (size_t j = lo; j < hi; ++j)
    if (visible(o[j])) ++n;
  return n;
}

bool DbfCursor::isEmpty() {
  requireOpen();
  size_t lo, hi;
  bounds(lo, hi);
  const std::vector<uint32_t>& o = data_->order(tag_);
  for (size_t j = lo; j < hi; ++j)
    if (visible(o[j])) return false;
  return true;
}

// Unlike the other readers, a closed cursor gives an empty list here instead of an error.
std::vector<uint32_t> DbfCursor::visibleRows() {
  std::vector<uint32_t> out;
  if (!data_) return out;
  size_t lo, hi;
  bounds(lo, hi);
  const std::vector<uint32_t>& o = data_->order(tag_);
  out.reserve(hi - lo);
  for (size_t j = lo; j < hi; ++j)
    if (visible(o[j])) out.push_back(o[j]);
  return out;
}

bool DbfCursor::gotoRow(uint32_t row) {
  requireOpen();
  // Only the row count and the deletion flag are checked, not the filter, range or criteria. They
  // are checked before checkBrowseMode, so a bad row does not post a pending edit.
  if (row >= data_->rowCount() || data_->isDeleted(row)) return false;
  if (!checkBrowseMode()) return false;
  currentRow_ = row;
  eof_ = bof_ = false;
  notifyChange(DbfChange::Scroll);
  return true;
}

bool DbfCursor::bookmarkValid(const DbfBookmark& b) const {
  return data_ && b.row >= 0 && b.row < data_->rowCount() &&
         !data_->isDeleted(static_cast<uint32_t>(b.row));
}

bool DbfCursor::gotoBookmark(const DbfBookmark& b) {
  if (!bookmarkValid(b)) return false;
  return gotoRow(static_cast<uint32_t>(b.row));
}

// ---------------------------------------------------------------------------
// Key search, ranges, master-detail

bool DbfCursor::findKey(const std::vector<DbfValue>& key) {
  requireOpen();
  if (tag_ < 0) throw DbfError("table " + tableName_ + " has no current index for a key search");
  if (!checkBrowseMode()) return false;
  const auto probe = data_->makeProbe(tag_, key);
  size_t lo, hi;
  bounds(lo, hi);
  const std::vector<uint32_t>& o = data_->order(tag_);
  for (size_t j = std::max(lo, data_->lowerBound(tag_, probe));
       j < hi && data_->compareProbe(tag_, o[j], probe) == 0; ++j) {
    if (visible(o[j])) {
      currentRow_ = o[j];
      eof_ = bof_ = false;
      notifyChange(DbfChange::Scroll);
      return true;
    }
  }
  return false;
}

void DbfCursor::findNearest(const std::vector<DbfValue>& key) {
  requireOpen();
  if (tag_ < 0) throw DbfError("table " + tableName_ + " has no current index for a key search");
  if (!checkBrowseMode()) return;
  const auto probe = data_->makeProbe(tag_, key);
  // The first visible row at or after the key's place is taken; when there is none, the cursor
  // goes to the last row.
  if (settleOn(data_->lowerBound(tag_, probe), true)) {
    eof_ = bof_ = false;
    notifyChange(DbfChange::Scroll);
  } else {
    last();
  }
}

void DbfCursor::setRange(const std::vector<DbfValue>& low, const std::vector<DbfValue>& high) {
  requireOpen();
  if (tag_ < 0) throw DbfError("table " + tableName_ + " has no current index for a range");
  if (low.empty() || high.empty()) throw DbfError("a range needs both ends");
  if (!checkBrowseMode()) return;
  // makeProbe throws on values that do not fit the key, before any range state changes.
  data_->makeProbe(tag_, low);  // checks the values before the range is taken
  data_->makeProbe(tag_, high);
  rangeLow_ = low;
  rangeHigh_ = high;
  rangeSet_ = true;
  first();
  notifyChange(DbfChange::Dataset);
}

void DbfCursor::cancelRange() {
  requireOpen();
  if (!checkBrowseMode()) return;
  rangeSet_ = false;
  // The current row is kept, unless there was none.
  if (currentRow_ < 0) first();
  notifyChange(DbfChange::Dataset);
}

// The master gets a listener: any change other than a field edit, such as a scroll or a post,
// applies the detail's range again. The listener captures this, and clearMasterLink and the
// destructor remove it.
void DbfCursor::setMasterLink(DbfCursor* master, const std::string& masterField) {
  clearMasterLink();
  if (!master) return;
  master_ = master;
  masterField_ = masterField;
  master->details_.push_back(this);
  DbfListener l;
  l.dataChange = [this](DbfChange change, int) {
    if (change != DbfChange::Field) applyMasterRange();
  };
  masterListener_ = master->addListener(std::move(l));
  applyMasterRange();
}

void DbfCursor::clearMasterLink() {
  // Dropping the link drops the range, and an open detail moves to its first row.
  if (!master_) return;
  master_->removeListener(masterListener_);
  auto& d = master_->details_;
  d.erase(std::remove(d.begin(), d.end(), this), d.end());
  master_ = nullptr;
  masterListener_ = -1;
  if (data_) {
    rangeSet_ = false;
    first();
  }
}

// The range is one value from the master's current row: a number for numeric fields, text
// otherwise. A closed master, or one with no row, leaves both ends empty, and bounds then shows no
// rows. A detail without an index throws.
void DbfCursor::applyMasterRange() {
  if (!data_ || !master_) return;
  if (tag_ < 0) throw DbfError("detail table " + tableName_ + " needs an index");
  if (!checkBrowseMode()) return;
  rangeSet_ = true;
  rangeLow_.clear();
  rangeHigh_.clear();
  if (master_->isOpen() && master_->currentRow_ >= 0) {
    const int f = master_->fieldIndexChecked(masterField_);
    const char type = master_->fieldDef(f).type;
    DbfValue v = isNumericKind(type) ? DbfValue(master_->asFloat(f)) : DbfValue(master_->text(f));
    rangeLow_ = {v};
    rangeHigh_ = {v};
  }
  first();
  notifyChange(DbfChange::Dataset);
}

// ---------------------------------------------------------------------------
// Filters

void DbfCursor::compileFilter() {
  // compiled_ is reset first, so a throw leaves no filter in force. It stays null when there is
  // neither a tree nor criteria, and visible then takes its short path.
  compiled_.reset();
  if (!data_) return;
  auto c = std::make_unique<Compiled>();
  if (filter_.node()) c->root = c->add(*filter_.node(), *data_);
  for (const DbfCriterion& cr : criteria_) {
    const int f = data_->fieldIndex(cr.field);
    if (f < 0) throw DbfError("filter names the unknown field " + cr.field);
    c->criteria.emplace_back(f, cp1252ToUpper(cr.value));
  }
  if (c->root >= 0 || !c->criteria.empty()) compiled_ = std::move(c);
}

void DbfCursor::setFilter(const DbfFilter& filter) {
  if (data_) {
    if (!checkBrowseMode()) return;
    // When the new filter fails to compile, the old one is restored and compiled again before the
    // error is passed on.
    const DbfFilter old = filter_;
    filter_ = filter;
    try {
      compileFilter();
    } catch (const DbfError&) {
      filter_ = old;
      compileFilter();
      throw;
    }
    // The cursor is repositioned only when the filter is in force.
    if (filtered_) first();
    notifyChange(DbfChange::Dataset);
  } else {
    filter_ = filter;
  }
}

void DbfCursor::setFiltered(bool on) {
  if (filtered_ == on) return;
  filtered_ = on;
  if (data_) {
    if (!checkBrowseMode()) return;
    first();
    notifyChange(DbfChange::Dataset);
  }
}

void DbfCursor::setRecordFilter(const std::vector<DbfCriterion>& criteria) {
  // Criteria with an empty value would match every row, so they are dropped.
  std::vector<DbfCriterion> kept;
  for (const DbfCriterion& c : criteria)
    if (!c.value.empty()) kept.push_back(c);
  if (data_) {
    if (!checkBrowseMode()) return;
    const auto old = criteria_;
    criteria_ = kept;
    try {
      compileFilter();
    } catch (const DbfError&) {
      criteria_ = old;
      compileFilter();
      throw;
    }
    first();
    notifyChange(DbfChange::Dataset);
  } else {
    criteria_ = kept;
  }
}

// ---------------------------------------------------------------------------
// Editing

bool DbfCursor::checkBrowseMode() {
  // Returns false only when a post fails, and the caller then stays put. updateData listeners
  // first push pending values into the buffer; an unmodified edit is cancelled.
  if (state_ != DbfState::Edit && state_ != DbfState::Insert) return true;
  if (inPost_) return true;  // a handler moving during its own post
  notifyUpdateData();
  if (modified_) return post();
  cancel();
  return true;
}

// Returns true only when a row was written. An insert with nothing typed, and an edit whose post
// fails, are cancelled and lost.
bool DbfCursor::writePending() {
  if (state_ != DbfState::Edit && state_ != DbfState::Insert) return false;
  notifyUpdateData();
  if (state_ == DbfState::Insert && !modified_) {
    cancel();
    return false;
  }
  if (post()) return true;
  cancel();
  return false;
}

// An abort from beforeInsert leaves everything unchanged. The row before the insert is saved for
// cancel. The buffer starts as a blank record with one empty memo per memo field, and an abort
// from onNewRecord restores the previous row.
bool DbfCursor::startInsert(bool atEnd) {
  requireOpen();
  if (!checkBrowseMode()) return false;
  try {
    if (beforeInsert) beforeInsert(*this);
  } catch (const DbfAbort&) {
    return false;
  }
  rowBeforeInsert_ = currentRow_;
  insertBefore_ = atEnd ? -1 : currentRow_;
  buffer_ = data_->blankRecord();
  memoBuffer_.assign(data_->memoCount(), std::string());
  editRow_ = -1;
  state_ = DbfState::Insert;
  modified_ = false;
  try {
    if (onNewRecord) onNewRecord(*this);
  } catch (const DbfAbort&) {
    if (state_ == DbfState::Insert) {
      state_ = DbfState::Browse;
      currentRow_ = rowBeforeInsert_;
      insertBefore_ = -1;
    }
    notifyChange(DbfChange::Dataset);
    return false;
  }
  // Values given by the new-record handler alone leave the row unmodified:
  // a move away from it drops it.
  modified_ = false;
  notifyChange(DbfChange::Dataset);
  return true;
}

bool DbfCursor::append() { return startInsert(true); }
bool DbfCursor::insert() { return startInsert(false); }

void DbfCursor::edit() {
  requireOpen();
  if (state_ == DbfState::Edit || state_ == DbfState::Insert) return;
  // With no current row, or a deleted one, edit turns into an append.
  if (currentRow_ < 0 || data_->isDeleted(static_cast<uint32_t>(currentRow_))) {
    append();
    return;
  }
  const uint32_t row = static_cast<uint32_t>(currentRow_);
  buffer_.assign(data_->rowPtr(row), data_->recordLength());
  memoBuffer_.clear();
  // Memos are pushed in field order and read back in text() by memoSlot, so this relies on slots
  // counting memo fields in field order.
  for (int f = 0; f < static_cast<int>(data_->fields().size()); ++f)
    if (data_->memoSlot(f) >= 0) memoBuffer_.push_back(data_->memo(row, f));
  editRow_ = currentRow_;
  state_ = DbfState::Edit;
  modified_ = false;
}

bool DbfCursor::post() {
  requireOpen();
  if (state_ != DbfState::Edit && state_ != DbfState::Insert) return true;
  notifyUpdateData();
  // inPost_ is set only while beforePost runs, so a handler that moves the cursor does not post
  // again through checkBrowseMode.
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  };
  try {
    Guard g(inPost_);
    if (beforePost) beforePost(*this);
  } catch (const DbfAbort&) {
    // An abort from beforePost leaves the cursor in edit or insert mode with its buffer intact.
    return false;
  }
  if (state_ == DbfState::Insert) {
    currentRow_ = data_->appendRow(buffer_, memoBuffer_);
  } else if (state_ == DbfState::Edit) {
    data_->updateRow(static_cast<uint32_t>(editRow_), buffer_, memoBuffer_);
    currentRow_ = editRow_;
  } else {
    return true;  // the handler ended the edit itself
  }
  state_ = DbfState::Browse;
  modified_ = false;
  eof_ = bof_ = false;
  insertBefore_ = -1;
  editRow_ = -1;
  try {
    if (afterPost) afterPost(*this);
  } catch (const DbfAbort&) {
  }
  notifyChange(DbfChange::Dataset);
  return true;
}

void DbfCursor::cancel() {
  if (state_ != DbfState::Edit && state_ != DbfState::Insert) return;
  // Cancelling an insert returns to the row saved at startInsert, or to the first visible row when
  // that row was deleted or there was none. Cancelling an edit keeps the current row.
  if (state_ == DbfState::Insert) {
    currentRow_ = rowBeforeInsert_;
    if (currentRow_ >= 0 && data_->isDeleted(static_cast<uint32_t>(currentRow_))) currentRow_ = -1;
    if (currentRow_ < 0) {
      size_t lo, hi;
      bounds(lo, hi);
      if (!settleOn(lo, true)) eof_ = bof_ = true;
    }
  }
  state_ = DbfState::Browse;
  modified_ = false;
  insertBefore_ = -1;
  editRow_ = -1;
  notifyChange(DbfChange::Dataset);
}

// Deleting during an insert only cancels the new row. After a delete the cursor goes to the next
// visible row from the deleted row's position, or else to the previous one with eof_ set, or else
// is left empty. An abort from afterDelete is ignored.
bool DbfCursor::remove() {
  requireOpen();
  if (state_ == DbfState::Insert) {
    cancel();
    return true;
  }
  if (currentRow_ < 0) throw DbfError("cannot delete from the empty table " + tableName_);
  try {
    if (beforeDelete) beforeDelete(*this);
  } catch (const DbfAbort&) {
    return false;
  }
  if (currentRow_ < 0) return false;  // the handler emptied or moved the table
  state_ = DbfState::Browse;
  modified_ = false;
  editRow_ = -1;
  const size_t p = positionOfCurrent();
  data_->deleteRow(static_cast<uint32_t>(currentRow_));
  if (settleOn(p, true)) {
    eof_ = bof_ = false;
  } else if (settleOn(p, false)) {
    eof_ = true;
    bof_ = false;
  } else {
    currentRow_ = -1;
    eof_ = bof_ = true;
  }
  try {
    if (afterDelete) afterDelete(*this);
  } catch (const DbfAbort&) {
  }
  notifyChange(DbfChange::Dataset);
  return true;
}

// ---------------------------------------------------------------------------
// Fields

int DbfCursor::fieldCount() const {
  requireOpen();
  return static_cast<int>(data_->fields().size());
}

const DbfField& DbfCursor::fieldDef(int field) const {
  requireOpen();
  if (field < 0 || field >= static_cast<int>(data_->fields().size()))
    throw DbfError("table " + tableName_ + " has no field " + std::to_string(field));
  return data_->fields()[field];
}

// Returns -1 for an unknown name; fieldIndexChecked throws DbfMissingField instead.
int DbfCursor::fieldIndex(const std::string& name) const {
  requireOpen();
  return data_->fieldIndex(name);
}

int DbfCursor::fieldIndexChecked(const std::string& name) const {
  const int f = fieldIndex(name);
  if (f < 0) throw DbfMissingField(tableName_, name);
  return f;
}

DbfStructure DbfCursor::structure() const {
  requireOpen();
  DbfStructure s;
  s.level = data_->level();
  s.fields = data_->fields();
  for (int t = 0; t < data_->tagCount(); ++t) s.indexes.push_back(data_->tagDef(t));
  return s;
}

// While editing, the buffer is read instead of the stored row; with no current row the result is
// null.
const char* DbfCursor::currentBytes() const {
  if (state_ == DbfState::Edit || state_ == DbfState::Insert) return buffer_.data();
  if (data_ && currentRow_ >= 0) return data_->rowPtr(static_cast<uint32_t>(currentRow_));
  return nullptr;
}

std::string_view DbfCursor::rawAt(int field) const {
  const DbfField& d = fieldDef(field);
  const char* bytes = currentBytes();
  if (!bytes) return {};
  return {bytes + d.offset, static_cast<size_t>(d.width)};
}

std::string DbfCursor::text(int field) const {
  const DbfField& d = fieldDef(field);
  if (d.type == 'M') {
    const int slot = data_->memoSlot(field);
    if (state_ == DbfState::Edit || state_ == DbfState::Insert) return memoBuffer_[slot];
    return currentRow_ >= 0 ? data_->memo(static_cast<uint32_t>(currentRow_), field) : std::string();
  }
  return displayText(d, rawAt(field));
}

// This reads the stored row directly, even during an edit, and gives an empty text for a row past
// the end.
std::string DbfCursor::textAt(uint32_t row, int field) const {
  const DbfField& d = fieldDef(field);
  if (row >= data_->rowCount()) return {};
  if (d.type == 'M') return data_->memo(row, field);
  return displayText(d, data_->rawField(row, field));
}

// Logicals give 0 or 1. A blank numeric or text value gives 0, and any other value that is not a
// number throws with the value in the message.
double DbfCursor::asFloat(int field) const {
  const DbfField& d = fieldDef(field);
  if (d.type == 'L') return asBool(field) ? 1 : 0;
  double v = 0;
  if (isNumericKind(d.type)) {
    const std::string_view raw = rawAt(field);
    if (readDbfFieldNumber(d, raw, v)) return v;
    if (!isBlankDbfField(d, raw))
      throw DbfError("\"" + shownNumber(d, raw) + "\" in field " + d.name + " is not a number");
    return 0;
  }
  const std::string t = d.type == 'M' ? text(field) : std::string(rawAt(field));
  if (parseDbfNumber(t, v)) return v;
  if (!trimBoth(t).empty())
    throw DbfError("\"" + trimBoth(t) + "\" in field " + d.name + " is not a number");
  return 0;
}

int DbfCursor::asInt(int field) const {
  // nearbyint follows the current rounding mode, so under the default mode 2.5 gives 2 and 3.5
  // gives 4.
  const double v = std::nearbyint(asFloat(field));
  if (v > INT_MAX || v < INT_MIN) throw DbfError("value of field " + fieldDef(field).name + " too large");
  return static_cast<int>(v);
}

bool DbfCursor::asBool(int field) const {
  const DbfField& d = fieldDef(field);
  if (isNumericKind(d.type)) return asFloat(field) != 0;
  // A blank or unknown logical reads as false.
  return logicalOf(d.type == 'M' ? text(field) : std::string(rawAt(field))) == 1;
}

std::string DbfCursor::storedText(int field) const {
  const DbfField& d = fieldDef(field);
  if (d.type == 'M') return text(field);
  if (isNumericKind(d.type)) {
    double v;
    // An unreadable numeric value is shown from its raw bytes here instead of throwing as asFloat
    // does.
    return readDbfFieldNumber(d, rawAt(field), v) ? displayText(d, rawAt(field)) : shownNumber(d, rawAt(field));
  }
  return trimBoth(rawAt(field));
}

bool DbfCursor::isNull(int field) const {
  const DbfField& d = fieldDef(field);
  if (d.type == 'M') return text(field).empty();
  return isBlankDbfField(d, rawAt(field));
}

void DbfCursor::writeField(int field, std::string_view bytes) {
  const DbfField& d = fieldDef(field);
  // Exactly d.width bytes are copied, so bytes must hold at least that many.
  std::memcpy(buffer_.data() + d.offset, bytes.data(), d.width);
  modified_ = true;
  notifyChange(DbfChange::Field, field);
}

void DbfCursor::setMemo(int field, const std::string& value) {
  // This does not check the edit state itself; every caller has already done so.
  memoBuffer_[data_->memoSlot(field)] = value;
  modified_ = true;
  notifyChange(DbfChange::Field, field);
}

void DbfCursor::setText(int field, const std::string& value) {
  requireEditing();
  const DbfField& d = fieldDef(field);
  std::string cell;
  switch (d.type) {
    case 'M':
      setMemo(field, value);
      return;
    case 'N':
    case 'F':
    case 'I':
    case '+':
    case 'O':
    case '@': {
      // A blank text clears a numeric field instead of failing to parse.
      if (trimBoth(value).empty()) {
        setNull(field);
        return;
      }
      double v;
      if (!parseDbfFieldText(d, value, v))
        throw DbfError("\"" + cp1252ToUtf8(value) + "\" is not a valid " +
                       (d.type == '@' ? "date and time" : "number") + " for field " + d.name);
      setFloat(field, v);
      return;
    }
    case 'L': {
      const int b = logicalOf(value);
      cell = b < 0 ? " " : (b ? "T" : "F");
      break;
    }
    default: {
      // Straight into the row buffer: fills write many fields.
      const size_t n = std::min(value.size(), static_cast<size_t>(d.width));
      char* dst = buffer_.data() + d.offset;
      std::memcpy(dst, value.data(), n);
      std::memset(dst + n, ' ', d.width - n);
      modified_ = true;
      notifyChange(DbfChange::Field, field);
      return;
    }
  }
  writeField(field, cell);
}

void DbfCursor::setFloat(int field, double value) {
  requireEditing();
  const DbfField& d = fieldDef(field);
  if (isNumericKind(d.type)) {
    std::string cell;
    // A value that writeDbfFieldNumber cannot fit into the field's width throws, and the buffer
    // stays unchanged.
    if (!writeDbfFieldNumber(d, value, cell))
      throw DbfError("value " + numberText(value) + " does not fit field " + d.name);
    writeField(field, cell);
  } else if (d.type == 'L') {
    setBool(field, value != 0);
  } else {
    setText(field, numberText(value));
  }
}

void DbfCursor::setBool(int field, bool value) {
  requireEditing();
  const DbfField& d = fieldDef(field);
  if (isNumericKind(d.type)) setFloat(field, value ? 1 : 0);
  else setText(field, value ? "T" : "F");
}

void DbfCursor::setNull(int field) {
  requireEditing();
  const DbfField& d = fieldDef(field);
  if (d.type == 'M') {
    setMemo(field, std::string());
    return;
  }
  std::string cell(d.width, ' ');
  // blankDbfField writes the empty form each field type uses over the blank cell.
  blankDbfField(d, cell.data());
  writeField(field, cell);
}

// ---------------------------------------------------------------------------
// Listeners and freeze

int DbfCursor::addListener(DbfListener listener) {
  // Ids come from a counter and are never reused, so removing a stale id removes nothing.
  const int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void DbfCursor::removeListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [id](const auto& p) { return p.first == id; }),
                   listeners_.end());
}

void DbfCursor::notifyChange(DbfChange change, int field) {
  if (frozen_ > 0) return;
  // Listeners are called from a copy, so a listener may add or remove listeners, itself included,
  // while it is being called.
  const auto copy = listeners_;
  for (const auto& [id, l] : copy)
    if (l.dataChange) l.dataChange(change, field);
}

void DbfCursor::notifyUpdateData() {
  if (frozen_ > 0) return;
  const auto copy = listeners_;
  for (const auto& [id, l] : copy)
    if (l.updateData) l.updateData();
}

void DbfCursor::enableControls() {
  if (frozen_ == 0) return;
  // A call with no freeze in force is ignored; lifting the last freeze sends one Dataset notice.
  if (--frozen_ == 0) notifyChange(DbfChange::Dataset);
}

bool setFieldText(DbfCursor& cursor, int field, const std::string& text) {
  const bool inserting = cursor.state() == DbfState::Insert;
  try {
    // The count is taken before edit, so a new-record handler that stores the row itself shows up
    // as one row more.
    const int filas = cursor.recordCount();
    cursor.edit();
    // A new-record handler that stores the new row itself (with its
    // proposed values) leaves the cursor on it, browsing: the text typed
    // goes into that row, not lost to the proposal.
    if (cursor.state() == DbfState::Browse && cursor.recordCount() > filas) cursor.edit();
    cursor.setText(field, text);
    return true;
  } catch (const DbfError&) {
    // An insert that was already in progress before this call is left to its owner; only an edit
    // started here is cancelled.
    if (!inserting) cursor.cancel();
    return false;
  }
}

}  // namespace platform
