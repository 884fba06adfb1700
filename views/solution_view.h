#pragma once
// The solution view TMarcoSoluc: the form in which the user looks at the
// solved timetable and changes it by hand. Up to ten are open (slot 0 docked
// in the main window's PanelSol, slots 1..9 floating on top). Tabs: the
// timetable of one teacher, group or room, the timetables of all of them as
// one table, the unplaced and placed sessions, the other reports and the
// comments.
//
// Its files: solution_view.cpp (the form, tabs, entity tables, summary,
// menus), solution_view_drawing.cpp (grid layout, hit test and painting),
// solution_view_mouse.cpp (the mouse gesture and the pointer marker),
// solution_view_reports.cpp (the report tabs and the comments tab).

#include <QColor>
#include <QHash>
#include <QWidget>
#include <string>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/dbf_cursor.h"
#include "shell/core/settings_file.h"
#include "views/core/solution_reports.h"
#include "views/core/timetable_painting.h"
#include "views/core/view_state.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QTabWidget;

namespace platform {
class DbGrid;
}

namespace views {

class TNavegadorEntidad;
class TRejillaHorario;

class TMarcoSoluc : public QWidget, public TEstadoVista {
  Q_OBJECT
 public:
  // Builds the form and runs its creation (FormCreate). The entity tables
  // are the view's own cursors on the working tables of the data module.
  explicit TMarcoSoluc(QWidget* owner = nullptr);
  ~TMarcoSoluc() override;

  // --- components
  QTabWidget* PageControl = nullptr;
  QWidget *TabProfe = nullptr, *TabGrupo = nullptr, *TabAula = nullptr, *TabProfes = nullptr,
          *TabGrupos = nullptr, *TabAulas = nullptr, *TabSinColocar = nullptr, *TabColocadas = nullptr,
          *TabOtros = nullptr, *TabComent = nullptr;
  QLabel *DBTAbrevProf = nullptr, *DBTProf = nullptr;
  QLabel *DBTAbrevGrup = nullptr, *DBTTurno = nullptr, *DBTNivel = nullptr, *DBTCurso = nullptr, *DBTGrupo = nullptr;
  QLabel *DBTAbrevAula = nullptr, *DBTAula = nullptr, *LVerMarcosAula = nullptr;
  QCheckBox *CBVerMarco0Aula = nullptr, *CBVerMarco1Aula = nullptr;
  TNavegadorEntidad *wwDBNavigatorProf = nullptr, *wwDBNavigatorGrup = nullptr, *wwDBNavigatorAula = nullptr;
  TRejillaHorario *DrawGridProf = nullptr, *DrawGridGrup = nullptr, *DrawGridAula = nullptr,
                  *DrawGridProfes = nullptr, *DrawGridGrupos = nullptr, *DrawGridAulas = nullptr;
  // The report tabs hold an empty layout each until their grids are added.
  QTabWidget* PageControlOtros = nullptr;
  QWidget *TabFijas = nullptr, *TabMarcadas = nullptr, *TabLibres = nullptr, *TabNoProhib = nullptr,
          *TabNoPrefer = nullptr, *TabNoAlter = nullptr, *TabInfHorProf = nullptr, *TabProfDisp = nullptr,
          *TabAulasDisp = nullptr;
  // The report grids, each over its report table of the data module
  // (views/core/solution_reports.h) through an item model of its own.
  platform::DbGrid *DBGridSinColocar = nullptr, *DBGridColocadas = nullptr, *DBGridFijas = nullptr,
                   *DBGridMarcadas = nullptr, *DBGridReasig = nullptr, *DBGridNoProhib = nullptr,
                   *DBGridNoPref = nullptr, *DBGridNoAlter = nullptr, *DBGridInfoProf = nullptr,
                   *DBGridProfDisp = nullptr, *DBGridAulasDisp = nullptr;
  QLabel *LComentSoluc = nullptr, *LComentHor = nullptr, *LAplicar = nullptr;
  QPlainTextEdit *MemoComent = nullptr, *MemoComentIndiv = nullptr;
  QLineEdit* EdAplicar = nullptr;
  QMenu *PopupMenuSol = nullptr, *PopupMenuSinColocar = nullptr, *PopupMenuOtrosInformes = nullptr;
  // The view's own cursors on prof.dbf, grup.DBF and aula.DBF (null without
  // a data module).
  std::unique_ptr<platform::DbfCursor> TablaProf, TablaGrup, TablaAula;

