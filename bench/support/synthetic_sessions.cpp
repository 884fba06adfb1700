// Sessions of a synthetic school, for the search benchmarks.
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

namespace {

// Builds one member of line linea from the line's indices, students, type (TIPO's first
// character), building and connection numbers. Every chosen, saved and reassigned value starts as
// SinValor and the cell as NoColocada. The member stands as a one-part session, and 255 as
// connection row and column marks no place in a connection until CreateSyntheticSessions sets one.
TSesion Miembro(const TLineaAsig& l, int linea) {
  TSesion x{};
  x.Linea = linea;
  x.NombreAsig = l.IndNombreAsig;
  x.Grupo = l.IndGrupo;
  x.Profesor = l.IndProfesor;
  x.Aula = l.IndAula;
  x.ProfesorElegido = x.ProfesorGuardado = x.AulaElegida = x.AulaGuardada = SinValor;
  x.GrupoReasignado = x.ProfesorReasignado = x.AulaReasignada = SinValor;
  x.FilaAsigProf = SinValor;
  x.Celda = NoColocada;
  x.Longitud = static_cast<uint8_t>(2 - MediasHoras);
  x.NAlum = l.NALUM;
  x.Tipo = l.TIPO[0];
  x.NumPartes = 1;
  x.IdMultihora = SinValor;
  x.Edificio = l.EDIFICIO;
  x.NCon = l.NCON;
  x.NConFlex = l.NCONFLEX;
  x.NivelCon = l.NIVELCON;
  x.FilaConexion = x.ColumnaConexion = 255;
  return x;
}

// Links records primero..ultimo into one ring and returns primero.
int Enlazar(int primero, int ultimo) {
  // The first record points to the last and each other record to the one before it, so 3..5 gives
  // 3→5→4→3; a single record points to itself.
  Sesiones[primero].Siguiente = ultimo;
  for (int i = primero + 1; i <= ultimo; ++i) Sesiones[i].Siguiente = i - 1;
  return primero;
}

}  // namespace

// Connected lines keep their subjects and are gathered first, so loose lines avoid them. Texts
// compare up to LongAbrev characters, because a field may fill its whole width without a
// terminator.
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
    // A repeated subject becomes the first abbreviation of NombresAsig that the group has not
    // used, written zero-padded. When none is left, the line keeps its own subject.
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
  spec.flexibles = 0;
  // 35 hours at 80 percent give 28, and teachers get the same cap.
  spec.horasGrupo = spec.dias * spec.horas * cargaPorCiento / 100;
  spec.horasProfesor = spec.horasGrupo;
  spec.semilla = semilla;
  return spec;
}

// Turns the lines into session rings and returns each ring's anchor, connection rings first. Each
// digit 1-9 of a loose line's SESI gives a ring, whose members share one IdMultihora when the ring
// has more than one member: "21" gives a ring of two and a ring of one. Connected lines are
// gathered by NCON, in ascending order, for the second pass.
std::vector<int> CreateSyntheticSessions() {
  std::vector<int> conexion, sueltos;
  int n = 0;
  std::map<int, std::vector<int>> porConexion;
  int idMultihora = 0;
  for (int i = 0; i < NumLineasAsig; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor) continue;
    if (l.NCON != SinValor) {
      porConexion[l.NCON].push_back(i);
      continue;
    }
    for (int e = 0; l.SESI[e] >= '1' && l.SESI[e] <= '9'; ++e) {
      const int horas = l.SESI[e] - '0';
      const int primero = n;
      for (int k = 0; k < horas && n < MaxSesiones; ++k) {
        TSesion& x = Sesiones[n++] = Miembro(l, i);
        x.Ordinal = static_cast<int16_t>(k);
        x.NumPartes = static_cast<int16_t>(horas);
        x.IdMultihora = static_cast<int16_t>(horas > 1 ? idMultihora : SinValor);
      }
      if (horas > 1) ++idMultihora;
      sueltos.push_back(Enlazar(primero, n - 1));
    }
  }
  // A normal connection of lines "11": two columns, one member per line.
  for (auto& [numero, lineas] : porConexion) {
    // Each connection gives two column rings with one member per line, each member's row being the
    // line's position in the connection.
    for (int columna = 0; columna < 2; ++columna) {
      const int primero = n;
      for (size_t fila = 0; fila < lineas.size() && n < MaxSesiones; ++fila) {
        TSesion& x = Sesiones[n++] = Miembro(LineasAsig[lineas[fila]], lineas[fila]);
        x.FilaConexion = static_cast<uint8_t>(fila);
        x.ColumnaConexion = static_cast<uint8_t>(columna);
      }
      conexion.push_back(Enlazar(primero, n - 1));
    }
  }
  UltimaSesion = n - 1;
  HaySolucion = 1;
  // Longest loose rings come first; the stable sort keeps line order among rings of equal length.
  std::stable_sort(sueltos.begin(), sueltos.end(),
                   [](int a, int b) { return Sesiones[a].NumPartes > Sesiones[b].NumPartes; });
  conexion.insert(conexion.end(), sueltos.begin(), sueltos.end());
  return conexion;
}

}  // namespace benchsupport
