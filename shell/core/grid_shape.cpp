#include "shell/core/grid_shape.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "model/availability.h"
#include "model/clock_occupancy.h"
#include "model/data_preparation.h"
#include "model/manual_edit.h"
#include "model/occupancy_snapshot.h"
#include "model/records.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_agreement.h"
#include "model/session_regeneration.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/kept_memory.h"
#include "platform/core/ui_services.h"
#include "services/document_flags.h"
#include "services/translation.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"

namespace shell {

using namespace model;

namespace {

// Where the cell of old day d and half hour k goes in the new shape: a cell
// of the new grid, or -1 when it falls outside it (dropped).
using Mapa = std::function<int(int d, int k)>;

// A cell of the old shape through the map; -1 stays -1, and so does a cell
// outside the old grid.
int MoverCelda(int celda, const Mapa& mapa) {
  if (celda < 0) return -1;
  const int d = celda / (2 * NumHoras), k = celda % (2 * NumHoras);
  if (d >= NumDias) return -1;
  const int nueva = mapa(d, k);
  return nueva >= 0 && nueva < CeldasPorCapa ? nueva : -1;
}

// Where each cell of the old grid goes (MoverCelda), worked out once for
// all the grids a structure edit re-lays: as runs of consecutive old cells
// that go to consecutive new cells (a day's cells before and after a new or
// deleted hour), so that a grid is re-laid a run at a time.
struct Tramo {
  int desde, hasta, cuantas;
};
using Destinos = std::vector<Tramo>;
Destinos DestinosDe(const Mapa& mapa) {
  Destinos tramos;
  const int celdas = std::min(2 * NumDias * NumHoras, CeldasPorCapa);
  for (int c = 0; c < celdas; ++c) {
    const int destino = MoverCelda(c, mapa);
    if (destino < 0) continue;
    if (!tramos.empty() && tramos.back().desde + tramos.back().cuantas == c &&
        tramos.back().hasta + tramos.back().cuantas == destino)
      ++tramos.back().cuantas;
    else
      tramos.push_back({c, destino, 1});
  }
  return tramos;
}

// A grid is re-laid through a copy: cells that no old cell reaches are free.
void MoverCuadro(char* cuadro, const Destinos& destinos) {
  char viejo[CeldasPorCapa];
  std::memcpy(viejo, cuadro, sizeof viejo);
  std::memset(cuadro, CarLibre, CeldasPorCapa);
  for (const Tramo& t : destinos) std::memcpy(cuadro + t.hasta, viejo + t.desde, static_cast<size_t>(t.cuantas));
}

// The same for every layer of an occupancy; new cells are free. A layer
// with every cell free stays so, and is left unwritten: a room's layers
// past its capacity never hold a lesson (at the format's limits, 11 MB of
// the 15.5 MB of occupancy).
void MoverOcupacion(int* ocupacion, int capas, const Destinos& destinos) {
  if (!ocupacion) return;
  thread_local std::vector<int> vieja;
  for (int capa = 0; capa < capas; ++capa) {
    int* const celdas = ocupacion + capa * CeldasPorCapa;
    if (CeldasLibres(celdas, CeldasPorCapa)) continue;
    vieja.assign(celdas, celdas + CeldasPorCapa);
    std::fill_n(celdas, CeldasPorCapa, CeldaLibre);
    for (const Tramo& t : destinos)
      std::memcpy(celdas + t.hasta, vieja.data() + t.desde, sizeof(int) * static_cast<size_t>(t.cuantas));
  }
}

// Every grid and occupancy of groups, teachers and rooms, and every subject
// line's grid.
void MoverCuadros(const Mapa& mapa) {
  const Destinos destinos = DestinosDe(mapa);
  for (int i = 0; i < NumGrupos; ++i) {
    MoverCuadro(Grupos[i].Cuadro, destinos);
    MoverOcupacion(PrepararOcupacion(&Grupos[i]), NumMarcos, destinos);
  }
  for (int i = 0; i < NumProfesores; ++i) {
    MoverCuadro(Profesores[i].Cuadro, destinos);
    MoverOcupacion(PrepararOcupacion(&Profesores[i]), NumMarcos, destinos);
  }
  for (int i = 0; i < NumAulas; ++i) {
    MoverCuadro(Aulas[i].Cuadro, destinos);
    MoverOcupacion(PrepararOcupacion(&Aulas[i]), NumCapasAula, destinos);
  }
  for (int i = 0; i < NumLineasAsig; ++i) MoverCuadro(LineasAsig[i].Cuadro, destinos);
}

// Placed sessions, the recorded cells of the connection grids and the free
// texts. A ring with a member whose cell is dropped is taken off whole
// before any cell moves, while the occupancy still has the old shape.
// Returns its placed lessons, named as the question before a smaller grid
// names them (LeccionesQueSalen), for the question before anything is kept.
std::vector<std::string> MoverPosiciones(const Mapa& mapa) {
  const auto sale = [&mapa](const TSesion& ses) {
    return ses.Linea != SinValor && ses.Celda != NoColocada && MoverCelda(ses.Celda, mapa) < 0;
  };
  std::vector<std::string> salen = LeccionesQueSalen(sale);
  bool quitada = false;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (sale(Sesiones[s])) {
      QuitarSesion(s);
      quitada = true;
    }
  // The lines that lost their last placed lesson with a chosen teacher no
  // longer use it (a rebuild that fails leaves the counters as they are
  // now, and Cancelar puts back the copy that holds them).
  if (quitada) model::RecontarUsosAsigProf();
  for (int s = 0; s <= UltimaSesion; ++s) {
    TSesion& ses = Sesiones[s];
    if (ses.Linea != SinValor && ses.Celda != NoColocada) ses.Celda = MoverCelda(ses.Celda, mapa);
  }
  if (Conexiones)
    for (int n = 0; n < MaxConexiones; ++n)
      for (int f = 0; f < Conexiones[n].Filas; ++f)
        for (int c = 0; c < Conexiones[n].Columnas; ++c) {
          TCeldaConexion* celda = AccederCeldaConexion(n, f, c);
          if (celda && celda->Linea != SinValor && celda->Conexion == SinValor && celda->ValorTrabajo >= 0)
            celda->ValorTrabajo = MoverCelda(celda->ValorTrabajo, mapa);
        }
  for (int t = 0; t < MaxTextosLibres; ++t) {
    TTextoLibre& texto = TextosLibres[t];
    if (texto.Celda != -1) texto.Celda = static_cast<int16_t>(MoverCelda(texto.Celda, mapa));
  }
  return salen;
}

// Rewrites the ten codes of a record: cambiar moves one code in place and
// returns false to drop it. The two halves of an interval pair go together;
// the codes left are packed at the front, NUL bytes after them.
void MoverCodigos(char* codigos, const std::function<bool(TCodigoPref&)>& cambiar) {
  // Codes all zeros (most records of a school have none) are left as the
  // rewrite below would leave them: every code empty, none kept.
  static constexpr char ceros[LongCodigosPref] = {};
  if (std::memcmp(codigos, ceros, LongCodigosPref) == 0) return;
  TCodigoPref c[NumCodigosPref];
  bool quedar[NumCodigosPref];
  for (int i = 0; i < NumCodigosPref; ++i) {
    c[i] = CodigoPref(codigos, i);
    quedar[i] = c[i].Dia != 0 && cambiar(c[i]);
  }
  for (int i = 0; i + 1 < NumCodigosPref; ++i)
    if (c[i].Dia != 0 && c[i].Tipo == 'I' && c[i + 1].Tipo == 'i' && !(quedar[i] && quedar[i + 1]))
      quedar[i] = quedar[i + 1] = false;
  std::memset(codigos, 0, LongCodigosPref);
  int n = 0;
  for (int i = 0; i < NumCodigosPref; ++i)
    if (quedar[i]) {
      std::memcpy(codigos + LongCodigoPref * n, &c[i], LongCodigoPref);
      ++n;
    }
}

void MoverTodosLosCodigos(const std::function<bool(TCodigoPref&)>& cambiar) {
  for (int i = 0; i < NumGrupos; ++i) MoverCodigos(Grupos[i].CodigosPref, cambiar);
  for (int i = 0; i < NumProfesores; ++i) MoverCodigos(Profesores[i].CodigosPref, cambiar);
  for (int i = 0; i < NumAulas; ++i) MoverCodigos(Aulas[i].CodigosPref, cambiar);
  for (int i = 0; i < NumLineasAsig; ++i) MoverCodigos(LineasAsig[i].CodigosPref, cambiar);
}

// Whether a code's third and fourth characters are a slot range of the day
// (not a stretch count nor the alternation code).
bool TieneFranjas(const TCodigoPref& c) { return c.Dia != 'T' && c.Tipo != 'B'; }

// The slot ranges of the codes follow a hour moved by the map of slot
// boundaries (a boundary p is the start of slot p).
void MoverFranjasCodigos(const std::function<int(int)>& frontera) {
  MoverTodosLosCodigos([&](TCodigoPref& c) {
    if (TieneFranjas(c)) {
      c.Desde = static_cast<char>('0' + frontera(c.Desde - '0'));
      c.Hasta = static_cast<char>('0' + frontera(c.Hasta - '0'));
    }
    return true;
  });
}

// The day letters of the codes follow the days; dia returns -1 to drop a
// code of a deleted day.
void MoverDiasCodigos(const std::function<int(int)>& dia) {
  MoverTodosLosCodigos([&](TCodigoPref& c) {
    if (c.Dia < 'A' || c.Dia > 'G') return true;
    const int nuevo = dia(c.Dia - 'A');
    if (nuevo < 0) return false;
    c.Dia = static_cast<char>('A' + nuevo);
    return true;
  });
}

// The cuts in use after a hour change: each moved by nuevo (0 or less drops
// it); repeated cuts collapse, and the cuts in use stay packed at the front.
void MoverCortes(const std::function<int(int)>& nuevo) {
  int cortes[NumCortes] = {};
  int n = 0;
  for (int corte : Cortes) {
    if (corte <= 0) continue;
    const int c = nuevo(corte);
    if (c > 0 && (n == 0 || cortes[n - 1] != c)) cortes[n++] = c;
  }
  std::memcpy(Cortes, cortes, sizeof cortes);
}

// Everything a structure edit changes before its rebuild, for putting it
// back when the user cancels: the sessions, the records of groups, teachers,
// rooms and lines (grids, codes) with the occupancy, the connection grids'
// cells, the free texts, the cuts, the period tables and the shape.
class CopiaEstructura {
 public:
  bool Tomar() {
    try {
      sesiones_.assign(Sesiones, Sesiones + UltimaSesion + 1);
      ultimaSesion_ = UltimaSesion;
      grupos_.assign(Grupos, Grupos + NumGrupos);
      profesores_.assign(Profesores, Profesores + NumProfesores);
      aulas_.assign(Aulas, Aulas + NumAulas);
      lineas_.assign(LineasAsig, LineasAsig + NumLineasAsig);
      textos_.assign(TextosLibres, TextosLibres + MaxTextosLibres);
    } catch (const std::bad_alloc&) {
      return false;
    }
    std::memcpy(cortes_, Cortes, sizeof cortes_);
    std::memcpy(franjas_, FranjasMarco, sizeof franjas_);
    std::memcpy(solapes_, SolapeFranjas, sizeof solapes_);
    std::memcpy(marcosEnUso_, MarcoEnUso, sizeof marcosEnUso_);
    dias_ = NumDias;
    horas_ = NumHoras;
    horasFranjas_ = HorasFranjas;
    solucionModificada_ = SolucionModificada;
    sesionesActualizadas_ = SesionesActualizadas;
    version_ = VersionHorario;
    sesionCopiada_ = SesionCopiada;
    return ocupacion_.Tomar();
  }

