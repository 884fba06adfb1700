// Data preparation: indices from texts, auxiliary line records, connection
// member lists and counts, frame minutes and slot overlaps, and the working
// indicator on every way out.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "model/connection_layout.h"
#include "model/data_preparation.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "support/connection_grids.h"
#include "support/session_building.h"
#include "support/small_schools.h"

using namespace model;
using testsupport::LineSpec;

namespace {

class DataPreparationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    PrepararDatosActivo = 1;
    ConexionARedistribuir = SinValor;
    ProfIndeterminado = AulasAlternativas = AulaIndeterminada = ConexFlexibles = 0;
  }
  // The working text and the hourglass are gone whatever the way out.
  void ExpectIndicatorCleared() {
    EXPECT_FALSE(ui->busy);
    EXPECT_EQ("", ui->panels[0]);
    ASSERT_FALSE(ui->statusTexts.empty());
    EXPECT_EQ(" - Trabajando . . .", ui->statusTexts.front().second);
  }
  platform::ScopedRecordingUi ui;
};

void SetSlot(int f, int s, const char* inicio, const char* duracion) {
  TFranjaMarco& franja = FranjasMarco[f][s];
  franja.Inicio.Longitud = static_cast<uint8_t>(std::strlen(inicio));
  std::memcpy(franja.Inicio.Texto, inicio, franja.Inicio.Longitud);
  franja.Duracion.Longitud = static_cast<uint8_t>(std::strlen(duracion));
  std::memcpy(franja.Duracion.Texto, duracion, franja.Duracion.Longitud);
}

std::string StartText(int f, int s) {
  return std::string(FranjasMarco[f][s].Inicio.Texto, FranjasMarco[f][s].Inicio.Longitud);
}
std::string DurationText(int f, int s) {
  return std::string(FranjasMarco[f][s].Duracion.Texto, FranjasMarco[f][s].Duracion.Longitud);
}

}  // namespace

TEST_F(DataPreparationTest, GateClosedChangesNothing) {
  auto school = testsupport::BuildFeaturesSchool();
  LineasAsig[school.lineaIndeterminada].IndProfesor = 5;
  PrepararDatosActivo = 0;
  EXPECT_EQ(1, PrepararDatos());
  EXPECT_EQ(5, LineasAsig[school.lineaIndeterminada].IndProfesor);
  EXPECT_EQ(nullptr, Conexiones[1].Miembros);
  EXPECT_TRUE(ui->statusTexts.empty());
}

TEST_F(DataPreparationTest, FeaturesSchoolResolvesEveryIndexAndLaysOutBothConnections) {
  auto school = testsupport::BuildFeaturesSchool();
  std::vector<TLineaAsig> esperadas(LineasAsig, LineasAsig + NumLineasAsig);
  for (int i = 0; i < NumLineasAsig; ++i)
    LineasAsig[i].IndNombreAsig = LineasAsig[i].IndGrupo = LineasAsig[i].IndProfesor = LineasAsig[i].IndAula = 0;

  ASSERT_EQ(1, PrepararDatos());
  ExpectIndicatorCleared();
  for (int i = 0; i < NumLineasAsig; ++i) {
    EXPECT_EQ(esperadas[i].IndNombreAsig, LineasAsig[i].IndNombreAsig) << i;
    EXPECT_EQ(esperadas[i].IndGrupo, LineasAsig[i].IndGrupo) << i;
    EXPECT_EQ(esperadas[i].IndProfesor, LineasAsig[i].IndProfesor) << i;
    EXPECT_EQ(esperadas[i].IndAula, LineasAsig[i].IndAula) << i;
  }
  EXPECT_EQ(Variable, LineasAsig[school.lineaIndeterminada].IndProfesor);
  EXPECT_EQ(school.filaAsigProf, LineasAux[school.lineaIndeterminada].FilaAsigProf);
  EXPECT_EQ(Variable, LineasAsig[school.lineaVariasAulas].IndAula);
  EXPECT_EQ(1, ProfIndeterminado);
  EXPECT_EQ(1, AulasAlternativas);
  EXPECT_EQ(1, AulaIndeterminada);
  EXPECT_EQ(1, ConexFlexibles);

  const int rel = school.lineasConexion[0], eti = school.lineasConexion[1];
  const int tec1 = school.lineasFlexible[0], tec2 = school.lineasFlexible[1];
  EXPECT_EQ(0, Conexiones[1].Tipo);
  EXPECT_EQ(2, Conexiones[1].Filas);
  EXPECT_EQ(30, Conexiones[1].Columnas);
  EXPECT_EQ("RR..", testsupport::ConnectionRow(1, 0, 4, {{rel, 'R'}}));
  EXPECT_EQ("EE..", testsupport::ConnectionRow(1, 1, 4, {{eti, 'E'}}));
  EXPECT_EQ(1, Conexiones[2].Tipo);
  EXPECT_EQ(2, Conexiones[2].Filas);
  EXPECT_EQ("AA..", testsupport::ConnectionRow(2, 0, 4, {{tec1, 'A'}}));
  EXPECT_EQ("BB..", testsupport::ConnectionRow(2, 1, 4, {{tec2, 'B'}}));
  EXPECT_EQ(1, MarcoEnUso[0]);
  EXPECT_EQ(0, MarcoEnUso[1]);

  // A second run gives the same layout, cell by cell.
  auto celdas = [](int k) { return (Conexiones[k].Filas + 1) * Conexiones[k].Columnas; };
  std::vector<testsupport::ConnectionCell> antes[2];
  for (int k : {1, 2}) antes[k - 1] = testsupport::ConnectionCells(k, celdas(k));
  ASSERT_EQ(1, PrepararDatos());
  for (int k : {1, 2}) {
    ASSERT_EQ(static_cast<int>(antes[k - 1].size()), celdas(k));
    EXPECT_EQ(antes[k - 1], testsupport::ConnectionCells(k, celdas(k))) << "connection " << k;
  }
  EXPECT_EQ(nullptr, ConexionesCopia[1].Rejilla);  // the copies live only during a run
}

