#pragma once
// What the import conversions of both converters share: the error that stops
// a conversion, whole-number parsing, messages and the frame choice.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "services/failure_texts.h"

namespace converters {

// Stops a conversion; the text (code page 1252) is shown to the user and no
// table is touched.
class ErrorConversion : public shell::ErrorConMensaje {
 public:
  explicit ErrorConversion(const std::string& texto) : shell::ErrorConMensaje(texto) {}
};

// How a conversion ended, as the window acts on it.
enum class FinConversion {
  Detenida,    // stopped with its message; the window stays open (closes when
               // unattended in hand-shake mode), nothing converted
  Cerrar,      // stopped with its message; the window closes, nothing converted
  Finalizada,  // finished: "Proceso finalizado", result 1
  Parcial,     // the file was written but some data could not be; the
               // conversion has listed it; result kResultadoParcial
};

// Values written to the ini file on closing. The main program's wizard
// takes 0 for "no answer yet" and waits on: a converter that closes
// without having converted answers kResultadoSinConvertir.
inline constexpr int kResultadoFinalizado = 1;
inline constexpr int kResultadoSinArchivo = -1;
inline constexpr int kResultadoSinConvertir = -1;
// A file was written without every placed session: the main program's wait
// ends as for a finished conversion.
inline constexpr int kResultadoParcial = 2;

// A whole number written in decimal (an optional sign, then digits); throws
// ErrorConversion naming the text otherwise (EnteroDeEntrada names the entry
// of the file too).
long long EnteroDe(std::string_view texto);

// Minutes from midnight of a time of day written "H:MM" or "HH:MM", from
// 0:00 to 24:00; nothing for any other text. "830" has no colon to part
// the hours from the minutes, and "8:5" no two digits of minutes.
std::optional<long long> MinutosDelDia(std::string_view hora);

// The caption of the converter's message boxes (its application title).
void PonerTituloMensajes(std::string titulo);
const std::string& TituloMensajes();
// A plain message box (text in code page 1252) through the installed
// user-interface services.
void MostrarMensaje(const std::string& texto);
// The same for a text written in UTF-8 in the source.
void MostrarMensajeUtf8(std::string_view texto);

// Asks the user which time frames to take when the file has several. Gives
// the chosen keys, each padded or cut to 10 characters, and the number of
// frames listed; nothing when the user closed the dialog without a choice.
struct MarcosElegidos {
  std::string claves;
  int listados = 0;
};
using ElegirMarcos = std::function<std::optional<MarcosElegidos>()>;

// The hourglass cursor for the life of a scope.
class CursorEspera {
 public:
  CursorEspera();
  ~CursorEspera();
  CursorEspera(const CursorEspera&) = delete;
  CursorEspera& operator=(const CursorEspera&) = delete;
};

// A key padded with blanks or cut to exactly 10 characters.
std::string ClaveDiez(std::string_view clave);
// Characters [desde, desde + n) of texto, clipped to its length.
std::string Trozo(std::string_view texto, size_t desde, size_t n);

}  // namespace converters
