// Behaviour shared by the data grids of the data-entry frame: a click on a
// column title reorders the tab's rows by that column for good (renumbered,
// stored into memory and validated again), the title of the ordering column
// is red, Ctrl and Shift clicks build a selection of rows for the editing
// commands, and the line grids paint their cells in the colours of their
// subject and connection. Also the lookup combos of the grids: the subject
// catalogue that narrows the subjects to the line's level and course, the
// activity lists, and the subject name that stays an activity while a line
// uses it.
#include <QAbstractButton>
#include <QMenu>
#include <algorithm>

#include "database/core/entity_tables.h"
#include "database/core/error_table.h"
#include "database/core/field_copy.h"
#include "dataentry/data_frame.h"
#include "dataentry/frame_helpers.h"
#include "editors/core/data_validation.h"
#include "editors/core/line_validation.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/dbf_item_model.h"
#include "shell/core/document_state.h"

namespace dataentry {

using platform::DbfCursor;
using platform::DbfFilter;
using platform::DbGrid;

int TMarcoDatos::OrdenPestana() const {
  QWidget* p = PestanaActiva();
  if (p == TabNomAsg) return OrdenNomAsg;
  if (p == TabAsigProf) return OrdenAsigProf;
  if (p == TabAsig || p == TabPGA) return OrdenAsig;
  if (p == TabProfes) return OrdenProf;
  if (p == TabGrupos) return OrdenGrup;
  if (p == TabAulas) return OrdenAula;
  if (p == TabConex) return OrdenConex;
  if (p == TabDepart) return OrdenDepart;
  return -1;
}

void TMarcoDatos::ConectarGrids() {
  database::TDataMod& m = Modulo();
  const std::pair<platform::DbfItemModel*, DbGrid*> modelos[] = {
      {ModeloNomAsg, DBGridNomAsg}, {ModeloAsig, DBGridAsig}, {ModeloAsigEstruct, DBGridAsigProf},
      {ModeloAsigProf, DBGridAsigDeProf}, {ModeloAsigDepart, DBGridAsigDepart}};
  for (const auto& par : modelos) {
    DbGrid* grid = par.second;  // a lambda may not capture a structured binding before C++20 in every compiler
    par.first->setTitleColors([this, grid](const QString& campo) { return DBGridCalcTitleAttributes(grid, campo); });
  }
  for (DbGrid* g : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex, DBGridAsig,
                    DBGridAsigDeProf, DBGridAsigDepart}) {
    connect(g, &DbGrid::titleButtonClick, this, &TMarcoDatos::DBGridTitleButtonClick);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& p) { MostrarPopup(PopupMenu1, g->viewport()->mapToGlobal(p)); });
    // The names too take a selection: cut, copy and paste serve them.
    connect(g, &DbGrid::mouseDown, this, &TMarcoDatos::DBGridMouseDown);
    connect(g, &DbGrid::keyUp, this, [this] { DBGridKeyUp(); });
    g->cellColors = [this](platform::DbGridCell& c) { DBGridCalcCellColors(c); };
  }

  // The subject combos narrow their list as they are entered; the activity
  // combos list only activities.
  connect(wwDBLookupComboDlgNomAsg, &platform::DbLookup::entered, this, &TMarcoDatos::wwDBLookupComboDlgNomAsgEnter);
  connect(wwDBLookupComboDlgNomAsg, &platform::DbLookup::userButtonClicked, this, [this](int boton) {
    if (boton == 1)
      wwDBLookupComboDlgNomAsgUserButton1Click();
    else
      wwDBLookupComboDlgNomAsgUserButton2Click();
  });
  connect(wwDBLookupComboDlgNomAsg2, &platform::DbLookup::entered, this,
          &TMarcoDatos::wwDBLookupComboDlgNomAsg2Enter);
  connect(wwDBLookupComboDlgNomActiv, &platform::DbLookup::entered, this,
          &TMarcoDatos::wwDBLookupComboDlgNomActivEnter);
  // An activity in use stays one.
  connect(DataSourceNomAsg, &platform::DbDataSource::dataChange, this, [this, &m](platform::DbfChange c, int campo) {
    if (c == platform::DbfChange::Field && campo >= 0 && m.TablaNomAsg.isOpen())
      DBGridNomAsgFieldChanged(QString::fromStdString(m.TablaNomAsg.fieldDef(campo).name));
  });
}

