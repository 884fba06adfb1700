// The record handlers of the working tables, driven through the cursors as
// the grids and navigators drive them, with the frame open over the
// features school.
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <filesystem>

#include "data_frame_fixture.h"
#include "database/core/error_table.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/folders.h"
#include "platform/db_grid.h"
#include "platform/db_navigator.h"
#include "platform/qt_text.h"
#include "shell/core/document_state.h"

using namespace model;
using platform::Answer;
using platform::DbfCursor;
using testsupport::DataFrameTest;

namespace {

// Walks t from its first record in table order and stops on the first one whose field campo, read
// through text(), equals valor exactly; it returns false with the cursor at eof when no record
// matches.
bool IrA(DbfCursor& t, const char* campo, const std::string& valor) {
  for (t.first(); !t.eof(); t.next())
    if (t.text(campo) == valor) return true;
  return false;
}

}  // namespace

// Each table gets two appends in a row, and each append must post at once, leave the cursor's
// fields and the in-memory record in agreement, and raise the table's count by one.
TEST_F(DataFrameTest, NewTeachersGroupsAndRoomsArePostedAndStored) {
  Open();
  struct Caso {
    DbfCursor* tabla;
    TRecurso* registros;
    int* cuenta;
    int primerN;
  };
  // N is ten past the highest N in use; the second new row ten more.
  const Caso casos[] = {{&M().TablaProf, Profesores, &NumProfesores, 14},
                        {&M().TablaGrup, Grupos, &NumGrupos, 12},
                        {&M().TablaAula, Aulas, &NumAulas, 13}};
  for (const Caso& c : casos) {
    // slot is the count before the appends, and it becomes the ID of the first new row; for
    // example, a count of 5 gives IDs 5 and 6 and a final count of 7.
    const int slot = *c.cuenta;
    for (int k = 0; k < 2; ++k) {
      ASSERT_TRUE(c.tabla->append());
      EXPECT_EQ(c.tabla->state(), platform::DbfState::Browse) << c.tabla->tableName();
      EXPECT_EQ(c.tabla->asInt("N"), c.primerN + 10 * k);
      EXPECT_EQ(c.tabla->text("ABREV"), std::to_string(c.primerN + 10 * k));
      EXPECT_EQ(c.tabla->asInt("ID"), slot + k);
      // A new row starts its CUAD1 field as 200 dots.
      EXPECT_EQ(c.tabla->text("CUAD1"), std::string(200, '.'));
      const TRecurso& r = c.registros[slot + k];
      EXPECT_EQ(r.Id, slot + k);
      EXPECT_EQ(r.N, c.primerN + 10 * k);
      EXPECT_STREQ(r.ABREV, std::to_string(c.primerN + 10 * k).c_str());
    }
    EXPECT_EQ(*c.cuenta, slot + 2);
  }
  // The teacher appended last carries MaxHorasDia as its MAXHDIA.
  EXPECT_EQ(Profesores[NumProfesores - 1].MAXHDIA, MaxHorasDia);
  // After the appends RegistroNuevo is back to -1, and both the unvalidated and the unconfirmed
  // flags are set to 1.
  EXPECT_EQ(M().RegistroNuevo, -1);
  EXPECT_EQ(DatosSinValidar, 1);
  EXPECT_EQ(CambiosSinConfirmar, 1);

  // No new names: the append is refused.
  shell::NoNuevosNombres = 1;
  // With shell::NoNuevosNombres set, append returns false and the row count stays where it was.
  const int n = M().TablaProf.recordCount();
  EXPECT_FALSE(M().TablaProf.append());
  EXPECT_EQ(M().TablaProf.recordCount(), n);
  // The flag is global, so it is cleared here to keep it from reaching later tests.
  shell::NoNuevosNombres = 0;
}

