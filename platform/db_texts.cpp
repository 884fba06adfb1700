/*
 * Holds the process-wide control texts and a per-cursor map of field display labels, both
 * function-local statics created on first use.
 */
#include "platform/db_texts.h"

#include <QHash>

namespace platform {

DbTexts& dbTexts() {
  static DbTexts texts;
  return texts;
}

namespace {
QHash<const DbfCursor*, QHash<QString, QString>>& labels() {
  static QHash<const DbfCursor*, QHash<QString, QString>> l;
  return l;
}
}  // namespace

void setDisplayLabel(const DbfCursor* table, const QString& field, const QString& label) {
  // Fields are keyed upper-case, so lookups ignore case.
  labels()[table][field.toUpper()] = label;
}

QString displayLabel(const DbfCursor* table, const QString& field) {
  const auto t = labels().constFind(table);
  // An unknown cursor or field yields an empty string.
  return t == labels().constEnd() ? QString() : t->value(field.toUpper());
}

}  // namespace platform
