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

// The bytes of the table file origen for a copy. When it is a table open
// in the program, its rows held in memory are written to it first, so that
// the copy has them (a failed write is its DbfWriteError). A file that
// cannot be read, or one larger than any table (never read whole), is a
// DbfReadError.
std::string LeerParaCopia(const std::string& origen, const std::string& destino) {
  platform::DbfTableData::flushFile(origen);
  platform::FileRead leido = platform::readFileChecked(origen, platform::maxTableFileBytes);
  if (leido.status != platform::ReadStatus::Read) {
    const std::string motivo = "cannot copy " + origen + " to " + destino + ": " +
                               (leido.reason.empty() ? std::string("not a table file") : leido.reason);
    throw platform::DbfReadError(motivo, origen, std::move(leido), platform::maxTableFileBytes);
  }
  return std::move(leido.bytes);
}

// Writes the copy destino of origen, whole to a temporary file of its own
// and renamed over destino: a failed copy leaves destino as it was and is a
// DbfWriteError.
void EscribirCopia(const std::string& destino, const std::string& bytes, const std::string& origen,
                   platform::Durability durabilidad) {
  platform::WriteFailure fallo;
  if (!platform::writeFileAtomically(destino, bytes, &fallo, durabilidad))
    throw platform::DbfWriteError("cannot copy " + origen + " to " + destino + ": " + fallo.reason, fallo);
}

void Copiar(const std::string& destino, const std::string& origen,
            platform::Durability durabilidad = platform::Durability::Durable) {
  EscribirCopia(destino, LeerParaCopia(origen, destino), origen, durabilidad);
}

// Fails when the program holds the file of folder named like name (without
// regard to case) open as a table, as the database layer does for the
// tables it replaces itself.
void ExigirCerrada(const std::string& carpeta, const std::string& nombre) {
  const auto ruta = platform::findExistingNoCase(carpeta, nombre);
  if (ruta && platform::DbfTableData::isOpenAnywhere(*ruta))
    throw platform::DbfError("table " + nombre + " is in use");
}

// Puts the Temp twin archivo (a copy of origen, whose bytes are given)
// into carpeta, spelt as given: written whole in place of the file of that
// name, then any other spelling of it and its index file go. No tags are
// remembered for it. Returns its path.
std::string ColocarGemela(const std::string& carpeta, const std::string& archivo, const std::string& indice,
                          const std::string& bytes, const std::string& origen) {
  const std::string ruta = platform::joinPath(carpeta, archivo);
  EscribirCopia(ruta, bytes, origen, platform::Durability::Scratch);
  std::error_code ec;
  std::vector<std::string> otras;
  for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string entrada = it->path().filename().string();
    if (entrada != archivo && platform::sameNameNoCase(entrada, archivo)) otras.push_back(it->path().string());
  }
  for (const std::string& otra : otras) {
    std::filesystem::remove(otra, ec);
    platform::DbfTableData::forgetIndexes(otra);
  }
  BorrarSiExiste(carpeta, indice);
  platform::DbfTableData::forgetIndexes(ruta);
  return ruta;
}

bool TerminaEn(const std::string& nombre, const char* extension) {
  const std::string ext = extension;
  return nombre.size() > ext.size() &&
         platform::sameNameNoCase(nombre.substr(nombre.size() - ext.size()), ext);
}

}  // namespace

std::function<void(const std::string& nombre)> TablaEnCreacion;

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
  // The new table is written whole to a temporary file of its own and then
  // takes the place of the old one (DbfDatabase::createTable): a failed
  // write never leaves the table missing or half-written, and two runs that
  // re-create it at once each put a whole table in place, never one
  // another's half. A table nothing was written to since its last
  // re-creation already holds the bytes a new one would: it is left as it
  // is.
  if (!db.keepEmptyTable(nombre, esquema.campos, esquema.indices))
    db.createTable(nombre, esquema.campos, esquema.indices, std::nullopt, durabilidad);
  if (TablaEnCreacion) TablaEnCreacion(nombre);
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
    ExigirCerrada(carpeta, temp + ".dbf");
    ExigirCerrada(carpeta, temp + ".mdx");
  }
  // The twin is the bytes of its source, read once and written whole into
  // each folder under its own name: nothing passes through a name that a
  // run making the twins at the same time would also write or rename. The
  // exchange folder must exist: nothing here creates it. The twins are
  // working tables, remade with their sources.
  const std::string origen = platform::findFileNoCase(inicio, base + ".dbf");
  const std::string bytes = LeerParaCopia(origen, platform::joinPath(vtemp, nombreTemp + ".dbf"));
  ColocarGemela(vtemp, nombreTemp + ".dbf", temp + ".mdx", bytes, origen);
  if (TablaEnCreacion) TablaEnCreacion(nombreTemp);
  const std::string destino = ColocarGemela(inicio, temp + ".dbf", temp + ".mdx", bytes, origen);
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
  try {
    Copiar(destino, origen, durabilidad);
  } catch (const platform::DbfError&) {
    return 0;
  }
  return 1;
}

}  // namespace database
