// The clipboard text of the timetables: the entity walk and its filters,
// the text of one line of a cell, and the two layouts (single timetables,
// one table of all).
#include "views/core/clipboard_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "services/translation.h"
#include "shell/core/settings_file.h"
#include "views/core/clock_cells.h"
#include "views/core/timetable_painting.h"
#include "views/core/view_vocabulary.h"

namespace views {
namespace {

std::string SinBlancosFinales(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string Abreviatura(const model::TRecurso& r) {
  return SinBlancosFinales(printing::TextoArea(r.ABREV, sizeof r.ABREV));
}

bool Valido(int indice, int cuenta) { return indice >= 0 && indice < cuenta; }

// The effective entity of a member for an entity kind (1 teachers, 2
// groups, 3 rooms); -1 when none.
int EntidadDeMiembro(int clase, const model::TSesion& s) {
  switch (clase) {
    case 1:
      return model::ObtenerProfesorSesion(s);
    case 2:
      return model::ObtenerGrupoSesion(s);
    case 3:
      return model::ObtenerAulaSesion(s);
    default:
      return -1;
  }
}

// The time frame whose slots are the rows of an entity's copy: a group's
// own frame in its single timetable; the first frame for teachers and rooms
// and in the table of all timetables, whose columns every row shares.
int MarcoFilas(const TEstadoVista& v, const model::TRecurso* tabla, int entidad) {
  return VistaTodas(v.TipoVista) ? 0 : CapaDeEntidad(tabla, entidad, 0);
}

// The members holding an entity at some minute of the time unit of a row
// (slot franja of day dia in the rows' frame), of either frame, by the
// clock: what the judge holds there.
std::vector<model::TOcupacionReloj> OcupantesFila(const TEstadoVista& v, const model::TRecurso* tabla, int entidad,
                                                  int dia, int franja) {
  if (!EntidadEnUso(tabla, entidad) || !tabla[entidad].Ocupacion) return {};
  if (dia < 0 || dia >= model::NumDias || franja < 0 || franja >= 2 * model::NumHoras) return {};
  const int celda = model::CeldaDeDiaFranja(dia, franja);
  if (celda >= model::CeldasPorCapa) return {};
  return OcupantesUnidad(tabla[entidad], ClaseDeTabla(tabla) == 3, MarcoFilas(v, tabla, entidad), celda);
}

// Which entity an element code needs of the member (0 none, 1 subject, 2
// teacher, 3 group, 4 room), its width, and whether it is written on the
// first line only; false for a code the clipboard does not write.
struct TElementoPortapapeles {
  const char* codigo;
  int necesita;
  int ancho;
  bool soloLinea0;
};
constexpr TElementoPortapapeles Elementos[] = {
    {"Pref", 0, 1, true},  {"Hora", 0, 5, true},  {"Dura", 0, 3, true},  {"As4", 1, 10, false},
    {"As40", 1, 40, false}, {"Pr4", 2, 10, false}, {"Pr40", 2, 40, false}, {"Dep", 2, 40, false},
    {"Gr", 3, 10, false},   {"Tur", 3, 1, false},  {"Niv", 3, 5, false},  {"Cur", 3, 3, false},
    {"Gru", 3, 2, false},   {"Au4", 4, 10, false}, {"Au40", 4, 40, false}, {"Edif", 0, 2, false},
    {"Con", 0, 3, false},   {"NAI", 0, 3, false},  {"DG", 3, 1, false},
};

const TElementoPortapapeles* BuscarElemento(std::string_view codigo) {
  for (const auto& e : Elementos)
    if (printing::MismoCodigo(codigo, e.codigo)) return &e;
  return nullptr;
}

void Ajustar(std::string& texto, const std::string& valor, int ancho) {
  const size_t n = std::min(valor.size(), static_cast<size_t>(ancho));
  texto.append(valor, 0, n);
  texto.append(static_cast<size_t>(ancho) - n, ' ');
}

// The text of an element for the member m at a half-hour cell of the
// entity, before it is cut and padded.
std::string ValorElemento(const TEstadoVista& v, const shell::TConfigVista& c, const TElementoPortapapeles& e,
                          int entidad, int m, int dia, int franja, int linea) {
  if (e.soloLinea0 && linea > 0) return {};
  if (printing::MismoCodigo(e.codigo, "Pref")) {
    // The availability character of the view's entity at that cell.
    const model::TRecurso* r = EntidadEnUso(v.TablaEntidad ? v.TablaEntidad : TablaDeClase(ClaseVista(v.TipoVista)),
                                            entidad);
    const int celda = model::CeldaDeDiaFranja(dia, franja);
    if (!r || celda < 0 || celda >= model::CeldasPorCapa || !r->Cuadro[celda]) return {};
    return std::string(1, r->Cuadro[celda]);
  }
  // The row's start and length, in the frame of the rows.
  const bool hora = printing::MismoCodigo(e.codigo, "Hora");
  if (hora || printing::MismoCodigo(e.codigo, "Dura")) {
    if (franja < 0 || franja >= model::FranjasPorMarco) return {};
    const model::TRecurso* tabla = TablaDeClase(ClaseVista(v.TipoVista));
    const model::TFranjaMarco& f = model::FranjasMarco[MarcoFilas(v, tabla, entidad)][franja];
    char t[16];
    if (hora)
      std::snprintf(t, sizeof t, "%02d:%02d", (f.MinutoInicio / 60) % 100, f.MinutoInicio % 60);
    else
      std::snprintf(t, sizeof t, "%d", f.MinutosDuracion);
    return t;
  }
  return TextoElemento(v, c, e.codigo, entidad, m, dia, franja, linea);
}

std::string NombreDia(int d) { return printing::TextoArea(shell::NombresDias[d], sizeof shell::NombresDias[d]); }

// The last character of the text, a tab, becomes a line feed.
void TerminarLinea(std::string& t) {
  if (!t.empty() && t.back() == '\t')
    t.back() = '\n';
  else
    t += '\n';
}

// Lines per cell for the first (A) and the second (B) half of an hour.
void LineasMedias(const shell::TConfigVista& c, int& a, int& b) {
  const int lineas = std::max(c.LineasCelda, 0);
  b = model::MediasHoras ? lineas / 2 : 0;
  a = lineas - b;
}

// The hour range of the configuration, within the day's hours.
void RangoHoras(const shell::TConfigVista& c, int& desde, int& hasta) {
  desde = std::max(c.HoraDesde, 1);
  hasta = std::min(c.HoraHasta, model::NumHoras);
}

// The text of line l of an entity's half-hour cell, ended by a tab: the
// session's line, the free text's line, or a lone tab.
void TextoCelda(const TEstadoVista& v, const shell::TConfigVista& c, int entidad, int dia, int franja, int l,
                std::string& t) {
  const model::TRecurso* tabla = TablaDeClase(ClaseVista(v.TipoVista));
  const std::vector<model::TOcupacionReloj> filas = OcupantesFila(v, tabla, entidad, dia, franja);
  if (filas.empty()) {
    const int libre = model::BuscarTextoLibre(dia, franja, tabla, entidad);
    if (libre >= 0 && l < model::LineasTextoLibre) {
      const model::TTextoLibre& x = model::TextosLibres[libre];
      // The fifth line's last byte holds the text's frame, not a character.
      t += printing::TextoArea(x.TEXTO[l], model::LongLineaTextoLibre - 1);
    }
    t += '\t';
    return;
  }
  if (TextoCeldaPortapapeles(v, c, filas[0].Sesion, l, franja, dia, entidad, ' ', '\t', t) != 1) t += '\t';
}

}  // namespace

std::vector<int> EntidadesPortapapeles(const model::TRecurso* tabla, const std::vector<int>& ids, int actual,
                                       const TOpcionesPortapapeles& o) {
  std::vector<int> salida;
  const std::string lista = SinBlancosFinales(o.abreviaturas);
  const std::string envuelta = "," + lista + ",";
  const model::TRecurso* r = EntidadEnUso(tabla, actual);
  const std::string abrevActual = r ? Abreviatura(*r) : std::string();
  int i = 0;
  for (const int id : ids) {
    if (id == model::Variable) continue;
    const model::TRecurso* e = EntidadEnUso(tabla, id);
    if (!e) continue;
    ++i;
    if (o.desde >= 1 && o.hasta >= 1 && (i < o.desde || i > o.hasta)) continue;
    const std::string abrev = Abreviatura(*e);
    if (!lista.empty() && envuelta.find("," + abrev + ",") == std::string::npos) continue;
    if (o.soloActual && abrev != abrevActual) continue;
    salida.push_back(id);
  }
  return salida;
}

int TextoCeldaPortapapeles(const TEstadoVista& v, const shell::TConfigVista& c, int sesion, int linea, int franja,
                           int dia, int entidad, char separador, char fin, std::string& texto) {
  const int clase = ClaseVista(v.TipoVista);
  if (sesion < 0 || (clase == 1 && c.AcumularGrupos && linea > 0)) return -2;
  const model::TRecurso* tabla = TablaDeClase(clase);

  // The member that makes the count of members showing the entity exceed
  // the line: of the rings holding the entity over the row's time, the
  // members at the cell of the one that holds it (a block's members of
  // later hours lie in the same ring), each once, also when a room holds
  // several of its ring's members in its layers.
  std::vector<int> vistos;
  int cuenta = 0, miembro = -1;
  for (const model::TOcupacionReloj& o : OcupantesFila(v, tabla, entidad, dia, franja)) {
    model::RecorrerAnillo(o.Sesion, [&](int m) {
      if (SesionValida(m) < 0 || std::find(vistos.begin(), vistos.end(), m) != vistos.end()) return true;
      vistos.push_back(m);
      const model::TSesion& x = model::Sesiones[m];
      if (x.Celda != o.Celda || x.Marco != o.Marco || EntidadDeMiembro(clase, x) != entidad) return true;
      if (++cuenta > linea) {
        miembro = m;
        return false;
      }
      return true;
    });
    if (miembro >= 0) break;
  }
  if (miembro < 0) return -1;

  const model::TSesion& m = model::Sesiones[miembro];
  const bool tiene[] = {true, Valido(m.NombreAsig, model::NumNombresAsig),
                        Valido(model::ObtenerProfesorSesion(m), model::NumProfesores),
                        Valido(model::ObtenerGrupoSesion(m), model::NumGrupos),
                        Valido(model::ObtenerAulaSesion(m), model::NumAulas)};
  std::string t;
  for (int j = 0; j < shell::NumElementosVista; ++j) {
    const std::string_view codigo = printing::CodigoCelda(c, j);
    if (codigo.size() < 2) continue;
    const TElementoPortapapeles* e = BuscarElemento(codigo);
    if (!e || !tiene[e->necesita]) continue;
    const int ancho = printing::MismoCodigo(e->codigo, "Gru") && clase == 1 && c.AcumularGrupos ? 10 : e->ancho;
    Ajustar(t, ValorElemento(v, c, *e, entidad, miembro, dia, franja, linea), ancho);
    t += separador;
  }
  // A layout that writes nothing still ends the cell.
  if (t.empty())
    t += fin;
  else
    t.back() = fin;
  texto += t;
  return 1;
}

std::string TextoHorariosPortapapeles(const TEstadoVista& vista, const shell::TConfigVista& c,
                                      const std::vector<int>& entidades, const TOpcionesPortapapeles& o) {
  std::string t;
  const int dias = model::NumDias;
  int a = 0, b = 0, desde = 0, hasta = 0;
  LineasMedias(c, a, b);
  RangoHoras(c, desde, hasta);
  const model::TRecurso* tabla = TablaDeClase(ClaseVista(vista.TipoVista));
  auto lineaConTabs = [&](const std::string& cabeza) {
    t += cabeza;
    t.append(static_cast<size_t>(dias), '\t');
    TerminarLinea(t);
  };
  for (const int e : entidades) {
    if (o.marcas) lineaConTabs("VINICIO");
    if (o.identificador) lineaConTabs(Abreviatura(tabla[e]));
    if (o.dias) {
      t += '\t';
      for (int d = 0; d < dias; ++d) t += NombreDia(d) + '\t';
      TerminarLinea(t);
    }
    for (int k = desde; k <= hasta; ++k)
      for (int mitad = 0; mitad < 2; ++mitad)
        for (int l = 0; l < (mitad ? b : a); ++l) {
          // Each half hour's first line carries its own slot's label, as
          // the period table names it ("2", "2½").
          const int franja = 2 * (k - 1) + mitad;
          if (o.horas)
            t += (l == 0 ? model::EtiquetaTablaFranjas(MarcoFilas(vista, tabla, e), franja) : std::string()) + '\t';
          for (int d = 0; d < dias; ++d) TextoCelda(vista, c, e, d, franja, l, t);
          TerminarLinea(t);
        }
    if (o.marcas) lineaConTabs("VFIN");
  }
  lineaConTabs("");
  return t;
}

std::string TextoCuadroPortapapeles(const TEstadoVista& vista, const shell::TConfigVista& c,
                                    const std::vector<int>& entidades, const TOpcionesPortapapeles& o) {
  std::string t;
  const int dias = model::NumDias;
  int a = 0, b = 0, desde = 0, hasta = 0;
  LineasMedias(c, a, b);
  RangoHoras(c, desde, hasta);
  const int n = std::max(hasta - desde + 1, 0);
  const int clase = ClaseVista(vista.TipoVista);
  const model::TRecurso* tabla = TablaDeClase(clase);
  if (o.dias) {
    t += '\t';
    for (int d = 0; d < dias; ++d) {
      t += NombreDia(d);
      t.append(static_cast<size_t>(n), '\t');
    }
    TerminarLinea(t);
  }
  if (o.horas) {
    t += '\t';
    for (int d = 0; d < dias; ++d)
      for (int k = desde; k <= hasta; ++k) t += model::EtiquetaTablaFranjas(0, 2 * (k - 1)) + '\t';
    TerminarLinea(t);
  }
  for (const int e : entidades) {
    const model::TRecurso& r = tabla[e];
    t += clase == 1 ? SinBlancosFinales(printing::TextoArea(r.NOMBRE, sizeof r.NOMBRE)) : Abreviatura(r);
    for (int mitad = 0; mitad < 2; ++mitad)
      for (int l = 0; l < (mitad ? b : a); ++l) {
        t += '\t';
        for (int d = 0; d < dias; ++d)
          for (int k = desde; k <= hasta; ++k) TextoCelda(vista, c, e, d, 2 * (k - 1) + mitad, l, t);
        t += '\n';
      }
  }
  return t;
}

}  // namespace views
