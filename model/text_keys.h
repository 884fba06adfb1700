#pragma once
// Short texts (abbreviations) as fixed keys, and a table that finds a value
// by such a key. The steps that resolve or check every subject line look up
// four or five abbreviations per line against the subject, group, teacher
// and room tables: a key of two words, hashed and compared in a few
// instructions, with the table in one array, answers those lookups without
// making a string of each text or hashing it byte by byte.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace model {

static_assert(std::endian::native == std::endian::little, "the keys read a text's first byte in the low bits");

// A text of at most ClaveTexto::Capacidad bytes, zero past its end: two
// texts give equal keys exactly when they are equal (a text holds no NUL).
struct ClaveTexto {
  static constexpr size_t Capacidad = 16;
  uint64_t a = 0, b = 0;
  bool operator==(const ClaveTexto&) const = default;
};

// The key of t; false (and k left empty) when t is longer than a key holds:
// such a text equals no text that a key holds.
inline bool HacerClave(std::string_view t, ClaveTexto& k) {
  k = ClaveTexto{};
  if (t.size() > ClaveTexto::Capacidad) return false;
  char bytes[ClaveTexto::Capacidad] = {};
  if (!t.empty()) std::memcpy(bytes, t.data(), t.size());
  std::memcpy(&k.a, bytes, 8);
  std::memcpy(&k.b, bytes + 8, 8);
  return true;
}

namespace detalle_claves {
// w with every byte from its first zero byte on cleared; whether it had one.
inline bool CortarEnCero(uint64_t& w) {
  const uint64_t ceros = (w - 0x0101010101010101ULL) & ~w & 0x8080808080808080ULL;
  if (ceros == 0) return false;
  // The lowest flagged byte is the first zero byte (a borrow only runs
  // upwards from a zero byte, so the flags below it are exact).
  const int bits = std::countr_zero(ceros) & ~7;
  w = bits == 0 ? 0 : w & ((1ULL << bits) - 1);
  return true;
}
}  // namespace detalle_claves

// The key of a fixed text field: its characters up to the first NUL or the
// field's end, as HacerClave(std::string_view(campo, strnlen(campo, N))).
template <size_t N>
inline ClaveTexto ClaveCampo(const char (&campo)[N]) {
  static_assert(N <= ClaveTexto::Capacidad, "a field longer than a key");
  char bytes[ClaveTexto::Capacidad] = {};
  std::memcpy(bytes, campo, N);
  ClaveTexto k;
  std::memcpy(&k.a, bytes, 8);
  std::memcpy(&k.b, bytes + 8, 8);
  if (detalle_claves::CortarEnCero(k.a))
    k.b = 0;
  else
    detalle_claves::CortarEnCero(k.b);
  return k;
}

// Values of type V by key, in one array of open addressing (linear
// probing, at most half full). Vaciar keeps the array for the next filling.
template <class V>
class TablaClaves {
 public:
  // Empties the table, with room for about n keys before it grows.
  void Vaciar(size_t n) {
    size_t capacidad = 16;
    int bits = 4;
    while (capacidad < 2 * n) capacidad *= 2, ++bits;
    entradas_.assign(capacidad, Entrada{});
    mascara_ = capacidad - 1;
    desplazamiento_ = 64 - bits;
    cuenta_ = 0;
  }
  // The value of k, or nullptr.
  V* Buscar(const ClaveTexto& k) {
    if (entradas_.empty()) return nullptr;
    for (size_t i = Posicion(k);; i = (i + 1) & mascara_) {
      Entrada& e = entradas_[i];
      if (!e.usada) return nullptr;
      if (e.clave == k) return &e.valor;
    }
  }
  // Adds k with v unless k is there already; the value k has.
  V& Insertar(const ClaveTexto& k, const V& v) {
    if (2 * (cuenta_ + 1) > entradas_.size()) Crecer();
    size_t i = Posicion(k);
    for (; entradas_[i].usada; i = (i + 1) & mascara_)
      if (entradas_[i].clave == k) return entradas_[i].valor;
    entradas_[i] = Entrada{k, v, true};
    ++cuenta_;
    return entradas_[i].valor;
  }

 private:
  struct Entrada {
    ClaveTexto clave;
    V valor{};
    bool usada = false;
  };
  // The high bits of a product, which every byte of the key reaches.
  size_t Posicion(const ClaveTexto& k) const {
    const uint64_t h = (k.a ^ std::rotl(k.b * 0xC2B2AE3D27D4EB4FULL, 32)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<size_t>(h >> desplazamiento_);
  }
  void Crecer() {
    std::vector<Entrada> antes;
    antes.swap(entradas_);
    Vaciar(antes.empty() ? 8 : antes.size());
    for (const Entrada& e : antes)
      if (e.usada) Insertar(e.clave, e.valor);
  }

  std::vector<Entrada> entradas_;
  size_t mascara_ = 0;
  int desplazamiento_ = 64;
  size_t cuenta_ = 0;
};

}  // namespace model
