// The record-change handlers of the frame's data sources: they keep the
// detail lines on the current teacher, group, room or connection, and copy
// an edited row into its memory record as the user types.
#include "database/data_mod.h"
#include "dataentry/core/entity_tables.h"
#include "dataentry/core/line_tables.h"
#include "dataentry/data_frame.h"
#include "editors/preference_context.h"
#include "model/tables.h"
#include "platform/db_grid.h"
#include "shell/core/document_state.h"

namespace dataentry {

namespace {

database::TDataMod& Modulo() { return *database::DataMod; }

// Bulk fills, validation walks and new rows being given their slot change
// tables on the program's behalf: the handlers stay quiet meanwhile.
bool Callados() {
  const database::TDataMod& m = Modulo();
  return m.LlenandoTablas || m.Validando || m.RegistroNuevo >= 0;
}

bool ConCambios(const platform::DbfCursor& t) {
  return t.isOpen() && (t.state() == platform::DbfState::Edit || t.state() == platform::DbfState::Insert) &&
         t.modified();
}

int IdDeFila(const platform::DbfCursor& t) {
  const std::string id = t.text("ID");
  return id.empty() ? -1 : std::atoi(id.c_str());
}

void MarcarCambios() {
  shell::ArchivoModificado = 1;
  model::DatosSinValidar = 1;
  model::CambiosSinConfirmar = 1;
}

}  // namespace

void TMarcoDatos::FiltrarDetalle() {
  database::TDataMod& m = Modulo();
  const char tipos[] = {0, 'P', 'G', 'A', 'C'};
  if (!TablaMaestra || TagAsigEstruct < 1 || TagAsigEstruct > 4) return;
  if (!TablaMaestra->isOpen()) TablaMaestra->open();
  platform::DbfCursor& e = m.TablaAsigEstruct;
  if (!e.isOpen()) e.open();
  e.setFilter(FiltroLineasEntidad(tipos[TagAsigEstruct], *TablaMaestra));
  e.setFiltered(true);
}

void TMarcoDatos::DataSourceNomAsgDataChange(platform::DbfChange) {
  if (Callados()) return;
  platform::DbfCursor& t = Modulo().TablaNomAsg;
  if (ConCambios(t)) {
    MarcarCambios();
    GuardarNombreAsig(IdDeFila(t));
  }
  MostrarPanelColor();
}

void TMarcoDatos::DataSourceProfDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  if (RecursosActuales != model::Profesores || TablaMaestra != &m.TablaProf || Callados()) return;
  if (m.TablaProf.state() == platform::DbfState::Insert) return;
  if (cambio != platform::DbfChange::Field) FiltrarDetalle();
  if (ConCambios(m.TablaProf)) {
    MarcarCambios();
    GuardarProfesor(IdDeFila(m.TablaProf));
  }
  if (cambio != platform::DbfChange::Field) editors::SeguirFilaEntidad(*this);
}

void TMarcoDatos::DataSourceGrupDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  if (RecursosActuales != model::Grupos || TablaMaestra != &m.TablaGrup || Callados()) return;
  if (m.TablaGrup.state() == platform::DbfState::Insert) return;
  if (cambio != platform::DbfChange::Field) FiltrarDetalle();
  if (ConCambios(m.TablaGrup)) {
    MarcarCambios();
    GuardarGrupo(IdDeFila(m.TablaGrup));
  }
  if (cambio != platform::DbfChange::Field) editors::SeguirFilaEntidad(*this);
}

void TMarcoDatos::DataSourceAulaDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  if (RecursosActuales != model::Aulas || TablaMaestra != &m.TablaAula || Callados()) return;
  if (m.TablaAula.state() == platform::DbfState::Insert) return;
  if (cambio != platform::DbfChange::Field) FiltrarDetalle();
  if (ConCambios(m.TablaAula)) {
    MarcarCambios();
    GuardarAula(IdDeFila(m.TablaAula));
  }
  if (cambio != platform::DbfChange::Field) editors::SeguirFilaEntidad(*this);
}

void TMarcoDatos::DataSourceAsigDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  if (GridActual != DBGridAsig || Callados() || cambio != platform::DbfChange::Field) return;
  if (!ConCambios(m.TablaAsig)) return;
  MarcarCambios();
  platform::DbfCursor* antes = DatasetActual;
  DatasetActual = &m.TablaAsig;
  GuardarLineaAsig(IdDeFila(m.TablaAsig));
  DatasetActual = antes;
}

void TMarcoDatos::DataSourceAsigEstructDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  if (GridActual != DBGridAsigProf && GridActual != DBGridAsigGrup && GridActual != DBGridAsigAula &&
      GridActual != DBGridConex)
    return;
  if (Callados() || cambio != platform::DbfChange::Field || !ConCambios(m.TablaAsigEstruct)) return;
  MarcarCambios();
  platform::DbfCursor* antes = DatasetActual;
  DatasetActual = &m.TablaAsigEstruct;
  GuardarLineaAsig(IdDeFila(m.TablaAsigEstruct));
  DatasetActual = antes;
}

void TMarcoDatos::DataSourceAsigProfDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  if (GridActual != DBGridAsigDeProf || Callados() || cambio != platform::DbfChange::Field) return;
  if (!ConCambios(m.TablaAsigProf)) return;
  MarcarCambios();
  GuardarAsigProf(IdDeFila(m.TablaAsigProf));
}

void TMarcoDatos::DataSourceConexDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  if (GridActual != DBGridConex || !TablaMaestra || Callados() || cambio == platform::DbfChange::Field) return;
  if (!m.TablaConex.isOpen() || m.TablaConex.isEmpty()) return;
  FiltrarDetalle();
  MostrarPanelConex();
}

}  // namespace dataentry
