// The way back: the exchange tables, as an import left them and the main
// program's export updated them, into the administration system's file.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "converters/common/importacion.h"
#include "converters/sauce/sauce_exportar.h"
#include "converters/sauce/sauce_program.h"
#include "converters/yedra/control_profesores.h"
#include "converters/yedra/yedra_exportar.h"
#include "converters/yedra/yedra_importar.h"
#include "converters/yedra/yedra_program.h"
#include "platform/core/files.h"
#include "platform/core/help.h"
#include "platform/modal.h"
#include "support/help_sections.h"
#include "tests/converters/entorno_convertidor.h"

namespace {

using converters::DocumentoXML;
using converters::TMForm;
using convtest::Entorno;
using convtest::Mostrar;
using convtest::Sesion;
using convtest::Valor;
using interchange::TablasIntercambio;

using convtest::kSauce;
using convtest::kYedra;

// The tables a Yedra import of the fixture leaves, as the main program's
// export updates them: its own times for Monday's first slot, a line made
// in the timetable (no ASIGT row of LCL for 1ºESOB), and the sessions.
TablasIntercambio TablasYedra(const std::vector<Sesion>& sesiones) {
  // The fixture is read as the administration system's file and converted into the exchange
  // tables; the edits below stand for what the main program's export would change in them.
  DocumentoXML doc;
  EXPECT_TRUE(doc.Cargar(kYedra, nullptr));
  auto t = converters::yedra::ConvertirYedra(doc, {}, {});
  EXPECT_TRUE(t);
  // The group is compared in cp1252 because the table rows hold their texts in that code page,
  // while this source is UTF-8.
  auto& lineas = t->Tabla(interchange::kASIGT).filas;
  lineas.erase(std::find_if(lineas.begin(), lineas.end(), [](const interchange::FilaIntercambio& f) {
    return f.Texto("CASIG") == "LCL" && f.Texto("CGRUP") == platform::utf8ToCp1252("1ºESOB");
  }));
  // DIHO joins the day and the hour, so "11" is day 1, hour 1; only its times change, and they
  // differ from the imported ones.
  for (auto& f : t->Tabla(interchange::kDIASHORAST).filas)
    if (f.Texto("DIHO") == "11") f.Texto("HORADESDE", "8:30").Texto("HORAHASTA", "9:25");
  // The sessions are added once the other tables are edited, so the result reads them against the
  // edited lines and slots.
  convtest::AnadirSoluc(*t, sesiones);
  // The converter hands back an optional-like holder, checked just above; its tables are moved out
  // rather than copied.
  return std::move(*t);
}

// Fields in order: subject, teacher, group, room, a fifth code, day, hour, frame, as the failure
// messages of the partial-result test spell them. Day 0 and hour 0 mean the session was not
// placed. The room "A&B<€>" holds characters XML must escape and one that cp1252 holds but Latin-1
// does not; the last row's subject and teacher use codes ten characters long.
const std::vector<Sesion> kSesionesYedra = {
    {"MAT", "GLA", "1ºESOA", "A01", "", 1, 1, "0"},
    {"LCL", "GLA", "1ºESOB", "", "", 0, 0, "0"},  // not placed
    {"MAT", "GLA", "2ºBACHA", "", "", 2, 2, "0"},
    {"MAT", "GA", "1ºESOB", "A&B<€>", "", 3, 3, "0"},
    {"600", "GA", "", "", "", 1, 3, "0"},  // a task
    {"LCL", "GA", "1ºESOB", "A02", "", 4, 2, "0"},
    {"EF", "GLA1", "2ºBACHA", "AULAMAGNA", "", 5, 1, "0"},
    {"MATEMATIC1", "ABCDEFGHI1", "1ºESOA", "Laboratori", "", 2, 3, "0"},
};

// The tables a Sauce import of the fixture leaves with the frames JT and JM
// chosen, as the main program's export updates them: a room and a teacher
// made in the timetable, and the sessions.
TablasIntercambio TablasSauce(const std::vector<Sesion>& sesiones) {
  // The Sauce fixture is converted with a chooser that answers at once, without a dialog, with the
  // frames JT and JM.
  DocumentoXML doc;
  EXPECT_TRUE(doc.Cargar(kSauce, nullptr));
  auto t = converters::sauce::ConvertirSauce(
      doc, [] { return std::optional<converters::MarcosElegidos>({"JT        JM        ", 3}); });
  EXPECT_TRUE(t);
  // Neither row gets an administration-system key, which is what the cases "Sauce profesor sin
  // clave" and the session in room NUEVA rely on.
  t->Tabla(interchange::kAULAT).Anadir().Texto("ABREV", "NUEVA").Texto("NOMBRE", "Aula nueva");
  t->Tabla(interchange::kPROFT).Anadir().Texto("ABREV", "NUEVO").Texto("NOMBRE", "Profesor nuevo");
  // As in TablasYedra, the sessions go in last.
  convtest::AnadirSoluc(*t, sesiones);
  return std::move(*t);
}

// The tables with a row the main program's export adds for a period the
// converter's import did not find: day 2, hour 1 of frame 1, without the
// administration system's key.
std::function<TablasIntercambio(const std::vector<Sesion>&)> ConFilaSinClave(
    std::function<TablasIntercambio(const std::vector<Sesion>&)> tablas, const char* hora) {
  // The wrapped builder and the hour are captured by value; the hour is a pointer, so only string
  // literals are passed to it here.
  return [=](const std::vector<Sesion>& sesiones) {
    TablasIntercambio t = tablas(sesiones);
    // No CODDIHO is set on this row, which is the missing key the messages name. For hour "1" the
    // DIHO is "21"; HORADESDE is written with a leading zero, a form MinutosDeHora also reads as
    // 510 minutes.
    t.Tabla(interchange::kDIASHORAST)
        .Anadir()
        .Texto("DIHO", std::string("2") + hora)
        .Texto("DIA", "2")
        .Texto("HORA", hora)
        .Texto("HORADESDE", "08:30")
        .Texto("HORAHASTA", "9:25")
        .Texto("MINUTOS", "55")
        .Texto("MARCO", "1");
    // Every other table stays as the wrapped builder made it.
    return t;
  };
}

// Same field order as kSesionesYedra. GUARDIA carries the fifth code TGUARD and frame 1; the last
// row has no group and a ten-character teacher code.
const std::vector<Sesion> kSesionesSauce = {
    {"LENGUA", "ABC", "1º ESO A", "A1", "", 1, 1, "0"},
    {"GUARDIA", "ABC", "2º BACH", "", "TGUARD", 2, 2, "1"},
    {"LENGUA", "ABC", "1º ESO A", "", "", 0, 0, "0"},  // not placed
    {"LENGUA", "ABC1", "1º ESO A1", "A11", "", 3, 1, "0"},
    {"LENGUA", "ABC1", "1º ESO A1", "NUEVA", "", 4, 2, "0"},
    {"LENG", "ABCDEFGHIJ", "", "", "", 5, 1, "1"},
};

// Writes every table into the temporary exchange folder the converters read. The fatal assertion
// only leaves this helper, so callers keep running after a failed write and fail later on their
// own checks.
void Escribir(const TablasIntercambio& tablas) {
  std::string error;
  ASSERT_TRUE(interchange::EscribirTablasIntercambio(tablas, platform::vtempFolder(), &error)) << error;
}

// Runs a converter's "importar" as the export wizard starts it.
std::unique_ptr<TMForm> ImportarConVentana(Entorno& e, const converters::VarianteConvertidor& variante,
                                           const std::string& xml) {
  // Only the conversion's own messages are looked at.
  e.ui->boxes.clear();
  // The path is queued as the answer to the file the conversion asks for, so no real file dialog
  // opens.
  e.ui->files.push_back(xml);
  // The form is started with the direction "importar" and the second argument the tests always
  // pass to it.
  auto form = std::make_unique<TMForm>(variante, QStringList{"importar", "1F04A2"});
  // Shows the form and lets it run its conversion as it would when started.
  Mostrar(*form);
  return form;
}

// A whole run from written tables to the result file, compared with the expected fixture.
TEST(ImportarYedra, LasTablasDelFixtureDanElArchivoEsperado) {
  Entorno e;
  Escribir(TablasYedra(kSesionesYedra));
  const std::string xml = e.Copia(kYedra, "centro.xml");
  const auto form = ImportarConVentana(e, converters::yedra::VarianteYedra(), xml);
  // On success the form closes by itself, answers 1, leaves its button disabled and clears the
  // busy state.
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(e.Resultado(), 1);
  EXPECT_EQ(e.Mensajes(), std::vector<std::string>{"Proceso finalizado"});
  EXPECT_FALSE(form->BImportar->isEnabled());
  EXPECT_FALSE(e.ui->busy);

  DocumentoXML resultado;
  // The result is written next to the chosen file, named "ResultadoVantel" followed by that file's
  // name.
  ASSERT_TRUE(resultado.Cargar(e.carpeta.file("ResultadoVantelcentro.xml"), nullptr));
  // The date of the run, in the default formats.
  pugi::xml_attribute fecha = resultado.Arbol().child("SERVICIO").attribute("fecha");
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d{1,2}:\\d\\d:\\d\\d$"))
                  .match(QString::fromUtf8(fecha.value()))
                  .hasMatch())
      << fecha.value();
  // Set to the value in the expected fixture so the rest of the tree can be compared whole.
  fecha.set_value("01/02/2025 9:05:00");
  EXPECT_EQ(convtest::Arbol(resultado), convtest::ArbolDeArchivo(TESALUMA_FIXTURES "/yedra/resultado_centro.xml"));
  // The chosen file stays as it was.
  EXPECT_EQ(platform::readWholeFile(xml), platform::readWholeFile(kYedra));
}

