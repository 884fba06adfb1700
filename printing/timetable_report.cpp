/*
 * Builds and runs the report of individual timetables. The constructor creates the bands and the
 * fixed header controls and routes the report's callbacks to member handlers, and FormCreate
 * applies the page setup from SeleccionHorario. PrepararPagina then measures fonts, lays out and
 * scales the grid, and creates every day, hour, cell and list control that the handlers later only
 * show, move and caption. While printing, QRBeforePrint resets the run, DetailBandBeforePrint
 * finds each row's entity, applies the selection and refills the cells, and SubDetailBandNeedData
 * and SubDetailBandBeforePrint emit the comment and then one subject line per band. The counters
 * HorarioImpreso, ComentarioImpreso, LineaLista and FilasSubDetalle carry state between these
 * handlers.
 */
#include "printing/timetable_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/entity_comments.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/qt_text.h"
#include "platform/report_dbf_source.h"
#include "printing/report_header.h"
#include "services/translation.h"
#include "shell/about_form.h"
#include "shell/core/settings_file.h"
#include "shell/view_fonts.h"
#include "views/core/grid_geometry.h"

namespace printing {

// Read by FormCreate for the paper size, margins and number of columns, and by
// DetailBandBeforePrint, through PasaSeleccion, to decide for each row whether its timetable
// prints.
TSeleccionImpresion SeleccionHorario;

namespace {

const QColor kPlata(192, 192, 192);
const QColor kGranate(128, 0, 0);

QFont Fuente(const shell::TConfigVista& c, int slot) { return shell::FuenteQt(c.Fuentes[slot]); }
QColor ColorFuente(const shell::TConfigVista& c, int slot) { return shell::ColorQt(c.Fuentes[slot].Color); }

// Returns the address of the entity count for the kind: 1 gives teachers, 2 gives groups and any
// other value gives rooms. It returns an address because DetailBandBeforePrint stores it in
// model::NumTablaBusqueda before the lookup.
int* CuentaDeTipo(int tipo) {
  return tipo == 1 ? &model::NumProfesores : tipo == 2 ? &model::NumGrupos : &model::NumAulas;
}

}  // namespace

TFormHorario::TFormHorario(int tipo, shell::TConfigVista& config, platform::DbfCursor& tabla, TMarcosVistos vistos)
    : Config(&config), Tipo(tipo), Vistos(vistos), tabla_(tabla) {
  // Uses the same choice of tipo as CuentaDeTipo. impresion_ carries the kind, the table and the
  // view record to EscribirCeldaInforme, which writes each cell line.
  TablaRecursos = tipo == 1 ? model::Profesores : tipo == 2 ? model::Grupos : model::Aulas;
  impresion_.clase = TClaseImpresion::Individual;
  impresion_.tipo = tipo;
  impresion_.tabla = TablaRecursos;
  impresion_.config = Config;

  QR.title = QStringLiteral("Horarios");
  QR.font = QFont(QStringLiteral("Arial"), 10);
  QR.firstPageHeader = true;
  QR.lastPageFooter = true;
  QR.printIfEmpty = false;
  // The source reads the fields of the working table's current row. ExprNombre, ExprAbrev and
  // ExprTNCG all read through it, and tabla_ is held by reference, so the cursor has to outlive
  // the form.
  fuente_ = std::make_unique<platform::DbfReportSource>(tabla_);
  QR.setDataSource(fuente_.get());
  // Every handler captures this, so the report calls back into this object for as long as the
  // object lives.
  QR.beforePrint = [this](bool& p) { QRBeforePrint(p); };

  DetailBand = QR.addBand(platform::BandKind::Detail, QStringLiteral("DetailBand"));
  DetailBand->setHeight(74);
  DetailBand->beforePrint = [this](bool& p) { DetailBandBeforePrint(p); };
  SubDetailBand = QR.addBand(platform::BandKind::SubDetail, QStringLiteral("SubDetailBand"));
  SubDetailBand->setHeight(44);
  SubDetailBand->setPrintIfEmpty(true);
  // The report asks needData again after each sub-detail band. Each true answer adds one more band
  // under the timetable, so the comment block and each subject-list line come out as successive
  // bands.
  SubDetailBand->needData = [this] { return SubDetailBandNeedData(); };
  SubDetailBand->beforePrint = [this](bool& p) { SubDetailBandBeforePrint(p); };
  QRSubDetail1 = QR.addBand(platform::BandKind::SubDetailFooter, QStringLiteral("QRSubDetail1"));
  QRSubDetail1->setHeight(17);
  SubDetailBand->setFooterBand(QRSubDetail1);
  // A comment or subject list that runs on to a new page begins it with the
  // title and the abbreviation of its timetable, as the grid's page does.
  CabeceraSubDetalle = QR.addBand(platform::BandKind::SubDetailHeader, QStringLiteral("CabeceraSubDetalle"));
  CabeceraSubDetalle->setRepeatOnNewPage(true);
  // FilasSubDetalle is still 0 when the header would print before the first comment or list row,
  // so it is suppressed there. It prints only when the band repeats on a new page after rows have
  // already printed.
  CabeceraSubDetalle->beforePrint = [this](bool& p) { p = FilasSubDetalle > 0; };
  SubDetailBand->setHeaderBand(CabeceraSubDetalle);
  LabContinuacion = QR.addLabel(CabeceraSubDetalle, QStringLiteral("LabContinuacion"));
  LabContinuacion->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));

  // The page header's controls, at their design places.
  QRImage1 = QR.addPicture(DetailBand, QStringLiteral("QRImage1"));
  QRImage1->setBounds(0, 0, 65, 73);
  QRImage1->setStretch(true);
  LabTitulo = QR.addLabel(DetailBand, QStringLiteral("LabTitulo"));
  LabTitulo->setWordWrap(true);
  LabCentro = QR.addLabel(DetailBand, QStringLiteral("LabCentro"));
  QFont negrita(QStringLiteral("Arial"), 10);
  negrita.setBold(true);
  LabCentro->setFont(negrita);
  LabCentro->setBounds(190, 0, 300, 17);
  QRSysData2 = QR.addSystemData(DetailBand, platform::ReportSystemData::Data::DetailNumber,
                                QString::fromUtf8("Nº "), QStringLiteral("QRSysData2"));
  ExprNombre = QR.addDataText(DetailBand, QStringLiteral("NOMBRE"), QStringLiteral("ExprNombre"));
  ExprAbrev = QR.addDataText(DetailBand, QStringLiteral("ABREV"), QStringLiteral("ExprAbrev"));
  // Evaluated at print time from the current row. For example, fields TURNO "T", NIVEL "N", CURSO
  // "C" and GRUPO "G" give "T - N - C - G".
  ExprTNCG = QR.addExpressionText(
      DetailBand,
      [this] {
        const auto t = [&](const char* campo) { return fuente_->text(QString::fromLatin1(campo)); };
        return t("TURNO") + QStringLiteral(" - ") + t("NIVEL") + QStringLiteral(" - ") + t("CURSO") +
               QStringLiteral(" - ") + t("GRUPO");
      },
      QStringLiteral("ExprTNCG"));
  // This fixed width is kept later by the header callback in PrepararPagina, which only narrows it
  // at the column's edge.
  ExprTNCG->setWidth(275);
  LabTesaluma = QR.addLabel(DetailBand, QStringLiteral("LabTesaluma"));
  LabTesaluma->setFont(QFont(QStringLiteral("Arial"), 8));
  LabTesaluma->setCaption(QStringLiteral("Tesaluma"));
  LabTesaluma->setBounds(80, 1, 100, 14);
  QRSysData1 = QR.addSystemData(DetailBand, platform::ReportSystemData::Data::PageNumber, QStringLiteral("P.: "),
                                QStringLiteral("QRSysData1"));
  LabTutor = QR.addLabel(DetailBand, QStringLiteral("LabTutor"));
  LabTutor->setCaption(QStringLiteral("tutor"));
  LabDepart = QR.addLabel(DetailBand, QStringLiteral("LabDepart"));
  LabDepart->setCaption(QStringLiteral("depart"));
  MemoComent = QR.addLabel(SubDetailBand, QStringLiteral("MemoComent"));
  MemoComent->setWordWrap(true);
  MemoComent->setVisible(false);
  // FormCreate runs after the controls exist because it loads the logo into QRImage1.
  FormCreate();
}

