// The clipboard text of the timetables: layouts, headings, lines per cell,
// the entity filters, free texts and the cells of rooms and frame-1 groups.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstring>

#include "model/manual_edit.h"
#include "model/rings.h"
#include "model/tables.h"
#include "services/translation.h"
#include "shell/core/settings_file.h"
#include "support/clock_schools.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "printing/core/timetable_layout.h"
#include "platform/modal.h"
#include "views/clipboard_copy.h"
#include "views/core/clipboard_text.h"
#include "views/view_fixture.h"

namespace {

using namespace testsupport;
using views::TOpcionesPortapapeles;

// Ten characters: an element of width 10.
std::string P10(const char* t) {
  std::string s(t);
  s.resize(10, ' ');
  return s;
}

class ClipboardTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    School();
    const char* dias[] = {"L", "M", "X", "J", "V"};
    for (int d = 0; d < 5; ++d) std::strcpy(shell::NombresDias[d], dias[d]);
    for (int k = 0; k < model::FranjasPorMarco; ++k)
      std::snprintf(model::FranjasMarco[0][k].Etiqueta, sizeof model::FranjasMarco[0][k].Etiqueta, "%d%s",
                    k / 2 + 1, k % 2 ? "h" : "");
  }
  void TearDown() override {
    model::MediasHoras = 0;
    ViewTest::TearDown();
  }
  // The view configuration of a kind: hours 1..hasta, lines per cell and
  // the cell element codes.
  shell::TConfigVista& Config(int tipo, int hasta, int lineas, std::initializer_list<const char*> codigos) {
    shell::TConfigVista& c = views::ConfigDeVista(tipo);
    c.HoraDesde = 1;
    c.HoraHasta = hasta;
    c.LineasCelda = lineas;
    for (auto& cod : c.CodigosElementoCelda) std::strcpy(cod, ".");
    int j = 0;
    for (const char* cod : codigos) std::strcpy(c.CodigosElementoCelda[j++], cod);
    return c;
  }
  static views::TEstadoVista Vista(int tipo, int entidad) {
    views::TEstadoVista v;
    v.TipoVista = tipo;
    v.TablaEntidad = views::TablaDeClase(views::ClaseVista(tipo));
    v.EntidadActual = entidad;
    return v;
  }
  std::string Single(int tipo, int entidad, const TOpcionesPortapapeles& o) {
    return views::TextoHorariosPortapapeles(Vista(tipo, entidad), views::ConfigDeVista(tipo), {entidad}, o);
  }
  static TOpcionesPortapapeles Marcas(bool marcas = true) {
    TOpcionesPortapapeles o;
    o.marcas = marcas;
    return o;
  }
  int FreeText(int grupo, int dia, int k, std::initializer_list<const char*> lineas) {
    const int t = model::ReservarTextoLibre();
    model::TTextoLibre& x = model::TextosLibres[t];
    x.Celda = static_cast<int16_t>(model::CeldaDeDiaFranja(dia, k));
    x.Grupo = grupo;
    int l = 0;
    for (const char* texto : lineas) std::strcpy(x.TEXTO[l++], texto);
    return t;
  }
};

