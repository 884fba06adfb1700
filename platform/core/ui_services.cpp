/*
 * Keeps the process's one installed UiServices, falling back to a silent implementation, and
 * implements RecordingUi, which logs every call and answers from its script queues. Both share
 * defaultAnswer, so a question the script did not answer gets the same answer the silent services
 * would give.
 */
#include "platform/core/ui_services.h"

namespace platform {
namespace {

// Each question is declined: Cancel where offered, else No. The last return covers a value outside
// the enumeration.
Answer defaultAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
    case Buttons::YesNoCancel: return Answer::Cancel;
  }
  return Answer::Cancel;
}

class SilentUi : public UiServices {
 public:
  Answer messageBox(const std::string&, const std::string&, MessageIcon, Buttons b) override {
    return defaultAnswer(b);
  }
  std::optional<std::string> fileDialog(const FileDialogRequest&) override { return std::nullopt; }
  void setStatusText(int, const std::string&) override {}
  void setBusyCursor(bool) override {}
  void setProgress(int, int) override {}
  void processEvents() override {}
  void playSound(const std::string&) override {}
  void showHelp(const std::string&, const std::string&) override {}
};

// A static object, so the pointer restored by installUi(nullptr) is valid for the whole process.
SilentUi silent;
UiServices* installed = &silent;

}  // namespace

UiServices& ui() { return *installed; }

void installUi(UiServices* services) { installed = services ? services : &silent; }

Answer RecordingUi::messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                               Buttons buttons) {
  // A box starts as answered Ok and scripted, so a plain Ok box takes nothing from the script and
  // never counts in unscriptedBoxes.
  Box box{text, caption, icon, buttons, Answer::Ok, true};
  if (buttons != Buttons::Ok) {
    if (answers.empty()) {
      box.answer = defaultAnswer(buttons);
      box.scripted = false;
    } else {
      box.answer = answers.front();
      answers.pop_front();
    }
  }
  boxes.push_back(box);
  return box.answer;
}

std::optional<std::string> RecordingUi::fileDialog(const FileDialogRequest& request) {
  fileDialogs.push_back(request);
  if (files.empty()) return std::nullopt;
  auto f = files.front();
  files.pop_front();
  return f;
}

void RecordingUi::setStatusText(int panel, const std::string& text) {
  statusTexts.emplace_back(panel, text);
  if (panel >= 0) {
    // Panels grow to fit the index. A negative panel is kept only in statusTexts.
    if (static_cast<size_t>(panel) >= panels.size()) panels.resize(panel + 1);
    panels[panel] = text;
  }
}

void RecordingUi::setBusyCursor(bool b) {
  // Only real changes count: setting the same state twice adds one change, not two.
  if (b != busy) ++busyChanges;
  busy = b;
}

void RecordingUi::setProgress(int position, int maximum) {
  progressPosition = position;
  progressMaximum = maximum;
}

int RecordingUi::unscriptedBoxes() const {
  int n = 0;
  for (const Box& b : boxes)
    if (!b.scripted) ++n;
  return n;
}

}  // namespace platform
