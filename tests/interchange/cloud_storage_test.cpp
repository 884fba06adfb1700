/*
 * Tests the cloud-storage helpers and the connection settings. It checks which centre identifiers
 * are accepted and how server listing lines become entries with a name, a date and a listing
 * position. It also checks how archives are looked up by name, how a typed name becomes a save
 * name, and how the settings file is read with defaults and kept owner-only. The last test checks
 * that a model with no hours yields no cloud files and a single message box.
 */
#include "interchange/core/cloud_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "interchange/core/connection_settings.h"
#include "model/time_grid.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

namespace {

using interchange::ArchivosListado;
using interchange::BuscarArchivoNube;
using interchange::EntradaListado;

TEST(CloudStorage, CentreIdentifierMustBeAPlainName) {
  for (const char* ok : {"IES01", "28001234", "centro_a-b"}) EXPECT_TRUE(interchange::CentroNubeValido(ok)) << ok;
  // Rejected cases include empty and dot-only names, a parent-folder prefix, either path
  // separator, a blank, an embedded line break and a byte outside ASCII.
  for (const char* bad : {"", ".", "..", "../OTRO", "a/b", "a\\b", "a b", "IES01\r\nDELE x", "\xD1" "u"})
    EXPECT_FALSE(interchange::CentroNubeValido(bad)) << bad;
}

TEST(CloudStorage, ListingLinesByTheirFieldsWhateverTheColumnWidths) {
  struct Case {
    const char* line;
    const char* name;  // nullptr: no entry
    const char* date;
  } const cases[] = {
      // The server's owner column widens with the account's name.
      {"-rw-r--r--   1 trelpox8462 ftp          1234 Mar 10 12:34 horario.zip", "horario.zip", "Mar 10 12:34"},
      {"-rw-r--r--   1 root     root      123456789012 Jan  5  2023 grande.zip", "grande.zip", "Jan  5  2023"},
      {"-rw-r--r--   1 u g 1 Jan 05 10:00 con  blancos.zip", "con  blancos.zip", "Jan 05 10:00"},
      {"drwxr-xr-x   2 u g 4096 Jan 05 10:00 carpeta.zip", nullptr, nullptr},
      {"total 12", nullptr, nullptr},
      {"-rw-r--r--   1 u g 1 Jan 05 10:00 ..", nullptr, nullptr},
      {"-rw-r--r--   1 u g 1 Jan 05 10:00 a/../../x.zip", nullptr, nullptr},
      {"horario.zip", nullptr, nullptr},
  };
  // The name is everything after the date, so doubled blanks inside it survive. Directories, the
  // summary line, a dot name and a name holding a path give no entry.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The second argument is stored unchanged as the entry's position, which is checked against 3
    // at the end of the loop.
    const auto e = EntradaListado(c.line, 3);
    if (!c.name) {
      EXPECT_FALSE(e);
      continue;
    }
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Nombre, c.name);
    EXPECT_EQ(e->Fecha, c.date);
    EXPECT_EQ(e->Posicion, 3);
  }
}

TEST(CloudStorage, OnlyArchivesAreListedAndFoundByName) {
  const std::vector<std::string> listado = {
      "drwxr-xr-x   2 u g 4096 Jan 05 10:00 sub",
      "-rw-r--r--   1 u g 10 Jan 05 10:00 notas.txt",
      "-rw-r--r--   1 u g 10 Jan 05 10:00 Curso.zip",
      "-rw-r--r--   1 u g 10 Jan 05 10:00 curso.txt",
      "-rw-r--r--   1 u g 10 Jan 06 11:00 MAYUS.ZIP",
      "-rw-r--r--   1 u g 10 Jan 07 12:00 otro.zip",
  };
  const auto archivos = ArchivosListado(listado);
  ASSERT_EQ(archivos.size(), 2u);
  EXPECT_EQ(archivos[0].Nombre, "Curso.zip");
  EXPECT_EQ(archivos[0].Posicion, 3);  // the listing's position: numbers may be skipped
  EXPECT_EQ(archivos[1].Nombre, "otro.zip");
  EXPECT_EQ(archivos[1].Posicion, 6);

  // Opening ignores case; deleting needs the listed case; only archives count.
  EXPECT_EQ(BuscarArchivoNube(listado, "curso", true)->Nombre, "Curso.zip");
  // With the third argument false, the match must keep the listed case, so "curso" misses
  // "Curso.zip".
  EXPECT_FALSE(BuscarArchivoNube(listado, "curso", false));
  EXPECT_EQ(BuscarArchivoNube(listado, "Curso", false)->Nombre, "Curso.zip");
  EXPECT_FALSE(BuscarArchivoNube(listado, "notas", true));
  EXPECT_FALSE(BuscarArchivoNube(listado, "MAYUS", true));
}