// Same path for Sauce; its expected tree is compared whole, with no date to pin.
TEST(ImportarSauce, LasTablasDelFixtureDanElArchivoEsperado) {
  Entorno e;
  Escribir(TablasSauce(kSesionesSauce));
  const std::string xml = e.Copia(kSauce, "centro.xml");
  const auto form = ImportarConVentana(e, converters::sauce::VarianteSauce(), xml);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(e.Resultado(), 1);
  EXPECT_EQ(e.Mensajes(), std::vector<std::string>{"Proceso finalizado"});
  EXPECT_EQ(convtest::ArbolDeArchivo(e.carpeta.file("ResultadoVantelcentro.xml")),
            convtest::ArbolDeArchivo(TESALUMA_FIXTURES "/sauce/resultado_centro.xml"));
}

// Copies the nodes an XPath selects, so callers can index them and count them.
std::vector<pugi::xml_node> Nodos(const DocumentoXML& doc, const char* xpath) {
  std::vector<pugi::xml_node> nodos;
  for (const auto& n : doc.Arbol().select_nodes(xpath)) nodos.push_back(n.node());
  return nodos;
}

// One session per activity line, teachers and slots taken in turn, as a
// timetable made from the imported tables would give.
void SesionPorLinea() {
  // Reads back the tables that the export just wrote, not those in memory.
  const std::string vtemp = platform::vtempFolder();
  const auto lineas = interchange::LeerTablaIntercambio(vtemp, "ASIGT");
  const auto profesores = interchange::LeerTablaIntercambio(vtemp, "PROFT");
  auto tramos = interchange::LeerTablaIntercambio(vtemp, "DIASHORAST");
  // The helper stops here if any of the three tables could not be read.
  ASSERT_TRUE(lineas && profesores && tramos);
  // Only the slots of the frames chosen on import are in the timetable.
  std::erase_if(tramos->filas, [](const interchange::FilaIntercambio& f) { return f.Texto("MARCO").empty(); });
  std::vector<std::string> textos;
  std::vector<Sesion> sesiones;
  // Each Sesion takes c_str() pointers into textos, so the vector must never reallocate while
  // filling it: exactly four texts are pushed per line, and this reserve covers them all.
  textos.reserve(lineas->filas.size() * 4);
  for (size_t i = 0; i < lineas->filas.size(); ++i) {
    const auto& l = lineas->filas[i];
    const auto& tramo = tramos->filas[(i * 3) % tramos->filas.size()];
    for (const auto& t : {l.Texto("CASIG"), profesores->filas[i % profesores->filas.size()].Texto("ABREV"),
                          l.Texto("CGRUP"), tramo.Texto("MARCO")})
      textos.push_back(platform::cp1252ToUtf8(t));
    // k is the index of this line's first text: subject, teacher, group and frame follow in that
    // order.
    const size_t k = textos.size() - 4;
    // Room and fifth code stay empty; DIA is read as an integer and HORA as a number, the types
    // Sesion takes.
    sesiones.push_back({textos[k].c_str(), textos[k + 1].c_str(), textos[k + 2].c_str(), "", "",
                        std::stoi(tramo.Texto("DIA")), std::stod(tramo.Texto("HORA")), textos[k + 3].c_str()});
  }
  // A set holding only the sessions is written, replacing those in SOLUC.
  TablasIntercambio soluc;
  convtest::AnadirSoluc(soluc, sesiones);
  Escribir(soluc);
}

