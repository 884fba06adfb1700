#pragma once
// Writing a free text from what the user typed in the session editor or the
// session information panel: the five lines cut to what a record holds, the
// owners looked up by abbreviation, and the text-table limit message. Texts
// are in code page 1252.

#include <array>
#include <string>

#include "model/records.h"

namespace views {

// What the free-text fields hold: the five lines and the teacher, group and
// room abbreviations (empty: none).
struct TTextoEscrito {
  std::array<std::string, model::LineasTextoLibre> lineas;
  std::string prof, grupo, aula;
};

// The most characters line i (0-based) holds: 25, and 24 for the last line,
// whose last byte is the text's time frame.
int LongitudLineaTexto(int i);
// Writes line i of t cut to that length; the frame byte is left alone.
void EscribirLineaTexto(model::TTextoLibre& t, int i, const std::string& texto);
// Line i of t as text.
std::string LineaTexto(const model::TTextoLibre& t, int i);

// The owners as entity indices (SinValor for an empty one). An abbreviation
// that names no teacher, group or room shows "Profesor desconocido",
// "Grupo desconocido" or "Aula desconocido" and gives false.
bool BuscarDuenosTexto(const TTextoEscrito& e, int& prof, int& grupo, int& aula);

// Stores free text t at cell: the five lines and the owners. With no owner
// at all the record is cleared instead (the text is removed). Marks the
// solution as changed. The frame byte is left alone.
void GuardarTextoLibre(int t, int celda, const TTextoEscrito& e, int prof, int grupo, int aula);

// The box that says the free-text table is full.
void AvisarLimiteTextosLibres();

}  // namespace views
