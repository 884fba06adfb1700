/*
 * Builds the subject lines of the organiser import and writes them, together with the names and
 * resources planned from the exchange tables, into the destination. When TIPGRUP exists, it reads
 * TIPGRUP, GRUPOST, ASIGCURT and CONEX and numbers the connections. It then crosses each type with
 * its groups to make one line per distinct group, subject and division. All reading and checking
 * comes first, and ComprobarTextosPlan and the width checks can throw TImportacionRechazada. Only
 * after that are the NCON numbers written back into CONEX and the working tables written to the
 * destination.
 */
#include "interchange/core/organiser_import.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "interchange/core/exchange_import.h"
#include "interchange/core/import_rows.h"
#include "model/records.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"
#include "platform/core/numbers.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"

namespace interchange {

namespace {

// Sorted connections past this count keep the NCON text read from the file, and they are not
// written back.
inline constexpr int MaxConexionesNumeradas = 999;
inline constexpr int EntradasGrupo = 20;
inline constexpr long long MaxHorasLinea = 999;

struct TGrupoOrganizador {
  std::string abrev, clave, nivel, curso;
  int fila;  // 1-based, for the message
};

struct TAsigCurso {
  std::string nivel, curso, asig;
  int fila;  // 1-based, for the message
};

struct TEntrada {
  std::string asig, con, div;
  int k;  // the entry's number: its subject is field "ASIG" + k
};

struct TTipoGrupo {
  std::string tncg, tnc;
  std::vector<TEntrada> entradas;
  int fila;  // 1-based, for the message
};

struct TConexion {
  std::string clave;
  std::string ncon;  // after numbering
  bool numerada = false;
  // The cursor row that gotoRow returns to when the new number is written into CONEX.
  uint32_t fila = 0;  // physical position
  int numeroFila = 0;  // 1-based, for the message
};

void ExigirTabla(platform::DbfDatabase& db, const char* tabla) {
  if (db.tableExists(tabla)) return;
  throw TImportacionRechazada(shell::FormatearTexto(
      shell::TraducirTexto("SImportarFaltaTabla", "Falta la tabla %s."), "Falta la tabla %s.", {std::string(tabla)}));
}

// Requires the table and visits every row, passing a 0-based index; callers add 1 so that messages
// show 1-based rows.
template <typename F>
void Recorrer(platform::DbfDatabase& db, const char* tabla, F&& fila) {
  ExigirTabla(db, tabla);
  LeerTabla(db, tabla, [&] {
    ComprobarFilasTabla(db, tabla);
    platform::DbfCursor c(db, tabla);
    c.open();
    int i = 0;
    for (c.first(); !c.eof(); c.next()) fila(c, i++);
    c.close();
    return 0;
  });
}

std::string Campo(const char* prefijo, int k) { return prefijo + std::to_string(k); }

}  // namespace

// Example: horas 5 and numDias 5 give "11111". Horas 5 and numDias 3 give "22" plus "1", which is
// "221". Horas 30 gives 14 '2's. When wholeNumberInRange yields no value, n is 0 and the pattern
// is empty.
std::string PatronOrganizador(double horas, int numDias) {
  // More than 28 hours fill both kinds of pattern text whole.
  const std::optional<long long> entero = platform::wholeNumberInRange(std::min(horas, 1000.0), 0, 1000);
  const long long n = entero.value_or(0);
  if (n <= 0) return {};
  // Compares the days with the unclamped hours, while the length uses the clamped n.
  if (numDias >= horas) return std::string(static_cast<size_t>(std::min<long long>(n, 14)), '1');
  std::string patron(static_cast<size_t>(std::min<long long>(n / 2, 14)), '2');
  if (n % 2) patron += '1';
  return patron;
}

void ImportarOrganizadorGrupos(platform::DbfDatabase& vtemp, platform::DbfDatabase& destino, int numDias) {
  std::vector<TTablaTrabajo> plan = PlanNombresRecursos(vtemp);
  std::vector<TConexion> conexiones;
  const bool hayTipos = vtemp.tableExists("TIPGRUP");
  if (hayTipos) {
    std::vector<TTipoGrupo> tipos;
    Recorrer(vtemp, "TIPGRUP", [&](platform::DbfCursor& c, int i) {
      TTipoGrupo t{c.text("TNCG"), c.text("TNC"), {}, i + 1};
      for (int k = 1; k <= EntradasGrupo; ++k)
        t.entradas.push_back({c.text(Campo("ASIG", k)), c.text(Campo("CON", k)), c.text(Campo("DIV", k)), k});
      tipos.push_back(std::move(t));
    });
    std::vector<TGrupoOrganizador> grupos;
    Recorrer(vtemp, "GRUPOST", [&](platform::DbfCursor& c, int i) {
      // The key joins TURNO, NIVEL, CURSO and GRUPO, and it is matched against a type's TNCG.
      grupos.push_back({c.text("ABREV"), c.text("TURNO") + c.text("NIVEL") + c.text("CURSO") + c.text("GRUPO"),
                        c.text("NIVEL"), c.text("CURSO"), i + 1});
    });
    std::vector<TAsigCurso> cursos;
    std::vector<std::string> horasTexto;
    // HORAS is read as a number only where a line uses it, as the lines are
    // planned; the cursor stays open meanwhile for the message's value.
    ExigirTabla(vtemp, "ASIGCURT");
    platform::DbfCursor asigCurt(vtemp, "ASIGCURT");
    std::vector<uint32_t> filasAsigCurt;
    LeerTabla(vtemp, "ASIGCURT", [&] {
      ComprobarFilasTabla(vtemp, "ASIGCURT");
      asigCurt.open();
      asigCurt.fieldIndexChecked("HORAS");
      int i = 0;
      for (asigCurt.first(); !asigCurt.eof(); asigCurt.next()) {
        cursos.push_back({asigCurt.text("NIVEL"), asigCurt.text("CURSO"), asigCurt.text("ASIG"), ++i});
        filasAsigCurt.push_back(static_cast<uint32_t>(asigCurt.currentRow()));
      }
      return 0;
    });
    int anchoNcon = 0;
    Recorrer(vtemp, "CONEX", [&](platform::DbfCursor& c, int i) {
      // Every row sets the same width, which ComprobarCabe later uses for the new numbers.
      anchoNcon = c.fieldDef(c.fieldIndexChecked("NCON")).width;
      conexiones.push_back({c.text("TNCCON"), c.text("NCON"), false, static_cast<uint32_t>(c.currentRow()), i + 1});
    });

    // Number the connections in key order (byte order, ties in file order).
    std::vector<TConexion*> orden;
    for (TConexion& x : conexiones) orden.push_back(&x);
    // Example: keys "A", "@" and "B" sort to "@", "A", "B" and get "0", "1" and "2", because "@"
    // does not advance the counter. Two equal keys get consecutive numbers.
    std::stable_sort(orden.begin(), orden.end(),
                     [](const TConexion* a, const TConexion* b) { return a->clave < b->clave; });
    int contador = 0;
    for (TConexion* x : orden) {
      if (x->clave != "@") ++contador;
      // Stops at the first connection that would be number 1000, leaving it and the rest with
      // numerada false.
      if (contador > MaxConexionesNumeradas) break;
      x->ncon = std::to_string(contador);
      x->numerada = true;
    }
    // The numbers go back into CONEX: one its NCON cannot hold whole would
    // be cut there into another connection's number.
    for (const TConexion& x : conexiones)
      if (x.numerada) ComprobarCabe(x.ncon, anchoNcon, "CONEX", x.numeroFila, "NCON");
    // Searches in sorted order, so for a repeated key it finds the copy with the lowest number.
    auto buscarConexion = [&](const std::string& clave) -> const TConexion* {
      for (const TConexion* x : orden)
        if (x->clave == clave) return x;
      return nullptr;
    };

    TTablaTrabajo lineas{"asig.dbf", {}};
    std::set<std::string> combinaciones;
    for (const TTipoGrupo& t : tipos)
      for (const TGrupoOrganizador& g : grupos) {
        if (g.clave != t.tncg) continue;
        for (const TEntrada& e : t.entradas) {
          if (e.asig.empty()) continue;
          // Compared case-insensitively, so a later type or group giving the same group, subject
          // and division adds no second line.
          const std::string combinacion = platform::cp1252ToUpper(g.clave + e.asig + e.div);
          if (!combinaciones.insert(combinacion).second) continue;
          // N counts from 1 and ID from 0, both in creation order.
          const int m = static_cast<int>(lineas.filas.size());
          TFilaTrabajo f;
          f.Poner("N", m + 1).Poner("ID", m).Poner("PROF", "");
          f.Poner("ASIG", e.asig, TOrigenValor{"TIPGRUP", t.fila, Campo("ASIG", e.k)});
          f.Poner("GRUP", g.abrev, TOrigenValor{"GRUPOST", g.fila, "ABREV"});
          f.Poner("AULA0", "").Poner("NALUM", 0);
          // Only the first ASIGCURT row with the group's level and course and this subject
          // supplies the hours. Without such a row the line gets no NHORAS, SESI or connection.
          for (size_t j = 0; j < cursos.size(); ++j) {
            const TAsigCurso& ac = cursos[j];
            if (ac.nivel != g.nivel || ac.curso != g.curso || ac.asig != e.asig) continue;
            asigCurt.gotoRow(filasAsigCurt[j]);
            // The hours go as written to a field of three characters.
            const double horas =
                NumeroEnRango(asigCurt, "ASIGCURT", ac.fila, "HORAS", 0, MaxHorasLinea, TBlanco::Rechazar);
            const std::string nhoras = TextoNumero(horas);
            if (nhoras.size() > 3) RechazarNoCabe("ASIGCURT", ac.fila, "HORAS", nhoras, 3);
            const std::string patron = PatronOrganizador(horas, numDias);
            f.Poner("NHORAS", nhoras).Poner("SESI", patron);
            if (!e.con.empty())
              if (const TConexion* x = buscarConexion(t.tnc + e.con)) f.Poner("NCON", x->ncon).Poner("SESICON", patron);
            break;
          }
          lineas.filas.push_back(std::move(f));
        }
      }
    asigCurt.close();
    // Checked once, after every line has been planned.
    ComprobarCapacidad(lineas.filas.size(), model::MaxLineasAsig, "ASIG");
    plan.push_back(std::move(lineas));
  }

  // A text that a working field would cut refuses the import before the
  // connections are numbered and anything is written.
  ComprobarTextosPlan(destino, plan);
  platform::ui().setStatusText(0, shell::TraducirTexto("SImportando", "Importando"));
  platform::ui().setBusyCursor(true);
  // Its destructor clears the status text and busy cursor even when a later write throws.
  struct Restaurar {
    ~Restaurar() {
      platform::ui().setStatusText(0, "");
      platform::ui().setBusyCursor(false);
    }
  } restaurar;
  if (hayTipos) {
    platform::DbfCursor conex(vtemp, "CONEX");
    conex.open();
    // Only numbered connections are written, each at its recorded physical row.
    for (const TConexion& x : conexiones) {
      if (!x.numerada) continue;
      conex.gotoRow(x.fila);
      conex.edit();
      conex.setText(conex.fieldIndexChecked("NCON"), x.ncon);
      conex.post();
    }
    conex.close();
  }
  // The working tables are written last, after CONEX holds the numbers that the lines' NCON refers
  // to.
  EscribirTablasTrabajo(destino, plan);
}

}  // namespace interchange
