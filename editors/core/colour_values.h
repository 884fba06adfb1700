#pragma once
// The values of the colour and fill-style picker: the custom colours its
// two lists offer, the names of the fill styles, and the stored form of a
// colour. Colours are 0x00BBGGRR values, as the rows store them in decimal
// text (255 is pure red); fill styles are 0..7.

#include <string>

namespace editors {

// The custom colours of both lists, numbered 0 to 25, in the lists' own
// notation (RRGGBB) and as colour values.
inline constexpr int NumColoresPersonalizados = 26;
const char* NotacionColorPersonalizado(int i);
int ColorPersonalizado(int i);
// The list entry of a colour value, -1 when it is not among them.
int IndiceColorPersonalizado(int color);

// The fill styles: 0 solid, 1 clear, 2 horizontal, 3 vertical, 4 forward
// diagonal, 5 backward diagonal, 6 cross, 7 diagonal cross; their
// translation keys and Spanish names.
inline constexpr int NumEstilosFondo = 8;
const char* ClaveEstiloFondo(int estilo);
const char* NombreEstiloFondo(int estilo);

// A colour (or style) field's text read as a decimal integer. An empty or
// blank text leaves valor alone and is accepted; a text that is no integer
// is refused (false).
bool LeerValorColor(const std::string& texto, int& valor);
// The stored text of a colour or style: the value in decimal.
std::string TextoValorColor(int valor);

}  // namespace editors
