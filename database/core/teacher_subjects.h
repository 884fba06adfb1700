#pragma once
// Teacher-subject rows that the subject lines with an indeterminate teacher
// need, completed in memory.

namespace dataentry {

// For every line below NumLineasAsig whose teacher text starts with '*' and
// that has a group: when no teacher-subject row in use has the line's
// subject and the group's level and course, fills the first free row (of
// all MaxAsigProf) with them. Stops when every row is in use. Afterwards
// NumAsigProf is one past the last row in use (0 when none).
void AsegurarAsigProfIndet();

}  // namespace dataentry
