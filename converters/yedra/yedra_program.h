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

// The date and time written in the root element of the result (code page
// 1252), in the program's formats: FormatoFecha and FormatoHora of section
// [Formatos] in Tesaluma.ini (Qt date and time patterns), dd/MM/yyyy and
// H:mm:ss when absent.
std::string FechaYedra(const QDateTime& momento);

// Runs the Yedra converter program.
int Ejecutar(int argc, char* argv[]);
}  // namespace converters::yedra
