// The departments tab of the frame: the department shown, its lines and
// teachers, totals, marking, and the building of subject lines from the
// department lines and back.
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <filesystem>
#include <optional>

#include "database/core/error_table.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "dataentry/frame_helpers.h"
#include "editors/core/data_validation.h"
#include "interchange/core/department_exchange.h"
#include "interchange/core/department_lines.h"
#include "interchange/core/department_table.h"
#include "interchange/core/import_rows.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/ui_services.h"
#include "platform/db_grid.h"
#include "platform/db_search_dialog.h"
#include "platform/qt_text.h"
#include "services/failure_texts.h"
#include "services/translation.h"
#include "shell/core/document_state.h"

namespace dataentry {

using platform::DbfCursor;

namespace {

// The department shown: the current row of Depart.dbf, empty without one.
std::string DepartamentoActual() {
  DbfCursor& d = Modulo().TablaDepart;
  if (!d.isOpen() || d.isEmpty() || d.eof()) return {};
  return d.text("DEP");
}

// Subject lines a rebuild or a send could not take, said by their count.
void AvisarLineasNoAnadidas(const interchange::ResultadoConstruirDepart& r) {
  if (r.sinRegistro > 0)
    shell::MostrarAtencion(editors::TextoValidacion(
        "SDepartLleno", "No caben más líneas de departamento: %d asignaturas no se han añadido",
        {static_cast<long long>(r.sinRegistro)}));
  if (r.sinSitio > 0)
    shell::MostrarAtencion(editors::TextoValidacion(
        "SDepartGruposLlenos", "La lista de grupos está llena: %d asignaturas no se han añadido",
        {static_cast<long long>(r.sinSitio)}));
}

// The exchange's warnings carry a fixed caption.
void AvisoIntercambio(const std::string& texto) {
  platform::ui().messageBox(texto, platform::utf8ToCp1252("Atención"), platform::MessageIcon::Exclamation,
                            platform::Buttons::Ok);
}

std::optional<std::string> ElegirCarpeta(const char* clave, const char* defecto) {
  platform::FileDialogRequest r;
  r.chooseFolder = true;
  r.title = shell::TraducirTexto(clave, defecto);
  return platform::ui().fileDialog(r);
}

// A file that could not be copied is said, never reported as done.
bool CopiasHechas(const std::vector<std::string>& fallidos) {
  if (fallidos.empty()) return true;
  AvisoIntercambio(editors::TextoValidacion("SNoCopiaDepart", "No se ha podido copiar el archivo %s.",
                                            {platform::utf8ToCp1252(fallidos.front())}));
  return false;
}

}  // namespace

// Returns at once when the department grid is already current, so showing the tab again keeps the
// department shown instead of going back to the first one.
void TMarcoDatos::TabDepartShow() {
  if (GridActual == DBGridAsigDepart) return;
  database::TDataMod& m = Modulo();
  // A department list without rows gets the department of teachers
  // without one.
  if (!m.TablaDepart.isOpen()) m.TablaDepart.open();
  if (m.TablaDepart.isEmpty()) {
    m.TablaDepart.append();
    m.TablaDepart.setText("DEP", "-");
    // When the placeholder row cannot be posted, cancel drops the pending append so the table is
    // not left in insert state.
    if (!m.TablaDepart.post()) m.TablaDepart.cancel();
  }
  DesactivarEdicion();
  OcultarPaneles();
  GridActual = DBGridAsigDepart;
  // The data-change handlers return early while Validando is set, so the opening, first, next and
  // filtering below do not set them off; it is cleared only at the end.
  m.Validando = 1;
  if (!m.TablaAsigDepart.isOpen()) m.TablaAsigDepart.open();
  DatasetActual = &m.TablaAsigDepart;
  TablaMaestra = &m.TablaDepart;
  m.TablaDepart.first();
  // "-" comes first in the index; another department is the one to show.
  if (m.TablaDepart.text("DEP") == "-" && m.TablaDepart.recordCount() > 1) m.TablaDepart.next();
  DBGridAsigDepart->setEnabled(true);
  // Filtering comes after the cursor is placed, so the lines and teachers are those of the
  // department just chosen.
  FiltrarDepartamento();
  DBGridAsigDepart->setCurrentField("NHORAS");
  m.Validando = 0;
}

void TMarcoDatos::FiltrarDepartamento() {
  database::TDataMod& m = Modulo();
  // The name is compared as a value, so any character in it is just text.
  const platform::DbfFilter filtro = interchange::FiltroDepartamento(DepartamentoActual());
  DbfCursor& t = m.TablaAsigDepart;
  if (!t.isOpen()) t.open();
  EscribirPendiente(t);
  // Filtering is switched off, the filter replaced and switched on again, so the new filter is
  // applied afresh even when one was already active.
  t.setFiltered(false);
  t.setFilter(filtro);
  t.setFiltered(true);
  // The department tab's chosen order field is used, or "N" when none has been chosen yet.
  OrdenarYRenumerar(t, CampoOrden[OrdenDepart].empty() ? std::string("N") : CampoOrden[OrdenDepart]);
  // The teachers list is closed while its filter changes and is opened again with the department's
  // filter already in place.
  m.TablaProfList.close();
  m.TablaProfList.setFiltered(false);
  m.TablaProfList.setFilter(filtro);
  m.TablaProfList.setFiltered(true);
  m.TablaProfList.open();
  // Totals come last, after both tables show the new department.
  CalcularTotalesDepart();
}

void TMarcoDatos::CalcularTotalesDepart() {
  database::TDataMod& m = Modulo();
  const std::string dep = DepartamentoActual();
  // This label also serves DataSourceDepartDataChange, which compares it with the current
  // department to tell whether a row move changed the department.
  LDepartDepart2->setText(platform::fromCp1252(dep));
  LNumProfDepart2->setText(QString::number(interchange::ContarProfesoresDepart(dep)));
  // THORAS is rewritten in each row: the handlers stay quiet meanwhile.
  const int validando = m.Validando;
  m.Validando = 1;
  const double total = interchange::CalcularTotalesDepart(m.TablaAsigDepart);
  m.Validando = validando;
  // The total is formatted with the user's locale, so decimals follow the local separator.
  LTotalHorasDepart2->setText(QLocale().toString(total));
}

void TMarcoDatos::DataSourceDepartDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  // Only row moves of the department list count here, not field edits, and none while tables are
  // being filled, validation is running or another grid is current.
  if (m.LlenandoTablas || m.Validando || GridActual != DBGridAsigDepart || cambio == platform::DbfChange::Field)
    return;
  if (!m.TablaDepart.isOpen() || m.TablaDepart.isEmpty()) return;
  // A move that leaves the same department current, for example "A" to "A", changes nothing, so
  // the lines are not filtered again.
  if (LDepartDepart2->text() == platform::fromCp1252(DepartamentoActual())) return;
  FiltrarDepartamento();
}

