#pragma once
// Language files and the lookups every form and message uses.
//
// The language file <IdiomaActual>.IDI in the start folder is an ini file:
// section Otros holds the messages and standard words, one section per form
// holds that form's captions (keyed by component name). Every lookup goes to
// the file, so a value written by the language dialog is seen at once.
//
// Built-in defaults are written in the source as UTF-8 and converted to code
// page 1252, the encoding of every stored text, before they are returned or
// copied.
//
// The lookups sit below the model, beside the other services every layer
// calls (the model, the search engine, the database layer and the forms all
// show translated texts); they use nothing but the platform. The state is
// the shell's, the owner of the language files, hence its namespace.

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/ini_file.h"

namespace shell {

inline constexpr size_t LongIdioma = 41;
inline constexpr size_t LongTextoMensaje = 500;
inline constexpr size_t LongTitulo = 50;
inline constexpr size_t LongPalabra = 21;

// The language name, base name of the language file (at most 40 characters).
extern char IdiomaActual[LongIdioma];

// Text buffers filled from the language file.
extern char TextoMensaje[LongTextoMensaje];
extern char TextoFormateado[LongTextoMensaje];
extern char TituloAtencion[LongTitulo];
extern char TituloAdvertencia[LongTitulo];
extern char TituloInformacion[LongTitulo];
extern char NombresDias[7][LongPalabra];  // Monday first
extern char TextoHorario[LongPalabra];
extern char TextoProfesor[LongPalabra];
extern char TextoGrupo[LongPalabra];
extern char TextoAula[LongPalabra];

// Sets IdiomaActual; a name longer than 40 characters is cut.
void FijarIdiomaActual(const std::string& idioma);

// Path of the current language file in the start folder, with extension
// ".IDI" (or ".INI" for the reference copy), matched without regard to case.
std::string RutaArchivoIdioma(const char* extension = ".IDI");

// The language code ("es", "ca", "en"...) of a language file's name, for
// the texts the program does not own (Qt's buttons and dialogs): the names
// the language files go by in any case ("Castellano", "Catala",
// "Valencia", "English"...); "es" for any other name.
std::string CodigoIdioma(const std::string& idioma);

// The open language file (TMainForm::ArchivoIdioma); null before start-up
// opens it, and then every lookup returns its default untouched.
platform::IniFile* ArchivoIdioma();
// Opens (or re-opens, after a change of language) the current language file.
void AbrirArchivoIdioma();
void CerrarArchivoIdioma();

// Looks clave up in section Otros. Returns the value found, or the default
// when the value is missing or empty, without line-break conversion. The
// same text goes into destino cut to capacity - 1 and terminated, with
// every backslash-n pair turned into a blank and a line feed. Without an
// open language file: returns the default and leaves destino untouched.
std::string TraducirTexto(const char* clave, const char* textoPorDefecto, char* destino,
                          size_t capacidad);
template <size_t N>
std::string TraducirTexto(const char* clave, const char* textoPorDefecto, char (&destino)[N]) {
  return TraducirTexto(clave, textoPorDefecto, destino, N);
}
// The lookup without a destination buffer.
std::string TraducirTexto(const char* clave, const char* textoPorDefecto);

// The same lookup in an explicit section.
std::string TraducirTextoSeccion(const char* seccion, const char* clave, const char* textoPorDefecto,
                                 char* destino, size_t capacidad);
template <size_t N>
std::string TraducirTextoSeccion(const char* seccion, const char* clave, const char* textoPorDefecto,
                                 char (&destino)[N]) {
  return TraducirTextoSeccion(seccion, clave, textoPorDefecto, destino, N);
}

// The usual first step of a message: the translated text in TextoMensaje,
// line breaks converted, also when no language file is open (the buffer then
// holds the default). Returns the buffer's text.
std::string TextoDeMensaje(const char* clave, const char* textoPorDefecto);

// Reads the box captions and the weekday names into their buffers.
void CargarPalabrasEstandar();
// Reads the title words of printed timetables into their buffers.
void CargarTitulosHorario();

// The section of a form in the language file, from its Name ("" and false
// when the form has no Name and is not translated).
bool SeccionFormulario(const std::string& nombre, std::string& seccion);

// An argument of a message placeholder.
using ArgumentoTexto = std::variant<long long, double, std::string>;

// Fills the placeholders of a translated message with args, by position.
// The translation is used only when it carries the same placeholders, in the
// same order and of the same kinds, as the built-in default; otherwise the
// default is used, so a language file can never make a message read an
// argument it was not given. The result also goes into TextoFormateado.
std::string FormatearTexto(const std::string& traducido, const char* textoPorDefecto,
                           const std::vector<ArgumentoTexto>& args);

// Whether FormatearTexto would use the translation traducido of a message
// whose built-in text is textoPorDefecto: the same kinds of placeholders in
// the same order, none malformed, and no width or precision beyond what the
// built-in text uses.
bool TraduccionAdmitida(const std::string& traducido, const char* textoPorDefecto);

// The lines of a list for a message, each after a line break; past
// maximo lines the rest are counted with the message claveMas ("... y %d
// más.").
std::string ListaAcotada(const std::vector<std::string>& lineas, const char* claveMas = "SListaMas",
                         size_t maximo = 30);

// Messages in the program's three kinds of boxes, texts in code page 1252.
void MostrarAtencion(const std::string& texto);      // TituloAtencion, exclamation
void MostrarInformacion(const std::string& texto);   // TituloInformacion
bool PreguntarSiNo(const std::string& texto);        // TituloAdvertencia; true for yes
// TituloAdvertencia; 1 yes, 0 no, -1 cancel.
int PreguntarSiNoCancelar(const std::string& texto);

// The box for texts the language file did not take: a text holding a line
// break is the user's input and is refused in the user's language; any other
// failure is a file that could not be written (AvisarFalloEscritura,
// services/failure_texts.h).
void AvisarTextosNoGuardados(const platform::IniFile& archivo);

// The shared out-of-memory warning: SMemoriaInsuf followed by donde.
void MemoriaInsuficiente(const char* donde);

}  // namespace shell