TEST_F(ClipboardTest, SingleTimetablesFollowTheHeadingOptions) {
  Place(MAT1A, 0, 0);
  Place(LEN1A, 1, 2);
  Config(views::VistaGrupo, 2, 1, {"As4"});
  const std::string mat = P10("MAT"), len = P10("LEN");
  struct Caso {
    const char* nombre;
    TOpcionesPortapapeles o;
    std::string esperado;
  };
  TOpcionesPortapapeles horas = Marcas(false);
  horas.horas = true;
  TOpcionesPortapapeles dias = Marcas(false);
  dias.dias = true;
  TOpcionesPortapapeles todo = Marcas(true);
  todo.identificador = todo.dias = todo.horas = true;
  const Caso casos[] = {
      {"markers only", Marcas(),
       "VINICIO\t\t\t\t\n" + mat + "\t\t\t\t\n\t" + len + "\t\t\t\nVFIN\t\t\t\t\n\t\t\t\t\n"},
      {"hour column", horas, "1\t" + mat + "\t\t\t\t\n2\t\t" + len + "\t\t\t\n\t\t\t\t\n"},
      {"day header without hour column", dias, "\tL\tM\tX\tJ\tV\n" + mat + "\t\t\t\t\n\t" + len + "\t\t\t\n\t\t\t\t\n"},
      {"everything", todo,
       "VINICIO\t\t\t\t\n1A\t\t\t\t\n\tL\tM\tX\tJ\tV\n1\t" + mat + "\t\t\t\t\n2\t\t" + len +
           "\t\t\t\nVFIN\t\t\t\t\n\t\t\t\t\n"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Single(views::VistaGrupo, 0, c.o), c.esperado) << c.nombre;
}

// Each half hour's first line carries its own slot's label (the second
// half's used to repeat the hour's).
TEST_F(ClipboardTest, HalfHoursSplitTheLinesBetweenTheTwoHalvesEachWithItsLabel) {
  Place(MAT1A, 0, 0);
  model::MediasHoras = 1;
  Config(views::VistaGrupo, 1, 3, {"As4"});
  TOpcionesPortapapeles o = Marcas(false);
  o.horas = true;
  const std::string mat = P10("MAT");
  // Two lines for the first half (the second a lone tab per day), one for
  // the second half.
  EXPECT_EQ(Single(views::VistaGrupo, 0, o),
            "1\t" + mat + "\t\t\t\t\n\t\t\t\t\t\n1h\t" + mat + "\t\t\t\t\n\t\t\t\t\n");
}

// Two frames in half-hour mode (frame 1 half an hour later), a line per
// half hour, the hour column on: every row is labelled as its slot in the
// frame of the rows (a group's own, the first for a teacher), and holds
// what meets the entity there by the clock. The reference is computed from
// the session records and the slots' clock times.
TEST_F(ClipboardTest, HalfHourRowsOfEitherFrameAreLabelledAsTheirSlots) {
  testsupport::BuildTwoFrameHalfHourSchool();
  for (int f = 0; f < model::NumMarcos; ++f)
    for (int k = 0; k < model::FranjasPorMarco; ++k) {
      const std::string etiqueta = std::to_string(k / 2 + 1) + (k % 2 ? "\xBD" : "") + (f ? "b" : "");
      std::snprintf(model::FranjasMarco[f][k].Etiqueta, sizeof model::FranjasMarco[f][k].Etiqueta, "%s",
                    etiqueta.c_str());
    }
  const int s1 = AddLine({.asig = "S1", .grupo = "G0", .prof = "P1", .nhoras = "1", .sesi = "1"});
  const int s2 = AddLine({.asig = "S2", .grupo = "G1", .prof = "P1", .nhoras = "1", .sesi = "1"});
  const int s3 = AddLine({.asig = "S3", .grupo = "G1", .prof = "P2", .nhoras = "2", .sesi = "2"});
  ASSERT_TRUE(BuildSessionsFromLines());
  for (const auto& [linea, celda] : {std::pair{s1, model::CeldaDeDiaFranja(0, 1)},     // Monday 00:30-01:30
                                     std::pair{s2, model::CeldaDeDiaFranja(0, 4)},     // Monday 02:30-03:30
                                     std::pair{s3, model::CeldaDeDiaFranja(2, 7)}}) {  // Wednesday 04:00-06:00
    const int s = RingsOfLine(linea)[0];
    model::ColocarSesion(s, celda);
    ASSERT_EQ(model::Sesiones[s].Celda, celda);
  }
  TOpcionesPortapapeles o = Marcas(false);
  o.horas = true;
  auto referencia = [](bool profesor, int entidad, int marco) {
    std::string t;
    for (int k = 0; k < 2 * model::NumHoras; ++k) {
      const model::TFranjaMarco& fila = model::FranjasMarco[marco][k];
      t += std::string(fila.Etiqueta) + "\t";
      for (int d = 0; d < model::NumDias; ++d) {
        std::string celda;
        for (int s = 0; s <= model::UltimaSesion; ++s) {
          const model::TSesion& x = model::Sesiones[s];
          if (x.Linea == model::SinValor || x.Celda < 0 || model::DiaDeCelda(x.Celda) != d ||
              (profesor ? x.Profesor : x.Grupo) != entidad)
            continue;
          const model::TFranjaMarco& f = model::FranjasMarco[x.Marco][model::FranjaDeCelda(x.Celda)];
          if (f.MinutoInicio < fila.MinutoInicio + fila.MinutosDuracion &&
              fila.MinutoInicio < f.MinutoInicio + f.MinutosDuracion)
          {
            const char* abrev = model::NombresAsig[x.NombreAsig].ABREV;
            celda = P10(std::string(abrev, strnlen(abrev, sizeof model::NombresAsig[0].ABREV)).c_str());
          }
        }
        t += celda + (d + 1 < model::NumDias ? "\t" : "\n");
      }
    }
    return t + std::string(static_cast<size_t>(model::NumDias - 1), '\t') + "\n";
  };
  for (const int tipo : {views::VistaGrupo, views::VistaProfe}) {
    Config(tipo, model::NumHoras, 2, {"As4"});
    for (int e = 0; e < 2; ++e) {
      SCOPED_TRACE((tipo == views::VistaGrupo ? "group " : "teacher ") + std::to_string(e));
      const bool profesor = tipo == views::VistaProfe;
      EXPECT_EQ(Single(tipo, e, o), referencia(profesor, e, profesor ? 0 : e));
    }
  }
}

TEST_F(ClipboardTest, CellLinesShowEachMemberOnceAndEmptyCellsAsALoneTab) {
  // Two rings share the laboratory, of capacity two, at hour 1 of Monday;
  // the two-hour ring's member of hour 2 is no line of hour 1.
  const int lab = 2;
  std::memset(model::Aulas[lab].Cuadro, '2', model::CeldasPorCapa);
  Place(EF1A, 0, 0);
  Place(CIE1B, 0, 0, 1);
  Config(views::VistaAula, 1, 3, {"Gr"});
  EXPECT_EQ(Single(views::VistaAula, lab, Marcas(false)),
            P10("1A") + "\t\t\t\t\n" + P10("1B") + "\t\t\t\t\n\t\t\t\t\n\t\t\t\t\n");
}

TEST_F(ClipboardTest, AFreeTextGivesItsFiveLinesAndEmptyLinesBeyond) {
  FreeText(0, 2, 0, {"Tutoria", "con", "padres", "y", "alumnos"});
  // The next free-text record lies just past the first one's fifth line.
  FreeText(1, 2, 0, {"Biblioteca central"});
  Config(views::VistaGrupo, 1, 7, {"As4"});
  std::string esperado;
  for (const char* l : {"Tutoria", "con", "padres", "y", "alumnos", "", ""})
    esperado += std::string("\t\t") + l + "\t\t\n";
  esperado += "\t\t\t\t\n";
  EXPECT_EQ(Single(views::VistaGrupo, 0, Marcas(false)), esperado);
}

TEST_F(ClipboardTest, ALayoutThatWritesNothingGivesALoneTab) {
  Place(MAT1A, 0, 0);
  Config(views::VistaGrupo, 1, 1, {"As8", "HorD"});
  EXPECT_EQ(Single(views::VistaGrupo, 0, Marcas(false)), "\t\t\t\t\n\t\t\t\t\n");
  std::string t;
  EXPECT_EQ(views::TextoCeldaPortapapeles(Vista(views::VistaGrupo, 0), views::ConfigDeVista(views::VistaGrupo),
                                          model::Grupos[0].Ocupacion[0], 0, 0, 0, 0, ' ', '\t', t),
            1);
  EXPECT_EQ(t, "\t");
}

TEST_F(ClipboardTest, ElementsAreCutAndPaddedToTheirWidths) {
  Place(MAT1A, 0, 0);
  Config(views::VistaGrupo, 1, 1, {"Hora", "Pr4", "Cur", "Gru", "NAI"});
  std::string t;
  ASSERT_EQ(views::TextoCeldaPortapapeles(Vista(views::VistaGrupo, 0), views::ConfigDeVista(views::VistaGrupo),
                                          model::Grupos[0].Ocupacion[0], 0, 0, 0, 0, ' ', '\t', t),
            1);
  EXPECT_EQ(t, "08:00 " + P10("PR1") + " 1   A  " + "   \t");
  // A line past the members: none.
  std::string vacio;
  EXPECT_EQ(views::TextoCeldaPortapapeles(Vista(views::VistaGrupo, 0), views::ConfigDeVista(views::VistaGrupo),
                                          model::Grupos[0].Ocupacion[0], 1, 0, 0, 0, ' ', '\t', vacio),
            -1);
  EXPECT_EQ(views::TextoCeldaPortapapeles(Vista(views::VistaGrupo, 0), views::ConfigDeVista(views::VistaGrupo), -1,
                                          0, 0, 0, 0, ' ', '\t', vacio),
            -2);
  EXPECT_EQ(vacio, "");
}

TEST_F(ClipboardTest, AGroupOfTheSecondFrameCopiesItsOwnTimetable) {
  School(true);
  Place(MAT1B, 0, 0);
  Config(views::VistaGrupo, 1, 1, {"As4"});
  EXPECT_EQ(Single(views::VistaGrupo, 1, Marcas(false)), P10("MAT") + "\t\t\t\t\n\t\t\t\t\n");
}

// Two frames in half-hour mode, frame 0 from 00:00 and frame 1 from 00:30:
// a teacher's rows are the first frame's half hours, and a class of the
// second frame is copied at the rows its time overlaps (it used to be left
// out, and a teacher of the second frame alone copied an empty grid). The
// printout sizes the rows of such a class as holding it.
TEST_F(ClipboardTest, ATeachersClassesOfBothFramesAreCopiedAtTheirTimes) {
  testsupport::BuildTwoFrameHalfHourSchool();
  const int s1 = AddLine({.asig = "S1", .grupo = "G0", .prof = "P1", .nhoras = "1", .sesi = "1"});
  const int s2 = AddLine({.asig = "S2", .grupo = "G1", .prof = "P1", .nhoras = "1", .sesi = "1"});
  const int s3 = AddLine({.asig = "S3", .grupo = "G1", .prof = "P2", .nhoras = "1", .sesi = "1"});
  ASSERT_TRUE(BuildSessionsFromLines());
  const std::pair<int, int> puestos[] = {{s1, model::CeldaDeDiaFranja(0, 0)},   // Monday 00:00-01:00
                                         {s2, model::CeldaDeDiaFranja(0, 4)},   // Monday 02:30-03:30
                                         {s3, model::CeldaDeDiaFranja(1, 0)}};  // Tuesday 00:30-01:30
  for (const auto& [linea, celda] : puestos) {
    const int s = RingsOfLine(linea)[0];
    model::ColocarSesion(s, celda);
    ASSERT_EQ(model::Sesiones[s].Celda, celda);
  }
  Config(views::VistaProfe, 6, 2, {"As4"});
  // The copy of a teacher: a line a half hour, Monday to Friday.
  auto copia = [](std::initializer_list<std::pair<int, std::string>> filas, int dia) {
    std::string t;
    for (int k = 0; k < 12; ++k) {
      std::string celda;
      for (const auto& [fila, texto] : filas)
        if (fila == k) celda = P10(texto.c_str());
      for (int d = 0; d < 5; ++d) t += (d == dia ? celda : std::string()) + (d < 4 ? "\t" : "\n");
    }
    return t + "\t\t\t\t\n";
  };
  EXPECT_EQ(Single(views::VistaProfe, 0, Marcas(false)), copia({{0, "S1"}, {1, "S1"}, {5, "S2"}, {6, "S2"}}, 0));
  EXPECT_EQ(Single(views::VistaProfe, 1, Marcas(false)), copia({{1, "S3"}, {2, "S3"}}, 1));
  // A group of the second frame and a teacher's class of it need a line in
  // the printout.
  EXPECT_EQ(printing::LineasNecesarias(2, model::Grupos, 1, 0, 4), 1);
  EXPECT_EQ(printing::LineasNecesarias(1, model::Profesores, 0, 0, 4), 1);
  EXPECT_EQ(printing::LineasNecesarias(1, model::Profesores, 0, 0, 2), 0);
}

TEST_F(ClipboardTest, TheTableOfAllTimetablesKeepsTheLastTabOfEachLine) {
  Place(MAT1A, 0, 0);
  Place(LEN1B, 1, 2);
  Config(views::VistaGrupos, 2, 1, {"As4"});
  TOpcionesPortapapeles o = Marcas(false);
  o.dias = o.horas = true;
  const std::string t =
      views::TextoCuadroPortapapeles(Vista(views::VistaGrupos, 0), views::ConfigDeVista(views::VistaGrupos), {0, 1}, o);
  EXPECT_EQ(t, "\tL\t\tM\t\tX\t\tJ\t\tV\t\n\t1\t2\t1\t2\t1\t2\t1\t2\t1\t2\n1A\t" + P10("MAT") +
                   "\t\t\t\t\t\t\t\t\t\t\n1B\t\t\t\t" + P10("LEN") + "\t\t\t\t\t\t\t\n");
}

TEST_F(ClipboardTest, ASchoolOfTenThousandSessionsCopiesWhole) {
  // 334 groups with six lines of five single hours fill the 5 x 6 week:
  // 10,020 sessions. Four groups share each teacher, a line's hours turned
  // by the group so that no teacher has two groups at once.
  ResetModel();
  const int grupos = 334, lineas = 6;
  char t[16];
  for (int j = 0; j < lineas; ++j) std::snprintf(t, sizeof t, "Q%d", j), AddSubjectName(t);
  for (int p = 0; p < (grupos + 3) / 4 * lineas; ++p) std::snprintf(t, sizeof t, "T%d", p), AddTeacher(t);
  std::vector<int> lineaDe;
  for (int g = 0; g < grupos; ++g) {
    char grupo[16], aula[16];
    std::snprintf(grupo, sizeof grupo, "G%d", g);
    std::snprintf(aula, sizeof aula, "R%d", g);
    AddGroup(grupo, "ESO", "1", "A");
    AddRoom(aula);
    for (int j = 0; j < lineas; ++j) {
      char asig[8], prof[16];
      std::snprintf(asig, sizeof asig, "Q%d", j);
      std::snprintf(prof, sizeof prof, "T%d", g / 4 * lineas + j);
      lineaDe.push_back(AddLine({.asig = asig, .grupo = grupo, .prof = prof, .aulas = {aula}, .nhoras = "5",
                                 .sesi = "11111"}));
    }
  }
  ASSERT_TRUE(BuildSessionsFromLines());
  std::vector<std::vector<int>> anillos(lineaDe.size());
  for (int s = 0; s <= model::UltimaSesion; ++s)
    if (model::Sesiones[s].Linea >= 0 && model::Sesiones[s].Linea < static_cast<int>(lineaDe.size()))
      anillos[model::Sesiones[s].Linea].push_back(s);
  int colocadas = 0;
  for (int g = 0; g < grupos; ++g)
    for (int j = 0; j < lineas; ++j) {
      const std::vector<int>& r = anillos[lineaDe[g * lineas + j]];
      for (size_t k = 0; k < r.size(); ++k) {
        model::ColocarSesion(r[k], model::CeldaDeDiaFranja(static_cast<int>(k), 2 * ((j + g % 4) % lineas)));
        colocadas += model::Sesiones[r[k]].Celda >= 0;
      }
    }
  ASSERT_EQ(colocadas, 10020);

  std::vector<int> todos(grupos);
  for (int g = 0; g < grupos; ++g) todos[g] = g;
  auto sesiones = [](const std::string& texto) { return std::count(texto.begin(), texto.end(), 'Q'); };
  Config(views::VistaGrupo, lineas, 1, {"As4"});
  const std::string horarios = views::TextoHorariosPortapapeles(
      Vista(views::VistaGrupo, 0), views::ConfigDeVista(views::VistaGrupo), todos, Marcas(true));
  EXPECT_EQ(sesiones(horarios), 10020);
  EXPECT_GT(horarios.size(), 100000u);
  // The last group's last hour holds Q4 every day, and its block closes.
  const std::string q4 = P10("Q4");
  EXPECT_TRUE(horarios.ends_with("\n" + q4 + "\t" + q4 + "\t" + q4 + "\t" + q4 + "\t" + q4 +
                                 "\nVFIN\t\t\t\t\n\t\t\t\t\n"));
  Config(views::VistaGrupos, lineas, 1, {"As4"});
  const std::string cuadro = views::TextoCuadroPortapapeles(
      Vista(views::VistaGrupos, 0), views::ConfigDeVista(views::VistaGrupos), todos, Marcas(false));
  EXPECT_EQ(sesiones(cuadro), 10020);
  // Its row ends with Friday's hours 5 and 6.
  EXPECT_TRUE(cuadro.ends_with("\t" + P10("Q3") + "\t" + q4 + "\t\n"));
}

TEST_F(ClipboardTest, TheFiltersNumberTheExistingEntitiesInGridOrder) {
  // Teacher 1's record is free; 29998 is the indeterminate pseudo row.
  model::Profesores[1].Id = model::SinValor;
  const std::vector<int> ids = {model::Variable, 3, 1, 2, 0};
  struct Caso {
    const char* nombre;
    int desde, hasta;
    const char* lista;
    bool actual;
    std::vector<int> esperado;
  };
  const Caso casos[] = {
      {"everything", 0, 0, "", false, {3, 2, 0}},
      {"from 2 to 3", 2, 3, "", false, {2, 0}},
      {"from 2 without to", 2, 0, "", false, {3, 2, 0}},
      {"abbreviation list", 0, 0, "PR1,PR4  ", false, {3, 0}},
      {"no partial abbreviation", 0, 0, "PR", false, {}},
      {"range before list", 1, 2, "PR1", false, {}},
      {"current only", 0, 0, "", true, {2}},
  };
  for (const Caso& c : casos) {
    TOpcionesPortapapeles o;
    o.desde = c.desde;
    o.hasta = c.hasta;
    o.abreviaturas = c.lista;
    o.soloActual = c.actual;
    EXPECT_EQ(views::EntidadesPortapapeles(model::Profesores, ids, 2, o), c.esperado) << c.nombre;
  }
}

}  // namespace

