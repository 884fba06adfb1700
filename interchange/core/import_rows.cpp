#include "interchange/core/import_rows.h"

#include <cmath>
#include <cstdio>

#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_format.h"
#include "platform/core/dbf_table.h"
#include "services/translation.h"

namespace interchange {

TFilaTrabajo& TFilaTrabajo::Poner(const std::string& campo, std::string valor) {
  for (auto& [nombre, v] : campos)
    if (nombre == campo) {
      v = std::move(valor);
      return *this;
    }
  campos.emplace_back(campo, std::move(valor));
  return *this;
}

TFilaTrabajo& TFilaTrabajo::Poner(const std::string& campo, long long valor) {
  return Poner(campo, std::to_string(valor));
}

std::string TFilaTrabajo::Valor(const std::string& campo) const {
  for (const auto& [nombre, v] : campos)
    if (nombre == campo) return v;
  return {};
}

void EscribirTablasTrabajo(platform::DbfDatabase& destino, const std::vector<TTablaTrabajo>& tablas) {
  for (const TTablaTrabajo& t : tablas) {
    destino.emptyTable(t.nombre);
    platform::DbfCursor c(destino, t.nombre);
    c.open();
    c.refresh();
    for (const TFilaTrabajo& fila : t.filas) {
      c.append();
      for (const auto& [campo, valor] : fila.campos) {
        const int i = c.fieldIndex(campo);
        if (i >= 0) c.setText(i, valor);
      }
      c.post();
    }
    c.close();
  }
}

const std::string& CuadroVacio() {
  static const std::string puntos(200, '.');
  return puntos;
}

void ComprobarCapacidad(size_t filas, size_t maximo, const char* tabla) {
  if (filas <= maximo) return;
  throw TImportacionRechazada(shell::FormatearTexto(
      shell::TraducirTexto("SImportarCapacidad", "La tabla %s tiene %d filas; el programa admite %d como máximo."),
      "La tabla %s tiene %d filas; el programa admite %d como máximo.",
      {std::string(tabla), static_cast<long long>(filas), static_cast<long long>(maximo)}));
}

double NumeroDeCampo(const platform::DbfCursor& tabla, const char* nombreTabla, int fila, const char* campo) {
  const int i = tabla.fieldIndexChecked(campo);
  try {
    return tabla.asFloat(i);
  } catch (const platform::DbfError&) {
    throw TImportacionRechazada(shell::FormatearTexto(
        shell::TraducirTexto("SImportarNoNumero", "Tabla %s, fila %d: el campo %s no es un número (%s)."),
        "Tabla %s, fila %d: el campo %s no es un número (%s).",
        {std::string(nombreTabla), static_cast<long long>(fila), std::string(campo), tabla.text(i)}));
  }
}

std::string TextoNumero(double numero) {
  char texto[40];
  std::snprintf(texto, sizeof texto, "%.15g", numero);
  return texto;
}

void RechazarErrorTabla(const char* nombreTabla, const std::exception& error) {
  throw TImportacionRechazada(shell::FormatearTexto(
      shell::TraducirTexto("SImportarErrorTabla", "No se puede leer la tabla %s: %s"),
      "No se puede leer la tabla %s: %s", {std::string(nombreTabla), std::string(error.what())}));
}

}  // namespace interchange
