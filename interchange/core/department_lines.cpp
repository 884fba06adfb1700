#include "interchange/core/department_lines.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "database/core/data_module_core.h"
#include "database/core/error_table.h"
#include "editors/core/data_validation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "services/translation.h"

namespace interchange {

using namespace model;
using database::AnadirError;

int FilaAsigDepart[MaxAsigDepart + RegistrosDeReserva];

namespace {

const char* const TablaDepart = "DEPART";

// Whether a group has level nivel (first 5 characters) and course curso.
bool GrupoDeNivelCurso(const TRecurso& g, const char* nivel, const char* curso) {
  return std::strncmp(NivelGrupo(g), nivel, LongNivelGrupo - 1) == 0 &&
         std::strncmp(CursoGrupo(g), curso, LongCursoGrupo - 1) == 0;
}

// Copies a text into a fixed area of n bytes, cut and NUL-terminated.
template <size_t N>
void Copiar(char (&destino)[N], const char* origen) {
  std::strncpy(destino, origen, N - 1);
  destino[N - 1] = 0;
}

// A subject-line record with every field empty and every index "none".
TLineaAsig LineaVacia() {
  TLineaAsig l;
  std::memset(&l, 0, sizeof l);
  l.Id = l.IndNombreAsig = l.IndGrupo = l.IndProfesor = l.IndAula = l.IndActividad = SinValor;
  l.NCON = l.NCONFLEX = l.NIVELCON = SinValor;
  return l;
}

// Raises the data module's Validando for the life of the check.
struct Validando {
  Validando() {
    if (database::ModuloDatos) database::ModuloDatos->Validando = 1;
  }
  ~Validando() {
    if (database::ModuloDatos) database::ModuloDatos->Validando = 0;
  }
};

// Checks one department line and, while no line so far had an error, builds
// its subject lines into trabajo. Returns false when the line was refused.
class ComprobacionLinea {
 public:
  ComprobacionLinea(const TAsigDepart& d, std::vector<TLineaAsig>& trabajo)
      : d_(d), trabajo_(trabajo), fila_(FilaAsigDepart[d.Id]) {}

