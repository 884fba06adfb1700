/*
 * Builds and runs the general parameters dialog. The spin boxes and check boxes sit on the left,
 * and on the right there is one tab per time frame, each holding a period table and a cell-code
 * table. The constructor lays out the widgets, and then FormCreate loads the stored parameters
 * into entradas_ and fills the controls and tables from them. The tables write their edits
 * straight into entradas_ through the handlers that period_tables installs. Changes to the hours
 * or to the half-hour box reshape the tables from entradas_. OK copies the controls back into
 * entradas_ and hands them to AceptarParametros, whose result closes the dialog.
 */
#include "shell/general_parameters_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstring>

#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/day_names.h"
#include "services/translation.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"
#include "shell/main_window.h"
#include "shell/period_tables.h"
#include "shell/structure_form.h"

namespace shell {

using namespace model;

namespace {

// A spin box over desde..hasta that steps by one. The object name is what TraducirFormulario looks
// components up by, so it must stay as given.
QSpinBox* Numero(QWidget* owner, const char* nombre, int desde, int hasta) {
  auto* s = new QSpinBox(owner);
  s->setObjectName(QString::fromLatin1(nombre));
  s->setRange(desde, hasta);
  s->setSingleStep(1);
  return s;
}

// A check box under its object name, for the same name-based translation as Numero.
QCheckBox* Casilla(QWidget* owner, const char* nombre, const QString& texto) {
  auto* c = new QCheckBox(texto, owner);
  c->setObjectName(QString::fromLatin1(nombre));
  return c;
}

// A label under its object name; companero, when given, receives the focus from the label's access
// key.
QLabel* Etiqueta(QWidget* owner, const char* nombre, const QString& texto, QWidget* companero = nullptr) {
  auto* l = new QLabel(texto, owner);
  l->setObjectName(QString::fromLatin1(nombre));
  // The access key of the text moves to the field it names.
  if (companero) l->setBuddy(companero);
  return l;
}

}  // namespace

// The widgets are laid out row by row in the left grid, then the frame tabs are added, then the
// signals are connected, and only then is the data loaded.
TFormParaGen::TFormParaGen(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormParaGen"));
  setWindowTitle(QStringLiteral("Parámetros generales"));
  platform::setHelpContext(this, 1007);
  auto* raiz = new QHBoxLayout(this);
  auto* izquierda = new QGridLayout;
  raiz->addLayout(izquierda);
  // The next free row of the grid; each placed row advances it.
  int fila = 0;
  EdDias = Numero(this, "EdDias", 1, 7);
  izquierda->addWidget(Etiqueta(this, "LDias", QStringLiteral("Número de &dias (1..7):"), EdDias), fila, 0);
  izquierda->addWidget(EdDias, fila++, 1);
  EdHoras = Numero(this, "EdHoras", 1, 20);
  izquierda->addWidget(Etiqueta(this, "LHoras", QStringLiteral("Número de &horas (1..20):"), EdHoras), fila, 0);
  izquierda->addWidget(EdHoras, fila++, 1);
  auto* cortes = new QHBoxLayout;
  // Six cut boxes side by side in one grid cell, named EdCorte1..EdCorte6, each taking 0..20.
  for (int i = 0; i < 6; ++i) {
    const QByteArray nombre = "EdCorte" + QByteArray::number(i + 1);
    EdCorte[i] = Numero(this, nombre.constData(), 0, 20);
    cortes->addWidget(EdCorte[i]);
  }
  // The label's access key goes to the first cut box only.
  izquierda->addWidget(Etiqueta(this, "LCortes", QStringLiteral("Co&rtes (0..20):"), EdCorte[0]), fila, 0);
  izquierda->addLayout(cortes, fila++, 1);
  EdMaxHoras = Numero(this, "EdMaxHoras", 0, 20);
  izquierda->addWidget(
      Etiqueta(this, "LMaxHoras", QStringLiteral("Número &máximo de horas por profesor y día (0..20):"), EdMaxHoras),
      fila, 0);
  izquierda->addWidget(EdMaxHoras, fila++, 1);
  EdMinHoras = Numero(this, "EdMinHoras", 0, 20);
  izquierda->addWidget(
      Etiqueta(this, "LMinHoras", QStringLiteral("Número mí&nimo de horas por profesor y día (0..20):"), EdMinHoras),
      fila, 0);
  izquierda->addWidget(EdMinHoras, fila++, 1);
  CBMediasHoras = Casilla(this, "CBMediasHoras", QStringLiteral("Usar medias horas"));
  CBPrGrAs = Casilla(this, "CBPrGrAs", QStringLiteral("Usar Vista Pr/Gr/As"));
  CBProfIndet = Casilla(this, "CBProfIndet", QStringLiteral("Usar profesor indeterminado"));
  CBAulaIndet = Casilla(this, "CBAulaIndet", QStringLiteral("Usar aula indeterminada"));
  CBAulasAlter = Casilla(this, "CBAulasAlter", QStringLiteral("Usar aulas alternativas "));
  CBConexFlex = Casilla(this, "CBConexFlex", QStringLiteral("Usar Conexiones flexibles"));
  CBMacrosPref = Casilla(this, "CBMacrosPref", QStringLiteral("Usar macros para definir preferencias"));
  CBNoNuevosNomasgProfGrupAula = Casilla(this, "CBNoNuevosNomasgProfGrupAula",
                                         QStringLiteral("Impedir cambiar nombres de asigs, profes, grupos y aulas."));
  CBUsarBandas = Casilla(this, "CBUsarBandas", QStringLiteral("Usar dos marcos horarios"));
  // Each option takes a full row across both columns of the grid.
  for (QCheckBox* c : {CBMediasHoras, CBPrGrAs, CBProfIndet, CBAulaIndet, CBAulasAlter, CBConexFlex, CBMacrosPref,
                       CBNoNuevosNomasgProfGrupAula, CBUsarBandas})
    izquierda->addWidget(c, fila++, 0, 1, 2);
  BEstructHor = new QPushButton(QStringLiteral("Cambiar la estructura del horario"), this);
  BEstructHor->setObjectName(QStringLiteral("BEstructHor"));
  izquierda->addWidget(BEstructHor, fila++, 0, 1, 2);
  QLabel* explica = Etiqueta(this, "LExplicaCEH",
                             QStringLiteral("Si ya existe una solución, cambie el nº de días o de horas pulsando "
                                            "este botón. También puede insertar horas o días manteniendo la "
                                            "solución."));
  explica->setWordWrap(true);
  izquierda->addWidget(explica, fila++, 0, 1, 2);
  // An empty stretching row pushes the OK and Cancel row to the bottom.
  izquierda->setRowStretch(fila++, 1);
  auto* botones = new QHBoxLayout;
  BOK = new QPushButton(QStringLiteral("&OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  // Enter in a field is OK, not the structure button that comes first.
  BOK->setDefault(true);
  BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  BCancelar->setObjectName(QStringLiteral("BCancelar"));
  botones->addStretch();
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  // This is the last row, so fila is not advanced.
  izquierda->addLayout(botones, fila, 0, 1, 2);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  raiz->addWidget(PageControl1, 1);
  // The tables of frame 0 keep the bare names and those of frame 1 take the suffix "2", matching
  // the names the language file uses.
  for (int m = 0; m < NumMarcos; ++m) {
    auto* pagina = new QWidget;
    pagina->setObjectName(m == 0 ? QStringLiteral("TSMarco0") : QStringLiteral("TSMarco1"));
    auto* columna = new QHBoxLayout(pagina);
    const QString sufijo = m == 0 ? QString() : QStringLiteral("2");
    OvcTableHoras[m] = CrearTablaFranjas(pagina, QStringLiteral("OvcTableHoras") + sufijo);
    OvcTableDiasHoras[m] = CrearTablaCodigos(pagina, QStringLiteral("OvcTableDiasHoras") + sufijo);
    columna->addWidget(OvcTableHoras[m]);
    columna->addWidget(OvcTableDiasHoras[m], 1);
    PageControl1->addTab(pagina, m == 0 ? QStringLiteral("Marco 0") : QStringLiteral("Marco 1"));
  }
  // The pages are kept as widgets so that MostrarMarco1 can find frame 1's tab by widget, not by a
  // fixed index.
  TSMarco0 = PageControl1->widget(0);
  TSMarco1 = PageControl1->widget(1);

  connect(BOK, &QPushButton::clicked, this, &TFormParaGen::BOKClick);
  // Cancel closes with ResultadoCancelar and writes nothing back.
  connect(BCancelar, &QPushButton::clicked, this, [this] { done(ResultadoCancelar); });
  connect(BEstructHor, &QPushButton::clicked, this, &TFormParaGen::BEstructHorClick);
  connect(CBUsarBandas, &QCheckBox::clicked, this, &TFormParaGen::CBUsarBandasClick);
  // The tables are loaded before the widths below are measured, so the content and header hints
  // include their texts.
  FormCreate();
  // The tables as wide as their columns, so that the dialog shows them whole
  // and still fits a laptop's screen.
  for (int m = 0; m < NumMarcos; ++m)
    for (QTableWidget* t : {OvcTableHoras[m], OvcTableDiasHoras[m]}) t->setMinimumWidth(AnchoTablaEntera(t));
  // These are connected only after FormCreate, so the setValue and setChecked calls it makes do
  // not run the handlers and rework entradas_ while it is being loaded.
  connect(EdHoras, &QSpinBox::valueChanged, this, &TFormParaGen::EdHorasChange);
  connect(CBMediasHoras, &QCheckBox::toggled, this, &TFormParaGen::CBMediasHorasClick);
}

// Loads the stored parameters and shows them: the controls first, then the frame-1 tab, the labels
// and the tables.
void TFormParaGen::FormCreate() {
  // With a solution the shape changes only through the structure editor.
  EdDias->setEnabled(!HaySolucion);
  EdHoras->setEnabled(!HaySolucion);
  // The dialog works on this copy; the tables' cell handlers point into it.
  entradas_ = LeerParametros();
  const TEntradasParametros& e = entradas_;
  // The stored hours count as already shown, so EdHorasChange continues the day only beyond them.
  horasMostradas_ = e.Horas;
  EdDias->setValue(e.Dias);
  EdHoras->setValue(e.Horas);
  for (int i = 0; i < 6; ++i) EdCorte[i]->setValue(e.Cortes[i]);
  EdMaxHoras->setValue(e.MaxHoras);
  EdMinHoras->setValue(e.MinHoras);
  CBMediasHoras->setChecked(e.MediasHoras);
  CBPrGrAs->setChecked(e.PrGrAs);
  CBProfIndet->setChecked(e.ProfIndet);
  CBAulaIndet->setChecked(e.AulaIndet);
  CBAulasAlter->setChecked(e.AulasAlter);
  CBConexFlex->setChecked(e.ConexFlex);
  CBMacrosPref->setChecked(e.MacrosPref);
  CBNoNuevosNomasgProfGrupAula->setChecked(e.NoNuevosNombres);
  CBUsarBandas->setChecked(e.UsarBandas);  // setChecked runs no click handler
  // Run after the check box is set, so the frame-1 tab matches the stored flag.
  MostrarMarco1();
  // The day names must be loaded before MostrarEtiquetas reads NombresDias for the code tables'
  // column headers.
  CargarNombresDias();
  MostrarEtiquetas();
  LlenarTablas();
}

void TFormParaGen::MostrarEtiquetas() {
  QStringList dias;
  // Each code table has one column per day, headed by that day's name.
  for (const auto& d : NombresDias) dias << platform::fromCp1252Buffer(d);
  const QStringList columnas = {platform::fromCp1252(TraducirTexto("STexto", "Texto")),
                                platform::fromCp1252(TraducirTexto("SInicio", "Inicio")),
                                platform::fromCp1252(TraducirTexto("SDuracion", "Duración"))};
  for (int m = 0; m < NumMarcos; ++m) {
    OvcTableHoras[m]->setHorizontalHeaderLabels(columnas);
    OvcTableDiasHoras[m]->setHorizontalHeaderLabels(dias);
  }
}

void TFormParaGen::LlenarTablas() {
  // Rows up to the end of the day being edited.
  const int visibles = 2 * EdHoras->value();
  const bool medias = CBMediasHoras->isChecked();
  for (int m = 0; m < NumMarcos; ++m) {
    LlenarTablaFranjas(OvcTableHoras[m], entradas_.Franjas[m], visibles, medias);
    LlenarTablaCodigos(OvcTableDiasHoras[m], entradas_.Codigos[m], visibles, medias, entradas_.Franjas[m]);
  }
}

// Growing past horasMostradas_ fills the new rows and refills the tables. Any other change only
// shows or hides rows, so data in hidden rows survives. For example, after going from 8 hours to
// 6, rows 12..15 are hidden and keep their values; going back to 8 shows them again unchanged,
// while going to 9 runs ContinuarFranjas for hour 9 only.
void TFormParaGen::EdHorasChange() {
  const int horas = EdHoras->value();
  const bool medias = CBMediasHoras->isChecked();
  if (horas > horasMostradas_) {
    // Hours shown for the first time continue the day; rows the user has
    // seen keep what they hold.
    ContinuarFranjas(entradas_.Franjas, horasMostradas_, horas, medias);
    horasMostradas_ = horas;
    LlenarTablas();
    return;
  }
  // Both tables of each frame get the same rows hidden, so their rows stay aligned.
  for (int m = 0; m < NumMarcos; ++m)
    for (QTableWidget* t : {OvcTableHoras[m], OvcTableDiasHoras[m]}) MostrarFilasFranjas(t, 2 * horas, medias);
}

void TFormParaGen::CBMediasHorasClick() {
  // The hours shown split into two halves of their own time, or take their
  // halves back; the rows of the second halves show or hide with the box.
  PartirHoras(entradas_.Franjas, horasMostradas_, CBMediasHoras->isChecked());
  // A full refill, because PartirHoras rewrites the period rows in entradas_.
  LlenarTablas();
}

void TFormParaGen::MostrarMarco1() {
  const int indice = PageControl1->indexOf(TSMarco1);
  // The tab is only hidden, never removed, so frame 1's tables keep what they hold.
  PageControl1->setTabVisible(indice, CBUsarBandas->isChecked());
}

void TFormParaGen::CBUsarBandasClick() {
  // The box takes the user's click, but stays ticked while a group belongs
  // to frame 1; the flag itself changes only with OK.
  if (GrupoEnMarco1()) CBUsarBandas->setChecked(true);
  // Run after the forced check, so the tab follows the box as it finally stands.
  MostrarMarco1();
}

void TFormParaGen::BEstructHorClick() {
  // The structure editor lives on the stack for this call only, and is translated before it is
  // shown.
  TFormModifEstructHorario estructura(this);
  TVentanaPrincipal::TraducirFormulario(&estructura);
  int r;
  while ((r = platform::execModal(estructura)) == ResultadoReintentar) {
  }
  // A cancelled editor leaves this dialog open as it was.
  if (r != ResultadoOK) return;
  AjustarHorasVistas();
  // An accepted structure closes this dialog as OK without running BOKClick.
  done(ResultadoOK);
}

void TFormParaGen::BOKClick() {
  // Every control's value is written back into entradas_ before the check.
  TEntradasParametros& e = entradas_;
  e.Dias = EdDias->value();
  e.Horas = EdHoras->value();
  for (int i = 0; i < 6; ++i) e.Cortes[i] = EdCorte[i]->value();
  e.MaxHoras = EdMaxHoras->value();
  e.MinHoras = EdMinHoras->value();
  e.MediasHoras = CBMediasHoras->isChecked();
  e.PrGrAs = CBPrGrAs->isChecked();
  e.ProfIndet = CBProfIndet->isChecked();
  e.AulaIndet = CBAulaIndet->isChecked();
  e.AulasAlter = CBAulasAlter->isChecked();
  e.ConexFlex = CBConexFlex->isChecked();
  e.MacrosPref = CBMacrosPref->isChecked();
  e.NoNuevosNombres = CBNoNuevosNomasgProfGrupAula->isChecked();
  e.UsarBandas = CBUsarBandas->isChecked();
  // The result that closes the dialog, unless the data's errors refuse it.
  int r = AceptarParametros(e);
  if (r == ResultadoErroresDatos) {
    // Refused on the data's errors: the user is sent to them, as a run the
    // data check stops is.
    MostrarListaErrores();
    // A refusal on the data's errors closes the dialog as cancelled.
    r = ResultadoCancelar;
  }
  // The boxes are set back from e as AceptarParametros left it.
  CBMediasHoras->setChecked(e.MediasHoras);
  CBProfIndet->setChecked(e.ProfIndet);
  CBAulaIndet->setChecked(e.AulaIndet);
  CBConexFlex->setChecked(e.ConexFlex);
  CBUsarBandas->setChecked(e.UsarBandas);
  done(r);
}

// A retry answer shows the same dialog again, with the values it still holds.
int TFormParaGen::Ejecutar() {
  int r;
  while ((r = platform::execModal(*this)) == ResultadoReintentar) {
  }
  return r;
}

// The dialog is translated before it is first shown.
int MostrarParametrosGenerales(TVentanaPrincipal& ventana) {
  TFormParaGen dialogo(&ventana);
  TVentanaPrincipal::TraducirFormulario(&dialogo);
  return dialogo.Ejecutar();
}

// Makes this dialog the one the main window's factory table shows for "Nuevo horario".
void InstalarParametrosGenerales() { Fabricas.ParametrosGenerales = MostrarParametrosGenerales; }

}  // namespace shell
