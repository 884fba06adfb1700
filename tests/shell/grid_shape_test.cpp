// Changing the grid's shape: every grid, preference code, session, free text
// and cut keeps its day and hour; what lay in a deleted hour or day goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "editors/core/data_validation.h"
#include "model/data_check.h"
#include "model/manual_edit.h"
#include "model/records.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"

using namespace model;

namespace {

struct Pos {
  int dia, franja;
  bool operator==(const Pos&) const = default;
};
Pos DePosicion(int celda) { return {DiaDeCelda(celda), FranjaDeCelda(celda)}; }
char& Celda(char* cuadro, int dia, int franja) { return cuadro[CeldaDeDiaFranja(dia, franja)]; }
std::string Codigos(const char* c) { return std::string(c, strnlen(c, LongCodigosPref)); }

// Frame 0's periods up to the last hour: start and length of each hour's
// first half, and its text when it has one.
std::vector<std::string> PeriodosMarco0() {
  std::vector<std::string> v;
  for (int h = 0; h < NumHoras; ++h) {
    const TFranjaMarco& f = FranjasMarco[0][2 * h];
    v.push_back(std::string(f.Inicio.Texto, f.Inicio.Longitud) + "+" +
                std::string(f.Duracion.Texto, f.Duracion.Longitud) + (f.Texto[0] ? std::string(" ") + f.Texto : ""));
  }
  return v;
}

// The placed members of each line, by day and half hour, sorted.
std::vector<std::pair<int, std::pair<int, int>>> Placements() {
  std::vector<std::pair<int, std::pair<int, int>>> v;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea != SinValor && Sesiones[s].Celda >= 0)
      v.push_back({Sesiones[s].Linea, {DiaDeCelda(Sesiones[s].Celda), FranjaDeCelda(Sesiones[s].Celda)}});
  std::sort(v.begin(), v.end());
  return v;
}

class GridShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editors::ValidacionActiva = 0;
    shell::VersionHorario = 'K';
    testsupport::BuildTinySchool();
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);
    HaySolucion = 1;
    // Conditions on several records, the second code of each included.
    Celda(Profesores[0].Cuadro, 1, 4) = 'x';  // Tuesday, hour 3
    Celda(Profesores[0].Cuadro, 4, 10) = 'p';  // Friday, hour 6
    Celda(LineasAsig[0].Cuadro, 2, 6) = 'z';  // Wednesday, hour 4
    Celda(Aulas[1].Cuadro, 3, 2) = 'x';
    std::memcpy(Profesores[0].CodigosPref, "Ax02Cp46", 8);  // Mon hour 1, Wed hour 3
    std::memcpy(LineasAsig[0].CodigosPref, "Bx24@p28", 8);  // Tue hour 2, every day hours 2-4
    std::memcpy(Grupos[0].CodigosPref, "@B2@AI24Ei68", 12);  // stretches, an interval pair
    TextosLibres[0].Celda = static_cast<int16_t>(CeldaDeDiaFranja(2, 4));
    TextosLibres[1].Celda = static_cast<int16_t>(CeldaDeDiaFranja(1, 8));
  }
  void TearDown() override { editors::ValidacionActiva = 1; }
  platform::ScopedRecordingUi ui;
};

