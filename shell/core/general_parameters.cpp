#include "shell/core/general_parameters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/core/data_module_core.h"
#include "database/core/error_table.h"
#include "model/data_preparation.h"
#include "model/occupancy_snapshot.h"
#include "model/rings.h"
#include "model/session_agreement.h"
#include "model/session_creation.h"
#include "model/session_regeneration.h"
#include "model/session_text.h"
#include "model/free_texts.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "services/document_flags.h"
#include "services/translation.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/grid_shape.h"
#include "shell/core/settings_file.h"
#include "shell/core/time_frame_validation.h"

namespace shell {

using namespace model;

namespace {

bool TieneCodigos(const char* codigos) { return codigos[0] != 0; }

int AulasConNombre(const TLineaAsig& l) {
  int n = 0;
  for (const auto& aula : l.AULA)
    if (aula[0]) ++n;
  return n;
}

// The texts of the error table's rows, each followed by a line feed.
std::string TextosErrores() {
  std::string texto;
  if (!database::ModuloDatos) return texto;
  platform::DbfCursor& c = database::ModuloDatos->TablaErrores;
  if (!c.isOpen()) return texto;
  for (c.first(); !c.eof(); c.next()) {
    const std::string fila = c.text("TEXTO");
    if (!fila.empty()) texto += fila + "\n";
  }
  return texto;
}

// Whether a placed session lies outside a grid of dias days of horas hours.
bool FueraDeRejilla(const TSesion& s, int dias, int horas) {
  return s.Celda != NoColocada && (DiaDeCelda(s.Celda) >= dias || FranjaDeCelda(s.Celda) >= 2 * horas);
}

}  // namespace

TEntradasParametros LeerParametros() {
  TEntradasParametros e;
  e.Dias = NumDias;
  e.Horas = NumHoras;
  for (int i = 0; i < NumCortes; ++i) e.Cortes[i] = Cortes[i];
  e.MaxHoras = MaxHorasDia;
  e.MinHoras = MinHorasDia;
  e.MediasHoras = MediasHoras != 0;
  e.PrGrAs = VistaPrGrAs != 0;
  e.ProfIndet = ProfIndeterminado != 0;
  e.AulaIndet = AulaIndeterminada != 0;
  e.AulasAlter = AulasAlternativas != 0;
  e.ConexFlex = ConexFlexibles != 0;
  e.MacrosPref = MacrosPreferencias != 0;
  e.NoNuevosNombres = NoNuevosNombres != 0;
  e.UsarBandas = DosMarcos != 0;
  std::memcpy(e.Franjas, FranjasMarco, sizeof e.Franjas);
  std::memcpy(e.Codigos, CodigosCelda, sizeof e.Codigos);
  // Hours the tables do not hold yet are shown continuing the day.
  ContinuarFranjas(e.Franjas, HorasFranjas, NumHoras, MediasHoras != 0);
  return e;
}

bool GrupoEnMarco1() {
  for (int i = 0; i < NumGrupos; ++i)
    if (Grupos[i].Id != SinValor && Grupos[i].BANDAH > 0) return true;
  return false;
}

namespace {

// The period tables, hours, half-hour mode and frames in force, put back
// when it goes unless kept.
class MarcosGuardados {
 public:
  MarcosGuardados() { std::memcpy(franjas_, FranjasMarco, sizeof franjas_); }
  ~MarcosGuardados() {
    if (conservar_) return;
    std::memcpy(FranjasMarco, franjas_, sizeof franjas_);
    NumHoras = horas_;
    MediasHoras = medias_;
    DosMarcos = dos_;
  }
  MarcosGuardados(const MarcosGuardados&) = delete;
  MarcosGuardados& operator=(const MarcosGuardados&) = delete;
  void Conservar() { conservar_ = true; }

