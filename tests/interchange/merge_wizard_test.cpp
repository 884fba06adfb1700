// The merge wizard driven through the main window's "Combinar horarios":
// its pages, the start hours, the merged document it leaves, and the open
// document that a refused merge keeps.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "app/main_form.h"
#include "interchange/merge_wizard.h"
#include "merge_documents.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/modal.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "support/document_bytes.h"
#include "support/main_window_fixture.h"
#include "support/screen_captures.h"

using interchange::TFormAsistenteFundirHorarios;
using testsupport::MainWindowTest;

namespace {

class MergeWizardTest : public MainWindowTest {
 protected:
  // Writes the two timetables of the merge tests as uno.dat and dos.dat.
  void WriteTimetables() {
    dir.write("uno.dat", testsupport::FirstTimetable());
    testsupport::BuildSecondTimetable();
    dir.write("dos.dat", testsupport::DocumentImage());
    model::VaciarDatos();
    model::VaciarSolucion(1);
  }

  // Runs "Combinar horarios" from the start menu; pasos drives the wizard
  // once it is shown.
  void Combinar(const std::function<void(TFormAsistenteFundirHorarios&)>& pasos) {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto& asistente = dynamic_cast<TFormAsistenteFundirHorarios&>(d);
      pasos(asistente);
      mostrado = true;
      return d.result();
    });
    QAction* accion = form->findChild<QAction*>(form->MenuDatosInstalado() ? QStringLiteral("MAsistenteCombinarHorarios2")
                                                                          : QStringLiteral("MAsistenteCombinarHorarios1"));
    ASSERT_NE(accion, nullptr);
    ASSERT_TRUE(accion->isEnabled());
    accion->trigger();
  }

  // Chooses the two files on page 1.
  void Elegir(TFormAsistenteFundirHorarios& a, const std::string& uno, const std::string& dos) {
    ui->files = {uno, dos};
    a.BHorario1->click();
    a.BHorario2->click();
  }

  bool mostrado = false;
};

std::string Text(const QLabel* l) { return l->text().toStdString(); }

}  // namespace

TEST_F(MergeWizardTest, MergingTwoTimetablesLeavesANewUnsavedDocument) {
  WriteTimetables();
  // The check mark shows the setting again once the merge is done.
  form->MReorganizarAutomat->setChecked(shell::ReorganizacionAutomatica == 0);
  std::string horas1, horas2, comienzo2, final, finalMovido;
  bool pagina2 = false, cerrado = false;
  Combinar([&](TFormAsistenteFundirHorarios& a) {
    EXPECT_TRUE(a.Draw3D1->isVisibleTo(&a));
    a.BAnterior->click();  // nothing before page 1
    EXPECT_EQ(1, a.PasoAsistente);
    Elegir(a, dir.file("uno.dat"), dir.file("dos.dat"));
    EXPECT_EQ(dir.file("uno.dat"), Text(a.LHorario11));
    EXPECT_EQ(dir.file("dos.dat"), Text(a.LHorario12));
    a.BSiguiente->click();
    pagina2 = a.Draw3D2->isVisibleTo(&a) && !a.Draw3D1->isVisibleTo(&a);
    EXPECT_EQ("dos.dat", Text(a.LHorario22));
    horas1 = Text(a.LnHoras1);
    horas2 = Text(a.LnHoras2);
    comienzo2 = a.EdCom2->text().toStdString();
    final = Text(a.LFinHor);
    // A start of 0 is put back; another start moves the combined day.
    a.EdCom2->setText(QStringLiteral("0"));
    EXPECT_EQ("7", a.EdCom2->text().toStdString());
    a.EdCom2->setText(QStringLiteral("4"));
    finalMovido = Text(a.LFinHor);
    EXPECT_EQ("1", Text(a.LComHor));
    a.BSiguiente->click();
    cerrado = !a.isVisible();
    EXPECT_EQ(1, a.Tag);
  });
  ASSERT_TRUE(mostrado);
  EXPECT_TRUE(pagina2);
  EXPECT_TRUE(cerrado);
  EXPECT_EQ("6", horas1);
  EXPECT_EQ("6", horas2);
  EXPECT_EQ("7", comienzo2);
  EXPECT_EQ("12", final);
  EXPECT_EQ("9", finalMovido);
  // The second timetable, placed first, took PR1's hour 5: the first's MAT
  // session there stays unplaced. The first's MAT session of hour 4 stands
  // where the second forbids PR1 outright (its Monday hour 1, 'z'): it is
  // taken off too. The user is told both.
  EXPECT_EQ(platform::utf8ToCp1252("El horario combinado no conserva lo siguiente:\nuno.dat: MAT 1A PR1, día 1, hora 4: "
                                   "queda sin colocar (cae en una hora que su línea, su grupo, su profesor o su aula tiene "
                                   "absolutamente prohibida (z)).\nuno.dat: MAT 1A PR1, día 1, hora 5: "
                                   "queda sin colocar (coincide con otra sesión en un grupo, profesor o aula).\n"),
            Boxes());

  EXPECT_EQ(9, model::NumHoras);
  // MAT 2A's ring of Tuesday hour 1 begins at hour 4 of the combined day.
  const std::vector<int> mat = testsupport::SessionsOfLine(testsupport::LineIndex("MAT", "2A"));
  ASSERT_FALSE(mat.empty());
  EXPECT_EQ(model::CeldaDeDiaFranja(1, 6), model::Sesiones[mat[0]].Celda);
  EXPECT_EQ("anonimo.dat", platform::fileNameOf(shell::ArchivoActual));
  EXPECT_EQ(1, shell::ArchivoModificado);
  EXPECT_EQ(1, shell::HorarioCargado);
  EXPECT_TRUE(form->MenuDatosInstalado());
  EXPECT_NE(shell::MarcoDatos, nullptr);
  EXPECT_EQ(1, form->MarcosSolucEnUso[0]);
  EXPECT_NE(form->windowTitle().indexOf(QStringLiteral("anonimo")), -1);
  EXPECT_EQ(form->MReorganizarAutomat->isChecked(), shell::ReorganizacionAutomatica != 0);
}

