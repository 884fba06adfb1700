#pragma once
// Validation of the period tables of the time frames.

namespace editors {

// Writes into the error table a heading "EN MARCOS HORARIOS" (empty TABLA,
// LINEA -1), then, with two frames, a row when the first period of frame 1
// starts before that of frame 0, and, for frame 0 and (with two frames)
// frame 1, a row for every period whose next period starts before it ends
// (TABLA "MARCOSHORARIOS", LINEA and ITEM -1). Periods step by one hour, or
// by half an hour in half-hour mode. Start minutes and durations are those
// computed by data preparation. Afterwards database::HayErrores is 1
// exactly when a problem row was written.
void ValidarMarcosHorarios();

}  // namespace editors
