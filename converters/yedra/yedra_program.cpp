#include "converters/yedra/yedra_program.h"

#include "converters/common/converter_program.h"
#include "converters/common/exportacion.h"
#include "converters/common/plantillas.h"
#include "converters/yedra/yedra_exportar.h"
#include "platform/core/dbf_format.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"

namespace converters::yedra {

bool ExportarYedra(const std::string& archivoXML, QWidget* owner) {
  // The level table is delivered with the converter and copied into the
  // start folder with the other shipped files.
  if (!platform::findExistingNoCase(platform::startFolder(), kArchivoNiveles)) {
    MostrarMensajeUtf8("ATENCIÓN - NIVELCAN.DBF No encontrado - Reinstale TRANSVANTELYEDRA");
    return false;
  }
  std::vector<NivelCan> niveles;
  try {
    niveles = LeerNiveles(platform::startFolder());
  } catch (const platform::DbfError& e) {
    MostrarMensaje(e.what());
    return false;
  }
  return EjecutarExportacion(archivoXML, platform::vtempFolder(), [&](const DocumentoXML& documento) {
    return ConvertirYedra(documento, niveles, [&] {
      return ElegirMarcosConDialogo(documento, PlantillasYedra(), owner);
    });
  });
}

VarianteConvertidor VarianteYedra() {
  VarianteConvertidor v;
  v.titulo = "TransVantelYedra";
  v.caption = QStringLiteral("Exportar e importar datos entre Tesaluma y Yedra");
  v.textoExportar = QStringLiteral("Transformar datos desde Yedra hacia Tesaluma ");
  v.textoImportar = QStringLiteral("Transformar datos desde Tesaluma hacia Yedra");
  v.version = QStringLiteral("TransVantelYedra V-1.2");
  v.ayuda = "YEDRA.chm";
  v.exportar = ExportarYedra;
  return v;
}

int Ejecutar(int argc, char* argv[]) { return EjecutarConvertidor(argc, argv, VarianteYedra()); }

}  // namespace converters::yedra