  void Ejecutar() {
    // Course groups: those of the line's level and course, in table order.
    int delNivel = 0;
    std::vector<int> curso;
    for (int g = 0; g < NumGrupos; ++g) {
      if (Grupos[g].Id == SinValor) continue;
      if (std::strncmp(NivelGrupo(Grupos[g]), d_.NIVEL, LongNivelGrupo - 1) != 0) continue;
      ++delNivel;
      if (GrupoDeNivelCurso(Grupos[g], d_.NIVEL, d_.CURSO)) curso.push_back(g);
    }
    bool desborde = false;
    int listados[MaxGruposLista];
    const int j = BuscarGruposLista(d_.NIVEL, d_.CURSO, d_.GRUPOS, listados, &desborde);
    if (delNivel == 0) return Error("SErrNivelDepart", "Nivel desconocido en línea nº %d", "NIVEL");
    if (curso.empty()) return Error("SErrCursoDepart", "Curso desconocido en línea nº %d", "CURSO");
    // The pool of groups holds at most MaxGruposLista entries: a longer list
    // or a larger course would lose groups silently, so the line is refused.
    if (desborde || (j == 0 && static_cast<int>(curso.size()) > MaxGruposLista))
      return Error("SErrDemaGruposDepart", "Demasiados grupos (más de 20) en línea nº %d", "GRUPOS");
    const int nGrupos = j > 0 ? j : static_cast<int>(curso.size());
    if (d_.NGRUPOS != nGrupos) {
      Error("SErrNumGruposDepart", "Nº de grupos erróneo en línea nº %d", "NGRUPOS");
      if (j > 0) return;
    }

    // Teachers and their own group lists.
    int suma = 0;
    int propios[MaxProfesAsig][MaxGruposLista];
    int t[MaxProfesAsig] = {};
    for (int k = 0; k < MaxProfesAsig; ++k) {
      std::fill(std::begin(propios[k]), std::end(propios[k]), -1);
      if (!IndiceValido(d_.IndPR[k])) continue;
      suma += d_.NGR[k];
      bool desbordeProf = false;
      t[k] = BuscarGruposLista(d_.NIVEL, d_.CURSO, d_.GR[k], propios[k], &desbordeProf);
      if (desbordeProf)
        return Error("SErrDemaGruposDepart", "Demasiados grupos (más de 20) en línea nº %d", "GR" + std::to_string(k + 1));
      if (t[k] > 0 && d_.NGR[k] != t[k])
        Error("SErrNumGruposProfDepart", "Nº de grupos erróneo en un profesor en línea nº %d", "NGR" + std::to_string(k + 1));
      if (j > 0)
        for (int i = 0; i < t[k]; ++i)
          if (std::find(listados, listados + j, propios[k][i]) == listados + j)
            Error("SErrGrupoNoExisteProfDepart", "Grupo no existe en un profesor en línea nº %d",
                  "GR" + std::to_string(k + 1));
    }
    if (suma != nGrupos)
      Error("SErrSumaGruposProfDepart", "Suma de grupos de profesores distinta de nº de grupos en línea nº %d", "NGR1");

    // Hours and sessions.
    const int h = ConvertirHora(d_.NHORAS);
    if (h < 1 || h > NumDias * NumHoras * 2) Error("SErrNHIncorr", "Nº de horas incorrecto en línea nº %d", "NHORAS");
    ComprobarSesiones(h);
    if (d_.TIPO != 0 && d_.TIPO != ' ' && d_.TIPO != 'G' && d_.TIPO != 'B')
      Error("SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en línea nº %d", "TIPO");

    if (database::HayErrores) return;
    std::vector<int> pool = j > 0 ? std::vector<int>(listados, listados + j) : curso;
    // Pass 1: each teacher's own groups, in list order.
    for (int k = 0; k < MaxProfesAsig; ++k)
      for (int i = 0; i < t[k]; ++i) {
        auto p = std::find(pool.begin(), pool.end(), propios[k][i]);
        if (p != pool.end()) pool.erase(p);
        if (!Anadir(propios[k][i], k)) return;
      }
    // Pass 2: the groups a teacher takes without naming them, from those left.
    for (int k = 0; k < MaxProfesAsig; ++k) {
      if (d_.IndPR[k] == SinValor) continue;  // an empty slot teaches nothing
      for (int n = d_.NGR[k] - t[k]; n > 0 && !pool.empty(); --n) {
        const int g = pool.front();
        pool.erase(pool.begin());
        if (!Anadir(g, k)) return;
      }
    }
  }

 private:
  // Each row names the field it is about, for the jump from the error list.
  void Error(const char* clave, const char* defecto, const std::string& campo) {
    AnadirError(editors::TextoValidacion(clave, defecto, {static_cast<long long>(fila_)}), TablaDepart, fila_ - 1,
                database::CodigoCampo(TablaDepart, campo));
  }

  void ComprobarSesiones(int h) {
    const char* s = d_.SESI;
    const size_t n = strnlen(s, sizeof d_.SESI);
    bool antes = false;
    int total = 0;
    for (size_t i = 0; i < n; ++i) {
      if (s[i] == CarMedia) {
        if (!antes && (i == 0 || s[i - 1] == CarMedia)) {
          AnadirError(editors::TextoValidacion("SErrAntesDe",
                                               "En sesiones. Antes del '½' debe haber un número (0,1,2..)"),
                      TablaDepart, fila_ - 1, database::CodigoCampo(TablaDepart, "SESI"));
          antes = true;
        }
        total += 1;
      } else {
        total += 2 * (static_cast<unsigned char>(s[i]) - '0');
      }
    }
    if (total != h) Error("SErrTotSes", "Total de sesiones diferente de nº de horas. Línea nº %d", "SESI");
    std::string patron(s, n);
    int sesiones = 0;
    while (ExtraerSesionPatron(patron.c_str(), sesiones) != 0) ++sesiones;
    if (sesiones > 14) Error("SErrDemaSes", "Demasiadas sesiones (más de 14) en línea nº %d", "SESI");
  }

