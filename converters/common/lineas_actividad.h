#pragma once
// The activity lines (ASIGT) that both conversions write: one per group of
// the subject's course, with the weekly hours and their session pattern.
#include <map>
#include <string>
#include <vector>

#include "converters/common/comprobacion_entradas.h"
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

// Writes the lines of ASIGT. Made once the groups (GRUPOST) are all read:
// it finds the groups of a course in an index of them by their course,
// not by walking every group for every subject.
class LineasActividad {
 public:
  explicit LineasActividad(interchange::TablasIntercambio& tablas);
  // Appends a line for every GRUPOST row of the line's course, in group
  // order. When the hours do not fit in a session pattern the lines are
  // left out and the user is told once. Stops the conversion, naming the
  // entry at lugar, when the lines would pass the main program's capacity
  // (ComprobarCapacidad).
  void Anadir(const LugarEntrada& lugar, const LineaActividad& linea);

 private:
  interchange::TablaIntercambio& asig_;
  int anchoCurso_ = 0;  // of GRUPOST's CLAVECURSO
  std::map<std::string, std::vector<const interchange::FilaIntercambio*>> gruposPorCurso_;  // CLAVECURSO as stored
};

}  // namespace converters
