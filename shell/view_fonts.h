#pragma once
// The fonts and colours of the view configurations (shell::TFuente, colours
// 0x00BBGGRR as stored) as Qt takes them, and back.

#include <QColor>
#include <QFont>

class QTableView;

#include "shell/core/settings_file.h"

namespace shell {

// The font's family (code page 1252 name), points (when above 0) and the
// bold, italic, underline and strike-out bits; its colour is apart.
QFont FuenteQt(const TFuente& fuente);
// A Qt font as stored, with the colour given.
TFuente FuenteDeQt(const QFont& fuente, int color);
// A stored colour 0x00BBGGRR; a system colour (ColorTextoVentana...) as
// printed: white for the window's background, black for the rest.
QColor ColorQt(int color);
int ColorDeQt(const QColor& color);

// The general font (FuenteGeneral) over a widget's own font: its family
// when installed here (else the widget's stays), its size (at least 8
// points) and its bold and italic bits.
QFont FuenteGeneralSobre(const QFont& base);
// A data grid in a font: its cells and its column titles, the rows as high
// as the font needs.
void FuenteDeRejilla(QTableView* rejilla, const QFont& fuente);

}  // namespace shell
