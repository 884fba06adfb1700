#pragma once
// The main window as the subsystems below the program see it. The window
// itself (app/main_form.h) wires every subsystem together and so stands at
// the top, beside the programs' main; the forms of the lower folders reach
// it only through this class, which it derives from, through the
// process-wide windows, and through the factories the subsystems fill at
// start-up.

#include <QMainWindow>
#include <functional>
#include <string>

#include "shell/core/document_reader.h"

class QCheckBox;
class QString;
class QToolBar;

namespace shell {

class TVentanaPrincipal;

inline constexpr int NumMarcosSoluc = 10;

// Process-wide windows (null until they exist). Slot 0 of ListaMarcoSoluc is
// the view docked in PanelSol; slots 1..9 float above the main window.
extern QWidget* MarcoDatos;
extern QWidget* ListaMarcoSoluc[NumMarcosSoluc];
extern QWidget* MarcoSoluc;
extern QWidget* FormBuscar;
extern QWidget* FormPref;
extern QWidget* FormColorNomAsg;
extern QWidget* FormDistriConex;
extern QWidget* FormInfoSesion;
// The generation dialog while it is open: the autosave waits.
extern QWidget* FormGenerar;

// The seams where the later parts of the program plug into the main window.
// Each may be empty; the main window then stands in as described.
struct TFabricasVentanas {
  // The data-entry frame (desdeTablas 0: from the model, 1: from the working
  // tables). Without it an empty frame holds PanelDat.
  std::function<QWidget*(TVentanaPrincipal&, int desdeTablas)> MarcoDatos;
  // A solution view for a slot 0..9. Without it an empty frame stands in.
  std::function<QWidget*(TVentanaPrincipal&, int slot)> MarcoSoluc;
  // The general parameters dialog shown by "Nuevo horario" (its result; it
  // is shown again while it returns 3). Without it no dialog is shown.
  std::function<int(TVentanaPrincipal&)> ParametrosGenerales;
  // The reader of a legacy solution file. Without it nothing is read.
  std::function<int(const char* ruta)> LeerSolucionAntigua;
  // Moves the current solution view (MarcoSoluc) to the teacher, group or
  // room of the data-entry frame's current row, when the frame shows
  // "Profes.", "Grupos" or "Aulas" and the view "Prof.", "Grupo" or "Aula",
  // with TDataMod::Sincronizando set around the move. Run by
  // SincronizarMarcos only when the views are to follow the data. Without
  // it nothing moves.
  std::function<void(TVentanaPrincipal&)> SincronizarVista;
  // Copies the timetables of a solution view to the clipboard (the copy
  // button). Without it the button does nothing.
  std::function<void(QWidget* vista)> CopiarPortapapeles;
  // Brings the data-entry frame's error list into view, on the warnings
  // when there are some. Without it the frame opens as it stands.
  std::function<void()> MostrarErrores;
};
extern TFabricasVentanas Fabricas;

// Sends the user to what a data check found: the data-entry frame opened on
// its error list (Fabricas.MostrarErrores), when there are errors. What a
// run stopped by the data check, an exchange of teachers and the general
// parameters refused on the data's errors all call. Nothing without a main
// window.
void MostrarListaErrores();

class TVentanaPrincipal : public QMainWindow {
  Q_OBJECT
 public:
  using QMainWindow::QMainWindow;

  // Replaces the caption of a form and the texts of its components from the
  // language file, by component name.
  static void TraducirFormulario(QWidget* formulario);
  // Qt's own texts (buttons of the message boxes, the file dialogs) in the
  // language of IdiomaActual; Spanish where Qt has no translation for it.
  // Run at start-up and after every change of language.
  static void CargarTraduccionQt();
  static void MemoriaInsuficiente(const char* donde);

  // Working tables (database/core/working_tables.h, database/core/error_table.h).
  virtual void CrearTablasTrabajo() = 0;
  virtual void VaciarErrores() = 0;

  // Document commands (app/main_form.h says what each does).
  virtual void FileNew() = 0;
  virtual void MSalvarDatosClick() = 0;
  virtual void MSalvarestadoactualClick() = 0;
  virtual void FilePrint() = 0;
  virtual bool PreguntarGuardar(bool conCancelar) = 0;
  virtual bool LeerDocumentoElegido(const std::string& ruta, const TColocarDocumento& colocar = {}) = 0;
  virtual void AbrirDocumentoLeido() = 0;
  virtual bool RecuperarEstado(int n) = 0;
  virtual void AbrirAsistenteGenerar(const QString& emisor) = 0;

  // Windows, panels, menus and tool bar.
  virtual void AbrirMarcoDatos(int desdeTablas) = 0;
  virtual void AbrirMarcoSoluc() = 0;
  virtual void CerrarVentanas() = 0;
  virtual void AjustarVistaErrores() = 0;
  virtual void LayoutClick(const QString& boton) = 0;
  virtual void SincronizarMarcos() = 0;
  virtual void ActualizarTitulo() = 0;
  virtual void ActualizarBotonesSoluc() = 0;
  virtual void InstalarMenuDatos(bool datos) = 0;
  bool MenuDatosInstalado() const { return menuDatos_; }
  virtual void MostrarConfiguracion() = 0;
  virtual void MostrarPanelBarra(QWidget* panel, bool visible) = 0;
  virtual bool PanelBarraVisible(QWidget* panel) const = 0;
  virtual void FijarAltoPanelSol(int alto) = 0;
  virtual void FijarAnchoPanelInfo(int ancho) = 0;
  // Gives the side panel the width the user set (AnchoPanelInfo), or the
  // window's own layout where none is set (0): the data-entry frame gets
  // the width it asks for.
  virtual void AplicarAnchoPanelInfo() = 0;

  QWidget* PanelDat = nullptr;
  QWidget* PanelSol = nullptr;
  QWidget* PanelInfo = nullptr;
  QToolBar* SpeedBarInicio = nullptr;
  QWidget* PanelSBAbrir = nullptr;
  QWidget* PanelSBDatos = nullptr;
  QWidget* PanelSBGuardar = nullptr;
  QWidget* PanelSBSoluc = nullptr;
  QCheckBox* CBSincro = nullptr;

  int MarcosSolucEnUso[NumMarcosSoluc] = {};
  int AsistenteGenerarAbierto = 0;

 protected:
  bool menuDatos_ = false;
};

// The main window, once created.
extern TVentanaPrincipal* MainForm;

}  // namespace shell
