// The rules of the printed timetables without a report: the grid's
// geometry, which timetables the selection lets through, what each cell
// element code prints, and how a cell is filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "printing/core/cell_texts.h"
#include "printing/core/print_selection.h"
#include "printing/core/timetable_fill.h"
#include "printing/core/timetable_layout.h"
#include "printing/print_fixture.h"
#include "shell/core/settings_file.h"
#include "support/session_building.h"
#include "support/small_schools.h"

namespace {

using printing::TRejillaImpresa;
using testsupport::SetPeriods;

// Every label measured 8 pixels a character.
int Ancho(std::string_view t) { return static_cast<int>(8 * t.size()); }

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    shell::FijarConfiguracionPorDefecto(false);
    testsupport::UseTwoLineCells();
  }
  TRejillaImpresa Disponer(shell::TConfigVista& c = shell::ConfigProfe) {
    TRejillaImpresa r;
    printing::DisponerRejilla(c, Ancho, r);
    return r;
  }
};

TEST_F(GeometryTest, AnHourOfTwoLinesIs52PixelsAndABreakLosesItsWholeHours) {
  // Default cells: 2 lines of 24 pixels, 4 of margin: 52 pixels an hour.
  // 10:00-11:00, then 75 minutes of break before 12:15.
  SetPeriods(0, {480, 540, 600, 735, 795, 855}, {60, 60, 60, 60, 60, 60});
  const TRejillaImpresa r = Disponer();
  EXPECT_FLOAT_EQ(r.PixelesPorMinuto * 60, 52);
  EXPECT_EQ(r.TopeFranja[0][2] - r.TopeFranja[0][0], 52);
  EXPECT_EQ(r.AltoFranja[0][4], 52);
  // 65 pixels of break close by one whole hour, 52 pixels: 13 remain.
  EXPECT_EQ(r.TopeFranja[0][6] - (r.TopeFranja[0][4] + r.AltoFranja[0][4]), 65 - 52);
  // The slots after the break keep their spacing.
  EXPECT_EQ(r.TopeFranja[0][8] - r.TopeFranja[0][6], 52);
}

TEST_F(GeometryTest, ASlotShorterThanALineGrowsToOneLineAndPushesTheLaterOnes) {
  // 09:00 lasts 15 minutes (13 pixels at 52 an hour): it is drawn one line
  // (24 pixels) high, and every later slot moves down by the 11 added.
  SetPeriods(0, {480, 540, 555, 615, 675, 735}, {60, 15, 60, 60, 60, 60});
  const TRejillaImpresa r = Disponer();
  EXPECT_EQ(r.AltoFranja[0][2], 24);
  EXPECT_EQ(r.TopeFranja[0][4], r.TopeFranja[0][2] + 24);
  EXPECT_EQ(r.TopeFranja[0][6], 555 * 52 / 60 + 60 * 52 / 60 + 11);
}

TEST_F(GeometryTest, HourRangeIsClampedAndTheHourColumnFollowsItsLabels) {
  SetPeriods(0, {480, 540, 600, 660, 720, 780}, {60, 60, 60, 60, 60, 60});
  std::strcpy(model::FranjasMarco[0][2].Texto, "Segunda hora");
  shell::TConfigVista& c = shell::ConfigProfe;
  c.HoraDesde = 0;
  c.HoraHasta = 9;
  TRejillaImpresa r = Disponer(c);
  EXPECT_EQ(c.HoraDesde, 1);  // the record keeps the clamped range
  EXPECT_EQ(c.HoraHasta, 6);
  EXPECT_EQ(r.NumHorasImpresas, 6);
  // The widest label: "Segunda hora" (12 characters) beats "00:00-00:00".
  EXPECT_EQ(r.AnchoColumnaHoras, 12 * 8 + 4);
  // Rows 1..6: from the first top to the last, plus a row, plus 20.
  EXPECT_EQ(r.Alto, 6 * 52 + 20);

  c.HoraDesde = 3;
  c.HoraHasta = 4;
  c.OcultarColumnaHoras = 1;
  r = Disponer(c);
  EXPECT_EQ(r.Primera, 4);
  EXPECT_EQ(r.Fin, 8);
  EXPECT_EQ(r.AnchoColumnaHoras, 0);
  EXPECT_EQ(r.Alto, 2 * 52 + 20);
  // The last hour of the day alone has no slot below it: its own height.
  c.HoraDesde = c.HoraHasta = 6;
  EXPECT_EQ(Disponer(c).Alto, 52 + 20);
}

