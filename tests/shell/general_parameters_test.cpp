// The general parameters dialog and the structure editor driven through
// their widgets: the OK step's refusals, a change of shape, the two-frames
// box, the menu command, "Nuevo horario" and the structure buttons.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTime>
#include <QSplitter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>

#include "app/generation_services.h"
#include "app/main_form.h"
#include "database/core/error_table.h"
#include "database/core/working_tables.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "model/clock_occupancy.h"
#include "model/data_preparation.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/document_flags.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"
#include "shell/general_parameters_form.h"
#include "shell/structure_form.h"
#include "support/main_window_fixture.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/showcase_school.h"
#include "support/small_schools.h"

using namespace model;
using platform::Answer;

namespace {

template <typename T>
T* Find(QWidget& w, const char* nombre) {
  T* c = w.findChild<T*>(QString::fromLatin1(nombre));
  EXPECT_NE(c, nullptr) << nombre;
  return c;
}

class GeneralParametersTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    testsupport::BuildTinySchool();
    testsupport::FillDefaultPeriods();
    shell::ArchivoModificado = 0;
    // The error table the OK step reads the validation's problems from.
    data = std::make_unique<database::TDataMod>();
    database::CrearTablasTrabajo();
  }
  void TearDown() override {
    data.reset();
    MainWindowTest::TearDown();
  }
  std::unique_ptr<database::TDataMod> data;

  // Runs the dialog, each show handled by one step in turn (the last step
  // serves any further show); returns the dialog's last result.
  int Run(std::vector<std::function<void(shell::TFormParaGen&)>> pasos) {
    size_t n = 0;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto& f = dynamic_cast<shell::TFormParaGen&>(d);
      d.setResult(0);
      pasos[std::min(n++, pasos.size() - 1)](f);
      if (f.isVisible() && d.result() == 0) f.BCancelar->click();
      return d.result();
    });
    shows = 0;
    const int r = shell::MostrarParametrosGenerales(*form);
    shows = static_cast<int>(n);
    return r;
  }
  int shows = 0;
};

void PressOK(shell::TFormParaGen& f) { f.BOK->click(); }

