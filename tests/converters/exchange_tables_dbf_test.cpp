#include <gtest/gtest.h>

#include <filesystem>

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

  const auto asig2 = LeerTablaIntercambio(vtemp, "asignomt2");
  ASSERT_TRUE(asig2);
  EXPECT_EQ(convtest::Filas(*asig2, {"COD", "OFERTAMATRI", "ESTAREA", "CODTAREA"}),
            (std::vector<std::string>{"MAT|1234|F|"}));
  const auto asig = LeerTablaIntercambio(vtemp, "ASIGT");
  EXPECT_EQ(convtest::Filas(*asig, {"CASIG", "HORAS", "SESIONES", "NCONEX"}),
            (std::vector<std::string>{"MAT|4|1111|"}));
  const auto prof = LeerTablaIntercambio(vtemp, "PROFT");
  EXPECT_EQ(convtest::Filas(*prof, {"ABREV", "NOMBRE", "DNI", "OTRO"}),
            (std::vector<std::string>{"GLA|GARCÍA||<sin campo>"}));
  EXPECT_EQ(convtest::Filas(*LeerTablaIntercambio(vtemp, "DIASHORAST2"), {"DIA", "ORDEN"}),
            (std::vector<std::string>{"2|535", "1|480"}));
  EXPECT_FALSE(LeerTablaIntercambio(vtemp, "SOLUC"));
}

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
