#include "converters/sauce/sauce_exportar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "converters/common/codigo_unico.h"
#include "converters/common/comprobacion_entradas.h"
#include "converters/common/jornadas.h"
#include "converters/common/lineas_actividad.h"
#include "platform/core/codepage.h"

namespace converters::sauce {

using interchange::FilaIntercambio;
using interchange::TablaIntercambio;
using interchange::TablasIntercambio;

std::string RutaSauce(const char* seq) {
  return std::string("/SERVICIO/SALIDAS/listasal[@seq=\"") + seq + "\"]/listasal";
}

std::string CodigoTareaMateria(const std::string& nombre) {
  const std::string m = platform::cp1252ToUpper(nombre);
  std::string t = "156";
  if (m.find("GUARD") != std::string::npos) t = "281";
  if (m.find("BIBLIO") != std::string::npos) t = "286";
  return t;
}

namespace {

std::vector<EntradaXML> Entradas(const DocumentoXML& doc, const char* seq) {
  return doc.Entradas(RutaSauce(seq).c_str(), "salida");
}

std::string ConCero(const std::string& hora) { return hora.size() < 5 ? "0" + hora : hora; }

// Minutes from midnight of value i of an entry, a time as Sauce writes it
// ("8:00", "08:00"). A text that is not a time of day (24:00 at most) stops
// the conversion; que names it, and the message quotes it as the file
// writes it ("８:00" is no "?:00").
long long MinutosDeHora(const LugarEntrada& lugar, std::string_view que, const EntradaXML& e, size_t i) {
  if (const std::optional<long long> minutos = MinutosDelDia(e.valor(i))) return *minutos;
  RechazarEntrada(lugar, platform::utf8ToCp1252(std::string(que)) + " \"" + e.escrito(i) +
                             platform::utf8ToCp1252("\" no es una hora del día (HH:MM)."));
}

class ConversionSauce {
 public:
  explicit ConversionSauce(const DocumentoXML& doc)
      : doc_(doc), t_(TablasIntercambio::ParaImportacion(interchange::Variante::Sauce)) {}

  void TransformarMaterias(const char* seq, bool tareas);
  void TransformarMateriasCurso();
  void TransformarProfesores();
  void TransformarAulas();
  void TransformarCursosGrupos();
  void TransformarAsignaciones();
  bool TransformarJornadasIntervalos(const ElegirMarcos& elegir);

  TablasIntercambio& tablas() { return t_; }

