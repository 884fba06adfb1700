#include "converters/common/lineas_actividad.h"

#include <cmath>

#include "converters/common/conversion.h"
#include "platform/core/codepage.h"

namespace converters {

double HorasSemanales(long long minutos) {
  const double horas = std::ceil(static_cast<double>(minutos) / 60.0);
  return horas < 1 ? 1 : horas;
}

void AnadirLineasActividad(interchange::TablasIntercambio& tablas, const LineaActividad& linea) {
  interchange::TablaIntercambio& asig = tablas.Tabla(interchange::kASIGT);
  const interchange::TablaIntercambio& grupos = tablas.Tabla(interchange::kGRUPOST);
  const std::string claveCurso =
      interchange::TextoAlmacenado(linea.claveCurso, grupos.definicion->AnchoCampo("CLAVECURSO"));
  const double horas = HorasSemanales(linea.minutos);
  const auto patron = interchange::PatronSesiones(horas);
  bool avisado = false;
  for (const auto& g : grupos.filas) {
    if (g.Texto("CLAVECURSO") != claveCurso) continue;
    if (!patron) {
      if (!avisado)
        MostrarMensajeUtf8("La materia " + platform::cp1252ToUtf8(linea.nombre) + " tiene " +
                           std::to_string(static_cast<long long>(horas)) +
                           " horas semanales, más de las que caben en 14 sesiones de 9 horas: "
                           "no se recogen sus líneas.");
      avisado = true;
      continue;
    }
    asig.Anadir()
        .Texto("CASIG", linea.asignatura)
        .Texto("CGRUP", g.Texto("ABREV"))
        .Texto("NIVEL", g.Texto("NIVEL"))
        .Texto("CURSO", g.Texto("CURSO"))
        .Texto("GRUPO", g.Texto("GRUPO"))
        .Numero("HORAS", horas)
        .Texto("SESIONES", *patron)
        .Texto("CLAVE", linea.clave)
        .Texto("CLAVECURSO", linea.claveCurso)
        .Texto("CTAREA", linea.tarea);
  }
}

}  // namespace converters
