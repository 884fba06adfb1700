#pragma once
// A solution view over a small school, with a pinned look (DejaVu fonts,
// the Fusion palette), its data module and working tables in a temporary
// start folder, and helpers that find where a period's box is drawn.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/core/data_module_core.h"
#include "platform/core/ui_services.h"
#include "support/generation_run.h"
#include "support/search_control.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"
#include "views/core/timetable_painting.h"
#include "views/solution_view.h"
#include "views/timetable_grid.h"

namespace testsupport {

// Fonts, style and palette pinned so that pixels are the same everywhere.
void PinLook();

// The six view configurations at their defaults, with DejaVu Sans fonts.
void ResetViewConfigs();

// Lines of the tiny school (support/small_schools.h).

class ViewTest : public ::testing::Test {
 protected:
  // The tiny school with periods of an hour from 08:00, a break from 11:00
  // to 11:30, coloured subjects and its sessions, none placed; with two
  // frames group 1B lies in frame 1, whose periods start half an hour later.
  void School(bool dosMarcos = false);
  // Places ring n of a line with its anchor at (dia, k).
  void Place(int linea, int dia, int k, int anillo = 0);
  // Repaints the view as an edit does.
  void Repaint();

  void SetUp() override;
  void TearDown() override;

  // Fills the entity tables and opens the view (1100 x 760, shown).
  views::TMarcoSoluc* OpenView(bool filasAsterisco = false);
  // Switches the view to a tab and waits for its painting.
  void ShowTab(QWidget* tab);
  // Moves the view's entity table to the entity with that abbreviation.
  void GoToEntity(int clase, const char* abrev);

  // The grid's viewport as an image, and a pixel of it.
  QImage Grab(views::TRejillaHorario* r = nullptr);
  static QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

  // The box of slots k..kFin of a frame on the current grid (single grids:
  // in the column of day dia; all-entity grids: in the row of fila).
  views::TRect Box(int dia, int k, int kFin, int marco = 0, int fila = 0);
  // A point inside slot k of day dia (single grids) or of the entity row.
  QPoint PointIn(int dia, int k, int marco = 0, int fila = 0, int dy = 0);

  void Press(QPoint p);
  void Release(QPoint p);
  void Drag(QPoint desde, QPoint hasta);

  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  std::unique_ptr<database::TModuloDatos> modulo;
  std::unique_ptr<views::TMarcoSoluc> view;
};

// A view test that runs the generation: the search's seed pinned, its
// control and the run's dialog side recorded, validation off.
class RunViewTest : public ViewTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  RecordingSearchControl control;
  RecordingRunView vista;

 private:
  std::function<uint32_t()> semillaPrevia_;
};

}  // namespace testsupport
