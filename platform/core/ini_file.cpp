/*
 * Reads and rewrites ini files by keeping every line, parsed as header, key or other, in lines_.
 * Each public call first runs refresh, which rereads the file only when its stamp or this
 * process's write count for the path has changed. Lookups scan lines_ in order: findSection finds
 * a header, sectionEnd finds the next header, and findKey finds a key line between them. Writes
 * edit lines_, then save rewrites the whole file atomically with the line ending found on reading.
 * When saving fails, the lines are restored from a copy.
 */
#include "platform/core/ini_file.h"

#include <cstdlib>
#include <unordered_map>

#include "platform/core/files.h"

namespace platform {
namespace {

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool sameNoCase(const std::string& a, const std::string& b) {
  return sameNameNoCase(a, b);
}

// Writes made by this process, per path: a reader on the same path notices
// them for certain, whatever the file system's clock shows.
std::unordered_map<std::string, int64_t>& writeCounts() {
  static std::unordered_map<std::string, int64_t> counts;
  return counts;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

void IniFile::refresh() const {
  // File times move in coarse steps, so two quick writes of the same size
  // can share one; every write of ours renames a new file into place, which
  // gives a new inode, so the stamp tells them apart.
  const std::optional<FileStamp> stamp = fileStamp(path_);
  const int64_t writes = writeCounts()[path_];
  // The stamp and the counter must both match. The counter catches this process's own writes even
  // when the stamp did not change, and the stamp catches writes by others.
  if (loaded_ && stamp == stamp_ && writes == stampWrites_) return;
  loaded_ = true;
  stampWrites_ = writes;
  stamp_ = stamp;
  lines_.clear();
  // Without a stamp the file is not read at all, and any status other than Read leaves lines_
  // empty.
  FileRead read = !stamp ? FileRead{} : readFileChecked(path_, maxIniFileBytes);
  if (read.status != ReadStatus::Read) return;
  const std::optional<std::string> content = std::move(read.bytes);
  const std::string& data = *content;
  // CRLF is kept when the file holds any "\r\n", and also when it has no line feed at all (empty
  // or a single line), so such files are written with CRLF.
  crlf_ = data.find("\r\n") != std::string::npos || data.find('\n') == std::string::npos;
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::string text = data.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    Line line;
    line.text = text;
    std::string t = trim(text);
    // A '[' line without ']' stays kind 0, and text after ']' is ignored, so "[Main] x" names
    // section "Main".
    if (!t.empty() && t.front() == '[') {
      size_t close = t.find(']');
      if (close != std::string::npos) {
        line.kind = 1;
        line.name = trim(t.substr(1, close - 1));
      }
    } else if (!t.empty() && t.front() != ';') {
      size_t eq = text.find('=');
      if (eq != std::string::npos) {
        line.kind = 2;
        line.name = trim(text.substr(0, eq));
        line.valueAt = eq + 1;
      }
    }
    lines_.push_back(std::move(line));
    // A trailing line feed adds no empty line, because start then equals data.size() and the loop
    // stops.
    start = end + 1;
  }
}

int IniFile::findSection(const std::string& section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == 1 && sameNoCase(lines_[i].name, section)) return static_cast<int>(i);
  return -1;
}

int IniFile::sectionEnd(int header) const {
  size_t i = static_cast<size_t>(header) + 1;
  while (i < lines_.size() && lines_[i].kind != 1) ++i;
  return static_cast<int>(i);
}

int IniFile::findKey(int header, const std::string& key) const {
  int end = sectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (lines_[i].kind == 2 && sameNoCase(lines_[i].name, key)) return i;
  return -1;
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
  refresh();
  int h = findSection(section);
  if (h < 0) return defaultValue;
  int k = findKey(h, key);
  if (k < 0) return defaultValue;
  // The value is not trimmed, so "Key = 5 " gives " 5 ".
  return lines_[k].text.substr(lines_[k].valueAt);
}

int IniFile::readInteger(const std::string& section, const std::string& key, int defaultValue) const {
  std::string v = trim(readString(section, key, std::string()));
  if (v.empty()) return defaultValue;
  int base = 10;
  size_t at = 0;
  bool negative = false;
  if (v[0] == '-' || v[0] == '+') {
    negative = v[0] == '-';
    at = 1;
  }
  // compare is allowed at at == size. "$1F" and "0x1F" both give 31, and "-$10" gives -16.
  if (v.compare(at, 1, "$") == 0) {
    base = 16;
    at += 1;
  } else if (v.size() > at + 1 && v[at] == '0' && (v[at + 1] == 'x' || v[at + 1] == 'X')) {
    base = 16;
    at += 2;
  }
  if (at >= v.size()) return defaultValue;
  char* end = nullptr;
  long long n = std::strtoll(v.c_str() + at, &end, base);
  // Any trailing character rejects the value. The bound allows 2147483648 only when negative, so
  // "-2147483648" gives INT_MIN while "2147483648" falls back to the default.
  if (*end != '\0' || n > 2147483647LL + (negative ? 1 : 0)) return defaultValue;
  return static_cast<int>(negative ? -n : n);
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool defaultValue) const {
  // The value is parsed by readInteger, so a word such as "true" is not a number and gives the
  // default.
  return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const std::string& section) const {
  refresh();
  return findSection(section) >= 0;
}

bool IniFile::valueExists(const std::string& section, const std::string& key) const {
  refresh();
  int h = findSection(section);
  return h >= 0 && findKey(h, key) >= 0;
}

std::vector<std::string> IniFile::readSection(const std::string& section) const {
  refresh();
  std::vector<std::string> keys;
  int h = findSection(section);
  if (h < 0) return keys;
  int end = sectionEnd(h);
  for (int i = h + 1; i < end; ++i)
    if (lines_[i].kind == 2) keys.push_back(lines_[i].name);
  return keys;
}

std::vector<std::string> IniFile::readSections() const {
  refresh();
  std::vector<std::string> names;
  for (const Line& l : lines_)
    if (l.kind == 1) names.push_back(l.name);
  return names;
}

bool IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
  return writeStrings(section, {{key, value}});
}

