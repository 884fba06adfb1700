#include "editors/core/bulk_addition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "model/tables.h"

namespace editors {

using platform::DbfCursor;

namespace {

bool ProfesorLibre(int i) { return model::Profesores && model::Profesores[i].Id == model::SinValor; }
bool AulaLibre(int i) { return model::Aulas && model::Aulas[i].Id == model::SinValor; }

// The fields of the variant from the current row of origen into the row
// being edited in destino; whole numbers lose their fractions.
void CopiarCampos(const DbfCursor& origen, DbfCursor& destino, const TVarianteAltas& v) {
  for (const std::string& c : v.camposTexto) destino.setText(c, origen.text(c));
  for (const std::string& c : v.camposEnteros) {
    if (origen.text(c).empty())
      destino.setNull(c);
    else
      destino.setInt(c, static_cast<int>(std::trunc(origen.asFloat(c))));
  }
}

std::set<std::string> Abreviaturas(DbfCursor& t) {
  std::set<std::string> s;
  const int f = t.fieldIndexChecked("ABREV");
  for (uint32_t fila : t.visibleRows()) s.insert(t.textAt(fila, f));
  return s;
}

}  // namespace

const TVarianteAltas& VarianteProfesores() {
  static const TVarianteAltas v{"PROF.DBF",
                                "PROFTEMP.DBF",
                                {"ABREV", "NOMBRE", "DEPART", "PREF", "CUAD1", "CUAD2"},
                                {"MAXHDIA", "MINHDIA"},
                                model::MaxProfesores,
                                ProfesorLibre};
  return v;
}

const TVarianteAltas& VarianteAulas() {
  static const TVarianteAltas v{"AULA.DBF",
                                "AULATEMP.DBF",
                                {"ABREV", "NOMBRE", "EDIFICIO", "PREF", "CUAD1", "CUAD2"},
                                {"MAXALUM"},
                                model::MaxAulas,
                                AulaLibre};
  return v;
}

void CopiarATemporal(DbfCursor& origen, DbfCursor& temp, const TVarianteAltas& v) {
  if (!temp.isOpen()) temp.open();
  if (!origen.isOpen()) origen.open();
  while (!temp.isEmpty()) {
    temp.first();
    if (!temp.remove()) break;
  }
  // In abbreviation order, whatever order the working table is shown in.
  std::vector<std::pair<std::string, uint32_t>> filas;
  for (uint32_t fila : origen.visibleRows()) {
    origen.gotoRow(fila);
    filas.emplace_back(origen.text("ABREV"), fila);
  }
  std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  int copiadas = 0;
  for (const auto& par : filas) {
    const uint32_t fila = par.second;
    if (copiadas >= v.capacidad) break;
    origen.gotoRow(fila);
    temp.append();
    CopiarCampos(origen, temp, v);
    if (temp.post()) ++copiadas;
  }
  temp.first();
}

void RejillaLibre(DbfCursor& fila) {
  fila.setText("CUAD1", std::string(200, '.'));
  fila.setText("CUAD2", std::string(200, '.'));
}

std::string AbrevNumerada(const std::string& prefijo, int h) {
  char numero[16];
  std::snprintf(numero, sizeof numero, "%02d", h);
  return prefijo + numero;
}

int AnadirBloque(platform::DbfDatabase& db, DbfCursor& temp, const TVarianteAltas& v, int cuantos,
                 const std::string& prefijoAbrev, const std::string& prefijoNombre) {
  if (cuantos < 1) return 0;
  DbfCursor destino(db, v.tabla);
  destino.open();
  const std::set<std::string> existentes = Abreviaturas(destino);
  destino.close();
  if (!temp.isOpen()) temp.open();
  std::set<std::string> enTrabajo = Abreviaturas(temp);
  // An abbreviation is compared as the field will hold it: a long prefix
  // cut to the field's width could make every number the same text.
  const size_t ancho = static_cast<size_t>(temp.fieldDef(temp.fieldIndexChecked("ABREV")).width);
  const int limite = static_cast<int>(existentes.size() + enTrabajo.size()) + cuantos + 2;
  int anadidas = 0;
  for (int k = 0; k < cuantos; ++k) {
    // The lowest number whose abbreviation neither table holds. (A number
    // taken in the working table is never handed out, also when its row
    // was deleted from the work table: the block row would overwrite it.)
    int h = 1;
    std::string candidata = AbrevNumerada(prefijoAbrev, h).substr(0, ancho);
    while ((existentes.count(candidata) || enTrabajo.count(candidata)) && h <= limite)
      candidata = AbrevNumerada(prefijoAbrev, ++h).substr(0, ancho);
    if (h > limite) break;
    temp.append();
    temp.setText("ABREV", candidata);
    temp.setText("NOMBRE", prefijoNombre + " " + std::to_string(h));
    RejillaLibre(temp);
    if (!temp.post()) {
      temp.cancel();
      break;
    }
    enTrabajo.insert(candidata);
    ++anadidas;
  }
  return anadidas;
}

TResultadoAltas ConfirmarAltas(platform::DbfDatabase& db, DbfCursor& temp, const TVarianteAltas& v) {
  TResultadoAltas r;
  if (!temp.isOpen()) temp.open();
  if (temp.state() != platform::DbfState::Browse && !temp.post()) temp.cancel();
  DbfCursor destino(db, v.tabla);
  destino.open();
  destino.setIndexName("ABREV");
  // One flag per slot of the model table: every new row gets a slot of its
  // own, however many are added.
  TReservas reservas(v.capacidad);
  for (uint32_t fila : temp.visibleRows()) {
    temp.gotoRow(fila);
    const std::string abrev = temp.text("ABREV");
    if (destino.findKey({abrev})) {
      destino.edit();
      ++r.cambiadas;
    } else {
      // A new row: only while the table has room and a slot is free. The
      // rows that find none are reported, and the edits of existing rows
      // after them are still written.
      const int filas = destino.recordCount();
      const int slot = filas < v.capacidad ? reservas.Reservar(v.libre) : -1;
      if (slot < 0) {
        r.noAnadidas.push_back(abrev);
        continue;
      }
      destino.append();
      destino.setInt("N", 10 * (filas + 1));
      destino.setInt("ID", slot);
      ++r.anadidas;
    }
    CopiarCampos(temp, destino, v);
    destino.post();
  }
  destino.close();
  temp.first();
  return r;
}

}  // namespace editors
