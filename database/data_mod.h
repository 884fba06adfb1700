#pragma once
// The data module of Vantel: the working databases and table components
// (database/core/data_module_core.h) as a Qt object, with the data source
// of the error grid. Created by the application before the main window.

#include <QObject>
#include <memory>

#include "database/core/data_module_core.h"
#include "platform/dbf_item_model.h"

namespace database {

class TDataMod : public QObject, public TModuloDatos {
  Q_OBJECT
 public:
  explicit TDataMod(QObject* owner = nullptr);
  ~TDataMod() override;

  // The data source of the error grid, over TablaErrores.
  std::unique_ptr<platform::DbfItemModel> DataSourceErrores;

  // Record handlers of the working tables, bound to their components by the
  // data-entry frame's issue:
  //   TablaNomAsg      new record TablaNomAsgNewRecord, before delete TablaNomAsgBeforeDelete
  //   TablaProf        TablaProfNewRecord, TablaProfBeforeDelete
  //   TablaGrup        TablaGrupNewRecord, TablaGrupBeforeDelete
  //   TablaGrupList    before delete TablaGrupListBeforeDelete (does nothing)
  //   TablaAula        TablaAulaNewRecord, TablaAulaBeforeDelete
  //   TablaAsig        TablaAsigNewRecord, TablaAsigBeforeDelete
  //   TablaAsigEstruct TablaAsigEstructNewRecord, TablaAsigEstructBeforeDelete
  //   TablaAsigProf    TablaAsigProfNewRecord, TablaAsigProfBeforeDelete
  //   TablaAsigDepart  TablaAsigDepartNewRecord, TablaAsigDepartBeforeDelete
  //   TablaNomAsgPl    TablaNomAsgPlNewRecord, before post TablaNomAsgPlBeforePost
  //   TablaNivCurPl    before post TablaNivCurPlBeforePost, before delete
  //                    TablaNivCurPlBeforeDelete (does nothing)
  //   TablaAsigCurPl   TablaAsigCurPlNewRecord, before post TablaAsigCurPlBeforePost
  // They are bound in VincularManejadores, the one place to complete.
  void VincularManejadores();
};

// The data module, for the whole run once the application has created it.
extern TDataMod* DataMod;

}  // namespace database
