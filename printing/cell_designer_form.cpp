/*
 * Builds and runs the cell layout dialog. CrearComponentes creates the widgets and their layout,
 * and FormCreate loads the view's configuration record into them. The first showEvent then
 * completes the window title from the view kind, and BOKClick writes every control back into the
 * record before accepting. The band, the element buttons, the sizer and the font column come from
 * the TDisenadorElementos base. The base asks this form for its element codes, placeholder texts
 * and placement rules through CodigoDeTipo, TextoAlAnadir, PermitirObjetivo and AjustarSizer. The
 * two default buttons rewrite the record directly and reload the band through CargarCelda.
 */
#include "printing/cell_designer_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/help.h"
#include "platform/qt_text.h"
#include "platform/size_control.h"
#include "services/translation.h"
#include "shell/main_window.h"
#include "shell/view_fonts.h"
#include "views/core/view_state.h"
#include "views/core/view_vocabulary.h"
#include "views/solution_view.h"

namespace printing {

namespace {

// Per kind: the button and the placeholder the element shows here.
const struct {
  // Object name of the element's button. CrearComponentes pairs row i with ElementosCelda[i], and
  // TextoAlAnadir reads row tipo - 1, so row i of both tables stands for kind i + 1.
  const char* boton;
  // Text shown inside the band for a placed element of this kind, looked up by kind - 1.
  const char* marcador;
} kTipos[NumTiposElementoCelda] = {
    {"BPreferencias", "PREF"},
    {"BAbrevAsig", "ASIG"},
    {"BAbrevLargaAsig", "ASIGNAT"},
    {"BNombreAsig", "ASIGNATURA"},
    {"BAbrevProf", "PROF"},
    {"BNombreProf", "NOMBRE PROFESOR"},
    {"BDepartamento", "DEPARTAMENTO"},
    {"BGrupoInterno", "GRUPO"},
    {"BTurno", "TUR"},
    {"BNivel", "NIV"},
    {"BCurso", "CUR"},
    {"BGrupo", "GRU"},
    {"BAbrevAula", "AULA"},
    {"BNombreAula", "NOMBRE AULA"},
    {"BEdificio", "EDIFICIO"},
    {"BConexion", "CONEXION"},
    {"BHoraInicio", "HORA DE INICIO"},
    {"BDuracion", "DURACION DE LA SESION"},
    {"BNumAlum", "NUMERO DE ALUMNOS"},
    {"BDescripGrup", "DESCRIPCIÓN DEL GRUPO"},
    {"BHora", "HORA"},
};

// The kind of a stored code, compared exactly; 0 for any other text.
int TipoExacto(const char* codigo) {
  // Linear scan with strcmp, so a code that differs in case or by an extra character matches
  // nothing, and the first equal entry wins.
  for (const TElementoCelda& e : ElementosCelda)
    if (std::strcmp(e.codigo, codigo) == 0) return e.tipo;
  // Kinds run from 1 upwards (see CodigoDeTipo), so 0 never names a real kind.
  return 0;
}

// Only the object name is set here; FormCreate sets the range and value later.
QSpinBox* Giro(QWidget* owner, const char* nombre) {
  auto* s = new QSpinBox(owner);
  s->setObjectName(QString::fromLatin1(nombre));
  return s;
}

}  // namespace

// The widgets must exist before FormCreate fills them from the record. The title set here is the
// prefix that FormActivate extends with the view's kind word.
TFormConfCelda::TFormConfCelda(QWidget* owner, shell::TConfigVista* config) : TDisenadorElementos(owner, config) {
  setObjectName(QStringLiteral("FormConfCelda"));
  setWindowTitle(QStringLiteral("Configuración de celda de"));
  platform::setHelpContext(this, 1074);
  CrearComponentes();
  FormCreate();
}

void TFormConfCelda::CrearComponentes() {
  // The band colour matches the "banda azul" that the explanation text tells the user to click.
  CrearComunes(true, QColor(0x99, 0xCC, 0xFF));  // the blue band
  ScrollBox1->setFixedSize(321, 233);
  // Moves and resizes snap to an 8-pixel grid.
  SizeControl1->setGrid(8, true);

  auto* botones = new QWidget(this);
  botones->setObjectName(QStringLiteral("fcButtonGroup1"));
  auto* rejilla = new QGridLayout(botones);
  rejilla->setContentsMargins(0, 0, 0, 0);
  rejilla->setSpacing(3);
  // The buttons fill the grid column by column, 7 per column. For example, button 9 goes to row 9
  // % 7 = 2, column 9 / 7 = 1.
  for (int i = 0; i < NumTiposElementoCelda; ++i) {
    QPushButton* b =
        CrearBotonElemento(kTipos[i].boton, QString::fromUtf8(ElementosCelda[i].boton), ElementosCelda[i].tipo);
    rejilla->addWidget(b, i % 7, i / 7);
  }

  BDefecto = CrearBoton(this, "BDefecto", "&Valores por defecto (modelo &pequeño)");
  BDefecto2 = CrearBoton(this, "BDefecto2", "Valores por defecto (modelo &grande)");
  BFuenteTextos = CrearBoton(this, "BFuenteTextos", "&Fuente de otros textos");
  LExplicacion = CrearRotulo(this, "LExplicacion",
                          "Pulsar en los botones para seleccionar un elemento.\n"
                          "A continuación hacer click en la banda azul para situar el elemento.\n"
                          "Los elementos se pueden cambiar de posición y redimensionar.\n"
                          "Se pueden usar un máximo de 10.\n"
                          "La banda azul indica el tamaño de cada línea de una celda.\n"
                          "También se puede redimensionar.");
  LExplicacion->setWordWrap(true);
  QPalette granate = LExplicacion->palette();
  granate.setColor(QPalette::WindowText, QColor(128, 0, 0));
  LExplicacion->setPalette(granate);
  SpinNLin = Giro(this, "SpinNLin");
  SpinDesde = Giro(this, "SpinDesde");
  SpinHasta = Giro(this, "SpinHasta");
  CBColor = CrearCasilla(this, "CBColor", "Ver en color");
  CBAcumularGrupos = CrearCasilla(this, "CBAcumularGrupos", "Acumular grupos en una sola línea");
  CBRepEnCadaCelda = CrearCasilla(this, "CBRepEnCadaCelda", "Escribir en todas las celdas (en sesiones múltiples)");
  CBOcultarColumnaHoras = CrearCasilla(this, "CBOcultarColumnaHoras", "Ocultar la primera columna (horas)");
  CBLineas = CrearCasilla(this, "CBLineas", "Dibujar líneas");
  CBBorrador = CrearCasilla(this, "CBBorrador", "Borrador");
  CBComentarios = CrearCasilla(this, "CBComentarios", "Añadir comentarios");
  CBListaProf = CrearCasilla(this, "CBListaProf", "Añadir lista de profesores");
  CBUnoSolo = CrearCasilla(this, "CBUnoSolo", "Un solo horario en cada hoja");
  // These five boxes stay hidden but still carry values: FormCreate checks them from the record
  // and BOKClick writes them back, so those record fields pass through unchanged.
  for (QCheckBox* c : {CBLineas, CBBorrador, CBComentarios, CBListaProf, CBUnoSolo}) c->setVisible(false);
  BOK = CrearBoton(this, "BOK", "&OK");
  BOK->setDefault(true);
  BCancelar = CrearBoton(this, "BCancelar", "&Cancelar");

  // Left: the band and the font commands; right: the options panel, whose
  // background cancels a pending placement like the form's.
  QVBoxLayout* izquierda = ColumnaFuente(ScrollBox1);
  izquierda->addWidget(BFuenteTextos);
  izquierda->addStretch();

  auto* opciones = new QWidget(this);
  opciones->setObjectName(QStringLiteral("PanelOpciones"));
  auto* derecha = new QGridLayout(opciones);
  derecha->setContentsMargins(0, 0, 0, 0);
  derecha->addWidget(LExplicacion, 0, 0, 1, 4);
  derecha->addWidget(CrearRotulo(opciones, "LNumLineas", "Número de líneas:"), 1, 0);
  derecha->addWidget(SpinNLin, 1, 1);
  derecha->addWidget(CrearRotulo(opciones, "LMostrar", "Mostrar desde hora:"), 2, 0);
  derecha->addWidget(SpinDesde, 2, 1);
  derecha->addWidget(CrearRotulo(opciones, "LHasta", "hasta hora:"), 2, 2);
  derecha->addWidget(SpinHasta, 2, 3);
  int fila = 3;
  for (QCheckBox* c : {CBColor, CBAcumularGrupos, CBRepEnCadaCelda, CBOcultarColumnaHoras})
    derecha->addWidget(c, fila++, 0, 1, 4);
  derecha->addWidget(BDefecto, fila++, 0, 1, 4);
  derecha->addWidget(BDefecto2, fila++, 0, 1, 4);
  // Stretch below the last row keeps the option rows packed at the top of the panel.
  derecha->setRowStretch(fila, 1);

  auto* arriba = new QHBoxLayout;
  arriba->addLayout(izquierda);
  arriba->addWidget(opciones, 1);
  auto* pie = new QHBoxLayout;
  pie->addStretch();
  pie->addWidget(BOK);
  pie->addWidget(BCancelar);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(arriba);
  todo->addWidget(botones);
  todo->addLayout(pie);
  resize(689, 487);

  connect(BDefecto, &QPushButton::clicked, this, &TFormConfCelda::BDefectoClick);
  connect(BDefecto2, &QPushButton::clicked, this, &TFormConfCelda::BDefecto2Click);
  connect(BFuenteTextos, &QPushButton::clicked, this, &TFormConfCelda::BFuenteTextosClick);
  connect(BOK, &QPushButton::clicked, this, &TFormConfCelda::BOKClick);
  // Cancel only rejects, so the record keeps everything except what the default buttons already
  // wrote into it.
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormConfCelda::FormCreate() {
  // -1: no element kind is waiting to be placed.
  ElementoEnColocacion = -1;
  CargarCelda();
  // Hidden until FormActivate, which shows it only for views of class 1.
  CBAcumularGrupos->setVisible(false);
  const shell::TConfigVista& c = *Config;
  // The range is set before the value, so a stored line count outside 1..10 is clamped by the spin
  // box, and OK writes the clamped value back.
  SpinNLin->setRange(1, 10);
  SpinNLin->setValue(c.LineasCelda);
  // The range is at least 1..1 even when NumHoras is 0. Stored hours outside the range are clamped
  // the same way.
  for (QSpinBox* s : {SpinDesde, SpinHasta}) s->setRange(1, std::max(1, model::NumHoras));
  SpinDesde->setValue(c.HoraDesde);
  SpinHasta->setValue(c.HoraHasta);
  CBLineas->setChecked(c.DibujarLineas);
  CBBorrador->setChecked(c.Borrador);
  CBColor->setChecked(c.Color);
  CBComentarios->setChecked(c.Comentarios);
  CBListaProf->setChecked(c.ListaAsignaturas);
  CBUnoSolo->setChecked(c.UnoPorHoja);
  CBAcumularGrupos->setChecked(c.AcumularGrupos);
  CBRepEnCadaCelda->setChecked(c.RepetirEnCadaCelda);
  CBOcultarColumnaHoras->setChecked(c.OcultarColumnaHoras);
  MostrarFuenteEnCombos(BFuente->font());
  // For views where views::VistaTodas holds, the hours-column switch is hidden, though its stored
  // value is still written back on OK.
  if (views::VistaTodas(TipoVista)) CBOcultarColumnaHoras->setVisible(false);
}

void TFormConfCelda::showEvent(QShowEvent* e) {
  TDisenadorElementos::showEvent(e);
  // activado_ limits FormActivate to the first show, so showing the dialog again does not append
  // the kind word to the title a second time.
  if (!activado_) FormActivate();
  activado_ = true;
}

void TFormConfCelda::FormActivate() {
  static const struct {
    const char* clave;
    const char* palabra;
    const char* fijo;
  } kinds[] = {
      {"SProfe", "Profesor", "Configuración de celda de profesor"},
      {"SGrupo", "Grupo", "Configuración de celda de grupo"},
      {"SAula", "Aula", "Configuración de celda de aula"},
      {"SProfes", "Profesores", "Configuración de celda de profesores"},
      {"SGrupos", "Grupos", "Configuración de celda de grupos"},
      {"SAulas", "Aulas", "Configuración de celda de aulas"},
  };
  // Only kinds 1..6 have a title entry; any other kind keeps the constructor's title.
  if (TipoVista < 1 || TipoVista > 6) return;
  const auto& k = kinds[TipoVista - 1];
  const std::string palabra = shell::TraducirTexto(k.clave, k.palabra);
  // An empty translation replaces the whole title with the fixed text. Otherwise the word,
  // converted from code page 1252, is appended after a space.
  setWindowTitle(palabra.empty() ? QString::fromUtf8(k.fijo)
                                 : windowTitle() + QLatin1Char(' ') + platform::fromCp1252(palabra));
  if (views::ClaseVista(TipoVista) == 1) CBAcumularGrupos->setVisible(true);
}

void TFormConfCelda::CargarCelda() {
  const shell::TConfigVista& c = *Config;
  // The band width and line height come from MedidaPanel over the stored AnchoCelda and AltoLinea.
  // TipoExacto maps stored codes to kinds, and the lambda gives the placeholder for each kind.
  CargarElementos(
      MedidaPanel(c.AnchoCelda, 150), MedidaPanel(c.AltoLinea, 25), TipoExacto,
      [](int tipo) { return QString::fromUtf8(kTipos[tipo - 1].marcador); });
  // A QFont carries no colour, so the button shows the font and ColorOtrosTextos keeps the colour;
  // BOKClick joins them again.
  BFuenteTextos->setFont(shell::FuenteQt(c.Fuentes[shell::FuenteOtrosTextos]));
  ColorOtrosTextos = c.Fuentes[shell::FuenteOtrosTextos].Color;
}

const char* TFormConfCelda::CodigoDeTipo(int tipo) const {
  // Kinds outside 1..NumTiposElementoCelda get the fixed code ".".
  return tipo >= 1 && tipo <= NumTiposElementoCelda ? ElementosCelda[tipo - 1].codigo : ".";
}

QString TFormConfCelda::TextoAlAnadir(int tipo) const {
  // Out-of-range kinds add an element with empty text.
  return tipo >= 1 && tipo <= NumTiposElementoCelda ? QString::fromUtf8(kTipos[tipo - 1].marcador) : QString();
}

bool TFormConfCelda::PermitirObjetivo(QWidget* control) const {
  // The band is a target only when TagPanel is nonzero, and a slot only while it holds a kind, so
  // empty slots are refused.
  if (control == PanelCelda) return TagPanel != 0;
  for (int k = 0; k < shell::NumElementosVista; ++k)
    if (Elementos[k] == control) return Tipo[k] != 0;
  return false;
}

void TFormConfCelda::AjustarSizer(QWidget* objetivo) {
  // The band may be resized but not moved, which keeps its top-left fixed; elements may also be
  // moved. Both can shrink down to 5 by 5 pixels.
  SizeControl1->setCanMove(objetivo != PanelCelda);
  SizeControl1->setMinimumSize(QSize(5, 5));
}

void TFormConfCelda::ValoresPorDefecto(bool grande) {
  // The defaults depend on the kind derived from the record. When TipoDeConfig gives 0, the record
  // is left untouched and only the band is reloaded.
  const int tipo = views::TipoDeConfig(*Config);
  if (tipo) {
    shell::ConfigVistaPorDefecto(*Config, 1);
    const int clase = views::ClaseVista(tipo);
    // After the reset, TablaVista points at the table for the view's class: 1 teachers, 2 groups,
    // any other class rooms.
    Config->TablaVista = clase == 1 ? &model::Profesores : clase == 2 ? &model::Grupos : &model::Aulas;
    // The small or large cell model is then laid over the reset record.
    shell::ModeloCeldaPorDefecto(*Config, grande);
  }
  // Reloads the band so it shows the record as it now stands.
  CargarCelda();
}

void TFormConfCelda::BDefectoClick() { ValoresPorDefecto(false); }
void TFormConfCelda::BDefecto2Click() { ValoresPorDefecto(true); }

void TFormConfCelda::BFuenteTextosClick() {
  QFont f = BFuenteTextos->font();
  // The font changes only when ElegirFuente returns true. The colour is not edited here, so
  // ColorOtrosTextos stays as loaded.
  if (ElegirFuente(f)) BFuenteTextos->setFont(f);
}

void TFormConfCelda::BOKClick() {
  shell::TConfigVista& r = *Config;
  r.LineasCelda = SpinNLin->value();
  // The band's current size becomes the line height and the cell width, so resizing the band in
  // the dialog changes both.
  r.AltoLinea = PanelCelda->height();
  r.AnchoCelda = PanelCelda->width();
  r.HoraDesde = SpinDesde->value();
  r.HoraHasta = SpinHasta->value();
  r.DibujarLineas = CBLineas->isChecked();
  r.Borrador = CBBorrador->isChecked();
  r.Color = CBColor->isChecked();
  r.Comentarios = CBComentarios->isChecked();
  r.ListaAsignaturas = CBListaProf->isChecked();
  r.RepetirEnCadaCelda = CBRepEnCadaCelda->isChecked();
  r.OcultarColumnaHoras = CBOcultarColumnaHoras->isChecked();
  r.UnoPorHoja = CBUnoSolo->isChecked();
  r.AcumularGrupos = CBAcumularGrupos->isChecked();
  r.Fuentes[shell::FuenteOtrosTextos] = shell::FuenteDeQt(BFuenteTextos->font(), ColorOtrosTextos);
  // EscribirElementos receives the other-texts font entry that was just stored.
  EscribirElementos(r.Fuentes[shell::FuenteOtrosTextos]);
  accept();
}

bool ConfigurarCeldaVista(views::TMarcoSoluc& vista) {
  // Without a current configuration no dialog opens and the result is false.
  if (!vista.ConfigActual) return false;
  // The dialog lives on the stack, has the view as its parent and edits ConfigActual in place.
  TFormConfCelda dialogo(&vista, vista.ConfigActual);
  shell::TVentanaPrincipal::TraducirFormulario(&dialogo);
  return dialogo.Ejecutar() == QDialog::Accepted;
}

}  // namespace printing