TEST_F(GridShapeTest, InsertingAnHourKeepsEverythingOnItsDayAndHour) {
  testsupport::SetCuts({1, 2, 4});
  testsupport::SetPeriods(0, {480, 540, 600, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
  std::strcpy(FranjasMarco[0][6].Texto, "Tras recreo");
  auto antes = Placements();
  ASSERT_FALSE(antes.empty());
  shell::InsertarHora(2);  // a new third hour
  ASSERT_EQ(7, NumHoras);
  for (auto& p : antes)
    if (p.second.second >= 4) p.second.second += 2;
  EXPECT_EQ(antes, Placements());
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EXPECT_EQ('x', Celda(Profesores[0].Cuadro, 1, 6));
  EXPECT_EQ('p', Celda(Profesores[0].Cuadro, 4, 12));
  EXPECT_EQ('.', Celda(Profesores[0].Cuadro, 1, 4));
  EXPECT_EQ('z', Celda(LineasAsig[0].Cuadro, 2, 8));
  EXPECT_EQ('.', Celda(LineasAsig[0].Cuadro, 2, 6));
  EXPECT_EQ('x', Celda(Aulas[1].Cuadro, 3, 2));
  // Ranges after the new hour move, a range across it grows, the stretch
  // code keeps its count.
  EXPECT_EQ("Ax02Cp68", Codigos(Profesores[0].CodigosPref));
  EXPECT_EQ("Bx24@p2:", Codigos(LineasAsig[0].CodigosPref));
  EXPECT_EQ("@B2@AI24Ei8:", Codigos(Grupos[0].CodigosPref));
  EXPECT_EQ(CeldaDeDiaFranja(2, 6), TextosLibres[0].Celda);
  EXPECT_EQ(CeldaDeDiaFranja(1, 10), TextosLibres[1].Celda);
  EXPECT_EQ((std::vector<int>{1, 3, 5, 0, 0, 0}), std::vector<int>(Cortes, Cortes + NumCortes));
  EXPECT_EQ(4, NumTramos);
  // The new hour follows the hour before; the later ones come an hour
  // later, the break between them kept.
  EXPECT_EQ((std::vector<std::string>{"08:00+60", "09:00+60", "10:00+60", "11:00+60", "12:30+60 Tras recreo",
                                      "13:30+60", "14:30+60"}),
            PeriodosMarco0());
}

// A session of several hours is split only where the new hour falls inside
// it; one that starts at the new hour moves whole and stays one session.
TEST_F(GridShapeTest, InsertingAnHourSplitsOnlyTheSessionsItCuts) {
  int s = -1;
  for (int i = 0; i <= UltimaSesion && s < 0; ++i)
    if (Sesiones[i].Linea != SinValor && Sesiones[i].Celda >= 0 && Sesiones[i].Siguiente != i &&
        Sesiones[i].Ordinal == 0)
      s = i;
  ASSERT_GE(s, 0) << "the school has no placed session of several hours";
  const int siguiente = Sesiones[s].Siguiente;
  const int dia = DiaDeCelda(Sesiones[s].Celda), franja = FranjaDeCelda(Sesiones[s].Celda);
  const int franjaSiguiente = FranjaDeCelda(Sesiones[siguiente].Celda);
  ASSERT_GT(franjaSiguiente, franja);

  shell::InsertarHora(franja / 2);
  EXPECT_TRUE(ui.recorder.boxes.empty());
  int t = -1;  // the session, found again after the rebuild
  for (int i = 0; i <= UltimaSesion; ++i)
    if (Sesiones[i].Celda == CeldaDeDiaFranja(dia, franja + 2) && Sesiones[i].Linea == Sesiones[s].Linea) t = i;
  ASSERT_GE(t, 0);
  EXPECT_EQ(0, Sesiones[t].Separada);
  ASSERT_NE(t, Sesiones[t].Siguiente);
  EXPECT_EQ(CeldaDeDiaFranja(dia, franjaSiguiente + 2), Sesiones[Sesiones[t].Siguiente].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());

  // An hour inside it cuts it: its later hours move on, the first stays.
  shell::InsertarHora(franjaSiguiente / 2 + 1);
  bool primera = false, segunda = false;
  for (int i = 0; i <= UltimaSesion; ++i) {
    if (Sesiones[i].Linea != Sesiones[t].Linea && i != t) continue;
    primera = primera || Sesiones[i].Celda == CeldaDeDiaFranja(dia, franja + 2);
    segunda = segunda || Sesiones[i].Celda == CeldaDeDiaFranja(dia, franjaSiguiente + 4);
  }
  EXPECT_TRUE(primera);
  EXPECT_TRUE(segunda);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

// A new hour's periods keep each frame's table in order: it takes the times
// of the hour it goes before (after the last hour it continues the day), and
// the hours after it move later by its length (the same in both frames, so
// the later periods of the two frames overlap each other as before).
TEST_F(GridShapeTest, ANewHourKeepsEachFramesPeriodsInOrder) {
  struct Caso {
    const char* que;
    int hora;
    bool medias;
    std::vector<int> inicio0, inicio1;  // the starts of the hours after the insertion
  } const casos[] = {
      {"before a first hour at 00:30", 0, false, {30, 90, 150, 210, 300, 360, 420}, {45, 105, 165, 225, 315, 375, 435}},
      {"inside the day, in halves", 2, true, {30, 90, 150, 210, 300, 360, 420}, {45, 105, 165, 225, 315, 375, 435}},
      {"after the last hour", 6, false, {30, 90, 150, 240, 300, 360, 420}, {45, 105, 165, 255, 315, 375, 435}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // Frame 1 a quarter of an hour later; a break after the third hour.
    testsupport::SetPeriods(0, {30, 90, 150, 240, 300, 360}, {60, 60, 60, 60, 60, 60});
    testsupport::SetPeriods(1, {45, 105, 165, 255, 315, 375}, {60, 60, 60, 60, 60, 60});
    if (c.medias) shell::PartirHoras(FranjasMarco, 6, true);
    shell::InsertarHoraFranjas(FranjasMarco, c.hora, 6, c.medias, true);
    for (int m = 0; m < NumMarcos; ++m) {
      std::vector<int> inicios;
      for (int h = 0; h < 7; ++h) {
        const TFranjaMarco &entera = FranjasMarco[m][2 * h], &media = FranjasMarco[m][2 * h + 1];
        inicios.push_back(entera.MinutoInicio);
        EXPECT_EQ(60, entera.MinutosDuracion + (c.medias ? media.MinutosDuracion : 0)) << m << " " << h;
        if (c.medias) EXPECT_EQ(entera.MinutoInicio + entera.MinutosDuracion, media.MinutoInicio) << m << " " << h;
      }
      EXPECT_EQ(m == 0 ? c.inicio0 : c.inicio1, inicios) << m;
    }
  }
}

// Half hours: a new hour inside a placed ring of a flexible connection (its
// first halves on the second half of one hour, its second halves on the next
// hour) cuts it as it cuts any other session: what lies before the new hour
// stays, what lies after it moves on, and nothing is taken off.
TEST_F(GridShapeTest, ANewHourInsideAFlexibleRingMovesItsLaterHalvesOn) {
  const auto escuela = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::HalfHours);
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Profesor == Variable) Sesiones[s].ProfesorElegido = 0;
  int flexible = -1;
  for (int s = 0; s <= UltimaSesion && flexible < 0; ++s)
    if (Sesiones[s].NConFlex == escuela.conexionFlexible && BuscarPrimerMiembro(s) == s) flexible = s;
  ASSERT_GE(flexible, 0);
  ColocarSesion(flexible, CeldaDeDiaFranja(0, 5));
  ASSERT_TRUE(AnilloEntero(flexible));
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
  HaySolucion = 1;
  auto esperado = Placements();
  for (auto& p : esperado)
    if (p.second.second >= 6) p.second.second += 2;
  ui.recorder.boxes.clear();
  shell::InsertarHora(3);
  EXPECT_TRUE(ui.recorder.boxes.empty()) << ui.recorder.boxes[0].text;
  EXPECT_EQ(esperado, Placements());
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

// Half hours, two frames: a flexible connection whose layout was chosen
// earlier (ART 1B after both lines of level 1, laid out when FIS 1A shared
// ART 1B's teacher, and kept after FIS 1A got its own back) keeps that
// layout when a new hour cuts ART 1B's ring. The cut ring is split member by
// member and the connection's grid stays as laid out, so the rebuild keeps
// the earlier layout: FIS 1A's ring, untouched by the new hour, moves with
// its day and stays placed (a grid rewritten by the split no longer matched
// the fresh layout cell for cell, and the fresh layout, with ART 1B beside
// FIS 1A, took FIS 1A off).
TEST_F(GridShapeTest, ANewHourCuttingAFlexibleRingKeepsTheConnectionsEarlierLayout) {
  const auto escuela = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::FlexibleTwoFramesHalfHours);
  const int art1A = escuela.lineasFlexibleMedias[0], fis = escuela.lineasFlexibleMedias[1],
            art1B = escuela.lineasFlexibleMedias[2];
  auto darProfesor = [](int linea, int de) {
    LineasAsig[linea].IndProfesor = LineasAsig[de].IndProfesor;
    std::memcpy(LineasAsig[linea].PROF, LineasAsig[de].PROF, LongAbrev);
  };
  const TLineaAsig fisAntes = LineasAsig[fis];
  darProfesor(art1B, art1A);
  darProfesor(fis, art1A);
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  LineasAsig[fis] = fisAntes;
  ASSERT_EQ(1, model::RegenerarSesiones());
  // The three lines stand in blocks of their own, ART 1B last.
  std::vector<int> anillos[3];
  int columnaFis = -1, columnaArt1B = 1000;
  for (int s = 0; s <= UltimaSesion; ++s) {
    const int l = Sesiones[s].Linea;
    if (l == fis) columnaFis = std::max<int>(columnaFis, Sesiones[s].ColumnaConexion);
    if (l == art1B) columnaArt1B = std::min<int>(columnaArt1B, Sesiones[s].ColumnaConexion);
    for (int k = 0; k < 3; ++k)
      if (l == escuela.lineasFlexibleMedias[k] && BuscarPrimerMiembro(s) == s) anillos[k].push_back(s);
  }
  ASSERT_LT(columnaFis, columnaArt1B);
  for (const auto& a : anillos) ASSERT_EQ(1u, a.size());
  // ART 1B on Monday from the second half of hour 2 (the new hour 3 cuts
  // it), ART 1A on Tuesday and FIS 1A on Wednesday from hour 0.
  ColocarSesion(anillos[2][0], CeldaDeDiaFranja(0, 5));
  ColocarSesion(anillos[0][0], CeldaDeDiaFranja(1, 0));
  ColocarSesion(anillos[1][0], CeldaDeDiaFranja(2, 0));
  for (const auto& a : anillos) ASSERT_TRUE(AnilloEntero(a[0]));
  HaySolucion = 1;
  auto esperado = Placements();
  for (auto& p : esperado)
    if (p.second.second >= 6) p.second.second += 2;
  shell::InsertarHora(3);
  EXPECT_EQ(esperado, Placements());
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(GridShapeTest, DeletingAnHourRemovesWhatLayInItAndMovesTheRest) {
  testsupport::SetCuts({2, 3, 5});
  testsupport::SetPeriods(0, {480, 540, 600, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
  std::strcpy(FranjasMarco[0][6].Texto, "Tras recreo");
  auto antes = Placements();
  ui->answers = {platform::Answer::Ok};  // the question naming what lay there
  shell::EliminarHora(2);  // the third hour
  ASSERT_EQ(5, NumHoras);
  ASSERT_EQ(1u, ui->boxes.size());
  EXPECT_NE(std::string::npos, ui->boxes[0].text.find(", hora 3")) << ui->boxes[0].text;
  std::vector<std::pair<int, std::pair<int, int>>> esperado;
  for (auto p : antes) {
    if (p.second.second == 4 || p.second.second == 5) continue;
    if (p.second.second >= 6) p.second.second -= 2;
    esperado.push_back(p);
  }
  // Rings with one member in the deleted hour lose the others too.
  EXPECT_LT(Placements().size(), antes.size());
  EXPECT_GT(Placements().size(), esperado.size() / 2);
  for (auto& p : Placements()) EXPECT_NE(esperado.end(), std::find(esperado.begin(), esperado.end(), p));
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EXPECT_EQ('z', Celda(LineasAsig[0].Cuadro, 2, 4));
  EXPECT_EQ('p', Celda(Profesores[0].Cuadro, 4, 8));
  EXPECT_EQ('.', Celda(Profesores[0].Cuadro, 1, 4));
  // A range inside the deleted hour shrinks to nothing at its place; one
  // after it keeps its hours.
  EXPECT_EQ("Ax02Cp44", Codigos(Profesores[0].CodigosPref));
  EXPECT_EQ("Bx24@p26", Codigos(LineasAsig[0].CodigosPref));
  EXPECT_EQ(-1, TextosLibres[0].Celda);
  EXPECT_EQ(CeldaDeDiaFranja(1, 6), TextosLibres[1].Celda);
  // The cut just before the deleted hour stays; the later ones move up.
  EXPECT_EQ((std::vector<int>{2, 4, 0, 0, 0, 0}), std::vector<int>(Cortes, Cortes + NumCortes));
  // The later hours keep their texts and lengths and move up into the
  // deleted hour's place, the break after it going with it.
  EXPECT_EQ((std::vector<std::string>{"08:00+60", "09:00+60", "10:00+60 Tras recreo", "11:00+60", "12:00+60"}),
            PeriodosMarco0());
}

TEST_F(GridShapeTest, InsertingAndDeletingADayMoveTheDaysAndTheirCodes) {
  auto antes = Placements();
  shell::InsertarDia(1);  // a new Tuesday
  ASSERT_EQ(6, NumDias);
  auto esperado = antes;
  for (auto& p : esperado)
    if (p.second.first >= 1) p.second.first += 1;
  EXPECT_EQ(esperado, Placements());
  EXPECT_EQ('x', Celda(Profesores[0].Cuadro, 2, 4));
  EXPECT_EQ("Ax02Dp46", Codigos(Profesores[0].CodigosPref));
  EXPECT_EQ("Cx24@p28", Codigos(LineasAsig[0].CodigosPref));
  EXPECT_EQ("@B2@AI24Fi68", Codigos(Grupos[0].CodigosPref));
  EXPECT_TRUE(testsupport::CheckOccupancy());

  ui->boxes.clear();
  ui->answers = {platform::Answer::Ok};  // the question naming what lay there
  shell::EliminarDia(0);  // Monday goes
  ASSERT_EQ(5, NumDias);
  ASSERT_EQ(1u, ui->boxes.size());
  EXPECT_NE(std::string::npos, ui->boxes[0].text.find(", d\xED" "a 1,")) << ui->boxes[0].text;
  esperado.clear();
  for (auto p : antes) {
    if (p.second.first != 0) esperado.push_back(p);  // the other days are back at their places
  }
  for (auto& p : Placements()) EXPECT_NE(esperado.end(), std::find(esperado.begin(), esperado.end(), p));
  EXPECT_EQ('x', Celda(Profesores[0].Cuadro, 1, 4));
  // The Monday codes go, the interval pair with both of its halves.
  EXPECT_EQ("Cp46", Codigos(Profesores[0].CodigosPref));
  EXPECT_EQ("@B2@", Codigos(Grupos[0].CodigosPref));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(GridShapeTest, ResizingReLaysLineGridsAndEntityGridsAlike) {
  VaciarSolucion(0);
  HaySolucion = 0;
  shell::Redimensionar(5, 8);
  NumHoras = 8;
  EXPECT_EQ('z', Celda(LineasAsig[0].Cuadro, 2, 6));
  EXPECT_EQ('x', Celda(Profesores[0].Cuadro, 1, 4));
  EXPECT_EQ('p', Celda(Profesores[0].Cuadro, 4, 10));
  EXPECT_EQ('.', Celda(Profesores[0].Cuadro, 4, 14));
  EXPECT_EQ(CeldaDeDiaFranja(2, 4), TextosLibres[0].Celda);
  shell::Redimensionar(4, 3);
  NumHoras = 3;
  NumDias = 4;
  EXPECT_EQ(CeldaDeDiaFranja(2, 4), TextosLibres[0].Celda);
  EXPECT_EQ(-1, TextosLibres[1].Celda);  // hour 5 is gone
  EXPECT_EQ('x', Celda(Aulas[1].Cuadro, 3, 2));
  EXPECT_EQ('x', Celda(Profesores[0].Cuadro, 1, 4));
  EXPECT_EQ("Ax02Cp46", Codigos(Profesores[0].CodigosPref));
}

TEST_F(GridShapeTest, ImpossibleChangesDoNothing) {
  const auto antes = Placements();
  shell::EliminarHora(6);
  shell::EliminarDia(5);
  shell::Redimensionar(8, 6);
  shell::Redimensionar(5, 0);
  EXPECT_EQ(6, NumHoras);
  EXPECT_EQ(5, NumDias);
  EXPECT_EQ(antes, Placements());
  EXPECT_EQ('x', Celda(Profesores[0].Cuadro, 1, 4));
}

}  // namespace

// A deleted day takes off the lessons in it, and with them the chosen
// teachers their lines no longer use: the use counters hold the placed
// lines after each deletion, whether the rebuild that follows carries the
// sessions over or is refused by an error in the data (and leaves the
// counters as the deletion left them).
TEST(GridShapeUses, ADeletedDayTakesItsLinesChosenTeachersOffTheCounters) {
  for (const bool errorEnDatos : {false, true}) {
    SCOPED_TRACE(errorEnDatos ? "the data check refuses the rebuild" : "the rebuild carries the sessions over");
    platform::ScopedRecordingUi ui;
    editors::ValidacionActiva = 0;
    shell::VersionHorario = 'K';
    const testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
    ASSERT_GT(testsupport::PlaceWithChosenTeachers(), 10);
    ASSERT_GT(AsigProfs[f.filaAsigProf].Usos[0], 0);
    if (errorEnDatos) {
      testsupport::AddLine({.asig = "XX", .grupo = "1A", .prof = "PR1", .nhoras = "1", .sesi = "1"});
      editors::ValidacionActiva = 1;
      HacerComprobaciones = 1;
    }
    auto diaDeLaLinea = [&] {
      for (int s = 0; s <= UltimaSesion; ++s)
        if (Sesiones[s].Linea == f.lineaIndeterminada && Sesiones[s].Celda >= 0) return DiaDeCelda(Sesiones[s].Celda);
      return -1;
    };
    for (int dia = diaDeLaLinea(); dia >= 0 && NumDias > 1; dia = diaDeLaLinea()) {
      ui->answers = {platform::Answer::Ok};  // the question naming what lay there
      shell::EliminarDia(dia);
      ASSERT_TRUE(testsupport::CheckUseCounters()) << "day " << dia + 1 << " deleted";
    }
    EXPECT_EQ(-1, diaDeLaLinea());
    EXPECT_EQ(0, AsigProfs[f.filaAsigProf].Usos[0]);
    editors::ValidacionActiva = 1;
  }
}
