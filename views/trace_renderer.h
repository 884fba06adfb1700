#pragma once
// Paints a list of drawing operations (views/core/timetable_painting.h) with
// a QPainter: the one renderer of the timetable grids and of the connection
// grids.

#include <QFont>
#include <QPalette>
#include <functional>

#include "views/core/timetable_painting.h"

class QPainter;

namespace views {

// The Qt colour of a stored colour value (0x00BBGGRR) or of a desktop
// colour sentinel.
QColor ColorQt(int color, const QPalette& paleta);

// Paints the operations in order; fuente gives the font of a text's font
// slot.
void RenderizarTrazos(QPainter& p, const TListaTrazos& trazos, const QPalette& paleta,
                      const std::function<QFont(int slot)>& fuente);

}  // namespace views
