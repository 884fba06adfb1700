// The departments tab driven through its buttons: the department shown, its
// totals, marking and the subject lines built from its lines.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QPushButton>
#include <cstring>
#include <functional>

#include "data_frame_fixture.h"
#include "database/core/entity_tables.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/modal.h"
#include "support/department_lines.h"
#include "support/error_rows.h"

using namespace model;
using platform::DbfCursor;

namespace testsupport {
namespace {

class DepartmentTabTest : public DataFrameTest {
 protected:
  // Department MATES (teacher PR1) with two inactive lines of FIS for ESO 1:
  // three groups of 3½ hours (more groups than the course has) and two
  // groups of 2 hours given by PR1; LENGUA holds an active line.
  void SetUp() override {
    DataFrameTest::SetUp();
    NumTablaBusqueda = &NumProfesores;
    pr1_ = BuscarPorAbrev(Profesores, "PR1", -1);
    std::strcpy(Profesores[pr1_].DEPART, "MATES");
    fis_ = AddSubjectName("FIS");
    ClearDepartmentLines();
    Linea("MATES", false, 3, "3\xBD", "111\xBD");
    Linea("MATES", false, 2, "2", "11");
    Linea("LENGUA", true, 2, "2", "11");
  }

  void Linea(const char* dep, bool marca, int ngrupos, const char* nhoras, const char* sesi) {
    AddDepartmentLine({.depart = dep, .marca = marca, .asig = "FIS", .nhoras = nhoras, .sesi = sesi,
                       .ngrupos = ngrupos, .profesores = {{"PR1", ngrupos}}});
  }

  std::vector<std::string> LineasFis() {
    std::vector<std::string> r;
    for (int i = 0; i < NumLineasAsig; ++i)
      if (LineasAsig[i].Id != SinValor && LineasAsig[i].IndNombreAsig == fis_)
        r.push_back(std::string(LineasAsig[i].GRUP) + "/" + LineasAsig[i].PROF);
    return r;
  }