 private:
  const DocumentoXML& doc_;
  TablasIntercambio t_;
  // Subject codes as the file writes them, capitals included: "mat" and
  // "MAT" under two keys are two subjects, as the main program tells them
  // apart. Compared without regard to case, the second was taken for the
  // first and left without its row, its lines naming no subject.
  ListaCodigos codigosUsados_{true};
  ListaCodigos codigosLargos_{true};  // as the file writes them
  // The code (ASIGNOMT's COD) of each subject: by its key, the code of the
  // key's first entry; and by its code as the file writes it with its name
  // as compared (NombreComparable), for an entry of another key or none.
  std::map<std::string, std::string> codigoDeClave_;
  std::map<std::pair<std::string, std::string>, std::string> codigoDeMateria_;
};

// A Sauce subject: the code of value 2 of entry e, and its name, value 1.
std::pair<std::string, std::string> MateriaDe(const EntradaXML& e) { return {e.valor(2), NombreComparable(e, 1)}; }

// Steps 1 and 2: subjects, then tasks, with codes unique over both. Each
// subject gets a row of its own, its code made unique where the field
// cannot hold it apart (MATEMATICAS1 and MATEMATICAS2 are MATEMATICA and
// MATEMATIC1), and its lines carry that code (TransformarAsignaciones); the
// way back writes their sessions under the lines' keys. A key listed again
// (in another course, with another code or none) is the subject of its
// first entry, and so is an entry of another key that gives a subject's
// code and name again. A task whose code a subject or task took has no row.
void ConversionSauce::TransformarMaterias(const char* seq, bool tareas) {
  TablaIntercambio& nomAsg = t_.Tabla(interchange::kASIGNOMT);
  const auto entradas = Entradas(doc_, seq);
  for (size_t i = 0; i < entradas.size(); ++i) {
    const EntradaXML& e = entradas[i];
    if (e.valores.size() < 2) continue;
    const std::string& nombre = e.valor(1);
    const std::string& codigo = e.valor(2);
    if (tareas) {
      if (codigosLargos_.Contiene(codigo)) continue;
    } else {
      const std::string& clave = e.valor(0);
      if (!clave.empty() && codigoDeClave_.count(clave)) continue;
      if (const auto materia = codigoDeMateria_.find(MateriaDe(e)); materia != codigoDeMateria_.end()) {
        if (!clave.empty()) codigoDeClave_.emplace(clave, materia->second);
        continue;
      }
    }
    ComprobarCapacidad(LugarDe(seq, i, e, 0), nomAsg);
    codigosLargos_.Anadir(codigo);
    const std::string corto = CodigoUnico(codigo.substr(0, 10), codigosUsados_, FormaCodigo::Sauce);
    if (!tareas) {
      codigoDeMateria_.emplace(MateriaDe(e), corto);
      if (!e.valor(0).empty()) codigoDeClave_.emplace(e.valor(0), corto);
    }
    FilaIntercambio& f = nomAsg.Anadir()
                             .Texto("COD", corto)
                             .Texto("CODLARGO", codigo)
                             .Texto("NOMBRE", nombre)
                             .Logico("ESTAREA", tareas);
    if (tareas) f.Texto("CODTAREA", e.valor(0));
  }
  if (tareas) {
    codigosUsados_.Vaciar();
    codigosLargos_.Vaciar();
  }
}

void ConversionSauce::TransformarMateriasCurso() {
  TablaIntercambio& nomAsg2 = t_.Tabla(interchange::kASIGNOMT2);
  // The way back writes a task's sessions under its key.
  ClavesUnicas clavesTareas("la clave de la tarea");
  // Subjects keep their course key, tasks the value kept as ALECTIVA.
  for (const auto& [seq, campo] : {std::pair{"MATERIAS", "CLAVECURSO"}, std::pair{"TAREAS", "ALECTIVA"}}) {
    const auto entradas = Entradas(doc_, seq);
    for (size_t i = 0; i < entradas.size(); ++i) {
      const EntradaXML& e = entradas[i];
      if (e.valores.size() < 2) continue;
      // A task's key goes back as the subject key of its sessions, from
      // this table's MATERIA.
      if (campo == std::string_view("ALECTIVA")) {
        const LugarEntrada lugar = LugarDe(seq, i, e, 0);
        clavesTareas.AnadirConNombre(
            lugar, ClaveQueCabe(lugar, "la clave de la tarea", e, 0, *nomAsg2.definicion, "MATERIA", false), e, 1);
      }
      nomAsg2.Anadir()
          .Texto("COD", e.valor(2).substr(0, 4))
          .Texto("CODLARGO", e.valor(2))
          .Texto("NOMBRE", e.valor(1))
          .Texto("MATERIA", e.valor(0))
          .Texto(campo, e.valor(3));
    }
  }
}

void ConversionSauce::TransformarProfesores() {
  TablaIntercambio& prof = t_.Tabla(interchange::kPROFT);
  ListaCodigos abreviaturas(false);
  ClavesUnicas empleados("la clave del empleado");  // with the date of taking up the post
  const auto entradas = Entradas(doc_, "PROFESORES");
  for (size_t i = 0; i < entradas.size(); ++i) {
    const EntradaXML& e = entradas[i];
    if (e.valores.size() < 2) continue;
    const LugarEntrada lugar = LugarDe("PROFESORES", i, e, 0);
    ComprobarEmpleado(empleados, lugar, e, 0, 1, *prof.definicion);
    ComprobarCapacidad(lugar, prof);
    const std::string abrev = CodigoUnico(e.valor(3).substr(0, 10), abreviaturas, FormaCodigo::Sauce);
    prof.Anadir()
        .Texto("ABREV", abrev)
        .Texto("NOMBRE", e.valor(2))
        .Texto("X_EMPLEADO", e.valor(0))
        .Texto("F_TOMAPOS", e.valor(1));
  }
}

void ConversionSauce::TransformarAulas() {
  TablaIntercambio& aulas = t_.Tabla(interchange::kAULAT);
  ListaCodigos abreviaturas(false);
  // The way back writes a session's room by this key (X_DEPCENTRO): one room
  // may be listed again under it, and stays one room; another may not.
  ClavesUnicas claves("la clave del aula");
  const auto entradas = Entradas(doc_, "AULAS");
  for (size_t i = 0; i < entradas.size(); ++i) {
    const EntradaXML& e = entradas[i];
    if (e.valores.size() < 2) continue;
    const LugarEntrada lugar = LugarDe("AULAS", i, e, 0);
    if (!claves.AnadirConNombre(
            lugar, ClaveQueCabe(lugar, "la clave del aula", e, 0, *aulas.definicion, "DEPCENTRO", false), e, 1))
      continue;
    ComprobarCapacidad(lugar, aulas);
    const std::string abrev =
        CodigoUnico(RecortarTexto(e.valor(2).substr(0, 10)), abreviaturas, FormaCodigo::Sauce);
    aulas.Anadir().Texto("ABREV", abrev).Texto("NOMBRE", e.valor(1)).Texto("DEPCENTRO", e.valor(0));
  }
}

void ConversionSauce::TransformarCursosGrupos() {
  TablaIntercambio& cursos = t_.Tabla(interchange::kCURSOST);
  // A group takes the level and course of the first course of its key.
  ClavesUnicas clavesCursos("la clave del curso");
  const auto entradasCursos = Entradas(doc_, "CURSOS");
  for (size_t i = 0; i < entradasCursos.size(); ++i) {
    const EntradaXML& e = entradasCursos[i];
    if (e.valores.size() < 2) continue;
    clavesCursos.AnadirConNombre(LugarDe("CURSOS", i, e, 0), e.valor(0), e, 1);
    cursos.Anadir()
        .Texto("CLAVE", e.valor(0))
        .Texto("NIVEL", e.valor(3).empty() ? std::string("NIV") : e.valor(3))
        .Texto("CURSO", e.valor(4))
        .Texto("DESCRICUR", e.valor(1));
  }
  std::map<std::string, const FilaIntercambio*> cursoDe;  // the first row of each CLAVE
  for (const auto& c : cursos.filas) cursoDe.try_emplace(c.Texto("CLAVE"), &c);
  const int anchoClaveCurso = cursos.definicion->AnchoCampo("CLAVE");
  TablaIntercambio& grupos = t_.Tabla(interchange::kGRUPOST);
  ListaCodigos abreviaturas(false);
  ClavesUnicas claves("la clave del grupo");
  const auto entradas = Entradas(doc_, "GRUPOS");
  for (size_t i = 0; i < entradas.size(); ++i) {
    const EntradaXML& e = entradas[i];
    if (e.valores.size() < 2) continue;
    const LugarEntrada lugar = LugarDe("GRUPOS", i, e, 1);
    claves.Anadir(lugar, ClaveQueCabe(lugar, "la clave del grupo", e, 0, *grupos.definicion, "CLAVE", true));
    ComprobarCapacidad(lugar, grupos);
    const std::string& clave = e.valor(0);
    const std::string& nombre = e.valor(1);
    const std::string& claveCurso = e.valor(2);
    std::string nivel, curso, descricur;
    if (const auto c = cursoDe.find(interchange::TextoAlmacenado(claveCurso, anchoClaveCurso)); c != cursoDe.end()) {
      nivel = c->second->Texto("NIVEL");
      curso = c->second->Texto("CURSO");
      descricur = c->second->Texto("DESCRICUR");
    }
    const std::string letra = nombre.empty() ? std::string() : nombre.substr(nombre.size() - 1);
    const std::string abrev =
        CodigoUnico(RecortarTexto(nombre.substr(0, 10)), abreviaturas, FormaCodigo::Sauce);
    grupos.Anadir()
        .Texto("ABREV", abrev)
        .Texto("NIVEL", nivel)
        .Texto("CURSO", curso)
        .Texto("GRUPO", letra)
        .Texto("DESCRIP", "(" + clave + ") " + descricur)
        .Texto("MARCO", "0")
        .Texto("CLAVE", clave)
        .Texto("CLAVECURSO", claveCurso);
  }
}

void ConversionSauce::TransformarAsignaciones() {
  // A line's task is the first row of ASIGNOMT of the task code its
  // subject's name gives.
  std::map<std::string, std::string> tareaDe;
  for (const auto& f : t_.Tabla(interchange::kASIGNOMT).filas) tareaDe.try_emplace(f.Texto("CODTAREA"), f.Texto("COD"));
  const auto& definicion = *t_.Tabla(interchange::kASIGT).definicion;
  LineasActividad lineas(t_);
  // One subject may be listed in several courses under its key.
  ClavesUnicas claves("la clave de la materia");
  const auto entradas = Entradas(doc_, "MATERIAS");
  for (size_t i = 0; i < entradas.size(); ++i) {
    const EntradaXML& e = entradas[i];
    if (e.valores.size() < 2) continue;
    // The way back writes the line's subject key (ASIGT's CLAVE).
    const LugarEntrada lugar = LugarDe("MATERIAS", i, e, 0);
    claves.AnadirConNombre(lugar, ClaveQueCabe(lugar, "la clave de la materia", e, 0, definicion, "CLAVE", false), e,
                           1);
    LineaActividad linea;
    linea.clave = e.valor(0);
    linea.nombre = e.valor(1);
    // The code of its subject's row (TransformarMaterias).
    linea.asignatura = linea.clave.empty() ? codigoDeMateria_.at(MateriaDe(e)) : codigoDeClave_.at(linea.clave);
    linea.claveCurso = e.valor(3);
    // Empty minutes count as one hour.
    linea.minutos = e.valor(4).empty() ? 60 : EnteroDeEntrada(lugar, "la carga semanal en minutos", e, 4);
    if (const auto tarea = tareaDe.find(CodigoTareaMateria(linea.nombre)); tarea != tareaDe.end())
      linea.tarea = tarea->second;
    lineas.Anadir(lugar, linea);
  }
}

// Step 8. The intervals of the one or two frames chosen become the hours 1,
// 2, 3 ... of their frame on each of the seven days, in the order of their
// ORDEN, so that a session's day, frame and hour lead the way back to one
// interval and its key. The frame that starts earlier on the first day is
// frame "0" (ties go to the one chosen first). Intervals of a frame not
// chosen are neither checked nor written: no hour of the timetable is
// theirs.
bool ConversionSauce::TransformarJornadasIntervalos(const ElegirMarcos& elegir) {
  const auto jornadas = Entradas(doc_, "JORNADAS");
  const auto elegidasODialogoCerrado = ElegirJornadas(
      jornadas, "JORNADAS", "la clave de la jornada", elegir, 2,
      platform::utf8ToCp1252(
          "JORNADAS: no hay ninguna jornada, y sin ella no se pueden recoger los intervalos horarios."));
  if (!elegidasODialogoCerrado) return false;
  const std::vector<std::string>& elegidas = *elegidasODialogoCerrado;
  TablaIntercambio& tramos = t_.Tabla(interchange::kDIASHORAST);

  struct Intervalo : PeriodoJornada {
    size_t entrada = 0;   // in the list, from 0
    size_t jornada = 0;   // index in elegidas
    long long orden = 0;
    std::string hora;  // HORA of its rows
  };
  std::vector<Intervalo> intervalos;
  std::vector<std::vector<size_t>> porJornada(elegidas.size());
  ClavesUnicas clavesTramos("la clave del intervalo");
  std::vector<std::map<long long, size_t>> ordenes(elegidas.size());  // ORDEN -> entry, per frame
  const std::string ruta = RutaSauce("INTERVALOS");
  const std::vector<EntradaXML> entradas = doc_.EntradasPorNombre(ruta.c_str(), "salida", "dato");
  for (size_t i = 0; i < entradas.size(); ++i) {
    const EntradaXML& e = entradas[i];
    // Compared as written: the keys taken are the file's own. An interval
    // that names a chosen shape in any of its values is taken, and then
    // refused below when it gives that value twice.
    bool deUnaElegida = false;
    for (size_t k = 0; k < e.nombres.size(); ++k)
      if (e.nombres[k] == "CLAVE_JORNADA" && std::count(elegidas.begin(), elegidas.end(), e.escrito(k)))
        deUnaElegida = true;
    if (!deUnaElegida) continue;
    Intervalo v;
    v.entrada = i;
    v.lugar = LugarDe("INTERVALOS", i, e, e.Posicion("CODIGO_SAUCE"));
    const LugarEntrada& lugar = v.lugar;
    // A value given twice: which of the two the file means cannot be told,
    // and the first used to be taken without a word.
    for (const char* nombre : {"CODIGO_SAUCE", "NOMBRE", "INICIO", "FIN", "ORDEN", "CLAVE_JORNADA"})
      if (std::count(e.nombres.begin(), e.nombres.end(), nombre) > 1)
        RechazarEntrada(lugar, "el valor " + std::string(nombre) + platform::utf8ToCp1252(" está más de una vez."));
    const auto elegida = std::find(elegidas.begin(), elegidas.end(), e.escrito(e.Posicion("CLAVE_JORNADA")));
    v.jornada = static_cast<size_t>(elegida - elegidas.begin());
    clavesTramos.Anadir(lugar, ClaveQueCabe(lugar, "la clave del intervalo", e, e.Posicion("CODIGO_SAUCE"),
                                            *tramos.definicion, "CODDIHO", true));
    v.desde = MinutosDeHora(lugar, "el inicio", e, e.Posicion("INICIO"));
    v.hasta = MinutosDeHora(lugar, "el fin", e, e.Posicion("FIN"));
    ComprobarTramoDelDia(lugar, v.desde, v.hasta);
    const std::string& orden = e.valor(e.Posicion("ORDEN"));
    v.orden = EnteroDeEntrada(lugar, "el ORDEN", e, e.Posicion("ORDEN"));
    if (v.orden < 1) RechazarEntrada(lugar, "el ORDEN " + orden + platform::utf8ToCp1252(" no es mayor que 0."));
    const auto [otro, nuevo] = ordenes[v.jornada].emplace(v.orden, lugar.entrada);
    if (!nuevo)
      RechazarEntrada(lugar, "el ORDEN " + orden + platform::utf8ToCp1252(" es también el de la entrada " +
                                                                           std::to_string(otro->second) +
                                                                           ", de la misma jornada."));
    porJornada[v.jornada].push_back(intervalos.size());
    intervalos.push_back(std::move(v));
  }
  std::vector<size_t> cuantos;
  for (const auto& indices : porJornada) cuantos.push_back(indices.size());
  ExigirPeriodos(jornadas, "JORNADAS", elegidas, cuantos,
                 platform::utf8ToCp1252("la jornada elegida no tiene ningún intervalo en INTERVALOS."), "intervalos");

  // The chosen frames' intervals numbered 1, 2, 3 ... in ORDEN order, which
  // must run with the clock.
  for (auto& indices : porJornada) {
    std::sort(indices.begin(), indices.end(),
              [&](size_t a, size_t b) { return intervalos[a].orden < intervalos[b].orden; });
    std::vector<const PeriodoJornada*> enOrden;
    for (size_t h = 0; h < indices.size(); ++h) {
      intervalos[indices[h]].hora = std::to_string(h + 1);
      enOrden.push_back(&intervalos[indices[h]]);
    }
    ComprobarPeriodosSeguidos(enOrden);
  }
  // The frame that starts earlier on the first day is the morning frame "0".
  std::vector<long long> primeros;
  for (const auto& indices : porJornada) primeros.push_back(intervalos[indices.front()].desde);
  const std::vector<std::string> marcoDe = MarcosPorInicio(primeros);

  for (const Intervalo& v : intervalos) {
    const EntradaXML& e = entradas[v.entrada];
    auto valor = [&e](const char* nombre) -> const std::string& { return e.valor(e.Posicion(nombre)); };
    for (int d = 1; d <= 7; ++d) {
      tramos.Anadir()
          .Texto("DIHO", std::to_string(d) + v.hora)
          .Texto("DIA", std::to_string(d))
          .Texto("HORA", v.hora)
          .Texto("TEXTOHOR", valor("NOMBRE"))
          .Texto("CODDIHO", valor("CODIGO_SAUCE"))
          .Texto("HORADESDE", ConCero(valor("INICIO")))
          .Texto("HORAHASTA", ConCero(valor("FIN")))
          .Texto("MINUTOS", std::to_string(v.hasta - v.desde))
          .Texto("MARCOXML", valor("CLAVE_JORNADA").substr(0, 10))
          .Texto("MARCO", marcoDe[v.jornada]);
    }
  }
  return true;
}

}  // namespace

std::optional<TablasIntercambio> ConvertirSauce(const DocumentoXML& documento,
                                                const ElegirMarcos& elegirMarcos) {
  ConversionSauce c(documento);
  c.TransformarMaterias("MATERIAS", false);
  c.TransformarMaterias("TAREAS", true);
  c.TransformarMateriasCurso();
  c.TransformarProfesores();
  c.TransformarAulas();
  c.TransformarCursosGrupos();
  c.TransformarAsignaciones();
  if (!c.TransformarJornadasIntervalos(elegirMarcos)) return std::nullopt;
  return std::move(c.tablas());
}

}  // namespace converters::sauce