void TMarcoDatos::DataSourceAsigDepartDataChange(platform::DbfChange cambio) {
  database::TDataMod& m = Modulo();
  DbfCursor& t = m.TablaAsigDepart;
  // The opposite of the department handler: only field changes in the lines grid are handled.
  if (m.LlenandoTablas || m.Validando || GridActual != DBGridAsigDepart || cambio != platform::DbfChange::Field)
    return;
  // Only a row that is being edited or inserted and really holds a change is stored; a plain
  // browse change is ignored.
  if (!t.isOpen() || (t.state() != platform::DbfState::Edit && t.state() != platform::DbfState::Insert) ||
      !t.modified())
    return;
  shell::ArchivoModificado = 1;
  model::DatosSinValidar = 1;
  model::CambiosSinConfirmar = 1;
  // The line is stored by its record ID, which stays the same when the numbering or order moves
  // the row.
  GuardarAsigDepart(IdDeFila(t));
}

void TMarcoDatos::DBGridAsigDepartEnter() {
  DesactivarEdicion();
  // An empty department starts its first line.
  if (DatasetActual && DatasetActual->isOpen() && DatasetActual->isEmpty() &&
      DatasetActual->state() == platform::DbfState::Browse)
    DatasetActual->edit();
  // The line commands are enabled while the grid has the focus; DBGridAsigDepartExit disables the
  // clipboard, recover and send commands.
  ActivarComandos(ComandoSuprimirLinea | ComandoInsertarLinea | ComandoDuplicarLinea);
}

