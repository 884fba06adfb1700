// The editors as side panels of the data-entry frame over the features
// school: which panel each tab shows, the preferences editor following the
// current row, "Pegar en" through its lookup dialog, and the subject colour
// panel with the picker over the subject names' rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <string>

#include "app/main_form.h"
#include "database/core/entity_tables.h"
#include "dataentry/connection_panel.h"
#include "dataentry/data_frame.h"
#include "dataentry/data_frame_fixture.h"
#include "dataentry/preference_context.h"
#include "dataentry/subject_colour_panel.h"
#include "editors/colour_form.h"
#include "editors/preferences_form.h"
#include "model/availability.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_lookup_dialog.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/document_flags.h"
#include "support/entity_tables.h"

using namespace model;
using platform::DbfCursor;

namespace {

// qobject_cast yields null when shell::FormPref is null or is not the preferences editor.
editors::TFormPref* Editor() { return qobject_cast<editors::TFormPref*>(shell::FormPref); }

class SidePanelsTest : public testsupport::DataFrameTest {
 protected:
  // Text preferences are switched on after the base SetUp, so they are in effect before any test
  // opens the frame.
  void SetUp() override {
    DataFrameTest::SetUp();
    shell::MacrosPreferencias = 1;
  }
  // The title is turned into CP1252 bytes so it can be compared with narrow literals.
  std::string Titulo(int panel) { return platform::toCp1252(Editor()->Titulos[panel]->text()); }
};

TEST_F(SidePanelsTest, TheEditorFollowsTheTeachersAndHidesOnTheIndeterminateOne) {
  Open();
  Tab(F().TabProfes);
  ASSERT_NE(Editor(), nullptr);
  ASSERT_TRUE(testsupport::IrAFila(M().TablaProf, "ABREV", "PR2"));
  EXPECT_FALSE(Editor()->isHidden());
  EXPECT_TRUE(Editor()->Paneles[editors::PrefProf]->isVisible());
  EXPECT_FALSE(Editor()->Paneles[editors::PrefAsig]->isVisible());
  EXPECT_EQ(Titulo(editors::PrefProf), "Profesor:\nPR2 >> PR2");
  // The "*" row is the indeterminate teacher: the editor hides and the abbreviation and name
  // fields are disabled until another teacher is reached.
  ASSERT_TRUE(testsupport::IrAFila(M().TablaProf, "ABREV", "*"));
  EXPECT_TRUE(Editor()->isHidden());
  EXPECT_FALSE(F().wwDBEditAbrevProf->isEnabled());
  EXPECT_FALSE(F().wwDBEditNomProf->isEnabled());
  ASSERT_TRUE(testsupport::IrAFila(M().TablaProf, "ABREV", "PR3"));
  EXPECT_FALSE(Editor()->isHidden());
  EXPECT_TRUE(F().wwDBEditAbrevProf->isEnabled());
  EXPECT_EQ(Titulo(editors::PrefProf), "Profesor:\nPR3 >> PR3");
  // Another tab's panel takes its place.
  Tab(F().TabNomAsg);
  EXPECT_TRUE(Editor()->isHidden());
  ASSERT_NE(shell::FormColorNomAsg, nullptr);
  EXPECT_FALSE(shell::FormColorNomAsg->isHidden());
}

TEST_F(SidePanelsTest, ALineShowsItsGroupTeacherAndTheRoomOfTheColumn) {
  // Set before Open so it is already in effect when the frame is built.
  model::AulasAlternativas = 1;
  Open();
  Tab(F().TabAsig);
  // Called by hand because the test does not go through the frame's activation.
  F().MostrarPanelPref();  // as the frame's activation does on this tab
  ASSERT_TRUE(testsupport::IrAFila(M().TablaAsig, "ASIG", "DIB"));  // DIB 1B PR4, rooms A1 and A2
  F().DBGridAsig->setCurrentField("AULA1");
  // Changing the current field alone does not reload the editor; RefrescarPref does, and with
  // AULA1 the room panel gets A2, the line's second room.
  F().RefrescarPref();
  for (int p = 0; p < editors::NumPanelesPref; ++p) EXPECT_TRUE(Editor()->Paneles[p]->isVisible()) << p;
  EXPECT_EQ(Editor()->Editor.AbrevContexto[editors::PrefAula], "A2");
  // Only the first 16 characters are compared, since more text follows the abbreviation.
  EXPECT_EQ(Titulo(editors::PrefAsig).substr(0, 16), "Asignatura:\nDIB ");
  // Typed into the line's grid, a cell goes into the line's record.
  editors::TRejillaPref* g = Editor()->Rejillas[editors::PrefAsig];
  // The line's panel is made active before typing, so the key lands in the line's record.
  Editor()->gridPrefEnter(editors::PrefAsig);
  g->setCurrentCell(1, 2);
  QTest::keyClicks(g, QStringLiteral("z"));
  EXPECT_EQ(LineasAsig[school.lineaVariasAulas].Cuadro[editors::CeldaPref(1, 2)], 'z');
}

TEST_F(SidePanelsTest, PasteIntoWritesTheCopiedLineIntoTheChosenTeachers) {
  Open();
  Tab(F().TabAsig);
  F().MostrarPanelPref();
  ASSERT_TRUE(testsupport::IrAFila(M().TablaAsig, "ASIG", "REL"));
  F().RefrescarPref();
  editors::TFormPref* f = Editor();
  // The line's text and a cell are seeded, then refreshed so the editor copies what it now shows.
  char texto[] = "Lx(0,1)";
  CodificarPref(LineasAsig[school.lineasConexion[0]].CodigosPref, texto);
  LineasAsig[school.lineasConexion[0]].Cuadro[editors::CeldaPref(4, 8)] = 'p';
  F().RefrescarPref();
  f->gridPrefEnter(editors::PrefAsig);
  f->BCopiar->click();
  // Pegar en stays disabled on the line's own panel and becomes enabled once a teacher panel is
  // entered.
  EXPECT_FALSE(f->BPegarEn->isEnabled()) << "not into the line's own panel";
  f->gridPrefExit(editors::PrefAsig);
  f->gridPrefEnter(editors::PrefProf);
  ASSERT_TRUE(f->BPegarEn->isEnabled());

  QString titulo;
  // The driver stands in for the modal loop: it picks PR1 and PR3 in the "List" table, presses
  // OKBtn and returns the dialog's result.
  platform::ScopedModalDriver driver([&](QDialog& d) {
    titulo = d.windowTitle();
    auto* lista = d.findChild<QTableView*>(QStringLiteral("List"));
    for (int r = 0; r < lista->model()->rowCount(); ++r) {
      const QString a = lista->model()->index(r, 0).data().toString();
      // Matching is done on the first column's text, and the Rows flag selects each whole row.
      if (a == QStringLiteral("PR1") || a == QStringLiteral("PR3"))
        lista->selectionModel()->select(lista->model()->index(r, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    return d.result();
  });
  f->BPegarEn->click();
  EXPECT_EQ(titulo, QStringLiteral("Lista de profesores"));
  // Every teacher is checked, so those not chosen must keep an empty text and '.' in the cell.
  for (int p = 0; p < NumProfesores; ++p) {
    const bool elegido = std::strcmp(Profesores[p].ABREV, "PR1") == 0 || std::strcmp(Profesores[p].ABREV, "PR3") == 0;
    char t[LongMacroPref + 1];
    DecodificarPref(Profesores[p].CodigosPref, t);
    EXPECT_EQ(std::string(t), elegido ? "Lx(0,1)" : "") << Profesores[p].ABREV;
    EXPECT_EQ(Profesores[p].Cuadro[editors::CeldaPref(4, 8)], elegido ? 'p' : '.') << Profesores[p].ABREV;
  }
}

}  // namespace
