#include "converters/common/documento_xml.h"

#include <QByteArray>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>

#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "services/failure_texts.h"

namespace converters {

namespace {

const std::string kVacio;

bool SoloBlancos(const char* texto) {
  for (const char* c = texto; *c; ++c)
    if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') return false;
  return true;
}

// The text of an element: every text and CDATA node below it, in order;
// sinBlancos leaves out the texts that are only blanks.
std::string TextoElemento(pugi::xml_node nodo, bool sinBlancos = false) {
  std::string texto;
  for (pugi::xml_node n = nodo.first_child(); n;) {
    if ((n.type() == pugi::node_pcdata && !(sinBlancos && SoloBlancos(n.value()))) ||
        n.type() == pugi::node_cdata)
      texto += n.value();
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

// Removes the blank texts between elements (the old layout), so that the
// saved file is indented afresh; a text that is an element's only content
// stays, blanks and all.
void QuitarBlancosEntreElementos(pugi::xml_node nodo) {
  bool conElementos = false;
  for (pugi::xml_node n : nodo.children())
    if (n.type() == pugi::node_element) conElementos = true;
  for (pugi::xml_node n = nodo.first_child(); n;) {
    pugi::xml_node siguiente = n.next_sibling();
    if (n.type() == pugi::node_element)
      QuitarBlancosEntreElementos(n);
    else if (conElementos && n.type() == pugi::node_pcdata && SoloBlancos(n.value()))
      nodo.remove_child(n);
    n = siguiente;
  }
}

struct EscritorTexto : pugi::xml_writer {
  std::string bytes;
  void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

// Encodings that are not a superset of ASCII, which pugixml writes itself.
pugi::xml_encoding CodificacionPugi(const std::string& nombre) {
  if (nombre == "utf-16" || nombre == "ucs-2") return pugi::encoding_utf16;
  if (nombre == "utf-16le") return pugi::encoding_utf16_le;
  if (nombre == "utf-16be") return pugi::encoding_utf16_be;
  if (nombre == "utf-32" || nombre == "ucs-4") return pugi::encoding_utf32;
  if (nombre == "utf-32le") return pugi::encoding_utf32_le;
  if (nombre == "utf-32be") return pugi::encoding_utf32_be;
  return pugi::encoding_auto;
}

// UTF-8 text into an encoding that holds ASCII as ASCII. A character the
// encoding cannot hold becomes a character reference: the conversions only
// put such characters into texts and attribute values, where a reference
// means the same character.
std::string Codificar(const std::string& utf8, const std::string& nombre) {
  QStringEncoder encoder(nombre.c_str());
  QStringDecoder decoder(nombre.c_str());
  const QString texto = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  QHash<char32_t, QByteArray> conocidos;
  std::string salida;
  salida.reserve(utf8.size());
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto.at(i);
    if (c.unicode() < 0x80) {
      salida += static_cast<char>(c.unicode());
      continue;
    }
    char32_t punto = c.unicode();
    QString caracter(c);
    if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
      punto = QChar::surrogateToUcs4(c, texto.at(i + 1));
      caracter += texto.at(++i);
    }
    auto it = conocidos.find(punto);
    if (it == conocidos.end()) {
      QByteArray bytes = encoder.encode(caracter);
      const QString vuelta = decoder.decode(bytes);
      if (encoder.hasError() || decoder.hasError() || vuelta != caracter) {
        encoder.resetState();
        decoder.resetState();
        bytes = QByteArray("&#x") + QByteArray::number(static_cast<uint>(punto), 16).toUpper() + ';';
      }
      it = conocidos.insert(punto, bytes);
    }
    salida.append(it->constData(), static_cast<size_t>(it->size()));
  }
  return salida;
}

// The offset of the first byte that does not belong to a well-formed UTF-8
// sequence (overlong forms, surrogates and code points past U+10FFFF
// included); npos when every byte does.
size_t PrimerByteNoUtf8(std::string_view bytes) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = b(i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t largo = 0;
    unsigned char min2 = 0x80, max2 = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      largo = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      largo = 3;
      if (c == 0xE0) min2 = 0xA0;
      if (c == 0xED) max2 = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      largo = 4;
      if (c == 0xF0) min2 = 0x90;
      if (c == 0xF4) max2 = 0x8F;
    } else {
      return i;
    }
    if (i + 1 >= bytes.size() || b(i + 1) < min2 || b(i + 1) > max2) return i;
    for (size_t k = 2; k < largo; ++k)
      if (i + k >= bytes.size() || b(i + k) < 0x80 || b(i + k) > 0xBF) return i;
    i += largo;
  }
  return std::string_view::npos;
}

// Where a position of a UTF-8 text lies, for a message: "línea 3, columna
// 12", the column counted in characters from 1 (a leading byte-order mark
// is no character of the line).
std::string LineaYColumna(std::string_view utf8, size_t posicion) {
  posicion = std::min(posicion, utf8.size());
  size_t inicio = utf8.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  size_t linea = 1;
  for (size_t i = inicio; i < posicion; ++i)
    if (utf8[i] == '\n') {
      ++linea;
      inicio = i + 1;
    }
  size_t columna = 1;
  for (size_t i = inicio; i < posicion; ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++columna;
  return "línea " + std::to_string(linea) + ", columna " + std::to_string(columna);
}

// What went wrong in the parser's own words (its descriptions are English).
const char* MotivoAnalisis(pugi::xml_parse_status estado) {
  switch (estado) {
    case pugi::status_out_of_memory: return "no hay memoria suficiente para leerlo";
    case pugi::status_unrecognized_tag: return "hay una etiqueta que no se reconoce";
    case pugi::status_bad_pi: return "la declaración o una instrucción de proceso está mal formada";
    case pugi::status_bad_comment: return "un comentario está mal formado";
    case pugi::status_bad_cdata: return "una sección CDATA está mal formada";
    case pugi::status_bad_doctype: return "la declaración de tipo de documento está mal formada";
    case pugi::status_bad_pcdata: return "un texto está mal formado";
    case pugi::status_bad_start_element: return "una etiqueta de apertura está mal formada";
    case pugi::status_bad_attribute: return "un atributo está mal formado";
    case pugi::status_bad_end_element: return "una etiqueta de cierre está mal formada";
    case pugi::status_end_element_mismatch: return "las etiquetas de apertura y cierre no se corresponden";
    case pugi::status_no_document_element: return "no tiene ningún elemento";
    default: return "no se puede leer";
  }
}

// How a buffer's characters are read as pugixml reads them: the width of
// a code unit and its byte order, guessed from its first bytes by the
// parser's own rules (a byte-order mark, else "<" or "<?" in UTF-16 or
// UTF-32, else UTF-8).
struct Unidades {
  std::string_view bytes;
  size_t ancho = 1;
  bool alto = false;  // big-endian
  Unidades(std::string_view b, pugi::xml_encoding codificacion) : bytes(b) {
    if (codificacion == pugi::encoding_auto) {
      const auto d = [&](size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0x100u; };
      const unsigned d0 = d(0), d1 = d(1), d2 = d(2), d3 = d(3);
      if ((d0 == 0 && d1 == 0 && d2 == 0xFE && d3 == 0xFF) || (d0 == 0 && d1 == 0 && d2 == 0 && d3 == 0x3C))
        codificacion = pugi::encoding_utf32_be;
      else if ((d0 == 0xFF && d1 == 0xFE && d2 == 0 && d3 == 0) || (d0 == 0x3C && d1 == 0 && d2 == 0 && d3 == 0))
        codificacion = pugi::encoding_utf32_le;
      else if ((d0 == 0xFE && d1 == 0xFF) || (d0 == 0 && d1 == 0x3C))
        codificacion = pugi::encoding_utf16_be;
      else if ((d0 == 0xFF && d1 == 0xFE) || (d0 == 0x3C && d1 == 0))
        codificacion = pugi::encoding_utf16_le;
    }
    switch (codificacion) {
      case pugi::encoding_utf16_le: ancho = 2; break;
      case pugi::encoding_utf16_be: ancho = 2; alto = true; break;
      case pugi::encoding_utf32_le: ancho = 4; break;
      case pugi::encoding_utf32_be: ancho = 4; alto = true; break;
      default: break;
    }
  }
  size_t size() const { return bytes.size() / ancho; }
  // Unit i; 0 past the end. A document of one byte a unit (the usual one)
  // is read byte by byte, without assembling a unit from its bytes.
  char32_t operator[](size_t i) const {
    if (ancho == 1) return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    if (i >= size()) return 0;
    char32_t u = 0;
    for (size_t k = 0; k < ancho; ++k) {
      const size_t b = alto ? k : ancho - 1 - k;
      u = (u << 8) | static_cast<unsigned char>(bytes[i * ancho + b]);
    }
    return u;
  }
  // The position of the next unit c (below 0x80) from i; size() when none.
  // Found at once in a document of one byte a unit, whose texts between
  // the markup make most of its bytes.
  size_t Siguiente(char c, size_t i) const {
    if (ancho == 1) return std::min(bytes.find(c, i), bytes.size());
    const size_t n = size();
    while (i < n && (*this)[i] != static_cast<char32_t>(c)) ++i;
    return std::min(i, n);
  }
};

// What a document's bytes hold, counted before the parser builds its tree:
// how deep its elements nest and how many nodes the tree would have.
struct MedidaXML {
  int profundidad = 0;
  uint64_t nodos = 0;
};

// Start tags that are not self-closing go one level down, end tags one up;
// comments, CDATA sections, processing instructions, the document type
// declaration and quoted attribute values are skipped. Every element,
// attribute (a quoted value in a start tag), text between markup, comment,
// CDATA section, processing instruction and document type declaration
// counts as a node, as many as the parser makes or more. Counting stops as
// soon as it passes either bound (so a deep or large file is not read to
// its end). What is not well formed is left to the parser to refuse.
MedidaXML MedirDocumento(std::string_view bytes, pugi::xml_encoding codificacion, int topeProfundidad,
                         uint64_t topeNodos) {
  const Unidades u(bytes, codificacion);
  const size_t n = u.size();
  const auto empieza = [&](size_t i, std::string_view s) {
    for (size_t k = 0; k < s.size(); ++k)
      if (u[i + k] != static_cast<char32_t>(s[k])) return false;
    return true;
  };
  // The position after the next occurrence of fin from i; n when none.
  const auto tras = [&](size_t i, std::string_view fin) {
    for (i = u.Siguiente(fin[0], i); i < n; i = u.Siguiente(fin[0], i + 1))
      if (empieza(i, fin)) return i + fin.size();
    return n;
  };
  MedidaXML medida;
  int profundidad = 0;
  size_t i = 0;
  bool enTexto = false;
  while (i < n && medida.profundidad <= topeProfundidad && medida.nodos <= topeNodos) {
    if (u[i] != '<') {
      if (!enTexto) ++medida.nodos;
      enTexto = true;
      i = u.Siguiente('<', i + 1);
      continue;
    }
    enTexto = false;
    if (empieza(i, "</")) {
      if (profundidad > 0) --profundidad;
      i = tras(i + 2, ">");
      continue;
    }
    ++medida.nodos;
    if (empieza(i, "<!--")) {
      i = tras(i + 4, "-->");
    } else if (empieza(i, "<![CDATA[")) {
      i = tras(i + 9, "]]>");
    } else if (empieza(i, "<?")) {
      i = tras(i + 2, "?>");
    } else if (empieza(i, "<!")) {
      // A document type declaration: to its '>', past its internal subset.
      int corchetes = 0;
      char32_t comilla = 0;
      for (i += 2; i < n; ++i) {
        const char32_t c = u[i];
        if (comilla) {
          if (c == comilla) comilla = 0;
        } else if (c == '"' || c == '\'') {
          comilla = c;
        } else if (c == '[') {
          ++corchetes;
        } else if (c == ']') {
          --corchetes;
        } else if (c == '>' && corchetes <= 0) {
          ++i;
          break;
        }
      }
    } else {
      // A start tag, to its '>' past the attribute values, each of which
      // is one attribute.
      char32_t comilla = 0, anterior = 0;
      size_t j = i + 1;
      for (; j < n; ++j) {
        const char32_t c = u[j];
        if (comilla) {
          if (c == comilla) comilla = 0;
        } else if (c == '"' || c == '\'') {
          comilla = c;
          ++medida.nodos;
        } else if (c == '>') {
          break;
        }
        anterior = c;
      }
      if (j >= n) break;
      // A self-closing element reaches the level below without staying.
      const int nivel = profundidad + 1;
      medida.profundidad = std::max(medida.profundidad, nivel);
      if (anterior != '/') profundidad = nivel;
      i = j + 1;
    }
  }
  return medida;
}

// Sets the reason a document is refused (UTF-8 in the source, code page
// 1252 out) and gives false.
bool Rechazar(std::string* error, const std::string& motivo) {
  if (error) *error = platform::utf8ToCp1252(motivo);
  return false;
}

const char* const kNoValido = "no es un documento XML válido: ";

// Refuses a document nested deeper than ProfundidadMaximaXML or with more
// nodes than NodosMaximosXML, before the parser builds its tree.
bool DocumentoAdmitido(std::string_view bytes, pugi::xml_encoding codificacion, std::string* error) {
  const MedidaXML medida = MedirDocumento(bytes, codificacion, ProfundidadMaximaXML, NodosMaximosXML);
  if (medida.profundidad > ProfundidadMaximaXML)
    return Rechazar(error, kNoValido + std::string("sus elementos se anidan en más de ") +
                               std::to_string(ProfundidadMaximaXML) + " niveles");
  if (medida.nodos > NodosMaximosXML)
    return Rechazar(error, "es demasiado grande: tiene más de " + std::to_string(NodosMaximosXML) +
                               " elementos, atributos y textos, más de los que caben en las tablas de intercambio");
  return true;
}

// The text pugixml parsed, as UTF-8, for placing a position it reports: the
// bytes themselves unless a byte-order mark named another encoding.
std::string TextoAnalizado(std::string_view bytes, pugi::xml_encoding codificacion) {
  if (codificacion == pugi::encoding_utf8 || bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes);
  const QByteArray datos(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const std::optional<QStringConverter::Encoding> deLaMarca = QStringConverter::encodingForData(datos, u'<');
  if (!deLaMarca) return std::string(bytes);
  QStringDecoder decoder(*deLaMarca, QStringConverter::Flag::ConvertInitialBom);
  return QString(decoder(datos)).toStdString();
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
const std::string& EntradaXML::escrito(size_t i) const { return i < escritos.size() ? escritos[i] : kVacio; }

std::string RecortarTexto(std::string_view texto) {
  auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t a = 0, b = texto.size();
  while (a < b && blanco(texto[a])) ++a;
  while (b > a && blanco(texto[b - 1])) --b;
  return std::string(texto.substr(a, b - a));
}

bool DocumentoXML::Cargar(const std::string& ruta, std::string* error) {
  // What the user chose is looked at before it is read: a folder, a FIFO
  // (which would keep the converter waiting) or a device is refused, and so
  // is a file larger than TamMaximoXML, before a byte of it is read.
  platform::FileRead leido = platform::readFileChecked(ruta, TamMaximoXML);
  if (leido.status == platform::ReadStatus::NotAFile || leido.status == platform::ReadStatus::TooLarge) {
    if (error) *error = shell::MotivoArchivoNoLeido(leido, TamMaximoXML);
    return false;
  }
  if (leido.status != platform::ReadStatus::Read) return Rechazar(error, "no se puede leer (" + leido.reason + ")");
  return CargarTexto(leido.bytes, error);
}

bool DocumentoXML::CargarTexto(std::string_view bytes, std::string* error) {
  doc_.reset();
  codificacion_.clear();
  codificacionBom_ = pugi::encoding_auto;
  // The declaration, comments and processing instructions are kept for the
  // file written back; a document type declaration is read only to refuse
  // the file.
  const unsigned opciones = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration |
                            pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;
  pugi::xml_parse_result r;
  // A byte-order mark decides by itself; otherwise the declaration does.
  const bool bom = bytes.size() >= 2 && (static_cast<unsigned char>(bytes[0]) >= 0xEF ||
                                         bytes[0] == '\0' || bytes[1] == '\0');
  const bool bomUtf8 = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  const std::string encoding = bom ? std::string() : EncodingDeclarado(bytes);
  if ((!bom && (encoding.empty() || encoding == "utf-8" || encoding == "utf8")) || bomUtf8) {
    // Bytes that are not UTF-8 (a file saved in another code page but
    // declared, or taken, as UTF-8) would reach the tables as wrong letters.
    if (const size_t malo = PrimerByteNoUtf8(bytes); malo != std::string_view::npos)
      return Rechazar(error, "no está en UTF-8: hay un byte no válido en la " + LineaYColumna(bytes, malo));
  }
  // The text the parser reads, in UTF-8 unless a byte-order mark names
  // another encoding, which the parser then converts itself.
  std::string_view analizado = bytes;
  pugi::xml_encoding codificacion = bom ? pugi::encoding_auto : pugi::encoding_utf8;
  QByteArray convertido;
  if (!encoding.empty() && encoding != "utf-8" && encoding != "utf8") {
    QStringDecoder decoder(encoding.c_str());
    if (!decoder.isValid()) return Rechazar(error, "está en una codificación desconocida: " + encoding);
    const QString texto = decoder(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) return Rechazar(error, "no está en la codificación que declara, " + encoding);
    convertido = texto.toUtf8();
    analizado = std::string_view(convertido.constData(), static_cast<size_t>(convertido.size()));
    codificacion = pugi::encoding_utf8;
    codificacion_ = encoding;
  }
  if (!DocumentoAdmitido(analizado, codificacion, error)) {
    codificacion_.clear();
    return false;
  }
  r = doc_.load_buffer(analizado.data(), analizado.size(), opciones, codificacion);
  if (bom) codificacionBom_ = r.encoding;
  std::string motivo;
  if (!r) {
    motivo = kNoValido + std::string(MotivoAnalisis(r.status)) + " (" +
             LineaYColumna(TextoAnalizado(analizado, codificacion), r.offset) + ")";
  } else {
    // A document type declaration can define entities, which are not read:
    // their names would reach the tables as text. Such a file is refused.
    // pugixml takes several top-level elements; a document has one.
    int raices = 0;
    for (pugi::xml_node n : doc_.children()) {
      if (n.type() == pugi::node_doctype)
        motivo = kNoValido + std::string("tiene una declaración de tipo de documento (<!DOCTYPE>), que no se admite");
      if (n.type() == pugi::node_element) ++raices;
    }
    if (motivo.empty() && raices != 1) motivo = kNoValido + std::string("debe tener un solo elemento raíz");
  }
  if (motivo.empty()) return true;
  doc_.reset();
  codificacion_.clear();
  codificacionBom_ = pugi::encoding_auto;
  return Rechazar(error, motivo);
}

std::string DocumentoXML::Serializar() const {
  pugi::xml_document copia;
  copia.reset(doc_);
  QuitarBlancosEntreElementos(copia);
  EscritorTexto escritor;
  pugi::xml_encoding codificacion = codificacionBom_;
  if (codificacion == pugi::encoding_auto) codificacion = CodificacionPugi(codificacion_);
  if (codificacion != pugi::encoding_auto) {
    copia.save(escritor, "  ", pugi::format_default | pugi::format_write_bom, codificacion);
    return escritor.bytes;
  }
  copia.save(escritor, "  ", pugi::format_default, pugi::encoding_utf8);
  if (codificacion_.empty()) return escritor.bytes;
  return Codificar(escritor.bytes, codificacion_);
}

bool DocumentoXML::Guardar(const std::string& ruta, std::string* error) const {
  std::string motivo;
  if (platform::writeFileAtomically(ruta, Serializar(), &motivo)) return true;
  if (error) *error = platform::utf8ToCp1252("No se puede escribir " + ruta + ": " + motivo);
  return false;
}

std::string TextoNodo(pugi::xml_node nodo) { return RecortarTexto(TextoElemento(nodo, true)); }

void PonerTexto(pugi::xml_node nodo, std::string_view texto) {
  nodo.text().set(platform::cp1252ToUtf8(texto).c_str());
}

void PonerAtributo(pugi::xml_node nodo, const char* nombre, std::string_view texto) {
  nodo.append_attribute(nombre).set_value(platform::cp1252ToUtf8(texto).c_str());
}

size_t EntradaXML::Posicion(std::string_view nombre) const {
  const auto it = std::find(nombres.begin(), nombres.end(), nombre);
  return it == nombres.end() ? valores.size() : static_cast<size_t>(it - nombres.begin());
}

std::vector<EntradaXML> DocumentoXML::EntradasPorNombre(const char* xpath, const char* nombreValor,
                                                        const char* atributo) const {
  std::vector<EntradaXML> entradas;
  for (const auto& n : Seleccionar(doc_, xpath)) {
    EntradaXML e;
    for (pugi::xml_node v : n.node().children(nombreValor)) {
      const std::string texto = TextoElemento(v);
      std::string crudo = platform::utf8ToCp1252(texto);
      e.valores.push_back(RecortarTexto(crudo));
      e.crudos.push_back(std::move(crudo));
      e.escritos.push_back(platform::utf8ToCp1252WithReferences(RecortarTexto(texto)));
      if (atributo) e.nombres.push_back(platform::utf8ToCp1252(v.attribute(atributo).value()));
    }
    entradas.push_back(std::move(e));
  }
  return entradas;
}

std::vector<EntradaXML> DocumentoXML::Entradas(const char* xpath, const char* nombreValor) const {
  return EntradasPorNombre(xpath, nombreValor, nullptr);
}

}  // namespace converters
