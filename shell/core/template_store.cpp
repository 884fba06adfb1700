/*
 * Keeps curriculum templates as sub-folders of a "plantillas" folder, and checks, lists, creates
 * and opens them. Every path built from a template name passes NombrePlantillaValido and
 * RutaPlantilla, which keep it to one folder directly inside "plantillas"; CrearPlantilla and
 * AbrirPlantilla rely on that. The chosen name lives in the shared buffer shell::PlantillaActual
 * in code page 1252: FijarPlantillaActual writes it, DepurarPlantillaActual trims it, and
 * PlantillaActualUtf8 and PlantillaAAbrir read it.
 */
#include "shell/core/template_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "database/core/data_module_core.h"
#include "database/core/working_tables.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "services/failure_texts.h"
#include "services/translation.h"
#include "shell/core/settings_file.h"

namespace fs = std::filesystem;

namespace editors {

using database::CampoEntero;
using database::CampoEnteroCorto;
using database::CampoTexto;
using database::TEsquemaTabla;

// ---------------------------------------------------------------------------
// Table layouts

TEsquemaTabla EsquemaNomAsgPl() {
  // CampoConIndice reads these same index tags, so changing a tag here changes both the tables
  // created and the sorting offered.
  return {{CampoEnteroCorto("N"), CampoTexto("ABREV", 4), CampoTexto("ABREV8", 8), CampoTexto("NOMBRE", 40),
           CampoEnteroCorto("POND"), CampoTexto("COLORFUENT", 10), CampoTexto("COLORFONDO", 10),
           CampoEnteroCorto("ESTILOFOND")},
          {platform::indexOn("N"), platform::indexOn("ABREV"), platform::indexOn("ABREV8"),
           platform::indexOn("NOMBRE")}};
}

TEsquemaTabla EsquemaNivCurPl() {
  return {{CampoTexto("NIVCUR", 8), CampoTexto("NIVEL", 5), CampoTexto("CURSO", 3)}, {platform::indexOn("NIVCUR")}};
}

TEsquemaTabla EsquemaAsigCurPl() {
  return {{CampoEntero("N"), CampoTexto("NIVCUR", 8), CampoTexto("ABREV", 4), CampoTexto("BLOQUE", 1),
           CampoTexto("NHORAS", 3), CampoTexto("SESIONES", 28)},
          {platform::indexOn("ABREV"), platform::indexOn("NIVCUR"), platform::indexOn("N"),
           platform::indexOn("BLOQUE"), platform::indexOn("NHORAS"), platform::indexOn("SESIONES")}};
}

void CrearTablasBasePlantilla(const std::string& carpeta) {
  platform::DbfDatabase db(carpeta);
  const std::pair<const char*, TEsquemaTabla> tablas[] = {
      {"NomAsgpl.dbf", EsquemaNomAsgPl()}, {"NivCurPl.dbf", EsquemaNivCurPl()}, {"AsigCurPl.DBF", EsquemaAsigCurPl()}};
  for (const auto& [nombre, e] : tablas) db.createTable(nombre, e.campos, e.indices, platform::DbfLevel::Dbase3);
}

bool CampoConIndice(const std::string& tabla, const std::string& campo) {
  TEsquemaTabla e;
  // A table name not among the three leaves e empty, so every field answers false; names match
  // without regard to case.
  if (platform::sameNameNoCase(tabla, "NomAsgpl.dbf"))
    e = EsquemaNomAsgPl();
  else if (platform::sameNameNoCase(tabla, "NivCurPl.dbf"))
    e = EsquemaNivCurPl();
  else if (platform::sameNameNoCase(tabla, "AsigCurPl.DBF"))
    e = EsquemaAsigCurPl();
  for (const platform::DbfIndexDef& i : e.indices)
    if (platform::sameNameNoCase(i.name, campo)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Names and folders

std::string CarpetaPlantillas() { return platform::findFileNoCase(platform::startFolder(), "plantillas"); }

bool NombrePlantillaValido(const std::string& nombre) {
  if (nombre.empty() || nombre == "." || nombre == "..") return false;
  // The length 3 makes the NUL byte part of the set; as a plain literal the string would end
  // before it and a name holding a NUL would pass.
  if (nombre.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
  if (fs::path(nombre).is_absolute() || fs::path(nombre).has_root_name()) return false;
  // Every character must have a code page 1252 form, and the whole name
  // must fit PlantillaActual.
  const std::string cp = platform::utf8ToCp1252(nombre);
  // A character with no code page 1252 form does not come back unchanged, so the name is refused;
  // the size is counted after conversion, one byte per character, so 40 characters pass and 41
  // fail.
  return platform::cp1252ToUtf8(cp) == nombre && cp.size() <= static_cast<size_t>(LongNombrePlantilla);
}

std::optional<std::string> RutaPlantilla(const std::string& nombre) {
  if (!NombrePlantillaValido(nombre)) return std::nullopt;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(CarpetaPlantillas(), ec);
  if (ec) return std::nullopt;
  const fs::path ruta = fs::weakly_canonical(fs::path(platform::findFileNoCase(base.string(), nombre)), ec);
  // A name resolving through a link to a folder elsewhere fails the parent_path test, as does any
  // path that is not a direct child of the canonical base.
  if (ec || ruta.parent_path() != base || ruta.filename().empty()) return std::nullopt;
  return ruta.string();
}

std::vector<std::string> ListarPlantillas() {
  std::vector<std::string> lista;
  std::error_code ec;
  // The error_code form ends the loop quietly, so with no "plantillas" folder the list is empty
  // instead of throwing.
  for (fs::directory_iterator it(CarpetaPlantillas(), ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string nombre = it->path().filename().string();
    if (nombre.empty() || nombre[0] == '.') continue;
    // A real folder whose owner may write it: a link, a hidden or a
    // read-only folder is not a template.
    struct stat st {};
    // lstat does not follow links, so a link to a folder is seen as a link and skipped; only the
    // owner's write bit is tested.
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) continue;
    lista.push_back(nombre);
  }
  std::sort(lista.begin(), lista.end());
  return lista;
}

std::string PlantillaActualUtf8() {
  // strnlen stops at LongPlantilla, so a buffer with no zero byte still gives a bounded string.
  return platform::cp1252ToUtf8(std::string(shell::PlantillaActual, strnlen(shell::PlantillaActual, shell::LongPlantilla)));
}

bool FijarPlantillaActual(const std::string& nombre) {
  if (!NombrePlantillaValido(nombre)) return false;
  const std::string cp = platform::utf8ToCp1252(nombre);
  // Clearing the whole buffer first leaves zeros after the new name, so a shorter name keeps no
  // tail of a longer earlier one.
  std::memset(shell::PlantillaActual, 0, sizeof shell::PlantillaActual);
  std::memcpy(shell::PlantillaActual, cp.data(), cp.size());
  return true;
}

void DepurarPlantillaActual() {
  // The last byte is forced to zero before reading, since a settings file may have filled the
  // buffer to its end.
  shell::PlantillaActual[shell::LongPlantilla - 1] = 0;
  if (shell::PlantillaActual[0] && !NombrePlantillaValido(PlantillaActualUtf8()))
    std::memset(shell::PlantillaActual, 0, sizeof shell::PlantillaActual);
}

std::string PlantillaAAbrir(const std::vector<std::string>& lista) {
  const std::string actual = PlantillaActualUtf8();
  // The match is exact and case-sensitive; a stored name differing only in case falls back to the
  // first listed name.
  if (std::find(lista.begin(), lista.end(), actual) != lista.end()) return actual;
  return lista.empty() ? std::string() : lista.front();
}

// ---------------------------------------------------------------------------
// Creation and opening

namespace {

bool TieneExtension(const std::string& nombre, const char* extension) {
  const size_t n = std::strlen(extension);
  // The strict > means a file named just ".dbf" has no stem and is not taken.
  return nombre.size() > n && platform::sameNameNoCase(nombre.substr(nombre.size() - n), extension);
}

}  // namespace

TCreacionPlantilla CrearPlantilla(const std::string& nombre) {
  TCreacionPlantilla r;
  r.nombre = nombre;
  if (!NombrePlantillaValido(nombre)) {
    r.resultado = TResultadoCrear::NombreNoValido;
    return r;
  }
  std::error_code ec;
  const std::string base = CarpetaPlantillas();
  fs::create_directories(base, ec);
  const std::optional<std::string> ruta = RutaPlantilla(nombre);
  if (!ruta) {
    // ec still holds the result of create_directories: when that failed the folder is missing,
    // otherwise the name did not resolve inside it.
    r.resultado = ec ? TResultadoCrear::SinCarpeta : TResultadoCrear::NombreNoValido;
    return r;
  }
  // An existing folder is not an error here, so creating a template that already exists only adds
  // the base files it lacks.
  fs::create_directory(*ruta, ec);
  if (ec || !fs::is_directory(*ruta)) {
    r.resultado = TResultadoCrear::SinCarpeta;
    return r;
  }
  // The reported name is spelled as the folder is, which may differ in case from the one asked
  // for.
  r.nombre = fs::path(*ruta).filename().string();

  // The base files: plain files lying directly in "plantillas", the .dbf
  // first and then the .mdx.
  std::vector<std::string> archivos;
  for (fs::directory_iterator it(base, ec), fin; !ec && it != fin; it.increment(ec))
    if (it->symlink_status().type() == fs::file_type::regular) archivos.push_back(it->path().filename().string());
  std::sort(archivos.begin(), archivos.end());
  for (const char* extension : {".dbf", ".mdx"})
    for (const std::string& a : archivos) {
      // A file already in the template, matched without regard to case, is kept and not
      // overwritten.
      if (!TieneExtension(a, extension) || platform::findExistingNoCase(*ruta, a)) continue;
      const std::string destino = platform::joinPath(*ruta, a), origen = platform::joinPath(base, a);
      // A failed copy does not stop the others; each failing name is collected and the result
      // becomes CopiaFallida.
      if (!database::CopiarArchivo(destino.c_str(), origen.c_str())) r.fallidas.push_back(a);
    }
  if (!r.fallidas.empty()) r.resultado = TResultadoCrear::CopiaFallida;
  return r;
}

bool AbrirPlantilla(database::TModuloDatos& m, const std::string& nombre) {
  const std::optional<std::string> ruta = RutaPlantilla(nombre);
  if (!ruta || !fs::is_directory(*ruta)) return false;
  // The folder is set before any table opens; on a throw the tables are closed but the folder
  // stays pointed at this template.
  m.DatabasePlanti.setFolder(*ruta);
  for (platform::DbfCursor* t :
       {&m.TablaNomAsgPl, &m.TablaNomAsgPlList, &m.TablaNivCurPl, &m.TablaNivCurPlList, &m.TablaAsigCurPl}) {
    try {
      t->open();
    } catch (...) {
      m.DatabasePlanti.closeAll();
      throw;
    }
  }
  return true;
}

bool AbrirPlantillaElegida(database::TModuloDatos& m, const std::string& nombre) {
  if (nombre.empty()) return false;
  try {
    if (AbrirPlantilla(m, nombre)) return true;
  } catch (const platform::DbfReadError& e) {
    shell::MostrarAtencion(shell::TextoArchivoNoLeido(e.path(), e.read(), e.limit()));
    return false;
  } catch (const platform::DbfError&) {
  }
  const char* defecto = "No se puede abrir la plantilla %s: faltan sus tablas o están dañadas.";
  shell::MostrarAtencion(
      shell::FormatearTexto(shell::TraducirTexto("SNoAbrePlantilla", defecto), defecto, {platform::utf8ToCp1252(nombre)}));
  return false;
}

}  // namespace editors