 private:
  TFranjaMarco franjas_[NumMarcos][FranjasPorMarco];
  int horas_ = NumHoras, medias_ = MediasHoras, dos_ = DosMarcos;
  bool conservar_ = false;
};

// The period tables of e validated as they would stand in a grid of e's
// hours; the model's own tables are left as they were. Returns the
// problems' texts, empty when there are none.
std::string ProblemasMarcos(const TEntradasParametros& e) {
  const MarcosGuardados guardado;
  std::memcpy(FranjasMarco, e.Franjas, sizeof e.Franjas);
  NumHoras = e.Horas;
  MediasHoras = e.MediasHoras;
  DosMarcos = e.UsarBandas;
  CalcularMinutosFranjas();
  database::VaciarErrores();
  editors::ValidarMarcosHorarios();
  if (!database::HayErrores) return {};
  const std::string textos = TextosErrores();
  // Without an error table the problem is still said.
  return textos.empty() ? TraducirTexto("SErrMarcos", "EN MARCOS HORARIOS") : textos;
}

// Half-hour mode switched with a timetable in memory: its sessions are
// rebuilt at once in the new unit, by the mode medias, the period tables
// franjas and the frames dosMarcos sets (or, the unit kept, by new tables
// or frames). The rebuild turns each old ring into the records the same
// data make now (each whole-hour record into its two halves, each ring
// that fills whole hours joined back, AjustarRegistrosMedias), lays each
// connection out as it was, its columns gone over to the new unit
// (RestaurarDistribucion), and carries its placement over. Left to the next
// rebuild of the views, the mode and the records disagreed until then, and
// whatever ran meanwhile read the records in the wrong unit: a save wrote
// half-hour records under a whole-hour header, a run or a paste laid a
// ring's members out at offsets of the other unit. False when the rebuild
// failed: the mode, tables, frames and sessions are then as they were. The
// rebuild warns of nothing; with salen, what it takes off is added to it,
// named as a message lists lessons (LeccionEnMensaje, their length in the
// unit they were built in, with the subject, group, teacher and room their
// line gives them now), and with lineas, the line of each.
bool RehacerSesionesEnUnidad(const TFranjaMarco (&franjas)[NumMarcos][FranjasPorMarco], bool medias, bool dosMarcos,
                             std::vector<std::string>* salen = nullptr, std::vector<int>* lineas = nullptr) {
  if (!HaySolucion || UltimaSesion < 0) return true;
  const uint8_t preparar = PrepararDatosActivo;
  const int unidadVieja = 2 - MediasHoras;
  bool hecho = false;
  {
    MarcosGuardados guardado;
    std::memcpy(FranjasMarco, franjas, sizeof FranjasMarco);
    MediasHoras = medias;
    DosMarcos = dosMarcos;
    // The data are prepared again for the new unit: the connection grids
    // take its columns.
    PrepararDatosActivo = 1;
    // Sessions of the new unit that would pass the most a document holds
    // are known once the data are prepared for it: the switch is refused
    // then, before a rebuild that would check and order every line only to
    // fail (on the school at the format's limit, a thousand million
    // instructions). What the preparation wrote is put back.
    InstantaneaOcupacion preparadas;
    const bool tomada = preparadas.Tomar();
    if (tomada && PrepararDatos() && !CabenSesionesACrear()) {
      preparadas.Restaurar();
    } else {
      if (salen)
        hecho = RegenerarNombrandoQuitadas(*salen, [unidadVieja, lineas](const TSesion& x) {
          if (lineas) lineas->push_back(x.Linea);
          return LeccionEnMensaje(ConSusDatos(x), unidadVieja);
        });
      else
        hecho = RegenerarSesiones(false) == 1;
      // A rebuild that fails puts back what it found, which this
      // preparation wrote: what was there before it comes back too.
      if (hecho)
        guardado.Conservar();
      else if (tomada)
        preparadas.Restaurar();
    }
  }
  PrepararDatosActivo = preparar;
  if (!hecho) {
    // The frames' minutes and overlaps of the tables in force again.
    CalcularMinutosFranjas();
    CalcularSolapeFranjas();
  }
  return hecho;
}

// Whether the periods the sessions are placed by stand in the tables
// franjas as they do in force: the clock minutes of every row of the day's
// hours of both frames (each hour's in whole-hour mode, each half's in
// half-hour mode). A row's text, label and the rows past the day are not
// read by the placing.
bool MismosPeriodos(const TFranjaMarco (&franjas)[NumMarcos][FranjasPorMarco], bool medias) {
  const int franjasDia = std::min(2 * NumHoras, static_cast<int>(FranjasPorMarco));
  for (int f = 0; f < NumMarcos; ++f)
    for (int k = 0; k < franjasDia; k += medias ? 1 : 2) {
      TFranjaMarco nueva = franjas[f][k], vigente = FranjasMarco[f][k];
      NormalizarFranja(nueva);
      NormalizarFranja(vigente);
      if (nueva.MinutoInicio != vigente.MinutoInicio || nueva.MinutosDuracion != vigente.MinutosDuracion)
        return false;
    }
  return true;
}

// Whether the OK changes what the placed sessions stand by: the half-hour
// mode, the two frames, or, with two frames, the clock time of a period
// (frames that now overlap where they did not put a group, teacher or room
// in two places). With one frame a cell is the clock, and the period
// tables place nothing; the other values of the dialog move no session.
bool CambiaColocacion(const TEntradasParametros& e) {
  if (e.MediasHoras != (MediasHoras != 0) || e.UsarBandas != (DosMarcos != 0)) return true;
  return DosMarcos && !MismosPeriodos(e.Franjas, e.MediasHoras);
}

// What keeps half-hour mode on (ComprobarMediasHoras' motivo 1 to 3), told
// to the user; a session on a half hour is named.
std::string TextoMediasHorasEnUso(int motivo, int sesion) {
  if (motivo == 1)
    return TextoDeMensaje("SAsigMediasHoras",
                          "Se ha encontrado alguna asignatura que utiliza medias horas.\n No se puede cambiar esta "
                          "opción.");
  if (motivo == 2)
    return TextoDeMensaje("SSesEnMedio",
                          "Se han encontrado sesiones puestas en medias horas.\n No se puede cambiar esta opción.") +
           "\n\n" + DescribirColocada(Sesiones[sesion]);
  return TextoDeMensaje("STextEnMedio",
                        "Se ha encontrado textos libres puestos en medias horas.\n No se puede cambiar esta opción.");
}

// Whether the sessions stand as the data build them by the period tables
// and frames of e, the unit kept (SesionesAlDiaConLosDatos: each placed
// ring where the judge lets it stand by them): a rebuild by them would take
// nothing off and move nothing, so none is made, and the tables and frames
// of e are put in force (on the 10,000-line school with two frames, an OK
// that only made frame 1's periods shorter rebuilt the sessions: 500
// million instructions, where this test costs 60). False with the tables
// and frames in force as they were.
bool AlDiaConMarcos(const TEntradasParametros& e) {
  {
    MarcosGuardados marcos;
    std::memcpy(FranjasMarco, e.Franjas, sizeof FranjasMarco);
    DosMarcos = e.UsarBandas;
    CalcularMinutosFranjas();
    CalcularSolapeFranjas();
    if (SesionesAlDiaConLosDatos()) {
      marcos.Conservar();
      return true;
    }
  }
  // The frames' minutes and overlaps of the tables in force again.
  CalcularMinutosFranjas();
  CalcularSolapeFranjas();
  return false;
}

// The half-hour mode, period tables and frames of e applied at the OK to a
// timetable in memory, as one step with them (CambiaColocacion): the
// sessions are rebuilt by them (not when the unit is kept and they stand
// by them already, AlDiaConMarcos), and when that takes lessons off, each is
// named before anything is kept, as the change viewer names a lesson, and
// the user answers Aceptar or Cancelar. Sessions that do not stand as the
// data now build them (a teacher changed on a line and no rebuild since)
// are rebuilt over the data first, with the parameters in force, as a view
// would, and what that takes off is named apart (SDatosQuita), with the
// teacher the change gives it: the new parameters are not blamed for a
// lesson only the change of the data displaces. Half hours switched off
// are judged on those sessions (ComprobarMediasHoras): a change of the
// data may have taken off what lay on a half hour. ResultadoOK with the
// parameters' sessions kept; ResultadoCancelar with the sessions, the
// occupancy, the mode, the tables and the frames as they were, and e's
// mode and frames as they are in force: cancelled, refused (said) or the
// rebuild failed (said); ResultadoErroresDatos so, when the rebuild failed
// because its data check found errors in the data (said so, with where).
int AplicarASesiones(TEntradasParametros& e) {
  if (!HaySolucion || UltimaSesion < 0) return ResultadoOK;
  const bool cambiaUnidad = e.MediasHoras != (MediasHoras != 0);
  if (!cambiaUnidad && AlDiaConMarcos(e)) return ResultadoOK;
  CopiaSolucion copia;
  if (!copia.Tomar()) {
    MemoriaInsuficiente(cambiaUnidad ? "EN MEDIAS HORAS" : "EN MARCOS HORARIOS");
    return ResultadoCancelar;
  }
  bool mantener = false, porErrores = false;
  {
    MarcosGuardados marcos;
    std::vector<std::string> porDatos, salen;
    const bool reconstruir = !SesionesActualizadas && !SesionesAlDiaConLosDatos();
    if (reconstruir) {
      const int unidad = 2 - MediasHoras;
      RegenerarNombrandoQuitadas(porDatos,
                                 [unidad](const TSesion& x) { return LeccionEnMensaje(ConSusDatos(x), unidad); });
    }
    int sesion = -1;
    const int motivo = !e.MediasHoras && MediasHoras ? ComprobarMediasHoras(&sesion) : 0;
    if (motivo) {
      // Named as the data build it, before the copy comes back.
      const std::string texto = TextoMediasHorasEnUso(motivo, sesion);
      copia.Restaurar();
      MostrarAtencion(texto);
    } else if (!RehacerSesionesEnUnidad(e.Franjas, e.MediasHoras, e.UsarBandas, &salen)) {
      // A rebuild that fails puts back what it changed; the rebuild over the
      // data before it is undone here.
      if (reconstruir) copia.Restaurar();
      std::string texto =
          cambiaUnidad ? TextoDeMensaje("SMediasHorasSinSesiones",
                                        "No se han podido rehacer las sesiones con el cambio de medias horas.\n No "
                                        "se puede cambiar esta opción.")
                       : TextoDeMensaje("SMarcosSinSesiones",
                                        "No se han podido rehacer las sesiones con los nuevos marcos horarios.\n No "
                                        "se pueden cambiar.");
      // The data check of the rebuild found errors in the data: the user is
      // told so, and where they are.
      porErrores = database::HayErrores != 0;
      if (porErrores)
        texto += "\n" + TextoDeMensaje("SErroresDatosSesiones",
                                        "Se han encontrado errores en los datos: las sesiones no se pueden rehacer. "
                                        "Véalos en la lista de errores.");
      MostrarAtencion(texto);
    } else if (porDatos.empty() && salen.empty()) {
      mantener = true;
    } else {
      mantener = AceptarQuitadas(porDatos, "SParametrosQuita",
                                 "Con los nuevos parámetros estas sesiones no tienen sitio y se quitarán:%s", salen);
      if (!mantener) copia.Restaurar();
    }
    if (mantener) marcos.Conservar();
  }
  if (mantener) return ResultadoOK;
  // The frames' minutes and overlaps of the tables in force again.
  CalcularMinutosFranjas();
  CalcularSolapeFranjas();
  e.MediasHoras = MediasHoras != 0;
  e.UsarBandas = DosMarcos != 0;
  return porErrores ? ResultadoErroresDatos : ResultadoCancelar;
}

}  // namespace

int AceptarParametros(TEntradasParametros& e) {
  const int dias = e.Dias, horas = e.Horas;

  // 1. The cuts in use stand first.
  for (int i = 0; i + 1 < NumCortes; ++i)
    if (e.Cortes[i] == 0 && e.Cortes[i + 1] > 0) {
      MostrarAtencion(TextoDeMensaje("SCortesAcumulados", "Los cortes deben estar acumulados a la izquierda"));
      return ResultadoReintentar;
    }

  // 2. Half-hour mode cannot be left while data use half hours.
  if (!e.MediasHoras) {
    int sesion = -1;
    // The free texts that have lost their place go first, as the switch
    // would take them off.
    DepurarTextosLibres();
    int motivo = ComprobarMediasHoras(&sesion);
    // Sessions that a change of the data not yet rebuilt may move are
    // judged once the switch has rebuilt them over the data
    // (AplicarASesiones): a '½' taken out of a line leaves its old sessions
    // on half hours until then.
    if (motivo == 2 && MediasHoras && !SesionesActualizadas && !SesionesAlDiaConLosDatos()) motivo = 0;
    if (motivo) {
      MostrarAtencion(TextoMediasHorasEnUso(motivo, sesion));
      e.MediasHoras = true;
      return ResultadoCancelar;
    }
  }

  // Half-hour mode switched on splits each hour of the tables into two
  // halves of its own time (switched off, it joins them again), as the
  // dialog's box does while it is shown.
  if (e.MediasHoras != (MediasHoras != 0)) PartirHoras(e.Franjas, e.Horas, e.MediasHoras);

  // 3. The boxes that the data force on are ticked. The lines' rooms are
  // resolved as their preparation resolves them, the rooms indexed once
  // (a scan of the rooms for each line, twice, cost some 240 million
  // instructions at every OK on the 10,000-line school); the rooms' table
  // does not change at this OK.
  std::vector<int> aulas(static_cast<size_t>(std::max(NumLineasAsig, 0)));
  {
    ResolutorLineas resolutor;
    for (int i = 0; i < NumLineasAsig; ++i) aulas[static_cast<size_t>(i)] = resolutor.Aula(LineasAsig[i]);
  }
  for (int i = 0; i < NumLineasAsig; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (aulas[static_cast<size_t>(i)] == Variable) e.AulaIndet = true;
    if (l.IndProfesor == Variable) e.ProfIndet = true;
    if (l.NCONFLEX < Variable) e.ConexFlex = true;
  }
  if (GrupoEnMarco1()) e.UsarBandas = true;

  // 4. The period tables of the shape being set.
  if (const std::string problemas = ProblemasMarcos(e); !problemas.empty()) {
    MostrarAtencion(problemas);
    return ResultadoReintentar;
  }

  // 5. A smaller grid: the sessions it cannot hold go, with the rest of
  // their rings, when the user agrees; the question names each lesson that
  // goes.
  const bool nuevaForma = dias != NumDias || horas != NumHoras;
  bool quitar = false;
  if (nuevaForma && (dias < NumDias || horas < NumHoras)) {
    const auto fuera = [dias, horas](const TSesion& x) { return FueraDeRejilla(x, dias, horas); };
    const std::vector<std::string> salen = LeccionesQueSalen(fuera);
    quitar = std::any_of(Sesiones, Sesiones + UltimaSesion + 1, fuera);
    if (quitar) {
      const platform::Answer r = platform::ui().messageBox(
          TextoDeMensaje("SQuitarSesiones", "Se quitarán algunas sesiones.") + ListaAcotada(salen), TituloAtencion,
          platform::MessageIcon::Question, platform::Buttons::OkCancel);
      if (r != platform::Answer::Ok) return ResultadoCancelar;
    }
  }

  // The sessions of a timetable take the half-hour mode, period tables and
  // frames being set as one step with them; when they cannot, or the user
  // will not have the lessons that must leave go, nothing changes.
  if (CambiaColocacion(e))
    if (const int r = AplicarASesiones(e); r != ResultadoOK) return r;

  // 6. Every check passed: the values are stored.
  for (int i = 0; i < NumCortes; ++i) Cortes[i] = e.Cortes[i];
  MaxHorasDia = e.MaxHoras;
  MinHorasDia = e.MinHoras;
  MediasHoras = e.MediasHoras;
  VistaPrGrAs = e.PrGrAs;
  for (int i = 0; i < NumLineasAsig; ++i) LineasAsig[i].IndAula = aulas[static_cast<size_t>(i)];
  ProfIndeterminado = e.ProfIndet;
  AulaIndeterminada = e.AulaIndet;
  AulasAlternativas = e.AulasAlter;
  ConexFlexibles = e.ConexFlex;
  DosMarcos = e.UsarBandas;
  for (int i = 0; i < NumLineasAsig; ++i)
    if (AulasConNombre(LineasAsig[i]) > 1) AulasAlternativas = 1;
  // Preference macros, forced on by any preference code.
  MacrosPreferencias = e.MacrosPref;
  for (int i = 0; i < NumLineasAsig; ++i)
    if (TieneCodigos(LineasAsig[i].CodigosPref)) MacrosPreferencias = 1;
  for (int i = 0; i < NumProfesores; ++i)
    if (TieneCodigos(Profesores[i].CodigosPref)) MacrosPreferencias = 1;
  for (int i = 0; i < NumGrupos; ++i)
    if (TieneCodigos(Grupos[i].CodigosPref)) MacrosPreferencias = 1;
  for (int i = 0; i < NumAulas; ++i)
    if (TieneCodigos(Aulas[i].CodigosPref)) MacrosPreferencias = 1;
  NoNuevosNombres = e.NoNuevosNombres;
  std::memcpy(FranjasMarco, e.Franjas, sizeof e.Franjas);
  std::memcpy(CodigosCelda, e.Codigos, sizeof e.Codigos);
  CalcularTramos();

  // 7. A new shape: the sessions outside go, the grids are re-laid.
  if (nuevaForma) {
    if (quitar)
      for (int s = 0; s <= UltimaSesion; ++s)
        if (FueraDeRejilla(Sesiones[s], dias, horas)) QuitarSesion(s);
    Redimensionar(dias, horas);
    NumDias = dias;
    NumHoras = horas;
    CalcularTramos();
    ArchivoModificado = 1;
  }
  // The tables were validated for these hours; after a new shape the views
  // show every hour.
  HorasFranjas = NumHoras;
  if (nuevaForma) AjustarHorasVistas();

  // 8, 9. The data prepared for the grid in force and the period tables
  // checked again into the error table.
  database::VaciarErrores();
  PrepararDatos();
  editors::ValidarMarcosHorarios();
  if (database::HayErrores) {
    MostrarAtencion(TextosErrores());
    return ResultadoReintentar;
  }
  return ResultadoOK;
}

void AjustarHorasVistas() {
  for (TConfigVista* c : {&ConfigGrupo, &ConfigGrupos, &ConfigProfe, &ConfigProfes, &ConfigAula, &ConfigAulas}) {
    c->HoraDesde = 1;
    c->HoraHasta = NumHoras;
  }
  ContinuarFranjas(FranjasMarco, HorasFranjas, NumHoras, MediasHoras != 0);
  HorasConfiguracion = HorasFranjas = NumHoras;
}

namespace {

constexpr int UltimoMinuto = 99 * 60 + 59;  // the latest start "hh:mm" can hold

std::optional<int> Numero(const char* texto, int largo) {
  int valor = 0, cifras = 0;
  for (int i = 0; i < largo; ++i) {
    if (texto[i] == ' ') continue;
    if (texto[i] < '0' || texto[i] > '9') return std::nullopt;
    valor = valor * 10 + (texto[i] - '0');
    ++cifras;
  }
  if (cifras == 0) return std::nullopt;
  return valor;
}

// The start and length in minutes of a slot, from its texts; a missing or
// malformed start is none, a missing length is the hour it defaults to.
std::optional<int> Inicio(const TFranjaMarco& f) {
  if (f.Inicio.Longitud != 5 || f.Inicio.Texto[2] != ':') return std::nullopt;
  const auto hh = Numero(f.Inicio.Texto, 2), mm = Numero(f.Inicio.Texto + 3, 2);
  if (!hh || !mm) return std::nullopt;
  return *hh * 60 + *mm;
}

int Duracion(const TFranjaMarco& f) {
  const auto minutos = Numero(f.Duracion.Texto, std::min<int>(f.Duracion.Longitud, sizeof f.Duracion.Texto));
  return minutos && *minutos > 0 ? *minutos : 60;
}

// Where an hour of a frame ends: its first row's end, in half-hour mode also
// its second half's when that ends later; none when the hour has no start.
std::optional<int> FinDeHora(const TFranjaMarco* marco, int h, bool medias) {
  const auto inicio = Inicio(marco[2 * h]);
  if (!inicio) return std::nullopt;
  int fin = *inicio + Duracion(marco[2 * h]);
  if (const auto media = Inicio(marco[2 * h + 1]); medias && media) fin = std::max(fin, *media + Duracion(marco[2 * h + 1]));
  return fin;
}

void Poner(TFranjaMarco& f, int inicio, int duracion) {
  char texto[8];
  std::snprintf(texto, sizeof texto, "%02d:%02d", inicio / 60, inicio % 60);
  std::memcpy(f.Inicio.Texto, texto, sizeof f.Inicio.Texto);
  f.Inicio.Longitud = 5;
  const int n = std::snprintf(texto, sizeof texto, "%d", duracion);
  std::memset(f.Duracion.Texto, 0, sizeof f.Duracion.Texto);
  std::memcpy(f.Duracion.Texto, texto, static_cast<size_t>(n));
  f.Duracion.Longitud = static_cast<uint8_t>(n);
  f.MinutoInicio = inicio;
  f.MinutosDuracion = duracion;
}

}  // namespace

void ContinuarFranjas(TFranjaMarco (&franjas)[NumMarcos][FranjasPorMarco], int desde, int horas, bool medias) {
  horas = std::min(horas, FranjasPorMarco / 2);
  for (auto& marco : franjas)
    for (int h = std::max(desde, 1); h < horas; ++h) {
      TFranjaMarco &entera = marco[2 * h], &media = marco[2 * h + 1];
      const TFranjaMarco &anterior = marco[2 * h - 2], &mediaAnterior = marco[2 * h - 1];
      const auto inicioAnterior = Inicio(anterior);
      const auto finAnterior = FinDeHora(marco, h - 1, medias);
      if (!inicioAnterior || !finAnterior) break;  // nothing to continue from
      const int duracion = Duracion(anterior);
      const int fin = *finAnterior;
      const auto inicioMediaAnterior = Inicio(mediaAnterior);
      const auto inicio = Inicio(entera), inicioMedia = Inicio(media);
      const bool sigue = inicio && *inicio >= fin &&
                         (!medias || (inicioMedia && *inicioMedia >= *inicio + Duracion(entera)));
      if (sigue) continue;
      // The half keeps its place within the hour when the hour before had one.
      const int desplazamiento = inicioMediaAnterior && *inicioMediaAnterior >= *inicioAnterior
                                     ? *inicioMediaAnterior - *inicioAnterior
                                     : duracion / 2;
      const int duracionMedia = inicioMediaAnterior ? Duracion(mediaAnterior) : std::max(duracion / 2, 1);
      if (fin + desplazamiento > UltimoMinuto) break;
      Poner(entera, fin, duracion);
      Poner(media, fin + desplazamiento, duracionMedia);
    }
}

void PartirHoras(TFranjaMarco (&franjas)[NumMarcos][FranjasPorMarco], int horas, bool medias) {
  horas = std::min(horas, FranjasPorMarco / 2);
  for (auto& marco : franjas)
    for (int h = 0; h < horas; ++h) {
      TFranjaMarco &entera = marco[2 * h], &media = marco[2 * h + 1];
      const auto inicio = Inicio(entera), inicioMedia = Inicio(media);
      if (!inicio) continue;
      const int duracion = Duracion(entera);
      if (medias) {
        if ((inicioMedia && *inicioMedia >= *inicio + duracion) || duracion < 2) continue;
        const int primera = duracion / 2;
        Poner(entera, *inicio, primera);
        Poner(media, *inicio + primera, duracion - primera);
      } else if (inicioMedia && *inicioMedia == *inicio + duracion) {
        Poner(entera, *inicio, duracion + Duracion(media));
      }
    }
}

bool FijarMediasHoras(bool medias, bool preguntar) {
  const bool cambia = medias != (MediasHoras != 0);
  if (!cambia && SesionesEnUnidad()) return true;
  TFranjaMarco franjas[NumMarcos][FranjasPorMarco];
  std::memcpy(franjas, FranjasMarco, sizeof franjas);
  if (cambia) PartirHoras(franjas, NumHoras, medias);
  // The solution as it stands, for Cancelar at the question.
  const bool conPregunta = preguntar && HaySolucion && UltimaSesion >= 0;
  CopiaSolucion copia;
  if (conPregunta && !copia.Tomar()) {
    MemoriaInsuficiente("EN MEDIAS HORAS");
    return false;
  }
  bool mantener = false, avisar = false;
  std::vector<std::string> salen;
  {
    MarcosGuardados marcos;
    std::vector<int> lineas;
    mantener = RehacerSesionesEnUnidad(franjas, medias, DosMarcos != 0, conPregunta ? &salen : nullptr, &lineas);
    // The lessons of the lines that hold '½' go as any lesson goes whose
    // line the user changed: the user is told afterwards, as a view's
    // rebuild tells it. A lesson of another line (a connection's block with
    // a gap, which lasts another time in half hours) is one the user did
    // not touch: every lesson the switch takes off is named first, as a
    // change of the data takes it off, and Cancelar leaves everything as it
    // was.
    const bool otras = std::any_of(lineas.begin(), lineas.end(), [](int l) {
      const TLineaAsig* linea = AccederLineaAsig(l);
      return !linea || !LineaUsaMediasHoras(*linea);
    });
    if (mantener && otras) {
      mantener = AceptarQuitadas(salen, "SParametrosQuita",
                                 "Con los nuevos parámetros estas sesiones no tienen sitio y se quitarán:%s", {});
      if (!mantener) copia.Restaurar();
    } else {
      avisar = !salen.empty();
    }
    if (mantener) marcos.Conservar();
  }
  if (mantener) {
    std::memcpy(FranjasMarco, franjas, sizeof franjas);
    MediasHoras = medias;
  }
  CalcularMinutosFranjas();
  CalcularSolapeFranjas();
  if (mantener && avisar) AvisarQuitadasPorDatos(salen);
  return mantener;
}

namespace {

// Row origen's text and times into row destino, which keeps its label.
void CopiarFila(TFranjaMarco& destino, const TFranjaMarco& origen) {
  char etiqueta[sizeof destino.Etiqueta];
  std::memcpy(etiqueta, destino.Etiqueta, sizeof etiqueta);
  destino = origen;
  std::memcpy(destino.Etiqueta, etiqueta, sizeof etiqueta);
}

// Row origen's times into row destino, which keeps its label and loses its
// text.
void CopiarHorario(TFranjaMarco& destino, const TFranjaMarco& origen) {
  CopiarFila(destino, TFranjaMarco{});
  destino.Inicio = origen.Inicio;
  destino.Duracion = origen.Duracion;
  destino.MinutoInicio = origen.MinutoInicio;
  destino.MinutosDuracion = origen.MinutosDuracion;
}

// The rows from desde on move later by minutos (earlier when negative); a
// row without a start, or one that would leave the day's range, stays.
void Desplazar(TFranjaMarco* marco, int desde, int minutos) {
  if (minutos == 0) return;
  for (int k = desde; k < FranjasPorMarco; ++k) {
    const auto inicio = Inicio(marco[k]);
    if (inicio && *inicio + minutos >= 0 && *inicio + minutos <= UltimoMinuto)
      Poner(marco[k], *inicio + minutos, Duracion(marco[k]));
  }
}

// A period by the clock, [Desde, Hasta) in minutes of the day.
struct TPeriodo {
  int Desde = 0, Hasta = 0;
};

// The periods of hours desde .. hasta - 1 of a frame as the occupancy judge
// takes them: each hour's row in whole-hour mode, each half's row in
// half-hour mode. Rows without a start are left out.
std::vector<TPeriodo> PeriodosDeHoras(const TFranjaMarco* marco, int desde, int hasta, bool medias) {
  std::vector<TPeriodo> periodos;
  for (int k = 2 * desde; k < 2 * hasta && k < FranjasPorMarco; k += medias ? 1 : 2)
    if (const auto inicio = Inicio(marco[k])) periodos.push_back({*inicio, *inicio + Duracion(marco[k])});
  return periodos;
}

}  // namespace

void InsertarHoraFranjas(TFranjaMarco (&franjas)[NumMarcos][FranjasPorMarco], int a, int horas, bool medias,
                         bool dosMarcos) {
  if (a < 0 || 2 * a + 1 >= FranjasPorMarco) return;
  horas = std::clamp(horas, 0, FranjasPorMarco / 2);
  const int marcos = dosMarcos ? NumMarcos : 1;
  // The periods that hold sessions, as they stand: those of the hours
  // before the new one keep their times, those from hour a on move.
  std::vector<TPeriodo> quedan[NumMarcos], mueven[NumMarcos];
  for (int f = 0; f < NumMarcos; ++f) {
    quedan[f] = PeriodosDeHoras(franjas[f], 0, std::min(a, horas), medias);
    mueven[f] = PeriodosDeHoras(franjas[f], a, horas, medias);
  }
  for (auto& marco : franjas) {
    for (int k = FranjasPorMarco - 1; k >= 2 * a + 2; --k) CopiarFila(marco[k], marco[k - 2]);
    // The new hour takes the times of hour a, whose place it takes; after
    // the last hour it continues the day.
    for (int k : {2 * a, 2 * a + 1})
      if (a < horas)
        CopiarHorario(marco[k], marco[k + 2]);
      else
        CopiarFila(marco[k], TFranjaMarco{});
  }
  // A copied hour that does not follow the hour before it (an overlap left
  // in the table), like a new last hour, continues the day from that hour.
  if (a > 0) ContinuarFranjas(franjas, a, a + 1, medias);

  // Each frame's later rows must come after its new hour.
  int retraso[NumMarcos] = {};
  for (int f = 0; f < NumMarcos; ++f) {
    const auto fin = FinDeHora(franjas[f], a, medias);
    const auto inicio = 2 * a + 2 < FranjasPorMarco ? Inicio(franjas[f][2 * a + 2]) : std::nullopt;
    if (fin && inicio) retraso[f] = std::max(*fin - *inicio, 0);
  }
  // The frames in use share one delay, so their later periods keep how they
  // overlap each other. A later period of one frame that ended before a
  // period of the other frame's earlier hours began must not land on it: the
  // delay grows until it lands past it.
  int comun = 0;
  for (int f = 0; f < marcos; ++f) comun = std::max(comun, retraso[f]);
  for (bool crece = true; crece;) {
    crece = false;
    for (int f = 0; f < marcos; ++f)
      for (int g = 0; g < marcos; ++g) {
        if (f == g) continue;
        for (const TPeriodo& m : mueven[f])
          for (const TPeriodo& u : quedan[g])
            if (m.Hasta <= u.Desde && m.Desde + comun < u.Hasta && m.Hasta + comun > u.Desde) {
              comun = u.Hasta - m.Desde;
              crece = true;
            }
      }
  }
  for (int f = 0; f < NumMarcos; ++f) Desplazar(franjas[f], 2 * a + 2, f < marcos ? comun : retraso[f]);
}

namespace {

// The advance EliminarHoraFranjas gives each frame when no other is asked
// for: the time from the deleted hour's start to the next hour's start, the
// frames in use taking the least of theirs.
void AdelantosPorDefecto(const TFranjaMarco (&franjas)[NumMarcos][FranjasPorMarco], int a, int marcos,
                         int (&adelanto)[NumMarcos], std::optional<int>& comun) {
  for (int f = 0; f < NumMarcos; ++f) {
    adelanto[f] = 0;
    const auto borrada = Inicio(franjas[f][2 * a]);
    const auto siguiente = 2 * a + 2 < FranjasPorMarco ? Inicio(franjas[f][2 * a + 2]) : std::nullopt;
    if (!borrada || !siguiente) continue;
    adelanto[f] = std::max(*siguiente - *borrada, 0);
    if (f < marcos) comun = std::min(comun.value_or(adelanto[f]), adelanto[f]);
  }
}

}  // namespace

std::vector<int> AdelantosEliminarHora(const TFranjaMarco (&franjas)[NumMarcos][FranjasPorMarco], int a, int horas,
                                       bool medias, bool dosMarcos) {
  if (a < 0 || 2 * a + 1 >= FranjasPorMarco) return {0};
  horas = std::clamp(horas, 0, FranjasPorMarco / 2);
  const int marcos = dosMarcos ? NumMarcos : 1;
  int adelanto[NumMarcos];
  std::optional<int> comun;
  AdelantosPorDefecto(franjas, a, marcos, adelanto, comun);
  const int mayor = comun.value_or(0);
  std::vector<int> v{mayor, 0};
  // Between two of these times no later period starts or stops meeting a
  // period of the other frame's earlier hours, so nothing the judge weighs
  // changes: the largest advance that keeps every ring in its place is one
  // of them, or the minute before one.
  auto anotar = [&](int t) {
    for (int x : {t, t - 1})
      if (x > 0 && x < mayor) v.push_back(x);
  };
  for (int f = 0; f < marcos; ++f)
    for (int g = 0; g < marcos; ++g) {
      if (f == g) continue;
      for (const TPeriodo& m : PeriodosDeHoras(franjas[f], a + 1, horas, medias))
        for (const TPeriodo& u : PeriodosDeHoras(franjas[g], 0, std::min(a, horas), medias)) {
          anotar(m.Desde - u.Hasta);
          anotar(m.Hasta - u.Desde);
        }
    }
  std::sort(v.begin(), v.end(), std::greater<>());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

void EliminarHoraFranjas(TFranjaMarco (&franjas)[NumMarcos][FranjasPorMarco], int a, bool dosMarcos,
                         std::optional<int> adelantoComun) {
  if (a < 0 || 2 * a + 1 >= FranjasPorMarco) return;
  const int marcos = dosMarcos ? NumMarcos : 1;
  // The hour after the deleted one takes its place: each frame's later rows
  // move up by the time from the deleted hour's start to the next hour's
  // start. The frames in use move by the least of those times, together, so
  // their later periods keep how they overlap; after a new hour that is the
  // delay it gave them, and every time comes back.
  int adelanto[NumMarcos];
  std::optional<int> comun;
  AdelantosPorDefecto(franjas, a, marcos, adelanto, comun);
  if (adelantoComun) comun = std::clamp(*adelantoComun, 0, comun.value_or(0));
  for (int f = 0; f < NumMarcos; ++f) {
    TFranjaMarco* marco = franjas[f];
    for (int k = 2 * a; k + 2 < FranjasPorMarco; ++k) CopiarFila(marco[k], marco[k + 2]);
    Desplazar(marco, 2 * a, -(f < marcos ? comun.value_or(0) : adelanto[f]));
  }
}

void CubrirFormaDocumento() {
  for (TConfigVista* c : {&ConfigGrupo, &ConfigGrupos, &ConfigProfe, &ConfigProfes, &ConfigAula, &ConfigAulas}) {
    if (c->HoraHasta >= HorasConfiguracion || c->HoraHasta > NumHoras || c->HoraHasta < 1) c->HoraHasta = NumHoras;
    c->HoraDesde = std::clamp(c->HoraDesde, 1, c->HoraHasta);
  }
  ContinuarFranjas(FranjasMarco, HorasFranjas, NumHoras, MediasHoras != 0);
  HorasConfiguracion = HorasFranjas = NumHoras;
}

void RejillaHorariaPorDefecto() {
  FijarFranjasPorDefecto();
  FijarCodigosCeldaPorDefecto();
  for (TConfigVista* c : {&ConfigGrupo, &ConfigGrupos, &ConfigProfe, &ConfigProfes, &ConfigAula, &ConfigAulas}) {
    c->HoraDesde = 1;
    c->HoraHasta = NumHoras;
  }
  HorasConfiguracion = NumHoras;
  PartirHoras(FranjasMarco, NumHoras, MediasHoras != 0);
}

}  // namespace shell
