#include "services/failure_texts.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <new>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/core/codepage.h"
#include "platform/core/dbf_format.h"
#include "platform/core/folders.h"
#include "services/translation.h"

namespace shell {

namespace {

// The program's words for the usual errno values of a file that could not
// be written or read: one table for every message that gives a system's
// reason. A read says some of them otherwise (no permission to read it, a
// file that is not there). Empty for any other value.
std::string MotivoSistema(int codigo, bool lectura) {
  struct Motivo {
    int codigo;
    const char* clave;
    const char* texto;
    const char* claveLectura = nullptr;  // null: as for a write
    const char* textoLectura = nullptr;
  };
  static const Motivo motivos[] = {
      {EACCES, "SMotivoSinPermiso", "no tiene permiso para escribir ahí", "SMotivoSinPermisoLectura",
       "no tiene permiso para leerlo"},
      {EPERM, "SMotivoSinPermiso", "no tiene permiso para escribir ahí", "SMotivoSinPermisoLectura",
       "no tiene permiso para leerlo"},
      {EROFS, "SMotivoSoloLectura", "el disco o la carpeta son de solo lectura"},
      {ENOSPC, "SMotivoDiscoLleno", "no queda espacio en el disco"},
      {EDQUOT, "SMotivoCuota", "se ha agotado el espacio que tiene asignado en el disco"},
      {ENOENT, "SMotivoNoExiste", "la carpeta no existe", "SMotivoArchivoNoExiste", "el archivo no existe"},
      {ENOTDIR, "SMotivoNoEsCarpeta", "una parte de la ruta no es una carpeta"},
      {EISDIR, "SMotivoEsCarpeta", "hay una carpeta con ese nombre"},
      {EEXIST, "SMotivoYaExiste", "ya hay un archivo con ese nombre"},
      {ENAMETOOLONG, "SMotivoNombreLargo", "el nombre es demasiado largo"},
      {ELOOP, "SMotivoEnlaces", "los enlaces simbólicos de la ruta forman un ciclo"},
      {EIO, "SMotivoErrorDisco", "error de lectura o escritura en el disco"},
      {EMFILE, "SMotivoDemasiadosAbiertos", "hay demasiados archivos abiertos"},
      {ENFILE, "SMotivoDemasiadosAbiertos", "hay demasiados archivos abiertos"},
      {EFBIG, "SMotivoDemasiadoGrande", "el archivo sería demasiado grande"},
  };
  for (const Motivo& m : motivos) {
    if (m.codigo != codigo) continue;
    if (lectura && m.claveLectura) return TraducirTexto(m.claveLectura, m.textoLectura);
    return TraducirTexto(m.clave, m.texto);
  }
  return {};
}

}  // namespace

std::string MotivoFalloEscritura(const platform::WriteFailure& fallo) {
  if (std::string motivo = MotivoSistema(fallo.code, false); !motivo.empty()) return motivo;
  return platform::utf8ToCp1252(fallo.reason);
}

std::string TextoFalloEscritura(const platform::WriteFailure& fallo) {
  const std::string ruta = platform::utf8ToCp1252(fallo.path);
  std::string texto;
  switch (fallo.stage) {
    case platform::WriteFailure::Stage::Create:
      // A folder that is not there is said as such: the file was never
      // opened, and the reason alone would say little more.
      if (fallo.code == ENOENT) {
        const char* defecto = "No se ha podido guardar el archivo %s porque la carpeta %s no existe.";
        std::string carpeta = platform::folderOf(fallo.path);
        if (carpeta.empty()) carpeta = ".";
        return FormatearTexto(TraducirTexto("SCarpetaNoExiste", defecto), defecto,
                              {ruta, platform::utf8ToCp1252(carpeta)});
      }
      texto = TextoDeMensaje("SImposibleAbrir", "Imposible abrir archivo.") + "\n" + ruta;
      break;
    case platform::WriteFailure::Stage::ReadOnly: {
      const char* defecto = "El archivo %s es de solo lectura: no se ha cambiado.";
      texto = FormatearTexto(TraducirTexto("SArchivoSoloLectura", defecto), defecto, {ruta});
      break;
    }
    default: {
      const char* defecto = "No se ha podido guardar el archivo %s; si ya existía, sigue como estaba.";
      texto = FormatearTexto(TraducirTexto("SImposibleGuardar", defecto), defecto, {ruta});
      break;
    }
  }
  if (const std::string motivo = MotivoFalloEscritura(fallo); !motivo.empty()) texto += "\n(" + motivo + ")";
  return texto;
}

void AvisarFalloEscritura(const platform::WriteFailure& fallo) { MostrarAtencion(TextoFalloEscritura(fallo)); }

namespace {

// A failure to create a file that its folder refused: no permission to add
// a file there, or a read-only file system.
bool CarpetaSinEscritura(const platform::WriteFailure& fallo) {
  return fallo.stage == platform::WriteFailure::Stage::Create &&
         (fallo.code == EACCES || fallo.code == EPERM || fallo.code == EROFS);
}

// A write that found the disk full: no space left, or the user's quota
// spent.
bool DiscoLleno(const platform::WriteFailure& fallo) { return fallo.code == ENOSPC || fallo.code == EDQUOT; }

// Whether folder c lies on another file system than carpeta and has room
// left there.
bool EnOtroDiscoConSitio(const std::string& c, const std::string& carpeta) {
  struct stat a {}, b {};
  struct statvfs libre {};
  return ::stat(c.c_str(), &a) == 0 && ::stat(carpeta.c_str(), &b) == 0 && a.st_dev != b.st_dev &&
         ::statvfs(c.c_str(), &libre) == 0 && libre.f_bavail > 0;
}

// A folder the user can save in instead of carpeta: the personal folder,
// else the program's start folder; with otroDisco only one on another disk
// with room left (carpeta's is full). Empty when there is none.
std::string CarpetaAlternativa(const std::string& carpeta, bool otroDisco = false) {
  const char* personal = std::getenv("HOME");
  for (const std::string& c : {std::string(personal ? personal : ""), platform::startFolder()})
    if (!c.empty() && c != carpeta && platform::folderExists(c) && ::access(c.c_str(), W_OK) == 0 &&
        (!otroDisco || EnOtroDiscoConSitio(c, carpeta)))
      return c;
  return {};
}

// The message of a timetable a full disk refused: that it was not saved
// and the old file stays, and where it can be saved instead.
std::string TextoHorarioDiscoLleno(const platform::WriteFailure& fallo) {
  std::string carpeta = platform::folderOf(fallo.path);
  if (carpeta.empty()) carpeta = ".";
  const std::string otra = CarpetaAlternativa(carpeta, true);
  const std::string ruta = platform::utf8ToCp1252(fallo.path);
  std::string texto;
  if (!otra.empty()) {
    const char* defecto =
        "No se ha podido guardar el archivo %s; si ya existía, sigue como estaba. Libere espacio en el disco o "
        "guarde el horario con \"Salvar horario como\" en otro disco, por ejemplo %s.";
    texto = FormatearTexto(TraducirTexto("SDiscoLlenoHorario", defecto), defecto, {ruta, platform::utf8ToCp1252(otra)});
  } else {
    const char* defecto =
        "No se ha podido guardar el archivo %s; si ya existía, sigue como estaba. Libere espacio en el disco o "
        "guarde el horario con \"Salvar horario como\" en otro disco.";
    texto = FormatearTexto(TraducirTexto("SDiscoLlenoHorarioSinEjemplo", defecto), defecto, {ruta});
  }
  if (const std::string motivo = MotivoFalloEscritura(fallo); !motivo.empty()) texto += "\n(" + motivo + ")";
  return texto;
}

}  // namespace

std::string TextoHorarioNoEscrito(const platform::WriteFailure& fallo) {
  if (DiscoLleno(fallo)) return TextoHorarioDiscoLleno(fallo);
  if (!CarpetaSinEscritura(fallo)) return TextoFalloEscritura(fallo);
  std::string carpeta = platform::folderOf(fallo.path);
  if (carpeta.empty()) carpeta = ".";
  const std::string otra = CarpetaAlternativa(carpeta);
  const std::string nombre = platform::utf8ToCp1252(platform::fileNameOf(fallo.path));
  std::string texto;
  if (!otra.empty()) {
    const char* defecto =
        "No se puede escribir en la carpeta %s, así que el horario no se ha guardado como %s. Guárdelo con "
        "\"Salvar horario como\" en una carpeta en la que pueda escribir, por ejemplo %s.";
    texto = FormatearTexto(TraducirTexto("SCarpetaSinEscritura", defecto), defecto,
                           {platform::utf8ToCp1252(carpeta), nombre, platform::utf8ToCp1252(otra)});
  } else {
    const char* defecto =
        "No se puede escribir en la carpeta %s, así que el horario no se ha guardado como %s. Guárdelo con "
        "\"Salvar horario como\" en una carpeta en la que pueda escribir.";
    texto = FormatearTexto(TraducirTexto("SCarpetaSinEscrituraSinEjemplo", defecto), defecto,
                           {platform::utf8ToCp1252(carpeta), nombre});
  }
  if (const std::string motivo = MotivoFalloEscritura(fallo); !motivo.empty()) texto += "\n(" + motivo + ")";
  return texto;
}

namespace {

// A size for a message: bytes below a megabyte, else whole megabytes,
// rounded up or down.
std::string TextoTamano(uint64_t bytes, bool haciaArriba) {
  constexpr uint64_t Mega = 1000 * 1000;
  if (bytes < Mega) return std::to_string(bytes) + " bytes";
  return std::to_string(haciaArriba ? (bytes + Mega - 1) / Mega : bytes / Mega) + " MB";
}

}  // namespace

std::string TextoArchivoNoLeido(const std::string& ruta, const platform::FileRead& leido, uint64_t limite) {
  const std::string nombre = platform::utf8ToCp1252(ruta);
  if (leido.status == platform::ReadStatus::CannotOpen || leido.status == platform::ReadStatus::Failed) {
    const char* defecto = "No se ha podido leer el archivo %s (%s).";
    return FormatearTexto(TraducirTexto("SArchivoNoLeido", defecto), defecto,
                          {nombre, MotivoArchivoNoLeido(leido, limite)});
  }
  if (leido.status == platform::ReadStatus::TooLarge) {
    const char* defecto = "El archivo %s es demasiado grande (%s; como máximo %s): no se ha leído.";
    return FormatearTexto(TraducirTexto("SArchivoDemasiadoGrande", defecto), defecto,
                          {nombre, TextoTamano(leido.size, true), TextoTamano(limite, false)});
  }
  const char* defecto = "%s no es un archivo, sino una carpeta, un dispositivo o una tubería: no se ha leído.";
  return FormatearTexto(TraducirTexto("SNoEsArchivo", defecto), defecto, {nombre});
}

std::string MotivoArchivoNoLeido(const platform::FileRead& leido, uint64_t limite) {
  std::string motivo;
  if (leido.status == platform::ReadStatus::TooLarge)
    motivo = "ocupa " + TextoTamano(leido.size, true) + "; como máximo " + TextoTamano(limite, false);
  else if (leido.status == platform::ReadStatus::NotAFile)
    motivo = "no es un archivo, sino una carpeta, un dispositivo o una tubería";
  else if (std::string propio = MotivoSistema(leido.code, true); !propio.empty())
    return propio;
  else
    motivo = leido.reason;
  return platform::utf8ToCp1252(motivo);
}

std::string MotivoTablaNoLeida(const std::string& ruta, const platform::DbfError& error) {
  using platform::utf8ToCp1252;
  if (const auto* leido = dynamic_cast<const platform::DbfReadError*>(&error))
    return MotivoArchivoNoLeido(leido->read(), leido->limit()) + ".";
  if (const auto* campo = dynamic_cast<const platform::DbfMissingField*>(&error))
    return utf8ToCp1252("no tiene el campo " + campo->field() + ".");
  if (const auto* valor = dynamic_cast<const platform::DbfBadValue*>(&error))
    return utf8ToCp1252("fila " + std::to_string(valor->row()) + ", campo " + valor->field() + ": \"" +
                        valor->value() + "\" no es un valor de su tipo (" + std::string(1, valor->kind()) + ").");
  // The common damage, a copy that broke off, and a header that is none,
  // told from the file's bytes.
  const platform::FileRead archivo = platform::readFileChecked(ruta, platform::maxTableFileBytes);
  if (archivo.status == platform::ReadStatus::Read) {
    const std::string& bytes = archivo.bytes;
    try {
      const platform::DbfHeader h = platform::parseDbfHeader(bytes, true);
      const uint64_t caben = (bytes.size() - h.headerLength) / h.recordLength;
      if (caben < h.recordCount)
        return utf8ToCp1252("su cabecera anuncia " + std::to_string(h.recordCount) +
                            " registros, pero el archivo está cortado y solo tiene " + std::to_string(caben) + ".");
    } catch (const platform::DbfError&) {
      return utf8ToCp1252("no es una tabla dBase que se pueda leer: su cabecera está dañada o el archivo es de otro "
                          "tipo.");
    }
  }
  return utf8ToCp1252("está dañada: sus registros no son los que describe su cabecera.");
}

std::string TextoConfiguracionNoLeida(const std::string& ruta, const platform::FileRead& leido, uint64_t limite) {
  const char* defecto = "No se ha podido leer el archivo de configuración %s (%s): se usan los valores por defecto.";
  return FormatearTexto(TraducirTexto("SConfiguracionNoLeida", defecto), defecto,
                        {platform::utf8ToCp1252(ruta), MotivoArchivoNoLeido(leido, limite)});
}

std::string MotivoExcepcion(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ErrorConMensaje& e) {
    return e.what();
  } catch (const std::exception& e) {
    return platform::utf8ToCp1252(e.what());
  } catch (...) {
  }
  return {};
}

