// The frame's "Añadir profesores" and "Añadir aulas" opened and cancelled in
// a school whose only teacher and room have no name: the dialogs change
// nothing, neither in the working tables nor in memory.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <string>
#include <vector>

#include "data_frame_fixture.h"
#include "editors/bulk_addition_form.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/dbf_cursor.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "platform/modal.h"
#include "support/small_schools.h"

namespace {

// Gives each frame test a way to read a working table straight from its file, next to the frame
// fixture's own helpers.
class BulkAdditionFrameTest : public testsupport::DataFrameTest {
 protected:
  // Opens a separate cursor on the named table in the model's database and collects ABREV from
  // first row to eof. It therefore reports what the table holds, independent of any grid's view of
  // it.
  std::vector<std::string> Abreviaturas(const char* tabla) {
    platform::DbfCursor t(M().Database, tabla);
    t.open();
    std::vector<std::string> v;
    for (t.first(); !t.eof(); t.next()) v.push_back(t.text("ABREV"));
    return v;
  }
};

TEST_F(BulkAdditionFrameTest, OpeningAndCancellingInASchoolWhoseOnlyEntryHasNoNameChangesNothing) {
  // A school just begun: one teacher and one room, typed without a name.
  testsupport::ResetModel();
  // A zero in the first byte leaves NOMBRE an empty string, so the only teacher, and below the
  // only room, has an abbreviation but no name.
  model::Profesores[testsupport::AddTeacher("PR1")].NOMBRE[0] = 0;
  model::Aulas[testsupport::AddRoom("A1")].NOMBRE[0] = 0;
  model::ProfIndeterminado = model::AulaIndeterminada = model::AulasAlternativas = 0;
  model::PrepararDatos();
  // Routes the frame's add-from-template action to the bulk addition form; the last line resets
  // AccionesMarcoDatos so later tests start without it.
  dataentry::AccionesMarcoDatos.AnadirDesdePlantilla = editors::AnadirDesdeMarco;
  Open();

  // Tab and button are pointers to members of TMarcoDatos, and registros and cuenta are references
  // to the model's arrays and counts, so one loop body drives and checks both cases.
  struct Caso {
    const char* que;
    QWidget* dataentry::TMarcoDatos::*pestana;
    QToolButton* dataentry::TMarcoDatos::*boton;
    const char* tabla;
    const char* abrev;
    model::TRecurso*& registros;
    int& cuenta;
  } casos[] = {
      {"teachers", &dataentry::TMarcoDatos::TabProfes, &dataentry::TMarcoDatos::BAnadirProfes, "PROF.DBF", "PR1",
       model::Profesores, model::NumProfesores},
      {"rooms", &dataentry::TMarcoDatos::TabAulas, &dataentry::TMarcoDatos::BAnadirAulas, "AULA.DBF", "A1",
       model::Aulas, model::NumAulas},
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Tab(F().*c.pestana);
    ASSERT_EQ(Abreviaturas(c.tabla), std::vector<std::string>{c.abrev});
    // Starts at -1 so that, if no dialog ever opens, the check for one row fails.
    int filas = -1;
    std::vector<std::string> alAbrir;
    {
      // The driver handles the modal dialog the button opens. It records the grid's row count and
      // the table's contents while the dialog is up, then cancels.
      platform::ScopedModalDriver driver([&](QDialog& d) {
        auto& f = dynamic_cast<editors::TFormAnadirRecursos&>(d);
        filas = f.Grid->dataModel()->rowCount();
        alAbrir = Abreviaturas(c.tabla);
        f.BCancelar->click();
        return d.result();
      });
      (F().*c.boton)->click();
    }
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(alAbrir, std::vector<std::string>{c.abrev});
    // After cancelling, the file, the count and the first record must still show just the nameless
    // entry with Id 0.
    EXPECT_EQ(Abreviaturas(c.tabla), std::vector<std::string>{c.abrev});
    EXPECT_EQ(c.cuenta, 1);
    EXPECT_STREQ(c.registros[0].ABREV, c.abrev);
    EXPECT_EQ(c.registros[0].Id, 0);
  }
  // Checked after both cases, so neither dialog may have left anything in ui->boxes.
  EXPECT_TRUE(ui->boxes.empty());
  dataentry::AccionesMarcoDatos = {};
}

}  // namespace
