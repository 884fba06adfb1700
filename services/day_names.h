#pragma once
// The weekday names as the language gives them.

namespace shell {

// The weekday names NombresDias from the language (SLunes .. SDomingo, by
// default "Lunes" .. "Domingo"): the standard words take them so at start
// and at every change of language (CargarPalabrasEstandar), and so do the
// dialogs that show them.
void CargarNombresDias();

}  // namespace shell
