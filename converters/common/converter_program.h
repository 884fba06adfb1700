#pragma once
// What the two converter programs share at start-up.
#include "converters/common/mform.h"

namespace converters {

// Runs a converter program: prepares the start folder as the main program
// does, installs the Qt user-interface services and shows the converter's
// window. Returns the exit code.
int EjecutarConvertidor(int argc, char* argv[], VarianteConvertidor variante);

}  // namespace converters
