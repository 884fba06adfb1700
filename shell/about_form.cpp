/*
 * Builds the about box in code: a drawn logo, the product labels, the centre's name, the
 * registry's centre identifier, and a hidden gradient picture beside them. The constructor lays
 * out the widgets and then calls FormCreate to fill the two labels that vary. keyPressEvent passes
 * each printable key, converted to code page 1252, to FormKeyPress, which collects the keys and
 * shows Image1 once the collected text equals Codigo.
 */
#include "shell/about_form.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <cstring>

#include "platform/core/folders.h"
#include "platform/modal.h"
#include "platform/qt_text.h"

namespace shell {

// Read only when a box is built, so a change made later shows in the next box opened.
std::string NombreCentro;

namespace {

// The label is parented to owner, which deletes it; its object name is the component name given.
QLabel* Etiqueta(QWidget* owner, const char* nombre, const QString& texto) {
  auto* l = new QLabel(texto, owner);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

// The code typed first that reveals the picture ("tovín" in code page 1252).
constexpr char Codigo[] = {'t', 'o', 'v', static_cast<char>(0xED), 'n', '\0'};

}  // namespace

TFormAcercade::TFormAcercade(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormAcercade"));
  setWindowTitle(QStringLiteral("Acerca de Tesaluma"));
  auto* grid = new QGridLayout(this);
  QLabel* logo = Etiqueta(this, "fcImager2", QString());
  QPixmap icono(64, 64);
  icono.fill(Qt::transparent);
  {
    QPainter p(&icono);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 90, 160));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(4, 4, 56, 56, 10, 10);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(icono.rect(), Qt::AlignCenter, QStringLiteral("T"));
  }
  logo->setPixmap(icono);
  grid->addWidget(logo, 0, 0, 3, 1, Qt::AlignTop);
  QLabel* producto = Etiqueta(this, "OvcLabel1", QStringLiteral("TESALUMA"));
  QFont grande = producto->font();
  grande.setPointSize(grande.pointSize() + 8);
  grande.setBold(true);
  producto->setFont(grande);
  grid->addWidget(producto, 0, 1);
  grid->addWidget(Etiqueta(this, "LGenerador", QStringLiteral("Generador de horarios")), 1, 1);
  grid->addWidget(Etiqueta(this, "OvcLabel3", QStringLiteral("Versión 1.0")), 2, 1);
  OvcLabelNombre = Etiqueta(this, "OvcLabelNombre", QStringLiteral("nombre del centro"));
  grid->addWidget(OvcLabelNombre, 3, 1);
  OvcLabelIdZelmoControl = Etiqueta(this, "OvcLabelIdZelmoControl", QString());
  grid->addWidget(OvcLabelIdZelmoControl, 4, 1);
  Image1 = Etiqueta(this, "Image1", QString());
  QPixmap imagen(120, 120);
  {
    QLinearGradient g(0, 0, 120, 120);
    g.setColorAt(0, QColor(250, 200, 60));
    g.setColorAt(1, QColor(220, 80, 40));
    QPainter p(&imagen);
    p.fillRect(imagen.rect(), g);
  }
  Image1->setPixmap(imagen);
  Image1->setScaledContents(true);
  // Stays hidden until FormKeyPress matches the typed code.
  Image1->setVisible(false);
  grid->addWidget(Image1, 0, 2, 5, 1);
  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BOK->setAutoDefault(false);
  // The button never takes focus, so typed keys go to the dialog's keyPressEvent instead of to the
  // button.
  BOK->setFocusPolicy(Qt::NoFocus);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  grid->addWidget(BOK, 5, 0, 1, 3, Qt::AlignCenter);
  // The box is at least 420 by 220, larger when the layout needs more, and it cannot be resized.
  setFixedSize(sizeHint().expandedTo(QSize(420, 220)));
  std::memset(teclas_, 0, sizeof teclas_);
  numTeclas_ = 0;
  FormCreate();
}

void TFormAcercade::FormCreate() {
  OvcLabelNombre->setText(platform::fromCp1252(NombreCentro));
  // A missing registry value gives an empty identifier, and the label then shows only the prefix.
  const std::string id = platform::readRegistryValue("IdCentroQW").value_or(std::string());
  OvcLabelIdZelmoControl->setText(QStringLiteral("ZelmoControl: ") + platform::fromCp1252(id));
}

// Runs the box modally and returns what platform::execModal returns.
int TFormAcercade::Ejecutar() { return platform::execModal(*this); }

void TFormAcercade::FormKeyPress(char tecla) {
  // Room for 19 characters; later keys are not collected.
  if (numTeclas_ >= static_cast<int>(sizeof teclas_) - 1) return;
  teclas_[numTeclas_++] = tecla;
  // strcmp compares everything collected so far, so the code matches only as the first keys typed:
  // typing "x" before it makes a longer text that never equals Codigo.
  if (std::strcmp(teclas_, Codigo) == 0) {
    Image1->setVisible(true);
    std::memset(teclas_, 0, sizeof teclas_);
  }
}

void TFormAcercade::keyPressEvent(QKeyEvent* event) {
  const std::string texto = platform::toCp1252(event->text());
  // Only a single printable byte is collected and consumed; keys with no text, or control
  // characters such as Escape (27), go on to QDialog and keep their usual effect.
  if (texto.size() == 1 && static_cast<unsigned char>(texto[0]) >= 32) {
    FormKeyPress(texto[0]);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace shell
