#pragma once
// Splitting a session of several members into one-member rings, as the
// session information panel offers it.

#include "model/records.h"

namespace model {

// The values of a member that becomes a ring of its own: ordinal 0, one
// part, no multi-hour id, block offset 0, marked as split. Its link is the
// caller's. A block offset kept would put the ring's anchor before its only
// member, on another day where the member sits early in a day, and placing
// writes no cell past the anchor's day.
void SepararMiembro(TSesion& x);

// Splits the ring of s. Outside connections every member becomes a ring of
// its own (ordinal 0, one part, no multi-hour id, block offset 0, marked as
// split). In a normal connection every session of that connection does so
// and each grid column becomes one ring, the grid cells taking the new
// ordinal, count and block offset; a column whose members are not all
// placed at one cell (or all unplaced) leaves them rings of their own. A
// session only in a flexible connection is left alone. Placed members keep
// their cells: nothing is unplaced. A connection whose columns, split, would
// put a group or teacher in both time frames at once (a joint class across
// the frames), or that the judge would not keep where they stand (two
// columns in one room where the frames' hours overlap), is not split: the
// user is told it is impossible and nothing changes.
// flexibles: a ring only in a flexible connection is split too, member by
// member as a ring outside connections (the structure editor's split of a
// ring a new hour cuts; the panel leaves such a ring). The connection's grid
// stays as laid out: the rebuild that follows carries each split member over
// from its record, and keeps the layout only while the grid still matches
// the one the data make, cell for cell in some column order.
void DisgregarSesion(int s, bool flexibles = false);

}  // namespace model
