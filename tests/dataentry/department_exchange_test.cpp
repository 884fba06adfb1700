// The department planner's files driven through the departments tab's
// buttons: what the export writes and copies, the import of the planner's
// answer into another document, and the departments folder chosen under
// another spelling.
#include <QLabel>
#include <QPushButton>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "data_frame_fixture.h"
#include "database/core/entity_tables.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "support/department_lines.h"

using namespace model;
using platform::DbfCursor;
namespace fs = std::filesystem;

namespace testsupport {
namespace {

class DepartmentExchangeTest : public DataFrameTest {
 protected:
  void SetUp() override {
    DataFrameTest::SetUp();
    Documento(true);
    destino = dir.file("destino");
    fs::create_directories(destino);
  }

  // Department CIEN: teachers PR1..PR4, five active lines (one of a subject
  // without a name) and two inactive ones; LENGUA has a line of its own.
  // Without teachers the lines have all their teacher slots empty. The
  // frame is open on the departments tab.
  void Documento(bool conProfesores) {
    NumTablaBusqueda = &NumProfesores;
    for (const char* p : {"PR1", "PR2", "PR3", "PR4"})
      std::strcpy(Profesores[BuscarPorAbrev(Profesores, p, -1)].DEPART, "CIEN");
    std::strcpy(NombresAsig[BuscarNombreAsig("MAT", -1)].NOMBRE, platform::utf8ToCp1252("Matemáticas").c_str());
    ClearDepartmentLines();
    auto linea = [conProfesores](const char* asig, const char* curso, bool marca, int ngrupos, const char* nhoras,
                                 std::vector<DepartTeacher> profes) {
      DepartLineSpec l;
      l.depart = "CIEN";
      l.asig = asig;
      l.curso = curso;
      l.marca = marca;
      l.ngrupos = ngrupos;
      l.nhoras = nhoras;
      if (conProfesores) l.profesores = std::move(profes);
      AddDepartmentLine(l);
    };
    linea("MAT", "1", true, 2, "2\xBD", {{"PR1", 1}, {"PR2", 1}});
    linea("LEN", "1", true, 2, "3", {{"PR3", 2}});
    linea("XYZ", "2", true, 1, "1", {});
    linea("ING", "1", false, 2, "3", {});
    linea("CIE", "1", true, 2, "2", {{"PR2", 1}, {"PR4", 1}});
    linea("EF", "1", false, 2, "2", {});
    linea("MUS", "1", true, 2, "1", {{"PR1", 2}});
    DepartLineSpec otra;
    otra.depart = "LENGUA";
    otra.asig = "LEN";
    AddDepartmentLine(otra);
    Open();
    dataentry::ReconstruirDepartamentos();
    Tab(F().TabDepart);
  }

  // The teachers of each line as "ASIG CURSO: PR1 1, PR2 1".
  static std::vector<std::string> Lineas() {
    std::vector<std::string> r;
    for (int i = 0; i < NumAsigDepart; ++i) {
      const TAsigDepart& d = AsigDeparts[i];
      std::string s = std::string(d.ASIG) + " " + d.CURSO + ":";
      for (int k = 0; k < MaxProfesAsig; ++k)
        if (d.IndPR[k] != SinValor) s += std::string(" ") + d.PR[k] + " " + std::to_string(d.NGR[k]);
      r.push_back(s);
    }
    return r;
  }

  void Exportar(const std::string& carpeta) {
    ui->files.push_back(carpeta);
    F().findChild<QPushButton*>("BExportarDepart")->click();
  }
  void Importar(const std::string& carpeta) {
    ui->files.push_back(carpeta);
    F().findChild<QPushButton*>("BImportarDepart")->click();
  }

  static std::set<std::string> Archivos(const std::string& carpeta) {
    std::set<std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta)) r.insert(e.path().filename().string());
    return r;
  }

  std::string destino;
};

