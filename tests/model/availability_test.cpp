// Availability grids and preference codes: text to codes and back, grid
// merging, the counting-code tests against an occupancy, usable cells and the
// per-hour summary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/availability.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "support/small_schools.h"

using namespace model;

namespace {

// The codes as one string (up to the first unused code).
std::string Codigos(const char* codigos) { return std::string(codigos, strnlen(codigos, LongCodigosPref)); }

std::string Codificar(const std::string& texto, std::string* textoDespues = nullptr) {
  char buffer[200] = {};
  std::strncpy(buffer, texto.c_str(), sizeof buffer - 1);
  char codigos[LongCodigosPref];
  std::memset(codigos, 'Q', sizeof codigos);  // must be cleared by the conversion
  CodificarPref(codigos, buffer);
  if (textoDespues) *textoDespues = buffer;
  return Codigos(codigos);
}

std::string Decodificar(const std::string& codigos) {
  char c[LongCodigosPref] = {};
  std::memcpy(c, codigos.data(), codigos.size() < 40 ? codigos.size() : 40);
  char texto[LongMacroPref + 1];
  std::memset(texto, 'Q', sizeof texto);
  DecodificarPref(c, texto);
  return texto;
}

class AvailabilityTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetModel(); }

  // Marks cells [desde, hasta) of a day as taken by session s in layer capa.
  static void Ocupar(int* ocupacion, int dia, int desde, int hasta, int s = 0, int capa = 0) {
    for (int f = desde; f < hasta; ++f) ocupacion[capa * CeldasPorCapa + CeldaDeDiaFranja(dia, f)] = s;
  }
  static void SetCodes(char* destino, const std::string& codigos) {
    std::memset(destino, 0, LongCodigosPref);
    std::memcpy(destino, codigos.data(), codigos.size());
  }
};

}  // namespace

TEST_F(AvailabilityTest, TextAndCodes) {
  // A text, the codes it gives and the normal form those codes are written
  // back as; the normal form gives the same codes again unless marked.
  struct Caso {
    const char* texto;
    const char* codigos;
    const char* normal;
    bool idaYVuelta = true;
  } casos[] = {
      {"Lx(1,3)", "Ax26", "Lx(1,3)"},
      {"x(1,3)", "@x26", "x(1,3)"},
      {"lX(1,3)", "Ax26", "Lx(1,3)"},  // kind and day letters in either case
      {"x(\xBD,1\xBD)", "@x13", "x(\xBD,1\xBD)"},
      {"x(0,\xBD)", "@x01", "x(0,\xBD)"},
      {"Dz(0,6)", "Gz0<", "Dz(0,6)"},
      {"3p(2,4)", "3p48", "3p(2,4)"},  // a count of days
      {"5p(2,4)", "5p48", "5p(2,4)"},  // up to NumDias
      {"8p(2,4)", "@p48", "p(2,4)"},   // beyond NumDias: every day
      {"0p(2,4)", "@p48", "p(2,4)"},
      {"Alt, Mz(1\xBD,2)", "T@@@Bz34", "Alt,Mz(1\xBD,2)"},
      {"Mz(1,2),alt", "Bz24T@@@", "Mz(1,2),Alt"},
      {"ALT", "T@@@", "Alt"},
      {"LI(3,4)M(5,6)", "AI68Bi:<", "LI(3,4)M(5,6)"},  // slot 10 is ':', slot 12 '<'
      {"I(1,2)(2,3)", "@I24@i46", "I(1,2)(2,3)"},
      {"LI(1,2)(2,3)", "@I24@i46", "I(1,2)(2,3)"},  // one day missing: both every day
      {"Lx(5,9)", "Ax:<", "Lx(5,6)"},                // limited to the day's last slot
      {"x(3,1)", "@x26", "x(1,3)"},                  // swapped into order
      {"VB(2)", "EB2@", "VB(2)"},
      {"b(9)", "@B7@", "B(7)"},  // at most seven stretches
      {"B(0)", "@B1@", "B(1)"},
      {"Lx(1,3),Mx(1,3),Xx(1,3),Jx(1,3)", "Ax26Bx26Cx26Dx26", "Lx(1,3),Mx(1,3),Xx(1,3)\r\nJx(1,3)"},
      {"Lx(1,3),VB(2)", "Ax26EB2@", "Lx(1,3)\r\nVB(2)"},
      {"Lx(1,2)\r\nDo(0,1)", "Ax24Go02", "Lx(1,2),Do(0,1)"},
      // Texts that give no code, or stop giving codes.
      {"Lq(1,2)", "", ""},  // 'q' is no kind
      {"Lx(1,2),Lq(1,2),Mx(1,2)", "Ax24", "Lx(1,2)"},
      {"LI(3,4)", "", ""},  // the second interval is missing
      {"", "", ""},
      {"nothing here", "", ""},
      // Ten codes at most: the tenth is the first half of a pair and loses
      // its second half (and so cannot be read back).
      {"x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),x(0,1),LI(1,2)M(2,3)",
       "@x02@x02@x02@x02@x02@x02@x02@x02@x02AI24",
       "x(0,1),x(0,1),x(0,1)\r\nx(0,1),x(0,1),x(0,1)\r\nx(0,1),x(0,1),x(0,1)\r\nLI(1,2)", false},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(c.codigos, Codificar(c.texto)) << "'" << c.texto << "'";
    EXPECT_EQ(c.normal, Decodificar(c.codigos)) << c.codigos;
    if (c.idaYVuelta) {
      EXPECT_EQ(c.codigos, Codificar(c.normal)) << "'" << c.normal << "'";
    }
  }
}

