// The program's help: every form that names a help context opens the help
// file Vantel.html of the start folder at that context's section, by F1 and
// by its Ayuda button, and the shipped Vantel.html has that section.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "dataentry/data_entry_guide.h"
#include "dataentry/data_frame.h"
#include "editors/bulk_addition_form.h"
#include "editors/group_form.h"
#include "generation/generation_form.h"
#include "generation/generation_wizard.h"
#include "interchange/export_wizard.h"
#include "interchange/import_wizard.h"
#include "interchange/merge_wizard.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "printing/cell_designer_form.h"
#include "printing/print_selection_form.h"
#include "printing/subject_timetable_form.h"
#include "shell/core/settings_file.h"
#include "shell/general_parameters_form.h"
#include "support/help_sections.h"
#include "support/screen_captures.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"
#include "views/exchange_dialog.h"
#include "views/permutation_dialog.h"
#include "views/session_editor.h"
#include "views/view_services.h"

namespace {

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ventana = testsupport::VentanaConMarco([] {
      testsupport::BuildTinySchool();
      model::PrepararDatos();
    });
    ASSERT_NE(ventana, nullptr);
    marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
    ASSERT_NE(marco, nullptr);
    ayuda = testsupport::CopiarAyuda("Vantel.html", dir.path());
    // The generation dialog reads its condition trees from the start folder.
    for (const char* arbol : {"nodos1.tvw", "nodos2.tvw"})
      std::filesystem::copy_file(std::string(TESALUMA_SOURCE_DIR "/data/") + arbol, dir.file(arbol));
  }
  void TearDown() override {
    shell::TerminarAplicacion(ventana);
    shell::Fabricas = {};
  }

  // What the last help request opened: the file and its section.
  std::string Abierta() { return ui->helpTopics.empty() ? std::string() : ui->helpTopics.back(); }
  // What the help of a context opens: the file at the context's section,
  // at its start without one.
  std::string DeContexto(int contexto) const {
    return contexto ? ayuda + "#" + std::to_string(contexto) : ayuda;
  }

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  shell::TMainForm* ventana = nullptr;
  dataentry::TMarcoDatos* marco = nullptr;
  std::string ayuda;
};

