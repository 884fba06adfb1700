// Every table the program reads from another program or an earlier run,
// damaged the ways a header can stop describing its records (header length
// one byte off, a field of another kind or width, a stored field offset
// changed, the record length one byte off, a record without its deletion
// flag) and read by what reads it in the program. Each damaged copy is
// refused, naming the table, with the model, the settings and the working
// tables as they were, or read with exactly what the undamaged table gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "database/core/data_module_core.h"
#include "database/core/entity_tables.h"
#include "database/core/working_schemas.h"
#include "dataentry/core/deposit.h"
#include "editors/core/group_creation.h"
#include "generation/core/weight_sets.h"
#include "import_fixture.h"
#include "interchange/core/department_exchange.h"
#include "interchange/core/department_table.h"
#include "interchange/core/exchange_import.h"
#include "interchange/core/import_rows.h"
#include "interchange/core/older_import.h"
#include "interchange/core/organiser_import.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_file.h"
#include "shell/core/settings_file.h"
#include "shell/core/template_store.h"
#include "support/department_lines.h"
#include "support/error_rows.h"
#include "support/small_schools.h"

namespace fs = std::filesystem;
using testsupport::C;
using testsupport::F;
using testsupport::L;
using testsupport::N;
using Filas = std::vector<std::vector<std::string>>;

namespace {

void Tabla(const std::string& carpeta, const std::string& nombre, const std::vector<platform::DbfField>& campos,
           const Filas& filas) {
  fs::create_directories(carpeta);
  platform::DbfDatabase db(carpeta);
  testsupport::ImportTest::Table(db, nombre, campos, filas);
}

std::string Carpeta(const char* sub) { return platform::joinPath(platform::startFolder(), sub); }
std::string Vtemp() { return platform::vtempFolder(); }
database::TModuloDatos& Modulo() { return *database::ModuloDatos; }

// Every row of a table as text, for a reading that changes nothing.
std::string TextoFilas(platform::DbfCursor& t) {
  std::string s;
  for (t.first(); !t.eof(); t.next()) {
    for (int f = 0; f < t.fieldCount(); ++f) s += t.text(f) + "|";
    s += "\n";
  }
  return s;
}

// A plain write: the test puts files in place, the program's writer is not
// under test here.
void Escribir(const std::string& ruta, const std::string& bytes) {
  std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(f.good()) << ruta;
}

// --- The readings and the valid tables they read -----------------------------

// The exchange tables a converter leaves in VTEMP, imported.
void PrepararIntercambio() {
  Tabla(Vtemp(), "AsigNomt.DBF", {C("COD", 10), C("CODLARGO", 10), C("NOMBRE", 80), L("ESTAREA")},
        {{"MAT", "MATEMAT", "Matemáticas", "F"}, {"TUT", "TUTORIA", "Tutoría", "T"}});
  Tabla(Vtemp(), "GRUPOST.DBF",
        {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2), C("MARCO", 1), N("MAXALUM", 3)},
        {{"1A", "M", "ESO", "1", "A", "0", "30"}, {"1B", "M", "ESO", "1", "B", "", "25"}});
  Tabla(Vtemp(), "PROFT.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40)},
        {{"ANA", "Ana", "Ciencias"}, {"LUIS", "Luis", ""}});
  // A numeric field holding blanks is a legal empty value.
  Tabla(Vtemp(), "AULAT.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1), N("MAXALUM", 4)},
        {{"LAB", "Laboratorio", "A", "24"}, {"A1", "Aula 1", "", ""}});
  Tabla(Vtemp(), "ASIGT.DBF",
        {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10), F("HORAS"), C("SESIONES", 20),
         C("NCONEX", 4), C("CTAREA", 10)},
        {{"MAT", "ANA", "1A", "LAB", "4", "1111", "", ""}, {"TUT", "LUIS", "1B", "", "1", "1", "3", "TUT"}});
  Filas dias;
  for (int d = 1; d <= 5; ++d)
    for (int h = 1; h <= 3; ++h)
      dias.push_back({std::to_string(d), "DIA" + std::to_string(d), std::to_string(h), "H" + std::to_string(h),
                      std::to_string(7 + h) + ":00", "55", "0"});
  Tabla(Vtemp(), "DIASHORAST.DBF",
        {C("DIA", 20), C("TEXTODIA", 20), C("HORA", 8), C("TEXTOHOR", 15), C("HORADESDE", 8), C("MINUTOS", 8),
         C("MARCO", 1)},
        dias);
}