  int pr1_ = 0, fis_ = 0;
};

TEST_F(DepartmentTabTest, ShowsTheDepartmentWithItsTotalsAndCreatesItsSubjectLines) {
  Open();
  dataentry::ReconstruirDepartamentos();  // as reading the document does
  Tab(F().TabDepart);
  EXPECT_EQ(F().LDepartDepart2->text(), "MATES");
  EXPECT_EQ(F().LNumProfDepart2->text(), "1");
  // 3 groups x 3½ hours show 10.5; 2 x 2 add 4.
  EXPECT_EQ(F().LTotalHorasDepart2->text(), QLocale().toString(14.5));
  DbfCursor& t = M().TablaAsigDepart;
  EXPECT_EQ(t.recordCount(), 2);
  t.first();
  EXPECT_DOUBLE_EQ(t.asFloat("THORAS"), 10.5);

  // "Activar todas" marks this department's lines only; the wrong line then
  // stops the run with its row and nothing is created.
  F().findChild<QPushButton*>("BMarcarDepart")->click();
  F().findChild<QPushButton*>("BCrearAsignaturas")->click();
  EXPECT_EQ(AsigDeparts[0].THORAS, 10);  // whole hours in memory
  EXPECT_TRUE(AsigDeparts[1].MARCA);
  const std::vector<std::string> errores = Errors();
  EXPECT_NE(std::find(errores.begin(), errores.end(), Cp1252("Nº de grupos erróneo en línea nº 1")), errores.end());
  EXPECT_TRUE(LineasFis().empty());

  // With the wrong line inactive the other one builds its two lines.
  F().findChild<QPushButton*>("BDesmarcarDepart")->click();
  EXPECT_FALSE(AsigDeparts[0].MARCA);
  EXPECT_TRUE(AsigDeparts[2].MARCA);  // the other department keeps its mark
  t.first();
  t.next();
  t.edit();
  t.setBool("MARCA", true);
  ASSERT_TRUE(t.post());
  const size_t cajas = ui->boxes.size();
  F().findChild<QPushButton*>("BCrearAsignaturas")->click();
  EXPECT_EQ(LineasFis(), (std::vector<std::string>{"1A/PR1", "1B/PR1"}));
  ASSERT_EQ(ui->boxes.size(), cajas + 1);
  EXPECT_EQ(ui->boxes.back().text, "Proceso terminado");
  DbfCursor asig(M().Database, "asig.dbf");
  asig.open();
  int filas = 0;
  for (asig.first(); !asig.eof(); asig.next()) filas += asig.text("ASIG") == "FIS";
  EXPECT_EQ(filas, 2);
}

TEST_F(DepartmentTabTest, SendingSelectedSubjectLinesBuildsALineOfTheChosenDepartment) {
  Open();
  dataentry::ReconstruirDepartamentos();
  Tab(F().TabAsig);
  const std::vector<std::string> asig = Column(F().DBGridAsig, "ASIG");
  std::vector<int> filas;
  for (size_t r = 0; r < asig.size(); ++r)
    if (asig[r] == "MAT") filas.push_back(static_cast<int>(r));
  ASSERT_EQ(filas.size(), 2u);
  Click(F().DBGridAsig, filas[0], Qt::ControlModifier);
  Click(F().DBGridAsig, filas[1], Qt::ControlModifier);
  ASSERT_TRUE(F().MEnviaraDepart->isEnabled());
  ASSERT_EQ(F().DBGridAsig->selectedRows().size(), 2u);

  // Cancelling the department search sends nothing.
  const int antes = NumAsigDepart;
  {
    platform::ScopedModalDriver cancelar([](QDialog&) { return int(QDialog::Rejected); });
    F().MEnviaraDepart->trigger();
  }
  EXPECT_EQ(NumAsigDepart, antes);

  QString titulo;
  {
    platform::ScopedModalDriver elegir([&titulo](QDialog& d) {
      titulo = d.windowTitle();
      QTest::keyClicks(d.findChild<QLineEdit*>("SearchText"), "MATES");
      return int(QDialog::Accepted);
    });
    F().MEnviaraDepart->trigger();
  }
  EXPECT_EQ(titulo, "Buscar departamento");
  ASSERT_EQ(NumAsigDepart, antes + 1);
  const TAsigDepart& d = AsigDeparts[antes];
  EXPECT_STREQ(d.DEPART, "MATES");
  EXPECT_STREQ(d.ASIG, "MAT");
  EXPECT_STREQ(d.GRUPOS, "A,B");
  EXPECT_EQ(d.NGRUPOS, 2);
  EXPECT_FALSE(d.MARCA);
  EXPECT_EQ(d.IndPR[0], pr1_);
  EXPECT_EQ(d.NGR[0], 2);
  // The working table holds it too.
  DbfCursor t(M().Database, "AsigDepart.DBF");
  t.open();
  int mat = 0;
  for (t.first(); !t.eof(); t.next()) mat += t.text("ASIG") == "MAT" && t.text("DEPART") == "MATES";
  EXPECT_EQ(mat, 1);
  t.close();

  // More than 1000 selected rows are refused as a whole.
  DbfCursor& lineas = M().TablaAsig;
  M().LlenandoTablas = 1;
  for (int i = 0; i < 1000; ++i) {
    lineas.append();
    lineas.setInt("ID", 0);
    lineas.setText("ASIG", "MAT");
    lineas.post();
  }
  M().LlenandoTablas = 0;
  for (uint32_t fila : lineas.visibleRows()) F().DBGridAsig->selectTableRow(fila);
  ASSERT_GT(F().DBGridAsig->selectedRows().size(), 1000u);
  {
    platform::ScopedModalDriver elegir([](QDialog& d) {
      QTest::keyClicks(d.findChild<QLineEdit*>("SearchText"), "MATES");
      return int(QDialog::Accepted);
    });
    F().MEnviaraDepart->trigger();
  }
  EXPECT_EQ(ui->boxes.back().text, Cp1252("Demasiadas líneas seleccionadas (más de 1000): no se ha enviado ninguna"));
  EXPECT_EQ(NumAsigDepart, antes + 1);
}

TEST_F(DepartmentTabTest, ARebuildThatCannotTakeEveryLineSaysHowManyItLeftOut) {
  // PR1 of MATES gives three subject lines: MAT in 1A and 1B, TEC in 1A.
  struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    const char* aviso;
  } const casos[] = {
      {"the department table full",
       [] {
         while (NumAsigDepart < MaxAsigDepart) AddDepartmentLine({.depart = "OTRO", .marca = false, .asig = "FIS"});
       },
       "No caben más líneas de departamento: 3 asignaturas no se han añadido"},
      {"MAT's group list full",
       [] {
         AddDepartmentLine({.marca = false, .sesi = "1111", .ngrupos = 20,
                            .grupos = "C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V"});
       },
       "La lista de grupos está llena: 2 asignaturas no se han añadido"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ClearDepartmentLines();
    c.preparar();
    Open();
    dataentry::ReconstruirDepartamentos();
    Tab(F().TabDepart);
    ASSERT_EQ(F().LDepartDepart2->text(), "MATES");
    ui->boxes.clear();
    F().findChild<QPushButton*>("BReconstruirDepart")->click();
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, Cp1252(c.aviso));
    Close();
  }
}

TEST_F(DepartmentTabTest, TeacherColumnsTakeTheDepartmentsTeachersAndTheGridSetsTheLineCommands) {
  Open();
  dataentry::ReconstruirDepartamentos();
  Tab(F().TabDepart);
  platform::DbGrid* g = F().DBGridAsigDepart;
  for (int k = 1; k <= MaxProfesAsig; ++k)
    EXPECT_EQ(g->lookupEditor(QStringLiteral("PR%1").arg(k)), F().wwDBLookupComboDlgProfes3) << k;
  EXPECT_EQ(F().wwDBLookupComboDlgProfes3->table()->recordCount(), 1);  // PR1, MATES's only teacher

  // The combo of the second teacher column writes PR2, which reaches memory.
  TypeInto(g, 1, "PR2", "PR1");
  const int id = g->dataCursor()->asInt("ID");
  EXPECT_STREQ(AsigDeparts[id].PR[1], "PR1");
  EXPECT_EQ(AsigDeparts[id].IndPR[1], pr1_);
  EXPECT_TRUE(F().ComandoActivo(dataentry::ComandoSuprimirLinea));
  EXPECT_TRUE(F().ComandoActivo(dataentry::ComandoInsertarLinea));
  EXPECT_TRUE(F().ComandoActivo(dataentry::ComandoDuplicarLinea));

  // Leaving the grid drops its selection and the commands that need one.
  Click(g, 0, Qt::ControlModifier);
  ASSERT_FALSE(g->selectedRows().empty());
  ASSERT_TRUE(F().ComandoActivo(dataentry::ComandoEnviarDepart));
  F().BMarcarDepart->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(g->selectedRows().empty());
  for (auto c : {dataentry::ComandoEnviarDepart, dataentry::ComandoCopiar, dataentry::ComandoCortar})
    EXPECT_FALSE(F().ComandoActivo(c)) << c;
}

}  // namespace
}  // namespace testsupport
