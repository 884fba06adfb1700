// The report tabs of the solution view driven through their widgets: the
// session lists refilled when shown, their titles and hidden columns, the
// title sorting, the availability grids and the comments tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/main_form.h"
#include "model/data_preparation.h"
#include "model/entity_comments.h"
#include "model/rings.h"
#include "model/tables.h"
#include "platform/db_grid.h"
#include "platform/db_texts.h"
#include "platform/dbf_item_model.h"
#include "services/translation.h"
#include "support/showcase_school.h"
#include "views/core/solution_reports.h"
#include "views/view_fixture.h"
#include "views/view_services.h"

namespace {

using namespace testsupport;

// A session information panel that records what it is asked to show.
class PanelRegistro : public QWidget, public views::TPanelInfoSesion {
 public:
  void AsignarTitulos() override {}
  void Actualizar() override { mostradas.push_back(model::SesionActual); }
  void FijarResumen(const QString&) override {}
  std::vector<int> mostradas;
};

class ReportTabsTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    School();
    // 1A's MAT on Monday 1 and Tuesday 1; the rest unplaced.
    Place(MAT1A, 0, 0, 0);
    Place(MAT1A, 1, 0, 1);
    model::ConexFlexibles = 0;
    printing::OrdenInformes.clear();
  }

  QStringList Columnas(platform::DbGrid* g) {
    QStringList c;
    for (int i = 0; i < g->dataModel()->columnCount(); ++i) c << g->dataModel()->fieldNameOfColumn(i);
    return c;
  }
  QString Titulo(platform::DbGrid* g, const char* campo) {
    const int c = g->dataModel()->columnOfField(QString::fromLatin1(campo));
    return c < 0 ? QStringLiteral("(hidden)") : g->dataModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  QColor ColorTitulo(platform::DbGrid* g, const char* campo) {
    const int c = g->dataModel()->columnOfField(QString::fromLatin1(campo));
    return g->dataModel()->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
  }
  QStringList Columna(platform::DbGrid* g, const char* campo) {
    QStringList v;
    const int c = g->dataModel()->columnOfField(QString::fromLatin1(campo));
    for (int r = 0; r < g->dataModel()->rowCount(); ++r) v << g->dataModel()->index(r, c).data().toString();
    return v;
  }
  void ClickTitulo(platform::DbGrid* g, const char* campo) {
    QHeaderView* h = g->horizontalHeader();
    const int c = g->dataModel()->columnOfField(QString::fromLatin1(campo));
    g->scrollTo(g->dataModel()->index(0, c));
    QApplication::processEvents();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
  }
  static QString Dia(int d) { return QString::fromLatin1(shell::NombresDias[d]); }
  static bool Parecido(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
  }
  void Otros(QWidget* pagina) {
    ShowTab(view->TabOtros);
    view->PageControlOtros->setCurrentWidget(pagina);
    QApplication::processEvents();
  }
};