  // The snapshot of the occupancy, the use counters, the derived lines and
  // the connection grids that Tomar took.
  InstantaneaOcupacion& Ocupacion() { return ocupacion_; }

  void Restaurar() {
    std::copy(sesiones_.begin(), sesiones_.end(), Sesiones);
    UltimaSesion = ultimaSesion_;
    // The records keep the occupancy they point at now; its cells come back
    // below.
    auto recursos = [](const std::vector<TRecurso>& copia, TRecurso* tabla) {
      for (size_t i = 0; i < copia.size(); ++i) {
        int* ocupacion = tabla[i].Ocupacion;
        tabla[i] = copia[i];
        tabla[i].Ocupacion = ocupacion;
      }
    };
    recursos(grupos_, Grupos);
    recursos(profesores_, Profesores);
    recursos(aulas_, Aulas);
    std::copy(lineas_.begin(), lineas_.end(), LineasAsig);
    std::copy(textos_.begin(), textos_.end(), TextosLibres);
    std::memcpy(Cortes, cortes_, sizeof cortes_);
    std::memcpy(FranjasMarco, franjas_, sizeof franjas_);
    NumDias = dias_;
    NumHoras = horas_;
    HorasFranjas = horasFranjas_;
    SolucionModificada = solucionModificada_;
    // Sessions not rebuilt since the data changed stay to be rebuilt: the
    // views then rebuild them and show what the change takes off.
    SesionesActualizadas = sesionesActualizadas_;
    VersionHorario = version_;
    SesionCopiada = sesionCopiada_;
    // The occupancy, the use counters, the derived lines and the connection
    // grids.
    ocupacion_.Restaurar();
    CalcularTramos();
    // The overlaps of the periods as the judge had them, not worked out
    // afresh: the rings stood by those.
    std::memcpy(SolapeFranjas, solapes_, sizeof solapes_);
    std::memcpy(MarcoEnUso, marcosEnUso_, sizeof marcosEnUso_);
    PrepararSolapes();
  }

