// What the timetable gives out, read back as a user reads it and compared
// with a reference worked out from the session records and the period
// tables by the clock (support/clock_schools.h), over random schools of
// two time frames in half-hour mode: the all-timetables and the individual
// printouts on A4 and A3 in both orientations, the teacher-information and
// free-hours report tabs, the teacher summary and the clipboard copies.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/report_formats.h"
#include "printing/all_timetables_report.h"
#include "printing/print_fixture.h"
#include "shell/core/settings_file.h"
#include "support/clock_schools.h"
#include "support/entity_tables.h"
#include "support/occupancy_check.h"
#include "support/screen_captures.h"
#include "views/core/clipboard_text.h"
#include "views/core/solution_reports.h"
#include "views/core/view_state.h"
#include "views/core/view_summary.h"

namespace {

using platform::RecordedItem;
using platform::RecordedPage;
using testsupport::ClockMember;
using testsupport::Overlap;

// One paper size by name, width and height in millimetres; landscape sizes swap the portrait pair.
struct Papel {
  const char* nombre;
  float ancho, alto;
};
// Each seed is checked on all four papers, and every printout on each.
constexpr Papel kPapeles[] = {
    {"A4 portrait", 210, 297}, {"A4 landscape", 297, 210}, {"A3 portrait", 297, 420}, {"A3 landscape", 420, 297}};

// The schools: few enough to keep the test within seconds under the
// sanitizers, of every shape the builder makes.
constexpr unsigned kSemillas[] = {3, 11, 27};

// Entity kinds are numbered 1 teachers, 2 groups, and any other value rooms; Tabla and Clase
// follow the same mapping.
int Cuenta(int tipo) { return tipo == 1 ? model::NumProfesores : tipo == 2 ? model::NumGrupos : model::NumAulas; }
const model::TRecurso* Tabla(int tipo) {
  return tipo == 1 ? model::Profesores : tipo == 2 ? model::Grupos : model::Aulas;
}
// Fixed-width fields need not end in a null, so strnlen caps the copy at n bytes and the string
// stops at the first null if there is one.
std::string Texto(const char* area, size_t n) { return std::string(area, strnlen(area, n)); }
std::string Abrev(int tipo, int e) { return Texto(Tabla(tipo)[e].ABREV, model::LongAbrev); }
const char* Clase(int tipo) { return tipo == 1 ? "teacher" : tipo == 2 ? "group" : "room"; }
// Day names are converted as Latin-1 so they compare with the printed text as QStrings.
QString NombreDia(int d) { return QString::fromLatin1(Texto(shell::NombresDias[d], shell::LongPalabra).c_str()); }

// A printed period label " hh:mm-hh:mm" as its minutes of the day.
bool Periodo(const QString& texto, int& desde, int& hasta) {
  // The pattern is anchored at the end but allows leading blanks, so " 08:30-09:00" matches and
  // gives 510 and 540.
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d\\d):(\\d\\d)-(\\d\\d):(\\d\\d)$"));
  const auto m = re.match(texto);
  if (!m.hasMatch()) return false;
  // Each bound is hours times 60 plus minutes, the same minute-of-day scale the clock members use.
  desde = m.captured(1).toInt() * 60 + m.captured(2).toInt();
  hasta = m.captured(3).toInt() * 60 + m.captured(4).toInt();
  return true;
}

// The numbers in an element name ("Celda1_2_3" -> 1, 2, 3) after a prefix.
bool Numeros(const QString& nombre, const QString& prefijo, std::vector<int>& n) {
  // Any text after the prefix must be integers joined by underscores: "Celda1_x" fails on "x", and
  // a bare "Celda" fails too, since splitting "" yields one empty part that does not parse.
  if (!nombre.startsWith(prefijo)) return false;
  n.clear();
  for (const QString& p : nombre.mid(prefijo.size()).split(QLatin1Char('_'))) {
    bool ok = false;
    n.push_back(p.toInt(&ok));
    if (!ok) return false;
  }
  return true;
}

// The set is already ordered, so {"B","A"} prints as "{A,B}" and an empty set as "{}".
std::string ListaOrdenada(const std::set<std::string>& s) {
  std::string r;
  for (const std::string& x : s) r += (r.empty() ? "" : ",") + x;
  return "{" + r + "}";
}

// The union of minute spans covers [a, b).
bool Cubre(std::vector<std::pair<int, int>> tramos, int a, int b) {
  // Sorting by start lets one sweep extend the covered end: spans (480,510),(510,540) take it from
  // 480 to 510 to 540, covering [480,540); spans (480,500),(510,540) stop at 500 because 510
  // starts past the gap.
  std::sort(tramos.begin(), tramos.end());
  int hasta = a;
  for (const auto& [x, y] : tramos)
    if (x <= hasta) hasta = std::max(hasta, y);
  // With no spans the end stays at a, so only an empty or reversed range counts as covered.
  return hasta >= b;
}

