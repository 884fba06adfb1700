// The side panels that the data-entry frame docks in the main window's
// information panel, chosen by the tab shown; the list of a teacher's
// subjects; and the preference summary tab.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "database/core/field_copy.h"
#include "database/core/line_tables.h"
#include "dataentry/connection_panel.h"
#include "dataentry/data_frame.h"
#include "dataentry/frame_helpers.h"
#include "dataentry/preference_context.h"
#include "dataentry/side_panels.h"
#include "model/availability.h"
#include "model/measures.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/db_lookup.h"
#include "shell/core/document_state.h"
#include "shell/panel_docking.h"

namespace dataentry {

using platform::DbfCursor;

// The panels themselves and which of them a tab shows are the editors'
// (dataentry/side_panels.h); the frame hides them all when a tab has none.
void TMarcoDatos::OcultarPaneles() { shell::OcultarPanelesLaterales(); }

// These four pass the frame itself to the editors' functions, which build, show or refresh the
// preference, colour and connection panels.
void TMarcoDatos::MostrarPanelPref() { editors::MostrarPanelPref(*this); }
void TMarcoDatos::MostrarPanelColor() { editors::MostrarPanelColor(*this); }
void TMarcoDatos::MostrarPanelConex() { editors::MostrarPanelConex(*this); }
void TMarcoDatos::RefrescarPref() { editors::RefrescarPreferencias(*this); }

void TMarcoDatos::RefrescarPanelConex() {
  // qobject_cast yields null when the shell's form is missing or of another type, and then nothing
  // is redrawn.
  if (auto* f = qobject_cast<editors::TFormDistriConex*>(shell::FormDistriConex)) f->Redibujar();
}

// ---------------------------------------------------------------------------
// A teacher's subjects

void TMarcoDatos::ListarAsigProf() {
  // The list is cleared first, so a closed or empty teacher table, or no subject rows in memory,
  // leaves it empty.
  LBAsigProf->clear();
  DbfCursor& p = Modulo().TablaProf;
  if (!p.isOpen() || p.isEmpty() || !model::AsigProfs) return;
  // The current teacher's abbreviation is compared with each of the MaxProfesAsig teacher slots of
  // every subject row. Each matching slot adds its own line, so a teacher named twice in one row
  // is listed twice.
  const std::string abrev = p.text("ABREV");
  // The count is capped by the capacity, so a count above MaxAsigProf never reads past the array.
  for (int r = 0; r < std::min(model::NumAsigProf, model::MaxAsigProf); ++r) {
    const model::TAsigProf& a = model::AsigProfs[r];
    for (int k = 0; k < model::MaxProfesAsig; ++k) {
      if (Texto(a.PR[k]) != abrev) continue;
      const int grupos = a.NGR[k];
      // The lookup gives half-hour units.
      const int medias = model::BuscarHorasAsigCurso(a.ASIG, a.NIVEL, a.CURSO) * grupos;
      // The subject, level and course come from cp1252 text; the placeholders take groups,
      // subject, level, course and hours in that order.
      LBAsigProf->addItem(QStringLiteral("%1 grups de %2 niv %3 cur %4 (%5 h)")
                              .arg(grupos)
                              .arg(platform::fromCp1252(Texto(a.ASIG)), platform::fromCp1252(Texto(a.NIVEL)),
                                   platform::fromCp1252(Texto(a.CURSO)),
                                   QString::fromStdString(model::TextoMediasHoras(medias))));
    }
  }
}

// ---------------------------------------------------------------------------
// The preference summary

void TMarcoDatos::CrearPestanaResPref() {
  // Puts a header strip above a read-only table in the tab's existing vertical layout. The strip
  // holds labels, four lookup combos and four toggle buttons.
  database::TDataMod& m = Modulo();
  auto* v = qobject_cast<QVBoxLayout*>(TabResPref->layout());
  v->setContentsMargins(2, 2, 2, 2);
  auto* cabecera = new QFrame(TabResPref);
  cabecera->setObjectName(QStringLiteral("PanelResPref"));
  auto* h = new QHBoxLayout(cabecera);
  h->setContentsMargins(4, 2, 4, 2);
  // Each call appends a named label to the header row, so the widgets sit along the row in the
  // order of the calls.
  auto etiqueta = [&](const char* nombre, const char* texto) {
    auto* l = new QLabel(QString::fromUtf8(texto), cabecera);
    l->setObjectName(QString::fromLatin1(nombre));
    h->addWidget(l);
  };
  etiqueta("LPrefDe", "Preferencias de:");
  // Each combo is preceded by its label and gets its own lookup over the given list table, showing
  // ABREV and NOMBRE; the lookup and the combo share one object name. The combo is limited to
  // LongAbrev - 1 characters and is at least ten '0' digits wide.
  auto combo = [&](platform::DbLookupCombo*& c, const char* nombre, platform::DbfCursor* tabla, const char* etq,
                   const char* nombreEtq) {
    etiqueta(nombreEtq, etq);
    auto* l = new platform::DbLookup(this);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setTable(tabla);
    l->setDisplayFields({"ABREV", "NOMBRE"});
    c = new platform::DbLookupCombo(cabecera);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setLookup(l);
    c->setMaxLength(model::LongAbrev - 1);
    c->setMinimumWidth(c->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10);
    h->addWidget(c);
  };
  combo(wwDBLookupComboDlgNomAsg1, "wwDBLookupComboDlgNomAsg1", &m.TablaNomAsgList, "Asig:", "LPrefAsig");
  combo(wwDBLookupComboDlgGrupos1, "wwDBLookupComboDlgGrupos1", &m.TablaGrupList, "Grupo:", "LPrefGrup");
  combo(wwDBLookupComboDlgProfes1, "wwDBLookupComboDlgProfes1", &m.TablaProfList, "Profesor:", "LPrefProf");
  combo(wwDBLookupComboDlgAulas1, "wwDBLookupComboDlgAulas1", &m.TablaAulaList, "Aula:", "LPrefAula");
  h->addSpacing(12);
  // The buttons are checkable and auto-exclusive within the header, so at most one stays down.
  // Each passes its tag (1 to 4) to BResPrefClick.
  auto boton = [&](QToolButton*& b, const char* nombre, const char* texto, int tag) {
    b = new QToolButton(cabecera);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(QString::fromUtf8(texto));
    b->setCheckable(true);
    b->setAutoExclusive(true);
    connect(b, &QToolButton::clicked, this, [this, tag] { BResPrefClick(tag); });
    h->addWidget(b);
  };
  boton(BPrefAsig, "BPrefAsig", "Asignaturas", 1);
  boton(BPrefGrup, "BPrefGrup", "Grupos", 2);
  boton(BPrefProf, "BPrefProf", "Profesores", 3);
  boton(BPrefAula, "BPrefAula", "Aulas", 4);
  h->addStretch(1);
  v->addWidget(Franja(cabecera));
  SGResPref = new QTableWidget(TabResPref);
  SGResPref->setObjectName(QStringLiteral("SGResPref"));
  SGResPref->horizontalHeader()->hide();
  SGResPref->verticalHeader()->hide();
  SGResPref->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->addWidget(SGResPref, 1);
}

// With no current dataset, grid or master table, the cell colour hook returns at once and
// DBGridKeyUp disables the selection commands on this tab.
void TMarcoDatos::TabResPrefShow() {
  database::TDataMod& m = Modulo();
  DatasetActual = nullptr;
  GridActual = nullptr;
  TablaMaestra = nullptr;
  DesactivarEdicion();
  OcultarPaneles();
  // The combos read these list tables, so any that is closed is opened here.
  for (DbfCursor* t : {&m.TablaNomAsgList, &m.TablaProfList, &m.TablaGrupList, &m.TablaAulaList})
    if (!t->isOpen()) t->open();
  for (platform::DbLookupCombo* c :
       {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgProfes1, wwDBLookupComboDlgAulas1})
    c->setText(QStringLiteral("*"));
}

void TMarcoDatos::BResPrefClick(int tag) {
  // The tags 1 to 4 become summary types 0 to 3, for subjects, groups, teachers and rooms.
  const int tipo = tag - 1;
  // Each filter value is the combo's cp1252 text, cut to its first 10 bytes and then trimmed.
  auto texto = [](platform::DbLookupCombo* c) { return Recortar(platform::toCp1252(c->text()).substr(0, 10)); };
  const std::string asig = texto(wwDBLookupComboDlgNomAsg1), grupo = texto(wwDBLookupComboDlgGrupos1),
                    prof = texto(wwDBLookupComboDlgProfes1), aula = texto(wwDBLookupComboDlgAulas1);
  const int dias = model::NumDias, horas = model::NumHoras;
  // There is one summary per day and hour, stored day-major as day * horas + hour. There is at
  // least one entry, so data() points at storage even with no days or hours.
  std::vector<model::TResumenPref> resumen(static_cast<size_t>(std::max(1, dias * horas)));
  model::ResumirPreferencias(asig.c_str(), grupo.c_str(), prof.c_str(), aula.c_str(), tipo, resumen.data());

  QTableWidget* g = SGResPref;
  g->clear();
  g->setFont(font());
  // Column 0 holds the hour labels; day j uses column 2j+1 for the first half hour and 2j+2 for
  // the second. For example, 5 days give 11 columns.
  g->setColumnCount(2 * dias + 1);
  // Three header rows hold the day names, the half-hour labels and the ".p/xz" legend, so hour k
  // lands on row k+3.
  g->setRowCount(horas + 3);
  // Without half hours the second column of every day is not shown.
  for (int c = 0; c < g->columnCount(); ++c) g->setColumnHidden(c, !model::MediasHoras && c > 0 && c % 2 == 0);
  auto celda = [g](int fila, int columna, const QString& t) { g->setItem(fila, columna, new QTableWidgetItem(t)); };
  for (int j = 0; j < dias; ++j) {
    celda(0, 2 * j + 1, platform::fromCp1252(Texto(shell::NombresDias[j])));
    if (model::MediasHoras) {
      celda(1, 2 * j + 1, QString::fromUtf8("1ª/2"));
      celda(1, 2 * j + 2, QString::fromUtf8("2ª/2"));
    }
    celda(2, 2 * j + 1, QStringLiteral(".p/xz"));
    celda(2, 2 * j + 2, QStringLiteral(".p/xz"));
  }
  celda(1, 0, T("SHora", "Hora"));
  for (int k = 0; k < horas; ++k) {
    // The hour number is right-aligned in a field two characters wide.
    celda(k + 3, 0, QStringLiteral("%1").arg(k + 1, 2));
    for (int j = 0; j < dias; ++j) {
      const model::TResumenPref& r = resumen[static_cast<size_t>(j) * horas + k];
      // Each cell shows the available and forbidden counts for that half hour, as
      // "available/forbidden".
      celda(k + 3, 2 * j + 1, QStringLiteral("%1/%2").arg(r.DisponiblesPrimera).arg(r.ProhibidasPrimera));
      celda(k + 3, 2 * j + 2, QStringLiteral("%1/%2").arg(r.DisponiblesSegunda).arg(r.ProhibidasSegunda));
    }
  }
  // Every column as wide as its widest text (a day's name), at least eight
  // digits wide.
  g->resizeColumnsToContents();
  // The width is measured in the table's font after the contents sizing, so only columns narrower
  // than this are widened.
  const int ancho = g->fontMetrics().horizontalAdvance(QStringLiteral("O0000000"));
  for (int c = 0; c < g->columnCount(); ++c)
    if (g->columnWidth(c) < ancho) g->setColumnWidth(c, ancho);
}

}  // namespace dataentry
