#pragma once
// The import wizard "Asistente para importar datos": the user chooses the
// administration system whose data the import command reads; for a
// converter's system the wizard starts the converter ("exportar") and waits
// for its answer. Tag is the chosen entry of ListaSistemasImportar, -1 when
// the user closed the wizard.

#include "interchange/system_wizard.h"

namespace interchange {

class TFormAsistenteImportarDatos : public TAsistenteSistemas {
  Q_OBJECT
 public:
  explicit TFormAsistenteImportarDatos(QWidget* owner = nullptr);

  void BCerrarClick() override;

  int Tag = 0;

 protected:
  bool PrepararPagina2(int elegido) override;
};

}  // namespace interchange
