/*
 * A dialog for completing the X_EMPLEADO and F_TOMAPOS fields of the teachers in proft.dbf, in the
 * folder it is given. A grid over a DbfItemModel shows four columns, and the first two are
 * read-only. The DelegadoMascaras delegate restricts line editors to each field's mask, and Enter
 * commits the value and moves on to the next editable cell. A row of navigator buttons moves
 * through the rows, posts or cancels edits, and refreshes the table. Salir posts any open edit and
 * sets ProfesoresCompletos only when every row has both fields filled. It then closes the table,
 * and so does the destructor.
 */
#include "converters/yedra/control_profesores.h"

#include <algorithm>
#include <functional>

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"
#include "platform/dbf_item_model.h"
#include "platform/help.h"
#include "services/failure_texts.h"

namespace converters::yedra {

namespace {

// The grid's columns and their widths in characters; the abbreviation gets
// the field's 10 so that no teacher's is cut.
struct Columna {
  const char* campo;
  int ancho;
};
constexpr Columna kColumnas[] = {{"ABREV", 10}, {"NOMBRE", 40}, {"X_EMPLEADO", 10}, {"F_TOMAPOS", 10}};
// The first two columns stay as they are: they say who the teacher is.
constexpr int kColumnasFijas = 2;

// X_EMPLEADO takes up to ten digits. F_TOMAPOS takes either nothing or digits in the shape
// dd/dd/dddd, with no calendar check. Any other field gets an empty pattern, which callers treat
// as no mask.
QRegularExpression Mascara(const std::string& campo) {
  if (campo == "X_EMPLEADO") return QRegularExpression(QStringLiteral("[0-9]{0,10}"));
  if (campo == "F_TOMAPOS") return QRegularExpression(QStringLiteral("([0-9]{2}/[0-9]{2}/[0-9]{4})?"));
  return {};
}

// Edits of the identity columns go through their mask: the editor takes
// only what can still become a valid value, Enter keeps it open until the
// value is whole, and nothing else reaches the table.
QModelIndex SiguienteEditable(const QAbstractItemModel& modelo, int fila, int columna);

class DelegadoMascaras : public QStyledItemDelegate {
 public:
  DelegadoMascaras(const platform::DbfItemModel& modelo, QObject* padre)
      : QStyledItemDelegate(padre), modelo_(modelo) {}

  // Only line editors get the mask. The object name "Editor" plus the field name identifies each
  // one.
  QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                        const QModelIndex& indice) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
    if (auto* linea = qobject_cast<QLineEdit*>(editor)) {
      const std::string campo = Campo(indice);
      const QRegularExpression mascara = Mascara(campo);
      if (!mascara.pattern().isEmpty()) linea->setValidator(new QRegularExpressionValidator(mascara, linea));
      linea->setObjectName(QString::fromStdString("Editor" + campo));
    }
    // Every editor is recorded here, including ones that are not line editors, so that eventFilter
    // can tell a live editor from one the grid has already let go.
    vivos_.insert(editor);
    return editor;
  }

  // A post re-reads the rows and the grid lets go of its editor at once;
  // what reaches that editor afterwards (its focus leaving as it is
  // deleted) is no longer an edit.
  void destroyEditor(QWidget* editor, const QModelIndex& indice) const override {
    vivos_.remove(editor);
    QStyledItemDelegate::destroyEditor(editor, indice);
  }

  // A whole value that does not match its mask is dropped without a word, and the cell keeps its
  // old value. For example, "12/03" can be typed into F_TOMAPOS but is never written.
  void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override {
    if (auto* linea = qobject_cast<QLineEdit*>(editor))
      if (!ValorConMascara(Campo(indice), linea->text())) return;
    QStyledItemDelegate::setModelData(editor, modelo, indice);
  }