namespace {

using namespace testsupport;

class ClipboardDialogTest : public ViewTest {};

TEST_F(ClipboardDialogTest, TheCopyButtonCopiesWhatTheDialogChoseAndCancelKeepsTheClipboard) {
  School();
  Place(MAT1A, 0, 0);
  shell::TConfigVista& c = views::ConfigDeVista(views::VistaGrupo);
  c.HoraDesde = c.HoraHasta = 1;
  c.LineasCelda = 1;
  for (auto& cod : c.CodigosElementoCelda) std::strcpy(cod, ".");
  std::strcpy(c.CodigosElementoCelda[0], "Gr");
  OpenView();
  ShowTab(view->TabGrupo);
  GoToEntity(2, "1B");
  QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
  {
    platform::ScopedModalDriver driver([](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Selección de grupos"));
      d.findChild<QPushButton*>(QStringLiteral("BCancelar"))->click();
      return d.result();
    });
    views::CopiarPortapapeles(*view);
  }
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));

  {
    platform::ScopedModalDriver driver([](QDialog& d) {
      auto* marcas = d.findChild<QCheckBox*>(QStringLiteral("CBMarcas"));
      auto* dias = d.findChild<QCheckBox*>(QStringLiteral("CBDias"));
      marcas->click();
      dias->click();
      marcas->click();  // markers back on: the day header goes
      EXPECT_FALSE(dias->isChecked());
      d.findChild<QLineEdit*>(QStringLiteral("EdAbrevHorarios"))->setText(QStringLiteral("1A"));
      d.findChild<QPushButton*>(QStringLiteral("BOK"))->click();
      return d.result();
    });
    views::CopiarPortapapeles(*view);
  }
  // Only 1A, although the view shows 1B.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("VINICIO\t\t\t\t\n1A        \t\t\t\t\nVFIN\t\t\t\t\n\t\t\t\t\n"));
}

}  // namespace
