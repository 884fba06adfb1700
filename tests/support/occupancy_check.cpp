/*
 * Gives test assertions that check the model's global timetable tables against each other.
 * CheckOccupancy reads each occupancy grid of groups, teachers and rooms, and checks that each
 * entry names a placed member covering that cell. It then checks how the room layers are packed
 * and filled. Last, it checks that each placed member sits where its ring's anchor puts it and
 * appears in its resources. The other checks compare members of different rings that share a
 * group, teacher or room, either by day and slot or by clock minutes from the period tables;
 * ClockReferenceFits asks the same question of a ring moved to a proposed cell. Most checks report
 * the problem count and list only the first 20 problems.
 */
#include "support/occupancy_check.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "model/clock_occupancy.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"

namespace testsupport {

using namespace model;

namespace {

// The record a member is written into (first valid and in use), -1 none.
int Chosen(int capacity, const TRecurso* table, int a, int b, int c = SinValor) {
  // Tries the candidates in order, so a reassigned record wins over the member's own, and that
  // over the chosen one.
  for (int i : {a, b, c})
    if (i >= 0 && i < capacity && table[i].Id != SinValor) return i;
  return -1;
}
int GroupOf(const TSesion& x) { return Chosen(MaxGrupos, Grupos, x.GrupoReasignado, x.Grupo); }
int TeacherOf(const TSesion& x) {
  return Chosen(MaxProfesores, Profesores, x.ProfesorReasignado, x.Profesor, x.ProfesorElegido);
}
int RoomOf(const TSesion& x) { return Chosen(MaxAulas, Aulas, x.AulaReasignada, x.Aula, x.AulaElegida); }

bool ValidLine(int l) { return l >= 0 && l < MaxLineasAsig; }

// A name of the ring of s that all its members share: its smallest member.
int RingName(int s) {
  // Follows Siguiente for at most UltimaSesion+1 steps, so a broken ring cannot loop forever. It
  // stops on an out-of-range link or on coming back to s. For ring 5→2→7→5 it returns 2.
  int name = s, m = s;
  for (int steps = 0; steps <= UltimaSesion; ++steps) {
    m = Sesiones[m].Siguiente;
    if (m < 0 || m > UltimaSesion || m == s) break;
    name = std::min(name, m);
  }
  return name;
}

// Collects problems over all the checks; used counts two cells per hour, so 5 days of 6 hours give
// 60 cells.
struct Checker {
  std::ostringstream out;
  int problems = 0;
  int used = NumDias * NumHoras * 2;

  void Fail(const std::string& what) {
    // Every problem is counted, but only the first 20 are written.
    if (++problems <= 20) out << what << "\n";
  }

  // Checks one occupancy entry v at cell c, layer layer of entity e of kind.
  // (Messages are only built for a problem: the check runs after every step
  // of long sequences.)
  void Entry(const char* kind, int e, int layer, int c, int v, int (*who)(const TSesion&)) {
    auto fail = [&](const char* what) {
      Fail(std::string(kind) + " " + std::to_string(e) + " layer " + std::to_string(layer) + " cell " +
           std::to_string(c) + " holds " + std::to_string(v) + ": " + what);
    };
    // The checks run in this order, and only the first that fails is reported for an entry.
    if (c >= used) return fail("beyond the used grid");
    if (v < 0 || v > UltimaSesion) return fail("not a session");
    const TSesion& x = Sesiones[v];
    if (!ValidLine(x.Linea)) return fail("a placeholder");
    if (x.Celda < 0) return fail("an unplaced member");
    if (c < x.Celda || c >= x.Celda + x.Longitud) return fail("outside the member's cells");
    if (who(x) != e) return fail("another entity's member");
    // Room layers are places up to capacity, not frames, so rooms skip the frame check.
    if (kind[0] != 'r' && layer != x.Marco) return fail("the layer of another frame");
  }

  void Resources(const char* kind, const TRecurso* table, int count, int layers, int (*who)(const TSesion&)) {
    for (int e = 0; e < count; ++e) {
      // Unused records and records with no grid are skipped.
      if (table[e].Id == SinValor || !table[e].Ocupacion) continue;
      for (int layer = 0; layer < layers; ++layer)
        for (int c = 0; c < CeldasPorCapa; ++c) {
          // The grid is layer-major: layer L, cell c sits at L*CeldasPorCapa + c.
          int v = table[e].Ocupacion[layer * CeldasPorCapa + c];
          if (v != CeldaLibre) Entry(kind, e, layer, c, v, who);
        }
    }
  }

