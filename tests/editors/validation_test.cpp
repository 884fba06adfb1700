// Validators of subject names, subject lines, teacher-subject rows and
// teachers/groups/rooms: one small fixture per rule, checking the row written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "database/core/error_table.h"
#include "editors/core/data_validation.h"
#include "editors/core/line_validation.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "database/core/data_module_core.h"
#include "platform/core/ui_services.h"
#include "support/error_rows.h"
#include "support/small_schools.h"

using namespace model;
using testsupport::AddLine;
using testsupport::Cp1252;
using testsupport::ErrorRow;
using testsupport::LineSpec;

namespace {

// Names MAT, LEN and the activity REC; groups 1A (ESO 1 A) and 1B (ESO 1 B,
// frame 1); teachers P1, P2; rooms A1, A2.
void BuildSchool() {
  // Empties the model before anything is added, so the indices used throughout (MAT 0, LEN 1, REC
  // 2, 1A 0, 1B 1, P1 0, P2 1, A1 0, A2 1) follow the order of the Add calls below.
  testsupport::ResetModel();
  // The validators write nothing while this is 0 (see NothingWhileValidationIsOff), so each test
  // starts with it on.
  editors::ValidacionActiva = 1;
  // No indeterminate teacher or room by default; the tests that need the '*' teacher set
  // ProfIndeterminado to 1 and put it back to 0 at their end.
  ProfIndeterminado = AulaIndeterminada = 0;
  PrepararDatosActivo = 1;
  testsupport::AddSubjectName("MAT");
  testsupport::AddSubjectName("LEN");
  // Marking REC with ACTIV is what lets a line name it as its activity, while a line naming MAT as
  // activity is reported.
  NombresAsig[testsupport::AddSubjectName("REC")].ACTIV = 1;
  testsupport::AddGroup("1A", "ESO", "1", "A");
  // Unlike 1A, this group is given the extra argument 1 as its frame; cases 20 and 21 rely on 1A
  // and 1B differing in it.
  testsupport::AddGroup("1B", "ESO", "1", "B", 1);
  testsupport::AddTeacher("P1");
  testsupport::AddTeacher("P2");
  testsupport::AddRoom("A1");
  testsupport::AddRoom("A2");
}

// The line every case starts from: its sessions "21" total 3, the same as its hours, so it passes
// every rule (case 11 breaks exactly that by giving "2").
const LineSpec Buena{.asig = "MAT", .grupo = "1A", .prof = "P1", .aulas = {"A1"}, .nhoras = "3", .sesi = "21"};

// Copies Buena and applies the change, so each case spells out only the fields it differs in.
LineSpec Con(std::function<void(LineSpec&)> cambio) {
  LineSpec l = Buena;
  cambio(l);
  return l;
}

// The default text with every "%d" filled in order.
std::string Texto(const char* utf8, std::vector<int> numeros) {
  // Each "%d" is replaced in turn; numbers beyond the last placeholder are ignored and
  // placeholders beyond the last number stay as they are. For difMarco with {3, 3} the result is
  // "...conexión 3 en línea nº 3". The text is converted by Cp1252 so it compares with the rows'
  // texts.
  std::string t = utf8;
  for (int n : numeros) {
    size_t p = t.find("%d");
    if (p == std::string::npos) break;
    t.replace(p, 2, std::to_string(n));
  }
  return Cp1252(t.c_str());
}

// A default text and its numbers; R stands for the tested line's row.
constexpr int R = -1;
struct TextoEsperado {
  const char* defecto;
  std::vector<int> args;
};
TextoEsperado T(const char* defecto, std::vector<int> args) { return {defecto, std::move(args)}; }

// One rule of ValidarLineasAsig: the lines set up before it, the line that breaks the rule, the
// text the row must carry and the field its item code must name.
struct CasoLinea {
  const char* nombre;
  std::vector<LineSpec> antes;  // lines before the tested one (indices 0..)
  LineSpec linea;
  // Applied to the stored line after it is added, for ACTIV and TIPO, which LineSpec cannot set.
  std::function<void(TLineaAsig&)> retoque;  // fields LineSpec does not hold
  TextoEsperado texto;
  const char* campo;  // the field the row names
  // Case 29_30_sin_flex expects two identical rows at the same line and field.
  int filas = 1;  // rows with that text at the tested line
};

std::vector<CasoLinea> CasosLinea() {
  // A line in flexible connection 5 at level 1; case 21 puts it before a 1B line in the same
  // connection, and case 31 tests it after a line that uses 5 as a normal connection.
  const LineSpec flex = Con([](LineSpec& l) {
    l.nconflex = 5, l.nivelcon = 1, l.sesicon = "1";
  });
  const char* difMarco = "Marco horario diferente dentro de conexión %d en línea nº %d";
  const char* usaConF = "Conexión %d usada como conexión normal y como conexión flexible en línea nº %d";
  const char* flexNoFlex = "Conex. normal %d usada dentro y fuera de conex. flexible %d. Línea nº %d";
  // A line in normal connection ncon with the given connected sessions; the group defaults to 1A
  // so the frame case can switch it to 1B.
  auto conNcon = [](int ncon, const char* sesicon, const char* grupo = "1A") {
    return Con([=](LineSpec& l) { l.ncon = ncon, l.sesicon = sesicon, l.grupo = grupo; });
  };
  // A line that is at once in normal connection ncon and in flexible connection flex at the given
  // level.
  auto ambos = [](int ncon, int flex, int nivel, const char* sesicon) {
    return Con([=](LineSpec& l) { l.ncon = ncon, l.nconflex = flex, l.nivelcon = nivel, l.sesicon = sesicon; });
  };
  // The earlier lines go after Buena, so the tested line's index is 1 plus their count. For
  // 20_marco_ncon, Buena is index 0, conNcon(3, "1") index 1 and the 1B line index 2, so R becomes
  // 3. The cases 8_aulas and 8_otra_aula use the same line and check that both unknown rooms get a
  // row, on AULA1 and on AULA2.
  return {
      {"1_asignatura", {}, Con([](LineSpec& l) { l.asig = "XX"; }), {},
       T("Asignatura desconocida en línea nº %d", {R}), "ASIG"},
      {"2_actividad", {}, Buena, [](TLineaAsig& l) { std::strcpy(l.ACTIV, "LEN"); },
       T("Actividad desconocida en línea nº %d", {R}), "ACTIV"},
      {"3_grupo", {}, Con([](LineSpec& l) { l.grupo = "9Z"; }), {}, T("Grupo desconocido en línea nº %d", {R}), "GRUP"},
      {"4_profesor", {}, Con([](LineSpec& l) { l.prof = "PX"; }), {},
       T("Profesor desconocido en línea nº %d", {R}), "PROF"},
      {"5_prof_P_star", {}, Con([](LineSpec& l) { l.prof = "P*"; }), {},
       T("Profesor indeterminado (prohibido 'P*' p.ej.) en línea nº %d", {R}), "PROF"},
      {"6_prof_sin_grupo", {}, Con([](LineSpec& l) { l.prof = "*", l.grupo = ""; }), {},
       T("Profesor indeterminado y sin grupo en línea nº %d", {R}), "PROF"},
      {"7_grupo_comodin", {}, Con([](LineSpec& l) { l.grupo = "1*"; }), {},
       T("Grupo indeterminado (prohibido 'G*' p.ej.) en línea nº %d", {R}), "GRUP"},
      {"8_aulas", {}, Con([](LineSpec& l) { l.aulas = {"A1", "ZZ", "YY"}; }), {},
       T("Aula desconocida en línea nº %d", {R}), "AULA1"},
      {"8_otra_aula", {}, Con([](LineSpec& l) { l.aulas = {"A1", "ZZ", "YY"}; }), {},
       T("Aula desconocida en línea nº %d", {R}), "AULA2"},
      {"9_horas", {}, Con([](LineSpec& l) { l.nhoras = "0", l.sesi = ""; }), {},
       T("Nº de horas incorrecto en línea nº %d", {R}), "NHORAS"},
      {"10_media_primero", {}, Con([](LineSpec& l) { l.nhoras = "1\xBD", l.sesi = "\xBD" "1"; }), {},
       T("En sesiones. Antes del '½' debe haber un número (0,1,2..)", {}), "SESI"},
      {"11_total", {}, Con([](LineSpec& l) { l.sesi = "2"; }), {},
       T("Total de sesiones diferente de nº de horas. Línea nº %d", {R}), "SESI"},
      {"12_demasiadas", {}, Con([](LineSpec& l) { l.nhoras = "15", l.sesi = "111111111111111"; }), {},
       T("Demasiadas sesiones (más de 14) en línea nº %d", {R}), "SESI"},
      {"13_tipo", {}, Buena, [](TLineaAsig& l) { std::strcpy(l.TIPO, "X"); },
       T("Tipo incorrecto (' ' o 'G' o 'B') en línea nº %d", {R}), "TIPO"},
      {"14_ncon", {}, conNcon(1000, "1"), {},
       T("Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº %d", {R}), "NCON"},
      {"15_nconflex", {}, Con([](LineSpec& l) { l.nconflex = 0, l.nivelcon = 1, l.sesicon = "1"; }), {},
       T("Nº de conexión flexible incorrecto (nº con<1 o nº con>999) en línea nº %d", {R}), "NCONFLEX"},
      {"16_nivel", {}, Con([](LineSpec& l) { l.nconflex = 5, l.nivelcon = 21, l.sesicon = "1"; }), {},
       T("Nivel de conexión incorrecto (nivel<1 o nivel>5) en línea nº %d", {R}), "NIVELCON"},
      {"17_nivel_sin_flex", {}, Con([](LineSpec& l) { l.nivelcon = 1; }), {},
       T("Hay nivel de conexión sin nº de conexión flexible en línea nº %d", {R}), "NCONFLEX"},
      {"18_flex_sin_nivel", {}, Con([](LineSpec& l) { l.nconflex = 5, l.sesicon = "1"; }), {},
       T("Nº de conexión flexible sin nivel en línea nº %d", {R}), "NIVELCON"},
      {"19_puntos_flex", {}, Con([](LineSpec& l) { l.nconflex = 5, l.nivelcon = 1, l.sesicon = ".1"; }), {},
       T("No se puede poner puntos en conexión flexible - línea nº %d", {R}), "SESICON"},
      {"20_marco_ncon", {conNcon(3, "1")}, conNcon(3, "1", "1B"), {}, T(difMarco, {3, R}), "NCON"},
      {"21_marco_flex", {flex}, Con([](LineSpec& l) { l.grupo = "1B", l.nconflex = 5, l.nivelcon = 2, l.sesicon = "1"; }),
       {}, T(difMarco, {5, R}), "NCONFLEX"},
      {"22_igual_nivel", {ambos(7, 7, 1, "1")}, ambos(7, 7, 1, "1"), {},
       T("Igual nivel en la conexión %d dentro de conexión flexible %d en línea nº %d", {7, 7, R}), "NIVELCON"},
      {"23_horas_nivel", {}, Con([](LineSpec& l) { l.nconflex = 5, l.nivelcon = 1, l.sesicon = "9999"; }), {},
       T("Demasiadas horas en el nivel %d de la conexión flexible %d en línea nº %d", {1, 5, R}), "SESICON"},
      {"24_prof_indet_flex", {}, Con([](LineSpec& l) { l.prof = "*", l.nconflex = 5, l.nivelcon = 1, l.sesicon = "1"; }),
       {}, T("Profesor indeterminado usado en conexión flexible en línea nº %d", {R}), "PROF"},
      {"25_aulas_flex", {}, Con([](LineSpec& l) { l.aulas = {"A1", "A2"}, l.nconflex = 5, l.nivelcon = 1, l.sesicon = "1"; }),
       {}, T("Aula indeterminada o alternativa usada en Conexión Flexible en línea nº %d.", {R}), "AULA0"},
      {"26_normal_como_flex", {ambos(6, 4, 1, "1")}, ambos(4, 5, 1, "1"), {}, T(usaConF, {4, R}), "NCON"},
      {"27_mismo_nivel", {ambos(8, 9, 1, "1")}, ambos(8, 9, 1, "1"), {},
       T("Dos asignaturas del mismo nivel conectadas en conexión flexible %d en línea nº %d", {9, R}), "NIVELCON"},
      {"28_mismas_sesiones", {ambos(8, 9, 1, "1")}, ambos(8, 9, 2, "2"), {},
       T("Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº %d", {R}), "SESICON"},
      {"29_dentro_y_fuera", {ambos(8, 10, 1, "1")}, ambos(8, 9, 2, "1"), {}, T(flexNoFlex, {8, 9, R}), "NCON"},
      {"29_30_sin_flex", {conNcon(8, "1")}, ambos(8, 9, 1, "1"), {}, T(flexNoFlex, {8, 9, R}), "NCON", 2},
      {"31_flex_como_normal", {conNcon(5, "1")}, flex, {}, T(usaConF, {5, R}), "NCONFLEX"},
      {"32_conexion_sin_sesiones", {}, conNcon(3, ""), {},
       T("Hay nº de conexión y no hay sesiones conectadas en línea nº %d", {R}), "SESICON"},
      {"33_sesiones_sin_conexion", {}, Con([](LineSpec& l) { l.sesicon = "1"; }), {},
       T("Hay sesiones conectadas y no hay nº de conexión en línea nº %d", {R}), "NCON"},
      {"34_total_conectadas", {}, Con([](LineSpec& l) { l.prof = "*", l.ncon = 3, l.sesicon = "2"; }), {},
       T("Total de sesiones conectadas diferente de nº de horas (y profesor *). Línea nº %d", {R}), "SESICON"},
      {"35_no_coinciden", {}, conNcon(3, "3"), {}, T("Sesiones de conexión incorrectas en línea nº %d", {R}), "SESICON"},
      {"36_solo_puntos", {}, conNcon(3, "..."), {}, T("Sesiones de conexión incorrectas en línea nº %d", {R}), "SESICON"},
      {"37_prof_no_definido", {}, Con([](LineSpec& l) { l.prof = "*"; }), {},
       T("Profesor '*' no definido en asig. de profesores en línea nº %d", {R}), "PROF"},
      {"38_falta_parentesis", {}, conNcon(3, "(2"), {}, T("Falta cierre de paréntesis en línea nº %d", {R}), "SESICON"},
      {"39_parentesis_vacio", {}, conNcon(3, "2()"), {}, T("Paréntesis vacío en línea nº %d", {R}), "SESICON"},
  };
}

// Parameterised on CasoLinea so each rule runs as its own named test.
class ReglaLinea : public ::testing::TestWithParam<CasoLinea> {};

}  // namespace

