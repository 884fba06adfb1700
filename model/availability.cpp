#include "model/availability.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/tables.h"
#include "model/text_utils.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"

namespace model {

namespace {

// Cells of the week in use, never beyond one occupancy layer.
inline int CeldasSemana() {
  int n = NumDias * NumHoras * 2;
  return n < 0 ? 0 : (n > CeldasPorCapa ? CeldasPorCapa : n);
}

// Sets every cell i < celdas of cuadro to f(origen[i], cuadro[i]), 32
// cells at a time, each block copied out of both grids first: with a fixed
// count and no overlap of the two to rule out, the compiler takes a block's
// cells at once even where it vectorises only such loops (-O2), and the data
// check merges several grids per line. The cells after the last whole block
// go as the block that ends at the last cell, which takes some cells a
// second time: f must give a cell merged once when it merges it again
// (f(o, f(o, d)) == f(o, d)), as raising a cell to a level does. origen may
// be cuadro itself.
template <class F>
inline void MezclarCeldas(char* cuadro, const char* origen, int celdas, F f) {
  constexpr int Bloque = 32;
  if (celdas < Bloque) {
    for (int i = 0; i < celdas; ++i) cuadro[i] = f(origen[i], cuadro[i]);
    return;
  }
  auto bloque = [&](int i) {
    char o[Bloque], d[Bloque];
    std::memcpy(o, origen + i, Bloque);
    std::memcpy(d, cuadro + i, Bloque);
    for (int k = 0; k < Bloque; ++k) d[k] = f(o[k], d[k]);
    std::memcpy(cuadro + i, d, Bloque);
  };
  int i = 0;
  for (; i + Bloque <= celdas; i += Bloque) bloque(i);
  if (i < celdas) bloque(celdas - Bloque);
}

// The sum of ValorCeldaDisponible over cells [0, celdas <= CeldasPorCapa)
// of cuadro, 16 cells at a time in a vector of bytes (the compiler's vector
// types): the data check counts every line's merged grid, and a loop over
// the cells, even written without branches, is left cell by cell at -O2
// (the five letters become a bit test). Each lane sums at most 10 per
// block, 18 blocks a week. The cells after the last whole block go as the
// block that ends at the last cell, its lanes before them left out.
inline int SumarCeldasDisponibles(const char* cuadro, int celdas) {
  using Bytes = unsigned char __attribute__((vector_size(16)));
  constexpr int Bloque = 16;
  if (celdas < Bloque) {
    int total = 0;
    for (int i = 0; i < celdas; ++i) total += ValorCeldaDisponible(cuadro[i]);
    return total;
  }
  auto valor = [cuadro](int i) {
    Bytes x;
    std::memcpy(&x, cuadro + i, sizeof x);
    const Bytes digito = x - '0';
    const Bytes uno = (x == '.') | (x == 'p') | (x == 'o') | (x == 'a') | (x == 'd');
    return (digito & (digito <= 9)) | (uno & 1);
  };
  Bytes suma = {};
  int i = 0;
  for (; i + Bloque <= celdas; i += Bloque) suma += valor(i);
  if (i < celdas) {
    const Bytes carril = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const unsigned char desde = static_cast<unsigned char>(i - (celdas - Bloque));
    suma += valor(celdas - Bloque) & (carril >= desde);
  }
  int total = 0;
  for (int k = 0; k < Bloque; ++k) total += suma[k];
  return total;
}

// The grid globals describe a week that fits one occupancy layer (7 days of
// 20 hours at most); the day-indexed loops below rely on it.
inline bool RejillaValida() {
  return NumDias >= 1 && NumDias <= 7 && NumHoras >= 1 && NumDias * NumHoras * 2 <= CeldasPorCapa &&
         NumHoras * 2 * 7 <= CeldasPorCapa;
}

// A slot character of a code ('0' + slot) as a slot limited to the day.
inline int FranjaCodigo(char c) {
  int f = c - '0';
  int maximo = 2 * NumHoras;
  return f < 0 ? 0 : (f > maximo ? maximo : f);
}

// Day index of a day letter of a code ('A'..'G'), -1 for anything else.
inline int DiaCodigo(char c) { return c >= 'A' && c <= 'G' ? c - 'A' : -1; }

// Day letters of the text form, Monday to Sunday.
constexpr char LetrasDias[] = "LMXJVSD";

// ---------------------------------------------------------------------------
// The counting-code tests, shared by the entity and line forms. Ocupada(c)
// tells whether cell c of the timetable is taken.

template <typename Ocupada>
bool IntervaloOcupado(const Ocupada& ocupada, int dia, int desde, int hasta) {
  int base = dia * NumHoras * 2;
  for (int f = desde; f < hasta; ++f)
    if (ocupada(base + f)) return true;
  return false;
}

// Free stretches of a day; a stretch containing the candidate slot
// (franjaCandidata, -1 none) counts as taken.
template <typename Ocupada>
int TramosLibres(const Ocupada& ocupada, int dia, int franjaCandidata) {
  int libres = NumTramos;
  int maximo = 2 * NumHoras;
  for (int j = 0; j < NumTramos && j + 1 < MaxTramos; ++j) {
    int desde = Tramos[j] < 0 ? 0 : Tramos[j];
    int hasta = Tramos[j + 1] > maximo ? maximo : Tramos[j + 1];
    if (desde >= hasta) continue;  // an empty stretch stays free
    if ((franjaCandidata >= desde && franjaCandidata < hasta) || IntervaloOcupado(ocupada, dia, desde, hasta))
      --libres;
  }
  return libres;
}

inline int LimitarTramos(int n) { return n > NumTramos ? NumTramos - 1 : n; }

// An interval pair: code i is its first half ('I') and code i + 1 its second
// ('i'). Days are -1 for anything but a day letter.
struct ParIntervalos {
  bool todosLosDias;  // day '@': both intervals on the day examined
  int dia1, desde1, hasta1;
  int dia2, desde2, hasta2;
};
bool LeerPar(const char* codigos, int i, ParIntervalos& par) {
  if (i + 1 >= NumCodigosPref) return false;
  const TCodigoPref c = CodigoPref(codigos, i), c2 = CodigoPref(codigos, i + 1);
  if (c.Tipo != 'I' || c2.Tipo != 'i') return false;
  par = {c.Dia == '@', DiaCodigo(c.Dia), FranjaCodigo(c.Desde), FranjaCodigo(c.Hasta),
         DiaCodigo(c2.Dia), FranjaCodigo(c2.Desde), FranjaCodigo(c2.Hasta)};
  return true;
}

// With franjaPar set, an interval pair applies only when the candidate lies
// in one of its intervals (entity codes); without it whenever the candidate's
// day is one of the pair's days (line codes).
template <typename Ocupada>
int ComprobarCodigos(const Ocupada& ocupada, const char* codigos, int celda, int nivel, bool franjaPar) {
  if (!codigos || celda < 0 || celda >= CeldasPorCapa || !RejillaValida()) return 0;
  const int diaCelda = DiaDeCelda(celda);
  const int u = FranjaDeCelda(celda);
  for (int i = 0; i < NumCodigosPref; ++i) {
    const TCodigoPref c = CodigoPref(codigos, i);
    if (c.Dia == 0) continue;
    if (EsCodigoCuenta(c)) {
      if (c.Tipo < nivel) continue;
      int n = c.Dia - '0';
      int desde = FranjaCodigo(c.Desde), hasta = FranjaCodigo(c.Hasta);
      int libres = 0;
      for (int d = 0; d < NumDias; ++d) {
        if (d == diaCelda && u >= desde && u < hasta) continue;
        if (!IntervaloOcupado(ocupada, d, desde, hasta)) ++libres;
      }
      if (libres < n) return n - libres;
    } else if (ParIntervalos par; LeerPar(codigos, i, par)) {
      ++i;
      bool enPrimero = u >= par.desde1 && u < par.hasta1;
      bool enSegundo = u >= par.desde2 && u < par.hasta2;
      bool aplica;
      if (par.todosLosDias) {
        par.dia1 = par.dia2 = diaCelda;
        aplica = !franjaPar || enPrimero || enSegundo;
      } else if (franjaPar) {
        aplica = (diaCelda == par.dia1 && enPrimero) || (diaCelda == par.dia2 && enSegundo);
      } else {
        aplica = diaCelda == par.dia1 || diaCelda == par.dia2;
      }
      if (!aplica || par.dia1 < 0 || par.dia2 < 0) continue;
      int libres = 2;
      if ((diaCelda == par.dia1 && enPrimero) || IntervaloOcupado(ocupada, par.dia1, par.desde1, par.hasta1))
        --libres;
      if ((diaCelda == par.dia2 && enSegundo) || IntervaloOcupado(ocupada, par.dia2, par.desde2, par.hasta2))
        --libres;
      if (libres < 1) return 2 - libres;
    } else if (c.Tipo == 'B') {
      if (c.Dia != '@' && DiaCodigo(c.Dia) != diaCelda) continue;
      int n = LimitarTramos(c.Desde - '0');
      int libres = TramosLibres(ocupada, diaCelda, u);
      if (libres < n) return n - libres;
    }
  }
  return 0;
}

// Cell c of a teacher, group or room is taken when layer 0 or 1 holds a member.
struct OcupadaRecurso {
  const int* ocupacion;
  bool operator()(int c) const {
    return ocupacion[c] != CeldaLibre || ocupacion[CeldasPorCapa + c] != CeldaLibre;
  }
};

// Cell c is taken by a member of line linea in layer 0 or 1.
struct OcupadaLinea {
  const int* ocupacion;
  int linea;
  bool DeLinea(int s) const {
    return static_cast<unsigned>(s) < static_cast<unsigned>(MaxSesiones) && Sesiones[s].Linea == linea;
  }
  bool operator()(int c) const { return DeLinea(ocupacion[c]) || DeLinea(ocupacion[CeldasPorCapa + c]); }
};

// The occupancy of a record of a table, null outside it or without one.
const int* OcupacionDe(const TRecurso* tabla, int maximo, int indice) {
  if (!tabla || static_cast<unsigned>(indice) >= static_cast<unsigned>(maximo)) return nullptr;
  return tabla[indice].Ocupacion;
}

// A grid of the week's cells, all '.'; the rest of the 280 cells too.
inline void CuadroLibre(char* cuadro) { std::memset(cuadro, CarLibre, CeldasPorCapa); }

// Merges a teacher's, group's or room's grid and codes (index valid and
// inside the table) into cuadro.
void MezclarRecurso(char* cuadro, const TRecurso* tabla, int maximo, int indice, int modo, bool conCuadro) {
  if (!tabla || !IndiceValido(indice) || indice < 0 || indice >= maximo) return;
  const TRecurso& r = tabla[indice];
  if (conCuadro) MezclarCuadro(cuadro, r.Cuadro, modo);
  MezclarCodigosPref(cuadro, r.CodigosPref, modo);
}

}  // namespace

const int* OcupacionSesion(const TSesion& s) {
  const int* ocupacion = OcupacionDe(Grupos, MaxGrupos, ObtenerGrupoSesion(s));
  if (!ocupacion) ocupacion = OcupacionDe(Profesores, MaxProfesores, ObtenerProfesorSesion(s));
  if (!ocupacion) ocupacion = OcupacionDe(Aulas, MaxAulas, ObtenerAulaSesion(s));
  return ocupacion;
}

bool TieneAlternancia(const char* codigos) {
  if (!codigos) return false;
  for (int i = 0; i < NumCodigosPref; ++i)
    if (codigos[LongCodigoPref * i] == 'T') return true;
  return false;
}

// --- Text and codes ----------------------------------------------------------

void CodificarPref(char* codigos, char* texto) {
  std::memset(codigos, 0, LongCodigosPref);
  if (!texto) return;
  // Work on the first 80 characters only; day letters are upper-cased in
  // both the copy and the caller's text.
  char t[LongMacroPref + 1] = {};
  std::strncpy(t, texto, LongMacroPref);
  const int fin = static_cast<int>(std::strlen(t));
  auto mayuscula = [&](int pos) {
    if (t[pos] >= 'a' && t[pos] <= 'z') t[pos] = static_cast<char>(t[pos] - 'a' + 'A');
    texto[pos] = t[pos];
  };
  auto buscar = [&](char car, int desde) {
    for (int i = desde < 0 ? 0 : desde; i < fin; ++i)
      if (t[i] == car) return i;
    return -1;
  };
  auto buscarAlt = [&](int desde) {
    int mejor = -1;
    for (const char* alt : {"Alt", "alt", "ALT"}) {
      const char* p = std::strstr(t + desde, alt);
      if (p && (mejor < 0 || p - t < mejor)) mejor = static_cast<int>(p - t);
    }
    return mejor;
  };
  auto diaDeLetra = [](char c) -> char {
    const char* p = c ? std::strchr(LetrasDias, c) : nullptr;
    return p ? static_cast<char>('A' + (p - LetrasDias)) : '@';
  };
  // The two hours after the '(' at position p: the text after it and the
  // text after the next ',' (or three places after '(' when no ',' comes
  // before the next '('), limited to the day and in order.
  auto leerHoras = [&](int p, char* codigo) {
    int maximo = 2 * NumHoras;
    int desde = ConvertirHora(t + p + 1);
    int coma = buscar(',', p + 1);
    int parentesis = buscar('(', p + 1);
    int posHasta = (coma >= 0 && (parentesis < 0 || coma < parentesis)) ? coma + 1 : p + 3;
    int hasta = posHasta <= fin ? ConvertirHora(t + posHasta) : 0;
    desde = desde > maximo ? maximo : desde;
    hasta = hasta > maximo ? maximo : hasta;
    if (desde > hasta) std::swap(desde, hasta);
    codigo[2] = static_cast<char>('0' + desde);
    codigo[3] = static_cast<char>('0' + hasta);
  };

  int numCodigos = 0;
  auto anadir = [&](const char* codigo) {
    std::memcpy(codigos + LongCodigoPref * numCodigos, codigo, LongCodigoPref);
    ++numCodigos;
  };
  int pos = 0;
  while (numCodigos < NumCodigosPref && pos < fin) {
    int p = buscar('(', pos);
    int alt = buscarAlt(pos);
    if (p < 0 && alt < 0) break;
    if (alt >= 0 && (p < 0 || alt < p)) {
      anadir("T@@@");
      pos = p >= 0 ? p : alt + 3;
      continue;
    }
    char codigo[LongCodigoPref];
    // Day: two places before '('.
    codigo[0] = '@';
    if (p >= 2) {
      mayuscula(p - 2);
      char d = t[p - 2];
      if (d >= '1' && d <= '0' + NumDias)
        codigo[0] = d;
      else
        codigo[0] = diaDeLetra(d);
    }
    // Kind: just before '('.
    if (p < 1) break;
    char k = t[p - 1];
    if (k == 'b') k = 'B';
    if (k == 'i') k = 'I';
    if (k >= 'A' && k <= 'Z' && k != 'B' && k != 'I') k = static_cast<char>(k - 'A' + 'a');
    if (!((k && std::strchr(".pxzoad", k)) || (k >= '1' && k <= '9') || k == 'B' || k == 'I')) break;
    codigo[1] = k;
    if (k == 'B') {
      char n = t[p + 1];
      codigo[2] = n < '1' ? '1' : (n > '7' ? '7' : n);
      codigo[3] = '@';
      anadir(codigo);
      pos = p + 1;
      continue;
    }
    leerHoras(p, codigo);
    if (k != 'I') {
      anadir(codigo);
      pos = p + 1;
      continue;
    }
    // The second interval of a pair, with its own day just before its '('.
    int q = buscar('(', p + 1);
    if (q < 0) break;
    mayuscula(q - 1);
    char segundo[LongCodigoPref];
    segundo[0] = diaDeLetra(t[q - 1]);
    segundo[1] = 'i';
    leerHoras(q, segundo);
    if (codigo[0] == '@' || segundo[0] == '@') codigo[0] = segundo[0] = '@';
    anadir(codigo);
    if (numCodigos < NumCodigosPref) anadir(segundo);
    pos = q + 1;
  }
}

namespace {

// An hour as text from a slot count: "½", "n½" or "n".
int EscribirHora(char* destino, int franjas) {
  if (franjas < 0) franjas = 0;
  if (franjas == 1) return std::snprintf(destino, 8, "%c", CarMedia);
  if (franjas % 2) return std::snprintf(destino, 8, "%d%c", franjas / 2, CarMedia);
  return std::snprintf(destino, 8, "%d", franjas / 2);
}

// Writes "(h1,h2)" of a code; returns the characters written.
int EscribirHoras(char* destino, const TCodigoPref& c) {
  int n = 0;
  destino[n++] = '(';
  n += EscribirHora(destino + n, c.Desde - '0');
  destino[n++] = ',';
  n += EscribirHora(destino + n, c.Hasta - '0');
  destino[n++] = ')';
  destino[n] = 0;
  return n;
}

}  // namespace

void DecodificarPref(const char* codigos, char* texto) {
  std::memset(texto, 0, LongMacroPref + 1);
  if (!codigos) return;
  int largo = 0;
  for (int i = 0; i < NumCodigosPref; ++i) {
    const TCodigoPref c = CodigoPref(codigos, i);
    bool conocido = c.Dia == 'T' || ((c.Dia == '@' || (c.Dia >= '1' && c.Dia <= '9') || DiaCodigo(c.Dia) >= 0) &&
                                      c.Tipo != 0);
    if (!conocido) continue;
    char item[64];
    int n = 0;
    if (c.Tipo != 'i' && largo > 0) {
      const char* separador = (c.Tipo == 'B' || i % 3 == 0) ? "\r\n" : ",";
      n += std::snprintf(item + n, 4, "%s", separador);
    }
    if (c.Dia == 'T') {
      n += std::snprintf(item + n, 4, "Alt");
    } else {
      if (c.Dia >= '1' && c.Dia <= '9')
        item[n++] = c.Dia;
      else if (DiaCodigo(c.Dia) >= 0)
        item[n++] = LetrasDias[DiaCodigo(c.Dia)];
      if (c.Tipo != 'i') item[n++] = c.Tipo;
      if (c.Tipo == 'B')
        n += std::snprintf(item + n, 8, "(%d)", c.Desde - '0');
      else
        n += EscribirHoras(item + n, c);
      // The second half of a pair goes with its first: the two are kept or
      // left out together.
      if (c.Tipo == 'I' && i + 1 < NumCodigosPref) {
        const TCodigoPref c2 = CodigoPref(codigos, i + 1);
        if (c2.Tipo == 'i') {
          if (DiaCodigo(c2.Dia) >= 0) item[n++] = LetrasDias[DiaCodigo(c2.Dia)];
          n += EscribirHoras(item + n, c2);
          ++i;
        }
      }
    }
    if (largo + n > LongMacroPref) break;
    std::memcpy(texto + largo, item, n);
    largo += n;
  }
  texto[largo] = 0;
}

// --- Merging ------------------------------------------------------------------

void ExpandirCodigosPref(char* cuadro, const char* codigos, int conPositivos) {
  if (!cuadro || !codigos || !RejillaValida()) return;
  const int celdasDia = 2 * NumHoras;
  for (int i = 0; i < NumCodigosPref; ++i) {
    const TCodigoPref c = CodigoPref(codigos, i);
    if (c.Tipo == 'B' || c.Tipo == 'I' || c.Tipo == 'i') continue;
    int primerDia, ultimoDia;
    if (c.Dia == '@') {
      primerDia = 0;
      ultimoDia = NumDias - 1;
    } else {
      int d = DiaCodigo(c.Dia);  // count codes, alternation and NUL give -1
      if (d < 0 || d >= NumDias) continue;
      primerDia = ultimoDia = d;
    }
    if (!conPositivos && (c.Tipo == 'a' || c.Tipo == 'd' || c.Tipo == 'o')) continue;
    int desde = FranjaCodigo(c.Desde), hasta = FranjaCodigo(c.Hasta);
    for (int d = primerDia; d <= ultimoDia; ++d)
      for (int f = desde; f < hasta; ++f) cuadro[d * celdasDia + f] = c.Tipo;
  }
}

void MezclarCuadro(char* cuadro, const char* origen, int modo) {
  if (!cuadro || !origen || modo < 0 || modo > 2) return;
  const int celdas = CeldasSemana();
  if (modo == 0) {
    // Only the four levels of a free or closed cell merge, each raising a
    // cell below it. Without branches, as the data check merges four grids
    // and five sets of codes per line: the compiler takes many cells at once.
    MezclarCeldas(cuadro, origen, celdas, [](char o, char d) {
      const bool nivel = (o == '.') | (o == 'p') | (o == 'x') | (o == 'z');
      return (nivel & (o > d)) ? o : d;
    });
    return;
  }
  for (int i = 0; i < celdas; ++i) {
    char o = origen[i];
    char& d = cuadro[i];
    switch (o) {
      case '.':
      case 'p':
      case 'x':
      case 'z':
        if (modo != 1 && o > d) d = o;
        break;
      case 'o':
        if (modo != 0 && (d == '.' || d == 'p' || d == 'a' || d == 'd')) d = o;
        break;
      case 'a':
        if (modo != 0 && (d == '.' || d == 'd')) d = o;
        break;
      case 'd':
        if ((modo == 1 && d == 'a') || (modo == 2 && d == '.')) d = o;
        break;
      default:
        break;
    }
  }
}

void MezclarCodigosPref(char* cuadro, const char* codigos, int modo) {
  if (!cuadro || !codigos) return;
  // Codes that are all zeros expand to a free grid, whose merge only raises
  // the cells below CarLibre (and none in mode 1): that is done directly,
  // without expanding anything.
  static constexpr char ceros[NumCodigosPref * LongCodigoPref] = {};
  if (std::memcmp(codigos, ceros, sizeof ceros) == 0) {
    if (modo != 0 && modo != 2) return;
    // The higher of each cell and CarLibre, written without branches: the
    // compiler takes many cells at once.
    MezclarCeldas(cuadro, cuadro, CeldasSemana(), [](char, char d) { return std::max(d, CarLibre); });
    return;
  }
  char expandido[CeldasPorCapa];
  CuadroLibre(expandido);
  ExpandirCodigosPref(expandido, codigos, modo);
  MezclarCuadro(cuadro, expandido, modo);
}

std::unordered_map<int, std::vector<int>> LineasPorConexion(int solo) {
  std::unordered_map<int, std::vector<int>> lineas;
  for (int i = 0; i < NumLineasAsig && i < MaxLineasAsig; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor || !IndiceValido(l.NCON) || (IndiceValido(solo) && l.NCON != solo)) continue;
    lineas[l.NCON].push_back(i);
  }
  return lineas;
}