TEST_F(DataPreparationTest, RoomsTeachersAndTheirSwitches) {
  testsupport::BuildTinySchool();
  LineSpec soloSegunda{.asig = "MAT", .grupo = "1A", .prof = "PR1"};
  int l1 = testsupport::AddLine(soloSegunda);
  std::strcpy(LineasAsig[l1].AULA[1], "A2");  // AULA0 empty: no room at all
  LineSpec desconocida{.asig = "XXX", .grupo = "9Z", .prof = "NADIE", .aulas = {"A1"}};
  int l2 = testsupport::AddLine(desconocida);
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(SinValor, LineasAsig[l1].IndAula);
  EXPECT_EQ(SinValor, LineasAsig[l2].IndNombreAsig);
  EXPECT_EQ(SinValor, LineasAsig[l2].IndGrupo);
  EXPECT_EQ(SinValor, LineasAsig[l2].IndProfesor);
  EXPECT_EQ(0, LineasAsig[l2].IndAula);
  // Two room texts, however placed among the five, make the room indeterminate.
  EXPECT_EQ(0, AulasAlternativas);
  std::strcpy(LineasAsig[l1].AULA[0], "A1");
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(Variable, LineasAsig[l1].IndAula);
  EXPECT_EQ(1, AulasAlternativas);
  EXPECT_EQ(1, AulaIndeterminada);
  EXPECT_EQ(0, ProfIndeterminado);

  // A pattern names no teacher in particular; of two rooms with one
  // abbreviation the first answers.
  std::strcpy(LineasAsig[l2].PROF, "PR*");
  testsupport::AddRoom("A1");
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(Variable, LineasAsig[l2].IndProfesor);
  EXPECT_EQ(0, LineasAsig[l2].IndAula);
  EXPECT_EQ(1, ProfIndeterminado);
}

