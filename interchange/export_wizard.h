#pragma once
// The export wizard "Asistente para exportar": after the export command has
// written the exchange tables, the user chooses the administration system
// whose converter ("importar") turns them into that system's file.

#include "interchange/system_wizard.h"

namespace interchange {

class TFormAsistenteExportar : public TAsistenteSistemas {
  Q_OBJECT
 public:
  explicit TFormAsistenteExportar(QWidget* owner = nullptr);

 protected:
  bool PrepararPagina2(int elegido) override;
};

}  // namespace interchange
