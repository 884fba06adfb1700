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
  // They are bound in VincularManejadores (dataentry/record_handlers.cpp).
  void VincularManejadores();

  // New-record handlers: give an appended row its model slot, its N and
  // its defaults; the resources post the row at once and store it.
  void TablaNomAsgNewRecord(platform::DbfCursor& t);
  void TablaProfNewRecord(platform::DbfCursor& t);
  void TablaGrupNewRecord(platform::DbfCursor& t);
  void TablaAulaNewRecord(platform::DbfCursor& t);
  void TablaAsigNewRecord(platform::DbfCursor& t);
  void TablaAsigEstructNewRecord(platform::DbfCursor& t);
  void TablaAsigProfNewRecord(platform::DbfCursor& t);
  void TablaAsigDepartNewRecord(platform::DbfCursor& t);
  void TablaNomAsgPlNewRecord(platform::DbfCursor& t);
  void TablaAsigCurPlNewRecord(platform::DbfCursor& t);
  // Before-delete handlers: free the record behind the row and every
  // reference to it, asking first when a teacher, group or room is in use.
  void TablaNomAsgBeforeDelete(platform::DbfCursor& t);
  void TablaProfBeforeDelete(platform::DbfCursor& t);
  void TablaGrupBeforeDelete(platform::DbfCursor& t);
  void TablaAulaBeforeDelete(platform::DbfCursor& t);
  void TablaAsigBeforeDelete(platform::DbfCursor& t);
  void TablaAsigEstructBeforeDelete(platform::DbfCursor& t);
  void TablaAsigProfBeforeDelete(platform::DbfCursor& t);
  void TablaAsigDepartBeforeDelete(platform::DbfCursor& t);
  // Before-post handlers of the template tables: a course or subject
  // inserted twice is refused with a message.
  void TablaNivCurPlBeforePost(platform::DbfCursor& t);
  void TablaNomAsgPlBeforePost(platform::DbfCursor& t);
  void TablaAsigCurPlBeforePost(platform::DbfCursor& t);
};

// The data module, for the whole run once the application has created it.
extern TDataMod* DataMod;

}  // namespace database
