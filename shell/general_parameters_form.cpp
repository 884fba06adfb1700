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

#include "editors/core/data_validation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"
#include "shell/main_form.h"
#include "shell/structure_form.h"

namespace shell {

using namespace model;

namespace {

constexpr int LongTextoTabla = 15;  // characters a cell of the tables takes

QSpinBox* Numero(QWidget* owner, const char* nombre, int desde, int hasta) {
  auto* s = new QSpinBox(owner);
  s->setObjectName(QString::fromLatin1(nombre));
  s->setRange(desde, hasta);
  s->setSingleStep(1);
  return s;
}

QCheckBox* Casilla(QWidget* owner, const char* nombre, const QString& texto) {
  auto* c = new QCheckBox(texto, owner);
  c->setObjectName(QString::fromLatin1(nombre));
  return c;
}

QLabel* Etiqueta(QWidget* owner, const char* nombre, const QString& texto, QWidget* companero = nullptr) {
  auto* l = new QLabel(texto, owner);
  l->setObjectName(QString::fromLatin1(nombre));
  // The access key of the text moves to the field it names.
  if (companero) l->setBuddy(companero);
  return l;
}

QTableWidget* Tabla(QWidget* owner, const QString& nombre, int columnas) {
  auto* t = new QTableWidget(FranjasPorMarco, columnas, owner);
  t->setObjectName(nombre);
  t->verticalHeader()->setDefaultSectionSize(22);
  // Columns as wide as their headers and texts, so day names show whole.
  t->horizontalHeader()->setMinimumSectionSize(56);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return t;
}

// A short text area of the period table from a typed text.
template <int N>
void FijarCorto(TTextoCorto<N>& destino, const std::string& texto) {
  const int n = static_cast<int>(std::min<size_t>(texto.size(), N));
  std::memset(destino.Texto, 0, N);
  std::memcpy(destino.Texto, texto.data(), n);
  destino.Longitud = static_cast<uint8_t>(n);
}

template <int N>
QString Corto(const TTextoCorto<N>& t) {
  return platform::fromCp1252(std::string_view(t.Texto, std::min<int>(t.Longitud, N)));
}

void CopiarTexto(char* destino, size_t capacidad, const std::string& texto) {
  const size_t n = std::min(texto.size(), capacidad - 1);
  std::memset(destino, 0, capacidad);
  std::memcpy(destino, texto.data(), n);
}

}  // namespace

TFormParaGen::TFormParaGen(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormParaGen"));
  setWindowTitle(QStringLiteral("Parámetros generales"));
  auto* raiz = new QHBoxLayout(this);
  auto* izquierda = new QGridLayout;
  raiz->addLayout(izquierda);
  int fila = 0;
  EdDias = Numero(this, "EdDias", 1, 7);
  izquierda->addWidget(Etiqueta(this, "LDias", QStringLiteral("Número de &dias (1..7):"), EdDias), fila, 0);
  izquierda->addWidget(EdDias, fila++, 1);
  EdHoras = Numero(this, "EdHoras", 1, 20);
  izquierda->addWidget(Etiqueta(this, "LHoras", QStringLiteral("Número de &horas (1..20):"), EdHoras), fila, 0);
  izquierda->addWidget(EdHoras, fila++, 1);
  auto* cortes = new QHBoxLayout;
  for (int i = 0; i < 6; ++i) {
    const QByteArray nombre = "EdCorte" + QByteArray::number(i + 1);
    EdCorte[i] = Numero(this, nombre.constData(), 0, 20);
    cortes->addWidget(EdCorte[i]);
  }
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
  izquierda->setRowStretch(fila++, 1);
  auto* botones = new QHBoxLayout;
  BOK = new QPushButton(QStringLiteral("&OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  BCancelar->setObjectName(QStringLiteral("BCancelar"));
  botones->addStretch();
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  izquierda->addLayout(botones, fila, 0, 1, 2);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  raiz->addWidget(PageControl1, 1);
  for (int m = 0; m < NumMarcos; ++m) {
    auto* pagina = new QWidget;
    pagina->setObjectName(m == 0 ? QStringLiteral("TSMarco0") : QStringLiteral("TSMarco1"));
    auto* columna = new QHBoxLayout(pagina);
    const QString sufijo = m == 0 ? QString() : QStringLiteral("2");
    OvcTableHoras[m] = Tabla(pagina, QStringLiteral("OvcTableHoras") + sufijo, 3);
    OvcTableDiasHoras[m] = Tabla(pagina, QStringLiteral("OvcTableDiasHoras") + sufijo, 7);
    OvcTableHoras[m]->setMinimumWidth(300);
    OvcTableDiasHoras[m]->setMinimumWidth(620);
    columna->addWidget(OvcTableHoras[m]);
    columna->addWidget(OvcTableDiasHoras[m], 1);
    PageControl1->addTab(pagina, m == 0 ? QStringLiteral("Marco 0") : QStringLiteral("Marco 1"));
    connect(OvcTableHoras[m], &QTableWidget::itemChanged, this,
            [this, m](QTableWidgetItem* item) { TablaHorasCambiada(m, item); });
    connect(OvcTableDiasHoras[m], &QTableWidget::itemChanged, this,
            [this, m](QTableWidgetItem* item) { TablaCodigosCambiada(m, item); });
  }
  TSMarco0 = PageControl1->widget(0);
  TSMarco1 = PageControl1->widget(1);

  connect(BOK, &QPushButton::clicked, this, &TFormParaGen::BOKClick);
  connect(BCancelar, &QPushButton::clicked, this, [this] { done(ResultadoCancelar); });
  connect(BEstructHor, &QPushButton::clicked, this, &TFormParaGen::BEstructHorClick);
  connect(CBUsarBandas, &QCheckBox::clicked, this, &TFormParaGen::CBUsarBandasClick);
  FormCreate();
}

void TFormParaGen::FormCreate() {
  // With a solution the shape changes only through the structure editor.
  EdDias->setEnabled(!HaySolucion);
  EdHoras->setEnabled(!HaySolucion);
  const TEntradasParametros e = LeerParametros();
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
  MostrarMarco1();
  const char* claves[7] = {"SLunes", "SMartes", "SMiercoles", "SJueves", "SViernes", "SSabado", "SDomingo"};
  const char* defectos[7] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
  for (int d = 0; d < 7; ++d) TraducirTexto(claves[d], defectos[d], NombresDias[d]);
  MostrarEtiquetas();
  LlenarTablas();
}

void TFormParaGen::MostrarEtiquetas() {
  QStringList dias;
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
  llenando_ = true;
  for (int m = 0; m < NumMarcos; ++m) {
    QStringList etiquetas;
    for (int f = 0; f < FranjasPorMarco; ++f) {
      const TFranjaMarco& franja = FranjasMarco[m][f];
      etiquetas << platform::fromCp1252Buffer(franja.Etiqueta);
      OvcTableHoras[m]->setItem(f, 0, new QTableWidgetItem(platform::fromCp1252Buffer(franja.Texto)));
      OvcTableHoras[m]->setItem(f, 1, new QTableWidgetItem(Corto(franja.Inicio)));
      OvcTableHoras[m]->setItem(f, 2, new QTableWidgetItem(Corto(franja.Duracion)));
      for (int d = 0; d < 7; ++d)
        OvcTableDiasHoras[m]->setItem(f, d, new QTableWidgetItem(platform::fromCp1252Buffer(CodigosCelda[m][d][f])));
      // Rows up to the day's end; second halves only in half-hour mode.
      const bool visible = f < 2 * NumHoras && (MediasHoras || f % 2 == 0);
      OvcTableHoras[m]->setRowHidden(f, !visible);
      OvcTableDiasHoras[m]->setRowHidden(f, !visible);
    }
    OvcTableHoras[m]->setVerticalHeaderLabels(etiquetas);
    OvcTableDiasHoras[m]->setVerticalHeaderLabels(etiquetas);
  }
  llenando_ = false;
}

void TFormParaGen::TablaHorasCambiada(int marco, QTableWidgetItem* item) {
  if (llenando_ || !item) return;
  TFranjaMarco& franja = FranjasMarco[marco][item->row()];
  std::string texto = platform::toCp1252(item->text().trimmed());
  switch (item->column()) {
    case 0:
      texto.resize(std::min<size_t>(texto.size(), LongTextoTabla));
      CopiarTexto(franja.Texto, sizeof franja.Texto, texto);
      break;
    case 1:
      // "hh:mm": a shorter start is padded with "0" in front ("8:00" is "08:00").
      texto.resize(std::min<size_t>(texto.size(), 5));
      if (!texto.empty() && texto.size() < 5) texto.insert(0, 5 - texto.size(), '0');
      FijarCorto(franja.Inicio, texto);
      break;
    case 2:
      texto.resize(std::min<size_t>(texto.size(), 3));
      FijarCorto(franja.Duracion, texto);
      break;
    default:
      return;
  }
  llenando_ = true;
  item->setText(platform::fromCp1252(texto));
  llenando_ = false;
}

void TFormParaGen::TablaCodigosCambiada(int marco, QTableWidgetItem* item) {
  if (llenando_ || !item || item->column() >= 7) return;
  std::string texto = platform::toCp1252(item->text());
  texto.resize(std::min<size_t>(texto.size(), LongTextoTabla));
  CopiarTexto(CodigosCelda[marco][item->column()][item->row()], LongCodigoCelda, texto);
  llenando_ = true;
  item->setText(platform::fromCp1252(texto));
  llenando_ = false;
}

void TFormParaGen::MostrarMarco1() {
  const int indice = PageControl1->indexOf(TSMarco1);
  PageControl1->setTabVisible(indice, DosMarcos != 0);
}

void TFormParaGen::CBUsarBandasClick() {
  CBUsarBandas->setChecked(CambiarDosMarcos() != 0);
  MostrarMarco1();
}

void TFormParaGen::BEstructHorClick() {
  TFormModifEstructHorario estructura(this);
  TMainForm::TraducirFormulario(&estructura);
  int r;
  while ((r = platform::execModal(estructura)) == ResultadoReintentar) {
  }
  if (r != ResultadoOK) return;
  AjustarHorasVistas();
  done(ResultadoOK);
}

void TFormParaGen::BOKClick() {
  TEntradasParametros e;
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
  const int r = AceptarParametros(e);
  CBMediasHoras->setChecked(e.MediasHoras);
  CBProfIndet->setChecked(e.ProfIndet);
  CBAulaIndet->setChecked(e.AulaIndet);
  CBConexFlex->setChecked(e.ConexFlex);
  done(r);
}

int TFormParaGen::Ejecutar() {
  int r;
  while ((r = platform::execModal(*this)) == ResultadoReintentar) {
  }
  return r;
}

int MostrarParametrosGenerales(TMainForm& ventana) {
  TFormParaGen dialogo(&ventana);
  TMainForm::TraducirFormulario(&dialogo);
  return dialogo.Ejecutar();
}

void InstalarParametrosGenerales() { Fabricas.ParametrosGenerales = MostrarParametrosGenerales; }

void TMainForm::MParametrosGeneralesClick() {
  if (MostrarParametrosGenerales(*this) != ResultadoOK) return;
  const bool conDatos = MarcoDatos != nullptr;
  editors::ValidacionActiva = 0;
  CerrarVentanas();
  editors::ValidacionActiva = 1;
  CrearTablasTrabajo();
  // The data-entry frame the user worked in comes back with the new grid.
  if (conDatos) AbrirMarcoDatos(0);
  AbrirMarcoSoluc();
}

}  // namespace shell
