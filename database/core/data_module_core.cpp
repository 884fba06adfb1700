#include "database/core/data_module_core.h"

#include <utility>

#include "database/core/error_table.h"
#include "database/core/line_numbering.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"

namespace database {

TModuloDatos* ModuloDatos = nullptr;

TModuloDatos::TModuloDatos() {
  DataModCreate();

  // Tags of the components ("" is the physical order).
  const std::pair<platform::DbfCursor*, const char*> tags[] = {
      {&TablaNomAsg, "N"},        {&TablaNomAsgList, "ABREV"},   {&TablaProf, "N"},
      {&TablaProfList, "ABREV"},  {&TablaGrup, "N"},             {&TablaGrupList, "ABREV"},
      {&TablaAula, "N"},          {&TablaAulaList, "ABREV"},     {&TablaAsig, "ASIG"},
      {&TablaAsigEstruct, "PROF"}, {&TablaAsigEditSes, "N"},     {&TablaAsigProf, "N"},
      {&TablaAsigDepart, "N"},    {&TablaConex, "ABREV"},        {&TablaTextosCelda, "TEXTO"},
      {&TablaErrores, ""},        {&TablaDepart, "DEP"},         {&TablaSoluc, ""},
      {&TablaSinColocar, "NUM"},  {&TablaColocadas, "NUM"},      {&TablaFijas, "NUM"},
      {&TablaMarcadas, "NUM"},    {&TablaReasig, "NUM"},         {&TablaNoPref, "NUM"},
      {&TablaNoProhib, "NUM"},    {&TablaNoAlter, "NUM"},        {&TablaInfoProf, "NUM"},
      {&TablaProfDisp, "NUM"},    {&TablaAulasDisp, "NUM"},      {&TablaSTOcup, "ABREV"},
      {&TablaConfGen, ""},        {&TablaNivCur, "NIVEL"},       {&TablaProfTemp, "ABREV"},
      {&TablaGrupTemp, "ABREV"},  {&TablaAulaTemp, "ABREV"},     {&TablaAsigTemp, "N"},
      {&TablaNomAsgPl, "N"},      {&TablaNomAsgPlList, "ABREV"}, {&TablaNivCurPl, "NIVCUR"},
      {&TablaNivCurPlList, "NIVCUR"}, {&TablaAsigCurPl, "NIVCUR"},
  };
  for (const auto& [tabla, tag] : tags) tabla->setIndexName(tag);
  // The data-entry frame sets the structure table's filter (by teacher);
  // until then the filter matches every row.
  TablaAsigEstruct.setFiltered(true);
  // TablaAsigCurPl is a detail of the template editor's level-and-course
  // table on NIVCUR: the template editor links it when it opens.

  ModuloDatos = this;
  InstalarFilasErrores();
  InstalarNumeracionLineas();
}

TModuloDatos::~TModuloDatos() {
  if (ModuloDatos == this) ModuloDatos = nullptr;
  try {
    DataModDestroy();
  } catch (const platform::DbfError&) {
    // A table that cannot be written at exit: nothing more can be done here.
  }
}

std::vector<platform::DbfCursor*> TModuloDatos::TablasCerradasAlCrear() {
  return {&TablaNomAsg,       &TablaProf,         &TablaGrup,         &TablaAula,
          &TablaNomAsgList,   &TablaProfList,     &TablaGrupList,     &TablaAulaList,
          &TablaAsig,         &TablaAsigProf,     &TablaAsigEstruct,  &TablaErrores,
          &TablaConex,        &TablaTextosCelda,  &TablaDepart,       &TablaAsigDepart,
          &TablaProfTemp,     &TablaGrupTemp,     &TablaAulaTemp,     &TablaAsigTemp,
          &TablaNomAsgPl,     &TablaNivCurPl,     &TablaNivCurPlList, &TablaAsigCurPl,
          &TablaNomAsgPlList, &TablaAsigEditSes,  &TablaSoluc,        &TablaSinColocar,
          &TablaFijas,        &TablaMarcadas,     &TablaReasig,       &TablaColocadas,
          &TablaNoPref,       &TablaNoProhib,     &TablaNoAlter,      &TablaConfGen,
          &TablaSTOcup};
}

std::vector<platform::DbfCursor*> TModuloDatos::TodasLasTablas() {
  std::vector<platform::DbfCursor*> t = TablasCerradasAlCrear();
  for (platform::DbfCursor* c : {&TablaInfoProf, &TablaProfDisp, &TablaAulasDisp, &TablaNivCur})
    t.push_back(c);
  return t;
}

void TModuloDatos::CerrarTodasLasTablas() {
  for (platform::DbfCursor* c : TodasLasTablas()) c->close();
}

void TModuloDatos::DataModCreate() {
  const std::string& inicio = platform::startFolder();
  for (platform::DbfCursor* c : TablasCerradasAlCrear()) c->close();
  Database.setFolder(inicio);
  DatabasePlanti.setFolder(
      platform::findFileNoCase(platform::findFileNoCase(inicio, "plantillas"), "general"));
  DatabaseDepart.setFolder(platform::findFileNoCase(inicio, "Departamentos"));
}

void TModuloDatos::DataModDestroy() {
  for (platform::DbfCursor* c : TablasCerradasAlCrear()) c->close();
}

void TModuloDatos::VaciarTabla(platform::DbfCursor& tabla) {
  platform::DbfDatabase* db = tabla.database();
  if (!db) throw platform::DbfError("table " + tabla.tableName() + " has no database");
  // A second component over the same file, as the database layer empties a
  // closed table through its own object.
  platform::DbfDatabase segunda(db->folder());
  segunda.emptyTable(tabla.tableName());
}

}  // namespace database
