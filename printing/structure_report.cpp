#include "printing/structure_report.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "database/core/data_module_core.h"
#include "dataentry/frame_layouts.h"
#include "model/records.h"
#include "model/tables.h"
#include "platform/qt_text.h"
#include "platform/report_dbf_source.h"
#include "printing/page_setup_form.h"
#include "services/failure_texts.h"
#include "services/translation.h"
#include "shell/about_form.h"

namespace printing {

namespace {

// The top of a line's texts in its band: the band above ends on a rule, and
// the first line is kept off it.
constexpr double ArribaLinea = 3;

template <class T>
T* Fijo(T* e, double left, double top, double width, double height = 14) {
  e->setAutoSize(false);
  e->setAutoStretch(false);
  e->setWordWrap(false);
  e->setBounds(left, top, width, height);
  e->setFont(FuenteArial(8));
  return e;
}

// The column titles of a band, from its left edge on (title left 0 when
// none), named Titulo0, Titulo1 ... in that order; a width makes a title
// right-aligned in it. They are fitted between one another and the band's
// right edge.
struct TTituloColumna {
  double izq;
  QString texto;
  double ancho = 0;
};
void Titulos(platform::Report& qr, platform::ReportBand* banda, double top, const std::vector<TTituloColumna>& titulos) {
  std::vector<platform::ReportLabel*> fila;
  for (const TTituloColumna& t : titulos) {
    auto* l = qr.addLabel(banda, QStringLiteral("Titulo%1").arg(fila.size()));
    l->setFont(FuenteArial(7));
    l->setCaption(t.texto);
    if (t.ancho > 0) {
      Fijo(l, t.izq, top, t.ancho);
      l->setFont(FuenteArial(7));
      l->setAlignment(platform::ReportAlignment::Right);
    } else {
      l->setAutoSize(true);
      l->setBounds(t.izq, top, 0, 14);
    }
    fila.push_back(l);
  }
  AjustarEncabezados(fila, banda->width());
}

// A data text of a line band: its field, left edge and width.
struct TValorColumna {
  const char* campo;
  double izq, ancho;
};

// Columns laid from left to right from izq on, a gap between them: each as
// wide as its values or its title, whichever is wider, so that no title is
// cut; the title stands one pixel in. Adds each title and value.
struct TColumnaAjustada {
  const char* campo;
  QString titulo;
  double ancho;  // of its values
};
void AnadirColumnasAjustadas(double izq, double hueco, const std::vector<TColumnaAjustada>& columnas,
                             std::vector<TTituloColumna>& titulos, std::vector<TValorColumna>& valores) {
  for (const TColumnaAjustada& c : columnas) {
    const double ancho = std::max(c.ancho, platform::Report::textWidth(FuenteArial(7), c.titulo) + 2);
    titulos.push_back({izq + 1, c.titulo});
    valores.push_back({c.campo, izq, ancho});
    izq += ancho + hueco;
  }
}

// The title the line grids of the data-entry frame give a field, on one
// line, so that the printout names each column as the screen does.
QString TituloPantalla(const char* campo) {
  for (const platform::DbGridColumn& c : dataentry::ColumnasLineas(true))
    if (c.field == QLatin1String(campo)) return c.title.split(QLatin1Char('~'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
  return QString::fromLatin1(campo);
}

QString Campo(const platform::DbfCursor& t, const char* campo) {
  return platform::fromCp1252(t.text(campo));
}

// The page header both reports share: logo, title, centre, date, product.
void Cabecera(TListadoBase& f, double alto, double izqTitulo, double izqCentro, double altoLogo, double anchoLogo,
              bool conHora) {
  f.QR.font = FuenteArial(8);
  f.BandaTitulo = f.QR.addBand(platform::BandKind::PageHeader, QStringLiteral("BandaTitulo"));
  f.BandaTitulo->setHeight(alto);
  f.BandaTitulo->frame().bottom = true;
  f.QRImage1 = f.QR.addPicture(f.BandaTitulo, QStringLiteral("QRImage1"));
  f.QRImage1->setBounds(0, conHora ? 2 : 0, anchoLogo, altoLogo);
  f.QRImage1->setStretch(true);
  f.LabelTitulo = f.QR.addLabel(f.BandaTitulo, QStringLiteral("LabelTitulo"));
  f.LabelTitulo->setFont(FuenteArial(8, true));
  f.LabelTitulo->setBounds(izqTitulo, 3, 250, 14);
  f.LabelCentro = f.QR.addLabel(f.BandaTitulo, QStringLiteral("LabelCentro"));
  f.LabelCentro->setFont(FuenteArial(8));
  f.LabelCentro->setBounds(izqCentro, 29, 250, 14);
  f.QRSysData1 = f.QR.addSystemData(f.BandaTitulo, platform::ReportSystemData::Data::Date, {},
                                    QStringLiteral("QRSysData1"));
  f.QRSysData1->setFont(FuenteArial(8));
  f.QRSysData1->setBounds(341, 3, 75, 14);
  if (conHora) {
    auto* hora = f.QR.addSystemData(f.BandaTitulo, platform::ReportSystemData::Data::Time, {},
                                    QStringLiteral("QRSysData2"));
    hora->setFont(FuenteArial(8));
    hora->setBounds(418, 3, 70, 14);
  }
  f.QRLabel7 = f.QR.addLabel(f.BandaTitulo, QStringLiteral("QRLabel7"));
  f.QRLabel7->setFont(FuenteArial(8));
  f.QRLabel7->setCaption(QStringLiteral("Tesaluma"));
  f.QRLabel7->setBounds(606, 4, 60, 14);
}

}  // namespace

// --- Teachers, groups or rooms with their subject lines ------------------------------

TFormEstructPr::TFormEstructPr(int clase, QWidget* owner) : Clase(clase) {
  QR.title = QStringLiteral("Listado");
  Cabecera(*this, 59, 76, 77, 55, 54, true);
  QRLabel3 = LabelCentro;
  QR.beforePrint = [this](bool& p) { QRBeforePrint(p); };
  FormCreate(owner);
}

TFormEstructPr::~TFormEstructPr() {
  fuente1_.reset();
  fuente2_.reset();
  if (Table2) Table2->close();
  if (Table1) Table1->close();
}

void TFormEstructPr::QRBeforePrint(bool&) { QRLabel3->setCaption(platform::fromCp1252(shell::NombreCentro)); }

void TFormEstructPr::FormCreate(QWidget* owner) {
  CargarLogo();
  Tag = ConfigurarPaginaListado(QR, owner);
  database::TModuloDatos* m = database::ModuloDatos;
  if (!m || Clase < 1 || Clase > 3) {
    Tag = 0;
    return;
  }
  static constexpr const char* kTablas[3] = {"Prof.dbf", "Grup.dbf", "Aula.dbf"};
  static constexpr const char* kIndices[3] = {"PROF", "GRUP", "AULA0"};
  static constexpr const char* kTitulos[3][2] = {
      {"SListaProf", "Lista de profesores"}, {"SListaGrup", "Lista de grupos"}, {"SListaAulas", "Lista de aulas"}};
  const int k = Clase - 1;
  const platform::DbfCursor& orden = Clase == 1 ? m->TablaProf : Clase == 2 ? m->TablaGrup : m->TablaAula;
  Table1 = std::make_unique<platform::DbfCursor>(m->Database, kTablas[k]);
  Table2 = std::make_unique<platform::DbfCursor>(m->Database, "asig.DBF");
  try {
    Table1->setIndexName(orden.indexName());
    Table1->open();
    Table2->setIndexName(kIndices[k]);
    Table2->open();
    // The subjects' full names, for the first column of every line.
    platform::DbfCursor nombres(m->Database, "NomAsg.DBF");
    nombres.open();
    for (nombres.first(); !nombres.eof(); nombres.next())
      nombresAsig_[nombres.text("ABREV")] = platform::fromCp1252(nombres.text("NOMBRE"));
  } catch (const std::exception& e) {
    shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()));
    Tag = 0;
    return;
  }
  LabelTitulo->setCaption(TextoListado(kTitulos[k][0], kTitulos[k][1]));

