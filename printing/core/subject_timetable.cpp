/*
 * Builds a subject's week timetable from the in-memory sessions and writes it as the table the
 * printout reads. ConstruirHorarioAsignatura finds the subject by abbreviation and lays out one
 * row per printed step of the day. It then appends the TextoSesionAsignatura line of each placed
 * session of that subject to its row and day, counting sessions per cell.
 * EscribirTablaHorarioAsignatura recreates the table and appends those rows in order.
 */
#include "printing/core/subject_timetable.h"

#include <algorithm>
#include <cstring>

#include "model/lookups.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"

namespace printing {

namespace {

// A fixed text field up to its terminator or its end.
template <size_t N>
std::string Campo(const char (&t)[N]) {
  return std::string(t, strnlen(t, N));
}

}  // namespace

std::string TextoSesionAsignatura(int sesion) {
  const model::TSesion& s = model::Sesiones[sesion];
  // Each part is printed only when its index lies within the model's counts; with no valid teacher
  // the text starts with the space before the bracket.
  const int t = model::ObtenerProfesorSesion(s);
  const int g = model::ObtenerGrupoSesion(s);
  const int r = model::ObtenerAulaSesion(s);
  std::string texto = t >= 0 && t < model::NumProfesores ? Campo(model::Profesores[t].NOMBRE) : std::string();
  const bool hayGrupo = g >= 0 && g < model::NumGrupos;
  const bool hayAula = r >= 0 && r < model::NumAulas;
  if (hayGrupo && hayAula)
    texto += " (" + Campo(model::Grupos[g].ABREV) + "-" + Campo(model::Aulas[r].ABREV) + ")";
  else if (hayGrupo)
    texto += " (" + Campo(model::Grupos[g].ABREV) + ")";
  else if (hayAula)
    texto += " (" + Campo(model::Aulas[r].ABREV) + ")";
  return texto;
}

bool ConstruirHorarioAsignatura(std::string_view abrev, THorarioAsignatura& h) {
  // Reset first, so a false return leaves h empty.
  h = THorarioAsignatura();
  if (abrev.empty()) return false;
  const std::string clave(abrev);
  const int asig = model::BuscarNombreAsig(clave.c_str(), model::SinValor);
  if (!model::IndiceValido(asig) || asig >= model::NumNombresAsig) return false;
  h.NombreAsignatura = Campo(model::NombresAsig[asig].NOMBRE);

  // With NumHoras 6 the day has 12 cells: whole-hour mode gives rows for cells 0, 2, ..., 10
  // labelled "1" to "6", and half-hour mode gives 12 rows.
  const int paso = model::MediasHoras ? 1 : 2;
  const int celdasDia = 2 * model::NumHoras;
  for (int n = 0, hora = 1; n < celdasDia; n += paso, ++hora) {
    TFilaHorarioAsig f;
    f.N = n;
    f.Hora = std::to_string(hora);
    h.Filas.push_back(std::move(f));
  }

  std::vector<int> cuenta(static_cast<size_t>(DiasHorarioAsignatura * celdasDia), 0);
  for (int s = 0; s <= model::UltimaSesion; ++s) {
    const model::TSesion& ses = model::Sesiones[s];
    if (ses.NombreAsig != asig || ses.Celda < 0 || celdasDia <= 0) continue;
    // Celda numbers the week's cells day after day: with 12 cells a day, cell 26 is day 2, cell 2,
    // and lands on row 1 in whole-hour mode.
    const int celda = ses.Celda % celdasDia;
    const int dia = ses.Celda / celdasDia;
    // Only rows of whole steps exist: a session on the second half of an
    // hour in whole-hour mode has none.
    if (celda % paso != 0 || dia >= DiasHorarioAsignatura) continue;
    TFilaHorarioAsig& fila = h.Filas[static_cast<size_t>(celda / paso)];
    int& n = cuenta[static_cast<size_t>(dia * celdasDia + celda)];
    ++n;
    h.MaxSesionesCelda = std::max(h.MaxSesionesCelda, n);
    fila.Dia[dia] += TextoSesionAsignatura(s) + "\r\n";
  }
  return true;
}

void EscribirTablaHorarioAsignatura(platform::DbfDatabase& db, const THorarioAsignatura& h) {
  std::vector<platform::DbfField> campos = {platform::numericField("N", 6), platform::charField("Hora", 30)};
  for (int d = 1; d <= DiasHorarioAsignatura; ++d) campos.push_back(platform::memoField("Dia" + std::to_string(d)));
  db.createTable(TablaHorarioAsignatura, campos, {platform::indexOn("N")});
  platform::DbfCursor t(db, TablaHorarioAsignatura);
  t.setIndexName("N");
  t.open();
  for (const TFilaHorarioAsig& f : h.Filas) {
    t.append();
    t.setInt("N", f.N);
    t.setText("Hora", f.Hora);
    for (int d = 0; d < DiasHorarioAsignatura; ++d) t.setText("Dia" + std::to_string(d + 1), f.Dia[d]);
    t.post();
  }
  t.close();
}

}  // namespace printing
