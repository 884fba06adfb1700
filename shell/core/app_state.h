#pragma once
// Program-wide switches of the shell and the program's own ini file.

#include <string>

namespace shell {

// Closing the data-entry frame validates its data only while this is set
// (the document commands clear it around closing the windows).
extern int ValidacionActiva;

// Tesaluma.ini in the start folder: [Path] Path is the last data folder.
std::string RutaIniPrograma();
std::string LeerCarpetaDatos();  // the start folder when absent
void GuardarCarpetaDatos(const std::string& carpeta);

}  // namespace shell
