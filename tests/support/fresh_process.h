#pragma once
// What a new process makes of the document as it stands.

#include <gtest/gtest.h>

namespace testsupport {

// The document as a save would write it, read by a program of its own (a
// new process: no state kept from an earlier preparation or rebuild), which
// prepares its data in full and rebuilds its sessions: where the sessions
// stand as the data build them, neither may change what the document holds
// (shell::ImagenModelo) as it read it. The model is
// left as it was (the image a save writes drops the sessions' work flags,
// which are put back). The failure gives the program's account of every
// record and grid cell that differs.
::testing::AssertionResult CheckAFreshProcessPreparesItTheSame();

}  // namespace testsupport