// Subject names stay in Insert after append, so cancel can drop them. Their N is one past the row
// count, and the background colour is PaletaColores at N modulo NumColoresPaleta; with 4 rows and
// 16 colours, N is 5 and the colour is PaletaColores[5].
TEST_F(DataFrameTest, NewSubjectNamesLinesAndTeacherSubjectRowsTakeAFreeSlot) {
  Open();
  DbfCursor& nombres = M().TablaNomAsg;
  const int filas = nombres.recordCount();
  ASSERT_TRUE(nombres.append());
  EXPECT_EQ(nombres.state(), platform::DbfState::Insert);
  EXPECT_EQ(nombres.asInt("N"), filas + 1);
  EXPECT_EQ(nombres.asInt("ID"), NumNombresAsig);
  EXPECT_EQ(nombres.asInt("POND"), 1);
  EXPECT_EQ(nombres.text("COLORFONDO"), std::to_string(PaletaColores[(filas + 1) % NumColoresPaleta]));
  EXPECT_EQ(nombres.asInt("ESTILOFOND"), 4);
  // NumeroNuevo keeps the N that was just handed out.
  EXPECT_EQ(M().NumeroNuevo, filas + 1);
  EXPECT_EQ(M().RegistroNuevo, -1);
  nombres.cancel();

  // A teacher-subject row takes NumAsigProf as its ID and "." as its subject.
  DbfCursor& ap = M().TablaAsigProf;
  ASSERT_TRUE(ap.append());
  EXPECT_EQ(ap.asInt("ID"), NumAsigProf);
  EXPECT_EQ(ap.text("ASIG"), ".");
  ap.cancel();
}

// The room, teacher and connection combos of the filter bar seed every new line, and the teacher
// text " PR1 " arrives trimmed as "PR1".
TEST_F(DataFrameTest, NewLinesTakeTheFilterBarsValues) {
  Open();
  Tab(F().TabAsig);
  DbfCursor& t = M().TablaAsig;
  struct Caso {
    const char* conexion;
    const char* ncon;
    const char* nconflex;
  };
  // Connection 1 is normal, 2 flexible; numbers out of 1..999 fill nothing.
  const Caso casos[] = {{"001", "001", ""}, {" 2 ", "", "2"}, {"1000", "", ""}, {"0", "", ""}};
  F().CBAulaFiltro->setCurrentText("LAB");
  F().CBProfFiltro->setCurrentText(" PR1 ");
  // Only the connection combo changes between rounds: "001" fills NCON as typed, " 2 " fills
  // NCONFLEX with the trimmed "2", and "1000" and "0" fill neither field.
  for (const Caso& c : casos) {
    F().CBConexFiltro->setCurrentText(c.conexion);
    ASSERT_TRUE(t.append());
    EXPECT_EQ(t.text("ASIG"), ".");
    EXPECT_EQ(t.text("AULA0"), "LAB");
    EXPECT_EQ(t.text("PROF"), "PR1");
    EXPECT_EQ(t.text("NCON"), c.ncon) << c.conexion;
    EXPECT_EQ(t.text("NCONFLEX"), c.nconflex) << c.conexion;
    // The expected ID is read after each append, and cancel runs before the next round, so every
    // round sees the same free ID.
    EXPECT_EQ(t.asInt("ID"), NumLineasAsig);
    t.cancel();
  }
}

// The text "x1" is no number, so both connection fields stay empty and an error lands in Errors(),
// yet the append still succeeds.
TEST_F(DataFrameTest, AConnectionFilterThatIsNoNumberIsReportedAndEditsGoOn) {
  Open();
  Tab(F().TabAsig);
  DbfCursor& t = M().TablaAsig;
  F().CBConexFiltro->setCurrentText("x1");
  ASSERT_TRUE(t.append());
  EXPECT_EQ(t.text("NCON"), "");
  EXPECT_EQ(t.text("NCONFLEX"), "");
  EXPECT_EQ(M().RegistroNuevo, -1);
  bool dicho = false;
  for (const std::string& e : Errors())
    if (e.find("conexi\xF3n incorrecto") != std::string::npos) dicho = true;
  EXPECT_TRUE(dicho);
  // The new line and later edits still reach memory.
  const int id = t.asInt("ID");
  F().CBConexFiltro->setCurrentText("");
  TypeInto(F().DBGridAsig, F().DBGridAsig->dataModel()->currentRow(), "ASIG", "MAT");
  EXPECT_EQ(LineasAsig[id].Id, id);
  EXPECT_STREQ(LineasAsig[id].ASIG, "MAT");
}