void MezclarPrefLinea(int linea, const std::vector<int>& lineas, char* cuadro, int modo) {
  const TLineaAsig* propia = AccederLineaAsig(linea);
  if (!propia || !cuadro) return;
  auto mezclar = [&](const TLineaAsig& l) {
    MezclarCuadro(cuadro, l.Cuadro, modo);
    MezclarCodigosPref(cuadro, l.CodigosPref, modo);
    MezclarRecurso(cuadro, Profesores, MaxProfesores, l.IndProfesor, modo, true);
    MezclarRecurso(cuadro, Grupos, MaxGrupos, l.IndGrupo, modo, true);
    MezclarRecurso(cuadro, Aulas, MaxAulas, l.IndAula, modo, true);
    // The line's codes again, over what the resources set. Mode 0 only
    // raises each cell to the highest level any source gives it, in any
    // order and as often as it is given: the codes merged first already
    // left every cell at least at their level (the data check merges every
    // line's grid this way).
    if (modo != 0) MezclarCodigosPref(cuadro, l.CodigosPref, modo);
  };
  if (!IndiceValido(propia->NCON)) {
    mezclar(*propia);
    return;
  }
  for (int i : lineas) mezclar(LineasAsig[i]);
}

void MezclarPrefLinea(int linea, char* cuadro, int modo) {
  const TLineaAsig* propia = AccederLineaAsig(linea);
  if (!propia || !cuadro) return;
  if (!IndiceValido(propia->NCON)) {
    MezclarPrefLinea(linea, {}, cuadro, modo);
    return;
  }
  auto lineas = LineasPorConexion(propia->NCON);
  MezclarPrefLinea(linea, lineas[propia->NCON], cuadro, modo);
}