 private:
  std::vector<TSesion> sesiones_;
  int ultimaSesion_ = -1;
  std::vector<TRecurso> grupos_, profesores_, aulas_;
  std::vector<TLineaAsig> lineas_;
  std::vector<TTextoLibre> textos_;
  int cortes_[NumCortes] = {};
  TFranjaMarco franjas_[NumMarcos][FranjasPorMarco] = {};
  uint8_t solapes_[NumMarcos][NumMarcos][FranjasPorMarco][FranjasPorMarco] = {};
  uint8_t marcosEnUso_[NumMarcos] = {};
  int dias_ = 0, horas_ = 0, horasFranjas_ = 0;
  uint8_t solucionModificada_ = 0;
  int sesionesActualizadas_ = 0;
  char version_ = 0;
  int sesionCopiada_ = -1;
  InstantaneaOcupacion ocupacion_;
};

// One placed member of each placed ring, the first in session order, in
// that order.
std::vector<int> AnillosColocados() {
  std::vector<int> anillos;
  std::vector<char> vistas(static_cast<size_t>(UltimaSesion + 1), 0);
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (vistas[static_cast<size_t>(s)] || !LineaDeSesionValida(Sesiones[s].Linea) || Sesiones[s].Celda < 0) continue;
    RecorrerAnillo(s, [&](int m) {
      if (m >= 0 && m <= UltimaSesion) vistas[static_cast<size_t>(m)] = 1;
      return true;
    });
    anillos.push_back(s);
  }
  return anillos;
}

// Whether the judge lets the placed ring of s stand where it is.
bool Cabe(int s) {
  const int celda = CeldaDeAnillo(s);
  return celda >= 0 && AnilloCabe(s, celda);
}

// Whether the judge lets every placed ring stand where it is.
bool CabenTodos() {
  const std::vector<int> anillos = AnillosColocados();
  return std::all_of(anillos.begin(), anillos.end(), Cabe);
}

// The placed rings the judge no longer lets stand where the edit left them,
// described in session order. The rings are walked from the last one, and
// each that does not fit is taken off, so that of two rings that meet the
// later one leaves, as in the rebuild.
std::vector<std::string> QuitarSinSitio() {
  std::vector<std::string> salen;
  const std::vector<int> anillos = AnillosColocados();
  for (auto s = anillos.rbegin(); s != anillos.rend(); ++s)
    if (!Cabe(*s)) {
      salen.push_back(DescribirColocada(Sesiones[*s]));
      QuitarSesion(*s);
    }
  if (!salen.empty()) model::RecontarUsosAsigProf();
  std::reverse(salen.begin(), salen.end());
  return salen;
}

// The cells the placed members of each line cover, grouped by line: a whole
// hour and its two halves cover the same cells. Built by counting the
// placed members of each line (no sort, no search over the whole table): a
// line's cells are few, and a question about one line reads only its own.
// The storage is kept by the caller from one build to the next.
class CeldasPorLinea {
 public:
  void Construir() {
    int mayor = -1;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Cuenta(Sesiones[s])) mayor = std::max(mayor, Sesiones[s].Linea);
    const size_t lineas = static_cast<size_t>(mayor + 1);
    inicio_.assign(lineas + 1, 0);
    for (int s = 0; s <= UltimaSesion; ++s)
      if (const TSesion& x = Sesiones[s]; Cuenta(x)) inicio_[static_cast<size_t>(x.Linea) + 1] += x.Longitud;
    for (size_t l = 0; l < lineas; ++l) inicio_[l + 1] += inicio_[l];
    celdas_.resize(static_cast<size_t>(inicio_[lineas]));
    fin_.assign(inicio_.begin(), inicio_.end() - 1);
    for (int s = 0; s <= UltimaSesion; ++s)
      if (const TSesion& x = Sesiones[s]; Cuenta(x))
        for (int c = x.Celda; c < x.Celda + x.Longitud; ++c) celdas_[static_cast<size_t>(fin_[x.Linea]++)] = c;
  }
  // Whether a placed member of line `linea` covers cell c.
  bool Cubre(int linea, int c) const {
    if (linea < 0 || static_cast<size_t>(linea) >= fin_.size()) return false;
    const auto desde = celdas_.begin() + inicio_[static_cast<size_t>(linea)];
    const auto hasta = celdas_.begin() + fin_[static_cast<size_t>(linea)];
    return std::find(desde, hasta, c) != hasta;
  }

