// A random sequence of the data changes a user makes to the subject lines
// in the data-entry frame, on every school shape, each followed by the
// rebuild of the sessions: teachers and rooms passed along a chain of
// lines, two lines' hour patterns swapped, a subject or a group typed
// again, a line split across groups or into lines alike, two lines joined,
// lines deleted and typed again in another order. Before every change the rings left
// free are placed where they fit; after every rebuild the rule the rebuild
// follows must hold (testsupport::CheckRebuildFollowsTheRule). A change the
// rebuild's data check refuses is undone, as the user does whom the rebuild
// shows the errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "editors/core/data_validation.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "support/occupancy_check.h"
#include "support/rebuild_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/typed_lines.h"

using namespace model;
using testsupport::FeaturesVariant;

namespace {

// Few steps by default, the suite runs with the others; for looking
// further, TESALUMA_PASOS_REGLA sets the steps of each shape and
// TESALUMA_SEMILLA_REGLA the seed (the shape's number is added to it).
constexpr int PasosPorForma = 30;
int PasosRegla() {
  const char* s = std::getenv("TESALUMA_PASOS_REGLA");
  return s ? std::atoi(s) : PasosPorForma;
}
uint32_t SemillaRegla(FeaturesVariant v) {
  const char* s = std::getenv("TESALUMA_SEMILLA_REGLA");
  return (s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : 7310u) + static_cast<uint32_t>(v);
}

using Campos = std::map<std::string, std::string>;

// A line's hours as whole sessions ("211"): the lines a split or a join
// may work on.
bool SesionesEnteras(const Campos& c) {
  const std::string& s = c.at("SESI");
  if (s.empty() || c.at("NHORAS").empty()) return false;
  int suma = 0;
  for (char h : s) {
    if (h < '1' || h > '9') return false;
    suma += h - '0';
  }
  return std::to_string(suma) == c.at("NHORAS");
}

std::string Horas(const std::string& sesi) {
  int suma = 0;
  for (char h : sesi) suma += h - '0';
  return std::to_string(suma);
}

class Cambios {
 public:
  Cambios(testsupport::TypedLines& frame, uint32_t semilla) : frame_(frame), azar_(semilla) {}

  int Numero(int n) { return n <= 0 ? 0 : static_cast<int>(azar_() % static_cast<uint32_t>(n)); }

  // The lines in use; those outside the connections only, when sueltas.
  std::vector<int> Lineas(bool sueltas) {
    std::vector<int> v;
    for (int l = 0; l < NumLineasAsig; ++l) {
      const TLineaAsig& x = LineasAsig[l];
      if (x.Id == SinValor) continue;
      if (sueltas && (x.NCON != SinValor || x.NCONFLEX != SinValor)) continue;
      v.push_back(l);
    }
    return v;
  }
  // n different lines, in a random order (fewer when there are fewer).
  std::vector<int> Varias(bool sueltas, size_t n) {
    std::vector<int> v = Lineas(sueltas);
    std::shuffle(v.begin(), v.end(), azar_);
    v.resize(std::min(n, v.size()));
    return v;
  }

