#include "views/core/view_summary.h"

#include <cstdio>
#include <cstring>

#include "model/measures.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/translation.h"
#include "views/core/view_state.h"

namespace views {
namespace {

std::string Palabra(const char* clave, const char* porDefecto) { return shell::TraducirTexto(clave, porDefecto); }

bool EsCorte(int k) {
  for (int c : model::Cortes)
    if (c > 0 && k == 2 * c) return true;
  return false;
}

}  // namespace

void CalcularHuecos(const model::TRecurso* tabla, int entidad, int& permanencia, int& huecos, int& porColocar,
                    int& colocadas) {
  const model::TRecurso* r = EntidadEnUso(tabla, entidad);
  if (!r) return;
  permanencia = huecos = porColocar = colocadas = 0;
  if (!r->Ocupacion) return;
  const int clase = ClaseDeTabla(tabla);
  const int capas = clase == 3 ? model::NumCapasAula : model::NumMarcos;
  const int celdasDia = 2 * model::NumHoras;
  for (int c = 0; c < capas; ++c)
    for (int d = 0; d < model::NumDias; ++d) {
      int cuenta = 0, primera = 0, ultima = -1, n = 0;
      for (int k = 0; k < celdasDia; ++k) {
        if (k == 0 || EsCorte(k)) {
          primera = celdasDia + 1;
          ultima = -1;
          n = 0;
        }
        const int celda = d * celdasDia + k;
        if (celda < model::CeldasPorCapa && r->Ocupacion[c * model::CeldasPorCapa + celda] >= 0) {
          ++cuenta;
          ++n;
          if (k < primera) primera = k;
          if (k > ultima) ultima = k;
        }
        if ((EsCorte(k + 1) || k + 1 == celdasDia) && ultima >= 0) {
          huecos += (ultima - primera + 1) - n;
          permanencia += ultima - primera + 1;
        }
      }
      colocadas += cuenta;
    }
  porColocar = model::CalcularHorasRecurso(clase == 2 ? 1 : clase == 1 ? 2 : 3, entidad) - colocadas;
  if (porColocar < 0) porColocar = 0;
}

int ContarReasignadas(const model::TRecurso* tabla, int entidad) {
  const int clase = ClaseDeTabla(tabla);
  int n = 0;
  for (int i = 0; i <= model::UltimaSesion && i < model::MaxSesiones; ++i) {
    const model::TSesion& s = model::Sesiones[i];
    switch (clase) {
      case 1:
        if ((s.Profesor == entidad || s.ProfesorElegido == entidad) && model::IndiceValido(s.ProfesorReasignado)) ++n;
        break;
      case 2:
        if (s.Grupo == entidad && model::IndiceValido(s.GrupoReasignado)) ++n;
        break;
      case 3:
        if ((s.Aula == entidad || s.AulaElegida == entidad) && model::IndiceValido(s.AulaReasignada)) ++n;
        break;
    }
  }
  return n;
}

std::string TextoResumen(int tipo, int nombrada, int contada) {
  const int clase = ClaseVista(tipo);
  const model::TRecurso* tabla = TablaDeClase(clase);
  const model::TRecurso* r = EntidadEnUso(tabla, nombrada);
  if (!r || !EntidadEnUso(tabla, contada)) return {};
  int permanencia = 0, huecos = 0, porColocar = 0, colocadas = 0;
  CalcularHuecos(tabla, contada, permanencia, huecos, porColocar, colocadas);
  const int reasignadas = ContarReasignadas(tabla, contada);
  // The names are data and the words come from the language file: they are
  // joined to the figures, never used as a format.
  // Hours from half-hour counts, and the reassigned sessions as a count.
  const std::string puestas = model::TextoMediasHoras(colocadas), sinPoner = model::TextoMediasHoras(porColocar),
                    hue = model::TextoMediasHoras(huecos), reas = std::to_string(reasignadas),
                    perm = model::TextoMediasHoras(permanencia);
  if (clase == 1) {
    const std::string nombre(r->NOMBRE, strnlen(r->NOMBRE, model::LongNombre));
    const bool todos = tipo == VistaProfes;
    return Palabra("SProfesor", "Profesor") + ": " + nombre + "\n" + Palabra("SPuestas", "Puestas") + ": " +
           puestas + " " + "   " + Palabra("SSinPoner", "Sin poner") + (todos ? " :" : ": ") + sinPoner + " " +
           "\n" + Palabra("SHuecos", "Huecos") + ": " + hue + " " + "   " + Palabra("SReasig", "Reasig") + " : " +
           reas + " " + "\n" + Palabra("SPermanencia", "Permanencia") + (todos ? " :" : ": ") + perm + " " +
           (todos ? "\n" : "");
  }
  const std::string abrev(r->ABREV, strnlen(r->ABREV, model::LongAbrev));
  const std::string titulo = clase == 2 ? Palabra("SGrupo", "Grupo") : Palabra("SAula", "Aula");
  return titulo + ": " + abrev + "\n" + Palabra("SPuestas", "Puestas") + ": " + puestas + " " + "\n" +
         Palabra("SSinPoner", "Sin poner") + ": " + sinPoner + " " + "\n" + Palabra("SReasig", "Reasig") + ": " +
         reas + " ";
}

}  // namespace views
