/*
 * Builds and fills the report of all timetables of one kind. The constructor wires the report's
 * callbacks and the fixed header controls, FormCreate applies the page setup and loads a logo, and
 * CalcularDisposicion creates every day, period and cell control once from the view's
 * configuration. During a run, QRBeforePrint resets the run state and QRNeedData walks FilasVista
 * once per horizontal pass, starting a new page between passes. ColocarCabecera shows the labels
 * of the current pass, and DetailBandBeforePrint fills one entity's row by placing, captioning and
 * showing the cell controls. Without an earlier CalcularDisposicion, Pasadas stays empty and
 * QRBeforePrint refuses to print.
 */
#include "printing/all_timetables_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/qt_text.h"
#include "printing/core/print_selection.h"
#include "printing/report_header.h"
#include "services/translation.h"
#include "shell/about_form.h"
#include "shell/core/settings_file.h"
#include "shell/view_fonts.h"
#include "views/core/grid_geometry.h"

namespace printing {

// Read by FormCreate for paper size and margins, and copied for each row by DetailBandBeforePrint,
// so the filter that copy relaxes stays unchanged here.
TSeleccionImpresion SeleccionHorarios;

namespace {

const QColor kPlata(192, 192, 192);
const QColor kGranate(128, 0, 0);

QFont Fuente(const shell::TConfigVista& c, int slot) { return shell::FuenteQt(c.Fuentes[slot]); }
QColor ColorFuente(const shell::TConfigVista& c, int slot) { return shell::ColorQt(c.Fuentes[slot].Color); }

// Turns a fixed-size char field into a string: it stops at the first NUL or after N chars, then
// drops trailing blanks, so "ANA  " gives "ANA". A field of blanks only gives "": find_last_not_of
// returns npos, and npos + 1 wraps to 0.
template <size_t N>
std::string Campo(const char (&t)[N]) {
  std::string s(t, strnlen(t, N));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Tipo 1 counts teachers and 2 groups; any other value counts rooms, the same choice the
// constructor makes for TablaEntidades.
int CuentaDeTipo(int tipo) {
  return tipo == 1 ? model::NumProfesores : tipo == 2 ? model::NumGrupos : model::NumAulas;
}

}  // namespace

// impresion_ carries the kind, table and config that EscribirCeldaInforme reads for every cell.
// The callbacks capture this, which is why the class cannot be copied.
TFormHorarios::TFormHorarios(int tipo, shell::TConfigVista& config, std::vector<int> filas, TMarcosVistos vistos)
    : ConfigImpresion(&config), Tipo(tipo), Vistos(vistos), FilasVista(std::move(filas)) {
  TablaEntidades = tipo == 1 ? model::Profesores : tipo == 2 ? model::Grupos : model::Aulas;
  impresion_.clase = TClaseImpresion::Todos;
  impresion_.tipo = tipo;
  impresion_.tabla = TablaEntidades;
  impresion_.config = ConfigImpresion;

  QR.title = QStringLiteral("Horarios");
  QR.font = QFont(QStringLiteral("Arial"), 10);
  QR.firstPageHeader = true;
  QR.lastPageFooter = true;
  QR.printIfEmpty = false;
  QR.beforePrint = [this](bool& p) { QRBeforePrint(p); };
  QR.needData = [this] { return QRNeedData(); };
  // ColocarCabecera runs both here, when a page starts, and from the header band's beforePrint,
  // which always lets the header print.
  QR.startPage = [this] { ColocarCabecera(); };

  HeaderBand = QR.addBand(platform::BandKind::PageHeader, QStringLiteral("HeaderBand"));
  HeaderBand->beforePrint = [this](bool& p) {
    ColocarCabecera();
    p = true;
  };
  DetailBand = QR.addBand(platform::BandKind::Detail, QStringLiteral("DetailBand"));
  DetailBand->beforePrint = [this](bool& p) { DetailBandBeforePrint(p); };

  QRImage1 = QR.addPicture(HeaderBand, QStringLiteral("QRImage1"));
  QRImage1->setBounds(0, 0, 47, 54);
  QRImage1->setStretch(true);
  LabTitulo = QR.addLabel(HeaderBand, QStringLiteral("LabTitulo"));
  LabTitulo->setCaption(QStringLiteral("Horario de los profesores"));
  LabCentro = QR.addLabel(HeaderBand, QStringLiteral("LabCentro"));
  LabCentro->setBounds(190, 0, 300, 17);
  LabTesaluma = QR.addLabel(HeaderBand, QStringLiteral("LabTesaluma"));
  LabTesaluma->setFont(QFont(QStringLiteral("Arial"), 8));
  LabTesaluma->setCaption(QStringLiteral("Tesaluma"));
  LabTesaluma->setBounds(80, 1, 100, 14);
  QRSysData1 = QR.addSystemData(HeaderBand, platform::ReportSystemData::Data::PageNumber, QStringLiteral("P.: "),
                                QStringLiteral("QRSysData1"));
  LabNombreST = QR.addLabel(DetailBand, QStringLiteral("LabNombreST"));
  LabNombreST->setWordWrap(true);
  FormCreate();
}

// The custom paper takes the selection's width, length and four margins in millimetres.
void TFormHorarios::FormCreate() {
  const TSeleccionImpresion& s = SeleccionHorarios;
  platform::PageSetup& p = QR.page();
  p.columns = 1;
  p.paper = platform::PaperSize::Custom;
  p.widthMm = s.Ancho;
  p.lengthMm = s.Alto;
  p.topMm = s.MargenSuperior;
  p.leftMm = s.MargenIzquierdo;
  p.bottomMm = s.MargenInferior;
  p.rightMm = s.MargenDerecho;
  // The logo is looked up case-insensitively in the start folder: the JPEG first, then the bitmap.
  // The first file that exists and loads wins; if neither does, the picture stays empty.
  for (const char* nombre : {"logoxq.jpg", "logoxq.bmp"}) {
    const std::string ruta = platform::findFileNoCase(platform::startFolder(), nombre);
    if (platform::fileExists(ruta) && QRImage1->load(QString::fromStdString(ruta))) break;
  }
}

// Fixed-size, transparent labels that start hidden: the header and row code move them and show
// only those a pass or row needs.
platform::ReportLabel* TFormHorarios::CrearEtiqueta(platform::ReportBand* banda, double width, double height) {
  platform::ReportLabel* l = QR.addLabel(banda);
  l->setBounds(0, 0, width, height);
  l->setAutoSize(false);
  l->setAutoStretch(false);
  l->setAlignment(platform::ReportAlignment::Left);
  l->setTransparent(true);
  l->setVisible(false);
  return l;
}

platform::ReportShape* TFormHorarios::CrearRectangulo(double width, double height) {
  const shell::TConfigVista& c = *ConfigImpresion;
  platform::ReportShape* r = QR.addShape(DetailBand);
  r->setBounds(0, 0, width, height);
  // No lines gives a clear pen, draft a dotted one, and otherwise a solid one.
  r->setPen(!c.DibujarLineas ? platform::ReportShape::Pen::Clear
            : c.Borrador     ? platform::ReportShape::Pen::Dotted
                             : platform::ReportShape::Pen::Solid);
  r->setBrushColor(Qt::white);
  r->setBrushStyle(Qt::SolidPattern);
  r->setVisible(false);
  return r;
}

void TFormHorarios::CalcularDisposicion() {
  shell::TConfigVista& c = *ConfigImpresion;
  const QFont columna0 = Fuente(c, shell::FuenteColumna0), fila0 = Fuente(c, shell::FuenteFila0);
  QR.font = columna0;
  // Coloured text only with colour on and draft off; otherwise black.
  QR.fontColor = c.Color && !c.Borrador ? ColorFuente(c, shell::FuenteColumna0) : QColor(Qt::black);
  LabNombreST->setFont(columna0);
  LabNombreST->setFontColor(ColorFuente(c, shell::FuenteColumna0));
  // Each text height gets 2 extra pixels of room.
  AltoTextoColumna0 = platform::Report::textHeight(columna0) + 2;
  AltoTextoFila0 = platform::Report::textHeight(fila0) + 2;

  // The name column: the widest name (teachers) or abbreviation.
  double ancho = 10;
  for (int i = 0; i < CuentaDeTipo(Tipo); ++i) {
    const std::string t = Tipo == 1 ? Campo(TablaEntidades[i].NOMBRE) : Campo(TablaEntidades[i].ABREV);
    ancho = std::max(ancho, platform::Report::textWidth(columna0, platform::fromCp1252(t)));
  }
  const int anchoNombres = static_cast<int>(ancho) + 10;
  DisponerHorarios(c, static_cast<int>(DetailBand->width()), anchoNombres, Disposicion);
  Pasadas = PasadasHorizontales(Disposicion);
  const TDisposicionHorarios& d = Disposicion;

  LabNombreST->setBounds(0, 2, anchoNombres - 4, AltoTextoColumna0);
  // Room for the user's header lines plus the day and period lines: three text lines for teachers,
  // four for other kinds.
  const double altoCabecera = c.AltoCabecera + AltoTextoFila0 * (Tipo == 1 ? 3 : 4);
  HeaderBand->setHeight(altoCabecera);
  DetailBand->setHeight(d.AltoFila + 3);
  LabTitulo->setVisible(false);
  QRSysData1->setVisible(false);

  // The page header's elements the user placed (beside the logo); this
  // printout has no number, name, group data, department or tutor line.
  const TElementosCabecera porTipo = {LabTesaluma, LabCentro, LabTitulo, QRSysData1};
  // Each header text element gets its font's height plus 2 and the band width right of its left
  // edge: a 700-wide band and left 520 give width 180, and an element left of 700 or more gets 0.
  ColocarElementosCabecera(QR, c, porTipo, [this](platform::ReportTextElement* e, int) {
    e->setAutoSize(false);
    e->setHeight(platform::Report::textHeight(e->font()) + 2);
    e->setWidth(std::max(0.0, HeaderBand->width() - e->left()));
  });
  LabCentro->setCaption(platform::fromCp1252(shell::NombreCentro));
  const char* palabra = Tipo == 1 ? shell::TextoProfesor : Tipo == 2 ? shell::TextoGrupo : shell::TextoAula;
  LabTitulo->setCaption(platform::fromCp1252Buffer(shell::TextoHorario) + QStringLiteral(" x ") +
                        platform::fromCp1252Buffer(palabra));

  const bool marcoRelleno = !c.Borrador;
  LabNombreST->setTransparent(false);
  LabNombreST->setColor(marcoRelleno ? kPlata : QColor(Qt::white));
  LabNombreST->frame().setAll(!c.Borrador && c.DibujarLineas);

  // Ultimo becomes the highest element slot whose code has at least two characters, or -1 when
  // none does. Cells get 1 to 10 lines, so a setting of 0 gives 1 and 15 gives 10.
  Ultimo = -1;
  for (int e = 0; e < shell::NumElementosVista; ++e)
    if (strnlen(c.CodigosElementoCelda[e], shell::LongCodigoElemento) >= 2) Ultimo = e;
  celdas_.Preparar(std::clamp(c.LineasCelda, 1, 10), Ultimo);

  // Header labels: a day and a period label per printed column and frame.
  dias_.assign(MaxColumnasImpresas, nullptr);
  // Period labels are indexed col * NumMarcos + f, the formula EtiquetaHora reads with.
  horas_.assign(static_cast<size_t>(MaxColumnasImpresas) * model::NumMarcos, nullptr);
  const auto estiloCabecera = [&](platform::ReportLabel* l) {
    l->setTransparent(false);
    l->setColor(c.Borrador ? QColor(Qt::white) : kPlata);
    l->frame().setAll(!c.Borrador && c.DibujarLineas);
    l->setFont(QR.font);
    l->setFontColor(QR.fontColor);
  };
  const bool dos = TDisposicionHorarios::Mostrado(1);
  for (int dia = 0; dia < model::NumDias; ++dia)
    for (int k = d.Primera; k < d.Fin; k += d.Paso) {
      const int col = d.Columna(dia, k);
      // A column outside the printed range gets no labels; later lookups return null for it.
      if (col < 0 || col >= MaxColumnasImpresas) continue;
      platform::ReportLabel* l = CrearEtiqueta(HeaderBand, d.AnchoCeldaImpresa - 4, AltoTextoFila0 - 4);
      l->setName(QStringLiteral("EtiquetaDia%1").arg(col));
      l->setTop(std::trunc(altoCabecera - (dos ? 3 : 2) * AltoTextoFila0 - 2));
      estiloCabecera(l);
      dias_[static_cast<size_t>(col)] = l;
      for (int f = 0; f < model::NumMarcos; ++f) {
        if (!TDisposicionHorarios::Mostrado(f)) continue;
        platform::ReportLabel* h = CrearEtiqueta(HeaderBand, d.AnchoCeldaImpresa - 4, AltoTextoFila0 - 4);
        h->setName(QStringLiteral("EtiquetaHora%1_%2").arg(col).arg(f));
        h->setTop(std::trunc(altoCabecera - (dos ? 2 - f : 1) * AltoTextoFila0 - 2));
        estiloCabecera(h);
        // Frame 1's periods print in maroon only in colour, non-draft output.
        if (f == 1 && c.Color && !c.Borrador) h->setFontColor(kGranate);
        horas_[static_cast<size_t>(col * model::NumMarcos + f)] = h;
      }
    }

  // The cells' controls, per printed column and frame.
  for (int dia = 0; dia < model::NumDias; ++dia)
    for (int k = d.Primera; k < d.Fin; k += d.Paso)
      for (int f = 0; f < model::NumMarcos; ++f)
        if (TDisposicionHorarios::Mostrado(f)) CrearCelda(f, dia, k);
}

// The cell's box is one row high less one pixel, truncated, and starts 1 below the band's top. Its
// content is laid out 7 pixels narrower than the box.
void TFormHorarios::CrearCelda(int f, int d, int k) {
  const shell::TConfigVista& c = *ConfigImpresion;
  const TDisposicionHorarios& dis = Disposicion;
  platform::ReportShape* r = CrearRectangulo(dis.AnchoCeldaImpresa, std::trunc(dis.AltoFila - 1.0));
  r->setTop(1);
  r->setPenColor(f == 1 && c.Color && !c.Borrador ? kGranate : QColor(Qt::black));
  // Placed per row: made at the band's left.
  celdas_.CrearCelda(
      f, d, k, r, c, 0, 0, 0, std::trunc(dis.AnchoCeldaImpresa - 7.0),
      [this](double, double, double width, double height) { return CrearEtiqueta(DetailBand, width, height); },
      [this](double, double, double width, double height) { return CrearRectangulo(width, height); });
}

platform::ReportShape* TFormHorarios::RectanguloCelda(int f, int d, int k) const { return celdas_.Recuadro(f, d, k); }

platform::ReportLabel* TFormHorarios::EtiquetaTexto(int f, int d, int k, int g) const {
  return celdas_.Texto(f, d, k, g);
}

TLineaInforme TFormHorarios::LineaCelda(int f, int d, int k, int g) const { return celdas_.Linea(f, d, k, g); }

// Out-of-range columns give null instead of reading past the vector.
platform::ReportLabel* TFormHorarios::EtiquetaDia(int c) const {
  return c >= 0 && static_cast<size_t>(c) < dias_.size() ? dias_[static_cast<size_t>(c)] : nullptr;
}

platform::ReportLabel* TFormHorarios::EtiquetaHora(int c, int f) const {
  const size_t i = static_cast<size_t>(c * model::NumMarcos + f);
  return c >= 0 && i < horas_.size() ? horas_[i] : nullptr;
}

// Resets the run state, so a second print starts from the first row and pass. With no passes
// nothing prints.
void TFormHorarios::QRBeforePrint(bool& print) {
  FilaActual = -1;
  PaginaHorizontal = 0;
  NumeroFila = 0;
  print = !Pasadas.empty();
}

// With 3 rows and 2 passes, calls 1 to 3 give pass 0's rows. The 4th moves to pass 1 and row 0 and
// starts a page; calls 5 and 6 give rows 1 and 2, and the 7th ends the data.
bool TFormHorarios::QRNeedData() {
  ++FilaActual;
  if (FilaActual < static_cast<int>(FilasVista.size())) return true;
  // The rows again with the next columns; the data ends after the last
  // pass that has columns, so no page is begun for a header alone.
  if (FilasVista.empty() || PaginaHorizontal + 1 >= static_cast<int>(Pasadas.size())) return false;
  ++PaginaHorizontal;
  FilaActual = 0;
  NumeroFila = 0;
  QR.newPage();
  return true;
}

// Every day and period label is hidden first, so only the current pass's labels show. A pass index
// out of range leaves the whole header blank.
void TFormHorarios::ColocarCabecera() {
  for (platform::ReportLabel* l : dias_)
    if (l) l->setVisible(false);
  for (platform::ReportLabel* l : horas_)
    if (l) l->setVisible(false);
  if (PaginaHorizontal < 0 || PaginaHorizontal >= static_cast<int>(Pasadas.size())) return;
  const TPasada& p = Pasadas[static_cast<size_t>(PaginaHorizontal)];
  const TDisposicionHorarios& d = Disposicion;
  for (int dia = 0; dia < model::NumDias; ++dia) {
    // The day's heading spans its columns of both frames on the page: a
    // frame's periods may start or end beyond the other's.
    int izquierda = -1, derecha = -1;
    for (int k = d.Primera; k < d.Fin; k += d.Paso) {
      const int col = d.Columna(dia, k);
      if (col < 0 || col >= MaxColumnasImpresas) continue;
      for (int f = 0; f < model::NumMarcos; ++f) {
        platform::ReportLabel* h = EtiquetaHora(col, f);
        if (!h || d.PosicionColumna[f][col] < 0 || !p.Contiene(f, col)) continue;
        const int left = IzquierdaColumna(d, f, col, p.OrigenX), width = d.AnchoColumna[f][col] - 1;
        h->setLeft(left);
        h->setWidth(width);
        // A blank before the period, as before the day's name, keeps the
        // text off the label's frame.
        h->setCaption(QLatin1Char(' ') + platform::fromCp1252(model::EtiquetaFranja(f, k)));
        h->setVisible(true);
        izquierda = izquierda < 0 ? left : std::min(izquierda, left);
        derecha = std::max(derecha, left + width);
      }
    }
    // The day label belongs to the column of its first period. A day with no shown period on this
    // page keeps its label hidden.
    platform::ReportLabel* l = EtiquetaDia(d.Columna(dia, d.Primera));
    if (!l || izquierda < 0) continue;
    l->setLeft(izquierda);
    l->setWidth(derecha - izquierda);
    l->setCaption(QLatin1Char(' ') + platform::fromCp1252Buffer(shell::NombresDias[dia]));
    l->setVisible(true);
  }
}

// NumeroFila counts every detail call, rows filtered out included, and is the position
// PasaSeleccion sees. QRNeedData resets it for each pass.
void TFormHorarios::DetailBandBeforePrint(bool& print) {
  ++NumeroFila;
  print = false;
  if (FilaActual < 0 || FilaActual >= static_cast<int>(FilasVista.size())) return;
  if (PaginaHorizontal >= static_cast<int>(Pasadas.size())) return;
  const int entidad = FilasVista[static_cast<size_t>(FilaActual)];
  if (entidad < 0 || entidad >= CuentaDeTipo(Tipo)) return;
  const model::TRecurso& r = TablaEntidades[entidad];
  TSeleccionImpresion s = SeleccionHorarios;
  // SoloActual is cleared only on this copy, so the global choices keep it.
  s.SoloActual = 0;
  if (!PasaSeleccion(s, Campo(r.ABREV), NumeroFila, Tipo == 1 ? Campo(r.DEPART) : std::string(), Tipo == 1)) return;
  print = true;
  LabNombreST->setCaption(platform::fromCp1252(Tipo == 1 ? Campo(r.NOMBRE) : Campo(r.ABREV)));
  impresion_.entidad = entidad;

  // Hides the previous row's cell controls before this row shows its own.
  celdas_.Ocultar();

  TOcupacionDia o;
  for (int d = 0; d < model::NumDias; ++d) {
    CargarOcupacionDia(Tipo, TablaEntidades, entidad, d, o);
    EscribirFila(entidad, d, o);
  }
}

// Moves a cell's box to the given left and width, then lays out each line's elements, text and
// background inside it.
void TFormHorarios::ColocarCelda(int f, int d, int k, double left, double width) {
  const shell::TConfigVista& c = *ConfigImpresion;
  platform::ReportShape* rect = RectanguloCelda(f, d, k);
  rect->setLeft(left);
  rect->setWidth(width);
  rect->setPenColor(f == 1 ? kGranate : QColor(Qt::black));
  // Controls that would pass the cell's right or bottom edge end 4 pixels inside it.
  const double derecha = left + width - 4, abajo = rect->top() + rect->height() - 4;
  // Clips each element to the cell: left 100 and width 60 put the right limit at 156, so an
  // element at x 150 and 20 wide gets 6, and one at 156 or beyond gets 0.
  const auto cortar = [&](platform::ReportElement* e, double x, double y, double w, double h) {
    e->setBounds(x, y, std::max(0.0, std::min(w, derecha - x)), std::max(0.0, std::min(h, abajo - y)));
  };
  for (int g = 0; g < celdas_.Lineas(); ++g) {
    const TLineaInforme l = LineaCelda(f, d, k, g);
    for (int h = 0; h <= Ultimo; ++h) {
      const shell::TRectVista& re = c.RectElementoCelda[h];
      if (l.elementos[h])
        cortar(l.elementos[h], re.Left + left, re.Top + c.AltoLinea * g + 2, re.Right - re.Left, re.Bottom - re.Top);
    }
    // Line g starts at AltoLinea * g + 2 and is cut at the box's bottom.
    const double y = c.AltoLinea * g + 2;
    const double h = std::min<double>(c.AltoLinea, abajo + 4 - y);
    EtiquetaTexto(f, d, k, g)->setBounds(left + 2, y, std::max(0.0, width - 4), std::max(0.0, h));
    l.fondo->setBounds(left + 2, y, std::max(0.0, width - 4), std::max(0.0, h));
  }
}

// Writes one day of the entity's row on the current pass, one period and frame at a time.
void TFormHorarios::EscribirFila(int entidad, int d, const TOcupacionDia& o) {
  const shell::TConfigVista& c = *ConfigImpresion;
  const TDisposicionHorarios& dis = Disposicion;
  const TPasada& p = Pasadas[static_cast<size_t>(PaginaHorizontal)];
  const auto escribir = [&](int f, int k, int sesion, int linea) {
    TLineaInforme controles = LineaCelda(f, d, k, linea);
    return EscribirCeldaInforme(impresion_, sesion, d, linea, k, controles);
  };
  // Whether period k of the day has a column of frame f on this page.
  const auto enPagina = [&](int f, int k) { return k >= dis.Primera && p.Contiene(f, dis.Columna(d, k)); };

  for (int k = dis.Primera; k < dis.Fin; k += dis.Paso)
    for (int f = 0; f < model::NumMarcos; ++f) {
      const int col = dis.Columna(d, k);
      if (!TDisposicionHorarios::Mostrado(f) || col < 0 || col >= MaxColumnasImpresas ||
          dis.PosicionColumna[f][col] < 0 || !RectanguloCelda(f, d, k))
        continue;
      // Free text belongs to one frame of the period; other frames ignore it.
      const TTextoCelda t = TextoLibreCelda(TablaEntidades, entidad, d, k);
      const bool texto = t.texto >= 0 && t.marco == f;
      if (!p.Contiene(f, col)) continue;
      const int s = SesionCelda(Tipo, o, f, k, Vistos);
      const int left = IzquierdaColumna(dis, f, col, p.OrigenX);
      int width = dis.AnchoColumna[f][col] - 1;
      // The cell whose members the cell writes: k's, or, for the rest of a
      // session whose cell began on an earlier page, the session's own.
      int celdaTexto = model::CeldaDeDiaFranja(d, k);
      // A session over several periods is one cell. A negative end from FinCeldaImpresa means an
      // earlier period's cell covers this one.
      if (s >= 0) {
        // A session over several periods prints as one cell as wide as
        // its columns; the columns it covers print nothing of their own.
        int fin = FinCeldaImpresa(Tipo, TablaEntidades, entidad, o, f, d, k, dis.Primera, dis.Fin, dis.Paso,
                                  c.RepetirEnCadaCelda, Vistos);
        if (fin < 0) {
          // Covered by the cell of the period before: printed with it when
          // that period is on this page, else from here.
          if (enPagina(f, k - dis.Paso)) continue;
          // When the covering cell starts on an earlier page, this page prints the rest from k,
          // and its members come from the session's own cell.
          fin = FinCeldaImpresa(Tipo, TablaEntidades, entidad, o, f, d, k, k, dis.Fin, dis.Paso, c.RepetirEnCadaCelda,
                                Vistos);
          celdaTexto = model::Sesiones[s].Celda;
        }
        // As wide as its columns on this page: one that passes the page's
        // last column ends there, and the next page prints the rest.
        for (int j = k + dis.Paso; j <= fin; j += dis.Paso) {
          const int cj = dis.Columna(d, j);
          if (dis.PosicionColumna[f][cj] < 0) continue;
          if (!p.Contiene(f, cj)) break;
          width = dis.PosicionColumna[f][cj] + dis.AnchoColumna[f][cj] - dis.PosicionColumna[f][col] - 1;
        }
      }
      ColocarCelda(f, d, k, left, width);
      platform::ReportShape* rect = RectanguloCelda(f, d, k);
      // An empty frame-0 cell is framed only where the entity holds nothing
      // of either frame at any minute of it.
      if (f == 0 && s < 0 && CeldaVaciaEnmarcada(Tipo, TablaEntidades, entidad, 0, d, k, Vistos)) {
        rect->setVisible(true);
        escribir(0, k, -1, 0);
      }
      if (s >= 0 || texto) rect->setVisible(true);
      int usadas = 0;
      if (s >= 0) {
        std::vector<int> sesiones;
        // A room gathers the sessions of every occupation layer at this period, while teachers and
        // groups use only s. Each session must belong to frame f.
        if (Tipo == 3) {
          for (int capa = 0; capa < CapasOcupacion; ++capa) {
            const int x = o.s[capa][k];
            if (x >= 0 && MiembroDelMarco(Tipo, x, f, Vistos)) sesiones.push_back(x);
          }
        } else if (MiembroDelMarco(Tipo, s, f, Vistos)) {
          sesiones.push_back(s);
        }
        // usadas is the number of lines the sessions fill; the free text is written after them.
        usadas = EscribirAnillosCelda(sesiones, celdaTexto, celdas_.Lineas(),
                                      [&](int miembro, int linea) { return escribir(f, k, miembro, linea); });
      }
      if (texto) celdas_.EscribirTextoLibre(f, d, k, usadas, t.texto);
    }
}

void TFormHorarios::Previsualizar() { QR.preview(); }

}  // namespace printing
