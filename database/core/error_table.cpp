#include "database/core/error_table.h"

#include "database/core/data_module_core.h"
#include "database/core/working_schemas.h"
#include "services/translation.h"

namespace database {

int HayErrores = 0;
int HayErroresAsig = 0;

void AnadirError(const std::string& texto, const std::string& tabla, int linea, int item) {
  if (ModuloDatos) {
    platform::DbfCursor& t = ModuloDatos->TablaErrores;
    if (!t.isOpen()) t.open();
    t.append();
    t.setText("TABLA", tabla);
    t.setInt("LINEA", linea);
    t.setInt("ITEM", item);
    t.setText("TEXTO", texto);
    t.post();
  }
  if (linea >= 0) HayErrores = 1;
  if (tabla == "ASIG" && texto != shell::TraducirTexto("SErrAsig", "EN ASIGNATURAS"))
    HayErroresAsig = 1;
}

int CodigoCampo(const std::string& tabla, const std::string& campo) {
  TEsquemaTabla e;
  if (tabla == "NOMASG")
    e = EsquemaNomAsg();
  else if (tabla == "ASIG")
    e = EsquemaAsig();
  else if (tabla == "ASIGPROF")
    e = EsquemaAsigProf();
  else if (tabla == "DEPART")
    e = EsquemaAsigDepart();
  int posicion = 0;
  for (const platform::DbfField& f : e.campos) {
    if (f.name == "N2" || f.name == "ID") continue;
    if (f.name == campo) return posicion - 1;
    ++posicion;
  }
  return -1;
}

void VaciarErrores() {
  if (ModuloDatos) {
    platform::DbfCursor& t = ModuloDatos->TablaErrores;
    t.close();
    ModuloDatos->VaciarTabla(t);
    t.open();
    t.append();
  }
  HayErrores = 0;
}

}  // namespace database
