/*
 * Sets up template tests over a test folder holding a copy of the shipped template base and a
 * fresh working database. SetUp resets the model and the shared template state before creating the
 * working tables. Plantilla writes a template folder from copies of three base tables and fills
 * its subject names; Curso adds a level and course with its subjects to such a folder. The Columna
 * helpers read one field back, from the working database or from a template folder, all through
 * Leer. Curso opens tables that Plantilla copies, so a template's folder must be made first.
 */
#include "template_fixture.h"

#include <cstring>
#include <filesystem>

#include "database/core/working_tables.h"
#include "editors/templates_form.h"
#include "model/data_preparation.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "shell/core/settings_file.h"
#include "support/small_schools.h"

namespace fs = std::filesystem;

namespace testsupport {

// The shared template globals are cleared so that nothing from the previous test carries over.
void TemplateTest::SetUp() {
  ResetModel();
  model::PrepararDatosActivo = 1;
  std::memset(shell::PlantillaActual, 0, sizeof shell::PlantillaActual);
  editors::TablaPlActual = nullptr;
  editors::CampoOrdenPl.clear();
  fs::create_directories(platform::vtempFolder());
  // The shipped template base, as start-up seeds the start folder with it.
  fs::copy(fs::path(TESALUMA_SOURCE_DIR) / "data" / "plantillas", dir.file("plantillas"),
           fs::copy_options::recursive);
  // The working database is created only after the template base is in place, and the tables after
  // it.
  data = std::make_unique<database::TDataMod>();
  database::CrearTablasTrabajo();
}

// The database is released first, then the current template name is cleared for the next test.
void TemplateTest::TearDown() {
  data.reset();
  std::memset(shell::PlantillaActual, 0, sizeof shell::PlantillaActual);
}

void TemplateTest::Plantilla(const std::string& nombre, const std::vector<NombrePlantilla>& nombres,
                             const char* nivel, const char* curso, const std::vector<AsigPlantilla>& asignaturas) {
  const fs::path carpeta = fs::path(dir.file("plantillas")) / nombre;
  fs::create_directories(carpeta);
  // Each new template starts from copies of the base tables, overwriting any copy already there.
  for (const char* t : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.DBF"})
    fs::copy_file(fs::path(dir.file("plantillas")) / t, carpeta / t, fs::copy_options::overwrite_existing);
  platform::DbfDatabase db(carpeta.string());
  platform::DbfCursor n(db, "NomAsgpl.dbf");
  n.open();
  int numero = 0;
  for (const NombrePlantilla& x : nombres) {
    n.append();
    // Names are numbered from 1 in the given order; weight, colours and style are fixed for every
    // name.
    n.setInt("N", ++numero);
    n.setText("ABREV", x.abrev);
    // The abbreviation is written as given, while the short name and the name are converted from
    // UTF-8 to CP1252.
    n.setText("ABREV8", platform::utf8ToCp1252(x.abrev8));
    n.setText("NOMBRE", platform::utf8ToCp1252(x.nombre));
    n.setInt("POND", 2);
    n.setText("COLORFONDO", "255");
    n.setInt("ESTILOFOND", 1);
    n.setText("COLORFUENT", "65280");
    n.post();
  }
  n.close();
  // An empty level leaves the template with names only.
  if (*nivel) Curso(nombre, nivel, curso, asignaturas);
}

void TemplateTest::Curso(const std::string& plantilla, const char* nivel, const char* curso,
                         const std::vector<AsigPlantilla>& asignaturas) {
  platform::DbfDatabase db((fs::path(dir.file("plantillas")) / plantilla).string());
  platform::DbfCursor nc(db, "NivCurPl.dbf");
  nc.open();
  nc.append();
  nc.setText("NIVEL", nivel);
  nc.setText("CURSO", curso);
  // The course key is level and course joined, so "ESO" and "1" give "ESO1"; each subject row
  // repeats it.
  nc.setText("NIVCUR", std::string(nivel) + curso);
  nc.post();
  nc.close();
  platform::DbfCursor a(db, "AsigCurPl.DBF");
  a.open();
  int numero = 0;
  for (const AsigPlantilla& x : asignaturas) {
    a.append();
    a.setInt("N", ++numero);
    a.setText("NIVCUR", std::string(nivel) + curso);
    a.setText("ABREV", x.abrev);
    a.setText("BLOQUE", x.bloque);
    a.setText("NHORAS", x.nhoras);
    a.setText("SESIONES", x.sesiones);
    a.post();
  }
  a.close();
}

namespace {

// Returns the field's text for each visible row, filtered when donde is given, in which case valor
// must point to a value.
std::vector<std::string> Leer(platform::DbfDatabase& db, const char* tabla, const char* campo, const char* donde,
                              const std::string* valor) {
  platform::DbfCursor t(db, tabla);
  t.open();
  std::vector<std::string> r;
  const int f = t.fieldIndexChecked(campo);
  // A w of -1 means no filter, so every visible row is read.
  const int w = donde ? t.fieldIndexChecked(donde) : -1;
  for (uint32_t fila : t.visibleRows())
    if (w < 0 || t.textAt(fila, w) == *valor) r.push_back(t.textAt(fila, f));
  return r;
}

}  // namespace

std::vector<std::string> TemplateTest::Columna(const char* tabla, const char* campo) {
  return Leer(data->Database, tabla, campo, nullptr, nullptr);
}

std::vector<std::string> TemplateTest::ColumnaDonde(const char* tabla, const char* campo, const char* donde,
                                                    const std::string& valor) {
  return Leer(data->Database, tabla, campo, donde, &valor);
}

std::vector<std::string> TemplateTest::ColumnaPlantilla(const std::string& plantilla, const char* tabla,
                                                        const char* campo) {
  // The template's own folder is opened as a separate database.
  platform::DbfDatabase db((fs::path(dir.file("plantillas")) / plantilla).string());
  return Leer(db, tabla, campo, nullptr, nullptr);
}

}  // namespace testsupport
