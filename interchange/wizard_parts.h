#pragma once
// The pieces the wizards of data interchange are built of: their colour, the
// gradient panels that hold a page or the button bar, labels and buttons
// with their component names.

#include <QColor>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace interchange {

// The wizards' colour (0x00D5D500 as stored: blue and green at 213).
inline const QColor ColorAsistente(0, 213, 213);
// Texts of the wizards: instructions in maroon, titles in navy.
inline const QColor ColorInstrucciones(128, 0, 0);
inline const QColor ColorTitulo(0, 0, 128);

// A panel with the wizards' gradient background.
QFrame* PanelAsistente(QWidget* padre, const char* nombre, const QRect& rect);
// A label; varias: the text wraps over several lines.
QLabel* EtiquetaAsistente(QWidget* padre, const char* nombre, const QString& texto, const QRect& rect,
                          bool varias = false);
QPushButton* BotonAsistente(QWidget* padre, const char* nombre, const QString& texto, const QRect& rect);
// Bold text in colour, at puntos points when given.
void Negrita(QLabel* etiqueta, const QColor& color, int puntos = 0);

}  // namespace interchange
