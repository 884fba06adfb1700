/*
 * Assembles a whole document image from fixed-offset records laid out per version letter.
 * ByteRecord zeroes a buffer and writes little-endian numbers and unterminated texts at given
 * offsets. AssembleDocument appends the text header, subject names, group, teachers, rooms, lines,
 * teacher and department rows, connection records and grid. The sessions follow a DATOS block, and
 * the free text and comments follow a SOLUCION block. Each record builder picks its layout by
 * version range, so record sizes and the order of appending decide where a reader finds each
 * field.
 */
#include "support/document_bytes.h"

#include <cstdio>
#include <cstring>

namespace testsupport {

namespace {

// The stored markers for no value and for several values.
constexpr int None = 29999;
constexpr int Several = 29998;

void Put(std::string& s, size_t at, unsigned long long v, int bytes) {
  // Writes the low byte first, so 0x112233 in 4 bytes gives 33 22 11 00. at + bytes must lie
  // within s.
  for (int k = 0; k < bytes; ++k) s[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

// Version letters compare by character code, so 'H' to 'N' takes in every letter between them.
bool In(char v, char a, char b) { return v >= a && v <= b; }

std::string SubjectName(char v, int id, const char* abrev, const char* nombre) {
  // H to J take 72 bytes and K to N take 76, with the extra four holding a field at 72. O and
  // every other letter use wider layouts.
  if (In(v, 'H', 'N')) {
    ByteRecord r(In(v, 'H', 'J') ? 72 : 76);
    r.i32(0, id).text(4, nombre).text(45, abrev).text(50, abrev).u8(59, 3).i32(60, 0x112233).i32(64, 5).i32(68, 7);
    if (v >= 'K') r.i32(72, 4);
    return r.bytes();
  }
  if (v == 'O') {
    ByteRecord r(124);
    r.i32(0, id).text(4, nombre).text(85, abrev).text(96, abrev).u8(107, 3);
    r.i32(108, 0x112233).i32(112, 5).i32(116, 7).i32(120, 4);
    return r.bytes();
  }
  ByteRecord r(136);
  // Only the widest layout carries a level and a course.
  r.i32(0, id).text(4, nombre).text(85, abrev).text(96, abrev).u8(107, 3).text(108, "ESO").text(114, "1");
  r.i32(120, 0x112233).i32(124, 5).i32(128, 7).i32(132, 4);
  return r.bytes();
}

// A group, teacher or room; grid '3' at cell 0 and 'q' at cell 1.
std::string Resource(char v, int id, const char* nombre, const char* abrev, const char* depart, int maxv) {
  if (In(v, 'H', 'N')) {
    ByteRecord r(In(v, 'H', 'J') ? 432 : 440);
    r.i32(0, id).i32(4, id + 1).text(8, nombre).text(49, abrev).i32(56, maxv).i32(60, 2).text(64, depart);
    // The grid field is filled with '.', and a third mark 'x' follows at cell 2.
    r.fill(146, 280, '.').u8(146, '3').u8(147, 'q').u8(148, 'x');
    if (v >= 'K') r.i32(432, 0).i32(436, 0);
    return r.bytes();
  }
  ByteRecord r(524);
  r.i32(0, id).i32(4, id + 1).text(8, nombre).text(89, abrev).i32(100, maxv).i32(104, 2).text(108, depart);
  r.fill(230, 280, '.').u8(230, '3').u8(231, 'q').u8(232, 'x');
  r.i32(512, 0x12345678).i32(516, 0).i32(520, 0);  // a stale pointer the reader ignores
  return r.bytes();
}

std::string Line(char v, int id, const SampleLine& linea) {
  const char* asig = linea.asig.c_str();
  const char* prof = linea.prof.c_str();
  const std::vector<std::string>& aulas = linea.aulas;
  const int ncon = linea.ncon, nombre = linea.nombre, profesor = linea.profesor;
  const std::string &sesi = linea.sesi, &sesicon = linea.sesicon;
  if (In(v, 'H', 'N')) {
    struct L {
      int size, activ, edif, nhoras, sesi, nalum, tipo, ncon, nconflex, tipocon, nivelcon, sesicon, pref;
    };
    // The three ranges hold the same fields at shifted offsets. An activ of -1 marks H to J, which
    // store no activity.
    const L l = In(v, 'H', 'J')   ? L{156, -1, 40, 41, 45, 74, 76, 78, 80, 82, 84, 86, 115}
                : In(v, 'K', 'L') ? L{168, 24, 52, 53, 57, 86, 88, 90, 92, 94, 96, 98, 127}
                                  : L{188, 44, 72, 73, 77, 106, 108, 110, 112, 114, 116, 118, 147};
    ByteRecord r(l.size);
    r.i32(0, id).text(4, asig).text(9, "1A").text(14, prof);
    // M and N store up to five rooms, and H to L store only the first.
    const int aulasGuardadas = In(v, 'M', 'N') ? 5 : 1;
    for (int k = 0; k < static_cast<int>(aulas.size()) && k < aulasGuardadas; ++k) r.text(19 + 5 * k, aulas[k]);
    if (l.activ >= 0) r.text(l.activ, linea.activ);
    r.u8(l.edif, 'N').text(l.nhoras, "2").text(l.sesi, sesi).i16(l.nalum, 25).u8(l.tipo, 'G');
    r.i16(l.ncon, ncon).i16(l.nconflex, None).u8(l.tipocon, 0).i16(l.nivelcon, None).text(l.sesicon, sesicon);
    return r.bytes();
  }
  ByteRecord r(520);
  r.i32(0, id).text(4, asig).text(15, "1A").text(26, prof);
  // The wide layout stores the rooms 11 bytes apart from byte 37.
  for (size_t k = 0; k < aulas.size(); ++k) r.text(37 + 11 * k, aulas[k]);
  r.text(92, linea.activ);
  // The room index is Several when the line has more than one room, and 0 otherwise.
  r.i32(104, nombre).i32(108, 0).i32(112, profesor).i32(116, aulas.size() > 1 ? Several : 0).i32(120, None);
  r.u8(124, 'N').text(125, "2").text(129, sesi).i16(158, 25).u8(160, 'G');
  r.i16(162, ncon).i16(164, None).u8(166, 0).i16(168, None).text(170, sesicon).fill(240, 280, '.');
  return r.bytes();
}

std::string TeacherSubjectRow(char v) {
  if (In(v, 'H', 'N')) {
    ByteRecord r(136);
    r.i32(0, 0).i32(4, 0).text(8, "MAT").text(13, "ESO").text(19, "1");
    r.i32(24, 0);
    for (int k = 1; k < 10; ++k) r.i32(24 + 4 * k, None);
    r.text(64, "PR1").u8(114, 1);
    return r.bytes();
  }
  ByteRecord r(204);
  r.i32(0, 0).i32(4, 0).text(8, "MAT").text(19, "ESO").text(25, "1").i32(32, 0);
  for (int k = 1; k < 10; ++k) r.i32(32 + 4 * k, None);
  r.text(72, "PR1").u8(182, 1);
  return r.bytes();
}

std::string DepartmentRow(char v) {
  const bool old = In(v, 'L', 'N');
  ByteRecord r(old ? 500 : 564);
  r.i32(0, 0).u8(4, 1).text(5, "CIENCIAS").i32(48, 0).text(52, "MAT");
  r.text(old ? 57 : 63, "ESO").text(old ? 63 : 69, "1").text(old ? 67 : 73, "4").text(old ? 71 : 77, "22");
  r.u8(old ? 100 : 106, 'G').i32(old ? 104 : 108, 2).i32(old ? 108 : 112, 8).text(old ? 112 : 116, "1A");
  const int ids = old ? 156 : 160;
  r.i32(ids, 0);
  for (int k = 1; k < 10; ++k) r.i32(ids + 4 * k, None);
  r.text(old ? 196 : 200, "PR1");
  r.i32(old ? 248 : 312, 1).text(old ? 288 : 352, "1A");
  return r.bytes();
}

std::string Cell(int linea, int longitud, int ordinal) {
  ByteRecord r(24);
  r.i32(0, linea).u8(4, longitud).i16(6, ordinal).i16(8, 1).i16(10, 0).i16(12, 1).i16(14, None);
  r.i32(16, -1).i32(20, -1);
  return r.bytes();
}

std::string Session(char v, const SampleSession& s) {
  ByteRecord r(104);
  const int fields[] = {s.linea, s.nombreAsig, s.grupo, s.profesor, None, None, s.aula, None, None,
                        None,    None,         None,    None,       s.siguiente};
  for (int k = 0; k < 14; ++k) r.i32(4 * k, fields[k]);
  r.u8(56, s.estado).i32(60, s.celda).u8(64, s.longitud).i32(68, 25).u8(72, 'G');
  r.i16(74, s.despl).i16(76, s.ordinal).i16(78, s.partes).i16(80, s.multihora).u8(82, 'N');
  r.i16(84, s.ncon).i16(86, None).i16(88, None).u8(90, 0).u8(91, 255).u8(92, 255).i32(96, 0);
  std::string bytes = r.bytes();
  // Letters before R drop the last four bytes, so a session takes 100 bytes there and 104 from R
  // on.
  if (v < 'R') bytes.resize(100);
  return bytes;
}

std::string FreeText(char v, int celda) {
  ByteRecord r(148);
  r.i16(0, celda);
  // Only H stores the free text's entities as texts, and other versions store three numbers.
  if (v == 'H') {
    r.text(2, "PR1").text(7, "1A").text(12, "A1").text(17, "HOLA").text(43, "MUNDO");
  } else {
    r.i32(4, 0).i32(8, 0).i32(12, 0).text(16, "HOLA").text(42, "MUNDO");
  }
  return r.bytes();
}

std::string Comment(char tipo, int entidad, const char* texto) {
  ByteRecord r(308);
  r.u8(0, tipo).i32(4, entidad).text(8, texto);
  return r.bytes();
}

}  // namespace

ByteRecord& ByteRecord::i32(size_t at, int v) {
  Put(bytes_, at, static_cast<unsigned int>(v), 4);
  return *this;
}
ByteRecord& ByteRecord::i16(size_t at, int v) {
  Put(bytes_, at, static_cast<unsigned short>(v), 2);
  return *this;
}
ByteRecord& ByteRecord::u8(size_t at, int v) {
  bytes_[at] = static_cast<char>(v);
  return *this;
}
ByteRecord& ByteRecord::text(size_t at, const std::string& s) {
  std::memcpy(&bytes_[at], s.data(), s.size());
  return *this;
}
ByteRecord& ByteRecord::fill(size_t at, size_t count, char c) {
  std::memset(&bytes_[at], c, count);
  return *this;
}

std::string AssembleDocument(const SampleDocument& d) {
  const char v = d.version;
  // Keep takes the count from the sample itself: the lines from lineas, the last session from the
  // session list, and one group.
  const int numLineas = d.numLineas != SampleDocument::Keep ? d.numLineas : static_cast<int>(d.lineas.size());
  const int ultima = d.ultimaSesion != SampleDocument::Keep ? d.ultimaSesion : static_cast<int>(d.sesiones.size()) - 1;
  const int numGrupos = d.numGrupos != SampleDocument::Keep ? d.numGrupos : 1;
  const int numDepart = v >= 'L' ? 1 : 0;
  int header[30] = {d.dias, d.horas, 2, numGrupos, 2, 2, numLineas, 1, ultima, 1, 0, 0, 0, 0, 0, 0, 5, 2,
                          d.mediasHoras, 0, 0, 0, 0, 0, 0, 0, numDepart, 0, 0, 0};
  // The pairs in d.header overwrite single positions, with later pairs winning. Nothing checks
  // that a position lies in 0..29.
  for (auto [at, value] : d.header) header[at] = value;
  std::string out = d.token.empty() ? std::string("VANTEL-V") + v + ".00E" : d.token;
  char number[16];
  for (int x : header) {
    // Each header number is preceded by a space, and one more space separates the last number from
    // the binary records.
    std::snprintf(number, sizeof number, " %d", x);
    out += number;
  }
  out += ' ';
  out += SubjectName(v, 0, "MAT", "MATEMATICAS");
  out += SubjectName(v, 1, "LEN", "LENGUA");
  std::string grupo = Resource(v, 0, d.grupoConCurso ? "" : "M1A", "1A", "", 30);
  // Overwrites the 14 name bytes from offset 8 with NUL-separated parts. The explicit length keeps
  // the embedded NULs that a plain string literal would cut off.
  if (d.grupoConCurso) grupo.replace(8, 14, std::string("M\0ESO\0\0\0" "1\0\0\0" "A\0", 14));
  out += grupo;
  out += Resource(v, 0, "PROFESOR UNO", "PR1", "CIENCIAS", 5);
  out += Resource(v, 1, "PROFESOR DOS", "PR2", "  ", 5);
  out += Resource(v, 0, "AULA UNO", "A1", "", 30);
  out += Resource(v, 1, "AULA DOS", "A2", "", 30);
  for (size_t i = 0; i < d.lineas.size(); ++i) out += Line(v, static_cast<int>(i), d.lineas[i]);
  out += TeacherSubjectRow(v);
  if (numDepart) out += DepartmentRow(v);
  // All 1000 connection records are written in every version, and only record 1 carries the grid's
  // rows and columns.
  for (int k = 0; k < 1000; ++k) {
    ByteRecord c(32);
    c.i32(0, 0x0BADF00D).i32(4, 0x00FF00 + k).i32(8, 5).i32(12, 0).i32(16, 0).i32(20, 0x0BADF00D);
    if (k == 1) c.i32(24, d.conexionFilas).i32(28, d.conexionColumnas);
    out += c.bytes();
  }
  if (v >= 'K' && d.conexionFilas > 0 && d.conexionColumnas > 0) {
    // Connection 1: row 0 holds line 0 in column 0; then the summary row.
    for (int f = 0; f <= d.conexionFilas; ++f)
      for (int col = 0; col <= d.conexionColumnas; ++col)
        out += f == 0 && col == 0 ? Cell(0, 2, 0) : Cell(None, 255, -1);
  }
  // The marker blocks are 1200 bytes each, zero past their name.
  out += std::string(1200, '\0').replace(0, 5, "DATOS");
  for (const SampleSession& s : d.sesiones) out += Session(v, s);
  out += std::string(1200, '\0').replace(0, 8, "SOLUCION");
  out += FreeText(v, d.textoCelda);
  // The five comments always come in this order, and only the teacher comment for entity 0 has
  // text.
  out += Comment('G', None, "");
  out += Comment('P', 0, "NOTA DEL PROFESOR");
  out += Comment('P', None, "");
  out += Comment('A', None, "");
  out += Comment('A', None, "");
  return out;
}

int32_t I32(const std::string& s, size_t at) {
  uint32_t v = 0;
  // Reads from the highest byte down, rebuilding the little-endian value that Put writes.
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(s[at + k]);
  return static_cast<int32_t>(v);
}

}  // namespace testsupport
