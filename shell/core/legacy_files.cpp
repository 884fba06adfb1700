#include "shell/core/legacy_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unistd.h>

#include "model/data_preparation.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "model/text_utils.h"
#include "model/time_grid.h"
#include "platform/core/binary_io.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"
#include "shell/core/document_state.h"

namespace shell {

using namespace model;
using platform::BinaryReader;

namespace {

[[noreturn]] void Incompatible(const std::string& motivo) {
  throw TRechazoLectura(TResultadoLectura::Incompatible, motivo);
}

// The order of the versions: "2".."9", then "A".."Z"; -1 for anything else.
constexpr int Orden(char v) {
  if (v >= '2' && v <= '9') return v - '0';
  if (v >= 'A' && v <= 'Z') return v - 'A' + 10;
  return -1;
}

// The numbers of a data file's header, in their stored order.
enum : int {
  ADias, AHoras, ACortes1y5, ACortes2y6, AMaxHoras, AMinHoras, ANombres, AGrupos, AProfesores, AAulas, ALineas,
  ACorte3, ACorte4, AMediasHoras, AAsigProf, NumValoresAntiguos
};

// One stored record, its fields taken at their offsets.
class Registro {
 public:
  Registro(BinaryReader& r, size_t tam) : b_(r.bytes(tam)) {}
  int u8(size_t at) const { return static_cast<unsigned char>(b_.at(at)); }
  int i8(size_t at) const { return static_cast<signed char>(b_.at(at)); }
  int i16(size_t at) const { return static_cast<int16_t>(u8(at) | u8(at + 1) << 8); }
  int i32(size_t at) const {
    return static_cast<int32_t>(static_cast<uint32_t>(u8(at)) | static_cast<uint32_t>(u8(at + 1)) << 8 |
                                static_cast<uint32_t>(u8(at + 2)) << 16 | static_cast<uint32_t>(u8(at + 3)) << 24);
  }
  // A stored text of `ancho` bytes into a wider field: copied as far as the
  // field holds it, the rest zero, so the text ends there at the latest.
  template <size_t N>
  void texto(size_t at, size_t ancho, char (&campo)[N]) const {
    texto(at, ancho, campo, N);
  }
  void texto(size_t at, size_t ancho, char* campo, size_t tam) const {
    std::memset(campo, 0, tam);
    const std::string_view v = b_.substr(at, ancho);
    std::memcpy(campo, v.data(), std::min(v.size(), tam - 1));
  }
  void copiar(size_t at, size_t n, void* destino) const { std::memcpy(destino, b_.substr(at, n).data(), n); }
  // A stored text up to its NUL, without trailing blanks.
  std::string nombre(size_t at, size_t ancho) const {
    std::string_view v = b_.substr(at, ancho);
    v = v.substr(0, v.find('\0'));
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return std::string(v);
  }

