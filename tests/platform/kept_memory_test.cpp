// Storage that steps keep between calls goes back when a much smaller
// document takes the place of the one it was kept for, and only then; a
// buffer that holds what the document holds keeps no more than twice that.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/kept_memory.h"

namespace {

// A store that buffers give their storage to when they are released.
struct Almacen : platform::KeptStorage {
  Almacen() : KeptStorage(Order::Store) {}
  std::vector<std::vector<int>> guardado;
  void release() override { guardado.clear(); }
};

struct Tomador : platform::KeptStorage {
  explicit Tomador(Almacen& a) : almacen(a) {}
  Almacen& almacen;
  std::vector<int> datos = std::vector<int>(1000);
  void release() override { almacen.guardado.push_back(std::exchange(datos, {})); }
};

}  // namespace

TEST(KeptMemory, AMuchSmallerDocumentGetsTheStorageBackAndOneOfItsSizeKeepsIt) {
  platform::fitKeptMemory(0);  // what earlier tests kept goes back
  platform::Kept<std::vector<int>> v;
  platform::Kept<std::string> s;
  v->resize(1 << 20);
  s->assign(1 << 20, 'x');
  platform::fitKeptMemory(1000);
  platform::fitKeptMemory(1000);  // opened again
  platform::fitKeptMemory(600);   // about its size
  EXPECT_GE(v->capacity(), 1u << 20);
  EXPECT_EQ(1u << 20, s->size());
  platform::fitKeptMemory(400);  // less than half the largest since
  EXPECT_EQ(0u, v->capacity());
  EXPECT_TRUE(s->empty());
  v->resize(10);
  platform::fitKeptMemory(300);  // less than the largest, not half of it
  EXPECT_EQ(10u, v->size());
}

// Buffers are released before the stores, which then hold nothing.
TEST(KeptMemory, TheStoresAreReleasedAfterTheBuffersThatGiveThemStorage) {
  Almacen almacen;
  Tomador tomador(almacen);
  platform::releaseKeptMemory();
  EXPECT_TRUE(tomador.datos.empty());
  EXPECT_TRUE(almacen.guardado.empty());
}

TEST(KeptMemory, ACopyKeepsNoMoreThanTwiceWhatItHolds) {
  std::vector<int> grande(1 << 20);
  grande.resize(10);
  platform::fitCapacity(grande);
  EXPECT_LT(grande.capacity(), 1000u);
  std::vector<int> casi(1 << 20);
  casi.resize(600000);
  platform::fitCapacity(casi);
  EXPECT_EQ(1u << 20, casi.capacity());
  std::vector<int> pequeno(1000);  // spare storage under the slack is kept
  pequeno.clear();
  platform::fitCapacity(pequeno);
  EXPECT_EQ(1000u, pequeno.capacity());
}
