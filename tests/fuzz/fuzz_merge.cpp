// libFuzzer target for merging two timetable documents. The input holds the
// start hour of the second timetable (byte 0), whether both were probed
// (byte 1), the length of the first document (bytes 2..5, little-endian),
// then the first document and the second. A merge that is accepted must
// leave a model whose document image the document reader accepts again.
// The question of a whole-hour file merged with a half-hour one is answered
// yes, so that the merge goes on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "interchange/core/timetable_merge.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"

namespace {

// Says yes to every question, and nothing else.
class SiATodo : public platform::UiServices {
 public:
  platform::Answer messageBox(const std::string&, const std::string&, platform::MessageIcon,
                              platform::Buttons b) override {
    return b == platform::Buttons::Ok ? platform::Answer::Ok : platform::Answer::Yes;
  }
  std::optional<std::string> fileDialog(const platform::FileDialogRequest&) override { return std::nullopt; }
  void setStatusText(int, const std::string&) override {}
  void setBusyCursor(bool) override {}
  void setProgress(int, int) override {}
  void processEvents() override {}
  void playSound(const std::string&) override {}
  void showHelp(const std::string&, const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SiATodo si;
  platform::installUi(&si);
  static const bool tablas = model::CrearTablas() == 1;
  if (!tablas || size < 6) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t largo = static_cast<size_t>(data[2]) | static_cast<size_t>(data[3]) << 8 |
                       static_cast<size_t>(data[4]) << 16 | static_cast<size_t>(data[5]) << 24;
  const std::string resto = bytes.substr(6);
  const std::string primero = resto.substr(0, std::min(largo, resto.size()));
  const std::string segundo = resto.substr(primero.size());

  interchange::TFusionHorarios fusion;
  fusion.ComienzoHorario1 = 1;
  fusion.ComienzoHorario2 = 1 + data[0] % 24;
  fusion.HorariosLeidos = data[1] & 1 ? 2 : 1;
  if (fusion.FundirImagenes(primero, segundo, "uno.dat", "dos.dat") != 1) return 0;

  shell::TDocumentoLeido doc;
  std::string motivo;
  if (shell::AnalizarDocumento(shell::ImagenDocumento(), doc, motivo) != shell::TResultadoLectura::Correcto) std::abort();
  return 0;
}
