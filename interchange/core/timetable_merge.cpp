#include "interchange/core/timetable_merge.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "database/core/error_table.h"
#include "model/connection_layout.h"
#include "model/data_preparation.h"
#include "model/lookups.h"
#include "model/manual_edit.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/translation.h"

namespace interchange {

using namespace model;
using shell::TDocumentoLeido;

namespace {

// Positions of the header values the merge uses.
enum : int {
  HDias = 0, HHoras = 1, HUltimaSesion = 8, HCorte1 = 10, HMaxHoras = 16, HMinHoras, HMediasHoras, HMitadHora,
  HVistaPrGrAs, HProfIndet, HAulaIndet, HConexFlex, HMacros, HNoNuevos, HAulasAlt = 27, HDosMarcos
};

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

}  // namespace

TFusionHorarios::TFusionHorarios() {
  std::fill(std::begin(ConexionUsada), std::end(ConexionUsada), -1);
  std::fill(std::begin(ConexionNueva), std::end(ConexionNueva), -1);
}

// ---------------------------------------------------------------------------
// Page 2: the probe and the combined day.

int TFusionHorarios::LeerCabeceraHorario(const std::string& ruta, int& horas) {
  return LeerCabeceraHorario(platform::readWholeFile(ruta), ruta, horas);
}

int TFusionHorarios::LeerCabeceraHorario(const std::optional<std::string>& datos, const std::string& ruta,
                                         int& horas) {
  horas = 0;
  if (!datos) {
    NoAbre(ruta);
    return 0;
  }
  TDocumentoLeido doc;
  if (!Analizar(*datos, doc, ruta)) return 0;
  if (doc.version < 'I') {
    Incompatible(platform::fileNameOf(ruta));
    return 0;
  }
  horas = doc.valores[HHoras];
  return 1;
}

bool TFusionHorarios::ProbarHorarios(const std::string& ruta1, const std::string& ruta2) {
  HorariosLeidos = ComienzoHorario2 = ComienzoHorario1 = HorasHorario2 = HorasHorario1 = 0;
  int horas = 0;
  bool aceptados = true;
  if (LeerCabeceraHorario(ruta1, horas)) {
    HorasHorario1 = horas;
    ComienzoHorario1 = 1;
    HorariosLeidos = 1;
  } else {
    aceptados = false;
  }
  if (LeerCabeceraHorario(ruta2, horas)) {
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
  return FundirImagenes(platform::readWholeFile(ruta1), platform::readWholeFile(ruta2), ruta1, ruta2);
}

bool TFusionHorarios::LeerArchivo(const std::optional<std::string>& datos, const std::string& ruta, int n,
                                  TDocumentoLeido& doc) {
  if (!datos) {
    NoAbre(ruta);
    return false;
  }
  if (!Analizar(*datos, doc, ruta)) return false;
  // Only versions whose data the merge can carry whole; a first timetable
  // must hold sessions.
  if (doc.version < 'M') {
    Incompatible(platform::fileNameOf(ruta) + ": versión " + std::string(1, doc.version));
    return false;
  }
  if (n == 0 && doc.valores[HUltimaSesion] == 0) {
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

int TFusionHorarios::FundirImagenes(const std::optional<std::string>& datos1,
                                    const std::optional<std::string>& datos2, const std::string& ruta1,
                                    const std::string& ruta2) {
  SesionesDescartadas = TextosDescartados = 0;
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

  auto& ui = platform::ui();
  ui.setBusyCursor(true);
  VaciarModelo();
  FundirArchivo(docs[0], 0);
  FundirArchivo(docs[1], 1);
  Terminar();
  ui.setProgress(0, 0);
  ui.setStatusText(0, "");
  ui.setBusyCursor(false);

  if (SesionesDescartadas > 0 || TextosDescartados > 0) {
    const char* defecto =
        "No se han incorporado %d sesiones y %d textos libres que hacen referencia a datos que no están en los "
        "horarios.";
    shell::MostrarAtencion(shell::FormatearTexto(
        shell::TraducirTexto("SFusionDescartadas", defecto), defecto,
        {static_cast<long long>(SesionesDescartadas), static_cast<long long>(TextosDescartados)}));
  }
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
  // Cut hours move with their timetable; those past the combined day go.
  for (int k = 0; k < NumCortes; ++k) {
    const long long corte = v[HCorte1 + k] > 0 ? static_cast<long long>(v[HCorte1 + k]) + desplazamiento : 0;
    if (corte > 0 && corte < NumHoras) cortes_.push_back(static_cast<int>(corte));
  }
  MaxHorasDia = n == 0 ? v[HMaxHoras] : std::max(MaxHorasDia, v[HMaxHoras]);
  MinHorasDia = n == 0 ? v[HMinHoras] : std::min(MinHorasDia, v[HMinHoras]);
  // Switches either file has set stay set.
  const std::pair<int*, int> opciones[] = {
      {&MediasHoras, v[HMediasHoras]},     {&shell::SesionesEnMitadHora, v[HMitadHora]},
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
  FundirLineas(d, n);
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
  const std::vector<TRecurso>& origen = t == FusionGrupos ? d.grupos : t == FusionProfesores ? d.profesores : d.aulas;
  std::unordered_map<std::string, int> anteriores;
  for (int i = 0; i < num; ++i)
    if (tabla[i].Id != SinValor) anteriores.emplace(Texto(tabla[i].ABREV), i);
  const int dias = std::min(d.valores[HDias], NumDias), h = d.valores[HHoras];
  const int desplazamiento = 2 * (Comienzo(n) - 1);
  std::vector<int>& mapa = MapaFusion[n][t];
  mapa.assign(origen.size(), -1);
  for (size_t i = 0; i < origen.size(); ++i) {
    const TRecurso& x = origen[i];
    if (!x.ABREV[0]) continue;
    if (auto it = anteriores.find(Texto(x.ABREV)); it != anteriores.end()) {
      mapa[i] = it->second;
      continue;
    }
    const int k = num++;
    TRecurso& r = tabla[k];
    int* ocupacion = r.Ocupacion;
    r = x;
    r.Ocupacion = ocupacion;
    r.Id = k;
    std::memset(r.Cuadro, '.', sizeof r.Cuadro);
    for (int dia = 0; dia < dias; ++dia)
      for (int franja = 0; franja < 2 * h; ++franja) {
        const long long destino = franja + static_cast<long long>(desplazamiento);
        if (destino < 2 * NumHoras)
          r.Cuadro[dia * 2 * NumHoras + destino] = CaracterCuadro(x.Cuadro[dia * 2 * h + franja], t == FusionAulas);
      }
    MoverCodigos(r.CodigosPref, desplazamiento);
    mapa[i] = k;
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
  const int dias = std::min(d.valores[HDias], NumDias), h = d.valores[HHoras];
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
    // A line the first timetable already has stands for this one.
    if (auto it = anteriores.find(clave); it != anteriores.end()) {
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
    for (int dia = 0; dia < dias; ++dia)
      for (int franja = 0; franja < 2 * h; ++franja) {
        const long long destino = franja + static_cast<long long>(desplazamiento);
        if (destino < 2 * NumHoras) l.Cuadro[dia * 2 * NumHoras + destino] = CaracterCuadro(x.Cuadro[dia * 2 * h + franja], false);
      }
    MoverCodigos(l.CodigosPref, desplazamiento);
    l.NCON = RenumerarConexion(x.NCON, n);
    l.NCONFLEX = RenumerarConexion(x.NCONFLEX, n);
    mapa[i] = k;
  }
}

void TFusionHorarios::FundirFilasAsig(const TDocumentoLeido& d, int n) {
  // Teacher- and department-subject rows alike: subject and teachers looked
  // up again by abbreviation; under the duplicate condition a row with the
  // subject, level and course of an earlier row is not added again.
  auto fundir = [&](auto* tabla, int& num, int capacidad, const auto& origen) {
    std::unordered_map<std::string, int> anteriores;
    auto clave = [](int asig, const auto& x) { return std::to_string(asig) + '\x01' + Texto(x.NIVEL) + '\x01' + Texto(x.CURSO); };
    if (Duplicados())
      for (int i = 0; i < num; ++i)
        if (tabla[i].Id != SinValor) anteriores.emplace(clave(tabla[i].IndNombreAsig, tabla[i]), i);
    for (const auto& x : origen) {
      if (!x.ASIG[0] || num >= capacidad) continue;
      const int asig = BuscarNombreAsig(x.ASIG, -1);
      if (anteriores.count(clave(asig, x))) continue;
      auto& fila = tabla[num];
      fila = x;
      fila.Id = num;
      fila.IndNombreAsig = asig;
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
  for (int s = 0; s < total; ++s) {
    if (nuevo[s] < 0) continue;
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
    if (x.Longitud == 1) MediasHoras = 1;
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
    // A text past the combined day is dropped with its hour.
    if (celda < 0 || NumTextosLibres >= MaxTextosLibres) continue;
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

void TFusionHorarios::Terminar() {
  UltimaSesion = std::max(0, sesionesTomadas_ - 1);
  // The cuts of both timetables, in order, as many as the day holds.
  std::sort(cortes_.begin(), cortes_.end());
  cortes_.erase(std::unique(cortes_.begin(), cortes_.end()), cortes_.end());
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
  if (ComprobarMediasHoras()) MediasHoras = 1;
  ConstruirConexiones();
  PrepararDatosActivo = 1;
  PrepararDatos();
  ColocarSesiones();
  shell::RellenarTablasDocumento();
}

void TFusionHorarios::ColocarSesiones() {
  // From the last session down, each ring that has a member with a line and
  // a cell inside the grid is placed at its anchor's cell; a ring that meets
  // another in a group, teacher or room stays unplaced.
  const int celdasRejilla = 2 * NumDias * NumHoras;
  std::vector<char> visto(static_cast<size_t>(UltimaSesion) + 1, 0);
  for (int s = std::min(UltimaSesion, sesionesTomadas_ - 1); s >= 0; --s) {
    if (visto[s]) continue;
    bool colocable = false;
    int m = s;
    do {
      visto[m] = 1;
      const int celda = celdasSesiones_[m];
      if (Sesiones[m].Linea < MaxLineasAsig && celda >= 0 && celda < celdasRejilla) colocable = true;
      m = Sesiones[m].Siguiente;
    } while (m != s);
    if (!colocable) continue;
    const int ancla = BuscarPrimerMiembro(s);
    ColocarSesion(ancla, celdasSesiones_[ancla]);
  }
  // The rows of teachers chosen for indeterminate lines, counted afresh.
  for (int r = 0; r < MaxAsigProf; ++r) std::memset(AsigProfs[r].Usos, 0, sizeof AsigProfs[r].Usos);
  for (int s = 0; s <= UltimaSesion; ++s) AsignarFilaAsigProf(s);
}

}  // namespace interchange
