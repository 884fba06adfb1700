#include "model/lookups.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "model/tables.h"
#include "model/text_utils.h"

namespace model {

int* NumTablaBusqueda = nullptr;

namespace {

// The records the lookups by abbreviation have compared or indexed.
std::atomic<size_t> Comparados{0};
inline void Contar(size_t n) { Comparados.fetch_add(n, std::memory_order_relaxed); }

template <size_t N>
inline bool IgualAbrev(const char (&campo)[N], const char* texto) {
  return std::strncmp(campo, texto, N) == 0 && std::strlen(texto) < N;
}

// How many records of a table a loop may visit: the count, never more than
// the capacity.
inline int Limite(int cuenta, int capacidad) {
  return cuenta < 0 ? 0 : (cuenta > capacidad ? capacidad : cuenta);
}

// Whether a line's index field matches a text (see BuscarLinea).
template <typename T>
bool CampoCoincide(int indice, const T* tabla, int capacidad, const char* texto) {
  if (indice == SinValor) return texto[0] == 0;
  if (indice >= 0 && indice < capacidad) return IgualAbrev(tabla[indice].ABREV, texto);
  return true;
}

bool LineaCoincide(const TLineaAsig& l, const char* asig, const char* grupo, const char* prof) {
  return CampoCoincide(l.IndNombreAsig, NombresAsig, MaxNombresAsig, asig) &&
         CampoCoincide(l.IndGrupo, Grupos, MaxGrupos, grupo) &&
         CampoCoincide(l.IndProfesor, Profesores, MaxProfesores, prof);
}

}  // namespace

int BuscarPorAbrev(const TRecurso* tabla, const char* abrev, int excepto) {
  if (!abrev || abrev[0] == 0 || !tabla || !NumTablaBusqueda) return SinValor;
  // The three resource tables share one capacity.
  static_assert(MaxGrupos == MaxProfesores && MaxAulas == MaxProfesores);
  const int n = Limite(*NumTablaBusqueda, MaxProfesores);
  for (int i = 0; i < n; ++i)
    if (i != excepto && IgualAbrev(tabla[i].ABREV, abrev)) {
      Contar(static_cast<size_t>(i) + 1);
      return tabla[i].Id;
    }
  for (int i = 0; i < n; ++i)
    if (CompararComodin(abrev, tabla[i].ABREV, 0)) {
      Contar(static_cast<size_t>(n + i) + 1);
      return Variable;
    }
  Contar(2 * static_cast<size_t>(n));
  return SinValor;
}

size_t RegistrosComparadosPorAbrev() { return Comparados.load(std::memory_order_relaxed); }

namespace {

// The text of an abbreviation field up to its end or the field's.
std::string_view ClaveDe(const char (&campo)[LongAbrev]) { return std::string_view(campo, strnlen(campo, LongAbrev)); }

}  // namespace

TIndiceAbrev::TIndiceAbrev(const TRecurso* tabla, int cuenta)
    : tabla_(tabla), cuenta_(tabla ? Limite(cuenta, MaxProfesores) : 0) {
  Contar(static_cast<size_t>(cuenta_));
  for (int i = 0; i < cuenta_; ++i)
    if (std::vector<int>* lista = Lista(ClaveDe(tabla_[i].ABREV))) lista->push_back(i);
}

std::vector<int>* TIndiceAbrev::Lista(std::string_view texto) {
  if (texto.size() >= static_cast<size_t>(LongAbrev)) return &sinFin_;
  return texto.empty() ? nullptr : &porAbrev_[std::string(texto)];
}

void TIndiceAbrev::Renombrado(int i, std::string_view antes) {
  if (i < 0 || i >= cuenta_) return;
  if (std::vector<int>* lista = Lista(antes)) std::erase(*lista, i);
  if (std::vector<int>* lista = Lista(ClaveDe(tabla_[i].ABREV)))
    lista->insert(std::lower_bound(lista->begin(), lista->end(), i), i);
}

int TIndiceAbrev::Buscar(const char* abrev, int excepto) const {
  if (!abrev || abrev[0] == 0 || !tabla_) return SinValor;
  // The first record other than excepto that holds the text exactly.
  const std::string texto(abrev);
  const auto it = texto.size() < static_cast<size_t>(LongAbrev) ? porAbrev_.find(texto) : porAbrev_.end();
  if (it != porAbrev_.end())
    for (int i : it->second) {
      Contar(1);
      if (i != excepto) return tabla_[i].Id;
    }
  // A text without '*' matches as a pattern only a record that holds it
  // (excepto included), or one whose field has no end; a pattern is
  // compared with every record.
  if (texto.find('*') == std::string::npos) {
    if (it != porAbrev_.end() && !it->second.empty()) return Variable;
    Contar(sinFin_.size());
    for (int i : sinFin_)
      if (CompararComodin(abrev, tabla_[i].ABREV, 0)) return Variable;
    return SinValor;
  }
  Contar(static_cast<size_t>(cuenta_));
  for (int i = 0; i < cuenta_; ++i)
    if (CompararComodin(abrev, tabla_[i].ABREV, 0)) return Variable;
  return SinValor;
}

int BuscarNombreAsig(const char* abrev, int excepto) {
  if (!abrev || abrev[0] == 0 || !NombresAsig) return SinValor;
  const int n = Limite(NumNombresAsig, MaxNombresAsig);
  for (int i = 0; i < n; ++i)
    if (i != excepto && IgualAbrev(NombresAsig[i].ABREV, abrev)) return NombresAsig[i].Id;
  return SinValor;
}

int BuscarLinea(const char* asig, const char* grupo, const char* prof) {
  if (!LineasAsig) return SinValor;
  const int n = Limite(NumLineasAsig, MaxLineasAsig);
  for (int i = 0; i < n; ++i)
    if (LineaCoincide(LineasAsig[i], asig, grupo, prof)) return LineasAsig[i].Id;
  return SinValor;
}

int BuscarLineaConexion(const char* asig, const char* grupo, const char* prof, int conexion) {
  if (!LineasAsig) return SinValor;
  const int n = Limite(NumLineasAsig, MaxLineasAsig);
  for (int i = 0; i < n; ++i)
    if (LineasAsig[i].NCON == conexion && LineaCoincide(LineasAsig[i], asig, grupo, prof))
      return LineasAsig[i].Id;
  return BuscarLinea(asig, grupo, prof);
}

}  // namespace model
