#pragma once
// A copy of what placing and preparing the data write beside the session
// records, for putting it back: the occupancy of every entity in use, the use
// counters of the teacher-subject rows, the derived line records and the
// connection grids. A rebuild that fails puts them back (a preparation that
// fails empties or releases them, and lays the grids out anew, over the
// other unit when half-hour mode was switched: the old sessions' grid cells
// are the old grids'), and so does a structure edit the user cancels.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/records.h"

namespace model {

class InstantaneaOcupacion {
 public:
  // False on lack of memory for the copy.
  bool Tomar();
  void Restaurar();
  // The bytes of storage the snapshots have allocated in this process, in
  // all: it grows only when a snapshot needs more than those given back
  // before it hold.
  static std::size_t MemoriaAsignada();

 private:
  // What a copy holds. Storage given back is taken again only by a copy of
  // the same kind: the kinds' sizes differ by orders of magnitude (15 MB of
  // occupancy at the format's limit, half a megabyte of line records), and
  // a copy that took another kind's block left the copy of that kind after
  // it to allocate its own afresh, and fault it in page by page.
  enum class Clase : uint8_t { Ocupacion, Usos, LineasAux, Celdas };

  // Plain records copied aside, in storage that is not cleared first. The
  // storage outlives the snapshot (MemoriaGuardada): a school at the
  // format's limit copies 15 MB of occupancy, which the C library would
  // give back to the system when freed and fault in again, page by page, at
  // every snapshot (two per structure edit).
  template <typename T, Clase C>
  struct Copia {
    T* datos = nullptr;
    std::size_t cuantos = 0;
    std::size_t bytes = 0;  // the storage's size
    Copia() = default;
    Copia(const Copia&) = delete;
    Copia& operator=(const Copia&) = delete;
    ~Copia() { DevolverMemoria(C, datos, bytes); }
    // Throws std::bad_alloc.
    void Reservar(std::size_t n) {
      if (n * sizeof(T) > bytes) {
        DevolverMemoria(C, datos, bytes);
        datos = nullptr;
        bytes = 0;
        std::size_t otros = n * sizeof(T);
        datos = static_cast<T*>(TomarMemoria(C, otros));
        bytes = otros;
      }
      cuantos = n;
    }
  };
  // Storage of at least `bytes` bytes from what copies of kind `clase` gave
  // back, else newly allocated; `bytes` becomes its size. Throws
  // std::bad_alloc.
  static void* TomarMemoria(Clase clase, std::size_t& bytes);
  static void DevolverMemoria(Clase clase, void* datos, std::size_t bytes);

  void Guardar(TRecurso* tabla, int cuenta, int capacidad, int celdas);
  // The occupancy of each resource in use (where it was read, how many
  // cells it has), their cells one after another in ocupadas_ from inicio:
  // those up to the last taken one (cuantas), the free cells after it are
  // not copied. A room has ten layers of a week, of which a school mostly
  // uses the first: at the format's limits the copy of every cell was
  // 15.5 MB written at each snapshot and written back at each Cancelar.
  struct Ocupacion {
    int* donde;
    std::size_t inicio, cuantas, celdas;
  };
  std::vector<Ocupacion> ocupaciones_;
  std::size_t celdasOcupacion_ = 0;  // of every resource in use
  Copia<int, Clase::Ocupacion> ocupadas_;
  Copia<uint8_t, Clase::Usos> usos_;  // MaxProfesAsig counters per teacher-subject row
  // The derived records of the lines counted when taken (NumLineasAsig):
  // preparing the data writes no record past them, so a copy of the
  // table's whole capacity would cost a school of a few lines what one at
  // the format's limit costs.
  bool conLineasAux_ = false;
  Copia<TLineaAux, Clase::LineasAux> lineasAux_;
  // The header of each connection that has a grid or a layout, its cells one
  // after another in celdas_ from inicio; every other connection was bare
  // (no grid, type, rows or columns).
  struct Rejilla {
    int conexion, tipo, filas, columnas;
    std::size_t inicio, cuantas;
  };
  bool conConexiones_ = false;
  std::vector<Rejilla> rejillas_;
  Copia<TCeldaConexion, Clase::Celdas> celdas_;
};

// The solution as it stands: the session records, what placing wrote
// beside them (InstantaneaOcupacion) and the marks of its state
// (HaySolucion, SolucionModificada, SesionCopiada, SesionesActualizadas,
// VersionHorario), for putting it back after a rebuild the user refuses.
class CopiaSolucion {
 public:
  // The storage of the session records comes from the copies before it and
  // goes back to the copies after it, as the snapshot's does: a copy of
  // the half-hour switch or of new period times is 2 MB at the format's
  // limit, which freed would go back to the system and be faulted in again
  // at the next one.
  CopiaSolucion();
  ~CopiaSolucion();
  CopiaSolucion(const CopiaSolucion&) = delete;
  CopiaSolucion& operator=(const CopiaSolucion&) = delete;
  // False on lack of memory for the copy.
  bool Tomar();
  void Restaurar();

 private:
  std::vector<TSesion> sesiones_;
  int ultimaSesion_ = -1;
  InstantaneaOcupacion ocupacion_;
  uint8_t haySolucion_ = 0, solucionModificada_ = 0;
  int sesionCopiada_ = -1, sesionesActualizadas_ = 0;
  char version_ = 0;
};

}  // namespace model
