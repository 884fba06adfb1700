/*
 * Builds the default session pattern for an hours text and the filter of the session lines from
 * the filter bar's texts.
 */
#include "dataentry/core/line_rules.h"

#include "database/core/field_copy.h"
#include "model/tables.h"
#include "model/time_grid.h"

namespace dataentry {

std::string DividirHoras(const std::string& horas) {
  // The count is in half hours: 7 gives "111" plus the half mark (three and a half hours).
  const int n = model::ConvertirHora(horas.c_str());
  const std::string media(1, model::CarMedia);
  if (n <= 0 || n >= 57) return {};
  if (n == 1) return "0" + media;
  // Above 28 half hours, two-hour sessions take over: 30 gives seven "2" and, with 30 % 4 = 2, a
  // final "1".
  if (n <= 28) return std::string(n / 2, '1') + (n % 2 ? media : std::string());
  const std::string dos(n / 4, '2');
  switch (n % 4) {
    case 0: return dos;
    case 1: return dos + media;
    case 2: return dos + "1";
    default: return dos + "1" + media;
  }
}

// Clauses are joined with AND; the first one replaces the still-empty filter, and vacio tells the
// caller whether any clause was added.
std::optional<platform::DbfFilter> FiltroBarraAsig(const TFiltroBarra& barra, bool& vacio, std::string& error) {
  platform::DbfFilter f;
  vacio = true;
  error.clear();
  auto clausula = [&](const char* campo, const std::string& texto) {
    if (Recortar(texto).empty()) return;
    const platform::DbfFilter c = platform::DbfFilter::equals(campo, texto);
    f = vacio ? c : f && c;
    vacio = false;
  };
  clausula("ASIG", barra.asig);
  clausula("PROF", barra.prof);
  clausula("GRUP", barra.grupo);
  clausula("AULA0", barra.aula);
  const std::string conexion = Recortar(barra.conexion);
  if (!conexion.empty()) {
    long n = 0;
    if (!LeerEntero(conexion, n)) {
      error = conexion;
      return std::nullopt;
    }
    // Whole numbers outside 1..999 are accepted but add no clause.
    if (n >= 1 && n <= 999) {
      // The index is checked against MaxConexiones before Conexiones is read; a null table counts
      // as not flexible.
      const bool flexible = model::Conexiones && n < model::MaxConexiones && model::Conexiones[n].Tipo != 0;
      // The clause takes the text as the user typed it, not the trimmed one.
      clausula(flexible ? "NCONFLEX" : "NCON", barra.conexion);
    }
  }
  return f;
}

}  // namespace dataentry
