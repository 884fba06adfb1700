#pragma once
// A room that two time frames want at overlapping times of day.
//
// Group 1A lies in frame 0 (hours from 08:00), group 1B in frame 1 (hours
// from 08:30). MAT 1A (teacher P1) has room R; LEN 1B (teacher P2) may use R
// or Q, and Q is closed all week. MAT 1A is placed on Monday 09:00-10:00
// (frame 0, cell 2), so that R is busy for LEN 1B on Monday 08:30-09:30
// (frame 1, cell 0) although R's layers are free at LEN 1B's own cells.

#include <vector>

namespace testsupport {

struct RoomAcrossFrames {
  int mat = -1;  // MAT 1A's session, placed at cell 2
  int len = -1;  // LEN 1B's session, unplaced
  int lineaLen = -1;
  int aulaR = -1, aulaQ = -1;
  int celdaLen = 0;  // Monday 08:30 in frame 1
};

// Builds the school with its sessions; nothing but MAT 1A is placed. With
// fijarR LEN 1B's line names room R alone.
RoomAcrossFrames BuildRoomAcrossFrames(bool fijarR = false);

// A gym G that holds two classes at every cell ('2'), shared by both time
// frames: frame 0 in hours from 08:00, frame 1 retraso minutes later. 1A
// and 1B are of frame 0, 2A and 2B of frame 1, each with a teacher of its
// own; their EF lines are all in G: one hour each for 1A, 1B and 2A, and one
// two-hour session for 2B. Nothing is placed.
struct SharedGym {
  int gimnasio = -1;
  int ef1A = -1, ef1B = -1, ef2A = -1, bloque2B = -1;  // their rings
};
SharedGym BuildSharedGym(int retraso = 30);

// Lays the session table out again with its rings in another order, each
// ring's records together and in their own order (in the reverse of it with
// invertidos), the links following them: as another document with the same
// timetable would hold it. orden gives each ring by one of its members;
// rings it leaves out follow in their order. The occupancy is left as it was
// (a reader enters it afresh). Returns where each old record went.
std::vector<int> ReorderRings(const std::vector<int>& orden, bool invertidos = false);

}  // namespace testsupport
