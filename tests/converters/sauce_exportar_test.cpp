/*
 * Checks how ConvertirSauce turns a Sauce XML export into the exchange tables, using a fixture and
 * small inline documents. ConvertirFixtureSauce loads the fixture and passes a callback that
 * answers the frame question and can count how often it is asked. Results are read back through
 * Filas, which joins the chosen columns of each row with '|' so that whole rows compare as
 * strings.
 */
#include <gtest/gtest.h>

#include "converters/common/conversion.h"
#include "converters/sauce/sauce_exportar.h"
#include "platform/core/ui_services.h"
#include "tests/converters/filas_texto.h"

namespace {

using converters::DocumentoXML;
using converters::MarcosElegidos;
using convtest::Filas;
using interchange::TablasIntercambio;

// The fixture lists three frames; the user takes the afternoon and the
// morning frame, in list order.
TablasIntercambio ConvertirFixtureSauce(int* preguntas = nullptr) {
  DocumentoXML doc;
  std::string error;
  // A failed load reports the parser's message through error.
  EXPECT_TRUE(doc.Cargar(TESALUMA_FIXTURES "/sauce/centro.xml", &error)) << error;
  auto t = converters::sauce::ConvertirSauce(doc, [&] {
    if (preguntas) ++*preguntas;
    // Keys JT and JM, each padded to ten characters, with three frames counted as listed.
    return std::optional<MarcosElegidos>({"JT        JM        ", 3});
  });
  EXPECT_TRUE(t.has_value());
  // On a failed conversion an empty table set is returned; the EXPECT above has already marked the
  // failure.
  return t ? std::move(*t) : TablasIntercambio{};
}

// Each subject has its row, its code made apart where the field cannot
// hold it apart (MATEMATICAS) or where another subject took it (Música
// under MATEMATICA), and its lines carry that code.
TEST(ExportarSauce, MateriasYTareasConCodigosUnicosEntreAmbas) {
  platform::ScopedRecordingUi ui;
  const auto t = ConvertirFixtureSauce();
  // COD holds ten characters: MATEMATICAS becomes MATEMATICA. The next subject that would get the
  // same code has its last character replaced by 1, then 2, giving MATEMATIC1 and MATEMATIC2.
  // Tasks carry ESTAREA "T" and their task number.
  EXPECT_EQ(Filas(t.tablas[0], {"COD", "CODLARGO", "NOMBRE", "MATERIA", "CODTAREA", "ESTAREA"}),
            (std::vector<std::string>{
                "MATEMATICA|MATEMATICA|Matemáticas|||F",
                "MATEMATIC1|MATEMATICA|Matemáticas aplicadas|||F",
                "GUARDIA|GUARDIA|Guardia de recreo|||F",
                "GBIB|GBIB|Guardia en biblioteca|||F",
                "LENGUA|LENGUA|Lengua|||F",
                "MATEMATIC2|MATEMATICA|Música|||F",
                "PROY|PROY|Proyecto|||F",
                "TGUARD|TGUARD|Guardia||281|T",
                "TBIBLIO|TBIBLIO|Biblioteca||286|T",
            }));
  // Every entry gets a key row, repeated codes included.
  EXPECT_EQ(Filas(*t.Buscar("ASIGNOMT2"), {"COD", "CODLARGO", "NOMBRE", "MATERIA", "CLAVECURSO", "ALECTIVA"}),
            (std::vector<std::string>{
                "MATE|MATEMATICA|Matemáticas|S1|C1|",
                "MATE|MATEMATICA|Matemáticas aplicadas|S2|C1|",
                "GUAR|GUARDIA|Guardia de recreo|S3|C2|",
                "GBIB|GBIB|Guardia en biblioteca|S4|C2|",
                "LENG|LENGUA|Lengua|S5|C1|",
                "MATE|MATEMATICA|Música|S6|C1|",
                "PROY|PROY|Proyecto|S7|C2|",
                "TGUA|TGUARD|Guardia|281||N",
                "TBIB|TBIBLIO|Biblioteca|286||N",
                "LENG|LENGUA|Horas complementarias|156||S",
            }));
}

TEST(ExportarSauce, ProfesoresAulasCursosYGrupos) {
  platform::ScopedRecordingUi ui;
  const auto t = ConvertirFixtureSauce();
  // Repeated abbreviations follow the same rule as subjects: ABC becomes ABC1, and the
  // ten-character ABCDEFGHIJ frees its last place for ABCDEFGHI1.
  EXPECT_EQ(Filas(*t.Buscar("PROFT"), {"ABREV", "NOMBRE", "DEPART", "DNI", "X_EMPLEADO", "F_TOMAPOS"}),
            (std::vector<std::string>{
                "ABC|Ana García|||P1|01/09/2019",
                "ABC1|Alberto Castro|||P2|01/09/2019",
                "ABCDEFGHIJ|Largo Uno|||P3|01/09/2019",
                "ABCDEFGHI1|Largo Dos|||P4|01/09/2019",
            }));
  // The same rule applies to rooms (A1, A11) and to the group abbreviations below (1º ESO A, 1º
  // ESO A1).
  EXPECT_EQ(Filas(*t.Buscar("AULAT"), {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "DEPCENTRO"}),
            (std::vector<std::string>{"A1|Aula 1|||D1", "A11|Aula 1 bis|||D2"}));
  EXPECT_EQ(Filas(*t.Buscar("CURSOST"), {"ABREV", "TURNO", "NIVEL", "CURSO", "CLAVE", "DESCRICUR"}),
            (std::vector<std::string>{"||ESO|1|C1|1º ESO", "||NIV|2|C2|2º Bachillerato"}));
  EXPECT_EQ(Filas(*t.Buscar("GRUPOST"), {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP", "MARCO",
                                         "CLAVE", "CLAVECURSO"}),
            (std::vector<std::string>{
                "1º ESO A||ESO|1|A|(G1) 1º ESO|0|G1|C1",
                "1º ESO A1||ESO|1|A|(G2) 1º ESO|0|G2|C1",
                "2º BACH||NIV|2|H|(G3) 2º Bachillerato|0|G3|C2",
            }));
}

TEST(ExportarSauce, LineasDeActividadConTareaYPatron) {
  platform::ScopedRecordingUi ui;
  const auto t = ConvertirFixtureSauce();
  // SESIONES has one digit per session, and the digits add up to HORAS: 4 hours give "1111". 45
  // hours give 9+9+9+8 followed by ten 1s over fourteen digits. Groups sharing a subject get one
  // line each, and task lines carry the task code in CTAREA.
  EXPECT_EQ(Filas(*t.Buscar("ASIGT"), {"CASIG", "CPROF", "CGRUP", "CAULA", "TURNO", "NIVEL", "CURSO",
                                       "GRUPO", "HORAS", "SESIONES", "NCONEX", "CLAVE", "CLAVECURSO",
                                       "CTAREA"}),
            (std::vector<std::string>{
                "MATEMATICA||1º ESO A|||ESO|1|A|4|1111||S1|C1|",
                "MATEMATICA||1º ESO A1|||ESO|1|A|4|1111||S1|C1|",
                "MATEMATIC1||1º ESO A|||ESO|1|A|1|1||S2|C1|",
                "MATEMATIC1||1º ESO A1|||ESO|1|A|1|1||S2|C1|",
                "GUARDIA||2º BACH|||NIV|2|H|2|11||S3|C2|TGUARD",
                "GBIB||2º BACH|||NIV|2|H|1|1||S4|C2|TBIBLIO",
                "LENGUA||1º ESO A|||ESO|1|A|45|99981111111111||S5|C1|",
                "LENGUA||1º ESO A1|||ESO|1|A|45|99981111111111||S5|C1|",
                "MATEMATIC2||1º ESO A|||ESO|1|A|1|1||S6|C1|",
                "MATEMATIC2||1º ESO A1|||ESO|1|A|1|1||S6|C1|",
            }));
  // 7600 minutes do not fit in 14 sessions: a message and no line.
  ASSERT_EQ(ui->boxes.size(), 1u);
  // At most fourteen digits of at most 9 give 126, below the 127 hours reported for Proyecto.
  EXPECT_NE(ui->boxes[0].text.find("Proyecto tiene 127 horas"), std::string::npos);
}

TEST(ExportarSauce, CodigoDeTareaPorNombre) {
  // "Guardia en biblioteca" gives 286, so the library match wins over the guard one; lowercase
  // "guardia" still gives 281; any other name, such as Matemáticas, gives 156.
  const std::pair<const char*, const char*> casos[] = {
      {"Guardia de recreo", "281"},
      {"Biblioteca", "286"},
      {"Guardia en biblioteca", "286"},
      {"guardia", "281"},
      {"Matemáticas", "156"},
  };
  for (const auto& [nombre, tarea] : casos) EXPECT_EQ(converters::sauce::CodigoTareaMateria(nombre), tarea);
}

TEST(ExportarSauce, DosMarcosRenumeradosYElDeMananaEsElCero) {
  platform::ScopedRecordingUi ui;
  int preguntas = 0;
  const auto t = ConvertirFixtureSauce(&preguntas);
  // The fixture has several frames, so the frame question is asked exactly once.
  EXPECT_EQ(preguntas, 1);
  const auto tramos = Filas(*t.Buscar("DIASHORAST"),
                            {"DIHO", "CODDIHO", "DIA", "TEXTODIA", "HORA", "TEXTOHOR", "HORADESDE",
                             "HORAHASTA", "MINUTOS", "MARCO", "MARCOXML"});
  // The frame not chosen is not written: no hour of the timetable is its.
  ASSERT_EQ(tramos.size(), 28u);
  // DIHO is the day digit followed by the hour within its frame. Row 14 has DIHO 11 with TEXTOHOR
  // 7ª, and 16:00 to 16:55 gives 55 minutes. JM is numbered 0 although JT comes first in the
  // chosen keys.
  EXPECT_EQ(tramos[0], "11|I1|1||1|1ª|08:00|08:55|55|0|JM");
  EXPECT_EQ(tramos[7], "12|I2|1||2|2ª|08:55|09:50|55|0|JM");
  EXPECT_EQ(tramos[14], "11|I7|1||1|7ª|16:00|16:55|55|1|JT");
  EXPECT_EQ(tramos[27], "72|I8|7||2|8ª|16:55|17:50|55|1|JT");
}

// Wraps the given lists in the document's root and output elements.
std::string DocumentoSauce(const std::string& datos) {
  return "<SERVICIO><SALIDAS>" + datos + "</SALIDAS></SERVICIO>";
}

// With a single frame no callback is needed, and the empty one passed is not called. The slot with
// ORDEN 3 becomes hour 1, and 9:00 to 10:00 gives 60 minutes, written once for each of the seven
// days.
TEST(ExportarSauce, UnaSolaJornadaNoPreguntaYEsElMarcoCero) {
  platform::ScopedRecordingUi ui;
  DocumentoXML doc;
  ASSERT_TRUE(doc.CargarTexto(
      DocumentoSauce("<listasal seq=\"JORNADAS\"><listasal><salida>JM</salida></listasal></listasal>"
                "<listasal seq=\"INTERVALOS\"><listasal><salida dato=\"CODIGO_SAUCE\">I3</salida>"
                "<salida dato=\"ORDEN\">3</salida>"
                "<salida dato=\"INICIO\">9:00</salida><salida dato=\"FIN\">10:00</salida>"
                "<salida dato=\"CLAVE_JORNADA\">JM</salida></listasal></listasal>"),
      nullptr));
  const auto t = converters::sauce::ConvertirSauce(doc, {});
  ASSERT_TRUE(t);
  const auto tramos = Filas(*t->Buscar("DIASHORAST"), {"DIHO", "HORA", "MINUTOS", "MARCO"});
  ASSERT_EQ(tramos.size(), 7u);
  EXPECT_EQ(tramos[0], "11|1|60|0");
}

// Each document must make the conversion throw ErrorConversion. The cases are: an empty document,
// a slot with only its order, a slot with a non-numeric start, and a subject row of five values.
TEST(ExportarSauce, ErroresQueDetienenLaConversion) {
  platform::ScopedRecordingUi ui;
  const std::string jornada = "<listasal seq=\"JORNADAS\"><listasal><salida>J</salida></listasal></listasal>";
  const std::string casos[] = {
      DocumentoSauce(""),
      DocumentoSauce(jornada + "<listasal seq=\"INTERVALOS\"><listasal><salida dato=\"ORDEN\">1</salida>"
                          "</listasal></listasal>"),
      DocumentoSauce(jornada + "<listasal seq=\"INTERVALOS\"><listasal><salida dato=\"INICIO\">ab:00</salida>"
                          "<salida dato=\"FIN\">09:00</salida></listasal></listasal>"),
      DocumentoSauce(jornada +
                "<listasal seq=\"MATERIAS\"><listasal><salida>S</salida><salida>M</salida>"
                "<salida>M</salida><salida>C</salida><salida>x</salida></listasal></listasal>"),
  };
  for (const auto& xml : casos) {
    DocumentoXML doc;
    ASSERT_TRUE(doc.CargarTexto(xml, nullptr));
    EXPECT_THROW(converters::sauce::ConvertirSauce(doc, {}), converters::ErrorConversion) << xml;
  }
}

}  // namespace
