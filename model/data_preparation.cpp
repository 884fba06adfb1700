#include "model/data_preparation.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/clock_occupancy.h"
#include "model/connection_layout.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "model/text_keys.h"
#include "model/time_grid.h"
#include "platform/core/kept_memory.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"

namespace model {

uint8_t PrepararDatosActivo = 1;
int ProfIndeterminado = 0;
int AulasAlternativas = 0;
int AulaIndeterminada = 0;
int ConexFlexibles = 0;

namespace {

// A connection may hold at most this many lines less one.
constexpr int LimiteLineasConexion = 100;
// Entries a parsed pattern holds before its terminating 0; longer patterns
// are cut here and left to validation to report.
constexpr int MaxEntradasPatron = LongPatronAux - 1;

// The working text and the hourglass while preparation runs, cleared on
// every way out.
class IndicadorTrabajo {
 public:
  IndicadorTrabajo() {
    platform::ui().setStatusText(0, shell::TraducirTexto("STrabajando", " - Trabajando . . ."));
    platform::ui().setBusyCursor(true);
  }
  ~IndicadorTrabajo() {
    platform::ui().setStatusText(0, "");
    platform::ui().setBusyCursor(false);
  }
  IndicadorTrabajo(const IndicadorTrabajo&) = delete;
  IndicadorTrabajo& operator=(const IndicadorTrabajo&) = delete;
};

// A connection number as an index of Conexiones, or -1 when the field holds
// none (or a number outside the table, which validation reports).
inline int IndiceConexion(int numero) { return numero >= 0 && numero < MaxConexiones ? numero : -1; }

// The lines to walk: the count, never past the table.
inline int NumLineas() { return std::clamp(NumLineasAsig, 0, MaxLineasAsig); }

// The lookups of BuscarPorAbrev and BuscarNombreAsig with the tables indexed
// once per run: the first record of each abbreviation answers at once, and
// only a text that names no record (a wildcard pattern, a typing error)
// goes to the lookup itself, once per text (its answer is kept under the
// text, which no record holds).
class IndiceAbreviaturas {
 public:
  template <typename T>
  IndiceAbreviaturas(const T* tabla, int cuenta, int capacidad) {
    const int n = std::clamp(cuenta, 0, capacidad);
    indice_.Vaciar(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const ClaveTexto abrev = ClaveCampo(tabla[i].ABREV);
      if (abrev != ClaveTexto{}) indice_.Insertar(abrev, tabla[i].Id);
    }
  }
  // The index for the text of key abrev; otra answers for a text that no
  // record holds.
  template <typename Otra>
  int Buscar(const ClaveTexto& abrev, Otra&& otra) {
    if (abrev == ClaveTexto{}) return SinValor;
    if (const int* v = indice_.Buscar(abrev)) return *v;
    char texto[ClaveTexto::Capacidad + 1] = {};
    std::memcpy(texto, &abrev.a, sizeof abrev.a);
    std::memcpy(texto + sizeof abrev.a, &abrev.b, sizeof abrev.b);
    return indice_.Insertar(abrev, otra(static_cast<const char*>(texto)));
  }

 private:
  TablaClaves<int> indice_;
};

class BuscadorRecurso {
 public:
  BuscadorRecurso(const TRecurso* tabla, int* cuenta)
      : tabla_(tabla), cuenta_(cuenta), indice_(tabla, *cuenta, MaxProfesores) {}
  int Buscar(const ClaveTexto& abrev) {
    return indice_.Buscar(abrev, [this](const char* texto) {
      NumTablaBusqueda = cuenta_;
      int resultado = BuscarPorAbrev(tabla_, texto, -1);
      NumTablaBusqueda = nullptr;
      return resultado;
    });
  }

