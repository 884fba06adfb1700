// Random schools of two time frames (whole and half hours; frame 1 starting
// 15, 30 or 45 minutes later, with periods of another length; rooms that
// hold one to three classes, more at some cells than at others) filled in a
// random order by placing: the judge of the occupancy answers every question
// as an independent count by the clock does, and what placing accepted
// survives saving and opening (with and without the settings file), opening
// with the rings' records in another order, a rebuild over unchanged data,
// and a new hour followed by its deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "model/clock_occupancy.h"
#include "model/data_preparation.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "shell/core/settings_file.h"
#include "support/frame_rooms.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

using namespace model;

namespace {

struct Forma {
  bool medias;
  int retraso;  // frame 1's start after frame 0's, in minutes
  int largo0, largo1;  // the frames' period lengths
};

// A school of Forma f with random lines; false when its data do not build.
bool EscuelaAleatoria(const Forma& f, std::mt19937& azar) {
  testsupport::ResetModel();
  for (const char* a : {"A", "B", "C", "D", "E"}) testsupport::AddSubjectName(a);
  const char* grupos[] = {"1A", "1B", "1C", "2A", "2B", "2C"};
  for (int i = 0; i < 6; ++i)
    testsupport::AddGroup(grupos[i], "ESO", i < 3 ? "1" : "2", grupos[i] + 1, i < 3 ? 0 : 1);
  const char* profes[] = {"P1", "P2", "P3", "P4", "P5"};
  for (const char* p : profes) testsupport::AddTeacher(p);
  const char* aulas[] = {"R1", "R2", "R3"};
  for (const char* a : aulas) {
    const int r = testsupport::AddRoom(a);
    for (int c = 0; c < CeldasPorCapa; ++c) {
      const unsigned k = azar() % 20;
      Aulas[r].Cuadro[c] = k == 0 ? 'z' : static_cast<char>('1' + k % 3);
    }
  }
  DosMarcos = 1;
  MediasHoras = f.medias ? 1 : 0;
  std::vector<int> inicio0, inicio1, largo0, largo1;
  for (int h = 0; h < NumHoras; ++h) {
    inicio0.push_back(480 + h * f.largo0);
    inicio1.push_back(480 + f.retraso + h * f.largo1);
    largo0.push_back(f.largo0);
    largo1.push_back(f.largo1);
  }
  testsupport::SetPeriods(0, inicio0, largo0);
  testsupport::SetPeriods(1, inicio1, largo1);
  // In half-hour mode each half is a period of its own, as the general
  // parameters split the hours.
  shell::PartirHoras(FranjasMarco, NumHoras, f.medias);
  // Whole-hour patterns, and in half-hour mode some with halves too.
  const std::pair<const char*, const char*> enteras[] = {{"1", "1"}, {"2", "2"}, {"2", "11"}};
  const std::pair<const char*, const char*> medias[] = {{"1\xBD", "1\xBD"}, {"0\xBD", "0\xBD"}, {"1", "1"}};
  for (int g = 0; g < 6; ++g)
    for (int k = 0; k < 3; ++k) {
      const auto& [nhoras, sesi] = f.medias && azar() % 2 ? medias[azar() % 3] : enteras[azar() % 3];
      // One subject per line of a group: lines alike in everything would
      // be told apart by their place alone.
      const char* asignaturas[] = {"A", "B", "C", "D", "E"};
      testsupport::AddLine({.asig = asignaturas[(g + k) % 5],
                            .grupo = grupos[g],
                            .prof = profes[azar() % 5],
                            .aulas = {aulas[azar() % 3]},
                            .nhoras = nhoras,
                            .sesi = sesi});
    }
  return testsupport::BuildSessionsFromLines() == 1;
}

std::vector<int> AnillosColocados() {
  std::vector<int> anillos;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (LineaDeSesionValida(Sesiones[s].Linea) && BuscarPrimerMiembro(s) == s) anillos.push_back(s);
  return anillos;
}

// The placed members as line, ordinal and cell, whatever their records' order.
std::vector<std::tuple<int, int, int, int>> Colocadas() {
  std::vector<std::tuple<int, int, int, int>> v;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Celda >= 0)
      v.emplace_back(Sesiones[s].Linea, Sesiones[s].DesplBloque, Sesiones[s].Ordinal, Sesiones[s].Celda);
  std::sort(v.begin(), v.end());
  return v;
}

