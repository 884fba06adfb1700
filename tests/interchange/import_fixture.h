#pragma once
// A start folder with empty working tables and an exchange folder, and a
// quick way to write a source table there: the fixtures of the import tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/dbf_format.h"
#include "platform/core/dbf_table.h"
#include "platform/core/ui_services.h"
#include "support/temp_folder.h"

namespace testsupport {

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // Creates table nombre in db with the fields and rows (texts in field
  // order; numbers as their text, logical fields "T"/"F").
  static void Table(platform::DbfDatabase& db, const std::string& nombre,
                    const std::vector<platform::DbfField>& campos,
                    const std::vector<std::vector<std::string>>& filas);
  // The rows of a table as field -> text, in physical order.
  static std::vector<std::vector<std::string>> Read(platform::DbfDatabase& db, const std::string& nombre,
                                                    const std::vector<std::string>& campos);

  platform::ScopedRecordingUi ui;
  std::unique_ptr<TempStartFolder> inicio;
  std::unique_ptr<platform::DbfDatabase> vtemp;    // the exchange folder
  std::unique_ptr<platform::DbfDatabase> trabajo;  // the working tables
};

// Short forms of the field makers.
inline platform::DbfField C(const char* n, int w) { return platform::charField(n, w); }
inline platform::DbfField N(const char* n, int w = 6) { return platform::numericField(n, w, 0); }
inline platform::DbfField F(const char* n) { return platform::floatField(n, 10, 2); }
inline platform::DbfField L(const char* n) { return platform::logicalField(n); }

}  // namespace testsupport
