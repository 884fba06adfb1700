// The preferences editor driven through its grids, fields and buttons: the
// grid's layout for the time grid, what typed keys become and where they are
// stored, the texts' rules, the clipboard of grids and texts and the
// assistant, on the features school (teachers PR1..PR4, groups 1A and 1B,
// rooms A1, A2, LAB).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editors/preference_assistant.h"
#include "editors/preferences_form.h"
#include "model/availability.h"
#include "model/data_preparation.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/document_flags.h"
#include "shell/core/document_state.h"
#include "support/small_schools.h"

using namespace model;
using namespace editors;

namespace {

int Indice(const TRecurso* tabla, int n, const char* abrev) {
  for (int i = 0; i < n; ++i)
    if (std::strcmp(tabla[i].ABREV, abrev) == 0) return i;
  return -1;
}
int Profesor(const char* a) { return Indice(Profesores, NumProfesores, a); }
int Grupo(const char* a) { return Indice(Grupos, NumGrupos, a); }
int Aula(const char* a) { return Indice(Aulas, NumAulas, a); }

std::string TextoDeCodigos(const char* codigos) {
  char t[LongMacroPref + 1];
  DecodificarPref(codigos, t);
  return t;
}

class PrefEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::MacrosPreferencias = 1;
    school = testsupport::BuildFeaturesSchool();
    PrepararDatos();
    shell::ArchivoModificado = 0;
  }
  void TearDown() override { form.reset(); }

  // The editor (made on first use) showing a session line with its group,
  // teacher and first room, as a change of row loads them.
  void Abrir(int linea) {
    if (!form) {
      form = std::make_unique<TFormPref>();
      form->resize(360, 900);
      form->show();
      QApplication::setActiveWindow(form.get());
    }
    TEditorPref& e = form->Editor;
    e.Reiniciar();
    const TLineaAsig& l = LineasAsig[linea];
    e.AbrevContexto[PrefAsig] = l.ASIG;
    e.CargarLinea(linea);
    e.CargarRecurso(PrefGrup, l.GRUP);
    e.CargarRecurso(PrefProf, l.PROF);
    e.CargarRecurso(PrefAula, l.AULA[0]);
    form->CargarPreferencias();
  }
  // Keys typed into a cell of a panel's grid, entered as the user does.
  void Teclear(int panel, int fila, int columna, const char* teclas) {
    TRejillaPref* g = form->Rejillas[panel];
    g->setFocus();
    if (form->Editor.TipoActivo != LetraPanelPref(panel)) form->gridPrefEnter(panel);
    g->setCurrentCell(fila, columna);
    QTest::keyClicks(g, QString::fromLatin1(teclas));
  }
  char Mostrado(int panel, int fila, int columna) {
    return form->Rejillas[panel]->item(fila, columna)->text().toLatin1().at(0);
  }
  // A text typed into a panel's field and stored as leaving it does.
  void Escribir(int panel, const QString& texto) {
    QPlainTextEdit* c = form->Campos[panel];
    form->EditPrefEnter(panel);
    c->clear();
    QTest::keyClicks(c, texto);
    form->EditPrefExit();
  }

  testsupport::FeaturesSchool school;
  std::unique_ptr<TFormPref> form;
  platform::ScopedRecordingUi ui;
};

TEST_F(PrefEditorTest, GridLayoutFollowsTheDaysAndTheHalfHourMode) {
  struct Caso {
    int dias, horas, medias;
    QStringList columnas;
  };
  const Caso casos[] = {
      {5, 6, 0, {"L", "M", "X", "J", "V"}},
      {7, 4, 1, {"L", "u", "M", "a", "X", "i", "J", "u", "V", "i", "S", "a", "D", "o"}},
      {3, 8, 1, {"L", "u", "M", "a", "X", "i"}},
  };
  for (const Caso& c : casos) {
    NumDias = c.dias;
    NumHoras = c.horas;
    MediasHoras = c.medias;
    TFormPref f;
    for (TRejillaPref* g : f.Rejillas) {
      QStringList visibles;
      int ancho = g->verticalHeader()->sizeHint().width() + 5;
      for (int col = 0; col < g->columnCount(); ++col)
        if (!g->isColumnHidden(col)) {
          visibles << g->horizontalHeaderItem(col)->text();
          ancho += g->columnWidth(col);
        }
      EXPECT_EQ(visibles, c.columnas) << c.dias << " " << c.medias;
      EXPECT_EQ(g->rowCount(), c.horas);
      EXPECT_EQ(g->width(), ancho);
    }
  }
}

