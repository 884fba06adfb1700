/*
 * Builds the subject colour side panel: a frame with a pair of colour samples and a Color button.
 * The button runs the colour picker on the data-entry frame's current row, which writes the chosen
 * colours into that row and repaints the samples. PanelColorAsig keeps a single instance in
 * shell::FormColorNomAsg, creating it when that is null, and docks it on every call.
 */
#include "dataentry/subject_colour_panel.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "dataentry/data_frame.h"
#include "editors/colour_form.h"
#include "shell/panel_docking.h"
#include "platform/core/dbf_cursor.h"
#include "shell/main_window.h"

namespace editors {

TFormColorNomAsg::TFormColorNomAsg(QWidget* dueno) : QWidget(dueno) {
  setObjectName(QStringLiteral("FormColorNomAsg"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  v->addWidget(Panel1);
  auto* p = new QVBoxLayout(Panel1);
  p->addWidget(CrearMuestras(Panel1, "Panel2", "ShapeMuestra", "ShapeMuestraSolido", "LabelMuestra",
                             "LabelMuestraSolido", Muestras));
  Muestras.figura->FijarEstilo(7);
  BColorAsig = new QPushButton(QStringLiteral("Color"), Panel1);
  BColorAsig->setObjectName(QStringLiteral("BColorAsig"));
  p->addWidget(BColorAsig);
  p->addStretch(1);
  connect(BColorAsig, &QPushButton::clicked, this, &TFormColorNomAsg::BColorAsigClick);
}

TFormColorNomAsg::~TFormColorNomAsg() {
  // The global is cleared only while it still points here, so that Ocultar and PanelColorAsig
  // never reach a destroyed panel and a newer panel stored there is kept.
  if (shell::FormColorNomAsg == this) shell::FormColorNomAsg = nullptr;
}

void TFormColorNomAsg::PintarFila(const platform::DbfCursor& fila) { PintarMuestrasFila(Muestras, fila); }

void TFormColorNomAsg::BColorAsigClick() {
  platform::DbfCursor* ds = dataentry::MarcoDatos ? dataentry::MarcoDatos->DatasetActual : nullptr;
  // With no current dataset, or one that is closed or empty, there is no row to colour and the
  // picker is not shown.
  if (!ds || !ds->isOpen() || ds->isEmpty()) return;
  TColoresFila c;
  // A cancelled picker, or a row field that is no whole number, leaves the samples and the row
  // unchanged.
  if (!ElegirColoresFila(this, *ds, "SColorAsigHor", "Color de la asignatura en el horario", c)) return;
  Muestras.Pintar(c.fondo, c.estilo, c.letra);
}

TFormColorNomAsg* PanelColorAsig() {
  if (!shell::FormColorNomAsg) shell::FormColorNomAsg = new TFormColorNomAsg(shell::MainForm);
  // The stored pointer is cast back to the panel type. qobject_cast gives null if the object is of
  // another class.
  auto* panel = qobject_cast<TFormColorNomAsg*>(shell::FormColorNomAsg);
  // Docking runs on every call, not only when the panel is created.
  shell::AcoplarPanel(panel);
  return panel;
}

}  // namespace editors
