// The all-timetables printout without a report: its columns (days side by
// side, 10 minutes of scale between days, long breaks shortened), the
// horizontal passes a wide week is split into, and the rows each pass prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/tables.h"
#include "model/time_grid.h"
#include "printing/core/all_timetables_layout.h"
#include "shell/core/settings_file.h"
#include "support/small_schools.h"

namespace {

using printing::TDisposicionHorarios;
using printing::TPasada;
using testsupport::SetPeriods;

class AllTimetablesLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    shell::FijarConfiguracionPorDefecto(false);
    // 56 + 4 = 60 pixels a printed hour: one pixel a minute.
    config.AnchoCelda = 56;
    config.HoraDesde = 1;
    config.HoraHasta = 20;  // kept inside the day by the layout
  }
  // A week of dias days of horas back-to-back hours from 08:00.
  static void Semana(int dias, int horas, int marco = 0, int desde = 480) {
    model::NumDias = dias;
    model::NumHoras = horas;
    std::vector<int> inicio, dur;
    for (int h = 0; h < horas; ++h) {
      inicio.push_back(desde + 60 * h);
      dur.push_back(60);
    }
    SetPeriods(marco, inicio, dur);
  }
  TDisposicionHorarios Disponer(int anchoBanda, int anchoNombres = 100) {
    TDisposicionHorarios d;
    printing::DisponerHorarios(config, anchoBanda, anchoNombres, d);
    return d;
  }
  // Every (frame, column) printed by the passes, in pass order.
  static std::vector<std::pair<int, int>> Impresas(const TDisposicionHorarios& d, const std::vector<TPasada>& ps) {
    std::vector<std::pair<int, int>> r;
    for (const TPasada& p : ps)
      for (int f = 0; f < model::NumMarcos; ++f) {
        if (!TDisposicionHorarios::Mostrado(f)) continue;
        for (int c = 0; c < printing::MaxColumnasImpresas; ++c)
          if (d.PosicionColumna[f][c] >= 0 && p.Contiene(f, c)) {
            EXPECT_TRUE(d.Cabe(printing::IzquierdaColumna(d, f, c, p.OrigenX), d.AnchoColumna[f][c] - 1))
                << "frame " << f << " column " << c << " lies off its page";
            r.emplace_back(f, c);
          }
      }
    return r;
  }
  shell::TConfigVista& config = shell::ConfigProfes;
};

TEST_F(AllTimetablesLayoutTest, DaysAreTenMinutesApartAndABreakOf90MinutesPrintsAs30) {
  model::NumDias = 2;
  model::NumHoras = 6;
  // 08:00, 09:00, 10:00, a 90-minute break, 12:30, 13:30, 14:30.
  SetPeriods(0, {480, 540, 600, 750, 810, 870}, {60, 60, 60, 60, 60, 60});
  config.HoraHasta = 6;
  const TDisposicionHorarios d = Disponer(2000);
  ASSERT_FLOAT_EQ(d.PixelesPorMinuto, 1.0F);
  struct Caso {
    int dia, hora, posicion;
  };
  // Day 1 ends at 390 after its break lost an hour; day 2 starts 10 later.
  for (const Caso& c : {Caso{0, 0, 0}, Caso{0, 2, 120}, Caso{0, 3, 210}, Caso{0, 5, 330}, Caso{1, 0, 400},
                        Caso{1, 3, 610}}) {
    const int col = d.Columna(c.dia, 2 * c.hora);
    EXPECT_EQ(d.PosicionColumna[0][col], c.posicion) << "day " << c.dia << " hour " << c.hora;
    EXPECT_EQ(d.AnchoColumna[0][col], 60);
  }
  // The half-hour cells of whole-hour mode have no column.
  EXPECT_EQ(d.PosicionColumna[0][1], -1);
  EXPECT_EQ(d.PosicionColumna[1][0], -1) << "frame 1 is not in use";
}

TEST_F(AllTimetablesLayoutTest, HourRangeAndHalfHourMode) {
  Semana(5, 8);
  config.HoraDesde = 3;
  config.HoraHasta = 12;
  TDisposicionHorarios d = Disponer(2000);
  // The range is kept inside the day, and the record keeps it.
  EXPECT_EQ(config.HoraHasta, 8);
  EXPECT_EQ(d.NumHorasImpresas, 6);
  EXPECT_EQ(d.Primera, 4);
  // Column 0 is hour 3; the second day starts after six hours and 10 minutes.
  EXPECT_EQ(d.PosicionColumna[0][0], 0);
  EXPECT_EQ(d.PosicionColumna[0][d.Columna(1, 4)], 370);

  model::MediasHoras = 1;
  config.HoraDesde = 1;
  d = Disponer(2000);
  EXPECT_EQ(d.Paso, 1);
  // A half hour is a standard printed column: 60 pixels.
  EXPECT_EQ(d.AnchoColumna[0][1], 60);
  EXPECT_EQ(d.PosicionColumna[0][1], 60);
  model::MediasHoras = 0;
}

