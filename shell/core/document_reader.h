#pragma once
// Reading a timetable document of versions "H" to "R" into the model
// (versions "2" to "G" go on to the legacy reader, legacy_files.h).
//
// The file is checked whole before the model changes: the header's ranges,
// the bytes every block announces, every stored index against its table,
// every connection grid against the day grid and every ring of sessions for
// a closed cycle. Only then are the tables emptied and filled, the records
// that older versions lack repaired and the occupancy rebuilt from the
// sessions. A refused file leaves the model, the settings and the current
// document as they were.

#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "platform/core/kept_memory.h"
#include "shell/core/document_records.h"

namespace shell {

// The limits of the format that the reader holds a document to: days and
// hours of the grid, and the lines one connection lays out (one row each).
inline constexpr int MaxDiasDocumento = 7, MaxHorasDocumento = 20;
inline constexpr int MaxFilasConexion = 99;

// The largest document the format holds, in bytes: the text header with
// thirty numbers of eleven characters ("-2147483648"), every table at its
// capacity (versions "H" to "Q" store smaller records; the legacy versions
// smaller still), and every connection's grid at the reader's limit:
// rows + 1 = 100 rows (99 lines and the summary row) of cols + 1 = 281
// cells (the widest week, 7 days x 20 hours x 2 halves, and one cell more).
// That is 685,966,774 bytes (about 686 MB), 674,400,000 of them connection
// grids. The readers refuse a larger file before they read a byte of it.
inline constexpr uint64_t TamMaximoDocumento =
    13 + 30 * 12 + 1 + uint64_t{model::MaxNombresAsig} * TamNombreAsig +
    uint64_t{model::MaxGrupos + model::MaxProfesores + model::MaxAulas} * TamRecurso +
    uint64_t{model::MaxLineasAsig} * TamLineaAsig + uint64_t{model::MaxAsigProf} * TamAsigProf +
    uint64_t{model::MaxAsigDepart} * TamAsigDepart + uint64_t{model::MaxConexiones} * TamConexion +
    uint64_t{model::MaxConexiones} * (MaxFilasConexion + 1) *
        (2 * MaxDiasDocumento * MaxHorasDocumento + 1) * TamCeldaConexion +
    2 * uint64_t{model::LongComentarioGeneral} + uint64_t{model::MaxSesiones} * TamSesion +
    uint64_t{model::MaxTextosLibres} * TamTextoLibre + uint64_t{model::MaxComentarios} * TamComentario;
static_assert(TamMaximoDocumento == 685'966'774);

enum class TResultadoLectura {
  Correcto,
  NoAbre,        // the file cannot be read
  Incompatible,  // not a document, a version this reader does not read, or a malformed file
  NoCabe,        // a count exceeds its table's capacity
  SinMemoria,    // the memory the file asks for cannot be had
  NoEsArchivo,   // a folder, a FIFO, a device: not read at all
  DemasiadoGrande,  // larger than any document (TamMaximoDocumento): not read at all
};

// The numbers of the document header (TCabeceraHorario), by position.
inline constexpr int NumValoresCabecera = 30;
enum TPosCabecera : int {
  HDias, HHoras, HNombres, HGrupos, HProfesores, HAulas, HLineas, HAsigProf, HUltimaSesion, HTextos,
  HCorte1, HMaxHoras = 16, HMinHoras, HMediasHoras, HMitadHora, HVistaPrGrAs, HProfIndet, HAulaIndet,
  HConexFlex, HMacros, HNoNuevos, HAsigDepart, HAulasAlt, HDosMarcos
};

// A document checked and held apart from the model until it is committed.
// A member added here is emptied by Vaciar as well (the grids' storage is
// kept for the next document read into it).
struct TDocumentoLeido {
  std::string cabecera;  // the first token (at most 31 characters)
  char version = 0;      // its ninth character, in upper case
  int valores[NumValoresCabecera] = {};  // the header numbers
  // The tables of records are kept blocks when large (platform::BlockVector:
  // the lines and sessions take 5 and 2 MB on a school at the format's
  // limits), given back when the reading or the save's check ends
  // (DevolverBloques): a rebuild takes them meanwhile for its own tables,
  // and gives them back for the next reading.
  platform::BlockVector<model::TNombreAsig> nombres;
  platform::BlockVector<model::TRecurso> grupos, profesores, aulas;
  platform::BlockVector<model::TLineaAsig> lineas;
  platform::BlockVector<model::TAsigProf> asigProfs;
  std::vector<model::TAsigDepart> asigDeparts;
  std::vector<model::TConexion> conexiones;  // 1000 headers, without pointers
  // The grids of the connection headers that have one, already laid out as
  // in memory: (rows + 1) x W + 1 cells, rows W cells apart; the commit
  // hands them to the model as they are.
  std::vector<std::unique_ptr<model::TCeldaConexion[]>> rejillas;
  // The storage of the grids of the last document read into this one that
  // no commit took, by connection, each with its cells: the next reading
  // lays a grid of the same connection and size out in it again. A save
  // reads its image back to check it, and on a school at the format's limit
  // the grids of the image take megabytes, which freed would go back to the
  // system and be faulted in again at the next save.
  struct TRejillaGuardada {
    size_t celdas = 0;
    std::unique_ptr<model::TCeldaConexion[]> rejilla;
  };
  std::vector<TRejillaGuardada> rejillasGuardadas;
  std::string comentarioDatos, comentarioSolucion;
  platform::BlockVector<model::TSesion> sesiones;
  platform::BlockVector<model::TTextoLibre> textos;
  std::vector<std::string> abrevsTextos;  // version "H": teacher, group, room abbreviations per text
  platform::BlockVector<model::TComentario> comentarios;
  // Comments of the legacy comments file (.VOM) beside the document, with
  // the entity's abbreviation in place of its id until the commit.
  struct TComentarioAntiguo {
    char tipo;
    std::string abrev, texto;
  };
  std::vector<TComentarioAntiguo> comentariosAntiguos;
  // The ring of each session, numbered by its smallest member.
  std::vector<int> anillos;
  // Filled by the commit: the rings it took off the timetable because they
  // met another in a group, teacher or room, each described with why.
  std::vector<std::string> quitadas;
  // Set by the reader when the document comes without its settings file:
  // the commit sets the default time grid for the document's own shape
  // before its sessions enter, so that the frames' overlaps they are
  // entered by are the document's, not those of what was open before.
  bool rejillaPorDefecto = false;

