/*
 * Describes the administration systems offered by the import and export wizards, each with its
 * converter's file name and the action page 2 takes for it. The chosen entry's converter command
 * is resolved from the main program's folder or from Tesaluma.ini. The converter answers through
 * the integer [Transformadores] Transformado of that file. FuenteDeEntrada then turns the import
 * entry and that answer into the import to run.
 */
#include "interchange/core/converter_systems.h"

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"

namespace interchange {

namespace {

// Section holding both the converter commands and the Transformado answer.
constexpr const char* kSeccion = "Transformadores";

}  // namespace

const std::vector<TSistemaGestion>& ListaSistemasImportar() {
  using enum AccionSistema;
  // Built once on first call; callers keep the reference, and FuenteDeEntrada's entrada is an
  // index into this order.
  static const std::vector<TSistemaGestion> lista = {
      {"Archivos de intercambio Tesaluma", "", Interna},
      {"Archivos de intercambio Tesaluma (año 2001 y anteriores)", "", Interna},
      {"Organizador de grupos Tesaluma", "", Interna},
      {"Dorgest", "", Interna},
      {"Delphos", "TransVantelDelphos.exe", Programa},
      {"Gescen", "TransVantelValencia.exe", Programa},
      {"IES 2000", "ZelmoIES.exe", Programa},
      {"Saga", "TransVantelSaga.exe", Programa},
      {"Sauce", "TransVantelSauce.exe", Programa},
      {"Séneca", "TransVantelSeneca.exe", Programa},
      {"Sice", "TransVantelSice.exe", Programa},
      {"Rayuela", "TransVantelRayuela.exe", Programa},
      {"DAE", "TransVantelDAE.exe", Programa},
      {"GestIB Web", "TransVantelIB.exe", Programa},
      {"Yedra", "TransVantelYedra.exe", Programa},
      {"Itaca", "TransVantelItaca.exe", Programa},
      {"Pincel-Ekade", "TransVantelPeKade.exe", Programa},
      {"Racima", "TransVantelRacima.exe", Programa},
      {"Xade", "TransVantelXadeCSV.exe", Programa},
      {"Alborán", "", Esperar},
      {"SecreFacil", "", Interna},
      {"Gescola", "TransVantelGescola.exe", Programa},
      {"Gestión Aula", "TransVantelGestAula.exe", Programa},
      {"SIGAD", "TransVantelSIGAD.exe", Programa},
  };
  return lista;
}

const std::vector<TSistemaGestion>& ListaSistemasExportar() {
  using enum AccionSistema;
  // Its order differs from the import list (no organiser, Educa and SGD added), so an index is
  // only meaningful within the list it came from.
  static const std::vector<TSistemaGestion> lista = {
      {"Archivos de intercambio Tesaluma", "", Terminado},
      {"Archivos de intercambio Tesaluma (año 2001 y anteriores)", "", Terminado},
      {"Dorgest", "", Terminado},
      {"Delphos", "TransVantelDelphos.exe", Programa},
      {"Gescen", "TransVantelValencia.exe", Programa},
      {"IES 2000", "ZelmoIES.exe", Programa},
      {"Saga", "TransVantelSaga.exe", Programa},
      {"Sauce", "TransVantelSauce.exe", Programa},
      {"Séneca", "TransVantelSeneca.exe", Programa},
      {"Sice", "TransVantelSice.exe", Programa},
      {"Rayuela", "TransVantelRayuela.exe", Programa},
      {"DAE", "TransVantelDAE.exe", Programa},
      {"GestIB Web", "TransVantelIB.exe", Programa},
      {"Educa", "TransVantelEduca.exe", Programa},
      {"Yedra", "TransVantelYedra.exe", Programa},
      {"SGD", "", Terminado},
      {"Itaca", "TransVantelItaca.exe", Programa},
      {"Pincel-Ekade", "TransVantelPeKade.exe", Programa},
      {"Racima", "TransVantelRacima.exe", Programa},
      {"Xade", "TransVantelXadeCSV.exe", Programa},
      {"Alborán", "", Esperar},
      {"SecreFacil", "", Terminado},
      {"Gescola", "TransVantelGescola.exe", Programa},
      {"Gestión Aula", "TransVantelGestAula.exe", Programa},
      {"SIGAD", "TransVantelSIGAD.exe", Programa},
  };
  return lista;
}

FuenteImportacion FuenteDeEntrada(int entrada, int respuestaTransformador) {
  switch (entrada) {
    // Entries 0, 3, 6 and 20 always read the exchange tables, whatever the converter answered.
    case 0:
    case 3:
    case 6:
    case 20:
      return FuenteImportacion::Intercambio;
    case 1:
      return FuenteImportacion::Antigua;
    case 2:
      return FuenteImportacion::Organizador;
    default:
      // Out-of-range entries, including negatives, import nothing; e.g. entrada 24 gives Ninguna.
      if (entrada < 0 || entrada >= static_cast<int>(ListaSistemasImportar().size()))
        return FuenteImportacion::Ninguna;
      // Any other entry depends on the answer: for entrada 4 an answer of 0 gives Ninguna, while 1
      // or more gives Intercambio.
      return respuestaTransformador >= 1 ? FuenteImportacion::Intercambio : FuenteImportacion::Ninguna;
  }
}

std::string ComandoTransformador(const std::string& programa, const std::string& carpetaPrograma,
                                 const std::string& rutaIni) {
  // These two are resolved without the ini: "TransVantelYedra.exe" becomes carpetaPrograma joined
  // with "TransVantelYedra", with ".exe" dropped.
  for (const char* propio : {"TransVantelYedra", "TransVantelSauce"})
    if (programa == std::string(propio) + ".exe") return platform::joinPath(carpetaPrograma, propio);
  // An entry without a converter yields an empty command without the ini being opened.
  if (programa.empty()) return {};
  // The key is the full file name, ".exe" included, and a missing key gives "".
  return platform::IniFile(rutaIni).readString(kSeccion, programa, "");
}

int LeerRespuestaTransformador(const std::string& rutaIni) {
  return platform::IniFile(rutaIni).readInteger(kSeccion, "Transformado", 0);
}

bool EscribirRespuestaTransformador(const std::string& rutaIni, int valor) {
  // Returns whether the ini write succeeded.
  return platform::IniFile(rutaIni).writeInteger(kSeccion, "Transformado", valor);
}

std::string RutaIniTransformadores() {
  // The ini's name is matched ignoring case within the start folder.
  return platform::findFileNoCase(platform::startFolder(), "Tesaluma.ini");
}

}  // namespace interchange
