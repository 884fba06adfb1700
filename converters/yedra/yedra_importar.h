#pragma once
// The exchange tables back into a Yedra file (the converter's "importar"
// direction): one regular timetable per teacher, one activity per placed
// session, identified by Yedra's own keys.
#include <string>
#include <string_view>
#include <vector>

#include "converters/common/documento_xml.h"
#include "converters/common/importacion.h"
#include "interchange/exchange_tables.h"

namespace converters::yedra {

// The tables the way back reads; PERIODOS, the mark of an import from
// Yedra, comes first with its own message.
std::vector<TablaNecesaria> TablasImportacionYedra();

// The academic year: the first 4 characters, the digits of a year, of the
// text of the list ANNO_ACADEMICO of /SERVICIO/BLOQUE_DATOS (code page
// 1252), or of its value named C_ANNO when it names one. Throws
// ErrorConversion when the file has no such list or it holds no text, when
// it gives two years, or when the text does not begin with one: the result
// would carry another text, or none, as the year.
std::string AnoAcademico(const DocumentoXML& documento);

// Whether every teacher row carries Yedra's identity (X_EMPLEADO and
// F_TOMAPOS not blank).
bool ProfesoresCompletos(const interchange::TablaIntercambio& proft);

// Minutes from midnight of a time "H:MM" or "HH:MM" (MinutosDelDia); an
// empty time gives 0. Throws ErrorConversion for any other text.
long long MinutosDeHora(std::string_view hora);

// Replaces the document's root element by the timetable of the tables;
// fecha is the text of the root's attribute fecha. Sessions whose slot is
// not in DIASHORAST are left out and returned.
std::vector<SesionOmitida> ConvertirAYedra(const interchange::TablasIntercambio& tablas, DocumentoXML& documento,
                                           const std::string& fecha);

}  // namespace converters::yedra
