#pragma once
// The Qt-free part of the data module TDataMod: its three databases, one
// table component per working table (several over the same file, each with
// its own tag), and its state members. Headless code (the error table, the
// validators, the search's incidents) reaches the tables through
// ModuloDatos; the forms use the TDataMod that derives from this.

#include <vector>

#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"

namespace database {

class TModuloDatos {
 public:
  // Runs the creation handler (DataModCreate), then leaves the members at
  // their initial values. Becomes ModuloDatos.
  TModuloDatos();
  // Runs DataModDestroy.
  virtual ~TModuloDatos();
  TModuloDatos(const TModuloDatos&) = delete;
  TModuloDatos& operator=(const TModuloDatos&) = delete;

  // 1 while code fills working tables from memory: the record handlers and
  // the frame's data-change handlers then do nothing.
  int LlenandoTablas = 0;
  // While a new-record handler runs, the model slot given to the new row; -1 otherwise.
  int RegistroNuevo = -1;
  // 1 while the validators walk the tables.
  int Validando = 0;
  // 1 while the main window moves a solution view's table.
  int Sincronizando = 0;
  // The row number N the next appended row receives.
  int NumeroNuevo = 0;

  // "Vantel" on the start folder, "VantelPl" on the current template
  // folder, "VantelDepart" on the departments folder.
  platform::DbfDatabase Database;
  platform::DbfDatabase DatabasePlanti;
  platform::DbfDatabase DatabaseDepart;

  // Tables of the database Vantel.
  platform::DbfCursor TablaNomAsg{Database, "Nomasg.dbf"};
  platform::DbfCursor TablaNomAsgList{Database, "NomAsg.dbf"};
  platform::DbfCursor TablaProf{Database, "prof.dbf"};
  platform::DbfCursor TablaProfList{Database, "prof.dbf"};
  platform::DbfCursor TablaGrup{Database, "grup.DBF"};
  platform::DbfCursor TablaGrupList{Database, "grup.DBF"};
  platform::DbfCursor TablaAula{Database, "aula.DBF"};
  platform::DbfCursor TablaAulaList{Database, "aula.DBF"};
  platform::DbfCursor TablaAsig{Database, "asig.dbf"};
  platform::DbfCursor TablaAsigEstruct{Database, "asig.DBF"};
  platform::DbfCursor TablaAsigEditSes{Database, "asig.DBF"};
  platform::DbfCursor TablaAsigProf{Database, "AsigProf.DBF"};
  platform::DbfCursor TablaAsigDepart{Database, "AsigDepart.DBF"};
  platform::DbfCursor TablaConex{Database, "conex.dbf"};
  platform::DbfCursor TablaTextosCelda{Database, "textocel.dbf"};
  platform::DbfCursor TablaErrores{Database, "errores.dbf"};
  platform::DbfCursor TablaDepart{Database, "Depart.dbf"};
  platform::DbfCursor TablaSoluc{Database, "soluc.DBF"};
  platform::DbfCursor TablaSinColocar{Database, "SinColoc.DBF"};
  platform::DbfCursor TablaColocadas{Database, "Coloc.DBF"};
  platform::DbfCursor TablaFijas{Database, "Fijas.DBF"};
  platform::DbfCursor TablaMarcadas{Database, "Marcadas.DBF"};
  platform::DbfCursor TablaReasig{Database, "Reasig.DBF"};
  platform::DbfCursor TablaNoPref{Database, "noprefer.DBF"};
  platform::DbfCursor TablaNoProhib{Database, "noprohib.DBF"};
  platform::DbfCursor TablaNoAlter{Database, "noalter.DBF"};
  platform::DbfCursor TablaInfoProf{Database, "infoprof.DBF"};
  platform::DbfCursor TablaProfDisp{Database, "profdisp.DBF"};
  platform::DbfCursor TablaAulasDisp{Database, "aulasdisp.DBF"};
  platform::DbfCursor TablaSTOcup{Database, "stocup.DBF"};
  platform::DbfCursor TablaConfGen{Database, "confgen.DBF"};
  platform::DbfCursor TablaNivCur{Database, "NivCur.DBF"};
  platform::DbfCursor TablaProfTemp{Database, "proftemp.dbf"};
  platform::DbfCursor TablaGrupTemp{Database, "gruptemp.dbf"};
  platform::DbfCursor TablaAulaTemp{Database, "aulatemp.dbf"};
  platform::DbfCursor TablaAsigTemp{Database, "asigtemp.dbf"};
  // Tables of the database VantelPl (curriculum templates).
  platform::DbfCursor TablaNomAsgPl{DatabasePlanti, "NomAsgpl.dbf"};
  platform::DbfCursor TablaNomAsgPlList{DatabasePlanti, "NomAsgpl.dbf"};
  platform::DbfCursor TablaNivCurPl{DatabasePlanti, "NivCurPl.dbf"};
  platform::DbfCursor TablaNivCurPlList{DatabasePlanti, "NivCurPl.dbf"};
  platform::DbfCursor TablaAsigCurPl{DatabasePlanti, "AsigCurPl.DBF"};

  // The creation handler: points the three databases at their folders
  // (start folder, start folder/plantillas/general, start
  // folder/Departamentos; missing folders are not created) and closes the
  // tables. The tags and filters of the components are set by the constructor.
  void DataModCreate();
  // Closes the tables that DataModCreate closes, in the same order.
  void DataModDestroy();

  // Empties the file behind a table component: every row goes, fields stay.
  // The component may be open (the rows go from what it shows, and the file
  // is written once) or closed. Throws platform::DbfError when the file is
  // missing or in use elsewhere.
  void VaciarTabla(platform::DbfCursor& tabla);

  // Every table component, 41 of them (the working tables, their twins,
  // the report tables, the weight sets, levels and courses, and the
  // template tables).
  std::vector<platform::DbfCursor*> TodasLasTablas();
  // Closes every table component.
  void CerrarTodasLasTablas();

 private:
  // The 37 tables closed by the creation and destruction handlers, in order.
  std::vector<platform::DbfCursor*> TablasCerradasAlCrear();
};

// The live data module, or null before it is created (headless runs).
extern TModuloDatos* ModuloDatos;

}  // namespace database