TFormHorario::~TFormHorario() = default;

void TFormHorario::FormCreate() {
  const TSeleccionImpresion& s = SeleccionHorario;
  platform::PageSetup& p = QR.page();
  // A Columnas value below 1 still gives one column. The 5 mm gap applies only when there are
  // several columns.
  p.columns = std::max(1, static_cast<int>(s.Columnas));
  p.columnSpacingMm = s.Columnas > 1 ? 5 : 0;
  p.paper = platform::PaperSize::Custom;
  p.widthMm = s.Ancho;
  p.lengthMm = s.Alto;
  p.topMm = s.MargenSuperior;
  p.leftMm = s.MargenIzquierdo;
  p.bottomMm = s.MargenInferior;
  p.rightMm = s.MargenDerecho;
  // The logo of the school, when there is one in the start folder.
  for (const char* nombre : {"logoxq.jpg", "logoxq.bmp"}) {
    const std::string ruta = platform::findFileNoCase(platform::startFolder(), nombre);
    if (platform::fileExists(ruta) && QRImage1->load(QString::fromStdString(ruta))) break;
  }
  // Run counters start at zero, so a handler that checks them before the first row sees no comment
  // printed and no list position.
  ComentarioImpreso = 0;
  LineaLista = 0;
}

platform::ReportLabel* TFormHorario::CrearEtiqueta(const QString& caption, double left, double top, double width,
                                                   double height, int banda, double limite) {
  // A banda value of 1 selects the detail band; any other value selects the sub-detail band.
  platform::ReportLabel* l = QR.addLabel(banda == 1 ? DetailBand : SubDetailBand);
  l->setCaption(caption);
  l->setBounds(left, top, width, height);
  l->setAutoSize(false);
  l->setAutoStretch(false);
  l->setAlignment(platform::ReportAlignment::Left);
  l->setTransparent(true);
  l->setVisible(true);
  // A label that starts right of the limit (the column's edge, for a
  // cell's labels the cell's) does not print; one that reaches past it is
  // cut there.
  if (limite < left) {
    l->setEnabled(false);
    l->setWidth(0);
  } else if (left + width > limite) {
    l->setWidth(limite - left);
  }
  return l;
}