TEST_F(AvailabilityTest, CodificarPrefReadsOnlyEightyCharactersAndUpperCasesDays) {
  std::string despues;
  EXPECT_EQ("Ax26Bp02", Codificar("lx(1,3),mp(0,1)", &despues));
  EXPECT_EQ("Lx(1,3),Mp(0,1)", despues);

  EXPECT_EQ("", Codificar(std::string(78, ' ') + "Lx(1,3)"));  // the '(' lies past the 80th character
  EXPECT_EQ("Ax00", Codificar(std::string(77, ' ') + "Lx(1,3)"));  // the hours do
}

TEST_F(AvailabilityTest, DecodificarPrefKeepsWholeItemsWithinEightyCharacters) {
  // Ten codes whose text would run past 80 characters, the last two a pair.
  std::string codigos = "Ax;<Bx;<Cx;<Dx;<Ex;<Ax;<Bx;<Cx;<AI;<Bi;<";
  std::string texto = Decodificar(codigos);
  EXPECT_LE(texto.size(), static_cast<size_t>(LongMacroPref));
  std::string releidos = Codificar(texto);
  ASSERT_FALSE(releidos.empty());
  EXPECT_EQ(codigos.substr(0, releidos.size()), releidos);  // a prefix of whole items
  EXPECT_EQ(32u, releidos.size());                          // the pair does not fit: both halves left out
}

TEST_F(AvailabilityTest, MezclarCuadroModes) {
  struct Caso {
    int modo;
    char celda, origen, resultado;
  } casos[] = {
      {0, 'o', 'p', 'p'}, {0, 'z', 'x', 'z'}, {0, '.', 'x', 'x'}, {0, 'p', '.', 'p'}, {0, '.', 'o', '.'},
      {0, '3', 'p', 'p'}, {0, 'x', '3', 'x'},
      {1, 'a', 'd', 'd'}, {1, 'd', 'a', 'a'}, {1, 'p', 'o', 'o'}, {1, '.', 'd', '.'}, {1, '.', 'x', '.'},
      {1, 'x', 'o', 'x'},
      {2, 'a', 'd', 'a'}, {2, '.', 'd', 'd'}, {2, 'd', 'a', 'a'}, {2, 'a', 'o', 'o'}, {2, 'o', 'z', 'z'},
      {2, 'x', 'o', 'x'},
      {3, '.', 'z', '.'},
  };
  for (const Caso& c : casos) {
    char cuadro[CeldasPorCapa], origen[CeldasPorCapa];
    std::memset(cuadro, c.celda, sizeof cuadro);
    std::memset(origen, c.origen, sizeof origen);
    MezclarCuadro(cuadro, origen, c.modo);
    EXPECT_EQ(c.resultado, cuadro[0]) << "modo " << c.modo << " '" << c.celda << "' + '" << c.origen << "'";
    EXPECT_EQ(c.resultado, cuadro[59]);
    EXPECT_EQ(c.celda, cuadro[60]) << "cells beyond the week stay";
  }
}

