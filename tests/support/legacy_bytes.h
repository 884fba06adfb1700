#pragma once
// Legacy timetable files (versions "2" to "G") assembled byte by byte from
// their stored layouts, without the program's reader: the data file, the
// solution file and the free-text file of one small school.
//
// The school: subject names MAT and LEN (whose name holds an N with tilde,
// in the OEM code page below "B"); group 1A; teachers PR1 (department
// CIENCIAS from "C" on; grid 'x' then 'p' in its first two hours) and PR2;
// rooms A1 (capacity 3 in its first hour) and A2; line 0 MAT 1A PR1 A1 in
// connection 1, line 1 LEN 1A PR2 A2 (a flexible connection 2 in version
// "D"); a teacher-subject row MAT ESO 1 with PR1 and an unknown teacher
// (from "A" on); two placed sessions, one per line; one free text on PR1 and
// A1 in the second hour.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct LegacySession {
  const char* asig;
  const char* grupo;
  const char* prof;
  const char* aula;
  int siguiente;
  int hora;  // hour of the week (day x hours + hour); -1 unplaced
  int ncon = 29999;
  int ordinal = 0;  // place in its ring, in time units (layout "B" and later)
  int despl = 0;    // the ring's offset, in time units (layout "E" and later)
};

struct LegacySample {
  char version = 'G';          // data file
  char versionSolucion = 0;    // solution and free-text files; 0: as the data file
  char eleventh = '0';         // 11th character of the data file's token
  int dias = 5, horas = 6;
  std::vector<LegacySession> sesiones = {
      {"MAT", "1A", "PR1", "A1", 0, 0, 1},
      {"LEN", "1A", "PR2", "A2", 1, 2},
  };
  int textoHora = 1;  // free text's hour of the week
  // Values that tests spoil; Keep leaves the sample's own.
  static constexpr int Keep = -1000000;
  int numLineas = Keep, ultimaSesion = Keep, numTextos = Keep;
  int lineaNcon = Keep;    // NCON of line 0
  int textoCelda = Keep;   // the free text's stored cell field, as stored
  int marcoSesion = Keep;  // the time-frame byte of session 1 (layout "E" and later)
  // Header numbers of the data file set over the sample's: (position 0..14, value).
  std::vector<std::pair<int, int>> header;

  char solucion() const { return versionSolucion ? versionSolucion : version; }
};

std::string AssembleLegacyData(const LegacySample& s);
std::string AssembleLegacySolution(const LegacySample& s);
std::string AssembleLegacyTexts(const LegacySample& s);

}  // namespace testsupport
