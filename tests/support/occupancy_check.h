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
// - with one time frame, room cells hold no more rings than the room's
//   capacity at each member's own cells (its layer lies below it; with two,
//   CheckNoClashesByClockTime counts a room minute by minute), and their
//   occupied layers are packed from layer 0;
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
// hour mode each half's own row), not from the slots' overlap table nor the
// occupancy: no group or teacher holds two rings whose members' periods
// overlap on one day, in one frame or across the two; and with two frames,
// at every minute, the distinct rings in a room stay within the larger of
// the capacities that the cells of the frames in use covering that minute
// give, and no member sits at a cell of its own where the room is closed.
// tablas gives other period tables to judge by.
::testing::AssertionResult CheckNoClashesByClockTime(const PeriodTables& tablas);
::testing::AssertionResult CheckNoClashesByClockTime();

// The period tables a document opened without its settings file gets (the
// program's default times, split as the grid's hours and half-hour mode
// ask); the model's own tables are left as they are.
void DefaultPeriodTables(PeriodTables& tablas);

// Each frame in use has a time on every row of its day and its periods in
// order, each starting no earlier than the one before it ends (the rows of
// the hours in whole-hour mode, every half in half-hour mode).
::testing::AssertionResult CheckPeriodTablesInOrder();

// Whether the ring of s would fit with its start on celda, worked out from
// the session records and the period tables' texts alone, minute by minute,
// by the rule the judge of the occupancy keeps (never from the occupancy
// layers nor the judge): an independent reference to ask the judge's
// questions against.
bool ClockReferenceFits(int s, int celda);

// Every placed ring is where the judge of the occupancy would let it in, the
// others standing as they are (AnilloCabe at its own cell).
::testing::AssertionResult CheckJudgeKeepsEveryRing();

// The use counters of the teacher-subject rows: each column counts the
// lines that have a placed session with that column's teacher chosen for
// their indeterminate teacher, once per line.
::testing::AssertionResult CheckUseCounters();

}  // namespace testsupport
