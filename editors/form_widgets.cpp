/*
 * Builds the translated texts, the hour-key filter and the new-row focus link that the forms
 * share; each helper stands alone and keeps no state.
 */
#include "editors/form_widgets.h"

#include "platform/db_grid.h"
#include "platform/db_navigator.h"
#include "platform/qt_text.h"
#include "services/translation.h"

namespace editors::piezas {

QString Texto(const char* clave, const char* porDefecto) {
  return platform::fromCp1252(shell::TraducirTexto(clave, porDefecto));
}

// Returns whether the key is kept and may rewrite tecla in place, so the caller gets '½' even when
// only checking the key.
bool FiltroHoras(QChar& tecla, bool punto) {
  if (tecla == QLatin1Char('"')) tecla = QChar(0x00BD);
  return tecla.isDigit() || tecla == QChar(0x00BD) || (punto && tecla == QLatin1Char('.'));
}

void EntrarEnFilaNueva(platform::DbNavigator* navegador, platform::DbGrid* grid, const char* campo) {
  QObject::connect(navegador, &platform::DbNavigator::clicked, grid,
                   [grid, campo = QString::fromLatin1(campo)](platform::DbNavigator::Button b) {
                     // Other navigator buttons leave the focus where it is.
                     if (b != platform::DbNavigator::Insert) return;
                     grid->setFocus();
                     grid->setCurrentField(campo);
                   });
}

}  // namespace editors::piezas