  // Appends the subject line of group g taught by slot k; refuses the run
  // when the work list is full.
  bool Anadir(int g, int k) {
    if (static_cast<int>(trabajo_.size()) >= MaxLineasCreadas) {
      Error("SErrDemaLineasDepart", "Demasiadas asignaturas (más de 500) en línea nº %d", "NGRUPOS");
      return false;
    }
    TLineaAsig l = LineaVacia();
    Copiar(l.ASIG, d_.ASIG);
    l.IndNombreAsig = d_.IndNombreAsig;
    l.IndGrupo = g;
    Copiar(l.GRUP, Grupos[g].ABREV);
    l.TIPO[0] = d_.TIPO;
    Copiar(l.NHORAS, d_.NHORAS);
    Copiar(l.SESI, d_.SESI);
    if (d_.PROFINDET) {
      l.IndProfesor = Variable;
      Copiar(l.PROF, "*");
    } else {
      l.IndProfesor = d_.IndPR[k];
      Copiar(l.PROF, d_.PR[k]);
    }
    trabajo_.push_back(l);
    return true;
  }

  const TAsigDepart& d_;
  std::vector<TLineaAsig>& trabajo_;
  int fila_;
};

bool LineaDelDepartamento(const TAsigDepart& d, const char* departamento) {
  return d.Id != SinValor && d.MARCA && std::strncmp(d.DEPART, departamento, sizeof d.DEPART) == 0;
}

// Writes the built lines: an existing line of the same subject and group takes
// the new teacher; any other goes to the first free record.
void EscribirLineas(const std::vector<TLineaAsig>& trabajo) {
  for (const TLineaAsig& n : trabajo) {
    int libre = -1, existente = -1;
    for (int i = 0; i < MaxLineasAsig; ++i) {
      const TLineaAsig& l = LineasAsig[i];
      if (l.Id == SinValor) {
        if (libre < 0) libre = i;
      } else if (l.IndNombreAsig == n.IndNombreAsig && l.IndGrupo == n.IndGrupo) {
        existente = i;
        break;
      }
    }
    if (existente >= 0) {
      LineasAsig[existente].IndProfesor = n.IndProfesor;
      Copiar(LineasAsig[existente].PROF, n.PROF);
    } else if (libre >= 0) {
      LineasAsig[libre] = n;
      LineasAsig[libre].Id = libre;
      if (NumLineasAsig < libre + 1) NumLineasAsig = libre + 1;
    }
  }
}

// The teacher-subject row of each active line with an undetermined teacher.
void EscribirAsigProfs(const char* departamento) {
  for (int i = 0; i < MaxAsigDepart; ++i) {
    const TAsigDepart& d = AsigDeparts[i];
    if (!LineaDelDepartamento(d, departamento) || !d.PROFINDET) continue;
    int fila = -1, libre = -1;
    for (int r = 0; r < MaxAsigProf; ++r) {
      const TAsigProf& a = AsigProfs[r];
      if (a.Id == SinValor) {
        if (libre < 0) libre = r;
      } else if (a.IndNombreAsig == d.IndNombreAsig && std::strncmp(a.NIVEL, d.NIVEL, sizeof a.NIVEL) == 0 &&
                 std::strncmp(a.CURSO, d.CURSO, sizeof a.CURSO) == 0) {
        fila = r;
        break;
      }
    }
    if (fila < 0) {
      if (libre < 0) continue;
      fila = libre;
      TAsigProf& a = AsigProfs[fila];
      Copiar(a.ASIG, d.ASIG);
      a.IndNombreAsig = d.IndNombreAsig;
      Copiar(a.NIVEL, d.NIVEL);
      Copiar(a.CURSO, d.CURSO);
      if (NumAsigProf < fila + 1) NumAsigProf = fila + 1;
    }
    TAsigProf& a = AsigProfs[fila];
    for (int k = 0; k < MaxProfesAsig; ++k) {
      a.IndPR[k] = d.IndPR[k];
      Copiar(a.PR[k], d.PR[k]);
      a.NGR[k] = static_cast<uint8_t>(d.NGR[k]);
    }
    a.Id = fila;
  }
}

}  // namespace

int BuscarGruposLista(const char* nivel, const char* curso, const char* lista, int grupos[MaxGruposLista],
                      bool* desborde) {
  std::fill(grupos, grupos + MaxGruposLista, -1);
  if (desborde) *desborde = false;
  if (lista[0] == 0) return 0;
  const std::string texto = "," + std::string(lista) + ",";
  int n = 0;
  char letra = 0;
  for (size_t p = 0; p < texto.size(); ++p) {
    if (texto[p] == ',') {
      ++p;
      letra = p < texto.size() ? texto[p] : 0;
    }
    for (int g = 0; g < NumGrupos; ++g) {
      if (Grupos[g].Id == SinValor || !GrupoDeNivelCurso(Grupos[g], nivel, curso)) continue;
      const char* l = LetraGrupo(Grupos[g]);
      if (l[0] != letra) continue;
      if (n < MaxGruposLista)
        grupos[n++] = g;
      else if (desborde)
        *desborde = true;
      break;
    }
  }
  return n;
}

ResultadoCrearAsig CrearAsignaturasDepart(const char* departamento) {
  ResultadoCrearAsig r;
  std::vector<TLineaAsig> trabajo;
  database::VaciarErrores();
  database::HayErrores = 0;
  {
    Validando validando;
    AnadirError(shell::TraducirTexto("SErrDepart", "EN DEPARTAMENTOS"), TablaDepart, -1, -1);
    for (int i = 0; i < MaxAsigDepart; ++i)
      if (LineaDelDepartamento(AsigDeparts[i], departamento)) ComprobacionLinea(AsigDeparts[i], trabajo).Ejecutar();
  }
  if (database::HayErrores) {
    AnadirError(shell::TraducirTexto("SHayErrorDepart", "Hay errores. No se han creado las asignaturas."),
                TablaDepart, -1, -1);
    r.errores = true;
    return r;
  }
  EscribirLineas(trabajo);
  EscribirAsigProfs(departamento);
  r.lineas = static_cast<int>(trabajo.size());
  return r;
}

}  // namespace interchange

