/*
 * Runs the school-data conversion on an XML fixture and on small generated documents, then checks
 * the interchange tables it builds row by row through Filas, whose expected rows are the named
 * columns joined with "|". ConvertirFixture is the common path: it loads the fixture, converts it
 * with a frame chooser that must not be called, and returns the tables. Later tests build
 * documents with Documento and Entrada to reach the frame chooser, its refusal of a third
 * template, and the inputs that stop the conversion with ErrorConversion. One test also writes the
 * tables to disk and runs the main program's import plan over them, pairing planned lines with
 * ASIGT rows by position.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "converters/yedra/yedra_exportar.h"
#include "converters/common/conversion.h"
#include "interchange/core/exchange_import.h"
#include "interchange/exchange_tables_dbf.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"
#include "support/temp_folder.h"
#include "platform/core/codepage.h"
#include "platform/core/ui_services.h"
#include "tests/converters/filas_texto.h"

namespace {

using converters::DocumentoXML;
using converters::MarcosElegidos;
using convtest::Filas;
using interchange::TablasIntercambio;

// Levels handed to every fixture conversion. The names are held in code page 1252, the encoding
// the output tables carry, which the tests turn back with cp1252ToUtf8. The second level has an
// empty abbreviation, and its course and groups come out with NIVEL "Niv" in CURSOST and GRUPOST.
const std::vector<converters::yedra::NivelCan> kNiveles = {
    {101, "ESO", platform::utf8ToCp1252("Educación Secundaria")},
    {102, "", "Bachillerato"},
};

// Loads the fixture and converts it. The fixture has a single school day template, so the chooser
// must never be asked; if it is, the test fails and the conversion is told the dialog was closed.
// When the conversion yields nothing, EXPECT_TRUE records the failure and empty tables are
// returned.
TablasIntercambio ConvertirFixture(platform::ScopedRecordingUi& ui) {
  DocumentoXML doc;
  std::string error;
  EXPECT_TRUE(doc.Cargar(TESALUMA_FIXTURES "/yedra/centro.xml", &error)) << error;
  auto tablas = converters::yedra::ConvertirYedra(doc, kNiveles, [] {
    ADD_FAILURE() << "a file with one school day template asks for no frame";
    return std::optional<MarcosElegidos>();
  });
  EXPECT_TRUE(tablas.has_value());
  return tablas ? std::move(*tablas) : TablasIntercambio{};
}

TEST(ExportarYedra, MateriasYActividades) {
  platform::ScopedRecordingUi ui;
  const auto t = ConvertirFixture(ui);
  // tablas[0] holds subjects first and then activities, which are marked by ESTAREA "T" and a
  // CODTAREA. Two subjects whose codes collide keep the same CODLARGO, but the later COD gets a
  // digit in place of its tenth character: MATEMATICA and MATEMATIC1. An activity's CODLARGO is
  // the first ten characters of its name, as in "Horas lect".
  EXPECT_EQ(Filas(t.tablas[0], {"COD", "CODLARGO", "NOMBRE", "CODTAREA", "ESTAREA"}),
            (std::vector<std::string>{
                "MAT|MAT|Matemáticas||F",
                "MATEMATICA|MATEMATICA|MATEMATICAS I||F",
                "MATEMATIC1|MATEMATICA|MATEMATICAS II||F",
                "LCL|LCL|Lengua Castellana||F",
                "EF|EF|Educación Física||F",
                "513|Horas lect|Horas lectivas del profesorado|513|T",
                "600|Guardia|Guardia|600|T",
            }));
  // The subject taught in a second offer gets a key row under the same code;
  // the same offer twice gives one row.
  EXPECT_EQ(Filas(*t.Buscar("ASIGNOMT2"),
                  {"COD", "CODLARGO", "NOMBRE", "MATERIA", "OFERTAMATRI", "CODTAREA", "ESTAREA"}),
            (std::vector<std::string>{
                "MAT|MAT|Matemáticas|M1|101||F",
                "MAT|MAT|Matemáticas|M1|102||F",
                "MATEMATICA|MATEMATICA|MATEMATICAS I|M2|101||F",
                "MATEMATIC1|MATEMATICA|MATEMATICAS II|M3|101||F",
                "LCL|LCL|Lengua Castellana|M4|101||F",
                "EF|EF|Educación Física|M5|102||F",
            }));
}

// Two subjects whose names differ only in capitals, each under its own key
// and code: "Música" (M10, MUS) and "MÚSICA" (M13, INF) in offer 101, and
// "MÚSICA" (M99, MUS2) in offer 102 alone. Each key's lines carry its own
// code, and the main program's import takes each line as that subject.
// Every line got the code of the first subject of its name in capitals:
// two MUS lines a group and no INF line, and MUS for the line of M99.
TEST(ExportarYedra, CadaClaveDeMateriaConservaSuCodigo) {
  platform::ScopedRecordingUi ui;
  std::string xml = platform::readWholeFile(TESALUMA_FIXTURES "/yedra/centro.xml").value();
  const std::string lista = "<grupo_datos seq=\"MATERIAS\">\n";
  // Asserting that the marker is present keeps xml.find from returning npos, which would make the
  // insert position meaningless.
  ASSERT_NE(xml.find(lista), std::string::npos);
  // The file is in ISO-8859-1: ú is 0xFA, Ú 0xDA.
  xml.insert(xml.find(lista) + lista.size(),
             "<grupo_datos><dato>101</dato><dato>M10</dato><dato>M\xFAsica</dato><dato>MUS</dato><dato>60</dato>"
             "</grupo_datos>\n"
             "<grupo_datos><dato>101</dato><dato>M13</dato><dato>M\xDASICA</dato><dato>INF</dato><dato>60</dato>"
             "</grupo_datos>\n"
             "<grupo_datos><dato>102</dato><dato>M99</dato><dato>M\xDASICA</dato><dato>MUS2</dato><dato>60</dato>"
             "</grupo_datos>\n");
  DocumentoXML doc;
  std::string error;
  ASSERT_TRUE(doc.CargarTexto(xml, &error)) << error;
  // The chooser returns nothing, the answer that stops a conversion, but the fixture has one
  // template, so it is not consulted.
  auto t = converters::yedra::ConvertirYedra(doc, kNiveles, [] { return std::optional<MarcosElegidos>(); });
  ASSERT_TRUE(t);
  const std::set<std::string> claves = {"M10", "M13", "M99"};
  std::vector<std::string> lineas;
  // Only the ASIGT rows of the three inserted keys are kept, in table order. The text comes back
  // from code page 1252 so that group names with "º" compare in UTF-8.
  for (const auto& f : t->Tabla(interchange::kASIGT).filas)
    if (claves.count(f.Texto("CLAVE")))
      lineas.push_back(platform::cp1252ToUtf8(f.Texto("CASIG") + "|" + f.Texto("CGRUP") + "|" + f.Texto("CLAVE")));
  // Offer 101 has two groups, 1ºESOA and 1ºESOB, so M10 and M13 each give two lines. Offer 102 has
  // only 2ºBACHA, so M99 gives one line, with its own code MUS2.
  EXPECT_EQ(lineas, (std::vector<std::string>{"MUS|1ºESOA|M10", "MUS|1ºESOB|M10", "INF|1ºESOA|M13", "INF|1ºESOB|M13",
                                              "MUS2|2ºBACHA|M99"}));

  // The main program's import: each line's subject, by name.
  testsupport::TempStartFolder carpeta;
  // Writes every interchange table as DBF files into a temporary start folder. The plans below
  // read them back the way the main program's import does.
  ASSERT_TRUE(interchange::EscribirTablasIntercambio(*t, carpeta.path(), &error)) << error;
  platform::DbfDatabase vtemp(carpeta.path());
  std::map<std::string, std::string> nombreDe;
  // Builds a map from ABREV to NOMBRE out of the planned NomAsg.dbf, so each import line's ASIG
  // abbreviation can be turned into the subject name it will be taken as.
  for (const interchange::TTablaTrabajo& tabla : interchange::PlanNombresRecursos(vtemp))
    if (tabla.nombre == "NomAsg.dbf")
      for (const interchange::TFilaTrabajo& fila : tabla.filas) nombreDe[fila.Valor("ABREV")] = fila.Valor("NOMBRE");
  const std::optional<interchange::TTablaTrabajo> importadas = interchange::PlanLineasIntercambio(vtemp);
  ASSERT_TRUE(importadas);
  const auto& asigt = t->Tabla(interchange::kASIGT).filas;
  // The planned lines follow the ASIGT rows one for one, which lets index i pair a line with the
  // row it came from.
  ASSERT_EQ(importadas->filas.size(), asigt.size());
  std::vector<std::string> materias;
  for (size_t i = 0; i < asigt.size(); ++i)
    if (claves.count(asigt[i].Texto("CLAVE")))
      materias.push_back(asigt[i].Texto("CLAVE") + " " +
                         platform::cp1252ToUtf8(nombreDe[importadas->filas[i].Valor("ASIG")]));
  // Names keep their capitals: "Música" and "MÚSICA" stay apart, so each key is imported as its
  // own subject.
  EXPECT_EQ(materias, (std::vector<std::string>{"M10 Música", "M10 Música", "M13 MÚSICA", "M13 MÚSICA", "M99 MÚSICA"}));
}

TEST(ExportarYedra, ProfesoresAulasCursosYGrupos) {
  platform::ScopedRecordingUi ui;
  const auto t = ConvertirFixture(ui);
  // A colliding teacher abbreviation gets a digit: the digit is appended to GLA to make GLA1, and
  // it replaces the tenth character of ABCDEFGHIJ to make ABCDEFGHI1. DNI is empty in every
  // expected row.
  EXPECT_EQ(Filas(*t.Buscar("PROFT"), {"ABREV", "NOMBRE", "DEPART", "DNI", "X_EMPLEADO", "F_TOMAPOS"}),
            (std::vector<std::string>{
                "GLA|GARCIA LOPEZ, ANA|Matemáticas||E1|01/09/2020",
                "GLA1|GOMEZ LUQUE, ALBERTO|Lengua||E2|01/09/2021",
                "GA|GARCIA , ANA|Lengua||E3|01/09/2022",
                "PEPE|PEREZ PEREZ, JOSE|Música||E4|01/09/2022",
                "ABCDEFGHIJ|UNO DOS, TRES|Música||E5|01/09/2022",
                "ABCDEFGHI1|CUATRO CINCO, SEIS|Música||E6|01/09/2022",
            }));
  // Room abbreviations are cut to ten characters, as in "Laboratori"; EDIFICIO, MAXALUM and
  // DEPCENTRO stay empty.
  EXPECT_EQ(Filas(*t.Buscar("AULAT"), {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "DEPCENTRO"}),
            (std::vector<std::string>{
                "A01|Aula 1|||",
                "Laboratori|Laboratorio de Química|||",
                "A02|Aula 1 bis|||",
                "AULAMAGNA|Aula magna|||",
            }));
  // CLAVE is the course's key from kNiveles. ESTUD puts the course number before the abbreviation
  // and adds the level name in parentheses; with an empty abbreviation, ESTUD uses the level name
  // ("2º Bachillerato") while NIVEL falls back to "Niv".
  EXPECT_EQ(Filas(*t.Buscar("CURSOST"), {"ABREV", "TURNO", "NIVEL", "CURSO", "CLAVE", "ESTUD"}),
            (std::vector<std::string>{
                "E1||ESO|1|101|1º ESO (Educación Secundaria)",
                "N2||Niv|2|102|2º Bachillerato (Bachillerato)",
            }));
  // GrupoZ points at course 999, which has no CURSOST row, so NIVEL and CURSO stay empty and
  // DESCRIP has blanks where the course text would be.
  EXPECT_EQ(Filas(*t.Buscar("GRUPOST"),
                  {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "CLAVE", "CLAVECURSO", "DESCRIP"}),
            (std::vector<std::string>{
                "1ºESOA||ESO|1|A|U1|101|(1º ESO A) 1º ESO (Educación Secundaria)",
                "1ºESOB||ESO|1|B|U2|101|(1º ESO B) 1º ESO (Educación Secundaria)",
                "2ºBACHA||Niv|2|A|U3|102|(2º BACH A) 2º Bachillerato (Bachillerato)",
                "GrupoZ||||Z|U4|999|(Grupo Z)    Z",
            }));
}

TEST(ExportarYedra, LineasDeActividadConSuPatronDeSesiones) {
  platform::ScopedRecordingUi ui;
  const auto t = ConvertirFixture(ui);
  // The digits of SESIONES add up to HORAS: 1111 gives 4, and 9+2 plus twelve 1s from
  // 92111111111111 gives 23. CPROF and CAULA stay empty, and CTAREA is 513, the activity row of
  // tablas[0].
  EXPECT_EQ(Filas(*t.Buscar("ASIGT"), {"CASIG", "CPROF", "CGRUP", "CAULA", "NIVEL", "CURSO", "GRUPO",
                                       "HORAS", "SESIONES", "NCONEX", "CLAVE", "CLAVECURSO", "CTAREA"}),
            (std::vector<std::string>{
                "MAT||1ºESOA||ESO|1|A|4|1111||M1|101|513",
                "MAT||1ºESOB||ESO|1|B|4|1111||M1|101|513",
                "MAT||2ºBACHA||Niv|2|A|3|111||M1|102|513",
                "MAT||2ºBACHA||Niv|2|A|3|111||M1|102|513",
                "MATEMATICA||1ºESOA||ESO|1|A|2|11||M2|101|513",
                "MATEMATICA||1ºESOB||ESO|1|B|2|11||M2|101|513",
                "MATEMATIC1||1ºESOA||ESO|1|A|4|1111||M3|101|513",
                "MATEMATIC1||1ºESOB||ESO|1|B|4|1111||M3|101|513",
                "LCL||1ºESOA||ESO|1|A|1|1||M4|101|513",
                "LCL||1ºESOB||ESO|1|B|1|1||M4|101|513",
                "EF||2ºBACHA||Niv|2|A|23|92111111111111||M5|102|513",
            }));
  // A full conversion of the fixture raises no message box.
  EXPECT_TRUE(ui->boxes.empty());
}

TEST(ExportarYedra, UnaJornadaDaSieteDiasDeTramosOrdenados) {
  platform::ScopedRecordingUi ui;
  const auto t = ConvertirFixture(ui);
  // DIHO is the day digit followed by the hour digit. Rows run from day 1 to day 7 for hour 1,
  // then the same for hour 2, so index 7 is day 1 of hour 2.
  const auto tramos = Filas(*t.Buscar("DIASHORAST"),
                            {"DIHO", "CODDIHO", "DIA", "TEXTODIA", "HORA", "TEXTOHOR", "HORADESDE",
                             "HORAHASTA", "MINUTOS", "MARCO", "MARCOXML"});
  // Three slots in the template times seven days gives 21 rows.
  ASSERT_EQ(tramos.size(), 21u);
  EXPECT_EQ(tramos[0], "11|T1|1||1|1ª|08:00|08:55|55|0|J1");
  EXPECT_EQ(tramos[6], "71|T1|7||1|1ª|08:00|08:55|55|0|J1");
  EXPECT_EQ(tramos[7], "12|T2|1||2|2ª|08:55|09:50|55|0|J1");
  EXPECT_EQ(tramos[20], "73|T3|7||3|Recreo|09:50|10:20|30|0|J1");
  // DIASHORAST2 keeps the source slots in their given order, with ORDEN as the start in minutes:
  // 535 is 8×60+55, T2's 08:55. Sorting by ORDEN gives T1, T2, T3 as hours 1 to 3.
  EXPECT_EQ(Filas(*t.Buscar("DIASHORAST2"), {"DIHO", "DIA", "HORA", "CODDIHO", "MARCOXML", "ORDEN"}),
            (std::vector<std::string>{"|1||T2|J1|535", "|1||T1|J1|480", "|1||T3|J1|590"}));
  // The template's code, name and dates become the single PERIODOS row.
  EXPECT_EQ(Filas(*t.Buscar("PERIODOS"), {"CJORNADA", "JORNADA", "FECINI", "FECFIN"}),
            (std::vector<std::string>{"J1|Jornada ordinaria|10/09/2024|20/06/2025"}));
}

// Wraps the given rows in the SERVICIO and BLOQUE_DATOS elements as a complete XML document.
std::string Documento(const std::string& datos) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SERVICIO><BLOQUE_DATOS>" + datos +
         "</BLOQUE_DATOS></SERVICIO>";
}

// One row: each value becomes a dato element, in order and unescaped, so values must not contain
// markup characters.
std::string Entrada(const std::vector<std::string>& v) {
  std::string s = "<grupo_datos>";
  for (const auto& x : v) s += "<dato>" + x + "</dato>";
  return s + "</grupo_datos>";
}

// Three templates with two slots each: J1 and J3 both start at 480 (08:00), and J2 starts at 840
// (14:00). J2 and J3 carry letters instead of dates, which does not stop a conversion that picks
// J2 alone.
const std::string kVariasJornadas =
    "<grupo_datos seq=\"JORNADAS_ESCOLARES\">" + Entrada({"J1", "Uno", "01/09/2024", "30/06/2025"}) +
    Entrada({"J2", "Dos", "a", "b"}) + Entrada({"J3", "Tres", "c", "d"}) +
    "</grupo_datos><grupo_datos seq=\"TRAMOS_HORARIOS\">" + Entrada({"T1", "1", "480", "540", "J1"}) +
    Entrada({"T2", "1", "840", "900", "J2"}) + Entrada({"T3", "1", "480", "540", "J3"}) +
    Entrada({"T4", "2", "540", "600", "J1"}) + Entrada({"T5", "2", "900", "960", "J2"}) +
    Entrada({"T6", "2", "540", "600", "J3"}) + "</grupo_datos>";

// Each school day template chosen is a time frame of its own, its periods
// the hours of every day in the order of their starts; the template that
// starts earlier is frame "0", ties going to the one chosen first. The main
// program has two frames: a third template is refused.
TEST(ExportarYedra, CadaJornadaElegidaEsUnMarcoConSusTramosCadaDia) {
  platform::ScopedRecordingUi ui;
  DocumentoXML doc;
  ASSERT_TRUE(doc.CargarTexto(Documento(kVariasJornadas), nullptr));
  int preguntas = 0;
  // Each case gives the chooser's answer, with codes padded to ten characters, and the day-1 rows
  // expected. In the first case J2 is chosen first but J1 starts earlier, so J1 is frame 0. In the
  // second case J3 and J1 both start at 08:00, and J3, chosen first, is frame 0.
  const struct {
    const char* elegidas;
    std::vector<std::string> lunes;  // DIHO|DIA|HORA|CODDIHO|HORADESDE|MINUTOS|MARCO
  } casos[] = {
      {"J2        J1        ",
       {"11|1|1|T1|08:00|60|0", "12|1|2|T4|09:00|60|0", "11|1|1|T2|14:00|60|1", "12|1|2|T5|15:00|60|1"}},
      {"J3        J1        ",
       {"11|1|1|T3|08:00|60|0", "12|1|2|T6|09:00|60|0", "11|1|1|T1|08:00|60|1", "12|1|2|T4|09:00|60|1"}},
      {"J2        ", {"11|1|1|T2|14:00|60|0", "12|1|2|T5|15:00|60|0"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.elegidas);
    const auto t = converters::yedra::ConvertirYedra(doc, {}, [&] {
      ++preguntas;
      return std::optional<MarcosElegidos>({c.elegidas, 3});
    });
    ASSERT_TRUE(t);
    const auto tramos = Filas(*t->Buscar("DIASHORAST"), {"DIHO", "DIA", "HORA", "CODDIHO", "HORADESDE", "MINUTOS", "MARCO"});
    // Each frame's slots appear on all seven days, so the total is seven times the number of day-1
    // rows.
    ASSERT_EQ(tramos.size(), 7 * c.lunes.size());
    std::vector<std::string> lunes;
    for (const auto& f : tramos)
      if (f.substr(0, 1) == "1") lunes.push_back(f);
    EXPECT_EQ(lunes, c.lunes);
    // Every day has each hour of each frame once.
    std::set<std::string> dias;
    // The key is DIHO plus the last character, MARCO, so a repeated day, hour and frame would
    // shrink the set.
    for (const auto& f : tramos) dias.insert(f.substr(0, f.find('|')) + f.substr(f.size() - 1));
    EXPECT_EQ(dias.size(), tramos.size());
    // PERIODOS has one row, for the first code in the answer, taken as its first two characters;
    // in the first case that is J2 even though J1 is frame 0.
    EXPECT_EQ(Filas(*t->Buscar("PERIODOS"), {"CJORNADA"}), (std::vector<std::string>{std::string(c.elegidas, 2)}));
  }
  // Each document has three templates, so the chooser is asked once per conversion.
  EXPECT_EQ(preguntas, 3);

  // Choosing all three templates throws ErrorConversion instead of returning a value; the message
  // names the codes and asks for one or two.
  try {
    converters::yedra::ConvertirYedra(
        doc, {}, [] { return std::optional<MarcosElegidos>({"J1        J2        J3        ", 3}); });
    ADD_FAILURE() << "three templates were taken";
  } catch (const converters::ErrorConversion& e) {
    EXPECT_EQ(platform::cp1252ToUtf8(e.what()),
              "Se han elegido 3 jornadas escolares (J1, J2, J3); Tesaluma tiene dos marcos horarios como máximo: "
              "elija una jornada, o dos.");
  }
}

// Closing the chooser, which gives an empty answer, ends the conversion with no tables and no
// exception.
TEST(ExportarYedra, CerrarElDialogoDeMarcosDetieneLaConversion) {
  platform::ScopedRecordingUi ui;
  DocumentoXML doc;
  ASSERT_TRUE(doc.CargarTexto(Documento(kVariasJornadas), nullptr));
  EXPECT_FALSE(converters::yedra::ConvertirYedra(doc, {}, [] { return std::optional<MarcosElegidos>(); }));
}

TEST(ExportarYedra, ErroresQueDetienenLaConversion) {
  platform::ScopedRecordingUi ui;
  const std::string jornada =
      "<grupo_datos seq=\"JORNADAS_ESCOLARES\">" + Entrada({"J1", "Uno"}) + "</grupo_datos>";
  const std::string casos[] = {
      // No school day template.
      Documento(""),
      // A course key that is not a whole number.
      Documento("<grupo_datos seq=\"CURSOS_DEL_CENTRO\">" + Entrada({"1A", "Curso"}) +
                "</grupo_datos>" + jornada),
      // Weekly minutes that are not a whole number.
      Documento("<grupo_datos seq=\"MATERIAS\">" + Entrada({"1", "M", "Mates", "MAT", "1h"}) +
                "</grupo_datos><grupo_datos seq=\"UNIDADES\">" + Entrada({"U", "1A", "1"}) +
                "</grupo_datos>" + jornada),
      // A slot start that is not a number.
      Documento(jornada + "<grupo_datos seq=\"TRAMOS_HORARIOS\">" +
                Entrada({"T", "1", "8:00", "540", "J1"}) + "</grupo_datos>"),
  };
  for (const auto& xml : casos) {
    DocumentoXML doc;
    ASSERT_TRUE(doc.CargarTexto(xml, nullptr));
    // The chooser is an empty function. These documents have at most one template, so it is not
    // called; a call would throw std::bad_function_call instead of the expected error.
    EXPECT_THROW(converters::yedra::ConvertirYedra(doc, {}, {}), converters::ErrorConversion) << xml;
  }
}

TEST(ExportarYedra, LaMateriaDeDemasiadasHorasSeAvisaYNoDaLineas) {
  platform::ScopedRecordingUi ui;
  DocumentoXML doc;
  ASSERT_TRUE(doc.CargarTexto(
      Documento("<grupo_datos seq=\"MATERIAS\">" + Entrada({"1", "M", "Proyecto", "PRO", "7600"}) +
                Entrada({"1", "N", "Otra", "OTR", "60"}) +
                "</grupo_datos><grupo_datos seq=\"UNIDADES\">" + Entrada({"U1", "1A", "1"}) +
                Entrada({"U2", "1B", "1"}) + "</grupo_datos><grupo_datos seq=\"JORNADAS_ESCOLARES\">" +
                Entrada({"J1", "Uno"}) + "</grupo_datos><grupo_datos seq=\"TRAMOS_HORARIOS\">" +
                Entrada({"T1", "1", "480", "540", "J1"}) + "</grupo_datos>"),
      nullptr));
  // Only OTR gets lines, one for each unit U1 and U2, shown by their names 1A and 1B.
  const auto t = converters::yedra::ConvertirYedra(doc, {}, {});
  ASSERT_TRUE(t);
  EXPECT_EQ(Filas(*t->Buscar("ASIGT"), {"CASIG", "CGRUP"}), (std::vector<std::string>{"OTR|1A", "OTR|1B"}));
  ASSERT_EQ(ui->boxes.size(), 1u);
  // 7600 weekly minutes is 126⅔ hours, which the single warning gives as 127.
  EXPECT_NE(ui->boxes[0].text.find("127 horas"), std::string::npos);
}

}  // namespace
