#pragma once
// The only road from headless code (the model, the search engine) to the
// user: message boxes, questions, file dialogs, status-bar panels, the
// hourglass cursor, the progress meter, letting pending events run, sounds
// and help. The shell installs the Qt implementation at start-up; tests and
// benchmarks install RecordingUi.
//
// Texts (messages, captions, status texts) are code page 1252 bytes, the
// program's stored encoding; file paths are UTF-8.

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class MessageIcon { None, Exclamation, Information, Question, Error };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct FileDialogRequest {
  bool save = false;
  std::string title;     // code page 1252
  std::string folder;    // folder shown first (UTF-8 path)
  std::string fileName;  // proposed name
  std::string filter;    // "Horarios (*.DAT)|*.DAT|Todos (*.*)|*.*" style pairs
  std::string defaultExtension;
  // Save dialogs: the question before replacing the existing file chosen.
  // A caller whose save writes more than the file chosen (a document and
  // its settings file) turns it off and asks about every file it writes
  // itself; the answer is then the name as the user chose it.
  bool askBeforeReplacing = true;
  // A folder-browse dialog: the answer is an existing folder. It starts at
  // the desktop unless folder is given.
  bool chooseFolder = false;
};

class UiServices {
 public:
  virtual ~UiServices() = default;
  virtual Answer messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                            Buttons buttons) = 0;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> fileDialog(const FileDialogRequest& request) = 0;
  virtual void setStatusText(int panel, const std::string& text) = 0;
  virtual void setBusyCursor(bool busy) = 0;
  // Progress meter: position out of maximum; maximum 0 hides it.
  virtual void setProgress(int position, int maximum) = 0;
  virtual void processEvents() = 0;
  virtual void playSound(const std::string& path) = 0;
  // Opens a help file (UTF-8 path) at a section; an empty section opens it
  // at its start.
  virtual void showHelp(const std::string& file, const std::string& section) = 0;
};

// The installed services; a silent implementation answers until one is
// installed (Ok for plain boxes, Cancel or No for questions).
UiServices& ui();
// Installs services (not owned); nullptr restores the silent ones.
void installUi(UiServices* services);

// Records everything shown and answers from a script: for tests and
// benchmarks.
class RecordingUi : public UiServices {
 public:
  struct Box {
    std::string text;
    std::string caption;
    MessageIcon icon;
    Buttons buttons;
    Answer answer;
    bool scripted;  // false when the script had no answer left
  };

  // Answers given to the next boxes, in order. A box with Buttons::Ok takes
  // no answer from the script.
  std::deque<Answer> answers;
  // Paths given to the next file dialogs; an empty optional cancels.
  std::deque<std::optional<std::string>> files;

  std::vector<Box> boxes;
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<std::pair<int, std::string>> statusTexts;  // every text set, in order
  std::vector<std::string> panels = std::vector<std::string>(8);  // current panel texts
  bool busy = false;
  int busyChanges = 0;
  int progressPosition = 0;
  int progressMaximum = 0;
  int eventPasses = 0;
  std::vector<std::string> sounds;
  std::vector<std::string> helpTopics;  // "file" or "file#section", in order

  Answer messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                    Buttons buttons) override;
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override;
  void setStatusText(int panel, const std::string& text) override;
  void setBusyCursor(bool b) override;
  void setProgress(int position, int maximum) override;
  void processEvents() override { ++eventPasses; }
  void playSound(const std::string& path) override { sounds.push_back(path); }
  void showHelp(const std::string& file, const std::string& section) override {
    helpTopics.push_back(section.empty() ? file : file + "#" + section);
  }

  // Boxes shown whose answer the script did not hold.
  int unscriptedBoxes() const;
};

// Installs a RecordingUi for the lifetime of a scope.
class ScopedRecordingUi {
 public:
  ScopedRecordingUi() { installUi(&recorder); }
  ~ScopedRecordingUi() { installUi(nullptr); }
  ScopedRecordingUi(const ScopedRecordingUi&) = delete;
  ScopedRecordingUi& operator=(const ScopedRecordingUi&) = delete;
  RecordingUi recorder;
  RecordingUi* operator->() { return &recorder; }
};

}  // namespace platform
