/*
 * Connects the Yedra converter to the shared converter program. ExportarYedra checks for and reads
 * the shipped level table, then gives EjecutarExportacion a conversion that runs ConvertirYedra
 * with a frame-choosing dialog. ImportarYedra fills an Importacion with four things: the tables to
 * read back, a file check, the teacher review and the conversion, which is stamped with
 * FechaYedra. RevisarProfesores rereads PROFT from VTEMP and shows the teacher dialog at most
 * once. VarianteYedra bundles the window texts and both entry points for EjecutarConvertidor.
 */
#include "converters/yedra/yedra_program.h"

#include "converters/common/converter_program.h"
#include "converters/common/exportacion.h"
#include "converters/common/plantillas.h"
#include "converters/common/importacion.h"
#include "converters/yedra/control_profesores.h"
#include "converters/yedra/yedra_exportar.h"
#include "converters/yedra/yedra_importar.h"
#include "interchange/exchange_tables_dbf.h"
#include "platform/core/dbf_format.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "platform/report_formats.h"
#include "services/failure_texts.h"

#include <QDateTime>

namespace converters::yedra {

bool ExportarYedra(const std::string& archivoXML, QWidget* owner) {
  // The level table is delivered with the converter and copied into the
  // start folder with the other shipped files.
  if (!platform::findExistingNoCase(platform::startFolder(), kArchivoNiveles)) {
    MostrarMensajeUtf8("ATENCIÓN - NIVELCAN.DBF No encontrado - Reinstale TRANSVANTELYEDRA");
    return false;
  }
  std::vector<NivelCan> niveles;
  // A DbfError while reading the levels is shown, and the export stops before any XML is read.
  try {
    niveles = LeerNiveles(platform::startFolder());
  } catch (const platform::DbfError&) {
    MostrarMensaje(shell::TextoExcepcion(std::current_exception()));
    return false;
  }
  // niveles and owner are captured by reference, so they live only as long as this call.
  return EjecutarExportacion(archivoXML, platform::vtempFolder(), [&](const DocumentoXML& documento) {
    return ConvertirYedra(documento, niveles, [&] {
      return ElegirMarcosConDialogo(documento, PlantillasYedra(), owner);
    });
  });
}

std::string FechaYedra(const QDateTime& momento) {
  // The program's own date and time formats, which the main program reads
  // from the same file.
  const platform::IniFile ini(ArchivoIniTransformador());
  platform::ReportFormats formatos;
  // Reads one key of [Formatos], passing the default in code page 1252 and converting the result
  // back, so a missing key keeps the ReportFormats default.
  auto leer = [&](const char* clave, const QString& porDefecto) {
    return platform::fromCp1252(ini.readString("Formatos", clave, platform::toCp1252(porDefecto)));
  };
  formatos.dateFormat = leer("FormatoFecha", formatos.dateFormat);
  formatos.timeFormat = leer("FormatoHora", formatos.timeFormat);
  return platform::toCp1252(formatos.dateTime(momento));
}

std::optional<FinConversion> RevisarProfesores(QWidget* owner) {
  const std::string carpeta = platform::vtempFolder();
  bool revisados = false;
  try {
    // At most two reads of PROFT. The first read is followed by the dialog when a teacher is
    // incomplete. The second read either lets the conversion go on or ends it with Cerrar.
    for (;;) {
      const auto proft = LeerTablaDeVuelta(carpeta, interchange::kPROFT);
      // A PROFT that cannot be found does not stop the conversion either.
      if (!proft || ProfesoresCompletos(*proft)) return std::nullopt;
      // The dialog is shown once: after it the teachers are complete or
      // the process stops.
      if (revisados) {
        MostrarMensajeUtf8(
            "¡Atención! Sigue habiendo algún Profesor sin todos los DATOS.\n\rEste proceso se dentendrá y "
            "deberá volver a ejecutar\n\rla Importación, para poder corregir la incidencia");
        return FinConversion::Cerrar;
      }
      TControlProfesores dialogo(carpeta, owner);
      platform::execModal(dialogo);
      revisados = true;
    }
  } catch (const TablaDanada& danada) {
    MostrarMensaje(MensajeTablaNoLeida(carpeta, danada));
    return FinConversion::Detenida;
  } catch (const platform::DbfError&) {
    MostrarMensaje(shell::TextoExcepcion(std::current_exception()));
    return FinConversion::Detenida;
  }
}

FinConversion ImportarYedra(const std::string& archivoXML, QWidget* owner) {
  Importacion importacion;
  importacion.tablas = TablasImportacionYedra();
  // The year itself is discarded: only the ErrorConversion that AnoAcademico may throw matters
  // here.
  importacion.comprobarArchivo = [](const DocumentoXML& documento) { AnoAcademico(documento); };
  importacion.revisar = [owner] { return RevisarProfesores(owner); };
  importacion.convertir = [](const interchange::TablasIntercambio& tablas, DocumentoXML& documento) {
    // The date is taken when the conversion runs, not when ImportarYedra starts.
    return ConvertirAYedra(tablas, documento, FechaYedra(QDateTime::currentDateTime()));
  };
  return EjecutarImportacion(archivoXML, platform::vtempFolder(), importacion);
}

VarianteConvertidor VarianteYedra() {
  VarianteConvertidor v;
  v.titulo = "TransVantelYedra";
  v.caption = QStringLiteral("Exportar e importar datos entre Tesaluma y Yedra");
  v.textoExportar = QStringLiteral("Transformar datos desde Yedra hacia Tesaluma ");
  v.textoImportar = QStringLiteral("Transformar datos desde Tesaluma hacia Yedra");
  v.version = QStringLiteral("TransVantelYedra V-1.2");
  v.ayuda = "YEDRA.html";
  v.exportar = ExportarYedra;
  v.importar = ImportarYedra;
  return v;
}

int Ejecutar(int argc, char* argv[]) { return EjecutarConvertidor(argc, argv, VarianteYedra()); }

}  // namespace converters::yedra
