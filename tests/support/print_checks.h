#pragma once
// What the printing tests read back from the printing layer: an item of a
// recorded page by its element's name, and an element code of a view's
// configuration as text.

#include <QString>

#include <cstring>
#include <string>

#include "platform/report_recording.h"
#include "shell/core/settings_file.h"

namespace testsupport {

// The first item of the page laid out for the element nombre, or null.
const platform::RecordedItem* Item(const platform::RecordedPage& p, const QString& nombre);

// An element code as stored (up to its NUL, within its field).
inline std::string Codigo(const char (&c)[shell::LongCodigoElemento]) { return std::string(c, strnlen(c, sizeof c)); }

}  // namespace testsupport
