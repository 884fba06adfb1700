#pragma once
// The elements a band prints: labels, data texts, expression texts, system
// data, rectangles and pictures. Elements are created at run time by the
// report (Report::addLabel and friends), belong to the report, sit on one
// band and may move to another. Positions and sizes are report pixels
// relative to the band's top left corner.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <functional>

namespace platform {

class Report;
class ReportBand;
class ReportDataSource;

enum class ReportAlignment { Left, Center, Right };

// Frame lines on the sides of an element or band.
struct ReportFrame {
  bool top = false, bottom = false, left = false, right = false;
  double width = 1;
  QColor color = Qt::black;

  void setAll(bool on) { top = bottom = left = right = on; }
  bool any() const { return top || bottom || left || right; }
};

class ReportElement {
 public:
  enum class Kind { Label, DataText, ExpressionText, SystemData, Shape, Picture };

  virtual ~ReportElement() = default;
  Kind kind() const { return kind_; }
  const QString& name() const { return name_; }
  void setName(const QString& name) { name_ = name; }

  ReportBand* band() const { return band_; }
  // Moves the element to another band of the same report, on top of it.
  void setBand(ReportBand* band);
  // Z-order inside the band: later elements paint over earlier ones.
  void bringToFront();
  void sendToBack();

  double left() const { return left_; }
  double top() const { return top_; }
  double width() const { return width_; }
  double height() const { return height_; }
  void setLeft(double v) { left_ = v; }
  void setTop(double v) { top_ = v; }
  void setWidth(double v) { width_ = v; }
  void setHeight(double v) { height_ = v; }
  void setBounds(double left, double top, double width, double height);

  // An element prints only when it is both visible and enabled; the two are
  // kept apart because the report forms switch them independently.
  bool isVisible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool v) { enabled_ = v; }
  bool prints() const { return visible_ && enabled_; }

 protected:
  ReportElement(Kind kind, Report* report) : report_(report), kind_(kind) {}
  Report* report_;

 private:
  friend class Report;
  friend class ReportBand;
  Kind kind_;
  long long z_ = 0;  // painting order inside the band
  QString name_;
  ReportBand* band_ = nullptr;
  double left_ = 0, top_ = 0, width_ = 65, height_ = 17;
  bool visible_ = true;
  bool enabled_ = true;
};

// Common to every element that prints text.
class ReportTextElement : public ReportElement {
 public:
  // Font of the element; its colour is the text colour. The report's font is
  // copied into every new element.
  const QFont& font() const { return font_; }
  void setFont(const QFont& font) { font_ = font; }
  QColor fontColor() const { return fontColor_; }
  void setFontColor(const QColor& c) { fontColor_ = c; }
  // Point size, at least 4.
  void setFontSize(double points);

  QColor color() const { return color_; }
  void setColor(const QColor& c) { color_ = c; }
  bool isTransparent() const { return transparent_; }
  void setTransparent(bool t) { transparent_ = t; }

  ReportAlignment alignment() const { return alignment_; }
  void setAlignment(ReportAlignment a) { alignment_ = a; }
  // Auto size: the width follows the longest line and the height the
  // number of lines. Auto stretch: the height grows (never shrinks) to hold
  // every wrapped line, and the band grows with it. Word wrap breaks lines
  // at blanks to fit the width.
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool v) { autoSize_ = v; }
  bool autoStretch() const { return autoStretch_; }
  void setAutoStretch(bool v) { autoStretch_ = v; }
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool v) { wordWrap_ = v; }

  ReportFrame& frame() { return frame_; }
  const ReportFrame& frame() const { return frame_; }

  // The text to print for the current row or page.
  virtual QString currentText() const = 0;

 protected:
  ReportTextElement(Kind kind, Report* report);

 private:
  QFont font_;
  QColor fontColor_ = Qt::black;
  QColor color_ = Qt::white;
  bool transparent_ = true;
  ReportAlignment alignment_ = ReportAlignment::Left;
  bool autoSize_ = false;
  bool autoStretch_ = false;
  bool wordWrap_ = false;
  ReportFrame frame_;
};