TEST_F(GeneralParametersTest, EachOkStepCheckRefusesItsBadInput) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<void(shell::TFormParaGen&)> fill;
    const char* message;
    int result;
    int shows;
    std::function<void()> after = [] {};
  };
  const Case cases[] = {
      {"cuts with a gap", [] {},
       [](shell::TFormParaGen& f) {
         f.EdCorte[0]->setValue(3);
         f.EdCorte[2]->setValue(5);
       },
       "Los cortes deben estar acumulados a la izquierda", shell::ResultadoCancelar, 2},
      {"half hours off with a line of half hours",
       [] {
         MediasHoras = 1;
         std::strcpy(LineasAsig[0].NHORAS, "3\xBD");
       },
       [](shell::TFormParaGen& f) { f.CBMediasHoras->setChecked(false); },
       "Se ha encontrado alguna asignatura que utiliza medias horas.\n No se puede cambiar esta opción.",
       shell::ResultadoCancelar, 1, [] { EXPECT_EQ(1, MediasHoras); }},
      // The sessions stand as their data build them: the switch judges them
      // as they are.
      {"half hours off with a session on a second half hour",
       [] {
         MediasHoras = HaySolucion = 1;
         ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
         ColocarSesion(0, CeldaDeDiaFranja(1, 3));
         ASSERT_EQ(CeldaDeDiaFranja(1, 3), Sesiones[0].Celda);
         shell::SesionesActualizadas = 1;
       },
       [](shell::TFormParaGen& f) { f.CBMediasHoras->setChecked(false); },
       "Se han encontrado sesiones puestas en medias horas.\n No se puede cambiar esta opción.",
       shell::ResultadoCancelar, 1, [] { EXPECT_EQ(1, MediasHoras); }},
      {"half hours off with a free text on a second half hour",
       [] {
         MediasHoras = HaySolucion = 1;
         TextosLibres[0].Celda = static_cast<int16_t>(CeldaDeDiaFranja(1, 3));
         TextosLibres[0].Profesor = TextosLibres[0].Grupo = TextosLibres[0].Aula = SinValor;
       },
       [](shell::TFormParaGen& f) { f.CBMediasHoras->setChecked(false); },
       "Se ha encontrado textos libres puestos en medias horas.\n No se puede cambiar esta opción.",
       shell::ResultadoCancelar, 1, [] { EXPECT_EQ(1, MediasHoras); }},
      {"overlapping periods", [] { testsupport::SetPeriods(0, {480, 500, 600, 690, 750, 810}, {60, 60, 60, 60, 60, 60}); },
       [](shell::TFormParaGen&) {}, "EN MARCOS HORARIOS", shell::ResultadoCancelar, 2},
      {"an overlap typed into the table", [] {},
       [](shell::TFormParaGen& f) { f.OvcTableHoras[0]->item(4, 1)->setText(QStringLiteral("01:30")); },
       "Superposición de hora 2 con hora 3 en marco 0", shell::ResultadoCancelar, 2},
      {"an overlap typed into a half-hour table, named by the rows' labels",
       [] {
         MediasHoras = 1;
         shell::PartirHoras(FranjasMarco, 6, true);
       },
       [](shell::TFormParaGen& f) { f.OvcTableHoras[0]->item(4, 1)->setText(QStringLiteral("01:45")); },
       "Superposición de hora 2½ con hora 3 en marco 0", shell::ResultadoCancelar, 2},
      {"a smaller grid whose sessions the user keeps",
       [] {
         ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
         ColocarSesion(0, CeldaDeDiaFranja(4, 2));
         ASSERT_EQ(CeldaDeDiaFranja(4, 2), Sesiones[0].Celda);
       },
       [](shell::TFormParaGen& f) { f.EdDias->setValue(4); },
       "Se quitarán algunas sesiones.", shell::ResultadoCancelar, 1,
       [] {
         EXPECT_EQ(5, NumDias);
         EXPECT_EQ(CeldaDeDiaFranja(4, 2), Sesiones[0].Celda);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::BuildTinySchool();
    testsupport::FillDefaultPeriods();
    MediasHoras = 0;
    c.prepare();
    ui->boxes.clear();
    ui->answers = {Answer::Cancel};
    const int medias = MediasHoras;
    std::vector<TFranjaMarco> franjas(&FranjasMarco[0][0], &FranjasMarco[0][0] + NumMarcos * FranjasPorMarco);
    // The first show fills, changes other values too and presses OK; a
    // second show (retry) cancels.
    const int r = Run({[&](shell::TFormParaGen& f) {
                         c.fill(f);
                         f.EdMaxHoras->setValue(3);
                         f.CBPrGrAs->setChecked(true);
                         f.CBUsarBandas->click();
                         f.OvcTableHoras[0]->item(0, 0)->setText(QStringLiteral("Primera"));
                         PressOK(f);
                       },
                       [](shell::TFormParaGen& f) { f.BCancelar->click(); }});
    EXPECT_EQ(c.result, r);
    EXPECT_EQ(c.shows, shows);
    EXPECT_NE(Boxes().find(platform::toCp1252(QString::fromUtf8(c.message))), std::string::npos) << Boxes();
    // Nothing the dialog held reached the document.
    EXPECT_EQ(5, MaxHorasDia);
    EXPECT_EQ(0, Cortes[0]);
    EXPECT_EQ(0, shell::VistaPrGrAs);
    EXPECT_EQ(0, DosMarcos);
    EXPECT_EQ(medias, MediasHoras);
    EXPECT_EQ(6, NumHoras);
    EXPECT_EQ(0, std::memcmp(franjas.data(), FranjasMarco, sizeof FranjasMarco));
    c.after();
  }
}

// Half hours switched on where every hour of class would become two
// sessions, more than a document holds (10,220 hours, 20,440 half hours):
// the OK refuses with the message that says how many are needed, and
// nothing changes. The count is known once the data are prepared for half
// hours, so the refusal comes before the rebuild, which checked and ordered
// every line only to fail (on the school at the format's limit, a thousand
// million instructions): no line is organised.
TEST_F(GeneralParametersTest, HalfHoursThatWouldPassTheMostADocumentHoldsAreRefusedBeforeTheRebuild) {
  testsupport::ResetModel();
  NumDias = 7;
  NumHoras = 10;
  testsupport::FillDefaultPeriods();
  testsupport::AddSubjectName("MAT");
  for (int g = 0; g < 146; ++g) {
    const std::string grupo = "G" + std::to_string(g), prof = "P" + std::to_string(g);
    testsupport::AddGroup(grupo.c_str(), "ESO", "1", grupo.c_str() + 1);
    testsupport::AddTeacher(prof.c_str());
    testsupport::AddLine({.asig = "MAT", .grupo = grupo.c_str(), .prof = prof.c_str(), .nhoras = "70",
                          .sesi = "7777777777"});
  }
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_EQ(10220, UltimaSesion + 1);
  HaySolucion = 1;
  auto registros = [] {
    std::vector<std::tuple<int, int, int, int>> v;
    for (int s = 0; s <= UltimaSesion; ++s)
      v.emplace_back(Sesiones[s].Linea, Sesiones[s].Celda, Sesiones[s].Longitud, Sesiones[s].Siguiente);
    return v;
  };
  const auto antes = registros();
  ui->boxes.clear();
  ui->statusTexts.clear();
  EXPECT_EQ(shell::ResultadoCancelar, Run({[](shell::TFormParaGen& f) {
              f.CBMediasHoras->setChecked(true);
              PressOK(f);
            }}));
  EXPECT_EQ(0, MediasHoras);
  EXPECT_EQ(antes, registros());
  EXPECT_NE(Boxes().find("20440 sesiones de media hora"), std::string::npos) << Boxes();
  EXPECT_NE(Boxes().find("No se han podido rehacer las sesiones"), std::string::npos) << Boxes();
  for (const auto& [panel, texto] : ui->statusTexts)
    EXPECT_EQ(std::string::npos, texto.find("organizando")) << "the lines were organised: " << texto;
}

// Half hours switched on split every hour of the period tables into two
// halves of its own time, so that the tables pass the check; a new hour then
// continues the day in halves; switched off, each hour takes its second half
// back.
TEST_F(GeneralParametersTest, HalfHoursSplitEachHourIntoTwoHalvesOfItsOwnTime) {
  testsupport::SetPeriods(0, {480, 540, 600, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
  auto fila = [](shell::TFormParaGen& f, int r) {
    return (f.OvcTableHoras[0]->item(r, 1)->text() + " " + f.OvcTableHoras[0]->item(r, 2)->text()).toStdString();
  };
  auto franja = [](int r) {
    const TFranjaMarco& x = FranjasMarco[0][r];
    return std::string(x.Inicio.Texto, x.Inicio.Longitud) + " " + std::string(x.Duracion.Texto, x.Duracion.Longitud);
  };
  EXPECT_EQ(shell::ResultadoOK, Run({[&](shell::TFormParaGen& f) {
              f.CBMediasHoras->setChecked(true);
              EXPECT_FALSE(f.OvcTableHoras[0]->isRowHidden(1));
              EXPECT_EQ("08:00 30", fila(f, 0));
              EXPECT_EQ("08:30 30", fila(f, 1));
              EXPECT_EQ("11:30 30", fila(f, 6));
              EXPECT_EQ("12:00 30", fila(f, 7));
              f.EdHoras->setValue(7);
              EXPECT_EQ("14:30 30", fila(f, 12));
              EXPECT_EQ("15:00 30", fila(f, 13));
              PressOK(f);
            }}))
      << Boxes();
  EXPECT_EQ(1, MediasHoras);
  EXPECT_EQ(7, NumHoras);
  EXPECT_EQ("13:30 30", franja(10));
  EXPECT_EQ("14:00 30", franja(11));
  EXPECT_EQ("14:30 30", franja(12));
  EXPECT_EQ(shell::ResultadoOK, Run({[&](shell::TFormParaGen& f) {
              f.CBMediasHoras->setChecked(false);
              EXPECT_TRUE(f.OvcTableHoras[0]->isRowHidden(1));
              EXPECT_EQ("08:00 60", fila(f, 0));
              EXPECT_EQ("14:30 60", fila(f, 12));
              PressOK(f);
            }}))
      << Boxes();
  EXPECT_EQ(0, MediasHoras);
  EXPECT_EQ("08:00 60", franja(0));
  EXPECT_EQ("09:00 60", franja(2));
  EXPECT_TRUE(Boxes().empty()) << Boxes();
}

// The lines' rooms are resolved again at the OK: two rooms are the
// indeterminate room (its box ticked), one a room's index, whatever the
// index held before.
TEST_F(GeneralParametersTest, ValidEntriesAreStoredAndForcedOptionsTicked) {
  testsupport::SetCuts({});
  LineasAsig[1].IndProfesor = Variable;
  std::memcpy(Profesores[0].CodigosPref, "Ax02", 4);
  std::strcpy(LineasAsig[testsupport::LEN1A].AULA[1], "LAB");
  std::strcpy(LineasAsig[testsupport::MAT1B].AULA[0], "LAB");
  LineasAsig[testsupport::MAT1B].IndAula = SinValor;
  bool profIndet = false, aulaIndet = false;
  const int r = Run({[&](shell::TFormParaGen& f) {
    f.EdCorte[0]->setValue(3);
    f.EdCorte[1]->setValue(5);
    f.EdMaxHoras->setValue(4);
    f.CBPrGrAs->setChecked(true);
    PressOK(f);
    profIndet = f.CBProfIndet->isChecked();
    aulaIndet = f.CBAulaIndet->isChecked();
  }});
  EXPECT_EQ(shell::ResultadoOK, r);
  EXPECT_TRUE(aulaIndet);
  EXPECT_EQ(1, AulaIndeterminada);
  EXPECT_EQ(1, AulasAlternativas);
  EXPECT_EQ(Variable, LineasAsig[testsupport::LEN1A].IndAula);
  EXPECT_EQ(2, LineasAsig[testsupport::MAT1B].IndAula);
  EXPECT_EQ(0, LineasAsig[testsupport::MAT1A].IndAula);
  EXPECT_EQ(3, NumTramos);
  EXPECT_EQ(4, MaxHorasDia);
  EXPECT_EQ(1, shell::VistaPrGrAs);
  EXPECT_TRUE(profIndet);
  EXPECT_EQ(1, ProfIndeterminado);
  EXPECT_EQ(1, shell::MacrosPreferencias);
}

TEST_F(GeneralParametersTest, AShapeChangeReLaysEveryGridAndAsksBeforeRemovingSessions) {
  Profesores[0].Cuadro[CeldaDeDiaFranja(3, 4)] = 'x';
  LineasAsig[0].Cuadro[CeldaDeDiaFranja(2, 6)] = 'z';
  TextosLibres[0].Celda = static_cast<int16_t>(CeldaDeDiaFranja(2, 4));
  auto shape = [&](int dias, int horas) {
    return Run({[=](shell::TFormParaGen& f) {
      f.EdDias->setValue(dias);
      f.EdHoras->setValue(horas);
      PressOK(f);
    }});
  };
  ASSERT_EQ(shell::ResultadoOK, shape(5, 8));
  EXPECT_EQ(8, NumHoras);
  EXPECT_EQ('x', Profesores[0].Cuadro[CeldaDeDiaFranja(3, 4)]);
  EXPECT_EQ('z', LineasAsig[0].Cuadro[CeldaDeDiaFranja(2, 6)]);
  EXPECT_EQ('.', Profesores[0].Cuadro[CeldaDeDiaFranja(3, 14)]);
  EXPECT_EQ(CeldaDeDiaFranja(2, 4), TextosLibres[0].Celda);
  EXPECT_EQ(8, shell::ConfigProfe.HoraHasta);
  EXPECT_EQ(1, shell::ArchivoModificado);

  // A smaller grid asks before taking sessions off; Cancel keeps all.
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ColocarSesion(0, CeldaDeDiaFranja(4, 2));
  ASSERT_EQ(CeldaDeDiaFranja(4, 2), Sesiones[0].Celda);
  ui->boxes.clear();
  ui->answers = {Answer::Cancel};
  EXPECT_EQ(shell::ResultadoCancelar, shape(4, 8));
  EXPECT_EQ(5, NumDias);
  EXPECT_NE(Boxes().find(platform::toCp1252(QStringLiteral("Se quitarán algunas sesiones."))), std::string::npos);
  // The question names the lesson that goes, as the lists of lessons that
  // leave name one: its subject, group and teacher, day 5 and its hour.
  {
    const std::string asignatura(NombresAsig[Sesiones[0].NombreAsig].ABREV,
                                 strnlen(NombresAsig[Sesiones[0].NombreAsig].ABREV, LongAbrev));
    const std::string profesor(Profesores[Sesiones[0].Profesor].ABREV,
                               strnlen(Profesores[Sesiones[0].Profesor].ABREV, LongAbrev));
    const std::string cajas = Boxes();
    EXPECT_NE(cajas.find(asignatura), std::string::npos) << cajas;
    EXPECT_NE(cajas.find(profesor), std::string::npos) << cajas;
    EXPECT_NE(cajas.find(platform::toCp1252(QStringLiteral("día 5"))), std::string::npos) << cajas;
  }
  ui->answers = {Answer::Ok};
  EXPECT_EQ(shell::ResultadoOK, shape(4, 8));
  EXPECT_EQ(4, NumDias);
  EXPECT_EQ(NoColocada, Sesiones[0].Celda);
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EXPECT_EQ('x', Profesores[0].Cuadro[CeldaDeDiaFranja(3, 4)]);
}

TEST_F(GeneralParametersTest, TheTablesShowTheHoursBeingEditedAndCancelLeavesTheDocumentAsItWas) {
  // A school from 08:00, an hour a period; its table holds six hours, the
  // rows after them are the defaults of a new table (06:00, 07:00, ...).
  testsupport::SetPeriods(0, {480, 540, 600, 660, 720, 780}, {60, 60, 60, 60, 60, 60});
  testsupport::SetPeriods(1, {510, 570, 630, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
  shell::HorasFranjas = 6;
  std::vector<TFranjaMarco> franjas(&FranjasMarco[0][0], &FranjasMarco[0][0] + NumMarcos * FranjasPorMarco);
  auto visibles = [](QTableWidget* t) {
    int n = 0;
    for (int f = 0; f < t->rowCount(); ++f) n += !t->isRowHidden(f);
    return n;
  };
  auto inicio = [](shell::TFormParaGen& f, int marco, int hora) {
    return f.OvcTableHoras[marco]->item(2 * hora, 1)->text().toStdString();
  };
  const int r = Run({[&](shell::TFormParaGen& f) {
    for (int m = 0; m < 2; ++m) {
      EXPECT_EQ(6, visibles(f.OvcTableHoras[m]));
      EXPECT_EQ(6, visibles(f.OvcTableDiasHoras[m]));
    }
    f.EdHoras->setValue(8);
    for (int m = 0; m < 2; ++m) {
      SCOPED_TRACE(m);
      EXPECT_EQ(8, visibles(f.OvcTableHoras[m]));
      EXPECT_EQ(8, visibles(f.OvcTableDiasHoras[m]));
      EXPECT_FALSE(f.OvcTableHoras[m]->isRowHidden(14));
    }
    // The new hours continue the day of each frame.
    EXPECT_EQ("14:00", inicio(f, 0, 6));
    EXPECT_EQ("15:00", inicio(f, 0, 7));
    EXPECT_EQ("14:30", inicio(f, 1, 6));
    f.EdHoras->setValue(5);
    EXPECT_EQ(5, visibles(f.OvcTableHoras[0]));
    EXPECT_EQ(5, visibles(f.OvcTableDiasHoras[1]));
    f.EdHoras->setValue(7);
    f.CBUsarBandas->click();
    EXPECT_TRUE(f.PageControl1->isTabVisible(1));
    f.OvcTableHoras[0]->item(0, 0)->setText(QStringLiteral("Primera"));
    f.BCancelar->click();
  }});
  EXPECT_EQ(shell::ResultadoCancelar, r);
  EXPECT_EQ(6, NumHoras);
  EXPECT_EQ(0, DosMarcos);
  EXPECT_EQ(0, std::memcmp(franjas.data(), FranjasMarco, sizeof FranjasMarco));

  // With OK the hours are taken, and the table the user saw with them.
  ui->boxes.clear();
  EXPECT_EQ(shell::ResultadoOK, Run({[](shell::TFormParaGen& f) {
              f.EdHoras->setValue(8);
              PressOK(f);
            }}));
  EXPECT_EQ(1, shows);
  EXPECT_TRUE(Boxes().empty()) << Boxes();
  EXPECT_EQ(8, NumHoras);
  EXPECT_EQ(std::string("15:00"), std::string(FranjasMarco[0][14].Inicio.Texto, 5));
  EXPECT_EQ(8, shell::ConfigProfe.HoraHasta);
}

// A start typed in short reads as the time the user meant: the cell shows
// what the table keeps.
TEST_F(GeneralParametersTest, AStartTypedInShortReadsAsTheTimeMeant) {
  const struct {
    const char *tecleado, *guardado;
  } casos[] = {{"3", "03:00"},    {"14", "14:00"},   {"830", "08:30"},
               {"1415", "14:15"}, {"8:00", "08:00"}, {"07:15", "07:15"}};
  Run({[&](shell::TFormParaGen& f) {
    QTableWidgetItem* celda = f.OvcTableHoras[0]->item(0, 1);
    for (const auto& c : casos) {
      celda->setText(QString::fromLatin1(c.tecleado));
      EXPECT_EQ(celda->text().toStdString(), c.guardado) << c.tecleado;
    }
    f.BCancelar->click();
  }});
}

// At its smallest the dialog fits a laptop's screen (1366 x 768) and each
// table still shows all of its columns, in both frames.
TEST_F(GeneralParametersTest, AtItsSmallestTheDialogFitsALaptopScreenWithEveryColumnInView) {
  DosMarcos = 1;
  Run({[](shell::TFormParaGen& f) {
    f.resize(f.minimumSizeHint());
    f.show();
    QApplication::processEvents();
    EXPECT_LE(f.width(), 1366);
    EXPECT_LE(f.height(), 768);
    for (int m = 0; m < 2; ++m) {
      f.PageControl1->setCurrentIndex(m);
      QApplication::processEvents();
      for (QTableWidget* t : {f.OvcTableHoras[m], f.OvcTableDiasHoras[m]})
        EXPECT_GE(t->viewport()->width(), t->horizontalHeader()->length()) << t->objectName().toStdString();
    }
    f.BCancelar->click();
  }});
}

TEST_F(GeneralParametersTest, OpeningShowsTheValuesInForceAndTheTwoFramesBoxKeepsFrameOneGroups) {
  HaySolucion = 1;
  MediasHoras = 0;
  Grupos[1].BANDAH = 1;
  DosMarcos = 1;
  Run({[](shell::TFormParaGen& f) {
    EXPECT_FALSE(f.EdDias->isEnabled());
    EXPECT_FALSE(f.EdHoras->isEnabled());
    EXPECT_EQ(6, f.EdHoras->value());
    // Whole-hour mode: one row per hour, up to the day's end.
    EXPECT_FALSE(f.OvcTableHoras[0]->isRowHidden(2));
    EXPECT_TRUE(f.OvcTableHoras[0]->isRowHidden(3));
    EXPECT_TRUE(f.OvcTableDiasHoras[0]->isRowHidden(12));
    // The weekday names as the language gives them, as the views show them.
    EXPECT_EQ(QStringLiteral("Lunes"), f.OvcTableDiasHoras[0]->horizontalHeaderItem(0)->text());
    f.CBUsarBandas->click();  // a group of frame 1 keeps the box ticked
    EXPECT_TRUE(f.CBUsarBandas->isChecked());
    EXPECT_TRUE(f.PageControl1->isTabVisible(1));
    // Cell edits go into the records with OK.
    f.OvcTableHoras[0]->item(2, 0)->setText(QStringLiteral("Recreo"));
    f.OvcTableDiasHoras[0]->item(0, 2)->setText(QStringLiteral("Guardia"));
    EXPECT_STREQ("", FranjasMarco[0][2].Texto);
    PressOK(f);
  }});
  EXPECT_EQ(1, DosMarcos);
  EXPECT_STREQ("Recreo", FranjasMarco[0][2].Texto);
  EXPECT_STREQ("Guardia", shell::CodigosCelda[0][2][0]);
  Grupos[1].BANDAH = 0;
  Run({[](shell::TFormParaGen& f) {
    f.CBUsarBandas->click();
    EXPECT_FALSE(f.CBUsarBandas->isChecked());
    EXPECT_FALSE(f.PageControl1->isTabVisible(1));
    PressOK(f);
  }});
  EXPECT_EQ(0, DosMarcos);
}

TEST_F(GeneralParametersTest, TheStructureButtonInsertsAnHourKeepingTheTimetable) {
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);
  HaySolucion = 1;
  std::vector<std::pair<int, int>> esperado;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Celda >= 0) {
      const int d = DiaDeCelda(Sesiones[s].Celda), k = FranjaDeCelda(Sesiones[s].Celda);
      esperado.push_back({Sesiones[s].Linea, d * 14 + (k >= 4 ? k + 2 : k)});
    }
  std::sort(esperado.begin(), esperado.end());
  ASSERT_TRUE(std::any_of(esperado.begin(), esperado.end(), [](auto p) { return p.second % 14 >= 6; }));
  int estructura = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (auto* e = dynamic_cast<shell::TFormModifEstructHorario*>(&d)) {
      ++estructura;
      EXPECT_EQ(7, e->CBHora->count());
      EXPECT_EQ(6, e->CBDia->count());
      e->CBHora->setCurrentIndex(2);
      e->BInsertarHora->click();
      return d.result();
    }
    auto& f = dynamic_cast<shell::TFormParaGen&>(d);
    f.BEstructHor->click();
    return d.result();
  });
  EXPECT_EQ(shell::ResultadoOK, shell::MostrarParametrosGenerales(*form));
  EXPECT_EQ(1, estructura);
  EXPECT_EQ(7, NumHoras);
  std::vector<std::pair<int, int>> ahora;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Celda >= 0) ahora.push_back({Sesiones[s].Linea, Sesiones[s].Celda});
  std::sort(ahora.begin(), ahora.end());
  EXPECT_EQ(esperado, ahora);
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EXPECT_EQ(7, shell::ConfigGrupo.HoraHasta);
  EXPECT_EQ(1, shell::ArchivoModificado);
}

