#pragma once
// A table of VTEMP as its bytes, damaged as a copy may be: a value written
// over, a row written over another, a field renamed away, the file cut
// short. The tests of the converters' way back and of the main program's
// import damage the tables the real programs wrote.

#include <string>

#include "platform/core/dbf_format.h"

namespace testsupport {

class TablaEnBytes {
 public:
  // The table of that name in VTEMP, whatever the case of its file's name.
  explicit TablaEnBytes(const std::string& tabla);
  const std::string& Ruta() const { return ruta_; }
  int Filas() const { return static_cast<int>(h_.recordCount); }
  // The text of a field of a row (from 0), blanks around it aside.
  std::string Valor(int fila, const std::string& campo) const;
  // Writes valor into the field as the table keeps it: a number to the
  // right, a text to the left.
  void Poner(int fila, const std::string& campo, const std::string& valor);
  // Row hasta becomes a copy of row desde, as a copy that wrote one row
  // over another leaves it.
  void CopiarFila(int desde, int hasta);
  void Renombrar(const std::string& campo, const std::string& nombre);
  // Cuts the file in its last row: the header counts one row more than it holds.
  void Cortar();
  // Makes the header's length run past the end of the file.
  void RomperCabecera() { bytes_[8] = bytes_[9] = '\xFF'; }
  void Guardar() const;

 private:
  size_t Inicio(int fila) const;
  const platform::DbfField& Campo(const std::string& campo) const;
  std::string ruta_, bytes_;
  platform::DbfHeader h_;
};

// DIASHORAST damaged as a copy placed first leaves it: day 1's second hour
// of frame 0 written over the first row, with the times 15:00 to 16:00.
// Gives the row copied (from 0).
int CopiarTramoDelante(TablaEnBytes& diasHoras);

}  // namespace testsupport