// Round trip through Yedra: the keys read in by the export must come out again in the result file
// unchanged.
TEST(ImportarYedra, LasClavesDeYedraVuelvenSinCambios) {
  Entorno e;
  const std::string xml = e.Copia(kYedra, "centro.xml");
  // "Exportar" runs first and fills the exchange tables from the copied file; "importar" then
  // writes the timetable back into it.
  ASSERT_TRUE(converters::yedra::ExportarYedra(xml, nullptr));
  SesionPorLinea();
  ASSERT_EQ(converters::yedra::ImportarYedra(xml, nullptr), converters::FinConversion::Finalizada);

  DocumentoXML entrada, salida;
  ASSERT_TRUE(entrada.Cargar(kYedra, nullptr));
  ASSERT_TRUE(salida.Cargar(e.carpeta.file("ResultadoVantelcentro.xml"), nullptr));
  // Reads the entries of one sequence of the input file by its Yedra path, taking the "dato"
  // elements.
  auto entradas = [&](const char* seq) { return entrada.Entradas(converters::yedra::RutaYedra(seq).c_str(), "dato"); };
  // The input's values come in cp1252 while the output's values are compared in UTF-8.
  auto utf8 = [](const std::string& s) { return platform::cp1252ToUtf8(s); };

  std::vector<std::pair<std::string, std::string>> empleados, escritos;
  // Each employee pair is its key and F_TOMAPOS, in the input's order; the teachers' schedules
  // must list the same pairs in the same order.
  for (const auto& p : entradas("EMPLEADOS")) empleados.emplace_back(utf8(p.valor(0)), utf8(p.valor(1)));
  for (pugi::xml_node p : Nodos(salida, "//grupo_datos[starts-with(@seq,'HORARIO_REGULAR_PROFESOR_')]"))
    escritos.emplace_back(Valor(p, "dato", "nombre_dato", "X_EMPLEADO"), Valor(p, "dato", "nombre_dato", "F_TOMAPOS"));
  EXPECT_EQ(escritos, empleados);

  std::set<std::pair<std::string, std::string>> unidades, materias;
  std::map<std::string, std::pair<std::string, std::string>> tramos;
  // Units are paired with the offer in their third value, subjects with their offer, and slots
  // keyed by their code with start and end times.
  for (const auto& u : entradas("UNIDADES")) unidades.emplace(utf8(u.valor(0)), utf8(u.valor(2)));
  for (const auto& m : entradas("MATERIAS")) materias.emplace(utf8(m.valor(0)), utf8(m.valor(1)));
  for (const auto& t : entradas("TRAMOS_HORARIOS")) tramos[utf8(t.valor(0))] = {utf8(t.valor(2)), utf8(t.valor(3))};
  const auto actividades = Nodos(salida, "//grupo_datos[starts-with(@seq,'ACTIVIDAD_')]");
  // SesionPorLinea made one session per ASIGT line, so there is one activity for each line.
  EXPECT_EQ(actividades.size(), interchange::LeerTablaIntercambio(platform::vtempFolder(), "ASIGT")->filas.size());
  for (pugi::xml_node a : actividades) {
    auto dato = [&](const char* nombre) { return Valor(a, "dato", "nombre_dato", nombre); };
    SCOPED_TRACE(dato("X_UNIDAD") + " " + dato("X_MATERIAOMG"));
    // The unit and offer, and the offer and subject, must each be a pair the input file holds, so
    // no key was made up or swapped.
    EXPECT_TRUE(unidades.count({dato("X_UNIDAD"), dato("X_OFERTAMATRIG")}));
    EXPECT_TRUE(materias.count({dato("X_OFERTAMATRIG"), dato("X_MATERIAOMG")}));
    ASSERT_TRUE(tramos.count(dato("X_TRAMO")));
    // The start and end times must be those the input file gives for the slot's key.
    EXPECT_EQ(tramos[dato("X_TRAMO")], std::make_pair(dato("N_HORINI"), dato("N_HORFIN")));
    // Every activity carries the same X_ACTIVIDAD value.
    EXPECT_EQ(dato("X_ACTIVIDAD"), "513");
  }
}

// Sauce round trip: teachers, subjects with their course, and interval codes must come back as
// read.
TEST(ImportarSauce, LasClavesDeSauceVuelvenSinCambios) {
  Entorno e;
  const std::string xml = e.Copia(kSauce, "centro.xml");
  {
    // Two frames: the afternoon and the morning one.
    platform::ScopedModalDriver driver([](QDialog& d) {
      // The driver works on the dialog by object names; a missing name leaves a null pointer.
      auto* lista = d.findChild<QListWidget*>("ListBox2");
      lista->item(0)->setSelected(true);
      lista->item(1)->setSelected(true);
      d.findChild<QPushButton*>("BitBtnContinuar")->click();
      return d.result();
    });
    // The braces end the driver before the import, so no later dialog is answered by it.
    ASSERT_TRUE(converters::sauce::ExportarSauce(xml, nullptr));
  }
  SesionPorLinea();
  // Matemáticas (MATEMATICA), Matemáticas aplicadas (MATEMATICAS) and
  // Música (MATEMATICA) are three subjects of the timetable, each line of
  // its own subject's code: every session goes out under its own key. The
  // six lines were all MATEMATICA's, and their sessions were listed.
  ASSERT_EQ(converters::sauce::ImportarSauce(xml, nullptr), converters::FinConversion::Finalizada);

  DocumentoXML entrada, salida;
  ASSERT_TRUE(entrada.Cargar(kSauce, nullptr));
  ASSERT_TRUE(salida.Cargar(e.carpeta.file("ResultadoVantelcentro.xml"), nullptr));
  auto entradas = [&](const char* seq) {
    // Same as in the Yedra test, but Sauce's entries are "salida" elements.
    return entrada.Entradas(converters::sauce::RutaSauce(seq).c_str(), "salida");
  };
  auto utf8 = [](const std::string& s) { return platform::cp1252ToUtf8(s); };

  std::vector<std::pair<std::string, std::string>> profesores, escritos;
  for (const auto& p : entradas("PROFESORES")) profesores.emplace_back(utf8(p.valor(0)), utf8(p.valor(1)));
  // Each "listasal" under SALIDAS is one teacher of the result, compared in order with the input's
  // teachers.
  for (pugi::xml_node p : Nodos(salida, "/SERVICIO/SALIDAS/listasal"))
    escritos.emplace_back(Valor(p, "salida", "dato", "X_EMPLEADO"), Valor(p, "salida", "dato", "F_TOMAPOS"));
  EXPECT_EQ(escritos, profesores);

  std::map<std::string, std::string> cursoDeGrupo;
  std::set<std::pair<std::string, std::string>> materias;
  std::set<std::string> intervalos;
  // A group's course is its third value; a subject is keyed by its code and its fourth value, its
  // course.
  for (const auto& g : entradas("GRUPOS")) cursoDeGrupo[utf8(g.valor(0))] = utf8(g.valor(2));
  for (const auto& m : entradas("MATERIAS")) materias.emplace(utf8(m.valor(0)), utf8(m.valor(3)));
  const std::string rutaIntervalos = converters::sauce::RutaSauce("INTERVALOS");
  // Intervals are looked up by the field's name, CODIGO_SAUCE, rather than by its place.
  for (const auto& i : entrada.EntradasPorNombre(rutaIntervalos.c_str(), "salida", "dato"))
    intervalos.insert(utf8(i.valor(i.Posicion("CODIGO_SAUCE"))));
  const auto tramos = Nodos(salida, "//listasal[starts-with(@seq,'TRAMO_')]");
  // One written slot per ASIGT line, as SesionPorLinea made one session for each line.
  EXPECT_EQ(tramos.size(), interchange::LeerTablaIntercambio(platform::vtempFolder(), "ASIGT")->filas.size());
  for (pugi::xml_node t : tramos) {
    auto dato = [&](const char* nombre) { return Valor(t, "salida", "dato", nombre); };
    SCOPED_TRACE(dato("X_UNIDAD") + " " + dato("X_MATERIAOMC"));
    ASSERT_TRUE(cursoDeGrupo.count(dato("X_UNIDAD")));
    // The subject must be listed for the course of the group it went out with.
    EXPECT_TRUE(materias.count({dato("X_MATERIAOMC"), cursoDeGrupo[dato("X_UNIDAD")]}));
    EXPECT_TRUE(intervalos.count(dato("X_TRAMO")));
  }
}