TEST_F(MergeWizardTest, AMergeRefusedOnPageThreeKeepsTheOpenDocumentAndItsWindows) {
  WriteTimetables();
  testsupport::SampleDocument j;
  j.version = 'J';
  dir.write("j.dat", testsupport::AssembleDocument(j));
  testsupport::WriteTinyDocument(dir.file("x.DAT"));
  ui->files.push_back(dir.file("x.DAT"));
  form->FileOpen();
  ASSERT_EQ(dir.file("x.DAT"), shell::ArchivoActual);
  const std::string antes = shell::ImagenDocumento();

  int paso = 0, tag = -1;
  Combinar([&](TFormAsistenteFundirHorarios& a) {
    Elegir(a, dir.file("uno.dat"), dir.file("j.dat"));
    a.BSiguiente->click();  // version J passes the probe
    paso = a.PasoAsistente;
    a.BSiguiente->click();
    tag = a.Tag;
  });
  EXPECT_EQ(2, paso);
  EXPECT_EQ(0, tag);
  EXPECT_NE(Boxes().find("Archivo incompatible."), std::string::npos) << Boxes();
  EXPECT_EQ(antes, shell::ImagenDocumento());
  EXPECT_EQ(dir.file("x.DAT"), shell::ArchivoActual);
  EXPECT_NE(shell::MarcoDatos, nullptr);
  EXPECT_TRUE(form->MenuDatosInstalado());
}

// Page 2 refuses what the merge of page 3 would refuse, with the same
// reason in brackets, and the wizard closes.
TEST_F(MergeWizardTest, AFileRefusedOnPageTwoClosesTheWizard) {
  WriteTimetables();
  dir.write("nada.dat", "no es un horario");
  testsupport::SampleDocument k;
  k.version = 'K';
  dir.write("viejo.dat", testsupport::AssembleDocument(k));
  testsupport::SampleDocument vacio;
  vacio.sesiones = {testsupport::FreeSessionRecord};
  dir.write("vacio.dat", testsupport::AssembleDocument(vacio));
  const struct {
    const char *uno, *dos, *razon;
  } casos[] = {
      {"uno.dat", "nada.dat", "(nada.dat: no es un archivo de horarios)"},
      {"uno.dat", "viejo.dat", "(viejo.dat: versión K)"},
      {"vacio.dat", "dos.dat", "(vacio.dat: sin sesiones)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dos);
    ui->boxes.clear();
    bool cerrado = false;
    int pagina = 0;
    Combinar([&](TFormAsistenteFundirHorarios& a) {
      Elegir(a, dir.file(c.uno), dir.file(c.dos));
      a.BSiguiente->click();
      cerrado = !a.isVisible();
      pagina = a.PasoAsistente;
    });
    EXPECT_TRUE(cerrado);
    EXPECT_EQ(2, pagina);
    EXPECT_NE(Boxes().find(platform::utf8ToCp1252(std::string("Archivo incompatible.\n") + c.razon)),
              std::string::npos)
        << Boxes();
    // No document was open: the window stays at its start.
    EXPECT_FALSE(form->MenuDatosInstalado());
    EXPECT_EQ(nullptr, shell::MarcoDatos);
    EXPECT_EQ(0, shell::HorarioCargado);
  }
}

// A picture of page 2 with both timetables taken by the probe, made on
// request (disabled by default): run under Xvfb with TESALUMA_CAPTURA
// naming the picture, e.g.
//   TESALUMA_CAPTURA=/tmp/fundir.png QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1400x900x24' \
//     build/tests/test_interchange --gtest_also_run_disabled_tests --gtest_filter='*MergeWizardPicture*'
// The picture gets the suffix _pagina2.
TEST_F(MergeWizardTest, DISABLED_MergeWizardPicture) {
  WriteTimetables();
  Combinar([&](TFormAsistenteFundirHorarios& a) {
    Elegir(a, dir.file("uno.dat"), dir.file("dos.dat"));
    a.show();
    a.BSiguiente->click();
    QTest::qWait(50);
    testsupport::GuardarCaptura(&a, "_pagina2");
    a.BCerrarClick();
  });
}
