// Completing the teacher-subject rows that lines with an indeterminate
// teacher need.
#include <gtest/gtest.h>

#include <cstring>

#include "database/core/teacher_subjects.h"
#include "model/tables.h"
#include "support/small_schools.h"

using namespace model;

// Traces the needed rows: the MAT lines in 1A and 1B (ESO 1) share one row, the MAT line in 2A
// (ESO 2) needs a second row, and the LEN line in 1A is already served by row 1. The LEN line with
// an empty group and the MAT line with teacher P1 add nothing, so exactly two rows are filled.
TEST(AsegurarAsigProfIndet, AddsOneRowPerMissingSubjectLevelAndCourse) {
  testsupport::ResetModel();
  testsupport::AddSubjectName("MAT");
  testsupport::AddSubjectName("LEN");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddGroup("1B", "ESO", "1", "B");
  testsupport::AddGroup("2A", "ESO", "2", "A");
  testsupport::AddTeacher("P1");
  // LEN in ESO 1 has its row already; a free row sits before it.
  testsupport::AddTeacherSubjectRow("XX", "ESO", "1", {});
  // Row 0 stays counted but is marked free, so the function can fill it without raising
  // NumAsigProf.
  AsigProfs[0].Id = SinValor;
  testsupport::AddTeacherSubjectRow("LEN", "ESO", "1", {{"P1", 2}});
  // Index 1 is the second name added, LEN, in the same way that row 0 is expected to end with
  // index 0 for MAT.
  AsigProfs[1].IndNombreAsig = 1;
  for (const char* grupo : {"1A", "1B", "2A"})
    testsupport::AddLine({.asig = "MAT", .grupo = grupo, .prof = "*", .nhoras = "1", .sesi = "1"});
  testsupport::AddLine({.asig = "LEN", .grupo = "1A", .prof = "*", .nhoras = "1", .sesi = "1"});
  testsupport::AddLine({.asig = "LEN", .grupo = "", .prof = "*", .nhoras = "1", .sesi = "1"});
  testsupport::AddLine({.asig = "MAT", .grupo = "2A", .prof = "P1", .nhoras = "1", .sesi = "1"});

  dataentry::AsegurarAsigProfIndet();

  // MAT ESO 1 takes the free row 0, MAT ESO 2 the next free row 2.
  ASSERT_EQ(3, NumAsigProf);
  EXPECT_EQ(0, AsigProfs[0].Id);
  EXPECT_STREQ("MAT", AsigProfs[0].ASIG);
  EXPECT_EQ(0, AsigProfs[0].IndNombreAsig);
  EXPECT_STREQ("ESO", AsigProfs[0].NIVEL);
  EXPECT_STREQ("1", AsigProfs[0].CURSO);
  EXPECT_EQ(2, AsigProfs[2].Id);
  EXPECT_STREQ("2", AsigProfs[2].CURSO);
  // Row 3 is still free, which shows that no third row was written past the count.
  EXPECT_EQ(SinValor, AsigProfs[3].Id);

  // Run again: nothing more to add.
  dataentry::AsegurarAsigProfIndet();
  // The second call finds both rows and adds none, so repeated calls are idempotent.
  EXPECT_EQ(3, NumAsigProf);
}

// Every row has a real Id and the count is at MaxAsigProf, so the missing MAT ESO 1 row has
// nowhere to go and the count must not grow.
TEST(AsegurarAsigProfIndet, StopsWhenEveryRowIsInUse) {
  testsupport::ResetModel();
  testsupport::AddSubjectName("MAT");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  for (int r = 0; r < MaxAsigProf; ++r) AsigProfs[r].Id = r;
  NumAsigProf = MaxAsigProf;
  testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "*", .nhoras = "1", .sesi = "1"});
  dataentry::AsegurarAsigProfIndet();
  EXPECT_EQ(MaxAsigProf, NumAsigProf);
  // Frees the rows again and zeroes the count, because the table is global and outlives this test.
  for (int r = 0; r < MaxAsigProf; ++r) AsigProfs[r].Id = SinValor;
  NumAsigProf = 0;
}