// A file is written and the placed sessions that cannot be are left out,
// listed with the reason, and the result is partial: a slot that is not in
// DIASHORAST; no teacher, or a teacher PROFT does not hold (the result is
// written per teacher of PROFT); in Sauce, which has no teacher check, a
// teacher made in the timetable, without an employee key. An unplaced
// session is not missed.
TEST(Importar, LasSesionesQueNoSePuedenEscribirSeListanYElResultadoEsParcial) {
  // Each case names its tables, converter, sessions, where the first teacher's written sessions
  // are and which days and messages are expected.
  struct Caso {
    const char* nombre;
    std::function<TablasIntercambio(const std::vector<Sesion>&)> tablas;
    converters::VarianteConvertidor variante;
    std::string xml;
    std::vector<Sesion> sesiones;
    // Only the first teacher's sessions are checked; every case puts one writable session and the
    // problem sessions on that teacher or on none.
    const char* registros;  // XPath of the first teacher's written sessions
    const char* elemento;   // a value's element and the attribute that names it
    const char* atributo;
    std::vector<std::string> dias;  // N_DIASEMANA of the written sessions
    std::vector<std::string> listadas;
  };
  // Yedra nests a teacher's sessions under its schedule group; Sauce under the employee's
  // "listasal".
  const char* yedra = "//grupo_datos[@seq='HORARIO_REGULAR_PROFESOR_1']/grupo_datos";
  const char* sauce = "//listasal[@seq='EMP_1']/listasal";
  // Each case first has one session that can be written, on day 1, hour 1, then sessions that
  // cannot be.
  const Caso casos[] = {
      {"Yedra sin tramo",
       TablasYedra,
       converters::yedra::VarianteYedra(),
       kYedra,
       {{"MAT", "GLA", "1ºESOA", "A01", "", 1, 1, "0"},
        {"MAT", "GLA", "1ºESOB", "", "", 1, 9, "0"},
        {"MAT", "GLA", "1ºESOA", "", "", 2, 1, "1"},
        {"MAT", "GLA", "1ºESOA", "", "", 3, 2, "0"}},
       yedra,
       "dato",
       "nombre_dato",
       {"1", "3"},
       {"Profesor GLA, asignatura MAT, grupo 1ºESOB, día 1, hora 9, marco 0: su día y hora no están en DIASHORAST",
        "Profesor GLA, asignatura MAT, grupo 1ºESOA, día 2, hora 1, marco 1: su día y hora no están en DIASHORAST"}},
      {"Sauce sin tramo",
       TablasSauce,
       converters::sauce::VarianteSauce(),
       kSauce,
       {{"LENGUA", "ABC", "1º ESO A", "A1", "", 1, 1, "0"},
        {"LENGUA", "ABC", "1º ESO A", "", "", 1, 9, "0"},
        {"LENGUA", "ABC", "1º ESO A", "", "", 2, 3, "1"},
        {"LENGUA", "ABC", "1º ESO A", "", "", 3, 2, "0"}},
       sauce,
       "salida",
       "dato",
       {"1", "3"},
       {"Profesor ABC, asignatura LENGUA, grupo 1º ESO A, día 1, hora 9, marco 0",
        "Profesor ABC, asignatura LENGUA, grupo 1º ESO A, día 2, hora 3, marco 1"}},
      {"Yedra sin clave",
       ConFilaSinClave(TablasYedra, "1"),
       converters::yedra::VarianteYedra(),
       kYedra,
       {{"MAT", "GLA", "1ºESOA", "A01", "", 1, 1, "0"}, {"MAT", "GLA", "1ºESOA", "", "", 2, 1, "1"}},
       yedra,
       "dato",
       "nombre_dato",
       {"1"},
       {"Profesor GLA, asignatura MAT, grupo 1ºESOA, día 2, hora 1, marco 1: su tramo de DIASHORAST no tiene "
        "clave (CODDIHO)"}},
      {"Sauce sin clave",
       ConFilaSinClave(TablasSauce, "9"),
       converters::sauce::VarianteSauce(),
       kSauce,
       {{"LENGUA", "ABC", "1º ESO A", "A1", "", 1, 1, "0"}, {"LENGUA", "ABC", "1º ESO A", "", "", 2, 9, "1"}},
       sauce,
       "salida",
       "dato",
       {"1"},
       {"Profesor ABC, asignatura LENGUA, grupo 1º ESO A, día 2, hora 9, marco 1: su tramo de DIASHORAST no "
        "tiene clave (CODDIHO)"}},
      {"Yedra sin hora",
       [](const std::vector<Sesion>& sesiones) {
         // DIHO "32" is day 3, hour 2; its end time is blanked so its sessions cannot be timed.
         TablasIntercambio t = TablasYedra(sesiones);
         for (auto& f : t.Tabla(interchange::kDIASHORAST).filas)
           if (f.Texto("DIHO") == "32") f.Texto("HORAHASTA", "");
         return t;
       },
       converters::yedra::VarianteYedra(),
       kYedra,
       {{"MAT", "GLA", "1ºESOA", "A01", "", 1, 1, "0"}, {"MAT", "GLA", "1ºESOA", "", "", 3, 2, "0"}},
       yedra,
       "dato",
       "nombre_dato",
       {"1"},
       {"Profesor GLA, asignatura MAT, grupo 1ºESOA, día 3, hora 2, marco 0: su tramo de DIASHORAST no tiene hora "
        "de inicio o de fin"}},
      {"Yedra sin profesor",
       TablasYedra,
       converters::yedra::VarianteYedra(),
       kYedra,
       {{"MAT", "GLA", "1ºESOA", "A01", "", 1, 1, "0"},
        {"MAT", "", "1ºESOA", "", "", 2, 1, "0"},
        {"LCL", "", "1ºESOB", "", "", 3, 2, "0"},
        {"LCL", "", "1ºESOB", "", "", 0, 0, "0"},  // not placed
        {"MAT", "NADIE", "1ºESOA", "", "", 4, 3, "0"}},
       yedra,
       "dato",
       "nombre_dato",
       {"1"},
       {"Sin profesor, asignatura MAT, grupo 1ºESOA, día 2, hora 1, marco 0: no tiene profesor",
        "Sin profesor, asignatura LCL, grupo 1ºESOB, día 3, hora 2, marco 0: no tiene profesor",
        "Profesor NADIE, asignatura MAT, grupo 1ºESOA, día 4, hora 3, marco 0: su profesor no está en PROFT"}},
      {"Sauce sin profesor",
       TablasSauce,
       converters::sauce::VarianteSauce(),
       kSauce,
       {{"LENGUA", "ABC", "1º ESO A", "A1", "", 1, 1, "0"},
        {"MATEMATICA", "", "1º ESO A", "", "", 2, 1, "0"},
        {"LENGUA", "", "1º ESO A", "", "", 3, 2, "0"},
        {"LENGUA", "", "1º ESO A", "", "", 0, 0, "0"},  // not placed
        {"LENGUA", "NADIE", "1º ESO A", "", "", 4, 3, "0"}},
       sauce,
       "salida",
       "dato",
       {"1"},
       {"Sin profesor, asignatura MATEMATICA, grupo 1º ESO A, día 2, hora 1, marco 0: no tiene profesor",
        "Sin profesor, asignatura LENGUA, grupo 1º ESO A, día 3, hora 2, marco 0: no tiene profesor",
        "Profesor NADIE, asignatura LENGUA, grupo 1º ESO A, día 4, hora 3, marco 0: su profesor no está en "
        "PROFT"}},
      // A SOLUC another program wrote with a wider PROF: the session of
      // "ABCDEFGHI1XY" is not the teacher ABCDEFGHI1's, and was neither
      // written nor listed.
      {"Yedra profesor más largo que una abreviatura",
       [](const std::vector<Sesion>& sesiones) {
         // SOLUC is rebuilt on a copy of its definition with PROF 12 wide, so a teacher code
         // longer than the usual field fits in it.
         TablasIntercambio t = TablasYedra(sesiones);
         interchange::TablaIntercambio& soluc = t.Tabla(interchange::kSOLUC);
         auto ancha = std::make_shared<interchange::DefinicionTabla>(*soluc.definicion);
         // Only the PROF field changes; every other field keeps its width.
         for (auto& c : ancha->campos)
           if (c.nombre == "PROF") c.ancho = 12;
         interchange::TablaIntercambio otra;
         // propia owns the new definition and definicion points into it, so the pointer stays
         // valid as long as the table does, also after the move below.
         otra.propia = ancha;
         otra.definicion = ancha.get();
         for (const auto& f : soluc.filas) {
           interchange::FilaIntercambio& g = otra.Anadir();
           // Values are copied by position, which holds because the copied definition keeps the
           // fields in the same order.
           for (size_t i = 0; i < f.valores().size(); ++i) g.PonerValor(static_cast<int>(i), f.valores()[i]);
         }
         // Row 1 is the second session, MATEMATIC1, now with a teacher code two characters longer
         // than ABCDEFGHI1.
         otra.filas[1].Texto("PROF", "ABCDEFGHI1XY");
         // The widened table replaces SOLUC in the tables that are written.
         soluc = std::move(otra);
         return t;
       },
       converters::yedra::VarianteYedra(),
       kYedra,
       {{"MAT", "GLA", "1ºESOA", "A01", "", 1, 1, "0"}, {"MATEMATIC1", "ABCDEFGHI1", "1ºESOA", "", "", 2, 3, "0"}},
       yedra,
       "dato",
       "nombre_dato",
       {"1"},
       {"Profesor ABCDEFGHI1XY, asignatura MATEMATIC1, grupo 1ºESOA, día 2, hora 3, marco 0: su profesor no está en "
        "PROFT"}},
      // Matemáticas listed again in 1º ESO under another key, as one subject
      // of the timetable, MATEMATICA, is by its code and name: the way back
      // cannot tell the two keys' sessions apart, which went out under the
      // first's.
      {"Sauce asignatura de varias materias",
       [](const std::vector<Sesion>& sesiones) {
         // The front ASIGT line is checked to be MATEMATICA with key S1 before it is copied.
         TablasIntercambio t = TablasSauce(sesiones);
         auto& lineas = t.Tabla(interchange::kASIGT).filas;
         interchange::FilaIntercambio otra = lineas.front();
         EXPECT_EQ(otra.Texto("CASIG") + "|" + otra.Texto("CLAVE"), "MATEMATICA|S1");
         // The copy keeps subject and group but takes key S9, so two lines of one subject and
         // group hold different keys.
         lineas.push_back(otra.Texto("CLAVE", "S9"));
         return t;
       },
       converters::sauce::VarianteSauce(),
       kSauce,
       {{"LENGUA", "ABC", "1º ESO A", "A1", "", 1, 1, "0"}, {"MATEMATICA", "ABC", "1º ESO A", "", "", 2, 1, "0"}},
       sauce,
       "salida",
       "dato",
       {"1"},
       {"Profesor ABC, asignatura MATEMATICA, grupo 1º ESO A, día 2, hora 1, marco 0: las líneas de su asignatura y "
        "su grupo en ASIGT tienen claves de materia distintas"}},
      {"Sauce profesor sin clave",
       TablasSauce,
       converters::sauce::VarianteSauce(),
       kSauce,
       {{"LENGUA", "ABC", "1º ESO A", "A1", "", 1, 1, "0"},
        {"LENGUA", "NUEVO", "1º ESO A", "", "", 3, 1, "0"},
        {"LENGUA", "NUEVO", "1º ESO A", "", "", 0, 0, "0"}},  // not placed
       sauce,
       "salida",
       "dato",
       {"1"},
       {"Profesor NUEVO, asignatura LENGUA, grupo 1º ESO A, día 3, hora 1, marco 0: su profesor no tiene clave de "
        "empleado (X_EMPLEADO de PROFT)"}},
  };
  // Each case gets its own Entorno, so tables and result from one case never reach the next.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Entorno e;
    Escribir(c.tablas(c.sesiones));
    const auto form = ImportarConVentana(e, c.variante, e.Copia(c.xml, "centro.xml"));
    EXPECT_FALSE(form->isVisible());
    // The partial answer, not 1: a file is written even though sessions were left out.
    EXPECT_EQ(e.Resultado(), converters::kResultadoParcial);
    const auto mensajes = e.Mensajes();
    ASSERT_EQ(mensajes.size(), 1u);
    // The count is worded in the singular for one session and in the plural otherwise, e.g. "2
    // sesiones no se han traspasado".
    const std::string cuenta = c.listadas.size() == 1
                                   ? std::string("1 sesión no se ha traspasado")
                                   : std::to_string(c.listadas.size()) + " sesiones no se han traspasado";
    EXPECT_NE(mensajes[0].find(cuenta),
              std::string::npos)
        << mensajes[0];
    // Each listed session starts on a new line of the one message, after "\r\n".
    for (const auto& l : c.listadas) EXPECT_NE(mensajes[0].find("\r\n" + l), std::string::npos) << l;

    DocumentoXML resultado;
    ASSERT_TRUE(resultado.Cargar(e.carpeta.file("ResultadoVantelcentro.xml"), nullptr));
    const auto escritas = Nodos(resultado, c.registros);
    // Only the writable sessions are in the file: with days {"1", "3"} there are two nodes, on day
    // 1 and day 3.
    ASSERT_EQ(escritas.size(), c.dias.size());
    for (size_t i = 0; i < escritas.size(); ++i) {
      EXPECT_EQ(Valor(escritas[i], c.elemento, c.atributo, "N_DIASEMANA"), c.dias[i]);
      EXPECT_NE(Valor(escritas[i], c.elemento, c.atributo, "X_TRAMO"), "");
      // Written sessions are numbered without gaps for those left out: the first ends in '1', the
      // second in '2'.
      EXPECT_EQ(std::string(escritas[i].attribute("seq").value()).back(), static_cast<char>('1' + i));
    }
    // Yedra counts the teacher's activities: only those written.
    if (c.variante.titulo == "TransVantelYedra")
      EXPECT_EQ(escritas[0].parent().attribute("registros").value(), std::to_string(c.dias.size()));
  }
}

