#pragma once
// Storage that a step keeps from one call to the next, sized to the document
// it works on.
//
// A step that frees a large buffer at its end and allocates it again at the
// next call lets the C library give the memory back to the system in
// between, and the next call faults in every page of it again. So such
// steps keep their buffers. But a buffer kept at its largest for ever holds
// the storage of the largest document the process ever had: after a large
// document, a small one would keep the large one's tables. Each kept buffer
// therefore registers here, and when a document takes the place of the open
// one, fitKeptMemory gives every kept buffer's storage back once the new
// document is much smaller than the one they were kept for; the steps then
// allocate what the new document needs at their next call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A buffer kept between calls: registered while it exists, and emptied of
// its storage by release(). Stores that others give storage back to (they
// hold it for the next taker) are released after every buffer.
class KeptStorage {
 public:
  enum class Order { Buffer, Store };
  explicit KeptStorage(Order order = Order::Buffer);
  virtual ~KeptStorage();
  KeptStorage(const KeptStorage&) = delete;
  KeptStorage& operator=(const KeptStorage&) = delete;
  // Gives the storage back (the next use allocates afresh).
  virtual void release() = 0;

 private:
  Order order_;
  friend void releaseKeptMemory();
};

// A value of T kept between calls (a vector, a string, a struct of them):
// release() puts a new T in its place, which frees what the old one held.
template <class T>
class Kept : public KeptStorage {
 public:
  Kept() = default;
  T& operator*() { return value_; }
  T* operator->() { return &value_; }
  void release() override {
    value_.~T();
    new (&value_) T();
  }

 private:
  T value_{};
};

// A buffer that holds what the document holds (a copy of a table, filled
// again for each document) keeps no more than twice that: its spare storage
// is given back when it has more.
template <class V>
void fitCapacity(V& v) {
  constexpr std::size_t Holgura = 64 * 1024;  // bytes a buffer keeps anyway
  if ((v.capacity() - v.size()) * sizeof(typename V::value_type) > Holgura && v.capacity() > 2 * v.size())
    v.shrink_to_fit();
}

// A document of documentBytes takes the place of the open one: when it is
// less than half the largest document since the kept storage was last given
// back, every kept storage is given back (releaseKeptMemory). A document
// opened again, or one of about the same size, keeps it.
void fitKeptMemory(std::size_t documentBytes);

// Gives every kept storage back (the buffers first, then the stores), and
// the memory the C library holds free back to the system.
void releaseKeptMemory();

// One byte buffer kept for the steps that need a large one only while they
// run and never run inside one another (data preparation's copy of the
// state it found, a save's image of the document, the bytes of a document
// file being read): each takes it, uses it and gives it back, so the
// process keeps the pages of one such buffer, written, where each step kept
// its own. takeSharedBytes gives the buffer emptied, with its storage (none
// when another step holds it: the taker then allocates its own);
// giveBackSharedBytes keeps the larger of what it holds and what it is
// given, and frees the other.
std::string takeSharedBytes();
void giveBackSharedBytes(std::string&& bytes);
// The buffer with the length it was last given back with, its bytes
// unspecified, for a step that writes over all it uses (a file read into
// it): a string cannot grow without writing zeros first, and a buffer that
// keeps its length grows to it without them.
std::string takeSharedBytesToOverwrite();
// A step may leave what it wrote in the buffer for its next call (data
// preparation's last fixed point): leaveInSharedBytes gives the buffer back
// with what it holds, and returns a ticket (0 when nothing could be left:
// a larger buffer was given back meanwhile). sharedBytesLeft gives those
// bytes while no step has taken the buffer since (and the kept storage was
// not released), else null: whoever takes the buffer takes it empty.
std::uint64_t leaveInSharedBytes(std::string&& bytes);
const std::string* sharedBytesLeft(std::uint64_t ticket);
// The buffer with what was left in it under `ticket` (while that is there),
// for a step that keeps it and writes more after it; empty otherwise. It is
// then left again or given back as from takeSharedBytes.
std::string takeSharedBytesKeeping(std::uint64_t ticket);

// Large blocks of storage kept for tables that steps of different kinds
// hold only while they run: a reading's staged tables, a rebuild's copies of
// the old records. Each takes blocks while it runs and gives them back when
// it ends, and the next step of any kind takes them again, their pages
// written, where each kept its own tables between its calls and the process
// held them all at once. takeKeptBlock gives the smallest kept block of at
// least `bytes` and at most four times that (sets `bytes` to its size), else
// a new one; throws std::bad_alloc. giveBackKeptBlock keeps it for the next
// taker (the most blocks kept at once is bounded: past it the smallest goes).
// The blocks kept are freed with the rest of the kept storage
// (releaseKeptMemory).
void* takeKeptBlock(std::size_t& bytes);
void giveBackKeptBlock(void* block) noexcept;
// Bytes of the blocks the store has allocated since the process started
// (for checking that a step's second call takes none).
std::size_t keptBlocksAllocated();

// An allocator whose large allocations (a table of 64 kB or more) are kept
// blocks; smaller ones are the C++ heap's.
template <class T>
struct BlockAllocator {
  using value_type = T;
  static constexpr std::size_t MinBlockBytes = 64 * 1024;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    std::size_t bytes = n * sizeof(T);
    if (bytes < MinBlockBytes) return std::allocator<T>().allocate(n);
    return static_cast<T*>(takeKeptBlock(bytes));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) < MinBlockBytes)
      std::allocator<T>().deallocate(p, n);
    else
      giveBackKeptBlock(p);
  }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const noexcept {
    return true;
  }
};

// A table whose storage is a kept block while it is large.
template <class T>
using BlockVector = std::vector<T, BlockAllocator<T>>;

// Gives a table's storage back (to the kept blocks when it is one).
template <class V>
void giveBackStorage(V& v) {
  V().swap(v);
}

}  // namespace platform
