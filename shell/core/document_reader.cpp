#include "shell/core/document_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <tuple>

#include "database/core/data_module_core.h"
#include "database/core/error_table.h"
#include "model/clock_occupancy.h"
#include "model/connection_layout.h"
#include "model/data_preparation.h"
#include "model/lookups.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/room_candidates.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/binary_io.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/kept_memory.h"
#include "platform/core/ui_services.h"
#include "services/failure_texts.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_records.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/legacy_files.h"
#include "shell/core/settings_file.h"
#include "services/translation.h"

namespace shell {

using namespace model;
using platform::BinaryReader;

namespace {

constexpr int MaxDias = MaxDiasDocumento, MaxHoras = MaxHorasDocumento;

using Rechazo = TRechazoLectura;

[[noreturn]] void Incompatible(const std::string& motivo) { throw Rechazo(TResultadoLectura::Incompatible, motivo); }

bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

size_t LeerCabeceraTexto(std::string_view datos, std::string& token, int* valores, int cuantos) {
  size_t p = 0;
  while (p < datos.size() && EsBlanco(datos[p])) ++p;
  const size_t inicio = p;
  while (p < datos.size() && !EsBlanco(datos[p])) ++p;
  token = std::string(datos.substr(inicio, std::min<size_t>(p - inicio, LongCabeceraActual - 1)));
  for (int k = 0; k < cuantos; ++k) {
    int& valor = valores[k];
    while (p < datos.size() && EsBlanco(datos[p])) ++p;
    bool negativo = false;
    if (p < datos.size() && (datos[p] == '-' || datos[p] == '+')) negativo = datos[p++] == '-';
    long long v = 0;
    size_t digitos = 0;
    while (p < datos.size() && std::isdigit(static_cast<unsigned char>(datos[p]))) {
      v = v * 10 + (datos[p++] - '0');
      if (++digitos > 10) Incompatible("cabecera con un número fuera de rango");
    }
    if (digitos == 0) Incompatible("cabecera incompleta");
    v = negativo ? -v : v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
      Incompatible("cabecera con un número fuera de rango");
    valor = static_cast<int>(v);
  }
  return p;
}

namespace {

bool EnTabla(int i, int num) { return i >= 0 && i < num; }
// An index field: a record of the table, or one of the two sentinels.
bool IndiceOSentinela(int i, int num) { return EnTabla(i, num) || i == SinValor || i == Variable; }
// A record's own id: its index in the table's range, or free.
bool IdValido(int id, int num) { return id == SinValor || EnTabla(id, num); }
bool ConexionValida(int n) { return n == SinValor || n == Variable || EnTabla(n, MaxConexiones); }

std::string Campo(const char* que, int indice) { return std::string(que) + " " + std::to_string(indice); }

// Refuses the file, naming the record, its position, the field and the
// value found there ("sesión 2, campo NCon: -1").
[[noreturn, gnu::cold, gnu::noinline]] void Rechazar(const char* registro, size_t indice, const char* campo, long long valor) {
  Incompatible(std::string(registro) + " " + std::to_string(indice) + ", campo " + campo + ": " +
               std::to_string(valor));
}

// Refuses the file unless ok (Rechazar): checked in line, as the reader
// checks hundreds of thousands of fields.
inline void Exigir(bool ok, const char* registro, size_t indice, const char* campo, long long valor) {
  if (!ok) [[unlikely]]
    Rechazar(registro, indice, campo, valor);
}

void ComprobarIndices(const TDocumentoLeido& d) {
  const int nNombres = static_cast<int>(d.nombres.size()), nGrupos = static_cast<int>(d.grupos.size()),
            nProfes = static_cast<int>(d.profesores.size()), nAulas = static_cast<int>(d.aulas.size()),
            nLineas = static_cast<int>(d.lineas.size()), nSesiones = static_cast<int>(d.sesiones.size());
  for (int i = 0; i < nNombres; ++i)
    Exigir(IdValido(d.nombres[i].Id, nNombres), "nombre de asignatura", i, "Id", d.nombres[i].Id);
  for (const auto* tabla : {&d.grupos, &d.profesores, &d.aulas}) {
    const char* registro = tabla == &d.grupos ? "grupo" : tabla == &d.profesores ? "profesor" : "aula";
    for (size_t i = 0; i < tabla->size(); ++i)
      Exigir(IdValido((*tabla)[i].Id, static_cast<int>(tabla->size())), registro, i, "Id", (*tabla)[i].Id);
  }
  for (int i = 0; i < nLineas; ++i) {
    const TLineaAsig& l = d.lineas[i];
    const char* registro = "línea de asignatura";
    Exigir(IdValido(l.Id, nLineas), registro, i, "Id", l.Id);
    Exigir(IndiceOSentinela(l.IndNombreAsig, nNombres), registro, i, "IndNombreAsig", l.IndNombreAsig);
    Exigir(IndiceOSentinela(l.IndGrupo, nGrupos), registro, i, "IndGrupo", l.IndGrupo);
    Exigir(IndiceOSentinela(l.IndProfesor, nProfes), registro, i, "IndProfesor", l.IndProfesor);
    Exigir(IndiceOSentinela(l.IndAula, nAulas), registro, i, "IndAula", l.IndAula);
    Exigir(ConexionValida(l.NCON), registro, i, "NCON", l.NCON);
    Exigir(ConexionValida(l.NCONFLEX), registro, i, "NCONFLEX", l.NCONFLEX);
  }
  // Teacher- and department-subject rows that the reader keeps.
  auto filaAsig = [&](const auto& a, const char* registro, size_t i) {
    Exigir(IndiceOSentinela(a.IndNombreAsig, nNombres), registro, i, "IndNombreAsig", a.IndNombreAsig);
    for (int p : a.IndPR) Exigir(IndiceOSentinela(p, nProfes), registro, i, "IndPR", p);
  };
  for (size_t i = 0; i < d.asigProfs.size(); ++i)
    if (d.asigProfs[i].Id == static_cast<int>(i)) filaAsig(d.asigProfs[i], "fila de profesores por asignatura", i);
  for (size_t i = 0; i < d.asigDeparts.size(); ++i)
    if (d.asigDeparts[i].Id != SinValor && d.asigDeparts[i].DEPART[0])
      filaAsig(d.asigDeparts[i], "fila de asignaturas por departamento", i);
  for (size_t k = 0; k < d.rejillas.size(); ++k) {
    if (!d.rejillas[k]) continue;
    const size_t celdas = d.CeldasRejilla(k);
    for (size_t i = 0; i < celdas; ++i) {
      const TCeldaConexion& c = d.rejillas[k][i];
      if (c.Linea != SinValor && c.Linea != Variable && !EnTabla(c.Linea, nLineas))
        Incompatible("conexión " + std::to_string(k) + ", celda " + std::to_string(i) + ", campo Linea: " +
                     std::to_string(c.Linea));
    }
  }
  // Sessions: every index against its table (their rings: AnillosSesiones),
  // and a member's place in its ring (DesplBloque + Ordinal time units from
  // the ring's first cell, a unit two cells in a whole-hour document) inside
  // the week.
  const int unidad = d.valores[HMediasHoras] ? 1 : 2;
  const int celdasSemana = 2 * d.valores[HDias] * d.valores[HHoras];
  for (int s = 0; s < nSesiones; ++s) {
    const TSesion& x = d.sesiones[s];
    const char* registro = "sesión";
    Exigir(x.Linea == SinValor || EnTabla(x.Linea, nLineas), registro, s, "Linea", x.Linea);
    Exigir(IndiceOSentinela(x.NombreAsig, nNombres), registro, s, "NombreAsig", x.NombreAsig);
    Exigir(IndiceOSentinela(x.Grupo, nGrupos), registro, s, "Grupo", x.Grupo);
    Exigir(IndiceOSentinela(x.GrupoReasignado, nGrupos), registro, s, "GrupoReasignado", x.GrupoReasignado);
    for (auto [p, campo] : {std::pair{x.Profesor, "Profesor"}, {x.ProfesorElegido, "ProfesorElegido"},
                            {x.ProfesorGuardado, "ProfesorGuardado"}, {x.ProfesorReasignado, "ProfesorReasignado"}})
      Exigir(IndiceOSentinela(p, nProfes), registro, s, campo, p);
    for (auto [a, campo] : {std::pair{x.Aula, "Aula"}, {x.AulaElegida, "AulaElegida"},
                            {x.AulaGuardada, "AulaGuardada"}, {x.AulaReasignada, "AulaReasignada"}})
      Exigir(IndiceOSentinela(a, nAulas), registro, s, campo, a);
    Exigir(IndiceOSentinela(x.FilaAsigProf, MaxAsigProf), registro, s, "FilaAsigProf", x.FilaAsigProf);
    Exigir(x.Marco < NumMarcos, registro, s, "Marco", x.Marco);
    Exigir(ConexionValida(x.NCon), registro, s, "NCon", x.NCon);
    Exigir(ConexionValida(x.NConFlex), registro, s, "NConFlex", x.NConFlex);
    if (x.Linea != SinValor) {
      Exigir(x.DesplBloque >= 0 && x.DesplBloque * unidad < celdasSemana, registro, s, "DesplBloque", x.DesplBloque);
      Exigir(x.Ordinal >= 0 && (x.DesplBloque + x.Ordinal) * unidad < celdasSemana, registro, s, "Ordinal",
             x.Ordinal);
    }
  }
  for (size_t i = 0; i < d.textos.size(); ++i) {
    const TTextoLibre& t = d.textos[i];
    const char* registro = "texto libre";
    Exigir(t.Celda >= -1 && t.Celda < CeldasPorCapa, registro, i, "Celda", t.Celda);
    Exigir(IndiceOSentinela(t.Profesor, nProfes), registro, i, "Profesor", t.Profesor);
    Exigir(IndiceOSentinela(t.Grupo, nGrupos), registro, i, "Grupo", t.Grupo);
    Exigir(IndiceOSentinela(t.Aula, nAulas), registro, i, "Aula", t.Aula);
  }
  for (size_t i = 0; i < d.comentarios.size(); ++i) {
    const TComentario& c = d.comentarios[i];
    if (c.Entidad == SinValor) continue;
    const int num = c.Tipo == 'P' ? nProfes : c.Tipo == 'G' ? nGrupos : c.Tipo == 'A' ? nAulas : 0;
    Exigir(EnTabla(c.Entidad, num), "comentario", i, "Entidad", c.Entidad);
  }
}

// Each record is made as it is read, which writes it whole: the table
// made first, all zeros, then read into wrote its 7 MB twice at the
// format's limits (the lines and the sessions), a tenth of an opening's
// instructions. A block the file does not hold whole leaves the records
// not read as the table made first left them.
template <typename T, typename A, typename F>
void LeerBloque(std::vector<T, A>& destino, int cuantos, F leer) {
  destino.clear();
  destino.reserve(static_cast<size_t>(cuantos));
  try {
    for (int i = 0; i < cuantos; ++i) leer(destino.emplace_back());
  } catch (...) {
    destino.resize(static_cast<size_t>(cuantos));
    throw;
  }
}


// Grid characters a stored availability grid may hold: those of every
// grid, and a room's digits. Each cell is looked up in a table by its
// character (a reading checks every cell of every resource, some 820,000 at
// the format's limits, which a search of the characters' string each made
// 8% of an opening's instructions).
void LimpiarCuadros(TRecurso* tabla, int num, bool aulas) {
  static constexpr uint8_t DeTodos = 1, DeAulas = 2;
  static const std::array<uint8_t, 256> admitidos = [] {
    std::array<uint8_t, 256> a{};
    for (const char* c = ".pxzoad"; *c != 0; ++c) a[static_cast<uint8_t>(*c)] = DeTodos;
    for (char c = '0'; c <= '9'; ++c) a[static_cast<uint8_t>(c)] = DeAulas;
    return a;
  }();
  const uint8_t aqui = aulas ? DeTodos | DeAulas : DeTodos;
  const int celdas = 2 * NumDias * NumHoras;
  for (int i = 0; i < num; ++i)
    for (int c = 0; c < celdas; ++c) {
      char& x = tabla[i].Cuadro[c];
      if ((admitidos[static_cast<uint8_t>(x)] & aqui) == 0) x = '.';
    }
}

void VaciarLinea(TLineaAsig& l) {
  std::memset(&l, 0, sizeof l);
  l.Id = l.IndNombreAsig = l.IndGrupo = l.IndProfesor = l.IndAula = l.IndActividad = SinValor;
  l.NCON = l.NCONFLEX = l.NIVELCON = SinValor;
}

template <typename T>
void VaciarFila(T& a) {
  std::memset(&a, 0, sizeof a);
  a.Id = a.IndNombreAsig = SinValor;
  for (int& p : a.IndPR) p = SinValor;
}

// A teacher's department without surrounding blanks; "-" when empty.
std::string DepartamentoDe(const TRecurso& prof) {
  std::string dep(prof.DEPART, strnlen(prof.DEPART, sizeof prof.DEPART));
  const auto inicio = dep.find_first_not_of(' ');
  if (inicio == std::string::npos) return "-";
  return dep.substr(inicio, dep.find_last_not_of(' ') - inicio + 1);
}

}  // namespace

std::string DescribirColocada(const TSesion& x) {
  std::string quien = IndiceValido(x.NombreAsig) && x.NombreAsig < NumNombresAsig
                          ? std::string(NombresAsig[x.NombreAsig].ABREV, strnlen(NombresAsig[x.NombreAsig].ABREV, LongAbrev))
                          : std::string();
  for (const std::string& otro : {AbrevEntidad(Grupos, NumGrupos, x.Grupo), AbrevEntidad(Profesores, NumProfesores, x.Profesor)})
    if (!otro.empty()) quien += (quien.empty() ? "" : " ") + otro;
  return FormatearTexto(TraducirTexto("SLeerSesion", "%s, día %d, hora %s"), "%s, día %d, hora %s",
                        {quien, static_cast<long long>(x.Celda / (2 * NumHoras) + 1),
                         TextoHora(x.Celda % (2 * NumHoras))});
}

namespace {

// Takes the ring of session s off the timetable and lists it with why.
void QuitarAnillo(int s, const std::string& motivo, std::vector<std::string>& quitadas) {
  quitadas.push_back(DescribirColocada(Sesiones[s]) + ": " + motivo);
  QuitarSesion(s);
}

// The session enters the occupancy of its group, teacher and room, as the
// judge of the occupancy lets it: first its room at each of its units (a
// ring the room does not take there, by clock time across the frames, is
// taken off and nothing else is touched); then its group and teacher, where
// the later session wins: every other ring that holds them at an
// overlapping time, in either frame, is taken off, so that the timetable
// holds no clash. Every ring taken off is listed in quitadas; false when s's
// own ring was. A document that placing made reads whole in any order of
// its records: the judge lets in any part of what it let in.
bool EntrarSesion(int s, std::vector<std::string>& quitadas) {
  TSesion& x = Sesiones[s];
  const int u = 2 - MediasHoras;
  const AnilloConocido anillo(s);
  auto abrev = [](const TRecurso& r) { return std::string(r.ABREV, strnlen(r.ABREV, LongAbrev)); };
  if (const TRecurso* aula = AulaDeMiembro(x))
    for (int c = x.Celda; c < x.Celda + x.Longitud; c += u) {
      const AdmisionAula a = AdmiteAula(*aula, x.Marco, c, anillo);
      if (a == AdmisionAula::Cabe || a == AdmisionAula::SinAula) continue;
      QuitarAnillo(s,
                   FormatearTexto(TraducirTexto("SLeerSinAula", "no tiene sitio en el aula %s"),
                                  "no tiene sitio en el aula %s", {abrev(*aula)}),
                   quitadas);
      return false;
    }
  // A member on the second half of an hour in whole-hour mode (a damaged or
  // hand-made file) enters after every other member (EntrarSesiones) and is
  // the one taken off where it meets another ring, so that which of the two
  // stays does not depend on the order of the records.
  const bool impar = u == 2 && x.Celda % 2 != 0;
  bool cede = false;
  auto desalojar = [&](const TRecurso* r, const char* clave, const char* defecto) {
    if (!r || cede) return;
    for (int c = x.Celda; c < x.Celda + x.Longitud && !cede; c += u) {
      int ocupantes[2 + FranjasPorMarco];
      const int n = OcupantesPersona(*r, x.Marco, c, &anillo, ocupantes, 2 + FranjasPorMarco);
      for (int i = 0; i < n && !cede; ++i) {
        if (Sesiones[ocupantes[i]].Celda == NoColocada) continue;
        const std::string motivo = FormatearTexto(TraducirTexto(clave, defecto), defecto, {abrev(*r)});
        cede = impar;
        QuitarAnillo(impar ? s : ocupantes[i], motivo, quitadas);
      }
    }
  };
  desalojar(GrupoDeMiembro(x), "SLeerCoincideGrupo", "coincide con otra sesión del grupo %s");
  desalojar(ProfesorDeMiembro(x), "SLeerCoincideProfesor", "coincide con otra sesión del profesor %s");
  if (cede) return false;
  OcuparCeldasMiembro(s);
  return true;
}

}  // namespace

std::vector<int> AnillosSesiones(std::span<const TSesion> sesiones) {
  // With every next member inside the table, each session must be the next
  // member of exactly one session, so that following the chain from any
  // member comes back to it.
  const int n = static_cast<int>(sesiones.size());
  std::vector<int> entradas(sesiones.size(), 0);
  for (int s = 0; s < n; ++s) {
    if (!EnTabla(sesiones[s].Siguiente, n)) Incompatible(Campo("anillo roto en la sesión", s));
    ++entradas[sesiones[s].Siguiente];
  }
  for (int s = 0; s < n; ++s)
    if (entradas[s] != 1) Incompatible(Campo("anillo roto en la sesión", s));
  std::vector<int> anillos(sesiones.size(), -1);
  for (int s = 0; s < n; ++s) {
    if (anillos[s] >= 0) continue;
    for (int m = s; anillos[m] < 0; m = sesiones[m].Siguiente) anillos[m] = s;
  }
  return anillos;
}

bool ConSesiones(const TDocumentoLeido& doc) {
  return std::any_of(doc.sesiones.begin(), doc.sesiones.end(), [](const TSesion& x) { return x.Linea != SinValor; });
}

std::vector<std::string> EntrarSesiones(const std::vector<int>& anillos, bool rejillaPorDefecto) {
  std::vector<std::string> quitadas;
  // A record of a line one half hour long switches half hours on before any
  // session enters: the period tables, and so the frames' overlaps, depend
  // on it. In half hours, an hour of the tables whose second half does not
  // start after the hour's row ends (tables laid out for whole hours: the
  // settings of a whole-hour header, a file whose header and records
  // disagree) is split into its halves, as the switch of the general
  // parameters splits it; tables laid out for half hours stay as they are.
  for (int s = 0; s <= UltimaSesion; ++s)
    if (LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Longitud == 1) MediasHoras = 1;
  if (rejillaPorDefecto)
    RejillaHorariaPorDefecto();
  else if (MediasHoras)
    PartirHoras(FranjasMarco, NumHoras, true);
  // The frame overlaps decide how rooms are shared between frames.
  if (DosMarcos) {
    CalcularMinutosFranjas();
    CalcularSolapeFranjas();
  }
  auto& ui = platform::ui();
  const int celdasRejilla = 2 * NumDias * NumHoras;
  for (int s = 0; s <= UltimaSesion; ++s) {
    TSesion& x = Sesiones[s];
    if (x.Celda < 0 || static_cast<long long>(x.Celda) + x.Longitud > celdasRejilla) x.Celda = NoColocada;
  }
  // A placed ring whose records do not put it in one piece where its first
  // cell and offsets say (a damaged or hand-made file: a member of a block
  // half an hour away from its place, one member placed and another not) is
  // taken off and listed before anything enters: entered as it stands, the
  // block would overlap itself or leave a gap.
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (anillos[static_cast<size_t>(s)] != s || AnilloEnSuSitio(s)) continue;
    int colocado = s;
    RecorrerAnillo(s, [&](int m) {
      colocado = m;
      return !(LineaDeSesionValida(Sesiones[m].Linea) && Sesiones[m].Celda != NoColocada);
    });
    QuitarAnillo(colocado,
                 TraducirTexto("SLeerFueraDeSitio", "sus partes no estaban juntas en el sitio que les corresponde"),
                 quitadas);
  }
  // The members on the second half of an hour in whole-hour mode enter
  // last: they give way to every other ring they meet (EntrarSesion).
  auto impar = [](const TSesion& x) { return !MediasHoras && x.Celda != NoColocada && x.Celda % 2 != 0; };
  for (const bool pasadaImpar : {false, true})
    for (int s = 0; s <= UltimaSesion; ++s) {
      const int progreso = static_cast<int>(static_cast<long long>(s) * 100 / (UltimaSesion + 1));
      if (!pasadaImpar && progreso % 2 == 0) ui.setProgress(progreso, 100);
      if (Sesiones[s].Celda != NoColocada && impar(Sesiones[s]) == pasadaImpar) EntrarSesion(s, quitadas);
    }
  // The use counters are counted afresh from the sessions that stay placed,
  // never added to the counts the file holds.
  RecontarUsosAsigProf();
  // Every placed ring entered through the judge and none was taken off: the
  // judge let each stand where it is, over what it reads now.
  if (quitadas.empty()) AnotarAnillosAdmitidos();
  return quitadas;
}

void ComprobarCabecera(const TDocumentoLeido& d) {
  const int* v = d.valores;
  if (v[HDias] < 1 || v[HDias] > MaxDias || v[HHoras] < 1 || v[HHoras] > MaxHoras)
    Incompatible("días u horas fuera de rango");
  // A cut may lie beyond the day's hours (the general parameters keep the
  // cuts when the hours shrink); it then closes no stretch of the day.
  for (int k = 0; k < NumCortes; ++k)
    if (v[HCorte1 + k] < 0 || v[HCorte1 + k] > MaxHoras) Incompatible("corte fuera del día");
  // The switches of the general parameters are 0 or 1: the half-hour mode
  // divides cell steps, the frame flag picks occupancy layers.
  for (int h : {HMediasHoras, HMitadHora, HVistaPrGrAs, HProfIndet, HAulaIndet, HConexFlex, HMacros, HNoNuevos,
                HAulasAlt, HDosMarcos})
    if (v[h] != 0 && v[h] != 1) Incompatible("indicador fuera de rango en la cabecera");
  const int version = d.version;
  const int numAsigDepart = version >= 'L' ? v[HAsigDepart] : 0;
  const std::pair<int, int> cuentas[] = {
      {v[HNombres], MaxNombresAsig}, {v[HLineas], MaxLineasAsig},  {v[HGrupos], MaxGrupos},
      {v[HProfesores], MaxProfesores}, {v[HAulas], MaxAulas},      {v[HAsigProf], MaxAsigProf},
      {numAsigDepart, MaxAsigDepart},  {v[HUltimaSesion], MaxSesiones - 1}, {v[HTextos], MaxTextosLibres}};
  for (auto [cuenta, capacidad] : cuentas) {
    if (cuenta < 0) Incompatible("cuenta negativa en la cabecera");
    if (cuenta > capacidad) throw Rechazo(TResultadoLectura::NoCabe, "cuenta por encima de la capacidad");
  }
}

TResultadoLectura Escenificar(std::string& motivo, const std::function<void()>& paso) {
  try {
    paso();
  } catch (const platform::ShortRead&) {
    motivo = "archivo incompleto";
    return TResultadoLectura::Incompatible;
  } catch (const Rechazo& rechazo) {
    motivo = rechazo.motivo;
    return rechazo.resultado;
  } catch (const std::bad_alloc&) {
    motivo = "memoria insuficiente";
    return TResultadoLectura::SinMemoria;
  }
  return TResultadoLectura::Correcto;
}

char VersionDeToken(const std::string& token) {
  if (token.size() < 9 || platform::cp1252ToUpper(token.substr(0, 8)) != "VANTEL-V")
    Incompatible("no es un archivo de horarios");
  return static_cast<char>(std::toupper(static_cast<unsigned char>(token[8])));
}

TResultadoLectura AnalizarDocumento(std::string_view datos, TDocumentoLeido& d, std::string& motivo) {
  return Escenificar(motivo, [&] {
    LeerCabeceraTexto(datos, d.cabecera, nullptr, 0);
    d.version = VersionDeToken(d.cabecera);
    // Versions "2" to "G" keep the data alone, in layouts of their own.
    if (VersionAntigua(d.version)) return LeerDocumentoAntiguo(datos, d);
    if (d.version < 'H') Incompatible("versión desconocida");
    size_t inicio = LeerCabeceraTexto(datos, d.cabecera, d.valores, NumValoresCabecera);
    ComprobarCabecera(d);
    const int* v = d.valores;
    const int numAsigDepart = d.version >= 'L' ? v[HAsigDepart] : 0;
    // The blank after the header, then the blocks; a block the file does
    // not hold whole refuses it.
    if (inicio >= datos.size()) Incompatible("archivo incompleto");
    BinaryReader r(datos.substr(inicio + 1));
    const char ver = d.version;
    LeerBloque(d.nombres, v[HNombres], [&](TNombreAsig& x) { LeerNombreAsig(r, ver, x); });
    LeerBloque(d.grupos, v[HGrupos], [&](TRecurso& x) { LeerRecurso(r, ver, x); });
    LeerBloque(d.profesores, v[HProfesores], [&](TRecurso& x) { LeerRecurso(r, ver, x); });
    LeerBloque(d.aulas, v[HAulas], [&](TRecurso& x) { LeerRecurso(r, ver, x); });
    LeerBloque(d.lineas, v[HLineas], [&](TLineaAsig& x) { LeerLineaAsig(r, ver, x); });
    LeerBloque(d.asigProfs, v[HAsigProf], [&](TAsigProf& x) { LeerAsigProf(r, ver, x); });
    LeerBloque(d.asigDeparts, numAsigDepart, [&](TAsigDepart& x) { LeerAsigDepart(r, ver, x); });
    LeerBloque(d.conexiones, MaxConexiones, [&](TConexion& x) { LeerConexion(r, x); });
    d.rejillas.clear();
    d.rejillas.resize(MaxConexiones);
    if (ver >= 'K') {
      const int ancho = d.AnchoRejillas();
      for (int k = 0; k < MaxConexiones; ++k) {
        const TConexion& c = d.conexiones[k];
        // A header of rows or columns 0 has no grid in the file; a negative
        // count is no header the writer makes, and reading on as if it had
        // no grid would take its cells for the blocks that follow.
        Exigir(c.Filas >= 0, "conexión", k, "Filas", c.Filas);
        Exigir(c.Columnas >= 0, "conexión", k, "Columnas", c.Columnas);
        if (c.Filas == 0 || c.Columnas == 0) continue;
        if (c.Columnas > ancho) Incompatible(Campo("columnas de la conexión", k));
        if (c.Filas > MaxFilasConexion) Incompatible(Campo("filas de la conexión", k));
        const size_t bytes = static_cast<size_t>(c.Filas + 1) * static_cast<size_t>(c.Columnas + 1) * TamCeldaConexion;
        if (bytes > r.remaining()) Incompatible("archivo incompleto");
        const size_t celdas = d.CeldasRejilla(k);
        auto& rejilla = d.rejillas[k];
        // The storage of the last document's grid of this connection when
        // it has the size, else storage of its own.
        if (static_cast<size_t>(k) < d.rejillasGuardadas.size() && d.rejillasGuardadas[k].celdas == celdas)
          rejilla = std::move(d.rejillasGuardadas[k].rejilla);
        if (!rejilla) rejilla = std::make_unique<TCeldaConexion[]>(celdas);
        for (size_t i = 0; i < celdas; ++i) IniciarCeldaConexion(rejilla[i]);
        for (int f = 0; f <= c.Filas; ++f)
          for (int col = 0; col <= c.Columnas; ++col) LeerCeldaConexion(r, rejilla[static_cast<size_t>(f) * ancho + col]);
        // Work fields of the cells that point nowhere are cleared.
        for (size_t i = 0; i < celdas; ++i) {
          TCeldaConexion& celda = rejilla[i];
          if (!EnTabla(celda.Sesion, MaxSesiones)) celda.Sesion = -1;
          if (!EnTabla(celda.ValorTrabajo, CeldasPorCapa)) celda.ValorTrabajo = -1;
        }
      }
    }
    d.comentarioDatos = std::string(r.bytes(LongComentarioGeneral));
    LeerBloque(d.sesiones, v[HUltimaSesion] + 1, [&](TSesion& x) { LeerSesion(r, ver, x); });
    d.comentarioSolucion = std::string(r.bytes(LongComentarioGeneral));
    d.abrevsTextos.clear();
    LeerBloque(d.textos, v[HTextos], [&](TTextoLibre& x) {
      char abrevs[3][6] = {};
      LeerTextoLibre(r, ver, x, abrevs);
      if (ver == 'H')
        for (auto& a : abrevs) d.abrevsTextos.emplace_back(a);
    });
    LeerBloque(d.comentarios, v[HGrupos] + v[HProfesores] + v[HAulas], [&](TComentario& x) { LeerComentario(r, x); });
    ComprobarIndices(d);
    d.anillos = AnillosSesiones(d.sesiones);
  });
}

int TDocumentoLeido::AnchoRejillas() const {
  return valores[HDias] * valores[HHoras] * (valores[HMediasHoras] ? 2 : 1);
}

size_t TDocumentoLeido::CeldasRejilla(size_t k) const {
  return static_cast<size_t>(conexiones[k].Filas + 1) * static_cast<size_t>(AnchoRejillas()) + 1;
}

void TDocumentoLeido::Vaciar() {
  // The grids the commit did not take are kept, with their cells, and the
  // storage kept from an earlier document is given back: what is kept is
  // what this document had. (A document emptied already has no grids, and
  // leaves the storage kept as it is.)
  if (!rejillas.empty()) {
    rejillasGuardadas.resize(rejillas.size());
    for (size_t k = 0; k < rejillas.size(); ++k) {
      TRejillaGuardada& g = rejillasGuardadas[k];
      g.celdas = rejillas[k] ? CeldasRejilla(k) : 0;
      g.rejilla = std::move(rejillas[k]);
    }
  }
  cabecera.clear();
  version = 0;
  std::fill(std::begin(valores), std::end(valores), 0);
  nombres.clear();
  grupos.clear();
  profesores.clear();
  aulas.clear();
  lineas.clear();
  asigProfs.clear();
  asigDeparts.clear();
  conexiones.clear();
  rejillas.clear();
  comentarioDatos.clear();
  comentarioSolucion.clear();
  sesiones.clear();
  textos.clear();
  abrevsTextos.clear();
  comentarios.clear();
  comentariosAntiguos.clear();
  anillos.clear();
  quitadas.clear();
  rejillaPorDefecto = false;
}

void TDocumentoLeido::DevolverBloques() {
  platform::giveBackStorage(nombres);
  platform::giveBackStorage(grupos);
  platform::giveBackStorage(profesores);
  platform::giveBackStorage(aulas);
  platform::giveBackStorage(lineas);
  platform::giveBackStorage(asigProfs);
  platform::giveBackStorage(sesiones);
  platform::giveBackStorage(textos);
  platform::giveBackStorage(comentarios);
}

std::vector<TDocumentoLeido::TComentarioAntiguo> LeerComentariosAntiguos(std::string_view bytes) {
  constexpr size_t Cabeza = 14, Registro = 316;
  std::vector<TDocumentoLeido::TComentarioAntiguo> comentarios;
  for (size_t p = Cabeza; p + Registro <= bytes.size() && comentarios.size() < static_cast<size_t>(MaxComentarios);
       p += Registro) {
    const std::string_view r = bytes.substr(p, Registro);
    const char tipo = r[0];
    if (tipo != 'P' && tipo != 'G' && tipo != 'A' && tipo != '\xFF') break;
    auto texto = [](std::string_view campo) { return std::string(campo.substr(0, campo.find('\0'))); };
    std::string comentario = platform::cp850ToCp1252(texto(r.substr(6)));
    if (comentario.size() > LongComentarioEntidad - 1) comentario.resize(LongComentarioEntidad - 1);
    comentarios.push_back({tipo, platform::cp850ToCp1252(texto(r.substr(1, 5))), comentario});
  }
  return comentarios;
}

void CargarDocumento(TDocumentoLeido& d) {
  VaciarDocumento(1);
  const int* v = d.valores;
  const char ver = d.version;
  std::snprintf(CabeceraActual, sizeof CabeceraActual, "%s", d.cabecera.c_str());
  VersionHorario = d.cabecera.size() > 8 ? d.cabecera[8] : 0;
  NumDias = v[HDias];
  NumHoras = v[HHoras];
  NumNombresAsig = v[HNombres];
  NumGrupos = v[HGrupos];
  NumProfesores = v[HProfesores];
  NumAulas = v[HAulas];
  NumLineasAsig = v[HLineas];
  NumAsigProf = v[HAsigProf];
  UltimaSesion = v[HUltimaSesion];
  NumTextosLibres = v[HTextos];
  for (int k = 0; k < NumCortes; ++k) Cortes[k] = v[HCorte1 + k];
  MaxHorasDia = v[HMaxHoras];
  MinHorasDia = v[HMinHoras];
  MediasHoras = v[HMediasHoras];
  SesionesEnMitadHora = v[HMitadHora];
  VistaPrGrAs = v[HVistaPrGrAs];
  ProfIndeterminado = v[HProfIndet];
  AulaIndeterminada = v[HAulaIndet];
  ConexFlexibles = v[HConexFlex];
  MacrosPreferencias = v[HMacros];
  NoNuevosNombres = v[HNoNuevos];
  NumAsigDepart = ver >= 'L' ? v[HAsigDepart] : 0;
  AulasAlternativas = v[HAulasAlt];
  DosMarcos = v[HDosMarcos];
  CalcularTramos();

  std::copy(d.nombres.begin(), d.nombres.end(), NombresAsig);
  // The occupancy buffers stay the model's own.
  auto copiarRecursos = [](std::span<const TRecurso> origen, TRecurso* destino) {
    for (size_t i = 0; i < origen.size(); ++i) {
      int* ocupacion = destino[i].Ocupacion;
      destino[i] = origen[i];
      destino[i].Ocupacion = ocupacion;
    }
  };
  copiarRecursos(d.grupos, Grupos);
  copiarRecursos(d.profesores, Profesores);
  copiarRecursos(d.aulas, Aulas);
  LimpiarCuadros(Grupos, NumGrupos, false);
  LimpiarCuadros(Profesores, NumProfesores, false);
  LimpiarCuadros(Aulas, NumAulas, true);

  // A teacher without department belongs to "-".
  for (int p = 0; p < NumProfesores; ++p) {
    TRecurso& prof = Profesores[p];
    if (prof.Id != SinValor && std::strspn(prof.DEPART, " ") == std::strlen(prof.DEPART))
      std::strcpy(prof.DEPART, "-");
  }

  std::copy(d.lineas.begin(), d.lineas.end(), LineasAsig);
  // Each line's room found by its abbreviation through an index of the rooms
  // built once (the answers of BuscarPorAbrev): a scan of every room for each
  // line was most of opening a large school.
  const TIndiceAbrev aulasPorAbrev(Aulas, NumAulas);
  NumTablaBusqueda = &NumAulas;
  for (int i = 0; i < NumLineasAsig; ++i) {
    TLineaAsig& l = LineasAsig[i];
    if (!l.ASIG[0]) VaciarLinea(l);
    int aulas = 0;
    for (const auto& aula : l.AULA) aulas += aula[0] ? 1 : 0;
    l.IndAula = aulas < 2 ? aulasPorAbrev.Buscar(l.AULA[0], -1) : Variable;
    if (aulas >= 2) AulasAlternativas = 1;
    if (l.IndAula == Variable) AulaIndeterminada = 1;
    if (l.IndProfesor == Variable) ProfIndeterminado = 1;
    if (l.NCONFLEX < Variable) ConexFlexibles = 1;
    if (l.CodigosPref[0]) MacrosPreferencias = 1;
    if (LineaUsaMediasHoras(l)) MediasHoras = 1;
  }
  for (const TRecurso* tabla : {static_cast<const TRecurso*>(Grupos), static_cast<const TRecurso*>(Profesores),
                                static_cast<const TRecurso*>(Aulas)}) {
    const int num = tabla == Grupos ? NumGrupos : tabla == Profesores ? NumProfesores : NumAulas;
    for (int i = 0; i < num; ++i)
      if (tabla[i].CodigosPref[0]) MacrosPreferencias = 1;
  }

  std::copy(d.asigProfs.begin(), d.asigProfs.end(), AsigProfs);
  NumAsigProf = 0;
  for (int i = 0; i < MaxAsigProf; ++i) {
    TAsigProf& a = AsigProfs[i];
    if (a.Id != i && a.Id != SinValor) VaciarFila(a);
    if (a.Id != SinValor) NumAsigProf = i + 1;
  }
  if (ver >= 'L') {
    std::copy(d.asigDeparts.begin(), d.asigDeparts.end(), AsigDeparts);
    NumAsigDepart = 0;
    // The rows after those read are free already: clearing them again would
    // write every page of the table.
    const int leidas = std::min(static_cast<int>(d.asigDeparts.size()), MaxAsigDepart);
    for (int i = 0; i < leidas; ++i) {
      TAsigDepart& a = AsigDeparts[i];
      if (!a.DEPART[0]) VaciarFila(a);
      if (a.Id != SinValor) NumAsigDepart = i + 1;
    }
  }

  const int ancho = NumDias * NumHoras * (v[HMediasHoras] ? 2 : 1);
  for (int k = 0; k < MaxConexiones; ++k) {
    Conexiones[k] = d.conexiones[k];
    if (!d.rejillas[k]) continue;
    Conexiones[k].Rejilla = d.rejillas[k].release();
    Conexiones[k].Columnas = ancho;
  }

  std::memcpy(ComentarioDatos, d.comentarioDatos.data(), LongComentarioGeneral);
  std::copy(d.sesiones.begin(), d.sesiones.end(), Sesiones);
  std::memcpy(ComentarioSolucion, d.comentarioSolucion.data(), LongComentarioGeneral);

  d.quitadas = EntrarSesiones(d.anillos, d.rejillaPorDefecto);

  std::copy(d.textos.begin(), d.textos.end(), TextosLibres);
  if (ver == 'H') {
    for (size_t i = 0; i < d.textos.size(); ++i) {
      TTextoLibre& t = TextosLibres[i];
      NumTablaBusqueda = &NumProfesores;
      t.Profesor = BuscarPorAbrev(Profesores, d.abrevsTextos[i * 3].c_str(), -1);
      NumTablaBusqueda = &NumGrupos;
      t.Grupo = BuscarPorAbrev(Grupos, d.abrevsTextos[i * 3 + 1].c_str(), -1);
      NumTablaBusqueda = &NumAulas;
      t.Aula = BuscarPorAbrev(Aulas, d.abrevsTextos[i * 3 + 2].c_str(), -1);
    }
  }
  // The document's own comments, then those of a legacy comments file for
  // the teachers, groups and rooms that have none: each takes a free record
  // among the ones the lookups read (one per teacher, group and room), so a
  // comment kept only in the legacy file shows as well.
  std::copy(d.comentarios.begin(), d.comentarios.end(), Comentarios);
  const int registros = static_cast<int>(d.comentarios.size());
  for (const auto& antiguo : d.comentariosAntiguos) {
    if (antiguo.tipo != 'P' && antiguo.tipo != 'G' && antiguo.tipo != 'A') continue;
    const TRecurso* tabla = antiguo.tipo == 'P' ? Profesores : antiguo.tipo == 'G' ? Grupos : Aulas;
    NumTablaBusqueda = antiguo.tipo == 'P' ? &NumProfesores : antiguo.tipo == 'G' ? &NumGrupos : &NumAulas;
    const int id = BuscarPorAbrev(tabla, antiguo.abrev.c_str(), -1);
    if (!IndiceValido(id)) continue;
    int libre = -1;
    bool tiene = false;
    for (int i = 0; i < registros && !tiene; ++i) {
      const TComentario& c = Comentarios[i];
      tiene = c.Entidad != SinValor && c.Tipo == antiguo.tipo && c.Entidad == id;
      if (c.Entidad == SinValor && libre < 0) libre = i;
    }
    if (tiene || libre < 0) continue;
    TComentario& c = Comentarios[libre];
    std::memset(&c, 0, sizeof c);
    c.Tipo = antiguo.tipo;
    c.Entidad = id;
    std::memcpy(c.Texto, antiguo.texto.data(), std::min(antiguo.texto.size(), sizeof c.Texto - 1));
  }

  HorarioCargado = 1;
  HaySolucion = 1;
  SolucionModificada = 0;
  SesionesActualizadas = 0;
  ArchivoModificado = 0;
  PrepararDatosActivo = 1;
  platform::ui().setProgress(0, 0);
}

std::vector<std::string> DepartamentosDocumento() {
  std::vector<std::string> departamentos;
  for (int p = 0; p < NumProfesores; ++p) {
    if (Profesores[p].Id == SinValor) continue;
    const std::string dep = DepartamentoDe(Profesores[p]);
    if (std::find(departamentos.begin(), departamentos.end(), dep) == departamentos.end())
      departamentos.push_back(dep);
  }
  if (departamentos.empty()) departamentos.push_back("-");
  return departamentos;
}

std::vector<std::string> LineasTextosDocumento() {
  std::vector<std::string> lineas;
  for (int i = 0; i < MaxTextosLibres; ++i) {
    const TTextoLibre& t = TextosLibres[i];
    if (t.Celda == -1) continue;
    for (int k = 0; k < LineasTextoLibre; ++k) {
      std::string linea(t.TEXTO[k], strnlen(t.TEXTO[k], k == LineasTextoLibre - 1 ? LongLineaTextoLibre - 1
                                                                                     : LongLineaTextoLibre));
      if (!linea.empty() && std::find(lineas.begin(), lineas.end(), linea) == lineas.end()) lineas.push_back(linea);
    }
  }
  return lineas;
}

void RellenarTablasDocumento() {
  database::TModuloDatos* datos = database::ModuloDatos;
  if (!datos) return;
  // Each text is looked up by the table's key and appended when missing.
  auto rellenar = [](platform::DbfCursor& tabla, const char* campo, const std::vector<std::string>& textos) {
    try {
      if (!tabla.isOpen()) tabla.open();
      for (const std::string& texto : textos) {
        if (tabla.findKey({texto})) continue;
        tabla.append();
        tabla.setText(campo, texto);
        tabla.post();
      }
      tabla.close();
    } catch (const platform::DbfError&) {
      // A missing working table is re-created with the others; the
      // document itself is loaded.
    }
  };
  rellenar(datos->TablaDepart, "DEP", DepartamentosDocumento());
  rellenar(datos->TablaTextosCelda, "TEXTO", LineasTextosDocumento());
}

void AvisarSesionesQuitadas(const std::vector<std::string>& quitadas) {
  if (quitadas.empty()) return;
  const char* defecto = "Estas sesiones no podían quedar como estaban en el archivo y quedan sin colocar:%s";
  MostrarAtencion(FormatearTexto(TraducirTexto("SLeerQuitadas", defecto), defecto, {ListaAcotada(quitadas)}));
}

void MostrarRechazo(TResultadoLectura resultado, const std::string& motivo, const std::string& ruta) {
  if (resultado == TResultadoLectura::SinMemoria) {
    MemoriaInsuficiente("EN LEER HORARIO");
    return;
  }
  if (resultado == TResultadoLectura::NoEsArchivo || resultado == TResultadoLectura::DemasiadoGrande) {
    // The reason is the whole sentence, which names the file.
    MostrarAtencion(platform::utf8ToCp1252(motivo.empty() ? ruta : motivo));
    return;
  }
  std::string texto = resultado == TResultadoLectura::NoAbre
                          ? TextoDeMensaje("SImposibleAbrir", "Imposible abrir archivo.")
                      : resultado == TResultadoLectura::NoCabe
                          ? TextoDeMensaje("SArchivNoCabe", "Este archivo no cabe en la memoria.")
                          : TextoDeMensaje("SArchivNoComp", "Archivo incompatible.");
  if (!ruta.empty() && resultado == TResultadoLectura::NoAbre) texto += "\n" + platform::utf8ToCp1252(ruta);
  if (!motivo.empty()) texto += "\n(" + platform::utf8ToCp1252(motivo) + ")";
  MostrarAtencion(texto);
}

std::optional<std::string> LeerArchivoDocumento(const std::string& ruta, TResultadoLectura& resultado,
                                                std::string& motivo, uint64_t limite, std::string buffer) {
  platform::FileRead leido = platform::readFileChecked(ruta, limite, std::move(buffer));
  switch (leido.status) {
    case platform::ReadStatus::Read:
      resultado = TResultadoLectura::Correcto;
      return std::move(leido.bytes);
    case platform::ReadStatus::NotAFile:
    case platform::ReadStatus::TooLarge:
      resultado = leido.status == platform::ReadStatus::NotAFile ? TResultadoLectura::NoEsArchivo
                                                                  : TResultadoLectura::DemasiadoGrande;
      motivo = platform::cp1252ToUtf8(TextoArchivoNoLeido(ruta, leido, limite));
      return std::nullopt;
    default:
      resultado = TResultadoLectura::NoAbre;
      motivo = leido.reason;
      return std::nullopt;
  }
}

namespace {

// Whether committing d may leave records of a line in another unit than the
// mode the document opens in (a file whose header and records disagree:
// damaged, hand-made, or written by an earlier version that switched the
// mode without rebuilding the records), so that opening it must rebuild
// them. The mode is the header's, switched on by a line that uses half hours
// or a record of one half hour, as the commit decides it; a line the commit
// empties still counts here, so the answer errs towards yes.
bool UnidadPorRehacer(const TDocumentoLeido& d) {
  bool medias = d.valores[HMediasHoras] != 0;
  for (const TLineaAsig& l : d.lineas) medias = medias || LineaUsaMediasHoras(l);
  auto deLinea = [](const TSesion& x) { return LineaDeSesionValida(x.Linea); };
  for (const TSesion& x : d.sesiones) medias = medias || (deLinea(x) && x.Longitud == 1);
  const int unidad = medias ? 1 : 2;
  return std::any_of(d.sesiones.begin(), d.sesiones.end(),
                     [&](const TSesion& x) { return deLinea(x) && x.Longitud != unidad; });
}

// The open document, its settings and its flags as they stand, kept while a
// document that can still be refused after its commit is opened, and put
// back when it is: read back from its image, as the merge puts the open
// document back. What was last saved (DocumentoSinCambios) is not touched.
class DocumentoAbierto {
 public:
  DocumentoAbierto()
      : imagen_(ImagenDocumento()),
        ajustes_(ImagenConfiguracion(2)),
        version_(VersionHorario),
        cargado_(HorarioCargado),
        archivoModificado_(ArchivoModificado),
        sesionesActualizadas_(SesionesActualizadas),
        errores_(database::HayErrores),
        horasConfiguracion_(HorasConfiguracion),
        horasFranjas_(HorasFranjas),
        haySolucion_(HaySolucion),
        solucionModificada_(SolucionModificada),
        preparar_(PrepararDatosActivo) {
    std::memcpy(cabecera_, CabeceraActual, sizeof cabecera_);
  }