TEST_F(ReportTabsTest, ShowingASessionListRefillsItsGridFromTheSolution) {
  auto registro = std::make_unique<PanelRegistro>();
  PanelRegistro* panel = nullptr;
  views::Servicios.CrearInfoSesion = [&] { return panel = registro.get(); };
  OpenView();
  ShowTab(view->TabColocadas);
  EXPECT_EQ(view->InformeActual, "colocadas");
  // Hours counted whole read as whole numbers.
  EXPECT_EQ(Columna(view->DBGridColocadas, "DIAHORA"), (QStringList{Dia(0) + " (1)", Dia(1) + " (1)"}));
  EXPECT_EQ(Columna(view->DBGridColocadas, "SESION"), (QStringList{"1", "1"}));
  EXPECT_EQ(Columna(view->DBGridColocadas, "ASIG"), (QStringList{"MAT", "MAT"}));
  // The refill shows the session of the current row in the panel.
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mostradas.back(), RingsOfLine(MAT1A)[0]);
  EXPECT_EQ(view->DBGridColocadas->currentIndex().row(), 0);

  // Placing another session shows on the next visit of the tab.
  ShowTab(view->TabSinColocar);
  const int sinColocar = view->DBGridSinColocar->dataModel()->rowCount();
  EXPECT_GT(sinColocar, 10);
  EXPECT_EQ(Columna(view->DBGridSinColocar, "DIAHORA").front(), ".......");
  Place(LEN1A, 2, 2);
  ShowTab(view->TabColocadas);
  EXPECT_EQ(view->DBGridColocadas->dataModel()->rowCount(), 3);
  ShowTab(view->TabSinColocar);
  EXPECT_EQ(view->DBGridSinColocar->dataModel()->rowCount(), sinColocar - 1);

  // The pages of "Otros informes" refill as they come into view, the one
  // shown also when its holder does.
  model::Sesiones[RingsOfLine(MAT1A)[0]].Estado |= model::SesFija;
  Otros(view->TabFijas);
  EXPECT_EQ(view->InformeActual, "fijas");
  EXPECT_EQ(Columna(view->DBGridFijas, "DIAHORA"), QStringList{Dia(0) + " (1)"});
  model::Sesiones[RingsOfLine(MAT1A)[1]].Estado |= model::SesFija;
  ShowTab(view->TabSinColocar);
  ShowTab(view->TabOtros);
  EXPECT_EQ(view->DBGridFijas->dataModel()->rowCount(), 2);
  view.reset();
  shell::FormInfoSesion = nullptr;
}

TEST_F(ReportTabsTest, TitlesComeFromTheLabelsAndUnusedColumnsAreHidden) {
  dir.write("Prueba.IDI", "[Otros]\r\nSProf=Docente\r\nSListaProf=Docentes\r\n");
  shell::FijarIdiomaActual("Prueba");
  shell::AbrirArchivoIdioma();
  OpenView();
  ShowTab(view->TabSinColocar);
  platform::DbGrid* g = view->DBGridSinColocar;
  // Two-line titles, translated parts, defaults where the file says nothing.
  EXPECT_EQ(Titulo(g, "PROFR"), "Docente\nReasig");
  EXPECT_EQ(Titulo(g, "NIVELCON"), "(hidden)");
  EXPECT_EQ(Titulo(g, "DIAHORA"), "Dia (Hora)");
  EXPECT_EQ(Titulo(g, "NUM"), QString::fromUtf8("Nº"));
  EXPECT_EQ(platform::displayLabel(&modulo->TablaSinColocar, "PROFR"), "Docente~Reasig");
  EXPECT_EQ(Columnas(g), (QStringList{"NUM", "ASIG", "ASIGL", "PROF", "PROFR", "GRUP", "GRUPR", "AULA", "AULAR",
                                      "SESION", "TIPO", "CON", "DIAHORA"}));
  // Flexible connections in use: their columns come back on the next show.
  model::ConexFlexibles = 1;
  ShowTab(view->TabColocadas);
  EXPECT_EQ(Titulo(view->DBGridColocadas, "NIVELCON"), "Nivel\nConexion");
  EXPECT_EQ(Titulo(view->DBGridColocadas, "CONFLEX"), "Conex\nFlexible");
  // The search dialogs take the list captions.
  EXPECT_EQ(view->TitulosBusqueda[1], "Docentes");
  EXPECT_EQ(view->TitulosBusqueda[2], "Lista de grupos");
  shell::CerrarArchivoIdioma();
  shell::FijarIdiomaActual("Castellano");
}