// Collects what differs, and reports the first few.
struct Diferencias {
  // The messages in the order found; an empty list means the output matched.
  std::vector<std::string> lista;
  void Anadir(const std::string& s) { lista.push_back(s); }
  ::testing::AssertionResult Resultado(const std::string& que) const {
    if (lista.empty()) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure();
    r << que << ": " << lista.size() << " differences";
    // At most 400 differences are written out, though the count reports them all.
    for (size_t i = 0; i < lista.size() && i < 400; ++i) r << "\n  " << lista[i];
    return r;
  }
};

// A printed cell of a timetable: its frame, day and slot by its name, its
// box, the subjects written in it, and the clock of the period labels it
// stands under (or beside).
struct Celda {
  // The frame, day and slot come from the numbers of the cell's element name, in that order.
  int marco = 0, dia = 0, franja = 0;
  QRectF caja;
  std::set<std::string> asignaturas;
  // Both stay -1 until a period label lines up with the cell; CompararCeldas reports such a cell
  // instead of comparing it.
  int desde = -1, hasta = -1;
};

// Every check builds the school first with Escuela; semilla_ then names it in each message.
class ClockOutputsTest : public testsupport::PrintTest {
 protected:
  void Escuela(unsigned semilla) {
    semilla_ = semilla;
    testsupport::BuildRandomClockSchool(semilla);
    // A fatal assertion here leaves only Escuela, so the calling test goes on and checks whatever
    // school was built.
    ASSERT_TRUE(testsupport::CheckOccupancy());
    ASSERT_TRUE(testsupport::CheckNoClashesByClockTime());
    // The entity tables are filled after the school is built, as the printouts and reports read
    // the tables.
    testsupport::FillEntityTables();
  }
  // Prefix for messages, e.g. "seed 11 room " followed by the room's abbreviation.
  std::string Donde(int tipo, int e) const {
    return "seed " + std::to_string(semilla_) + " " + Clase(tipo) + " " + Abrev(tipo, e);
  }

  // Which members a cell of frame f on day d over [a, b) shows: the
  // entity's members of that frame there.
  static std::set<std::string> Esperadas(const std::vector<ClockMember>& ms, int f, int d, int a, int b) {
    // Only members of the cell's own frame count, so a cell of frame 1 never expects a frame-0
    // member that overlaps it by clock.
    std::set<std::string> r;
    for (const ClockMember& m : ms)
      if (m.marco == f && m.dia == d && Overlap(m.desde, m.hasta, a, b)) r.insert(m.asig);
    return r;
  }
  // Unlike Esperadas this ignores the frame: an entity is free only if no member of any frame
  // overlaps [a, b).
  static bool Libre(const std::vector<ClockMember>& ms, int d, int a, int b) {
    for (const ClockMember& m : ms)
      if (m.dia == d && Overlap(m.desde, m.hasta, a, b)) return false;
    return true;
  }

  // Checks the cells of one entity's timetable (all its pages): each cell
  // shows the members of its frame over its time, an empty cell of the
  // framed kind stands where the entity is free, every member is printed
  // over its whole time, and every free period of the frame of empty
  // cells has an empty cell.
  struct Libres {
    int marco;
    int dia, desde, hasta;
  };
  void CompararCeldas(int tipo, int e, const std::vector<Celda>& celdas, int marcoVacias,
                      const std::vector<Libres>& periodos, Diferencias& dif) const {
    // The reference members by clock, worked out from the session records rather than from the
    // printout.
    const std::vector<ClockMember> ms = testsupport::ClockMembers(tipo, e);
    // Keyed by session, so two sessions of one subject on one day are checked for coverage
    // separately.
    std::map<int, std::vector<std::pair<int, int>>> impresos;  // member -> printed spans
    for (const Celda& c : celdas) {
      if (c.desde < 0) {
        dif.Anadir(Donde(tipo, e) + ": a cell without period labels " + std::to_string(c.marco) + "_" +
                   std::to_string(c.dia) + "_" + std::to_string(c.franja));
        continue;
      }
      const std::set<std::string> esperadas = Esperadas(ms, c.marco, c.dia, c.desde, c.hasta);
      if (c.asignaturas.empty()) {
        // An empty cell is right only in the frame of framed empty cells and only where the entity
        // is free by the clock in every frame.
        if (c.marco != marcoVacias || !Libre(ms, c.dia, c.desde, c.hasta))
          dif.Anadir(Donde(tipo, e) + ": an empty cell of frame " + std::to_string(c.marco) + " on day " +
                     std::to_string(c.dia) + " " + std::to_string(c.desde) + "-" + std::to_string(c.hasta) +
                     " where it holds " + ListaOrdenada(esperadas));
        continue;
      }
      // A printed cell must name exactly the subjects that overlap it: none missing and none
      // extra.
      if (c.asignaturas != esperadas)
        dif.Anadir(Donde(tipo, e) + ": cell " + std::to_string(c.marco) + " day " + std::to_string(c.dia) + " " +
                   std::to_string(c.desde) + "-" + std::to_string(c.hasta) + " prints " + ListaOrdenada(c.asignaturas) +
                   ", holds " + ListaOrdenada(esperadas));
      // Every member of this frame and day whose subject the cell prints is credited with the
      // cell's span, which Cubre later joins.
      for (const ClockMember& m : ms)
        if (m.marco == c.marco && m.dia == c.dia && c.asignaturas.count(m.asig))
          impresos[m.sesion].emplace_back(c.desde, c.hasta);
    }
    // A member split over several cells passes when their spans, joined, reach from its start to
    // its end.
    for (const ClockMember& m : ms)
      if (!Cubre(impresos[m.sesion], m.desde, m.hasta))
        dif.Anadir(Donde(tipo, e) + ": " + m.asig + " of frame " + std::to_string(m.marco) + " on day " +
                   std::to_string(m.dia) + " " + std::to_string(m.desde) + "-" + std::to_string(m.hasta) +
                   " is not printed over its whole time");
    // Candidate free periods come from the labels; those where the entity is busy are skipped.
    for (const Libres& p : periodos) {
      if (!Libre(ms, p.dia, p.desde, p.hasta)) continue;
      // The free period must lie wholly inside one empty cell of the same frame and day.
      const bool enmarcada = std::any_of(celdas.begin(), celdas.end(), [&](const Celda& c) {
        return c.marco == p.marco && c.dia == p.dia && c.asignaturas.empty() && c.desde <= p.desde &&
               p.hasta <= c.hasta;
      });
      if (!enmarcada)
        dif.Anadir(Donde(tipo, e) + ": the free period " + std::to_string(p.desde) + "-" + std::to_string(p.hasta) +
                   " of day " + std::to_string(p.dia) + " has no empty cell");
    }
  }

