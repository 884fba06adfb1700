#pragma once
// The free comment attached to a teacher, group or room: kept in the
// Comentarios records (kind 'P', 'G' or 'A' and the entity's id) and edited
// through the ComentarioEntidad buffer.

#include "model/records.h"

namespace model {

// Clears ComentarioEntidad and loads into it the comment of the entity
// (tabla is Profesores, Grupos or Aulas). 1 when found, else 0. Duplicate
// records of the same entity after the first are freed, and free records
// met on the way are cleared.
int CargarComentario(const TRecurso* tabla, int entidad);

// Stores ComentarioEntidad as the entity's comment, in its own record or else
// the first free one. An empty buffer stores nothing (and deletes nothing);
// with no record available the comment is not stored.
void GuardarComentario(const TRecurso* tabla, int entidad);

}  // namespace model
