#pragma once
// What this program's own operator new (reader_memory_test.cpp) does beside
// allocating: allocations from a given size on fail while a test asks for
// it, and the large blocks allocated while a test counts them are counted.

#include <atomic>
#include <cstddef>

namespace memoria_contada {

// 0: every allocation is served; n: allocations of n bytes or more fail.
inline std::atomic<std::size_t> limite{0};
// 0: nothing counted; n: allocations of n bytes or more (and no more than
// techo) are counted.
inline std::atomic<std::size_t> umbral{0}, techo{static_cast<std::size_t>(-1)};
inline std::atomic<std::size_t> bloques{0}, bytes{0};

// Counts the allocations of at least `desde` bytes (and at most `hasta`)
// for the lifetime of a scope.
class ContarBloques {
 public:
  explicit ContarBloques(std::size_t desde, std::size_t hasta = static_cast<std::size_t>(-1)) {
    bloques = 0;
    bytes = 0;
    techo = hasta;
    umbral = desde;
  }
  ~ContarBloques() {
    umbral = 0;
    techo = static_cast<std::size_t>(-1);
  }
  ContarBloques(const ContarBloques&) = delete;
  ContarBloques& operator=(const ContarBloques&) = delete;
  std::size_t Bloques() const { return bloques; }
  std::size_t Bytes() const { return bytes; }
};

}  // namespace memoria_contada
