// The session editor opened by the view's Editar on a cell: the session
// shown with its lines and connection grid, reassignment only while it is
// not placed, the split, and the free text of the cell put, removed and
// refused.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <functional>

#include "database/core/line_tables.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/db_grid.h"
#include "platform/modal.h"
#include "support/error_rows.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/free_text_fields.h"
#include "views/session_connection_grid.h"
#include "views/session_editor.h"
#include "views/view_fixture.h"

namespace {

using namespace testsupport;
using views::TFormEditarSesion1;

class SessionEditorTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    School();
    model::HaySolucion = 1;
    dataentry::LlenarTablaAsig();
    OpenView();
    ShowTab(view->TabGrupo);
    GoToEntity(2, "1A");
  }
  int Ring(int linea, int n = 0) { return RingsOfLine(linea).at(n); }
  void Click(int dia, int k) { Drag(PointIn(dia, k, 0, 0, -6), PointIn(dia, k, 0, 0, -6)); }
  // Editar on the cell (dia, k) with the editor handed to hacer; returns
  // how many editors were shown.
  int Edit(int dia, int k, const std::function<void(TFormEditarSesion1&)>& hacer) {
    Click(dia, k);
    int editores = 0;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      if (auto* e = qobject_cast<TFormEditarSesion1*>(&d)) {
        ++editores;
        hacer(*e);
      }
      return d.result();
    });
    view->PopupMenuSolPopup();
    QAction* a = view->Item("MEditar");
    EXPECT_TRUE(a && a->isEnabled());
    if (a) a->trigger();
    QApplication::processEvents();
    return editores;
  }
  static QPushButton* Button(TFormEditarSesion1& e, const char* nombre) {
    auto* b = e.findChild<QPushButton*>(QString::fromLatin1(nombre));
    EXPECT_NE(nullptr, b) << nombre;
    return b;
  }
  std::vector<int> TextsInUse() {
    std::vector<int> r;
    for (int t = 0; t < model::MaxTextosLibres; ++t)
      if (model::TextosLibres[t].Celda >= 0) r.push_back(t);
    return r;
  }
};

TEST_F(SessionEditorTest, APlacedSessionIsShownWithItsLinesAndItsReassignmentCombosDisabled) {
  Place(MAT1A, 0, 0);
  const int mat = Ring(MAT1A);
  EXPECT_EQ(1, Edit(0, 0, [&](TFormEditarSesion1& e) {
    EXPECT_EQ(e.TabSesion, e.PageControl->currentWidget());
    EXPECT_EQ(mat, e.SesionMostrada);
    EXPECT_EQ(QStringLiteral("MAT"), e.labNomAsg->text());
    EXPECT_EQ(QStringLiteral("1A"), e.labGrup->text());
    EXPECT_EQ(QStringLiteral("PR1"), e.labProf->text());
    for (QComboBox* c : {e.wwDBLookupComboDlgProfesLib, e.wwDBLookupComboDlgGruposLib, e.wwDBLookupComboDlgAulasLib})
      EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // The lines grid holds the session's line and stands on it.
    ASSERT_NE(nullptr, e.DBGridAsig->dataCursor());
    EXPECT_EQ(1, e.DBGridAsig->dataCursor()->recordCount());
    EXPECT_EQ("MAT", e.DBGridAsig->dataCursor()->text("ASIG"));
    EXPECT_FALSE(e.DGConex->isHidden());
    // A typed teacher is not applied to a placed session.
    e.wwDBLookupComboDlgProfesLib->setCurrentText(QStringLiteral("PR2"));
    Button(e, "BCerrar")->click();
  }));
  model::RecorrerAnillo(mat, [](int m) {
    EXPECT_EQ(model::SinValor, model::Sesiones[m].ProfesorReasignado) << m;
    return true;
  });
  EXPECT_EQ(0, model::Sesiones[mat].Celda);
  EXPECT_TRUE(CheckOccupancy());
}

