#include "platform/qt_ui_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QUrl>

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/qt_text.h"

namespace platform {

void QtUiServices::setStatusPanels(const QVector<QLabel*>& panels) {
  panels_.clear();
  for (QLabel* l : panels) panels_.push_back(l);
}

Answer QtUiServices::messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                Buttons buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(fromCp1252(caption));
  box.setText(fromCp1252(text));
  switch (icon) {
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
  }
  switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  // The hourglass must not hide the arrow over a question.
  const bool wasBusy = busy_;
  if (wasBusy) QApplication::restoreOverrideCursor();
  const int r = box.exec();
  if (wasBusy) QApplication::setOverrideCursor(Qt::WaitCursor);
  switch (r) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
  }
}

QString qtFileFilter(const std::string& filter) {
  const QStringList parts = fromCp1252(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    QString name = parts[i];
    // Keep the name and put the real patterns in brackets for Qt.
    const int bracket = name.indexOf('(');
    if (bracket > 0) name = name.left(bracket).trimmed();
    out << QStringLiteral("%1 (%2)").arg(name, patterns);
  }
  return out.join(QStringLiteral(";;"));
}

std::optional<std::string> QtUiServices::fileDialog(const FileDialogRequest& request) {
  QString folder = QString::fromStdString(request.folder.empty() ? currentFolder() : request.folder);
  if (!request.fileName.empty()) folder += '/' + QString::fromStdString(request.fileName);
  QFileDialog dialog(parent_, fromCp1252(request.title), folder, qtFileFilter(request.filter));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.defaultExtension.empty())
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().first();
  // The file dialogs move the current folder, as they did on the original platform.
  setCurrentFolder(QFileInfo(chosen).absolutePath().toStdString());
  return chosen.toStdString();
}

void QtUiServices::setStatusText(int panel, const std::string& text) {
  if (panel < 0 || panel >= panels_.size() || !panels_[panel]) return;
  panels_[panel]->setText(fromCp1252(text));
  panels_[panel]->repaint();
}

void QtUiServices::setBusyCursor(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QtUiServices::setProgress(int position, int maximum) {
  if (!meter_) return;
  meter_->setVisible(maximum > 0);
  meter_->setMaximum(maximum > 0 ? maximum : 1);
  meter_->setValue(qBound(0, position, maximum > 0 ? maximum : 1));
}

void QtUiServices::processEvents() { QApplication::processEvents(); }

void QtUiServices::playSound(const std::string& path) {
  // Wave files are played by the system's player when it is there; the
  // program never waits for the sound. A bare name is a program asset, read
  // from the start folder only.
  const QString file = QString::fromStdString(
      QFileInfo(QString::fromStdString(path)).isRelative() ? findFileNoCase(startFolder(), path) : path);
  const QString player = QStandardPaths::findExecutable(QStringLiteral("aplay"));
  if (player.isEmpty() || !QFileInfo::exists(file)) {
    QApplication::beep();
    return;
  }
  QProcess::startDetached(player, {QStringLiteral("-q"), file});
}

void QtUiServices::showHelp(const std::string& topic) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(topic)));
}

}  // namespace platform
