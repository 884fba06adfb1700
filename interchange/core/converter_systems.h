#pragma once
// The administration systems of the import and export wizards, the
// converter program each one starts, where its command is found, and the
// ini value through which a converter answers.
#include <string>
#include <vector>

namespace interchange {

// What page 2 of a wizard does for an entry.
enum class AccionSistema {
  Interna,     // handled by the main program itself: the wizard closes
  Terminado,   // export wizard: "Proceso terminado", then the wizard closes
  Programa,    // starts the entry's converter and waits for its answer
  Esperar,     // starts nothing and waits (the entry shown disabled)
};

struct TSistemaGestion {
  const char* nombre;    // caption of the list entry (UTF-8)
  const char* programa;  // the converter's file name, "" for none
  AccionSistema accion;
};

// ListaSistemasImportar (24 entries) and ListaSistemasExportar (25 entries).
const std::vector<TSistemaGestion>& ListaSistemasImportar();
const std::vector<TSistemaGestion>& ListaSistemasExportar();

// The import that the import command runs for a chosen entry of the import
// list: the exchange tables, the older own files, the group organiser, or
// (for a converter's entry) the exchange tables only after an answer of 1
// or more.
enum class FuenteImportacion { Ninguna, Intercambio, Antigua, Organizador };
FuenteImportacion FuenteDeEntrada(int entrada, int respuestaTransformador);

// The absolute command of a converter: the two of this system lie in
// carpetaPrograma (the main program's folder); any other is the value of
// the key named by its file name in section [Transformadores] of the ini
// file. Empty when there is none.
std::string ComandoTransformador(const std::string& programa, const std::string& carpetaPrograma,
                                 const std::string& rutaIni);

// The hand-shake value [Transformadores] Transformado of the ini file: read
// (0 when absent) and written.
int LeerRespuestaTransformador(const std::string& rutaIni);
bool EscribirRespuestaTransformador(const std::string& rutaIni, int valor);

// The ini file of the start folder, Tesaluma.ini.
std::string RutaIniTransformadores();

}  // namespace interchange
