#include "converters/common/documento_xml.h"

#include <QByteArray>
#include <QStringDecoder>

#include "platform/core/codepage.h"
#include "platform/core/files.h"

namespace converters {

namespace {

const std::string kVacio;

// The text of an element: every text and CDATA node below it, in order.
std::string TextoElemento(pugi::xml_node nodo) {
  std::string texto;
  for (pugi::xml_node n = nodo.first_child(); n;) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) texto += n.value();
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != nodo && !n.next_sibling()) n = n.parent();
    if (!n || n == nodo) break;
    n = n.next_sibling();
  }
  return texto;
}

// The encoding named by the XML declaration, lower-cased; "" when none.
std::string EncodingDeclarado(std::string_view bytes) {
  if (bytes.substr(0, 5) != "<?xml") return {};
  const size_t fin = bytes.find("?>");
  const std::string_view decl = bytes.substr(0, fin == std::string_view::npos ? 0 : fin);
  const size_t p = decl.find("encoding");
  if (p == std::string_view::npos) return {};
  size_t q = decl.find_first_of("\"'", p);
  if (q == std::string_view::npos) return {};
  const char comilla = decl[q];
  const size_t r = decl.find(comilla, q + 1);
  if (r == std::string_view::npos) return {};
  std::string nombre(decl.substr(q + 1, r - q - 1));
  for (char& c : nombre) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return nombre;
}

// The nodes at an XPath; none when the expression is not valid.
pugi::xpath_node_set Seleccionar(const pugi::xml_document& doc, const char* xpath) {
  try {
    return doc.select_nodes(xpath);
  } catch (const pugi::xpath_exception&) {
    return {};
  }
}

}  // namespace

const std::string& EntradaXML::valor(size_t i) const { return i < valores.size() ? valores[i] : kVacio; }
const std::string& EntradaXML::crudo(size_t i) const { return i < crudos.size() ? crudos[i] : kVacio; }

std::string RecortarTexto(std::string_view texto) {
  auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t a = 0, b = texto.size();
  while (a < b && blanco(texto[a])) ++a;
  while (b > a && blanco(texto[b - 1])) --b;
  return std::string(texto.substr(a, b - a));
}

bool DocumentoXML::Cargar(const std::string& ruta, std::string* error) {
  const auto bytes = platform::readWholeFile(ruta);
  if (!bytes) {
    if (error) *error = "No se puede leer el archivo " + platform::utf8ToCp1252(ruta);
    return false;
  }
  return CargarTexto(*bytes, error);
}

bool DocumentoXML::CargarTexto(std::string_view bytes, std::string* error) {
  doc_.reset();
  const unsigned opciones = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_doctype;
  pugi::xml_parse_result r;
  // A byte-order mark decides by itself; otherwise the declaration does.
  const bool bom = bytes.size() >= 2 && (static_cast<unsigned char>(bytes[0]) >= 0xEF ||
                                         bytes[0] == '\0' || bytes[1] == '\0');
  const std::string encoding = bom ? std::string() : EncodingDeclarado(bytes);
  if (encoding.empty() || encoding == "utf-8" || encoding == "utf8") {
    r = doc_.load_buffer(bytes.data(), bytes.size(), opciones,
                         bom ? pugi::encoding_auto : pugi::encoding_utf8);
  } else {
    QStringDecoder decoder(encoding.c_str());
    if (!decoder.isValid()) {
      if (error) *error = platform::utf8ToCp1252("Codificación desconocida del archivo XML: " + encoding);
      doc_.reset();
      return false;
    }
    const QString texto = decoder(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) {
      if (error) *error = platform::utf8ToCp1252("El archivo XML no está en la codificación que declara: " + encoding);
      return false;
    }
    const QByteArray utf8 = texto.toUtf8();
    r = doc_.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), opciones,
                         pugi::encoding_utf8);
  }
  if (r) {
    // pugixml takes several top-level elements; a document has one.
    int raices = 0;
    for (pugi::xml_node n : doc_.children())
      if (n.type() == pugi::node_element) ++raices;
    if (raices != 1) {
      if (error) *error = "El archivo XML no es válido: debe tener un solo elemento raíz";
      if (error) *error = platform::utf8ToCp1252(*error);
      doc_.reset();
      return false;
    }
  }
  if (!r) {
    if (error)
      *error = platform::utf8ToCp1252(std::string("El archivo XML no es válido: ") +
                                      r.description() + " (posición " +
                                      std::to_string(r.offset) + ")");
    doc_.reset();
    return false;
  }
  return true;
}

std::vector<EntradaXML> DocumentoXML::Entradas(const char* xpath, const char* nombreValor) const {
  std::vector<EntradaXML> entradas;
  for (const auto& n : Seleccionar(doc_, xpath)) {
    EntradaXML e;
    for (pugi::xml_node v : n.node().children(nombreValor)) {
      std::string crudo = platform::utf8ToCp1252(TextoElemento(v));
      e.valores.push_back(RecortarTexto(crudo));
      e.crudos.push_back(std::move(crudo));
    }
    entradas.push_back(std::move(e));
  }
  return entradas;
}

std::vector<std::map<std::string, std::string>> DocumentoXML::EntradasPorNombre(
    const char* xpath, const char* nombreValor, const char* atributo) const {
  std::vector<std::map<std::string, std::string>> entradas;
  for (const auto& n : Seleccionar(doc_, xpath)) {
    std::map<std::string, std::string> e;
    for (pugi::xml_node v : n.node().children(nombreValor)) {
      const std::string nombre = v.attribute(atributo).value();
      e.emplace(nombre, RecortarTexto(platform::utf8ToCp1252(TextoElemento(v))));
    }
    entradas.push_back(std::move(e));
  }
  return entradas;
}

}  // namespace converters
