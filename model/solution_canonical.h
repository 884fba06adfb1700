#pragma once
// What a solution holds, whatever the order of its session records: the
// one comparison that tells whether the sessions changed (the rebuild of the
// sessions, whether the document changed since it was read or saved).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/records.h"

namespace model {

// The sessions as the timetable means them: each ring (the members linked
// by Siguiente) as the sorted fields its members store, with the link, the
// work mark of the passes and the number of the split-hour id (IdMultihora)
// left out and the flags reduced to fixed and marked; the rings sorted.
// The split-hour id counts only as the pairing it makes: which records
// share one, told by what those records hold and, inside a ring, by which
// of its members share it. Two session tables that hold the same rings
// with the same placements, choices, flags and pairings give the same
// form, in whatever order their records stand and whatever numbers their
// ids carry; a placement, a flag or a field of a session changed, a
// session moved to another ring or paired with another, gives another.
// forma is overwritten (its storage kept for the next call).
void FormaCanonica(std::span<const TSesion> sesiones, std::string& forma);
// The form of the model's sessions 0..UltimaSesion.
std::string SolucionCanonica();

// A number two session tables share when they hold the same records in
// any order, made of what mostly tells records apart (the line, the cell,
// the ordinal, the block offset, the connection row and column, the fixed
// and marked flags, the subject): tables whose numbers differ have
// different forms, equal numbers prove nothing. Far cheaper than the form,
// for telling most changes at once.
uint64_t HuellaSesiones(std::span<const TSesion> sesiones);
// The same number, with the part each record adds in huellas (resized to
// the records), for the match below.
uint64_t HuellaSesiones(std::span<const TSesion> sesiones, std::span<uint64_t> huellas);
template <class A>
uint64_t HuellaSesiones(std::span<const TSesion> sesiones, std::vector<uint64_t, A>& huellas) {
  huellas.resize(sesiones.size());
  return HuellaSesiones(sesiones, std::span<uint64_t>(huellas));
}

// Whether table a holds table b's records in another order: a one-to-one
// match of their records that keeps every field the form compares, takes
// each link to the next member to the match of b's, and pairs the records
// that share a split-hour id as b's are paired. Tables whose links all
// close rings and that match so have equal forms; for others (a link out
// of the table or two into one record, records alike whose first match
// breaks a ring) false proves nothing, and the forms are to be compared.
// Proportional to the records, far cheaper than two forms.
bool MismasSesionesEnOtroOrden(std::span<const TSesion> a, std::span<const TSesion> b);
// The same with each table's per-record parts of its number (HuellaSesiones
// above) already worked out.
bool MismasSesionesEnOtroOrden(std::span<const TSesion> a, std::span<const TSesion> b,
                               std::span<const uint64_t> huellasA, std::span<const uint64_t> huellasB);

// Whether tables a and b hold the same solution: equal forms (FormaCanonica
// above), told without building them where their numbers differ
// (HuellaSesiones: huellaA and huellaB, with each table's per-record parts
// in huellasA and huellasB) or where a match of the records finds the same
// records in another order (MismasSesionesEnOtroOrden); the forms are built
// only when neither tells, so the answer is always the forms'.
bool MismaSolucion(std::span<const TSesion> a, std::span<const TSesion> b, uint64_t huellaA, uint64_t huellaB,
                   std::span<const uint64_t> huellasA, std::span<const uint64_t> huellasB);

// Whether two session tables hold the same records in the same order: every
// field the form above compares, the link to the next member and the
// split-hour id's number. Equal tables have equal forms; tables whose
// records stand in another order (a rebuild) may differ here and still have
// equal forms.
bool MismasSesiones(std::span<const TSesion> a, std::span<const TSesion> b);

}  // namespace model
