#pragma once
// The texts of the data-aware controls' own dialogs and questions (search
// dialog, filter dialog, navigator, "no match" messages). The program sets
// them from its language file; until then they read in English.

#include <QString>

namespace platform {

class DbfCursor;

struct DbTexts {
  // Search dialog.
  QString searchBy = QStringLiteral("Search &by");
  QString searchChars = QStringLiteral("&Search characters");
  // Filter dialog.
  QString allFields = QStringLiteral("&All");
  QString searchedFields = QStringLiteral("&Searched");
  QString fieldOrder = QStringLiteral("Field order");
  QString alphabetic = QStringLiteral("&Alphabetic");
  QString logical = QStringLiteral("&Logical");
  QString fieldValue = QStringLiteral("&Field value");
  QString searchType = QStringLiteral("Search type");
  QString exactMatch = QStringLiteral("&Exact match");
  QString partialAtStart = QStringLiteral("&Partial at start");
  QString partialAnywhere = QStringLiteral("Partial &anywhere");
  QString caseSensitive = QStringLiteral("Case sensitive");
  QString byValue = QStringLiteral("by &Value");
  QString byRange = QStringLiteral("by &Range");
  QString rangeStart = QStringLiteral("&Start of range");
  QString rangeEnd = QStringLiteral("&End of range");
  QString viewSummary = QStringLiteral("View summary");
  QString newSearch = QStringLiteral("New search");
  QString clearValue = QStringLiteral("Clear");
  QString clearRange = QStringLiteral("Empty");
  // Navigator: the hints of its buttons, in the order of DbNavigator::Button.
  QString navigatorHints[13] = {
      QStringLiteral("First"), QStringLiteral("Prior page"), QStringLiteral("Prior"), QStringLiteral("Next"),
      QStringLiteral("Next page"), QStringLiteral("Last"), QStringLiteral("Insert"), QStringLiteral("Delete"),
      QStringLiteral("Edit"), QStringLiteral("Post"), QStringLiteral("Cancel"), QStringLiteral("Refresh"),
      QStringLiteral("Search")};
  // Navigator and messages.
  QString deleteRecord = QStringLiteral("Delete current record?");
  QString noCriterion = QStringLiteral("No search criterion was chosen");
  QString noMatch = QStringLiteral("No match was found");
  QString noMoreMatches = QStringLiteral("No further match was found");
};

// The texts every control reads.
DbTexts& dbTexts();

// Display labels of the fields of a table component (by cursor): the titles
// of its columns where a view sets none, and the names its search and
// lookup lists show. Field names are matched without regard to case.
void setDisplayLabel(const DbfCursor* table, const QString& field, const QString& label);
// The label set, or an empty text.
QString displayLabel(const DbfCursor* table, const QString& field);

}  // namespace platform
