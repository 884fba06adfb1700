// The department planner's tables read back into the lines and teachers of
// a department, the copies of the exchange folder and the test of one
// folder under two spellings.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "database/core/data_module_core.h"
#include "database/core/entity_tables.h"
#include "database/core/working_schemas.h"
#include "interchange/core/department_exchange.h"
#include "interchange/core/department_table.h"
#include "interchange/core/import_rows.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "support/department_lines.h"
#include "support/error_rows.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

using namespace model;
using platform::DbfCursor;
namespace fs = std::filesystem;

namespace {

const char* const kProfesores[] = {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "T11"};

struct FilaPlanificador {
  const char* prof;
  const char* asig;
  int grupos;
};

class DepartmentExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    testsupport::AddSubjectName("MAT");
    for (const char* p : kProfesores) {
      const int i = testsupport::AddTeacher(p);
      std::strcpy(Profesores[i].DEPART, "CIEN");
    }
    testsupport::ClearDepartmentLines();
  }

  database::TModuloDatos& M() { return *database::ModuloDatos; }

  // Fills the tables from memory, shows CIEN and writes the planner's
  // tables for it, AsigDeProf then holding only filas.
  void Preparar(const std::vector<FilaPlanificador>& filas) {
    dataentry::LlenarTablaProf();
    interchange::LlenarTablaAsigDepart();
    DbfCursor& t = M().TablaAsigDepart;
    t.open();
    t.setFilter(interchange::FiltroDepartamento("CIEN"));
    t.setFiltered(true);
    interchange::EscribirTablasDepart("CIEN");
    M().DatabaseDepart.emptyTable("AsigDeProf");
    DbfCursor a(M().DatabaseDepart, "AsigDeProf");
    a.open();
    for (const FilaPlanificador& f : filas) {
      a.append();
      a.setText("PROF", f.prof);
      a.setText("ASIG", f.asig);
      a.setText("NIVEL", "ESO");
      a.setText("CURSO", "1");
      a.setInt("NGRUPOSPROF", f.grupos);
      a.post();
    }
  }

  static std::string Docentes(int linea) {
    std::string s;
    for (int k = 0; k < MaxProfesAsig; ++k) {
      const TAsigDepart& d = AsigDeparts[linea];
      if (d.PR[k][0]) s += std::string(d.PR[k]) + ":" + std::to_string(d.NGR[k]) + d.GR[k] + " ";
    }
    return s;
  }

  testsupport::ScopedErrorTable tablas_;
};

TEST_F(DepartmentExchangeTest, GroupsGoToTheTeachersSlotOrTheFirstFreeOneOfAnActiveLine) {
  testsupport::DepartLineSpec llena;
  llena.depart = "CIEN";
  for (int p = 0; p < 10; ++p) llena.profesores.push_back({kProfesores[p], 1, "A"});
  const int l0 = testsupport::AddDepartmentLine(llena);
  testsupport::DepartLineSpec inactiva;
  inactiva.depart = "CIEN";
  inactiva.marca = false;
  const int l1 = testsupport::AddDepartmentLine(inactiva);
  testsupport::DepartLineSpec hueco;
  hueco.depart = "CIEN";
  hueco.profesores = {{"", 0}, {"T1", 1}};
  const int l2 = testsupport::AddDepartmentLine(hueco);
  testsupport::DepartLineSpec otra;
  otra.depart = "LETRAS";
  const int l3 = testsupport::AddDepartmentLine(otra);
  const std::string antesL0 = Docentes(l0);

  Preparar({{"T3", "MAT", 4}, {"T11", "MAT", 3}, {"T5", "MAT", 0}, {"", "MAT", 2}, {"T2", "FIS", 1}});
  // Profe's rows count too: the eleven teachers of CIEN.
  EXPECT_EQ(interchange::LeerTablasDepart("CIEN"), 1 + 2 + 11);
  // T3 keeps its slot and letters; the full line passes T11 on to the next
  // active line, whose first free slot takes it.
  std::string esperado = antesL0;
  esperado.replace(esperado.find("T3:1A"), 5, "T3:4A");
  EXPECT_EQ(Docentes(l0), esperado);
  EXPECT_EQ(Docentes(l1), "");
  EXPECT_EQ(Docentes(l2), "T11:3 T1:1 ");
  EXPECT_EQ(Docentes(l3), "");
}

