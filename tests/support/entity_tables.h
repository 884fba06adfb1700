#pragma once
// The teacher, group and room working tables written from the model, as
// the data-entry frame fills them when a document is opened: one row per
// record in use (N, ID, ABREV, the names, a teacher's department, a group's
// tutor), and the "*" row of the indeterminate teacher and room when asked. For tests and benchmarks of
// the forms that read those tables; needs the data module.

namespace testsupport {

void FillEntityTables(bool filasAsterisco = false);

}  // namespace testsupport
