/*
 * Assembles byte images of the legacy data, solution and text files for a LegacySample, one public
 * routine per file. Each image begins with a text token followed by numbers, then fixed-size
 * records built with ByteRecord. The format version character chooses record sizes and field
 * offsets, one-byte or two-byte grid cells and cell numbers, and which code page the accented
 * sample texts use. Sample fields left at LegacySample::Keep fall back to defaults.
 */
#include "support/legacy_bytes.h"

#include <cstdio>

#include "support/document_bytes.h"

namespace testsupport {

namespace {

// Written into numeric fields the sample does not set, such as nconflex and nivelcon.
constexpr int Absent = 29999;

// Versions in their order: "2".."9", then "A".."Z".
int Ord(char v) { return v <= '9' ? v - '0' : v - 'A' + 10; }
// Ord maps '2'..'9' to 2..9 and 'A' onward to 10 onward, so InVersions('B', '5', 'B') holds, since
// 11 lies in 5..11.
bool InVersions(char v, char a, char b) { return Ord(v) >= Ord(a) && Ord(v) <= Ord(b); }

// Each value is added as a space and its decimal digits, and the token ends with a space:
// Numbers("T", {3, 12}) gives "T 3 12 ".
std::string Numbers(std::string token, std::initializer_list<int> values) {
  char number[16];
  for (int x : values) {
    std::snprintf(number, sizeof number, " %d", x);
    token += number;
  }
  return token + ' ';
}

std::string SubjectName(const LegacySample& s, const char* abrev, const std::string& nombre) {
  const char v = s.version;
  // Record sizes grow with the version: 26 bytes up to '4', 27 or 47 from '5' to 'B', and 56 or 68
  // after that, the larger adding three 32-bit fields.
  if (InVersions(v, '2', '4')) {
    ByteRecord r(26);
    r.text(0, nombre).text(21, abrev);
    return r.bytes();
  }
  // An eleventh character of '0' keeps the short name area with abrev at 21; any other moves abrev
  // to 41.
  if (InVersions(v, '5', 'B') && s.eleventh == '0') {
    ByteRecord r(27);
    r.text(0, nombre).text(21, abrev).u8(26, 3);
    return r.bytes();
  }
  if (InVersions(v, '5', 'B')) {
    ByteRecord r(47);
    r.text(0, nombre).text(41, abrev).u8(46, 3);
    return r.bytes();
  }
  ByteRecord r(v == 'C' ? 56 : 68);
  r.text(0, nombre).text(41, abrev).text(46, std::string(abrev) + "8").u8(55, 3);
  if (v != 'C') r.i32(56, 0x112233).i32(60, 6).i32(64, 7);
  return r.bytes();
}

enum Kind { Group, Teacher, Room };

// A group, teacher or room and its stored grid; `horas` holds the grid's
// first characters, one per hour.
std::string Resource(const LegacySample& s, Kind kind, const std::string& nombre, const char* abrev, int maxv, int minv,
                     const std::string& horas) {
  const char v = s.version;
  // maxv goes in the low byte and minv in the high one: maxv 5 and minv 2 give 0x0205.
  const int limits = (maxv & 0xFF) | (minv & 0xFF) << 8;
  std::string out;
  if (InVersions(v, '2', '9')) {
    ByteRecord r(37);
    r.text(0, nombre).text(21, abrev).i16(26, limits);
    out = r.bytes();
  } else if (InVersions(v, 'A', 'B')) {
    ByteRecord r(v == 'A' ? 98 : 100);
    r.text(0, nombre).text(41, abrev).i16(46, limits);
    if (kind == Group) r.text(49, "Ax02");
    out = r.bytes();
  } else {
    ByteRecord r(144);
    r.i16(0, 70).text(2, nombre).text(43, abrev).i16(48, limits);
    // Only the teacher with maxv 5 gets the department text, so the second teacher is written
    // without one.
    if (kind == Teacher && maxv == 5) r.text(50, "CIENCIAS");
    if (kind == Room) r.text(50, "N");
    if (kind == Group) r.text(92, "Ax02");
    out = r.bytes();
  }
  // The grid holds dias*horas cells, filled with '.' beyond the given characters. Up to '8' a cell
  // is one byte, later two, so 5 days of 6 hours take 30 or 60 bytes.
  const int hours = s.dias * s.horas;
  std::string grid;
  for (int h = 0; h < hours; ++h) {
    const char c = h < static_cast<int>(horas.size()) ? horas[h] : '.';
    grid += InVersions(v, '2', '8') ? std::string(1, c) : std::string(2, c);
  }
  return out + grid;
}

// The name area of a group: the name itself up to "8" (it is dropped), the
// text "1A" in "9", the fields turn M, level ESO, course 1, letter A after.
std::string GroupName(char v) {
  if (InVersions(v, '2', '8')) return "GRUPO UNO";
  if (v == '9') return "1A";
  std::string area(13, '\0');
  area[0] = 'M';
  area.replace(2, 3, "ESO");
  area[8] = '1';
  area[12] = 'A';
  return area;
}

std::string Line(const LegacySample& s, const char* asig, const char* prof, const char* aula, int ncon,
                 int nalum, char tipo, bool flexible) {
  const char v = s.version;
  struct L {
    int size, nhoras, sesi, nalum, tipo, ncon, nconflex, tipocon, nivelcon, sesicon, pref;
  };
  // Each row gives the offsets for a range of versions; -1 marks a field that version lacks, and
  // such fields are skipped below.
  const L l = InVersions(v, '2', '8')   ? L{42, 20, 21, 29, 31, 32, -1, -1, -1, 34, -1}
              : InVersions(v, '9', 'A') ? L{100, 20, 24, 39, 41, 42, -1, -1, -1, 44, 59}
              : v == 'B'        ? L{102, 20, 24, 40, 42, 44, -1, -1, -1, 46, 61}
              : v == 'C'        ? L{102, 21, 25, 40, 42, 44, -1, -1, -1, 46, 61}
              : v == 'D'        ? L{106, 21, 25, 40, 42, 44, -1, 46, 48, 50, 65}
                                : L{136, 21, 25, 54, 56, 58, 60, 62, 64, 66, 95};
  ByteRecord r(l.size);
  r.text(0, asig).text(5, "1A").text(10, prof).text(15, aula);
  // Up to '8' nhoras is written as a byte, and from '9' on as text.
  if (InVersions(v, '2', '8'))
    r.u8(l.nhoras, 2);
  else
    r.text(l.nhoras, "2");
  r.text(l.sesi, "11").i16(l.nalum, nalum).u8(l.tipo, tipo).i16(l.ncon, ncon).text(l.sesicon, "1");
  if (l.nconflex >= 0) r.i16(l.nconflex, Absent);
  if (l.nivelcon >= 0) r.i16(l.nivelcon, Absent);
  if (l.tipocon >= 0 && flexible) r.u8(l.tipocon, 'F');
  if (l.pref >= 0) r.text(l.pref, "2x02");
  return r.bytes();
}

std::string Session(char v, const LegacySession& x, int marco) {
  struct L {
    int size, names, width, next, flags, cell, length, nalum, tipo, ncon, ordinal, multi, tipocon, nivelcon;
  };
  // The last row serves every version not matched earlier; its names are 11 bytes wide like 'O',
  // but it has no tipocon field.
  const L l = InVersions(v, '4', '8') ? L{33, 5, 5, 25, 27, 28, 29, 30, 32, -1, -1, -1, -1, -1}
              : v == '9'      ? L{34, 5, 5, 25, 27, 28, 30, 31, 33, -1, -1, -1, -1, -1}
              : v == 'A'      ? L{39, 6, 5, 30, 32, 33, 35, 36, 38, -1, -1, -1, -1, -1}
              : InVersions(v, 'B', 'C') ? L{48, 6, 5, 30, 33, 34, 36, 37, 39, 40, 42, 44, -1, -1}
              : v == 'D'      ? L{68, 9, 5, 46, 49, 50, 52, 53, 56, 58, 60, 62, 65, 66}
              : v == 'O'      ? L{122, 9, 11, 100, 103, 104, 106, 107, 110, 112, 114, 116, 119, 120}
                              : L{132, 9, 11, 100, 102, 104, 106, 108, 110, 112, 116, 120, -1, 124};
  ByteRecord r(l.size);
  // subject, group, teacher, [chosen teacher], room, chosen room, [reassigned group, teacher, room]
  std::vector<std::string> names = {x.asig, x.grupo, x.prof, x.aula, ""};
  // Six-name layouts put an empty slot after the teacher, and nine-name layouts add three more at
  // the end, so name k always starts at k*width.
  if (l.names >= 6) names.insert(names.begin() + 3, "");
  if (l.names == 9) names.insert(names.end(), {"", "", ""});
  for (size_t k = 0; k < names.size(); ++k) r.text(k * l.width, names[k]);
  // The flag byte is 1 only when siguiente is 0.
  r.i16(l.next, x.siguiente).u8(l.flags, x.siguiente == 0 ? 1 : 0);
  // Up to '8' the cell is one byte, with 255 for an unplaced session. Later it is a doubled 16-bit
  // value with -1 for unplaced, so hora 3 is stored as 6, with length 2.
  if (InVersions(v, '4', '8'))
    r.u8(l.cell, x.hora < 0 ? 255 : x.hora).u8(l.length, 1);
  else
    r.i16(l.cell, x.hora < 0 ? -1 : 2 * x.hora).u8(l.length, 2);
  r.i16(l.nalum, 25).u8(l.tipo, 'G');
  if (l.ncon >= 0) r.i16(l.ncon, x.ncon).i16(l.ordinal, x.ordinal).i16(l.multi, Absent);
  if (l.nivelcon >= 0) r.i16(l.nivelcon, Absent);
  // Only the 132-byte layout carries these fields; byte 131 is not written at all when marco is
  // Keep.
  if (l.size == 132) {
    r.i16(114, x.despl).i16(118, 1).i16(126, Absent).u8(129, 0).u8(130, 0);
    if (marco != LegacySample::Keep) r.u8(131, marco);
  }
  return r.bytes();
}

}  // namespace

std::string AssembleLegacyData(const LegacySample& s) {
  const char v = s.version;
  // Versions before 'B' use the other code page, so the accented bytes in the sample names differ.
  const bool oem = Ord(v) < Ord('B');
  const int numLineas = s.numLineas != LegacySample::Keep ? s.numLineas : 2;
  const int asigProf = InVersions(v, 'A', 'G') ? 1 : 0;
  // Fifteen header numbers: days and hours first, numLineas at index 10 and the subject-teacher
  // flag at 14. The entries in s.header then overwrite single positions by index.
  int h[15] = {s.dias, s.horas, 0, 0, 5, 2, 2, 1, 2, 2, numLineas, 0, 0, 0, asigProf};
  for (auto [at, value] : s.header) h[at] = value;
  // Version 'C' with eleventh '1' ends the token in "VC.10E".
  std::string token = std::string("VANTEL-V") + v + "." + s.eleventh + "0E";
  std::string out = Numbers(token, {h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], h[11],
                                    h[12], h[13], h[14]});
  out += SubjectName(s, "MAT", "MATEMATICAS");
  out += SubjectName(s, "LEN", std::string("LENGUA ESPA") + (oem ? "\xA5" : "\xD1") + "OLA");
  out += Resource(s, Group, GroupName(v), "1A", 30, 0, "");
  out += Resource(s, Teacher, "PROFESOR UNO", "PR1", 5, 2, "xp");
  out += Resource(s, Teacher, "PROFESORA DOS", "PR2", 4, 1, "");
  out += Resource(s, Room, "AULA UNO", "A1", 30, 0, "3");
  out += Resource(s, Room, "AULA DOS", "A2", 30, 0, "");
  out += Line(s, "MAT", "PR1", "A1", s.lineaNcon != LegacySample::Keep ? s.lineaNcon : 1, 25, 'G', false);
  // LEN's line has ncon 2 and is flexible only in version 'D'; every other version gets Absent
  // there.
  out += Line(s, "LEN", "PR2", "A2", v == 'D' ? 2 : Absent, 20, 'B', v == 'D');
  // The 85-byte subject-teacher record is written only from 'A' to 'G'.
  if (asigProf) {
    ByteRecord r(85);
    r.text(0, "MAT").text(5, "ESO").text(11, "1").text(15, "PR1").text(20, "ZZZ").u8(65, 1).u8(66, 3);
    out += r.bytes();
  }
  // From '4' on, a 1200-byte block beginning with a text follows. From 'D' on, 1000 sixteen-byte
  // records come after it, and only the second of them has 7 in its last field.
  if (Ord(v) >= Ord('4')) out += std::string(1200, '\0').replace(0, 10, oem ? "DATOS CAF\x82" : "DATOS CAF\xE9");
  if (Ord(v) >= Ord('D'))
    for (int k = 0; k < 1000; ++k) {
      ByteRecord c(16);
      c.i32(0, 0x0BADF00D).i32(4, 0x010000 + k).i32(8, 2).i32(12, k == 1 ? 7 : 0);
      out += c.bytes();
    }
  return out;
}

