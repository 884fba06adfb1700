#pragma once
// Wiring of the generation entry (generation/generation_entry.h) into the
// windows of the floors above it.

namespace generation {

// Plugs the generation entry into the data-entry frame (storing, validating
// and refilling the data before a run) and into the solution views (their
// runs after a manual move and their "Asistente (Generar)" items).
void InstalarGeneracion();

}  // namespace generation
