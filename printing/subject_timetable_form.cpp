/*
 * Builds the subject-timetable dialog and the report it previews. The dialog's OK handler asks
 * ConstruirHorarioAsignatura for the chosen abbreviation's timetable and copies its name and
 * fullest cell count into the dialog. It then writes the table into a DbfDatabase opened on the
 * start folder, and only after that builds TFormHorarioPorAsig from the dialog and that database
 * and previews it. The report reads the dialog's two fields in its constructor, so they must be
 * set before it is made. MostrarHorarioAsignatura translates the dialog and runs it modally.
 */
#include "printing/subject_timetable_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "database/core/data_module_core.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/db_lookup.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "platform/report_dbf_source.h"
#include "printing/core/subject_timetable.h"
#include "services/failure_texts.h"
#include "services/translation.h"
#include "shell/about_form.h"
#include "shell/main_window.h"

namespace printing {

TFormSelecAsig::TFormSelecAsig(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormSelecAsig"));
  setWindowTitle(QStringLiteral("Imprimir horario de asignatura"));
  platform::setHelpContext(this, 6003);
  auto* capa = new QVBoxLayout(this);
  LSelecAsig = new QLabel(QStringLiteral("Seleccionar una asignatura para imprimir su horario:"), this);
  LSelecAsig->setObjectName(QStringLiteral("LSelecAsig"));
  LSelecAsig->setWordWrap(true);
  QFont f = LSelecAsig->font();
  f.setBold(true);
  f.setPointSize(12);
  LSelecAsig->setFont(f);
  LSelecAsig->setStyleSheet(QStringLiteral("color: #800000"));
  capa->addWidget(LSelecAsig);

  LookupNomAsg = new platform::DbLookup(this);
  LookupNomAsg->setObjectName(QStringLiteral("LookupNomAsg"));
  // Without a data module the lookup gets no table, but its field, display columns and caption
  // below are still set.
  if (database::ModuloDatos) {
    platform::DbfCursor& nombres = database::ModuloDatos->TablaNomAsgList;
    // The list of subject names to pick from; without it the user can
    // still type an abbreviation.
    try {
      if (!nombres.isOpen()) nombres.open();
    } catch (const std::exception&) {
    }
    LookupNomAsg->setTable(&nombres);
  }
  LookupNomAsg->setLookupField(QStringLiteral("ABREV"));
  LookupNomAsg->setDisplayFields({QStringLiteral("ABREV"), QStringLiteral("NOMBRE")});
  LookupNomAsg->setCaption(QStringLiteral("Nombres de asignaturas"));
  wwDBLookupComboDlgNomAsg = new platform::DbLookupCombo(this);
  wwDBLookupComboDlgNomAsg->setObjectName(QStringLiteral("wwDBLookupComboDlgNomAsg"));
  wwDBLookupComboDlgNomAsg->setLookup(LookupNomAsg);
  capa->addWidget(wwDBLookupComboDlgNomAsg);

  auto* botones = new QHBoxLayout;
  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BCancel = new QPushButton(QStringLiteral("Cancelar"), this);
  BCancel->setObjectName(QStringLiteral("BCancel"));
  botones->addStretch();
  botones->addWidget(BOK);
  botones->addWidget(BCancel);
  capa->addLayout(botones);
  // accept runs after BOKClick whether or not anything was printed, so an unknown abbreviation
  // also closes the dialog.
  connect(BOK, &QPushButton::clicked, this, [this] {
    BOKClick();
    accept();
  });
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFormSelecAsig::~TFormSelecAsig() = default;

void TFormSelecAsig::BOKClick() {
  // The picked or typed text becomes a code page 1252 string for ConstruirHorarioAsignatura.
  const std::string abrev = platform::toCp1252(wwDBLookupComboDlgNomAsg->text());
  THorarioAsignatura h;
  // No subject, or none of that abbreviation: nothing to print.
  if (!ConstruirHorarioAsignatura(abrev, h)) return;
  NombreAsignatura = platform::fromCp1252(h.NombreAsignatura);
  MaxSesionesCelda = h.MaxSesionesCelda;
  // The same database object that receives the table is handed to the report, which opens
  // TablaHorarioAsignatura in it.
  platform::DbfDatabase db(platform::startFolder());
  try {
    EscribirTablaHorarioAsignatura(db, h);
  } catch (const std::exception& e) {
    // A failure while writing the table is shown as a warning and nothing is previewed.
    shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()));
    return;
  }
  // The report reads NombreAsignatura and MaxSesionesCelda set above; it lives only for the
  // preview call, and its destructor closes the table. Building it is outside the try block, so an
  // open failure is not turned into a warning here.
  TFormHorarioPorAsig informe(*this, db);
  informe.QR.preview();
}

