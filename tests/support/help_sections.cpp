/*
 * Reads the help pages shipped in the source tree's data folder and extracts their ids and link
 * targets with regular expressions. A page that cannot be read counts as empty text, so both
 * lookups then return nothing.
 */
#include "support/help_sections.h"

#include <filesystem>
#include <regex>

#include "platform/core/files.h"

namespace testsupport {

namespace {

std::string Pagina(const std::string& pagina) {
  return platform::readWholeFile(std::string(TESALUMA_SOURCE_DIR) + "/data/" + pagina).value_or(std::string());
}

}  // namespace

std::set<std::string> SeccionesAyuda(const std::string& pagina) {
  const std::string texto = Pagina(pagina);
  std::set<std::string> ids;
  // The attribute must follow whitespace, so names that only end in id, such as data-id, do not
  // match; empty ids never match.
  static const std::regex id(R"re(\sid="([^"]+)")re");
  for (std::sregex_iterator it(texto.begin(), texto.end(), id), fin; it != fin; ++it) ids.insert((*it)[1]);
  return ids;
}

std::vector<std::string> EnlacesAyuda(const std::string& pagina) {
  const std::string texto = Pagina(pagina);
  std::vector<std::string> destinos;
  // Unlike ids, empty href or src values are kept, duplicates included, in page order.
  static const std::regex enlace(R"re(\s(?:href|src)="([^"]*)")re");
  for (std::sregex_iterator it(texto.begin(), texto.end(), enlace), fin; it != fin; ++it)
    destinos.push_back((*it)[1]);
  return destinos;
}

bool ExisteEnDatos(const std::string& ruta) {
  return platform::fileExists(std::string(TESALUMA_SOURCE_DIR) + "/data/" + ruta);
}

std::string CopiarAyuda(const std::string& pagina, const std::string& carpeta) {
  const std::string destino = platform::joinPath(carpeta, pagina);
  // An existing copy is overwritten; a failed copy throws std::filesystem::filesystem_error.
  std::filesystem::copy_file(std::string(TESALUMA_SOURCE_DIR) + "/data/" + pagina, destino,
                             std::filesystem::copy_options::overwrite_existing);
  return destino;
}

}  // namespace testsupport
