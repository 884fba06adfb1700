#pragma once
// The data-entry frame: tabs of grids and record editors over the working
// tables, through which the user types the school's data, and the error
// list under them. It keeps the model in step with the tables: created,
// it fills every working table from memory (or, after an import, stores
// the imported tables into memory); leaving a tab commits the tab (orders
// and renumbers its rows, prepares the data) and validates it into the
// error list; GuardarTablasEnMemoria and ValidarDatos serve the shell and
// generation.
//
// Files: data_frame.cpp builds the form; data_frame_cycle.cpp holds the
// life cycle, the tab changes and the commit; data_frame_tabs.cpp the Show
// handlers and the copying between tables and memory;
// data_frame_sources.cpp the record-change handlers of the data sources;
// data_frame_texts.cpp the texts and column layouts.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataentry/core/cross_table.h"
#include "model/records.h"
#include "platform/core/dbf_cursor.h"

class QAbstractTableModel;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QFrame;
class QMenu;
class QToolButton;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;

namespace platform {
class DbComboBox;
class DbDataSource;
class DbEdit;
class DbFilterDialog;
class DbGrid;
class DbLookup;
class DbLookupCombo;
class DbNavigator;
class DbSearchDialog;
class DbfDatabase;
class DbfItemModel;
struct DbGridCell;
}  // namespace platform

namespace shell {
class TVentanaPrincipal;
}

namespace dataentry {

// Slots of CampoOrden: the field whose index orders each tab's rows before
// they are renumbered.
enum TOrden { OrdenNomAsg, OrdenAsigProf, OrdenAsig, OrdenProf, OrdenGrup, OrdenAula, OrdenConex, OrdenDepart };
inline constexpr int NumOrdenes = 8;
// Initially "ABREV" for subject names and "ASIG" for the others; a click on
// a column title changes the tab's text. Kept for the whole run.
extern std::string CampoOrden[NumOrdenes];

// The editing commands of the frame that the tabs switch on. The frame's
// and the main window's menu items and tool buttons of each command follow
// ComandosActivos together.
enum TComando : unsigned {
  ComandoBuscar = 1u << 0,
  ComandoSuprimirLinea = 1u << 1,
  ComandoInsertarLinea = 1u << 2,
  ComandoDuplicarLinea = 1u << 3,
  ComandoReplicarLinea = 1u << 4,
  ComandoFiltro = 1u << 5,
  ComandoCortar = 1u << 6,
  ComandoCopiar = 1u << 7,
  ComandoPegar = 1u << 8,
  ComandoBorrar = 1u << 9,
  ComandoRecuperarLinea = 1u << 10,
  ComandoEnviarDepart = 1u << 11,
};

class TMarcoDatos : public QWidget {
  Q_OBJECT
 public:
  // modo 0: the model is the source; 1: the working tables are (right
  // after an import). The creation handler runs inside the constructor.
  explicit TMarcoDatos(QWidget* owner = nullptr, int modo = 0);
  ~TMarcoDatos() override;

  // --- Whole-data operations --------------------------------------------------
  // Validates all data into the error list; nonzero when errors were found.
  int ValidarDatos();
  // Stores every working table into memory.
  void GuardarTablasEnMemoria();
  // Commits the shown tab (order, renumber, prepare, validate).
  void ConfirmarPestana();
  void OcultarBuscar();

  // --- Life cycle and tabs ----------------------------------------------------
  void FormActivate();
  void FormDeactivate();
  void FormClose();
  // Makes a tab current by program: its Show handler runs, the tab left is
  // not committed.
  void ActivarPestana(QWidget* pestana);
  QWidget* PestanaActiva() const;
  void PageControlChanging();
  void PageControlChange();

