/*
 * Builds and runs the incidents viewer. MostrarIncidencias opens inciden.dbf through the data
 * module in NASIG order, builds a TFormIncidencias over that cursor, runs it modally and closes
 * the table once the dialog is gone. The form wraps the caller's cursor in a DbfItemModel shown by
 * a one-column, read-only grid on the TEXTO field. Its print button goes to the main window's
 * print command, or prints the current view when there is no main window. FormIncidencias points
 * at the dialog only while the modal run lasts.
 */
#include "printing/incidents_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/core/data_module_core.h"
#include "platform/core/dbf_cursor.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "platform/modal.h"
#include "printing/timetable_print.h"
#include "services/failure_texts.h"
#include "services/translation.h"
#include "shell/main_window.h"

namespace printing {

// Set and cleared by MostrarIncidencias around the modal run, so it never points at the stack
// dialog after that dialog is gone.
TFormIncidencias* FormIncidencias = nullptr;

// The cursor is held by reference, and the model reads its rows through it, so the caller must
// keep it open for the dialog's whole life.
TFormIncidencias::TFormIncidencias(platform::DbfCursor& tabla, QWidget* owner)
    : QDialog(owner), wwTableIncidencias(tabla) {
  setObjectName(QStringLiteral("FormIncidencias"));
  setWindowTitle(QStringLiteral("Incidencias en la generación"));
  auto* columna = new QVBoxLayout(this);
  Draw3D1 = new QWidget(this);
  Draw3D1->setObjectName(QStringLiteral("Draw3D1"));
  Draw3D1->setMinimumHeight(57);
  Draw3D1->setAutoFillBackground(true);
  Draw3D1->setStyleSheet(QStringLiteral("#Draw3D1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                        "stop:0 #c8d4f0, stop:1 #ffffff); }"));
  auto* arriba = new QHBoxLayout(Draw3D1);
  LDurante = new QLabel(QStringLiteral("Durante la generación se han producido algunas incidencias"), Draw3D1);
  LDurante->setObjectName(QStringLiteral("LDurante"));
  LDurante->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
  BImprimir = new QPushButton(QStringLiteral("&Imprimir"), Draw3D1);
  BImprimir->setObjectName(QStringLiteral("BImprimir"));
  BCerrar = new QPushButton(QStringLiteral("&Cerrar"), Draw3D1);
  BCerrar->setObjectName(QStringLiteral("BCerrar"));
  arriba->addWidget(LDurante, 1);
  arriba->addWidget(BImprimir);
  arriba->addWidget(BCerrar);
  columna->addWidget(Draw3D1);

  wwDBGrid1 = new platform::DbGrid(this);
  wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
  // The model is a child of the dialog and only reads the caller's cursor; it neither opens nor
  // closes the table.
  modelo_ = new platform::DbfItemModel(&wwTableIncidencias, this);
  wwDBGrid1->setDataModel(modelo_);
  wwDBGrid1->setColumns({{QStringLiteral("TEXTO"), 200, QStringLiteral("Advertencias")}});
  // The one column fills the view, whatever its width in characters: its
  // heading stays in sight, and a long warning wraps inside the window with
  // its row as tall as it needs.
  wwDBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  wwDBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  wwDBGrid1->setGridReadOnly(true);
  wwDBGrid1->setWordWrap(true);
  wwDBGrid1->setAlternatingRowColors(true);
  columna->addWidget(wwDBGrid1, 1);

  connect(BImprimir, &QPushButton::clicked, this, &TFormIncidencias::BImprimirClick);
  // Closing only accepts; MostrarIncidencias does not read the dialog's result.
  connect(BCerrar, &QPushButton::clicked, this, &QDialog::accept);
  resize(579, 279);
}

TFormIncidencias::~TFormIncidencias() {
  // Detaches the model from the grid first, so neither child refers to the other while Qt destroys
  // the dialog's children afterwards.
  if (wwDBGrid1) wwDBGrid1->setDataModel(nullptr);
}

void TFormIncidencias::BImprimirClick() {
  // With no main window, the current view is printed directly.
  if (shell::MainForm)
    shell::MainForm->FilePrint();
  else
    ImprimirVistaActual();
}

void MostrarIncidencias() {
  database::TModuloDatos* modulo = database::ModuloDatos;
  // With no data module there is nothing to open, and no message is shown.
  if (!modulo) return;
  platform::DbfCursor tabla(modulo->Database, "inciden.dbf");
  // If setting the index or opening the table throws, the exception's text is shown and no dialog
  // is built.
  try {
    tabla.setIndexName("NASIG");
    tabla.open();
  } catch (const std::exception& e) {
    shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()));
    return;
  }
  {
    // Translated before it is published and shown. The inner block ends the dialog's life, and
    // FormIncidencias is nulled just before that.
    TFormIncidencias visor(tabla, shell::MainForm);
    shell::TVentanaPrincipal::TraducirFormulario(&visor);
    FormIncidencias = &visor;
    platform::execModal(visor);
    FormIncidencias = nullptr;
  }
  // The table closes only after the dialog, and with it the model reading the table, has been
  // destroyed.
  tabla.close();
}

}  // namespace printing
