#include "interchange/core/timetable_merge.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <set>
#include <unordered_map>

#include "database/core/error_table.h"
#include "editors/core/data_validation.h"
#include "model/connection_layout.h"
#include "model/availability.h"
#include "model/clock_occupancy.h"
#include "model/data_preparation.h"
#include "model/lookups.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/session_text.h"
#include "model/solution_canonical.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"
#include "shell/core/translation.h"

namespace interchange {

using namespace model;
using shell::TDocumentoLeido;

namespace {

// The header values are found where the reader puts them.
using enum shell::TPosCabecera;

// The connection grids taken from a file: fewer rows and columns than these.
constexpr int MaxFilasRejilla = 100;
constexpr int MaxColumnasRejilla = 200;

void MostrarRechazo(const char* clave, const char* defecto, const std::string& detalle) {
  std::string texto = shell::TextoDeMensaje(clave, defecto);
  if (!detalle.empty()) texto += "\n(" + platform::utf8ToCp1252(detalle) + ")";
  shell::MostrarAtencion(texto);
}

void NoAbre(const std::string& ruta) {
  shell::MostrarAtencion(shell::TextoDeMensaje("SImposibleAbrir", "Imposible abrir archivo.") + " (" +
                         platform::utf8ToCp1252(ruta) + ")");
}

// A document the user chose, read with the checks that need none of its
// bytes (a regular file no larger than any document); a refusal is said.
std::optional<std::string> LeerElegido(const std::string& ruta) {
  shell::TResultadoLectura resultado = shell::TResultadoLectura::NoAbre;
  std::string motivo;
  std::optional<std::string> datos = shell::LeerArchivoDocumento(ruta, resultado, motivo);
  if (!datos) shell::MostrarRechazo(resultado, motivo, ruta);
  return datos;
}

void Incompatible(const std::string& detalle) {
  MostrarRechazo("SArchivNoComp", "Archivo incompatible.", detalle);
}

// The analysis of the document reader, with its message on refusal.
bool Analizar(const std::string& datos, TDocumentoLeido& doc, const std::string& ruta) {
  std::string motivo;
  const shell::TResultadoLectura r = shell::AnalizarDocumento(datos, doc, motivo);
  if (r == shell::TResultadoLectura::Correcto) return true;
  const std::string detalle = platform::fileNameOf(ruta) + (motivo.empty() ? "" : ": " + motivo);
  if (r == shell::TResultadoLectura::NoCabe)
    MostrarRechazo("SArchivNoCabe", "Este archivo no cabe en la memoria.", detalle);
  else
    Incompatible(detalle);
  return false;
}

template <size_t N>
std::string Texto(const char (&campo)[N]) {
  return std::string(campo, strnlen(campo, N));
}

// Characters a stored grid may hold; rooms keep their capacity digits.
char CaracterCuadro(char x, bool digitos) {
  if (x && std::strchr(".pxzoad", x)) return x;
  if (digitos && x >= '0' && x <= '9') return x;
  return '.';
}

// The day-and-hour preference codes moved by desplazamiento half hours:
// the from and to slots of every code that has them (stretch codes and the
// alternation code carry no slots), at most to the end of the combined day.
void MoverCodigos(char* codigos, long long desplazamiento) {
  const int finDia = 2 * NumHoras;
  for (int i = 0; i < 10; ++i) {
    char* c = codigos + 4 * i;
    if (!c[0] || !c[1] || c[0] == 'T' || c[1] == 'B') continue;
    for (int k = 2; k <= 3; ++k) {
      const int franja = c[k] - '0';
      if (franja < 0 || franja > 2 * 20) continue;
      c[k] = static_cast<char>('0' + std::min<long long>(franja + desplazamiento, finDia));
    }
  }
}

// A comment buffer that appends the other's text (a file's comments are
// NUL-terminated inside their 1200 bytes); cut to 1199 characters.
void AnadirComentario(char* destino, const std::string& origen, bool reemplazar) {
  std::string texto = reemplazar ? std::string() : std::string(destino, strnlen(destino, LongComentarioGeneral));
  texto += origen.substr(0, strnlen(origen.data(), origen.size()));
  texto.resize(std::min<size_t>(texto.size(), LongComentarioGeneral - 1));
  std::memset(destino, 0, LongComentarioGeneral);
  std::memcpy(destino, texto.data(), texto.size());
}

// A translated message filled from its arguments.
std::string Mensaje(const char* clave, const char* defecto, const std::vector<shell::ArgumentoTexto>& args) {
  return shell::FormatearTexto(shell::TraducirTexto(clave, defecto), defecto, args);
}

// Whether a line's hours or session patterns hold half hours.
bool LineaConMedias(const TLineaAsig& l) {
  return std::memchr(l.NHORAS, CarMedia, strnlen(l.NHORAS, sizeof l.NHORAS)) ||
         std::memchr(l.SESI, CarMedia, strnlen(l.SESI, sizeof l.SESI)) ||
         std::memchr(l.SESICON, CarMedia, strnlen(l.SESICON, sizeof l.SESICON));
}

// Whether a file's sessions or lines need half-hour mode: a session of one
// half hour, or half hours in a line's hours.
bool NecesitaMedias(const TDocumentoLeido& d) {
  for (const TSesion& x : d.sesiones)
    if (x.Longitud == 1) return true;
  for (const TLineaAsig& l : d.lineas)
    if (l.ASIG[0] && LineaConMedias(l)) return true;
  return false;
}

// The cells of the time unit the members of a file's rings are laid out in:
// 1 for a half-hour timetable, 2 for a whole-hour one.
int UnidadArchivo(const TDocumentoLeido& d) { return d.valores[HMediasHoras] || NecesitaMedias(d) ? 1 : 2; }

// A member of a ring with a line: its cell (NoColocada when none) and its
// offset from the ring's first cell in time units (DesplBloque + Ordinal).
struct TMiembro {
  int celda, desplazamiento;
};

// What CeldaDeAnillo finds.
constexpr int AnilloSinColocar = -1, AnilloImposible = -2;

// The first cell of a ring laid out in units of u cells, from its members'
// cells: the anchor's (the member with the smallest offset) less its
// offset, when every member stands at that cell plus its own offset, on the
// same day (celdasDia cells a day) of a week of celdasSemana cells.
// AnilloSinColocar when no member is placed, AnilloImposible when they are
// but cannot be one ring at this unit.
int CeldaDeAnillo(const std::vector<TMiembro>& miembros, int u, int celdasDia, int celdasSemana) {
  const TMiembro* ancla = nullptr;
  bool alguna = false, todas = true;
  for (const TMiembro& m : miembros) {
    if (m.celda >= 0)
      alguna = true;
    else
      todas = false;
    if (!ancla || m.desplazamiento < ancla->desplazamiento) ancla = &m;
  }
  if (!alguna) return AnilloSinColocar;
  if (!todas || celdasDia <= 0) return AnilloImposible;
  const long long celda = ancla->celda - static_cast<long long>(ancla->desplazamiento) * u;
  if (celda < 0 || celda >= celdasSemana) return AnilloImposible;
  for (const TMiembro& m : miembros)
    if (celda + static_cast<long long>(m.desplazamiento) * u != m.celda || m.celda / celdasDia != celda / celdasDia)
      return AnilloImposible;
  return static_cast<int>(celda);
}

// The members with a line of the ring of s among n sessions, with the
// cells celda(m) gives them; every member is marked in visto. The rings are
// closed cycles (the reader checked them).
template <typename Celda>
std::vector<TMiembro> MiembrosAnillo(const TSesion* sesiones, int n, int s, std::vector<char>& visto, Celda celda) {
  std::vector<TMiembro> miembros;
  int m = s;
  do {
    visto[m] = 1;
    const TSesion& x = sesiones[m];
    if (IndiceValido(x.Linea) && x.Linea < MaxLineasAsig) miembros.push_back({celda(m), x.DesplBloque + x.Ordinal});
    m = x.Siguiente;
  } while (m != s && m >= 0 && m < n && !visto[m]);
  return miembros;
}

// Whether a member of the ring of s, at the cell celda(m) gives it, would
// stand on a cell that its line's, group's or teacher's grid prohibits
// absolutely ('z'), or in its room where the room is closed: the merged
// grids join both files' marks, so a session of one file may meet the
// other's. The group, teacher and room are those whose occupancy the member
// would hold; whether the room is closed there is the judge of the
// occupancy's answer (with one time frame it would keep the ring there
// without the room).
template <typename Celda>
bool EnCeldaProhibidaAbsoluta(int s, Celda celda) {
  bool prohibida = false;
  const AnilloConocido anillo(s);
  const int u = 2 - MediasHoras;
  RecorrerAnillo(s, [&](int m) {
    const TSesion& x = Sesiones[m];
    const int desde = celda(m);
    if (desde < 0 || x.Linea < 0 || !IndiceValido(x.Linea) || x.Linea >= NumLineasAsig) return true;
    const TRecurso* grupo = GrupoDeMiembro(x);
    const TRecurso* profesor = ProfesorDeMiembro(x);
    const char* cuadros[] = {LineasAsig[x.Linea].Cuadro, grupo ? grupo->Cuadro : nullptr,
                             profesor ? profesor->Cuadro : nullptr};
    for (int c = desde; c < desde + x.Longitud && c < CeldasPorCapa; ++c)
      for (const char* cuadro : cuadros)
        if (cuadro && cuadro[c] == CarProhibidaAbsoluta) prohibida = true;
    if (const TRecurso* aula = AulaDeMiembro(x))
      for (int c = desde; c < desde + x.Longitud && !prohibida; c += u) {
        const AdmisionAula a = AdmiteAula(*aula, x.Marco, c, anillo);
        prohibida = a == AdmisionAula::SinAula || a == AdmisionAula::Cerrada;
      }
    return !prohibida;
  });
  return prohibida;
}

}  // namespace

TFusionHorarios::TFusionHorarios() {
  std::fill(std::begin(ConexionUsada), std::end(ConexionUsada), -1);
  std::fill(std::begin(ConexionNueva), std::end(ConexionNueva), -1);
}

// ---------------------------------------------------------------------------
// Page 2: the probe and the combined day.

int TFusionHorarios::LeerCabeceraHorario(const std::string& ruta, int n, int& horas) {
  horas = 0;
  const std::optional<std::string> datos = LeerElegido(ruta);
  return datos ? LeerCabeceraHorario(datos, ruta, n, horas) : 0;
}

int TFusionHorarios::LeerCabeceraHorario(const std::optional<std::string>& datos, const std::string& ruta, int n,
                                         int& horas) {
  // The probe takes what the merge takes, and refuses with the same words.
  horas = 0;
  TDocumentoLeido doc;
  if (!LeerArchivo(datos, ruta, n, doc)) return 0;
  horas = doc.valores[HHoras];
  return 1;
}

bool TFusionHorarios::ProbarHorarios(const std::string& ruta1, const std::string& ruta2) {
  HorariosLeidos = ComienzoHorario2 = ComienzoHorario1 = HorasHorario2 = HorasHorario1 = 0;
  int horas = 0;
  bool aceptados = true;
  if (LeerCabeceraHorario(ruta1, 0, horas)) {
    HorasHorario1 = horas;
    ComienzoHorario1 = 1;
    HorariosLeidos = 1;
  } else {
    aceptados = false;
  }
  if (LeerCabeceraHorario(ruta2, 1, horas)) {
    HorasHorario2 = horas;
    ComienzoHorario2 = HorasHorario1 + 1;
    HorariosLeidos = 2;
  } else {
    aceptados = false;
  }
  CalcularCombinado();
  return aceptados;
}

void TFusionHorarios::CalcularCombinado() {
  long long comienzo = 0, final = 0;
  if (ComienzoHorario1 > 0) {
    comienzo = ComienzoHorario1;
    final = static_cast<long long>(ComienzoHorario1) + HorasHorario1;
  }
  if (ComienzoHorario2 > 0) {
    if (comienzo == 0 || ComienzoHorario2 < comienzo) comienzo = ComienzoHorario2;
    final = std::max(final, static_cast<long long>(ComienzoHorario2) + HorasHorario2);
  }
  ComienzoCombinado = static_cast<int>(comienzo);
  FinalCombinado = static_cast<int>(std::min<long long>(final - 1, std::numeric_limits<int>::max()));
}

// ---------------------------------------------------------------------------
// Page 3: the merge.

int TFusionHorarios::FundirHorarios(const std::string& ruta1, const std::string& ruta2) {
  // Each file says why it is refused before anything changes.
  const std::optional<std::string> datos1 = LeerElegido(ruta1);
  const std::optional<std::string> datos2 = LeerElegido(ruta2);
  if (!datos1 || !datos2) return 0;
  return FundirImagenes(datos1, datos2, ruta1, ruta2);
}

bool TFusionHorarios::LeerArchivo(const std::optional<std::string>& datos, const std::string& ruta, int n,
                                  TDocumentoLeido& doc) {
  if (!datos) {
    NoAbre(ruta);
    return false;
  }
  if (!Analizar(*datos, doc, ruta)) return false;
  // Only versions whose data the merge can carry whole; a first timetable
  // must hold sessions (a timetable of one lesson holds one record, as one
  // without sessions does).
  if (doc.version < 'M') {
    Incompatible(platform::fileNameOf(ruta) + ": versión " + std::string(1, doc.version));
    return false;
  }
  if (n == 0 && !shell::ConSesiones(doc)) {
    Incompatible(platform::fileNameOf(ruta) + ": sin sesiones");
    return false;
  }
  return true;
}

// The records of the first file that the merge appends, plus every record
// of the second, must fit every table.
bool TFusionHorarios::CabeEnMemoria(const TDocumentoLeido& a, const TDocumentoLeido& b) {
  auto conAbrev = [](const auto& tabla) {
    return static_cast<size_t>(std::count_if(tabla.begin(), tabla.end(), [](const auto& x) { return x.ABREV[0] != 0; }));
  };
  auto conAsig = [](const auto& tabla) {
    return static_cast<size_t>(std::count_if(tabla.begin(), tabla.end(), [](const auto& x) { return x.ASIG[0] != 0; }));
  };
  const std::pair<size_t, int> cuentas[] = {
      {conAbrev(a.nombres) + b.nombres.size(), MaxNombresAsig},
      {conAbrev(a.grupos) + b.grupos.size(), MaxGrupos},
      {conAbrev(a.profesores) + b.profesores.size(), MaxProfesores},
      {conAbrev(a.aulas) + b.aulas.size(), MaxAulas},
      {conAsig(a.lineas) + b.lineas.size(), MaxLineasAsig},
      {conAsig(a.asigProfs) + b.asigProfs.size(), MaxAsigProf},
      {conAsig(a.asigDeparts) + b.asigDeparts.size(), MaxAsigDepart},
      {a.sesiones.size() + b.sesiones.size(), MaxSesiones},
      {a.textos.size() + b.textos.size(), MaxTextosLibres},
  };
  for (auto [cuenta, capacidad] : cuentas)
    if (cuenta > static_cast<size_t>(capacidad)) return false;
  return true;
}

namespace {

// Lines of a list shown in a message box; the rest are counted.
constexpr size_t MaxLineasLista = 30;

}  // namespace

int TFusionHorarios::FundirImagenes(const std::optional<std::string>& datos1,
                                    const std::optional<std::string>& datos2, const std::string& ruta1,
                                    const std::string& ruta2) {
  SesionesDescartadas = TextosDescartados = 0;
  NoConservado.clear();
  // Both files are read and checked, each saying why it is refused, before
  // anything changes.
  TDocumentoLeido docs[2];
  const bool primero = LeerArchivo(datos1, ruta1, 0, docs[0]);
  const bool segundo = LeerArchivo(datos2, ruta2, 1, docs[1]);
  if (!primero || !segundo) return 0;
  // The tables exist from start-up on; a merge run before that makes them.
  if (!NombresAsig && CrearTablas() != 1) {
    shell::MemoriaInsuficiente("FundirHorarios");
    return 0;
  }
  if (!CabeEnMemoria(docs[0], docs[1])) {
    MostrarRechazo("SArchivNoCabe", "Este archivo no cabe en la memoria.", platform::fileNameOf(ruta2));
    return 0;
  }
  // The hours are those the files hold now; the starts those chosen.
  HorasHorario1 = docs[0].valores[HHoras];
  HorasHorario2 = docs[1].valores[HHoras];
  CalcularCombinado();
  docs_[0] = &docs[0];
  docs_[1] = &docs[1];
  nombres_[0] = platform::utf8ToCp1252(platform::fileNameOf(ruta1));
  nombres_[1] = platform::utf8ToCp1252(platform::fileNameOf(ruta2));
  struct Olvidar {
    TFusionHorarios& f;
    ~Olvidar() { f.docs_[0] = f.docs_[1] = nullptr; }
  } olvidar{*this};

  // A whole-hour timetable merged with one that needs half hours keeps its
  // longer sessions only where half-hour steps can describe them: the user
  // hears which would stay unplaced before anything changes.
  const std::vector<std::string> cambian = AnillosQueCambian(docs);
  if (!cambian.empty()) {
    std::string lista;
    for (size_t i = 0; i < cambian.size() && i < MaxLineasLista; ++i) lista += cambian[i] + "\n";
    if (cambian.size() > MaxLineasLista)
      lista += Mensaje("SFusionMas", "... y %d más.", {static_cast<long long>(cambian.size() - MaxLineasLista)}) + "\n";
    if (!shell::PreguntarSiNo(Mensaje("SFusionMediasHoras",
                                      "Uno de los horarios necesita medias horas y el otro es de horas enteras: "
                                      "estas sesiones no se pueden colocar por medias horas y quedarán sin colocar:"
                                      "\n%s¿Combinar los horarios?",
                                      {lista})))
      return 0;
  }

  // The open document, to go back to should the merged one not read back.
  const std::string previo = shell::ImagenDocumento();
  // The period tables are settings the merge keeps, laid out in the open
  // document's mode until Terminar gives them the merged one's.
  TFranjaMarco franjas[NumMarcos][FranjasPorMarco];
  std::memcpy(franjas, FranjasMarco, sizeof franjas);
  mediasAbierto_ = MediasHoras != 0;
  auto& ui = platform::ui();
  ui.setBusyCursor(true);
  VaciarModelo();
  FundirArchivo(docs[0], 0);
  FundirArchivo(docs[1], 1);
  const bool terminado = Terminar();
  ui.setProgress(0, 0);
  ui.setStatusText(0, "");
  ui.setBusyCursor(false);
  if (!terminado) {
    std::memcpy(FranjasMarco, franjas, sizeof franjas);
    shell::TDocumentoLeido anterior;
    std::string motivo;
    if (shell::AnalizarDocumento(previo, anterior, motivo) == shell::TResultadoLectura::Correcto)
      shell::CargarDocumento(anterior);
    else
      VaciarDocumento(1);
    return 0;
  }

  if (SesionesDescartadas > 0 || TextosDescartados > 0) {
    const char* defecto =
        "No se han incorporado %d sesiones y %d textos libres que hacen referencia a datos que no están en los "
        "horarios.";
    shell::MostrarAtencion(shell::FormatearTexto(
        shell::TraducirTexto("SFusionDescartadas", defecto), defecto,
        {static_cast<long long>(SesionesDescartadas), static_cast<long long>(TextosDescartados)}));
  }
  if (!NoConservado.empty())
    shell::MostrarAtencion(Mensaje("SFusionNoConservado", "El horario combinado no conserva lo siguiente:%s",
                                   {shell::ListaAcotada(NoConservado, "SFusionMas", MaxLineasLista)}));
  return 1;
}

void TFusionHorarios::VaciarModelo() {
  database::HayErrores = 0;
  VaciarDatos();
  VaciarSolucion(1);
  for (auto& mapas : MapaFusion)
    for (auto& mapa : mapas) mapa.clear();
  std::fill(std::begin(ConexionUsada), std::end(ConexionUsada), -1);
  std::fill(std::begin(ConexionNueva), std::end(ConexionNueva), -1);
  std::fill(std::begin(origenConexion_), std::end(origenConexion_), TOrigenConexion{});
  cortes_.clear();
  sesionesTomadas_ = 0;
  celdasSesiones_.clear();
  origenSesiones_.clear();
  lineasPrimero_ = 0;
  // The day grid and the switches come from the two files alone, never
  // from the document that was open before.
  NumDias = 0;
  for (int* opcion : {&MediasHoras, &DosMarcos, &shell::SesionesEnMitadHora, &shell::VistaPrGrAs,
                      &ProfIndeterminado, &AulaIndeterminada, &AulasAlternativas, &ConexFlexibles,
                      &shell::MacrosPreferencias})
    *opcion = 0;
}

int TFusionHorarios::Comienzo(int n) const { return std::max(1, n == 0 ? ComienzoHorario1 : ComienzoHorario2); }

bool TFusionHorarios::Duplicados() const {
  return HorariosLeidos == 2 &&
         static_cast<long long>(ComienzoHorario2) < static_cast<long long>(ComienzoHorario1) + HorasHorario1;
}

int TFusionHorarios::MoverCelda(const TDocumentoLeido& d, int n, int celda, int longitud) const {
  const int h = d.valores[HHoras];
  if (celda < 0 || celda >= 2 * d.valores[HDias] * h || celda % (2 * h) + std::max(longitud, 1) > 2 * h) return -1;
  const int dia = celda / (2 * h);
  const long long k = celda % (2 * h) + 2LL * (Comienzo(n) - 1);
  if (k + std::max(longitud, 1) > 2 * NumHoras) return -1;
  return dia * 2 * NumHoras + static_cast<int>(k);
}

int TFusionHorarios::Mapear(int n, TTablaFusion t, int indice) const {
  if (!IndiceValido(indice)) return indice;
  const std::vector<int>& mapa = MapaFusion[n][t];
  return indice >= 0 && indice < static_cast<int>(mapa.size()) ? mapa[indice] : -1;
}

int16_t TFusionHorarios::RenumerarConexion(int numero, int n) {
  if (numero < 0 || numero >= MaxConexiones) return static_cast<int16_t>(numero);
  if (n == 0) {
    ConexionUsada[numero] = numero;
    return static_cast<int16_t>(numero);
  }
  if (ConexionNueva[numero] < 0) {
    // The second file keeps its number while it is free; otherwise it gets
    // the lowest number nobody has taken, and either way the number it ends
    // with is taken from then on.
    int nuevo = numero;
    if (ConexionUsada[numero] >= 0)
      for (int d = 1; d < MaxConexiones; ++d)
        if (ConexionUsada[d] < 0) {
          nuevo = d;
          break;
        }
    ConexionNueva[numero] = nuevo;
    ConexionUsada[nuevo] = nuevo;
  }
  return static_cast<int16_t>(ConexionNueva[numero]);
}

void TFusionHorarios::FundirArchivo(const TDocumentoLeido& d, int n) {
  const int* v = d.valores;
  const int desplazamiento = Comienzo(n) - 1;
  shell::NoNuevosNombres = v[HNoNuevos];
  // The time grid: the combined day, the longest week.
  NumHoras = std::clamp(FinalCombinado, 1, 20);
  NumDias = std::min(std::max(NumDias, v[HDias]), 7);
  // Cut hours move with their timetable. A cut at or past the end of its
  // file's day closes no stretch there, and goes (moved, it would cut the
  // other timetable's hours); one that the combined day cannot hold is
  // listed.
  for (int k = 0; k < NumCortes; ++k) {
    const int corte = v[HCorte1 + k];
    if (corte <= 0 || corte >= v[HHoras]) continue;
    const long long movido = static_cast<long long>(corte) + desplazamiento;
    if (movido < NumHoras)
      cortes_.push_back(static_cast<int>(movido));
    else
      Anotar(Mensaje("SFusionCorte", "%s: el corte tras la hora %d no cabe en el horario combinado.",
                     {nombres_[n], static_cast<long long>(corte)}));
  }
  MaxHorasDia = n == 0 ? v[HMaxHoras] : std::max(MaxHorasDia, v[HMaxHoras]);
  MinHorasDia = n == 0 ? v[HMinHoras] : std::min(MinHorasDia, v[HMinHoras]);
  // Switches either file has set stay set; half hours follow the sessions
  // and lines that need them (Terminar).
  const std::pair<int*, int> opciones[] = {
      {&shell::SesionesEnMitadHora, v[HMitadHora]},
      {&shell::VistaPrGrAs, v[HVistaPrGrAs]}, {&ProfIndeterminado, v[HProfIndet]},
      {&AulaIndeterminada, v[HAulaIndet]}, {&AulasAlternativas, v[HAulasAlt]},
      {&ConexFlexibles, v[HConexFlex]},     {&shell::MacrosPreferencias, v[HMacros]},
      {&DosMarcos, v[HDosMarcos]}};
  for (auto [opcion, valor] : opciones)
    if (valor > 0) *opcion = valor;

  platform::ui().setStatusText(0, shell::TraducirTexto("STrabajando", " - Trabajando . . .") + ": " +
                                      platform::utf8ToCp1252(shell::ArchivoActual));

  FundirNombres(d, n);
  FundirRecursos(d, n, FusionGrupos);
  FundirRecursos(d, n, FusionProfesores);
  FundirRecursos(d, n, FusionAulas);
  FundirComentarios(d, n);
  FundirLineas(d, n);
  if (n == 0) lineasPrimero_ = NumLineasAsig;
  FundirFilasAsig(d, n);
  // Connection headers: the first file's at their numbers; the second
  // file's at the numbers its lines were given (a number no line of it
  // uses describes nothing of the merged document).
  for (int k = 0; k < MaxConexiones; ++k) {
    const int destino = n == 0 ? k : ConexionNueva[k];
    if (destino >= 0) origenConexion_[destino] = {&d, n, k};
  }
  AnadirComentario(ComentarioDatos, d.comentarioDatos, n == 0);
  FundirSesiones(d, n);
  AnadirComentario(ComentarioSolucion, d.comentarioSolucion, n == 0);
  FundirTextos(d, n);
}

void TFusionHorarios::FundirNombres(const TDocumentoLeido& d, int n) {
  std::unordered_map<std::string, int> anteriores;
  for (int i = 0; i < NumNombresAsig; ++i)
    if (NombresAsig[i].Id != SinValor) anteriores.emplace(Texto(NombresAsig[i].ABREV), i);
  std::vector<int>& mapa = MapaFusion[n][FusionNombres];
  mapa.assign(d.nombres.size(), -1);
  for (size_t i = 0; i < d.nombres.size(); ++i) {
    const TNombreAsig& x = d.nombres[i];
    if (!x.ABREV[0]) continue;
    if (auto it = anteriores.find(Texto(x.ABREV)); it != anteriores.end()) {
      mapa[i] = it->second;
      continue;
    }
    const int k = NumNombresAsig++;
    NombresAsig[k] = x;
    NombresAsig[k].Id = k;
    mapa[i] = k;
  }
}

void TFusionHorarios::FundirRecursos(const TDocumentoLeido& d, int n, TTablaFusion t) {
  TRecurso* tabla = t == FusionGrupos ? Grupos : t == FusionProfesores ? Profesores : Aulas;
  int& num = t == FusionGrupos ? NumGrupos : t == FusionProfesores ? NumProfesores : NumAulas;
  const auto& origen = t == FusionGrupos ? d.grupos : t == FusionProfesores ? d.profesores : d.aulas;
  std::unordered_map<std::string, int> anteriores;
  for (int i = 0; i < num; ++i)
    if (tabla[i].Id != SinValor) anteriores.emplace(Texto(tabla[i].ABREV), i);
  const int desplazamiento = 2 * (Comienzo(n) - 1);
  const std::string clase = t == FusionGrupos        ? shell::TraducirTexto("SFusionGrupo", "grupo")
                            : t == FusionProfesores ? shell::TraducirTexto("SFusionProfesor", "profesor")
                                                    : shell::TraducirTexto("SFusionAula", "aula");
  std::vector<int>& mapa = MapaFusion[n][t];
  mapa.assign(origen.size(), -1);
  for (size_t i = 0; i < origen.size(); ++i) {
    const TRecurso& x = origen[i];
    if (!x.ABREV[0]) continue;
    const std::string nombre = clase + " " + Texto(x.ABREV);
    if (auto it = anteriores.find(Texto(x.ABREV)); it != anteriores.end()) {
      // A record both files have: its unavailable hours of this file go to
      // the hours this timetable takes; its preference codes are the first
      // file's.
      TRecurso& r = tabla[it->second];
      MoverCuadro(d, n, x.Cuadro, r.Cuadro, t == FusionAulas, true, nombre);
      if (t == FusionGrupos && MarcoDeGrupo(x, d.valores[HDosMarcos]) != r.BANDAH)
        Anotar(Mensaje("SFusionMarcoGrupo",
                       "%s: %s está en otro marco horario en el primer horario; sus sesiones pasan a ese marco.",
                       {nombres_[n], nombre}));
      char codigos[LongCodigosPref];
      std::memcpy(codigos, x.CodigosPref, sizeof codigos);
      MoverCodigos(codigos, desplazamiento);
      if (codigos[0] && std::memcmp(codigos, r.CodigosPref, sizeof codigos) != 0)
        Anotar(Mensaje("SFusionPreferencias",
                       "%s: las preferencias de %s no se conservan; quedan las del primer horario.",
                       {nombres_[n], nombre}));
      mapa[i] = it->second;
      continue;
    }
    const int k = num++;
    TRecurso& r = tabla[k];
    int* ocupacion = r.Ocupacion;
    r = x;
    r.Ocupacion = ocupacion;
    r.Id = k;
    // A group of a timetable of one time frame is in the first.
    if (t == FusionGrupos) r.BANDAH = MarcoDeGrupo(x, d.valores[HDosMarcos]);
    std::memset(r.Cuadro, '.', sizeof r.Cuadro);
    MoverCuadro(d, n, x.Cuadro, r.Cuadro, t == FusionAulas, false, nombre);
    MoverCodigos(r.CodigosPref, desplazamiento);
    mapa[i] = k;
  }
}

void TFusionHorarios::MoverCuadro(const TDocumentoLeido& d, int n, const char* origen, char* cuadro, bool digitos,
                                  bool combinar, const std::string& nombre) {
  const int dias = std::min(d.valores[HDias], NumDias), h = d.valores[HHoras];
  const long long desplazamiento = 2LL * (Comienzo(n) - 1);
  bool fuera = false, distinta = false;
  for (int dia = 0; dia < dias; ++dia)
    for (int franja = 0; franja < 2 * h; ++franja) {
      const char c = CaracterCuadro(origen[dia * 2 * h + franja], digitos);
      const long long destino = franja + desplazamiento;
      if (destino >= 2 * NumHoras) {
        fuera = fuera || c != '.';
        continue;
      }
      char& x = cuadro[dia * 2 * NumHoras + destino];
      if (!combinar || x == '.')
        x = c;
      else
        distinta = distinta || (c != '.' && c != x);
    }
  if (fuera)
    Anotar(Mensaje("SFusionCuadroFuera", "%s: %s tiene horas marcadas que pasan del final del día combinado.",
                   {nombres_[n], nombre}));
  if (distinta)
    Anotar(Mensaje("SFusionCuadroDistinto",
                   "%s: %s marca de otro modo horas que el primer horario ya marca; quedan las del primero.",
                   {nombres_[n], nombre}));
}

void TFusionHorarios::FundirComentarios(const TDocumentoLeido& d, int n) {
  // One comment per merged teacher, group or room: the first file's, or the
  // second's when the first has none for it.
  for (const TComentario& c : d.comentarios) {
    if (c.Entidad == SinValor || !c.Texto[0]) continue;
    const TTablaFusion t = c.Tipo == 'P' ? FusionProfesores : c.Tipo == 'G' ? FusionGrupos : FusionAulas;
    if (c.Tipo != 'P' && c.Tipo != 'G' && c.Tipo != 'A') continue;
    const int entidad = Mapear(n, t, c.Entidad);
    if (entidad < 0 || !IndiceValido(entidad)) continue;
    const int registros = NumGrupos + NumProfesores + NumAulas;
    int libre = -1;
    const TComentario* propio = nullptr;
    for (int i = 0; i < registros && !propio; ++i) {
      const TComentario& x = Comentarios[i];
      if (x.Entidad == SinValor) {
        if (libre < 0) libre = i;
      } else if (x.Tipo == c.Tipo && x.Entidad == entidad) {
        propio = &x;
      }
    }
    if (propio) {
      if (std::strncmp(propio->Texto, c.Texto, sizeof c.Texto) != 0) {
        const TRecurso* tabla = t == FusionGrupos ? Grupos : t == FusionProfesores ? Profesores : Aulas;
        const std::string clase = t == FusionGrupos        ? shell::TraducirTexto("SFusionGrupo", "grupo")
                                  : t == FusionProfesores ? shell::TraducirTexto("SFusionProfesor", "profesor")
                                                          : shell::TraducirTexto("SFusionAula", "aula");
        Anotar(Mensaje("SFusionComentario", "%s: no se conserva el comentario de %s; queda el del primer horario.",
                       {nombres_[n], clase + " " + Texto(tabla[entidad].ABREV)}));
      }
      continue;
    }
    if (libre < 0) continue;  // one record per teacher, group and room: never short
    TComentario& x = Comentarios[libre];
    x = c;
    x.Entidad = entidad;
  }
}

void TFusionHorarios::FundirLineas(const TDocumentoLeido& d, int n) {
  // The lines in the model before this file, by their subject, group,
  // teacher and first room.
  struct Clave {
    int asig, grupo, prof, aula;
    bool operator==(const Clave&) const = default;
  };
  struct Hash {
    size_t operator()(const Clave& c) const {
      return std::hash<long long>()((static_cast<long long>(c.asig) << 42) ^ (static_cast<long long>(c.grupo) << 28) ^
                                    (static_cast<long long>(c.prof) << 14) ^ c.aula);
    }
  };
  std::unordered_map<Clave, int, Hash> anteriores;
  if (Duplicados())
    for (int i = 0; i < NumLineasAsig; ++i) {
      const TLineaAsig& l = LineasAsig[i];
      if (l.Id != SinValor) anteriores.emplace(Clave{l.IndNombreAsig, l.IndGrupo, l.IndProfesor, l.IndAula}, i);
    }
  const int desplazamiento = 2 * (Comienzo(n) - 1);
  std::vector<int>& mapa = MapaFusion[n][FusionLineas];
  mapa.assign(d.lineas.size(), -1);
  for (size_t i = 0; i < d.lineas.size(); ++i) {
    const TLineaAsig& x = d.lineas[i];
    if (!x.ASIG[0]) continue;
    Clave clave{BuscarNombreAsig(x.ASIG, -1), 0, 0, 0};
    NumTablaBusqueda = &NumGrupos;
    clave.grupo = BuscarPorAbrev(Grupos, x.GRUP, -1);
    NumTablaBusqueda = &NumProfesores;
    clave.prof = BuscarPorAbrev(Profesores, x.PROF, -1);
    NumTablaBusqueda = &NumAulas;
    clave.aula = BuscarPorAbrev(Aulas, x.AULA[0], -1);
    const std::string nombre =
        shell::TraducirTexto("SFusionLinea", "línea") + " " + Texto(x.ASIG) + " " + Texto(x.GRUP) + " " + Texto(x.PROF);
    // A line the first timetable already has stands for this one; its
    // unavailable hours of this file join the first's.
    if (auto it = anteriores.find(clave); it != anteriores.end()) {
      MoverCuadro(d, n, x.Cuadro, LineasAsig[it->second].Cuadro, false, true, nombre);
      mapa[i] = it->second;
      continue;
    }
    const int k = NumLineasAsig++;
    TLineaAsig& l = LineasAsig[k];
    l = x;
    l.Id = k;
    l.IndNombreAsig = clave.asig;
    l.IndGrupo = clave.grupo;
    l.IndProfesor = clave.prof;
    l.IndAula = clave.aula;
    l.IndActividad = SinValor;
    std::memset(l.Cuadro, '.', sizeof l.Cuadro);
    MoverCuadro(d, n, x.Cuadro, l.Cuadro, false, false, nombre);
    MoverCodigos(l.CodigosPref, desplazamiento);
    l.NCON = RenumerarConexion(x.NCON, n);
    l.NCONFLEX = RenumerarConexion(x.NCONFLEX, n);
    mapa[i] = k;
  }
}

namespace {

// What a teacher- or department-subject row says, without its own number
// and the indices the merge looks up again: two rows that say the same are
// one row.
std::string ContenidoFila(const TAsigProf& x) {
  std::string c = Texto(x.ASIG) + '\x01' + Texto(x.NIVEL) + '\x01' + Texto(x.CURSO);
  for (int p = 0; p < MaxProfesAsig; ++p) c += '\x01' + Texto(x.PR[p]) + '\x02' + std::to_string(x.NGR[p]);
  return c;
}

std::string ContenidoFila(const TAsigDepart& x) {
  std::string c = Texto(x.DEPART) + '\x01' + Texto(x.ASIG) + '\x01' + Texto(x.NIVEL) + '\x01' + Texto(x.CURSO) +
                  '\x01' + Texto(x.NHORAS) + '\x01' + Texto(x.SESI) + '\x01' + std::string(1, x.TIPO) + '\x01' +
                  std::to_string(x.NGRUPOS) + '\x01' + std::to_string(x.THORAS) + '\x01' + Texto(x.GRUPOS) +
                  '\x01' + std::to_string(x.PROFINDET);
  for (int p = 0; p < MaxProfesAsig; ++p)
    c += '\x01' + Texto(x.PR[p]) + '\x02' + std::to_string(x.NGR[p]) + '\x02' + Texto(x.GR[p]);
  return c;
}

}  // namespace

void TFusionHorarios::FundirFilasAsig(const TDocumentoLeido& d, int n) {
  // Teacher- and department-subject rows alike: subject and teachers looked
  // up again by abbreviation. Under the duplicate condition a row is joined
  // by the rule of the lines: it is not added again when an earlier row says
  // the same (subject, level, course and the same teachers, and for a
  // department row the same department and hours); a row that differs, if
  // only in its teachers, is kept beside the earlier one, never dropped.
  auto fundir = [&](auto* tabla, int& num, int capacidad, const auto& origen) {
    std::unordered_map<std::string, int> anteriores;
    if (Duplicados())
      for (int i = 0; i < num; ++i)
        if (tabla[i].Id != SinValor) anteriores.emplace(ContenidoFila(tabla[i]), i);
    for (const auto& x : origen) {
      if (!x.ASIG[0] || num >= capacidad) continue;
      if (anteriores.count(ContenidoFila(x))) continue;
      auto& fila = tabla[num];
      fila = x;
      fila.Id = num;
      fila.IndNombreAsig = BuscarNombreAsig(x.ASIG, -1);
      NumTablaBusqueda = &NumProfesores;
      for (int p = 0; p < MaxProfesAsig; ++p) fila.IndPR[p] = x.PR[p][0] ? BuscarPorAbrev(Profesores, x.PR[p], -1) : SinValor;
      ++num;
    }
  };
  fundir(AsigProfs, NumAsigProf, MaxAsigProf, d.asigProfs);
  fundir(AsigDeparts, NumAsigDepart, MaxAsigDepart, d.asigDeparts);
}

void TFusionHorarios::FundirSesiones(const TDocumentoLeido& d, int n) {
  const int total = static_cast<int>(d.sesiones.size());
  // Rings, numbered by their smallest member (the reader has checked that
  // every ring is a closed cycle).
  std::vector<int> anillo(total, -1);
  for (int s = 0; s < total; ++s) {
    if (anillo[s] >= 0) continue;
    for (int m = s; anillo[m] < 0; m = d.sesiones[m].Siguiente) anillo[m] = s;
  }
  // A session whose references lead to a dropped record goes with its ring.
  auto mapeable = [&](const TSesion& x) {
    if (x.Linea != SinValor && Mapear(n, FusionLineas, x.Linea) < 0) return false;
    if (Mapear(n, FusionNombres, x.NombreAsig) < 0) return false;
    for (int g : {x.Grupo, x.GrupoReasignado})
      if (Mapear(n, FusionGrupos, g) < 0) return false;
    for (int p : {x.Profesor, x.ProfesorElegido, x.ProfesorGuardado, x.ProfesorReasignado})
      if (Mapear(n, FusionProfesores, p) < 0) return false;
    for (int a : {x.Aula, x.AulaElegida, x.AulaGuardada, x.AulaReasignada})
      if (Mapear(n, FusionAulas, a) < 0) return false;
    return true;
  };
  std::vector<char> descartado(total, 0);
  for (int s = 0; s < total; ++s)
    if (!mapeable(d.sesiones[s])) descartado[anillo[s]] = 1;
  std::vector<int> nuevo(total, -1);
  int tomadas = sesionesTomadas_;
  for (int s = 0; s < total; ++s)
    if (!descartado[anillo[s]])
      nuevo[s] = tomadas++;
    else
      ++SesionesDescartadas;

  celdasSesiones_.resize(static_cast<size_t>(tomadas), NoColocada);
  origenSesiones_.resize(static_cast<size_t>(tomadas));
  for (int s = 0; s < total; ++s) {
    if (nuevo[s] < 0) continue;
    origenSesiones_[nuevo[s]] = {n, s};
    TSesion x = d.sesiones[s];
    celdasSesiones_[nuevo[s]] = MoverCelda(d, n, x.Celda, x.Longitud);
    x.Celda = NoColocada;
    x.Siguiente = nuevo[x.Siguiente];
    const int lineaArchivo = x.Linea;
    x.Linea = Mapear(n, FusionLineas, x.Linea);
    x.NombreAsig = Mapear(n, FusionNombres, x.NombreAsig);
    x.Grupo = Mapear(n, FusionGrupos, x.Grupo);
    x.GrupoReasignado = Mapear(n, FusionGrupos, x.GrupoReasignado);
    for (int* p : {&x.Profesor, &x.ProfesorElegido, &x.ProfesorGuardado, &x.ProfesorReasignado})
      *p = Mapear(n, FusionProfesores, *p);
    for (int* a : {&x.Aula, &x.AulaElegida, &x.AulaGuardada, &x.AulaReasignada}) *a = Mapear(n, FusionAulas, *a);
    x.FilaAsigProf = SinValor;
    if (n == 1) {
      // The second file's connection numbers as its lines were given them;
      // a number met only on a line dropped as a duplicate is that of the
      // line it repeats.
      const TLineaAsig* linea = IndiceValido(x.Linea) ? &LineasAsig[x.Linea] : nullptr;
      auto renumerar = [&](int16_t numero, int16_t deLinea) -> int16_t {
        if (numero < 1 || numero >= MaxConexiones) return numero;
        if (ConexionNueva[numero] >= 0) return static_cast<int16_t>(ConexionNueva[numero]);
        return linea && lineaArchivo != SinValor ? deLinea : numero;
      };
      x.NCon = renumerar(x.NCon, linea ? linea->NCON : 0);
      x.NConFlex = renumerar(x.NConFlex, linea ? linea->NCONFLEX : 0);
    }
    Sesiones[nuevo[s]] = x;
  }
  sesionesTomadas_ = tomadas;
}

void TFusionHorarios::FundirTextos(const TDocumentoLeido& d, int n) {
  for (const TTextoLibre& origen : d.textos) {
    if (origen.Celda == -1) continue;
    TTextoLibre t = origen;
    t.Profesor = Mapear(n, FusionProfesores, t.Profesor);
    t.Grupo = Mapear(n, FusionGrupos, t.Grupo);
    t.Aula = Mapear(n, FusionAulas, t.Aula);
    if (t.Profesor < 0 || t.Grupo < 0 || t.Aula < 0) {
      ++TextosDescartados;
      continue;
    }
    const int celda = MoverCelda(d, n, t.Celda, 1);
    // A text past the combined day is dropped with its hour, and listed.
    if (celda < 0) {
      const int h = d.valores[HHoras];
      Anotar(Mensaje("SFusionTextoFuera", "%s: el texto libre \"%s\" (día %d, hora %s) pasa del final del día combinado.",
                     {nombres_[n], std::string(t.TEXTO[0], strnlen(t.TEXTO[0], LongLineaTextoLibre)),
                      static_cast<long long>(t.Celda / (2 * h) + 1), TextoHora(t.Celda % (2 * h))}));
      continue;
    }
    if (NumTextosLibres >= MaxTextosLibres) continue;
    t.Celda = static_cast<int16_t>(celda);
    TextosLibres[NumTextosLibres++] = t;
  }
}

void TFusionHorarios::ConstruirConexiones() {
  const int ancho = ColumnasConexion();
  for (int m = 0; m < MaxConexiones; ++m) {
    const TOrigenConexion& o = origenConexion_[m];
    if (!o.doc) continue;
    const TConexion& x = o.doc->conexiones[o.numero];
    TConexion& c = Conexiones[m];
    LiberarConexion(c);
    c.Tipo = x.Tipo;
    c.Filas = c.Columnas = 0;
    const auto& rejilla = o.doc->rejillas[o.numero];
    if (x.Filas <= 0 || x.Columnas <= 0 || x.Filas >= MaxFilasRejilla || x.Columnas >= MaxColumnasRejilla || !rejilla)
      continue;
    // The reader lays the file's grid out in rows of the file's own week;
    // each row goes to the start of its row here, never more than a row's
    // cells.
    const int* v = o.doc->valores;
    const int anchoArchivo = v[HDias] * v[HHoras] * (v[HMediasHoras] ? 2 : 1);
    const int columnas = std::min(x.Columnas + 1, ancho);
    std::vector<TCeldaConexion> celdas(static_cast<size_t>(x.Filas + 1) * ancho + 1);
    for (auto& celda : celdas) IniciarCeldaConexion(celda);
    bool valida = true;
    for (int f = 0; f <= x.Filas && valida; ++f)
      for (int col = 0; col < columnas; ++col) {
        TCeldaConexion celda = rejilla[static_cast<size_t>(f) * anchoArchivo + col];
        if (celda.Linea != SinValor && celda.Linea != Variable) {
          celda.Linea = Mapear(o.n, FusionLineas, celda.Linea);
          if (celda.Linea < 0) {
            // A layout naming a line that is gone is laid out afresh.
            valida = false;
            break;
          }
        }
        if (o.n == 1 && celda.Conexion >= 1 && celda.Conexion < MaxConexiones && ConexionNueva[celda.Conexion] >= 0)
          celda.Conexion = static_cast<int16_t>(ConexionNueva[celda.Conexion]);
        celda.ValorTrabajo = -1;
        celda.Sesion = -1;
        celdas[static_cast<size_t>(f) * ancho + col] = celda;
      }
    if (!valida) continue;
    c.Rejilla = new TCeldaConexion[celdas.size()];
    std::copy(celdas.begin(), celdas.end(), c.Rejilla);
    c.Filas = x.Filas;
    c.Columnas = ancho;
  }
}

bool TFusionHorarios::Terminar() {
  UltimaSesion = std::max(0, sesionesTomadas_ - 1);
  // The cuts of both timetables, in order, as many as the day holds.
  std::sort(cortes_.begin(), cortes_.end());
  cortes_.erase(std::unique(cortes_.begin(), cortes_.end()), cortes_.end());
  for (size_t k = NumCortes; k < cortes_.size(); ++k)
    Anotar(Mensaje("SFusionCortes", "El corte tras la hora %d no cabe: el horario admite %d cortes.",
                   {static_cast<long long>(cortes_[k]), static_cast<long long>(NumCortes)}));
  for (int k = 0; k < NumCortes; ++k) Cortes[k] = k < static_cast<int>(cortes_.size()) ? cortes_[k] : 0;
  CalcularTramos();
  // What the merged data imply.
  NumTablaBusqueda = &NumAulas;
  for (int i = 0; i < NumLineasAsig; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor) continue;
    int aulas = 0;
    for (const auto& aula : l.AULA) aulas += aula[0] ? 1 : 0;
    if (aulas > 1) AulasAlternativas = 1;
    if (BuscarPorAbrev(Aulas, l.AULA[0], -1) == Variable) AulaIndeterminada = 1;
    if (l.IndProfesor == Variable) ProfIndeterminado = 1;
    if (l.NCONFLEX < Variable) ConexFlexibles = 1;
  }
  for (const auto& [tabla, num] : {std::pair{Grupos, NumGrupos}, {Profesores, NumProfesores}, {Aulas, NumAulas}})
    for (int i = 0; i < num; ++i)
      if (tabla[i].CodigosPref[0]) shell::MacrosPreferencias = 1;
  HaySolucion = 1;
  // Half hours only where a session or a line needs them: a free text on a
  // half hour does not turn a whole-hour timetable's rings into half-hour
  // steps (AjustarTextos moves it to its hour).
  MediasHoras = 0;
  for (int s = 0; s < sesionesTomadas_; ++s)
    if (Sesiones[s].Longitud == 1) MediasHoras = 1;
  for (int i = 0; i < NumLineasAsig; ++i)
    if (LineasAsig[i].Id != SinValor && LineaConMedias(LineasAsig[i])) MediasHoras = 1;
  // The period tables split into halves or joined into hours, as the switch
  // in the general parameters does: read in the other mode, a whole-hour
  // table's hours overlapped its rows' halves. A half-hour result has every
  // hour of its day split, those past the open document's own hours too
  // (whole hours there, as the default tables have them, had each first half
  // overlap its second); a split hour stays as it is.
  if (MediasHoras || mediasAbierto_) shell::PartirHoras(FranjasMarco, NumHoras, MediasHoras != 0);
  // The hours of the combined day past those the tables were made for
  // (HorasFranjas) continue its day now, as fitting the settings to the
  // merged document (CubrirFormaDocumento) lays them afterwards: the judge
  // places the rings by the periods the document keeps. Judged by what
  // those rows held before (copies of an earlier hour that deleting hours
  // left), two lessons of a teacher in the two frames were let in at hours
  // that the continued day then made meet.
  shell::ContinuarFranjas(FranjasMarco, shell::HorasFranjas, NumHoras, MediasHoras != 0);
  ConstruirConexiones();
  PrepararDatosActivo = 1;
  PrepararDatos();
  // A session is in its line's time frame, its group's in the merged
  // document: a group both files have keeps the first file's frame, and the
  // second file's sessions of it go to that frame at their hours.
  for (int s = 0; s < sesionesTomadas_; ++s) {
    TSesion& x = Sesiones[s];
    if (x.Linea >= 0 && x.Linea < NumLineasAsig) x.Marco = static_cast<uint8_t>(MarcoDeLinea(LineasAsig[x.Linea]));
  }
  ColocarSesiones();
  QuitarSobrantes();
  if (!RehacerSesiones()) return false;
  AjustarTextos();
  if (!Recargar()) return false;
  shell::RellenarTablasDocumento();
  return true;
}

