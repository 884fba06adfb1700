#include "printing/session_list_report.h"

#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "database/core/data_module_core.h"
#include "model/time_grid.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/db_texts.h"
#include "platform/qt_text.h"
#include "platform/report_dbf_source.h"
#include "printing/page_setup_form.h"
#include "services/translation.h"
#include "shell/about_form.h"
#include "shell/core/settings_file.h"
#include "shell/main_window.h"
#include "shell/view_fonts.h"
#include "views/solution_view.h"
#include "views/view_services.h"

namespace printing {

platform::DbfCursor* TablaListadoSesiones = nullptr;

namespace {

// A one-line text element of fixed size.
template <class T>
T* Fijo(T* e, double left, double top, double width, double height) {
  e->setAutoSize(false);
  e->setAutoStretch(false);
  e->setWordWrap(false);
  e->setBounds(left, top, width, height);
  return e;
}

}  // namespace

// The page header and the detail band both forms share.
void CrearMarcoListado(TListadoBase& f, const TMarcoListado& m) {
  f.QR.firstPageHeader = true;
  f.QR.lastPageFooter = true;
  f.QR.font = FuenteArial(10);
  f.BandaTitulo = f.QR.addBand(platform::BandKind::PageHeader, QStringLiteral("BandaTitulo"));
  f.BandaTitulo->setHeight(m.altoTitulo);
  f.BandaTitulo->frame().bottom = true;
  f.BandaDetalle = f.QR.addBand(platform::BandKind::Detail, QStringLiteral("BandaDetalle"));
  f.BandaDetalle->setHeight(20);
  f.QRImage1 = f.QR.addPicture(f.BandaTitulo, QStringLiteral("QRImage1"));
  f.QRImage1->setBounds(0, m.topLogo, m.anchoLogo, m.altoLogo);
  f.QRImage1->setStretch(true);
  f.QRSysData1 = f.QR.addSystemData(f.BandaTitulo, platform::ReportSystemData::Data::DateTime, {},
                                    QStringLiteral("QRSysData1"));
  f.QRSysData1->setFont(FuenteArial(8));
  f.QRSysData1->setBounds(m.izqFecha, 2, 110, 14);
  f.QRLabel7 = f.QR.addLabel(f.BandaTitulo, QStringLiteral("QRLabel7"));
  f.QRLabel7->setFont(FuenteArial(8));
  f.QRLabel7->setCaption(QStringLiteral("Tesaluma"));
  f.QRLabel7->setBounds(m.izqProducto, 1, 60, 14);
  f.LabelTitulo = f.QR.addLabel(f.BandaTitulo, QStringLiteral("LabelTitulo"));
  f.LabelTitulo->setFont(FuenteArial(8, true));
  f.LabelTitulo->setBounds(m.izqTitulo, m.topTitulo, 290, 14);
  f.LabelCentro = f.QR.addLabel(f.BandaTitulo, QStringLiteral("LabelCentro"));
  f.LabelCentro->setFont(FuenteArial(8));
  f.LabelCentro->setBounds(m.izqCentro, m.topCentro, 290, 14);
}

void FuenteYCentroListado(TListadoBase& f) {
  f.QR.font = shell::FuenteQt(shell::FuenteGeneral);
  f.LabelCentro->setCaption(platform::fromCp1252(shell::NombreCentro));
}

void TListadoBase::CargarLogo() {
  for (const char* nombre : {"logoxq.jpg", "logoxq.bmp"}) {
    const std::string ruta = platform::findFileNoCase(platform::startFolder(), nombre);
    if (platform::fileExists(ruta) && QRImage1->load(QString::fromStdString(ruta))) break;
  }
}

// --- Session lists --------------------------------------------------------------

namespace {

struct TColumnaSesion {
  const char* encabezado;  // component name
  double izq;
  const char* campo;
  double izqCampo, ancho;
};
constexpr TColumnaSesion kColumnas[14] = {
    {"QRLabel1", 0, "NUM", 2, 41},         {"QRLabel2", 44, "ASIG", 43, 55},
    {"QRLabel3", 97, "PROF", 97, 55},      {"QRLabel4", 153, "PROFR", 152, 55},
    {"QRLabel5", 207, "GRUP", 207, 55},    {"QRLabel6", 262, "GRUPR", 262, 55},
    {"QRLabel8", 317, "AULA", 317, 55},    {"QRLabel9", 372, "AULAR", 372, 55},
    {"QRLabel10", 427, "SESION", 426, 41}, {"QRLabel11", 475, "TIPO", 474, 41},
    {"QRLabel12", 523, "CON", 522, 41},    {"QRLabel13", 571, "CONFLEX", 573, 41},
    {"QRLabel14", 619, "NIVELCON", 618, 28}, {"QRLabel15", 657, "DIAHORA", 654, 71},
};

struct TTituloLista {
  TInforme informe;
  const char* clave;
  const char* defecto;
};
constexpr TTituloLista kTitulos[] = {
    {InformeSinColocar, "SSesSinColoc", "Sesiones sin colocar"},
    {InformeColocadas, "SSesColocadas", "Sesiones colocadas"},
    {InformeLibres, "SSesReasig", "Sesiones reasignadas"},
    {InformeMarcadas, "SSesMarcadas", "Sesiones marcadas"},
    {InformeFijas, "SSesFijadas", "Sesiones fijadas"},
    {InformeNoPref, "SSesNoPref", "Sesiones que no cumplen preferencias"},
    {InformeNoProhib, "SSesNoProhib", "Sesiones que no cumplen prohibiciones"},
    {InformeNoAlter, "SSesNoAlter", "Sesiones que no cumplen alternancia"},
};

// The headings of the fourteen columns, in the current language. The
// reassigned columns' two words stand on one line, a blank between them
// (the screen's grids break their titles at a tilde; a printout and its
// exports would show the tilde).
QString EncabezadoSesion(int i) {
  const QString prof = TextoListado("SProf", "Prof."), grup = TextoListado("SGrup", "Grup."),
                aula = TextoListado("SAula", "Aula");
  const QString reasig = TextoListado("SReasig", "Reasig");
  switch (i) {
    case 0: return TextoListado("SNum", "Nº");
    case 1: return TextoListado("SAsig", "Asig.");
    case 2: return prof;
    case 3: return prof + QLatin1Char(' ') + reasig;
    case 4: return grup;
    case 5: return grup + QLatin1Char(' ') + reasig;
    case 6: return aula;
    case 7: return aula + QLatin1Char(' ') + reasig;
    case 8: return TextoListado("SSesiones", "Sesiones");
    case 9: return TextoListado("STipo", "Tipo");
    case 10: return TextoListado("SConexion", "Conexión");
    case 11: return TextoListado("SCon", "Con") + TextoListado("SFlex", "Flex");
    case 12: return TextoListado("SNivel", "Nivel");
    default:
      return TextoListado("SDia", "Dia") + QStringLiteral(" (") + TextoListado("SHora", "Hora") + QLatin1Char(')');
  }
}

}  // namespace

TFormListasd::TFormListasd(QWidget* owner) {
  QR.title = QStringLiteral("Listado");
  CrearMarcoListado(*this, {114, 379, 494, 77, 3, 77, 24, 1, 55, 51});
  // Headings and data fields at their design places; texts come in FormCreate.
  for (int i = 0; i < 14; ++i) {
    const TColumnaSesion& c = kColumnas[i];
    Encabezados[i] = Fijo(QR.addLabel(BandaTitulo, QString::fromLatin1(c.encabezado)), c.izq, 94, c.ancho, 14);
    Encabezados[i]->setFont(FuenteArial(7));
    auto* d = Fijo(QR.addDataText(BandaDetalle, QString::fromLatin1(c.campo), QString::fromLatin1(c.campo)),
                   c.izqCampo, 0, c.ancho, 14);
    d->setFont(FuenteArial(7));
    if (i == 13) diaHora_ = d;
  }
  FormCreate(owner);
}

TFormListasd::~TFormListasd() { FormDestroy(); }

void TFormListasd::FormCreate(QWidget* owner) {
  CargarLogo();
  views::TMarcoSoluc* vista = views::VistaActual();
  // Without the solution tools on screen or a current view there is nothing to list.
  if (!vista || (shell::MainForm && !shell::MainForm->PanelBarraVisible(shell::MainForm->PanelSBSoluc))) return;
  database::TModuloDatos* modulo = database::ModuloDatos;
  Informe = InformeDeTexto(platform::toCp1252(vista->InformeActual));
  platform::DbfCursor* tabla = modulo && EsListaSesiones(Informe) ? TablaInforme(*modulo, Informe) : nullptr;
  if (!tabla || !tabla->isOpen()) return;

  Tag = ConfigurarPaginaListado(QR, owner);
  FuenteYCentroListado(*this);
  for (const TTituloLista& t : kTitulos)
    if (t.informe == Informe) LabelTitulo->setCaption(TextoListado(t.clave, t.defecto));
  TablaListadoSesiones = tabla;
  tabla->disableControls();
  fuente_ = std::make_unique<platform::DbfReportSource>(*tabla);
  QR.setDataSource(fuente_.get());
  for (int i = 0; i < 14; ++i) Encabezados[i]->setCaption(EncabezadoSesion(i));
  AjustarEncabezados(std::vector<platform::ReportLabel*>(std::begin(Encabezados), std::end(Encabezados)),
                     BandaTitulo->width());
  // The day and hour run to the band's right edge, and on past it (into the
  // page's margin) as far as the longest of them needs: a day name with the
  // latest hour, cut to the field's 15 characters as the table keeps it.
  double ancho = BandaDetalle->width() - diaHora_->left();
  const QString hora = QStringLiteral(" (%1)").arg(platform::reportFormats().number(model::NumHoras + 0.5, 1));
  for (int d = 0; d < std::min(model::NumDias, 7); ++d) {
    const QString texto = (platform::fromCp1252Buffer(shell::NombresDias[d]) + hora).left(15);
    ancho = std::max(ancho, std::ceil(platform::Report::textWidth(diaHora_->font(), texto)) + 1);
  }
  diaHora_->setBounds(diaHora_->left(), diaHora_->top(), std::max(ancho, diaHora_->width()), diaHora_->height());
}

void TFormListasd::FormDestroy() {
  if (TablaListadoSesiones && fuente_) TablaListadoSesiones->enableControls();
  if (fuente_) TablaListadoSesiones = nullptr;
  fuente_.reset();
}

// --- Teacher information and availability ----------------------------------------

TInforme InformeDePaginaOtros() {
  views::TMarcoSoluc* vista = views::VistaActual();
  if (!vista || !vista->PageControlOtros) return InformeNinguno;
  QWidget* p = vista->PageControlOtros->currentWidget();
  if (p == vista->TabInfHorProf) return InformeInfoProf;
  if (p == vista->TabProfDisp) return InformeProfDisp;
  if (p == vista->TabAulasDisp) return InformeAulasDisp;
  return InformeNinguno;
}

TFormListasE::TFormListasE(QWidget* owner) {
  QR.title = QStringLiteral("Listado");
  QR.page().orientation = platform::PageOrientation::Landscape;
  CrearMarcoListado(*this, {100, 377, 492, 77, 0, 78, 24, 0, 72, 63});
  QR.beforePrint = [this](bool& print) { QRBeforePrint(print); };
  FormCreate(owner);
}

TFormListasE::~TFormListasE() { FormDestroy(); }

namespace {

// The pixels of one hour's column in the free-hour grids.
constexpr double kAnchoHora = 8;

// The font at puntos, made smaller by half points (to 4 at least) until
// texto fits in ancho.
QFont FuenteQueCabe(QFont f, double puntos, const QString& texto, double ancho) {
  f.setPointSizeF(puntos);
  while (platform::Report::textWidth(f, texto) > ancho && f.pointSizeF() > 4)
    f.setPointSizeF(std::max(4.0, f.pointSizeF() - 0.5));
  return f;
}

}  // namespace

void TFormListasE::FormCreate(QWidget* owner) {
  CargarLogo();
  Informe = InformeDePaginaOtros();
  database::TModuloDatos* modulo = database::ModuloDatos;
  platform::DbfCursor* tabla = modulo && Informe != InformeNinguno ? TablaInforme(*modulo, Informe) : nullptr;
  if (!tabla || !tabla->isOpen()) return;
  const bool disp = EsDisponibilidad(Informe);

  Tag = ConfigurarPaginaListado(QR, owner);
  // A rule under every row of the free-hour grids.
  if (disp) BandaDetalle->frame().bottom = true;
  FuenteYCentroListado(*this);
  if (disp) QR.font = FuenteArial(8);
  const QFont general = shell::FuenteQt(shell::FuenteGeneral);
  const double hO = platform::Report::textHeight(general), wO = platform::Report::textWidth(general);

  static constexpr const char* kClaves[3][2] = {{"SInfoProf", "Informe de horarios de profesores"},
                                                 {"SProfDisp", "Disponibilidad de horas de profesores"},
                                                 {"SAulasDisp", "Disponibilidad de horas de aulas"}};
  const int k = Informe == InformeInfoProf ? 0 : Informe == InformeProfDisp ? 1 : 2;
  LabelTitulo->setCaption(TextoListado(kClaves[k][0], kClaves[k][1]));
  TablaListado = tabla;
  fuente_ = std::make_unique<platform::DbfReportSource>(*tabla);
  QR.setDataSource(fuente_.get());

  static const QString kLetras = QStringLiteral("LMXJVSD");
  const double B = BandaTitulo->height();
  double left = 5;
  NumColumnas = 0;
  // The headings fitted into their columns: every one of the teacher
  // information, the name columns before the day-hour grid.
  std::vector<platform::ReportLabel*> ajustados;
  double finAjustados = BandaTitulo->width();
  for (int w = 0; w < tabla->fieldCount(); ++w) {
    const QString campo = QString::fromStdString(tabla->fieldDef(w).name);
    QString nombre = platform::displayLabel(tabla, campo);
    if (nombre.isEmpty()) nombre = campo;
    const bool diaHora = disp && w > 2;
    const int tilde = nombre.indexOf(QLatin1Char('~'));
    const QString numero = nombre.mid(2, 2);
    if (diaHora) {
      const int dia = kLetras.indexOf(nombre.left(1));
      // Days and hours beyond the time grid are not printed.
      if (numero.toInt() > model::NumHoras || dia < 0 || dia >= model::NumDias) continue;
    }
    int W = tabla->fieldDef(w).width;
    if (w > 2) W = Informe == InformeInfoProf ? 8 : 10;
    W = std::min(W, 20);

    auto* l = Fijo(QR.addLabel(BandaTitulo, QStringLiteral("Encabezado%1").arg(campo)), left, 0, W * wO, hO);
    // An hour's number as large as the free hours under it, smaller only
    // where it would reach over the next hour's column.
    if (diaHora) l->setFont(FuenteQueCabe(l->font(), 6, numero, kAnchoHora));
    // Every heading's foot 2 pixels above the band's: the free-hour grids
    // print these in Arial 8, smaller than the general font.
    const double hL = platform::Report::textHeight(l->font());
    l->setBounds(left, B - hL - 2, diaHora ? 10 : W * wO, hL);
    if (diaHora) l->setAlignment(platform::ReportAlignment::Left);
    if (diaHora && numero == QLatin1String("1")) {
      // The day's name stands on a line of its own above its first hour,
      // so that the hour's number is a heading like the others and stands
      // over its column in every export too.
      // Above the tallest heading of the row, so that the two rows stand
      // apart.
      const double fila = std::max(hL, platform::Report::textHeight(QR.font));
      // The name in the report's font, smaller only where the day's hours
      // are too narrow for it.
      const QString nombreDia = platform::fromCp1252Buffer(shell::NombresDias[kLetras.indexOf(nombre.left(1))]);
      const double anchoDia = kAnchoHora * std::max(1, model::NumHoras);
      const QFont fuenteDia = FuenteQueCabe(QR.font, QR.font.pointSizeF(), nombreDia, anchoDia - 1);
      const double hD = platform::Report::textHeight(fuenteDia);
      auto* dia = Fijo(QR.addLabel(BandaTitulo, QStringLiteral("EncabezadoDia%1").arg(nombre.left(1))), left,
                       B - fila - hD - 2, anchoDia, hD);
      dia->setFont(fuenteDia);
      dia->setCaption(nombreDia);
    }
    QString texto = nombre;
    if (disp) {
      if (tilde >= 0) texto = nombre.mid(tilde + 1);
    } else if (tilde >= 0) {
      texto = nombre.left(tilde) + nombre.mid(tilde + 1);
    }
    if (campo == QLatin1String("NOMPROF") || campo == QLatin1String("NOMAULA"))
      texto = TextoListado("SNombre", "Nombre");
    l->setCaption(texto);

    // A day-hour field is as wide as its column (8 pixels, room for its
    // "D"), so that its box does not reach over the next hours: the
    // tabular exports then keep each hour in the column of its heading.
    auto* d = Fijo(QR.addDataText(BandaDetalle, campo, QStringLiteral("Campo%1").arg(campo)), left, 2,
                   diaHora ? kAnchoHora : W * wO, hO);
    if (diaHora) d->setFontSize(6);
    if (!diaHora) ajustados.push_back(l);
    else finAjustados = std::min(finAjustados, left);
    ++NumColumnas;
    left = diaHora ? left + kAnchoHora : std::floor(left + l->width());
  }
  AjustarEncabezados(ajustados, finAjustados);
  tabla->disableControls();
  MarcaListado = tabla->bookmark();
}

void TFormListasE::FormDestroy() {
  if (TablaListado && fuente_) {
    TablaListado->gotoBookmark(MarcaListado);
    TablaListado->enableControls();
  }
  fuente_.reset();
  TablaListado = nullptr;
}

QString TextoListado(const char* clave, const char* defecto) {
  return platform::fromCp1252(shell::TraducirTexto(clave, defecto));
}

void AmpliarPaginaListado(platform::Report& qr) {
  double derecha = 0;
  for (const platform::ReportBand* b : qr.bands())
    for (const platform::ReportElement* e : b->elements()) {
      if (!e->prints()) continue;
      double ancho = e->width();
      if (auto* t = dynamic_cast<const platform::ReportTextElement*>(e); t && t->autoSize())
        ancho = std::max(ancho, platform::Report::textWidth(t->font(), t->currentText()));
      derecha = std::max(derecha, e->left() + ancho);
    }
  const double ancho = qr.printableWidth();
  if (derecha > ancho + 0.5) qr.setScale(qr.scale() * ancho / derecha);
}

void AjustarEncabezados(const std::vector<platform::ReportLabel*>& fila, double derecha, bool ultimaEnSuCaja) {
  constexpr double kHueco = 3, kPuntosMinimos = 5;
  // Columns past the band's edge widen the page first (the sheet shows it
  // smaller), so that every heading is fitted to the width it will have.
  if (!fila.empty() && fila.front()->band()) {
    platform::ReportBand* banda = fila.front()->band();
    const double antes = banda->width();
    AmpliarPaginaListado(*banda->report());
    if (derecha >= antes - 0.5) {
      if (!ultimaEnSuCaja) {
        // The last heading's room runs to the band's edge: where it is a
        // left-aligned text longer than that, the page widens until it
        // prints whole at its own size.
        const platform::ReportLabel* ultima = fila.back();
        const bool izquierda = ultima->autoSize() || ultima->alignment() == platform::ReportAlignment::Left;
        const double fin = ultima->left() + platform::Report::textWidth(ultima->font(), ultima->caption()) + kHueco;
        if (izquierda && ultima->prints() && ultima->left() < banda->width() && fin > banda->width() + 0.5)
          banda->report()->setScale(banda->report()->scale() * banda->width() / fin);
      }
      derecha = banda->width();
    }
  }
  for (size_t i = 0; i < fila.size(); ++i) {
    platform::ReportLabel* l = fila[i];
    if (l->left() >= derecha) continue;
    const double hasta = i + 1 < fila.size() ? std::min(fila[i + 1]->left(), derecha)
                         : ultimaEnSuCaja      ? std::min(l->left() + l->width(), derecha)
                                               : derecha;
    const double sitio = hasta - kHueco - l->left();
    if (sitio < 1) {
      // No room at all (a column that starts at the band's edge): a sliver
      // of a glyph would only look like a stray mark.
      l->setEnabled(false);
      continue;
    }
    // A left-aligned heading may use the whole room (the last one up to the
    // band's edge); a right-aligned one keeps its right edge.
    const bool izquierda = l->autoSize() || l->alignment() == platform::ReportAlignment::Left;
    const double caja = izquierda ? sitio : std::min(l->width(), sitio);
    const QFont antes = l->font();
    QFont f = antes;
    while (platform::Report::textWidth(f, l->caption()) > caja && f.pointSizeF() > kPuntosMinimos)
      f.setPointSizeF(std::max(kPuntosMinimos, f.pointSizeF() - 0.5));
    l->setFont(f);
    // A smaller font keeps the text's foot where it was, level with the others.
    const double baja = platform::Report::textHeight(antes) - platform::Report::textHeight(f);
    if (l->autoSize() && platform::Report::textWidth(f, l->caption()) <= caja) {
      l->setBounds(l->left(), l->top() + baja, l->width(), l->height());
      continue;
    }
    // A fixed box: what still does not fit is cut at the room's end.
    l->setAutoSize(false);
    const double alto = l->height() > 0 ? l->height() : platform::Report::textHeight(antes);
    l->setBounds(l->left(), l->top() + baja, caja, std::max(1.0, alto - baja));
  }
}

QFont FuenteArial(double puntos, bool negrita) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(puntos);
  f.setBold(negrita);
  return f;
}

}  // namespace printing
