/*
 * Builds the navigator bar of single-entity tabs and the search dialog it opens. Each of the bar's
 * tool buttons calls one move on a DbfCursor that is set later through FijarTabla. The search
 * button instead calls the Buscar callback the owner supplies. While no open cursor is set, every
 * move does nothing. TDialogoBuscar shows a cursor's rows through a DbfItemModel and keeps the
 * cursor's current row in step with the grid's selection, so after accept FilaElegida reads the
 * chosen row straight from the cursor.
 */
#include "views/entity_navigator.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/dbf_item_model.h"
#include "platform/qt_text.h"

namespace views {

TNavegadorEntidad::TNavegadorEntidad(const QString& nombre, const QStringList& pistas, QWidget* parent)
    : QWidget(parent) {
  setObjectName(nombre);
  auto* capa = new QHBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(1);
  struct Boton {
    const char* sufijo;
    const char* texto;
    void (TNavegadorEntidad::*accion)();
  };
  // The order of this table is the button order, so Boton(i) and pistas[i] refer to the same
  // entry. Search has no member action; its behaviour comes from the Buscar callback.
  static const Boton botones[] = {
      {"Primero", "|<", &TNavegadorEntidad::Primero},     {"Atras10", "<<", &TNavegadorEntidad::Atras10},
      {"Anterior", "<", &TNavegadorEntidad::Anterior},    {"Siguiente", ">", &TNavegadorEntidad::Siguiente},
      {"Adelante10", ">>", &TNavegadorEntidad::Adelante10}, {"Ultimo", ">|", &TNavegadorEntidad::Ultimo},
      {"Marcar", "M", &TNavegadorEntidad::Marcar},         {"IrAMarca", "->M", &TNavegadorEntidad::IrAMarca},
      {"Buscar", "?", nullptr},
  };
  int i = 0;
  for (const Boton& b : botones) {
    auto* boton = new QToolButton(this);
    // Each object name is the navigator's name plus the suffix; for example, name "Nav" gives
    // "NavPrimero".
    boton->setObjectName(nombre + QString::fromLatin1(b.sufijo));
    boton->setText(QString::fromLatin1(b.texto));
    // QStringList::value returns an empty string past the end, so if fewer than nine hints are
    // given, the remaining buttons get no tooltip.
    boton->setToolTip(pistas.value(i));
    boton->setAutoRaise(true);
    // With NoFocus, clicking a button does not take keyboard focus from the widget that holds it.
    boton->setFocusPolicy(Qt::NoFocus);
    if (b.accion)
      connect(boton, &QToolButton::clicked, this, b.accion);
    else
      connect(boton, &QToolButton::clicked, this, [this] {
        if (Buscar) Buscar();
      });
    capa->addWidget(boton);
    botones_.append(boton);
    ++i;
  }
  capa->addStretch();
}

namespace {
// Every move checks this first, so with a null or closed cursor the buttons do nothing.
bool Abierta(platform::DbfCursor* t) { return t && t->isOpen(); }
}  // namespace

void TNavegadorEntidad::Primero() {
  if (Abierta(tabla_)) tabla_->first();
}
void TNavegadorEntidad::Atras10() {
  if (Abierta(tabla_)) tabla_->moveBy(-10);
}
void TNavegadorEntidad::Anterior() {
  if (Abierta(tabla_)) tabla_->prior();
}
void TNavegadorEntidad::Siguiente() {
  if (Abierta(tabla_)) tabla_->next();
}
void TNavegadorEntidad::Adelante10() {
  if (Abierta(tabla_)) tabla_->moveBy(10);
}
void TNavegadorEntidad::Ultimo() {
  if (Abierta(tabla_)) tabla_->last();
}
void TNavegadorEntidad::Marcar() {
  // The bookmark stays in marca_ across later moves and is replaced on each Marcar.
  if (Abierta(tabla_)) marca_ = tabla_->bookmark();
}
void TNavegadorEntidad::IrAMarca() {
  // A null bookmark (nothing marked yet), or one the cursor no longer accepts, is ignored instead
  // of moved to.
  if (Abierta(tabla_) && !marca_.isNull() && tabla_->bookmarkValid(marca_)) tabla_->gotoBookmark(marca_);
}

TDialogoBuscar::TDialogoBuscar(const QString& nombre, const QString& titulo, platform::DbfCursor& lista,
                               const QStringList& columnas, QWidget* parent)
    : QDialog(parent), lista_(lista) {
  setObjectName(nombre);
  setWindowTitle(titulo);
  auto* capa = new QVBoxLayout(this);
  EdBuscar = new QLineEdit(this);
  EdBuscar->setObjectName(QStringLiteral("EdBuscar"));
  capa->addWidget(EdBuscar);
  GridBuscar = new QTableView(this);
  GridBuscar->setObjectName(QStringLiteral("GridBuscar"));
  GridBuscar->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridBuscar->setSelectionMode(QAbstractItemView::SingleSelection);
  GridBuscar->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridBuscar->verticalHeader()->hide();
  GridBuscar->horizontalHeader()->setStretchLastSection(true);
  // With a closed cursor the grid gets no model; Buscar then sees modelo_ null, and FilaElegida
  // sees the closed cursor.
  if (lista_.isOpen()) {
    modelo_ = new platform::DbfItemModel(&lista_, this);
    modelo_->setColumns(columnas);
    for (int c = 0; c < columnas.size(); ++c) modelo_->setTitle(c, columnas[c]);
    GridBuscar->setModel(modelo_);
    // The grid starts on the cursor's current row; a negative current row falls back to row 0.
    GridBuscar->selectRow(std::max(modelo_->currentRow(), 0));
    connect(GridBuscar->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) { modelo_->setCurrentRow(actual.row()); });
    connect(GridBuscar, &QTableView::doubleClicked, this, &QDialog::accept);
  }
  capa->addWidget(GridBuscar);
  auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  botones->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BAceptar"));
  botones->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BCancelar"));
  connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
  capa->addWidget(botones);
  connect(EdBuscar, &QLineEdit::textChanged, this, &TDialogoBuscar::Buscar);
  resize(420, 360);
}

TDialogoBuscar::~TDialogoBuscar() = default;

void TDialogoBuscar::Buscar(const QString& texto) {
  if (!modelo_) return;
  const int campo = lista_.fieldIndex("ABREV");
  if (campo < 0) return;
  // The code takes position i in visibleRows as grid row i and stops at the first abbreviation
  // with the typed prefix. Clearing the box selects row 0, since every text starts with the empty
  // one.
  const std::vector<uint32_t> filas = lista_.visibleRows();
  for (size_t i = 0; i < filas.size(); ++i) {
    const QString abrev = platform::fromCp1252(lista_.textAt(filas[i], campo));
    if (abrev.startsWith(texto, Qt::CaseInsensitive)) {
      GridBuscar->selectRow(static_cast<int>(i));
      modelo_->setCurrentRow(static_cast<int>(i));
      return;
    }
  }
}

// Gives -1 when the cursor is closed.
int64_t TDialogoBuscar::FilaElegida() const { return lista_.isOpen() ? lista_.currentRow() : -1; }

}  // namespace views
