#include "model/measures.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/availability.h"
#include "model/ring_walk.h"
#include "model/tables.h"
#include "model/text_keys.h"
#include "model/time_grid.h"
#include "platform/core/kept_memory.h"

namespace model {

namespace {

// The day-indexed loops below need a week that fits one occupancy layer.
inline bool RejillaValida() {
  return NumDias >= 1 && NumDias <= 7 && NumHoras >= 1 && NumDias * NumHoras * 2 <= CeldasPorCapa;
}

int MaximoTabla(const TRecurso* tabla) {
  if (!tabla) return 0;
  if (tabla == Grupos) return MaxGrupos;
  if (tabla == Profesores) return MaxProfesores;
  if (tabla == Aulas) return MaxAulas;
  return 0;
}

const int* OcupacionDe(const TRecurso* tabla, int maximo, int indice) {
  if (!tabla || indice < 0 || indice >= maximo) return nullptr;
  return tabla[indice].Ocupacion;
}

// Whether slot f of the day starts a stretch (the day's first cell or the
// cell of a cut) or ends one (the cell before a cut or the day's last cell).
inline bool EmpiezaTramo(int f) {
  if (f == 0) return true;
  for (int corte : Cortes)
    if (corte > 0 && f == 2 * corte) return true;
  return false;
}
inline bool TerminaTramo(int f) {
  if (f == 2 * NumHoras - 1) return true;
  for (int corte : Cortes)
    if (corte > 0 && f == 2 * corte - 1) return true;
  return false;
}

// Sum of the lengths (in half hours) of a session pattern; the grouping
// characters '(', ')' and '.' are no lengths.
int SumarPatron(const char* patron) {
  int suma = 0;
  for (int n = 0;; ++n) {
    char e = ExtraerSesionPatron(patron, n);
    if (e == 0) break;
    if (e != '(' && e != ')' && e != '.') suma += e;
  }
  return suma;
}

// The connection a line's class time goes with: its flexible connection,
// else its connection (not IndiceValido when it has none).
inline int ConexionDeHoras(const TLineaAsig& l) { return IndiceValido(l.NCONFLEX) ? l.NCONFLEX : l.NCON; }

// What a line adds to its entity's class time by itself: a line outside
// connections its NHORAS, a connected line its sessions outside the
// connection (SESI minus SESICON, when positive).
int HorasPropias(const TLineaAsig& l) {
  if (!IndiceValido(ConexionDeHoras(l))) return ConvertirHora(l.NHORAS);
  const int fuera = SumarPatron(l.SESI) - SumarPatron(l.SESICON);
  return fuera > 0 ? fuera : 0;
}

// Walks connection c's grid column by column: celda(line, length) for each
// cell that holds a session of a line, then finColumna() at the end of each
// column.
template <typename Celda, typename FinColumna>
void RecorrerConexion(int c, const Celda& celda, const FinColumna& finColumna) {
  const TConexion& conexion = Conexiones[c];
  for (int col = 0; col < conexion.Columnas; ++col) {
    for (int fila = 0; fila < conexion.Filas; ++fila) {
      const TCeldaConexion* x = AccederCeldaConexion(c, fila, col);
      const TLineaAsig* linea = x ? AccederLineaAsig(x->Linea) : nullptr;
      if (linea && x->Longitud != 255) celda(*linea, x->Longitud);
    }
    finColumna();
  }
}

// What connection c adds once to an entity's class time: the longest cell
// of each column of its grid among the cells whose line belongs to the
// entity (pertenece(line)).
template <typename Pertenece>
int HorasConexion(int c, const Pertenece& pertenece) {
  int total = 0, mayor = 0;
  RecorrerConexion(
      c,
      [&](const TLineaAsig& linea, int longitud) {
        if (pertenece(linea) && longitud > mayor) mayor = longitud;
      },
      [&] {
        total += mayor;
        mayor = 0;
      });
  return total;
}

// Class time of the lines that belong to an entity (pertenece(line)), from
// the data: see CalcularHorasGrupo.
template <typename Pertenece>
int CalcularHorasLineas(const Pertenece& pertenece) {
  bool vista[MaxConexiones] = {};
  int total = 0;
  const int numLineas = NumLineasAsig < MaxLineasAsig ? NumLineasAsig : MaxLineasAsig;
  for (int i = 0; i < numLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor || !pertenece(l)) continue;
    total += HorasPropias(l);
    const int c = ConexionDeHoras(l);
    if (!IndiceValido(c) || c < 0 || c >= MaxConexiones || vista[c]) continue;
    vista[c] = true;
    total += HorasConexion(c, pertenece);
  }
  return total;
}

// The lines of kind k (0 group, 1 teacher, 2 room) that belong to entity e.
int EntidadDeLinea(const TLineaAsig& l, int k) { return k == 0 ? l.IndGrupo : (k == 1 ? l.IndProfesor : l.IndAula); }

// A text field up to its NUL or the field's end: two fields of a width are
// equal to strncmp over that width when these are.
template <size_t N>
std::string_view Texto(const char (&campo)[N]) {
  return std::string_view(campo, strnlen(campo, N));
}

// BuscarHorasAsigCurso for any subject, level and course: the groups of
// each level and course in table order, and the first line of teacher "*"
// of each subject and group, found in one walk.
class IndiceHorasAsigCurso {
 public:
  IndiceHorasAsigCurso() {
    const int grupos = NumGrupos < MaxGrupos ? NumGrupos : MaxGrupos;
    for (int g = 0; g < grupos; ++g) {
      const TRecurso& grupo = Grupos[g];
      if (grupo.Id != SinValor) porCurso_[Clave(NivelCurso(NivelGrupo(grupo), CursoGrupo(grupo)))].push_back(g);
    }
    const int numLineas = NumLineasAsig < MaxLineasAsig ? NumLineasAsig : MaxLineasAsig;
    for (int i = 0; i < numLineas; ++i) {
      const TLineaAsig& l = LineasAsig[i];
      if (l.Id != SinValor && !std::strcmp(l.PROF, "*")) primeraLinea_.try_emplace(Clave({Texto(l.ASIG), Texto(l.GRUP)}), i);
    }
  }

