#pragma once
// Copying texts between the model's fixed char areas and table fields:
// both hold code page 1252 bytes; the areas end at a NUL inside their width.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace dataentry {

// The text of a fixed area of n bytes, trailing blanks removed.
inline std::string Texto(const char* area, size_t n) {
  size_t l = strnlen(area, n);
  while (l > 0 && area[l - 1] == ' ') --l;
  return std::string(area, l);
}
template <size_t N>
std::string Texto(const char (&area)[N]) {
  return Texto(area, N);
}

// Copies text into an area of capacidad bytes, cut to capacidad - 1 and
// NUL-terminated.
inline void CopiarTexto(char* destino, size_t capacidad, const std::string& texto) {
  const size_t n = std::min(texto.size(), capacidad - 1);
  std::memcpy(destino, texto.data(), n);
  std::memset(destino + n, 0, capacidad - n);
}
template <size_t N>
void CopiarTexto(char (&destino)[N], const std::string& texto) {
  CopiarTexto(destino, N, texto);
}

// The text without blanks at either end.
inline std::string Recortar(const std::string& t) {
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// The whole text read as a decimal integer (blanks around it allowed).
// False for an empty text or one that is not a number.
inline bool LeerEntero(const std::string& texto, long& valor) {
  const char* p = texto.c_str();
  while (*p == ' ') ++p;
  if (!*p) return false;
  char* fin = nullptr;
  valor = std::strtol(p, &fin, 10);
  while (fin && *fin == ' ') ++fin;
  return fin && *fin == 0 && fin != p;
}

inline std::string Formato(const char* formato, int valor) {
  char b[32];
  std::snprintf(b, sizeof b, formato, valor);
  return b;
}

}  // namespace dataentry
