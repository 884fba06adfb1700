#pragma once
// The placed school of the structure and step benchmarks: the sessions
// benchmarks' school with every ring placed, as after a view was shown, and
// the change of the data that a rebuild has still to carry.

#include <functional>

#include "platform/core/ui_services.h"
#include "shell/core/general_parameters.h"

namespace benchsupport {

// `lineas` lines, one connection per 40 (or per lineasPorConexion; a fifth
// of them flexible), groups loaded to 32 and teachers to 25 weekly hours, as
// the sessions benchmarks; with marcos 1 or 2 every other group in a second
// frame half an hour later, and with 2 in half hours (switched on in the
// general parameters: 5,000 lines give about 19,000 half-hour sessions of
// the 20,000 a document holds).
// Every ring placed at the first cell its anchor takes, a rebuild settling
// what that left clashing, and the sessions up to date, as after a view was
// shown. The questions the switch asks are answered from ui.
void EscuelaColocada(platform::RecordingUi& ui, int lineas, int marcos, int lineasPorConexion = 40);

// The same in one frame at the format's limits: 10,000 lines, 1,000 rooms,
// about 950 groups and 990 teachers, and 20,000 sessions (loose lines of
// one hour given two, SyntheticSchoolSpec::horasTotales, until the lines
// make that many); one connection per 100 lines.
void EscuelaColocadaAlLimite(platform::RecordingUi& ui);

// The placed sessions.
int Colocadas();

// A line's teacher changed, as the data-entry frame changes it, to the
// teacher of another loose line placed at the same cell, and no rebuild
// since: the sessions no longer stand as the data build them, and a
// rebuild takes one of the two rings off. False when no two such lines
// are found.
bool CambiarProfesorSinRegenerar();

// The general parameters' OK with the entries in force, changed by cambiar,
// every question answered `respuesta`; its result.
int Aceptar(platform::RecordingUi& ui, const std::function<void(shell::TEntradasParametros&)>& cambiar,
            platform::Answer respuesta = platform::Answer::Ok);

}  // namespace benchsupport
