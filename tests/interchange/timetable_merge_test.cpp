// Merging two timetable documents into the model: the combined day, shared
// records, connection numbers, repeated lines, references that lead nowhere
// and the files that are refused with the model left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "database/core/error_table.h"
#include "editors/core/data_validation.h"
#include "interchange/core/timetable_merge.h"
#include "merge_documents.h"
#include "model/data_check.h"
#include "model/clock_occupancy.h"
#include "model/data_preparation.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_reader.h"
#include "shell/core/general_parameters.h"
#include "support/connection_grids.h"
#include "support/department_lines.h"
#include "support/document_bytes.h"
#include "support/error_rows.h"
#include "support/fifo_guard.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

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

// A half-hour timetable: FIS 2A (PR9, A3), one hour placed on Monday from
// the second half of hour 2.
std::string HalfHourTimetable() {
  testsupport::ResetModel();
  model::MediasHoras = 1;
  testsupport::AddSubjectName("FIS");
  testsupport::AddTeacher("PR9");
  testsupport::AddGroup("2A", "ESO", "2", "A");
  testsupport::AddRoom("A3");
  const int fis = AddLine({.asig = "FIS", .grupo = "2A", .prof = "PR9", .aulas = {"A3"}, .nhoras = "1", .sesi = "1"});
  ColocarSesion(testsupport::AddLineSessions(fis)[0], CeldaDeDiaFranja(0, 3));
  return testsupport::DocumentImage();
}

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
  // What did not fit is said: FIS's session, the text of hour 4, PR9's
  // hour 6.
  const std::string avisos = Boxes();
  for (const char* aviso : {"dos.dat: FIS 2A PR9, d\xED" "a 1, hora 5: queda sin colocar (pasa del final del d\xED" "a combinado)",
                            "dos.dat: el texto libre \"RECREO\" (d\xED" "a 1, hora 4) pasa del final del d\xED" "a combinado",
                            "dos.dat: profesor PR9 tiene horas marcadas que pasan del final del d\xED" "a combinado"})
    EXPECT_NE(std::string::npos, avisos.find(aviso)) << aviso << "\n" << avisos;
}

TEST_F(MergeTest, ATeacherOfBothTimetablesIsOneRecordWithTheFirstsGrid) {
  const std::string a = testsupport::FirstTimetable();
  testsupport::BuildSecondTimetable();
  const std::string b = testsupport::DocumentImage();
  ASSERT_EQ(1, Fundir(a, b));

  EXPECT_EQ(5, NumProfesores);  // PR1..PR4 and PR9
  const int pr1 = TeacherIndex("PR1");
  EXPECT_EQ(0, pr1);
  // Both files' unavailable hours stay, each at the hours its timetable
  // takes: the first's Monday hour 1, the second's Monday hour 1 (now 7).
  for (int d = 0; d < NumDias; ++d)
    EXPECT_EQ(d == 0 ? "xx" + std::string(10, '.') + "zz" + std::string(10, '.') : std::string(24, '.'),
              std::string(Profesores[pr1].Cuadro + 24 * d, 24));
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
  // A timetable: sessions as the data build them, none placed, are saved as
  // none, and a first file without sessions is refused.
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);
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
  // The line holds the sessions its pattern gives it (the first's "1111"):
  // the second's session, unplaced there, is none of them.
  EXPECT_EQ(4u, SessionsOfLine(mat).size());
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

