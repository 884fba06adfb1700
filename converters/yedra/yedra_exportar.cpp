#include "converters/yedra/yedra_exportar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "converters/common/codigo_unico.h"
#include "converters/common/comprobacion_entradas.h"
#include "converters/common/jornadas.h"
#include "converters/common/lineas_actividad.h"
#include "interchange/exchange_tables_dbf.h"
#include "platform/core/codepage.h"

namespace converters::yedra {

using interchange::FilaIntercambio;
using interchange::TablaIntercambio;
using interchange::TablasIntercambio;

std::vector<NivelCan> LeerNiveles(const std::string& carpeta) {
  std::vector<NivelCan> niveles;
  const auto tabla = interchange::LeerTablaIntercambio(carpeta, "NIVELCAN");
  if (!tabla) return niveles;
  const int campo = tabla->definicion->PosicionCampo("X_OFERTAMATRIG");
  if (campo < 0) return niveles;
  // Another writer may keep the key as text.
  const bool texto =
      tabla->definicion->campos[static_cast<size_t>(campo)].tipo == interchange::TipoCampo::Caracter;
  for (const auto& f : tabla->filas) {
    long long clave = 0;
    if (texto) {
      try {
        clave = EnteroDe(f.Texto("X_OFERTAMATRIG"));
      } catch (const ErrorConversion&) {
        continue;
      }
    } else {
      if (f.Vacio("X_OFERTAMATRIG")) continue;
      clave = std::llround(f.Numero("X_OFERTAMATRIG"));
    }
    niveles.push_back({clave, f.Texto("NIVEL_ABREV"), f.Texto("NIVEL")});
  }
  return niveles;
}

std::string RutaYedra(const char* seq) {
  return std::string("/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"") + seq + "\"]/grupo_datos";
}

namespace {

std::vector<EntradaXML> Entradas(const DocumentoXML& doc, const char* seq) {
  return doc.Entradas(RutaYedra(seq).c_str(), "dato");
}

std::string Mayusculas(std::string_view s) { return platform::cp1252ToUpper(s); }

class ConversionYedra {
 public:
  ConversionYedra(const DocumentoXML& doc, const std::vector<NivelCan>& niveles)
      : doc_(doc), niveles_(niveles), t_(TablasIntercambio::ParaImportacion(interchange::Variante::Yedra)) {}

  void TransformarMaterias();
  void TransformarActividades();
  void TransformarEmpleados();
  void TransformarDependencias();
  void TransformarCursosUnidades();
  void TransformarAsignaciones();
  bool TransformarJornadasTramos(const ElegirMarcos& elegir);

  TablasIntercambio& tablas() { return t_; }

 private:
  const DocumentoXML& doc_;
  const std::vector<NivelCan>& niveles_;
  TablasIntercambio t_;
  ListaCodigos codigosUsados_{true};
  bool hayTarea513_ = false;
};

// A pair of texts as a table stores them, to look rows up by two fields.
using DosTextos = std::pair<std::string, std::string>;

void ConversionYedra::TransformarMaterias() {
  TablaIntercambio& nomAsg = t_.Tabla(interchange::kASIGNOMT);
  TablaIntercambio& nomAsg2 = t_.Tabla(interchange::kASIGNOMT2);
  const auto& lineas = *t_.Tabla(interchange::kASIGT).definicion;
  // One subject may be listed in several offers under its key.
  ClavesUnicas claves("la clave de la materia");
  // The rows written so far, by what a repeated subject looks for:
  // ASIGNOMT2's by key and offer, the code of each key, ASIGNOMT's code by
  // the long code as the file writes it and the name as compared
  // (NombreComparable: "MATEMÁTICAS" is "Matemáticas").
  std::set<DosTextos> clavesYOfertas;
  std::map<std::string, std::string> codigoDeClave;
  // The codes of the subjects of each long code and name, in the order
  // made, and the offers (as stored) that list each subject.
  std::map<DosTextos, std::vector<std::string>> materiasDe;
  std::map<std::string, std::set<std::string>> ofertasDe;
  const auto materias = Entradas(doc_, "MATERIAS");
  for (size_t i = 0; i < materias.size(); ++i) {
    const EntradaXML& e = materias[i];
    if (e.valores.size() < 2) continue;
    // The way back writes the line's keys, ASIGT's CLAVE and CLAVECURSO.
    const LugarEntrada lugar = LugarDe("MATERIAS", i, e, 1);
    ClaveQueCabe(lugar, "la oferta de la materia", e, 0, lineas, "CLAVECURSO", false);
    claves.AnadirConNombre(lugar, ClaveQueCabe(lugar, "la clave de la materia", e, 1, lineas, "CLAVE", false), e, 2);
    const std::string& oferta = e.valor(0);
    const std::string& clave = e.valor(1);
    const std::string& nombre = e.valor(2);
    std::string codigo = e.valor(3);
    if (codigo.empty()) codigo = nombre.substr(0, 10);
    const std::string largo = codigo;
    const std::string corto = codigo.substr(0, 10);
    // The subject's key row in this offer, under its code.
    auto anadirClave = [&](const std::string& cod) {
      const FilaIntercambio& f = nomAsg2.Anadir()
                                     .Texto("COD", cod)
                                     .Texto("CODLARGO", largo)
                                     .Texto("NOMBRE", nombre)
                                     .Texto("MATERIA", clave)
                                     .Texto("OFERTAMATRI", oferta)
                                     .Logico("ESTAREA", false);
      clavesYOfertas.insert({f.Texto("MATERIA"), f.Texto("OFERTAMATRI")});
      codigoDeClave.try_emplace(f.Texto("MATERIA"), cod);
      ofertasDe[cod].insert(f.Texto("OFERTAMATRI"));
    };
    if (clavesYOfertas.count({interchange::TextoAlmacenado(clave, 20), interchange::TextoAlmacenado(oferta, 20)}))
      continue;
    // A key given before is that subject, listed again (the check above
    // takes it only under its name, in any capitals): it keeps its code.
    if (const auto previa = codigoDeClave.find(interchange::TextoAlmacenado(clave, 20));
        previa != codigoDeClave.end()) {
      anadirClave(previa->second);
      continue;
    }
    // The same subject in another offer (its code, its name in any
    // capitals) under another key: one more key row under its code. Its
    // name compared byte for byte, "MATEMÁTICAS" under the code of
    // "Matemáticas" became a second subject of a code the file never gave.
    // Another key of an offer that lists the subject already is another
    // subject of that offer ("Música" M10 and "MÚSICA" M30, both MUS, in
    // offer 101): taken as one, its lines came under two keys and the way
    // back listed their sessions.
    std::vector<std::string>& mismas = materiasDe[{largo, NombreComparable(e, 2)}];
    const std::string ofertaGuardada = interchange::TextoAlmacenado(oferta, 20);
    if (const auto previa = std::find_if(mismas.begin(), mismas.end(),
                                         [&](const std::string& m) { return !ofertasDe[m].count(ofertaGuardada); });
        previa != mismas.end()) {
      anadirClave(*previa);
      continue;
    }
    ComprobarCapacidad(lugar, nomAsg);
    const std::string unico = CodigoUnico(corto, codigosUsados_, FormaCodigo::Yedra);
    nomAsg.Anadir().Texto("COD", unico).Texto("CODLARGO", largo).Texto("NOMBRE", nombre).Logico("ESTAREA", false);
    mismas.push_back(unico);
    anadirClave(unico);
  }
}

void ConversionYedra::TransformarActividades() {
  hayTarea513_ = false;
  TablaIntercambio& nomAsg = t_.Tabla(interchange::kASIGNOMT);
  // The way back writes a task's sessions under its code (X_ACTIVIDAD).
  ClavesUnicas claves("la clave de la actividad");
  const auto actividades = Entradas(doc_, "ACTIVIDADES");
  for (size_t i = 0; i < actividades.size(); ++i) {
    const EntradaXML& e = actividades[i];
    if (e.valores.size() < 2) continue;
    // Sessions of a task carry its code as their subject (COD).
    const LugarEntrada lugar = LugarDe("ACTIVIDADES", i, e, 1);
    const std::string codigo =
        ClaveQueCabe(lugar, "el código de la actividad", e, 1, *nomAsg.definicion, "COD", false);
    const std::string& nombre = e.valor(2);
    claves.AnadirConNombre(lugar, codigo, e, 2);
    ComprobarCapacidad(lugar, nomAsg);
    nomAsg.Anadir()
        .Texto("COD", codigo)
        .Texto("CODLARGO", nombre.substr(0, 10))
        .Texto("NOMBRE", nombre)
        .Texto("CODTAREA", codigo)
        .Logico("ESTAREA", true);
    if (codigo == "513") hayTarea513_ = true;
  }
  codigosUsados_.Vaciar();
}

void ConversionYedra::TransformarEmpleados() {
  TablaIntercambio& prof = t_.Tabla(interchange::kPROFT);
  ListaCodigos abreviaturas(false);
  ClavesUnicas empleados("la clave del empleado");  // with the date of taking up the post
  const auto entradas = Entradas(doc_, "EMPLEADOS");
  for (size_t i = 0; i < entradas.size(); ++i) {
    const EntradaXML& e = entradas[i];
    if (e.valores.size() < 2) continue;
    const LugarEntrada lugar = LugarDe("EMPLEADOS", i, e, 0);
    ComprobarEmpleado(empleados, lugar, e, 0, 1, *prof.definicion);
    ComprobarCapacidad(lugar, prof);
    const std::string nombre = e.valor(3) + " " + e.valor(4) + ", " + e.valor(5);
    std::string abrev;
    for (size_t i = 3; i <= 5; ++i) abrev += e.crudo(i).substr(0, 1);
    if (!e.valor(6).empty()) abrev = e.valor(6);
    // Unique as stored: the field keeps 10 characters.
    abrev = CodigoUnico(interchange::TextoAlmacenado(abrev, 10), abreviaturas, FormaCodigo::Yedra);
    prof.Anadir()
        .Texto("ABREV", abrev)
        .Texto("NOMBRE", nombre)
        .Texto("DEPART", e.valor(2))
        .Texto("X_EMPLEADO", e.valor(0))
        .Texto("F_TOMAPOS", e.valor(1));
  }
}

void ConversionYedra::TransformarDependencias() {
  TablaIntercambio& aulas = t_.Tabla(interchange::kAULAT);
  ListaCodigos abreviaturas(false);
  // The way back writes a session's room (X_DEPENDENCIA) as the room's
  // abbreviation, so a room's code must become its abbreviation whole: a
  // code cut to the field, or made unique against one taken before (the
  // list compares without regard to case: "a01" after "A01" became
  // "a011"), would send its sessions out under a code the file never gave.
  std::map<std::string, size_t> entradaDe;  // abbreviation in capitals -> entry
  const auto entradas = Entradas(doc_, "DEPENDENCIAS");
  for (size_t i = 0; i < entradas.size(); ++i) {
    const EntradaXML& e = entradas[i];
    if (e.valores.size() < 2) continue;
    const LugarEntrada lugar = LugarDe("DEPENDENCIAS", i, e, 0);
    std::string abrev = ClaveQueCabe(lugar, "la clave de la dependencia", e, 0, *aulas.definicion, "ABREV", false);
    if (const auto otra = entradaDe.find(Mayusculas(abrev)); !abrev.empty() && otra != entradaDe.end())
      RechazarEntrada(lugar, platform::utf8ToCp1252("la clave de la dependencia \"") + abrev +
                                 platform::utf8ToCp1252("\" es también la de la entrada " +
                                                        std::to_string(otra->second) + "."));
    ComprobarCapacidad(lugar, aulas);
    if (abrev.empty()) abrev = e.valor(1).substr(0, 10);
    abrev = CodigoUnico(abrev, abreviaturas, FormaCodigo::Yedra);
    entradaDe.emplace(Mayusculas(abrev), lugar.entrada);
    aulas.Anadir().Texto("ABREV", abrev).Texto("NOMBRE", e.valor(1));
  }
}

void ConversionYedra::TransformarCursosUnidades() {
  TablaIntercambio& cursos = t_.Tabla(interchange::kCURSOST);
  // A unit takes the level and studies of the first course of its key.
  ClavesUnicas clavesCursos("la clave del curso");
  std::map<long long, const NivelCan*> nivelDe;  // the first row of each key
  for (const auto& n : niveles_) nivelDe.try_emplace(n.clave, &n);
  const auto entradasCursos = Entradas(doc_, "CURSOS_DEL_CENTRO");
  for (size_t i = 0; i < entradasCursos.size(); ++i) {
    const EntradaXML& e = entradasCursos[i];
    if (e.valores.size() < 2) continue;
    const std::string& clave = e.valor(0);
    const std::string& nombre = e.valor(1);
    const LugarEntrada lugar = LugarDe("CURSOS_DEL_CENTRO", i, e, 1);
    const long long numero = EnteroDeEntrada(lugar, "la clave del curso", e, 0);
    clavesCursos.AnadirConNombre(lugar, clave, e, 1);
    std::string nivel = "Niv";
    std::string descripcion = nombre;
    if (const auto n = nivelDe.find(numero); n != nivelDe.end()) {
      if (!n->second->abrev.empty()) nivel = n->second->abrev;
      descripcion = nombre + " (" + n->second->nombre + ")";
    }
    const std::string curso = nombre.substr(0, 1);
    cursos.Anadir()
        .Texto("CLAVE", clave)
        .Texto("NIVEL", nivel)
        .Texto("CURSO", curso)
        .Texto("ESTUD", descripcion)
        .Texto("ABREV", nivel.substr(0, 1) + curso);
  }

  std::map<std::string, const FilaIntercambio*> cursoDe;  // the first row of each CLAVE
  for (const auto& c : cursos.filas) cursoDe.try_emplace(c.Texto("CLAVE"), &c);
  TablaIntercambio& grupos = t_.Tabla(interchange::kGRUPOST);
  ListaCodigos abreviaturas(false);
  ClavesUnicas unidades("la clave de la unidad");
  const auto entradasUnidades = Entradas(doc_, "UNIDADES");
  for (size_t i = 0; i < entradasUnidades.size(); ++i) {
    const EntradaXML& e = entradasUnidades[i];
    if (e.valores.size() < 2) continue;
    // The way back writes the unit's key and, for lines made in the
    // timetable, its course as the offer.
    const LugarEntrada lugar = LugarDe("UNIDADES", i, e, 1);
    unidades.Anadir(lugar, ClaveQueCabe(lugar, "la clave de la unidad", e, 0, *grupos.definicion, "CLAVE", true));
    ClaveQueCabe(lugar, "el curso de la unidad", e, 2, *grupos.definicion, "CLAVECURSO", false);
    ComprobarCapacidad(lugar, grupos);
    const std::string& clave = e.valor(0);
    const std::string& nombre = e.valor(1);
    const std::string& claveCurso = e.valor(2);
    std::string nivel, curso, estud;
    if (const auto c = cursoDe.find(interchange::TextoAlmacenado(claveCurso, 10)); c != cursoDe.end()) {
      nivel = c->second->Texto("NIVEL");
      curso = c->second->Texto("CURSO");
      estud = c->second->Texto("ESTUD");
    }
    const std::string letra = nombre.empty() ? std::string() : nombre.substr(nombre.size() - 1);
    std::string abrev;
    for (char c : nombre)
      if (c != ' ' && abrev.size() < 10) abrev += c;
    abrev = CodigoUnico(RecortarTexto(abrev), abreviaturas, FormaCodigo::Yedra);
    const std::string descrip = "(" + nombre + ") " +
                                (!estud.empty() ? estud : " " + nivel + " " + curso + " " + letra);
    grupos.Anadir()
        .Texto("ABREV", abrev)
        .Texto("NIVEL", nivel)
        .Texto("CURSO", curso)
        .Texto("GRUPO", letra)
        .Texto("CLAVE", clave)
        .Texto("CLAVECURSO", claveCurso)
        .Texto("DESCRIP", descrip);
  }
}

void ConversionYedra::TransformarAsignaciones() {
  // A line's subject is the code its key was given in its offer
  // (ASIGNOMT2): two subjects whose names differ only in capitals
  // ("Música", "MÚSICA") under two keys are two subjects, each with its
  // own code. The first of their names used to give both the first code.
  std::map<DosTextos, std::string> codigoDe;
  for (const auto& f : t_.Tabla(interchange::kASIGNOMT2).filas)
    codigoDe.try_emplace({f.Texto("MATERIA"), f.Texto("OFERTAMATRI")}, f.Texto("COD"));
  LineasActividad lineas(t_);
  const auto materias = Entradas(doc_, "MATERIAS");
  for (size_t i = 0; i < materias.size(); ++i) {
    const EntradaXML& e = materias[i];
    if (e.valores.size() < 2) continue;
    LineaActividad linea;
    linea.claveCurso = e.valor(0);
    linea.clave = e.valor(1);
    linea.nombre = e.valor(2);
    const auto materia = codigoDe.find(
        {interchange::TextoAlmacenado(linea.clave, 20), interchange::TextoAlmacenado(linea.claveCurso, 20)});
    if (materia == codigoDe.end()) continue;
    linea.asignatura = materia->second;
    const LugarEntrada lugar = LugarDe("MATERIAS", i, e, 1);
    // Empty minutes count as four hours.
    linea.minutos = e.valor(4).empty() ? 240 : EnteroDeEntrada(lugar, "la carga semanal en minutos", e, 4);
    linea.tarea = hayTarea513_ ? "513" : "";
    lineas.Anadir(lugar, linea);
  }
}

// Step 7. Each school day template chosen becomes a time frame of its own,
// as the main program has them: its periods, in the order of their starts,
// are the hours 1, 2, 3 ... of every day of that frame, so that a session's
// day, frame and hour lead the way back to one period and its key. With two
// templates the one that starts earlier is frame "0" (ties go to the one
// chosen first); the main program has no third frame.
bool ConversionYedra::TransformarJornadasTramos(const ElegirMarcos& elegir) {
  const auto jornadas = Entradas(doc_, "JORNADAS_ESCOLARES");
  const auto elegidasODialogoCerrado =
      ElegirJornadas(jornadas, "JORNADAS_ESCOLARES", "la clave de la jornada escolar", elegir, 5,
                     platform::utf8ToCp1252("JORNADAS_ESCOLARES: no hay ninguna jornada escolar, y sin ella no se "
                                            "pueden recoger los tramos horarios."));
  if (!elegidasODialogoCerrado) return false;
  const std::vector<std::string>& elegidas = *elegidasODialogoCerrado;
  if (elegidas.size() > 2) {
    std::string lista;
    for (const auto& j : elegidas) lista += (lista.empty() ? "" : ", ") + j;
    throw ErrorConversion(platform::utf8ToCp1252("Se han elegido " + std::to_string(elegidas.size()) +
                                                 " jornadas escolares (") +
                          lista +
                          platform::utf8ToCp1252("); Tesaluma tiene dos marcos horarios como máximo: elija "
                                                 "una jornada, o dos."));
  }
  TablaIntercambio& tramos = t_.Tabla(interchange::kDIASHORAST);

  // The periods of the templates chosen; those of other templates, or of
  // none the file lists, are not taken.
  struct Periodo : PeriodoJornada {
    size_t entrada;
    size_t jornada;  // index in elegidas
  };
  std::vector<Periodo> tomados;  // in file order
  std::vector<std::vector<size_t>> porJornada(elegidas.size());
  ClavesUnicas clavesTramos("la clave del tramo");
  const auto entradas = Entradas(doc_, "TRAMOS_HORARIOS");
  for (size_t i = 0; i < entradas.size(); ++i) {
    const EntradaXML& e = entradas[i];
    if (e.valores.size() < 2) continue;
    // Compared as written: the keys taken are the file's own.
    const auto elegida = std::find(elegidas.begin(), elegidas.end(), e.escrito(4));
    if (elegida == elegidas.end()) continue;
    const LugarEntrada lugar = LugarDe("TRAMOS_HORARIOS", i, e, 0);
    clavesTramos.Anadir(lugar, ClaveQueCabe(lugar, "la clave del tramo", e, 0, *tramos.definicion, "CODDIHO", true));
    const long long desde = EnteroDeEntrada(lugar, "el inicio", e, 2);
    const long long hasta = EnteroDeEntrada(lugar, "el fin", e, 3);
    ComprobarTramoDelDia(lugar, desde, hasta);
    const size_t k = static_cast<size_t>(elegida - elegidas.begin());
    porJornada[k].push_back(tomados.size());
    tomados.push_back({{lugar, desde, hasta}, i, k});
  }
  std::vector<size_t> cuantos;
  for (const auto& indices : porJornada) cuantos.push_back(indices.size());
  ExigirPeriodos(jornadas, "JORNADAS_ESCOLARES", elegidas, cuantos,
                 platform::utf8ToCp1252("la jornada escolar elegida no tiene ningún tramo en TRAMOS_HORARIOS."), "tramos");

  // Frames in the order of their first starts; each template's periods in
  // the order of theirs (periods that start together in file order, which
  // the check then refuses), one after the other.
  for (auto& indices : porJornada) {
    std::stable_sort(indices.begin(), indices.end(),
                     [&](size_t a, size_t b) { return tomados[a].desde < tomados[b].desde; });
    std::vector<const PeriodoJornada*> enOrden;
    for (const size_t p : indices) enOrden.push_back(&tomados[p]);
    ComprobarPeriodosSeguidos(enOrden);
  }
  std::vector<long long> primeros;
  for (const auto& indices : porJornada) primeros.push_back(tomados[indices.front()].desde);
  const std::vector<std::string> marcoDe = MarcosPorInicio(primeros);

  // DIASHORAST2: the periods taken, as the file lists them.
  TablaIntercambio& tramos2 = t_.Tabla(interchange::kDIASHORAST2);
  for (const Periodo& periodo : tomados) {
    const EntradaXML& e = entradas[periodo.entrada];
    tramos2.Anadir()
        .Texto("DIA", "1")
        .Texto("TEXTOHOR", e.valor(1))
        .Texto("CODDIHO", e.valor(0))
        .Texto("HORADESDE", HoraMinutos(periodo.desde))
        .Texto("HORAHASTA", HoraMinutos(periodo.hasta))
        .Texto("MINUTOS", std::to_string(periodo.hasta - periodo.desde))
        .Texto("MARCOXML", elegidas[periodo.jornada])
        .Numero("ORDEN", static_cast<double>(periodo.desde));
  }
  // DIASHORAST: every period of a frame on each of the seven days, frame
  // "0" first.
  for (const std::string marco : {"0", "1"}) {
    const auto k = static_cast<size_t>(std::find(marcoDe.begin(), marcoDe.end(), marco) - marcoDe.begin());
    if (k == marcoDe.size()) continue;
    long long hora = 0;
    for (const size_t p : porJornada[k]) {
      const Periodo& periodo = tomados[p];
      const EntradaXML& e = entradas[periodo.entrada];
      ++hora;
      for (int d = 1; d <= 7; ++d)
        tramos.Anadir()
            .Texto("DIHO", std::to_string(d) + std::to_string(hora))
            .Texto("DIA", std::to_string(d))
            .Texto("HORA", std::to_string(hora))
            .Texto("TEXTOHOR", e.valor(1))
            .Texto("CODDIHO", e.valor(0))
            .Texto("HORADESDE", HoraMinutos(periodo.desde))
            .Texto("HORAHASTA", HoraMinutos(periodo.hasta))
            .Texto("MINUTOS", std::to_string(periodo.hasta - periodo.desde))
            .Texto("MARCOXML", elegidas[k])
            .Texto("MARCO", marcoDe[k]);
    }
  }

  // The school year's dates: those of the template chosen first.
  TablaIntercambio& periodos = t_.Tabla(interchange::kPERIODOS);
  for (const auto& e : jornadas) {
    if (e.valores.size() < 2 || e.valor(0) != elegidas[0]) continue;
    periodos.Anadir()
        .Texto("CJORNADA", e.valor(0))
        .Texto("JORNADA", e.valor(1))
        .Texto("FECINI", e.valor(2))
        .Texto("FECFIN", e.valor(3));
  }
  return true;
}

}  // namespace

std::optional<TablasIntercambio> ConvertirYedra(const DocumentoXML& documento,
                                                const std::vector<NivelCan>& niveles,
                                                const ElegirMarcos& elegirMarcos) {
  ConversionYedra c(documento, niveles);
  c.TransformarMaterias();
  c.TransformarActividades();
  c.TransformarEmpleados();
  c.TransformarDependencias();
  c.TransformarCursosUnidades();
  c.TransformarAsignaciones();
  if (!c.TransformarJornadasTramos(elegirMarcos)) return std::nullopt;
  return std::move(c.tablas());
}

}  // namespace converters::yedra
