#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <vector>

namespace platform {

namespace {

// One of Qt's catalogues. Qt 6 asks some texts of its file dialogs under
// contexts that the catalogues shipped with it do not hold yet (the file
// types of the icon provider, "Folder" and "Drive"): those are looked up
// under the contexts that used to ask them.
class QtCatalogue : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    QString text = QTranslator::translate(context, source, disambiguation, n);
    if (!text.isEmpty() || !context || qstrcmp(context, "QAbstractFileIconProvider") != 0) return text;
    for (const char* earlier : {"QFileDialog", "QFileSystemModel"}) {
      text = QTranslator::translate(earlier, source, nullptr, n);
      if (!text.isEmpty()) break;
    }
    return text;
  }
};

std::vector<QPointer<QTranslator>>& installed() {
  static std::vector<QPointer<QTranslator>> list;
  return list;
}

}  // namespace

bool installQtTranslation(const std::string& language) {
  if (!QCoreApplication::instance()) return false;
  const QString code = QString::fromStdString(language);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The base catalogue holds the dialogs' and buttons' texts; the "qt"
  // catalogue gathers those of the other modules installed.
  std::vector<QTranslator*> loaded;
  for (const QString& catalogue : {QStringLiteral("qtbase_"), QStringLiteral("qt_")}) {
    auto* translator = new QtCatalogue(QCoreApplication::instance());
    if (translator->load(catalogue + code, folder))
      loaded.push_back(translator);
    else
      delete translator;
  }
  if (loaded.empty()) return false;
  for (const QPointer<QTranslator>& t : installed())
    if (t) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  installed().clear();
  for (QTranslator* t : loaded) {
    QCoreApplication::installTranslator(t);
    installed().emplace_back(t);
  }
  // Dates, sizes and file types that Qt words through the locale follow the
  // same language.
  QLocale::setDefault(QLocale(code));
  return true;
}

}  // namespace platform
