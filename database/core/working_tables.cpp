#include "database/core/working_tables.h"

#include <filesystem>
#include <system_error>

#include "database/core/data_module_core.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"

namespace database {

namespace {

// Deletes the file of folder named like name (without regard to case) when
// there is one. A table still open is an error, as the database layer
// reports it for the tables it replaces itself.
void BorrarSiExiste(const std::string& carpeta, const std::string& nombre) {
  const auto ruta = platform::findExistingNoCase(carpeta, nombre);
  if (!ruta) return;
  if (platform::DbfTableData::isOpenAnywhere(*ruta))
    throw platform::DbfError("table " + nombre + " is in use");
  std::error_code ec;
  std::filesystem::remove(*ruta, ec);  // the result is ignored: the creation replaces it
  platform::DbfTableData::forgetIndexes(*ruta);
}

void Copiar(const std::string& destino, const std::string& origen,
            platform::Durability durabilidad = platform::Durability::Durable) {
  if (!CopiarArchivo(destino.c_str(), origen.c_str(), durabilidad))
    throw platform::DbfError("cannot copy " + origen + " to " + destino);
}

// Copies folder/name to destination folder when it exists (we write no
// production index files, so an .mdx is copied only when another program
// left one).
void CopiarSiExiste(const std::string& carpetaDestino, const std::string& carpetaOrigen,
                    const std::string& nombre) {
  const auto origen = platform::findExistingNoCase(carpetaOrigen, nombre);
  if (origen) Copiar(platform::joinPath(carpetaDestino, nombre), *origen);
}

bool TerminaEn(const std::string& nombre, const char* extension) {
  const std::string ext = extension;
  return nombre.size() > ext.size() &&
         platform::sameNameNoCase(nombre.substr(nombre.size() - ext.size()), ext);
}

}  // namespace

const std::vector<TPasoCreacion>& PasosCreacion() {
  static const std::vector<TPasoCreacion> pasos = {
      {"nomasg", "NomAsg.dbf", false, EsquemaNomAsg},
      {"asig", "Asig", false, EsquemaAsig},
      {"asigtemp", "AsigTemp", true, nullptr},
      {"prof", "Prof", false, EsquemaProf},
      {"proftemp", "profTemp", true, nullptr},
      {"grup", "Grup", false, EsquemaGrup},
      {"gruptemp", "grupTemp", true, nullptr},
      {"aula", "Aula", false, EsquemaAula},
      {"aulatemp", "aulaTemp", true, nullptr},
      {"stocup", "stocup", false, EsquemaSTOcup},
      {"conex", "Conex", false, EsquemaConex},
      {"errores", "Errores", false, EsquemaErrores},
      {"asigprof", "Asigprof", false, EsquemaAsigProf},
      {"soluc", "Soluc", false, EsquemaSoluc},
      {"SinColoc", "SinColoc", false, EsquemaListaSesiones},
      {"Coloc", "Coloc", false, EsquemaListaSesiones},
      {"Fijas", "Fijas", false, EsquemaListaSesiones},
      {"Marcadas", "Marcadas", false, EsquemaListaSesiones},
      {"Reasig", "Reasig", false, EsquemaListaSesiones},
      {"noprohib", "noprohib", false, EsquemaListaSesiones},
      {"noprefer", "noprefer", false, EsquemaListaSesiones},
      {"noalter", "noalter", false, EsquemaListaSesiones},
      {"infoprof", "infoprof", false, EsquemaInfoProf},
      {"profdisp", "profdisp", false, [] { return EsquemaDisponibles(false); }},
      {"aulasdisp", "aulasdisp", false, [] { return EsquemaDisponibles(true); }},
      {"textocel", "Textocel", false, EsquemaTextoCel},
      {"Depart", "Depart", false, EsquemaDepart},
      {"asigdepart", "AsigDepart", false, EsquemaAsigDepart},
      {"inciden", "inciden.dbf", false, EsquemaInciden},
  };
  return pasos;
}

void RecrearTabla(const std::string& carpeta, const std::string& nombre,
                  const TEsquemaTabla& esquema, platform::Durability durabilidad) {
  platform::DbfDatabase db(carpeta);
  // The new table is written whole under a staging name and then takes the
  // place of the old one, so a failed write never leaves the table missing
  // or half-written.
  if (platform::DbfTableData::isOpenAnywhere(db.pathOf(nombre)))
    throw platform::DbfError("table " + nombre + " is in use");
  // A table nothing was written to since its last re-creation already
  // holds the bytes a new one would: it is left as it is.
  if (db.keepEmptyTable(nombre, esquema.campos, esquema.indices)) return;
  const std::string provisional = "~" + nombre;
  db.createTable(provisional, esquema.campos, esquema.indices, std::nullopt, durabilidad);
  try {
    db.renameTable(provisional, nombre);
  } catch (const platform::DbfError&) {
    try {
      db.deleteTable(provisional);
    } catch (const platform::DbfError&) {
      // The staging file is replaced by the next run.
    }
    throw;
  }
}

void CrearTablaAsig() {
  const std::string& inicio = platform::startFolder();
  RecrearTabla(inicio, "Asig", EsquemaAsig(), platform::Durability::Scratch);
  BorrarSiExiste(inicio, "asig.mdx");
}

void HacerCopiaTemp(const std::string& base, const std::string& nombreTabla,
                    const std::string& nombreTemp) {
  const std::string& inicio = platform::startFolder();
  const std::string vtemp = platform::vtempFolder();
  const std::string temp = base + "temp";
  for (const std::string& carpeta : {inicio, vtemp}) {
    BorrarSiExiste(carpeta, temp + ".dbf");
    BorrarSiExiste(carpeta, temp + ".mdx");
  }
  // The exchange folder must exist: nothing here creates it. The twins are
  // working tables, remade with their sources.
  const auto scratch = platform::Durability::Scratch;
  Copiar(platform::joinPath(vtemp, base + ".dbf"), platform::findFileNoCase(inicio, base + ".dbf"), scratch);
  CopiarSiExiste(vtemp, inicio, base + ".mdx");
  {
    platform::DbfDatabase exchange(vtemp);
    exchange.renameTable(nombreTabla, nombreTemp);
  }
  const auto copia = platform::findExistingNoCase(vtemp, temp + ".dbf");
  if (!copia) throw platform::DbfError("table " + nombreTemp + " not found in " + vtemp);
  const std::string destino = platform::joinPath(inicio, temp + ".dbf");
  Copiar(destino, *copia, scratch);
  CopiarSiExiste(inicio, vtemp, temp + ".mdx");
  // Tags live in memory, remembered per file: a byte copy carries none, so
  // the twin takes those of its source.
  platform::DbfDatabase db(inicio);
  platform::DbfTableData::rememberIndexes(destino, db.structure(nombreTabla).indexes);
}

void PrepararCarpetaImport() {
  const std::string& inicio = platform::startFolder();
  const std::string carpeta = platform::findFileNoCase(inicio, "Import");
  std::error_code ec;
  std::filesystem::create_directories(carpeta, ec);  // an existing folder is no error

  static const char* const kNombres[] = {"nomasg", "prof", "grup", "aula", "asig"};
  for (const char* extension : {".dbf", ".mdx"}) {
    for (const auto& entrada : std::filesystem::directory_iterator(inicio, ec)) {
      if (!entrada.is_regular_file(ec)) continue;
      const std::string nombre = entrada.path().filename().string();
      if (!TerminaEn(nombre, extension)) continue;
      for (const char* n : kNombres) {
        if (!platform::sameNameNoCase(nombre, std::string(n) + extension)) continue;
        if (!platform::findExistingNoCase(carpeta, nombre))
          Copiar(platform::joinPath(carpeta, nombre), entrada.path().string());
      }
    }
  }

  // A table that already has TIPOCON is in the older layout and keeps its
  // rows; any other is replaced, empty, by that layout.
  platform::DbfDatabase db(carpeta);
  const bool enFormatoAntiguo = db.tableExists("Asig") && db.structure("Asig").hasField("TIPOCON");
  if (!enFormatoAntiguo) RecrearTabla(carpeta, "Asig", EsquemaAsigImport());
}

void CrearTablasTrabajo() {
  if (ModuloDatos) ModuloDatos->CerrarTodasLasTablas();
  const std::string& inicio = platform::startFolder();
  const std::vector<TPasoCreacion>& pasos = PasosCreacion();
  for (size_t i = 0; i < pasos.size(); ++i) {
    const TPasoCreacion& paso = pasos[i];
    if (paso.copiaTemp) {
      HacerCopiaTemp(pasos[i - 1].base, pasos[i - 1].base, paso.nombre);
    } else if (std::string(paso.base) == "asig") {
      CrearTablaAsig();
    } else {
      RecrearTabla(inicio, paso.nombre, paso.esquema(), platform::Durability::Scratch);
      BorrarSiExiste(inicio, std::string(paso.base) + ".mdx");
    }
  }
  PrepararCarpetaImport();
}

int CopiarArchivo(const char* destino, const char* origen, platform::Durability durabilidad) {
  if (!destino || !origen) return 0;
  // A table open in the program holds its latest rows in memory: they are
  // written first, so that the copy has them.
  try {
    platform::DbfTableData::flushFile(origen);
  } catch (const platform::DbfError&) {
    return 0;
  }
  // A file larger than any table is not copied: it is never read whole.
  const platform::FileRead leido = platform::readFileChecked(origen, platform::maxTableFileBytes);
  if (leido.status != platform::ReadStatus::Read) return 0;
  return platform::writeFileAtomically(destino, leido.bytes, nullptr, durabilidad) ? 1 : 0;
}

}  // namespace database
