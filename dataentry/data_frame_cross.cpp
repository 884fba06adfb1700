// The teacher/group/subject cross table of the data-entry frame (tab
// "Pr/Gr/As"): rows of one kind of entity, columns of another, and in each
// cell the third kind of the session line that joins the two. The field
// panel above it shows the line of the active cell and is where lines are
// made and changed; lines move between cells by drag and drop. The tab
// works on the lines in memory; leaving it refills asig.dbf (the commit).
#include <QAbstractTableModel>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>

#include "database/core/field_copy.h"
#include "dataentry/core/cross_table.h"
#include "dataentry/data_frame.h"
#include "dataentry/frame_helpers.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "shell/core/document_state.h"

namespace dataentry {

using model::LineasAsig;
using model::SinValor;

namespace {

// The cross table as an item model: rows and columns are the entities of
// the two kinds; the frame gives the texts and colours.
class TModeloPGA : public QAbstractTableModel {
 public:
  // Parented to the frame, so Qt deletes the model with it. The model keeps no data of its own:
  // each count, text and colour is asked of the frame when the view needs it.
  explicit TModeloPGA(TMarcoDatos* f) : QAbstractTableModel(f), f_(f) {}
  // An empty reset makes the view read every count and cell afresh from the frame.
  // ConstruirTablaPGA calls it after the matrix and the kinds have changed, so the view picks up
  // new sizes.
  void Reiniciar() {
    beginResetModel();
    endResetModel();
  }
  // Emits one change over the whole table, because a cell's colours depend on the active line and
  // its connection, not only on the cell's own line. The guard is needed because with no rows or
  // no columns, index(rowCount()-1, …) would be invalid.
  void Repintar() {
    if (rowCount() && columnCount()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }
  // A flat table: a valid parent has no children. The row count is the length of the list for the
  // row kind.
  int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : NumListaPGA(f_->TipoFilasPGA); }
  int columnCount(const QModelIndex& p = {}) const override {
    return p.isValid() ? 0 : NumListaPGA(f_->TipoColumnasPGA);
  }
  QVariant data(const QModelIndex& i, int role) const override {
    if (!i.isValid()) return {};
    // The view counts rows and columns from 0 and the frame counts from 1. For example, the view's
    // cell (0,2) is asked of the frame as row 1, column 3.
    if (role == Qt::DisplayRole) return f_->OvcTablePGAGetCellData(i.row() + 1, i.column() + 1);
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
      QColor fondo, texto;
      f_->OvcTablePGAGetCellAttributes(i.row() + 1, i.column() + 1, fondo, texto);
      return role == Qt::BackgroundRole ? fondo : texto;
    }
    return {};
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole) return {};
    // Header texts are the entities' abbreviations, asked 1-based like the cells. Horizontal
    // sections take the column kind and vertical sections take the row kind.
    return platform::fromCp1252(o == Qt::Horizontal ? AbrevPGA(f_->TipoColumnasPGA, s + 1)
                                                    : AbrevPGA(f_->TipoFilasPGA, s + 1));
  }
  // Cells can be neither selected nor edited in place. Values change only through the field panel
  // and drag and drop.
  Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

 private:
  TMarcoDatos* f_;
};

// ModeloPGA is held as the base type. The cast relies on CrearPestanaPGA having created it as a
// TModeloPGA.
TModeloPGA* Modelo(QAbstractTableModel* m) { return static_cast<TModeloPGA*>(m); }

// Tags 1, 2 and 3 follow the order in which grupo creates the buttons (Profes., Grupos, Asig.).
// Any other tag falls to 'A'.
char TipoDeTag(int tag) { return tag == 1 ? 'P' : tag == 2 ? 'G' : 'A'; }

// Turns a fixed-size cp1252 text area of n bytes into a QString. The default length fits the
// abbreviation fields.
QString Txt(const char* area, size_t n = model::LongAbrev) { return platform::fromCp1252(Texto(area, n)); }

