// The generation wizard from the main window: which choices page 1 offers
// for the timetable at hand, page 2's presets landing in the generation
// dialog (with their weight set found or appended), and the run it starts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>

#include "generation/core/weight_sets.h"
#include "generation/dialog_fixture.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/member_test.h"
#include "generation/engine/run_loops.h"
#include "generation/generation_wizard.h"
#include "model/rings.h"
#include "model/tables.h"
#include "platform/qt_text.h"
#include "shell/core/translation.h"
#include "support/occupancy_check.h"

using namespace model;
using namespace generation;
using C = TCondicion;

namespace {

// Fixture for the wizard tests: Menu opens an entry of the main window, alDialogo receives the
// wizard as a modal dialog, and alGenerar receives the generation dialog when a run opens it.
class GenerationWizardTest : public testsupport::GenerationDialogTest {
 protected:
  // Finds a radio button by object name. When it is absent, the test records a failure naming the
  // button and null is returned.
  static QRadioButton* Opcion(QWidget& w, const char* nombre) {
    auto* b = w.findChild<QRadioButton*>(QString::fromLatin1(nombre));
    EXPECT_NE(b, nullptr) << nombre;
    return b;
  }
  // A full run so that every session is placed. alGenerar is cleared afterwards, so a later
  // generation dialog is not run to the end by this leftover hook.
  void PonerTodas() {
    alGenerar = [this](TFormGenerar& d) { GenerarHastaElFin(d); };
    Menu("MPonerTodas");
    ASSERT_EQ(ContarNoColocadas(), 0);
    alGenerar = {};
  }
  // Opens the wizard from the menu and hands it to mirar, then closes it.
  void Asistente(std::function<void(TFormAsistenteGenerar&)> mirar) {
    // The hook hands the wizard to mirar, then clicks BCerrar only if the wizard is still shown.
    // This way a check that advanced the wizard into a run does not click a closed form.
    alDialogo = [mirar](QDialog& d) {
      auto* a = qobject_cast<TFormAsistenteGenerar*>(&d);
      EXPECT_NE(a, nullptr);
      if (a) mirar(*a);
      if (d.isVisible()) Boton(d, "BCerrar")->click();
      return d.result();
    };
    Menu("MAsistenteGenerar");
    // Whatever mirar did, the main form's flag for an open wizard must be back at 0 once the menu
    // call returns.
    EXPECT_EQ(form->AsistenteGenerarAbierto, 0);
  }
  // Counts the rows of the weight-set table in the document's database. The tests use it to see
  // whether a preset's set was appended.
  int FilasConfGen() {
    platform::DbfCursor t(modulo->Database, NombreTablaConfGen);
    t.open();
    return t.recordCount();
  }
};

// With nothing placed, the wizard skips page 1. It opens on page 2 with PonerTodas chosen, and
// BAnterior leaves it there.
TEST_F(GenerationWizardTest, NothingPlacedStartsOnPage2WithEverySessionToPlace) {
  BuildSchool();
  Asistente([](TFormAsistenteGenerar& a) {
    EXPECT_EQ(a.Pagina(), 2);
    EXPECT_TRUE(Opcion(a, "RBPonerTodas")->isChecked());
    EXPECT_TRUE(Opcion(a, "RBPrueba")->isVisibleTo(&a));
    EXPECT_TRUE(Opcion(a, "RBPrueba")->isEnabled());
    Boton(a, "BAnterior")->click();
    EXPECT_EQ(a.Pagina(), 2);
  });
}

TEST_F(GenerationWizardTest, Page1OffersWhatTheTimetableHolds) {
  BuildSchool();
  PonerTodas();
  // Everything placed and nothing marked.
  Asistente([](TFormAsistenteGenerar& a) {
    EXPECT_EQ(a.Pagina(), 1);
    EXPECT_TRUE(Opcion(a, "RBPonerTodas")->isEnabled());
    for (const char* n : {"RBPonerNoColocadas", "RBPonerEditada", "RBPonerActual", "RBMoverMarcadas",
                          "RBMoverEditada", "RBMoverActual"})
      EXPECT_FALSE(Opcion(a, n)->isEnabled()) << n;
    // The choice made for the user is one that applies, and keeps the timetable.
    EXPECT_TRUE(Opcion(a, "RBMoverNoCondic")->isChecked());
  });

  // The current session unplaced, the edited one placed, two sessions marked.
  int actual = -1, editada = -1;
  // Scanning down from the top, the first session with a valid line becomes the current one and
  // the next becomes the edited one, and the loop then stops. For example, if sessions 20 and 19
  // both have valid lines, actual is 20 and editada is 19.
  for (int i = UltimaSesion; i >= 0 && editada < 0; --i)
    if (Sesiones[i].Linea < MaxLineasAsig) (actual < 0 ? actual : editada) = i;
  QuitarSesion(actual);
  int quitadas = 0;
  // Counted after the removal, over every session with a valid line, as the caption's count must
  // be.
  for (int i = 0; i <= UltimaSesion; ++i) quitadas += Sesiones[i].Linea < MaxLineasAsig && Sesiones[i].Celda < 0;
  SesionActual = actual;
  SesionEditada = editada;
  // Marking the edited session and session 0 gives the two marked sessions that the
  // RBMoverMarcadas caption counts.
  Sesiones[editada].Estado |= SesMarcada;
  Sesiones[0].Estado |= SesMarcada;
  Asistente([&](TFormAsistenteGenerar& a) {
    const QString describir = QStringLiteral(" (%1)");
    EXPECT_EQ(Opcion(a, "RBPonerNoColocadas")->text(),
              QStringLiteral("Poner las sesiones no colocadas. (%1)").arg(quitadas));
    EXPECT_EQ(Opcion(a, "RBPonerActual")->text(),
              QString::fromUtf8("Poner sesión actual (de lista de no colocadas)") +
                  describir.arg(platform::fromCp1252(DescribirSesionBreve(actual))));
    EXPECT_EQ(Opcion(a, "RBMoverEditada")->text(),
              QString::fromUtf8("Mover sesión editada.") +
                  describir.arg(platform::fromCp1252(DescribirSesionBreve(editada))));
    EXPECT_EQ(Opcion(a, "RBMoverMarcadas")->text(), QStringLiteral("Mover las sesiones marcadas. (2)"));
    EXPECT_TRUE(Opcion(a, "RBPonerActual")->isEnabled());
    EXPECT_TRUE(Opcion(a, "RBMoverEditada")->isEnabled());
    EXPECT_FALSE(Opcion(a, "RBPonerEditada")->isEnabled());
    EXPECT_FALSE(Opcion(a, "RBMoverActual")->isEnabled());
    // Page 2 of anything but every session: no quick trial, nor left chosen
    // from an earlier visit.
    Opcion(a, "RBPonerTodas")->setChecked(true);
    // This first trip to page 2 under PonerTodas chooses the quick trial. The later trip under
    // MoverNoCondic checks that RBPrueba is then disabled and no longer chosen, with RBMedia1
    // chosen instead.
    Boton(a, "BSiguiente")->click();
    Opcion(a, "RBPrueba")->setChecked(true);
    Boton(a, "BAnterior")->click();
    Opcion(a, "RBMoverNoCondic")->setChecked(true);
    Boton(a, "BSiguiente")->click();
    EXPECT_EQ(a.Pagina(), 2);
    EXPECT_FALSE(Opcion(a, "RBPrueba")->isEnabled());
    EXPECT_TRUE(Opcion(a, "RBMedia1")->isChecked());
  });
}

// Captions that carry a count are built from the form's own, untranslated
// captions.
TEST_F(GenerationWizardTest, CountsFollowTheUntranslatedCaptions) {
  // The language file in the start folder translates both captions. The count caption still starts
  // with the Spanish text, which shows the count is appended to the form's own caption and not to
  // the translation.
  dir.write("Castellano.IDI", "[AsistenteGenerar]\r\nRBPonerNoColocadas=Place the unplaced.\r\n"
                              "RBPonerTodas=Place everything.\r\n");
  BuildSchool();
  PonerTodas();
  QuitarSesion(UltimaSesion);
  Asistente([](TFormAsistenteGenerar& a) {
    EXPECT_EQ(Opcion(a, "RBPonerTodas")->text(), "Place everything.");
    EXPECT_TRUE(Opcion(a, "RBPonerNoColocadas")->text().startsWith("Poner las sesiones no colocadas. ("));
  });
}

// Each preset is taken twice through the wizard. alGenerar checks the generation dialog's widgets
// and conditions against the preset's fields.
TEST_F(GenerationWizardTest, EachPresetLandsInTheGenerationDialog) {
  struct {
    const char* preset;
    bool mostrarCambios;
  } const casos[] = {{"RBPrueba", false}, {"RBMedia1", false}, {"RBMedia2", true}, {"RBAlta", false}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.preset);
    BuildSchool();
    // Conditions the quick trial switches off and the others keep.
    PonderacionMax = 1;
    RespetarProhibiciones = 1;
    const TPresetAsistente& p = *PresetAsistente(k.preset);
    const int antes = dialogosGenerar;
    alGenerar = [&](TFormGenerar& d) {
      EXPECT_FALSE(FormAsistenteGenerar->isVisible());  // the wizard hides while the dialog shows
      EXPECT_EQ(d.findChild<QSlider*>(QStringLiteral("TrackBarPotencia"))->value(), p.Potencia);
      EXPECT_EQ(d.findChild<QSpinBox*>(QStringLiteral("EdTiempoMaxSesion"))->value(), p.TiempoMaxSesion);
      EXPECT_EQ(d.findChild<QSpinBox*>(QStringLiteral("EdTiempoParada"))->value(), p.TiempoParada);
      EXPECT_EQ(d.findChild<QCheckBox*>(QStringLiteral("CBGenAvanzada"))->isChecked(), p.Avanzada);
      EXPECT_EQ(d.findChild<QPlainTextEdit*>(QStringLiteral("wwDBEditConfGen"))->toPlainText(),
                platform::fromCp1252(p.Descripcion));
      EXPECT_EQ(d.OpcionMarcada(C::MostrarCambios), k.mostrarCambios ? 1 : 0);
      EXPECT_EQ(d.OpcionMarcada(C::PondAlta), 0);
      EXPECT_EQ(d.OpcionMarcada(C::MitadHora), 0);
      EXPECT_EQ(d.OpcionMarcada(C::EdificioCortes), 0);
      EXPECT_EQ(d.OpcionMarcada(C::MinSesiones), 1);
      const bool prueba = std::string(k.preset) == "RBPrueba";
      EXPECT_EQ(d.OpcionMarcada(C::Ponderacion), prueba ? 0 : 1);
      EXPECT_EQ(d.OpcionMarcada(C::Prohibiciones), prueba ? 0 : 1);
      // Reads the dialog's conditions back into the generation state, so that the current weights
      // can be compared with the preset's.
      d.LeerCondiciones();
      EXPECT_EQ(PesosActuales(), p.Pesos);
    };
    // The second pass must find the preset's weight set already in the table, so the row count
    // stays at the default sets.
    for (int vez = 0; vez < 2; ++vez) {
      Asistente([&](TFormAsistenteGenerar& a) {
        Opcion(a, k.preset)->setChecked(true);
        a.findChild<QCheckBox*>(QStringLiteral("CBMostrarCambios"))->setChecked(k.mostrarCambios);
        Boton(a, "BSiguiente")->click();
        EXPECT_FALSE(a.isVisible());  // closed once the run's dialog has closed
      });
    }
    // One generation dialog opens per pass.
    EXPECT_EQ(dialogosGenerar, antes + 2);
    // The default sets hold every preset: nothing was appended.
    EXPECT_EQ(FilasConfGen(), static_cast<int>(ConjuntosIniciales().size()));
  }
}