// A new detail line takes the entity selected on the open tab. On the teachers' tab that is the
// teacher. For the room "*" it also sets AULAN to Variable. On the connections' tab, connection
// "002" goes to NCONFLEX and "001" goes to NCON.
TEST_F(DataFrameTest, NewDetailLinesBelongToTheTabsCurrentEntity) {
  Open();
  DbfCursor& e = M().TablaAsigEstruct;
  Tab(F().TabProfes);
  ASSERT_TRUE(IrA(M().TablaProf, "ABREV", "PR2"));
  ASSERT_TRUE(e.append());
  EXPECT_EQ(e.text("PROF"), "PR2");
  EXPECT_EQ(e.text("ASIG"), ".");
  e.cancel();

  Tab(F().TabAulas);
  ASSERT_TRUE(IrA(M().TablaAula, "ABREV", "*"));
  ASSERT_TRUE(e.append());
  EXPECT_EQ(e.text("AULA0"), "*");
  EXPECT_EQ(e.asInt("AULAN"), Variable);
  e.cancel();

  Tab(F().TabConex);
  ASSERT_TRUE(IrA(M().TablaConex, "ABREV", "002"));
  ASSERT_TRUE(e.append());
  EXPECT_EQ(e.text("NCONFLEX"), "002");
  EXPECT_EQ(e.text("NCON"), "");
  e.cancel();
  ASSERT_TRUE(IrA(M().TablaConex, "ABREV", "001"));
  ASSERT_TRUE(e.append());
  EXPECT_EQ(e.text("NCON"), "001");
  e.cancel();
}

TEST_F(DataFrameTest, DeletingATeacherFreesItAndDetachesItsLines) {
  Open();
  DbfCursor& p = M().TablaProf;
  // The "*" row is never deleted, and nothing is asked.
  ASSERT_TRUE(IrA(p, "ABREV", "*"));
  // remove on the "*" row returns false without showing any box.
  EXPECT_FALSE(p.remove());
  EXPECT_TRUE(ui->boxes.empty());

  // A teacher nothing uses goes without a question.
  ASSERT_TRUE(p.append());
  // libre is the highest slot in use, so removing it sets its Id to SinValor and drops the count
  // back to libre.
  const int libre = p.asInt("ID");
  ASSERT_TRUE(p.remove());
  EXPECT_TRUE(ui->boxes.empty());
  EXPECT_EQ(Profesores[libre].Id, SinValor);
  EXPECT_EQ(NumProfesores, libre);

  // One used only as a session's saved chosen teacher is asked about.
  ASSERT_TRUE(p.append());
  const int guardado = p.asInt("ID");
  // A single session (UltimaSesion 0) holds the new teacher as its saved one. The first answer,
  // No, keeps the teacher; the second, Yes, removes it and clears ProfesorGuardado.
  UltimaSesion = 0;
  Sesiones[0].Linea = 0;
  Sesiones[0].Siguiente = 0;
  Sesiones[0].ProfesorGuardado = guardado;
  ui->answers = {Answer::No};
  EXPECT_FALSE(p.remove());
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].caption, "Atenci\xF3n");
  EXPECT_EQ(Profesores[guardado].Id, guardado);
  ui->answers = {Answer::Yes};
  EXPECT_TRUE(p.remove());
  EXPECT_EQ(Sesiones[0].ProfesorGuardado, SinValor);

  // PR1 gives MAT 1A and TEC 1A and is in the MUS teacher-subject row.
  ASSERT_TRUE(IrA(p, "ABREV", "PR1"));
  ui->answers = {Answer::Yes};
  ASSERT_TRUE(p.remove());
  EXPECT_EQ(Profesores[0].Id, SinValor);
  for (int l : {school.tiny.lineas[0], school.lineasFlexible[0]}) {
    EXPECT_EQ(LineasAsig[l].IndProfesor, SinValor);
    EXPECT_STREQ(LineasAsig[l].PROF, "");
  }
  EXPECT_EQ(AsigProfs[school.filaAsigProf].IndPR[0], SinValor);
  EXPECT_STREQ(AsigProfs[school.filaAsigProf].PR[0], "");
  // The line table was written again from memory.
  DbfCursor lineas(M().Database, "asig.dbf");
  lineas.open();
  for (lineas.first(); !lineas.eof(); lineas.next())
    EXPECT_NE(lineas.text("PROF"), "PR1");
}