 private:
  std::string_view b_;
};

// OEM code page 850 bytes of a fixed area to code page 1252, in place.
void Oem(char* campo, size_t tam) {
  const std::string convertido = platform::cp850ToCp1252(std::string_view(campo, tam));
  std::memcpy(campo, convertido.data(), tam);
}
template <size_t N>
void Oem(char (&campo)[N]) {
  Oem(campo, N);
}

// --- Data file ----------------------------------------------------------------

// Whether the text holds cuantos more whole numbers, each after white
// space, and white space after the last.
bool SiguenNumeros(std::string_view texto, int cuantos) {
  auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t p = 0;
  for (int k = 0; k < cuantos; ++k) {
    if (p >= texto.size() || !blanco(texto[p])) return false;
    while (p < texto.size() && blanco(texto[p])) ++p;
    if (p < texto.size() && texto[p] == '-') ++p;
    const size_t cifras = p;
    while (p < texto.size() && texto[p] >= '0' && texto[p] <= '9') ++p;
    if (p == cifras) return false;
  }
  return p < texto.size() && blanco(texto[p]);
}

void LeerNombreAntiguo(BinaryReader& r, int ver, bool nombreCorto, int posicion, TNombreAsig& x) {
  std::memset(&x, 0, sizeof x);
  x.Id = posicion;
  if (ver <= Orden('4')) {
    Registro g(r, 26);
    g.texto(0, 21, x.NOMBRE);
    g.texto(21, 5, x.ABREV);
    x.POND = 1;
  } else if (ver <= Orden('B') && nombreCorto) {
    Registro g(r, 27);
    g.texto(0, 21, x.NOMBRE);
    g.texto(21, 5, x.ABREV);
    x.POND = static_cast<uint8_t>(g.u8(26));
  } else if (ver <= Orden('B')) {
    Registro g(r, 47);
    g.texto(0, 41, x.NOMBRE);
    g.texto(41, 5, x.ABREV);
    x.POND = static_cast<uint8_t>(g.u8(46));
  } else {
    Registro g(r, ver == Orden('C') ? 56 : 68);
    g.texto(0, 41, x.NOMBRE);
    g.texto(41, 5, x.ABREV);
    g.texto(46, 9, x.ABREV8);
    x.POND = static_cast<uint8_t>(g.u8(55));
    if (ver >= Orden('D')) {
      x.COLORFONDO = g.i32(56);
      x.ESTILOFOND = g.i32(60);
      x.COLORFUENT = g.i32(64);
    }
  }
}

enum TTipoRecurso { EsGrupo, EsProfesor, EsAula };

// The group fields of versions up to "9", which keep none: taken apart from
// the name (version "9"), else from the abbreviation.
void CamposGrupoAntiguo(int ver, TRecurso& x) {
  if (ver <= Orden('8')) {
    std::memset(x.NOMBRE, 0, sizeof x.NOMBRE);
  } else if (ver == Orden('9')) {
    const std::string t(x.NOMBRE, strnlen(x.NOMBRE, 20));
    std::memset(x.NOMBRE, 0, sizeof x.NOMBRE);
    if (t.size() > 6) t.copy(NivelGrupo(x), LongNivelGrupo - 1, 6);
    if (!t.empty()) {
      t.copy(CursoGrupo(x), std::min<size_t>(t.size() - 1, LongCursoGrupo - 1));
      *LetraGrupo(x) = t.back();
    }
  }
  if (*NivelGrupo(x) || *CursoGrupo(x) || *LetraGrupo(x)) return;
  const std::string a(x.ABREV, strnlen(x.ABREV, sizeof x.ABREV));
  const size_t l = a.size();
  if (l < 1 || l > 4) return;
  a.copy(NivelGrupo(x), l == 4 ? 2 : 1);
  *CursoGrupo(x) = a[l <= 2 ? 0 : l == 3 ? 1 : 2];
  *LetraGrupo(x) = a.back();
}

void LeerRecursoAntiguo(BinaryReader& r, int ver, TTipoRecurso tipo, const int* c, int posicion, TRecurso& x) {
  std::memset(&x, 0, sizeof x);
  x.Id = posicion;
  int limites = 0;
  if (ver <= Orden('9')) {
    Registro g(r, 37);
    g.texto(0, 20, x.NOMBRE);
    g.texto(21, 4, x.ABREV);
    limites = g.i16(26);
  } else if (ver <= Orden('B')) {
    Registro g(r, ver == Orden('A') ? 98 : 100);
    g.texto(0, 40, x.NOMBRE);
    g.texto(41, 4, x.ABREV);
    limites = g.i16(46);
    g.texto(49, 41, x.CodigosPref);
  } else {
    Registro g(r, 144);
    x.N = g.i16(0);
    g.texto(2, 40, x.NOMBRE);
    g.texto(43, 4, x.ABREV);
    limites = g.i16(48);
    g.texto(50, tipo == EsAula ? 4 : 41, x.DEPART);
    g.texto(92, tipo == EsGrupo ? 41 : 4, x.CodigosPref);
  }
  // The low byte, signed, is the maximum; the high byte the minimum.
  x.MAXHDIA = static_cast<signed char>(limites & 0xFF);
  x.MINHDIA = static_cast<int16_t>(limites) >> 8;
  if (ver == Orden('2') && tipo == EsProfesor) {
    x.MAXHDIA = c[AMaxHoras];
    x.MINHDIA = c[AMinHoras];
  }
  // The stored grid: one character per half hour from "9" on, one per
  // hour before (day after day), written to both halves of its hour.
  std::memset(x.Cuadro, '.', sizeof x.Cuadro);
  const int horas = c[ADias] * c[AHoras];
  if (ver >= Orden('9')) {
    r.bytes(x.Cuadro, static_cast<size_t>(2 * horas));
  } else {
    const std::string_view cuadro = r.bytes(static_cast<size_t>(horas));
    for (int i = 0; i < horas; ++i) x.Cuadro[2 * i] = x.Cuadro[2 * i + 1] = cuadro[i];
  }
  if (tipo == EsGrupo) CamposGrupoAntiguo(ver, x);
}

// Offsets of a subject line's fields in each layout; -1 for a field the
// layout lacks.
struct TLayoutLinea {
  int tam, nhoras, sesi, anchoSesi, nalum, tipo, ncon, nconflex, tipocon, nivelcon, sesicon, pref;
};

TLayoutLinea LayoutLinea(int ver) {
  if (ver <= Orden('8')) return {42, 20, 21, 8, 29, 31, 32, -1, -1, -1, 34, -1};
  if (ver <= Orden('A')) return {100, 20, 24, 15, 39, 41, 42, -1, -1, -1, 44, 59};
  if (ver == Orden('B')) return {102, 20, 24, 15, 40, 42, 44, -1, -1, -1, 46, 61};
  if (ver == Orden('C')) return {102, 21, 25, 15, 40, 42, 44, -1, -1, -1, 46, 61};
  if (ver == Orden('D')) return {106, 21, 25, 15, 40, 42, 44, -1, 46, 48, 50, 65};
  return {136, 21, 25, 29, 54, 56, 58, 60, 62, 64, 66, 95};
}

void LeerLineaAntigua(BinaryReader& r, int ver, int posicion, TLineaAsig& x) {
  std::memset(&x, 0, sizeof x);
  x.Id = posicion;
  x.IndNombreAsig = x.IndGrupo = x.IndProfesor = x.IndAula = x.IndActividad = SinValor;
  x.NCONFLEX = x.NIVELCON = SinValor;
  std::memset(x.Cuadro, '.', sizeof x.Cuadro);
  const TLayoutLinea l = LayoutLinea(ver);
  Registro g(r, static_cast<size_t>(l.tam));
  g.texto(0, 5, x.ASIG);
  g.texto(5, 5, x.GRUP);
  g.texto(10, 5, x.PROF);
  g.texto(15, 5, x.AULA[0]);
  if (ver <= Orden('8'))
    std::snprintf(x.NHORAS, sizeof x.NHORAS, "%d", g.u8(l.nhoras));
  else
    g.texto(static_cast<size_t>(l.nhoras), 4, x.NHORAS);
  g.texto(static_cast<size_t>(l.sesi), static_cast<size_t>(l.anchoSesi), x.SESI);
  g.texto(static_cast<size_t>(l.sesicon), static_cast<size_t>(l.anchoSesi), x.SESICON);
  x.NALUM = static_cast<int16_t>(g.i16(l.nalum));
  x.TIPO[0] = static_cast<char>(g.u8(l.tipo));
  x.NCON = static_cast<int16_t>(g.i16(l.ncon));
  if (l.nconflex >= 0) x.NCONFLEX = static_cast<int16_t>(g.i16(l.nconflex));
  if (l.tipocon >= 0) x.TIPOCON = static_cast<char>(g.u8(l.tipocon));
  if (l.nivelcon >= 0) x.NIVELCON = static_cast<int16_t>(g.i16(l.nivelcon));
  if (l.pref >= 0) g.texto(static_cast<size_t>(l.pref), 41, x.CodigosPref);
  // Version "D" kept flexible connections in NCON, marked by TIPOCON.
  if (ver == Orden('D') && x.TIPOCON == 'F') {
    x.NCONFLEX = x.NCON;
    x.NCON = SinValor;
  }
  // Version "9" counted the days of a count code with digits; today they
  // are letters.
  if (ver == Orden('9'))
    for (int k = 0; k < 10; ++k) {
      char& dia = x.CodigosPref[4 * k];
      if (dia >= '1' && dia <= '9') dia = static_cast<char>('A' + (dia - '1'));
    }
  const auto conexion = [](int n) { return n == SinValor || n == Variable || (n >= 0 && n < MaxConexiones); };
  if (!conexion(x.NCON) || !conexion(x.NCONFLEX))
    Incompatible("línea de asignatura " + std::to_string(posicion) + " con una conexión inexistente");
}

// A teacher-subject row keeps its abbreviations until the commit looks them
// up; its ids stay empty until then.
void LeerAsigProfAntigua(BinaryReader& r, int posicion, TAsigProf& x) {
  std::memset(&x, 0, sizeof x);
  x.Id = posicion;
  x.IndNombreAsig = SinValor;
  for (int& p : x.IndPR) p = SinValor;
  Registro g(r, 85);
  g.texto(0, 5, x.ASIG);
  g.texto(5, 6, x.NIVEL);
  g.texto(11, 4, x.CURSO);
  for (int k = 0; k < MaxProfesAsig; ++k) {
    g.texto(15 + 5 * static_cast<size_t>(k), 5, x.PR[k]);
    x.NGR[k] = static_cast<uint8_t>(g.u8(65 + static_cast<size_t>(k)));
    x.Usos[k] = static_cast<uint8_t>(g.u8(75 + static_cast<size_t>(k)));
  }
}

// The texts of versions below "B" come in the OEM code page.
void ConvertirTextosOem(TDocumentoLeido& d) {
  for (TNombreAsig& x : d.nombres) {
    Oem(x.NOMBRE);
    Oem(x.ABREV);
  }
  for (auto* tabla : {&d.grupos, &d.profesores, &d.aulas})
    for (TRecurso& x : *tabla) {
      Oem(x.NOMBRE);  // for groups the whole area: turn, level, course, letter
      Oem(x.ABREV);
      Oem(x.CodigosPref);
    }
  for (TLineaAsig& x : d.lineas) {
    Oem(x.ASIG);
    Oem(x.GRUP);
    Oem(x.PROF);
    for (auto& aula : x.AULA) Oem(aula);
    Oem(x.CodigosPref);
  }
  // The rows name subjects, levels and teachers as the converted records do.
  for (TAsigProf& x : d.asigProfs) {
    Oem(x.ASIG);
    Oem(x.NIVEL);
    Oem(x.CURSO);
    for (auto& pr : x.PR) Oem(pr);
  }
  Oem(d.comentarioDatos.data(), d.comentarioDatos.size());
}

// A resource table's lookup by abbreviation (BuscarPorAbrev over its count).
int Buscar(const TRecurso* tabla, int* num, const std::string& abrev) {
  NumTablaBusqueda = num;
  return BuscarPorAbrev(tabla, abrev.c_str(), -1);
}

}  // namespace

bool VersionAntigua(char version) {
  const int o = Orden(version);
  return o >= Orden('2') && o <= Orden('G');
}

void LeerDocumentoAntiguo(std::string_view datos, TDocumentoLeido& d) {
  int c[NumValoresAntiguos] = {};
  const size_t fin = LeerCabeceraTexto(datos, d.cabecera, c, NumValoresAntiguos);
  d.version = VersionDeToken(d.cabecera);
  if (!VersionAntigua(d.version)) Incompatible("versión desconocida");
  // The data of these versions follow their fifteen numbers; a file whose
  // header goes on with the rest of the thirty numbers of today's is a
  // current document with a damaged version letter, and read as an old one
  // it would be nonsense.
  if (SiguenNumeros(datos.substr(fin), NumValoresCabecera - NumValoresAntiguos))
    Incompatible(std::string("la versión ") + d.version + " no corresponde a la cabecera, que es la de un documento actual");
  const int ver = Orden(d.version);

  // The header in the places of today's: two packed values carry two cuts
  // each; the switches that these versions lack are clear.
  int* v = d.valores;
  std::fill(v, v + NumValoresCabecera, 0);
  v[HDias] = c[ADias];
  v[HHoras] = c[AHoras];
  v[HCorte1] = c[ACortes1y5] % 21;
  v[HCorte1 + 1] = c[ACortes2y6] % 21;
  v[HCorte1 + 2] = c[ACorte3];
  v[HCorte1 + 3] = c[ACorte4];
  v[HCorte1 + 4] = c[ACortes1y5] / 21;
  v[HCorte1 + 5] = c[ACortes2y6] / 21;
  v[HMaxHoras] = c[AMaxHoras];
  v[HMinHoras] = c[AMinHoras];
  v[HNombres] = c[ANombres];
  v[HGrupos] = c[AGrupos];
  v[HProfesores] = c[AProfesores];
  v[HAulas] = c[AAulas];
  v[HLineas] = c[ALineas];
  v[HMediasHoras] = c[AMediasHoras];
  v[HAsigProf] = c[AAsigProf];
  ComprobarCabecera(d);
  // Teacher-subject rows are stored from "A" on.
  if (ver < Orden('A')) v[HAsigProf] = 0;

  if (fin >= datos.size()) Incompatible("archivo incompleto");
  BinaryReader r(datos.substr(fin + 1));
  // Versions "5".."B" stored short subject names when the token's eleventh
  // character is "0".
  const bool nombreCorto = d.cabecera.size() > 10 && d.cabecera[10] == '0';
  d.nombres.resize(static_cast<size_t>(v[HNombres]));
  for (size_t i = 0; i < d.nombres.size(); ++i)
    LeerNombreAntiguo(r, ver, nombreCorto, static_cast<int>(i), d.nombres[i]);
  const std::pair<platform::BlockVector<TRecurso>*, TTipoRecurso> recursos[] = {
      {&d.grupos, EsGrupo}, {&d.profesores, EsProfesor}, {&d.aulas, EsAula}};
  for (auto [tabla, tipo] : recursos) {
    tabla->resize(static_cast<size_t>(v[tipo == EsGrupo ? HGrupos : tipo == EsProfesor ? HProfesores : HAulas]));
    for (size_t i = 0; i < tabla->size(); ++i)
      LeerRecursoAntiguo(r, ver, tipo, c, static_cast<int>(i), (*tabla)[i]);
  }
  d.lineas.resize(static_cast<size_t>(v[HLineas]));
  for (size_t i = 0; i < d.lineas.size(); ++i) LeerLineaAntigua(r, ver, static_cast<int>(i), d.lineas[i]);
  d.asigProfs.resize(static_cast<size_t>(v[HAsigProf]));
  for (size_t i = 0; i < d.asigProfs.size(); ++i) LeerAsigProfAntigua(r, static_cast<int>(i), d.asigProfs[i]);
  d.asigDeparts.clear();
  d.comentarioDatos.assign(LongComentarioGeneral, '\0');
  if (ver >= Orden('4')) r.bytes(d.comentarioDatos.data(), LongComentarioGeneral);
  // Connection headers: colours from "D" on (filled in by the commit
  // before); no members, grid, kind, rows or columns in any version.
  d.conexiones.assign(MaxConexiones, TConexion{});
  if (ver >= Orden('D'))
    for (TConexion& x : d.conexiones) {
      Registro g(r, 16);
      x.COLORFONDO = g.i32(4);
      x.ESTILOFOND = g.i32(8);
      x.COLORFUENT = g.i32(12);
    }
  d.rejillas.clear();
  d.rejillas.resize(MaxConexiones);
  d.comentarioSolucion.assign(LongComentarioGeneral, '\0');
  d.sesiones.clear();
  d.textos.clear();
  d.abrevsTextos.clear();
  d.comentarios.clear();
  d.comentariosAntiguos.clear();
  d.anillos.assign(1, 0);

  if (ver < Orden('B')) ConvertirTextosOem(d);
  if (ver < Orden('C'))
    for (auto* tabla : {&d.grupos, &d.profesores, &d.aulas})
      for (size_t i = 0; i < tabla->size(); ++i) (*tabla)[i].N = 10 * (static_cast<int>(i) + 1);
}

void CargarDocumentoAntiguo(TDocumentoLeido& d) {
  const int ver = Orden(d.version);
  // Colours that the file does not hold: a subject name takes the palette
  // colour of its position, a connection the one of its number.
  if (ver <= Orden('C'))
    for (size_t i = 0; i < d.nombres.size(); ++i) {
      d.nombres[i].COLORFONDO = ObtenerColorConexion(static_cast<int>(i));
      d.nombres[i].ESTILOFOND = 4;
      d.nombres[i].COLORFUENT = 0;
    }
  if (ver < Orden('D'))
    for (int k = 0; k < MaxConexiones; ++k) {
      d.conexiones[k].COLORFONDO = ObtenerColorConexion(k);
      d.conexiones[k].ESTILOFOND = 5;
      d.conexiones[k].COLORFUENT = 0;
    }
  // The header of these versions does not hold this switch: it keeps its value.
  d.valores[HMitadHora] = SesionesEnMitadHora;
  CargarDocumento(d);

  // The indices that the lines name by abbreviation.
  for (int i = 0; i < NumLineasAsig; ++i) {
    TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor) continue;
    l.IndNombreAsig = BuscarNombreAsig(l.ASIG, -1);
    l.IndGrupo = Buscar(Grupos, &NumGrupos, l.GRUP);
    l.IndProfesor = Buscar(Profesores, &NumProfesores, l.PROF);
    l.IndAula = Buscar(Aulas, &NumAulas, l.AULA[0]);
    if (l.IndProfesor == Variable) ProfIndeterminado = 1;
    if (l.IndAula == Variable) AulaIndeterminada = 1;
  }
  // A teacher-subject row takes the subject and teachers it names that
  // exist, with their abbreviations; a teacher that does not exist leaves
  // its place empty.
  for (int f = 0; f < NumAsigProf; ++f) {
    TAsigProf& a = AsigProfs[f];
    if (a.Id == SinValor) continue;
    const int asig = BuscarNombreAsig(a.ASIG, -1);
    a.IndNombreAsig = SinValor;
    std::memset(a.ASIG, 0, sizeof a.ASIG);
    if (IndiceValido(asig)) {
      a.IndNombreAsig = asig;
      std::memcpy(a.ASIG, NombresAsig[asig].ABREV, sizeof a.ASIG);
    }
    for (int k = 0; k < MaxProfesAsig; ++k) {
      const int p = a.PR[k][0] ? Buscar(Profesores, &NumProfesores, a.PR[k]) : SinValor;
      if (IndiceValido(p)) {
        a.IndPR[k] = p;
        std::memcpy(a.PR[k], Profesores[p].ABREV, sizeof a.PR[k]);
      } else {
        a.IndPR[k] = SinValor;
        std::memset(a.PR[k], 0, sizeof a.PR[k]);
        a.NGR[k] = a.Usos[k] = 0;
      }
    }
  }
  // The placed sessions are in the solution file.
  HaySolucion = 0;
}

