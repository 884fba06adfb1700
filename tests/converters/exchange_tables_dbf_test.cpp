/*
 * Checks that the exchange tables written into VTEMP read back by field name, and that a level
 * table written by another program reads the same way. The writing tests build their tables with
 * Ejemplo, pass them to EscribirTablasIntercambio, and read them back with LeerTablaIntercambio,
 * comparing rows through convtest::Filas. A hand-built level 7 file checks how a native long field
 * is read, both through the generic reader and through LeerNiveles.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "converters/yedra/yedra_exportar.h"
#include "interchange/exchange_tables_dbf.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_format.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"
#include "support/temp_folder.h"
#include "tests/converters/filas_texto.h"

namespace {

using interchange::LeerTablaIntercambio;
using interchange::TablasIntercambio;
using interchange::Variante;

// The second DIASHORAST2 row is added after the first even though its ORDEN is smaller. That makes
// the read-back show rows in the order they were written, not sorted by the table's ORDEN index.
TablasIntercambio Ejemplo() {
  auto t = TablasIntercambio::ParaImportacion(Variante::Yedra);
  t.Tabla("ASIGNOMT2").Anadir().Texto("COD", "MAT").Texto("OFERTAMATRI", "1234").Logico("ESTAREA", false);
  t.Tabla("ASIGT").Anadir().Texto("CASIG", "MAT").Numero("HORAS", 4).Texto("SESIONES", "1111");
  t.Tabla("DIASHORAST2").Anadir().Texto("DIHO", "").Texto("DIA", "2").Numero("ORDEN", 535);
  t.Tabla("DIASHORAST2").Anadir().Texto("DIA", "1").Numero("ORDEN", 480);
  t.Tabla("PROFT").Anadir().Texto("ABREV", "GLA").Texto("NOMBRE", platform::utf8ToCp1252("GARCÍA"));
  return t;
}

TEST(TablasIntercambioDbf, EscribeCadaTablaYSeLeePorNombreDeCampo) {
  testsupport::TempStartFolder carpeta;
  const std::string vtemp = carpeta.file("VTEMP");
  std::string error;
  ASSERT_TRUE(interchange::EscribirTablasIntercambio(Ejemplo(), vtemp, &error)) << error;
  // A file is expected for every import table of the variant, including those Ejemplo leaves
  // empty.
  for (const auto& nombre : interchange::TablasDeImportacion(Variante::Yedra))
    EXPECT_TRUE(platform::fileExists(vtemp + "/" + nombre + ".DBF")) << nombre;
  // Nothing is left of the staging folder.
  int entradas = 0;
  for (const auto& e : std::filesystem::directory_iterator(vtemp)) entradas += e.is_directory();
  EXPECT_EQ(entradas, 0);

  // A field name longer than 10 characters needs level 7.
  const auto bytes = platform::readWholeFile(vtemp + "/ASIGNOMT2.DBF");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(platform::parseDbfHeader(*bytes).level, platform::DbfLevel::Level7);

  // The table name is given in lower case and still resolves to ASIGNOMT2.DBF.
  const auto asig2 = LeerTablaIntercambio(vtemp, "asignomt2");
  ASSERT_TRUE(asig2);
  EXPECT_EQ(convtest::Filas(*asig2, {"COD", "OFERTAMATRI", "ESTAREA", "CODTAREA"}),
            (std::vector<std::string>{"MAT|1234|F|"}));
  const auto asig = LeerTablaIntercambio(vtemp, "ASIGT");
  EXPECT_EQ(convtest::Filas(*asig, {"CASIG", "HORAS", "SESIONES", "NCONEX"}),
            (std::vector<std::string>{"MAT|4|1111|"}));
  const auto prof = LeerTablaIntercambio(vtemp, "PROFT");
  // A field the definition lacks comes back as "<sin campo>", while a defined field that was never
  // set comes back empty.
  EXPECT_EQ(convtest::Filas(*prof, {"ABREV", "NOMBRE", "DNI", "OTRO"}),
            (std::vector<std::string>{"GLA|GARCÍA||<sin campo>"}));
  EXPECT_EQ(convtest::Filas(*LeerTablaIntercambio(vtemp, "DIASHORAST2"), {"DIA", "ORDEN"}),
            (std::vector<std::string>{"2|535", "1|480"}));
  // SOLUC is not among the import tables, so nothing was written for it and the read gives an
  // empty optional.
  EXPECT_FALSE(LeerTablaIntercambio(vtemp, "SOLUC"));
}

// A file already in VTEMP under another spelling of a table's name is overwritten under that
// spelling, so no second copy with a different case appears. Its .mdx is removed, and MATIB.DBF,
// which is not one of the tables written, is left as it was.
TEST(TablasIntercambioDbf, ReemplazaLosArchivosDeOtraGrafiaYSuMdx) {
  testsupport::TempStartFolder carpeta;
  const std::string vtemp = carpeta.file("VTEMP");
  carpeta.write("VTEMP/AsigNomt.dbf", "old");
  carpeta.write("VTEMP/asignomt.mdx", "old");
  carpeta.write("VTEMP/MATIB.DBF", "kept");
  ASSERT_TRUE(interchange::EscribirTablasIntercambio(Ejemplo(), vtemp));
  EXPECT_TRUE(platform::fileExists(vtemp + "/AsigNomt.dbf"));
  EXPECT_FALSE(platform::fileExists(vtemp + "/ASIGNOMT.DBF"));
  EXPECT_FALSE(platform::fileExists(vtemp + "/asignomt.mdx"));
  EXPECT_EQ(carpeta.read("VTEMP/MATIB.DBF"), "kept");
  EXPECT_TRUE(LeerTablaIntercambio(vtemp, "ASIGNOMT").has_value());
}

// The open cursor on PROFT makes the whole write fail with a message. ASIGNOMT2, which was not
// open, must still hold the same bytes, so no table is replaced.
TEST(TablasIntercambioDbf, ConUnaTablaAbiertaNoSeTocaNinguna) {
  testsupport::TempStartFolder carpeta;
  const std::string vtemp = carpeta.file("VTEMP");
  ASSERT_TRUE(interchange::EscribirTablasIntercambio(Ejemplo(), vtemp));
  const std::string antes = carpeta.read("VTEMP/ASIGNOMT2.DBF");
  platform::DbfDatabase db(vtemp);
  platform::DbfCursor abierta(db, "PROFT");
  abierta.open();
  std::string error;
  EXPECT_FALSE(interchange::EscribirTablasIntercambio(
      TablasIntercambio::ParaImportacion(Variante::Yedra), vtemp, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(carpeta.read("VTEMP/ASIGNOMT2.DBF"), antes);
}

}  // namespace

namespace {

// The level table as another program writes it: level 7 with the course key
// in a native long field (big-endian, sign bit flipped; zero bytes blank).
std::string NivelCanDeOtroPrograma() {
  // Writes the low n bytes of v, least significant first.
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
  };
  // Builds a 48-byte field descriptor: the name padded with zero bytes to 32, then the type, the
  // width and 14 zero bytes. The header length below counts on this size.
  auto campo = [](const std::string& nombre, char tipo, int ancho) {
    std::string d = nombre;
    d.resize(32, '\0');
    d.push_back(tipo);
    d.push_back(static_cast<char>(ancho));
    d += std::string(14, '\0');
    return d;
  };
  auto relleno = [](std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
  };
  // The header length is 68 bytes plus 48 per field for three fields plus the terminator byte. The
  // record length is one flag byte plus the widths 4, 10 and 30. The record count of 3 includes
  // the row without a key.
  std::string h = "\x04\x7D\x0C\x0C" + le(3, 4) + le(68 + 3 * 48 + 1, 2) + le(1 + 4 + 10 + 30, 2);
  h += std::string(17, '\0') + "\x03" + std::string(38, '\0');
  h += campo("X_OFERTAMATRIG", 'I', 4) + campo("NIVEL_ABREV", 'C', 10) + campo("NIVEL", 'C', 30) + "\x0D";
  h += std::string(" \x80\x00\x00\x65", 5) + relleno("ESO", 10) +
       relleno(platform::utf8ToCp1252("Educación Secundaria"), 30);
  h += std::string(" \x80\x01\x00\x00", 5) + relleno("BAC", 10) + relleno("Bachillerato", 30);
  h += " " + std::string(4, '\0') + relleno("", 40);  // no key: left out
  return h + "\x1A";
}

}  // namespace

// The first field must be typed Entero. Of the three records only the two with a key become
// levels, and they must read as 101 and 65536 in file order.
TEST(TablasIntercambioDbf, LeeLaTablaDeNivelesDeNivel7DeOtroPrograma) {
  testsupport::TempStartFolder carpeta;
  carpeta.write("NIVELCAN.DBF", NivelCanDeOtroPrograma());
  const auto tabla = LeerTablaIntercambio(carpeta.path(), "NIVELCAN");
  ASSERT_TRUE(tabla);
  EXPECT_EQ(tabla->definicion->campos[0].tipo, interchange::TipoCampo::Entero);
  const auto niveles = converters::yedra::LeerNiveles(carpeta.path());
  ASSERT_EQ(niveles.size(), 2u);
  EXPECT_EQ(niveles[0].clave, 101);
  EXPECT_EQ(niveles[0].abrev, "ESO");
  EXPECT_EQ(platform::cp1252ToUtf8(niveles[0].nombre), "Educación Secundaria");
  EXPECT_EQ(niveles[1].clave, 65536);
  EXPECT_EQ(niveles[1].nombre, "Bachillerato");
}