std::string LeerIntercambio() {
  platform::DbfDatabase vtemp(Vtemp()), trabajo(platform::startFolder());
  interchange::ImportarTablasIntercambio(vtemp, trabajo);
  return {};
}

// The program's own exchange tables of 2001 and before, in Import.
void PrepararAntiguas() {
  const std::string import = Carpeta("Import");
  Tabla(import, "ASIG.DBF", database::EsquemaAsigImport().campos,
        {{"1", "MAT", "1A", "ANA", "LAB", "25", "4", "1111", "", "", "", "", "", "", ""},
         {"2", "LEN", "1A", "LUIS", "", "", "3", "21", "", "2", "21", "", "", "", ""}});
  Tabla(import, "NOMASG.DBF", {C("NOMBRE", 80), C("ABREV", 10), C("ABREV8", 10)},
        {{"Matemáticas", "MAT", "MATE"}, {"Lengua", "LEN", "LENG"}});
  Tabla(import, "GRUP.DBF",
        {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1), N("MAXALUM"), C("PREF", 80),
         C("CUAD1", 200), C("CUAD2", 200)},
        {{"1A", "M", "ESO", "1", "A", "30", "", "", ""}});
  Tabla(import, "PROF.DBF",
        {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), N("MAXHDIA"), N("MINHDIA"), C("PREF", 80)},
        {{"ANA", "Ana", "Mates", "6", "", "p"}, {"LUIS", "Luis", "", "", "1", ""}});
  Tabla(import, "AULA.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1), N("MAXALUM"), C("PREF", 80)},
        {{"LAB", "Laboratorio", "", "24", ""}});
}

std::string LeerAntiguas() {
  platform::DbfDatabase import(Carpeta("Import")), trabajo(platform::startFolder());
  interchange::ImportarTablasAntiguas(import, trabajo);
  return {};
}

// The group organiser's tables in VTEMP.
void PrepararOrganizador() {
  std::vector<platform::DbfField> tipos{C("TNCG", 12), C("TNC", 8)};
  for (int k = 1; k <= 20; ++k) {
    tipos.push_back(C(("ASIG" + std::to_string(k)).c_str(), 10));
    tipos.push_back(C(("CON" + std::to_string(k)).c_str(), 2));
    tipos.push_back(C(("DIV" + std::to_string(k)).c_str(), 2));
  }
  Tabla(Vtemp(), "TIPGRUP.DBF", tipos,
        {{"MESO1A", "T1", "MAT", "A", "", "REL", "B", "1"}, {"MESO1B", "T2", "MAT", "", "", "LEN", "A", ""}});
  Tabla(Vtemp(), "GRUPOST.DBF", {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2)},
        {{"1A", "M", "ESO", "1", "A"}, {"1B", "M", "ESO", "1", "B"}});
  Tabla(Vtemp(), "ASIGCURT.DBF", {C("NIVEL", 5), C("CURSO", 3), C("ASIG", 10), F("HORAS")},
        {{"ESO", "1", "MAT", "4"}, {"ESO", "1", "REL", "1.5"}, {"ESO", "1", "LEN", "7"}});
  Tabla(Vtemp(), "CONEX.DBF", {C("TNCCON", 10), C("NCON", 4)}, {{"T1A", ""}, {"T1B", ""}, {"T2A", ""}});
}

std::string LeerOrganizador() {
  platform::DbfDatabase vtemp(Vtemp()), trabajo(platform::startFolder());
  interchange::ImportarOrganizadorGrupos(vtemp, trabajo, 5);
  // The organiser numbers CONEX in place.
  platform::DbfCursor conex(vtemp, "CONEX.DBF");
  conex.open();
  return TextoFilas(conex);
}

