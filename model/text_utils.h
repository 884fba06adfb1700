#pragma once
// Small text and list utilities shared by the model and its callers:
// trimming, wildcard comparison, a Shell sort over callbacks, stepping
// through k-subsets, folding accents and the line ends of kept comments.
// Texts are code page 1252 bytes.

#include <cstddef>
#include <string>

namespace model {

// Removes trailing blanks in place; returns texto.
char* RecortarDerecha(char* texto);
// RecortarDerecha, returning the length of the text left.
size_t RecortarDerechaLargo(char* texto);
// Removes leading blanks in place (the rest moves to the start); returns texto.
char* RecortarIzquierda(char* texto);
// Copies the characters of origen into destino from index posicion on,
// without a terminating NUL.
void CopiarEnPosicion(char* destino, const char* origen, int posicion);

// 1 when texto matches patron: equal texts; "*"; a final '*' (texto begins
// with the rest); a single leading '*' (texto contains the rest). A '*'
// elsewhere matches only an equal text. With mayusculas both texts are
// compared in upper case. Both are taken up to 127 characters.
int CompararComodin(const char* patron, const char* texto, int mayusculas);

// Sorts positions 0..n-1 through two callbacks: comparar(i, j) > 0 when
// positions i < j are out of order; intercambiar(i, j) swaps them. Gaps n/2,
// n/4, ..., 1; each out-of-order pair is swapped and the walk steps back by
// the gap.
template <typename Comparar, typename Intercambiar>
void OrdenarShell(int n, Comparar&& comparar, Intercambiar&& intercambiar) {
  for (int salto = n / 2; salto > 0; salto /= 2) {
    for (int j = 0; j < n - salto; ++j) {
      for (int k = j; k >= 0 && comparar(k, k + salto) > 0; k -= salto) intercambiar(k, k + salto);
    }
  }
}

// Advances comb, an increasing list of k values from 0..n-1, to the next
// k-subset in colexicographic order; returns n minus the raised value, so a
// result <= 0 means that the subsets are exhausted ([0,1,2], 5 -> [0,1,3], 2).
int SiguienteCombinacion(signed char* comb, int n, int k);

// A copy of texto (at most 99 characters) with accented letters folded to
// plain ones and punctuation and symbols turned into '-', for comparing
// names without regard to accents.
std::string QuitarAcentos(const char* texto);

// A text with each run of blanks made one blank (and none left at its
// start): a session's description padded to its columns, closed up for a
// text whose font shows no columns.
std::string BlancosJuntos(const std::string& texto);

// A comment kept in a fixed buffer ("\r\n" line ends, ended by a NUL or by
// the buffer's end) as a memo shows it: "\n" line ends, without the empty
// line after a final line end.
std::string TextoDeMemo(const char* buffer, size_t capacidad);
// A memo's text ("\n" line ends) as it is kept: "\r\n" line ends, cut to at
// most maximo bytes without leaving half a line end.
std::string TextoParaMemo(const std::string& texto, size_t maximo);

}  // namespace model
