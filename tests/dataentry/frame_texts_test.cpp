// The frame's texts from the language file and the layout the general
// options give it; the creation after an import; the subject catalogue.
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>

#include "data_frame_fixture.h"
#include "database/core/error_table.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "platform/db_search_dialog.h"
#include "platform/db_texts.h"
#include "platform/dbf_item_model.h"
#include "platform/qt_text.h"
#include "shell/core/document_state.h"
#include "shell/core/translation.h"

using namespace model;
using testsupport::DataFrameTest;

namespace {

// The titles are read through the model's field titles, in column order, so they keep the raw "~"
// that the header data turns into a line break.
QStringList Titulos(platform::DbGrid* g) {
  QStringList t;
  platform::DbfItemModel* m = g->dataModel();
  for (int c = 0; c < m->columnCount(); ++c) t << m->fieldTitle(m->fieldNameOfColumn(c));
  return t;
}

}  // namespace

// Language file, language and file opening must all come before Open, so the frame reads SAula and
// SListaProf when it builds its texts.
TEST_F(DataFrameTest, ColumnTitlesComeFromTheLanguageFileAndTheOptionsHideColumns) {
  dir.write("Prueba.IDI", "[Otros]\r\nSAula=Sala\r\nSListaProf=Docentes\r\n");
  shell::FijarIdiomaActual("Prueba");
  shell::AbrirArchivoIdioma();
  Open();

  // Several rooms per line: five room columns, the first labelled "Sala1".
  Tab(F().TabAsig);
  const QStringList todos = Titulos(F().DBGridAsig);
  // The room fields are AULA0 to AULA4, and their titles number them from 1.
  EXPECT_EQ(todos, (QStringList{"Nº", "Asig.", "Grupo", "Prof.", "Sala1", "Sala2", "Sala3", "Sala4", "Sala5",
                                "Activ.", "Edif", "Nº~Alum", "Nº~Hor", "Sesiones", "Tipo", "Conex",
                                "Sesiones~Conexión", "Conex~Flex", "Nivel~CFlex"}));
  // The label is the field's index plus one: AULA0 gives "Sala1" and AULA3 gives "Sala4".
  EXPECT_EQ(platform::displayLabel(&M().TablaAsig, "AULA0"), "Sala1");
  EXPECT_EQ(platform::displayLabel(&M().TablaAsig, "AULA3"), "Sala4");
  // "~" breaks a title into two lines.
  platform::DbfItemModel* m = F().DBGridAsig->dataModel();
  EXPECT_EQ(m->headerData(m->columnOfField("NALUM"), Qt::Horizontal, Qt::DisplayRole).toString(), "Nº\nAlum");
  EXPECT_EQ(F().wwSearchDialogProf->caption(), "Docentes");
  EXPECT_EQ(F().wwDBLookupComboDlgProfes->caption(), "Docentes");
  EXPECT_EQ(F().wwDBLookupComboDlgNomAsg->caption(), "Lista de nombres de asignaturas");
  EXPECT_EQ(platform::dbTexts().deleteRecord, "¿Borrar registro actual?");

  // Without several rooms and flexible connections the columns go, in every
  // line grid; the room's label is "Sala".
  AulasAlternativas = 0;
  ConexFlexibles = 0;
  // TraducirTextos applies the changed options again to every line grid. Of the room columns only
  // AULA0 is kept.
  F().TraducirTextos();
  auto sinColumnas = [](platform::DbGrid* g) {
    platform::DbfItemModel* mod = g->dataModel();
    EXPECT_NE(mod->columnOfField("AULA0"), -1);
    for (const char* f : {"AULA1", "AULA4", "NCONFLEX", "NIVELCON"}) EXPECT_EQ(mod->columnOfField(f), -1) << f;
  };
  sinColumnas(F().DBGridAsig);
  // The grid keeps "Sala1" as the title of AULA0, while the table's display label becomes the
  // plain "Sala".
  EXPECT_EQ(m->fieldTitle("AULA0"), "Sala1");
  EXPECT_EQ(platform::displayLabel(&M().TablaAsig, "AULA0"), "Sala");
  // A line inserted does not bring them back.
  M().TablaAsig.append();
  EXPECT_EQ(m->columnOfField("NCONFLEX"), -1);
  M().TablaAsig.cancel();
  // The detail grids under teachers and connections alike.
  Tab(F().TabProfes);
  sinColumnas(F().DBGridAsigProf);
  Tab(F().TabConex);
  sinColumnas(F().DBGridConex);

  // The language is global state, so it goes back to the default for the tests that follow.
  shell::CerrarArchivoIdioma();
  shell::FijarIdiomaActual("Castellano");
}