// --- Solution file -------------------------------------------------------------

namespace {

// Offsets of a session record's fields in each layout; -1 for a field the
// layout lacks. The names come first: `nombres` of them, `ancho` bytes
// each, in the order given by `orden` (positions in TSolucionLeida::nombres).
struct TLayoutSesion {
  int tam, nombres, ancho, siguiente, estado, celda, longitud, nalum, tipo, ncon, ordinal, multihora, tipocon,
      nivelcon;
  bool extra;  // E.."N", "P" and later: block offset, members, flexible connection, split, row, column, frame
};

TLayoutSesion LayoutSesion(int ver) {
  if (ver <= Orden('8')) return {33, 5, 5, 25, 27, 28, 29, 30, 32, -1, -1, -1, -1, -1, false};
  if (ver == Orden('9')) return {34, 5, 5, 25, 27, 28, 30, 31, 33, -1, -1, -1, -1, -1, false};
  if (ver == Orden('A')) return {39, 6, 5, 30, 32, 33, 35, 36, 38, -1, -1, -1, -1, -1, false};
  if (ver <= Orden('C')) return {48, 6, 5, 30, 33, 34, 36, 37, 39, 40, 42, 44, -1, -1, false};
  if (ver == Orden('D')) return {68, 9, 5, 46, 49, 50, 52, 53, 56, 58, 60, 62, 65, 66, false};
  if (ver == Orden('O')) return {122, 9, 11, 100, 103, 104, 106, 107, 110, 112, 114, 116, 119, 120, false};
  return {132, 9, 11, 100, 102, 104, 106, 108, 110, 112, 116, 120, -1, 124, true};
}

// LeerSesionAntigua: one session record of the solution file's version,
// with its names kept as texts.
void LeerSesionAntigua(BinaryReader& r, int ver, int s, TSesion& x, std::array<std::string, 9>& nombres) {
  std::memset(&x, 0, sizeof x);
  x.Linea = x.NombreAsig = x.Grupo = x.Profesor = x.ProfesorElegido = x.ProfesorGuardado = SinValor;
  x.Aula = x.AulaElegida = x.AulaGuardada = SinValor;
  x.GrupoReasignado = x.ProfesorReasignado = x.AulaReasignada = x.FilaAsigProf = SinValor;
  x.NCon = x.NConFlex = x.NivelCon = x.IdMultihora = SinValor;
  x.NumPartes = 1;
  const TLayoutSesion l = LayoutSesion(ver);
  Registro g(r, static_cast<size_t>(l.tam));
  // Five names: subject, group, teacher, room, chosen room; six add the
  // chosen teacher after the teacher; nine add the three reassigned ones.
  static constexpr int cinco[] = {0, 1, 2, 4, 5};
  for (auto& n : nombres) n.clear();
  for (int k = 0; k < l.nombres; ++k)
    nombres[static_cast<size_t>(l.nombres == 5 ? cinco[k] : k)] =
        g.nombre(static_cast<size_t>(k * l.ancho), static_cast<size_t>(l.ancho));
  x.Siguiente = g.i16(l.siguiente);
  x.Estado = static_cast<uint8_t>(g.u8(l.estado) & (SesFija | SesMarcada));
  int longitud = g.u8(l.longitud);
  if (ver <= Orden('8')) {
    // Whole hours: the cell and length of an hour, 255 for an unplaced one.
    const int celda = g.u8(l.celda);
    x.Celda = celda == 255 ? NoColocada : 2 * celda;
    longitud *= 2;
  } else {
    x.Celda = g.i16(l.celda);
  }
  if (longitud > 255) Incompatible("sesión " + std::to_string(s) + " con una longitud fuera de rango");
  x.Longitud = static_cast<uint8_t>(longitud);
  x.NAlum = g.i16(l.nalum);
  x.Tipo = static_cast<char>(g.u8(l.tipo));
  if (l.ncon >= 0) {
    x.NCon = static_cast<int16_t>(g.i16(l.ncon));
    x.Ordinal = static_cast<int16_t>(g.i16(l.ordinal));
    x.IdMultihora = static_cast<int16_t>(g.i16(l.multihora));
    // These layouts stored no connection as any number outside 1..999.
    if (!l.extra && (x.NCon < 1 || x.NCon > 999)) x.NCon = SinValor;
  }
  if (l.nivelcon >= 0) x.NivelCon = static_cast<int16_t>(g.i16(l.nivelcon));
  if (ver == Orden('D') && g.u8(l.tipocon) == 'F') {
    x.NConFlex = x.NCon;
    x.NCon = SinValor;
  }
  if (l.extra) {
    x.DesplBloque = static_cast<int16_t>(g.i16(114));
    x.NumPartes = static_cast<int16_t>(g.i16(118));
    x.NConFlex = static_cast<int16_t>(g.i16(126));
    x.Separada = static_cast<uint8_t>(g.u8(128));
    x.FilaConexion = static_cast<uint8_t>(g.u8(129));
    x.ColumnaConexion = static_cast<uint8_t>(g.u8(130));
    x.Marco = static_cast<uint8_t>(g.u8(131));
  }
  const auto conexion = [](int n) { return n == SinValor || n == Variable || (n >= 0 && n < MaxConexiones); };
  if (!conexion(x.NCon) || !conexion(x.NConFlex) || x.Marco >= NumMarcos)
    Incompatible("sesión " + std::to_string(s));
  // Below "B" the names are in the OEM code page (the three reassigned
  // ones came later).
  if (ver < Orden('B'))
    for (int k = 0; k < 6; ++k) nombres[static_cast<size_t>(k)] = platform::cp850ToCp1252(nombres[static_cast<size_t>(k)]);
}

void LeerTextoAntiguo(BinaryReader& r, int ver, int i, TTextoLibre& x, std::array<std::string, 3>& nombres) {
  std::memset(&x, 0, sizeof x);
  x.Profesor = x.Grupo = x.Aula = SinValor;
  int tam, nombre, ancho, lineas;
  if (ver <= Orden('8')) {
    tam = 164, nombre = 1, ancho = 11, lineas = 34;
  } else if (ver == Orden('A')) {
    tam = 165, nombre = 2, ancho = 11, lineas = 35;
  } else {
    tam = 148, nombre = 2, ancho = 5, lineas = 17;
  }
  Registro g(r, static_cast<size_t>(tam));
  if (ver <= Orden('8')) {
    const int celda = g.u8(0);
    x.Celda = static_cast<int16_t>(celda == 255 ? -1 : 2 * celda);
  } else {
    x.Celda = static_cast<int16_t>(ver == Orden('A') && g.u8(0) == 255 ? -1 : g.i16(0));
  }
  if (x.Celda < -1 || x.Celda >= CeldasPorCapa) Incompatible("texto libre " + std::to_string(i) + " fuera de la rejilla");
  for (int k = 0; k < 3; ++k)
    nombres[static_cast<size_t>(k)] = g.nombre(static_cast<size_t>(nombre + k * ancho), static_cast<size_t>(ancho));
  // The five lines whole: the last byte of the fifth is the time frame.
  // Each line holds 25 characters, the first four end inside their area.
  g.copiar(static_cast<size_t>(lineas), sizeof x.TEXTO, x.TEXTO);
  for (int k = 0; k < LineasTextoLibre; ++k) {
    if (k < LineasTextoLibre - 1) x.TEXTO[k][LongLineaTextoLibre - 1] = 0;
    if (ver < Orden('B')) Oem(x.TEXTO[k], LongLineaTextoLibre - 1);
  }
}

}  // namespace