// The half-hour units each line holds, by cell: the same when a new hour
// split a ring in two and the deletion left its parts where they were.
std::vector<std::pair<int, int>> Unidades() {
  std::vector<std::pair<int, int>> v;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Celda >= 0)
      for (int i = 0; i < Sesiones[s].Longitud; ++i) v.emplace_back(Sesiones[s].Linea, Sesiones[s].Celda + i);
  std::sort(v.begin(), v.end());
  return v;
}

// The units a new hour before hour `hora` took off, of those placed over
// `viejas` hours (by their old cells). The new hour moves the later periods
// of both frames by one delay, so a period that lay beside a period of the
// other frame's earlier hours no longer does; where the capacities of a
// room's cells differ, the larger capacity that other cell gave at those
// minutes may then be gone, and the ring with it. So every ring taken off
// stands where its units moved to, and would fit there by the rule with its
// room holding three at every cell: its room, nothing else, refused it.
struct TPerdidas {
  std::vector<std::pair<int, int>> unidades;
  std::string error;
  explicit operator bool() const { return error.empty(); }
};
TPerdidas PerdidasPorSuAula(const std::vector<std::pair<int, int>>& antes, int viejas, int hora) {
  TPerdidas r;
  const auto ahora = Unidades();
  auto nueva = [&](int celda) {
    const int d = celda / (2 * viejas), k = celda % (2 * viejas);
    return d * 2 * NumHoras + (k < 2 * hora ? k : k + 2);
  };
  std::vector<std::pair<int, int>> movidas;  // the lost units at their new cells
  for (const auto& [linea, celda] : antes) {
    const std::pair<int, int> n{linea, nueva(celda)};
    if (!std::binary_search(ahora.begin(), ahora.end(), n)) {
      r.unidades.emplace_back(linea, celda);
      movidas.push_back(n);
    }
  }
  const int u = 2 - MediasHoras, celdas = NumDias * NumHoras * 2;
  for (int s : AnillosColocados()) {
    if (CeldaDeAnillo(s) >= 0) continue;
    // Its units at an anchor cell, each one lost.
    auto suyas = [&](int ancla) {
      std::vector<std::pair<int, int>> v;
      RecorrerAnillo(s, [&](int m) {
        const TSesion& x = Sesiones[m];
        if (LineaDeSesionValida(x.Linea))
          for (int i = 0; i < x.Longitud; ++i)
            v.emplace_back(x.Linea, ancla + (x.DesplBloque + x.Ordinal) * u + i);
        return true;
      });
      return v;
    };
    bool donde = false;
    for (int ancla = 0; ancla < celdas && !donde; ancla += u) {
      const auto v = suyas(ancla);
      if (!std::all_of(v.begin(), v.end(), [&](const auto& p) {
            return std::find(movidas.begin(), movidas.end(), p) != movidas.end();
          }))
        continue;
      donde = true;
      const int aula = AulaDeMiembro(Sesiones[s]) ? static_cast<int>(AulaDeMiembro(Sesiones[s]) - Aulas) : -1;
      if (aula < 0) {
        r.error = "ring " + std::to_string(s) + " was taken off, and it has no room";
        return r;
      }
      std::string cuadro(Aulas[aula].Cuadro, CeldasPorCapa);
      for (char& c : Aulas[aula].Cuadro) c = '3';
      const bool cabe = testsupport::ClockReferenceFits(s, ancla);
      std::copy(cuadro.begin(), cuadro.end(), Aulas[aula].Cuadro);
      if (!cabe) r.error = "ring " + std::to_string(s) + " was taken off for more than its room";
      if (testsupport::ClockReferenceFits(s, ancla))
        r.error = "ring " + std::to_string(s) + " was taken off though it fits at cell " + std::to_string(ancla);
    }
    if (!donde && !r.error.size()) {
      // An unplaced ring the school had before the new hour: none of its
      // line's units were lost.
      const auto v = suyas(0);
      if (!v.empty() && std::any_of(movidas.begin(), movidas.end(), [&](const auto& p) { return p.first == v.front().first; }))
        r.error = "ring " + std::to_string(s) + " of a line that lost units is not where they moved";
    }
    if (!r.error.empty()) return r;
  }
  return r;
}

