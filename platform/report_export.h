#pragma once
// Export of a laid-out report (its recording) to document files. Picture
// formats write one file per page: page 1 to the given path, page n to
// "<name>_<n>.<ext>" beside it. Every file is written atomically: a failed
// export leaves an existing file as it was.

#include <QString>
#include <optional>
#include <vector>

#include "platform/report_recording.h"

namespace platform {

enum class ExportFormat { Pdf, Rtf, Html, Xhtml, Xlsx, Text, Dif, Sylk, Csv, Jpeg, Bmp, Svg };

struct ExportFormatInfo {
  ExportFormat format;
  QString description;  // for the save dialog
  QString extension;    // without the dot, lower case
};

// In the order the save dialog lists them.
const std::vector<ExportFormatInfo>& exportFormats();
// The format whose extension the path has (ignoring case).
std::optional<ExportFormat> exportFormatForPath(const QString& path);
// "PDF (*.pdf)|*.pdf|..." pairs for the file dialog.
QString exportFilter();

// The file of a page of a picture export (page counts from 1).
QString exportPagePath(const QString& path, int page);

// Writes the document; on failure returns false and says why in error.
bool exportReport(const ReportDocument& document, ExportFormat format, const QString& path,
                  QString* error = nullptr);

}  // namespace platform
