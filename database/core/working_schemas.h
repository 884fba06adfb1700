#pragma once
// The layouts of the working tables: fields in order with kind and width,
// and index tags in order, exactly as CrearTablasTrabajo creates them.
//
// Kinds of field and their dBase form:
//   text n         character field C of width n
//   small integer  numeric field N(6,0): holds -32768 .. 32767
//   integer        numeric field N(11,0): holds any 32-bit value
//   float          numeric field N(10,2): hours in half-hour steps and totals
//   logical        logical field L
// Tags keyed on one field bear that field's name; the groups' TNCG is the
// one expression tag.

#include <string>
#include <vector>

#include "platform/core/dbf_format.h"

namespace database {

struct TEsquemaTabla {
  std::vector<platform::DbfField> campos;
  std::vector<platform::DbfIndexDef> indices;
};

platform::DbfField CampoTexto(const std::string& nombre, int ancho);
platform::DbfField CampoEnteroCorto(const std::string& nombre);
platform::DbfField CampoEntero(const std::string& nombre);
platform::DbfField CampoReal(const std::string& nombre);
platform::DbfField CampoLogico(const std::string& nombre);

// Data tables.
TEsquemaTabla EsquemaNomAsg();      // nomasg.dbf: 13 fields, 9 tags
TEsquemaTabla EsquemaAsig();        // asig.dbf: 27 fields, 19 tags
TEsquemaTabla EsquemaProf();        // prof.dbf: 10 fields, 4 tags
TEsquemaTabla EsquemaGrup();        // grup.dbf: 14 fields, 3 tags (TNCG an expression)
TEsquemaTabla EsquemaAula();        // aula.dbf: 9 fields, 4 tags
TEsquemaTabla EsquemaSTOcup();      // stocup.dbf: 5 fields, 4 tags
TEsquemaTabla EsquemaConex();       // conex.dbf: 4 fields, 1 tag
TEsquemaTabla EsquemaAsigProf();    // asigprof.dbf: 26 fields, 5 tags
TEsquemaTabla EsquemaTextoCel();    // textocel.dbf: 1 field, 1 tag
TEsquemaTabla EsquemaDepart();      // Depart.dbf: 4 fields, 1 tag
TEsquemaTabla EsquemaAsigDepart();  // asigdepart.dbf: 45 fields, 6 tags
// The older exchange layout of the table Asig in the Import folder.
TEsquemaTabla EsquemaAsigImport();  // 15 fields, 7 tags

// Result tables.
TEsquemaTabla EsquemaErrores();        // errores.dbf: 4 fields, no tags
TEsquemaTabla EsquemaInciden();        // inciden.dbf: 2 fields, 1 tag
TEsquemaTabla EsquemaSoluc();          // soluc.dbf: 14 fields, 2 tags
TEsquemaTabla EsquemaListaSesiones();  // SinColoc, Coloc, Fijas, ...: 16 fields, 16 tags
TEsquemaTabla EsquemaInfoProf();       // infoprof.dbf: 9 fields, 9 tags
// profdisp.dbf (aulas false) or aulasdisp.dbf (aulas true): 143 fields, 43 tags.
TEsquemaTabla EsquemaDisponibles(bool aulas);

}  // namespace database
