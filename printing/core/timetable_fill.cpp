/*
 * Decides what each cell of a printed timetable holds, reading the model's sessions, ring links
 * and occupancy. CargarOcupacionDia copies one day of an entity's layers into a TOcupacionDia,
 * which SesionCelda and FinCeldaImpresa then query per frame and slot. FinCeldaImpresa compares
 * neighbouring slots to merge a session spanning several periods into one cell, or to mark a slot
 * as covered by the cell above. EscribirAnillosCelda walks the rings of a cell and passes each
 * member to the caller's writer. The free-text helpers, CeldaVaciaEnmarcada and
 * PrepararListaAsignaturas read the model directly.
 */
#include "printing/core/timetable_fill.h"

#include <algorithm>
#include <cstring>

#include "model/clock_occupancy.h"
#include "model/manual_edit.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "views/core/clock_cells.h"
#include "views/core/view_vocabulary.h"

namespace printing {
namespace {

using model::Sesiones;

int Celda(int dia, int k) { return model::CeldaDeDiaFranja(dia, k); }

// tipo 1 gives the session's teacher, 2 its group, and any other value its room.
int Efectiva(int tipo, const model::TSesion& s) {
  return tipo == 1 ? model::ObtenerProfesorSesion(s) : tipo == 2 ? model::ObtenerGrupoSesion(s)
                                                                 : model::ObtenerAulaSesion(s);
}

int Ocupante(const TOcupacionDia& o, int capa, int k) {
  // A layer or slot outside the array reads as free.
  return capa >= 0 && capa < CapasOcupacion && k >= 0 && k < model::FranjasPorMarco ? o.s[capa][k] : -1;
}

}  // namespace

void CargarOcupacionDia(int tipo, const model::TRecurso* tabla, int entidad, int dia, TOcupacionDia& o) {
  // Every slot starts free, so a missing table, entity or occupancy leaves an all-free day.
  for (auto& capa : o.s) std::fill(std::begin(capa), std::end(capa), -1);
  if (!tabla || entidad < 0) return;
  const int* ocup = tabla[entidad].Ocupacion;
  if (!ocup) return;
  const int franjas = std::min(2 * model::NumHoras, model::FranjasPorMarco);
  for (int k = 0; k < franjas; ++k) {
    const int celda = Celda(dia, k);
    if (celda < 0 || celda >= model::CeldasPorCapa) continue;
    // A room's occupied layers are packed to the front: sessions in layers 2 and 5 of a slot land
    // in o.s[0] and o.s[1].
    if (tipo == 3) {
      int n = 0;
      for (int capa = 0; capa < model::NumCapasAula; ++capa) {
        const int s = ocup[capa * model::CeldasPorCapa + celda];
        if (s >= 0 && model::AccederSesion(s)) o.s[n++][k] = s;
      }
    } else {
      for (int capa = 0; capa < model::NumMarcos; ++capa) {
        const int s = ocup[capa * model::CeldasPorCapa + celda];
        o.s[capa][k] = s >= 0 && model::AccederSesion(s) ? s : -1;
      }
    }
  }
}

bool MiembroDelMarco(int tipo, int s, int marco, const TMarcosVistos& v) {
  const model::TSesion* x = model::AccederSesion(s);
  if (!x) return false;
  if (tipo == 3 && model::DosMarcos) return marco == 0 ? v.marco0 && x->Marco == 0 : v.marco1 && x->Marco == 1;
  return x->Marco == marco;
}

int SesionCelda(int tipo, const TOcupacionDia& o, int marco, int k, const TMarcosVistos& v) {
  if (tipo != 3) return Ocupante(o, marco, k);
  for (int capa = 0; capa < CapasOcupacion; ++capa) {
    const int s = Ocupante(o, capa, k);
    if (s >= 0 && MiembroDelMarco(tipo, s, marco, v)) return s;
  }
  return -1;
}

int FinCeldaImpresa(int tipo, const model::TRecurso* tabla, int entidad, const TOcupacionDia& o, int marco,
                    int dia, int k, int primera, int fin, int paso, bool repetir, const TMarcosVistos& v) {
  const int s = SesionCelda(tipo, o, marco, k, v);
  if (s < 0 || repetir) return k;
  const int celda = Celda(dia, k);
  // Only a session's later periods (Ordinal above 0) can continue the cell above; if the slot one
  // step up holds equal content, this slot is drawn as part of that cell.
  if (Sesiones[s].Ordinal > 0 && k - paso >= primera) {
    const int arriba = SesionCelda(tipo, o, marco, k - paso, v);
    if (arriba >= 0 && model::CompararContenidoCelda(s, arriba, celda, Celda(dia, k - paso), tabla, entidad))
      return -1;
  }
  int j = k;
  // Grows one step at a time while the next slot before fin has equal content and is not a
  // session's first period: with paso 2 and k 4, equal content at 6 and 8 but not at 10 returns 8.
  while (j + paso < fin) {
    const int siguiente = SesionCelda(tipo, o, marco, j + paso, v);
    if (siguiente < 0 || Sesiones[siguiente].Ordinal == 0) break;
    if (!model::CompararContenidoCelda(siguiente, s, Celda(dia, j + paso), celda, tabla, entidad)) break;
    j += paso;
  }
  return j;
}

int EscribirAnillosCelda(const std::vector<int>& sesiones, int celda, int lineas,
                         const std::function<int(int miembro, int linea)>& escribir) {
  int usadas = 0;
  // EstaEnAnillo lets a member met in a second layer be recognised as part of a ring already
  // written.
  std::vector<int> recorridos;
  for (int s : sesiones) {
    if (usadas >= lineas) break;
    if (!model::AccederSesion(s)) continue;
    // A ring that holds the cell in two layers (two of its groups in one
    // room) is written once.
    bool visto = false;
    for (int r : recorridos) visto = visto || r == s || model::EstaEnAnillo(r, s);
    if (visto) continue;
    recorridos.push_back(s);
    // The first walk finds the ring's lowest index, so the lines come out in the same order
    // whichever member the layer held.
    int inicio = s;
    model::RecorrerAnillo(s, [&](int m) {
      inicio = std::min(inicio, m);
      return true;
    });
    model::RecorrerAnillo(inicio, [&](int m) {
      const model::TSesion& x = Sesiones[m];
      if (!model::LineaDeSesionValida(x.Linea) || x.Celda != celda) return true;
      const int r = escribir(m, usadas);
      if (r == 1) ++usadas;
      // -2 ends only this ring; the next session's ring is still tried while lines remain.
      return r != -2 && usadas < lineas;
    });
  }
  return usadas;
}

TTextoCelda TextoLibreCelda(const model::TRecurso* tabla, int entidad, int dia, int k) {
  TTextoCelda t;
  t.texto = model::BuscarTextoLibre(dia, k, tabla, entidad);
  // Any frame other than 1 counts as frame 0.
  if (t.texto >= 0) t.marco = model::MarcoTexto(model::TextosLibres[t.texto]) == 1 ? 1 : 0;
  return t;
}

std::string LineaTextoLibre(int texto, int n) {
  const model::TTextoLibre* t = model::AccederTextoLibre(texto);
  if (!t || n < 0 || n >= model::LineasTextoLibre) return {};
  // The fifth line's last byte holds the text's time frame.
  const size_t ancho = n == model::LineasTextoLibre - 1 ? model::LongLineaTextoLibre - 1 : model::LongLineaTextoLibre;
  return TextoArea(t->TEXTO[n], ancho);
}

bool CeldaVaciaEnmarcada(int tipo, const model::TRecurso* tabla, int entidad, int marco, int dia, int k,
                         const TMarcosVistos& v) {
  if (!tabla || entidad < 0 || !tabla[entidad].Ocupacion) return false;
  const int celda = Celda(dia, k);
  const model::TTramoReloj unidad = model::RelojUnidad(marco, celda);
  if (unidad.Dia < 0) return false;
  // Whatever holds the entity at some minute of the unit, in either frame
  // (a room's members of the frames its check boxes let through).
  for (const model::TOcupacionReloj& o : views::OcupantesUnidad(tabla[entidad], tipo == 3, marco, celda))
    if (tipo != 3 || !model::DosMarcos || MiembroDelMarco(tipo, o.Sesion, o.Marco, v)) return false;
  // A free text over any minute of it.
  for (int j = 0; j < 2 * model::NumHoras && j < model::FranjasPorMarco; ++j) {
    const TTextoCelda t = TextoLibreCelda(tabla, entidad, dia, j);
    if (t.texto < 0) continue;
    const model::TTramoReloj r = model::RelojUnidad(t.marco, Celda(dia, j));
    if (r.Desde < unidad.Hasta && unidad.Desde < r.Hasta) return false;
  }
  return true;
}

std::vector<TLineaListaAsignaturas> PrepararListaAsignaturas(int tipo, int entidad) {
  std::vector<TLineaListaAsignaturas> lista;
  std::vector<int> listadas;
  for (int s = 0; s <= model::UltimaSesion && s < model::MaxSesiones; ++s) {
    const model::TSesion& x = Sesiones[s];
    if (x.Linea == model::SinValor || x.Linea < 0 || x.Linea >= model::NumLineasAsig) continue;
    if (Efectiva(tipo, x) != entidad || entidad < 0) continue;
    const int prof = model::ObtenerProfesorSesion(x), grupo = model::ObtenerGrupoSesion(x);
    // A session is left out when a listed one has its subject line, or when a listed one has the
    // same subject name, names this session's teacher as its assigned, chosen or reassigned
    // teacher, and names this session's group as its assigned or reassigned group.
    const bool repetida = std::any_of(listadas.begin(), listadas.end(), [&](int i) {
      const model::TSesion& y = Sesiones[i];
      if (y.Linea == x.Linea) return true;
      const bool mismoProf = prof >= 0 && (y.Profesor == prof || y.ProfesorElegido == prof || y.ProfesorReasignado == prof);
      const bool mismoGrupo = grupo >= 0 && (y.Grupo == grupo || y.GrupoReasignado == grupo);
      return y.NombreAsig == x.NombreAsig && mismoProf && mismoGrupo;
    });
    if (repetida) continue;
    listadas.push_back(s);
    TLineaListaAsignaturas l;
    if (x.NombreAsig >= 0 && x.NombreAsig < model::MaxNombresAsig) {
      l.abrevAsig = TextoArea(model::NombresAsig[x.NombreAsig].ABREV, model::LongAbrev);
      l.nombreAsig = TextoArea(model::NombresAsig[x.NombreAsig].NOMBRE, model::LongNombre);
    }
    // A room's list fills in both the group and the teacher.
    if (tipo != 2 && grupo >= 0 && grupo < model::MaxGrupos)
      l.abrevGrupo = TextoArea(model::Grupos[grupo].ABREV, model::LongAbrev);
    if (tipo != 1 && prof >= 0 && prof < model::MaxProfesores)
      l.nombreProfesor = TextoArea(model::Profesores[prof].NOMBRE, model::LongNombre);
    lista.push_back(std::move(l));
    if (static_cast<int>(lista.size()) >= MaxLineasListaAsignaturas) break;
  }
  return lista;
}

}  // namespace printing
