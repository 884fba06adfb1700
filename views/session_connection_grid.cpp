/*
 * Drives the connection grid for one session. Mostrar chooses between two layouts for session s.
 * If the session's line belongs to a connection numbered 1 to MaxConexiones-1, the base grid draws
 * that connection with Filas+1 rows. Otherwise a one-row strip with one column per session of the
 * line is painted by PintarSinConexion. Pressing a cell maps it back to a session through sesion_
 * and emits SesionElegida.
 */
#include "views/session_connection_grid.h"

#include <string>

#include "model/ring_walk.h"
#include "model/tables.h"
#include "views/core/session_connection.h"

namespace views {

using namespace model;

TRejillaSesion::TRejillaSesion(bool panel, QWidget* padre) : editors::TRejillaConexion(padre), panel_(panel) {
  setObjectName(QStringLiteral("DGConex"));
  Dibujo.rejilla = panel ? editors::TRejillaConex::InfoSesion : editors::TRejillaConex::Sesion;
  connect(this, &TRejillaConexion::RatonPulsado, this, [this](int x, int y) {
    int c = 0, f = 0;
    if (!CeldaEnPunto(x, y, c, f)) return;
    // A cell that stands for no session gives a negative index and emits nothing.
    const int s = SesionDeCeldaRejilla(sesion_, c, f);
    if (s >= 0) emit SesionElegida(s);
  });
}

void TRejillaSesion::mouseDoubleClickEvent(QMouseEvent*) { emit DobleClic(); }

void TRejillaSesion::Mostrar(int s) {
  sesion_ = s;
  const TSesion* x = s >= 0 && s <= UltimaSesion ? AccederSesion(s) : nullptr;
  if (!x || !LineaDeSesionValida(x->Linea)) {
    // An invalid line still records the session's connection. An out-of-range s keeps the previous
    // ConexionRejilla.
    ConexionRejilla = x ? ConexionDeSesion(s) : ConexionRejilla;
    FijarDimensiones(1, 1);
    hide();
    return;
  }
  AnotarSesionesEnRejilla(s);
  ConexionRejilla = ConexionDeSesion(s);
  // SinValor, 0 and numbers at or above MaxConexiones all count as no connection.
  const bool conexion = ConexionRejilla != SinValor && ConexionRejilla >= 1 && ConexionRejilla < MaxConexiones;
  if (!conexion) {
    Dibujo.conexion = 0;
    // The custom painter ignores the row, since this layout has only one.
    PintarCelda = [this](int c, int, const TRect& r, TListaTrazos& salida) { PintarSinConexion(c, r, salida); };
    FijarDimensiones(static_cast<int>(SesionesDeLinea(x->Linea).size()), 1);
    // The panel's row is taller so the subject abbreviation fits.
    FijarAltoFila(0, panel_ ? 14 : 9);
    show();
    return;
  }
  // Clearing the painter lets the base grid draw the connection itself.
  PintarCelda = nullptr;
  Dibujo.conexion = ConexionRejilla;
  const int columnas = ColumnasUsadasConexion(ConexionRejilla);
  FijarDimensiones(columnas, Conexiones[ConexionRejilla].Filas + 1);
  FijarAltoFila(0, 3);
  // A connection that uses no columns leaves the grid hidden.
  setVisible(columnas > 0);
}

void TRejillaSesion::PintarSinConexion(int columna, const TRect& r, TListaTrazos& salida) const {
  const std::vector<int> linea = SesionesDeLinea(Sesiones[sesion_].Linea);
  const int k = columna < static_cast<int>(linea.size()) ? linea[columna] : -1;
  // Every column takes the shown session's subject.
  const int n = LineasAsig[Sesiones[sesion_].Linea].IndNombreAsig;
  const TNombreAsig* asig = n >= 0 && n < MaxNombresAsig ? NombresAsig + n : nullptr;
  TRect caja = r;
  // Every part except the last of its session is widened by 2 px so it joins the next one. For
  // example, with NumPartes 3, ordinals 0 and 1 widen and ordinal 2 does not.
  if (k >= 0 && Sesiones[k].Ordinal < Sesiones[k].NumPartes - 1) caja.right += 2;
  salida.push_back(Relleno(caja, asig ? asig->COLORFONDO : ColorBlanco));
  if (!panel_) return;
  if (asig)
    salida.push_back(Texto(TRect{caja.left + 1, caja.top + 3, caja.right, caja.bottom}, asig->COLORFUENT, -1,
                           FuenteRejilla, std::string(asig->ABREV, strnlen(asig->ABREV, 2))));
  // A placed session gets a white band with a red line across its top.
  if (k >= 0 && Sesiones[k].Celda != NoColocada) {
    salida.push_back(Relleno(TRect{caja.left, caja.top, caja.right, caja.top + 3}, ColorBlanco));
    salida.push_back(Linea(TRect{caja.left, caja.top + 1, caja.right - 1, caja.top + 1}, editors::ColorRojoConex));
  }
}

}  // namespace views