std::string TextoExcepcion(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const platform::DbfWriteError& e) {
    return TextoFalloEscritura(e.failure());
  } catch (const platform::DbfReadError& e) {
    return TextoArchivoNoLeido(e.path(), e.read(), e.limit());
  } catch (const std::bad_alloc&) {
    return TraducirTexto("SMemoriaInsuf", "MEMORIA INSUFICIENTE ");
  } catch (const ErrorConMensaje& e) {
    return e.what();
  } catch (...) {
  }
  const char* defecto = "La operación no se ha completado: %s";
  return FormatearTexto(TraducirTexto("SOperacionNoCompletada", defecto), defecto, {MotivoExcepcion(error)});
}

namespace {

int OrdenesAbiertas = 0;
std::string AvisoPendiente;

}  // namespace

void AvisarFallo(std::exception_ptr error) {
  if (OrdenesAbiertas == 0)
    MostrarAtencion(TextoExcepcion(error));
  else if (AvisoPendiente.empty())
    AvisoPendiente = TextoExcepcion(error);
}

UnAvisoPorOrden::UnAvisoPorOrden() : excepciones_(std::uncaught_exceptions()) {
  if (OrdenesAbiertas++ == 0) AvisoPendiente.clear();
}

UnAvisoPorOrden::~UnAvisoPorOrden() {
  if (--OrdenesAbiertas > 0) return;
  std::string texto;
  texto.swap(AvisoPendiente);
  if (!texto.empty() && std::uncaught_exceptions() == excepciones_) MostrarAtencion(texto);
}

