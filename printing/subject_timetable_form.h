#pragma once
// The subject timetable: TFormSelecAsig, the dialog in which the user picks
// a subject (menu Soluciones, "Horario por asignatura"), whose OK fills the
// table "horarioasig.dbf" in the start folder and previews
// TFormHorarioPorAsig, the report of that table: one row per period, one
// column per day (the first five), a line per session.

#include <QDialog>
#include <QString>
#include <memory>

#include "platform/report.h"

class QLabel;
class QPushButton;

namespace platform {
class DbLookup;
class DbLookupCombo;
class DbfCursor;
class DbfDatabase;
class DbfReportSource;
}  // namespace platform

namespace printing {

class TFormSelecAsig : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSelecAsig(QWidget* owner = nullptr);
  ~TFormSelecAsig() override;

  QLabel* LSelecAsig = nullptr;
  platform::DbLookup* LookupNomAsg = nullptr;
  platform::DbLookupCombo* wwDBLookupComboDlgNomAsg = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancel = nullptr;

  QString NombreAsignatura;  // the chosen subject's name
  int MaxSesionesCelda = 0;  // the most sessions of the subject in one cell

  // Fills the table and previews the report; closes the dialog with OK.
  void BOKClick();
};

class TFormHorarioPorAsig {
 public:
  // The report over the table in the database's folder, titled for the
  // dialog's subject, each session line 10 pixels high.
  TFormHorarioPorAsig(const TFormSelecAsig& dialogo, platform::DbfDatabase& db);
  ~TFormHorarioPorAsig();
  TFormHorarioPorAsig(const TFormHorarioPorAsig&) = delete;
  TFormHorarioPorAsig& operator=(const TFormHorarioPorAsig&) = delete;

  platform::Report QR;
  platform::ReportBand *BandaTitulo = nullptr, *BandaDetalle = nullptr;
  platform::ReportLabel *LabelTitulo = nullptr, *LabelCentro = nullptr, *QRLabel7 = nullptr;
  platform::ReportLabel* QRLabelDia[5] = {};
  platform::ReportDataText* QRDBText[6] = {};  // Hora, then Dia1..Dia5
  platform::ReportPicture* QRImage1 = nullptr;

 private:
  std::unique_ptr<platform::DbfCursor> Table1;
  std::unique_ptr<platform::DbfReportSource> fuente_;
};

// The menu command: the dialog, shown modally.
void MostrarHorarioAsignatura(QWidget* owner);

}  // namespace printing