// --- Counting codes --------------------------------------------------------------

int ComprobarPrefRecurso(const int* ocupacion, const char* codigos, int celda, int nivel) {
  if (!ocupacion) return 0;
  return ComprobarCodigos(OcupadaRecurso{ocupacion}, codigos, celda, nivel, true);
}

int ComprobarPrefLinea(int sesion, const char* codigos, int celda, int nivel) {
  const TSesion* s = AccederSesion(sesion);
  if (!s) return 0;
  const int* ocupacion = OcupacionSesion(*s);
  if (!ocupacion) return 0;
  return ComprobarCodigos(OcupadaLinea{ocupacion, s->Linea}, codigos, celda, nivel, false);
}

int ContarIncumplimientosPref(const int* ocupacion, const char* codigos) {
  if (!ocupacion || !codigos || !RejillaValida()) return 0;
  const OcupadaRecurso ocupada{ocupacion};
  constexpr int DiasSemana = 7;  // every day position, used or not
  int total = 0;
  for (int i = 0; i < NumCodigosPref; ++i) {
    const TCodigoPref c = CodigoPref(codigos, i);
    if (c.Dia == 0) continue;
    if (EsCodigoCuenta(c)) {
      int desde = FranjaCodigo(c.Desde), hasta = FranjaCodigo(c.Hasta);
      int libres = 0;
      for (int d = 0; d < NumDias; ++d)
        if (!IntervaloOcupado(ocupada, d, desde, hasta)) ++libres;
      total += (c.Dia - '0') - libres;
    } else if (ParIntervalos par; LeerPar(codigos, i, par)) {
      ++i;
      if (par.todosLosDias) {
        for (int d = 0; d < DiasSemana; ++d)
          total += IntervaloOcupado(ocupada, d, par.desde1, par.hasta1) +
                   IntervaloOcupado(ocupada, d, par.desde2, par.hasta2);
      } else {
        if (par.dia1 >= 0) total += IntervaloOcupado(ocupada, par.dia1, par.desde1, par.hasta1);
        if (par.dia2 >= 0) total += IntervaloOcupado(ocupada, par.dia2, par.desde2, par.hasta2);
      }
    } else if (c.Tipo == 'B') {
      int n = LimitarTramos(c.Desde - '0');
      int diaCodigo = DiaCodigo(c.Dia);
      for (int d = 0; d < DiasSemana; ++d) {
        bool examinado = c.Dia == '@' || d == diaCodigo;
        total += n - (examinado ? TramosLibres(ocupada, d, -1) : NumTramos);
      }
    }
  }
  return total < 0 ? 0 : total;
}