platform::ReportShape* TFormHorario::CrearRectangulo(double left, double top, double width, double height,
                                                     const QColor& color, Qt::BrushStyle estilo) {
  platform::ReportShape* r = QR.addShape(DetailBand);
  r->setBounds(left, top, width, height);
  // The pen is Clear when lines are off, Dotted in draft mode and Solid otherwise. Shapes start
  // hidden; each row's fill shows only the cells that have content or that are framed empty cells.
  r->setPen(!Config->DibujarLineas ? platform::ReportShape::Pen::Clear
            : Config->Borrador     ? platform::ReportShape::Pen::Dotted
                                   : platform::ReportShape::Pen::Solid);
  r->setBrushColor(color);
  r->setBrushStyle(estilo);
  r->setVisible(false);
  return r;
}

platform::ReportShape* TFormHorario::RecuadroCelda(int f, int d, int k) const { return celdas_.Recuadro(f, d, k); }

platform::ReportLabel* TFormHorario::EtiquetaTexto(int f, int d, int k, int n) const {
  return celdas_.Texto(f, d, k, n);
}

TLineaInforme TFormHorario::LineaCelda(int f, int d, int k, int n) const { return celdas_.Linea(f, d, k, n); }

// Example: with AltoCabecera 80 and AltoTextoFila0 15.6, the grid starts at 80 + 5 + 15 = 100.
double TFormHorario::ArribaRejilla() const { return Config->AltoCabecera + 5 + std::trunc(AltoTextoFila0); }

double TFormHorario::AltoBandaAjustada(const TRejillaImpresa& r, int total) const {
  // total is the bottom of the content-sized rows. Subtracting the top of the first shown frame-0
  // row gives the grid height, and 10 pixels are added under it. Example: arriba 100, total 500
  // and first top 20 give 590.
  return ArribaRejilla() + total - r.TopeFranja[0][r.Primera] + 10;
}

// Rejilla.Desde gives a row's offset inside the grid; adding ArribaRejilla places it on the band.
double TFormHorario::TopeCelda(int f, int k) const { return ArribaRejilla() + Rejilla.Desde(f, k); }

