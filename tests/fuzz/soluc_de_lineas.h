#pragma once
// For the converters' fuzz targets: a SOLUC with one placed session per
// activity line of a converted file, teachers and slots taken in turn, so
// that the way back to XML runs on what the fuzzed file gave.
#include "interchange/exchange_tables.h"

inline void AnadirSolucDeLineas(interchange::TablasIntercambio& tablas) {
  interchange::TablaIntercambio soluc;
  soluc.definicion = interchange::DefinicionIntercambio(tablas.variante, interchange::kSOLUC);
  const auto& lineas = tablas.Tabla(interchange::kASIGT).filas;
  const auto& profesores = tablas.Tabla(interchange::kPROFT).filas;
  const auto& tramos = tablas.Tabla(interchange::kDIASHORAST).filas;
  for (size_t i = 0; i < lineas.size(); ++i) {
    auto& s = soluc.Anadir()
                  .Texto("ASIG", lineas[i].Texto("CASIG"))
                  .Texto("CODGRUPO", lineas[i].Texto("CGRUP"))
                  .Numero("DIA", 1 + static_cast<double>(i % 7))
                  .Numero("HORA", 1 + static_cast<double>(i % 5) * 0.5);
    if (!profesores.empty()) s.Texto("PROF", profesores[i % profesores.size()].Texto("ABREV"));
    if (!tramos.empty()) s.Texto("MARCO", tramos[i % tramos.size()].Texto("MARCO"));
  }
  tablas.tablas.push_back(std::move(soluc));
}