TFormHorarioPorAsig::TFormHorarioPorAsig(const TFormSelecAsig& dialogo, platform::DbfDatabase& db) {
  QR.title = QStringLiteral("Listado");
  QR.font = QFont(QStringLiteral("Arial"), 10);
  QR.firstPageHeader = true;
  QR.lastPageFooter = true;
  // An empty table produces no pages.
  QR.printIfEmpty = false;
  platform::PageSetup& p = QR.page();
  p.paper = platform::PaperSize::A4;
  p.orientation = platform::PageOrientation::Landscape;
  p.leftMm = p.topMm = p.rightMm = p.bottomMm = 10;
  p.columns = 1;

  Table1 = std::make_unique<platform::DbfCursor>(db, TablaHorarioAsignatura);
  Table1->setIndexName("N");
  Table1->open();
  fuente_ = std::make_unique<platform::DbfReportSource>(*Table1);
  QR.setDataSource(fuente_.get());

  BandaTitulo = QR.addBand(platform::BandKind::PageHeader, QStringLiteral("BandaTitulo"));
  BandaTitulo->setHeight(100);
  BandaTitulo->frame().bottom = true;
  QRImage1 = QR.addPicture(BandaTitulo, QStringLiteral("QRImage1"));
  QRImage1->setBounds(0, 0, 65, 73);
  QRImage1->setStretch(true);
  // Every title-band label is Arial 10 and 17 high; the day headings made in the column loop use
  // it too, at y 80 in the title band.
  const auto etiqueta = [&](const char* nombre, double x, double y, double ancho) {
    platform::ReportLabel* l = QR.addLabel(BandaTitulo, QString::fromLatin1(nombre));
    l->setFont(QFont(QStringLiteral("Arial"), 10));
    l->setBounds(x, y, ancho, 17);
    return l;
  };
  LabelTitulo = etiqueta("LabelTitulo", 80, 24, 600);
  LabelCentro = etiqueta("LabelCentro", 80, 4, 600);
  QRLabel7 = etiqueta("QRLabel7", 800, 4, 200);
  QRLabel7->setCaption(QStringLiteral("Tesaluma"));
  platform::ReportSystemData* fecha = QR.addSystemData(BandaTitulo, platform::ReportSystemData::Data::DateTime, {},
                                                       QStringLiteral("QRSysData1"));
  fecha->setBounds(800, 24, 200, 17);

  BandaDetalle = QR.addBand(platform::BandKind::Detail, QStringLiteral("BandaDetalle"));
  BandaDetalle->frame().setAll(true);
  // One 10-pixel line per session of the fullest cell.
  const int alto = 10 * dialogo.MaxSesionesCelda;
  // The band is one pixel taller than the text fields, e.g. 3 sessions give fields 30 high in a
  // band 31 high.
  BandaDetalle->setHeight(alto + 1);
  // Six columns: Hora at x 0, 72 wide, then Dia1..Dia5 192 wide from x 72, e.g. Dia3 at 72 + 192 *
  // 2 = 456; Dia5 is 189 wide, so the row ends at 72 + 192 * 4 + 189 = 1029.
  for (int i = 0; i < 6; ++i) {
    const double x = i == 0 ? 0 : 72 + 192 * (i - 1);
    const double ancho = i == 0 ? 72 : i == 5 ? 189 : 192;
    const QString campo = i == 0 ? QStringLiteral("Hora") : QStringLiteral("Dia%1").arg(i);
    platform::ReportDataText* t = QR.addDataText(BandaDetalle, campo, QStringLiteral("QRDBText%1").arg(i + 1));
    t->setFont(QFont(QStringLiteral("Arial"), i == 0 ? 8 : 6));
    t->setBounds(x, 0, ancho, alto);
    t->setAutoSize(false);
    t->setAutoStretch(false);
    t->setWordWrap(true);
    t->frame().right = true;
    QRDBText[i] = t;
    // Only the day columns get a heading: day i's name comes from NombresDias[i - 1], inset 2 on
    // each side of its column.
    if (i > 0) {
      platform::ReportLabel* dia = etiqueta(qPrintable(QStringLiteral("QRLabelDia%1").arg(i)), x + 2, 80, ancho - 4);
      dia->setCaption(platform::fromCp1252Buffer(shell::NombresDias[i - 1]));
      QRLabelDia[i - 1] = dia;
    }
  }

  LabelCentro->setCaption(platform::fromCp1252(shell::NombreCentro));
  LabelTitulo->setCaption(platform::fromCp1252Buffer(shell::TextoHorario) + QStringLiteral(" - ") +
                          dialogo.NombreAsignatura);
  // The logo is tried as JPEG, then BMP, looked up case-insensitively in the start folder; the
  // first that exists and loads is kept, and with neither the picture stays empty.
  for (const char* nombre : {"logoxq.jpg", "logoxq.bmp"}) {
    const std::string ruta = platform::findFileNoCase(platform::startFolder(), nombre);
    if (platform::fileExists(ruta) && QRImage1->load(QString::fromStdString(ruta))) break;
  }
}

TFormHorarioPorAsig::~TFormHorarioPorAsig() {
  // The data source refers to *Table1, so it is released before the cursor is closed.
  fuente_.reset();
  if (Table1) Table1->close();
}

void MostrarHorarioAsignatura(QWidget* owner) {
  TFormSelecAsig dialogo(owner);
  shell::TVentanaPrincipal::TraducirFormulario(&dialogo);
  platform::execModal(dialogo);
}

}  // namespace printing
