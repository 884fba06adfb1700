/*
 * Converts the document's records between model structs and their stored byte images. Each
 * Escribir function writes the current layout in field order, with zero pad bytes and zeros for
 * pointers. Each Leer function first zeroes the struct, then takes the whole stored record (its
 * size chosen by version letter through the Tam…Version functions) into a reader of its own, so
 * the outer reader always moves by exactly that size. It then decodes the fields by seeks and
 * skips in the layout of that version. Connection headers and cells are built and parsed in a
 * fixed array at offsets that are checked when compiled.
 */
#include "shell/core/document_records.h"

#include <cstring>
#include <string_view>
#include <type_traits>

namespace shell {

using namespace model;
using platform::BinaryReader;
using platform::BinaryWriter;

namespace {

// A fixed text field as it stands in memory.
template <size_t N>
void Texto(BinaryWriter& w, const char (&campo)[N]) {
  // All N bytes of the array are written, including any bytes past the terminator, so a field's
  // width in the file is the array's width.
  w.bytes(campo, N);
}

// A stored text of `guardado` bytes into a field of N bytes: copied as far
// as both reach, the rest zero, and a NUL at the end of what was taken.
template <size_t N>
void Texto(BinaryReader& r, char (&campo)[N], size_t guardado = N) {
  std::memset(campo, 0, N);
  // Example: a stored width of 41 into a field of 31 takes 31 bytes and skips 10; a stored width
  // of 5 into a field of 8 takes 5 bytes and leaves bytes 5 to 7 zero.
  const size_t tomado = guardado < N ? guardado : N;
  r.bytes(campo, tomado);
  // Skipping what did not fit keeps the reader at the start of the next stored field.
  if (guardado > tomado) r.skip(guardado - tomado);
  // The NUL goes on the last byte taken, not on N - 1, so a stored width of 5 keeps at most 4
  // characters even in a wider field.
  campo[tomado - 1] = 0;
}

// The fields of a record held whole in an array, at their offsets, which
// are checked against the record's size when compiled: a record of the
// connections' block is read and written in one piece, not field by field
// (a document holds a thousand connection headers and their grids' cells).
template <size_t En, typename T, size_t N>
T CampoEn(const char (&registro)[N]) {
  static_assert(En + sizeof(T) <= N);
  // The value is loaded as the unsigned type of the same width and then converted, so a signed
  // field keeps its sign: the bytes FF FF read as int16_t give -1.
  return static_cast<T>(platform::loadLittle<std::make_unsigned_t<T>>(registro + En));
}

template <size_t En, typename T, size_t N>
void PonerEn(char (&registro)[N], T valor) {
  static_assert(En + sizeof(T) <= N);
  // The value is stored little-endian whatever the host's byte order, matching CampoEn.
  platform::storeLittle(registro + En, static_cast<std::make_unsigned_t<T>>(valor));
}

// The stored bytes of one record, read through a reader of its own so that
// each field can be taken at its offset.
BinaryReader Registro(BinaryReader& r, int tam) { return BinaryReader(r.bytes(static_cast<size_t>(tam))); }

bool Entre(char v, char desde, char hasta) { return v >= desde && v <= hasta; }

void Vaciar(void* p, size_t n) { std::memset(p, 0, n); }

}  // namespace

// Versions are compared as characters: 'H'..'J' give 72 bytes, 'K'..'N' give 76, 'O' gives 124,
// and any other letter, 'P' to 'R' included, gets the current size.
int TamNombreAsigVersion(char v) {
  if (Entre(v, 'H', 'J')) return 72;
  if (Entre(v, 'K', 'N')) return 76;
  if (v == 'O') return 124;
  return TamNombreAsig;
}
int TamRecursoVersion(char v) {
  if (Entre(v, 'H', 'J')) return 432;
  if (Entre(v, 'K', 'N')) return 440;
  return TamRecurso;
}
int TamLineaAsigVersion(char v) {
  if (Entre(v, 'H', 'J')) return 156;
  if (Entre(v, 'K', 'L')) return 168;
  if (Entre(v, 'M', 'N')) return 188;
  return TamLineaAsig;
}
int TamAsigProfVersion(char v) { return Entre(v, 'H', 'N') ? 136 : TamAsigProf; }
int TamAsigDepartVersion(char v) {
  // Versions 'H' to 'K' hold no such record, so the size is 0.
  if (Entre(v, 'H', 'K')) return 0;
  if (Entre(v, 'L', 'N')) return 500;
  return TamAsigDepart;
}
// The 4 extra bytes of version 'R' and later hold Marco and its 3 pad bytes; LeerSesion reads
// Marco only from 'R' on.
int TamSesionVersion(char v) { return v >= 'R' ? TamSesion : 100; }

// --- Writers (current layout) ----------------------------------------------

void EscribirNombreAsig(BinaryWriter& w, const TNombreAsig& r) {
  w.i32(r.Id);
  Texto(w, r.NOMBRE);
  Texto(w, r.ABREV);
  Texto(w, r.ABREV8);
  w.u8(r.POND);
  Texto(w, r.DENIVEL);
  Texto(w, r.DECURSO);
  w.zeros(2);
  w.i32(r.COLORFONDO);
  w.i32(r.ESTILOFOND);
  w.i32(r.COLORFUENT);
  w.i32(r.ACTIV);
}

void EscribirRecurso(BinaryWriter& w, const TRecurso& r) {
  w.i32(r.Id);
  w.i32(r.N);
  Texto(w, r.NOMBRE);
  Texto(w, r.ABREV);
  w.i32(r.MAXHDIA);
  w.i32(r.MINHDIA);
  Texto(w, r.DEPART);
  Texto(w, r.CodigosPref);
  Texto(w, r.Cuadro);
  w.zeros(2);
  // Four zero bytes are written in the place of the occupancy pointer.
  w.i32(0);  // occupancy pointer: no meaning in the file
  w.i32(r.BANDAH);
  w.i32(r.Reservado);
}

void EscribirLineaAsig(BinaryWriter& w, const TLineaAsig& r) {
  w.i32(r.Id);
  Texto(w, r.ASIG);
  Texto(w, r.GRUP);
  Texto(w, r.PROF);
  for (const auto& aula : r.AULA) Texto(w, aula);
  Texto(w, r.ACTIV);
  w.zeros(1);
  w.i32(r.IndNombreAsig);
  w.i32(r.IndGrupo);
  w.i32(r.IndProfesor);
  w.i32(r.IndAula);
  w.i32(r.IndActividad);
  w.u8(static_cast<uint8_t>(r.EDIFICIO));
  Texto(w, r.NHORAS);
  Texto(w, r.SESI);
  w.i16(r.NALUM);
  Texto(w, r.TIPO);  // the type character and its NUL (the pad byte)
  w.i16(r.NCON);
  w.i16(r.NCONFLEX);
  w.u8(static_cast<uint8_t>(r.TIPOCON));
  w.zeros(1);
  w.i16(r.NIVELCON);
  Texto(w, r.SESICON);
  Texto(w, r.CodigosPref);
  Texto(w, r.Cuadro);
}

void EscribirAsigProf(BinaryWriter& w, const TAsigProf& r) {
  w.i32(r.Id);
  w.i32(r.IndNombreAsig);
  Texto(w, r.ASIG);
  Texto(w, r.NIVEL);
  Texto(w, r.CURSO);
  w.zeros(3);
  for (int p : r.IndPR) w.i32(p);
  for (const auto& pr : r.PR) Texto(w, pr);
  // NGR and Usos are written as raw arrays, byte for byte, as LeerAsigProf takes them back.
  w.bytes(r.NGR, sizeof r.NGR);
  w.bytes(r.Usos, sizeof r.Usos);
  w.zeros(2);
}

void EscribirAsigDepart(BinaryWriter& w, const TAsigDepart& r) {
  w.i32(r.Id);
  w.u8(r.MARCA);
  Texto(w, r.DEPART);
  w.i32(r.IndNombreAsig);
  Texto(w, r.ASIG);
  Texto(w, r.NIVEL);
  Texto(w, r.CURSO);
  Texto(w, r.NHORAS);
  Texto(w, r.SESI);
  w.u8(static_cast<uint8_t>(r.TIPO));
  w.zeros(1);
  w.i32(r.NGRUPOS);
  w.i32(r.THORAS);
  Texto(w, r.GRUPOS);
  w.u8(r.PROFINDET);
  w.zeros(2);
  for (int p : r.IndPR) w.i32(p);
  for (const auto& pr : r.PR) Texto(w, pr);
  w.zeros(2);
  for (int n : r.NGR) w.i32(n);
  for (const auto& gr : r.GR) Texto(w, gr);
  w.zeros(2);
}

void EscribirConexion(BinaryWriter& w, const TConexion& r) {
  // The buffer starts zeroed, so bytes 0 to 3 and 20 to 23 are written as zeros.
  char b[TamConexion] = {};  // the member list at 0 and the cell grid at 20: no meaning in the file
  PonerEn<4>(b, r.COLORFONDO);
  PonerEn<8>(b, r.ESTILOFOND);
  PonerEn<12>(b, r.COLORFUENT);
  PonerEn<16>(b, r.Tipo);
  PonerEn<24>(b, r.Filas);
  PonerEn<28>(b, r.Columnas);
  w.bytes(b, sizeof b);
}

void EscribirCeldaConexion(BinaryWriter& w, const TCeldaConexion& r) {
  // Longitud is one byte at offset 4, so byte 5 stays a zero pad before Ordinal at 6.
  char b[TamCeldaConexion] = {};
  PonerEn<0>(b, r.Linea);
  PonerEn<4>(b, r.Longitud);
  PonerEn<6>(b, r.Ordinal);
  PonerEn<8>(b, r.NumPartes);
  PonerEn<10>(b, r.DesplBloque);
  PonerEn<12>(b, r.Conexion);
  PonerEn<14>(b, r.IdMultihora);
  PonerEn<16>(b, r.ValorTrabajo);
  PonerEn<20>(b, r.Sesion);
  w.bytes(b, sizeof b);
}

void EscribirSesion(BinaryWriter& w, const TSesion& r) {
  // These 14 int32 fields are written in the same order in which LeerSesion reads them back; both
  // lists must change together.
  for (int v : {r.Linea, r.NombreAsig, r.Grupo, r.Profesor, r.ProfesorElegido, r.ProfesorGuardado, r.Aula,
                r.AulaElegida, r.AulaGuardada, r.GrupoReasignado, r.ProfesorReasignado, r.AulaReasignada,
                r.FilaAsigProf, r.Siguiente})
    w.i32(v);
  w.u8(r.Estado);
  w.zeros(3);
  w.i32(r.Celda);
  w.u8(r.Longitud);
  w.zeros(3);
  w.i32(r.NAlum);
  w.u8(static_cast<uint8_t>(r.Tipo));
  w.zeros(1);
  w.i16(r.DesplBloque);
  w.i16(r.Ordinal);
  w.i16(r.NumPartes);
  w.i16(r.IdMultihora);
  w.u8(static_cast<uint8_t>(r.Edificio));
  w.zeros(1);
  w.i16(r.NCon);
  w.i16(r.NConFlex);
  w.i16(r.NivelCon);
  w.u8(r.Separada);
  w.u8(r.FilaConexion);
  w.u8(r.ColumnaConexion);
  w.zeros(3);
  w.i32(r.MarcaTrabajo);
  w.u8(r.Marco);
  w.zeros(3);
}

void EscribirTextoLibre(BinaryWriter& w, const TTextoLibre& r) {
  w.i16(r.Celda);
  w.zeros(2);
  w.i32(r.Profesor);
  w.i32(r.Grupo);
  w.i32(r.Aula);
  for (const auto& linea : r.TEXTO) Texto(w, linea);
  w.zeros(2);
}

void EscribirComentario(BinaryWriter& w, const TComentario& r) {
  w.u8(static_cast<uint8_t>(r.Tipo));
  w.zeros(3);
  w.i32(r.Entidad);
  Texto(w, r.Texto);
}

// --- Readers ------------------------------------------------------------------

void LeerNombreAsig(BinaryReader& r, char v, TNombreAsig& d) {
  // Zeroing the whole struct first makes every field that an older layout lacks come out as zero
  // unless it is set below.
  Vaciar(&d, sizeof d);
  BinaryReader g = Registro(r, TamNombreAsigVersion(v));
  d.Id = g.i32();
  // In layouts 'H' to 'N', 4 + 41 + 5 + 9 + 1 + 12 = 72 bytes, and the 4-byte ACTIV from 'K' on
  // gives 76, which matches TamNombreAsigVersion.
  if (Entre(v, 'H', 'N')) {
    Texto(g, d.NOMBRE, 41);
    Texto(g, d.ABREV, 5);
    Texto(g, d.ABREV8, 9);
    d.POND = g.u8();
    d.COLORFONDO = g.i32();
    d.ESTILOFOND = g.i32();
    d.COLORFUENT = g.i32();
    d.ACTIV = v >= 'K' ? g.i32() : 0;
    return;
  }
  Texto(g, d.NOMBRE);
  Texto(g, d.ABREV);
  Texto(g, d.ABREV8);
  d.POND = g.u8();
  // Version 'O' has no DENIVEL or DECURSO and no 2 pad bytes after them.
  if (v != 'O') {
    Texto(g, d.DENIVEL);
    Texto(g, d.DECURSO);
    g.skip(2);
  }
  d.COLORFONDO = g.i32();
  d.ESTILOFOND = g.i32();
  d.COLORFUENT = g.i32();
  d.ACTIV = g.i32();
}

void LeerRecurso(BinaryReader& r, char v, TRecurso& d) {
  Vaciar(&d, sizeof d);
  BinaryReader g = Registro(r, TamRecursoVersion(v));
  d.Id = g.i32();
  d.N = g.i32();
  if (Entre(v, 'H', 'N')) {
    Texto(g, d.NOMBRE, 41);
    Texto(g, d.ABREV, 5);
    // Id, N, NOMBRE and ABREV end at 4 + 4 + 41 + 5 = 54; the seek passes 2 pad bytes to MAXHDIA
    // at 56.
    g.seek(56);
    d.MAXHDIA = g.i32();
    d.MINHDIA = g.i32();
    Texto(g, d.DEPART, 41);
    Texto(g, d.CodigosPref);
    g.bytes(d.Cuadro, CeldasPorCapa);
    if (v >= 'K') {
      // BANDAH and Reservado end at 440, the stored size of versions 'K' to 'N'; versions 'H' to
      // 'J' leave both fields zero.
      g.seek(432);
      d.BANDAH = g.i32();
      d.Reservado = g.i32();
    }
    return;
  }
  Texto(g, d.NOMBRE);
  Texto(g, d.ABREV);
  d.MAXHDIA = g.i32();
  d.MINHDIA = g.i32();
  Texto(g, d.DEPART);
  Texto(g, d.CodigosPref);
  g.bytes(d.Cuadro, CeldasPorCapa);
  // The seek passes the pad bytes and the occupancy pointer; BANDAH and Reservado end at 524, the
  // current TamRecurso.
  g.seek(516);
  d.BANDAH = g.i32();
  d.Reservado = g.i32();
}

namespace {

// Offsets of the subject-line layouts of versions "H" to "N" (-1: absent).
struct DisposicionLinea {
  // Byte offsets from the start of the record, Id included: the first room follows Id and the
  // three 5-byte texts at 4 + 15 = 19.
  int aulas[MaxAulasLinea];
  int activ, edificio, nhoras, sesi, nalum, tipo, ncon, nconflex, tipocon, nivelcon, sesicon, pref;
};
constexpr DisposicionLinea LineaHJ{{19, -1, -1, -1, -1}, -1, 40, 41, 45, 74, 76, 78, 80, 82, 84, 86, 115};
constexpr DisposicionLinea LineaKL{{19, -1, -1, -1, -1}, 24, 52, 53, 57, 86, 88, 90, 92, 94, 96, 98, 127};
constexpr DisposicionLinea LineaMN{{19, 24, 29, 34, 39}, 44, 72, 73, 77, 106, 108, 110, 112, 114, 116, 118, 147};

}  // namespace

void LeerLineaAsig(BinaryReader& r, char v, TLineaAsig& d) {
  Vaciar(&d, sizeof d);
  BinaryReader g = Registro(r, TamLineaAsigVersion(v));
  d.Id = g.i32();
  if (Entre(v, 'H', 'N')) {
    // The layout 'H'..'J' keeps one room and no activity, 'K'..'L' adds the activity, and 'M'..'N'
    // holds all five rooms.
    const DisposicionLinea& p = Entre(v, 'H', 'J') ? LineaHJ : Entre(v, 'K', 'L') ? LineaKL : LineaMN;
    Texto(g, d.ASIG, 5);
    Texto(g, d.GRUP, 5);
    Texto(g, d.PROF, 5);
    for (int k = 0; k < MaxAulasLinea; ++k) {
      if (p.aulas[k] < 0) continue;
      g.seek(static_cast<size_t>(p.aulas[k]));
      Texto(g, d.AULA[k], 5);
    }
    if (p.activ >= 0) {
      g.seek(static_cast<size_t>(p.activ));
      Texto(g, d.ACTIV, 5);
    }
    g.seek(static_cast<size_t>(p.edificio));
    d.EDIFICIO = static_cast<char>(g.u8());
    // NHORAS and SESI follow the building byte directly, so no seek is needed before them.
    Texto(g, d.NHORAS);
    Texto(g, d.SESI);
    g.seek(static_cast<size_t>(p.nalum));
    d.NALUM = g.i16();
    g.seek(static_cast<size_t>(p.tipo));
    // Only the type character is stored; the rest of TIPO stays zero from Vaciar.
    d.TIPO[0] = static_cast<char>(g.u8());
    g.seek(static_cast<size_t>(p.ncon));
    d.NCON = g.i16();
    d.NCONFLEX = g.i16();
    d.TIPOCON = static_cast<char>(g.u8());
    g.seek(static_cast<size_t>(p.nivelcon));
    d.NIVELCON = g.i16();
    Texto(g, d.SESICON);
    Texto(g, d.CodigosPref);
    // Older layouts keep no indices and no grid: data preparation resolves
    // the texts again.
    d.IndNombreAsig = d.IndGrupo = d.IndProfesor = d.IndAula = d.IndActividad = SinValor;
    std::memset(d.Cuadro, '.', CeldasPorCapa);
    return;
  }
  Texto(g, d.ASIG);
  Texto(g, d.GRUP);
  Texto(g, d.PROF);
  for (auto& aula : d.AULA) Texto(g, aula);
  Texto(g, d.ACTIV);
  // This is the pad byte the writer puts after ACTIV.
  g.skip(1);
  d.IndNombreAsig = g.i32();
  d.IndGrupo = g.i32();
  d.IndProfesor = g.i32();
  d.IndAula = g.i32();
  d.IndActividad = g.i32();
  d.EDIFICIO = static_cast<char>(g.u8());
  Texto(g, d.NHORAS);
  Texto(g, d.SESI);
  d.NALUM = g.i16();
  d.TIPO[0] = static_cast<char>(g.u8());
  g.skip(1);
  d.NCON = g.i16();
  d.NCONFLEX = g.i16();
  d.TIPOCON = static_cast<char>(g.u8());
  g.skip(1);
  d.NIVELCON = g.i16();
  Texto(g, d.SESICON);
  Texto(g, d.CodigosPref);
  g.bytes(d.Cuadro, CeldasPorCapa);
}

void LeerAsigProf(BinaryReader& r, char v, TAsigProf& d) {
  Vaciar(&d, sizeof d);
  BinaryReader g = Registro(r, TamAsigProfVersion(v));
  const bool antigua = Entre(v, 'H', 'N');
  // In layouts 'H' to 'N' the subject and teacher abbreviations are 5 bytes wide; the current
  // layout stores them LongAbrev wide.
  const size_t ancho = antigua ? 5 : LongAbrev;
  d.Id = g.i32();
  d.IndNombreAsig = g.i32();
  Texto(g, d.ASIG, ancho);
  Texto(g, d.NIVEL);
  Texto(g, d.CURSO);
  // The seek skips the pad bytes before the teacher indices, whose offset differs by layout.
  g.seek(antigua ? 24 : 32);
  for (int& p : d.IndPR) p = g.i32();
  for (auto& pr : d.PR) Texto(g, pr, ancho);
  g.bytes(d.NGR, sizeof d.NGR);
  g.bytes(d.Usos, sizeof d.Usos);
}

void LeerAsigDepart(BinaryReader& r, char v, TAsigDepart& d) {
  Vaciar(&d, sizeof d);
  BinaryReader g = Registro(r, TamAsigDepartVersion(v));
  // Only layouts 'L' to 'N' differ here; 'H' to 'K' have a stored size of 0 for this block.
  const bool antigua = Entre(v, 'L', 'N');
  d.Id = g.i32();
  d.MARCA = g.u8();
  Texto(g, d.DEPART);
  d.IndNombreAsig = g.i32();
  Texto(g, d.ASIG, antigua ? 5 : LongAbrev);
  Texto(g, d.NIVEL);
  Texto(g, d.CURSO);
  Texto(g, d.NHORAS);
  Texto(g, d.SESI);
  d.TIPO = static_cast<char>(g.u8());
  g.seek(antigua ? 104 : 108);
  d.NGRUPOS = g.i32();
  d.THORAS = g.i32();
  Texto(g, d.GRUPOS);
  d.PROFINDET = g.u8();
  g.seek(antigua ? 156 : 160);
  for (int& p : d.IndPR) p = g.i32();
  for (auto& pr : d.PR) Texto(g, pr, antigua ? 5 : LongAbrev);
  g.seek(antigua ? 248 : 312);
  for (int& n : d.NGR) n = g.i32();
  for (auto& gr : d.GR) Texto(g, gr, antigua ? 11 : 21);
}

void LeerConexion(BinaryReader& r, TConexion& d) {
  char b[TamConexion];
  r.bytes(b, sizeof b);
  // The pointers are left null because the stored words at 0 and 20 carry nothing to restore.
  d.Miembros = nullptr;  // the member list at 0 and the cell grid at 20: no meaning in the file
  d.COLORFONDO = CampoEn<4, int32_t>(b);
  d.ESTILOFOND = CampoEn<8, int32_t>(b);
  d.COLORFUENT = CampoEn<12, int32_t>(b);
  d.Tipo = CampoEn<16, int32_t>(b);
  d.Rejilla = nullptr;
  d.Filas = CampoEn<24, int32_t>(b);
  d.Columnas = CampoEn<28, int32_t>(b);
}

void LeerCeldaConexion(BinaryReader& r, TCeldaConexion& d) {
  char b[TamCeldaConexion];
  r.bytes(b, sizeof b);
  d.Linea = CampoEn<0, int32_t>(b);
  d.Longitud = CampoEn<4, uint8_t>(b);
  d.Ordinal = CampoEn<6, int16_t>(b);
  d.NumPartes = CampoEn<8, int16_t>(b);
  d.DesplBloque = CampoEn<10, int16_t>(b);
  d.Conexion = CampoEn<12, int16_t>(b);
  d.IdMultihora = CampoEn<14, int16_t>(b);
  d.ValorTrabajo = CampoEn<16, int32_t>(b);
  d.Sesion = CampoEn<20, int32_t>(b);
}

void LeerSesion(BinaryReader& r, char v, TSesion& d) {
  Vaciar(&d, sizeof d);
  BinaryReader g = Registro(r, TamSesionVersion(v));
  // Same order as the writer: 14 int32 fields from offset 0.
  for (int* campo : {&d.Linea, &d.NombreAsig, &d.Grupo, &d.Profesor, &d.ProfesorElegido, &d.ProfesorGuardado,
                     &d.Aula, &d.AulaElegida, &d.AulaGuardada, &d.GrupoReasignado, &d.ProfesorReasignado,
                     &d.AulaReasignada, &d.FilaAsigProf, &d.Siguiente})
    *campo = g.i32();
  d.Estado = g.u8();
  g.skip(3);
  d.Celda = g.i32();
  d.Longitud = g.u8();
  g.skip(3);
  d.NAlum = g.i32();
  d.Tipo = static_cast<char>(g.u8());
  g.skip(1);
  d.DesplBloque = g.i16();
  d.Ordinal = g.i16();
  d.NumPartes = g.i16();
  d.IdMultihora = g.i16();
  d.Edificio = static_cast<char>(g.u8());
  g.skip(1);
  d.NCon = g.i16();
  d.NConFlex = g.i16();
  d.NivelCon = g.i16();
  d.Separada = g.u8();
  d.FilaConexion = g.u8();
  d.ColumnaConexion = g.u8();
  g.skip(3);
  d.MarcaTrabajo = g.i32();
  // Through MarcaTrabajo the record spans 56 + 4 + 4 + 4 + 4 + 2 + 8 + 2 + 6 + 3 + 3 + 4 = 100
  // bytes, the whole of a record before 'R'; Marco follows only in 'R'.
  d.Marco = v >= 'R' ? g.u8() : 0;
}

void LeerTextoLibre(BinaryReader& r, char v, TTextoLibre& d, char abrevs[3][6]) {
  Vaciar(&d, sizeof d);
  BinaryReader g = Registro(r, TamTextoLibre);
  d.Celda = g.i16();
  if (v == 'H') {
    for (int k = 0; k < 3; ++k) {
      // In version 'H' three 5-byte abbreviations follow the cell, in place of the pad and the
      // three ids.
      g.bytes(abrevs[k], 5);
      // Byte 4 is cleared, so each abbreviation keeps at most 4 characters; byte 5 is cleared too,
      // so the 6-byte buffer always ends in a NUL.
      abrevs[k][4] = abrevs[k][5] = 0;
    }
    // The ids are left SinValor for the caller to set from the abbreviations.
    d.Profesor = d.Grupo = d.Aula = SinValor;
  } else {
    g.skip(2);
    d.Profesor = g.i32();
    d.Grupo = g.i32();
    d.Aula = g.i32();
  }
  // Each line is copied raw, with no terminator added here; the loop below ends the first four
  // lines.
  for (auto& linea : d.TEXTO) g.bytes(linea, LongLineaTextoLibre);
  // A line holds 25 characters. The first four end inside their area; the
  // last byte of the fifth is the time frame, so that line's 25 characters
  // are read up to the frame byte (MarcoTexto), never further.
  for (int k = 0; k < LineasTextoLibre - 1; ++k) d.TEXTO[k][LongLineaTextoLibre - 1] = 0;
}

void LeerComentario(BinaryReader& r, TComentario& d) {
  Vaciar(&d, sizeof d);
  BinaryReader g = Registro(r, TamComentario);
  // The layout is a one-byte type, 3 pad bytes, an int32 entity and then the text.
  d.Tipo = static_cast<char>(g.u8());
  g.skip(3);
  d.Entidad = g.i32();
  Texto(g, d.Texto);
}

}  // namespace shell