void TFusionHorarios::Anotar(std::string linea) { NoConservado.push_back(std::move(linea)); }

std::string TFusionHorarios::DescribirSesion(int n, int indice) const {
  const TDocumentoLeido& d = *docs_[n];
  const TSesion& x = d.sesiones[indice];
  auto abrev = [](const auto& tabla, int i) {
    return i >= 0 && i < static_cast<int>(tabla.size()) ? Texto(tabla[i].ABREV) : std::string();
  };
  std::string quien = abrev(d.nombres, x.NombreAsig);
  for (const std::string& otro : {abrev(d.grupos, x.Grupo), abrev(d.profesores, x.Profesor)})
    if (!otro.empty()) quien += " " + otro;
  const int h = d.valores[HHoras];
  if (x.Celda < 0 || h <= 0) return nombres_[n] + ": " + quien;
  return Mensaje("SFusionSesion", "%s: %s, día %d, hora %s",
                 {nombres_[n], quien, static_cast<long long>(x.Celda / (2 * h) + 1), TextoHora(x.Celda % (2 * h))});
}

std::vector<std::string> TFusionHorarios::AnillosQueCambian(const TDocumentoLeido (&docs)[2]) const {
  // The merged unit: half hours when a session or line of either file needs
  // them. A ring that its file's unit places where it stands but the merged
  // one cannot.
  std::vector<std::string> cambian;
  if (!NecesitaMedias(docs[0]) && !NecesitaMedias(docs[1])) return cambian;
  for (int n = 0; n < 2; ++n) {
    const TDocumentoLeido& d = docs[n];
    const int propia = UnidadArchivo(d);
    if (propia == 1) continue;
    const int celdasDia = 2 * d.valores[HHoras], celdasSemana = celdasDia * d.valores[HDias];
    const int total = static_cast<int>(d.sesiones.size());
    std::vector<char> visto(static_cast<size_t>(total), 0);
    for (int s = 0; s < total; ++s) {
      if (visto[s]) continue;
      // Named by a placed member of a line, as ColocarSesiones names a ring.
      int nombrado = -1;
      const std::vector<TMiembro> miembros = MiembrosAnillo(d.sesiones.data(), total, s, visto, [&](int m) {
        if (nombrado < 0 && d.sesiones[m].Celda >= 0) nombrado = m;
        return d.sesiones[m].Celda;
      });
      if (CeldaDeAnillo(miembros, propia, celdasDia, celdasSemana) >= 0 &&
          CeldaDeAnillo(miembros, 1, celdasDia, celdasSemana) == AnilloImposible)
        cambian.push_back(DescribirSesion(n, nombrado));
    }
  }
  return cambian;
}

