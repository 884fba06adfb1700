#pragma once
// Pictures of the program's windows, made on request under Xvfb: the
// picture tests are disabled by default and write where TESALUMA_CAPTURA
// says.

#include <functional>

class QWidget;

namespace platform {
struct ReportDocument;
}

namespace shell {
class TMainForm;
}

namespace testsupport {

// The program's main window with the data-entry frame opened over the
// school that build puts in the model, shown at 1400 x 860 with a side panel
// 330 wide. The caller holds a start folder and a recording UI; null when
// the window does not start.
shell::TMainForm* VentanaConMarco(const std::function<void()>& build);

// Saves the picture of w at TESALUMA_CAPTURA with suffix put before ".png",
// enlarged scale times.
void GuardarCaptura(QWidget* w, const char* suffix, int scale = 1);

// Keeps every page of a report as a PNG and the whole report as a PDF in
// the folder TESALUMA_CAPTURAS names (nothing when it is not set), to look
// at as a user would.
void GuardarInforme(const platform::ReportDocument& doc, const char* nombre);

}  // namespace testsupport
