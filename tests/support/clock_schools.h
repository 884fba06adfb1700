#pragma once
// Schools with two time frames in half-hour mode, and what their
// timetables hold by the clock, worked out from the session records and the
// period tables alone (never from the occupancy layers, nor from the
// judge), so that reports, printouts and copies can be checked against it.

#include <string>
#include <vector>

#include "model/records.h"

namespace testsupport {

// Both frames' half-hour slots, 30 minutes each, back to back from inicio0
// (frame 0) and inicio1 (frame 1); after slot pausaTras[f] of a frame its
// later slots start pausa[f] minutes later. The slots' texts are emptied,
// so the timetables label a slot with its times ("08:30-09:00").
void SetHalfHourFrames(int inicio0, int inicio1, const int pausaTras[2] = nullptr, const int pausa[2] = nullptr);

// A school of two frames in half-hour mode at the settings' defaults: 5
// days of 6 hours, frame 0's periods from 00:00 and frame 1's from 00:30,
// 30 minutes each (so frame 1's last one, 06:00-06:30, is its own); groups
// G0 (frame 0) and G1 (frame 1), teachers P1 to P4, rooms R1 and R2, and
// the subjects S1 to S9. No line: the caller adds them and builds the
// sessions (BuildSessionsFromLines).
void BuildTwoFrameHalfHourSchool();

// A school of random shape: half-hour mode, two time frames (the second
// 30 or 60 minutes later, breaks of 0 or 30 minutes, maybe a cut), 5 days
// of 5 to 7 hours, 6 teachers, 4 groups (two in each frame), 4 rooms, and
// lines of every subject abbreviation "S<n>" (each line its own subject,
// lengths of one to five half hours) given by teachers to groups of both
// frames; the view settings at their defaults. Its rings are placed at
// random cells where the judge lets them in. Returns the rings placed.
int BuildRandomClockSchool(unsigned seed);

// One placed member that holds an entity, by the clock.
struct ClockMember {
  int sesion = -1;
  int marco = 0;
  int dia = 0;
  int franja = 0;  // its first slot in its frame
  int celdas = 0;  // its cells
  int desde = 0;   // minutes of the day
  int hasta = 0;
  std::string asig;  // the subject's abbreviation
  char tipo = 0;
};

// The clock minutes of slot franja of frame marco: with two frames in
// half-hour mode its period in the frame's table; with one frame half an
// hour from the day's start.
void SlotMinutes(int marco, int franja, int& desde, int& hasta);

// The placed members whose effective teacher (tipo 1), group (2) or room
// (3) is entidad, from the session records: the reassigned entity, else
// the own one, else (teachers and rooms) the one chosen for it, the first
// in use. In order of day and start.
std::vector<ClockMember> ClockMembers(int tipo, int entidad);

// Whether [a, b) and [c, d) share a minute.
inline bool Overlap(int a, int b, int c, int d) { return a < d && c < b; }

// The teacher's figures by the clock, in minutes, over every day: classes
// (cells of its members, in half hours), the span of each stretch of the
// day between cuts from its first member's start to its last member's end
// (a member belongs to the stretch of its own first slot) counted over the
// minutes some frame in use has a period (permanencia), and the minutes of
// those spans it has no class (huecos); and the daily load in half hours
// of its members not of type 'G', largest and smallest.
struct ClockFigures {
  int colocadas = 0;
  int permanencia = 0;
  int huecos = 0;
  int cargaMaxima = 0;
  int cargaMinima = 0;
};
ClockFigures TeacherFigures(int profesor);

}  // namespace testsupport
