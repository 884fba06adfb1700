// The template store: names that may become folders, the listing, the
// choice of the template to open, creation from the base files, and the
// shipped base tables.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "shell/core/settings_file.h"
#include "shell/core/template_store.h"
#include "support/fifo_guard.h"
#include "template_fixture.h"

namespace fs = std::filesystem;
using testsupport::TemplateTest;

namespace {

// The cases fix the rule. A valid name is non-empty, at most 40 characters counted as characters
// rather than UTF-8 bytes, and not "." or "..". It holds no "/", "\\" or NUL, and has a code page
// 1252 form.
TEST(NombrePlantilla, OneFolderNameOfAtMostFortyCharacters) {
  struct Caso {
    std::string nombre;
    bool valido;
  };
  // The three-argument string keeps its embedded NUL, which a plain literal would cut at "a".
  const Caso casos[] = {
      {"general", true},
      {"ESO Andalucía", true},
      {std::string(40, 'x'), true},
      {std::string(41, 'x'), false},
      {std::string(39, 'x') + "á", true},  // 40 characters, 41 bytes of UTF-8
      {"", false},
      {".", false},
      {"..", false},
      {"a/b", false},
      {"../fuera", false},
      {"a\\b", false},
      {"/tmp", false},
      {std::string("a\0b", 3), false},
      {"\xE6\xBC\xA2", false},  // no code page 1252 form
  };
  for (const Caso& c : casos) EXPECT_EQ(editors::NombrePlantillaValido(c.nombre), c.valido) << c.nombre;
}

// The listing is sorted by name. It leaves out hidden folders, a read-only folder and a symlink
// into a folder outside the store; "general" comes from the fixture's seeded store.
TEST_F(TemplateTest, TheListHoldsRealWritableVisibleFoldersByName) {
  Plantilla("primaria", {});
  Plantilla("bachillerato", {});
  fs::create_directories(dir.file("plantillas/.oculta"));
  fs::create_directories(dir.file("plantillas/solo_lectura"));
  ::chmod(dir.file("plantillas/solo_lectura").c_str(), 0555);
  fs::create_directories(dir.file("fuera"));
  fs::create_directory_symlink(dir.file("fuera"), dir.file("plantillas/enlace"));
  // EXPECT, not ASSERT, so the chmod below still gives the folder its write permission back if the
  // check fails.
  EXPECT_EQ(editors::ListarPlantillas(), (std::vector<std::string>{"bachillerato", "general", "primaria"}));
  ::chmod(dir.file("plantillas/solo_lectura").c_str(), 0755);
}

TEST_F(TemplateTest, AFolderIsResolvedInsidePlantillasOnly) {
  fs::create_directories(dir.file("fuera"));
  fs::create_directory_symlink(dir.file("fuera"), dir.file("plantillas/enlace"));
  // The look-up ignores case: "GENERAL" resolves to the existing "general" folder. A name with no
  // folder still resolves to a path inside the canonical store, so it can be created.
  EXPECT_EQ(editors::RutaPlantilla("GENERAL"), fs::canonical(dir.file("plantillas/general")).string());
  EXPECT_EQ(editors::RutaPlantilla("nueva"), fs::canonical(dir.file("plantillas")).string() + "/nueva");
  EXPECT_FALSE(editors::RutaPlantilla("enlace"));  // a link that leads out of the store
  EXPECT_FALSE(editors::RutaPlantilla(".."));
  EXPECT_FALSE(editors::RutaPlantilla("../fuera"));
}

// A missing current template falls back to the first listed name. The stored setting stays
// "borrada", and an empty list yields an empty name.
TEST_F(TemplateTest, AMissingCurrentTemplateFallsBackToTheFirstListed) {
  Plantilla("bachillerato", {});
  editors::FijarPlantillaActual("borrada");
  EXPECT_EQ(editors::PlantillaAAbrir(editors::ListarPlantillas()), "bachillerato");
  EXPECT_STREQ(shell::PlantillaActual, "borrada");
  editors::FijarPlantillaActual("general");
  EXPECT_EQ(editors::PlantillaAAbrir(editors::ListarPlantillas()), "general");
  EXPECT_EQ(editors::PlantillaAAbrir({}), "");
}

// Files of the store root are copied into the new folder only where the folder lacks them. The
// template's own NomAsgpl.dbf is kept, EXTRA.MDX comes along, and notas.txt is not copied.
TEST_F(TemplateTest, CreationCopiesTheBaseFilesAndKeepsWhatTheFolderHas) {
  dir.write("plantillas/EXTRA.MDX", "indice");
  dir.write("plantillas/notas.txt", "no es base");
  dir.write("plantillas/eso/NomAsgpl.dbf", "propia");
  const editors::TCreacionPlantilla r = editors::CrearPlantilla("eso");
  EXPECT_EQ(r.resultado, editors::TResultadoCrear::Creada);
  EXPECT_EQ(dir.read("plantillas/eso/NomAsgpl.dbf"), "propia");
  EXPECT_EQ(dir.read("plantillas/eso/NivCurPl.dbf"), dir.read("plantillas/NivCurPl.dbf"));
  EXPECT_EQ(dir.read("plantillas/eso/AsigCurPl.DBF"), dir.read("plantillas/AsigCurPl.DBF"));
  EXPECT_EQ(dir.read("plantillas/eso/EXTRA.MDX"), "indice");
  EXPECT_FALSE(fs::exists(dir.file("plantillas/eso/notas.txt")));
  // A name already there in another case completes that folder.
  EXPECT_EQ(editors::CrearPlantilla("ESO").nombre, "eso");
  // The second creation reuses the "eso" folder; no "ESO" folder appears beside it.
  EXPECT_FALSE(fs::exists(dir.file("plantillas/ESO")));
}

// Every unsafe name returns NombreNoValido, and no folder appears outside the store or in the
// listing.
TEST_F(TemplateTest, AnUnsafeNameCreatesNothing) {
  const auto antes = editors::ListarPlantillas();
  for (const char* nombre : {"..", "../fuera", "a/b", "/tmp/x", "", "x\\y"})
    EXPECT_EQ(editors::CrearPlantilla(nombre).resultado, editors::TResultadoCrear::NombreNoValido) << nombre;
  EXPECT_FALSE(fs::exists(dir.file("fuera")));
  EXPECT_FALSE(fs::exists(dir.file("plantillas/a")));
  EXPECT_EQ(editors::ListarPlantillas(), antes);
}

// Creation rebuilds a removed store folder before it makes the template inside it.
TEST_F(TemplateTest, AStoreWithoutItsFolderGetsOne) {
  fs::remove_all(dir.file("plantillas"));
  EXPECT_EQ(editors::CrearPlantilla("nueva").resultado, editors::TResultadoCrear::Creada);
  EXPECT_TRUE(fs::is_directory(dir.file("plantillas/nueva")));
}

// Each name is saved into a settings image, then that image is applied over "otra". An escaping
// name comes back empty, while "general" is restored. The memset clears bytes left behind by a
// longer earlier name.
TEST_F(TemplateTest, ASettingsFileCannotPointTheCurrentTemplateOutside) {
  for (const char* nombre : {"../../fuera", "general"}) {
    std::memset(shell::PlantillaActual, 0, sizeof shell::PlantillaActual);
    std::strcpy(shell::PlantillaActual, nombre);
    const std::string imagen = shell::ImagenConfiguracion(1);
    std::memset(shell::PlantillaActual, 0, sizeof shell::PlantillaActual);
    std::strcpy(shell::PlantillaActual, "otra");
    shell::AplicarConfiguracion({true, imagen}, 1);
    EXPECT_STREQ(shell::PlantillaActual, std::strcmp(nombre, "general") == 0 ? "general" : "") << nombre;
  }
}

// The base files shipped with the program: tables of the three layouts,
// empty directly in plantillas (a new template starts from them), filled in
// its template general (tests/editors/template_general_test.cpp).
TEST(BasePlantillas, ShippedTablesHaveTheTemplateLayouts) {
  // The three base tables, each paired with the layout the editor gives that table.
  const std::pair<const char*, database::TEsquemaTabla> tablas[] = {{"NomAsgpl.dbf", editors::EsquemaNomAsgPl()},
                                                                     {"NivCurPl.dbf", editors::EsquemaNivCurPl()},
                                                                     {"AsigCurPl.DBF", editors::EsquemaAsigCurPl()}};
  // Both the empty base in plantillas and the filled "general" template must match, field by
  // field, in name, type and width.
  for (const char* carpeta : {"/data/plantillas", "/data/plantillas/general"}) {
    platform::DbfDatabase db(std::string(TESALUMA_SOURCE_DIR) + carpeta);
    for (const auto& [tabla, esquema] : tablas) {
      SCOPED_TRACE(std::string(carpeta) + "/" + tabla);
      const platform::DbfStructure s = db.structure(tabla);
      ASSERT_EQ(s.fields.size(), esquema.campos.size());
      for (size_t i = 0; i < s.fields.size(); ++i) {
        EXPECT_EQ(s.fields[i].name, esquema.campos[i].name);
        EXPECT_EQ(s.fields[i].type, esquema.campos[i].type);
        EXPECT_EQ(s.fields[i].width, esquema.campos[i].width);
      }
      platform::DbfCursor c(db, tabla);
      c.open();
      // A table is empty exactly when it lies in the base folder; the tables of "general" must
      // hold records.
      EXPECT_EQ(c.recordCount() == 0, std::string(carpeta) == "/data/plantillas");
    }
  }
}

}  // namespace

