// The page-header designer of the print selection dialog and the cell
// layout designer, driven through their widgets: placing, moving, resizing
// and removing elements, the defaults, what OK writes and what Cancel keeps.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/tables.h"
#include "platform/core/binary_io.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "platform/radio_group.h"
#include "platform/size_control.h"
#include "printing/cell_designer_form.h"
#include "printing/print_fixture.h"
#include "printing/print_selection_form.h"
#include "printing/timetable_print.h"
#include "shell/about_form.h"
#include "shell/core/settings_file.h"
#include "support/entity_tables.h"
#include "support/print_checks.h"
#include "support/small_schools.h"
#include "views/solution_view.h"
#include "views/view_services.h"

namespace {

using printing::TDisenadorElementos;
using printing::TFormConfCelda;
using printing::TFormSelecImprimir;

using testsupport::Codigo;

// Sends one mouse event straight to the widget with sendEvent, so it is handled at once and not
// queued. The point arrives in global coordinates and is mapped back into w, so a caller can hand
// the same global point to press, move and release. The event's button is always the left one;
// press and move report it held and release reports no buttons, as a real release would.
void Raton(QWidget* w, QEvent::Type tipo, QPoint global) {
  const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent ev(tipo, QPointF(w->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, botones, Qt::NoModifier);
  QApplication::sendEvent(w, &ev);
}
// A click at a point local to w: press and release at the same global point, with no move in
// between.
void Pulsar(QWidget* w, QPoint p) {
  const QPoint g = w->mapToGlobal(p);
  Raton(w, QEvent::MouseButtonPress, g);
  Raton(w, QEvent::MouseButtonRelease, g);
}
// Presses at the local point p, then moves and releases at p shifted by d, so a drag of {24, 0}
// from {5, 5} ends 24 pixels to the right. All three events go to w itself, not to whatever widget
// lies under the end point.
void Arrastrar(QWidget* w, QPoint p, QPoint d) {
  const QPoint g = w->mapToGlobal(p);
  Raton(w, QEvent::MouseButtonPress, g);
  Raton(w, QEvent::MouseMove, g + d);
  Raton(w, QEvent::MouseButtonRelease, g + d);
}

// Places an element: its button, then a click on the panel.
void Colocar(TDisenadorElementos& d, const char* boton, QPoint donde) {
  // Clicking the element button arms the designer to place that kind; the panel click that follows
  // drops the element at donde, in panel coordinates.
  d.findChild<QPushButton*>(QString::fromLatin1(boton))->click();
  Pulsar(d.PanelCelda, donde);
}

// Counts the occupied slots by adding the designer's per-slot EnUso flag over all
// shell::NumElementosVista slots.
int EnUso(const TDisenadorElementos& d) {
  int n = 0;
  for (int k = 0; k < shell::NumElementosVista; ++k) n += d.EnUso(k);
  return n;
}

// Each test starts from PrintTest's setup, then builds the tiny school, then resets the view
// records with FijarConfiguracionPorDefecto(false), so the records the tests change start from
// their defaults.
class DesignerTest : public testsupport::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    testsupport::BuildTinySchool();
    shell::FijarConfiguracionPorDefecto(false);
  }
};

// --- The page-header designer.

TEST_F(DesignerTest, TheHeaderTakesTenElementsAtMost) {
  TFormSelecImprimir d(nullptr, &shell::ConfigProfe);
  d.show();
  // The default teacher header leaves two free slots, so the two placements below reach the cap of
  // ten.
  ASSERT_EQ(EnUso(d), 8);  // the default teacher header
  Colocar(d, "BTitulo", {300, 10});
  Colocar(d, "BPagina", {400, 10});
  ASSERT_EQ(EnUso(d), 10);
  // With every slot full, an element button does not arm placement: ElementoEnColocacion stays -1
  // and the button does not stay down, so the next panel click adds nothing.
  d.BPagina->click();
  EXPECT_EQ(d.ElementoEnColocacion, -1);
  EXPECT_FALSE(d.BPagina->isChecked());
  Pulsar(d.PanelCelda, {500, 10});
  EXPECT_EQ(EnUso(d), 10);
}

