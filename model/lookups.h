#pragma once
// Lookups that turn the abbreviations typed by the user into indices.
// Text comparisons are exact and case-sensitive.

#include "model/records.h"

namespace model {

// The count bounding BuscarPorAbrev: the caller points it at NumGrupos,
// NumProfesores or NumAulas before the search.
extern int* NumTablaBusqueda;

// Searches a teacher, group or room table among its first *NumTablaBusqueda
// records: the id of the first record other than excepto whose ABREV equals
// abrev; else Variable when abrev as a wildcard pattern matches any record
// (excepto included); else SinValor. An empty abrev gives SinValor.
int BuscarPorAbrev(const TRecurso* tabla, const char* abrev, int excepto);

// The id of the first subject name other than excepto whose ABREV equals
// abrev; SinValor when none or when abrev is empty. No wildcards.
int BuscarNombreAsig(const char* abrev, int excepto);

// The id of the first subject line whose subject, group and teacher match
// the texts, else SinValor. A field matches when its index is SinValor and
// the text is empty, or its index names a record whose ABREV equals the
// text, or its index is any other value (the indeterminate teacher).
int BuscarLinea(const char* asig, const char* grupo, const char* prof);

// As BuscarLinea, preferring a line whose NCON equals conexion.
int BuscarLineaConexion(const char* asig, const char* grupo, const char* prof, int conexion);

}  // namespace model
