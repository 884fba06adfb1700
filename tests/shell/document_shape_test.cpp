// The views' hour ranges and the period tables follow the document's shape
// through the main window's open and new-document commands: a document is
// never shown or printed short of its hours, and a period table made for
// fewer hours never blocks it with overlaps of hours the user never set.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "database/core/error_table.h"
#include "database/core/working_tables.h"
#include "database/data_mod.h"
#include "model/data_preparation.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_cursor.h"
#include "platform/report_recording.h"
#include "printing/timetable_report.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "shell/core/settings_file.h"
#include "shell/core/time_frame_validation.h"
#include "support/entity_tables.h"
#include "support/main_window_fixture.h"
#include "support/session_building.h"
#include "support/small_schools.h"

using testsupport::MainWindowTest;

namespace {

shell::TConfigVista* const Vistas[] = {&shell::ConfigGrupo, &shell::ConfigGrupos, &shell::ConfigProfe,
                                       &shell::ConfigProfes, &shell::ConfigAula,   &shell::ConfigAulas};

// The hour range of each of the six views, "desde-hasta".
std::vector<std::string> Rangos() {
  std::vector<std::string> r;
  for (const shell::TConfigVista* c : Vistas) r.push_back(std::to_string(c->HoraDesde) + "-" + std::to_string(c->HoraHasta));
  return r;
}

std::vector<std::string> Todos(const std::string& rango) { return std::vector<std::string>(6, rango); }

std::string InicioFranja(int marco, int hora) {
  const auto& t = model::FranjasMarco[marco][2 * hora].Inicio;
  return std::string(t.Texto, t.Longitud);
}

// The texts of the error table's rows.
std::string TextosErrores() {
  std::string t;
  platform::DbfCursor& c = database::ModuloDatos->TablaErrores;
  for (c.first(); !c.eof(); c.next()) t += c.text("TEXTO") + "\n";
  return t;
}

// The problems the period tables' validation finds, as the data check runs it.
int ProblemasMarcos() {
  database::VaciarErrores();
  model::PrepararDatos();
  editors::ValidarMarcosHorarios();
  return database::HayErrores;
}

// How a test document is written.
struct Documento {
  int horas = 6;
  bool conConfiguracion = true;
  int horasConfiguracion = 0;  // the settings file made for other hours than the document's
  int hastaProfe = 0;          // a range 2..hastaProfe chosen for the single-teacher view
  std::vector<int> inicios;    // period starts in minutes; empty: 08:00, an hour a period
};

class DocumentShapeTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The error table and the entity tables the checks and printouts read.
    data = std::make_unique<database::TDataMod>();
    database::CrearTablasTrabajo();
  }
  void TearDown() override {
    data.reset();
    MainWindowTest::TearDown();
  }
  std::unique_ptr<database::TDataMod> data;

  // Writes the tiny school as a document with MAT 1A placed on Monday's
  // last hour, and its settings file as asked.
  void Escribir(const std::string& nombre, const Documento& d) {
    testsupport::BuildTinySchool();
    shell::FijarConfiguracionPorDefecto(false);
    std::vector<int> inicio = d.inicios, duracion;
    for (int h = 0; h < std::max(d.horas, d.horasConfiguracion); ++h) {
      if (d.inicios.empty()) inicio.push_back(8 * 60 + 60 * h);
      duracion.push_back(60);
    }
    inicio.resize(duracion.size());
    testsupport::SetPeriods(0, inicio, duracion);
    shell::Redimensionar(5, d.horas);
    model::NumHoras = d.horas;
    model::CalcularTramos();
    shell::AjustarHorasVistas();
    if (d.hastaProfe) {
      shell::ConfigProfe.HoraDesde = 2;
      shell::ConfigProfe.HoraHasta = d.hastaProfe;
    }
    ASSERT_TRUE(testsupport::BuildSessionsFromLines());
    const int s = testsupport::RingsOfLine(0).front();
    const int celda = model::CeldaDeDiaFranja(0, 2 * (d.horas - 1));
    model::ColocarSesion(s, celda);
    ASSERT_EQ(model::Sesiones[s].Celda, celda);
    model::HaySolucion = 1;
    shell::FijarArchivoActual(dir.file(nombre));
    ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
    if (d.horasConfiguracion) {
      // Settings made while the day had other hours: its table and ranges
      // hold that many.
      model::NumHoras = d.horasConfiguracion;
      shell::AjustarHorasVistas();
      ASSERT_TRUE(shell::GuardarConfiguracion(2));
    }
    const std::string cfg = shell::RutaConfiguracionDocumento(dir.file(nombre));
    if (!d.conConfiguracion) std::filesystem::remove(cfg);
    ASSERT_EQ(std::filesystem::exists(cfg), d.conConfiguracion);
    testsupport::ResetDocumentState();
  }

  // A new session of the program: the window made again, with no
  // program-wide settings left from before.
  void Reabrir() {
    Close();
    std::filesystem::remove(shell::RutaConfiguracionGlobal());
    Open();
  }

  void Abrir(const std::string& nombre) {
    ui->files.push_back(dir.file(nombre));
    form->FileOpen();
    ASSERT_EQ(shell::ArchivoActual, dir.file(nombre)) << Boxes();
  }
};