 private:
  bool Cuenta(const TSesion& x) const {
    return LineaDeSesionValida(x.Linea) && x.Celda >= 0 && x.Longitud > 0;
  }
  std::vector<int> inicio_, fin_, celdas_;
};

}  // namespace

TSesion ConSusDatos(const TSesion& x) {
  TSesion y = x;
  if (const TLineaAsig* l = AccederLineaAsig(x.Linea); l && l->Id != SinValor) {
    y.NombreAsig = l->IndNombreAsig;
    y.Grupo = l->IndGrupo;
    y.Profesor = l->IndProfesor;
    y.Aula = l->IndAula;
  }
  return y;
}

std::vector<std::string> LeccionesQueSalen(const std::function<bool(const TSesion&)>& sale) {
  std::vector<std::string> salen;
  std::vector<char> nombrada(static_cast<size_t>(std::max(UltimaSesion + 1, 0)), 0);
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (nombrada[static_cast<size_t>(s)] || !sale(Sesiones[s])) continue;
    RecorrerAnillo(s, [&](int m) {
      if (m < 0 || m > UltimaSesion) return true;
      const TSesion& x = Sesiones[m];
      if (!nombrada[static_cast<size_t>(m)] && LineaDeSesionValida(x.Linea) && x.Celda != NoColocada)
        salen.push_back(DescribirColocada(x));
      nombrada[static_cast<size_t>(m)] = 1;
      return true;
    });
  }
  return salen;
}