// What stops a conversion before anything is written: the window stays open
// and closing it answers -1 (nothing converted).
TEST(Importar, LoQueDetieneLaConversionSinEscribirNada) {
  // Each case prepares its own tables and file; the message is compared whole once its marks are
  // replaced.
  struct Caso {
    const char* nombre;
    converters::VarianteConvertidor variante;
    std::function<void(Entorno&)> preparar;
    std::string xml;
    std::string mensaje;  // whole; "{xml}" stands for the file, "{vtemp}" for the tables' folder
  };
  // Builds a preparer that writes the Yedra tables and then deletes one of them from the folder.
  auto quitar = [](const char* tabla) {
    return [tabla](Entorno&) {
      Escribir(TablasYedra(kSesionesYedra));
      std::filesystem::remove(platform::vtempFolder() + "/" + tabla + ".DBF");
    };
  };
  const Caso casos[] = {
      {"sin PERIODOS", converters::yedra::VarianteYedra(), quitar("PERIODOS"), kYedra,
       "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de YEDRA.\r\nNo se ha escrito ningún archivo."},
      {"Yedra sin SOLUC", converters::yedra::VarianteYedra(), quitar("SOLUC"), kYedra,
       "No se encuentra la tabla de intercambio SOLUC.DBF en {vtemp}.\r\nNo se ha escrito ningún archivo."},
      {"Sauce sin SALIDAS", converters::sauce::VarianteSauce(),
       [](Entorno& e) {
         // Writes a file whose SERVICIO has ENTRADAS but no SALIDAS; its case leaves xml empty so
         // this file is chosen.
         Escribir(TablasSauce(kSesionesSauce));
         e.carpeta.write("otro.xml", "<?xml version=\"1.0\"?><SERVICIO><ENTRADAS/></SERVICIO>");
       },
       "", "El archivo {xml} no se ha leído: no tiene el elemento SALIDAS: no es un archivo de Sauce y no se puede "
           "escribir el horario en él.\r\nNo se ha escrito ningún archivo."},
      {"Sauce sin DIASHORAST", converters::sauce::VarianteSauce(),
       [](Entorno&) {
         Escribir(TablasSauce(kSesionesSauce));
         // Tables are written whole, then DIASHORAST alone is removed.
         std::filesystem::remove(platform::vtempFolder() + "/DIASHORAST.DBF");
       },
       kSauce, "No se encuentra la tabla de intercambio DIASHORAST.DBF en {vtemp}.\r\nNo se ha escrito ningún archivo."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Entorno e;
    c.preparar(e);
    // An empty xml means the case wrote its own otro.xml; otherwise a fixture is copied as
    // centro.xml.
    const std::string xml = c.xml.empty() ? e.carpeta.file("otro.xml") : e.Copia(c.xml, "centro.xml");
    const auto form = ImportarConVentana(e, c.variante, xml);
    // A stop keeps the form open with its button enabled, so the user can try again.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->BImportar->isEnabled());
    const auto mensajes = e.Mensajes();
    ASSERT_EQ(mensajes.size(), 1u);
    std::string mensaje = c.mensaje;
    for (const auto& [marca, texto] : {std::pair<std::string, std::string>{"{xml}", xml}, {"{vtemp}", platform::vtempFolder()}})
      if (const size_t i = mensaje.find(marca); i != std::string::npos) mensaje.replace(i, marca.size(), texto);
    EXPECT_EQ(mensajes[0], mensaje);
    form->close();
    // Closing the form after a stop answers -1.
    EXPECT_EQ(e.Resultado(), -1);
    // The result file is searched for without regard to case, so no variant of its name may exist.
    EXPECT_FALSE(platform::findExistingNoCase(e.carpeta.path(), "ResultadoVantel" + platform::fileNameOf(xml)));
  }
}

// A file that reading would let grow without bound is refused before it is
// parsed, by both converters in both directions: one nested deeper than the
// administration systems' files ever are (two million levels used to
// overflow the stack when the way back removed the old root), one with
// more nodes than the exchange tables can take (100 MB of empty elements
// used to take 1.8 GB), and one larger than any such file, before it is
// read. Each gives its message naming the file and saying what was not
// done, the answer -1, every exchange table as it was and no result file.
TEST(Convertidores, UnArchivoQueNoCabeEnLaMemoriaSeRechazaSinTocarNada) {
  // SERVICIO holds ProfundidadMaximaXML nested SALIDAS, one level over the bound: with a bound of
  // 3 the tree is SERVICIO, then three SALIDAS.
  std::string hondo = "<?xml version=\"1.0\"?><SERVICIO>";
  for (int i = 1; i <= converters::ProfundidadMaximaXML; ++i) hondo += "<SALIDAS>";
  // The loop runs one more time than the opening one, but its first pass adds nothing, so each
  // opened SALIDAS is closed once.
  for (int i = 0; i <= converters::ProfundidadMaximaXML; ++i) hondo += i ? "</SALIDAS>" : "";
  hondo += "</SERVICIO>";
  // The root and the empty elements: one node more than the bound.
  std::string ancho = "<SERVICIO>";
  // Each "<a/>" is four characters; the extra room covers the root's tags.
  ancho.reserve(4 * converters::NodosMaximosXML + 32);
  for (uint64_t i = 0; i < converters::NodosMaximosXML; ++i) ancho += "<a/>";
  ancho += "</SERVICIO>";
  const struct {
    const char* nombre;
    const std::string* xml;  // null: a sparse file one byte over the bound
    std::string motivo;      // what the message says of the file
  } casos[] = {
      {"hondo", &hondo,
       "no es un documento XML válido: sus elementos se anidan en más de " +
           std::to_string(converters::ProfundidadMaximaXML) + " niveles."},
      {"ancho", &ancho,
       "es demasiado grande: tiene más de " + std::to_string(converters::NodosMaximosXML) +
           " elementos, atributos y textos, más de los que caben en las tablas de intercambio."},
      {"grande", nullptr, "ocupa 135 MB; como máximo 134 MB."},
  };
  // Three files, two converters, two directions: twelve runs, each in a fresh Entorno.
  for (const auto& c : casos)
    for (const bool yedra : {true, false})
      for (const char* orden : {"exportar", "importar"}) {
        SCOPED_TRACE(std::string(c.nombre) + (yedra ? " Yedra " : " Sauce ") + orden);
        Entorno e;
        Escribir(yedra ? TablasYedra(kSesionesYedra) : TablasSauce(kSesionesSauce));
        std::map<std::string, std::string> antes;
        // Every file in the exchange folder is read before the run, to prove later that none
        // changed or appeared.
        for (const auto& f : std::filesystem::directory_iterator(platform::vtempFolder()))
          antes[f.path().filename().string()] = platform::readWholeFile(f.path().string()).value();
        const std::string archivo = e.carpeta.file(std::string(c.nombre) + ".xml");
        if (c.xml) {
          e.carpeta.write(std::string(c.nombre) + ".xml", *c.xml);
        } else {
          e.carpeta.write(std::string(c.nombre) + ".xml", "");
          // Grows the empty file one byte past the size bound without writing its content, so the
          // size check alone refuses it.
          std::filesystem::resize_file(archivo, converters::TamMaximoXML + 1);
        }
        // Messages from writing the tables are dropped so only the conversion's own are counted.
        e.ui->boxes.clear();  // only the conversion's own messages
        e.ui->files.push_back(archivo);
        TMForm form(yedra ? converters::yedra::VarianteYedra() : converters::sauce::VarianteSauce(),
                    QStringList{QString::fromLatin1(orden), "1F04A2"});
        Mostrar(form);
        const auto mensajes = e.Mensajes();
        ASSERT_EQ(mensajes.size(), 1u);
        // Exportar says it converted nothing and that the tables stay; importar says it read
        // nothing and wrote no file.
        EXPECT_EQ(mensajes[0], std::string(orden) == "exportar"
                                   ? "El archivo " + archivo + " no se ha convertido: " + c.motivo +
                                         "\r\nLas tablas de intercambio no se han modificado."
                                   : "El archivo " + archivo + " no se ha leído: " + c.motivo +
                                         "\r\nNo se ha escrito ningún archivo.");
        form.close();
        EXPECT_EQ(e.Resultado(), -1);
        std::map<std::string, std::string> despues;
        for (const auto& f : std::filesystem::directory_iterator(platform::vtempFolder()))
          despues[f.path().filename().string()] = platform::readWholeFile(f.path().string()).value();
        // Same names and same bytes: no table was written, removed or added.
        EXPECT_EQ(despues, antes);
        EXPECT_FALSE(platform::findExistingNoCase(e.carpeta.path(), "ResultadoVantel" + std::string(c.nombre) + ".xml"));
      }
}

// Types a text into an editor as the keyboard would, then Enter.
void Teclear(QWidget* editor, const QString& texto, bool intro = true) {
  // Each character is sent as one key press: its key code is the upper-case character, as Qt
  // numbers letter keys, and its text is the character itself. "12a3" sends keys 1, 2, A and 3
  // with the texts 1, 2, a and 3.
  for (const QChar c : texto) {
    QKeyEvent pulsar(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(editor, &pulsar);
  }
  if (intro) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
  }
  // Lets the editor and the grid handle the events before the caller reads the model.
  QApplication::processEvents();
}

// The teacher appended by the main program lacks Yedra's identity.
void TablasConProfesorNuevo() {
  // The teacher is appended after the fixture's teachers, so it is the seventh row in the grid and
  // the seventh schedule in the result.
  auto t = TablasYedra(kSesionesYedra);
  t.Tabla(interchange::kPROFT).Anadir().Texto("ABREV", "NUEVO").Texto("NOMBRE", "Profesor nuevo");
  Escribir(t);
}

// The teacher-control dialog is driven like a user would: the employee key and start date are
// typed through their masks, then the user continues.
TEST(ControlProfesores, ElUsuarioCompletaAlProfesorConLasMascarasYSigue) {
  Entorno e;
  TablasConProfesorNuevo();
  int dialogos = 0;
  QStringList visto;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    ++dialogos;
    EXPECT_EQ(d.windowTitle(), "Control de Profesores");
    auto* grid = d.findChild<QTableView*>("ProftDBGrid");
    auto* modelo = grid->model();
    int fila = -1;
    for (int i = 0; i < modelo->rowCount(); ++i)
      if (modelo->index(i, 0).data().toString() == "NUEVO") fila = i;
    // Row 6 is the seventh row, the teacher TablasConProfesorNuevo appended.
    EXPECT_EQ(fila, 6);
    // The first two columns say who the teacher is and stay as they are.
    EXPECT_FALSE(modelo->flags(modelo->index(fila, 1)) & Qt::ItemIsEditable);
    const QModelIndex empleado = modelo->index(fila, 2);
    grid->setCurrentIndex(empleado);
    grid->edit(empleado);
    // The mask drops the letter: "12a3" leaves "123".
    Teclear(d.findChild<QLineEdit*>("EditorX_EMPLEADO"), "12a3");
    visto << empleado.data().toString();
    // Enter went on to the date; a date not yet whole is not taken.
    auto* fecha = d.findChild<QLineEdit*>("EditorF_TOMAPOS");
    EXPECT_TRUE(fecha);
    // Without the date editor the rest of the typing cannot take place, so the dialog is answered
    // as it stands.
    if (!fecha) return d.result();
    // "01/09/20" does not complete the date, so column 3 stays empty.
    Teclear(fecha, "01/09/20");
    visto << modelo->index(fila, 3).data().toString();
    // Typing on completes "01/09/2024"; the trailing "x" is dropped by the mask.
    Teclear(fecha, "24x");
    visto << modelo->index(fila, 3).data().toString();
    d.findChild<QPushButton*>("BitBtn1")->click();
    return d.result();
  });
  const auto form = ImportarConVentana(e, converters::yedra::VarianteYedra(), e.Copia(kYedra, "centro.xml"));
  EXPECT_EQ(dialogos, 1);
  EXPECT_EQ(visto, (QStringList{"123", "", "01/09/2024"}));
  // The conversion goes on after the dialog and finishes with 1.
  EXPECT_EQ(e.Resultado(), 1);
  const auto proft = interchange::LeerTablaIntercambio(platform::vtempFolder(), "PROFT");
  // The typed key is kept in PROFT, not only written to the result.
  EXPECT_EQ(proft->filas.back().Texto("X_EMPLEADO"), "123");
  DocumentoXML resultado;
  ASSERT_TRUE(resultado.Cargar(e.carpeta.file("ResultadoVantelcentro.xml"), nullptr));
  // The seventh schedule is the new teacher, with the values typed in the dialog.
  const auto profesor = Nodos(resultado, "//grupo_datos[@seq='HORARIO_REGULAR_PROFESOR_7']");
  ASSERT_EQ(profesor.size(), 1u);
  EXPECT_EQ(Valor(profesor[0], "dato", "nombre_dato", "X_EMPLEADO"), "123");
  EXPECT_EQ(Valor(profesor[0], "dato", "nombre_dato", "F_TOMAPOS"), "01/09/2024");
}