TEST_F(HelpTest, F1AndAyudaOpenTheSectionOfTheFormsContext) {
  struct Caso {
    const char* forma;
    std::function<QWidget*(QWidget* owner)> crear;
    const char* foco;   // the widget that has the key when F1 is pressed
    int contexto;       // the section F1 opens (0: the help's start)
    const char* boton;  // the form's Ayuda button, if it has one
    int contextoBoton;  // the section that button opens
  };
  using namespace interchange;
  using printing::TFormConfCelda;
  using printing::TFormSelecImprimir;
  const Caso casos[] = {
      {"asistente para generar", [](QWidget* o) { return new generation::TFormAsistenteGenerar(o); }, "BSiguiente",
       10046, "BAyuda", 10046},
      {"editar sesión", [](QWidget* o) { return new views::TFormEditarSesion1(o); }, "BCerrar", 1115, "BAyuda", 1064},
      {"combinar horarios", [](QWidget* o) { return new TFormAsistenteFundirHorarios(o); }, "BSiguiente", 10004,
       "BAyuda", 10004},
      {"importar", [](QWidget* o) { return new TFormAsistenteImportarDatos(o); }, "RadioGroup1", 10048, "BAyuda",
       10048},
      {"exportar", [](QWidget* o) { return new TFormAsistenteExportar(o); }, "BCerrar", 10050, "BAyuda", 10050},
      {"configuración de celda", [](QWidget* o) { return new TFormConfCelda(o, &shell::ConfigGrupo); }, "BFuente",
       1074, nullptr, 0},
      // The print selection has the designers' help on its header band and
      // element buttons only.
      {"cabecera de selección", [](QWidget* o) { return new TFormSelecImprimir(o, &shell::ConfigProfe); }, "BTitulo",
       1074, nullptr, 0},
      {"resto de selección", [](QWidget* o) { return new TFormSelecImprimir(o, &shell::ConfigProfe); }, "BFuente", 0,
       nullptr, 0},
      {"horario de asignatura", [](QWidget* o) { return new printing::TFormSelecAsig(o); }, "BOK", 6003, nullptr, 0},
      {"asistente de entrada de datos",
       [](QWidget* o) { return new TFormAsistenteEntrarDatos(static_cast<shell::TMainForm*>(o)); }, "BSiguiente", 1032,
       "BAyuda", 1032},
      // Forms without a help button: F1 opens the section that explains them.
      {"parámetros generales", [](QWidget* o) { return new shell::TFormParaGen(o); }, "EdDias", 1007, nullptr, 0},
      {"generar", [](QWidget* o) { return new generation::TFormGenerar(o); }, "BGenerar", 10047, nullptr, 0},
      {"añadir profesores", [](QWidget* o) { return new editors::TFormAnadirProfes(o); }, "EdNumProf", 1033, nullptr,
       0},
      {"añadir aulas", [](QWidget* o) { return new editors::TFormAnadirAulas(o); }, "EdNumProf", 1035, nullptr, 0},
      {"añadir grupo", [](QWidget* o) { return new editors::TFormAnadirGrupo(o); }, "EdGrupo", 1034, nullptr, 0},
      {"intercambiar", [](QWidget* o) { return new views::TFormIntercambiar(model::Profesores, 0, o); }, "EdDia1",
       1065, nullptr, 0},
      {"permutar", [](QWidget* o) { return new views::TFormPermutar(o); }, "BPermutar", 1064, nullptr, 0},
  };
  const std::set<std::string> secciones = testsupport::SeccionesAyuda("Vantel.html");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.forma);
    std::unique_ptr<QWidget> forma(c.crear(ventana));
    auto* foco = forma->findChild<QWidget*>(QString::fromLatin1(c.foco));
    ASSERT_NE(foco, nullptr) << c.foco;
    ui->helpTopics.clear();
    QTest::keyClick(foco, Qt::Key_F1);
    EXPECT_EQ(Abierta(), DeContexto(c.contexto));
    if (c.boton) {
      auto* boton = forma->findChild<QAbstractButton*>(QString::fromLatin1(c.boton));
      ASSERT_NE(boton, nullptr);
      EXPECT_TRUE(boton->isEnabled());
      boton->click();
      EXPECT_EQ(Abierta(), DeContexto(c.contextoBoton));
      EXPECT_EQ(ui->helpTopics.size(), 2u);
    }
    for (int contexto : {c.contexto, c.contextoBoton})
      if (contexto) EXPECT_TRUE(secciones.count(std::to_string(contexto))) << contexto;
  }
  EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(HelpTest, F1InATabOfTheDataEntryFrameOpensThatTabsSection) {
  const std::set<std::string> secciones = testsupport::SeccionesAyuda("Vantel.html");
  const std::pair<QWidget*, int> pestanas[] = {
      {marco->TabNomAsg, 1032}, {marco->TabProfes, 1033}, {marco->TabGrupos, 1034}, {marco->TabAulas, 1035},
      {marco->TabDepart, 6014}, {marco->TabAsig, 1038},   {marco->TabConex, 1040},  {marco->TabPGA, 1041},
      {marco->TabAsigProf, 1041}, {marco->TabResPref, 1041}, {marco->TabComent, 1041},
  };
  for (const auto& [pestana, contexto] : pestanas) {
    SCOPED_TRACE(pestana->objectName().toStdString());
    marco->PageControl->setCurrentWidget(pestana);
    QApplication::processEvents();
    // A control inside the tab has the key (the tab itself while it holds none).
    QWidget* dentro = pestana->findChildren<QWidget*>().value(0, pestana);
    ASSERT_NE(dentro, nullptr);
    QTest::keyClick(dentro, Qt::Key_F1);
    EXPECT_EQ(Abierta(), DeContexto(contexto));
    if (contexto) EXPECT_TRUE(secciones.count(std::to_string(contexto)));
  }
  // Outside the tabs the main window has no context: the help's start.
  QTest::keyClick(ventana, Qt::Key_F1);
  EXPECT_EQ(Abierta(), ayuda);
}

// F1 in a solution view opens the section on the views.
TEST_F(HelpTest, F1InASolutionViewOpensTheViewsSection) {
  views::InstalarVistas();
  ventana->AbrirMarcoSoluc();
  QWidget* vista = shell::MarcoSoluc;
  ASSERT_NE(vista, nullptr);
  QWidget* dentro = vista->findChildren<QWidget*>().value(0);
  ASSERT_NE(dentro, nullptr);
  QTest::keyClick(dentro, Qt::Key_F1);
  EXPECT_EQ(Abierta(), DeContexto(1060));
  EXPECT_TRUE(testsupport::SeccionesAyuda("Vantel.html").count("1060"));
}

// Every link of the shipped pages leads to a section that exists, and every
// picture and style sheet they name ships with them.
TEST(HelpFile, EveryLinkOfTheShippedPagesLeadsToASection) {
  const std::set<std::string> vantel = testsupport::SeccionesAyuda("Vantel.html");
  for (const char* pagina : {"Vantel.html", "ComoUsarAyuda.html", "YEDRA.html", "SAUCE.html"}) {
    SCOPED_TRACE(pagina);
    const std::set<std::string> propias = testsupport::SeccionesAyuda(pagina);
    for (const std::string& destino : testsupport::EnlacesAyuda(pagina)) {
      const auto almohadilla = destino.find('#');
      const std::string archivo = destino.substr(0, almohadilla);
      const std::string seccion = almohadilla == std::string::npos ? "" : destino.substr(almohadilla + 1);
      if (archivo.empty()) {
        EXPECT_TRUE(propias.count(seccion)) << destino;
      } else {
        // Pages, the style sheet and the pictures all ship in data/.
        EXPECT_TRUE(testsupport::ExisteEnDatos(archivo)) << destino;
        if (archivo == "Vantel.html" && !seccion.empty()) EXPECT_TRUE(vantel.count(seccion)) << destino;
      }
    }
  }
}

}  // namespace
