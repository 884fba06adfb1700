#include "support/session_building.h"

#include "editors/core/data_validation.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/tables.h"

namespace testsupport {

int BuildSessionsFromLines(int validar) {
  const uint8_t comprobaciones = model::HacerComprobaciones;
  model::HacerComprobaciones = 0;
  const uint8_t validacion = editors::ValidacionActiva;
  editors::ValidacionActiva = validar ? 1 : 0;
  model::PrepararDatosActivo = 1;
  model::VaciarSolucion(0);
  int resultado = model::OrganizarLineas() && model::CrearSesiones();
  model::HacerComprobaciones = comprobaciones;
  editors::ValidacionActiva = validacion;
  return resultado;
}

}  // namespace testsupport
