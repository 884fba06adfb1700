#include "support/synthetic_school.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "app/model_services.h"
#include "model/records.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"

namespace benchsupport {

using namespace model;

namespace {

void CopyText(char* destino, size_t ancho, const std::string& texto) {
  std::memset(destino, 0, ancho);
  std::memcpy(destino, texto.data(), std::min(texto.size(), ancho - 1));
}
template <size_t N>
void CopyText(char (&destino)[N], const std::string& texto) {
  CopyText(destino, N, texto);
}

std::string Nombre(const char* prefijo, int n) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%s%03d", prefijo, n);
  return texto;
}

// Session patterns for 1 to 3 weekly hours.
const char* Patron(int horas, bool alterno) {
  switch (horas) {
    case 1: return "1";
    case 2: return alterno ? "2" : "11";
    default: return alterno ? "21" : "111";
  }
}

class Constructor {
 public:
  explicit Constructor(const SyntheticSchoolSpec& forma) : spec_(forma), azar_(forma.semilla) {}

  SyntheticSchool Construir() {
    for (int a = 0; a < NumAsignaturas; ++a) {
      TNombreAsig& n = NombresAsig[NumNombresAsig];
      n.Id = NumNombresAsig++;
      CopyText(n.ABREV, Nombre("S", a));
      CopyText(n.ABREV8, Nombre("S", a));
      CopyText(n.NOMBRE, Nombre("Asignatura ", a));
      n.POND = 1;
      n.COLORFONDO = ObtenerColorConexion(a);
      n.ESTILOFOND = 5;
    }

    const int normales = std::max(0, spec_.conexiones - spec_.flexibles);
    for (int c = 1; c <= spec_.conexiones && NumLineasAsig < spec_.lineas; ++c) {
      if (c <= normales)
        ConexionNormal(c);
      else
        ConexionFlexible(c);
    }
    while (NumLineasAsig < spec_.lineas && NumLineasAsig < MaxLineasAsig) LineaSuelta();
    Completar();
    RepartirAulasEspeciales();
    for (int i = 0; i < spec_.aulasDobles && i < static_cast<int>(especiales_.size()); ++i)
      std::memset(Aulas[especiales_[i]].Cuadro, '2', CeldasPorCapa);
    for (int g = 0; g < NumGrupos; ++g) Grupos[g].BANDAH = MarcoGrupo(g);

    escuela_.grupos = NumGrupos;
    escuela_.profesores = NumProfesores;
    escuela_.aulas = NumAulas;
    escuela_.asignaturas = NumNombresAsig;
    escuela_.horas = horasTotales_;
    return escuela_;
  }

 private:
  static constexpr int NumAsignaturas = 40;

  int Semana() const { return spec_.dias * spec_.horas; }

  int NuevoRecurso(TRecurso* tabla, int& cuenta, int* filas, const std::string& abrev) {
    int i = cuenta++;
    TRecurso& r = tabla[i];
    r.Id = i;
    r.N = i + 1;
    filas[i] = r.N;
    CopyText(r.ABREV, abrev);
    CopyText(r.NOMBRE, abrev);
    return i;
  }

  int NuevoGrupo() {
    int g = NuevoRecurso(Grupos, NumGrupos, FilaGrupo, Nombre("G", NumGrupos));
    TRecurso& grupo = Grupos[g];
    std::memset(grupo.NOMBRE, 0, sizeof grupo.NOMBRE);
    CopyText(NivelGrupo(grupo), LongNivelGrupo, "ESO");
    CopyText(CursoGrupo(grupo), LongCursoGrupo, std::to_string(g % 4 + 1));
    CopyText(LetraGrupo(grupo), LongLetraGrupo, std::string(1, static_cast<char>('A' + g / 4 % 26)));
    grupo.MAXALUM = 30;
    horasGrupo_.push_back(0);
    aulaGrupo_.push_back(NuevaAula());
    return g;
  }

