#include "platform/core/kept_memory.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <mutex>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

// Every kept storage that exists, and the largest document since they were
// last given back. Never destroyed, so that storage destroyed at the
// program's exit still finds it.
struct Registro {
  std::mutex cerrojo;
  std::vector<KeptStorage*> guardados;
  std::size_t mayorDocumento = 0;
};

Registro& registro() {
  static Registro* const r = new Registro;
  return *r;
}

}  // namespace

KeptStorage::KeptStorage(Order order) : order_(order) {
  Registro& r = registro();
  std::lock_guard cerrojo(r.cerrojo);
  r.guardados.push_back(this);
}

KeptStorage::~KeptStorage() {
  Registro& r = registro();
  std::lock_guard cerrojo(r.cerrojo);
  r.guardados.erase(std::remove(r.guardados.begin(), r.guardados.end(), this), r.guardados.end());
}

void releaseKeptMemory() {
  std::vector<KeptStorage*> guardados;
  {
    Registro& r = registro();
    std::lock_guard cerrojo(r.cerrojo);
    guardados = r.guardados;
  }
  // A buffer released gives its storage to its store: the stores last.
  for (KeptStorage::Order orden : {KeptStorage::Order::Buffer, KeptStorage::Order::Store})
    for (KeptStorage* g : guardados)
      if (g->order_ == orden) g->release();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

namespace {

// Frees a string's storage. Assigning an empty string keeps it: with
// libstdc++ an empty source is a short string, whose bytes are copied into
// the storage the target already holds.
void liberar(std::string& s) { std::string().swap(s); }

// The shared byte buffer, and the ticket of what a step left in it (0:
// nothing is left there).
struct BytesCompartidos : KeptStorage {
  std::string bytes;
  std::uint64_t vale = 0, ultimoVale = 0;
  void release() override {
    liberar(bytes);
    vale = 0;
  }
};

BytesCompartidos& bytesCompartidos() {
  thread_local BytesCompartidos compartidos;
  return compartidos;
}

}  // namespace

std::string takeSharedBytesKeeping(std::uint64_t ticket) {
  BytesCompartidos& c = bytesCompartidos();
  std::string bytes = std::exchange(c.bytes, std::string());
  if (ticket == 0 || c.vale != ticket) bytes.clear();
  c.vale = 0;
  return bytes;
}

std::string takeSharedBytes() { return takeSharedBytesKeeping(0); }

std::string takeSharedBytesToOverwrite() {
  BytesCompartidos& c = bytesCompartidos();
  std::string bytes = std::exchange(c.bytes, std::string());
  c.vale = 0;
  return bytes;
}

void giveBackSharedBytes(std::string&& bytes) {
  BytesCompartidos& c = bytesCompartidos();
  if (bytes.capacity() > c.bytes.capacity()) {
    c.bytes = std::move(bytes);
    c.vale = 0;
  }
  // The buffer keeps the length it came back with (takeSharedBytesToOverwrite):
  // whoever takes it emptied finds it so.
  liberar(bytes);
}

std::uint64_t leaveInSharedBytes(std::string&& bytes) {
  BytesCompartidos& c = bytesCompartidos();
  // Another step gave a larger buffer back meanwhile: it stays, and
  // nothing is left.
  if (bytes.capacity() < c.bytes.capacity()) {
    giveBackSharedBytes(std::move(bytes));
    return 0;
  }
  c.bytes = std::move(bytes);
  c.vale = ++c.ultimoVale;
  liberar(bytes);
  return c.vale;
}

const std::string* sharedBytesLeft(std::uint64_t ticket) {
  const BytesCompartidos& c = bytesCompartidos();
  return ticket != 0 && c.vale == ticket ? &c.bytes : nullptr;
}

namespace {

// The blocks kept (free) and lent (in use), each with its size. Never
// destroyed, as the registry.
struct Bloques : KeptStorage {
  struct Bloque {
    void* datos;
    std::size_t bytes;
  };
  static constexpr std::size_t MaxLibres = 16;
  std::mutex cerrojo;
  std::vector<Bloque> libres, prestados;
  std::size_t asignados = 0;
  Bloques() : KeptStorage(Order::Store) {
    libres.reserve(MaxLibres + 1);
    prestados.reserve(MaxLibres);
  }
  void release() override {
    std::lock_guard bloqueo(cerrojo);
    for (const Bloque& b : libres) ::operator delete(b.datos);
    libres.clear();
  }
};

Bloques& bloques() {
  static Bloques* const b = new Bloques;
  return *b;
}

}  // namespace

void* takeKeptBlock(std::size_t& bytes) {
  Bloques& b = bloques();
  std::lock_guard bloqueo(b.cerrojo);
  auto mejor = b.libres.end();
  for (auto l = b.libres.begin(); l != b.libres.end(); ++l)
    if (l->bytes >= bytes && l->bytes / 4 <= bytes && (mejor == b.libres.end() || l->bytes < mejor->bytes)) mejor = l;
  Bloques::Bloque tomado{};
  if (mejor != b.libres.end()) {
    tomado = *mejor;
    b.libres.erase(mejor);
  } else {
    tomado = {::operator new(bytes), bytes};
    b.asignados += bytes;
  }
  try {
    b.prestados.push_back(tomado);
  } catch (...) {
    ::operator delete(tomado.datos);
    throw;
  }
  bytes = tomado.bytes;
  return tomado.datos;
}

void giveBackKeptBlock(void* block) noexcept {
  if (!block) return;
  Bloques& b = bloques();
  std::lock_guard bloqueo(b.cerrojo);
  const auto p = std::find_if(b.prestados.begin(), b.prestados.end(), [&](const auto& x) { return x.datos == block; });
  assert(p != b.prestados.end());  // every block given back was taken
  if (p == b.prestados.end()) return;
  const Bloques::Bloque dado = *p;
  b.prestados.erase(p);
  // Room for it was reserved; past the bound the smallest block goes.
  b.libres.push_back(dado);
  if (b.libres.size() > Bloques::MaxLibres) {
    const auto menor = std::min_element(b.libres.begin(), b.libres.end(),
                                        [](const auto& x, const auto& y) { return x.bytes < y.bytes; });
    ::operator delete(menor->datos);
    b.libres.erase(menor);
  }
}

std::size_t keptBlocksAllocated() {
  Bloques& b = bloques();
  std::lock_guard bloqueo(b.cerrojo);
  return b.asignados;
}

void fitKeptMemory(std::size_t documentBytes) {
  bool devolver = false;
  {
    Registro& r = registro();
    std::lock_guard cerrojo(r.cerrojo);
    devolver = documentBytes < r.mayorDocumento / 2;
    r.mayorDocumento = devolver ? documentBytes : std::max(r.mayorDocumento, documentBytes);
  }
  if (devolver) releaseKeptMemory();
}

}  // namespace platform