// A freshly opened view edits a placed session on a double click and on
// Ctrl+E without its popup menu ever having been opened.
TEST_F(SessionEditorTest, DoubleClickAndCtrlEEditBeforeThePopupWasEverOpened) {
  Place(MAT1A, 0, 0);
  Place(LEN1A, 1, 0);
  view.reset();
  OpenView();
  ShowTab(view->TabGrupo);
  GoToEntity(2, "1A");
  QApplication::setActiveWindow(view.get());
  std::vector<int> mostradas;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (auto* e = qobject_cast<TFormEditarSesion1*>(&d)) mostradas.push_back(e->SesionMostrada);
    return static_cast<int>(QDialog::Rejected);
  });
  views::TRejillaHorario* r = view->RejillaActual;
  ASSERT_NE(r, nullptr);
  // Ctrl+E first, on the cell the cursor stands on (Monday, first hour).
  r->setFocus();
  QTest::keyClick(r, Qt::Key_E, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(mostradas, std::vector<int>{Ring(MAT1A)});
  // A double click on Tuesday's session edits that one: the first click
  // takes the cell, the second comes as the double click.
  Click(1, 0);
  QTest::mouseDClick(r->viewport(), Qt::LeftButton, {}, PointIn(1, 0, 0, 0, -6));
  QApplication::processEvents();
  EXPECT_EQ(mostradas, (std::vector<int>{Ring(MAT1A), Ring(LEN1A)}));
  EXPECT_TRUE(ui->boxes.empty());
}

// Cerrar on an unplaced session of the indeterminate teacher "*" chooses a
// teacher for its members; the ring stays unplaced, so no teacher is
// counted as used.
TEST_F(SessionEditorTest, CerrarOnAnUnplacedIndeterminateTeacherSessionCountsNoTeacher) {
  view.reset();
  const FeaturesSchool f = BuildFeaturesSchool();
  ResetViewConfigs();
  ASSERT_TRUE(BuildSessionsFromLines());
  dataentry::LlenarTablaAsig();
  OpenView();
  ShowTab(view->TabGrupo);
  GoToEntity(2, "1A");
  const int mus = Ring(f.lineaIndeterminada);
  model::SesionEditada = mus;
  EXPECT_EQ(1, Edit(2, 0, [&](TFormEditarSesion1& e) {
    EXPECT_EQ(mus, e.SesionMostrada);
    Button(e, "BCerrar")->click();
  }));
  EXPECT_EQ(model::NoColocada, model::Sesiones[mus].Celda);
  EXPECT_EQ(0, model::Sesiones[mus].ProfesorElegido);  // PR1, the row's first
  EXPECT_TRUE(CheckUseCounters());
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(SessionEditorTest, AnUnplacedSessionIsReassignedOnCerrarAndSplitByDisgregar) {
  Place(CIE1A, 0, 0);
  const int cie = Ring(CIE1A);
  // Cortar takes the two-hour session out; Editar on the empty cell opens it.
  Click(0, 0);
  view->PopupMenuSolPopup();
  view->Item("MQuitar")->trigger();
  model::SesionActual = -1;
  ASSERT_EQ(model::NoColocada, model::Sesiones[cie].Celda);
  EXPECT_EQ(1, Edit(1, 0, [&](TFormEditarSesion1& e) {
    EXPECT_EQ(cie, e.SesionMostrada);
    EXPECT_TRUE(e.wwDBLookupComboDlgProfesLib->isEnabled());
    e.wwDBLookupComboDlgProfesLib->setCurrentText(QStringLiteral("PR2"));
    Button(e, "BCerrar")->click();
  }));
  // The whole multi-hour block takes the teacher.
  model::RecorrerAnillo(cie, [](int m) {
    EXPECT_EQ(1, model::Sesiones[m].ProfesorReasignado) << m;
    return true;
  });

  model::SesionEditada = cie;
  EXPECT_EQ(1, Edit(1, 0, [&](TFormEditarSesion1& e) {
    // The teacher the label shows clears the reassignment again.
    EXPECT_EQ(QStringLiteral("PR2"), e.wwDBLookupComboDlgProfesLib->currentText());
    ASSERT_TRUE(e.BDisgregar->isEnabled());
    e.BDisgregar->click();
    EXPECT_TRUE(e.labses->text().startsWith(QStringLiteral("Sesión actual disgregada - Duración :")));
    EXPECT_FALSE(e.BDisgregar->isEnabled());
    e.reject();
  }));
  EXPECT_EQ(cie, model::Sesiones[cie].Siguiente);
  EXPECT_EQ(1, model::Sesiones[cie].Separada);
  EXPECT_EQ(1, model::Sesiones[cie].NumPartes);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(SessionEditorTest, EditarOnAReportRowOpensTheRowsSessionWithoutAFreeText) {
  ShowTab(view->TabSinColocar);
  const int s = view->SesionInforme(true);
  ASSERT_GE(s, 0);
  model::TextoEditado = 7;
  int editores = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto* e = qobject_cast<TFormEditarSesion1*>(&d);
    if (!e) return 0;
    ++editores;
    EXPECT_EQ(s, e->SesionMostrada);
    EXPECT_EQ(-1, model::TextoEditado);
    EXPECT_EQ(e->TabSesion, e->PageControl->currentWidget());
    EXPECT_TRUE(e->wwDBLookupComboDlgGruposLib->isEnabled());
    e->reject();
    return d.result();
  });
  view->PopupMenuSinColocarPopup();
  view->Item("MEditar2")->trigger();
  EXPECT_EQ(1, editores);
  EXPECT_EQ(s, model::SesionEditada);
}