// An empty weight-set table is created, so RBMedia2's set is missing. The first pass appends it
// and the second finds it, which leaves exactly one row holding that preset's weights.
TEST_F(GenerationWizardTest, APresetWithoutItsSetAppendsItOnce) {
  BuildSchool();
  modulo->Database.createTable(NombreTablaConfGen, CamposConfGen());
  for (int vez = 0; vez < 2; ++vez)
    Asistente([&](TFormAsistenteGenerar& a) {
      Opcion(a, "RBMedia2")->setChecked(true);
      Boton(a, "BSiguiente")->click();
    });
  EXPECT_EQ(FilasConfGen(), 1);
  EXPECT_EQ(PesosActuales(), PresetAsistente("RBMedia2")->Pesos);
}

// The current session is the topmost one with a valid line, and no session is edited. Opening the
// wizard from MAsistenteMoverGenerar preselects RBMoverActual. Going through both pages must copy
// the current session into SesionEditadaGen and run in MoverEditada mode, which moves its ring.
TEST_F(GenerationWizardTest, MovingTheCurrentSessionMakesItTheEditedOneFirst) {
  BuildSchool();
  PonerTodas();
  int actual = -1;
  for (int i = UltimaSesion; i >= 0 && actual < 0; --i)
    if (Sesiones[i].Linea < MaxLineasAsig) actual = i;
  SesionActual = actual;
  SesionEditada = -1;
  const int ancla = AnclaDeMiembro(actual);
  alGenerar = [&](TFormGenerar& d) {
    EXPECT_EQ(SesionEditadaGen, actual);
    GenerarHastaElFin(d);
  };
  alDialogo = [](QDialog& d) {
    EXPECT_TRUE(Opcion(d, "RBMoverActual")->isChecked());
    Boton(d, "BSiguiente")->click();
    Boton(d, "BSiguiente")->click();
    return d.result();
  };
  form->AbrirAsistenteGenerar(QStringLiteral("MAsistenteMoverGenerar"));
  // One dialog for PonerTodas and one for the move.
  EXPECT_EQ(dialogosGenerar, 2);
  EXPECT_EQ(ModoGeneracion, "MoverEditada");
  EXPECT_NE(AnclaDeMiembro(actual), ancla);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

}  // namespace
