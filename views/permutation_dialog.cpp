/*
 * Builds the Permutar palette as a column of four buttons. Each button closes the dialog through
 * done() with its own code, so the caller reads the pressed button from the modal result. The
 * title bar is kept, but the close and context-help buttons are taken out, which leaves the four
 * buttons as the way to answer.
 */
#include "views/permutation_dialog.h"

#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/help.h"

namespace views {

TFormPermutar::TFormPermutar(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormPermutar"));
  setWindowTitle(QStringLiteral("Permutar"));
  // F1 opens the help's section on editing by hand, which explains Permutar.
  platform::setHelpContext(this, 1064);
  setWindowFlags((windowFlags() | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                 ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
  auto* columna = new QVBoxLayout(this);
  auto boton = [&](const char* nombre, const char* texto, QStyle::StandardPixmap icono, int resultado) {
    auto* b = new QPushButton(style()->standardIcon(icono), QString::fromUtf8(texto), this);
    b->setObjectName(QString::fromLatin1(nombre));
    // With auto-default off, a button that merely has focus does not become the one Enter presses.
    b->setAutoDefault(false);
    columna->addWidget(b);
    // done() ends the modal loop with this button's code. For example, Limpiar makes the exec call
    // return 7.
    connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
    return b;
  };
  BMarcar = boton("BMarcar", "&Marcar", QStyle::SP_DialogYesButton, 6);
  BPermutar = boton("BPermutar", "&Permutar", QStyle::SP_BrowserReload, 1);
  BLimpiar = boton("BLimpiar", "&Limpiar", QStyle::SP_DialogResetButton, 7);
  BCerrar = boton("BCerrar", "&Cerrar", QStyle::SP_DialogCloseButton, 2);
}

}  // namespace views