// Inserting a day or an hour through the structure editor moves every
// placed session with its day and hour and takes none off: the sessions are
// rebuilt over unchanged data. The school has a flexible connection whose
// first column the user took off by hand; its second column, alike in all
// but its grid cell, keeps its own placement.
TEST_F(GeneralParametersTest, TheStructureButtonsMovePlacedSessionsAndTakeNoneOff) {
  struct Caso {
    const char* que;
    bool dia;
    int indice;  // of the combo box
  } const casos[] = {{"a day first", true, 0}, {"a day after Tuesday", true, 2}, {"an hour first", false, 0},
                     {"an hour at the end", false, 6}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
    // The teachers' row gives music to two groups: the second one's line.
    testsupport::AddLine({.asig = "MUS", .grupo = "1B", .prof = "*", .aulas = {"A2"}, .nhoras = "2", .sesi = "11"});
    testsupport::FillDefaultPeriods();
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Profesor == Variable) Sesiones[s].ProfesorElegido = 0;
    ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
    HaySolucion = 1;
    int columna0 = -1, columna1 = -1;
    for (int s = 0; s <= UltimaSesion; ++s) {
      if (Sesiones[s].NConFlex != f.conexionFlexible || Sesiones[s].Celda < 0) continue;
      (Sesiones[s].ColumnaConexion == 0 ? columna0 : columna1) = s;
    }
    ASSERT_GE(columna0, 0);
    ASSERT_GE(columna1, 0);
    QuitarSesion(columna0);
    const int horas = NumHoras, ancho = 2 * (NumHoras + (c.dia ? 0 : 1));
    // The rebuild may order the rings anew: each session is known by its
    // line and, in a connection, its grid column.
    using Colocacion = std::tuple<int, int, int>;
    auto colocacion = [](const TSesion& x, int celda) {
      return Colocacion{x.Linea, x.NCon != SinValor || x.NConFlex != SinValor ? x.ColumnaConexion : -1, celda};
    };
    std::vector<Colocacion> esperado;
    for (int s = 0; s <= UltimaSesion; ++s) {
      const int celda = Sesiones[s].Celda;
      if (celda < 0) {
        esperado.push_back(colocacion(Sesiones[s], NoColocada));
        continue;
      }
      const int d = DiaDeCelda(celda), k = FranjaDeCelda(celda);
      esperado.push_back(colocacion(Sesiones[s], c.dia ? (d >= c.indice ? d + 1 : d) * ancho + k
                                                       : d * ancho + (k >= 2 * c.indice ? k + 2 : k)));
    }
    std::sort(esperado.begin(), esperado.end());
    ui->boxes.clear();
    shell::SesionesActualizadas = 0;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      if (auto* e = dynamic_cast<shell::TFormModifEstructHorario*>(&d)) {
        (c.dia ? e->CBDia : e->CBHora)->setCurrentIndex(c.indice);
        (c.dia ? e->BInsertarDia : e->BInsertarHora)->click();
        return d.result();
      }
      dynamic_cast<shell::TFormParaGen&>(d).BEstructHor->click();
      return d.result();
    });
    EXPECT_EQ(shell::ResultadoOK, shell::MostrarParametrosGenerales(*form));
    EXPECT_EQ(c.dia ? 6 : 5, NumDias);
    EXPECT_EQ(c.dia ? horas : horas + 1, NumHoras);
    EXPECT_EQ(1, shell::SesionesActualizadas);  // the sessions were rebuilt
    std::vector<Colocacion> ahora;
    for (int s = 0; s <= UltimaSesion; ++s) ahora.push_back(colocacion(Sesiones[s], Sesiones[s].Celda));
    std::sort(ahora.begin(), ahora.end());
    EXPECT_EQ(esperado, ahora);
    EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}

