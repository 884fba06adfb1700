#include "shell/core/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "services/failure_texts.h"
#include "shell/core/document_state.h"
#include "services/translation.h"
#include "shell/core/template_store.h"

namespace shell {

using platform::BinaryReader;
using platform::BinaryWriter;

TConfigVista ConfigGrupo, ConfigGrupos, ConfigProfe, ConfigProfes, ConfigAula, ConfigAulas;

char NombreRespaldo[LongNombreRespaldo] = "RESPALDO";
double IntervaloRespaldo = 10.0;
std::string UltimoDirectorio;
char PlantillaActual[LongPlantilla] = {};
char CodigosCelda[model::NumMarcos][7][model::FranjasPorMarco][LongCodigoCelda] = {};
TFuente FuenteGeneral;
int AnchoPanelInfo = 5, AltoPanelSol = 5, AltoPanelSolGuardado = 5, ReservaPaneles = 0;
int PosSplitNomAsgPl = 450, PosSplitCursosPl = 540;
int SincronizarVistas = 1;
char HistoriaArchivos[NumHistoria][LongHistoria] = {};
int HorasConfiguracion = 6, HorasFranjas = model::FranjasPorMarco / 2;

namespace {

// The first 20 bytes of every settings file; readers look at the first 9.
constexpr char CabeceraConfiguracion[20] = {'V', 'A', 'N', 'T', 'E', 'L', '-', 'V', 'R', '.',
                                            '0', '0', 'E', 0,   0x0D, 0x0A, 0,  0x2C, 0, 0x41};
constexpr int LongMarcaConfiguracion = 9;
// The bytes of one period of the period tables.
constexpr int TamFranjaGuardada = 56;

// The four printed-timetable words, in their stored order.
char* const PalabrasImpresion[4] = {TextoHorario, TextoProfesor, TextoGrupo, TextoAula};

TConfigVista* const Vistas[6] = {&ConfigGrupo, &ConfigGrupos, &ConfigProfe,
                                 &ConfigProfes, &ConfigAula,  &ConfigAulas};
model::TRecurso** const TablasVistas[6] = {&model::Grupos,     &model::Grupos, &model::Profesores,
                                           &model::Profesores, &model::Aulas,  &model::Aulas};

// The font slots of a view block, in their stored order.
constexpr int OrdenFuentes[24] = {22, 23, 24, 25, 0, 11, 1, 12, 2, 13, 3, 14,
                                  4,  15, 5,  16, 6, 17, 7, 18, 8, 19, 9, 20};

const TFuente FuenteTemporal{ColorTextoVentana, "Arial", 10, 0};

template <size_t N>
void Copiar(char (&destino)[N], const char* texto) {
  std::memset(destino, 0, N);
  std::strncpy(destino, texto, N - 1);
}

// A fixed text field, written whole; read with its last byte a NUL.
void Texto(BinaryWriter& w, const char* campo, size_t n) { w.bytes(campo, n); }
void Texto(BinaryReader& r, char* campo, size_t n) {
  r.bytes(campo, n);
  campo[n - 1] = 0;
}

void GuardarFuente(BinaryWriter& w, const TFuente& f) {
  w.i32(f.Color);
  char nombre[52] = {};
  std::strncpy(nombre, f.Nombre.c_str(), sizeof nombre - 1);
  w.bytes(nombre, sizeof nombre);
  w.i32(f.Tamano);
  w.u8(f.Estilo);
  w.zeros(3);
}

// One stored font record; its colour says whether a font is stored.
TFuente LeerFuente(BinaryReader& r) {
  TFuente f;
  f.Color = r.i32();
  char nombre[52];
  Texto(r, nombre, sizeof nombre);
  f.Nombre = nombre;
  f.Tamano = r.i32();
  f.Estilo = r.u8();
  r.skip(3);
  return f;
}

void Rect(BinaryWriter& w, const TRectVista& rc) {
  w.i32(rc.Left);
  w.i32(rc.Top);
  w.i32(rc.Right);
  w.i32(rc.Bottom);
}
TRectVista Rect(BinaryReader& r) {
  TRectVista rc;
  rc.Left = r.i32();
  rc.Top = r.i32();
  rc.Right = r.i32();
  rc.Bottom = r.i32();
  return rc;
}

int TipoDeVista(const TConfigVista& config) {
  if (&config == &ConfigProfe) return 1;
  if (&config == &ConfigGrupo) return 2;
  if (&config == &ConfigAula) return 3;
  if (&config == &ConfigProfes) return 4;
  if (&config == &ConfigGrupos) return 5;
  return 6;
}

void FijarCodigo(char (&codigo)[LongCodigoElemento], const char* texto) { Copiar(codigo, texto); }

std::string CarpetaActualConBarra() {
  std::string carpeta = platform::currentFolder();
  if (carpeta.empty() || carpeta.back() != '/') carpeta += '/';
  return carpeta;
}

}  // namespace

TFuente FuentePorDefectoPlataforma() { return TFuente{ColorTextoVentana, "MS Sans Serif", 8, 0}; }

void ConfigVistaPorDefecto(TConfigVista& c, int parte) {
  if (parte == 0 || parte == 1) {
    c.LineasCelda = 2;
    c.AltoLinea = 24;
    c.AnchoCelda = 92;
    for (auto& codigo : c.CodigosElementoCelda) FijarCodigo(codigo, ".");
    FijarCodigo(c.CodigosElementoCelda[0], "As4");
    FijarCodigo(c.CodigosElementoCelda[1], "Pr4");
    FijarCodigo(c.CodigosElementoCelda[2], "Gr");
    for (auto& rc : c.RectElementoCelda) rc = TRectVista{};
    c.HoraDesde = 1;
    c.HoraHasta = model::NumHoras;
    c.DibujarLineas = 1;
    c.Borrador = 0;
    c.Color = 1;
    c.ListaAsignaturas = c.Comentarios = c.UnoPorHoja = c.AjustarAlturas = c.AcumularGrupos =
        c.RepetirEnCadaCelda = c.OcultarColumnaHoras = 0;
    c.MarcoVista = 0;
    c.DiaCursor = 0;
    c.FranjaCursor = 0;
    c.SesionCursor = -11;
    c.Fuentes[FuenteOtrosTextos] = FuenteTemporal;
    for (int i = 0; i < NumElementosVista; ++i) c.Fuentes[i] = FuenteTemporal;
  }
  if (parte == 0 || parte == 2) {
    const int tipo = TipoDeVista(c);
    const bool individual = tipo <= 3;
    for (int i = 0; i < NumElementosVista; ++i) {
      FijarCodigo(c.CodigosElementoCabecera[i], ".");
      c.RectElementoCabecera[i] = TRectVista{};
    }
    auto poner = [&](int slot, const char* codigo, TRectVista rc) {
      FijarCodigo(c.CodigosElementoCabecera[slot], codigo);
      c.RectElementoCabecera[slot] = rc;
    };
    poner(0, "XQM", {0, 0, 100, 18});
    poner(1, "Cen", {120, 0, 420, 18});
    poner(2, "Tit", {0, 20, 150, 38});
    poner(3, "Pag", {200, 20, 280, 38});
    if (individual) {
      poner(4, "Num", {0, 40, 50, 58});
      poner(5, "Abr", {60, 40, 120, 58});
    }
    if (tipo == 1 || tipo == 3) poner(6, "Nom", {200, 40, 500, 58});
    if (tipo == 2) {
      poner(7, "TNCG", {200, 40, 370, 58});
      poner(9, "Tut", {0, 60, 200, 78});
    }
    if (tipo == 1) poner(8, "Dep", {0, 60, 200, 78});
    c.AltoCabecera = tipo == 1 || tipo == 2 ? 80 : tipo == 3 ? 60 : 40;
    c.AnchoCabecera = 700;
    c.IndicePapel = 7;
    c.AnchoPapel = 210;
    c.AltoPapel = 297;
    c.Columnas = 1;
    c.MargenSuperior = c.MargenIzquierdo = c.MargenInferior = c.MargenDerecho = 10;
    for (int i = 11; i <= 20; ++i) c.Fuentes[i] = FuenteTemporal;
    for (int i = FuenteFila0; i <= FuenteListados; ++i) c.Fuentes[i] = FuenteTemporal;
  }
}

void FijarFranjasPorDefecto() {
  HorasFranjas = model::FranjasPorMarco / 2;
  for (int f = 0; f < model::NumMarcos; ++f)
    for (int a = 0; a < model::FranjasPorMarco; ++a) {
      model::TFranjaMarco& franja = model::FranjasMarco[f][a];
      std::memset(&franja, 0, sizeof franja);
      const int h = a / 2;
      if (a % 2 == 0)
        std::snprintf(franja.Etiqueta, sizeof franja.Etiqueta, "%d", h + 1);
      else
        std::snprintf(franja.Etiqueta, sizeof franja.Etiqueta, "%d%c", h + 1, model::CarMedia);
      char inicio[8];
      if (f == 0)
        std::snprintf(inicio, sizeof inicio, a % 2 ? "%02d:30" : "%02d:00", h % 100);
      else
        std::snprintf(inicio, sizeof inicio, a % 2 ? "%02d:45" : "%02d:30", h % 100);
      franja.Inicio.Longitud = 5;
      std::memcpy(franja.Inicio.Texto, inicio, 5);
      const char* duracion = a % 2 ? "30" : "60";
      franja.Duracion.Longitud = 2;
      std::memcpy(franja.Duracion.Texto, duracion, 2);
    }
}

void FijarCodigosCeldaPorDefecto() {
  for (int f = 0; f < model::NumMarcos; ++f)
    for (int d = 0; d < 7; ++d)
      for (int a = 0; a < model::FranjasPorMarco; ++a) {
        char* codigo = CodigosCelda[f][d][a];
        std::memset(codigo, 0, LongCodigoCelda);
        if (a % 2 == 0)
          std::snprintf(codigo, LongCodigoCelda, "%d-%d", d + 1, a / 2 + 1);
        else
          std::snprintf(codigo, LongCodigoCelda, "%d-%d%c", d + 1, a / 2 + 1, model::CarMedia);
      }
}

void ModeloCeldaPorDefecto(TConfigVista& c, bool grande) {
  // Group views: no group element; teacher views: no teacher element; room
  // views keep the three. Every element is wide enough for the longest
  // abbreviation the tables allow (10 characters) in the elements' default
  // font, Arial 10: ten capitals take up to 94 pixels. The small model
  // stacks the elements in a line of the cell, so that the week stays as
  // narrow as a page; the large model puts them side by side.
  constexpr int ancho = 96, alto = 16;
  const int tipo = TipoDeVista(c);
  std::vector<int> slots;
  if (tipo == 2 || tipo == 5) {
    FijarCodigo(c.CodigosElementoCelda[2], ".");
    slots = {0, 1};
  } else if (tipo == 1 || tipo == 4) {
    FijarCodigo(c.CodigosElementoCelda[1], ".");
    slots = {0, 2};
  } else {
    slots = {0, 1, 2};
  }
  const int n = static_cast<int>(slots.size());
  for (int i = 0; i < n; ++i) {
    if (grande) {
      const int izquierda = 4 + i * (ancho + 4);
      c.RectElementoCelda[slots[i]] = {izquierda, 4, izquierda + ancho, 4 + alto};
    } else {
      const int arriba = 2 + i * alto;
      c.RectElementoCelda[slots[i]] = {4, arriba, 4 + ancho, arriba + alto};
    }
  }
  c.AnchoCelda = grande ? 4 + n * (ancho + 4) : ancho + 8;
  c.AltoLinea = grande ? 24 : 4 + n * alto;
}

void FijarConfiguracionPorDefecto(bool globales) {
  model::NumDias = 5;
  model::NumHoras = 6;
  HorasConfiguracion = model::NumHoras;
  for (int& corte : model::Cortes) corte = 0;
  model::MaxHorasDia = 5;
  model::MinHorasDia = 2;
  model::CalcularTramos();
  SincronizarVistas = 1;
  if (globales) UltimoDirectorio = CarpetaActualConBarra();
  Copiar(TextoHorario, "HORARIO");
  Copiar(TextoProfesor, "PROFESOR");
  Copiar(TextoGrupo, "GRUPO");
  Copiar(TextoAula, "AULA");
  const char* dias[7] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
  for (int d = 0; d < 7; ++d) Copiar(NombresDias[d], dias[d]);
  FijarFranjasPorDefecto();
  FijarCodigosCeldaPorDefecto();
  ReorganizacionAutomatica = 1;
  AnchoPanelInfo = 5;
  AltoPanelSol = AltoPanelSolGuardado = 5;
  ReservaPaneles = 0;
  PosSplitNomAsgPl = 450;
  PosSplitCursosPl = 540;
  PesoHuecos = 50;
  PesoProhib = 20;
  PesoPrefer = 10;
  PesoPonder = 5;
  PesoAlter = 50;
  for (int v = 0; v < 6; ++v) {
    TConfigVista& c = *Vistas[v];
    ConfigVistaPorDefecto(c, 0);
    c.TablaVista = TablasVistas[v];
  }
  for (int v = 0; v < 6; ++v) ModeloCeldaPorDefecto(*Vistas[v], false);
  Copiar(NombreRespaldo, "RESPALDO");
  IntervaloRespaldo = 10.0;
  if (globales) {
    FijarIdiomaActual("Castellano");
    std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
  }
}

std::string RutaConfiguracionGlobal() {
  return platform::findFileNoCase(platform::startFolder(), "TESALUMA.CFG");
}

namespace {

// ext spelled in the case of modelo, letter by letter: ".CFG" after ".dat"
// is ".cfg", after ".Dat" ".Cfg".
std::string EnCasoDe(std::string ext, const std::string& modelo) {
  for (size_t i = 0; i < ext.size() && i < modelo.size(); ++i) {
    const auto m = static_cast<unsigned char>(modelo[i]);
    if (std::isalpha(m))
      ext[i] = static_cast<char>(std::islower(m) ? std::tolower(static_cast<unsigned char>(ext[i]))
                                                 : std::toupper(static_cast<unsigned char>(ext[i])));
  }
  return ext;
}

// The extension of a file name, from its last '.' ("" for none, or for a
// name that begins with its only '.').
std::string ExtensionDe(const std::string& nombre) {
  const auto punto = nombre.rfind('.');
  return punto == std::string::npos || punto == 0 ? std::string() : nombre.substr(punto);
}

// Whether ext is the documents' extension spelled in capitals and small
// letters both (".Dat", ".dAT"): one V in the case of its first letter
// cannot tell its states from those of the other such spellings (x.Dat and
// x.DaT would both have x.V01), so they are named after the whole
// extension (x.Dat01).
bool ExtensionMixta(const std::string& ext) {
  if (!platform::sameNameNoCase(ext, ".DAT")) return false;
  bool mayusculas = false, minusculas = false;
  for (char c : ext) {
    mayusculas = mayusculas || std::isupper(static_cast<unsigned char>(c));
    minusculas = minusculas || std::islower(static_cast<unsigned char>(c));
  }
  return mayusculas && minusculas;
}

// The number in the last two characters of ext, a '.', letras letters and
// two digits, or 0.
int NumeroTrasLetras(const std::string& ext, size_t letras) {
  if (ext.size() != letras + 3 || ext[0] != '.') return 0;
  const char d1 = ext[letras + 1], d2 = ext[letras + 2];
  if (!std::isdigit(static_cast<unsigned char>(d1)) || !std::isdigit(static_cast<unsigned char>(d2))) return 0;
  return (d1 - '0') * 10 + (d2 - '0');
}

// x.V01 has x.C01, x.v01 x.c01, x.Dat01 x.Cfg01: the settings file's
// extension spelled in the case of the state's letters.
std::string AjustesDeEstado(const std::string& ext) {
  const size_t letras = ext.size() - 3;
  return EnCasoDe(letras == 1 ? ".C" : ".CFG", ext.substr(0, letras + 1)) + ext.substr(letras + 1);
}

}  // namespace

int NumeroDeEstado(const std::string& nombre) {
  const std::string ext = ExtensionDe(nombre);
  if (ext.size() == 4 && (ext[1] == 'V' || ext[1] == 'v')) return NumeroTrasLetras(ext, 1);
  if (ext.size() == 6 && ExtensionMixta(ext.substr(0, 4))) return NumeroTrasLetras(ext, 3);
  return 0;
}

std::string ExtensionEstado(const std::string& extension, int n) {
  char numero[4];
  std::snprintf(numero, sizeof numero, "%02d", n % 100);
  if (ExtensionMixta(extension)) return extension + numero;
  return EnCasoDe(".V", extension) + numero;
}

int NumeroArchivoDeEstados(const std::string& raiz, const std::string& nombre) {
  if (nombre.size() <= raiz.size() || nombre.compare(0, raiz.size(), raiz) != 0) return 0;
  const std::string ext = nombre.substr(raiz.size());
  for (const std::string letras : {".V", ".C", ".DAT", ".CFG"})
    if (ext.size() == letras.size() + 2 && platform::sameNameNoCase(ext.substr(0, letras.size()), letras))
      return NumeroTrasLetras(ext, letras.size() - 1);
  return 0;
}

namespace {

// A document's name as its settings file is named after it.
struct TNombreAjustes {
  std::string carpeta;    // the folder of the document's real file
  std::string raiz;       // the name its settings file shares
  std::string extension;  // the document's extension as spelled (".dat", ".V01"); "" for any other file
  std::string ajustes;    // the extension of its own settings file
};

TNombreAjustes NombreAjustes(const std::string& documento) {
  // The settings go with the document's real file: a document opened
  // through a link (which a save writes through) has them beside the file
  // the link leads to, under that file's name.
  const std::string real = platform::linkTarget(documento);
  const std::string archivo = platform::fileNameOf(real);
  TNombreAjustes n;
  n.carpeta = platform::folderOf(real);
  if (n.carpeta.empty()) n.carpeta = ".";
  if (NumeroDeEstado(archivo)) {
    // A saved state x.V01 has x.C01, x.Dat01 x.Cfg01: names that end in
    // no ".CFG", so that they are never a document's settings file (the
    // document x.V01.DAT has x.V01.CFG).
    n.extension = ExtensionDe(archivo);
    n.raiz = archivo.substr(0, archivo.size() - n.extension.size());
    n.ajustes = AjustesDeEstado(n.extension);
    return n;
  }
  // x.DAT has x.CFG, x.dat x.cfg. A file of another extension has its
  // settings under its whole name (x.bak.CFG): never in the place of the
  // document's.
  n.raiz = platform::stemOf(archivo, ".DAT");
  n.extension = archivo.substr(n.raiz.size());
  n.ajustes = n.extension.empty() ? ".CFG" : EnCasoDe(".CFG", n.extension);
  return n;
}

// Whether the folder holds a second document of the name, its extension
// in another case (x.dat beside x.DAT): two documents, each with its own
// settings file.
bool HayOtroDocumentoDelNombre(const TNombreAjustes& n) {
  if (n.extension.empty()) return false;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(n.carpeta, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entrada = it->path().filename().string();
    if (entrada.size() != n.raiz.size() + n.extension.size() || entrada.compare(0, n.raiz.size(), n.raiz) != 0)
      continue;
    const std::string ext = entrada.substr(n.raiz.size());
    if (ext != n.extension && platform::sameNameNoCase(ext, n.extension)) return true;
  }
  return false;
}

// The settings file of the name in another case than its own (x.CFG for
// x.dat, as earlier versions paired them), or its own path when none is
// there.
std::string AjustesEnOtroCaso(const TNombreAjustes& n) {
  return platform::findCompanionFile(n.carpeta, n.raiz, n.ajustes);
}

}  // namespace

bool NombreRespaldoValido(std::string_view nombre) {
  if (nombre.empty()) return false;
  if (nombre.find_first_of("/\\:") != std::string_view::npos) return false;
  return nombre.find("..") == std::string_view::npos;
}

std::string RutaConfiguracionDocumento(const std::string& documento) {
  const TNombreAjustes n = NombreAjustes(documento);
  const std::string propia = platform::joinPath(n.carpeta, n.raiz + n.ajustes);
  std::error_code ec;
  if (std::filesystem::exists(propia, ec)) return propia;
  // Settings saved by an earlier version in another case (x.CFG beside
  // x.dat) stay the document's, unless a second document of the name
  // (x.DAT) is there: then each has its own.
  const std::string otra = AjustesEnOtroCaso(n);
  if (otra != propia && !HayOtroDocumentoDelNombre(n)) return otra;
  return propia;
}

std::string AjustesAntiguosEstado(const std::string& estado) {
  const std::string real = platform::linkTarget(estado);
  const std::string archivo = platform::fileNameOf(real);
  // Only a state spelled x.V01 ever had them: x.Dat01 is newer.
  if (!NumeroDeEstado(archivo) || ExtensionDe(archivo).size() != 4) return {};
  std::string carpeta = platform::folderOf(real);
  if (carpeta.empty()) carpeta = ".";
  const std::string antiguo = platform::findCompanionFile(carpeta, archivo, ".CFG");
  // With a document x.V01.DAT beside it, x.V01.CFG is that document's.
  if (!platform::fileExists(antiguo) || platform::fileExists(platform::findCompanionFile(carpeta, archivo, ".DAT")))
    return {};
  return antiguo;
}

namespace {

// The documents of a name and the one whose states are looked for: its
// folder and name, its extension as spelled (".DAT", ".Dat"), and the
// extensions of the documents of the name there (x.DAT, x.Dat ...), its
// own among them when it is a document.
struct TEstadosNombre {
  std::string carpeta, raiz, extension;
  std::vector<std::string> documentos;
};

// The one rule of whose a state is: the number of the state nombre is of
// the document of extension e.extension among e.documentos, or 0 when it
// is none of its. Its own spelling (ExtensionEstado) is its own. A state
// spelled x.V01 or x.v01 for another document is that document's while it
// is there (x.DAT's, x.dat's); else, as earlier versions wrote it for
// every document whose extension began with a V's letter in that case (or,
// before that, for a document of the name in any case), it is the one
// such document's of the name, and nobody's while two could have written
// it. x.Dat01 is x.Dat's alone.
int NumeroEstadoDe(const TEstadosNombre& e, const std::string& nombre) {
  if (nombre.size() <= e.raiz.size() || nombre.compare(0, e.raiz.size(), e.raiz) != 0) return 0;
  const std::string ext = nombre.substr(e.raiz.size());
  const int n = ExtensionDe(nombre) == ext ? NumeroDeEstado(nombre) : 0;
  if (n < 1 || n > 99) return 0;
  if (ext == ExtensionEstado(e.extension, n)) return n;
  if (ext.size() != 4) return 0;
  std::vector<std::string> escritores;
  for (const std::string& d : e.documentos) {
    if (ExtensionEstado(d, n) == ext) return 0;
    if (EnCasoDe(".V", d)[1] == ext[1]) escritores.push_back(d);
  }
  if (escritores.empty()) escritores = e.documentos;
  return escritores.size() == 1 && escritores[0] == e.extension ? n : 0;
}

TEstadosNombre EstadosNombre(const std::string& documento) {
  const std::string archivo = platform::fileNameOf(documento);
  TEstadosNombre e;
  e.carpeta = platform::folderOf(documento);
  if (e.carpeta.empty()) e.carpeta = ".";
  e.extension = ExtensionDe(archivo);
  e.raiz = archivo.substr(0, archivo.size() - e.extension.size());
  std::error_code ec;
  for (std::filesystem::directory_iterator it(e.carpeta, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entrada = it->path().filename().string();
    if (entrada.size() == e.raiz.size() + 4 && entrada.compare(0, e.raiz.size(), e.raiz) == 0 &&
        platform::sameNameNoCase(entrada.substr(e.raiz.size()), ".DAT"))
      e.documentos.push_back(entrada.substr(e.raiz.size()));
  }
  if (NumeroDeEstado(archivo)) {
    // A state opened as the document ("Recuperar") has the states of the
    // document of the name it is a state of; with none there, of the one
    // it is spelled for (x.V01 of x.DAT, x.v01 of x.dat, x.Dat01 of x.Dat).
    const std::string ext = e.extension;
    e.extension = ext.size() == 4 ? (ext[1] == 'V' ? ".DAT" : ".dat") : ext.substr(0, 4);
    for (const std::string& d : e.documentos) {
      TEstadosNombre de = e;
      de.extension = d;
      if (NumeroEstadoDe(de, archivo)) {
        e.extension = d;
        break;
      }
    }
  } else if (std::find(e.documentos.begin(), e.documentos.end(), e.extension) == e.documentos.end()) {
    e.documentos.push_back(e.extension);
  }
  return e;
}

}  // namespace

bool EstadosDeDocumento(const std::string& documento, std::vector<std::pair<int, std::string>>& estados) {
  const TEstadosNombre e = EstadosNombre(documento);
  std::error_code ec;
  std::filesystem::directory_iterator it(e.carpeta, ec);
  if (ec) return false;
  // One file a number: its own spelling before an earlier version's.
  std::vector<std::pair<int, std::string>> halladas;
  for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const std::string entrada = it->path().filename().string();
    if (const int n = NumeroEstadoDe(e, entrada)) halladas.emplace_back(n, entrada);
  }
  for (const auto& h : halladas) {
    const bool propia = h.second == e.raiz + ExtensionEstado(e.extension, h.first);
    bool otra = false;
    for (const auto& g : halladas) otra = otra || (g.first == h.first && g.second != h.second);
    if (propia || !otra) estados.push_back(h);
  }
  return true;
}

std::string RutaEstadoDocumento(const std::string& documento, int n) {
  std::vector<std::pair<int, std::string>> estados;
  EstadosDeDocumento(documento, estados);
  const TEstadosNombre e = EstadosNombre(documento);
  for (const auto& [numero, nombre] : estados)
    if (numero == n) return platform::joinPath(e.carpeta, nombre);
  return platform::joinPath(e.carpeta, e.raiz + ExtensionEstado(e.extension, n));
}

std::string RutaConfiguracionLectura(const std::string& documento) {
  const std::string propia = RutaConfiguracionDocumento(documento);
  if (platform::fileExists(propia)) return propia;
  // A state saved when a state's settings were x.V01.CFG.
  if (std::string antigua = AjustesAntiguosEstado(documento); !antigua.empty()) return antigua;
  // Two documents of one name in two cases (x.DAT, x.dat) shared one
  // settings file in earlier versions: until its own is written, a
  // document reads that one.
  if (const std::string otra = AjustesEnOtroCaso(NombreAjustes(documento)); platform::fileExists(otra)) return otra;
  // A state saved before each copy had settings of its own has none: it
  // reads its document's, as it always did.
  return RutaConfiguracionDocumento(platform::withExtension(documento, ".DAT"));
}

namespace {

// The view block; comparar leaves out what looking at a view changes: the
// frame shown and the cursor.
void EscribirConfigVista(BinaryWriter& w, const TConfigVista& c, bool comparar) {
  const size_t inicio = w.position();
  for (int v : {c.LineasCelda, c.AltoLinea, c.AnchoCelda, c.AltoCabecera, c.AnchoCabecera}) w.i32(v);
  w.bytes(c.CodigosElementoCelda, sizeof c.CodigosElementoCelda);
  w.bytes(c.CodigosElementoCabecera, sizeof c.CodigosElementoCabecera);
  for (const auto& rc : c.RectElementoCelda) Rect(w, rc);
  for (const auto& rc : c.RectElementoCabecera) Rect(w, rc);
  w.i32(c.HoraDesde);
  w.i32(c.HoraHasta);
  for (uint8_t b : {c.DibujarLineas, c.Borrador, c.Color, c.ListaAsignaturas, c.Comentarios, c.UnoPorHoja,
                    c.AjustarAlturas, c.AcumularGrupos, c.RepetirEnCadaCelda, c.OcultarColumnaHoras})
    w.u8(b);
  w.zeros(2);
  w.i32(comparar ? 0 : c.MarcoVista);
  w.i32(c.IndicePapel);
  w.i32(c.Orientacion);
  w.f32(c.AnchoPapel);
  w.f32(c.AltoPapel);
  w.i32(c.Columnas);
  for (float m : {c.MargenSuperior, c.MargenIzquierdo, c.MargenInferior, c.MargenDerecho}) w.f32(m);
  w.bytes(c.Reservado, sizeof c.Reservado);
  w.i32(0);  // entity table: no meaning in the file
  for (int v : {c.FilaCursor, c.DiaCursor, c.FranjaCursor, c.SesionCursor}) w.i32(comparar ? 0 : v);
  w.zeros(NumFuentesVista * 4);  // font references: no meaning in the file
  (void)inicio;
  for (int slot : OrdenFuentes) GuardarFuente(w, c.Fuentes[slot]);
}

}  // namespace

void GuardarConfigVista(BinaryWriter& w, const TConfigVista& c) { EscribirConfigVista(w, c, false); }

void LeerConfigVista(BinaryReader& r, TConfigVista& c) {
  for (auto& f : c.Fuentes) f = FuentePorDefectoPlataforma();
  BinaryReader g(r.bytes(TamConfigVista));
  for (int* v : {&c.LineasCelda, &c.AltoLinea, &c.AnchoCelda, &c.AltoCabecera, &c.AnchoCabecera}) *v = g.i32();
  for (auto& codigo : c.CodigosElementoCelda) Texto(g, codigo, LongCodigoElemento);
  for (auto& codigo : c.CodigosElementoCabecera) Texto(g, codigo, LongCodigoElemento);
  for (auto& rc : c.RectElementoCelda) rc = Rect(g);
  for (auto& rc : c.RectElementoCabecera) rc = Rect(g);
  c.HoraDesde = g.i32();
  c.HoraHasta = g.i32();
  for (uint8_t* b : {&c.DibujarLineas, &c.Borrador, &c.Color, &c.ListaAsignaturas, &c.Comentarios, &c.UnoPorHoja,
                     &c.AjustarAlturas, &c.AcumularGrupos, &c.RepetirEnCadaCelda, &c.OcultarColumnaHoras})
    *b = g.u8();
  g.skip(2);
  c.MarcoVista = g.i32();
  c.IndicePapel = g.i32();
  c.Orientacion = g.i32();
  c.AnchoPapel = g.f32();
  c.AltoPapel = g.f32();
  c.Columnas = g.i32();
  for (float* m : {&c.MargenSuperior, &c.MargenIzquierdo, &c.MargenInferior, &c.MargenDerecho}) *m = g.f32();
  g.bytes(c.Reservado, sizeof c.Reservado);
  g.skip(4);  // the entity table stays the running program's
  for (int* v : {&c.FilaCursor, &c.DiaCursor, &c.FranjaCursor, &c.SesionCursor}) *v = g.i32();
  for (int slot : OrdenFuentes) {
    const TFuente f = LeerFuente(r);
    if (f.Color != 0) c.Fuentes[slot] = f;
  }
}

namespace {

// The settings image of modo 1 or 2; comparar leaves out (as zeros) what
// merely looking changes (the views' frame shown and cursors, the panel
// and splitter sizes), what a document's file never gives (the last
// folder and the language: the program-wide file's) and the language's
// words (the four printed-timetable words and the weekday names: the main
// window takes the names from the language file whenever it is activated,
// the words when the language or the texts' dialog opens, that dialog
// writes both into the language file, and a document's file never gives
// them back). It leaves out too the period rows past the day's last hour,
// which the user neither sees nor sets.
std::string Imagen(int modo, bool comparar) {
  BinaryWriter w;
  w.bytes(CabeceraConfiguracion, sizeof CabeceraConfiguracion);
  for (const TConfigVista* c : Vistas) EscribirConfigVista(w, *c, comparar);
  Texto(w, NombreRespaldo, LongNombreRespaldo);
  w.f64(IntervaloRespaldo);
  for (int v : {model::NumDias, model::NumHoras, model::Cortes[0], model::Cortes[1], model::Cortes[2],
                model::Cortes[3], model::Cortes[4], model::Cortes[5], model::MaxHorasDia, model::MinHorasDia})
    w.i16(static_cast<int16_t>(v));
  // A folder too long for its slot is not stored rather than cut.
  char directorio[LongUltimoDirectorio] = {};
  if (const std::string d = platform::utf8ToCp1252(UltimoDirectorio); d.size() < LongUltimoDirectorio && !comparar)
    std::memcpy(directorio, d.data(), d.size());
  w.bytes(directorio, sizeof directorio);
  if (comparar) {
    w.zeros(4 * LongPalabra + LongIdioma);
  } else {
    for (const char* palabra : PalabrasImpresion) Texto(w, palabra, LongPalabra);
    Texto(w, IdiomaActual, LongIdioma);
  }
  Texto(w, PlantillaActual, LongPlantilla);
  if (comparar)
    w.zeros(7 * LongPalabra);
  else
    for (const auto& dia : NombresDias) Texto(w, dia, LongPalabra);
  for (const auto& marco : model::FranjasMarco)
    for (int k = 0; k < model::FranjasPorMarco; ++k) {
      // The rows past the day's last hour are nothing the user sees or
      // sets: no table shows them, and a new or deleted hour shifts them
      // about (the last ones fall off the table).
      if (comparar && k >= 2 * model::NumHoras) {
        w.zeros(TamFranjaGuardada);
        continue;
      }
      model::TFranjaMarco f = marco[k];
      // Compared as data preparation leaves it: the texts normalised, the
      // minutes worked out from them.
      if (comparar) model::NormalizarFranja(f);
      w.bytes(f.Etiqueta, sizeof f.Etiqueta);
      w.bytes(f.Texto, sizeof f.Texto);
      w.u8(f.Inicio.Longitud);
      w.bytes(f.Inicio.Texto, sizeof f.Inicio.Texto);
      w.u8(f.Duracion.Longitud);
      w.bytes(f.Duracion.Texto, sizeof f.Duracion.Texto);
      w.zeros(1);
      w.i32(f.MinutoInicio);
      w.i32(f.MinutosDuracion);
    }
  w.bytes(CodigosCelda, sizeof CodigosCelda);
  GuardarFuente(w, FuenteGeneral);
  w.i16(static_cast<int16_t>(ReorganizacionAutomatica));
  for (int v : {comparar ? 0 : AnchoPanelInfo, comparar ? 0 : AltoPanelSol, ReservaPaneles,
                comparar ? 0 : PosSplitNomAsgPl, comparar ? 0 : PosSplitCursosPl, PesoHuecos, PesoProhib, PesoPrefer,
                PesoPonder, PesoAlter})
    w.i16(static_cast<int16_t>(v));
  w.i16(static_cast<int16_t>(SincronizarVistas ? 1 : 0));
  if (modo == 1) w.bytes(HistoriaArchivos, sizeof HistoriaArchivos);
  return w.take();
}

}  // namespace

std::string ImagenConfiguracion(int modo) { return Imagen(modo, false); }

std::string ImagenConfiguracionComparacion() { return Imagen(2, true); }

TConfiguracionLeida LeerArchivoConfiguracion(const std::string& ruta) {
  TConfiguracionLeida leida;
  // Looked at before it is read: a FIFO would keep the program waiting and
  // a file larger than any settings file would be read whole for nothing.
  platform::FileRead leido = platform::readFileChecked(ruta, TamMaximoConfiguracion);
  switch (leido.status) {
    case platform::ReadStatus::Read:
      leida.existe = true;
      leida.bytes = std::move(leido.bytes);
      break;
    case platform::ReadStatus::CannotOpen:
      break;
    default:
      leida.aviso = TextoConfiguracionNoLeida(ruta, leido, TamMaximoConfiguracion);
      break;
  }
  return leida;
}

namespace {

// The settings of a document at their defaults: the program's own (the
// language's words among them) stay as they are.
void FijarAjustesDocumentoPorDefecto() {
  char palabras[4][LongPalabra];
  char dias[7][LongPalabra];
  for (int k = 0; k < 4; ++k) std::memcpy(palabras[k], PalabrasImpresion[k], LongPalabra);
  std::memcpy(dias, NombresDias, sizeof dias);
  FijarConfiguracionPorDefecto(false);
  for (int k = 0; k < 4; ++k) std::memcpy(PalabrasImpresion[k], palabras[k], LongPalabra);
  std::memcpy(NombresDias, dias, sizeof dias);
}

}  // namespace

void AplicarConfiguracion(const TConfiguracionLeida& leida, int modo) {
  if (!leida.existe) {
    if (!leida.aviso.empty()) {
      if (modo == 2)
        FijarAjustesDocumentoPorDefecto();
      else
        FijarConfiguracionPorDefecto(false);
      MostrarAtencion(leida.aviso);
    }
    return;
  }
  if (leida.bytes.compare(0, LongMarcaConfiguracion, CabeceraConfiguracion, LongMarcaConfiguracion) != 0 ||
      leida.bytes.size() < LongMarcaConfiguracion) {
    // Not a settings file: left alone on disk; its settings take their
    // defaults (the program-wide ones are only the global file's business).
    if (modo == 2)
      FijarAjustesDocumentoPorDefecto();
    else
      FijarConfiguracionPorDefecto(false);
    return;
  }
  BinaryReader r(leida.bytes);
  try {
    r.seek(sizeof CabeceraConfiguracion);
    for (int v = 0; v < 6; ++v) {
      LeerConfigVista(r, *Vistas[v]);
      Vistas[v]->TablaVista = TablasVistas[v];
    }
    char respaldo[LongNombreRespaldo];
    Texto(r, respaldo, LongNombreRespaldo);
    Copiar(NombreRespaldo, NombreRespaldoValido(respaldo) ? respaldo : "RESPALDO");
    const double intervalo = r.f64();
    IntervaloRespaldo = !(intervalo >= 1) ? 1.0 : intervalo > 100000 ? 100000.0 : intervalo;
    int rejilla[10];
    for (int& v : rejilla) v = r.i16();
    // The day grid is taken only when it fits the model's grid; a cut may
    // lie beyond the day's hours (the general parameters keep it when the
    // hours shrink), never beyond the longest day.
    bool valida = rejilla[0] >= 1 && rejilla[0] <= 7 && rejilla[1] >= 1 && rejilla[1] <= 20;
    for (int k = 2; k < 8; ++k) valida = valida && rejilla[k] >= 0 && rejilla[k] <= 20;
    if (valida) {
      model::NumDias = rejilla[0];
      model::NumHoras = rejilla[1];
      for (int k = 0; k < model::NumCortes; ++k) model::Cortes[k] = rejilla[2 + k];
      model::MaxHorasDia = rejilla[8];
      model::MinHorasDia = rejilla[9];
      model::CalcularTramos();
      HorasConfiguracion = HorasFranjas = model::NumHoras;
    }
    char directorio[LongUltimoDirectorio];
    Texto(r, directorio, LongUltimoDirectorio);
    if (modo == 1) UltimoDirectorio = platform::cp1252ToUtf8(directorio);
    // The language's words (the four printed-timetable words here, the
    // weekday names below) are the program's: the texts dialog writes them
    // into the language file and the program-wide file keeps them between
    // runs. A document's file holds them as they stood when it was written
    // but never gives them back.
    char palabras[4][LongPalabra];
    for (auto& palabra : palabras) Texto(r, palabra, LongPalabra);
    if (modo == 1)
      for (int k = 0; k < 4; ++k) std::memcpy(PalabrasImpresion[k], palabras[k], LongPalabra);
    char idioma[LongIdioma];
    Texto(r, idioma, LongIdioma);
    if (modo == 1) FijarIdiomaActual(idioma);
    Texto(r, PlantillaActual, LongPlantilla);
    // The name becomes a folder path: one that is no plain template name is dropped.
    editors::DepurarPlantillaActual();
    char dias[7][LongPalabra];
    for (auto& dia : dias) Texto(r, dia, LongPalabra);
    if (modo == 1) std::memcpy(NombresDias, dias, sizeof dias);
    for (auto& marco : model::FranjasMarco)
      for (model::TFranjaMarco& f : marco) {
        BinaryReader g(r.bytes(TamFranjaGuardada));
        Texto(g, f.Etiqueta, sizeof f.Etiqueta);
        Texto(g, f.Texto, sizeof f.Texto);
        f.Inicio.Longitud = g.u8();
        g.bytes(f.Inicio.Texto, sizeof f.Inicio.Texto);
        f.Duracion.Longitud = g.u8();
        g.bytes(f.Duracion.Texto, sizeof f.Duracion.Texto);
        g.skip(1);
        f.MinutoInicio = g.i32();
        f.MinutosDuracion = g.i32();
      }
    for (auto& marco : CodigosCelda)
      for (auto& dia : marco)
        for (auto& codigo : dia) Texto(r, codigo, LongCodigoCelda);
    FuenteGeneral = LeerFuente(r);
    ReorganizacionAutomatica = r.i16();
    for (int* v : {&AnchoPanelInfo, &AltoPanelSol, &ReservaPaneles, &PosSplitNomAsgPl, &PosSplitCursosPl,
                   &PesoHuecos, &PesoProhib, &PesoPrefer, &PesoPonder, &PesoAlter})
      *v = r.i16();
    AltoPanelSolGuardado = AltoPanelSol;
    SincronizarVistas = r.i16();
    if (modo == 1)
      for (auto& historia : HistoriaArchivos) Texto(r, historia, LongHistoria);
  } catch (const platform::ShortRead&) {
    // A short file: what it does not hold keeps its earlier value.
  }
}

void LeerConfiguracion(int modo) {
  if (modo == 0 || modo == 1) FijarConfiguracionPorDefecto(true);
  if (modo == 1) AplicarConfiguracion(LeerArchivoConfiguracion(RutaConfiguracionGlobal()), 1);
  if (modo == 2) AplicarConfiguracion(LeerArchivoConfiguracion(RutaConfiguracionLectura(ArchivoActual)), 2);
}

bool GuardarConfiguracion(int modo, platform::WriteFailure* fallo) {
  // A document without a name has no settings file of its own: writing
  // "<nothing>.CFG" would land in whatever folder the process runs in.
  if (modo == 2 && ArchivoActual.empty()) return false;
  const std::string ruta = modo == 1 ? RutaConfiguracionGlobal() : RutaConfiguracionDocumento(ArchivoActual);
  return platform::writeFileAtomically(ruta, ImagenConfiguracion(modo), fallo);
}

bool GuardarConfiguracionAvisando(int modo) {
  platform::WriteFailure fallo;
  if (GuardarConfiguracion(modo, &fallo)) return true;
  if (!fallo.path.empty()) AvisarFalloEscritura(fallo);
  return false;
}

void AjustarPaneles(int anchoVentana, int altoVentana) {
  if (AnchoPanelInfo < 1 || AnchoPanelInfo >= anchoVentana) AnchoPanelInfo = 0;
  if (AltoPanelSol < 1 || AltoPanelSol >= altoVentana) AltoPanelSol = AltoPanelSolGuardado = altoVentana / 2;
}

}  // namespace shell
