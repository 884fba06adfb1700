/*
 * Builds and runs the preference assistant dialog: a kind chosen from six radio buttons, an hour
 * range, and days chosen as all days, a count of days or single weekdays. The three day choices
 * exclude one another through the click handlers, which clear the other two when one is checked.
 * "Añadir" reads every control into a TEleccionAsistente, has ComponerItems append the items to
 * the current sample, normalizes the result and puts it back in the sample field. The sample is
 * stored as code page 1252 with CR LF line breaks and shown with plain line feeds.
 */
#include "editors/preference_assistant.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editors/core/preference_composer.h"
#include "editors/core/preference_editing.h"
#include "model/records.h"
#include "model/time_grid.h"
#include "platform/qt_text.h"

namespace editors {

namespace {

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(QString::fromLatin1(nombre));
  // With auto-default off, a button never becomes the dialog's default on getting focus, so Enter
  // in a field does not press it.
  b->setAutoDefault(false);
  return b;
}

QCheckBox* Casilla(QWidget* padre, const char* nombre, const char* texto) {
  auto* c = new QCheckBox(QString::fromUtf8(texto), padre);
  c->setObjectName(QString::fromLatin1(nombre));
  return c;
}

// The text of a stored sample as the field shows it, and back.
QString TextoCampo(const std::string& texto) {
  // Stored CR LF pairs become single line feeds, which is how the text field separates lines.
  return platform::fromCp1252(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
std::string TextoGuardado(const QString& texto) {
  QString t = texto;
  // Existing CR LF pairs are folded to LF first so the second replace gives exactly one CR LF per
  // break, never CR CR LF.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return platform::toCp1252(t);
}

}  // namespace

TFormPrefAsist::TFormPrefAsist(QWidget* dueno) : QDialog(dueno) {
  setObjectName(QStringLiteral("FormPrefAsist"));
  setWindowTitle(QStringLiteral("Asistente de preferencias"));
  // The title bar keeps its title but loses the close and help buttons, so the dialog ends through
  // OK or Cancel.
  setWindowFlags((windowFlags() | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                 ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
  auto* v = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;

  RGTipo = new QGroupBox(QStringLiteral("Tipo"), this);
  RGTipo->setObjectName(QStringLiteral("RGTipo"));
  auto* tipos = new QVBoxLayout(RGTipo);
  auto* grupo = new QButtonGroup(RGTipo);
  // The order of these labels is the kind index that TipoElegido returns and ElegirTipo takes, 0
  // to 5.
  static const char* const items[6] = {"Prohibición absoluta (z)",           "Prohibición (x)",
                                       "No usar si es posible (p)",          "Poner al principo del intervalo (a)",
                                       "Poner al final del intervalo (d)",   "Poner sesión obligatoriamente (o)"};
  for (int i = 0; i < 6; ++i) {
    ItemsTipo[i] = new QRadioButton(QString::fromUtf8(items[i]), RGTipo);
    // The button id in the group equals its index in ItemsTipo.
    grupo->addButton(ItemsTipo[i], i);
    tipos->addWidget(ItemsTipo[i]);
  }
  arriba->addWidget(RGTipo);

  auto* derecha = new QVBoxLayout;
  auto* horas = new QGroupBox(QStringLiteral("Horas"), this);
  horas->setObjectName(QStringLiteral("GBHoras"));
  auto* h = new QHBoxLayout(horas);
  auto* lDesde = new QLabel(QStringLiteral("Desde:"), horas);
  lDesde->setObjectName(QStringLiteral("LDesde"));
  EdDesde = new QLineEdit(horas);
  EdDesde->setObjectName(QStringLiteral("EdDesde"));
  auto* lHasta = new QLabel(QStringLiteral("Hasta:"), horas);
  lHasta->setObjectName(QStringLiteral("LHasta"));
  EdHasta = new QLineEdit(horas);
  EdHasta->setObjectName(QStringLiteral("EdHasta"));
  // An hour is typed with at most three characters.
  for (QLineEdit* e : {EdDesde, EdHasta}) e->setMaxLength(3);
  h->addWidget(lDesde);
  h->addWidget(EdDesde);
  h->addWidget(lHasta);
  h->addWidget(EdHasta);
  derecha->addWidget(horas);

  auto* dias = new QGroupBox(QStringLiteral("Días"), this);
  dias->setObjectName(QStringLiteral("GBDias"));
  auto* g = new QGridLayout(dias);
  CBTodosDias = Casilla(dias, "CBTodosDias", "Todos los días");
  g->addWidget(CBTodosDias, 0, 0, 1, 2);
  CBLunes = Casilla(dias, "CBLunes", "Lunes");
  CBMartes = Casilla(dias, "CBMartes", "Martes");
  CBMierc = Casilla(dias, "CBMierc", "Miércoles");
  CBJueves = Casilla(dias, "CBJueves", "Jueves");
  CBViernes = Casilla(dias, "CBViernes", "Viernes");
  CBSabado = Casilla(dias, "CBSabado", "Sábado");
  CBDomingo = Casilla(dias, "CBDomingo", "Domingo");
  // Four rows in the first column and three in the second: d = 0..3 (Monday to Thursday) go to
  // rows 1..4 of column 0, d = 4..6 (Friday to Sunday) to rows 1..3 of column 1.
  for (int d = 0; d < 7; ++d) g->addWidget(Dia(d), 1 + d % 4, d / 4);
  CBNumDias = Casilla(dias, "CBNumDias", "Número de días");
  // The number of days starts at "6", one digit at most, and is enabled only while CBNumDias is
  // checked.
  EdNumDias = new QLineEdit(QStringLiteral("6"), dias);
  EdNumDias->setObjectName(QStringLiteral("EdNumDias"));
  EdNumDias->setMaxLength(1);
  g->addWidget(CBNumDias, 5, 0);
  g->addWidget(EdNumDias, 5, 1);
  derecha->addWidget(dias);
  arriba->addLayout(derecha);
  v->addLayout(arriba);

  EdMuestra = new QPlainTextEdit(this);
  EdMuestra->setObjectName(QStringLiteral("EdMuestra"));
  // The sample field is four text lines high plus 12 pixels of frame and margin.
  EdMuestra->setFixedHeight(EdMuestra->fontMetrics().lineSpacing() * 4 + 12);
  v->addWidget(EdMuestra);
  auto* botones = new QHBoxLayout;
  BAnadir = Boton(this, "BAnadir", "Añadir");
  BBorrar = Boton(this, "BBorrar", "Borrar");
  BOK = Boton(this, "BOK", "OK");
  BCancelar = Boton(this, "BCancelar", "Cancelar");
  botones->addWidget(BAnadir);
  botones->addWidget(BBorrar);
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  v->addLayout(botones);

  connect(CBTodosDias, &QCheckBox::clicked, this, &TFormPrefAsist::CBTodosDiasClick);
  connect(CBNumDias, &QCheckBox::clicked, this, &TFormPrefAsist::CBNumDiasClick);
  for (int d = 0; d < 7; ++d) {
    QCheckBox* c = Dia(d);
    // Every weekday box shares one handler, which gets the clicked box through the capture.
    connect(c, &QCheckBox::clicked, this, [this, c] { CBLunesClick(c); });
  }
  connect(BAnadir, &QPushButton::clicked, this, &TFormPrefAsist::BAnadirClick);
  connect(BBorrar, &QPushButton::clicked, this, &TFormPrefAsist::BBorrarClick);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

QCheckBox* TFormPrefAsist::Dia(int d) const {
  // Index 0 is Monday and 6 is Sunday; any other index gives null.
  QCheckBox* const dias[7] = {CBLunes, CBMartes, CBMierc, CBJueves, CBViernes, CBSabado, CBDomingo};
  return d >= 0 && d < 7 ? dias[d] : nullptr;
}

void TFormPrefAsist::FormCreate() {
  // A new assistant starts with kind 1, hours 0 to the grid's last hour, and all days.
  ElegirTipo(1);
  EdDesde->setText(QStringLiteral("0"));
  EdHasta->setText(QString::number(model::NumHoras));
  CBTodosDias->setChecked(true);
  EdNumDias->setEnabled(false);
  // The days beyond the week's are hidden.
  for (int d = 0; d < 7; ++d) Dia(d)->setVisible(d < model::NumDias);
}

int TFormPrefAsist::TipoElegido() const {
  for (int i = 0; i < 6; ++i)
    if (ItemsTipo[i]->isChecked()) return i;
  return -1;
}

// An index outside 0..5 clears every kind.
void TFormPrefAsist::ElegirTipo(int indice) {
  if (indice >= 0 && indice < 6) {
    ItemsTipo[indice]->setChecked(true);
    return;
  }
  auto* grupo = ItemsTipo[0]->group();
  // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
  // while all six are cleared and then restored.
  grupo->setExclusive(false);
  for (QRadioButton* r : ItemsTipo) r->setChecked(false);
  grupo->setExclusive(true);
}

void TFormPrefAsist::CBTodosDiasClick() {
  if (!CBTodosDias->isChecked()) return;
  for (int d = 0; d < 7; ++d) Dia(d)->setChecked(false);
  CBNumDias->setChecked(false);
  EdNumDias->setEnabled(false);
}

void TFormPrefAsist::CBNumDiasClick() {
  if (CBNumDias->isChecked()) {
    CBTodosDias->setChecked(false);
    for (int d = 0; d < 7; ++d) Dia(d)->setChecked(false);
  }
  EdNumDias->setEnabled(CBNumDias->isChecked());
}

void TFormPrefAsist::CBLunesClick(QCheckBox* dia) {
  // A day box that was just unchecked leaves the other choices as they are.
  if (!dia || !dia->isChecked()) return;
  CBTodosDias->setChecked(false);
  CBNumDias->setChecked(false);
  EdNumDias->setEnabled(false);
}

TEleccionAsistente TFormPrefAsist::Eleccion() const {
  TEleccionAsistente e;
  e.tipo = TipoElegido();
  e.desde = platform::toCp1252(EdDesde->text());
  e.hasta = platform::toCp1252(EdHasta->text());
  e.todosLosDias = CBTodosDias->isChecked();
  e.numeroDeDias = CBNumDias->isChecked();
  e.numDias = platform::toCp1252(EdNumDias->text());
  // A day hidden because the week is shorter counts as not chosen even if its box is checked.
  for (int d = 0; d < 7; ++d) e.dias[d] = Dia(d)->isChecked() && d < model::NumDias;
  return e;
}

void TFormPrefAsist::BAnadirClick() {
  char codigos[model::LongCodigosPref];
  // The new items are appended to the current sample, not put in its place; the composed text is
  // normalized before it is shown.
  FijarMuestra(NormalizarTextoPref(ComponerItems(Muestra(), Eleccion()), codigos));
}

void TFormPrefAsist::BBorrarClick() { EdMuestra->clear(); }

std::string TFormPrefAsist::Muestra() const { return TextoGuardado(EdMuestra->toPlainText()); }

void TFormPrefAsist::FijarMuestra(const std::string& texto) { EdMuestra->setPlainText(TextoCampo(texto)); }

void TFormPrefAsist::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Esc empties the sample instead of reaching QDialog, where it would reject the dialog.
    BBorrarClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace editors
