/*
 * Looks up and stores the one free comment of a teacher, group or room, matching a Comentarios
 * record by the kind letter and the entity's Id rather than its position in the table.
 * CargarComentario copies a record into the shared ComentarioEntidad buffer and GuardarComentario
 * writes that buffer back, so an edit loads with a table and entity, changes the buffer, then
 * saves with the same table and entity.
 */
#include "model/entity_comments.h"

#include <cstring>

#include "model/tables.h"

namespace model {

namespace {

// The kind letter of a table's comments, 0 for any other table.
char TipoComentario(const TRecurso* tabla) {
  if (!tabla) return 0;
  if (tabla == Profesores) return 'P';
  if (tabla == Grupos) return 'G';
  if (tabla == Aulas) return 'A';
  return 0;
}

// Any kind other than 'P' or 'G' takes the room capacity; the callers only pass a kind that
// TipoComentario returned.
int MaximoTabla(char tipo) { return tipo == 'P' ? MaxProfesores : (tipo == 'G' ? MaxGrupos : MaxAulas); }

// The comment records in play: one per teacher, group and room counted.
int RegistrosComentario() {
  int n = NumProfesores + NumGrupos + NumAulas;
  // Clamped to 0 up to MaxComentarios + 2, so a negative or oversized sum of counts cannot stretch
  // the scans; e.g. 40 teachers, 30 groups and 20 rooms scan 90 records.
  return n < 0 ? 0 : (n > MaxComentarios + 2 ? MaxComentarios + 2 : n);
}

void LiberarComentario(TComentario& c) {
  // Zeroing the whole record also empties Tipo and Texto; Entidad set to SinValor then marks the
  // record free for GuardarComentario.
  std::memset(static_cast<void*>(&c), 0, sizeof c);
  c.Entidad = SinValor;
}

}  // namespace

int CargarComentario(const TRecurso* tabla, int entidad) {
  // Cleared first, so every early return leaves an empty buffer and not the text of an entity
  // loaded before.
  if (ComentarioEntidad) std::memset(ComentarioEntidad, 0, LongComentarioEntidad);
  const char tipo = TipoComentario(tabla);
  if (!tipo || !Comentarios || !ComentarioEntidad || entidad < 0 || entidad >= MaximoTabla(tipo)) return 0;
  const int id = tabla[entidad].Id;
  const int registros = RegistrosComentario();
  int hallado = -1;
  for (int i = 0; i < registros && hallado < 0; ++i) {
    TComentario& c = Comentarios[i];
    if (c.Entidad == SinValor)
      LiberarComentario(c);
    else if (c.Tipo == tipo && c.Entidad == id)
      hallado = i;
  }
  if (hallado < 0) return 0;
  std::memcpy(ComentarioEntidad, Comentarios[hallado].Texto, LongComentarioEntidad);
  // The last byte is forced to NUL, so a record text that fills its whole field still ends inside
  // the buffer.
  ComentarioEntidad[LongComentarioEntidad - 1] = 0;
  // Later records with the same kind and id are freed, so the first one stays the entity's only
  // comment.
  for (int i = hallado + 1; i < registros; ++i) {
    TComentario& c = Comentarios[i];
    if (c.Tipo == tipo && c.Entidad == id) LiberarComentario(c);
  }
  return 1;
}

void GuardarComentario(const TRecurso* tabla, int entidad) {
  // An empty buffer returns here, so saving an emptied comment leaves the old record in place.
  if (!ComentarioEntidad || !ComentarioEntidad[0] || !Comentarios) return;
  const char tipo = TipoComentario(tabla);
  if (!tipo || entidad < 0 || entidad >= MaximoTabla(tipo)) return;
  const int id = tabla[entidad].Id;
  if (id == SinValor) return;  // a free record has no comment
  const int registros = RegistrosComentario();
  int destino = -1, libre = -1;
  // The scan stops at the entity's own record; the first free record seen before it is kept as the
  // fallback.
  for (int i = 0; i < registros && destino < 0; ++i) {
    const TComentario& c = Comentarios[i];
    if (c.Entidad != SinValor && c.Tipo == tipo && c.Entidad == id)
      destino = i;
    else if (c.Entidad == SinValor && libre < 0)
      libre = i;
  }
  if (destino < 0) destino = libre;
  if (destino < 0) return;
  TComentario& c = Comentarios[destino];
  c.Entidad = id;
  c.Tipo = tipo;
  std::memcpy(c.Texto, ComentarioEntidad, LongComentarioEntidad);
  c.Texto[LongComentarioEntidad - 1] = 0;
}

}  // namespace model
