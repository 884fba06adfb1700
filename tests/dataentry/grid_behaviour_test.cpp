// The data-entry frame's grids as the user meets them: the order by a
// column title, the row selection and its colours, the find window, the
// lookup combos of the subjects, the jump from the error list, and the
// frame's focus, resize and bulk-addition handlers.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <cstring>

#include "app/main_form.h"
#include "data_frame_fixture.h"
#include "database/core/error_table.h"
#include "database/core/field_copy.h"
#include "dataentry/find_form.h"
#include "editors/core/data_validation.h"
#include "model/data_preparation.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/core/folders.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "platform/dbf_item_model.h"
#include "shell/core/document_state.h"

using namespace model;
using platform::DbfCursor;
using testsupport::DataFrameTest;

namespace {

void ClickTitle(platform::DbGrid* g, const char* campo) {
  QHeaderView* h = g->horizontalHeader();
  const int c = g->dataModel()->columnOfField(campo);
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
  QApplication::processEvents();
}

// The grid rows that are selected, by model row.
std::vector<int> Seleccion(platform::DbGrid* g) {
  std::vector<int> v;
  for (const platform::DbfBookmark& b : g->selectedRows()) v.push_back(g->dataModel()->rowOfTableRow(b.row));
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST_F(DataFrameTest, TitleClickOrdersRenumbersAndMarksTheColumn) {
  Profesores[0].N = 9;  // PR1 numbered last
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  platform::DbfItemModel* m = g->dataModel();

  ClickTitle(g, "PROF");
  EXPECT_EQ(dataentry::CampoOrden[dataentry::OrdenAsig], "PROF");
  EXPECT_EQ(m->fieldTitle("PROF"), "Prof.~(abr)");
  std::vector<std::string> prof = Column(g, "PROF");
  EXPECT_TRUE(std::is_sorted(prof.begin(), prof.end()));
  std::vector<std::string> n = Column(g, "N");
  for (size_t i = 0; i < n.size(); ++i) EXPECT_EQ(n[i], std::to_string(i + 1));
  EXPECT_EQ(m->headerData(m->columnOfField("PROF"), Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::red));
  EXPECT_EQ(m->headerData(m->columnOfField("ASIG"), Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::black));

  // A second click orders by the teachers' numbers: PR1 (number 9) last.
  ClickTitle(g, "PROF");
  EXPECT_EQ(dataentry::CampoOrden[dataentry::OrdenAsig], "PROFN");
  EXPECT_EQ(m->fieldTitle("PROF"), "Prof.~(num)");
  EXPECT_EQ(m->headerData(m->columnOfField("PROF"), Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::red));
  // The "*" lines (number 29998) come last.
  prof = Column(g, "PROF");
  prof.erase(std::remove(prof.begin(), prof.end(), "*"), prof.end());
  EXPECT_EQ(prof.back(), "PR1");
  // The lines keep their rows' new numbers in memory.
  DbfCursor& t = M().TablaAsig;
  t.first();
  EXPECT_EQ(LineasAux[t.asInt("ID")].FilaTabla, 1);
  // A third goes back to the abbreviation; "N" orders nothing.
  ClickTitle(g, "PROF");
  EXPECT_EQ(dataentry::CampoOrden[dataentry::OrdenAsig], "PROF");
  ClickTitle(g, "N");
  EXPECT_EQ(dataentry::CampoOrden[dataentry::OrdenAsig], "PROF");
}

TEST_F(DataFrameTest, ShiftClickSelectsARangeAndSelectedRowsArePainted) {
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  Click(g, 2, Qt::ControlModifier);
  Click(g, 5, Qt::ShiftModifier);
  EXPECT_EQ(Seleccion(g), (std::vector<int>{2, 3, 4, 5}));
  // Above every selected row: from the last selected one up to it.
  Click(g, 0, Qt::ShiftModifier);
  EXPECT_EQ(Seleccion(g), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Ctrl takes one row out again.
  Click(g, 3, Qt::ControlModifier);
  EXPECT_EQ(Seleccion(g), (std::vector<int>{0, 1, 2, 4, 5}));

  // A selected row is white on blue but in its number column; an
  // unselected subject cell takes its subject's colours.
  platform::DbGridCell c;
  c.tableRow = g->dataModel()->tableRow(1);
  c.field = "ASIG";
  c.selected = true;
  F().DBGridCalcCellColors(c);
  EXPECT_EQ(c.background, QColor(0, 0, 255));
  EXPECT_EQ(c.foreground, QColor(255, 255, 255));
  const int fila = RowOf(g, "ASIG", "MAT");
  const int mat = BuscarNombreAsig("MAT", -1);
  NombresAsig[mat].COLORFONDO = 0x0000FF;  // red as stored
  NombresAsig[mat].COLORFUENT = 0xFF0000;  // blue
  platform::DbGridCell d;
  d.tableRow = g->dataModel()->tableRow(fila);
  d.field = "ASIG";
  F().DBGridCalcCellColors(d);
  EXPECT_EQ(d.background, QColor(255, 0, 0));
  EXPECT_EQ(d.foreground, QColor(0, 0, 255));

  // A plain click empties the selection.
  Click(g, 1);
  EXPECT_TRUE(g->selectedRows().empty());
  EXPECT_FALSE(F().MCortar->isEnabled());
  EXPECT_FALSE(F().MBorrar->isEnabled());

  // The detail lines take no selection.
  Tab(F().TabGrupos);
  Click(F().DBGridAsigGrup, 0, Qt::ControlModifier);
  EXPECT_TRUE(F().DBGridAsigGrup->selectedRows().empty());
  EXPECT_FALSE(F().MCortar->isEnabled());
  EXPECT_FALSE(F().MCopiar->isEnabled());
}

TEST_F(DataFrameTest, FindAndReplace) {
  testsupport::AddSubjectName("MAT1");
  Open();
  platform::DbGrid* g = F().DBGridNomAsg;
  DbfCursor& t = M().TablaNomAsg;
  g->setCurrentField("ABREV");
  F().MBuscar->trigger();
  auto* f = qobject_cast<dataentry::TFormBuscar*>(shell::FormBuscar);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowTitle(), "Buscar Abrev");
  struct Caso {
    const char* desde;
    const char* texto;
    bool atras, completa, mayoMin;
    const char* halla;  // nullptr: the end of the list
  };
  // Names in order: CIE DIB EF ETI ING LEN MAT MAT1 MUS REL TEC TUT.
  const Caso casos[] = {
      {"CIE", "mat", false, false, true, "MAT"},
      {"MAT", "mat", false, false, true, "MAT1"},
      {"CIE", "mat", false, false, false, nullptr},
      {"CIE", "MAT", false, true, true, "MAT"},
      {"MAT", "MAT", false, true, true, nullptr},  // MAT1 is not the whole word
      {"MAT1", "MAT1", false, false, true, nullptr},  // the row it stands on is not tested
      {"TUT", "E", true, false, true, "TEC"},
      {"ETI", "E", true, false, true, "EF"},
      {"CIE", "", false, false, true, nullptr},
  };
  for (const Caso& c : casos) {
    t.setIndexName("ABREV");
    ASSERT_TRUE(t.findKey({std::string(c.desde)})) << c.desde;
    f->TextoBuscar->setText(QString::fromLatin1(c.texto));
    f->FijarDireccion(c.atras ? 1 : 0);
    f->CBPalabraCompleta->setChecked(c.completa);
    f->CBMayoMin->setChecked(c.mayoMin);
    const size_t cajas = ui->boxes.size();
    f->BBusca->click();
    if (c.halla) {
      EXPECT_EQ(t.text("ABREV"), c.halla) << c.desde << " " << c.texto;
      EXPECT_EQ(ui->boxes.size(), cajas) << c.texto;
    } else {
      ASSERT_EQ(ui->boxes.size(), cajas + 1) << c.desde << " " << c.texto;
      EXPECT_EQ(ui->boxes.back().text, "Se ha llegado al final de la lista");
    }
    EXPECT_EQ(g->currentField(), "ABREV");
  }

  // Replace all: whole values, after the current row; the current row and
  // the memory follow.
  Tab(F().TabAsig);
  platform::DbGrid* a = F().DBGridAsig;
  DbfCursor& l = M().TablaAsig;
  const int desde = RowOf(a, "ASIG", "DIB");
  Click(a, desde);
  a->setCurrentField("AULA0");
  std::vector<std::string> aulas = Column(a, "AULA0");
  int esperadas = 0;
  for (size_t r = desde + 1; r < aulas.size(); ++r) esperadas += aulas[r].find('1') != std::string::npos;
  f->TextoBuscar->setText("1");
  f->TextoReemplazar->setText("Z");
  f->FijarDireccion(0);
  f->CBPalabraCompleta->setChecked(false);
  const size_t cajas = ui->boxes.size();
  f->BReemplazaTodo->click();
  EXPECT_EQ(ui->boxes.size(), cajas);
  aulas = Column(a, "AULA0");
  EXPECT_EQ(aulas[desde], "A1");
  EXPECT_EQ(std::count(aulas.begin(), aulas.end(), "Z"), esperadas);
  int enMemoria = 0;
  for (int i = 0; i < NumLineasAsig; ++i) enMemoria += std::string(LineasAsig[i].AULA[0]) == "Z";
  EXPECT_EQ(enMemoria, esperadas);
  // Replace changes the current cell whatever it holds.
  Click(a, 0);
  a->setCurrentField("AULA0");
  f->TextoReemplazar->setText("A2");
  f->BReemplazar->click();
  l.next();
  l.prior();
  EXPECT_EQ(Column(a, "AULA0")[0], "A2");

  // Closing only hides it; a tab change hides it too.
  f->close();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(shell::FormBuscar, f);
  F().MBuscar->trigger();
  Tab(F().TabNomAsg);
  EXPECT_FALSE(f->isVisible());
}

TEST_F(DataFrameTest, SubjectComboNarrowsToTheLinesLevelAndCourse) {
  // Names of levels and courses for the level button.
  std::strcpy(NombresAsig[0].DENIVEL, "ESO");  // MAT: ESO 1
  std::strcpy(NombresAsig[0].DECURSO, "1");
  std::strcpy(NombresAsig[1].DENIVEL, "ESO");  // LEN: ESO, any course
  std::strcpy(NombresAsig[2].DENIVEL, "ESO");  // ING: ESO 2
  std::strcpy(NombresAsig[2].DECURSO, "2");
  NombresAsig[4].ACTIV = 1;  // EF
  Open();
  Tab(F().TabAsig);
  platform::DbLookup* l = F().wwDBLookupComboDlgNomAsg;
  platform::DbGrid* g = F().DBGridAsig;
  auto lista = [](platform::DbfCursor* t) {
    std::vector<std::string> v;
    for (uint32_t r : t->visibleRows()) v.push_back(t->textAt(r, t->fieldIndex("ABREV")));
    std::sort(v.begin(), v.end());
    return v;
  };
  // Without the catalogue: every name, and the two buttons.
  Click(g, RowOf(g, "ASIG", "MAT"));
  F().wwDBLookupComboDlgNomAsgEnter();
  EXPECT_EQ(l->table(), &M().TablaNomAsgList);
  EXPECT_EQ(l->buttonCaption(1), "Todo");
  EXPECT_EQ(l->buttonCaption(2), "Niv<-->NivCur");
  EXPECT_EQ(lista(l->table()).size(), 11u);
  l->pressButton(2);
  EXPECT_EQ(lista(l->table()), (std::vector<std::string>{"LEN", "MAT"}));
  l->pressButton(2);
  EXPECT_EQ(lista(l->table()), (std::vector<std::string>{"MAT"}));
  l->pressButton(1);
  EXPECT_EQ(lista(l->table()).size(), 11u);
  l->pressButton(2);
  EXPECT_EQ(lista(l->table()), (std::vector<std::string>{"LEN", "MAT"}));

  // A line without group: no buttons, every name.
  g->setFocus();
  QTest::keyClick(g, Qt::Key_Insert);
  F().wwDBLookupComboDlgNomAsgEnter();
  EXPECT_EQ(l->buttonCaption(1), "");
  EXPECT_EQ(lista(l->table()).size(), 11u);
  M().TablaAsig.cancel();

  // The activity combo lists activities only.
  F().wwDBLookupComboDlgNomActivEnter();
  EXPECT_EQ(lista(F().wwDBLookupComboDlgNomActiv->table()), (std::vector<std::string>{"EF"}));
}

TEST_F(DataFrameTest, SubjectCatalogueOffersTheSubjectsOfTheGroupsCourse) {
  {
    platform::DbfDatabase vtemp(platform::vtempFolder());
    vtemp.createTable("MATIB.DBF",
                      {platform::charField("ABREV", 10), platform::charField("ABREV8", 10),
                       platform::charField("NOMBRE", 80), platform::charField("NIVEL", 5),
                       platform::charField("CURSO", 3)},
                      {platform::indexOn("ABREV")});
    platform::DbfCursor c(vtemp, "MATIB.DBF");
    c.open();
    for (auto [a, n, k] : {std::tuple{"FIS", "ESO", "2"}, std::tuple{"QUI", "ESO", "1"}, std::tuple{"BIO", "BACH", "1"}}) {
      c.append();
      c.setText("ABREV", a);
      c.setText("NIVEL", n);
      c.setText("CURSO", k);
      c.post();
    }
    c.close();
  }
  NombresAsig[4].ACTIV = 1;  // EF
  Open();
  ASSERT_NE(dataentry::TablaMatIB, nullptr);
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  Click(g, RowOf(g, "ASIG", "MAT"));
  F().wwDBLookupComboDlgNomAsgEnter();
  platform::DbLookup* l = F().wwDBLookupComboDlgNomAsg;
  ASSERT_EQ(l->table(), dataentry::TablaMatIB);
  std::vector<std::string> v;
  for (uint32_t r : l->table()->visibleRows()) v.push_back(l->table()->textAt(r, l->table()->fieldIndex("ABREV")));
  EXPECT_EQ(v, (std::vector<std::string>{"QUI"}));
  // A group without course: only activities, from the names.
  std::memset(CursoGrupo(Grupos[0]), 0, LongCursoGrupo);
  F().wwDBLookupComboDlgNomAsgEnter();
  EXPECT_EQ(l->table(), &M().TablaNomAsgList);
  EXPECT_EQ(l->table()->recordCount(), 1);
}

TEST_F(DataFrameTest, AnActivityInUseStaysOne) {
  std::strcpy(LineasAsig[school.tiny.lineas[0]].ACTIV, "EF");
  NombresAsig[4].ACTIV = 1;
  NombresAsig[3].ACTIV = 1;
  PrepararDatos();
  Open();
  F().GuardarTablasEnMemoria();
  platform::DbGrid* g = F().DBGridNomAsg;
  platform::DbfItemModel* m = g->dataModel();
  for (auto [nombre, queda] : {std::pair{"EF", "1"}, std::pair{"CIE", "0"}}) {
    const int fila = RowOf(g, "ABREV", nombre);
    const size_t cajas = ui->boxes.size();
    ASSERT_TRUE(m->setData(m->index(fila, m->columnOfField("ACTIV")), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(Column(g, "ACTIV")[fila], queda) << nombre;
    EXPECT_EQ(ui->boxes.size(), cajas + (std::string(queda) == "1")) << nombre;
  }
  EXPECT_EQ(ui->boxes.back().text, "Actividad usada, no se puede desactivar");
}

TEST_F(DataFrameTest, ErrorJumpLandsOnTheRowOfEveryTable) {
  // Rooms with the "*" row of the option of alternative rooms alone (no
  // line has several rooms, so no room is indeterminate): the room errors
  // count that row too. A wrong character in A2's grid gives an error on A2.
  LineasAsig[school.lineaVariasAulas].AULA[1][0] = 0;
  AulaIndeterminada = 0;
  PrepararDatos();
  ASSERT_EQ(AulaIndeterminada, 0);
  AulasAlternativas = 1;
  Aulas[1].Cuadro[0] = 'q';
  Open();
  DbfCursor& e = M().TablaErrores;
  struct Caso {
    const char* tabla;
    int linea, item;
    QWidget* dataentry::TMarcoDatos::*pestana;
    DbfCursor database::TModuloDatos::*cursor;
    const char* campo;  // the field shown by the row reached
    const char* valor;
    const char* columna;  // the column selected, nullptr for none
  };
  // The names in ABREV order: CIE DIB EF ...; the lines in ASIG order:
  // CIE CIE DIB EF EF ETI ...; the teachers and the rooms: "*" first.
  const Caso casos[] = {
      {"NOMASG", 2, 1, &dataentry::TMarcoDatos::TabNomAsg, &database::TModuloDatos::TablaNomAsg, "ABREV", "EF",
       "ABREV8"},
      {"NOMASG", -1, -1, &dataentry::TMarcoDatos::TabNomAsg, &database::TModuloDatos::TablaNomAsg, "ABREV", "CIE",
       "N"},
      {"ASIG", 3, 2, &dataentry::TMarcoDatos::TabAsig, &database::TModuloDatos::TablaAsig, "ASIG", "EF", "PROF"},
      {"ASIGPROF", 0, 0, &dataentry::TMarcoDatos::TabAsigProf, &database::TModuloDatos::TablaAsigProf, "ASIG", "MUS",
       "ASIG"},
      {"PROFES", 2, -1, &dataentry::TMarcoDatos::TabProfes, &database::TModuloDatos::TablaProf, "ABREV", "PR2", nullptr},
      {"GRUPOS", 1, -1, &dataentry::TMarcoDatos::TabGrupos, &database::TModuloDatos::TablaGrup, "ABREV", "1B", nullptr},
      {"AULAS", 2, -1, &dataentry::TMarcoDatos::TabAulas, &database::TModuloDatos::TablaAula, "ABREV", "A2", nullptr},
  };
  for (const Caso& c : casos) {
    Tab(F().TabProfes);
    database::AnadirError("x", c.tabla, c.linea, c.item);
    e.last();
    F().gridErroresDblClick();
    EXPECT_EQ(F().PestanaActiva(), F().*c.pestana) << c.tabla;
    DbfCursor& t = M().*c.cursor;
    EXPECT_EQ(t.text(c.campo), c.valor) << c.tabla << " " << c.linea;
    if (c.columna) {
      EXPECT_EQ(F().GridActual->currentField(), c.columna) << c.tabla;
    }
  }
  // The lines were shown without filter.
  EXPECT_TRUE(M().TablaAsig.recordFilter().empty());

  // The room error written by the validation lands on A2 itself.
  Tab(F().TabAulas);
  Tab(F().TabProfes);
  bool hallado = false;
  for (e.first(); !e.eof() && !hallado; e.next())
    hallado = e.text("TEXTO").find("Caracter incorrecto") != std::string::npos;
  ASSERT_TRUE(hallado);
  e.prior();
  ASSERT_TRUE(F().gridErrores->isEnabled());
  ASSERT_TRUE(F().gridErrores->currentIndex().isValid());
  ASSERT_GT(F().gridErrores->height(), 20);
  const QPoint punto = F().gridErrores->visualRect(F().gridErrores->currentIndex()).center();
  // A click takes the focus into the list, a double click jumps.
  QTest::mouseClick(F().gridErrores->viewport(), Qt::LeftButton, {}, punto);
  QTest::mouseDClick(F().gridErrores->viewport(), Qt::LeftButton, {}, punto);
  QApplication::processEvents();
  EXPECT_EQ(F().PestanaActiva(), F().TabAulas);
  EXPECT_EQ(M().TablaAula.text("ABREV"), "A2");

  // An error that names no table changes no tab.
  database::AnadirError("nada", "", -1, -1);
  e.last();
  QWidget* antes = F().PestanaActiva();
  F().gridErroresDblClick();
  EXPECT_EQ(F().PestanaActiva(), antes);
}

TEST_F(DataFrameTest, FocusResizeAndBulkAdditionHandlers) {
  int dialogos = 0;
  bool anade = false;
  dataentry::AccionesMarcoDatos.AnadirDesdePlantilla = [&](QWidget*, char) {
    ++dialogos;
    if (!anade) return;
    DbfCursor& t = M().TablaProf;
    t.last();
    t.edit();
    t.setText("NOMBRE", "NOMBRE NUEVO");
    t.post();
  };
  testsupport::AddTeacher("PR5");
  Open();
  // The splitter: with errors a closed list opens to 150 pixels; without
  // them a resize of the frame closes it.
  QSplitter* s = F().SplitErrores;
  s->setSizes({s->height(), 0});
  database::HayErrores = 1;
  F().FormResize();
  EXPECT_EQ(s->sizes()[1], 150);
  database::HayErrores = 0;
  F().SplitErroresResize();
  EXPECT_EQ(s->sizes()[1], 150);
  F().FormResize();
  EXPECT_EQ(s->sizes()[1], 0);

  // A cancelled bulk addition leaves the document unmodified (the data are
  // validated again all the same); one that changed a teacher marks it.
  Tab(F().TabProfes);
  shell::ArchivoModificado = 0;
  ASSERT_TRUE(F().BAnadirProfes->isEnabled());
  F().BAnadirProfes->click();
  EXPECT_EQ(dialogos, 1);
  EXPECT_EQ(shell::ArchivoModificado, 0);
  EXPECT_EQ(DatosSinValidar, 1);
  anade = true;
  F().BAnadirProfes->click();
  EXPECT_EQ(dialogos, 2);
  EXPECT_EQ(shell::ArchivoModificado, 1);

  // An empty line grid of a teacher starts a new row in the building column.
  platform::DbNavigator* nav = F().wwDBNavigatorProf;
  nav->button(platform::DbNavigator::Last)->click();
  for (int i = 0; i < 10 && nav->table()->text("ABREV") != "PR5"; ++i) nav->button(platform::DbNavigator::Prior)->click();
  ASSERT_EQ(nav->table()->text("ABREV"), "PR5");
  // (Without a main window the side panels show as windows of their own.)
  QApplication::setActiveWindow(&F());
  F().DBGridAsigProf->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(dataentry::FocoEnLineasEntidad, 1);
  EXPECT_EQ(M().TablaAsigEstruct.state(), platform::DbfState::Insert);
  EXPECT_EQ(M().TablaAsigEstruct.text("PROF"), "PR5");
  EXPECT_EQ(F().DBGridAsigProf->currentField(), "EDIFICIO");
  EXPECT_TRUE(F().MSuprimirLinea->isEnabled());
  EXPECT_FALSE(F().MPegar->isEnabled());
  F().wwDBEditNomProf->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(dataentry::FocoEnLineasEntidad, 0);
  dataentry::AccionesMarcoDatos = {};
}

TEST_F(DataFrameTest, ABulkAdditionListsEachHeadingOnceAboveItsErrors) {
  // The dialog stand-in gives the first subject name a weight out of range,
  // as a name brought by a template could have.
  dataentry::AccionesMarcoDatos.AnadirDesdePlantilla = [this](QWidget*, char tipo) {
    if (tipo != 'G') return;
    DbfCursor& t = M().TablaNomAsg;
    t.first();
    t.edit();
    t.setInt("POND", 9);
    t.post();
  };
  Open();
  struct Caso {
    QWidget* dataentry::TMarcoDatos::*pestana;
    QToolButton* dataentry::TMarcoDatos::*boton;
    std::vector<std::string> errores;
  };
  const Caso casos[] = {
      {&dataentry::TMarcoDatos::TabProfes, &dataentry::TMarcoDatos::BAnadirProfes, {"EN PROFESORES:"}},
      {&dataentry::TMarcoDatos::TabAulas, &dataentry::TMarcoDatos::BAnadirAulas, {"EN AULAS:"}},
      {&dataentry::TMarcoDatos::TabGrupos,
       &dataentry::TMarcoDatos::BAnadirGrupo,
       {"EN NOMBRES DE ASIGNATURAS", platform::utf8ToCp1252("Ponderación errónea en línea nº 1 (entre 1 y 5)"),
        "EN GRUPOS:"}},
  };
  for (const Caso& c : casos) {
    // The tab change leaves the heading of the tab it validated in the list.
    Tab(F().*c.pestana);
    (F().*c.boton)->click();
    EXPECT_EQ(Errors(), c.errores) << c.errores.back();
  }
  dataentry::AccionesMarcoDatos = {};
}