TEST_F(DepartmentExchangeTest, ATableWithoutAFieldReadChangesNothing) {
  const int l = testsupport::AddDepartmentLine({.depart = "CIEN"});
  Preparar({{"T3", "MAT", 2}});
  M().DatabaseDepart.createTable("Profe", {database::CampoTexto("ABREV", 10), database::CampoTexto("DEPART", 40),
                                           database::CampoTexto("CUAD1", 200)});
  EXPECT_THROW(interchange::LeerTablasDepart("CIEN"), platform::DbfError);
  EXPECT_EQ(Docentes(l), "");
  EXPECT_FALSE(M().TablaAsigDepart.controlsDisabled());
}

// A teacher's number of groups goes to a line field of two characters as a
// whole number, and the teacher's abbreviation whole to a teacher column of
// the line: a value it cannot hold as it is refuses the tables, naming the
// row and value, before any line changes.
TEST_F(DepartmentExchangeTest, AValueTheLineCannotHoldRefusesTheTablesBeforeAnyLineChanges) {
  const struct {
    const char* grupos;
    const char* prof;
    const char* message;
  } cases[] = {
      {"2.5", "T3", "Tabla AsigDeProf, fila 2: el campo NGRUPOSPROF vale 2.5; debe ser un número entero."},
      {"100", "T3", "Tabla AsigDeProf, fila 2: el campo NGRUPOSPROF vale 100; debe estar entre 0 y 99."},
      {"-1", "T3", "Tabla AsigDeProf, fila 2: el campo NGRUPOSPROF vale -1; debe estar entre 0 y 99."},
      {"2", "PROFESORADO0001",
       "Tabla AsigDeProf, fila 2: el campo PROF vale PROFESORADO0001, que no cabe en 10 caracteres."},
  };
  const int l = testsupport::AddDepartmentLine({.depart = "CIEN"});
  Preparar({});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grupos);
    // The planner's table with a count that may hold decimals.
    M().DatabaseDepart.createTable("AsigDeProf", {database::CampoTexto("PROF", 15), database::CampoTexto("ASIG", 10),
                                                  database::CampoTexto("NIVEL", 5), database::CampoTexto("CURSO", 3),
                                                  platform::numericField("NGRUPOSPROF", 6, 1)});
    DbfCursor a(M().DatabaseDepart, "AsigDeProf");
    a.open();
    for (const auto& [grupos, prof] : {std::pair{"2", "T3"}, std::pair{c.grupos, c.prof}}) {
      a.append();
      a.setText("PROF", prof);
      a.setText("ASIG", "MAT");
      a.setText("NIVEL", "ESO");
      a.setText("CURSO", "1");
      a.setText("NGRUPOSPROF", grupos);
      a.post();
    }
    a.close();
    try {
      interchange::LeerTablasDepart("CIEN");
      ADD_FAILURE() << "not refused";
    } catch (const interchange::TImportacionRechazada& e) {
      EXPECT_EQ(platform::utf8ToCp1252(c.message), e.what());
    }
    EXPECT_EQ(Docentes(l), "");
    EXPECT_FALSE(M().TablaAsigDepart.controlsDisabled());
  }
}

TEST_F(DepartmentExchangeTest, TheConditionGridTakesBothTextsAsFarAsTheWeekReaches) {
  struct Caso {
    int dias, horas;
  };
  for (const Caso c : {Caso{5, 8}, Caso{7, 20}}) {
    SCOPED_TRACE(c.dias * c.horas * 2);
    NumDias = c.dias;
    NumHoras = c.horas;
    std::memset(Profesores[0].Cuadro, 'Z', CeldasPorCapa);
    Preparar({});
    {
      DbfCursor profe(M().DatabaseDepart, "Profe");
      profe.open();
      profe.setIndexName("ABREV");
      ASSERT_TRUE(profe.findKey({platform::DbfValue("T1")}));
      profe.edit();
      profe.setText("CUAD1", std::string(200, '1'));
      profe.setText("CUAD2", std::string(50, '2'));  // shorter than the rest of a long week
      profe.post();
    }
    interchange::LeerTablasDepart("CIEN");
    const int celdas = c.dias * c.horas * 2;
    std::string esperado = std::string(std::min(celdas, 200), '1');
    if (celdas > 200) esperado += std::string(50, '2') + std::string(celdas - 250, '.');
    EXPECT_EQ(std::string(Profesores[0].Cuadro, celdas), esperado);
    if (celdas < CeldasPorCapa) EXPECT_EQ(Profesores[0].Cuadro[celdas], 'Z');
    DbfCursor prof(M().Database, "prof.dbf");
    prof.open();
    prof.setIndexName("ABREV");
    ASSERT_TRUE(prof.findKey({platform::DbfValue("T1")}));
    EXPECT_EQ(prof.text("CUAD1"), std::string(200, '1'));
  }
}

