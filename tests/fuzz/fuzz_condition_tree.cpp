// Feeds arbitrary bytes to the reader of the generation dialog's conditions
// tree files; a tree it accepts is written out and, when that text is read
// again (a rewritten line may pass the length limit), it must give the same
// tree.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "generation/core/condition_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view texto(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto arbol = generation::LeerTextoArbol(texto, &error);
  if (!arbol) return 0;
  for (const auto& c : *arbol) (void)generation::CondicionDeClave(c.Clave);
  const auto otra = generation::LeerTextoArbol(generation::EscribirTextoArbol(*arbol));
  if (otra && *otra != *arbol) std::abort();
  return 0;
}
