#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "database/core/data_module_core.h"
#include "database/core/working_tables.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_format.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "services/failure_texts.h"
#include "services/translation.h"
#include "support/temp_folder.h"
#include "support/write_faults.h"

using namespace database;
using platform::DbfCursor;
using platform::DbfDatabase;
using platform::DbfError;
using testsupport::TempStartFolder;

namespace {

namespace fs = std::filesystem;

// The expected layouts, written down from the table definitions. Fields:
// NAME:Cn text of width n, NAME:S small integer, NAME:I integer, NAME:F
// float, NAME:L logical. Tags: NAME ascending on that field, -NAME
// descending, TAG=A+B an expression tag.
struct Esperado {
  const char* archivo;  // file name as created in its folder
  std::string campos;
  std::string tags;
};

std::string Triples() {
  std::string s;
  for (int k = 1; k <= 10; ++k) {
    const std::string n = std::to_string(k);
    s += " PR" + n + ":C10 NGR" + n + ":C2 GR" + n + ":C20";
  }
  return s;
}

std::string Pares() {
  std::string s;
  for (int k = 1; k <= 10; ++k) {
    const std::string n = std::to_string(k);
    s += " PR" + n + ":C10 NGR" + n + ":C2";
  }
  return s;
}

// The 140 day-and-hour columns and the 40 sortable ones.
std::string ColumnasDias() {
  std::string s;
  for (char d : std::string("LMXJVSD"))
    for (int h = 1; h <= 20; ++h) s += std::string(" ") + d + std::to_string(h) + ":C1";
  return s;
}
std::string TagsDias() {
  std::string s;
  for (char d : std::string("LMXJV"))
    for (int h = 1; h <= 8; ++h) s += std::string(" -") + d + std::to_string(h);
  return s;
}

const std::string kAsigCampos =
    "N:S N2:S ID:S ASIG:C10 GRUP:C10 PROF:C10 AULA0:C10 AULA1:C10 AULA2:C10 AULA3:C10 "
    "AULA4:C10 ACTIV:C10 NALUM:C4 NHORAS:C3 SESI:C28 TIPO:C1 NCON:C3 SESICON:C28 "
    "NCONFLEX:C3 NIVELCON:C2 EDIFICIO:C1 PREF:C80 PROFN:S GRUPN:S AULAN:S CUAD1:C200 "
    "CUAD2:C200";
const std::string kAsigTags =
    "N N2 ID ASIG GRUP PROF AULA0 AULA1 AULA2 AULA3 AULA4 ACTIV NCON NCONFLEX NIVELCON "
    "EDIFICIO PROFN GRUPN AULAN";
const std::string kProfCampos =
    "N:S ID:S NOMBRE:C80 ABREV:C10 MAXHDIA:S MINHDIA:S DEPART:C40 PREF:C80 CUAD1:C200 "
    "CUAD2:C200";
const std::string kProfTags = "N NOMBRE ABREV DEPART";
const std::string kGrupCampos =
    "N:S ID:S ABREV:C10 TURNO:C1 NIVEL:C5 CURSO:C3 GRUPO:C1 MAXALUM:S DESCRIP:C80 TUTOR:C10 "
    "PREF:C80 CUAD1:C200 CUAD2:C200 BANDAH:C1";
const std::string kGrupTags = "N ABREV TNCG=TURNO+NIVEL+CURSO+GRUPO";
const std::string kAulaCampos =
    "N:S ID:S ABREV:C10 NOMBRE:C80 MAXALUM:S EDIFICIO:C1 PREF:C80 CUAD1:C200 CUAD2:C200";
const std::string kAulaTags = "N ABREV NOMBRE EDIFICIO";
const std::string kListaCampos =
    "POSICION:S NUM:S ASIG:C10 ASIGL:C10 PROF:C10 PROFR:C10 GRUP:C10 GRUPR:C10 AULA:C10 "
    "AULAR:C10 SESION:C3 TIPO:C1 CON:C3 CONFLEX:C3 NIVELCON:C2 DIAHORA:C15";
const std::string kListaTags =
    "POSICION NUM ASIG ASIGL PROF PROFR GRUP GRUPR AULA AULAR SESION TIPO CON NIVELCON CONFLEX "
    "DIAHORA";

const std::vector<Esperado>& TablasEsperadas() {
  static const std::vector<Esperado> t = {
      {"NomAsg.dbf",
       "N:S N2:S ID:S ABREV:C10 ABREV8:C10 NOMBRE:C80 POND:S ACTIV:S DENIVEL:C5 DECURSO:C3 "
       "COLORFUENT:C10 COLORFONDO:C10 ESTILOFOND:S",
       "N N2 ABREV ABREV8 NOMBRE DENIVEL DECURSO POND ACTIV"},
      {"Asig.dbf", kAsigCampos, kAsigTags},
      {"asigtemp.dbf", kAsigCampos, kAsigTags},
      {"Prof.dbf", kProfCampos, kProfTags},
      {"proftemp.dbf", kProfCampos, kProfTags},
      {"Grup.dbf", kGrupCampos, kGrupTags},
      {"gruptemp.dbf", kGrupCampos, kGrupTags},
      {"Aula.dbf", kAulaCampos, kAulaTags},
      {"aulatemp.dbf", kAulaCampos, kAulaTags},
      {"stocup.dbf", "N:S ID:S OCUP:C4 ABREV:C10 NOMBRE:C80", "N ABREV NOMBRE OCUP"},
      {"Conex.dbf", "ABREV:C4 COLORFUENT:C10 COLORFONDO:C10 ESTILOFOND:S", "ABREV"},
      {"Errores.dbf", "TEXTO:C100 TABLA:C20 LINEA:S ITEM:S", ""},
      {"Asigprof.dbf", "N:S N2:S ID:S ASIG:C10 NIVEL:C5 CURSO:C3" + Pares(),
       "N N2 ASIG NIVEL CURSO"},
      {"Soluc.dbf",
       "ASIG:C10 PROF:C10 CODGRUPO:C10 TURNO:C1 NIVEL:C5 CURSO:C3 GRUPO:C1 AULA:C10 TAREA:C10 "
       "DIA:S HORA:F SESIONES:F NALUM:C4 MARCO:C1",
       "ASIG PROF"},
      {"SinColoc.dbf", kListaCampos, kListaTags},
      {"Coloc.dbf", kListaCampos, kListaTags},
      {"Fijas.dbf", kListaCampos, kListaTags},
      {"Marcadas.dbf", kListaCampos, kListaTags},
      {"Reasig.dbf", kListaCampos, kListaTags},
      {"noprohib.dbf", kListaCampos, kListaTags},
      {"noprefer.dbf", kListaCampos, kListaTags},
      {"noalter.dbf", kListaCampos, kListaTags},
      {"infoprof.dbf",
       "NUM:S PROF:C10 NOMPROF:C80 PUESTAS:F SINPONER:F HUECOS:F PERMANEN:F HDISPEXT:F "
       "MAXMIN:C10",
       "NUM PROF NOMPROF -PUESTAS -SINPONER -HUECOS -PERMANEN -HDISPEXT -MAXMIN"},
      {"profdisp.dbf", "NUM:S PROF:C10 NOMPROF:C80" + ColumnasDias(), "NUM PROF NOMPROF" + TagsDias()},
      {"aulasdisp.dbf", "NUM:S AULA:C10 NOMAULA:C80" + ColumnasDias(),
       "NUM AULA NOMAULA" + TagsDias()},
      {"Textocel.dbf", "TEXTO:C25", "TEXTO"},
      {"Depart.dbf", "DEP:C40 NPROFES:S THORAS:F CLAVE:C20", "DEP"},
      {"AsigDepart.dbf",
       "N:S N2:S ID:S DEPART:C40 MARCA:L ASIG:C10 NIVEL:C5 CURSO:C3 NHORAS:C3 SESI:C28 TIPO:C1 "
       "NGRUPOS:S THORAS:F GRUPOS:C40 PROFINDET:L" + Triples(),
       "N N2 DEPART ASIG NIVEL CURSO"},
      {"inciden.dbf", "NASIG:I TEXTO:C200", "NASIG"},
  };
  return t;
}

const Esperado kAsigImport = {
    "Asig.dbf",
    "N:S ASIG:C10 GRUP:C10 PROF:C10 AULA:C10 NALUM:C4 NHORAS:C3 SESI:C28 TIPO:C1 NCON:C3 "
    "SESICON:C28 TIPOCON:C1 NIVELCON:C2 EDIFICIO:C1 PREF:C80",
    "N ASIG GRUP PROF AULA NCON EDIFICIO"};

std::vector<std::string> Palabras(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> v;
  for (std::string w; in >> w;) v.push_back(w);
  return v;
}

// Checks one table of folder against its expected layout: the file under
// its exact name, the fields, the tags and no rows.
void ComprobarTabla(const std::string& carpeta, const Esperado& e) {
  SCOPED_TRACE(e.archivo);
  ASSERT_TRUE(fs::exists(fs::path(carpeta) / e.archivo)) << "missing " << e.archivo;
  DbfDatabase db(carpeta);
  const platform::DbfStructure s = db.structure(e.archivo);

  const std::vector<std::string> campos = Palabras(e.campos);
  ASSERT_EQ(s.fieldCount(), static_cast<int>(campos.size()));
  for (size_t i = 0; i < campos.size(); ++i) {
    const std::string& c = campos[i];
    const size_t dos = c.find(':');
    const platform::DbfField& f = s.fields[i];
    SCOPED_TRACE(c);
    EXPECT_EQ(f.name, c.substr(0, dos));
    const char clase = c[dos + 1];
    switch (clase) {
      case 'C':
        EXPECT_EQ(f.type, 'C');
        EXPECT_EQ(f.width, std::stoi(c.substr(dos + 2)));
        break;
      case 'S':  // holds -32768 .. 32767
        EXPECT_EQ(f.type, 'N');
        EXPECT_EQ(f.decimals, 0);
        EXPECT_GE(f.width, 6);
        break;
      case 'I':  // holds any 32-bit value
        EXPECT_EQ(f.type, 'N');
        EXPECT_EQ(f.decimals, 0);
        EXPECT_GE(f.width, 11);
        break;
      case 'F':  // half hours and totals
        EXPECT_TRUE(f.type == 'N' || f.type == 'F');
        EXPECT_GE(f.decimals, 1);
        EXPECT_GE(f.width, 6);
        break;
      case 'L':
        EXPECT_EQ(f.type, 'L');
        break;
      default:
        FAIL() << "bad expectation " << c;
    }
  }

  const std::vector<std::string> tags = Palabras(e.tags);
  ASSERT_EQ(s.indexes.size(), tags.size());
  for (size_t i = 0; i < tags.size(); ++i) {
    std::string t = tags[i];
    const platform::DbfIndexDef& d = s.indexes[i];
    SCOPED_TRACE(t);
    const bool descendente = t[0] == '-';
    if (descendente) t = t.substr(1);
    const size_t igual = t.find('=');
    if (igual != std::string::npos) {
      EXPECT_EQ(d.name, t.substr(0, igual));
      EXPECT_EQ(d.expression, t.substr(igual + 1));
    } else {
      EXPECT_EQ(d.name, t);
      EXPECT_EQ(d.expression, t);
    }
    EXPECT_EQ(d.descending, descendente);
  }

  DbfCursor c(db, e.archivo);
  c.open();
  EXPECT_EQ(c.recordCount(), 0);
}

std::set<std::string> Archivos(const std::string& carpeta) {
  std::set<std::string> s;
  for (const auto& e : fs::directory_iterator(carpeta))
    if (e.is_regular_file()) s.insert(e.path().filename().string());
  return s;
}

std::map<std::string, std::string> Contenidos(const TempStartFolder& dir, const std::string& sub = "") {
  std::map<std::string, std::string> m;
  for (const std::string& f : Archivos(dir.file(sub))) m[f] = dir.read(sub.empty() ? f : sub + "/" + f);
  return m;
}

// A table with one row whose first text field holds texto.
void TablaConFila(const std::string& carpeta, const std::string& nombre,
                  std::vector<platform::DbfField> campos, const std::string& texto) {
  DbfDatabase db(carpeta);
  db.createTable(nombre, campos);
  DbfCursor c(db, nombre);
  c.open();
  c.append();
  c.setText(0, texto);
  ASSERT_TRUE(c.post());
  c.close();
}

int Filas(const std::string& carpeta, const std::string& nombre) {
  DbfDatabase db(carpeta);
  DbfCursor c(db, nombre);
  c.open();
  return c.recordCount();
}

struct CarpetaTrabajo {
  TempStartFolder dir;
  CarpetaTrabajo() { fs::create_directories(platform::vtempFolder()); }
};

// The file name a step's table gets.
std::string ArchivoDePaso(const TPasoCreacion& paso) {
  const std::string nombre = paso.copiaTemp ? std::string(paso.base) : std::string(paso.nombre);
  return nombre.find('.') == std::string::npos ? nombre + ".dbf" : nombre;
}

// The bytes of every working table as an ordinary (durable) creation of its
// layout in carpeta writes them, by file name; a Temp twin's are its
// source's.
std::map<std::string, std::string> TablasNuevas(const std::string& carpeta) {
  fs::create_directories(carpeta);
  DbfDatabase db(carpeta);
  std::map<std::string, std::string> bytes;
  const std::vector<TPasoCreacion>& pasos = PasosCreacion();
  for (size_t i = 0; i < pasos.size(); ++i) {
    const std::string archivo = ArchivoDePaso(pasos[i]);
    if (pasos[i].copiaTemp) {
      bytes[archivo] = bytes.at(ArchivoDePaso(pasos[i - 1]));
      continue;
    }
    const TEsquemaTabla esquema = pasos[i].esquema();
    db.createTable(archivo, esquema.campos, esquema.indices);
    bytes[archivo] = *platform::readWholeFile(platform::joinPath(carpeta, archivo));
  }
  return bytes;
}

ino_t Inodo(const std::string& ruta) {
  struct stat st {};
  return ::stat(ruta.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Holds files open, so that their inode numbers stay theirs: a file written
// anew while its old inode is freed may be given the same number again,
// and then looks as if it had been left as it was.
class InodosRetenidos {
 public:
  void Retener(const std::string& ruta) {
    if (const int fd = ::open(ruta.c_str(), O_RDONLY); fd >= 0) fds_.push_back(fd);
  }
  ~InodosRetenidos() {
    for (int fd : fds_) ::close(fd);
  }

 private:
  std::vector<int> fds_;
};

}  // namespace

TEST(CrearTablasTrabajo, CreatesEveryTableWithItsLayoutAndLeavesOtherFilesAlone) {
  CarpetaTrabajo c;
  const std::string inicio = c.dir.path();
  // Files that creation must not touch, and an old subject-name table with a
  // row and a stray production index, in other spellings.
  TablaConFila(inicio, "confgen.DBF", {platform::charField("NOMBRE", 20)}, "pesos");
  TablaConFila(inicio, "NivCur.DBF", {platform::charField("NIVEL", 5)}, "ESO");
  fs::create_directories(c.dir.file("plantillas/general"));
  TablaConFila(c.dir.file("plantillas/general"), "NomAsgpl.dbf", {platform::charField("ABREV", 10)},
               "MAT");
  TablaConFila(inicio, "nomasg.dbf", {platform::charField("ABREV", 10)}, "viejo");
  c.dir.write("asig.mdx", "not an index");
  c.dir.write("VTEMP/PROFTEMP.DBF", "an old twin spelt otherwise");
  c.dir.write("VTEMP/ProfTemp.mdx", "not an index");
  const auto antes = Contenidos(c.dir);

  CrearTablasTrabajo();

  for (const Esperado& e : TablasEsperadas()) ComprobarTabla(inicio, e);
  ComprobarTabla(c.dir.file("Import"), kAsigImport);

  std::set<std::string> esperados = {"confgen.DBF", "NivCur.DBF"};
  for (const Esperado& e : TablasEsperadas()) esperados.insert(e.archivo);
  EXPECT_EQ(Archivos(inicio), esperados) << "old spellings, index files and staging files go";
  EXPECT_EQ(Archivos(c.dir.file("Import")),
            (std::set<std::string>{"NomAsg.dbf", "Prof.dbf", "Grup.dbf", "Aula.dbf", "Asig.dbf"}));
  const std::set<std::string> gemelas = {"AsigTemp.dbf", "profTemp.dbf", "grupTemp.dbf", "aulaTemp.dbf"};
  EXPECT_EQ(Archivos(platform::vtempFolder()), gemelas) << "the twins in the exchange folder, as spelt";
  for (const std::string& g : gemelas)
    EXPECT_EQ(c.dir.read("VTEMP/" + g),
              platform::readWholeFile(platform::findFileNoCase(inicio, g.substr(0, g.size() - 8) + ".dbf")))
        << g;

  const auto primera = Contenidos(c.dir);
  const auto importPrimera = Contenidos(c.dir, "Import");
  for (const char* n : {"NomAsg.dbf", "Prof.dbf", "Grup.dbf", "Aula.dbf"})
    EXPECT_EQ(importPrimera.at(n), primera.at(n)) << n << " is an empty copy of the working table";

  CrearTablasTrabajo();
  EXPECT_EQ(Contenidos(c.dir), primera) << "a second run gives the same files";
  EXPECT_EQ(Contenidos(c.dir, "Import"), importPrimera);
  for (const char* n : {"confgen.DBF", "NivCur.DBF"}) EXPECT_EQ(primera.at(n), antes.at(n)) << n;
  EXPECT_EQ(Filas(c.dir.file("plantillas/general"), "NomAsgpl.dbf"), 1);
}

// The working tables are written without being flushed to the disk, and a
// table nothing changed since the last run (its file holds the bytes a new
// one would) is not written again. Whatever a run writes or leaves, every
// table reads back as an ordinary creation of its layout writes it, byte
// for byte, with its tags, also in a process that remembers no tags (a new
// start of the program); a table with a row, one spelt otherwise and one
// with a memo file beside it are written anew.
TEST(CrearTablasTrabajo, EveryTableHoldsTheBytesOfANewOneWhetherWrittenOrLeft) {
  CarpetaTrabajo c;
  const std::string inicio = c.dir.path();
  const std::map<std::string, std::string> nuevas = TablasNuevas(c.dir.file("referencia"));
  CrearTablasTrabajo();
  for (const auto& [archivo, bytes] : nuevas) EXPECT_EQ(c.dir.read(archivo), bytes) << archivo;
  std::map<std::string, ino_t> inodos;
  InodosRetenidos retenidos;
  for (const auto& [archivo, bytes] : nuevas) {
    inodos[archivo] = Inodo(c.dir.file(archivo));
    retenidos.Retener(c.dir.file(archivo));
  }

  {
    DbfDatabase db(inicio);
    DbfCursor prof(db, "Prof.dbf");
    prof.open();
    prof.append();
    prof.setText("ABREV", "ANA");
    ASSERT_TRUE(prof.post());
  }
  fs::rename(c.dir.file("Grup.dbf"), c.dir.file("GRUP.DBF"));
  c.dir.write("Soluc.DBT", "a memo file of another table");
  for (const auto& [archivo, bytes] : nuevas) platform::DbfTableData::forgetIndexes(c.dir.file(archivo));

  CrearTablasTrabajo();
  const std::set<std::string> escritas = {"Prof.dbf", "Grup.dbf", "Soluc.dbf"};
  for (const auto& [archivo, bytes] : nuevas) {
    SCOPED_TRACE(archivo);
    EXPECT_EQ(c.dir.read(archivo), bytes);
    const bool gemela = archivo.find("temp") != std::string::npos;
    if (escritas.count(archivo)) EXPECT_NE(Inodo(c.dir.file(archivo)), inodos.at(archivo)) << "written anew";
    else if (!gemela) EXPECT_EQ(Inodo(c.dir.file(archivo)), inodos.at(archivo)) << "left as it was";
  }
  for (const Esperado& e : TablasEsperadas()) ComprobarTabla(inicio, e);
  std::set<std::string> esperados;
  for (const Esperado& e : TablasEsperadas()) esperados.insert(e.archivo);
  EXPECT_EQ(Archivos(inicio), esperados) << "the old spelling and the memo file go";
}

TEST(CrearTablasTrabajo, ImportTableAsigIsKeptOnlyWithTipocon) {
  CarpetaTrabajo c;
  const std::string import = c.dir.file("Import");
  fs::create_directories(import);

  // A table in the older layout keeps its rows, and so do the other copies.
  TablaConFila(import, "ASIG.DBF",
               {platform::charField("ASIG", 10), platform::charField("TipoCon", 1)}, "MAT");
  TablaConFila(import, "prof.dbf", {platform::charField("ABREV", 10)}, "ANA");
  const auto guardados = Contenidos(c.dir, "Import");
  CrearTablasTrabajo();
  EXPECT_EQ(Filas(import, "Asig"), 1);
  EXPECT_EQ(Contenidos(c.dir, "Import").at("ASIG.DBF"), guardados.at("ASIG.DBF"));
  EXPECT_EQ(Contenidos(c.dir, "Import").at("prof.dbf"), guardados.at("prof.dbf"));

  // One without TIPOCON comes back empty in the older layout.
  TablaConFila(import, "ASIG.DBF", {platform::charField("ASIG", 10), platform::charField("TIPO", 1)},
               "MAT");
  CrearTablasTrabajo();
  ComprobarTabla(import, kAsigImport);
  EXPECT_FALSE(fs::exists(fs::path(import) / "ASIG.DBF"));
}

TEST(CrearTablasTrabajo, StartFolderNamesCountWithoutRegardToCase) {
  CarpetaTrabajo c;
  TablaConFila(c.dir.path(), "PROF.DBF", {platform::charField("ABREV", 10)}, "ANA");
  TablaConFila(c.dir.path(), "Otra.dbf", {platform::charField("ABREV", 10)}, "X");
  PrepararCarpetaImport();
  EXPECT_EQ(c.dir.read("Import/PROF.DBF"), c.dir.read("PROF.DBF"));
  EXPECT_FALSE(fs::exists(c.dir.file("Import/Otra.dbf")));
}

TEST(CrearTablasTrabajo, AFailureStopsAtItsTableAndKeepsThePreviousFiles) {
  CarpetaTrabajo c;
  const std::string inicio = c.dir.path();
  CrearTablasTrabajo();
  TablaConFila(inicio, "Grup.dbf", {platform::charField("ABREV", 10)}, "1A");
  TablaConFila(inicio, "Prof.dbf", {platform::charField("ABREV", 10)}, "ANA");
  const std::string grup = c.dir.read("Grup.dbf");

  {
    // A table in use elsewhere ends the run at its step.
    DbfDatabase db(inicio);
    DbfCursor abierta(db, "prof");
    abierta.open();
    TablaConFila(inicio, "NomAsg.dbf", {platform::charField("ABREV", 10)}, "MAT");
    EXPECT_THROW(CrearTablasTrabajo(), DbfError);
  }
  ComprobarTabla(inicio, TablasEsperadas()[0]);  // earlier steps re-created
  EXPECT_EQ(Filas(inicio, "Prof.dbf"), 1);
  EXPECT_EQ(c.dir.read("Grup.dbf"), grup);        // later steps untouched

  // A full disk or a read-only folder fails a table's write as well, and
  // keeps its old file whole.
  for (const int error : {ENOSPC, EROFS}) {
    testsupport::ScopedWriteFault fallo(error, 1, "Prof.dbf");
    EXPECT_THROW(CrearTablasTrabajo(), DbfError);
    EXPECT_EQ(fallo.failed(), 1);
    EXPECT_EQ(Filas(inicio, "Prof.dbf"), 1);
  }

  // Without the exchange folder the Temp copies fail and say so.
  fs::remove_all(platform::vtempFolder());
  try {
    CrearTablasTrabajo();
    FAIL() << "no error without the exchange folder";
  } catch (const DbfError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot copy"), std::string::npos) << e.what();
  }
  EXPECT_EQ(c.dir.read("Grup.dbf"), grup);
}

TEST(CrearTablasTrabajo, ClosesTheDataModuleTablesAndLeavesThemClosed) {
  CarpetaTrabajo c;
  CrearTablasTrabajo();
  TModuloDatos modulo;
  modulo.TablaProf.open();
  modulo.TablaAsig.open();
  modulo.TablaAsigEstruct.open();
  CrearTablasTrabajo();
  for (DbfCursor* t : modulo.TodasLasTablas()) EXPECT_FALSE(t->isOpen()) << t->tableName();
}

TEST(CrearTablaAsig, ReplacesOnlyTheSubjectLineTable) {
  CarpetaTrabajo c;
  CrearTablasTrabajo();
  TablaConFila(c.dir.path(), "Asig.dbf", {platform::charField("ASIG", 10)}, "MAT");
  TablaConFila(c.dir.path(), "Prof.dbf", {platform::charField("ABREV", 10)}, "ANA");
  CrearTablaAsig();
  ComprobarTabla(c.dir.path(), TablasEsperadas()[1]);
  EXPECT_EQ(Filas(c.dir.path(), "Prof.dbf"), 1);
}

TEST(CopiarArchivo, CopiesEveryByteAndReportsFailures) {
  TempStartFolder dir;
  const std::string bytes("a\r\nb\0\x1a\xff\n", 8);
  for (const std::string& contenido : {std::string(), bytes, std::string(70000, '\x1a')}) {
    dir.write("origen.bin", contenido);
    dir.write("destino.bin", "something longer than the source, to be replaced whole");
    EXPECT_EQ(CopiarArchivo(dir.file("destino.bin").c_str(), dir.file("origen.bin").c_str()), 1);
    EXPECT_EQ(dir.read("destino.bin"), contenido);
  }

  dir.write("destino.bin", "kept");
  EXPECT_EQ(CopiarArchivo(dir.file("destino.bin").c_str(), dir.file("falta.bin").c_str()), 0);
  EXPECT_EQ(dir.read("destino.bin"), "kept");
  EXPECT_EQ(CopiarArchivo(dir.file("no/hay/carpeta.bin").c_str(), dir.file("origen.bin").c_str()), 0);
}

// A table held open by the program keeps its new rows in memory; a copy of
// its file, under whatever spelling of its path, has them.
TEST(CopiarArchivo, CopiesTheRowsOfATableStillOpen) {
  TempStartFolder dir;
  DbfDatabase db(dir.path());
  db.createTable("prof.dbf", {platform::charField("ABREV", 10)});
  DbfCursor abierta(db, "prof.dbf");
  abierta.open();
  for (const char* abrev : {"ANA", "LUIS"}) {
    abierta.append();
    abierta.setText("ABREV", abrev);
    abierta.post();
  }
  fs::create_directories(dir.file("Export"));
  int filas = 2;
  for (const std::string& origen : {dir.file("prof.dbf"), dir.path() + "/./prof.dbf"}) {
    SCOPED_TRACE(origen);
    ASSERT_EQ(CopiarArchivo(dir.file("Export/prof.dbf").c_str(), origen.c_str()), 1);
    EXPECT_EQ(Filas(dir.file("Export"), "prof.dbf"), filas--);
    abierta.last();
    abierta.remove();
  }
}

// A working table whose write fails (a full disk, a folder that cannot be
// written) keeps its files, the table and its memo file alike, as they
// were; the failure names the file and the system's reason for a Spanish
// message; the rows stay in memory and are written once the disk allows.
TEST(WorkingTableFaults, AWriteThatFailsKeepsTheFilesAndTheRows) {
  for (const int error : {ENOSPC, EACCES}) {
    SCOPED_TRACE(std::strerror(error));
    TempStartFolder dir;
    DbfDatabase db(dir.path());
    db.createTable("Prof.dbf", {platform::charField("ABREV", 10), platform::memoField("OBS")});
    DbfCursor tabla(db, "Prof.dbf");
    tabla.open();
    tabla.append();
    tabla.setText("ABREV", "ANA");
    tabla.setText("OBS", "primera");
    tabla.post();
    tabla.flush();
    const std::string dbf = dir.read("Prof.dbf"), dbt = dir.read("Prof.dbt");
    tabla.append();
    tabla.setText("ABREV", "LUIS");
    tabla.setText("OBS", "segunda");
    tabla.post();
    {
      testsupport::ScopedWriteFault fault(error, 1, ".dbt");
      try {
        tabla.flush();
        ADD_FAILURE() << "the write did not fail";
      } catch (const platform::DbfWriteError& e) {
        EXPECT_EQ(e.failure().path, dir.file("Prof.dbt"));
        EXPECT_EQ(e.failure().code, error);
        const std::string texto = platform::cp1252ToUtf8(shell::TextoFalloEscritura(e.failure()));
        EXPECT_EQ(texto.rfind(error == ENOSPC ? "No se ha podido guardar el archivo " + dir.file("Prof.dbt")
                                              : "Imposible abrir archivo.\n" + dir.file("Prof.dbt"),
                              0),
                  0u)
            << texto;
        EXPECT_NE(texto.find(error == ENOSPC ? "(no queda espacio en el disco)" : "(no tiene permiso para escribir ahí)"),
                  std::string::npos)
            << texto;
      }
    }
    EXPECT_EQ(dir.read("Prof.dbf"), dbf);
    EXPECT_EQ(dir.read("Prof.dbt"), dbt);
    tabla.close();
    EXPECT_EQ(Filas(dir.path(), "Prof.dbf"), 2);
  }
}
