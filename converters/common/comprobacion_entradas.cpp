/*
 * Checks entries of the administration system's file and stops the conversion at the first one
 * that fails. Each check builds its message in code page 1252 and hands it, with the entry's
 * place, to RechazarEntrada, which throws ErrorConversion. Fixed texts are written in UTF-8 and
 * converted with Cp, while values from the file are already in code page 1252, as stored or as
 * written. ClavesUnicas keeps, by key, the first entry that gave each key, so a repeat names both
 * entries.
 */
#include "converters/common/comprobacion_entradas.h"

#include <cstdio>

#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"
#include "platform/core/codepage.h"

namespace converters {

namespace {

std::string Cp(std::string_view utf8) { return platform::utf8ToCp1252(utf8); }

std::string Citado(const std::string& valor) { return "\"" + valor + "\""; }

// A minute of the day as the message shows it: "HH:MM" within a day, the
// number of minutes otherwise.
std::string HoraDelDia(long long minutos) {
  // Minutes 0 to 1440 show as a time, 1440 as "24:00"; any other value shows as a count, so -30
  // gives "-30 minutos".
  if (minutos >= 0 && minutos <= 1440) return HoraMinutos(minutos);
  return std::to_string(minutos) + " minutos";
}

}  // namespace

LugarEntrada LugarDe(const char* lista, size_t i, const EntradaXML& e, size_t clave) {
  // Entries are numbered from 1, so i 0 is entry 1; the key is shown as the file writes it.
  return {lista, i + 1, e.escrito(clave)};
}

void RechazarEntrada(const LugarEntrada& lugar, const std::string& motivo) {
  // The key part is left out when the entry has none, giving "lista, entrada 3: motivo".
  throw ErrorConversion(lugar.lista + ", entrada " + std::to_string(lugar.entrada) +
                        (lugar.clave.empty() ? std::string() : " (" + lugar.clave + ")") + ": " + motivo);
}

long long EnteroDeEntrada(const LugarEntrada& lugar, std::string_view que, const EntradaXML& e, size_t i) {
  try {
    // An ErrorConversion from EnteroDe is replaced by one that names the entry and the value as
    // written. RechazarEntrada never returns, so the catch needs no value.
    return EnteroDe(e.valor(i));
  } catch (const ErrorConversion&) {
    RechazarEntrada(lugar, Cp(que) + " " + Citado(e.escrito(i)) + Cp(" no es un número entero."));
  }
}

std::string ClaveQueCabe(const LugarEntrada& lugar, std::string_view que, const EntradaXML& e, size_t i,
                         const interchange::DefinicionTabla& tabla, std::string_view campo, bool obligatoria) {
  const std::string& guardada = e.valor(i);
  // The checks run in order: first a key that code page 1252 cannot hold exactly, then an empty
  // obligatory key, then one wider than the field. The value returned is the stored one, valor.
  if (!e.exacto(i))
    RechazarEntrada(lugar, Cp(que) + " " + Citado(e.escrito(i)) +
                               Cp(" tiene caracteres que las tablas de intercambio (código 1252) no pueden guardar: "
                                  "se guardaría ") +
                               Citado(guardada) + Cp(", que podría ser la de otra entrada."));
  if (obligatoria && guardada.empty()) RechazarEntrada(lugar, Cp(que) + Cp(" está vacía."));
  // A width of 0 or less leaves the length unchecked; with a width of 10, a key of 12 characters
  // stops the conversion.
  const int ancho = tabla.AnchoCampo(campo);
  if (ancho > 0 && guardada.size() > static_cast<size_t>(ancho))
    RechazarEntrada(lugar, Cp(que) + " " + Citado(guardada) + Cp(" tiene " + std::to_string(guardada.size()) +
                                                                  " caracteres y el campo " + std::string(campo) +
                                                                  " de " + tabla.nombre + " guarda " +
                                                                  std::to_string(ancho) +
                                                                  ": cortada podría ser la de otra entrada."));
  return guardada;
}

void ClavesUnicas::Anadir(const LugarEntrada& lugar, const std::string& clave) {
  // emplace keeps the first entry that had the key, so the message names that entry.
  const auto [vista, nueva] = vistas_.emplace(clave, Vista{lugar.entrada, {}});
  if (!nueva)
    RechazarEntrada(lugar, Cp(que_) + " " + Citado(clave) + Cp(" es también la de la entrada " +
                                                               std::to_string(vista->second.entrada) + "."));
}

void ClavesUnicas::Anadir(const LugarEntrada& lugar, const std::string& clave, std::string_view queOtro,
                          const std::string& otro) {
  // No text of the file holds a NUL: the pair is one key.
  const auto [vista, nueva] = vistas_.emplace(clave + '\0' + otro, Vista{lugar.entrada, {}});
  if (!nueva)
    RechazarEntrada(lugar, Cp(que_) + " " + Citado(clave) + " (" + Cp(queOtro) + " " + otro +
                               Cp(") es también la de la entrada " + std::to_string(vista->second.entrada) + "."));
}

bool ClavesUnicas::AnadirConNombre(const LugarEntrada& lugar, const std::string& clave, const EntradaXML& e,
                                   size_t nombre) {
  if (clave.empty()) return true;
  const std::string comparable = NombreComparable(e, nombre);
  const auto [vista, nueva] = vistas_.emplace(clave, Vista{lugar.entrada, comparable, e.escrito(nombre)});
  if (nueva) return true;
  // Both names, as the file writes them: names that differ in an accent
  // or a doubled blank are told apart only side by side.
  if (vista->second.nombre != comparable)
    RechazarEntrada(lugar, Cp(que_) + " " + Citado(clave) +
                               Cp(" es también la de la entrada " + std::to_string(vista->second.entrada) +
                                  ", de otro nombre: ") +
                               Citado(vista->second.escrito) + Cp(" allí y ") + Citado(e.escrito(nombre)) +
                               Cp(" aquí."));
  // The same comparable name means the entry lists again a thing already named, which is not an
  // error.
  return false;
}

std::string NombreComparable(const EntradaXML& e, size_t nombre) {
  // The stored and written forms are joined with a NUL, so two names count as one only when both
  // parts agree without regard to case.
  return platform::cp1252ToUpper(e.valor(nombre)) + '\0' + platform::cp1252ToUpper(e.escrito(nombre));
}

void ComprobarEmpleado(ClavesUnicas& empleados, const LugarEntrada& lugar, const EntradaXML& e, size_t clave,
                       size_t toma, const interchange::DefinicionTabla& proft) {
  // The employee key must be present, while the date may be empty. Only the pair must be unique,
  // so one key with two dates passes.
  const std::string empleado = ClaveQueCabe(lugar, "la clave del empleado", e, clave, proft, "X_EMPLEADO", true);
  const std::string fecha = ClaveQueCabe(lugar, "la fecha de toma de posesión", e, toma, proft, "F_TOMAPOS", false);
  empleados.Anadir(lugar, empleado, "toma de posesión", fecha);
}

void ComprobarCapacidad(const LugarEntrada& lugar, const interchange::TablaIntercambio& tabla, size_t nuevas) {
  const std::optional<interchange::CapacidadTabla> capacidad = interchange::CapacidadDeTabla(tabla.definicion->nombre);
  // A table with no known capacity is not checked. With 999 rows and a limit of 1000, one new row
  // passes and two stop the conversion.
  if (!capacidad || tabla.filas.size() + nuevas <= capacidad->filas) return;
  RechazarEntrada(lugar, Cp("con esta entrada la tabla " + tabla.definicion->nombre + " (" + capacidad->que +
                            ") tendría " + std::to_string(tabla.filas.size() + nuevas) +
                            " filas, y Tesaluma admite " + std::to_string(capacidad->filas) + " como máximo."));
}

void ComprobarTramoDelDia(const LugarEntrada& lugar, long long desde, long long hasta) {
  // The message's opening is built first and shared by both refusals. 480 to 540 (08:00 to 09:00)
  // passes, while 540 to 480, or an end past 1440, stops the conversion.
  const std::string tramo = Cp("el tramo empieza a las ") + HoraDelDia(desde) + " y termina a las " + HoraDelDia(hasta);
  if (desde < 0 || hasta > 1440 || desde >= hasta)
    RechazarEntrada(lugar, tramo + Cp(": el inicio debe ser anterior al fin, dentro del mismo día."));
  if (hasta - desde > interchange::kMaxMinutosPeriodo)
    RechazarEntrada(lugar, tramo + Cp(": dura " + std::to_string(hasta - desde) + " minutos, y Tesaluma admite " +
                                      std::to_string(interchange::kMaxMinutosPeriodo) + " como máximo."));
}

std::string HoraMinutos(long long minutos) {
  char texto[48];
  // 545 gives "09:05", and the buffer holds the widest pair of long long values.
  std::snprintf(texto, sizeof texto, "%02lld:%02lld", minutos / 60, minutos % 60);
  return texto;
}

}  // namespace converters
