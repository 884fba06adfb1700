#pragma once
// The teacher, group and room working tables written from the model, as
// the data-entry frame fills them when a document is opened: one row per
// record in use (N, ID, ABREV, the names, a teacher's department, a group's
// tutor), and the "*" row of the indeterminate teacher and room when asked. For tests and benchmarks of
// the forms that read those tables; needs the data module.

#include <string>
#include <vector>

namespace platform {
class DbfCursor;
}

namespace testsupport {

void FillEntityTables(bool filasAsterisco = false);

// Moves the cursor to the first row whose field campo reads valor; false
// when no row does.
bool IrAFila(platform::DbfCursor& t, const char* campo, const std::string& valor);

// The ID field of every visible row, in the cursor's order.
std::vector<int> Ids(platform::DbfCursor& t);

}  // namespace testsupport
