// The template "general" that ships in data/plantillas/general: the levels
// of a Spanish secondary school (ESO 1 to 4, Bachillerato 1 and 2) with
// their usual subjects and weekly hours, so that "Añadir Grupo (desde
// plantilla)" has something to offer a new user. The courses are listed
// below; EscribirPlantillaGeneral writes them with the program's own table
// layer, and the shipped files are checked to hold exactly them. After a
// change of the lists, write the shipped files again with
//   scripts/make-template
// (it runs the disabled test PlantillaGeneral.DISABLED_Escribir with
// TESALUMA_PLANTILLA naming the folder to write).
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editors/group_form.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"
#include "platform/db_lookup.h"
#include "shell/core/template_store.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"
#include "template_fixture.h"

namespace {

namespace fs = std::filesystem;

// A subject name: abbreviation, long abbreviation, name (UTF-8).
struct Nombre {
  const char* abrev;
  const char* abrev8;
  const char* nombre;
};

const Nombre Nombres[] = {
    {"LEN", "LENGUA", "Lengua Castellana y Literatura"},
    {"MAT", "MATEMAT", "Matemáticas"},
    {"MATA", "MATEM A", "Matemáticas A"},
    {"MATB", "MATEM B", "Matemáticas B"},
    {"MACS", "MAT CCSS", "Matemáticas Aplicadas a las CC. SS."},
    {"ING", "INGLES", "Primera Lengua Extranjera: Inglés"},
    {"FRA", "FRANCES", "Segunda Lengua Extranjera: Francés"},
    {"GH", "GEO HIST", "Geografía e Historia"},
    {"BG", "BIO GEO", "Biología y Geología"},
    {"FQ", "FIS QUIM", "Física y Química"},
    {"EF", "ED FIS", "Educación Física"},
    {"EPV", "PLASTICA", "Educación Plástica, Visual y Audiovisual"},
    {"MUS", "MUSICA", "Música"},
    {"TEC", "TECNOLOG", "Tecnología y Digitalización"},
    {"DIG", "DIGITAL", "Digitalización"},
    {"EVCE", "VALORES", "Educación en Valores Cívicos y Éticos"},
    {"LAT", "LATIN", "Latín"},
    {"GRI", "GRIEGO", "Griego"},
    {"EEM", "ECO EMP", "Economía y Emprendimiento"},
    {"ECO", "ECONOMIA", "Economía"},
    {"FIL", "FILOSOF", "Filosofía"},
    {"HFI", "HIST FIL", "Historia de la Filosofía"},
    {"HES", "HIST ESP", "Historia de España"},
    {"HMC", "H M CONT", "Historia del Mundo Contemporáneo"},
    {"BGCA", "BIOGEOCA", "Biología, Geología y CC. Ambientales"},
    {"BIO", "BIOLOGIA", "Biología"},
    {"FIS", "FISICA", "Física"},
    {"QUI", "QUIMICA", "Química"},
    {"DT", "DIB TEC", "Dibujo Técnico"},
    {"TIN", "TEC ING", "Tecnología e Ingeniería"},
    {"GEO", "GEOGRAF", "Geografía"},
    {"HAR", "HIST ART", "Historia del Arte"},
    {"EMP", "EMPRESA", "Empresa y Diseño de Modelos de Negocio"},
    {"LUN", "LIT UNIV", "Literatura Universal"},
    {"REL", "RELIGION", "Religión"},
    {"ATE", "AT EDUC", "Atención Educativa"},
    {"TUT", "TUTORIA", "Tutoría"},
};

// A subject of a level and course: abbreviation, "C" common or "O"
// optional, weekly hours.
struct Materia {
  const char* abrev;
  const char* bloque;
  const char* nhoras;
};

struct Curso {
  const char* nivel;
  const char* curso;
  std::vector<Materia> materias;
};

// Each course: 27 hours common to every group in ESO plus the chosen
// optional ones to make about 30; in Bachillerato the common subjects and
// the subjects of the modalities, of which a group takes some.
const std::vector<Curso>& Cursos() {
  static const std::vector<Curso> cursos = {
      {"ESO", "1",
       {{"LEN", "C", "4"}, {"MAT", "C", "4"}, {"ING", "C", "4"}, {"GH", "C", "3"}, {"BG", "C", "3"},
        {"EF", "C", "2"}, {"EPV", "C", "2"}, {"MUS", "C", "2"}, {"TEC", "C", "2"}, {"TUT", "C", "1"},
        {"REL", "O", "1"}, {"ATE", "O", "1"}, {"FRA", "O", "2"}}},
      {"ESO", "2",
       {{"LEN", "C", "4"}, {"MAT", "C", "4"}, {"ING", "C", "4"}, {"GH", "C", "3"}, {"FQ", "C", "3"},
        {"EF", "C", "2"}, {"EPV", "C", "2"}, {"MUS", "C", "2"}, {"TEC", "C", "2"}, {"TUT", "C", "1"},
        {"REL", "O", "1"}, {"ATE", "O", "1"}, {"FRA", "O", "2"}}},
      {"ESO", "3",
       {{"LEN", "C", "4"}, {"MAT", "C", "4"}, {"ING", "C", "4"}, {"GH", "C", "3"}, {"BG", "C", "2"},
        {"FQ", "C", "2"}, {"EF", "C", "2"}, {"MUS", "C", "2"}, {"TEC", "C", "2"}, {"EVCE", "C", "1"},
        {"TUT", "C", "1"}, {"REL", "O", "1"}, {"ATE", "O", "1"}, {"FRA", "O", "2"}}},
      {"ESO", "4",
       {{"LEN", "C", "4"}, {"ING", "C", "4"}, {"GH", "C", "3"}, {"EF", "C", "2"}, {"TUT", "C", "1"},
        {"MATA", "O", "4"}, {"MATB", "O", "4"}, {"BG", "O", "3"}, {"FQ", "O", "3"}, {"LAT", "O", "3"},
        {"EEM", "O", "3"}, {"TEC", "O", "3"}, {"DIG", "O", "3"}, {"EPV", "O", "3"}, {"MUS", "O", "3"},
        {"FRA", "O", "3"}, {"REL", "O", "1"}, {"ATE", "O", "1"}}},
      {"BACH", "1",
       {{"LEN", "C", "3"}, {"ING", "C", "3"}, {"FIL", "C", "3"}, {"EF", "C", "2"}, {"MAT", "O", "4"},
        {"MACS", "O", "4"}, {"FQ", "O", "4"}, {"BGCA", "O", "4"}, {"DT", "O", "4"}, {"TIN", "O", "4"},
        {"LAT", "O", "4"}, {"GRI", "O", "4"}, {"HMC", "O", "4"}, {"ECO", "O", "4"}, {"LUN", "O", "4"},
        {"FRA", "O", "2"}, {"REL", "O", "1"}, {"ATE", "O", "1"}}},
      {"BACH", "2",
       {{"LEN", "C", "3"}, {"ING", "C", "3"}, {"HES", "C", "3"}, {"HFI", "C", "3"}, {"MAT", "O", "4"},
        {"MACS", "O", "4"}, {"FIS", "O", "4"}, {"QUI", "O", "4"}, {"BIO", "O", "4"}, {"DT", "O", "4"},
        {"TIN", "O", "4"}, {"LAT", "O", "4"}, {"GRI", "O", "4"}, {"GEO", "O", "4"}, {"HAR", "O", "4"},
        {"EMP", "O", "4"}, {"FRA", "O", "2"}, {"REL", "O", "1"}, {"ATE", "O", "1"}}},
  };
  return cursos;
}

// Sessions of one hour each, as the data-entry frame splits whole hours.
std::string Sesiones(const char* nhoras) { return std::string(std::stoul(nhoras), '1'); }

// Writes the three template tables into carpeta, replacing what is there.
void EscribirPlantillaGeneral(const std::string& carpeta) {
  testsupport::ResetModel();  // the default colour palette
  editors::CrearTablasBasePlantilla(carpeta);
  platform::DbfDatabase db(carpeta);
  {
    platform::DbfCursor t(db, "NomAsgpl.dbf");
    t.open();
    int n = 0;
    for (const Nombre& x : Nombres) {
      t.append();
      t.setInt("N", ++n);
      t.setText("ABREV", x.abrev);
      t.setText("ABREV8", x.abrev8);
      t.setText("NOMBRE", platform::utf8ToCp1252(x.nombre));
      // As the template editor gives a new name: weight 1, the palette
      // colour of its number, black text.
      t.setInt("POND", 1);
      t.setText("COLORFUENT", "0");
      t.setText("COLORFONDO", std::to_string(model::PaletaColores[n % model::NumColoresPaleta]));
      t.setInt("ESTILOFOND", 4);
      t.post();
    }
  }
  platform::DbfCursor niveles(db, "NivCurPl.dbf");
  niveles.open();
  platform::DbfCursor materias(db, "AsigCurPl.DBF");
  materias.open();
  for (const Curso& c : Cursos()) {
    const std::string nivcur = std::string(c.nivel) + c.curso;
    niveles.append();
    niveles.setText("NIVCUR", nivcur);
    niveles.setText("NIVEL", c.nivel);
    niveles.setText("CURSO", c.curso);
    niveles.post();
    int n = 0;
    for (const Materia& m : c.materias) {
      materias.append();
      materias.setInt("N", ++n);
      materias.setText("NIVCUR", nivcur);
      materias.setText("ABREV", m.abrev);
      materias.setText("BLOQUE", m.bloque);
      materias.setText("NHORAS", m.nhoras);
      materias.setText("SESIONES", Sesiones(m.nhoras));
      materias.post();
    }
  }
}

using Filas = std::vector<std::vector<std::string>>;

// Every row of a table, each field as text, in the file's order.
Filas LeerFilas(const std::string& carpeta, const char* tabla) {
  platform::DbfDatabase db(carpeta);
  platform::DbfCursor t(db, tabla);
  t.open();
  Filas filas;
  const int campos = static_cast<int>(db.structure(tabla).fields.size());
  for (uint32_t fila : t.visibleRows()) {
    std::vector<std::string> valores;
    for (int f = 0; f < campos; ++f) valores.push_back(t.textAt(fila, f));
    filas.push_back(valores);
  }
  return filas;
}

const std::string Enviada = std::string(TESALUMA_SOURCE_DIR) + "/data/plantillas/general";

// The shipped files hold exactly the lists above, field for field: a change
// of the lists (or a name cut by its field) shows until the files are
// written again.
TEST(PlantillaGeneral, LosArchivosEnviadosTienenLosCursosDeLaLista) {
  testsupport::TempStartFolder dir;
  EscribirPlantillaGeneral(dir.path());
  for (const char* tabla : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.DBF"}) {
    SCOPED_TRACE(tabla);
    EXPECT_EQ(LeerFilas(Enviada, tabla), LeerFilas(dir.path(), tabla));
  }
  const Filas nombres = LeerFilas(Enviada, "NomAsgpl.dbf");
  ASSERT_EQ(nombres.size(), std::size(Nombres));
  for (size_t i = 0; i < nombres.size(); ++i) {
    EXPECT_EQ(nombres[i][1], Nombres[i].abrev);
    EXPECT_EQ(platform::cp1252ToUtf8(nombres[i][3]), Nombres[i].nombre);
  }
}

// Every subject of a course has a name and appears once in its course, the
// common hours of a course fit a week, and every name serves some course.
TEST(PlantillaGeneral, LosCursosSonCoherentes) {
  std::set<std::string> nombres, usados;
  for (const Nombre& x : Nombres) EXPECT_TRUE(nombres.insert(x.abrev).second) << x.abrev;
  std::set<std::string> niveles;
  for (const Curso& c : Cursos()) {
    const std::string nivcur = std::string(c.nivel) + c.curso;
    EXPECT_TRUE(niveles.insert(nivcur).second) << nivcur;
    std::set<std::string> enCurso;
    int comunes = 0;
    for (const Materia& m : c.materias) {
      SCOPED_TRACE(nivcur + " " + m.abrev);
      EXPECT_TRUE(nombres.count(m.abrev));
      EXPECT_TRUE(enCurso.insert(m.abrev).second);
      if (std::string(m.bloque) == "C") comunes += std::stoi(m.nhoras);
      usados.insert(m.abrev);
    }
    EXPECT_GE(comunes, 11) << nivcur;
    EXPECT_LE(comunes, 30) << nivcur;
  }
  EXPECT_EQ(usados, nombres);
}

// A new user's road: the dialog opens on the shipped template and a group
// of 1º ESO gets its common subjects and is offered the optional ones.
class PlantillaGeneralGrupo : public testsupport::TemplateTest {};

TEST_F(PlantillaGeneralGrupo, AnadirGrupoOfreceLosCursosDeLaPlantilla) {
  ASSERT_TRUE(editors::FijarPlantillaActual("general"));
  editors::TFormAnadirGrupo f;
  EXPECT_EQ(f.cbPlantillas->currentText(), QStringLiteral("general"));
  f.wwDBLookupComboNivCur->setText(QStringLiteral("ESO1"));
  EXPECT_EQ(f.lnivelcur->text(), QStringLiteral("ESO 1"));
  f.EdGrupo->setText(QStringLiteral("A"));
  EXPECT_EQ(f.EdAbrev->text(), QStringLiteral("E1A"));
  std::vector<std::string> lista;
  for (uint32_t fila : data->TablaAsigTemp.visibleRows())
    lista.push_back(data->TablaAsigTemp.textAt(fila, data->TablaAsigTemp.fieldIndexChecked("ASIG")));
  EXPECT_EQ(lista, (std::vector<std::string>{"LEN", "MAT", "ING", "GH", "BG", "EF", "EPV", "MUS", "TEC", "TUT"}));
  std::map<std::string, std::string> optativas;
  for (int i = 0; i < f.SGOptativas->rowCount(); ++i)
    if (auto* a = f.SGOptativas->item(i, 0); a && !a->text().isEmpty())
      optativas[a->text().toStdString()] = f.SGOptativas->item(i, 1)->text().toStdString();
  EXPECT_EQ(optativas, (std::map<std::string, std::string>{
                           {"ATE", "Atención Educativa"}, {"FRA", "Segunda Lengua Extranjera: Francés"},
                           {"REL", "Religión"}}));
  f.BCrearGrupo->click();
  EXPECT_TRUE(ui->boxes.empty());
  EXPECT_EQ(ColumnaDonde("asig.dbf", "NHORAS", "GRUP", "E1A"),
            (std::vector<std::string>{"4", "4", "4", "3", "3", "2", "2", "2", "2", "1"}));
  EXPECT_EQ(ColumnaDonde("Nomasg.dbf", "NOMBRE", "ABREV", "EPV"),
            std::vector<std::string>{platform::utf8ToCp1252("Educación Plástica, Visual y Audiovisual")});
}

// Writes the shipped files again (run by scripts/make-template).
TEST(PlantillaGeneral, DISABLED_Escribir) {
  const char* carpeta = std::getenv("TESALUMA_PLANTILLA");
  ASSERT_NE(carpeta, nullptr) << "TESALUMA_PLANTILLA names the folder to write";
  fs::create_directories(carpeta);
  EscribirPlantillaGeneral(carpeta);
}

}  // namespace