  // The all-timetables printout of a kind on a paper.
  ::testing::AssertionResult TodosLosHorarios(int tipo, const Papel& papel) {
    // The individual selection is copied first, so every setting but the paper size carries over
    // to this printout.
    printing::SeleccionHorarios = printing::SeleccionHorario;
    printing::SeleccionHorarios.Ancho = papel.ancho;
    printing::SeleccionHorarios.Alto = papel.alto;
    // Rows 0 to Cuenta(tipo)-1: every entity of the kind, in table order.
    std::vector<int> filas(static_cast<size_t>(Cuenta(tipo)));
    std::iota(filas.begin(), filas.end(), 0);
    shell::TConfigVista& c = tipo == 1 ? shell::ConfigProfes : tipo == 2 ? shell::ConfigGrupos : shell::ConfigAulas;
    printing::TFormHorarios f(tipo, c, filas);
    // The layout is worked out before the report runs, and its Disposicion is read below for the
    // column counts and the row height.
    f.CalcularDisposicion();
    const platform::ReportDocument doc = f.QR.run();
    const std::string que = std::string("all ") + Clase(tipo) + " timetables on " + papel.nombre;
    // TESALUMA_CAPTURAS keeps the first school's pages, to look at.
    if (semilla_ == kSemillas[0]) {
      std::string nombre = "todos_" + std::string(Clase(tipo)) + "_" + papel.nombre;
      std::replace(nombre.begin(), nombre.end(), ' ', '_');
      testsupport::GuardarInforme(doc, nombre.c_str());
    }
    Diferencias dif;
    const printing::TDisposicionHorarios& dis = f.Disposicion;
    // Columns are counted in half-hour cells, two per printed hour, so a column index divided by
    // this gives its day.
    const int porDia = 2 * dis.NumHorasImpresas;
    std::map<int, std::vector<Celda>> celdas;  // by entity
    // Counted over every page; the final check wants each shown column exactly once, so no column
    // is lost or repeated between passes.
    std::map<std::pair<int, int>, int> columnas;  // (frame, column) -> times printed
    // Frame-0 period labels, listed for each row on the same page, become the candidate free
    // periods for CompararCeldas.
    std::map<int, std::vector<Libres>> periodos;  // frame-0 periods, by entity
    for (size_t n = 0; n < doc.pages.size(); ++n) {
      const RecordedPage& p = doc.pages[n];
      struct Etiqueta {
        int marco, col, desde, hasta;
        QRectF caja;
      };
      std::vector<Etiqueta> horas;
      std::vector<std::pair<QRectF, QString>> dias;
      std::vector<std::pair<double, int>> filasPagina;  // top, entity
      std::vector<int> v;
      for (const RecordedItem& i : p.items) {
        if (i.kind != RecordedItem::Kind::Text || i.text.trimmed().isEmpty()) continue;
        // Period labels here are named by column and then frame, "EtiquetaHora<column>_<frame>".
        if (Numeros(i.element, QStringLiteral("EtiquetaHora"), v) && v.size() == 2) {
          Etiqueta h{v[1], v[0], 0, 0, i.rect};
          // A label that is not a clock span makes the whole check fail at once rather than count
          // as one difference.
          if (!Periodo(i.text, h.desde, h.hasta)) return ::testing::AssertionFailure() << "period " << i.text.toStdString();
          horas.push_back(h);
          ++columnas[{h.marco, h.col}];
        } else if (i.element.startsWith(QLatin1String("EtiquetaDia"))) {
          dias.emplace_back(i.rect, i.text.trimmed());
        } else if (i.element == QLatin1String("LabNombreST")) {
          // Teachers' rows show the full name, groups' and rooms' the abbreviation; the row top is
          // taken 2 units above the name label.
          for (int e = 0; e < Cuenta(tipo); ++e) {
            const model::TRecurso& r = Tabla(tipo)[e];
            const std::string nombre = tipo == 1 ? Texto(r.NOMBRE, model::LongNombre) : Abrev(tipo, e);
            if (i.text == QString::fromLatin1(nombre.c_str())) filasPagina.emplace_back(i.rect.top() - 2, e);
          }
        }
      }
      // Each page is one horizontal pass of the week and repeats the name column, so it must print
      // one row for every entity.
      if (filasPagina.size() != filas.size())
        dif.Anadir("page " + std::to_string(n) + " prints " + std::to_string(filasPagina.size()) + " rows");
      // Every period under the heading of its day.
      for (const Etiqueta& h : horas) {
        // E.g. with 8 printed hours a day spans 16 columns, so column 20 falls on day 1.
        const int dia = h.col / porDia;
        // The heading must name the label's day, and its box must span the label's horizontal
        // centre.
        const bool bajoSuDia = std::any_of(dias.begin(), dias.end(), [&](const auto& d) {
          return d.second == NombreDia(dia) && d.first.left() <= h.caja.center().x() &&
                 h.caja.center().x() <= d.first.right();
        });
        if (!bajoSuDia)
          dif.Anadir("page " + std::to_string(n) + ": period " + std::to_string(h.desde) + "-" +
                     std::to_string(h.hasta) + " of frame " + std::to_string(h.marco) + " has no heading of day " +
                     std::to_string(dia));
      }
      // A row band runs from its shifted top for the row height plus 3, so the items of a row land
      // in it.
      const double altoFila = dis.AltoFila + 3;
      // Returns the entity whose band holds y, the first in page order if bands overlap, or -1
      // between rows.
      auto fila = [&](double y) {
        for (const auto& [top, e] : filasPagina)
          if (top <= y && y < top + altoFila) return e;
        return -1;
      };
      // Every frame-0 label on the page is a candidate for every row printed there, as all rows
      // share the page's columns.
      for (const auto& [top, e] : filasPagina)
        for (const Etiqueta& h : horas)
          if (h.marco == 0) periodos[e].push_back({0, h.col / porDia, h.desde, h.hasta});
      // The cells and what they print.
      std::map<std::tuple<int, int, int, int>, size_t> indice;  // (entity, f, d, k) on this page
      // Cells are the rectangles named "Celda<frame>_<day>_<slot>"; ones outside any row band are
      // ignored.
      for (const RecordedItem& i : p.items) {
        if (i.kind != RecordedItem::Kind::Rect || !Numeros(i.element, QStringLiteral("Celda"), v) || v.size() != 3)
          continue;
        const int e = fila(i.rect.center().y());
        if (e < 0) continue;
        Celda c{v[0], v[1], v[2], i.rect, {}, -1, -1};
        // A cell takes the union of the labels of its frame whose centre lies within its box, with
        // one unit of slack on the left; under 480-510 and 510-540 it gets 480-540.
        for (const Etiqueta& h : horas)
          if (h.marco == c.marco && i.rect.left() - 1 <= h.caja.center().x() && h.caja.center().x() <= i.rect.right()) {
            c.desde = c.desde < 0 ? h.desde : std::min(c.desde, h.desde);
            c.hasta = std::max(c.hasta, h.hasta);
            if (h.col / porDia != c.dia) dif.Anadir("a cell of day " + std::to_string(c.dia) + " under another day");
          }
        // Indexes the cell by entity, frame, day and slot on this page only, so subject texts find
        // the box they belong to.
        indice[{e, c.marco, c.dia, c.franja}] = celdas[e].size();
        celdas[e].push_back(c);
      }
      for (const RecordedItem& i : p.items) {
        // Only "Elemento" texts with five numbers and the fifth 0 are read; the first three must
        // match a cell's frame, day and slot in the same row.
        if (i.kind != RecordedItem::Kind::Text || !Numeros(i.element, QStringLiteral("Elemento"), v) ||
            v.size() != 5 || v[4] != 0 || i.text.trimmed().isEmpty())
          continue;
        const int e = fila(i.rect.center().y());
        const auto it = indice.find({e, v[0], v[1], v[2]});
        if (it == indice.end()) {
          dif.Anadir("page " + std::to_string(n) + ": " + i.text.toStdString() + " outside a cell");
          continue;
        }
        celdas[e][it->second].asignaturas.insert(i.text.trimmed().toStdString());
      }
    }
    // Every column of both frames on exactly one page.
    for (int fr = 0; fr < model::NumMarcos; ++fr)
      for (int col = 0; col < printing::MaxColumnasImpresas; ++col)
        if (printing::TDisposicionHorarios::Mostrado(fr) && dis.PosicionColumna[fr][col] >= 0 &&
            columnas[{fr, col}] != 1)
          dif.Anadir("frame " + std::to_string(fr) + " column " + std::to_string(col) + " printed " +
                     std::to_string(columnas[{fr, col}]) + " times");
    // In this printout the framed empty cells belong to frame 0 for every kind.
    for (int e = 0; e < Cuenta(tipo); ++e) CompararCeldas(tipo, e, celdas[e], 0, periodos[e], dif);
    return dif.Resultado(que + " (seed " + std::to_string(semilla_) + ")");
  }