 protected:
  // Enter posts a whole value and moves on to the next cell that can be
  // edited. Posting re-reads the rows, which closes the editor and forgets
  // the current cell, so the cell is taken before.
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    // Events for an editor that is not in vivos_ go unhandled, not even by the base filter.
    if (!vivos_.contains(objeto)) return false;
    auto* linea = qobject_cast<QLineEdit*>(objeto);
    auto* vista = qobject_cast<QAbstractItemView*>(parent());
    if (linea && vista && evento->type() == QEvent::KeyPress) {
      const int tecla = static_cast<QKeyEvent*>(evento)->key();
      if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        if (!linea->hasAcceptableInput()) return true;
        const QModelIndex celda = vista->currentIndex();
        const int fila = celda.row(), columna = celda.column();
        emit commitData(linea);
        // The commit may already have reset the model and taken the editor out of the cell.
        // closeEditor is sent only while the editor still sits at the remembered cell, so it is
        // never closed twice.
        if (vista->indexWidget(vista->model()->index(fila, columna)) == linea)
          emit closeEditor(linea, QAbstractItemDelegate::NoHint);
        // The search starts from the cell remembered before the commit. After the last editable
        // cell nothing is found, and the grid stays where it is.
        const QModelIndex siguiente = SiguienteEditable(*vista->model(), fila, columna);
        if (siguiente.isValid()) {
          vista->setCurrentIndex(siguiente);
          vista->edit(siguiente);
        }
        return true;
      }
    }
    // Other keys and events, such as Tab or Escape, get the delegate's usual handling.
    return QStyledItemDelegate::eventFilter(objeto, evento);
  }

 private:
  // A column with no field (-1) gives an empty name, and Mascara gives that name no mask.
  std::string Campo(const QModelIndex& indice) const {
    const int campo = modelo_.fieldOfColumn(indice.column());
    return campo < 0 ? std::string() : modelo_.cursor()->fieldDef(campo).name;
  }
  const platform::DbfItemModel& modelo_;
  // It is mutable because createEditor and destroyEditor are const overrides.
  mutable QSet<QObject*> vivos_;
};

// The first cell after (fila, columna), row by row, that can be edited.
QModelIndex SiguienteEditable(const QAbstractItemModel& modelo, int fila, int columna) {
  // The search starts one column to the right in the same row, then goes through each later row
  // from column 0. With four columns where 0 and 1 are not editable, starting from (3,3) it
  // returns (4,2).
  const int columnas = modelo.columnCount();
  for (int f = fila, c = columna + 1; f < modelo.rowCount(); ++f, c = 0)
    for (; c < columnas; ++c) {
      const QModelIndex i = modelo.index(f, c);
      if (modelo.flags(i) & Qt::ItemIsEditable) return i;
    }
  return {};
}

QLabel* Rotulo(QWidget* padre, const char* nombre, const char* texto, const char* estilo) {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(QString::fromLatin1(nombre));
  l->setWordWrap(true);
  l->setStyleSheet(QString::fromLatin1(estilo));
  return l;
}

}  // namespace

// The pattern is anchored, so the whole text must match. "12345678901" fails for X_EMPLEADO, while
// the empty string passes for both masked fields. A field can therefore be cleared here, and Salir
// later reports it as incomplete.
bool ValorConMascara(const std::string& campo, const QString& valor) {
  const QRegularExpression mascara = Mascara(campo);
  if (mascara.pattern().isEmpty()) return true;
  return QRegularExpression(QRegularExpression::anchoredPattern(mascara.pattern())).match(valor).hasMatch();
}