 private:
  const TRecurso* tabla_;
  int* cuenta_;
  IndiceAbreviaturas indice_;
};

// Parses a session pattern into at most MaxEntradasPatron entries followed
// by 0; returns the number of entries stored. With sinPuntos the '.'
// separators are left out (in SESI they only part the sessions).
int AnalizarPatron(const char* patron, uint8_t (&salida)[LongPatronAux], bool sinPuntos) {
  std::memset(salida, 0, sizeof salida);
  int n = 0;
  for (int k = 0; n < MaxEntradasPatron; ++k) {
    char e = ExtraerSesionPatron(patron, k);
    if (e == 0) break;
    if (sinPuntos && e == '.') continue;
    salida[n++] = static_cast<uint8_t>(e);
  }
  return n;
}

// The first teacher-subject row for each subject-name index, in row order,
// searched for the level and course of a group.
class IndiceAsigProf {
 public:
  IndiceAsigProf() {
    for (int f = 0; f < NumAsigProf && f < MaxAsigProf; ++f)
      if (IndiceValido(AsigProfs[f].IndNombreAsig)) filas_.emplace_back(AsigProfs[f].IndNombreAsig, f);
    std::stable_sort(filas_.begin(), filas_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  int Buscar(int nombreAsig, const TRecurso& grupo) const {
    auto desde = std::lower_bound(filas_.begin(), filas_.end(), std::make_pair(nombreAsig, -1));
    for (auto it = desde; it != filas_.end() && it->first == nombreAsig; ++it) {
      const TAsigProf& a = AsigProfs[it->second];
      if (std::strncmp(a.NIVEL, NivelGrupo(grupo), LongNivelGrupo) == 0 &&
          std::strncmp(a.CURSO, CursoGrupo(grupo), LongCursoGrupo) == 0)
        return it->second;
    }
    return SinValor;
  }

 private:
  std::vector<std::pair<int, int>> filas_;
};

}  // namespace

struct ResolutorLineas::Indices {
  IndiceAbreviaturas nombres{NombresAsig, NumNombresAsig, MaxNombresAsig};
  BuscadorRecurso grupos{Grupos, &NumGrupos}, profesores{Profesores, &NumProfesores}, aulas{Aulas, &NumAulas};
  IndiceAsigProf asigProf;
};

ResolutorLineas::ResolutorLineas() : indices_(std::make_unique<Indices>()) {}
ResolutorLineas::~ResolutorLineas() = default;

TIndicesLinea ResolutorLineas::Resolver(const TLineaAsig& l) {
  TIndicesLinea x;
  x.NombreAsig = indices_->nombres.Buscar(ClaveCampo(l.ASIG), [](const char*) { return SinValor; });
  x.Grupo = indices_->grupos.Buscar(ClaveCampo(l.GRUP));
  x.Profesor = indices_->profesores.Buscar(ClaveCampo(l.PROF));
  x.Aula = Aula(l);
  x.FilaAsigProf = FilaAsigProf(l, x.NombreAsig, x.Grupo);
  return x;
}

int ResolutorLineas::Aula(const TLineaAsig& l) {
  int conAula = 0;
  for (const auto& aula : l.AULA)
    if (aula[0] != 0) ++conAula;
  return conAula >= 2 ? Variable : indices_->aulas.Buscar(ClaveCampo(l.AULA[0]));
}

int ResolutorLineas::FilaAsigProf(const TLineaAsig& l, int nombreAsig, int grupo) const {
  if (l.PROF[0] != '*' || grupo < 0 || grupo >= MaxGrupos || !IndiceValido(nombreAsig)) return SinValor;
  return indices_->asigProf.Buscar(nombreAsig, Grupos[grupo]);
}

int PatronesLinea(const TLineaAsig& l, uint8_t (&longSesi)[LongPatronAux], uint8_t (&patronCon)[LongPatronAux]) {
  const int n = AnalizarPatron(l.SESI, longSesi, true);
  AnalizarPatron(l.SESICON, patronCon, false);
  return n;
}

namespace {

// Step: the subject, group, teacher and room indices from the texts, and the
// switches they set.
void ResolverIndices(ResolutorLineas& resolutor) {
  for (int i = 0; i < NumLineas(); ++i) {
    TLineaAsig& l = LineasAsig[i];
    const TIndicesLinea x = resolutor.Resolver(l);
    l.IndNombreAsig = x.NombreAsig;
    l.IndGrupo = x.Grupo;
    l.IndProfesor = x.Profesor;
    l.IndAula = x.Aula;
    int conAula = 0;
    for (const auto& aula : l.AULA)
      if (aula[0] != 0) ++conAula;
    if (conAula > 1) AulasAlternativas = 1;
    if (l.IndAula == Variable) AulaIndeterminada = 1;
    if (l.IndProfesor == Variable) ProfIndeterminado = 1;
    if (IndiceValido(l.NCONFLEX)) ConexFlexibles = 1;
  }
}

inline bool EsLongitud(uint8_t e) { return e != 0 && e != '(' && e != ')' && e != '.'; }

// Steps: reset and rebuild each line's auxiliary record.
void ConstruirLineasAux(ResolutorLineas& resolutor) {
  for (int i = 0; i < NumLineas(); ++i) {
    const TLineaAsig& l = LineasAsig[i];
    TLineaAux& x = LineasAux[i];
    x.NumSesi = x.NumSesiCon = x.SesionesAsigGrupo = x.UnidadesCon = 0;
    x.EnDistribucion = 0;

    x.Marco = static_cast<uint8_t>(MarcoDeLinea(l));

    x.FilaAsigProf = resolutor.FilaAsigProf(l, l.IndNombreAsig, l.IndGrupo);
    x.NumSesi = PatronesLinea(l, x.LongSesi, x.PatronCon);
    bool dentro = false;
    for (int k = 0; k < MaxEntradasPatron && x.PatronCon[k] != 0; ++k) {
      uint8_t e = x.PatronCon[k];
      if (EsLongitud(e)) ++x.NumSesiCon;
      if (!dentro && e == '(') {
        dentro = true;
        ++x.UnidadesCon;
      } else if (dentro && e == ')') {
        dentro = false;
      } else if (!dentro && e >= 1 && e <= 19) {
        ++x.UnidadesCon;
      }
    }
  }
}

// Step: copies every connection header, and its grid, into ConexionesCopia.
// false on lack of memory.
bool CopiarConexiones() {
  for (int n = 0; n < MaxConexiones; ++n) {
    const TConexion& c = Conexiones[n];
    TConexion& copia = ConexionesCopia[n];
    LiberarConexion(copia);
    copia.COLORFONDO = c.COLORFONDO;
    copia.ESTILOFOND = c.ESTILOFOND;
    copia.COLORFUENT = c.COLORFUENT;
    copia.Tipo = c.Tipo;
    copia.Filas = c.Filas;
    copia.Columnas = c.Columnas;
    if (c.Filas > 0 && c.Columnas > 0 && c.Rejilla) {
      const int celdas = (c.Filas + 1) * c.Columnas;
      copia.Rejilla = new (std::nothrow) TCeldaConexion[celdas + 1];
      if (!copia.Rejilla) return false;
      IniciarCeldaConexion(copia.Rejilla[celdas]);
      std::copy(c.Rejilla, c.Rejilla + celdas, copia.Rejilla);
    }
  }
  return true;
}

void LiberarCopias() {
  for (int n = 0; n < MaxConexiones; ++n) {
    LiberarConexion(ConexionesCopia[n]);
    ConexionesCopia[n].Filas = ConexionesCopia[n].Columnas = ConexionesCopia[n].Tipo = 0;
  }
}

}  // namespace

// Step: counts the lines of each connection number. The connection number
// that reaches 100 lines, or -1 when every count stays below.
int ContarLineasConexiones() {
  std::memset(NumLineasConexion, 0, sizeof NumLineasConexion);
  auto contar = [](int numero) {
    int k = IndiceConexion(numero);
    if (k < 0 || NumLineasConexion[k] >= LimiteLineasConexion) return true;
    ++NumLineasConexion[k];
    return NumLineasConexion[k] < LimiteLineasConexion;
  };
  // Three sweeps, so that the number reported is the one the user meets
  // first: plain connections, flexible ones, then connections nested in
  // flexible ones.
  for (int i = 0; i < NumLineas(); ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.NCONFLEX == SinValor && !contar(l.NCON)) return l.NCON;
  }
  for (int i = 0; i < NumLineas(); ++i)
    if (!contar(LineasAsig[i].NCONFLEX)) return LineasAsig[i].NCONFLEX;
  for (int i = 0; i < NumLineas(); ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.NCONFLEX != SinValor && !contar(l.NCON)) return l.NCON;
  }
  return -1;
}

namespace {

// Step: the member lists and kinds of every connection. false on lack of memory.
bool ConstruirMiembros() {
  for (int n = 0; n < MaxConexiones; ++n) {
    LiberarConexion(Conexiones[n]);
    Conexiones[n].Filas = Conexiones[n].Columnas = Conexiones[n].Tipo = 0;
  }
  for (int n = 0; n < MaxConexiones; ++n) {
    if (NumLineasConexion[n] == 0) continue;
    Conexiones[n].Miembros = new (std::nothrow) int[NumLineasConexion[n] + 1];
    if (!Conexiones[n].Miembros) return false;
    std::fill_n(Conexiones[n].Miembros, NumLineasConexion[n] + 1, -1);
  }
  int cuenta[MaxConexiones] = {};
  for (int i = 0; i < NumLineas(); ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (int k = IndiceConexion(l.NCON); k >= 0) {
      Conexiones[k].Miembros[cuenta[k]++] = i;
      Conexiones[k].Tipo = 0;
    }
    if (int k = IndiceConexion(l.NCONFLEX); k >= 0) {
      Conexiones[k].Miembros[cuenta[k]++] = i;
      Conexiones[k].Tipo = ConexionesCopia[k].Tipo == 2 ? 2 : 1;
    }
  }
  return true;
}

// Step: the sessions of each line's subject for its group, over all lines;
// inside a connection the connected sessions that lines of the same subject
// and group share count once.
void ContarSesionesAsigGrupo() {
  auto clave = [](const TLineaAsig& l) {
    return ClaveTexto{static_cast<uint32_t>(l.IndNombreAsig), static_cast<uint32_t>(l.IndGrupo)};
  };
  // The sums by subject and group, in a table of fixed keys (the two
  // indexes as the key's two words) kept from one run to the next.
  thread_local platform::Kept<TablaClaves<int>> sumasGuardadas;
  TablaClaves<int>& sumas = *sumasGuardadas;
  sumas.Vaciar(static_cast<size_t>(std::max(NumLineas(), 0)));
  for (int i = 0; i < NumLineas(); ++i)
    if (LineasAsig[i].IndGrupo != SinValor) sumas.Insertar(clave(LineasAsig[i]), 0) += LineasAux[i].NumSesi;
  for (int i = 0; i < NumLineas(); ++i)
    if (LineasAsig[i].IndGrupo != SinValor) LineasAux[i].SesionesAsigGrupo = *sumas.Buscar(clave(LineasAsig[i]));

  for (int i = 0; i < NumLineas(); ++i) {
    const TLineaAsig& l = LineasAsig[i];
    int k = IndiceConexion(l.NCON);
    if (k < 0 || !Conexiones[k].Miembros) continue;
    int mayor = 0, suma = 0;
    for (const int* m = Conexiones[k].Miembros; *m >= 0; ++m) {
      const TLineaAsig& o = LineasAsig[*m];
      if (o.IndNombreAsig != l.IndNombreAsig || o.IndGrupo != l.IndGrupo) continue;
      const TLineaAux& ox = LineasAux[*m];
      mayor = std::max(mayor, ox.NumSesiCon);
      suma += ox.NumSesi - ox.NumSesiCon;
    }
    LineasAux[i].SesionesAsigGrupo = mayor + suma;
  }
}

// A period text of a frame slot as a decimal number; false when it holds
// anything but digits (blanks around them allowed) or nothing at all.
bool LeerNumero(const char* texto, int largo, int& valor) {
  int i = 0;
  while (i < largo && texto[i] == ' ') ++i;
  int fin = largo;
  while (fin > i && texto[fin - 1] == ' ') --fin;
  if (i == fin || fin - i > 4) return false;
  valor = 0;
  for (; i < fin; ++i) {
    if (texto[i] < '0' || texto[i] > '9') return false;
    valor = valor * 10 + (texto[i] - '0');
  }
  return true;
}

// --- A run over what an earlier run left ---------------------------------------
//
// A rebuild prepares the data three times (line ordering, and the data check
// before and after its validators), and the data frame prepares them after
// its edits: most runs find the data as an earlier run left them. The lines'
// and connections' part of a run (every step but the time frames') is a
// function of the state it reads and writes, walked by RecorrerEstado; a run
// that found that state and left it as it was (a fixed point) shows what any
// later run over the same state gives: that state again. So the state such a
// run left is kept, and a run that finds it byte for byte does not repeat
// the part. Told from the content alone: whatever changed a text, a table,
// a count, a connection grid or a field the run writes since makes the next
// run a full one.

// The fields of a grid cell one after the other, at p; returns their end.
constexpr size_t LongCampos = sizeof(int) * 3 + sizeof(uint8_t) + sizeof(int16_t) * 5;
unsigned char* CamposCelda(const TCeldaConexion& x, unsigned char* p) {
  auto campo = [&p](const auto& v) {
    std::memcpy(p, &v, sizeof v);
    p += sizeof v;
  };
  campo(x.Linea);
  campo(x.Longitud);
  campo(x.Ordinal);
  campo(x.NumPartes);
  campo(x.DesplBloque);
  campo(x.Conexion);
  campo(x.IdMultihora);
  campo(x.ValorTrabajo);
  campo(x.Sesion);
  return p;
}

// Calls parte(bytes, size) for every piece of the state the lines' and
// connections' part reads or writes, in a fixed order, while parte returns
// true: each line's auxiliary record but its row in the table (a
// numbering's), first, as a rebuild empties them before its first run; the
// counts, the shape and the switches; each line record but its conditions
// (its codes and grid, its last fields, which preparation does not read);
// the subject names; the groups, teachers and rooms; the fields of the
// teacher-subject rows it searches; the counts of lines per connection
// (RecorrerDatos, up to here); and every connection's header, member list
// and grid (RecorrerConexiones). ContadorMultihora, which the layout writes
// whatever it held, is not part of it (a skipped run sets it as the run left
// it); nor are the time frames, worked out at every run. False when parte
// stopped it.
template <class Parte>
bool RecorrerDatos(Parte&& parte) {
  const int lineas = NumLineas();
  for (int i = 0; i < lineas; ++i)
    if (!parte(&LineasAux[i].FilaAsigProf, sizeof(TLineaAux) - offsetof(TLineaAux, FilaAsigProf))) return false;
  const int escalares[] = {NumLineasAsig,  NumNombresAsig,    NumGrupos,         NumProfesores, NumAulas,
                           NumAsigProf,    NumDias,           NumHoras,          MediasHoras,   DosMarcos,
                           ConexionARedistribuir, ProfIndeterminado, AulasAlternativas, AulaIndeterminada,
                           ConexFlexibles};
  if (!parte(escalares, sizeof escalares)) return false;
  for (int i = 0; i < lineas; ++i)
    if (!parte(&LineasAsig[i], offsetof(TLineaAsig, CodigosPref))) return false;
  if (!parte(NombresAsig, sizeof(TNombreAsig) * static_cast<size_t>(std::clamp(NumNombresAsig, 0, MaxNombresAsig))))
    return false;
  for (const auto& [tabla, cuenta] : {std::pair{Grupos, NumGrupos}, std::pair{Profesores, NumProfesores},
                                      std::pair{Aulas, NumAulas}})
    if (!parte(tabla, sizeof(TRecurso) * static_cast<size_t>(std::clamp(cuenta, 0, MaxProfesores)))) return false;
  for (int f = 0; f < std::min(NumAsigProf, MaxAsigProf); ++f)
    if (!parte(&AsigProfs[f], offsetof(TAsigProf, IndPR))) return false;
  return parte(NumLineasConexion, sizeof NumLineasConexion);
}

template <class Parte>
bool RecorrerConexiones(Parte&& parte) {
  for (int n = 0; n < MaxConexiones; ++n) {
    const TConexion& c = Conexiones[n];
    const int cabecera[] = {c.COLORFONDO, c.ESTILOFOND, c.COLORFUENT, c.Tipo, c.Filas, c.Columnas,
                            c.Miembros != nullptr, c.Rejilla != nullptr};
    if (!parte(cabecera, sizeof cabecera)) return false;
    if (c.Miembros) {
      // Up to its -1, as every reader of the list walks it.
      int m = 0;
      while (m < LimiteLineasConexion && c.Miembros[m] >= 0) ++m;
      if (!parte(c.Miembros, sizeof(int) * static_cast<size_t>(m + 1))) return false;
    }
    // The cells a run copies as the earlier layout, summary row included,
    // field by field (a cell's padding holds whatever its allocation left).
    if (c.Rejilla && c.Filas > 0 && c.Columnas > 0) {
      constexpr int Tanda = 256;
      unsigned char campos[Tanda * LongCampos];
      const int celdas = (c.Filas + 1) * c.Columnas;
      for (int desde = 0; desde < celdas; desde += Tanda) {
        unsigned char* p = campos;
        for (int i = desde; i < std::min(celdas, desde + Tanda); ++i) p = CamposCelda(c.Rejilla[i], p);
        if (!parte(campos, static_cast<size_t>(p - campos))) return false;
      }
    }
  }
  return true;
}

template <class Parte>
bool RecorrerEstado(Parte&& parte) {
  return RecorrerDatos(parte) && RecorrerConexiones(parte);
}

// Where the state a fixed point left is, and ContadorMultihora as it left
// it.
struct TPuntoFijo {
  // The state is left in the byte buffer the process shares among steps
  // that need a large one only while they run (platform::leaveInSharedBytes)
  // and needs no storage of its own (4.5 MB on a school at the format's
  // limits). A reading or a save that takes the buffer takes it away, and
  // the next run is a full one.
  std::uint64_t vale = 0;
  // The cells of members split off by hand the run was given
  // (ListarCeldasCortadas): read from the sessions, not from the state.
  std::vector<uint32_t> cortadas;
  int contadorMultihora = -1;
  bool hay = false;
  // Told by the layout's rule, not yet met again (checked in builds with
  // assertions).
  bool porLaDistribucion = false;
};

// The state after what `estado` holds, each piece copied at once.
void AnadirEstado(std::string& estado) {
  RecorrerEstado([&](const void* datos, size_t n) {
    estado.append(static_cast<const char*>(datos), n);
    return true;
  });
}

// The bytes of one line's auxiliary record in the state, and of them all:
// they stand first in it (RecorrerEstado).
constexpr size_t LongAux = sizeof(TLineaAux) - offsetof(TLineaAux, FilaAsigProf);
inline size_t BytesAux() { return LongAux * static_cast<size_t>(NumLineas()); }

// Where the state first differs from `estado`: the offset in it of the
// piece that differs, or NoDifiere when the state is `estado`. With sinAux
// the lines' auxiliary records are not compared: a run writes every field
// of them that the state holds (ConstruirLineasAux) before any step reads
// one, so what they held before the run does not change what it leaves.
constexpr size_t NoDifiere = static_cast<size_t>(-1);
size_t PrimeraDiferencia(std::span<const unsigned char> estado, bool sinAux = false) {
  size_t pos = 0;
  const size_t saltar = sinAux ? BytesAux() : 0;
  const bool igual = RecorrerEstado([&](const void* datos, size_t n) {
    if (n > estado.size() - pos) return false;
    if (pos + n > saltar) {
      const size_t d = pos >= saltar ? 0 : saltar - pos;
      if (std::memcmp(estado.data() + pos + d, static_cast<const unsigned char*>(datos) + d, n - d) != 0)
        return false;
    }
    pos += n;
    return true;
  });
  return igual && pos == estado.size() ? NoDifiere : pos;
}

std::span<const unsigned char> Bytes(const std::string& estado) {
  return {reinterpret_cast<const unsigned char*>(estado.data()), estado.size()};
}

bool MismoEstado(std::span<const unsigned char> estado, bool sinAux = false) {
  return PrimeraDiferencia(estado, sinAux) == NoDifiere;
}

// The bytes of the state before the connections' part (RecorrerDatos).
size_t BytesDatos() {
  size_t n = 0;
  RecorrerDatos([&n](const void*, size_t b) {
    n += b;
    return true;
  });
  return n;
}

// Writes the lines' auxiliary records as `estado` holds them.
void PonerAux(std::span<const unsigned char> estado) {
  const unsigned char* p = estado.data();
  for (int i = 0; i < NumLineas(); ++i, p += LongAux) std::memcpy(&LineasAux[i].FilaAsigProf, p, LongAux);
}

}  // namespace

void LiberarLineasAux() {
  delete[] LineasAux;
  LineasAux = nullptr;
}

void NormalizarFranja(TFranjaMarco& franja) {
  auto& inicio = franja.Inicio;
  const int largo = std::min<int>(inicio.Longitud, sizeof inicio.Texto);
  inicio.Longitud = static_cast<uint8_t>(largo);
  for (int p = 0; p < largo; ++p) {
    if (p == 2)
      inicio.Texto[p] = ':';
    else if (inicio.Texto[p] == ' ')
      inicio.Texto[p] = '0';
  }
  int hh = 0, mm = 0;
  if (largo == 5 && LeerNumero(inicio.Texto, 2, hh) && LeerNumero(inicio.Texto + 3, 2, mm))
    franja.MinutoInicio = hh * 60 + mm;
  else
    franja.MinutoInicio = 0;  // missing: validation reports the slot

  auto& duracion = franja.Duracion;
  const int largoDuracion = std::min<int>(duracion.Longitud, sizeof duracion.Texto);
  duracion.Longitud = static_cast<uint8_t>(largoDuracion);
  int minutos = 0;
  bool numero = LeerNumero(duracion.Texto, largoDuracion, minutos);
  if (largoDuracion == 0 || (numero && minutos == 0)) {
    std::memcpy(duracion.Texto, "60", 2);
    duracion.Longitud = 2;
    minutos = 60;
  } else if (!numero) {
    minutos = 60;  // missing: the text stays for validation to report
  }
  franja.MinutosDuracion = minutos;
}

void CalcularMinutosFranjas() {
  for (int f = 0; f < NumMarcos; ++f)
    for (int s = 0; s < FranjasPorMarco; ++s) NormalizarFranja(FranjasMarco[f][s]);
}

int MarcoDeGrupo(const TRecurso& grupo, int dosMarcos) {
  // A frame outside the two that exist would index past the occupancy layers.
  return dosMarcos && grupo.BANDAH >= 0 && grupo.BANDAH < NumMarcos ? grupo.BANDAH : 0;
}

int MarcoDeLinea(const TLineaAsig& linea) {
  const int g = linea.IndGrupo;
  return g >= 0 && g < MaxGrupos && IndiceValido(g) ? MarcoDeGrupo(Grupos[g], DosMarcos) : 0;
}

void CalcularSolapeFranjas() {
  MarcoEnUso[0] = MarcoEnUso[1] = 0;
  if (!DosMarcos) {
    MarcoEnUso[0] = 1;
  } else {
    for (int g = 0; g < NumGrupos && g < MaxGrupos; ++g) MarcoEnUso[MarcoDeGrupo(Grupos[g], DosMarcos)] = 1;
  }

  std::memset(SolapeFranjas, 0, sizeof SolapeFranjas);
  const int paso = MediasHoras ? 1 : 2;
  for (int fa = 0; fa < NumMarcos; ++fa) {
    for (int fb = 0; fb < NumMarcos; ++fb) {
      if (!MarcoEnUso[fa] || !MarcoEnUso[fb]) continue;
      for (int sa = 0; sa < FranjasPorMarco; sa += paso) {
        const int a0 = FranjasMarco[fa][sa].MinutoInicio;
        const int a1 = a0 + FranjasMarco[fa][sa].MinutosDuracion;
        for (int sb = 0; sb < FranjasPorMarco; sb += paso) {
          const int b0 = FranjasMarco[fb][sb].MinutoInicio;
          const int b1 = b0 + FranjasMarco[fb][sb].MinutosDuracion;
          // Overlap either way: a slot that strictly contains the other
          // takes the same time as it (judged only by which one starts or
          // ends inside the other, a lesson of 09:15-09:45 would not meet
          // one of 09:00-10:00 when placed first, and the rebuild would
          // later find the clash from the other side).
          bool solapa = (b0 == a0 && b1 == a1) || (b0 >= a0 && b0 < a1) || (b1 > a0 && b1 <= a1) ||
                        (b0 < a0 && b1 > a1);
          SolapeFranjas[fa][fb][sa][sb] = solapa ? 1 : 0;
        }
      }
    }
  }
  PrepararSolapes();
}

int PrepararDatos() {
  if (!PrepararDatosActivo) return 1;
  IndicadorTrabajo trabajando;

  if (!LineasAux) {
    LineasAux = new (std::nothrow) TLineaAux[MaxLineasAsig + RegistrosDeReserva]();
    if (!LineasAux) {
      shell::MemoriaInsuficiente("EN ASIGNACLAV 1");
      return 0;
    }
  }
  // The last fixed point.
  thread_local TPuntoFijo puntoFijo;
  // The auxiliary records are no input of a run (MismoEstado): a rebuild,
  // which empties them, finds the fixed point all the same, and they are
  // written as the run would write them.
  //
  // A fixed point told by the layout's rule below (the run changed only the
  // connections' part) is, in builds with assertions, run in full once when
  // met again, and must leave that state as it found it.
  const std::vector<uint32_t>& cortadas = ListarCeldasCortadas();
  const std::string* const estadoFijo = puntoFijo.hay ? platform::sharedBytesLeft(puntoFijo.vale) : nullptr;
  const bool enPuntoFijo = estadoFijo && puntoFijo.cortadas == cortadas && MismoEstado(Bytes(*estadoFijo), true);
  bool comprobar = false;
#ifndef NDEBUG
  if (enPuntoFijo) comprobar = std::exchange(puntoFijo.porLaDistribucion, false);
#endif
  if (enPuntoFijo && !comprobar) {
    PonerAux(Bytes(*estadoFijo));
    ContadorMultihora = puntoFijo.contadorMultihora;
    CalcularMinutosFranjas();
    CalcularSolapeFranjas();
    return 1;
  }
  // The state the run found, to tell whether it left it so: needed only
  // while the run lasts, in the shared buffer after the last fixed point
  // (the file read, or a save's image, made it large enough for both). That
  // fixed point stays: a run whose state is no fixed point (a change tried
  // and then cancelled) leaves it for the run after it, which may find that
  // state again. Whatever way the run returns, the buffer goes back with the
  // last fixed point in it.
  struct TBufferEstado {
    std::string bytes;
    size_t fijo = 0;  // the last fixed point's bytes, first in it
    explicit TBufferEstado(const std::string* estadoFijo)
        : bytes(platform::takeSharedBytesKeeping(estadoFijo ? puntoFijo.vale : 0)),
          fijo(estadoFijo ? bytes.size() : 0) {
      puntoFijo.hay = fijo > 0;
    }
    std::span<const unsigned char> Encontrado() const {
      return {reinterpret_cast<const unsigned char*>(bytes.data()) + fijo, bytes.size() - fijo};
    }
    ~TBufferEstado() {
      if (puntoFijo.hay) {
        bytes.resize(fijo);
        puntoFijo.vale = platform::leaveInSharedBytes(std::move(bytes));
        puntoFijo.hay = puntoFijo.vale != 0;
      } else {
        platform::giveBackSharedBytes(std::move(bytes));
      }
    }
  } buffer(estadoFijo);
  try {
    AnadirEstado(buffer.bytes);
    // Room for a fixed point and a state found an eighth larger after it,
    // made and written once when the buffer has no fixed point yet: the run
    // after the one that leaves the first fixed point would otherwise move
    // both into a larger buffer, or write the state found into pages never
    // written, and fault them in.
    const size_t encontrado = buffer.bytes.size() - buffer.fijo;
    if (const size_t ambos = 2 * encontrado + encontrado / 8; buffer.fijo == 0 && buffer.bytes.capacity() < ambos) {
      buffer.bytes.resize(ambos);
      buffer.bytes.resize(encontrado);
    }
  } catch (const std::bad_alloc&) {
    buffer.bytes.resize(buffer.fijo);  // the run is not compared
  }
  const bool hayEncontrado = buffer.bytes.size() > buffer.fijo;

  {
    ResolutorLineas resolutor;
    ResolverIndices(resolutor);
    ConstruirLineasAux(resolutor);
  }

  auto faltaMemoria = [] {
    shell::MemoriaInsuficiente("EN ASIGNACLAV 2");
    LiberarCopias();
    LiberarLineasAux();
    return 0;
  };
  if (!CopiarConexiones()) return faltaMemoria();

  if (int llena = ContarLineasConexiones(); llena >= 0) {
    const char* defecto = "Demasiadas asignaturas conectadas (mas de 100) en conexión %d";
    std::string texto = shell::FormatearTexto(shell::TextoDeMensaje("SDemasAsigConect", defecto), defecto,
                                              {static_cast<long long>(llena)});
    platform::ui().messageBox(texto, shell::TituloAtencion, platform::MessageIcon::Error,
                              platform::Buttons::Ok);
    VaciarLineasAux();
    LiberarCopias();
    return 0;
  }

  if (!ConstruirMiembros()) return faltaMemoria();
  ContarSesionesAsigGrupo();

  DistribuirConexiones();
  if (!LineasAux) {
    // A grid could not be had: the user has been told and LineasAux is gone.
    LiberarCopias();
    return 0;
  }
  for (int k = 0; k < MaxConexiones; ++k) NumerarBloquesConexion(k);
  LiberarCopias();
  // A run that left the state as it found it but for the auxiliary records
  // (which no run reads before writing them) left a fixed point: a run over
  // what it left, given the same cells of members split off by hand (the
  // one input read from the sessions), finds the same input and leaves the
  // same. So the first run
  // of a rebuild, over records emptied, already tells it, and the next run
  // need not repeat the work to see it.
  //
  // So does a run that changed only the connections' part (a structure
  // edit's new grid width, or a layout laid out afresh). The steps before
  // the layout read only what comes before that part, which the run left as
  // it found it, and a flexible connection's type, which they write as a
  // function of itself that gives the same when applied again (2 stays 2,
  // anything else becomes 1); so a run over what this one left does the
  // same again up to the layout. The layout of each connection lays it out
  // afresh from those same inputs, and then keeps the earlier layout, here
  // the one this run left: made of the same cells as the fresh one in its
  // own order with the same multi-unit ids, it is kept as it stands
  // (RestaurarDistribucion), and one this run laid out afresh is the fresh
  // one. The run that would only prove it costs as much as this one.
  const size_t diferencia = hayEncontrado ? PrimeraDiferencia(buffer.Encontrado(), true) : 0;
  assert(!comprobar || !hayEncontrado || diferencia == NoDifiere);
  // The state this run left becomes the last fixed point, first in the
  // buffer.
  if (diferencia == NoDifiere || (hayEncontrado && diferencia >= BytesDatos())) {
    std::string& estado = buffer.bytes;
    if (diferencia == NoDifiere) {
      // The state found is the state left but for the auxiliary records,
      // written in it as the run left them.
      estado.erase(0, buffer.fijo);
      const size_t bytesAux = BytesAux();
      char* p = estado.data();
      for (int i = 0; i < NumLineas() && bytesAux <= estado.size(); ++i, p += LongAux)
        std::memcpy(p, &LineasAux[i].FilaAsigProf, LongAux);
    } else {
      estado.clear();
      try {
        AnadirEstado(estado);
      } catch (const std::bad_alloc&) {
        estado.clear();  // no fixed point: the next run is a full one
      }
    }
    buffer.fijo = estado.size();
    puntoFijo.hay = buffer.fijo > 0;
    puntoFijo.contadorMultihora = ContadorMultihora;
    puntoFijo.cortadas.assign(cortadas.begin(), cortadas.end());
    puntoFijo.porLaDistribucion = diferencia != NoDifiere;
  }

  CalcularMinutosFranjas();
  CalcularSolapeFranjas();
  return 1;
}

}  // namespace model
