#include "database/core/error_table.h"

#include <cstdlib>

#include "database/core/data_module_core.h"
#include "database/core/working_schemas.h"
#include "services/translation.h"

namespace database {

namespace {

void AnadirFila(const std::string& texto, const std::string& tabla, int linea, int item) {
  if (!ModuloDatos) return;
  platform::DbfCursor& t = ModuloDatos->TablaErrores;
  if (!t.isOpen()) t.open();
  t.append();
  t.setText("TABLA", tabla);
  t.setInt("LINEA", linea);
  t.setInt("ITEM", item);
  t.setText("TEXTO", texto);
  t.post();
}

// Emptied before it is closed: closing first would write the rows of the
// last check to the file only to write it empty straight after.
void VaciarTabla() {
  if (!ModuloDatos) return;
  platform::DbfCursor& t = ModuloDatos->TablaErrores;
  ModuloDatos->VaciarTabla(t);
  t.close();
  t.open();
  t.append();
}

// The rows of one table row go; the flags are counted again over the rows
// left, as AnadirError set them (the time frames' rows count without a
// row position).
void QuitarFilas(const std::string& tabla, int linea) {
  if (!ModuloDatos) return;
  platform::DbfCursor& t = ModuloDatos->TablaErrores;
  if (!t.isOpen()) return;
  const int fTabla = t.fieldIndexChecked("TABLA"), fLinea = t.fieldIndexChecked("LINEA"),
            fTexto = t.fieldIndexChecked("TEXTO");
  // The row position of a row; a blank (the empty row of an emptied list)
  // points nowhere.
  auto posicion = [&](uint32_t fila) {
    const std::string l = t.textAt(fila, fLinea);
    return l.find_first_not_of(' ') == std::string::npos ? -1 : std::atoi(l.c_str());
  };
  t.disableControls();
  for (uint32_t fila : t.visibleRows())
    if (t.textAt(fila, fTabla) == tabla && posicion(fila) == linea && t.gotoRow(fila)) t.remove();
  const std::string cabecera = shell::TraducirTexto("SErrAsig", "EN ASIGNATURAS");
  HayErrores = HayErroresAsig = 0;
  for (uint32_t fila : t.visibleRows()) {
    const std::string codigo = t.textAt(fila, fTabla);
    if (posicion(fila) >= 0 || codigo == "MARCOSHORARIOS") HayErrores = 1;
    if (codigo == "ASIG" && t.textAt(fila, fTexto) != cabecera.substr(0, t.fieldDef(fTexto).width))
      HayErroresAsig = 1;
  }
  t.first();
  t.enableControls();
}

}  // namespace

void InstalarFilasErrores() { FilasErrores = {&AnadirFila, &VaciarTabla, &QuitarFilas}; }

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

}  // namespace database