  void Reponer() {
    TConfiguracionLeida ajustes;
    ajustes.existe = true;
    ajustes.bytes = std::move(ajustes_);
    AplicarConfiguracion(ajustes, 2);
    TDocumentoLeido doc;
    std::string motivo;
    if (AnalizarDocumento(imagen_, doc, motivo) == TResultadoLectura::Correcto)
      CargarDocumento(doc);
    else
      VaciarDocumento(1);
    std::memcpy(CabeceraActual, cabecera_, sizeof cabecera_);
    VersionHorario = version_;
    HorarioCargado = cargado_;
    ArchivoModificado = archivoModificado_;
    SesionesActualizadas = sesionesActualizadas_;
    database::HayErrores = errores_;
    HorasConfiguracion = horasConfiguracion_;
    HorasFranjas = horasFranjas_;
    HaySolucion = haySolucion_;
    SolucionModificada = solucionModificada_;
    PrepararDatosActivo = preparar_;
  }

 private:
  std::string imagen_, ajustes_;
  char cabecera_[LongCabeceraActual];
  char version_;
  int cargado_, archivoModificado_, sesionesActualizadas_, errores_, horasConfiguracion_, horasFranjas_;
  uint8_t haySolucion_, solucionModificada_, preparar_;
};

// The placed rings of the timetable, each with its description and the
// cells its members of a line hold in their frame, to tell after a rebuild
// which of them no longer stand where they stood.
class AnillosColocados {
 public:
  // anillos numbers the rings as AnillosSesiones does.
  explicit AnillosColocados(const std::vector<int>& anillos) {
    for (int s = 0; s <= UltimaSesion && s < static_cast<int>(anillos.size()); ++s) {
      if (anillos[static_cast<size_t>(s)] != s) continue;
      Anillo a;
      RecorrerAnillo(s, [&](int m) {
        const TSesion& x = Sesiones[m];
        if (!LineaDeSesionValida(x.Linea) || x.Celda == NoColocada) return true;
        if (a.descripcion.empty()) a.descripcion = DescribirColocada(x);
        for (int c = x.Celda; c < x.Celda + x.Longitud; ++c) a.celdas.push_back({x.Linea, x.Marco, c});
        return true;
      });
      if (!a.celdas.empty()) anillos_.push_back(std::move(a));
    }
  }

