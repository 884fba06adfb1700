/*
 * Builds the data module over a temporary start folder and checks its setup and table handling:
 * the global pointers it sets, the folder of each database, the file and index tag each cursor
 * opens with, emptying a table, writing posted rows on destruction, and the rows of the error
 * grid. Each test builds Carpeta before the module, so the files its cursors open already exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "database/core/error_table.h"
#include "database/core/working_tables.h"
#include "database/data_mod.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "support/temp_folder.h"

using namespace database;
using platform::DbfCursor;
using platform::DbfDatabase;

namespace {

namespace fs = std::filesystem;

// Working tables, the tables nobody re-creates, and the template tables.
struct Carpeta {
  testsupport::TempStartFolder dir;
  // Creates the folders and the working tables, then creates by hand two start-folder tables and
  // three template tables, carrying the fields that the tags and writes below use.
  Carpeta() {
    fs::create_directories(platform::vtempFolder());
    fs::create_directories(dir.file("plantillas/general"));
    fs::create_directories(dir.file("Departamentos"));
    CrearTablasTrabajo();
    DbfDatabase inicio(dir.path());
    inicio.createTable("confgen.DBF", {platform::charField("NOMBRE", 20)});
    inicio.createTable("NivCur.DBF", {platform::charField("NIVEL", 5), platform::charField("CURSO", 3)});
    DbfDatabase pl(dir.file("plantillas/general"));
    pl.createTable("NomAsgpl.dbf", {platform::numericField("N", 6), platform::charField("ABREV", 10)});
    pl.createTable("NivCurPl.dbf", {platform::charField("NIVCUR", 8)});
    pl.createTable("AsigCurPl.DBF", {platform::charField("NIVCUR", 8), platform::charField("ABREV", 10)});
  }
};

}  // namespace

TEST(TDataMod, StartsWithItsDatabasesOnTheirFoldersAndEveryTableClosed) {
  Carpeta c;
  {
    TDataMod modulo;
    // While the module lives it is reachable through both DataMod and ModuloDatos. Both go back to
    // null when it is destroyed, which is checked after the inner scope ends.
    EXPECT_EQ(DataMod, &modulo);
    EXPECT_EQ(ModuloDatos, &modulo);
    EXPECT_EQ(modulo.LlenandoTablas, 0);
    EXPECT_EQ(modulo.RegistroNuevo, -1);
    EXPECT_EQ(modulo.Validando, 0);
    EXPECT_EQ(modulo.Sincronizando, 0);
    EXPECT_EQ(modulo.Database.folder(), c.dir.path());
    EXPECT_EQ(modulo.DatabasePlanti.folder(), c.dir.file("plantillas/general"));
    EXPECT_EQ(modulo.DatabaseDepart.folder(), c.dir.file("Departamentos"));
    const auto tablas = modulo.TodasLasTablas();
    // Counting through a set makes a cursor listed twice count once, so 41 means 41 distinct
    // cursors.
    EXPECT_EQ(std::set<DbfCursor*>(tablas.begin(), tablas.end()).size(), 41u);
    for (DbfCursor* t : tablas) EXPECT_FALSE(t->isOpen()) << t->tableName();
  }
  EXPECT_EQ(DataMod, nullptr);
  EXPECT_EQ(ModuloDatos, nullptr);
}

TEST(TDataMod, EveryComponentOpensItsFileWithItsTag) {
  Carpeta c;
  TDataMod m;
  // component, file (any case), database, tag ("" physical order)
  struct Caso {
    DbfCursor* tabla;
    const char* archivo;
    DbfDatabase* db;
    const char* tag;
  };
  DbfDatabase* v = &m.Database;
  DbfDatabase* pl = &m.DatabasePlanti;
  // Several cursors share one file and differ only by tag, such as TablaNomAsg with N and
  // TablaNomAsgList with ABREV. The template cursors use DatabasePlanti.
  const Caso casos[] = {
      {&m.TablaNomAsg, "nomasg.dbf", v, "N"},        {&m.TablaNomAsgList, "nomasg.dbf", v, "ABREV"},
      {&m.TablaProf, "prof.dbf", v, "N"},            {&m.TablaProfList, "prof.dbf", v, "ABREV"},
      {&m.TablaGrup, "grup.dbf", v, "N"},            {&m.TablaGrupList, "grup.dbf", v, "ABREV"},
      {&m.TablaAula, "aula.dbf", v, "N"},            {&m.TablaAulaList, "aula.dbf", v, "ABREV"},
      {&m.TablaAsig, "asig.dbf", v, "ASIG"},         {&m.TablaAsigEstruct, "asig.dbf", v, "PROF"},
      {&m.TablaAsigEditSes, "asig.dbf", v, "N"},     {&m.TablaAsigProf, "asigprof.dbf", v, "N"},
      {&m.TablaAsigDepart, "asigdepart.dbf", v, "N"}, {&m.TablaConex, "conex.dbf", v, "ABREV"},
      {&m.TablaTextosCelda, "textocel.dbf", v, "TEXTO"}, {&m.TablaErrores, "errores.dbf", v, ""},
      {&m.TablaDepart, "depart.dbf", v, "DEP"},      {&m.TablaSoluc, "soluc.dbf", v, ""},
      {&m.TablaSinColocar, "sincoloc.dbf", v, "NUM"}, {&m.TablaColocadas, "coloc.dbf", v, "NUM"},
      {&m.TablaFijas, "fijas.dbf", v, "NUM"},        {&m.TablaMarcadas, "marcadas.dbf", v, "NUM"},
      {&m.TablaReasig, "reasig.dbf", v, "NUM"},      {&m.TablaNoPref, "noprefer.dbf", v, "NUM"},
      {&m.TablaNoProhib, "noprohib.dbf", v, "NUM"},  {&m.TablaNoAlter, "noalter.dbf", v, "NUM"},
      {&m.TablaInfoProf, "infoprof.dbf", v, "NUM"},  {&m.TablaProfDisp, "profdisp.dbf", v, "NUM"},
      {&m.TablaAulasDisp, "aulasdisp.dbf", v, "NUM"}, {&m.TablaSTOcup, "stocup.dbf", v, "ABREV"},
      {&m.TablaConfGen, "confgen.dbf", v, ""},       {&m.TablaNivCur, "nivcur.dbf", v, "NIVEL"},
      {&m.TablaProfTemp, "proftemp.dbf", v, "ABREV"}, {&m.TablaGrupTemp, "gruptemp.dbf", v, "ABREV"},
      {&m.TablaAulaTemp, "aulatemp.dbf", v, "ABREV"}, {&m.TablaAsigTemp, "asigtemp.dbf", v, "N"},
      {&m.TablaNomAsgPl, "nomasgpl.dbf", pl, "N"},   {&m.TablaNomAsgPlList, "nomasgpl.dbf", pl, "ABREV"},
      {&m.TablaNivCurPl, "nivcurpl.dbf", pl, "NIVCUR"}, {&m.TablaNivCurPlList, "nivcurpl.dbf", pl, "NIVCUR"},
      {&m.TablaAsigCurPl, "asigcurpl.dbf", pl, "NIVCUR"},
  };
  // Matching the list length to TodasLasTablas keeps the list complete: a cursor added to the
  // module needs a row here.
  ASSERT_EQ(std::size(casos), m.TodasLasTablas().size());
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.archivo);
    EXPECT_EQ(k.tabla->database(), k.db);
    EXPECT_TRUE(platform::sameNameNoCase(k.tabla->tableName(), k.archivo)) << k.tabla->tableName();
    // The tag is applied on open, so indexName is read only after it; an empty tag means physical
    // order.
    k.tabla->open();
    EXPECT_EQ(k.tabla->indexName(), k.tag);
  }
  // Closes every cursor before the module and the folder go away.
  m.CerrarTodasLasTablas();
}

TEST(TDataMod, VaciarTablaKeepsTheLayoutAndDestructionKeepsTheRows) {
  Carpeta c;
  {
    TDataMod m;
    m.TablaErrores.open();
    for (int i = 0; i < 3; ++i) {
      m.TablaErrores.append();
      m.TablaErrores.setText("TEXTO", "fila");
      ASSERT_TRUE(m.TablaErrores.post());
    }
    // The table is closed so that its structure is read from the file as written.
    m.TablaErrores.close();
    const auto antes = DbfDatabase(c.dir.path()).structure("errores.dbf");
    // Emptying must leave zero records but the same fields as before.
    m.VaciarTabla(m.TablaErrores);
    m.TablaErrores.open();
    EXPECT_EQ(m.TablaErrores.recordCount(), 0);
    EXPECT_TRUE(m.TablaErrores.structure().sameFields(antes));

    // Rows posted into open tables are written when the module goes (a
    // table without a new-record handler: the teachers' handler needs the
    // model).
    m.TablaDepart.open();
    m.TablaDepart.append();
    m.TablaDepart.setText("DEP", "ANA");
    ASSERT_TRUE(m.TablaDepart.post());
    m.TablaConfGen.open();
    m.TablaConfGen.append();
    m.TablaConfGen.setText("NOMBRE", "pesos");
    ASSERT_TRUE(m.TablaConfGen.post());
  }
  // A separate database and cursor read the files after the module is gone, so the counts show
  // what reached disk.
  DbfDatabase db(c.dir.path());
  for (const char* t : {"Depart.dbf", "confgen.DBF"}) {
    DbfCursor cur(db, t);
    cur.open();
    EXPECT_EQ(cur.recordCount(), 1) << t;
  }
}

TEST(TDataMod, ErrorGridShowsTheBlankRowThenTheErrors) {
  Carpeta c;
  TDataMod m;
  // The emptied error table still shows one row, the blank unposted row that VaciarErrores leaves.
  VaciarErrores();
  EXPECT_EQ(m.DataSourceErrores->rowCount(), 1);
  AnadirError("uno", "PROFES", 0, 1);
  AnadirError("dos", "GRUPOS", 1, 2);
  // Two errors give two rows, not three: the first takes the place of the blank row, so row 1
  // holds the second error.
  ASSERT_EQ(m.DataSourceErrores->rowCount(), 2);
  EXPECT_EQ(m.DataSourceErrores->data(m.DataSourceErrores->index(1, 0), Qt::DisplayRole).toString(),
            QStringLiteral("dos"));
}
