// The report tables of the solution view: which sessions each of the eight
// lists holds, the values of a row, the teacher information, the free hours
// of teachers and rooms, the refusal of a fill that cannot fit, and the
// title sorting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "database/core/data_module_core.h"
#include "database/core/working_tables.h"
#include "model/data_preparation.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/report_formats.h"
#include "services/translation.h"
#include "support/clock_schools.h"
#include "support/frame_rooms.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"
#include "views/core/solution_reports.h"
#include "views/core/view_state.h"
#include "views/core/view_summary.h"

namespace {

using namespace testsupport;
using namespace printing;

// The day names of a new settings file.
void DiasEnMayusculas() {
  const char* dias[] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
  for (int d = 0; d < 7; ++d) std::strcpy(shell::NombresDias[d], dias[d]);
}

// The anchors of the rings of a line, in session order.
std::vector<int> Anillos(int linea) {
  std::vector<int> a;
  for (int s = 0; s <= model::UltimaSesion; ++s)
    if (model::Sesiones[s].Linea == linea && model::Sesiones[s].Ordinal == 0) {
      const int ancla = model::BuscarPrimerMiembro(s);
      if (std::find(a.begin(), a.end(), ancla) == a.end()) a.push_back(ancla);
    }
  return a;
}

class ReportTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(platform::vtempFolder());
    modulo = std::make_unique<database::TModuloDatos>();
    database::CrearTablasTrabajo();
    DiasEnMayusculas();
  }

  // Places the ring of s with its anchor at hour h (1-based) of day d.
  void Poner(int s, int d, int h) {
    model::ColocarSesion(s, model::CeldaDeDiaFranja(d, 2 * (h - 1)));
    ASSERT_EQ(model::Sesiones[s].Celda, model::CeldaDeDiaFranja(d, 2 * (h - 1))) << "session " << s;
  }

  // The rows of a report as "ASIG GRUP DIAHORA", in the table's order,
  // after checking that NUM runs 1, 2, 3 ... over sessions in order.
  std::vector<std::string> Filas(TInforme informe) {
    platform::DbfCursor& t = *TablaInforme(*modulo, informe);
    std::vector<std::string> filas;
    int num = 0, posicion = -1;
    for (t.first(); !t.eof(); t.next()) {
      EXPECT_EQ(t.asInt("NUM"), ++num);
      EXPECT_GT(t.asInt("POSICION"), posicion);
      posicion = t.asInt("POSICION");
      filas.push_back(t.text("ASIG") + " " + t.text("GRUP") + " " + t.text("DIAHORA"));
    }
    return filas;
  }

  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  std::unique_ptr<database::TModuloDatos> modulo;
};