TEST_F(AllTimetablesLayoutTest, AWideWeekSplitsIntoPassesThatPrintEveryColumnOnce) {
  // 7 days x 10 hours: 4260 pixels beside a name column of 100 on a band of 800.
  Semana(7, 10);
  const TDisposicionHorarios d = Disponer(800);
  const std::vector<TPasada> ps = printing::PasadasHorizontales(d);
  ASSERT_GE(ps.size(), 6U);
  // The first pass holds day 1 and the first hour of day 2.
  EXPECT_EQ(ps[0].OrigenColumna, 0);
  EXPECT_EQ(ps[0].FinPagina[0], d.Columna(1, 0));
  EXPECT_EQ(ps[1].OrigenColumna, d.Columna(1, 2));
  // Each pass starts where the last one ended, on its left edge.
  for (size_t i = 1; i < ps.size(); ++i) {
    EXPECT_EQ(ps[i].OrigenColumna, ps[i - 1].FinPagina[0] + d.Paso);
    EXPECT_EQ(ps[i].OrigenX, d.PosicionColumna[0][ps[i].OrigenColumna]);
  }
  std::vector<std::pair<int, int>> todas;
  for (int dia = 0; dia < 7; ++dia)
    for (int k = 0; k < 20; k += 2) todas.emplace_back(0, d.Columna(dia, k));
  EXPECT_EQ(Impresas(d, ps), todas);
}

// The second frame's columns of one index stand later than the first's:
// half an hour in whole-hour mode, a whole column in half-hour mode, where
// the two frames' next columns may start a pass at one place. Every column
// of both frames prints on exactly one pass, on every width of band (each
// pass used to print only the columns from the first frame's next index
// on, losing the second frame's columns left of it, and their count was
// capped by an estimate made frame by frame).
TEST_F(AllTimetablesLayoutTest, TwoFramesShareThePassesAndEachColumnPrintsOnce) {
  model::DosMarcos = 1;
  model::MarcoEnUso[0] = model::MarcoEnUso[1] = 1;
  for (int medias = 0; medias < 2; ++medias) {
    model::MediasHoras = medias;
    Semana(3, 6, 0, 480);
    Semana(3, 6, 1, 510);
    if (medias)
      for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 12; ++k) {
          model::FranjasMarco[f][k].MinutoInicio = 480 + 30 * (k + f);
          model::FranjasMarco[f][k].MinutosDuracion = 30;
        }
    for (int banda = 300; banda <= 2600; banda += 23) {
      const TDisposicionHorarios d = Disponer(banda);
      const std::vector<TPasada> ps = printing::PasadasHorizontales(d);
      ASSERT_FALSE(ps.empty());
      const auto impresas = Impresas(d, ps);
      for (int f = 0; f < 2; ++f)
        for (int dia = 0; dia < 3; ++dia)
          for (int k = 0; k < 12; k += d.Paso)
            ASSERT_EQ(std::count(impresas.begin(), impresas.end(), std::make_pair(f, d.Columna(dia, k))), 1)
                << (medias ? "half hours" : "whole hours") << ", band " << banda << ": frame " << f << " day "
                << dia << " cell " << k;
    }
  }
  model::MediasHoras = 0;
  model::DosMarcos = 0;
}

TEST_F(AllTimetablesLayoutTest, NoPassWithoutColumns) {
  Semana(2, 4);
  // A band that holds no column beside the names: nothing to print, not
  // pages of headers alone.
  EXPECT_TRUE(printing::PasadasHorizontales(Disponer(150)).empty());
  // A band that holds the whole week: one pass.
  EXPECT_EQ(printing::PasadasHorizontales(Disponer(2000)).size(), 1U);
}

TEST(AllTimetablesRows, TheFilterPrecedence) {
  const std::vector<printing::TFilaHorarios> filas = {
      {"1", "MATES"}, {"1A", "Lengua"}, {"2B", "mates"}, {"3C", ""}};
  struct Caso {
    int desde, hasta;
    const char* lista;
    const char* depart;
    bool porDepartamento;
    std::vector<int> filas;
  };
  const Caso casos[] = {
      {0, 0, "", "", true, {0, 1, 2, 3}},
      // The range counts the rows of the view and overrides the list.
      {2, 3, ",1A,", "", true, {1, 2}},
      // Only one end set: the range does not apply.
      {2, 0, "", "", true, {0, 1, 2, 3}},
      // "1" is only part of "1A": whole abbreviations, exact.
      {0, 0, ",1A,3C,", "", true, {1, 3}},
      {0, 0, ",1a,", "", true, {}},
      // The list overrides the department.
      {0, 0, ",3C,", "mates", true, {3}},
      // The department ignores case, and only for teachers.
      {0, 0, "", "Mates", true, {0, 2}},
      {0, 0, "", "Mates", false, {0, 1, 2, 3}},
  };
  for (const Caso& c : casos) {
    printing::TSeleccionImpresion s;
    s.Desde = c.desde;
    s.Hasta = c.hasta;
    std::strcpy(s.Abreviaturas, c.lista);
    std::strcpy(s.Departamento, c.depart);
    s.SoloActual = 1;  // ignored by this printout
    EXPECT_EQ(printing::FilasImpresas(s, filas, c.porDepartamento), c.filas)
        << c.desde << "-" << c.hasta << " '" << c.lista << "' '" << c.depart << "'";
  }
}

}  // namespace