  std::string Paso() {
    switch (Numero(7)) {
      case 0: {  // teachers and rooms passed along a chain of lines
        const std::vector<int> v = Varias(false, 2 + static_cast<size_t>(Numero(2)));
        if (v.size() < 2) return "chain: too few lines";
        std::vector<Campos> antes;
        for (int l : v) antes.push_back(frame_.Fields(l));
        const bool profesor = Numero(3) != 0, aula = Numero(3) != 0 || !profesor;
        std::string que = "chain";
        for (size_t k = 0; k < v.size(); ++k) {
          // The last line gets another teacher and room, or the first's.
          Campos c;
          if (k + 1 < v.size() || Numero(2)) {
            const Campos& de = antes[(k + 1) % v.size()];
            if (profesor) c["PROF"] = de.at("PROF");
            if (aula) c["AULA0"] = de.at("AULA0");
          } else {
            if (profesor) c["PROF"] = Profesores[Numero(NumProfesores)].ABREV;
            if (aula) c["AULA0"] = Aulas[Numero(NumAulas)].ABREV;
          }
          frame_.Type(v[k], c);
          que += " " + std::to_string(v[k]) + (c.count("PROF") ? " " + c["PROF"] : "") +
                 (c.count("AULA0") ? " " + c["AULA0"] : "");
        }
        return que;
      }
      case 1: {  // two lines' hour patterns swapped
        std::vector<int> v = Lineas(false);
        std::shuffle(v.begin(), v.end(), azar_);
        for (size_t i = 0; i < v.size(); ++i)
          for (size_t j = i + 1; j < v.size(); ++j) {
            const Campos a = frame_.Fields(v[i]), b = frame_.Fields(v[j]);
            if (a.at("SESI") == b.at("SESI")) continue;
            frame_.Type(v[i], {{"NHORAS", b.at("NHORAS")}, {"SESI", b.at("SESI")}, {"SESICON", b.at("SESICON")}});
            frame_.Type(v[j], {{"NHORAS", a.at("NHORAS")}, {"SESI", a.at("SESI")}, {"SESICON", a.at("SESICON")}});
            return "patterns of lines " + std::to_string(v[i]) + " and " + std::to_string(v[j]) + " swapped";
          }
        return "swap: no two patterns differ";
      }
      case 2: {  // a subject typed again, its own or another; or another group
        const std::vector<int> v = Varias(false, 1);
        if (Numero(4) == 0) {
          const std::string grupo = Grupos[Numero(NumGrupos)].ABREV;
          frame_.Type(v[0], {{"GRUP", grupo}});
          return "line " + std::to_string(v[0]) + " group " + grupo;
        }
        const char* asig = Numero(3) == 0 ? LineasAsig[v[0]].ASIG : NombresAsig[Numero(NumNombresAsig)].ABREV;
        const std::string texto = asig;
        frame_.Type(v[0], {{"ASIG", texto}});
        return "line " + std::to_string(v[0]) + " subject " + texto;
      }
      case 3:
      case 4: {  // a line split in two: across groups, or into lines alike
        const bool otroGrupo = Numero(2) == 0;
        for (int l : Varias(true, 100)) {
          Campos c = frame_.Fields(l);
          if (!SesionesEnteras(c) || c.at("SESI").size() < 2) continue;
          const std::string sesi = c.at("SESI");
          const size_t corte = 1 + static_cast<size_t>(Numero(static_cast<int>(sesi.size()) - 1));
          frame_.Type(l, {{"NHORAS", Horas(sesi.substr(0, corte))}, {"SESI", sesi.substr(0, corte)}});
          c["NHORAS"] = Horas(sesi.substr(corte));
          c["SESI"] = sesi.substr(corte);
          if (otroGrupo) c["GRUP"] = Grupos[Numero(NumGrupos)].ABREV;
          const int nueva = frame_.Add(c);
          return "line " + std::to_string(l) + " split, line " + std::to_string(nueva) + " " + c["GRUP"] + " " +
                 c["SESI"];
        }
        return "split: no line of several sessions";
      }
      case 5: {  // two lines of one subject joined into the first
        std::vector<int> v = Lineas(true);
        std::shuffle(v.begin(), v.end(), azar_);
        for (size_t i = 0; i < v.size(); ++i)
          for (size_t j = 0; j < v.size(); ++j) {
            if (i == j) continue;
            const Campos a = frame_.Fields(v[i]), b = frame_.Fields(v[j]);
            if (a.at("ASIG") != b.at("ASIG") || !SesionesEnteras(a) || !SesionesEnteras(b)) continue;
            const std::string sesi = a.at("SESI") + b.at("SESI");
            frame_.Delete(v[j]);
            frame_.Type(v[i], {{"NHORAS", Horas(sesi)}, {"SESI", sesi}});
            return "line " + std::to_string(v[j]) + " joined to line " + std::to_string(v[i]);
          }
        return "join: no two lines of one subject";
      }
      default: {  // lines deleted and typed again in another order
        std::vector<int> v = Varias(Numero(2) == 0, 2 + static_cast<size_t>(Numero(2)));
        std::vector<Campos> campos;
        for (int l : v) campos.push_back(frame_.Fields(l));
        for (int l : v) frame_.Delete(l);
        std::string que = "lines";
        for (int l : v) que += " " + std::to_string(l);
        que += " typed again as";
        for (size_t k = campos.size(); k-- > 0;) que += " " + std::to_string(frame_.Add(campos[k]));
        return que;
      }
    }
  }

