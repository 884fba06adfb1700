#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <cstring>
#include <memory>
#include <regex>
#include <set>
#include <map>
#include <fstream>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/main_form.h"
#include "platform/core/codepage.h"
#include "platform/core/ini_file.h"
#include "platform/core/ui_services.h"
#include "services/message_formats.h"
#include "services/translation.h"
#include "support/fifo_guard.h"
#include "support/temp_folder.h"

using namespace shell;
using testsupport::TempStartFolder;

namespace {

// A start folder with a language file of the given content, opened as the
// current language.
struct LanguageFixture {
  explicit LanguageFixture(const std::string& content, const char* idioma = "Castellano") {
    if (!content.empty()) dir.write(std::string(idioma) + ".IDI", content);
    FijarIdiomaActual(idioma);
    AbrirArchivoIdioma();
  }
  ~LanguageFixture() {
    CerrarArchivoIdioma();
    FijarIdiomaActual("Castellano");
  }
  TempStartFolder dir;
};

}  // namespace

TEST(TraducirTexto, LookupsAndTheirBuffers) {
  const std::string longValue(600, 'x');
  LanguageFixture lang("[OTROS]\r\n"
                       "sborrar=Delete\\nall\r\n"
                       "SVacio=\r\n"
                       "SLargo=" + longValue + "\r\n"
                       "[AsistenteEntrarDatos]\r\n"
                       "LTextoNomAsg=Subject names\r\n");
  char buffer[LongTextoMensaje];

  // Found (keys without regard to case): returned without conversion, the
  // buffer gets blank + line feed in place of backslash-n.
  EXPECT_EQ(TraducirTexto("SBorrar", "Borrar", buffer), "Delete\\nall");
  EXPECT_STREQ(buffer, "Delete \nall");

  // Missing and empty values give the default (converted to code page 1252).
  EXPECT_EQ(TraducirTexto("SNoEsta", "Atención", buffer), "Atenci\xF3n");
  EXPECT_STREQ(buffer, "Atenci\xF3n");
  EXPECT_EQ(TraducirTexto("SVacio", "Por defecto", buffer), "Por defecto");

  // A value longer than its buffer is cut to capacity - 1.
  char caption[LongTitulo];
  EXPECT_EQ(TraducirTexto("SLargo", "d", caption).size(), 600u);
  EXPECT_EQ(std::strlen(caption), LongTitulo - 1);
  EXPECT_EQ(TraducirTexto("SLargo", "d", buffer).size(), 600u);
  EXPECT_EQ(std::strlen(buffer), 499u);

  // The section variant reads the other form's section.
  EXPECT_EQ(TraducirTextoSeccion("asistenteentrardatos", "LTextoNomAsg", "Nombres", buffer),
            "Subject names");
  EXPECT_EQ(TraducirTextoSeccion("Otros", "LTextoNomAsg", "Nombres", buffer), "Nombres");
}

TEST(TraducirTexto, WithoutALanguageFileDefaultsAndLeavesTheBufferAlone) {
  TempStartFolder dir;
  CerrarArchivoIdioma();
  char buffer[20] = "untouched";
  EXPECT_EQ(TraducirTexto("SLunes", "Lunes", buffer), "Lunes");
  EXPECT_STREQ(buffer, "untouched");
  // The usual message step still fills TextoMensaje with the default.
  EXPECT_EQ(TextoDeMensaje("SQuitar", "Quitar\\nsesiones"), "Quitar \nsesiones");

  // A language whose file is missing behaves as a file without keys.
  FijarIdiomaActual("Klingon");
  AbrirArchivoIdioma();
  EXPECT_EQ(TraducirTexto("SLunes", "Lunes", buffer), "Lunes");
  EXPECT_STREQ(buffer, "Lunes");
  CerrarArchivoIdioma();
  FijarIdiomaActual("Castellano");
}

// A language file that is no file (a FIFO, a folder) or is larger than any
// language file is refused before it is read, with a message naming it,
// and the built-in texts serve; a FIFO does not keep the program waiting.
TEST(TraducirTexto, ALanguageFileThatIsNoFileOrTooLargeIsSaidAndTheDefaultsServe) {
  for (const char* kind : {"fifo", "folder", "large"}) {
    SCOPED_TRACE(kind);
    TempStartFolder dir;
    const std::string ruta = dir.file("Raro.IDI");
    std::unique_ptr<testsupport::FifoGuard> fifo;
    if (std::string(kind) == "fifo") fifo = std::make_unique<testsupport::FifoGuard>(ruta);
    if (std::string(kind) == "folder") std::filesystem::create_directory(ruta);
    if (std::string(kind) == "large") {
      dir.write("Raro.IDI", "[Otros]\r\nSLunes=Monday\r\n");
      std::filesystem::resize_file(ruta, platform::maxIniFileBytes + 1);
    }
    platform::ScopedRecordingUi ui;
    FijarIdiomaActual("Raro");
    AbrirArchivoIdioma();
    char buffer[20] = "";
    EXPECT_EQ(TraducirTexto("SLunes", "Lunes", buffer), "Lunes");
    if (fifo) {
      EXPECT_FALSE(fifo->released()) << "the language file was waited on";
    }
    ASSERT_EQ(ui->boxes.size(), 1u);
    const std::string text = platform::cp1252ToUtf8(ui->boxes[0].text);
    EXPECT_EQ(text.rfind(std::string(kind) == "large" ? "El archivo " + ruta + " es demasiado grande ("
                                                      : ruta + " no es un archivo",
                         0),
              0u)
        << text;
    CerrarArchivoIdioma();
    FijarIdiomaActual("Castellano");
  }
}