  int Horas(const char* asig, const char* nivel, const char* curso) const {
    const auto grupos = porCurso_.find(Clave(NivelCurso(nivel, curso)));
    if (grupos == porCurso_.end()) return 0;
    const std::string_view a(asig, strnlen(asig, LongAbrev));
    for (int g : grupos->second) {
      const auto linea = primeraLinea_.find(Clave({a, Texto(Grupos[g].ABREV)}));
      if (linea != primeraLinea_.end()) return ConvertirHora(LineasAsig[linea->second].NHORAS);
    }
    return 0;
  }

 private:
  using Par = std::pair<std::string_view, std::string_view>;
  static Par NivelCurso(const char* nivel, const char* curso) {
    return {std::string_view(nivel, strnlen(nivel, LongNivelGrupo)), std::string_view(curso, strnlen(curso, LongCursoGrupo))};
  }
  static std::string Clave(const Par& p) {
    std::string clave(p.first);
    clave += '\0';
    clave += p.second;
    return clave;
  }
  std::unordered_map<std::string, std::vector<int>> porCurso_;
  std::unordered_map<std::string, int> primeraLinea_;
};

}  // namespace

void ContarHuecos(const TRecurso* tabla, int entidad, int& huecos, int& prohibidas, int& noDeseadas) {
  huecos = prohibidas = noDeseadas = 0;
  const int* ocupacion = OcupacionDe(tabla, MaximoTabla(tabla), entidad);
  if (!ocupacion || !RejillaValida()) return;
  const TRecurso& r = tabla[entidad];
  char cuadro[CeldasPorCapa];
  std::memcpy(cuadro, r.Cuadro, CeldasPorCapa);
  ExpandirCodigosPref(cuadro, r.CodigosPref, 1);

  // A group's sessions sit in the layer of its own time frame; a teacher
  // may teach groups of both frames, and a room's lower layers fill first.
  const int* capa0 = ocupacion;
  const int* capa1 = ocupacion + CeldasPorCapa;
  if (tabla == Grupos) capa0 = capa1 = ocupacion + (DosMarcos && r.BANDAH == 1 ? CeldasPorCapa : 0);

  const int celdasDia = 2 * NumHoras;
  for (int d = 0; d < NumDias; ++d) {
    int primera = -1, ultima = -1, ocupadas = 0;
    for (int f = 0; f < celdasDia; ++f) {
      if (EmpiezaTramo(f)) primera = ultima = -1, ocupadas = 0;
      int celda = d * celdasDia + f;
      if (capa0[celda] != CeldaLibre || capa1[celda] != CeldaLibre) {
        ++ocupadas;
        if (primera < 0) primera = f;
        ultima = f;
        if (cuadro[celda] > 'w') ++prohibidas;
        if (cuadro[celda] > 'o') ++noDeseadas;
      }
      if (TerminaTramo(f) && ocupadas > 0) huecos += ultima - primera + 1 - ocupadas;
    }
  }
}

