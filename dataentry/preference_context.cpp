/*
 * Loads the preferences editor with the context of the data-entry frame's current position.
 * CargarPrefActual branches on the active tab: the lines tab reads the current row through
 * CargarPrefLinea, the cross table asks LineaEnCeldaPGA for a line and copies it from memory, and
 * the teachers, groups and rooms tabs load the master row's abbreviation. SeguirFilaEntidad first
 * sets the editor's visibility and the record editors for the "*" row, then calls
 * RefrescarPreferencias. RefrescarPreferencias skips fills, validation and a hidden editor, loads
 * the context, and then calls CargarPreferencias.
 */
#include "dataentry/preference_context.h"

#include <QWidget>
#include <cstdlib>
#include <initializer_list>

#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "editors/preferences_form.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "services/document_flags.h"
#include "shell/main_window.h"

namespace editors {

// Stays empty until the cross table assigns it, so callers test it before calling.
std::function<int()> LineaEnCeldaPGA;

namespace {

// Every caller checks the result for null before using it.
TFormPref* Editor() { return PanelPreferencias(false); }

// The first line in index order whose identifier is id, -1 when none.
int LineaDeId(int id) {
  // Stops at MaxLineasAsig even if NumLineasAsig is larger, and an id of SinValor never matches,
  // so an unset identifier gives -1.
  for (int l = 0; l < model::NumLineasAsig && l < model::MaxLineasAsig; ++l)
    if (model::LineasAsig[l].Id == id && id != model::SinValor) return l;
  return -1;
}

// A line of memory as the context: its subject, group, teacher and first room.
void CargarLineaMemoria(TEditorPref& e, int linea) {
  // Only the first room, AULA[0], is loaded; CargarPrefLinea can instead take the room column
  // under the cursor.
  const model::TLineaAsig& l = model::LineasAsig[linea];
  e.AbrevContexto[PrefAsig] = l.ASIG;
  e.CargarLinea(linea);
  e.CargarRecurso(PrefGrup, l.GRUP);
  e.CargarRecurso(PrefProf, l.PROF);
  e.CargarRecurso(PrefAula, l.AULA[0]);
}

// Null entries are skipped, so controls that are absent can be passed.
void Habilitar(std::initializer_list<QWidget*> controles, bool si) {
  for (QWidget* c : controles)
    if (c) c->setEnabled(si);
}

}  // namespace

void CargarPrefLinea(dataentry::TMarcoDatos& m) {
  TFormPref* f = Editor();
  platform::DbfCursor* ds = m.DatasetActual;
  if (!f || !ds || !ds->isOpen() || ds->currentRow() < 0 || !ds->hasField("ASIG") || !ds->hasField("ID")) return;
  const int linea = LineaDeId(std::atoi(ds->text("ID").c_str()));
  // A row whose ID matches no line in memory loads nothing, not even its subject.
  if (linea < 0) return;
  TEditorPref& e = f->Editor;
  e.AbrevContexto[PrefAsig] = ds->text("ASIG");
  e.CargarLinea(linea);
  e.CargarRecurso(PrefGrup, ds->text("GRUP"));
  e.CargarRecurso(PrefProf, ds->text("PROF"));
  // With several rooms, the room of the column the cursor is in.
  std::string campo = "AULA0";
  // With the cursor in AULA3, campo becomes "AULA3"; in PROF or AULA7 it stays "AULA0". Without a
  // grid, the line, group and teacher are already loaded but no room is.
  if (model::AulasAlternativas) {
    if (!m.GridActual) return;
    const std::string actual = m.GridActual->currentField().toUpper().toStdString();
    if (actual.size() == 5 && actual.compare(0, 4, "AULA") == 0 && actual[4] >= '0' && actual[4] <= '4')
      campo = actual;
  }
  if (ds->hasField(campo)) e.CargarRecurso(PrefAula, ds->text(campo));
}

void CargarPrefActual(dataentry::TMarcoDatos& m) {
  TFormPref* f = Editor();
  database::TDataMod* dm = database::DataMod;
  // Returns before Reiniciar, so on the departments tab the editor keeps its previous context.
  if (!f || !dm || m.TablaMaestra == &dm->TablaDepart) return;
  TEditorPref& e = f->Editor;
  // Cleared before every load, so a tab that returns early below leaves the editor empty.
  e.Reiniciar();
  QWidget* tab = m.PestanaActiva();
  if (tab == m.TabAsig) {
    if (!m.DatasetActual || !m.GridActual) return;
    if (shell::NoNuevosNombres)
      m.ActivarComandos(dataentry::ComandoSuprimirLinea | dataentry::ComandoInsertarLinea |
                        dataentry::ComandoDuplicarLinea | dataentry::ComandoRecuperarLinea);
    CargarPrefLinea(m);
    return;
  }
  if (tab == m.TabPGA) {
    const int linea = LineaEnCeldaPGA ? LineaEnCeldaPGA() : -1;
    if (model::AccederLineaAsig(linea) && model::LineasAsig[linea].Id != model::SinValor)
      CargarLineaMemoria(e, linea);
    return;
  }
  platform::DbfCursor* maestra = m.TablaMaestra;
  // An empty or closed master table loads nothing, and the editor keeps its visibility.
  if (!m.DatasetActual || !maestra || !maestra->isOpen() || maestra->isEmpty()) return;
  const std::string abrev = maestra->text("ABREV");
  if (tab == m.TabGrupos) {
    f->show();
    e.CargarRecurso(PrefGrup, abrev);
    // The focused detail grid's line then loads its own group, teacher and room over the master's
    // group.
    if (m.DBGridAsigGrup && m.DBGridAsigGrup->hasFocus()) CargarPrefLinea(m);
  } else if (tab == m.TabProfes) {
    f->show();
    m.wwDBEditAbrevProf->setEnabled(!shell::NoNuevosNombres);
    Habilitar({m.wwDBEditNumProf, m.wwDBEditNomProf, m.wwDBEditMaxHProf, m.wwDBEditMinHProf, m.wwDBLookupDepartProf},
              true);
    e.CargarRecurso(PrefProf, abrev);
    if (m.DBGridAsigProf && m.DBGridAsigProf->hasFocus()) CargarPrefLinea(m);
    // The "*" row hides the editor and disables every record editor, undoing the enabling above.
    if (abrev == "*") {
      f->hide();
      Habilitar({m.wwDBEditAbrevProf, m.wwDBEditNumProf, m.wwDBEditNomProf, m.wwDBEditMaxHProf, m.wwDBEditMinHProf,
                 m.wwDBLookupDepartProf},
                false);
    }
  } else if (tab == m.TabAulas) {
    f->show();
    m.wwDBEditAbrevAula->setEnabled(!shell::NoNuevosNombres);
    Habilitar({m.wwDBEditNumAula, m.wwDBEditNomAula, m.wwDBEditMaxAAula, m.wwDBEditEdif}, true);
    e.CargarRecurso(PrefAula, abrev);
    if (m.DBGridAsigAula && m.DBGridAsigAula->hasFocus()) CargarPrefLinea(m);
    if (abrev == "*") {
      f->hide();
      Habilitar({m.wwDBEditAbrevAula, m.wwDBEditNumAula, m.wwDBEditNomAula, m.wwDBEditMaxAAula, m.wwDBEditEdif},
                false);
    }
  }
}

void SeguirFilaEntidad(dataentry::TMarcoDatos& m) {
  TFormPref* f = Editor();
  platform::DbfCursor* maestra = m.TablaMaestra;
  // Without an editor or an open, non-empty master, only the refresh below runs.
  if (f && maestra && maestra->isOpen() && !maestra->isEmpty()) {
    const bool indeterminado = maestra->text("ABREV") == "*";
    const QWidget* tab = m.PestanaActiva();
    if (tab == m.TabProfes) {
      f->setVisible(!indeterminado);
      m.wwDBEditAbrevProf->setEnabled(!indeterminado && !shell::NoNuevosNombres);
      Habilitar({m.wwDBEditNumProf, m.wwDBEditNomProf, m.wwDBEditMaxHProf, m.wwDBEditMinHProf, m.wwDBLookupDepartProf},
                !indeterminado);
    } else if (tab == m.TabAulas) {
      f->setVisible(!indeterminado);
      Habilitar({m.wwDBEditAbrevAula, m.wwDBEditNumAula, m.wwDBEditNomAula, m.wwDBEditMaxAAula, m.wwDBEditEdif},
                !indeterminado);
    }
  }
  RefrescarPreferencias(m);
}

void RefrescarPreferencias(dataentry::TMarcoDatos& m) {
  database::TDataMod* dm = database::DataMod;
  if (!dm || dm->LlenandoTablas || dm->Validando) return;
  TFormPref* f = Editor();
  // Once SeguirFilaEntidad has hidden the editor on a "*" row, this returns and nothing is loaded.
  if (!f || f->isHidden()) return;
  CargarPrefActual(m);
  f->CargarPreferencias();
}

}  // namespace editors