  // --- Fills and stores (the model's side in dataentry/core) ---------------------
  void LlenarTablaNomAsg();
  void LlenarTablaProf();
  void LlenarTablaGrup();
  void LlenarTablaAula();
  // The subject-line table filled from memory. The lines keep the numbers
  // they had; a new table (a document opened) numbers them in the order of
  // the "Asignaturas" grid, as showing that grid does.
  void LlenarTablaAsig(bool conservarNumeros = true);
  void LlenarTablaAsigProf();
  void LlenarTablaConex();
  void LlenarTablaAsigDepart();
  void GuardarNombresAsig();
  void GuardarProfesores();
  void GuardarGrupos();
  void GuardarAulas();
  void GuardarLineasAsig();
  void GuardarAsigProfs();
  void GuardarAsigDeparts();
  void GuardarNombreAsig(int r);
  void GuardarProfesor(int r);
  void GuardarGrupo(int r);
  void GuardarAula(int r);
  void GuardarLineaAsig(int l);
  void GuardarAsigProf(int r);
  void GuardarAsigDepart(int r);
  void ConstruirNivCur(int modo);
  // The rows of DatasetActual numbered 1..n in their present order, then
  // ordered by N. The subject lines are numbered all together, whichever
  // grid shows them (NumerarLineas).
  void RenumerarN();
  // Every subject line numbered 1..n in the order of the "Asignaturas" grid
  // (CampoOrden[OrdenAsig]), its pending edits written first: a line has one
  // number, the one every grid, the error list and the printouts show.
  void NumerarLineas();
  // The lines of an entity or connection tab shown in the order of that
  // tab's own column: by number where it is the order of the "Asignaturas"
  // grid, so that a line added at the end stays there while it is typed.
  void OrdenarDetalle(int orden);

  // --- Show handlers of the tabs -------------------------------------------------
  void TabNomAsgShow();
  void TabNomAsgExit();
  void TabProfesShow();
  void TabGruposShow();
  void TabAulasShow();
  void TabDepartShow();
  // The departments tab: the lines and teachers of the department shown.
  void FiltrarDepartamento();
  void DataSourceDepartDataChange(platform::DbfChange cambio);
  void DataSourceAsigDepartDataChange(platform::DbfChange cambio);
  void BMarcarDepartClick();
  void BDesmarcarDepartClick();
  void BCrearAsignaturasClick();
  void BReconstruirDepartClick();
  void BExportarDepartClick();
  void BImportarDepartClick();
  void TabAsigShow();
  void TabAsigProfShow();
  void TabConexShow();
  void TabResPrefShow();
  void TabComentShow();
  void DBGridAsigEnter();
  void DBGridAsigExit();
  // The key filter of the line grids: may change the key; false drops it.
  bool DBGridAsigKeyPress(const QString& campo, QChar& tecla) const;

  // --- Record-change handlers of the data sources --------------------------------
  void DataSourceNomAsgDataChange(platform::DbfChange cambio);
  void DataSourceProfDataChange(platform::DbfChange cambio);
  void DataSourceGrupDataChange(platform::DbfChange cambio);
  void DataSourceAulaDataChange(platform::DbfChange cambio);
  void DataSourceAsigDataChange(platform::DbfChange cambio);
  void DataSourceAsigEstructDataChange(platform::DbfChange cambio);
  void DataSourceAsigProfDataChange(platform::DbfChange cambio);
  void DataSourceConexDataChange(platform::DbfChange cambio);
  // Sets the filter of the detail lines from the current row of TablaMaestra.
  void FiltrarDetalle();
  // The row-change work of the teachers ('P'), groups ('G') and rooms ('A')
  // handlers, once per new current record.
  void FilaEntidadCambiada(char tipo);
  // Moves the current solution view to the entity of the frame's current
  // row when "Sincro" is ticked, the view shows that kind's single-entity
  // tab and no floating view is open.
  void SincronizarVistaEntidad(char tipo);

