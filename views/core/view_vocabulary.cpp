/*
 * Defines the lookup tables declared in the header (cell elements, page-header elements and paper
 * sizes) and the small helpers that read them. Cell codes are matched without regard to case
 * through MismoCodigo, while header codes must match exactly. Paper rows are read by index, and
 * landscape swaps width and height. CodigoCelda and TextoArea turn fixed char areas into text that
 * stops at the first NUL or at the area's width, whichever comes first.
 */
#include "views/core/view_vocabulary.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "shell/core/settings_file.h"

namespace printing {

// Lookups scan by code and return the stored tipo, so callers get the tipo column, not a row's
// position. All 21 codes differ even without regard to case, so the first match is the only one.
const TElementoCelda ElementosCelda[NumTiposElementoCelda] = {
    {1, "Pref", "Preferencias"},
    {2, "As4", "Asignatura (Abrev)"},
    {3, "As8", "Asignatura (Abrev. larga)"},
    {4, "As40", "Asignatura (nombre)"},
    {5, "Pr4", "Profesor (Abrev)"},
    {6, "Pr40", "Profesor (Nombre)"},
    {7, "Dep", "Departamento"},
    {8, "Gr", "Grupo (Nombre interno)"},
    {9, "Tur", "Turno"},
    {10, "Niv", "Nivel"},
    {11, "Cur", "Curso"},
    {12, "Gru", "Grupo"},
    {13, "Au4", "Aula (Abrev)"},
    {14, "Au40", "Aula (Nombre)"},
    {15, "Edif", "Edificio"},
    {16, "Con", "Conexión"},
    {17, "Hora", "Hora de inicio"},
    {18, "Dura", "Duración de la sesión"},
    {19, "NAI", "Número de alumnos"},
    {20, "DG", "Descripción del grupo"},
    {21, "HorD", "Hora"},
};

const TElementoCabecera ElementosCabecera[NumTiposElementoCabecera] = {
    {1, "XQM"}, {2, "Cen"}, {3, "Tit"}, {4, "Pag"}, {5, "Num"},
    {6, "Abr"}, {7, "Nom"}, {8, "TNCG"}, {9, "Dep"}, {10, "Tut"},
};

// Names are code page 1252 bytes, not UTF-8. The closing row sits at index NumTamanosPapel, which
// MedidasPapel refuses.
const TTamanoPapel TamanosPapel[NumTamanosPapel + 1] = {
    {"Definido por el usuario", 210, 210},
    {"4A0 1682 \xD7 2378", 1682, 2378},
    {"2A0 1189 \xD7 1682", 1189, 1682},
    {"A0 841 \xD7 1189", 841, 1189},
    {"A1 594 \xD7 841", 594, 841},
    {"A2 420 \xD7 594", 420, 594},
    {"A3 297 \xD7 420", 297, 420},
    {"A4 210 \xD7 297", 210, 297},
    {"A5 148 \xD7 210", 148, 210},
    {"A6 105 \xD7 148", 105, 148},
    {"A7 74 \xD7 105", 74, 105},
    {"A8 52 \xD7 74", 52, 74},
    {"A9 37 \xD7 52", 37, 52},
    {"A10 26 \xD7 37", 26, 37},
    {"B0 1000 \xD7 1414", 1000, 1414},
    {"B1 707 \xD7 1000", 707, 1000},
    {"B2 500 \xD7 707", 500, 707},
    {"B3 353 \xD7 500", 353, 500},
    {"B4 250 \xD7 353", 250, 353},
    {"B5 176 \xD7 250", 176, 250},
    {"B6 125 \xD7 176", 125, 176},
    {"B7 88 \xD7 125", 88, 125},
    {"B8 62 \xD7 88", 62, 88},
    {"B9 44 \xD7 62", 44, 62},
    {"B10 31 \xD7 44", 31, 44},
    {"C0 917 \xD7 1297", 917, 1297},
    {"C1 648 \xD7 917", 648, 917},
    {"C2 458 \xD7 648", 458, 648},
    {"C3 324 \xD7 458", 324, 458},
    {"C4 229 \xD7 324", 229, 324},
    {"C5 162 \xD7 229", 162, 229},
    {"C6 114 \xD7 162", 114, 162},
    {"C7 81 \xD7 114", 81, 114},
    {"C8 57 \xD7 81", 57, 81},
    {"C9 40 \xD7 57", 40, 57},
    {"C10 28 \xD7 40", 28, 40},
    {"Pliego 320 \xD7 480", 320, 480},
    {"Folio 220 \xD7 320", 220, 320},
    {"Cuartilla  160 \xD7 220", 160, 220},
    {"Octavilla 110 \xD7 160", 110, 160},
    {"Letter (Carta) 279 \xD7 216", 279, 216},
    {"Legal (Oficio) 356 \xD7 216", 356, 216},
    {"Tabloid 432 \xD7 279", 432, 279},
    {"", 0, 0},
};

int TipoElementoCelda(std::string_view codigo) {
  // Every code in the table has at least two characters, so this only spares the scan for empty or
  // one-letter slots.
  if (codigo.size() < 2) return 0;
  for (const TElementoCelda& e : ElementosCelda)
    if (MismoCodigo(codigo, e.codigo)) return e.tipo;
  return 0;
}

int TipoElementoCabecera(std::string_view codigo) {
  for (const TElementoCabecera& e : ElementosCabecera)
    if (codigo == e.codigo) return e.tipo;
  return 0;
}

bool MedidasPapel(int indice, int orientacion, float& ancho, float& alto) {
  // Negative indices and index 43, the closing row, give false and leave ancho and alto as they
  // were.
  if (indice < 0 || indice >= NumTamanosPapel) return false;
  ancho = TamanosPapel[indice].ancho;
  alto = TamanosPapel[indice].alto;
  // Only 1 means landscape; any other value keeps the stored order. Example: index 7 gives 210 x
  // 297, and with orientation 1 it gives 297 x 210.
  if (orientacion == 1) std::swap(ancho, alto);
  return true;
}

bool MismoCodigo(std::string_view a, const char* b) {
  const size_t n = std::strlen(b);
  // Length is compared first, so the loop never reads past either text; "As" against "As4" fails
  // here.
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string_view CodigoCelda(const shell::TConfigVista& c, int e) {
  // strnlen bounds the view by LongCodigoElemento, so a slot filled to its width without a NUL
  // gives a view of exactly that width. The caller must pass a valid slot index e.
  return std::string_view(c.CodigosElementoCelda[e], strnlen(c.CodigosElementoCelda[e], shell::LongCodigoElemento));
}

// The text ends at the first NUL or after ancho bytes. The template overload in the header passes
// the array's full size.
std::string TextoArea(const char* area, size_t ancho) { return std::string(area, strnlen(area, ancho)); }

}  // namespace printing