  // Lists in quitadas, with why, every ring whose line no longer holds each
  // of its cells in its frame.
  void ListarNoConservados(std::vector<std::string>& quitadas, const std::string& motivo) const {
    std::set<std::tuple<int, int, int>> ahora;
    for (int s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (!LineaDeSesionValida(x.Linea) || x.Celda == NoColocada) continue;
      for (int c = x.Celda; c < x.Celda + x.Longitud; ++c) ahora.insert({x.Linea, x.Marco, c});
    }
    for (const Anillo& a : anillos_)
      if (!std::all_of(a.celdas.begin(), a.celdas.end(), [&](const auto& c) { return ahora.count(c) > 0; }))
        quitadas.push_back(a.descripcion + ": " + motivo);
  }

 private:
  struct Anillo {
    std::string descripcion;
    std::vector<std::tuple<int, int, int>> celdas;  // line, frame, cell
  };
  std::vector<Anillo> anillos_;
};

// The half-hour mode in words, for the reader's messages.
const char* Modo(bool medias) { return medias ? "medias horas" : "horas enteras"; }

// Why a document whose records could not be rebuilt in its mode is refused:
// the file, its header's mode, the mode it needs and, when the data check
// is what stopped the rebuild, that the data have errors.
std::string MotivoUnidad(const std::string& ruta, bool mediasCabecera) {
  return "el archivo " + platform::fileNameOf(ruta) + " tiene la cabecera en " + Modo(mediasCabecera) +
         " y sesiones de otra duración, que no se han podido rehacer en " + Modo(MediasHoras != 0) +
         (database::HayErrores ? ": sus datos tienen errores" : "");
}

// The document a reading stages, checked from the file's bytes before it
// is committed. The reader keeps its tables between readings, emptied but
// with their storage: a large document opened again takes the memory its
// last reading had. Freed, the C library would give those megabytes back to
// the system, and the next reading would fault every page of them in again.
// A save's check of its image reads into the same tables (LecturaCorrecta):
// the two never run inside one another, and the process keeps one set of
// pages for both where each kept its own (8 MB on a school at the format's
// limits). Its tables of records go back to the kept blocks instead
// (TDocumentoLeido::DevolverBloques), where a rebuild takes them meanwhile.
// A document much smaller than the one they were kept for has them freed
// (platform::Kept).
thread_local platform::Kept<TDocumentoLeido> LecturaGuardada;

// The kept tables, taken for one reading or check and put back emptied on
// every return (the grids of a refused file with them). A reading started
// while another shows a message finds none kept and allocates its own.
class TablasLectura {
 public:
  TablasLectura() : doc_(std::move(*LecturaGuardada)) {}
  ~TablasLectura() {
    doc_.Vaciar();
    doc_.DevolverBloques();
    *LecturaGuardada = std::move(doc_);
  }
  TablasLectura(const TablasLectura&) = delete;
  TablasLectura& operator=(const TablasLectura&) = delete;
  TDocumentoLeido& doc() { return doc_; }

