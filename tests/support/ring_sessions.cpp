/*
 * Appends session records to the global Sesiones table so that placement code can be tested
 * without the real session builder. NextRecord claims each slot in turn, advancing UltimaSesion
 * and setting HaySolucion, and FillFromLine resets the record and copies its line's keys.
 * AddLineSessions turns each SESI entry of a line into one ring of time-unit records, and
 * AddConnectionBlocks does the same for each block of a connection grid, also rebuilding that
 * connection's grid and member list. In every ring, the first record's Siguiente points to the
 * last record and each later record points to the one before it.
 */
#include "support/ring_sessions.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "model/tables.h"
#include "model/time_grid.h"

namespace testsupport {

using namespace model;

namespace {

// Multi-hour id counter, shared across calls and never reset here, so ids keep growing over the
// whole process.
int multihora = 0;

// The first record of a solution is 0 (an emptied table holds UltimaSesion 0
// with no session in it).
int NextIndex() { return HaySolucion ? UltimaSesion + 1 : 0; }

int NextRecord() {
  int i = NextIndex();
  // The throw comes before UltimaSesion or HaySolucion change, so a full table leaves both as they
  // were.
  if (i >= MaxSesiones) throw std::runtime_error("ring sessions: table full");
  UltimaSesion = i;
  HaySolucion = 1;
  return i;
}

// A record of a line with the fields every built session shares.
void FillFromLine(TSesion& x, int linea) {
  // Zeroing first means every field not set below, such as the flags and the cell data, starts at
  // 0.
  std::memset(static_cast<void*>(&x), 0, sizeof x);
  x.Linea = linea;
  x.ProfesorElegido = x.ProfesorGuardado = x.AulaElegida = x.AulaGuardada = SinValor;
  x.GrupoReasignado = x.ProfesorReasignado = x.AulaReasignada = SinValor;
  x.FilaAsigProf = SinValor;
  x.Celda = NoColocada;
  x.IdMultihora = SinValor;
  x.NCon = x.NConFlex = x.NivelCon = SinValor;
  if (linea == SinValor) {
    x.NombreAsig = x.Grupo = x.Profesor = x.Aula = SinValor;
    return;
  }
  const TLineaAsig& l = LineasAsig[linea];
  x.NombreAsig = l.IndNombreAsig;
  x.Grupo = l.IndGrupo;
  x.Profesor = l.IndProfesor;
  x.Aula = l.IndAula;
  x.NAlum = l.NALUM;
  x.Tipo = l.TIPO[0];
  x.Edificio = l.EDIFICIO;
  // When the line names no building, the building falls back to its room's first building
  // character, if the room index is valid.
  if (!x.Edificio && IndiceValido(l.IndAula)) x.Edificio = Aulas[l.IndAula].EDIFICIO[0];
  // The time frame comes from the group's BANDAH only when DosMarcos is set; otherwise it is 0.
  if (IndiceValido(l.IndGrupo)) x.Marco = static_cast<uint8_t>(DosMarcos ? Grupos[l.IndGrupo].BANDAH : 0);
  // The teacher-subject row serving an indeterminate teacher.
  if (l.IndProfesor == Variable && IndiceValido(l.IndGrupo)) {
    const TRecurso& g = Grupos[l.IndGrupo];
    // Takes the first live row matching the subject and the group's level and course; if none
    // matches, FilaAsigProf stays SinValor.
    for (int r = 0; r < NumAsigProf; ++r) {
      const TAsigProf& a = AsigProfs[r];
      if (a.Id != SinValor && a.IndNombreAsig == l.IndNombreAsig && !std::strcmp(a.NIVEL, NivelGrupo(g)) &&
          !std::strcmp(a.CURSO, CursoGrupo(g))) {
        x.FilaAsigProf = r;
        break;
      }
    }
  }
}

}  // namespace

std::vector<int> AddLineSessions(int linea) {
  // Cells per time unit: 2 when MediasHoras is 0, and 1 when MediasHoras is 1.
  const int u = 2 - MediasHoras;
  const TLineaAsig& l = LineasAsig[linea];
  std::vector<int> anillos;
  int columna = 0;
  for (int n = 0; ExtraerSesionPatron(l.SESI, n); ++n) {
    int e = static_cast<unsigned char>(ExtraerSesionPatron(l.SESI, n));
    // Rounds up: e = 4 cells with u = 2 gives 2 records, and with u = 1 gives 4 records.
    int partes = (e + u - 1) / u;
    // Only an entry longer than one unit draws a fresh multi-hour id.
    int id = e > u ? ++multihora : SinValor;
    int primero = NextIndex();
    for (int k = 0; k < partes; ++k) {
      int i = NextRecord();
      TSesion& x = Sesiones[i];
      FillFromLine(x, linea);
      x.Longitud = static_cast<uint8_t>(u);
      x.Ordinal = static_cast<int16_t>(k);
      x.NumPartes = static_cast<int16_t>(e / u);
      x.IdMultihora = static_cast<int16_t>(id);
      // The column keeps counting across all of the line's entries and is not reset for each
      // entry.
      x.ColumnaConexion = static_cast<uint8_t>(columna++);
      // Example: 3 parts starting at record 10 link as 10→12, 11→10, 12→11; a single record points
      // to itself.
      x.Siguiente = partes < 2 ? i : (k == 0 ? primero + partes - 1 : i - 1);
    }
    anillos.push_back(primero);
  }
  return anillos;
}

std::vector<int> AddSessionsForLines(const std::vector<int>& lineas) {
  std::vector<int> todos;
  for (int l : lineas) {
    std::vector<int> a = AddLineSessions(l);
    todos.insert(todos.end(), a.begin(), a.end());
  }
  return todos;
}

std::vector<int> AddConnectionBlocks(int conexion, const std::vector<std::vector<int>>& celdas,
                                     const std::vector<int>& bloques, bool flexible) {
  const int u = 2 - MediasHoras;
  const int filas = static_cast<int>(celdas.size());
  const int columnas = static_cast<int>(bloques.size());
  TConexion& c = Conexiones[conexion];
  LiberarConexion(c);
  c.Filas = filas;
  c.Columnas = columnas;
  c.Tipo = flexible ? 1 : 0;
  c.Rejilla = new TCeldaConexion[static_cast<size_t>((filas + 1) * columnas)];
  for (int i = 0; i < (filas + 1) * columnas; ++i) {
    c.Rejilla[i] = TCeldaConexion{};
    c.Rejilla[i].Linea = SinValor;
    c.Rejilla[i].Longitud = 255;
    c.Rejilla[i].ValorTrabajo = -1;
    c.Rejilla[i].Sesion = -1;
  }
  std::vector<int> lineas;
  for (int col = 0; col < columnas; ++col) c.Rejilla[filas * columnas + col].Longitud = static_cast<uint8_t>(bloques[col]);

  std::vector<int> anillos;
  for (int col = 0; col < columnas;) {
    int k = 1;
    while (col + k < columnas && bloques[col + k] == bloques[col]) ++k;
    int primero = NextIndex();
    int total = filas * k;
    for (int j = 0; j < k; ++j) {
      for (int f = 0; f < filas; ++f) {
        int linea = celdas[f][col + j];
        int i = NextRecord();
        TSesion& x = Sesiones[i];
        FillFromLine(x, linea);
        if (linea != SinValor) {
          x.Longitud = static_cast<uint8_t>(u);
          x.NCon = LineasAsig[linea].NCON;
          x.NConFlex = LineasAsig[linea].NCONFLEX;
          x.NivelCon = LineasAsig[linea].NIVELCON;
          lineas.push_back(linea);
        } else {
          // A placeholder carries the connection number in NConFlex when the connection is
          // flexible, and in NCon otherwise.
          x.NCon = static_cast<int16_t>(flexible ? SinValor : conexion);
          x.NConFlex = static_cast<int16_t>(flexible ? conexion : SinValor);
          x.Marco = 0;
        }
        x.NumPartes = 1;
        x.DesplBloque = static_cast<int16_t>(j);
        x.FilaConexion = static_cast<uint8_t>(f);
        x.ColumnaConexion = static_cast<uint8_t>(col + j);
        // Example: 2 rows and k = 2 starting at record 20 give 20→23, 21→20, 22→21, 23→22.
        x.Siguiente = i == primero ? primero + total - 1 : i - 1;
        TCeldaConexion& celda = c.Rejilla[f * columnas + col + j];
        celda.Linea = linea;
        celda.Longitud = linea == SinValor ? 255 : static_cast<uint8_t>(u);
        celda.NumPartes = 1;
        celda.DesplBloque = static_cast<int16_t>(j);
        celda.Conexion = static_cast<int16_t>(conexion);
        celda.IdMultihora = static_cast<int16_t>(SinValor);
        celda.Sesion = i;
      }
    }
    anillos.push_back(primero);
    col += k;
  }
  // The member list: every line of the grid once, ended by -1.
  std::vector<int> unicas;
  // Removing duplicates keeps the order in which lines first appear, column by column.
  for (int l : lineas)
    if (std::find(unicas.begin(), unicas.end(), l) == unicas.end()) unicas.push_back(l);
  c.Miembros = new int[unicas.size() + 1];
  for (size_t i = 0; i < unicas.size(); ++i) c.Miembros[i] = unicas[i];
  c.Miembros[unicas.size()] = -1;
  return anillos;
}

}  // namespace testsupport
