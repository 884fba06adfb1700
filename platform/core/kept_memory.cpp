#include "platform/core/kept_memory.h"

#include <algorithm>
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

Kept<std::string>& bytesCompartidos() {
  thread_local Kept<std::string> bytes;
  return bytes;
}

}  // namespace

std::string takeSharedBytes() {
  std::string bytes = std::move(*bytesCompartidos());
  bytes.clear();
  return bytes;
}

void giveBackSharedBytes(std::string&& bytes) {
  std::string& guardados = *bytesCompartidos();
  if (bytes.capacity() > guardados.capacity()) guardados = std::move(bytes);
  guardados.clear();
  bytes = std::string();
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