// A school with one case of every list: lines of 1A and 1B, 5 days of 6 hours.
TEST_F(ReportTablesTest, EachListHoldsTheSessionsOfItsCondition) {
  ResetModel();
  for (const char* a : {"MAT", "LEN", "ING", "TEC", "EF", "CIE", "DIB"}) AddSubjectName(a);
  for (const char* p : {"PR1", "PR2", "PR3", "PR4"}) AddTeacher(p);
  AddGroup("1A", "ESO", "1", "A");
  AddGroup("1B", "ESO", "1", "B");
  for (const char* a : {"A1", "A2", "LAB"}) AddRoom(a);
  auto linea = [](const char* asig, const char* grupo, const char* prof, const char* aula, const char* nhoras,
                  const char* sesi) {
    return AddLine({.asig = asig, .grupo = grupo, .prof = prof, .aulas = {aula}, .nhoras = nhoras, .sesi = sesi});
  };
  const int mat = linea("MAT", "1A", "PR1", "A1", "3", "111");
  const int len1a = linea("LEN", "1A", "PR2", "A1", "2", "11");
  const int len1b = linea("LEN", "1B", "PR2", "A2", "2", "11");
  const int ing = linea("ING", "1B", "PR3", "A2", "3", "111");
  const int tec = linea("TEC", "1A", "PR4", "A1", "3", "3");
  const int ef = linea("EF", "1B", "PR3", "LAB", "1", "1");
  const int cie = linea("CIE", "1A", "PR4", "LAB", "4", "1111");
  const int dib = linea("DIB", "1A", "PR1", "A1", "2", "11");
  ASSERT_TRUE(BuildSessionsFromLines());

  // MAT 1A: unplaced; unplaced and fixed; unplaced with a reassigned teacher.
  const std::vector<int> m = Anillos(mat);
  model::Sesiones[m[1]].Estado |= model::SesFija;
  model::Sesiones[m[2]].ProfesorReasignado = 1;
  // LEN 1A: fixed on Monday, marked on Wednesday (two sessions apart).
  const std::vector<int> l = Anillos(len1a);
  Poner(l[0], 0, 1);
  Poner(l[1], 2, 1);
  model::Sesiones[l[0]].Estado |= model::SesFija;
  model::Sesiones[l[1]].Estado |= model::SesMarcada;
  // LEN 1B: on a cell prohibited for PR2 and avoided by 1B; on a cell 1B avoids.
  const std::vector<int> lb = Anillos(len1b);
  const int miercoles3 = model::CeldaDeDiaFranja(2, 4), viernes3 = model::CeldaDeDiaFranja(4, 4);
  model::Profesores[1].Cuadro[miercoles3] = model::Profesores[1].Cuadro[miercoles3 + 1] = 'x';
  for (int c : {miercoles3, miercoles3 + 1, viernes3, viernes3 + 1}) model::Grupos[1].Cuadro[c] = 'p';
  Poner(lb[0], 2, 3);
  Poner(lb[1], 4, 3);
  // ING 1B (3 sessions, tested at level 1): three days in a row.
  const std::vector<int> i = Anillos(ing);
  for (int d = 0; d < 3; ++d) Poner(i[d], d, 4);
  // DIB 1A (2 sessions, level 2): two days in a row. CIE 1A (4 sessions):
  // not tested, though on four days in a row.
  const std::vector<int> di = Anillos(dib), c = Anillos(cie);
  Poner(di[0], 0, 5);
  Poner(di[1], 1, 5);
  for (int d = 0; d < 4; ++d) Poner(c[d], d, 2);
  // TEC 1A: one three-hour session; EF 1B: placed, with a reassigned group.
  Poner(Anillos(tec)[0], 3, 4);
  Poner(Anillos(ef)[0], 4, 1);
  model::Sesiones[Anillos(ef)[0]].GrupoReasignado = 0;

  using V = std::vector<std::string>;
  struct Caso {
    TInforme informe;
    V filas;
  } const casos[] = {
      {InformeSinColocar, {"MAT 1A .......", "MAT 1A .......", "MAT 1A ......."}},
      {InformeColocadas,
       {"LEN 1A LUNES (1)", "LEN 1A MIERCOLES (1)", "LEN 1B MIERCOLES (3)", "LEN 1B VIERNES (3)",
        "ING 1B LUNES (4)", "ING 1B MARTES (4)", "ING 1B MIERCOLES (4)", "DIB 1A LUNES (5)",
        "DIB 1A MARTES (5)", "CIE 1A LUNES (2)", "CIE 1A MARTES (2)", "CIE 1A MIERCOLES (2)",
        "CIE 1A JUEVES (2)", "TEC 1A JUEVES (4)", "EF 1B VIERNES (1)"}},
      {InformeFijas, {"LEN 1A LUNES (1)"}},
      {InformeMarcadas, {"LEN 1A MIERCOLES (1)"}},
      {InformeLibres, {"MAT 1A .......", "EF 1B VIERNES (1)"}},
      {InformeNoProhib, {"LEN 1B MIERCOLES (3)"}},
      {InformeNoPref, {"LEN 1B VIERNES (3)"}},
      {InformeNoAlter,
       {"ING 1B LUNES (4)", "ING 1B MARTES (4)", "ING 1B MIERCOLES (4)", "DIB 1A LUNES (5)",
        "DIB 1A MARTES (5)"}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(TextoInforme(k.informe));
    EXPECT_EQ(RellenarInforme(*modulo, k.informe, ","), static_cast<int>(k.filas.size()));
    V filas = Filas(k.informe), esperadas = k.filas;
    std::sort(filas.begin(), filas.end());
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(filas, esperadas);
  }
  // The three-hour session is listed once, by its first member.
  RellenarInforme(*modulo, InformeColocadas, ",");
  platform::DbfCursor& t = *TablaInforme(*modulo, InformeColocadas);
  for (t.first(); !t.eof() && t.text("ASIG") != "TEC"; t.next()) {
  }
  ASSERT_FALSE(t.eof());
  EXPECT_EQ(t.asInt("POSICION"), Anillos(tec)[0]);
  EXPECT_EQ(t.text("SESION"), "3");
  EXPECT_EQ(t.text("PROF"), "PR4");
  EXPECT_EQ(t.text("AULA"), "A1");
}

TEST_F(ReportTablesTest, ARowTakesItsTextsFromTheSessionAndItsLine) {
  const FeaturesSchool escuela = BuildFeaturesSchool();
  ASSERT_TRUE(BuildSessionsFromLines());
  // The length and the day and hour of the first member.
  struct Caso {
    const char* que;
    int medias;
    int longitud, partes, ordinal, celda;
    const char *sesion, *diahora;
  } const casos[] = {
      {"one hour", 0, 2, 1, 0, 0, "1", "LUNES (1)"},
      {"three one-hour members", 0, 2, 3, 0, 1, "3", "LUNES (1,5)"},
      {"the second of them", 0, 2, 3, 1, -1, "2", "......."},
      {"one and a half hours in half hours", 1, 3, 1, 0, 12 + 3, "1,5", "MARTES (2,5)"},
      {"three half-hour members", 1, 1, 3, 0, 12 + 3, "1,5", "MARTES (2,5)"},
      {"no length", 0, 0, 0, 0, -1, "", "......."},
  };
  model::TSesion guardada = model::Sesiones[0];
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    model::MediasHoras = c.medias;
    model::TSesion& x = model::Sesiones[0];
    x.Longitud = static_cast<uint8_t>(c.longitud);
    x.NumPartes = static_cast<int16_t>(c.partes);
    x.Ordinal = static_cast<int16_t>(c.ordinal);
    x.Celda = c.celda;
    const TFilaSesion f = FilaSesion(0, 6, ",");
    EXPECT_EQ(f.sesion, c.sesion);
    EXPECT_EQ(f.diahora, c.diahora);
    EXPECT_EQ(f.num, 7);
    EXPECT_EQ(f.posicion, 0);
  }
  model::MediasHoras = 0;
  model::Sesiones[0] = guardada;

  // The line's connection numbers.
  const TFilaSesion flexible = FilaSesion(Anillos(escuela.lineasFlexible[0])[0], 0, ",");
  EXPECT_EQ(flexible.con + "|" + flexible.conflex + "|" + flexible.nivelcon, "|2|1");
  const TFilaSesion normal = FilaSesion(Anillos(escuela.lineasConexion[0])[0], 0, ",");
  EXPECT_EQ(normal.con + "|" + normal.conflex + "|" + normal.nivelcon, "1||");

  // The indeterminate teacher shows the one chosen at placement, or nothing.
  const int mus = Anillos(escuela.lineaIndeterminada)[0];
  ASSERT_EQ(model::Sesiones[mus].Profesor, model::Variable);
  model::Sesiones[mus].ProfesorElegido = model::SinValor;
  EXPECT_EQ(FilaSesion(mus, 0, ",").prof, "");
  model::Sesiones[mus].ProfesorElegido = 2;
  EXPECT_EQ(FilaSesion(mus, 0, ",").prof, "PR3");
  // Several rooms: the one chosen; reassignments; the type; the subject's
  // abbreviations, and none for a session without a subject.
  const int dib = Anillos(escuela.lineaVariasAulas)[0];
  model::TSesion& d = model::Sesiones[dib];
  ASSERT_EQ(d.Aula, model::Variable);
  d.AulaElegida = 1;
  d.ProfesorReasignado = 0;
  d.GrupoReasignado = model::Variable;
  d.AulaReasignada = 2;
  d.Tipo = 'G';
  std::strcpy(model::NombresAsig[d.NombreAsig].ABREV8, "DIBUJO");
  TFilaSesion f = FilaSesion(dib, 0, ",");
  EXPECT_EQ(f.asig + "|" + f.asigl + "|" + f.prof + "|" + f.profr + "|" + f.grup + "|" + f.grupr + "|" + f.aula +
                "|" + f.aular + "|" + f.tipo,
            "DIB|DIBUJO|PR4|PR1|1B||A2|LAB|G");
  d.Tipo = '\0';
  d.NombreAsig = model::SinValor;
  f = FilaSesion(dib, 0, ",");
  EXPECT_EQ(f.asig + "|" + f.asigl + "|" + f.tipo, "||");

  // The table cuts a day and hour longer than its 15 characters.
  model::NumHoras = 10;
  d.Celda = model::CeldaDeDiaFranja(2, 19);
  EXPECT_EQ(FilaSesion(dib, 0, ",").diahora, "MIERCOLES (10,5)");
  platform::DbfCursor& t = modulo->TablaColocadas;
  t.open();
  AnadirFilaInforme(t, dib, 4, ",");
  t.first();
  EXPECT_EQ(t.text("DIAHORA"), "MIERCOLES (10,5");
  EXPECT_EQ(t.asInt("NUM"), 5);
  EXPECT_EQ(t.asInt("POSICION"), dib);
  t.close();
}