void TFusionHorarios::ColocarSesiones() {
  // From the last session down, each ring that was placed in its file is
  // placed again at the cells its members had there, moved by the file's
  // start: its first cell is worked out from its members in the merged unit.
  // A ring whose members cannot stand where they stood (past the combined
  // day, laid out in whole hours in a half-hour timetable, not one ring),
  // that would stand on a cell its line's, group's, teacher's or room's
  // merged grid prohibits absolutely ('z'), or that meets another ring in a
  // group, teacher or room, stays unplaced and is listed.
  const int u = 2 - MediasHoras, celdasDia = 2 * NumHoras, celdasSemana = 2 * NumDias * NumHoras;
  std::vector<char> visto(static_cast<size_t>(sesionesTomadas_), 0);
  for (int s = sesionesTomadas_ - 1; s >= 0; --s) {
    if (visto[s]) continue;
    const TOrigenSesion& origen = origenSesiones_[s];
    const auto& archivo = docs_[origen.n]->sesiones;
    bool fuera = false;
    // The ring is named by a member of a line placed in its file: s itself
    // may be a record of no line (an empty cell of a flexible connection),
    // which has no subject, group, teacher, day or hour to name.
    int nombrado = -1;
    const std::vector<TMiembro> miembros = MiembrosAnillo(Sesiones, sesionesTomadas_, s, visto, [&](int m) {
      const bool colocada = archivo[origenSesiones_[m].indice].Celda >= 0;
      if (colocada && nombrado < 0) nombrado = m;
      fuera = fuera || (colocada && celdasSesiones_[m] < 0);
      return celdasSesiones_[m];
    });
    if (miembros.empty() || nombrado < 0) continue;
    const int celda = CeldaDeAnillo(miembros, u, celdasDia, celdasSemana);
    std::string motivo;
    if (fuera) {
      motivo = shell::TraducirTexto("SFusionPasaDia", "pasa del final del día combinado");
    } else if (celda < 0) {
      motivo = u == 1 && UnidadArchivo(*docs_[origen.n]) == 2
                   ? shell::TraducirTexto("SFusionPorMedias", "no se puede colocar por medias horas")
                   : shell::TraducirTexto("SFusionNoAnillo", "sus miembros no forman una sesión del horario");
    } else if (EnCeldaProhibidaAbsoluta(s, [&](int m) { return celdasSesiones_[m]; })) {
      // A ring is not put where a grid of the merged document forbids it
      // outright, as no move of the user or the search leaves one there.
      motivo = shell::TraducirTexto("SFusionProhibida",
                                    "cae en una hora que su línea, su grupo, su profesor o su aula tiene "
                                    "absolutamente prohibida (z)");
    } else {
      // The judge of the occupancy places it, in either frame, or leaves it
      // unplaced when another ring holds its group, teacher or room then.
      const int ancla = BuscarPrimerMiembro(s);
      ColocarSesion(ancla, celda);
      if (Sesiones[ancla].Celda == NoColocada)
        motivo = shell::TraducirTexto("SFusionCoincide", "coincide con otra sesión en un grupo, profesor o aula");
    }
    if (!motivo.empty())
      Anotar(Mensaje("SFusionSinColocar", "%s: queda sin colocar (%s).",
                     {DescribirSesion(origen.n, origenSesiones_[nombrado].indice), motivo}));
  }
  // The rows of teachers chosen for indeterminate lines, counted afresh.
  for (int r = 0; r < MaxAsigProf; ++r) std::memset(AsigProfs[r].Usos, 0, sizeof AsigProfs[r].Usos);
  for (int s = 0; s <= UltimaSesion; ++s) AsignarFilaAsigProf(s);
}