// The resolver answers for every text what the lookups by abbreviation
// answer, over tables large enough to collide in its index: the first
// record of a text, the text as far as its field's end or first NUL (what
// follows a NUL is not read), in its case and with its blanks; a wildcard
// pattern of a group, teacher or room as a pattern; anything else none. A
// text no record holds answers the same when asked again.
TEST_F(DataPreparationTest, ResolverAnswersWhatTheLookupsAnswer) {
  testsupport::ResetModel();
  auto conBasura = [](char (&campo)[LongAbrev], const char* texto) {
    std::memset(campo, 'Q', LongAbrev);
    std::memcpy(campo, texto, std::strlen(texto) + 1);
  };
  for (int i = 0; i < 300; ++i) {
    const std::string t = "T" + std::to_string(i);
    testsupport::AddSubjectName(t.c_str());
    testsupport::AddGroup(t.c_str(), "ESO", "1", "A");
    testsupport::AddTeacher(t.c_str());
    testsupport::AddRoom(t.c_str());
  }
  for (const char* t : {"DOBLE", "DOBLE", "BLANCO ", "ABCDEFGHIJ", "Mixto"}) {
    testsupport::AddSubjectName(t);
    testsupport::AddGroup(t, "ESO", "1", "A");
    testsupport::AddTeacher(t);
    testsupport::AddRoom(t);
  }
  conBasura(NombresAsig[testsupport::AddSubjectName("")].ABREV, "NUL");
  conBasura(Grupos[testsupport::AddGroup("", "ESO", "1", "A")].ABREV, "NUL");
  conBasura(Profesores[testsupport::AddTeacher("")].ABREV, "NUL");
  conBasura(Aulas[testsupport::AddRoom("")].ABREV, "NUL");

  std::vector<std::string> textos = {"T0",    "T299",  "T300",  "DOBLE", "BLANCO ", "BLANCO", "ABCDEFGHIJ",
                                     "mixto", "Mixto", "T1*",   "*",     "*5",      "NUL",    "",
                                     " T7",   "T7 "};
  for (int i = 0; i < 200; ++i) textos.push_back("X" + std::to_string(i));
  std::vector<int> lineas;
  for (const std::string& t : textos) {
    const int i = testsupport::AddLine({});
    TLineaAsig& l = LineasAsig[i];
    for (char(*campo)[LongAbrev] : {&l.ASIG, &l.GRUP, &l.PROF, &l.AULA[0]}) conBasura(*campo, t.c_str());
    lineas.push_back(i);
  }
  {
    // A line's field with no NUL is read to the field's end.
    const int i = testsupport::AddLine({});
    std::memcpy(LineasAsig[i].GRUP, "ABCDEFGHIJ", LongAbrev - 1);
    LineasAsig[i].GRUP[LongAbrev - 1] = 'K';
    lineas.push_back(i);
  }

  ResolutorLineas resolutor;
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    for (int i : lineas) {
      const TLineaAsig& l = LineasAsig[i];
      const TIndicesLinea x = resolutor.Resolver(l);
      auto recurso = [](const TRecurso* tabla, int* cuenta, const char (&campo)[LongAbrev]) {
        const std::string texto(campo, strnlen(campo, LongAbrev));
        NumTablaBusqueda = cuenta;
        const int r = BuscarPorAbrev(tabla, texto.c_str(), -1);
        NumTablaBusqueda = nullptr;
        return r;
      };
      const std::string asig(l.ASIG, strnlen(l.ASIG, LongAbrev));
      EXPECT_EQ(BuscarNombreAsig(asig.c_str(), -1), x.NombreAsig) << i;
      EXPECT_EQ(recurso(Grupos, &NumGrupos, l.GRUP), x.Grupo) << i;
      EXPECT_EQ(recurso(Profesores, &NumProfesores, l.PROF), x.Profesor) << i;
      EXPECT_EQ(recurso(Aulas, &NumAulas, l.AULA[0]), x.Aula) << i;
    }
  }
  // The table's own answers, in case the lookups change with them.
  const TIndicesLinea doble = resolutor.Resolver(LineasAsig[lineas[3]]);
  EXPECT_EQ(300, doble.Grupo);  // the first of the two
  EXPECT_EQ(SinValor, resolutor.Resolver(LineasAsig[lineas[5]]).Grupo);  // "BLANCO" is not "BLANCO "
  EXPECT_EQ(Variable, resolutor.Resolver(LineasAsig[lineas[9]]).Profesor);
}