TEST(CloudStorage, SaveNames) {
  struct Case {
    const char* typed;  // code page 1252
    const char* name;   // UTF-8
  } const cases[] = {
      {"Horario \xD1o\xF1o 2\xBA", "horario_nono_2-"},
      {"Curso 2023.v2", "curso_2023"},
      {"carpeta\\Sub Dir\\mi horario.dat", "mi_horario"},
      {"a/b", "a-b"},
      {"   ", "___"},
      {"", ""},
      {".oculto", ""},
      {"\xDF" "eta", "\xC3\x9F" "eta"},
  };
  // The cases show how a name is built. It is lower-cased, blanks become underscores and "/"
  // becomes "-". The folder part before the last backslash is dropped and the rest is cut at a
  // dot, so ".oculto" gives an empty name. The result is converted from code page 1252 to UTF-8.
  for (const Case& c : cases) EXPECT_EQ(interchange::NombreNube(c.typed), c.name) << c.typed;
}

TEST(ConnectionSettings, MadePrivateWithDefaultsAndReadBack) {
  testsupport::TempStartFolder dir;
  const auto defecto = interchange::AjustesConexionPorDefecto();
  const auto leidos = interchange::LeerAjustesConexion();
  // Reading a missing settings file writes it with the defaults and mode 0600.
  EXPECT_EQ(dir.mode("Conexiones.ini"), 0600u);
  EXPECT_EQ(leidos.NubeFtp.user, "trelpox8462");
  EXPECT_EQ(leidos.ServicioFtp.password, defecto.ServicioFtp.password);
  EXPECT_EQ(leidos.ClaveProfesores, "80613");
  EXPECT_NE(dir.read("Conexiones.ini").find("ClaveFTP=Pembrafolit_8403"), std::string::npos);

  // The file is replaced with partial, out-of-range and non-numeric values, and then loosened to
  // 0644.
  dir.write("Conexiones.ini",
            "[nube]\r\nHost=127.0.0.1\r\nPuertoFTP=2121\r\nPuertoHTTP=99999\r\n"
            "[Servicio]\r\nHostFTP=::1\r\nPuertoFTP=x\r\nClaveProfesores=1\r\n");
  ::chmod(dir.file("Conexiones.ini").c_str(), 0644);
  const auto a = interchange::LeerAjustesConexion();
  // A later read makes the file owner-only again.
  EXPECT_EQ(dir.mode("Conexiones.ini"), 0600u);
  EXPECT_EQ(a.NubeFtp.host, "127.0.0.1");
  // The single Host key of [nube] sets both the FTP and the HTTP host.
  EXPECT_EQ(a.NubeHttp.host, "127.0.0.1");
  EXPECT_EQ(a.NubeFtp.port, 2121);
  EXPECT_EQ(a.NubeHttp.port, 80);  // out of range: the default
  EXPECT_EQ(a.ServicioFtp.host, "::1");
  // A non-numeric port falls back to 21.
  EXPECT_EQ(a.ServicioFtp.port, 21);
  // Keys absent from the file keep their defaults.
  EXPECT_EQ(a.ServicioHttp.host, defecto.ServicioHttp.host);
  EXPECT_EQ(a.NubeFtp.password, defecto.NubeFtp.password);
  EXPECT_EQ(a.ClaveProfesores, "1");
}

}  // namespace

namespace {

// The copy for the cloud is a document like any other: one the program
// could not open again is not written, and nothing goes into the archive.
TEST(CloudStorage, AModelTheReaderWouldRefuseIsNotPrepared) {
  testsupport::TempStartFolder inicio;
  platform::ScopedRecordingUi ui;
  testsupport::BuildTinySchool();
  // With zero hours the model is one the reader would refuse, so preparing fails before any .dat
  // or .zip is written.
  model::NumHoras = 0;
  EXPECT_FALSE(interchange::PrepararArchivoNube("centro"));
  EXPECT_FALSE(platform::fileExists(interchange::RutaNube("centro", ".dat")));
  EXPECT_FALSE(platform::fileExists(interchange::RutaNube("centro", ".zip")));
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].text.rfind("El horario no se ha guardado", 0), 0u) << ui->boxes[0].text;
}

}  // namespace
