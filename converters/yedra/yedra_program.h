#pragma once
#include <optional>
#include <string>

#include "converters/common/mform.h"

class QDateTime;

namespace converters::yedra {
// The Yedra converter's window settings and conversions.
VarianteConvertidor VarianteYedra();
// The "exportar" conversion: Yedra XML into the exchange tables in VTEMP.
bool ExportarYedra(const std::string& archivoXML, QWidget* owner);
// The "importar" conversion: the exchange tables in VTEMP into a Yedra file
// beside the chosen one.
FinConversion ImportarYedra(const std::string& archivoXML, QWidget* owner);
// The teacher check before the way back: shows TControlProfesores once when
// a teacher lacks Yedra's identity; a value stops the conversion.
std::optional<FinConversion> RevisarProfesores(QWidget* owner);

// The formats of the file's date and time (settings FormatoFecha and
// FormatoHora of section Transformadores in Tesaluma.ini, Qt date and time
// patterns) and their defaults.
inline constexpr const char* kFormatoFecha = "dd/MM/yyyy";
inline constexpr const char* kFormatoHora = "H:mm:ss";
// The date and time written in the root element of the result (code page
// 1252).
std::string FechaYedra(const QDateTime& momento);

// Runs the Yedra converter program.
int Ejecutar(int argc, char* argv[]);
}  // namespace converters::yedra