// ---------------------------------------------------------------------------
// Titles and the order by a column

QColor TMarcoDatos::DBGridCalcTitleAttributes(DbGrid* grid, const QString& campo) const {
  (void)grid;
  const int orden = OrdenPestana();
  const QString s = orden < 0 ? QString() : QString::fromStdString(CampoOrden[orden]);
  if (s.isEmpty()) return {};
  bool rojo;
  if (EsTablaDeLineas(DatasetActual)) {
    if (campo == QLatin1String("PROF"))
      rojo = s == QLatin1String("PROF") || s == QLatin1String("PROFN");
    else if (campo == QLatin1String("GRUP"))
      rojo = s == QLatin1String("GRUP") || s == QLatin1String("GRUPN");
    else if (campo == QLatin1String("AULA0"))
      rojo = s == QLatin1String("AULA0") || s == QLatin1String("AULAN");
    else
      rojo = campo.compare(s, Qt::CaseInsensitive) == 0;
  } else {
    rojo = campo.compare(s, Qt::CaseInsensitive) == 0;
  }
  return rojo ? QColor(Qt::red) : QColor(Qt::black);
}

void TMarcoDatos::DBGridTitleButtonClick(const QString& campoPulsado) {
  if (!DatasetActual || !DatasetActual->isOpen() || campoPulsado.isEmpty() || campoPulsado == QLatin1String("N"))
    return;
  const int orden = OrdenPestana();
  if (orden < 0) return;
  const bool lineas = EsTablaDeLineas(DatasetActual);
  if (lineas) ReglasDeFila();
  if (lineas && GridActual) GridActual->setCurrentField(QStringLiteral("EDIFICIO"));
  const std::string s = CampoOrden[orden];
  std::string f = campoPulsado.toStdString();
  // The teacher, group and room columns switch between the order by
  // abbreviation and by number.
  if (lineas)
    for (auto [abrev, numero] : {std::pair{"PROF", "PROFN"}, std::pair{"GRUP", "GRUPN"}, std::pair{"AULA0", "AULAN"}})
      if (f == abrev && s == abrev) f = numero;
  EscribirPendiente(*DatasetActual);
  try {
    DatasetActual->setIndexFieldNames(f);
  } catch (const platform::DbfError&) {
    return;  // a column without an index of its own orders nothing
  }
  CampoOrden[orden] = f;
  if (DatasetActual == &Modulo().TablaAsigEstruct) OrdenarDetalle(orden);
  if (lineas) AplicarTitulosLineas();
  Trabajando trabajando;
  RenumerarN();
  database::VaciarErrores();
  AjustarVistaErrores();
  ReordenarYGuardar(f);
  shell::SesionesActualizadas = 0;
  AjustarVistaErrores();
  for (DbGrid* g : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex, DBGridAsig,
                    DBGridAsigDeProf, DBGridAsigDepart})
    g->horizontalHeader()->viewport()->update();
}