TEST_F(DesignerTest, OkWritesTheHeaderCodesRectanglesAndFonts) {
  shell::TConfigVista& c = shell::ConfigGrupo;
  // A code that matches no element kind: the form treats slot 8 as empty, and OK writes "." back
  // for it.
  std::strcpy(c.CodigosElementoCabecera[8], "Zz");  // no kind: empty, stored back as "."
  TFormSelecImprimir d(nullptr, &c);
  d.show();
  EXPECT_FALSE(d.EnUso(8));
  // A new "Título" dropped at (300, 50) takes the first free slot, 4.
  std::strcpy(c.CodigosElementoCabecera[4], ".");
  // The form read the codes when it was built, so after editing the record it has to reload them
  // here; otherwise slot 4 would still show its old element.
  d.MostrarCabecera();
  Colocar(d, "BTitulo", {300, 50});
  ASSERT_TRUE(d.EnUso(4));
  EXPECT_EQ(d.Elementos[4]->text(), QString::fromUtf8("Título"));
  // The page number moved 24 right and resized, a font chosen by name.
  Arrastrar(d.Elementos[3], {5, 5}, {24, 0});
  ASSERT_EQ(d.SizeControl1->target(), d.Elementos[3]);
  EXPECT_TRUE(d.BBorrar->isEnabled());
  // The size applies to the selected element; header fonts sit after the first 11 entries of
  // Fuentes, hence index 11 + 3 below.
  d.FontSizeCombo->setCurrentText(QStringLiteral("14"));
  const QRect pagina = d.Elementos[3]->geometry();
  d.BOK->click();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(Codigo(c.CodigosElementoCabecera[4]), "Tit");
  EXPECT_EQ(c.RectElementoCabecera[4].Left, 300);
  EXPECT_EQ(c.RectElementoCabecera[4].Top, 50);
  EXPECT_EQ(Codigo(c.CodigosElementoCabecera[3]), "Pag");
  EXPECT_EQ(c.RectElementoCabecera[3].Left, 224);  // from 200
  EXPECT_EQ(c.RectElementoCabecera[3].Right, pagina.x() + pagina.width());
  EXPECT_EQ(c.Fuentes[11 + 3].Tamano, 14);
  EXPECT_EQ(Codigo(c.CodigosElementoCabecera[8]), ".");
  // OK also writes the panel size, which was not touched here.
  EXPECT_EQ(c.AnchoCabecera, 700);
  EXPECT_EQ(c.AltoCabecera, 80);
}

TEST_F(DesignerTest, TheProductLabelStaysAndTheCentreOnlyResizes) {
  TFormSelecImprimir d(nullptr, &shell::ConfigProfe);
  d.show();
  // Clicking the product label does not select it, so it can be neither moved nor resized.
  Pulsar(d.Elementos[0], {3, 3});  // "XQM"
  EXPECT_NE(d.SizeControl1->target(), d.Elementos[0]);
  // The centre is dragged 40 right and 10 down yet stays at (120, 0): it can be selected and
  // resized but not moved, has a minimum of 100 by 18 and cannot be deleted.
  Arrastrar(d.Elementos[1], {3, 3}, {40, 10});  // "Cen"
  EXPECT_EQ(d.SizeControl1->target(), d.Elementos[1]);
  EXPECT_EQ(d.Elementos[1]->pos(), QPoint(120, 0));
  EXPECT_FALSE(d.SizeControl1->canMove());
  EXPECT_EQ(d.SizeControl1->minimumSize(), QSize(100, 18));
  EXPECT_FALSE(d.BBorrar->isEnabled());
  // The panel may be resized, not moved, down to 400 x 40.
  Pulsar(d.PanelCelda, {650, 70});
  EXPECT_EQ(d.SizeControl1->target(), d.PanelCelda);
  EXPECT_FALSE(d.BFuente->isEnabled());
  EXPECT_EQ(d.SizeControl1->minimumSize(), QSize(400, 40));
}

