/*
 * Scans a recorded page's items in order and returns the first whose element name matches, or
 * null.
 */
#include "support/print_checks.h"

namespace testsupport {

const platform::RecordedItem* Item(const platform::RecordedPage& p, const QString& nombre) {
  for (const platform::RecordedItem& i : p.items)
    if (i.element == nombre) return &i;
  return nullptr;
}

}  // namespace testsupport