// The period tables and the rooms' grids over the day's hours.
std::string TablasYAulas() {
  std::string t;
  for (int m = 0; m < NumMarcos; ++m)
    for (int k = 0; k < 2 * NumHoras; ++k) {
      const TFranjaMarco& f = FranjasMarco[m][k];
      t += std::string(f.Inicio.Texto, f.Inicio.Longitud) + "+" + std::string(f.Duracion.Texto, f.Duracion.Longitud) +
           " ";
    }
  for (int r = 0; r < NumAulas; ++r) t += std::string(Aulas[r].Cuadro, static_cast<size_t>(NumDias * 2 * NumHoras));
  return t;
}

// What the judge and the count are asked about, for a failure's message.
std::string Describir(int s, int celda) {
  std::string t = "ring " + std::to_string(s) + " at " + std::to_string(celda) + ":";
  auto miembros = [&](int r) {
    std::string m;
    RecorrerAnillo(r, [&](int k) {
      const TSesion& x = Sesiones[k];
      m += " [" + std::to_string(k) + " cell " + std::to_string(x.Celda) + " frame " + std::to_string(x.Marco) +
           " offset " + std::to_string(x.DesplBloque + x.Ordinal) + " len " + std::to_string(x.Longitud) + " group " +
           std::to_string(ObtenerGrupoSesion(x)) + " teacher " + std::to_string(ObtenerProfesorSesion(x)) +
           " room " + std::to_string(ObtenerAulaSesion(x)) + "]";
      return true;
    });
    return m;
  };
  t += miembros(s);
  const AnilloConocido anillo(s);
  RecorrerAnillo(s, [&](int k) {
    const TSesion& x = Sesiones[k];
    const int c = celda + (x.DesplBloque + x.Ordinal) * (2 - MediasHoras);
    const TRecurso* aula = AulaDeMiembro(x);
    if (!aula) return true;
    TTramoAula tramos[MaxTramosAula];
    int propia = 0;
    const int n = TramosAula(*aula, x.Marco, c, &anillo, tramos, MaxTramosAula, propia);
    t += "\n  unit " + std::to_string(c) + " '" + std::string(1, aula->Cuadro[c]) + "' own " + std::to_string(propia) +
         " admits " + std::to_string(static_cast<int>(AdmiteAula(*aula, x.Marco, c, anillo))) + ":";
    for (int i = 0; i < n; ++i) t += " (" + std::to_string(tramos[i].Capacidad) + ", " + std::to_string(tramos[i].N) + ")";
    const auto& l = SolapesFranja(x.Marco, 1 - x.Marco, FranjaDeCelda(c));
    t += " list";
    for (int i = 0; i < l.n; ++i)
      t += " " + std::to_string(l.franjas[i]) + "@" + std::to_string(FranjasMarco[1 - x.Marco][l.franjas[i]].MinutoInicio) + "+" +
           std::to_string(FranjasMarco[1 - x.Marco][l.franjas[i]].MinutosDuracion) + "'" + std::string(1, aula->Cuadro[CeldaDeDiaFranja(DiaDeCelda(c), l.franjas[i])]) + "'";
    t += l.cubierta ? " covered" : "";
    t += " own " + std::to_string(FranjasMarco[x.Marco][FranjaDeCelda(c)].MinutoInicio) + "+" + std::to_string(FranjasMarco[x.Marco][FranjaDeCelda(c)].MinutosDuracion);
    return true;
  });
  int estorban[8];
  const int n = AnillosQueEstorban(s, celda, estorban, 8);
  for (int i = 0; i < n; ++i) t += "\n  in the way:" + miembros(estorban[i]);
  return t;
}

