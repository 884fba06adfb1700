// The generation dialog driven through its widgets: the conditions tree and
// the controls read into the globals, advanced generation and the weight
// sets, and the control of a run (Parar, Saltar Sesión, the time limit per
// session, the automatic resume after a failure) by the dialog's clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "generation/core/weight_sets.h"
#include "generation/dialog_fixture.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "generation/generation_entry.h"
#include "generation/weight_sets_form.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/qt_text.h"
#include "shell/core/document_state.h"
#include "shell/core/translation.h"
#include "support/occupancy_check.h"
#include "support/small_schools.h"

using namespace model;
using namespace generation;
using C = TCondicion;
using testsupport::CheckOccupancy;

namespace {

template <class T>
T* Hijo(QWidget& w, const char* nombre) {
  T* h = w.findChild<T*>(QString::fromLatin1(nombre));
  EXPECT_NE(h, nullptr) << nombre;
  return h;
}

class GenerationDialogTest : public testsupport::GenerationDialogTest {
 protected:
  // A full run from the menu, every session placed.
  void PonerTodas() {
    alGenerar = [this](TFormGenerar& d) { GenerarHastaElFin(d); };
    Menu("MPonerTodas");
    ASSERT_EQ(ContarNoColocadas(), 0);
  }
  // The highest placed sessions of n rings of different lines, from the top
  // (rings of one line are passed over together after one fails).
  std::vector<int> AnillosColocados(int n) {
    std::vector<int> s;
    for (int i = UltimaSesion; i >= 0 && static_cast<int>(s.size()) < n; i = SaltarAnillo(i)) {
      const TSesion& x = Sesiones[i];
      bool otraLinea = true;
      for (int j : s) otraLinea = otraLinea && Sesiones[j].Linea != x.Linea;
      if (x.Linea < MaxLineasAsig && x.Celda >= 0 && otraLinea) s.push_back(i);
    }
    return s;
  }
  // Makes the first cell that the search offers ring r an obligatory cell
  // that another ring of r's group holds, so that r does not fit at its
  // first candidate and its search is still running at its first yield.
  void PrimeraCandidataOcupada(int r) {
    const int g = Sesiones[r].Grupo;
    for (int c = 0; c < 2 * NumDias * NumHoras; c += 2) {
      const int ocupante = Grupos[g].Ocupacion[c];
      if (ocupante >= 0 && !EstaEnAnillo(r, ocupante)) {
        Grupos[g].Cuadro[c] = 'o';
        return;
      }
    }
    FAIL() << "no cell of the group holds another ring";
  }
  // Presses a button at the first pass of the event loop inside the run.
  void PulsarAlCeder(TFormGenerar& d, const char* boton) {
    QTimer::singleShot(0, &d, [&d, boton] { Boton(d, boton)->click(); });
  }
};

// --- The conditions tree ----------------------------------------------------------

TEST_F(GenerationDialogTest, TheTreeShowsTheGlobalsAndAUserChoiceSetsThem) {
  MediasHoras = 1;
  PonderacionMax = PonderacionMin = 1;
  AlternanciaMax = AlternanciaMin = 3;
  ContiguidadMax = 2;
  ContiguidadMin = 0;
  RespetarProhibiciones = 0;
  PondAltaModo = 'F';
  shell::SesionesEnMitadHora = 1;
  EdificioSoloCortes = 0;
  MinSesionesProf = 1;
  TFormGenerar d(form.get());
  const std::pair<C, int> vistas[] = {{C::Ponderacion, 2},   {C::Alternancia, 3},   {C::Contiguidad, 1},
                                      {C::Preferencias, 0},  {C::Prohibiciones, 0}, {C::MostrarCambios, 0},
                                      {C::PondAlta, 2},      {C::MitadHora, 1},     {C::EdificioCortes, 0},
                                      {C::MinSesiones, 1}};
  for (auto [c, opcion] : vistas) EXPECT_EQ(d.OpcionMarcada(c), opcion) << static_cast<int>(c);

  // The user checks Ponderación's "No": the other options go, the condition
  // takes the option's icon, and reading the controls sets the globals.
  auto* arbol = Hijo<QTreeWidget>(d, "TreeCondiciones");
  QTreeWidgetItem* pond = arbol->topLevelItem(0);
  ASSERT_EQ(pond->text(0), QString::fromUtf8("Ponderación"));
  pond->child(0)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(pond->child(2)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(pond->icon(0).cacheKey() != 0, true);
  EXPECT_EQ(pond->icon(0).pixmap(16).toImage(), pond->child(0)->icon(0).pixmap(16).toImage());
  d.LeerCondiciones();
  EXPECT_EQ(PonderacionMax, 0);
  EXPECT_EQ(PonderacionMin, 0);

  // No option checked: the globals keep their values.
  QTreeWidgetItem* alt = arbol->topLevelItem(1);
  alt->child(3)->setCheckState(0, Qt::Unchecked);
  d.LeerCondiciones();
  EXPECT_EQ(AlternanciaMax, 3);
  MediasHoras = 0;
}

TEST_F(GenerationDialogTest, UncheckingAdvancedClearsMostrarCambiosAndLoadsTheBasicTree) {
  GenAvanzada = 1;
  OpcionMostrarCambios = 1;
  TFormGenerar d(form.get());
  auto* avanzada = Hijo<QCheckBox>(d, "CBGenAvanzada");
  EXPECT_TRUE(avanzada->isChecked());
  EXPECT_EQ(platform::fileNameOf(d.ArchivoArbol()), "nodos2.tvw");
  EXPECT_TRUE(Visible(d, "BConfGenAv"));
  auto* arbol = Hijo<QTreeWidget>(d, "TreeCondiciones");
  const int altoAvanzado = arbol->height();
  EXPECT_EQ(d.OpcionMarcada(C::MostrarCambios), 1);

  avanzada->click();
  EXPECT_EQ(OpcionMostrarCambios, 0);
  EXPECT_EQ(platform::fileNameOf(d.ArchivoArbol()), "nodos1.tvw");
  EXPECT_FALSE(Visible(d, "BConfGenAv"));
  // The basic tree is higher, and shows every condition without scrolling.
  EXPECT_GE(arbol->height(), altoAvanzado + 33);
  EXPECT_GE(arbol->height(), 177);
  d.resize(d.sizeHint());
  d.show();
  EXPECT_FALSE(arbol->verticalScrollBar()->isVisible());
  EXPECT_EQ(d.OpcionMarcada(C::MostrarCambios), 0);

  // Mostrar Cambios asks for advanced generation.
  ASSERT_TRUE(d.MarcarOpcion(C::MostrarCambios, 1));
  d.LeerCondiciones();
  EXPECT_EQ(GenAvanzada, 1);
  EXPECT_TRUE(avanzada->isChecked());
}

TEST_F(GenerationDialogTest, EditsAndForcedLevelsAreReadAsTheRunNeedsThem) {
  TFormGenerar d(form.get());
  auto* limite = Hijo<QSpinBox>(d, "EdTiempoMaxSesion");
  auto* parada = Hijo<QSpinBox>(d, "EdTiempoParada");
  for (auto [escrito, leido, mostrado] : {std::tuple{-5, 0, 0}, {75, 59, 59}, {12, 12, 12}}) {
    limite->setValue(escrito);
    parada->setValue(escrito);
    d.LeerCondiciones();
    EXPECT_EQ(TiempoMaxSesion, leido) << escrito;
    EXPECT_EQ(limite->value(), mostrado) << escrito;
    EXPECT_EQ(TiempoParada, std::max(escrito, 0)) << escrito;
  }

  // A whole-hour timetable has no sessions in the middle of an hour.
  MediasHoras = 0;
  ASSERT_TRUE(d.MarcarOpcion(C::MitadHora, 1));
  d.LeerCondiciones();
  EXPECT_EQ(shell::SesionesEnMitadHora, 0);
  EXPECT_EQ(d.OpcionMarcada(C::MitadHora), 0);

  // Review pass 2: power 1 and contiguity 2/1 whatever the controls say.
  Hijo<QSlider>(d, "TrackBarPotencia")->setValue(5);
  d.MarcarOpcion(C::Contiguidad, 0);
  PasadaRepaso = 2;
  d.LeerCondiciones();
  EXPECT_EQ(Potencia, 1);
  EXPECT_EQ(ContiguidadMax, 2);
  EXPECT_EQ(ContiguidadMin, 1);
  PasadaRepaso = 0;
  d.LeerCondiciones();
  EXPECT_EQ(Potencia, 5);
  EXPECT_EQ(ContiguidadMax, 0);
}

TEST_F(GenerationDialogTest, TreeFilesGiveCaptionsByLanguageAndAMissingOneIsSaidOnce) {
  dir.write("Castellano.IDI", "[Otros]\r\nSGenParProhib=Prohibitions\r\nSSi=Yes\r\n");
  shell::AbrirArchivoIdioma();
  dir.write("nodos1.tvw", "Prohibiciones | Prohibiciones\n  No | 0\n  Si | 1\nAlternancia\n  No\n  Si | 1\n");
  std::filesystem::remove(dir.file("nodos2.tvw"));
  RespetarProhibiciones = 1;
  TFormGenerar d(form.get());
  // Opening shows the advanced tree first, then the basic one.
  EXPECT_EQ(Boxes().find("nodos2.tvw") != std::string::npos, true) << Boxes();
  auto* arbol = Hijo<QTreeWidget>(d, "TreeCondiciones");
  ASSERT_EQ(arbol->topLevelItemCount(), 2);
  EXPECT_EQ(arbol->topLevelItem(0)->text(0), "Prohibitions");
  EXPECT_EQ(arbol->topLevelItem(0)->child(1)->text(0), "Yes");
  EXPECT_EQ(arbol->topLevelItem(1)->child(1)->text(0), "Si");  // Alternancia's options are not translated
  EXPECT_EQ(d.OpcionMarcada(C::Prohibiciones), 1);
  EXPECT_EQ(d.OpcionMarcada(C::Ponderacion), -1);  // not in the file

  auto* avanzada = Hijo<QCheckBox>(d, "CBGenAvanzada");
  avanzada->click();
  EXPECT_EQ(arbol->topLevelItemCount(), NumCondiciones);  // the built-in tree
  avanzada->click();
  EXPECT_EQ(arbol->topLevelItemCount(), 2);
  EXPECT_EQ(ui->boxes.size(), 1u) << Boxes();
  dir.write("Castellano.IDI", "");
  shell::AbrirArchivoIdioma();
}

// --- Weight sets ---------------------------------------------------------------------

TEST_F(GenerationDialogTest, TheDialogShowsTheSetOfTheCurrentWeightsAndTheSearchTakesTheOneShown) {
  const TPresetAsistente& media1 = *PresetAsistente("RBMedia1");
  FijarPesosActuales(media1.Pesos);
  TFormGenerar d(form.get());
  auto* descripcion = Hijo<QPlainTextEdit>(d, "wwDBEditConfGen");
  // confgen.DBF was missing: made with the default sets.
  EXPECT_TRUE(std::filesystem::exists(dir.file("confgen.DBF")));
  EXPECT_EQ(descripcion->toPlainText(), platform::fromCp1252(media1.Descripcion));

  Hijo<QToolButton>(d, "Next")->click();
  d.LeerCondiciones();
  const TPresetAsistente& media2 = *PresetAsistente("RBMedia2");
  EXPECT_EQ(descripcion->toPlainText(), platform::fromCp1252(media2.Descripcion));
  EXPECT_EQ(PesosActuales(), media2.Pesos);
  EXPECT_EQ(generation::PesoAlter, 100);  // what the valuation reads
  EXPECT_EQ(generation::PesoPonder, 50);

  // Every set's description is shown whole, its weights at the end
  // included, without scrolling.
  Hijo<QCheckBox>(d, "CBGenAvanzada")->setChecked(true);
  d.show();
  QApplication::processEvents();
  ASSERT_TRUE(descripcion->isVisible());
  for (const TPresetAsistente& p : PresetsAsistente()) {
    descripcion->setPlainText(platform::fromCp1252(p.Descripcion));
    QApplication::processEvents();
    EXPECT_EQ(descripcion->verticalScrollBar()->maximum(), 0) << p.Control;
    EXPECT_EQ(descripcion->horizontalScrollBar()->maximum(), 0) << p.Control;
  }
}

TEST_F(GenerationDialogTest, TheWeightSetsEditorNavigatesEditsAndAppends) {
  FijarPesosActuales({1, 2, 3, 4, 5});  // no set has them
  GenAvanzada = 1;
  TFormGenerar d(form.get());
  const int filas = modulo->TablaConfGen.recordCount();
  int editores = 0;

  // The editor opens on the first set; the next one is edited and kept.
  alDialogo = [&](QDialog& e) {
    ++editores;
    EXPECT_EQ(Hijo<QPlainTextEdit>(e, "wwDBEdit1")->toPlainText(),
              platform::fromCp1252(ConjuntosIniciales()[0].Descripcion));
    Hijo<QToolButton>(e, "Next")->click();
    Hijo<QSpinBox>(e, "EdHuecos")->setValue(42);
    Hijo<QPushButton>(e, "BOK")->click();
    return e.result();
  };
  Boton(d, "BConfGenAv")->click();
  TPesos esperados = ConjuntosIniciales()[1].Pesos;
  esperados.Huecos = 42;
  EXPECT_EQ(PesosActuales(), esperados);

  // Opened again, the editor finds that set by its weights; a new set is
  // appended and becomes the current one.
  alDialogo = [&](QDialog& e) {
    ++editores;
    EXPECT_EQ(Hijo<QSpinBox>(e, "EdHuecos")->value(), 42);
    Hijo<QToolButton>(e, "Insert")->click();
    Hijo<QSpinBox>(e, "EdHuecos")->setValue(90);
    Hijo<QSpinBox>(e, "EdPonder")->setValue(7);
    // The description typed last is stored by OK.
    Hijo<QPlainTextEdit>(e, "wwDBEdit1")->setPlainText(QStringLiteral("Solo huecos"));
    Hijo<QPushButton>(e, "BOK")->click();
    return e.result();
  };
  Boton(d, "BConfGenAv")->click();
  EXPECT_EQ(editores, 2);
  EXPECT_EQ(modulo->TablaConfGen.recordCount(), filas + 1);
  EXPECT_EQ(PesosActuales(), (TPesos{90, 0, 0, 0, 7}));
  EXPECT_EQ(Hijo<QPlainTextEdit>(d, "wwDBEditConfGen")->toPlainText(), "Solo huecos");
}

// --- Run control -------------------------------------------------------------------------

// The search lets pending events run only when the dialog's clock has moved
// on by the interval: with the clock standing still nothing else runs
// during a run, with it moving every ~20 ms of it.
TEST_F(GenerationDialogTest, TheSearchYieldsByTheClock) {
  BuildSchool();
  TFormGenerar::IntervaloCesion = 0.020;
  // The clock's reading at every pass of the event loop during a run.
  std::vector<double> pasadas;
  bool enMarcha = false;
  std::function<void()> contar;
  QObject contexto;  // goes before the counters it refers to
  contar = [&] {
    if (!enMarcha) return;
    pasadas.push_back(reloj);
    QTimer::singleShot(0, &contexto, contar);
  };
  alGenerar = [&](TFormGenerar& d) {
    QTimer::singleShot(0, &contexto, contar);
    enMarcha = true;
    Boton(d, "BGenerar")->click();
    enMarcha = false;
  };
  Menu("MPonerTodas");
  EXPECT_TRUE(pasadas.empty());
  ASSERT_EQ(ContarNoColocadas(), 0);

  ui->answers = {platform::Answer::No};  // keep no copy of the solution
  TFormGenerar::Reloj = [this] { return reloj += 0.001; };
  Menu("MPonerTodas");
  pasadas.erase(std::unique(pasadas.begin(), pasadas.end()), pasadas.end());
  ASSERT_GE(pasadas.size(), 2u);
  for (size_t i = 1; i < pasadas.size(); ++i) EXPECT_GE(pasadas[i] - pasadas[i - 1], 0.0195) << i;
}

TEST_F(GenerationDialogTest, PararStopsTheRunAtTheNextCandidateAndNothingResumesIt) {
  BuildSchool();
  TFormGenerar::IntervaloCesion = 0.020;
  TFormGenerar::Reloj = [this] { return reloj += 0.001; };
  double pulsado = 0, detenido = 0;
  alGenerar = [&](TFormGenerar& d) {
    QTimer::singleShot(0, &d, [&] {
      Boton(d, "BParar")->click();
      pulsado = reloj;
    });
    const double inicio = reloj;
    Boton(d, "BGenerar")->click();
    detenido = reloj;
    EXPECT_GT(pulsado, 0);
    EXPECT_LE(pulsado - inicio, 0.025);  // the first yield came within ~20 ms
    EXPECT_LE(detenido - pulsado, 0.005);
    EXPECT_EQ(EstadoGeneracion, GenParar);
    EXPECT_TRUE(Visible(d, "BGenerar"));
    EXPECT_FALSE(Visible(d, "BParar"));
    EXPECT_NE(Hijo<QLabel>(d, "labTextoGen")->text().indexOf("NO PUEDO COLOCAR"), -1);
    // No automatic resume after Parar.
    const int sinColocar = ContarNoColocadas();
    reloj += 100;
    d.Timer1Timer();
    EXPECT_TRUE(Visible(d, "BGenerar"));
    EXPECT_EQ(ContarNoColocadas(), sinColocar);
    // Generar goes on below the stopped ring; the review places it at the end.
    GenerarHastaElFin(d);
    EXPECT_FALSE(Visible(d, "BGenerar"));
  };
  Menu("MPonerTodas");
  EXPECT_EQ(ContarNoColocadas(), 0);
  EXPECT_TRUE(CheckOccupancy());
  EXPECT_EQ(ui->sounds.front(), "nopuedo.wav");
}

// Saltar Sesión, and the time limit per session by the dialog's clock, give
// up the ring being searched; after the pause the run goes on without it.
TEST_F(GenerationDialogTest, SaltarSesionAndTheTimeLimitSkipTheRingAndTheRunGoesOn) {
  for (const char* como : {"BSigSes", "limite"}) {
    SCOPED_TRACE(como);
    BuildSchool();
    PonerTodas();
    const std::vector<int> r = AnillosColocados(3);
    for (int s : r) QuitarSesion(s);
    PrimeraCandidataOcupada(r[0]);
    alGenerar = [&](TFormGenerar& d) {
      Hijo<QSpinBox>(d, "EdTiempoParada")->setValue(5);
      if (std::string(como) == "BSigSes") {
        PulsarAlCeder(d, "BSigSes");
      } else {
        Hijo<QSpinBox>(d, "EdTiempoMaxSesion")->setValue(1);
        QTimer::singleShot(0, &d, [&] {
          reloj += 61;
          d.Timer1Timer();
        });
      }
      Boton(d, "BGenerar")->click();
      EXPECT_EQ(UltimoIntentado, r[0]);
      EXPECT_LT(Sesiones[r[0]].Celda, 0);
      EXPECT_NE(HoraFallo, 0);
      EXPECT_TRUE(Visible(d, "BGenerar"));
      EXPECT_LT(Sesiones[r[1]].Celda, 0);  // nothing after the skipped ring yet
      // The pause of the placing modes is the dialog's, in seconds.
      reloj += 4;
      d.Timer1Timer();
      EXPECT_LT(Sesiones[r[1]].Celda, 0);
      reloj += 2;
      d.Timer1Timer();
      EXPECT_FALSE(Visible(d, "BGenerar"));  // the run ended
    };
    Menu("MPonerNoColocadas");
    EXPECT_LT(Sesiones[r[0]].Celda, 0);
    EXPECT_GE(Sesiones[r[1]].Celda, 0);
    EXPECT_GE(Sesiones[r[2]].Celda, 0);
    EXPECT_TRUE(CheckOccupancy());
    ui->answers = {platform::Answer::No};
  }
}

// The figures of a run count sessions: "Total" is how many the timetable
// has, as "Sin colocar" counts them, in a full run and in one that places
// what is left.
TEST_F(GenerationDialogTest, TheTotalIsTheNumberOfSessions) {
  BuildSchool();
  auto sesiones = [] {
    int n = 0;
    for (int i = 0; i <= UltimaSesion; ++i) n += LineaDeSesionValida(Sesiones[i].Linea) ? 1 : 0;
    return n;
  };
  auto total = [](TFormGenerar& d) { return Hijo<QLabel>(d, "labTotSes")->text().toInt(); };
  alGenerar = [&](TFormGenerar& d) {
    GenerarHastaElFin(d);
    EXPECT_GT(sesiones(), 1);
    EXPECT_EQ(total(d), sesiones());
  };
  Menu("MPonerTodas");
  ASSERT_EQ(ContarNoColocadas(), 0);
  const std::vector<int> r = AnillosColocados(2);
  for (int s : r) QuitarSesion(s);
  alGenerar = [&](TFormGenerar& d) {
    Boton(d, "BGenerar")->click();
    EXPECT_EQ(total(d), sesiones());
  };
  ui->answers = {platform::Answer::No};
  Menu("MPonerNoColocadas");
  EXPECT_EQ(ContarNoColocadas(), 0);
}

// Parar acts as it is pressed. On a tight school a ring often fails within
// the moment between the press and the release of the button: the failure
// swaps Parar for Generar, so the release finds no Parar to click, and the
// automatic resume after the failure would start the run again. The stop
// holds: the ring being searched is reported, and nothing resumes the run.
TEST_F(GenerationDialogTest, PararActsAsItIsPressedAndNothingResumesTheRun) {
  BuildSchool();
  PonerTodas();
  for (int s : AnillosColocados(3)) QuitarSesion(s);
  alGenerar = [&](TFormGenerar& d) {
    QPushButton* parar = Boton(d, "BParar");
    d.show();
    QApplication::processEvents();
    // The press comes at the first yield of the search; the release after
    // the run has come back.
    QTimer::singleShot(0, &d, [parar] { QTest::mousePress(parar, Qt::LeftButton); });
    Boton(d, "BGenerar")->click();
    QTest::mouseRelease(parar, Qt::LeftButton);
    EXPECT_NE(Hijo<QLabel>(d, "labTextoGen")->text().indexOf("NO PUEDO COLOCAR"), -1);
    EXPECT_TRUE(Visible(d, "BGenerar"));
    const int sinColocar = ContarNoColocadas();
    EXPECT_GT(sinColocar, 0);
    for (int i = 0; i < 2; ++i) {
      reloj += 100;
      d.Timer1Timer();
    }
    EXPECT_TRUE(Visible(d, "BGenerar"));  // no run ended, none is running
    EXPECT_EQ(Hijo<QLabel>(d, "labTextoGen")->text().indexOf("F I N"), -1);
    EXPECT_EQ(ContarNoColocadas(), sinColocar);
  };
  ui->answers = {platform::Answer::No};
  Menu("MPonerNoColocadas");
  EXPECT_TRUE(CheckOccupancy());
}

// A moving mode resumes one second after a failure; Parar during the pause
// cancels the resume.
TEST_F(GenerationDialogTest, TheAutomaticResumeOfAMovingModeWaitsOneSecondUnlessParar) {
  for (bool parar : {false, true}) {
    SCOPED_TRACE(parar);
    BuildSchool();
    PonerTodas();
    const std::vector<int> r = AnillosColocados(2);
    for (int s : r) Sesiones[s].Estado |= SesMarcada;
    PrimeraCandidataOcupada(r[0]);
    const int ancla = AnclaDeMiembro(r[0]);
    alGenerar = [&](TFormGenerar& d) {
      Hijo<QSpinBox>(d, "EdTiempoParada")->setValue(30);
      PulsarAlCeder(d, "BSigSes");
      Boton(d, "BGenerar")->click();
      EXPECT_EQ(AnclaDeMiembro(r[0]), ancla);  // put back where it was
      EXPECT_NE(Hijo<QLabel>(d, "labTextoGen")->text().indexOf("NO PUEDO MOVER"), -1);
      reloj += 0.5;
      d.Timer1Timer();
      EXPECT_TRUE(Visible(d, "BGenerar"));
      if (parar) {
        d.BPararClick();
      }
      reloj += 1;
      d.Timer1Timer();
      EXPECT_EQ(Visible(d, "BGenerar"), parar);
    };
    const int otra = AnclaDeMiembro(r[1]);
    Menu("MMoverMarcadas");
    EXPECT_EQ(AnclaDeMiembro(r[1]) != otra, !parar);
    EXPECT_TRUE(CheckOccupancy());
    ui->answers = {platform::Answer::No};
  }
}

TEST_F(GenerationDialogTest, TheDialogCannotBeClosedUnderARunningSearch) {
  BuildSchool();
  bool cerrado = true;
  alGenerar = [&](TFormGenerar& d) {
    QTimer::singleShot(0, &d, [&] {
      static_cast<QDialog&>(d).reject();
      d.close();
      cerrado = !d.isVisible();
    });
    GenerarHastaElFin(d);
  };
  Menu("MPonerTodas");
  EXPECT_FALSE(cerrado);
  EXPECT_EQ(ContarNoColocadas(), 0);
}

}  // namespace