  // Row-change work of the entity handlers, sorting buttons and navigators,
  // the filter bar, the update hook (data_frame_sorting.cpp).
  void ListarAsigProf();
  void BOrdenarProfClick(int tag);
  void BOrdenarGruposClick(int tag);
  void BOrdenarAulasClick(int tag);
  void wwDBNavigatorClick(QWidget* navegador);
  void wwDBNavigator1InsertClick();
  void wwNavButton7Click();
  void wwNavButton21Click();
  void CBFiltroChange();
  // The filter bar's values as the filter of TablaAsig; false (after saying
  // why) when a value cannot be read, the filter then staying as it was.
  bool AplicarFiltroAsig();
  void DataSourcesUpdateData(platform::DbfCursor* tabla);
  // The cell rules of the line grids: on the row entered or moved within,
  // and (ReglasFilaDejada, before a grid moves off it) on the row left.
  // The cell rules of the line grids ("." becomes "-", hours get their
  // sessions) for the current row, as a move to another cell applies them:
  // a row left by a title click or a change of tab gets them too.
  void ReglasDeFila();
  void DBGridAsigCellChanged();
  void DBGridAsigEstructCellChanged();
  void DBGridAsigDeProfCellChanged();
  void DBGridAsigDepartCellChanged();
  void ReglasFilaDejada(platform::DbfCursor& tabla, bool sesiones);
  void DBGridAsigDepartEnter();
  void DBGridAsigDepartExit();
  void CalcularTotalesDepart();

  // --- The cross table (data_frame_cross.cpp) ------------------------------------------
  void TabPGAShow();
  void ConstruirTablaPGA();
  void ConstruirMatrizPGA();
  int LineaEnCelda(int fila, int columna) const;
  void PonerLineaEnCelda(int linea, int fila, int columna);
  void OtraLineaEnCelda(int fila, int columna);
  void OvcTablePGAActiveCellChanged(int fila, int columna);
  void OvcTablePGADoneEdit(int fila, int columna);
  QString OvcTablePGAGetCellData(int fila, int columna) const;
  void OvcTablePGAGetCellAttributes(int fila, int columna, QColor& fondo, QColor& texto) const;
  void OvcTablePGAMouseDown(const QPoint& punto);
  void OvcTablePGAMouseUp(const QPoint& punto);
  void EditValoresPGAEnter(QWidget* control);
  void EditValoresPGAExit(QWidget* control);
  void wwDBLookupComboDlgPGAExit(QWidget* control);
  void BOtraAsigClick();
  void BNuevaAsigClick();
  void BFilasPGAClick(int tag);
  void BColumPGAClick(int tag);
  char TipoFilasPGA = 'P';
  char TipoColumnasPGA = 'G';
  TMatrizPGA MatrizPGA;
  bool IgnorarPulsacionPGA = false;
  bool ArrastrandoPGA = false;
  model::TLineaAsig LineaCortada{};
  model::TLineaAsig LineaArrastrada{};

  // --- The preference summary (data_frame_panels.cpp) ------------------------------------
  void BResPrefClick(int tag);

  // --- Texts and layouts ----------------------------------------------------------
  void TraducirTextos();
  void OcultarColumnasSinUso();

