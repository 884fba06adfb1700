// The rows of the subject timetable, built from hand-made sessions of the
// model: one row per printed period, one line per session in its day's text.
#include <gtest/gtest.h>

#include <string>

#include "model/tables.h"
#include "model/time_grid.h"
#include "printing/core/subject_timetable.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

namespace {

using model::SinValor;
using model::Variable;

// Each test starts from a model reset by ResetModel, holding two subject names, two teachers, one
// group and one room, whose indices the fields keep; Session then appends hand-made sessions after
// the last one.
class SubjectTimetableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();  // 5 days x 6 hours, whole-hour mode
    mat = testsupport::AddSubjectName("MAT", "Matematicas");
    len = testsupport::AddSubjectName("LEN", "Lengua");
    ana = testsupport::AddTeacher("ANA", "Ana Ruiz");
    luis = testsupport::AddTeacher("LUI", "Luis Gil");
    g1a = testsupport::AddGroup("1A", "ESO", "1", "A");
    a1 = testsupport::AddRoom("A1");
  }
  // A session of subject asig at day d, cell k (k < 0: unplaced).
  int Session(int asig, int prof, int grupo, int aula, int dia, int k) {
    // UltimaSesion indexes the last session, so the pre-increment takes the next free slot; the
    // struct is cleared so fields left from earlier sessions do not leak in.
    const int s = ++model::UltimaSesion;
    model::TSesion& ses = model::Sesiones[s];
    ses = model::TSesion{};
    ses.Linea = 0;
    ses.NombreAsig = asig;
    ses.Profesor = prof;
    ses.Grupo = grupo;
    ses.Aula = aula;
    // With nothing chosen or reassigned, the printed text falls back on the session's own teacher
    // and room.
    ses.ProfesorElegido = ses.AulaElegida = SinValor;
    ses.GrupoReasignado = ses.ProfesorReasignado = ses.AulaReasignada = SinValor;
    // k counts half-hour periods: in whole-hour mode even cells are printed hours, so k = 4 lands
    // in the third hour's row (N = 4).
    ses.Celda = k < 0 ? model::NoColocada : model::CeldaDeDiaFranja(dia, k);
    return s;
  }
  // A successful build is expected; the rows come back by value, ready to compare.
  printing::THorarioAsignatura Build(const char* abrev = "MAT") {
    printing::THorarioAsignatura h;
    EXPECT_TRUE(printing::ConstruirHorarioAsignatura(abrev, h));
    return h;
  }
  int mat = 0, len = 0, ana = 0, luis = 0, g1a = 0, a1 = 0;
};

TEST_F(SubjectTimetableTest, ARowPerPrintedPeriod) {
  printing::THorarioAsignatura h = Build();
  EXPECT_EQ(h.NombreAsignatura, "Matematicas");
  ASSERT_EQ(h.Filas.size(), 6U);
  // In whole-hour mode row i stands for period 2i and prints hour i + 1: row 2 is N = 4, "3".
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(h.Filas[static_cast<size_t>(i)].N, 2 * i);
    EXPECT_EQ(h.Filas[static_cast<size_t>(i)].Hora, std::to_string(i + 1));
  }
  EXPECT_EQ(h.MaxSesionesCelda, 0);

  // Half-hour mode prints every period, giving 12 rows with N = i; the flag is set back
  // afterwards.
  model::MediasHoras = 1;
  h = Build();
  ASSERT_EQ(h.Filas.size(), 12U);
  EXPECT_EQ(h.Filas[11].N, 11);
  EXPECT_EQ(h.Filas[11].Hora, "12");
  model::MediasHoras = 0;
}

