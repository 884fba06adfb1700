#include "support/user_changes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <string>

#include "model/entity_comments.h"
#include "model/ring_walk.h"
#include "model/tables.h"
#include "model/text_utils.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "shell/core/settings_file.h"
#include "printing/cell_designer_form.h"
#include "shell/general_parameters_form.h"
#include "shell/print_texts_form.h"
#include "shell/structure_form.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/solution_view.h"
#include "views/timetable_grid.h"
#include "views/view_services.h"

namespace testsupport {

namespace {

using namespace model;

// The session of group 1A on Monday's first hour.
const TSesion* LunesPrimeraHora() {
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Grupo == 0 && Sesiones[s].Celda == 0) return &Sesiones[s];
  return nullptr;
}

// The docked solution view on the group tab, its cursor on Monday's first
// hour of the first group; then a command of its cell menu, as the menu
// runs it.
void OrdenDeCelda(const char* orden) {
  views::TMarcoSoluc* vista = views::VistaActual();
  ASSERT_NE(vista, nullptr);
  vista->PageControl->setCurrentWidget(vista->TabGrupo);
  QApplication::processEvents();
  vista->RejillaActual->setFocus();
  vista->RejillaActual->FijarCeldaActual(1, vista->RejillaActual->Row());
  QApplication::processEvents();
  ASSERT_NE(LunesPrimeraHora(), nullptr);
  vista->PopupMenuSolPopup();
  QAction* a = vista->Item(orden);
  ASSERT_NE(a, nullptr) << orden;
  ASSERT_TRUE(a->isEnabled()) << orden;
  a->trigger();
  QApplication::processEvents();
}

// Text typed into a field of the view's "Comentarios" tab; with salir the
// focus then goes to the view's tabs, else it stays in the field (the user
// leaves the program from there).
void Comentar(QPlainTextEdit* views::TMarcoSoluc::*campo, const char* texto, bool salir) {
  views::TMarcoSoluc* vista = views::VistaActual();
  ASSERT_NE(vista, nullptr);
  // The user's keys go to the window the view stands in.
  vista->window()->show();
  QApplication::setActiveWindow(vista->window());
  vista->PageControl->setFocus();
  vista->PageControl->setCurrentWidget(vista->TabComent);
  QApplication::processEvents();
  QPlainTextEdit* memo = vista->*campo;
  memo->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(memo, QString::fromUtf8(texto));
  if (salir) {
    vista->PageControl->setFocus();
    vista->PageControl->setCurrentWidget(vista->TabGrupo);
  }
  QApplication::processEvents();
}

// "Parámetros generales" from the menu, its fields changed, then OK.
void Parametros(shell::TMainForm& ventana, const std::function<void(shell::TFormParaGen&)>& cambiar) {
  int mostrados = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto& f = dynamic_cast<shell::TFormParaGen&>(d);
    if (mostrados++ == 0) {
      cambiar(f);
      f.BOK->click();
    } else {
      f.BCancelar->click();
    }
    return d.result();
  });
  ventana.MParametrosGeneralesClick();
  EXPECT_EQ(1, mostrados) << "the general parameters refused the change";
}

std::string Texto(const char* memo, size_t n) { return TextoDeMemo(memo, n); }

bool SolucionComenta(const char* texto) {
  return Texto(ComentarioSolucion, LongComentarioGeneral).find(texto) != std::string::npos;
}

}  // namespace

void UserChangesSchool() {
  BuildTinySchool();
  FillDefaultPeriods();
  EXPECT_EQ(BuildSessionsFromLines(), 1);
  EXPECT_GT(PlaceRingsWhereTheyFit(), 0);
  EXPECT_NE(LunesPrimeraHora(), nullptr);
  HaySolucion = 1;
  shell::VistaPrGrAs = 1;
}