TEST_F(DocumentShapeTest, OpeningFitsTheViewsAndPeriodTablesToTheDocumentsHours) {
  struct Caso {
    const char* que;
    int horasAntes;  // a document with its settings opened first, 0 for none
    Documento doc;
    std::vector<std::string> rangos;
  } const casos[] = {
      {"a 7-hour school opened fresh, without settings", 0, {.horas = 7, .conConfiguracion = false}, Todos("1-7")},
      {"a 6-hour school after a 3-hour one, without settings", 3, {.horas = 6, .conConfiguracion = false},
       Todos("1-6")},
      {"a 3-hour school after a 6-hour one, without settings", 6, {.horas = 3, .conConfiguracion = false},
       Todos("1-3")},
      {"a 13-hour school after a 6-hour one, without settings", 6, {.horas = 13, .conConfiguracion = false},
       Todos("1-13")},
      {"a 6-hour school with settings of its own", 3, {.horas = 6}, Todos("1-6")},
      {"a 7-hour school with settings made for 6 hours", 0, {.horas = 7, .horasConfiguracion = 6}, Todos("1-7")},
      {"a range the user chose stays", 0, {.horas = 6, .hastaProfe = 5}, {"1-6", "1-6", "2-5", "1-6", "1-6", "1-6"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    if (c.horasAntes) Escribir("antes.dat", {.horas = c.horasAntes});
    Escribir("doc.dat", c.doc);
    Reabrir();
    if (c.horasAntes) {
      Abrir("antes.dat");
      EXPECT_EQ(Rangos(), Todos("1-" + std::to_string(c.horasAntes)));
    }
    Abrir("doc.dat");
    EXPECT_EQ(model::NumHoras, c.doc.horas);
    EXPECT_EQ(Rangos(), c.rangos);
    EXPECT_EQ(ProblemasMarcos(), 0);
    if (!c.doc.conConfiguracion) {
      // Without settings of its own the document shows the period table of
      // a fresh start, whatever was open before.
      for (int h = 0; h < c.doc.horas; ++h) EXPECT_EQ(InicioFranja(0, h), (h < 10 ? "0" : "") + std::to_string(h) + ":00") << h;
    } else {
      // Hours its table did not hold continue its day.
      for (int h = c.doc.horasConfiguracion; h > 0 && h < c.doc.horas; ++h)
        EXPECT_EQ(InicioFranja(0, h), (8 + h < 10 ? "0" : "") + std::to_string(8 + h) + ":00") << h;
    }
    EXPECT_TRUE(Boxes().empty()) << Boxes();
  }
}

// A document without a settings file beside it shows and saves its own time
// grid, as a fresh start shows it, not the one of the document open before:
// a whole-hour school opened after a half-hour one (with its own labels and
// halves of 30 minutes) gets hours of 60 minutes again, and a half-hour
// school opened after a whole-hour one gets each hour split into two halves
// of its own time, so that its periods pass the check and it can be
// generated. The fonts and cell layouts of the views carry over.
TEST_F(DocumentShapeTest, ADocumentWithoutSettingsShowsAndSavesItsOwnTimeGrid) {
  struct Caso {
    const char* que;
    bool mediasAntes, mediasDoc;
  } const casos[] = {{"a whole-hour school after a half-hour one", true, false},
                     {"a half-hour school after a whole-hour one", false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // The document open before: its settings with periods of its own.
    testsupport::BuildTinySchool();
    shell::FijarConfiguracionPorDefecto(false);
    model::MediasHoras = c.mediasAntes;
    for (int h = 0; h < 6; ++h) {
      std::snprintf(model::FranjasMarco[0][2 * h].Texto, sizeof model::FranjasMarco[0][2 * h].Texto, "Clase %d", h + 1);
      std::snprintf(model::FranjasMarco[0][2 * h].Etiqueta, sizeof model::FranjasMarco[0][2 * h].Etiqueta, "P%d", h + 1);
    }
    testsupport::SetPeriods(0, {480, 540, 600, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
    if (c.mediasAntes) shell::PartirHoras(model::FranjasMarco, 6, true);
    shell::ConfigProfe.AnchoCelda = 200;
    shell::FijarArchivoActual(dir.file("antes.dat"));
    ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
    // The document without settings.
    testsupport::BuildTinySchool();
    model::MediasHoras = c.mediasDoc;
    shell::FijarArchivoActual(dir.file("doc.dat"));
    ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
    const std::string cfg = shell::RutaConfiguracionDocumento(dir.file("doc.dat"));
    std::filesystem::remove(cfg);
    testsupport::ResetDocumentState();
    Reabrir();
    Abrir("antes.dat");
    EXPECT_EQ(200, shell::ConfigProfe.AnchoCelda);
    Abrir("doc.dat");
    auto comprobar = [&](const char* cuando) {
      SCOPED_TRACE(cuando);
      EXPECT_EQ(c.mediasDoc, model::MediasHoras != 0);
      for (int h = 0; h < 6; ++h) {
        const model::TFranjaMarco &entera = model::FranjasMarco[0][2 * h], &media = model::FranjasMarco[0][2 * h + 1];
        EXPECT_STREQ(std::to_string(h + 1).c_str(), entera.Etiqueta) << h;
        EXPECT_STREQ("", entera.Texto) << h;
        EXPECT_EQ(InicioFranja(0, h), (h < 10 ? "0" : "") + std::to_string(h) + ":00") << h;
        EXPECT_EQ(std::string(c.mediasDoc ? "30" : "60"), std::string(entera.Duracion.Texto, entera.Duracion.Longitud))
            << h;
        EXPECT_EQ((h < 10 ? "0" : "") + std::to_string(h) + ":30", std::string(media.Inicio.Texto, media.Inicio.Longitud));
      }
      EXPECT_EQ(Rangos(), Todos("1-6"));
      EXPECT_EQ(ProblemasMarcos(), 0) << TextosErrores();
      EXPECT_EQ(200, shell::ConfigProfe.AnchoCelda);  // the views' layouts carry over
    };
    comprobar("opened");
    // Saving writes that grid beside the document; opened again, it is there.
    form->MSalvarDatosClick();
    ASSERT_TRUE(std::filesystem::exists(cfg)) << Boxes();
    Reabrir();
    Abrir("antes.dat");
    Abrir("doc.dat");
    comprobar("saved and opened again");
    EXPECT_TRUE(Boxes().empty()) << Boxes();
  }
}

// A two-frame half-hour document opened without its settings file enters
// its sessions by the frames' overlaps of its own default grid, not of the
// tables held before: two half-hour lessons of the two frames share a room
// of one place at one cell (00:00-00:30 in frame 0, 00:30-01:00 in frame 1),
// and both stay placed whatever was open before.
TEST_F(DocumentShapeTest, ATwoFrameHalfHourDocumentWithoutSettingsReadsTheSameWhateverWasOpenBefore) {
  Escribir("antes.dat", {});
  testsupport::BuildTinySchool();
  shell::FijarConfiguracionPorDefecto(false);
  model::DosMarcos = 1;
  model::MediasHoras = 1;
  model::Grupos[1].BANDAH = 1;
  testsupport::AddSubjectName("TUT");
  const int tut1 = testsupport::AddLine(
      {.asig = "TUT", .grupo = "1A", .prof = "PR1", .aulas = {"LAB"}, .nhoras = "0\xBD", .sesi = "0\xBD"});
  const int tut2 = testsupport::AddLine(
      {.asig = "TUT", .grupo = "1B", .prof = "PR2", .aulas = {"LAB"}, .nhoras = "0\xBD", .sesi = "0\xBD"});
  shell::RejillaHorariaPorDefecto();
  ASSERT_TRUE(testsupport::BuildSessionsFromLines());
  for (int linea : {tut1, tut2}) {
    const int s = testsupport::RingsOfLine(linea).front();
    model::ColocarSesion(s, 0);
    ASSERT_EQ(0, model::Sesiones[s].Celda) << linea;
  }
  model::HaySolucion = 1;
  shell::FijarArchivoActual(dir.file("doc.dat"));
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  std::filesystem::remove(shell::RutaConfiguracionDocumento(dir.file("doc.dat")));
  testsupport::ResetDocumentState();
  for (const char* antes : {"", "antes.dat"}) {
    SCOPED_TRACE(*antes ? "after another document" : "opened fresh");
    Reabrir();
    if (*antes) Abrir(antes);
    ui->boxes.clear();
    Abrir("doc.dat");
    EXPECT_TRUE(Boxes().empty()) << Boxes();
    int colocadas = 0;
    for (int s = 0; s <= model::UltimaSesion; ++s)
      colocadas += (model::Sesiones[s].Linea == tut1 || model::Sesiones[s].Linea == tut2) && model::Sesiones[s].Celda == 0;
    EXPECT_EQ(2, colocadas);
  }
}

TEST_F(DocumentShapeTest, AnOverlapInTheHoursTheSettingsHoldIsStillReported) {
  // Hour 3 starts inside hour 2 in the table of the document's settings,
  // made for 6 hours: the user's mistake stays for the validation to show,
  // while hour 7, which the table never held, follows hour 6.
  Escribir("doc.dat", {.horas = 7, .horasConfiguracion = 6, .inicios = {480, 540, 570, 660, 720, 780}});
  Reabrir();
  Abrir("doc.dat");
  EXPECT_EQ(InicioFranja(0, 2), "09:30");
  EXPECT_EQ(InicioFranja(0, 6), "14:00");
  EXPECT_EQ(ProblemasMarcos(), 1);
  const std::string textos = TextosErrores();
  EXPECT_NE(textos.find("hora 2 con hora 3"), std::string::npos) << textos;
  EXPECT_EQ(textos.find("hora 6 con hora 7"), std::string::npos) << textos;
}

TEST_F(DocumentShapeTest, ANewDocumentShowsItsSixHoursAfterAShorterOne) {
  Escribir("antes.dat", {.horas = 3});
  Reabrir();
  Abrir("antes.dat");
  form->FileNew();
  EXPECT_EQ(model::NumHoras, 6);
  EXPECT_EQ(Rangos(), Todos("1-6"));
  EXPECT_EQ(ProblemasMarcos(), 0);
}

TEST_F(DocumentShapeTest, ThePrintoutOfADocumentOpenedFreshHasEveryHour) {
  Escribir("doc.dat", {.horas = 7, .conConfiguracion = false});
  Reabrir();
  Abrir("doc.dat");
  testsupport::FillEntityTables();
  platform::DbfCursor tabla(database::ModuloDatos->Database, "PROF.DBF");
  tabla.setIndexName("N");
  tabla.open();
  printing::SeleccionHorario = printing::TSeleccionImpresion{};
  printing::SeleccionHorario.Ancho = 210;
  printing::SeleccionHorario.Alto = 297;
  printing::SeleccionHorario.Columnas = 1;
  printing::SeleccionHorario.MargenIzquierdo = printing::SeleccionHorario.MargenSuperior =
      printing::SeleccionHorario.MargenDerecho = printing::SeleccionHorario.MargenInferior = 10;
  printing::TFormHorario informe(1, shell::ConfigProfe, tabla);
  informe.PrepararPagina();
  const platform::ReportDocument doc = informe.QR.run();
  ASSERT_GE(doc.pageCount(), 1);
  QStringList elementos;
  for (const platform::RecordedPage& pagina : doc.pages) {
    QStringList horas;
    for (const platform::RecordedItem& i : pagina.items) {
      if (i.kind != platform::RecordedItem::Kind::Text) continue;
      if (i.element.startsWith(QStringLiteral("EtiquetaHora0_"))) horas << i.text;
      if (i.element.startsWith(QStringLiteral("Elemento"))) elementos << i.text;
    }
    // Every timetable on the page runs to the seventh hour.
    EXPECT_GT(horas.count(QStringLiteral("00:00-01:00")), 0);
    EXPECT_EQ(horas.count(QStringLiteral("06:00-07:00")), horas.count(QStringLiteral("00:00-01:00")))
        << horas.join(' ').toStdString();
  }
  // MAT 1A, placed on Monday's seventh hour, is on paper.
  EXPECT_TRUE(elementos.contains(QStringLiteral("MAT"))) << elementos.join(' ').toStdString();
}

}  // namespace
