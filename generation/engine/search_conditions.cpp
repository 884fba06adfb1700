#include "generation/engine/search_conditions.h"

#include "generation/engine/class_time.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/search_cells.h"
#include "generation/engine/search_rings.h"
#include "model/availability.h"
#include "model/clock_occupancy.h"
#include "model/data_check.h"
#include "model/measures.h"
#include "model/session_creation.h"

namespace generation {

using namespace model;
using namespace generation::celdas;

namespace {

// The cells of member m when its ring's anchor is at a.
struct Tramo {
  int b = 0, len = 0, dia = 0, k = 0;
};
Tramo TramoMiembro(const TSesion& m, int a) {
  Tramo t;
  const int dosH = DosH();
  t.b = a + m.DesplBloque * Unidad();
  t.len = LongitudMiembro(m);
  t.dia = dosH > 0 ? t.b / dosH : 0;
  t.k = dosH > 0 ? t.b % dosH : 0;
  return t;
}

// Whether a group is held at the time of the unit of frame marco starting at
// cell celda of its day. With one time frame cells are the clock and the
// conditions read the group's first layer at the cell, as they always have;
// with two the judge names the rings there (either frame).
inline bool GrupoOcupado(const TRecurso& grupo, int marco, int celda) {
  if (!DosMarcos || static_cast<unsigned>(marco) >= NumMarcos) return grupo.Ocupacion[celda] != CeldaLibre;
  int ocupante;
  return OcupantesPersona(grupo, marco, celda, nullptr, &ocupante, 1) > 0;
}

// The class members of a teacher's day, read again for every day asked.
TClaseDia ClaseLeida;

int HorasProfesorCache(int t) {
  if (HorasProfesor[t] == -1) HorasProfesor[t] = CalcularHorasProfesor(t);
  return HorasProfesor[t];
}

// Stretch boundaries of a day: Tramos, or the whole day without them.
int LimitesTramos(int* limites) {
  const int dosH = DosH();
  int n = 0;
  limites[n++] = 0;
  for (int j = 1; j < NumTramos && j < MaxTramos; ++j)
    if (Tramos[j] > limites[n - 1] && Tramos[j] < dosH) limites[n++] = Tramos[j];
  limites[n++] = dosH;
  return n;
}

// The records' classes (detalle::TRegistroRecordado, the lines' in the
// header).
using detalle::ConAlternancia;
using detalle::ConCodigos;
using detalle::ConMarcas;
using detalle::LineasRecordadas;
using detalle::TRegistroRecordado;
TRegistroRecordado GruposRecordados[MaxGrupos];
TRegistroRecordado ProfesoresRecordados[MaxProfesores];
TRegistroRecordado AulasRecordadas[MaxAulas];

uint8_t ClaseNueva(TRegistroRecordado* memoria, int i, const char* cuadro, const char* codigos) {
  const unsigned sello = detalle::SelloBusqueda;
  const uint8_t deCodigos =
      (TieneCodigos(codigos) ? ConCodigos : 0) | (TieneAlternancia(codigos) ? ConAlternancia : 0);
  if (sello == 0) return deCodigos | ConMarcas;
  // Some cell is 'o' or above exactly when the greatest one is; the
  // greatest is taken without a branch per cell.
  char mayor = 0;
  for (int c = 0; c < CeldasPorCapa; ++c) mayor = cuadro[c] > mayor ? cuadro[c] : mayor;
  TRegistroRecordado& e = memoria[i];
  e.clase = static_cast<uint8_t>(deCodigos | (mayor >= 'o' ? ConMarcas : 0));
  e.sello = sello;
  return e.clase;
}

inline uint8_t ClaseRegistro(TRegistroRecordado* memoria, int i, const char* cuadro, const char* codigos) {
  const unsigned sello = detalle::SelloBusqueda;
  if (sello != 0 && memoria[i].sello == sello) return memoria[i].clase;
  return ClaseNueva(memoria, i, cuadro, codigos);
}

}  // namespace

namespace detalle {

TRegistroRecordado LineasRecordadas[MaxLineasAsig];

bool LineaConAlternanciaNueva(int l) {
  const TLineaAsig* linea = AccederLineaAsig(l);
  return linea && (ClaseRegistro(LineasRecordadas, l, linea->Cuadro, linea->CodigosPref) & ConAlternancia);
}

}  // namespace detalle

int HorasClaseProfesor(int t) {
  if (static_cast<unsigned>(t) >= static_cast<unsigned>(MaxProfesores)) return 0;
  const int* horas = HorasClaseProfesorBusqueda ? HorasClaseProfesorBusqueda : model::HorasClaseProfesor;
  return horas ? horas[t] : HorasProfesorCache(t);
}

int ComprobarPreferencias(int mi, int a, int nivel) {
  const TSesion* m = AccederSesion(mi);
  if (!m) return 1;
  const TLineaAsig* linea = AccederLineaAsig(m->Linea);
  const Tramo t = TramoMiembro(*m, a);
  const int indices[3] = {ObtenerGrupoSesion(*m), ObtenerProfesorSesion(*m), ObtenerAulaSesion(*m)};
  const TRecurso* recursos[3] = {Recurso(Grupos, MaxGrupos, indices[0]), Recurso(Profesores, MaxProfesores, indices[1]),
                                 Recurso(Aulas, MaxAulas, indices[2])};
  const int fin = t.b + t.len;
  if (t.b < 0 || fin > CeldasPorCapa) return 0;
  const char* codigosLinea = linea ? linea->CodigosPref : nullptr;
  // Most records have no day-and-hour codes: their character at a cell is
  // then their grid's, and no code can be broken, so the walks over the
  // codes are skipped for them.
  const uint8_t claseLinea =
      linea ? ClaseRegistro(LineasRecordadas, m->Linea, linea->Cuadro, codigosLinea) : 0;
  const bool conCodigosLinea = claseLinea & ConCodigos;
  TRegistroRecordado* const memorias[3] = {GruposRecordados, ProfesoresRecordados, AulasRecordadas};
  uint8_t clases[3];
  bool conCodigos[3];
  for (int i = 0; i < 3; ++i) {
    clases[i] = recursos[i] ? ClaseRegistro(memorias[i], indices[i], recursos[i]->Cuadro, recursos[i]->CodigosPref)
                            : 0;
    conCodigos[i] = clases[i] & ConCodigos;
  }
  auto caracterLinea = [&](int c) {
    if (conCodigosLinea) return CaracterLinea(linea, c);
    return linea ? linea->Cuadro[c] : '.';
  };
  auto caracterRecurso = [&](int i, int c) {
    return conCodigos[i] ? CaracterRecurso(recursos[i], c) : recursos[i]->Cuadro[c];
  };

  if (!RespetarProhibiciones || GenAvanzada) {
    for (int c = t.b; c < fin; ++c) {
      if (caracterLinea(c) == 'z') return 0;
      for (int i = 0; i < 3; ++i)
        if (recursos[i] && caracterRecurso(i, c) == 'z') return 0;
    }
    for (int i = 0; i < 3; ++i)
      if (conCodigos[i] && ComprobarPrefRecurso(recursos[i]->Ocupacion, recursos[i]->CodigosPref, t.b, 'z') > 0)
        return 0;
    if (!conCodigosLinea) return 1;
    return ComprobarPrefLinea(mi, codigosLinea, t.b, 'z') < 1 ? 1 : 0;
  }

  // Level 1 rejects undesired cells too; level 0 only prohibited ones. A
  // cell the line or a resource requires ('o') makes the result 2 when
  // nothing is rejected.
  const char limite = nivel ? 'p' : 'x';
  // Every read here is of data, so the cells are taken record by record; a
  // grid without codes is scanned without a branch per cell.
  bool rechazada = false, obligatoria = false;
  auto anotar = [&](char x) {
    rechazada |= x >= limite;
    obligatoria |= x == 'o';
  };
  auto recorrerCuadro = [&](const char* cuadro) {
    for (int c = t.b; c < fin; ++c) anotar(cuadro[c]);
  };
  // A record without codes and without marks adds nothing.
  if (conCodigosLinea) {
    for (int c = t.b; c < fin; ++c) anotar(CaracterLinea(linea, c));
  } else if (claseLinea & ConMarcas) {
    recorrerCuadro(linea->Cuadro);
  }
  for (int i = 0; i < 3; ++i) {
    if (!(clases[i] & (ConCodigos | ConMarcas))) continue;
    if (conCodigos[i]) {
      for (int c = t.b; c < fin; ++c) anotar(CaracterRecurso(recursos[i], c));
    } else {
      recorrerCuadro(recursos[i]->Cuadro);
    }
  }
  if (rechazada) return 0;
  const int nivelCodigos = nivel ? 'p' : 'x';
  for (int i = 0; i < 3; ++i)
    if (conCodigos[i])
      for (int c = t.b; c < fin; ++c)
        if (ComprobarPrefRecurso(recursos[i]->Ocupacion, recursos[i]->CodigosPref, c, nivelCodigos) > 0) return 0;
  if (conCodigosLinea && ComprobarPrefLinea(mi, codigosLinea, t.b, nivelCodigos) > 0) return 0;
  return obligatoria ? 2 : 1;
}

int ComprobarContiguidad(int mi, int a, int nivel) {
  const TSesion* m = AccederSesion(mi);
  if (!m) return 1;
  const Tramo t = TramoMiembro(*m, a);
  if (t.len == 0 || nivel == 0) return 1;
  const int dosH = DosH();
  int resultado = 1;
  const TRecurso* profesor = ProfesorDe(*m);
  int limites[MaxTramos + 2];
  const int numLimites = LimitesTramos(limites);

  if (profesor && t.dia < NumDias) {
    const int* capa0 = profesor->Ocupacion;
    // Gaps of the member's day before the placement.
    int huecosDia = 0, celdasDia = 0;
    for (int j = 0; j + 1 < numLimites; ++j) {
      int minimo = -1, maximo = -1, cuenta = 0;
      for (int k = limites[j]; k < limites[j + 1]; ++k) {
        if (capa0[t.dia * dosH + k] == CeldaLibre) continue;
        if (minimo < 0) minimo = k;
        maximo = k;
        ++cuenta;
      }
      if (cuenta) huecosDia += maximo - minimo + 1 - cuenta;
      celdasDia += cuenta;
    }
    if (celdasDia > 0) {
      int huecosAntes = 0, huecosDespues = 0, celdasProfesor = 0;
      for (int d = 0; d < NumDias; ++d) {
        for (int j = 0; j + 1 < numLimites; ++j) {
          int minimo = -1, maximo = -1, cuenta = 0;
          bool conMiembro = false;
          for (int k = limites[j]; k < limites[j + 1];) {
            if (d == t.dia && k == t.k) {
              if (minimo < 0) minimo = k;
              maximo = k + t.len - 1;
              cuenta += t.len;
              conMiembro = true;
              k += t.len;
              continue;
            }
            if (capa0[d * dosH + k] != CeldaLibre) {
              if (minimo < 0) minimo = k;
              maximo = k;
              ++cuenta;
            }
            ++k;
          }
          celdasProfesor += cuenta;
          // Alone in its stretch while the teacher works elsewhere that day.
          if (conMiembro && cuenta == t.len) return 0;
          const int huecos = cuenta ? maximo - minimo + 1 - cuenta : 0;
          huecosDespues += huecos;
          if (d == t.dia) {
            if (conMiembro) huecosAntes += huecosDia;
          } else {
            huecosAntes += huecos;
          }
        }
      }
      if (nivel == 100 && huecosDespues > 0) return 0;
      resultado = 1;
      const int tp = IndiceValido(m->ProfesorReasignado) ? m->ProfesorReasignado
                     : IndiceValido(m->Profesor)         ? m->Profesor
                                                         : m->ProfesorElegido;
      if (IndiceValido(tp) && tp < MaxProfesores &&
          HorasClaseProfesor(tp) - celdasProfesor < (ContiguidadMax - nivel) * 4 + huecosDespues)
        resultado = 0;
      if (nivel == 2 && huecosDespues < huecosAntes) resultado = 1;
      if (nivel == 1 && huecosDespues <= huecosAntes) resultado = 1;
    }
  }

  // A session of an odd number of half hours must complete a half-filled
  // hour of its group.
  if ((t.len & 1) && IndiceValido(m->Grupo)) {
    const TRecurso* grupo = GrupoDe(*m);
    if (!grupo || t.dia >= NumDias) return 0;
    // The half hours before and after the member's, by the clock of its frame.
    const int base = t.dia * dosH;
    auto ocupada = [&](int k) { return GrupoOcupado(*grupo, m->Marco, base + k); };
    const bool antes = (t.k & 1) && t.k >= 1 && ocupada(t.k - 1) && !ocupada(t.k);
    const int e = t.k + t.len;
    const bool despues = (e & 1) && e < dosH && ocupada(e) && !ocupada(e - 1);
    resultado = antes || despues ? 1 : 0;
  }
  return resultado;
}

int ComprobarMinimoSesiones(int profesor, int mi, int a, int nivel) {
  if (nivel == 0) return 1;
  const TSesion* m = AccederSesion(mi);
  const int u = Unidad(), dosH = DosH();
  int dia = -1;
  if (a >= 0) {
    const int b = a + (m ? m->DesplBloque * u : 0);
    if (m && m->Ordinal != 0) return 1;
    dia = dosH > 0 ? b / dosH : -1;
  }
  int t = -1;
  if (profesor != -1 && IndiceValido(profesor)) {
    t = profesor;
  } else if (m) {
    if (IndiceValido(m->ProfesorReasignado))
      t = m->ProfesorReasignado;
    else if (IndiceValido(m->Profesor))
      t = m->Profesor;
    else if (m->Profesor == Variable && IndiceValido(m->ProfesorElegido))
      t = m->ProfesorElegido;
  }
  const TRecurso* rp = Recurso(Profesores, MaxProfesores, t);
  if (!rp) return 1;

  // Hours are counted in minutes: a teacher's daily limits are hours, the
  // cells half hours in either mode. With one time frame cells are the
  // clock and the teacher's first layer is read at every unit; with two,
  // the class members of both frames by their clock spans.
  const bool porReloj = DosMarcos != 0;
  int sesiones[7] = {}, horas[7] = {}, total = 0;
  for (int d = 0; d < NumDias && d < 7; ++d) {
    if (porReloj) {
      ClaseDia(*rp, d, ClaseLeida);
      sesiones[d] = ClaseLeida.sesiones;
      horas[d] = ClaseLeida.minutos;
      total += ClaseLeida.minutos;
      continue;
    }
    for (int k = 0; k < dosH; k += u) {
      const TSesion* o = AccederSesion(rp->Ocupacion[d * dosH + k]);
      if (!o || o->Tipo == 'G') continue;
      ++sesiones[d];
      horas[d] += 30 * o->Longitud;
      total += 30 * o->Longitud;
    }
  }
  if (m && m->Tipo != 'G' && a >= 0 && dia >= 0 && dia < 7) {
    const int propios = porReloj && m->Marco < NumMarcos ? MinutosCeldas(m->Marco, a + m->DesplBloque * u, m->Longitud)
                                                           : 30 * m->Longitud;
    ++sesiones[dia];
    horas[dia] += propios;
    total += propios;
  }
  const int maximo = 60 * rp->MAXHDIA, minimo = 60 * rp->MINHDIA;
  if (a < 0) {
    for (int d = 0; d < NumDias && d < 7; ++d)
      if (sesiones[d] > 1 && horas[d] > maximo) return 0;
  } else if (dia >= 0 && dia < 7) {
    if (sesiones[dia] > 1 && horas[dia] > maximo) return 0;
    if (horas[dia] <= minimo || sesiones[dia] == 0) return 1;
  }
  // The teacher's class time of the week, in minutes.
  const int horasProfesor = 30 * HorasProfesorCache(t);
  if (DiasSinMinimo[t] == -1) {
    char cuadro[CeldasPorCapa];
    for (char& c : cuadro) c = '.';
    MezclarCuadro(cuadro, rp->Cuadro, 0);
    MezclarCodigosPref(cuadro, rp->CodigosPref, 0);
    int dias = 0;
    for (int d = 0; d < NumDias; ++d) {
      int libres = 0;
      for (int k = 0; k < dosH; ++k)
        if (cuadro[d * dosH + k] < 'x') ++libres;
      if (30 * libres < minimo) ++dias;
    }
    DiasSinMinimo[t] = dias;
  }
  if (horasProfesor < NumDias * minimo) return 1;
  int dias = NumDias - DiasSinMinimo[t];
  for (int d = 0; d < NumDias && d < 7; ++d)
    if (horas[d] >= minimo) --dias;
  if (dias <= 0) return 1;
  return (horasProfesor - total) / dias >= minimo ? 1 : 0;
}

int ComprobarPonderacion(int mi, int a, int nivel) {
  if (nivel == 0) return 1;
  const TSesion* m = AccederSesion(mi);
  const uint8_t* ponderacionGrupo = PonderacionGrupoBusqueda ? PonderacionGrupoBusqueda : model::PonderacionGrupo;
  if (!m || !IndiceValido(m->Grupo) || m->Grupo >= MaxGrupos || !ponderacionGrupo) return 1;
  const TRecurso* grupo = Recurso(Grupos, MaxGrupos, m->Grupo);
  if (!grupo || grupo->Id == SinValor) return 1;
  const int pg = ponderacionGrupo[m->Grupo];
  if (pg == 2) return 1;
  auto ponderacion = [](const TSesion* s) -> int {
    if (!s || static_cast<unsigned>(s->NombreAsig) >= static_cast<unsigned>(MaxNombresAsig)) return 0;
    return NombresAsig[s->NombreAsig].POND;
  };
  const int pond = ponderacion(m);
  const Tramo t = TramoMiembro(*m, a);
  const int dosH = DosH();
  if (t.dia >= NumDias) return 1;
  int suma = 0, utiles = 0;
  for (int capa = 0; capa < NumMarcos; ++capa)
    for (int k = 0; k < dosH; ++k) {
      const int c = t.dia * dosH + k;
      const TSesion* o = AccederSesion(grupo->Ocupacion[capa * CeldasPorCapa + c]);
      if (o) suma += ponderacion(o);
      if (grupo->Cuadro[c] < 'x') ++utiles;
    }
  if (pg * utiles < pond * t.len + suma) return 0;
  int lim = pg * dosH / 5;
  if (lim == 0) lim = dosH / 2;
  switch (PondAltaModo) {
    case 'P':
      if ((pond > 3 && t.k > lim) || (pond < 3 && t.k < lim)) return 0;
      break;
    case 'F':
      if ((pond > 3 && t.k < dosH - lim) || (pond < 3 && t.k > dosH - lim)) return 0;
      break;
    case 'A': {
      // The sessions at the group's cells k - 1 and k + 1; with two time
      // frames the rings holding the group at those cells' units by the
      // clock of the member's frame, each of them tested.
      const int base = t.dia * dosH;
      int previas[2 + FranjasPorMarco], siguientes[2 + FranjasPorMarco];
      int numPrevias = 0, numSiguientes = 0;
      auto leer = [&](int k, int* ocupantes) {
        if (!DosMarcos || m->Marco >= NumMarcos) {
          ocupantes[0] = grupo->Ocupacion[base + k];
          return AccederSesion(ocupantes[0]) ? 1 : 0;
        }
        return OcupantesPersona(*grupo, m->Marco, base + k - k % Unidad(), nullptr, ocupantes, 2 + FranjasPorMarco);
      };
      if (t.k >= 1) numPrevias = leer(t.k - 1, previas);
      if (t.k + 1 < dosH) numSiguientes = leer(t.k + 1, siguientes);
      const bool pruebaSiguiente = t.k != dosH - 1;
      const bool pruebaPrevia = t.k != 0;
      for (int i = 0; pruebaSiguiente && i < numSiguientes; ++i) {
        const int p = ponderacion(&Sesiones[siguientes[i]]);
        if ((pond > 3 && p > 3) || (pond < 3 && p < 3)) return 0;
      }
      for (int i = 0; pruebaPrevia && i < numPrevias; ++i) {
        // A light subject is compared with a heavy one before it.
        const int p = ponderacion(&Sesiones[previas[i]]);
        if ((pond > 3 && p > 3) || (pond < 3 && p > 3)) return 0;
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

}  // namespace generation
