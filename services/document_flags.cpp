/*
 * Defines the document flags and their start values: views self-reorganize, and the version letter
 * starts as 'R'.
 */
#include "services/document_flags.h"

namespace shell {

int SesionesActualizadas = 0;
int ReorganizacionAutomatica = 1;
int SesionesEnMitadHora = 0;
int VistaPrGrAs = 0;
int MacrosPreferencias = 0;
int NoNuevosNombres = 0;
char VersionHorario = 'R';

}  // namespace shell