namespace {

// Where a placed member stands, cell by cell: what it is (its subject,
// group, teacher and room, as the rebuild's full match compares them), its
// time frame and the cell.
using TPuesto = std::array<int, 6>;
using TPuestosAnillo = std::pair<int, std::vector<TPuesto>>;

// The places of the placed members of every ring that has one, each ring by
// its first placed member of a line (a record of no line, an empty cell of a
// flexible connection, names no lesson).
std::vector<TPuestosAnillo> PuestosDeAnillos() {
  std::vector<TPuestosAnillo> anillos;
  std::vector<char> visto(static_cast<size_t>(std::max(UltimaSesion + 1, 0)), 0);
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (visto[s]) continue;
    std::vector<TPuesto> puestos;
    int colocado = -1;
    RecorrerAnillo(s, [&](int m) {
      if (m > UltimaSesion || visto[m]) return false;
      visto[m] = 1;
      const TSesion& x = Sesiones[m];
      if (!LineaDeSesionValida(x.Linea) || x.Celda < 0) return true;
      if (colocado < 0) colocado = m;
      for (int c = x.Celda; c < x.Celda + x.Longitud; ++c)
        puestos.push_back({x.NombreAsig, x.Grupo, x.Profesor, x.Aula, x.Marco, c});
      return true;
    });
    if (!puestos.empty()) anillos.emplace_back(colocado, std::move(puestos));
  }
  return anillos;
}

