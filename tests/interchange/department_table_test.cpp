// The department lines' working table: copy to and from memory, the filter
// of one department, totals and the mark of the lines shown.
#include <gtest/gtest.h>

#include <cstring>

#include "database/core/data_module_core.h"
#include "database/core/entity_tables.h"
#include "interchange/core/department_lines.h"
#include "interchange/core/department_table.h"
#include "model/tables.h"
#include "support/department_lines.h"
#include "support/error_rows.h"
#include "support/small_schools.h"

using namespace model;

namespace {

// Fixture: two teachers whose departments differ only in case, one name holding a quote, and the
// teacher table filled before each test. tablas_ keeps an error table for the whole test.
class DepartmentTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    testsupport::ClearDepartmentLines();
    testsupport::AddSubjectName("MAT");
    p1_ = testsupport::AddTeacher("P1");
    std::strcpy(Profesores[p1_].DEPART, "O'NEILL");
    std::strcpy(Profesores[testsupport::AddTeacher("P2")].DEPART, "o'neill");
    dataentry::LlenarTablaProf();
  }

  // A department line of dep (groups A,B,C); slot 1 is P1 with every group.
  int Linea(const char* dep, const char* nhoras, int ngrupos, bool marca = true) {
    // Every line lists groups A, B and C, type G, with P1 alone holding ngrupos groups.
    return testsupport::AddDepartmentLine({.depart = dep, .marca = marca, .nhoras = nhoras, .tipo = 'G',
                                           .ngrupos = ngrupos, .grupos = "A,B,C",
                                           .profesores = {{"P1", ngrupos, "A,B,C"}}});
  }

  testsupport::ScopedErrorTable tablas_;
  int p1_ = 0;
};

TEST_F(DepartmentTableTest, FillAndStoreKeepEveryFieldAndDropUnknownTeachersGroups) {
  Linea("O'NEILL", "3", 3);
  const int otra = Linea("MATES", "2", 1, false);
  interchange::LlenarTablaAsigDepart();
  platform::DbfCursor& t = database::ModuloDatos->TablaAsigDepart;
  ASSERT_EQ(t.recordCount(), 2);
  t.first();
  // An empty teacher slot shows its group count as "0".
  EXPECT_EQ(t.text("NGR3"), "0");  // an empty slot writes "0"
  // The user types a teacher no one has, with groups.
  t.edit();
  t.setText("PR2", "ZZ");
  t.setText("NGR2", "2");
  t.setText("GR2", "A,B");
  ASSERT_TRUE(t.post());
  // The other line is copied before the store to show it comes back unchanged.
  const TAsigDepart antes = AsigDeparts[otra];

  interchange::GuardarAsigDeparts();
  ASSERT_EQ(NumAsigDepart, 2);
  const TAsigDepart& d = AsigDeparts[0];
  EXPECT_STREQ(d.DEPART, "O'NEILL");
  EXPECT_EQ(d.IndPR[0], p1_);
  EXPECT_EQ(d.NGR[0], 3);
  EXPECT_STREQ(d.GR[0], "A,B,C");
  EXPECT_STREQ(d.PR[1], "ZZ");
  // The unknown teacher keeps his code but gets no index, and his count and groups are dropped.
  EXPECT_EQ(d.IndPR[1], SinValor);
  EXPECT_EQ(d.NGR[1], 0);
  EXPECT_STREQ(d.GR[1], "");
  EXPECT_EQ(d.TIPO, 'G');
  // FilaAsigDepart maps record 0 to table row 1.
  EXPECT_EQ(interchange::FilaAsigDepart[0], 1);
  EXPECT_EQ(std::memcmp(&AsigDeparts[otra], &antes, sizeof antes), 0);

  // Refilling shows the dropped groups: the unknown code stays, with count 0 and no groups.
  interchange::LlenarTablaAsigDepart();
  t.first();
  EXPECT_EQ(t.text("PR2"), "ZZ");
  EXPECT_EQ(t.text("NGR2"), "0");
  EXPECT_EQ(t.text("GR2"), "");
}

TEST_F(DepartmentTableTest, TotalsShowHalvesAndMemoryKeepsWholeHours) {
  Linea("O'NEILL", "3\xBD", 3);
  Linea("O'NEILL", "1", 2);
  Linea("MATES", "5", 4);
  interchange::LlenarTablaAsigDepart();
  platform::DbfCursor& t = database::ModuloDatos->TablaAsigDepart;
  // The quote in the name must not break the filter, and the lower-case "o'neill" teacher's lines
  // are not in it. Only the two O'NEILL lines pass.
  t.setFilter(interchange::FiltroDepartamento("O'NEILL"));
  t.setFiltered(true);
  EXPECT_EQ(t.recordCount(), 2);  // the quote is part of the name
  // Total of hours times groups over the rows shown: 3½ × 3 + 1 × 2 = 10.5 + 2 = 12.5; the MATES
  // line is outside the filter.
  EXPECT_DOUBLE_EQ(interchange::CalcularTotalesDepart(t), 12.5);
  t.first();
  EXPECT_DOUBLE_EQ(t.asFloat("THORAS"), 10.5);
  interchange::GuardarAsigDeparts();
  // The table shows 10.5 for the first line, but memory keeps whole hours, so 10.
  EXPECT_EQ(AsigDeparts[0].THORAS, 10);
  EXPECT_TRUE(t.isFiltered());  // the filter is back after the store
  EXPECT_EQ(t.recordCount(), 2);
  EXPECT_EQ(interchange::ContarProfesoresDepart("O'NEILL"), 1);  // exact case
}

// Marking goes through the filtered table, so only the O'NEILL line is marked and unmarked; the
// MATES line keeps false.
TEST_F(DepartmentTableTest, MarkingChangesOnlyTheLinesShown) {
  Linea("O'NEILL", "3", 3, false);
  Linea("MATES", "3", 3, false);
  interchange::LlenarTablaAsigDepart();
  platform::DbfCursor& t = database::ModuloDatos->TablaAsigDepart;
  t.setFilter(interchange::FiltroDepartamento("O'NEILL"));
  t.setFiltered(true);
  interchange::MarcarLineasDepart(t, true);
  EXPECT_TRUE(AsigDeparts[0].MARCA);
  EXPECT_FALSE(AsigDeparts[1].MARCA);
  interchange::MarcarLineasDepart(t, false);
  EXPECT_FALSE(AsigDeparts[0].MARCA);
}

}  // namespace