void TFormHorario::PrepararPagina() {
  shell::TConfigVista& c = *Config;
  QR.font = Fuente(c, shell::FuenteListados);
  QR.fontColor = c.Color && !c.Borrador ? ColorFuente(c, shell::FuenteListados) : QColor(Qt::black);
  const QFont fila0 = Fuente(c, shell::FuenteFila0), columna0 = Fuente(c, shell::FuenteColumna0);
  const QFont listados = Fuente(c, shell::FuenteListados);
  // Line heights are the font's text height plus 2 pixels of spacing.
  AltoLineaListado = platform::Report::textHeight(listados) + 2;
  AnchoCaracter = platform::Report::textWidth(listados);
  AltoTextoFila0 = platform::Report::textHeight(fila0) + 2;
  // The layout measures column-0 texts with the hour font after converting them from CP1252, and
  // it fills Rejilla, which every later placement reads.
  DisponerRejilla(c,
                  [&](std::string_view t) {
                    return static_cast<int>(platform::Report::textWidth(columna0, platform::fromCp1252(t)));
                  },
                  Rejilla);
  const TRejillaImpresa& r = Rejilla;
  DetailBand->setHeight(std::trunc(c.AltoCabecera + AltoTextoFila0 + r.Alto));
  // A week wider than the column is laid out whole on a page as much larger
  // as it needs, which the sheet shows smaller: no day is cut off.
  const double semana = r.AnchoColumnaHoras + model::NumDias * r.AnchoDia + 1;
  if (semana > QR.columnWidth()) QR.setScale(QR.scale() * QR.columnWidth() / semana);
  // So is a timetable taller than the page (a long day on a landscape
  // sheet): its band, with the gap after it, must fit on a page, or the
  // report would cut its last rows at the sheet's edge and give the gap a
  // page of its own.
  const platform::PageSetup& pagina = QR.page();
  const double altoPagina =
      QR.pageSizePixels().height() - QR.layoutPixels(pagina.topMm) - QR.layoutPixels(pagina.bottomMm);
  // This reads DetailBand's height as set just above, or the tallest content-sized timetable. It
  // runs after the width scaling, so both factors multiply when both apply.
  const double altoHorario = AltoBandaMaximo() + QRSubDetail1->height();
  if (altoHorario > altoPagina) QR.setScale(QR.scale() * altoPagina / altoHorario);
  // U is read after both scale changes, so all placement below uses the scaled column width.
  U = static_cast<int>(QR.columnWidth());
  const double arriba = ArribaRejilla();

  // The page header: each element the user placed prints there. A kind
  // that belongs to another printout (the tutor line on a teacher's, the
  // department on a group's) prints nothing, as the designer shows it.
  for (platform::ReportTextElement* e : std::initializer_list<platform::ReportTextElement*>{
           LabTitulo, QRSysData1, QRSysData2, ExprAbrev, ExprNombre, ExprTNCG, LabDepart, LabTutor})
    e->setVisible(false);
  const TElementosCabecera porTipo = {LabTesaluma, LabCentro, LabTitulo, QRSysData1, QRSysData2, ExprAbrev,
                                      Tipo == 2 ? nullptr : ExprNombre,
                                      Tipo == 2 ? ExprTNCG : nullptr,
                                      Tipo == 1 ? LabDepart : nullptr,
                                      Tipo == 2 ? LabTutor : nullptr};
  // For each element placed, the callback fixes the height to the font height plus 2 and the width
  // up to the column edge. Example: left 400 and U 700 give 300. ExprTNCG instead gets min(275, U
  // - left), and a negative width is clamped to 0.
  ColocarElementosCabecera(QR, c, porTipo, [this, &porTipo](platform::ReportTextElement* e, int tipo) {
    e->setAutoSize(false);
    e->setHeight(platform::Report::textHeight(e->font()) + 2);
    // The tutor-group-course element keeps its own width.
    const double ancho = porTipo[static_cast<size_t>(tipo - 1)] == ExprTNCG ? 275 : U - e->left();
    e->setWidth(std::max(0.0, std::min(ancho, U - e->left())));
  });
  LabCentro->setCaption(platform::fromCp1252(shell::NombreCentro));
  const char* palabra = Tipo == 1 ? shell::TextoProfesor : Tipo == 2 ? shell::TextoGrupo : shell::TextoAula;
  LabTitulo->setCaption(platform::fromCp1252Buffer(shell::TextoHorario) + QStringLiteral(" - ") +
                        platform::fromCp1252Buffer(palabra));
  const double altoContinuacion = platform::Report::textHeight(LabContinuacion->font()) + 2;
  LabContinuacion->setBounds(0, 2, U, altoContinuacion);
  CabeceraSubDetalle->setHeight(altoContinuacion + 4);

  // Day names, cut to the column.
  for (int d = 0; d < model::NumDias; ++d) {
    QString texto = QLatin1Char(' ') + platform::fromCp1252Buffer(shell::NombresDias[d]);
    while (!texto.isEmpty() && platform::Report::textWidth(fila0, texto) > r.AnchoDia - 3) texto.chop(1);
    platform::ReportLabel* l = QR.addLabel(DetailBand, QStringLiteral("EtiquetaDia%1").arg(d));
    l->setCaption(texto);
    l->setBounds(d * r.AnchoDia + r.AnchoColumnaHoras + 2, c.AltoCabecera + 0.2 * AltoTextoFila0, r.AnchoDia - 3,
                 AltoTextoFila0);
    l->setFont(fila0);
    l->setFontColor(ColorFuente(c, shell::FuenteFila0));
    l->setTransparent(false);
    l->setColor(c.Borrador ? QColor(Qt::white) : kPlata);
  }

  // The grey strip behind the hour labels.
  if (c.Color) {
    FranjaHoras = QR.addLabel(DetailBand, QStringLiteral("FranjaHoras"));
    FranjaHoras->setBounds(1, arriba, r.AnchoColumnaHoras - 1, r.Alto - 20);
    FranjaHoras->setTransparent(false);
    FranjaHoras->setColor(c.Borrador || c.OcultarColumnaHoras ? QColor(Qt::white) : kPlata);
  }

  // Hour labels, per frame laid out.
  if (!c.OcultarColumnaHoras)
    for (int k = r.Primera; k < r.Fin; k += r.Paso)
      for (int f = 0; f < model::NumMarcos; ++f) {
        if (!r.MarcoEnRejilla(f)) continue;
        const double top = std::trunc(arriba + r.Desde(f, k));
        // A row whose computed top falls above the grid gets no label, so its EtiquetasHora entry
        // stays null. Every later use of that entry checks for null.
        if (top < arriba) continue;
        platform::ReportLabel* l = QR.addLabel(DetailBand, QStringLiteral("EtiquetaHora%1_%2").arg(f).arg(k));
        l->setCaption(platform::fromCp1252(model::EtiquetaFranja(f, k)));
        l->setBounds(f == 0 ? 2 : r.Ancho0 + 2, top, r.AnchoDia - 3, AltoTextoFila0);
        l->setFont(columna0);
        l->setFontColor(f == 1 && c.Color && !c.Borrador ? kGranate : ColorFuente(c, shell::FuenteColumna0));
        l->setTransparent(true);
        EtiquetasHora[f][k] = l;
      }

  // The cells: per frame laid out, day and shown slot a frame, and per
  // line the shape behind it, a free-text label and the element labels.
  Ultimo = -1;
  // Ultimo becomes the last element slot whose code has at least two characters, or -1 when no
  // slot does. Later loops run over slots 0..Ultimo.
  for (int e = 0; e < shell::NumElementosVista; ++e)
    if (strnlen(c.CodigosElementoCelda[e], shell::LongCodigoElemento) >= 2) Ultimo = e;
  DesbordeBanda = 0;
  // Lines per cell are clamped to 1..10.
  celdas_.Preparar(std::clamp(c.LineasCelda, 1, 10), Ultimo);
  for (int d = 0; d < model::NumDias; ++d)
    for (int k = r.Primera; k < r.Fin; k += r.Paso)
      for (int f = 0; f < model::NumMarcos; ++f)
        if (r.MarcoEnRejilla(f) && r.TopeFranja[f][k] >= 0) ColocarCelda(f, d, k);

  // The subject list's four columns.
  for (int i = 0; i < 4; ++i) {
    // Positions and widths are in character widths: subject abbreviation at 0 (width 7), group at
    // 7 (width 7), subject name at 14 (width 25) and teacher at 39 (width 30). Example: with
    // AnchoCaracter 7, the teacher column starts at 273.
    static const int izquierda[] = {0, 7, 14, 39}, ancho[] = {7, 7, 25, 30};
    // The label is created at placeholder bounds and then moved, so the clipping to U is done
    // again below for the final left and width.
    EtiquetasLista[i] = CrearEtiqueta({}, 0, 2, 5 * AnchoCaracter, AltoLineaListado, 2, U);
    EtiquetasLista[i]->setName(QStringLiteral("EtiquetaLista%1").arg(i));
    EtiquetasLista[i]->setLeft(std::trunc(izquierda[i] * AnchoCaracter));
    EtiquetasLista[i]->setWidth(std::trunc(ancho[i] * AnchoCaracter));
    if (EtiquetasLista[i]->left() > U) {
      EtiquetasLista[i]->setEnabled(false);
      EtiquetasLista[i]->setWidth(0);
    } else if (EtiquetasLista[i]->left() + EtiquetasLista[i]->width() > U) {
      EtiquetasLista[i]->setWidth(U - EtiquetasLista[i]->left());
    }
    EtiquetasLista[i]->setVisible(false);
  }
  ListasAsignaturas.clear();

  impresion_.config = Config;
  if (Tipo == 2) {
    // The tutor's name comes from the teachers' working table.
    profesores_ = std::make_unique<platform::DbfCursor>(*tabla_.database(), "Prof.dbf");
    try {
      profesores_->setIndexName("ABREV");
      profesores_->open();
    } catch (const std::exception&) {
      profesores_.reset();
    }
  }
}