// --- Usable cells and summaries -------------------------------------------------

int ContarCeldasDisponibles(const char* cuadro, const char* codigos) {
  if (!cuadro) return 0;
  char mezclado[CeldasPorCapa];
  std::memcpy(mezclado, cuadro, CeldasPorCapa);
  if (codigos) MezclarCodigosPref(mezclado, codigos, 0);
  int total = SumarCeldasDisponibles(mezclado, CeldasSemana());
  if (!codigos) return total;
  // A count code keeps n days of its interval free: those cells are not
  // usable, except the ones already prohibited (they were never counted).
  for (int i = 0; i < NumCodigosPref; ++i) {
    const TCodigoPref c = CodigoPref(codigos, i);
    if (!EsCodigoCuenta(c)) continue;
    int n = c.Dia - '0';
    if (n > NumDias) n = NumDias;
    int desde = FranjaCodigo(c.Desde), hasta = FranjaCodigo(c.Hasta);
    if (hasta <= desde) continue;
    int reservadas = (hasta - desde) * n;
    int prohibidas = 0;
    for (int d = 0; d < NumDias; ++d)
      for (int f = desde; f < hasta; ++f)
        if (CeldaProhibida(mezclado[CeldaDeDiaFranja(d, f)])) ++prohibidas;
    total -= reservadas;
    total += prohibidas < reservadas ? prohibidas : reservadas;
  }
  return total;
}