TEST_F(DataFrameTest, SortTextsMarkTheLineColumnsOrderedByAbbreviationOrNumber) {
  Open();
  // The order field is set before the tab change, because showing the tab is what applies the
  // order and marks the title: "AULAN" adds "(num)" to AULA0.
  dataentry::CampoOrden[dataentry::OrdenAsig] = "AULAN";
  Tab(F().TabAsig);
  platform::DbfItemModel* m = F().DBGridAsig->dataModel();
  EXPECT_EQ(m->fieldTitle("AULA0"), "Aula1~(num)");
  EXPECT_EQ(m->fieldTitle("PROF"), "Prof.");
  dataentry::CampoOrden[dataentry::OrdenAsig] = "PROF";
  // Moving away and back reapplies the new order to the lines. That order is "PROF", so the
  // teacher title gets "(abr)" and AULA0 loses its mark.
  Tab(F().TabComent);
  Tab(F().TabAsig);
  EXPECT_EQ(m->fieldTitle("PROF"), "Prof.~(abr)");
  EXPECT_EQ(m->fieldTitle("AULA0"), "Aula1");
  // The lines were ordered by teacher and numbered in that order.
  const std::vector<std::string> profes = Column(F().DBGridAsig, "PROF");
  EXPECT_TRUE(std::is_sorted(profes.begin(), profes.end()));
  // The renumbering starts again at 1 in the new order.
  EXPECT_EQ(Column(F().DBGridAsig, "N").front(), "1");
}

TEST_F(DataFrameTest, OptionsShowTabsAndNoNewNamesFreezesTheLists) {
  // VistaPrGrAs is set before Open so the cross-table tab is built visible. Clearing it afterwards
  // takes effect only through TraducirTextos.
  shell::VistaPrGrAs = 1;
  Open();
  EXPECT_TRUE(F().PageControl->isTabVisible(F().PageControl->indexOf(F().TabPGA)));
  EXPECT_FALSE(F().LBAsigProf->isHidden());
  shell::VistaPrGrAs = 0;
  ProfIndeterminado = 0;
  // NoNuevosNombres locks the abbreviation edits, hides insert and delete on the three navigators,
  // and makes the name grid read-only.
  shell::NoNuevosNombres = 1;
  F().TraducirTextos();
  EXPECT_FALSE(F().PageControl->isTabVisible(F().PageControl->indexOf(F().TabPGA)));
  EXPECT_FALSE(F().PageControl->isTabVisible(F().PageControl->indexOf(F().TabAsigProf)));
  EXPECT_TRUE(F().LBAsigProf->isHidden());
  EXPECT_FALSE(F().wwDBEditAbrevProf->isEnabled());
  EXPECT_FALSE(F().wwDBEditAbrevAula->isEnabled());
  for (platform::DbNavigator* n : {F().wwDBNavigatorProf, F().wwDBNavigatorGrup, F().wwDBNavigatorAula}) {
    EXPECT_FALSE(n->buttonVisible(platform::DbNavigator::Insert));
    EXPECT_FALSE(n->buttonVisible(platform::DbNavigator::Delete));
  }
  EXPECT_FALSE(F().DBGridNomAsg->allowInsert());
  // Column 1 of the name grid loses its editable flag.
  EXPECT_FALSE(F().DBGridNomAsg->dataModel()->flags(F().DBGridNomAsg->dataModel()->index(0, 1)) & Qt::ItemIsEditable);
  // The global is reset so later tests get new names again.
  shell::NoNuevosNombres = 0;
}

