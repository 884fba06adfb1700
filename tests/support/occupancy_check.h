#pragma once
// The occupancy invariant that every placement test asserts after its
// operations:
// - every occupancy entry of a group, teacher or room is a placed member
//   with a valid line, whose cells cover that cell, in the layer of its time
//   frame (groups and teachers), and whose effective entity is that record;
//   cells beyond the used grid are free;
// - the reverse: every cell of a placed member (on its anchor's day) holds a
//   member of its ring in its group, teacher and room (the room unless its
//   capacity at the member's cells is 0 with one time frame), and every
//   valid member of a placed ring is placed at the cell its anchor gives it;
// - room cells hold no more rings than the room's capacity at each
//   member's own cells (one frame: layers below it; two frames: rings of
//   the frame, or of both where the cell's slot overlaps the other frame's,
//   a ring with members in both frames counting once) and their occupied
//   layers are packed from layer 0;
// - no placed member sits on a 'z' cell of its line's, group's or teacher's
//   grid, nor in a room layer at a 'z' cell of the room.

#include <gtest/gtest.h>

#include "model/records.h"

namespace testsupport {

using PeriodTables = model::TFranjaMarco[model::NumMarcos][model::FranjasPorMarco];

::testing::AssertionResult CheckOccupancy();

// Every placed member starts on its ring's day. The placing primitive
// writes no cell past the day of the ring's cell, so a member there is in no
// occupancy and no clash test sees it (CheckOccupancy passes it over); the
// callers of placing never put a ring across the end of a day.
::testing::AssertionResult CheckMembersOnTheirRingsDay();

// No group or teacher has two rings at the same time across the two time
// frames: a member of frame 0 and one of frame 1 of another ring that share
// an effective group or teacher never hold cells of one day whose slots
// overlap (SolapanFranjas). (Within one frame CheckOccupancy sees it.)
::testing::AssertionResult CheckNoClashesAcrossFrames();

// The same by clock time, read from the period tables' texts (start
// "hh:mm" and length in minutes; whole-hour mode reads each hour's row, half-
// hour mode each half's own row), not from the slots' overlap table: no
// group or teacher holds two rings whose members' periods overlap on one
// day, in one frame or across the two; and no room holds, at one instant,
// members of both frames from more rings than the largest capacity of any
// of them at its own cells. (Within one frame a room's capacity is
// CheckOccupancy's.) tablas gives other period tables to judge by.
::testing::AssertionResult CheckNoClashesByClockTime(const PeriodTables& tablas);
::testing::AssertionResult CheckNoClashesByClockTime();

// Each frame in use has a time on every row of its day and its periods in
// order, each starting no earlier than the one before it ends (the rows of
// the hours in whole-hour mode, every half in half-hour mode).
::testing::AssertionResult CheckPeriodTablesInOrder();

// Every placed ring is where the judge of the occupancy would let it in, the
// others standing as they are (AnilloCabe at its own cell).
::testing::AssertionResult CheckJudgeKeepsEveryRing();

// The use counters of the teacher-subject rows: each column counts the
// lines that have a placed session with that column's teacher chosen for
// their indeterminate teacher, once per line.
::testing::AssertionResult CheckUseCounters();

}  // namespace testsupport
