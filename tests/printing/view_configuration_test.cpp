// The view and print configuration: the defaults of the six records, the
// element codes and the paper sizes.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <QFont>
#include <QStringList>

#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/report.h"
#include "shell/core/settings_file.h"
#include "shell/view_fonts.h"
#include "support/print_checks.h"
#include "support/small_schools.h"
#include "views/core/view_vocabulary.h"

namespace {

using shell::TConfigVista;

using testsupport::Codigo;

// Resets the model, loads the program defaults, then checks every field of each of the six view
// records against the expected table below.
TEST(ViewConfigurationTest, EachOfTheSixRecordsTakesItsDefaults) {
  testsupport::ResetModel();
  shell::FijarConfiguracionPorDefecto(false);
  // One row per record: the cell width, line height and header height, the three cell codes in use
  // and the ten header codes, where "." marks an element left empty.
  struct Caso {
    const char* que;
    const TConfigVista* c;
    int ancho, altoLinea;
    int altoCabecera;
    const char* celdas[3];
    const char* cabecera[10];
  } const casos[] = {
      {"one teacher", &shell::ConfigProfe, 104, 36, 80, {"As4", ".", "Gr"},
       {"XQM", "Cen", "Tit", "Pag", "Num", "Abr", "Nom", ".", "Dep", "."}},
      {"one group", &shell::ConfigGrupo, 104, 36, 80, {"As4", "Pr4", "."},
       {"XQM", "Cen", "Tit", "Pag", "Num", "Abr", ".", "TNCG", ".", "Tut"}},
      {"one room", &shell::ConfigAula, 104, 52, 60, {"As4", "Pr4", "Gr"},
       {"XQM", "Cen", "Tit", "Pag", "Num", "Abr", "Nom", ".", ".", "."}},
      {"all teachers", &shell::ConfigProfes, 104, 36, 40, {"As4", ".", "Gr"},
       {"XQM", "Cen", "Tit", "Pag", ".", ".", ".", ".", ".", "."}},
      {"all groups", &shell::ConfigGrupos, 104, 36, 40, {"As4", "Pr4", "."},
       {"XQM", "Cen", "Tit", "Pag", ".", ".", ".", ".", ".", "."}},
      {"all rooms", &shell::ConfigAulas, 104, 52, 40, {"As4", "Pr4", "Gr"},
       {"XQM", "Cen", "Tit", "Pag", ".", ".", ".", ".", ".", "."}},
  };
  for (const Caso& k : casos) {
    const TConfigVista& c = *k.c;
    // Names the record in any failure, since the six rows share one loop.
    SCOPED_TRACE(k.que);
    EXPECT_EQ(c.LineasCelda, 2);
    EXPECT_EQ(c.AltoLinea, k.altoLinea);
    EXPECT_EQ(c.AnchoCelda, k.ancho);
    EXPECT_EQ(c.AltoCabecera, k.altoCabecera);
    EXPECT_EQ(c.AnchoCabecera, 700);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Codigo(c.CodigosElementoCelda[i]), k.celdas[i]) << i;
    // Only the first three cell elements carry codes; every later element up to NumElementosVista
    // must hold ".".
    for (int i = 3; i < shell::NumElementosVista; ++i) EXPECT_EQ(Codigo(c.CodigosElementoCelda[i]), ".") << i;
    for (int i = 0; i < shell::NumElementosVista; ++i)
      EXPECT_EQ(Codigo(c.CodigosElementoCabecera[i]), k.cabecera[i]) << i;
    EXPECT_EQ(c.HoraDesde, 1);
    EXPECT_EQ(c.HoraHasta, model::NumHoras);
    EXPECT_EQ(c.DibujarLineas, 1);
    EXPECT_EQ(c.Color, 1);
    // The eight switches are summed, so this one check needs each of them to be off.
    EXPECT_EQ(c.Borrador + c.ListaAsignaturas + c.Comentarios + c.UnoPorHoja + c.AjustarAlturas +
                  c.AcumularGrupos + c.RepetirEnCadaCelda + c.OcultarColumnaHoras,
              0);
    // Row 7 of the paper table is "A4 210 × 297", as the paper-size test checks, which matches the
    // 210 by 297 width and height expected next.
    EXPECT_EQ(c.IndicePapel, 7);
    EXPECT_FLOAT_EQ(c.AnchoPapel, 210);
    EXPECT_FLOAT_EQ(c.AltoPapel, 297);
    EXPECT_EQ(c.Columnas, 1);
    for (float m : {c.MargenSuperior, c.MargenIzquierdo, c.MargenInferior, c.MargenDerecho}) EXPECT_FLOAT_EQ(m, 10);
    EXPECT_EQ(c.DiaCursor, 0);
    EXPECT_EQ(c.FranjaCursor, 0);
    EXPECT_EQ(c.SesionCursor, -11);
    // Only these six font slots are checked; each must hold Arial at size 10.
    for (int f : {0, 9, shell::FuenteOtrosTextos, 11, shell::FuenteFila0, shell::FuenteListados}) {
      EXPECT_EQ(c.Fuentes[f].Nombre, "Arial") << f;
      EXPECT_EQ(c.Fuentes[f].Tamano, 10) << f;
    }
  }
  // The hour range follows the day's hours when the cell part is reset.
  model::NumHoras = 7;
  shell::ConfigVistaPorDefecto(shell::ConfigProfe, 1);
  EXPECT_EQ(shell::ConfigProfe.HoraHasta, 7);
  // Sets the hour count back to 6 before the header check.
  model::NumHoras = 6;
  // The header rectangles of the one-teacher view.
  const shell::TRectVista dep = shell::ConfigProfe.RectElementoCabecera[8];
  // Header element 8 is "Dep" in the one-teacher header; its rectangle must span left 0, top 60,
  // right 200 and bottom 78. Packing the four values into arrays checks them and prints them
  // together.
  EXPECT_EQ((std::array{dep.Left, dep.Top, dep.Right, dep.Bottom}), (std::array{0, 60, 200, 78}));
}

