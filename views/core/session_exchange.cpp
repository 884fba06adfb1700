#include "views/core/session_exchange.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "database/core/line_tables.h"
#include "generation/core/run_start.h"
#include "generation/engine/member_test.h"
#include "generation/engine/move_analysis.h"
#include "generation/engine/run_loops.h"
#include "model/manual_edit.h"
#include "model/occupancy_snapshot.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/text_utils.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"
#include "shell/core/document_state.h"
#include "shell/core/grid_shape.h"

namespace views {

using model::Sesiones;
using model::TSesion;

namespace {

bool Valida(int s) {
  const TSesion* x = model::AccederSesion(s);
  return x && s <= model::UltimaSesion && model::LineaDeSesionValida(x->Linea);
}

void DesbloquearTodas() {
  for (int i = 0; i <= model::UltimaSesion && i < model::MaxSesiones; ++i)
    Sesiones[i].Estado &= static_cast<uint8_t>(~model::SesBloqueada);
}

// The displacement list of one analysis, every entry -1.
struct TListaDesplazados {
  int s[generation::LongListaPegar];
  TListaDesplazados() {
    for (int& e : s) e = -1;
  }
};

// One change of several rings. The rings it moves are out of the timetable
// when it starts. Each ring is explained at its target (the lines of the
// viewer, the rings that must make room) and placed there after the rings
// listed for it are taken out; a ring that then still finds another in its
// way, or does not stand whole, makes the change impossible, so that no
// ring leaves the timetable unseen. A refused or impossible change puts
// every ring back where it was before the change started.
class TCambioVarios {
 public:
  // movidos: the rings the change moves, as they stood before it (placed or
  // not). desplazarMovidos: whether a ring may take out one that the change
  // moved before it (the rotation may: the viewer lists it as displaced);
  // when not, the change is impossible instead.
  TCambioVarios(std::vector<model::TAnilloGuardado> movidos, bool desplazarMovidos)
      : movidos_(std::move(movidos)), desplazarMovidos_(desplazarMovidos) {
    DesbloquearTodas();
    for (const model::TAnilloGuardado& g : movidos_)
      if (g.celda >= 0) model::QuitarSesion(g.sesion);
  }

  // Explains ring s with its start on celda on the timetable as it stands;
  // the rings that must make room go into lista. False when impossible.
  bool Explicar(int s, int celda, TListaDesplazados& lista) {
    model::SesionCopiada = s;
    generation::AnalizarMovimiento(cambios, celda, imposible, desplazar, lista.s);
    return !imposible;
  }

  // Takes out the rings of lista (still placed) and places ring s with its
  // start on celda. False when impossible.
  bool Colocar(int s, int celda, const TListaDesplazados& lista) {
    for (int r : lista.s) {
      if (r < 0 || model::CeldaDeAnillo(r) < 0) continue;
      if (Movido(r) && !desplazarMovidos_) return Estorba(r);
      // A moved ring goes back from what was kept of it before the change.
      if (!Movido(r)) desplazados_.push_back(model::GuardarAnillo(r));
      model::QuitarSesion(r);
    }
    const int estorba = model::AnilloQueEstorba(s, celda);
    if (estorba >= 0) return Estorba(estorba);
    model::ColocarSesion(s, celda);
    if (!model::AnilloEntero(s)) {
      model::QuitarSesion(s);
      generation::AnadirLineaCambios(cambios, shell::TraducirTexto("SParteNoCabe", "Parte de la sesión no cabe."));
      return Imposible();
    }
    for (const model::TAnilloGuardado& g : movidos_)
      if (g.sesion == s || model::EstaEnAnillo(g.sesion, s)) model::ReponerEstados(g);
    return true;
  }

  // Explained and placed at once: each ring sees the rings before it placed.
  bool Mover(int s, int celda) {
    TListaDesplazados lista;
    return Explicar(s, celda, lista) && Colocar(s, celda, lista);
  }

  // The viewer when something is displaced or the change is impossible:
  // 0 when not needed, else its answer.
  int Preguntar(const TMostrarCambios& mostrar) {
    if (imposible)
      generation::AnadirLineaCambios(cambios,
                                     shell::TraducirTexto("SImposibleCambios", "¡¡¡Imposible efectuar cambios!!!."));
    if (!imposible && !desplazar) return 0;
    return mostrar ? mostrar(cambios) : 2;
  }

