/*
 * Shows, modally, the changes a placement or generation step proposes. In mode 2 the user browses
 * the list of combinations: each one's moved sessions are listed in a table, with a small
 * timetable for every teacher, group and room they touch, coloured by where sessions arrive and
 * leave. Other modes list the change lines passed in. Each timetable cell is read through
 * OcupanteSegunCombinacion, which checks the moves of CombinacionActual first and then the
 * entity's recorded occupancy. Actualiza rebuilds everything for CombinacionActual and must run
 * after it changes. MostrarCambios prepares and runs the dialog and maps its result, and
 * InstalarVisorCambios hooks it into the placement and generation links.
 */
#include "generation/change_viewer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include "generation/engine/combinations.h"
#include "generation/engine/move_analysis.h"
#include "generation/generation_entry.h"
#include "model/clock_occupancy.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "shell/core/translation.h"
#include "shell/main_window.h"

namespace generation {

using namespace model;

// Points at the viewer while one exists: set by the constructor, cleared by the destructor.
TFormVerCambios* FormVerCambios = nullptr;

namespace {

// The cell step per unit: 2 when MediasHoras is 0, so a unit spans both half cells of an hour, and
// 1 when MediasHoras is 1.
inline int U() { return 2 - MediasHoras; }

QString Q(const std::string& cp1252) { return QString::fromStdString(platform::cp1252ToUtf8(cp1252)); }
QString T(const char* clave, const char* defecto) { return Q(shell::TraducirTexto(clave, defecto)); }

// Whether member m belongs to the timetable of entity e of a kind.
bool Pertenece(const TSesion& m, int tabla, int e) {
  switch (tabla) {
    case 1: return m.Profesor == e || m.ProfesorElegido == e;
    case 2: return m.Grupo == e;
    case 3: return m.Aula == e || m.AulaElegida == e;
    default: return false;
  }
}

// The time frame an entity's small timetable is read in: a group's own
// frame, frame 0 for teachers and rooms (and with one frame).
int MarcoEntidad(int tabla, int e) {
  // With one frame, and for teachers and rooms, the frame is 0. A group band outside
  // 0..NumMarcos-1 also falls back to 0.
  if (!DosMarcos || tabla != 2) return 0;
  const int banda = Grupos[e].BANDAH;
  return banda >= 0 && banda < NumMarcos ? banda : 0;
}

// Whether member m, with its ring's anchor at ancla, holds the time of cell
// celda of frame marco: one of its own cells with one time frame or in its
// own frame, else one of its units that the judge's overlap lists name for
// the unit at celda.
bool Cubre(const TSesion& m, int ancla, int marco, int celda) {
  if (ancla < 0) return false;
  // For example, anchor 10 with DesplBloque 0, Ordinal 1 and U() 2 gives a start of 12. With
  // Longitud 0 the length is one unit, 2, so cells 12 and 13 are covered.
  const int desde = ancla + (m.DesplBloque + m.Ordinal) * U();
  const int largo = m.Longitud > 0 ? m.Longitud : U();
  // In the same frame, with a single frame, or when the member's frame number is out of range, the
  // test is a plain range test on cells.
  if (!DosMarcos || m.Marco == marco || m.Marco >= NumMarcos) return celda >= desde && celda < desde + largo;
  const int dosH = 2 * NumHoras;
  // The cells of one day are 2 * NumHoras long. A cell on another day than the member's start is
  // never covered.
  if (dosH <= 0 || desde / dosH != celda / dosH) return false;
  const TSolapesFranja& solapes = SolapesFranja(marco, m.Marco, celda % dosH);
  for (int i = 0; i < solapes.n; ++i) {
    // Each overlapping slot is turned back into a cell of the member's day and tested against its
    // range.
    const int c = desde / dosH * dosH + solapes.franjas[i];
    if (c >= desde && c < desde + largo) return true;
  }
  return false;
}

// 1 arrives, 2 leaves, 3 both, for the moves of CombinacionActual.
int Movimiento(int tabla, int e, int celda) {
  const int marco = MarcoEntidad(tabla, e);
  // An out-of-range combination marks no cells.
  if (CombinacionActual < 0 || CombinacionActual >= MovimientosActuales + 2) return 0;
  const TCombinacion& c = Combinaciones[CombinacionActual];
  int r = 0;
  for (int j = 0; j < c.numMovimientos && j < MaxMovimientos; ++j) {
    const TMovimiento& mv = c.movimientos[j];
    // A session of -1 ends the move list; the 20000 entries are skipped without being read.
    if (mv.sesion == -1) break;
    if (mv.sesion == 20000) continue;
    RecorrerAnillo(mv.sesion, [&](int q) {
      const TSesion& m = Sesiones[q];
      if (!Pertenece(m, tabla, e)) return true;
      // Arriving at the destination sets bit 1 and leaving the origin sets bit 2, so a cell both
      // left and entered gives 3.
      if (Cubre(m, mv.celdaDestino, marco, celda)) r |= 1;
      if (Cubre(m, mv.celdaOrigen, marco, celda)) r |= 2;
      return true;
    });
  }
  return r;
}

// Any kind other than 1 or 2 maps to rooms, and so does its capacity.
TRecurso* Tabla(int tabla) { return tabla == 1 ? Profesores : tabla == 2 ? Grupos : Aulas; }
int Capacidad(int tabla) { return tabla == 1 ? MaxProfesores : tabla == 2 ? MaxGrupos : MaxAulas; }

std::string AbrevAsig(int i) {
  if (!NombresAsig || i < 0 || i >= MaxNombresAsig) return {};
  // ABREV is a fixed-width field; strnlen stops at LongAbrev when it has no terminator.
  return std::string(NombresAsig[i].ABREV, strnlen(NombresAsig[i].ABREV, LongAbrev));
}

// The subject abbreviation of the member of the ring of s that belongs to the entity.
std::string AsigDe(int s, int tabla, int e) {
  std::string a;
  // Takes the first member of the ring that belongs to the entity, then stops the walk by
  // returning false. The result is empty when no member matches.
  RecorrerAnillo(s, [&](int q) {
    if (!Pertenece(Sesiones[q], tabla, e)) return true;
    a = AbrevAsig(Sesiones[q].NombreAsig);
    return false;
  });
  return a;
}

}  // namespace

// Returns the session index that the moves bring into the cell, -2 when a move empties it and
// nothing arrives, and -1 when the moves do not touch it. The first arrival found ends both the
// walk and the move loop.
int CeldaSegunCombinacion(int tabla, int entidad, int celda) {
  if (CombinacionActual < 0 || CombinacionActual >= MovimientosActuales + 2) return -1;
  const TCombinacion& c = Combinaciones[CombinacionActual];
  const int marco = MarcoEntidad(tabla, entidad);
  int r = -1;
  for (int j = 0; j < c.numMovimientos && j < MaxMovimientos; ++j) {
    const TMovimiento& mv = c.movimientos[j];
    if (mv.sesion == -1) break;
    if (mv.sesion == 20000) continue;
    bool hallada = false;
    RecorrerAnillo(mv.sesion, [&](int q) {
      const TSesion& m = Sesiones[q];
      if (!Pertenece(m, tabla, entidad)) return true;
      if (Cubre(m, mv.celdaOrigen, marco, celda)) r = -2;
      if (Cubre(m, mv.celdaDestino, marco, celda)) {
        r = q;
        hallada = true;
        return false;
      }
      return true;
    });
    if (hallada) return r;
  }
  return r;
}

int OcupanteSegunCombinacion(int tabla, int entidad, int celda) {
  const int c = CeldaSegunCombinacion(tabla, entidad, celda);
  if (c >= 0) return c;
  // A cell emptied by the combination shows nothing, even if the occupancy still records a session
  // there.
  if (c == -2) return -1;
  const TRecurso& r = Tabla(tabla)[entidad];
  // No occupancy array, or a cell outside one layer, gives no occupant.
  if (!r.Ocupacion || celda < 0 || celda >= CeldasPorCapa) return -1;
  if (!DosMarcos) {
    // One time frame: cells are the clock; the first layer, else the second.
    int s = r.Ocupacion[celda];
    // The occupancy holds two layers of CeldasPorCapa cells. The second is read only when the
    // first is empty or marked CeldaLibre.
    if (s < 0 || s == CeldaLibre) s = r.Ocupacion[CeldasPorCapa + celda];
    return s < 0 || s == CeldaLibre ? -1 : s;
  }
  // Two time frames: the first ring the judge finds holding the entity at
  // the time of the unit of its frame that holds the cell.
  const int unidad = celda - celda % (2 * NumHoras) % U();
  const int marco = MarcoEntidad(tabla, entidad);
  if (tabla != 3) {
    int ocupante;
    // Teachers and groups ask OcupantesPersona for one occupant. Rooms take the first ring of the
    // first non-empty section TramosAula reports.
    return OcupantesPersona(r, marco, unidad, nullptr, &ocupante, 1) > 0 ? ocupante : -1;
  }
  TTramoAula tramos[MaxTramosAula];
  int propia = 0;
  const int n = TramosAula(r, marco, unidad, nullptr, tramos, MaxTramosAula, propia);
  for (int i = 0; i < n; ++i)
    if (tramos[i].N > 0) return tramos[i].Anillos[0];
  return -1;
}

// One small timetable of an entity, as it would be after the combination.
class TCuadroCambios : public QWidget {
 public:
  TCuadroCambios(int tag, QWidget* padre) : QWidget(padre), tag_(tag) {
    setObjectName(QStringLiteral("Cuadro%1").arg(tag));
    // 32 pixels per day plus 28, and 13 per hour plus 21, with 12 more per hour for half hours.
    // For example, 5 days and 6 hours without half hours give 188 by 99.
    setFixedSize(NumDias * 32 + 28, 13 * NumHoras + 21 + (MediasHoras ? 12 * NumHoras : 0));
  }
  int Tag() const { return tag_; }
  // The text the cell of (dia, hora) shows in its upper (mitad 0) or lower half.
  QString TextoCelda(int dia, int hora, int mitad) const {
    // Cells always run two per hour, so the day and the half give the index. For example, with
    // NumHoras 6, day 1, hour 2 and the lower half give 12 + 4 + 1 = 17.
    const int k = dia * 2 * NumHoras + 2 * hora + mitad;
    const int tabla = tag_ / 1000, e = tag_ % 1000;
    const int s = Ocupante(k);
    std::string texto;
    const TRecurso* r = Tabla(tabla) + e;
    // The entity's own mark for the cell is shown first, unless it is '.' or 0.
    if (r->Cuadro[k] != '.' && r->Cuadro[k] != 0) texto += r->Cuadro[k];
    if (s >= 0) {
      texto += AsigDe(s, tabla, e);
    } else {
      // A free text is looked up only for an empty cell, and only its first line is shown.
      const int t = BuscarTextoLibre(dia, 2 * hora + mitad, Tabla(tabla), e);
      if (t >= 0) texto += std::string(TextosLibres[t].TEXTO[0], strnlen(TextosLibres[t].TEXTO[0], LongLineaTextoLibre));
    }
    return Q(texto);
  }
  // The colour of a cell half: aqua arrives, lime leaves, yellow both.
  QColor ColorCelda(int dia, int hora, int mitad) const {
    const int k = dia * 2 * NumHoras + 2 * hora + mitad;
    switch (Movimiento(tag_ / 1000, tag_ % 1000, k)) {
      case 1: return QColor(0, 255, 255);
      case 2: return QColor(0, 255, 0);
      case 3: return QColor(255, 255, 0);
      default: return palette().color(QPalette::Base);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    p.setFont(f);
    p.fillRect(rect(), palette().color(QPalette::Base));
    // 18 pixels are kept on the left for hour labels and 16 at the top for day names. The rest is
    // shared equally.
    const double ancho = (width() - 18.0) / NumDias, alto = (height() - 16.0) / NumHoras;
    for (int d = 0; d < NumDias; ++d)
      p.drawText(QRectF(18 + d * ancho, 0, ancho, 16), Qt::AlignCenter,
                 Q(std::string(shell::NombresDias[d]).substr(0, 3)));
    // Each hour by the label of its first half-hour slot ("1", "2", ...).
    for (int h = 0; h < NumHoras; ++h)
      p.drawText(QRectF(0, 16 + h * alto, 18, alto), Qt::AlignCenter,
                 Q(std::string(FranjasMarco[0][2 * h].Etiqueta, strnlen(FranjasMarco[0][2 * h].Etiqueta, 16))));
    for (int d = 0; d < NumDias; ++d)
      for (int h = 0; h < NumHoras; ++h) {
        const QRectF celda(18 + d * ancho, 16 + h * alto, ancho, alto);
        // Without half hours, the upper half's colour and text fill the whole cell.
        if (!MediasHoras) {
          p.fillRect(celda, ColorCelda(d, h, 0));
          p.drawText(celda.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, TextoCelda(d, h, 0));
        } else {
          const QRectF arriba(celda.x(), celda.y(), ancho, alto / 2), abajo(celda.x(), celda.y() + alto / 2, ancho, alto / 2);
          p.fillRect(arriba, ColorCelda(d, h, 0));
          p.fillRect(abajo, ColorCelda(d, h, 1));
          p.drawText(arriba.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, TextoCelda(d, h, 0));
          const int k = d * 2 * NumHoras + 2 * h;
          const int s1 = Ocupante(k), s2 = Ocupante(k + 1);
          // The lower half gets its own text and a dividing line only when it holds a different
          // ring from the upper half, or holds nothing but has a free text. Both halves are always
          // coloured.
          const bool otroAnillo = s2 >= 0 && (s1 < 0 || BuscarPrimerMiembro(s1) != BuscarPrimerMiembro(s2));
          if (otroAnillo || (s2 < 0 && !TextoCelda(d, h, 1).isEmpty())) {
            p.drawLine(arriba.bottomLeft(), arriba.bottomRight());
            p.drawText(abajo.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, TextoCelda(d, h, 1));
          }
        }
      }
    // The grid lines are drawn last, over the cell fills.
    p.setPen(palette().color(QPalette::Mid));
    for (int d = 0; d <= NumDias; ++d) p.drawLine(QPointF(18 + d * ancho, 0), QPointF(18 + d * ancho, height()));
    for (int h = 0; h <= NumHoras; ++h) p.drawLine(QPointF(0, 16 + h * alto), QPointF(width(), 16 + h * alto));
  }

 private:
  // The session at cell k after the combination; -1 none.
  int Ocupante(int k) const { return OcupanteSegunCombinacion(tag_ / 1000, tag_ % 1000, k); }
  int tag_;
};

namespace {

// Creates the button, names it and adds it to the layout in one step.
QPushButton* Boton(QWidget* padre, QLayout* l, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(QString::fromLatin1(nombre));
  l->addWidget(b);
  return b;
}
QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto) {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

}  // namespace

TFormVerCambios::TFormVerCambios(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormVerCambios"));
  setWindowTitle(QStringLiteral("Cambios"));
  auto* raiz = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  raiz->addLayout(arriba);
  BSalvarEstado = Boton(this, arriba, "BSalvarEstado", "Salvar &estado actual");
  BPoner = Boton(this, arriba, "BPoner", "&Poner");
  BNoPoner = Boton(this, arriba, "BNoPoner", "&No poner");
  BAlto = Boton(this, arriba, "BAlto", "&Alto");
  BPonerDesplazadas = Boton(this, arriba, "BPonerDesplazadas", "Poner desplazadas (&Generar)");
  BPrimera = Boton(this, arriba, "BPrimera", "&Primera");
  BAnterior = Boton(this, arriba, "BAnterior", "&Anterior");
  BSiguiente = Boton(this, arriba, "BSiguiente", "&Siguiente");
  BUltima = Boton(this, arriba, "BUltima", "&Última");
  LCombinaciones = Etiqueta(this, "LCombinaciones", "Combinaciones: ");
  LActual = Etiqueta(this, "LActual", "Actual: ");
  arriba->addWidget(LCombinaciones);
  arriba->addWidget(LActual);
  arriba->addStretch();
  // The dialog results: Poner 1, No poner 2, Alto 3 and Poner desplazadas 6. MostrarCambios turns
  // them into its return value.
  connect(BPoner, &QPushButton::clicked, this, [this] { done(1); });
  connect(BNoPoner, &QPushButton::clicked, this, [this] { done(2); });
  connect(BAlto, &QPushButton::clicked, this, [this] { done(3); });
  connect(BPonerDesplazadas, &QPushButton::clicked, this, [this] { done(6); });
  connect(BPrimera, &QPushButton::clicked, this, &TFormVerCambios::BPrimeraClick);
  connect(BAnterior, &QPushButton::clicked, this, &TFormVerCambios::BAnteriorClick);
  connect(BSiguiente, &QPushButton::clicked, this, &TFormVerCambios::BSiguienteClick);
  connect(BUltima, &QPushButton::clicked, this, &TFormVerCambios::BUltimaClick);
  connect(BSalvarEstado, &QPushButton::clicked, this, &TFormVerCambios::BSalvarEstadoClick);

  // The valuation area: the legend, the column titles and two rows of values.
  auto* valor = new QGridLayout;
  raiz->addLayout(valor);
  struct Leyenda {
    const char* forma;
    QColor color;
    const char* nombre;
    const char* texto;
  };
  auto* leyenda = new QHBoxLayout;
  valor->addLayout(leyenda, 0, 0, 1, 10);
  // The legend colours are the ones ColorCelda paints.
  for (const Leyenda& l : {Leyenda{"Shape1", QColor(0, 255, 255), "LDestino", "Destino"},
                           Leyenda{"Shape2", QColor(0, 255, 0), "LOrigen", "Origen"},
                           Leyenda{"Shape3", QColor(255, 255, 0), "LOrigenyDestino", "Origen y destino"}}) {
    auto* forma = new QLabel(this);
    forma->setObjectName(QString::fromLatin1(l.forma));
    forma->setFixedSize(14, 14);
    forma->setAutoFillBackground(true);
    QPalette pal = forma->palette();
    pal.setColor(QPalette::Window, l.color);
    forma->setPalette(pal);
    leyenda->addWidget(forma);
    leyenda->addWidget(Etiqueta(this, l.nombre, l.texto));
    leyenda->addSpacing(12);
  }
  leyenda->addStretch();
  const char* titulos[][2] = {{"LHuecos", "Huecos en Profesores"}, {"LTotal", "Total"}, {"LMedia", "Media"},
                              {"LOtras", "Otras condiciones no respetadas"}, {"LX", "'x'"}, {"LP", "'p'"},
                              {"LAlternas", "Alternas:"}, {"LPonderacion", "Ponderación:"},
                              {"LValoracion", "Valoración "}};
  // The nine titles sit in row 1, columns 1 to 9.
  for (int i = 0; i < 9; ++i) valor->addWidget(Etiqueta(this, titulos[i][0], titulos[i][1]), 1, i + 1);
  const char* filas[2][8] = {
      {"LEstadoActual", "labHuecosp0", "labHuecospm0", "labxp0", "labpp0", "labAlter0", "labPonder0", "labValor0"},
      {"LPropuesta", "labHuecosp", "labHuecospm", "labxp", "labpp", "labAlter", "labPonder", "labValor"}};
  // Row 0 of values is the current state and row 1 the proposal. valores_[f] keeps the order of
  // the texts EtiquetasValoracion sets.
  for (int f = 0; f < 2; ++f) {
    QLabel* titulo = Etiqueta(this, filas[f][0], f == 0 ? "Estado actual" : "Propuesta");
    valor->addWidget(titulo, f + 2, 0);
    if (f == 1) LPropuesta = titulo;
    // The values sit under Total, Media, 'x', 'p', Alternas, Ponderación and Valoración.
    const int columnas[7] = {2, 3, 5, 6, 7, 8, 9};
    for (int i = 0; i < 7; ++i) {
      QLabel* v = Etiqueta(this, filas[f][i + 1], "");
      valor->addWidget(v, f + 2, columnas[i]);
      valores_[f].push_back(v);
      // propuesta_ lets MostrarCambios hide the proposal values outside mode 2.
      if (f == 1) propuesta_.push_back(v);
    }
  }
  valor->setColumnStretch(10, 1);

  auto* centro = new QHBoxLayout;
  raiz->addLayout(centro, 1);
  auto* izquierda = new QVBoxLayout;
  centro->addLayout(izquierda);
  // Row 0 holds headings in mode 2; moves beyond row 49 are not listed.
  StringGridCambios = new QTableWidget(50, 10, this);
  StringGridCambios->setObjectName(QStringLiteral("StringGridCambios"));
  StringGridCambios->horizontalHeader()->hide();
  StringGridCambios->verticalHeader()->hide();
  const int anchos[10] = {30, 63, 60, 59, 53, 25, 26, 25, 92, 87};
  for (int i = 0; i < 10; ++i) StringGridCambios->setColumnWidth(i, anchos[i]);
  StringGridCambios->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGridCambios->setFixedWidth(560);
  ListBox = new QListWidget(this);
  ListBox->setObjectName(QStringLiteral("ListBox"));
  ListBox->setFixedWidth(560);
  izquierda->addWidget(StringGridCambios);
  izquierda->addWidget(ListBox);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  centro->addWidget(PageControl1, 1);
  const char* pestanas[3][3] = {{"TabProfes", "Profesores", "ScrollBoxProfes"},
                                {"TabGrupos", "Grupos", "ScrollBoxGrupos"},
                                {"TabAulas", "Aulas", "ScrollBoxAulas"}};
  QScrollArea** cajas[3] = {&ScrollBoxProfes, &ScrollBoxGrupos, &ScrollBoxAulas};
  for (int i = 0; i < 3; ++i) {
    auto* tab = new QWidget;
    tab->setObjectName(QString::fromLatin1(pestanas[i][0]));
    auto* l = new QVBoxLayout(tab);
    l->setContentsMargins(0, 0, 0, 0);
    auto* caja = new QScrollArea(tab);
    caja->setObjectName(QString::fromLatin1(pestanas[i][2]));
    // Each scroll area's inner widget holds the timetables. FormResize sizes it to fit them.
    caja->setWidget(new QWidget);
    l->addWidget(caja);
    *cajas[i] = caja;
    PageControl1->addTab(tab, QString::fromUtf8(pestanas[i][1]));
  }
  resize(1100, 700);
  FormVerCambios = this;
}

TFormVerCambios::~TFormVerCambios() {
  if (FormVerCambios == this) FormVerCambios = nullptr;
}

std::vector<int> TFormVerCambios::Cuadros(int tabla) const {
  std::vector<int> tags;
  if (tabla >= 1 && tabla <= 3)
    for (const TCuadroCambios* c : cuadros_[tabla - 1]) tags.push_back(c->Tag());
  return tags;
}

void TFormVerCambios::FormActivate() {
  const bool modo1 = property("Tag").toInt() == 1;
  if (modo1) {
    for (QWidget* w : {static_cast<QWidget*>(BAlto), static_cast<QWidget*>(BPrimera),
                       static_cast<QWidget*>(BAnterior), static_cast<QWidget*>(BSiguiente),
                       static_cast<QWidget*>(BUltima), static_cast<QWidget*>(LCombinaciones),
                       static_cast<QWidget*>(LActual)})
      w->hide();
    // In mode 1, Poner desplazadas is offered only when the combination at MovimientosActuales has
    // more than two moves.
    BPonerDesplazadas->setVisible(Combinaciones[MovimientosActuales].numMovimientos > 2);
  } else {
    BPonerDesplazadas->hide();
    LCombinaciones->show();
    LActual->show();
  }
  FormResize();
}

void TFormVerCambios::FormResize() {
  QScrollArea* cajas[3] = {ScrollBoxProfes, ScrollBoxGrupos, ScrollBoxAulas};
  for (int t = 0; t < 3; ++t) {
    if (cuadros_[t].empty()) continue;
    const int gw = cuadros_[t][0]->width(), gh = cuadros_[t][0]->height();
    // Boxes per row come from the tab width, with a minimum of 1. For example, a width of 800 with
    // boxes 188 wide fits 780 / 198 = 3. Each title sits 16 pixels high above its box, and rows
    // are gh + 20 apart.
    const int n = std::max(1, (PageControl1->width() - 20) / (gw + 10));
    int filas = 0;
    for (size_t k = 0; k < cuadros_[t].size(); ++k) {
      const int fila = static_cast<int>(k) / n, columna = static_cast<int>(k) % n;
      titulos_[t][k]->setGeometry(columna * (gw + 5) + 5, fila * (gh + 20) + 2, gw, 16);
      cuadros_[t][k]->move(columna * (gw + 5) + 5, fila * (gh + 20) + 20);
      filas = fila + 1;
    }
    cajas[t]->widget()->resize(n * (gw + 5) + 10, filas * (gh + 20) + 10);
  }
}

void TFormVerCambios::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  FormResize();
}

void TFormVerCambios::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

void TFormVerCambios::BPrimeraClick() {
  // The navigation buttons only change CombinacionActual and rebuild; Ultima sets -1 when there
  // are no combinations.
  CombinacionActual = 0;
  Actualiza();
  FormResize();
}
void TFormVerCambios::BAnteriorClick() {
  if (CombinacionActual > 0) --CombinacionActual;
  Actualiza();
  FormResize();
}
void TFormVerCambios::BSiguienteClick() {
  if (CombinacionActual < NumCombinaciones - 1) ++CombinacionActual;
  Actualiza();
  FormResize();
}
void TFormVerCambios::BUltimaClick() {
  CombinacionActual = NumCombinaciones - 1;
  Actualiza();
  FormResize();
}
void TFormVerCambios::BSalvarEstadoClick() {
  if (shell::MainForm) shell::MainForm->MSalvarestadoactualClick();
}

void TFormVerCambios::EtiquetasValoracion(int fila, int combinacion) {
  // A negative combination, or one beyond ValoracionActual, leaves the labels as they were.
  if (combinacion < 0 || combinacion > ValoracionActual) return;
  const TCombinacion& c = Combinaciones[combinacion];
  auto f = [](const char* formato, double v) {
    char b[32];
    std::snprintf(b, sizeof b, formato, v);
    return QString::fromLatin1(b);
  };
  // The mean divides the gaps by NumProfesores; with no teachers the total is shown.
  const double media = NumProfesores ? c.huecos / NumProfesores : c.huecos;
  const QString textos[7] = {f("%.1f", c.huecos),          f("%.2f", media),
                             f("%.1f", c.horasProhibidas), f("%.1f", c.horasNoDeseadas),
                             f("%.1f", c.faltaAlternancia), f("%.1f", c.fallosPonderacion),
                             f("%.1f", c.total)};
  for (int i = 0; i < 7; ++i) valores_[fila][i]->setText(textos[i]);
}

void TFormVerCambios::MostrarCombinacion() {
  // Row 0 keeps the headings; every other row is emptied.
  for (int r = 1; r < StringGridCambios->rowCount(); ++r)
    for (int c = 0; c < StringGridCambios->columnCount(); ++c) StringGridCambios->setItem(r, c, nullptr);
  // The label shows the combination one-based after the translated caption.
  LActual->setText(captionActual_ + QStringLiteral(" %1").arg(CombinacionActual + 1));
  EtiquetasValoracion(1, CombinacionActual);
  EtiquetasValoracion(0, ValoracionActual);
  // Beyond MovimientosActuales the moves table stays empty, though both value rows have already
  // been set.
  if (CombinacionActual < 0 || CombinacionActual > MovimientosActuales) return;
  const TCombinacion& comb = Combinaciones[CombinacionActual];
  int fila = 1;
  auto poner = [&](int c, const std::string& texto) {
    if (fila < StringGridCambios->rowCount()) StringGridCambios->setItem(fila, c, new QTableWidgetItem(Q(texto)));
  };
  for (int j = 0; j < comb.numMovimientos && j < MaxMovimientos; ++j) {
    const TMovimiento& mv = comb.movimientos[j];
    if (mv.sesion == -1) break;
    if (mv.sesion == 20000) continue;
    RecorrerAnillo(mv.sesion, [&](int q) {
      const TSesion& m = Sesiones[q];
      // Each member is listed once, from its first part, and only when it has a line.
      if (m.Ordinal != 0 || m.Linea == SinValor) return true;
      char b[32];
      std::snprintf(b, sizeof b, "%3d", fila);
      poner(0, b);
      poner(1, AbrevAsig(m.NombreAsig));
      // Reassigned groups, teachers and rooms are shown before the original ones.
      const int g = IndiceValido(m.GrupoReasignado) ? m.GrupoReasignado : m.Grupo;
      const int p = IndiceValido(m.ProfesorReasignado) ? m.ProfesorReasignado
                    : IndiceValido(m.Profesor)         ? m.Profesor
                                                       : m.ProfesorElegido;
      const int a = IndiceValido(m.AulaReasignada) ? m.AulaReasignada : IndiceValido(m.Aula) ? m.Aula : m.AulaElegida;
      poner(2, IndiceValido(g) ? AbrevEntidad(Grupos, MaxGrupos, g) : "");
      poner(3, IndiceValido(p) ? AbrevEntidad(Profesores, MaxProfesores, p) : "");
      poner(4, IndiceValido(a) ? AbrevEntidad(Aulas, MaxAulas, a) : "");
      // The span is Longitud when it exceeds one unit, otherwise the remaining parts times U().
      // For example, 3 parts from ordinal 0 with U() 2 give 6 cells.
      const int celdas = m.Longitud > U() ? m.Longitud : (m.NumPartes - m.Ordinal) * U();
      if (celdas > 0) poner(5, TextoMediasHoras(celdas));
      if (m.Tipo) poner(6, std::string(1, m.Tipo));
      if (LineaDeSesionValida(m.Linea) && LineasAsig[m.Linea].NCON != SinValor)
        poner(7, std::to_string(LineasAsig[m.Linea].NCON));
      if (mv.celdaOrigen >= 0) poner(8, TextoDiaHora(mv.celdaOrigen));
      if (mv.celdaDestino >= 0) poner(9, TextoDiaHora(mv.celdaDestino));
      ++fila;
      return true;
    });
  }
}

void TFormVerCambios::Actualiza() {
  MostrarCombinacion();
  QScrollArea* cajas[3] = {ScrollBoxProfes, ScrollBoxGrupos, ScrollBoxAulas};
  for (int t = 0; t < 3; ++t) {
    // The scroll areas are hidden while the old timetables and titles are deleted and new ones
    // built.
    cajas[t]->hide();
    for (QWidget* w : cuadros_[t]) delete w;
    for (QWidget* w : titulos_[t]) delete w;
    cuadros_[t].clear();
    titulos_[t].clear();
  }
  // The entities the combination touches, in index order, at most 100 per kind.
  std::vector<bool> tocadas[3] = {std::vector<bool>(MaxProfesores), std::vector<bool>(MaxGrupos),
                                  std::vector<bool>(MaxAulas)};
  if (CombinacionActual >= 0 && CombinacionActual <= MovimientosActuales) {
    const TCombinacion& comb = Combinaciones[CombinacionActual];
    for (int j = 0; j < comb.numMovimientos && j < MaxMovimientos; ++j) {
      const TMovimiento& mv = comb.movimientos[j];
      if (mv.sesion == -1) break;
      if (mv.sesion == 20000) continue;
      RecorrerAnillo(mv.sesion, [&](int q) {
        const TSesion& m = Sesiones[q];
        const int p = IndiceValido(m.ProfesorReasignado) ? m.ProfesorReasignado
                      : IndiceValido(m.Profesor)         ? m.Profesor
                                                         : m.ProfesorElegido;
        const int g = IndiceValido(m.GrupoReasignado) ? m.GrupoReasignado : m.Grupo;
        const int a = IndiceValido(m.AulaReasignada) ? m.AulaReasignada : IndiceValido(m.Aula) ? m.Aula : m.AulaElegida;
        if (IndiceValido(p) && p < MaxProfesores) tocadas[0][p] = true;
        if (IndiceValido(g) && g < MaxGrupos) tocadas[1][g] = true;
        if (IndiceValido(a) && a < MaxAulas) tocadas[2][a] = true;
        return true;
      });
    }
  }
  for (int t = 0; t < 3; ++t) {
    QWidget* contenido = cajas[t]->widget();
    for (int e = 0; e < static_cast<int>(tocadas[t].size()) && cuadros_[t].size() < 100; ++e) {
      if (!tocadas[t][e]) continue;
      auto* cuadro = new TCuadroCambios((t + 1) * 1000 + e, contenido);
      const TRecurso& r = Tabla(t + 1)[e];
      const std::string abrev = AbrevEntidad(Tabla(t + 1), Capacidad(t + 1), e);
      // Teachers are titled " (ABREV)-NOMBRE", groups and rooms " ABREV".
      const std::string titulo =
          t == 0 ? " (" + abrev + ")-" + std::string(r.NOMBRE, strnlen(r.NOMBRE, sizeof r.NOMBRE)) : " " + abrev;
      auto* etiqueta = new QLabel(Q(titulo), contenido);
      etiqueta->setObjectName(QStringLiteral("Titulo%1").arg(cuadro->Tag()));
      etiqueta->setFixedWidth(cuadro->width());
      etiqueta->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      QFont f(QStringLiteral("Arial"));
      f.setPixelSize(11);
      etiqueta->setFont(f);
      etiqueta->setStyleSheet(QStringLiteral("color: blue"));
      // Children added to an already visible parent stay hidden until shown.
      cuadro->show();
      etiqueta->show();
      cuadros_[t].push_back(cuadro);
      titulos_[t].push_back(etiqueta);
    }
    cajas[t]->show();
  }
  FormResize();
}

int MostrarCambios(int modo, const TListaCambios* cambios, QWidget* owner) {
  // Every run starts at the first combination.
  CombinacionActual = 0;
  platform::ui().setStatusText(0, shell::TraducirTexto("STrabajando", " - Trabajando . . ."));
  platform::ui().setBusyCursor(true);
  if (modo == 2) {
    platform::ui().playSound("eureka.wav");
    platform::ui().playSound("eureka.wav");
  }
  TFormVerCambios visor(owner);
  visor.setProperty("Tag", modo);
  if (cambios) visor.Cambios = *cambios;
  shell::TVentanaPrincipal::TraducirFormulario(&visor);
  // The captions are kept after translation, so the counts are appended to the translated text.
  visor.captionCombinaciones_ = visor.LCombinaciones->text();
  visor.captionActual_ = visor.LActual->text();
  if (modo == 2) {
    visor.LCombinaciones->setText(visor.captionCombinaciones_ + QStringLiteral(" %1").arg(NumCombinaciones));
    const char* titulos[10][2] = {{"SNum", "Nº"},    {"SAsig", "Asig"},  {"SGrup", "Grup"},     {"SProf", "Prof"},
                                  {"SAula", "Aula"}, {"SSes", "Ses"},    {"STip", "Tip"},       {"SConex", "Conex"},
                                  {"SOrigen", "Origen"}, {"SDestino", "Destino"}};
    // Row 0 of the moves table gets its translated headings, in mode 2 only.
    for (int c = 0; c < 10; ++c) visor.StringGridCambios->setItem(0, c, new QTableWidgetItem(T(titulos[c][0], titulos[c][1])));
    visor.ListBox->hide();
  } else {
    visor.LPropuesta->hide();
    for (QLabel* l : visor.propuesta_) l->hide();
    visor.StringGridCambios->hide();
    for (const std::string& l : visor.Cambios.Lineas) visor.ListBox->addItem(Q(l));
    // When the change is impossible, neither put button is offered.
    if (visor.Cambios.Imposible) {
      visor.BPoner->hide();
      visor.BPonerDesplazadas->hide();
    }
    AnotarSesionesDesplazadas();
  }
  visor.Actualiza();
  visor.setWindowState(visor.windowState() | Qt::WindowMaximized);
  const int r = platform::execModal(visor);
  platform::ui().setStatusText(0, "");
  platform::ui().setBusyCursor(false);
  // Poner returns the combination: negated in mode 2, so combination 4 gives -4. Alto and Poner
  // desplazadas return 3 and 6, and any other ending, No poner or closing the window, returns 2.
  if (r == 1) return modo == 2 ? -CombinacionActual : CombinacionActual;
  if (r == 3 || r == 6) return r;
  return 2;
}

void InstalarVisorCambios() {
  EnlacesColocacion.MostrarCambiosMovimiento = [](const TListaCambios& cambios) {
    // Placement shows its change list in mode 1, over the solution frame when there is one, else
    // over the main window.
    return MostrarCambios(1, &cambios, shell::MarcoSoluc ? shell::MarcoSoluc : shell::MainForm);
  };
  // Generation passes only the mode and no change list, over the generation form.
  EnlacesGeneracion.MostrarCambios = [](int modo) { return MostrarCambios(modo, nullptr, shell::FormGenerar); };
}

}  // namespace generation
