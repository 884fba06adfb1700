// Merging two timetable documents into the model: the combined day, shared
// records, connection numbers, repeated lines, references that lead nowhere
// and the files that are refused with the model left as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "database/core/error_table.h"
#include "editors/core/data_validation.h"
#include "interchange/core/timetable_merge.h"
#include "merge_documents.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "support/connection_grids.h"
#include "support/document_bytes.h"
#include "support/error_rows.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/session_building.h"
#include "support/small_schools.h"

using namespace model;
using testsupport::AddLine;
using testsupport::LineIndex;
using testsupport::SessionsOfLine;
using testsupport::TeacherIndex;

namespace {

bool StartsWith(const std::string& texto, const std::string& inicio) { return texto.rfind(inicio, 0) == 0; }

class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    PrepararDatosActivo = 1;
    editors::ValidacionActiva = 1;
  }

  // Merges a then b, the second timetable beginning at hour comienzo2 (after
  // the first's six hours by default).
  int Fundir(const std::string& a, const std::string& b, int comienzo2 = 7) {
    fusion.HorariosLeidos = 2;
    fusion.ComienzoHorario1 = 1;
    fusion.ComienzoHorario2 = comienzo2;
    return fusion.FundirImagenes(a, b, "uno.dat", "dos.dat");
  }

  std::string Boxes() const {
    std::string all;
    for (const auto& b : ui.recorder.boxes) all += b.text + "\n";
    return all;
  }

  testsupport::ScopedErrorTable errores;
  platform::ScopedRecordingUi ui;
  interchange::TFusionHorarios fusion;
};

// The cells of the placed sessions of a line, in session order.
std::vector<int> Cells(int linea) {
  std::vector<int> celdas;
  for (int s : SessionsOfLine(linea)) celdas.push_back(Sesiones[s].Celda);
  return celdas;
}

}  // namespace

TEST_F(MergeTest, TwoSixHourTimetablesMakeATwelveHourDayThatPassesTheChecks) {
  const std::string a = testsupport::FirstTimetable();
  // Where the first timetable's MAT 1A sessions are, in the twelve-hour day.
  std::vector<int> esperadas;
  for (int celda : Cells(LineIndex("MAT", "1A")))
    esperadas.push_back(celda < 0 ? celda : DiaDeCelda(celda) * 24 + FranjaDeCelda(celda));
  testsupport::BuildSecondTimetable();
  const std::string b = testsupport::DocumentImage();

  ASSERT_EQ(1, Fundir(a, b));
  EXPECT_EQ(12, NumHoras);
  EXPECT_EQ(5, NumDias);
  EXPECT_EQ(12, fusion.FinalCombinado);
  EXPECT_EQ(esperadas, Cells(LineIndex("MAT", "1A")));
  // Day 2, hour 1 of the second becomes day 2, hour 7; Monday's hours 2
  // and 5 become 8 and 11.
  EXPECT_EQ((std::vector<int>{CeldaDeDiaFranja(1, 12), CeldaDeDiaFranja(0, 14)}), Cells(LineIndex("MAT", "2A")));
  EXPECT_EQ(std::vector<int>{CeldaDeDiaFranja(0, 20)}, Cells(LineIndex("FIS", "2A")));
  EXPECT_EQ(0, fusion.SesionesDescartadas);
  EXPECT_TRUE(ui->boxes.empty()) << Boxes();
  EXPECT_TRUE(testsupport::CheckOccupancy());

  // The data check accepts the merged data.
  HacerComprobaciones = 1;
  ui->answers = {platform::Answer::Yes};
  ASSERT_EQ(1, ReservarFigurasOrdenacion());
  EXPECT_EQ(1, ComprobarDatos()) << Boxes();
  EXPECT_EQ(0, database::HayErrores);
  LiberarFigurasOrdenacion();
}

