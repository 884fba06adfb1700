#pragma once
// Stored texts (code page 1252 bytes) to QString and back, at the boundary
// of forms and XML.

#include <QString>
#include <string>
#include <string_view>

namespace platform {

QString fromCp1252(std::string_view bytes);
// Characters that code page 1252 cannot hold become '?'.
std::string toCp1252(const QString& text);

// A zero-terminated text kept in a fixed char area.
inline QString fromCp1252Buffer(const char* buffer) { return fromCp1252(std::string_view(buffer)); }

}  // namespace platform
