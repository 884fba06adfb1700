#include "model/free_texts.h"

#include <cstring>

#include "model/tables.h"
#include "model/time_grid.h"

namespace model {

namespace {

// Whether entity i of a resource table has a session at cell celda of layer 0.
bool OcupadaEnCelda(const TRecurso* tabla, int capacidad, int i, int celda) {
  if (!IndiceValido(i) || i < 0 || i >= capacidad || !tabla[i].Ocupacion) return false;
  return tabla[i].Ocupacion[celda] != CeldaLibre;
}

}  // namespace

void DepurarTextosLibres() {
  if (!TextosLibres) return;
  const int celdas = NumDias * NumHoras * 2;
  for (int i = 0; i < MaxTextosLibres; ++i) {
    TTextoLibre& t = TextosLibres[i];
    if (t.Celda == -1) continue;
    const int celda = t.Celda;
    bool borrar = celda < 0 || celda >= celdas || celda >= CeldasPorCapa ||
                  OcupadaEnCelda(Profesores, MaxProfesores, t.Profesor, celda) ||
                  OcupadaEnCelda(Grupos, MaxGrupos, t.Grupo, celda) ||
                  OcupadaEnCelda(Aulas, MaxAulas, t.Aula, celda);
    if (!borrar) continue;
    std::memset(&t, 0, sizeof t);
    t.Profesor = t.Grupo = t.Aula = SinValor;
    t.Celda = -1;
    SolucionModificada = 1;
  }
}

}  // namespace model
