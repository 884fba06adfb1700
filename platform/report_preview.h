#pragma once
// The report preview: a dialog, maximised, that shows the laid-out pages at
// 100 % with page navigation, zoom, print (which runs the report again, as
// the printed copy must reflect a fresh run) and export to every format of
// report_export.h. Controls carry object names for tests: "firstPage",
// "previousPage", "nextPage", "lastPage", "zoomIn", "zoomOut", "zoom100",
// "print", "export", "close", and the label "pageLabel".

#include <QDialog>

class QLabel;
class QScrollArea;

namespace platform {

class Report;
class ReportPageView;

class ReportPreview : public QDialog {
  Q_OBJECT
 public:
  // The preview opens maximised; show it through execModal.
  explicit ReportPreview(Report& report, QWidget* parent = nullptr);

  // The report shown (its recording holds the pages laid out).
  Report& report() const { return report_; }
  int currentPage() const { return page_; }  // 0-based
  int pageCount() const;
  void setPage(int page);
  int zoom() const { return zoom_; }  // percent
  void setZoom(int percent);
  // The widget that paints the current page (for screenshots).
  QWidget* pageView() const;

  // The toolbar's actions, callable directly.
  void printReport();
  void exportReport();

 private:
  void refresh();

  Report& report_;
  int page_ = 0;
  int zoom_ = 100;
  ReportPageView* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* pageLabel_ = nullptr;
};

}  // namespace platform
