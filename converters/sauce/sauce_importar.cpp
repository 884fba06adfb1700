#include "converters/sauce/sauce_importar.h"

#include <algorithm>

#include "converters/common/conversion.h"
#include "platform/core/codepage.h"

namespace converters::sauce {

using interchange::FilaIntercambio;
using interchange::TablaIntercambio;
using interchange::TablasIntercambio;

std::vector<TablaNecesaria> TablasImportacionSauce() {
  return {{interchange::kPROFT, ""},    {interchange::kSOLUC, ""},    {interchange::kASIGT, ""},
          {interchange::kASIGNOMT, ""}, {interchange::kASIGNOMT2, ""}, {interchange::kGRUPOST, ""},
          {interchange::kAULAT, ""},    {interchange::kDIASHORAST, ""}};
}

namespace {

pugi::xml_node Lista(pugi::xml_node padre, const std::string& seq) {
  pugi::xml_node l = AnadirElemento(padre, "listasal");
  PonerAtributo(l, "seq", seq);
  return l;
}

void Salida(pugi::xml_node padre, const char* dato, std::string_view valor) {
  pugi::xml_node s = AnadirElemento(padre, "salida");
  PonerAtributo(s, "dato", dato);
  if (!valor.empty()) PonerTexto(s, valor);
}

// The values of one time-slot record, in the order they are written.
struct Tramo {
  bool variasClaves = false;  // its subject and group have lines under different keys
  std::string actividad, dia, tramo, depCentro, materia, unidad;
};

class ConversionASauce {
 public:
  explicit ConversionASauce(const TablasIntercambio& t)
      : proft_(*t.Buscar(interchange::kPROFT)),
        sesiones_(*t.Buscar(interchange::kSOLUC), proft_),
        lineas_(*t.Buscar(interchange::kASIGT)),
        nomAsg_(*t.Buscar(interchange::kASIGNOMT), {"COD"}),
        nomAsg2_(*t.Buscar(interchange::kASIGNOMT2), {"COD", "CLAVECURSO"}),
        grupos_(*t.Buscar(interchange::kGRUPOST), {"ABREV"}),
        aulas_(*t.Buscar(interchange::kAULAT), {"ABREV"}),
        tramos_(*t.Buscar(interchange::kDIASHORAST)) {}

  std::vector<SesionOmitida> Escribir(pugi::xml_node salidas);

 private:
  Tramo TramoDe(const FilaIntercambio& sesion, const FilaIntercambio& tramo) const;