TEST_P(ReglaLinea, WritesItsRowAtTheLine) {
  const CasoLinea& c = GetParam();
  BuildSchool();
  DosMarcos = 1;
  testsupport::ScopedErrorTable errores;
  platform::ScopedRecordingUi ui;
  // Buena always comes first, so no tested line is index 0 and its number in the text is never 1.
  AddLine(Buena);
  for (const LineSpec& l : c.antes) AddLine(l);
  const int i = AddLine(c.linea);
  // The change goes straight into LineasAsig, after AddLine has stored the line and before
  // PrepararDatos reads it.
  if (c.retoque) c.retoque(LineasAsig[i]);
  // Validation needs prepared data; if preparation does not return 1, the case stops here instead
  // of checking rows against stale tables.
  ASSERT_EQ(1, PrepararDatos());
  editors::ValidarLineasAsig();
  // Without a working table the lines are numbered in index order.
  std::vector<int> args = c.texto.args;
  // The text numbers lines from 1, while the row's line column below holds the 0-based index i.
  for (int& n : args)
    if (n == R) n = i + 1;
  // The line's subject and group follow the message.
  const TLineaAsig& l = LineasAsig[i];
  // strnlen bounds the copy to LongAbrev characters, so a field that fills its whole width is
  // still read correctly. With MAT and 1A the suffix becomes " (MAT 1A)", with an empty group "
  // (MAT)", and with neither no parentheses at all.
  std::string quien(l.ASIG, strnlen(l.ASIG, LongAbrev));
  const std::string grupo(l.GRUP, strnlen(l.GRUP, LongAbrev));
  if (!grupo.empty()) quien += (quien.empty() ? "" : " ") + grupo;
  const std::string esperado = Texto(c.texto.defecto, args) + (quien.empty() ? "" : " (" + quien + ")");
  // A row counts only if its text, its line index and its item code all match, so a row for the
  // right rule on the wrong field or the wrong line is not counted.
  int filas = 0;
  for (const ErrorRow& f : errores.ProblemRows("ASIG"))
    if (f.texto == esperado && f.linea == i && f.item == database::CodigoCampo("ASIG", c.campo)) ++filas;
  // On a mismatch every row of the table is printed, not just the ASIG ones.
  EXPECT_EQ(c.filas, filas) << "rows: " << ::testing::PrintToString(errores.Rows());
  // Any written row also raises the flag that the lines have errors.
  EXPECT_EQ(1, database::HayErroresAsig);
}