  // Empties every member as a new document has it, keeping the storage of
  // the vectors and strings, and of the grids the commit did not take
  // (rejillasGuardadas, which then holds those alone), for the next
  // document read into it.
  void Vaciar();
  // Gives the storage of the tables held in kept blocks back to them.
  void DevolverBloques();
  // Whole-hour or half-hour cells in a grid's row, as the header gives the
  // day's shape, and the cells of connection k's grid (rows + 1 rows of
  // them, and one more).
  int AnchoRejillas() const;
  size_t CeldasRejilla(size_t k) const;
};

// The records of a legacy comments file: a 14-byte head, then records of
// 316 bytes (kind 'P', 'G', 'A' or byte 255; the entity's abbreviation, 5
// bytes; the text) up to the end of the file or the first record of another
// kind, at most as many as the comment table holds. Texts come in the OEM
// code page and are converted.
std::vector<TDocumentoLeido::TComentarioAntiguo> LeerComentariosAntiguos(std::string_view bytes);
// The largest legacy comments file: the head and a record for every comment
// the table holds. A larger one is refused with its document.
inline constexpr uint64_t TamMaximoComentariosAntiguos = 14 + uint64_t{model::MaxComentarios} * 316;

// Checks a document image and stages it (a legacy data file of versions
// "2" to "G" by LeerDocumentoAntiguo, legacy_files.h; it is committed by
// CargarDocumentoAntiguo). On refusal, motivo says why. An allocation that
// fails while staging refuses the file (SinMemoria).
TResultadoLectura AnalizarDocumento(std::string_view bytes, TDocumentoLeido& doc, std::string& motivo);
// Whether the reader would take bytes as a document (motivo: why not, as
// AnalizarDocumento gives it), read into the tables the reader keeps
// between readings and emptied again. Every writer of a document asks
// before it writes, so that the user's work never goes into a file the
// program refuses to open.
bool LecturaCorrecta(std::string_view bytes, std::string& motivo);

// Whether a staged document holds a session of a lesson: a record with a
// line. The header's UltimaSesion is the index of the last record, not a
// count: a document with no sessions holds one free record (UltimaSesion
// 0), and so does a timetable of one lesson.
bool ConSesiones(const TDocumentoLeido& doc);

// What the readers of the document and of the legacy files share while
// they stage a file: a refusal with its result and reason...
struct TRechazoLectura {
  TRechazoLectura(TResultadoLectura r, std::string m) : resultado(r), motivo(std::move(m)) {}
  TResultadoLectura resultado;
  std::string motivo;
};
// ...the first token (cut to 31 characters) and `cuantos` numbers after it,
// as formatted input reads them (white space between them free); returns
// the offset of the byte after the last number. A number that is missing
// or out of the int range throws TRechazoLectura...
size_t LeerCabeceraTexto(std::string_view datos, std::string& token, int* valores, int cuantos);
// ...a staging step run with its refusals turned into a result (a short
// read is "archivo incompleto", a failed allocation SinMemoria)...
TResultadoLectura Escenificar(std::string& motivo, const std::function<void()>& paso);
// ...the version letter, in upper case, of a token that begins with
// "VANTEL-V" in any case (else TRechazoLectura)...
char VersionDeToken(const std::string& token);
// ...the checks of the header numbers (days 1..7, hours 1..20, cuts 0..20,
// switches 0 or 1, counts not negative and within their capacities, with
// UltimaSesion below MaxSesiones)...
void ComprobarCabecera(const TDocumentoLeido& doc);
// ...and the rings of the staged sessions: every next member inside the
// table and every ring a closed cycle, else TRechazoLectura naming the
// session. Returns each session's ring, numbered by its smallest member.
std::vector<int> AnillosSesiones(std::span<const model::TSesion> sesiones);

// The step of a commit that enters sessions 0..UltimaSesion into the
// occupancy: a record of a line of length 1 switches half hours on, the
// meter moves, a session outside the grid is unplaced, a placed ring that
// does not stand in one piece where its records put it (AnilloEnSuSitio)
// is taken off, a later session takes a group or teacher cell from the ring
// that held it, which is taken off, and a ring that finds no room layer is
// taken off; then the indeterminate teachers get their teacher-subject rows
// and the use counters are counted from zero. anillos numbers the rings as
// AnillosSesiones does. Returns the rings taken off, each described with
// why. rejillaPorDefecto sets the default time grid
// (RejillaHorariaPorDefecto) for the half-hour mode the sessions ask for
// before any of them enters; otherwise, in half hours, the hours of the
// period tables laid out for whole hours are split into halves
// (PartirHoras).
std::vector<std::string> EntrarSesiones(const std::vector<int>& anillos, bool rejillaPorDefecto = false);

// A placed session for a message that names it: "MAT 1A PR1, día 2, hora 3"
// (",5" on the second half of an hour).
std::string DescribirColocada(const model::TSesion& x);

// Tells the user which rings the reader took off (nothing when none).
void AvisarSesionesQuitadas(const std::vector<std::string>& quitadas);

// The message of a refusal: the text of the case and the reason in
// brackets; a file that is not one, or too large, is named (ruta).
void MostrarRechazo(TResultadoLectura resultado, const std::string& motivo, const std::string& ruta = {});

// Reads a file the user chose as a document (the document, a legacy file,
// either document of a merge) with the checks that need none of its bytes:
// a regular file of at most limite bytes. On refusal returns nothing, and
// resultado and motivo say why (NoEsArchivo, DemasiadoGrande with the
// sizes, NoAbre with the system's reason). The bytes are read into
// buffer's storage (platform::readFileChecked).
std::optional<std::string> LeerArchivoDocumento(const std::string& ruta, TResultadoLectura& resultado,
                                                std::string& motivo, uint64_t limite = TamMaximoDocumento,
                                                std::string buffer = {});

// Commits a staged document into the model (emptying it first), repairs
// what older versions lack, rebuilds the occupancy and brings the flags to
// those of a freshly loaded document. Cannot fail.
void CargarDocumento(TDocumentoLeido& doc);

// The departments of the teachers and the non-empty free-text lines of the
// model, for the small working tables that list them ("-" stands for a
// teacher without department, and is the one entry when there is none).
std::vector<std::string> DepartamentosDocumento();
std::vector<std::string> LineasTextosDocumento();
// Appends those that are missing to the working tables TablaDepart (key
// DEP) and TablaTextosCelda (key TEXTO); nothing without a data module.
void RellenarTablasDocumento();

// Puts a document read from a file that is not its own (an archive
// unpacked apart) in its place once the reading is accepted, before it
// becomes the open document: gives the path it is then known by, or
// nothing after saying why it could not.
using TColocarDocumento = std::function<std::optional<std::string>()>;

// Reads the document at ruta (ArchivoActual when null or empty): its
// settings file, then the document. Returns 1 when loaded; 0 after a
// message (SImposibleAbrir, SArchivNoComp, SArchivNoCabe or SMemoriaInsuf
// with the reason)
// with the model, the settings and ArchivoActual unchanged. When motivo is
// given it receives the reason of a refusal. With colocar, the accepted
// document is named by the path colocar gives (ArchivoActual, the recent
// files); when colocar fails the open document is put back as it was and
// 0 is returned.
int LeerHorario(const char* ruta, std::string* motivo = nullptr, const TColocarDocumento& colocar = {});
// LeerHorario without the settings file.
int LeerHorarioActual(const char* ruta, std::string* motivo = nullptr);

}  // namespace shell
