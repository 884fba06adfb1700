#pragma once
// Lookups that turn the abbreviations typed by the user into indices.
// Text comparisons are exact and case-sensitive.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// The records the lookups by abbreviation (BuscarPorAbrev and TIndiceAbrev,
// its building included) have compared or indexed in this process: a step
// that looks many texts up in an index compares of the order of the records
// and the texts, a scan per text their product.
size_t RegistrosComparadosPorAbrev();

// BuscarPorAbrev over one table, indexed once for many lookups: a hash of
// the abbreviations of its first `cuenta` records gives every answer that
// an exact text decides, and only a wildcard pattern (or a record whose
// abbreviation fills its field with no end) is compared record by record.
// Buscar answers what BuscarPorAbrev would over the table as it stands, as
// long as every rewritten abbreviation is told (Renombrado).
class TIndiceAbrev {
 public:
  TIndiceAbrev(const TRecurso* tabla, int cuenta);
  int Buscar(const char* abrev, int excepto) const;
  // Record i's abbreviation was rewritten; antes is what its field held
  // before, up to its NUL or the field's end.
  void Renombrado(int i, std::string_view antes);

 private:
  // The list a record of abbreviation texto belongs in: texto's, that of
  // the fields with no end (when texto fills its field), or none (empty).
  std::vector<int>* Lista(std::string_view texto);

  const TRecurso* tabla_;
  int cuenta_;
  // The records of each abbreviation, in table order.
  std::unordered_map<std::string, std::vector<int>> porAbrev_;
  // Records whose abbreviation fills its field with no terminating NUL:
  // no exact text names them, a pattern compares them as they are.
  std::vector<int> sinFin_;
};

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