int ComprobarAlternancia(int sesion, int celda, int nivel) {
  const TSesion* s = AccederSesion(sesion);
  if (!s) return 3;
  const int* ocupacion = OcupacionSesion(*s);
  if (!ocupacion) return 3;

  const TLineaAsig* linea = AccederLineaAsig(s->Linea);
  const bool alternancia = linea && TieneAlternancia(linea->CodigosPref);
  if (alternancia) nivel = 3;
  const TLineaAux* aux = AccederLineaAux(s->Linea);
  const int sesiones = aux ? aux->SesionesAsigGrupo : 0;
  if (s->Tipo == 'G' || (nivel == 0 && !alternancia) || sesiones <= 1 || NumDias <= 2 ||
      (NumDias == 3 && sesiones != 2) || (NumDias > 3 && NumDias - sesiones < 2))
    return 3;
  if (celda < 0 || !RejillaValida() || celda >= NumDias * NumHoras * 2) return 3;
  const int d = DiaDeCelda(celda);

  if (alternancia && NumDias - sesiones == 2 && NumDias % 2 == 1) return d % 2 == 0 ? 0 : -1;
  if (!alternancia && nivel < 1) return 3;

  // Whether a day holds, in either layer, a member of a ring that has a
  // member of the same subject and group.
  const int celdasDia = 2 * NumHoras;
  auto conAsignatura = [&](int dia) {
    if (dia < 0 || dia >= NumDias) return false;
    int anterior = -1;
    for (int capa = 0; capa < 2; ++capa) {
      const int* fila = ocupacion + capa * CeldasPorCapa + dia * celdasDia;
      for (int f = 0; f < celdasDia; ++f) {
        int m = fila[f];
        if (m < 0 || m == anterior) continue;
        anterior = m;
        bool hallado = false;
        RecorrerAnillo(m, [&](int x) {
          const TSesion& y = Sesiones[x];
          hallado = y.NombreAsig == s->NombreAsig && y.Grupo == s->Grupo;
          return !hallado;
        });
        if (hallado) return true;
      }
    }
    return false;
  };
  const bool antes = conAsignatura(d - 1), despues = conAsignatura(d + 1);
  if (alternancia) return antes || despues ? -1 : 2;
  if (nivel >= 2) return antes || despues ? 0 : 3;
  // nivel 1: three days in a row.
  if ((antes && despues) || (antes && conAsignatura(d - 2)) || (despues && conAsignatura(d + 2))) return 0;
  return 1;
}

int CalcularHorasRecurso(int tipo, int entidad) {
  switch (tipo) {
    case 1:
      return CalcularHorasGrupo(entidad);
    case 2:
      return CalcularHorasProfesor(entidad);
    case 3:
      return CalcularHorasAula(entidad);
    default:
      return 0;
  }
}

int CalcularHorasGrupo(int grupo) {
  if (!IndiceValido(grupo)) return 0;
  return CalcularHorasLineas([grupo](const TLineaAsig& l) { return l.IndGrupo == grupo; });
}

int CalcularHorasAula(int aula) {
  if (!IndiceValido(aula)) return 0;
  return CalcularHorasLineas([aula](const TLineaAsig& l) { return l.IndAula == aula; });
}

int CalcularHorasProfesor(int profesor) {
  if (!IndiceValido(profesor)) return 0;
  int total = CalcularHorasLineas([profesor](const TLineaAsig& l) { return l.IndProfesor == profesor; });
  if (profesor < 0 || profesor >= MaxProfesores) return total;
  const char* abrev = Profesores[profesor].ABREV;
  if (!abrev[0]) return total;
  const int filas = NumAsigProf < MaxAsigProf ? NumAsigProf : MaxAsigProf;
  for (int i = 0; i < filas; ++i) {
    const TAsigProf& a = AsigProfs[i];
    if (a.Id == SinValor) continue;
    for (int k = 0; k < MaxProfesAsig; ++k)
      if (!std::strncmp(a.PR[k], abrev, LongAbrev)) total += BuscarHorasAsigCurso(a.ASIG, a.NIVEL, a.CURSO) * a.NGR[k];
  }
  return total;
}

