#pragma once
// The activity lines (ASIGT) that both conversions write: one per group of
// the subject's course, with the weekly hours and their session pattern.
#include <string>

#include "interchange/exchange_tables.h"

namespace converters {

struct LineaActividad {
  std::string asignatura;  // CASIG
  std::string nombre;      // the subject's name, for the message
  std::string clave;       // CLAVE: the administration system's subject key
  std::string claveCurso;  // CLAVECURSO, compared with the groups' CLAVECURSO
  std::string tarea;       // CTAREA
  long long minutos = 0;   // weekly minutes
};

// Weekly hours of weekly minutes: whole hours rounded up, at least 1.
double HorasSemanales(long long minutos);

// Appends a line for every GRUPOST row of the line's course, in group order.
// When the hours do not fit in a session pattern the lines are left out and
// the user is told once.
void AnadirLineasActividad(interchange::TablasIntercambio& tablas, const LineaActividad& linea);

}  // namespace converters