// The renumbered rows go into memory again, and the table is validated, so
// that the error rows follow the new order.
void TMarcoDatos::ReordenarYGuardar(const std::string&) {
  database::TDataMod& m = Modulo();
  DbfCursor& t = *DatasetActual;
  const platform::DbfBookmark nota = t.bookmark();
  auto guardarFilas = [&](int capacidad, auto guardar) {
    t.disableControls();
    RecorrerFilas(t, [&] {
      const int id = IdDeFila(t);
      if (id >= 0 && id < capacidad) guardar(id);
    });
    t.enableControls();
  };
  if (&t == &m.TablaAsig) {
    m.TablaAsigEstruct.close();
    model::NumLineasAsig = 0;
    guardarFilas(model::MaxLineasAsig, [this](int id) { GuardarLineaAsig(id); });
    m.TablaAsigEstruct.open();
    editors::ValidarLineasAsig();
    t.gotoBookmark(nota);
    if (t.isFiltered()) DesactivarComandos(ComandoFiltro);
  } else if (&t == &m.TablaAsigEstruct) {
    m.TablaAsig.close();
    model::NumLineasAsig = 0;
    guardarFilas(model::MaxLineasAsig, [this](int id) { GuardarLineaAsig(id); });
    m.TablaAsig.open();
    editors::ValidarLineasAsig();
    t.first();
  } else if (&t == &m.TablaNomAsg) {
    model::NumNombresAsig = 0;
    guardarFilas(model::MaxNombresAsig, [this](int id) { GuardarNombreAsig(id); });
    editors::ValidarNombresAsig();
    t.gotoBookmark(nota);
  } else if (&t == &m.TablaAsigProf) {
    model::NumAsigProf = 0;
    guardarFilas(model::MaxAsigProf, [this](int id) { GuardarAsigProf(id); });
    editors::ValidarAsigProf();
    t.gotoBookmark(nota);
  } else if (&t == &m.TablaAsigDepart) {
    guardarFilas(model::MaxAsigDepart, [this](int id) { GuardarAsigDepart(id); });
    t.gotoBookmark(nota);
  }
}

// ---------------------------------------------------------------------------
// Selection of rows

void TMarcoDatos::DBGridMouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers teclas) {
  if (!GridActual || !DatasetActual || !DatasetActual->isOpen()) return;
  DbGrid& g = *GridActual;
  DbfCursor& t = *DatasetActual;
  // No row of the detail lines can be selected.
  if (&t != &Modulo().TablaAsigEstruct && boton == Qt::LeftButton) {
    if (teclas & Qt::ControlModifier) {
      if (g.isCurrentRowSelected())
        g.unselectCurrentRow();
      else
        g.selectCurrentRow();
    } else if (teclas & Qt::ShiftModifier) {
      if (t.currentRow() >= 0 && !g.selectedRows().empty()) {
        const int c = t.asInt("N");
        const int fN = t.fieldIndex("N");
        const std::vector<uint32_t> filas = t.visibleRows();
        g.sortRowSelection();
        auto posicion = [&](int64_t fila) {
          return static_cast<int>(std::find(filas.begin(), filas.end(), static_cast<uint32_t>(fila)) - filas.begin());
        };
        const int primera = posicion(g.selectedRows().front().row);
        const int ultima = posicion(g.selectedRows().back().row);
        const int nPrimera = primera < static_cast<int>(filas.size()) ? std::atoi(t.textAt(filas[primera], fN).c_str()) : c;
        if (nPrimera <= c) {
          // From the first selected row down to the clicked one.
          for (int p = primera; p < static_cast<int>(filas.size()); ++p) {
            g.selectTableRow(filas[p]);
            if (std::atoi(t.textAt(filas[p], fN).c_str()) >= c) break;
          }
        } else {
          // From the last selected row up to the clicked one.
          for (int p = std::min(ultima, static_cast<int>(filas.size()) - 1); p >= 0; --p) {
            g.selectTableRow(filas[p]);
            if (std::atoi(t.textAt(filas[p], fN).c_str()) <= c) break;
          }
        }
      }
    } else if (!g.selectedRows().empty()) {
      g.clearRowSelection();
    }
  }
  if (!g.selectedRows().empty()) g.viewport()->update();
  OcultarColumnasSinUso();
  DBGridKeyUp();
}

void TMarcoDatos::DBGridKeyUp() {
  const bool hay = GridActual && !GridActual->selectedRows().empty();
  constexpr unsigned seleccion = ComandoCortar | ComandoCopiar | ComandoBorrar | ComandoEnviarDepart;
  if (hay)
    ActivarComandos(seleccion);
  else
    DesactivarComandos(seleccion);
}

// ---------------------------------------------------------------------------
// Cell colours

