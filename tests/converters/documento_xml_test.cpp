#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "converters/common/documento_xml.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_format.h"
#include "support/fifo_guard.h"
#include "support/temp_folder.h"

namespace {

using converters::DocumentoXML;

const char* kRuta = "/SERVICIO/SALIDAS/listasal[@seq=\"A\"]/listasal";

std::string Doc(const std::string& declaracion, const std::string& valor) {
  return declaracion + "<SERVICIO><SALIDAS><listasal seq=\"A\"><listasal><salida>" + valor +
         "</salida><salida>  <b>x</b> y </salida></listasal></listasal></SALIDAS></SERVICIO>";
}

TEST(DocumentoXML, LeeCadaDocumentoEnLaCodificacionQueDeclara) {
  // The values come out as code page 1252.
  struct Caso {
    std::string declaracion;
    std::string bytes;
    std::string esperado;  // UTF-8
  };
  const Caso casos[] = {
      {"", "A\xc3\xb1o 1\xc2\xbd \xe2\x82\xac", "Año 1½ €"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "A\xc3\xb1o 1\xc2\xbd \xe2\x82\xac", "Año 1½ €"},
      {"<?xml version='1.0' encoding='windows-1252'?>", "A\xf1o 1\xbd \x80", "Año 1½ €"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "A\xf1o 1\xbd", "Año 1½"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>", "A\xf1o \xa4", "Año €"},
      {"\xef\xbb\xbf<?xml version=\"1.0\"?>", "A\xc3\xb1o 1\xc2\xbd \xe2\x82\xac", "Año 1½ €"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.declaracion);
    const std::string esperado = platform::utf8ToCp1252(c.esperado);
    DocumentoXML doc;
    std::string error;
    ASSERT_TRUE(doc.CargarTexto(Doc(c.declaracion, c.bytes), &error)) << error;
    const auto e = doc.Entradas(kRuta, "salida");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].valor(0), esperado);
    // The text of an element includes its children's; values are trimmed.
    EXPECT_EQ(e[0].valor(1), "x y");
    EXPECT_EQ(e[0].crudo(1), "  x y ");
    EXPECT_EQ(e[0].valor(7), "");
  }
}

// The reasons are the program's own words, never the parser's English, and
// place what is wrong by its line and column (in characters) in the text
// the user can open, whatever the file's encoding. They follow the file's
// name in the converters' messages.
TEST(DocumentoXML, RechazaLoQueNoEsUnDocumentoCompleto) {
  const auto utf16 = [](const std::string& ascii) {
    std::string b = "\xFF\xFE";
    for (char c : ascii) b += std::string{c, '\0'};
    return b;
  };
  const std::string noValido = "no es un documento XML válido: ";
  const struct {
    std::string xml;
    std::string error;  // UTF-8
  } casos[] = {
      {"", noValido + "no tiene ningún elemento (línea 1, columna 1)"},
      {"<SERVICIO><SALIDAS>", noValido + "las etiquetas de apertura y cierre no se corresponden (línea 1, columna 19)"},
      {"<SERVICIO>\n  <a>Año ½</b>\n</SERVICIO>",
       noValido + "las etiquetas de apertura y cierre no se corresponden (línea 2, columna 13)"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<SERVICIO>\n  <a>A\xF1o \xBD</b>\n</SERVICIO>",
       noValido + "las etiquetas de apertura y cierre no se corresponden (línea 3, columna 13)"},
      {"\xEF\xBB\xBF<SERVICIO>\n  <a>Año ½</b>\n</SERVICIO>",
       noValido + "las etiquetas de apertura y cierre no se corresponden (línea 2, columna 13)"},
      {utf16("<SERVICIO>\n  <a>xyz</b>\n</SERVICIO>"),
       noValido + "las etiquetas de apertura y cierre no se corresponden (línea 2, columna 11)"},
      {"<SERVICIO><a b=></a></SERVICIO>", noValido + "un atributo está mal formado (línea 1, columna 16)"},
      {"<SERVICIO></SERVICIO><otro/>", noValido + "debe tener un solo elemento raíz"},
      {"<?xml version=\"1.0\" encoding=\"x-desconocida\"?><SERVICIO/>",
       "está en una codificación desconocida: x-desconocida"},
  };
  for (const auto& c : casos) {
    DocumentoXML doc;
    std::string error;
    EXPECT_FALSE(doc.CargarTexto(c.xml, &error)) << c.xml;
    EXPECT_EQ(platform::cp1252ToUtf8(error), c.error) << c.xml;
    EXPECT_TRUE(doc.Entradas(kRuta, "salida").empty());
  }
  DocumentoXML doc;
  std::string error;
  EXPECT_FALSE(doc.Cargar("/no/existe/archivo.xml", &error));
  EXPECT_EQ(platform::cp1252ToUtf8(error), "no se puede leer (" + std::string(std::strerror(ENOENT)) + ")");
}

