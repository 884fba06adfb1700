/*
 * Turns the typed free-text fields into a free-text record: each line is cut to what its slot
 * holds without touching the frame byte, the teacher, group and room are resolved from their
 * abbreviations with an error box for an unknown one, and the record is stored or, with no owner,
 * cleared. The same lengths serve for reading a line back. A box reports a full text table with
 * its size.
 */
#include "views/core/free_text_edit.h"

#include <cstring>

#include "model/lookups.h"
#include "model/manual_edit.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "services/document_flags.h"
#include "services/translation.h"

namespace views {

using namespace model;

// The last line gives up one more byte, which holds the frame.
int LongitudLineaTexto(int i) { return LongLineaTextoLibre - (i == LineasTextoLibre - 1 ? 2 : 1); }

void EscribirLineaTexto(TTextoLibre& t, int i, const std::string& texto) {
  if (i < 0 || i >= LineasTextoLibre) return;
  const size_t n = std::min(texto.size(), static_cast<size_t>(LongitudLineaTexto(i)));
  // The terminating zero of the last line stays in front of the frame byte.
  std::memset(t.TEXTO[i], 0, LongitudLineaTexto(i) + 1);
  // Longer input is cut to the line's length; the byte after it stays zero from the memset.
  std::memcpy(t.TEXTO[i], texto.data(), n);
}

std::string LineaTexto(const TTextoLibre& t, int i) {
  // strnlen bounds the read, so a line without a zero still stops before the frame byte.
  return std::string(t.TEXTO[i], strnlen(t.TEXTO[i], LongitudLineaTexto(i)));
}

namespace {

void Error(const char* clave, const char* defecto) {
  platform::ui().messageBox(shell::TextoDeMensaje(clave, defecto), shell::TituloAtencion,
                            platform::MessageIcon::Error, platform::Buttons::Ok);
}

// The record an abbreviation names among the first *cuenta; SinValor for an
// empty one; -1 when it names none (a pattern names no single record).
int Dueno(const TRecurso* tabla, int* cuenta, const std::string& abrev) {
  if (abrev.empty()) return SinValor;
  // BuscarPorAbrev receives the table's count through NumTablaBusqueda; a found index at or past
  // *cuenta still counts as unknown.
  NumTablaBusqueda = cuenta;
  const int i = BuscarPorAbrev(tabla, abrev.c_str(), -1);
  return i >= 0 && i < *cuenta ? i : -1;
}

}  // namespace

bool BuscarDuenosTexto(const TTextoEscrito& e, int& prof, int& grupo, int& aula) {
  // Checked in order teacher, group, room; the first unknown one shows its box and stops, leaving
  // the later outputs unset.
  prof = Dueno(Profesores, &NumProfesores, e.prof);
  if (prof < 0) return Error("SProfDesc", "Profesor desconocido"), false;
  grupo = Dueno(Grupos, &NumGrupos, e.grupo);
  if (grupo < 0) return Error("SGrupDesc", "Grupo desconocido"), false;
  aula = Dueno(Aulas, &NumAulas, e.aula);
  if (aula < 0) return Error("SAulaDesc", "Aula desconocido"), false;
  return true;
}

void GuardarTextoLibre(int t, int celda, const TTextoEscrito& e, int prof, int grupo, int aula) {
  // Without a table or with an index outside it nothing happens, and the solution is not marked
  // changed.
  if (!TextosLibres || t < 0 || t >= MaxTextosLibres) return;
  TTextoLibre& x = TextosLibres[t];
  // With no owner the cell and lines given are ignored.
  if (prof == SinValor && grupo == SinValor && aula == SinValor) {
    LimpiarTextoLibre(x);
  } else {
    x.Celda = static_cast<int16_t>(celda);
    for (int i = 0; i < LineasTextoLibre; ++i) EscribirLineaTexto(x, i, e.lineas[i]);
    x.Profesor = prof, x.Grupo = grupo, x.Aula = aula;
  }
  SolucionModificada = 1;
}

void AvisarLimiteTextosLibres() {
  // The message shows MaxTextosLibres in place of %d.
  const std::string texto = shell::FormatearTexto(
      shell::TextoDeMensaje("SLimTextLib", "Se ha alcanzado el límite de textos libres disponible (%d)"),
      "Se ha alcanzado el límite de textos libres disponible (%d)", {static_cast<long long>(MaxTextosLibres)});
  platform::ui().messageBox(texto, shell::TituloAtencion, platform::MessageIcon::Error, platform::Buttons::Ok);
}

}  // namespace views
