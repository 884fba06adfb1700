/*
 * Gives the program its texts in the chosen language: each text is looked up by key in an open
 * language file and, when the file is absent or the key is empty, falls back to a built-in UTF-8
 * text converted to code page 1252. AbrirArchivoIdioma opens the file in the start folder that
 * RutaArchivoIdioma finds from IdiomaActual; every Traducir call then reads through the one shared
 * file held by archivo(). CargarPalabrasEstandar and CargarTitulosHorario fill the global
 * fixed-size buffers from it. Messages with printf placeholders pass through FormatearTexto, which
 * fills a translation only when its placeholders match the built-in text's. The MostrarAtencion,
 * MostrarInformacion and Preguntar functions show the results in message boxes titled with the
 * loaded words.
 */
#include "services/translation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "services/day_names.h"
#include "services/failure_texts.h"

namespace shell {

// Built-in values in code page 1252 (\xF3 is ó), in use until CargarPalabrasEstandar or
// CargarTitulosHorario overwrite them from the language file.
char IdiomaActual[LongIdioma] = "Castellano";
char TextoMensaje[LongTextoMensaje];
char TextoFormateado[LongTextoMensaje];
char TituloAtencion[LongTitulo] = "Atenci\xF3n";
char TituloAdvertencia[LongTitulo] = "Advertencia";
char TituloInformacion[LongTitulo] = "Informaci\xF3n";
char NombresDias[7][LongPalabra] = {"Lunes", "Martes", "Miercoles", "Jueves",
                                    "Viernes", "Sabado", "Domingo"};
char TextoHorario[LongPalabra] = "Horario";
char TextoProfesor[LongPalabra] = "Profesor";
char TextoGrupo[LongPalabra] = "Grupo";
char TextoAula[LongPalabra] = "Aula";

namespace {

// A function-local static holds the open language file; null means no file is open, and lookups
// then give the built-in texts.
std::unique_ptr<platform::IniFile>& archivo() {
  static std::unique_ptr<platform::IniFile> a;
  return a;
}

// Copies at most capacity-1 bytes and always terminates. For example, capacity 5 turns "Hola
// mundo" into "Hola". A null or zero-sized destination is left untouched.
void copiarABuffer(const std::string& texto, char* destino, size_t capacidad) {
  if (!destino || capacidad == 0) return;
  const size_t n = std::min(texto.size(), capacidad - 1);
  std::memcpy(destino, texto.data(), n);
  destino[n] = '\0';
  // A backslash followed by n stands for a line break: blank + line feed.
  for (size_t i = 0; i + 1 < n; ++i) {
    if (destino[i] == '\\' && destino[i + 1] == 'n') {
      destino[i] = ' ';
      destino[i + 1] = '\n';
      ++i;
    }
  }
}

// With no file open, the converted default is returned and destino is not written at all; callers
// that need the buffer must fill it themselves, as TextoDeMensaje does. A key that is present but
// empty also falls back to the default.
std::string buscar(const char* seccion, const char* clave, const char* textoPorDefecto, char* destino,
                   size_t capacidad) {
  const std::string defecto = platform::utf8ToCp1252(textoPorDefecto ? textoPorDefecto : "");
  platform::IniFile* ini = archivo().get();
  if (!ini) return defecto;
  std::string valor = ini->readString(seccion, clave, std::string());
  if (valor.empty()) valor = defecto;
  copiarABuffer(valor, destino, capacidad);
  return valor;
}

}  // namespace

void FijarIdiomaActual(const std::string& idioma) {
  // Names longer than LongIdioma-1 bytes are cut, so the file looked up may differ from the name
  // given.
  copiarABuffer(idioma, IdiomaActual, LongIdioma);
}

std::string RutaArchivoIdioma(const char* extension) {
  // The file name is the language name plus extension, searched without regard to case in the
  // start folder.
  return platform::findFileNoCase(platform::startFolder(), std::string(IdiomaActual) + extension);
}

// Maps a language name, in any case and with or without accents, to a two-letter code; any name
// not in the table gives "es".
std::string CodigoIdioma(const std::string& idioma) {
  // Names in code page 1252, upper case.
  static const struct {
    const char* nombre;
    const char* codigo;
  } codigos[] = {
      {"CASTELLANO", "es"}, {"ESPA\xD1OL", "es"},   {"ESPANOL", "es"},     {"CATALA", "ca"},
      {"CATAL\xC0", "ca"},  {"VALENCIA", "ca"},     {"VALENCI\xC0", "ca"}, {"VALENCIANO", "ca"},
      {"GALEGO", "gl"},     {"GALLEGO", "gl"},      {"EUSKERA", "eu"},     {"EUSKARA", "eu"},
      {"ENGLISH", "en"},    {"INGLES", "en"},       {"INGL\xC9S", "en"},   {"FRANCAIS", "fr"},
      {"FRAN\xC7" "AIS", "fr"}, {"FRANCES", "fr"}, {"FRANC\xC9S", "fr"},  {"DEUTSCH", "de"},
      {"ALEMAN", "de"},     {"ALEM\xC1N", "de"},    {"ITALIANO", "it"},    {"PORTUGUES", "pt"},
      {"PORTUGU\xC9S", "pt"},
  };
  const std::string mayusculas = platform::cp1252ToUpper(idioma);
  for (const auto& c : codigos)
    if (mayusculas == c.nombre) return c.codigo;
  return "es";
}

platform::IniFile* ArchivoIdioma() { return archivo().get(); }

// Before the file is opened, it is checked against the INI size limit. A path that is not a file,
// or one larger than the limit, is reported in a message box.
void AbrirArchivoIdioma() {
  const std::string ruta = RutaArchivoIdioma();
  // A language file that is no file, or too large to be one, is said; the
  // built-in texts serve in its place.
  const platform::FileRead revisado = platform::checkFileBeforeReading(ruta, platform::maxIniFileBytes);
  if (revisado.status == platform::ReadStatus::NotAFile || revisado.status == platform::ReadStatus::TooLarge) {
    archivo().reset();
    MostrarAtencion(TextoArchivoNoLeido(ruta, revisado, platform::maxIniFileBytes));
  }
  archivo() = std::make_unique<platform::IniFile>(ruta);
}

void CerrarArchivoIdioma() { archivo().reset(); }

// Looks up key clave in section Otros.
std::string TraducirTexto(const char* clave, const char* textoPorDefecto, char* destino,
                          size_t capacidad) {
  return buscar("Otros", clave, textoPorDefecto, destino, capacidad);
}

// Gives only the returned string; no buffer is written, so a \n in the file stays as the two raw
// characters.
std::string TraducirTexto(const char* clave, const char* textoPorDefecto) {
  return buscar("Otros", clave, textoPorDefecto, nullptr, 0);
}

std::string TraducirTextoSeccion(const char* seccion, const char* clave, const char* textoPorDefecto,
                                 char* destino, size_t capacidad) {
  return buscar(seccion, clave, textoPorDefecto, destino, capacidad);
}

// Always returns the contents of TextoMensaje. The result is therefore cut to the buffer's size
// and has its line breaks decoded, whether or not a file is open.
std::string TextoDeMensaje(const char* clave, const char* textoPorDefecto) {
  const std::string texto = TraducirTexto(clave, textoPorDefecto, TextoMensaje);
  if (!ArchivoIdioma()) copiarABuffer(texto, TextoMensaje, LongTextoMensaje);
  return TextoMensaje;
}

void CargarPalabrasEstandar() {
  // The defaults here are UTF-8 and are converted by buscar, unlike the code page 1252 initial
  // values of the globals.
  TraducirTexto("SAtencion", "Atención", TituloAtencion);
  TraducirTexto("SAdvertencia", "Advertencia", TituloAdvertencia);
  TraducirTexto("SInformacion", "Información", TituloInformacion);
  CargarNombresDias();
}

void CargarNombresDias() {
  static const char* const claves[7] = {"SLunes",   "SMartes", "SMiercoles", "SJueves",
                                        "SViernes", "SSabado", "SDomingo"};
  static const char* const dias[7] = {"Lunes",   "Martes", "Miercoles", "Jueves",
                                      "Viernes", "Sabado", "Domingo"};
  for (int d = 0; d < 7; ++d) TraducirTexto(claves[d], dias[d], NombresDias[d]);
}

void CargarTitulosHorario() {
  TraducirTexto("SHorario", "Horario", TextoHorario);
  TraducirTexto("SProfe", "Profesor", TextoProfesor);
  TraducirTexto("SGrupo", "Grupo", TextoGrupo);
  TraducirTexto("SAula", "Aula", TextoAula);
}

// Derives a section name from a form name. Whatever follows the first '_' is dropped, then a
// leading "Form" and then a leading "Marco" are removed. For example, "FormAlumnos_2" gives
// "Alumnos", "FormMarcoX" gives "X" and "MarcoSoluc" gives "Soluciones". Only an empty name
// returns false.
bool SeccionFormulario(const std::string& nombre, std::string& seccion) {
  seccion.clear();
  if (nombre.empty()) return false;
  if (nombre == "MainForm") {
    seccion = "Menu";
    return true;
  }
  std::string s = nombre.substr(0, nombre.find('_'));
  // substr(4, 50) also keeps the rest to at most 50 characters.
  if (s.rfind("Form", 0) == 0) s = s.substr(4, 50);
  if (s.rfind("Marco", 0) == 0) s = s.substr(5, 50);
  if (s == "Soluc") s = "Soluciones";
  seccion = s;
  return true;
}

namespace {

// One placeholder of a printf format: where it stands and its kind
// ('i' integer, 'f' floating, 's' text).
struct Marcador {
  size_t inicio;
  size_t fin;  // one past the conversion letter
  char clase;
  std::string directiva;  // flags, width and precision, without length modifiers
  char conversion;
  long ancho = 0;       // 0 when none
  long precision = -1;  // -1 when none
};

// Reads the digits at formato[j...] into directiva and their value into
// numero (kept below a billion: what passes that is refused anyway).
void cifras(const std::string& formato, size_t& j, std::string& directiva, long& numero) {
  numero = 0;
  while (j < formato.size() && formato[j] >= '0' && formato[j] <= '9') {
    // For example, "1234567890123" stops growing at 1000000000, but every digit is still appended
    // to directiva.
    numero = std::min(numero * 10 + (formato[j] - '0'), 1000000000L);
    directiva += formato[j++];
  }
}

// Parses the placeholders; false when a placeholder is malformed or uses
// what positional filling cannot serve ('*' widths, %n, %p).
bool analizar(const std::string& formato, std::vector<Marcador>& out) {
  out.clear();
  for (size_t i = 0; i < formato.size(); ++i) {
    if (formato[i] != '%') continue;
    if (i + 1 < formato.size() && formato[i + 1] == '%') {
      ++i;
      continue;
    }
    // Starts with no width (0) and no precision (-1), as the field defaults say.
    Marcador m{i, 0, 0, "%", 0};
    size_t j = i + 1;
    while (j < formato.size() && std::strchr("-+ #0", formato[j])) m.directiva += formato[j++];
    cifras(formato, j, m.directiva, m.ancho);
    if (j < formato.size() && formato[j] == '.') {
      m.directiva += formato[j++];
      cifras(formato, j, m.directiva, m.precision);
    }
    while (j < formato.size() && std::strchr("hlLqjzt", formato[j])) ++j;
    // A '%' at the very end, or a '%' followed only by flags, digits or modifiers, makes the whole
    // format malformed.
    if (j >= formato.size()) return false;
    const char c = formato[j];
    if (std::strchr("diouxXc", c))
      m.clase = 'i';
    else if (std::strchr("eEfgG", c))
      m.clase = 'f';
    else if (c == 's')
      m.clase = 's';
    else
      return false;
    // More than 12 characters of flags, width and precision are refused, whatever their values.
    if (m.directiva.size() > 12) return false;  // absurd widths are not ours
    m.conversion = c;
    m.fin = j + 1;
    out.push_back(m);
    i = j;
  }
  return true;
}

// The precision a placeholder works with when it states none: six decimals
// of a floating number, one digit of an integer, the whole of a text.
long precisionEfectiva(const Marcador& m) {
  if (m.precision >= 0) return m.precision;
  return m.clase == 'f' ? 6 : m.clase == 'i' ? 1 : std::numeric_limits<long>::max();
}

// Whether a translation's placeholders may stand for the default's: the
// same kinds in the same order, and no width or precision beyond the
// default's (a width or precision is the size of what printf writes: a
// language file must not make a message millions of characters long).
bool mismosMarcadores(const std::vector<Marcador>& defecto, const std::vector<Marcador>& traducido) {
  if (defecto.size() != traducido.size()) return false;
  for (size_t i = 0; i < defecto.size(); ++i) {
    const Marcador &d = defecto[i], &t = traducido[i];
    if (d.clase != t.clase || t.ancho > d.ancho) return false;
    if (t.precision >= 0 && t.precision > precisionEfectiva(d)) return false;
  }
  return true;
}

// Fills placeholders by position: the k-th placeholder takes the k-th argument, whatever the order
// in args. A placeholder with no argument vanishes from the output, and surplus arguments are
// ignored. Each "%%" in the literal text becomes one '%'.
std::string rellenar(const std::string& formato, const std::vector<Marcador>& marcas,
                     const std::vector<ArgumentoTexto>& args) {
  std::string out;
  size_t desde = 0;
  auto literal = [&](size_t hasta) {
    for (size_t i = desde; i < hasta; ++i) {
      out += formato[i];
      // literal runs from desde, which is set past each placeholder before the next literal is
      // copied.
      if (formato[i] == '%' && i + 1 < hasta && formato[i + 1] == '%') ++i;
    }
  };
  for (size_t k = 0; k < marcas.size(); ++k) {
    const Marcador& m = marcas[k];
    literal(m.inicio);
    desde = m.fin;
    if (k >= args.size()) continue;
    char buf[512];
    const ArgumentoTexto& a = args[k];
    int n = 0;
    if (m.clase == 'i') {
      // A double given to an integer placeholder is truncated toward zero; a text argument becomes
      // 0.
      long long v = std::holds_alternative<long long>(a)   ? std::get<long long>(a)
                    : std::holds_alternative<double>(a) ? static_cast<long long>(std::get<double>(a))
                                                         : 0;
      // For example, directiva "%05" and conversion 'd' give "%05lld". A 'c' is printed from the
      // value cast to int.
      const std::string f = m.directiva + (m.conversion == 'c' ? "c" : std::string("ll") + m.conversion);
      n = m.conversion == 'c' ? std::snprintf(buf, sizeof buf, f.c_str(), static_cast<int>(v))
                              : std::snprintf(buf, sizeof buf, f.c_str(), v);
    } else if (m.clase == 'f') {
      double v = std::holds_alternative<double>(a)      ? std::get<double>(a)
                 : std::holds_alternative<long long>(a) ? static_cast<double>(std::get<long long>(a))
                                                        : 0.0;
      const std::string f = m.directiva + m.conversion;
      n = std::snprintf(buf, sizeof buf, f.c_str(), v);
    } else {
      const std::string v = std::holds_alternative<std::string>(a)    ? std::get<std::string>(a)
                            : std::holds_alternative<long long>(a) ? std::to_string(std::get<long long>(a))
                                                                   : std::to_string(std::get<double>(a));
      const std::string f = m.directiva + "s";
      // A bare "%s" appends the whole text without going through the 512-byte buffer.
      if (m.directiva == "%") {
        out += v;
        continue;
      }
      n = std::snprintf(buf, sizeof buf, f.c_str(), v.c_str());
    }
    // snprintf gives the full length even when it cut the output, so at most 511 bytes are taken
    // from buf. A negative return adds nothing.
    if (n > 0) out.append(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
  }
  literal(formato.size());
  return out;
}

}  // namespace

// Both texts are compared in code page 1252. A default that itself fails to parse makes every
// translation refused.
bool TraduccionAdmitida(const std::string& traducido, const char* textoPorDefecto) {
  const std::string defecto = platform::utf8ToCp1252(textoPorDefecto ? textoPorDefecto : "");
  std::vector<Marcador> marcasDefecto, marcasTraducido;
  return analizar(defecto, marcasDefecto) && analizar(traducido, marcasTraducido) &&
         mismosMarcadores(marcasDefecto, marcasTraducido);
}

// Uses the translation when admitted and otherwise fills the built-in text. If even the default
// fails to parse, the default is returned unfilled. The result is also kept in TextoFormateado,
// cut and with its line breaks decoded.
std::string FormatearTexto(const std::string& traducido, const char* textoPorDefecto,
                           const std::vector<ArgumentoTexto>& args) {
  const std::string defecto = platform::utf8ToCp1252(textoPorDefecto ? textoPorDefecto : "");
  std::vector<Marcador> marcasDefecto, marcasTraducido;
  const bool defectoBien = analizar(defecto, marcasDefecto);
  std::string resultado;
  if (defectoBien && analizar(traducido, marcasTraducido) &&
      mismosMarcadores(marcasDefecto, marcasTraducido))
    resultado = rellenar(traducido, marcasTraducido, args);
  else if (defectoBien)
    resultado = rellenar(defecto, marcasDefecto, args);
  else
    resultado = defecto;
  copiarABuffer(resultado, TextoFormateado, LongTextoMensaje);
  return resultado;
}

// Each line is preceded by a newline, so a non-empty list starts with one. For example, with 5
// lines and maximo 3, the first 3 appear, followed by "... y 2 más.". An empty list gives "".
std::string ListaAcotada(const std::vector<std::string>& lineas, const char* claveMas, size_t maximo) {
  std::string lista;
  for (size_t i = 0; i < lineas.size() && i < maximo; ++i) lista += "\n" + lineas[i];
  if (lineas.size() > maximo)
    lista += "\n" + FormatearTexto(TraducirTexto(claveMas, "... y %d más."), "... y %d más.",
                                   {static_cast<long long>(lineas.size() - maximo)});
  return lista;
}

void MostrarAtencion(const std::string& texto) {
  platform::ui().messageBox(texto, TituloAtencion, platform::MessageIcon::Exclamation,
                            platform::Buttons::Ok);
}

void MostrarInformacion(const std::string& texto) {
  platform::ui().messageBox(texto, TituloInformacion, platform::MessageIcon::Information,
                            platform::Buttons::Ok);
}

bool PreguntarSiNo(const std::string& texto) {
  return platform::ui().messageBox(texto, TituloAdvertencia, platform::MessageIcon::Question,
                                   platform::Buttons::YesNo) == platform::Answer::Yes;
}

// Returns 1 for Yes and 0 for No. Any other answer, such as Cancel, gives -1.
int PreguntarSiNoCancelar(const std::string& texto) {
  switch (platform::ui().messageBox(texto, TituloAdvertencia, platform::MessageIcon::Question,
                                    platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes: return 1;
    case platform::Answer::No: return 0;
    default: return -1;
  }
}

void AvisarTextosNoGuardados(const platform::IniFile& archivo) {
  // A refused line break is reported in place of any write failure the file also holds.
  if (archivo.refusedLineBreak())
    MostrarAtencion(TextoDeMensaje("STextoSaltoLinea",
                                   "Un texto contiene un salto de línea: no se ha guardado ningún cambio."));
  else
    AvisarFalloEscritura(archivo.lastFailure());
}

// donde is appended directly after the message; the built-in text ends with a blank so the two
// stay apart.
void MemoriaInsuficiente(const char* donde) {
  std::string texto = TextoDeMensaje("SMemoriaInsuf", "MEMORIA INSUFICIENTE ");
  texto += donde ? donde : "";
  MostrarAtencion(texto);
}

}  // namespace shell