// Continuing with the teacher still incomplete stops the conversion: the form closes, nothing is
// written and PROFT keeps its bytes.
TEST(ControlProfesores, SiSigueIncompletoSeDetieneYCierraSinConvertir) {
  Entorno e;
  TablasConProfesorNuevo();
  const auto antes = platform::readWholeFile(platform::vtempFolder() + "/PROFT.DBF");
  int dialogos = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    ++dialogos;
    // BitBtn1 is pressed at once, with the new teacher's key and date still empty.
    d.findChild<QPushButton*>("BitBtn1")->click();
    return d.result();
  });
  const auto form = ImportarConVentana(e, converters::yedra::VarianteYedra(), e.Copia(kYedra, "centro.xml"));
  EXPECT_EQ(dialogos, 1);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(e.Resultado(), -1);
  EXPECT_EQ(e.Mensajes(), std::vector<std::string>{
                              "¡Atención! Sigue habiendo algún Profesor sin todos los DATOS.\n\rEste proceso se "
                              "dentendrá y deberá volver a ejecutar\n\rla Importación, para poder corregir la "
                              "incidencia"});
  EXPECT_FALSE(platform::fileExists(e.carpeta.file("ResultadoVantelcentro.xml")));
  // PROFT is compared byte for byte with its state before the run.
  EXPECT_EQ(platform::readWholeFile(platform::vtempFolder() + "/PROFT.DBF"), antes);
}