  int NuevoProfesor() {
    int p = NuevoRecurso(Profesores, NumProfesores, FilaProfesor, Nombre("P", NumProfesores));
    Profesores[p].MAXHDIA = MaxHorasDia;
    Profesores[p].MINHDIA = MinHorasDia;
    horasProfesor_.push_back(0);
    return p;
  }

  int NuevaAula() {
    int a = NuevoRecurso(Aulas, NumAulas, FilaAula, Nombre("A", NumAulas));
    Aulas[a].MAXALUM = 30;
    horasAula_.push_back(0);
    return a;
  }

  // With two time frames every other group lies in frame 1.
  int MarcoGrupo(int g) const { return spec_.dosMarcos ? g % 2 : 0; }

  // A group with room for h more hours, other than those in evitar and, when
  // marco is given, of that time frame (the lines of one connection share
  // their frame); the groups are filled in turn, and a new one opens when
  // none has room.
  int Grupo(int h, const std::vector<int>& evitar, int marco = -1) {
    for (int intento = 0; intento < NumGrupos; ++intento) {
      int g = (cursorGrupo_ + intento) % NumGrupos;
      if (marco >= 0 && MarcoGrupo(g) != marco) continue;
      if (horasGrupo_[g] + h <= spec_.horasGrupo && std::find(evitar.begin(), evitar.end(), g) == evitar.end()) {
        cursorGrupo_ = g;
        return g;
      }
    }
    do {
      cursorGrupo_ = NuevoGrupo();
    } while (marco >= 0 && MarcoGrupo(cursorGrupo_) != marco);
    return cursorGrupo_;
  }

  // A teacher with room for h more hours, tried at random among the
  // existing ones; a new one when a few tries fail.
  int Profesor(int h, const std::vector<int>& evitar) {
    for (int intento = 0; intento < 8 && NumProfesores > 0; ++intento) {
      int p = std::uniform_int_distribution<int>(0, NumProfesores - 1)(azar_);
      if (horasProfesor_[p] + h <= spec_.horasProfesor && std::find(evitar.begin(), evitar.end(), p) == evitar.end())
        return p;
    }
    return NuevoProfesor();
  }

  // A special room (laboratories, gyms) with room for h more hours.
  int AulaEspecial(int h) {
    const int especiales = std::max(1, spec_.aulasEspeciales);
    while (static_cast<int>(especiales_.size()) < especiales) especiales_.push_back(NuevaAula());
    for (int intento = 0; intento < especiales; ++intento) {
      int a = especiales_[std::uniform_int_distribution<int>(0, especiales - 1)(azar_)];
      if (horasAula_[a] + h <= Semana() * 3 / 4) return a;
    }
    return -1;
  }

  int Linea(int asig, int grupo, int profesor, int aula, int horas, const char* sesi) {
    int i = NumLineasAsig++;
    grupoLinea_.push_back(grupo);
    profesorLinea_.push_back(profesor);
    horasTotales_ += horas;
    TLineaAsig& l = LineasAsig[i];
    l.Id = i;
    CopyText(l.ASIG, NombresAsig[asig].ABREV);
    CopyText(l.GRUP, Grupos[grupo].ABREV);
    CopyText(l.PROF, Profesores[profesor].ABREV);
    CopyText(l.AULA[0], Aulas[aula].ABREV);
    CopyText(l.NHORAS, std::to_string(horas));
    CopyText(l.SESI, sesi);
    CopyText(l.TIPO, " ");
    horasGrupo_[grupo] += horas;
    horasProfesor_[profesor] += horas;
    horasAula_[aula] += horas;
    return i;
  }

  void LineaSuelta() {
    int horas = spec_.sesionesDobles ? std::discrete_distribution<int>({0, 1, 6, 3})(azar_)
                                     : std::discrete_distribution<int>({0, 3, 5, 2})(azar_);
    int g = Grupo(horas, {});
    int p = Profesor(horas, {});
    int aula = aulaGrupo_[g];
    if (std::uniform_int_distribution<int>(0, 6)(azar_) == 0) {
      int especial = AulaEspecial(horas);
      if (especial >= 0) aula = especial;
    }
    int asig = std::uniform_int_distribution<int>(0, NumAsignaturas - 1)(azar_);
    // Two-hour sessions: "2" for two weekly hours, "21" for three.
    const bool alterno = std::uniform_int_distribution<int>(0, 1)(azar_) == 1 || spec_.sesionesDobles;
    Linea(asig, g, p, aula, horas, Patron(horas, alterno));
  }

