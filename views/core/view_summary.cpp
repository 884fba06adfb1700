/*
 * Works out an entity's summary figures (half-hours placed and still to place, gaps, time present,
 * reassigned sessions) and joins them into the text shown beside a view. CalcularHuecos reads each
 * day's clock occupancy and treats each stretch between cuts separately: the class time from its
 * first start to its last end is presence, and the part of it that no member of the day covers is
 * gaps. ContarReasignadas scans the sessions. TextoResumen checks both entities, calls the two and
 * formats the figures with translated words.
 */
#include "views/core/view_summary.h"

#include <cstdio>
#include <cstring>

#include "model/measures.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/translation.h"
#include "views/core/clock_cells.h"
#include "views/core/view_state.h"

namespace views {
namespace {

std::string Palabra(const char* clave, const char* porDefecto) { return shell::TraducirTexto(clave, porDefecto); }

// The stretch of the day a slot lies in: how many cuts lie at or before it.
int TramoDeFranja(int k) {
  // Cuts are compared doubled, since k is a half-hour slot: with cuts {3, 6}, slot 7 passes 6 but
  // not 12, so it lies in stretch 1. Cuts of 0 or below are ignored.
  int n = 0;
  for (int c : model::Cortes)
    if (c > 0 && 2 * c <= k) ++n;
  return n;
}

// Minutes as half hours, to the nearest.
int EnMediasHoras(int minutos) { return (minutos + 15) / 30; }

}  // namespace

void CalcularHuecos(const model::TRecurso* tabla, int entidad, int& permanencia, int& huecos, int& porColocar,
                    int& colocadas) {
  const model::TRecurso* r = EntidadEnUso(tabla, entidad);
  // An entity not in use returns with all four outputs left as the caller set them.
  if (!r) return;
  permanencia = huecos = porColocar = colocadas = 0;
  // An entity with no occupancy reports zeros.
  if (!r->Ocupacion) return;
  const int clase = ClaseDeTabla(tabla);
  const int dosH = 2 * model::NumHoras;
  const std::vector<std::pair<int, int>> lectivo = TiempoLectivo();
  int minutosPermanencia = 0, minutosHuecos = 0;
  std::vector<model::TOcupacionReloj> dia;
  for (int d = 0; d < model::NumDias; ++d) {
    model::OcupacionDia(*r, clase == 3, d, dia);
    // Counted in cells, which TextoResumen formats as half-hours.
    for (const model::TOcupacionReloj& o : dia) colocadas += CeldasMiembro(o);
    // Each stretch between cuts by itself, both frames together: a member
    // belongs to the stretch of its own first slot.
    for (int t = 0; t <= model::NumCortes; ++t) {
      int primero = 0, ultimo = -1;
      std::vector<std::pair<int, int>> lectivoTramo;
      for (const model::TOcupacionReloj& o : dia) {
        // The cell modulo the day's slot count is the member's slot of the day.
        if (TramoDeFranja(o.Celda % dosH) != t) continue;
        // The first member found sets primero; later ones take the minimum.
        primero = ultimo < 0 ? o.Desde : std::min(primero, o.Desde);
        ultimo = std::max(ultimo, o.Hasta);
      }
      // A stretch with no member adds nothing to either figure.
      if (ultimo < 0) continue;
      // The class time of the span, and the part of it where the entity
      // holds nothing (a member of any stretch that reaches into it holds it).
      for (const auto& [a, b] : lectivo) {
        const int desde = std::max(a, primero), hasta = std::min(b, ultimo);
        if (desde < hasta) lectivoTramo.emplace_back(desde, hasta);
      }
      // Only class time inside the span counts, so time between class intervals is not presence.
      const int span = MinutosEn(lectivoTramo, primero, ultimo);
      std::vector<std::pair<int, int>> libre = lectivoTramo;
      // Every member of the day is cut out, not only this stretch's: free [540,600) minus a member
      // at [560,580) leaves [540,560) and [580,600).
      for (const model::TOcupacionReloj& o : dia) {
        std::vector<std::pair<int, int>> resto;
        for (const auto& [a, b] : libre) {
          if (o.Hasta <= a || b <= o.Desde) {
            resto.emplace_back(a, b);
            continue;
          }
          if (a < o.Desde) resto.emplace_back(a, o.Desde);
          if (o.Hasta < b) resto.emplace_back(o.Hasta, b);
        }
        libre = std::move(resto);
      }
      minutosPermanencia += span;
      minutosHuecos += MinutosEn(libre, primero, ultimo);
    }
  }
  permanencia = EnMediasHoras(minutosPermanencia);
  huecos = EnMediasHoras(minutosHuecos);
  // The called function numbers kinds differently: groups 1, teachers 2, rooms 3. More placed than
  // required clamps to 0.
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
        // A teacher counts a session as its own when it is either the teacher or the chosen
        // teacher; groups compare only Grupo.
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

std::string TextoHoras(int medias, const std::string& separador) {
  std::string texto = model::TextoMediasHoras(medias);
  const size_t punto = texto.find('.');
  // Only the first '.' is replaced.
  if (punto != std::string::npos) texto.replace(punto, 1, separador);
  return texto;
}

// nombrada names the entity in the text, while contada is the one whose figures are computed; if
// either is not in use, the text is empty.
std::string TextoResumen(int tipo, int nombrada, int contada, const std::string& separador) {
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
  const std::string puestas = TextoHoras(colocadas, separador), sinPoner = TextoHoras(porColocar, separador),
                    hue = TextoHoras(huecos, separador), reas = std::to_string(reasignadas),
                    perm = TextoHoras(permanencia, separador);
  // Teachers show the full name (read up to LongNombre bytes, so no terminator is needed) plus
  // gaps and presence. The all-teachers view writes " :" before some figures and adds a final
  // newline.
  if (clase == 1) {
    const std::string nombre(r->NOMBRE, strnlen(r->NOMBRE, model::LongNombre));
    const bool todos = tipo == VistaProfes;
    return Palabra("SProfesor", "Profesor") + ": " + nombre + "\n" + Palabra("SPuestas", "Puestas") + ": " +
           puestas + " " + "   " + Palabra("SSinPoner", "Sin poner") + (todos ? " :" : ": ") + sinPoner + " " +
           "\n" + Palabra("SHuecos", "Huecos") + ": " + hue + " " + "   " + Palabra("SReasig", "Reasig") + " : " +
           reas + " " + "\n" + Palabra("SPermanencia", "Permanencia") + (todos ? " :" : ": ") + perm + " " +
           (todos ? "\n" : "");
  }
  // Groups and rooms show the abbreviation and only placed, unplaced and reassigned.
  const std::string abrev(r->ABREV, strnlen(r->ABREV, model::LongAbrev));
  const std::string titulo = clase == 2 ? Palabra("SGrupo", "Grupo") : Palabra("SAula", "Aula");
  return titulo + ": " + abrev + "\n" + Palabra("SPuestas", "Puestas") + ": " + puestas + " " + "\n" +
         Palabra("SSinPoner", "Sin poner") + ": " + sinPoner + " " + "\n" + Palabra("SReasig", "Reasig") + ": " +
         reas + " ";
}

}  // namespace views