bool RegenerarNombrandoQuitadas(std::vector<std::string>& salen,
                                const std::function<std::string(const TSesion&)>& describir,
                                InstantaneaOcupacion* tomada) {
  // Kept from one call to the next (while the document keeps its size,
  // platform::Kept): on a school at the format's limit the placed sessions
  // are 2 MB, which freed would go back to the system and be faulted in
  // again at every structure edit.
  thread_local platform::Kept<std::vector<TSesion>> colocadasGuardadas;
  thread_local platform::Kept<CeldasPorLinea> quedanGuardadas;
  std::vector<TSesion>& colocadas = *colocadasGuardadas;
  CeldasPorLinea& quedan = *quedanGuardadas;
  colocadas.clear();
  for (int s = 0; s <= UltimaSesion; ++s)
    if (LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Celda >= 0) colocadas.push_back(Sesiones[s]);
  if (RegenerarSesiones(false, TEmparejamiento::Todos, tomada) != 1) return false;
  // By the cells each line's members cover: a rebuild in the other unit
  // gives a whole hour back as its two halves, or two halves as the hour.
  quedan.Construir();
  for (const TSesion& x : colocadas) {
    bool quitada = false;
    for (int c = x.Celda; c < x.Celda + x.Longitud && !quitada; ++c) quitada = !quedan.Cubre(x.Linea, c);
    if (!quitada) continue;
    if (const std::string d = describir ? describir(x) : DescribirColocada(x);
        !d.empty() && std::find(salen.begin(), salen.end(), d) == salen.end())
      salen.push_back(d);
  }
  return true;
}

bool AceptarQuitadas(const std::vector<std::string>& porDatos, const char* clave, const char* defecto,
                     const std::vector<std::string>& salen, const std::string& nota) {
  std::string texto;
  auto parte = [&](const char* c, const char* d, const std::vector<std::string>& lista) {
    if (lista.empty()) return;
    if (!texto.empty()) texto += "\n\n";
    texto += FormatearTexto(TraducirTexto(c, d), d, {ListaAcotada(lista)});
  };
  parte("SDatosQuita", "Con los cambios efectuados en los datos estas sesiones no tienen sitio y se quitarán:%s",
        porDatos);
  parte(clave, defecto, salen);
  if (!nota.empty()) texto += "\n\n" + nota;
  return platform::ui().messageBox(texto, TituloAtencion, platform::MessageIcon::Question,
                                   platform::Buttons::OkCancel) == platform::Answer::Ok;
}