// Each case's nombre becomes the test name, so the names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reglas, ReglaLinea, ::testing::ValuesIn(CasosLinea()),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Three good lines: Buena, a dotted pattern and a half-hour line. The only row expected is the
// heading, with line and item -1.
TEST(ValidarLineasAsig, ACleanLineWritesOnlyTheHeadingAndDotsCountNothing) {
  BuildSchool();
  testsupport::ScopedErrorTable errores;
  platform::ScopedRecordingUi ui;
  AddLine(Buena);
  // A pattern with dots (as curriculum templates write them) totals its digits.
  AddLine(Con([](LineSpec& l) { l.nhoras = "4", l.sesi = "1.1.1.1"; }));
  AddLine(Con([](LineSpec& l) { l.nhoras = "2\xBD", l.sesi = "2\xBD"; }));
  ASSERT_EQ(1, PrepararDatos());
  // Cleared after PrepararDatos, so the 1 checked below can only come from ValidarLineasAsig
  // itself.
  MediasHoras = 0;
  editors::ValidarLineasAsig();
  EXPECT_EQ((std::vector<ErrorRow>{{"EN ASIGNATURAS", "ASIG", -1, -1}}), errores.Rows());
  EXPECT_EQ(0, database::HayErroresAsig);
  EXPECT_EQ(1, MediasHoras);  // a '½' in a line switches half hours on
}

