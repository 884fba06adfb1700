#pragma once
// A measure taken in a process of its own: this benchmark program run again
// with arguments that make it do one piece of work and print its figures, so
// that nothing the parent did (its memory, its libraries' state) counts.

#include <optional>
#include <string>
#include <vector>

namespace benchsupport {

// Runs this program again with args (the first is the program's name as
// argv[0] gives it) and gives what it printed on its standard output, or
// nothing when it could not be started or did not end with status 0.
std::optional<std::string> SalidaDeHijo(std::vector<std::string> args);

}  // namespace benchsupport
