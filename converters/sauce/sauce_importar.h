#pragma once
// The exchange tables back into a Sauce file (the converter's "importar"
// direction): for each teacher, one time-slot record per placed session,
// identified by Sauce's keys, in a new SALIDAS element.
#include <string>
#include <vector>

#include "converters/common/documento_xml.h"
#include "converters/common/importacion.h"
#include "interchange/exchange_tables.h"

namespace converters::sauce {

// The tables the way back reads.
std::vector<TablaNecesaria> TablasImportacionSauce();

// Refuses (ErrorConversion) a document whose root has no SALIDAS element,
// where the timetable goes: another system's file, or none of Sauce's.
void ComprobarArchivoSauce(const DocumentoXML& documento);

// Replaces the SALIDAS element of the document's root by the timetable of
// the tables; everything else stays. Sessions whose slot is not in
// DIASHORAST are left out and returned. Throws ErrorConversion when the
// root has no SALIDAS element.
std::vector<SesionOmitida> ConvertirASauce(const interchange::TablasIntercambio& tablas, DocumentoXML& documento);

}  // namespace converters::sauce