THorasRecursos CalcularHorasRecursos() {
  THorasRecursos horas;
  std::array<std::vector<int>*, 3> tablas = {&horas.grupos, &horas.profesores, &horas.aulas};
  const std::array<int, 3> cuentas = {NumGrupos < MaxGrupos ? NumGrupos : MaxGrupos,
                                      NumProfesores < MaxProfesores ? NumProfesores : MaxProfesores,
                                      NumAulas < MaxAulas ? NumAulas : MaxAulas};
  for (int k = 0; k < 3; ++k) tablas[k]->assign(static_cast<size_t>(cuentas[k] > 0 ? cuentas[k] : 0), 0);
  // Each line adds to its group, its teacher and its room; a connection to
  // each entity of its lines once. The (connection, kind, entity) of every
  // connected line are gathered in one list, kept from one call to the
  // next, and sorted: each connection's grid is then walked once for all
  // its entities, each column adding the longest cell of each entity's
  // lines (what HorasConexion adds for one entity), where a walk per entity
  // read the whole grid for every one.
  thread_local platform::Kept<std::vector<long long>> clavesGuardadas;
  thread_local platform::Kept<std::vector<int>> mayoresGuardados;
  std::vector<long long>& claves = *clavesGuardadas;
  std::vector<int>& mayores = *mayoresGuardados;
  claves.clear();
  auto clave = [](int c, int k, int e) { return (static_cast<long long>(c) * 3 + k) * MaxProfesores + e; };
  const int numLineas = NumLineasAsig < MaxLineasAsig ? NumLineasAsig : MaxLineasAsig;
  for (int i = 0; i < numLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor) continue;
    const int propias = HorasPropias(l);
    const int c = ConexionDeHoras(l);
    const bool conConexion = IndiceValido(c) && c >= 0 && c < MaxConexiones;
    for (int k = 0; k < 3; ++k) {
      const int e = EntidadDeLinea(l, k);
      if (e < 0 || e >= cuentas[k]) continue;
      (*tablas[k])[static_cast<size_t>(e)] += propias;
      if (conConexion) claves.push_back(clave(c, k, e));
    }
  }
  std::sort(claves.begin(), claves.end());
  claves.erase(std::unique(claves.begin(), claves.end()), claves.end());
  for (size_t desde = 0; desde < claves.size();) {
    const int c = static_cast<int>(claves[desde] / MaxProfesores / 3);
    size_t hasta = desde;
    while (hasta < claves.size() && claves[hasta] / MaxProfesores / 3 == c) ++hasta;
    const auto primera = claves.begin() + static_cast<std::ptrdiff_t>(desde);
    const auto ultima = claves.begin() + static_cast<std::ptrdiff_t>(hasta);
    mayores.assign(hasta - desde, 0);
    RecorrerConexion(
        c,
        [&](const TLineaAsig& linea, int longitud) {
          for (int k = 0; k < 3; ++k) {
            const int e = EntidadDeLinea(linea, k);
            if (e < 0 || e >= cuentas[k]) continue;  // no entity of the table: none of the keys
            const auto it = std::lower_bound(primera, ultima, clave(c, k, e));
            if (it == ultima || *it != clave(c, k, e)) continue;
            int& mayor = mayores[static_cast<size_t>(it - primera)];
            if (longitud > mayor) mayor = longitud;
          }
        },
        [&] {
          for (size_t j = desde; j < hasta; ++j) {
            int& mayor = mayores[j - desde];
            const int k = static_cast<int>(claves[j] / MaxProfesores % 3);
            const int e = static_cast<int>(claves[j] % MaxProfesores);
            (*tablas[k])[static_cast<size_t>(e)] += mayor;
            mayor = 0;
          }
        });
    desde = hasta;
  }
  // The teacher-subject columns, each added to every teacher it names: the
  // table gives the first teacher of each abbreviation (and the last, to
  // chain the next one to), siguiente the next of the same abbreviation.
  thread_local platform::Kept<std::vector<int>> siguientesGuardados;
  std::vector<int>& siguiente = *siguientesGuardados;
  siguiente.assign(static_cast<size_t>(cuentas[1] > 0 ? cuentas[1] : 0), -1);
  TablaClaves<std::pair<int, int>> profesores;
  profesores.Vaciar(siguiente.size());
  bool conProfesores = false;
  for (int p = 0; p < cuentas[1]; ++p) {
    if (!Profesores[p].ABREV[0]) continue;
    conProfesores = true;
    int& ultimo = profesores.Insertar(ClaveCampo(Profesores[p].ABREV), {p, p}).second;
    if (ultimo != p) siguiente[static_cast<size_t>(ultimo)] = p, ultimo = p;
  }
  const int filas = NumAsigProf < MaxAsigProf ? NumAsigProf : MaxAsigProf;
  std::optional<IndiceHorasAsigCurso> indice;
  for (int i = 0; conProfesores && i < filas; ++i) {
    const TAsigProf& a = AsigProfs[i];
    if (a.Id == SinValor) continue;
    std::optional<int> horasFila;
    for (int k = 0; k < MaxProfesAsig; ++k) {
      const std::pair<int, int>* nombrados = profesores.Buscar(ClaveCampo(a.PR[k]));
      if (!nombrados) continue;
      if (!horasFila) {
        if (!indice) indice.emplace();
        horasFila = indice->Horas(a.ASIG, a.NIVEL, a.CURSO);
      }
      for (int p = nombrados->first; p >= 0; p = siguiente[static_cast<size_t>(p)])
        horas.profesores[static_cast<size_t>(p)] += *horasFila * a.NGR[k];
    }
  }
  return horas;
}

int BuscarHorasAsigCurso(const char* asig, const char* nivel, const char* curso) {
  if (!asig || !nivel || !curso) return 0;
  return IndiceHorasAsigCurso().Horas(asig, nivel, curso);
}

}  // namespace model
