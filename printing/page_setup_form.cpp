/*
 * Provides the list reports' page set-up dialog and the function that runs it. TFormConfImp lays
 * out two radio groups: sheet size (A4, A3) and orientation, whose items have no text. It places
 * drawn sheet pictures inside the orientation group and adds OK and Cancel.
 * ConfigurarPaginaListado builds the dialog on the stack and publishes it through FormConfImp
 * while it runs. It puts both groups back on their first item and, after the modal run, copies the
 * choices into the report's page.
 */
#include "printing/page_setup_form.h"

#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/modal.h"
#include "platform/radio_group.h"
#include "platform/report.h"
#include "shell/main_window.h"

namespace printing {

TFormConfImp* FormConfImp = nullptr;

namespace {

// A sheet of paper with a few text lines, upright or lying.
QPixmap Hoja(bool apaisada) {
  // The sheet is 22 wide by 30 tall upright, swapped when lying. It is centred in the 34x34 icon
  // by halving the spare space: upright, (34-22)/2 = 6 across and (34-30)/2 = 2 down.
  const QSize hoja = apaisada ? QSize(30, 22) : QSize(22, 30);
  QPixmap p(34, 34);
  p.fill(Qt::transparent);
  QPainter g(&p);
  const QRect r((34 - hoja.width()) / 2, (34 - hoja.height()) / 2, hoja.width(), hoja.height());
  g.fillRect(r, Qt::white);
  g.setPen(Qt::black);
  // Shrunk by one pixel so the outline's right and bottom edges fall inside r.
  g.drawRect(r.adjusted(0, 0, -1, -1));
  g.setPen(Qt::gray);
  // Grey lines every 4 pixels, inset 3 from each side. Upright, r spans y 2 to 31, so lines fall
  // at y = 6, 10, … 26 and stop before r.bottom() - 3 = 28.
  for (int y = r.top() + 4; y < r.bottom() - 3; y += 4) g.drawLine(r.left() + 3, y, r.right() - 3, y);
  return p;
}

QToolButton* BotonHoja(QWidget* padre, const char* nombre, bool apaisada) {
  auto* b = new QToolButton(padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setIcon(QIcon(Hoja(apaisada)));
  b->setIconSize(QSize(34, 34));
  b->setAutoRaise(true);
  // Takes no focus, so tabbing skips the pictures; nothing in this file connects to their clicks.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

TFormConfImp::TFormConfImp(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormConfImp"));
  setWindowTitle(QStringLiteral("Imprimir en "));
  // Keeps the dialog above other windows and adds the context-help button.
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowContextHelpButtonHint);
  auto* rejilla = new QGridLayout(this);

  // Two items in two columns. Item 0 is A4 and item 1 is A3, the indices ConfigurarPaginaListado
  // maps to the paper size.
  RGPapel = new platform::RadioGroup(QStringLiteral("Tamaño de hoja"), {QStringLiteral("A4"), QStringLiteral("A3")},
                                     2, this);
  RGPapel->setObjectName(QStringLiteral("RGPapel"));
  RGPapel->setItemIndex(0);
  rejilla->addWidget(RGPapel, 0, 0, 1, 2);

  // The orientation items have no texts: the sheet pictures beside them say it.
  RGOrienta = new platform::RadioGroup(QStringLiteral("Orientación"), {QString(), QString()}, 2, this);
  RGOrienta->setObjectName(QStringLiteral("RGOrienta"));
  RGOrienta->setItemIndex(0);
  auto* fila = new QHBoxLayout;
  fcImageBtn1 = BotonHoja(this, "fcImageBtn1", false);
  fcImageBtn2 = BotonHoja(this, "fcImageBtn2", true);
  fila->addWidget(RGOrienta, 1);
  rejilla->addLayout(fila, 1, 0, 1, 2);
  // The pictures sit inside the group, each after its item.
  if (auto* l = RGOrienta->layout()) {
    if (auto* g = qobject_cast<QGridLayout*>(l)) {
      g->addWidget(fcImageBtn1, 0, 1);
      g->addWidget(fcImageBtn2, 0, 3);
      g->removeWidget(RGOrienta->item(1));
      g->addWidget(RGOrienta->item(1), 0, 2);
    } else {
      l->addWidget(fcImageBtn1);
      l->addWidget(fcImageBtn2);
    }
  }

  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BOK->setDefault(true);
  BitBtn1 = new QPushButton(QStringLiteral("Cancelar"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  rejilla->addWidget(BOK, 2, 0);
  rejilla->addWidget(BitBtn1, 2, 1);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  resize(215, 180);
  // FormCreate is empty and runs last, after every control exists.
  FormCreate();
}

int ConfigurarPaginaListado(platform::Report& qr, QWidget* owner) {
  // A null owner falls back to the main window.
  if (!owner) owner = shell::MainForm;
  TFormConfImp dialogo(owner);
  FormConfImp = &dialogo;
  shell::TVentanaPrincipal::TraducirFormulario(&dialogo);
  // Both groups are reset after translation, so each report starts on A4 portrait.
  dialogo.RGOrienta->setItemIndex(0);
  dialogo.RGPapel->setItemIndex(0);
  // Tag is 1 only when the modal run ended accepted, which only OK does.
  const int tag = platform::execModal(dialogo) == QDialog::Accepted ? 1 : 0;
  // Index 1 means landscape and any other index means portrait; likewise index 1 is A3 and any
  // other is A4.
  qr.page().orientation =
      dialogo.RGOrienta->itemIndex() == 1 ? platform::PageOrientation::Landscape : platform::PageOrientation::Portrait;
  qr.page().paper = dialogo.RGPapel->itemIndex() == 1 ? platform::PaperSize::A3 : platform::PaperSize::A4;
  // Cleared before returning, while the dialog still exists, so the global never outlives it.
  FormConfImp = nullptr;
  return tag;
}

}  // namespace printing
