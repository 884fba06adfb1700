#include "interchange/core/department_exchange.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "database/core/data_module_core.h"
#include "database/core/field_copy.h"
#include "database/core/working_schemas.h"
#include "database/core/working_tables.h"
#include "interchange/core/department_table.h"
#include "interchange/core/import_rows.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/files.h"

namespace interchange {

namespace fs = std::filesystem;
using database::CampoEnteroCorto;
using database::CampoReal;
using database::CampoTexto;
using namespace model;
using platform::DbfCursor;

namespace {

constexpr int AnchoCuadro = 200;  // characters of CUAD1 (the rest of a grid goes into CUAD2)

// An active line as the tables describe it.
struct LineaActiva {
  std::string asig, nivel, curso, asigTexto;
  int ngrupos = 0;
  double horas = 0;  // hours per group
};

// The subject's name (the row of the subject names with this abbreviation,
// else the abbreviation itself) followed by " (level - course )".
std::string TextoAsignatura(DbfCursor& nombres, const std::string& asig, const std::string& nivel,
                            const std::string& curso) {
  const std::string nombre = nombres.findKey({platform::DbfValue(asig)}) ? nombres.text("NOMBRE") : asig;
  return nombre + " (" + nivel + " - " + curso + " )";
}

// Ends an open edit of t: posted when it can be, dropped otherwise.
void TerminarEdicion(DbfCursor& t) {
  if (t.state() == platform::DbfState::Edit || t.state() == platform::DbfState::Insert)
    if (!t.post()) t.cancel();
}

// The active lines t shows, in its order; its row and controls as they were.
std::vector<LineaActiva> LineasActivas(DbfCursor& t, const std::string& tablaNombres) {
  std::vector<LineaActiva> lineas;
  if (!t.isOpen()) t.open();
  TerminarEdicion(t);
  DbfCursor nombres{database::ModuloDatos->Database, tablaNombres};
  nombres.open();
  nombres.setIndexName("ABREV");
  const platform::DbfBookmark marca = t.bookmark();
  t.disableControls();
  for (uint32_t fila : t.visibleRows()) {
    if (!t.gotoRow(fila) || !t.asBool("MARCA")) continue;
    LineaActiva l;
    l.asig = t.text("ASIG");
    l.nivel = t.text("NIVEL");
    l.curso = t.text("CURSO");
    l.ngrupos = t.asInt("NGRUPOS");
    l.horas = ConvertirHora(t.text("NHORAS").c_str()) * 0.5;
    l.asigTexto = TextoAsignatura(nombres, l.asig, l.nivel, l.curso);
    lineas.push_back(std::move(l));
  }
  if (!marca.isNull()) t.gotoBookmark(marca);
  t.enableControls();
  nombres.close();
  return lineas;
}

void CrearTablas(platform::DbfDatabase& db) {
  std::vector<platform::DbfField> depart = {CampoTexto("DEPART", 40), CampoEnteroCorto("NDIAS"),
                                            CampoEnteroCorto("NHORAS"), CampoEnteroCorto("USARMH")};
  for (int h = 1; h <= 20; ++h) depart.push_back(CampoTexto("HORA" + std::to_string(h), 20));
  db.createTable("Depart.dbf", depart);
  db.createTable("Profe",
                 {CampoTexto("NOMBRE", 40), CampoTexto("ABREV", 10), CampoReal("THORAS"), CampoTexto("DEPART", 40),
                  CampoTexto("CUAD1", AnchoCuadro), CampoTexto("CUAD2", AnchoCuadro)},
                 {platform::indexOn("NOMBRE"), platform::indexOn("ABREV")});
  db.createTable("asigdepart",
                 {CampoTexto("ASIG", 10), CampoTexto("ASIGTEXT", 100), CampoTexto("NIVEL", 5), CampoTexto("CURSO", 3),
                  CampoEnteroCorto("NGRUPOS"), CampoReal("NHORAS"), CampoEnteroCorto("NGRUPOSUSADOS"),
                  CampoReal("THORAS")},
                 {platform::indexOn("ASIGTEXT")});
  db.createTable("AsigDeProf",
                 {CampoTexto("PROF", 10), CampoTexto("ASIG", 10), CampoTexto("ASIGTEXT", 100), CampoTexto("NIVEL", 5),
                  CampoTexto("CURSO", 3), CampoEnteroCorto("NGRUPOSPROF"), CampoReal("THORASPROF"),
                  CampoEnteroCorto("NGRUPOSSIN")},
                 {platform::indexOn("PROF"), platform::indexOn("ASIGTEXT")});
}

// The path with each component that does not exist as spelled replaced by
// the entry of its folder whose name matches ignoring case.
fs::path ResolverMayusculas(const fs::path& ruta) {
  fs::path r;
  std::error_code ec;
  for (const fs::path& parte : ruta.lexically_normal()) {
    if (parte.empty()) continue;
    fs::path siguiente = r / parte;
    if (!r.empty() && parte != "." && parte != ".." && !fs::exists(siguiente, ec))
      if (auto e = platform::findExistingNoCase(r.string(), parte.string())) siguiente = *e;
    r = std::move(siguiente);
  }
  return r;
}

std::string Canonica(const std::string& ruta) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(ResolverMayusculas(fs::path(ruta)), ec);
  if (ec) p = fs::path(ruta).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string Minusculas(std::string nombre) {
  for (char& c : nombre)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return nombre;
}

bool EsTabla(const std::string& nombreMinusculas) {
  const std::string ext = fs::path(nombreMinusculas).extension().string();
  return ext == ".dbf" || ext == ".mdx";
}

// Holds the frame's change handlers while rows are written from code.
struct Llenando {
  explicit Llenando(database::TModuloDatos& m) : m_(m), antes_(m.LlenandoTablas) { m.LlenandoTablas = 1; }
  ~Llenando() { m_.LlenandoTablas = antes_; }
  database::TModuloDatos& m_;
  int antes_;
};

// Sets the groups of teacher prof in the first active line of dep with this
// subject, level and course that names prof or has a free slot. Returns the
// lines tried.
int AsignarGrupos(DbfCursor& t, const std::string& dep, const std::string& prof, const std::string& asig,
                  const std::string& nivel, const std::string& curso, int grupos) {
  int probadas = 0;
  for (uint32_t fila : t.visibleRows()) {
    if (!t.gotoRow(fila)) continue;
    if (!t.asBool("MARCA") || t.text("DEPART") != dep || t.text("ASIG") != asig || t.text("NIVEL") != nivel ||
        t.text("CURSO") != curso)
      continue;
    ++probadas;
    int hueco = -1;
    for (int k = 0; k < MaxProfesAsig && hueco < 0; ++k)
      if (t.text("PR" + std::to_string(k + 1)) == prof) hueco = k;
    for (int k = 0; k < MaxProfesAsig && hueco < 0; ++k)
      if (t.text("PR" + std::to_string(k + 1)).empty()) hueco = k;
    if (hueco < 0) continue;
    t.edit();
    t.setText("PR" + std::to_string(hueco + 1), prof);
    t.setText("NGR" + std::to_string(hueco + 1), std::to_string(grupos));
    if (!t.post()) {
      t.cancel();
      return probadas;
    }
    GuardarAsigDepart(t, t.asInt("ID"));
    return probadas;
  }
  return probadas;
}

// The condition grid of teacher abrev in memory: '.' over the week's cells,
// then CUAD1 over the first 200 and CUAD2 over the rest, as far as each reaches.
void CopiarCuadro(const std::string& abrev, const std::string& cuad1, const std::string& cuad2) {
  NumTablaBusqueda = &NumProfesores;
  const int p = BuscarPorAbrev(Profesores, abrev.c_str(), -1);
  if (p < 0 || p >= NumProfesores) return;
  const int celdas = std::clamp(NumDias * NumHoras * 2, 0, static_cast<int>(CeldasPorCapa));
  char* cuadro = Profesores[p].Cuadro;
  std::fill(cuadro, cuadro + celdas, '.');
  std::copy_n(cuad1.begin(), std::min<size_t>(cuad1.size(), std::min(celdas, AnchoCuadro)), cuadro);
  if (celdas > AnchoCuadro)
    std::copy_n(cuad2.begin(), std::min<size_t>(cuad2.size(), celdas - AnchoCuadro), cuadro + AnchoCuadro);
}

}  // namespace

ResultadoExportDepart EscribirTablasDepart(const std::string& dep) {
  database::TModuloDatos& m = *database::ModuloDatos;
  platform::DbfDatabase& db = m.DatabaseDepart;
  std::error_code ec;
  fs::create_directories(db.folder(), ec);
  CrearTablas(db);
  ResultadoExportDepart r;

  DbfCursor depart{db, "Depart.dbf"};
  depart.open();
  depart.append();
  depart.setText("DEPART", dep);
  depart.setInt("NDIAS", NumDias);
  depart.setInt("NHORAS", NumHoras);
  depart.setInt("USARMH", MediasHoras ? 1 : 0);
  for (int h = 1; h <= 20; ++h)
    depart.setText("HORA" + std::to_string(h), dataentry::Texto(FranjasMarco[0][2 * (h - 1)].Texto));
  depart.post();
  depart.close();

  const std::vector<LineaActiva> lineas = LineasActivas(m.TablaAsigDepart, "NomAsg.dbf");
  DbfCursor asigdepart{db, "asigdepart"};
  asigdepart.open();
  for (const LineaActiva& l : lineas) {
    asigdepart.append();
    asigdepart.setText("ASIG", l.asig);
    asigdepart.setText("ASIGTEXT", l.asigTexto);
    asigdepart.setText("NIVEL", l.nivel);
    asigdepart.setText("CURSO", l.curso);
    asigdepart.setInt("NGRUPOS", l.ngrupos);
    asigdepart.setFloat("NHORAS", l.horas);
    asigdepart.setInt("NGRUPOSUSADOS", 0);
    asigdepart.setFloat("THORAS", l.ngrupos * l.horas);
    asigdepart.post();
  }
  asigdepart.close();
  r.lineas = static_cast<int>(lineas.size());

  // The teachers of the department as the departments tab lists them.
  DbfCursor& lista = m.TablaProfList;
  lista.setFiltered(false);
  lista.setFilter(FiltroDepartamento(dep));
  lista.setFiltered(true);
  if (!lista.isOpen()) lista.open();
  DbfCursor profe{db, "Profe"}, asigDeProf{db, "AsigDeProf"};
  profe.open();
  asigDeProf.open();
  for (lista.first(); !lista.eof(); lista.next()) {
    const std::string abrev = lista.text("ABREV");
    profe.append();
    profe.setText("NOMBRE", lista.text("NOMBRE"));
    profe.setText("ABREV", abrev);
    profe.setFloat("THORAS", 0);
    profe.setText("DEPART", dep);
    profe.setText("CUAD1", std::string(AnchoCuadro, '.'));
    profe.post();
    ++r.profesores;
    for (const LineaActiva& l : lineas) {
      asigDeProf.append();
      asigDeProf.setText("PROF", abrev);
      asigDeProf.setText("ASIG", l.asig);
      asigDeProf.setText("NIVEL", l.nivel);
      asigDeProf.setText("CURSO", l.curso);
      asigDeProf.setText("ASIGTEXT", l.asigTexto);
      asigDeProf.setInt("NGRUPOSPROF", 0);
      asigDeProf.setInt("NGRUPOSSIN", 0);
      asigDeProf.setFloat("THORASPROF", 0);
      asigDeProf.post();
    }
  }
  profe.close();
  asigDeProf.close();
  return r;
}

bool MismaCarpeta(const std::string& a, const std::string& b) {
  const std::string ca = Canonica(a), cb = Canonica(b);
  std::error_code ec;
  return ca == cb || fs::equivalent(ca, cb, ec);
}

std::vector<std::string> CopiarArchivosDepart(const std::string& origen, const std::string& destino,
                                              bool soloTablas) {
  std::vector<std::string> fallidos;
  std::error_code ec;
  std::vector<fs::path> archivos;
  for (fs::directory_iterator it(origen, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string nombre = it->path().filename().string();
    std::error_code ec2;
    if (nombre.empty() || nombre[0] == '.' || !it->is_regular_file(ec2)) continue;
    if (soloTablas && !EsTabla(Minusculas(nombre))) continue;
    archivos.push_back(it->path());
  }
  if (ec) return {origen};
  std::sort(archivos.begin(), archivos.end());
  for (const fs::path& archivo : archivos) {
    const std::string nombre = Minusculas(archivo.filename().string());
    const std::string copia = platform::joinPath(destino, nombre);
    if (!database::CopiarArchivo(copia.c_str(), archivo.string().c_str())) {
      fallidos.push_back(archivo.filename().string());
      continue;
    }
    // Another spelling of the name would leave two files that a lookup
    // without regard to case cannot tell apart.
    for (fs::directory_iterator it(destino, ec), fin; !ec && it != fin; it.increment(ec)) {
      const std::string otro = it->path().filename().string();
      if (otro != nombre && platform::sameNameNoCase(otro, nombre)) fs::remove(it->path(), ec);
    }
  }
  return fallidos;
}

bool HayTablasDepart(const std::string& carpeta) {
  return platform::findExistingNoCase(carpeta, "AsigDeProf.dbf").has_value();
}

int LeerTablasDepart(const std::string& dep) {
  database::TModuloDatos& m = *database::ModuloDatos;
  int contador = 0;

  // Both tables open and with every field read before anything changes.
  DbfCursor asigDeProf{m.DatabaseDepart, "AsigDeProf"}, profe{m.DatabaseDepart, "Profe"};
  asigDeProf.open();
  profe.open();
  for (const char* campo : {"PROF", "ASIG", "NIVEL", "CURSO", "NGRUPOSPROF"}) asigDeProf.fieldIndexChecked(campo);
  for (const char* campo : {"ABREV", "DEPART", "CUAD1", "CUAD2"}) profe.fieldIndexChecked(campo);

  // Every teacher's groups read and checked first: a count the line's
  // field cannot hold as it is (two characters, a whole number) refuses the
  // tables before a line changes.
  struct TGruposProfesor {
    std::string prof, asig, nivel, curso;
    int grupos;
  };
  // A teacher's abbreviation goes whole into a teacher column of the line,
  // and a grid whole into the teacher's: one that would be cut refuses the
  // tables as well.
  DbfCursor& t = m.TablaAsigDepart;
  if (!t.isOpen()) t.open();
  const int anchoProfesor = t.fieldDef(t.fieldIndexChecked("PR1")).width;
  std::vector<TGruposProfesor> filas;
  int fila = 0;
  for (asigDeProf.first(); !asigDeProf.eof(); asigDeProf.next()) {
    const int grupos =
        static_cast<int>(EnteroDeCampo(asigDeProf, "AsigDeProf", ++fila, "NGRUPOSPROF", 0, 99, TBlanco::Cero));
    filas.push_back({asigDeProf.text("PROF"), asigDeProf.text("ASIG"), asigDeProf.text("NIVEL"),
                     asigDeProf.text("CURSO"), grupos});
    ComprobarCabe(filas.back().prof, anchoProfesor, "AsigDeProf", fila, "PROF");
  }
  asigDeProf.close();
  fila = 0;
  for (profe.first(); !profe.eof(); profe.next()) {
    ++fila;
    if (profe.text("DEPART") != dep) continue;
    for (const char* campo : {"CUAD1", "CUAD2"}) ComprobarCabe(profe.text(campo), AnchoCuadro, "Profe", fila, campo);
  }

  TerminarEdicion(t);
  const platform::DbfBookmark marca = t.bookmark();
  t.disableControls();
  for (const TGruposProfesor& f : filas)
    if (!f.prof.empty() && f.grupos != 0) contador += AsignarGrupos(t, dep, f.prof, f.asig, f.nivel, f.curso, f.grupos);
  if (!marca.isNull()) t.gotoBookmark(marca);
  t.enableControls();

  DbfCursor& prof = m.TablaProf;
  const bool abierta = prof.isOpen();
  if (!abierta) prof.open();
  const std::string indice = prof.indexName();
  {
    Llenando llenando(m);
    prof.setIndexName("ABREV");
    for (profe.first(); !profe.eof(); profe.next()) {
      if (profe.text("DEPART") != dep) continue;
      const std::string abrev = profe.text("ABREV");
      if (!prof.findKey({platform::DbfValue(abrev)})) continue;
      ++contador;
      const std::string cuad1 = profe.text("CUAD1"), cuad2 = profe.text("CUAD2");
      prof.edit();
      prof.setText("CUAD1", cuad1);
      prof.setText("CUAD2", cuad2);
      if (!prof.post()) prof.cancel();
      CopiarCuadro(abrev, cuad1, cuad2);
    }
    prof.setIndexName(indice);
  }
  if (!abierta) prof.close();
  profe.close();
  return contador;
}

}  // namespace interchange