// The rings of a that do not stand on places of b, each place of b
// standing for one member's cell.
std::vector<int> AnillosSinPuesto(const std::vector<TPuestosAnillo>& a, const std::vector<TPuestosAnillo>& b) {
  std::multiset<TPuesto> libres;
  for (const auto& anillo : b) libres.insert(anillo.second.begin(), anillo.second.end());
  std::vector<int> fuera;
  for (const auto& [s, puestos] : a) {
    std::vector<TPuesto> tomados;
    for (const TPuesto& p : puestos) {
      const auto i = libres.find(p);
      if (i == libres.end()) break;
      libres.erase(i);
      tomados.push_back(p);
    }
    if (tomados.size() == puestos.size()) continue;
    libres.insert(tomados.begin(), tomados.end());
    fuera.push_back(s);
  }
  return fuera;
}

}  // namespace

bool TFusionHorarios::RehacerSesiones() {
  // The session records become those the merged data build, as the views'
  // rebuild would make them, where the appended records are not: a
  // whole-hour file's records in a half-hour merge are split into their
  // halves (a record of two units was taken for two members by the
  // structure editor, the runs and the paste), and a line both files have
  // holds the sessions its own pattern (the first file's) gives it, not the
  // second file's too. Every placed ring goes to a ring of the same lessons
  // at its own cells, or nowhere: the data did not change, so no other match
  // may take its place (the last pass would give it to another lesson of its
  // group that the merge left unplaced), and the views' rebuild that follows
  // finds nothing to move. The merged data may not pass the data check (the
  // sums of a shared teacher row): as when a document is read, they are not
  // checked.
  const bool partir = MediasHoras && std::any_of(Sesiones, Sesiones + sesionesTomadas_, [](const TSesion& x) {
                        return IndiceValido(x.Linea) && x.Longitud == 2;
                      });
  const std::vector<int>& lineasSegundo = MapaFusion[1][FusionLineas];
  const bool unidas = std::any_of(lineasSegundo.begin(), lineasSegundo.end(),
                                  [&](int l) { return l >= 0 && l < lineasPrimero_; });
  if (!partir && !unidas) return true;
  const std::vector<TPuestosAnillo> antes = PuestosDeAnillos();
  const uint8_t validacion = editors::ValidacionActiva;
  editors::ValidacionActiva = 0;
  int rehecho = RegenerarSesiones(false, TEmparejamiento::SoloIguales);
  // What the rebuild made of the appended records may not be what a rebuild
  // over it keeps: the pieces of a flexible block split member by member in
  // the second file, which the first file lays out in one row, became one
  // ring of two lines' pieces at the same cells, and the views' next
  // rebuild took it off. Rebuilt again until a rebuild changes nothing (the
  // second settles it), so that the merge leaves what the views keep.
  for (int vuelta = 0; rehecho == 1 && vuelta < 2; ++vuelta) {
    const std::string hecha = SolucionCanonica();
    rehecho = RegenerarSesiones(false, TEmparejamiento::SoloIguales);
    if (SolucionCanonica() == hecha) break;
  }
  editors::ValidacionActiva = validacion;
  if (!rehecho) return false;
  const std::vector<TPuestosAnillo> despues = PuestosDeAnillos();
  // A ring the rebuild put where no ring of its lessons stood comes off (a
  // full match never does so; the merge keeps nothing at a place neither
  // file had).
  for (int s : AnillosSinPuesto(despues, antes)) QuitarSesion(s);
  // The rings whose places no ring of their lessons took are listed: their
  // line in the merged timetable builds no session like them (its pattern is
  // the first file's).
  for (int s : AnillosSinPuesto(antes, despues)) {
    const TOrigenSesion& origen = origenSesiones_[static_cast<size_t>(s)];
    Anotar(Mensaje("SFusionSinColocar", "%s: queda sin colocar (%s).",
                   {DescribirSesion(origen.n, origen.indice),
                    shell::TraducirTexto("SFusionSinSesion",
                                         "en el horario combinado su línea no tiene una sesión como esta")}));
  }
  RecontarUsosAsigProf();
  return true;
}

