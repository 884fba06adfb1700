#pragma once
// The settings files (.CFG): the program-wide TESALUMA.CFG in the start
// folder and one beside each document (x.DAT has x.CFG), of one layout:
// the six view configurations with their fonts, the autosave name and
// interval, the day grid, the printed-timetable words, weekday names,
// period tables and cell codes, the general font, panel sizes, generation
// weights and, in the program-wide file only, the recent files.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/records.h"
#include "services/generation_weights.h"
#include "platform/core/binary_io.h"
#include "platform/core/files.h"
#include "services/document_flags.h"
#include "services/translation.h"

namespace shell {

// A font as the settings keep it (the forms turn it into a QFont).
struct TFuente {
  int Color = 0;  // 0x00BBGGRR
  std::string Nombre;
  int Tamano = 0;      // points
  uint8_t Estilo = 0;  // bold 1, italic 2, underline 4, strike-out 8
};
inline bool operator==(const TFuente& a, const TFuente& b) {
  return a.Color == b.Color && a.Nombre == b.Nombre && a.Tamano == b.Tamano && a.Estilo == b.Estilo;
}
// The platform's window-text colour, the colour of a new font (a system
// colour: the high bit set, the colour's number below). The settings file
// stores a view font only when its colour is not 0, so fonts made by the
// program carry this colour rather than black.
inline constexpr int ColorTextoVentana = static_cast<int>(0x80000008u);
// The font a slot gets when no font is stored for it.
TFuente FuentePorDefectoPlataforma();

struct TRectVista {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

inline constexpr int NumElementosVista = 10;
inline constexpr int LongCodigoElemento = 5;
inline constexpr int NumFuentesVista = 26;
// Font slots: 0..9 cell elements, 11..20 header elements, 22 the cell
// part's font (other texts), 23..25 the header part's (row 0, column 0,
// listings); 10 and 21 unused.
inline constexpr int FuenteOtrosTextos = 22, FuenteFila0 = 23, FuenteColumna0 = 24, FuenteListados = 25;

// The view and print configuration of one kind of timetable view.
struct TConfigVista {
  int LineasCelda = 0;
  int AltoLinea = 0;
  int AnchoCelda = 0;
  int AltoCabecera = 0;
  int AnchoCabecera = 0;
  char CodigosElementoCelda[NumElementosVista][LongCodigoElemento] = {};
  char CodigosElementoCabecera[NumElementosVista][LongCodigoElemento] = {};
  TRectVista RectElementoCelda[NumElementosVista];
  TRectVista RectElementoCabecera[NumElementosVista];
  int HoraDesde = 0;
  int HoraHasta = 0;
  uint8_t DibujarLineas = 0, Borrador = 0, Color = 0, ListaAsignaturas = 0, Comentarios = 0, UnoPorHoja = 0,
          AjustarAlturas = 0, AcumularGrupos = 0, RepetirEnCadaCelda = 0, OcultarColumnaHoras = 0;
  int MarcoVista = 0;
  int IndicePapel = 0;
  int Orientacion = 0;
  float AnchoPapel = 0, AltoPapel = 0;
  int Columnas = 0;
  float MargenSuperior = 0, MargenIzquierdo = 0, MargenInferior = 0, MargenDerecho = 0;
  // Stored bytes 500..579 that nothing here interprets, kept as read.
  uint8_t Reservado[80] = {};
  // The entity table the view shows (&model::Grupos, ...); never from a file.
  model::TRecurso** TablaVista = nullptr;
  int FilaCursor = 0, DiaCursor = 0, FranjaCursor = 0, SesionCursor = 0;
  TFuente Fuentes[NumFuentesVista];
};

inline constexpr int TamConfigVista = 704;
inline constexpr int TamFuenteGuardada = 64;
inline constexpr int TamBloqueVista = TamConfigVista + 24 * TamFuenteGuardada;  // 2240

// The six views, in their order in the file.
extern TConfigVista ConfigGrupo, ConfigGrupos, ConfigProfe, ConfigProfes, ConfigAula, ConfigAulas;

// Settings globals.
inline constexpr int LongNombreRespaldo = 256;
inline constexpr int LongUltimoDirectorio = 81;
inline constexpr int LongPlantilla = 41;
inline constexpr int LongCodigoCelda = 21;
inline constexpr int NumHistoria = 6;
inline constexpr int LongHistoria = 260;
// The sizes of the two files, block by block in their stored order: the
// header, the six view blocks, the autosave name and interval, the day grid
// (ten int16), the last folder, the four words, the language, the
// template, the weekday names, the period tables (56 bytes a period), the
// cell codes, the general font, the reorganisation switch, ten panel and
// weight values and the synchronisation switch; the global file adds the
// recent files. No settings file is larger than the global one: a larger
// file is refused before it is read (TamMaximoConfiguracion).
inline constexpr int TamConfiguracionDocumento =
    20 + 6 * TamBloqueVista + LongNombreRespaldo + 8 + 10 * 2 + LongUltimoDirectorio +
    4 * static_cast<int>(LongPalabra) + static_cast<int>(LongIdioma) + LongPlantilla +
    7 * static_cast<int>(LongPalabra) + model::NumMarcos * model::FranjasPorMarco * 56 +
    model::NumMarcos * 7 * model::FranjasPorMarco * LongCodigoCelda + TamFuenteGuardada + 2 + 10 * 2 + 2;
inline constexpr int TamConfiguracionGlobal = TamConfiguracionDocumento + NumHistoria * LongHistoria;
static_assert(TamConfiguracionDocumento == 30466 && TamConfiguracionGlobal == 32026);
inline constexpr uint64_t TamMaximoConfiguracion = TamConfiguracionGlobal;

extern char NombreRespaldo[LongNombreRespaldo];  // base name of the autosave copy (code page 1252)
// Whether a base name of the autosave copy names a file of the current
// folder: not empty, without a folder separator, a drive's colon or "..".
// A name read from a settings file that is not becomes "RESPALDO"; the
// backup dialog refuses it.
bool NombreRespaldoValido(std::string_view nombre);
extern double IntervaloRespaldo;                 // minutes
extern std::string UltimoDirectorio;             // last data folder (UTF-8)
extern char PlantillaActual[LongPlantilla];
extern char CodigosCelda[model::NumMarcos][7][model::FranjasPorMarco][LongCodigoCelda];
extern TFuente FuenteGeneral;
// ReorganizacionAutomatica: services/document_flags.h.
// AnchoPanelInfo: the side panel's width as the user set it; 0 where the
// window lays the panel out itself (a new document, "Datos").
extern int AnchoPanelInfo, AltoPanelSol, AltoPanelSolGuardado, ReservaPaneles;
extern int PosSplitNomAsgPl, PosSplitCursosPl;
extern int SincronizarVistas;
extern char HistoriaArchivos[NumHistoria][LongHistoria];
// The hours of the day that the views' hour ranges in memory were made for
// (HorasConfiguracion) and that the period tables hold (HorasFranjas): the
// grid of the settings file they came from, the defaults' (every hour for
// the default tables), the hours an import gave times for, or the document
// they were last fitted to. A document of another shape has them fitted to
// its own (CubrirFormaDocumento).
extern int HorasConfiguracion, HorasFranjas;

// Fills a view with its defaults: parte 1 the cell part, 2 the page-header
// and paper part, 0 both. TablaVista is not touched.
void ConfigVistaPorDefecto(TConfigVista& config, int parte);
// The cell layout of a view's default model, after the cell part was reset
// (ConfigVistaPorDefecto with parte 1): every element 96 pixels wide, room
// for ten capitals of Arial 10 (the longest abbreviation the tables hold);
// small (as new settings have it: the elements one under the other in each
// line of the cell, a narrow cell) or large (side by side, a wide cell).
// The view's own entity element is removed (groups in group views,
// teachers in teacher views).
void ModeloCeldaPorDefecto(TConfigVista& config, bool grande);
// The new-document period tables and cell codes.
void FijarFranjasPorDefecto();
void FijarCodigosCeldaPorDefecto();
// Every setting at its default (views, words, grid, weights...); the
// program-wide ones (language, recent files) too when globales is set.
void FijarConfiguracionPorDefecto(bool globales);

// Paths of the two files. A document's is beside the file the document's
// path leads to once its links are followed: x.DAT has x.CFG, the saved
// state x.V01 has x.C01, and a file of another extension its whole name and
// ".CFG", so that a copy's settings never take the document's place and a
// state's are never a document's (the document x.V01.DAT has x.V01.CFG).
// Its extension is spelled in the case of the document's (x.dat has x.cfg,
// x.v01 x.c01, x.Dat01 x.Cfg01), so that two documents whose names differ
// only in case each have their own; settings in another case that an
// earlier version paired with the document (x.CFG beside x.dat) stay its
// own while no second document of the name (x.DAT) is there. Every write
// goes there.
std::string RutaConfiguracionGlobal();
// The number of a saved state's file name ("x.V01" gives 1, "x.v07" 7,
// "x.Dat03" 3), or 0 for any other name.
int NumeroDeEstado(const std::string& nombre);
// The extension of state n of a document whose extension is extension,
// spelled so that each spelling of the documents' extension has its own:
// ".V" and the number for x.DAT, ".v" for x.dat (for a file of another
// extension, the V in the case of its first letter), and the extension
// itself and the number when it mixes capitals and small letters (x.Dat
// has x.Dat01, x.dAT x.dAT01). Every state a program writes is named by it.
std::string ExtensionEstado(const std::string& extension, int n);
// The number a file of the name raiz takes from the states of every
// document of that name, whatever wrote it: a state in any spelling
// (x.V01, x.v01, x.Dat01) or a state's settings file (x.C01, x.Cfg01); 0
// for any other file.
int NumeroArchivoDeEstados(const std::string& raiz, const std::string& nombre);
std::string RutaConfiguracionDocumento(const std::string& documento);
// The settings file a state's settings were written to before they had a
// name of their own (x.V01.CFG for x.V01), when it is there and no document
// x.V01.DAT beside it owns that file; else "".
std::string AjustesAntiguosEstado(const std::string& estado);
// The saved states of documento (x.V01 .. x.V99 beside x.DAT), by number
// and file name, in directory order; false when the folder cannot be
// listed. A document's states are named after it without its extension
// (its name exactly: Plan.V01 is no state of plan.DAT) and spelled as
// ExtensionEstado spells them for its extension (x.DAT has x.V01, x.dat
// x.v01, x.Dat x.Dat01), so that documents whose names differ only in the
// case of any letter of the extension each have their own. A state
// spelled x.V01 or x.v01 for another document stays that document's while
// it is there; else it is the document's of the name that an earlier
// version wrote it for (x.V01 beside x.Dat, or beside x.dat alone of its
// name), and nobody's while two documents of the name could have written
// it. One file a number, its own spelling first. A state opened as the
// document has the states of the document of its name it belongs to.
bool EstadosDeDocumento(const std::string& documento, std::vector<std::pair<int, std::string>>& estados);
// The path of state n of documento: the state of that number it has
// (EstadosDeDocumento), else the new file (ExtensionEstado).
std::string RutaEstadoDocumento(const std::string& documento, int n);
// The settings file a reading of documento takes: its own
// (RutaConfiguracionDocumento) when it is there, else a state's older one
// (AjustesAntiguosEstado), else the one of its name in another case that
// it shared with a second document of the name in earlier versions, else,
// for a state saved before copies had settings of their own, its
// document's x.CFG.
std::string RutaConfiguracionLectura(const std::string& documento);

// One view block (the 704-byte record and its 24 fonts).
void GuardarConfigVista(platform::BinaryWriter& w, const TConfigVista& config);
void LeerConfigVista(platform::BinaryReader& r, TConfigVista& config);

// The image of the settings: modo 1 the program-wide file (with the recent
// files), modo 2 a document's.
std::string ImagenConfiguracion(int modo);
// What a document's settings hold, for telling whether they changed: the
// image of modo 2 without what merely looking changes (each view's frame
// shown and cursor: MarcoVista, FilaCursor, DiaCursor, FranjaCursor,
// SesionCursor; the panel and splitter sizes AnchoPanelInfo, AltoPanelSol,
// PosSplitNomAsgPl, PosSplitCursosPl) nor what a document's file never
// gives back (UltimoDirectorio, IdiomaActual: the program-wide file's) nor
// the language's words (TextoHorario, TextoProfesor, TextoGrupo, TextoAula
// and NombresDias: the program takes them from the language file, and the
// dialog that changes them writes them there); the periods compared as
// data preparation leaves them (model::NormalizarFranja: the texts
// normalised, the minutes worked out from them). Not a file's bytes.
std::string ImagenConfiguracionComparacion();

// The settings a document's file holds, read without changing anything, so
// that opening a document can take them only once the document is accepted.
struct TConfiguracionLeida {
  bool existe = false;  // the file was there and readable
  std::string bytes;
  // Set when something is there but was not read: no regular file (a
  // FIFO, a folder), larger than any settings file (TamMaximoConfiguracion)
  // or a read that failed. The sentence that says so (code page 1252).
  std::string aviso;
};
// A missing or unopenable file is not there (existe false, no aviso).
TConfiguracionLeida LeerArchivoConfiguracion(const std::string& ruta);
// Applies a file read by LeerArchivoConfiguracion in mode 1 or 2. A file
// without the format token is left alone on disk and its settings take
// their defaults (the program-wide values stay in mode 2). Values past the
// end of a short file keep what they had. A file that was not read (aviso)
// is left alone too, its settings take their defaults and the user is told.
// The language's words (TextoHorario, TextoProfesor, TextoGrupo, TextoAula
// and NombresDias) are the program's: taken from the program-wide file
// only, never from a document's, which holds them as they stood when it was
// written (and keeps them in mode 2 whatever the file holds).
void AplicarConfiguracion(const TConfiguracionLeida& leida, int modo);

// modo 0: the defaults; 1: the defaults, then the program-wide file; 2: the
// settings file beside ArchivoActual (nothing changes when it is missing).
void LeerConfiguracion(int modo);
// modo 1 writes the program-wide file, 2 the document's (beside
// ArchivoActual). Returns false when the file could not be written (fallo,
// when given, then says which file and why; its path is empty for a
// document without a name, which has no settings file).
bool GuardarConfiguracion(int modo, platform::WriteFailure* fallo = nullptr);
// GuardarConfiguracion for a command of the user: a file that cannot be
// written is said (AvisarFalloEscritura).
bool GuardarConfiguracionAvisando(int modo);

// The last step of reading the settings, which needs the window's size: an
// info panel width outside 1..width-1 becomes 0, none set (the window then
// lays the panel out itself, for its size and the frame beside it), a
// solution panel height outside 1..height-1 becomes half the height.
void AjustarPaneles(int anchoVentana, int altoVentana);

}  // namespace shell
