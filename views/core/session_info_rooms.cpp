/*
 * Builds the rows of the room list for session s: each room with a valid index gets a row, marked
 * "X" when AulaLlena reports it busy over the session's remaining cells, then the rows are sorted
 * and numbered.
 */
#include "views/core/session_info_rooms.h"

#include <algorithm>
#include <cstring>

#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/room_candidates.h"
#include "model/tables.h"
#include "model/time_grid.h"

namespace views {

using namespace model;

std::vector<TFilaAulaLibre> ListarAulasLibres(int s) {
  std::vector<TFilaAulaLibre> filas;
  const TSesion* ses = AccederSesion(s);
  if (!ses || !Aulas) return filas;
  const int p = ses->Celda;
  // The cells from this member to the end of its block: with NumPartes 3, Ordinal 1 and
  // MediasHoras 0, n = (3 - 1) * 2 = 4.
  const int n = (ses->NumPartes - ses->Ordinal) * (2 - MediasHoras);
  for (int a = 0; a < NumAulas && a < MaxAulas; ++a) {
    const TRecurso& aula = Aulas[a];
    if (aula.Id == SinValor || aula.Id < 0 || aula.Id >= MaxAulas) continue;
    TFilaAulaLibre f;
    f.ID = aula.Id;
    // An unplaced session starts at no cell: nothing is busy for it.
    const bool ocupada = p >= 0 && n > 0 && AulaLlena(aula, s, p, n, true);
    if (ocupada) f.OCUP = "X";
    f.ABREV.assign(aula.ABREV, strnlen(aula.ABREV, LongAbrev));
    f.NOMBRE.assign(aula.NOMBRE, strnlen(aula.NOMBRE, LongNombre));
    filas.push_back(std::move(f));
  }
  // An empty OCUP sorts before "X", so free rooms come first, and the stable sort keeps table
  // order within each part.
  std::stable_sort(filas.begin(), filas.end(),
                   [](const TFilaAulaLibre& x, const TFilaAulaLibre& y) { return x.OCUP < y.OCUP; });
  for (size_t i = 0; i < filas.size(); ++i) filas[i].N = static_cast<int>(i) + 1;
  return filas;
}

}  // namespace views
