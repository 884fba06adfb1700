// Loads and subjects of a synthetic school for the search benchmarks.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "model/lookups.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "support/synthetic_school.h"

namespace benchsupport {

using namespace model;

void MakeSubjectsDistinctPerGroup() {
  auto clave = [](const char* texto) { return std::string(texto, strnlen(texto, LongAbrev)); };
  std::map<std::string, std::set<std::string>> usadas;  // group -> subjects
  for (int i = 0; i < NumLineasAsig; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id != SinValor && l.NCON != SinValor) usadas[clave(l.GRUP)].insert(clave(l.ASIG));
  }
  for (int i = 0; i < NumLineasAsig; ++i) {
    TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor || l.NCON != SinValor) continue;
    auto& propias = usadas[clave(l.GRUP)];
    if (propias.insert(clave(l.ASIG)).second) continue;
    for (int a = 0; a < NumNombresAsig; ++a) {
      const std::string asig = clave(NombresAsig[a].ABREV);
      if (propias.insert(asig).second) {
        std::memset(l.ASIG, 0, sizeof l.ASIG);
        std::memcpy(l.ASIG, asig.data(), asig.size());
        break;
      }
    }
  }
}

SyntheticSchoolSpec SpecForLoad(int sesionHoras, int cargaPorCiento, unsigned semilla) {
  SyntheticSchoolSpec forma;
  forma.dias = 5;
  forma.horas = 7;
  // Loose lines average 1.9 hours; connected ones 2.
  forma.lineas = std::max(4, sesionHoras * 10 / 19);
  forma.conexiones = forma.lineas / 40;
  forma.flexibles = forma.conexiones / 5;
  forma.horasGrupo = forma.dias * forma.horas * cargaPorCiento / 100;
  forma.horasProfesor = forma.horasGrupo;
  forma.semilla = semilla;
  return forma;
}

SyntheticSchoolSpec SpecAtTheLimit(int cargaPorCiento, unsigned semilla) {
  return SpecForLines(MaxLineasAsig, cargaPorCiento, semilla);
}

SyntheticSchoolSpec SpecForLines(int lineas, int cargaPorCiento, unsigned semilla) {
  SyntheticSchoolSpec forma = SpecForLoad(lineas * 19 / 10, cargaPorCiento, semilla);
  forma.lineas = std::min(lineas, MaxLineasAsig);
  forma.conexiones = forma.lineas / 40;
  forma.flexibles = forma.conexiones / 5;
  forma.aulasTotales = std::min(forma.lineas / 10, MaxAulas);
  return forma;
}

ExtraFeatures AddIndeterminateTeachersAndRoomChoices(int cada) {
  ExtraFeatures hechos;
  if (cada <= 0) return hechos;
  auto clave = [](const char* texto, int n) { return std::string(texto, strnlen(texto, n)); };
  auto indice = [&](TRecurso* tabla, int num, const char* abrev) {
    for (int i = 0; i < num; ++i)
      if (clave(tabla[i].ABREV, LongAbrev) == clave(abrev, LongAbrev)) return i;
    return -1;
  };
  // The special rooms: those no group has as its own (rooms not named by
  // the first room of any line of a group of their own number).
  std::set<std::string> filasUsadas;
  int suelta = 0;
  for (int i = 0; i < NumLineasAsig; ++i) {
    TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor || l.NCON != SinValor || l.NCONFLEX != SinValor) continue;
    ++suelta;
    if (suelta % cada == 0) {
      const int g = indice(Grupos, NumGrupos, l.GRUP);
      const int p = indice(Profesores, NumProfesores, l.PROF);
      const int a = BuscarNombreAsig(l.ASIG, -1);
      if (g < 0 || p < 0 || a < 0 || NumAsigProf >= MaxAsigProf || NumProfesores < 2) continue;
      const std::string nivel = clave(NivelGrupo(Grupos[g]), LongNivelGrupo);
      const std::string curso = clave(CursoGrupo(Grupos[g]), LongCursoGrupo);
      // The row gives each of its two teachers one group, so two lines need
      // it: this one and a loose line of the same subject and hours in
      // another group of the same level and course, whose teacher becomes
      // the row's second one. The groups a row gives must add up to the
      // lines that need it, and each teacher keeps the hours it had.
      int pareja = -1;
      for (int j = i + 1; j < NumLineasAsig && pareja < 0; ++j) {
        const TLineaAsig& o = LineasAsig[j];
        if (o.Id == SinValor || o.NCON != SinValor || o.NCONFLEX != SinValor) continue;
        if (clave(o.ASIG, LongAbrev) != clave(l.ASIG, LongAbrev) || clave(o.GRUP, LongAbrev) == clave(l.GRUP, LongAbrev) ||
            clave(o.NHORAS, LongNHoras) != clave(l.NHORAS, LongNHoras))
          continue;
        const int og = indice(Grupos, NumGrupos, o.GRUP);
        const int op = indice(Profesores, NumProfesores, o.PROF);
        if (og < 0 || op < 0 || op == p) continue;
        if (clave(NivelGrupo(Grupos[og]), LongNivelGrupo) == nivel && clave(CursoGrupo(Grupos[og]), LongCursoGrupo) == curso)
          pareja = j;
      }
      if (pareja < 0) continue;
      if (!filasUsadas.insert(clave(l.ASIG, LongAbrev) + "|" + nivel + "|" + curso).second) continue;
      TAsigProf& f = AsigProfs[NumAsigProf];
      std::memset(&f, 0, sizeof f);
      f.Id = NumAsigProf++;
      f.IndNombreAsig = a;
      std::memcpy(f.ASIG, l.ASIG, sizeof f.ASIG);
      std::memcpy(f.NIVEL, nivel.data(), std::min(nivel.size(), sizeof f.NIVEL - 1));
      std::memcpy(f.CURSO, curso.data(), std::min(curso.size(), sizeof f.CURSO - 1));
      for (int k = 0; k < MaxProfesAsig; ++k) f.IndPR[k] = SinValor;
      TLineaAsig& segunda = LineasAsig[pareja];
      const int otro = indice(Profesores, NumProfesores, segunda.PROF);
      int k = 0;
      for (int t : {p, otro}) {
        f.IndPR[k] = t;
        std::memcpy(f.PR[k], Profesores[t].ABREV, sizeof f.PR[k]);
        f.NGR[k] = 1;
        ++k;
      }
      for (TLineaAsig* cambiada : {&l, &segunda}) {
        std::memset(cambiada->PROF, 0, sizeof cambiada->PROF);
        cambiada->PROF[0] = '*';
        ++hechos.indeterminados;
      }
    } else if (suelta % cada == cada / 2 && NumAulas > 1) {
      // A second room: the room after the line's own in the table.
      const int propia = indice(Aulas, NumAulas, l.AULA[0]);
      if (propia < 0 || l.AULA[1][0]) continue;
      const int otra = (propia + 1) % NumAulas;
      std::memcpy(l.AULA[1], Aulas[otra].ABREV, sizeof l.AULA[1]);
      ++hechos.variasAulas;
    }
  }
  NumTablaBusqueda = nullptr;
  return hechos;
}

}  // namespace benchsupport