namespace {

// The message of start folder carpeta for a reason in the program's
// language (code page 1252).
std::string TextoCarpetaInicioPor(const std::string& carpeta, std::string razon) {
  // A link to a folder that is gone makes the system say "File exists":
  // the link and where it points say what is wrong.
  if (const std::optional<std::string> destino = platform::danglingLinkTarget(carpeta)) {
    const char* enlace = "es un enlace simbólico a %s, que no existe";
    razon = FormatearTexto(TraducirTexto("SCarpetaInicioEnlace", enlace), enlace, {platform::utf8ToCp1252(*destino)});
  }
  const char* defecto =
      "No se puede trabajar en la carpeta de inicio del programa, %s (%s).\n"
      "El programa guarda allí sus tablas de trabajo y su configuración. Compruebe que esa carpeta existe, "
      "que tiene espacio libre y que puede escribir en ella, o indique otra en la variable de entorno "
      "TESALUMA_INICIO, y vuelva a abrir el programa.";
  return FormatearTexto(TraducirTexto("SCarpetaInicio", defecto), defecto, {platform::utf8ToCp1252(carpeta), razon});
}

// The system's error codigo in the program's words: the table's, or one
// that gives the number of an error it does not name.
std::string MotivoSistemaOCodigo(int codigo, bool lectura) {
  if (std::string motivo = MotivoSistema(codigo, lectura); !motivo.empty()) return motivo;
  const char* defecto = "el sistema ha dado el error %d";
  return FormatearTexto(TraducirTexto("SMotivoErrorSistema", defecto), defecto, {static_cast<long long>(codigo)});
}

// A reason about the file ruta that names it: relative to the start
// folder carpeta when it lies there; nothing more when it is that folder.
std::string MotivoDeArchivo(const std::string& carpeta, const std::string& ruta, const std::string& motivo) {
  if (ruta.empty() || ruta == carpeta) return motivo;
  std::string nombre = ruta;
  if (ruta.size() > carpeta.size() + 1 && ruta.compare(0, carpeta.size(), carpeta) == 0 && ruta[carpeta.size()] == '/')
    nombre = ruta.substr(carpeta.size() + 1);
  return platform::utf8ToCp1252(nombre) + ": " + motivo;
}

}  // namespace