TEST(DepartmentFolderCopy, CopiesUnderLowerCaseNamesAndLeavesOneSpellingOfEach) {
  testsupport::TempStartFolder dir;
  const std::string origen = dir.file("origen"), destino = dir.file("destino");
  fs::create_directories(origen + "/Carpeta.dbf");
  fs::create_directories(destino);
  dir.write("origen/AsigDeProf.DBF", "nueva");
  dir.write("origen/Profe.MDX", "indice");
  dir.write("origen/notas.txt", "texto");
  dir.write("origen/.oculta.dbf", "oculta");
  dir.write("destino/ASIGDEPROF.dbf", "vieja");
  dir.write("destino/otra.dbf", "otra");

  EXPECT_TRUE(interchange::CopiarArchivosDepart(origen, destino, true).empty());
  std::set<std::string> nombres;
  for (const auto& e : fs::directory_iterator(destino)) nombres.insert(e.path().filename().string());
  EXPECT_EQ(nombres, (std::set<std::string>{"asigdeprof.dbf", "otra.dbf", "profe.mdx"}));
  EXPECT_EQ(dir.read("destino/asigdeprof.dbf"), "nueva");

  // Every plain file when the copy is not limited to tables.
  EXPECT_TRUE(interchange::CopiarArchivosDepart(origen, destino, false).empty());
  EXPECT_EQ(dir.read("destino/notas.txt"), "texto");
  EXPECT_FALSE(fs::exists(destino + "/.oculta.dbf"));
  EXPECT_TRUE(interchange::HayTablasDepart(destino));
  EXPECT_FALSE(interchange::HayTablasDepart(dir.file("falta")));
  // A destination that cannot be written names the files left out.
  EXPECT_EQ(interchange::CopiarArchivosDepart(origen, dir.file("falta"), true).size(), 2u);
  // A file larger than any table (a sparse file of a terabyte) is named and
  // left out, never read.
  dir.write("origen/grande.txt", "");
  fs::resize_file(origen + "/grande.txt", uint64_t{1} << 40);
  EXPECT_EQ(interchange::CopiarArchivosDepart(origen, destino, false), std::vector<std::string>{"grande.txt"});
  EXPECT_FALSE(fs::exists(destino + "/grande.txt"));
}

TEST(DepartmentFolderCopy, OneFolderUnderAnotherSpellingIsTheSameFolder) {
  testsupport::TempStartFolder dir;
  const std::string carpeta = dir.file("Departamentos");
  fs::create_directories(carpeta);
  fs::create_directories(dir.file("otra"));
  fs::create_directory_symlink(carpeta, dir.file("enlace"));
  struct Caso {
    std::string ruta;
    bool misma;
  };
  for (const Caso& c : {Caso{carpeta, true}, Caso{carpeta + "/", true}, Caso{carpeta + "//", true},
                        Caso{dir.file("DEPARTAMENTOS"), true}, Caso{dir.file("enlace"), true},
                        Caso{dir.file("otra/../Departamentos"), true}, Caso{dir.file("otra"), false},
                        Caso{dir.file("Departamentos/sub"), false}, Caso{dir.file("nada"), false}}) {
    SCOPED_TRACE(c.ruta);
    EXPECT_EQ(interchange::MismaCarpeta(c.ruta, carpeta), c.misma);
  }
}

}  // namespace
