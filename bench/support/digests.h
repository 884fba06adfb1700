#pragma once
// Digests that tell whether two runs, or two builds, reached the same
// timetable and would write the same file: FNV-1a over every session's cell,
// teachers and rooms, and over the bytes a save would write.

#include <cstdint>

#include "model/tables.h"
#include "shell/core/document_file.h"

namespace benchsupport {

// FNV-1a, one byte at a time.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Byte(uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  }
  void Int(int v) {
    for (int b = 0; b < 4; ++b) Byte(static_cast<uint8_t>(static_cast<unsigned>(v) >> (8 * b)));
  }
};

// Every session's cell, teachers and rooms.
inline uint64_t HuellaSesiones() {
  Fnv f;
  for (int i = 0; i <= model::UltimaSesion; ++i) {
    const model::TSesion& x = model::Sesiones[i];
    for (int v : {x.Celda, x.Profesor, x.ProfesorElegido, x.Aula, x.AulaElegida}) f.Int(v);
  }
  return f.h;
}

// The bytes a save would write now (shell::ImagenDocumento, which brings the
// model to what is stored).
inline uint64_t HuellaArchivo() {
  Fnv f;
  for (char c : shell::ImagenDocumento()) f.Byte(static_cast<uint8_t>(c));
  return f.h;
}

}  // namespace benchsupport