// The structure editor's new hour takes its times before the rebuild that
// places the sessions by them; closing the dialog fits the settings to the
// new shape without laying those times out again, so a second rebuild over
// unchanged data keeps every session where it was (two frames in halves).
TEST_F(GeneralParametersTest, AnInsertedHourKeepsTheTimesTheSessionsWerePlacedBy) {
  for (int indice : {0, 2, 5}) {
    SCOPED_TRACE(indice);
    testsupport::BuildTinySchool();
    testsupport::FillDefaultPeriods();
    DosMarcos = 1;
    Grupos[1].BANDAH = 1;
    MediasHoras = 1;
    shell::PartirHoras(FranjasMarco, NumHoras, true);
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
    HaySolucion = 1;
    // (The placement helper may leave a teacher in both frames at once: a
    // first rebuild takes that off.)
    ASSERT_EQ(1, RegenerarSesiones());
    shell::HorasFranjas = NumHoras;  // as a document's open leaves it
    shell::SesionesActualizadas = 0;
    ui->boxes.clear();
    using Tiempos = std::vector<std::pair<int, int>>;
    auto tiempos = [] {
      Tiempos v;
      for (int m = 0; m < NumMarcos; ++m)
        for (int k = 0; k < 2 * NumHoras; ++k) v.push_back({FranjasMarco[m][k].MinutoInicio, FranjasMarco[m][k].MinutosDuracion});
      return v;
    };
    Tiempos alColocar;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      if (auto* e = dynamic_cast<shell::TFormModifEstructHorario*>(&d)) {
        e->CBHora->setCurrentIndex(indice);
        e->BInsertarHora->click();
        alColocar = tiempos();
        return d.result();
      }
      dynamic_cast<shell::TFormParaGen&>(d).BEstructHor->click();
      return d.result();
    });
    EXPECT_EQ(shell::ResultadoOK, shell::MostrarParametrosGenerales(*form));
    ASSERT_EQ(7, NumHoras);
    EXPECT_EQ(1, shell::SesionesActualizadas);
    EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    EXPECT_EQ(alColocar, tiempos());
    std::vector<std::pair<int, int>> antes, despues;
    for (int s = 0; s <= UltimaSesion; ++s) antes.push_back({Sesiones[s].Linea, Sesiones[s].Celda});
    ui->boxes.clear();
    ASSERT_EQ(1, RegenerarSesiones());
    for (int s = 0; s <= UltimaSesion; ++s) despues.push_back({Sesiones[s].Linea, Sesiones[s].Celda});
    std::sort(antes.begin(), antes.end());
    std::sort(despues.begin(), despues.end());
    EXPECT_EQ(antes, despues);
    EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}

