#pragma once
// Cloud storage of timetables: one folder per school on an FTP server,
// named by the school's centre identifier, holding one zip archive per
// timetable (name.zip with name.dat and name.cfg inside). Local copies live
// in the work folder "nube" of the start folder.
//
// Names here are UTF-8 (file names on disk and on the server); the name
// typed by the user enters as code page 1252 text.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/ftp_client.h"
#include "platform/core/http_client.h"

namespace interchange {

// A save is refused once the school's listing holds more lines than this.
inline constexpr int MaxArchivosNube = 20;
// Limits of what comes from the server: an archive, and the document and
// settings file inside it.
inline constexpr uint64_t MaxArchivoNube = 64ull << 20;
inline constexpr uint64_t MaxDocumentoNube = 64ull << 20;
inline constexpr uint64_t MaxConfiguracionNube = 1ull << 20;

// The school's centre identifier (the name of its folder on the server).
extern std::string CentroNube;
// The detailed listing of the school's folder as the server gave it last.
extern std::vector<std::string> ListadoNube;

// The registry value IdCentro, or "" when absent.
std::string LeerIdCentro();

// Whether a centre identifier may name the school's folder: not empty, and
// letters, digits, '_' and '-' only (so it can reach neither the account's
// root nor another school's folder).
bool CentroNubeValido(const std::string& id);

// One archive of the listing: its line's position (from 1), its name with
// the extension and its date as the listing shows it.
struct TEntradaNube {
  int Posicion = 0;
  std::string Nombre;
  std::string Fecha;
};

// The entry of one line of a Unix-style detailed listing (permissions,
// links, owner, group, size, three date fields, name), whatever the widths
// of its columns. Nothing for folders, for lines of another shape and for
// names that are not a single plain file name.
std::optional<TEntradaNube> EntradaListado(const std::string& linea, int posicion);

// The archives of a listing: entries whose name ends in ".zip" (exactly).
std::vector<TEntradaNube> ArchivosListado(const std::vector<std::string>& listado);

// The listed archive whose name without its extension equals nombre,
// without regard to case or exactly; nothing when none.
std::optional<TEntradaNube> BuscarArchivoNube(const std::vector<std::string>& listado, const std::string& nombre,
                                              bool sinMayusculas);

// The name a timetable is saved under: the typed text (code page 1252)
// without accents, in lower case, blanks turned into '_', keeping only the
// file-name part without folder or extension. UTF-8; "" when nothing is left.
std::string NombreNube(const std::string& texto);

// The work folder.
std::string CarpetaNube();
// name.dat, name.cfg and name.zip in the work folder.
std::string RutaNube(const std::string& nombre, const char* extension);

// Writes the open timetable and its settings as name.dat and name.cfg in
// the work folder (made when missing) and packs them into name.zip. A copy:
// the open document keeps its own name, flags and recent files, and its
// files are never written. When name.dat is the open document's file (the
// timetable opened from the cloud, stored under its own name), writing it
// is a save of the document (GuardarHorario), which clears its flags. A
// name whose files would reach the open document's settings file is
// refused. False after a message.
bool PrepararArchivoNube(const std::string& nombre);

// A folder of the start folder where an archive fetched from the cloud is
// unpacked and read before anything of the work folder changes: so an
// archive the reader refuses leaves the work folder, and the timetable
// opened from there, as they were. Removed, with what it holds, when the
// object goes.
class TDescargaNube {
 public:
  TDescargaNube();
  ~TDescargaNube();
  TDescargaNube(const TDescargaNube&) = delete;
  TDescargaNube& operator=(const TDescargaNube&) = delete;
  // "" when the folder could not be made (the reason in Motivo).
  const std::string& Carpeta() const { return carpeta_; }
  const std::string& Motivo() const { return motivo_; }
  // name.dat, name.cfg and name.zip in the folder.
  std::string Ruta(const std::string& nombre, const char* extension) const;

 private:
  std::string carpeta_, motivo_;
};

// Takes name.dat and name.cfg, and nothing else, out of name.zip in the
// download's folder, into it. False after a message when the archive is
// refused.
bool ExtraerArchivoNube(const TDescargaNube& descarga, const std::string& nombre);

// Puts the download's name.dat, name.cfg and name.zip in the work folder
// (made when missing), written together through temporary files: a write
// that fails leaves every file there as it was. Gives the document's path
// there; nothing after saying why.
std::optional<std::string> ColocarArchivoNube(const TDescargaNube& descarga, const std::string& nombre);

// Whether the cloud host takes a connection on its HTTP port.
bool ProbarConexionNube(const platform::HttpAccount& cuenta);

// The FTP side of one action of the cloud dialog, in the school's folder.
// Every failure is shown (an unreachable host as "No se puede conectar con
// la nube") before the call returns false.
class TConexionNube {
 public:
  explicit TConexionNube(const platform::FtpAccount& cuenta);

  // Connects, logs in and changes to the folder CentroNube.
  bool Conectar();
  // Fills ListadoNube with the folder's listing.
  bool Listar();
  bool Subir(const std::string& archivoLocal, const std::string& nombreRemoto);
  bool Bajar(const std::string& nombreRemoto, const std::string& archivoLocal);
  bool Borrar(const std::string& nombreRemoto);
  void Desconectar() { ftp_.quit(); }
  bool Conectado() const { return ftp_.connected(); }
  // What the last failure was.
  platform::NetFailure UltimoFallo() const { return fallo_; }
  // Failures are not shown (the caller says what happened).
  bool Silencioso = false;

 private:
  bool Fallo();
  platform::FtpClient ftp_;
  platform::NetFailure fallo_ = platform::NetFailure::None;
};

// The box of a failed exchange: noConecta when the host was unreachable,
// otherwise the program's own text for the kind of failure, with the
// server's reply code when it gave one (never the server's own text).
void MostrarErrorRed(const platform::NetError& error, const std::string& noConecta);
// A stop box with the attention caption.
void MostrarParada(const std::string& texto);

}  // namespace interchange
