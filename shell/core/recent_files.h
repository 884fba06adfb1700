#pragma once
// The recent-files list: the five documents used last, kept in
// HistoriaArchivos (settings_file.h). Slots 0..4 form the list, slot 4 the
// newest; slot 5 is only carried through the settings file. Paths keep
// their case, and two paths that differ only in case are two files.

#include <string>
#include <vector>

namespace shell {

// Records archivo as the newest entry when it qualifies: not empty, with
// the extension ".DAT", other than the newest entry, outside a folder whose
// path contains "NUBE", and short enough for its slot (a longer path is not
// recorded rather than cut). Returns true when the list changed.
bool AnotarEnHistoria(const std::string& archivo);

// Drops an entry (a file that no longer exists); the others keep their
// order and close up towards the newest slot.
void QuitarDeHistoria(const std::string& archivo);

// The tidy step after reading the program-wide settings: a path in slot 5
// becomes the newest entry, and repeated entries are emptied.
void OrdenarHistoriaLeida();

// The entries, newest first (the captions of the "Historia" items).
std::vector<std::string> EntradasHistoria();

// Called after every change of the list, to rebuild the menus (set by the
// main window; may be empty).
extern void (*AlCambiarHistoria)();

}  // namespace shell
