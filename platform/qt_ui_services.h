#pragma once
// The user-interface services on Qt widgets.

#include <QPointer>
#include <QProgressBar>
#include <QVector>

#include "platform/core/ui_services.h"

class QLabel;
class QWidget;

namespace platform {

class QtUiServices : public UiServices {
 public:
  // Boxes and dialogs are centred on parent; status texts go to the given
  // panels (index = panel number); the meter is optional.
  void setParentWidget(QWidget* parent) { parent_ = parent; }
  void setStatusPanels(const QVector<QLabel*>& panels);
  void setProgressMeter(QProgressBar* meter) { meter_ = meter; }

  Answer messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                    Buttons buttons) override;
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override;
  void setStatusText(int panel, const std::string& text) override;
  void setBusyCursor(bool busy) override;
  void setProgress(int position, int maximum) override;
  void processEvents() override;
  void playSound(const std::string& path) override;
  void showHelp(const std::string& file, const std::string& section) override;

 private:
  QPointer<QWidget> parent_;
  QVector<QPointer<QLabel>> panels_;
  QPointer<QProgressBar> meter_;
  bool busy_ = false;
};

// "Name (*.DAT)|*.DAT|..." pairs to a Qt file-dialog filter.
QString qtFileFilter(const std::string& filter);

// A stop box for what goes wrong before the program's services exist (the
// start folder cannot be prepared); its text is plain text.
void showStartupError(const QString& caption, const QString& text);

}  // namespace platform
