#pragma once
// The administration system's XML file as the conversions read it: entries
// selected by an absolute XPath, each entry's values being its child elements
// of one name, addressed by position.
//
// Parsed by pugixml, which resolves no entity of a document type: a file
// with a document type declaration is refused. A document is read in the
// encoding its declaration names (UTF-8 when it names none), and refused
// when its bytes are not in that encoding; values reach the tables as code
// page 1252 bytes. The way back edits the loaded tree and saves it in the
// encoding it was read in, declaration, comments and all.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace converters {

// One entry: its values in document order, trimmed and untrimmed. Values
// are code page 1252 texts, as the tables keep them: a character that code
// page lacks is '?' there, and the entry keeps each value also as the file
// writes it, for the keys that must reach the tables unaltered and for the
// messages that name them.
struct EntradaXML {
  std::vector<std::string> valores;  // trimmed of surrounding blanks, code page 1252
  std::vector<std::string> crudos;   // the same texts as the document gives them
  // The trimmed texts with each character code page 1252 lacks as a
  // character reference ("T&#x141;1"): equal to the value exactly when code
  // page 1252 holds the whole text.
  std::vector<std::string> escritos;
  // The name of each value, when the entry was read by name
  // (EntradasPorNombre); empty otherwise.
  std::vector<std::string> nombres;
  // Value by position; "" when the entry has fewer values.
  const std::string& valor(size_t i) const;
  const std::string& crudo(size_t i) const;
  const std::string& escrito(size_t i) const;
  // Whether code page 1252 holds value i as the file writes it.
  bool exacto(size_t i) const { return valor(i) == escrito(i); }
  // The position of the first value named nombre; past the values (so that
  // valor gives "") when none is.
  size_t Posicion(std::string_view nombre) const;
};

// The deepest nesting of elements a document may have. The administration
// systems' files nest a handful of levels (Yedra: SERVICIO, BLOQUE_DATOS,
// grupo_datos twice, dato); a file nested deeper is refused before it is
// parsed, so that no tree the conversions walk, change or free is deep
// enough to exhaust the stack (the XML library frees a removed element's
// subtree by recursion).
inline constexpr int ProfundidadMaximaXML = 100;

// What a document may hold, so that reading it stays within a fixed memory
// budget whatever the file: at most TamMaximoXML bytes, refused before a
// byte is read, and at most NodosMaximosXML nodes (elements, attributes,
// texts, comments...), counted in the bytes before the parser builds its
// tree (which costs it some 64 bytes a node) and refused as soon as the
// count passes. The largest school the exchange tables carry to the main
// program (4,000 subjects, 10,000 lines, 1,000 teachers, groups and rooms
// each, and 20,000 sessions on the way back: some 37,000 entries of at
// most 20 values, each value an element with its attribute, its text and
// the blanks around it) needs some 3.2 million nodes and well under 128 MB;
// see docs/converters.md.
inline constexpr uint64_t TamMaximoXML = 128ull << 20;
inline constexpr uint64_t NodosMaximosXML = 4ull << 20;

class DocumentoXML {
 public:
  // Loads and parses a file; false with the reason (code page 1252, a
  // phrase that follows the file's name: "no es un documento XML válido:
  // ... (línea 3, columna 12)") when it cannot be read, is no regular file,
  // is not a well-formed document, has bytes outside its encoding, a
  // document type declaration, elements nested deeper than
  // ProfundidadMaximaXML, or more than TamMaximoXML bytes or
  // NodosMaximosXML nodes. What is wrong inside the document is placed by
  // its line and column (in characters, from 1).
  bool Cargar(const std::string& ruta, std::string* error);
  // The same for the bytes of a file.
  bool CargarTexto(std::string_view bytes, std::string* error);

  // The parsed tree, for the conversions that write the file back.
  pugi::xml_document& Arbol() { return doc_; }
  const pugi::xml_document& Arbol() const { return doc_; }

  // Saves the tree (atomically: an existing file stays whole on failure) in
  // the encoding the document was read in. Characters that encoding cannot
  // hold are written as character references. False with a reason (code
  // page 1252) on failure.
  bool Guardar(const std::string& ruta, std::string* error) const;
  // The bytes Guardar writes.
  std::string Serializar() const;

  // The entries at an absolute XPath, each with the values named nombreValor.
  std::vector<EntradaXML> Entradas(const char* xpath, const char* nombreValor) const;
  // The entries at an absolute XPath, each value named by the value of
  // attribute atributo of its nombreValor child (EntradaXML::Posicion finds
  // the first of a repeated name).
  std::vector<EntradaXML> EntradasPorNombre(const char* xpath, const char* nombreValor,
                                            const char* atributo) const;

 private:
  pugi::xml_document doc_;
  // How the file was read: the encoding its declaration names (lower case,
  // "" for UTF-8), or the one a byte-order mark gave.
  std::string codificacion_;
  pugi::xml_encoding codificacionBom_ = pugi::encoding_auto;
};

// The text of an element: its descendants' texts in order, leaving out those
// that are only blanks between elements, trimmed (UTF-8).
std::string TextoNodo(pugi::xml_node nodo);

// Sets an element's text or an attribute from a code page 1252 text; the XML
// layer escapes it when the tree is saved.
void PonerTexto(pugi::xml_node nodo, std::string_view texto);
void PonerAtributo(pugi::xml_node nodo, const char* nombre, std::string_view texto);

// Surrounding blanks (space, tab, line ends) removed.
std::string RecortarTexto(std::string_view texto);

}  // namespace converters