TEST_F(DesignerTest, DeleteAndDefaultsStayInTheRecordAfterCancel) {
  shell::TConfigVista& c = shell::ConfigProfe;
  {
    TFormSelecImprimir d(nullptr, &c);
    d.show();
    Pulsar(d.Elementos[2], {3, 3});  // "Tit"
    d.BBorrar->click();
    EXPECT_FALSE(d.EnUso(2));
    // Delete writes the record at once, so Cancel does not bring the element back: its code
    // becomes "." while its rectangle keeps its values.
    d.BCancelar->click();
  }
  EXPECT_EQ(Codigo(c.CodigosElementoCabecera[2]), ".");
  EXPECT_EQ(c.RectElementoCabecera[2].Right, 150);  // the rectangle stays

  c.MargenIzquierdo = 25;
  std::strcpy(c.CodigosElementoCabecera[5], ".");
  {
    TFormSelecImprimir d(nullptr, &c);
    // Defaults also writes the record at once: after Cancel the header codes, the left margin of
    // 10 and TablaVista are the defaults.
    d.BDefecto->click();
    d.BCancelar->click();
  }
  EXPECT_EQ(Codigo(c.CodigosElementoCabecera[2]), "Tit");
  EXPECT_EQ(Codigo(c.CodigosElementoCabecera[5]), "Abr");
  EXPECT_FLOAT_EQ(c.MargenIzquierdo, 10);
  EXPECT_EQ(c.TablaVista, &model::Profesores);

  // Defaults then OK: the default header, and the paper the form shows.
  c.MargenIzquierdo = 25;
  c.IndicePapel = 6;
  {
    TFormSelecImprimir d(nullptr, &c);
    d.BDefecto->click();
    // Here the margin and paper index come from the form's edits, loaded before Defaults was
    // clicked, so 25 and 6 survive while the header codes are reset.
    d.BOK->click();
  }
  EXPECT_EQ(Codigo(c.CodigosElementoCabecera[2]), "Tit");
  EXPECT_FLOAT_EQ(c.MargenIzquierdo, 25);
  EXPECT_EQ(c.IndicePapel, 6);
}

TEST_F(DesignerTest, AWrongNumberWritesNothingAndSaysWhich) {
  shell::TConfigVista& c = shell::ConfigProfe;
  // A copy of the whole record, kept to compare field by field after the rejected OK.
  const shell::TConfigVista antes = c;
  TFormSelecImprimir d(nullptr, &c);
  d.show();
  d.CBBorrador->setChecked(true);
  // A decimal comma; the second OK shows it is read as 250.5.
  d.EditAncho->setText(QStringLiteral("250,5"));
  d.EditColumnas->setText(QStringLiteral("2"));
  d.EditMargenDer->setText(QStringLiteral("diez"));
  Pulsar(d.Elementos[2], {3, 3});
  d.BBorrar->click();  // written at once, as always
  d.BOK->click();
  EXPECT_NE(d.result(), QDialog::Accepted);
  // Exactly one message box is recorded, and it quotes the text that is not a number.
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("'diez'"), std::string::npos);
  // Focus moves to the offending edit; the alternative covers the case where the window is not
  // active and focus cannot be checked.
  EXPECT_TRUE(d.EditMargenDer->hasFocus() || !d.isActiveWindow());
  // Nothing of the form reached the record.
  EXPECT_EQ(c.Borrador, antes.Borrador);
  EXPECT_FLOAT_EQ(c.AnchoPapel, antes.AnchoPapel);
  EXPECT_EQ(c.Columnas, antes.Columnas);
  EXPECT_EQ(c.AltoCabecera, antes.AltoCabecera);
  EXPECT_EQ(Codigo(c.CodigosElementoCabecera[3]), "Pag");

  // Once the margin is corrected, the same form's OK writes everything it holds.
  d.EditMargenDer->setText(QStringLiteral("12"));
  d.BOK->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(c.Borrador, 1);
  EXPECT_EQ(c.Color, 0);  // draft prints without colour
  EXPECT_FLOAT_EQ(c.AnchoPapel, 250.5f);
  EXPECT_EQ(c.Columnas, 2);
  EXPECT_FLOAT_EQ(c.MargenDerecho, 12);
}

