// The data-entry frame's texts from the language file and the column
// layouts of its grids, and the general options that change its layout.
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>

#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "dataentry/frame_layouts.h"
#include "model/data_preparation.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "platform/db_search_dialog.h"
#include "platform/db_texts.h"
#include "platform/dbf_item_model.h"
#include "platform/qt_text.h"
#include "shell/core/document_state.h"
#include "shell/core/translation.h"

namespace dataentry {

using platform::DbGridColumn;

namespace {

// Looks the key up through shell::TraducirTexto with the given default and converts the Cp1252
// bytes it returns into a QString.
QString T(const char* clave, const char* porDefecto) {
  return platform::fromCp1252(shell::TraducirTexto(clave, porDefecto));
}

// Titles shared by the session-line grids and the labels of both line tables.
struct TitulosLineas {
  // Every member is looked up once per instance, so each call of ColumnasLineas or EtiquetasLineas
  // pays for the whole set.
  QString num = T("SNum", "Nº");
  QString asig = T("SAsig", "Asig.");
  QString grupo = T("SGrupo", "Grupo");
  QString prof = T("SProf", "Prof.");
  QString aula = T("SAula", "Aula");
  QString activ = T("SActiv", "Activ.");
  QString edif = T("SEdif", "Edif");
  QString nalum = T("SNalum", "Nº~Alum");
  QString nhor = T("SNHor", "Nº~Hor");
  QString sesiones = T("SSesiones", "Sesiones");
  QString tipo = T("STipo", "Tipo");
  QString conex = T("SConex", "Conex");
  // Built from members declared above it; this works because members are initialised in
  // declaration order, so sesiones and conex must stay above sesicon and conexFlex.
  QString sesicon = sesiones + "~" + T("SConexion", "Conexión");
  QString conexFlex = conex + "~" + T("SFlex", "Flex");
  // There is no separator between the "C" and "Flex" parts, so with the defaults the title reads
  // "Nivel~CFlex".
  QString nivelCon = T("SNivel", "Nivel") + "~" + T("SCon", "C") + T("SFlex", "Flex");
};

}  // namespace

// ---------------------------------------------------------------------------
// Column layouts

std::vector<DbGridColumn> ColumnasNomAsg() {
  // Each entry holds a field name, a width and a title; Titulos hands only the field and the title
  // on to the grid's model.
  return {{"N", 4, T("SNum", "Nº")},
          {"ABREV", 12, T("SAbrev", "Abrev")},
          {"ABREV8", 12, T("SAbrevLarga", "Abrev.larga")},
          {"NOMBRE", 80, T("SNombre", "Nombre")},
          {"POND", 5, T("SPond", "Pond.")},
          {"ACTIV", 5, T("SActiv", "Activ.")},
          {"DENIVEL", 10, T("SDeNivel", "de Nivel")},
          {"DECURSO", 10, T("SDeCurso", "de Curso")}};
}

// Serves both session-line grids: TraducirTextos passes false for DBGridAsig and true for
// DBGridAsigProf. The flag changes only the widths of N, NHORAS and NCON.
std::vector<DbGridColumn> ColumnasLineas(bool estructura) {
  const TitulosLineas t;
  std::vector<DbGridColumn> c = {{"N", estructura ? 3 : 4, t.num},
                                 {"ASIG", 12, t.asig},
                                 {"GRUP", 12, t.grupo},
                                 {"PROF", 12, t.prof}};
  // The room columns AULA0 to AULA(MaxAulasLinea-1) sit between PROF and ACTIV and are titled from
  // 1. If MaxAulasLinea were 3, this would give AULA0 "Aula1", AULA1 "Aula2" and AULA2 "Aula3".
  // Here the digit is kept even when alternative rooms are off, unlike EtiquetasLineas and
  // AplicarTitulosLineas.
  for (int k = 0; k < model::MaxAulasLinea; ++k) c.push_back({QStringLiteral("AULA%1").arg(k), 12, t.aula + QString::number(k + 1)});
  c.insert(c.end(), {{"ACTIV", 12, t.activ},
                     {"EDIFICIO", 3, t.edif},
                     {"NALUM", 4, t.nalum},
                     {"NHORAS", estructura ? 4 : 3, t.nhor},
                     {"SESI", 8, t.sesiones},
                     {"TIPO", 4, t.tipo},
                     {"NCON", estructura ? 5 : 4, t.conex},
                     {"SESICON", 8, t.sesicon},
                     {"NCONFLEX", 4, t.conexFlex},
                     {"NIVELCON", 4, t.nivelCon}});
  return c;
}

// Four fixed columns, then one PRk/NGRk pair for each k from 1 to MaxProfesAsig.
std::vector<DbGridColumn> ColumnasAsigProf() {
  std::vector<DbGridColumn> c = {{"N", 3, T("SNum", "Nº")},
                                 {"ASIG", 12, T("SAsig", "Asig.")},
                                 {"NIVEL", 7, T("SNivel", "Nivel")},
                                 {"CURSO", 5, T("SCurso", "Curso")}};
  for (int k = 1; k <= model::MaxProfesAsig; ++k) {
    // These titles are fixed words ("Prof", "NGr") that are not passed through T; the professor's
    // number goes in the entry's fourth member instead of in the title.
    c.push_back({QStringLiteral("PR%1").arg(k), 12, QStringLiteral("Prof"), QString::number(k)});
    c.push_back({QStringLiteral("NGR%1").arg(k), 3, QStringLiteral("NGr"), QString::number(k)});
  }
  return c;
}

// Twelve fixed columns, then three per professor (PRk, NGRk, GRk), for 12 + 3 × MaxProfesAsig
// columns in all. The THORAS title is a literal that is not translated.
std::vector<DbGridColumn> ColumnasAsigDepart() {
  std::vector<DbGridColumn> c = {{"N", 3, T("SNum", "Nº")},
                                 {"MARCA", 2, T("SActiva", "Act~iva")},
                                 {"ASIG", 12, T("SAsig", "Asig.")},
                                 {"NIVEL", 5, T("SNivel", "Nivel")},
                                 {"CURSO", 3, T("SCurso", "Curso")},
                                 {"NHORAS", 2, T("SNHor", "Nº~Hor")},
                                 {"SESI", 8, T("SSesiones", "Sesiones")},
                                 {"TIPO", 4, T("STipo", "Tipo")},
                                 {"NGRUPOS", 2, T("SNumGrup", "Num~grupos")},
                                 {"THORAS", 4, QStringLiteral("Total~horas")},
                                 {"GRUPOS", 20, T("SGruposSepComas", "Grupos~(separados por comas)")},
                                 {"PROFINDET", 2, T("SProfIndet", "Prof~indet")}};
  for (int k = 1; k <= model::MaxProfesAsig; ++k) {
    const QString g = QString::number(k);
    c.push_back({QStringLiteral("PR%1").arg(k), 12, T("SProf", "Prof."), g});
    c.push_back({QStringLiteral("NGR%1").arg(k), 2, QStringLiteral("NGr"), g});
    c.push_back({QStringLiteral("GR%1").arg(k), 8, T("SGrupos", "Grupos"), g});
  }
  return c;
}

std::vector<DbGridColumn> ColumnasProfesDepart() { return {{"NOMBRE", 40, T("SProfe", "Profesor")}}; }

// The title is "." and not empty, because Titulos skips columns with an empty title and would
// leave this field's own title in place.
std::vector<DbGridColumn> ColumnasErrores() { return {{"TEXTO", 150, QStringLiteral(".")}}; }

// ---------------------------------------------------------------------------
// Texts

namespace {

// Does nothing for a null grid or a grid without a data model. Columns with an empty title keep
// whatever title their field already had. The widths are applied only after the titles have been
// set.
void Titulos(platform::DbGrid* g, const std::vector<DbGridColumn>& columnas) {
  if (!g || !g->dataModel()) return;
  std::vector<std::pair<QString, QString>> titulos;
  for (const DbGridColumn& c : columnas)
    if (!c.title.isEmpty()) titulos.emplace_back(c.field, c.title);
  g->dataModel()->setFieldTitles(titulos);
  g->applyWidths();
}

// Display labels of the fields of both session-line tables.
void EtiquetasLineas(platform::DbfCursor* tabla) {
  // Sets the labels on the cursor itself, apart from any grid's titles, so every view of the table
  // shows them.
  const TitulosLineas t;
  const std::pair<const char*, QString> etiquetas[] = {
      {"N", t.num},          {"ASIG", t.asig},         {"GRUP", t.grupo},        {"PROF", t.prof},
      {"ACTIV", t.activ},    {"EDIFICIO", t.edif},     {"NALUM", t.nalum},       {"NHORAS", t.nhor},
      {"SESI", t.sesiones},  {"TIPO", t.tipo},         {"NCON", t.conex},        {"SESICON", t.sesicon},
      {"NCONFLEX", t.conexFlex}, {"NIVELCON", t.nivelCon}};
  for (const auto& [campo, texto] : etiquetas) platform::setDisplayLabel(tabla, campo, texto);
  // The first room carries the digit 1 only when alternative rooms are on; otherwise it is the
  // only room and is labelled plainly "Aula". The rest, from index 1, get k+1, so AULA1 is
  // "Aula2".
  platform::setDisplayLabel(tabla, "AULA0", model::AulasAlternativas ? t.aula + "1" : t.aula);
  for (int k = 1; k < model::MaxAulasLinea; ++k)
    platform::setDisplayLabel(tabla, QStringLiteral("AULA%1").arg(k), t.aula + QString::number(k + 1));
}

}  // namespace

// Applies the language texts and then the general options that decide which tabs, columns and edit
// controls are shown. LlenandoTablas is set back to 0 at the end, not to whatever value it held
// before.
void TMarcoDatos::TraducirTextos() {
  database::TDataMod& m = *database::DataMod;
  // Raised for the whole run of changes below.
  m.LlenandoTablas = 1;

  // Captions of the lookup and search dialogs, by component name.
  const std::pair<const char*, std::vector<const char*>> captions[] = {
      {"SListaNomAsig", {"wwDBLookupComboDlgNomAsg", "wwDBLookupComboDlgNomAsg1", "wwDBLookupComboDlgAsig2"}},
      {"SListaGrup",
       {"wwDBLookupComboDlgGrupos", "wwSearchDialogGrup", "wwDBLookupComboDlgGrupos1", "wwDBLookupComboDlgGrup2"}},
      {"SListaProf",
       {"wwDBLookupComboDlgProfes", "wwSearchDialogProf", "wwDBLookupComboDlgProfes1", "wwDBLookupComboDlgProf2",
        "wwDBLookupComboDlgProfes3", "wwDBLookupComboDlgProfes4", "wwDBLookupComboDlgProfes2"}},
      {"SListaAulas",
       {"wwDBLookupComboDlgAulas00", "wwDBLookupComboDlgAulas01", "wwDBLookupComboDlgAulas02",
        "wwDBLookupComboDlgAulas03", "wwDBLookupComboDlgAulas04", "wwSearchDialogAula", "wwDBLookupComboDlgAulas1",
        "wwDBLookupComboDlgAulas2"}},
      {"SListaNivCur",
       {"wwDBLookupComboDlgNivCurNiv", "wwDBLookupComboDlgNivCurCur", "wwDBLookupComboDlgNivCurNiv2",
        "wwDBLookupComboDlgNivCurCur2"}},
      {"SConexiones", {"wwSearchDialogConex"}},
      {"SListaActiv", {"wwDBLookupComboDlgNomActiv", "wwDBLookupComboDlgNomActiv2"}},
  };
  // Default texts kept apart from the component lists. A key with no entry here would be looked up
  // with an empty default; each of the seven keys above has one.
  const std::pair<const char*, const char*> porDefecto[] = {
      {"SListaNomAsig", "Lista de nombres de asignaturas"}, {"SListaGrup", "Lista de grupos"},
      {"SListaProf", "Lista de profesores"},               {"SListaAulas", "Lista de aulas"},
      {"SListaNivCur", "Lista de Niveles y Cursos"},       {"SConexiones", "Conexiones"},
      {"SListaActiv", "Lista de actividades"}};
  for (const auto& [clave, nombres] : captions) {
    const char* def = "";
    // A linear match on the key text, enough for seven entries.
    for (const auto& [c, d] : porDefecto)
      if (std::string(c) == clave) def = d;
    const QString texto = T(clave, def);
    for (const char* n : nombres) {
      // A name can belong to a lookup combo or to a search dialog, so both casts are tried. Names
      // the frame does not hold are passed over.
      if (auto* l = findChild<platform::DbLookup*>(QString::fromLatin1(n))) l->setCaption(texto);
      if (auto* s = findChild<platform::DbSearchDialog*>(QString::fromLatin1(n))) s->setCaption(texto);
    }
  }

  // Column titles and field labels.
  Titulos(DBGridNomAsg, ColumnasNomAsg());
  // The group list gets the ABREV label but is left out of the NOMBRE loop below.
  for (platform::DbfCursor* t : {&m.TablaNomAsgList, &m.TablaGrupList, &m.TablaProfList, &m.TablaAulaList})
    platform::setDisplayLabel(t, "ABREV", T("SAbrev", "Abrev"));
  for (platform::DbfCursor* t : {&m.TablaNomAsgList, &m.TablaProfList, &m.TablaAulaList})
    platform::setDisplayLabel(t, "NOMBRE", T("SNombre", "Nombre"));
  EtiquetasLineas(&m.TablaAsig);
  EtiquetasLineas(&m.TablaAsigEstruct);
  // ID is hidden only in the plain line model, and N is made visible in the structure model.
  ModeloAsig->setFieldHidden("ID", true);
  ModeloAsigEstruct->setFieldHidden("N", false);
  // The plain lines take the narrower N column; DBGridAsigProf uses the structure layout.
  Titulos(DBGridAsig, ColumnasLineas(false));
  Titulos(DBGridAsigProf, ColumnasLineas(true));
  Titulos(DBGridAsigDeProf, ColumnasAsigProf());
  Titulos(DBGridAsigDepart, ColumnasAsigDepart());
  Titulos(DBGridProfesDepart, ColumnasProfesDepart());
  // The flexible connection columns show first; the options hide them below.
  for (platform::DbfItemModel* mod : {ModeloAsig, ModeloAsigEstruct}) {
    mod->setFieldHidden("NCONFLEX", false);
    mod->setFieldHidden("NIVELCON", false);
  }

  // Tabs and columns by the general options.
  PageControl->setTabVisible(PageControl->indexOf(TabPGA), shell::VistaPrGrAs != 0);
  // The undetermined-teacher tab and its label follow model::ProfIndeterminado together.
  PageControl->setTabVisible(PageControl->indexOf(TabAsigProf), model::ProfIndeterminado != 0);
  LBAsigProf->setVisible(model::ProfIndeterminado != 0);
  // This applies the options to both line models. AULA0 is never hidden here; only the extra rooms
  // from index 1 up follow AulasAlternativas.
  for (platform::DbfItemModel* mod : {ModeloAsig, ModeloAsigEstruct}) {
    mod->setFieldHidden("NCONFLEX", !model::ConexFlexibles);
    mod->setFieldHidden("NIVELCON", !model::ConexFlexibles);
    for (int k = 1; k < model::MaxAulasLinea; ++k)
      mod->setFieldHidden(QStringLiteral("AULA%1").arg(k), !model::AulasAlternativas);
  }

  // With no new names allowed the entity lists are frozen.
  const bool libres = !shell::NoNuevosNombres;
  DBGridNomAsg->setAllowInsert(libres);
  DBGridNomAsg->setAllowAppend(libres);
  DBGridNomAsg->setAllowDelete(libres);
  ModeloNomAsg->setFieldReadOnly("N", !libres);
  ModeloNomAsg->setFieldReadOnly("ABREV", !libres);
  // DesactivarEdicion is called only in the frozen case.
  if (!libres) DesactivarEdicion();
  for (QWidget* w : {static_cast<QWidget*>(wwDBEditAbrevProf), static_cast<QWidget*>(wwDBEditAbrevGrup),
                     static_cast<QWidget*>(wwDBEditAbrevAula)})
    w->setEnabled(libres);
  // The bulk additions, where their dialogs are installed.
  for (QWidget* w : {static_cast<QWidget*>(BAnadirProfes), static_cast<QWidget*>(BAnadirGrupo),
                     static_cast<QWidget*>(BAnadirAulas)})
    w->setEnabled(libres && AccionesMarcoDatos.AnadirDesdePlantilla != nullptr);
  // Only these three navigators lose their Insert and Delete buttons; the connection navigator
  // keeps them.
  for (platform::DbNavigator* n : {wwDBNavigatorProf, wwDBNavigatorGrup, wwDBNavigatorAula}) {
    n->setButtonVisible(platform::DbNavigator::Insert, libres);
    n->setButtonVisible(platform::DbNavigator::Delete, libres);
  }

  // The texts of the data controls' own dialogs.
  platform::DbTexts& d = platform::dbTexts();
  d.searchBy = T("SwwBuscarPor", "Buscar &por");
  d.searchChars = T("SwwBuscarCar", "&Buscar caracteres");
  d.allFields = T("SwwTodos", "&Todos");
  d.searchedFields = T("SwwBuscados", "&Buscados");
  d.fieldOrder = T("SwwOrdenCampos", "Orden de los campos");
  d.alphabetic = T("SwwAlfebetico", "&Alfabético");
  d.logical = T("SwwLogico", "&Lógico");
  d.fieldValue = T("SwwValorCampo", "&Valor del campo");
  d.searchType = T("SwwTipoBusqueda", "Tipo de Búsqueda");
  d.exactMatch = T("SwwCoincExacta", "coincidencia &Exacta");
  d.partialAtStart = T("SwwParcialComienzo", "&Parcial al comienzo");
  d.partialAnywhere = T("SwwParcial", "Parcial &cualquier lugar");
  d.caseSensitive = T("SwwSensiMayusc", "Sensible mayúsculas");
  d.byValue = T("SwwPorValor", "por &Valor");
  d.byRange = T("SwwPorRango", "por &Rango");
  d.rangeStart = T("SwwComienzoInterv", "&Comienzo del intervalo");
  d.rangeEnd = T("SwwFinalInterv", "&Final del intervalo");
  d.viewSummary = T("SwwVerResumen", "Ver resumen");
  d.newSearch = T("SwwOtraBusqueda", "Otra búsqueda");
  d.clearValue = T("SwwLimpiar", "Limpiar");
  d.clearRange = T("SwwVaciar", "Vaciar");
  d.deleteRecord = T("SwwBorrarRegistro", "¿Borrar registro actual?");
  d.noCriterion = T("SwwNoCriterio", "No ha seleccionado ningún criterio de búsqueda");
  d.noMatch = T("SwwNoCoinciden", "No se han encontrado coincidencias");
  d.noMoreMatches = T("SwwNoMasCoinciden", "No se han encontrado más coincidencias");
  // The navigators' hints are the program's own words.
  const char* const pistas[] = {"Primero", "Página anterior", "Anterior", "Siguiente", "Página siguiente",
                                "Último", "Insertar", "Borrar", "Editar", "Grabar", "Cancelar", "Refrescar",
                                "Buscar"};
  // pistas holds 13 hints, so ButtonCount must not exceed 13 or the loop reads past the array.
  // These hints come straight from the source as UTF-8 and are not passed through T.
  for (int b = 0; b < platform::DbNavigator::ButtonCount; ++b) d.navigatorHints[b] = QString::fromUtf8(pistas[b]);
  // Each navigator takes up the new hints only through retranslate, which is why the four of them
  // are called after the texts are set.
  for (platform::DbNavigator* n : {wwDBNavigatorProf, wwDBNavigatorGrup, wwDBNavigatorAula, wwDBNavigatorConex})
    n->retranslate();

  // Lowered only after every label, column and control has been set.
  m.LlenandoTablas = 0;
}

// Only hides, never shows: it re-applies the hiding for options that are off, for example after
// TraducirTextos has shown the flexible connection columns. AULA0 is left alone.
void TMarcoDatos::OcultarColumnasSinUso() {
  for (platform::DbfItemModel* mod : {ModeloAsig, ModeloAsigEstruct}) {
    if (!model::ConexFlexibles) {
      mod->setFieldHidden("NCONFLEX", true);
      mod->setFieldHidden("NIVELCON", true);
    }
    if (!model::AulasAlternativas)
      for (int k = 1; k < model::MaxAulasLinea; ++k) mod->setFieldHidden(QStringLiteral("AULA%1").arg(k), true);
  }
}

// Marks the PROF, GRUP and AULA0 titles with the order of the active tab, but only when the
// current dataset is one of the two line tables.
void TMarcoDatos::AplicarTitulosLineas() {
  database::TDataMod& m = *database::DataMod;
  if (!GridActual || (DatasetActual != &m.TablaAsig && DatasetActual != &m.TablaAsigEstruct)) return;
  QWidget* p = PestanaActiva();
  // Each tab keeps its own sort index; any other tab gives -1, which leaves the titles without a
  // suffix.
  const int orden = p == TabAsig ? OrdenAsig : p == TabGrupos ? OrdenGrup : p == TabProfes ? OrdenProf
                  : p == TabAulas ? OrdenAula : p == TabConex ? OrdenConex : -1;
  const std::string s = orden < 0 ? std::string() : CampoOrden[orden];
  // "~(abr)" is added when the rows are ordered by the field itself, "~(num)" when they are
  // ordered by its numeric variant. For example, on TabProfes with CampoOrden[OrdenProf] equal to
  // "PROFN", the PROF title becomes "Prof.~(num)" with the default texts.
  auto sufijo = [&](const char* abr, const char* num) {
    return s == abr ? QStringLiteral("~(abr)") : s == num ? QStringLiteral("~(num)") : QString();
  };
  platform::DbfItemModel* mod = DatasetActual == &m.TablaAsig ? ModeloAsig : ModeloAsigEstruct;
  mod->setFieldTitle("PROF", T("SProf", "Prof.") + sufijo("PROF", "PROFN"));
  mod->setFieldTitle("GRUP", T("SGrupo", "Grupo") + sufijo("GRUP", "GRUPN"));
  // The "1" is added only when alternative rooms are on, which keeps this title consistent with
  // EtiquetasLineas.
  mod->setFieldTitle("AULA0", T("SAula", "Aula") + (model::AulasAlternativas ? QStringLiteral("1") : QString()) +
                                  sufijo("AULA0", "AULAN"));
}

}  // namespace dataentry