// The merges go many cells at a time, the last ones as a block that ends
// at the week's last cell: each cell of a week of any length merges as it
// merges alone (read off grids of that one pair of cells), and the cells
// after the week stay.
TEST_F(AvailabilityTest, MezclarCuadroMergesEachCellOfAWeekOfAnyLengthAsItMergesAlone) {
  const int numDias = NumDias, numHoras = NumHoras;
  const char letras[] = ".pxzoad3";
  const int semanas[][2] = {{1, 1}, {3, 5}, {2, 8}, {5, 7}, {7, 20}};  // 2, 30, 32, 70 and 280 cells
  for (const auto& [dias, horas] : semanas) {
    NumDias = dias;
    NumHoras = horas;
    const int celdas = 2 * dias * horas;
    char cuadro[CeldasPorCapa], origen[CeldasPorCapa];
    for (int i = 0; i < CeldasPorCapa; ++i) {
      cuadro[i] = letras[(i * 5 + i / 8) % 8];
      origen[i] = letras[(i * 3 + i / 8 + 1) % 8];
    }
    char libres[CeldasPorCapa];
    std::memcpy(libres, cuadro, sizeof libres);
    const char antes[CeldasPorCapa] = {};
    char mezclado[CeldasPorCapa];
    std::memcpy(mezclado, cuadro, sizeof mezclado);
    MezclarCuadro(mezclado, origen, 0);
    // A merge with no codes raises each cell to at least free, in place.
    MezclarCodigosPref(libres, antes, 0);
    for (int i = 0; i < CeldasPorCapa; ++i) {
      char solo[CeldasPorCapa], otro[CeldasPorCapa], libre[CeldasPorCapa];
      std::memset(solo, cuadro[i], sizeof solo);
      std::memset(otro, origen[i], sizeof otro);
      std::memset(libre, cuadro[i], sizeof libre);
      MezclarCuadro(solo, otro, 0);
      MezclarCodigosPref(libre, antes, 0);
      EXPECT_EQ(mezclado[i], i < celdas ? solo[0] : cuadro[i]) << celdas << " cells, cell " << i;
      EXPECT_EQ(libres[i], i < celdas ? libre[0] : cuadro[i]) << celdas << " cells, cell " << i;
    }
  }
  NumDias = numDias;
  NumHoras = numHoras;
}

TEST_F(AvailabilityTest, ExpandirYMezclarCodigos) {
  char codigos[LongCodigosPref];
  // Monday hours 1-3 prohibited, first half-hour of every day avoided, a count
  // code, Sunday (not in a 5-day week), an obligatory code and a stretch code.
  SetCodes(codigos, "Ax26@p013x04Gx02@o46@B1@");
  char cuadro[CeldasPorCapa];
  std::memset(cuadro, '.', sizeof cuadro);
  ExpandirCodigosPref(cuadro, codigos, 0);
  std::string lunes(cuadro, 12), martes(cuadro + 12, 12);
  EXPECT_EQ("p.xxxx......", lunes);
  EXPECT_EQ("p...........", martes);
  EXPECT_EQ(std::string(220, '.'), std::string(cuadro + 60, 220));

  ExpandirCodigosPref(cuadro, codigos, 1);
  EXPECT_EQ("p.xxoo......", std::string(cuadro, 12));  // written over, not merged

  std::memset(cuadro, '.', sizeof cuadro);
  cuadro[5] = 'z';
  MezclarCodigosPref(cuadro, codigos, 0);
  EXPECT_EQ("p.xxxz......", std::string(cuadro, 12));
  MezclarCodigosPref(cuadro, codigos, 1);
  EXPECT_EQ("p.xxxz......", std::string(cuadro, 12));  // 'o' does not replace 'x' or 'z'
  EXPECT_EQ("p...oo......", std::string(cuadro + 12, 12));  // but '.' on Tuesday

  // No code at all merges as a free grid: cells below '.' are raised to it
  // (not in mode 1), every other cell and the cells past the week stay.
  std::memset(codigos, 0, sizeof codigos);
  struct Case {
    int modo;
    const char* esperado;
  } cases[] = {{0, ".p.xz.o"}, {1, " p-xz.o"}, {2, ".p.xz.o"}};
  for (const Case& c : cases) {
    std::memset(cuadro, ' ', sizeof cuadro);
    std::memcpy(cuadro, " p-xz.o", 7);
    MezclarCodigosPref(cuadro, codigos, c.modo);
    EXPECT_EQ(c.esperado, std::string(cuadro, 7)) << c.modo;
    EXPECT_EQ(c.modo == 1 ? ' ' : '.', cuadro[59]) << c.modo;
    EXPECT_EQ(' ', cuadro[60]) << c.modo;
  }
}