  // The individual printouts of a kind on a paper.
  ::testing::AssertionResult Individuales(int tipo, const Papel& papel) {
    // The paper size is set on the individual selection that the print fixture's printout reads.
    printing::SeleccionHorario.Ancho = papel.ancho;
    printing::SeleccionHorario.Alto = papel.alto;
    printing::TFormHorario& f = Printout(tipo);
    const platform::ReportDocument doc = Run();
    const std::string que = std::string(Clase(tipo)) + " timetables on " + papel.nombre;
    Diferencias dif;
    std::map<int, std::vector<Celda>> celdas;
    std::map<int, std::vector<Libres>> periodos;
    std::set<int> impresas;
    std::vector<int> v;
    for (const RecordedPage& p : doc.pages) {
      // The timetables of the page, from the top of each one's abbreviation.
      std::vector<std::pair<double, int>> bandas;
      // Each timetable on a page is found by its abbreviation label; several may share a page.
      for (const RecordedItem& i : p.items)
        if (i.kind == RecordedItem::Kind::Text && i.element == QLatin1String("ExprAbrev"))
          for (int e = 0; e < Cuenta(tipo); ++e)
            if (i.text.trimmed() == QString::fromLatin1(Abrev(tipo, e).c_str())) bandas.emplace_back(i.rect.top(), e);
      // Sorted by top so that banda can give the last timetable starting at or above a position.
      std::sort(bandas.begin(), bandas.end());
      // An item belongs to the lowest timetable whose abbreviation top is at or above it; items
      // above the first timetable get -1.
      auto banda = [&](double y) {
        int e = -1;
        for (const auto& [top, b] : bandas)
          if (top <= y) e = b;
        return e;
      };
      struct Etiqueta {
        int e, marco, franja, desde, hasta;
        double top;
      };
      std::vector<Etiqueta> horas;
      std::map<int, std::vector<std::pair<QRectF, int>>> dias;  // entity -> day boxes
      for (const RecordedItem& i : p.items) {
        if (i.kind != RecordedItem::Kind::Text || i.text.trimmed().isEmpty()) continue;
        const int e = banda(i.rect.top());
        if (e < 0) continue;
        // Here the label names give frame then slot, and periods run down the page, so cells are
        // matched to them by height.
        if (Numeros(i.element, QStringLiteral("EtiquetaHora"), v) && v.size() == 2) {
          Etiqueta h{e, v[0], v[1], 0, 0, i.rect.top()};
          if (!Periodo(i.text, h.desde, h.hasta)) return ::testing::AssertionFailure() << "period " << i.text.toStdString();
          horas.push_back(h);
        } else if (Numeros(i.element, QStringLiteral("EtiquetaDia"), v) && v.size() == 1) {
          dias[e].emplace_back(i.rect, v[0]);
          // The printed day name may be shortened: it passes if the full name starts with it.
          if (!NombreDia(v[0]).startsWith(i.text.trimmed())) dif.Anadir("day " + i.text.toStdString());
        }
      }
      for (const auto& [top, e] : bandas) {
        impresas.insert(e);
        // The frame whose empty cells are framed: a group's own, else frame 0.
        const int marcoVacias = tipo == 2 ? views::MarcoDeGrupo(e) : 0;
        // A period label stands once for the row of all days, so each label of the framed-empty
        // frame yields a candidate free period on every day.
        for (const Etiqueta& h : horas)
          if (h.e == e && h.marco == marcoVacias)
            for (int d = 0; d < model::NumDias; ++d) periodos[e].push_back({h.marco, d, h.desde, h.hasta});
      }
      // Rebuilt for each page, so a text looks only for a cell of its own page.
      std::map<std::tuple<int, int, int, int>, size_t> indice;
      for (const RecordedItem& i : p.items) {
        if (i.kind != RecordedItem::Kind::Rect || !Numeros(i.element, QStringLiteral("Celda"), v) || v.size() != 3)
          continue;
        const int e = banda(i.rect.top());
        if (e < 0) continue;
        Celda c{v[0], v[1], v[2], i.rect, {}, -1, -1};
        // A label counts for a cell when its top lies within the cell's height, with one unit of
        // slack at both edges.
        for (const Etiqueta& h : horas)
          if (h.e == e && h.marco == c.marco && i.rect.top() - 1 <= h.top && h.top < i.rect.bottom() - 1) {
            c.desde = c.desde < 0 ? h.desde : std::min(c.desde, h.desde);
            c.hasta = std::max(c.hasta, h.hasta);
          }
        const auto& ds = dias[e];
        // Each cell's horizontal centre must fall inside the box of its own day's heading in the
        // same timetable.
        const bool enSuDia = std::any_of(ds.begin(), ds.end(), [&](const auto& d) {
          return d.second == c.dia && d.first.left() <= i.rect.center().x() && i.rect.center().x() <= d.first.right();
        });
        if (!enSuDia) dif.Anadir(Donde(tipo, e) + ": a cell not under its day's name");
        indice[{e, c.marco, c.dia, c.franja}] = celdas[e].size();
        celdas[e].push_back(c);
      }
      for (const RecordedItem& i : p.items) {
        if (i.kind != RecordedItem::Kind::Text || !Numeros(i.element, QStringLiteral("Elemento"), v) ||
            v.size() != 5 || v[4] != 0 || i.text.trimmed().isEmpty())
          continue;
        const int e = banda(i.rect.top());
        const auto it = indice.find({e, v[0], v[1], v[2]});
        if (it == indice.end()) {
          dif.Anadir(i.text.toStdString() + " outside a cell");
          continue;
        }
        celdas[e][it->second].asignaturas.insert(i.text.trimmed().toStdString());
      }
    }
    // An entity found on no page is reported once and its cells are not compared.
    for (int e = 0; e < Cuenta(tipo); ++e) {
      if (!impresas.count(e)) {
        dif.Anadir(Donde(tipo, e) + ": not printed");
        continue;
      }
      // A group's framed empty cells are those of its own frame, as in the collection of free
      // periods above.
      CompararCeldas(tipo, e, celdas[e], tipo == 2 ? views::MarcoDeGrupo(e) : 0, periodos[e], dif);
    }
    (void)f;
    return dif.Resultado(que + " (seed " + std::to_string(semilla_) + ")");
  }