void TMarcoDatos::DBGridCalcCellColors(platform::DbGridCell& c) const {
  if (!GridActual) return;
  if (c.selected && !c.focused && c.field != QLatin1String("N")) {
    c.background = QColor(0, 0, 255);
    c.foreground = QColor(255, 255, 255);
    return;
  }
  if (c.tableRow < 0 || !DatasetActual || !DatasetActual->isOpen()) return;
  const DbfCursor& t = *GridActual->dataCursor();
  if (!t.isOpen()) return;
  const int f = t.fieldIndex(c.field.toStdString());
  if (f < 0) return;
  const std::string texto = t.textAt(static_cast<uint32_t>(c.tableRow), f);
  if (c.field == QLatin1String("ASIG")) {
    const int n = model::BuscarNombreAsig(texto.c_str(), -1);
    if (n >= 0 && n < model::Variable && n < model::MaxNombresAsig && model::NombresAsig) {
      c.background = ColorDeWindows(model::NombresAsig[n].COLORFONDO);
      c.foreground = ColorDeWindows(model::NombresAsig[n].COLORFUENT);
    }
  } else if (c.field == QLatin1String("NCON") || c.field == QLatin1String("NCONFLEX")) {
    long n = 0;
    if (LeerEntero(texto, n) && n >= 1 && n <= 999 && model::Conexiones) {
      c.background = ColorDeWindows(model::Conexiones[n].COLORFONDO);
      c.foreground = ColorDeWindows(model::Conexiones[n].COLORFUENT);
    }
  }
}

// ---------------------------------------------------------------------------
// Lookup combos

namespace {

// Level and course of the group of that abbreviation, from the groups in
// memory; false when no group has it.
bool NivelCursoDeGrupo(const std::string& grupo, std::string& nivel, std::string& curso) {
  for (int i = 0; model::Grupos && i < model::NumGrupos; ++i) {
    const model::TRecurso& g = model::Grupos[i];
    if (g.Id >= model::Variable || Texto(g.ABREV) != grupo) continue;
    nivel = Texto(model::NivelGrupo(g), model::LongNivelGrupo);
    curso = Texto(model::CursoGrupo(g), model::LongCursoGrupo);
    return true;
  }
  return false;
}

// Applies a filter to a lookup table; a table that lacks a field keeps
// what it had.
void FiltrarLista(DbfCursor* t, const DbfFilter& filtro) {
  if (!t || !t->isOpen()) return;
  try {
    t->setFilter(filtro);
    t->setFiltered(true);
  } catch (const platform::DbfError&) {
  }
}

void SinFiltro(DbfCursor* t) {
  if (t && t->isOpen()) t->setFiltered(false);
}

DbfFilter SoloActividades() { return DbfFilter::equals("ACTIV", 1); }

// A subject combo entered with the catalogue at hand: the catalogue's
// subjects of the level and course, or only the activities among the names
// when either is missing. Nothing without catalogue rows.
void ListaDeCatalogo(platform::DbLookup* l, DbfCursor& nombres, const std::string& nivel, const std::string& curso) {
  if (!TablaMatIB || !TablaMatIB->isOpen()) return;
  TablaMatIB->setFiltered(false);
  if (TablaMatIB->isEmpty()) return;
  l->setTable(&nombres);
  SinFiltro(&nombres);
  if (!nivel.empty() && !curso.empty()) {
    FiltrarLista(TablaMatIB, DbfFilter::equals("NIVEL", nivel) && DbfFilter::equals("CURSO", curso));
    l->setTable(TablaMatIB);
  } else {
    FiltrarLista(&nombres, SoloActividades());
  }
}

}  // namespace