TEST_F(DataPreparationTest, PatternsAreParsedWithinTheirArrays) {
  testsupport::BuildTinySchool();
  struct Caso {
    const char* sesi;
    const char* sesicon;
    std::vector<int> longSesi;
    std::vector<int> patronCon;
    int numSesiCon;
    int unidadesCon;
  };
  const std::vector<Caso> casos = {
      {"21", "(11)2", {4, 2}, {'(', 2, 2, ')', 4}, 3, 2},
      {"1\xBD" "1", "1.1", {3, 2}, {2, '.', 2}, 2, 2},
      {"", "(1.1)1", {}, {'(', 2, '.', 2, ')', 2}, 3, 2},
      // '.' separates the sessions of SESI; it is no session itself.
      {"1.1.1.1", "", {2, 2, 2, 2}, {}, 0, 0},
      {"2.1", "1", {4, 2}, {2}, 1, 1},
      // 28 characters: only 14 entries fit, the rest is left to validation.
      {"1111111111111111111111111111", "2222222222222222222222222222", std::vector<int>(14, 2),
       std::vector<int>(14, 4), 14, 14},
  };
  std::vector<int> lineas;
  for (const Caso& c : casos) {
    LineSpec l{.asig = "MAT", .grupo = "1A", .prof = "PR1", .sesi = c.sesi, .sesicon = c.sesicon};
    lineas.push_back(testsupport::AddLine(l));
  }
  ASSERT_EQ(1, PrepararDatos());
  for (size_t i = 0; i < casos.size(); ++i) {
    const TLineaAux& x = LineasAux[lineas[i]];
    std::vector<int> longSesi(x.LongSesi, x.LongSesi + x.NumSesi);
    std::vector<int> patron;
    for (int k = 0; k < LongPatronAux && x.PatronCon[k]; ++k) patron.push_back(x.PatronCon[k]);
    EXPECT_EQ(casos[i].longSesi, longSesi) << casos[i].sesi;
    EXPECT_EQ(0, x.LongSesi[x.NumSesi]) << casos[i].sesi;
    EXPECT_EQ(casos[i].patronCon, patron) << casos[i].sesicon;
    EXPECT_EQ(casos[i].numSesiCon, x.NumSesiCon) << casos[i].sesicon;
    EXPECT_EQ(casos[i].unidadesCon, x.UnidadesCon) << casos[i].sesicon;
    EXPECT_EQ(0, x.LongSesi[LongPatronAux - 1]);
    EXPECT_EQ(0, x.PatronCon[LongPatronAux - 1]);
  }
}

TEST_F(DataPreparationTest, SessionsOfSubjectForGroupCountSharedConnectedSessionsOnce) {
  testsupport::BuildTinySchool();
  testsupport::AddSubjectName("OPT");
  LineSpec a{.asig = "OPT", .grupo = "1A", .prof = "PR1", .sesi = "111"};
  LineSpec b{.asig = "OPT", .grupo = "1A", .prof = "PR2", .sesi = "11"};
  int la = testsupport::AddLine(a), lb = testsupport::AddLine(b);
  // Two lines of one subject and group inside connection 3: their two
  // connected sessions run at the same time and count once.
  LineSpec c{.asig = "OPT", .grupo = "1B", .prof = "PR1", .sesi = "111", .ncon = 3, .sesicon = "11"};
  LineSpec d{.asig = "OPT", .grupo = "1B", .prof = "PR2", .sesi = "11", .ncon = 3, .sesicon = "11"};
  int lc = testsupport::AddLine(c), ld = testsupport::AddLine(d);
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(5, LineasAux[la].SesionesAsigGrupo);
  EXPECT_EQ(5, LineasAux[lb].SesionesAsigGrupo);
  EXPECT_EQ(2 + (3 - 2) + (2 - 2), LineasAux[lc].SesionesAsigGrupo);
  EXPECT_EQ(3, LineasAux[ld].SesionesAsigGrupo);
}

TEST_F(DataPreparationTest, AConnectionTakesAtMost99Lines) {
  testsupport::BuildTinySchool();
  // Normal and flexible connections share the numbers.
  for (int i = 0; i < 5; ++i) {
    testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "PR1", .ncon = 7, .sesicon = "1"});
    testsupport::AddLine({.asig = "LEN", .grupo = "1B", .prof = "PR2", .nconflex = 7, .nivelcon = 1, .sesicon = "1"});
  }
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(10, NumLineasConexion[7]);

  for (int i = 10; i < 99; ++i)
    testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "PR1", .ncon = 7, .sesicon = "1"});
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(99, NumLineasConexion[7]);
  EXPECT_TRUE(ui->boxes.empty());
  int* miembros = Conexiones[7].Miembros;
  ASSERT_NE(nullptr, miembros);

  int cien = testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "PR1", .ncon = 7, .sesicon = "1"});
  EXPECT_EQ(0, PrepararDatos());
  ASSERT_EQ(1u, ui->boxes.size());
  EXPECT_EQ("Demasiadas asignaturas conectadas (mas de 100) en conexi\xF3n 7", ui->boxes[0].text);
  EXPECT_EQ(platform::MessageIcon::Error, ui->boxes[0].icon);
  // The connection keeps its earlier member list; the line records are cleared.
  EXPECT_EQ(miembros, Conexiones[7].Miembros);
  EXPECT_EQ(0, LineasAux[cien].NumSesiCon);
  EXPECT_EQ(0, LineasAux[0].NumSesi);
  EXPECT_EQ(nullptr, ConexionesCopia[7].Rejilla);
  ExpectIndicatorCleared();
}