void TMarcoDatos::DBGridAsigDepartExit() {
  if (GridActual) {
    // Leaving the grid drops its row selection and repaints, so no stale selection is shown.
    GridActual->clearRowSelection();
    GridActual->viewport()->update();
  }
  DesactivarComandos(ComandoPegar | ComandoCortar | ComandoCopiar | ComandoRecuperarLinea | ComandoEnviarDepart);
}

void TMarcoDatos::BMarcarDepartClick() { interchange::MarcarLineasDepart(Modulo().TablaAsigDepart, true); }
void TMarcoDatos::BDesmarcarDepartClick() { interchange::MarcarLineasDepart(Modulo().TablaAsigDepart, false); }

void TMarcoDatos::BCrearAsignaturasClick() {
  // The department lines are stored before the subjects are built from them.
  GuardarAsigDeparts();
  const interchange::ResultadoCrearAsig r = interchange::CrearAsignaturasDepart(DepartamentoActual().c_str());
  // The error view is adjusted even when the build fails, so the errors it found can be seen.
  AjustarVistaErrores();
  // With errors, or with no line built, nothing is refilled and no modification is flagged.
  if (r.errores || r.lineas == 0) return;
  shell::ArchivoModificado = 1;
  model::DatosSinValidar = 1;
  LlenarTablaAsig();
  LlenarTablaAsigProf();
  shell::MostrarInformacion(shell::TraducirTexto("SProcesoFin", "Proceso terminado"));
}

void TMarcoDatos::BReconstruirDepartClick() {
  GuardarAsigDeparts();
  const interchange::ResultadoConstruirDepart r =
      interchange::ConstruirLineasDepart("", DepartamentoActual().c_str(), {});
  LlenarTablaAsigDepart();
  shell::ArchivoModificado = 1;
  // The table is refilled first, then filtered again to the department shown.
  FiltrarDepartamento();
  AvisarLineasNoAnadidas(r);
}

void TMarcoDatos::MEnviaraDepartClick() {
  database::TDataMod& m = Modulo();
  if (!m.TablaDepart.isOpen()) m.TablaDepart.open();
  // A cancelled search dialog sends nothing; the department is read after it, so it names the row
  // the dialog left current.
  if (!wwSearchDialogDepart->execute()) return;
  const std::string dep = DepartamentoActual();
  // The selected rows' IDs name subject lines, as the line grids hold them.
  std::vector<int> ids;
  if (GridActual && DatasetActual && DatasetActual->isOpen()) {
    DbfCursor& t = *DatasetActual;
    // The current row is saved so that the walk over the selection can put the cursor back where
    // it was; a null bookmark means there was none to restore.
    const platform::DbfBookmark actual = t.bookmark();
    t.disableControls();
    for (const platform::DbfBookmark& b : GridActual->selectedRows())
      if (t.gotoBookmark(b)) ids.push_back(t.asInt("ID"));
    if (!actual.isNull()) t.gotoBookmark(actual);
    t.enableControls();
  }
  GuardarAsigDeparts();
  const interchange::ResultadoConstruirDepart r = interchange::ConstruirLineasDepart(dep.c_str(), "", ids);
  // When the selection exceeds MaxLineasSeleccionadas the whole send is refused and no table is
  // refilled.
  if (r.rechazado) {
    shell::MostrarAtencion(editors::TextoValidacion(
        "SDemaSelecDepart", "Demasiadas líneas seleccionadas (más de %d): no se ha enviado ninguna",
        {static_cast<long long>(interchange::MaxLineasSeleccionadas)}));
    return;
  }
  LlenarTablaAsigDepart();
  shell::ArchivoModificado = 1;
  // A send can start from another grid, and only the department grid needs its filter applied
  // again.
  if (GridActual == DBGridAsigDepart) FiltrarDepartamento();
  AvisarLineasNoAnadidas(r);
}