TEST_F(DesignerTest, PaperRowsShowTheirSizeTurnedForLandscape) {
  TFormSelecImprimir d(nullptr, &shell::ConfigGrupo);
  // Landscape on row 6 swaps that row's width and height, giving 420 by 297; row 0 in portrait
  // gives a width of 210.
  d.CBTamPapel->setCurrentIndex(6);
  d.RGOrienta->item(1)->click();
  EXPECT_EQ(d.EditAncho->text(), "420");
  EXPECT_EQ(d.EditAlto->text(), "297");
  d.CBTamPapel->setCurrentIndex(0);
  d.RGOrienta->item(0)->click();
  EXPECT_EQ(d.EditAncho->text(), "210");
  // One row for each of printing::NumTamanosPapel paper sizes.
  EXPECT_EQ(d.CBTamPapel->count(), printing::NumTamanosPapel);
}

TEST_F(DesignerTest, WhatTheDialogOffersFollowsTheViewKind) {
  // The title and the visible controls for each view record. isVisibleTo asks relative to the
  // dialog, so the forms need no show(). CBHorActual follows the same flag as BNumero.
  struct Caso {
    shell::TConfigVista* c;
    const char* titulo;
    bool departamento, numero, tutor, ajustar;
  } const casos[] = {
      {&shell::ConfigProfe, "Selección de profesores", true, true, true, true},
      {&shell::ConfigGrupo, "Selección de grupos", false, true, true, true},
      {&shell::ConfigProfes, "Selección de horarios de profesores", true, false, false, false},
      {&shell::ConfigAulas, "Selección de horarios de aulas", false, false, false, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.titulo);
    TFormSelecImprimir d(nullptr, k.c);
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8(k.titulo));
    EXPECT_EQ(d.EdDepart->isVisibleTo(&d), k.departamento);
    EXPECT_EQ(d.BNumero->isVisibleTo(&d), k.numero);
    EXPECT_EQ(d.BTutor->isVisibleTo(&d), k.tutor);
    EXPECT_EQ(d.CBAjustarCeldas->isVisibleTo(&d), k.ajustar);
    EXPECT_EQ(d.CBHorActual->isVisibleTo(&d), k.numero);
    // The department combo starts empty for every view kind.
    EXPECT_TRUE(d.EdDepart->currentText().isEmpty());
  }
  // A stored element of a kind the all-views dialog offers no button for
  // still shows, with no caption, and stays after OK.
  std::strcpy(shell::ConfigProfes.CodigosElementoCabecera[6], "Nom");
  TFormSelecImprimir d(nullptr, &shell::ConfigProfes);
  EXPECT_TRUE(d.EnUso(6));
  EXPECT_TRUE(d.Elementos[6]->text().isEmpty());
  d.BOK->click();
  EXPECT_EQ(Codigo(shell::ConfigProfes.CodigosElementoCabecera[6]), "Nom");
}

TEST_F(DesignerTest, TheChoicesOfThePrintoutAreReadFromTheDialog) {
  TFormSelecImprimir d(nullptr, &shell::ConfigProfe);
  d.CBHorActual->setChecked(true);
  d.EdDesde->setText(QStringLiteral("2"));
  // "x" is not a number and is read as 0; the abbreviations lose their trailing blanks and are
  // wrapped in commas, and the department is trimmed.
  d.EdHasta->setText(QStringLiteral("x"));
  d.EdAbrevHorarios->setText(QStringLiteral("PR1,PR2  "));
  d.EdDepart->setEditText(QStringLiteral("Ciencias "));
  d.RGOrienta->setItemIndex(1);
  d.EditAncho->setText(QStringLiteral("297"));
  printing::TSeleccionImpresion s;
  // The second argument says whether the printout has a current one; with true the checked
  // CBHorActual gives SoloActual 1.
  d.CopiarSeleccion(s, true);
  EXPECT_EQ(s.SoloActual, 1);
  EXPECT_EQ(s.Desde, 2);
  EXPECT_EQ(s.Hasta, 0);
  EXPECT_STREQ(s.Abreviaturas, ",PR1,PR2,");
  EXPECT_STREQ(s.Departamento, "Ciencias");
  EXPECT_EQ(s.Orientacion, 1);
  EXPECT_FLOAT_EQ(s.Ancho, 297);
  // The left margin is the default set up in SetUp, untouched by the dialog.
  EXPECT_FLOAT_EQ(s.MargenIzquierdo, 10);
  d.CopiarSeleccion(s, false);  // the all-timetables printout has no "current one"
  EXPECT_EQ(s.SoloActual, 0);
  EXPECT_EQ(d.EdAbrevHorarios->maxLength(), printing::MaxAbreviaturasEscritas);
}

