#include "model/split_session.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/clock_occupancy.h"
#include "model/connection_layout.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "services/translation.h"

namespace model {

void SepararMiembro(TSesion& x) {
  x.Ordinal = 0;
  x.NumPartes = 1;
  x.IdMultihora = static_cast<int16_t>(SinValor);
  x.Separada = 1;
  x.DesplBloque = 0;
}

namespace {

// Whether two placed members of connection c in different grid columns
// (rings of their own once split), one in each time frame, share a group or
// a teacher at overlapping times: a joint class across the frames, which
// split would leave in two places at once.
bool ColumnasSeCruzan(int c) {
  if (!DosMarcos) return false;
  std::vector<int> miembros;
  for (int i = 0; i <= UltimaSesion; ++i)
    if (Sesiones[i].NCon == c && LineaDeSesionValida(Sesiones[i].Linea) && Sesiones[i].Celda >= 0 &&
        Sesiones[i].Marco < NumMarcos)
      miembros.push_back(i);
  auto comparten = [](int a, int b) { return a >= 0 && a == b; };
  for (int i : miembros)
    for (int j : miembros) {
      const TSesion &a = Sesiones[i], &b = Sesiones[j];
      if (a.Marco != 0 || b.Marco != 1 || a.ColumnaConexion == b.ColumnaConexion) continue;
      if (!comparten(ObtenerGrupoSesion(a), ObtenerGrupoSesion(b)) &&
          !comparten(ObtenerProfesorSesion(a), ObtenerProfesorSesion(b)))
        continue;
      for (int x = a.Celda; x < a.Celda + a.Longitud; ++x)
        for (int y = b.Celda; y < b.Celda + b.Longitud; ++y)
          if (DiaDeCelda(x) == DiaDeCelda(y) && SolapanFranjas(0, FranjaDeCelda(x), 1, FranjaDeCelda(y))) return true;
    }
  return false;
}

// The grid cell a connected member's values are recorded in: its normal
// connection's, or its flexible connection's when it has one (or no line).
// The grid written, or SinValor.
int AnotarEnRejilla(const TSesion& x, int conexion) {
  const int rejilla = x.NConFlex == SinValor && LineaDeSesionValida(x.Linea) ? conexion : x.NConFlex;
  TCeldaConexion* celda = AccederCeldaConexion(rejilla, x.FilaConexion, x.ColumnaConexion);
  if (!celda) return SinValor;
  celda->Ordinal = x.Ordinal;
  celda->NumPartes = x.NumPartes;
  celda->DesplBloque = x.DesplBloque;
  return rejilla;
}

}  // namespace

void DisgregarSesion(int s, bool flexibles) {
  if (s < 0 || s > UltimaSesion || !AccederSesion(s)) return;
  const TSesion& origen = Sesiones[s];
  const bool flexible = origen.NCon == SinValor && origen.NConFlex != SinValor;
  if ((origen.NCon == SinValor && origen.NConFlex == SinValor) || (flexible && flexibles)) {
    // Read each link before it is cut.
    int m = s;
    for (int pasos = 0; pasos <= MaxSesiones; ++pasos) {
      int siguiente = SiguienteEnAnillo(m);
      SepararMiembro(Sesiones[m]);
      Sesiones[m].Siguiente = m;
      if (siguiente < 0 || siguiente == s || siguiente == m) break;
      m = siguiente;
    }
  } else if (origen.NCon != SinValor) {
    const int conexion = origen.NCon;
    auto imposible = [] {
      shell::MostrarAtencion(shell::TraducirTexto("SImposibleCambios", "¡¡¡Imposible efectuar cambios!!!."));
    };
    if (ColumnasSeCruzan(conexion)) return imposible();
    // What the split rewrites, for putting it back when the judge would
    // not keep its columns.
    std::vector<std::pair<int, TSesion>> copia;
    for (int i = 0; i <= UltimaSesion; ++i)
      if (Sesiones[i].NCon == conexion) copia.emplace_back(i, Sesiones[i]);
    std::vector<std::pair<TCeldaConexion*, TCeldaConexion>> celdas;
    for (const auto& [i, x] : copia) {
      const int rejilla = x.NConFlex == SinValor && LineaDeSesionValida(x.Linea) ? conexion : x.NConFlex;
      if (TCeldaConexion* c = AccederCeldaConexion(rejilla, x.FilaConexion, x.ColumnaConexion))
        celdas.emplace_back(c, *c);
    }
    const TConexion* c = static_cast<unsigned>(conexion) < static_cast<unsigned>(MaxConexiones) && Conexiones
                             ? &Conexiones[conexion]
                             : nullptr;
    const int filas = c ? c->Filas : 1;
    std::vector<int> cabezas;  // the first row of each column
    std::vector<int> rejillas;  // the grids written
    for (int i = 0; i <= UltimaSesion; ++i) {
      TSesion& x = Sesiones[i];
      if (x.NCon != conexion) continue;
      if (x.FilaConexion == 0) cabezas.push_back(i);
      SepararMiembro(x);
      // The sessions of one grid column are consecutive, row 0 first.
      int siguiente = x.FilaConexion != 0 ? i - 1 : i + filas - 1;
      x.Siguiente = siguiente >= 0 && siguiente <= UltimaSesion ? siguiente : i;
      if (const int k = AnotarEnRejilla(x, conexion); k != SinValor) rejillas.push_back(k);
    }
    // The pieces make other blocks: their grids are numbered again, as data
    // preparation numbers them (it keeps the cut of each piece).
    std::sort(rejillas.begin(), rejillas.end());
    rejillas.erase(std::unique(rejillas.begin(), rejillas.end()), rejillas.end());
    // A column whose members do not sit together (split off before, some
    // placed and some not, or at different cells, as a regeneration can
    // leave them) would become a ring placed in part: its members stay rings
    // of their own instead.
    for (int cabeza : cabezas) {
      std::vector<int> miembros;
      int celda = NoColocada - 1;
      bool juntos = true;
      RecorrerAnillo(cabeza, [&](int m) {
        miembros.push_back(m);
        if (!LineaDeSesionValida(Sesiones[m].Linea)) return true;
        if (celda == NoColocada - 1) celda = Sesiones[m].Celda;
        juntos = juntos && Sesiones[m].Celda == celda;
        return true;
      });
      if (!juntos)
        for (int m : miembros) Sesiones[m].Siguiente = m;
    }
    // As one ring the block stood in a room once; its columns are rings of
    // their own, each of which the judge must keep where it stands (two
    // columns sharing a room where the frames' hours overlap would fill it
    // twice at once).
    const bool cabe = std::all_of(copia.begin(), copia.end(), [](const auto& c) {
      const int celda = CeldaDeAnillo(c.first);
      return !LineaDeSesionValida(Sesiones[c.first].Linea) || celda < 0 || AnilloCabe(c.first, celda);
    });
    if (!cabe) {
      for (const auto& [i, x] : copia) Sesiones[i] = x;
      for (const auto& [c, x] : celdas) *c = x;
      return imposible();
    }
    for (int k : rejillas) NumerarBloquesConexion(k);
  }
  // A session only in a flexible connection keeps its ring, unless flexibles.
  SolucionModificada = 1;
}

}  // namespace model