namespace {

// Whether every room in use holds as many at each cell of a day where it is
// open as at any other of that day. A new hour moves the later periods of
// both frames on by one delay, so no two periods meet that did not; with
// such rooms no period takes another capacity from the other frame's cells
// either, and the judge has nothing to refuse.
bool CapacidadesUniformes() {
  for (int a = 0; a < NumAulas; ++a) {
    if (Aulas[a].Id == SinValor) continue;
    for (int d = 0; d < NumDias; ++d) {
      int capacidad = -1;
      for (int k = 0; k < 2 * NumHoras; ++k) {
        const int c = CapacidadAula(Aulas[a].Cuadro, d * 2 * NumHoras + k, 1);
        if (c == 0) continue;
        if (capacidad < 0) capacidad = c;
        if (c != capacidad) return false;
      }
    }
  }
  return true;
}

// What the move of a structure edit leaves: a note for the user about the
// new times (empty when there is none), and whether the judge was already
// asked about every placed ring where the move left it, or need not be:
// with one time frame, or when whole days move, every period keeps its
// times beside the others' and every room its capacity at each of them, so
// no ring can lose its place (nor with a new hour, CapacidadesUniformes).
// The rebuild that follows places every ring again by the same judge: a
// ring it takes off is named all the same.
struct TMovimiento {
  std::string nota;
  bool juzgado = false;
  // The placed lessons of the rings a deleted hour or day took off
  // (MoverPosiciones), named before anything is kept.
  std::vector<std::string> salen;
};

// Runs a structure edit: mover re-lays everything for the new shape and
// leaves the tables and the shape in force (TMovimiento). The lessons of the
// rings a deleted hour or day took off, and the rings outside it that then
// meet another ring or find no room, are named to the user first;
// Cancelar puts everything back as it was. Ends with the rebuild.
bool EditarEstructura(const std::function<TMovimiento()>& mover) {
  // What is being typed is committed first, as a save would commit it, and
  // before the copy for Cancelar is taken: a line's teacher typed in a cell
  // is a change of the data like any other.
  if (ConfirmarEdicionEnCurso) ConfirmarEdicionEnCurso();
  // Sessions that do not stand as the data now build them (a teacher
  // changed on a line, and no rebuild since) are rebuilt over the data as
  // they are first, as a view would, so that what the change of the data
  // takes off is told apart from what the new structure does. Told from the
  // sessions and the data themselves: a document just read or saved may
  // hold sessions its data no longer build (a save does not rebuild), or
  // hold them as its data build them, and then a rebuild first would only
  // do the work twice. Sessions a rebuild or a run has just made, with no
  // change of the data since (which clears the mark), stand as the data
  // build them without asking: the check costs some 8% of an edit.
  // The test's table of what each line's data give its sessions serves both
  // tests of the edit: neither its rebuild nor its move changes a line, a
  // resource's name, frame or building, or the unit.
  model::LineasEsperadas lineas;
  const bool reconstruir = !SesionesActualizadas && !model::SesionesAlDiaConLosDatos(false, &lineas);
  // Kept from one edit to the next (every take writes all of it) while the
  // document keeps its size (platform::Kept): on a school at the format's
  // limit the copy is 9 MB, which freed would go back to the system and be
  // faulted in again at every edit.
  static platform::Kept<CopiaEstructura> copiaGuardada;
  CopiaEstructura& copia = *copiaGuardada;
  if (!copia.Tomar()) {
    MemoriaInsuficiente("EN ESTRUCTURA");
    return false;
  }
  std::vector<std::string> porDatos;
  // The copy was taken just now: its snapshot serves the rebuild, should it
  // fail, as one of the rebuild's own would.
  if (reconstruir) RegenerarNombrandoQuitadas(porDatos, {}, &copia.Ocupacion());
  const TMovimiento movimiento = mover();
  const std::string& nota = movimiento.nota;
  CalcularTramos();
  CalcularMinutosFranjas();
  CalcularSolapeFranjas();
  // The sessions' cells moved with the new shape: whether the document now
  // differs from the one saved is for the comparison of its content to
  // tell.
  SolucionModificada = 1;
  // What lay in a deleted hour or day first, then the rings the judge no
  // longer lets stand where the edit left them.
  std::vector<std::string> salen = movimiento.salen;
  if (!movimiento.juzgado) {
    const std::vector<std::string> sinSitio = QuitarSinSitio();
    salen.insert(salen.end(), sinSitio.begin(), sinSitio.end());
  }
  // The rebuild may take off more than the judge does here (a ring its
  // matching cannot carry over): what it takes off is named too, before
  // anything is kept. But sessions that stand as the data build them where
  // the edit left them lose nothing in a rebuild (SesionesAlDiaConLosDatos;
  // the judge was asked about every placed ring just now, or none can have
  // lost its place): when the user is to be asked anyway, the rebuild waits
  // for Aceptar, and Cancelar puts back an edit that rebuilt nothing more.
  const bool aplazada = (!salen.empty() || !porDatos.empty()) && model::SesionesAlDiaConLosDatos(true, &lineas);
  if (!aplazada) RegenerarNombrandoQuitadas(salen);
  if (salen.empty() && porDatos.empty()) {
    if (!nota.empty()) MostrarInformacion(nota);
    return true;
  }
  const char* defecto = "Con la nueva estructura estas sesiones no tienen sitio y se quitarán:%s";
  if (!AceptarQuitadas(porDatos, "SEstructuraQuita", defecto, salen, nota)) {
    copia.Restaurar();
    return false;
  }
  if (!aplazada) return true;
  std::vector<std::string> mas;
  RegenerarNombrandoQuitadas(mas);
  // Nothing leaves unasked: should the rebuild take off a session all the
  // same, the user is asked again (debug builds stop there).
  assert(mas.empty() && "a rebuild over sessions that stand as their data build them took one off");
  if (mas.empty() || AceptarQuitadas({}, "SEstructuraQuita", defecto, mas, std::string())) return true;
  copia.Restaurar();
  return false;
}

}  // namespace