  // --- members
  TRejillaHorario* RejillaActual = nullptr;
  int EstadoRaton = 0;
  QString InformeActual;
  // The summary written last (also the caption of the panel's hours label).
  QString TextoResumen;
  // Captions of the navigators' search dialogs (teachers, groups, rooms),
  // set with the report labels; empty: the dialog's own caption.
  QString TitulosBusqueda[4];

  // --- operations other parts call
  void ActualizarResumen();
  void MostrarInfoSesion(int sesion, int texto);
  void MostrarSesionInforme();
  // The cell-layout designer on the current page's view kind, then the grid
  // laid out again; true when the designer closed with OK.
  bool ConfigurarCelda();
  void DimensionarRejilla(TRejillaHorario* rejilla, shell::TConfigVista& config);
  int LocalizarCelda(TRejillaHorario* rejilla, shell::TConfigVista& config, int x, int y, int marco);
  // The same hit test writing into copies of the view's members.
  int LocalizarCeldaCopia(TRejillaHorario* rejilla, TEstadoVista& vista, shell::TConfigVista& config, int x, int y,
                          int marco) const;
  int CeldaActual(int& dia, int& franja, int& entidad);
  // Paints a cell of a timetable grid (the grid's DibujarCelda).
  void DrawGridDrawCell(TRejillaHorario* rejilla, QPainter& p, int columna, int fila, const QRect& r);
  // The grid of a timetable tab, and its kind (0 for another tab).
  TRejillaHorario* RejillaDeTab(QWidget* tab) const;
  int TipoDeTab(QWidget* tab) const;
  // Adopts this view's geometry and entity order as the program's shared
  // ones, when another view laid out or painted last.
  void Adoptar();

  // --- report tabs (solution_view_reports.cpp)
  // Appends the row of a session to the session list InformeActual names.
  void AnadirFilaInforme(int sesion, int fila);
  // Show handlers: each refills its report table from memory.
  void TabSinColocarShow();
  void TabColocadasShow();
  void TabFijasShow();
  void TabMarcadasShow();
  void TabLibresShow();
  void TabNoProhibShow();
  void TabNoPreferShow();
  void TabNoAlterShow();
  void TabInfHorProfShow();
  void TabProfDispShow();
  void TabAulasDispShow();
  // The comments tab: loaded on show, stored when the focus leaves it.
  void TabComentShow();
  void TabComentExit();
  // The labels of the report fields and grid titles in the current
  // language, the columns the time grid and the options leave out, and the
  // captions of the search dialogs.
  void TraducirCamposInformes();
  // Title handlers of the eleven report grids.
  void DBGridSinColocarTitleButtonClick(platform::DbGrid* emisor, const QString& campo);
  QColor DBGridSinColocarCalcTitleAttributes(platform::DbGrid* emisor, const QString& campo) const;
  // The report grid of a report, and the report of a grid.
  platform::DbGrid* RejillaInforme(printing::TInforme informe) const;
  printing::TInforme InformeDeRejilla(const platform::DbGrid* rejilla) const;

