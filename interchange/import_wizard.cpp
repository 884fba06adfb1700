#include "interchange/import_wizard.h"

#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/folders.h"

namespace interchange {

TFormAsistenteImportarDatos::TFormAsistenteImportarDatos(QWidget* owner) : TAsistenteSistemas(true, owner) {
  setObjectName(QStringLiteral("FormAsistenteImportarDatos"));
  PasoAsistente = 1;
  AsistenteCancelado = 0;
  MostrarPaso();
}

bool TFormAsistenteImportarDatos::PrepararPagina2(int elegido) {
  Tag = elegido;
  if (elegido != 0) {
    // The subject catalogue of an earlier import belongs to that import.
    for (const char* nombre : {"MATIB.DBF", "MATIB.MDX"})
      if (const auto ruta = platform::findExistingNoCase(platform::vtempFolder(), nombre)) {
        std::error_code error;
        std::filesystem::remove(*ruta, error);
      }
  }
  const auto& lista = Lista();
  if (elegido >= 0 && elegido < static_cast<int>(lista.size()) && lista[elegido].accion == AccionSistema::Interna) {
    accept();
    return false;
  }
  return true;
}

void TFormAsistenteImportarDatos::BCerrarClick() {
  // "IES 2000" writes its tables without answering: its import goes on.
  if (Tag != 6) Tag = -1;
  TAsistenteSistemas::BCerrarClick();
}

}  // namespace interchange
