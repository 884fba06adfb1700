#pragma once
// How printouts and exports write dates, times and numbers: section
// [Formatos] of Tesaluma.ini (keys FormatoFecha, FormatoHora and
// SeparadorDecimal), the Spanish formats dd/MM/yyyy, H:mm:ss and the decimal
// comma when absent. Installed into the report layer at start-up.

namespace shell {

void AplicarFormatosImpresion();

}  // namespace shell