TEST_F(AvailabilityTest, MezclarPrefLineaTakesTheLineItsEntitiesAndItsConnection) {
  testsupport::FeaturesSchool s = testsupport::BuildFeaturesSchool();
  int rel = s.lineasConexion[0], eti = s.lineasConexion[1];
  TLineaAsig& lRel = LineasAsig[rel];
  TLineaAsig& lEti = LineasAsig[eti];
  lRel.Cuadro[0] = 'p';
  SetCodes(lRel.CodigosPref, "Ao24");
  Profesores[lRel.IndProfesor].Cuadro[1] = 'x';
  Grupos[lRel.IndGrupo].Cuadro[2] = 'z';
  SetCodes(Aulas[lRel.IndAula].CodigosPref, "Bx02");
  Profesores[lEti.IndProfesor].Cuadro[12 + 5] = 'z';  // the other line of the connection
  Profesores[LineasAsig[s.tiny.lineas[0]].IndProfesor].Cuadro[7] = 'x';  // an unconnected line's teacher

  char cuadro[CeldasPorCapa];
  std::memset(cuadro, '.', sizeof cuadro);
  MezclarPrefLinea(rel, cuadro, 0);
  EXPECT_EQ("pxz.........", std::string(cuadro, 12));
  EXPECT_EQ("xx...z......", std::string(cuadro + 12, 12));

  // The same through the lines of every connection found at once.
  auto porConexion = LineasPorConexion();
  EXPECT_EQ((std::vector<int>{rel, eti}), porConexion[lRel.NCON]);
  std::memset(cuadro, '.', sizeof cuadro);
  MezclarPrefLinea(rel, porConexion[lRel.NCON], cuadro, 0);
  EXPECT_EQ("pxz.........", std::string(cuadro, 12));
  EXPECT_EQ("xx...z......", std::string(cuadro + 12, 12));

  std::memset(cuadro, '.', sizeof cuadro);
  MezclarPrefLinea(rel, cuadro, 2);
  EXPECT_EQ("pxzo........", std::string(cuadro, 12));  // 'o' does not replace 'z'

  // A line without connection: its own teacher PR1, group 1A and room A1.
  std::memset(cuadro, '.', sizeof cuadro);
  MezclarPrefLinea(s.tiny.lineas[0], cuadro, 0);
  EXPECT_EQ("..z....x....", std::string(cuadro, 12));
  EXPECT_EQ("xx..........", std::string(cuadro + 12, 12));

  // An indeterminate teacher contributes nothing (PR1 may serve it, but is not its teacher).
  std::memset(cuadro, '.', sizeof cuadro);
  MezclarPrefLinea(s.lineaIndeterminada, cuadro, 0);
  EXPECT_EQ("..z.........", std::string(cuadro, 12));

  // The line's own codes and its group's grid on one cell: the higher level
  // stands, whichever is merged last.
  SetCodes(LineasAsig[s.tiny.lineas[0]].CodigosPref, "Ap03");
  std::memset(cuadro, '.', sizeof cuadro);
  MezclarPrefLinea(s.tiny.lineas[0], cuadro, 0);
  EXPECT_EQ("ppz....x....", std::string(cuadro, 12));
}

TEST_F(AvailabilityTest, ComprobarPrefRecursoCountCode) {
  int* ocupacion = PrepararOcupacion(&Profesores[testsupport::AddTeacher("T")]);
  char codigos[LongCodigosPref];
  SetCodes(codigos, "2x04");  // two days with hours 0-2 free
  for (int dia : {2, 3, 4}) Ocupar(ocupacion, dia, 0, 1);
  // Days 0 and 1 are free; the candidate takes one of them.
  EXPECT_EQ(1, ComprobarPrefRecurso(ocupacion, codigos, CeldaDeDiaFranja(0, 1), 'p'));
  EXPECT_EQ(0, ComprobarPrefRecurso(ocupacion, codigos, CeldaDeDiaFranja(0, 1), 'z'));  // kind below nivel
  EXPECT_EQ(0, ComprobarPrefRecurso(ocupacion, codigos, CeldaDeDiaFranja(0, 4), 'p'));  // outside the interval
  EXPECT_EQ(0, ComprobarPrefRecurso(ocupacion, codigos, CeldaDeDiaFranja(2, 1), 'x'));
  // A member of the other time frame (layer 1) takes the cell too.
  Ocupar(ocupacion, 1, 3, 4, 0, 1);
  EXPECT_EQ(1, ComprobarPrefRecurso(ocupacion, codigos, CeldaDeDiaFranja(2, 1), 'p'));
  EXPECT_EQ(2, ComprobarPrefRecurso(ocupacion, codigos, CeldaDeDiaFranja(0, 0), 'p'));
  char vacios[LongCodigosPref] = {};
  EXPECT_EQ(0, ComprobarPrefRecurso(ocupacion, vacios, CeldaDeDiaFranja(0, 0), 'p'));
}