double TFormHorario::AltoBandaMaximo() const {
  const shell::TConfigVista& c = *Config;
  // With two frames, or without content-sized rows, the laid-out band height is the maximum.
  if (model::DosMarcos || !c.AjustarAlturas) return DetailBand->height();
  // Rows sized by content: the band of the timetable that needs most.
  double alto = 0;
  for (int i = 0; i < *CuentaDeTipo(Tipo); ++i) {
    // Each entity works on a copy of Rejilla, so sizing rows here never changes the shared layout.
    TRejillaImpresa r = Rejilla;
    alto = std::max(alto, AltoBandaAjustada(r, AjustarFilasPorContenido(c, Tipo, TablaRecursos, i, r)));
  }
  return alto;
}

void TFormHorario::ColocarCelda(int f, int d, int k) {
  const TRejillaImpresa& r = Rejilla;
  const double y = TopeCelda(f, k);
  const double x = d * r.AnchoDia + r.AnchoColumnaHoras + 2;
  platform::ReportShape* cuadro = CrearRectangulo(x, y, r.AnchoDia - 2, r.AltoFranja[f][k] - 1, Qt::white,
                                                  Qt::SolidPattern);
  // A cell reaching below the band sets DesbordeBanda; DetailBandBeforePrint then starts a new
  // column for the timetable.
  if (y + cuadro->height() > DetailBand->height()) DesbordeBanda = 1;
  // The cell's labels end 4 pixels inside its frame, as the view draws
  // them: an element laid out at the cell's right end is cut there and
  // never reaches into the next day's cell.
  const double limite = std::min<double>(U, x + cuadro->width() - 4);
  celdas_.CrearCelda(
      f, d, k, cuadro, *Config, x, y, 3, r.AnchoDia - 7,
      [this, limite](double left, double top, double width, double height) {
        return CrearEtiqueta({}, left, top, width, height, 1, limite);
      },
      [this](double left, double top, double width, double height) {
        return CrearRectangulo(left, top, width, height, Qt::white, Qt::SolidPattern);
      });
}

void TFormHorario::QRBeforePrint(bool& print) {
  // Called when the run starts: the timetable count and list position restart for each print or
  // preview.
  ContadorHorarios = 0;
  LineaLista = 0;
  print = true;
}

