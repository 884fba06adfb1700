#include "shell/core/app_state.h"

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"

namespace shell {

int ValidacionActiva = 1;

std::string RutaIniPrograma() { return platform::findFileNoCase(platform::startFolder(), "Tesaluma.ini"); }

std::string LeerCarpetaDatos() {
  platform::IniFile ini(RutaIniPrograma());
  return ini.readString("Path", "Path", platform::startFolder());
}

void GuardarCarpetaDatos(const std::string& carpeta) {
  platform::IniFile ini(RutaIniPrograma());
  ini.writeString("Path", "Path", carpeta);
}

}  // namespace shell