TEST_F(AvailabilityTest, ComprobarPrefRecursoIntervalPairs) {
  int* ocupacion = PrepararOcupacion(&Grupos[testsupport::AddGroup("G", "ESO", "1", "A")]);
  char todos[LongCodigosPref], dias[LongCodigosPref];
  SetCodes(todos, "@I24@i46");  // I(1,2)(2,3): slots 2-3 or 4-5 free, every day
  SetCodes(dias, "AI24Bi46");   // LI(1,2)M(2,3)
  struct Caso {
    const char* codigos;
    std::vector<std::pair<int, int>> ocupadas;  // (day, slot)
    int dia, franja;
    int esperado;
  } casos[] = {
      {todos, {}, 0, 2, 0},                // the candidate takes the first; the second stays free
      {todos, {{0, 5}}, 0, 2, 2},          // and the second is taken
      {todos, {{1, 5}}, 0, 2, 0},          // another day does not count
      {todos, {{0, 3}}, 0, 4, 2},          // the candidate on the second interval's first cell
      {todos, {{0, 3}}, 0, 6, 0},          // outside both: not examined
      {dias, {{1, 4}}, 0, 3, 2},           // Monday inside the first interval
      {dias, {{1, 4}}, 0, 4, 0},           // Monday outside it
      {dias, {{0, 2}}, 1, 5, 2},           // Tuesday inside the second
      {dias, {{0, 2}}, 1, 2, 0},           // Tuesday outside it
      {dias, {{0, 2}}, 2, 4, 0},           // another day
  };
  for (const Caso& c : casos) {
    std::fill(ocupacion, ocupacion + NumMarcos * CeldasPorCapa, CeldaLibre);
    for (auto [d, f] : c.ocupadas) Ocupar(ocupacion, d, f, f + 1);
    EXPECT_EQ(c.esperado, ComprobarPrefRecurso(ocupacion, c.codigos, CeldaDeDiaFranja(c.dia, c.franja), 'p'))
        << Codigos(c.codigos) << " day " << c.dia << " slot " << c.franja;
  }
}

TEST_F(AvailabilityTest, ComprobarPrefRecursoStretches) {
  int* ocupacion = PrepararOcupacion(&Aulas[testsupport::AddRoom("R")]);
  char todos[LongCodigosPref], lunes[LongCodigosPref], tres[LongCodigosPref];
  SetCodes(todos, "@B1@");
  SetCodes(lunes, "AB2@");
  SetCodes(tres, "@B3@");  // more stretches than the day has: NumTramos - 1
  // No cut: the stretch table holds one empty stretch, so the code is always
  // met and counts no failure.
  Ocupar(ocupacion, 0, 4, 5);
  EXPECT_EQ(0, ComprobarPrefRecurso(ocupacion, todos, CeldaDeDiaFranja(0, 0), 'p'));
  EXPECT_EQ(0, ComprobarPrefRecurso(ocupacion, lunes, CeldaDeDiaFranja(0, 0), 'p'));
  EXPECT_EQ(0, ContarIncumplimientosPref(ocupacion, todos));
  std::fill(ocupacion, ocupacion + NumMarcos * CeldasPorCapa, CeldaLibre);

  testsupport::SetCuts({3});  // stretches [0, 6) and [6, 12)
  EXPECT_EQ(0, ComprobarPrefRecurso(ocupacion, todos, CeldaDeDiaFranja(0, 0), 'p'));
  Ocupar(ocupacion, 0, 8, 9);
  EXPECT_EQ(1, ComprobarPrefRecurso(ocupacion, todos, CeldaDeDiaFranja(0, 0), 'p'));
  EXPECT_EQ(0, ComprobarPrefRecurso(ocupacion, todos, CeldaDeDiaFranja(0, 9), 'p'));
  EXPECT_EQ(1, ComprobarPrefRecurso(ocupacion, lunes, CeldaDeDiaFranja(0, 9), 'p'));
  EXPECT_EQ(0, ComprobarPrefRecurso(ocupacion, lunes, CeldaDeDiaFranja(1, 9), 'p'));  // Monday only
  EXPECT_EQ(1, ComprobarPrefRecurso(ocupacion, tres, CeldaDeDiaFranja(0, 0), 'p'));  // 1 - 0, not 3 - 0
  EXPECT_EQ(0, ComprobarPrefRecurso(ocupacion, tres, CeldaDeDiaFranja(1, 0), 'p'));
}