TEST_F(DepartmentExchangeTest, ExportWritesTheActiveLinesPerTeacherAndImportGivesTheLinesBack) {
  ASSERT_EQ(F().LDepartDepart2->text(), "CIEN");
  const std::vector<std::string> antes = Lineas();
  Exportar(destino);
  ASSERT_FALSE(ui->boxes.empty());
  EXPECT_EQ(ui->boxes.back().text, "Proceso terminado");
  ASSERT_EQ(ui->fileDialogs.size(), 1u);
  EXPECT_TRUE(ui->fileDialogs[0].chooseFolder);
  EXPECT_EQ(ui->fileDialogs[0].title, "Seleccione un destino");
  EXPECT_EQ(Archivos(destino),
            (std::set<std::string>{"asigdepart.dbf", "asigdeprof.dbf", "depart.dbf", "profe.dbf"}));

  platform::DbfDatabase copia(destino);
  DbfCursor asig(copia, "asigdepart");
  asig.open();
  std::vector<std::string> filas;
  for (asig.first(); !asig.eof(); asig.next())
    filas.push_back(asig.text("ASIGTEXT") + " " + asig.text("NGRUPOS") + "x" + asig.text("NHORAS") + "=" +
                    asig.text("THORAS"));
  asig.close();
  // In the grid's order (by subject); a subject without a name shows its abbreviation.
  EXPECT_EQ(filas, (std::vector<std::string>{"CIE (ESO - 1 ) 2x2=4", "LEN (ESO - 1 ) 2x3=6",
                                             platform::utf8ToCp1252("Matemáticas (ESO - 1 ) 2x2.5=5"),
                                             "MUS (ESO - 1 ) 2x1=2", "XYZ (ESO - 2 ) 1x1=1"}));

  // The planner's answer: every teacher's groups as the lines have them,
  // and PR3's condition grid.
  std::map<std::string, int> grupos;
  for (int i = 0; i < NumAsigDepart; ++i)
    for (int k = 0; k < MaxProfesAsig; ++k)
      if (AsigDeparts[i].IndPR[k] != SinValor)
        grupos[std::string(AsigDeparts[i].PR[k]) + "/" + AsigDeparts[i].ASIG] = AsigDeparts[i].NGR[k];
  DbfCursor porProfesor(copia, "AsigDeProf");
  porProfesor.open();
  std::string profesores;
  for (porProfesor.first(); !porProfesor.eof(); porProfesor.next()) {
    profesores += porProfesor.text("PROF").back();
    const auto g = grupos.find(porProfesor.text("PROF") + "/" + porProfesor.text("ASIG"));
    if (g == grupos.end()) continue;
    porProfesor.edit();
    porProfesor.setInt("NGRUPOSPROF", g->second);
    porProfesor.post();
  }
  porProfesor.close();
  EXPECT_EQ(profesores, "11111222223333344444");  // 4 teachers x 5 active lines, teacher by teacher
  DbfCursor profe(copia, "profe");
  profe.open();
  for (profe.first(); !profe.eof(); profe.next()) {
    EXPECT_EQ(profe.text("CUAD1"), std::string(200, '.'));
    if (profe.text("ABREV") != "PR3") continue;
    profe.edit();
    profe.setText("CUAD1", "XX" + std::string(198, '.'));
    profe.post();
  }
  profe.close();

  // Another document: the same school and department lines, built afresh
  // with its own working tables, its lines without teachers.
  Close();
  data.reset();
  DataFrameTest::SetUp();
  Documento(false);
  ASSERT_NE(Lineas(), antes);
  Importar(destino);
  EXPECT_EQ(ui->boxes.back().text, "Proceso terminado");
  EXPECT_EQ(ui->fileDialogs.back().title, "Seleccione un origen");
  EXPECT_EQ(Lineas(), antes);
  const TRecurso& pr3 = Profesores[BuscarPorAbrev(Profesores, "PR3", -1)];
  EXPECT_EQ(std::string(pr3.Cuadro, 3), "XX.");
  EXPECT_TRUE(Archivos(M().DatabaseDepart.folder()).count("asigdeprof.dbf"));
}

TEST_F(DepartmentExchangeTest, TheDepartmentsFolderUnderAnotherSpellingKeepsItsTables) {
  const std::string carpeta = M().DatabaseDepart.folder();
  fs::create_directories(carpeta);
  fs::create_directory_symlink(carpeta, dir.file("enlace"));
  for (const std::string& otra : {carpeta, carpeta + "/", dir.file("DEPARTAMENTOS"), dir.file("enlace"),
                                  dir.file("destino/../Departamentos")}) {
    SCOPED_TRACE(otra);
    Exportar(otra);
    EXPECT_EQ(ui->boxes.back().text, "No se puede exportar a esta carpeta.");
    EXPECT_EQ(ui->boxes.back().icon, platform::MessageIcon::Exclamation);
    DbfCursor asig(M().DatabaseDepart, "asigdepart");
    asig.open();
    EXPECT_EQ(asig.recordCount(), 5);
    asig.close();
  }

  // Importing from the folder itself reads its tables as they are.
  {
    DbfCursor porProfesor(M().DatabaseDepart, "AsigDeProf");
    porProfesor.open();
    for (porProfesor.first(); !porProfesor.eof(); porProfesor.next()) {
      porProfesor.edit();
      porProfesor.setInt("NGRUPOSPROF", porProfesor.text("PROF") == "PR3" ? 1 : 0);
      porProfesor.post();
    }
  }
  Importar(dir.file("enlace") + "/");
  EXPECT_EQ(ui->boxes.back().text, "Proceso terminado");
  EXPECT_EQ(Lineas()[2], "XYZ 2: PR3 1");  // the free line takes PR3 in its first slot
  EXPECT_EQ(Archivos(carpeta).size(), 4u);
}

TEST_F(DepartmentExchangeTest, AnImportWithoutDataSaysSoAndChangesNothing) {
  const std::vector<std::string> antes = Lineas();
  // A folder without AsigDeProf: nothing copied.
  fs::create_directories(dir.file("vacia/sub.dbf"));
  Importar(dir.file("vacia"));
  EXPECT_EQ(ui->boxes.back().text, "No hay datos para importar");
  const std::string carpeta = M().DatabaseDepart.folder();
  EXPECT_TRUE(!fs::exists(carpeta) || Archivos(carpeta).empty());

  // No teacher with groups, and the teachers' rows of another department.
  Exportar(destino);
  {
    platform::DbfDatabase copia(destino);
    DbfCursor profe(copia, "Profe");
    profe.open();
    for (profe.first(); !profe.eof(); profe.next()) {
      profe.edit();
      profe.setText("DEPART", "OTRO");
      profe.post();
    }
  }
  Importar(destino);
  EXPECT_EQ(ui->boxes.back().text, "No hay datos de este departamento.");
  EXPECT_EQ(ui->boxes.back().icon, platform::MessageIcon::Exclamation);
  EXPECT_EQ(Lineas(), antes);
}

}  // namespace
}  // namespace testsupport