TEST_F(PrefEditorTest, TypedCharactersGoToTheRecordAndTheCursorMovesOn) {
  const int p = Profesor("PR4");
  Abrir(school.lineasConexion[0]);  // REL 1A PR4 A1
  // Whole-hour mode: Tuesday (column 2) hour 1 and the next shown column.
  Teclear(PrefProf, 0, 2, "xP");
  const int martes = CeldaPref(0, 2), miercoles = CeldaPref(0, 4);
  EXPECT_EQ(Profesores[p].Cuadro[martes], 'x');
  EXPECT_EQ(Profesores[p].Cuadro[martes + 1], 'x') << "both halves of the hour";
  EXPECT_EQ(Profesores[p].Cuadro[miercoles], 'p');
  EXPECT_EQ(Mostrado(PrefProf, 0, 2), 'x');
  EXPECT_EQ(shell::ArchivoModificado, 1);
  // After the last shown column the cursor goes to the first of the next row.
  Teclear(PrefProf, 0, 8, "q");
  EXPECT_EQ(form->Rejillas[PrefProf]->currentRow(), 1);
  EXPECT_EQ(form->Rejillas[PrefProf]->currentColumn(), 0);
  EXPECT_EQ(Profesores[p].Cuadro[CeldaPref(0, 8)], '.') << "a character outside the set";
  // The session line's grid shows the teacher's conditions.
  EXPECT_EQ(Mostrado(PrefAsig, 0, 2), 'x');
}

TEST_F(PrefEditorTest, SpaceCyclesTheCellsCharacterAndKeepsTheCursor) {
  struct Caso {
    int panel;
    char antes, despues;
  };
  const Caso casos[] = {
      {PrefAula, 'o', '1'}, {PrefAula, '9', '.'}, {PrefAula, '3', '4'},
      {PrefGrup, 'o', '.'}, {PrefProf, '.', 'p'}, {PrefProf, 'z', 'a'},
  };
  const int linea = school.lineasConexion[0];  // REL 1A PR4 A1
  TRecurso* registros[] = {nullptr, &Profesores[Profesor("PR4")], &Grupos[Grupo("1A")], &Aulas[Aula("A1")]};
  const int pos = CeldaPref(2, 4);
  for (const Caso& c : casos) {
    registros[c.panel]->Cuadro[pos] = c.antes;
    Abrir(linea);
    Teclear(c.panel, 2, 4, " ");
    EXPECT_EQ(registros[c.panel]->Cuadro[pos], c.despues) << c.panel << " " << c.antes;
    EXPECT_EQ(Mostrado(c.panel, 2, 4), c.despues);
    EXPECT_EQ(form->Rejillas[c.panel]->currentColumn(), 4) << "the cursor stays";
  }
}

TEST_F(PrefEditorTest, CellsGovernedByTheTextKeepTheTextsCharacter) {
  const int p = Profesor("PR4");
  char t[] = "Lx(1,3)";
  CodificarPref(Profesores[p].CodigosPref, t);
  Abrir(school.lineasConexion[0]);
  EXPECT_EQ(Mostrado(PrefProf, 1, 0), 'x');
  Teclear(PrefProf, 1, 0, "o");  // Monday, hour 2: under the text
  EXPECT_EQ(Mostrado(PrefProf, 1, 0), 'x');
  EXPECT_EQ(Profesores[p].Cuadro[CeldaPref(1, 0)], '.') << "the own grid is not touched";
  Teclear(PrefProf, 3, 0, "o");  // Monday, hour 4: free of the text
  EXPECT_EQ(Profesores[p].Cuadro[CeldaPref(3, 0)], 'o');
  // The line's text governs the line's own grid alike.
  Escribir(PrefAsig, "Mz(0,1)");
  Teclear(PrefAsig, 0, 2, "p");
  EXPECT_EQ(Mostrado(PrefAsig, 0, 2), 'z');
  EXPECT_EQ(LineasAsig[school.lineasConexion[0]].Cuadro[CeldaPref(0, 2)], '.');
}

TEST_F(PrefEditorTest, TextsAreStoredInNormalFormWithTheirPanelsRules) {
  struct Caso {
    int panel;
    QString escrito;
    std::string mostrado;  // the field after storing
  };
  const Caso casos[] = {
      {PrefProf, QStringLiteral("lx(1,3),Alt"), "Lx(1,3)"},      // no alternation for a teacher
      {PrefGrup, QStringLiteral("ALT,p(0,1)"), "p(0,1)"},
      {PrefAula, QStringLiteral("L3(1,2),Mx(0,1)"), "Mx(0,1)"},  // a room capacity item goes
      {PrefAsig, QStringLiteral("Alt,Vx(2,3\")"), "Alt,Vx(2,3\xBD)"},  // '"' is the half
  };
  const int linea = school.lineasConexion[0];
  for (const Caso& c : casos) {
    Abrir(linea);
    Escribir(c.panel, c.escrito);
    EXPECT_EQ(form->TextoCampo(c.panel), c.mostrado) << c.escrito.toStdString();
  }
  EXPECT_EQ(TextoDeCodigos(Profesores[Profesor("PR4")].CodigosPref), "Lx(1,3)");
  EXPECT_EQ(TextoDeCodigos(Aulas[Aula("A1")].CodigosPref), "Mx(0,1)");
  EXPECT_EQ(TextoDeCodigos(LineasAsig[linea].CodigosPref), "Alt,Vx(2,3\xBD)");
  EXPECT_EQ(shell::ArchivoModificado, 1);
}

