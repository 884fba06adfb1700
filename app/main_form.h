#pragma once
// The main window of Vantel: menus, tool bar, the three docking panels
// (data-entry frame, docked solution view, side panels), the status bar,
// the document commands, the recent files, the autosave clock and the
// saved states.

#include <QHash>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "shell/main_window.h"

class QAction;
class QComboBox;
class QFontComboBox;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QTimer;

namespace platform {
class QtUiServices;
}

namespace shell {

class TRelojRespaldo;
class TMainForm;

// Plugs the reader of legacy solution files into Fabricas.
void InstalarLectorSolucionAntigua();

// The model's allocation, replaceable so that a failure can be shown.
extern int (*CrearTablasModelo)();

class TMainForm : public TVentanaPrincipal {
  Q_OBJECT
 public:
  // instalarUi: the window installs its Qt user-interface services (tests
  // keep their recording services by passing false). reloj: the autosave
  // clock's time source (seconds), the system clock when empty.
  explicit TMainForm(QWidget* parent = nullptr, bool instalarUi = true,
                     std::function<int64_t()> reloj = {});
  ~TMainForm() override;

  // 1 when the model tables were allocated at start-up.
  bool ModeloCreado() const { return modeloCreado_; }
  // What stopped the working tables' creation at start-up, null when they
  // were made; the start says it (IniciarAplicacion).
  std::exception_ptr FalloArranque() const { return fallo_; }

  // Working tables (database/core/working_tables.h, database/core/error_table.h).
  void CrearTablasTrabajo() override;
  void CrearTablaAsig();
  void VaciarErrores() override;

  // Document and settings files.
  int GuardarHorario(const char* ruta);
  int LeerHorario(const char* ruta, const TColocarDocumento& colocar = {});
  int LeerHorarioActual(const char* ruta);
  void LeerConfiguracion(int modo);
  void GuardarConfiguracion(int modo);

  // Document commands.
  void FileNew() override;
  void FileOpen();
  void MSalvarDatosClick() override;
  // "Salvar horario" and "Sí" at every save question: the document's own
  // file, or "Salvar horario como" for one never saved under a name of its
  // own (a new document, a merge, an import: "anonimo"). 1 when written.
  int SalvarDocumento();
  void MSalvarDatosComoClick();
  // "Salvar horario como...": 1 when the document was written under the
  // name chosen, which it then takes; else it keeps its name.
  int GuardarHorarioComo();
  void NuevaSolucClick();
  void MAbrirSolClick();
  void MHistClick(const QString& caption);
  void FileExit();
  void HelpAbout();
  void MCopiaSeguridadClick();
  void MSalvarestadoactualClick() override;
  void MRecuperarEstadosAnterioresClick();
  void MReorganizarAutomatClick();
  void MAsistenteCombinarHorariosClick();
  // "Entrada de datos" of the start menu (1) and of the data menu (2).
  void MAsistenteEntrarDatos1Click();
  void MAsistenteEntrarDatos2Click();
  // The print command: the report of what is on screen.
  void FilePrint() override;
  // The tool button "Configurar celda": the current view's cell designer,
  // then the document's settings file written.
  void SpeedButtonConfCeldaClick();
  void SpeedButtonCopiaClipClick();
  // Cloud storage and the attendance-service export (interchange/).
  void MAbrirhorariodesdelanubeClick();
  void MSalvarhorarioenlanubeClick();
  void MExportaraZelmoControlClick();
  // "Importar horarios" and "&Exportar" (interchange/interchange_commands.cpp).
  void MImportardatosClick();
  void MExportarClick();
  void MHorarioAsignatClick();
  // "&Configurar plantillas" and "Configurar &plantillas": the template editor.
  void MConfigurarplantillas0Click();
  // The general font, help and the solution views' tool buttons
  // (app/main_commands.cpp).
  void MFuenteClick();
  void OvcFontComboBoxChange();
  void OvcComboSizeFontBoxChange();
  // The general font into the grids of the data-entry frame and the report
  // grids of the current solution view.
  void AplicarFuente();
  void HelpContents();
  void HelpHowToUse();
  // A tool button of the solution views runs the current view's command of
  // its kind; ActualizarBotonesSoluc enables each button while the view has
  // that command (the view runs it whenever its page changes).
  void SpeedButtonSolucClick(const QString& boton);
  void ActualizarBotonesSoluc() override;
  // Closes the document's windows, re-creates the working tables and reads
  // ruta; a refused file leaves the open document as it was. Then the
  // windows of the document read.
  bool LeerDocumentoElegido(const std::string& ruta, const TColocarDocumento& colocar = {}) override;
  void AbrirDocumentoLeido() override;
  // Generation commands (app/generation_commands.cpp).
  void MPonerTodasClick();
  void MPonerNoColocadasClick();
  void MPonerEditadaClick();
  void MPonerActualClick();
  void MMoverNoCondicClick();
  void MMoverMarcadasClick();
  void MMoverEditadaClick();
  void MMoverActualClick();
  void MReorganizarSistemaClick();
  void MAsistenteGenerarClick();
  // The general parameters dialog (shell/general_parameters_form.h; app/settings_commands.cpp).
  void MParametrosGeneralesClick();
  // The language dialog (app/language_form.cpp).
  void MCambioIdiomaClick();
  // The printed-timetable texts dialog (shell/print_texts_form.h; app/settings_commands.cpp).
  void MCambioTextosImpHorariosClick();
  // The generation wizard opened by the command named emisor
  // ("MAsistentePonerGenerar" places the current session,
  // "MAsistenteMoverGenerar" and "MAsistenteMoverGenerar2" move it).
  void AbrirAsistenteGenerar(const QString& emisor) override;
  // Loads state n of the current document (the states dialog's "Recuperar").
  // True when loaded.
  bool RecuperarEstado(int n) override;