void Redimensionar(int dias, int horas) {
  if (dias < 1 || dias > 7 || horas < 1 || horas > 20) return;
  const Mapa mapa = [dias, horas](int d, int k) { return d < dias && k < 2 * horas ? d * 2 * horas + k : -1; };
  // Sessions outside the new grid were taken off by the caller; the others
  // keep their day and hour, as their occupancy does.
  MoverPosiciones(mapa);
  MoverCuadros(mapa);
}

bool InsertarHora(int a) {
  const int viejas = NumHoras;
  if (viejas > 19 || a < 0 || a > viejas) return true;
  const int C = 2 * a, nuevas = viejas + 1;
  return EditarEstructura([=]() -> TMovimiento {
    // A ring with a member starting where the new hour goes is split, so the
    // members after it move on while those before it stay; a ring only in a
    // flexible connection too (left whole, its members would lie apart and
    // the rebuild would take it off). A ring with no
    // member before the new hour moves whole and is left as it is: splitting
    // it would break its sessions apart for nothing (and a connection whose
    // columns cross the time frames, which cannot be split, would report a
    // failure of a change that loses nothing).
    auto cortado = [C](int s) {
      bool antes = false;
      RecorrerAnillo(s, [&](int m) {
        const TSesion& x = Sesiones[m];
        antes = LineaDeSesionValida(x.Linea) && x.Celda >= 0 && FranjaDeCelda(x.Celda) < C;
        return !antes;
      });
      return antes;
    };
    for (int s = 0; s <= UltimaSesion; ++s) {
      const TSesion& ses = Sesiones[s];
      if (ses.Linea != SinValor && ses.Celda != NoColocada && !ses.Separada && ses.Siguiente != s &&
          FranjaDeCelda(ses.Celda) == C && cortado(s))
        DisgregarSesion(s, true);
    }
    const Mapa mapa = [=](int d, int k) { return d * 2 * nuevas + (k < C ? k : k + 2); };
    std::vector<std::string> salen = MoverPosiciones(mapa);
    MoverCuadros(mapa);
    // A range that starts at the new hour or later moves after it; a range
    // that spans it grows by it.
    MoverTodosLosCodigos([C](TCodigoPref& c) {
      if (!TieneFranjas(c)) return true;
      const int f = c.Desde - '0', t = c.Hasta - '0';
      c.Desde = static_cast<char>('0' + (f >= C ? f + 2 : f));
      c.Hasta = static_cast<char>('0' + (f >= C || t > C ? t + 2 : t));
      return true;
    });
    MoverCortes([a](int corte) { return corte >= a ? corte + 1 : corte; });
    InsertarHoraFranjas(FranjasMarco, a, viejas, MediasHoras != 0, DosMarcos != 0);
    // The tables now hold the new hour: the rebuild places the sessions by
    // these times, and fitting the settings to the new shape afterwards
    // (AjustarHorasVistas) must not lay them out again.
    if (a <= HorasFranjas) HorasFranjas = std::min(HorasFranjas + 1, FranjasPorMarco / 2);
    NumHoras = nuevas;
    return {.juzgado = !DosMarcos || CapacidadesUniformes(), .salen = std::move(salen)};
  });
}

