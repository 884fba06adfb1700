#pragma once
#include "converters/common/mform.h"

namespace converters::yedra {
// The Yedra converter's window settings and conversions.
VarianteConvertidor VarianteYedra();
// The "exportar" conversion: Yedra XML into the exchange tables in VTEMP.
bool ExportarYedra(const std::string& archivoXML, QWidget* owner);
// Runs the Yedra converter program.
int Ejecutar(int argc, char* argv[]);
}  // namespace converters::yedra
