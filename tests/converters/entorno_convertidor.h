#pragma once
// What the converter tests share: a start folder as the programs find it,
// the window shown as the program shows it, exchange tables written into
// VTEMP, and XML files compared as parsed trees.
#include <QApplication>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "converters/common/documento_xml.h"
#include "converters/common/mform.h"
#include "interchange/exchange_tables.h"
#include "interchange/exchange_tables_dbf.h"
#include "platform/core/codepage.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/core/ui_services.h"
#include "support/temp_folder.h"

namespace convtest {

// The administrations' sample school files.
inline const std::string kYedra = TESALUMA_FIXTURES "/yedra/centro.xml";
inline const std::string kSauce = TESALUMA_FIXTURES "/sauce/centro.xml";

// A start folder with the delivered level table, the exchange folder, and
// the ini value the wizard sets before it starts a converter.
struct Entorno {
  testsupport::TempStartFolder carpeta;
  platform::ScopedRecordingUi ui;
  Entorno() {
    std::filesystem::create_directories(platform::vtempFolder());
    std::filesystem::copy_file(TESALUMA_SOURCE_DIR "/data/NIVELCAN.DBF", carpeta.file("NIVELCAN.DBF"));
    carpeta.write("Tesaluma.ini", "[Transformadores]\r\nTransformado=0\r\n");
  }
  std::optional<int> Resultado() const {
    platform::IniFile ini(carpeta.file("Tesaluma.ini"));
    if (!ini.valueExists("Transformadores", "Transformado")) return std::nullopt;
    return ini.readInteger("Transformadores", "Transformado", 99);
  }
  std::vector<std::string> Mensajes() const {
    std::vector<std::string> m;
    for (const auto& b : ui.recorder.boxes) m.push_back(platform::cp1252ToUtf8(b.text));
    return m;
  }
  // A copy of a fixture in the start folder, so that the result is written
  // beside it.
  std::string Copia(const std::string& fixture, const std::string& nombre) const {
    std::filesystem::copy_file(fixture, carpeta.file(nombre));
    return carpeta.file(nombre);
  }
};

// Shows the window as the program does and lets the start-up conversion run.
inline void Mostrar(converters::TMForm& form) {
  form.show();
  for (int i = 0; i < 20 && form.isVisible(); ++i) QApplication::processEvents();
}

// One row of SOLUC as the main program's export writes it.
struct Sesion {
  const char* asig;
  const char* prof;
  const char* grupo;
  const char* aula;
  const char* tarea;
  int dia;
  double hora;
  const char* marco;
};

// Adds SOLUC with the sessions to a set of tables (texts given in UTF-8).
inline void AnadirSoluc(interchange::TablasIntercambio& tablas, const std::vector<Sesion>& sesiones) {
  interchange::TablaIntercambio soluc;
  soluc.definicion = interchange::DefinicionIntercambio(tablas.variante, interchange::kSOLUC);
  for (const auto& s : sesiones)
    soluc.Anadir()
        .Texto("ASIG", platform::utf8ToCp1252(s.asig))
        .Texto("PROF", platform::utf8ToCp1252(s.prof))
        .Texto("CODGRUPO", platform::utf8ToCp1252(s.grupo))
        .Texto("AULA", platform::utf8ToCp1252(s.aula))
        .Texto("TAREA", platform::utf8ToCp1252(s.tarea))
        .Numero("DIA", s.dia)
        .Numero("HORA", s.hora)
        .Numero("SESIONES", 1)
        .Texto("MARCO", s.marco);
  tablas.tablas.push_back(std::move(soluc));
}

// The text of the child of nodo whose attribute names it.
inline std::string Valor(pugi::xml_node nodo, const char* elemento, const char* atributo, const char* nombre) {
  return nodo.find_child_by_attribute(elemento, atributo, nombre).text().get();
}

// A parsed XML file as lines, one per node: the declaration's encoding,
// comments, and each element with its attributes (sorted by name) and its
// own text; blanks between elements are layout and left out.
inline void LineasArbol(pugi::xml_node nodo, int nivel, std::vector<std::string>& lineas) {
  for (pugi::xml_node n : nodo.children()) {
    const std::string sangria(static_cast<size_t>(nivel) * 2, ' ');
    if (n.type() == pugi::node_declaration) {
      lineas.push_back("<?xml encoding=" + std::string(n.attribute("encoding").value()) + "?>");
    } else if (n.type() == pugi::node_comment) {
      lineas.push_back(sangria + "<!--" + n.value() + "-->");
    } else if (n.type() == pugi::node_element) {
      std::vector<std::string> atributos;
      for (pugi::xml_attribute a : n.attributes()) atributos.push_back(std::string(a.name()) + "=\"" + a.value() + "\"");
      std::sort(atributos.begin(), atributos.end());
      std::string linea = sangria + n.name();
      for (const auto& a : atributos) linea += " " + a;
      bool conElementos = false;
      std::string texto;
      for (pugi::xml_node h : n.children()) {
        if (h.type() == pugi::node_element) conElementos = true;
        if (h.type() == pugi::node_pcdata || h.type() == pugi::node_cdata) texto += h.value();
      }
      if (!conElementos) linea += " = \"" + texto + "\"";
      lineas.push_back(linea);
      LineasArbol(n, nivel + 1, lineas);
    }
  }
}

inline std::vector<std::string> Arbol(const converters::DocumentoXML& documento) {
  std::vector<std::string> lineas;
  LineasArbol(documento.Arbol(), 0, lineas);
  return lineas;
}

inline std::vector<std::string> ArbolDeArchivo(const std::string& ruta) {
  converters::DocumentoXML documento;
  std::string error;
  if (!documento.Cargar(ruta, &error)) return {"no se puede leer " + ruta + ": " + error};
  return Arbol(documento);
}

}  // namespace convtest