TEST_F(DataPreparationTest, FlexibleKindFixedByTheUserIsKept) {
  testsupport::BuildTinySchool();
  testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "PR1", .nconflex = 4, .nivelcon = 1, .sesicon = "1"});
  testsupport::AddLine({.asig = "LEN", .grupo = "1B", .prof = "PR2", .ncon = 5, .sesicon = "1"});
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(1, Conexiones[4].Tipo);
  Conexiones[4].Tipo = 2;
  Conexiones[5].Tipo = 2;  // a number now used only by normal lines
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(2, Conexiones[4].Tipo);
  EXPECT_EQ(0, Conexiones[5].Tipo);
}

TEST_F(DataPreparationTest, FrameSlotTextsAreNormalisedAndBadNumbersCountAsMissing) {
  testsupport::BuildTinySchool();
  SetSlot(0, 0, " 8:30", "");
  SetSlot(0, 1, "09 00", "0");
  SetSlot(0, 2, "ab:cd", "4x");
  SetSlot(0, 3, "10:00", " 45");
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ("08:30", StartText(0, 0));
  EXPECT_EQ(510, FranjasMarco[0][0].MinutoInicio);
  EXPECT_EQ("60", DurationText(0, 0));
  EXPECT_EQ(60, FranjasMarco[0][0].MinutosDuracion);
  EXPECT_EQ("09:00", StartText(0, 1));
  EXPECT_EQ(540, FranjasMarco[0][1].MinutoInicio);
  EXPECT_EQ("60", DurationText(0, 1));
  // Not numbers: the run completes, the texts stay for validation to report.
  EXPECT_EQ("ab:cd", StartText(0, 2));
  EXPECT_EQ(0, FranjasMarco[0][2].MinutoInicio);
  EXPECT_EQ("4x", DurationText(0, 2));
  EXPECT_EQ(60, FranjasMarco[0][2].MinutosDuracion);
  EXPECT_EQ(600, FranjasMarco[0][3].MinutoInicio);
  EXPECT_EQ(45, FranjasMarco[0][3].MinutosDuracion);
  ExpectIndicatorCleared();
}

TEST_F(DataPreparationTest, SlotOverlapsInWholeHourMode) {
  testsupport::BuildTinySchool();
  testsupport::FillDefaultPeriods();
  ASSERT_EQ(1, PrepararDatos());
  // One frame: only [0][0] is filled, and only on even slots.
  for (int sa = 0; sa < FranjasPorMarco; ++sa)
    for (int sb = 0; sb < FranjasPorMarco; ++sb) {
      if (sa % 2 || sb % 2) {
        EXPECT_EQ(0, SolapeFranjas[0][0][sa][sb]) << sa << " " << sb;
      }
      EXPECT_EQ(0, SolapeFranjas[0][1][sa][sb]);
      EXPECT_EQ(0, SolapeFranjas[1][1][sa][sb]);
    }
  EXPECT_EQ(1, SolapeFranjas[0][0][2][2]);
  EXPECT_EQ(0, SolapeFranjas[0][0][2][4]);  // 01:00-02:00 and 02:00-03:00 only touch

  // Two frames: frame 1 runs half an hour later, so each of its hours
  // overlaps two hours of frame 0.
  DosMarcos = 1;
  Grupos[1].BANDAH = 1;
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(1, MarcoEnUso[1]);
  EXPECT_EQ(1, SolapeFranjas[0][1][2][0]);  // 01:00-02:00 against 00:30-01:30
  EXPECT_EQ(1, SolapeFranjas[0][1][2][2]);  // against 01:30-02:30
  EXPECT_EQ(0, SolapeFranjas[0][1][2][4]);
  // A slot strictly containing another overlaps it both ways.
  SetSlot(1, 6, "00:45", "180");  // 00:45-03:45 contains 01:00-02:00
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(1, SolapeFranjas[0][1][2][6]);
  EXPECT_EQ(1, SolapeFranjas[1][0][6][2]);
}

