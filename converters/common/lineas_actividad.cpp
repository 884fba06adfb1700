/*
 * Builds the ASIGT rows of each subject line. The line's weekly minutes become whole hours and a
 * session pattern, and one row is appended for each GRUPOST group of the line's course, found
 * through an index made when the object is built.
 */
#include "converters/common/lineas_actividad.h"

#include <cmath>

#include "converters/common/conversion.h"
#include "platform/core/codepage.h"

namespace converters {

double HorasSemanales(long long minutos) {
  const double horas = std::ceil(static_cast<double>(minutos) / 60.0);
  // 90 minutes give 2 hours, 61 give 2, and 0 or less give 1.
  return horas < 1 ? 1 : horas;
}

LineasActividad::LineasActividad(interchange::TablasIntercambio& tablas)
    : asig_(tablas.Tabla(interchange::kASIGT)) {
  const interchange::TablaIntercambio& grupos = tablas.Tabla(interchange::kGRUPOST);
  anchoCurso_ = grupos.definicion->AnchoCampo("CLAVECURSO");
  // Only the groups present now are indexed, so GRUPOST must be complete before this is built.
  for (const auto& g : grupos.filas) gruposPorCurso_[g.Texto("CLAVECURSO")].push_back(&g);
}

void LineasActividad::Anadir(const LugarEntrada& lugar, const LineaActividad& linea) {
  // The course key is cut to the width GRUPOST stores before the lookup. A course with no group
  // writes nothing and says nothing.
  const auto grupos = gruposPorCurso_.find(interchange::TextoAlmacenado(linea.claveCurso, anchoCurso_));
  if (grupos == gruposPorCurso_.end()) return;
  const double horas = HorasSemanales(linea.minutos);
  const auto patron = interchange::PatronSesiones(horas);
  if (!patron) {
    MostrarMensajeUtf8("La materia " + platform::cp1252ToUtf8(linea.nombre) + " tiene " +
                       std::to_string(static_cast<long long>(horas)) +
                       " horas semanales, más de las que caben en 14 sesiones de 9 horas: "
                       "no se recogen sus líneas.");
    return;
  }
  ComprobarCapacidad(lugar, asig_, grupos->second.size());
  for (const interchange::FilaIntercambio* g : grupos->second)
    asig_.Anadir()
        .Texto("CASIG", linea.asignatura)
        .Texto("CGRUP", g->Texto("ABREV"))
        .Texto("NIVEL", g->Texto("NIVEL"))
        .Texto("CURSO", g->Texto("CURSO"))
        .Texto("GRUPO", g->Texto("GRUPO"))
        .Numero("HORAS", horas)
        .Texto("SESIONES", *patron)
        .Texto("CLAVE", linea.clave)
        .Texto("CLAVECURSO", linea.claveCurso)
        .Texto("CTAREA", linea.tarea);
}

}  // namespace converters
