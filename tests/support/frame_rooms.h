#pragma once
// A room that two time frames want at overlapping times of day.
//
// Group 1A lies in frame 0 (hours from 08:00), group 1B in frame 1 (hours
// from 08:30). MAT 1A (teacher P1) has room R; LEN 1B (teacher P2) may use R
// or Q, and Q is closed all week. MAT 1A is placed on Monday 09:00-10:00
// (frame 0, cell 2), so that R is busy for LEN 1B on Monday 08:30-09:30
// (frame 1, cell 0) although R's layers are free at LEN 1B's own cells.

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

}  // namespace testsupport
