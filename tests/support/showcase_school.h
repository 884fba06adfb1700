#pragma once
// A small secondary school as a user would type it, for pictures of the
// forms and for tests that want realistic names: four groups of two
// courses, ten teachers with full names, their rooms, a lab and a gym,
// nine subjects with their colours and two-hour blocks, 5 days of 6 periods
// from 08:00 with a half-hour break after the third (a cut there). Texts
// are code page 1252, accents included. No session is created.

namespace testsupport {

void BuildShowcaseSchool();

// The showcase school with its sessions placed by a whole generation run
// (fixed seed). Returns the sessions left unplaced.
int GenerateShowcaseSchool();

}  // namespace testsupport
