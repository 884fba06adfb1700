#pragma once
// The servers of the cloud storage and of the attendance service, with
// their accounts and the teachers' key of the attendance export: settings
// kept in "Conexiones.ini" in the start folder, a file that only its owner
// may read (it is created so, with every value at its built-in default, and
// its mode is narrowed when it is found wider). None of these values is
// ever shown or logged.

#include <string>

#include "platform/core/ftp_client.h"
#include "platform/core/http_client.h"

namespace interchange {

struct TAjustesConexion {
  platform::FtpAccount NubeFtp;        // the cloud's FTP account
  platform::HttpAccount NubeHttp;      // the cloud host's HTTP test account
  platform::HttpAccount ServicioHttp;  // the maker's web service
  platform::FtpAccount ServicioFtp;    // the attendance service's FTP account
  std::string ClaveProfesores;         // the key written for every teacher
};

// The built-in values.
TAjustesConexion AjustesConexionPorDefecto();

// Path of the settings file.
std::string RutaAjustesConexion();

// The settings: each value from the file, or its default when absent (a
// port that is not a number from 1 to 65535 too). A missing file is
// created with the defaults; a file readable by others is made private.
TAjustesConexion LeerAjustesConexion();

}  // namespace interchange
