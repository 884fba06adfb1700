#include "shell/main_window.h"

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

}  // namespace shell
