#include "views/core/session_exchange.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "dataentry/core/line_tables.h"
#include "generation/engine/member_test.h"
#include "generation/engine/move_analysis.h"
#include "model/manual_edit.h"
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

namespace views {

using model::Sesiones;
using model::TSesion;

namespace {

int Unidad() { return 2 - (model::MediasHoras ? 1 : 0); }

bool Valida(int s) {
  const TSesion* x = model::AccederSesion(s);
  return x && s <= model::UltimaSesion && model::LineaDeSesionValida(x->Linea);
}

// The cell a ring starts at (where ColocarSesion puts it back), -1 when it
// is not placed.
int CeldaAnillo(int s) {
  const int ancla = model::BuscarPrimerMiembro(s);
  if (!Valida(ancla) || Sesiones[ancla].Celda < 0) return -1;
  const TSesion& x = Sesiones[ancla];
  return x.Celda - (x.DesplBloque + x.Ordinal) * Unidad();
}

// What QuitarSesion loses of a ring and putting it back needs: where it
// started, and each member's fixed and marked flags and chosen room.
struct TAnilloGuardado {
  int sesion = -1;
  int celda = -1;
  struct Miembro {
    int m;
    uint8_t estado;
    int aulaElegida;
  };
  std::vector<Miembro> miembros;
};

TAnilloGuardado Guardar(int s) {
  TAnilloGuardado g;
  g.sesion = s;
  g.celda = CeldaAnillo(s);
  model::RecorrerAnillo(s, [&](int m) {
    const TSesion& x = Sesiones[m];
    g.miembros.push_back({m, static_cast<uint8_t>(x.Estado & (model::SesFija | model::SesMarcada)), x.AulaElegida});
    return true;
  });
  return g;
}

// The members' flags after the ring was placed (QuitarSesion cleared them).
void ReponerEstados(const TAnilloGuardado& g) {
  for (const auto& m : g.miembros) Sesiones[m.m].Estado |= m.estado;
}

// The ring back on the cell it started at, with its rooms and flags.
void Reponer(const TAnilloGuardado& g) {
  if (g.celda < 0) return;
  for (const auto& m : g.miembros) Sesiones[m.m].AulaElegida = m.aulaElegida;
  model::ColocarSesion(g.sesion, g.celda);
  ReponerEstados(g);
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

// Takes out every ring of the list, remembering each so it can come back.
void QuitarListados(const TListaDesplazados& lista, std::vector<TAnilloGuardado>& quitados) {
  for (int i = 0; i < generation::LongListaDesplazados; ++i) {
    const int r = lista.s[i];
    if (r < 0 || CeldaAnillo(r) < 0) continue;
    quitados.push_back(Guardar(r));
    model::QuitarSesion(r);
  }
}

int Preguntar(generation::TListaCambios& cambios, int imposible, int desplazar, const TMostrarCambios& mostrar) {
  if (imposible)
    generation::AnadirLineaCambios(cambios,
                                   shell::TraducirTexto("SImposibleCambios", "¡¡¡Imposible efectuar cambios!!!."));
  if (!imposible && !desplazar) return 0;
  return mostrar ? mostrar(cambios) : 2;
}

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

// Puts ring s with its start on celda after a completed analysis: each
// block start picks its room there, and the rings still in the way go out.
void ColocarAnalizada(int s, int celda) {
  model::SesionCopiada = s;
  generation::RecordarAula = -1;
  model::RecorrerAnillo(s, [&](int m) {
    if (Valida(m) && Sesiones[m].Ordinal == 0) {
      TListaDesplazados lista;
      generation::AnalizarColocacion(m, celda, lista.s);
      for (int i = 0; i < generation::LongListaDesplazados; ++i)
        if (lista.s[i] >= 0 && !model::EstaEnAnillo(s, lista.s[i]) && lista.s[i] != s) model::QuitarSesion(lista.s[i]);
    }
    return true;
  });
  model::ColocarSesion(s, celda);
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

int Permutar(const TMostrarCambios& mostrar) {
  model::SolucionModificada = 1;
  const int n = LugaresUsados();
  if (n < 2) return 1;
  DesbloquearTodas();
  std::vector<TAnilloGuardado> listados, desplazados;
  for (int f = 1; f <= n; ++f) listados.push_back(Guardar(ListaPermutacion[f].sesion));
  for (int f = 1; f <= n; ++f) model::QuitarSesion(ListaPermutacion[f].sesion);

  generation::TListaCambios cambios;
  int imposible = 0, desplazar = 0;
  for (int f = 1; f <= n && !imposible; ++f) {
    const int destino = ListaPermutacion[f < n ? f + 1 : 1].celda;
    const int s = ListaPermutacion[f].sesion;
    model::SesionCopiada = s;
    TListaDesplazados lista;
    generation::AnalizarMovimiento(cambios, destino, imposible, desplazar, lista.s);
    if (imposible) break;
    QuitarListados(lista, desplazados);
    model::ColocarSesion(s, destino);
    ReponerEstados(listados[static_cast<size_t>(f - 1)]);
  }
  const int respuesta = Preguntar(cambios, imposible, desplazar, mostrar);
  if (imposible || respuesta == 2) {
    // Everything back where it was before: each listed ring on the cell it
    // started at (a ring marked on a later hour of its block keeps its
    // start), then the displaced rings.
    for (const TAnilloGuardado& g : listados) model::QuitarSesion(g.sesion);
    for (const TAnilloGuardado& g : listados) Reponer(g);
    for (const TAnilloGuardado& g : desplazados) Reponer(g);
    return 2;
  }
  VaciarListaPermutacion();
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
    const int c = CeldaAnillo(s);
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

  DesbloquearTodas();
  std::vector<TAnilloGuardado> guardados;
  for (const auto& lista : listas)
    for (const Entrada& e : lista) guardados.push_back(Guardar(e.sesion));
  for (const TAnilloGuardado& g : guardados) model::QuitarSesion(g.sesion);

  // The analysis moves nothing: each ring is judged against the timetable
  // with both bands' rings out.
  generation::TListaCambios cambios;
  int imposible = 0, desplazar = 0;
  for (const auto& lista : listas)
    for (const Entrada& e : lista) {
      if (imposible) break;
      model::SesionCopiada = e.sesion;
      TListaDesplazados desplazados;
      generation::AnalizarMovimiento(cambios, e.destino, imposible, desplazar, desplazados.s);
    }
  const int respuesta = Preguntar(cambios, imposible, desplazar, mostrar);
  if (imposible || respuesta == 2) {
    for (const TAnilloGuardado& g : guardados) Reponer(g);
    return 2;
  }
  size_t i = 0;
  for (const auto& lista : listas)
    for (const Entrada& e : lista) {
      ColocarAnalizada(e.sesion, e.destino);
      ReponerEstados(guardados[i++]);
    }
  return respuesta;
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

  DesbloquearTodas();
  std::vector<TAnilloGuardado> guardados;
  for (int k = 0; k < 2; ++k)
    for (int s : anillos[k]) guardados.push_back(Guardar(s));
  for (const TAnilloGuardado& g : guardados) model::QuitarSesion(g.sesion);

  auto ponerProfesores = [&](bool cambiados) {
    for (int k = 0; k < 2; ++k)
      for (int m : miembros[k]) Sesiones[m].Profesor = l[cambiados ? 1 - k : k].prof;
  };
  ponerProfesores(true);
  generation::TListaCambios cambios;
  int imposible = 0, desplazar = 0;
  for (const TAnilloGuardado& g : guardados) {
    if (g.celda < 0) continue;
    model::SesionCopiada = g.sesion;
    TListaDesplazados desplazados;
    generation::AnalizarMovimiento(cambios, g.celda, imposible, desplazar, desplazados.s);
    if (imposible) break;
  }
  const int respuesta = Preguntar(cambios, imposible, desplazar, mostrar);
  if (imposible || respuesta == 2) {
    ponerProfesores(false);
    for (const TAnilloGuardado& g : guardados) Reponer(g);
    return 2;
  }
  for (const TAnilloGuardado& g : guardados) {
    if (g.celda < 0) continue;
    ColocarAnalizada(g.sesion, g.celda);
    ReponerEstados(g);
  }
  // The subject lines take the other teacher, in memory and in
  // the working table the next store reads them from.
  std::vector<int> lineas;
  for (int k = 0; k < 2; ++k)
    for (int m : miembros[k]) {
      const int linea = Sesiones[m].Linea;
      bool ya = false;
      for (int x : lineas) ya = ya || x == linea;
      if (ya) continue;
      lineas.push_back(linea);
      model::TLineaAsig& r = model::LineasAsig[linea];
      // The teacher's own abbreviation: the store resolves it exactly.
      const std::string prof = model::AbrevEntidad(model::Profesores, model::MaxProfesores, l[1 - k].prof);
      std::snprintf(r.PROF, sizeof r.PROF, "%s", prof.c_str());
      r.IndProfesor = l[1 - k].prof;
    }
  dataentry::EscribirProfesorFilasAsig(lineas);
  shell::ArchivoModificado = 1;
  model::SolucionModificada = 1;
  return respuesta;
}

}  // namespace views
