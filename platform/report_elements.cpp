/*
 * Carries out the elements' z-order and text lookup. Each element holds a key drawn from two
 * report-wide counters: bringing it to front takes a key above every other, sending it to back one
 * below, and the band is only marked unsorted for a later re-sort. System data build their text
 * from the report's run state.
 */
#include "platform/report_elements.h"

#include <QImageReader>
#include <algorithm>

#include "platform/report.h"
#include "platform/report_data_source.h"
#include "platform/report_formats.h"

namespace platform {

void ReportElement::setBand(ReportBand* band) {
  // Moving to the same band, to no band or to another report's band is ignored; otherwise the
  // element leaves its old band and goes on top of the new one.
  if (band == band_ || band == nullptr || band->report() != report_) return;
  if (band_) band_->remove(this);
  band_ = band;
  z_ = ++report_->frontKey_;
  band->elements_.push_back(this);
}

void ReportElement::bringToFront() {
  z_ = ++report_->frontKey_;
  if (band_) band_->unsorted_ = true;
}

void ReportElement::sendToBack() {
  z_ = --report_->backKey_;
  if (band_) band_->unsorted_ = true;
}

void ReportElement::setBounds(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

ReportTextElement::ReportTextElement(Kind kind, Report* report)
    : ReportElement(kind, report), font_(report->font), fontColor_(report->fontColor) {}

void ReportTextElement::setFontSize(double points) { font_.setPointSizeF(std::max(4.0, points)); }

ReportDataSource* ReportDataText::currentSource() const {
  ReportDataSource* source = source_;
  // Resolved on each call, so a source set later on the band or the report is picked up.
  if (!source && band()) source = band()->dataSource();
  if (!source) source = report_->dataSource();
  return source;
}

QString ReportDataText::currentText() const {
  ReportDataSource* source = currentSource();
  if (!source || source->eof()) return {};
  return source->text(field_);
}

QString ReportSystemData::currentText() const {
  const ReportFormats& formats = reportFormats();
  const QDateTime now = report_->now();
  switch (data_) {
    case Data::PageNumber: return prefix_ + QString::number(report_->pageNumber());
    case Data::DetailNumber: return prefix_ + QString::number(report_->detailNumber());
    case Data::Date: return prefix_ + formats.date(now.date());
    case Data::Time: return prefix_ + formats.time(now.time());
    case Data::DateTime: return prefix_ + formats.dateTime(now);
  }
  return prefix_;
}

bool ReportPicture::load(const QString& path) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  image_ = reader.read();
  return !image_.isNull();
}

}  // namespace platform
