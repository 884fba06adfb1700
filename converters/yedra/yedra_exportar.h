#pragma once
// Yedra XML to the exchange tables of the Yedra variant (the converter's
// "exportar" direction): every row is built in memory first; the caller
// writes the tables only when the whole conversion has succeeded.
#include <optional>
#include <string>
#include <vector>

#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"
#include "interchange/exchange_tables.h"

namespace converters::yedra {

// One row of the level table NIVELCAN.DBF delivered with the converter.
struct NivelCan {
  long long clave = 0;  // X_OFERTAMATRIG: the course key
  std::string abrev;    // NIVEL_ABREV
  std::string nombre;   // NIVEL
};

inline constexpr const char* kArchivoNiveles = "NIVELCAN.DBF";

// The rows of the level table NIVELCAN.DBF in carpeta (rows without a key
// are left out). Throws platform::DbfError when the file cannot be read.
std::vector<NivelCan> LeerNiveles(const std::string& carpeta);

// XPath of the entries of one kind of the Yedra file.
std::string RutaYedra(const char* seq);

// Runs the seven steps (subjects, tasks, employees, rooms, courses and
// groups, activity lines, frames and time slots) on a loaded document.
// Throws ErrorConversion, naming the list and the entry, when the file
// holds what the way back could not rely on: a key it writes back that is
// missing, longer than its exchange field or (employees, units, templates,
// periods) given twice; a value that is not a number where one is needed; a
// period that does not end after it starts within the day; no school day
// template, more than two chosen, or one chosen without periods. Returns
// nothing when the user closed the frame dialog without a choice.
std::optional<interchange::TablasIntercambio> ConvertirYedra(const DocumentoXML& documento,
                                                             const std::vector<NivelCan>& niveles,
                                                             const ElegirMarcos& elegirMarcos);

}  // namespace converters::yedra