// A number of the panel, 29999 when below 1 (an empty text counts as 0).
int16_t NumeroPanel(const QString& t) {
  // toInt gives 0 for an empty or non-numeric text. So " 12 " gives 12, while "" and "-3" both
  // give SinValor. The panel fields that feed this allow at most three digits.
  const int n = t.trimmed().toInt();
  return static_cast<int16_t>(n < 1 ? SinValor : n);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

void TMarcoDatos::CrearPestanaPGA() {
  database::TDataMod& m = Modulo();
  TabPGA->setToolTip(QStringLiteral("Cuadro de Profesores frente a grupos"));
  // TabPGA must already carry a QVBoxLayout. The panel strip and then the table are added to it in
  // that order.
  auto* v = qobject_cast<QVBoxLayout*>(TabPGA->layout());
  v->setContentsMargins(2, 2, 2, 2);
  auto* panel = new QFrame(TabPGA);
  // eventFilter recognises the panel's controls by this object name. Renaming it would stop focus
  // entry and exit from committing edits.
  panel->setObjectName(QStringLiteral("PanelPGA"));
  panel->setFrameShape(QFrame::StyledPanel);
  auto* h = new QHBoxLayout(panel);
  h->setContentsMargins(4, 2, 4, 2);
  auto* campos = new QGridLayout;
  campos->setHorizontalSpacing(4);
  campos->setVerticalSpacing(2);
  // Two lines of fields, each with its label above it, so that the tab
  // leaves room for the side panel.
  int celda = 0;
  const int porLinea = 7;
  auto poner = [&](const char* nombreEtq, const char* etiqueta, QWidget* control) {
    auto* l = new QLabel(QString::fromUtf8(etiqueta), panel);
    l->setObjectName(QString::fromLatin1(nombreEtq));
    l->setBuddy(control);
    // Each field takes two grid rows, with the label above the control. With seven per line, the
    // eighth field (celda 7, Nº Horas) lands at fila 2, columna 0 and starts the second line.
    const int fila = 2 * (celda / porLinea), columna = celda % porLinea;
    campos->addWidget(l, fila, columna);
    campos->addWidget(control, fila + 1, columna);
    ++celda;
    // Every field reports its focus changes to eventFilter. For the lookup combos the line edit is
    // also watched (see the combo lambda).
    control->installEventFilter(this);
  };
  const int ancho = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  // The lookup is parented to the frame and the combo to the panel. The length limit matches the
  // LongAbrev-1 cut that wwDBLookupComboDlgPGAExit applies to pending cell text.
  auto combo = [&](platform::DbLookupCombo*& c, const char* nombre, platform::DbfCursor* tabla) {
    auto* l = new platform::DbLookup(this);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setTable(tabla);
    l->setDisplayFields({"ABREV", "NOMBRE"});
    c = new platform::DbLookupCombo(panel);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setLookup(l);
    c->setMaxLength(model::LongAbrev - 1);
    c->setMinimumWidth(ancho * 9);
    c->lineEdit()->installEventFilter(this);
    // Picking a value in the list commits it just as leaving the field does.
    connect(c, &platform::DbLookupCombo::valueChosen, this, [this, c] { wwDBLookupComboDlgPGAExit(c); });
    return c;
  };
  auto edit = [&](QLineEdit*& e, const char* nombre, int caracteres, const char* patron) {
    e = new QLineEdit(panel);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(caracteres);
    if (patron) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(patron)), e));
    // Width in '0' digits, capped at 14 characters, plus two digits and 8 px. A 3-character field
    // gets 5 digits + 8 px; a 14-character field gets 16 digits + 8 px.
    e->setFixedWidth(ancho * (std::min(caracteres, 14) + 2) + 8);
    return e;
  };
  poner("LAsig2", "Asignatura:", combo(wwDBLookupComboDlgAsig2, "wwDBLookupComboDlgAsig2", &m.TablaNomAsgList));
  poner("LProf2", "Profesor:", combo(wwDBLookupComboDlgProf2, "wwDBLookupComboDlgProf2", &m.TablaProfList));
  poner("LGrup2", "Grupo:", combo(wwDBLookupComboDlgGrup2, "wwDBLookupComboDlgGrup2", &m.TablaGrupList));
  poner("LAulas2", "Aula:", combo(wwDBLookupComboDlgAulas2, "wwDBLookupComboDlgAulas2", &m.TablaAulaList));
  // Subject and activity both use TablaNomAsgList. EditValoresPGAEnter switches its ACTIV filter
  // according to which of the two is entered.
  poner("LNomActiv2", "Actividad",
        combo(wwDBLookupComboDlgNomActiv2, "wwDBLookupComboDlgNomActiv2", &m.TablaNomAsgList));
  // The digit-only validators keep these texts non-negative, so NumeroPanel and toInt read them as
  // plain numbers.
  poner("LNAlum", "Nº Al.", edit(EdNAlum, "EdNAlum", 3, "[0-9]{0,3}"));
  poner("LEdificio", "Edif.", edit(EdEdificio, "EdEdificio", 1, nullptr));
  poner("LNHoras", "Nº Horas", edit(EdNHoras, "EdNHoras", 2, "[0-9]{0,2}"));
  poner("LSesion", "Sesiones", edit(EdSesion, "EdSesion", 14, nullptr));
  wwDBComboTipoHora2 = new QComboBox(panel);
  wwDBComboTipoHora2->setObjectName(QStringLiteral("wwDBComboTipoHora2"));
  // Item " " stands for no type. A zero TIPO selects it on display, and DoneEdit stores its first
  // character.
  wwDBComboTipoHora2->addItems({" ", "G", "B"});
  poner("LTipo2", "Tipo", wwDBComboTipoHora2);
  poner("LNCon", "N. Con.", edit(EdNCon, "EdNCon", 3, "[0-9]{0,3}"));
  poner("LNConFlex", "N ConFlex", edit(EdNConFlex, "EdNConFlex", 3, "[0-9]{0,3}"));
  wwDBComboBoxNivelCon2 = new QComboBox(panel);
  wwDBComboBoxNivelCon2->setObjectName(QStringLiteral("wwDBComboBoxNivelCon2"));
  wwDBComboBoxNivelCon2->addItem(QStringLiteral(" "));
  // " " means no level; NumeroPanel turns it into SinValor. Items 1 to 9 are found again by text
  // when a line is shown.
  for (int n = 1; n <= 9; ++n) wwDBComboBoxNivelCon2->addItem(QString::number(n));
  poner("LNivelCon2", "Nivel Con", wwDBComboBoxNivelCon2);
  poner("LSesicon", "Sesiones conectadas", edit(EdSesicon, "EdSesicon", 14, nullptr));
  h->addLayout(campos);

  auto* botones = new QVBoxLayout;
  BOtraAsig = new QPushButton(QStringLiteral("&Otra Asig."), panel);
  BOtraAsig->setObjectName(QStringLiteral("BOtraAsig"));
  BOtraAsig->setToolTip(QStringLiteral("Editar otra asignatura de la misma celda."));
  BNuevaAsig = new QPushButton(QStringLiteral("&Nueva Asig."), panel);
  BNuevaAsig->setObjectName(QStringLiteral("BNuevaAsig"));
  BNuevaAsig->setToolTip(QStringLiteral("Editar nueva asignatura en la misma celda."));
  connect(BOtraAsig, &QPushButton::clicked, this, &TMarcoDatos::BOtraAsigClick);
  connect(BNuevaAsig, &QPushButton::clicked, this, &TMarcoDatos::BNuevaAsigClick);
  botones->addWidget(BOtraAsig);
  botones->addWidget(BNuevaAsig);
  h->addLayout(botones);

  // The kinds of the rows and the columns, each three as radio buttons,
  // one box above the other.
  auto* tipos = new QVBoxLayout;
  // Each call builds one group box of three auto-exclusive buttons. Auto-exclusivity acts among
  // siblings, so rows and columns are two independent radio sets.
  auto grupo = [&](const char* nombre, const char* titulo, QToolButton*& p, QToolButton*& g, QToolButton*& a,
                   const char* np, const char* ng, const char* na, bool filas) {
    auto* caja = new QGroupBox(QString::fromUtf8(titulo), panel);
    caja->setObjectName(QString::fromLatin1(nombre));
    auto* l = new QHBoxLayout(caja);
    l->setContentsMargins(4, 2, 4, 2);
    int tag = 1;
    for (auto [b, n, t] : {std::tuple{&p, np, "Profes."}, std::tuple{&g, ng, "Grupos"}, std::tuple{&a, na, "Asig."}}) {
      *b = new QToolButton(caja);
      (*b)->setObjectName(QString::fromLatin1(n));
      (*b)->setText(QString::fromUtf8(t));
      (*b)->setCheckable(true);
      (*b)->setAutoExclusive(true);
      // The tag is captured by value for each button, giving 1, 2 and 3 in the order of the tuple
      // list.
      const int esta = tag++;
      connect(*b, &QToolButton::clicked, this,
              [this, esta, filas] { filas ? BFilasPGAClick(esta) : BColumPGAClick(esta); });
      l->addWidget(*b);
    }
    tipos->addWidget(caja);
  };
  grupo("GBFilas", "En Filas", BProfFilas, BGrupFilas, BAsigFilas, "BProfFilas", "BGrupFilas", "BAsigFilas", true);
  grupo("GBColumnas", "En Columnas", BProfColum, BGrupColum, BAsigColum, "BProfColum", "BGrupColum", "BAsigColum",
        false);
  h->addLayout(tipos);
  h->addStretch(1);
  v->addWidget(Franja(panel));

  OvcTablePGA = new QTableView(TabPGA);
  OvcTablePGA->setObjectName(QStringLiteral("OvcTablePGA"));
  ModeloPGA = new TModeloPGA(this);
  OvcTablePGA->setModel(ModeloPGA);
  // No selection and no in-place editing. The active cell lives in FilaActivaPGA/ColActivaPGA and
  // is pushed to the view's current index.
  OvcTablePGA->setSelectionMode(QAbstractItemView::NoSelection);
  OvcTablePGA->setEditTriggers(QAbstractItemView::NoEditTriggers);
  OvcTablePGA->setWordWrap(false);
  OvcTablePGA->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  OvcTablePGA->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The viewport receives the mouse events and the view itself receives the keys; eventFilter
  // handles both.
  OvcTablePGA->viewport()->installEventFilter(this);
  OvcTablePGA->installEventFilter(this);
  OvcTablePGA->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(OvcTablePGA, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { MostrarPopup(PopupMenu2, OvcTablePGA->viewport()->mapToGlobal(p)); });
  v->addWidget(OvcTablePGA, 1);
}