  // The class hours of a teacher's lines, from the data, in half hours.
  static int HorasDeClase(int profesor) {
    // Sums every assignment line of the teacher, each converted by model::ConvertirHora, for
    // comparing with the half hours placed.
    int n = 0;
    for (int l = 0; l < model::NumLineasAsig; ++l)
      if (model::LineasAsig[l].IndProfesor == profesor) n += model::ConvertirHora(model::LineasAsig[l].NHORAS);
    return n;
  }
  // %g drops trailing zeros and the decimal point becomes a comma: 90 minutes gives "1,5", 60
  // gives "1".
  static std::string Horas(int minutos) {
    char t[32];
    std::snprintf(t, sizeof t, "%g", minutos / 60.0);
    std::string r = t;
    for (char& c : r)
      if (c == '.') c = ',';
    return r;
  }

  // "Info. prof" and the free hours of teachers and rooms, as their tabs
  // write them, and the teacher summary.
  ::testing::AssertionResult InformesYResumen() {
    Diferencias dif;
    // The report table is taken first, then filled, with "," given to RellenarInforme; the cursor
    // reads what the fill wrote.
    platform::DbfCursor* info = printing::TablaInforme(*modulo, printing::InformeInfoProf);
    printing::RellenarInforme(*modulo, printing::InformeInfoProf, ",");
    for (info->first(); !info->eof(); info->next()) {
      // NUM is one-based, so subtracting 1 gives the teacher's index.
      const int p = static_cast<int>(info->asInt("NUM")) - 1;
      const testsupport::ClockFigures r = testsupport::TeacherFigures(p);
      const std::string d = Donde(1, p);
      auto igual = [&](const char* campo, double esperado) {
        // Figures are compared within 1e-6, allowing for float fields.
        if (std::abs(info->asFloat(campo) - esperado) > 1e-6)
          dif.Anadir(d + ": " + campo + " " + std::to_string(info->asFloat(campo)) + ", by the clock " +
                     std::to_string(esperado));
      };
      // Placed classes are counted in half hours, so 0.5 turns them into hours; a figure of 7
      // shows 3.5.
      igual("PUESTAS", r.colocadas * 0.5);
      // Unplaced hours are the lines' half hours less those placed, never below zero.
      igual("SINPONER", std::max(0, HorasDeClase(p) - r.colocadas) * 0.5);
      // Gaps and attendance come in minutes and the report shows hours.
      igual("HUECOS", r.huecos / 60.0);
      igual("PERMANEN", r.permanencia / 60.0);
      // Hours available outside are every period of the week less the hours of attendance.
      igual("HDISPEXT", model::NumDias * model::NumHoras - r.permanencia / 60.0);
      const model::TRecurso& pr = model::Profesores[p];
      // MAXHDIA and MINHDIA are doubled before being compared with the clock's largest and
      // smallest day loads.
      const std::string maxmin = std::string(pr.MAXHDIA * 2 >= r.cargaMaxima ? "Si" : "No") + " / " +
                                 (pr.MINHDIA * 2 <= r.cargaMinima ? "Si" : "No");
      std::string texto = info->text("MAXMIN");
      // Trailing blanks of the fixed-width field are dropped; an all-blank field becomes empty,
      // since npos plus one erases from 0.
      texto.erase(texto.find_last_not_of(' ') + 1);
      if (texto != maxmin) dif.Anadir(d + ": MAXMIN " + texto + ", by the clock " + maxmin);

      // The summary beside a teacher's timetable.
      const std::string resumen = views::TextoResumen(views::VistaProfe, p, p, ",");
      // Placed half hours times 30 give minutes, so all three figures pass through Horas alike.
      for (const auto& [palabra, minutos] : {std::pair{"Puestas: ", r.colocadas * 30},
                                             {"Huecos: ", r.huecos},
                                             {"Permanencia: ", r.permanencia}}) {
        const size_t i = resumen.find(palabra);
        // The value runs from after the word to the next space; a missing word gives "", which no
        // output of Horas equals, so it is reported.
        const std::string valor =
            i == std::string::npos ? "" : resumen.substr(i + strlen(palabra), resumen.find(' ', i + strlen(palabra)) - i - strlen(palabra));
        if (valor != Horas(minutos))
          dif.Anadir(d + ": the summary's " + palabra + valor + ", by the clock " + Horas(minutos));
      }
    }
    // Both free-hours tabs share one layout: one field per day and hour, teachers as kind 1 and
    // rooms as kind 3.
    for (const auto& [informe, tipo] : {std::pair{printing::InformeProfDisp, 1}, {printing::InformeAulasDisp, 3}}) {
      platform::DbfCursor* t = printing::TablaInforme(*modulo, informe);
      printing::RellenarInforme(*modulo, informe, ",");
      for (t->first(); !t->eof(); t->next()) {
        const int e = static_cast<int>(t->asInt("NUM")) - 1;
        const std::vector<ClockMember> ms = testsupport::ClockMembers(tipo, e);
        for (int d = 0; d < model::NumDias; ++d)
          for (int h = 0; h < model::NumHoras; ++h) {
            int a = 0, b = 0, nada = 0;
            // Hour h is frame 0's half-hour slots 2h and 2h+1: the first's start and the second's
            // end, with nada taking the unused bounds.
            testsupport::SlotMinutes(0, 2 * h, a, nada);
            testsupport::SlotMinutes(0, 2 * h + 1, nada, b);
            const bool libre = Libre(ms, d, a, b);
            std::string texto = t->text(printing::CampoDiaHora(d, h));
            texto.erase(texto.find_last_not_of(' ') + 1);
            // A free hour must show exactly "D" and a busy one anything else.
            if ((texto == "D") != libre)
              dif.Anadir(Donde(tipo, e) + ": day " + std::to_string(d) + " hour " + std::to_string(h + 1) + " shows '" +
                         texto + "', free by the clock: " + (libre ? "yes" : "no"));
          }
      }
    }
    return dif.Resultado("report tabs and summary (seed " + std::to_string(semilla_) + ")");
  }

