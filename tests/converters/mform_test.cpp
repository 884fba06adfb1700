/*
 * Checks the converter window TMForm for both the Yedra and the Sauce variant. It covers the
 * window's fixed layout and texts, and how the argument list decides between converting at once
 * and waiting for the user. It also covers the result and messages each ending leaves behind, and
 * how help opens. Each test builds an Entorno, queues answers for file dialogs in e.ui->files,
 * builds the form and calls Mostrar, then reads back e.Resultado() and e.Mensajes(). Frame choices
 * in the Sauce and template tests come from Elegir, a modal driver that answers successive frame
 * dialogs from a queue.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "converters/common/conversion.h"
#include "converters/common/mform.h"
#include "converters/common/plantillas.h"
#include "converters/sauce/sauce_program.h"
#include "converters/yedra/yedra_program.h"
#include "interchange/exchange_tables_dbf.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/core/ui_services.h"
#include "platform/core/help.h"
#include "platform/modal.h"
#include "support/help_sections.h"
#include "support/temp_folder.h"
#include "tests/converters/entorno_convertidor.h"

namespace {

using converters::TMForm;

using convtest::kSauce;
using convtest::kYedra;

using convtest::Entorno;
using convtest::Mostrar;

// Only the caption, the two direction labels and the version at the end of Label1 differ between
// the variants; the object name, buttons, panels and size are checked to be the same for both.
TEST(Convertidores, VentanaDeCadaPrograma) {
  // Message boxes and dialogs are recorded here rather than shown, so the constructor can run
  // without a user.
  platform::ScopedRecordingUi ui;
  struct Caso {
    converters::VarianteConvertidor variante;
    const char* caption;
    const char* label3;
    const char* label4;
    const char* version;
  };
  const Caso casos[] = {
      {converters::yedra::VarianteYedra(), "Exportar e importar datos entre Tesaluma y Yedra",
       "Transformar datos desde Yedra hacia Tesaluma ", "Transformar datos desde Tesaluma hacia Yedra", "V-1.2"},
      {converters::sauce::VarianteSauce(), "Exportar e importar datos entre Tesaluma y Sauce ",
       "Transformar datos desde Sauce hacia Tesaluma ", "Transformar datos desde Tesaluma hacia Sauce", "V-1.1"},
  };
  for (const auto& c : casos) {
    // With an empty argument list the form does not start a conversion by itself, so only what the
    // constructor builds is checked.
    TMForm form(c.variante, {});
    EXPECT_EQ(form.objectName(), "MForm");
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(form.findChild<QLabel*>("Label3")->text(), QString::fromUtf8(c.label3));
    EXPECT_EQ(form.findChild<QLabel*>("Label4")->text(), QString::fromUtf8(c.label4));
    EXPECT_TRUE(form.findChild<QLabel*>("Label1")->text().endsWith(QString::fromUtf8(c.version)));
    EXPECT_EQ(form.findChild<QPushButton*>("BClose")->text(), "&Salir");
    EXPECT_EQ(form.findChild<QPushButton*>("Button1")->text(), "F1 Ayuda");
    for (const char* panel : {"Draw3D1", "Draw3D2", "Draw3D3"}) EXPECT_TRUE(form.findChild<QWidget*>(panel)) << panel;
    EXPECT_EQ(form.size(), QSize(632, 266));
  }
}

TEST(ConvertidorYedra, ConExportarConvierteEscribeUnoYSeCierra) {
  Entorno e;
  e.ui->files.push_back(kYedra);
  // The first word matches regardless of case: "EXPORTAR" here and "exportar" in the other tests
  // both start a conversion.
  TMForm form(converters::yedra::VarianteYedra(), {"EXPORTAR", "1F04A2"});
  EXPECT_EQ(form.NumParametros, 2);
  Mostrar(form);
  // After a successful conversion started from the arguments, the window closes itself.
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(e.Resultado(), 1);
  EXPECT_EQ(e.Mensajes(), std::vector<std::string>{"Proceso finalizado"});
  // The file dialog takes its filter as description and pattern joined by '|'.
  EXPECT_EQ(e.ui->fileDialogs.at(0).title, "Archivo XML");
  EXPECT_EQ(e.ui->fileDialogs.at(0).filter, "*.xml|*.xml");
  // A successful run leaves the export button disabled, and the busy indicator is off again.
  EXPECT_FALSE(form.BExportar->isEnabled());
  EXPECT_FALSE(e.ui->busy);
  // Every import table of the Yedra variant must exist in the temp folder; the lookup ignores case
  // in the file name.
  for (const auto& tabla : interchange::TablasDeImportacion(interchange::Variante::Yedra))
    EXPECT_TRUE(platform::findExistingNoCase(platform::vtempFolder(), tabla + ".DBF")) << tabla;
  const auto prof = interchange::LeerTablaIntercambio(platform::vtempFolder(), "PROFT");
  ASSERT_TRUE(prof);
  EXPECT_EQ(prof->filas.size(), 6u);
  EXPECT_EQ(prof->filas[1].Texto("ABREV"), "GLA1");
}

TEST(ConvertidorYedra, ResultadoSegunComoTermina) {
  struct Caso {
    const char* nombre;
    QStringList argumentos;
    std::optional<std::string> archivo;  // the file dialog's answer
    std::optional<int> resultado;        // nothing: the ini value is removed before and stays absent
    std::vector<std::string> mensajes;
    bool sigueAbierta;
  };
  // A missing file and a cancelled dialog both end in -1 with "No existe archivo" and a closed
  // window. A pair whose first word is not exportar writes -1 silently and leaves the window open.
  // One or three arguments write no result at all.
  const Caso casos[] = {
      {"archivo que no existe", {"exportar", "1"}, std::string("/no/existe.xml"), -1, {"No existe archivo"}, false},
      {"dialogo cancelado", {"exportar", "1"}, std::nullopt, -1, {"No existe archivo"}, false},
      {"otra palabra", {"convertir", "1"}, std::nullopt, -1, {}, true},
      {"un argumento", {"exportar"}, std::nullopt, std::nullopt, {}, true},
      {"tres argumentos", {"exportar", "1", "2"}, std::nullopt, std::nullopt, {}, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Entorno e;
    // Starting from an empty Tesaluma.ini tells the cases that write nothing apart from a value
    // left by Entorno.
    if (!c.resultado) e.carpeta.write("Tesaluma.ini", "");
    e.ui->files.push_back(c.archivo);
    TMForm form(converters::yedra::VarianteYedra(), c.argumentos);
    Mostrar(form);
    EXPECT_EQ(form.isVisible(), c.sigueAbierta);
    form.close();
    EXPECT_EQ(e.Resultado(), c.resultado);
    EXPECT_EQ(e.Mensajes(), c.mensajes);
  }
}

// A refused file touches no table and the converter answers -1 (nothing
// converted), never 0, which would leave the main program waiting. With a
// user at the screen the window stays open to read the message; unattended
// it closes by itself.
TEST(ConvertidorYedra, UnXmlMalFormadoNoTocaNingunaTablaYRespondeMenosUno) {
  // Runs once with a user at the screen and once unattended, since the closing behaviour differs.
  for (const bool desatendido : {false, true}) {
    SCOPED_TRACE(desatendido ? "desatendido" : "con usuario");
    Entorno e;
    // Writes a full set of import tables, with one marked PROFT row, so the bytes of PROFT.DBF can
    // be compared after the failed run.
    auto previas = interchange::TablasIntercambio::ParaImportacion(interchange::Variante::Yedra);
    previas.Tabla("PROFT").Anadir().Texto("ABREV", "PREVIO");
    ASSERT_TRUE(interchange::EscribirTablasIntercambio(previas, platform::vtempFolder()));
    const std::string antes = platform::readWholeFile(platform::vtempFolder() + "/PROFT.DBF").value();
    e.carpeta.write("roto.xml", "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\">");
    e.ui->files.push_back(e.carpeta.file("roto.xml"));
    TMForm form(converters::yedra::VarianteYedra(), {"exportar", "1"});
    form.Desatendido = desatendido;
    Mostrar(form);
    EXPECT_EQ(form.isVisible(), !desatendido);
    // The message names the file, where it breaks off, and that nothing
    // was written.
    EXPECT_EQ(e.Mensajes(), std::vector<std::string>{"El archivo " + e.carpeta.file("roto.xml") +
                                                     " no se ha convertido: no es un documento XML válido: las "
                                                     "etiquetas de apertura y cierre no se corresponden (línea 1, "
                                                     "columna 52).\r\nLas tablas de intercambio no se han "
                                                     "modificado."});
    // After a refused file the export button stays enabled, so the user can try another file.
    EXPECT_TRUE(form.BExportar->isEnabled());
    form.close();
    EXPECT_EQ(e.Resultado(), -1);
    EXPECT_EQ(platform::readWholeFile(platform::vtempFolder() + "/PROFT.DBF").value(), antes);
    // Fails only if ASIGT.DBF exists and is empty; an absent file is accepted.
    EXPECT_FALSE(platform::fileExists(platform::vtempFolder() + "/ASIGT.DBF") &&
                 platform::readWholeFile(platform::vtempFolder() + "/ASIGT.DBF")->empty());
  }
}

TEST(ConvertidorYedra, SinTablaDeNivelesAvisaYNoConvierte) {
  Entorno e;
  // Removing the levels table from the start folder makes the conversion stop before any exchange
  // table is written. The window stays open to show the warning.
  std::filesystem::remove(e.carpeta.file("NIVELCAN.DBF"));
  e.ui->files.push_back(kYedra);
  TMForm form(converters::yedra::VarianteYedra(), {"exportar", "1"});
  Mostrar(form);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(e.Mensajes(),
            std::vector<std::string>{"ATENCIÓN - NIVELCAN.DBF No encontrado - Reinstale TRANSVANTELYEDRA"});
  EXPECT_FALSE(platform::findExistingNoCase(platform::vtempFolder(), "PROFT.DBF"));
  form.close();
  EXPECT_EQ(e.Resultado(), -1);
}

TEST(ConvertidorYedra, SinArgumentosElUsuarioConvierteConElBoton) {
  Entorno e;
  e.ui->files.push_back(kYedra);
  TMForm form(converters::yedra::VarianteYedra(), {});
  Mostrar(form);
  // Without arguments no file dialog is opened at start; the click below opens it and takes the
  // queued answer.
  EXPECT_TRUE(e.ui->fileDialogs.empty());
  form.BExportar->click();
  EXPECT_TRUE(form.isVisible());
  // The form keeps 1 in ResultadoTransformador, while the value read by e.Resultado() stays 0.
  EXPECT_EQ(form.ResultadoTransformador, 1);
  EXPECT_EQ(e.Mensajes(), std::vector<std::string>{"Proceso finalizado"});
  form.close();
  EXPECT_EQ(e.Resultado(), 0);  // no hand-shake: nothing written
}

// Each converter's help is its own page in the start folder: "F1 Ayuda"
// opens it at its start, F1 at the section of the window's context; a
// missing page is said.
TEST(AyudaConvertidores, ElBotonYF1AbrenLaPaginaDelConvertidor) {
  // Runs the same check for both variants, each with its own help page named by variante.ayuda.
  for (const auto& variante : {converters::yedra::VarianteYedra(), converters::sauce::VarianteSauce()}) {
    SCOPED_TRACE(variante.ayuda);
    Entorno e;
    converters::InstalarAyuda(variante.ayuda);
    TMForm form(variante, {});
    // The page is not yet in the start folder, so the button only shows the unavailable message
    // with the page name and opens nothing.
    form.Button1->click();
    EXPECT_EQ(e.Mensajes(), std::vector<std::string>{"La ayuda no está disponible.\n" + variante.ayuda});
    EXPECT_TRUE(e.ui->helpTopics.empty());

    // CopiarAyuda returns the path of the copied page, which the recorded topics are compared
    // with.
    const std::string pagina = testsupport::CopiarAyuda(variante.ayuda, e.carpeta.path());
    form.Button1->click();
    // F1 pressed on the export button opens the same page at section 3, the window's context. The
    // next check confirms that section exists in the page.
    QTest::keyClick(form.BExportar, Qt::Key_F1);
    EXPECT_EQ(e.ui->helpTopics, (std::vector<std::string>{pagina, pagina + "#3"}));
    EXPECT_TRUE(testsupport::SeccionesAyuda(variante.ayuda).count("3"));
  }
  // Leaves no help handler behind for the tests that run after this one.
  platform::setHelpHandler({});
}

TEST(ConvertidorYedra, TomaLosNivelesDeLaTablaEntregada) {
  Entorno e;
  {
    // The administration's table in place of the empty one we ship.
    platform::DbfDatabase db(e.carpeta.path());
    // Adds a row to the empty NIVELCAN table in the start folder. The name goes in as CP-1252
    // because the DBF stores that code page.
    platform::DbfCursor niveles(db, "NIVELCAN");
    niveles.open();
    niveles.append();
    niveles.setInt("X_OFERTAMATRIG", 101);
    niveles.setText("NIVEL_ABREV", "ESO");
    niveles.setText("NIVEL", platform::utf8ToCp1252("Educación Secundaria"));
    niveles.post();
    niveles.close();
  }
  // Calls the export function directly, without a window; the tables land in the temp folder.
  ASSERT_TRUE(converters::yedra::ExportarYedra(kYedra, nullptr));
  const auto cursos = interchange::LeerTablaIntercambio(platform::vtempFolder(), "CURSOST");
  ASSERT_TRUE(cursos);
  ASSERT_EQ(cursos->filas.size(), 2u);
  // The first course takes the abbreviation ESO from the added row, and its ESTUD joins the course
  // text with the level name in brackets. The second course does not take it and keeps "Niv".
  EXPECT_EQ(cursos->filas[0].Texto("NIVEL"), "ESO");
  EXPECT_EQ(platform::cp1252ToUtf8(cursos->filas[0].Texto("ESTUD")), "1º ESO (Educación Secundaria)");
  EXPECT_EQ(cursos->filas[1].Texto("NIVEL"), "Niv");
  EXPECT_EQ(cursos->filas[1].Texto("ABREV"), "N2");
}

// Selects the given rows of the frame list and presses "Continuar"; an
// empty optional closes the dialog with its close box.
platform::ModalDriver Elegir(std::vector<std::optional<std::vector<int>>> respuestas, int* dialogos,
                             std::vector<QStringList>* listas = nullptr,
                             std::vector<QStringList>* tramos = nullptr) {
  // The lambda captures by value and is not mutable, so the queue lives behind a shared_ptr. That
  // lets each call pop its answer, and every copy of the driver shares the same queue.
  auto cola = std::make_shared<std::vector<std::optional<std::vector<int>>>>(std::move(respuestas));
  return [=](QDialog& d) {
    ++*dialogos;
    // ListBox2 lists the frames; ListBox1 lists the time slots of the frame shown.
    auto* lista = d.findChild<QListWidget*>("ListBox2");
    auto* horas = d.findChild<QListWidget*>("ListBox1");
    // The lists are recorded before any answer is given, so they show what the dialog offered.
    if (listas) {
      QStringList l;
      for (int i = 0; i < lista->count(); ++i) l << lista->item(i)->text();
      listas->push_back(l);
    }
    if (tramos) {
      QStringList l;
      for (int i = 0; i < horas->count(); ++i) l << horas->item(i)->text();
      tramos->push_back(l);
    }
    // An exhausted queue or an empty answer rejects the dialog. An empty answer is still popped,
    // so a later dialog takes the next one.
    if (cola->empty() || !cola->front()) {
      if (!cola->empty()) cola->erase(cola->begin());
      d.reject();
      return d.result();
    }
    // Rows are selected by index and Continuar is pressed. If the form refuses the choice, it
    // opens the dialog again and the next call takes the next answer.
    for (int fila : *cola->front()) lista->item(fila)->setSelected(true);
    cola->erase(cola->begin());
    d.findChild<QPushButton*>("BitBtnContinuar")->click();
    return d.result();
  };
}

TEST(ConvertidorSauce, DosMarcosElegidosTrasDosRechazos) {
  Entorno e;
  e.ui->files.push_back(kSauce);
  int dialogos = 0;
  std::vector<QStringList> listas, tramos;
  platform::ScopedModalDriver driver(
      Elegir({std::vector<int>{0, 1, 2}, std::vector<int>{}, std::vector<int>{0, 1}}, &dialogos, &listas, &tramos));
  TMForm form(converters::sauce::VarianteSauce(), {"exportar", "1"});
  Mostrar(form);
  EXPECT_EQ(dialogos, 3);
  // Frames are offered in the order JT, JM, JN.
  EXPECT_EQ(listas.at(0), (QStringList{"JT", "JM", "JN"}));
  // The slots of the frame shown first: order, label, start and end.
  EXPECT_EQ(tramos.at(0), (QStringList{"7-7ª-16:00-16:55", "8-8ª-16:55-17:50"}));
  const auto mensajes = e.Mensajes();
  ASSERT_EQ(mensajes.size(), 4u);
  // The message about the Proyecto activity comes first, ahead of the two refusals from the frame
  // dialog.
  EXPECT_EQ(mensajes[0].substr(0, 19), "La materia Proyecto");
  EXPECT_EQ(std::vector<std::string>(mensajes.begin() + 1, mensajes.end()),
            (std::vector<std::string>{
                              "Demasiados Marcos Horarios seleccionados.\r\nComo máximo puede "
                              "seleccionar 2 Marcos Horarios",
                              "Debe al menos seleccionar 1 Marco Horario.", "Proceso finalizado"}));
  EXPECT_EQ(e.Resultado(), 1);
  // The Sauce file dialog opens in the sauce subfolder of the temp folder.
  EXPECT_EQ(e.ui->fileDialogs.at(0).folder, platform::vtempFolder() + "/sauce");
  const auto tramosTabla = interchange::LeerTablaIntercambio(platform::vtempFolder(), "DIASHORAST");
  ASSERT_TRUE(tramosTabla);
  // Seven days of the two frames chosen; the third is not written.
  EXPECT_EQ(tramosTabla->filas.size(), 28u);
  // Rows 0 to 13 belong to the first frame and rows 14 to 27 to the second, which is numbered 1.
  EXPECT_EQ(tramosTabla->filas[14].Texto("MARCO"), "1");
}

TEST(ConvertidorSauce, CerrarElDialogoDeMarcosTerminaSinConvertir) {
  Entorno e;
  e.ui->files.push_back(kSauce);
  int dialogos = 0;
  platform::ScopedModalDriver driver(Elegir({std::nullopt}, &dialogos));
  TMForm form(converters::sauce::VarianteSauce(), {"exportar", "1"});
  Mostrar(form);
  EXPECT_EQ(dialogos, 1);
  // Closing the frame dialog adds no message of its own.
  EXPECT_EQ(e.Mensajes().size(), 1u);  // only the refused activity line
  // The export button stays enabled after the dialog is closed.
  EXPECT_FALSE(form.BExportar->isEnabled() == false);
  // No table is written when the frame choice is abandoned.
  EXPECT_FALSE(platform::findExistingNoCase(platform::vtempFolder(), "ASIGNOMT.DBF"));
  form.close();
  EXPECT_EQ(e.Resultado(), -1);
}

// Six frames are listed, one with a key of twelve characters, and two slots belong to frames A and
// B. The Yedra templates allow at most five frames.
TEST(PlantillasYedra, HastaCincoMarcosDeDiezCaracteres) {
  platform::ScopedRecordingUi ui;
  std::string xml = "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"JORNADAS_ESCOLARES\">";
  const char* claves[] = {"A", "B", "C", "D", "CLAVELARGA12", "F"};
  for (const char* c : claves)
    xml += std::string("<grupo_datos><dato>") + c + "</dato><dato>Nombre " + c +
           "</dato><dato>ini</dato><dato>fin</dato></grupo_datos>";
  xml += "</grupo_datos><grupo_datos seq=\"TRAMOS_HORARIOS\">"
         "<grupo_datos><dato>T1</dato><dato>1ª</dato><dato>480</dato><dato>535</dato><dato>A</dato></grupo_datos>"
         "<grupo_datos><dato>T2</dato><dato>2ª</dato><dato>535</dato><dato>590</dato><dato>B</dato></grupo_datos>"
         "</grupo_datos></BLOQUE_DATOS></SERVICIO>";
  converters::DocumentoXML doc;
  ASSERT_TRUE(doc.CargarTexto(xml, nullptr));
  int dialogos = 0;
  std::vector<QStringList> tramos;
  platform::ScopedModalDriver driver(
      Elegir({std::vector<int>{0, 1, 2, 3, 4, 5}, std::vector<int>{0, 1, 2, 3, 4}}, &dialogos, nullptr, &tramos));
  const auto elegidos = converters::ElegirMarcosConDialogo(doc, converters::PlantillasYedra(), nullptr);
  ASSERT_TRUE(elegidos);
  EXPECT_EQ(dialogos, 2);
  // The first frame shown is A, which owns only slot T1. Its slot shows just the label "1ª", not
  // the order-label-start-end form of the Sauce list.
  EXPECT_EQ(tramos.at(0), QStringList{"1ª"});
  // Each chosen key is padded or cut to ten characters, so "CLAVELARGA12" loses its last two.
  EXPECT_EQ(elegidos->claves, "A         B         C         D         CLAVELARGA");
  // listados counts the frames that were offered, all six, not the five chosen.
  EXPECT_EQ(elegidos->listados, 6);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(platform::cp1252ToUtf8(ui->boxes[0].text),
            "Demasiados Marcos Horarios seleccionados.\r\nComo máximo puede seleccionar 5 Marcos Horarios");
}

}  // namespace