// The focus and the mouse of the cross table and its panel.
bool TMarcoDatos::eventFilter(QObject* objeto, QEvent* evento) {
  // OvcTablePGA is null until the end of CrearPestanaPGA, while the panel controls can already
  // send events here.
  if (OvcTablePGA && objeto == OvcTablePGA->viewport()) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonRelease) {
      auto* e = static_cast<QMouseEvent*>(evento);
      // Non-left buttons keep their default handling, so the right-button context menu still
      // works.
      if (e->button() != Qt::LeftButton) return QWidget::eventFilter(objeto, evento);
      if (tipo == QEvent::MouseButtonPress)
        OvcTablePGAMouseDown(e->position().toPoint());
      else
        OvcTablePGAMouseUp(e->position().toPoint());
      // Left presses and releases are consumed. The view therefore never moves its own current
      // index or starts a drag of its own; the frame does both itself.
      return true;
    }
    // Double clicks are swallowed too, so they cannot open or move anything.
    if (tipo == QEvent::MouseButtonDblClick) return true;
  } else if (objeto == OvcTablePGA && evento->type() == QEvent::KeyPress) {
    // The active cell moves only by the mouse.
    const int k = static_cast<QKeyEvent*>(evento)->key();
    // Returning true eats the navigation keys. All other keys reach the table normally.
    return k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down ||
           k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Home || k == Qt::Key_End;
  } else if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
    // A combo's edit speaks for the combo.
    QWidget* control = qobject_cast<QWidget*>(objeto);
    // Focus lands on a combo's inner line edit, so that edit is mapped back to its combo before
    // the panel check below.
    for (platform::DbLookupCombo* c : {wwDBLookupComboDlgAsig2, wwDBLookupComboDlgProf2, wwDBLookupComboDlgGrup2,
                                       wwDBLookupComboDlgAulas2, wwDBLookupComboDlgNomActiv2})
      if (c && objeto == c->lineEdit()) control = c;
    const auto razon = static_cast<QFocusEvent*>(evento)->reason();
    // Popup focus changes are ignored: opening a combo's list does not count as leaving the field.
    // Only controls whose parent is PanelPGA are handled.
    if (control && razon != Qt::PopupFocusReason && control->parentWidget() &&
        control->parentWidget()->objectName() == QLatin1String("PanelPGA")) {
      if (evento->type() == QEvent::FocusIn) {
        // Entry records the field's text so that exit can tell whether it changed.
        EditValoresPGAEnter(control);
      } else if (control == wwDBLookupComboDlgAsig2 || control == wwDBLookupComboDlgProf2 ||
                 control == wwDBLookupComboDlgGrup2 || control == wwDBLookupComboDlgNomActiv2) {
        // The four entity and activity lookups go through the lookup exit, which also writes the
        // third kind's text. Aula and the plain fields use EditValoresPGAExit.
        wwDBLookupComboDlgPGAExit(control);
      } else {
        EditValoresPGAExit(control);
      }
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// Showing and building

void TMarcoDatos::TabPGAShow() {
  database::TDataMod& m = Modulo();
  // The cross tab has no current grid, dataset or master table, so these are cleared and editing
  // is switched off before the table is built.
  GridActual = nullptr;
  DatasetActual = nullptr;
  TablaMaestra = nullptr;
  RecursosActuales = nullptr;
  DesactivarEdicion();
  // Each showing starts with teachers in rows and groups in columns.
  TipoFilasPGA = 'P';
  BProfFilas->setChecked(true);
  TipoColumnasPGA = 'G';
  BGrupColum->setChecked(true);
  // The lists in the tables' present order.
  for (auto [t, lista, cuenta] : {std::tuple{&m.TablaNomAsg, OrdenAsigPGA, &NumAsigPGA},
                                  std::tuple{&m.TablaProf, OrdenProfPGA, &NumProfPGA},
                                  std::tuple{&m.TablaGrup, OrdenGrupPGA, &NumGrupPGA}}) {
    if (!t->isOpen()) t->open();
    ListarEntidadesPGA(*t, lista, *cuenta);
  }
  ConstruirTablaPGA();
  // While this flag is set, presses on the table are ignored and the next release only clears it.
  // The first click after showing the tab, or after entering a panel field, therefore neither
  // moves the active cell nor starts a drag.
  IgnorarPulsacionPGA = true;
}

void TMarcoDatos::ConstruirTablaPGA() {
  Trabajando trabajando;
  // The view stays hidden while the matrix and the model are rebuilt.
  OvcTablePGA->hide();
  // All three entity combos are enabled first, so that the pair disabled below always matches the
  // current kinds.
  for (platform::DbLookupCombo* c : {wwDBLookupComboDlgAsig2, wwDBLookupComboDlgProf2, wwDBLookupComboDlgGrup2})
    c->setEnabled(true);
  auto comboDe = [this](char tipo) {
    return tipo == 'P' ? wwDBLookupComboDlgProf2 : tipo == 'G' ? wwDBLookupComboDlgGrup2 : wwDBLookupComboDlgAsig2;
  };
  // Only the combo of the third kind stays open to the user.
  comboDe(TipoColumnasPGA)->setEnabled(false);
  comboDe(TipoFilasPGA)->setEnabled(false);
  // The matrix must be rebuilt before the model reset, because the reset makes the view read cells
  // through LineaEnCelda. Pending cell text belongs to the old layout and is dropped.
  ConstruirMatrizPGA();
  TextoCeldaPGA.clear();
  Modelo(ModeloPGA)->Reiniciar();
  QFont fuente = DBGridAsig->font();
  OvcTablePGA->setFont(fuente);
  OvcTablePGA->horizontalHeader()->setFont(fuente);
  OvcTablePGA->verticalHeader()->setFont(fuente);
  // Every column, and the row header, is eight 'O's wide in the grid's font.
  const int ancho = QFontMetrics(fuente).horizontalAdvance(QStringLiteral("OOOOOOOO"));
  OvcTablePGA->horizontalHeader()->setDefaultSectionSize(ancho);
  OvcTablePGA->verticalHeader()->setFixedWidth(ancho);
  OvcTablePGA->verticalHeader()->setDefaultSectionSize(QFontMetrics(fuente).height() + 6);
  OvcTablePGA->show();
  database::TDataMod& m = Modulo();
  if (!m.TablaAula.isOpen()) m.TablaAula.open();
  const QModelIndex actual = OvcTablePGA->currentIndex();
  // A still-valid current index is kept. Otherwise the active cell falls to (1,1), or to 0 in a
  // dimension with no entities; for example, with no groups listed ColActivaPGA becomes 0, and
  // OvcTablePGAActiveCellChanged then returns without touching the panel.
  FilaActivaPGA = actual.isValid() ? actual.row() + 1 : std::min(1, ModeloPGA->rowCount());
  ColActivaPGA = actual.isValid() ? actual.column() + 1 : std::min(1, ModeloPGA->columnCount());
  OvcTablePGAActiveCellChanged(FilaActivaPGA, ColActivaPGA);
}

// The frame's matrix is refilled for the current row and column kinds by the cross_table function
// of the same name.
void TMarcoDatos::ConstruirMatrizPGA() { dataentry::ConstruirMatrizPGA(MatrizPGA, TipoFilasPGA, TipoColumnasPGA); }

// Any row or column kind other than P, G or A gives an empty cell instead of a matrix lookup.
int TMarcoDatos::LineaEnCelda(int fila, int columna) const {
  for (char t : {TipoColumnasPGA, TipoFilasPGA})
    if (t != 'P' && t != 'G' && t != 'A') return SinValor;
  return MatrizPGA.Linea(fila, columna);
}

// Writing SinValor empties the cell in the matrix; the line itself stays in LineasAsig.
void TMarcoDatos::PonerLineaEnCelda(int linea, int fila, int columna) { MatrizPGA.Poner(linea, fila, columna); }

void TMarcoDatos::OtraLineaEnCelda(int fila, int columna) {
  // Puts the line that OtraLineaPGA picks for this cell into it, then reloads the panel and
  // repaints.
  PonerLineaEnCelda(OtraLineaPGA(MatrizPGA, TipoFilasPGA, TipoColumnasPGA, fila, columna), fila, columna);
  OvcTablePGAActiveCellChanged(fila, columna);
}

// ---------------------------------------------------------------------------
// Texts and colours of the cells

QString TMarcoDatos::OvcTablePGAGetCellData(int fila, int columna) const {
  // Column 0 would be the row's abbreviation, but the model always asks from column 1 and takes
  // its headers from headerData.
  if (fila < 1 || fila > NumListaPGA(TipoFilasPGA)) return {};
  if (columna == 0) return platform::fromCp1252(AbrevPGA(TipoFilasPGA, fila));
  const int l = LineaEnCelda(fila, columna);
  if (l == SinValor || !LineasAsig) return {};
  // A cell shows the line's field of the third kind. For example, with teachers in rows and groups
  // in columns, it shows the subject.
  return Txt(TextoLineaPGA(LineasAsig[l], TercerTipoPGA(TipoFilasPGA, TipoColumnasPGA)));
}

void TMarcoDatos::OvcTablePGAGetCellAttributes(int fila, int columna, QColor& fondo, QColor& texto) const {
  // Defaults: the view's base colour and black text, used for empty cells and for subjects with no
  // colour entry.
  fondo = OvcTablePGA ? OvcTablePGA->palette().color(QPalette::Base) : QColor(Qt::white);
  texto = QColor(Qt::black);
  const int p = LineaEnCelda(fila, columna);
  const int activa = LineaEnCelda(FilaActivaPGA, ColActivaPGA);
  if (p != SinValor && LineasAsig) {
    const model::TLineaAsig& l = LineasAsig[p];
    // NCON from 1 to 999 marks a connected line. SinValor and 0 fall outside that range.
    const bool conex = l.NCON >= 1 && l.NCON <= 999;
    // The active line, and every line sharing its connection number, are shown white on black. For
    // example, if the active line has NCON 5, each other cell whose line has NCON 5 is also black.
    if (p == activa || (conex && activa != SinValor && LineasAsig[activa].NCON == l.NCON)) {
      // The active line and every line of its connection.
      fondo = QColor(Qt::black);
      texto = QColor(Qt::white);
    } else if (conex && model::Conexiones) {
      fondo = ColorDeWindows(model::Conexiones[l.NCON].COLORFONDO);
      texto = ColorDeWindows(model::Conexiones[l.NCON].COLORFUENT);
    } else {
      // A line with no connection takes its subject's colours when the subject is found within the
      // table's range.
      const int n = model::BuscarNombreAsig(l.ASIG, -1);
      if (n >= 0 && n < model::MaxNombresAsig && model::NombresAsig) {
        fondo = ColorDeWindows(model::NombresAsig[n].COLORFONDO);
        texto = ColorDeWindows(model::NombresAsig[n].COLORFUENT);
      }
    }
  }
  if (fila == FilaActivaPGA && columna == ColActivaPGA) {
    // The active cell hides further lines that "Otra Asig." can bring up.
    const int lineas = LineasEntrePGA(TipoFilasPGA, TipoColumnasPGA, fila, columna);
    // The active cell is grey with yellow text when more lines join its row and column entities
    // than it shows. That is the case when two or more lines join them, or when one does but the
    // cell was emptied by Nueva Asig.
    if (lineas > 1 || (lineas == 1 && p == SinValor)) {
      fondo = QColor(0x80, 0x80, 0x80);
      texto = QColor(0xFF, 0xFF, 0);
    }
  }
}

// ---------------------------------------------------------------------------
// The active cell and the field panel

namespace {

platform::DbLookupCombo* ComboDeTipo(TMarcoDatos& f, char tipo) {
  // Any kind other than P or G maps to the subject combo.
  return tipo == 'P' ? f.wwDBLookupComboDlgProf2 : tipo == 'G' ? f.wwDBLookupComboDlgGrup2 : f.wwDBLookupComboDlgAsig2;
}

// Zero, and values from model::Variable up, show as an empty field.
QString NumeroOVacio(int v) { return v >= model::Variable || v == 0 ? QString() : QString::number(v); }

}  // namespace

void TMarcoDatos::OvcTablePGAActiveCellChanged(int fila, int columna) {
  // A dimension with no entities gives 0 here, and nothing is loaded.
  if (fila < 1 || columna < 1) return;
  const int l = LineaEnCelda(fila, columna);
  // These four commands need a line in the cell, so they are disabled on empty cells and enabled
  // otherwise.
  constexpr unsigned celda = ComandoCortar | ComandoCopiar | ComandoBorrar | ComandoEnviarDepart;
  if (l == SinValor || !LineasAsig) {
    // On an empty cell the panel is cleared, and only the row and column entities are filled in.
    // Typing the third kind then creates a line through OvcTablePGADoneEdit.
    for (platform::DbLookupCombo* c : {wwDBLookupComboDlgAsig2, wwDBLookupComboDlgProf2, wwDBLookupComboDlgGrup2})
      c->setText(QString());
    ComboDeTipo(*this, TipoColumnasPGA)->setText(platform::fromCp1252(AbrevPGA(TipoColumnasPGA, columna)));
    ComboDeTipo(*this, TipoFilasPGA)->setText(platform::fromCp1252(AbrevPGA(TipoFilasPGA, fila)));
    wwDBLookupComboDlgAulas2->setText(QString());
    wwDBLookupComboDlgNomActiv2->setText(QString());
    for (QLineEdit* e : {EdNAlum, EdNHoras, EdEdificio, EdSesion, EdNCon, EdNConFlex, EdSesicon}) e->clear();
    wwDBComboTipoHora2->setCurrentIndex(-1);
    wwDBComboBoxNivelCon2->setCurrentIndex(-1);
    DesactivarComandos(celda);
  } else {
    const model::TLineaAsig& x = LineasAsig[l];
    wwDBLookupComboDlgAsig2->setText(Txt(x.ASIG));
    wwDBLookupComboDlgProf2->setText(Txt(x.PROF));
    wwDBLookupComboDlgGrup2->setText(Txt(x.GRUP));
    wwDBLookupComboDlgAulas2->setText(Txt(x.AULA[0]));
    wwDBLookupComboDlgNomActiv2->setText(Txt(x.ACTIV));
    EdNAlum->setText(QString::number(x.NALUM));
    EdNHoras->setText(Txt(x.NHORAS, sizeof x.NHORAS));
    EdSesion->setText(Txt(x.SESI, sizeof x.SESI));
    EdEdificio->setText(x.EDIFICIO ? platform::fromCp1252(std::string(1, x.EDIFICIO)) : QString());
    // A zero type selects the " " item. A character that is not in the list gives -1, which leaves
    // no item selected.
    wwDBComboTipoHora2->setCurrentIndex(wwDBComboTipoHora2->findText(
        x.TIPO[0] ? platform::fromCp1252(std::string(1, x.TIPO[0])) : QStringLiteral(" ")));
    EdNCon->setText(NumeroOVacio(x.NCON));
    EdNConFlex->setText(NumeroOVacio(x.NCONFLEX));
    const QString nivel = NumeroOVacio(x.NIVELCON);
    wwDBComboBoxNivelCon2->setCurrentIndex(wwDBComboBoxNivelCon2->findText(nivel.isEmpty() ? QStringLiteral(" ") : nivel));
    EdSesicon->setText(Txt(x.SESICON, sizeof x.SESICON));
    ActivarComandos(celda);
  }
  RefrescarPref();
  // The table's active cell stays on the recorded cell.
  if (FilaActivaPGA >= 1 && ColActivaPGA >= 1)
    OvcTablePGA->setCurrentIndex(ModeloPGA->index(FilaActivaPGA - 1, ColActivaPGA - 1));
  // The repaint is always needed: the colours of every cell depend on the active line.
  Modelo(ModeloPGA)->Repintar();
}

void TMarcoDatos::EditValoresPGAEnter(QWidget* control) {
  // Raising the flag here makes the next click on the table end this edit without moving the
  // active cell.
  IgnorarPulsacionPGA = true;
  if (auto* c = qobject_cast<platform::DbLookupCombo*>(control))
    textoAlEntrar_ = c->text();
  else if (auto* e = qobject_cast<QLineEdit*>(control))
    textoAlEntrar_ = e->text();
  else if (auto* b = qobject_cast<QComboBox*>(control))
    textoAlEntrar_ = b->currentText();
  database::TDataMod& m = Modulo();
  if (control == wwDBLookupComboDlgAsig2 && m.TablaNomAsgList.isOpen()) m.TablaNomAsgList.setFiltered(false);
  if (control == wwDBLookupComboDlgNomActiv2 && m.TablaNomAsgList.isOpen()) {
    // The activity combo lists only records whose ACTIV is 1, while the subject combo above lists
    // them all.
    m.TablaNomAsgList.setFilter(platform::DbfFilter::equals("ACTIV", 1));
    m.TablaNomAsgList.setFiltered(true);
  }
}

namespace {

QString TextoDe(QWidget* control) {
  if (auto* c = qobject_cast<platform::DbLookupCombo*>(control)) return c->text();
  if (auto* e = qobject_cast<QLineEdit*>(control)) return e->text();
  if (auto* b = qobject_cast<QComboBox*>(control)) return b->currentText();
  return {};
}

}  // namespace

void TMarcoDatos::wwDBLookupComboDlgPGAExit(QWidget* control) {
  if (TextoDe(control) != textoAlEntrar_) {
    model::CambiosSinConfirmar = 1;
    model::DatosSinValidar = 1;
    // The recorded text is updated, so a choice from the list followed by a focus loss counts as
    // one change, not two.
    textoAlEntrar_ = TextoDe(control);
  }
  const char tercero = TercerTipoPGA(TipoFilasPGA, TipoColumnasPGA);
  // The third kind's combo is read whichever lookup was left, because that kind is the only entity
  // the cell does not fix.
  const std::string texto = platform::toCp1252(ComboDeTipo(*this, tercero)->text());
  const int l = LineaEnCelda(FilaActivaPGA, ColActivaPGA);
  // On an empty cell the text waits in TextoCeldaPGA, cut to LongAbrev-1 bytes, until
  // OvcTablePGADoneEdit makes a line from it. On a filled cell it is written straight into the
  // line.
  if (l == SinValor)
    TextoCeldaPGA = texto.substr(0, model::LongAbrev - 1);
  else if (LineasAsig)
    CopiarTexto(TextoLineaPGA(LineasAsig[l], tercero), model::LongAbrev, texto);
  OvcTablePGADoneEdit(FilaActivaPGA, ColActivaPGA);
}

void TMarcoDatos::EditValoresPGAExit(QWidget* control) {
  // The panel is written to the line before the change flags are set. Unlike the lookup exit, the
  // recorded entry text is left as it was.
  OvcTablePGADoneEdit(FilaActivaPGA, ColActivaPGA);
  if (TextoDe(control) != textoAlEntrar_) {
    model::CambiosSinConfirmar = 1;
    model::DatosSinValidar = 1;
  }
}

void TMarcoDatos::OvcTablePGADoneEdit(int fila, int columna) {
  if (fila < 1 || columna < 1 || !LineasAsig) return;
  int l = LineaEnCelda(fila, columna);
  if (l == SinValor) {
    // An empty cell with no pending third-kind text keeps nothing, so other fields filled in there
    // are discarded.
    if (TextoCeldaPGA.empty()) return;
    // A new line in the first free record.
    const int hueco = PrimerHuecoPGA();
    // PrimerHuecoPGA gives the first free record, or a negative value when there is none; in that
    // case nothing is written.
    if (hueco < 0) return;
    // The count of lines grows to cover the new record. For example, hueco 40 with NumLineasAsig
    // 37 gives 41.
    if (model::NumLineasAsig <= hueco) model::NumLineasAsig = hueco + 1;
    model::TLineaAsig& x = LineasAsig[hueco];
    x.Id = hueco;
    // A new line takes its column and row entities from the cell's headers and its third kind from
    // the pending text, which is then cleared.
    CopiarTexto(TextoLineaPGA(x, TipoColumnasPGA), model::LongAbrev, AbrevPGA(TipoColumnasPGA, columna));
    CopiarTexto(TextoLineaPGA(x, TipoFilasPGA), model::LongAbrev, AbrevPGA(TipoFilasPGA, fila));
    CopiarTexto(TextoLineaPGA(x, TercerTipoPGA(TipoFilasPGA, TipoColumnasPGA)), model::LongAbrev, TextoCeldaPGA);
    TextoCeldaPGA.clear();
    PonerLineaEnCelda(hueco, fila, columna);
    Modelo(ModeloPGA)->Repintar();
    l = hueco;
  }
  // Every panel field is copied into the line, whether new or existing, each time any field is
  // left.
  model::TLineaAsig& x = LineasAsig[l];
  auto texto = [](QWidget* w) { return platform::toCp1252(TextoDe(w)); };
  CopiarTexto(x.AULA[0], texto(wwDBLookupComboDlgAulas2));
  CopiarTexto(x.ACTIV, texto(wwDBLookupComboDlgNomActiv2));
  // An empty pupil count is stored as 0, while the connection fields below store SinValor for an
  // empty text.
  x.NALUM = static_cast<int16_t>(EdNAlum->text().trimmed().toInt());
  CopiarTexto(x.NHORAS, texto(EdNHoras));
  CopiarTexto(x.SESI, texto(EdSesion));
  const std::string tipo = texto(wwDBComboTipoHora2);
  x.TIPO[0] = tipo.empty() ? 0 : tipo[0];
  const std::string edificio = texto(EdEdificio);
  x.EDIFICIO = edificio.empty() ? 0 : edificio[0];
  x.NCON = NumeroPanel(EdNCon->text());
  x.NCONFLEX = NumeroPanel(EdNConFlex->text());
  x.NIVELCON = NumeroPanel(wwDBComboBoxNivelCon2->currentText());
  CopiarTexto(x.SESICON, texto(EdSesicon));
}

// Cycles the active cell to another line joining its row and column entities.
void TMarcoDatos::BOtraAsigClick() { OtraLineaEnCelda(FilaActivaPGA, ColActivaPGA); }

void TMarcoDatos::BNuevaAsigClick() {
  // An already empty cell has nothing to set aside.
  if (LineaEnCelda(FilaActivaPGA, ColActivaPGA) == SinValor) return;
  // The line stays in the data; the cell offers room for a further one.
  PonerLineaEnCelda(SinValor, FilaActivaPGA, ColActivaPGA);
  OvcTablePGAActiveCellChanged(FilaActivaPGA, ColActivaPGA);
}

void TMarcoDatos::BFilasPGAClick(int tag) {
  const char tipo = TipoDeTag(tag);
  // A kind already used by the columns is refused. The row kind keeps its value, its button is
  // checked again, and the table is still rebuilt.
  if (tipo != TipoColumnasPGA) TipoFilasPGA = tipo;
  (TipoFilasPGA == 'P' ? BProfFilas : TipoFilasPGA == 'G' ? BGrupFilas : BAsigFilas)->setChecked(true);
  ConstruirTablaPGA();
}

void TMarcoDatos::BColumPGAClick(int tag) {
  const char tipo = TipoDeTag(tag);
  // Same rule for the columns: a kind already used by the rows leaves TipoColumnasPGA unchanged.
  if (tipo != TipoFilasPGA) TipoColumnasPGA = tipo;
  (TipoColumnasPGA == 'P' ? BProfColum : TipoColumnasPGA == 'G' ? BGrupColum : BAsigColum)->setChecked(true);
  ConstruirTablaPGA();
}

// ---------------------------------------------------------------------------
// Moving a line by drag and drop

namespace {

// The cell (1-based) at a point of the table's viewport; false outside the
// cells.
bool CeldaEn(QTableView* t, const QPoint& p, int& fila, int& columna) {
  const QModelIndex i = t->indexAt(p);
  // Points beyond the last row or column give an invalid index and count as outside.
  if (!i.isValid()) return false;
  fila = i.row() + 1;
  columna = i.column() + 1;
  return true;
}

}  // namespace

void TMarcoDatos::OvcTablePGAMouseDown(const QPoint& punto) {
  // The press after a flagging event is swallowed entirely; OvcTablePGAMouseUp clears the flag.
  if (IgnorarPulsacionPGA) return;
  int fila, columna;
  if (!CeldaEn(OvcTablePGA, punto, fila, columna)) return;
  // The pressed cell becomes both the drag source and the active cell.
  FilaOrigenPGA = FilaActivaPGA = fila;
  ColOrigenPGA = ColActivaPGA = columna;
  ArrastrandoPGA = false;
  // A move starts clear of the last, partly shown, column and row.
  const QWidget* v = OvcTablePGA->viewport();
  // A drag may start only if the point lies at least one cell width from the viewport's right edge
  // and one cell height from its bottom. For example, with a 400 px viewport and 80 px columns, a
  // press at x 330 cannot start a drag.
  const bool dentro = punto.x() <= v->width() - OvcTablePGA->columnWidth(columna - 1) &&
                      punto.y() <= v->height() - OvcTablePGA->rowHeight(fila - 1);
  if (dentro && LineaEnCelda(fila, columna) != SinValor) {
    ArrastrandoPGA = true;
    OvcTablePGA->viewport()->setCursor(Qt::DragMoveCursor);
  }
  // The panel follows every accepted press, whether a drag started or not.
  OvcTablePGAActiveCellChanged(fila, columna);
}

void TMarcoDatos::OvcTablePGAMouseUp(const QPoint& punto) {
  // Every left release marks the data as not validated, including releases that only clear the
  // ignore flag.
  model::DatosSinValidar = 1;
  if (IgnorarPulsacionPGA) {
    IgnorarPulsacionPGA = false;
    return;
  }
  if (!ArrastrandoPGA) return;
  ArrastrandoPGA = false;
  OvcTablePGA->viewport()->unsetCursor();
  int fila, columna;
  // A drop outside the cells, or back on the source cell, ends the drag with nothing changed.
  if (!CeldaEn(OvcTablePGA, punto, fila, columna) || (fila == FilaOrigenPGA && columna == ColOrigenPGA)) return;
  FilaActivaPGA = fila;
  ColActivaPGA = columna;
  // The saved line is zeroed first, so an abandoned drop leaves no stale copy in it.
  std::memset(&LineaArrastrada, 0, sizeof LineaArrastrada);
  const int origen = LineaEnCelda(FilaOrigenPGA, ColOrigenPGA);
  if (origen == SinValor || !LineasAsig) return;
  LineaArrastrada = LineasAsig[origen];
  // The source line is copied, emptied and removed from its cell. The source cell then shows
  // another line joining its entities, if OtraLineaPGA finds one.
  VaciarLineaPGA(LineasAsig[origen]);
  PonerLineaEnCelda(SinValor, FilaOrigenPGA, ColOrigenPGA);
  OtraLineaEnCelda(FilaOrigenPGA, ColOrigenPGA);
  // The source slot at the latest is free.
  const int hueco = PrimerHuecoPGA();
  if (hueco < 0) return;
  if (model::NumLineasAsig <= hueco) model::NumLineasAsig = hueco + 1;
  model::TLineaAsig& x = LineasAsig[hueco];
  // The moved line keeps its third kind and all its fields. Only the record Id and the row and
  // column entities of the target cell change.
  x = LineaArrastrada;
  x.Id = hueco;
  CopiarTexto(TextoLineaPGA(x, TipoColumnasPGA), model::LongAbrev, AbrevPGA(TipoColumnasPGA, columna));
  CopiarTexto(TextoLineaPGA(x, TipoFilasPGA), model::LongAbrev, AbrevPGA(TipoFilasPGA, fila));
  TextoCeldaPGA.clear();
  // A line the target cell showed before is replaced in the matrix but stays in LineasAsig.
  PonerLineaEnCelda(hueco, fila, columna);
  OvcTablePGAActiveCellChanged(fila, columna);
  // The move marks the document as modified, besides the validation flag set at the top.
  shell::ArchivoModificado = 1;
}

}  // namespace dataentry