TControlProfesores::TControlProfesores(const std::string& carpeta, QWidget* owner)
    : QDialog(owner), db_(carpeta), wwTableProft(db_, "proft.dbf") {
  setObjectName(QStringLiteral("ControlProfesores"));
  setWindowTitle(QStringLiteral("Control de Profesores"));
  platform::setHelpContext(this, 1);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(754, 499);
  // The table is open before the model is built over it.
  wwTableProft.open();

  auto* capa = new QVBoxLayout(this);
  auto* titulo = Rotulo(this, "Label1", "CONTROL DE DATOS DE LOS PROFESORES",
                        "font-weight: bold; background: yellow; padding: 3px;");
  titulo->setAlignment(Qt::AlignCenter);
  capa->addWidget(titulo);

  modelo_ = std::make_unique<platform::DbfItemModel>(&wwTableProft);
  QStringList campos;
  for (const auto& c : kColumnas) campos << QString::fromLatin1(c.campo);
  modelo_->setColumns(campos);
  // The two identity columns cannot be edited, which SiguienteEditable and IrAFila rely on.
  for (int i = 0; i < kColumnasFijas; ++i) modelo_->setReadOnly(i, true);
  ProftDBGrid = new QTableView(this);
  ProftDBGrid->setObjectName(QStringLiteral("ProftDBGrid"));
  ProftDBGrid->setModel(modelo_.get());
  // The grid must be the delegate's parent, because eventFilter takes its view from parent().
  ProftDBGrid->setItemDelegate(new DelegadoMascaras(*modelo_, ProftDBGrid));
  ProftDBGrid->setAlternatingRowColors(true);
  ProftDBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  ProftDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ProftDBGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
  // Each column is as wide as its character count times the width of 'O', plus 12 pixels. If 'O'
  // is 8 pixels wide, NOMBRE gets 40*8+12 = 332.
  const int letra = ProftDBGrid->fontMetrics().horizontalAdvance(QLatin1Char('O'));
  for (int i = 0; i < static_cast<int>(std::size(kColumnas)); ++i)
    ProftDBGrid->setColumnWidth(i, letra * kColumnas[i].ancho + 12);
  // Leaves room for two lines of header text.
  ProftDBGrid->horizontalHeader()->setMinimumHeight(2 * ProftDBGrid->fontMetrics().height() + 6);
  capa->addWidget(ProftDBGrid, 1);
  // Keeps the table's current record in step with the grid's row. It also remembers the cell for
  // after a reset. An invalid index, as during a reset, does not overwrite the remembered cell.
  connect(ProftDBGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& actual) {
            if (!actual.isValid()) return;
            celda_ = {actual.row(), actual.column()};
            modelo_->setCurrentRow(actual.row());
          });
  // A post re-reads the rows: the grid keeps its cell.
  connect(modelo_.get(), &QAbstractItemModel::modelReset, this, [this] {
    // If the remembered row no longer exists, the grid is left without that cell.
    if (celda_.first < modelo_->rowCount()) ProftDBGrid->setCurrentIndex(modelo_->index(celda_.first, celda_.second));
  });

  wwDBNavigator1 = new QWidget(this);
  wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
  auto* navegador = new QHBoxLayout(wwDBNavigator1);
  navegador->setContentsMargins(0, 0, 0, 0);
  navegador->setSpacing(1);
  // The number of rows that the page buttons jump.
  const int pagina = 10;
  // The current row is read when a button is clicked, not when the buttons are built.
  auto fila = [this] { return ProftDBGrid->currentIndex().row(); };
  struct Boton {
    const char* nombre;
    QStyle::StandardPixmap icono;
    const char* ayuda;
    std::function<void()> accion;
  };
  // Moves past either end are clamped by IrAFila. From row 3, "Página anterior" asks for -7 and
  // lands on row 0.
  const Boton botones[] = {
      {"nbFirst", QStyle::SP_MediaSkipBackward, "Primero", [this] { IrAFila(0); }},
      {"nbPriorPage", QStyle::SP_MediaSeekBackward, "Página anterior", [=, this] { IrAFila(fila() - pagina); }},
      {"nbPrior", QStyle::SP_ArrowLeft, "Anterior", [=, this] { IrAFila(fila() - 1); }},
      {"nbNext", QStyle::SP_ArrowRight, "Siguiente", [=, this] { IrAFila(fila() + 1); }},
      {"nbNextPage", QStyle::SP_MediaSeekForward, "Página siguiente", [=, this] { IrAFila(fila() + pagina); }},
      {"nbLast", QStyle::SP_MediaSkipForward, "Último", [this] { IrAFila(modelo_->rowCount() - 1); }},
      {"nbEdit", QStyle::SP_FileDialogDetailedView, "Modificar",
       [this] { ProftDBGrid->edit(ProftDBGrid->currentIndex()); }},
      {"nbPost", QStyle::SP_DialogApplyButton, "Grabar", [this] { ProftDBGridExit(); }},
      {"nbCancel", QStyle::SP_DialogCancelButton, "Cancelar",
       [this] {
         // RevertModelCache closes the editor without committing, so its text is discarded.
         if (QWidget* editor = ProftDBGrid->indexWidget(ProftDBGrid->currentIndex()))
           QMetaObject::invokeMethod(ProftDBGrid, "closeEditor", Q_ARG(QWidget*, editor),
                                     Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
         ProftDBGrid->setFocus();
       }},
      {"nbRefresh", QStyle::SP_BrowserReload, "Refrescar", [this] { wwTableProft.refresh(); }},
  };
  // Each button runs its action when clicked.
  for (const auto& b : botones) {
    QToolButton* boton = BotonNavegador(b.nombre, b.icono, QString::fromUtf8(b.ayuda));
    connect(boton, &QToolButton::clicked, this, b.accion);
    navegador->addWidget(boton);
  }
  navegador->addStretch(1);
  capa->addWidget(wwDBNavigator1);

  auto* incidencias = Rotulo(this, "Label3", "INCIDENCIAS EN EL TRASPASO",
                             "color: red; text-decoration: underline; font-weight: bold;");
  capa->addWidget(incidencias);
  capa->addWidget(Rotulo(this, "Label2",
                         "Se ha detectado que existe algún Profesor sin todos los datos necesarios. "
                         "(Seguramente hayan sido creados directamente desde Tesaluma.)      Para poder "
                         "realizar correctamente la integración del Horario en YEDRA, deberán asignarlos en "
                         "esta rejilla. ",
                         ""));
  capa->addWidget(Rotulo(this, "Label4",
                         "Los Profesores deberán estar creados previamente en YEDRA, con los mismos Datos de "
                         "X_EMPLEADO y F_TOMAPOS. ",
                         "color: red;"));
  capa->addWidget(Rotulo(this, "Label5",
                         "YEDRA, dispone de un proceso mediante el cual pueden obtener la información de "
                         "estos 2 datos mencionados. ",
                         "color: green;"));
  auto* pie = new QHBoxLayout;
  pie->addWidget(Rotulo(this, "Label6",
                        "Después de haber introducido los datos que faltan, pulsando \"Salir\", se "
                        "reiniciará el proceso.",
                        ""),
                 1);
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Salir"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setStyleSheet(QStringLiteral("font-weight: bold;"));
  pie->addWidget(BitBtn1);
  capa->addLayout(pie);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

  // Starts on the first row's first editable column.
  if (modelo_->rowCount() > 0) ProftDBGrid->setCurrentIndex(modelo_->index(0, kColumnasFijas));
}

