/*
 * A preview dialog. ReportPageView paints one page of the report's recording, scaled by the zoom,
 * inside a scroll area, and ReportPreview owns the toolbar that drives it. Each navigation and
 * zoom action clamps its value and calls refresh. refresh rereads the report's document, resizes
 * the view to the scaled sheet and rewrites the label. Printing and exporting use the ui()
 * services for their dialogs and messages, with the texts passed through toCp1252.
 */
#include "platform/report_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "platform/report.h"
#include "platform/report_export.h"

namespace platform {

// One page of the recording at the preview's zoom, on white paper.
class ReportPageView : public QWidget {
 public:
  explicit ReportPageView(QWidget* parent) : QWidget(parent) {}
  const ReportDocument* document = nullptr;
  int page = 0;
  double scale = 1.0;

  QSize sizeHint() const override {
    // The widget is the sheet at the current scale; until a document is set it stays 1x1.
    return document ? (document->pageSize * scale).toSize() : QSize(1, 1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // White paper shows even for a page out of range or an empty recording.
    if (!document || page < 0 || page >= document->pageCount()) return;
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The zoom is applied here; paintRecordedPage adds the page's own scale on top of it.
    painter.scale(scale, scale);
    paintRecordedPage(painter, document->pages[page]);
  }
};

namespace {

QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  // Without autoDefault, Enter in the dialog does not press whichever toolbar button has focus.
  b->setAutoDefault(false);
  layout->addWidget(b);
  return b;
}

}  // namespace

ReportPreview::ReportPreview(Report& report, QWidget* parent) : QDialog(parent), report_(report) {
  setObjectName(QStringLiteral("ReportPreview"));
  setWindowTitle(report.title);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  layout->addLayout(bar);
  connect(button(this, bar, "firstPage", QStringLiteral("|<")), &QPushButton::clicked, this,
          [this] { setPage(0); });
  // Going past either end is caught by setPage's clamp, so these lambdas need no checks.
  connect(button(this, bar, "previousPage", QStringLiteral("<")), &QPushButton::clicked, this,
          [this] { setPage(page_ - 1); });
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName(QStringLiteral("pageLabel"));
  bar->addWidget(pageLabel_);
  connect(button(this, bar, "nextPage", QStringLiteral(">")), &QPushButton::clicked, this,
          [this] { setPage(page_ + 1); });
  connect(button(this, bar, "lastPage", QStringLiteral(">|")), &QPushButton::clicked, this,
          [this] { setPage(pageCount() - 1); });
  connect(button(this, bar, "zoomOut", QStringLiteral("-")), &QPushButton::clicked, this,
          [this] { setZoom(zoom_ - 25); });
  connect(button(this, bar, "zoom100", QStringLiteral("100%")), &QPushButton::clicked, this,
          [this] { setZoom(100); });
  connect(button(this, bar, "zoomIn", QStringLiteral("+")), &QPushButton::clicked, this,
          [this] { setZoom(zoom_ + 25); });
  connect(button(this, bar, "print", QStringLiteral("Imprimir")), &QPushButton::clicked, this,
          [this] { printReport(); });
  connect(button(this, bar, "export", QStringLiteral("Exportar")), &QPushButton::clicked, this,
          [this] { exportReport(); });
  bar->addStretch();
  connect(button(this, bar, "close", QStringLiteral("Cerrar")), &QPushButton::clicked, this,
          &QDialog::accept);

  scroll_ = new QScrollArea(this);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  view_ = new ReportPageView(scroll_);
  view_->setObjectName(QStringLiteral("pageView"));
  scroll_->setWidget(view_);
  layout->addWidget(scroll_, 1);
  setWindowState(windowState() | Qt::WindowMaximized);
  // Sets the view's document, size and label before the dialog is first shown.
  refresh();
}

int ReportPreview::pageCount() const { return report_.document().pageCount(); }

QWidget* ReportPreview::pageView() const { return view_; }

void ReportPreview::setPage(int page) {
  // std::max keeps the upper bound at 0 when there are no pages, so std::clamp's lo <= hi
  // precondition holds and page_ becomes 0.
  page_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
  refresh();
}

void ReportPreview::setZoom(int percent) {
  zoom_ = std::clamp(percent, 25, 400);
  refresh();
}

void ReportPreview::refresh() {
  // The recording may have shrunk since page_ was set, because printing reruns the report, so the
  // page is first pulled back into range.
  if (page_ >= pageCount()) page_ = std::max(0, pageCount() - 1);
  // The pointer is taken from the report on every refresh, so the view follows whatever recording
  // the report holds now.
  view_->document = &report_.document();
  view_->page = page_;
  view_->scale = zoom_ / 100.0;
  view_->resize(view_->sizeHint());
  view_->update();
  // With 5 pages, page_ 2 and zoom 150 the label reads "3 / 5  150%"; with no pages at 100 % it
  // reads "0 / 0  100%".
  pageLabel_->setText(QStringLiteral("%1 / %2  %3%")
                          .arg(pageCount() == 0 ? 0 : page_ + 1)
                          .arg(pageCount())
                          .arg(zoom_));
}

void ReportPreview::printReport() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (execModal(dialog) != QDialog::Accepted) return;
  // report_.print runs the report again for the printer; a false result brings up an error box.
  if (!report_.print(printer)) {
    ui().messageBox(toCp1252(QStringLiteral("No se pudo imprimir el informe.")), "Error",
                    MessageIcon::Error, Buttons::Ok);
  }
  refresh();  // the run for the printer replaced the recording
}

void ReportPreview::exportReport() {
  FileDialogRequest request;
  request.save = true;
  request.title = toCp1252(QStringLiteral("Exportar"));
  request.fileName = toCp1252(report_.title);
  request.filter = toCp1252(exportFilter());
  // A name typed without an extension gets pdf.
  request.defaultExtension = "pdf";
  const std::optional<std::string> chosen = ui().fileDialog(request);
  if (!chosen) return;
  const QString path = QString::fromStdString(*chosen);
  // The format is taken from the chosen path's extension; an unknown one fills in the error text
  // instead.
  const std::optional<ExportFormat> format = exportFormatForPath(path);
  QString error;
  if (!format) {
    error = QStringLiteral("formato desconocido");
  } else if (platform::exportReport(report_.document(), *format, path, &error)) {
    return;
  }
  // The program's sentence first, naming the file; the system's reason after it.
  ui().messageBox(toCp1252(QStringLiteral("No se pudo exportar el informe a %1.\n(%2)").arg(path, error)), "Error",
                  MessageIcon::Error, Buttons::Ok);
}

}  // namespace platform
