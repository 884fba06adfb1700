// The record-change handlers of the frame's data sources: they keep the
// detail lines on the current teacher, group, room or connection, copy an
// edited row into its memory record as the user types, carry an edited
// abbreviation into the lines and teacher-subject rows that use it, and move
// the current solution view to the same entity.
#include <QAbstractButton>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableView>

#include "database/core/entity_tables.h"
#include "database/core/field_copy.h"
#include "database/core/line_tables.h"
#include "database/core/error_table.h"
#include "database/data_mod.h"
#include "editors/core/line_validation.h"
#include "dataentry/data_frame.h"
#include "dataentry/frame_helpers.h"
#include "dataentry/preference_context.h"
#include "model/connection_layout.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "shell/core/document_state.h"
#include "shell/main_window.h"
#include "views/solution_view.h"
#include "views/view_services.h"

namespace dataentry {

using platform::DbfCursor;

namespace {

// Bulk fills, validation walks and new rows being given their slot change
// tables on the program's behalf: the handlers stay quiet meanwhile.
bool Callados() {
  const database::TDataMod& m = Modulo();
  return m.LlenandoTablas || m.Validando || m.RegistroNuevo >= 0;
}

bool ConCambios(const DbfCursor& t) {
  return t.isOpen() && (t.state() == platform::DbfState::Edit || t.state() == platform::DbfState::Insert) &&
         t.modified();
}

void MarcarCambios(bool sinConfirmar) {
  shell::ArchivoModificado = 1;
  model::DatosSinValidar = 1;
  if (sinConfirmar) model::CambiosSinConfirmar = 1;
}

bool AlgunaVistaFlotante() {
  if (!shell::MainForm) return false;
  for (int i = 1; i < shell::NumMarcosSoluc; ++i)
    if (shell::MainForm->MarcosSolucEnUso[i]) return true;
  return false;
}

// Copies an abbreviation into a text area when it differs; true when it did.
bool CopiarSiDistinto(char* area, const std::string& abrev) {
  if (Texto(area, model::LongAbrev) == abrev) return false;
  CopiarTexto(area, model::LongAbrev, abrev);
  return true;
}

// An abbreviation emptied while lines or teacher-subject rows name the
// entity would leave them naming nothing: it is refused with a message and
// the row takes back the abbreviation stored in memory. True when refused.
bool RechazarAbrevVacia(DbfCursor& t, char tipo, int id, const char* guardada) {
  if (id < 0 || !Recortar(t.text("ABREV")).empty() || !guardada || !guardada[0] || !EntidadNombrada(tipo, id))
    return false;
  shell::MostrarAtencion(shell::TextoDeMensaje(
      "SAbrevEnUso", "No se puede dejar vacía la abreviatura: hay asignaturas que la usan. Puede cambiarla."));
  t.setText("ABREV", Texto(guardada, model::LongAbrev));
  return true;
}

}  // namespace

void TMarcoDatos::FiltrarDetalle() {
  database::TDataMod& m = Modulo();
  const char tipos[] = {0, 'P', 'G', 'A', 'C'};
  if (!TablaMaestra || TagAsigEstruct < 1 || TagAsigEstruct > 4) return;
  if (!TablaMaestra->isOpen()) TablaMaestra->open();
  DbfCursor& e = m.TablaAsigEstruct;
  if (!e.isOpen()) e.open();
  e.setFiltered(false);
  e.setFilter(FiltroLineasEntidad(tipos[TagAsigEstruct], *TablaMaestra));
  e.setFiltered(true);
}

// ---------------------------------------------------------------------------
// Subject names

void TMarcoDatos::DataSourceNomAsgDataChange(platform::DbfChange) {
  if (Callados()) return;
  database::TDataMod& m = Modulo();
  DbfCursor& t = m.TablaNomAsg;
  if (ConCambios(t)) {
    const int id = IdDeFila(t);
    if (id >= 0 && id < model::MaxNombresAsig && RechazarAbrevVacia(t, 'N', id, model::NombresAsig[id].ABREV)) return;
    MarcarCambios(false);
    GuardarNombreAsig(id);
    if (id >= 0 && id < model::MaxNombresAsig) {
      // The name's abbreviation goes into the lines that take it as their
      // subject or their activity, the teacher-subject rows and the
      // department lines.
      const std::string abrev = Texto(model::NombresAsig[id].ABREV);
      bool lineas = false, filas = false, depart = false;
      for (int l = 0; l < std::min(model::NumLineasAsig, model::MaxLineasAsig); ++l) {
        model::TLineaAsig& x = model::LineasAsig[l];
        if (x.Id == model::SinValor) continue;
        if (x.IndNombreAsig == id) lineas |= CopiarSiDistinto(x.ASIG, abrev);
        if (x.IndActividad == id) lineas |= CopiarSiDistinto(x.ACTIV, abrev);
      }
      if (lineas) LlenarTablaAsig();
      for (int r = 0; r < std::min(model::NumAsigProf, model::MaxAsigProf); ++r)
        if (model::AsigProfs[r].IndNombreAsig == id) filas |= CopiarSiDistinto(model::AsigProfs[r].ASIG, abrev);
      for (int r = 0; model::AsigDeparts && r < std::min(model::NumAsigDepart, model::MaxAsigDepart); ++r)
        if (model::AsigDeparts[r].Id != model::SinValor && model::AsigDeparts[r].IndNombreAsig == id)
          depart |= CopiarSiDistinto(model::AsigDeparts[r].ASIG, abrev);
      if (filas) LlenarTablaAsigProf();
      if (filas || depart) {
        model::PrepararDatos();
        LlenarTablaAsigDepart();
      }
    }
  }
  MostrarPanelColor();
}

// ---------------------------------------------------------------------------
// Teachers, groups and rooms

// The three entity handlers share their steps; tipo 'P', 'G' or 'A'.
static void CambioEntidad(TMarcoDatos& f, char tipo, platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  DbfCursor& t = tipo == 'P' ? m.TablaProf : tipo == 'G' ? m.TablaGrup : m.TablaAula;
  model::TRecurso* recursos = tipo == 'P' ? model::Profesores : tipo == 'G' ? model::Grupos : model::Aulas;
  if (f.RecursosActuales != recursos || f.TablaMaestra != &t || Callados()) return;
  if (t.state() == platform::DbfState::Insert) return;
  const int id = IdDeFila(t);
  (void)cambio;
  f.FiltrarDetalle();
  if (tipo == 'G' && m.TablaAsigEstruct.isOpen()) m.TablaAsigEstruct.first();
  if (m.Sincronizando) return;
  f.SincronizarVistaEntidad(tipo);
  model::PrepararDatos();
  if (ConCambios(t) && id >= 0 && id < model::MaxProfesores && RechazarAbrevVacia(t, tipo, id, recursos[id].ABREV))
    return;
  if (ConCambios(t)) {
    {
      struct Llenando {
        Llenando() { Modulo().LlenandoTablas = 1; }
        ~Llenando() { Modulo().LlenandoTablas = 0; }
      } llenando;
      MarcarCambios(false);
      // The abbreviation the lines knew, for the rooms they name by text.
      const std::string anterior =
          id >= 0 && id < model::MaxProfesores ? Texto(recursos[id].ABREV) : std::string();
      if (tipo == 'P')
        f.GuardarProfesor(id);
      else if (tipo == 'G')
        f.GuardarGrupo(id);
      else
        f.GuardarAula(id);
      if (id >= 0 && id < model::MaxProfesores) {
        // The abbreviation goes into the lines (and, for teachers, the
        // teacher-subject and department slots) that name this entity; a
        // line with several rooms names each by its text alone.
        const std::string abrev = Texto(recursos[id].ABREV);
        bool lineas = false, filas = false;
        for (int l = 0; l < std::min(model::NumLineasAsig, model::MaxLineasAsig); ++l) {
          model::TLineaAsig& x = model::LineasAsig[l];
          if (x.Id == model::SinValor) continue;
          if (tipo == 'P' && x.IndProfesor == id) lineas |= CopiarSiDistinto(x.PROF, abrev);
          if (tipo == 'G' && x.IndGrupo == id) lineas |= CopiarSiDistinto(x.GRUP, abrev);
          if (tipo == 'A' && x.IndAula == id) lineas |= CopiarSiDistinto(x.AULA[0], abrev);
          if (tipo == 'A' && !anterior.empty() && anterior != abrev)
            for (auto& a : x.AULA)
              if (Texto(a) == anterior) lineas |= CopiarSiDistinto(a, abrev);
        }
        if (lineas) {
          platform::DbfCursor* detalle = f.DatasetActual;
          f.LlenarTablaAsig();
          if (detalle && !detalle->isOpen()) detalle->open();
        }
        if (tipo == 'P') {
          bool depart = false;
          for (int r = 0; r < std::min(model::NumAsigProf, model::MaxAsigProf); ++r)
            for (int k = 0; k < model::MaxProfesAsig; ++k)
              if (model::AsigProfs[r].IndPR[k] == id) filas |= CopiarSiDistinto(model::AsigProfs[r].PR[k], abrev);
          for (int r = 0; model::AsigDeparts && r < std::min(model::NumAsigDepart, model::MaxAsigDepart); ++r)
            for (int k = 0; k < model::MaxProfesAsig; ++k)
              if (model::AsigDeparts[r].Id != model::SinValor && model::AsigDeparts[r].IndPR[k] == id)
                depart |= CopiarSiDistinto(model::AsigDeparts[r].PR[k], abrev);
          if (filas) f.LlenarTablaAsigProf();
          if (filas || depart) f.LlenarTablaAsigDepart();
          filas = filas || depart;
        }
        if (lineas || filas) model::PrepararDatos();
      }
    }
    // The detail follows the new abbreviation.
    f.FiltrarDetalle();
    f.RenumerarN();
  }
  f.FilaEntidadCambiada(tipo);
}

void TMarcoDatos::DataSourceProfDataChange(platform::DbfChange cambio) { CambioEntidad(*this, 'P', cambio); }
void TMarcoDatos::DataSourceGrupDataChange(platform::DbfChange cambio) { CambioEntidad(*this, 'G', cambio); }
void TMarcoDatos::DataSourceAulaDataChange(platform::DbfChange cambio) { CambioEntidad(*this, 'A', cambio); }

// The row-change work, once per new current record of the entity table.
void TMarcoDatos::FilaEntidadCambiada(char tipo) {
  database::TDataMod& m = Modulo();
  DbfCursor& t = tipo == 'P' ? m.TablaProf : tipo == 'G' ? m.TablaGrup : m.TablaAula;
  int& recordado = tipo == 'P' ? registroProf_ : tipo == 'G' ? registroGrup_ : registroAula_;
  const int registro = static_cast<int>(t.recNo());
  if (registro == recordado) return;
  recordado = registro;
  DBGridAsigEstructExit();
  // The preferences editor hides on the "*" row (the lines of an
  // indeterminate teacher or room have no preferences) with the row's
  // editors, and follows any other row.
  editors::SeguirFilaEntidad(*this);
  if (tipo == 'P') ListarAsigProf();
}

// ---------------------------------------------------------------------------
// The solution view follows the frame

void TMarcoDatos::SincronizarVistaEntidad(char tipo) {
  views::TMarcoSoluc* v = views::VistaActual();
  if (!v || !v->PageControl || !shell::MainForm || !shell::MainForm->CBSincro ||
      !shell::MainForm->CBSincro->isChecked() || AlgunaVistaFlotante())
    return;
  database::TDataMod& m = Modulo();
  QWidget* tab = tipo == 'P' ? v->TabProfe : tipo == 'G' ? v->TabGrupo : v->TabAula;
  DbfCursor* propia = tipo == 'P' ? v->TablaProf.get() : tipo == 'G' ? v->TablaGrup.get() : v->TablaAula.get();
  DbfCursor& marco = tipo == 'P' ? m.TablaProf : tipo == 'G' ? m.TablaGrup : m.TablaAula;
  if (v->PageControl->currentWidget() != tab || !propia || !propia->isOpen() || !marco.isOpen() || marco.isEmpty())
    return;
  const std::string abrev = marco.text("ABREV");
  if (abrev == "*") return;
  m.Sincronizando = 1;
  try {
    propia->setIndexName("ABREV");
    propia->findKey({abrev});
  } catch (const platform::DbfError&) {
  }
  m.Sincronizando = 0;
}

void SincronizarVista(shell::TVentanaPrincipal&) {
  TMarcoDatos* f = MarcoDatos;
  if (!f) return;
  QWidget* p = f->PestanaActiva();
  if (p == f->TabProfes)
    f->SincronizarVistaEntidad('P');
  else if (p == f->TabGrupos)
    f->SincronizarVistaEntidad('G');
  else if (p == f->TabAulas)
    f->SincronizarVistaEntidad('A');
}

// ---------------------------------------------------------------------------
// Lines, teacher-subject rows and connections

namespace {

// After a line was stored: the derived structures of the connection that
// the connections tab shows are rebuilt.
void PrepararConexionActual() {
  DbfCursor& c = Modulo().TablaConex;
  if (!c.isOpen() || c.isEmpty()) return;
  long n = 0;
  if (!LeerEntero(c.text("ABREV"), n) || n < 1 || n > 999) return;
  model::ConexionARedistribuir = static_cast<int>(n);
  model::PrepararDatos();
  model::ConexionARedistribuir = model::SinValor;
}

}  // namespace

// When the error list names the line, its rows there give way to what it
// holds now, so that a mended line leaves the list.
void TMarcoDatos::RevisarErroresLinea(int id) {
  const int errores = database::HayErrores;
  editors::RevisarLineaAsig(id);
  if (database::HayErrores != errores) AjustarVistaErrores();
  gridErrores->viewport()->update();
}

void TMarcoDatos::DataSourceAsigDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  // A row typed into is stored at once, also while it is still new.
  if (GridActual != DBGridAsig || Callados() || cambio != platform::DbfChange::Field) return;
  if (!ConCambios(m.TablaAsig)) return;
  MarcarCambios(true);
  platform::DbfCursor* antes = DatasetActual;
  DatasetActual = &m.TablaAsig;
  GuardarLineaAsig(IdDeFila(m.TablaAsig));
  DatasetActual = antes;
  PrepararConexionActual();
  RevisarErroresLinea(IdDeFila(m.TablaAsig));
}

