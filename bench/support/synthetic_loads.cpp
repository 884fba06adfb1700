// Loads and subjects of a synthetic school for the search benchmarks.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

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
  SyntheticSchoolSpec spec;
  spec.dias = 5;
  spec.horas = 7;
  // Loose lines average 1.9 hours; connected ones 2.
  spec.lineas = std::max(4, sesionHoras * 10 / 19);
  spec.conexiones = spec.lineas / 40;
  spec.flexibles = spec.conexiones / 5;
  spec.horasGrupo = spec.dias * spec.horas * cargaPorCiento / 100;
  spec.horasProfesor = spec.horasGrupo;
  spec.semilla = semilla;
  return spec;
}

}  // namespace benchsupport
