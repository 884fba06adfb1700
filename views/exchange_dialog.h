#pragma once
// The dialog TFormIntercambiar of the exchange command: on "Días y horas"
// two bands of the timetable (a day and hour, a whole day or one hour of
// every day) with the teacher, group and room filters; on "Profesores" two
// subject lines whose teachers swap. OK on the first tab closes with 1, on
// the second with 6.

#include <QDialog>

#include "model/records.h"
#include "views/core/session_exchange.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace views {

class TFormIntercambiar : public QDialog {
  Q_OBJECT
 public:
  // tabla and entidad: the timetable the calling view shows; its kind's
  // band filter starts with the entity's abbreviation.
  TFormIntercambiar(const model::TRecurso* tabla, int entidad, QWidget* owner = nullptr);

  void FormActivate();
  void TabDiasHorasEnter();
  void TabTextoLibreEnter();

  // What the dialog holds as the exchange reads it: days and hours 0-based
  // (-1 the whole band), texts trimmed to 10 characters in code page 1252.
  TBandas Bandas() const;
  TLineaTexto Linea1() const;
  TLineaTexto Linea2() const;

  QTabWidget* PageControl;
  QWidget *TabDiasHoras, *TabTextoLibre;
  QLabel *LDia1, *LHora1, *Lcon, *LDia2, *LHora2, *LTexto, *LPara, *LProf1, *LGrupo1, *LAula1;
  QSpinBox *EdDia1, *EdHora1, *EdDia2, *EdHora2;
  QComboBox *wwDBLookupComboDlgProfes, *wwDBLookupComboDlgGrupos, *wwDBLookupComboDlgAulas;
  QPushButton *BOKdh, *BCancelardh;
  QLabel *LAsignatura1, *LGrupo2, *LdeProfesor1, *Lcon2, *LAsignatura2, *LGrupo, *LdeProfesor2;
  QComboBox *wwDBLookupComboDlgNomAsg1, *wwDBLookupComboDlgGrupos1, *wwDBLookupComboDlgProfes1;
  QComboBox *wwDBLookupComboDlgNomAsg2, *wwDBLookupComboDlgGrupos2, *wwDBLookupComboDlgProfes2;
  QPushButton *BOKProfes, *BCancelarProfes;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void TitulosListas();
  const model::TRecurso* tabla_;
  int entidad_;
  bool activado_ = false;
};

}  // namespace views
