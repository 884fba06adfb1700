// Where a fuzz target keeps the files it reads: a new folder or file under
// the temporary folder ($TMPDIR, which scripts/fuzz points at a memory file
// system so that a unit's time is the reader's, not the disk's), named
// after the target. A target that cannot make one stops at once. And the
// two steps every table target takes: the input written as a file, a read
// that may refuse the table with the table layer's error.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/dbf_format.h"

namespace fuzzsupport {

inline std::string Plantilla(const std::string& nombre) {
  return (std::filesystem::temp_directory_path() / ("fuzz-" + nombre + "-XXXXXX")).string();
}

inline std::string NuevaCarpeta(const std::string& nombre) {
  std::string ruta = Plantilla(nombre);
  if (!mkdtemp(ruta.data())) {
    std::perror(ruta.c_str());
    std::abort();
  }
  return ruta;
}

inline std::string NuevoArchivo(const std::string& nombre) {
  std::string ruta = Plantilla(nombre);
  const int fd = mkstemp(ruta.data());
  if (fd < 0) {
    std::perror(ruta.c_str());
    std::abort();
  }
  close(fd);
  return ruta;
}

// A plain write: the reader is under test, not the atomic writer.
inline void Poner(const std::string& ruta, const std::string& bytes) {
  if (std::FILE* f = std::fopen(ruta.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// Runs a step whose table may be refused: a refusal is a clean outcome.
template <typename F>
void Protegido(F&& paso) {
  try {
    paso();
  } catch (const platform::DbfError&) {
  }
}

}  // namespace fuzzsupport
