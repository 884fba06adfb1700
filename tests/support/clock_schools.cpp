/*
 * Builds two-frame half-hour schools into the model's global tables and reads their placed
 * sessions back by the clock. SetHalfHourFrames writes each frame's slot times, and SlotMinutes
 * reads them back. ClockMembers turns each placed session of an entity into a day, a slot and a
 * minute span through SlotMinutes, and TeacherFigures sums those members into loads, spans and
 * gaps. The readers rely on the NumHoras, DosMarcos, MediasHoras, Cortes and frame tables that the
 * builders leave, so a builder must run first. BuildRandomClockSchool takes every draw from one
 * seeded generator, so one seed always gives the same draws in the same order.
 */
#include "support/clock_schools.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>

#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/settings_file.h"
#include "support/session_building.h"
#include "support/small_schools.h"

namespace testsupport {

using namespace model;

namespace {

void SetSlot(TFranjaMarco& f, int minuto, int duracion) {
  SetPeriodTimes(f, minuto, duracion);
  // A zero first byte empties the text, whatever it held before.
  f.Texto[0] = 0;
}

// The first record among the candidates that names a record in use.
int InUse(const TRecurso* tabla, int capacidad, std::initializer_list<int> candidatos) {
  // Candidates are tried in list order. An index outside the table, one that IndiceValido rejects,
  // or a free record (Id SinValor) is skipped, and -1 means that none qualifies.
  for (int i : candidatos)
    if (i >= 0 && i < capacidad && IndiceValido(i) && tabla[i].Id != SinValor) return i;
  return -1;
}

int EffectiveEntity(int tipo, const TSesion& s) {
  // Any tipo other than 1 or 2 is read as a room.
  switch (tipo) {
    case 1:
      return InUse(Profesores, MaxProfesores, {s.ProfesorReasignado, s.Profesor, s.ProfesorElegido});
    case 2:
      return InUse(Grupos, MaxGrupos, {s.GrupoReasignado, s.Grupo});
    default:
      return InUse(Aulas, MaxAulas, {s.AulaReasignada, s.Aula, s.AulaElegida});
  }
}

// Writes a count of half hours as whole hours, plus CarMedia for an odd half: 4 gives "2", 3 gives
// "1" plus CarMedia, and 1 gives "0" plus CarMedia.
std::string HalfHourText(int medias) {
  std::string t = std::to_string(medias / 2);
  if (medias % 2) t = (medias / 2 ? t : std::string("0")) + CarMedia;
  return t;
}

}  // namespace

// Each frame runs FranjasPorMarco slots from its start, and the break is added after slot
// pausaTras[f]. With start 480, pausaTras 3 and pausa 30, the slots begin at 480, 510, 540, 570
// and then 630. A break applies only when both arrays are given.
void SetHalfHourFrames(int inicio0, int inicio1, const int pausaTras[2], const int pausa[2]) {
  const int inicios[2] = {inicio0, inicio1};
  for (int f = 0; f < NumMarcos; ++f) {
    int minuto = inicios[f];
    for (int k = 0; k < FranjasPorMarco; ++k) {
      SetSlot(FranjasMarco[f][k], minuto, 30);
      minuto += 30;
      if (pausaTras && pausa && k == pausaTras[f]) minuto += pausa[f];
    }
  }
}

void BuildTwoFrameHalfHourSchool() {
  ResetModel();
  shell::FijarConfiguracionPorDefecto(false);
  MediasHoras = 1;
  DosMarcos = 1;
  // Frame 1 starts half an hour after frame 0, and neither frame has a break.
  SetHalfHourFrames(0, 30);
  for (int i = 1; i <= 9; ++i) AddSubjectName(("S" + std::to_string(i)).c_str());
  for (int p = 1; p <= 4; ++p) AddTeacher(("P" + std::to_string(p)).c_str(), ("Profesor " + std::to_string(p)).c_str());
  AddGroup("G0", "ESO", "1", "A", 0);
  AddGroup("G1", "ESO", "1", "B", 1);
  AddRoom("R1");
  AddRoom("R2");
}

// Every random choice comes from azar in a fixed order, so adding, removing or reordering any
// entre call changes the school that each seed gives.
int BuildRandomClockSchool(unsigned seed) {
  std::mt19937 azar(seed);
  auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
  ResetModel();
  shell::FijarConfiguracionPorDefecto(false);
  NumDias = 5;
  NumHoras = entre(5, 7);
  MediasHoras = 1;
  DosMarcos = 1;
  // Frame 0 starts at minute 0 or 480, and frame 1 starts one or two slots later.
  const int inicio0 = entre(0, 1) ? 480 : 0;
  const int pausaTras[2] = {entre(3, 8), entre(3, 8)};
  const int pausa[2] = {30 * entre(0, 1), 30 * entre(0, 1)};
  SetHalfHourFrames(inicio0, inicio0 + 30 * entre(1, 2), pausaTras, pausa);
  // The cut is drawn from hour 2 to NumHoras - 2, so with 5 hours it can only be 2 or 3.
  if (entre(0, 1)) SetCuts({entre(2, NumHoras - 2)});

  constexpr int profesores = 6, grupos = 4, aulas = 4;
  for (int p = 0; p < profesores; ++p) {
    const std::string a = "P" + std::to_string(p + 1);
    AddTeacher(a.c_str(), ("Profesor " + std::to_string(p + 1)).c_str());
  }
  for (int g = 0; g < grupos; ++g) {
    const std::string a = "G" + std::to_string(g + 1);
    const std::string letra(1, static_cast<char>('A' + g));
    // Groups alternate frames: G1 and G3 go in frame 0, and G2 and G4 in frame 1.
    AddGroup(a.c_str(), "ESO", "1", letra.c_str(), g % 2);
  }
  for (int r = 0; r < aulas; ++r) AddRoom(("R" + std::to_string(r + 1)).c_str());

  // Session patterns and their lengths in half hours.
  const std::pair<const char*, int> patrones[] = {{"1", 2}, {"1\xBD", 3}, {"2", 4}, {"11", 4}, {"1\xBD" "1", 5}};
  int asignatura = 0;
  for (int g = 0; g < grupos; ++g) {
    const int lineas = entre(4, 6);
    for (int l = 0; l < lineas; ++l) {
      const std::string asig = "S" + std::to_string(++asignatura);
      AddSubjectName(asig.c_str(), ("Asignatura " + std::to_string(asignatura)).c_str());
      // The paired count becomes NHORAS through HalfHourText, so the pattern "2" of 4 half hours
      // is stored as "2".
      const auto& [sesi, medias] = patrones[entre(0, 4)];
      // Teachers and rooms are drawn with repeats, so one teacher may serve groups of both frames.
      const std::string prof = "P" + std::to_string(entre(1, profesores));
      const std::string aula = "R" + std::to_string(entre(1, aulas));
      const std::string grupo = "G" + std::to_string(g + 1);
      const std::string nhoras = HalfHourText(medias);
      AddLine({.asig = asig.c_str(), .grupo = grupo.c_str(), .prof = prof.c_str(), .aulas = {aula.c_str()},
               .nhoras = nhoras.c_str(), .sesi = sesi});
    }
  }
  if (!BuildSessionsFromLines()) throw std::runtime_error("clock school: no sessions");

  std::vector<int> anclas;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea != SinValor && BuscarPrimerMiembro(s) == s) anclas.push_back(s);
  std::shuffle(anclas.begin(), anclas.end(), azar);
  int colocados = 0;
  const int dosH = 2 * NumHoras;
  for (int s : anclas)
    for (int intento = 0; intento < 12 && Sesiones[s].Celda == NoColocada; ++intento) {
      // The slot is drawn over all 2 * NumHoras half hours of the day, matching the cell layout
      // that ClockMembers decodes with Celda / dosH.
      ColocarSesion(s, CeldaDeDiaFranja(entre(0, NumDias - 1), entre(0, dosH - 1)));
      if (Sesiones[s].Celda != NoColocada) ++colocados;
    }
  return colocados;
}

