#include "printing/core/timetable_layout.h"

#include <algorithm>
#include <vector>

#include "model/manual_edit.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/settings_file.h"
#include "views/core/grid_geometry.h"
#include "views/core/view_state.h"

namespace printing {
namespace {

// The distance from slot a to slot b of frame 0, or a's height when b was
// not laid out (the last hour of the day has no slot below it).
int Distancia(const TRejillaImpresa& r, int a, int b) {
  if (a < 0 || a >= model::CeldasPorCapa || r.TopeFranja[0][a] < 0) return 0;
  if (b < 0 || b >= model::CeldasPorCapa || r.TopeFranja[0][b] < 0) return r.AltoFranja[0][a];
  return r.TopeFranja[0][b] - r.TopeFranja[0][a];
}

int EntidadDeMiembro(int tipo, const model::TSesion& s) {
  return tipo == 1 ? model::ObtenerProfesorSesion(s) : tipo == 2 ? model::ObtenerGrupoSesion(s)
                                                                 : model::ObtenerAulaSesion(s);
}

}  // namespace

void DisponerRejilla(shell::TConfigVista& c, const std::function<int(std::string_view)>& anchoTexto,
                     TRejillaImpresa& r) {
  // The hour range kept inside the day, as the screen keeps it; a first
  // hour after the last one would leave no row to print.
  if (c.HoraHasta > model::NumHoras) c.HoraHasta = model::NumHoras;
  if (c.HoraHasta < 1) c.HoraHasta = 1;
  if (c.HoraDesde < 1) c.HoraDesde = 1;
  if (c.HoraDesde > c.HoraHasta) c.HoraDesde = c.HoraHasta;
  r.NumHorasImpresas = c.HoraHasta - c.HoraDesde + 1;
  const int mh = model::MediasHoras ? 1 : 0;
  r.Paso = mh ? 1 : 2;
  r.Primera = 2 * (c.HoraDesde - 1);
  r.Fin = std::min(2 * c.HoraHasta, model::FranjasPorMarco);
  r.AltoCelda = c.AltoLinea * c.LineasCelda + 4;
  r.AnchoDia = c.AnchoCelda + 4 == 0 ? 100 : c.AnchoCelda + 4;
  r.PixelesPorMinuto = static_cast<float>((1 + mh) * r.AltoCelda) / 60.0f;
  r.Marco1 = views::MarcoDispuesto(1);
  views::PosicionarFranjasDia(r.PixelesPorMinuto, c.AltoLinea, r.Paso, r.TopeFranja, r.AltoFranja);

  // The grid's height: from the first shown row to the last, and the
  // first row's height again for the last row; frame 1 may end lower.
  r.Alto = Distancia(r, r.Primera, r.Primera + 2);
  for (int k = r.Primera + 2; k < r.Fin; k += r.Paso) r.Alto += Distancia(r, k - r.Paso, k);
  const int n = 2 * (c.HoraHasta - 1) + mh;
  if (r.Marco1 && n >= 0 && n < model::FranjasPorMarco && r.TopeFranja[1][n] >= 0 && r.TopeFranja[0][n] >= 0) {
    const int dif = (r.TopeFranja[1][n] + r.AltoFranja[1][n]) - (r.TopeFranja[0][n] + r.AltoFranja[0][n]);
    if (dif > 0) r.Alto += dif;
  }
  r.Alto += 20;

  // The hour column: the widest label of the shown slots per frame.
  r.Ancho0 = r.Ancho1 = 10;
  for (int f = 0; f < model::NumMarcos; ++f) {
    if (!r.MarcoEnRejilla(f)) continue;
    int& ancho = f == 0 ? r.Ancho0 : r.Ancho1;
    for (int k = r.Primera; k < r.Fin; k += r.Paso) {
      const char* texto = model::FranjasMarco[f][k].Texto;
      ancho = std::max(ancho, anchoTexto ? anchoTexto(texto[0] ? std::string_view(texto) : "00:00-00:00") : 0);
    }
  }
  // Frame 1's labels start after the room of frame 0's and the gap the
  // screen leaves too.
  if (r.Marco1) r.Ancho0 += TRejillaImpresa::kHuecoMarcos;
  r.AnchoColumnaHoras = c.OcultarColumnaHoras ? 0 : r.Marco1 ? r.Ancho0 + r.Ancho1 + 4 : r.Ancho0 + 4;
}

int LineasNecesarias(int tipo, const model::TRecurso* tabla, int entidad, int dia, int franja) {
  int lineas = 0;
  const model::TRecurso& r = tabla[entidad];
  const int celda = model::CeldaDeDiaFranja(dia, franja);
  if (r.Ocupacion && celda >= 0 && celda < model::CeldasPorCapa) {
    // Every layer: a room's ten, a teacher's or group's two frames (a
    // group of the second frame, a teacher's classes of either).
    const int capas = tipo == 3 ? model::NumCapasAula : model::NumMarcos;
    std::vector<int> recorridos;
    for (int capa = 0; capa < capas; ++capa) {
      const int s = r.Ocupacion[capa * model::CeldasPorCapa + celda];
      if (!model::AccederSesion(s)) continue;
      // A ring in two layers is counted once.
      bool visto = false;
      for (int v : recorridos) visto = visto || model::EstaEnAnillo(v, s);
      if (visto) continue;
      recorridos.push_back(s);
      model::RecorrerAnillo(s, [&](int m) {
        const model::TSesion& x = model::Sesiones[m];
        if (x.Celda == celda && EntidadDeMiembro(tipo, x) == entidad) ++lineas;
        return true;
      });
    }
  }
  const int t = model::BuscarTextoLibre(dia, franja, tabla, entidad);
  if (t >= 0)
    for (const auto& linea : model::TextosLibres[t].TEXTO) lineas += linea[0] != 0;
  return lineas;
}

int AjustarFilasPorContenido(const shell::TConfigVista& c, int tipo, const model::TRecurso* tabla, int entidad,
                             TRejillaImpresa& r) {
  int total = 0;
  for (int k = 0; k < r.Fin; k += r.Paso) {
    int necesarias = 1;
    for (int d = 0; d < model::NumDias; ++d)
      necesarias = std::max(necesarias, LineasNecesarias(tipo, tabla, entidad, d, k));
    const int lineas = std::min(c.LineasCelda, necesarias);
    r.TopeFranja[0][k] = total;
    r.AltoFranja[0][k] = c.AltoLinea * lineas + 4;
    total += r.AltoFranja[0][k];
  }
  return total;
}

}  // namespace printing