std::string TextoCarpetaInicio(const std::string& carpeta, const platform::WriteFailure& fallo) {
  return TextoCarpetaInicioPor(carpeta, MotivoDeArchivo(carpeta, fallo.path, MotivoSistemaOCodigo(fallo.code, false)));
}

std::string TextoCarpetaInicio(const std::string& carpeta, std::exception_ptr error) {
  std::string razon;
  try {
    std::rethrow_exception(error);
  } catch (const platform::DbfWriteError& e) {
    razon = MotivoDeArchivo(carpeta, e.failure().path, MotivoSistemaOCodigo(e.failure().code, false));
  } catch (const platform::DbfReadError& e) {
    const platform::FileRead& leido = e.read();
    const bool delSistema = leido.status == platform::ReadStatus::CannotOpen || leido.status == platform::ReadStatus::Failed;
    razon = MotivoDeArchivo(carpeta, e.path(),
                            delSistema ? MotivoSistemaOCodigo(leido.code, true) : MotivoArchivoNoLeido(leido, e.limit()));
  } catch (const std::bad_alloc&) {
    razon = TraducirTexto("SMemoriaInsuf", "MEMORIA INSUFICIENTE ");
  } catch (const ErrorConMensaje& e) {
    razon = e.what();
  } catch (...) {
    // The table layer's other failures (a table in use, a header it cannot
    // read) and any other speak English: the program says what it was doing.
    razon = TraducirTexto("SMotivoTablasTrabajo", "no se han podido preparar las tablas de trabajo");
  }
  return TextoCarpetaInicioPor(carpeta, razon);
}

}  // namespace shell