TEST(TraducirTexto, StandardWordsAndAFileWithoutOtros) {
  {
    LanguageFixture lang("[Otros]\r\nSAtencion=Attention\r\nSLunes=Monday\r\nSDomingo=Sunday\r\n", "English");
    CargarPalabrasEstandar();
    EXPECT_STREQ(TituloAtencion, "Attention");
    EXPECT_STREQ(TituloAdvertencia, "Advertencia");
    EXPECT_STREQ(NombresDias[0], "Monday");
    EXPECT_STREQ(NombresDias[2], "Miercoles");
    EXPECT_STREQ(NombresDias[6], "Sunday");
  }
  {
    LanguageFixture lang("[Menu]\r\nMainForm=Main\r\n");
    CargarPalabrasEstandar();
    EXPECT_STREQ(TituloAtencion, "Atenci\xF3n");
    EXPECT_STREQ(NombresDias[0], "Lunes");
  }
}

TEST(TraducirTexto, LanguageNameIsCutTo40Characters) {
  FijarIdiomaActual(std::string(45, 'L'));
  EXPECT_EQ(std::strlen(IdiomaActual), 40u);
  FijarIdiomaActual("Castellano");
}

TEST(FormatearTexto, TranslationsWithOtherPlaceholdersFallBackToTheDefault) {
  struct Case {
    const char* traducido;
    const char* defecto;
    std::vector<ArgumentoTexto> args;
    const char* esperado;
  } cases[] = {
      {"%d sessions of %s", "%d sesiones de %s", {3LL, std::string("1A")}, "3 sessions of 1A"},
      {"%s has %d", "%d sesiones de %s", {3LL, std::string("1A")}, "3 sesiones de 1A"},
      {"%s %s %s %s", "Grupo %s", {std::string("1A")}, "Grupo 1A"},
      {"%n%n", "Faltan %d", {5LL}, "Faltan 5"},
      {"100%% of %s", "Todo %s", {std::string("x")}, "100% of x"},
      {"%.1f h", "%.2f horas", {2.5}, "2.5 h"},
      {"no placeholders", "Sin marcas", {}, "no placeholders"},
      {"%s", "%s", {}, ""},
      // No width or precision beyond the default's: a language file must
      // not make a message gigabytes long or take seconds to fill.
      {"%5.1f h", "%.2f horas", {2.5}, "2.50 horas"},
      {"%.999999999f h", "%.2f horas", {2.5}, "2.50 horas"},
      {"%.7f h", "%f horas", {2.5}, "2.500000 horas"},
      {"%999999999s sessions", "%d sesiones", {3LL}, "3 sesiones"},
      {"group %999999999s", "Grupo %s", {std::string("1A")}, "Grupo 1A"},
      {"group %-12s|", "Grupo %-10s|", {std::string("1A")}, "Grupo 1A        |"},
      {"group %-8s|", "Grupo %-10s|", {std::string("1A")}, "group 1A      |"},
      {"%03d sessions", "%d sesiones", {3LL}, "3 sesiones"},
      {"%.3d sessions", "%d sesiones", {3LL}, "3 sesiones"},
      {"group %.1s", "Grupo %s", {std::string("1A")}, "group 1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatearTexto(c.traducido, c.defecto, c.args), c.esperado) << c.traducido;
    EXPECT_STREQ(TextoFormateado, c.esperado);
  }
}

TEST(FormatearTexto, MemoriaInsuficienteShowsTheTranslatedWarning) {
  LanguageFixture lang("[Otros]\r\nSMemoriaInsuf=OUT OF MEMORY \r\n");
  platform::ScopedRecordingUi rec;
  MemoriaInsuficiente("EN LEER 2");
  ASSERT_EQ(rec->boxes.size(), 1u);
  EXPECT_EQ(rec->boxes[0].text, "OUT OF MEMORY EN LEER 2");
  EXPECT_EQ(rec->boxes[0].caption, TituloAtencion);
  EXPECT_EQ(rec->boxes[0].icon, platform::MessageIcon::Exclamation);
}

TEST(SeccionFormulario, SectionsFromFormNames) {
  struct Case {
    const char* nombre;
    bool traduce;
    const char* seccion;
  } cases[] = {
      {"FormParaGen", true, "ParaGen"},
      {"FormCambioIdioma2", true, "CambioIdioma2"},
      {"MarcoDatos", true, "Datos"},
      {"MarcoSoluc", true, "Soluciones"},
      {"MarcoSoluc_3", true, "Soluciones"},
      {"FormInfoSesion_12", true, "InfoSesion"},
      {"MainForm", true, "Menu"},
      {"Form", true, ""},
      {"formParaGen", true, "formParaGen"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    std::string s;
    EXPECT_EQ(SeccionFormulario(c.nombre, s), c.traduce) << c.nombre;
    EXPECT_EQ(s, c.seccion) << c.nombre;
  }
}

TEST(TraducirFormulario, TranslatesCaptionsByComponentName) {
  LanguageFixture lang(
      "[ParaGen]\r\n"
      "FormParaGen=General parameters\r\n"
      "LDias=Days\r\n"
      "BAceptar=OK\r\n"
      "BAyuda=Help\r\n"
      "CBMedias=Half hours\r\n"
      "RGMarcos=Time frames\r\n"
      "RBUno=One\r\n"
      "MArchivo=File\r\n"
      "MAbrir=Open\r\n"
      "TSGeneral=General\r\n"
      "Rejilla=Grid\r\n"
      "EVacia=\r\n"
      "=nameless\r\n");
  QWidget form;
  form.setObjectName("FormParaGen_2");
  form.setWindowTitle("Parámetros generales");
  auto* dias = new QLabel("Días", &form);
  dias->setObjectName("LDias");
  auto* aceptar = new QPushButton("Aceptar", &form);
  aceptar->setObjectName("BAceptar");
  aceptar->setToolTip("Acepta los datos");
  auto* ayuda = new QPushButton("Ayuda", &form);
  ayuda->setObjectName("BAyuda");
  auto* medias = new QCheckBox("Medias horas", &form);
  medias->setObjectName("CBMedias");
  auto* marcos = new QGroupBox("Marcos horarios", &form);
  marcos->setObjectName("RGMarcos");
  auto* uno = new QRadioButton("Uno", marcos);
  uno->setObjectName("RBUno");
  auto* itemSinNombre = new QRadioButton("Dos", marcos);  // a radio group's item: no name
  auto* sinNombre = new QLabel("Sin nombre", &form);
  auto* vacia = new QLabel("Texto", &form);
  vacia->setObjectName("EVacia");
  auto* menuBar = new QMenuBar(&form);
  auto* archivo = menuBar->addMenu("Archivo");
  archivo->setObjectName("MArchivo");
  QAction* abrir = archivo->addAction("Abrir");
  abrir->setObjectName("MAbrir");
  auto* tabs = new QTabWidget(&form);
  auto* general = new QWidget;
  general->setObjectName("TSGeneral");
  tabs->addTab(general, "General (es)");
  auto* rejilla = new QTableWidget(1, 1, &form);
  rejilla->setObjectName("Rejilla");
  rejilla->setHorizontalHeaderLabels({"Título"});

  TMainForm::TraducirFormulario(&form);

  EXPECT_EQ(form.windowTitle(), "Parámetros generales");  // key is the Name with its suffix
  EXPECT_EQ(dias->text(), "Days");
  EXPECT_EQ(aceptar->text(), "OK");
  EXPECT_EQ(aceptar->toolTip(), "Acepta los datos");  // hints are never replaced
  EXPECT_EQ(ayuda->text(), "Help");
  EXPECT_EQ(medias->text(), "Half hours");
  EXPECT_EQ(marcos->title(), "Time frames");
  EXPECT_EQ(uno->text(), "One");
  EXPECT_EQ(itemSinNombre->text(), "Dos");
  EXPECT_EQ(sinNombre->text(), "Sin nombre");  // empty Name: never translated
  EXPECT_EQ(vacia->text(), "");                // present and empty: emptied
  EXPECT_EQ(archivo->title(), "File");
  EXPECT_EQ(abrir->text(), "Open");
  EXPECT_EQ(tabs->tabText(0), "General");
  EXPECT_EQ(rejilla->horizontalHeaderItem(0)->text(), "Título");  // grids keep their texts

  // The form caption is keyed by the form's own Name.
  form.setObjectName("FormParaGen");
  TMainForm::TraducirFormulario(&form);
  EXPECT_EQ(form.windowTitle(), "General parameters");
}

TEST(TraducirFormulario, AMissingFileOrANamelessFormKeepsTheDesignTexts) {
  LanguageFixture lang("");
  QWidget form;
  form.setObjectName("FormAcerca");
  form.setWindowTitle("Acerca de");
  auto* l = new QLabel("Versión", &form);
  l->setObjectName("LVersion");
  TMainForm::TraducirFormulario(&form);
  EXPECT_EQ(form.windowTitle(), "Acerca de");
  EXPECT_EQ(l->text(), "Versión");

  lang.dir.write("Castellano.IDI", "[]\r\nLVersion=Version\r\n");
  QWidget sinNombre;
  auto* l2 = new QLabel("Versión", &sinNombre);
  l2->setObjectName("LVersion");
  TMainForm::TraducirFormulario(&sinNombre);
  EXPECT_EQ(l2->text(), "Versión");
}

namespace {

// Every message whose built-in text holds a placeholder is in the table the
// language dialog checks translations against, with the same placeholders:
// the sources are read for a key followed by its text (or by a variable
// set to it earlier in the file).
TEST(FormatosMensajes, TheTableHoldsEveryMessageWithPlaceholders) {
  const std::string literal = R"("(?:[^"\\\n]|\\.)*")";
  const std::regex junto("\"(S[A-Za-z0-9_]+)\"\\s*,\\s*((?:" + literal + "\\s*)+)");
  const std::regex variable("\"(S[A-Za-z0-9_]+)\"\\s*,\\s*([A-Za-z_]\\w*)\\s*[,)]");
  const std::regex trozo(literal);
  auto texto = [&](const std::string& literales) {
    std::string t;
    for (std::sregex_iterator it(literales.begin(), literales.end(), trozo), fin; it != fin; ++it)
      t += it->str().substr(1, it->str().size() - 2);
    return t;
  };
  std::map<std::string, std::string> fuentes;  // key -> a built-in text with placeholders
  std::set<std::string> claves;                // every key met
  for (const char* carpeta : {"model", "generation", "shell", "database", "dataentry", "views", "editors", "printing",
                              "interchange", "converters", "services", "platform", "app"}) {
    const std::filesystem::path raiz = std::filesystem::path(TESALUMA_SOURCE_DIR) / carpeta;
    if (!std::filesystem::exists(raiz)) continue;
    for (const auto& e : std::filesystem::recursive_directory_iterator(raiz)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream f(e.path(), std::ios::binary);
      const std::string fuente((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      auto anotar = [&](const std::string& clave, const std::string& valor) {
        claves.insert(clave);
        if (valor.find('%') != std::string::npos) fuentes.emplace(clave, valor);
      };
      for (std::sregex_iterator it(fuente.begin(), fuente.end(), junto), fin; it != fin; ++it)
        anotar((*it)[1].str(), texto((*it)[2].str()));
      for (std::sregex_iterator it(fuente.begin(), fuente.end(), variable), fin; it != fin; ++it) {
        claves.insert((*it)[1].str());
        // The variable is set a few lines before its use.
        const std::regex asignacion("\\b" + (*it)[2].str() + "\\s*=\\s*((?:" + literal + "\\s*)+)");
        const size_t desde = static_cast<size_t>(std::max<std::ptrdiff_t>(0, it->position() - 3000));
        const std::string antes = fuente.substr(desde, static_cast<size_t>(it->position()) - desde);
        std::string valor;
        for (std::sregex_iterator a(antes.begin(), antes.end(), asignacion), fin2; a != fin2; ++a)
          valor = texto((*a)[1].str());
        anotar((*it)[1].str(), valor);
      }
    }
  }
  size_t conMarcas = 0;
  for (const auto& [clave, defecto] : fuentes) {
    if (defecto.find('%') == std::string::npos) continue;
    ++conMarcas;
    const char* tabla = FormatoMensaje(clave);
    EXPECT_NE(tabla, nullptr) << "services/message_formats.cpp lacks {\"" << clave << "\", \"" << defecto << "\"}";
    if (!tabla) continue;
    // The same placeholders both ways (escapes of the sources left as
    // written: they hold no placeholder).
    EXPECT_TRUE(TraduccionAdmitida(platform::utf8ToCp1252(defecto), tabla) &&
                TraduccionAdmitida(platform::utf8ToCp1252(tabla), defecto.c_str()))
        << clave << ": \"" << defecto << "\" against \"" << tabla << "\"";
  }
  EXPECT_GT(conMarcas, 100u);
  // And nothing in the table that the sources no longer have.
  for (const auto& [clave, defecto] : FormatosMensajes()) EXPECT_TRUE(fuentes.count(clave)) << clave;
  EXPECT_GE(claves.size(), fuentes.size());
}

}  // namespace
