#pragma once
// The main window's commands "Importar horarios" and "&Exportar": the
// import replaces the open document by one built from an administration
// system's data, the program's older exchange files or its group
// organiser; the export writes the Export folder and the exchange tables
// and then opens the export wizard. A step that fails says why and ends
// the command there.

namespace shell {
class TVentanaPrincipal;
}

namespace interchange {

// TMainForm::MImportardatosClick.
void ImportarHorarios(shell::TVentanaPrincipal& ventana);

// TMainForm::MExportarClick. False when a step failed (the wizard is then
// not opened).
bool ExportarHorario(shell::TVentanaPrincipal& ventana);

}  // namespace interchange
