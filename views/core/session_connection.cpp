/*
 * Keeps the connection grid drawn for a session in step with the timetable and maps the grid's
 * drawn cells back to sessions. AnotarSesionesEnRejilla writes each connected session's cell and
 * index into its grid cell through Anotar. SesionDeCeldaRejilla later reads that index back, so it
 * reflects the last AnotarSesionesEnRejilla call. Each lookup by session index checks it against
 * UltimaSesion first.
 */
#include "views/core/session_connection.h"

#include <algorithm>

#include "model/connection_conflicts.h"
#include "model/tables.h"

namespace views {

using namespace model;

int ConexionRejilla = SinValor;

namespace {

const TSesion* Sesion(int s) { return s >= 0 && s <= UltimaSesion ? AccederSesion(s) : nullptr; }

void Anotar(int conexion, bool flexible) {
  for (int k = 0; k <= UltimaSesion; ++k) {
    const TSesion& x = Sesiones[k];
    // The normal-grid pass skips sessions that also belong to a flexible connection, since that
    // connection's grid is the one that shows them.
    if ((flexible ? x.NConFlex : x.NCon) != conexion || (!flexible && x.NConFlex != SinValor)) continue;
    if (TCeldaConexion* c = AccederCeldaConexion(conexion, x.FilaConexion, x.ColumnaConexion);
        c && x.FilaConexion < Conexiones[conexion].Filas) {
      c->ValorTrabajo = x.Celda;
      c->Sesion = k;
    }
  }
}

}  // namespace

int ConexionDeSesion(int s) {
  const TSesion* x = Sesion(s);
  if (!x) return SinValor;
  if (x->NConFlex != SinValor) return x->NConFlex;
  return x->NCon;
}

void AnotarSesionesEnRejilla(int s) {
  const TSesion* x = Sesion(s);
  if (!x) return;
  if (x->NConFlex != SinValor) Anotar(x->NConFlex, true);
  if (x->NCon != SinValor) Anotar(x->NCon, false);
}

int ColumnasUsadasConexion(int conexion) {
  if (!Conexiones || conexion < 0 || conexion >= MaxConexiones) return 0;
  const TConexion& c = Conexiones[conexion];
  int usadas = 0;
  for (int f = 0; f < c.Filas; ++f)
    for (int k = 0; k < c.Columnas; ++k)
      if (const TCeldaConexion* x = AccederCeldaConexion(conexion, f, k); x && LineaDeRejilla(x->Linea))
        usadas = std::max(usadas, k + 1);
  return usadas;
}

std::vector<int> SesionesDeLinea(int linea) {
  std::vector<int> r;
  if (!LineaDeRejilla(linea)) return r;
  for (int k = 0; k <= UltimaSesion; ++k)
    if (Sesiones[k].Linea == linea) r.push_back(k);
  return r;
}

int SesionDeCeldaRejilla(int s, int columna, int fila) {
  const TSesion* x = Sesion(s);
  if (!x || !LineaDeRejilla(x->Linea)) return -1;
  const int conexion = ConexionDeSesion(s);
  if (conexion == SinValor) {
    const std::vector<int> linea = SesionesDeLinea(x->Linea);
    return columna >= 0 && columna < static_cast<int>(linea.size()) ? linea[columna] : -1;
  }
  // fila is 1-based because row 0 is the block band, so grid row fila - 1 is read.
  if (fila < 1 || !Conexiones || conexion < 0 || conexion >= MaxConexiones || fila - 1 >= Conexiones[conexion].Filas)
    return -1;
  const TCeldaConexion* c = AccederCeldaConexion(conexion, fila - 1, columna);
  if (!c || !LineaDeRejilla(c->Linea)) return -1;
  const int asig = LineasAsig[c->Linea].IndNombreAsig;
  if (asig < 0 || asig >= MaxNombresAsig) return -1;
  // The index is the one Anotar last wrote; an index out of range gives -1.
  return c->Sesion >= 0 && c->Sesion <= UltimaSesion ? c->Sesion : -1;
}

}  // namespace views