  // --- Editing commands (data_frame_commands.cpp) ---------------------------------------
  // Switches every editing command off; ActivarComandos switches some on,
  // DesactivarComandos some off. The frame's popup items, the main window's
  // items of the same name and its tool buttons follow at once.
  void DesactivarEdicion();
  void ActivarComandos(unsigned comandos);
  void DesactivarComandos(unsigned comandos);
  bool ComandoActivo(TComando comando) const { return (ComandosActivos & comando) != 0; }
  unsigned ComandosActivos = 0;
  // The row commands over the current grid; cut, copy and suppression keep
  // the rows they take in the deposit table, paste and recovery give them
  // back in new records.
  void Cortar();
  void Copiar();
  void Pegar();
  void Borrar();
  void InsertarLinea();
  // True when the row went (into the deposit).
  bool SuprimirLinea(bool preguntar);
  void RecuperarLinea();
  // 1: a copy of the session line for every other teacher; 2: every group.
  void ReplicarLinea(int modo);
  void Filtrar();
  // The deposit ready and empty with the fields of DatasetActual; false
  // (after saying why) when it cannot be written.
  bool PrepararDeposito();
  bool DepositoDistinto() const;
  // The in-use question before subject names go (asked only when a
  // session, a line or a teacher-subject row uses one of them); true when
  // they may go.
  bool PermitirBorrarNombres(const std::vector<int>& ids);
  // The IDs of the rows selected in the current grid.
  std::vector<int> IdsSeleccionados() const;
  void MBuscarClick();
  void TitularBuscar();
  void MSuprimirLineaClick();
  void MDuplicarLineaClick();
  void MEnviaraDepartClick();
  void MostrarPopup(QMenu* menu, const QPoint& donde);
  std::unique_ptr<platform::DbfCursor> TablaDeposito;
  // The own conditions of the lines in the deposit (preference codes and
  // availability grid), one per deposit row in its order: a pasted, given
  // back or replicated line takes them into its new record.
  struct TCondicionesLinea {
    char CodigosPref[model::LongCodigosPref];
    char Cuadro[model::CeldasPorCapa];
  };
  std::vector<TCondicionesLinea> CondicionesDeposito;

  // --- Grid behaviour (data_frame_grids.cpp) ----------------------------------------------
  void DBGridTitleButtonClick(const QString& campo);
  QColor DBGridCalcTitleAttributes(platform::DbGrid* grid, const QString& campo) const;
  void DBGridMouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers teclas);
  void DBGridKeyUp();
  void DBGridCalcCellColors(platform::DbGridCell& celda) const;
  // The slot of CampoOrden of the shown tab, -1 on tabs without one.
  int OrdenPestana() const;
  // Lookups of the grids (6.122).
  void wwDBLookupComboDlgNomAsgEnter();
  void wwDBLookupComboDlgNomAsgUserButton1Click();
  void wwDBLookupComboDlgNomAsgUserButton2Click();
  void wwDBLookupComboDlgNomAsg2Enter();
  void wwDBLookupComboDlgNomActivEnter();
  void DBGridNomAsgFieldChanged(const QString& campo);
  std::string GrupoCatalogo, NivelCatalogo, CursoCatalogo;

  // --- Focus, resize, bulk additions and the error jump (data_frame_focus.cpp) ---------
  void PageControlEnter();
  void PageControlExit();
  void gridErroresEnter();
  void gridErroresDblClick();
  void TabAsigProfEnter();
  void DBGridAsigEstructEnter();
  void DBGridAsigEstructExit();
  void Draw3D1Enter();
  void wwNavButton42Click();
  void FormResize();
  void SplitErroresResize();
  void BAnadirProfesClick();
  void BAnadirAulasClick();
  void BAnadirGrupoClick();
  // Side panels of the main window's information panel (the preference
  // editor, the colour and connection panels): the tabs ask for theirs.
  void MostrarPanelPref();
  void MostrarPanelColor();
  void MostrarPanelConex();
  // Redraws the connection layout panel's grid when the panel exists.
  void RefrescarPanelConex();
  void OcultarPaneles();
  void RefrescarPref();

  // --- State ------------------------------------------------------------------------
  platform::DbGrid* GridActual = nullptr;
  platform::DbfCursor* DatasetActual = nullptr;
  platform::DbfCursor* TablaMaestra = nullptr;
  model::TRecurso* RecursosActuales = nullptr;
  // Which tab the structure table serves: 1 teachers, 2 groups, 3 rooms,
  // 4 connections, 0 none.
  int TagAsigEstruct = 0;
  std::string ConexionActual;
  int TextosTraducidos = 0;
  int ModoCreacion = 0;