 private:
  testsupport::TypedLines& frame_;
  std::mt19937 azar_;
};

// The lines as they were before a change, put back when the rebuild's data
// check refuses it.
class DeshacerCambio {
 public:
  DeshacerCambio() : lineas_(NumLineasAsig) {
    for (int l = 0; l < std::min(NumLineasAsig + 8, MaxLineasAsig); ++l) undo_.emplace_back(l);
  }
  void Undo() {
    for (auto u = undo_.rbegin(); u != undo_.rend(); ++u) u->Undo();
    NumLineasAsig = lineas_;
  }

 private:
  int lineas_;
  std::vector<testsupport::LineChangeUndo> undo_;
};

// Indeterminate teachers are placed with a chosen one.
void ElegirProfesores() {
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Profesor == Variable && Sesiones[s].Celda < 0) Sesiones[s].ProfesorElegido = 0;
}

class DataChangeRebuildTest : public ::testing::TestWithParam<FeaturesVariant> {
 protected:
  void SetUp() override {
    editors::ValidacionActiva = 1;
    shell::VersionHorario = 'K';
  }
  void TearDown() override { editors::ValidacionActiva = 1; }
  platform::ScopedRecordingUi ui;
};

}  // namespace

TEST_P(DataChangeRebuildTest, EveryRebuildFollowsTheRule) {
  const uint32_t semilla = SemillaRegla(GetParam());
  testsupport::BuildValidFeaturesSchool(GetParam());
  // A line alike to MAT 1A in subject, group, teacher and room.
  testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"});
  // The period times as a document read has them, each hour split into two
  // halves of its own time in half-hour mode.
  testsupport::FillFeaturesPeriods(GetParam());
  shell::PartirHoras(FranjasMarco, NumHoras, MediasHoras != 0);
  shell::CubrirFormaDocumento();
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines(1));
  testsupport::TypedLines frame;
  Cambios cambios(frame, semilla);
  std::map<std::string, int> violaciones;
  int reconstrucciones = 0, deshechos = 0;
  const int pasos = PasosRegla();
  for (int paso = 0; paso < pasos; ++paso) {
    ElegirProfesores();
    testsupport::PlaceRingsWhereTheyFit();
    HaySolucion = 1;
    RecontarUsosAsigProf();
    ui->boxes.clear();
    const testsupport::BeforeRebuild antes = testsupport::TakeBeforeRebuild();
    DeshacerCambio deshacer;
    const std::string que = cambios.Paso();
    if (!testsupport::DataPassTheRebuildsCheck()) {
      deshacer.Undo();
      frame.Refill();
      ++deshechos;
      continue;
    }
    shell::SesionesActualizadas = 0;
    const size_t caja = ui->boxes.size();
    ASSERT_EQ(1, RegenerarSesiones()) << que;
    ++reconstrucciones;
    frame.Refill();
    ASSERT_TRUE(testsupport::CheckOccupancy()) << "seed " << semilla << " step " << paso << ": " << que;
    if (auto r = testsupport::CheckRebuildFollowsTheRule(antes, caja); !r) {
      const std::string m = r.message();
      const std::string clase = m.substr(0, m.find(')') + 1);
      if (violaciones[clase]++ < 3)
        ADD_FAILURE() << "seed " << semilla << " step " << paso << ": " << que << "\n" << m;
    }
  }
  std::string resumen;
  for (const auto& [clase, n] : violaciones) resumen += " " + clase + " " + std::to_string(n);
  EXPECT_TRUE(violaciones.empty()) << "seed " << semilla << ", " << reconstrucciones << " rebuilds (" << deshechos
                                   << " changes undone): broken" << resumen;
  // The changes did reach the rebuild.
  EXPECT_GT(reconstrucciones, pasos / 3);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DataChangeRebuildTest,
                         ::testing::Values(FeaturesVariant::Plain, FeaturesVariant::TwoFrames,
                                           FeaturesVariant::HalfHours, FeaturesVariant::TwoFramesHalfHours,
                                           FeaturesVariant::FlexibleTwoFramesHalfHours,
                                           FeaturesVariant::TwoFramesRoomOfTwo),
                         [](const ::testing::TestParamInfo<FeaturesVariant>& i) {
                           return std::string(testsupport::FeaturesVariantName(i.param));
                         });
