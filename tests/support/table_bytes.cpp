/*
 * Loads one VTEMP table's file whole into memory, finds its fields through the dBase header parsed
 * once at construction, and edits the byte string in place: a value, a whole row, a field's name
 * or the file's length; nothing reaches the disk until Guardar writes the bytes atomically. Every
 * position is the header length, plus the row times the record length, plus the field's offset.
 */
#include "support/table_bytes.h"

#include <gtest/gtest.h>

#include "platform/core/files.h"
#include "platform/core/folders.h"

namespace testsupport {

TablaEnBytes::TablaEnBytes(const std::string& tabla)
    : ruta_(platform::findFileNoCase(platform::vtempFolder(), tabla + ".DBF")),
      bytes_(platform::readWholeFile(ruta_).value()),
      h_(platform::parseDbfHeader(bytes_)) {
  EXPECT_EQ(h_.level, platform::DbfLevel::Dbase3) << ruta_;
}

// Blanks on both sides are dropped and an all-blank field gives "": for a field of width 5 holding
// " 12  ", the first non-blank is at 1 and the last at 2, giving "12".
std::string TablaEnBytes::Valor(int fila, const std::string& campo) const {
  const platform::DbfField& f = Campo(campo);
  const std::string texto = bytes_.substr(Inicio(fila) + f.offset, f.width);
  const size_t inicio = texto.find_first_not_of(' ');
  return inicio == std::string::npos ? std::string() : texto.substr(inicio, texto.find_last_not_of(' ') - inicio + 1);
}

void TablaEnBytes::Poner(int fila, const std::string& campo, const std::string& valor) {
  const platform::DbfField& f = Campo(campo);
  std::string texto(static_cast<size_t>(f.width), ' ');
  ASSERT_LE(valor.size(), texto.size());
  // Text fields ('C') start at the left and any other type ends at the right: "12" in a numeric
  // field of width 5 starts at 3, giving "   12".
  texto.replace(f.type == 'C' ? 0 : texto.size() - valor.size(), valor.size(), valor);
  bytes_.replace(Inicio(fila) + f.offset, texto.size(), texto);
}

void TablaEnBytes::CopiarFila(int desde, int hasta) {
  bytes_.replace(Inicio(hasta), h_.recordLength, bytes_.substr(Inicio(desde), h_.recordLength));
}

void TablaEnBytes::Renombrar(const std::string& campo, const std::string& nombre) {
  // k is the field's place in the header's list; each descriptor takes 32 bytes after the 32-byte
  // file header, its name in the first 11, padded with zero bytes.
  const size_t k = static_cast<size_t>(&Campo(campo) - h_.fields.data());
  std::string descriptor(11, '\0');
  descriptor.replace(0, nombre.size(), nombre);
  bytes_.replace(32 + 32 * k, 11, descriptor);
}

// Keeps only the first 5 bytes of the last row, so that row is incomplete while the header still
// counts it.
void TablaEnBytes::Cortar() { bytes_.resize(Inicio(Filas() - 1) + 5); }

void TablaEnBytes::Guardar() const { ASSERT_TRUE(platform::writeFileAtomically(ruta_, bytes_)); }

size_t TablaEnBytes::Inicio(int fila) const {
  return static_cast<size_t>(h_.headerLength) + static_cast<size_t>(fila) * static_cast<size_t>(h_.recordLength);
}

const platform::DbfField& TablaEnBytes::Campo(const std::string& campo) const {
  for (const platform::DbfField& f : h_.fields)
    if (f.name == campo) return f;
  // An unknown field name fails the test but still returns the first field, so callers get a
  // reference.
  ADD_FAILURE() << campo;
  return h_.fields.front();
}

int CopiarTramoDelante(TablaEnBytes& t) {
  int f = -1;
  for (int i = 0; i < t.Filas() && f < 0; ++i)
    if (t.Valor(i, "DIA") == "1" && t.Valor(i, "HORA") == "2" && t.Valor(i, "MARCO") == "0") f = i;
  EXPECT_GT(f, 0);
  t.CopiarFila(f, 0);
  t.Poner(0, "HORADESDE", "15:00");
  t.Poner(0, "HORAHASTA", "16:00");
  return f;
}

}  // namespace testsupport
