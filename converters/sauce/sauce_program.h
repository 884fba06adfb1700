#pragma once
#include "converters/common/mform.h"

namespace converters::sauce {
// The Sauce converter's window settings and conversions.
VarianteConvertidor VarianteSauce();
// The "exportar" conversion: Sauce XML into the exchange tables in VTEMP.
bool ExportarSauce(const std::string& archivoXML, QWidget* owner);
// The "importar" conversion: the exchange tables in VTEMP into a Sauce file
// beside the chosen one.
FinConversion ImportarSauce(const std::string& archivoXML, QWidget* owner);
// Runs the Sauce converter program.
int Ejecutar(int argc, char* argv[]);
}  // namespace converters::sauce