// A curriculum template: the shipped one, opened as the templates dialog
// and group creation open it, every level's subjects and their names read.
void PrepararPlantilla() {
  const std::string origen = std::string(TESALUMA_SOURCE_DIR) + "/data/plantillas/general";
  const std::string destino = Carpeta("plantillas/base");
  fs::create_directories(destino);
  for (const auto& e : fs::directory_iterator(origen))
    fs::copy_file(e.path(), destino + "/" + e.path().filename().string(), fs::copy_options::overwrite_existing);
}

std::string LeerPlantilla() {
  database::TModuloDatos& m = Modulo();
  if (!editors::AbrirPlantilla(m, "base")) return "sin plantilla";
  std::string leido;
  std::vector<std::string> niveles;
  for (m.TablaNivCurPl.first(); !m.TablaNivCurPl.eof(); m.TablaNivCurPl.next())
    niveles.push_back(m.TablaNivCurPl.text("NIVCUR"));
  for (const std::string& nivcur : niveles)
    for (const editors::TAsigPlantilla& a : editors::AsignaturasDeCurso(m.DatabasePlanti, nivcur)) {
      leido += nivcur + " " + a.abrev + " " + a.bloque + " " + a.nhoras + " " + a.sesiones;
      if (const auto n = editors::NombreDePlantilla(m.DatabasePlanti, a.abrev)) leido += " " + n->nombre;
      leido += "\n";
    }
  return leido;
}

// The department planner's tables for department CIEN, read back.
void PrepararDepartamento() {
  for (const char* p : {"T1", "T2", "T3"}) {
    const int i = testsupport::AddTeacher(p);
    std::strcpy(model::Profesores[i].DEPART, "CIEN");
  }
  testsupport::AddSubjectName("MAT");
  testsupport::ClearDepartmentLines();
  testsupport::AddDepartmentLine({.depart = "CIEN", .profesores = {{"T1", 1}}});
  dataentry::LlenarTablaProf();
  interchange::LlenarTablaAsigDepart();
  platform::DbfCursor& t = Modulo().TablaAsigDepart;
  t.open();
  t.setFilter(interchange::FiltroDepartamento("CIEN"));
  t.setFiltered(true);
  interchange::EscribirTablasDepart("CIEN");
  platform::DbfCursor a(Modulo().DatabaseDepart, "AsigDeProf");
  a.open();
  a.first();
  a.edit();
  a.setInt("NGRUPOSPROF", 2);
  a.post();
  a.close();
  platform::DbfCursor p(Modulo().DatabaseDepart, "Profe");
  p.open();
  p.first();
  p.edit();
  p.setText("CUAD1", std::string(10, 'x'));
  p.post();
}

std::string LeerDepartamento() {
  interchange::LeerTablasDepart("CIEN");
  return {};
}

// The deposit left by an earlier run: a cut line in the data-entry frame
// makes it again, and "Recuperar línea" gives the line back.
void PrepararDeposito() {
  platform::DbfDatabase trabajo(platform::startFolder());
  testsupport::ImportTest::Table(trabajo, dataentry::NombreDeposito, database::EsquemaAsig().campos,
                                 {{"1", "", "0", "LEN", "1B", "LUIS"}});
  platform::DbfCursor asig(trabajo, "asig.dbf");
  asig.open();
  asig.append();
  for (auto [campo, valor] : {std::pair{"N", "1"}, {"ID", "0"}, {"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", "ANA"}})
    asig.setText(campo, valor);
  asig.post();
}

std::string LeerDeposito() {
  platform::DbfDatabase trabajo(platform::startFolder());
  platform::DbfCursor asig(trabajo, "asig.dbf"), deposito(trabajo, dataentry::NombreDeposito);
  asig.open();
  asig.first();
  dataentry::PrepararDeposito(deposito, asig);
  deposito.append();
  dataentry::CopiarFilaPorPosicion(asig, deposito);
  deposito.post();
  asig.append();
  deposito.first();
  dataentry::CopiarFilaPorPosicion(deposito, asig);
  asig.post();
  return {};
}

