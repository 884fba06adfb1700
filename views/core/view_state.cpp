/*
 * Defines the process-wide view state declared in view_state.h and the lookups between view kinds,
 * configuration records, entity kinds and model tables. Each lookup answers out-of-range input
 * with a default (the teacher record, a null table, a count of 0, frame 0, session -1) rather than
 * failing.
 */
#include "views/core/view_state.h"

#include "model/tables.h"
#include "shell/core/settings_file.h"

namespace views {

int OrdenRecursos[MaxOrdenRecursos];
int NumOrdenRecursos = 0;
int DiaMostrado = 0;
int FranjaMostrada = 0;
int DiaOrigen = 0;
int FranjaOrigen = 0;
int EntidadOrigen = 0;
int SesionOrigen = -1;
int TextoOrigen = -1;
int RellenandoInformes = 0;
TPlazaPermutacion ListaPermutacion[PlazasPermutacion];

// Any kind not listed, including VistaProfe, 0 or a bad value, gets the teacher record.
shell::TConfigVista& ConfigDeVista(int tipo) {
  switch (tipo) {
    case VistaGrupo:
      return shell::ConfigGrupo;
    case VistaAula:
      return shell::ConfigAula;
    case VistaProfes:
      return shell::ConfigProfes;
    case VistaGrupos:
      return shell::ConfigGrupos;
    case VistaAulas:
      return shell::ConfigAulas;
    default:
      return shell::ConfigProfe;
  }
}

// Matches by address, so only the shared records themselves are found; a copy of one gives 0.
int TipoDeConfig(const shell::TConfigVista& config) {
  for (int tipo = VistaProfe; tipo <= VistaAulas; ++tipo)
    if (&ConfigDeVista(tipo) == &config) return tipo;
  return 0;
}

model::TRecurso* TablaDeClase(int clase) {
  switch (clase) {
    case 1:
      return model::Profesores;
    case 2:
      return model::Grupos;
    case 3:
      return model::Aulas;
    default:
      return nullptr;
  }
}

int ClaseDeTabla(const model::TRecurso* tabla) {
  if (!tabla) return 0;
  if (tabla == model::Profesores) return 1;
  if (tabla == model::Grupos) return 2;
  if (tabla == model::Aulas) return 3;
  return 0;
}

int CuentaDeTabla(const model::TRecurso* tabla) {
  switch (ClaseDeTabla(tabla)) {
    case 1:
      return model::NumProfesores;
    case 2:
      return model::NumGrupos;
    case 3:
      return model::NumAulas;
    default:
      return 0;
  }
}

// The index is checked against the live count of the table's kind, and a record whose Id is
// SinValor counts as not in use.
const model::TRecurso* EntidadEnUso(const model::TRecurso* tabla, int e) {
  if (!tabla || e < 0 || e >= CuentaDeTabla(tabla)) return nullptr;
  const model::TRecurso& r = tabla[e];
  return r.Id == model::SinValor ? nullptr : &r;
}

void VaciarListaPermutacion() {
  for (auto& p : ListaPermutacion) p = TPlazaPermutacion{};
}

bool MarcoDispuesto(int marco) {
  if (marco == 0) return true;
  // Any frame other than 0 and 1 is never laid out.
  return marco == 1 && model::DosMarcos && model::MarcoEnUso[1];
}

int MarcoDeGrupo(int grupo) {
  // The bound is the table's capacity MaxGrupos, not the live group count; a BANDAH other than 1
  // means frame 0.
  if (!model::Grupos || grupo < 0 || grupo >= model::MaxGrupos) return 0;
  const int b = model::Grupos[grupo].BANDAH;
  return b == 1 ? 1 : 0;
}

int CapaDeEntidad(const model::TRecurso* tabla, int entidad, int marco) {
  if (tabla && tabla == model::Grupos) return MarcoDeGrupo(entidad);
  // A frame outside the model's count falls back to 0: with NumMarcos 2, marco 3 reads layer 0.
  return marco >= 0 && marco < model::NumMarcos ? marco : 0;
}

int SesionValida(int s) {
  // The index must lie within both UltimaSesion and MaxSesiones, and its line must be an in-use
  // line.
  if (s < 0 || s > model::UltimaSesion || s >= model::MaxSesiones || !model::Sesiones) return -1;
  const int linea = model::Sesiones[s].Linea;
  if (linea < 0 || linea >= model::MaxLineasAsig || model::LineasAsig[linea].Id == model::SinValor) return -1;
  return s;
}

}  // namespace views
