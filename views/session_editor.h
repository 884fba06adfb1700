#pragma once
// The session editor TFormEditarSesion1: a modal dialog on one session of
// the timetable (SesionEditada) and the free text of the cell it was opened
// on (TextoEditado). While the session is not placed its teacher, group and
// room can be reassigned; it steps to other sessions of the subject line or
// found by a search, splits a session of several periods, and puts, changes
// or removes the free text of the cell.

#include <QDialog>

#include "model/records.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace platform {
class DbGrid;
class DbfItemModel;
}  // namespace platform

namespace views {

class TCamposTextoLibre;
class TRejillaSesion;

class TFormEditarSesion1 : public QDialog {
  Q_OBJECT
 public:
  explicit TFormEditarSesion1(QWidget* owner = nullptr);
  ~TFormEditarSesion1() override;

  int SesionMostrada = -1;
  // The calling view's entity table and entity, and the view cell (day and
  // half-hour index within it).
  model::TRecurso* TablaEntidad = nullptr;
  int EntidadActual = 0;
  int DiaActual = 0;
  int FranjaActual = 0;

  void FormActivate();
  void PrepararEdicion();
  void TraducirTextos();
  void MostrarSesion();
  void MostrarTextoLibre();
  // The teacher, group and room combos applied to SesionMostrada while it
  // is not placed; then the type criterion from the shown session.
  void AplicarReasignaciones();

  void BCerrarClick();
  void BOtraSesionClick();
  void BOtraAsigClick();
  void BLimpiarClick();
  void BDisgregarClick();
  void BAyudaClick();
  void BOKTextosClick();
  void DataSourceAsigEditSesDataChange();

  QTabWidget* PageControl;
  QWidget *TabSesion, *TabTextoLibre;
  QLabel *labNomAsg, *labProf, *labGrup, *labAula, *labSesion, *labTipo, *labProfVar, *labAulaVar, *labses, *labdh;
  QComboBox *wwDBLookupComboDlgProfesLib, *wwDBLookupComboDlgGruposLib, *wwDBLookupComboDlgAulasLib;
  platform::DbGrid* DBGridAsig;
  TRejillaSesion* DGConex;
  QPushButton *BOtraSesion, *BLimpiar, *BBuscaSesion, *BCerrar, *BDisgregar, *BAyuda;
  TCamposTextoLibre* CamposTexto;
  QPushButton *BOKTextos, *BCancelarTextos;

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  platform::DbfItemModel* modeloAsig_ = nullptr;
  bool activado_ = false;
  int escucha_ = -1;
  // The search criteria as the last shown session left them.
  std::string criterios_[6];
};

// The editor on SesionEditada and TextoEditado (set by the caller), owned by
// owner and shown modally, with the calling view's entity table and entity
// and the cell's day and half-hour index.
void EditarSesion(QWidget* owner, model::TRecurso* tabla, int entidad, int dia, int franja);

}  // namespace views
