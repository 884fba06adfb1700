// Storage that steps keep between calls goes back when a much smaller
// document takes the place of the one it was kept for, and only then; a
// buffer that holds what the document holds keeps no more than twice that.
#include <gtest/gtest.h>

#include <cstdint>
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

// A table in kept blocks gives its storage to the next large table of any
// type that fits it (no more than four times what that table needs), and the
// blocks go with the rest of the kept storage.
TEST(KeptMemory, ABlockGivenBackIsTakenByTheNextTableItFits) {
  platform::releaseKeptMemory();
  const size_t antes = platform::keptBlocksAllocated();
  { platform::BlockVector<int> v(300000); }  // 1.2 MB
  EXPECT_EQ(platform::keptBlocksAllocated(), antes + 1200000);
  {
    platform::BlockVector<char> w(1000000);  // fits it
    EXPECT_EQ(platform::keptBlocksAllocated(), antes + 1200000);
    platform::BlockVector<char> x(1000000);  // it is lent: a new block
    EXPECT_EQ(platform::keptBlocksAllocated(), antes + 2200000);
  }
  { platform::BlockVector<char> c(200000); }  // under a quarter of either
  EXPECT_EQ(platform::keptBlocksAllocated(), antes + 2400000);
  { platform::BlockVector<char> p(1000); }  // small: the heap's
  EXPECT_EQ(platform::keptBlocksAllocated(), antes + 2400000);
  platform::releaseKeptMemory();
  { platform::BlockVector<char> w(1000000); }
  EXPECT_EQ(platform::keptBlocksAllocated(), antes + 3400000);
}

// What a step leaves in the shared byte buffer is there for its next call
// until another step takes the buffer, which gets it empty, or the kept
// storage goes back, and the buffer's storage with it.
TEST(KeptMemory, BytesLeftInTheSharedBufferLastUntilAnotherStepTakesIt) {
  std::string dejados = platform::takeSharedBytes();
  dejados.assign(100000, 'f');
  const std::uint64_t vale = platform::leaveInSharedBytes(std::move(dejados));
  ASSERT_NE(vale, 0u);
  ASSERT_NE(platform::sharedBytesLeft(vale), nullptr);
  EXPECT_EQ(*platform::sharedBytesLeft(vale), std::string(100000, 'f'));
  EXPECT_EQ(platform::sharedBytesLeft(vale + 1), nullptr);

  std::string otro = platform::takeSharedBytes();
  EXPECT_TRUE(otro.empty());
  EXPECT_GE(otro.capacity(), 100000u);  // the storage, without what it held
  EXPECT_EQ(platform::sharedBytesLeft(vale), nullptr);
  platform::giveBackSharedBytes(std::move(otro));
  EXPECT_EQ(platform::sharedBytesLeft(vale), nullptr);

  // A buffer allocated while the kept one was lent is smaller: the kept one
  // stays, and what it holds with it.
  std::string grande = platform::takeSharedBytes();
  grande.assign(50000, 'g');
  const std::uint64_t otroVale = platform::leaveInSharedBytes(std::move(grande));
  std::string pequeno(10, 'p');
  EXPECT_EQ(platform::leaveInSharedBytes(std::move(pequeno)), 0u);
  ASSERT_NE(platform::sharedBytesLeft(otroVale), nullptr);
  EXPECT_EQ(platform::sharedBytesLeft(otroVale)->size(), 50000u);

  platform::releaseKeptMemory();
  EXPECT_EQ(platform::sharedBytesLeft(otroVale), nullptr);
  std::string despues = platform::takeSharedBytes();
  EXPECT_LT(despues.capacity(), 1000u);
  platform::giveBackSharedBytes(std::move(despues));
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