  const TablaIntercambio& proft_;
  const SesionesPorProfesor sesiones_;
  const LineasPorMateriaYGrupo lineas_;
  const IndiceFilas nomAsg_;   // ASIGNOMT by COD
  const IndiceFilas nomAsg2_;  // ASIGNOMT2 by COD and CLAVECURSO
  const IndiceFilas grupos_;   // GRUPOST by ABREV
  const IndiceFilas aulas_;    // AULAT by ABREV
  const TramosPorDiaYHora tramos_;
};

Tramo ConversionASauce::TramoDe(const FilaIntercambio& sesion, const FilaIntercambio& tramo) const {
  const std::string asignatura = sesion.Texto("ASIG");
  const std::string grupo = sesion.Texto("CODGRUPO");
  Tramo t;
  const LineasPorMateriaYGrupo::Linea linea = lineas_.De(asignatura, grupo);
  if (linea.primera) t.materia = linea.primera->Texto("CLAVE");
  t.variasClaves = linea.variasClaves;
  // The task's own Sauce code when the session's task was read from Sauce.
  t.actividad = sesion.Texto("TAREA");
  if (!t.actividad.empty())
    if (const FilaIntercambio* tarea = nomAsg_.Primera({t.actividad}))
      t.actividad = tarea->Texto("CODTAREA");
  std::string claveCurso;
  if (const FilaIntercambio* g = grupos_.Primera({grupo})) {
    t.unidad = g->Texto("CLAVE");
    claveCurso = g->Texto("CLAVECURSO");
  }
  if (t.materia.empty()) {
    // No line of the subject and group: the key of the ASIGNOMT2 row of the
    // same code and course, when that row is a task (ALECTIVA set).
    const FilaIntercambio* m = nomAsg2_.Primera({asignatura, claveCurso});
    if (m && !m->Texto("ALECTIVA").empty()) t.materia = m->Texto("MATERIA");
  }
  t.dia = tramo.Texto("DIA");
  t.tramo = tramo.Texto("CODDIHO");
  if (const FilaIntercambio* aula = aulas_.Primera({sesion.Texto("AULA")}))
    t.depCentro = aula->Texto("DEPCENTRO");
  return t;
}

std::vector<SesionOmitida> ConversionASauce::Escribir(pugi::xml_node salidas) {
  std::vector<SesionOmitida> omitidas;
  pugi::xml_node error = AnadirElemento(salidas, "ERROR");
  Salida(error, "CN_ERROR", "0");
  Salida(error, "TE_ERROR", "Servicio finalizado Correctamente");
  // A teacher made in the timetable has no employee key, and Sauce no
  // timetable to write its sessions into: they are listed, and the teacher
  // gets no entry (an empty key names no employee).
  auto conClave = [](const FilaIntercambio& profesor) { return !profesor.Texto("X_EMPLEADO").empty(); };
  Salida(error, "REGISTROS RECUPERADOS",
         std::to_string(std::count_if(proft_.filas.begin(), proft_.filas.end(), conClave)));
  int n = 0;
  for (const auto& profesor : proft_.filas) {
    const std::vector<const FilaIntercambio*>& sesiones = sesiones_.De(profesor.Texto("ABREV"));
    if (!conClave(profesor)) {
      for (const FilaIntercambio* sesion : sesiones) omitidas.push_back(Omitida(*sesion, MotivoOmision::ProfesorSinClave));
      continue;
    }
    pugi::xml_node empleado = Lista(salidas, "EMP_" + std::to_string(++n));
    Salida(empleado, "X_EMPLEADO", profesor.Texto("X_EMPLEADO"));
    Salida(empleado, "F_TOMAPOS", profesor.Texto("F_TOMAPOS"));
    int m = 0;
    for (const FilaIntercambio* sesion : sesiones) {
      // Sauce knows a session's time by its slot's key alone.
      const TramosSesion tramos = TramosDeSesion(tramos_, *sesion, sesion->Texto("MARCO").substr(0, 1));
      if (const auto motivo = FaltaEnTramos(tramos)) {
        omitidas.push_back(Omitida(*sesion, *motivo));
        continue;
      }
      const Tramo t = TramoDe(*sesion, *tramos.primero);
      if (const auto falta = FaltaEnClaves(*sesion, t.unidad, t.materia, nomAsg_, grupos_)) {
        omitidas.push_back(Omitida(*sesion, *falta));
        continue;
      }
      if (t.variasClaves) {
        omitidas.push_back(Omitida(*sesion, MotivoOmision::MateriaConVariasClaves));
        continue;
      }
      pugi::xml_node registro = Lista(empleado, "TRAMO_" + std::to_string(++m));
      Salida(registro, "X_ACTIVIDAD", t.actividad);
      Salida(registro, "N_DIASEMANA", t.dia);
      Salida(registro, "X_TRAMO", t.tramo);
      Salida(registro, "X_DEPCENTRO", t.depCentro);
      Salida(registro, "X_MATERIAOMC", t.materia);
      Salida(registro, "X_UNIDAD", t.unidad);
    }
  }
  for (const SesionOmitida& o : sesiones_.SinProfesorDeProft()) omitidas.push_back(o);
  return omitidas;
}

}  // namespace

void ComprobarArchivoSauce(const DocumentoXML& documento) {
  if (!documento.Arbol().document_element().child("SALIDAS"))
    throw ErrorConversion(platform::utf8ToCp1252(
        "no tiene el elemento SALIDAS: no es un archivo de Sauce y no se puede escribir el horario en él."));
}

std::vector<SesionOmitida> ConvertirASauce(const TablasIntercambio& tablas, DocumentoXML& documento) {
  ComprobarArchivoSauce(documento);
  pugi::xml_node raiz = documento.Arbol().document_element();
  pugi::xml_node vieja = raiz.child("SALIDAS");
  ConversionASauce conversion(tablas);
  raiz.remove_child(vieja);
  return conversion.Escribir(AnadirElemento(raiz, "SALIDAS"));
}

}  // namespace converters::sauce
