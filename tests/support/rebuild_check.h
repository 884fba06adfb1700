#pragma once
// What a rebuild of the sessions does to the timetable, for the random
// sequences: a rebuild keeps every placed lesson on its own line, in its
// group and time frame, or takes it off, and a rebuild over the data as a
// rebuild left them moves nothing.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "model/records.h"

namespace testsupport {

// The placed members: line, connection column (-1 outside the
// connections), cell, time frame, effective group, fixed and marked flags
// and the record's subject, group, teacher and room (one number), sorted. A
// rebuild may lay the records out in another order.
using PlacedLesson = std::tuple<int, int, int, int, int, int, long long>;
std::vector<PlacedLesson> PlacedLessons();

// Every lesson placed in after stood in before at the same cell, in the
// same time frame and group, on the same line or with the same subject,
// group, teacher and room (a line that took those keys from another takes
// its lessons), each lesson of before standing for one of after
// (connection columns and flags aside, as a rebuild over changed data may
// lay a flexible connection out anew): what a rebuild over changed data
// may do.
::testing::AssertionResult CheckOnlyKeptOrTakenOff(const std::vector<PlacedLesson>& before,
                                                   const std::vector<PlacedLesson>& after);

// The placed lessons by the clock: line, day, time frame, first and last
// minute of the day as the period tables' texts give them (a unit's row, as
// the occupancy judge reads it), effective group, teacher and room; the members
// of one line that follow each other with the same people and room joined,
// so that a whole hour and its two halves compare equal. Sorted.
using ClockLesson = std::tuple<int, int, int, int, int, int, int, int>;
std::vector<ClockLesson> ClockLessons();
// The lessons of before that after lacks, for a failure's message.
std::string MissingClockLessons(const std::vector<ClockLesson>& before, const std::vector<ClockLesson>& after);

// Rebuilds the sessions over the data as they are and then over the data as
// that rebuild left them, as a save, an opening or a view's first look
// would, and undoes both (sessions, occupancy, use counters and the boxes
// shown: the sequence goes on from what it had). The first rebuild gives
// every lesson back when dataAsBuilt (the timetable was built from the data
// as they are), else it keeps or takes off (CheckOnlyKeptOrTakenOff); the
// second moves nothing.
::testing::AssertionResult CheckRebuildsMoveNothing(bool dataAsBuilt);

// What stood before a change of the data, for judging the rebuild after it
// (CheckRebuildFollowsTheRule): the sessions as they were and the subject
// of each line in use (SinValor for a free record).
struct BeforeRebuild {
  std::vector<model::TSesion> sessions;
  std::vector<int> lineSubjects;
  int unit = 2;  // cells of a time unit
};
BeforeRebuild TakeBeforeRebuild();

// The lessons a box lists, one a line after " - " (LeccionEnMensaje's
// form), sorted; cut says whether the list was cut ("... y %d más.").
std::vector<std::string> LessonsNamed(const std::string& text, bool* cut = nullptr);

// What a rebuild over changed data must hold, judged against what stood
// before the change, the boxes it showed being those of the recording UI
// from index firstBox on. Counting placed records by group, time frame and
// cell, those of before that after lacks are the ones taken off.
//  (i) every placed record covers only cells that placed records of before
//      covered in its group and time frame, and has the subject of one of
//      them unless its own line's subject changed;
//  (ii) no record taken off leaves unplaced a new session with its subject,
//      group, teacher and room, or of its own line with its subject and
//      group, of its length and place in its session, whose ring the
//      placing judge (AnilloCabe) lets in where the old record stood, with
//      the old record's chosen teacher and room, and whose other members
//      would each keep an old record of their own at their cells, of a
//      lesson of as many members; a fixed
//      block's record is asked of its own line's ring only where that ring
//      has as many members as the record's own (a block laid out otherwise
//      is another block);
//  (iii) the warning names (LeccionEnMensaje) exactly the lessons of the
//      records taken off, as they stood, and is shown only then;
//  (iv) a rebuild over what the rebuild left moves nothing
//      (CheckRebuildsMoveNothing).
// The message of a failure starts with the property's number.
::testing::AssertionResult CheckRebuildFollowsTheRule(const BeforeRebuild& before, size_t firstBox);

// Whether the data as they are pass the rebuild's data check (with
// validation on, as the program runs): a rebuild made aside and undone
// (sessions, occupancy, use counters and the boxes shown). A random
// sequence undoes a change of the data this refuses, as the user does
// whom the rebuild shows the errors.
bool DataPassTheRebuildsCheck();

// What a random sequence's change of a line's data may touch, taken when
// made, for undoing the change: the line, the capacities of the room
// given to Room, and the teacher-subject rows (validating a line whose
// teacher is "*" adds or widens its subject's row).
class LineChangeUndo {
 public:
  explicit LineChangeUndo(int line);
  void Room(int room);
  void Undo();

 private:
  int line_, room_ = -1, rows_;
  model::TLineaAsig record_;
  std::vector<char> capacities_;
  std::vector<model::TAsigProf> teacherRows_;
};

}  // namespace testsupport
