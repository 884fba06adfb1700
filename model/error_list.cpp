/*
 * Sends error rows through the FilasErrores hooks when they are set and keeps the HayErrores and
 * HayErroresAsig flags here, so headless runs still see the flags.
 */
#include "model/error_list.h"

#include "services/translation.h"

namespace database {

int HayErrores = 0;
int HayErroresAsig = 0;
TFilasErrores FilasErrores;

void AnadirError(const std::string& texto, const std::string& tabla, int linea, int item) {
  if (FilasErrores.Anadir) FilasErrores.Anadir(texto, tabla, linea, item);
  if (linea >= 0) HayErrores = 1;
  // The translated heading row is left out, so only real subject-line problems set the flag.
  if (tabla == "ASIG" && texto != shell::TraducirTexto("SErrAsig", "EN ASIGNATURAS"))
    HayErroresAsig = 1;
}

void QuitarErrores(const std::string& tabla, int linea) {
  if (FilasErrores.Quitar) FilasErrores.Quitar(tabla, linea);
}

void VaciarErrores() {
  if (FilasErrores.Vaciar) FilasErrores.Vaciar();
  HayErrores = 0;
}

}  // namespace database