void TMarcoDatos::wwDBLookupComboDlgNomAsgEnter() {
  database::TDataMod& m = Modulo();
  platform::DbLookup* l = wwDBLookupComboDlgNomAsg;
  l->tag = 0;
  SinFiltro(l->table());
  if (l->table() && l->table()->isOpen()) l->table()->first();
  l->setButtonCaption(1, T("STodo", "Todo"));
  l->setButtonCaption(2, T("SNivCur", "Niv<-->NivCur"));
  GrupoCatalogo.clear();
  NivelCatalogo.clear();
  CursoCatalogo.clear();
  QWidget* p = PestanaActiva();
  if (p == TabGrupos)
    GrupoCatalogo = platform::toCp1252(wwDBEditAbrevGrup->text());
  else if ((p == TabProfes || p == TabAulas) && m.TablaAsigEstruct.isOpen() && m.TablaAsigEstruct.currentRow() >= 0)
    GrupoCatalogo = m.TablaAsigEstruct.text("GRUP");
  else if (p == TabAsig && m.TablaAsig.isOpen() && m.TablaAsig.currentRow() >= 0)
    GrupoCatalogo = m.TablaAsig.text("GRUP");
  if (GrupoCatalogo.empty()) {
    l->setButtonCaption(1, QString());
    l->setButtonCaption(2, QString());
    return;
  }
  if (TablaMatIB && TablaMatIB->isOpen()) NivelCursoDeGrupo(GrupoCatalogo, NivelCatalogo, CursoCatalogo);
  ListaDeCatalogo(l, m.TablaNomAsgList, NivelCatalogo, CursoCatalogo);
}

void TMarcoDatos::wwDBLookupComboDlgNomAsgUserButton1Click() {
  platform::DbLookup* l = wwDBLookupComboDlgNomAsg;
  if (DbfCursor* t = l->table(); t && t->isOpen()) {
    t->setFilter(DbfFilter());
    t->setFiltered(false);
  }
  l->tag = 0;
}

void TMarcoDatos::wwDBLookupComboDlgNomAsgUserButton2Click() {
  platform::DbLookup* l = wwDBLookupComboDlgNomAsg;
  if (NivelCatalogo.empty() || CursoCatalogo.empty()) NivelCursoDeGrupo(GrupoCatalogo, NivelCatalogo, CursoCatalogo);
  if (l->tag == 0) {
    // The subjects of the level, of no course or of the group's.
    FiltrarLista(l->table(), DbfFilter::equals("DENIVEL", NivelCatalogo) &&
                            (DbfFilter::equals("DECURSO", "") || DbfFilter::equals("DECURSO", CursoCatalogo)));
    l->tag = 1;
  } else if (l->tag == 1) {
    FiltrarLista(l->table(), DbfFilter::equals("DENIVEL", NivelCatalogo) && DbfFilter::equals("DECURSO", CursoCatalogo));
    l->tag = 0;
  }
}

void TMarcoDatos::wwDBLookupComboDlgNomAsg2Enter() {
  database::TDataMod& m = Modulo();
  platform::DbLookup* l = wwDBLookupComboDlgNomAsg2;
  SinFiltro(l->table());
  DbfCursor& d = m.TablaAsigDepart;
  const bool fila = d.isOpen() && d.currentRow() >= 0;
  ListaDeCatalogo(l, m.TablaNomAsgList, fila ? d.text("NIVEL") : std::string(), fila ? d.text("CURSO") : std::string());
}

void TMarcoDatos::wwDBLookupComboDlgNomActivEnter() {
  DbfCursor* t = wwDBLookupComboDlgNomActiv->table();
  SinFiltro(t);
  FiltrarLista(t, SoloActividades());
}

void TMarcoDatos::DBGridNomAsgFieldChanged(const QString& campo) {
  database::TDataMod& m = Modulo();
  DbfCursor& t = m.TablaNomAsg;
  if (campo != QLatin1String("ACTIV") || m.LlenandoTablas || !t.isOpen()) return;
  if (t.state() != platform::DbfState::Edit && t.state() != platform::DbfState::Insert) return;
  if (t.asInt("ACTIV") != 0) return;
  const int id = IdDeFila(t);
  for (int l = 0; model::LineasAsig && l < std::min(model::NumLineasAsig, model::MaxLineasAsig); ++l)
    if (model::LineasAsig[l].Id != model::SinValor && model::LineasAsig[l].IndActividad == id) {
      t.setInt("ACTIV", 1);
      shell::MostrarAtencion(platform::utf8ToCp1252("Actividad usada, no se puede desactivar"));
      return;
    }
}

}  // namespace dataentry
