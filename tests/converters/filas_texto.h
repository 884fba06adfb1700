#pragma once
// Rows of an in-memory exchange table as "a|b|c" lines (UTF-8), for
// comparing whole tables field by field in the tests.
#include <cstdio>
#include <string>
#include <vector>

#include "interchange/exchange_tables.h"
#include "platform/core/codepage.h"

namespace convtest {

inline std::string ValorTexto(const interchange::FilaIntercambio& f, const std::string& campo) {
  const int p = f.definicion().PosicionCampo(campo);
  if (p < 0) return "<sin campo>";
  const auto& v = f.valores()[static_cast<size_t>(p)];
  if (auto* t = std::get_if<std::string>(&v)) return platform::cp1252ToUtf8(*t);
  if (auto* d = std::get_if<double>(&v)) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", *d);
    return b;
  }
  if (auto* l = std::get_if<bool>(&v)) return *l ? "T" : "F";
  return "";
}

inline std::vector<std::string> Filas(const interchange::TablaIntercambio& tabla,
                                      const std::vector<std::string>& campos) {
  std::vector<std::string> filas;
  for (const auto& f : tabla.filas) {
    std::string linea;
    for (size_t i = 0; i < campos.size(); ++i) linea += (i ? "|" : "") + ValorTexto(f, campos[i]);
    filas.push_back(linea);
  }
  return filas;
}

}  // namespace convtest