TEST_F(DataFrameTest, DeletingGroupsRoomsLinesAndNamesFollowsThem) {
  Open();
  // A group in use: its lines lose it.
  ui->answers = {Answer::Yes, Answer::Yes};
  ASSERT_TRUE(IrA(M().TablaGrup, "ABREV", "1B"));
  ASSERT_TRUE(M().TablaGrup.remove());
  EXPECT_EQ(Grupos[1].Id, SinValor);
  for (int l : {school.tiny.lineas[5], school.lineaVariasAulas}) {
    EXPECT_EQ(LineasAsig[l].IndGrupo, SinValor);
    EXPECT_STREQ(LineasAsig[l].GRUP, "");
  }
  // A room that only the last session uses is asked about.
  ASSERT_TRUE(M().TablaAula.append());
  const int sala = M().TablaAula.asInt("ID");
  UltimaSesion = 3;
  for (int s = 0; s <= 3; ++s) Sesiones[s].Siguiente = s, Sesiones[s].Linea = 0;
  Sesiones[3].AulaReasignada = sala;
  const size_t cajas = ui->boxes.size();
  ASSERT_TRUE(M().TablaAula.remove());
  EXPECT_EQ(ui->boxes.size(), cajas + 1);
  EXPECT_EQ(Sesiones[3].AulaReasignada, SinValor);

  // The last line goes: the count is one past the highest line in use.
  DbfCursor& t = M().TablaAsig;
  // Removing the line whose ID is NumLineasAsig - 1 lowers the count to that ID; with 20 lines,
  // for example, the count becomes 19.
  const int ultima = NumLineasAsig - 1;
  ASSERT_TRUE(IrA(t, "ID", std::to_string(ultima)));
  ASSERT_TRUE(t.remove());
  EXPECT_EQ(LineasAsig[ultima].Id, SinValor);
  EXPECT_EQ(NumLineasAsig, ultima);

  // A subject name: lines and teacher-subject rows get "-".
  M().TablaNomAsg.open();
  ASSERT_TRUE(IrA(M().TablaNomAsg, "ABREV", "MUS"));
  const int mus = M().TablaNomAsg.asInt("ID");
  // Removing MUS writes "-" into the subject text of every line and teacher-subject row that used
  // it, and SinValor into their name index.
  ASSERT_TRUE(M().TablaNomAsg.remove());
  EXPECT_EQ(NombresAsig[mus].Id, SinValor);
  EXPECT_STREQ(LineasAsig[school.lineaIndeterminada].ASIG, "-");
  EXPECT_EQ(LineasAsig[school.lineaIndeterminada].IndNombreAsig, SinValor);
  EXPECT_STREQ(AsigProfs[school.filaAsigProf].ASIG, "-");

  // Without new names nothing is deleted.
  shell::NoNuevosNombres = 1;
  ASSERT_TRUE(IrA(M().TablaProf, "ABREV", "PR2"));
  // Under the same flag, remove also returns false.
  EXPECT_FALSE(M().TablaProf.remove());
  shell::NoNuevosNombres = 0;
}

TEST_F(DataFrameTest, TemplateTablesRefuseACourseOrSubjectInsertedTwice) {
  // The three template tables are created empty in a fresh folder, so every row below comes from
  // this test.
  const std::string carpeta = dir.file("plantillas/general");
  std::filesystem::create_directories(carpeta);
  M().DatabasePlanti.setFolder(carpeta);
  platform::DbfDatabase& db = M().DatabasePlanti;
  db.createTable("NivCurPl",
                 {platform::numericField("N", 6), platform::charField("NIVEL", 5), platform::charField("CURSO", 3),
                  platform::charField("NIVCUR", 8)},
                 {platform::indexOn("NIVCUR")});
  db.createTable("NomAsgPl",
                 {platform::numericField("N", 6), platform::charField("ABREV", 10), platform::numericField("POND", 6),
                  platform::charField("COLORFONDO", 10), platform::numericField("ESTILOFOND", 6),
                  platform::charField("COLORFUENT", 10)},
                 {platform::indexOn("N"), platform::indexOn("ABREV")});
  db.createTable("AsigCurPl",
                 {platform::numericField("N", 6), platform::charField("NIVCUR", 8), platform::charField("ABREV", 10)},
                 {platform::indexOn("NIVCUR"), platform::indexOn("ABREV")});

  DbfCursor& nc = M().TablaNivCurPl;
  nc.open();
  // curso appends a row, fills NIVEL and CURSO, and returns the result of post; NIVCUR comes out
  // as the two joined, so "ESO" with "1" gives "ESO1".
  auto curso = [&](const char* nivel, const char* c) {
    nc.append();
    nc.setText("NIVEL", nivel);
    nc.setText("CURSO", c);
    return nc.post();
  };
  EXPECT_TRUE(curso("ESO", "1"));
  EXPECT_EQ(nc.text("NIVCUR"), "ESO1");
  EXPECT_TRUE(curso("ESO", "2"));
  // A second "ESO1" is refused with one box, and the row is left in Insert.
  EXPECT_FALSE(curso("ESO", "1"));
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].text, "Este curso ya existe.");
  EXPECT_EQ(nc.state(), platform::DbfState::Insert);  // left for correction
  nc.cancel();
  // Editing an existing course never asks.
  ASSERT_TRUE(IrA(nc, "NIVCUR", "ESO1"));
  // Posting an existing course under its own key shows no box.
  nc.edit();
  nc.setText("NIVEL", "ESO");
  EXPECT_TRUE(nc.post());
  EXPECT_EQ(ui->boxes.size(), 1u);

  DbfCursor& na = M().TablaNomAsgPl;
  na.open();
  // With NumeroNuevo set to 7, the new name gets N 7 and the colour PaletaColores[7].
  M().NumeroNuevo = 7;
  na.append();
  EXPECT_EQ(na.asInt("N"), 7);
  EXPECT_EQ(na.text("COLORFONDO"), std::to_string(PaletaColores[7]));
  na.setText("ABREV", "MAT");
  EXPECT_TRUE(na.post());
  na.append();
  na.setText("ABREV", "MAT");
  EXPECT_FALSE(na.post());
  EXPECT_EQ(ui->boxes.back().text, "Esta asignatura ya existe.");
  na.cancel();

  // Subjects of a course: a duplicate only within the same course.
  DbfCursor& ac = M().TablaAsigCurPl;
  ac.open();
  ASSERT_TRUE(IrA(nc, "NIVCUR", "ESO1"));
  // The new row takes its NIVCUR from the course currently selected in nc.
  ac.append();
  EXPECT_EQ(ac.text("NIVCUR"), "ESO1");
  ac.setText("ABREV", "MAT");
  EXPECT_TRUE(ac.post());
  ASSERT_TRUE(IrA(nc, "NIVCUR", "ESO2"));
  ac.append();
  ac.setText("ABREV", "MAT");
  // "MAT" posts again under ESO2, but a third "MAT" under ESO2 is refused with one more box.
  EXPECT_TRUE(ac.post());
  ac.append();
  ac.setText("ABREV", "MAT");
  const size_t cajas = ui->boxes.size();
  EXPECT_FALSE(ac.post());
  EXPECT_EQ(ui->boxes.size(), cajas + 1);
  ac.cancel();
  for (DbfCursor* c : {&nc, &na, &ac}) c->close();
}