  // The clipboard copies: each kind's single timetables and the table of
  // all of them, two lines a half hour, the subject only.
  ::testing::AssertionResult Copias() {
    Diferencias dif;
    views::TOpcionesPortapapeles o;
    // Marks are off, so the cells carry only the element texts.
    o.marcas = false;
    // Every hour of the day, four lines per cell, and only the first element code set; each other
    // code is ".".
    auto preparar = [](int tipoVista) -> shell::TConfigVista& {
      shell::TConfigVista& c = views::ConfigDeVista(tipoVista);
      c.HoraDesde = 1;
      c.HoraHasta = model::NumHoras;
      c.LineasCelda = 4;
      for (auto& cod : c.CodigosElementoCelda) std::strcpy(cod, ".");
      std::strcpy(c.CodigosElementoCelda[0], "As4");
      return c;
    };
    // The subjects a cell's lines name.
    auto celda = [](const std::vector<std::string>& lineas, size_t campo) {
      // Field campo of each tab-separated line, with trailing blanks removed; blank fields add
      // nothing, so an empty cell gives an empty set.
      std::set<std::string> r;
      for (const std::string& l : lineas) {
        std::vector<std::string> campos;
        std::stringstream ss(l);
        for (std::string c; std::getline(ss, c, '\t');) campos.push_back(c);
        if (campo < campos.size()) {
          std::string v = campos[campo];
          v.erase(v.find_last_not_of(' ') + 1);
          if (!v.empty()) r.insert(v);
        }
      }
      return r;
    };
    auto lineasDe = [](const std::string& t) {
      std::vector<std::string> r;
      std::stringstream ss(t);
      for (std::string l; std::getline(ss, l, '\n');) r.push_back(l);
      return r;
    };
    // Half-hour slots in a day: each takes two lines of the single copy.
    const int dosH = 2 * model::NumHoras;
    // Kinds 1 to 3 are the single timetables; kind plus 3 below selects the table of all entities
    // of that kind.
    for (int tipo = 1; tipo <= 3; ++tipo) {
      views::TEstadoVista v;
      v.TipoVista = tipo;
      v.TablaEntidad = views::TablaDeClase(tipo);
      const shell::TConfigVista& c = preparar(tipo);
      for (int e = 0; e < Cuenta(tipo); ++e) {
        v.EntidadActual = e;
        // Each entity is copied on its own by giving only its index as the list.
        const std::vector<std::string> lineas = lineasDe(views::TextoHorariosPortapapeles(v, c, {e}, o));
        const std::vector<ClockMember> ms = testsupport::ClockMembers(tipo, e);
        // The rows are the slots of the group's own frame, else the first's.
        const int marco = tipo == 2 ? views::MarcoDeGrupo(e) : 0;
        for (int k = 0; k < dosH; ++k) {
          int a = 0, b = 0;
          testsupport::SlotMinutes(marco, k, a, b);
          const std::vector<std::string> fila(lineas.begin() + 2 * k, lineas.begin() + 2 * k + 2);
          for (int d = 0; d < model::NumDias; ++d) {
            std::set<std::string> esperadas;
            for (const ClockMember& m : ms)
              if (m.dia == d && Overlap(m.desde, m.hasta, a, b)) esperadas.insert(m.asig);
            const std::set<std::string> copiadas = celda(fila, static_cast<size_t>(d));
            if (copiadas != esperadas)
              dif.Anadir(Donde(tipo, e) + ": the copy's day " + std::to_string(d) + " " + std::to_string(a) + "-" +
                         std::to_string(b) + " holds " + ListaOrdenada(copiadas) + ", by the clock " +
                         ListaOrdenada(esperadas));
          }
        }
      }
      // The table of all: a line per half hour of each entity, the
      // columns the first frame's hours of every day.
      v.TipoVista = tipo + 3;
      std::vector<int> todas(static_cast<size_t>(Cuenta(tipo)));
      std::iota(todas.begin(), todas.end(), 0);
      // The table's view config is set the same way, through the view type plus 3.
      const std::vector<std::string> lineas =
          lineasDe(views::TextoCuadroPortapapeles(v, preparar(tipo + 3), todas, o));
      for (int e = 0; e < Cuenta(tipo); ++e) {
        const std::vector<ClockMember> ms = testsupport::ClockMembers(tipo, e);
        for (int mitad = 0; mitad < 2; ++mitad) {
          const size_t primera = static_cast<size_t>(4 * e + 2 * mitad);
          const std::vector<std::string> fila(lineas.begin() + primera, lineas.begin() + primera + 2);
          for (int d = 0; d < model::NumDias; ++d)
            for (int h = 0; h < model::NumHoras; ++h) {
              int a = 0, b = 0;
              // The table's columns always follow frame 0, even for a group of another frame, so
              // its half hours come from frame 0's slots.
              testsupport::SlotMinutes(0, 2 * h + mitad, a, b);
              std::set<std::string> esperadas;
              for (const ClockMember& m : ms)
                if (m.dia == d && Overlap(m.desde, m.hasta, a, b)) esperadas.insert(m.asig);
              // Field 0 precedes the day columns; with 6 hours a day, day 1 hour 2 is field 9.
              const std::set<std::string> copiadas = celda(fila, static_cast<size_t>(1 + d * model::NumHoras + h));
              if (copiadas != esperadas)
                dif.Anadir(Donde(tipo, e) + ": the table's day " + std::to_string(d) + " " + std::to_string(a) +
                           "-" + std::to_string(b) + " holds " + ListaOrdenada(copiadas) + ", by the clock " +
                           ListaOrdenada(esperadas));
            }
        }
      }
    }
    return dif.Resultado("clipboard copies (seed " + std::to_string(semilla_) + ")");
  }

  // Kept for messages and to keep captures of the first seed only.
  unsigned semilla_ = 0;
};

// Each seed rebuilds the model before its checks, so no school's state leaks into the next.
TEST_F(ClockOutputsTest, ReportTabsSummaryAndCopiesShowWhatTheTimetableHoldsByTheClock) {
  for (unsigned semilla : kSemillas) {
    Escuela(semilla);
    EXPECT_TRUE(InformesYResumen());
    EXPECT_TRUE(Copias());
  }
}

TEST_F(ClockOutputsTest, EveryPrintoutShowsWhatTheTimetableHoldsByTheClock) {
  // Three seeds, four papers and three kinds: 36 runs of each printout.
  for (unsigned semilla : kSemillas) {
    Escuela(semilla);
    for (const Papel& papel : kPapeles)
      for (int tipo = 1; tipo <= 3; ++tipo) {
        EXPECT_TRUE(TodosLosHorarios(tipo, papel));
        EXPECT_TRUE(Individuales(tipo, papel));
      }
  }
}

}  // namespace
