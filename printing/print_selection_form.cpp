/*
 * Builds the print selection dialog of a view configuration on top of the shared element designer.
 * It holds the header band with its element buttons, paper size and margins, which timetables to
 * print, and the print switches. The constructor builds the controls, then FormCreate fills them
 * from Config and from Depart.dbf and hides what the view type does not use. MostrarCabecera loads
 * the header elements through CargarElementos, with CaptionCargada giving their sample texts.
 * BOKClick checks every number before writing the dialog back into Config, and CopiarSeleccion
 * reads one print run's choices into a TSeleccionImpresion.
 */
#include "printing/print_selection_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstring>

#include "database/core/data_module_core.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_cursor.h"
#include "platform/help.h"
#include "platform/qt_text.h"
#include "platform/radio_group.h"
#include "platform/report_formats.h"
#include "platform/size_control.h"
#include "printing/core/print_selection.h"
#include "services/translation.h"
#include "shell/about_form.h"
#include "shell/view_fonts.h"
#include "views/core/view_state.h"

namespace printing {

namespace {

// Captions of the element kinds when added.
const char* const kAlAnadir[NumTiposElementoCabecera] = {
    "", "", "Título", "Página", "Número", "Abrev", "Nombre", "Tur/Niv/Cur/Gru", "Departamento", "Tutor",
};

// Converts the data files' Windows-1252 text into a QString.
QString Cp(const std::string& t) { return platform::fromCp1252(t); }

// Numbers are shown in the reports' number format.
QString Decimal(double v) { return platform::reportFormats().number(v); }

QLineEdit* Edicion(QWidget* owner, const char* nombre, const QString& texto = {}) {
  auto* e = new QLineEdit(texto, owner);
  e->setObjectName(QString::fromLatin1(nombre));
  return e;
}

// A small sheet standing up or lying down beside an orientation choice.
QLabel* Hoja(QWidget* owner, const char* nombre, bool apaisada) {
  // The sheet is 22x30 upright or 30x22 lying: a white rectangle with a black outline and lines
  // every 4 pixels from y = 5, inset 4 from the sides.
  QPixmap p(apaisada ? 30 : 22, apaisada ? 22 : 30);
  p.fill(Qt::transparent);
  QPainter pintor(&p);
  pintor.setPen(Qt::black);
  pintor.setBrush(Qt::white);
  pintor.drawRect(p.rect().adjusted(0, 0, -1, -1));
  for (int y = 5; y < p.height() - 4; y += 4) pintor.drawLine(4, y, p.width() - 5, y);
  pintor.end();
  auto* l = new QLabel(owner);
  l->setObjectName(QString::fromLatin1(nombre));
  l->setPixmap(p);
  return l;
}

}  // namespace

TFormSelecImprimir::TFormSelecImprimir(QWidget* owner, shell::TConfigVista* config)
    : TDisenadorElementos(owner, config) {
  setObjectName(QStringLiteral("FormSelecImprimir"));
  setWindowTitle(QStringLiteral("Selección"));
  CrearComponentes();
  FormCreate();
}

void TFormSelecImprimir::CrearComponentes() {
  // The element labels get no frame, and the header panel is white.
  CrearComunes(false, Qt::white);
  PanelCelda->setFrameShape(QFrame::Box);
  // The band's height is fixed, so a taller header panel scrolls instead of growing the dialog.
  ScrollBox1->setFixedHeight(117);
  // The header band and its element buttons have the designers' help.
  platform::setHelpContext(ScrollBox1, 1074);

  auto* botones = new QWidget(this);
  botones->setObjectName(QStringLiteral("fcButtonGroup1"));
  platform::setHelpContext(botones, 1074);
  auto* rejillaBotones = new QGridLayout(botones);
  rejillaBotones->setContentsMargins(0, 0, 0, 0);
  const struct {
    const char* nombre;
    const char* texto;
    QPushButton** boton;
  } elementos[] = {
      {"BTitulo", "Título", &BTitulo},        {"BPagina", "Página", &BPagina},
      {"BNumero", "Número", &BNumero},        {"BAbrev", "Abreviatura", &BAbrev},
      {"BNombre", "Nombre", &BNombre},        {"BTNCG", "Tur/Niv/Cur/Gru", &BTNCG},
      {"BDepartamento", "Departamento", &BDepartamento}, {"BTutor", "Tutor", &BTutor},
  };
  // Kinds 1 and 2 take the first two entries, left empty, as the header's kind order (kind i + 1)
  // requires.
  BotonesElemento.assign(2, nullptr);  // "XQM" and "Cen" have no button
  // Eight buttons for kinds 3 to 10, in two columns of four. Button i goes to row i % 4, column i
  // / 4, so Abreviatura (i = 3) ends column 0 and Nombre (i = 4) heads column 1.
  for (int i = 0; i < 8; ++i) {
    *elementos[i].boton = CrearBotonElemento(elementos[i].nombre, QString::fromUtf8(elementos[i].texto), i + 3);
    rejillaBotones->addWidget(*elementos[i].boton, i % 4, i / 4);
  }

  BDefecto = CrearBoton(this, "BDefecto", "&Volver a valores por defecto");
  BFuenteFila0 = CrearBoton(this, "BFuenteFila0", "Fuente de la fila 0");
  BFuenteColum0 = CrearBoton(this, "BFuenteColum0", "Fuente de la columna 0");
  BFuenteListados = CrearBoton(this, "BFuenteListados", "Fuente de los listados");

  GBPapel = new QGroupBox(QStringLiteral("Papel"), this);
  GBPapel->setObjectName(QStringLiteral("GBPapel"));
  auto* papel = new QGridLayout(GBPapel);
  CBTamPapel = new QComboBox(GBPapel);
  CBTamPapel->setObjectName(QStringLiteral("CBTamPapel"));
  EditAncho = Edicion(GBPapel, "EditAncho");
  EditAlto = Edicion(GBPapel, "EditAlto");
  // Columns start at 1 and the margins at 10 until FormCreate loads the configuration.
  EditColumnas = Edicion(GBPapel, "EditColumnas", QStringLiteral("1"));
  RGOrienta = new platform::RadioGroup(QStringLiteral("Orientación"), {QString(), QString()}, 2, GBPapel);
  RGOrienta->setObjectName(QStringLiteral("RGOrienta"));
  RGOrienta->setItemIndex(0);
  // The radio group's layout is taken as a grid here; the pictures take row 1, under items 0 and
  // 1.
  auto* orienta = static_cast<QGridLayout*>(RGOrienta->layout());
  orienta->addWidget(Hoja(RGOrienta, "fcImageBtn1", false), 1, 0);
  orienta->addWidget(Hoja(RGOrienta, "fcImageBtn2", true), 1, 1);
  papel->addWidget(CrearRotulo(GBPapel, "LTamPapel", "Tamaño del papel:"), 0, 0, 1, 4);
  papel->addWidget(CBTamPapel, 1, 0, 1, 4);
  papel->addWidget(CrearRotulo(GBPapel, "LAncho", "Ancho:"), 2, 0);
  papel->addWidget(EditAncho, 2, 1);
  papel->addWidget(CrearRotulo(GBPapel, "LAlto", "Alto:"), 2, 2);
  papel->addWidget(EditAlto, 2, 3);
  papel->addWidget(CrearRotulo(GBPapel, "LColumnas", "Columnas:"), 3, 0);
  papel->addWidget(EditColumnas, 3, 1);
  papel->addWidget(RGOrienta, 4, 0, 1, 4);

  GBMargenes = new QGroupBox(QStringLiteral("Márgenes"), this);
  GBMargenes->setObjectName(QStringLiteral("GBMargenes"));
  auto* margenes = new QGridLayout(GBMargenes);
  EditMargenSup = Edicion(GBMargenes, "EditMargenSup", QStringLiteral("10"));
  EditMargenInf = Edicion(GBMargenes, "EditMargenInf", QStringLiteral("10"));
  EditMargenDer = Edicion(GBMargenes, "EditMargenDer", QStringLiteral("10"));
  EditMargenIzq = Edicion(GBMargenes, "EditMargenIzq", QStringLiteral("10"));
  margenes->addWidget(CrearRotulo(GBMargenes, "LSuperior", "Superior:"), 0, 0);
  margenes->addWidget(EditMargenSup, 0, 1);
  margenes->addWidget(CrearRotulo(GBMargenes, "LInferior", "Inferior:"), 0, 2);
  margenes->addWidget(EditMargenInf, 0, 3);
  margenes->addWidget(CrearRotulo(GBMargenes, "LIzquierdo", "Izquierdo:"), 1, 0);
  margenes->addWidget(EditMargenIzq, 1, 1);
  margenes->addWidget(CrearRotulo(GBMargenes, "LDerecho", "Derecho:"), 1, 2);
  margenes->addWidget(EditMargenDer, 1, 3);

  CBHorActual = CrearCasilla(this, "CBHorActual", "Imprimir solo horario actual");
  EdDesde = Edicion(this, "EdDesde");
  EdHasta = Edicion(this, "EdHasta");
  LabAbrev = CrearRotulo(this, "LabAbrev", "Solo los siguientes horarios (abreviaturas separadas por comas)");
  LabAbrev->setWordWrap(true);
  EdAbrevHorarios = Edicion(this, "EdAbrevHorarios");
  // Both free-text fields are capped to what a selection can store.
  EdAbrevHorarios->setMaxLength(MaxAbreviaturasEscritas);
  LDepart = CrearRotulo(this, "LDepart", "Departamento:");
  EdDepart = new QComboBox(this);
  EdDepart->setObjectName(QStringLiteral("EdDepart"));
  // Editable, so a department missing from Depart.dbf can still be typed.
  EdDepart->setEditable(true);
  EdDepart->lineEdit()->setMaxLength(MaxDepartamentoEscrito);
  CBBorrador = CrearCasilla(this, "CBBorrador", "Borrador");
  CBColor = CrearCasilla(this, "CBColor", "Imprimir en color");
  CBLineas = CrearCasilla(this, "CBLineas", "Dibujar líneas");
  CBComentarios = CrearCasilla(this, "CBComentarios", "Añadir comentarios");
  CBListaProf = CrearCasilla(this, "CBListaProf", "Añadir lista de asignaturas");
  CBUnoSolo = CrearCasilla(this, "CBUnoSolo", "Un solo horario en cada hoja");
  CBAjustarCeldas = CrearCasilla(this, "CBAjustarCeldas", "Ajustar celdas en altura");
  BOK = CrearBoton(this, "BOK", "OK");
  BOK->setDefault(true);
  BCancelar = CrearBoton(this, "BCancelar", "Cancelar");

  // Left: the element buttons and the font commands; middle: the paper;
  // right: which timetables and the switches.
  QVBoxLayout* izquierda = ColumnaFuente(botones);
  izquierda->addWidget(BDefecto);
  izquierda->addSpacing(6);
  for (QPushButton* b : {BFuenteFila0, BFuenteColum0, BFuenteListados}) izquierda->addWidget(b);
  izquierda->addStretch();

  auto* centro = new QVBoxLayout;
  centro->addWidget(GBPapel);
  centro->addWidget(GBMargenes);
  centro->addStretch();

  auto* derecha = new QVBoxLayout;
  derecha->addWidget(CBHorActual);
  auto* rango = new QGridLayout;
  rango->addWidget(CrearRotulo(this, "LDesde", "Desde horario nº"), 0, 0);
  rango->addWidget(EdDesde, 0, 1);
  rango->addWidget(CrearRotulo(this, "Lhasta", "hasta horario nº"), 1, 0);
  rango->addWidget(EdHasta, 1, 1);
  derecha->addLayout(rango);
  derecha->addWidget(LabAbrev);
  derecha->addWidget(EdAbrevHorarios);
  derecha->addWidget(LDepart);
  derecha->addWidget(EdDepart);
  derecha->addSpacing(4);
  for (QCheckBox* c : {CBBorrador, CBColor, CBLineas, CBComentarios, CBListaProf, CBUnoSolo, CBAjustarCeldas})
    derecha->addWidget(c);
  derecha->addStretch();

  auto* cuerpo = new QHBoxLayout;
  cuerpo->addLayout(izquierda, 0);
  cuerpo->addLayout(centro, 0);
  cuerpo->addLayout(derecha, 1);
  auto* pie = new QHBoxLayout;
  pie->addStretch();
  pie->addWidget(BOK);
  pie->addWidget(BCancelar);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(ScrollBox1);
  todo->addLayout(cuerpo, 1);
  todo->addLayout(pie);
  resize(734, 496);
  // Grows the window when the laid-out controls need more than 734x496, and never shrinks it below
  // that.
  resize(size().expandedTo(sizeHint()));

  QFont negrita(QStringLiteral("Arial"), 8);
  negrita.setBold(true);
  // Every label except the element labels (names starting with "Elemento"), and every check box,
  // gets bold Arial 8. The element labels keep the fonts their slots give them.
  for (QWidget* w : findChildren<QLabel*>())
    if (!w->objectName().startsWith(QLatin1String("Elemento"))) w->setFont(negrita);
  for (QWidget* w : findChildren<QCheckBox*>()) w->setFont(negrita);

  connect(BDefecto, &QPushButton::clicked, this, &TFormSelecImprimir::BDefectoClick);
  connect(BFuenteFila0, &QPushButton::clicked, this, &TFormSelecImprimir::BFuenteFila0Click);
  connect(BFuenteColum0, &QPushButton::clicked, this, &TFormSelecImprimir::BFuenteColum0Click);
  connect(BFuenteListados, &QPushButton::clicked, this, &TFormSelecImprimir::BFuenteListadosClick);
  // Picking a paper and clicking an orientation both refill width and height from the paper table.
  connect(CBTamPapel, &QComboBox::activated, this, &TFormSelecImprimir::CBTamPapelChange);
  connect(RGOrienta, &platform::RadioGroup::clicked, this, &TFormSelecImprimir::CBTamPapelChange);
  connect(BOK, &QPushButton::clicked, this, &TFormSelecImprimir::BOKClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSelecImprimir::FormCreate() {
  static const char* const sufijos[] = {"",
                                        " de profesores",
                                        " de grupos",
                                        " de horarios de aulas",
                                        " de horarios de profesores",
                                        " de horarios de grupos",
                                        " de horarios de aulas"};
  // Title suffix by view type 1 to 6; any other type keeps "Selección" alone.
  if (TipoVista >= 1 && TipoVista <= 6) setWindowTitle(windowTitle() + QString::fromUtf8(sufijos[TipoVista]));
  ElementoEnColocacion = -1;
  // No element is waiting to be dropped when the header is loaded.
  MostrarCabecera();

  const bool todas = views::VistaTodas(TipoVista);
  const bool individual = views::VistaIndividual(TipoVista);
  LabAbrev->setVisible(true);
  EdAbrevHorarios->setVisible(true);
  // In the all-timetables views these switches are hidden; otherwise they keep their state.
  // CBAjustarCeldas is set again just below either way.
  for (QWidget* w : {static_cast<QWidget*>(CBComentarios), static_cast<QWidget*>(CBListaProf),
                     static_cast<QWidget*>(CBHorActual), static_cast<QWidget*>(CBUnoSolo),
                     static_cast<QWidget*>(CBAjustarCeldas)})
    if (todas) w->setVisible(false);
  // Only teacher views, single and all, show the department choice, and its text starts empty.
  const bool profesores = TipoVista == views::VistaProfe || TipoVista == views::VistaProfes;
  EdDepart->setVisible(profesores);
  LDepart->setVisible(profesores);
  EdDepart->setEditText(QString());
  // Cell-height adjustment is shown only for single views, and only while model::DosMarcos is off.
  CBAjustarCeldas->setVisible(individual && !model::DosMarcos);

  // The departments of Depart.dbf, as its lookup lists them.
  if (database::ModuloDatos && profesores) {
    try {
      platform::DbfCursor t(database::ModuloDatos->Database, "Depart.dbf");
      t.setIndexName("DEP");
      t.open();
      for (t.first(); !t.eof(); t.next()) EdDepart->addItem(Cp(t.text(t.fieldIndexChecked("DEP"))));
    } catch (const std::exception&) {
      // No department table: the user types the department.
    }
    EdDepart->setEditText(QString());
  }

  // Config must be set before FormCreate runs, since it is dereferenced here.
  const shell::TConfigVista& c = *Config;
  CBLineas->setChecked(c.DibujarLineas);
  CBBorrador->setChecked(c.Borrador);
  CBColor->setChecked(c.Color);
  CBComentarios->setChecked(c.Comentarios);
  CBListaProf->setChecked(c.ListaAsignaturas);
  CBUnoSolo->setChecked(c.UnoPorHoja);
  CBAjustarCeldas->setChecked(c.AjustarAlturas);

  // Stops at the first entry with zero width, at the table's size, or at 100 entries, whichever
  // comes first.
  for (int i = 0; i < 100 && i < NumTamanosPapel && TamanosPapel[i].ancho != 0; ++i)
    CBTamPapel->addItem(platform::fromCp1252Buffer(TamanosPapel[i].nombre));
  // A stored index outside the list leaves no paper selected (-1).
  CBTamPapel->setCurrentIndex(c.IndicePapel >= 0 && c.IndicePapel < CBTamPapel->count() ? c.IndicePapel : -1);
  RGOrienta->setItemIndex(c.Orientacion);
  EditAncho->setText(Decimal(c.AnchoPapel));
  EditAlto->setText(Decimal(c.AltoPapel));
  EditColumnas->setText(QString::number(c.Columnas));
  EditMargenSup->setText(Decimal(c.MargenSuperior));
  EditMargenIzq->setText(Decimal(c.MargenIzquierdo));
  EditMargenInf->setText(Decimal(c.MargenInferior));
  EditMargenDer->setText(Decimal(c.MargenDerecho));
}

// Sample caption for a loaded element, worded for the view. For the title, the timetable word is
// joined by " - " for a single view or " x " otherwise, then the class word: 1 teacher, 2 group,
// anything else classroom. Kinds 5 to 10 give an empty text where the view does not use them.
QString TFormSelecImprimir::CaptionCargada(int tipo) const {
  const bool individual = views::VistaIndividual(TipoVista);
  const int clase = views::ClaseVista(TipoVista);
  const char* palabra = clase == 1 ? shell::TextoProfesor : clase == 2 ? shell::TextoGrupo : shell::TextoAula;
  switch (tipo) {
    case 1:
      return QStringLiteral("Tesaluma");
    case 2:
      return platform::fromCp1252(shell::NombreCentro);
    case 3:
      // With no view type, the title sample is empty.
      if (!TipoVista) return {};
      return Cp(shell::TextoHorario) + (individual ? QStringLiteral(" - ") : QStringLiteral(" x ")) + Cp(palabra);
    case 4:
      return QStringLiteral("Pag: --");
    case 5:
      return individual ? Cp(shell::TraducirTexto("SNum", "Nº")) + QStringLiteral(": --") : QString();
    case 6:
      return individual ? Cp(shell::TraducirTexto("SAbrev", "Abrev")) : QString();
    case 7:
      if (TipoVista == views::VistaProfe)
        return Cp(shell::TraducirTexto("SNombre", "Nombre")) + QLatin1Char(' ') + Cp(shell::TextoProfesor);
      if (TipoVista == views::VistaAula)
        return Cp(shell::TraducirTexto("SNombre", "Nombre")) + QLatin1Char(' ') + Cp(shell::TextoAula);
      return {};
    case 8:
      return TipoVista == views::VistaGrupo ? QStringLiteral("Tur/Niv/Cur/Gru") : QString();
    case 9: {
      // Cp copies the translated text into the returned string before the buffer ends.
      char buffer[shell::LongTextoMensaje] = {};
      return TipoVista == views::VistaProfe
                 ? Cp(shell::TraducirTextoSeccion("SelecImprimir", "BDepartamento", "Departamento:", buffer))
                 : QString();
    }
    case 10:
      return TipoVista == views::VistaGrupo ? Cp(shell::TraducirTexto("STutor", "Tutor:")) : QString();
    default:
      return {};
  }
}

void TFormSelecImprimir::MostrarCabecera() {
  const shell::TConfigVista& c = *Config;
  // Sizes under 10 fall back to 650 x 80, and each slot's code maps to its kind through
  // TipoElementoCabecera.
  CargarElementos(
      MedidaPanel(c.AnchoCabecera, 650), MedidaPanel(c.AltoCabecera, 80),
      [](const char* codigo) { return TipoElementoCabecera(codigo); },
      [this](int tipo) { return CaptionCargada(tipo); });
  // Each extra font button shows its slot's font. The slot's colour is kept aside, so BOKClick
  // writes it back as it was loaded.
  auto fuenteBoton = [&](QPushButton* b, int slot, int& color) {
    b->setFont(shell::FuenteQt(c.Fuentes[slot]));
    color = c.Fuentes[slot].Color;
  };
  fuenteBoton(BFuenteFila0, shell::FuenteFila0, ColorFila0);
  fuenteBoton(BFuenteColum0, shell::FuenteColumna0, ColorColumna0);
  fuenteBoton(BFuenteListados, shell::FuenteListados, ColorListados);

  const bool todas = views::VistaTodas(TipoVista);
  // All element buttons are shown first and only then hidden by view type, so every reload starts
  // from the full set.
  for (QPushButton* b : BotonesElemento)
    if (b) b->setVisible(true);
  BFuenteListados->setVisible(!todas);
  auto ocultar = [](std::initializer_list<QPushButton*> botones) {
    for (QPushButton* b : botones) b->setVisible(false);
  };
  if (todas) ocultar({BNumero, BNombre, BTNCG, BAbrev, BDepartamento, BTutor});
  if (TipoVista == views::VistaGrupo) ocultar({BNombre, BDepartamento});
  if (TipoVista == views::VistaProfe) ocultar({BTNCG});
  if (TipoVista == views::VistaAula) ocultar({BTNCG, BDepartamento});
}

const char* TFormSelecImprimir::CodigoDeTipo(int tipo) const {
  // Kinds outside 1..NumTiposElementoCabecera give ".", the code of an empty slot.
  return tipo >= 1 && tipo <= NumTiposElementoCabecera ? ElementosCabecera[tipo - 1].codigo : ".";
}

QString TFormSelecImprimir::TextoAlAnadir(int tipo) const {
  return tipo >= 1 && tipo <= NumTiposElementoCabecera ? QString::fromUtf8(kAlAnadir[tipo - 1]) : QString();
}

bool TFormSelecImprimir::PermitirObjetivo(QWidget* control) const {
  // The panel may be resized while no element waits to be dropped; an
  // empty slot and the product label ("XQM") are never taken.
  if (control == PanelCelda) return TagPanel != 0;
  for (int k = 0; k < shell::NumElementosVista; ++k)
    if (Elementos[k] == control) return Tipo[k] > 1;
  return false;
}

void TFormSelecImprimir::AjustarSizer(QWidget* objetivo) {
  // A grid of 8 for every target.
  SizeControl1->setGrid(8, false);
  if (objetivo == PanelCelda) {
    SizeControl1->setCanMove(false);
    // The panel cannot be moved and cannot shrink below 400 x 40.
    SizeControl1->setMinimumSize(QSize(400, 40));
    return;
  }
  const int k = ElementoSeleccionado();
  if (k >= 0 && Tipo[k] == 2) {
    // The centre's name can be resized only, and not removed.
    SizeControl1->setCanMove(false);
    SizeControl1->setMinimumSize(QSize(100, 18));
    // Delete is turned off while the centre's name is the selected element.
    BBorrar->setEnabled(false);
    return;
  }
  SizeControl1->setCanMove(true);
  SizeControl1->setMinimumSize(QSize(10, 10));
}

void TFormSelecImprimir::BDefectoClick() {
  // Defaults are applied with argument 2, then the view's table is set again by class: 1 teachers,
  // 2 groups, others classrooms. Class 0 keeps what the defaults set. Only the header and its font
  // buttons are reloaded; the paper, margin and switch controls keep what they show.
  shell::ConfigVistaPorDefecto(*Config, 2);
  const int clase = views::ClaseVista(TipoVista);
  if (clase) Config->TablaVista = clase == 1 ? &model::Profesores : clase == 2 ? &model::Grupos : &model::Aulas;
  MostrarCabecera();
}

void TFormSelecImprimir::CBTamPapelChange() {
  float ancho = 0, alto = 0;
  // When MedidasPapel gives no size for that paper and orientation, both edits stay as they are.
  if (!MedidasPapel(CBTamPapel->currentIndex(), RGOrienta->itemIndex(), ancho, alto)) return;
  EditAncho->setText(Decimal(ancho));
  EditAlto->setText(Decimal(alto));
}

void TFormSelecImprimir::ElegirFuenteBoton(QPushButton* boton) {
  QFont f = boton->font();
  // Only the font changes; Cancel in the font dialog leaves the button as it was.
  if (ElegirFuente(f)) boton->setFont(f);
}

void TFormSelecImprimir::BFuenteFila0Click() { ElegirFuenteBoton(BFuenteFila0); }
void TFormSelecImprimir::BFuenteColum0Click() { ElegirFuenteBoton(BFuenteColum0); }
void TFormSelecImprimir::BFuenteListadosClick() { ElegirFuenteBoton(BFuenteListados); }

void TFormSelecImprimir::BOKClick() {
  // Every number is checked before anything is written, so a wrong one
  // leaves the configuration as it was and the dialog open on that field.
  struct Campo {
    QLineEdit* edicion;
    bool entero;
    double valor = 0;
  } campos[] = {{EditAncho, false}, {EditAlto, false},      {EditColumnas, true},  {EditMargenSup, true},
                {EditMargenIzq, true}, {EditMargenInf, true}, {EditMargenDer, true}};
  // Whole-number fields are parsed with LeerEntero and copied into valor, decimal ones straight
  // into valor. Each text is converted to Windows-1252 first, and the message quotes that text.
  // For example, Columnas "2" gives 2.0, while "a" stops the loop with the integer message.
  for (Campo& c : campos) {
    const std::string texto = platform::toCp1252(c.edicion->text());
    int entero = 0;
    const bool bien = c.entero ? LeerEntero(texto, entero) : LeerDecimal(texto, c.valor);
    if (c.entero) c.valor = entero;
    if (bien) continue;
    const std::string mensaje =
        c.entero ? shell::FormatearTexto(shell::TraducirTexto("SEnteroNoValido", "'%s' no es un número entero válido."),
                                         "'%s' no es un número entero válido.", {texto})
                 : shell::FormatearTexto(shell::TraducirTexto("SNumeroNoValido", "'%s' no es un número válido."),
                                         "'%s' no es un número válido.", {texto});
    shell::MostrarAtencion(mensaje);
    c.edicion->setFocus();
    c.edicion->selectAll();
    return;
  }

  shell::TConfigVista& r = *Config;
  r.DibujarLineas = CBLineas->isChecked();
  r.Borrador = CBBorrador->isChecked();
  // Draft wins over colour: with Borrador checked, Color is stored false whatever its box shows.
  r.Color = CBColor->isChecked() && !r.Borrador;
  r.Comentarios = CBComentarios->isChecked();
  r.ListaAsignaturas = CBListaProf->isChecked();
  r.UnoPorHoja = CBUnoSolo->isChecked();
  r.AjustarAlturas = CBAjustarCeldas->isChecked();
  r.IndicePapel = CBTamPapel->currentIndex();
  r.Orientacion = RGOrienta->itemIndex();
  // The indices follow campos: 0 width, 1 height, 2 columns, then the top, left, bottom and right
  // margins.
  r.AnchoPapel = static_cast<float>(campos[0].valor);
  r.AltoPapel = static_cast<float>(campos[1].valor);
  r.Columnas = static_cast<int>(campos[2].valor);
  r.MargenSuperior = static_cast<float>(campos[3].valor);
  r.MargenIzquierdo = static_cast<float>(campos[4].valor);
  r.MargenInferior = static_cast<float>(campos[5].valor);
  r.MargenDerecho = static_cast<float>(campos[6].valor);
  r.Fuentes[shell::FuenteFila0] = shell::FuenteDeQt(BFuenteFila0->font(), ColorFila0);
  r.Fuentes[shell::FuenteColumna0] = shell::FuenteDeQt(BFuenteColum0->font(), ColorColumna0);
  r.Fuentes[shell::FuenteListados] = shell::FuenteDeQt(BFuenteListados->font(), ColorListados);
  // The header size is the panel's, as the sizer left it.
  r.AltoCabecera = PanelCelda->height();
  r.AnchoCabecera = PanelCelda->width();
  // Element slots are written last; hidden slots take the record's other-texts font.
  EscribirElementos(r.Fuentes[shell::FuenteOtrosTextos]);
  accept();
}

// Reads what the dialog shows without checking it: an unreadable decimal becomes 0. SoloActual is
// 1 only when the caller allows it and the box is checked. The department is read only for teacher
// views and is otherwise an empty text.
void TFormSelecImprimir::CopiarSeleccion(TSeleccionImpresion& s, bool conSoloActual) const {
  auto decimal = [](QLineEdit* e) {
    double v = 0;
    return LeerDecimal(platform::toCp1252(e->text()), v) ? static_cast<float>(v) : 0.0f;
  };
  s.Orientacion = RGOrienta->itemIndex();
  s.Ancho = decimal(EditAncho);
  s.Alto = decimal(EditAlto);
  s.Columnas = decimal(EditColumnas);
  s.MargenIzquierdo = decimal(EditMargenIzq);
  s.MargenSuperior = decimal(EditMargenSup);
  s.MargenDerecho = decimal(EditMargenDer);
  s.MargenInferior = decimal(EditMargenInf);
  s.SoloActual = conSoloActual && CBHorActual->isChecked() ? 1 : 0;
  s.Desde = EnteroDeTexto(platform::toCp1252(EdDesde->text()));
  s.Hasta = EnteroDeTexto(platform::toCp1252(EdHasta->text()));
  FijarAbreviaturas(s, platform::toCp1252(EdAbrevHorarios->text()));
  const bool profesores = TipoVista == views::VistaProfe || TipoVista == views::VistaProfes;
  FijarDepartamento(s, profesores ? platform::toCp1252(EdDepart->currentText()) : std::string());
}

}  // namespace printing
