#pragma once
// Timetable documents assembled byte by byte from the stored layouts of
// every version "H" to "R", without the program's writer, so that a reader
// and writer that shared one offset error could not agree by accident.
//
// SampleDocument holds a small school that every layout can carry: two
// subject names, one group, two teachers (one without department), two
// rooms, two subject lines, a teacher-subject row, a department-subject row
// (from "L" on), connection 1 with a 1-row grid (cells from "K" on), two
// placed sessions, one free text and one teacher comment.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The little-endian 32-bit number at byte at of s.
int32_t I32(const std::string& s, size_t at);

// A fixed-size record filled at its offsets.
class ByteRecord {
 public:
  explicit ByteRecord(size_t size) : bytes_(size, '\0') {}
  ByteRecord& i32(size_t at, int v);
  ByteRecord& i16(size_t at, int v);
  ByteRecord& u8(size_t at, int v);
  ByteRecord& text(size_t at, const std::string& s);  // without its NUL (the record is zeroed)
  ByteRecord& fill(size_t at, size_t count, char c);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

struct SampleSession {
  int linea, nombreAsig, grupo, profesor, aula, siguiente, celda, longitud;
  int estado = 0;
  int ordinal = 0;
  int ncon = 29999;  // none
  int partes = 1;           // NumPartes: the members of its session
  int multihora = 29999;    // IdMultihora: none
  int despl = 0;            // DesplBloque
};

// The one record of a document with no sessions (UltimaSesion 0): a free
// record, as the writer writes it.
inline const SampleSession FreeSessionRecord = {29999, 29999, 29999, 29999, 29999, 0, 0, 0};

// A subject line of group 1A: subject, teacher, rooms, connection (29999
// none), the indexes of its subject name and teacher, its session pattern
// (SESI; NHORAS is "2") and its sessions in the connection (SESICON).
struct SampleLine {
  std::string asig, prof;
  std::vector<std::string> aulas;
  int ncon, nombre, profesor;
  std::string sesi = "11", sesicon = "1";
  std::string activ = "CLA";  // the activity (a subject name with its activity flag; empty for none)
};

struct SampleDocument {
  char version = 'R';
  int dias = 5, horas = 6, mediasHoras = 0;
  int conexionFilas = 1, conexionColumnas = 2;  // as stored (trimmed); 0: connection 1 without a grid
  std::vector<SampleSession> sesiones = {
      {0, 0, 0, 0, 0, 0, 0, 2},  // MAT: Monday first hour
      {1, 1, 0, 1, 1, 1, 4, 2},  // LEN: Monday third hour
  };
  std::vector<SampleLine> lineas = {
      {"MAT", "PR1", {"A1"}, 1, 0, 0},
      {"LEN", "PR2", {"A1", "A2"}, 29999, 1, 1},
  };
  int textoCelda = 3;
  // The group's shift, level, course and letter ("M", "ESO", "1", "A") in
  // the parts of its name, in place of the name "M1A" across them.
  bool grupoConCurso = false;
  // Header values that tests spoil; Keep leaves the sample's own.
  static constexpr int Keep = -1000000;
  int numLineas = Keep, ultimaSesion = Keep, numGrupos = Keep;
  // Further header values set over the sample's: (position 0..29, value).
  std::vector<std::pair<int, int>> header;
  std::string token;  // empty: "VANTEL-V" + version + ".00E"
};

// The whole document image.
std::string AssembleDocument(const SampleDocument& doc);

}  // namespace testsupport
