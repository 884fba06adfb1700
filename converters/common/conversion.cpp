/*
 * Shared helpers for the converters: strict decimal and time-of-day parsing that throws or yields
 * nothing on bad text, and a message-box caption kept in one static that PonerTituloMensajes sets
 * and MostrarMensaje reads. It also holds a busy cursor tied to an object's lifetime and
 * fixed-width key and clipped-substring helpers.
 */
#include "converters/common/conversion.h"

#include "platform/core/codepage.h"
#include "platform/core/ui_services.h"

namespace converters {

namespace {
std::string& Titulo() {
  // A function-local static, so the caption exists before first use.
  static std::string titulo;
  return titulo;
}
}  // namespace

long long EnteroDe(std::string_view texto) {
  size_t i = 0;
  if (i < texto.size() && (texto[i] == '-' || texto[i] == '+')) ++i;
  const size_t inicio = i;
  long long valor = 0;
  for (; i < texto.size(); ++i) {
    const char c = texto[i];
    // Stopping once the value passes 10^11 keeps it from overflowing; any digits left make i stop
    // short of the end, so the text is refused.
    if (c < '0' || c > '9' || valor > 100000000000LL) break;
    valor = valor * 10 + (c - '0');
  }
  // Empty text, a lone sign or a stray character throws here, so texto[0] below is only read on
  // nonempty text.
  if (i == inicio || i != texto.size())
    throw ErrorConversion(platform::utf8ToCp1252("\"") + std::string(texto) +
                          platform::utf8ToCp1252("\" no es un número entero."));
  return texto[0] == '-' ? -valor : valor;
}

std::optional<long long> MinutosDelDia(std::string_view hora) {
  const size_t dos = hora.find(':');
  // "8:05" gives dos 1 and size 4, then 8*60+5 = 485.
  if ((dos != 1 && dos != 2) || hora.size() != dos + 3) return std::nullopt;
  long long horas = 0, minutos = 0;
  for (size_t i = 0; i < hora.size(); ++i) {
    if (i == dos) continue;
    if (hora[i] < '0' || hora[i] > '9') return std::nullopt;
    long long& parte = i < dos ? horas : minutos;
    parte = parte * 10 + (hora[i] - '0');
  }
  // "24:00" gives 1440 and passes; "24:01" and "7:60" are refused.
  if (minutos >= 60 || horas * 60 + minutos > 1440) return std::nullopt;
  return horas * 60 + minutos;
}

void PonerTituloMensajes(std::string titulo) { Titulo() = std::move(titulo); }
const std::string& TituloMensajes() { return Titulo(); }

void MostrarMensaje(const std::string& texto) {
  platform::ui().messageBox(texto, Titulo(), platform::MessageIcon::None, platform::Buttons::Ok);
}

void MostrarMensajeUtf8(std::string_view texto) { MostrarMensaje(platform::utf8ToCp1252(texto)); }

CursorEspera::CursorEspera() { platform::ui().setBusyCursor(true); }
CursorEspera::~CursorEspera() { platform::ui().setBusyCursor(false); }

std::string ClaveDiez(std::string_view clave) {
  std::string c(clave.substr(0, 10));
  // "AB" becomes "AB" and eight blanks.
  c.resize(10, ' ');
  return c;
}

std::string Trozo(std::string_view texto, size_t desde, size_t n) {
  // Guards substr, which throws for a start past the end.
  if (desde >= texto.size()) return {};
  return std::string(texto.substr(desde, n));
}

}  // namespace converters