  // Master band: a new page per record, its abbreviation and name, the titles.
  auto* maestro = QR.addBand(platform::BandKind::Detail, QStringLiteral("BandaDetalle"));
  BandaDetalle = maestro;
  maestro->setHeight(45);
  maestro->setForceNewPage(true);
  maestro->frame().top = maestro->frame().bottom = true;
  fuente1_ = std::make_unique<platform::DbfReportSource>(*Table1);
  QR.setDataSource(fuente1_.get());
  platform::DbfCursor* t1 = Table1.get();
  platform::DbfCursor* t2 = Table2.get();
  QRExprAbrev = QR.addExpressionText(maestro, [t1] { return Campo(*t1, "ABREV"); }, QStringLiteral("QRExprAbrev"));
  QRExprAbrev->setBounds(8, 8, 110, 16);
  QRExprAbrev->setFont(FuenteArial(9, true));
  QRExprNombre = QR.addExpressionText(
      maestro,
      [t1, this] {
        if (Clase != 2) return Campo(*t1, "NOMBRE");
        const QString dos = QStringLiteral("  ");
        return Campo(*t1, "TURNO") + dos + Campo(*t1, "NIVEL") + dos + Campo(*t1, "CURSO") + dos + Campo(*t1, "GRUPO");
      },
      QStringLiteral("QRExprNombre"));
  QRExprNombre->setBounds(128, 6, 580, 16);
  QRExprNombre->setFont(FuenteArial(9, true));
  std::vector<TValorColumna> valores = {{"GRUP", 229, 90}, {"PROF", 327, 90}, {"NHORAS", 616, 20}, {"SESI", 638, 78}};
  std::vector<TTituloColumna> titulos = {{3, TextoListado("SNum", "Nº"), 27},
                                         {35, TextoListado("SAsig", "Asig.")},
                                         {229, TextoListado("SGrupo", "Grupo")},
                                         {326, TextoListado("SProf", "Prof.")},
                                         {428, TextoListado("SAula", "Aula")},
                                         {614, QStringLiteral("NºH")},
                                         {639, TextoListado("SSesiones", "Sesiones")}};
  // From students on, the columns the landscape page adds carry the titles
  // of the screen's line grids.
  std::vector<TColumnaAjustada> derecha;
  for (const auto& [campo, ancho] : {std::pair{"NALUM", 21}, {"TIPO", 13}, {"NCON", 31}, {"NCONFLEX", 31},
                                     {"NIVELCON", 31}, {"SESICON", 67}})
    derecha.push_back({campo, TituloPantalla(campo), static_cast<double>(ancho)});
  AnadirColumnasAjustadas(761, 4, derecha, titulos, valores);
  Titulos(QR, maestro, 27, titulos);