  // The room layers of every used cell: packed from layer 0, no member on a
  // 'z' cell, and no more rings than the room's capacity over each member's
  // own cells allows: with one frame the member's layer lies below it; with
  // two frames the rings with a member of its frame there (of both frames
  // where the cell's slot overlaps the other frame's) do not outnumber it.
  // The members of one ring take one place, as placing counts them.
  void RoomLayers() {
    for (int r = 0; r < NumAulas; ++r) {
      if (Aulas[r].Id == SinValor) continue;
      const int* o = Aulas[r].Ocupacion;
      for (int c = 0; c < used; ++c) {
        bool freeSeen = false;
        for (int layer = 0; layer < NumCapasAula; ++layer) {
          int v = o[layer * CeldasPorCapa + c];
          auto at = [&] {
            return "room " + std::to_string(r) + " cell " + std::to_string(c) + " layer " + std::to_string(layer);
          };
          if (v == CeldaLibre) {
            freeSeen = true;
            continue;
          }
          // A taken layer above a free one is reported at every cell where it occurs.
          if (freeSeen) Fail(at() + ": layers not packed");
          // Entries that are not sessions were already reported by Entry.
          if (v < 0 || v > UltimaSesion) continue;
          const TSesion& x = Sesiones[v];
          if (Aulas[r].Cuadro[c] == 'z') Fail(at() + ": a member on a 'z' cell");
          if (x.Celda < 0) continue;  // reported with the entry
          // With one frame, capacity 2 allows layers 0 and 1 only.
          const int capacity = CapacidadAula(Aulas[r].Cuadro, x.Celda, x.Longitud);
          // With two frames what the room holds at each minute, of both
          // frames, is CheckNoClashesByClockTime's.
          if (!DosMarcos && layer >= capacity) Fail(at() + ": above the room's capacity at the member's cells");
        }
      }
    }
  }

  // True when the entry at that cell is any member of m's ring, since one ring takes one place.
  bool RingHolds(const int* o, int layer, int c, int m) {
    int v = o[layer * CeldasPorCapa + c];
    return v != CeldaLibre && EstaEnAnillo(m, v);
  }