void TFusionHorarios::QuitarSobrantes() {
  // A line of the first file that the second repeats holds the sessions of
  // both: past the line's hours, the second file's placed rings come off
  // again, the last first.
  if (lineasPrimero_ <= 0) return;
  std::vector<int> colocadas(static_cast<size_t>(lineasPrimero_), 0);
  std::vector<char> delSegundo(static_cast<size_t>(lineasPrimero_), 0);
  for (int s = 0; s < sesionesTomadas_; ++s) {
    const TSesion& x = Sesiones[s];
    if (!IndiceValido(x.Linea) || x.Linea >= lineasPrimero_ || x.Celda == NoColocada) continue;
    colocadas[x.Linea] += x.Longitud;
    if (origenSesiones_[s].n == 1) delSegundo[x.Linea] = 1;
  }
  for (int l = 0; l < lineasPrimero_; ++l) {
    if (!delSegundo[l]) continue;
    const int horas = ConvertirHora(LineasAsig[l].NHORAS);
    for (int s = sesionesTomadas_ - 1; s >= 0 && colocadas[l] > horas; --s) {
      const TSesion& x = Sesiones[s];
      if (x.Linea != l || x.Celda == NoColocada || origenSesiones_[s].n != 1) continue;
      // The whole ring comes off; its members of this line count no more.
      std::vector<int> miembros;
      RecorrerAnillo(s, [&](int m) {
        miembros.push_back(m);
        return true;
      });
      for (int m : miembros)
        if (Sesiones[m].Linea == l && Sesiones[m].Celda != NoColocada) colocadas[l] -= Sesiones[m].Longitud;
      QuitarSesion(s);
      Anotar(Mensaje("SFusionSinColocar", "%s: queda sin colocar (%s).",
                     {DescribirSesion(1, origenSesiones_[s].indice),
                      shell::TraducirTexto("SFusionLineaCompleta", "su línea ya tiene todas sus horas colocadas")}));
    }
  }
}

