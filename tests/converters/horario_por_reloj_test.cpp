// The timetable of a school with two time frames, in whole and in half
// hours, exported by the main program into the exchange tables and written
// by each converter into its administration system's file: every placed
// session is there, on its day, in the administration system's period of
// its hour (the key the converter's import left in DIASHORAST) and, in
// Yedra, at its clock time. The reference is worked out from the session
// records and the period tables' texts, by the clock.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "converters/common/importacion.h"
#include "converters/sauce/sauce_program.h"
#include "converters/sauce/sauce_importar.h"
#include "converters/yedra/yedra_importar.h"
#include "converters/yedra/yedra_program.h"
#include "database/core/working_schemas.h"
#include "database/core/working_tables.h"
#include "interchange/core/exchange_import.h"
#include "interchange/core/exchange_export.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/modal.h"
#include "shell/core/general_parameters.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "tests/converters/entorno_convertidor.h"

namespace {

using interchange::TablasIntercambio;

// A span of minutes of a day.
using Tramo = std::pair<int, int>;

// The period tables: frame 0 hours of 60 minutes from 08:00 with a break
// of half an hour after the third; frame 1 hours of 55 minutes from 08:30.
// In half-hour mode each hour is split as the general parameters split it:
// frame 1's halves are of 27 and 28 minutes.
void Periodos(bool medias) {
  std::vector<int> inicios[2], duraciones[2];
  for (int h = 0; h < model::NumHoras; ++h) {
    inicios[0].push_back(8 * 60 + 60 * h + (h >= 3 ? 30 : 0));
    duraciones[0].push_back(60);
    inicios[1].push_back(8 * 60 + 30 + 55 * h);
    duraciones[1].push_back(55);
  }
  for (int m = 0; m < 2; ++m) testsupport::SetPeriods(m, inicios[m], duraciones[m]);
  if (medias) shell::PartirHoras(model::FranjasMarco, model::NumHoras, true);
}

// The minute of the day of a text "hh:mm" or "h:mm"; -1 for another.
int Minuto(const std::string& texto) {
  const size_t dos = texto.find(':');
  if (dos == std::string::npos || dos == 0 || texto.size() - dos != 3) return -1;
  return std::stoi(texto.substr(0, dos)) * 60 + std::stoi(texto.substr(dos + 1));
}

// The span of a slot of a frame from its texts.
Tramo Reloj(int marco, int franja) {
  const model::TFranjaMarco& f = model::FranjasMarco[marco][franja];
  const int inicio = Minuto(std::string(f.Inicio.Texto, f.Inicio.Longitud));
  return {inicio, inicio + std::stoi(std::string(f.Duracion.Texto, f.Duracion.Longitud))};
}

// The administration system's key of the period of hour h (1-based) of a
// frame, as its converter's import wrote it into DIASHORAST.
std::string Clave(int marco, int hora) { return "T" + std::to_string(marco) + "-" + std::to_string(hora); }
std::string Empleado(int profesor) { return "E" + std::to_string(profesor); }

// What a converter's import leaves in VTEMP for the school: its teachers
// with their employee keys, its groups, the administration system's periods
// by the hour (seven days, both frames, times the export will replace) and,
// for Yedra, the school year's dates.
TablasIntercambio TablasDelSistema(interchange::Variante variante) {
  TablasIntercambio t = TablasIntercambio::ParaImportacion(variante);
  for (int p = 0; p < model::NumProfesores; ++p)
    t.Tabla(interchange::kPROFT)
        .Anadir()
        .Texto("ABREV", model::Profesores[p].ABREV)
        .Texto("X_EMPLEADO", Empleado(p))
        .Texto("F_TOMAPOS", "01/09/2020");
  for (int g = 0; g < model::NumGrupos; ++g)
    t.Tabla(interchange::kGRUPOST).Anadir().Texto("ABREV", model::Grupos[g].ABREV).Texto("CLAVE", "U" + std::to_string(g));
  for (int m = 0; m < 2; ++m)
    for (int d = 1; d <= 7; ++d)
      for (int h = 1; h <= model::NumHoras; ++h)
        t.Tabla(interchange::kDIASHORAST)
            .Anadir()
            .Texto("DIHO", std::to_string(d) + std::to_string(h))
            .Texto("CODDIHO", Clave(m, h))
            .Texto("DIA", std::to_string(d))
            .Texto("HORA", std::to_string(h))
            .Texto("HORADESDE", "07:00")
            .Texto("HORAHASTA", "07:50")
            .Texto("MINUTOS", "50")
            .Texto("MARCO", std::to_string(m));
  if (variante == interchange::Variante::Yedra)
    t.Tabla(interchange::kPERIODOS).Anadir().Texto("FECINI", "10/09/2024").Texto("FECFIN", "20/06/2025");
  return t;
}

// One session in the administration system's file: the employee, the day,
// the period's key and, in Yedra, the minutes.
struct Registro {
  std::string empleado;
  int dia;
  std::string clave;
  Tramo reloj;
  // For a session that cannot be written: its teacher, frame and hour.
  std::string profesor;
  int marco = 0;
  int hora = 0;
};

// The placed sessions of the model, each with its teacher's employee key,
// its day, the period of its hour (clave of its frame and hour from 1; ""
// when the administration system has none) and its clock time.
std::vector<Registro> Referencia(const std::function<std::string(int, int)>& clave = Clave) {
  std::vector<Registro> r;
  const int celdasDia = 2 * model::NumHoras;
  for (int s = 0; s <= model::UltimaSesion; ++s) {
    const model::TSesion& x = model::Sesiones[s];
    if (x.Linea < 0 || x.Linea >= model::MaxLineasAsig || x.Celda < 0) continue;
    int profesor = model::SinValor;
    for (int p : {x.ProfesorReasignado, model::LineasAsig[x.Linea].IndProfesor, x.ProfesorElegido})
      if (p >= 0 && p < model::NumProfesores) {
        profesor = p;
        break;
      }
    EXPECT_NE(profesor, model::SinValor) << "session " << s << " has no teacher";
    // Each slot the session takes: in half-hour mode, each half hour of
    // its length.
    const int partes = model::MediasHoras ? std::max<int>(x.Longitud, 1) : 1;
    for (int k = 0; k < partes; ++k) {
      const int franja = x.Celda % celdasDia + k;
      r.push_back({Empleado(profesor), x.Celda / celdasDia + 1, clave(x.Marco, franja / 2 + 1), Reloj(x.Marco, franja),
                   model::Profesores[profesor].ABREV, x.Marco, franja / 2 + 1});
    }
  }
  return r;
}

// The spans of each employee and day, those that touch or overlap joined.
using Cobertura = std::map<std::pair<std::string, int>, std::vector<Tramo>>;
Cobertura Unir(const std::vector<Registro>& registros) {
  Cobertura c;
  for (const Registro& r : registros) c[{r.empleado, r.dia}].push_back(r.reloj);
  for (auto& [clave, tramos] : c) {
    std::sort(tramos.begin(), tramos.end());
    std::vector<Tramo> unidos;
    for (const Tramo& t : tramos)
      if (!unidos.empty() && t.first <= unidos.back().second)
        unidos.back().second = std::max(unidos.back().second, t.second);
      else
        unidos.push_back(t);
    tramos = unidos;
  }
  return c;
}

int Minutos(const std::vector<Registro>& registros) {
  int n = 0;
  for (const Registro& r : registros) n += r.reloj.second - r.reloj.first;
  return n;
}

std::set<std::tuple<std::string, int, std::string>> ClavesPorDia(const std::vector<Registro>& registros) {
  std::set<std::tuple<std::string, int, std::string>> p;
  for (const Registro& r : registros) p.emplace(r.empleado, r.dia, r.clave);
  return p;
}

// What a holds that b does not, one entry a line.
std::string Diferencia(const std::set<std::tuple<std::string, int, std::string>>& a,
                       const std::set<std::tuple<std::string, int, std::string>>& b) {
  std::string d;
  for (const auto& [empleado, dia, clave] : a)
    if (!b.count({empleado, dia, clave})) d += empleado + " day " + std::to_string(dia) + " " + clave + "\n";
  return d;
}
std::string Diferencia(const Cobertura& a, const Cobertura& b) {
  std::string d;
  for (const auto& [clave, tramos] : a) {
    const auto otra = b.find(clave);
    for (const Tramo& t : tramos)
      if (otra == b.end() || std::find(otra->second.begin(), otra->second.end(), t) == otra->second.end())
        d += clave.first + " day " + std::to_string(clave.second) + " " + std::to_string(t.first) + "-" +
             std::to_string(t.second) + "\n";
  }
  return d;
}

std::string Valor(pugi::xml_node nodo, const char* elemento, const char* atributo, const char* nombre) {
  return nodo.find_child_by_attribute(elemento, atributo, nombre).text().get();
}

// The sessions a converter wrote into the file.
std::vector<Registro> Escritos(interchange::Variante variante, const converters::DocumentoXML& doc) {
  std::vector<Registro> r;
  const bool yedra = variante == interchange::Variante::Yedra;
  const char* elemento = yedra ? "dato" : "salida";
  const char* atributo = yedra ? "nombre_dato" : "dato";
  const char* profesores =
      yedra ? "//grupo_datos[starts-with(@seq,'HORARIO_REGULAR_PROFESOR_')]" : "/SERVICIO/SALIDAS/listasal";
  const char* actividades = yedra ? "grupo_datos[starts-with(@seq,'ACTIVIDAD_')]" : "listasal[starts-with(@seq,'TRAMO_')]";
  for (const auto& p : doc.Arbol().select_nodes(profesores)) {
    const std::string empleado = Valor(p.node(), elemento, atributo, "X_EMPLEADO");
    for (const auto& a : p.node().select_nodes(actividades)) {
      auto dato = [&](const char* nombre) { return Valor(a.node(), elemento, atributo, nombre); };
      Tramo reloj{0, 0};
      if (yedra) reloj = {std::stoi(dato("N_HORINI")), std::stoi(dato("N_HORFIN"))};
      r.push_back({empleado, std::stoi(dato("N_DIASEMANA")), dato("X_TRAMO"), reloj});
    }
  }
  return r;
}

// The school with two frames (group 1B in frame 1), its sessions placed
// where they first fit. Its line of the indeterminate teacher gets PR3: the
// file is written per teacher.
void Escuela(bool medias) {
  const testsupport::FeaturesSchool escuela = testsupport::BuildFeaturesSchool(
      medias ? testsupport::FeaturesVariant::TwoFramesHalfHours : testsupport::FeaturesVariant::TwoFrames);
  std::strcpy(model::LineasAsig[escuela.lineaIndeterminada].PROF, "PR3");
  Periodos(medias);
  ASSERT_EQ(1, model::PrepararDatos());
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  testsupport::PlaceRingsWhereTheyFit();
}

// The main program's export of the model into the exchange tables of
// VTEMP, from empty working tables in the start folder inicio.
void Exportar(const std::string& inicio) {
  database::RecrearTabla(inicio, "NomAsg.dbf", database::EsquemaNomAsg());
  database::RecrearTabla(inicio, "grup.DBF", database::EsquemaGrup());
  database::RecrearTabla(inicio, "prof.dbf", database::EsquemaProf());
  database::RecrearTabla(inicio, "aula.DBF", database::EsquemaAula());
  database::RecrearTabla(inicio, "Soluc.dbf", database::EsquemaSoluc());
  platform::DbfDatabase trabajo(inicio), vtemp(platform::vtempFolder());
  interchange::ExportarIntercambio(trabajo, vtemp);
}

TEST(HorarioPorReloj, CadaSesionColocadaLlegaAlArchivoEnSuDiaYSuHora) {
  for (const bool medias : {true, false})
    for (const auto variante : {interchange::Variante::Yedra, interchange::Variante::Sauce}) {
      const bool yedra = variante == interchange::Variante::Yedra;
      SCOPED_TRACE(std::string(yedra ? "Yedra" : "Sauce") + (medias ? ", half hours" : ", whole hours"));
      convtest::Entorno e;
      Escuela(medias);
      const std::vector<Registro> referencia = Referencia();
      // Both frames, and in half-hour mode both halves of an hour, have
      // placed sessions.
      std::set<std::pair<int, int>> clases;
      for (int s = 0; s <= model::UltimaSesion; ++s)
        if (model::Sesiones[s].Linea >= 0 && model::Sesiones[s].Celda >= 0)
          clases.emplace(model::Sesiones[s].Marco, model::Sesiones[s].Celda % 2);
      EXPECT_EQ(clases.size(), medias ? 4u : 2u);

      std::string error;
      ASSERT_TRUE(interchange::EscribirTablasIntercambio(TablasDelSistema(variante), platform::vtempFolder(), &error))
          << error;
      Exportar(e.carpeta.path());

      const auto tablas = converters::LeerTablasNecesarias(
          platform::vtempFolder(), yedra ? converters::yedra::TablasImportacionYedra()
                                         : converters::sauce::TablasImportacionSauce());
      converters::DocumentoXML doc;
      ASSERT_TRUE(doc.Cargar(yedra ? TESALUMA_FIXTURES "/yedra/escuela.xml" : TESALUMA_FIXTURES "/sauce/escuela.xml",
                             nullptr));
      const std::vector<converters::SesionOmitida> omitidas =
          yedra ? converters::yedra::ConvertirAYedra(tablas, doc, "01/01/2025 8:00:00")
                : converters::sauce::ConvertirASauce(tablas, doc);
      EXPECT_EQ(omitidas.size(), 0u) << converters::MensajeSesionesOmitidas(omitidas);

      const std::vector<Registro> escritos = Escritos(variante, doc);
      EXPECT_EQ(Diferencia(ClavesPorDia(referencia), ClavesPorDia(escritos)), "") << "missing from the file";
      EXPECT_EQ(Diferencia(ClavesPorDia(escritos), ClavesPorDia(referencia)), "") << "written at another period";
      if (yedra) {
        EXPECT_EQ(Diferencia(Unir(referencia), Unir(escritos)), "") << "clock times missing from the file";
        EXPECT_EQ(Diferencia(Unir(escritos), Unir(referencia)), "") << "clock times written that are none";
        EXPECT_EQ(Minutos(escritos), Minutos(referencia));
      }
    }
}

// The administration system's file for the way there: a fixture of the
// system with the school's teachers (employee E<n>, abbreviation as in the
// school) and two day shapes of six periods (or as many as given) that are
// not the school's: J0 from 07:00 and J1 from 07:20, in periods of 50
// minutes, keyed "A-<n>" and "B-<n>".
std::string ArchivoDelSistema(bool yedra, int periodos = 6) {
  std::string xml = *platform::readWholeFile(yedra ? TESALUMA_FIXTURES "/yedra/escuela.xml"
                                                   : TESALUMA_FIXTURES "/sauce/escuela.xml");
  const std::string lista = yedra ? "grupo_datos" : "listasal";
  auto entrada = [&](const std::vector<std::string>& valores) {
    std::string e = "    <" + lista + ">";
    for (const std::string& v : valores) e += yedra ? "<dato>" + v + "</dato>" : "<salida>" + v + "</salida>";
    return e + "</" + lista + ">\n";
  };
  auto reemplazar = [&](const std::string& seq, const std::string& entradas) {
    const size_t desde = xml.find("<" + lista + " seq=\"" + seq + "\">");
    ASSERT_NE(desde, std::string::npos) << seq;
    const size_t abre = xml.find('\n', desde) + 1;
    xml.replace(abre, xml.find("  </" + lista + ">", abre) - abre, entradas);
  };
  std::string profesores, jornadas, tramos;
  for (int p = 0; p < model::NumProfesores; ++p) {
    const std::string abrev = model::Profesores[p].ABREV;
    if (abrev == "*") continue;
    profesores += yedra ? entrada({Empleado(p), "01/09/2020", "Dep", "APE" + abrev, "APE", "NOM", abrev})
                        : entrada({Empleado(p), "01/09/2020", "Nombre " + abrev, abrev});
  }
  for (int j = 0; j < 2; ++j) {
    const std::string jornada = "J" + std::to_string(j);
    jornadas += entrada({jornada, "Jornada " + jornada, "10/09/2024", "20/06/2025"});
    for (int h = 0; h < periodos; ++h) {
      const int desde = 7 * 60 + 20 * j + 50 * h;
      const std::string clave = std::string(j ? "B-" : "A-") + std::to_string(h + 1);
      auto hora = [](int m) { return std::to_string(m / 60) + ":" + (m % 60 < 10 ? "0" : "") + std::to_string(m % 60); };
      if (yedra) {
        tramos += entrada({clave, std::to_string(h + 1), std::to_string(desde), std::to_string(desde + 50), jornada});
      } else {
        tramos += "    <listasal><salida dato=\"CODIGO_SAUCE\">" + clave + "</salida><salida dato=\"NOMBRE\">" +
                  std::to_string(h + 1) + "</salida><salida dato=\"INICIO\">" + hora(desde) +
                  "</salida><salida dato=\"FIN\">" + hora(desde + 50) + "</salida><salida dato=\"ORDEN\">" +
                  std::to_string(h + 1) + "</salida><salida dato=\"CLAVE_JORNADA\">" + jornada +
                  "</salida></listasal>\n";
      }
    }
    // Yedra's file has one day shape.
    if (yedra) break;
  }
  reemplazar(yedra ? "EMPLEADOS" : "PROFESORES", profesores);
  reemplazar(yedra ? "JORNADAS_ESCOLARES" : "JORNADAS", jornadas);
  reemplazar(yedra ? "TRAMOS_HORARIOS" : "INTERVALOS", tramos);
  return xml;
}

// The frame dialog: selects the first n rows and goes on.
platform::ModalDriver ElegirJornadas(int n) {
  return [n](QDialog& d) {
    auto* lista = d.findChild<QListWidget*>("ListBox2");
    for (int i = 0; i < n; ++i) lista->item(i)->setSelected(true);
    d.findChild<QPushButton*>("BitBtnContinuar")->click();
    return d.result();
  };
}

// Whole-hour sessions as a merge of a whole-hour file leaves them in a
// half-hour timetable: a block of two half-hour members of frame 0 becomes
// one member of two half hours, once from an hour and once from its second
// half. Gives the starting cells of the blocks joined.
std::set<int> UnirBloquesDeDosMedias() {
  std::set<int> paridades;
  for (int s = 0; s < model::UltimaSesion; ++s) {
    model::TSesion& x = model::Sesiones[s];
    model::TSesion& siguiente = model::Sesiones[s + 1];
    if (x.Linea < 0 || x.Linea >= model::MaxLineasAsig || x.Celda < 0 || x.Marco != 0 || x.Longitud != 1 ||
        x.Ordinal != 0 || x.NumPartes != 2 || siguiente.Ordinal != 1 || siguiente.Celda != x.Celda + 1 ||
        paridades.count(x.Celda % 2))
      continue;
    paridades.insert(x.Celda % 2);
    x.Longitud = 2;
    x.NumPartes = 1;
    siguiente.Linea = model::SinValor;
  }
  return paridades;
}

std::string TextoCorto(const char* texto, int n) { return std::string(texto, static_cast<size_t>(n)); }

// The main program's reading of DIASHORAST in VTEMP gives the school's hours:
// as many as it has, in both frames, each from its start to the end of its
// last half.
void EsperarHorasDeLaEscuela(bool medias) {
  platform::DbfDatabase vtemp(platform::vtempFolder());
  const std::optional<interchange::TDiasHorasImportados> dias = interchange::LeerDiasHoras(vtemp);
  ASSERT_TRUE(dias);
  EXPECT_EQ(dias->numHoras, model::NumHoras);
  EXPECT_EQ(dias->dosMarcos, 1);
  for (int m = 0; m < 2; ++m)
    for (int h = 0; h < std::min(model::NumHoras, dias->numHoras); ++h) {
      const model::TFranjaMarco& hora = model::FranjasMarco[m][2 * h];
      const Tramo reloj{Reloj(m, 2 * h).first, Reloj(m, medias ? 2 * h + 1 : 2 * h).second};
      const auto& leida = dias->franjas[m][static_cast<size_t>(h)];
      EXPECT_EQ(leida.inicio.value_or("-") + " " + leida.duracion.value_or("-"),
                TextoCorto(hora.Inicio.Texto, hora.Inicio.Longitud) + " " + std::to_string(reloj.second - reloj.first))
          << "frame " << m << ", hour " << h + 1;
    }
}

// The whole way, with the tables the converters themselves leave: the
// administration system's file through the converter's import (rows for
// seven days; Yedra's all in frame 0, Sauce's in the frames of the day
// shapes chosen), the school's timetable exported by the main program, and
// the converter's way back. Every placed session reaches the file on its
// day, in its period's key and (Yedra) at its clock time, or is listed and
// the answer is 2: the sessions of a frame the administration system has no
// periods for have no key. The main program's import of the tables then
// gives the school's hours again.
TEST(HorarioPorReloj, IdaYVueltaConLasTablasQueDejanLosConvertidores) {
  struct Caso {
    const char* nombre;
    bool yedra;
    int jornadas;  // day shapes chosen (Sauce; Yedra's file has one)
  } const casos[] = {{"Yedra", true, 1}, {"Sauce, one day shape", false, 1}, {"Sauce, two day shapes", false, 2}};
  for (const bool medias : {false, true})
    for (const Caso& caso : casos) {
      SCOPED_TRACE(std::string(caso.nombre) + (medias ? ", half hours" : ", whole hours"));
      convtest::Entorno e;
      Escuela(medias);
      if (medias) EXPECT_EQ(UnirBloquesDeDosMedias(), (std::set<int>{0, 1}));
      const std::string xml = e.carpeta.file("centro.xml");
      ASSERT_TRUE(platform::writeFileAtomically(xml, ArchivoDelSistema(caso.yedra)));
      {
        platform::ScopedModalDriver dialogo(ElegirJornadas(caso.jornadas));
        ASSERT_TRUE(caso.yedra ? converters::yedra::ExportarYedra(xml, nullptr)
                               : converters::sauce::ExportarSauce(xml, nullptr))
            << testing::PrintToString(e.Mensajes());
      }
      Exportar(e.carpeta.path());

      // The key of frame m's hour h: the period of the day shape the
      // converter took for that frame.
      const std::vector<Registro> referencia = Referencia([&](int m, int h) {
        return m < caso.jornadas ? std::string(m ? "B-" : "A-") + std::to_string(h) : std::string();
      });
      std::vector<Registro> conClave;
      std::set<std::tuple<std::string, int, int, int>> sinClave;
      for (const Registro& r : referencia)
        if (r.clave.empty())
          sinClave.emplace(r.profesor, r.dia, r.marco, r.hora);
        else
          conClave.push_back(r);
      EXPECT_EQ(sinClave.empty(), caso.jornadas == 2);
      EXPECT_FALSE(conClave.empty());

      // Which sessions the converter leaves out, from the tables it reads.
      const auto tablas = converters::LeerTablasNecesarias(
          platform::vtempFolder(), caso.yedra ? converters::yedra::TablasImportacionYedra()
                                              : converters::sauce::TablasImportacionSauce());
      converters::DocumentoXML copia;
      ASSERT_TRUE(copia.Cargar(xml, nullptr));
      std::set<std::tuple<std::string, int, int, int>> omitidas;
      for (const converters::SesionOmitida& o : caso.yedra ? converters::yedra::ConvertirAYedra(tablas, copia, "")
                                                           : converters::sauce::ConvertirASauce(tablas, copia))
        omitidas.emplace(o.profesor, o.dia, std::stoi(o.marco), static_cast<int>(o.hora));
      EXPECT_EQ(omitidas, sinClave);

      e.ui->boxes.clear();
      const converters::FinConversion fin = caso.yedra ? converters::yedra::ImportarYedra(xml, nullptr)
                                                       : converters::sauce::ImportarSauce(xml, nullptr);
      EXPECT_EQ(fin, sinClave.empty() ? converters::FinConversion::Finalizada : converters::FinConversion::Parcial);
      const std::vector<std::string> mensajes = e.Mensajes();
      EXPECT_EQ(mensajes.size(), sinClave.empty() ? 0u : 1u);
      for (const std::string& m : mensajes) EXPECT_NE(m.find("no tiene clave (CODDIHO)"), std::string::npos) << m;
      converters::DocumentoXML resultado;
      ASSERT_TRUE(resultado.Cargar(converters::RutaResultado(xml), nullptr));
      const interchange::Variante variante = caso.yedra ? interchange::Variante::Yedra : interchange::Variante::Sauce;
      const std::vector<Registro> escritos = Escritos(variante, resultado);
      EXPECT_EQ(Diferencia(ClavesPorDia(conClave), ClavesPorDia(escritos)), "") << "missing from the file";
      EXPECT_EQ(Diferencia(ClavesPorDia(escritos), ClavesPorDia(conClave)), "") << "written at another period";
      if (caso.yedra) {
        EXPECT_EQ(Diferencia(Unir(conClave), Unir(escritos)), "") << "clock times missing from the file";
        EXPECT_EQ(Diferencia(Unir(escritos), Unir(conClave)), "") << "clock times written that are none";
        EXPECT_EQ(Minutos(escritos), Minutos(conClave));
      }

      // The main program reads the school's hours back.
      EsperarHorasDeLaEscuela(medias);
    }
}

// An administration system with two periods a day more than the school
// has: the school's export and its import give the school's hours back, not
// the system's last two periods as hours of their own (which overlap the
// school's: the system's day starts an hour earlier). An hour that a later
// export no longer writes is no hour of the table either.
TEST(HorarioPorReloj, ElSistemaConMasPeriodosQueLaEscuelaDevuelveLasHorasDeLaEscuela) {
  for (const bool medias : {false, true})
    for (const bool yedra : {true, false}) {
      SCOPED_TRACE(std::string(yedra ? "Yedra" : "Sauce") + (medias ? ", half hours" : ", whole hours"));
      convtest::Entorno e;
      Escuela(medias);
      const std::string xml = e.carpeta.file("centro.xml");
      ASSERT_TRUE(platform::writeFileAtomically(xml, ArchivoDelSistema(yedra, model::NumHoras + 2)));
      {
        platform::ScopedModalDriver dialogo(ElegirJornadas(1));
        ASSERT_TRUE(yedra ? converters::yedra::ExportarYedra(xml, nullptr)
                          : converters::sauce::ExportarSauce(xml, nullptr))
            << testing::PrintToString(e.Mensajes());
      }
      {
        // The converter's rows: seven days of the system's periods, frame 0.
        platform::DbfDatabase vtemp(platform::vtempFolder());
        const std::optional<interchange::TDiasHorasImportados> delSistema = interchange::LeerDiasHoras(vtemp);
        ASSERT_TRUE(delSistema);
        EXPECT_EQ(delSistema->numHoras, model::NumHoras + 2);
      }
      Exportar(e.carpeta.path());
      EsperarHorasDeLaEscuela(medias);

      // The school drops its last hour and exports the table again.
      --model::NumHoras;
      {
        platform::DbfDatabase vtemp(platform::vtempFolder());
        interchange::ActualizarDiasHoras(vtemp);
      }
      EsperarHorasDeLaEscuela(medias);
      ++model::NumHoras;
    }
}

}  // namespace