TEST_F(SessionEditorTest, OtraStepsThroughTheLinesSessionsAndLimpiarClearsTheSession) {
  const std::vector<int> mat = RingsOfLine(MAT1A);
  ASSERT_GE(mat.size(), 2u);
  model::SesionEditada = mat[0];
  EXPECT_EQ(1, Edit(2, 0, [&](TFormEditarSesion1& e) {
    ASSERT_EQ(mat[0], e.SesionMostrada);
    e.BOtraSesion->click();
    // Another MAT 1A session, shown and stored.
    EXPECT_NE(mat[0], e.SesionMostrada);
    EXPECT_EQ(model::Sesiones[mat[0]].Linea, model::Sesiones[e.SesionMostrada].Linea);
    EXPECT_EQ(e.SesionMostrada, model::SesionEditada);
    EXPECT_EQ(QStringLiteral("MAT"), e.labNomAsg->text());
    e.BLimpiar->click();
    EXPECT_EQ(-1, e.SesionMostrada);
    EXPECT_TRUE(e.DBGridAsig->isHidden());
    EXPECT_TRUE(e.DGConex->isHidden());
    EXPECT_TRUE(e.labses->text().isEmpty());
    EXPECT_FALSE(e.wwDBLookupComboDlgProfesLib->isEnabled());
    EXPECT_FALSE(e.BDisgregar->isEnabled());
    e.reject();
  }));
  EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(SessionEditorTest, FreeTextOfACellIsStoredCutAndRemovedWithoutOwners) {
  const int celda = model::CeldaDeDiaFranja(2, 0);
  // An empty cell: a record is reserved and the text tab shown; Cancelar
  // leaves it unused.
  int reservado = -1;
  EXPECT_EQ(1, Edit(2, 0, [&](TFormEditarSesion1& e) {
    EXPECT_EQ(e.TabTextoLibre, e.PageControl->currentWidget());
    reservado = model::TextoEditado;
    EXPECT_EQ(QStringLiteral("1A"), e.CamposTexto->wwDBLookupComboDlgGruposTexto->currentText());
    Button(e, "BCancelarTextos")->click();
  }));
  ASSERT_GE(reservado, 0);
  EXPECT_EQ(-1, model::TextosLibres[reservado].Celda);

  // OK: five lines, the fifth cut to 24 characters.
  EXPECT_EQ(1, Edit(2, 0, [&](TFormEditarSesion1& e) {
    e.CamposTexto->Lineas[0]->setCurrentText(QStringLiteral("Guardia"));
    e.CamposTexto->Lineas[4]->setCurrentText(QString(25, QLatin1Char('y')));
    Button(e, "BOKTextos")->click();
  }));
  ASSERT_EQ(std::vector<int>{reservado}, TextsInUse());
  const model::TTextoLibre& t = model::TextosLibres[reservado];
  EXPECT_EQ(celda, t.Celda);
  EXPECT_EQ(0, t.Grupo);
  EXPECT_STREQ("Guardia", t.TEXTO[0]);
  EXPECT_EQ(std::string(24, 'y'), std::string(t.TEXTO[4]));
  // Written again, the fifth line leaves the text's frame byte alone.
  model::MarcoTexto(model::TextosLibres[reservado]) = 1;
  EXPECT_EQ(1, Edit(2, 0, [&](TFormEditarSesion1& e) {
    e.CamposTexto->Lineas[4]->setCurrentText(QString(25, QLatin1Char('z')));
    Button(e, "BOKTextos")->click();
  }));
  EXPECT_EQ(std::string(24, 'z'), std::string(t.TEXTO[4]));
  EXPECT_EQ(1, model::MarcoTexto(t));

  // An unknown owner: its box, the editor stays open, nothing stored.
  EXPECT_EQ(1, Edit(2, 0, [&](TFormEditarSesion1& e) {
    EXPECT_EQ(QStringLiteral("Guardia"), e.CamposTexto->Lineas[0]->currentText());
    e.CamposTexto->wwDBLookupComboDlgProfesTexto->setCurrentText(QStringLiteral("NADIE"));
    Button(e, "BOKTextos")->click();
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ("Profesor desconocido", ui->boxes.back().text);
    // No owner at all: the text is removed.
    e.CamposTexto->wwDBLookupComboDlgProfesTexto->setCurrentText(QString());
    e.CamposTexto->wwDBLookupComboDlgGruposTexto->setCurrentText(QString());
    Button(e, "BOKTextos")->click();
  }));
  EXPECT_TRUE(TextsInUse().empty());

  // A full table: the limit box on opening.
  for (int k = 0; k < model::MaxTextosLibres; ++k) {
    model::TextosLibres[k].Celda = 250;
    model::TextosLibres[k].TEXTO[0][0] = 'x';
  }
  EXPECT_EQ(1, Edit(2, 0, [&](TFormEditarSesion1& e) { e.reject(); }));
  EXPECT_EQ(Cp1252("Se ha alcanzado el límite de textos libres disponible (3000)"), ui->boxes.back().text);
}

// Cerrar gives an unplaced session of the indeterminate teacher "*" a
// teacher of its teacher-subject row.
TEST(SessionEditor, CerrarChoosesATeacherForAnIndeterminateOne) {
  platform::ScopedRecordingUi ui;
  const FeaturesSchool escuela = BuildFeaturesSchool();
  ASSERT_EQ(1, BuildSessionsFromLines());
  const int mus = RingsOfLine(escuela.lineaIndeterminada).at(0);
  ASSERT_EQ(model::Variable, model::Sesiones[mus].Profesor);
  ASSERT_EQ(model::SinValor, model::Sesiones[mus].ProfesorElegido);
  model::SesionEditada = mus;
  model::TextoEditado = model::TextoActual = -1;
  int editores = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto* e = qobject_cast<TFormEditarSesion1*>(&d);
    if (!e) return 0;
    ++editores;
    EXPECT_EQ(QStringLiteral("*"), e->labProfVar->text());
    e->BCerrar->click();
    return d.result();
  });
  views::EditarSesion(nullptr, model::Grupos, 0, 0, 0);
  EXPECT_EQ(1, editores);
  model::RecorrerAnillo(mus, [](int m) {
    EXPECT_TRUE(model::IndiceValido(model::Sesiones[m].ProfesorElegido)) << m;
    EXPECT_GE(model::Sesiones[m].ProfesorElegido, 0) << m;
    return true;
  });
  for (const auto& b : ui->boxes) ADD_FAILURE() << b.text;
}

// Pictures of both tabs of the editor, to look at (TESALUMA_CAPTURA names
// the file).
TEST_F(SessionEditorTest, DISABLED_Screenshot) {
  Place(CIE1A, 0, 0);
  Place(MAT1A, 1, 0);
  const char* ruta = std::getenv("TESALUMA_CAPTURA");
  const QString base = ruta ? QString::fromLocal8Bit(ruta) : QStringLiteral("session_editor.png");
  auto guardar = [&](QWidget& w, const char* sufijo) {
    QApplication::processEvents();
    QString nombre = base;
    nombre.replace(QStringLiteral(".png"), QString::fromLatin1(sufijo));
    EXPECT_TRUE(w.grab().save(nombre)) << nombre.toStdString();
  };
  Edit(0, 0, [&](TFormEditarSesion1& e) {
    e.resize(720, 520);
    guardar(e, "_editor_sesion.png");
    e.PageControl->setCurrentWidget(e.TabTextoLibre);
    e.CamposTexto->Lineas[0]->setCurrentText(QStringLiteral("Reunión de tutores"));
    e.CamposTexto->Lineas[1]->setCurrentText(QStringLiteral("Aula de música"));
    guardar(e, "_editor_texto.png");
    e.reject();
  });
}

}  // namespace