// Both default models give every element in use room for the longest
// abbreviation the tables hold, ten capitals of its font, inside its cell
// and its line, apart from the others: "1BACHC" and "1BACHE" never print
// alike.
TEST(ViewConfigurationTest, TheDefaultCellsHoldTenCapitalsInEveryElement) {
  testsupport::ResetModel();
  shell::FijarConfiguracionPorDefecto(false);
  const QStringList largas = {QStringLiteral("KLMNOPQRST"), QStringLiteral("AULAMAGN12"),
                              QString::fromUtf8("ÑÁÉÍÓÚÜÇ10")};
  // Runs both cell models, small and large, over all six records, each reset first so the model
  // starts from the defaults.
  for (bool grande : {false, true})
    for (TConfigVista* c : {&shell::ConfigProfe, &shell::ConfigGrupo, &shell::ConfigAula, &shell::ConfigProfes,
                            &shell::ConfigGrupos, &shell::ConfigAulas}) {
      shell::ConfigVistaPorDefecto(*c, 1);
      shell::ModeloCeldaPorDefecto(*c, grande);
      std::vector<shell::TRectVista> usados;
      for (int i = 0; i < shell::NumElementosVista; ++i) {
        // Codes shorter than two characters, such as ".", mark unused elements and are skipped.
        if (Codigo(c->CodigosElementoCelda[i]).size() < 2) continue;
        const shell::TRectVista r = c->RectElementoCelda[i];
        // Each element is measured with the font at its own index, so the test depends on how
        // Fuentes lines up with the elements.
        const QFont fuente = shell::FuenteQt(c->Fuentes[i]);
        for (const QString& t : largas)
          EXPECT_GE(r.Right - r.Left, platform::Report::textWidth(fuente, t)) << t.toStdString() << " " << grande;
        EXPECT_GE(r.Bottom - r.Top, platform::Report::textHeight(fuente));
        EXPECT_GE(r.Left, 0);
        EXPECT_LE(r.Right, c->AnchoCelda);
        EXPECT_LE(r.Bottom, c->AltoLinea);
        // Two rectangles are apart when one lies wholly to the left of, right of, below or above
        // the other.
        for (const shell::TRectVista& o : usados)
          EXPECT_TRUE(r.Left >= o.Right || r.Right <= o.Left || r.Top >= o.Bottom || r.Bottom <= o.Top);
        usados.push_back(r);
      }
      // The room records show "As4", "Pr4" and "Gr", so three elements; teachers lack "Pr4" and
      // groups lack "Gr", so two.
      EXPECT_EQ(usados.size(), c == &shell::ConfigAula || c == &shell::ConfigAulas ? 3u : 2u);
    }
}