// The frames' minutes are those their period texts give, and their
// overlaps those of the minutes: the judge reads them as they stand, and a
// data preparation works them out from the texts.
::testing::AssertionResult MinutosDeLosTextos() {
  for (int f = 0; f < NumMarcos; ++f)
    for (int k = 0; k < FranjasPorMarco; ++k) {
      TFranjaMarco c = FranjasMarco[f][k];
      NormalizarFranja(c);
      if (c.MinutoInicio != FranjasMarco[f][k].MinutoInicio || c.MinutosDuracion != FranjasMarco[f][k].MinutosDuracion)
        return ::testing::AssertionFailure()
               << "frame " << f << " slot " << k << " holds " << FranjasMarco[f][k].MinutoInicio << "+"
               << FranjasMarco[f][k].MinutosDuracion << " minutes where its texts say " << c.MinutoInicio << "+"
               << c.MinutosDuracion;
    }
  uint8_t solapes[NumMarcos][NumMarcos][FranjasPorMarco][FranjasPorMarco];
  std::memcpy(solapes, SolapeFranjas, sizeof solapes);
  CalcularSolapeFranjas();
  if (std::memcmp(solapes, SolapeFranjas, sizeof solapes) != 0)
    return ::testing::AssertionFailure() << "the frames' overlaps are not those of their minutes";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Sano() {
  if (auto r = MinutosDeLosTextos(); !r) return r;
  if (auto r = testsupport::CheckOccupancy(); !r) return r;
  if (auto r = testsupport::CheckJudgeKeepsEveryRing(); !r) return r;
  return testsupport::CheckNoClashesByClockTime();
}

}  // namespace