void SlotMinutes(int marco, int franja, int& desde, int& hasta) {
  // Table minutes are read only in two-frame half-hour mode and only for a slot in range. Every
  // other two-frame case throws, and with one frame slot 3 gives 90 to 120, whatever marco is.
  if (DosMarcos && MediasHoras && marco >= 0 && marco < NumMarcos && franja >= 0 && franja < FranjasPorMarco) {
    desde = FranjasMarco[marco][franja].MinutoInicio;
    hasta = desde + FranjasMarco[marco][franja].MinutosDuracion;
    return;
  }
  if (DosMarcos) throw std::logic_error("clock reference: two frames are read in half-hour mode only");
  desde = 30 * franja;
  hasta = desde + 30;
}

std::vector<ClockMember> ClockMembers(int tipo, int entidad) {
  std::vector<ClockMember> r;
  const int dosH = 2 * NumHoras;
  for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
    const TSesion& s = Sesiones[i];
    // Skips free records, lines out of range and unplaced sessions (negative Celda).
    if (s.Linea == SinValor || s.Linea < 0 || s.Linea >= NumLineasAsig || s.Celda < 0) continue;
    if (EffectiveEntity(tipo, s) != entidad) continue;
    ClockMember m;
    m.sesion = i;
    m.marco = s.Marco;
    m.dia = s.Celda / dosH;
    m.franja = s.Celda % dosH;
    // A length of 0 counts as one cell, so the last slot read is never before the first.
    m.celdas = std::max<int>(s.Longitud, 1);
    int nada = 0;
    // The start comes from the first slot and the end from the last, so a break inside a member
    // counts in its span: slots at 570-600 and 630-660 give 570 to 660.
    SlotMinutes(m.marco, m.franja, m.desde, nada);
    SlotMinutes(m.marco, m.franja + m.celdas - 1, nada, m.hasta);
    if (s.NombreAsig >= 0 && s.NombreAsig < NumNombresAsig)
      m.asig = std::string(NombresAsig[s.NombreAsig].ABREV, strnlen(NombresAsig[s.NombreAsig].ABREV, LongAbrev));
    m.tipo = s.Tipo;
    r.push_back(m);
  }
  // The session number breaks ties, so members that share a day and start always come out in the
  // same order.
  std::sort(r.begin(), r.end(), [](const ClockMember& a, const ClockMember& b) {
    return a.dia != b.dia ? a.dia < b.dia : a.desde != b.desde ? a.desde < b.desde : a.sesion < b.sesion;
  });
  return r;
}