int TFormHorario::PrepararListaAsignaturas() {
  ListasAsignaturas = printing::PrepararListaAsignaturas(Tipo, IndiceActual);
  return static_cast<int>(ListasAsignaturas.size());
}

void TFormHorario::DetailBandBeforePrint(bool& print) {
  const shell::TConfigVista& c = *Config;
  const TRejillaImpresa& r = Rejilla;
  const std::string abrev = tabla_.text(tabla_.fieldIndexChecked("ABREV"));
  // Trailing blanks are trimmed. An all-blank value becomes empty, because npos + 1 wraps to 0.
  const std::string abrevSinBlancos = abrev.substr(0, abrev.find_last_not_of(' ') + 1);
  // The lookup reads the entity count through this pointer, so it has to be set before
  // BuscarPorAbrev.
  model::NumTablaBusqueda = CuentaDeTipo(Tipo);
  const int encontrado = model::BuscarPorAbrev(TablaRecursos, abrevSinBlancos.c_str(), -1);
  // A row that names no record of the table is not counted; a pattern such
  // as "*" counts but never prints.
  const bool entidad = encontrado >= 0 && encontrado < *model::NumTablaBusqueda;
  IndiceActual = entidad ? encontrado : -1;
  impresion_.entidad = IndiceActual;
  // The list is rebuilt before the selection checks. For a skipped row, HorarioImpreso = 0 keeps
  // it from printing.
  if (c.ListaAsignaturas) NumLineasLista = PrepararListaAsignaturas();
  // This return comes before ContadorHorarios is incremented, which is what leaves the row
  // uncounted.
  if (encontrado == model::SinValor) {
    print = false;
    HorarioImpreso = 0;
    return;
  }
  ++ContadorHorarios;
  HorarioImpreso = 1;
  LineaLista = 0;
  ComentarioImpreso = 0;
  FilasSubDetalle = 0;
  // Gives the continuation header its text, for example "Horario - Profesor: ABC", from the title
  // and the trimmed abbreviation.
  LabContinuacion->setCaption(LabTitulo->caption() + QStringLiteral(": ") +
                              platform::fromCp1252(abrevSinBlancos));
  print = true;

  std::string departamento;
  if (tabla_.hasField("DEPART")) {
    departamento = tabla_.text(tabla_.fieldIndexChecked("DEPART"));
    departamento.erase(departamento.find_last_not_of(' ') + 1);
  }
  if (!entidad || abrevSinBlancos.starts_with('*') ||
      !PasaSeleccion(SeleccionHorario, abrevSinBlancos, ContadorHorarios, departamento, Tipo == 1)) {
    print = false;
    HorarioImpreso = 0;
    return;
  }

  // Every cell hidden, back at its laid-out size.
  celdas_.Ocultar();
  for (int d = 0; d < model::NumDias; ++d)
    for (int k = r.Primera; k < r.Fin; k += r.Paso)
      for (int f = 0; f < model::NumMarcos; ++f) {
        platform::ReportShape* cuadro = RecuadroCelda(f, d, k);
        if (!cuadro) continue;
        cuadro->setHeight(r.AltoFranja[f][k] - 1);
        for (int n = 0; n < celdas_.Lineas(); ++n) LineaCelda(f, d, k, n).fondo->setHeight(c.AltoLinea - 1);
      }

  // Every day is filled before the empty cells are framed, so the shapes that CeldasVacias shows
  // do not receive session content afterwards.
  for (int d = 0; d < model::NumDias; ++d) RellenarDia(d);
  for (int d = 0; d < model::NumDias; ++d) CeldasVacias(d);

  // A new column starts when each timetable must go on its own sheet, or when a cell overflowed
  // the band.
  if ((c.UnoPorHoja && ContadorHorarios > 0) || DesbordeBanda) QR.newColumn();

  if (Tipo == 1) {
    char buffer[shell::LongTextoMensaje] = {};
    LabDepart->setCaption(
        platform::fromCp1252(shell::TraducirTextoSeccion("Datos", "LDeparProf", "Departamento:", buffer)) +
        QLatin1Char(' ') + platform::fromCp1252(departamento));
  }
  if (Tipo == 2) {
    std::string tutor = tabla_.hasField("TUTOR") ? tabla_.text(tabla_.fieldIndexChecked("TUTOR")) : std::string();
    tutor.erase(tutor.find_last_not_of(' ') + 1);
    QString texto =
        platform::fromCp1252(shell::TraducirTexto("STutor", "Tutor:")) + QLatin1Char(' ') + platform::fromCp1252(tutor);
    // Searches the ABREV index for the tutor's abbreviation. On a match the teacher's trimmed name
    // replaces the abbreviation in the label.
    if (profesores_ && !tutor.empty() && profesores_->findKey({platform::DbfValue(tutor)})) {
      std::string nombre = profesores_->text(profesores_->fieldIndexChecked("NOMBRE"));
      nombre.erase(nombre.find_last_not_of(' ') + 1);
      texto = platform::fromCp1252(shell::TraducirTexto("STutor", "Tutor:")) + QLatin1Char(' ') +
              platform::fromCp1252(nombre);
    }
    LabTutor->setCaption(texto);
  }
}

