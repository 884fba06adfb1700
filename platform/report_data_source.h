#pragma once
// What a report walks: a cursor over rows in its current order and filter.
// The report only moves it (first, next) and reads fields of the current row;
// a table cursor of the dBase layer is adapted to this interface, tests use
// MemoryDataSource.

#include <QString>
#include <QStringList>
#include <QVector>

namespace platform {

enum class ReportFieldKind { Missing, String, Number, Memo, Date, Logical };

class ReportDataSource {
 public:
  virtual ~ReportDataSource() = default;

  // Moves to the first row; eof() is true at once when there is none.
  virtual void first() = 0;
  virtual void next() = 0;
  virtual bool eof() const = 0;

  // Fields of the current row, by name (matched without regard to case).
  // text() is the display text (string fields without their trailing
  // blanks, memo lines separated by "\n", numbers and dates in the
  // program's formats of report_formats.h); number() is 0 for a field that
  // is not numeric or does not exist.
  virtual ReportFieldKind fieldKind(const QString& field) const = 0;
  virtual QString text(const QString& field) const = 0;
  virtual double number(const QString& field) const = 0;
};

// Rows held in memory, each a list of texts in the order of the fields;
// numbers are given as QString::number writes them ("12.5") and shown with
// the program's decimal separator.
class MemoryDataSource : public ReportDataSource {
 public:
  struct Field {
    QString name;
    ReportFieldKind kind = ReportFieldKind::String;
  };

  explicit MemoryDataSource(QVector<Field> fields = {}) : fields_(std::move(fields)) {}

  void addRow(const QStringList& values) { rows_.push_back(values); }
  int rowCount() const { return static_cast<int>(rows_.size()); }
  int position() const { return row_; }

  void first() override { row_ = 0; }
  void next() override {
    if (row_ < rowCount()) ++row_;
  }
  bool eof() const override { return row_ >= rowCount(); }

  ReportFieldKind fieldKind(const QString& field) const override;
  QString text(const QString& field) const override;
  double number(const QString& field) const override;

 private:
  int column(const QString& field) const;

  QVector<Field> fields_;
  QVector<QStringList> rows_;
  int row_ = 0;
};

}  // namespace platform
