/*
 * Builds the find window and carries out its three buttons against whatever dataset and grid the
 * data-entry frame holds as current at the moment of each click. Objetivo resolves that target
 * again on every call and yields the field index of the grid's selected column. Opciones reads the
 * direction buttons and the two check boxes into a TOpcionesBuscar for the matching code in
 * find_replace. Searching moves the dataset; replacing overwrites the whole value of that field in
 * the current row, and "replace all" alternates the two with a bound taken from the row count.
 * Closing the window hides it without destroying it.
 */
#include "dataentry/find_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dataentry/core/find_replace.h"
#include "dataentry/data_frame.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "platform/qt_text.h"
#include "shell/core/translation.h"
#include "services/failure_texts.h"

namespace dataentry {

namespace {

// Sets the object name and returns the same pointer, so a control can be created, named and stored
// in one expression.
template <typename T>
T* Nombrado(T* w, const char* nombre) {
  w->setObjectName(QString::fromLatin1(nombre));
  return w;
}

}  // namespace

// A tool window that stays on top and is not modal, so the frame below can still be edited while
// it is open.
TFormBuscar::TFormBuscar(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormBuscar"));
  setWindowTitle(QStringLiteral("Buscar"));
  setModal(false);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  LBuscar = Nombrado(new QLabel(QStringLiteral("Buscar:"), this), "LBuscar");
  TextoBuscar = Nombrado(new QLineEdit(this), "TextoBuscar");
  LReemplazar = Nombrado(new QLabel(QStringLiteral("Reemplazar:"), this), "LReemplazar");
  TextoReemplazar = Nombrado(new QLineEdit(this), "TextoReemplazar");
  LBuscar->setBuddy(TextoBuscar);
  LReemplazar->setBuddy(TextoReemplazar);
  g->addWidget(LBuscar, 0, 0);
  g->addWidget(TextoBuscar, 0, 1);
  g->addWidget(LReemplazar, 1, 0);
  g->addWidget(TextoReemplazar, 1, 1);
  v->addLayout(g);

  auto* h = new QHBoxLayout;
  // The direction's two items are drawn as arrows: down goes forward.
  RBDireccion = Nombrado(new QGroupBox(QStringLiteral("Dirección"), this), "RBDireccion");
  auto* d = new QHBoxLayout(RBDireccion);
  RBDireccion0 = Nombrado(new QRadioButton(RBDireccion), "RBDireccion0");
  RBDireccion0->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  RBDireccion1 = Nombrado(new QRadioButton(RBDireccion), "RBDireccion1");
  RBDireccion1->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  // Forward is the starting direction; it is what Direccion reports as 0.
  RBDireccion0->setChecked(true);
  d->addWidget(RBDireccion0);
  d->addWidget(RBDireccion1);
  h->addWidget(RBDireccion);
  auto* opciones = new QVBoxLayout;
  CBPalabraCompleta = Nombrado(new QCheckBox(QStringLiteral("Palabra completa"), this), "CBPalabraCompleta");
  CBMayoMin = Nombrado(new QCheckBox(QStringLiteral("Mayúsculas o minúsculas"), this), "CBMayoMin");
  // The case option starts checked.
  CBMayoMin->setChecked(true);
  opciones->addWidget(CBPalabraCompleta);
  opciones->addWidget(CBMayoMin);
  h->addLayout(opciones);
  v->addLayout(h);

  auto* b = new QHBoxLayout;
  BBusca = Nombrado(new QPushButton(QStringLiteral("&Buscar"), this), "BBusca");
  BReemplazar = Nombrado(new QPushButton(QStringLiteral("&Reemplazar"), this), "BReemplazar");
  BReemplazaTodo = Nombrado(new QPushButton(QStringLiteral("Reemplazar &todo"), this), "BReemplazaTodo");
  // Pressing Enter in the window runs a search.
  BBusca->setDefault(true);
  b->addWidget(BBusca);
  b->addWidget(BReemplazar);
  b->addWidget(BReemplazaTodo);
  v->addLayout(b);
  connect(BBusca, &QPushButton::clicked, this, &TFormBuscar::BBuscaClick);
  connect(BReemplazar, &QPushButton::clicked, this, &TFormBuscar::BReemplazarClick);
  connect(BReemplazaTodo, &QPushButton::clicked, this, &TFormBuscar::ReemplazaTodo0Click);
}

int TFormBuscar::Direccion() const { return RBDireccion1->isChecked() ? 1 : 0; }

// Any index other than 1 selects forward.
void TFormBuscar::FijarDireccion(int indice) { (indice == 1 ? RBDireccion1 : RBDireccion0)->setChecked(true); }

namespace {

// Reads the controls at the moment of the call, so each search uses the options shown then.
TOpcionesBuscar Opciones(const TFormBuscar& f) {
  TOpcionesBuscar o;
  o.atras = f.Direccion() == 1;
  o.palabraCompleta = f.CBPalabraCompleta->isChecked();
  o.mayoMin = f.CBMayoMin->isChecked();
  return o;
}

// The frame's dataset and the field of its grid's selected column, when
// both exist.
bool Objetivo(platform::DbfCursor*& tabla, platform::DbGrid*& grid, int& campo) {
  // Returns false when there is no frame, no current dataset or grid, the dataset is closed, or
  // the grid's column is not a field of that dataset (fieldIndex below 0). The output parameters
  // may already be written when false is returned.
  TMarcoDatos* m = MarcoDatos;
  if (!m || !m->DatasetActual || !m->GridActual || !m->DatasetActual->isOpen()) return false;
  tabla = m->DatasetActual;
  grid = m->GridActual;
  campo = tabla->fieldIndex(grid->currentField().toStdString());
  return campo >= 0;
}

}  // namespace

// Both texts go through Cp1252 first, so the comparison works on the same bytes as the table and
// the search code.
int TFormBuscar::Coincide(const QString& celda, const QString& buscado) const {
  return dataentry::Coincide(platform::toCp1252(celda), platform::toCp1252(buscado), Opciones(*this)) ? 1 : 0;
}

int TFormBuscar::BuscarSiguiente() {
  platform::DbfCursor* t;
  platform::DbGrid* g;
  int campo;
  if (!Objetivo(t, g, campo)) return 0;
  const QString columna = g->currentField();
  // The dataset is moved by dataentry::BuscarSiguiente; this method only reads the result and then
  // fixes up the view.
  const bool hallado = dataentry::BuscarSiguiente(*t, campo, platform::toCp1252(TextoBuscar->text()), Opciones(*this));
  // Through the building column and back, so that the grid scrolls the
  // searched column into view.
  g->setCurrentField(QStringLiteral("EDIFICIO"));
  g->setCurrentField(columna);
  // Scrolls only when the grid has a valid current index.
  const QModelIndex i = g->currentIndex();
  if (i.isValid()) g->scrollTo(i);
  return hallado ? 1 : 0;
}

void TFormBuscar::BBuscaClick() {
  // The end-of-list message appears only when the search found nothing.
  if (BuscarSiguiente()) return;
  shell::MostrarAtencion(shell::TextoDeMensaje("SFinalLista", "Se ha llegado al final de la lista"));
}

namespace {

// The whole value of the field in the current row becomes the replacement;
// the grid or the next move posts the row. False (after saying why) when
// the table refuses the value.
bool ReemplazarActual(platform::DbfCursor& t, int campo, const QString& texto) {
  // Only DbfError is caught: the edit is cancelled and the failure reported. Any other exception
  // passes to the caller with the row still in edit.
  t.edit();
  try {
    t.setText(campo, platform::toCp1252(texto));
    return true;
  } catch (const platform::DbfError&) {
    t.cancel();
    shell::AvisarFallo(std::current_exception());
    return false;
  }
}

}  // namespace

void TFormBuscar::BReemplazarClick() {
  platform::DbfCursor* t;
  platform::DbGrid* g;
  int campo;
  // Replaces only when the dataset has a current row.
  if (Objetivo(t, g, campo) && t->currentRow() >= 0) ReemplazarActual(*t, campo, TextoReemplazar->text());
}

// The frame's target is checked again before each replacement, and the walk stops at the first
// refused value. With recordCount 5, the counter starts at 6, so there are at most six
// search-and-replace rounds.
void TFormBuscar::ReemplazaTodo0Click() {
  platform::DbfCursor* t;
  platform::DbGrid* g;
  int campo;
  if (!Objetivo(t, g, campo)) return;
  // A replaced row may move on in the table's order and be met again: the
  // walk ends after as many replacements as the table has rows.
  for (int vueltas = t->recordCount() + 1; vueltas > 0 && BuscarSiguiente(); --vueltas)
    if (!Objetivo(t, g, campo) || !ReemplazarActual(*t, campo, TextoReemplazar->text())) return;
}

void TFormBuscar::closeEvent(QCloseEvent* event) {
  // The close is refused and the window hidden instead, so the one instance and its settings
  // survive to be shown again.
  event->ignore();
  hide();
}

}  // namespace dataentry