TEST_F(AvailabilityTest, ComprobarPrefLineaCountsOnlyTheLinesMembers) {
  testsupport::TinySchool s = testsupport::BuildTinySchool();
  int mat = s.lineas[0], len = s.lineas[1];
  const TLineaAsig& l = LineasAsig[mat];
  // Session 0 of MAT for 1A, sessions 1 and 2 of LEN (same group) and MAT.
  auto sesion = [&](int i, int linea) {
    TSesion& x = Sesiones[i];
    x.Linea = linea;
    x.Grupo = LineasAsig[linea].IndGrupo;
    x.Profesor = LineasAsig[linea].IndProfesor;
    x.Aula = LineasAsig[linea].IndAula;
  };
  sesion(0, mat);
  sesion(1, len);
  sesion(2, mat);
  UltimaSesion = 2;
  int* grupo = PrepararOcupacion(&Grupos[l.IndGrupo]);
  for (int dia : {1, 2, 3}) Ocupar(grupo, dia, 0, 2, 1);  // LEN in the mornings
  char codigos[LongCodigosPref];
  SetCodes(codigos, "3x02");  // MAT keeps the first hour free on three days
  int celda = CeldaDeDiaFranja(0, 0);
  EXPECT_EQ(0, ComprobarPrefLinea(0, codigos, celda, 'p'));
  for (int dia : {1, 2}) Ocupar(grupo, dia, 0, 2, 2, 1);  // MAT in layer 1 on Tuesday and Wednesday
  EXPECT_EQ(1, ComprobarPrefLinea(0, codigos, celda, 'p'));

  // Pairs are examined on their days without the slot condition.
  SetCodes(codigos, "AI24Bi46");
  Ocupar(grupo, 0, 2, 3, 2);
  Ocupar(grupo, 1, 4, 5, 2);
  EXPECT_EQ(2, ComprobarPrefLinea(0, codigos, CeldaDeDiaFranja(0, 8), 'p')) << "Monday, outside the interval";
  EXPECT_EQ(0, ComprobarPrefLinea(0, codigos, CeldaDeDiaFranja(2, 2), 'p'));

  // Without a group the teacher's timetable is used; with nothing, 0.
  Sesiones[0].Grupo = SinValor;
  SetCodes(codigos, "5x02");
  EXPECT_EQ(1, ComprobarPrefLinea(0, codigos, celda, 'p'));  // the teacher's timetable is empty
  Ocupar(PrepararOcupacion(&Profesores[l.IndProfesor]), 4, 0, 1, 2);
  EXPECT_EQ(2, ComprobarPrefLinea(0, codigos, celda, 'p'));
  Sesiones[0].Profesor = SinValor;
  Sesiones[0].Aula = SinValor;
  EXPECT_EQ(0, ComprobarPrefLinea(0, codigos, celda, 'p'));
}