  // Asks, puts everything back when the change is impossible or refused
  // (answer 2), and recounts the teachers' uses either way.
  int Concluir(const TMostrarCambios& mostrar) {
    const int respuesta = Preguntar(mostrar);
    const bool rechazado = imposible || respuesta == 2;
    if (rechazado) Deshacer();
    model::RecontarUsosAsigProf();
    return rechazado ? 2 : respuesta;
  }

  // Everything back as it was before the change: the moved rings out, then
  // each on its own cell with its flags, rooms and teachers, then the rings
  // the steps took out.
  void Deshacer() {
    QuitarMovidos();
    Reponer();
  }
  // Deshacer in two halves, for a change that must give its rings their old
  // data back while they are out.
  void QuitarMovidos() {
    for (const model::TAnilloGuardado& g : movidos_)
      if (model::CeldaDeAnillo(g.sesion) >= 0) model::QuitarSesion(g.sesion);
  }
  void Reponer() {
    for (const model::TAnilloGuardado& g : movidos_) model::ReponerAnillo(g);
    for (const model::TAnilloGuardado& g : desplazados_) model::ReponerAnillo(g);
  }

  generation::TListaCambios cambios;
  int imposible = 0, desplazar = 0;

 private:
  bool Movido(int r) const {
    for (const model::TAnilloGuardado& g : movidos_)
      if (g.sesion == r || model::EstaEnAnillo(g.sesion, r)) return true;
    return false;
  }
  // A ring in the way that may not be taken out: named, and the change is
  // impossible.
  bool Estorba(int r) {
    if (Movido(r))
      generation::AnadirLineaCambios(
          cambios, shell::FormatearTexto(
                       shell::TraducirTexto("SDesplazaMovida",
                                            "Es necesario desplazar una sesión que ya se mueve en este cambio: (%s)"),
                       "Es necesario desplazar una sesión que ya se mueve en este cambio: (%s)",
                       {generation::DescribirSesionBreve(r)}));
    else
      generation::AnadirLineaCambios(cambios, shell::TraducirTexto("SParteNoCabe", "Parte de la sesión no cabe."));
    return Imposible();
  }
  bool Imposible() {
    imposible = 1;
    cambios.Imposible = 1;
    return false;
  }