  // --- Components ---------------------------------------------------------------------
  QSplitter* SplitErrores = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabNomAsg = nullptr;
  QWidget* TabProfes = nullptr;
  QWidget* TabGrupos = nullptr;
  QWidget* TabAulas = nullptr;
  QWidget* TabDepart = nullptr;
  QWidget* TabPGA = nullptr;
  QWidget* TabAsig = nullptr;
  QWidget* TabAsigProf = nullptr;
  QWidget* TabConex = nullptr;
  QWidget* TabResPref = nullptr;
  QWidget* TabComent = nullptr;

  platform::DbGrid* DBGridNomAsg = nullptr;
  platform::DbGrid* DBGridAsigProf = nullptr;
  platform::DbGrid* DBGridAsigGrup = nullptr;
  platform::DbGrid* DBGridAsigAula = nullptr;
  platform::DbGrid* DBGridAsig = nullptr;
  platform::DbGrid* DBGridAsigDeProf = nullptr;
  platform::DbGrid* DBGridConex = nullptr;
  platform::DbGrid* DBGridAsigDepart = nullptr;
  // The departments tab's band: the department shown, its teachers and
  // hours, the navigator over the departments and the tab's commands.
  QFrame* Draw3D7 = nullptr;
  QLabel *LDepartDepart2 = nullptr, *LNumProfDepart2 = nullptr, *LTotalHorasDepart2 = nullptr;
  platform::DbNavigator* wwDBNavigator4 = nullptr;
  platform::DbSearchDialog* wwSearchDialogDepart = nullptr;
  QPushButton *BExportarDepart = nullptr, *BImportarDepart = nullptr, *BCrearAsignaturas = nullptr,
              *BReconstruirDepart = nullptr, *BMarcarDepart = nullptr, *BDesmarcarDepart = nullptr;
  platform::DbGrid* DBGridProfesDepart = nullptr;
  platform::DbGrid* gridErrores = nullptr;
  QPlainTextEdit* MemoComent = nullptr;

  // Record panels.
  QFrame* Draw3D1 = nullptr;  // teachers
  QFrame* Draw3D2 = nullptr;  // groups
  QFrame* Draw3D3 = nullptr;  // rooms
  QFrame* Draw3D4 = nullptr;  // connections
  platform::DbNavigator* wwDBNavigatorProf = nullptr;
  platform::DbNavigator* wwDBNavigatorGrup = nullptr;
  platform::DbNavigator* wwDBNavigatorAula = nullptr;
  platform::DbNavigator* wwDBNavigatorConex = nullptr;
  platform::DbEdit* wwDBEditNumProf = nullptr;
  platform::DbEdit* wwDBEditAbrevProf = nullptr;
  platform::DbEdit* wwDBEditNomProf = nullptr;
  platform::DbEdit* wwDBEditMaxHProf = nullptr;
  platform::DbEdit* wwDBEditMinHProf = nullptr;
  platform::DbLookupCombo* wwDBLookupDepartProf = nullptr;
  QListWidget* LBAsigProf = nullptr;
  platform::DbEdit* wwDBEditNumGrup = nullptr;
  platform::DbEdit* wwDBEditAbrevGrup = nullptr;
  platform::DbEdit* wwDBEditTurnoGrup = nullptr;
  platform::DbEdit* wwDBEditNivelGrup = nullptr;
  platform::DbEdit* wwDBEditCursoGrup = nullptr;
  platform::DbEdit* wwDBEditLetraGrup = nullptr;
  platform::DbEdit* wwDBEditTutorGrup = nullptr;
  platform::DbEdit* wwDBEditMaxAGrup = nullptr;
  platform::DbEdit* wwDBEditDescGrup = nullptr;
  platform::DbComboBox* wwDBComboBandah = nullptr;
  QLabel* LGrupMarco = nullptr;
  platform::DbEdit* wwDBEditNumAula = nullptr;
  platform::DbEdit* wwDBEditAbrevAula = nullptr;
  platform::DbEdit* wwDBEditNomAula = nullptr;
  platform::DbEdit* wwDBEditMaxAAula = nullptr;
  platform::DbEdit* wwDBEditEdif = nullptr;
  platform::DbEdit* wwDBEditConex = nullptr;
  QLabel* LFlex = nullptr;