// The record survives the settings file unchanged, byte for byte.
TEST_F(DesignerTest, AnEditedRecordRoundTripsThroughTheSettingsFile) {
  shell::TConfigVista& c = shell::ConfigAula;
  {
    TFormSelecImprimir d(nullptr, &c);
    d.show();
    // Both dialogs change the record and are closed with OK, so the header and the cell both hold
    // values that are not defaults before saving.
    Colocar(d, "BTutor", {320, 40});
    d.EditAncho->setText(QStringLiteral("215,9"));
    d.BOK->click();
  }
  {
    TFormConfCelda d(nullptr, &c);
    d.show();
    Colocar(d, "BHoraInicio", {60, 2});
    d.SpinNLin->setValue(3);
    d.BOK->click();
  }
  // Save, check the block is exactly TamBloqueVista bytes, read it into a fresh record and save
  // again; equal bytes show that reading and writing cover the same fields in the same order.
  platform::BinaryWriter w;
  shell::GuardarConfigVista(w, c);
  const std::string bytes = w.take();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(shell::TamBloqueVista));
  shell::TConfigVista leida;
  platform::BinaryReader r(bytes);
  shell::LeerConfigVista(r, leida);
  platform::BinaryWriter w2;
  shell::GuardarConfigVista(w2, leida);
  EXPECT_EQ(w2.take(), bytes);
  EXPECT_EQ(leida.LineasCelda, 3);
  EXPECT_FLOAT_EQ(leida.AnchoPapel, 215.9f);
  // Field by field as well, with the slot index in the message, so a mismatch points at its slot.
  for (int k = 0; k < shell::NumElementosVista; ++k) {
    EXPECT_EQ(Codigo(leida.CodigosElementoCabecera[k]), Codigo(c.CodigosElementoCabecera[k])) << k;
    EXPECT_EQ(Codigo(leida.CodigosElementoCelda[k]), Codigo(c.CodigosElementoCelda[k])) << k;
    EXPECT_EQ(leida.RectElementoCelda[k].Right, c.RectElementoCelda[k].Right) << k;
    EXPECT_EQ(leida.Fuentes[k], c.Fuentes[k]) << k;
  }
}

// --- The cell layout designer.

TEST_F(DesignerTest, TheCellTakesTenElementsAndNoButtonStaysDown) {
  TFormConfCelda d(nullptr, &shell::ConfigGrupo);
  d.show();
  // The group view's default cell leaves eight free slots, one for each of the buttons below.
  ASSERT_EQ(EnUso(d), 2);  // group views: subject and teacher
  const char* botones[] = {"BPreferencias", "BAbrevAula", "BNombreAula", "BEdificio",
                           "BConexion",     "BDuracion",  "BNumAlum",    "BHora"};
  for (const char* b : botones) Colocar(d, b, {4, 2});
  ASSERT_EQ(EnUso(d), 10);
  // BCurso, clicked with every slot full, is not armed, and after it no element button is left
  // down.
  d.findChild<QPushButton*>(QStringLiteral("BCurso"))->click();
  EXPECT_EQ(d.ElementoEnColocacion, -1);
  for (QPushButton* b : d.BotonesElemento) EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
}