TResultadoLectura AnalizarSolucionAntigua(std::string_view datos, TSolucionLeida& sol, std::string& motivo) {
  return Escenificar(motivo, [&] {
    std::string token;
    int ultima = 0;
    const size_t fin = LeerCabeceraTexto(datos, token, &ultima, 1);
    sol.version = VersionDeToken(token);
    const int ver = Orden(sol.version);
    if (ver < Orden('4')) Incompatible("versión de solución desconocida");
    if (ultima < 0) Incompatible("cuenta negativa en la cabecera");
    // UltimaSesion is the index of the last record: it must lie inside the table.
    if (ultima >= MaxSesiones) throw TRechazoLectura(TResultadoLectura::NoCabe, "cuenta por encima de la capacidad");
    if (fin >= datos.size()) Incompatible("archivo incompleto");
    BinaryReader r(datos.substr(fin + 1));
    const size_t n = static_cast<size_t>(ultima) + 1;
    if (n * static_cast<size_t>(LayoutSesion(ver).tam) > r.remaining()) Incompatible("archivo incompleto");
    sol.sesiones.resize(n);
    sol.nombres.resize(n);
    for (size_t s = 0; s < n; ++s) LeerSesionAntigua(r, ver, static_cast<int>(s), sol.sesiones[s], sol.nombres[s]);
    // A member's place in its ring (DesplBloque + Ordinal time units from the
    // ring's first cell) must lie inside the week of the data file it is
    // read for, as the document reader requires of a saved document.
    const int unidad = MediasHoras ? 1 : 2;
    const int celdasSemana = 2 * NumDias * NumHoras;
    for (size_t s = 0; s < n; ++s) {
      const TSesion& x = sol.sesiones[s];
      const auto campo = [&](const char* nombre, int valor) {
        Incompatible("sesión " + std::to_string(s) + ", campo " + nombre + ": " + std::to_string(valor));
      };
      if (x.DesplBloque < 0 || x.DesplBloque * unidad >= celdasSemana) campo("DesplBloque", x.DesplBloque);
      if (x.Ordinal < 0 || (x.DesplBloque + x.Ordinal) * unidad >= celdasSemana) campo("Ordinal", x.Ordinal);
    }
    sol.comentario.assign(r.bytes(LongComentarioGeneral));
    if (ver < Orden('B')) sol.comentario = platform::cp850ToCp1252(sol.comentario);
    sol.anillos = AnillosSesiones(sol.sesiones);
  });
}

