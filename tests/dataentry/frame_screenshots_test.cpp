// Pictures of the data-entry frame on the showcase school, made on request
// (disabled by default): run under Xvfb with TESALUMA_CAPTURA naming the
// picture to write, e.g.
//   TESALUMA_CAPTURA=/tmp/marco.png xvfb-run -a -s '-screen 0 1400x900x24' \
//     build/tests/test_dataentry --gtest_also_run_disabled_tests --gtest_filter='FrameScreenshots.*'
// Each picture gets a suffix: _profesores (side panel and detail lines),
// _filtro (the filter bar narrowing the lines), _cruzada (the cross table),
// _departamentos (the departments tab), _resumen (the preference summary).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <cstring>

#include "app/main_form.h"
#include "database/core/entity_tables.h"
#include "dataentry/data_frame.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "platform/db_navigator.h"
#include "shell/core/document_state.h"
#include "support/department_lines.h"
#include "support/screen_captures.h"
#include "support/showcase_school.h"
#include "support/temp_folder.h"

namespace {

void Pestana(dataentry::TMarcoDatos* f, QWidget* tab) {
  f->PageControl->setCurrentWidget(tab);
  QApplication::processEvents();
}

// The mathematics department: two teachers and its lines for both courses.
void AnadirDepartamento() {
  using namespace model;
  std::strcpy(Profesores[0].DEPART, "Matem\xE1ticas");
  std::strcpy(Profesores[1].DEPART, "Matem\xE1ticas");
  testsupport::ClearDepartmentLines();
  for (const char* curso : {"1", "2"}) {
    testsupport::DepartLineSpec l;
    l.depart = "Matem\xE1ticas";
    l.asig = NombresAsig[0].ABREV;
    l.curso = curso;
    l.nhoras = "3\xBD";
    l.sesi = "111\xBD";
    l.grupos = "A,B";
    l.profesores = {{Profesores[0].ABREV, 1, "A"}, {Profesores[1].ABREV, 1}};
    testsupport::AddDepartmentLine(l);
  }
}

TEST(FrameScreenshots, DISABLED_ShowcaseSchool) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  shell::TMainForm* ventana = testsupport::VentanaConMarco([] {
    testsupport::BuildShowcaseSchool();
    AnadirDepartamento();
    model::PrepararDatos();
    shell::VistaPrGrAs = 1;  // the cross table's tab shows
  });
  ASSERT_NE(ventana, nullptr);
  auto* f = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(f, nullptr);

  Pestana(f, f->TabProfes);
  f->wwDBNavigatorProf->button(platform::DbNavigator::Next)->click();
  QApplication::processEvents();
  testsupport::GuardarCaptura(ventana, "_profesores");

  Pestana(f, f->TabAsig);
  QComboBox* asig = f->CBAsigFiltro;
  asig->lineEdit()->setFocus();
  asig->lineEdit()->selectAll();
  QTest::keyClicks(asig->lineEdit(), QStringLiteral("MAT"));
  QTest::keyClick(asig->lineEdit(), Qt::Key_Return);
  testsupport::GuardarCaptura(ventana, "_filtro");

  Pestana(f, f->TabPGA);
  QTableView* t = f->OvcTablePGA;
  const QPoint celda = t->visualRect(t->model()->index(1, 2)).center();
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, celda);
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, celda);
  testsupport::GuardarCaptura(ventana, "_cruzada");

  dataentry::ReconstruirDepartamentos();  // as reading the document does
  Pestana(f, f->TabDepart);
  testsupport::GuardarCaptura(ventana, "_departamentos");

  Pestana(f, f->TabResPref);
  f->BPrefProf->click();
  testsupport::GuardarCaptura(ventana, "_resumen");

  shell::TerminarAplicacion(ventana);
  shell::VistaPrGrAs = 0;
  shell::Fabricas = {};
}

}  // namespace
