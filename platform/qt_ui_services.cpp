#include "platform/qt_ui_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTreeView>
#include <QUrl>

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/help.h"
#include "platform/modal.h"
#include "platform/qt_text.h"

namespace platform {

void QtUiServices::setStatusPanels(const QVector<QLabel*>& panels) {
  panels_.clear();
  for (QLabel* l : panels) panels_.push_back(l);
}

namespace {

// A message box that shows its text as it stands: a name typed by a user or
// read from an administration file never turns into markup, images or links.
void prepareBox(QMessageBox& box, const QString& caption, const QString& text) {
  box.setWindowTitle(caption);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
}

// The file list of the file dialogs: sizes and dates in the language of the
// program's locale (Qt words them in the system's).
class FileListInLanguage : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid() || (index.column() != 1 && index.column() != 3))
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == 1)
      return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
    return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
  }
};

// A file dialog in the program's language, its columns as wide as what
// they show.
void prepareFileDialog(QFileDialog& dialog) {
  dialog.setProxyModel(new FileListInLanguage(&dialog));
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
    details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

}  // namespace

Answer QtUiServices::messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                Buttons buttons) {
  QMessageBox box(parent_);
  prepareBox(box, fromCp1252(caption), fromCp1252(text));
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
  const int r = execModal(box);
  if (wasBusy) QApplication::setOverrideCursor(Qt::WaitCursor);
  switch (r) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
  }
}

void showStartupError(const QString& caption, const QString& text) {
  QMessageBox box;
  prepareBox(box, caption, text);
  box.setIcon(QMessageBox::Critical);
  box.setStandardButtons(QMessageBox::Ok);
  execModal(box);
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
  if (request.chooseFolder) {
    // Choosing a folder leaves the current folder where it was.
    QString start = QString::fromStdString(request.folder);
    if (start.isEmpty()) start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QFileDialog dialog(parent_, fromCp1252(request.title), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    prepareFileDialog(dialog);
    if (execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
  }
  QString start = QString::fromStdString(request.folder.empty() ? currentFolder() : request.folder);
  if (!request.fileName.empty()) {
    const QString name = QString::fromStdString(request.fileName);
    start = QFileInfo(name).isAbsolute() ? name : start + '/' + name;
  }
  QFileDialog dialog(parent_, fromCp1252(request.title), start, qtFileFilter(request.filter));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  prepareFileDialog(dialog);
  if (!request.defaultExtension.empty())
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  // The replace question is ours (or the caller's): it is asked once the
  // name has taken its default extension.
  if (request.save) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  for (;;) {
    if (execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const std::string chosen = dialog.selectedFiles().first().toStdString();
    const QFileInfo file(QString::fromStdString(chosen));
    if (request.save && request.askBeforeReplacing && file.exists()) {
      QMessageBox box(&dialog);
      prepareBox(box, dialog.windowTitle(),
                 QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(file.fileName()));
      box.setIcon(QMessageBox::Warning);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::No);
      if (execModal(box) != QMessageBox::Yes) continue;  // the dialog again, to choose another name
    }
    // The file dialogs move the current folder, as they did on the original platform.
    setCurrentFolder(file.absolutePath().toStdString());
    return chosen;
  }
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

void QtUiServices::showHelp(const std::string& file, const std::string& section) {
  // The desktop's browser shows the help. A section is reached through a
  // page that forwards to it, since the openers drop a file URL's fragment.
  std::string page = file;
  if (!section.empty())
    if (const auto forward = writeSectionPage(file, section)) page = *forward;
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page)));
}

}  // namespace platform