// The weight sets the generation dialog offers: the shipped ones.
void PrepararPesos() {
  fs::copy_file(std::string(TESALUMA_SOURCE_DIR) + "/data/confgen.DBF", Carpeta("confgen.DBF"),
                fs::copy_options::overwrite_existing);
  shell::PesoHuecos = 100;
  shell::PesoProhib = 100;
  shell::PesoPrefer = shell::PesoAlter = shell::PesoPonder = 0;
}

std::string LeerPesos() {
  // As the generation dialog: the set of the current weights shown, and
  // the weights of the set shown taken when it closes.
  platform::DbfCursor& t = Modulo().TablaConfGen;
  t.open();
  generation::IrAFilaConPesos(t, generation::PesosActuales());
  generation::FijarPesosActuales(generation::PesosDeFila(t));
  return TextoFilas(t);
}

// The subject catalogue of the exchange folder, as the data-entry frame
// lists it for a level and course.
void PrepararCatalogo() {
  Tabla(Vtemp(), "MATIB.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("NIVEL", 5), C("CURSO", 3), N("HORAS", 3)},
        {{"MAT", "Matemáticas", "ESO", "1", "4"}, {"LEN", "Lengua", "ESO", "1", ""}, {"FIS", "Física", "BAC", "1", "3"}});
}

std::string LeerCatalogo() {
  platform::DbfDatabase vtemp(Vtemp());
  platform::DbfCursor t(vtemp, "MatIB.dbf");
  t.open();
  t.setIndexName("ABREV");
  t.setFilter(platform::DbfFilter::equals("NIVEL", "ESO") && platform::DbfFilter::equals("CURSO", "1"));
  t.setFiltered(true);
  return TextoFilas(t);
}

struct TLectura {
  std::function<void()> preparar;
  std::function<std::string()> leer;
};

const TLectura Intercambio{PrepararIntercambio, LeerIntercambio}, Antiguas{PrepararAntiguas, LeerAntiguas},
    Organizador{PrepararOrganizador, LeerOrganizador}, Plantilla{PrepararPlantilla, LeerPlantilla},
    Departamento{PrepararDepartamento, LeerDepartamento}, Deposito{PrepararDeposito, LeerDeposito},
    Pesos{PrepararPesos, LeerPesos}, Catalogo{PrepararCatalogo, LeerCatalogo};

struct TTablaDeFuera {
  const char* carpeta;  // below the start folder ("" the start folder itself, "VTEMP" the exchange folder)
  const char* archivo;
  const TLectura* lectura;
  // The reading makes the table anew without reading its rows (the
  // deposit): a damaged copy is replaced, never refused.
  bool seRehace = false;
};

void PrintTo(const TTablaDeFuera& t, std::ostream* os) { *os << t.carpeta << "/" << t.archivo; }

const TTablaDeFuera TablasDeFuera[] = {
    {"VTEMP", "AsigNomt.DBF", &Intercambio},      {"VTEMP", "GRUPOST.DBF", &Intercambio},
    {"VTEMP", "PROFT.DBF", &Intercambio},         {"VTEMP", "AULAT.DBF", &Intercambio},
    {"VTEMP", "ASIGT.DBF", &Intercambio},         {"VTEMP", "DIASHORAST.DBF", &Intercambio},
    {"Import", "ASIG.DBF", &Antiguas},            {"Import", "NOMASG.DBF", &Antiguas},
    {"Import", "GRUP.DBF", &Antiguas},            {"Import", "PROF.DBF", &Antiguas},
    {"Import", "AULA.DBF", &Antiguas},            {"VTEMP", "TIPGRUP.DBF", &Organizador},
    {"VTEMP", "ASIGCURT.DBF", &Organizador},      {"VTEMP", "CONEX.DBF", &Organizador},
    {"plantillas/base", "NomAsgpl.dbf", &Plantilla}, {"plantillas/base", "NivCurPl.dbf", &Plantilla},
    {"plantillas/base", "AsigCurPl.DBF", &Plantilla}, {"Departamentos", "profe.dbf", &Departamento},
    {"Departamentos", "asigdeprof.dbf", &Departamento}, {"", "Deposito.dbf", &Deposito, true},
    {"", "confgen.DBF", &Pesos},                  {"VTEMP", "MATIB.DBF", &Catalogo},
};