TResultadoLectura AnalizarTextosAntiguos(std::string_view datos, char version, TSolucionLeida& sol,
                                         std::string& motivo) {
  return Escenificar(motivo, [&] {
    std::string token;
    int cuantos = 0;
    const size_t fin = LeerCabeceraTexto(datos, token, &cuantos, 1);
    VersionDeToken(token);
    const int ver = Orden(version);
    if (ver < Orden('4')) Incompatible("versión de solución desconocida");
    if (cuantos < 0) Incompatible("cuenta negativa en la cabecera");
    // Records beyond the table's capacity are not read.
    const size_t n = static_cast<size_t>(std::min(cuantos, MaxTextosLibres));
    BinaryReader r(fin < datos.size() ? datos.substr(fin + 1) : std::string_view());
    sol.textos.resize(n);
    sol.nombresTextos.resize(n);
    for (size_t i = 0; i < n; ++i) LeerTextoAntiguo(r, ver, static_cast<int>(i), sol.textos[i], sol.nombresTextos[i]);
  });
}

int CargarSolucionAntigua(TSolucionLeida& sol) {
  VaciarSolucion(1);
  // The line lookups go by the lines' indices.
  if (PrepararDatos() != 1) return 0;
  const int ver = Orden(sol.version);
  for (size_t s = 0; s < sol.sesiones.size(); ++s) {
    TSesion& x = Sesiones[s];
    x = sol.sesiones[s];
    const auto& n = sol.nombres[s];
    x.Linea = ver >= Orden('B') ? BuscarLineaConexion(n[0].c_str(), n[1].c_str(), n[2].c_str(), x.NCon)
                                : BuscarLinea(n[0].c_str(), n[1].c_str(), n[2].c_str());
    x.NombreAsig = BuscarNombreAsig(n[0].c_str(), -1);
    x.Grupo = Buscar(Grupos, &NumGrupos, n[1]);
    x.Profesor = Buscar(Profesores, &NumProfesores, n[2]);
    x.ProfesorElegido = x.ProfesorGuardado = Buscar(Profesores, &NumProfesores, n[3]);
    x.Aula = Buscar(Aulas, &NumAulas, n[4]);
    x.AulaElegida = x.AulaGuardada = Buscar(Aulas, &NumAulas, n[5]);
    x.GrupoReasignado = Buscar(Grupos, &NumGrupos, n[6]);
    x.ProfesorReasignado = Buscar(Profesores, &NumProfesores, n[7]);
    x.AulaReasignada = Buscar(Aulas, &NumAulas, n[8]);
    // Records below "B" keep no connection: the line's is taken.
    if (ver < Orden('B')) x.NCon = IndiceValido(x.Linea) ? LineasAsig[x.Linea].NCON : SinValor;
  }
  UltimaSesion = static_cast<int>(sol.sesiones.size()) - 1;
  sol.quitadas = EntrarSesiones(sol.anillos);
  std::memcpy(ComentarioSolucion, sol.comentario.data(), LongComentarioGeneral);

  for (size_t i = 0; i < sol.textos.size(); ++i) {
    TTextoLibre& t = TextosLibres[i];
    t = sol.textos[i];
    t.Profesor = Buscar(Profesores, &NumProfesores, sol.nombresTextos[i][0]);
    t.Grupo = Buscar(Grupos, &NumGrupos, sol.nombresTextos[i][1]);
    t.Aula = Buscar(Aulas, &NumAulas, sol.nombresTextos[i][2]);
  }
  NumTextosLibres = static_cast<int>(sol.textos.size());
  RellenarTablasDocumento();

  HaySolucion = 1;
  PrepararDatosActivo = 1;
  SesionesActualizadas = 0;
  SolucionModificada = 0;
  platform::ui().setProgress(0, 0);
  return 1;
}