void TFormHorario::RellenarDia(int d) {
  const shell::TConfigVista& c = *Config;
  const TRejillaImpresa& r = Rejilla;
  CargarOcupacionDia(Tipo, TablaRecursos, IndiceActual, d, OcupacionDia);
  // Rows are resized before any cell is shown, because MostrarCelda reads the cell tops and
  // heights set there.
  if (!model::DosMarcos && c.AjustarAlturas) AjustarFilas(d);
  for (int k = r.Primera; k < r.Fin; k += r.Paso)
    for (int l = 0; l < model::NumMarcos; ++l) {
      if (!r.MarcoEnRejilla(l) || !RecuadroCelda(l, d, k)) continue;
      const TTextoCelda t = TextoLibreCelda(TablaRecursos, IndiceActual, d, k);
      const int s = SesionCelda(Tipo, OcupacionDia, l, k, Vistos);
      // A slot with neither a session nor a free text keeps its hidden shape.
      if (s < 0 && t.texto < 0) continue;
      MostrarCelda(l, d, k, s, t.texto, t.marco);
    }
}

void TFormHorario::MostrarCelda(int l, int d, int k, int s, int texto, int marcoTexto) {
  const shell::TConfigVista& c = *Config;
  const TRejillaImpresa& r = Rejilla;
  platform::ReportShape* cuadro = RecuadroCelda(l, d, k);
  cuadro->setPenColor(l == 1 ? kGranate : QColor(Qt::black));
  // A frame-1 period that starts above the first shown row is not printed.
  if (cuadro->top() < RecuadroCelda(0, d, r.Primera)->top()) return;
  if (s >= 0) {
    const int fin = FinCeldaImpresa(Tipo, TablaRecursos, IndiceActual, OcupacionDia, l, d, k, r.Primera, r.Fin,
                                    r.Paso, c.RepetirEnCadaCelda, Vistos);
    if (fin < 0) return;  // the cell above reaches over this one
    // The frame spans from row k to the end row fin. Example: TopeFranja 40 at k, and top 100 with
    // height 30 at fin, give 100 + 30 - 40 - 1 = 89.
    cuadro->setHeight(r.TopeFranja[l][fin] + r.AltoFranja[l][fin] - r.TopeFranja[l][k] - 1);
  }
  if (s >= 0 || (texto >= 0 && marcoTexto == l)) cuadro->setVisible(true);

  int usadas = 0;
  if (s >= 0) {
    std::vector<int> sesiones;
    // For rooms, every occupancy layer at row k whose session belongs to frame l is written into
    // the cell. Other kinds write only s.
    if (Tipo == 3) {
      for (int capa = 0; capa < CapasOcupacion; ++capa) {
        const int x = OcupacionDia.s[capa][k];
        if (x >= 0 && MiembroDelMarco(Tipo, x, l, Vistos)) sesiones.push_back(x);
      }
    } else {
      sesiones.push_back(s);
    }
    // EscribirAnillosCelda returns the number of lines used, and the free text is written starting
    // from the line after them.
    usadas = EscribirAnillosCelda(sesiones, model::CeldaDeDiaFranja(d, k), celdas_.Lineas(),
                                  [&](int miembro, int linea) { return EscribirLinea(miembro, d, linea, k, l); });
  }
  if (texto >= 0 && marcoTexto == l) celdas_.EscribirTextoLibre(l, d, k, usadas, texto);
}

int TFormHorario::EscribirLinea(int sesion, int dia, int linea, int franja, int marco) {
  TLineaInforme controles = LineaCelda(marco, dia, franja, linea);
  return EscribirCeldaInforme(impresion_, sesion, dia, linea, franja, controles);
}

void TFormHorario::CeldasVacias(int d) {
  const shell::TConfigVista& c = *Config;
  const TRejillaImpresa& r = Rejilla;
  if (Tipo == 2) {
    // A group's own frame only: its hour labels and its empty cells.
    const int marco = model::DosMarcos && TablaRecursos[IndiceActual].BANDAH == 1 ? 1 : 0;
    if (!c.OcultarColumnaHoras)
      for (int f = 0; f < model::NumMarcos; ++f)
        for (int k = r.Primera; k < r.Fin; k += r.Paso)
          if (EtiquetasHora[f][k]) EtiquetasHora[f][k]->setVisible(f == marco);
    if (!r.MarcoEnRejilla(marco)) return;
    for (int k = r.Primera; k < r.Fin; k += r.Paso) {
      platform::ReportShape* cuadro = RecuadroCelda(marco, d, k);
      if (!cuadro || !CeldaVaciaEnmarcada(Tipo, TablaRecursos, IndiceActual, marco, d, k, Vistos)) continue;
      cuadro->setPenColor(marco == 1 ? kGranate : QColor(Qt::black));
      cuadro->setVisible(true);
    }
    return;
  }
  for (int k = r.Primera; k < r.Fin; k += r.Paso) {
    platform::ReportShape* cuadro = RecuadroCelda(0, d, k);
    if (!cuadro || !CeldaVaciaEnmarcada(Tipo, TablaRecursos, IndiceActual, 0, d, k, Vistos)) continue;
    cuadro->setPenColor(Qt::black);
    cuadro->setVisible(true);
    // Empty teacher and room cells get their first line written with session -1.
    EscribirLinea(-1, d, 0, k, 0);
  }
}

