#pragma once
// A curriculum template in the start folder for the frame's tests, and the
// group dialog driven as a user does: the frame's "Añadir Grupo (desde
// plantilla)" button through the real dialog.

#include <string>

namespace dataentry {
class TMarcoDatos;
}

namespace testsupport {

// Writes the template "escuela" (subjects MAT, LEN, FRA and the new HIS;
// level ESO course 1 with MAT and LEN common, HIS common, FRA optional) and
// makes it the current one. The start folder is the test's.
void PlantillaEscuela();

// Plugs the program's bulk-addition dialogs into the frame, as the program
// does at start-up (before the frame is made, which enables its buttons).
void InstalarDialogos();

// Presses the frame's group button and, in the dialog, makes the group of
// letter `letra` from the current template with its common subjects, then
// leaves the dialog. False when the button is disabled.
bool CrearGrupoDePlantilla(dataentry::TMarcoDatos& marco, const std::string& letra);

}  // namespace testsupport