void TMarcoDatos::BExportarDepartClick() {
  database::TDataMod& m = Modulo();
  database::VaciarErrores();
  AjustarVistaErrores();
  GuardarAsigDeparts();
  const std::string carpeta = m.DatabaseDepart.folder();
  try {
    // The tables are written before a destination is asked for, so a write failure stops before
    // the dialog opens.
    interchange::EscribirTablasDepart(DepartamentoActual());
  } catch (const platform::DbfError& e) {
    AvisoIntercambio(shell::TextoExcepcion(std::current_exception()));
    return;
  }
  const std::optional<std::string> destino = ElegirCarpeta("SSelecDestino", "Seleccione un destino");
  if (!destino) return;
  // The departments folder under any spelling (case, a closing separator, a
  // link) is the folder itself: copying onto it would overwrite the tables
  // with themselves.
  if (interchange::MismaCarpeta(*destino, carpeta)) {
    AvisoIntercambio(shell::TraducirTexto("SNoExpCarpeta", "No se puede exportar a esta carpeta."));
    return;
  }
  // The export copies with false as the third argument, the import with true.
  if (!CopiasHechas(interchange::CopiarArchivosDepart(carpeta, *destino, false))) return;
  shell::MostrarInformacion(shell::TraducirTexto("SProcesoFin", "Proceso terminado"));
}

void TMarcoDatos::BImportarDepartClick() {
  database::TDataMod& m = Modulo();
  database::VaciarErrores();
  AjustarVistaErrores();
  const std::string carpeta = m.DatabaseDepart.folder();
  const std::optional<std::string> origen = ElegirCarpeta("SSelecOrigen", "Seleccione un origen");
  const char* sinDatos = "No hay datos para importar";
  // Without a chosen origin, the departments folder's own tables are read when it has any.
  if (origen) {
    if (!interchange::HayTablasDepart(*origen)) {
      AvisoIntercambio(shell::TraducirTexto("SNoDatosImport", sinDatos));
      return;
    }
    // The departments folder chosen as origin already holds its tables.
    if (!interchange::MismaCarpeta(*origen, carpeta)) {
      std::error_code ec;
      // The error_code overload keeps a failure to create the folder from throwing here.
      std::filesystem::create_directories(carpeta, ec);
      if (!CopiasHechas(interchange::CopiarArchivosDepart(*origen, carpeta, true))) return;
    }
  } else if (!interchange::HayTablasDepart(carpeta)) {
    AvisoIntercambio(shell::TraducirTexto("SNoDatosImport", sinDatos));
    return;
  }
  int contador = 0;
  // Both a table error and a refused import are shown and stop before any flag is set.
  try {
    contador = interchange::LeerTablasDepart(DepartamentoActual());
  } catch (const platform::DbfError& e) {
    AvisoIntercambio(shell::TextoExcepcion(std::current_exception()));
    return;
  } catch (const interchange::TImportacionRechazada& e) {
    AvisoIntercambio(shell::TextoExcepcion(std::current_exception()));
    return;
  }
  // Zero rows read for the department shown is reported as no data, and nothing is marked
  // modified.
  if (contador == 0) {
    AvisoIntercambio(shell::TraducirTexto("SNoDatosDepart", "No hay datos de este departamento."));
    return;
  }
  shell::ArchivoModificado = 1;
  model::DatosSinValidar = 1;
  model::CambiosSinConfirmar = 1;
  // Only the totals are recalculated; the filter is not applied again here.
  CalcularTotalesDepart();
  shell::MostrarInformacion(shell::TraducirTexto("SProcesoFin", "Proceso terminado"));
}

}  // namespace dataentry