  // Windows and panels.
  void AbrirMarcoDatos(int desdeTablas) override;
  void AbrirMarcoSoluc() override;
  void CerrarVentanas() override;
  void CerrarMarcosSoluc();
  void AjustarVistaErrores() override;
  void LayoutClick(const QString& boton) override;
  // The "Sincro" check box: SincronizarVistas follows it, then the views
  // follow the data at once.
  void CBSincroClick();
  // Moves the current solution view to the data-entry frame's current row
  // (Fabricas.SincronizarVista), only while "Sincro" is ticked, both windows
  // exist and the data have no errors. The data-entry frame runs it when its
  // tab changes.
  void SincronizarMarcos() override;
  void MMarcoDatosClick();
  void ActualizarTitulo() override;
  // Rebuilds the "Historia" items of both menus from the recent files.
  void ActualizarHistoria();
  // Shows the menu of an open document (true) or of none (false).
  void InstalarMenuDatos(bool datos) override;

  // The save question of the document commands: true when the command goes
  // on (Yes with a successful save, or No); false on Cancel or a failed save.
  bool PreguntarGuardar(bool conCancelar) override;

  // Activation: translation, standard words, title.
  void FormActivate();
  // The idle check of the autosave clock.
  void AplicacionInactiva();

  // The four button panels of the tool bar are shown and hidden whole.
  void MostrarPanelBarra(QWidget* panel, bool visible) override;
  bool PanelBarraVisible(QWidget* panel) const override;

  QLabel* PanelEstado(int panel) const;
  int AltoPanelSolActual() const;
  int AnchoPanelInfoActual() const;
  void FijarAltoPanelSol(int alto) override;
  void FijarAnchoPanelInfo(int ancho) override;
  // The width of the side panel in the window's own layout (a new document,
  // "Datos", a document whose settings keep no width that fits): what the
  // window leaves once the data-entry frame has the width it asks for.
  int AnchoPanelInfoPorDefecto() const;
  // The width the user set or the window's own layout, the side panel
  // then widened to the panel it shows.
  void AplicarAnchoPanelInfo() override;

  QProgressBar* OvcMeter1 = nullptr;
  QSplitter* SplitHor = nullptr;
  QSplitter* SplitVert = nullptr;
  QFontComboBox* OvcFontComboBox = nullptr;
  QComboBox* OvcComboSizeFontBox = nullptr;
  QAction* MReorganizarAutomat = nullptr;
  // Shows the settings that live in the window's controls ("Sincro" and the
  // check mark of "Reorganizar automáticamente").
  void MostrarConfiguracion() override;

  std::unique_ptr<TRelojRespaldo> RelojRespaldo;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void FormCreate();
  void CrearMenus();
  // Gives the entries and tool controls of app/main_commands.cpp their
  // commands.
  void ConectarComandos();
  // The font and size combos show FuenteGeneral (without running their
  // change commands).
  void MostrarFuenteGeneral();
  std::pair<QMenu*, QMenu*> MenusUtilidadesAyuda(const QString& sufijo, const QString& copia,
                                                 const QString& plantillas);
  void CrearBarra();
  void CrearPaneles();
  void CrearEstado();
  bool ExtensionDat(const std::string& ruta);
  QAction* Accion(QMenu* menu, const char* nombre, const QString& texto, void (TMainForm::*slot)() = nullptr,
                  bool activa = true);

  QList<QLabel*> panelesEstado_;
  QHash<QWidget*, QAction*> accionesPaneles_;
  QList<QAction*> accionesInicio_, accionesDatos_;
  QList<QAction*> historiaInicio_, historiaDatos_;
  QList<QAction*> entradasSoluc_;
  platform::QtUiServices* ui_ = nullptr;
  QTimer* inactivo_ = nullptr;
  bool activado_ = false;
  bool modeloCreado_ = false;
  std::exception_ptr fallo_;
  bool fijandoAltoSol_ = false;
};

// The main window, once created (MainForm as the program sees it).
TMainForm* VentanaPrograma();

// Start-up in order: the data module, then the main window. Returns the
// window, or null after saying so when the model cannot be allocated or the
// working tables cannot be made in the start folder.
TMainForm* IniciarAplicacion(bool instalarUi = true);
// Shut-down of what IniciarAplicacion made.
void TerminarAplicacion(TMainForm* ventana);

// The program's help file, Vantel.html in the start folder: F1 and the
// forms' help buttons open it at the section of their help context.
void InstalarAyuda();

}  // namespace shell