TEST_F(SubjectTimetableTest, TheTextOfASession) {
  struct Caso {
    int prof, grupo, aula;
    const char* texto;
  };
  // Group and room go in parentheses joined by "-"; with no teacher the text keeps its leading
  // space.
  const Caso casos[] = {
      {ana, g1a, a1, "Ana Ruiz (1A-A1)"},
      {ana, g1a, SinValor, "Ana Ruiz (1A)"},
      {ana, SinValor, a1, "Ana Ruiz (A1)"},
      {ana, SinValor, SinValor, "Ana Ruiz"},
      {SinValor, g1a, a1, " (1A-A1)"},
      // An indeterminate room without a chosen one is unknown.
      {ana, g1a, Variable, "Ana Ruiz (1A)"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(printing::TextoSesionAsignatura(Session(mat, c.prof, c.grupo, c.aula, 0, 0)), c.texto);

  // The teacher chosen at placement, and a reassigned one before the own.
  int s = Session(mat, Variable, g1a, a1, 0, 0);
  // A Variable teacher prints the one chosen at placement; on the next session a reassigned
  // teacher replaces Ana.
  model::Sesiones[s].ProfesorElegido = luis;
  EXPECT_EQ(printing::TextoSesionAsignatura(s), "Luis Gil (1A-A1)");
  s = Session(mat, ana, g1a, a1, 0, 0);
  model::Sesiones[s].ProfesorReasignado = luis;
  EXPECT_EQ(printing::TextoSesionAsignatura(s), "Luis Gil (1A-A1)");
}

TEST_F(SubjectTimetableTest, SessionsGoToTheirDayAndPeriod) {
  // Three sessions at Tuesday's third hour, one at Friday's first.
  for (int i = 0; i < 3; ++i) Session(mat, ana, g1a, SinValor, 1, 4);
  // Friday is day 4, and k = 0 is the first hour's row.
  Session(mat, luis, SinValor, a1, 4, 0);
  // Not in the printout: another subject, an unplaced session, one on the
  // second half of an hour in whole-hour mode.
  Session(len, ana, g1a, a1, 0, 0);
  // k < 0 leaves the session unplaced; k = 3 is an odd cell, the second half of an hour.
  Session(mat, ana, g1a, a1, 0, -1);
  Session(mat, ana, g1a, a1, 0, 3);
  const printing::THorarioAsignatura h = Build();
  // The fullest cell, Tuesday's third hour, holds three sessions.
  EXPECT_EQ(h.MaxSesionesCelda, 3);
  // Each session adds its own line ending in CRLF, in the order the sessions were made.
  EXPECT_EQ(h.Filas[2].Dia[1], "Ana Ruiz (1A)\r\nAna Ruiz (1A)\r\nAna Ruiz (1A)\r\n");
  EXPECT_EQ(h.Filas[0].Dia[4], "Luis Gil (A1)\r\n");
  EXPECT_EQ(h.Filas[0].Dia[0], "");
  EXPECT_EQ(h.Filas[1].Dia[0], "");
}

TEST_F(SubjectTimetableTest, TheSixthAndSeventhDaysAreKept) {
  // With seven days, day 6 at k = 10 lands in row 5 (10 / 2) under the seventh day's text.
  model::NumDias = 7;
  Session(mat, ana, g1a, a1, 6, 10);
  const printing::THorarioAsignatura h = Build();
  EXPECT_EQ(h.Filas[5].Dia[6], "Ana Ruiz (1A-A1)\r\n");
}

TEST_F(SubjectTimetableTest, AnEmptyOrUnknownAbbreviationBuildsNothing) {
  // The abbreviation must match exactly: lowercase "mat" finds nothing, and a failed build leaves
  // no rows.
  for (const char* abrev : {"", "XYZ", "mat"}) {
    printing::THorarioAsignatura h;
    EXPECT_FALSE(printing::ConstruirHorarioAsignatura(abrev, h)) << abrev;
    EXPECT_TRUE(h.Filas.empty());
  }
}

TEST_F(SubjectTimetableTest, TheTableHoldsTheRowsAndTheirMemoLines) {
  testsupport::TempStartFolder dir;
  platform::DbfDatabase db(dir.path());
  // A file already at that name must be replaced by the new table.
  dir.write("horarioasig.dbf", "an older file");
  Session(mat, ana, g1a, a1, 1, 2);
  Session(mat, luis, g1a, SinValor, 1, 2);
  printing::EscribirTablaHorarioAsignatura(db, Build());

  platform::DbfCursor t(db, "horarioasig.dbf");
  // The N index orders the records by period.
  t.setIndexName("N");
  t.open();
  std::vector<int> ns;
  for (t.first(); !t.eof(); t.next()) ns.push_back(t.asInt(t.fieldIndexChecked("N")));
  EXPECT_EQ(ns, (std::vector<int>{0, 2, 4, 6, 8, 10}));
  t.first();
  t.next();
  // Only the first character is compared, since the stored hour text may be padded.
  EXPECT_EQ(t.text(t.fieldIndexChecked("HORA")).substr(0, 1), "2");
  // The day fields are numbered from 1, so DIA2 is Tuesday (day 1).
  EXPECT_EQ(t.text(t.fieldIndexChecked("DIA2")), "Ana Ruiz (1A-A1)\r\nLuis Gil (1A)\r\n");
  EXPECT_EQ(t.text(t.fieldIndexChecked("DIA1")), "");
}

}  // namespace
