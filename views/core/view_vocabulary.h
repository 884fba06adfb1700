#pragma once
// What the timetable views and printouts share besides the view
// configuration records (shell/core/settings_file.h): the kinds of cell
// element and page-header element with their codes, the paper sizes, and
// the choices of one printout.

#include <cstddef>
#include <string>
#include <string_view>

namespace shell {
struct TConfigVista;
}

namespace printing {

// A cell element: the kind the cell designer gives it, the code the view
// configuration stores, and the designer's button caption (UTF-8).
struct TElementoCelda {
  int tipo;
  const char* codigo;
  const char* boton;
};
inline constexpr int NumTiposElementoCelda = 21;
extern const TElementoCelda ElementosCelda[NumTiposElementoCelda];
// The kind of a cell code, compared without regard to case; 0 for a code of
// fewer than two characters (an unused slot) or an unknown one.
int TipoElementoCelda(std::string_view codigo);

// Whether a cell code is the one named, compared without regard to case
// (as the views and printouts read cell codes).
bool MismoCodigo(std::string_view codigo, const char* nombre);
// The code of cell element slot e of a configuration (up to its NUL).
std::string_view CodigoCelda(const shell::TConfigVista& config, int e);
// A text kept in a fixed char area, up to its NUL.
std::string TextoArea(const char* area, size_t ancho);
template <size_t N>
std::string TextoArea(const char (&area)[N]) {
  return TextoArea(area, N);
}

// A page-header element: its kind and code, matched exactly.
struct TElementoCabecera {
  int tipo;
  const char* codigo;
};
inline constexpr int NumTiposElementoCabecera = 10;
extern const TElementoCabecera ElementosCabecera[NumTiposElementoCabecera];
// The kind of a header code, exact; 0 for any other text.
int TipoElementoCabecera(std::string_view codigo);

// The paper sizes offered, in their order; row i is stored in the view
// configuration as IndicePapel. Names are code page 1252; the last three
// rows keep the long side as the width, as their names say. The table is
// closed by a row of width 0, which is not offered.
struct TTamanoPapel {
  const char* nombre;
  float ancho;
  float alto;
};
inline constexpr int NumTamanosPapel = 43;
extern const TTamanoPapel TamanosPapel[NumTamanosPapel + 1];
// Width and height of a row for an orientation (1 landscape swaps them);
// false for an index outside the table.
bool MedidasPapel(int indice, int orientacion, float& ancho, float& alto);

// The choices of one printout, as the print selection dialog leaves them.
struct TSeleccionImpresion {
  int SoloActual = 0;
  int Desde = 0, Hasta = 0;
  char Abreviaturas[100] = {};
  char Departamento[100] = {};
  char AbrevActual[20] = {};
  int Orientacion = 0;
  float Ancho = 0, Alto = 0;
  float Columnas = 0;
  float MargenIzquierdo = 0, MargenSuperior = 0, MargenDerecho = 0, MargenInferior = 0;
};

}  // namespace printing
