/*
 * Inserts or deletes one hour of every day, or one whole day, of the timetable. The constructor
 * fills two lists with 1 to NumHoras + 1 and 1 to NumDias + 1. It also records the current counts
 * in horas_ and dias_ and recounts the free texts in use. Each button reads its list's number and
 * runs the grid_shape operation on the zero-based index n - 1, then hands the result to Terminar.
 * Terminar closes with ResultadoCancelar when the operation returned false. Otherwise it marks the
 * file modified if the counts differ from those recorded, and closes with ResultadoOK.
 */
#include "shell/structure_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "model/free_texts.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/general_parameters.h"
#include "shell/core/document_state.h"
#include "shell/core/grid_shape.h"

namespace shell {

namespace {

// Serves any widget built from (text, parent), here QLabel and QPushButton.
template <typename T>
T* Control(QWidget* owner, const char* nombre, const QString& texto) {
  auto* w = new T(texto, owner);
  w->setObjectName(QString::fromLatin1(nombre));
  return w;
}

// Entry i shows the text of i + 1; Numero reads the number back from that text, not from the
// index.
QComboBox* Lista(QWidget* owner, const char* nombre, int hasta) {
  auto* c = new QComboBox(owner);
  c->setObjectName(QString::fromLatin1(nombre));
  for (int n = 1; n <= hasta; ++n) c->addItem(QString::number(n));
  c->setCurrentIndex(0);
  return c;
}

}  // namespace

TFormModifEstructHorario::TFormModifEstructHorario(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormModifEstructHorario"));
  setWindowTitle(QStringLiteral("Modificar la estructura del horario"));
  auto* grid = new QGridLayout(this);
  LTexto = Control<QLabel>(this, "LTexto",
                           QStringLiteral("Puede cambiar  el número de días y de horas, pero tenga en cuenta que "
                                          "algunas sesiones pueden ser  quitadas. Es conveniente guardar el "
                                          "archivo antes de ejecutar esta acción"));
  LTexto->setWordWrap(true);
  LTexto->setMinimumWidth(360);
  grid->addWidget(LTexto, 0, 0, 1, 4);
  // The last entry of each list stands for a new hour or day at the end.
  CBHora = Lista(this, "CBHora", model::NumHoras + 1);
  CBDia = Lista(this, "CBDia", model::NumDias + 1);
  BInsertarHora = Control<QPushButton>(this, "BInsertarHora", QStringLiteral("Insertar "));
  BEliminarHora = Control<QPushButton>(this, "BEliminarHora", QStringLiteral("Eliminar"));
  BInsertarDia = Control<QPushButton>(this, "BInsertarDia", QStringLiteral("Insertar "));
  BEliminarDia = Control<QPushButton>(this, "BEliminarDia", QStringLiteral("Eliminar"));
  BCancelar = Control<QPushButton>(this, "BCancelar", QStringLiteral("Cancelar"));
  grid->addWidget(Control<QLabel>(this, "LHora", QStringLiteral("Hora:")), 1, 0);
  grid->addWidget(CBHora, 1, 1);
  grid->addWidget(BInsertarHora, 1, 2);
  grid->addWidget(BEliminarHora, 1, 3);
  grid->addWidget(Control<QLabel>(this, "LDia", QStringLiteral("Dia:")), 2, 0);
  grid->addWidget(CBDia, 2, 1);
  grid->addWidget(BInsertarDia, 2, 2);
  grid->addWidget(BEliminarDia, 2, 3);
  grid->addWidget(BCancelar, 3, 3);
  connect(BInsertarHora, &QPushButton::clicked, this, &TFormModifEstructHorario::BInsertarHoraClick);
  connect(BEliminarHora, &QPushButton::clicked, this, &TFormModifEstructHorario::BEliminarHoraClick);
  connect(BInsertarDia, &QPushButton::clicked, this, &TFormModifEstructHorario::BInsertarDiaClick);
  connect(BEliminarDia, &QPushButton::clicked, this, &TFormModifEstructHorario::BEliminarDiaClick);
  // Cancelar closes with the program's ResultadoCancelar code, the same one Terminar uses.
  connect(BCancelar, &QPushButton::clicked, this, [this] { done(ResultadoCancelar); });
  // The shape at opening; Terminar compares against it to tell whether an operation changed
  // anything.
  horas_ = model::NumHoras;
  dias_ = model::NumDias;
  // Free texts in use, recounted.
  model::NumTextosLibres = model::TextosLibresEnUso();
}

void TFormModifEstructHorario::Terminar(bool hecho) {
  if (!hecho) {
    // Cancelled at the question: everything stays as it was.
    done(ResultadoCancelar);
    return;
  }
  // An operation that returned true but left both counts as they were closes with OK without
  // marking the document changed.
  if (model::NumHoras != horas_ || model::NumDias != dias_) ArchivoModificado = 1;
  done(ResultadoOK);
}

int TFormModifEstructHorario::Numero(const QComboBox* lista) {
  bool ok = false;
  const int n = lista->currentText().toInt(&ok);
  // Text that is not a number gives 0.
  return ok ? n : 0;
}

void TFormModifEstructHorario::BInsertarHoraClick() {
  const int n = Numero(CBHora);
  // A 0 from Numero skips the operation and counts as done, so the dialog closes with OK and
  // nothing is marked; otherwise "3" acts on index 2.
  Terminar(!n || InsertarHora(n - 1));
}

void TFormModifEstructHorario::BEliminarHoraClick() {
  const int n = Numero(CBHora);
  Terminar(!n || EliminarHora(n - 1));
}

void TFormModifEstructHorario::BInsertarDiaClick() {
  const int n = Numero(CBDia);
  Terminar(!n || InsertarDia(n - 1));
}

void TFormModifEstructHorario::BEliminarDiaClick() {
  const int n = Numero(CBDia);
  Terminar(!n || EliminarDia(n - 1));
}

}  // namespace shell
