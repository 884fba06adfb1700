/*
 * Builds the layouts (fields in creation order, plus index tags) of the working tables. The field
 * helpers fix the numeric widths: short integers take 6 positions, integers 11, and reals 10 with
 * 2 decimals. Several layouts append the availability grid after their own fields. The field names
 * and widths must match those that the fill and store code write and read, such as
 * "AULA0".."AULA4", "PR1".., "NCON".
 */
#include "database/core/working_schemas.h"

#include <initializer_list>

namespace database {

using platform::DbfField;
using platform::DbfIndexDef;

// ancho is the width in characters, and the record keeps that many for the field.
DbfField CampoTexto(const std::string& nombre, int ancho) {
  return platform::charField(nombre, ancho);
}
// Six positions hold a five-digit number with a sign, which is enough for the 29998 and 29999 that
// PROFN, GRUPN and AULAN can carry.
DbfField CampoEnteroCorto(const std::string& nombre) {
  return platform::numericField(nombre, 6, 0);
}
DbfField CampoEntero(const std::string& nombre) { return platform::numericField(nombre, 11, 0); }
// Ten positions with two decimals: at most seven digits before the point, for example 1234567.89.
DbfField CampoReal(const std::string& nombre) { return platform::numericField(nombre, 10, 2); }
DbfField CampoLogico(const std::string& nombre) { return platform::logicalField(nombre); }

namespace {

// Ascending tags named like their fields, in the order given.
std::vector<DbfIndexDef> Tags(std::initializer_list<const char*> campos) {
  std::vector<DbfIndexDef> t;
  for (const char* c : campos) t.push_back(platform::indexOn(c));
  return t;
}

// The availability grid split over two text fields.
void AnadirCuadro(std::vector<DbfField>& c) {
  // The two 200-character fields give 400 cells. EscribirCondicionesLinea writes the first 200
  // characters of a grid into CUAD1 and the rest into CUAD2.
  c.push_back(CampoTexto("CUAD1", 200));
  c.push_back(CampoTexto("CUAD2", 200));
}

}  // namespace

// The colour fields are text of width 10; a colour below 16777215, written with std::to_string,
// needs at most 8 of those characters.
TEsquemaTabla EsquemaNomAsg() {
  return {{CampoEnteroCorto("N"), CampoEnteroCorto("N2"), CampoEnteroCorto("ID"),
           CampoTexto("ABREV", 10), CampoTexto("ABREV8", 10), CampoTexto("NOMBRE", 80),
           CampoEnteroCorto("POND"), CampoEnteroCorto("ACTIV"), CampoTexto("DENIVEL", 5),
           CampoTexto("DECURSO", 3), CampoTexto("COLORFUENT", 10), CampoTexto("COLORFONDO", 10),
           CampoEnteroCorto("ESTILOFOND")},
          Tags({"N", "N2", "ABREV", "ABREV8", "NOMBRE", "DENIVEL", "DECURSO", "POND", "ACTIV"})};
}

// The widths follow what LlenarTablaAsig writes. NCON and NCONFLEX take the three digits of "%03d"
// (001..999). NIVELCON takes 1..20, and TIPO and EDIFICIO take one character each.
TEsquemaTabla EsquemaAsig() {
  TEsquemaTabla e;
  e.campos = {CampoEnteroCorto("N"), CampoEnteroCorto("N2"), CampoEnteroCorto("ID"),
              CampoTexto("ASIG", 10), CampoTexto("GRUP", 10), CampoTexto("PROF", 10)};
  // These five names must stay the same as CamposAula in line_tables.cpp, which has MaxAulasLinea
  // entries.
  for (const char* a : {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"})
    e.campos.push_back(CampoTexto(a, 10));
  for (DbfField f : {CampoTexto("ACTIV", 10), CampoTexto("NALUM", 4), CampoTexto("NHORAS", 3),
                     CampoTexto("SESI", 28), CampoTexto("TIPO", 1), CampoTexto("NCON", 3),
                     CampoTexto("SESICON", 28), CampoTexto("NCONFLEX", 3),
                     CampoTexto("NIVELCON", 2), CampoTexto("EDIFICIO", 1), CampoTexto("PREF", 80),
                     CampoEnteroCorto("PROFN"), CampoEnteroCorto("GRUPN"),
                     CampoEnteroCorto("AULAN")})
    e.campos.push_back(f);
  AnadirCuadro(e.campos);
  // Only the fields a user can order by get a tag. NALUM, NHORAS, SESI, TIPO, SESICON, PREF and
  // the grid get none.
  e.indices = Tags({"N", "N2", "ID", "ASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3",
                    "AULA4", "ACTIV", "NCON", "NCONFLEX", "NIVELCON", "EDIFICIO", "PROFN",
                    "GRUPN", "AULAN"});
  return e;
}

TEsquemaTabla EsquemaProf() {
  TEsquemaTabla e{{CampoEnteroCorto("N"), CampoEnteroCorto("ID"), CampoTexto("NOMBRE", 80),
                   CampoTexto("ABREV", 10), CampoEnteroCorto("MAXHDIA"),
                   CampoEnteroCorto("MINHDIA"), CampoTexto("DEPART", 40), CampoTexto("PREF", 80)},
                  Tags({"N", "NOMBRE", "ABREV", "DEPART"})};
  AnadirCuadro(e.campos);
  return e;
}

TEsquemaTabla EsquemaGrup() {
  TEsquemaTabla e{{CampoEnteroCorto("N"), CampoEnteroCorto("ID"), CampoTexto("ABREV", 10),
                   CampoTexto("TURNO", 1), CampoTexto("NIVEL", 5), CampoTexto("CURSO", 3),
                   CampoTexto("GRUPO", 1), CampoEnteroCorto("MAXALUM"), CampoTexto("DESCRIP", 80),
                   CampoTexto("TUTOR", 10), CampoTexto("PREF", 80)},
                  Tags({"N", "ABREV"})};
  AnadirCuadro(e.campos);
  // BANDAH comes after CUAD1 and CUAD2, so it is the table's last field.
  e.campos.push_back(CampoTexto("BANDAH", 1));
  // The tag key joins the four fixed-width texts, so rows sort by shift, then level, then course,
  // then group letter.
  e.indices.push_back(platform::expressionIndex("TNCG", "TURNO+NIVEL+CURSO+GRUPO"));
  return e;
}

TEsquemaTabla EsquemaAula() {
  TEsquemaTabla e{{CampoEnteroCorto("N"), CampoEnteroCorto("ID"), CampoTexto("ABREV", 10),
                   CampoTexto("NOMBRE", 80), CampoEnteroCorto("MAXALUM"),
                   CampoTexto("EDIFICIO", 1), CampoTexto("PREF", 80)},
                  Tags({"N", "ABREV", "NOMBRE", "EDIFICIO"})};
  AnadirCuadro(e.campos);
  return e;
}

TEsquemaTabla EsquemaSTOcup() {
  return {{CampoEnteroCorto("N"), CampoEnteroCorto("ID"), CampoTexto("OCUP", 4),
           CampoTexto("ABREV", 10), CampoTexto("NOMBRE", 80)},
          Tags({"N", "ABREV", "NOMBRE", "OCUP"})};
}

// ABREV is 4 wide, but LlenarTablaConex writes three digits. That function selects this "ABREV"
// tag and uses findKey on it to skip a number that already has a row.
TEsquemaTabla EsquemaConex() {
  return {{CampoTexto("ABREV", 4), CampoTexto("COLORFUENT", 10), CampoTexto("COLORFONDO", 10),
           CampoEnteroCorto("ESTILOFOND")},
          Tags({"ABREV"})};
}

TEsquemaTabla EsquemaAsigProf() {
  TEsquemaTabla e{{CampoEnteroCorto("N"), CampoEnteroCorto("N2"), CampoEnteroCorto("ID"),
                   CampoTexto("ASIG", 10), CampoTexto("NIVEL", 5), CampoTexto("CURSO", 3)},
                  Tags({"N", "N2", "ASIG", "NIVEL", "CURSO"})};
  // The loop bound 10 limits the PRk/NGRk names that LlenarTablaAsigProf and CopiarAsigProf form
  // up to MaxProfesAsig. NGRk has 2 characters, so it holds at most 99.
  for (int k = 1; k <= 10; ++k) {
    e.campos.push_back(CampoTexto("PR" + std::to_string(k), 10));
    e.campos.push_back(CampoTexto("NGR" + std::to_string(k), 2));
  }
  return e;
}

TEsquemaTabla EsquemaTextoCel() { return {{CampoTexto("TEXTO", 25)}, Tags({"TEXTO"})}; }

TEsquemaTabla EsquemaDepart() {
  return {{CampoTexto("DEP", 40), CampoEnteroCorto("NPROFES"), CampoReal("THORAS"),
           CampoTexto("CLAVE", 20)},
          Tags({"DEP"})};
}

TEsquemaTabla EsquemaAsigDepart() {
  TEsquemaTabla e{{CampoEnteroCorto("N"), CampoEnteroCorto("N2"), CampoEnteroCorto("ID"),
                   CampoTexto("DEPART", 40), CampoLogico("MARCA"), CampoTexto("ASIG", 10),
                   CampoTexto("NIVEL", 5), CampoTexto("CURSO", 3), CampoTexto("NHORAS", 3),
                   CampoTexto("SESI", 28), CampoTexto("TIPO", 1), CampoEnteroCorto("NGRUPOS"),
                   CampoReal("THORAS"), CampoTexto("GRUPOS", 40), CampoLogico("PROFINDET")},
                  Tags({"N", "N2", "DEPART", "ASIG", "NIVEL", "CURSO"})};
  // Each teacher slot has a third field here: GRk, 20 characters for group text.
  for (int k = 1; k <= 10; ++k) {
    e.campos.push_back(CampoTexto("PR" + std::to_string(k), 10));
    e.campos.push_back(CampoTexto("NGR" + std::to_string(k), 2));
    e.campos.push_back(CampoTexto("GR" + std::to_string(k), 20));
  }
  return e;
}

TEsquemaTabla EsquemaAsigImport() {
  return {{CampoEnteroCorto("N"), CampoTexto("ASIG", 10), CampoTexto("GRUP", 10),
           CampoTexto("PROF", 10), CampoTexto("AULA", 10), CampoTexto("NALUM", 4),
           CampoTexto("NHORAS", 3), CampoTexto("SESI", 28), CampoTexto("TIPO", 1),
           CampoTexto("NCON", 3), CampoTexto("SESICON", 28), CampoTexto("TIPOCON", 1),
           CampoTexto("NIVELCON", 2), CampoTexto("EDIFICIO", 1), CampoTexto("PREF", 80)},
          Tags({"N", "ASIG", "GRUP", "PROF", "AULA", "NCON", "EDIFICIO"})};
}

// There are no tags, so the rows stay in the order they were appended.
TEsquemaTabla EsquemaErrores() {
  return {{CampoTexto("TEXTO", 100), CampoTexto("TABLA", 20), CampoEnteroCorto("LINEA"),
           CampoEnteroCorto("ITEM")},
          {}};
}

TEsquemaTabla EsquemaInciden() {
  return {{CampoEntero("NASIG"), CampoTexto("TEXTO", 200)}, Tags({"NASIG"})};
}

TEsquemaTabla EsquemaSoluc() {
  return {{CampoTexto("ASIG", 10), CampoTexto("PROF", 10), CampoTexto("CODGRUPO", 10),
           CampoTexto("TURNO", 1), CampoTexto("NIVEL", 5), CampoTexto("CURSO", 3),
           CampoTexto("GRUPO", 1), CampoTexto("AULA", 10), CampoTexto("TAREA", 10),
           CampoEnteroCorto("DIA"), CampoReal("HORA"), CampoReal("SESIONES"),
           CampoTexto("NALUM", 4), CampoTexto("MARCO", 1)},
          Tags({"ASIG", "PROF"})};
}

TEsquemaTabla EsquemaListaSesiones() {
  return {{CampoEnteroCorto("POSICION"), CampoEnteroCorto("NUM"), CampoTexto("ASIG", 10),
           CampoTexto("ASIGL", 10), CampoTexto("PROF", 10), CampoTexto("PROFR", 10),
           CampoTexto("GRUP", 10), CampoTexto("GRUPR", 10), CampoTexto("AULA", 10),
           CampoTexto("AULAR", 10), CampoTexto("SESION", 3), CampoTexto("TIPO", 1),
           CampoTexto("CON", 3), CampoTexto("CONFLEX", 3), CampoTexto("NIVELCON", 2),
           CampoTexto("DIAHORA", 15)},
          // NIVELCON's tag comes before CONFLEX's, unlike the fields.
          Tags({"POSICION", "NUM", "ASIG", "ASIGL", "PROF", "PROFR", "GRUP", "GRUPR", "AULA",
                "AULAR", "SESION", "TIPO", "CON", "NIVELCON", "CONFLEX", "DIAHORA"})};
}

TEsquemaTabla EsquemaInfoProf() {
  TEsquemaTabla e{{CampoEnteroCorto("NUM"), CampoTexto("PROF", 10), CampoTexto("NOMPROF", 80),
                   CampoReal("PUESTAS"), CampoReal("SINPONER"), CampoReal("HUECOS"),
                   CampoReal("PERMANEN"), CampoReal("HDISPEXT"), CampoTexto("MAXMIN", 10)},
                  Tags({"NUM", "PROF", "NOMPROF"})};
  // The six measure columns are tagged through indexOn with its second argument set to true,
  // unlike the tags that Tags builds.
  for (const char* c : {"PUESTAS", "SINPONER", "HUECOS", "PERMANEN", "HDISPEXT", "MAXMIN"})
    e.indices.push_back(platform::indexOn(c, true));
  return e;
}

// Holds one-character cells for 7 days by 20 hours, 140 fields in all. Each field name is the day
// letter followed by the hour.
TEsquemaTabla EsquemaDisponibles(bool aulas) {
  const char* abrev = aulas ? "AULA" : "PROF";
  const char* nombre = aulas ? "NOMAULA" : "NOMPROF";
  TEsquemaTabla e{{CampoEnteroCorto("NUM"), CampoTexto(abrev, 10), CampoTexto(nombre, 80)},
                  Tags({"NUM", abrev, nombre})};
  static const char kDias[] = "LMXJVSD";
  for (int d = 0; d < 7; ++d)
    for (int h = 1; h <= 20; ++h) {
      // For example, d = 2 and h = 3 give kDias[2] followed by "3", that is "X3".
      const std::string campo = std::string(1, kDias[d]) + std::to_string(h);
      e.campos.push_back(CampoTexto(campo, 1));
      // Only Monday to Friday, hours 1 to 8, are sortable.
      if (d < 5 && h <= 8) e.indices.push_back(platform::indexOn(campo, true));
    }
  return e;
}

}  // namespace database
