/*
 * Holds the picker's fixed tables and conversions. Custom colours are kept as RRGGBB hex text and
 * converted on demand into stored 0x00BBGGRR values. The fill-style keys and names are indexed by
 * style number. A colour field's decimal text is parsed and formatted here.
 */
#include "editors/core/colour_values.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace editors {

namespace {

constexpr const char* Notaciones[NumColoresPersonalizados] = {
    "ffffff", "000000", "ff2020", "ff4040", "ff6060", "ff8080", "00ff00", "00df00", "00bf00",
    "009f00", "2020ff", "4040ff", "6060ff", "8080ff", "ffff00", "ffff40", "ffff80", "ffffc0",
    "00ffff", "40ffff", "80ffff", "c0ffff", "ff00ff", "ff40ff", "ff80ff", "ffc0ff"};

constexpr const char* Claves[NumEstilosFondo] = {"SSolido",   "SLimpio",      "SHorizontal", "SVertical",
                                                 "SDiagonal", "SDiagonalInv", "SCruz",       "SCruzDiagonal"};
constexpr const char* Nombres[NumEstilosFondo] = {"Sólido",   "Limpio",           "Horizontal", "Vertical",
                                                  "Diagonal", "Diagonal inversa", "Cruz",       "Cruz diagonal"};

}  // namespace

const char* NotacionColorPersonalizado(int i) { return i >= 0 && i < NumColoresPersonalizados ? Notaciones[i] : ""; }

// The hex text's byte order is reversed into the stored order: a notation worth 0x123456 becomes r
// = 0x12, g = 0x34, b = 0x56 and returns 0x563412.
int ColorPersonalizado(int i) {
  if (i < 0 || i >= NumColoresPersonalizados) return 0;
  const long rgb = std::strtol(Notaciones[i], nullptr, 16);
  const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  return r | (g << 8) | (b << 16);
}

// A linear search over all 26 entries, recomputing each one. The first match wins, and a value not
// exactly among them gives -1.
int IndiceColorPersonalizado(int color) {
  for (int i = 0; i < NumColoresPersonalizados; ++i)
    if (ColorPersonalizado(i) == color) return i;
  return -1;
}

const char* ClaveEstiloFondo(int estilo) { return estilo >= 0 && estilo < NumEstilosFondo ? Claves[estilo] : ""; }
const char* NombreEstiloFondo(int estilo) { return estilo >= 0 && estilo < NumEstilosFondo ? Nombres[estilo] : ""; }

// Only spaces are skipped, before and after the number. errno is cleared first so ERANGE reflects
// this strtol alone. Trailing text such as "12a", no digits, or a value outside int refuse the
// text and leave valor unchanged.
bool LeerValorColor(const std::string& texto, int& valor) {
  const char* p = texto.c_str();
  while (*p == ' ') ++p;
  if (!*p) return true;
  char* fin = nullptr;
  errno = 0;
  const long v = std::strtol(p, &fin, 10);
  while (fin && *fin == ' ') ++fin;
  if (!fin || fin == p || *fin != 0 || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  valor = static_cast<int>(v);
  return true;
}

std::string TextoValorColor(int valor) { return std::to_string(valor); }

}  // namespace editors
