#pragma once
// Unique short codes (CodigoUnico) for subjects, teachers, rooms and groups
// in the exchange tables, whose abbreviation fields hold 10 characters.
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace converters {

// A list of codes given so far. Case-sensitive lists compare bytes; the
// others compare code page 1252 texts without regard to case.
class ListaCodigos {
 public:
  explicit ListaCodigos(bool distingueMayusculas) : distingue_(distingueMayusculas) {}
  bool Contiene(std::string_view codigo) const;
  void Anadir(std::string_view codigo);  // no-op when already present
  void Vaciar() {
    codigos_.clear();
    contadores_.clear();
  }
  size_t size() const { return codigos_.size(); }
  // The counter from which CodigoUnico looks for a free code after the stem
  // raiz, and moves on. Codes only ever join the list (Vaciar empties it
  // whole), so a counter found taken stays taken, and the next search
  // starts after the last code given: each clash costs one look-up, not
  // one per code of its stem given before.
  long& SiguienteContador(std::string_view raiz) { return contadores_[Clave(raiz)]; }

 private:
  std::string Clave(std::string_view codigo) const;
  bool distingue_;
  std::set<std::string> codigos_;             // keys
  std::map<std::string, long> contadores_;    // by the stem's key: the last counter given, 0 for none
};

// How the stem of a clashing code is made: Yedra takes its first 9
// characters; Sauce drops the last character of a 10-character code and
// keeps a shorter one whole.
enum class FormaCodigo { Yedra, Sauce };

// Width of the abbreviation fields.
inline constexpr size_t kAnchoCodigo = 10;

// Makes candidato unique against lista and adds the result to it:
// - a candidate longer than 10 characters becomes its first 8 and last 2;
// - a candidate already in the list becomes the stem followed by 1, 2, 3...,
//   the stem cut so that stem and counter fit in 10 characters ("ABCDEFGHI"
//   with 10 gives "ABCDEFGH10"), until one is free.
// The list holds the codes as stored, so the stored codes are unique too.
std::string CodigoUnico(std::string_view candidato, ListaCodigos& lista, FormaCodigo forma);

}  // namespace converters