// PR1 (MAT of 1A and 1B, 8 hours) teaches hours 1 and 4 of Monday.
class TeacherReportsTest : public ReportTablesTest {
 protected:
  void SetUp() override {
    ReportTablesTest::SetUp();
    escuela = BuildTinySchool();
    AddTeacher("PR5", "Quinto");
    std::strcpy(model::Profesores[0].NOMBRE, "Primera Profesora");
    ASSERT_TRUE(BuildSessionsFromLines());
    mat = Anillos(escuela.lineas[0]);
    Poner(mat[0], 0, 1);
    Poner(mat[1], 0, 4);
  }
  // A field of the report row whose abbreviation field (PROF or AULA) is abrev.
  std::string Campo(TInforme informe, const char* abrev, const char* campo) {
    platform::DbfCursor& t = *TablaInforme(*modulo, informe);
    const char* clave = informe == InformeAulasDisp ? "AULA" : "PROF";
    for (t.first(); !t.eof(); t.next())
      if (t.text(clave) == abrev) return t.text(campo);
    return "(no row)";
  }
  TinySchool escuela;
  std::vector<int> mat;
};

TEST_F(TeacherReportsTest, TeacherInformationFromTheGapStatistics) {
  struct Caso {
    const char* que;
    std::initializer_list<int> cortes;
    const char *permanencia, *huecos, *disponibles;
  } const casos[] = {{"no cuts", {}, "4", "2", "26"}, {"a cut at hour 2", {2}, "2", "0", "28"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    SetCuts(c.cortes);
    EXPECT_EQ(RellenarInforme(*modulo, InformeInfoProf, ","), 5);
    EXPECT_EQ(Campo(InformeInfoProf, "PR1", "PUESTAS"), "2");
    EXPECT_EQ(Campo(InformeInfoProf, "PR1", "SINPONER"), "6");
    EXPECT_EQ(Campo(InformeInfoProf, "PR1", "PERMANEN"), c.permanencia);
    EXPECT_EQ(Campo(InformeInfoProf, "PR1", "HUECOS"), c.huecos);
    EXPECT_EQ(Campo(InformeInfoProf, "PR1", "HDISPEXT"), c.disponibles);
    EXPECT_EQ(Campo(InformeInfoProf, "PR1", "NOMPROF"), "Primera Profesora");
  }
  SetCuts({});
  // A teacher with nothing placed: all the week outside, all the class
  // hours still to place, the minimum not met (met when it is 0).
  model::Profesores[4].MINHDIA = 0;
  RellenarInforme(*modulo, InformeInfoProf, ",");
  EXPECT_EQ(Campo(InformeInfoProf, "PR2", "PUESTAS") + "|" + Campo(InformeInfoProf, "PR2", "HUECOS") + "|" +
                Campo(InformeInfoProf, "PR2", "PERMANEN") + "|" + Campo(InformeInfoProf, "PR2", "HDISPEXT") + "|" +
                Campo(InformeInfoProf, "PR2", "SINPONER"),
            "0|0|0|30|8");
  EXPECT_EQ(Campo(InformeInfoProf, "PR2", "MAXMIN"), "Si / No");
  EXPECT_EQ(Campo(InformeInfoProf, "PR5", "MAXMIN"), "Si / Si");

  // The daily maximum: two hours on Monday break a maximum of one, unless
  // one of them is of type 'G', which counts for the gaps but not the load.
  model::Profesores[0].MAXHDIA = 1;
  model::Profesores[0].MINHDIA = 0;
  RellenarInforme(*modulo, InformeInfoProf, ",");
  EXPECT_EQ(Campo(InformeInfoProf, "PR1", "MAXMIN"), "No / Si");
  model::Sesiones[mat[1]].Tipo = 'G';
  RellenarInforme(*modulo, InformeInfoProf, ",");
  EXPECT_EQ(Campo(InformeInfoProf, "PR1", "MAXMIN"), "Si / Si");
  EXPECT_EQ(Campo(InformeInfoProf, "PR1", "HUECOS"), "2");

  // More placed than the data now give: nothing still to place.
  std::strcpy(model::LineasAsig[escuela.lineas[5]].NHORAS, "0");
  std::strcpy(model::LineasAsig[escuela.lineas[0]].NHORAS, "1");
  RellenarInforme(*modulo, InformeInfoProf, ",");
  EXPECT_EQ(Campo(InformeInfoProf, "PR1", "SINPONER"), "0");

  // A free teacher leaves a gap in the numbering.
  model::Profesores[2].Id = model::SinValor;
  for (TInforme i : {InformeInfoProf, InformeProfDisp}) {
    SCOPED_TRACE(TextoInforme(i));
    EXPECT_EQ(RellenarInforme(*modulo, i, ","), 4);
    platform::DbfCursor& t = *TablaInforme(*modulo, i);
    std::vector<int> nums;
    for (t.first(); !t.eof(); t.next()) nums.push_back(t.asInt("NUM"));
    EXPECT_EQ(nums, (std::vector<int>{1, 2, 4, 5}));
  }
}

TEST_F(TeacherReportsTest, AnHourIsFreeWhenNoSessionOverlapsEitherHalf) {
  // PR2: the second half of Monday's hour 2 taken; hour 3 taken in the
  // teacher's second layer. A2: hour 5 taken only in its second parallel
  // layer, which is someone in the room all the same.
  int* profesor = model::PrepararOcupacion(&model::Profesores[1]);
  profesor[3] = mat[0];
  profesor[model::CeldasPorCapa + 4] = mat[0];
  // The member of a whole hour takes both its half-hour cells.
  model::PrepararOcupacion(&model::Aulas[1])[model::CeldasPorCapa + 8] = mat[0];
  model::Aulas[1].Ocupacion[model::CeldasPorCapa + 9] = mat[0];
  RellenarInforme(*modulo, InformeProfDisp, ",");
  RellenarInforme(*modulo, InformeAulasDisp, ",");
  struct Caso {
    TInforme informe;
    const char *abrev, *campo, *valor;
  } const casos[] = {
      {InformeProfDisp, "PR1", "L1", ""},  {InformeProfDisp, "PR1", "L2", "D"}, {InformeProfDisp, "PR1", "L4", ""},
      {InformeProfDisp, "PR2", "L1", "D"}, {InformeProfDisp, "PR2", "L2", ""},  {InformeProfDisp, "PR2", "L3", ""},
      {InformeProfDisp, "PR2", "V6", "D"}, {InformeProfDisp, "PR2", "L7", ""},  {InformeProfDisp, "PR2", "S1", ""},
      {InformeAulasDisp, "A1", "L1", ""},  {InformeAulasDisp, "A1", "L4", ""},  {InformeAulasDisp, "A2", "L5", ""},
      {InformeAulasDisp, "A2", "L6", "D"}, {InformeAulasDisp, "LAB", "D1", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Campo(c.informe, c.abrev, c.campo), c.valor) << TextoInforme(c.informe) << " " << c.abrev << " " << c.campo;
  EXPECT_EQ(Campo(InformeAulasDisp, "A2", "NUM"), "2");
  // The gap statistics count a room's second layer as well.
  int permanencia = 0, huecos = 0, porColocar = 0, colocadas = 0;
  views::CalcularHuecos(model::Aulas, 1, permanencia, huecos, porColocar, colocadas);
  EXPECT_EQ(colocadas, 2);
}

// With two time frames an hour of the first frame is taken by a session of
// the second wherever their periods overlap: P2 teaches only LEN 1B, in
// frame 1 on Monday 08:30-09:30, in room R, so P2 and R are busy at Monday's
// hours 1 (08:00) and 2 (09:00) and free at hour 3 (10:00); P2's day holds
// an hour of classes.
TEST_F(ReportTablesTest, AnHourOfTheFirstFrameIsTakenByAnOverlappingSessionOfTheSecond) {
  const RoomAcrossFrames f = BuildRoomAcrossFrames();
  model::QuitarSesion(f.mat);
  model::Sesiones[f.len].AulaElegida = f.aulaR;
  model::ColocarSesion(f.len, f.celdaLen);
  ASSERT_EQ(model::Sesiones[f.len].Celda, f.celdaLen);
  RellenarInforme(*modulo, InformeProfDisp, ",");
  RellenarInforme(*modulo, InformeAulasDisp, ",");
  auto campo = [&](TInforme informe, const char* abrev, const char* nombre) {
    platform::DbfCursor& t = *TablaInforme(*modulo, informe);
    const char* clave = informe == InformeAulasDisp ? "AULA" : "PROF";
    for (t.first(); !t.eof(); t.next())
      if (t.text(clave) == abrev) return t.text(nombre);
    return std::string("(no row)");
  };
  for (auto [informe, abrev] : {std::pair{InformeProfDisp, "P2"}, {InformeAulasDisp, "R"}}) {
    SCOPED_TRACE(abrev);
    EXPECT_EQ(campo(informe, abrev, "L1"), "");
    EXPECT_EQ(campo(informe, abrev, "L2"), "");
    EXPECT_EQ(campo(informe, abrev, "L3"), "D");
    EXPECT_EQ(campo(informe, abrev, "M1"), "D");
  }
  EXPECT_EQ(campo(InformeProfDisp, "P1", "L1"), "D");
  int maxima = 0, minima = 0;
  CargaDiaria(1, maxima, minima);
  EXPECT_EQ(maxima, 2);
  EXPECT_EQ(minima, 0);
  model::DosMarcos = 0;
}

// Two time frames in half-hour mode, frame 0 from 00:00 and frame 1 from
// 00:30: P1 teaches G0 on Monday 00:00-01:00 (frame 0) and G1 at 04:30-05:30
// (frame 1), so its day holds 5.5 hours, 3.5 of them free, by the clock
// (frame by frame it had no gap); P2 teaches an hour every day. The daily
// limits are hours, the loads half hours: P2 keeps a maximum of 1 and not a
// minimum of 2.
TEST_F(ReportTablesTest, TwoFramesInHalfHoursGiveATeachersFiguresByTheClock) {
  BuildTwoFrameHalfHourSchool();
  const int s1 = AddLine({.asig = "S1", .grupo = "G0", .prof = "P1", .nhoras = "1", .sesi = "1"});
  const int s2 = AddLine({.asig = "S2", .grupo = "G1", .prof = "P1", .nhoras = "1", .sesi = "1"});
  const int s3 = AddLine({.asig = "S3", .grupo = "G1", .prof = "P2", .nhoras = "5", .sesi = "11111"});
  ASSERT_TRUE(BuildSessionsFromLines());
  model::ColocarSesion(RingsOfLine(s1)[0], model::CeldaDeDiaFranja(0, 0));
  model::ColocarSesion(RingsOfLine(s2)[0], model::CeldaDeDiaFranja(0, 8));
  const std::vector<int> diarias = RingsOfLine(s3);
  ASSERT_EQ(diarias.size(), 5U);
  for (int d = 0; d < 5; ++d) model::ColocarSesion(diarias[static_cast<size_t>(d)], model::CeldaDeDiaFranja(d, 0));
  for (int s = 0; s <= model::UltimaSesion; ++s)
    if (model::Sesiones[s].Linea != model::SinValor) ASSERT_GE(model::Sesiones[s].Celda, 0) << "session " << s;
  model::Profesores[1].MAXHDIA = 1;
  model::Profesores[1].MINHDIA = 2;

  int permanencia = 0, huecos = 0, porColocar = 0, colocadas = 0;
  views::CalcularHuecos(model::Profesores, 0, permanencia, huecos, porColocar, colocadas);
  EXPECT_EQ(colocadas, 4);
  EXPECT_EQ(permanencia, 11);
  EXPECT_EQ(huecos, 7);
  RellenarInforme(*modulo, InformeInfoProf, ",");
  platform::DbfCursor& t = *TablaInforme(*modulo, InformeInfoProf);
  t.first();
  EXPECT_DOUBLE_EQ(t.asFloat("PERMANEN"), 5.5);
  EXPECT_DOUBLE_EQ(t.asFloat("HUECOS"), 3.5);
  EXPECT_DOUBLE_EQ(t.asFloat("HDISPEXT"), 5 * 6 - 5.5);
  t.next();
  EXPECT_EQ(t.text("PROF"), "P2");
  EXPECT_EQ(t.text("MAXMIN"), "Si / No");
  // The summary beside the timetable writes the same figures, with the
  // decimal separator it is given.
  const std::string resumen = views::TextoResumen(views::VistaProfe, 0, 0, ",");
  EXPECT_NE(resumen.find("Huecos: 3,5 "), std::string::npos) << resumen;
  EXPECT_NE(resumen.find("Permanencia: 5,5 "), std::string::npos) << resumen;
}

// The hours of the week outside a teacher's permanence are counted in half
// hours like the permanence: 30 hours less 21,5 are 8,5 (they were 30 less
// 43 half hours halved and rounded down, 9), and the report writes both as
// it writes every half-hour figure. P1 teaches two one-hour classes on
// Monday to Wednesday, at 00:00 and 05:00 (six hours each day), and on
// Thursday at 00:00 and 02:30 (three and a half).
TEST_F(ReportTablesTest, TheHoursOutsideThePermanenceCountItsHalfHours) {
  BuildTwoFrameHalfHourSchool();
  const int s1 = AddLine({.asig = "S1", .grupo = "G0", .prof = "P1", .nhoras = "4", .sesi = "1111"});
  const int s2 = AddLine({.asig = "S2", .grupo = "G0", .prof = "P1", .nhoras = "4", .sesi = "1111"});
  ASSERT_TRUE(BuildSessionsFromLines());
  const std::vector<int> primeras = RingsOfLine(s1), segundas = RingsOfLine(s2);
  ASSERT_EQ(primeras.size(), 4U);
  ASSERT_EQ(segundas.size(), 4U);
  for (int d = 0; d < 4; ++d) {
    const size_t i = static_cast<size_t>(d);
    model::ColocarSesion(primeras[i], model::CeldaDeDiaFranja(d, 0));
    model::ColocarSesion(segundas[i], model::CeldaDeDiaFranja(d, d < 3 ? 10 : 5));
    ASSERT_GE(model::Sesiones[primeras[i]].Celda, 0);
    ASSERT_GE(model::Sesiones[segundas[i]].Celda, 0);
  }
  RellenarInforme(*modulo, InformeInfoProf, ",");
  platform::DbfCursor& t = *TablaInforme(*modulo, InformeInfoProf);
  t.first();
  ASSERT_EQ(t.text("PROF"), "P1");
  EXPECT_DOUBLE_EQ(t.asFloat("PERMANEN"), 21.5);
  EXPECT_DOUBLE_EQ(t.asFloat("HDISPEXT"), 8.5);
  const platform::ReportFormats formatos;
  EXPECT_EQ(formatos.numberText(QString::fromStdString(t.text("PERMANEN"))), QStringLiteral("21,5"));
  EXPECT_EQ(formatos.numberText(QString::fromStdString(t.text("HDISPEXT"))), QStringLiteral("8,5"));
}

TEST_F(TeacherReportsTest, AFillThatCannotBeMadeLeavesTheTableUsable) {
  ASSERT_EQ(RellenarInforme(*modulo, InformeColocadas, ","), 2);
  platform::DbfCursor& t = modulo->TablaColocadas;
  // Counts beyond the capacities: refused before the table is touched.
  const int ultima = model::UltimaSesion;
  model::UltimaSesion = model::MaxSesiones;
  EXPECT_NE(ComprobarCapacidadInforme(InformeColocadas), "");
  EXPECT_EQ(ComprobarCapacidadInforme(InformeProfDisp), "");
  EXPECT_THROW(RellenarInforme(*modulo, InformeColocadas, ","), TInformeRechazado);
  model::UltimaSesion = ultima;
  EXPECT_TRUE(t.isOpen());
  EXPECT_EQ(t.recordCount(), 2);
  model::NumHoras = 21;
  EXPECT_THROW(RellenarInforme(*modulo, InformeAulasDisp, ","), TInformeRechazado);
  model::NumHoras = 6;
  // A table that cannot be emptied: the error reaches the caller and the
  // table's controls are on again.
  t.close();
  std::filesystem::remove(modulo->Database.pathOf("Coloc.DBF"));
  EXPECT_THROW(RellenarInforme(*modulo, InformeColocadas, ","), platform::DbfError);
  EXPECT_FALSE(t.controlsDisabled());
  EXPECT_FALSE(t.isOpen());
}

TEST_F(TeacherReportsTest, ATitleClickOrdersTheTableAndStaysMarkedAcrossARefill) {
  struct Caso {
    TInforme informe;
    const char* campo;
    bool ordenable;
  } const casos[] = {
      {InformeProfDisp, "L8", true},     {InformeProfDisp, "V1", true},     {InformeProfDisp, "S3", false},
      {InformeProfDisp, "L12", false},   {InformeProfDisp, "D1", false},    {InformeProfDisp, "X9", false},
      {InformeProfDisp, "NOMPROF", true}, {InformeAulasDisp, "J20", false}, {InformeAulasDisp, "AULA", true},
      {InformeSinColocar, "SESION", true}, {InformeInfoProf, "HUECOS", true}, {InformeNinguno, "ASIG", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(CampoOrdenable(c.informe, c.campo), c.ordenable) << c.campo;

  RellenarInforme(*modulo, InformeSinColocar, ",");
  platform::DbfCursor& t = modulo->TablaSinColocar;
  ASSERT_TRUE(OrdenarInforme(t, InformeSinColocar, "ASIG"));
  EXPECT_EQ(OrdenInformes, "TablaSinColocarASIG");
  std::vector<std::string> asig;
  for (t.first(); !t.eof(); t.next()) asig.push_back(t.text("ASIG"));
  EXPECT_TRUE(std::is_sorted(asig.begin(), asig.end()));
  EXPECT_EQ(asig.front(), "CIE");
  EXPECT_TRUE(TituloOrdenado(InformeSinColocar, "asig"));
  EXPECT_FALSE(TituloOrdenado(InformeColocadas, "ASIG"));
  EXPECT_FALSE(TituloOrdenado(InformeSinColocar, "GRUP"));
  // The refill puts back the NUM order; the title clicked stays marked.
  RellenarInforme(*modulo, InformeSinColocar, ",");
  EXPECT_EQ(t.indexName(), "NUM");
  t.first();
  EXPECT_EQ(t.asInt("NUM"), 1);
  EXPECT_TRUE(TituloOrdenado(InformeSinColocar, "ASIG"));

  // The day-hour tags are descending: free hour 8 of Monday ("D") orders
  // the teachers who have it first. A column without an index changes
  // neither the order nor the mark.
  model::NumHoras = 8;
  for (int p = 0; p < 5; ++p)
    for (int c = 14; c < 16; ++c) model::PrepararOcupacion(&model::Profesores[p])[c] = p % 2 ? mat[0] : -1;
  RellenarInforme(*modulo, InformeProfDisp, ",");
  platform::DbfCursor& d = modulo->TablaProfDisp;
  EXPECT_FALSE(OrdenarInforme(d, InformeProfDisp, "L12"));
  EXPECT_EQ(d.indexName(), "NUM");
  EXPECT_EQ(OrdenInformes, "TablaSinColocarASIG");
  ASSERT_TRUE(OrdenarInforme(d, InformeProfDisp, "L8"));
  std::vector<std::string> orden;
  for (d.first(); !d.eof(); d.next()) orden.push_back(d.text("PROF") + d.text("L8"));
  EXPECT_EQ(orden, (std::vector<std::string>{"PR1D", "PR3D", "PR5D", "PR2", "PR4"}));
  EXPECT_TRUE(TituloOrdenado(InformeProfDisp, "L8"));
  EXPECT_FALSE(TituloOrdenado(InformeSinColocar, "ASIG"));
}

}  // namespace
