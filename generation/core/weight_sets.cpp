/*
 * Keeps the weight sets of confgen.DBF. The five weights are read and written through the parallel
 * tables Campos and Componentes, so field i always holds component i of TPesos. A missing table is
 * created with the default set followed by the wizard presets. Rows are found by their weights
 * alone, and a failed search leaves the first row current so that BuscarOAnadirConjunto can
 * append.
 */
#include "generation/core/weight_sets.h"

#include <algorithm>

#include "platform/core/codepage.h"
#include "platform/core/dbf_table.h"
#include "services/generation_weights.h"

namespace generation {

namespace {

// The order must match Componentes entry by entry, and the loops over 5 rely on both having five
// entries.
const char* const Campos[] = {"HUECOS", "PROHIB", "PREFER", "ALTER", "PONDER"};

// i must be 0..4. The result points into p, so it is valid only while p lives.
int* Componentes(TPesos& p, int i) {
  int* c[] = {&p.Huecos, &p.Prohib, &p.Prefer, &p.Alter, &p.Ponder};
  return c[i];
}

void EscribirFila(platform::DbfCursor& t, const TConjuntoPesos& c) {
  t.setText("DESCRIP", c.Descripcion);
  // A copy is taken because Componentes needs a non-const TPesos.
  TPesos p = c.Pesos;
  for (int i = 0; i < 5; ++i) t.setInt(Campos[i], *Componentes(p, i));
}

// This text is shared by RBMedia2 and RBAlta, whose descriptions differ only in the weights
// appended to it.
const char* const DescripcionMedia2 =
    "Mínimo de huecos intentando respetar las prohibiciones y teniendo en cuenta las preferencias con "
    "alternancia y ponderación";

}  // namespace

TPesos PesosActuales() {
  return {shell::PesoHuecos, shell::PesoProhib, shell::PesoPrefer, shell::PesoAlter, shell::PesoPonder};
}

void FijarPesosActuales(const TPesos& p) {
  shell::PesoHuecos = p.Huecos;
  shell::PesoProhib = p.Prohib;
  shell::PesoPrefer = p.Prefer;
  shell::PesoAlter = p.Alter;
  shell::PesoPonder = p.Ponder;
}

std::vector<platform::DbfField> CamposConfGen() {
  std::vector<platform::DbfField> f = {platform::charField("DESCRIP", 200)};
  // Each weight is a numeric field of width 3 with no decimals, enough for 0..100.
  for (const char* c : Campos) f.push_back(platform::numericField(c, 3, 0));
  return f;
}

std::vector<TConjuntoPesos> ConjuntosIniciales() {
  std::vector<TConjuntoPesos> c = {
      {platform::utf8ToCp1252("Configuración por defecto (50,20,10,50,5)"), {50, 20, 10, 50, 5}}};
  for (const TPresetAsistente& p : PresetsAsistente()) c.push_back({p.Descripcion, p.Pesos});
  return c;
}

bool CrearConfGenSiFalta(platform::DbfDatabase& db) {
  if (db.tableExists(NombreTablaConfGen)) return false;
  // Written whole under another name and renamed: a failure never leaves a
  // confgen.DBF without its rows.
  const std::string provisional = "confgen_nuevo.DBF";
  db.createTable(provisional, CamposConfGen());
  {
    platform::DbfCursor t(db, provisional);
    t.open();
    for (const TConjuntoPesos& c : ConjuntosIniciales()) {
      t.append();
      EscribirFila(t, c);
      t.post();
    }
    t.close();
  }
  db.renameTable(provisional, NombreTablaConfGen);
  return true;
}

TPesos PesosDeFila(const platform::DbfCursor& t) {
  TPesos p;
  // Each value is clamped, so a stored 150 reads as 100 and -5 reads as 0, and an out-of-range row
  // can still match in-range weights.
  for (int i = 0; i < 5; ++i) *Componentes(p, i) = std::clamp(t.asInt(Campos[i]), 0, 100);
  return p;
}

bool IrAFilaConPesos(platform::DbfCursor& t, const TPesos& pesos) {
  for (t.first(); !t.eof(); t.next())
    if (PesosDeFila(t) == pesos) return true;
  // The loop leaves the cursor at the end, so the first row is made current again.
  t.first();
  return false;
}

void BuscarOAnadirConjunto(platform::DbfCursor& t, const TPesos& pesos, const std::string& descripcion) {
  // A row that is found is left as it is, and its description is not updated.
  if (IrAFilaConPesos(t, pesos)) return;
  t.append();
  EscribirFila(t, {descripcion, pesos});
  t.post();
}

const std::vector<TPresetAsistente>& PresetsAsistente() {
  // d appends the weights to the text and converts the result to code page 1252, for example
  // "Mínimo de huecos (100,0,0,0,0)".
  auto d = [](const std::string& texto, const char* pesos) { return platform::utf8ToCp1252(texto + " " + pesos); };
  // The table is built once on the first call, so the pointers PresetAsistente returns stay valid.
  static const std::vector<TPresetAsistente> t = {
      {"RBPrueba", 1, 0, 2, false, {100, 0, 0, 0, 0}, d("Mínimo de huecos", "(100,0,0,0,0)")},
      {"RBMedia1", 1, 0, 3, true, {100, 100, 0, 0, 0}, d("Mínimo de huecos y prohibiciones", "(100,100,0,0,0)")},
      {"RBMedia2", 0, 0, 4, true, {100, 80, 50, 100, 50}, d(DescripcionMedia2, "(100,80,50,100,50)")},
      {"RBAlta", 0, 0, 6, true, {100, 100, 25, 100, 25}, d(DescripcionMedia2, "(100,100,25,100,25)")},
  };
  return t;
}

const TPresetAsistente* PresetAsistente(const std::string& control) {
  for (const TPresetAsistente& p : PresetsAsistente())
    if (control == p.Control) return &p;
  return nullptr;
}

}  // namespace generation