// A fixed caption; "\n" (or "\r\n") breaks lines, so it also serves as memo.
class ReportLabel : public ReportTextElement {
 public:
  explicit ReportLabel(Report* report) : ReportTextElement(Kind::Label, report) {}
  const QString& caption() const { return caption_; }
  void setCaption(const QString& caption) { caption_ = caption; }
  QString currentText() const override { return caption_; }

 private:
  QString caption_;
};

// The display text of a field of the current row. Without a source of its
// own it reads the source of its band (a sub-detail's cursor) or else the
// report's.
class ReportDataText : public ReportTextElement {
 public:
  explicit ReportDataText(Report* report) : ReportTextElement(Kind::DataText, report) {}
  const QString& field() const { return field_; }
  void setField(const QString& field) { field_ = field; }
  void setDataSource(ReportDataSource* source) { source_ = source; }
  QString currentText() const override;
  // The source it reads now: its own, its band's or the report's.
  ReportDataSource* currentSource() const;

 private:
  QString field_;
  ReportDataSource* source_ = nullptr;
};

// A text computed by a callback each time the element prints.
class ReportExpressionText : public ReportTextElement {
 public:
  explicit ReportExpressionText(Report* report)
      : ReportTextElement(Kind::ExpressionText, report) {}
  void setExpression(std::function<QString()> expression) { expression_ = std::move(expression); }
  QString currentText() const override { return expression_ ? expression_() : QString(); }

 private:
  std::function<QString()> expression_;
};

// Page number, detail (row) number, date, time, or date and time, after a
// prefix text; dates and times in the program's formats (report_formats.h).
class ReportSystemData : public ReportTextElement {
 public:
  enum class Data { PageNumber, DetailNumber, Date, Time, DateTime };
  explicit ReportSystemData(Report* report) : ReportTextElement(Kind::SystemData, report) {}
  Data data() const { return data_; }
  void setData(Data d) { data_ = d; }
  const QString& prefix() const { return prefix_; }
  void setPrefix(const QString& p) { prefix_ = p; }
  QString currentText() const override;

 private:
  Data data_ = Data::PageNumber;
  QString prefix_;
};

// A rectangle: outline pen and fill brush.
class ReportShape : public ReportElement {
 public:
  enum class Pen { Solid, Dotted, Clear };
  explicit ReportShape(Report* report) : ReportElement(Kind::Shape, report) {}
  Pen pen() const { return pen_; }
  void setPen(Pen p) { pen_ = p; }
  QColor penColor() const { return penColor_; }
  void setPenColor(const QColor& c) { penColor_ = c; }
  double penWidth() const { return penWidth_; }
  void setPenWidth(double w) { penWidth_ = w; }
  QColor brushColor() const { return brushColor_; }
  void setBrushColor(const QColor& c) { brushColor_ = c; }
  Qt::BrushStyle brushStyle() const { return brushStyle_; }
  void setBrushStyle(Qt::BrushStyle s) { brushStyle_ = s; }

 private:
  Pen pen_ = Pen::Solid;
  QColor penColor_ = Qt::black;
  double penWidth_ = 1;
  QColor brushColor_ = Qt::white;
  Qt::BrushStyle brushStyle_ = Qt::SolidPattern;
};

// A picture from a file (JPEG or BMP), drawn stretched to the element or at
// its natural size from the top left corner.
class ReportPicture : public ReportElement {
 public:
  explicit ReportPicture(Report* report) : ReportElement(Kind::Picture, report) {}
  // False (and an empty picture) when the file cannot be read as a picture.
  bool load(const QString& path);
  void setImage(const QImage& image) { image_ = image; }
  const QImage& image() const { return image_; }
  bool stretch() const { return stretch_; }
  void setStretch(bool s) { stretch_ = s; }

 private:
  QImage image_;
  bool stretch_ = false;
};

}  // namespace platform