TEST_F(AvailabilityTest, ContarIncumplimientosPref) {
  int* ocupacion = PrepararOcupacion(&Profesores[testsupport::AddTeacher("T")]);
  testsupport::SetCuts({3});  // two stretches a day
  struct Caso {
    const char* codigos;
    std::vector<std::pair<int, int>> ocupadas;  // (day, slot)
    int esperado;
  } casos[] = {
      {"", {{0, 0}}, 0},
      {"2x04", {}, 0},                                 // 2 - 5 free days: negative, so 0
      {"5x04", {{0, 1}, {3, 3}}, 2},                   // 5 - 3
      {"@I24@i46", {{0, 2}, {0, 4}, {1, 3}}, 3},       // day 0 both, day 1 the first
      {"AI24Bi46", {{0, 2}, {0, 4}, {1, 3}}, 1},       // Monday's first; Tuesday's second is free
      {"@B2@", {{0, 0}, {0, 7}, {2, 1}}, 3},           // per day: 2, 0, 1, 0 ...
      {"AB1@", {{0, 0}, {0, 7}}, 0},                   // 1 on Monday, -1 on each of the six other day positions
      {"AB1@5x04", {{0, 0}, {0, 7}, {1, 0}, {2, 0}, {3, 0}}, 0},  // 1 - 6 + 4
      {"@B2@5x04", {{0, 0}, {0, 7}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 11},  // 2 + 4 x 1 + 5
  };
  for (const Caso& c : casos) {
    std::fill(ocupacion, ocupacion + NumMarcos * CeldasPorCapa, CeldaLibre);
    for (auto [d, f] : c.ocupadas) Ocupar(ocupacion, d, f, f + 1);
    char codigos[LongCodigosPref];
    SetCodes(codigos, c.codigos);
    EXPECT_EQ(c.esperado, ContarIncumplimientosPref(ocupacion, codigos)) << c.codigos;
  }
}

TEST_F(AvailabilityTest, ContarCeldasDisponibles) {
  struct Caso {
    const char* codigos;  // nullptr: no codes
    std::vector<std::pair<int, char>> celdas;
    int esperado;
  } casos[] = {
      {nullptr, {}, 60},
      {"2x04", {}, 52},                                      // 60 - 2 days x 4 cells
      {"2x04", {{0, 'x'}, {1, 'z'}, {2, 'x'}, {3, 'x'}}, 52},  // 56 - 8 + 4 already prohibited
      {"9x04", {}, 40},                                      // the count is limited to NumDias
      {"Ax02", {}, 58},
      {"Ao02", {}, 60},                                      // positive kinds are not merged
      {nullptr, {{0, '3'}, {1, 'x'}, {2, 'z'}, {3, 'p'}, {4, 'o'}, {5, '0'}}, 59},  // 60 + 2 - 1 - 1 - 1
      {nullptr, {{60, 'x'}}, 60},                            // beyond the week
      {"", {}, 60},
  };
  for (const Caso& c : casos) {
    char cuadro[CeldasPorCapa];
    std::memset(cuadro, '.', sizeof cuadro);
    for (auto [celda, car] : c.celdas) cuadro[celda] = car;
    char codigos[LongCodigosPref];
    if (c.codigos) SetCodes(codigos, c.codigos);
    EXPECT_EQ(c.esperado, ContarCeldasDisponibles(cuadro, c.codigos ? codigos : nullptr))
        << (c.codigos ? c.codigos : "(none)");
  }
}

// The count takes every cell of the week once, whatever its length, each by
// its value alone (a digit its value, a usable letter one), and no cell past
// the week.
TEST_F(AvailabilityTest, ContarCeldasDisponiblesCountsEachCellOfAWeekOfAnyLengthOnce) {
  const int numDias = NumDias, numHoras = NumHoras;
  const char letras[] = ".pxzoad39\x80\xff" "0";
  const int semanas[][2] = {{1, 1}, {3, 5}, {2, 8}, {3, 6}, {5, 7}, {7, 20}};  // 2, 30, 32, 36, 70 and 280 cells
  for (const auto& [dias, horas] : semanas) {
    NumDias = dias;
    NumHoras = horas;
    const int celdas = 2 * dias * horas;
    char cuadro[CeldasPorCapa];
    int esperado = 0;
    for (int i = 0; i < CeldasPorCapa; ++i) {
      cuadro[i] = letras[(i * 5 + i / 8) % (sizeof letras - 1)];
      if (i < celdas) esperado += ValorCeldaDisponible(cuadro[i]);
    }
    EXPECT_EQ(esperado, ContarCeldasDisponibles(cuadro, nullptr)) << celdas << " cells";
    // One cell changed at each place moves the count by its value alone.
    for (int i = 0; i < CeldasPorCapa; ++i) {
      const char antes = cuadro[i];
      cuadro[i] = '7';
      const int cambio = i < celdas ? 7 - ValorCeldaDisponible(antes) : 0;
      EXPECT_EQ(esperado + cambio, ContarCeldasDisponibles(cuadro, nullptr)) << celdas << " cells, cell " << i;
      cuadro[i] = antes;
    }
  }
  NumDias = numDias;
  NumHoras = numHoras;
}

TEST_F(AvailabilityTest, ResumirPreferenciasEntities) {
  testsupport::TinySchool s = testsupport::BuildTinySchool();
  (void)s;
  Grupos[0].Cuadro[0] = 'x';
  Grupos[1].Cuadro[1] = 'p';
  Grupos[1].Cuadro[13] = 'z';
  Grupos[1].Cuadro[2] = '3';  // digits count in neither
  platform::ScopedRecordingUi ui;
  std::vector<TResumenPref> resumen(NumDias * NumHoras, TResumenPref{9, 9, 9, 9});
  ResumirPreferencias("", "1*", "", "", 1, resumen.data());
  EXPECT_EQ(1, resumen[0].DisponiblesPrimera);
  EXPECT_EQ(1, resumen[0].ProhibidasPrimera);
  EXPECT_EQ(2, resumen[0].DisponiblesSegunda);
  EXPECT_EQ(0, resumen[0].ProhibidasSegunda);
  EXPECT_EQ(1, resumen[1].DisponiblesPrimera);  // hour 1: the digit
  EXPECT_EQ(0, resumen[1].ProhibidasPrimera);
  EXPECT_EQ(1, resumen[NumHoras].DisponiblesSegunda);  // Tuesday's first hour, second half
  EXPECT_EQ(1, resumen[NumHoras].ProhibidasSegunda);
  EXPECT_EQ(2, resumen[NumDias * NumHoras - 1].DisponiblesPrimera);

  ResumirPreferencias("", "1B", "", "", 1, resumen.data());
  EXPECT_EQ(1, resumen[0].DisponiblesPrimera);
  EXPECT_EQ(0, resumen[0].ProhibidasPrimera);

  // An entity's own codes are merged into its grid: Monday's first hour
  // prohibited to 1B, its digit kept.
  SetCodes(Grupos[1].CodigosPref, "Ax02");
  ResumirPreferencias("", "1B", "", "", 1, resumen.data());
  EXPECT_EQ(0, resumen[0].DisponiblesPrimera);
  EXPECT_EQ(1, resumen[0].ProhibidasPrimera);
  EXPECT_EQ(1, resumen[0].ProhibidasSegunda);
  EXPECT_EQ(0, resumen[1].DisponiblesPrimera + resumen[1].ProhibidasPrimera);

  ResumirPreferencias("", "", "PR*", "", 2, resumen.data());
  EXPECT_EQ(4, resumen[0].DisponiblesPrimera);

  // The working text and the hourglass while it ran, cleared at the end.
  ASSERT_GE(ui->statusTexts.size(), 2u);
  EXPECT_EQ(" - Trabajando . . .", ui->statusTexts[0].second);
  EXPECT_EQ(" ", ui->panels[0]);
  EXPECT_FALSE(ui->busy);
  EXPECT_GE(ui->busyChanges, 2);
}

TEST_F(AvailabilityTest, ResumirPreferenciasLinesCountAConnectionOnce) {
  testsupport::FeaturesSchool s = testsupport::BuildFeaturesSchool();
  int rel = s.lineasConexion[0], eti = s.lineasConexion[1];
  SetCodes(LineasAsig[rel].CodigosPref, "Ax01");
  SetCodes(LineasAsig[eti].CodigosPref, "Bz01");
  LineasAsig[rel].Cuadro[2] = 'x';  // the line's own grid is not part of the summary
  platform::ScopedRecordingUi ui;
  std::vector<TResumenPref> resumen(NumDias * NumHoras);

  // Every line: the connection is one grid, the other lines one each.
  int lineas = 0;
  for (int i = 0; i < NumLineasAsig; ++i)
    if (LineasAsig[i].Id != SinValor && !IndiceValido(LineasAsig[i].NCON)) ++lineas;
  ResumirPreferencias("*", "*", "*", "*", 0, resumen.data());
  EXPECT_EQ(lineas, resumen[0].DisponiblesPrimera);
  EXPECT_EQ(1, resumen[0].ProhibidasPrimera);
  EXPECT_EQ(1, resumen[12 / 2].ProhibidasPrimera);  // Tuesday's first hour: ETI's codes
  EXPECT_EQ(lineas + 1, resumen[1].DisponiblesPrimera);

  // Only ETI matches, but it brings REL's conditions with it.
  ResumirPreferencias("ETI", "*", "*", "*", 0, resumen.data());
  EXPECT_EQ(1, resumen[0].ProhibidasPrimera);
  EXPECT_EQ(0, resumen[0].DisponiblesPrimera);
  EXPECT_EQ(1, resumen[1].DisponiblesPrimera);

  ResumirPreferencias("MAT", "1A", "PR1", "A*", 0, resumen.data());
  EXPECT_EQ(1, resumen[0].DisponiblesPrimera);
  ResumirPreferencias("MAT", "1A", "PR1", "LAB", 0, resumen.data());
  EXPECT_EQ(0, resumen[0].DisponiblesPrimera);
}
