#pragma once
// The check of the data before sessions are built: renumbers the subject
// lines, runs the validators of every table and, when the user agrees, the
// feasibility warnings (free cells against class hours of every group,
// teacher, room and line). On the way it computes the figures that line
// ordering and the search use. Findings go to the error table.

#include <cstdint>

namespace model {

// 1: the data check asks whether to run the warnings. The commands that
// organise the lines without asking clear it around their call.
extern uint8_t HacerComprobaciones;
// 1 when the last data check ran the warnings and they found something.
extern int AdvertenciasHalladas;

// One entry per subject line, sorted by line ordering.
struct TDificultadLinea {
  int Linea;
  int CeldasDisponibles;  // usable cells of the line's merged conditions
  float Dificultad;
};

// Figures of the data check; allocated by OrganizarLineas (one entry per
// record slot: capacity + 5), null outside its run where noted.
extern int* HorasClaseGrupo;     // class half hours; kept for the search
extern int* HorasClaseProfesor;  // kept for the search
extern int* HorasClaseAula;      // kept for the search
extern float* CargaGrupo;        // class hours / usable cells; freed by OrganizarLineas
extern float* CargaProfesor;
extern float* CargaAula;
extern TDificultadLinea* DificultadLineas;  // NumLineasAsig + 5; freed by CrearSesiones
extern int EntradasDificultad;              // the entries DificultadLineas was allocated with
inline constexpr int NumPesosConexion = 1000;
extern float* PesoConexion;  // member lines of connections 1..999; freed by OrganizarLineas

// The main window's arrangement of the error list after it was emptied
// (null: nothing to arrange, headless runs).
extern void (*AjustarVistaErrores)();

// The numbering of the subject lines on the data module's table asig.dbf,
// which the data module installs when it is created: separada numbers them
// on a cursor of its own (the step before the validators), otherwise on the
// frame's table (the second numbering of the warnings). 1 when done, 0 when
// data preparation failed, -1 when that table is not open; unset or -1, the
// lines are numbered in index order (headless runs).
extern int (*NumerarLineasEnTabla)(bool separada);

// What the data check runs of the layers above it: the numbering of the
// subject lines and the validators of the data editors (each writes what it
// finds to the error table and sets HayErrores), and the data-entry frame's
// teacher-subject rows of the indeterminate teacher. The shell installs them
// at start-up (shell::InstalarServiciosModelo); without all of them the data
// check does not pass.
struct TValidacionDatos {
  void (*NumerarLineasAsig)() = nullptr;
  void (*ValidarNombresAsig)() = nullptr;
  void (*ValidarLineasAsig)() = nullptr;
  void (*AsegurarAsigProfIndet)() = nullptr;
  void (*ValidarAsigProf)() = nullptr;
  int (*ValidarRecursos)(const char* tipo, int indice) = nullptr;
  bool Completa() const {
    return NumerarLineasAsig && ValidarNombresAsig && ValidarLineasAsig && AsegurarAsigProfIndet && ValidarAsigProf &&
           ValidarRecursos;
  }
};
extern TValidacionDatos ValidacionDatos;

// Member lines of connection c (entries before the terminating -1, at most
// 100); 0 without a member list.
float ContarLineasConexion(int c);

// 1 when nothing blocking was found; 0 when there are no subject names, when
// an error or a warning with a row number was written, on lack of memory or
// when data preparation failed. Needs the arrays above allocated and the
// validation installed.
int ComprobarDatos();

}  // namespace model