  void Members() {
    // Cells per time unit: 2 in whole-hour mode, 1 in half-hour mode.
    const int u = 2 - MediasHoras;
    for (int m = 0; m <= UltimaSesion; ++m) {
      const TSesion& x = Sesiones[m];
      if (!ValidLine(x.Linea) || x.Celda < 0) continue;
      auto at = [&] { return "member " + std::to_string(m) + " at " + std::to_string(x.Celda); };
      int anchor = BuscarPrimerMiembro(m);
      const TSesion& a = Sesiones[anchor];
      if (a.Celda < 0) {
        Fail(at() + ": its anchor is not placed");
        continue;
      }
      // The ring's first cell: the anchor's less the anchor's own offset.
      const int ring = a.Celda - (a.DesplBloque + a.Ordinal) * u;
      if (x.Celda != ring + (x.DesplBloque + x.Ordinal) * u) Fail(at() + ": not where its anchor puts it");
      int day = DiaDeCelda(ring);
      const char* lineGrid = LineasAsig[x.Linea].Cuadro;
      int g = GroupOf(x), t = TeacherOf(x), r = RoomOf(x);
      for (int c = x.Celda; c < x.Celda + x.Longitud; ++c) {
        // Cells past the grid or past the ring's day are skipped, as placing does not write them.
        if (c >= used || DiaDeCelda(c) > day) continue;
        auto cell = [&] { return at() + " cell " + std::to_string(c); };
        if (lineGrid[c] == 'z') Fail(cell() + ": 'z' in its line's grid");
        if (g >= 0) {
          if (Grupos[g].Cuadro[c] == 'z') Fail(cell() + ": 'z' in its group's grid");
          // Groups and teachers have one layer per frame, so the member is looked for on its own
          // frame's layer.
          if (x.Marco >= NumMarcos || !RingHolds(Grupos[g].Ocupacion, x.Marco, c, m))
            Fail(cell() + ": missing from its group");
        }
        if (t >= 0) {
          if (Profesores[t].Cuadro[c] == 'z') Fail(cell() + ": 'z' in its teacher's grid");
          if (x.Marco >= NumMarcos || !RingHolds(Profesores[t].Ocupacion, x.Marco, c, m))
            Fail(cell() + ": missing from its teacher");
        }
        // A room is looked for only with two frames or when it is open over the member's cells;
        // any of its layers may hold the ring.
        if (r >= 0 && (DosMarcos || CapacidadAula(Aulas[r].Cuadro, x.Celda, x.Longitud) > 0)) {
          bool found = false;
          for (int layer = 0; layer < NumCapasAula && !found; ++layer)
            found = RingHolds(Aulas[r].Ocupacion, layer, c, m);
          if (!found) Fail(cell() + ": missing from its room");
        }
      }
      // The whole ring is placed.
      int k = m;
      // At most MaxSesiones steps; only the first unplaced real member of the ring is reported.
      for (int steps = 0; steps < MaxSesiones; ++steps) {
        k = Sesiones[k].Siguiente;
        if (k < 0 || k > UltimaSesion || k == m) break;
        if (ValidLine(Sesiones[k].Linea) && Sesiones[k].Celda < 0) {
          Fail(at() + ": member " + std::to_string(k) + " of its ring is not placed");
          break;
        }
      }
    }
  }
};

}  // namespace

::testing::AssertionResult CheckOccupancy() {
  // One Checker takes every problem, so the count and the 20-line list cover all five passes.
  Checker k;
  k.Resources("group", Grupos, NumGrupos, NumMarcos, GroupOf);
  k.Resources("teacher", Profesores, NumProfesores, NumMarcos, TeacherOf);
  k.Resources("room", Aulas, NumAulas, NumCapasAula, RoomOf);
  k.RoomLayers();
  k.Members();
  if (k.problems == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << k.problems << " occupancy problems:\n" << k.out.str();
}

::testing::AssertionResult CheckMembersOnTheirRingsDay() {
  std::ostringstream out;
  int problems = 0;
  for (int m = 0; m <= UltimaSesion; ++m) {
    const TSesion& x = Sesiones[m];
    if (!ValidLine(x.Linea) || x.Celda < 0) continue;
    // A negative ring cell counts as a problem, as does a member on another day than its ring.
    const int ring = CeldaDeAnillo(m);
    if (ring >= 0 && DiaDeCelda(x.Celda) == DiaDeCelda(ring)) continue;
    if (++problems <= 20) out << "member " << m << " at " << x.Celda << ", its ring at " << ring << "\n";
  }
  if (problems == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problems << " members off their ring's day:\n" << out.str();
}

::testing::AssertionResult CheckNoClashesAcrossFrames() {
  if (!DosMarcos) return ::testing::AssertionSuccess();
  // Per group and teacher, the placed members of each frame.
  std::vector<std::vector<int>> porEntidad[2][NumMarcos];
  porEntidad[0][0].resize(MaxGrupos), porEntidad[0][1].resize(MaxGrupos);
  porEntidad[1][0].resize(MaxProfesores), porEntidad[1][1].resize(MaxProfesores);
  for (int m = 0; m <= UltimaSesion; ++m) {
    const TSesion& x = Sesiones[m];
    if (!ValidLine(x.Linea) || x.Celda < 0 || x.Marco >= NumMarcos) continue;
    if (int g = GroupOf(x); g >= 0) porEntidad[0][x.Marco][g].push_back(m);
    if (int t = TeacherOf(x); t >= 0) porEntidad[1][x.Marco][t].push_back(m);
  }
  const int used = NumDias * NumHoras * 2;
  std::ostringstream out;
  int problems = 0;
  for (int kind = 0; kind < 2; ++kind)
    for (size_t e = 0; e < porEntidad[kind][0].size(); ++e)
      for (int m : porEntidad[kind][0][e])
        for (int q : porEntidad[kind][1][e]) {
          const TSesion &a = Sesiones[m], &b = Sesiones[q];
          // Members of one ring never clash with each other.
          if (EstaEnAnillo(m, q)) continue;
          // Cells past the anchor's day are not written, as placing does.
          const int diaA = DiaDeCelda(Sesiones[BuscarPrimerMiembro(m)].Celda);
          const int diaB = DiaDeCelda(Sesiones[BuscarPrimerMiembro(q)].Celda);
          bool clash = false;
          for (int c = a.Celda; c < a.Celda + a.Longitud && c < used && DiaDeCelda(c) <= diaA && !clash; ++c)
            for (int d = b.Celda; d < b.Celda + b.Longitud && d < used && DiaDeCelda(d) <= diaB && !clash; ++d)
              clash = DiaDeCelda(c) == DiaDeCelda(d) && SolapanFranjas(0, FranjaDeCelda(c), 1, FranjaDeCelda(d));
          if (clash && ++problems <= 20)
            out << (kind == 0 ? "group " : "teacher ") << e << ": member " << m << " at " << a.Celda
                << " (frame 0) and member " << q << " at " << b.Celda << " (frame 1)\n";
        }
  if (problems == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problems << " clashes across frames:\n" << out.str();
}

namespace {

// A period's clock time in minutes of the day, [start, end), from its texts
// as the user typed them: a start "hh:mm" and a length in minutes (60 when
// empty or 0, as data preparation takes it); none without a readable start.
struct Period {
  int start, end;
};
// Spaces are skipped anywhere, so "0 8" reads 8; any other non-digit, or no digits at all, gives
// none.
std::optional<int> Digits(const char* text, int length) {
  int value = 0, digits = 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] == ' ') continue;
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return value;
}
std::optional<Period> PeriodOf(const TFranjaMarco& f) {
  // The start must be exactly five characters with a colon third, as in "08:30", which gives
  // minute 510.
  if (f.Inicio.Longitud != 5 || f.Inicio.Texto[2] != ':') return std::nullopt;
  const auto hh = Digits(f.Inicio.Texto, 2), mm = Digits(f.Inicio.Texto + 3, 2);
  if (!hh || !mm) return std::nullopt;
  const auto minutes =
      Digits(f.Duracion.Texto, std::min<int>(f.Duracion.Longitud, static_cast<int>(sizeof f.Duracion.Texto)));
  const int start = *hh * 60 + *mm;
  // "08:30" with "45" gives [510, 555); with an empty length it gives [510, 570).
  return Period{start, start + (minutes && *minutes > 0 ? *minutes : 60)};
}

// The row of the period table that times a slot: the hour's row in
// whole-hour mode, the half's own row in half-hour mode.
int RowOf(int slot) { return MediasHoras ? slot : slot & ~1; }

// The periods a placed member takes, one per row of its cells on its
// anchor's day (cells past it are not written, as placing does).
struct Held {
  int member, ring, frame, day;
  std::vector<Period> periods;
};
std::optional<Held> HeldBy(int m, int ring, const PeriodTables& tables) {
  const TSesion& x = Sesiones[m];
  if (!ValidLine(x.Linea) || x.Celda < 0 || x.Marco >= NumMarcos) return std::nullopt;
  // With one frame, every member is timed by frame 0's table.
  const int frame = DosMarcos ? x.Marco : 0;
  const int day = DiaDeCelda(CeldaDeAnillo(m));
  Held h{m, ring, frame, day, {}};
  int lastRow = -1;
  for (int c = x.Celda; c < x.Celda + x.Longitud && c < NumDias * NumHoras * 2 && DiaDeCelda(c) <= day; ++c) {
    const int row = RowOf(FranjaDeCelda(c));
    // Consecutive cells on one row give one period, so both halves of a whole hour count once;
    // rows past the table are skipped.
    if (row == lastRow || row >= FranjasPorMarco) continue;
    lastRow = row;
    if (auto p = PeriodOf(tables[frame][row])) h.periods.push_back(*p);
  }
  return h;
}

// Periods are half-open, so [510, 570) and [570, 630) do not overlap.
bool Overlap(const Period& a, const Period& b) { return a.start < b.end && b.start < a.end; }
bool Overlap(const Held& a, const Held& b) {
  if (a.day != b.day) return false;
  for (const Period& p : a.periods)
    for (const Period& q : b.periods)
      if (Overlap(p, q)) return true;
  return false;
}

}  // namespace

::testing::AssertionResult CheckNoClashesByClockTime(const PeriodTables& tables) {
  // Each member's ring, known by its smallest member (the anchor depends on
  // where a walk starts when members tie).
  std::vector<int> rings(static_cast<size_t>(UltimaSesion + 1), -1);
  // The loop runs upward, so the first member met of each ring is its smallest, and the walk marks
  // the others with it.
  for (int m = 0; m <= UltimaSesion; ++m) {
    if (rings[static_cast<size_t>(m)] >= 0) continue;
    RecorrerAnillo(m, [&](int k) {
      if (k >= 0 && k <= UltimaSesion) rings[static_cast<size_t>(k)] = m;
      return true;
    });
    // Marks m even when the walk does not report it.
    rings[static_cast<size_t>(m)] = m;
  }
  std::vector<std::vector<Held>> groups(MaxGrupos), teachers(MaxProfesores), rooms(MaxAulas);
  for (int m = 0; m <= UltimaSesion; ++m) {
    const auto h = HeldBy(m, rings[static_cast<size_t>(m)], tables);
    if (!h) continue;
    const TSesion& x = Sesiones[m];
    if (int g = GroupOf(x); g >= 0) groups[static_cast<size_t>(g)].push_back(*h);
    if (int t = TeacherOf(x); t >= 0) teachers[static_cast<size_t>(t)].push_back(*h);
    // Rooms are timed here only with two frames; with one frame, RoomLayers checks capacity by
    // layers.
    if (int r = RoomOf(x); r >= 0 && DosMarcos) rooms[static_cast<size_t>(r)].push_back(*h);
  }
  std::ostringstream out;
  int problems = 0;
  auto describe = [&](const Held& h) {
    const Period& p = h.periods.front();
    std::ostringstream t;
    const TSesion& x = Sesiones[h.member];
    // The time prints as h:mm, so minute 510 reads "8:30".
    t << "member " << h.member << " of line " << x.Linea << " ring " << h.ring << " (frame " << h.frame << ", cell "
      << x.Celda << ", "
      << p.start / 60 << ":" << (p.start % 60 < 10 ? "0" : "") << p.start % 60 << ")";
    return t.str();
  };
  for (int kind = 0; kind < 2; ++kind) {
    const auto& lists = kind == 0 ? groups : teachers;
    for (size_t e = 0; e < lists.size(); ++e)
      for (size_t i = 0; i < lists[e].size(); ++i)
        for (size_t j = i + 1; j < lists[e].size(); ++j) {
          const Held &a = lists[e][i], &b = lists[e][j];
          // Each pair is seen once (j > i); pairs from one ring are skipped.
          if (a.ring == b.ring || !Overlap(a, b)) continue;
          if (++problems <= 20)
            out << (kind == 0 ? "group " : "teacher ") << e << ": " << describe(a) << " and " << describe(b) << "\n";
        }
  }
  // A room, minute by minute (between two boundaries of any period of the
  // day nothing changes): the distinct rings there stay within the larger
  // of the capacities that the cells of the frames in use covering that
  // minute give; and no member sits at a cell of its own frame where the
  // room is closed.
  bool inUse[NumMarcos] = {};
  // A frame is in use when some group's BANDAH names it.
  for (int g = 0; g < NumGrupos; ++g)
    if (Grupos[g].Id != SinValor && Grupos[g].BANDAH >= 0 && Grupos[g].BANDAH < NumMarcos) inUse[Grupos[g].BANDAH] = true;
  const int unit = 2 - MediasHoras;
  for (size_t r = 0; r < rooms.size(); ++r) {
    if (rooms[r].empty()) continue;
    for (const Held& h : rooms[r]) {
      const TSesion& x = Sesiones[h.member];
      // Reported once for each member placed where its room has no capacity.
      if (CapacidadAula(Aulas[r].Cuadro, x.Celda, x.Longitud) == 0 && ++problems <= 20)
        out << "room " << r << ": closed at the cells of " << describe(h) << "\n";
    }
    for (int day = 0; day < NumDias; ++day) {
      std::vector<int> bounds;
      for (const Held& h : rooms[r])
        if (h.day == day)
          for (const Period& p : h.periods) bounds.insert(bounds.end(), {p.start, p.end});
      if (bounds.empty()) continue;
      for (int f = 0; f < NumMarcos; ++f)
        for (int row = 0; inUse[f] && row < 2 * NumHoras && row < FranjasPorMarco; row += unit)
          if (auto p = PeriodOf(tables[f][row])) bounds.insert(bounds.end(), {p->start, p->end});
      std::sort(bounds.begin(), bounds.end());
      bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
      for (int t : bounds) {
        std::set<int> present;
        const Held* one = nullptr;
        for (const Held& o : rooms[r]) {
          if (o.day != day) continue;
          for (const Period& q : o.periods)
            if (q.start <= t && t < q.end) {
              present.insert(o.ring);
              one = &o;
              break;
            }
        }
        if (present.empty()) continue;
        int capacity = 0;
        // The room may hold the largest capacity that any frame's row covering minute t gives.
        for (int f = 0; f < NumMarcos; ++f)
          for (int row = 0; inUse[f] && row < 2 * NumHoras && row < FranjasPorMarco; row += unit) {
            const auto p = PeriodOf(tables[f][row]);
            if (p && p->start <= t && t < p->end)
              capacity = std::max(capacity, CapacidadAula(Aulas[r].Cuadro, CeldaDeDiaFranja(day, row), unit));
          }
        if (static_cast<int>(present.size()) <= capacity) continue;
        if (++problems <= 20)
          out << "room " << r << ": " << present.size() << " rings at minute " << t << " of day " << day
              << ", capacity " << capacity << ", " << describe(*one) << " among them\n";
      }
    }
  }
  if (problems == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problems << " clashes by clock time:\n" << out.str();
}

::testing::AssertionResult CheckNoClashesByClockTime() { return CheckNoClashesByClockTime(FranjasMarco); }

// Saves FranjasMarco and HorasFranjas, lets the shell build its default tables split for the
// current hours, copies them out, then restores both globals.
void DefaultPeriodTables(PeriodTables& tablas) {
  PeriodTables vigentes;
  std::memcpy(vigentes, FranjasMarco, sizeof vigentes);
  const int horasFranjas = shell::HorasFranjas;
  shell::FijarFranjasPorDefecto();
  shell::PartirHoras(FranjasMarco, NumHoras, MediasHoras != 0);
  std::memcpy(tablas, FranjasMarco, sizeof tablas);
  std::memcpy(FranjasMarco, vigentes, sizeof vigentes);
  shell::HorasFranjas = horasFranjas;
}

// Whether s's ring, with its first cell at celda, would clash by clock time with no other placed
// ring.
bool ClockReferenceFits(int s, int celda) {
  if (s < 0 || s > UltimaSesion || celda < 0) return false;
  const int unit = 2 - MediasHoras, dayCells = 2 * NumHoras, used = NumDias * dayCells;
  if (celda >= used) return false;
  const int day = celda / dayCells;
  // The minutes of a cell: a frame's row in its period texts with two
  // frames, half an hour a cell with one.
  auto minutes = [&](int frame, int c) -> std::optional<Period> {
    const int slot = c % dayCells;
    // With one frame, slot k is minutes [30k, 30k+30) from the day's start, so slot 3 is [90,
    // 120).
    if (!DosMarcos) return Period{30 * slot, 30 * slot + 30};
    auto p = PeriodOf(FranjasMarco[frame][RowOf(slot)]);
    if (!p || MediasHoras) return p;
    // In whole-hour mode a row's period is halved: 480 to 540 gives [480, 510) to the even slot
    // and [510, 540) to the odd one.
    const int half = (p->end - p->start) / 2;
    return slot % 2 ? Period{p->start + half, p->end} : Period{p->start, p->start + half};
  };
  auto span = [&](int frame, int from, int length) -> std::optional<Period> {
    // The span runs from the start of the first cell to the end of the last one; it is none if
    // either is unreadable.
    const auto a = minutes(frame, from), b = minutes(frame, from + length - 1);
    if (!a || !b) return std::nullopt;
    return Period{a->start, b->end};
  };
  std::set<int> ring;
  RecorrerAnillo(s, [&](int m) {
    ring.insert(m);
    return true;
  });
  // The others: every placed member of another ring, on its ring's day.
  struct Other {
    int member, name, day, group, teacher, room;
    Period when;
  };
  std::vector<Other> others;
  for (int m = 0; m <= UltimaSesion; ++m) {
    const TSesion& x = Sesiones[m];
    if (ring.count(m) || !ValidLine(x.Linea) || x.Celda < 0 || x.Marco >= NumMarcos) continue;
    const auto when = span(DosMarcos ? x.Marco : 0, x.Celda, x.Longitud);
    // Members whose span cannot be read are left out; each other member's day is taken from its
    // own cell.
    if (when) others.push_back({m, RingName(m), DiaDeCelda(x.Celda), GroupOf(x), TeacherOf(x), RoomOf(x), *when});
  }
  bool inUse[NumMarcos] = {};
  for (int g = 0; g < NumGrupos; ++g)
    if (Grupos[g].Id != SinValor && Grupos[g].BANDAH >= 0 && Grupos[g].BANDAH < NumMarcos) inUse[Grupos[g].BANDAH] = true;
  bool fits = true;
  for (int m : ring) {
    const TSesion& x = Sesiones[m];
    if (!ValidLine(x.Linea)) continue;
    // Placed as in Members: the ring's cell plus the member's offsets in units.
    const int start = celda + (x.DesplBloque + x.Ordinal) * unit;
    const int length = std::max<int>(x.Longitud, 1);
    // A member that would leave the day, or whose frame is out of range, makes the ring unfit at
    // once.
    if (x.Marco >= NumMarcos || start < day * dayCells || start + length > (day + 1) * dayCells) return false;
    const int frame = DosMarcos ? x.Marco : 0;
    const auto when = span(frame, start, length);
    if (!when) return false;
    const int g = GroupOf(x), t = TeacherOf(x), r = RoomOf(x);
    for (const Other& o : others)
      if (o.day == day && Overlap(o.when, *when) && ((g >= 0 && o.group == g) || (t >= 0 && o.teacher == t)))
        fits = false;
    if (r < 0) continue;
    const int own = CapacidadAula(Aulas[r].Cuadro, start, length);
    if (own == 0) {
      // A closed room is unfit with two frames; with one frame that member is not counted against
      // the room.
      if (DosMarcos) fits = false;
      continue;
    }
    // Minute by minute over the member's span, between the boundaries of
    // any period that day.
    std::vector<int> bounds = {when->start};
    for (const Other& o : others)
      if (o.day == day && o.room == r) bounds.insert(bounds.end(), {o.when.start, o.when.end});
    for (int f = 0; f < NumMarcos && DosMarcos; ++f)
      for (int row = 0; inUse[f] && row < dayCells && row < FranjasPorMarco; row += unit)
        if (auto p = PeriodOf(FranjasMarco[f][row])) bounds.insert(bounds.end(), {p->start, p->end});
    for (int b : bounds) {
      // Only boundaries inside the member's own span are tested.
      if (b < when->start || b >= when->end) continue;
      // The moved ring counts once, under its smallest member.
      std::set<int> present = {RingName(s)};
      for (const Other& o : others)
        if (o.day == day && o.room == r && o.when.start <= b && b < o.when.end) present.insert(o.name);
      int capacity = 0;
      if (!DosMarcos) {
        // One frame: the capacity of the unit the minute falls in.
        const int cell = start + (b - when->start) / 30;
        // With start 10, unit 2 and minute offset 45: cell 11, rounded down to its unit's first
        // cell, 10.
        capacity = CapacidadAula(Aulas[r].Cuadro, cell - (cell - start) % unit, unit);
      } else {
        for (int f = 0; f < NumMarcos; ++f)
          for (int row = 0; inUse[f] && row < dayCells && row < FranjasPorMarco; row += unit) {
            const auto p = PeriodOf(FranjasMarco[f][row]);
            if (p && p->start <= b && b < p->end)
              capacity = std::max(capacity, CapacidadAula(Aulas[r].Cuadro, CeldaDeDiaFranja(day, row), unit));
          }
      }
      if (static_cast<int>(present.size()) > capacity) fits = false;
    }
  }
  return fits;
}

::testing::AssertionResult CheckPeriodTablesInOrder() {
  std::ostringstream out;
  // Rows are one slot apart in half-hour mode and two in whole-hour mode.
  const int step = MediasHoras ? 1 : 2;
  // Only frame 0 is checked with one frame.
  for (int f = 0; f < (DosMarcos ? NumMarcos : 1); ++f) {
    std::optional<Period> before;
    for (int row = 0; row < 2 * NumHoras && row < FranjasPorMarco; row += step) {
      const auto p = PeriodOf(FranjasMarco[f][row]);
      if (!p)
        out << "frame " << f << " row " << row << " has no time\n";
      else if (before && p->start < before->end)
        out << "frame " << f << " row " << row << " starts at minute " << p->start << ", before the row above ends ("
            << before->end << ")\n";
      // After a row with no time, the next row is not compared with any row above it.
      before = p;
    }
  }
  if (out.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << out.str();
}

::testing::AssertionResult CheckUseCounters() {
  std::set<std::tuple<int, int, int>> pairs;  // (row, column, line)
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    // Counts only placed members whose own and reassigned teachers are not valid indices, whose
    // chosen teacher is, and whose row is in range.
    if (!ValidLine(x.Linea) || x.Celda < 0 || IndiceValido(x.Profesor) || IndiceValido(x.ProfesorReasignado) ||
        !IndiceValido(x.ProfesorElegido) || x.FilaAsigProf < 0 || x.FilaAsigProf >= NumAsigProf)
      continue;
    const TAsigProf& row = AsigProfs[x.FilaAsigProf];
    for (int k = 0; k < MaxProfesAsig; ++k)
      if (row.IndPR[k] == x.ProfesorElegido) {
        // The set keeps one entry per line, so several members of one line in the same column
        // count once.
        pairs.insert({x.FilaAsigProf, k, x.Linea});
        break;
      }
  }
  std::ostringstream out;
  for (int r = 0; r < NumAsigProf; ++r)
    for (int k = 0; k < MaxProfesAsig; ++k) {
      int expected = 0;
      // The expected counter is the number of distinct lines using that row and column.
      for (const auto& [row, column, line] : pairs) expected += row == r && column == k;
      if (AsigProfs[r].Usos[k] != expected)
        out << "row " << r << " column " << k << ": " << int(AsigProfs[r].Usos[k]) << " uses, " << expected
            << " lines\n";
    }
  if (out.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << out.str();
}

::testing::AssertionResult CheckJudgeKeepsEveryRing() {
  std::ostringstream out;
  int problems = 0;
  std::vector<char> seen(static_cast<size_t>(std::max(UltimaSesion + 1, 0)), 0);
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (seen[static_cast<size_t>(s)] || !ValidLine(Sesiones[s].Linea) || Sesiones[s].Celda < 0) continue;
    RecorrerAnillo(s, [&](int m) {
      // Marks the whole ring, so each ring is judged once, from its first placed member met.
      if (m <= UltimaSesion) seen[static_cast<size_t>(m)] = 1;
      return true;
    });
    const int cell = CeldaDeAnillo(s);
    // The ring passes when it has a cell and AnilloCabe accepts it there.
    if (cell >= 0 && AnilloCabe(s, cell)) continue;
    if (++problems > 20) continue;
    auto members = [&](int r) {
      std::ostringstream m;
      RecorrerAnillo(r, [&](int k) {
        const TSesion& x = Sesiones[k];
        m << " [" << k << " cell " << x.Celda << " frame " << int(x.Marco) << " group " << GroupOf(x)
          << " teacher " << TeacherOf(x) << " room " << RoomOf(x) << "]";
        return true;
      });
      return m.str();
    };
    // A negative result means no ring is in the way, and the message says so.
    const int way = AnilloQueEstorba(s, cell);
    out << "ring " << s << " at " << cell << ":" << members(s) << " is not let in; in the way: "
        << (way >= 0 ? members(way) : std::string(" nothing (past the day or a closed room)")) << "\n";
  }
  if (problems == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problems << " rings the judge would not keep:\n" << out.str();
}

}  // namespace testsupport
