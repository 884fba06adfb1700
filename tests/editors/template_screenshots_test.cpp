// Pictures of the template editor and of the addition dialogs on a small
// school, made on request (disabled by default): run under Xvfb with
// TESALUMA_CAPTURA naming the picture to write, e.g.
//   TESALUMA_CAPTURA=/tmp/plantillas.png xvfb-run -a -s '-screen 0 1400x900x24' \
//     build/tests/test_editors --gtest_also_run_disabled_tests --gtest_filter='TemplateScreenshots*'
// Each picture gets a suffix: _nombres, _cursos, _profes, _aulas, _grupo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <cstdlib>

#include "database/core/entity_tables.h"
#include "database/core/line_tables.h"
#include "editors/bulk_addition_form.h"
#include "editors/group_form.h"
#include "editors/templates_form.h"
#include "platform/db_lookup.h"
#include "shell/core/template_store.h"
#include "support/entity_tables.h"
#include "support/small_schools.h"
#include "template_fixture.h"

using testsupport::TemplateTest;

namespace {

// Writes a picture of w to the path in TESALUMA_CAPTURA with sufijo put before ".png", so
// "/tmp/plantillas.png" and "_cursos" give "/tmp/plantillas_cursos.png". A path without ".png" is
// used unchanged, so each picture overwrites the one before. A failed ASSERT leaves only this
// helper, not the test.
void GuardarPlantilla(QWidget* w, const char* sufijo) {
  const char* ruta = std::getenv("TESALUMA_CAPTURA");
  ASSERT_NE(ruta, nullptr) << "TESALUMA_CAPTURA names the picture to write";
  QString nombre = QString::fromLocal8Bit(ruta);
  nombre.replace(QStringLiteral(".png"), QString::fromLatin1(sufijo) + QStringLiteral(".png"));
  // The widget is shown and the pending events run before grab(), so the picture holds the
  // laid-out, painted window.
  w->show();
  QApplication::processEvents();
  ASSERT_TRUE(w->grab().save(nombre)) << nombre.toStdString();
}

class TemplateScreenshots : public TemplateTest {};

// The school and its working tables are filled first. Then the template is built: ESO 1 with
// common and optional subjects, including a half-hour value in the form the editor stores, and a
// bare ESO 2. Both exist before any dialog opens.
TEST_F(TemplateScreenshots, DISABLED_SmallSchool) {
  testsupport::BuildTinySchool();
  testsupport::FillEntityTables();
  dataentry::LlenarTablaNomAsg();
  dataentry::LlenarTablaAsig();
  Plantilla("ESO Andalucía",
            {{"MAT", "MATEM", "Matemáticas"},
             {"LEN", "LENGUA", "Lengua castellana y literatura"},
             {"ING", "INGLÉS", "Primera lengua extranjera: inglés"},
             {"FRA", "FRANCÉS", "Segunda lengua extranjera: francés"},
             {"EF", "ED.FÍS", "Educación física"},
             {"MUS", "MÚSICA", "Música"}},
            "ESO", "1",
            {{"MAT", "C", "4", "1.1.1.1"},
             {"LEN", "C", "4", "1.1.1.1"},
             {"ING", "C", "3", "1.1.1"},
             {"EF", "C", "2", "1.1"},
             {"FRA", "O", "2", "1.1"},
             {"MUS", "O", "2\xBD", "1.1.\xBD"}});
  Curso("ESO Andalucía", "ESO", "2", {{"MAT", "C", "4"}, {"LEN", "C", "4"}});
  // The template is made current, so the editor and the group dialog open on it.
  editors::FijarPlantillaActual("ESO Andalucía");

  {
    // Each dialog lives in its own block and is destroyed before the next one is built. The editor
    // is pictured twice: first on its names page, then on "Cursos".
    editors::TMarcoPlanti editor;
    editor.resize(1000, 560);
    GuardarPlantilla(&editor, "_nombres");
    editor.PageControl->setCurrentWidget(editor.TabCursos);
    GuardarPlantilla(&editor, "_cursos");
  }
  {
    editors::TFormAnadirProfes profes;
    // Three teachers are added as a block, so the picture shows filled rows rather than an empty
    // dialog.
    profes.EdNumProf->setValue(3);
    profes.BAnadirBloque->click();
    GuardarPlantilla(&profes, "_profes");
  }
  {
    editors::TFormAnadirAulas aulas;
    // The building name is filled in before the block is added, so the new rooms carry it.
    aulas.EdEdificio->setText(QStringLiteral("Norte"));
    aulas.BAnadirBloque->click();
    GuardarPlantilla(&aulas, "_aulas");
  }
  {
    editors::TFormAnadirGrupo grupo;
    // The shift and the group letter are typed in, so the dialog shows the derived fields filled.
    grupo.EdTurno->setText(QStringLiteral("M"));
    grupo.EdGrupo->setText(QStringLiteral("C"));
    GuardarPlantilla(&grupo, "_grupo");
  }
}

}  // namespace