TEST_F(ReportTabsTest, SortingByATitleKeepsItsRedTitleAcrossARefill) {
  Place(ING1B, 0, 4);
  Place(CIE1A, 2, 0);
  OpenView();
  ShowTab(view->TabColocadas);
  platform::DbGrid* g = view->DBGridColocadas;
  ASSERT_EQ(Columna(g, "NUM"), (QStringList{"1", "2", "3", "4"}));
  ClickTitulo(g, "ASIG");
  EXPECT_EQ(Columna(g, "ASIG"), (QStringList{"CIE", "ING", "MAT", "MAT"}));
  EXPECT_EQ(ColorTitulo(g, "ASIG"), QColor(Qt::red));
  EXPECT_EQ(ColorTitulo(g, "GRUP"), QColor(Qt::black));
  EXPECT_EQ(printing::OrdenInformes, "TablaColocadasASIG");
  // Shown again: back in session order, the title still red.
  ShowTab(view->TabSinColocar);
  EXPECT_EQ(ColorTitulo(view->DBGridSinColocar, "ASIG"), QColor(Qt::black));
  ShowTab(view->TabColocadas);
  QStringList nums = Columna(g, "NUM");
  EXPECT_EQ(nums, (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(ColorTitulo(g, "ASIG"), QColor(Qt::red));
  // What the grid paints: the red title, and every other row in the
  // alternate colour.
  QApplication::processEvents();
  const QImage titulos = g->horizontalHeader()->viewport()->grab().toImage();
  const int c = g->dataModel()->columnOfField(QStringLiteral("ASIG"));
  bool rojo = false;
  for (int x = g->horizontalHeader()->sectionViewportPosition(c); x < g->horizontalHeader()->sectionViewportPosition(c + 1); ++x)
    for (int y = 0; y < titulos.height(); ++y) {
      const QColor p = titulos.pixelColor(x, y);
      rojo = rojo || (p.red() > 200 && p.green() < 80 && p.blue() < 80);
    }
  EXPECT_TRUE(rojo);
  g->clearSelection();
  g->setCurrentIndex({});
  const QImage filas = g->viewport()->grab().toImage();
  const int x = g->columnViewportPosition(2) + g->columnWidth(2) - 4;
  EXPECT_TRUE(Parecido(filas.pixelColor(x, g->rowViewportPosition(1) + 4), QColor(0xFE, 0xF1, 0xC5)));
  EXPECT_TRUE(Parecido(filas.pixelColor(x, g->rowViewportPosition(2) + 4), QColor(0xFE, 0xFF, 0xEB)));
}

TEST_F(ReportTabsTest, AvailabilityGridsShowTheDaysAndHoursOfTheTimeGrid) {
  OpenView();
  Otros(view->TabProfDisp);
  platform::DbGrid* g = view->DBGridProfDisp;
  QStringList c = Columnas(g);
  ASSERT_EQ(c.size(), 3 + 30);
  EXPECT_EQ(c.mid(0, 4), (QStringList{"NUM", "PROF", "NOMPROF", "L1"}));
  EXPECT_EQ(c.back(), "V6");
  EXPECT_EQ(Titulo(g, "L1"), "L\n1");
  EXPECT_EQ(Titulo(g, "NOMPROF"), "Nombre");
  // PR1 teaches hour 1 of Monday and Tuesday.
  EXPECT_EQ(Columna(g, "L1").mid(0, 2), (QStringList{"", "D"}));
  EXPECT_EQ(Columna(g, "L2").mid(0, 2), (QStringList{"D", "D"}));
  // The day-hour columns order the free hours first.
  ClickTitulo(g, "L1");
  EXPECT_EQ(Columna(g, "L1").mid(0, 2), (QStringList{"D", "D"}));
  EXPECT_EQ(Columna(g, "L1").back(), "");
  EXPECT_EQ(ColorTitulo(g, "L1"), QColor(Qt::red));
  Otros(view->TabAulasDisp);
  EXPECT_EQ(Titulo(view->DBGridAulasDisp, "AULA"), "Aula");
  EXPECT_EQ(Titulo(view->DBGridAulasDisp, "NOMAULA"), "Nombre");
  // A longer day: its column shows on the next visit.
  model::NumHoras = 7;
  Otros(view->TabProfDisp);
  EXPECT_EQ(Columnas(g).size(), 3 + 35);
  EXPECT_EQ(Columnas(g).at(3 + 6), "L7");
}

TEST_F(ReportTabsTest, TheCommentsTabKeepsWhatTheUserTypes) {
  std::strcpy(model::ComentarioSolucion, "Revisar\r\n");
  OpenView();
  QApplication::setActiveWindow(view.get());
  GoToEntity(1, "PR2");
  ShowTab(view->TabComent);
  EXPECT_EQ(view->MemoComent->toPlainText(), "Revisar");
  EXPECT_EQ(view->EdAplicar->text(), "PR2");
  EXPECT_EQ(view->MemoComentIndiv->toPlainText(), "");
  view->MemoComent->setFocus();
  view->MemoComent->setPlainText(QStringLiteral("Revisar\nlunes"));
  view->MemoComentIndiv->setFocus();
  view->MemoComentIndiv->setPlainText(QString::fromUtf8("Guardia el miércoles"));
  view->EdAplicar->setFocus();
  view->EdAplicar->setText(QStringLiteral("PR*"));
  EXPECT_NE(std::string(model::ComentarioSolucion), "Revisar\r\nlunes");  // still inside the tab
  // The focus leaves the tab: stored for every teacher the pattern names.
  view->PageControl->tabBar()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(std::string(model::ComentarioSolucion), "Revisar\r\nlunes");
  for (int p = 0; p < 4; ++p) {
    model::CargarComentario(model::Profesores, p);
    EXPECT_EQ(std::string(model::ComentarioEntidad), "Guardia el mi\xE9rcoles") << p;
  }
  // The memo takes no more than the comment keeps.
  view->MemoComentIndiv->setPlainText(QString(400, QLatin1Char('x')));
  EXPECT_EQ(view->MemoComentIndiv->toPlainText().size(), 299);
  EXPECT_EQ(view->EdAplicar->maxLength(), 10);
}

// Pictures of the report tabs on the generated showcase school, made on
// request: TESALUMA_CAPTURA names the picture, one per tab gets a suffix.
TEST_F(ReportTabsTest, DISABLED_PicturesOfTheGeneratedSchool) {
  const char* ruta = std::getenv("TESALUMA_CAPTURA");
  ASSERT_NE(ruta, nullptr) << "TESALUMA_CAPTURA names the picture to write";
  ResetViewConfigs();
  ASSERT_EQ(GenerateShowcaseSchool(), 0);
  // A few sessions left unplaced, fixed, marked and reassigned.
  int quitadas = 0;
  for (int s = 0; s <= model::UltimaSesion && quitadas < 3; s += 17)
    if (model::Sesiones[s].Celda >= 0 && model::Sesiones[s].Ordinal == 0) {
      model::QuitarSesion(s);
      ++quitadas;
    }
  for (int s = 1; s <= model::UltimaSesion; s += 9) model::Sesiones[s].Estado |= model::SesFija;
  model::Sesiones[4].ProfesorReasignado = 2;
  std::strcpy(model::ComentarioSolucion, "Soluci\xF3n de septiembre.\r\nRevisar las guardias del viernes.");
  OpenView();
  view->resize(1100, 520);
  auto guardar = [&](const char* sufijo) {
    QApplication::processEvents();
    QString nombre = QString::fromLocal8Bit(ruta);
    nombre.replace(QStringLiteral(".png"), QString::fromLatin1(sufijo) + QStringLiteral(".png"));
    ASSERT_TRUE(view->grab().save(nombre)) << nombre.toStdString();
  };
  model::ConexFlexibles = 1;
  ShowTab(view->TabSinColocar);
  guardar("_sincolocar");
  ShowTab(view->TabColocadas);
  guardar("_colocadas");
  ShowTab(view->TabOtros);
  for (auto [pagina, sufijo] : {std::pair{view->TabFijas, "_fijas"}, {view->TabInfHorProf, "_infoprof"},
                                {view->TabProfDisp, "_profdisp"}, {view->TabAulasDisp, "_aulasdisp"}}) {
    view->PageControlOtros->setCurrentWidget(pagina);
    guardar(sufijo);
  }
  ShowTab(view->TabComent);
  guardar("_comentarios");
}

}  // namespace