std::string AssembleLegacySolution(const LegacySample& s) {
  // The solution and text images take their version from s.solucion(), not from s.version.
  const char v = s.solucion();
  const int ultima =
      s.ultimaSesion != LegacySample::Keep ? s.ultimaSesion : static_cast<int>(s.sesiones.size()) - 1;
  std::string out = Numbers(std::string("VANTEL-V") + v + ".00E", {ultima});
  // Only the second session receives marcoSesion; every other one gets frame 0.
  for (size_t k = 0; k < s.sesiones.size(); ++k) out += Session(v, s.sesiones[k], k == 1 ? s.marcoSesion : 0);
  const bool oem = Ord(v) < Ord('B');
  out += std::string(1200, '\0').replace(0, 8, oem ? "SOLUCI\xA2N" : "SOLUCI\xF3N");
  return out;
}

std::string AssembleLegacyTexts(const LegacySample& s) {
  const char v = s.solucion();
  const int cuantos = s.numTextos != LegacySample::Keep ? s.numTextos : 1;
  std::string out = Numbers(std::string("VANTEL-V") + v + ".00E", {cuantos});
  // With textoCelda at Keep the cell comes from textoHora: as a byte for '4' to '8', doubled in 16
  // bits after that. Otherwise textoCelda is written unchanged. Only 'A' has its own layout among
  // the later versions; every other uses the 148-byte one.
  const bool keep = s.textoCelda == LegacySample::Keep;
  const std::string adios = Ord(v) < Ord('B') ? "ADI\x8AS" : "ADI\xE8S";
  if (InVersions(v, '4', '8')) {
    ByteRecord r(164);
    r.u8(0, keep ? s.textoHora : s.textoCelda).text(1, "PR1").text(23, "A1").text(34, "HOLA").text(60, adios);
    out += r.bytes();
  } else if (v == 'A') {
    ByteRecord r(165);
    r.i16(0, keep ? 2 * s.textoHora : s.textoCelda).text(2, "PR1").text(24, "A1").text(35, "HOLA").text(61, adios);
    out += r.bytes();
  } else {
    ByteRecord r(148);
    r.i16(0, keep ? 2 * s.textoHora : s.textoCelda).text(2, "PR1").text(12, "A1").text(17, "HOLA").text(43, adios);
    out += r.bytes();
  }
  return out;
}

}  // namespace testsupport