void TFormHorario::AjustarFilas(int dia) {
  const shell::TConfigVista& c = *Config;
  TRejillaImpresa& r = Rejilla;
  // The entity's content sets the row heights in Rejilla itself. Each call for the same entity
  // leaves the same heights, and each call repositions only its own day's cells.
  const int total = AjustarFilasPorContenido(c, Tipo, TablaRecursos, IndiceActual, r);
  const double arriba = ArribaRejilla();
  DetailBand->setHeight(AltoBandaAjustada(r, total));
  if (c.Color && FranjaHoras) FranjaHoras->setHeight(total - r.TopeFranja[0][r.Primera]);
  if (!c.OcultarColumnaHoras)
    for (int k = r.Primera; k < r.Fin; k += r.Paso)
      if (EtiquetasHora[0][k]) EtiquetasHora[0][k]->setTop(std::trunc(arriba + r.Desde(0, k)));
  DesbordeBanda = 0;
  const double x0 = dia * r.AnchoDia + r.AnchoColumnaHoras + 2;
  for (int k = r.Primera; k < r.Fin; k += r.Paso) {
    platform::ReportShape* cuadro = RecuadroCelda(0, dia, k);
    if (!cuadro) continue;
    const double y = TopeCelda(0, k);
    cuadro->setBounds(x0, y, r.AnchoDia - 2, r.AltoFranja[0][k] - 1);
    if (y + cuadro->height() > DetailBand->height()) DesbordeBanda = 1;
    for (int n = 0; n < celdas_.Lineas(); ++n) {
      const TLineaInforme l = LineaCelda(0, dia, k, n);
      for (int e = 0; e <= Ultimo; ++e)
        if (l.elementos[e]) l.elementos[e]->setTop(y + 2 + n * c.AltoLinea + c.RectElementoCelda[e].Top);
      EtiquetaTexto(0, dia, k, n)->setTop(y + 2 + n * c.AltoLinea);
      l.fondo->setTop(y + 2 + n * c.AltoLinea);
      l.fondo->setHeight(c.AltoLinea - 1);
    }
  }
}

bool TFormHorario::SubDetailBandNeedData() {
  // Nothing follows a skipped timetable. Otherwise the comment comes first, then the list lines
  // until LineaLista reaches NumLineasLista.
  if (!HorarioImpreso) return false;
  const shell::TConfigVista& c = *Config;
  return (c.Comentarios && !ComentarioImpreso) || (c.ListaAsignaturas && LineaLista < NumLineasLista);
}

// Each band shows exactly one thing: the six-line comment block or one subject line. Example: with
// comments on and three list lines, four bands print.
void TFormHorario::SubDetailBandBeforePrint(bool& print) {
  const shell::TConfigVista& c = *Config;
  MemoComent->setVisible(false);
  for (platform::ReportLabel* l : EtiquetasLista) l->setVisible(false);
  print = true;
  ++FilasSubDetalle;
  if (c.Comentarios && !ComentarioImpreso) {
    ComentarioImpreso = 1;
    SubDetailBand->setHeight(std::trunc(6 * AltoLineaListado + 4));
    // The memo is as wide as the detail band or the column, whichever is smaller.
    MemoComent->setBounds(0, 2, std::min(DetailBand->width(), QR.columnWidth()), 6 * AltoLineaListado);
    model::CargarComentario(TablaRecursos, IndiceActual);
    std::string texto(model::ComentarioEntidad, strnlen(model::ComentarioEntidad, model::LongComentarioEntidad));
    texto.erase(texto.find_last_not_of(' ') + 1);
    // An empty comment becomes a single space, so the six-line block still prints blank.
    if (texto.empty()) texto = " ";
    MemoComent->setCaption(platform::fromCp1252(texto));
    MemoComent->setVisible(true);
    return;
  }
  if (c.ListaAsignaturas && LineaLista < NumLineasLista) {
    SubDetailBand->setHeight(AltoLineaListado);
    const TLineaListaAsignaturas& l = ListasAsignaturas[static_cast<size_t>(LineaLista)];
    const std::string* textos[4] = {&l.abrevAsig, &l.abrevGrupo, &l.nombreAsig, &l.nombreProfesor};
    for (int i = 0; i < 4; ++i) {
      EtiquetasLista[i]->setCaption(platform::fromCp1252(*textos[i]));
      EtiquetasLista[i]->setVisible(true);
    }
    ++LineaLista;
  }
}

// Shows the report with the current page setup. It relies on the controls created by
// PrepararPagina.
void TFormHorario::Previsualizar() { QR.preview(); }

}  // namespace printing
