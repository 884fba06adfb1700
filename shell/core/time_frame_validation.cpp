/*
 * Checks the period tables of one or two time frames and writes each problem as a row of the
 * shared error table after a heading row; database::HayErrores ends as 1 only when a problem row
 * was written.
 */
#include "shell/core/time_frame_validation.h"

#include <cstring>
#include <string>

#include "database/core/error_table.h"
#include "model/time_grid.h"
#include "services/translation.h"

namespace editors {

void ValidarMarcosHorarios() {
  using model::FranjasMarco;
  // The step counts half-hour slots: 2 moves to the next whole hour, 1 to the next half hour.
  const int paso = model::MediasHoras ? 1 : 2;

  database::AnadirError(shell::TraducirTexto("SErrMarcos", "EN MARCOS HORARIOS"), "", -1, -1);
  database::HayErrores = 0;

  if (model::DosMarcos && FranjasMarco[1][0].MinutoInicio < FranjasMarco[0][0].MinutoInicio) {
    database::AnadirError(
        shell::TraducirTexto("SErr2Marco",
                             "La primera hora del marco 1 empieza antes que la primera hora "
                             "del marco 0"),
        "MARCOSHORARIOS", -1, -1);
    database::HayErrores = 1;
  }

  // The rows are named as the period table shows them: in whole-hour mode
  // by the hour's number, in half-hour mode by the row's label ("2", "2½").
  const char* defecto = "Superposición de hora %d con hora %d en marco %d";
  const char* defectoMedias = "Superposición de hora %s con hora %s en marco %d";
  const int marcos = model::DosMarcos ? 2 : 1;
  for (int f = 0; f < marcos; ++f) {
    // The bound keeps s + paso inside the slots: with NumHoras 6 and whole hours, s runs 0 to 8,
    // and the last pair, slots 8 and 10, is reported as hours 5 and 6.
    for (int s = 0; s < 2 * model::NumHoras - paso; s += paso) {
      const model::TFranjaMarco& esta = FranjasMarco[f][s];
      // A period may end exactly when the next begins; only a start strictly before the end
      // counts.
      if (FranjasMarco[f][s + paso].MinutoInicio < esta.MinutoInicio + esta.MinutosDuracion) {
        const std::string texto =
            model::MediasHoras
                ? shell::FormatearTexto(shell::TraducirTexto("SErr1MarcoMedias", defectoMedias), defectoMedias,
                                        {model::EtiquetaTablaFranjas(f, s), model::EtiquetaTablaFranjas(f, s + 1),
                                         static_cast<long long>(f)})
                : shell::FormatearTexto(shell::TraducirTexto("SErr1Marco", defecto), defecto,
                                        {static_cast<long long>(s / 2 + 1), static_cast<long long>(s / 2 + 2),
                                         static_cast<long long>(f)});
        database::AnadirError(texto, "MARCOSHORARIOS", -1, -1);
        database::HayErrores = 1;
      }
    }
  }
}

}  // namespace editors
