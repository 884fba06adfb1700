#pragma once
// What the two converter programs share at start-up.

namespace converters {

// Runs a converter program: prepares the start folder and shows the
// converter's own window titled title. Returns the exit code.
int EjecutarConvertidor(int argc, char* argv[], const char* title);

}  // namespace converters