  // --- handlers
  void FormActivate();
  void FormDeactivate();
  void PageControlChange();
  void PageControlEnter();
  void PageControlExit();
  void PageControlOtrosChange();
  void PageControlOtrosEnter();
  void DataSourceProfDataChange();
  void DataSourceGrupDataChange();
  void DataSourceAulaDataChange();
  void DataSourceInformesDataChange();
  void DBGridInformesEnter();
  void DrawGridKeyUp(TRejillaHorario* rejilla);
  void DrawGridDblClick(TRejillaHorario* rejilla);
  void DrawGridsTopLeftChanged();
  void CBVerMarcoAulaClick();
  void PopupMenuSolPopup();
  void PopupMenuSinColocarPopup();
  void PopupMenuOtrosInformesPopup();
  // Enables the items of the three popups by their rule, so that their
  // shortcuts and the double click work before a popup was ever opened.
  void HabilitarItems();
  void MConfCeldaClick();
  void MAsistentePonerGenerarClick();
  void MAsistenteMoverGenerarClick(QAction* emisor = nullptr);
  // The solution editor commands (solution_view_commands.cpp).
  void MCopiarClick();
  void MQuitarClick();
  void MPonerClick();
  void MFijarClick();
  void MFijartodoClick();
  void MFijarhorarioClick();
  void MMarcarClick();
  void MMarcartodoClick();
  void MMoverGenerarClick();
  void MCopiar1Click();
  // The session editor on the cursor cell, and on the report row.
  void MEditarClick();
  void MEditar2Click();
  void MPonerGenerarClick();
  void MPermutarClick();
  void MIntercambiarClick();
  // The session of the current row of the report page shown (field
  // POSICION); -1 for no row. conSinColocar: the "Sin colocar" page counts.
  int SesionInforme(bool conSinColocar) const;
  void DrawGridMouseDown(TRejillaHorario* rejilla, Qt::MouseButton boton, int x, int y);
  void DrawGridMouseUp(TRejillaHorario* rejilla, Qt::MouseButton boton, int x, int y);
  void DrawGridMouseMove(TRejillaHorario* rejilla, int x, int y);
  void DrawGridMouseMove2(TRejillaHorario* rejilla, int x, int y);

  // A popup item by name, and whether a later part of the program has
  // given it a command (an item without one stays disabled).
  QAction* Item(const char* nombre) const;
  // Gives an item its command; the popup then enables it by its rule.
  void FijarComando(const char* nombre, std::function<void()> comando);
  // Whether the item has a command, and running it whatever the item's
  // state (the main window's tool buttons do so); false when it has none.
  bool TieneComando(const char* nombre) const { return comandos_.contains(QLatin1String(nombre)); }
  bool EjecutarComando(const char* nombre);

 protected:
  void closeEvent(QCloseEvent*) override;
  bool event(QEvent*) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void FormCreate();
  void CrearComponentes();
  QWidget* CrearTabIndividual(int tipo);
  void CrearMenus();
  void InstalarComandosEdicion();
  void ConectarRejilla(TRejillaHorario* r);
  void AbrirTablas();
  // The navigator's search: the entity list in abbreviation order; the
  // row chosen becomes the view's row.
  void BuscarEntidad(int clase);
  void SeguirTabla(platform::DbfCursor* tabla, int clase);
  void LeerCabecera(int clase);
  void ListarEntidades(int clase);
  void AplicarPasosComunes();
  void MostrarBotonesPrincipales();
  bool EsTabHorario(QWidget* tab) const;
  int MarcoDePulsacion(TRejillaHorario* rejilla) const;
  void MarcarPeriodo(TRejillaHorario* rejilla, int marco, int fo, int izquierda, int arriba);
  void RenderizarTrazos(QPainter& p, const TListaTrazos& trazos);
  TVisibleRejilla Visible(TRejillaHorario* rejilla) const;
  void FocoCambiado(QWidget* antes, QWidget* ahora);
  // The report tabs (solution_view_reports.cpp).
  void CrearRejillasInformes();
  void EtiquetasDisenoInformes();
  void RellenarTabInforme(printing::TInforme informe);
  void MostrarColumnasInformes();
  void DBGridInformesDblClick();

  // This view's copy of the entity order of its all-entity tab, and the
  // grid whose geometry the shared tables hold.
  std::vector<int> orden_;
  bool creada_ = false;
  bool siguiendo_ = false;
  int escuchas_[3] = {-1, -1, -1};
  std::vector<std::pair<platform::DbfCursor*, int>> escuchasInformes_;
  QList<QAction*> itemsRegla_;
  QHash<QString, std::function<void()>> comandos_;
  // The report tabs: each tab page with its report.
  std::vector<std::pair<QWidget*, printing::TInforme>> tabsInformes_;
  // The time grid and option the availability and connection columns were
  // last laid out for (-1: not yet).
  int diasColumnas_ = -1, horasColumnas_ = -1, flexColumnas_ = -1;
  // The comments tab was loaded by its show handler and not stored since.
  bool comentariosCargados_ = false;
};

// The grid whose geometry PosFranjas and LongFranjas hold now.
extern const void* GeometriaDe;

// The program's decimal separator (code page 1252), as the reports and the
// summary write hours.
std::string SeparadorDecimal();

}  // namespace views