TEST(ClockOccupancyProperty, WhatPlacingAcceptsTheJudgeAndTheCountAgreeOnAndEveryReadingKeeps) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  const Forma formas[] = {{false, 30, 60, 60}, {false, 15, 60, 45}, {false, 45, 55, 50},
                          {true, 30, 60, 60},  {true, 15, 60, 50},  {true, 45, 50, 60}};
  int preguntas = 0, colocadas = 0;
  for (int semilla = 1; semilla <= 12; ++semilla) {
    const Forma& f = formas[semilla % 6];
    SCOPED_TRACE("seed " + std::to_string(semilla) + (f.medias ? ", half hours" : ", whole hours") +
                 ", frame 1 " + std::to_string(f.retraso) + " minutes later");
    std::mt19937 azar(static_cast<unsigned>(semilla));
    ASSERT_TRUE(EscuelaAleatoria(f, azar));
    const int u = 2 - MediasHoras, celdas = NumDias * NumHoras * 2;
    std::vector<int> anillos = AnillosColocados();
    std::shuffle(anillos.begin(), anillos.end(), azar);
    // Every ring in a random order, at the first of some random cells the
    // judge lets it in; the count by the clock answers each question alike.
    for (int s : anillos) {
      for (int intento = 0; intento < 12; ++intento) {
        const int celda = static_cast<int>(azar() % celdas) / u * u;
        const bool cabe = AnilloCabe(s, celda);
        ++preguntas;
        ASSERT_EQ(testsupport::ClockReferenceFits(s, celda), cabe) << Describir(s, celda);
        if (!cabe) continue;
        ColocarSesion(s, celda);
        ASSERT_EQ(celda, CeldaDeAnillo(s));
        ++colocadas;
        break;
      }
      // A placed ring asked about another cell, itself left out.
      const int otro = anillos[azar() % anillos.size()];
      const int celda = static_cast<int>(azar() % celdas) / u * u;
      ++preguntas;
      ASSERT_EQ(testsupport::ClockReferenceFits(otro, celda), AnilloCabe(otro, celda)) << Describir(otro, celda);
    }
    ASSERT_TRUE(Sano());
    HaySolucion = 1;
    auto puestas = Colocadas();

    // Saved and opened again; then with the rings' records in a random
    // order; then rebuilt over unchanged data: the same placements, and no
    // word to the user.
    const std::string documento = dir.file("prop.DAT");
    shell::FijarArchivoActual(documento);
    ASSERT_EQ(1, shell::GuardarHorario(documento.c_str()));
    ui->boxes.clear();
    std::string motivo;
    ASSERT_EQ(1, shell::LeerHorario(documento.c_str(), &motivo)) << motivo;
    ASSERT_TRUE(Sano());
    EXPECT_EQ(puestas, Colocadas()) << (ui->boxes.empty() ? std::string() : ui->boxes[0].text);
    std::vector<int> orden = AnillosColocados();
    std::shuffle(orden.begin(), orden.end(), azar);
    testsupport::ReorderRings(orden);
    const std::string barajado = dir.file("shuffled.DAT");
    shell::FijarArchivoActual(barajado);
    ASSERT_EQ(1, shell::GuardarHorario(barajado.c_str()));
    ASSERT_EQ(1, shell::LeerHorario(barajado.c_str(), &motivo)) << motivo;
    ASSERT_TRUE(Sano());
    EXPECT_EQ(puestas, Colocadas());
    ASSERT_EQ(1, RegenerarSesiones()) << (ui->boxes.empty() ? std::string() : ui->boxes.back().text);
    ASSERT_TRUE(Sano());
    EXPECT_EQ(puestas, Colocadas());
    EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    // A new hour moves every placed session with its hour into no clash;
    // deleting it again gives every period, room grid and placement back.
    const auto unidades = Unidades();
    const std::string tablas = TablasYAulas();
    const int hora = static_cast<int>(azar() % static_cast<unsigned>(NumHoras + 1));
    SCOPED_TRACE("new hour " + std::to_string(hora));
    shell::HorasFranjas = NumHoras;
    const int viejas = NumHoras;
    // A ring that would lose its room is named first; the answer lets it go.
    ui->answers.push_back(platform::Answer::Ok);
    shell::InsertarHora(hora);
    ui->answers.clear();
    ASSERT_TRUE(Sano());
    const auto perdidas = PerdidasPorSuAula(unidades, viejas, hora);
    ASSERT_TRUE(perdidas) << perdidas.error;
    shell::EliminarHora(hora);
    ASSERT_TRUE(Sano());
    auto quedan = unidades;
    for (const auto& p : perdidas.unidades) quedan.erase(std::find(quedan.begin(), quedan.end(), p));
    EXPECT_EQ(quedan, Unidades());
    EXPECT_EQ(tablas, TablasYAulas());
    if (perdidas.unidades.empty()) {
      EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    } else {
      EXPECT_EQ(1u, ui->boxes.size());
      EXPECT_TRUE(ui->boxes.empty() || ui->boxes[0].buttons == platform::Buttons::OkCancel) << ui->boxes[0].text;
    }
    ui->boxes.clear();
    puestas = Colocadas();  // a ring the new hour cut stays in two parts
    // Without its settings file the default period times hold: a ring they
    // make clash may go, and the rest stays.
    testsupport::PeriodTables porDefecto;
    testsupport::DefaultPeriodTables(porDefecto);
    const bool puedenIrse = !testsupport::CheckNoClashesByClockTime(porDefecto);
    shell::FijarArchivoActual(documento);
    ASSERT_EQ(1, shell::GuardarHorario(documento.c_str()));
    ASSERT_TRUE(std::filesystem::remove(shell::RutaConfiguracionDocumento(documento)));
    ui->boxes.clear();
    ASSERT_EQ(1, shell::LeerHorario(documento.c_str(), &motivo)) << motivo;
    ASSERT_TRUE(Sano());
    if (!puedenIrse) {
      EXPECT_EQ(puestas, Colocadas());
      EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    } else {
      const auto abiertas = Colocadas();
      EXPECT_TRUE(std::includes(puestas.begin(), puestas.end(), abiertas.begin(), abiertas.end()));
    }
  }
  EXPECT_GT(colocadas, 200);
  EXPECT_GT(preguntas, 600);
  DosMarcos = 0;
  MediasHoras = 0;
}