// What the user chose as the XML file and is no regular file (a FIFO, a
// folder, a device through a link), or is larger than any file it reads,
// is refused before it is read, with a message naming it; a FIFO does not
// keep the converter waiting.
TEST(DocumentoXML, RechazaLoQueNoEsUnArchivoOEsDemasiadoGrandeSinLeerlo) {
  testsupport::TempStartFolder dir;
  testsupport::FifoGuard fifo(dir.file("tuberia.xml"));
  std::filesystem::create_directory(dir.file("carpeta.xml"));
  ASSERT_EQ(symlink("/dev/zero", dir.file("cero.xml").c_str()), 0);
  dir.write("grande.xml", "<a/>");
  std::filesystem::resize_file(dir.file("grande.xml"), converters::TamMaximoXML + 1);
  const struct {
    const char* archivo;
    const char* motivo;  // its beginning
  } casos[] = {{"tuberia.xml", "no es un archivo"},
               {"carpeta.xml", "no es un archivo"},
               {"cero.xml", "no es un archivo"},
               {"grande.xml", "ocupa "}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo);
    DocumentoXML doc;
    std::string error;
    EXPECT_FALSE(doc.Cargar(dir.file(c.archivo), &error));
    const std::string texto = platform::cp1252ToUtf8(error);
    EXPECT_EQ(texto.rfind(c.motivo, 0), 0u) << texto;
  }
  EXPECT_FALSE(fifo.released()) << "the converter waited on the FIFO";
}

// Bytes outside the encoding the file declares (or UTF-8 without a
// declaration) are refused at the first one, named by its line and byte
// position; so is any document type declaration, whose entities would
// otherwise reach the tables by their names.
TEST(DocumentoXML, RechazaBytesFueraDeSuCodificacionYTiposDeDocumento) {
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  struct Caso {
    const char* nombre;
    std::string xml;
    std::string mensaje;  // a piece of the reason
  };
  const Caso casos[] = {
      {"Latin-1 declared UTF-8", utf8 + "\n" + Doc("", "Matem\xE1ticas"),
       "no est\xE1 en UTF-8: hay un byte no v\xE1lido en la l\xEDnea 2, columna " +
           std::to_string(Doc("", "").find("</salida>") + 6)},
      {"Latin-1 without declaration", Doc("", "\xC3\xB1" "A\xF1o"),
       "l\xEDnea 1, columna " + std::to_string(Doc("", "").find("</salida>") + 3)},
      {"overlong slash", Doc(utf8, "\xC0\xAF"), "UTF-8"},
      {"surrogate", Doc(utf8, "\xED\xA0\x80"), "UTF-8"},
      {"past U+10FFFF", Doc(utf8, "\xF4\x90\x80\x80"), "UTF-8"},
      {"cut at the end", Doc(utf8, "") + "\xE2\x82", "UTF-8"},
      {"UTF-8 mark, then Latin-1", "\xEF\xBB\xBF" + Doc("", "A\xF1o"), "UTF-8"},
      {"internal entity", "<?xml version=\"1.0\"?><!DOCTYPE SERVICIO [<!ENTITY e \"x\">]>" + Doc("", "&e;"),
       "<!DOCTYPE>"},
      {"external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE SERVICIO [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + Doc("", "&e;"),
       "<!DOCTYPE>"},
      {"document type alone", "<!DOCTYPE SERVICIO SYSTEM \"servicio.dtd\">" + Doc("", "x"), "<!DOCTYPE>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    DocumentoXML doc;
    std::string error;
    EXPECT_FALSE(doc.CargarTexto(c.xml, &error));
    EXPECT_NE(error.find(c.mensaje), std::string::npos) << error;
    EXPECT_TRUE(doc.Entradas(kRuta, "salida").empty());
  }
}

// A document nested deeper than the administration systems' files ever
// are is refused before it is parsed; what only looks like markup
// (comments, CDATA, processing instructions, attribute values) does not
// count, and a file in UTF-16 is measured by its characters.
TEST(DocumentoXML, RechazaElementosAnidadosMasAllaDelLimite) {
  const int limite = converters::ProfundidadMaximaXML;
  // n elements, each inside the one before; `etiqueta` opens each.
  const auto anidado = [](int n, const std::string& etiqueta, const std::string& dentro = "") {
    std::string xml;
    for (int i = 0; i < n; ++i) xml += etiqueta;
    xml += dentro;
    for (int i = 0; i < n; ++i) xml += "</a>";
    return xml;
  };
  const auto utf16 = [](const std::string& ascii) {
    std::string b = "\xFF\xFE";
    for (char c : ascii) b += std::string{c, '\0'};
    return b;
  };
  const std::string ruido = "<!-- <a><a><a> --><![CDATA[<a><a>]]><?pi <a><a>?>";
  struct Caso {
    const char* nombre;
    std::string xml;
    bool admitido;
  };
  const Caso casos[] = {
      {"at the limit", anidado(limite, "<a>"), true},
      {"one level more", anidado(limite + 1, "<a>"), false},
      {"a self-closing element one level more", anidado(limite, "<a>", "<b/>"), false},
      {"markup in comments, CDATA and instructions", anidado(limite, "<a>", ruido), true},
      {"'/>' inside attribute values", anidado(limite + 1, "<a x=\"/>\" y='/>'>"), false},
      {"UTF-16 at the limit", utf16(anidado(limite, "<a>")), true},
      {"UTF-16 one level more", utf16(anidado(limite + 1, "<a>")), false},
      {"declared windows-1252, one level more",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + anidado(limite + 1, "<a>"), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    DocumentoXML doc;
    std::string error;
    EXPECT_EQ(doc.CargarTexto(c.xml, &error), c.admitido) << error;
    if (!c.admitido) {
      EXPECT_EQ(platform::cp1252ToUtf8(error), "no es un documento XML válido: sus elementos se anidan en más de " +
                                                   std::to_string(limite) + " niveles");
      EXPECT_FALSE(doc.Arbol().first_child());
    }
  }
}

TEST(DocumentoXML, EntradasPorNombreDeAtributo) {
  DocumentoXML doc;
  ASSERT_TRUE(doc.CargarTexto(
      "<SERVICIO><SALIDAS><listasal seq=\"A\"><listasal><salida dato=\"ORDEN\"> 2 </salida>"
      "<salida dato=\"NOMBRE\">1ª</salida><salida dato=\"NOMBRE\">otra</salida><salida>x</salida>"
      "</listasal></listasal></SALIDAS></SERVICIO>",
      nullptr));
  const auto e = doc.EntradasPorNombre(kRuta, "salida", "dato");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].valor(e[0].Posicion("ORDEN")), "2");
  EXPECT_EQ(e[0].valor(e[0].Posicion("NOMBRE")), platform::utf8ToCp1252("1ª"));
  EXPECT_EQ(e[0].valor(e[0].Posicion("FIN")), "");
}