TEST_F(GeometryTest, FrameOneIsLaidOutBesideFrameZeroAndMayEndLower) {
  testsupport::BuildTinySchool();
  model::DosMarcos = 1;
  model::MarcoEnUso[0] = model::MarcoEnUso[1] = 1;
  SetPeriods(0, {480, 540, 600, 660, 720, 780}, {60, 60, 60, 60, 60, 60});
  SetPeriods(1, {510, 570, 630, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
  const TRejillaImpresa r = Disponer();
  ASSERT_TRUE(r.Marco1);
  EXPECT_EQ(r.TopeFranja[1][0], 510 * 52 / 60);
  EXPECT_EQ(r.Alto, 6 * 52 + 26 + 20);  // frame 1 ends half an hour later
  // Frame 1's labels keep a gap after frame 0's widest.
  EXPECT_EQ(r.Ancho0, 11 * 8 + TRejillaImpresa::kHuecoMarcos);
  EXPECT_EQ(r.AnchoColumnaHoras, 2 * 11 * 8 + TRejillaImpresa::kHuecoMarcos + 4);
}

// --- Which timetables print.

TEST(PrintSelectionTest, TheFirstRuleThatAppliesDecides) {
  struct Caso {
    const char* que;
    int soloActual;
    int desde, hasta;
    const char* lista;
    const char* depart;
    bool porDepartamento;
    const char* abrev;
    int ordinal;
    const char* departamento;
    bool pasa;
  } const casos[] = {
      {"nothing chosen", 0, 0, 0, "", "", true, "PR1", 1, "", true},
      {"only the current one", 1, 1, 5, "PR1", "", true, "PR1", 1, "", false},
      {"only the current one, it", 1, 1, 5, "", "", true, "PR2", 9, "", true},
      {"range wins over the list", 0, 2, 3, "PR1", "", true, "PR1", 1, "", false},
      {"range, inside", 0, 2, 3, "PR1", "", true, "PR9", 3, "", true},
      {"range wants both ends", 0, 2, 0, "PR1", "", true, "PR9", 2, "", false},
      {"list, listed", 0, 0, 0, "1A,2B", "", false, "2B", 1, "", true},
      {"list, part of an entry", 0, 0, 0, "1A,2B", "", false, "1", 1, "", false},
      {"list, blank after a comma", 0, 0, 0, "1A, 2B", "", false, "2B", 1, "", false},
      {"list wins over the department", 0, 0, 0, "PR1", "Ciencias", true, "PR2", 1, "Ciencias", false},
      {"department ignoring case", 0, 0, 0, "", "ciencias", true, "PR2", 1, "CIENCIAS", true},
      {"another department", 0, 0, 0, "", "Ciencias", true, "PR2", 1, "Letras", false},
      {"department only for teachers", 0, 0, 0, "", "Ciencias", false, "1A", 1, "", true},
      {"accented department", 0, 0, 0, "", "educaci\xF3n", true, "PR2", 1, "EDUCACI\xD3N", true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.que);
    printing::TSeleccionImpresion s;
    s.SoloActual = k.soloActual;
    std::strcpy(s.AbrevActual, "PR2");
    s.Desde = k.desde;
    s.Hasta = k.hasta;
    printing::FijarAbreviaturas(s, k.lista);
    printing::FijarDepartamento(s, k.depart);
    EXPECT_EQ(printing::PasaSeleccion(s, k.abrev, k.ordinal, k.departamento, k.porDepartamento), k.pasa);
  }
}

TEST(PrintSelectionTest, TypedTextsBecomeTheStoredFields) {
  printing::TSeleccionImpresion s;
  printing::FijarAbreviaturas(s, "1A,2B   ");
  EXPECT_STREQ(s.Abreviaturas, ",1A,2B,");
  printing::FijarAbreviaturas(s, "   ");
  EXPECT_STREQ(s.Abreviaturas, "");
  // The longest list the dialog takes still closes with its comma.
  printing::FijarAbreviaturas(s, std::string(120, 'X'));
  EXPECT_EQ(std::strlen(s.Abreviaturas), 99u);
  EXPECT_EQ(s.Abreviaturas[98], ',');
  printing::FijarDepartamento(s, "Ciencias  ");
  EXPECT_STREQ(s.Departamento, "Ciencias");

  for (auto [texto, valor] : {std::pair{"12", 12}, {" 7 ", 7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"2x", 0}})
    EXPECT_EQ(printing::EnteroDeTexto(texto), valor) << texto;
  for (auto [texto, bien, valor] : {std::tuple{"210", true, 210.0}, {"215,9", true, 215.9}, {"215.9", true, 215.9},
                                    {"-5", true, -5.0}, {"", false, 0.0}, {"1,2,3", false, 0.0}, {"a4", false, 0.0}}) {
    double v = 0;
    EXPECT_EQ(printing::LeerDecimal(texto, v), bien) << texto;
    if (bien) EXPECT_DOUBLE_EQ(v, valor) << texto;
  }
}

// --- Cell texts.

// The tiny school with texts in every field a code prints, MAT 1A's first
// session (teacher PR1, room A1) placed on Monday 09:00, EF 1B's two-hour
// session on Tuesday 08:00, and a block in which PR1 teaches 1A and 1B
// together on Wednesday 08:00.
class CellTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    escuela = testsupport::BuildTinySchool();
    shell::FijarConfiguracionPorDefecto(false);
    SetPeriods(0, {480, 540, 600, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
    const int rel1 = testsupport::AddSubjectName("REL", "Religi\xF3n");
    (void)rel1;
    testsupport::AddLine({.asig = "REL", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "1", .sesi = "1",
                          .ncon = 5, .sesicon = "1"});
    testsupport::AddLine({.asig = "REL", .grupo = "1B", .prof = "PR2", .aulas = {"A2"}, .nhoras = "1", .sesi = "1",
                          .ncon = 5, .sesicon = "1"});
    model::TRecurso& pr1 = model::Profesores[0];
    std::strcpy(pr1.NOMBRE, "Ana P\xE9rez");
    std::strcpy(pr1.DEPART, "Ciencias");
    std::memset(pr1.Cuadro, '.', sizeof pr1.Cuadro);
    pr1.Cuadro[model::CeldaDeDiaFranja(4, 10)] = 'x';
    model::TRecurso& g = model::Grupos[0];
    model::TurnoGrupo(g)[0] = 'M';
    std::strcpy(g.DESCRIP, "1\xBA ESO A");
    std::strcpy(model::Aulas[0].NOMBRE, "Aula uno");
    model::Aulas[0].EDIFICIO[0] = 'N';
    std::strcpy(model::NombresAsig[0].ABREV8, "MATEMAT");
    std::strcpy(model::NombresAsig[0].NOMBRE, "Matem\xE1ticas");
    model::NombresAsig[0].COLORFONDO = 0x00A0B0C0;
    model::NombresAsig[0].ESTILOFOND = 5;
    model::NombresAsig[0].COLORFUENT = 0x00112233;
    std::strcpy(shell::CodigosCelda[0][0][2], "L2");
    ASSERT_TRUE(testsupport::BuildSessionsFromLines());
    model::LineasAsig[escuela.lineas[0]].NALUM = 25;
    model::LineasAsig[escuela.lineas[5]].NALUM = 20;
    mat = testsupport::RingsOfLine(escuela.lineas[0]).at(0);
    model::ColocarSesion(mat, model::CeldaDeDiaFranja(0, 2));
    ef = testsupport::RingsOfLine(escuela.lineas[9]).at(0);
    model::ColocarSesion(ef, model::CeldaDeDiaFranja(1, 0));
    // The block of connection 5: its second member is made PR1's too, so
    // that PR1 teaches both groups at once.
    const int ancla = testsupport::RingsOfLine(10).at(0);
    model::ColocarSesion(ancla, model::CeldaDeDiaFranja(2, 0));
    ASSERT_GE(model::Sesiones[ancla].Celda, 0);
    model::RecorrerAnillo(ancla, [&](int m) {
      (model::Sesiones[m].Linea == 10 ? bloque : otroBloque) = m;
      return true;
    });
    ASSERT_GE(bloque, 0);
    ASSERT_GE(otroBloque, 0);
    model::Sesiones[otroBloque].Profesor = 0;
    config = shell::ConfigProfe;
  }

  // Writes a line with element slot 0 coded `codigo`, laid inside the cell.
  int Escribir(const char* codigo, int sesion, int dia, int linea, int franja,
               printing::TClaseImpresion clase = printing::TClaseImpresion::Individual) {
    for (auto& c : config.CodigosElementoCelda) std::strcpy(c, ".");
    std::strcpy(config.CodigosElementoCelda[0], codigo);
    printing::TImpresionCeldas im{clase, 1, model::Profesores, 0, &config};
    printing::TControlesLinea ctl;
    ctl.celda = {0, 0, 96, 52};
    ctl.fondo = {3, 2 + 24.0 * linea, 89, 23};
    ctl.elementos[0] = {4, 6 + 24.0 * linea, 40, 16};
    return printing::EscribirCelda(im, sesion, dia, linea, franja, ctl, salida);
  }

  testsupport::TinySchool escuela;
  shell::TConfigVista config;
  printing::TLineaEscrita salida;
  int mat = -1, ef = -1, bloque = -1, otroBloque = -1;
};

TEST_F(CellTextsTest, EachCodePrintsItsTextOnTheLinesItBelongsTo) {
  enum Situacion { Linea0, Linea1, Vacia, Ajena };
  struct Caso {
    const char* codigo;
    Situacion situacion;
    const char* texto;  // nullptr: the label is not shown
  } const casos[] = {
      {"As4", Linea0, "MAT"},          {"As4", Linea1, "MAT"},     {"As4", Vacia, nullptr},
      {"As4", Ajena, nullptr},         {"as8", Linea0, "MATEMAT"}, {"As40", Linea0, "Matem\xE1ticas"},
      {"Pr4", Linea0, "PR1"},          {"Pr40", Linea1, "Ana P\xE9rez"}, {"Dep", Linea0, "Ciencias"},
      {"Gr", Linea0, "1A"},            {"Tur", Linea0, "M"},       {"Niv", Linea0, "ESO"},
      {"Cur", Linea0, "1"},            {"Gru", Linea0, "A"},       {"Au4", Linea0, "A1"},
      {"Au40", Linea0, "Aula uno"},    {"Edif", Linea0, "N"},      {"Con", Linea0, ""},
      {"NAI", Linea0, "25"},           {"DG", Linea0, "1\xBA ESO A"},
      {"Pref", Linea0, "."},           {"Pref", Linea1, ""},       {"Pref", Vacia, "x"},
      {"Hora", Linea0, "09:00"},       {"Hora", Linea1, ""},       {"Hora", Vacia, nullptr},
      {"Dura", Linea0, "[60m]"},       {"Dura", Linea1, ""},
      {"HorD", Linea0, "L2"},          {"HorD", Linea1, ""},       {"HorD", Vacia, nullptr},
      {"??", Linea0, ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.codigo) + " situation " + std::to_string(k.situacion));
    int r = 0;
    switch (k.situacion) {
      case Linea0:
        r = Escribir(k.codigo, mat, 0, 0, 2);
        break;
      case Linea1:
        r = Escribir(k.codigo, mat, 0, 1, 2);
        break;
      case Vacia:
        // Friday's last hour, where PR1 may not teach.
        r = Escribir(k.codigo, -1, 4, 0, 10);
        break;
      case Ajena:
        r = Escribir(k.codigo, ef, 1, 0, 0);  // EF 1B is PR3's
        break;
    }
    EXPECT_EQ(r, k.situacion == Vacia ? -2 : k.situacion == Ajena ? -1 : 1);
    EXPECT_EQ(salida.elementos[0].mostrar, k.texto != nullptr);
    if (k.texto) EXPECT_EQ(salida.elementos[0].texto, k.texto);
  }
}

TEST_F(CellTextsTest, ColoursFollowTheSubjectUnlessColourIsOffOrDraft) {
  config.Color = 1;
  config.Borrador = 0;
  ASSERT_EQ(Escribir("As4", mat, 0, 0, 2), 1);
  EXPECT_TRUE(salida.mostrarFondo);
  EXPECT_EQ(salida.colorFondo, 0x00A0B0C0);
  EXPECT_EQ(salida.estiloFondo, 5);
  EXPECT_EQ(salida.elementos[0].color, 0x00112233);
  for (auto [color, borrador] : {std::pair{0, 0}, {1, 1}}) {
    config.Color = static_cast<uint8_t>(color);
    config.Borrador = static_cast<uint8_t>(borrador);
    ASSERT_EQ(Escribir("As4", mat, 0, 0, 2), 1);
    EXPECT_EQ(salida.colorFondo, 0xFFFFFF);
    EXPECT_EQ(salida.estiloFondo, 0);
    EXPECT_EQ(salida.elementos[0].color, 0);
  }
  // The line's shape ends 4 pixels above the cell's bottom: line 1 of a
  // cell of 52 pixels is cut from 23 to 22.
  Escribir("As4", mat, 0, 1, 2);
  EXPECT_DOUBLE_EQ(salida.altoFondo, 52 - 26 - 4);
}

TEST_F(CellTextsTest, ALabelBelowTheCellPrintsOnlyInTheAllTimetablesPrintout) {
  for (auto& c : config.CodigosElementoCelda) std::strcpy(c, ".");
  std::strcpy(config.CodigosElementoCelda[0], "As4");
  printing::TControlesLinea ctl;
  ctl.celda = {0, 0, 96, 30};
  ctl.elementos[0] = {4, 20, 40, 16};  // ends at 36, below the cell
  printing::TImpresionCeldas im{printing::TClaseImpresion::Individual, 1, model::Profesores, 0, &config};
  printing::EscribirCelda(im, mat, 0, 0, 2, ctl, salida);
  EXPECT_FALSE(salida.elementos[0].mostrar);
  im.clase = printing::TClaseImpresion::Todos;
  printing::EscribirCelda(im, mat, 0, 0, 2, ctl, salida);
  EXPECT_TRUE(salida.elementos[0].mostrar);
}

TEST_F(CellTextsTest, AccumulatedGroupsMakeOneLineForTheWholeBlock) {
  config.AcumularGrupos = 1;
  EXPECT_EQ(Escribir("Gru", bloque, 2, 0, 0), 1);
  EXPECT_EQ(salida.elementos[0].texto, "A,B");
  EXPECT_EQ(Escribir("NAI", bloque, 2, 0, 0), 1);
  EXPECT_EQ(salida.elementos[0].texto, "");  // the block's lines have no pupils
  model::LineasAsig[10].NALUM = 12;
  model::LineasAsig[11].NALUM = 9;
  Escribir("NAI", bloque, 2, 0, 0);
  EXPECT_EQ(salida.elementos[0].texto, "21");
  EXPECT_EQ(Escribir("Gru", otroBloque, 2, 1, 0), -2);  // no second line
  config.AcumularGrupos = 0;
  Escribir("Gru", otroBloque, 2, 1, 0);
  EXPECT_EQ(salida.elementos[0].texto, "B");
  // The connection number of the block's line.
  Escribir("Con", bloque, 2, 0, 0);
  EXPECT_EQ(salida.elementos[0].texto, "5");
}

TEST_F(CellTextsTest, DurationCountsThePeriodsTheSessionHoldsFromItsOwn) {
  // EF 1B is PR3's: its teacher printout.
  for (auto& c : config.CodigosElementoCelda) std::strcpy(c, ".");
  std::strcpy(config.CodigosElementoCelda[0], "Dura");
  printing::TImpresionCeldas im{printing::TClaseImpresion::Individual, 1, model::Profesores, 2, &config};
  printing::TControlesLinea ctl;
  ctl.celda = {0, 0, 96, 104};
  ctl.elementos[0] = {4, 6, 40, 16};
  int segundo = -1;
  model::RecorrerAnillo(ef, [&](int m) {
    if (m != ef) segundo = m;
    return true;
  });
  ASSERT_EQ(printing::EscribirCelda(im, ef, 1, 0, 0, ctl, salida), 1);
  EXPECT_EQ(salida.elementos[0].texto, "[120m]");
  printing::EscribirCelda(im, segundo, 1, 0, 2, ctl, salida);
  EXPECT_EQ(salida.elementos[0].texto, "[60m]");
  // Both members PR1 teaches in the block count their period, also the one
  // the teacher's occupancy does not hold.
  im.entidad = 0;
  for (int m : {bloque, otroBloque}) {
    printing::EscribirCelda(im, m, 2, 0, 0, ctl, salida);
    EXPECT_EQ(salida.elementos[0].texto, "[60m]") << m;
  }
  // The all-timetables printout: the period's own minutes.
  im.entidad = 2;
  im.clase = printing::TClaseImpresion::Todos;
  printing::EscribirCelda(im, ef, 1, 0, 0, ctl, salida);
  EXPECT_EQ(salida.elementos[0].texto, "[60m]");
  // ... and nothing past the end of the week.
  EXPECT_EQ(printing::EscribirCelda(im, ef, model::NumDias - 1, 0, 2 * model::NumHoras, ctl, salida), -2);
}

// --- Filling a cell.

TEST_F(CellTextsTest, ASessionOfThreePeriodsIsOneCellUnlessEveryPeriodIsWritten) {
  // EF 1B lasts two periods on Tuesday 08:00: for PR3 one cell of slots 0
  // and 2, slot 2 covered by it.
  printing::TOcupacionDia o;
  printing::CargarOcupacionDia(1, model::Profesores, 2, 1, o);
  const printing::TMarcosVistos v;
  EXPECT_EQ(printing::FinCeldaImpresa(1, model::Profesores, 2, o, 0, 1, 0, 0, 12, 2, false, v), 2);
  EXPECT_EQ(printing::FinCeldaImpresa(1, model::Profesores, 2, o, 0, 1, 2, 0, 12, 2, false, v), -1);
  EXPECT_EQ(printing::FinCeldaImpresa(1, model::Profesores, 2, o, 0, 1, 0, 0, 12, 2, true, v), 0);
  EXPECT_EQ(printing::FinCeldaImpresa(1, model::Profesores, 2, o, 0, 1, 2, 0, 12, 2, true, v), 2);
  // Shown from the second hour on, the session's shown part is a cell.
  EXPECT_EQ(printing::FinCeldaImpresa(1, model::Profesores, 2, o, 0, 1, 2, 2, 12, 2, false, v), 2);
  // The cell stops at the last shown hour.
  EXPECT_EQ(printing::FinCeldaImpresa(1, model::Profesores, 2, o, 0, 1, 0, 0, 2, 2, false, v), 0);
}

TEST_F(CellTextsTest, TheLinesOfACellStopAtItsLineCountAndTakeEachRingOnce) {
  std::vector<std::pair<int, int>> escritas;
  auto escribir = [&](int m, int linea) {
    escritas.emplace_back(m, linea);
    return 1;
  };
  const int celda = model::CeldaDeDiaFranja(2, 0);
  // The block has two members at the cell; the same ring named twice (two
  // layers of a room) is written once.
  EXPECT_EQ(printing::EscribirAnillosCelda({bloque, otroBloque}, celda, 10, escribir), 2);
  ASSERT_EQ(escritas.size(), 2u);
  EXPECT_EQ(escritas[0].second, 0);
  EXPECT_EQ(escritas[1].second, 1);
  EXPECT_LT(escritas[0].first, escritas[1].first);  // from the lowest member
  escritas.clear();
  EXPECT_EQ(printing::EscribirAnillosCelda({bloque}, celda, 1, escribir), 1);
  // A member skipped (-1) takes no line; -2 ends the ring.
  int llamadas = 0;
  EXPECT_EQ(printing::EscribirAnillosCelda({bloque}, celda, 10, [&](int, int) { return ++llamadas == 1 ? -1 : 1; }),
            1);
  llamadas = 0;
  EXPECT_EQ(printing::EscribirAnillosCelda({bloque}, celda, 10, [&](int, int) { return ++llamadas, -2; }), 0);
  EXPECT_EQ(llamadas, 1);
}

TEST_F(CellTextsTest, TheSubjectListNamesEachLineOnce) {
  // PR1: MAT 1A (placed and not), MAT 1B, REL 1A and the block's member.
  const auto lista = printing::PrepararListaAsignaturas(1, 0);
  std::vector<std::string> lineas;
  for (const auto& l : lista) lineas.push_back(l.abrevAsig + " " + l.abrevGrupo + " " + l.nombreProfesor);
  std::sort(lineas.begin(), lineas.end());
  EXPECT_EQ(lineas, (std::vector<std::string>{"MAT 1A ", "MAT 1B ", "REL 1A ", "REL 1B "}));
  // A group's list names the teachers, not the group.
  for (const auto& l : printing::PrepararListaAsignaturas(2, 0)) {
    EXPECT_EQ(l.abrevGrupo, "");
    if (l.abrevAsig == "MAT") EXPECT_EQ(l.nombreProfesor, "Ana P\xE9rez");
  }
}

}  // namespace