  // The filter bar of the session lines.
  QFrame* Draw3D8 = nullptr;
  QComboBox* CBAsigFiltro = nullptr;
  QComboBox* CBProfFiltro = nullptr;
  QComboBox* CBGrupFiltro = nullptr;
  QComboBox* CBAulaFiltro = nullptr;
  QComboBox* CBConexFiltro = nullptr;

  // Lookups of the grids and search dialogs of the record panels.
  platform::DbLookup* wwDBLookupComboDlgNomAsg = nullptr;
  platform::DbLookup* wwDBLookupComboDlgGrupos = nullptr;
  platform::DbLookup* wwDBLookupComboDlgProfes = nullptr;
  std::array<platform::DbLookup*, model::MaxAulasLinea> wwDBLookupComboDlgAulas{};
  platform::DbLookup* wwDBLookupComboDlgNomActiv = nullptr;
  platform::DbLookup* wwDBLookupComboDlgProfes2 = nullptr;
  // The teachers of the department shown, for the ten teacher columns of
  // the department grid (each column's combo writes its own PRk).
  platform::DbLookup* wwDBLookupComboDlgProfes3 = nullptr;
  platform::DbLookup* wwDBLookupComboDlgNomAsg2 = nullptr;
  platform::DbLookup* wwDBLookupComboDlgNivCurNiv = nullptr;
  platform::DbLookup* wwDBLookupComboDlgNivCurCur = nullptr;
  platform::DbLookup* wwDBLookupComboDlgNivCurNiv2 = nullptr;
  platform::DbLookup* wwDBLookupComboDlgNivCurCur2 = nullptr;
  platform::DbLookup* wwDBLookupDepart = nullptr;
  platform::DbSearchDialog* wwSearchDialogProf = nullptr;
  platform::DbSearchDialog* wwSearchDialogGrup = nullptr;
  platform::DbSearchDialog* wwSearchDialogAula = nullptr;
  platform::DbSearchDialog* wwSearchDialogConex = nullptr;

  // Data sources: record-change events of the tables, and the item models
  // the grids show.
  platform::DbDataSource* DataSourceNomAsg = nullptr;
  platform::DbDataSource* DataSourceProf = nullptr;
  platform::DbDataSource* DataSourceGrup = nullptr;
  platform::DbDataSource* DataSourceAula = nullptr;
  platform::DbDataSource* DataSourceAsig = nullptr;
  platform::DbDataSource* DataSourceAsigEstruct = nullptr;
  platform::DbDataSource* DataSourceAsigProf = nullptr;
  platform::DbDataSource* DataSourceConex = nullptr;
  platform::DbDataSource* DataSourceDepart = nullptr;
  platform::DbDataSource* DataSourceAsigDepart = nullptr;
  platform::DbfItemModel* ModeloNomAsg = nullptr;
  platform::DbfItemModel* ModeloAsig = nullptr;
  platform::DbfItemModel* ModeloAsigEstruct = nullptr;
  platform::DbfItemModel* ModeloAsigProf = nullptr;
  platform::DbfItemModel* ModeloAsigDepart = nullptr;
  platform::DbfItemModel* ModeloProfList = nullptr;