  // Loose lines of one hour given a second until the lines hold
  // spec_.horasTotales hours: in each pass over the lines a group and a
  // teacher take one hour more than their loads of the pass before.
  void Completar() {
    for (int extra = 1; horasTotales_ < spec_.horasTotales && extra <= Semana(); ++extra) {
      for (int i = 0; i < NumLineasAsig && horasTotales_ < spec_.horasTotales; ++i) {
        TLineaAsig& l = LineasAsig[i];
        const int g = grupoLinea_[static_cast<size_t>(i)], p = profesorLinea_[static_cast<size_t>(i)];
        if (l.NCON != SinValor || l.NCONFLEX != SinValor || std::strcmp(l.SESI, "1") != 0 ||
            horasGrupo_[g] >= std::min(spec_.horasGrupo + extra, Semana()) ||
            horasProfesor_[p] >= spec_.horasProfesor + extra)
          continue;
        CopyText(l.NHORAS, "2");
        CopyText(l.SESI, "11");
        ++horasGrupo_[g];
        ++horasProfesor_[p];
        if (const int a = AulaDeLinea(l); a >= 0) ++horasAula_[a];
        ++horasTotales_;
      }
    }
  }

  // Options taken at the same time by several groups (two weekly hours):
  // one line per group, each with its own teacher and room.
  void ConexionNormal(int c) {
    std::vector<int> grupos, profesores;
    const int asig = c % NumAsignaturas;
    int marco = -1;
    for (int j = 0; j < spec_.lineasPorConexion && NumLineasAsig < spec_.lineas; ++j) {
      int g = Grupo(2, grupos, marco);
      if (spec_.dosMarcos) marco = MarcoGrupo(g);
      int p = Profesor(2, profesores);
      grupos.push_back(g);
      profesores.push_back(p);
      int l = Linea(asig, g, p, aulaGrupo_[g], 2, "11");
      LineasAsig[l].NCON = static_cast<int16_t>(c);
      CopyText(LineasAsig[l].SESICON, "11");
      escuela_.lineasConectadas.push_back(l);
    }
  }

  // Levels run in parallel, the lines of a level one after the other: each
  // level is one group, and no teacher appears twice in the connection.
  void ConexionFlexible(int c) {
    std::vector<int> grupos, profesores;
    int marco = -1;
    for (int nivel = 1; nivel <= spec_.nivelesFlexible; ++nivel) {
      int g = Grupo(spec_.lineasPorNivel, grupos, marco);
      if (spec_.dosMarcos) marco = MarcoGrupo(g);
      grupos.push_back(g);
      for (int j = 0; j < spec_.lineasPorNivel && NumLineasAsig < spec_.lineas; ++j) {
        int p = Profesor(1, profesores);
        profesores.push_back(p);
        int asig = (c + j) % NumAsignaturas;
        int l = Linea(asig, g, p, aulaGrupo_[g], 1, "1");
        LineasAsig[l].NCONFLEX = static_cast<int16_t>(c);
        LineasAsig[l].NIVELCON = static_cast<int16_t>(nivel);
        CopyText(LineasAsig[l].SESICON, "1");
        escuela_.lineasConectadas.push_back(l);
      }
    }
  }