// A line's texts and the tables' abbreviations are compared without their
// trailing blanks (the line's are cut in place) and in their case; an
// activity must name a subject marked as one.
TEST(ValidarLineasAsig, TextsMatchWithoutTrailingBlanksAndInTheirCase) {
  BuildSchool();
  testsupport::ScopedErrorTable errores;
  platform::ScopedRecordingUi ui;
  // The table's FIS carries trailing blanks; the case asking for "FIS" must still match it.
  testsupport::AddSubjectName("FIS  ");
  // Ten characters, testing a name that is not cut short in the comparison.
  testsupport::AddSubjectName("ABCDEFGHIJ");
  testsupport::AddGroup("2C ", "ESO", "2", "C");
  testsupport::AddTeacher("P3 ");
  testsupport::AddRoom("A3 ");
  struct Caso {
    std::function<void(LineSpec&)> cambio;
    const char* activ;
    const char* error;  // nullptr: none
    const char* campo;
  };
  const char* asigDesc = "Asignatura desconocida en línea nº %d";
  const char* activDesc = "Actividad desconocida en línea nº %d";
  // Each case's line is added in array order; lowercase names and the prefix "MA" must be
  // reported, while trailing blanks on either side are not.
  const Caso casos[] = {
      {[](LineSpec& l) { l.asig = "MAT  "; }, "", nullptr, nullptr},
      {[](LineSpec& l) { l.asig = "FIS"; }, "", nullptr, nullptr},
      {[](LineSpec& l) { l.asig = "ABCDEFGHIJ"; }, "", nullptr, nullptr},
      {[](LineSpec& l) { l.asig = "mat"; }, "", asigDesc, "ASIG"},
      {[](LineSpec& l) { l.asig = "MA"; }, "", asigDesc, "ASIG"},
      {[](LineSpec& l) { l.grupo = "2C"; }, "", nullptr, nullptr},
      {[](LineSpec& l) { l.grupo = "1A  "; }, "", nullptr, nullptr},
      {[](LineSpec& l) { l.grupo = "1a"; }, "", "Grupo desconocido en línea nº %d", "GRUP"},
      {[](LineSpec& l) { l.prof = "P3"; }, "", nullptr, nullptr},
      {[](LineSpec& l) { l.prof = "p1"; }, "", "Profesor desconocido en línea nº %d", "PROF"},
      {[](LineSpec& l) { l.aulas = {"A3"}; }, "", nullptr, nullptr},
      {[](LineSpec& l) { l.aulas = {"a1"}; }, "", "Aula desconocida en línea nº %d", "AULA0"},
      {[](LineSpec&) {}, "REC  ", nullptr, nullptr},
      {[](LineSpec&) {}, "rec", activDesc, "ACTIV"},
      {[](LineSpec&) {}, "MAT", activDesc, "ACTIV"},
  };
  std::vector<ErrorRow> esperadas;
  for (const Caso& c : casos) {
    const int i = AddLine(Con(c.cambio));
    // Every line gets its activity here, mostly ""; no case with an empty activity expects a row.
    std::strcpy(LineasAsig[i].ACTIV, c.activ);
    if (!c.error) continue;
    const TLineaAsig& l = LineasAsig[i];
    // Built from the untrimmed fields; none of the reported cases has trailing blanks, so the
    // result equals the trimmed text. One row per reported line is expected, in line order.
    const std::string quien = std::string(l.ASIG) + " " + l.GRUP;
    esperadas.push_back(
        {Texto(c.error, {i + 1}) + " (" + quien + ")", "ASIG", i, database::CodigoCampo("ASIG", c.campo)});
  }
  ASSERT_EQ(1, PrepararDatos());
  editors::ValidarLineasAsig();
  EXPECT_EQ(esperadas, errores.ProblemRows("ASIG"));
  EXPECT_STREQ("MAT", LineasAsig[0].ASIG);
  EXPECT_STREQ("1A", LineasAsig[6].GRUP);
}