// --- The damage ----------------------------------------------------------

uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
void PonerLe16(std::string& b, size_t at, int v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Where a descriptor's kind, width and stored offset lie, by level.
struct TDescriptores {
  size_t inicio, tamano, tipo, ancho;
  std::vector<size_t> offset;  // the stored offset's bytes (dBase III/IV only)
};
TDescriptores Descriptores(const std::string& b) {
  if ((b[0] & 0x07) == 4) return {68, 48, 32, 33, {}};
  return {32, 32, 11, 16, {12, 13, 14, 15}};
}

// The first character field holding a text that is not a number in some
// row: declared numeric, its table no longer describes it.
int CampoDeTexto(const std::string& b) {
  const platform::DbfImage img = platform::parseDbf(b, nullptr);
  for (size_t f = 0; f < img.fields.size(); ++f) {
    if (img.fields[f].type != 'C') continue;
    for (uint32_t r = 0; r < img.recordCount(); ++r) {
      const std::string_view raw(img.records.data() + r * img.recordLength + img.fields[f].offset,
                                 img.fields[f].width);
      double n;
      if (!platform::isBlankDbfField(img.fields[f], raw) && !platform::parseDbfNumber(raw, n)) return static_cast<int>(f);
    }
  }
  return -1;
}

struct TDano {
  const char* nombre;
  // The damaged bytes; false when the damage does not apply to the table.
  std::function<bool(std::string&)> aplicar;
  // The header no longer describes the records: reading on would take
  // fields from the wrong bytes, so the table must be refused.
  bool desplaza = true;
};

const TDano Danos[] = {
    {"header length + 1", [](std::string& b) { PonerLe16(b, 8, Le16(b, 8) + 1); return true; }},
    {"header length - 1", [](std::string& b) { PonerLe16(b, 8, Le16(b, 8) - 1); return true; }},
    {"a text field declared numeric",
     [](std::string& b) {
       const int f = CampoDeTexto(b);
       const TDescriptores d = Descriptores(b);
       if (f < 0) return false;
       b[d.inicio + f * d.tamano + d.tipo] = 'N';
       return true;
     }},
    {"first field one byte narrower, record length kept",
     [](std::string& b) { const TDescriptores d = Descriptores(b); --b[d.inicio + d.ancho]; return true; }},
    {"first field one byte wider, record length kept",
     [](std::string& b) { const TDescriptores d = Descriptores(b); ++b[d.inicio + d.ancho]; return true; }},
    {"first field's stored offset changed",
     [](std::string& b) {
       const TDescriptores d = Descriptores(b);
       for (size_t at : d.offset) b[d.inicio + at] = '\x7F';
       return !d.offset.empty();
     },
     false},
    {"record length + 1", [](std::string& b) { PonerLe16(b, 10, Le16(b, 10) + 1); return true; }},
    {"record length - 1", [](std::string& b) { PonerLe16(b, 10, Le16(b, 10) - 1); return true; }},
    {"a deletion byte other than ' ' or '*'",
     [](std::string& b) {
       if (b[4] == 0 && b[5] == 0 && b[6] == 0 && b[7] == 0) return false;  // no rows
       b[Le16(b, 8)] = '#';
       return true;
     }},
};

// --- What must not change ------------------------------------------------

struct TEstado {
  std::string modelo, ajustes, leido;
  std::map<std::string, std::string> tablas;  // the start folder's files, the damaged one left out
  bool operator==(const TEstado&) const = default;
};

void Cerrar() {
  database::TModuloDatos& m = Modulo();
  m.Database.closeAll();
  m.DatabaseDepart.closeAll();
  m.DatabasePlanti.closeAll();
}

TEstado Estado(const std::string& danada, std::string leido) {
  Cerrar();
  TEstado e{shell::ImagenDocumento(), shell::ImagenConfiguracion(1), std::move(leido), {}};
  for (const auto& f : fs::directory_iterator(platform::startFolder())) {
    const std::string nombre = f.path().filename().string();
    if (f.is_regular_file() && nombre != danada) e.tablas[nombre] = *platform::readWholeFile(f.path().string());
  }
  return e;
}

class OutsideTable : public ::testing::TestWithParam<TTablaDeFuera> {
 protected:
  platform::ScopedRecordingUi ui;
  testsupport::ScopedErrorTable tablas;  // a start folder with the working tables and the data module
};

TEST_P(OutsideTable, IsRefusedWithNothingChangedOrReadWithTheValuesItHolds) {
  const TTablaDeFuera& t = GetParam();
  const std::string carpeta = *t.carpeta ? Carpeta(t.carpeta) : platform::startFolder();
  const std::string danada = *t.carpeta ? std::string() : std::string(t.archivo);
  const std::string stem = platform::cp1252ToUpper(t.archivo).substr(0, std::string(t.archivo).find('.'));

  // The start folder as the program leaves it before the reading.
  testsupport::ResetModel();
  Cerrar();
  std::map<std::string, std::string> trabajo;
  for (const auto& f : fs::directory_iterator(platform::startFolder()))
    if (f.is_regular_file()) trabajo[f.path().filename().string()] = *platform::readWholeFile(f.path().string());
  auto preparar = [&] {
    Cerrar();
    for (const auto& f : fs::directory_iterator(platform::startFolder()))
      if (f.is_regular_file() && !trabajo.count(f.path().filename().string())) fs::remove(f.path());
    for (const auto& [nombre, bytes] : trabajo) Escribir(platform::joinPath(platform::startFolder(), nombre), bytes);
    testsupport::ResetModel();
    t.lectura->preparar();
  };

  preparar();
  // Tables are found without regard to case, as the program finds them.
  const std::string ruta = platform::findExistingNoCase(carpeta, t.archivo).value_or(carpeta + "/" + t.archivo);
  const std::string valida = *platform::readWholeFile(ruta);
  const TEstado sinLeer = Estado(danada, "");
  const TEstado leida = Estado(danada, t.lectura->leer());
  ASSERT_FALSE(leida == sinLeer) << "the undamaged table changes nothing the test sees";

  for (const TDano& dano : Danos) {
    SCOPED_TRACE(dano.nombre);
    preparar();
    std::string bytes = valida;
    if (!dano.aplicar(bytes)) continue;
    Escribir(ruta, bytes);
    const TEstado antes = Estado(danada, "");
    std::string motivo;
    std::string leido;
    try {
      leido = t.lectura->leer();
    } catch (const interchange::TImportacionRechazada& e) {
      motivo = e.what();
    } catch (const platform::DbfError& e) {
      motivo = e.what();
    }
    if (motivo.empty()) {
      EXPECT_FALSE(dano.desplaza && !t.seRehace) << "not refused";
      EXPECT_TRUE(Estado(danada, leido) == leida) << "read otherwise than the undamaged table";
    } else {
      EXPECT_NE(platform::cp1252ToUpper(motivo).find(stem), std::string::npos) << motivo;
      EXPECT_TRUE(Estado(danada, "") == antes) << "changed by a refused table: " << motivo;
    }
  }
}

std::string NombreTablaDeFuera(const ::testing::TestParamInfo<TTablaDeFuera>& info) {
  std::string n = std::string(info.param.carpeta) + "_" + info.param.archivo;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(EveryOne, OutsideTable, ::testing::ValuesIn(TablasDeFuera), NombreTablaDeFuera);

}  // namespace