namespace interchange {

namespace {

// Whether a comma-separated list holds the letter as one of its entries.
bool ListaContiene(const char* lista, const std::string& letra) {
  const std::string texto(lista);
  size_t inicio = 0;
  while (true) {
    const size_t coma = texto.find(',', inicio);
    if (texto.compare(inicio, coma == std::string::npos ? std::string::npos : coma - inicio, letra) == 0)
      return true;
    if (coma == std::string::npos) return false;
    inicio = coma + 1;
  }
}

// Whether "," and the letter still fit a text area of n bytes.
bool CabeLetra(const char* lista, size_t n, const std::string& letra) {
  return strnlen(lista, n) + 1 + letra.size() < n;
}

// Appends the letter to a list, after a comma unless the list is empty (a
// leading comma would read as a group named ",").
template <size_t N>
void AnadirLetra(char (&lista)[N], const std::string& letra) {
  std::string t(lista, strnlen(lista, N));
  t += (t.empty() ? "" : ",") + letra;
  Copiar(lista, t.c_str());
}

}  // namespace

ResultadoConstruirDepart ConstruirLineasDepart(const char* departamento, const char* filtro,
                                               const std::vector<int>& seleccionadas) {
  ResultadoConstruirDepart r;
  const bool enviar = departamento[0] != 0;
  if (enviar && static_cast<int>(seleccionadas.size()) > MaxLineasSeleccionadas) {
    r.rechazado = true;
    return r;
  }
  for (int i = 0; i < NumLineasAsig; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor || !IndiceValido(l.IndNombreAsig) || !IndiceValido(l.IndGrupo)) continue;
    if (!enviar && !IndiceValido(l.IndProfesor)) continue;
    const char* depart = enviar ? departamento : Profesores[l.IndProfesor].DEPART;
    if (enviar ? std::find(seleccionadas.begin(), seleccionadas.end(), l.Id) == seleccionadas.end()
               : std::strcmp(depart, filtro) != 0)
      continue;
    const TRecurso& g = Grupos[l.IndGrupo];
    const char* letraGrupo = LetraGrupo(Grupos[l.IndGrupo]);
    const std::string letra(letraGrupo, strnlen(letraGrupo, LongLetraGrupo));
    const int horas = ConvertirHora(l.NHORAS) / 2;

    int encontrado = -1, libre = -1;
    for (int d = 0; d < MaxAsigDepart; ++d) {
      const TAsigDepart& a = AsigDeparts[d];
      if (a.Id == SinValor) {
        if (libre < 0) libre = d;
      } else if (std::strcmp(a.ASIG, l.ASIG) == 0 && std::strncmp(a.NIVEL, NivelGrupo(g), sizeof a.NIVEL) == 0 &&
                 std::strncmp(a.CURSO, CursoGrupo(g), sizeof a.CURSO) == 0 && std::strcmp(a.SESI, l.SESI) == 0) {
        encontrado = d;
        break;
      }
    }
    if (encontrado < 0) {
      if (libre < 0) {
        ++r.sinRegistro;
        continue;
      }
      TAsigDepart& a = AsigDeparts[libre];
      std::memset(&a, 0, sizeof a);
      a.Id = libre;
      FilaAsigDepart[libre] = libre;
      Copiar(a.DEPART, depart);
      Copiar(a.ASIG, l.ASIG);
      a.IndNombreAsig = l.IndNombreAsig;
      Copiar(a.NIVEL, NivelGrupo(g));
      Copiar(a.CURSO, CursoGrupo(g));
      Copiar(a.NHORAS, l.NHORAS);
      Copiar(a.SESI, l.SESI);
      a.TIPO = l.TIPO[0];
      a.NGRUPOS = 1;
      a.THORAS = horas;
      Copiar(a.GRUPOS, letra.c_str());
      for (int k = 0; k < MaxProfesAsig; ++k) a.IndPR[k] = SinValor;
      a.IndPR[0] = l.IndProfesor;
      Copiar(a.PR[0], l.PROF);
      a.NGR[0] = 1;
      Copiar(a.GR[0], letra.c_str());
      continue;
    }
    TAsigDepart& a = AsigDeparts[encontrado];
    if (ListaContiene(a.GRUPOS, letra)) continue;
    int slot = -1;
    for (int k = 0; k < MaxProfesAsig && slot < 0; ++k)
      if (a.IndPR[k] == l.IndProfesor) slot = k;
    const bool nuevoSlot = slot < 0;
    for (int k = 0; k < MaxProfesAsig && slot < 0; ++k)
      if (a.IndPR[k] == SinValor) slot = k;
    // A letter that the texts cannot hold would leave NGRUPOS and GRUPOS
    // disagreeing: the line is left out and reported instead.
    if (!CabeLetra(a.GRUPOS, sizeof a.GRUPOS, letra) ||
        (slot >= 0 && !nuevoSlot && !CabeLetra(a.GR[slot], sizeof a.GR[slot], letra))) {
      ++r.sinSitio;
      continue;
    }
    ++a.NGRUPOS;
    AnadirLetra(a.GRUPOS, letra);
    a.THORAS += horas;
    if (slot < 0) continue;  // all ten slots taken: the teacher is not recorded
    if (nuevoSlot) {
      a.IndPR[slot] = l.IndProfesor;
      Copiar(a.PR[slot], l.PROF);
      Copiar(a.GR[slot], letra.c_str());
      a.NGR[slot] = 1;
    } else {
      AnadirLetra(a.GR[slot], letra);
      ++a.NGR[slot];
    }
  }
  NumAsigDepart = 0;
  for (int d = 0; d < MaxAsigDepart; ++d)
    if (AsigDeparts[d].Id != SinValor) NumAsigDepart = d + 1;
  return r;
}

}  // namespace interchange