// Once there is a timetable the day and hour boxes are disabled, so the
// structure editor is the road to fewer days or hours. Its Eliminar of a day
// or an hour asks first, as the boxes do, naming every placed lesson of a
// ring with a member there, the rest of the ring with it. Aceptar takes
// those off and keeps every other lesson; Cancelar closes the editor alone,
// the general parameters still open, and leaves the document as it was:
// saved again, its files are byte for byte those saved before.
TEST_F(GeneralParametersTest, TheStructureEditorsEliminarNamesEveryLessonThatGoesBeforeAnythingIsKept) {
  struct Caso {
    const char* que;
    bool dia;
    bool aceptar;
  } const casos[] = {{"day 1, Aceptar", true, true},
                     {"day 1, Cancelar", true, false},
                     {"hour 1, Aceptar", false, true},
                     {"hour 1, Cancelar", false, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const testsupport::TinySchool escuela = testsupport::BuildTinySchool();
    testsupport::FillDefaultPeriods();
    MediasHoras = 0;
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
    HaySolucion = 1;
    // CIE 1A's two-hour lesson from the first hour of a day into the second:
    // deleting the first hour takes its second hour off with it.
    int bloque = -1;
    for (int s : testsupport::RingsOfLine(escuela.lineas[3])) {
      int miembros = 0;
      RecorrerAnillo(s, [&](int) { return ++miembros > 0; });
      if (miembros == 2) bloque = s;
    }
    ASSERT_GE(bloque, 0);
    QuitarSesion(bloque);
    for (int d = 0; d < NumDias && Sesiones[bloque].Celda < 0; ++d)
      if (AnilloCabe(bloque, CeldaDeDiaFranja(d, 0))) ColocarSesion(bloque, CeldaDeDiaFranja(d, 0));
    ASSERT_EQ(0, FranjaDeCelda(Sesiones[bloque].Celda));
    shell::SesionesActualizadas = 1;
    // What lay in the first day or hour, each placed member of those rings
    // (by line and cell), and the lessons that stay.
    auto enBorrado = [&](int celda) { return c.dia ? DiaDeCelda(celda) == 0 : FranjaDeCelda(celda) < 2; };
    std::vector<char> anilloSale(static_cast<size_t>(UltimaSesion + 1), 0);
    for (int s = 0; s <= UltimaSesion; ++s)
      if (LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Celda >= 0 && enBorrado(Sesiones[s].Celda))
        RecorrerAnillo(s, [&](int m) { return anilloSale[static_cast<size_t>(m)] = 1; });
    std::vector<std::string> nombradas;
    int quedan = 0, fuera = 0;
    for (int s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (!LineaDeSesionValida(x.Linea) || x.Celda < 0) continue;
      if (!anilloSale[static_cast<size_t>(s)]) {
        ++quedan;
        continue;
      }
      nombradas.push_back(shell::DescribirColocada(x));
      fuera += !enBorrado(x.Celda);
    }
    ASSERT_GE(nombradas.size(), 4u);
    if (!c.dia) ASSERT_GT(fuera, 0) << "no ring reaches out of the deleted hour";
    const std::string ruta = dir.file("estructura.DAT"), ajustes = dir.file("estructura.CFG");
    shell::FijarArchivoActual(ruta);
    ASSERT_EQ(1, shell::GuardarHorario(nullptr));
    const std::string dat = testsupport::ReadFile(ruta), cfg = testsupport::ReadFile(ajustes);

    ui->boxes.clear();
    ui->answers = {c.aceptar ? Answer::Ok : Answer::Cancel};
    int estructura = 0;
    bool sigueAbierto = false;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      d.setResult(0);
      if (auto* e = dynamic_cast<shell::TFormModifEstructHorario*>(&d)) {
        ++estructura;
        (c.dia ? e->CBDia : e->CBHora)->setCurrentIndex(0);
        (c.dia ? e->BEliminarDia : e->BEliminarHora)->click();
        return d.result();
      }
      auto& f = dynamic_cast<shell::TFormParaGen&>(d);
      EXPECT_FALSE(f.EdDias->isEnabled());
      f.BEstructHor->click();
      sigueAbierto = d.result() == 0;
      if (sigueAbierto) f.BCancelar->click();
      return d.result();
    });
    const int r = shell::MostrarParametrosGenerales(*form);
    EXPECT_EQ(1, estructura);
    ASSERT_EQ(1u, ui->boxes.size()) << Boxes();
    const std::string& pregunta = ui->boxes[0].text;
    EXPECT_EQ(platform::Buttons::OkCancel, ui->boxes[0].buttons);
    for (const std::string& n : nombradas) EXPECT_NE(std::string::npos, pregunta.find(n)) << n << "\n" << pregunta;
    int colocadas = 0;
    for (int s = 0; s <= UltimaSesion; ++s) colocadas += LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Celda >= 0;
    if (c.aceptar) {
      EXPECT_EQ(shell::ResultadoOK, r);
      EXPECT_FALSE(sigueAbierto);
      EXPECT_EQ(c.dia ? 4 : 5, NumDias);
      EXPECT_EQ(c.dia ? 6 : 5, NumHoras);
      EXPECT_EQ(quedan, colocadas);
    } else {
      EXPECT_EQ(shell::ResultadoCancelar, r);
      EXPECT_TRUE(sigueAbierto) << "Cancelar closed the general parameters too";
      EXPECT_EQ(5, NumDias);
      EXPECT_EQ(6, NumHoras);
      EXPECT_EQ(quedan + static_cast<int>(nombradas.size()), colocadas);
      ASSERT_EQ(1, shell::GuardarHorario(nullptr));
      EXPECT_EQ(dat, testsupport::ReadFile(ruta));
      EXPECT_EQ(cfg, testsupport::ReadFile(ajustes));
    }
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}