void ResumirPreferencias(const char* asig, const char* grupo, const char* prof, const char* aula, int tipo,
                         TResumenPref* resumen) {
  if (!resumen) return;
  const int horas = NumDias * NumHoras;
  for (int i = 0; i < horas; ++i) resumen[i] = TResumenPref{};
  platform::ui().setStatusText(0, shell::TraducirTexto("STrabajando", " - Trabajando . . ."));
  platform::ui().setBusyCursor(true);

  auto sumar = [&](const char* cuadro) {
    for (int i = 0; i < horas; ++i) {
      char primera = cuadro[2 * i], segunda = cuadro[2 * i + 1];
      auto disponible = [](char c) { return c == '.' || c == 'a' || c == 'd' || c == 'o' || c == 'p'; };
      resumen[i].DisponiblesPrimera += disponible(primera);
      resumen[i].ProhibidasPrimera += CeldaProhibida(primera);
      resumen[i].DisponiblesSegunda += disponible(segunda);
      resumen[i].ProhibidasSegunda += CeldaProhibida(segunda);
    }
  };
  auto coincide = [](const char* patron, const char* texto) {
    return CompararComodin(patron ? patron : "", texto, 0) != 0;
  };

  if (tipo == 0) {
    // An invalid entity index matches any pattern.
    auto coincideRecurso = [&](const char* patron, const TRecurso* tabla, int maximo, int indice) {
      if (!IndiceValido(indice) || indice < 0 || indice >= maximo) return true;
      return coincide(patron, tabla[indice].ABREV);
    };
    const int numLineas = NumLineasAsig < MaxLineasAsig ? NumLineasAsig : MaxLineasAsig;
    std::vector<uint8_t> contada(numLineas > 0 ? numLineas : 0, 0);
    char cuadro[CeldasPorCapa];
    for (int i = 0; i < numLineas; ++i) {
      const TLineaAsig& l = LineasAsig[i];
      if (l.Id == SinValor || contada[i]) continue;
      if (!coincide(asig, l.ASIG) || !coincide(prof, l.PROF) || !coincide(grupo, l.GRUP)) continue;
      bool conAula = false;
      for (int a = 0; a < MaxAulasLinea && !conAula; ++a) conAula = coincide(aula, l.AULA[a]);
      if (!conAula) continue;
      CuadroLibre(cuadro);
      auto mezclar = [&](const TLineaAsig& m) {
        MezclarRecurso(cuadro, Profesores, MaxProfesores, m.IndProfesor, 0, true);
        MezclarRecurso(cuadro, Grupos, MaxGrupos, m.IndGrupo, 0, true);
        MezclarRecurso(cuadro, Aulas, MaxAulas, m.IndAula, 0, true);
        MezclarCodigosPref(cuadro, m.CodigosPref, 0);
      };
      if (!IndiceValido(l.NCON)) {
        mezclar(l);
        contada[i] = 1;
      } else {
        for (int j = 0; j < numLineas; ++j) {
          const TLineaAsig& m = LineasAsig[j];
          if (m.Id == SinValor || m.NCON != l.NCON) continue;
          mezclar(m);
          if (coincideRecurso(prof, Profesores, MaxProfesores, m.IndProfesor) &&
              coincideRecurso(grupo, Grupos, MaxGrupos, m.IndGrupo) &&
              coincideRecurso(aula, Aulas, MaxAulas, m.IndAula))
            contada[j] = 1;
        }
      }
      sumar(cuadro);
    }
  } else if (tipo >= 1 && tipo <= 3) {
    const TRecurso* tabla = tipo == 1 ? Grupos : (tipo == 2 ? Profesores : Aulas);
    int cuenta = tipo == 1 ? NumGrupos : (tipo == 2 ? NumProfesores : NumAulas);
    int maximo = tipo == 1 ? MaxGrupos : (tipo == 2 ? MaxProfesores : MaxAulas);
    const char* patron = tipo == 1 ? grupo : (tipo == 2 ? prof : aula);
    // Each entity's grid with its own codes merged, as the lines' summaries
    // and the search see it: a code that prohibits an hour prohibits it here
    // too.
    char cuadro[CeldasPorCapa];
    for (int i = 0; tabla && i < cuenta && i < maximo; ++i)
      if (tabla[i].Id != SinValor && coincide(patron, tabla[i].ABREV)) {
        std::memcpy(cuadro, tabla[i].Cuadro, CeldasPorCapa);
        MezclarCodigosPref(cuadro, tabla[i].CodigosPref, 0);
        sumar(cuadro);
      }
  }

  platform::ui().setStatusText(0, " ");
  platform::ui().setBusyCursor(false);
}

}  // namespace model
