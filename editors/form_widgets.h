#pragma once
// Small pieces the template editor and the addition dialogs build their
// widgets with: every component carries its own name, which the language
// files and the tests look it up by.

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace platform {
class DbGrid;
class DbNavigator;
}  // namespace platform

namespace editors::piezas {

template <typename T>
T* Nombrado(T* w, const char* nombre) {
  w->setObjectName(QString::fromLatin1(nombre));
  return w;
}

inline QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto) {
  return Nombrado(new QLabel(QString::fromUtf8(texto), padre), nombre);
}

inline QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = Nombrado(new QPushButton(QString::fromUtf8(texto), padre), nombre);
  b->setAutoDefault(false);
  return b;
}

// A translated text of the language file (section Otros) for a form.
QString Texto(const char* clave, const char* porDefecto);

// The key filter of hour and session columns: a double quote becomes '½';
// only digits, '½' and (with punto) '.' are kept.
bool FiltroHoras(QChar& tecla, bool punto);

// After the navigator's "+" the grid takes the focus on the new row's field
// campo, so that what the user types next goes into the new row.
void EntrarEnFilaNueva(platform::DbNavigator* navegador, platform::DbGrid* grid, const char* campo);

}  // namespace editors::piezas