  // The editing commands: the frame's popup menus (PopupMenu2 serves the
  // cross table) and the grid's filter dialog and button.
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* MCortar = nullptr;
  QAction* MCopiar = nullptr;
  QAction* MPegar = nullptr;
  QAction* MBorrar = nullptr;
  QAction* MInsertar = nullptr;
  QAction* MSuprimirLinea = nullptr;
  QAction* MRecuperarLinea = nullptr;
  QAction* MDuplicarLinea = nullptr;
  QAction* MReplicarLinea = nullptr;
  QAction* MReplicarLineaProfes = nullptr;
  QAction* MReplicarLineaGrupos = nullptr;
  QAction* MFiltro = nullptr;
  QAction* MBuscar = nullptr;
  QAction* MEnviaraDepart = nullptr;
  QAction* MCortar0 = nullptr;
  QAction* MCopiar0 = nullptr;
  QAction* MPegar0 = nullptr;
  QAction* MBorrar0 = nullptr;
  platform::DbFilterDialog* wwFilterDialogAsig = nullptr;
  QToolButton* DBGridAsigIButton = nullptr;
  // The bulk-addition buttons of the teacher, group and room panels.
  QToolButton* BAnadirProfes = nullptr;
  QToolButton* BAnadirGrupo = nullptr;
  QToolButton* BAnadirAulas = nullptr;

  // The sorting buttons of the record panels.
  QToolButton *BNumProf = nullptr, *BAbrevProf = nullptr, *BNombreProf = nullptr, *BDepartProf = nullptr;
  QToolButton *BNumGrup = nullptr, *BAbrevGrup = nullptr, *BGrupGrup = nullptr;
  QToolButton *BNumAula = nullptr, *BNomAula = nullptr, *BAbrevAula = nullptr, *BEdifAula = nullptr;

  // The cross table: its table and the field panel above it.
  QTableView* OvcTablePGA = nullptr;
  QAbstractTableModel* ModeloPGA = nullptr;
  platform::DbLookupCombo* wwDBLookupComboDlgAsig2 = nullptr;
  platform::DbLookupCombo* wwDBLookupComboDlgProf2 = nullptr;
  platform::DbLookupCombo* wwDBLookupComboDlgGrup2 = nullptr;
  platform::DbLookupCombo* wwDBLookupComboDlgAulas2 = nullptr;
  platform::DbLookupCombo* wwDBLookupComboDlgNomActiv2 = nullptr;
  QLineEdit *EdNAlum = nullptr, *EdEdificio = nullptr, *EdNHoras = nullptr, *EdSesion = nullptr, *EdNCon = nullptr,
            *EdNConFlex = nullptr, *EdSesicon = nullptr;
  QComboBox *wwDBComboTipoHora2 = nullptr, *wwDBComboBoxNivelCon2 = nullptr;
  QPushButton *BOtraAsig = nullptr, *BNuevaAsig = nullptr;
  QToolButton *BProfFilas = nullptr, *BGrupFilas = nullptr, *BAsigFilas = nullptr;
  QToolButton *BProfColum = nullptr, *BGrupColum = nullptr, *BAsigColum = nullptr;

  // The preference summary.
  platform::DbLookupCombo* wwDBLookupComboDlgNomAsg1 = nullptr;
  platform::DbLookupCombo* wwDBLookupComboDlgGrupos1 = nullptr;
  platform::DbLookupCombo* wwDBLookupComboDlgProfes1 = nullptr;
  platform::DbLookupCombo* wwDBLookupComboDlgAulas1 = nullptr;
  QToolButton *BPrefAsig = nullptr, *BPrefGrup = nullptr, *BPrefProf = nullptr, *BPrefAula = nullptr;
  QTableWidget* SGResPref = nullptr;

