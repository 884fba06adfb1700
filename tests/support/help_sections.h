#pragma once
// The help pages the program ships (data/*.html): the sections a page has,
// by the ids its elements carry, and a page copied into a start folder.

#include <set>
#include <string>
#include <vector>

namespace testsupport {

// The ids of the elements of a shipped page ("Vantel.html", "YEDRA.html").
std::set<std::string> SeccionesAyuda(const std::string& pagina);

// The targets of the links and pictures of a shipped page (its href and
// src values), in order.
std::vector<std::string> EnlacesAyuda(const std::string& pagina);

// Whether a path relative to data/ names a shipped file.
bool ExisteEnDatos(const std::string& ruta);

// Copies a shipped page into folder (the start folder of a test) and gives
// its path there.
std::string CopiarAyuda(const std::string& pagina, const std::string& carpeta);

}  // namespace testsupport
