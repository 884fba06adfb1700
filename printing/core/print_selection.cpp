/*
 * Turns the print selection dialog's typed texts into the fixed fields of TSeleccionImpresion and
 * tests each timetable against them. The setters trim trailing blanks and cut to the field, and
 * the abbreviation list is wrapped in commas so PasaSeleccion can match whole entries by searching
 * for ",abrev,". The number readers accept a text only when all of it, once trimmed, is one
 * number.
 */
#include "printing/core/print_selection.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "platform/core/codepage.h"

namespace printing {
namespace {

std::string_view SinBlancosFinales(std::string_view t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

template <size_t N>
void Copiar(char (&destino)[N], std::string_view texto) {
  // One byte is kept for the terminator, so a 100-byte field holds at most 99 characters.
  const size_t n = std::min(texto.size(), N - 1);
  std::memcpy(destino, texto.data(), n);
  destino[n] = 0;
}

std::string_view Texto(const char* area, size_t ancho) { return std::string_view(area, strnlen(area, ancho)); }

}  // namespace

void FijarAbreviaturas(TSeleccionImpresion& s, std::string_view texto) {
  texto = SinBlancosFinales(texto);
  // Cutting to 97 before wrapping keeps both commas within the field's 99 characters, so the
  // closing comma is never cut off.
  if (texto.size() > MaxAbreviaturasEscritas) texto = texto.substr(0, MaxAbreviaturasEscritas);
  if (texto.empty()) {
    s.Abreviaturas[0] = 0;
    return;
  }
  Copiar(s.Abreviaturas, "," + std::string(texto) + ",");
}

void FijarDepartamento(TSeleccionImpresion& s, std::string_view texto) {
  Copiar(s.Departamento, SinBlancosFinales(texto));
}

bool LeerEntero(std::string_view texto, int& valor) {
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  texto = SinBlancosFinales(texto);
  // from_chars rejects a leading '+', so it is dropped here; a '-' is left for from_chars to read.
  if (!texto.empty() && texto.front() == '+') texto.remove_prefix(1);
  if (texto.empty()) return false;
  int v = 0;
  const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  if (error != std::errc() || fin != texto.data() + texto.size()) return false;
  valor = v;
  return true;
}

int EnteroDeTexto(std::string_view texto) {
  int valor = 0;
  return LeerEntero(texto, valor) ? valor : 0;
}

bool LeerDecimal(std::string_view texto, double& valor) {
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  texto = SinBlancosFinales(texto);
  std::string t(texto);
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  size_t i = t.empty() ? 0 : t.front() == '-' ? 1 : 0;
  bool digitos = false, separador = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      digitos = true;
    } else if ((t[i] == ',' || t[i] == '.') && !separador) {
      separador = true;
      // A comma becomes a point because from_chars reads only a point, so either is accepted:
      // "-3,5" reads as -3.5, and a second separator fails the check.
      t[i] = '.';
    } else {
      return false;
    }
  }
  if (!digitos) return false;
  // from_chars reads the point whatever the process locale says.
  double v = 0;
  const auto [fin, error] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (error != std::errc() || fin != t.data() + t.size()) return false;
  valor = v;
  return true;
}

bool PasaSeleccion(const TSeleccionImpresion& s, std::string_view abrev, int ordinal,
                   std::string_view departamento, bool porDepartamento) {
  if (s.SoloActual) return abrev == Texto(s.AbrevActual, sizeof s.AbrevActual);
  if (s.Desde >= 1 && s.Hasta >= 1) return s.Desde <= ordinal && ordinal <= s.Hasta;
  const std::string_view lista = Texto(s.Abreviaturas, sizeof s.Abreviaturas);
  if (!lista.empty()) return lista.find("," + std::string(abrev) + ",") != std::string_view::npos;
  const std::string_view depart = Texto(s.Departamento, sizeof s.Departamento);
  // Both sides are trimmed and upper-cased, so "Maths " matches "maths".
  if (porDepartamento && !depart.empty())
    return platform::cp1252ToUpper(depart) == platform::cp1252ToUpper(SinBlancosFinales(departamento));
  return true;
}

}  // namespace printing