  // Up to aulasTotales rooms: the special rooms made up to it take the
  // lessons of the special rooms in turn, so that every room is used and
  // each special room's load only falls.
  void RepartirAulasEspeciales() {
    const int faltan = std::min(spec_.aulasTotales, MaxAulas) - NumAulas;
    if (faltan <= 0 || especiales_.empty()) return;
    for (int i = 0; i < faltan; ++i) especiales_.push_back(NuevaAula());
    std::vector<bool> especial(NumAulas, false);
    for (int a : especiales_) especial[a] = true;
    size_t turno = 0;
    for (int i = 0; i < NumLineasAsig; ++i) {
      TLineaAsig& l = LineasAsig[i];
      const int a = AulaDeLinea(l);
      if (a < 0 || !especial[a]) continue;
      CopyText(l.AULA[0], Aulas[especiales_[turno++ % especiales_.size()]].ABREV);
    }
  }

  // The room a line names first, by its abbreviation; -1 none.
  int AulaDeLinea(const TLineaAsig& l) const {
    for (int a = 0; a < NumAulas; ++a)
      if (std::strncmp(Aulas[a].ABREV, l.AULA[0], sizeof l.AULA[0]) == 0) return a;
    return -1;
  }

  const SyntheticSchoolSpec& spec_;
  std::mt19937 azar_;
  SyntheticSchool escuela_;
  std::vector<int> horasGrupo_, horasProfesor_, horasAula_, aulaGrupo_, especiales_;
  std::vector<int> grupoLinea_, profesorLinea_;  // of each line
  int horasTotales_ = 0;
  int cursorGrupo_ = 0;
};

// The period tables as the user types them: hours of 60 minutes from 08:00
// in frame 0 and from 08:00 plus desfase in frame 1, each hour's second half
// half an hour after its start. Data preparation works out the minutes and
// the frames' overlaps.
void FijarFranjas(int desfase) {
  for (int f = 0; f < NumMarcos; ++f)
    for (int franja = 0; franja < FranjasPorMarco; ++franja) {
      TFranjaMarco& x = FranjasMarco[f][franja];
      const int minuto = 8 * 60 + (f == 1 ? desfase : 0) + franja / 2 * 60 + (franja % 2 ? 30 : 0);
      char texto[16];
      std::snprintf(texto, sizeof texto, "%02d:%02d", minuto / 60 % 24, minuto % 60);
      std::memcpy(x.Inicio.Texto, texto, 5);
      x.Inicio.Longitud = 5;
      const int duracion = franja % 2 ? 30 : 60;
      const int n = std::snprintf(texto, sizeof texto, "%d", duracion);
      std::memcpy(x.Duracion.Texto, texto, static_cast<size_t>(n));
      x.Duracion.Longitud = static_cast<uint8_t>(n);
      x.MinutoInicio = minuto;
      x.MinutosDuracion = duracion;
    }
}

}  // namespace

SyntheticSchool BuildSyntheticSchool(const SyntheticSchoolSpec& forma) {
  // As at the program's start-up: the data check runs the validators, a run
  // ends with its backup copy.
  shell::InstalarServiciosModelo();
  if (!Sesiones) {
    if (!CrearTablas()) return {};
  } else {
    FijarRejillaPorDefecto();
    VaciarDatos();
  }
  VaciarSolucion(1);
  NumDias = std::clamp(forma.dias, 1, 7);
  NumHoras = std::clamp(forma.horas, 1, 20);
  MediasHoras = 0;
  DosMarcos = forma.dosMarcos ? 1 : 0;
  if (forma.dosMarcos) FijarFranjas(forma.desfaseMarco);
  CalcularTramos();
  HaySolucion = 0;
  return Constructor(forma).Construir();
}

int PlaceRingsInTurn() {
  const int celdas = 2 * NumDias * NumHoras;
  int celda = 0;
  for (int s = UltimaSesion; s >= 0; --s) {
    if (Sesiones[s].Linea == SinValor || Sesiones[s].Celda >= 0) continue;
    for (int intento = 0; intento < celdas / 2 && Sesiones[s].Celda < 0; ++intento) {
      ColocarSesion(s, celda);
      celda = (celda + 2) % celdas;
    }
  }
  int colocadas = 0;
  for (int s = 0; s <= UltimaSesion; ++s) colocadas += Sesiones[s].Celda >= 0;
  return colocadas;
}

}  // namespace benchsupport