TEST_F(DataFrameTest, DepartmentLinesAndTeacherSubjectRowsComeAndGo) {
  Open();
  // A new department line takes the current department, is marked and
  // posted, and stays in edit for the user to go on.
  DbfCursor& d = M().TablaDepart;
  d.append();
  d.setText("DEP", "CIENCIAS");
  ASSERT_TRUE(d.post());
  DbfCursor& ad = M().TablaAsigDepart;
  // With NumeroNuevo at 0, the new department line gets N 1.
  M().NumeroNuevo = 0;
  ASSERT_TRUE(ad.append());
  // The line is left in Edit, not Insert, once append returns.
  EXPECT_EQ(ad.state(), platform::DbfState::Edit);
  EXPECT_TRUE(ad.asBool("MARCA"));
  EXPECT_EQ(ad.text("DEPART"), "CIENCIAS");
  EXPECT_EQ(ad.asInt("N"), 1);
  const int slot = ad.asInt("ID");
  ad.cancel();
  // Deleting it frees its record.
  AsigDeparts[slot].Id = slot;
  NumAsigDepart = slot + 1;
  ASSERT_TRUE(ad.remove());
  EXPECT_EQ(AsigDeparts[slot].Id, SinValor);
  EXPECT_EQ(NumAsigDepart, 0);

  // A teacher-subject row deleted frees its record; the count follows.
  Tab(F().TabAsigProf);
  DbfCursor& ap = M().TablaAsigProf;
  // Removing the MUS row frees filaAsigProf and its first teacher entry, and the count falls to 0.
  ASSERT_TRUE(IrA(ap, "ASIG", "MUS"));
  ASSERT_TRUE(ap.remove());
  EXPECT_EQ(AsigProfs[school.filaAsigProf].Id, SinValor);
  EXPECT_EQ(AsigProfs[school.filaAsigProf].IndPR[0], SinValor);
  EXPECT_EQ(NumAsigProf, 0);

  // A line deleted from a detail grid frees its line as from the line grid.
  Tab(F().TabProfes);
  ASSERT_TRUE(IrA(M().TablaProf, "ABREV", "PR4"));
  DbfCursor& e = M().TablaAsigEstruct;
  // Removing REL from the detail grid frees its line and clears that line's NCON.
  ASSERT_TRUE(IrA(e, "ASIG", "REL"));
  ASSERT_TRUE(e.remove());
  EXPECT_EQ(LineasAsig[school.lineasConexion[0]].Id, SinValor);
  EXPECT_EQ(LineasAsig[school.lineasConexion[0]].NCON, SinValor);
}