void TMarcoDatos::DataSourceAsigEstructDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  if (GridActual != DBGridAsigProf && GridActual != DBGridAsigGrup && GridActual != DBGridAsigAula &&
      GridActual != DBGridConex)
    return;
  if (Callados() || cambio != platform::DbfChange::Field || !ConCambios(m.TablaAsigEstruct)) return;
  MarcarCambios(true);
  platform::DbfCursor* antes = DatasetActual;
  DatasetActual = &m.TablaAsigEstruct;
  GuardarLineaAsig(IdDeFila(m.TablaAsigEstruct));
  DatasetActual = antes;
  PrepararConexionActual();
  RevisarErroresLinea(IdDeFila(m.TablaAsigEstruct));
  if (GridActual == DBGridConex) RefrescarPanelConex();
}

void TMarcoDatos::DataSourceAsigProfDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  if (GridActual != DBGridAsigDeProf || m.LlenandoTablas || m.Validando || cambio != platform::DbfChange::Field)
    return;
  if (!ConCambios(m.TablaAsigProf)) return;
  MarcarCambios(true);
  GuardarAsigProf(IdDeFila(m.TablaAsigProf));
}

void TMarcoDatos::DataSourceConexDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  if (GridActual != DBGridConex || !TablaMaestra || Callados() || cambio == platform::DbfChange::Field) return;
  if (!m.TablaConex.isOpen() || m.TablaConex.isEmpty()) return;
  FiltrarDetalle();
  OrdenarDetalle(OrdenConex);
  m.TablaAsigEstruct.first();
  model::PrepararDatos();
  DBGridAsigEstructExit();
  MostrarPanelConex();
}

}  // namespace dataentry
