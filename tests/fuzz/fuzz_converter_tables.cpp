// libFuzzer target for the exchange tables as the converters read them back
// (their "importar" direction): a Yedra and a Sauce school (the fixtures)
// converted into tables, with a session per line, stand in a folder each;
// the input replaces one of the tables the way back reads (byte 0 picks
// the converter and the table, the rest is the file), the converter reads
// that table as it reads every table, checks the teachers (Yedra) and
// writes the timetable into the school's XML file with it and the others.
// A table it cannot read must be refused with the table layer's error or
// the conversion's, never read outside its bytes.
//
// The tables the input leaves as the export wrote them are read once, at
// the start: read again for every input they gave the same rows each time
// and took most of a unit's time. Only the input's table is written and
// read per input, through the same reader.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"
#include "converters/common/importacion.h"
#include "converters/sauce/sauce_exportar.h"
#include "converters/sauce/sauce_importar.h"
#include "converters/yedra/yedra_exportar.h"
#include "converters/yedra/yedra_importar.h"
#include "interchange/exchange_tables_dbf.h"
#include "platform/core/dbf_format.h"
#include "platform/core/files.h"
#include "soluc_de_lineas.h"

namespace {

using fuzzsupport::Poner;

struct Escuela {
  std::string xml;                        // the school's file
  std::string carpeta;                    // its tables
  std::vector<converters::TablaNecesaria> tablas;  // what the way back reads
  interchange::TablasIntercambio leidas;  // each of them as read back, in that order
};

bool Preparar(Escuela& e, const char* fixture, bool yedra) {
  const auto xml = platform::readWholeFile(std::string(TESALUMA_FIXTURES) + fixture);
  if (!xml) return false;
  e.xml = *xml;
  converters::DocumentoXML documento;
  if (!documento.CargarTexto(e.xml, nullptr)) return false;
  auto tablas = yedra ? converters::yedra::ConvertirYedra(documento, {}, {})
                      : converters::sauce::ConvertirSauce(documento, [] {
                          return std::optional<converters::MarcosElegidos>({"JT        JM        ", 3});
                        });
  if (!tablas) return false;
  AnadirSolucDeLineas(*tablas);
  e.carpeta = fuzzsupport::NuevaCarpeta("converter-tables");
  if (!interchange::EscribirTablasIntercambio(*tablas, e.carpeta)) return false;
  e.tablas = yedra ? converters::yedra::TablasImportacionYedra() : converters::sauce::TablasImportacionSauce();
  e.leidas = converters::LeerTablasNecesarias(e.carpeta, e.tablas);
  return e.leidas.tablas.size() == e.tablas.size();
}

// Puts a table in the place of one of the school's while it is alive, and
// the school's back when it goes, whatever the conversion throws.
class TablaPrestada {
 public:
  TablaPrestada(interchange::TablaIntercambio& sitio, interchange::TablaIntercambio&& tabla) : sitio_(sitio) {
    std::swap(sitio_, tabla);
    guardada_ = std::move(tabla);
  }
  ~TablaPrestada() { std::swap(sitio_, guardada_); }
  TablaPrestada(const TablaPrestada&) = delete;
  TablaPrestada& operator=(const TablaPrestada&) = delete;

 private:
  interchange::TablaIntercambio& sitio_;
  interchange::TablaIntercambio guardada_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Escuela escuelas[2];
  static const bool preparadas =
      Preparar(escuelas[0], "/yedra/centro.xml", true) && Preparar(escuelas[1], "/sauce/centro.xml", false);
  if (!preparadas || size < 1) return 0;
  const bool yedra = data[0] % 2 == 0;
  Escuela& e = escuelas[yedra ? 0 : 1];
  const size_t cual = (data[0] / 2) % e.tablas.size();
  Poner(platform::findFileNoCase(e.carpeta, e.tablas[cual].nombre + ".DBF"),
        std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    interchange::TablasIntercambio leida = converters::LeerTablasNecesarias(e.carpeta, {e.tablas[cual]});
    const TablaPrestada prestada(e.leidas.tablas[cual], std::move(leida.tablas.at(0)));
    const interchange::TablasIntercambio& tablas = e.leidas;
    converters::DocumentoXML documento;
    if (!documento.CargarTexto(e.xml, nullptr)) return 0;
    if (yedra) {
      if (const interchange::TablaIntercambio* proft = tablas.Buscar(interchange::kPROFT))
        (void)converters::yedra::ProfesoresCompletos(*proft);
      (void)converters::yedra::ConvertirAYedra(tablas, documento, "01/01/2025 0:00:00");
    } else {
      (void)converters::sauce::ConvertirASauce(tablas, documento);
    }
    (void)documento.Serializar();
  } catch (const converters::ErrorConversion&) {
  } catch (const platform::DbfError&) {
  }
  return 0;
}
