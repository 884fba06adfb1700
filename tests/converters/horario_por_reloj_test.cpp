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
#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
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
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/modal.h"
#include "services/translation.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/table_bytes.h"
#include "tests/converters/entorno_convertidor.h"

namespace {

using convtest::Valor;
using interchange::TablasIntercambio;

// A span of minutes of a day.
using Tramo = std::pair<int, int>;

// The period tables: frame 0 hours of 60 minutes from 08:00 with a break
// of half an hour after the third; frame 1 hours of 55 minutes from 08:30.
// In half-hour mode each hour is split as the general parameters split it:
// frame 1's halves are of 27 and 28 minutes. With medianoche both frames'
// days end at midnight: frame 0's hours from 18:00 without a break, frame
// 1's from 24:00 less its hours.
void Periodos(bool medias, bool medianoche = false) {
  std::vector<int> inicios[2], duraciones[2];
  for (int h = 0; h < model::NumHoras; ++h) {
    inicios[0].push_back(medianoche ? 24 * 60 - 60 * (model::NumHoras - h) : 8 * 60 + 60 * h + (h >= 3 ? 30 : 0));
    duraciones[0].push_back(60);
    inicios[1].push_back(medianoche ? 24 * 60 - 55 * (model::NumHoras - h) : 8 * 60 + 30 + 55 * h);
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
// The keys of a group and of a subject, by their abbreviations.
std::string ClaveGrupo(const std::string& abrev) { return "U-" + abrev; }
std::string ClaveMateria(const std::string& abrev) { return "M-" + abrev; }
const char* const kTomaPosesion = "01/09/2020";

// The administration system's names of what a session is written under,
// each "" where the system has none: the period of a frame's hour, the keys
// of a group and of a subject by their abbreviations, and the post of a
// teacher by its abbreviation (employee key, a blank, date of taking up
// the post).
struct ClavesDelSistema {
  std::function<std::string(int, int)> tramo = Clave;
  std::function<std::string(const std::string&)> grupo = ClaveGrupo;
  // A subject's key by its abbreviation and the group's.
  std::function<std::string(const std::string&, const std::string&)> materia =
      [](const std::string& abrev, const std::string&) { return ClaveMateria(abrev); };
  std::function<std::string(const std::string&)> puesto = [](const std::string& abrev) {
    for (int p = 0; p < model::NumProfesores; ++p)
      if (abrev == model::Profesores[p].ABREV) return Empleado(p) + " " + kTomaPosesion;
    return std::string();
  };
};

// What a converter's import leaves in VTEMP for the school: its teachers
// with their employee keys, its groups and subject lines with their keys, the administration system's periods
// by the hour (seven days, both frames, times the export will replace) and,
// for Yedra, the school year's dates.
TablasIntercambio TablasDelSistema(interchange::Variante variante) {
  TablasIntercambio t = TablasIntercambio::ParaImportacion(variante);
  for (int p = 0; p < model::NumProfesores; ++p)
    t.Tabla(interchange::kPROFT)
        .Anadir()
        .Texto("ABREV", model::Profesores[p].ABREV)
        .Texto("X_EMPLEADO", Empleado(p))
        .Texto("F_TOMAPOS", kTomaPosesion);
  for (int g = 0; g < model::NumGrupos; ++g) {
    const std::string grupo = model::Grupos[g].ABREV;
    t.Tabla(interchange::kGRUPOST).Anadir().Texto("ABREV", grupo).Texto("CLAVE", ClaveGrupo(grupo));
    // A line of every subject for the group, with the subject's key.
    for (int a = 0; a < model::NumNombresAsig; ++a)
      t.Tabla(interchange::kASIGT)
          .Anadir()
          .Texto("CASIG", model::NombresAsig[a].ABREV)
          .Texto("CGRUP", grupo)
          .Texto("CLAVE", ClaveMateria(model::NombresAsig[a].ABREV));
  }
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

// One session in the administration system's file: the teacher's post
// (employee key and date of taking up the post), the day, the period's key,
// the group's and the subject's keys and, in Yedra, the minutes.
struct Registro {
  std::string empleado;
  int dia;
  std::string clave;
  std::string unidad, materia;
  Tramo reloj;
  // For a session that cannot be written: its teacher, frame and hour.
  std::string profesor;
  int marco = 0;
  int hora = 0;
};

// The placed sessions of the model, each with its teacher's post, its day,
// the period of its hour (of its frame and hour from 1), its group's and
// subject's keys, as the administration system names them, and its clock
// time.
std::vector<Registro> Referencia(const ClavesDelSistema& claves = {}) {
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
      const int g = x.GrupoReasignado >= 0 && x.GrupoReasignado < model::NumGrupos ? x.GrupoReasignado : x.Grupo;
      r.push_back({claves.puesto(model::Profesores[profesor].ABREV), x.Celda / celdasDia + 1,
                   claves.tramo(x.Marco, franja / 2 + 1), claves.grupo(model::Grupos[g].ABREV),
                   claves.materia(model::NombresAsig[x.NombreAsig].ABREV, model::Grupos[g].ABREV),
                   Reloj(x.Marco, franja),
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

using ClavesSesion = std::tuple<std::string, int, std::string, std::string, std::string>;
std::set<ClavesSesion> ClavesPorDia(const std::vector<Registro>& registros) {
  std::set<ClavesSesion> p;
  for (const Registro& r : registros) p.emplace(r.empleado, r.dia, r.clave, r.unidad, r.materia);
  return p;
}

// What a holds that b does not, one entry a line.
std::string Diferencia(const std::set<ClavesSesion>& a, const std::set<ClavesSesion>& b) {
  std::string d;
  for (const ClavesSesion& c : a)
    if (!b.count(c)) {
      const auto& [empleado, dia, clave, unidad, materia] = c;
      d += empleado + " day " + std::to_string(dia) + " period " + clave + " group " + unidad + " subject " +
           materia + "\n";
    }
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
    const std::string empleado =
        Valor(p.node(), elemento, atributo, "X_EMPLEADO") + " " + Valor(p.node(), elemento, atributo, "F_TOMAPOS");
    for (const auto& a : p.node().select_nodes(actividades)) {
      auto dato = [&](const char* nombre) { return Valor(a.node(), elemento, atributo, nombre); };
      Tramo reloj{0, 0};
      if (yedra) reloj = {std::stoi(dato("N_HORINI")), std::stoi(dato("N_HORFIN"))};
      r.push_back({empleado, std::stoi(dato("N_DIASEMANA")), dato("X_TRAMO"), dato("X_UNIDAD"),
                   dato(yedra ? "X_MATERIAOMG" : "X_MATERIAOMC"), reloj});
    }
  }
  return r;
}

// Every session of the reference is in the file under its teacher's post,
// on its day, at its period's, group's and subject's keys, and nothing else
// is; in Yedra, the same clock times too.
void CompararConReferencia(bool yedra, const std::vector<Registro>& referencia, const std::vector<Registro>& escritos) {
  EXPECT_EQ(Diferencia(ClavesPorDia(referencia), ClavesPorDia(escritos)), "") << "missing from the file";
  EXPECT_EQ(Diferencia(ClavesPorDia(escritos), ClavesPorDia(referencia)), "") << "written at another period";
  if (yedra) {
    EXPECT_EQ(Diferencia(Unir(referencia), Unir(escritos)), "") << "clock times missing from the file";
    EXPECT_EQ(Diferencia(Unir(escritos), Unir(referencia)), "") << "clock times written that are none";
    EXPECT_EQ(Minutos(escritos), Minutos(referencia));
  }
}

// The school with two frames (group 1B in frame 1) of horas hours a day,
// its sessions placed where they first fit. Its line of the indeterminate
// teacher gets PR3: the file is written per teacher. A school of more than
// six hours has a session of each frame at the last hour of the first day
// (where no ring goes first). With medianoche the days end at midnight
// (Periodos).
void Escuela(bool medias, int horas = 6, bool medianoche = false) {
  const testsupport::FeaturesSchool escuela = testsupport::BuildFeaturesSchool(
      medias ? testsupport::FeaturesVariant::TwoFramesHalfHours : testsupport::FeaturesVariant::TwoFrames);
  std::strcpy(model::LineasAsig[escuela.lineaIndeterminada].PROF, "PR3");
  model::NumHoras = horas;
  model::CalcularTramos();
  Periodos(medias, medianoche);
  ASSERT_EQ(1, model::PrepararDatos());
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  if (horas > 6)
    for (int marco = 0; marco < 2; ++marco) {
      bool puesta = false;
      for (int s = 0; s <= model::UltimaSesion && !puesta; ++s) {
        const model::TSesion& x = model::Sesiones[s];
        if (x.Linea < 0 || x.Linea >= model::MaxLineasAsig || x.Marco != marco || x.Siguiente != s) continue;
        model::ColocarSesion(s, model::CeldaDeDiaFranja(0, 2 * (horas - 1)));
        puesta = x.Celda != model::NoColocada && testsupport::CheckOccupancy();
        if (!puesta) model::QuitarSesion(s);
      }
      ASSERT_TRUE(puesta) << "frame " << marco;
    }
  testsupport::PlaceRingsWhereTheyFit();
}

// Empty working tables of the imports and exports in the start folder inicio.
void TablasDeTrabajo(const std::string& inicio) {
  database::RecrearTabla(inicio, "NomAsg.dbf", database::EsquemaNomAsg());
  database::RecrearTabla(inicio, "grup.DBF", database::EsquemaGrup());
  database::RecrearTabla(inicio, "prof.dbf", database::EsquemaProf());
  database::RecrearTabla(inicio, "aula.DBF", database::EsquemaAula());
  database::RecrearTabla(inicio, "asig.dbf", database::EsquemaAsig());
  database::RecrearTabla(inicio, "Soluc.dbf", database::EsquemaSoluc());
}

// The main program's export of the model into the exchange tables of
// VTEMP, from empty working tables in the start folder inicio.
void Exportar(const std::string& inicio) {
  TablasDeTrabajo(inicio);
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

      CompararConReferencia(yedra, referencia, Escritos(variante, doc));
    }
}

// A period of the administration system's file, its texts as the file
// writes them: Yedra's start and end in minutes from midnight, Sauce's as
// "H:MM", with its ORDEN.
struct PeriodoSistema {
  std::string clave, nombre, inicio, fin, orden, jornada;
};

// The administration system's file for the way there, as lists a test may
// damage: the fixture of the system with the school's teachers (employee
// E<n>, abbreviation as in the school), its groups and subjects (keys
// "U-<abbreviation>" and "M-<abbreviation>", named by their abbreviations,
// all in one course) and two day shapes of six periods that are not the
// school's: J0 from 07:00 and J1 from 07:20, in periods of 50 minutes,
// keyed "A-<n>" and "B-<n>". Teachers, groups, subjects and day shapes are
// their values in the file's order, and the file ends right after
// cortarTras when it is given.
// puestos holds the post (ClavesDelSistema::puesto) of each school
// teacher. Yedra's academic year ("2024/2025") is the first list of the
// file, its last, or none; anoLista, when given, is what that list holds.
// The rooms, the course and the tasks are the fixture's, as values.
struct Sistema {
  bool yedra = true;
  std::vector<std::vector<std::string>> profesores, grupos, materias, jornadas, aulas, cursos, tareas;
  std::vector<PeriodoSistema> periodos;
  std::string cortarTras;
  std::map<std::string, std::string> puestos;
  enum class Ano { Primero, Ultimo, Ninguno } ano = Ano::Primero;
  std::string anoLista;
  // The timetable's abbreviation of a subject key whose first entry's code
  // is not it: a code made apart from another's.
  std::map<std::string, std::string> abreviaturas;
};

std::string TextoHora(bool yedra, int minutos) {
  if (yedra) return std::to_string(minutos);
  return std::to_string(minutos / 60) + ":" + (minutos % 60 < 10 ? "0" : "") + std::to_string(minutos % 60);
}

Sistema SistemaDeLaEscuela(bool yedra, int periodos = 6) {
  Sistema s;
  s.yedra = yedra;
  for (int p = 0; p < model::NumProfesores; ++p) {
    const std::string abrev = model::Profesores[p].ABREV;
    if (abrev == "*") continue;
    s.profesores.push_back(yedra ? std::vector<std::string>{Empleado(p), kTomaPosesion, "Dep", "APE" + abrev, "APE",
                                                            "NOM", abrev}
                                 : std::vector<std::string>{Empleado(p), kTomaPosesion, "Nombre " + abrev, abrev});
    s.puestos[abrev] = Empleado(p) + " " + kTomaPosesion;
  }
  s.aulas = {yedra ? std::vector<std::string>{"A01", "Aula 1"} : std::vector<std::string>{"D1", "Aula 1", "A1"}};
  s.tareas = {yedra ? std::vector<std::string>{"A1", "513", "Horas lectivas del profesorado"}
                    : std::vector<std::string>{"281", "Guardia", "TGUARD", "N"}};
  // One course, the fixture's: Yedra's 101, Sauce's C1.
  s.cursos = {yedra ? std::vector<std::string>{"101", "1º ESO"}
                    : std::vector<std::string>{"C1", "1º ESO", "x", "ESO", "1"}};
  for (int g = 0; g < model::NumGrupos; ++g) {
    const std::string abrev = model::Grupos[g].ABREV;
    s.grupos.push_back({ClaveGrupo(abrev), abrev, yedra ? "101" : "C1"});
  }
  for (int a = 0; a < model::NumNombresAsig; ++a) {
    const std::string abrev = model::NombresAsig[a].ABREV;
    const std::string nombre = "Asignatura " + abrev;
    s.materias.push_back(yedra ? std::vector<std::string>{"101", ClaveMateria(abrev), nombre, abrev, "180"}
                               : std::vector<std::string>{ClaveMateria(abrev), nombre, abrev, "C1", "180"});
  }
  for (int j = 0; j < 2; ++j) {
    const std::string jornada = "J" + std::to_string(j);
    s.jornadas.push_back({jornada, "Jornada " + jornada, "10/09/2024", "20/06/2025"});
    for (int h = 0; h < periodos; ++h) {
      const int desde = 7 * 60 + 20 * j + 50 * h;
      s.periodos.push_back({std::string(j ? "B-" : "A-") + std::to_string(h + 1), std::to_string(h + 1),
                            TextoHora(yedra, desde), TextoHora(yedra, desde + 50), std::to_string(h + 1), jornada});
    }
  }
  return s;
}

// The subject key of a subject whose entries give it two: the way back
// cannot tell which of them a session is of.
const std::string kVariasClaves = "?";

// The keys the system gives the school: those of the groups and subjects
// its file lists (by the abbreviation each becomes), and the posts. A
// subject key is one subject of the timetable, whose abbreviation is the
// code of the key's first entry (or the one the case gives it); a subject's
// key for a group is that of the entries of the group's course.
ClavesDelSistema ClavesDe(const Sistema& s) {
  std::map<std::string, std::string> grupos, cursoDe, abreviaturaDe;
  std::map<std::pair<std::string, std::string>, std::string> materias;  // by abbreviation and course
  for (const auto& g : s.grupos) {
    grupos[g.at(1)] = g.at(0);
    cursoDe[g.at(1)] = g.at(2);
  }
  for (const auto& m : s.materias) {
    const std::string& clave = m.at(s.yedra ? 1 : 0);
    const auto dada = s.abreviaturas.find(clave);
    const std::string abrev =
        dada != s.abreviaturas.end() ? dada->second : abreviaturaDe.emplace(clave, m.at(s.yedra ? 3 : 2)).first->second;
    const auto [materia, nueva] = materias.emplace(std::pair{abrev, m.at(s.yedra ? 0 : 3)}, clave);
    if (!nueva && materia->second != clave) materia->second = kVariasClaves;
  }
  auto en = [](std::map<std::string, std::string> claves) {
    return [claves](const std::string& abrev) {
      const auto it = claves.find(abrev);
      return it == claves.end() ? std::string() : it->second;
    };
  };
  ClavesDelSistema c;
  c.grupo = en(grupos);
  c.materia = [materias, cursoDe](const std::string& abrev, const std::string& grupo) {
    const auto curso = cursoDe.find(grupo);
    if (curso == cursoDe.end()) return std::string();
    const auto it = materias.find({abrev, curso->second});
    return it == materias.end() ? std::string() : it->second;
  };
  c.puesto = en(s.puestos);
  return c;
}

// The school's last group in a second course (Yedra's offer 102, Sauce's
// C2), every subject listed again for it: entry i of the first course
// copied, then changed by cambiar.
void SegundoCurso(Sistema& s, const std::function<void(size_t, std::vector<std::string>&)>& cambiar) {
  const std::string curso = s.yedra ? "102" : "C2";
  s.cursos.push_back(s.yedra ? std::vector<std::string>{curso, "2º ESO"}
                             : std::vector<std::string>{curso, "2º ESO", "x", "ESO", "2"});
  s.grupos.back()[2] = curso;
  const size_t n = s.materias.size();
  for (size_t i = 0; i < n; ++i) {
    std::vector<std::string> otra = s.materias[i];
    otra[s.yedra ? 0 : 3] = curso;
    cambiar(i, otra);
    s.materias.push_back(otra);
  }
}

std::string Xml(const Sistema& s) {
  std::string xml = *platform::readWholeFile(s.yedra ? TESALUMA_FIXTURES "/yedra/escuela.xml"
                                                     : TESALUMA_FIXTURES "/sauce/escuela.xml");
  const std::string lista = s.yedra ? "grupo_datos" : "listasal";
  auto entrada = [&](const std::vector<std::string>& valores) {
    std::string e = "    <" + lista + ">";
    for (const std::string& v : valores) e += s.yedra ? "<dato>" + v + "</dato>" : "<salida>" + v + "</salida>";
    return e + "</" + lista + ">\n";
  };
  auto reemplazar = [&](const std::string& seq, const std::string& entradas) {
    const size_t desde = xml.find("<" + lista + " seq=\"" + seq + "\">");
    if (desde == std::string::npos) {
      ADD_FAILURE() << seq;
      return;
    }
    const size_t abre = xml.find('\n', desde) + 1;
    xml.replace(abre, xml.find("  </" + lista + ">", abre) - abre, entradas);
  };
  std::string profesores, grupos, materias, jornadas, tramos, aulas, cursos, tareas;
  for (const auto& a : s.aulas) aulas += entrada(a);
  for (const auto& t : s.tareas) tareas += entrada(t);
  for (const auto& c : s.cursos) cursos += entrada(c);
  for (const auto& p : s.profesores) profesores += entrada(p);
  for (const auto& g : s.grupos) grupos += entrada(g);
  for (const auto& m : s.materias) materias += entrada(m);
  for (const auto& j : s.jornadas) jornadas += entrada(j);
  for (const PeriodoSistema& p : s.periodos)
    tramos += s.yedra ? entrada({p.clave, p.nombre, p.inicio, p.fin, p.jornada})
                      : "    <listasal><salida dato=\"CODIGO_SAUCE\">" + p.clave + "</salida><salida dato=\"NOMBRE\">" +
                            p.nombre + "</salida><salida dato=\"INICIO\">" + p.inicio +
                            "</salida><salida dato=\"FIN\">" + p.fin + "</salida><salida dato=\"ORDEN\">" + p.orden +
                            "</salida><salida dato=\"CLAVE_JORNADA\">" + p.jornada + "</salida></listasal>\n";
  reemplazar(s.yedra ? "EMPLEADOS" : "PROFESORES", profesores);
  reemplazar(s.yedra ? "UNIDADES" : "GRUPOS", grupos);
  reemplazar("MATERIAS", materias);
  reemplazar(s.yedra ? "JORNADAS_ESCOLARES" : "JORNADAS", jornadas);
  reemplazar(s.yedra ? "TRAMOS_HORARIOS" : "INTERVALOS", tramos);
  reemplazar(s.yedra ? "DEPENDENCIAS" : "AULAS", aulas);
  reemplazar(s.yedra ? "CURSOS_DEL_CENTRO" : "CURSOS", cursos);
  reemplazar(s.yedra ? "ACTIVIDADES" : "TAREAS", tareas);
  if (s.yedra && !s.anoLista.empty()) reemplazar("ANNO_ACADEMICO", "    " + s.anoLista + "\n");
  if (s.yedra && s.ano != Sistema::Ano::Primero) {
    const size_t desde = xml.find("  <grupo_datos seq=\"ANNO_ACADEMICO\">");
    const std::string cierre = "  </grupo_datos>\n";
    const size_t hasta = xml.find(cierre, desde) + cierre.size();
    const std::string ano = xml.substr(desde, hasta - desde);
    xml.erase(desde, hasta - desde);
    if (s.ano == Sistema::Ano::Ultimo) xml.insert(xml.find(" </BLOQUE_DATOS>"), ano);
  }
  if (!s.cortarTras.empty()) {
    const size_t i = xml.find(s.cortarTras);
    if (i == std::string::npos)
      ADD_FAILURE() << s.cortarTras;
    else
      xml.resize(i + s.cortarTras.size());
  }
  return xml;
}

// Where the last character of a text lies, in lines and characters from 1:
// "línea 3, columna 12".
std::string UltimoCaracter(const std::string& utf8) {
  const size_t inicio = utf8.rfind('\n') + 1;  // 0 when there is none
  const QString ultima = QString::fromUtf8(utf8.substr(inicio));
  return "línea " + std::to_string(std::count(utf8.begin(), utf8.end(), '\n') + 1) + ", columna " +
         std::to_string(ultima.size());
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

// The administration system's file through its converter's own import, the
// first n day shapes chosen in the frame dialog.
bool Ida(bool yedra, const std::string& xml, int n) {
  platform::ScopedModalDriver dialogo(ElegirJornadas(n));
  return yedra ? converters::yedra::ExportarYedra(xml, nullptr) : converters::sauce::ExportarSauce(xml, nullptr);
}

// The bytes of every file in VTEMP, by name.
std::map<std::string, std::string> ArchivosDeVtemp() {
  std::map<std::string, std::string> archivos;
  for (const auto& f : std::filesystem::directory_iterator(platform::vtempFolder()))
    archivos[f.path().filename().string()] = platform::readWholeFile(f.path().string()).value();
  return archivos;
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
// seven days in the frames of the day shapes chosen), the school's
// timetable exported by the main program, and the converter's way back.
// Every placed session reaches the file under its teacher's post, on its
// day, at its period's, group's and subject's keys and (Yedra) at its clock
// time, or is listed and the answer is 2: the sessions of a frame the
// administration system has no periods for, of a group or of a subject it
// does not list, have no key. The main program's import of the tables then
// gives the school's hours again. The school is in the model; jornadas of
// the file's day shapes are chosen. When movida is given, one placed
// session of SOLUC is put on that day and hour after the export, as a
// table the main program did not write may hold it, and is listed for
// that reason (its SESIONES set to sesiones, its CODGRUPO to grupo, when
// they are given). When fila
// is given, the rows of DIASHORAST of that day and hour of frame 0 get that
// value in that field, and the sessions there are listed for its motivo
// (only by Yedra, when the field is one Sauce does not read). With
// exportacionAnterior DIASHORAST is as the main program's earlier exports
// left it: every row keeps its DIHO, also those that are not the school's,
// and a slot that ends at midnight ends at 00:00.
struct SesionMovida {
  int dia;
  double hora;
  converters::MotivoOmision motivo = converters::MotivoOmision::SinTramo;
  std::optional<double> sesiones = std::nullopt;
  const char* grupo = nullptr;
};
struct FilaDanada {
  int dia, hora;
  const char* campo;
  const char* valor;
  converters::MotivoOmision motivo = converters::MotivoOmision::SinTramo;
  bool soloYedra = false;
};
void IdaYVuelta(convtest::Entorno& e, const Sistema& sistema, int jornadas,
                std::optional<SesionMovida> movida = std::nullopt, std::optional<FilaDanada> fila = std::nullopt,
                bool exportacionAnterior = false) {
  const bool yedra = sistema.yedra;
  const std::string xml = e.carpeta.file("centro.xml");
  ASSERT_TRUE(platform::writeFileAtomically(xml, Xml(sistema)));
  ASSERT_TRUE(Ida(yedra, xml, jornadas)) << testing::PrintToString(e.Mensajes());
  {
    // The main program takes one room per room of the file: Yedra's by
    // its code, which the import refuses twice; Sauce's by its key, one
    // room listed again under it being one room, named as first listed.
    std::vector<std::string> salas, leidas;
    std::set<std::string> claves;
    for (const auto& a : sistema.aulas)
      if (yedra || a.at(0).empty() || claves.insert(a.at(0)).second) salas.push_back(platform::utf8ToCp1252(a.at(1)));
    platform::DbfDatabase vtemp(platform::vtempFolder());
    for (const interchange::TTablaTrabajo& tabla : interchange::PlanNombresRecursos(vtemp))
      if (tabla.nombre == "aula.DBF")
        for (const interchange::TFilaTrabajo& fila : tabla.filas) leidas.push_back(fila.Valor("NOMBRE"));
    EXPECT_EQ(leidas, salas);
    // Every line the main program takes is of a subject it takes, the one
    // of the line's key: two subjects of names that differ only in
    // capitals, or of codes that do, are two subjects, and so are two of
    // codes longer than the field that share its width.
    const ClavesDelSistema delSistema = ClavesDe(sistema);
    std::set<std::string> materias;
    for (const interchange::TTablaTrabajo& tabla : interchange::PlanNombresRecursos(vtemp))
      if (tabla.nombre == "NomAsg.dbf")
        for (const interchange::TFilaTrabajo& fila : tabla.filas) materias.insert(fila.Valor("ABREV"));
    const std::optional<interchange::TTablaTrabajo> lineas = interchange::PlanLineasIntercambio(vtemp);
    const std::optional<interchange::TablaIntercambio> asigt =
        interchange::LeerTablaIntercambio(platform::vtempFolder(), interchange::kASIGT);
    ASSERT_TRUE(lineas && asigt);
    ASSERT_EQ(lineas->filas.size(), asigt->filas.size());
    for (size_t i = 0; i < lineas->filas.size(); ++i) {
      const std::string asig = lineas->filas[i].Valor("ASIG");
      EXPECT_TRUE(materias.count(asig)) << "line " << i + 1 << " of no subject: " << asig;
      const std::string clave =
          delSistema.materia(platform::cp1252ToUtf8(asig), platform::cp1252ToUtf8(asigt->filas[i].Texto("CGRUP")));
      if (clave != kVariasClaves) EXPECT_EQ(clave, asigt->filas[i].Texto("CLAVE")) << "line " << i + 1 << ": " << asig;
    }
  }
  Exportar(e.carpeta.path());

  // The key of frame m's hour h: the period of the day shape the converter
  // took for that frame, when the shape has that many.
  std::map<std::string, int> periodos;
  for (const PeriodoSistema& p : sistema.periodos) ++periodos[p.jornada];
  ClavesDelSistema claves = ClavesDe(sistema);
  claves.tramo = [&](int m, int h) {
    return m < jornadas && h <= periodos["J" + std::to_string(m)] ? std::string(m ? "B-" : "A-") + std::to_string(h)
                                                                   : std::string();
  };
  const bool horasSinPeriodo = model::NumHoras > std::min(periodos["J0"], periodos["J1"]);
  const std::vector<Registro> referencia = Referencia(claves);
  // The sessions that cannot be written, by teacher, day, frame and hour,
  // with why: the slot is looked at first.
  std::vector<Registro> conClave;
  std::map<std::tuple<std::string, int, int, int>, converters::MotivoOmision> sinClave;
  for (const Registro& r : referencia) {
    std::optional<converters::MotivoOmision> motivo;
    if (r.clave.empty())
      motivo = converters::MotivoOmision::SinClave;
    else if (r.unidad.empty())
      // The export here appends no group (its working tables are empty):
      // GRUPOST does not hold a group the file does not list.
      motivo = converters::MotivoOmision::GrupoDesconocido;
    else if (r.materia.empty())
      motivo = converters::MotivoOmision::MateriaSinClave;
    else if (r.materia == kVariasClaves)
      motivo = converters::MotivoOmision::MateriaConVariasClaves;
    if (motivo)
      sinClave.emplace(std::make_tuple(r.profesor, r.dia, r.marco, r.hora), *motivo);
    else
      conClave.push_back(r);
  }
  EXPECT_FALSE(conClave.empty());
  // With one day shape, frame 1's sessions have no period, nor have those
  // of an hour past a shape's periods.
  EXPECT_EQ(std::any_of(sinClave.begin(), sinClave.end(),
                        [](const auto& s) { return s.second == converters::MotivoOmision::SinClave; }),
            jornadas < 2 || horasSinPeriodo);
  if (exportacionAnterior) {
    platform::DbfDatabase vtemp(platform::vtempFolder());
    platform::DbfCursor c(vtemp, "DIASHORAST");
    c.open();
    int devueltas = 0;
    for (c.first(); !c.eof(); c.next()) {
      c.edit();
      if (converters::RecortarTexto(c.text("DIHO")).empty()) {
        c.setText(c.fieldIndexChecked("DIHO"),
                  converters::RecortarTexto(c.text("DIA")) + converters::RecortarTexto(c.text("HORA")));
        ++devueltas;
      }
      if (converters::RecortarTexto(c.text("HORAHASTA")) == "24:00") c.setText(c.fieldIndexChecked("HORAHASTA"), "00:00");
      c.post();
    }
    c.close();
    ASSERT_GT(devueltas, 0);
  }
  if (movida) {
    // The first session of frame 0 that its teacher, day and hour name
    // alone goes to the day and hour given: the way back has no slot there
    // and lists it.
    platform::DbfDatabase vtemp(platform::vtempFolder());
    platform::DbfCursor c(vtemp, "SOLUC");
    c.open();
    bool hecho = false;
    for (c.first(); !c.eof() && !hecho; c.next()) {
      const std::string profesor = converters::RecortarTexto(c.text("PROF"));
      const int dia = static_cast<int>(c.asFloat("DIA")), hora = static_cast<int>(c.asFloat("HORA"));
      auto esta = [&](const Registro& r) {
        return r.profesor == profesor && r.dia == dia && r.marco == 0 && r.hora == hora;
      };
      if (dia == 0 || std::count_if(conClave.begin(), conClave.end(), esta) != 1) continue;
      c.edit();
      c.setInt(c.fieldIndexChecked("DIA"), movida->dia);
      c.setFloat(c.fieldIndexChecked("HORA"), movida->hora);
      if (movida->sesiones) c.setFloat(c.fieldIndexChecked("SESIONES"), *movida->sesiones);
      if (movida->grupo) c.setText(c.fieldIndexChecked("CODGRUPO"), movida->grupo);
      c.post();
      std::erase_if(conClave, esta);
      sinClave.emplace(std::make_tuple(profesor, movida->dia, 0, static_cast<int>(movida->hora)), movida->motivo);
      hecho = true;
    }
    c.close();
    ASSERT_TRUE(hecho);
  }
  if (fila) {
    platform::DbfDatabase vtemp(platform::vtempFolder());
    platform::DbfCursor c(vtemp, "DIASHORAST");
    c.open();
    int danadas = 0;
    for (c.first(); !c.eof(); c.next())
      if (converters::RecortarTexto(c.text("DIA")) == std::to_string(fila->dia) &&
          converters::RecortarTexto(c.text("HORA")) == std::to_string(fila->hora) &&
          converters::RecortarTexto(c.text("MARCO")) == "0") {
        c.edit();
        c.setText(c.fieldIndexChecked(fila->campo), fila->valor);
        c.post();
        ++danadas;
      }
    c.close();
    ASSERT_EQ(danadas, 1);
    auto alli = [&](const Registro& r) {
      return (yedra || !fila->soloYedra) && r.dia == fila->dia && r.marco == 0 && r.hora == fila->hora;
    };
    for (const Registro& r : conClave)
      if (alli(r)) sinClave.emplace(std::make_tuple(r.profesor, r.dia, r.marco, r.hora), fila->motivo);
    std::erase_if(conClave, alli);
  }

  // Which sessions the converter leaves out, from the tables it reads.
  const auto tablas = converters::LeerTablasNecesarias(
      platform::vtempFolder(),
      yedra ? converters::yedra::TablasImportacionYedra() : converters::sauce::TablasImportacionSauce());
  converters::DocumentoXML copia;
  ASSERT_TRUE(copia.Cargar(xml, nullptr));
  std::map<std::tuple<std::string, int, int, int>, converters::MotivoOmision> omitidas;
  const std::vector<converters::SesionOmitida> listadas = yedra ? converters::yedra::ConvertirAYedra(tablas, copia, "")
                                                                : converters::sauce::ConvertirASauce(tablas, copia);
  for (const converters::SesionOmitida& o : listadas)
    omitidas.emplace(std::make_tuple(o.profesor, static_cast<int>(o.dia), std::stoi(o.marco), static_cast<int>(o.hora)),
                     o.motivo);
  EXPECT_EQ(omitidas, sinClave);

  e.ui->boxes.clear();
  const converters::FinConversion fin =
      yedra ? converters::yedra::ImportarYedra(xml, nullptr) : converters::sauce::ImportarSauce(xml, nullptr);
  EXPECT_EQ(fin, sinClave.empty() ? converters::FinConversion::Finalizada : converters::FinConversion::Parcial);
  const std::vector<std::string> mensajes = e.Mensajes();
  EXPECT_EQ(mensajes, sinClave.empty() ? std::vector<std::string>{}
                                       : std::vector<std::string>{platform::cp1252ToUtf8(
                                             converters::MensajeSesionesOmitidas(listadas))});
  converters::DocumentoXML resultado;
  ASSERT_TRUE(resultado.Cargar(converters::RutaResultado(xml), nullptr));
  const interchange::Variante variante = yedra ? interchange::Variante::Yedra : interchange::Variante::Sauce;
  CompararConReferencia(yedra, conClave, Escritos(variante, resultado));
  // Yedra's academic year: the start of the file's "2024/2025", wherever
  // the file lists it.
  if (yedra) {
    EXPECT_EQ(Valor(resultado.Arbol().child("SERVICIO").child("BLOQUE_DATOS").find_child_by_attribute(
                        "grupo_datos", "seq", "ANNO_ACADEMICO"),
                    "dato", "nombre_dato", "C_ANNO"),
              "2024");
  }

  // The main program reads the school's hours back.
  EsperarHorasDeLaEscuela(model::MediasHoras);
}

// A file the import converts and the way back cannot write into: through
// the converter's import, the main program's export and the way back, which
// refuses it before anything is written, naming the file and the reason
// (motivo); no result file, and every exchange table as it was.
void VueltaRechazada(convtest::Entorno& e, const Sistema& sistema, const std::string& motivo) {
  const std::string xml = e.carpeta.file("centro.xml");
  ASSERT_TRUE(platform::writeFileAtomically(xml, Xml(sistema)));
  ASSERT_TRUE(Ida(sistema.yedra, xml, 2)) << testing::PrintToString(e.Mensajes());
  Exportar(e.carpeta.path());
  const std::map<std::string, std::string> antes = ArchivosDeVtemp();
  e.ui->boxes.clear();
  const converters::FinConversion fin = sistema.yedra ? converters::yedra::ImportarYedra(xml, nullptr)
                                                      : converters::sauce::ImportarSauce(xml, nullptr);
  EXPECT_EQ(fin, converters::FinConversion::Detenida);
  EXPECT_EQ(e.Mensajes(), std::vector<std::string>{"El archivo " + xml + " no se ha leído: " + motivo +
                                                   "\r\nNo se ha escrito ningún archivo."});
  EXPECT_FALSE(platform::findExistingNoCase(e.carpeta.path(), "ResultadoVantelcentro.xml"));
  EXPECT_EQ(ArchivosDeVtemp(), antes);
}

using testsupport::TablaEnBytes;

// The exchange tables the programs leave, damaged after the main program's
// export as a copy may be: each value a damaged SOLUC or DIASHORAST can
// hold is refused, or its sessions are listed with the answer 2, and never
// written in another slot with the answer 1. A session longer than the
// rest of its day, and in Yedra one whose slot ends before it starts, are
// listed. A session on a day or at an
// hour the school does not have (a sixth day of a five-day week, a seventh
// hour of a six-hour day where the administration system has eight
// periods) found the system's rows of that day and hour, which the
// converters leave and the main program's export does not name, and was
// written there with the answer 1, with one day shape chosen and with two;
// it is listed, also when the school's texts leave the day names empty;
// and a school day without a name is the school's. A day or an hour that is not whole (0.6 went to day 1,
// 0.75 to hour 1, and 0.4 was taken for an unplaced session), a table
// without a field the way back reads (SOLUC without HORA listed every
// session at hour 0), one cut short, a count of sessions below 1, a placed
// row given twice, and a period key that two hours of a day share (the
// sessions of both went out in one period, answer 1) are refused, naming the table's file and why, in Spanish, and saying that
// nothing was written: the result file is not written and every exchange
// table stays as it was.
TEST(HorarioPorReloj, UnaTablaDeIntercambioDanadaSeRechazaOSusSesionesSeListan) {
  using converters::MotivoOmision;
  struct Caso {
    const char* nombre;
    int periodos = 6;  // of each day shape of the administration system's file
    std::optional<SesionMovida> movida = std::nullopt;
    std::optional<FilaDanada> fila = std::nullopt;
    // A refusal: the table damaged, and its damage, which gives what the
    // message says is wrong.
    const char* tabla = nullptr;
    std::function<std::string(TablaEnBytes&)> danar = {};
    // Days (from 1) the school's texts leave without a name.
    std::vector<int> sinNombre = {};
    bool exportacionAnterior = false;  // IdaYVuelta's
  };
  // The first placed session of frame 0 in SOLUC.
  auto colocada = [](const TablaEnBytes& t) {
    for (int f = 0; f < t.Filas(); ++f)
      if (t.Valor(f, "DIA") != "0" && t.Valor(f, "MARCO") == "0") return f;
    ADD_FAILURE() << "no placed session";
    return 0;
  };
  // A session of SOLUC as the message names it.
  auto citada = [](const TablaEnBytes& t, int f) {
    auto numero = [](const std::string& texto) {
      const double d = std::stod(texto);
      char n[32];
      std::snprintf(n, sizeof n, "%g", d);
      return std::string(n);
    };
    std::string texto;
    const std::pair<const char*, const char*> campos[] = {
        {"profesor", "PROF"}, {"asignatura", "ASIG"}, {"grupo", "CODGRUPO"}};
    for (const auto& [nombre, campo] : campos)
      if (!t.Valor(f, campo).empty()) texto += (texto.empty() ? "" : ", ") + std::string(nombre) + " " + t.Valor(f, campo);
    texto += ", día " + numero(t.Valor(f, "DIA")) + ", hora " + numero(t.Valor(f, "HORA")) + ", marco " +
             t.Valor(f, "MARCO");
    return "(" + texto + ")";
  };
  // The next placed row of SOLUC, after row f, written over by row f with
  // one value changed (none when campo is null).
  auto copiada = [colocada, citada](const char* campo, const char* texto) {
    return [=](TablaEnBytes& t) {
      const int f = colocada(t);
      int g = f + 1;
      while (g < t.Filas() && t.Valor(g, "DIA") == "0") ++g;
      EXPECT_LT(g, t.Filas());
      t.CopiarFila(f, g);
      if (campo) t.Poner(g, campo, texto);
      return "las filas " + std::to_string(f + 1) + " y " + std::to_string(g + 1) + " dan la misma sesión, " +
             citada(t, f) + ": el archivo la recogería dos veces.";
    };
  };
  auto valor = [colocada](const char* campo, const char* texto, const std::string& debe) {
    return [=](TablaEnBytes& t) {
      const int f = colocada(t);
      t.Poner(f, campo, texto);
      return "fila " + std::to_string(f + 1) + ": el campo " + campo + " vale " + texto + "; " + debe;
    };
  };
  auto sinCampo = [](const char* campo) {
    return [=](TablaEnBytes& t) {
      t.Renombrar(campo, "OTRO");
      return "no tiene el campo " + std::string(campo) + ".";
    };
  };
  auto cortada = [](TablaEnBytes& t) {
    const int filas = t.Filas();
    t.Cortar();
    return "su cabecera anuncia " + std::to_string(filas) + " registros, pero el archivo está cortado y solo tiene " +
           std::to_string(filas - 1) + ".";
  };
  const std::string entero = "debe ser un número entero.";
  const std::string mayorQueCero = "debe ser un número entero mayor que 0.";
  const Caso casos[] = {
      {"a sixth day of a five-day week", 6, SesionMovida{6, 1, MotivoOmision::FueraDelHorario}},
      // A day's name told the school's rows: a school day without one was
      // taken for none of the school's and its sessions listed; with day 1
      // or every day unnamed every row was the school's again, and a
      // session on a sixth day was written there with the answer 1 (and
      // the main program read the administration's eight periods back as
      // hours).
      {.nombre = "a school day without a name", .sinNombre = {3}},
      {.nombre = "the first day without a name, a session on a sixth day",
       .periodos = 8,
       .movida = SesionMovida{6, 1, MotivoOmision::FueraDelHorario},
       .sinNombre = {1}},
      {.nombre = "no day with a name, a session on a sixth day",
       .periodos = 8,
       .movida = SesionMovida{6, 1, MotivoOmision::FueraDelHorario},
       .sinNombre = {1, 2, 3, 4, 5, 6, 7}},
      {"a seventh hour of a six-hour day, the system with eight periods", 8,
       SesionMovida{7, 7, MotivoOmision::FueraDelHorario}},
      {"a day outside the week", 6, SesionMovida{8, 1}},
      {"a negative day", 6, SesionMovida{-1, 1}},
      {"a negative hour", 6, SesionMovida{2, -1}},
      {"the half hour before the first", 6, SesionMovida{2, 0.5}},
      {"a slot's day that is not whole", 6, std::nullopt, FilaDanada{2, 3, "DIA", "2.5"}},
      {"a slot's hour that is not whole", 6, std::nullopt, FilaDanada{2, 3, "HORA", "3.25"}},
      {"a day that is not whole", 6, {}, {}, "SOLUC", valor("DIA", "0.6", entero)},
      {"a day that is not whole below one half", 6, {}, {}, "SOLUC", valor("DIA", "0.4", entero)},
      {"an hour that is not whole or half", 6, {}, {}, "SOLUC",
       valor("HORA", "0.75", "debe ser una hora entera o media (3 o 3.5).")},
      {"a count of sessions that is not whole", 6, {}, {}, "SOLUC", valor("SESIONES", "1.5", mayorQueCero)},
      // Each was written as one period, with the answer 1.
      {"a count of no sessions", 6, {}, {}, "SOLUC", valor("SESIONES", "0", mayorQueCero)},
      {"a negative count of sessions", 6, {}, {}, "SOLUC", valor("SESIONES", "-1", mayorQueCero)},
      // Written twice: two records of one session, the other session lost.
      {"a placed row written over the next", 6, {}, {}, "SOLUC", copiada(nullptr, nullptr)},
      // The copy in another room, or of another length, at the same start:
      // the repeat was asked of all nine values, and the session was
      // written twice with the answer 1.
      {"a placed row written over the next, in another room", 6, {}, {}, "SOLUC", copiada("AULA", "OTRA")},
      {"a placed row written over the next, of another length", 6, {}, {}, "SOLUC", copiada("SESIONES", "2")},
      // A copy of day 1's second hour placed first, with other times and
      // another period key: its sessions went out at the copy's time and
      // key with the answer 1.
      {"a slot given twice", 6, {}, {}, "DIASHORAST",
       [](TablaEnBytes& t) {
         const int f = testsupport::CopiarTramoDelante(t);
         t.Poner(0, "CODDIHO", "A-9");
         return "las filas 1 y " + std::to_string(f + 1) +
                " dan el mismo tramo, la hora 2 del día 1 en el marco 0: no se sabe cuál de ellas da su hora y su "
                "clave de tramo.";
       }},
      // Every session of the teacher went out under both posts.
      {"a teacher's abbreviation given to another row of PROFT", 6, {}, {}, "PROFT",
       [](TablaEnBytes& t) {
         const std::string abreviatura = t.Valor(0, "ABREV");
         t.Poner(1, "ABREV", abreviatura);
         return "las filas 1 y 2 dan la misma abreviatura de profesor, " + abreviatura +
                ": las sesiones de ese profesor se escribirían en los dos puestos.";
       }},
      // The main program's earlier exports left DIHO in the rows that are
      // not the school's: a session edited to a sixth day was written there
      // with the answer 1.
      {.nombre = "a sixth day of a five-day week, in the tables of an earlier export",
       .movida = SesionMovida{6, 1, MotivoOmision::FueraDelHorario},
       .exportacionAnterior = true},
      // Four hours from the fifth of six: written at the fifth hour (Yedra
      // to its end), answer 1, though the administration has periods past
      // the school's day.
      {"a session longer than the rest of its day", 8, SesionMovida{2, 5, MotivoOmision::PasaDelDia, 4}},
      // Listed as of a group without a key ("su grupo no tiene clave").
      {"a session of a group GRUPOST does not hold", 6,
       SesionMovida{2, 1, MotivoOmision::GrupoDesconocido, std::nullopt, "ZZ"}},
      // Yedra wrote the activity from 10:xx to 07:00 with the answer 1;
      // Sauce reads no times.
      {"a slot that ends before it starts", 6, std::nullopt,
       FilaDanada{2, 3, "HORAHASTA", "07:00", MotivoOmision::FinAntesDelInicio, true}},
      {"SOLUC without its HORA field", 6, {}, {}, "SOLUC", sinCampo("HORA")},
      {"SOLUC without its DIA field", 6, {}, {}, "SOLUC", sinCampo("DIA")},
      {"SOLUC cut short", 6, {}, {}, "SOLUC", cortada},
      {"DIASHORAST without its CODDIHO field", 6, {}, {}, "DIASHORAST", sinCampo("CODDIHO")},
      {"DIASHORAST without its HORA field", 6, {}, {}, "DIASHORAST", sinCampo("HORA")},
      {"DIASHORAST cut short", 6, {}, {}, "DIASHORAST", cortada},
      // The table layer's English came in brackets: "(header length beyond
      // the end of the file)".
      {"DIASHORAST whose header runs past the file", 6, {}, {}, "DIASHORAST",
       [](TablaEnBytes& t) {
         t.RomperCabecera();
         return std::string(
             "no es una tabla dBase que se pueda leer: su cabecera está dañada o el archivo es de otro tipo.");
       }},
      {"PROFT cut short", 6, {}, {}, "PROFT", cortada},
      // Frame 0's second hour given the first hour's key on every day.
      {"a period key two hours of a day share", 6, {}, {}, "DIASHORAST",
       [](TablaEnBytes& t) {
         std::map<std::string, std::pair<int, std::string>> primera;  // day -> row, key of hour 1
         for (int f = 0; f < t.Filas(); ++f)
           if (t.Valor(f, "MARCO") == "0" && t.Valor(f, "HORA") == "1")
             primera[t.Valor(f, "DIA")] = {f, t.Valor(f, "CODDIHO")};
         std::optional<std::string> motivo;
         for (int f = 0; f < t.Filas(); ++f)
           if (t.Valor(f, "MARCO") == "0" && t.Valor(f, "HORA") == "2") {
             const auto& [fila, clave] = primera.at(t.Valor(f, "DIA"));
             EXPECT_LT(fila, f);
             if (!motivo)
               motivo = "las filas " + std::to_string(fila + 1) + " y " + std::to_string(f + 1) +
                        " dan la misma clave de tramo, " + clave + ", a dos horas del día " + t.Valor(f, "DIA") +
                        " en el marco 0 (1 y 2): las sesiones de las dos horas irían al mismo tramo.";
             t.Poner(f, "CODDIHO", clave);
           }
         return motivo.value_or("");
       }},
  };
  for (const Caso& c : casos)
    for (const bool yedra : {true, false})
      for (const int jornadas : {1, 2}) {
        // Only the days and hours the school lacks depend on the frames.
        if (jornadas == 1 && !(c.movida && c.movida->motivo == MotivoOmision::FueraDelHorario)) continue;
        SCOPED_TRACE(std::string(c.nombre) + (yedra ? ", Yedra, " : ", Sauce, ") + std::to_string(jornadas) +
                     " day shape(s)");
        convtest::Entorno e;
        Escuela(false);
        ASSERT_EQ(model::NumDias, 5);
        ASSERT_EQ(model::NumHoras, 6);
        const Sistema sistema = SistemaDeLaEscuela(yedra, c.periodos);
        if (!c.tabla) {
          struct Nombres {
            char guardados[7][shell::LongPalabra];
            Nombres() { std::memcpy(guardados, shell::NombresDias, sizeof guardados); }
            ~Nombres() { std::memcpy(shell::NombresDias, guardados, sizeof guardados); }
          } nombres;
          for (const int d : c.sinNombre) shell::NombresDias[d - 1][0] = '\0';
          IdaYVuelta(e, sistema, jornadas, c.movida, c.fila, c.exportacionAnterior);
          continue;
        }
        const std::string xml = e.carpeta.file("centro.xml");
        ASSERT_TRUE(platform::writeFileAtomically(xml, Xml(sistema)));
        ASSERT_TRUE(Ida(yedra, xml, jornadas)) << testing::PrintToString(e.Mensajes());
        Exportar(e.carpeta.path());
        TablaEnBytes tabla(c.tabla);
        const std::string motivo = c.danar(tabla);
        tabla.Guardar();
        const std::map<std::string, std::string> antes = ArchivosDeVtemp();
        e.ui->boxes.clear();
        const converters::FinConversion fin =
            yedra ? converters::yedra::ImportarYedra(xml, nullptr) : converters::sauce::ImportarSauce(xml, nullptr);
        EXPECT_EQ(fin, converters::FinConversion::Detenida);
        EXPECT_EQ(e.Mensajes(), std::vector<std::string>{"La tabla de intercambio " + platform::vtempFolder() + "/" +
                                                         c.tabla + ".DBF no se ha leído: " + motivo +
                                                         "\r\nNo se ha escrito ningún archivo."});
        EXPECT_FALSE(platform::findExistingNoCase(e.carpeta.path(), "ResultadoVantelcentro.xml"));
        EXPECT_EQ(ArchivosDeVtemp(), antes);
      }
}

// The school with two frames, in whole and in half hours, through each
// converter with one day shape chosen and with two: each chosen shape is a
// frame of its own in both converters. Also with days that end at
// midnight, in the school and in the administration system's first day
// shape (from 19:00 to 24:00): the main program's export wrote the last
// slot's end as 0:00, and Yedra's way back listed every session in it as
// ending before it starts, with the answer 2. It ends at 24:00, 1440 in
// Yedra's minutes, also in the tables of an earlier export, which end it at
// 00:00.
TEST(HorarioPorReloj, IdaYVueltaConLasTablasQueDejanLosConvertidores) {
  for (const int medianoche : {0, 1, 2})  // 2: to midnight, in the tables of an earlier export
    for (const bool medias : {false, true})
      for (const bool yedra : {true, false})
        for (const int jornadas : {1, 2}) {
          SCOPED_TRACE(std::string(yedra ? "Yedra" : "Sauce") + ", " + std::to_string(jornadas) + " day shape(s), " +
                       (medias ? "half hours" : "whole hours") + (medianoche ? ", to midnight" : "") +
                       (medianoche == 2 ? ", an earlier export" : ""));
          convtest::Entorno e;
          Escuela(medias, 6, medianoche > 0);
          if (medias) {
            EXPECT_EQ(UnirBloquesDeDosMedias(), (std::set<int>{0, 1}));
          }
          Sistema sistema = SistemaDeLaEscuela(yedra);
          // The second shape from 19:10, in periods of 45 minutes: the
          // first still starts earlier, and is frame 0.
          if (medianoche)
            for (PeriodoSistema& p : sistema.periodos) {
              const bool primera = p.jornada == "J0";
              const int duracion = primera ? 50 : 45;
              const int desde = 19 * 60 + (primera ? 0 : 10) + duracion * (std::stoi(p.orden) - 1);
              p.inicio = TextoHora(yedra, desde);
              p.fin = TextoHora(yedra, desde + duracion);
            }
          IdaYVuelta(e, sistema, jornadas, std::nullopt, std::nullopt, medianoche == 2);
        }
}

// Two day shapes of different lengths chosen together: the first frame's of
// six periods and the second's of seven, and the other way round. The main
// program's import of the tables the converter leaves gives the day the
// longer shape's hours, and each frame its own periods at their hours: the
// second frame's seventh period was dropped without a word, the day having
// the first frame's six hours. The school's timetable of seven hours, with
// a session of each frame at the seventh, then goes back: the one of the
// longer shape's frame at that shape's seventh period, the other listed.
TEST(HorarioPorReloj, DosJornadasDeDistintosTramosSeImportanEnteras) {
  struct Restaurar {
    int horasFranjas = shell::HorasFranjas, cargado = shell::HorarioCargado;
    ~Restaurar() {
      shell::HorasFranjas = horasFranjas;
      shell::HorarioCargado = cargado;
    }
  } restaurar;
  auto hora = [](int minutos) {
    char texto[8];
    std::snprintf(texto, sizeof texto, "%02d:%02d", minutos / 60, minutos % 60);
    return std::string(texto);
  };
  for (const int larga : {1, 0})
    for (const bool yedra : {true, false}) {
      SCOPED_TRACE(std::string(yedra ? "Yedra" : "Sauce") + ", seven periods in frame " + std::to_string(larga));
      convtest::Entorno e;
      Escuela(false, 7);
      Sistema sistema = SistemaDeLaEscuela(yedra);
      const int desde = 7 * 60 + 20 * larga + 50 * 6;
      sistema.periodos.push_back({std::string(larga ? "B-" : "A-") + "7", "7", TextoHora(yedra, desde),
                                  TextoHora(yedra, desde + 50), "7", "J" + std::to_string(larga)});
      const std::string xml = e.carpeta.file("centro.xml");
      ASSERT_TRUE(platform::writeFileAtomically(xml, Xml(sistema)));
      ASSERT_TRUE(Ida(yedra, xml, 2)) << testing::PrintToString(e.Mensajes());

      TablasDeTrabajo(e.carpeta.path());
      e.ui->boxes.clear();
      {
        platform::DbfDatabase trabajo(e.carpeta.path()), vtemp(platform::vtempFolder());
        ASSERT_NO_THROW(interchange::ImportarTablasIntercambio(vtemp, trabajo));
      }
      EXPECT_EQ(model::NumHoras, 7);
      EXPECT_EQ(model::DosMarcos, 1);
      const std::vector<std::string> mensajes = e.Mensajes();
      ASSERT_EQ(mensajes.size(), 1u) << testing::PrintToString(mensajes);
      EXPECT_NE(mensajes[0].find("2 marcos horarios"), std::string::npos) << mensajes[0];
      for (int m = 0; m < 2; ++m)
        for (int h = 0; h < (m == larga ? 7 : 6); ++h) {
          const model::TFranjaMarco& franja = model::FranjasMarco[m][2 * h];
          EXPECT_EQ(TextoCorto(franja.Inicio.Texto, franja.Inicio.Longitud) + " " +
                        TextoCorto(franja.Duracion.Texto, franja.Duracion.Longitud),
                    hora(7 * 60 + 20 * m + 50 * h) + " 50")
              << "frame " << m << ", hour " << h + 1;
        }

      Escuela(false, 7);
      IdaYVuelta(e, sistema, 2);
    }
}

// A group and a subject that the timetable has and the administration
// system's file does not (a group split, a subject added in the timetable
// program): their sessions used to go out with an empty group or subject
// key while the answer was 1. Through each converter, in whole and in half
// hours, they are listed and left out, the answer is 2, and every other
// session is written at its own keys.
TEST(HorarioPorReloj, UnGrupoYUnaMateriaQueLaAdministracionNoTieneSeListan) {
  for (const bool medias : {false, true})
    for (const bool yedra : {true, false}) {
      SCOPED_TRACE(std::string(yedra ? "Yedra" : "Sauce") + (medias ? ", half hours" : ", whole hours"));
      convtest::Entorno e;
      Escuela(medias);
      Sistema sistema = SistemaDeLaEscuela(yedra);
      const auto quitar = [](std::vector<std::vector<std::string>>& lista, const std::string& clave) {
        const size_t antes = lista.size();
        std::erase_if(lista, [&](const std::vector<std::string>& v) { return std::count(v.begin(), v.end(), clave); });
        EXPECT_EQ(lista.size() + 1, antes) << clave;
      };
      quitar(sistema.grupos, ClaveGrupo("1A"));
      quitar(sistema.materias, ClaveMateria("TEC"));
      // Both have placed sessions.
      std::set<std::string> conSesiones;
      for (const Registro& r : Referencia())
        for (const std::string& clave : {r.unidad, r.materia})
          if (clave == ClaveGrupo("1A") || clave == ClaveMateria("TEC")) conSesiones.insert(clave);
      EXPECT_EQ(conSesiones.size(), 2u);
      IdaYVuelta(e, sistema, 2);
    }
}

// Administration files damaged in the ways the way back could not survive,
// through each converter's own import. A key that is missing, repeated,
// longer than its field or with a character the tables' code page lacks
// (cut or turned into '?', two keys become one), a day shape, period or
// ORDEN that gives no hour of its own or two hours that overlap, a number
// that is none, or a file that is no whole XML document, is refused with a
// message naming the file, the list and the entry (or the line and column),
// and every exchange table stays as it was, byte for byte. A file that can
// be laid out soundly is converted, what the user did not choose unchecked,
// and every session comes back at its own keys, or is listed when it has
// none the way back can tell; one the way back cannot write into (Yedra's
// without its academic year) is refused there.
TEST(HorarioPorReloj, UnArchivoDanadoSeRechazaOCadaSesionVuelveASuClave) {
  const std::array<const char*, 2> kProfesores{"EMPLEADOS", "PROFESORES"}, kTramos{"TRAMOS_HORARIOS", "INTERVALOS"},
      kJornadas{"JORNADAS_ESCOLARES", "JORNADAS"}, kGrupos{"UNIDADES", "GRUPOS"}, kMaterias{"MATERIAS", "MATERIAS"},
      kConvertido{nullptr, nullptr};
  struct Caso {
    const char* nombre;
    std::function<void(Sistema&)> danar;
    // What the message names first, Yedra's and Sauce's: the list of the
    // file, or what the file is not; nullptr: converted.
    std::array<const char*, 2> lista;
    int entrada;                       // the entry named, from 1; 0 for none
    std::array<std::string, 2> motivo;  // what the message says is wrong, Yedra's and Sauce's
    enum class Solo { No, Yedra, Sauce } solo = Solo::No;  // a case of one converter
    // Converted, the way back refuses the file saying this; empty: it writes it.
    std::string vuelta = {};
    // Converted, a placed session is put on this day and hour before the way back.
    std::optional<SesionMovida> movida = std::nullopt;
  };
  using Solo = Caso::Solo;
  auto igual = [](const std::string& m) { return std::array<std::string, 2>{m, m}; };
  const std::array<const char*, 2> kXmlRoto{"no es un documento XML válido", "no es un documento XML válido"};
  const std::string sinCodigo =
      " tiene caracteres que las tablas de intercambio (código 1252) no pueden guardar: se guardaría ";
  const std::string solapadas = ", que va antes en la jornada: las dos horas se solaparían.";
  const std::string cortada = ": cortada podría ser la de otra entrada.";
  const std::string anterior = ": el inicio debe ser anterior al fin, dentro del mismo día.";
  // The first two subjects under one key M-UNA, named a and b.
  auto unaClave = [](const char* a, const char* b) {
    return [=](Sistema& s) {
      const size_t clave = s.yedra ? 1 : 0, nombre = s.yedra ? 2 : 1;
      s.materias[0][clave] = s.materias[1][clave] = "M-UNA";
      s.materias[0][nombre] = a;
      s.materias[1][nombre] = b;
    };
  };
  const Caso casos[] = {
      {"employee key missing", [](Sistema& s) { s.profesores[1][0] = ""; }, kProfesores, 2,
       igual("la clave del empleado está vacía.")},
      {"employee key twice", [](Sistema& s) { s.profesores[0][0] = s.profesores[1][0] = "E-UNO"; }, kProfesores, 2,
       igual("la clave del empleado \"E-UNO\" (toma de posesión 01/09/2020) es también la de la entrada 1.")},
      {"employee keys that the field would cut to one",
       [](Sistema& s) {
         s.profesores[0][0] = "E-12345678-A";
         s.profesores[1][0] = "E-12345678-B";
       },
       kProfesores, 1,
       igual("la clave del empleado \"E-12345678-A\" tiene 12 caracteres y el campo X_EMPLEADO de PROFT guarda 10" +
             cortada)},
      {"period key missing", [](Sistema& s) { s.periodos[2].clave = ""; }, kTramos, 3,
       {"la clave del tramo está vacía.", "la clave del intervalo está vacía."}},
      {"period key twice", [](Sistema& s) { s.periodos[3].clave = "A-3"; }, kTramos, 4,
       {"la clave del tramo \"A-3\" es también la de la entrada 3.",
        "la clave del intervalo \"A-3\" es también la de la entrada 3."}},
      {"period keys that the field would cut to one",
       [](Sistema& s) {
         s.periodos[0].clave = "PERIODO-A-01";
         s.periodos[1].clave = "PERIODO-A-02";
       },
       kTramos, 1,
       {"la clave del tramo \"PERIODO-A-01\" tiene 12 caracteres y el campo CODDIHO de DIASHORAST guarda 10" + cortada,
        "la clave del intervalo \"PERIODO-A-01\" tiene 12 caracteres y el campo CODDIHO de DIASHORAST guarda 10" +
            cortada}},
      {"group key twice", [](Sistema& s) { s.grupos[1][0] = s.grupos[0][0]; }, kGrupos, 2,
       {"la clave de la unidad \"U-1A\" es también la de la entrada 1.",
        "la clave del grupo \"U-1A\" es también la de la entrada 1."}},
      {"day shape key longer than its field",
       [](Sistema& s) {
         s.jornadas[0][0] = "JORNADA-CERO";
         for (auto& p : s.periodos)
           if (p.jornada == "J0") p.jornada = "JORNADA-CERO";
       },
       kJornadas, 1,
       {"la clave de la jornada escolar \"JORNADA-CERO\" tiene 12 caracteres y el campo MARCOXML de DIASHORAST guarda 10" +
            cortada,
        "la clave de la jornada \"JORNADA-CERO\" tiene 12 caracteres y el campo MARCOXML de DIASHORAST guarda 10" +
            cortada}},
      {"a chosen day shape's key given again to a shape not chosen",
       [](Sistema& s) { s.jornadas.push_back({"J0", "Otra", "10/09/2024", "20/06/2025"}); }, kJornadas, 3,
       {"la clave de la jornada escolar \"J0\" es también la de la entrada 1.",
        "la clave de la jornada \"J0\" es también la de la entrada 1."}},
      {"every period in a day shape the file does not list",
       [](Sistema& s) {
         for (auto& p : s.periodos) p.jornada = "J9";
       },
       kJornadas, 1,
       {"la jornada escolar elegida no tiene ningún tramo en TRAMOS_HORARIOS.",
        "la jornada elegida no tiene ningún intervalo en INTERVALOS."}},
      {"no periods", [](Sistema& s) { s.periodos.clear(); }, kJornadas, 1,
       {"la jornada escolar elegida no tiene ningún tramo en TRAMOS_HORARIOS.",
        "la jornada elegida no tiene ningún intervalo en INTERVALOS."}},
      {"no day shapes", [](Sistema& s) { s.jornadas.clear(); }, kJornadas, 0,
       {"no hay ninguna jornada escolar, y sin ella no se pueden recoger los tramos horarios.",
        "no hay ninguna jornada, y sin ella no se pueden recoger los intervalos horarios."}},
      {"start that is no number", [](Sistema& s) { s.periodos[0].inicio = s.yedra ? "7:00" : "7:o0"; }, kTramos, 1,
       {"el inicio \"7:00\" no es un número entero.", "el inicio \"7:o0\" no es una hora del día (HH:MM)."}},
      {"end that is no number", [](Sistema& s) { s.periodos[1].fin = s.yedra ? "8h" : "8"; }, kTramos, 2,
       {"el fin \"8h\" no es un número entero.", "el fin \"8\" no es una hora del día (HH:MM)."}},
      // The message quoted it as "?:00" ("???").
      {"a start in full-width digits",
       [](Sistema& s) { s.periodos[0].inicio = s.yedra ? "\uFF14\uFF12\uFF10" : "\uFF17:00"; }, kTramos, 1,
       {"el inicio \"&#xFF14;&#xFF12;&#xFF10;\" no es un número entero.",
        "el inicio \"&#xFF17;:00\" no es una hora del día (HH:MM)."}},
      // Read as 07:00 once, and kept as "0730" for the main program.
      {"a start without its colon", [](Sistema& s) { s.periodos[0].inicio = "730"; }, kTramos, 1,
       igual("el inicio \"730\" no es una hora del día (HH:MM)."), Solo::Sauce},
      // The way back wrote both subjects' sessions under the one key.
      {"a subject key given to another subject", unaClave("Matemáticas", "Música"), kMaterias, 2, igual("la clave de la materia \"M-UNA\" es también la de la entrada 1, de otro nombre: "
                           "\"Matemáticas\" allí y \"Música\" aquí.")},
      // Names that differ in an accent or a doubled blank inside: the
      // message quoted the first entry's name alone, and the difference
      // could not be seen.
      {"two subject names under one key that differ in an accent", unaClave("Matemáticas", "Matematicas"),
       kMaterias, 2, igual("la clave de la materia \"M-UNA\" es también la de la entrada 1, de otro nombre: "
                           "\"Matemáticas\" allí y \"Matematicas\" aquí.")},
      {"two subject names under one key that differ in a doubled blank",
       unaClave("Educación física", "Educación  física"), kMaterias, 2, igual("la clave de la materia \"M-UNA\" es también la de la entrada 1, de otro nombre: "
                           "\"Educación física\" allí y \"Educación  física\" aquí.")},
      // Both names were stored as "Matemáticas ?" and taken as one: the
      // sessions of both subjects went out under the one key.
      {"two subject names under one key that differ in characters the code page lacks",
       unaClave("Matemáticas \u0141", "Matemáticas \u0118"), kMaterias, 2, igual("la clave de la materia \"M-UNA\" es también la de la entrada 1, de otro nombre: "
                           "\"Matemáticas &#x141;\" allí y \"Matemáticas &#x118;\" aquí.")},
      {"two room names under one key that differ in characters the code page lacks",
       [](Sistema& s) {
         s.aulas.push_back({"D7", "Gimnasio \u0141", "GIM1"});
         s.aulas.push_back({"D7", "Gimnasio \u0118", "GIM2"});
       },
       {nullptr, "AULAS"}, 3,
       {"", "la clave del aula \"D7\" es también la de la entrada 2, de otro nombre: \"Gimnasio &#x141;\" allí y \"Gimnasio &#x118;\" "
        "aquí."},
       Solo::Sauce},
      // Yedra writes a session's room as its abbreviation, which the code
      // taken before made "a011"; Sauce wrote the gym's sessions under the
      // classroom's key.
      {"a room key given to another room",
       [](Sistema& s) {
         s.aulas.push_back(s.yedra ? std::vector<std::string>{"a01", "Gimnasio"}
                                   : std::vector<std::string>{"D1", "Gimnasio", "GIM"});
       },
       {"DEPENDENCIAS", "AULAS"}, 2,
       {"la clave de la dependencia \"a01\" es también la de la entrada 1.",
        "la clave del aula \"D1\" es también la de la entrada 1, de otro nombre: \"Aula 1\" allí y \"Gimnasio\" "
        "aquí."}},
      // Cut to "DEPENDEN01" for the timetable and the way back.
      {"a room code longer than its field", [](Sistema& s) { s.aulas[0][0] = "DEPENDENCIA01"; },
       {"DEPENDENCIAS", "AULAS"}, 1,
       igual("la clave de la dependencia \"DEPENDENCIA01\" tiene 13 caracteres y el campo ABREV de AULAT guarda 10" +
             cortada),
       Solo::Yedra},
      // The sessions of both tasks went out under the one key.
      {"a task key given to another task",
       [](Sistema& s) {
         s.tareas.push_back(s.yedra ? std::vector<std::string>{"A2", "513", "Guardia"}
                                    : std::vector<std::string>{"281", "Biblioteca", "TBIBLIO", "N"});
       },
       {"ACTIVIDADES", "TAREAS"}, 2,
       {"la clave de la actividad \"513\" es también la de la entrada 1, de otro nombre: \"Horas lectivas del "
        "profesorado\" allí y \"Guardia\" aquí.",
        "la clave de la tarea \"281\" es también la de la entrada 1, de otro nombre: \"Guardia\" allí y \"Biblioteca\" aquí."}},
      // The second course's groups took the first one's level and studies.
      {"a course key given to another course",
       [](Sistema& s) {
         std::vector<std::string> otro = s.cursos[0];
         otro[1] = "2º ESO";
         s.cursos.push_back(otro);
       },
       {"CURSOS_DEL_CENTRO", "CURSOS"}, 2,
       {"la clave del curso \"101\" es también la de la entrada 1, de otro nombre: \"1º ESO\" allí y \"2º ESO\" aquí.",
        "la clave del curso \"C1\" es también la de la entrada 1, de otro nombre: \"1º ESO\" allí y \"2º ESO\" "
        "aquí."}},
      // Converted with the answer 1, after a time that grew with the square
      // of the subjects; the main program then refused the tables.
      {"more subjects than the main program takes",
       [](Sistema& s) {
         for (int i = static_cast<int>(s.materias.size()); i <= 4000; ++i) {
           const std::string n = std::to_string(i);
           s.materias.push_back(s.yedra ? std::vector<std::string>{"101", "M-X" + n, "Materia " + n, "X" + n, "60"}
                                        : std::vector<std::string>{"M-X" + n, "Materia " + n, "X" + n, "C1", "60"});
         }
       },
       kMaterias, 4001,
       igual("con esta entrada la tabla ASIGNOMT (nombres de asignaturas y actividades) tendría 4001 filas, y "
             "Tesaluma admite 4000 como máximo.")},
      {"weekly length that is no number", [](Sistema& s) { s.materias[0][4] = "3h"; }, kMaterias, 1,
       igual("la carga semanal en minutos \"3h\" no es un número entero.")},
      {"ORDEN that is no number", [](Sistema& s) { s.periodos[0].orden = "x"; }, kTramos, 1,
       igual("el ORDEN \"x\" no es un número entero."), Solo::Sauce},
      // The interval's end written twice, the second "FIN" within the value.
      {"an interval with two ends",
       [](Sistema& s) { s.periodos[1].fin += "</salida><salida dato=\"FIN\">9:40"; }, kTramos, 2,
       igual("el valor FIN está más de una vez."), Solo::Sauce},
      {"ORDEN twice in a day shape", [](Sistema& s) { s.periodos[1].orden = "1"; }, kTramos, 2,
       igual("el ORDEN 1 es también el de la entrada 1, de la misma jornada."), Solo::Sauce},
      {"start after its end", [](Sistema& s) { std::swap(s.periodos[2].inicio, s.periodos[2].fin); }, kTramos, 3,
       igual("el tramo empieza a las 09:30 y termina a las 08:40" + anterior)},
      // Converted with the answer 1; the main program then refused the
      // tables, since it keeps a period's length in three digits. The day
      // shape's other periods follow it.
      {"a period longer than the main program takes",
       [](Sistema& s) {
         for (int h = 0; h < 6; ++h) {
           s.periodos[h].inicio = TextoHora(s.yedra, h ? 1000 + 50 * (h - 1) : 0);
           s.periodos[h].fin = TextoHora(s.yedra, 1000 + 50 * h);
         }
       },
       kTramos, 1,
       igual("el tramo empieza a las 00:00 y termina a las 16:40: dura 1000 minutos, y Tesaluma admite 999 como "
             "máximo.")},
      {"period across midnight",
       [](Sistema& s) {
         s.periodos[5].inicio = s.yedra ? "1410" : "23:30";
         s.periodos[5].fin = s.yedra ? "30" : "0:30";
       },
       kTramos, 6, igual("el tramo empieza a las 23:30 y termina a las 00:30" + anterior)},
      {"period keys with a character the tables' code page lacks",
       [](Sistema& s) {
         for (auto& p : s.periodos)
           if (p.jornada == "J0") p.clave = "T\u0141" + p.nombre;
       },
       kTramos, 1,
       {"la clave del tramo \"T&#x141;1\"" + sinCodigo + "\"T?1\", que podría ser la de otra entrada.",
        "la clave del intervalo \"T&#x141;1\"" + sinCodigo + "\"T?1\", que podría ser la de otra entrada."}},
      {"two period keys that differ in a character the code page lacks",
       [](Sistema& s) {
         s.periodos[0].clave = "T\u01411";
         s.periodos[1].clave = "T\u01181";
       },
       kTramos, 1,
       {"la clave del tramo \"T&#x141;1\"" + sinCodigo + "\"T?1\", que podría ser la de otra entrada.",
        "la clave del intervalo \"T&#x141;1\"" + sinCodigo + "\"T?1\", que podría ser la de otra entrada."}},
      {"employee key with a character the code page lacks", [](Sistema& s) { s.profesores[1][0] = "E\u014100"; },
       kProfesores, 2,
       igual("la clave del empleado \"E&#x141;00\"" + sinCodigo + "\"E?00\", que podría ser la de otra entrada.")},
      {"two periods of a day shape with one start",
       [](Sistema& s) {
         s.periodos[1].inicio = s.periodos[0].inicio;
         s.periodos[1].fin = s.periodos[0].fin;
       },
       kTramos, 2, igual("el tramo empieza a las 07:00, antes de que termine a las 07:50 el de la entrada 1 (A-1)" +
                         solapadas)},
      {"ORDEN against the clock", [](Sistema& s) { std::swap(s.periodos[0].orden, s.periodos[1].orden); }, kTramos, 1,
       igual("el tramo empieza a las 07:00, antes de que termine a las 08:40 el de la entrada 2 (A-2)" + solapadas),
       Solo::Sauce},
      {"a file that breaks off", [](Sistema& s) { s.cortarTras = s.yedra ? "<dato>A-3</dato>" : ">A-3</salida>"; },
       kXmlRoto, 0, igual("las etiquetas de apertura y cierre no se corresponden")},
      // Converted: nothing the way back needs is missing.
      {"a period of a day shape the file does not list",
       [](Sistema& s) { s.periodos.push_back({"X-1", "1", TextoHora(s.yedra, 420), TextoHora(s.yedra, 470), "1", "J9"}); },
       kConvertido, 0, {}},
      {"ORDEN with leading zeros, the file in another order",
       [](Sistema& s) {
         std::reverse(s.periodos.begin(), s.periodos.begin() + 6);
         for (auto& p : s.periodos) p.orden = "0" + p.orden;
       },
       kConvertido, 0, {}, Solo::Sauce},
      {"ORDEN past 40",
       [](Sistema& s) {
         for (auto& p : s.periodos) p.orden = std::to_string(40 + std::stoi(p.orden));
       },
       kConvertido, 0, {}, Solo::Sauce},
      {"a day shape not chosen with a key longer than its field and a period that ends before it starts",
       [](Sistema& s) {
         s.jornadas.push_back({"JORNADA-NOCTURNA", "Nocturna", "10/09/2024", "20/06/2025"});
         s.periodos.push_back({"NOCTURNO-LARGO-1", "1", TextoHora(s.yedra, 22 * 60), TextoHora(s.yedra, 21 * 60), "1",
                               "JORNADA-NOCTURNA"});
       },
       kConvertido, 0, {}},
      // One subject in two courses, under its one key.
      {"a subject listed again under its key in another course",
       [](Sistema& s) {
         std::vector<std::string> otra = s.materias[0];
         otra[s.yedra ? 0 : 3] = s.yedra ? "102" : "C2";
         s.materias.push_back(otra);
       },
       kConvertido, 0, {}},
      // A second subject of the course that the timetable cannot tell from
      // the first (of the same name and code) under another key: the way
      // back wrote the sessions of both under the key of the first line of
      // their subject and group. Sauce's are listed; in Yedra another key
      // of one offer is another subject, its code made apart.
      {"a subject of the timetable given lines under two keys",
       [](Sistema& s) {
         std::vector<std::string> otra = s.materias[0];
         otra[s.yedra ? 1 : 0] = "M-OTRA";
         if (s.yedra) s.abreviaturas["M-OTRA"] = otra[3] + "1";
         s.materias.push_back(otra);
       },
       kConvertido, 0, {}},
      // Offer 101 lists "Música" M10 and "MÚSICA" M30, both of code MUS:
      // Yedra took them for one subject in two offers, its lines under two
      // keys, and the way back listed its sessions. Two keys of one offer
      // are two subjects, each with its own lines, the second's code made
      // apart. Sauce takes a code with its name for one subject whatever
      // the key: its sessions are listed, and the second subject of the
      // school has no line.
      {"two keys of one offer with one code, their names differing only in capitals",
       [](Sistema& s) {
         const size_t nombre = s.yedra ? 2 : 1, codigo = s.yedra ? 3 : 2;
         s.materias[0][nombre] = "Música";
         s.materias[1][nombre] = "MÚSICA";
         s.materias[1][codigo] = s.materias[0][codigo];
         if (s.yedra) {
           const std::string aparte = s.materias[0][codigo] + "1";
           s.abreviaturas[s.materias[1][1]] = aparte;
           std::strcpy(model::NombresAsig[1].ABREV, aparte.c_str());
         }
       },
       kConvertido, 0, {}},
      // Another subject under another key with a code taken: Sauce gave it
      // no row, its lines the first subject's code, and the main program
      // showed them as that subject (the way back then listed both
      // subjects' sessions). It is a subject of its own, its code made
      // apart.
      {"a subject of another name under a code taken",
       [](Sistema& s) {
         std::vector<std::string> otra = s.materias[0];
         otra[s.yedra ? 1 : 0] = "M-OTRA";
         otra[s.yedra ? 2 : 1] = "Otra asignatura";
         s.abreviaturas["M-OTRA"] = otra[s.yedra ? 3 : 2] + "1";
         s.materias.push_back(otra);
       },
       kConvertido, 0, {}},
      // MATEMATICAS1 and MATEMATICAS2: Sauce gave the second its own row,
      // MATEMATIC1, and its lines the code the field kept, MATEMATICA: the
      // main program showed them as the first subject, with the answer 1.
      {"two codes longer than the field that share its width",
       [](Sistema& s) {
         for (int a = 0; a < 2; ++a) {
           std::vector<std::string>& m = s.materias[static_cast<size_t>(a)];
           m[s.yedra ? 3 : 2] = "MATEMATICAS" + std::to_string(a + 1);
           const std::string abrev = a == 0 ? "MATEMATICA" : "MATEMATIC1";
           s.abreviaturas[m[s.yedra ? 1 : 0]] = abrev;
           std::strcpy(model::NombresAsig[a].ABREV, abrev.c_str());
         }
       },
       kConvertido, 0, {}},
      // Sauce gave the key a second subject, of the second code, and the
      // second course's lines went under it (Yedra kept the key's code).
      {"a subject listed again under its key in another course with another code",
       [](Sistema& s) {
         SegundoCurso(s, [&](size_t i, std::vector<std::string>& m) {
           if (i == 0) m[s.yedra ? 3 : 2] += "B";
         });
       },
       kConvertido, 0, {}},
      // Yedra compared the name byte for byte: the second offer's
      // "ASIGNATURA ..." became a subject of a code the file never gave.
      {"a subject under another key in another course, its name in capitals",
       [](Sistema& s) {
         SegundoCurso(s, [&](size_t i, std::vector<std::string>& m) {
           m[s.yedra ? 1 : 0] += "-2";
           if (i == 0) m[s.yedra ? 2 : 1] = QString::fromStdString(m[s.yedra ? 2 : 1]).toUpper().toStdString();
         });
       },
       kConvertido, 0, {}},
      // Yedra gave every line the code of the first subject of its name in
      // capitals: Música's and MÚSICA's lines were all Música's, under both
      // keys, the main program showed the second subject's lines as the
      // first's, and the way back listed Música's sessions. Each key keeps
      // its own code, in both converters.
      {"two subjects whose names differ only in capitals, under two keys",
       [](Sistema& s) {
         s.materias[0][s.yedra ? 2 : 1] = "Música";
         s.materias[1][s.yedra ? 2 : 1] = "MÚSICA";
       },
       kConvertido, 0, {}},
      // The converse: two codes that differ only in capitals, under two
      // keys, are two subjects of the timetable (which tells its
      // abbreviations apart by their bytes).
      {"two subjects whose codes differ only in capitals, under two keys",
       [](Sistema& s) {
         const std::string codigo = QString::fromStdString(s.materias[0][s.yedra ? 3 : 2]).toLower().toStdString();
         ASSERT_NE(codigo, s.materias[0][s.yedra ? 3 : 2]);
         s.materias[1][s.yedra ? 3 : 2] = codigo;
         std::strcpy(model::NombresAsig[1].ABREV, codigo.c_str());
       },
       kConvertido, 0, {}},
      // One subject, its name in other capitals in another course: one key
      // is one subject, with the code of its first entry.
      {"a subject listed again under its key in another course, its name in capitals",
       [](Sistema& s) {
         std::vector<std::string> otra = s.materias[0];
         otra[s.yedra ? 0 : 3] = s.yedra ? "102" : "C2";
         otra[s.yedra ? 2 : 1] = "ASIGNATURA " + otra[s.yedra ? 3 : 2];
         s.materias.push_back(otra);
       },
       kConvertido, 0, {}},
      // The way back found a session's slot by the day's text followed by
      // the hour's: day 11's hour 1 was "111", day 1's hour 11, and the
      // session went out there with the answer 1.
      {"a session on a day outside the week", [](Sistema& s) { s = SistemaDeLaEscuela(s.yedra, 11); }, kConvertido,
       0, {}, Solo::No, {}, SesionMovida{11, 1}},
      // It became a second room, "GIM11".
      {"a room listed again under its key with its name",
       [](Sistema& s) {
         s.aulas.push_back({"D7", "Gimnasio 1", "GIM1"});
         s.aulas.push_back({"D7", "GIMNASIO 1", "GIM1"});
       },
       kConvertido, 0, {}, Solo::Sauce},
      // The academic year is found by its list's name.
      {"the academic year listed last", [](Sistema& s) { s.ano = Sistema::Ano::Ultimo; }, kConvertido, 0, {},
       Solo::Yedra},
      {"no academic year", [](Sistema& s) { s.ano = Sistema::Ano::Ninguno; }, kConvertido, 0, {}, Solo::Yedra,
       "no tiene el año académico: falta la lista ANNO_ACADEMICO o está vacía."},
      // The list's text began "Curs", and that was the year.
      {"the academic year after another value of its list",
       [](Sistema& s) {
         s.anoLista =
             "<dato nombre_dato=\"D_ANNO\">Curso 2024/2025</dato><dato nombre_dato=\"C_ANNO\">2024/2025</dato>";
       },
       kConvertido, 0, {}, Solo::Yedra},
      {"an academic year that is no year",
       [](Sistema& s) { s.anoLista = "<dato nombre_dato=\"C_ANNO\">Curso 2024/2025</dato>"; }, kConvertido, 0, {},
       Solo::Yedra,
       "su año académico (ANNO_ACADEMICO), \"Curso 2024/2025\", no empieza por los cuatro dígitos de un año."},
      // The first was taken.
      {"two academic years",
       [](Sistema& s) {
         s.anoLista = "<dato nombre_dato=\"C_ANNO\">2024/2025</dato><dato nombre_dato=\"C_ANNO\">2025/2026</dato>";
       },
       kConvertido, 0, {}, Solo::Yedra, "da dos años académicos en ANNO_ACADEMICO: \"2024/2025\" y \"2025/2026\"."},
      // By the key and the date of taking up the post, an employee listed
      // twice is two teachers of the timetable, the second post's
      // abbreviation made unique ("PR1" again becomes "PR11"): each post's
      // timetable holds the sessions of its own teacher.
      {"the same employee with two posts and one abbreviation",
       [](Sistema& s) {
         std::vector<std::string>& segundo = s.profesores[1];
         const std::string abrev = s.profesores[0].back();
         segundo = s.profesores[0];
         segundo[1] = "15/01/2025";
         s.puestos.erase(model::Profesores[1].ABREV);
         std::strcpy(model::Profesores[1].ABREV, (abrev + "1").c_str());
         s.puestos[abrev + "1"] = segundo[0] + " 15/01/2025";
       },
       kConvertido, 0, {}},
  };
  for (const Caso& c : casos)
    for (const bool yedra : {true, false}) {
      if (c.solo == (yedra ? Solo::Sauce : Solo::Yedra)) continue;
      SCOPED_TRACE(std::string(c.nombre) + (yedra ? ", Yedra" : ", Sauce"));
      convtest::Entorno e;
      Escuela(false);
      Sistema danado = SistemaDeLaEscuela(yedra);
      c.danar(danado);
      const char* lista = c.lista[yedra ? 0 : 1];
      if (!lista) {
        if (c.vuelta.empty())
          IdaYVuelta(e, danado, 2, c.movida);
        else
          VueltaRechazada(e, danado, c.vuelta);
        continue;
      }
      // A file that breaks off is refused at its last character.
      std::string motivo = c.motivo[yedra ? 0 : 1];
      if (!danado.cortarTras.empty()) motivo += " (" + UltimoCaracter(Xml(danado)) + ").";
      // The tables of the file as it was before the damage.
      const std::string xml = e.carpeta.file("centro.xml");
      ASSERT_TRUE(platform::writeFileAtomically(xml, Xml(SistemaDeLaEscuela(yedra))));
      ASSERT_TRUE(Ida(yedra, xml, 2)) << testing::PrintToString(e.Mensajes());
      const std::map<std::string, std::string> antes = ArchivosDeVtemp();

      ASSERT_TRUE(platform::writeFileAtomically(xml, Xml(danado)));
      e.ui->boxes.clear();
      EXPECT_FALSE(Ida(yedra, xml, 2));
      const std::vector<std::string> mensajes = e.Mensajes();
      EXPECT_EQ(mensajes.size(), 1u) << testing::PrintToString(mensajes);
      const std::string m = mensajes.empty() ? std::string() : mensajes.back();
      const std::string principio = "El archivo " + xml + " no se ha convertido: " + lista +
                                    (c.entrada ? ", entrada " + std::to_string(c.entrada) : std::string());
      const std::string final = "\r\nLas tablas de intercambio no se han modificado.";
      EXPECT_EQ(m.substr(0, principio.size()), principio) << m;
      EXPECT_NE(m.find(motivo + final), std::string::npos) << m;
      EXPECT_EQ(m.size() - m.find(final), final.size()) << m;
      EXPECT_EQ(ArchivosDeVtemp(), antes);
    }
}

// A file of teachers, rooms, a course of groups and its subjects, another
// course of subjects without groups, and one day shape of periods from
// 07:00, each of 40 minutes (Yedra's task, and Sauce's, are subject names
// too).
Sistema SistemaDeTamano(bool yedra, int profesores, int aulas, int grupos, int materias, int materiasSinGrupos,
                        int periodos) {
  Sistema s;
  s.yedra = yedra;
  for (int p = 0; p < profesores; ++p) {
    const std::string n = std::to_string(p);
    s.profesores.push_back(yedra ? std::vector<std::string>{"E" + n, kTomaPosesion, "Dep", "APE" + n, "APE", "NOM",
                                                            "P" + n}
                                 : std::vector<std::string>{"E" + n, kTomaPosesion, "Nombre " + n, "P" + n});
  }
  for (int a = 0; a < aulas; ++a) {
    const std::string n = std::to_string(a);
    s.aulas.push_back(yedra ? std::vector<std::string>{"A" + n, "Aula " + n}
                            : std::vector<std::string>{"D" + n, "Aula " + n, "A" + n});
  }
  s.tareas = {yedra ? std::vector<std::string>{"A1", "513", "Horas lectivas del profesorado"}
                    : std::vector<std::string>{"281", "Guardia", "TGUARD", "N"}};
  const std::string curso[2] = {yedra ? "101" : "C1", yedra ? "102" : "C2"};
  for (int c = 0; c < 2; ++c)
    s.cursos.push_back(yedra ? std::vector<std::string>{curso[c], std::to_string(c + 1) + "º ESO"}
                             : std::vector<std::string>{curso[c], std::to_string(c + 1) + "º ESO", "x", "ESO",
                                                        std::to_string(c + 1)});
  for (int g = 0; g < grupos; ++g) s.grupos.push_back({"U" + std::to_string(g), "G" + std::to_string(g), curso[0]});
  for (int m = 0; m < materias + materiasSinGrupos; ++m) {
    const std::string n = std::to_string(m), c = curso[m < materias ? 0 : 1];
    s.materias.push_back(yedra ? std::vector<std::string>{c, "M" + n, "Materia " + n, "X" + n, "60"}
                               : std::vector<std::string>{"M" + n, "Materia " + n, "X" + n, c, "60"});
  }
  s.jornadas = {{"J0", "Jornada", "10/09/2024", "20/06/2025"}};
  for (int h = 0; h < periodos; ++h)
    s.periodos.push_back({"T" + std::to_string(h + 1), std::to_string(h + 1), TextoHora(yedra, 7 * 60 + 40 * h),
                          TextoHora(yedra, 7 * 60 + 40 * h + 40), std::to_string(h + 1), "J0"});
  return s;
}

// The largest school the main program takes, through each converter's own
// import: 4,000 subject names (its task among them), 10,000 lines, 1,000
// teachers, rooms and groups, 20 periods a day. The converter answers 1
// and the main program's import takes every table it leaves. One more of
// any of them (beyond the subjects, which the table of damaged files
// tries) is refused at the entry that passes the limit, naming the table
// and its limit, and no exchange table changes: the converter used to
// answer 1, and the main program then refused the tables.
TEST(HorarioPorReloj, LaEscuelaMayorQueAdmiteElProgramaSeConvierteYUnaMasSeRechaza) {
  for (const bool yedra : {true, false}) {
    SCOPED_TRACE(yedra ? "Yedra" : "Sauce");
    convtest::Entorno e;
    const std::string xml = e.carpeta.file("centro.xml");
    ASSERT_TRUE(platform::writeFileAtomically(xml, Xml(SistemaDeTamano(yedra, 1000, 1000, 1000, 10, 3989, 20))));
    ASSERT_TRUE(Ida(yedra, xml, 1)) << testing::PrintToString(e.Mensajes());
    platform::DbfDatabase vtemp(platform::vtempFolder());
    std::map<std::string, size_t> filas;
    ASSERT_NO_THROW({
      for (const interchange::TTablaTrabajo& tabla : interchange::PlanNombresRecursos(vtemp))
        filas[tabla.nombre] = tabla.filas.size();
      filas["asig.dbf"] = interchange::PlanLineasIntercambio(vtemp)->filas.size();
      filas["horas"] = static_cast<size_t>(interchange::LeerDiasHoras(vtemp)->numHoras);
    });
    EXPECT_EQ(filas, (std::map<std::string, size_t>{{"NomAsg.dbf", 4000},
                                                    {"grup.DBF", 1000},
                                                    {"prof.dbf", 1000},
                                                    {"aula.DBF", 1000},
                                                    {"asig.dbf", 10000},
                                                    {"horas", 20}}));
    e.ui->boxes.clear();

    struct Caso {
      const char* nombre;
      Sistema sistema;
      std::array<const char*, 2> lista;
      int entrada;
      std::string motivo;
    };
    const std::string admite = ", y Tesaluma admite ";
    const Caso casos[] = {
        {"teachers", SistemaDeTamano(yedra, 1001, 1, 1, 1, 0, 1), {"EMPLEADOS", "PROFESORES"}, 1001,
         "la tabla PROFT (profesores) tendría 1001 filas" + admite + "1000 como máximo."},
        {"rooms", SistemaDeTamano(yedra, 1, 1001, 1, 1, 0, 1), {"DEPENDENCIAS", "AULAS"}, 1001,
         "la tabla AULAT (aulas) tendría 1001 filas" + admite + "1000 como máximo."},
        {"groups", SistemaDeTamano(yedra, 1, 1, 1001, 1, 0, 1), {"UNIDADES", "GRUPOS"}, 1001,
         "la tabla GRUPOST (grupos) tendría 1001 filas" + admite + "1000 como máximo."},
        // 100 groups: the 101st subject would bring lines 10,001 to 10,100.
        {"lines", SistemaDeTamano(yedra, 1, 1, 100, 101, 0, 1), {"MATERIAS", "MATERIAS"}, 101,
         "la tabla ASIGT (líneas de actividad) tendría 10100 filas" + admite + "10000 como máximo."},
        {"periods of a day", SistemaDeTamano(yedra, 1, 1, 1, 1, 0, 21), {"JORNADAS_ESCOLARES", "JORNADAS"}, 1,
         std::string("la jornada elegida tiene 21 ") + (yedra ? "tramos" : "intervalos") + admite +
             "20 horas al día como máximo."},
    };
    const std::map<std::string, std::string> antes = ArchivosDeVtemp();
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nombre);
      ASSERT_TRUE(platform::writeFileAtomically(xml, Xml(c.sistema)));
      EXPECT_FALSE(Ida(yedra, xml, 1));
      const std::vector<std::string> mensajes = e.Mensajes();
      e.ui->boxes.clear();
      ASSERT_EQ(mensajes.size(), 1u) << testing::PrintToString(mensajes);
      const std::string lugar = std::string(c.lista[yedra ? 0 : 1]) + ", entrada " + std::to_string(c.entrada);
      EXPECT_NE(mensajes[0].find(": " + lugar), std::string::npos) << mensajes[0];
      EXPECT_NE(mensajes[0].find(c.motivo + "\r\nLas tablas de intercambio no se han modificado."), std::string::npos)
          << mensajes[0];
      EXPECT_EQ(ArchivosDeVtemp(), antes);
    }
  }
}

// An administration system with two periods a day more than the school
// has: the school's export and its import give the school's hours back, not
// the system's last two periods as hours of their own (which overlap the
// school's: the system's day starts an hour earlier). An hour that a later
// export no longer writes is no hour of the table either, nor is one of a
// second frame that a later export of one frame leaves.
TEST(HorarioPorReloj, ElSistemaConMasPeriodosQueLaEscuelaDevuelveLasHorasDeLaEscuela) {
  for (const bool medias : {false, true})
    for (const bool yedra : {true, false}) {
      SCOPED_TRACE(std::string(yedra ? "Yedra" : "Sauce") + (medias ? ", half hours" : ", whole hours"));
      convtest::Entorno e;
      Escuela(medias);
      const std::string xml = e.carpeta.file("centro.xml");
      ASSERT_TRUE(platform::writeFileAtomically(xml, Xml(SistemaDeLaEscuela(yedra, model::NumHoras + 2))));
      ASSERT_TRUE(Ida(yedra, xml, 1)) << testing::PrintToString(e.Mensajes());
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

      // Then with one frame and another hour less.
      model::DosMarcos = 0;
      --model::NumHoras;
      {
        platform::DbfDatabase vtemp(platform::vtempFolder());
        interchange::ActualizarDiasHoras(vtemp);
      }
      EsperarHorasDeLaEscuela(medias);
      model::NumHoras += 2;
      model::DosMarcos = 1;
    }
}

}  // namespace