TEST(ViewConfigurationTest, PaperSizesInTheirOrderAndLandscapeSwapsThem) {
  using printing::TamanosPapel;
  EXPECT_EQ(printing::NumTamanosPapel, 43);
  // The entry just past the last size, at index 43, has width 0 and ends the table.
  EXPECT_FLOAT_EQ(TamanosPapel[printing::NumTamanosPapel].ancho, 0);
  struct Caso {
    int fila;
    const char* nombre;
    float ancho, alto;
  } const casos[] = {
      {0, "Definido por el usuario", 210, 210}, {7, "A4 210 \xD7 297", 210, 297},
      {35, "C10 28 \xD7 40", 28, 40},           {38, "Cuartilla  160 \xD7 220", 160, 220},
      {40, "Letter (Carta) 279 \xD7 216", 279, 216}, {42, "Tabloid 432 \xD7 279", 432, 279},
  };
  for (const Caso& c : casos) {
    EXPECT_STREQ(TamanosPapel[c.fila].nombre, c.nombre);
    float ancho = 0, alto = 0;
    // Orientation 0 returns the table's width and height; orientation 1 swaps them, so A4 becomes
    // 297 by 210.
    ASSERT_TRUE(printing::MedidasPapel(c.fila, 0, ancho, alto));
    EXPECT_FLOAT_EQ(ancho, c.ancho);
    EXPECT_FLOAT_EQ(alto, c.alto);
    ASSERT_TRUE(printing::MedidasPapel(c.fila, 1, ancho, alto));
    EXPECT_FLOAT_EQ(ancho, c.alto);
    EXPECT_FLOAT_EQ(alto, c.ancho);
  }
  // Every name must be under 40 bytes.
  for (int i = 0; i < printing::NumTamanosPapel; ++i) EXPECT_LT(std::strlen(TamanosPapel[i].nombre), 40u) << i;
  float a, b;
  // Index 43, one past the last row, and -1 are both refused with false.
  EXPECT_FALSE(printing::MedidasPapel(43, 0, a, b));
  EXPECT_FALSE(printing::MedidasPapel(-1, 0, a, b));
}

TEST(ViewConfigurationTest, ElementCodes) {
  // Unknown codes, whether "X" or "Xyz", give 0 just like ".", so 0 also covers "empty".
  EXPECT_EQ(printing::TipoElementoCelda("As4"), 2);
  EXPECT_EQ(printing::TipoElementoCelda("hord"), 21);
  EXPECT_EQ(printing::TipoElementoCelda("."), 0);
  EXPECT_EQ(printing::TipoElementoCelda("X"), 0);
  EXPECT_EQ(printing::TipoElementoCelda("Xyz"), 0);
  EXPECT_EQ(printing::TipoElementoCabecera("TNCG"), 8);
  // The lowercase "tncg" gives 0, so matching is case-sensitive.
  EXPECT_EQ(printing::TipoElementoCabecera("tncg"), 0);
  EXPECT_EQ(printing::TipoElementoCabecera("."), 0);
}

}  // namespace