namespace {

// A template whose table is no file (a FIFO, a folder) or is larger than
// any table is refused before the table is read, with a message that names
// the table; a FIFO does not keep the opening waiting.
TEST_F(TemplateTest, ATableThatIsNoFileOrTooLargeRefusesItsTemplateByName) {
  const struct {
    const char* name;
    const char* kind;
    const char* message;  // after the path, or before it
  } cases[] = {
      {"a FIFO", "fifo", " no es un archivo"},
      {"a folder", "folder", " no es un archivo"},
      {"a table larger than any", "large", "El archivo "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each broken case gets its own template, and its NivCurPl.dbf is replaced by a FIFO, a folder
    // or an oversized file.
    const std::string nombre = std::string("rota_") + c.kind;
    Plantilla(nombre, {{"MAT"}});
    const std::string tabla = dir.file("plantillas/" + nombre + "/NivCurPl.dbf");
    ASSERT_TRUE(fs::remove(tabla));
    // The guard holds the FIFO. released() staying false shows the open never blocked waiting on
    // it.
    std::unique_ptr<testsupport::FifoGuard> fifo;
    if (std::string(c.kind) == "fifo") fifo = std::make_unique<testsupport::FifoGuard>(tabla);
    if (std::string(c.kind) == "folder") fs::create_directory(tabla);
    if (std::string(c.kind) == "large") {
      // The file is grown with resize_file to one byte past platform::maxTableFileBytes, without
      // writing that content.
      std::ofstream(tabla).close();
      fs::resize_file(tabla, platform::maxTableFileBytes + 1);
    }
    // The boxes are cleared so that each case must give exactly one message.
    ui->boxes.clear();
    EXPECT_FALSE(editors::AbrirPlantillaElegida(*data, nombre));
    if (fifo) {
      EXPECT_FALSE(fifo->released()) << "the template waited on the FIFO";
    }
    ASSERT_EQ(ui->boxes.size(), 1u);
    const std::string text = platform::cp1252ToUtf8(ui->boxes[0].text);
    // rfind(..., 0) == 0 tests for a prefix. The oversized table's message starts with "El archivo
    // <path> es demasiado grande ("; the others start with the path, then " no es un archivo".
    if (std::string(c.message) == "El archivo ")
      EXPECT_EQ(text.rfind("El archivo " + tabla + " es demasiado grande (", 0), 0u) << text;
    else
      EXPECT_EQ(text.rfind(tabla + c.message, 0), 0u) << text;
  }
  // A sound template still opens, with nothing said.
  Plantilla("sana", {{"MAT"}});
  ui->boxes.clear();
  // A sound template, built the same way, opens and shows no box. This shows the refusals came
  // from the broken table alone.
  EXPECT_TRUE(editors::AbrirPlantillaElegida(*data, "sana"));
  EXPECT_TRUE(ui->boxes.empty());
}

}  // namespace
