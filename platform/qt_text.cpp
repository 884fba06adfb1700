/*
 * Converts between code page 1252 bytes and QString by way of UTF-8, with cp1252ToUtf8 and
 * utf8ToCp1252 doing the code-page work.
 */
#include "platform/qt_text.h"

#include "platform/core/codepage.h"

namespace platform {

QString fromCp1252(std::string_view bytes) {
  const std::string utf8 = cp1252ToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toCp1252(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace platform