TEST_F(PrefEditorTest, WithoutTextPreferencesOnlyTheGridsShow) {
  shell::MacrosPreferencias = 0;
  Abrir(school.lineasConexion[0]);
  for (QPlainTextEdit* c : form->Campos) EXPECT_FALSE(c->isVisible());
  EXPECT_FALSE(form->BAsistente->isVisible());
  EXPECT_TRUE(form->Rejillas[PrefGrup]->isVisible());
  Teclear(PrefGrup, 0, 0, "z");
  EXPECT_EQ(Grupos[Grupo("1A")].Cuadro[0], 'z');
}

TEST_F(PrefEditorTest, PanelsShowOnlyForTheContextsEntities) {
  // MUS 1A has the indeterminate teacher: no teacher panel.
  Abrir(school.lineaIndeterminada);
  EXPECT_TRUE(form->Paneles[PrefAsig]->isVisible());
  EXPECT_FALSE(form->Paneles[PrefProf]->isVisible());
  EXPECT_TRUE(form->Paneles[PrefGrup]->isVisible());
  EXPECT_TRUE(form->Paneles[PrefAula]->isVisible());
  EXPECT_EQ(platform::toCp1252(form->Titulos[PrefGrup]->text()), "Grupo:\n1A >>  ESO 1 A");
  // 1A: 16 hours of the tiny school, REL, TEC and MUS 2 each; 30 free hours.
  EXPECT_EQ(platform::toCp1252(form->Recuentos[PrefGrup]->text()), "Tot:22 Real:22 Disp:30 ");
}

TEST_F(PrefEditorTest, CutEmptiesThePanelAndPasteBringsItBack) {
  const int g = Grupo("1A");
  char t[] = "Jx(0,2)";
  CodificarPref(Grupos[g].CodigosPref, t);
  Grupos[g].Cuadro[CeldaPref(5, 0)] = 'p';
  Abrir(school.lineasConexion[0]);
  form->gridPrefEnter(PrefGrup);
  EXPECT_FALSE(form->BPegar->isEnabled());
  form->BCortar->click();
  EXPECT_EQ(Grupos[g].CodigosPref[0], 0);
  EXPECT_EQ(Grupos[g].Cuadro[CeldaPref(5, 0)], '.');
  EXPECT_TRUE(form->TextoCampo(PrefGrup).empty());
  EXPECT_TRUE(form->BPegar->isEnabled());
  // A change of row and a return show the group without grid and text.
  Abrir(school.lineasConexion[0]);
  EXPECT_EQ(Mostrado(PrefGrup, 5, 0), '.');
  form->gridPrefEnter(PrefGrup);
  form->BPegar->click();
  EXPECT_EQ(TextoDeCodigos(Grupos[g].CodigosPref), "Jx(0,2)");
  EXPECT_EQ(Grupos[g].Cuadro[CeldaPref(5, 0)], 'p');
}

TEST_F(PrefEditorTest, TheAssistantComposesTheActivePanelsText) {
  const int p = Profesor("PR4");
  Abrir(school.lineasConexion[0]);
  Escribir(PrefProf, QStringLiteral("Vz(0,1)"));
  form->gridPrefEnter(PrefProf);
  std::string recibido;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto& a = dynamic_cast<TFormPrefAsist&>(d);
    recibido = a.Muestra();
    a.ItemsTipo[2]->click();  // 'p'
    a.EdDesde->setText(QStringLiteral("2"));
    a.EdHasta->setText(QStringLiteral("4"));
    a.CBLunes->click();
    a.BAnadir->click();
    a.BOK->click();
    return d.result();
  });
  form->BAsistente->click();
  EXPECT_EQ(recibido, "Vz(0,1)");
  EXPECT_EQ(form->TextoCampo(PrefProf), "Vz(0,1),Lp(2,4)");
  EXPECT_EQ(TextoDeCodigos(Profesores[p].CodigosPref), "Vz(0,1),Lp(2,4)");
  EXPECT_EQ(Mostrado(PrefProf, 2, 0), 'p');
}

}  // namespace
