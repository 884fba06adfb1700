/*
 * Copies department lines between the in-memory AsigDeparts array and the AsigDepart.DBF working
 * table. LlenarTablaAsigDepart writes memory into the table while the change handlers are held
 * off. GuardarAsigDepart and GuardarAsigDeparts read rows back, resolving the subject and teacher
 * texts into indexes. The totals and mark helpers walk the rows shown, first finishing any open
 * edit so it is not lost or left pending.
 */
#include "interchange/core/department_table.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "database/core/data_module_core.h"
#include "database/core/entity_tables.h"
#include "database/core/field_copy.h"
#include "interchange/core/department_lines.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/numbers.h"

namespace interchange {

using namespace model;
using dataentry::CopiarTexto;
using dataentry::Texto;
using platform::DbfCursor;

namespace {

// Field names count from 1 while slots count from 0: Campo("PR", 0) gives "PR1".
std::string Campo(const char* nombre, int k) { return nombre + std::to_string(k + 1); }

// Text that does not read as an integer gives 0.
int Numero(const DbfCursor& t, const std::string& campo) {
  long v = 0;
  return dataentry::LeerEntero(t.text(campo), v) ? static_cast<int>(v) : 0;
}

// After zeroing, the index fields are set to SinValor so that no slot points at record 0 of a
// lookup table.
void VaciarAsigDepart(TAsigDepart& d) {
  std::memset(&d, 0, sizeof d);
  d.Id = d.IndNombreAsig = SinValor;
  for (int& p : d.IndPR) p = SinValor;
}

// Holds the change handlers while a table is written from memory.
struct Llenando {
  // The destructor clears the flag on every way out of the scope, an exception included.
  Llenando() { database::ModuloDatos->LlenandoTablas = 1; }
  ~Llenando() { database::ModuloDatos->LlenandoTablas = 0; }
};

// Ends an open edit of t: posted when it can be, dropped otherwise.
void TerminarEdicion(DbfCursor& t) {
  // A failed post is cancelled so that the next navigation does not carry a half-written row.
  if (t.state() == platform::DbfState::Edit || t.state() == platform::DbfState::Insert)
    if (!t.post()) t.cancel();
}

}  // namespace

void LlenarTablaAsigDepart() {
  if (!database::ModuloDatos || !AsigDeparts) return;
  database::TModuloDatos& m = *database::ModuloDatos;
  DbfCursor& t = m.TablaAsigDepart;
  t.close();
  m.VaciarTabla(t);
  t.open();
  t.disableControls();
  {
    Llenando llenando;
    int n = 0;
    // Only records with an Id in range are written, and N counts only those rows: if records 0 and
    // 2 are valid and record 1 was emptied, they get N 1 and 2.
    for (int i = 0; i < std::min(NumAsigDepart, MaxAsigDepart); ++i) {
      const TAsigDepart& d = AsigDeparts[i];
      if (d.Id < 0 || d.Id >= MaxAsigDepart) continue;
      t.append();
      t.setInt("N", ++n);
      t.setInt("ID", d.Id);
      t.setText("DEPART", Texto(d.DEPART));
      t.setBool("MARCA", d.MARCA);
      t.setText("ASIG", Texto(d.ASIG));
      t.setText("NIVEL", Texto(d.NIVEL));
      t.setText("CURSO", Texto(d.CURSO));
      t.setText("NHORAS", Texto(d.NHORAS));
      t.setText("SESI", Texto(d.SESI));
      // A TIPO of 0 is written as empty text.
      t.setText("TIPO", d.TIPO ? std::string(1, d.TIPO) : std::string());
      t.setInt("NGRUPOS", d.NGRUPOS);
      t.setFloat("THORAS", d.THORAS);
      t.setText("GRUPOS", Texto(d.GRUPOS));
      t.setBool("PROFINDET", d.PROFINDET);
      for (int k = 0; k < MaxProfesAsig; ++k) {
        t.setText(Campo("PR", k), Texto(d.PR[k]));
        t.setText(Campo("NGR", k), std::to_string(d.NGR[k]));
        t.setText(Campo("GR", k), Texto(d.GR[k]));
      }
      t.post();
    }
  }
  t.first();
  t.enableControls();
}

void GuardarAsigDepart(DbfCursor& t, int id) {
  if (!AsigDeparts || !t.isOpen() || id < 0 || id >= MaxAsigDepart) return;
  // A new row nothing was typed into ("." from its handler) stays out;
  // any other subject, "-" included, is kept as typed.
  const std::string asig = t.text("ASIG");
  if (asig == ".") return;
  TAsigDepart& d = AsigDeparts[id];
  // The record is emptied first, so a teacher slot whose text names no teacher keeps IndPR as
  // SinValor and NGR and GR as zero.
  VaciarAsigDepart(d);
  d.Id = id;
  FilaAsigDepart[id] = Numero(t, "N");
  d.MARCA = t.asBool("MARCA");
  CopiarTexto(d.DEPART, t.text("DEPART"));
  CopiarTexto(d.ASIG, asig);
  d.IndNombreAsig = BuscarNombreAsig(d.ASIG, -1);
  CopiarTexto(d.NIVEL, t.text("NIVEL"));
  CopiarTexto(d.CURSO, t.text("CURSO"));
  CopiarTexto(d.NHORAS, t.text("NHORAS"));
  CopiarTexto(d.SESI, t.text("SESI"));
  const std::string tipo = t.text("TIPO");
  d.TIPO = tipo.empty() ? 0 : tipo[0];
  d.NGRUPOS = t.asInt("NGRUPOS");
  // A THORAS that does not fit the integer range is stored as 0.
  d.THORAS = static_cast<int>(platform::wholeNumberInRange(t.asFloat("THORAS"), INT_MIN, INT_MAX).value_or(0));
  CopiarTexto(d.GRUPOS, t.text("GRUPOS"));
  d.PROFINDET = t.asBool("PROFINDET");
  for (int k = 0; k < MaxProfesAsig; ++k) {
    CopiarTexto(d.PR[k], t.text(Campo("PR", k)));
    // The lookup's table size is set to the teacher count before each search.
    NumTablaBusqueda = &NumProfesores;
    const int p = d.PR[k][0] ? BuscarPorAbrev(Profesores, d.PR[k], -1) : SinValor;
    if (p == SinValor) continue;
    d.IndPR[k] = p;
    d.NGR[k] = Numero(t, Campo("NGR", k));
    CopiarTexto(d.GR[k], t.text(Campo("GR", k)));
  }
  // The count grows to one past the highest id stored: storing id 7 into a count of 3 makes it 8.
  if (NumAsigDepart <= id) NumAsigDepart = id + 1;
}

void GuardarAsigDeparts() {
  if (!database::ModuloDatos || !AsigDeparts) return;
  DbfCursor& t = database::ModuloDatos->TablaAsigDepart;
  if (!t.isOpen()) t.open();
  TerminarEdicion(t);
  const platform::DbfBookmark marca = t.bookmark();
  // Every record is emptied before reading, so a row deleted from the table also disappears from
  // memory.
  for (int i = 0; i < MaxAsigDepart; ++i) VaciarAsigDepart(AsigDeparts[i]);
  t.disableControls();
  const bool filtrada = t.filtered();
  // The department filter is lifted so that the rows of every department are read, not only those
  // shown.
  t.setFiltered(false);
  NumAsigDepart = 0;
  dataentry::RecorrerFilas(t, [&] { GuardarAsigDepart(t, t.asInt("ID")); });
  t.setFiltered(filtrada);
  if (!marca.isNull()) t.gotoBookmark(marca);
  t.enableControls();
}

platform::DbfFilter FiltroDepartamento(const std::string& dep) {
  return platform::DbfFilter::equals("DEPART", platform::DbfValue(dep));
}

double CalcularTotalesDepart(DbfCursor& t) {
  if (!t.isOpen()) return 0;
  TerminarEdicion(t);
  const platform::DbfBookmark marca = t.bookmark();
  t.disableControls();
  double total = 0;
  dataentry::RecorrerFilas(t, [&] {
    // The converted NHORAS is halved; a converted value of 4 with NGRUPOS 3 gives THORAS 6.
    const double horas = ConvertirHora(t.text("NHORAS").c_str()) * 0.5;
    t.edit();
    t.setFloat("THORAS", t.asInt("NGRUPOS") * horas);
    if (!t.post()) t.cancel();
    // The total reads the field back, so a row whose post failed adds its old value.
    total += t.asFloat("THORAS");
  });
  if (!marca.isNull()) t.gotoBookmark(marca);
  t.enableControls();
  return total;
}

int ContarProfesoresDepart(const std::string& dep) {
  if (!database::ModuloDatos) return 0;
  // A separate cursor on prof.dbf leaves the working tables' positions untouched.
  DbfCursor prof{database::ModuloDatos->Database, "prof.dbf"};
  prof.open();
  int n = 0;
  for (prof.first(); !prof.eof(); prof.next())
    if (prof.text("DEPART") == dep) ++n;
  prof.close();
  return n;
}

void MarcarLineasDepart(DbfCursor& t, bool marca) {
  if (!t.isOpen()) return;
  TerminarEdicion(t);
  dataentry::RecorrerFilas(t, [&] {
    t.edit();
    t.setBool("MARCA", marca);
    // Memory takes the row only when the post succeeded.
    if (t.post()) GuardarAsigDepart(t, t.asInt("ID"));
    else t.cancel();
  });
  t.first();
}

}  // namespace interchange
