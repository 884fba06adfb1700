#pragma once
// The generation dialog and its entry under test: a real main window with
// its data module in a temporary start folder, the working tables, the
// dialog's clock in the test's hands, a fixed seed, and the modal driver
// that hands each dialog to the test.

#include <QPushButton>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "database/core/data_module_core.h"
#include "generation/generation_form.h"
#include "platform/modal.h"
#include "support/main_window_fixture.h"

namespace testsupport {

class GenerationDialogTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The tiny school, with its groups in grup.DBF (the rows of the squares).
  void BuildSchool();
  // grup.DBF holds the model's groups in index order.
  void FillGroupsTable();

  // Triggers the main window's menu entry; every modal dialog it opens goes
  // to alDialogo (the generation dialog to alGenerar when set), and the
  // generation dialog is closed with Salir afterwards when still open.
  void Menu(const char* entrada);
  std::function<void(generation::TFormGenerar&)> alGenerar;
  std::function<int(QDialog&)> alDialogo;
  int dialogosGenerar = 0;

  // Generar, then every automatic resume after a failure (the clock moved
  // past the pause) until the run ends or stops for good.
  void GenerarHastaElFin(generation::TFormGenerar& d);

  static QPushButton* Boton(QWidget& w, const char* nombre);
  // Whether a button of the dialog is shown.
  static bool Visible(QWidget& w, const char* nombre);

  double reloj = 1000;  // the dialog's clock, seconds
  int lecturasReloj = 0;
  std::unique_ptr<database::TModuloDatos> modulo;
  std::unique_ptr<platform::ScopedModalDriver> driver;

 private:
  std::function<uint32_t()> semillaPrevia_;
};

}  // namespace testsupport