  // The subject catalogue (MATIB.DBF in the exchange folder), when present.
  std::unique_ptr<platform::DbfDatabase> DatabaseMatIB;
  std::unique_ptr<platform::DbfCursor> CursorMatIB;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Construction (data_frame.cpp).
  void CrearComponentes();
  void CrearPestanaNomAsg();
  void CrearPestanaProfes();
  void CrearPestanaGrupos();
  void CrearPestanaAulas();
  void CrearPestanaDepart();
  void CrearPestanaAsig();
  void CrearPestanaAsigProf();
  void CrearPestanaConex();
  void CrearPestanaComent();
  void CrearLookups();
  void ConectarFuentes();
  platform::DbGrid* CrearGridLineas(QWidget* padre, const char* nombre);
  // Life cycle (data_frame_cycle.cpp).
  void FormCreate(int modo);
  void AbrirCatalogo();
  void CambioDePestana(int indice);
  void MostrarPestana(QWidget* pestana);
  void FocoCambiado(QWidget* antes, QWidget* ahora);
  void OrdenarYRenumerar(platform::DbfCursor& tabla, const std::string& campo);
  void RenumerarLineas();
  void MostrarEntidad(QWidget* pestana);
  void AjustarVistaErrores();
  // After a line was stored from a grid: its rows in the error list follow
  // what it holds now (data_frame_sources.cpp).
  void RevisarErroresLinea(int id);
  // Shared by the text set-up (data_frame_texts.cpp).
  void AplicarTitulosLineas();
  // Commands (data_frame_commands.cpp).
  void CrearComandos();
  void AplicarComandos();
  // deposito: the deposit row the new row was copied from, -1 for none.
  bool GuardarFilaNueva(platform::DbfCursor& t, std::vector<int>& entregados, int deposito);
  // Puts a row of a line table into the deposit (appended, copied by
  // position), with its line's own conditions from memory.
  void DepositarFila(platform::DbfCursor& t);
  bool EsTablaDeLineas(const platform::DbfCursor* t) const;
  // Grid behaviour (data_frame_grids.cpp).
  void ConectarGrids();
  // Record panels' extras, the cross table and the preference summary.
  void CrearBotonesOrden();
  void CrearPestanaPGA();
  void CrearPestanaResPref();
  void ConectarReglas();
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  int registroProf_ = -1, registroGrup_ = -1, registroAula_ = -1;
  QString textoAlEntrar_;
  void ReordenarYGuardar(const std::string& campo);

  QWidget* pestanaMostrada_ = nullptr;
  int indiceMostrado_ = -1;
  bool cambiandoPorPrograma_ = false;
  bool activo_ = false;
  bool cerrado_ = false;
  bool focoPaginas_ = false;
  // Where the focus was when the menu bar took it.
  QPointer<QWidget> focoAntesDelMenu_;
};

// What other parts of the program plug into the frame; empty entries do
// nothing.
struct TAccionesMarcoDatos {
  // The bulk-addition dialogs, shown modally with the frame as owner:
  // teachers 'P', rooms 'A', a group from a template 'G'. The frame stores
  // the entity into memory before and after.
  std::function<void(QWidget* marco, char tipo)> AnadirDesdePlantilla;
};
extern TAccionesMarcoDatos AccionesMarcoDatos;

// 1 while the focus is in one of the line grids of the teachers, groups,
// rooms and connections tabs: the preference editor then also takes the
// current line as its context.
extern int FocoEnLineasEntidad;

// The frame while it exists (the shell's MarcoDatos holds the same widget).
extern TMarcoDatos* MarcoDatos;
// The subject catalogue while the frame has it open, else null.
extern platform::DbfCursor* TablaMatIB;

// The factory the main window calls (shell::Fabricas.MarcoDatos).
QWidget* CrearMarcoDatos(shell::TVentanaPrincipal& ventana, int desdeTablas);

// Moves the current solution view to the teacher, group or room of the
// frame's current row when the frame shows that entity's tab and the view
// its single-entity tab (shell::Fabricas.SincronizarVista).
void SincronizarVista(shell::TVentanaPrincipal& ventana);

// What the validation of the lines asks of the frame afterwards
// (editors::AccionesMarcoValidacion.AjustarFiltroAsig).
void AjustarFiltroAsig(int hayErrores);

}  // namespace dataentry
