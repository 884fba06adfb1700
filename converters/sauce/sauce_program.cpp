/*
 * Wires up the Sauce variant of the converter program. Exportar runs ConvertirSauce in the VTEMP
 * folder and hands it a callback that opens the frame dialog over the same document with the Sauce
 * templates. Importar gives the common import run the list of tables to read, the SALIDAS check
 * and the conversion back. Ejecutar builds the variant and passes it with the command line to the
 * common converter.
 */
#include "converters/sauce/sauce_program.h"

#include "converters/common/converter_program.h"
#include "converters/common/exportacion.h"
#include "converters/common/plantillas.h"
#include "converters/common/importacion.h"
#include "converters/sauce/sauce_exportar.h"
#include "converters/sauce/sauce_importar.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"

namespace converters::sauce {

bool ExportarSauce(const std::string& archivoXML, QWidget* owner) {
  // The outer lambda receives the document after EjecutarExportacion has loaded it.
  return EjecutarExportacion(archivoXML, platform::vtempFolder(), [&](const DocumentoXML& documento) {
    // The dialog opens only if ConvertirSauce calls this callback. Closing it without a choice
    // makes ConvertirSauce return nothing.
    return ConvertirSauce(documento, [&] {
      return ElegirMarcosConDialogo(documento, PlantillasSauce(), owner);
    });
  });
}

FinConversion ImportarSauce(const std::string& archivoXML, QWidget*) {
  Importacion importacion;
  importacion.tablas = TablasImportacionSauce();
  // Before the tables are read: another system's file is refused for what
  // it is, named, with nothing written.
  importacion.comprobarArchivo = ComprobarArchivoSauce;
  importacion.convertir = ConvertirASauce;
  return EjecutarImportacion(archivoXML, platform::vtempFolder(), importacion);
}

VarianteConvertidor VarianteSauce() {
  VarianteConvertidor v;
  v.titulo = "TransVantelSauce";
  v.caption = QStringLiteral("Exportar e importar datos entre Tesaluma y Sauce ");
  v.textoExportar = QStringLiteral("Transformar datos desde Sauce hacia Tesaluma ");
  v.textoImportar = QStringLiteral("Transformar datos desde Tesaluma hacia Sauce");
  v.version = QStringLiteral("TransVantelSauce V-1.1");
  v.ayuda = "SAUCE.html";
  // The file dialog starts in the exchange folder's "sauce" folder.
  v.carpetaXML = "sauce";
  v.exportar = ExportarSauce;
  v.importar = ImportarSauce;
  return v;
}

// Returns whatever the common converter program returns.
int Ejecutar(int argc, char* argv[]) { return EjecutarConvertidor(argc, argv, VarianteSauce()); }

}  // namespace converters::sauce