TEST(ValidarLineasAsig, NothingWhileValidationIsOff) {
  BuildSchool();
  testsupport::ScopedErrorTable errores;
  AddLine(Con([](LineSpec& l) { l.asig = "XX"; }));
  ASSERT_EQ(1, PrepararDatos());
  // Turned off only around the call and back on before the check, so the tests that follow see
  // validation on.
  editors::ValidacionActiva = 0;
  editors::ValidarLineasAsig();
  editors::ValidacionActiva = 1;
  // Not even the heading is written.
  EXPECT_TRUE(errores.Rows().empty());
}

TEST(ValidarNombresAsig, EmptyRepeatedAndWeighting) {
  BuildSchool();
  testsupport::ScopedErrorTable errores;
  // The five names are now MAT, LEN, REC, MAT and "", at indices 0 to 4.
  testsupport::AddSubjectName("MAT");  // index 3, repeats index 0
  // The empty name gets weighting 1, which is in range, so it is reported only for lacking an
  // abbreviation; LEN's weighting of 6 falls outside 1 to 5.
  NombresAsig[testsupport::AddSubjectName("")].POND = 1;
  NombresAsig[1].POND = 6;
  editors::ValidarNombresAsig();
  // Both copies of MAT are reported, each with its own number (1 and 4) and item 0; the rows
  // follow the order of the indices.
  const std::vector<ErrorRow> esperadas = {
      {Cp1252("EN NOMBRES DE ASIGNATURAS"), "NOMASG", -1, -1},
      {Texto("Abreviatura repetida en nº %d", {1}), "NOMASG", 0, 0},
      {Texto("Ponderación errónea en línea nº %d (entre 1 y 5)", {2}), "NOMASG", 1, database::CodigoCampo("NOMASG", "POND")},
      {Texto("Abreviatura repetida en nº %d", {4}), "NOMASG", 3, 0},
      {Texto("Sin abreviatura en línea nº %d", {5}), "NOMASG", 4, 0},
  };
  EXPECT_EQ(esperadas, errores.Rows());
}

