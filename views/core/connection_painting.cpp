#include "views/core/connection_painting.h"

#include <cstdio>
#include <string>
#include <utility>

#include "model/connection_conflicts.h"
#include "model/tables.h"

namespace editors {

using namespace model;
using views::TRect;

namespace {

constexpr int Blanco = views::ColorBlanco;
constexpr int Negro = views::ColorNegro;

const TCeldaConexion* Celda(int conexion, int fila, int columna) {
  if (fila < 0 || columna < 0 || !Conexiones || conexion < 0 || conexion >= MaxConexiones) return nullptr;
  if (fila >= Conexiones[conexion].Filas) return nullptr;
  return AccederCeldaConexion(conexion, fila, columna);
}

// The block number the summary row gives a column, -1 for none.
int BloqueColumna(int conexion, int columna) {
  if (!Conexiones || conexion < 0 || conexion >= MaxConexiones || columna < 0) return -1;
  const TCeldaConexion* c = AccederCeldaConexion(conexion, Conexiones[conexion].Filas, columna);
  return c && c->Longitud != 255 ? c->Longitud : -1;
}

// The subject of a cell's line, null when the cell has none.
const TNombreAsig* AsignaturaCelda(const TCeldaConexion* c) {
  if (!c || !LineaDeRejilla(c->Linea)) return nullptr;
  const int n = LineasAsig[c->Linea].IndNombreAsig;
  return n >= 0 && n < MaxNombresAsig ? NombresAsig + n : nullptr;
}

std::string DosCaracteres(const std::string& t) { return t.substr(0, 2); }

struct TAspecto {
  int fondo = Blanco;
  int letra = Negro;
  std::string texto;
  bool unida = false;
};

// The block band: grey, or white for an odd and black for an even block,
// joined to the next column of the same block.
TAspecto Banda(int conexion, int columna) {
  TAspecto a;
  a.fondo = ColorGrisConex;
  const int b = BloqueColumna(conexion, columna);
  if (b >= 0) {
    a.fondo = b % 2 ? Blanco : Negro;
    a.unida = BloqueColumna(conexion, columna + 1) == b;
  }
  return a;
}

// A data cell: its subject's colours and abbreviation, joined to the next
// column while its session goes on.
TAspecto Dato(int conexion, int fila, int columna) {
  TAspecto a;
  const TCeldaConexion* c = Celda(conexion, fila, columna);
  if (const TNombreAsig* n = AsignaturaCelda(c)) {
    a.fondo = n->COLORFONDO;
    a.letra = n->COLORFUENT;
    a.texto = DosCaracteres(n->ABREV);
  }
  a.unida = c && LineaDeRejilla(c->Linea) && c->Ordinal < c->NumPartes - 1;
  return a;
}

// The label of a row of the panel: the nested normal connection of its
// first line, or the row's number; nothing for a row without lines.
std::string EtiquetaFila(int conexion, int fila) {
  const int columnas = Conexiones ? Conexiones[conexion].Columnas : 0;
  for (int c = 0; c < columnas; ++c) {
    const TCeldaConexion* x = Celda(conexion, fila, c);
    if (!x || !LineaDeRejilla(x->Linea)) continue;
    const int n = x->Conexion != SinValor ? x->Conexion : fila + 1;
    return DosCaracteres(std::to_string(n));
  }
  return {};
}

}  // namespace

void PintarCeldaConexion(const TDibujoConexion& d, int columna, int fila, const TRect& r, views::TListaTrazos& salida) {
  if (!Conexiones || d.conexion < 0 || d.conexion >= MaxConexiones) return;
  const bool flexible = Conexiones[d.conexion].Tipo != 0;
  TAspecto a;
  const TCeldaConexion* dato = nullptr;

  if (d.rejilla != TRejillaConex::Panel) {
    if (fila == 0) {
      a = Banda(d.conexion, columna);
    } else {
      a = Dato(d.conexion, fila - 1, columna);
      if (d.rejilla == TRejillaConex::Sesion)
        a.texto.clear();
      else
        dato = Celda(d.conexion, fila - 1, columna);
    }
  } else if (fila == 0) {
    const bool impar = columna % 2;
    a.fondo = columna >= 1 && impar ? ColorGrisConex : Blanco;
    a.letra = columna >= 1 && impar ? Blanco : ColorGrisConex;
    if (columna >= 1 && columna <= d.columnasUsadas + 2) {
      char b[16];
      std::snprintf(b, sizeof b, "%2d", columna);
      a.texto = DosCaracteres(b);
    }
  } else if (fila == 1) {
    if (columna == 0)
      a.fondo = ColorGrisConex;
    else
      a = Banda(d.conexion, columna - 1);
    a.letra = Negro;
  } else if (columna == 0) {
    const bool impar = fila % 2;
    a.fondo = impar ? ColorGrisConex : Blanco;
    a.letra = impar ? Blanco : ColorGrisConex;
    if (flexible && fila == d.filaActual + 2) a.letra = ColorRojoConex;
    a.texto = EtiquetaFila(d.conexion, fila - 2);
  } else {
    a = Dato(d.conexion, fila - 2, columna - 1);
    dato = Celda(d.conexion, fila - 2, columna - 1);
  }

  if (d.rejilla == TRejillaConex::Panel && flexible && columna == d.columnaSeleccionada &&
      fila == d.filaSeleccionada)
    std::swap(a.fondo, a.letra);

  TRect caja = r;
  if (a.unida) caja.right += 2;
  salida.push_back(views::Relleno(caja, a.fondo));
  if (!a.texto.empty())
    salida.push_back(views::Texto(TRect{caja.left + 1, caja.top + 3, caja.right, caja.bottom}, a.letra, -1,
                                  views::FuenteRejilla, a.texto));

  // The placed mark: a white top and a red line across it.
  if (!dato || dato->ValorTrabajo < 0) return;
  if (d.rejilla == TRejillaConex::Panel && !flexible && dato->Sesion >= 0 && dato->Sesion < MaxSesiones && Sesiones[dato->Sesion].NConFlex != SinValor)
    return;
  salida.push_back(views::Relleno(TRect{caja.left, caja.top, caja.right, caja.top + 3}, Blanco));
  salida.push_back(views::Linea(TRect{caja.left, caja.top + 1, caja.right - 1, caja.top + 1}, ColorRojoConex));
}

}  // namespace editors