std::string RutaTextosAntiguos(const std::string& rutaSolucion) {
  const std::string nombre = platform::fileNameOf(rutaSolucion);
  const auto punto = nombre.rfind('.');
  if (punto == std::string::npos || punto == 0 || punto + 1 >= nombre.size() ||
      std::toupper(static_cast<unsigned char>(nombre[punto + 1])) != 'R')
    return {};
  const std::string carpeta = platform::folderOf(rutaSolucion);
  return platform::findCompanionFile(carpeta.empty() ? "." : carpeta, nombre.substr(0, punto),
                                     ".T" + nombre.substr(punto + 2));
}

int LeerSolucionAntigua(const char* ruta, std::string* motivo) {
  std::string porque;
  TResultadoLectura resultado = TResultadoLectura::NoAbre;
  TSolucionLeida sol;
  std::string textos;
  auto& ui = platform::ui();
  ui.setStatusText(0, TraducirTexto("STrabajando", " - Trabajando . . ."));
  ui.setBusyCursor(true);
  try {
    const std::optional<std::string> bytes =
        ruta && *ruta ? LeerArchivoDocumento(ruta, resultado, porque, TamMaximoSolucionAntigua)
                      : std::optional<std::string>();
    if (bytes) resultado = AnalizarSolucionAntigua(*bytes, sol, porque);
    // A solution without its free-text file has no free texts.
    textos = resultado == TResultadoLectura::Correcto ? RutaTextosAntiguos(ruta) : "";
    if (!textos.empty() && ::access(textos.c_str(), F_OK) == 0) {
      const std::optional<std::string> bytesTextos =
          LeerArchivoDocumento(textos, resultado, porque, TamMaximoSolucionAntigua);
      if (bytesTextos) resultado = AnalizarTextosAntiguos(*bytesTextos, sol.version, sol, porque);
      if (resultado != TResultadoLectura::Correcto && resultado != TResultadoLectura::NoEsArchivo &&
          resultado != TResultadoLectura::DemasiadoGrande)
        porque = platform::fileNameOf(textos) + ": " + porque;
    }
  } catch (const std::bad_alloc&) {
    resultado = TResultadoLectura::SinMemoria;
    porque = "memoria insuficiente";
  }
  ui.setStatusText(0, "");
  ui.setBusyCursor(false);
  if (resultado != TResultadoLectura::Correcto) {
    if (motivo) *motivo = porque;
    MostrarRechazo(resultado, porque, ruta ? ruta : "");
    return 0;
  }
  const int cargada = CargarSolucionAntigua(sol);
  AvisarSesionesQuitadas(sol.quitadas);
  return cargada;
}

}  // namespace shell