  std::vector<model::TAnilloGuardado> movidos_;
  std::vector<model::TAnilloGuardado> desplazados_;
  bool desplazarMovidos_;
};

bool EsProfesor(int i) { return i >= 0 && model::IndiceValido(i) && i < model::MaxProfesores; }
bool EsGrupo(int i) { return i >= 0 && model::IndiceValido(i) && i < model::MaxGrupos; }
bool EsAula(int i) { return i >= 0 && model::IndiceValido(i) && i < model::MaxAulas; }

bool Coincide(const std::string& filtro, const model::TRecurso* tabla, int capacidad, int i) {
  return model::CompararComodin(filtro.c_str(), model::AbrevEntidad(tabla, capacidad, i).c_str(), 0) != 0;
}

// A member passes the band filters when each of its real teachers, groups
// and rooms matches the filter of its kind.
bool PasaFiltros(const TSesion& x, const TBandas& b) {
  for (int p : {x.ProfesorReasignado, x.Profesor, x.ProfesorElegido})
    if (EsProfesor(p) && !Coincide(b.prof, model::Profesores, model::MaxProfesores, p)) return false;
  for (int g : {x.GrupoReasignado, x.Grupo})
    if (EsGrupo(g) && !Coincide(b.grupo, model::Grupos, model::MaxGrupos, g)) return false;
  for (int a : {x.AulaReasignada, x.Aula, x.AulaElegida})
    if (EsAula(a) && !Coincide(b.aula, model::Aulas, model::MaxAulas, a)) return false;
  return true;
}

// Each ring once, by its anchor, visiting sessions from the last one down.
template <class F>
void RecorrerAnillos(F&& f) {
  std::vector<char> visto(static_cast<size_t>(model::UltimaSesion + 1), 0);
  for (int s = model::UltimaSesion; s >= 0; --s) {
    if (!Valida(s) || visto[static_cast<size_t>(s)]) continue;
    model::RecorrerAnillo(s, [&](int m) {
      if (m <= model::UltimaSesion) visto[static_cast<size_t>(m)] = 1;
      return true;
    });
    f(model::BuscarPrimerMiembro(s));
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Rotation

int LugaresUsados() {
  int n = 0;
  while (n + 1 < PlazasPermutacion && ListaPermutacion[n + 1].sesion >= 0) ++n;
  return n;
}

void MarcarPermutacion(int s, int celda) {
  for (int i = 1; i < PlazasPermutacion; ++i) {
    const int listada = ListaPermutacion[i].sesion;
    if (listada < 0) break;
    if (listada == s || model::EstaEnAnillo(s, listada)) {
      for (int j = i; j + 1 < PlazasPermutacion; ++j) ListaPermutacion[j] = ListaPermutacion[j + 1];
      ListaPermutacion[PlazasPermutacion - 1] = {};
      return;
    }
  }
  const int n = LugaresUsados();
  if (n + 1 < PlazasPermutacion) ListaPermutacion[n + 1] = {s, celda};
}

namespace {

// The list outlives the changes made between markings (a refused rotation
// keeps it for another try): a split, a rebuild or a new connection may have
// made two listed sessions members of one ring since. Each ring takes one
// place, its first; moving a ring the rotation has already placed would
// place it a second time over its own cells.
void QuitarAnillosRepetidos() {
  for (int i = 2; i < PlazasPermutacion && ListaPermutacion[i].sesion >= 0;) {
    const int s = ListaPermutacion[i].sesion;
    bool repetido = false;
    for (int j = 1; j < i && !repetido; ++j)
      repetido = ListaPermutacion[j].sesion == s || model::EstaEnAnillo(s, ListaPermutacion[j].sesion);
    if (!repetido) {
      ++i;
      continue;
    }
    for (int j = i; j + 1 < PlazasPermutacion; ++j) ListaPermutacion[j] = ListaPermutacion[j + 1];
    ListaPermutacion[PlazasPermutacion - 1] = {};
  }
}

}  // namespace

int Permutar(const TMostrarCambios& mostrar) {
  model::SolucionModificada = 1;
  QuitarAnillosRepetidos();
  const int n = LugaresUsados();
  if (n < 2) return 1;
  std::vector<model::TAnilloGuardado> listados;
  for (int f = 1; f <= n; ++f) listados.push_back(model::GuardarAnillo(ListaPermutacion[f].sesion));
  // A later step may take out a ring an earlier one moved: the viewer lists
  // it as displaced, and a refusal puts it back where it started.
  TCambioVarios cambio(listados, true);
  for (int f = 1; f <= n; ++f) {
    const int destino = ListaPermutacion[f < n ? f + 1 : 1].celda;
    if (!cambio.Mover(ListaPermutacion[f].sesion, destino)) break;
  }
  const int respuesta = cambio.Concluir(mostrar);
  if (respuesta != 2) VaciarListaPermutacion();
  return respuesta;
}

// ---------------------------------------------------------------------------
// Exchange of bands

bool BandasValidas(const TBandas& b) {
  if (b.dia1 == b.dia2 && b.hora1 == b.hora2) return false;
  if (b.dia1 >= model::NumDias || b.dia2 >= model::NumDias) return false;
  if (b.hora1 >= model::NumHoras || b.hora2 >= model::NumHoras) return false;
  if ((b.dia1 >= 0) != (b.dia2 >= 0)) return false;
  if ((b.hora1 >= 0) != (b.hora2 >= 0)) return false;
  return true;
}

int IntercambiarBandas(const TBandas& b, const TMostrarCambios& mostrar) {
  if (!BandasValidas(b)) return -1;
  const int H1 = 2 * b.hora1, H2 = 2 * b.hora2;
  auto enBanda = [](int dia, int hora, int K, int L) {
    return (dia < 0 || K == dia) && (hora < 0 || L == hora || L == hora + 1);
  };
  // Each candidate ring with the cell it goes to.
  struct Entrada {
    int sesion, destino;
  };
  std::vector<Entrada> listas[2];
  RecorrerAnillos([&](int s) {
    const int c = model::CeldaDeAnillo(s);
    if (c < 0) return;
    bool pasa = false;
    model::RecorrerAnillo(s, [&](int m) {
      if (Valida(m) && PasaFiltros(Sesiones[m], b)) pasa = true;
      return !pasa;
    });
    if (!pasa) return;
    const int K = model::DiaDeCelda(c), L = model::FranjaDeCelda(c);
    // A band's rings go to the other band: the day and the first half of
    // the hour where given, their own day or hour where the band is whole.
    if (enBanda(b.dia2, H2, K, L))
      listas[1].push_back({s, model::CeldaDeDiaFranja(b.dia1 >= 0 ? b.dia1 : K, b.hora1 >= 0 ? H1 : L)});
    else if (enBanda(b.dia1, H1, K, L))
      listas[0].push_back({s, model::CeldaDeDiaFranja(b.dia2 >= 0 ? b.dia2 : K, b.hora2 >= 0 ? H2 : L)});
  });
  if (listas[0].empty() && listas[1].empty()) return -1;

  std::vector<model::TAnilloGuardado> guardados;
  for (const auto& lista : listas)
    for (const Entrada& e : lista) guardados.push_back(model::GuardarAnillo(e.sesion));
  // Every ring is explained with both bands out; then each is placed, and
  // one that would have to take out a ring of the exchange makes it
  // impossible.
  TCambioVarios cambio(guardados, false);
  std::vector<TListaDesplazados> desplazados(guardados.size());
  bool seguir = true;
  size_t i = 0;
  for (const auto& lista : listas)
    for (const Entrada& e : lista)
      if (seguir) seguir = cambio.Explicar(e.sesion, e.destino, desplazados[i++]);
  i = 0;
  for (const auto& lista : listas)
    for (const Entrada& e : lista)
      if (seguir) seguir = cambio.Colocar(e.sesion, e.destino, desplazados[i++]);
  return cambio.Concluir(mostrar);
}

// ---------------------------------------------------------------------------
// Exchange of teachers

namespace {

struct TLineaIndices {
  int asig = model::SinValor, grupo = model::SinValor, prof = model::SinValor;
};

bool Resolver(const TLineaTexto& t, TLineaIndices& r) {
  std::snprintf(model::BuscaAsig, model::LongBusca, "%s", t.asig.c_str());
  std::snprintf(model::BuscaGrupo, model::LongBusca, "%s", t.grupo.c_str());
  std::snprintf(model::BuscaProf, model::LongBusca, "%s", t.prof.c_str());
  model::BuscaAula[0] = 0;
  int aula = model::SinValor;
  return model::ValidarNombresSesion(r.asig, r.grupo, r.prof, aula) == 0;
}

bool DeLinea(const TSesion& x, const TLineaIndices& l) {
  return x.NombreAsig == l.asig && x.Grupo == l.grupo && x.Profesor == l.prof;
}

void ErrorLinea(const char* clave, const char* defecto) {
  platform::ui().messageBox(shell::TraducirTexto(clave, defecto), shell::TituloAtencion, platform::MessageIcon::Error,
                            platform::Buttons::Ok);
}

// The rebuild of the sessions over the lines as they now are, tried for the
// change viewer: the lessons it takes off are added to salen, named as the
// lists of lessons name them (model::LeccionEnLista), each by its line's
// data as they now are (shell::ConSusDatos: the teacher the exchange gives
// it, or one typed into its line and not yet rebuilt), and the line and cell of every member it takes off
// to quitadas (sorted); the solution is then put back as it was before it,
// so that the viewer's rings are those of the table it explained. False
// after telling the user why the change is impossible: the data check found
// errors (they are in the frame's error list, which the view's command
// opens) or memory ran short.
bool ProbarReconstruccion(std::vector<std::string>& salen, std::vector<std::pair<int, int>>& quitadas) {
  model::CopiaSolucion copia;
  if (!copia.Tomar()) {
    shell::MostrarAtencion(shell::TraducirTexto("SMemInsufRegen", "Memoria insuficiente para regenerar."));
    return false;
  }
  const int unidad = 2 - model::MediasHoras;
  const bool hecha = shell::RegenerarNombrandoQuitadas(salen, [&](const TSesion& x) {
    quitadas.emplace_back(x.Linea, x.Celda);
    return model::LeccionEnLista(shell::ConSusDatos(x), unidad);
  });
  std::sort(quitadas.begin(), quitadas.end());
  copia.Restaurar();
  model::RecontarUsosAsigProf();
  if (!hecha)
    shell::MostrarAtencion(
        shell::TraducirTexto("SImposibleCambios", "¡¡¡Imposible efectuar cambios!!!.") + "\n" +
        shell::TraducirTexto("SErroresRehacer",
                             "Se han encontrado errores en los datos: las sesiones no se pueden rehacer con los "
                             "profesores cambiados. Véalos en la lista de errores."));
  return hecha;
}

// The viewer's account of what the rebuild takes off, one story per lesson:
// a moved ring the rebuild takes off is not put, so the lines that explain
// putting it (explicadas[i]: the lines ring i's explanation wrote) go, but
// for the rings its place took out, which stay out; then the lessons that
// lose their place, under their heading, cut to the lines the viewer has
// left.
void ContarQuitadas(generation::TListaCambios& cambios, const std::vector<model::TAnilloGuardado>& movidos,
                    const std::vector<std::pair<size_t, size_t>>& explicadas,
                    const std::vector<std::string>& salen, const std::vector<std::pair<int, int>>& quitadas) {
  const std::string cabecera = generation::CabeceraDesplazados();
  for (size_t i = movidos.size(); i-- > 0;) {
    if (movidos[i].celda < 0) continue;
    bool quitado = false;
    model::RecorrerAnillo(movidos[i].sesion, [&](int m) {
      const TSesion& x = Sesiones[m];
      quitado = model::LineaDeSesionValida(x.Linea) && x.Celda >= 0 &&
                std::binary_search(quitadas.begin(), quitadas.end(), std::pair{x.Linea, x.Celda});
      return !quitado;
    });
    if (!quitado) continue;
    auto& lineas = cambios.Lineas;
    const auto desde = lineas.begin() + static_cast<std::ptrdiff_t>(std::min(explicadas[i].first, lineas.size()));
    const auto hasta = lineas.begin() + static_cast<std::ptrdiff_t>(std::min(explicadas[i].second, lineas.size()));
    lineas.erase(desde, std::find(desde, hasta, cabecera));
  }
  const char* defecto = "Con los cambios efectuados en los datos estas sesiones no tienen sitio y se quitarán:%s";
  const size_t libres = generation::MaxLineasCambios - std::min<size_t>(cambios.Lineas.size(), generation::MaxLineasCambios);
  const std::string texto = shell::FormatearTexto(shell::TraducirTexto("SDatosQuita", defecto), defecto,
                                                  {shell::ListaAcotada(salen, "SListaMas", libres > 2 ? libres - 2 : 0)});
  size_t inicio = 0;
  for (size_t fin; (fin = texto.find('\n', inicio)) != std::string::npos; inicio = fin + 1)
    generation::AnadirLineaCambios(cambios, texto.substr(inicio, fin - inicio));
  generation::AnadirLineaCambios(cambios, texto.substr(inicio));
}

// The rebuild of the sessions kept, the rings SesionesDesplazadas lists (the
// viewer's) followed to the rebuilt table. False when it failed, with the
// solution and the list as they were.
bool Reconstruir() {
  int desplazadas[generation::LongSesionesDesplazadas];
  std::memcpy(desplazadas, generation::SesionesDesplazadas, sizeof desplazadas);
  std::vector<std::string> salen;
  const generation::TDesplazadasGuardadas guardadas;
  if (!shell::RegenerarNombrandoQuitadas(salen)) {
    std::memcpy(generation::SesionesDesplazadas, desplazadas, sizeof desplazadas);
    shell::MostrarAtencion(shell::TraducirTexto("SImposibleCambios", "¡¡¡Imposible efectuar cambios!!!."));
    return false;
  }
  guardadas.Seguir();
  return true;
}

}  // namespace

int IntercambiarProfesores(const TLineaTexto& t1, const TLineaTexto& t2, const TMostrarCambios& mostrar) {
  TLineaIndices l[2];
  if (!Resolver(t1, l[0]) || !Resolver(t2, l[1])) return -1;

  // The rings of line 1, then those of line 2 (a ring holding both lines,
  // as a connection may, once), and the members of each line, judged before
  // any teacher changes.
  std::vector<int> anillos[2];
  std::vector<int> miembros[2];
  RecorrerAnillos([&](int s) {
    bool de[2] = {false, false};
    model::RecorrerAnillo(s, [&](int m) {
      for (int k = 0; k < 2; ++k)
        if (Valida(m) && DeLinea(Sesiones[m], l[k])) {
          miembros[k].push_back(m);
          de[k] = true;
        }
      return true;
    });
    if (de[0])
      anillos[0].push_back(s);
    else if (de[1])
      anillos[1].push_back(s);
  });
  if (miembros[0].empty()) {
    ErrorLinea("SPrimAsig1", "La primera asignatura, no existe o no tiene profesor fijo");
    return -1;
  }
  if (miembros[1].empty()) {
    ErrorLinea("SPrimAsig2", "La segunda asignatura, no existe o no tiene profesor fijo");
    return -1;
  }

  std::vector<model::TAnilloGuardado> guardados;
  for (int k = 0; k < 2; ++k)
    for (int s : anillos[k]) guardados.push_back(model::GuardarAnillo(s));
  // A line of a connection lays it out with its teacher (two lines of one
  // teacher never stand side by side in a flexible connection): with
  // another, the data may lay the connection out otherwise.
  bool enConexion = false;
  for (const auto& m : miembros)
    for (int s : m) enConexion = enConexion || Sesiones[s].NCon != model::SinValor || Sesiones[s].NConFlex != model::SinValor;

  auto ponerProfesores = [&](bool cambiados) {
    for (int k = 0; k < 2; ++k)
      for (int m : miembros[k]) Sesiones[m].Profesor = l[cambiados ? 1 - k : k].prof;
  };
  // The placed rings are taken out with their old teachers; each is
  // explained on its own cell with the new ones, all of them out, and then
  // placed there; unplaced rings only take the new teachers.
  TCambioVarios cambio(guardados, false);
  ponerProfesores(true);
  std::vector<TListaDesplazados> desplazados(guardados.size());
  // The viewer's lines each ring's explanation wrote.
  std::vector<std::pair<size_t, size_t>> explicadas(guardados.size());
  bool seguir = true;
  for (size_t i = 0; i < guardados.size() && seguir; ++i) {
    if (guardados[i].celda < 0) continue;
    explicadas[i].first = cambio.cambios.Lineas.size();
    seguir = cambio.Explicar(guardados[i].sesion, guardados[i].celda, desplazados[i]);
    explicadas[i].second = cambio.cambios.Lineas.size();
  }
  for (size_t i = 0; i < guardados.size() && seguir; ++i)
    if (guardados[i].celda >= 0) seguir = cambio.Colocar(guardados[i].sesion, guardados[i].celda, desplazados[i]);
  auto deshacer = [&] {
    cambio.QuitarMovidos();
    ponerProfesores(false);
    cambio.Reponer();
    model::RecontarUsosAsigProf();
  };
  if (cambio.imposible) {
    cambio.Preguntar(mostrar);
    deshacer();
    return 2;
  }
  // The subject lines take the other teacher, in memory and in
  // the working table the next store reads them from.
  std::vector<int> lineas;
  std::vector<model::TLineaAsig> lineasAntes;
  for (int k = 0; k < 2; ++k)
    for (int m : miembros[k]) {
      const int linea = Sesiones[m].Linea;
      bool ya = false;
      for (int x : lineas) ya = ya || x == linea;
      if (ya) continue;
      lineas.push_back(linea);
      model::TLineaAsig& r = model::LineasAsig[linea];
      lineasAntes.push_back(r);
      // The teacher's own abbreviation: the store resolves it exactly.
      const std::string prof = model::AbrevEntidad(model::Profesores, model::MaxProfesores, l[1 - k].prof);
      std::snprintf(r.PROF, sizeof r.PROF, "%s", prof.c_str());
      r.IndProfesor = l[1 - k].prof;
    }
  auto rechazar = [&](int resultado) {
    for (size_t i = 0; i < lineas.size(); ++i) model::LineasAsig[lineas[i]] = lineasAntes[i];
    deshacer();
    return resultado;
  };
  // The timetable stands as its data build it: over a connection the
  // sessions are rebuilt, so that no later rebuild (a save, an opening, a
  // view's first look) takes off what the exchange left, fixed lessons
  // included. The viewer gives one account of the change, one story per
  // lesson: what the rebuild takes off is listed in it after the rings the
  // change moves and keeps, with the teachers the change gives it, and its
  // answer keeps or refuses both; No poner gives every lesson, teacher and
  // line back.
  if (enConexion) {
    std::vector<std::string> salen;
    std::vector<std::pair<int, int>> quitadas;
    if (!ProbarReconstruccion(salen, quitadas)) return rechazar(-1);
    if (!salen.empty()) {
      ContarQuitadas(cambio.cambios, guardados, explicadas, salen, quitadas);
      cambio.desplazar = 1;
    }
  }
  const int respuesta = cambio.Preguntar(mostrar);
  if (respuesta == 2 || (enConexion && !Reconstruir())) return rechazar(2);
  dataentry::EscribirProfesorFilasAsig(lineas);
  shell::ArchivoModificado = 1;
  model::SolucionModificada = 1;
  model::RecontarUsosAsigProf();
  return respuesta;
}

}  // namespace views
