#pragma once
// Ini files as the program has always used them: "[section]" lines and
// "key=value" lines, sections and keys matched without regard to case,
// values returned exactly as typed after '=', every other line (comments,
// blank lines, odd text) kept when the file is written back.
//
// Every read sees the file as it is on disk (a changed file is read again),
// and every write goes to disk at once through an atomic rewrite, so several
// objects on one path always agree. Texts are bytes as stored (code page
// 1252 for the program's own files).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/files.h"

namespace platform {

// The largest ini file read: the program's files (Tesaluma.ini, a language
// file with a text for every caption and message, a few thousand lines of
// at most 500 characters, some hundreds of kilobytes) stay far below it.
// A larger file, or one that is no regular file (a FIFO would keep the
// read waiting), is read as an empty file.
inline constexpr uint64_t maxIniFileBytes = 16ull << 20;

class IniFile {
 public:
  explicit IniFile(std::string path);

  const std::string& path() const { return path_; }

  // A missing file reads as a file without sections.
  std::string readString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // Decimal (or "$"/"0x" hexadecimal) integer; default when absent or not a number.
  int readInteger(const std::string& section, const std::string& key, int defaultValue) const;
  // An integer value other than 0 is true; default when absent.
  bool readBool(const std::string& section, const std::string& key, bool defaultValue) const;

  bool sectionExists(const std::string& section) const;
  bool valueExists(const std::string& section, const std::string& key) const;
  // Key names of a section in file order, as spelt there.
  std::vector<std::string> readSection(const std::string& section) const;
  std::vector<std::string> readSections() const;

  // Each write returns false (and keeps the file as it was) when the file
  // cannot be written, or when the section, key or value holds a line break
  // (it would write further lines); lastError() then says why.
  bool writeString(const std::string& section, const std::string& key, const std::string& value);
  // Several keys of one section in one rewrite of the file: every value is
  // written, or (when one is refused or the file cannot be written) none.
  bool writeStrings(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values);
  bool writeInteger(const std::string& section, const std::string& key, int value);
  bool writeBool(const std::string& section, const std::string& key, bool value);
  bool deleteKey(const std::string& section, const std::string& key);
  bool eraseSection(const std::string& section);

  const std::string& lastError() const { return lastError_; }
  // The file, step and system's reason of the last write that could not be
  // done (empty path when none failed so).
  const WriteFailure& lastFailure() const { return lastFailure_; }
  // Whether the last write failed because a text held a line break (the
  // caller's input), not because the file could not be written.
  bool refusedLineBreak() const { return refusedLineBreak_; }

 private:
  struct Line {
    std::string text;     // the line without its end of line
    int kind = 0;         // 0 other, 1 section header, 2 key line
    std::string name;     // section or key name (trimmed)
    size_t valueAt = 0;   // for key lines: where the value begins in text
  };

  void refresh() const;
  bool save();
  // Sets a key's value in the lines read (the file is not written).
  void setValue(const std::string& section, const std::string& key, const std::string& value);
  // Index of the header line of a section, or -1.
  int findSection(const std::string& section) const;
  // Index of a key line inside the section that starts at header, or -1.
  int findKey(int header, const std::string& key) const;
  int sectionEnd(int header) const;

  std::string path_;
  mutable std::vector<Line> lines_;
  mutable bool loaded_ = false;
  mutable std::optional<FileStamp> stamp_;
  mutable int64_t stampWrites_ = -1;
  mutable bool crlf_ = true;
  std::string lastError_;
  WriteFailure lastFailure_;
  bool refusedLineBreak_ = false;
};

}  // namespace platform
