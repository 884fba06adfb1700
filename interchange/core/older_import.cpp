/*
 * Plans the program's older exchange tables, then writes them into the working tables. Planear
 * reads each present source table inside LeerTabla, so a table-layer error becomes a refusal. It
 * first checks the header count against the file with ComprobarFilasTabla, builds one planned row
 * per record through the given lambda, and checks capacity once all rows are read.
 * ImportarTablasAntiguas builds the complete plan before touching the interface or the
 * destination. Refusals therefore happen before anything is written.
 */
#include "interchange/core/older_import.h"

#include <cmath>
#include <string>

#include "model/records.h"
#include "model/tables.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"

namespace interchange {

namespace {

// Reads every row of a table of origen into a plan; nothing when the file is
// missing.
template <typename F>
void Planear(platform::DbfDatabase& origen, const char* fuente, const char* destino, size_t maximo,
             std::vector<TTablaTrabajo>& plan, F&& fila) {
  // An absent table adds nothing to the plan, so its working table is left as it was.
  if (!TablaPresente(origen, fuente)) return;
  TTablaTrabajo t{destino, {}};
  LeerTabla(origen, fuente, [&] {
    ComprobarFilasTabla(origen, fuente);
    platform::DbfCursor c(origen, fuente);
    c.open();
    int i = 0;
    // i counts from 0; source rows are reported as i + 1 in every message.
    for (c.first(); !c.eof(); c.next(), ++i) {
      TFilaTrabajo f;
      fila(c, i, f);
      t.filas.push_back(std::move(f));
    }
    c.close();
    return 0;
  });
  // Capacity is checked only after every row has been read and checked.
  ComprobarCapacidad(t.filas.size(), maximo, fuente);
  plan.push_back(std::move(t));
}

// The source's grid, or the empty grid when the source has none or it is blank.
std::string Cuadro(const platform::DbfCursor& c, const char* campo) {
  const std::string valor = c.hasField(campo) ? c.text(campo) : std::string();
  // A missing grid field and a blank grid both become the 200-dot empty grid.
  return valor.empty() ? CuadroVacio() : valor;
}

void Cuadros(const platform::DbfCursor& c, TFilaTrabajo& f, const char* tabla, int i) {
  // The grids carry their origin, so a grid longer than the working field is refused naming the
  // source cell.
  for (const char* campo : {"CUAD1", "CUAD2"}) f.Poner(campo, Cuadro(c, campo), TOrigenValor{tabla, i + 1, campo});
}

// A whole number of a numeric working field of six characters, not
// negative (students, hours a day); blank is 0.
long long Entero(const platform::DbfCursor& c, const char* tabla, int i, const char* campo) {
  // A blank field reads as 0; a negative value, a fraction or more than six digits is refused.
  return EnteroDeCampo(c, tabla, i + 1, campo, 0, 999999, TBlanco::Cero);
}

}  // namespace

std::vector<TTablaTrabajo> PlanImportacionAntigua(platform::DbfDatabase& origen) {
  std::vector<TTablaTrabajo> plan;
  Planear(origen, "ASIG", "asig.dbf", model::MaxLineasAsig, plan,
          [](platform::DbfCursor& c, int i, TFilaTrabajo& f) {
            // Subject lines are numbered 1, 2, 3 in N, with ID being the 0-based index.
            f.Poner("N", i + 1).Poner("ID", i);
            for (const char* campo : {"ASIG", "PROF", "GRUP"}) f.Copiar(campo, c, "ASIG", i + 1, campo);
            f.Copiar("AULA0", c, "ASIG", i + 1, "AULA").Poner("NALUM", 0);
            // Weekly hours go to a field of three characters; no hours
            // count as one.
            const long long h = EnteroDeCampo(c, "ASIG", i + 1, "NHORAS", 0, 999, TBlanco::Rechazar);
            f.Poner("NHORAS", h >= 1 ? h : 1);
            // With no hours the line gets one hour and the pattern "1"; the source pattern is then
            // not read or checked.
            f.Poner("SESI", h >= 1 ? PatronDeCampo(c, "ASIG", i + 1, "SESI", false) : std::string("1"));
            f.Copiar("TIPO", c, "ASIG", i + 1, "TIPO").Poner("NCON", ConexionDeCampo(c, "ASIG", i + 1, "NCON"));
            // The connection pattern counts '.' gaps toward the session limit; the plain pattern
            // does not.
            f.Poner("SESICON", PatronDeCampo(c, "ASIG", i + 1, "SESICON", true));
            // NCONFLEX is read only from sources that have the field; otherwise the row leaves it
            // unset.
            if (c.hasField("NCONFLEX")) f.Poner("NCONFLEX", ConexionDeCampo(c, "ASIG", i + 1, "NCONFLEX"));
            f.Copiar("EDIFICIO", c, "ASIG", i + 1, "EDIFICIO").Copiar("PREF", c, "ASIG", i + 1, "PREF");
            Cuadros(c, f, "ASIG", i);
          });
  Planear(origen, "NOMASG", "NomAsg.dbf", model::MaxNombresAsig, plan,
          [](platform::DbfCursor& c, int i, TFilaTrabajo& f) {
            f.Poner("N", i + 1).Poner("ID", i);
            for (const char* campo : {"NOMBRE", "ABREV", "ABREV8"}) f.Copiar(campo, c, "NOMASG", i + 1, campo);
            // The background colour comes from the row index, so names keep the colour of their
            // position.
            f.Poner("COLORFONDO", model::ObtenerColorConexion(i)).Poner("COLORFUENT", 0);
            f.Poner("ESTILOFOND", 5).Poner("POND", 1);
          });
  Planear(origen, "GRUP", "grup.DBF", model::MaxGrupos, plan, [](platform::DbfCursor& c, int i, TFilaTrabajo& f) {
    // Groups, teachers and rooms are numbered in steps of ten: the third row gets N = 30.
    f.Poner("N", 10LL * (i + 1)).Poner("ID", i);
    for (const char* campo : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}) f.Copiar(campo, c, "GRUP", i + 1, campo);
    f.Poner("MAXALUM", Entero(c, "GRUP", i, "MAXALUM")).Copiar("PREF", c, "GRUP", i + 1, "PREF");
    Cuadros(c, f, "GRUP", i);
    if (c.hasField("DESCRIP")) f.Copiar("DESCRIP", c, "GRUP", i + 1, "DESCRIP");
  });
  Planear(origen, "prof", "prof.dbf", model::MaxProfesores, plan,
          [](platform::DbfCursor& c, int i, TFilaTrabajo& f) {
            f.Poner("N", 10LL * (i + 1)).Poner("ID", i);
            // Messages name the table PROF even though the file is opened as "prof".
            for (const char* campo : {"ABREV", "NOMBRE", "DEPART"}) f.Copiar(campo, c, "PROF", i + 1, campo);
            const long long maximo = Entero(c, "PROF", i, "MAXHDIA");
            const long long minimo = Entero(c, "PROF", i, "MINHDIA");
            // A zero read as the daily maximum or minimum, including a blank field, becomes 5 or
            // 2.
            f.Poner("MAXHDIA", maximo == 0 ? 5 : maximo).Poner("MINHDIA", minimo == 0 ? 2 : minimo);
            f.Copiar("PREF", c, "PROF", i + 1, "PREF");
            Cuadros(c, f, "PROF", i);
          });
  Planear(origen, "aula", "aula.DBF", model::MaxAulas, plan, [](platform::DbfCursor& c, int i, TFilaTrabajo& f) {
    f.Poner("N", 10LL * (i + 1)).Poner("ID", i);
    for (const char* campo : {"ABREV", "NOMBRE", "EDIFICIO"}) f.Copiar(campo, c, "AULA", i + 1, campo);
    f.Poner("MAXALUM", Entero(c, "AULA", i, "MAXALUM")).Copiar("PREF", c, "AULA", i + 1, "PREF");
    Cuadros(c, f, "AULA", i);
  });
  return plan;
}

void ImportarTablasAntiguas(platform::DbfDatabase& origen, platform::DbfDatabase& destino) {
  // The plan is built, and may be refused, before the busy cursor and status text are shown.
  const std::vector<TTablaTrabajo> plan = PlanImportacionAntigua(origen);
  platform::ui().setBusyCursor(true);
  platform::ui().setStatusText(0, shell::TraducirTexto("SImportando", "Importando"));
  struct Restaurar {
    // The destructor clears the status text and the busy cursor however EscribirTablasTrabajo
    // ends, including when it throws.
    ~Restaurar() {
      platform::ui().setStatusText(0, "");
      platform::ui().setBusyCursor(false);
    }
  } restaurar;
  EscribirTablasTrabajo(destino, plan);
}

}  // namespace interchange
