/*
 * Builds the exchange dialog in code, with two tabs that each have their own OK and Cancel
 * buttons. Each button closes the dialog through done() with a code the caller tells apart. The
 * combos are filled from the in-memory subject, teacher, group and room tables and then emptied
 * during construction. The first show sets the day limits, puts "*" in the three band filters,
 * writes the calling entity's abbreviation into the filter of its kind, and sets the translated
 * tooltips. After closing, Bandas, Linea1 and Linea2 read the controls into the records the
 * exchange uses, in code page 1252.
 */
#include "views/exchange_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/session_text.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/help.h"
#include "services/translation.h"
#include "views/session_form_parts.h"
#include "views/session_search.h"

namespace views {

using namespace model;

namespace {

// Table texts are kept in code page 1252; they go to Qt through UTF-8.
QString Q(const std::string& cp1252) { return QString::fromStdString(platform::cp1252ToUtf8(cp1252)); }

std::string Texto(const QComboBox* c) {
  // The text is trimmed and cut to 10 characters, the same 10 passed to ComboAbreviatura below. An
  // empty or blank combo gives an empty string.
  return platform::utf8ToCp1252(c->currentText().trimmed().left(10).toStdString());
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto) {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

QSpinBox* Giro(QWidget* padre, const char* nombre, int maximo) {
  auto* e = new QSpinBox(padre);
  e->setObjectName(QString::fromLatin1(nombre));
  // The range starts at 0 because 0 means the whole band. The day maximum set here is lowered to
  // NumDias on first show; the hour maximum of 20 stays.
  e->setRange(0, maximo);
  e->setSingleStep(1);
  return e;
}

QComboBox* Combo(QWidget* padre, const char* nombre) {
  return ComboAbreviatura(padre, QString::fromLatin1(nombre), 10);
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(QString::fromLatin1(nombre));
  return b;
}

}  // namespace

TFormIntercambiar::TFormIntercambiar(const TRecurso* tabla, int entidad, QWidget* owner)
    : QDialog(owner), tabla_(tabla), entidad_(entidad) {
  setObjectName(QStringLiteral("FormIntercambiar"));
  setWindowTitle(QStringLiteral("Intercambiar"));
  // F1 opens the help's section on this dialog.
  platform::setHelpContext(this, 1065);
  // The title bar has no close or context-help button, so the dialog closes through its buttons;
  // Escape still rejects and gives 0.
  setWindowFlags((windowFlags() | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                 ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
  auto* raiz = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  raiz->addWidget(PageControl);

  // Days and hours.
  TabDiasHoras = new QWidget(PageControl);
  TabDiasHoras->setObjectName(QStringLiteral("TabDiasHoras"));
  PageControl->addTab(TabDiasHoras, QString::fromUtf8("Días y horas"));
  auto* dh = new QVBoxLayout(TabDiasHoras);
  auto* bandas = new QGridLayout;
  dh->addLayout(bandas);
  LDia1 = Etiqueta(TabDiasHoras, "LDia1", "Día:");
  LHora1 = Etiqueta(TabDiasHoras, "LHora1", "Hora:");
  Lcon = Etiqueta(TabDiasHoras, "Lcon", "con");
  LDia2 = Etiqueta(TabDiasHoras, "LDia2", "Día:");
  LHora2 = Etiqueta(TabDiasHoras, "LHora2", "Hora:");
  EdDia1 = Giro(TabDiasHoras, "EdDia1", 7);
  EdHora1 = Giro(TabDiasHoras, "EdHora1", 20);
  EdDia2 = Giro(TabDiasHoras, "EdDia2", 7);
  EdHora2 = Giro(TabDiasHoras, "EdHora2", 20);
  bandas->addWidget(LDia1, 0, 0);
  bandas->addWidget(EdDia1, 0, 1);
  bandas->addWidget(LHora1, 0, 2);
  bandas->addWidget(EdHora1, 0, 3);
  // Lcon spans all four columns between the two bands.
  bandas->addWidget(Lcon, 1, 0, 1, 4, Qt::AlignHCenter);
  bandas->addWidget(LDia2, 2, 0);
  bandas->addWidget(EdDia2, 2, 1);
  bandas->addWidget(LHora2, 2, 2);
  bandas->addWidget(EdHora2, 2, 3);
  LTexto = Etiqueta(TabDiasHoras, "LTexto", "Poner 0 en días o en horas para que el cambio afecte a toda la banda");
  LTexto->setWordWrap(true);
  dh->addWidget(LTexto);
  LPara = Etiqueta(TabDiasHoras, "LPara", "para:");
  dh->addWidget(LPara);
  auto* filtros = new QGridLayout;
  dh->addLayout(filtros);
  LProf1 = Etiqueta(TabDiasHoras, "LProf1", "Prof:");
  LGrupo1 = Etiqueta(TabDiasHoras, "LGrupo1", "Grupo:");
  LAula1 = Etiqueta(TabDiasHoras, "LAula1", "Aula:");
  wwDBLookupComboDlgProfes = Combo(TabDiasHoras, "wwDBLookupComboDlgProfes");
  wwDBLookupComboDlgGrupos = Combo(TabDiasHoras, "wwDBLookupComboDlgGrupos");
  wwDBLookupComboDlgAulas = Combo(TabDiasHoras, "wwDBLookupComboDlgAulas");
  int fila = 0;
  // Rows 0 to 2 hold the teacher, group and room filters.
  for (auto [l, c] : {std::pair<QLabel*, QComboBox*>{LProf1, wwDBLookupComboDlgProfes},
                      {LGrupo1, wwDBLookupComboDlgGrupos},
                      {LAula1, wwDBLookupComboDlgAulas}}) {
    filtros->addWidget(l, fila, 0);
    filtros->addWidget(c, fila++, 1);
  }
  dh->addStretch();
  auto* botonesDh = new QHBoxLayout;
  dh->addLayout(botonesDh);
  botonesDh->addStretch();
  BOKdh = Boton(TabDiasHoras, "BOKdh", "&OK");
  BCancelardh = Boton(TabDiasHoras, "BCancelardh", "&Cancelar");
  botonesDh->addWidget(BOKdh);
  botonesDh->addWidget(BCancelardh);

  // Teachers of two subject lines.
  TabTextoLibre = new QWidget(PageControl);
  TabTextoLibre->setObjectName(QStringLiteral("TabTextoLibre"));
  PageControl->addTab(TabTextoLibre, QStringLiteral("Profesores"));
  auto* tp = new QVBoxLayout(TabTextoLibre);
  auto* lineas = new QGridLayout;
  tp->addLayout(lineas);
  LAsignatura1 = Etiqueta(TabTextoLibre, "LAsignatura1", "Asignatura:");
  LGrupo2 = Etiqueta(TabTextoLibre, "LGrupo2", "Grupo:");
  LdeProfesor1 = Etiqueta(TabTextoLibre, "LdeProfesor1", "de profesor:");
  Lcon2 = Etiqueta(TabTextoLibre, "Lcon2", "con");
  LAsignatura2 = Etiqueta(TabTextoLibre, "LAsignatura2", "Asignatura:");
  LGrupo = Etiqueta(TabTextoLibre, "LGrupo", "Grupo:");
  LdeProfesor2 = Etiqueta(TabTextoLibre, "LdeProfesor2", "de profesor:");
  wwDBLookupComboDlgNomAsg1 = Combo(TabTextoLibre, "wwDBLookupComboDlgNomAsg1");
  wwDBLookupComboDlgGrupos1 = Combo(TabTextoLibre, "wwDBLookupComboDlgGrupos1");
  wwDBLookupComboDlgProfes1 = Combo(TabTextoLibre, "wwDBLookupComboDlgProfes1");
  wwDBLookupComboDlgNomAsg2 = Combo(TabTextoLibre, "wwDBLookupComboDlgNomAsg2");
  wwDBLookupComboDlgGrupos2 = Combo(TabTextoLibre, "wwDBLookupComboDlgGrupos2");
  wwDBLookupComboDlgProfes2 = Combo(TabTextoLibre, "wwDBLookupComboDlgProfes2");
  fila = 0;
  // A null widget marks the "con" label, which spans both columns as the separator between the two
  // subject lines.
  for (auto [l, c] : {std::pair<QLabel*, QWidget*>{LAsignatura1, wwDBLookupComboDlgNomAsg1},
                      {LGrupo2, wwDBLookupComboDlgGrupos1},
                      {LdeProfesor1, wwDBLookupComboDlgProfes1},
                      {Lcon2, nullptr},
                      {LAsignatura2, wwDBLookupComboDlgNomAsg2},
                      {LGrupo, wwDBLookupComboDlgGrupos2},
                      {LdeProfesor2, wwDBLookupComboDlgProfes2}}) {
    if (c) {
      lineas->addWidget(l, fila, 0);
      lineas->addWidget(c, fila++, 1);
    } else {
      lineas->addWidget(l, fila++, 0, 1, 2, Qt::AlignHCenter);
    }
  }
  tp->addStretch();
  auto* botonesP = new QHBoxLayout;
  tp->addLayout(botonesP);
  botonesP->addStretch();
  BOKProfes = Boton(TabTextoLibre, "BOKProfes", "&OK");
  BCancelarProfes = Boton(TabTextoLibre, "BCancelarProfes", "&Cancelar");
  botonesP->addWidget(BOKProfes);
  botonesP->addWidget(BCancelarProfes);

  // The result codes are 1 for the band exchange, 6 for the teacher exchange and 2 for Cancel on
  // either tab. The caller distinguishes the actions by these values, not by Accepted.
  connect(BOKdh, &QPushButton::clicked, this, [this] { done(1); });
  connect(BCancelardh, &QPushButton::clicked, this, [this] { done(2); });
  connect(BOKProfes, &QPushButton::clicked, this, [this] { done(6); });
  connect(BCancelarProfes, &QPushButton::clicked, this, [this] { done(2); });
  // Entering a tab only refreshes the tooltips. The first tab became current while it was added,
  // before this connection existed, so FormActivate covers it.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) {
    if (PageControl->widget(i) == TabDiasHoras) TabDiasHorasEnter();
    if (PageControl->widget(i) == TabTextoLibre) TabTextoLibreEnter();
  });
  // OK of the teachers' tab is the default button while that tab shows.
  BOKProfes->setDefault(true);

  // The lists are filled once here and do not follow later changes to the tables while the dialog
  // lives.
  for (QComboBox* c : {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgNomAsg2}) LlenarNombresAsig(c);
  for (QComboBox* c : {wwDBLookupComboDlgProfes, wwDBLookupComboDlgProfes1, wwDBLookupComboDlgProfes2})
    LlenarAbreviaturas(c, Profesores, NumProfesores, MaxProfesores);
  for (QComboBox* c : {wwDBLookupComboDlgGrupos, wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgGrupos2})
    LlenarAbreviaturas(c, Grupos, NumGrupos, MaxGrupos);
  LlenarAbreviaturas(wwDBLookupComboDlgAulas, Aulas, NumAulas, MaxAulas);
  // Every combo's text is cleared after filling, so none starts on its first list item;
  // findChildren reaches the combos on both tabs.
  for (QComboBox* c : findChildren<QComboBox*>()) c->setCurrentText(QString());
}

void TFormIntercambiar::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // activado_ limits FormActivate to the first show, so showing the same dialog again does not
  // reset what the user typed.
  if (!activado_) {
    activado_ = true;
    FormActivate();
  }
}

void TFormIntercambiar::TitulosListas() {
  const QString asig = Q(shell::TraducirTexto("SListaNomAsig", "Lista de nombres de asignaturas"));
  const QString grup = Q(shell::TraducirTexto("SListaGrup", "Lista de grupos"));
  const QString prof = Q(shell::TraducirTexto("SListaProf", "Lista de profesores"));
  for (QComboBox* c : {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgNomAsg2}) c->setToolTip(asig);
  for (QComboBox* c : {wwDBLookupComboDlgGrupos, wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgGrupos2})
    c->setToolTip(grup);
  for (QComboBox* c : {wwDBLookupComboDlgProfes, wwDBLookupComboDlgProfes1, wwDBLookupComboDlgProfes2})
    c->setToolTip(prof);
  wwDBLookupComboDlgAulas->setToolTip(QStringLiteral("Aulas"));
}

void TFormIntercambiar::FormActivate() {
  // The spin box maximum follows the number of days in use; 0 stays allowed.
  EdDia1->setMaximum(NumDias);
  EdDia2->setMaximum(NumDias);
  for (QComboBox* c : {wwDBLookupComboDlgProfes, wwDBLookupComboDlgGrupos, wwDBLookupComboDlgAulas})
    c->setCurrentText(QStringLiteral("*"));
  // Only a table that is one of the three gets its entity's filter; for any other table, propio is
  // null and all three filters keep "*".
  QComboBox* propio = tabla_ == Profesores ? wwDBLookupComboDlgProfes
                      : tabla_ == Grupos   ? wwDBLookupComboDlgGrupos
                      : tabla_ == Aulas    ? wwDBLookupComboDlgAulas
                                           : nullptr;
  // Any table other than teachers or groups falls to MaxAulas. The value is used only when propio
  // is set, so in that case only for rooms.
  const int capacidad = tabla_ == Profesores ? MaxProfesores : tabla_ == Grupos ? MaxGrupos : MaxAulas;
  // Example: a group view with entidad 3 writes group 3's abbreviation over the "*" in the group
  // filter. An index outside the capacity keeps "*".
  if (propio && entidad_ >= 0 && entidad_ < capacidad)
    propio->setCurrentText(Q(AbrevEntidad(tabla_, capacidad, entidad_)));
  TitulosListas();
}

void TFormIntercambiar::TabDiasHorasEnter() { TitulosListas(); }
void TFormIntercambiar::TabTextoLibreEnter() { TitulosListas(); }

TBandas TFormIntercambiar::Bandas() const {
  TBandas b;
  // Spin values are 1-based, with 0 for the whole band; subtracting 1 gives 0-based values with -1
  // for the band. For example, day 0 becomes -1 and hour 3 becomes 2.
  b.dia1 = EdDia1->value() - 1;
  b.hora1 = EdHora1->value() - 1;
  b.dia2 = EdDia2->value() - 1;
  b.hora2 = EdHora2->value() - 1;
  // The filters pass through as typed, "*" included.
  b.prof = Texto(wwDBLookupComboDlgProfes);
  b.grupo = Texto(wwDBLookupComboDlgGrupos);
  b.aula = Texto(wwDBLookupComboDlgAulas);
  return b;
}

TLineaTexto TFormIntercambiar::Linea1() const {
  // Brace initialisation fills TLineaTexto in the order subject name, group, teacher.
  return {Texto(wwDBLookupComboDlgNomAsg1), Texto(wwDBLookupComboDlgGrupos1), Texto(wwDBLookupComboDlgProfes1)};
}

TLineaTexto TFormIntercambiar::Linea2() const {
  return {Texto(wwDBLookupComboDlgNomAsg2), Texto(wwDBLookupComboDlgGrupos2), Texto(wwDBLookupComboDlgProfes2)};
}

}  // namespace views