// A timetable over data that do not pass the data check (a line of five
// hours in sessions of 1111): half hours switched on, and with two frames
// frame 1's periods an hour later, must rebuild the sessions, and the
// rebuild's data check refuses. The OK says that the data have errors and
// where they are, the data-entry frame shows its error list, as a run the
// data check stops does, and nothing changes: the dialog closes as
// cancelled, its box showing the mode in force, the document as it was.
class ParametersOverDataWithErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programa.PlugIn(false);
    generation::InstalarGeneracion();
    ventana = programa.Start();
    ASSERT_NE(ventana, nullptr);
    ventana->resize(1200, 800);
    ventana->show();
  }
  void TearDown() override { programa.Stop(); }

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
};

TEST_F(ParametersOverDataWithErrorsTest, ARefusalOnTheDataSaysSoAndShowsTheErrorList) {
  const struct {
    const char* que;
    bool dosMarcos;
    std::function<void(shell::TFormParaGen&)> rellenar;
    const char* mensaje;
  } casos[] = {
      {"half hours switched on", false, [](shell::TFormParaGen& f) { f.CBMediasHoras->setChecked(true); },
       "No se han podido rehacer las sesiones con el cambio de medias horas."},
      {"frame 1 an hour later", true,
       [](shell::TFormParaGen& f) {
         for (int h = 0; h < NumHoras; ++h) {
           const QTime t = QTime::fromString(f.OvcTableHoras[1]->item(2 * h, 1)->text(), QStringLiteral("hh:mm"));
           ASSERT_TRUE(t.isValid()) << f.OvcTableHoras[1]->item(2 * h, 1)->text().toStdString();
           f.OvcTableHoras[1]->item(2 * h, 1)->setText(t.addSecs(3600).toString(QStringLiteral("hh:mm")));
         }
       },
       "No se han podido rehacer las sesiones con los nuevos marcos horarios."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    testsupport::RemakeWorkingTables(*ventana);
    const testsupport::TinySchool escuela = testsupport::BuildTinySchool();
    testsupport::FillDefaultPeriods();
    ProfIndeterminado = AulasAlternativas = AulaIndeterminada = ConexFlexibles = MediasHoras = 0;
    DosMarcos = c.dosMarcos;
    Grupos[1].BANDAH = c.dosMarcos;
    ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
    ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 10);
    ASSERT_EQ(1, RegenerarSesiones());
    shell::SesionesActualizadas = 1;
    testsupport::RemakeWorkingTables(*ventana);
    testsupport::ShowAsDocument(*ventana, dir.file("errores.DAT"), false);
    auto* marco = dataentry::MarcoDatos;
    ASSERT_NE(marco, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(0, marco->SplitErrores->sizes().value(1)) << "the error list shows before the OK";
    // The data's error, in the lines the rebuild checks.
    std::strcpy(LineasAsig[escuela.lineas[0]].NHORAS, "5");
    const std::string imagen = shell::ImagenModelo();
    const int medias = MediasHoras, dos = DosMarcos;
    ui->boxes.clear();
    bool marcada = true;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto& f = dynamic_cast<shell::TFormParaGen&>(d);
      d.setResult(0);
      c.rellenar(f);
      f.BOK->click();
      marcada = f.CBMediasHoras->isChecked();
      if (d.result() == 0) f.BCancelar->click();
      return d.result();
    });
    EXPECT_EQ(shell::ResultadoCancelar, shell::MostrarParametrosGenerales(*ventana));
    ASSERT_EQ(1u, ui->boxes.size()) << testsupport::BoxTexts(ui);
    const std::string& texto = ui->boxes[0].text;
    EXPECT_NE(std::string::npos, texto.find(platform::toCp1252(QString::fromUtf8(c.mensaje)))) << texto;
    EXPECT_NE(std::string::npos, texto.find("errores en los datos")) << texto;
    EXPECT_NE(std::string::npos, texto.find("V\xE9" "alos en la lista de errores")) << texto;
    // The error list is in view, holding the line's error.
    QApplication::processEvents();
    EXPECT_EQ(marco, dataentry::MarcoDatos);
    EXPECT_TRUE(marco->isVisible());
    EXPECT_GT(marco->SplitErrores->sizes().value(1), 0);
    std::string filas;
    platform::DbfItemModel* m = marco->gridErrores->dataModel();
    for (int r = 0; r < m->rowCount(); ++r)
      filas += m->index(r, m->columnOfField("TEXTO")).data().toString().toStdString() + "\n";
    EXPECT_NE(std::string::npos, filas.find("Total de sesiones diferente")) << filas;
    // Nothing changed.
    EXPECT_FALSE(marcada);
    EXPECT_EQ(medias, MediasHoras);
    EXPECT_EQ(dos, DosMarcos);
    EXPECT_EQ(imagen, shell::ImagenModelo());
    EXPECT_TRUE(testsupport::CheckOccupancy());
  }
}