TEST(ControlProfesores, F1AbreSuApartadoDeLaAyudaDeYedra) {
  Entorno e;
  TablasConProfesorNuevo();
  // The help page is copied into the test folder and installed, so F1 has a page to open.
  const std::string pagina = testsupport::CopiarAyuda("YEDRA.html", e.carpeta.path());
  converters::InstalarAyuda("YEDRA.html");
  platform::ScopedModalDriver driver([&](QDialog& d) {
    QTest::keyClick(d.findChild<QTableView*>("ProftDBGrid"), Qt::Key_F1);
    d.reject();
    return d.result();
  });
  const auto form = ImportarConVentana(e, converters::yedra::VarianteYedra(), e.Copia(kYedra, "centro.xml"));
  // F1 on the grid asks for the page at section 1, and the page must have such a section.
  EXPECT_EQ(e.ui->helpTopics, std::vector<std::string>{pagina + "#1"});
  EXPECT_TRUE(testsupport::SeccionesAyuda("YEDRA.html").count("1"));
  // The help handler is reset so later tests do not reach this one's.
  platform::setHelpHandler({});
}

TEST(ControlProfesores, MascarasDeLasColumnasDeIdentidad) {
  struct Caso {
    const char* campo;
    const char* valor;
    bool vale;
  };
  // An empty value passes both masks; X_EMPLEADO takes one to ten digits only, F_TOMAPOS only
  // dd/MM/yyyy with two-digit day and month; other fields take any value.
  const Caso casos[] = {
      {"X_EMPLEADO", "", true},           {"X_EMPLEADO", "7", true},
      {"X_EMPLEADO", "0123456789", true}, {"X_EMPLEADO", "01234567890", false},
      {"X_EMPLEADO", "12a", false},       {"F_TOMAPOS", "", true},
      {"F_TOMAPOS", "01/09/2024", true},  {"F_TOMAPOS", "1/9/2024", false},
      {"F_TOMAPOS", "01-09-2024", false}, {"NOMBRE", "lo que sea", true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(converters::yedra::ValorConMascara(c.campo, QString::fromUtf8(c.valor)), c.vale)
        << c.campo << " " << c.valor;
}

TEST(ImportarYedra, MinutosDeUnaHora) {
  struct Caso {
    const char* hora;
    long long minutos;
  };
  // Minutes since midnight from h:mm or hh:mm: "13:05" is 13 × 60 + 5 = 785, and "24:00" is 1440,
  // the end of the day. An empty or blank time gives 0.
  const Caso casos[] = {{"8:30", 510}, {"08:30", 510}, {"13:05", 785}, {"24:00", 1440}, {"", 0}, {"  ", 0}};
  for (const auto& c : casos) EXPECT_EQ(converters::yedra::MinutosDeHora(c.hora), c.minutos) << c.hora;
  // No time of day ("830" and "123:45" were read as 08:30 and 12:45,
  // "20:45:00" as 20:00, "24:01" past the day).
  for (const char* hora : {"8.3O", "830", "0830", "123:45", "8:5", "20:45:00", "24:01", "9:60"})
    EXPECT_THROW(converters::yedra::MinutosDeHora(hora), converters::ErrorConversion) << hora;
}

TEST(ImportarYedra, FechaConLosFormatosDeLaConfiguracion) {
  Entorno e;
  const QDateTime momento(QDate(2025, 2, 1), QTime(9, 5, 7));
  // With no configuration the date is day/month/year and the hour has no leading zero.
  EXPECT_EQ(converters::yedra::FechaYedra(momento), "01/02/2025 9:05:07");
  // The formats are read from Tesaluma.ini in the test's folder, so writing it changes the next
  // call's output.
  platform::IniFile ini(e.carpeta.file("Tesaluma.ini"));
  ASSERT_TRUE(ini.writeString("Formatos", "FormatoFecha", "yyyy-MM-dd"));
  ASSERT_TRUE(ini.writeString("Formatos", "FormatoHora", "HH:mm"));
  EXPECT_EQ(converters::yedra::FechaYedra(momento), "2025-02-01 09:05");
}

}  // namespace
