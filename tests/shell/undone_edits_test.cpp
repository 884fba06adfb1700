// An edit undone by its inverse leaves nothing to save: a saved document
// opened in the real program, an hour inserted through "Parámetros
// generales" and its structure editor (before the first hour, or after the
// last), then deleted again the same way, gives back every placement and
// every setting the user can see or set. The period rows past the day's
// last hour, which no table shows, are no change, and the weekday headers
// keep the names the language gives them. A new hour inside a placed block
// splits it, as the structure editor says: deleting the hour again leaves
// the block split, a change to save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/main_form.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "services/translation.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/general_parameters_form.h"
#include "shell/structure_form.h"
#include "support/main_window_fixture.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"
#include "support/user_changes.h"

using namespace model;
using testsupport::FeaturesVariant;

namespace {

// The placed members: line, day and half hour, sorted.
std::vector<std::tuple<int, int, int>> ColocadosPorSesion() {
  std::vector<std::tuple<int, int, int>> v;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Celda >= 0)
      v.emplace_back(Sesiones[s].Linea, DiaDeCelda(Sesiones[s].Celda), FranjaDeCelda(Sesiones[s].Celda));
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<std::string> Dias() {
  std::vector<std::string> v;
  for (const auto& d : shell::NombresDias) v.emplace_back(d);
  return v;
}

// The first hour of a placed block of two whole hours of one group, in
// whole-hour mode: a new hour before its second hour splits it.
int SegundaHoraDeUnBloque() {
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!LineaDeSesionValida(x.Linea) || x.Celda < 0 || x.NumPartes != 2 || x.Ordinal != 1) continue;
    return FranjaDeCelda(x.Celda) / 2;
  }
  return -1;
}

class UndoneEditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programa.PlugIn(true);
    ventana = programa.Start();
    ASSERT_NE(ventana, nullptr);
  }
  void TearDown() override { programa.Stop(); }

  // The school in memory saved as a document and opened in the window.
  void Abrir() { testsupport::SaveAndOpen(*ventana, ui, dir.file("colegio.DAT")); }

  // "Parámetros generales", its structure button, an hour inserted or
  // deleted before hour index a through the editor's list and button; a
  // question the editor asks is answered Aceptar.
  void Estructura(bool insertar, int a) {
    int parametros = 0, editores = 0;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      if (auto* f = qobject_cast<shell::TFormParaGen*>(&d)) {
        if (parametros++ == 0)
          f->BEstructHor->click();
        else
          f->BCancelar->click();
        return d.result();
      }
      if (qobject_cast<shell::TFormModifEstructHorario*>(&d)) {
        ++editores;
        d.findChild<QComboBox*>(QStringLiteral("CBHora"))->setCurrentIndex(a);
        d.findChild<QPushButton*>(insertar ? QStringLiteral("BInsertarHora") : QStringLiteral("BEliminarHora"))->click();
        return d.result();
      }
      ADD_FAILURE() << "an unexpected dialog: " << d.objectName().toStdString();
      return 0;
    });
    ui->answers = {platform::Answer::Ok};
    ventana->MParametrosGeneralesClick();
    ui->answers.clear();
    QApplication::processEvents();
    EXPECT_EQ(1, parametros);
    EXPECT_EQ(1, editores);
  }

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
};

TEST_F(UndoneEditsTest, AnHourInsertedAndDeletedAgainLeavesNothingToSave) {
  const struct {
    const char* que;
    FeaturesVariant forma;
    bool alFinal;  // the new hour after the last, else before the first
  } casos[] = {
      {"one frame in whole hours, a new first hour", FeaturesVariant::Plain, false},
      {"one frame in whole hours, a new hour after the last", FeaturesVariant::Plain, true},
      {"two frames in half hours, a new first hour", FeaturesVariant::TwoFramesHalfHours, false},
      {"two frames in half hours, a new hour after the last", FeaturesVariant::TwoFramesHalfHours, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    testsupport::BuildFeaturesSchool(c.forma);
    testsupport::FillFeaturesPeriods(c.forma);
    shell::PartirHoras(FranjasMarco, NumHoras, MediasHoras != 0);
    shell::CubrirFormaDocumento();
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
    HaySolucion = 1;
    ASSERT_NO_FATAL_FAILURE(Abrir());
    ASSERT_FALSE(shell::CambiosSinGuardar());
    const auto colocados = ColocadosPorSesion();
    const std::vector<std::string> dias = Dias();
    const int horas = NumHoras, a = c.alFinal ? NumHoras : 0;

    ASSERT_NO_FATAL_FAILURE(Estructura(true, a));
    ASSERT_EQ(horas + 1, NumHoras);
    EXPECT_TRUE(shell::CambiosSinGuardar());
    ASSERT_NO_FATAL_FAILURE(Estructura(false, a));
    ASSERT_EQ(horas, NumHoras);

    EXPECT_EQ(colocados, ColocadosPorSesion());
    EXPECT_EQ(dias, Dias()) << "the weekday headers changed";
    EXPECT_FALSE(shell::CambiosSinGuardar()) << "data " << int(shell::ArchivoModificado) << ", solution "
                                             << int(SolucionModificada);
  }
}

TEST_F(UndoneEditsTest, ANewHourThatSplitsAPlacedBlockStaysAChangeWhenDeletedAgain) {
  testsupport::UserChangesSchool();
  const int a = SegundaHoraDeUnBloque();
  ASSERT_GT(a, 0) << "no placed block of two hours";
  ASSERT_NO_FATAL_FAILURE(Abrir());
  const auto colocados = ColocadosPorSesion();

  ASSERT_NO_FATAL_FAILURE(Estructura(true, a));
  ASSERT_NO_FATAL_FAILURE(Estructura(false, a));
  // Every lesson back at its hour, the block now two lessons of an hour.
  EXPECT_EQ(colocados, ColocadosPorSesion());
  EXPECT_TRUE(shell::CambiosSinGuardar());
  EXPECT_EQ(SolucionModificada, 1);
}

}  // namespace