void TFusionHorarios::AjustarTextos() {
  // In a whole-hour timetable a free text stands on the first half of its
  // hour (on the second half the reader would take the document for a
  // half-hour one).
  if (MediasHoras) return;
  for (int i = 0; i < NumTextosLibres; ++i) {
    TTextoLibre& t = TextosLibres[i];
    if (t.Celda < 0 || t.Celda % 2 == 0) continue;
    t.Celda = static_cast<int16_t>(t.Celda - 1);
    Anotar(Mensaje("SFusionTextoHora", "El texto libre \"%s\" de la media hora del día %d, hora %s pasa al comienzo de su hora.",
                   {std::string(t.TEXTO[0], strnlen(t.TEXTO[0], LongLineaTextoLibre)),
                    static_cast<long long>(t.Celda / (2 * NumHoras) + 1), TextoHora(t.Celda % (2 * NumHoras) + 1)}));
  }
}

bool TFusionHorarios::Recargar() {
  // The merged model is read back as a document: what the reader repairs in
  // a document it reads (a teacher without department, grid characters,
  // the switches the data imply) is repaired here as well, and a model the
  // reader would refuse is not left as the document.
  const std::string imagen = shell::ImagenDocumento();
  TDocumentoLeido leido;
  std::string motivo;
  const shell::TResultadoLectura r = shell::AnalizarDocumento(imagen, leido, motivo);
  if (r != shell::TResultadoLectura::Correcto) {
    Incompatible(motivo);
    return false;
  }
  shell::CargarDocumento(leido);
  for (std::string& quitada : leido.quitadas) Anotar(std::move(quitada));
  return true;
}

}  // namespace interchange