TEST(ValidarRecursos, RulesOfGroupsTeachersAndRoomsAndGridCharacters) {
  BuildSchool();
  testsupport::ScopedErrorTable errores;
  // Index 2, with an empty level.
  int sinNivel = testsupport::AddGroup("2A", "", "2", "A");
  // Index 3, repeating the abbreviation of index 0.
  int repetido = testsupport::AddGroup("1A", "ESO", "1", "C");
  Grupos[sinNivel].Cuadro[0] = '5';
  Grupos[sinNivel].Cuadro[3] = 'q';
  // Returns 1 when it writes any error row; every group row carries item -1.
  EXPECT_EQ(1, editors::ValidarRecursos("GRUP", -1));
  const std::vector<ErrorRow> grupos = {
      {Cp1252("EN GRUPOS:"), "GRUPOS", -1, -1},
      {Texto("Abreviatura repetida en nº %d", {1}), "GRUPOS", 0, -1},
      {Texto("Grupo nº %d sin nivel", {3}), "GRUPOS", 2, -1},
      {Texto("Caracter incorrecto en el cuadro horario Nº %d", {3}), "GRUPOS", 2, -1},
      {Texto("Caracter incorrecto en el cuadro horario Nº %d", {3}), "GRUPOS", 2, -1},
      {Texto("Abreviatura repetida en nº %d", {4}), "GRUPOS", 3, -1},
  };
  EXPECT_EQ(grupos, errores.Rows());
  EXPECT_EQ('.', Grupos[sinNivel].Cuadro[0]);
  EXPECT_EQ('.', Grupos[sinNivel].Cuadro[3]);
  (void)repetido;
  // The stored heading keeps its blank; the field reads back without it.

  // A digit is a room capacity, not a teacher's condition; the pseudo-row of
  // the indeterminate teacher shifts the teachers' rows by one.
  database::VaciarErrores();
  // Clears the group rows so that the expectation below lists only the teachers' and the rooms'
  // rows.
  Profesores[1].Cuadro[0] = '5';
  // The same digit in a room's grid is accepted: Aula returns 0 and writes only its heading.
  Aulas[1].Cuadro[0] = '5';
  ProfIndeterminado = 1;
  // Index 2. It is reported as repeated at number 4, one past its index because of the pseudo-row,
  // and P2's grid error at index 1 appears as number 3.
  testsupport::AddTeacher("*");
  EXPECT_EQ(1, editors::ValidarRecursos("Prof", -1));
  EXPECT_EQ(0, editors::ValidarRecursos("Aula", -1));
  const std::vector<ErrorRow> otras = {
      {Cp1252("EN PROFESORES:"), "PROFES", -1, -1},
      {Texto("Caracter incorrecto en el cuadro horario Nº %d", {3}), "PROFES", 2, -1},
      {Texto("Abreviatura repetida en nº %d", {4}), "PROFES", 3, -1},
      {Cp1252("EN AULAS:"), "AULAS", -1, -1},
  };
  EXPECT_EQ(otras, errores.Rows());
  ProfIndeterminado = 0;
}

