#pragma once
// The rules of group creation from a curriculum template: the group's
// subject list (the work table asigtemp.dbf) and the optional list loaded
// from a level and course of the template or from an existing group, the
// moves between them, and the writing of the group row into grup.DBF, its
// subject lines into asig.dbf (replacing those of a group that exists) and
// the subject names they need into Nomasg.dbf. Only the working tables are
// written; the data-entry frame stores them into memory afterwards.

#include <optional>
#include <string>
#include <vector>

#include "editors/core/record_slots.h"
#include "platform/core/dbf_cursor.h"

namespace database {
class TModuloDatos;
}

namespace editors {

// The abbreviation of a new group: the first character of the shift, the
// level, the course and the group letter, in that order (empty parts give
// nothing): M, ESO, 1, A give ME1A.
std::string AbreviaturaGrupo(const std::string& turno, const std::string& nivel, const std::string& curso,
                             const std::string& grupo);

// A subject of a level and course of the template.
struct TAsigPlantilla {
  std::string abrev, bloque, nhoras, sesiones;
  bool Comun() const { return bloque == "C"; }  // any other block is optional
};
// The subjects of a level and course (NIVCUR), in their display order N.
std::vector<TAsigPlantilla> AsignaturasDeCurso(platform::DbfDatabase& plantilla, const std::string& nivcur);
// A subject name of the template.
struct TNombrePlantilla {
  std::string abrev8, nombre, pond;
};
std::optional<TNombrePlantilla> NombreDePlantilla(platform::DbfDatabase& plantilla, const std::string& abrev);

// The optional list: rows filled from the first down, an empty
// abbreviation marking a free row. It shows at least 100 rows and grows
// past them, so no subject is ever left without a row.
struct TOptativa {
  std::string abrev, nombre;
};
class TListaOptativas {
 public:
  static constexpr int FilasMinimas = 100;
  int Filas() const { return std::max<int>(FilasMinimas, static_cast<int>(filas_.size())); }
  int Usadas() const { return static_cast<int>(filas_.size()); }
  // The row, empty beyond the used ones.
  TOptativa Fila(int fila) const;
  void Anadir(const std::string& abrev, const std::string& nombre) { filas_.push_back({abrev, nombre}); }
  // The rows below move up by one; the last used row becomes free.
  void Quitar(int fila);
  void Vaciar() { filas_.clear(); }

 private:
  std::vector<TOptativa> filas_;
};

// The dialog's state that outlives one command: the record slots handed
// out since the dialog opened, per model table.
struct TReservasGrupo {
  TReservas grupos, lineas, nombres;
  TReservasGrupo();
  void Vaciar();
};

class TCreacionGrupo {
 public:
  // Works on the data module's working tables (its TablaAsigTemp is the
  // group's list) and on the template tables of plantilla.
  TCreacionGrupo(database::TModuloDatos& m, platform::DbfDatabase& plantilla);

  TListaOptativas Optativas;
  TReservasGrupo Reservas;

  // Empties the group's list and the optional list.
  void VaciarListas();
  // Loads the lists for a group abbreviation: an existing group brings its
  // lines (in subject order) and, as optional, the subjects of nivcurEditado
  // it lacks; a new one brings the common subjects of nivcurCaja and, as
  // optional, the others. An empty abbreviation leaves the lists empty.
  void CargarGrupo(const std::string& abrev, const std::string& nivcurCaja, const std::string& nivcurEditado);
  // Moves an optional row into the group's list when the level and course
  // nivcur has that subject; true when moved.
  bool MoverAlGrupo(int fila, const std::string& nivcur);
  // Moves every optional row that can be moved.
  void MoverTodoAlGrupo(const std::string& nivcur);
  // Moves the group's current row back into the optional list (named from
  // the template, else from the working subject names); a row without a
  // subject stays. True when moved.
  bool DevolverAOptativas();
  // Moves every row with a subject back; rows without one stay.
  void DevolverTodo();

  // What a creation needs and finds of each kind of record slot.
  struct THuecos {
    int grupos = 0, lineas = 0, nombres = 0;
  };
  THuecos Necesarios(const std::string& abrev) const;
  THuecos Disponibles(const std::string& abrev) const;

  // Writes the group, its lines and the subject names they lack. When some
  // kind of slot runs short nothing is written and false is returned with
  // the message in error.
  struct TGrupoNuevo {
    std::string abrev, turno, nivel, curso, grupo;
  };
  bool CrearGrupo(const TGrupoNuevo& g, std::string& error);

  // Deletes the lines of a group (each frees its line record in memory
  // through the line table's delete rule).
  void BorrarLineasGrupo(const std::string& abrev);

 private:
  void CargarPlantilla(const std::string& nivcur, const std::string& abrev);
  void AnadirOptativa(const std::string& abrev);
  std::vector<int> IdsLineasGrupo(const std::string& abrev) const;
  bool GrupoExiste(const std::string& abrev) const;

  database::TModuloDatos& m_;
  platform::DbfDatabase& plantilla_;
};

}  // namespace editors