// Enter in a field of the dialog is its OK, as a new user expects after
// typing the number of hours; it does not open the structure dialog.
TEST_F(GeneralParametersTest, EnterInAFieldIsOk) {
  int estructura = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (dynamic_cast<shell::TFormModifEstructHorario*>(&d)) {
      ++estructura;
      return static_cast<int>(QDialog::Rejected);
    }
    auto& f = dynamic_cast<shell::TFormParaGen&>(d);
    f.show();
    QApplication::setActiveWindow(&f);
    f.EdHoras->setFocus();
    f.EdHoras->setValue(7);
    QTest::keyClick(f.EdHoras, Qt::Key_Return);
    return d.result();
  });
  EXPECT_EQ(shell::ResultadoOK, shell::MostrarParametrosGenerales(*form));
  EXPECT_EQ(0, estructura);
  EXPECT_EQ(7, NumHoras);
}

TEST_F(GeneralParametersTest, TheMenuEntryAndNewTimetableShowTheDialog) {
  shell::InstalarParametrosGenerales();
  int vistos = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    ++vistos;
    dynamic_cast<shell::TFormParaGen&>(d).EdHoras->setValue(7);
    dynamic_cast<shell::TFormParaGen&>(d).BOK->click();
    return d.result();
  });
  form->FileNew();
  EXPECT_EQ(1, vistos);
  EXPECT_EQ(7, NumHoras);
  QAction* entrada = form->findChild<QAction*>(QStringLiteral("MParametrosGenerales"));
  ASSERT_NE(entrada, nullptr);
  EXPECT_TRUE(entrada->isEnabled());
  entrada->trigger();
  EXPECT_EQ(2, vistos);
  EXPECT_NE(shell::MarcoDatos, nullptr);
  shell::Fabricas.ParametrosGenerales = nullptr;
}

}  // namespace

// Pictures of the two dialogs on the showcase school, on request:
// TESALUMA_CAPTURA=<file>.png and --gtest_also_run_disabled_tests.
TEST_F(GeneralParametersTest, DISABLED_Screenshots) {
  const char* ruta = std::getenv("TESALUMA_CAPTURA");
  ASSERT_NE(ruta, nullptr) << "TESALUMA_CAPTURA names the picture to write";
  testsupport::BuildShowcaseSchool();
  auto guardar = [&](QWidget& w, const char* sufijo) {
    QString nombre = QString::fromLocal8Bit(ruta);
    nombre.replace(QStringLiteral(".png"), QString::fromLatin1(sufijo) + QStringLiteral(".png"));
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(nombre)) << nombre.toStdString();
  };
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (auto* e = dynamic_cast<shell::TFormModifEstructHorario*>(&d)) {
      guardar(*e, "_estructura");
      e->BCancelar->click();
      return d.result();
    }
    auto& f = dynamic_cast<shell::TFormParaGen&>(d);
    guardar(f, "_parametros");
    f.BEstructHor->click();
    f.BCancelar->click();
    return d.result();
  });
  shell::MostrarParametrosGenerales(*form);
}
