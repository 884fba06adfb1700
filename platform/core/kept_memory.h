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
#include <new>
#include <string>
#include <utility>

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
// file being read): each takes it, uses it
// and gives it back, so the process keeps the pages of one such buffer,
// written, where each step kept its own. takeSharedBytes gives the buffer
// emptied, with its storage (none when another step holds it: the taker
// then allocates its own); giveBackSharedBytes keeps the larger of what it
// holds and what it is given, and frees the other.
std::string takeSharedBytes();
void giveBackSharedBytes(std::string&& bytes);

}  // namespace platform