// Every ring is placed again at the cells its members had in their file:
// its first cell is its anchor's less the anchor's offset. A ring whose
// first cell would lie on another day stays unplaced and is listed.
TEST_F(MergeTest, EveryRingIsPlacedAgainWhereItStoodOrListed) {
  const std::string a = testsupport::FirstTimetable();
  const testsupport::SecondTimetable t = testsupport::BuildSecondTimetable();
  // MAT's ring of Tuesday hour 1 and FIS's of Monday hour 5, both one
  // member, say they are their session's second hour.
  Sesiones[t.anillos[0]].Ordinal = 1;
  Sesiones[t.anillos[2]].Ordinal = 1;
  const std::string b = testsupport::DocumentImage();

  ASSERT_EQ(1, Fundir(a, b, 1));
  const std::vector<int> mat = SessionsOfLine(LineIndex("MAT", "2A"));
  ASSERT_EQ(2u, mat.size());
  EXPECT_EQ(NoColocada, Sesiones[mat[0]].Celda);
  EXPECT_EQ(std::vector<int>{CeldaDeDiaFranja(0, 8)}, Cells(LineIndex("FIS", "2A")));
  EXPECT_NE(std::string::npos,
            Boxes().find("dos.dat: MAT 2A PR1, d\xED" "a 2, hora 1: queda sin colocar (sus miembros no forman una "
                         "sesi\xF3n" " del horario)"))
      << Boxes();
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

namespace {

// The rings with a placed member, each by its smallest member.
std::set<int> PlacedRings() {
  std::set<int> anillos;
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (Sesiones[s].Linea < 0 || Sesiones[s].Linea >= MaxLineasAsig || Sesiones[s].Celda < 0) continue;
    int menor = s;
    RecorrerAnillo(s, [&](int m) {
      menor = std::min(menor, m);
      return true;
    });
    anillos.insert(menor);
  }
  return anillos;
}

// Twelve hours of both frames: frame 0 from 08:00, frame 1 from 08:30 with
// hours of 55 minutes, so that each hour of one frame meets two of the other.
void TwelveHourPeriods() {
  std::vector<int> inicio[2], duracion[2];
  for (int h = 0; h < 12; ++h) {
    inicio[0].push_back(480 + 60 * h);
    duracion[0].push_back(60);
    inicio[1].push_back(510 + 55 * h);
    duracion[1].push_back(55);
  }
  for (int m = 0; m < 2; ++m) testsupport::SetPeriods(m, inicio[m], duracion[m]);
}

// The placed sessions that stand outside their group's frame.
std::string OutsideTheirGroupsFrame() {
  std::string fuera;
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (x.Linea < 0 || x.Linea >= MaxLineasAsig || x.Celda < 0) continue;
    const int g = LineasAsig[x.Linea].IndGrupo;
    const int marco = DosMarcos && g >= 0 && g < NumGrupos ? Grupos[g].BANDAH : 0;
    if (x.Marco != marco) fuera += "session " + std::to_string(s) + " of " + LineasAsig[x.Linea].ASIG + " " +
                                   LineasAsig[x.Linea].GRUP + " in frame " + std::to_string(x.Marco) + "\n";
  }
  return fuera;
}

// The placed members on a cell their room closes ('z').
std::string OnClosedRoomCells() {
  std::string z;
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    const TRecurso* aula = AulaDeMiembro(x);
    if (x.Linea < 0 || x.Linea >= MaxLineasAsig || x.Celda < 0 || !aula) continue;
    for (int c = x.Celda; c < x.Celda + x.Longitud; ++c)
      if (aula->Cuadro[c] == 'z') z += "session " + std::to_string(s) + " cell " + std::to_string(c) + "\n";
  }
  return z;
}

}  // namespace

