#pragma once
// Sauce XML to the exchange tables of the Sauce variant (the converter's
// "exportar" direction): every row is built in memory first; the caller
// writes the tables only when the whole conversion has succeeded.
#include <optional>
#include <string>

#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"
#include "interchange/exchange_tables.h"

namespace converters::sauce {

// XPath of the entries of one kind of the Sauce file.
std::string RutaSauce(const char* seq);

// The task code under which a subject's hours are reported back: "281" for
// guards, "286" for the library (which wins), "156" otherwise.
std::string CodigoTareaMateria(const std::string& nombre);

// Runs the eight steps on a loaded document. Throws ErrorConversion, naming
// the list and the entry, when the file holds what the way back could not
// rely on: a key it writes back that is missing, longer than its exchange
// field or (teachers, groups, frames, intervals of the chosen frames) given
// twice; a value that is not a number where one is needed; an interval that
// does not end after it starts within the day; an ORDEN of a chosen frame
// that is not a whole number from 1 or that its frame has twice; no frame,
// or one chosen without intervals. Returns nothing when the user closed the
// frame dialog without a choice.
std::optional<interchange::TablasIntercambio> ConvertirSauce(const DocumentoXML& documento,
                                                             const ElegirMarcos& elegirMarcos);

}  // namespace converters::sauce