// A value keeps, beside its code page 1252 text, the text as the file
// writes it, with the characters that code page lacks as character
// references: a key must not reach the tables as '?', where two keys could
// become one.
TEST(DocumentoXML, CadaValorTambienComoLoEscribeElArchivo) {
  DocumentoXML doc;
  ASSERT_TRUE(doc.CargarTexto(Doc("", " T\xC5\x81" "1 "), nullptr));
  const auto e = doc.Entradas(kRuta, "salida");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].valor(0), "T?1");
  EXPECT_EQ(e[0].escrito(0), "T&#x141;1");
  EXPECT_FALSE(e[0].exacto(0));
  EXPECT_EQ(e[0].escrito(1), "x y");
  EXPECT_TRUE(e[0].exacto(1));
  EXPECT_TRUE(e[0].exacto(5));
}

// The way back writes into the loaded tree and saves it in the encoding it
// was read in; texts are escaped by the XML layer, and a character the
// encoding cannot hold becomes a character reference.
TEST(DocumentoXML, GuardaEnLaCodificacionLeidaYEscapaLosTextos) {
  struct Caso {
    std::string entrada;
    std::string comienzo;                 // of the saved bytes
    std::vector<std::string> contenidos;  // byte sequences the saved file holds
  };
  const std::string cuerpo = "<!-- nota --><SERVICIO><viejo>x</viejo></SERVICIO>";
  const Caso casos[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + cuerpo,
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
       {"A\xf1o", "&#x20AC;", "&lt;&amp;&gt;", "<!-- nota -->"}},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + cuerpo,
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
       {"A\xf1o \x80 "}},
      {cuerpo, "<?xml version=\"1.0\"?>", {"A\xc3\xb1o \xe2\x82\xac "}},
      {std::string("\xff\xfe<\0S\0/\0>\0", 10), "\xff\xfe", {}},
  };
  const std::string texto = platform::utf8ToCp1252("Año € <&>\"'");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comienzo);
    DocumentoXML doc;
    std::string error;
    ASSERT_TRUE(doc.CargarTexto(c.entrada, &error)) << error;
    pugi::xml_node nuevo = doc.Arbol().document_element().append_child("nuevo");
    converters::PonerAtributo(nuevo, "valor", texto);
    converters::PonerTexto(nuevo, texto);
    const std::string bytes = doc.Serializar();
    EXPECT_EQ(bytes.substr(0, c.comienzo.size()), c.comienzo);
    for (const auto& b : c.contenidos) EXPECT_NE(bytes.find(b), std::string::npos) << b;

    DocumentoXML vuelta;
    ASSERT_TRUE(vuelta.CargarTexto(bytes, &error)) << error;
    pugi::xml_node leido = vuelta.Arbol().document_element().child("nuevo");
    EXPECT_EQ(platform::utf8ToCp1252(leido.text().get()), texto);
    EXPECT_EQ(platform::utf8ToCp1252(leido.attribute("valor").value()), texto);
  }
}

}  // namespace