TEST_F(MergeTest, AStartPastHourTwentyDropsWhatFallsBeyond) {
  const std::string a = testsupport::FirstTimetable();
  testsupport::BuildSecondTimetable();
  const std::string b = testsupport::DocumentImage();

  ASSERT_EQ(1, Fundir(a, b, 18));
  EXPECT_EQ(20, NumHoras);
  // Hours 1 and 2 of the second become 18 and 19; its hour 5 would be 22.
  EXPECT_EQ((std::vector<int>{CeldaDeDiaFranja(1, 34), CeldaDeDiaFranja(0, 36)}), Cells(LineIndex("MAT", "2A")));
  EXPECT_EQ(std::vector<int>{NoColocada}, Cells(LineIndex("FIS", "2A")));
  // The free text of hour 1 moves to 18; that of hour 4 is gone.
  ASSERT_EQ(1, NumTextosLibres);
  EXPECT_EQ(CeldaDeDiaFranja(0, 34), TextosLibres[0].Celda);
  EXPECT_STREQ("TUTORIA", TextosLibres[0].TEXTO[0]);
  // PR9 avoided its hour 3 (now 20); its prohibited hour 6 is past the day.
  const TRecurso& pr9 = Profesores[TeacherIndex("PR9")];
  EXPECT_EQ(std::string(38, '.') + "pp", std::string(pr9.Cuadro, 40));
  EXPECT_EQ(std::string::npos, std::string(pr9.Cuadro, CeldasPorCapa).find('x'));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(MergeTest, ATeacherOfBothTimetablesIsOneRecordWithTheFirstsGrid) {
  const std::string a = testsupport::FirstTimetable();
  testsupport::BuildSecondTimetable();
  const std::string b = testsupport::DocumentImage();
  ASSERT_EQ(1, Fundir(a, b));

  EXPECT_EQ(5, NumProfesores);  // PR1..PR4 and PR9
  const int pr1 = TeacherIndex("PR1");
  EXPECT_EQ(0, pr1);
  // The first's prohibition stays; the second's hours are free.
  for (int d = 0; d < NumDias; ++d)
    EXPECT_EQ((d == 0 ? "xx" : "..") + std::string(22, '.'), std::string(Profesores[pr1].Cuadro + 24 * d, 24));
  const int mat = LineIndex("MAT", "2A");
  EXPECT_EQ(pr1, LineasAsig[mat].IndProfesor);
  for (int s : SessionsOfLine(mat)) EXPECT_EQ(pr1, Sesiones[s].Profesor);
  const int tuesday7 = CeldaDeDiaFranja(1, 12);
  ASSERT_GE(Profesores[pr1].Ocupacion[tuesday7], 0);
  EXPECT_EQ(mat, Sesiones[Profesores[pr1].Ocupacion[tuesday7]].Linea);
}

TEST_F(MergeTest, AClashingConnectionTakesTheLowestNumberNobodyHasTaken) {
  // The first timetable uses connections 1 and 3.
  testsupport::BuildTinySchool();
  for (const char* asig : {"REL", "ETI"}) testsupport::AddSubjectName(asig);
  AddLine({.asig = "REL", .grupo = "1A", .prof = "PR4", .nhoras = "1", .sesi = "1", .ncon = 1, .sesicon = "1"});
  AddLine({.asig = "ETI", .grupo = "1B", .prof = "PR3", .nhoras = "1", .sesi = "1", .ncon = 1, .sesicon = "1"});
  AddLine({.asig = "REL", .grupo = "1B", .prof = "PR4", .nhoras = "1", .sesi = "1", .ncon = 3, .sesicon = "1"});
  AddLine({.asig = "ETI", .grupo = "1A", .prof = "PR3", .nhoras = "1", .sesi = "1", .ncon = 3, .sesicon = "1"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  const std::string a = testsupport::DocumentImage();

  // The second uses 2, then 3 with a layout the user chose (A's double
  // session at columns 3-4, B at column 5).
  testsupport::ResetModel();
  for (const char* asig : {"FIS", "QUI", "A", "B"}) testsupport::AddSubjectName(asig);
  for (const char* prof : {"T1", "T2", "T3", "T4"}) testsupport::AddTeacher(prof);
  testsupport::AddGroup("2A", "ESO", "2", "A");
  testsupport::AddGroup("2B", "ESO", "2", "B");
  AddLine({.asig = "FIS", .grupo = "2A", .prof = "T3", .nhoras = "1", .sesi = "1", .ncon = 2, .sesicon = "1"});
  AddLine({.asig = "QUI", .grupo = "2B", .prof = "T4", .nhoras = "1", .sesi = "1", .ncon = 2, .sesicon = "1"});
  const int la = AddLine({.asig = "A", .grupo = "2A", .prof = "T1", .nhoras = "2", .sesi = "2", .ncon = 3, .sesicon = "2"});
  const int lb = AddLine({.asig = "B", .grupo = "2B", .prof = "T2", .nhoras = "1", .sesi = "1", .ncon = 3, .sesicon = "1"});
  ASSERT_EQ(1, PrepararDatos());
  TConexion& cx = Conexiones[3];
  std::swap(cx.Rejilla[0], cx.Rejilla[3]);
  std::swap(cx.Rejilla[1], cx.Rejilla[4]);
  std::swap(cx.Rejilla[cx.Columnas], cx.Rejilla[cx.Columnas + 5]);
  ASSERT_EQ(1, PrepararDatos());
  ASSERT_EQ("...AA.", testsupport::ConnectionRow(3, 0, 6, {{la, 'A'}}));
  const std::vector<int> anillos = testsupport::AddSessionsForLines({la, lb});
  for (int s = 0; s <= UltimaSesion; ++s) Sesiones[s].NCon = LineasAsig[Sesiones[s].Linea].NCON;
  const std::string b = testsupport::DocumentImage();

  ASSERT_EQ(1, Fundir(a, b));
  EXPECT_EQ(1, LineasAsig[LineIndex("REL", "1A")].NCON);
  EXPECT_EQ(3, LineasAsig[LineIndex("REL", "1B")].NCON);
  EXPECT_EQ(2, LineasAsig[LineIndex("FIS", "2A")].NCON);
  EXPECT_EQ(2, LineasAsig[LineIndex("QUI", "2B")].NCON);
  const int a2 = LineIndex("A", "2A"), b2 = LineIndex("B", "2B");
  EXPECT_EQ(4, LineasAsig[a2].NCON);
  EXPECT_EQ(4, LineasAsig[b2].NCON);
  for (int l : {a2, b2})
    for (int s : SessionsOfLine(l)) EXPECT_EQ(4, Sesiones[s].NCon);
  // The user's layout went with the connection to its new number.
  EXPECT_EQ("...AA.", testsupport::ConnectionRow(4, 0, 6, {{a2, 'A'}}));
  EXPECT_EQ(".....B", testsupport::ConnectionRow(4, 1, 6, {{b2, 'B'}}));
}

TEST_F(MergeTest, AnOverlappingSecondTimetableDropsRepeatedLinesAndKeepsTheirSessionsOnTheFirstsLine) {
  const std::string a = testsupport::FirstTimetable();
  // The second repeats MAT 1A PR1 A1 as its second line (the first
  // timetable's second line is LEN 1A).
  testsupport::ResetModel();
  for (const char* asig : {"FIS", "MAT"}) testsupport::AddSubjectName(asig);
  testsupport::AddTeacher("PR9");
  testsupport::AddTeacher("PR1");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddRoom("A1");
  AddLine({.asig = "FIS", .grupo = "1A", .prof = "PR9", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"});
  const int repetida = AddLine({.asig = "MAT", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"});
  ASSERT_EQ(1, repetida);
  testsupport::AddSessionsForLines({0, repetida});
  const std::string b = testsupport::DocumentImage();

  ASSERT_EQ(1, Fundir(a, b, 1));
  EXPECT_EQ(11, NumLineasAsig);  // the first's ten and FIS 1A
  const int mat = LineIndex("MAT", "1A");
  EXPECT_EQ(mat, fusion.MapaFusion[1][interchange::FusionLineas][repetida]);
  EXPECT_EQ(5u, SessionsOfLine(mat).size());  // four of the first, one of the second
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (x.Linea == SinValor) continue;
    EXPECT_EQ(LineasAsig[x.Linea].IndNombreAsig, x.NombreAsig) << "session " << s;
    EXPECT_EQ(LineasAsig[x.Linea].IndProfesor, x.Profesor) << "session " << s;
  }
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(MergeTest, SessionsAndTextsWhoseReferencesLeadNowhereAreDroppedAndCounted) {
  const std::string a = testsupport::FirstTimetable();
  const testsupport::SecondTimetable t = testsupport::BuildSecondTimetable();
  // A teacher without abbreviation is not merged; FIS's session and a free
  // text still name it.
  const int sin = testsupport::AddTeacher("TMP");
  Profesores[sin].ABREV[0] = 0;
  Sesiones[t.anillos[2]].ProfesorReasignado = sin;
  TextosLibres[1].Profesor = sin;
  const std::string b = testsupport::DocumentImage();

  ASSERT_EQ(1, Fundir(a, b));
  EXPECT_EQ(1, fusion.SesionesDescartadas);
  EXPECT_EQ(1, fusion.TextosDescartados);
  EXPECT_TRUE(SessionsOfLine(LineIndex("FIS", "2A")).empty());
  EXPECT_EQ(2u, SessionsOfLine(LineIndex("MAT", "2A")).size());
  EXPECT_EQ(1, NumTextosLibres);
  // No session names a teacher of the first timetable it never had.
  for (int s = 0; s <= UltimaSesion; ++s) EXPECT_EQ(SinValor, Sesiones[s].ProfesorReasignado) << "session " << s;
  ASSERT_EQ(1u, ui->boxes.size());
  EXPECT_NE(std::string::npos, ui->boxes[0].text.find("1 sesiones y 1 textos libres")) << Boxes();
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(MergeTest, TheProbeTakesVersionIButTheMergeNeedsM) {
  testsupport::SampleDocument j;
  j.version = 'J';
  const std::string versionJ = testsupport::AssembleDocument(j);
  int horas = 0;
  EXPECT_EQ(1, interchange::TFusionHorarios::LeerCabeceraHorario(versionJ, "j.dat", horas));
  EXPECT_EQ(6, horas);
  EXPECT_TRUE(ui->boxes.empty()) << Boxes();
  testsupport::SampleDocument h;
  h.version = 'H';
  EXPECT_EQ(0, interchange::TFusionHorarios::LeerCabeceraHorario(testsupport::AssembleDocument(h), "h.dat", horas));
  ASSERT_EQ(1u, ui->boxes.size());
  EXPECT_TRUE(StartsWith(ui->boxes[0].text, "Archivo incompatible."));
}

// Files the merge refuses: each says why, and the open document stays.
TEST_F(MergeTest, RefusedFilesLeaveTheOpenDocumentAsItWas) {
  const std::string a = testsupport::FirstTimetable();
  testsupport::BuildSecondTimetable();
  const std::string b = testsupport::DocumentImage();

  testsupport::SampleDocument j;
  j.version = 'J';
  testsupport::SampleDocument sinSesiones;
  sinSesiones.sesiones.resize(1);
  sinSesiones.sesiones[0].siguiente = 0;
  testsupport::SampleDocument ancha;  // more columns than the 30 of its week
  ancha.conexionColumnas = 31;
  // 600 teachers in each: together more than the table holds.
  testsupport::BuildTinySchool();
  for (int i = 0; i < 600; ++i) testsupport::AddTeacher(("T" + std::to_string(i)).c_str());
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  const std::string grande = testsupport::DocumentImage();

  struct Caso {
    const char* nombre;
    std::optional<std::string> primero, segundo;
    const char* mensaje;
  } const casos[] = {
      {"version J second", a, testsupport::AssembleDocument(j), "Archivo incompatible."},
      {"first without sessions", testsupport::AssembleDocument(sinSesiones), b, "Archivo incompatible."},
      {"connection wider than the week", a, testsupport::AssembleDocument(ancha), "Archivo incompatible."},
      {"not a document", std::string("hola"), b, "Archivo incompatible."},
      {"too many teachers", grande, grande, "Este archivo no cabe en la memoria."},
      {"unreadable", a, std::nullopt, "Imposible abrir archivo. (dos.dat)"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // The open document: the first timetable.
    testsupport::FirstTimetable();
    const std::string antes = testsupport::DocumentImage();
    ui->boxes.clear();
    fusion.HorariosLeidos = 2;
    fusion.ComienzoHorario1 = 1;
    fusion.ComienzoHorario2 = 7;
    EXPECT_EQ(0, fusion.FundirImagenes(caso.primero, caso.segundo, "uno.dat", "dos.dat"));
    ASSERT_EQ(1u, ui->boxes.size()) << Boxes();
    EXPECT_TRUE(StartsWith(ui->boxes[0].text, caso.mensaje)) << ui->boxes[0].text;
    EXPECT_EQ(antes, testsupport::DocumentImage());
  }
}
