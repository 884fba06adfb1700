#pragma once
// The template editor and the addition dialogs over a temporary start
// folder: the data module, fresh working tables, the shipped template base
// seeded as at start-up, recorded message boxes, and builders of template
// contents and of rows of the working tables.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/data_mod.h"
#include "platform/core/ui_services.h"
#include "support/temp_folder.h"

namespace testsupport {

// One subject of a level and course: abbreviation, block ("C" or "O"),
// hours and sessions.
struct AsigPlantilla {
  const char* abrev;
  const char* bloque = "C";
  const char* nhoras = "";
  const char* sesiones = "";
};

// A subject name of a template: abbreviation, long abbreviation, name.
struct NombrePlantilla {
  const char* abrev;
  const char* abrev8 = "";
  const char* nombre = "";
};

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A template folder made from the base files, holding the given names
  // and one level and course with its subjects (none when nivel is empty).
  void Plantilla(const std::string& nombre, const std::vector<NombrePlantilla>& nombres, const char* nivel = "",
                 const char* curso = "", const std::vector<AsigPlantilla>& asignaturas = {});
  // Adds a level and course with its subjects to a template.
  void Curso(const std::string& plantilla, const char* nivel, const char* curso,
             const std::vector<AsigPlantilla>& asignaturas);

  // The values of a field in every row of a working table (physical order),
  // and of the rows whose field campo equals valor.
  std::vector<std::string> Columna(const char* tabla, const char* campo);
  std::vector<std::string> ColumnaDonde(const char* tabla, const char* campo, const char* donde,
                                        const std::string& valor);
  // The same for a table of a template.
  std::vector<std::string> ColumnaPlantilla(const std::string& plantilla, const char* tabla, const char* campo);

  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  std::unique_ptr<database::TDataMod> data;
};

}  // namespace testsupport