TEST_F(DataPreparationTest, FeaturesSchoolVariantsSetFramesAndHalfHours) {
  auto dos = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
  FranjasMarco[1][16].MinutoInicio = 0;
  ASSERT_EQ(1, PrepararDatos());
  EXPECT_EQ(0, LineasAux[dos.lineasConexion[0]].Marco);  // REL 1A
  EXPECT_EQ(1, LineasAux[dos.lineasConexion[1]].Marco);  // ETI 1B
  EXPECT_EQ(1, MarcoEnUso[0]);
  EXPECT_EQ(1, MarcoEnUso[1]);
  EXPECT_EQ(510, FranjasMarco[1][16].MinutoInicio);  // "08:30"

  auto medias = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::HalfHours);
  ASSERT_EQ(1, PrepararDatos());
  const TLineaAux& tut = LineasAux[medias.lineasMedias[1]];  // SESI "11½"
  ASSERT_EQ(2, tut.NumSesi);
  EXPECT_EQ(2, tut.LongSesi[0]);
  EXPECT_EQ(3, tut.LongSesi[1]);
  EXPECT_EQ(60, Conexiones[medias.conexionNormal].Columnas);
  // REL "11" takes two one-hour sessions of two half-hour cells each.
  EXPECT_EQ("RRRR.", testsupport::ConnectionRow(medias.conexionNormal, 0, 5, {{medias.lineasConexion[0], 'R'}}));
  EXPECT_EQ(0, LineasAux[medias.lineasConexion[0]].Marco);
}

namespace {

// What a run of data preparation leaves, field by field: each line's indices
// and derived record (but its row in the table, a numbering's), the
// switches, the multi-unit counter the session creation goes on from, and
// each connection's line count, kind, size, members and cells.
std::vector<int> LoPreparado() {
  std::vector<int> v;
  for (int i = 0; i < NumLineasAsig; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    const TLineaAux& x = LineasAux[i];
    v.insert(v.end(), {l.IndNombreAsig, l.IndGrupo, l.IndProfesor, l.IndAula, x.FilaAsigProf, x.NumSesi,
                       x.NumSesiCon, x.SesionesAsigGrupo, x.UnidadesCon, x.EnDistribucion, x.Marco});
    v.insert(v.end(), std::begin(x.LongSesi), std::end(x.LongSesi));
    v.insert(v.end(), std::begin(x.PatronCon), std::end(x.PatronCon));
  }
  v.insert(v.end(), {ProfIndeterminado, AulasAlternativas, AulaIndeterminada, ConexFlexibles, ContadorMultihora});
  for (int k = 0; k < MaxConexiones; ++k) {
    const TConexion& c = Conexiones[k];
    v.insert(v.end(), {NumLineasConexion[k], c.Tipo, c.Filas, c.Columnas});
    for (const int* m = c.Miembros; m && *m >= 0; ++m) v.push_back(*m);
    for (const auto& celda : testsupport::ConnectionCells(k, (c.Filas + 1) * c.Columnas))
      std::apply([&v](auto... campos) { (v.push_back(campos), ...); }, celda);
  }
  return v;
}

}  // namespace

