/*
 * Reads the connection settings from Conexiones.ini in the start folder, with built-in defaults
 * behind every value. LeerAjustesConexion starts from AjustesConexionPorDefecto, writes a default
 * file when none exists, and otherwise replaces each default with the value found in the section
 * Nube or Servicio. TextoPorDefecto writes the same keys that the reading looks up, so a key added
 * or renamed must change in both. Ports pass through Puerto, which keeps the default for any value
 * that is not a plain number from 1 to 65535.
 */
#include "interchange/core/connection_settings.h"

#include <cstdlib>

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"

namespace interchange {

namespace {

const char* const ArchivoAjustes = "Conexiones.ini";

// The hosts stand for the maker's server and the attendance service's;
// each installation sets its own.
const char* const HostNube = "nube.brelixon.example";
const char* const HostServicioFtp = "ftp.zelmocontrol.example";
const char* const Agente = "Agente";

// strtol must consume the whole text: "8080" gives 8080, while "80x" stops at 'x' and gives
// porDefecto, as do "", "0" and "70000".
int Puerto(const platform::IniFile& ini, const char* seccion, const char* clave, int porDefecto) {
  const std::string texto = ini.readString(seccion, clave, "");
  char* fin = nullptr;
  const long n = std::strtol(texto.c_str(), &fin, 10);
  if (texto.empty() || *fin != '\0' || n < 1 || n > 65535) return porDefecto;
  return static_cast<int>(n);
}

// The file's text with every value at its default.
std::string TextoPorDefecto(const TAjustesConexion& a) {
  // Each line ends in CR LF, and sections are parted by a blank line.
  auto linea = [](const char* clave, const std::string& valor) { return std::string(clave) + "=" + valor + "\r\n"; };
  std::string t = "[Nube]\r\n";
  t += linea("Host", a.NubeFtp.host);
  t += linea("PuertoFTP", std::to_string(a.NubeFtp.port));
  t += linea("UsuarioFTP", a.NubeFtp.user);
  t += linea("ClaveFTP", a.NubeFtp.password);
  t += linea("PuertoHTTP", std::to_string(a.NubeHttp.port));
  t += linea("UsuarioHTTP", a.NubeHttp.user);
  t += linea("ClaveHTTP", a.NubeHttp.password);
  t += "\r\n[Servicio]\r\n";
  t += linea("Host", a.ServicioHttp.host);
  t += linea("PuertoHTTP", std::to_string(a.ServicioHttp.port));
  t += linea("UsuarioHTTP", a.ServicioHttp.user);
  t += linea("ClaveHTTP", a.ServicioHttp.password);
  t += linea("HostFTP", a.ServicioFtp.host);
  t += linea("PuertoFTP", std::to_string(a.ServicioFtp.port));
  t += linea("UsuarioFTP", a.ServicioFtp.user);
  t += linea("ClaveFTP", a.ServicioFtp.password);
  t += linea("ClaveProfesores", a.ClaveProfesores);
  return t;
}

}  // namespace

TAjustesConexion AjustesConexionPorDefecto() {
  TAjustesConexion a;
  a.NubeFtp = {HostNube, 21, "trelpox8462", "Pembrafolit_8403"};
  a.NubeHttp = {HostNube, 80, "R_62_Cuenta_94", "D_H_Q48_tWo", Agente};
  a.ServicioHttp = {HostNube, 80, "Q_wbn42_Zt_D88", "Jop_RTX62_8054", Agente};
  a.ServicioFtp = {HostServicioFtp, 21, "qe5813", "BX-46-205?-VeN"};
  a.ClaveProfesores = "80613";
  return a;
}

// The name is matched without regard to case in the start folder.
std::string RutaAjustesConexion() { return platform::findFileNoCase(platform::startFolder(), ArchivoAjustes); }

TAjustesConexion LeerAjustesConexion() {
  TAjustesConexion a = AjustesConexionPorDefecto();
  const std::string ruta = RutaAjustesConexion();
  // Taken before makeFilePrivate, so it tells whether the file was there before that call.
  const bool existia = platform::fileExists(ruta);
  // Made private before anything is written into it; without that the
  // defaults serve and nothing is written.
  if (!platform::makeFilePrivate(ruta)) return a;
  // A missing file gets every default written out, and the defaults are returned unchanged.
  if (!existia) {
    platform::writeFileAtomically(ruta, TextoPorDefecto(a));
    return a;
  }
  const platform::IniFile ini(ruta);
  // A key that is absent keeps the value already in valor, so each default stays wherever the file
  // is silent.
  auto texto = [&](const char* seccion, const char* clave, std::string& valor) {
    valor = ini.readString(seccion, clave, valor);
  };
  texto("Nube", "Host", a.NubeFtp.host);
  // The cloud has one Host key, which serves both the FTP and the HTTP account.
  a.NubeHttp.host = a.NubeFtp.host;
  a.NubeFtp.port = Puerto(ini, "Nube", "PuertoFTP", a.NubeFtp.port);
  texto("Nube", "UsuarioFTP", a.NubeFtp.user);
  texto("Nube", "ClaveFTP", a.NubeFtp.password);
  a.NubeHttp.port = Puerto(ini, "Nube", "PuertoHTTP", a.NubeHttp.port);
  texto("Nube", "UsuarioHTTP", a.NubeHttp.user);
  texto("Nube", "ClaveHTTP", a.NubeHttp.password);
  // In Servicio, Host sets only the HTTP host; the FTP host comes from HostFTP.
  texto("Servicio", "Host", a.ServicioHttp.host);
  a.ServicioHttp.port = Puerto(ini, "Servicio", "PuertoHTTP", a.ServicioHttp.port);
  texto("Servicio", "UsuarioHTTP", a.ServicioHttp.user);
  texto("Servicio", "ClaveHTTP", a.ServicioHttp.password);
  texto("Servicio", "HostFTP", a.ServicioFtp.host);
  a.ServicioFtp.port = Puerto(ini, "Servicio", "PuertoFTP", a.ServicioFtp.port);
  texto("Servicio", "UsuarioFTP", a.ServicioFtp.user);
  texto("Servicio", "ClaveFTP", a.ServicioFtp.password);
  texto("Servicio", "ClaveProfesores", a.ClaveProfesores);
  return a;
}

}  // namespace interchange