TEST_F(DesignerTest, TheStartTimeButtonStoresHoraAndTheHourButtonHorD) {
  shell::TConfigVista& c = shell::ConfigProfe;
  TFormConfCelda d(nullptr, &c);
  d.show();
  Colocar(d, "BHoraInicio", {50, 3});
  Colocar(d, "BHora", {10, 3});
  // Dropped where pressed, not on the grid; moved on the grid of 8.
  EXPECT_EQ(d.Elementos[1]->pos(), QPoint(50, 3));
  EXPECT_EQ(d.Elementos[1]->text(), "HORA DE INICIO");
  // A drag of 13 from x 10 ends on a multiple of 8.
  Arrastrar(d.Elementos[3], {2, 2}, {13, 0});
  EXPECT_EQ(d.Elementos[3]->x() % 8, 0);
  d.BOK->click();
  EXPECT_EQ(Codigo(c.CodigosElementoCelda[1]), "Hora");
  EXPECT_EQ(Codigo(c.CodigosElementoCelda[3]), "HorD");
  EXPECT_EQ(c.RectElementoCelda[1].Left, 50);
  // Right is Left plus the element's width on the panel.
  EXPECT_EQ(c.RectElementoCelda[1].Right, 50 + d.Elementos[1]->width());
}

TEST_F(DesignerTest, CellDeleteAndDefaultsStayAfterCancelAndOkKeepsTheDialogsSwitches) {
  shell::TConfigVista& c = shell::ConfigProfe;
  // Kept so the rectangle can be compared after the deletion is cancelled.
  const shell::TRectVista rect = c.RectElementoCelda[2];
  {
    TFormConfCelda d(nullptr, &c);
    d.show();
    Pulsar(d.Elementos[2], {3, 3});
    ASSERT_EQ(d.SizeControl1->target(), d.Elementos[2]);
    d.BBorrar->click();
    d.BCancelar->click();
  }
  EXPECT_EQ(Codigo(c.CodigosElementoCelda[2]), ".");
  EXPECT_EQ(c.RectElementoCelda[2].Right, rect.Right);

  c.LineasCelda = 4;
  c.AnchoCelda = 300;
  {
    TFormConfCelda d(nullptr, &c);
    // The large model makes the cell 204 wide with 2 lines and puts the group code in slot 2
    // beside the subject, ending at 200.
    d.BDefecto2->click();  // the large model, then Cancel
    d.BCancelar->click();
  }
  EXPECT_EQ(c.AnchoCelda, 204);
  EXPECT_EQ(c.LineasCelda, 2);
  EXPECT_EQ(Codigo(c.CodigosElementoCelda[2]), "Gr");
  EXPECT_EQ(c.RectElementoCelda[2].Right, 200);  // beside the subject

  c.LineasCelda = 4;
  {
    TFormConfCelda d(nullptr, &c);
    d.CBRepEnCadaCelda->setChecked(true);
    // The small model makes the cell 104 wide with slot 2 under the subject, but OK stores the
    // line count of 4 the spin box showed, plus the checkbox state.
    d.BDefecto->click();  // the small model, then OK
    d.BOK->click();
  }
  EXPECT_EQ(c.AnchoCelda, 104);
  EXPECT_EQ(c.RectElementoCelda[2].Right, 100);
  EXPECT_EQ(c.RectElementoCelda[2].Top, c.RectElementoCelda[0].Bottom);  // under the subject
  EXPECT_EQ(c.LineasCelda, 4);  // as the dialog showed it
  EXPECT_EQ(c.RepetirEnCadaCelda, 1);
}