 private:
  TDocumentoLeido doc_;
};

// The file's bytes are read into the byte buffer the process keeps for the
// steps that need a large one only while they run (a save's image and data
// preparation take it too, platform::takeSharedBytes), and given back once
// the document is checked: the commit's data preparation takes it next. A
// buffer past this size (a file of grids of many rows for many connections,
// rare) is freed instead: a school of 10,000 lines and 20,000 sessions with
// 250 connections and their grids takes 9 MB.
constexpr size_t MaxBytesGuardados = size_t{64} << 20;

// Reads and checks the file; on success commits it and returns true.
bool LeerYCargar(const std::string& ruta, const TConfiguracionLeida* configuracion, std::string* motivo,
                 const TColocarDocumento& colocar = {}) {
  std::string porque;
  TResultadoLectura resultado = TResultadoLectura::NoAbre;
  TablasLectura tablas;
  TDocumentoLeido& doc = tablas.doc();
  auto& ui = platform::ui();
  // Taken before the read: a file another program writes meanwhile then
  // counts as changed, and its next save asks first.
  const std::optional<platform::FileStamp> sello = platform::fileStamp(ruta);
  try {
    std::optional<std::string> bytes =
        LeerArchivoDocumento(ruta, resultado, porque, TamMaximoDocumento,
                             platform::takeSharedBytesToOverwrite());
    if (bytes) {
      std::string vom = platform::fileNameOf(ruta);
      if (const auto punto = vom.rfind('.'); punto != std::string::npos) vom.erase(punto);
      const std::string carpeta = platform::folderOf(ruta).empty() ? "." : platform::folderOf(ruta);
      const std::string rutaVom = platform::findCompanionFile(carpeta, vom, ".VOM");
      const std::optional<std::string> comentarios =
          LeerArchivoDocumento(rutaVom, resultado, porque, TamMaximoComentariosAntiguos);
      if (comentarios) doc.comentariosAntiguos = LeerComentariosAntiguos(*comentarios);
      // A comments file that is not there (or cannot be read) is left out;
      // one that is no file, or too large to be one, refuses the document.
      if (resultado == TResultadoLectura::NoAbre) {
        resultado = TResultadoLectura::Correcto;
        porque.clear();
      }
      if (resultado == TResultadoLectura::Correcto) {
        ui.setStatusText(0, TraducirTexto("STrabajando", " - Trabajando . . .") + ": " + platform::utf8ToCp1252(ruta));
        ui.setBusyCursor(true);
        resultado = AnalizarDocumento(*bytes, doc, porque);
      }
      if (bytes->capacity() <= MaxBytesGuardados) platform::giveBackSharedBytes(std::move(*bytes));
    }
  } catch (const std::bad_alloc&) {
    // A file too large to hold is refused like any other: nothing changed yet.
    resultado = TResultadoLectura::SinMemoria;
    porque = "memoria insuficiente";
  }
  ui.setStatusText(0, "");
  ui.setBusyCursor(false);
  if (resultado != TResultadoLectura::Correcto) {
    if (motivo) *motivo = porque;
    MostrarRechazo(resultado, porque, ruta);
    return false;
  }
  // The tables exist from start-up on; a reader run before that makes them.
  if (!NombresAsig && CrearTablas() != 1) {
    MemoriaInsuficiente("LeerHorario");
    return false;
  }
  // A document whose records must be rebuilt in its mode is refused after
  // its commit when they cannot be: the open one is kept to go back to.
  std::optional<DocumentoAbierto> abierto;
  if (UnidadPorRehacer(doc) || colocar) abierto.emplace();
  if (configuracion) AplicarConfiguracion(*configuracion, 2);
  database::HayErrores = 0;
  doc.rejillaPorDefecto = configuracion && !configuracion->existe;
  if (VersionAntigua(doc.version))
    CargarDocumentoAntiguo(doc);
  else
    CargarDocumento(doc);
  // Records in another unit than the mode the document opened in are
  // rebuilt in it, as the general parameters' switch rebuilds them, with
  // every placement carried over; left so, every command would read them
  // in the wrong unit and a save would write them under the header again.
  // A ring the rebuild does not keep where it stood is listed with the
  // others the reader took off.
  if (!SesionesEnUnidad()) {
    const AnillosColocados antes(doc.anillos);
    if (!FijarMediasHoras(MediasHoras != 0, false)) {
      porque = MotivoUnidad(ruta, doc.valores[HMediasHoras] != 0);
      if (abierto) abierto->Reponer();
      if (motivo) *motivo = porque;
      MostrarRechazo(TResultadoLectura::Incompatible, porque, ruta);
      return false;
    }
    const char* defecto = "no ha quedado en su sitio al rehacer las sesiones en %s";
    antes.ListarNoConservados(doc.quitadas, FormatearTexto(TraducirTexto("SLeerNoRehecha", defecto), defecto,
                                                           {std::string(Modo(MediasHoras != 0))}));
  }
  // A document read apart takes its place only now that it is accepted;
  // when it cannot, nothing of the open one has changed.
  std::string archivo = ruta;
  std::optional<platform::FileStamp> selloArchivo = sello;
  if (colocar) {
    const std::optional<std::string> puesto = colocar();
    if (!puesto) {
      abierto->Reponer();
      if (motivo) *motivo = "no se ha podido colocar el documento";
      return false;
    }
    archivo = *puesto;
    selloArchivo = platform::fileStamp(archivo);
  }
  // The lines per connection as a preparation counts them: the first
  // preparation after opening then finds the state it leaves, and the run
  // after it need not repeat the work (data preparation's fixed point).
  ContarLineasConexiones();
  FijarArchivoActual(archivo);
  SellarDocumento(archivo, selloArchivo);
  ActualizarHistoria();
  // A document without a settings file shows its own time grid, not the
  // one of the document opened before; the views and period tables of the
  // settings then cover the document's hours.
  if (configuracion && !configuracion->existe) RejillaHorariaPorDefecto();
  CubrirFormaDocumento();
  // The frames' minutes and overlaps of the period tables now in force: the
  // default tables are written as texts, and the judge of a structure edit
  // reads the minutes before any data preparation works them out again.
  CalcularMinutosFranjas();
  CalcularSolapeFranjas();
  RellenarTablasDocumento();
  const std::string carpeta = platform::folderOf(archivo);
  UltimoDirectorio = carpeta;
  AvisarSesionesQuitadas(doc.quitadas);
  // The file as read is what was last read: a ring the reader took off, or
  // records it rebuilt, are changes the next save keeps. Legacy files are
  // staged in other records.
  if (VersionAntigua(doc.version))
    DocumentoSinCambios();
  else
    DocumentoLeidoSinCambios(doc.sesiones);
  return true;
}

// 1 for a document read and committed, 0 otherwise. The storage the steps
// keep between calls is then sized to the document now open (the reader's
// own is back in its place).
int Leido(bool leido) {
  if (!leido) return 0;
  AjustarMemoriaAlDocumento();
  return 1;
}

}  // namespace

bool LecturaCorrecta(std::string_view bytes, std::string& motivo) {
  TablasLectura tablas;
  motivo.clear();
  return AnalizarDocumento(bytes, tablas.doc(), motivo) == TResultadoLectura::Correcto;
}

int LeerHorarioActual(const char* ruta, std::string* motivo) {
  const std::string archivo = ruta && *ruta ? std::string(ruta) : ArchivoActual;
  return Leido(LeerYCargar(archivo, nullptr, motivo));
}

int LeerHorario(const char* ruta, std::string* motivo, const TColocarDocumento& colocar) {
  const std::string archivo = ruta && *ruta ? std::string(ruta) : ArchivoActual;
  // The settings beside the document are read first but taken only with it.
  const TConfiguracionLeida configuracion = LeerArchivoConfiguracion(RutaConfiguracionLectura(archivo));
  return Leido(LeerYCargar(archivo, &configuracion, motivo, colocar));
}

}  // namespace shell