bool EliminarHora(int a) {
  const int viejas = NumHoras;
  if (a < 0 || a >= viejas || viejas <= 1) return true;
  const int C = 2 * a, nuevas = viejas - 1;
  return EditarEstructura([=]() -> TMovimiento {
    // Both halves of the deleted hour are dropped.
    const Mapa mapa = [=](int d, int k) {
      if (k >= C && k < C + 2) return -1;
      return d * 2 * nuevas + (k < C ? k : k - 2);
    };
    std::vector<std::string> salen = MoverPosiciones(mapa);
    MoverCuadros(mapa);
    // A slot boundary inside the deleted hour falls on its start.
    MoverFranjasCodigos([C](int p) { return p <= C ? p : (p <= C + 2 ? C : p - 2); });
    // A cut after the deleted hour moves one hour earlier; a cut just before
    // it keeps its place.
    MoverCortes([a](int corte) { return corte > a ? corte - 1 : corte; });
    // The later periods move up as far as meets nothing: the largest of the
    // advances that lets every placed ring stand. Moving nothing always
    // does, since every ring keeps its clock times then.
    TFranjaMarco franjas[NumMarcos][FranjasPorMarco];
    std::memcpy(franjas, FranjasMarco, sizeof franjas);
    const std::vector<int> adelantos = AdelantosEliminarHora(franjas, a, viejas, MediasHoras != 0, DosMarcos != 0);
    NumHoras = nuevas;
    CalcularTramos();
    // With one frame the whole move is taken: every period moves with its
    // hour and no two meet that did not.
    int movido = 0;
    bool caben = !DosMarcos;
    for (int adelanto : adelantos) {
      std::memcpy(FranjasMarco, franjas, sizeof franjas);
      EliminarHoraFranjas(FranjasMarco, a, DosMarcos != 0, adelanto);
      CalcularMinutosFranjas();
      CalcularSolapeFranjas();
      movido = adelanto;
      if (caben || (caben = CabenTodos())) break;
    }
    // Moved up less than the whole way, the later hours leave a gap where
    // the deleted one was: the user is told when they start now.
    if (adelantos.empty() || movido >= adelantos.front() || a >= nuevas)
      return {.juzgado = caben, .salen = std::move(salen)};
    std::string horas;
    for (int m = 0; m < (DosMarcos ? NumMarcos : 1); ++m) {
      horas += "\nMarco " + std::to_string(m) + ":";
      for (int h = a; h < nuevas; ++h) {
        const TFranjaMarco& f = FranjasMarco[m][2 * h];
        horas += (h == a ? " " : ", ") + std::string(f.Inicio.Texto, std::min<size_t>(f.Inicio.Longitud, sizeof f.Inicio.Texto));
      }
    }
    const char* defecto =
        "Para que ninguna sesión coincida con otra, las horas que siguen a la eliminada se adelantan menos de lo "
        "que duraba y queda un hueco en su lugar. Ahora empiezan:%s";
    return {FormatearTexto(TraducirTexto("SHorasAdelantadas", defecto), defecto, {horas}), caben, std::move(salen)};
  });
}

bool InsertarDia(int a) {
  const int viejos = NumDias;
  if (viejos > 6 || a < 0 || a > viejos) return true;
  const int horas = NumHoras;
  return EditarEstructura([=]() -> TMovimiento {
    const Mapa mapa = [=](int d, int k) { return (d < a ? d : d + 1) * 2 * horas + k; };
    std::vector<std::string> salen = MoverPosiciones(mapa);
    MoverCuadros(mapa);
    MoverDiasCodigos([a](int d) { return d < a ? d : d + 1; });
    NumDias = viejos + 1;
    return {.juzgado = true, .salen = std::move(salen)};
  });
}

bool EliminarDia(int a) {
  const int viejos = NumDias;
  if (a < 0 || a >= viejos || viejos <= 1) return true;
  const int horas = NumHoras;
  return EditarEstructura([=]() -> TMovimiento {
    const Mapa mapa = [=](int d, int k) {
      if (d == a) return -1;
      return (d < a ? d : d - 1) * 2 * horas + k;
    };
    std::vector<std::string> salen = MoverPosiciones(mapa);
    MoverCuadros(mapa);
    MoverDiasCodigos([a](int d) { return d == a ? -1 : (d < a ? d : d - 1); });
    NumDias = viejos - 1;
    return {.juzgado = true, .salen = std::move(salen)};
  });
}

}  // namespace shell
