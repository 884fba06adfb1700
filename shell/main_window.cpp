/*
 * Defines the process-wide window pointers, all null until set, and the factory table. It also
 * sends the user to the error list, doing nothing when there are no errors or no main window.
 */
#include "shell/main_window.h"

#include "model/error_list.h"

namespace shell {

TVentanaPrincipal* MainForm = nullptr;
QWidget* MarcoDatos = nullptr;
QWidget* ListaMarcoSoluc[NumMarcosSoluc] = {};
QWidget* MarcoSoluc = nullptr;
QWidget* FormBuscar = nullptr;
QWidget* FormPref = nullptr;
QWidget* FormColorNomAsg = nullptr;
QWidget* FormDistriConex = nullptr;
QWidget* FormInfoSesion = nullptr;
QWidget* FormGenerar = nullptr;
TFabricasVentanas Fabricas;

void MostrarListaErrores() {
  if (!database::HayErrores || !MainForm) return;
  MainForm->AbrirMarcoDatos(0);
  if (Fabricas.MostrarErrores) Fabricas.MostrarErrores();
}

}  // namespace shell
