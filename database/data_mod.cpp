#include "database/data_mod.h"

namespace database {

TDataMod* DataMod = nullptr;

TDataMod::TDataMod(QObject* owner) : QObject(owner) {
  setObjectName(QStringLiteral("DataMod"));
  DataSourceErrores = std::make_unique<platform::DbfItemModel>(&TablaErrores);
  DataSourceErrores->setObjectName(QStringLiteral("DataSourceErrores"));
  VincularManejadores();
  DataMod = this;
}

TDataMod::~TDataMod() {
  if (DataMod == this) DataMod = nullptr;
  // The data source listens to TablaErrores: it goes before the tables do.
  DataSourceErrores.reset();
}

}  // namespace database