TControlProfesores::~TControlProfesores() {
  // Closing the window by its close box keeps what was posted.
  CerrarTabla();
}

QToolButton* TControlProfesores::BotonNavegador(const char* nombre, int icono, const QString& ayuda) {
  auto* boton = new QToolButton(wwDBNavigator1);
  boton->setObjectName(QString::fromLatin1(nombre));
  boton->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icono)));
  boton->setToolTip(ayuda);
  boton->setAutoRaise(false);
  return boton;
}

// An empty table leaves the grid as it is. With 25 rows, "Página siguiente" from row 20 asks for
// row 30 and lands on row 24.
void TControlProfesores::IrAFila(int fila) {
  const int filas = modelo_->rowCount();
  if (filas == 0) return;
  fila = std::clamp(fila, 0, filas - 1);
  // The column is kept but never goes below kColumnasFijas, so navigation never lands on a
  // read-only cell. With no current cell, -1 becomes 2.
  const int columna = std::max(ProftDBGrid->currentIndex().column(), kColumnasFijas);
  ProftDBGrid->setCurrentIndex(modelo_->index(fila, columna));
}

// The commit goes through the delegate's setModelData, so a value that fails its mask is still
// dropped. Nothing happens when no editor is open at the current cell.
void TControlProfesores::ProftDBGridExit() {
  // The open editor's value goes to the table when its mask accepts it.
  const QModelIndex actual = ProftDBGrid->currentIndex();
  if (QWidget* editor = ProftDBGrid->indexWidget(actual)) {
    QMetaObject::invokeMethod(ProftDBGrid, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(ProftDBGrid, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  }
}

void TControlProfesores::BitBtn1Click() {
  // An edit still open counts toward the check below.
  ProftDBGridExit();
  // A table that is not open counts as incomplete.
  ProfesoresCompletos = wwTableProft.isOpen();
  // Walks every record and stops at the first one with either field empty after trimming.
  if (wwTableProft.isOpen())
    for (wwTableProft.first(); !wwTableProft.eof(); wwTableProft.next())
      if (RecortarTexto(wwTableProft.text("X_EMPLEADO")).empty() ||
          RecortarTexto(wwTableProft.text("F_TOMAPOS")).empty()) {
        ProfesoresCompletos = false;
        break;
      }
  // Closing first means the destructor's later call finds the table closed and does nothing.
  CerrarTabla();
  accept();
}

// The grid and its model are let go before the table closes, so no view reads through the model
// after the close.
void TControlProfesores::CerrarTabla() {
  if (!wwTableProft.isOpen()) return;
  ProftDBGrid->setModel(nullptr);
  modelo_.reset();
  try {
    // A DbfError while closing marks the teachers as incomplete and shows its text. This happens
    // even when the destructor is the caller.
    wwTableProft.close();
  } catch (const platform::DbfError&) {
    ProfesoresCompletos = false;
    MostrarMensaje(shell::TextoExcepcion(std::current_exception()));
  }
}

}  // namespace converters::yedra