TEST_F(DataFrameTest, AfterAnImportTheTablesAreStoredIntoMemory) {
  // One teacher has an empty department and another a padded one. Both are read back below as "-"
  // and "CIENCIAS".
  Profesores[2].DEPART[0] = 0;
  std::strcpy(Profesores[1].DEPART, "  CIENCIAS ");
  // The first open and close stores the tables. After VaciarDatos the second open must rebuild the
  // counts from them.
  Open(0, false);
  Close();
  // The model loses its data; the working tables keep it.
  const int nombres = NumNombresAsig, profesores = NumProfesores, lineas = NumLineasAsig;
  VaciarDatos();
  Open(1, false);
  EXPECT_EQ(NumNombresAsig, nombres);
  EXPECT_EQ(NumProfesores, profesores);
  EXPECT_EQ(NumLineasAsig, lineas);
  // The indeterminate line keeps "*" and the Variable teacher index. An ordinary line of the tiny
  // course points to teacher 0.
  EXPECT_STREQ(LineasAsig[school.lineaIndeterminada].PROF, "*");
  EXPECT_EQ(LineasAsig[school.lineaIndeterminada].IndProfesor, Variable);
  EXPECT_EQ(LineasAsig[school.tiny.lineas[0]].IndProfesor, 0);
  // Every teacher's department exists; "-" stands for none.
  EXPECT_STREQ(Profesores[2].DEPART, "-");
  platform::DbfCursor d(M().Database, "Depart.dbf");
  d.open();
  std::vector<std::string> deps;
  for (d.first(); !d.eof(); d.next()) deps.push_back(d.text("DEP"));
  std::sort(deps.begin(), deps.end());
  // The padded name is trimmed, the empty one becomes "-", and each department is stored once.
  EXPECT_EQ(deps, (std::vector<std::string>{"-", "CIENCIAS"}));
}

TEST_F(DataFrameTest, TheSubjectCatalogueIsReadFromTheExchangeFolder) {
  const std::string vtemp = platform::vtempFolder();
  {
    platform::DbfDatabase db(vtemp);
    // An empty table with an ABREV index is enough for Open to open the catalogue. Close sets the
    // pointer back to null.
    db.createTable("MATIB.DBF",
                   {platform::charField("ABREV", 10), platform::charField("NOMBRE", 40),
                    platform::charField("NIVEL", 5), platform::charField("CURSO", 3)},
                   {platform::indexOn("ABREV")});
  }
  Open(0, false);
  ASSERT_NE(dataentry::TablaMatIB, nullptr);
  EXPECT_TRUE(dataentry::TablaMatIB->isOpen());
  Close();
  EXPECT_EQ(dataentry::TablaMatIB, nullptr);

  // A file that is no table is outside input: said and left out.
  dir.write("VTEMP/MATIB.DBF", std::string(40, '\x03'));
  // The file now holds bytes that form no table. Open leaves the catalogue null and shows a
  // message box naming the file.
  Open(0, false);
  EXPECT_EQ(dataentry::TablaMatIB, nullptr);
  ASSERT_FALSE(ui->boxes.empty());
  EXPECT_NE(ui->boxes.back().text.find("MATIB.DBF"), std::string::npos);
}

TEST_F(DataFrameTest, AQuoteInAnAbbreviationIsAnOrdinaryCharacter) {
  // Lines whose teacher index is 3 get the same abbreviation, so the detail grid still matches
  // them by teacher.
  std::strcpy(Profesores[3].ABREV, "O'N");
  for (int l = 0; l < NumLineasAsig; ++l)
    if (LineasAsig[l].IndProfesor == 3) std::strcpy(LineasAsig[l].PROF, "O'N");
  Open();
  Tab(F().TabProfes);
  F().wwDBNavigatorProf->button(platform::DbNavigator::Last)->click();
  ASSERT_EQ(M().TablaProf.text("ABREV"), "O'N");
  // Four lines in the detail grid show that filtering by an abbreviation with a quote works.
  std::vector<std::string> lineas = Column(F().DBGridAsigProf, "ASIG");
  std::sort(lineas.begin(), lineas.end());
  EXPECT_EQ(lineas, (std::vector<std::string>{"CIE", "CIE", "DIB", "REL"}));
}

// A teacher's subjects read their hours as whole numbers where whole.
TEST_F(DataFrameTest, ATeachersSubjectsCountWholeHoursWithoutDecimals) {
  Open();
  Tab(F().TabProfes);
  NavigateTo(F().wwDBNavigatorProf, "PR1");
  ASSERT_GE(F().LBAsigProf->count(), 1);
  // The hours read "(2 h)", with no decimal part.
  EXPECT_EQ(F().LBAsigProf->item(0)->text(), QStringLiteral("1 grups de MUS niv ESO cur 1 (2 h)"));
}
