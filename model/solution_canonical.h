#pragma once
// What a solution holds, whatever the order of its session records: the
// one comparison that tells whether the sessions changed (the rebuild of the
// sessions, whether the document changed since it was read or saved).

#include <string>

namespace model {

// The sessions 0..UltimaSesion as the timetable means them: each ring (the
// members linked by Siguiente) as the sorted fields its members store, with
// the link and the work mark of the passes left out and the flags reduced
// to fixed and marked; the rings sorted. Two session tables that hold the
// same rings with the same placements, choices and flags give the same
// form, in whatever order their records stand; a placement, a flag or a
// field of a session changed, or a session moved to another ring, gives
// another.
std::string SolucionCanonica();

}  // namespace model
