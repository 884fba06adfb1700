#pragma once
// The master-detail printouts of the data-entry frame: TFormEstructPr lists
// every teacher, group or room on a page of its own with its subject lines;
// TFormConexPrint every connection with the lines connected in it (by
// NCONFLEX for a flexible connection, else by NCON).

#include <QString>
#include <map>
#include <memory>
#include <string>

#include "platform/core/dbf_cursor.h"
#include "printing/session_list_report.h"

namespace printing {

class TFormEstructPr : public TListadoBase {
 public:
  // clase: 1 teachers, 2 groups, 3 rooms (the data-entry tab on screen).
  TFormEstructPr(int clase, QWidget* owner = nullptr);
  ~TFormEstructPr();
  TFormEstructPr(const TFormEstructPr&) = delete;
  TFormEstructPr& operator=(const TFormEstructPr&) = delete;

  int Clase = 1;
  std::unique_ptr<platform::DbfCursor> Table1, Table2;
  platform::ReportBand* BandaLineas = nullptr;
  platform::ReportLabel* QRLabel3 = nullptr;
  platform::ReportExpressionText *QRExprAbrev = nullptr, *QRExprNombre = nullptr;

  void FormCreate(QWidget* owner);
  void QRBeforePrint(bool&);

 private:
  std::unique_ptr<platform::DbfReportSource> fuente1_, fuente2_;
  std::map<std::string, QString> nombresAsig_;  // the subject names by abbreviation (NomAsg)
};

class TFormConexPrint : public TListadoBase {
 public:
  explicit TFormConexPrint(QWidget* owner = nullptr);
  ~TFormConexPrint();
  TFormConexPrint(const TFormConexPrint&) = delete;
  TFormConexPrint& operator=(const TFormConexPrint&) = delete;

  std::unique_ptr<platform::DbfCursor> Table1, Table2;
  platform::ReportBand* BandaLineas = nullptr;
  platform::ReportLabel *QRLabel2 = nullptr, *QRLabel3 = nullptr;

  void FormCreate(QWidget* owner);
  // Opens and closes the two tables around the preview (the print command's part).
  bool AbrirTablas();
  void CerrarTablas();
  void QRBand1BeforePrint(bool& print);

 private:
  std::unique_ptr<platform::DbfReportSource> fuente1_, fuente2_;
};

}  // namespace printing