// A run that finds the data as an earlier run left them does not repeat
// the lines' and connections' work; whatever changed since, in what a run
// reads or in what it writes, is worked out again: after each change below
// a run leaves what a full run leaves (one with the derived line records
// freed first, so that nothing is taken from an earlier run).
TEST_F(DataPreparationTest, ARunAfterAnyChangeLeavesWhatAFullRunLeaves) {
  using testsupport::FeaturesSchool;
  const std::vector<std::pair<const char*, std::function<void(const FeaturesSchool&)>>> cambios = {
      {"nothing", [](const FeaturesSchool&) {}},
      {"a line's teacher", [](const FeaturesSchool& e) { std::strcpy(LineasAsig[e.lineasConexion[0]].PROF, "PR2"); }},
      {"a teacher's abbreviation", [](const FeaturesSchool&) { std::strcpy(Profesores[1].ABREV, "PRX"); }},
      {"a group's frame", [](const FeaturesSchool&) { Grupos[1].BANDAH = 1 - Grupos[1].BANDAH; }},
      {"a teacher-subject row's level", [](const FeaturesSchool& e) { AsigProfs[e.filaAsigProf].NIVEL[0] = 'X'; }},
      {"a line's sessions", [](const FeaturesSchool& e) { std::strcpy(LineasAsig[e.lineasFlexible[1]].SESI, "2"); }},
      {"a line's connected sessions",
       [](const FeaturesSchool& e) { std::strcpy(LineasAsig[e.lineasConexion[0]].SESICON, "2"); }},
      {"the hours of a day", [](const FeaturesSchool&) { ++NumHoras; }},
      {"a line's indices", [](const FeaturesSchool& e) { LineasAsig[e.lineaIndeterminada].IndProfesor = 0; }},
      {"a derived line record", [](const FeaturesSchool& e) { LineasAux[e.lineasConexion[1]].NumSesiCon = 7; }},
      // No run reads a derived record before writing it: a run over records
      // emptied (as a rebuild empties them) or spoilt still finds the earlier
      // run's state, and must write the records as a full run writes them.
      {"the derived line records emptied", [](const FeaturesSchool&) { VaciarLineasAux(); }},
      {"every field of the derived line records",
       [](const FeaturesSchool&) {
         for (int i = 0; i < NumLineasAsig; ++i)
           std::memset(&LineasAux[i].FilaAsigProf, 0x5A, sizeof(TLineaAux) - offsetof(TLineaAux, FilaAsigProf));
       }},
      {"a switch", [](const FeaturesSchool&) { ProfIndeterminado = 0; }},
      {"the multi-unit counter", [](const FeaturesSchool&) { ContadorMultihora = 1234; }},
      {"a connection's cell", [](const FeaturesSchool& e) { Conexiones[e.conexionNormal].Rejilla[0].Linea = SinValor; }},
      {"a connection's kind", [](const FeaturesSchool& e) { Conexiones[e.conexionFlexible].Tipo = 0; }},
      {"a connection's line count", [](const FeaturesSchool& e) { NumLineasConexion[e.conexionNormal] = 1; }},
      {"a connection's members",
       [](const FeaturesSchool& e) { std::swap(Conexiones[e.conexionNormal].Miembros[0], Conexiones[e.conexionNormal].Miembros[1]); }},
      {"a connection to lay out afresh", [](const FeaturesSchool& e) { ConexionARedistribuir = e.conexionNormal; }},
  };
  for (const auto& [nombre, cambiar] : cambios) {
    SCOPED_TRACE(nombre);
    const FeaturesSchool escuela = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
    ConexionARedistribuir = SinValor;
    ASSERT_EQ(1, PrepararDatos());
    ASSERT_EQ(1, PrepararDatos());  // finds what the first left
    cambiar(escuela);
    ASSERT_EQ(1, PrepararDatos());
    const std::vector<int> tras = LoPreparado();
    LiberarLineasAux();
    ASSERT_EQ(1, PrepararDatos());
    EXPECT_EQ(LoPreparado(), tras);
  }
  ConexionARedistribuir = SinValor;
}

// The cells of members split off by hand (ListarCeldasCortadas) are read
// from the sessions, which the state a run compares does not hold: a run
// given other such cells than the run whose state it finds (the sessions
// emptied, as a rebuild empties them) lays the connections out as a first
// run does, not as the earlier list kept them.
TEST_F(DataPreparationTest, ARunGivenOtherCellsSplitByHandLeavesWhatAFirstRunLeaves) {
  const testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  int s = 0;
  while (s <= UltimaSesion && Sesiones[s].NCon != f.conexionNormal) ++s;
  ASSERT_LE(s, UltimaSesion);
  // A member split off its block by hand: its record marked, a cut of its
  // own in its cell, which the lines' patterns do not give.
  TSesion& x = Sesiones[s];
  x.Separada = 1;
  x.Ordinal = 1;
  x.NumPartes = 2;
  ASSERT_EQ(f.conexionNormal, AnotarCorteEnRejilla(x));
  ASSERT_EQ(1, PrepararDatos());
  ASSERT_EQ(1, PrepararDatos());  // finds what the first left
  ASSERT_EQ(1u, ListarCeldasCortadas().size());
  VaciarSolucion(0);
  ASSERT_EQ(1, PrepararDatos());
  const std::vector<int> tras = LoPreparado();
  // A thread's first run has no earlier run of its own to find.
  std::thread([] { PrepararDatos(); }).join();
  EXPECT_EQ(LoPreparado(), tras);
}