const std::vector<UserChange>& UserChanges() {
  static const std::vector<UserChange> cambios = {
      {"Fijar", [](shell::TMainForm&) { OrdenDeCelda("MFijar"); },
       [] { EXPECT_EQ(SesFija, LunesPrimeraHora()->Estado & (SesFija | SesMarcada)); }},
      {"Marcar", [](shell::TMainForm&) { OrdenDeCelda("MMarcar"); },
       [] { EXPECT_EQ(SesMarcada, LunesPrimeraHora()->Estado & (SesFija | SesMarcada)); }},
      {"ComentarioSolucion",
       [](shell::TMainForm&) { Comentar(&views::TMarcoSoluc::MemoComent, "Revisar los martes", true); },
       [] { EXPECT_TRUE(SolucionComenta("Revisar los martes")); }},
      {"ComentarioSolucionSinSalirDelCampo",
       [](shell::TMainForm&) { Comentar(&views::TMarcoSoluc::MemoComent, "Revisar los jueves", false); },
       [] { EXPECT_TRUE(SolucionComenta("Revisar los jueves")); }},
      {"ComentarioGrupo",
       [](shell::TMainForm&) { Comentar(&views::TMarcoSoluc::MemoComentIndiv, "Tutoria el jueves", true); },
       [] {
         // The comment of the entity the view showed.
         int comentados = 0;
         for (const TRecurso* tabla : {Grupos, Profesores, Aulas})
           for (int i = 0; i < 3; ++i) {
             CargarComentario(tabla, i);
             comentados += Texto(ComentarioEntidad, LongComentarioEntidad).find("Tutoria el jueves") != std::string::npos;
           }
         EXPECT_EQ(1, comentados);
       }},
      {"MaxHorasDia",
       [](shell::TMainForm& v) { Parametros(v, [](shell::TFormParaGen& f) { f.EdMaxHoras->setValue(4); }); },
       [] { EXPECT_EQ(4, MaxHorasDia); }},
      {"CorteYVistaPrGrAs",
       [](shell::TMainForm& v) {
         Parametros(v, [](shell::TFormParaGen& f) {
           f.EdCorte[0]->setValue(3);
           f.CBPrGrAs->setChecked(false);
         });
       },
       [] {
         EXPECT_EQ(3, Cortes[0]);
         EXPECT_EQ(0, shell::VistaPrGrAs);
       }},
      {"DuracionDeUnaHora",
       [](shell::TMainForm& v) {
         Parametros(v, [](shell::TFormParaGen& f) { f.OvcTableHoras[0]->item(0, 2)->setText(QStringLiteral("55")); });
       },
       [] {
         const TFranjaMarco& f = FranjasMarco[0][0];
         EXPECT_EQ("55", std::string(f.Duracion.Texto, f.Duracion.Longitud));
       }},
      {"ConfiguracionDeCelda",
       [](shell::TMainForm& v) {
         // The group view's cell three lines high, through "Conf. celda".
         views::TMarcoSoluc* vista = views::VistaActual();
         ASSERT_NE(vista, nullptr);
         vista->PageControl->setCurrentWidget(vista->TabGrupo);
         QApplication::processEvents();
         ASSERT_EQ(vista->ConfigActual, &shell::ConfigGrupo);
         ASSERT_NE(shell::ConfigGrupo.LineasCelda, 3);
         platform::ScopedModalDriver driver([](QDialog& d) {
           auto& f = dynamic_cast<printing::TFormConfCelda&>(d);
           f.SpinNLin->setValue(3);
           f.BOK->click();
           return d.result();
         });
         v.SpeedButtonConfCeldaClick();
       },
       [] { EXPECT_EQ(3, shell::ConfigGrupo.LineasCelda); }},
      {"TextoDeUnaHoraEnLosTextosDeImpresion",
       [](shell::TMainForm& v) {
         platform::ScopedModalDriver driver([](QDialog& d) {
           auto& f = dynamic_cast<shell::TFormCambioIdioma&>(d);
           f.OvcTableHoras->item(2, 0)->setText(QStringLiteral("Segunda"));
           f.BOK->click();
           return d.result();
         });
         v.MCambioTextosImpHorariosClick();
       },
       [] { EXPECT_STREQ("Segunda", FranjasMarco[0][2].Texto); }},
      {"NuevaPrimeraHora",
       [](shell::TMainForm& v) {
         // "Cambiar la estructura del horario" in the general parameters:
         // a new hour before hour 1, every question answered OK.
         int mostrados = 0;
         platform::ScopedModalDriver driver([&](QDialog& d) {
           if (auto* e = dynamic_cast<shell::TFormModifEstructHorario*>(&d)) {
             e->CBHora->setCurrentIndex(0);
             e->BInsertarHora->click();
             return d.result();
           }
           auto& f = dynamic_cast<shell::TFormParaGen&>(d);
           (mostrados++ == 0 ? f.BEstructHor : f.BCancelar)->click();
           return d.result();
         });
         auto& grabadora = dynamic_cast<platform::RecordingUi&>(platform::ui());
         grabadora.answers.assign(4, platform::Answer::Ok);
         v.MParametrosGeneralesClick();
         grabadora.answers.clear();
         EXPECT_EQ(1, mostrados);
       },
       [] {
         EXPECT_EQ(7, NumHoras);
         // The first hour's period moved to the second hour, an hour later.
         const TFranjaMarco& f = FranjasMarco[0][2];
         EXPECT_EQ("01:00", std::string(f.Inicio.Texto, f.Inicio.Longitud));
       }},
      {"NuevaSolucion",
       [](shell::TMainForm& v) {
         // "La solución actual será eliminada. ¿Continuar?"
         auto& grabadora = dynamic_cast<platform::RecordingUi&>(platform::ui());
         grabadora.answers = {platform::Answer::Yes};
         v.NuevaSolucClick();
         grabadora.answers.clear();
       },
       [] {
         // No lesson placed: saved, sessions the data build with none placed
         // are a document with no sessions, whose one free record has no line.
         for (int s = 0; s <= UltimaSesion; ++s)
           if (LineaDeSesionValida(Sesiones[s].Linea)) {
             EXPECT_EQ(NoColocada, Sesiones[s].Celda) << s;
           }
       }},
  };
  return cambios;
}

}  // namespace testsupport