TEST(ValidarAsigProf, RowRulesAndTheCrossRowPass) {
  BuildSchool();
  testsupport::ScopedErrorTable errores;
  ProfIndeterminado = 1;
  // Row 0 is right for the two '*' lines of MAT in ESO 1 (1A and 1B).
  testsupport::AddTeacherSubjectRow("MAT", "ESO", "1", {{"P1", 1}, {"P2", 1}});
  AddLine(Con([](LineSpec& l) { l.prof = "*"; }));
  AddLine(Con([](LineSpec& l) { l.prof = "*", l.grupo = "1B"; }));
  // Row 1: unknown subject, unknown level, a count without teacher.
  int r1 = testsupport::AddTeacherSubjectRow("XX", "BAC", "1", {{"", 1}});
  // Row 2: no groups and an unknown teacher without groups.
  testsupport::AddTeacherSubjectRow("LEN", "ESO", "1", {{"PZ", 0}});
  (void)r1;
  // The rows for each teacher-subject row come first, then those of the cross-row pass, both for
  // row 1. PZ, the teacher given no groups, gets no row of its own.
  editors::ValidarAsigProf();
  const std::vector<ErrorRow> esperadas = {
      {Cp1252("EN ASIGNATURAS DE PROFESORES"), "ASIGPROF", -1, -1},
      {Texto("No existe asignatura de línea nº %d", {2}), "ASIGPROF", 1, 0},
      {Texto("No existe Nivel/Curso de línea nº %d", {2}), "ASIGPROF", 1, 1},
      {Texto("No se ha asignado ningún profesor en línea nº %d", {2}), "ASIGPROF", 1, database::CodigoCampo("ASIGPROF", "PR1")},
      {Texto("No se ha asignado ningún Nº de grupos en línea nº %d", {3}), "ASIGPROF", 2, database::CodigoCampo("ASIGPROF", "NGR1")},
      {Texto("Sin profesor en columna %d, línea %d.", {1, 2}), "ASIGPROF", 1, database::CodigoCampo("ASIGPROF", "PR1")},
      {Cp1252("Suma de grupos en línea 2 incorrecto (puestos: 1; en asignaturas:0)"), "ASIGPROF", 1,
       database::CodigoCampo("ASIGPROF", "NGR1")},
  };
  EXPECT_EQ(esperadas, errores.Rows());
  ProfIndeterminado = 0;
}

