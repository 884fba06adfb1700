#include "converters/yedra/yedra_importar.h"

#include <algorithm>

#include "converters/common/conversion.h"
#include "platform/core/codepage.h"

namespace converters::yedra {

using interchange::FilaIntercambio;
using interchange::TablaIntercambio;
using interchange::TablasIntercambio;

std::vector<TablaNecesaria> TablasImportacionYedra() {
  return {{interchange::kPERIODOS, "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de YEDRA."},
          {interchange::kPROFT, ""},
          {interchange::kSOLUC, ""},
          {interchange::kASIGT, ""},
          {interchange::kASIGNOMT, ""},
          {interchange::kASIGNOMT2, ""},
          {interchange::kGRUPOST, ""},
          {interchange::kDIASHORAST, ""}};
}

std::string AnoAcademico(const DocumentoXML& documento) {
  // The texts the file gives as its year: in each list ANNO_ACADEMICO, the
  // value named C_ANNO (the name the result gives it), or the list's whole
  // text when it names no value so.
  std::vector<std::string> textos;
  for (pugi::xml_node lista : documento.Arbol().child("SERVICIO").child("BLOQUE_DATOS").children("grupo_datos")) {
    if (std::string_view(lista.attribute("seq").value()) != "ANNO_ACADEMICO") continue;
    const pugi::xpath_node_set nombrados = lista.select_nodes(".//dato[@nombre_dato=\"C_ANNO\"]");
    if (nombrados.empty()) textos.push_back(platform::utf8ToCp1252(TextoNodo(lista)));
    for (const pugi::xpath_node& n : nombrados) textos.push_back(platform::utf8ToCp1252(TextoNodo(n.node())));
  }
  std::erase(textos, std::string());
  if (textos.empty())
    throw ErrorConversion(
        platform::utf8ToCp1252("no tiene el año académico: falta la lista ANNO_ACADEMICO o está vacía."));
  const std::string ano = textos.front().substr(0, 4);
  for (const std::string& texto : textos)
    if (texto.substr(0, 4) != ano)
      throw ErrorConversion(platform::utf8ToCp1252("da dos años académicos en ANNO_ACADEMICO: \"") + textos.front() +
                            "\" y \"" + texto + "\".");
  // The result's C_ANNO is a year: "Curso 2024/2025" would give "Curs".
  if (ano.size() != 4 || !std::all_of(ano.begin(), ano.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw ErrorConversion(platform::utf8ToCp1252("su año académico (ANNO_ACADEMICO), \"") + textos.front() +
                          platform::utf8ToCp1252("\", no empieza por los cuatro dígitos de un año."));
  return ano;
}

bool ProfesoresCompletos(const TablaIntercambio& proft) {
  for (const auto& f : proft.filas)
    if (f.Texto("X_EMPLEADO").empty() || f.Texto("F_TOMAPOS").empty()) return false;
  return true;
}

long long MinutosDeHora(std::string_view hora) {
  const std::string h = RecortarTexto(hora);
  if (h.empty()) return 0;
  if (const std::optional<long long> minutos = MinutosDelDia(h)) return *minutos;
  throw ErrorConversion("\"" + h + platform::utf8ToCp1252("\" no es una hora del día (HH:MM)."));
}

namespace {

// A start or end that MinutosDeHora reads as a time of day (it reads an
// empty one as midnight, which is none).
bool HoraLegible(std::string_view hora) { return MinutosDelDia(RecortarTexto(hora)).has_value(); }

// The end of a slot in minutes of the day. No slot ends at the start of its
// day: an end of 00:00, as the main program's earlier exports wrote a slot
// that ends at midnight, is the day's end, 1440, as Yedra writes it.
long long FinDelTramo(const FilaIntercambio& tramo) {
  const long long fin = MinutosDeHora(tramo.Texto("HORAHASTA"));
  return fin == 0 ? 24 * 60 : fin;
}

pugi::xml_node Grupo(pugi::xml_node padre, const std::string& seq) {
  pugi::xml_node g = AnadirElemento(padre, "grupo_datos");
  PonerAtributo(g, "seq", seq);
  return g;
}

void Dato(pugi::xml_node padre, const char* nombre, std::string_view valor) {
  pugi::xml_node d = AnadirElemento(padre, "dato");
  PonerAtributo(d, "nombre_dato", nombre);
  if (!valor.empty()) PonerTexto(d, valor);
}

// The values of one activity, in the order they are written.
struct Actividad {
  bool variasClaves = false;  // its subject and group have lines under different keys
  std::string dia, tramo, dependencia, unidad, oferta, materia, inicio, fin, horaInicio, horaFin, actividad;
};

class ConversionAYedra {
 public:
  ConversionAYedra(const TablasIntercambio& t)
      : proft_(*t.Buscar(interchange::kPROFT)),
        sesiones_(*t.Buscar(interchange::kSOLUC), proft_),
        lineas_(*t.Buscar(interchange::kASIGT)),
        nomAsg_(*t.Buscar(interchange::kASIGNOMT), {"COD"}),
        nomAsg2_(*t.Buscar(interchange::kASIGNOMT2), {"COD", "OFERTAMATRI"}),
        grupos_(*t.Buscar(interchange::kGRUPOST), {"ABREV"}),
        tramos_(*t.Buscar(interchange::kDIASHORAST)) {
    if (const TablaIntercambio* periodos = t.Buscar(interchange::kPERIODOS);
        periodos && !periodos->filas.empty()) {
      fechaInicio_ = periodos->filas.front().Texto("FECINI");
      fechaFin_ = periodos->filas.front().Texto("FECFIN");
    }
    // Hours of subjects without a task are reported under the task "513"
    // when the tasks read from Yedra include it.
    hayTarea513_ = nomAsg_.Primera({"513"}) != nullptr;
  }

  std::vector<SesionOmitida> Escribir(pugi::xml_node bloque);

 private:
  // The activity of a placed session in its slots.
  Actividad ActividadDe(const FilaIntercambio& sesion, const TramosSesion& tramos) const;

  const TablaIntercambio& proft_;
  const SesionesPorProfesor sesiones_;
  const LineasPorMateriaYGrupo lineas_;
  const IndiceFilas nomAsg_;   // ASIGNOMT by COD
  const IndiceFilas nomAsg2_;  // ASIGNOMT2 by COD and OFERTAMATRI
  const IndiceFilas grupos_;   // GRUPOST by ABREV
  const TramosPorDiaYHora tramos_;
  std::string fechaInicio_, fechaFin_;
  bool hayTarea513_ = false;
};

Actividad ConversionAYedra::ActividadDe(const FilaIntercambio& sesion, const TramosSesion& tramos) const {
  const FilaIntercambio* tramo = tramos.primero;
  const std::string asignatura = sesion.Texto("ASIG");
  const std::string grupo = sesion.Texto("CODGRUPO");
  Actividad a;
  std::string tarea = sesion.Texto("TAREA");
  const LineasPorMateriaYGrupo::Linea linea = lineas_.De(asignatura, grupo);
  if (linea.primera) {
    a.materia = linea.primera->Texto("CLAVE");
    a.oferta = linea.primera->Texto("CLAVECURSO");
  }
  a.variasClaves = linea.variasClaves;
  if (tarea.empty())
    if (const FilaIntercambio* nombre = nomAsg_.Primera({asignatura})) tarea = nombre->Texto("CODTAREA");
  a.dia = tramo->Texto("DIA");
  a.tramo = tramo->Texto("CODDIHO");
  a.dependencia = sesion.Texto("AULA");
  if (const FilaIntercambio* g = grupos_.Primera({grupo})) {
    a.unidad = g->Texto("CLAVE");
    // A line made in the timetable: the offer is the group's course.
    if (a.oferta.empty()) a.oferta = g->Texto("CLAVECURSO");
  }
  if (a.materia.empty())
    if (const FilaIntercambio* m = nomAsg2_.Primera({asignatura, a.oferta}))
      a.materia = m->Texto("MATERIA");
  a.inicio = fechaInicio_;
  a.fin = fechaFin_;
  a.horaInicio = std::to_string(MinutosDeHora(tramo->Texto("HORADESDE")));
  a.horaFin = std::to_string(FinDelTramo(*tramos.ultimo));
  if (tarea.empty() && hayTarea513_) tarea = "513";
  a.actividad = tarea;
  return a;
}

std::vector<SesionOmitida> ConversionAYedra::Escribir(pugi::xml_node bloque) {
  std::vector<SesionOmitida> omitidas;
  pugi::xml_node horarios = Grupo(bloque, "HORARIOS_REGULARES");
  PonerAtributo(horarios, "registros", std::to_string(proft_.filas.size()));
  int n = 0;
  for (const auto& profesor : proft_.filas) {
    std::vector<Actividad> actividades;
    for (const FilaIntercambio* sesion : sesiones_.De(profesor.Texto("ABREV"))) {
      const TramosSesion tramos = TramosDeSesion(tramos_, *sesion, sesion->Texto("MARCO"));
      std::optional<MotivoOmision> motivo = FaltaEnTramos(tramos);
      // Yedra takes the session's clock time from its slots.
      if (!motivo && (!HoraLegible(tramos.primero->Texto("HORADESDE")) ||
                      !HoraLegible(tramos.ultimo->Texto("HORAHASTA"))))
        motivo = MotivoOmision::SinHora;
      // An end before the start (a row edited in a copy) is no activity of
      // the administration's, which refuses such a period on the way there.
      if (!motivo && FinDelTramo(*tramos.ultimo) <= MinutosDeHora(tramos.primero->Texto("HORADESDE")))
        motivo = MotivoOmision::FinAntesDelInicio;
      if (motivo) {
        omitidas.push_back(Omitida(*sesion, *motivo));
        continue;
      }
      Actividad a = ActividadDe(*sesion, tramos);
      if (const auto falta = FaltaEnClaves(*sesion, a.unidad, a.materia, nomAsg_, grupos_))
        omitidas.push_back(Omitida(*sesion, *falta));
      else if (a.variasClaves)
        omitidas.push_back(Omitida(*sesion, MotivoOmision::MateriaConVariasClaves));
      else
        actividades.push_back(std::move(a));
    }
    pugi::xml_node horario = Grupo(horarios, "HORARIO_REGULAR_PROFESOR_" + std::to_string(++n));
    PonerAtributo(horario, "registros", std::to_string(actividades.size()));
    Dato(horario, "X_EMPLEADO", profesor.Texto("X_EMPLEADO"));
    Dato(horario, "F_TOMAPOS", profesor.Texto("F_TOMAPOS"));
    int m = 0;
    for (const auto& a : actividades) {
      pugi::xml_node g = Grupo(horario, "ACTIVIDAD_" + std::to_string(++m));
      Dato(g, "N_DIASEMANA", a.dia);
      Dato(g, "X_TRAMO", a.tramo);
      Dato(g, "X_DEPENDENCIA", a.dependencia);
      Dato(g, "X_UNIDAD", a.unidad);
      Dato(g, "X_OFERTAMATRIG", a.oferta);
      Dato(g, "X_MATERIAOMG", a.materia);
      Dato(g, "F_INICIO", a.inicio);
      Dato(g, "F_FIN", a.fin);
      Dato(g, "N_HORINI", a.horaInicio);
      Dato(g, "N_HORFIN", a.horaFin);
      Dato(g, "X_ACTIVIDAD", a.actividad);
    }
  }
  for (const SesionOmitida& o : sesiones_.SinProfesorDeProft()) omitidas.push_back(o);
  return omitidas;
}

}  // namespace

std::vector<SesionOmitida> ConvertirAYedra(const TablasIntercambio& tablas, DocumentoXML& documento,
                                           const std::string& fecha) {
  const std::string ano = AnoAcademico(documento);
  ConversionAYedra conversion(tablas);
  // Everything outside the root element stays; the root is replaced in place.
  pugi::xml_document& arbol = documento.Arbol();
  const pugi::xml_node viejo = arbol.document_element();
  pugi::xml_node servicio = viejo ? arbol.insert_child_before("SERVICIO", viejo) : arbol.append_child("SERVICIO");
  if (viejo) arbol.remove_child(viejo);
  PonerAtributo(servicio, "modulo", "HORARIOS");
  PonerAtributo(servicio, "tipo", "I");
  PonerAtributo(servicio, "autor", "HORARIOS");
  PonerAtributo(servicio, "fecha", fecha);
  pugi::xml_node bloque = AnadirElemento(servicio, "BLOQUE_DATOS");
  Dato(Grupo(bloque, "ANNO_ACADEMICO"), "C_ANNO", ano);
  return conversion.Escribir(bloque);
}

}  // namespace converters::yedra
