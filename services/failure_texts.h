#pragma once
// The messages of what went wrong outside the program's own checks: a
// command that an exception ended, and a start folder the program cannot
// work in. Spanish first, then the system's reason; translated by key.
// Texts in code page 1252.

#include <exception>
#include <string>

namespace shell {

// The message of a command that error ended before it was done.
std::string TextoExcepcion(std::exception_ptr error);

// The message of a start folder (carpeta, a UTF-8 path) in which the
// program cannot keep its files, for motivo (the system's reason, UTF-8):
// names the folder and says what to do.
std::string TextoCarpetaInicio(const std::string& carpeta, const std::string& motivo);

}  // namespace shell