bool IniFile::writeStrings(const std::string& section,
                           const std::vector<std::pair<std::string, std::string>>& values) {
  // A line break would end the line and let the rest be read as further
  // keys or sections: such a value is refused, and the file stays as it is.
  refusedLineBreak_ = false;
  for (const auto& [key, value] : values)
    for (const std::string* part : {&section, &key, &value})
      if (part->find_first_of("\r\n") != std::string::npos) {
        lastError_ = "a section, key or value holds a line break";
        refusedLineBreak_ = true;
        return false;
      }
  refresh();
  // A copy of the lines as read lets a failed save put them back, so memory still matches the
  // unchanged file.
  auto backup = lines_;
  for (const auto& [key, value] : values) setValue(section, key, value);
  if (!save()) {
    lines_ = std::move(backup);
    return false;
  }
  return true;
}

void IniFile::setValue(const std::string& section, const std::string& key, const std::string& value) {
  int h = findSection(section);
  if (h < 0) {
    Line header;
    header.kind = 1;
    header.name = section;
    header.text = "[" + section + "]";
    lines_.push_back(header);
    h = static_cast<int>(lines_.size()) - 1;
  }
  int k = findKey(h, key);
  if (k >= 0) {
    Line& l = lines_[k];
    // Only the part after '=' is replaced, keeping the key as spelt. For example, "Key = 5" set to
    // 7 becomes "Key =7".
    l.text = l.text.substr(0, l.valueAt) + value;
    return;
  }
  // A new key goes after the last key line of its section.
  int end = sectionEnd(h);
  // Placing the key after the section's last key line keeps trailing comments and blank lines
  // below it. In a section without key lines, the key goes right under the header.
  int at = h + 1;
  for (int i = h + 1; i < end; ++i)
    if (lines_[i].kind == 2) at = i + 1;
  Line l;
  l.kind = 2;
  l.name = key;
  l.text = key + "=" + value;
  l.valueAt = key.size() + 1;
  lines_.insert(lines_.begin() + at, l);
}

bool IniFile::writeInteger(const std::string& section, const std::string& key, int value) {
  return writeString(section, key, std::to_string(value));
}

bool IniFile::writeBool(const std::string& section, const std::string& key, bool value) {
  return writeString(section, key, value ? "1" : "0");
}

bool IniFile::deleteKey(const std::string& section, const std::string& key) {
  refresh();
  int h = findSection(section);
  if (h < 0) return true;
  int k = findKey(h, key);
  if (k < 0) return true;
  auto backup = lines_;
  lines_.erase(lines_.begin() + k);
  if (!save()) {
    lines_ = std::move(backup);
    return false;
  }
  return true;
}

bool IniFile::eraseSection(const std::string& section) {
  refresh();
  int h = findSection(section);
  if (h < 0) return true;
  auto backup = lines_;
  // The range runs from the header up to the next header, so the section's comments and blank
  // lines are removed too.
  lines_.erase(lines_.begin() + h, lines_.begin() + sectionEnd(h));
  if (!save()) {
    lines_ = std::move(backup);
    return false;
  }
  return true;
}

bool IniFile::save() {
  refusedLineBreak_ = false;
  std::string out;
  const char* eol = crlf_ ? "\r\n" : "\n";
  for (const Line& l : lines_) {
    out += l.text;
    out += eol;
  }
  lastFailure_ = {};
  if (!writeFileAtomically(path_, out, &lastFailure_)) {
    lastError_ = lastFailure_.reason;
    // Clearing loaded_ makes the next read reload from disk, since the rewrite may or may not have
    // reached it.
    loaded_ = false;
    return false;
  }
  lastError_.clear();
  // Counting the write makes every IniFile on this path reload, even when the new file's stamp
  // equals the old one.
  ++writeCounts()[path_];
  loaded_ = false;  // read the stamp of the new file on the next access
  return true;
}

}  // namespace platform
