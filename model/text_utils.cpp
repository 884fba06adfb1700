/*
 * Trims blanks in place, matches wildcard patterns on copies cut to 127 characters, steps an index
 * array to the next combination, and converts texts: accent folding through a 256-entry table,
 * closing up blank runs, and line ends between kept comment buffers and memo text. The folding
 * table, built on the first call of QuitarAcentos, is the only state the functions keep.
 */
#include "model/text_utils.h"

#include <array>
#include <cstring>

namespace model {

size_t RecortarDerechaLargo(char* texto) {
  size_t largo = std::strlen(texto);
  while (largo > 0 && texto[largo - 1] == ' ') --largo;
  // Writing the NUL after the last non-blank shortens the text in place; "ab  " returns 2, and an
  // all-blank text becomes empty.
  texto[largo] = 0;
  return largo;
}

char* RecortarDerecha(char* texto) {
  RecortarDerechaLargo(texto);
  return texto;
}

char* RecortarIzquierda(char* texto) {
  size_t inicio = 0;
  while (texto[inicio] == ' ') ++inicio;
  // The ranges overlap, so memmove is needed; the +1 moves the terminating NUL too.
  if (inicio > 0) std::memmove(texto, texto + inicio, std::strlen(texto + inicio) + 1);
  return texto;
}

void CopiarEnPosicion(char* destino, const char* origen, int posicion) {
  // No NUL is written, so destino must already hold posicion + strlen(origen) bytes and keeps its
  // own end.
  std::memcpy(destino + posicion, origen, std::strlen(origen));
}

namespace {

constexpr size_t LongComodin = 127;

// Copies at most 127 characters, in upper case (ASCII letters) when asked.
std::string Preparar(const char* texto, int mayusculas) {
  if (!texto) texto = "";
  std::string t(texto, strnlen(texto, LongComodin));
  if (mayusculas)
    for (char& c : t)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return t;
}

}  // namespace

int CompararComodin(const char* patron, const char* texto, int mayusculas) {
  const std::string p = Preparar(patron, mayusculas);
  const std::string t = Preparar(texto, mayusculas);
  if (p == t || p == "*") return 1;
  const size_t ultimo = p.rfind('*');
  if (ultimo == std::string::npos) return 0;
  if (ultimo == p.size() - 1) {
    // Prefix pattern: the text begins with the pattern without its final '*'.
    if (t.compare(0, ultimo, p, 0, ultimo) == 0) return 1;
  }
  if (ultimo == 0) {
    // Substring pattern: the only '*' leads; the rest may stand anywhere.
    if (t.find(p.substr(1)) != std::string::npos) return 1;
  }
  return 0;
}

int SiguienteCombinacion(signed char* comb, int n, int k) {
  if (k <= 0) return 0;
  int i = 0;
  // The leading run of consecutive values is reset to 0, 1, … and the first value with a gap after
  // it is raised: [0,1,4] with n 5 becomes [0,2,4] and 3 is returned.
  while (i < k - 1 && comb[i + 1] == comb[i] + 1) {
    comb[i] = static_cast<signed char>(i);
    ++i;
  }
  comb[i] = static_cast<signed char>(comb[i] + 1);
  return n - comb[i];
}

namespace {

// The accent-folding table over code page 1252 bytes.
std::array<char, 256> TablaAcentos() {
  std::array<char, 256> tabla{};
  for (int c = 0; c < 256; ++c) tabla[c] = static_cast<char>(c);
  struct Par {
    const char* origen;
    const char* destino;
  };
  // Rows of accented letters (code page 1252) and their plain letters.
  const Par filas[] = {
      {"\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA", "aeiouAEIOU"},
      {"\xE4\xEB\xEF\xF6\xFC\xC4\xCB\xCF\xD6\xDC", "aeiouAEIOU"},
      {"\xE2\xEA\xEE\xF4\xFB\xC2\xCA\xCE\xD4\xDB", "aeiouAEIOU"},
      {"\xE0\xE8\xEC\xF2\xF9\xC0\xC8\xCC\xD2\xD9", "aeiouAEIOU"},
      {"\xF1\xD1\xE7\xC7", "nNcC"},
  };
  for (const Par& f : filas)
    for (size_t i = 0; f.origen[i]; ++i) tabla[static_cast<unsigned char>(f.origen[i])] = f.destino[i];
  // Punctuation and symbols: ª º ! ¡ | @ # $ ~ % & ¬ / ' ) ( = ? ¿ ] [ + * } { , ; > < : €
  const char* guion = "\xAA\xBA!\xA1|@#$~%&\xAC/')(=?\xBF][+*}{,;><:\x80";
  for (size_t i = 0; guion[i]; ++i) tabla[static_cast<unsigned char>(guion[i])] = '-';
  return tabla;
}

}  // namespace

std::string QuitarAcentos(const char* texto) {
  // The table is built once, on the first call.
  static const std::array<char, 256> tabla = TablaAcentos();
  if (!texto) texto = "";
  std::string resultado(texto, strnlen(texto, 99));
  for (char& c : resultado) c = tabla[static_cast<unsigned char>(c)];
  return resultado;
}

std::string BlancosJuntos(const std::string& texto) {
  std::string r;
  for (char c : texto)
    if (c != ' ' || (!r.empty() && r.back() != ' ')) r += c;
  return r;
}

std::string TextoDeMemo(const char* buffer, size_t capacidad) {
  if (!buffer) return {};
  std::string s;
  for (const char* p = buffer; p < buffer + capacidad && *p; ++p)
    if (*p != '\r') s += *p;
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

std::string TextoParaMemo(const std::string& texto, size_t maximo) {
  std::string s;
  for (char c : texto) {
    if (c == '\r') continue;
    if (c == '\n') s += '\r';
    s += c;
  }
  if (s.size() > maximo) s.resize(maximo);
  // Cutting at maximo can split a "\r\n": "a\nb" becomes "a\r\nb", and maximo 2 leaves "a\r", then
  // "a".
  if (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

}  // namespace model