  // The lines of the record: teacher, group or first room equal to ABREV.
  BandaLineas = QR.addBand(platform::BandKind::SubDetail, QStringLiteral("BandaLineas"));
  BandaLineas->setHeight(24 + ArribaLinea);
  fuente2_ = std::make_unique<platform::DbfReportSource>(*Table2);
  BandaLineas->setDataSource(fuente2_.get());
  BandaLineas->setMasterLink(QStringLiteral("ABREV"), QString::fromLatin1(kIndices[k]));
  // The line's number under "Nº", right-aligned like the title, and the
  // subject's full name under "Asig.": a name longer than the column goes
  // on over more lines, and the line's band grows to hold them, so that
  // every format shows it whole. The name starts a few points after the
  // right-aligned number, so that the two never run together.
  Fijo(QR.addDataText(BandaLineas, QStringLiteral("N"), QStringLiteral("N")), 1, ArribaLinea, 32)
      ->setAlignment(platform::ReportAlignment::Right);
  auto* nombreAsig = Fijo(QR.addExpressionText(BandaLineas,
                                               [t2, this] {
                                                 auto i = nombresAsig_.find(t2->text("ASIG"));
                                                 return i == nombresAsig_.end() ? QString() : i->second;
                                               },
                                               QStringLiteral("NombreAsig")),
                          37, ArribaLinea, 190);
  nombreAsig->setWordWrap(true);
  nombreAsig->setAutoStretch(true);
  for (const TValorColumna& v : valores)
    Fijo(QR.addDataText(BandaLineas, QString::fromLatin1(v.campo), QString::fromLatin1(v.campo)), v.izq, ArribaLinea,
         v.ancho);
  // The five rooms, one blank between them; the blanks of empty rooms at
  // the end are dropped, so that the cell holds no trailing blanks.
  Fijo(QR.addExpressionText(BandaLineas,
                            [t2] {
                              QStringList aulas;
                              for (int a = 0; a < 5; ++a) aulas << Campo(*t2, ("AULA" + std::to_string(a)).c_str());
                              QString texto = aulas.join(QLatin1Char(' '));
                              while (texto.endsWith(QLatin1Char(' '))) texto.chop(1);
                              return texto;
                            },
                            QStringLiteral("Aulas")),
       429, ArribaLinea, 180);
}

// --- Connections with their lines ---------------------------------------------------

TFormConexPrint::TFormConexPrint(QWidget* owner) {
  QR.title = QStringLiteral("Listado");
  Cabecera(*this, 76, 87, 86, 73, 65, false);
  QRLabel3 = LabelCentro;
  QR.beforePrint = [this](bool&) { QRLabel3->setCaption(platform::fromCp1252(shell::NombreCentro)); };
  FormCreate(owner);
}

TFormConexPrint::~TFormConexPrint() { CerrarTablas(); }

void TFormConexPrint::FormCreate(QWidget* owner) {
  Tag = ConfigurarPaginaListado(QR, owner);
  LabelTitulo->setCaption(TextoListado("SConexiones", "Conexiones"));
  database::TModuloDatos* m = database::ModuloDatos;
  if (!m) {
    Tag = 0;
    return;
  }
  Table1 = std::make_unique<platform::DbfCursor>(m->Database, "conex.DBF");
  Table2 = std::make_unique<platform::DbfCursor>(m->Database, "asig.DBF");

  BandaDetalle = QR.addBand(platform::BandKind::Detail, QStringLiteral("QRBand1"));
  BandaDetalle->setHeight(55);
  BandaDetalle->frame().bottom = true;
  BandaDetalle->beforePrint = [this](bool& p) { QRBand1BeforePrint(p); };
  fuente1_ = std::make_unique<platform::DbfReportSource>(*Table1);
  QR.setDataSource(fuente1_.get());
  QRLabel2 = QR.addLabel(BandaDetalle, QStringLiteral("QRLabel2"));
  QRLabel2->setFont(FuenteArial(9, true));
  QRLabel2->setBounds(6, 11, 140, 16);
  auto* abrev = QR.addDataText(BandaDetalle, QStringLiteral("ABREV"), QStringLiteral("QRDBText1"));
  abrev->setFont(FuenteArial(9, true));
  abrev->setBounds(148, 11, 60, 16);
  // The numbers and texts after the first room: each column as wide as its
  // values or its title, whichever is wider, so that "NALUM" and "TIPO"
  // print whole beside their narrow values, within a portrait A4 page.
  std::vector<TTituloColumna> titulos = {{3, TextoListado("SNum", "Nº"), 30},
                                         {38, TextoListado("SAsig", "Asig")},
                                         {122, TextoListado("SGrup", "Grup")},
                                         {204, TextoListado("SProf", "Prof")},
                                         {293, TextoListado("SAula", "Aula")}};
  std::vector<TValorColumna> valores = {
      {"N", 1, 32}, {"ASIG", 38, 85}, {"GRUP", 122, 85}, {"PROF", 207, 85}, {"AULA0", 292, 85}};
  AnadirColumnasAjustadas(377, 4,
                          {{"NALUM", QStringLiteral("NALUM"), 29},
                           {"NHORAS", QStringLiteral("NºH"), 22},
                           {"SESI", TextoListado("SSesiones", "Sesiones"), 72},
                           {"TIPO", QStringLiteral("TIPO"), 14},
                           {"NCON", TextoListado("SCon", "Con"), 22},
                           {"NCONFLEX", TextoListado("SCon", "Con") + TextoListado("SFlex", "Flex"), 22},
                           {"NIVELCON", TextoListado("SNiv", "Niv") + TextoListado("SCon", "Con"), 22},
                           {"SESICON", TextoListado("SSesiones", "Sesiones"), 72}},
                          titulos, valores);
  Titulos(QR, BandaDetalle, 36, titulos);

  BandaLineas = QR.addBand(platform::BandKind::SubDetail, QStringLiteral("BandaLineas"));
  BandaLineas->setHeight(25 + ArribaLinea);
  fuente2_ = std::make_unique<platform::DbfReportSource>(*Table2);
  BandaLineas->setDataSource(fuente2_.get());
  BandaLineas->setMasterLink(QStringLiteral("ABREV"), QStringLiteral("NCON"));
  for (const TValorColumna& v : valores) {
    auto* d = Fijo(QR.addDataText(BandaLineas, QString::fromLatin1(v.campo), QString::fromLatin1(v.campo)), v.izq,
                   ArribaLinea, v.ancho);
    if (v.campo == std::string_view("N")) d->setAlignment(platform::ReportAlignment::Right);
  }
  CargarLogo();
}

bool TFormConexPrint::AbrirTablas() {
  if (!Table1 || !Table2) return false;
  try {
    Table1->open();
    Table2->setIndexName("NCON");
    Table2->open();
  } catch (const std::exception& e) {
    shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()));
    CerrarTablas();
    return false;
  }
  return true;
}

void TFormConexPrint::CerrarTablas() {
  if (Table2) Table2->close();
  if (Table1) Table1->close();
}

void TFormConexPrint::QRBand1BeforePrint(bool&) {
  // A number outside 1..999 names no connection: its lines are listed as
  // those of a normal connection.
  const int n = std::atoi(Table1->text("ABREV").c_str());
  const bool flexible = n >= 1 && n < model::MaxConexiones && model::Conexiones && model::Conexiones[n].Tipo != 0;
  QRLabel2->setCaption(
      (flexible ? TextoListado("SConexionFlex", "Conexión flexible") : TextoListado("SConexion", "Conexión")) +
      QStringLiteral(" nº:"));
  const char* indice = flexible ? "NCONFLEX" : "NCON";
  if (Table2->indexName() != indice) {
    Table2->setIndexName(indice);
    BandaLineas->setMasterLink(QStringLiteral("ABREV"), QString::fromLatin1(indice));
  }
}

}  // namespace printing