// A ring of one file that would stand on a cell the merged grid of its
// teacher or its room prohibits absolutely (the other file's 'z') is not
// placed and is listed with the reason; no placed session is left on a
// 'z' cell of its line, group, teacher or room. With one time frame the
// room's 'z' counts too, though placing would keep the ring without it;
// with two the reason is still the closed cell, not a clash.
TEST_F(MergeTest, ARingOnAnAbsolutelyProhibitedCellIsTakenOffAndListed) {
  const struct {
    const char* nombre;
    bool aula;
    int dosMarcos;
  } casos[] = {{"teacher", false, 0}, {"room", true, 0}, {"room, two time frames", true, 1}};
  for (const auto& [nombre, aula, dosMarcos] : casos) {
    SCOPED_TRACE(nombre);
    ui->boxes.clear();
    testsupport::FirstTimetable();
    DosMarcos = dosMarcos;
    // The first timetable forbids PR1, or the room A3, Monday's second hour
    // outright (PR1's session there unplaced), where the second places a
    // MAT 2A ring of PR1 in A3.
    TRecurso& pr1 = Profesores[TeacherIndex("PR1")];
    if (pr1.Ocupacion[CeldaDeDiaFranja(0, 2)] >= 0) QuitarSesion(pr1.Ocupacion[CeldaDeDiaFranja(0, 2)]);
    ASSERT_EQ(CeldaLibre, pr1.Ocupacion[CeldaDeDiaFranja(0, 2)]);
    ASSERT_EQ(CeldaLibre, pr1.Ocupacion[CeldaDeDiaFranja(0, 3)]);
    char* cuadro = aula ? Aulas[testsupport::AddRoom("A3")].Cuadro : pr1.Cuadro;
    cuadro[CeldaDeDiaFranja(0, 2)] = cuadro[CeldaDeDiaFranja(0, 3)] = 'z';
    const std::string a = testsupport::DocumentImage();
    testsupport::BuildSecondTimetable();
    const std::string b = testsupport::DocumentImage();

    ASSERT_EQ(1, Fundir(a, b, 1));
    EXPECT_EQ(dosMarcos, DosMarcos);
    EXPECT_EQ(NoColocada, Cells(LineIndex("MAT", "2A"))[1]);
    EXPECT_NE(std::string::npos,
              Boxes().find("dos.dat: MAT 2A PR1, d\xED" "a 1, hora 2: queda sin colocar (cae en una hora que su "
                           "l\xED" "nea, su grupo, su profesor o su aula tiene absolutamente prohibida (z))"))
        << Boxes();
    for (int s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (x.Linea == SinValor || x.Celda < 0) continue;
      const int g = ObtenerGrupoSesion(x), p = ObtenerProfesorSesion(x);
      for (int c = x.Celda; c < x.Celda + x.Longitud; ++c) {
        EXPECT_NE('z', LineasAsig[x.Linea].Cuadro[c]) << "session " << s;
        EXPECT_FALSE(g >= 0 && Grupos[g].Cuadro[c] == 'z') << "session " << s;
        EXPECT_FALSE(p >= 0 && Profesores[p].Cuadro[c] == 'z') << "session " << s;
      }
    }
    EXPECT_EQ("", OnClosedRoomCells());
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}

// A timetable of one time frame and one of two (group 1B in frame 1), in
// whole hours and in half hours, each first, over the same hours and one
// after the other, with rooms closed ('z') in each where the other has
// rings: a group of both keeps the first file's frame and every session of
// it goes to that frame; every ring of both files is placed again or
// listed, none stands outside its group's frame, on a closed cell or at a
// time of day another holds.
TEST_F(MergeTest, OneFrameAndTwoFrameTimetablesKeepEveryRingInItsGroupsFrameOrListIt) {
  // Twelve hours a frame; in half-hour mode each hour split into its halves
  // as the general parameters split it.
  auto periodos = [](bool medias) {
    TwelveHourPeriods();
    if (medias) shell::PartirHoras(FranjasMarco, 12, true);
  };
  // One frame: the tiny school, with A1 closed on Wednesday's first two hours.
  testsupport::FirstTimetable();
  const size_t anillosUno = PlacedRings().size();
  std::memset(Aulas[0].Cuadro + CeldaDeDiaFranja(2, 0), 'z', 4);
  const std::string uno = testsupport::DocumentImage();
  for (const bool medias : {false, true}) {
    SCOPED_TRACE(medias ? "half hours" : "whole hours");
    // Two frames: the tiny school with connections, an indeterminate
    // teacher, several rooms, group 1B in frame 1, and A1 closed on Monday's
    // first two hours, where the first file has its rings.
    testsupport::BuildFeaturesSchool(medias ? testsupport::FeaturesVariant::TwoFramesHalfHours
                                            : testsupport::FeaturesVariant::TwoFrames);
    periodos(medias);
    ASSERT_EQ(1, PrepararDatos());
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    testsupport::PlaceRingsWhereTheyFit();
    const size_t anillosDos = PlacedRings().size();
    std::memset(Aulas[0].Cuadro, 'z', 4);
    const std::string dos = testsupport::DocumentImage();

    const struct {
      const char* nombre;
      bool dosPrimero;
      int comienzo2;
    } casos[] = {{"one frame first, same hours", false, 1},
                 {"two frames first, same hours", true, 1},
                 {"one frame first, then two frames", false, 7},
                 {"two frames first, then one frame", true, 7}};
    for (const auto& caso : casos) {
      SCOPED_TRACE(caso.nombre);
      testsupport::ResetModel();
      periodos(medias);
      ui->boxes.clear();
      // In half hours the whole-hour file's two-hour rings stay unplaced
      // (listed): the merge goes on.
      ui->answers = {platform::Answer::Yes};
      ASSERT_EQ(1, Fundir(caso.dosPrimero ? dos : uno, caso.dosPrimero ? uno : dos, caso.comienzo2)) << Boxes();
      EXPECT_EQ(1, DosMarcos);
      EXPECT_EQ(medias ? 1 : 0, model::MediasHoras);
      EXPECT_EQ(0, fusion.SesionesDescartadas);
      EXPECT_EQ("", OutsideTheirGroupsFrame());
      EXPECT_EQ("", OnClosedRoomCells());
      EXPECT_TRUE(testsupport::CheckOccupancy());
      EXPECT_TRUE(testsupport::CheckJudgeKeepsEveryRing());
      EXPECT_TRUE(testsupport::CheckNoClashesByClockTime());
      // Every ring placed in its file is placed again or listed, once.
      size_t listados = 0;
      for (const std::string& l : fusion.NoConservado)
        listados += l.find("queda sin colocar") != std::string::npos ||
                    l.find("coincide con otra sesi") != std::string::npos ||
                    l.find("no tiene sitio en el aula") != std::string::npos;
      EXPECT_EQ(anillosUno + anillosDos, PlacedRings().size() + listados) << Boxes();
      // Group 1B is in frame 1 of one file only: the second file's sessions
      // of it changed frame, and the user is told.
      EXPECT_NE(std::string::npos,
                Boxes().find("dos.dat: grupo 1B est\xE1 en otro marco horario en el primer horario; sus sesiones "
                             "pasan a ese marco."))
          << Boxes();
    }
  }
}

// The same timetable merged with itself one hour later: a line both have
// keeps no more placed hours than it has; the second's rings past them come
// off and are listed.
TEST_F(MergeTest, AJoinedLineKeepsNoMorePlacedHoursThanItHas) {
  const std::string a = testsupport::FirstTimetable();
  ASSERT_EQ(1, Fundir(a, a, 2));
  EXPECT_EQ(10, NumLineasAsig);
  for (int l = 0; l < NumLineasAsig; ++l) {
    int colocadas = 0;
    for (int s : SessionsOfLine(l))
      if (Sesiones[s].Celda != NoColocada) colocadas += Sesiones[s].Longitud;
    EXPECT_LE(colocadas, ConvertirHora(LineasAsig[l].NHORAS)) << LineasAsig[l].ASIG << " " << LineasAsig[l].GRUP;
  }
  EXPECT_NE(std::string::npos, Boxes().find("su l\xED" "nea ya tiene todas sus horas colocadas")) << Boxes();
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

// Half hours follow the sessions that need them. A free text on a half
// hour keeps a whole-hour merge in whole hours (the text goes to the start
// of its hour, and the user is told); two-hour sessions keep both hours.
TEST_F(MergeTest, AFreeTextOnAHalfHourLeavesTheTimetableInWholeHours) {
  testsupport::FirstTimetable();
  TTextoLibre& x = TextosLibres[NumTextosLibres++];
  std::memset(&x, 0, sizeof x);
  x.Celda = static_cast<int16_t>(CeldaDeDiaFranja(2, 3));
  x.Profesor = x.Aula = SinValor;
  x.Grupo = 0;
  std::strcpy(x.TEXTO[0], "GUARDIA");
  const std::string a = testsupport::DocumentImage();
  testsupport::BuildSecondTimetable();
  testsupport::AddSubjectName("TEC");
  const int tec = AddLine({.asig = "TEC", .grupo = "2A", .prof = "PR2", .aulas = {"A3"}, .nhoras = "2", .sesi = "2"});
  ColocarSesion(testsupport::AddLineSessions(tec)[0], CeldaDeDiaFranja(3, 2));
  const std::string b = testsupport::DocumentImage();

  ASSERT_EQ(1, Fundir(a, b));
  EXPECT_EQ(0, model::MediasHoras);
  // Thursday hours 2 and 3 of the second are 8 and 9 now.
  EXPECT_EQ((std::vector<int>{CeldaDeDiaFranja(3, 14), CeldaDeDiaFranja(3, 16)}), Cells(LineIndex("TEC", "2A")));
  // Every member of every placed ring an hour a unit from its first cell.
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (x.Celda == NoColocada) continue;
    const TSesion& y = Sesiones[x.Siguiente];
    EXPECT_EQ(x.Celda - 2 * (x.DesplBloque + x.Ordinal), y.Celda - 2 * (y.DesplBloque + y.Ordinal)) << s;
  }
  int guardia = -1;
  for (int i = 0; i < NumTextosLibres; ++i)
    if (!std::strcmp(TextosLibres[i].TEXTO[0], "GUARDIA")) guardia = TextosLibres[i].Celda;
  EXPECT_EQ(CeldaDeDiaFranja(2, 2), guardia);
  EXPECT_NE(std::string::npos, Boxes().find("El texto libre \"GUARDIA\" de la media hora del d\xED" "a 3, hora 2,5 pasa "
                                            "al comienzo de su hora."))
      << Boxes();
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

// A whole-hour timetable merged with one that needs half hours: its
// two-hour rings cannot be placed by half-hour steps. The merge says which
// before it is done; the user may stop it (nothing changes) or go on (they
// stay unplaced, listed).
TEST_F(MergeTest, AMixOfHalfAndWholeHoursSaysWhichRingsStayUnplacedFirst) {
  const std::string a = testsupport::FirstTimetable();
  const std::string b = HalfHourTimetable();

  testsupport::FirstTimetable();
  const std::string antes = testsupport::DocumentImage();
  ui->answers = {platform::Answer::No};
  EXPECT_EQ(0, Fundir(a, b));
  ASSERT_EQ(1u, ui->boxes.size()) << Boxes();
  EXPECT_EQ(platform::Buttons::YesNo, ui->boxes[0].buttons);
  EXPECT_NE(std::string::npos, ui->boxes[0].text.find("uno.dat: CIE 1A PR4")) << ui->boxes[0].text;
  EXPECT_NE(std::string::npos, ui->boxes[0].text.find("uno.dat: EF 1B PR3")) << ui->boxes[0].text;
  EXPECT_EQ(std::string::npos, ui->boxes[0].text.find("MAT")) << ui->boxes[0].text;
  EXPECT_EQ(antes, testsupport::DocumentImage());

  ui->boxes.clear();
  ui->answers = {platform::Answer::Yes};
  shell::RejillaHorariaPorDefecto();  // the open document's tables, in whole hours
  ASSERT_EQ(1, Fundir(a, b));
  shell::CubrirFormaDocumento();  // as the merge's command does after it
  EXPECT_EQ(1, model::MediasHoras);
  // Every record is one half hour, the first file's hours split into their
  // halves, and the open document's period tables are split with them. The
  // two-hour rings (CIE's first, EF's: four halves) stay unplaced; the
  // one-hour rings are where they were, their halves on one hour.
  for (const char* asig : {"MAT", "CIE", "EF"})
    for (const char* grupo : {"1A", "1B"})
      for (int s : SessionsOfLine(LineIndex(asig, grupo))) {
        const TSesion& x = Sesiones[s];
        EXPECT_EQ(1, x.Longitud) << asig << " " << grupo << " " << s;
        EXPECT_EQ(x.NumPartes > 2, x.Celda == NoColocada) << asig << " " << grupo << " " << s;
        if (x.Celda != NoColocada) EXPECT_EQ(x.Ordinal % 2, x.Celda % 2) << asig << " " << grupo << " " << s;
      }
  EXPECT_TRUE(testsupport::CheckPeriodTablesInOrder());
  // FIS's half hours, 7 and 7.5 now.
  EXPECT_EQ((std::vector<int>{CeldaDeDiaFranja(0, 15), CeldaDeDiaFranja(0, 16)}), Cells(LineIndex("FIS", "2A")));
  EXPECT_NE(std::string::npos, Boxes().find("queda sin colocar (no se puede colocar por medias horas)")) << Boxes();
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

// A whole-hour timetable whose flexible connection lays its first level's
// lesson (MUS 1A) in the second column of a two-hour block beside TEC 1B's
// two-hour lesson: the block's ring starts at the empty cell before MUS.
// Merged with a half-hour timetable, the question that lists the rings
// half-hour steps cannot place names that ring by a lesson of it, with its
// subject, group, teacher, day and hour; before, it named the empty cell,
// which has none of them.
TEST_F(MergeTest, TheHalfHourQuestionNamesARingThatStartsAtAnEmptyCellByALessonOfIt) {
  for (const char* asig : {"MUS", "TEC"}) testsupport::AddSubjectName(asig);
  for (const char* prof : {"PR1", "PR2"}) testsupport::AddTeacher(prof);
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddGroup("1B", "ESO", "1", "B");
  testsupport::AddRoom("A1");
  testsupport::AddRoom("A2");
  ConexFlexibles = 1;
  const int mus = AddLine({.asig = "MUS", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "1", .sesi = "1",
                           .nconflex = 2, .nivelcon = 1, .sesicon = "1"});
  const int tec = AddLine({.asig = "TEC", .grupo = "1B", .prof = "PR2", .aulas = {"A2"}, .nhoras = "2", .sesi = "2",
                           .nconflex = 2, .nivelcon = 2, .sesicon = "2"});
  // MUS moved by the user to the second column.
  ASSERT_EQ(1, PrepararDatos());
  TConexion& cx = Conexiones[2];
  cx.Tipo = 2;
  std::swap(cx.Rejilla[0], cx.Rejilla[1]);
  ASSERT_EQ(1, PrepararDatos());
  ASSERT_EQ(".M", testsupport::ConnectionRow(2, 0, 2, {{mus, 'M'}}));
  ASSERT_EQ("TT", testsupport::ConnectionRow(2, 1, 2, {{tec, 'T'}}));
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  const int anillo = SessionsOfLine(mus)[0];
  int primero = anillo;
  RecorrerAnillo(anillo, [&](int m) {
    primero = std::min(primero, m);
    return true;
  });
  ASSERT_EQ(SinValor, Sesiones[primero].Linea);
  ColocarSesion(BuscarPrimerMiembro(anillo), CeldaDeDiaFranja(1, 2));
  ASSERT_NE(NoColocada, Sesiones[anillo].Celda);
  HaySolucion = 1;
  const std::string a = testsupport::DocumentImage();

  const std::string b = HalfHourTimetable();

  ui->answers = {platform::Answer::No};
  EXPECT_EQ(0, Fundir(a, b));
  ASSERT_EQ(1u, ui->boxes.size()) << Boxes();
  const std::string& pregunta = ui->boxes[0].text;
  // TEC stands at hours 2 and 3 of Tuesday, MUS beside its second hour.
  const char* const lecciones[] = {"uno.dat: TEC 1B PR2, d\xED" "a 2, hora 2\n",
                                   "uno.dat: TEC 1B PR2, d\xED" "a 2, hora 3\n",
                                   "uno.dat: MUS 1A PR1, d\xED" "a 2, hora 3\n"};
  EXPECT_TRUE(std::any_of(std::begin(lecciones), std::end(lecciones),
                          [&](const char* l) { return pregunta.find(l) != std::string::npos; }))
      << pregunta;
  EXPECT_EQ(std::string::npos, pregunta.find("uno.dat: \n")) << pregunta;
}

// Comments of teachers, groups and rooms are kept: the first file's, or the
// second's where the first has none; a second comment that cannot be kept
// is listed.
TEST_F(MergeTest, CommentsAreKeptTheFirstFilesFirst) {
  auto comentar = [](int i, char tipo, int entidad, const char* texto) {
    TComentario& c = Comentarios[i];
    std::memset(&c, 0, sizeof c);
    c.Tipo = tipo;
    c.Entidad = entidad;
    std::strcpy(c.Texto, texto);
  };
  testsupport::FirstTimetable();
  comentar(0, 'P', TeacherIndex("PR1"), "Tutor de 1A");
  const std::string a = testsupport::DocumentImage();
  testsupport::BuildSecondTimetable();
  comentar(0, 'P', TeacherIndex("PR9"), "Jefe de estudios");
  comentar(1, 'P', TeacherIndex("PR1"), "Tutor de 2A");
  comentar(2, 'G', 0, "Grupo bilingue");
  const std::string b = testsupport::DocumentImage();

  ASSERT_EQ(1, Fundir(a, b));
  std::map<std::string, std::string> comentarios;
  for (int i = 0; i < NumGrupos + NumProfesores + NumAulas; ++i) {
    const TComentario& c = Comentarios[i];
    if (c.Entidad == SinValor) continue;
    const TRecurso* tabla = c.Tipo == 'P' ? Profesores : c.Tipo == 'G' ? Grupos : Aulas;
    comentarios[std::string(1, c.Tipo) + tabla[c.Entidad].ABREV] = c.Texto;
  }
  EXPECT_EQ((std::map<std::string, std::string>{
                {"PPR1", "Tutor de 1A"}, {"PPR9", "Jefe de estudios"}, {"G2A", "Grupo bilingue"}}),
            comentarios);
  EXPECT_NE(std::string::npos, Boxes().find("dos.dat: no se conserva el comentario de profesor PR1")) << Boxes();
}

// Cuts move with their file: one past the end of its own day closes
// nothing there and goes. The merged model is repaired as a document that
// is read: a teacher without department belongs to "-".
TEST_F(MergeTest, CutsMoveWithTheirFileAndTheMergedModelIsRepairedAsARead) {
  testsupport::FirstTimetable();
  testsupport::SetCuts({8});
  const std::string a = testsupport::DocumentImage();
  testsupport::BuildSecondTimetable();
  testsupport::SetCuts({3});
  const std::string b = testsupport::DocumentImage();

  ASSERT_EQ(1, Fundir(a, b));
  EXPECT_EQ((std::vector<int>{9, 0, 0, 0, 0, 0}), std::vector<int>(Cortes, Cortes + NumCortes));
  EXPECT_STREQ("-", Profesores[TeacherIndex("PR9")].DEPART);
  // What the merge leaves is what opening its document gives.
  const std::string imagen = testsupport::DocumentImage();
  shell::TDocumentoLeido leido;
  std::string motivo;
  ASSERT_EQ(shell::TResultadoLectura::Correcto, shell::AnalizarDocumento(imagen, leido, motivo)) << motivo;
  shell::CargarDocumento(leido);
  EXPECT_EQ(imagen, testsupport::DocumentImage());
}

// The probe of page 2 and the merge of page 3 take and refuse the same
// files, with the same words and the reason in brackets.
TEST_F(MergeTest, TheProbeAndTheMergeGiveOneVerdictWithItsReason) {
  const std::string a = testsupport::FirstTimetable();
  testsupport::BuildSecondTimetable();
  const std::string b = testsupport::DocumentImage();
  auto version = [](char v) {
    testsupport::SampleDocument d;
    d.version = v;
    return testsupport::AssembleDocument(d);
  };
  testsupport::SampleDocument vacio;
  vacio.sesiones = {testsupport::FreeSessionRecord};
  const struct {
    const char* name;
    std::string bytes;
    int n;  // 0 first file, 1 second
    const char* message;  // empty: taken
  } cases[] = {
      {"version H", version('H'), 1, "Archivo incompatible.\n(x.dat: versión H)"},
      {"version K", version('K'), 1, "Archivo incompatible.\n(x.dat: versión K)"},
      {"version K first", version('K'), 0, "Archivo incompatible.\n(x.dat: versión K)"},
      {"first without sessions", testsupport::AssembleDocument(vacio), 0, "Archivo incompatible.\n(x.dat: sin sesiones)"},
      {"version M", version('M'), 1, ""},
      {"second without sessions", testsupport::AssembleDocument(vacio), 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string expected = platform::utf8ToCp1252(c.message);
    ui->boxes.clear();
    int horas = -1;
    EXPECT_EQ(expected.empty() ? 1 : 0, interchange::TFusionHorarios::LeerCabeceraHorario(c.bytes, "x.dat", c.n, horas));
    EXPECT_EQ(expected.empty() ? 6 : 0, horas);
    std::vector<std::string> probe;
    for (const auto& box : ui->boxes) probe.push_back(box.text);
    EXPECT_EQ(expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected}, probe);
    if (expected.empty()) continue;
    ui->boxes.clear();
    EXPECT_EQ(0, c.n == 0 ? fusion.FundirImagenes(c.bytes, b, "x.dat", "dos.dat")
                          : fusion.FundirImagenes(a, c.bytes, "uno.dat", "x.dat"));
    ASSERT_EQ(1u, ui->boxes.size()) << Boxes();
    EXPECT_EQ(expected, ui->boxes[0].text);
  }
}

// A timetable of one lesson holds one session record, and its header's last
// session index is 0, as that of a document with no sessions (one free
// record): it merges as the first timetable, its lesson placed or not, while
// one with no sessions is still refused (the probe's test above).
TEST_F(MergeTest, ATimetableOfOneLessonMergesFirst) {
  testsupport::BuildSecondTimetable();
  const std::string b = testsupport::DocumentImage();
  // Placed, as our writer saves it: QUI 3A on Wednesday's third hour.
  testsupport::ResetModel();
  testsupport::AddSubjectName("QUI");
  testsupport::AddTeacher("PR5");
  testsupport::AddGroup("3A", "ESO", "3", "A");
  testsupport::AddRoom("A5");
  AddLine({.asig = "QUI", .grupo = "3A", .prof = "PR5", .aulas = {"A5"}, .nhoras = "1", .sesi = "1"});
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_EQ(0, UltimaSesion);
  ColocarSesion(0, CeldaDeDiaFranja(2, 4));
  ASSERT_EQ(CeldaDeDiaFranja(2, 4), Sesiones[0].Celda);
  const std::string colocada = testsupport::DocumentImage();
  // Unplaced: a file whose one record is a lesson of MAT 1A not on the
  // timetable.
  testsupport::SampleDocument d;
  d.lineas = {{"MAT", "PR1", {"A1"}, 29999, 0, 0, "1", ""}};
  d.conexionFilas = 0;
  d.sesiones = {{0, 0, 0, 0, 0, 0, -1, 2}};
  const std::string sinColocar = testsupport::AssembleDocument(d);

  const struct {
    const char* name;
    const std::string& bytes;
    const char *asig, *grupo;
    int dia, franja;  // -1: unplaced
  } cases[] = {{"placed", colocada, "QUI", "3A", 2, 4}, {"unplaced", sinColocar, "MAT", "1A", -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui->boxes.clear();
    int horas = 0;
    EXPECT_EQ(1, interchange::TFusionHorarios::LeerCabeceraHorario(c.bytes, "uno.dat", 0, horas)) << Boxes();
    ASSERT_EQ(1, Fundir(c.bytes, b)) << Boxes();
    EXPECT_EQ(12, NumHoras);
    EXPECT_EQ(std::vector<int>{c.dia < 0 ? NoColocada : CeldaDeDiaFranja(c.dia, c.franja)},
              Cells(LineIndex(c.asig, c.grupo)));
    // The second timetable's sessions after the first's six hours.
    EXPECT_EQ((std::vector<int>{CeldaDeDiaFranja(1, 12), CeldaDeDiaFranja(0, 14)}), Cells(LineIndex("MAT", "2A")));
    EXPECT_EQ(std::vector<int>{CeldaDeDiaFranja(0, 20)}, Cells(LineIndex("FIS", "2A")));
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}

// Under the duplicate condition a teacher- or department-subject row of the
// second timetable joins a row of the first only when it says the same;
// one with the same subject, level and course but other teachers is kept.
TEST_F(MergeTest, AnOverlappingSecondTimetableJoinsOnlyTheTeacherRowsItRepeats) {
  testsupport::FirstTimetable();
  testsupport::ClearDepartmentLines();
  testsupport::AddTeacherSubjectRow("MAT", "ESO", "1", {{"PR1", 2}});
  testsupport::AddTeacherSubjectRow("LEN", "ESO", "1", {{"PR2", 1}});
  testsupport::AddDepartmentLine({.profesores = {{"PR1", 2}}});
  testsupport::AddDepartmentLine({.depart = "LENGUA", .asig = "LEN", .profesores = {{"PR2", 1}}});
  const std::string a = testsupport::DocumentImage();
  testsupport::BuildSecondTimetable();
  testsupport::ClearDepartmentLines();
  testsupport::AddTeacherSubjectRow("MAT", "ESO", "1", {{"PR9", 1}});
  testsupport::AddTeacherSubjectRow("LEN", "ESO", "1", {{"PR2", 1}});
  testsupport::AddDepartmentLine({.profesores = {{"PR9", 1}}});
  testsupport::AddDepartmentLine({.depart = "LENGUA", .asig = "LEN", .profesores = {{"PR2", 1}}});
  const std::string b = testsupport::DocumentImage();

  ASSERT_EQ(1, Fundir(a, b, 1)) << Boxes();
  auto filas = [](const auto* tabla, int num) {
    std::vector<std::string> r;
    for (int i = 0; i < num; ++i) r.push_back(std::string(tabla[i].ASIG) + " " + tabla[i].PR[0]);
    return r;
  };
  EXPECT_EQ((std::vector<std::string>{"MAT PR1", "LEN PR2", "MAT PR9"}), filas(AsigProfs, NumAsigProf));
  EXPECT_EQ((std::vector<std::string>{"MAT PR1", "LEN PR2", "MAT PR9"}), filas(AsigDeparts, NumAsigDepart));
  EXPECT_EQ(TeacherIndex("PR9"), AsigProfs[2].IndPR[0]);
  EXPECT_EQ(TeacherIndex("PR9"), AsigDeparts[2].IndPR[0]);
}

// Files the merge refuses: each says why, and the open document stays.
TEST_F(MergeTest, RefusedFilesLeaveTheOpenDocumentAsItWas) {
  const std::string a = testsupport::FirstTimetable();
  testsupport::BuildSecondTimetable();
  const std::string b = testsupport::DocumentImage();

  testsupport::SampleDocument j;
  j.version = 'J';
  testsupport::SampleDocument sinSesiones;
  sinSesiones.sesiones = {testsupport::FreeSessionRecord};
  testsupport::SampleDocument ancha;  // more columns than the 30 of its week
  ancha.conexionColumnas = 31;
  // 600 teachers in each: together more than the table holds.
  testsupport::BuildTinySchool();
  for (int i = 0; i < 600; ++i) testsupport::AddTeacher(("T" + std::to_string(i)).c_str());
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);  // a timetable, not data alone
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

// Files the user chose that cannot be documents (a FIFO, a folder, a file
// larger than any document) are refused by the probe and by the merge
// before a byte is read, each with a message naming it; the FIFO does not
// keep the merge waiting, and the open document stays as it was.
TEST_F(MergeTest, ChosenFilesThatCannotBeDocumentsAreRefusedBeforeTheyAreRead) {
  testsupport::TempStartFolder dir;
  testsupport::FifoGuard fifo(dir.file("tuberia.dat"));
  std::filesystem::create_directory(dir.file("carpeta.dat"));
  std::ofstream(dir.file("grande.dat")).close();
  std::filesystem::resize_file(dir.file("grande.dat"), shell::TamMaximoDocumento + 1);
  testsupport::FirstTimetable();
  const std::string antes = testsupport::DocumentImage();
  const std::string noEsArchivo = " no es un archivo";
  int horas = -1;
  for (const char* nombre : {"tuberia.dat", "carpeta.dat"}) {
    ui->boxes.clear();
    EXPECT_EQ(0, fusion.LeerCabeceraHorario(dir.file(nombre), 0, horas));
    ASSERT_EQ(1u, ui->boxes.size()) << Boxes();
    EXPECT_TRUE(StartsWith(ui->boxes[0].text, dir.file(nombre) + noEsArchivo)) << ui->boxes[0].text;
  }
  ui->boxes.clear();
  fusion.HorariosLeidos = 2;
  fusion.ComienzoHorario1 = 1;
  fusion.ComienzoHorario2 = 7;
  EXPECT_EQ(0, fusion.FundirHorarios(dir.file("tuberia.dat"), dir.file("grande.dat")));
  ASSERT_EQ(2u, ui->boxes.size()) << Boxes();
  EXPECT_TRUE(StartsWith(ui->boxes[0].text, dir.file("tuberia.dat") + noEsArchivo)) << ui->boxes[0].text;
  EXPECT_TRUE(StartsWith(ui->boxes[1].text, "El archivo " + dir.file("grande.dat") + " es demasiado grande ("))
      << ui->boxes[1].text;
  EXPECT_FALSE(fifo.released()) << "the merge waited on the FIFO";
  EXPECT_EQ(antes, testsupport::DocumentImage());
}