TEST_F(DesignerTest, TheCellLoadsWithItsFallbacksAndStoresWhatItShows) {
  shell::TConfigVista& c = shell::ConfigAulas;
  // A line height of 5 and a cell width of 0 load as a 150 by 25 panel, and OK writes those two
  // numbers back; "as4" matches no kind exactly, so slot 1 loads empty and is stored as ".".
  c.AltoLinea = 5;
  c.AnchoCelda = 0;
  std::strcpy(c.CodigosElementoCelda[1], "as4");  // kinds match exactly
  c.HoraDesde = 4;
  c.HoraHasta = 2;
  TFormConfCelda d(nullptr, &c);
  d.show();
  EXPECT_EQ(d.PanelCelda->size(), QSize(150, 25));
  EXPECT_FALSE(d.EnUso(1));
  // The room-timetable view hides the hours-column and group-accumulation switches; the teachers'
  // timetable view below shows accumulation.
  EXPECT_FALSE(d.CBOcultarColumnaHoras->isVisibleTo(&d));
  EXPECT_FALSE(d.CBAcumularGrupos->isVisibleTo(&d));
  EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Configuración de celda de Aulas"));
  d.BOK->click();
  EXPECT_EQ(c.AltoLinea, 25);
  EXPECT_EQ(c.AnchoCelda, 150);
  EXPECT_EQ(Codigo(c.CodigosElementoCelda[1]), ".");
  EXPECT_EQ(c.HoraDesde, 4);  // a last hour before the first is kept as typed
  EXPECT_EQ(c.HoraHasta, 2);

  TFormConfCelda p(nullptr, &shell::ConfigProfes);
  p.show();
  EXPECT_TRUE(p.CBAcumularGrupos->isVisibleTo(&p));
  // The small model is the same for both group views.
  TFormConfCelda g(nullptr, &shell::ConfigGrupos);
  g.BDefecto->click();
  EXPECT_EQ(shell::ConfigGrupos.RectElementoCelda[0].Right, 100);
  TFormConfCelda g1(nullptr, &shell::ConfigGrupo);
  g1.BDefecto->click();
  EXPECT_EQ(shell::ConfigGrupo.RectElementoCelda[0].Right, 100);
}

// The solution view's "Conf. celda" opens the designer on its page's record.
TEST_F(DesignerTest, TheViewsCellCommandOpensTheDesigner) {
  // The view needs the entity tables, a solution and the printing services installed before its
  // menu offers the cell command.
  testsupport::FillEntityTables();
  model::HaySolucion = 1;
  printing::InstalarImpresion();
  auto vista = std::make_unique<views::TMarcoSoluc>();
  vista->show();
  vista->PageControl->setCurrentWidget(vista->TabGrupo);
  QString titulo;
  // Every dialog but the cell designer is rejected; the designer gets 3 lines and OK.
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto* c = qobject_cast<TFormConfCelda*>(&d);
    if (!c) return static_cast<int>(QDialog::Rejected);
    titulo = c->windowTitle();
    c->SpinNLin->setValue(3);
    c->BOK->click();
    return c->result();
  });
  QAction* item = vista->Item("MConfigurarcelda");
  // Runs the popup's handler so the command's enabled state is set before it is checked and
  // triggered.
  vista->PopupMenuSolPopup();
  ASSERT_TRUE(item && item->isEnabled());
  item->trigger();
  // The Grupo tab is current, so the designer opens on ConfigGrupo.
  EXPECT_EQ(titulo, QString::fromUtf8("Configuración de celda de Grupo"));
  EXPECT_EQ(shell::ConfigGrupo.LineasCelda, 3);
  // The view is destroyed and Servicios emptied, so no later test sees what this one left there.
  vista.reset();
  views::Servicios = {};
}

}  // namespace

namespace {

// Pictures of both dialogs over the showcase school, for a person to look
// at: run with TESALUMA_CAPTURAS naming a folder (under Xvfb for the real
// look).
TEST_F(DesignerTest, LookOfTheDesigners) {
  const char* carpeta = std::getenv("TESALUMA_CAPTURAS");
  // Skipped unless the folder is named, so normal runs write no files.
  if (!carpeta) GTEST_SKIP() << "TESALUMA_CAPTURAS not set";
  // A shared global that the header picture shows; it is cleared at the end.
  shell::NombreCentro = "IES Sierra de la Luz";
  {
    TFormSelecImprimir d(nullptr, &shell::ConfigProfe);
    d.show();
    QApplication::processEvents();
    // Selecting an element shows the size handles in the picture; processEvents lets the window
    // paint before grab.
    Pulsar(d.Elementos[3], {3, 3});
    QApplication::processEvents();
    d.grab().save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/selec_imprimir.png"));
  }
  {
    TFormConfCelda d(nullptr, &shell::ConfigProfe);
    d.show();
    QApplication::processEvents();
    Pulsar(d.Elementos[0], {3, 3});
    QApplication::processEvents();
    d.grab().save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/conf_celda.png"));
  }
  shell::NombreCentro.clear();
}

}  // namespace
