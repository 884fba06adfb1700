/*
 * Implements the preferences side panel: up to four panels, each a grid of hours by half-day
 * columns and a text field. The panels are filled from and written back to the TEditorPref in
 * Editor. Focus drives the state: the form's event filter watches every grid and field, and
 * entering one makes its panel active (Editor.TipoActivo), highlights its labels and enables the
 * toolbar. Typed cell keys come from the grids as signals and go to Editor, after which the grids
 * are redrawn. Text edits are stored when their field loses focus, and every store or paste
 * reloads the panels through CargarPreferencias, which also refreshes titles and counts.
 */
#include "editors/preferences_form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "database/data_mod.h"
#include "shell/panel_docking.h"
#include "editors/preference_assistant.h"
#include "model/time_grid.h"
#include "platform/db_lookup_dialog.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/document_flags.h"
#include "shell/core/document_state.h"
#include "shell/main_window.h"

namespace editors {

// Set once in the constructor, after translation, and used as the start of the title in
// CargarPreferencias.
QString TituloPref;

namespace {

// Side of a grid cell in pixels; AjustarTablas also sizes the grids from it.
constexpr int LadoCelda = 18;
// These name tables are indexed by panel number, from 0 to NumPanelesPref - 1.
const char* const NombresRejillas[NumPanelesPref] = {"gridPref", "gridPrefProf", "gridPrefGrup", "gridPrefAula"};
const char* const NombresCampos[NumPanelesPref] = {"EditPref", "EditPrefProf", "EditPrefGrup", "EditPrefAula"};
const char* const NombresTitulos[NumPanelesPref] = {"LAsig", "LProf", "LGrup", "LAula"};
const char* const NombresRecuentos[NumPanelesPref] = {"stRecuento", "stRecuentoProf", "stRecuentoGrup",
                                                      "stRecuentoAula"};
const QColor ColorEtiqueta(0xDD, 0xEC, 0xFD);
const QColor ColorEtiquetaActiva(0x80, 0xFF, 0xFF);

// Splits a 0xRRGGBB value into its red, green and blue bytes.
QColor ColorRgb(unsigned rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QToolButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QToolButton(padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setText(QString::fromUtf8(texto));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The buttons work on the panel that has the focus: they never take it.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// A stored text (CR LF between lines) as a field shows it.
QString TextoMostrado(const std::string& texto) {
  return platform::fromCp1252(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::string TextoGuardado(const QString& texto) {
  QString t = texto;
  // Existing CR LF pairs are folded to LF first so each break ends up as one CR LF, never CR CR
  // LF.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return platform::toCp1252(t);
}

void FijarFondo(QLabel* l, const QColor& c) {
  QPalette p = l->palette();
  p.setColor(QPalette::Window, c);
  l->setPalette(p);
}

}  // namespace

// ---------------------------------------------------------------------------

TRejillaPref::TRejillaPref(int panel, QWidget* padre) : QTableWidget(padre), Panel(panel) {
  setObjectName(QString::fromLatin1(NombresRejillas[panel]));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabKeyNavigation(false);
  horizontalHeader()->setMinimumSectionSize(8);
  verticalHeader()->setMinimumSectionSize(8);
  horizontalHeader()->setDefaultSectionSize(LadoCelda);
  verticalHeader()->setDefaultSectionSize(LadoCelda);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  QFont f = font();
  // The grid text is one point smaller than the widget's font, but never below 7 points.
  f.setPointSize(std::max(7, f.pointSize() - 1));
  setFont(f);
  horizontalHeader()->setFont(f);
  verticalHeader()->setFont(f);
}

void TRejillaPref::Mostrar(const char* cuadro) {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) {
      // Cell items are made the first time a cell is drawn and reused afterwards.
      QTableWidgetItem* it = item(r, c);
      if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        setItem(r, c, it);
      }
      const int pos = CeldaPref(r, c);
      // Columns beyond the week's two per day, and positions past one layer of cells, show a blank
      // instead of reading the layer.
      const char car = c < 2 * model::NumDias && pos < model::CeldasPorCapa ? cuadro[pos] : ' ';
      const TColoresCeldaPref colores = ColoresCeldaPref(car);
      it->setText(QString(QLatin1Char(car)));
      it->setBackground(ColorRgb(colores.fondo));
      it->setForeground(ColorRgb(colores.letra));
    }
}

void TRejillaPref::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit Intro(Panel);
    return;
  }
  const QString t = event->text();
  // Only a printable key without Ctrl or Alt goes to the cell; other keys, such as the arrows,
  // keep the table's own navigation.
  if (!t.isEmpty() && t[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    const std::string c = platform::toCp1252(t.left(1));
    // A character that code page 1252 cannot hold is sent as '.'.
    emit Tecla(Panel, c.empty() ? '.' : c[0]);
    return;
  }
  QTableWidget::keyPressEvent(event);
}

// Only the height is fixed here; the width is set whenever a panel is entered and on each count.
TLeyendaPref::TLeyendaPref(QWidget* padre) : QWidget(padre) { setFixedSize(0, 18); }

void TLeyendaPref::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont f = font();
  f.setPixelSize(10);
  p.setFont(f);
  // Each legend character is drawn in its own cell colours, from ColoresCeldaPref, the same ones
  // the grids use.
  const char caracteres[] = ".pxzado123456789";
  for (int i = 0; caracteres[i]; ++i) {
    // The first seven fill the first 82 pixels, the digits the rest up to 186.
    const QRect r = i < 7 ? QRect(2 + i * 11, 2, 10, 14) : QRect(84 + (i - 7) * 11, 2, 10, 14);
    const TColoresCeldaPref c = ColoresCeldaPref(caracteres[i]);
    p.fillRect(r, ColorRgb(c.fondo));
    p.setPen(ColorRgb(c.letra));
    p.drawText(r, Qt::AlignCenter, QString(QLatin1Char(caracteres[i])));
  }
}

// ---------------------------------------------------------------------------

TFormPref::TFormPref(QWidget* dueno) : QWidget(dueno) {
  setObjectName(QStringLiteral("FormPref"));
  setWindowTitle(QStringLiteral("Preferencias"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(2, 2, 2, 2);
  v->setSpacing(2);
  auto* barra = new QHBoxLayout;
  barra->setSpacing(1);
  BCortar = Boton(this, "BCortar", "Cortar");
  BCopiar = Boton(this, "BCopiar", "Copiar");
  BPegar = Boton(this, "BPegar", "Pegar");
  BPegarEn = Boton(this, "BPegarEn", "Pegar en");
  BAsistente = Boton(this, "BAsistente", "Asistente");
  for (QToolButton* b : {BCortar, BCopiar, BPegar, BPegarEn, BAsistente}) barra->addWidget(b);
  barra->addStretch(1);
  v->addLayout(barra);
  ImagePref = new TLeyendaPref(this);
  ImagePref->setObjectName(QStringLiteral("ImagePref"));
  v->addWidget(ImagePref);

  ScrollPaneles = new QScrollArea(this);
  ScrollPaneles->setObjectName(QStringLiteral("ScrollPaneles"));
  ScrollPaneles->setWidgetResizable(true);
  ScrollPaneles->setFrameShape(QFrame::NoFrame);
  auto* contenido = new QWidget;
  auto* paneles = new QVBoxLayout(contenido);
  paneles->setContentsMargins(0, 0, 0, 0);
  for (int p = 0; p < NumPanelesPref; ++p) {
    Paneles[p] = new QFrame(contenido);
    Paneles[p]->setObjectName(QStringLiteral("PanelPref%1").arg(p));
    Paneles[p]->setFrameShape(QFrame::StyledPanel);
    auto* l = new QVBoxLayout(Paneles[p]);
    l->setContentsMargins(3, 3, 3, 3);
    l->setSpacing(2);
    Titulos[p] = new QLabel(Paneles[p]);
    Titulos[p]->setObjectName(QString::fromLatin1(NombresTitulos[p]));
    Recuentos[p] = new QLabel(Paneles[p]);
    Recuentos[p]->setObjectName(QString::fromLatin1(NombresRecuentos[p]));
    for (QLabel* e : {Titulos[p], Recuentos[p]}) {
      e->setAutoFillBackground(true);
      FijarFondo(e, ColorEtiqueta);
    }
    Rejillas[p] = new TRejillaPref(p, Paneles[p]);
    Campos[p] = new QPlainTextEdit(Paneles[p]);
    Campos[p]->setObjectName(QString::fromLatin1(NombresCampos[p]));
    // A field is three text lines high plus 10 pixels.
    Campos[p]->setFixedHeight(Campos[p]->fontMetrics().lineSpacing() * 3 + 10);
    Campos[p]->setTabChangesFocus(true);
    l->addWidget(Titulos[p]);
    l->addWidget(Recuentos[p]);
    l->addWidget(Rejillas[p], 0, Qt::AlignLeft);
    l->addWidget(Campos[p]);
    paneles->addWidget(Paneles[p]);
    // The form filters the events of every grid and field itself to follow focus and to turn the
    // double quote key into the half character.
    Rejillas[p]->installEventFilter(this);
    Campos[p]->installEventFilter(this);
    connect(Rejillas[p], &TRejillaPref::Tecla, this, &TFormPref::TeclaCelda);
    connect(Rejillas[p], &TRejillaPref::Intro, this, &TFormPref::IntroCelda);
    connect(Rejillas[p], &QTableWidget::currentCellChanged, this, [this, p] {
      // Moving the cursor repaints the session line's grid and this one.
      Rejillas[PrefAsig]->viewport()->update();
      Rejillas[p]->viewport()->update();
    });
    // Each edit is cut back to the stored length at once.
    connect(Campos[p], &QPlainTextEdit::textChanged, this, [this, p] { LimitarCampo(p); });
  }
  paneles->addStretch(1);
  ScrollPaneles->setWidget(contenido);
  v->addWidget(ScrollPaneles, 1);

  auto lookup = [this](const char* nombre, const char* titulo, QVector<QPair<QString, QString>> columnas) {
    auto* d = new platform::DbLookupDialog(this);
    d->setObjectName(QString::fromLatin1(nombre));
    d->setCaption(QString::fromUtf8(titulo));
    d->setColumns(columnas);
    return d;
  };
  wwLookupDialogProfes = lookup("wwLookupDialogProfes", "Lista de profesores",
                                {{"ABREV", "Abrev"}, {"NOMBRE", "Nombre"}, {"DEPART", "Departamento"}});
  wwLookupDialogGrupos = lookup("wwLookupDialogGrupos", "Lista de grupos",
                                {{"ABREV", "Abrev"}, {"TURNO", "Turno"}, {"NIVEL", "Nivel"}, {"CURSO", "Curso"},
                                 {"GRUPO", "Grupo"}});
  wwLookupDialogAulas = lookup("wwLookupDialogAulas", "Lista de aulas", {{"ABREV", "Abrev"}, {"NOMBRE", "Nombre"}});

  connect(BCortar, &QToolButton::clicked, this, &TFormPref::BCortarClick);
  connect(BCopiar, &QToolButton::clicked, this, &TFormPref::BCopiarClick);
  connect(BPegar, &QToolButton::clicked, this, &TFormPref::BPegarClick);
  connect(BPegarEn, &QToolButton::clicked, this, &TFormPref::BPegarEnClick);
  connect(BAsistente, &QToolButton::clicked, this, &TFormPref::BAsistenteClick);

  // The title is read after translation so TituloPref holds the translated caption.
  shell::TVentanaPrincipal::TraducirFormulario(this);
  TituloPref = windowTitle();
  Editor.TipoActivo = 0;
  FormCreate();
}

TFormPref::~TFormPref() {
  // Clearing the shared pointer makes the next PanelPreferencias(true) build a new editor.
  if (shell::FormPref == this) shell::FormPref = nullptr;
}

void TFormPref::FormCreate() {
  AjustarTablas();
  BPegar->setEnabled(false);
  BPegarEn->setEnabled(false);
  // Nothing is active until a grid or a field is entered.
  for (QToolButton* b : {BCortar, BCopiar, BAsistente}) b->setEnabled(false);
  // Nothing is copied yet, so "Pegar en" stays off in gridPrefEnter until a copy marks
  // PrefCopiada.
  PrefCopiada = 0;
  // Panels stay hidden until CargarPreferencias shows the ones Editor marks visible.
  for (QFrame* p : Paneles) p->hide();
}

void TFormPref::AjustarTablas() {
  for (TRejillaPref* g : Rejillas) {
    g->setRowCount(model::NumHoras);
    g->setColumnCount(14);
    QStringList titulos;
    for (int c = 0; c < 14; ++c) titulos << QString::fromLatin1(TituloColumnaPref(c));
    g->setHorizontalHeaderLabels(titulos);
    QStringList horas;
    for (int r = 0; r < model::NumHoras; ++r) horas << QString::number(r + 1);
    g->setVerticalHeaderLabels(horas);
    // The width is the hour header plus 18 pixels for each visible column; for example, a five-day
    // week shows 10 columns, 180 pixels. The added 5 pixels leave room for the frame.
    int ancho = g->verticalHeader()->sizeHint().width();
    for (int c = 0; c < 14; ++c) {
      g->setColumnHidden(c, !ColumnaPrefVisible(c));
      if (ColumnaPrefVisible(c)) ancho += LadoCelda;
    }
    const int alto = g->horizontalHeader()->sizeHint().height() + model::NumHoras * LadoCelda;
    g->setFixedSize(ancho + 5, alto + 5);
    g->Mostrar(Editor.CuadroVista[g->Panel]);
  }
  const bool macros = shell::MacrosPreferencias != 0;
  for (QPlainTextEdit* c : Campos) c->setVisible(macros);
  BAsistente->setVisible(macros);
}

void TFormPref::FormActivate() {
  // The fields and the assistant are shown first and hidden again unless preferences are typed as
  // text, which matches what AjustarTablas sets.
  for (QPlainTextEdit* c : Campos) c->show();
  BAsistente->show();
  if (!shell::MacrosPreferencias) {
    for (QPlainTextEdit* c : Campos) c->hide();
    BAsistente->hide();
  }
}

void TFormPref::FormDeactivate() {
  // The text being typed is stored before the panel is left inactive.
  EditPrefExit();
  gridPrefExit(PanelDeLetra(Editor.TipoActivo));
}

void TFormPref::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormActivate();
}

void TFormPref::hideEvent(QHideEvent* event) {
  // A text being typed is stored before the panel goes.
  for (QPlainTextEdit* c : Campos)
    if (c->hasFocus()) FormDeactivate();
  QWidget::hideEvent(event);
}

bool TFormPref::eventFilter(QObject* objeto, QEvent* evento) {
  const QEvent::Type t = evento->type();
  for (int p = 0; p < NumPanelesPref; ++p) {
    if (objeto == Rejillas[p]) {
      if (t == QEvent::FocusIn) gridPrefEnter(p);
      // Losing focus to another window or to a popup leaves the panel active, so its text is not
      // stored and the toolbar stays enabled.
      if (t == QEvent::FocusOut && static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason &&
          static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
        gridPrefExit(p);
    } else if (objeto == Campos[p]) {
      if (t == QEvent::FocusIn) EditPrefEnter(p);
      if (t == QEvent::FocusOut && static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason &&
          static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
        EditPrefExit();
        gridPrefExit(p);
      }
      if (t == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->text() == QStringLiteral("\"")) {
        // A double quote enters the half character.
        Campos[p]->insertPlainText(QString(QChar(0xBD)));
        return true;
      }
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

void TFormPref::ColorearEtiquetas(int panelActivo) {
  for (int p = 0; p < NumPanelesPref; ++p)
    for (QLabel* e : {Titulos[p], Recuentos[p]}) FijarFondo(e, p == panelActivo ? ColorEtiquetaActiva : ColorEtiqueta);
}

void TFormPref::gridPrefEnter(int panel) {
  ColorearEtiquetas(panel);
  Editor.TipoActivo = LetraPanelPref(panel);
  for (QToolButton* b : {BCortar, BCopiar, BAsistente}) b->setEnabled(true);
  // Only the room panel needs the digit part of the legend, so its legend is 186 pixels wide and
  // every other panel's is 82.
  ImagePref->setFixedWidth(panel == PrefAula ? 186 : 82);
  // Pasting into the teacher, group or room panels is offered only when PrefCopiada is 1, and
  // never in the session line panel.
  BPegarEn->setEnabled(PrefCopiada == 1 && panel != PrefAsig);
}

void TFormPref::gridPrefExit(int) {
  ColorearEtiquetas(-1);
  for (QToolButton* b : {BCortar, BCopiar, BAsistente}) b->setEnabled(false);
}

void TFormPref::EditPrefEnter(int panel) {
  ColorearEtiquetas(panel);
  Editor.TipoActivo = LetraPanelPref(panel);
  for (QToolButton* b : {BCortar, BCopiar, BAsistente}) b->setEnabled(true);
  if (panel == PrefAula) ImagePref->setFixedWidth(186);
}

void TFormPref::EditPrefExit() {
  const int panel = PanelDeLetra(Editor.TipoActivo);
  // With no active panel nothing is stored; the flag makes any call that arrives while a store and
  // reload is running return at once.
  if (panel < 0 || guardandoCampo_) return;
  guardandoCampo_ = true;
  Editor.GuardarTexto(panel, TextoCampo(panel));
  CargarPreferencias();
  guardandoCampo_ = false;
}

std::string TFormPref::TextoCampo(int panel) const { return TextoGuardado(Campos[panel]->toPlainText()); }

void TFormPref::MostrarTextoCampo(int panel, const std::string& texto) {
  // Signals are blocked so setting the text does not run LimitarCampo.
  const QSignalBlocker bloqueo(Campos[panel]);
  Campos[panel]->setPlainText(TextoMostrado(texto));
}

void TFormPref::LimitarCampo(int panel) {
  // At most 80 characters as stored (a line break counts two).
  QPlainTextEdit* c = Campos[panel];
  QString t = c->toPlainText();
  // The limit is checked on the stored form, so each line break counts as two characters.
  if (static_cast<int>(TextoGuardado(t).size()) <= LongCampoPref) return;
  while (!t.isEmpty() && static_cast<int>(TextoGuardado(t).size()) > LongCampoPref) t.chop(1);
  // Blocking signals keeps the shortened text from calling this method again.
  const QSignalBlocker bloqueo(c);
  c->setPlainText(t);
  // Replacing the text would move the cursor to the start, so it is put back at the end.
  QTextCursor cursor = c->textCursor();
  cursor.movePosition(QTextCursor::End);
  c->setTextCursor(cursor);
}

void TFormPref::MostrarRejillas() {
  for (TRejillaPref* g : Rejillas) g->Mostrar(Editor.CuadroVista[g->Panel]);
}

void TFormPref::CargarPreferencias() {
  Editor.CargarPreferencias();
  for (int p = 0; p < NumPanelesPref; ++p) {
    Paneles[p]->setVisible(Editor.Visible[p]);
    // Hidden panels keep whatever their fields last showed.
    if (Editor.Visible[p]) MostrarTextoCampo(p, Editor.TextoMacro[p]);
  }
  MostrarRejillas();
  // The title ends in ": " after the translated caption.
  setWindowTitle(TituloPref + QStringLiteral(": "));
  Recontar();
}

void TFormPref::Recontar() {
  const TEditorPref::TRecuento r = Editor.Recontar();
  // The legend width comes from the editor's count, not from the active panel.
  ImagePref->setFixedWidth(r.anchoLeyenda);
  for (int p = 0; p < NumPanelesPref; ++p) {
    Titulos[p]->setText(platform::fromCp1252(r.titulo[p]));
    Recuentos[p]->setText(platform::fromCp1252(r.recuento[p]));
  }
}

void TFormPref::TeclaCelda(int panel, char tecla) {
  TRejillaPref* g = Rejillas[panel];
  int fila = g->FilaActual(), columna = g->ColumnaActual();
  // A cursor outside the hours or the week's half-day columns takes no key.
  if (fila < 0 || fila >= model::NumHoras || columna < 0 || columna >= 2 * model::NumDias) return;
  const int pos = CeldaPref(fila, columna);
  Editor.TeclearCelda(panel, pos, tecla);
  // Each key is confirmed as soon as it is typed into the cell.
  Editor.ConfirmarCelda(panel, pos);
  g->Mostrar(Editor.CuadroVista[panel]);
  // After a change to any other panel, the session line's grid is redrawn as well.
  if (panel != PrefAsig) Rejillas[PrefAsig]->Mostrar(Editor.CuadroVista[PrefAsig]);
  // The cursor moves on only once AvanzarCelda is set; IntroCelda sets it.
  if (!AvanzarCelda) return;
  SiguienteCeldaPref(fila, columna);
  g->setCurrentCell(fila, columna);
}

void TFormPref::IntroCelda(int panel) {
  // Enter in a grid marks the document as changed.
  shell::ArchivoModificado = 1;
  AvanzarCelda = 1;
  TRejillaPref* g = Rejillas[panel];
  int fila = g->FilaActual(), columna = g->ColumnaActual();
  if (fila < 0 || columna < 0) return;
  SiguienteCeldaPref(fila, columna);
  g->setCurrentCell(fila, columna);
}

void TFormPref::BCopiarClick() {
  const int panel = PanelDeLetra(Editor.TipoActivo);
  if (panel < 0) return;
  Editor.Copiar(panel);
  BPegar->setEnabled(true);
  // Only the teacher, group and room panels can be pasted into other records.
  BPegarEn->setEnabled(panel != PrefAsig);
}

void TFormPref::BCortarClick() {
  const int panel = PanelDeLetra(Editor.TipoActivo);
  if (panel < 0) return;
  // Cutting copies first, which also enables the paste buttons, then empties the field and the
  // editor's text and reloads.
  BCopiarClick();
  MostrarTextoCampo(panel, std::string());
  Editor.Cortar(panel);
  CargarPreferencias();
}

void TFormPref::BPegarClick() {
  const int panel = PanelDeLetra(Editor.TipoActivo);
  if (panel < 0) return;
  // The copied text is shown in the field before the editor pastes it, so the field holds it when
  // the panels are reloaded.
  MostrarTextoCampo(panel, Editor.MacroCopiada);
  Editor.Pegar(panel);
  CargarPreferencias();
}

void TFormPref::BPegarEnClick() {
  const int panel = PanelDeLetra(Editor.TipoActivo);
  platform::DbLookupDialog* dialogo = panel == PrefProf   ? wwLookupDialogProfes
                                      : panel == PrefGrup ? wwLookupDialogGrupos
                                      : panel == PrefAula ? wwLookupDialogAulas
                                                          : nullptr;
  // The session line panel has no lookup list, so "Pegar en" does nothing there, and nothing
  // happens without the data module either.
  if (!dialogo || !database::DataMod) return;
  database::TDataMod& m = *database::DataMod;
  platform::DbfCursor& lista = panel == PrefProf ? m.TablaProfList : panel == PrefGrup ? m.TablaGrupList : m.TablaAulaList;
  // The list table is opened on demand and left open afterwards.
  if (!lista.isOpen()) lista.open();
  dialogo->setTable(&lista);
  if (!dialogo->execute()) return;
  std::vector<std::string> abrevs;
  // The chosen abbreviations are passed to the editor in code page 1252.
  for (const QString& a : dialogo->selectedValues()) abrevs.push_back(platform::toCp1252(a));
  Editor.PegarEn(panel, abrevs);
}

void TFormPref::BAsistenteClick() {
  const int panel = PanelDeLetra(Editor.TipoActivo);
  TFormPrefAsist asistente(this);
  shell::TVentanaPrincipal::TraducirFormulario(&asistente);
  // The sample starts from the active panel's text, or empty when no panel is active.
  if (panel >= 0) asistente.FijarMuestra(Editor.TextoMacro[panel]);
  // With no active panel the dialog still runs, but its result is dropped.
  if (platform::execModal(asistente) != QDialog::Accepted || panel < 0) return;
  // The sample is cut to LongTextoMacro characters before it is stored in the panel.
  const std::string texto = asistente.Muestra().substr(0, LongTextoMacro);
  Editor.TextoMacro[panel] = texto;
  MostrarTextoCampo(panel, texto);
  Editor.GuardarTexto(panel, texto);
  CargarPreferencias();
}

TFormPref* PanelPreferencias(bool crear) {
  if (!shell::FormPref) {
    if (!crear) return nullptr;
    // A new editor is parented to the main form.
    shell::FormPref = new TFormPref(shell::MainForm);
  }
  auto* panel = qobject_cast<TFormPref*>(shell::FormPref);
  // Docking runs on every call.
  shell::AcoplarPanel(panel);
  return panel;
}

}  // namespace editors