ClockFigures TeacherFigures(int profesor) {
  ClockFigures f;
  const std::vector<ClockMember> miembros = ClockMembers(1, profesor);
  const int dosH = 2 * NumHoras;
  // The stretch of a slot: how many cuts lie at or before it.
  auto tramo = [](int franja) {
    int n = 0;
    for (int c : Cortes)
      if (c > 0 && 2 * c <= franja) ++n;
    return n;
  };
  // Whether some frame in use has a period at minute m of the day.
  const int marcos = DosMarcos ? NumMarcos : 1;
  auto lectiva = [&](int m) {
    for (int marco = 0; marco < marcos; ++marco) {
      // Frame 1's periods count only while MarcoEnUso[1] is set.
      if (marco == 1 && !MarcoEnUso[1]) continue;
      for (int k = 0; k < dosH; ++k) {
        int a = 0, b = 0;
        SlotMinutes(marco, k, a, b);
        if (a <= m && m < b) return true;
      }
    }
    return false;
  };
  // Starting at 100 lets the first day's load replace it, and a teacher with no members ends with
  // 0.
  f.cargaMinima = 100;
  for (int dia = 0; dia < NumDias; ++dia) {
    int carga = 0;
    for (const ClockMember& m : miembros)
      if (m.dia == dia) {
        // colocadas counts members of every type, but the daily load leaves out type 'G'.
        f.colocadas += m.celdas;
        if (m.tipo != 'G') carga += m.celdas;
      }
    f.cargaMaxima = std::max(f.cargaMaxima, carga);
    f.cargaMinima = std::min(f.cargaMinima, carga);
    for (int t = 0; t <= NumCortes; ++t) {
      // A stretch with no member leaves primero above ultimo, so its minute loop does not run.
      int primero = 1 << 30, ultimo = -1;
      for (const ClockMember& m : miembros)
        if (m.dia == dia && tramo(m.franja) == t) {
          primero = std::min(primero, m.desde);
          ultimo = std::max(ultimo, m.hasta);
        }
      for (int minuto = primero; minuto < ultimo; ++minuto) {
        // Minutes in no period of any frame in use count toward neither permanencia nor huecos.
        if (!lectiva(minuto)) continue;
        ++f.permanencia;
        bool ocupado = false;
        // Occupancy checks every member of the day, not only the members of this stretch.
        for (const ClockMember& m : miembros) ocupado = ocupado || (m.dia == dia && m.desde <= minuto && minuto < m.hasta);
        if (!ocupado) ++f.huecos;
      }
    }
  }
  return f;
}

}  // namespace testsupport