// The check adds teacher-subject rows for the lines of an undetermined
// teacher in memory only: the open AsigProf.DBF does not hold them yet. They
// are numbered after its rows, as its next fill writes them, never "0".
TEST(ValidarAsigProf, RowsNotYetInTheOpenTableFollowItsRows) {
  BuildSchool();
  testsupport::ScopedErrorTable errores;
  ProfIndeterminado = 1;
  testsupport::AddTeacherSubjectRow("MAT", "ESO", "1", {{"P1", 1}});
  testsupport::AddTeacherSubjectRow("LEN", "ESO", "1", {{"P2", 0}});
  AddLine(Con([](LineSpec& l) { l.prof = "*"; }));
  // The open table holds one record with ID 0, which stands for the first in-memory row.
  platform::DbfCursor& t = database::ModuloDatos->TablaAsigProf;
  t.open();
  t.append();
  t.setInt("ID", 0);
  t.post();
  editors::ValidarAsigProf();
  // Row 0 matches the table's first record and is number 1; row 1 is missing from the table and is
  // numbered 2, after the table's rows.
  EXPECT_EQ(1, model::FilaAsigProf[0]);
  EXPECT_EQ(2, model::FilaAsigProf[1]);
  const std::vector<ErrorRow> esperadas = {
      {Cp1252("EN ASIGNATURAS DE PROFESORES"), "ASIGPROF", -1, -1},
      {Texto("No se ha asignado ningún Nº de grupos en línea nº %d", {2}), "ASIGPROF", 1,
       database::CodigoCampo("ASIGPROF", "NGR1")},
  };
  EXPECT_EQ(esperadas, errores.Rows());
  // Closed so that the next test starts with the table shut.
  t.close();
  ProfIndeterminado = 0;
}

TEST(ValidarRecursos, RowsAreNumberedInTheOpenWorkingTablesOrder) {
  BuildSchool();
  testsupport::ScopedErrorTable errores;
  // An empty abbreviation is the only fault in this test.
  Profesores[0].ABREV[0] = 0;  // P1 loses its abbreviation
  // prof.dbf lists P2 first, then the pseudo-row of the indeterminate
  // teacher (not counted), then the teacher without abbreviation.
  platform::DbfCursor& t = database::ModuloDatos->TablaProf;
  t.open();
  // The IDs are the teachers' in-memory indices; the Variable record is the pseudo-row and is
  // given no number.
  for (int id : {1, Variable, 0}) {
    t.append();
    t.setInt("ID", id);
    t.post();
  }
  EXPECT_EQ(1, editors::ValidarRecursos("Prof", -1));
  // P1 comes third in the table but second among the counted rows, so it is number 2, and P2
  // number 1.
  EXPECT_EQ(2, FilaProfesor[0]);
  EXPECT_EQ(1, FilaProfesor[1]);
  const std::vector<ErrorRow> esperadas = {{Cp1252("EN PROFESORES:"), "PROFES", -1, -1},
                                           {Texto("Nº %d sin abreviatura", {2}), "PROFES", 1, -1}};
  EXPECT_EQ(esperadas, errores.Rows());
  t.close();
}
