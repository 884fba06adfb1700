// The document is its two files, the .DAT and the .CFG beside it, and only
// a save of the document writes them: a saved document opened in the real
// program (the data-entry frame, the solution views, printing and
// generation plugged in as the program does). Every copy (the autosave, a
// saved state, the backup a generation run leaves, a copy under another
// name) writes its own pair and comes back with its settings; the cell
// designer and a language change write no file of the document; a
// document never saved is saved through "Salvar horario como". The copies
// a run that did not end normally left keep their work until the user
// opens them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/language_form.h"
#include "app/main_form.h"
#include "database/core/working_tables.h"
#include "generation/engine/run_loops.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "printing/cell_designer_form.h"
#include "services/translation.h"
#include "shell/core/autosave.h"
#include "shell/core/autosave_runs.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "shell/states_form.h"
#include "support/main_window_fixture.h"
#include "support/temp_folder.h"
#include "support/user_changes.h"
#include "support/write_faults.h"
#include "views/solution_view.h"
#include "views/view_services.h"

namespace {

// Hour 1's length in frame 0, as the period table shows it.
std::string DuracionPrimeraHora() {
  const model::TFranjaMarco& f = model::FranjasMarco[0][0];
  return std::string(f.Duracion.Texto, f.Duracion.Longitud);
}
void FijarDuracionPrimeraHora(const char* minutos) {
  model::TFranjaMarco& f = model::FranjasMarco[0][0];
  std::memset(f.Duracion.Texto, 0, sizeof f.Duracion.Texto);
  std::memcpy(f.Duracion.Texto, minutos, std::strlen(minutos));
  f.Duracion.Longitud = static_cast<uint8_t>(std::strlen(minutos));
}

// A file as it stands on disk: its bytes and which file it is (an atomic
// write makes a new one even with the same bytes).
struct EnDisco {
  std::optional<std::string> bytes;
  std::optional<platform::FileStamp> sello;
  bool operator==(const EnDisco&) const = default;
};
EnDisco Leer(const std::string& ruta) { return {platform::readWholeFile(ruta), platform::fileStamp(ruta)}; }

// The documents and settings files of a folder (.DAT and .CFG in any case,
// the program's own TESALUMA.CFG aside) as they stand.
std::map<std::string, EnDisco> DocumentosEnCarpeta(const std::string& carpeta) {
  std::map<std::string, EnDisco> archivos;
  for (const auto& e : std::filesystem::directory_iterator(carpeta)) {
    const std::string nombre = e.path().filename().string();
    const std::string ext = nombre.size() > 4 ? nombre.substr(nombre.size() - 4) : "";
    if ((platform::sameNameNoCase(ext, ".DAT") || platform::sameNameNoCase(ext, ".CFG")) &&
        !platform::sameNameNoCase(nombre, "TESALUMA.CFG"))
      archivos[e.path().string()] = Leer(e.path().string());
  }
  return archivos;
}

// The files that differ between two looks at a folder: changed, new or gone.
std::vector<std::string> Cambiados(const std::map<std::string, EnDisco>& antes,
                                   const std::map<std::string, EnDisco>& despues) {
  std::vector<std::string> v;
  for (const auto& [ruta, e] : despues)
    if (!antes.count(ruta) || !(antes.at(ruta) == e)) v.push_back(ruta);
  for (const auto& [ruta, e] : antes)
    if (!despues.count(ruta)) v.push_back(ruta);
  std::sort(v.begin(), v.end());
  return v;
}

class DocumentCopiesTest : public ::testing::Test {
 public:
  void SetUp() override {
    programa.PlugIn(true);
    ventana = programa.Start();
    ASSERT_NE(ventana, nullptr);
    testsupport::AutosaveOnTestClock(*ventana, &now);
  }
  void TearDown() override {
    programa.Stop();
    shell::CerrarArchivoIdioma();
    shell::FijarIdiomaActual("Castellano");
  }

  // The school of the user changes saved as x.DAT and opened in the
  // program, with its docked solution view.
  void AbrirGuardado() {
    testsupport::UserChangesSchool();
    ruta = dir.file("x.DAT");
    ASSERT_NO_FATAL_FAILURE(testsupport::SaveAndOpen(*ventana, ui, ruta));
    ventana->RelojRespaldo->Iniciar();
    dat = Leer(ruta);
    cfg = Leer(shell::RutaConfiguracionDocumento(ruta));
    ASSERT_TRUE(dat.bytes && cfg.bytes);
  }
  void Abrir(const std::string& r) {
    ui->files.push_back(r);
    ventana->FileOpen();
  }
  // The document's two files are still what its last save wrote, untouched.
  void ExpectLastSave(const char* despues) {
    EXPECT_TRUE(Leer(ruta) == dat) << "the document was written by " << despues;
    EXPECT_TRUE(Leer(shell::RutaConfiguracionDocumento(ruta)) == cfg)
        << "the document's settings file was written by " << despues;
  }
  void Intervalo() {
    now += 61;
    ventana->AplicacionInactiva();
  }

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
  int64_t now = 1'000'000;
  std::string ruta;
  EnDisco dat, cfg;
};

// Each copy is made after hour 1's length went from 60 to 55 minutes and
// the data's comment changed, neither saved; then the length changes again.
// The document's files stay as saved; the copy has its settings file beside
// it, and read back as the user gets it back ("Recuperar", or opening the
// crash copy) it holds the document and its settings as they were when it
// was made.
TEST_F(DocumentCopiesTest, EveryCopyWritesItsOwnSettingsAndComesBackWithThem) {
  struct Copia {
    const char* nombre;
    std::function<std::string(DocumentCopiesTest&)> hacer;  // the copy's path
    std::function<void(DocumentCopiesTest&, const std::string&)> recuperar;
  };
  const auto abrir = [](DocumentCopiesTest& t, const std::string& copia) {
    t.ui->answers = {platform::Answer::No};  // the changes after the copy are not saved
    t.Abrir(copia);
  };
  const Copia copias[] = {
      {"the autosave",
       [](DocumentCopiesTest& t) {
         t.Intervalo();
         return shell::RutaRespaldo();
       },
       abrir},
      {"the backup of a generation run",
       [](DocumentCopiesTest&) {
         generation::GuardarCopiaRespaldo();
         return shell::RutaRespaldo();
       },
       abrir},
      {"a saved state",
       [](DocumentCopiesTest& t) {
         t.ventana->MSalvarestadoactualClick();
         return shell::RutaEstado(1);
       },
       [](DocumentCopiesTest& t, const std::string&) {
         t.ui->answers = {platform::Answer::No};
         EXPECT_TRUE(t.ventana->RecuperarEstado(1));
       }},
      {"a copy under another name",
       [](DocumentCopiesTest& t) {
         const std::string copia = t.dir.file("copia.DAT");
         EXPECT_EQ(shell::GuardarHorario(copia.c_str()), 1);
         return copia;
       },
       abrir},
  };
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());
  for (const Copia& c : copias) {
    SCOPED_TRACE(c.nombre);
    FijarDuracionPrimeraHora("55");
    testsupport::ChangeData();
    ASSERT_TRUE(shell::CambiosSinGuardar());
    const std::string documento = shell::ImagenModelo(), ajustes = shell::ImagenConfiguracionComparacion();

    const std::string copia = c.hacer(*this);
    ExpectLastSave(c.nombre);
    EXPECT_TRUE(platform::fileExists(copia));
    const std::string ajustesCopia = shell::RutaConfiguracionDocumento(copia);
    EXPECT_NE(ajustesCopia, shell::RutaConfiguracionDocumento(ruta));
    EXPECT_TRUE(platform::fileExists(ajustesCopia)) << ajustesCopia;
    EXPECT_TRUE(shell::CambiosSinGuardar()) << "a copy is no save";

    FijarDuracionPrimeraHora("45");
    c.recuperar(*this, copia);
    EXPECT_EQ(shell::ArchivoActual, copia);
    EXPECT_EQ(DuracionPrimeraHora(), "55");
    EXPECT_TRUE(shell::ImagenModelo() == documento) << "the copy read back is not the document it copied";
    EXPECT_TRUE(shell::ImagenConfiguracionComparacion() == ajustes) << "the copy came back with other settings";
    ExpectLastSave("reading the copy back");

    // The document itself still reads as it was saved (the autosave's
    // copy opened is a document not yet saved under a name of the user's).
    ui->answers = {platform::Answer::No};
    Abrir(ruta);
    ASSERT_EQ(shell::ArchivoActual, ruta);
    EXPECT_EQ(DuracionPrimeraHora(), "60");
    EXPECT_FALSE(shell::CambiosSinGuardar());
    ::unlink(copia.c_str());
    ::unlink(ajustesCopia.c_str());
  }
}

// A state written before states had settings of their own reads its
// document's, as it always did; deleting a state deletes its settings file
// and never the document's.
TEST_F(DocumentCopiesTest, AStateWithoutSettingsOfItsOwnReadsItsDocumentsAndDeletingOneTakesItsOwn) {
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());
  FijarDuracionPrimeraHora("50");
  ventana->MSalvarDatosClick();
  dat = Leer(ruta);
  cfg = Leer(shell::RutaConfiguracionDocumento(ruta));
  ASSERT_TRUE(platform::writeFileAtomically(dir.file("x.V01"), *dat.bytes));
  EXPECT_TRUE(ventana->RecuperarEstado(1));
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.V01"));
  EXPECT_EQ(DuracionPrimeraHora(), "50");

  Abrir(ruta);
  FijarDuracionPrimeraHora("55");
  ventana->MSalvarestadoactualClick();
  ASSERT_TRUE(platform::fileExists(dir.file("x.C02")));
  shell::BorrarEstados(-1);
  EXPECT_FALSE(platform::fileExists(dir.file("x.V01")));
  EXPECT_FALSE(platform::fileExists(dir.file("x.V02")));
  EXPECT_FALSE(platform::fileExists(dir.file("x.C02")));
  ExpectLastSave("deleting the states");
}

// A state and a document named like it never share a settings file: the
// state x.V01 has x.C01, the document x.V01.DAT has x.V01.CFG. Saving and
// deleting the state leaves that document's settings file alone, saving
// the document as "x.V01" leaves the state's, and a state saved when its
// settings were x.V01.CFG still comes back with them and takes them along
// when deleted.
TEST_F(DocumentCopiesTest, AStateAndADocumentNamedLikeItNeverShareASettingsFile) {
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());
  // Another document beside x.DAT, named like its first state.
  dir.write("x.V01.DAT", "OTRO DOCUMENTO");
  dir.write("x.V01.CFG", "SUS AJUSTES");
  FijarDuracionPrimeraHora("55");
  ventana->MSalvarestadoactualClick();
  ASSERT_TRUE(platform::fileExists(dir.file("x.V01")));
  EXPECT_TRUE(dir.read("x.V01.CFG") == "SUS AJUSTES") << "the state wrote the other document's settings";
  ui->answers = {platform::Answer::No};
  ASSERT_TRUE(ventana->RecuperarEstado(1));
  EXPECT_EQ(DuracionPrimeraHora(), "55");
  Abrir(ruta);
  ASSERT_EQ(shell::ArchivoActual, ruta);
  shell::BorrarEstados(1);
  EXPECT_FALSE(platform::fileExists(dir.file("x.V01")));
  EXPECT_TRUE(dir.read("x.V01.CFG") == "SUS AJUSTES") << "deleting the state deleted the other document's settings";

  // The document saved as "x.V01" while its state 1 is there.
  std::filesystem::remove(dir.file("x.V01.DAT"));
  std::filesystem::remove(dir.file("x.V01.CFG"));
  FijarDuracionPrimeraHora("50");
  ventana->MSalvarestadoactualClick();
  FijarDuracionPrimeraHora("40");
  ui->files = {dir.file("x.V01")};
  ventana->MSalvarDatosComoClick();
  ASSERT_EQ(shell::ArchivoActual, dir.file("x.V01.DAT"));
  EXPECT_EQ(shell::RutaConfiguracionDocumento(shell::ArchivoActual), dir.file("x.V01.CFG"));
  Abrir(ruta);
  ASSERT_TRUE(ventana->RecuperarEstado(1));
  EXPECT_EQ(DuracionPrimeraHora(), "50") << "the save as x.V01 wrote the state's settings";

  // A state whose settings were saved as x.V02.CFG.
  Abrir(ruta);
  FijarDuracionPrimeraHora("45");
  ventana->MSalvarestadoactualClick();
  std::filesystem::rename(dir.file("x.C02"), dir.file("x.V02.CFG"));
  ui->answers = {platform::Answer::No};
  ASSERT_TRUE(ventana->RecuperarEstado(2));
  EXPECT_EQ(DuracionPrimeraHora(), "45");
  Abrir(ruta);
  shell::BorrarEstados(-1);
  for (const char* f : {"x.V01", "x.C01", "x.V02", "x.V02.CFG"})
    EXPECT_FALSE(platform::fileExists(dir.file(f))) << f;
  EXPECT_TRUE(platform::fileExists(dir.file("x.V01.CFG"))) << "the document x.V01.DAT's settings file";
  ExpectLastSave("the states saved and deleted");
}

// Two documents whose names differ only in the case of the extension, x.DAT
// and x.dat, are two documents with a settings file each: x.CFG and x.cfg.
// Opening one gives its own settings, saving it writes its own and leaves
// the other's. What earlier versions left keeps working: x.dat alone beside
// the x.CFG they wrote for it reads and writes that file; x.DAT and x.dat
// that shared x.CFG both still read it, and the one without it saves its
// own from then on.
TEST_F(DocumentCopiesTest, EachOfTwoDocumentsNamedAlikeButForCaseHasItsOwnSettings) {
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());  // x.DAT, hour 1 of 60 minutes, with x.CFG
  const std::string mayus = dir.file("x.DAT"), minus = dir.file("x.dat");
  const struct {
    const char* nombre;
    std::vector<std::string> ajustes;  // the settings files there, of x.DAT first: 60, 55
    const char* leeMinus;              // what x.dat reads
    const char* escribeMinus;          // the settings file a save of x.dat writes
    bool hayMayus;                     // x.DAT is there
  } casos[] = {
      {"each with its own", {"x.CFG", "x.cfg"}, "55", "x.cfg", true},
      {"x.dat alone with the x.CFG an earlier version wrote", {"", "x.CFG"}, "55", "x.CFG", false},
      {"both sharing x.CFG, as earlier versions left them", {"x.CFG"}, "60", "x.cfg", true},
  };
  // The files of each document, written by the program (hours of 60 and
  // 55 minutes).
  FijarDuracionPrimeraHora("55");
  ventana->MSalvarDatosClick();
  const std::string dat55 = dir.read("x.DAT"), cfg55 = dir.read("x.CFG");
  FijarDuracionPrimeraHora("60");
  ventana->MSalvarDatosClick();
  const std::string dat60 = dir.read("x.DAT"), cfg60 = dir.read("x.CFG");
  // Another document open while the files of x are laid out.
  ui->files = {dir.file("otro")};
  ventana->MSalvarDatosComoClick();
  ASSERT_EQ(shell::ArchivoActual, dir.file("otro.DAT"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    for (const char* f : {"x.DAT", "x.dat", "x.CFG", "x.cfg"}) std::filesystem::remove(dir.file(f));
    if (c.hayMayus) dir.write("x.DAT", dat60);
    dir.write("x.dat", dat55);
    const std::string bytes[] = {cfg60, cfg55};
    for (size_t i = 0; i < c.ajustes.size(); ++i)
      if (!c.ajustes[i].empty()) dir.write(c.ajustes[i], bytes[i]);
    const auto antes = DocumentosEnCarpeta(dir.path());

    ui->answers = {platform::Answer::No};
    Abrir(minus);
    ASSERT_EQ(shell::ArchivoActual, minus);
    EXPECT_EQ(DuracionPrimeraHora(), c.leeMinus);
    FijarDuracionPrimeraHora("50");
    ventana->MSalvarDatosClick();
    EXPECT_EQ(Cambiados(antes, DocumentosEnCarpeta(dir.path())),
              (std::vector<std::string>{dir.file(c.escribeMinus), minus}));
    if (c.hayMayus) {
      Abrir(mayus);
      ASSERT_EQ(shell::ArchivoActual, mayus);
      EXPECT_EQ(DuracionPrimeraHora(), "60") << "x.DAT read x.dat's settings";
    }
    Abrir(minus);
    EXPECT_EQ(DuracionPrimeraHora(), "50");
  }
}

// x.DAT and x.dat have their own states too, the V in the case of the
// extension (x.V01, x.v02): neither lists, recovers nor deletes the
// other's, and a number is taken by neither while the other's state of it
// is there. x.dat alone keeps the states an earlier version wrote for it
// (x.V01), and recovers and deletes them.
TEST_F(DocumentCopiesTest, EachOfTwoDocumentsNamedAlikeButForCaseHasItsOwnStates) {
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());  // x.DAT
  const std::string mayus = dir.file("x.DAT"), minus = dir.file("x.dat");
  FijarDuracionPrimeraHora("55");
  ventana->MSalvarestadoactualClick();
  ASSERT_EQ(shell::EstadosExistentes(), std::vector<int>{1});
  ASSERT_TRUE(platform::fileExists(dir.file("x.V01")));
  const std::string estadoMayus = dir.read("x.V01"), ajustesMayus = dir.read("x.C01");
  dir.write("x.dat", dir.read("x.DAT"));
  dir.write("x.cfg", dir.read("x.CFG"));
  ui->answers = {platform::Answer::No};
  Abrir(minus);
  ASSERT_EQ(shell::ArchivoActual, minus);

  EXPECT_TRUE(shell::EstadosExistentes().empty()) << "x.dat lists x.DAT's states";
  FijarDuracionPrimeraHora("45");
  ventana->MSalvarestadoactualClick();
  EXPECT_EQ(shell::EstadosExistentes(), std::vector<int>{2});
  EXPECT_TRUE(platform::fileExists(dir.file("x.v02")) && platform::fileExists(dir.file("x.c02")));
  ui->answers = {platform::Answer::No};
  EXPECT_FALSE(ventana->RecuperarEstado(1)) << "x.dat recovered x.DAT's state";
  ui->answers = {platform::Answer::Yes};
  shell::TFormEstados(ventana).BBorrartodosClick();
  EXPECT_FALSE(platform::fileExists(dir.file("x.v02")));
  EXPECT_TRUE(dir.read("x.V01") == estadoMayus && dir.read("x.C01") == ajustesMayus)
      << "x.dat's Borrar todos took x.DAT's state";
  ui->answers = {platform::Answer::No};
  Abrir(mayus);
  ASSERT_EQ(shell::ArchivoActual, mayus);
  EXPECT_EQ(shell::EstadosExistentes(), std::vector<int>{1});
  ASSERT_TRUE(ventana->RecuperarEstado(1));
  EXPECT_EQ(DuracionPrimeraHora(), "55");

  // x.dat alone beside the state an earlier version wrote for it.
  Abrir(minus);
  ASSERT_EQ(shell::ArchivoActual, minus);
  std::filesystem::remove(mayus);
  std::filesystem::remove(dir.file("x.CFG"));
  EXPECT_EQ(shell::EstadosExistentes(), std::vector<int>{1});
  ASSERT_TRUE(ventana->RecuperarEstado(1));
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.V01"));
  EXPECT_EQ(DuracionPrimeraHora(), "55");
  ventana->MSalvarestadoactualClick();
  EXPECT_TRUE(platform::fileExists(dir.file("x.v02"))) << "a state of x.dat's is spelled as x.dat's are";
  Abrir(minus);
  std::vector<int> estados = shell::EstadosExistentes();
  std::sort(estados.begin(), estados.end());
  EXPECT_EQ(estados, (std::vector<int>{1, 2}));
  ui->answers = {platform::Answer::Yes};
  shell::TFormEstados(ventana).BBorrartodosClick();
  for (const char* f : {"x.V01", "x.C01", "x.v02", "x.c02"})
    EXPECT_FALSE(platform::fileExists(dir.file(f))) << f;
}

// Two documents whose extensions differ in the case of any letter (x.DAT
// and x.Dat, x.dat and x.dAT, x.DaT and x.DAt) have their own states too:
// the second lists none of the first's state, cannot recover it, saves
// its own, and its "Borrar todos" deletes that one only; every file of the
// first's is as it was, and the first still recovers its state.
TEST_F(DocumentCopiesTest, DocumentsWhoseExtensionsDifferInTheCaseOfAnyLetterHaveTheirOwnStates) {
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());
  const std::string documento = dir.read("x.DAT"), ajustes = dir.read("x.CFG");
  const struct {
    const char *raiz, *primero, *segundo;
  } casos[] = {{"a", ".DAT", ".Dat"}, {"b", ".dat", ".dAT"}, {"c", ".DaT", ".DAt"}};
  for (const auto& c : casos) {
    const std::string primero = dir.file(std::string(c.raiz) + c.primero);
    const std::string segundo = dir.file(std::string(c.raiz) + c.segundo);
    SCOPED_TRACE(platform::fileNameOf(segundo) + " beside " + platform::fileNameOf(primero));
    // The files of the name, with their bytes.
    auto delNombre = [&] {
      std::map<std::string, std::string> archivos;
      for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind(std::string(c.raiz) + ".", 0) == 0)
          archivos[e.path().string()] = platform::readWholeFile(e.path().string()).value_or("");
      return archivos;
    };
    auto escribir = [&](const std::string& d) {
      dir.write(platform::fileNameOf(d), documento);
      dir.write(platform::fileNameOf(shell::RutaConfiguracionDocumento(d)), ajustes);
    };
    escribir(primero);
    ui->answers = {platform::Answer::No};
    Abrir(primero);
    ASSERT_EQ(shell::ArchivoActual, primero);
    FijarDuracionPrimeraHora("55");
    ventana->MSalvarestadoactualClick();
    ASSERT_EQ(shell::EstadosExistentes(), std::vector<int>{1});
    const std::map<std::string, std::string> suyos = delNombre();
    escribir(segundo);

    ui->answers = {platform::Answer::No};
    Abrir(segundo);
    ASSERT_EQ(shell::ArchivoActual, segundo);
    EXPECT_TRUE(shell::EstadosExistentes().empty()) << "lists the other's state";
    ui->answers = {platform::Answer::No};
    EXPECT_FALSE(ventana->RecuperarEstado(1)) << "recovered the other's state";
    FijarDuracionPrimeraHora("45");
    ventana->MSalvarestadoactualClick();
    EXPECT_EQ(shell::EstadosExistentes(), std::vector<int>{2});
    ui->answers = {platform::Answer::Yes};
    shell::TFormEstados(ventana).BBorrartodosClick();
    EXPECT_TRUE(shell::EstadosExistentes().empty());
    // Nothing of the first's changed, and nothing of the second's is left
    // but its document and settings.
    std::map<std::string, std::string> despues = delNombre();
    despues.erase(segundo);
    despues.erase(shell::RutaConfiguracionDocumento(segundo));
    EXPECT_TRUE(despues == suyos) << "Borrar todos of " << segundo << " changed the files of " << primero;

    ui->answers = {platform::Answer::No};
    Abrir(primero);
    ASSERT_EQ(shell::ArchivoActual, primero);
    EXPECT_EQ(shell::EstadosExistentes(), std::vector<int>{1});
    ui->answers = {platform::Answer::No};
    ASSERT_TRUE(ventana->RecuperarEstado(1));
    EXPECT_EQ(DuracionPrimeraHora(), "55");
  }
}

// "Configurar celda" answered Cancelar writes nothing and changes nothing;
// its OK is a change of the document's settings like any other: not
// written at once, asked about when leaving, kept by the autosave's copy
// and written by "Sí". A period length changed before it stays unsaved.
TEST_F(DocumentCopiesTest, TheCellDesignerWritesNoFileItsOkIsAChangeToSave) {
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());
  views::TMarcoSoluc* vista = views::VistaActual();
  ASSERT_NE(vista, nullptr);
  vista->PageControl->setCurrentWidget(vista->TabGrupo);
  QApplication::processEvents();
  ASSERT_NE(vista->ConfigActual, nullptr);
  shell::TConfigVista& config = *vista->ConfigActual;
  const int lineas = config.LineasCelda;
  auto disenar = [&](bool aceptar) {
    int vistos = 0;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto* f = qobject_cast<printing::TFormConfCelda*>(&d);
      if (!f) return d.result();
      ++vistos;
      f->SpinNLin->setValue(lineas == 1 ? 2 : 1);
      (aceptar ? f->BOK : f->BCancelar)->click();
      return d.result();
    });
    ventana->SpeedButtonConfCeldaClick();
    EXPECT_EQ(vistos, 1);
  };

  disenar(false);
  EXPECT_EQ(config.LineasCelda, lineas);
  EXPECT_FALSE(shell::CambiosSinGuardar());
  ExpectLastSave("Configurar celda answered Cancelar");
  FijarDuracionPrimeraHora("55");
  disenar(false);
  ExpectLastSave("Configurar celda answered Cancelar with a change unsaved");
  FijarDuracionPrimeraHora("60");
  ASSERT_FALSE(shell::CambiosSinGuardar());

  disenar(true);
  const int nuevas = config.LineasCelda;
  EXPECT_NE(nuevas, lineas);
  ExpectLastSave("Configurar celda answered OK");
  EXPECT_TRUE(shell::CambiosSinGuardar());
  Intervalo();
  ExpectLastSave("the autosave");
  ASSERT_TRUE(platform::fileExists(shell::RutaConfiguracionDocumento(shell::RutaRespaldo())));

  // Leaving asks; "Sí" writes the new layout beside the document.
  ui->boxes.clear();
  ui->answers = {platform::Answer::Yes};
  EXPECT_TRUE(ventana->close());
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("ha sido modificado"), std::string::npos) << ui->boxes[0].text;
  config.LineasCelda = lineas;
  shell::LeerConfiguracion(2);
  EXPECT_EQ(config.LineasCelda, nuevas);
}

// Leaving the language dialog writes the program's own settings file (the
// language holds at the next start), never the open document's.
TEST_F(DocumentCopiesTest, ALanguageChangeWritesTheProgramsSettingsNotTheDocuments) {
  ASSERT_TRUE(platform::writeFileAtomically(dir.file("Castellano.IDI"), "[Otros]\r\nSLunes=Lunes\r\n"));
  ASSERT_TRUE(platform::writeFileAtomically(dir.file("Ingles.IDI"), "[Otros]\r\nSLunes=Monday\r\n"));
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());
  char dias[7][shell::LongPalabra];
  std::memcpy(dias, shell::NombresDias, sizeof dias);
  const EnDisco global = Leer(shell::RutaConfiguracionGlobal());
  platform::ScopedModalDriver driver([&](QDialog& d) -> int {
    auto* f = dynamic_cast<shell::TFormCambioIdioma2*>(&d);
    if (!f) return d.result();
    f->ComboBoxIdiomas->setCurrentText(QStringLiteral("ingles"));
    f->BSalir->click();
    return d.result();
  });
  ventana->MCambioIdiomaClick();
  EXPECT_STREQ(shell::NombresDias[0], "Monday");
  EXPECT_FALSE(Leer(shell::RutaConfiguracionGlobal()) == global);
  ExpectLastSave("a language change");
  EXPECT_FALSE(shell::CambiosSinGuardar());
  std::memcpy(shell::NombresDias, dias, sizeof dias);
}

// A document never saved under a name of its own (the result of a merge,
// an import or "Nuevo horario": "anonimo.dat") is saved through "Salvar
// horario como" at every save question, as by "Salvar horario": "Sí" when
// leaving offers the file dialog, and a dialog cancelled keeps the window
// open and writes nothing. Its autosave writes the copy's pair only, no
// settings file for "anonimo".
TEST_F(DocumentCopiesTest, ADocumentNeverSavedIsSavedThroughSaveAsAtEveryQuestion) {
  testsupport::UserChangesSchool();
  testsupport::RemakeWorkingTables(*ventana);
  testsupport::ShowAsDocument(*ventana, dir.file("anonimo.dat"), true);
  shell::DocumentoNuevoSinGuardar();  // as a merge leaves it
  ventana->RelojRespaldo->Iniciar();
  Intervalo();
  EXPECT_TRUE(platform::fileExists(shell::RutaRespaldo()));
  EXPECT_TRUE(platform::fileExists(shell::RutaConfiguracionDocumento(shell::RutaRespaldo())));
  EXPECT_FALSE(platform::fileExists(dir.file("anonimo.CFG")));

  // Leaving: "Sí", then the file dialog cancelled.
  ui->answers = {platform::Answer::Yes};
  EXPECT_FALSE(ventana->close());
  ASSERT_EQ(ui->fileDialogs.size(), 1u);
  EXPECT_TRUE(ui->fileDialogs[0].save);
  EXPECT_FALSE(platform::fileExists(dir.file("anonimo.dat")));
  EXPECT_FALSE(platform::fileExists(dir.file("anonimo.CFG")));
  EXPECT_TRUE(shell::CambiosSinGuardar());

  // "Nuevo horario" asks the same question: "Sí" and a name chosen save it
  // there; leaving then asks nothing.
  ui->answers = {platform::Answer::Yes};
  ui->files = {dir.file("fundido.dat")};
  EXPECT_TRUE(ventana->PreguntarGuardar(true));
  EXPECT_EQ(shell::ArchivoActual, dir.file("fundido.DAT"));
  EXPECT_TRUE(platform::fileExists(dir.file("fundido.DAT")));
  EXPECT_TRUE(platform::fileExists(dir.file("fundido.CFG")));
  EXPECT_FALSE(platform::fileExists(dir.file("anonimo.dat")));
  EXPECT_FALSE(shell::CambiosSinGuardar());
  ui->boxes.clear();
  EXPECT_TRUE(ventana->close());
  EXPECT_TRUE(ui->boxes.empty());
}

// "Salvar horario como" writes the file the name typed names, with its
// settings file beside it, and no other file of the folder: a dot inside
// the name is kept (another school's curso.DAT and curso.CFG stay as they
// were), and an existing old.dat, picked or named with its extension in
// another case, is written as itself beside its own old.cfg (never an
// old.DAT beside it that leaves old.dat with another document's settings),
// once the user agrees to replace it. Opening the file written gives the
// change.
TEST_F(DocumentCopiesTest, SaveAsWritesTheFileTheNameNamesWithItsSettingsBesideIt) {
  const struct {
    const char* tecleado;
    const char* escrito;
    const char* ajustes;
  } casos[] = {
      {"nuevo", "nuevo.DAT", "nuevo.CFG"},
      {"minus.dat", "minus.DAT", "minus.CFG"},
      {"MAYUS.DAT", "MAYUS.DAT", "MAYUS.CFG"},
      {"curso.2024-25", "curso.2024-25.DAT", "curso.2024-25.CFG"},
      {"old.dat", "old.dat", "old.cfg"},
      {"old.DAT", "old.dat", "old.cfg"},
      {"a\xC3\xB1o", "a\xC3\xB1o.DAT", "a\xC3\xB1o.CFG"},
  };
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecleado);
    // Another school's documents beside it.
    dir.write("curso.DAT", "OTRO COLEGIO");
    dir.write("curso.CFG", "SUS AJUSTES");
    dir.write("old.dat", "OTRO DOCUMENTO");
    dir.write("old.cfg", "SUS AJUSTES");
    const auto antes = DocumentosEnCarpeta(dir.path());
    FijarDuracionPrimeraHora("55");
    const std::string escrito = dir.file(c.escrito), ajustes = dir.file(c.ajustes);
    // Only a file that is there is asked about, by its name: Yes.
    const bool habia = platform::fileExists(escrito);
    ui->boxes.clear();
    ui->files = {dir.file(c.tecleado)};
    ui->answers = {platform::Answer::Yes};
    ventana->MSalvarDatosComoClick();
    ASSERT_EQ(ui->boxes.size(), habia ? 1u : 0u);
    if (habia) EXPECT_EQ(ui->boxes[0].text, "old.dat ya existe.\n\xBF" "Desea reemplazarlo?");
    ui->answers.clear();
    EXPECT_EQ(shell::ArchivoActual, escrito);
    EXPECT_EQ(shell::RutaConfiguracionDocumento(escrito), ajustes);
    EXPECT_EQ(Cambiados(antes, DocumentosEnCarpeta(dir.path())),
              (std::vector<std::string>{std::min(escrito, ajustes), std::max(escrito, ajustes)}));
    EXPECT_FALSE(shell::CambiosSinGuardar());
    const std::string nombre = c.escrito;
    EXPECT_EQ(ventana->windowTitle().toStdString(), "Tesaluma  " + dir.file(nombre.substr(0, nombre.size() - 4)));

    FijarDuracionPrimeraHora("45");
    ui->answers = {platform::Answer::No};
    Abrir(escrito);
    EXPECT_EQ(shell::ArchivoActual, escrito);
    EXPECT_EQ(DuracionPrimeraHora(), "55");
    EXPECT_FALSE(shell::CambiosSinGuardar());
    Abrir(ruta);
    ASSERT_EQ(DuracionPrimeraHora(), "60");
    std::filesystem::remove(escrito);
    std::filesystem::remove(ajustes);
  }
}

// The crash copy opened as the document (RESPALDO.DAT, the autosave's own
// file) is a document like any other: the autosave and a generation run's
// backup write their copy beside it (RESPALDO2.DAT), never over it, and only
// a save saves it. "No" when leaving leaves it as it was opened; the copy
// holds the change.
TEST_F(DocumentCopiesTest, TheCrashCopyOpenedAsTheDocumentIsWrittenOnlyByASave) {
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());
  FijarDuracionPrimeraHora("50");
  Intervalo();
  const std::string respaldo = dir.file("RESPALDO.DAT");
  ASSERT_EQ(shell::RutaRespaldo(), respaldo);
  ui->answers = {platform::Answer::No};
  Abrir(respaldo);
  ASSERT_EQ(shell::ArchivoActual, respaldo);
  ASSERT_EQ(DuracionPrimeraHora(), "50");
  ruta = respaldo;
  dat = Leer(respaldo);
  cfg = Leer(shell::RutaConfiguracionDocumento(respaldo));

  FijarDuracionPrimeraHora("55");
  Intervalo();
  ExpectLastSave("the autosave");
  EXPECT_TRUE(shell::CambiosSinGuardar()) << "a copy is no save";
  const std::string copia = dir.file("RESPALDO2.DAT");
  EXPECT_EQ(shell::RutaRespaldo(), copia);
  EXPECT_TRUE(platform::fileExists(copia));
  EXPECT_TRUE(platform::fileExists(dir.file("RESPALDO2.CFG")));
  generation::GuardarCopiaRespaldo();
  ExpectLastSave("a generation run's backup");

  ui->boxes.clear();
  ui->answers = {platform::Answer::No};
  EXPECT_TRUE(ventana->close());
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("es una copia de seguridad"), std::string::npos) << ui->boxes[0].text;
  ExpectLastSave("\"No\" when leaving");
  testsupport::RemakeWorkingTables(*ventana);
  ASSERT_EQ(ventana->LeerHorario(copia.c_str()), 1);
  EXPECT_EQ(DuracionPrimeraHora(), "55");
}

// After "Recuperar" the state read is the document: the title names that
// file, and neither "Borrar" nor "Borrar todos" deletes it or its settings
// file (the user is told why it stays); the other states go, and
// "Salvar horario" then writes the state.
TEST_F(DocumentCopiesTest, TheStateRecoveredIsTheDocumentAndIsNeverDeleted) {
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());
  for (const char* minutos : {"55", "50", "45"}) {
    FijarDuracionPrimeraHora(minutos);
    ventana->MSalvarestadoactualClick();
  }
  ui->answers = {platform::Answer::No};
  ASSERT_TRUE(ventana->RecuperarEstado(2));
  const std::string estado = dir.file("x.V02");
  ASSERT_EQ(shell::ArchivoActual, estado);
  ASSERT_EQ(DuracionPrimeraHora(), "50");
  EXPECT_EQ(ventana->windowTitle().toStdString(), "Tesaluma  " + estado + " (estado 02)");
  ruta = estado;
  dat = Leer(estado);
  cfg = Leer(dir.file("x.C02"));
  ASSERT_TRUE(dat.bytes && cfg.bytes);
  const EnDisco documento = Leer(dir.file("x.DAT"));
  FijarDuracionPrimeraHora("40");

  shell::TFormEstados estados(ventana);
  ASSERT_EQ(estados.ListBoxEstados->count(), 3);
  for (int i = 0; i < estados.ListBoxEstados->count(); ++i)
    if (estados.ListBoxEstados->item(i)->text().startsWith(QStringLiteral("02")))
      estados.ListBoxEstados->setCurrentRow(i);
  ui->boxes.clear();
  estados.BBorrarClick();
  ExpectLastSave("Borrar");
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("x.V02"), std::string::npos) << ui->boxes[0].text;
  EXPECT_EQ(estados.ListBoxEstados->count(), 3);

  ui->boxes.clear();
  ui->answers = {platform::Answer::Yes};
  estados.BBorrartodosClick();
  ExpectLastSave("Borrar todos");
  // The question that names the states that will go, then why one stays.
  ASSERT_EQ(ui->boxes.size(), 2u);
  EXPECT_NE(ui->boxes[1].text.find("x.V02"), std::string::npos) << ui->boxes[1].text;
  for (const char* f : {"x.V01", "x.C01", "x.V03", "x.C03"})
    EXPECT_FALSE(platform::fileExists(dir.file(f))) << f;
  ASSERT_EQ(estados.ListBoxEstados->count(), 1);
  EXPECT_TRUE(estados.ListBoxEstados->item(0)->text().startsWith(QStringLiteral("02")));
  EXPECT_TRUE(Leer(dir.file("x.DAT")) == documento);
  EXPECT_TRUE(shell::CambiosSinGuardar());

  ventana->MSalvarDatosClick();
  EXPECT_FALSE(shell::CambiosSinGuardar());
  testsupport::RemakeWorkingTables(*ventana);
  ASSERT_EQ(ventana->LeerHorario(estado.c_str()), 1);
  EXPECT_EQ(DuracionPrimeraHora(), "40");
}

// After "Recuperar", "Salvar horario como" offers the state's own name, and
// Return saves the state itself (after the replace question), never a new
// x.V02.DAT beside it. The title says that the document is a state: the
// document x.V02.DAT and the state x.V02 never read alike.
TEST_F(DocumentCopiesTest, TheStateRecoveredIsSavedAsItselfAndTheTitleTellsItFromADocument) {
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());
  FijarDuracionPrimeraHora("55");
  ventana->MSalvarestadoactualClick();
  ventana->MSalvarestadoactualClick();
  ui->answers = {platform::Answer::No};
  ASSERT_TRUE(ventana->RecuperarEstado(2));
  const std::string estado = dir.file("x.V02");
  ASSERT_EQ(shell::ArchivoActual, estado);
  const std::string titulo = ventana->windowTitle().toStdString();
  FijarDuracionPrimeraHora("40");

  ui->boxes.clear();
  ui->fileDialogs.clear();
  ui->answers = {platform::Answer::Yes};
  ui->files = {estado};  // the name offered, taken with Return
  ventana->MSalvarDatosComoClick();
  ASSERT_EQ(ui->fileDialogs.size(), 1u);
  EXPECT_EQ(ui->fileDialogs[0].fileName, estado);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].text, "x.V02 ya existe.\n\xBF" "Desea reemplazarlo?");
  EXPECT_EQ(shell::ArchivoActual, estado);
  EXPECT_FALSE(platform::fileExists(dir.file("x.V02.DAT")));
  EXPECT_FALSE(shell::CambiosSinGuardar());
  testsupport::RemakeWorkingTables(*ventana);
  ASSERT_EQ(ventana->LeerHorario(estado.c_str()), 1);
  EXPECT_EQ(DuracionPrimeraHora(), "40");

  // A document named like the state.
  ui->files = {dir.file("x.V02.DAT")};
  ventana->MSalvarDatosComoClick();
  ASSERT_EQ(shell::ArchivoActual, dir.file("x.V02.DAT"));
  EXPECT_NE(ventana->windowTitle().toStdString(), titulo);
}

// The autosave copies of runs of the program that did not end normally: a
// run ends as a crash ends it (nothing of the program's end runs) and the
// program is started again in the same process. Every copy such a run left
// keeps its bytes until the user opens it; the autosave writes under the
// next free name instead, and the program says once where the work is when
// it is not where the help says. A file the user saved is never the
// autosave's to write. (CrashProcesses below kills real processes on the
// same roads.)
class CrashCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programa.PlugIn(false);
    Arrancar();
    testsupport::WriteTinyDocument(dir.file("x.DAT"));
  }
  void TearDown() override { programa.Stop(); }

  // The program started: its autosave every minute on the test's clock.
  void Arrancar() {
    ventana = programa.Start();
    ASSERT_NE(ventana, nullptr);
    testsupport::AutosaveOnTestClock(*ventana, &now);
    ventana->RelojRespaldo->Iniciar();
  }
  // The program ended as a crash ends it, then started again.
  void FalloYArranque() {
    shell::TerminarEjecucion(false);
    programa.Stop();
    ui->boxes.clear();
    ASSERT_NO_FATAL_FAILURE(Arrancar());
  }
  // "Abrir horario" of ruta; changes not saved are given up.
  void Abrir(const std::string& ruta) {
    ui->answers = {platform::Answer::No};
    ui->files = {ruta};
    ventana->FileOpen();
    ui->answers.clear();
    ASSERT_EQ(shell::ArchivoActual, ruta);
  }
  // A change, and the autosave's interval run out.
  void CambiarYEsperar() {
    testsupport::ChangeData();
    now += 61;
    ventana->AplicacionInactiva();
  }
  std::string Leer(const std::string& nombre) const { return platform::readWholeFile(dir.file(nombre)).value_or(""); }
  std::string Avisos() {
    std::string t;
    for (const auto& b : ui->boxes) t += platform::cp1252ToUtf8(b.text) + "\n";
    return t;
  }

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
  int64_t now = 1'000'000;
};

// x.DAT changed, its copy RESPALDO.DAT, a crash; RESPALDO.DAT opened, as the
// help says, changed, its copy RESPALDO2.DAT, a second crash: the newest
// work is in RESPALDO2.DAT, and the program says so at the next start.
// RESPALDO2.DAT opened then, its copy goes to RESPALDO3.DAT, and RESPALDO.DAT
// stays; after a third crash RESPALDO.DAT opened writes its copy beside all
// three. Every piece of work is on the disk at the end.
TEST_F(CrashCopiesTest, ASecondCrashKeepsTheNewestWorkAndSaysWhereItIs) {
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  const std::string k1 = Leer("RESPALDO.DAT");
  ASSERT_FALSE(k1.empty());

  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  EXPECT_EQ(Avisos(), "") << "RESPALDO.DAT is where the help says";
  Abrir(dir.file("RESPALDO.DAT"));
  EXPECT_TRUE(shell::CambiosSinGuardar()) << "the copy opened has no name of the user's yet";
  CambiarYEsperar();
  EXPECT_TRUE(Leer("RESPALDO.DAT") == k1) << "the autosave wrote over the document";
  const std::string k2 = Leer("RESPALDO2.DAT");
  ASSERT_FALSE(k2.empty());

  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  ASSERT_EQ(ui->boxes.size(), 1u) << Avisos();
  EXPECT_NE(Avisos().find(dir.file("RESPALDO2.DAT")), std::string::npos) << Avisos();
  EXPECT_EQ(Avisos().find(dir.file("RESPALDO.DAT")), std::string::npos) << Avisos();
  ui->boxes.clear();
  shell::AvisarCopiasConservadas();
  EXPECT_EQ(Avisos(), "") << "told twice";

  // The newest work opened: neither earlier copy is written.
  Abrir(dir.file("RESPALDO2.DAT"));
  CambiarYEsperar();
  EXPECT_TRUE(Leer("RESPALDO.DAT") == k1);
  EXPECT_TRUE(Leer("RESPALDO2.DAT") == k2);
  const std::string k3 = Leer("RESPALDO3.DAT");
  ASSERT_FALSE(k3.empty());

  // A third crash; RESPALDO.DAT opened, as the help says.
  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  EXPECT_NE(Avisos().find(dir.file("RESPALDO3.DAT")), std::string::npos) << Avisos();
  Abrir(dir.file("RESPALDO.DAT"));
  CambiarYEsperar();
  shell::GuardarCopiaGeneracion();
  EXPECT_TRUE(Leer("RESPALDO.DAT") == k1);
  EXPECT_TRUE(Leer("RESPALDO2.DAT") == k2);
  EXPECT_TRUE(Leer("RESPALDO3.DAT") == k3);
  EXPECT_FALSE(Leer("RESPALDO4.DAT").empty());
  for (const char* cfg : {"RESPALDO.CFG", "RESPALDO2.CFG", "RESPALDO3.CFG", "RESPALDO4.CFG"})
    EXPECT_TRUE(platform::fileExists(dir.file(cfg))) << cfg;
}

// x.DAT changed, its copy RESPALDO.DAT, a crash; x.DAT opened again (not the
// copy) and changed: the autosave and a generation run's backup write
// RESPALDO2.DAT, and RESPALDO.DAT keeps the crash's work.
TEST_F(CrashCopiesTest, WorkingOnTheDocumentAfterACrashKeepsTheCrashsWork) {
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  const std::string k1 = Leer("RESPALDO.DAT"), c1 = Leer("RESPALDO.CFG");
  ASSERT_FALSE(k1.empty());

  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  shell::GuardarCopiaGeneracion();
  EXPECT_TRUE(Leer("RESPALDO.DAT") == k1);
  EXPECT_TRUE(Leer("RESPALDO.CFG") == c1);
  EXPECT_FALSE(Leer("RESPALDO2.DAT").empty());

  // Ended normally this time: the next run may write over its copy, never
  // over the crash's.
  programa.Stop();
  ASSERT_NO_FATAL_FAILURE(Arrancar());
  const std::string k2 = Leer("RESPALDO2.DAT");
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  EXPECT_TRUE(Leer("RESPALDO.DAT") == k1);
  EXPECT_FALSE(Leer("RESPALDO2.DAT") == k2);
  EXPECT_FALSE(platform::fileExists(dir.file("RESPALDO3.DAT")));
}

// The autosave's names are the program's: the crash copy opened is saved
// under a name the user gives ("Salvar horario" asks for it), and a
// RESPALDO.DAT the user saved, by that road or by "Salvar horario como"
// over the program's own copy, is never written by the autosave again; nor
// is one that no run of the program wrote.
TEST_F(CrashCopiesTest, TheAutosaveNeverWritesAFileTheUserSaved) {
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  Abrir(dir.file("RESPALDO.DAT"));

  // "Salvar horario" asks for a name, offering the copy's; the user takes
  // it, and replaces the copy.
  ui->fileDialogs.clear();
  ui->files = {dir.file("RESPALDO.DAT")};
  ui->answers = {platform::Answer::Yes};
  ventana->MSalvarDatosClick();
  ASSERT_EQ(ui->fileDialogs.size(), 1u);
  EXPECT_TRUE(ui->fileDialogs[0].save);
  EXPECT_EQ(ui->fileDialogs[0].fileName, dir.file("RESPALDO.DAT"));
  EXPECT_FALSE(shell::CambiosSinGuardar());
  const std::string suyo = Leer("RESPALDO.DAT"), suyosAjustes = Leer("RESPALDO.CFG");

  // Another document changed: its copy goes beside the user's file.
  testsupport::WriteTinyDocument(dir.file("y.DAT"));
  Abrir(dir.file("y.DAT"));
  CambiarYEsperar();
  EXPECT_TRUE(Leer("RESPALDO.DAT") == suyo) << "the autosave wrote over the user's RESPALDO.DAT";
  EXPECT_TRUE(Leer("RESPALDO.CFG") == suyosAjustes);
  EXPECT_FALSE(Leer("RESPALDO2.DAT").empty());

  // "Salvar horario como" RESPALDO2 over this run's own copy: the ordinary
  // question, and the file is the user's from then on.
  ui->boxes.clear();
  ui->files = {dir.file("RESPALDO2")};
  ui->answers = {platform::Answer::Yes};
  ventana->MSalvarDatosComoClick();
  ASSERT_EQ(shell::ArchivoActual, dir.file("RESPALDO2.DAT"));
  ASSERT_EQ(ui->boxes.size(), 1u);
  const std::string otroSuyo = Leer("RESPALDO2.DAT");
  Abrir(dir.file("y.DAT"));
  CambiarYEsperar();
  EXPECT_TRUE(Leer("RESPALDO2.DAT") == otroSuyo);
  EXPECT_TRUE(Leer("RESPALDO.DAT") == suyo);
  EXPECT_FALSE(Leer("RESPALDO3.DAT").empty());

  // A RESPALDO.DAT that no run wrote (an earlier version's copy, a user's
  // document), in another folder the file dialogs moved to.
  dir.write("otra/RESPALDO.DAT", "NO ES DEL PROGRAMA");
  platform::setCurrentFolder(dir.file("otra"));
  testsupport::ChangeData();
  now += 61;
  ventana->AplicacionInactiva();
  platform::setCurrentFolder(dir.path());
  EXPECT_EQ(Leer("otra/RESPALDO.DAT"), "NO ES DEL PROGRAMA");
  EXPECT_FALSE(Leer("otra/RESPALDO2.DAT").empty());
}

// A copy under a name the user gave with a letter of the code page (ñ) is
// written under that name as the file system spells it, and after a crash
// it opens: it was written under the code page's byte, a name the program's
// file dialogs could not open.
TEST_F(CrashCopiesTest, ACopyNamedWithAnEnyeIsWrittenAsSpelledAndOpensAfterACrash) {
  Abrir(dir.file("x.DAT"));
  std::strcpy(shell::NombreRespaldo, "Copia a\xF1o");  // as the settings keep it
  CambiarYEsperar();
  std::strcpy(shell::NombreRespaldo, "RESPALDO");
  const std::string copia = Leer("Copia año.DAT");
  ASSERT_FALSE(copia.empty());
  EXPECT_FALSE(Leer("Copia año.CFG").empty());
  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  EXPECT_NE(Avisos().find(dir.file("Copia año.DAT")), std::string::npos) << Avisos();
  ASSERT_NO_FATAL_FAILURE(Abrir(dir.file("Copia año.DAT")));
  EXPECT_TRUE(Leer("Copia año.DAT") == copia);
}

// Where the file system takes no lock (a network folder: flock refused as
// not supported), "Salvar horario" saves and the autosave writes its copy,
// both without a word; where a lock is refused because another holds it
// the save fails and says so. No write, saved or failed, leaves a
// temporary file in the folder.
TEST_F(CrashCopiesTest, WhereTheFileSystemTakesNoLockSavesAndCopiesAreWritten) {
  const auto temporales = [&] {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind('.', 0) == 0) v.push_back(e.path().filename().string());
    return v;
  };
  Abrir(dir.file("x.DAT"));
  for (const int negado : {ENOLCK, EOPNOTSUPP, EINVAL}) {
    SCOPED_TRACE(std::strerror(negado));
    testsupport::ScopedLocksRefused sinCerrojos(negado);
    testsupport::ChangeData();
    const std::string antes = Leer("x.DAT"), copia = Leer("RESPALDO.DAT");
    ventana->MSalvarDatosClick();
    EXPECT_EQ(Avisos(), "");
    EXPECT_FALSE(shell::CambiosSinGuardar());
    EXPECT_TRUE(Leer("x.DAT") != antes) << "not saved";
    CambiarYEsperar();
    EXPECT_EQ(Avisos(), "");
    EXPECT_TRUE(Leer("RESPALDO.DAT") != copia) << "no copy written";
    EXPECT_EQ(temporales(), std::vector<std::string>{});
  }
  {
    testsupport::ScopedLocksRefused otroLoTiene(EWOULDBLOCK);
    testsupport::ChangeData();
    const std::string antes = Leer("x.DAT");
    ventana->MSalvarDatosClick();
    EXPECT_NE(Avisos().find(std::strerror(EWOULDBLOCK)), std::string::npos) << Avisos();
    EXPECT_TRUE(shell::CambiosSinGuardar());
    EXPECT_TRUE(Leer("x.DAT") == antes);
    EXPECT_EQ(temporales(), std::vector<std::string>{});
  }
}

// The record of a copy cannot be written (the registry refuses the write,
// or the user deleted its folder): the copy is written all the same, the
// user is told where it is, and after a crash the next start names it,
// never only an older copy. A registry folder made read-only stays so.
TEST_F(CrashCopiesTest, ACopyWhoseRecordCannotBeWrittenIsNamedWhenWrittenAndAfterACrash) {
  // Two crashes leave RESPALDO.DAT and RESPALDO2.DAT, each recorded.
  for (const char* copia : {"RESPALDO.DAT", "RESPALDO2.DAT"}) {
    Abrir(dir.file("x.DAT"));
    CambiarYEsperar();
    ASSERT_TRUE(platform::fileExists(dir.file(copia)));
    ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  }
  // The registry made read-only: the next, newer copy has no record.
  const std::string registro = dir.file("respaldos");
  const auto soloLectura = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec;
  std::filesystem::permissions(registro, soloLectura);
  {
    testsupport::ScopedWriteFault sinRegistro(EACCES, 1, ".run");
    Abrir(dir.file("x.DAT"));
    ui->boxes.clear();
    CambiarYEsperar();
    ASSERT_GE(sinRegistro.failed(), 1);
    EXPECT_NE(Leer("RESPALDO3.DAT").find(model::ComentarioDatos), std::string::npos) << "the work is in no copy";
    EXPECT_EQ(ui->boxes.size(), 1u) << Avisos();
    EXPECT_NE(Avisos().find(dir.file("RESPALDO3.DAT")), std::string::npos) << Avisos();
    CambiarYEsperar();
    EXPECT_EQ(ui->boxes.size(), 1u) << "told at every copy:\n" << Avisos();
  }
  EXPECT_EQ(std::filesystem::status(registro).permissions() & std::filesystem::perms::all, soloLectura)
      << "the folder the user made read-only was made writable";
  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  EXPECT_NE(Avisos().find(dir.file("RESPALDO3.DAT")), std::string::npos) << Avisos();
  std::filesystem::permissions(registro, std::filesystem::perms::owner_all);

  // The registry deleted while a run goes on: its next copy is recorded
  // all the same, and named after a crash.
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  ASSERT_TRUE(platform::fileExists(dir.file("RESPALDO4.DAT")));
  std::filesystem::remove_all(registro);
  ui->boxes.clear();
  CambiarYEsperar();
  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  EXPECT_NE(Avisos().find(dir.file("RESPALDO4.DAT")), std::string::npos) << Avisos();
}

// The copies go to the folder of the document opened (the file dialog makes
// it the current folder), not to the start folder. Two crashes there leave
// RESPALDO.DAT and, newer, RESPALDO2.DAT; the registry deleted before the
// next start, that start cannot know which holds the newest work: it names
// the copies in the last document's folder, never leaving the user with
// only the older one the help points to.
TEST_F(CrashCopiesTest, WithTheRegistryGoneTheStartNamesTheCopiesBesideTheLastDocument) {
  const std::string carpeta = dir.file("horarios");
  std::filesystem::create_directory(carpeta);
  const std::string documento = platform::joinPath(carpeta, "x.DAT");
  testsupport::WriteTinyDocument(documento);
  for (const char* copia : {"RESPALDO.DAT", "RESPALDO2.DAT"}) {
    Abrir(documento);
    platform::setCurrentFolder(carpeta);
    CambiarYEsperar();
    ASSERT_TRUE(platform::fileExists(platform::joinPath(carpeta, copia))) << copia;
    shell::TerminarEjecucion(false);
    programa.Stop();
    // A new process begins in the start folder.
    platform::setCurrentFolder(dir.path());
    if (std::string(copia) == "RESPALDO2.DAT") std::filesystem::remove_all(dir.file("respaldos"));
    ui->boxes.clear();
    ASSERT_NO_FATAL_FAILURE(Arrancar());
  }
  EXPECT_NE(Avisos().find(platform::joinPath(carpeta, "RESPALDO2.DAT")), std::string::npos) << Avisos();
}

// A crash copy opened is said to be one in the window's title until the
// user saves it under a name of their own; from then on it holds no work
// of its own: it is not announced after a later crash, and the autosave
// may write over it, while an older crash copy never opened stays.
TEST_F(CrashCopiesTest, ACrashCopySavedUnderTheUsersNameIsKeptNoLonger) {
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  const std::string k1 = Leer("RESPALDO.DAT");
  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  ASSERT_NE(Avisos().find(dir.file("RESPALDO2.DAT")), std::string::npos) << Avisos();

  Abrir(dir.file("RESPALDO2.DAT"));
  const std::string aviso = "copia de seguridad: a\xC3\xBAn no se ha guardado con un nombre suyo";
  EXPECT_NE(ventana->windowTitle().toStdString().find(aviso), std::string::npos)
      << ventana->windowTitle().toStdString();
  ui->files = {dir.file("mio.DAT")};
  ventana->MSalvarDatosClick();
  ASSERT_EQ(shell::ArchivoActual, dir.file("mio.DAT"));
  EXPECT_EQ(ventana->windowTitle().toStdString().find(aviso), std::string::npos)
      << ventana->windowTitle().toStdString();

  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  EXPECT_EQ(Avisos(), "");
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  EXPECT_TRUE(Leer("RESPALDO.DAT") == k1);
  EXPECT_NE(Leer("RESPALDO2.DAT").find(model::ComentarioDatos), std::string::npos);
  EXPECT_FALSE(platform::fileExists(dir.file("RESPALDO3.DAT")));
}

// A crash copy opened and left unchanged with "No": the question says it is
// a copy not yet saved under a name of the user's and what No does; the run
// ends normally all the same, and the copy keeps the crash's work: later
// runs' autosaves write beside it, after a normal end or a crash, even after
// the run that opened it went on to another document.
TEST_F(CrashCopiesTest, ACrashCopyOpenedAndLeftWithNoKeepsTheCrashsWork) {
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  const std::string k1 = Leer("RESPALDO.DAT");
  ASSERT_FALSE(k1.empty());
  ASSERT_NO_FATAL_FAILURE(FalloYArranque());

  Abrir(dir.file("RESPALDO.DAT"));
  ui->boxes.clear();
  ui->answers = {platform::Answer::No};
  EXPECT_TRUE(ventana->close());
  ASSERT_EQ(ui->boxes.size(), 1u);
  const std::string pregunta = platform::cp1252ToUtf8(ui->boxes[0].text);
  EXPECT_NE(pregunta.find("copia de seguridad que a\xC3\xBAn no se ha guardado con un nombre suyo"), std::string::npos)
      << pregunta;
  EXPECT_NE(pregunta.find("Si contesta No, la copia se queda como estaba al abrirla"), std::string::npos) << pregunta;
  EXPECT_EQ(pregunta.find("ha sido modificado"), std::string::npos) << pregunta;
  programa.Stop();

  // The next run ends normally after working on x.DAT, the one after it
  // opens the copy, goes on to x.DAT and crashes: RESPALDO.DAT is never
  // written.
  ASSERT_NO_FATAL_FAILURE(Arrancar());
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  EXPECT_TRUE(Leer("RESPALDO.DAT") == k1) << "the autosave wrote over the crash's work";
  EXPECT_FALSE(Leer("RESPALDO2.DAT").empty());
  programa.Stop();
  ASSERT_NO_FATAL_FAILURE(Arrancar());
  Abrir(dir.file("RESPALDO.DAT"));
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  shell::GuardarCopiaGeneracion();
  EXPECT_TRUE(Leer("RESPALDO.DAT") == k1) << "the run that opened the copy wrote over it";
  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  EXPECT_TRUE(Leer("RESPALDO.DAT") == k1);

  // Saved under a name of the user's, it is kept no longer.
  Abrir(dir.file("RESPALDO.DAT"));
  ui->files = {dir.file("recuperado.DAT")};
  ventana->MSalvarDatosClick();
  ASSERT_EQ(shell::ArchivoActual, dir.file("recuperado.DAT"));
  programa.Stop();
  ASSERT_NO_FATAL_FAILURE(Arrancar());
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  EXPECT_FALSE(Leer("RESPALDO.DAT") == k1) << "a copy saved under the user's name is still kept";
}

// The copies kept for the user pile up, one name each, after every crash
// (told of once, or opened and left with No): from ten in a folder on,
// every start says how many there are and how to remove them, before the
// names run out; when no name is left, the autosave says so once, naming
// the folder, and writes nothing over them.
TEST_F(CrashCopiesTest, CopiesKeptForTheUserAreToldOfBeforeTheirNamesRunOut) {
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  const std::string k = Leer("RESPALDO.DAT");
  ASSERT_FALSE(k.empty());
  for (int n = 1; n < shell::NombresRespaldo; ++n)
    ASSERT_NO_FATAL_FAILURE(testsupport::LeaveCopyOfAnEarlierRun(dir.file(shell::NombreCopiaRespaldo(n)), k, false));
  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  ASSERT_NE(Avisos().find(dir.file("RESPALDO.DAT")), std::string::npos) << Avisos();
  // Told of once: every later start still says where they pile up.
  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  EXPECT_NE(Avisos().find(dir.path() + " hay 98 copias"), std::string::npos) << Avisos();
  EXPECT_NE(Avisos().find("borre"), std::string::npos) << Avisos();
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  ASSERT_TRUE(platform::fileExists(dir.file("RESPALDO99.DAT")));
  ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  ui->boxes.clear();
  Abrir(dir.file("x.DAT"));
  CambiarYEsperar();
  ASSERT_EQ(ui->boxes.size(), 1u) << "no name is free, and nothing says so";
  EXPECT_NE(Avisos().find("no se puede guardar en " + dir.path() + ": los 99 nombres"), std::string::npos) << Avisos();
  CambiarYEsperar();
  EXPECT_EQ(ui->boxes.size(), 1u) << "said again";
  for (int n = 1; n <= shell::NombresRespaldo; ++n)
    EXPECT_FALSE(Leer(shell::NombreCopiaRespaldo(n)).empty()) << n;
}

// Where the file system takes no lock (flock refused as not supported),
// the record of the copies works as the saves do: after two crashes the
// next start names both copies, and a run that ended normally gives its
// copy's name back, so normal runs do not pile copies up.
TEST_F(CrashCopiesTest, WhereTheFileSystemTakesNoLockTheCopiesAreNamedAndTheirNamesGivenBack) {
  testsupport::ScopedLocksRefused sinCerrojos(ENOLCK);
  for (const char* copia : {"RESPALDO.DAT", "RESPALDO2.DAT"}) {
    Abrir(dir.file("x.DAT"));
    CambiarYEsperar();
    ASSERT_TRUE(platform::fileExists(dir.file(copia))) << copia;
    ASSERT_NO_FATAL_FAILURE(FalloYArranque());
  }
  EXPECT_NE(Avisos().find(dir.file("RESPALDO.DAT")), std::string::npos) << Avisos();
  EXPECT_NE(Avisos().find(dir.file("RESPALDO2.DAT")), std::string::npos) << Avisos();
  const std::string k1 = Leer("RESPALDO.DAT"), k2 = Leer("RESPALDO2.DAT");
  for (int vez = 0; vez < 4; ++vez) {
    Abrir(dir.file("x.DAT"));
    CambiarYEsperar();
    programa.Stop();
    ASSERT_NO_FATAL_FAILURE(Arrancar());
  }
  EXPECT_TRUE(Leer("RESPALDO.DAT") == k1);
  EXPECT_TRUE(Leer("RESPALDO2.DAT") == k2);
  EXPECT_TRUE(platform::fileExists(dir.file("RESPALDO3.DAT")));
  EXPECT_FALSE(platform::fileExists(dir.file("RESPALDO4.DAT"))) << "a normal run's copy is never taken again";
}

// The two roads of a crash in processes killed as a crash kills them
// (SIGKILL): each run is this test program started again, running the real
// main window as the program starts it, with steps given in its
// environment; once they are done it says so and waits to be killed.
// Every copy a killed run left keeps its bytes until the user opens it,
// and the program says at its start where the work is when it is not
// where the help says.

// The child's side: TESALUMA_HIJO_INICIO is the start folder, the steps in
// TESALUMA_HIJO_PASOS are separated by ';' ("escribir:<path>" writes the
// tiny school there, "abrir:<path>" opens it giving up changes, "cambiar"
// changes the open document, "comentario:<text>" changes it to that
// comment, "carpeta:<folder>" makes that the folder the autosave writes in
// (as a file dialog there does), "pausa:<folder>" makes the next autosave stop once its copy has
// a name, writing <folder>/tomado, until <folder>/seguir is there,
// "colocar:<folder>" makes the next save stop so once its files are whole
// in their temporary files, before their renames,
// "respaldo" lets the autosave's interval run out, "estado" saves the next
// state of the open document, "salir" ends the run as
// closing the program ends it, "tabla:<name>:<folder>" holds the next
// re-creation of that working table as TESALUMA_HIJO_TABLA does below); the
// boxes shown go into TESALUMA_HIJO_INFORME. TESALUMA_HIJO_TABLA
// ("<name>:<folder>") holds the start inside the re-creation of working
// table <name>, writing <folder>/tomado, until <folder>/seguir is there.
// From its start, TESALUMA_HIJO_SIN_CERROJOS=1 refuses every lock as a
// file system that takes none does, TESALUMA_HIJO_MAQUINA names the
// machine it runs on, and TESALUMA_HIJO_ADELANTO (seconds) puts the clock
// its runs are judged by ahead.
void PausarEnTablaDeTrabajo(const std::string& definicion) {
  const size_t dos = definicion.find(':');
  const std::string tabla = definicion.substr(0, dos), senal = definicion.substr(dos + 1);
  auto hecho = std::make_shared<bool>(false);
  database::TablaEnCreacion = [tabla, senal, hecho](const std::string& nombre) {
    if (*hecho || !platform::sameNameNoCase(nombre, tabla)) return;
    *hecho = true;
    ASSERT_TRUE(platform::writeFileAtomically(senal + "/tomado", nombre));
    for (int i = 0; i < 6000 && !platform::fileExists(senal + "/seguir"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
}

TEST(CrashProcessesChild, RunsTheStepsItIsGivenAndWaitsToBeKilled) {
  const char* pasos = std::getenv("TESALUMA_HIJO_PASOS");
  if (!pasos) GTEST_SKIP() << "run by CrashProcesses in processes of their own";
  const std::string inicio = std::getenv("TESALUMA_HIJO_INICIO");
  platform::setStartFolder(inicio);
  platform::setCurrentFolder(inicio);
  platform::ScopedRecordingUi ui;
  auto informar = [&ui] {
    std::string avisos;
    for (const auto& b : ui->boxes) avisos += platform::cp1252ToUtf8(b.text) + "\n";
    ASSERT_TRUE(platform::writeFileAtomically(std::getenv("TESALUMA_HIJO_INFORME"), avisos));
  };
  if (const char* tabla = std::getenv("TESALUMA_HIJO_TABLA")) PausarEnTablaDeTrabajo(tabla);
  std::optional<testsupport::ScopedLocksRefused> sinCerrojos;
  if (std::getenv("TESALUMA_HIJO_SIN_CERROJOS")) sinCerrojos.emplace(ENOLCK);
  if (const char* maquina = std::getenv("TESALUMA_HIJO_MAQUINA"))
    shell::MaquinaEjecucion = [m = std::string(maquina)] { return m; };
  if (const char* adelanto = std::getenv("TESALUMA_HIJO_ADELANTO"))
    shell::RelojEjecucion = [s = std::atoll(adelanto)] { return static_cast<int64_t>(std::time(nullptr)) + s; };
  testsupport::RealProgram programa;
  programa.PlugIn(false);
  shell::TMainForm* ventana = programa.Start();
  if (!ventana) informar();
  ASSERT_NE(ventana, nullptr);
  int64_t ahora = 1'000'000;
  testsupport::AutosaveOnTestClock(*ventana, &ahora);
  ventana->RelojRespaldo->Iniciar();
  std::string paso;
  for (const char* c = pasos;; ++c) {
    if (*c && *c != ';') {
      paso += *c;
      continue;
    }
    if (paso.rfind("escribir:", 0) == 0) {
      testsupport::WriteTinyDocument(paso.substr(9));
    } else if (paso.rfind("abrir:", 0) == 0) {
      ui->answers = {platform::Answer::No};
      ui->files = {paso.substr(6)};
      ventana->FileOpen();
    } else if (paso == "cambiar") {
      testsupport::ChangeData();
    } else if (paso.rfind("carpeta:", 0) == 0) {
      platform::setCurrentFolder(paso.substr(8));
    } else if (paso.rfind("comentario:", 0) == 0) {
      std::snprintf(model::ComentarioDatos, model::LongComentarioGeneral, "%s", paso.substr(11).c_str());
      shell::ArchivoModificado = 1;
    } else if (paso.rfind("pausa:", 0) == 0) {
      const std::string senal = paso.substr(6);
      shell::RespaldoTomado = [senal](const std::string& ruta) {
        ASSERT_TRUE(platform::writeFileAtomically(senal + "/tomado", ruta));
        for (int i = 0; i < 6000 && !platform::fileExists(senal + "/seguir"); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
      };
    } else if (paso.rfind("colocar:", 0) == 0) {
      const std::string senal = paso.substr(8);
      shell::AntesDeColocar = [senal](const std::string& ruta) {
        ASSERT_TRUE(platform::writeFileAtomically(senal + "/tomado", ruta));
        for (int i = 0; i < 6000 && !platform::fileExists(senal + "/seguir"); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
      };
    } else if (paso.rfind("tabla:", 0) == 0) {
      PausarEnTablaDeTrabajo(paso.substr(6));
    } else if (paso == "estado") {
      ventana->MSalvarestadoactualClick();
    } else if (paso == "salir") {
      shell::TerminarEjecucion(true);
    } else if (paso == "respaldo") {
      ahora += 61;
      ventana->AplicacionInactiva();
    }
    paso.clear();
    if (!*c) break;
  }
  informar();
  std::printf("\nLISTO\n");
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// How a run is started: its environment's additions (TESALUMA_HIJO_...)
// and whether it runs in a process-number space of its own, as in a
// container (process 1 there, its own /proc).
struct Como {
  std::vector<std::pair<std::string, std::string>> entorno;
  bool espacioPropio = false;
};

class CrashProcesses : public ::testing::Test {
 protected:
  // A run of the program in a process of its own, in the start folder
  // inicio, with its steps done: still running.
  std::unique_ptr<QProcess> Lanzar(const std::string& inicio, const std::string& pasos,
                                   const std::string& suInforme = {}) {
    std::unique_ptr<QProcess> p = Empezar(inicio, pasos, suInforme);
    EsperarListo(*p, pasos);
    return p;
  }
  std::unique_ptr<QProcess> Lanzar(const std::string& inicio, const std::string& pasos, const Como& como) {
    std::unique_ptr<QProcess> p = Empezar(inicio, pasos, {}, {}, como);
    EsperarListo(*p, pasos);
    return p;
  }
  // The same, started and left to do its steps; its boxes go into suInforme
  // (the fixture's informe when empty), pausa is its TESALUMA_HIJO_TABLA.
  std::unique_ptr<QProcess> Empezar(const std::string& inicio, const std::string& pasos,
                                    const std::string& suInforme = {}, const std::string& pausa = {},
                                    const Como& como = {}) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("TESALUMA_HIJO_INICIO"), QString::fromStdString(inicio));
    entorno.insert(QStringLiteral("TESALUMA_HIJO_PASOS"), QString::fromStdString(pasos));
    entorno.insert(QStringLiteral("TESALUMA_HIJO_INFORME"),
                   QString::fromStdString(suInforme.empty() ? informe : suInforme));
    if (!pausa.empty()) entorno.insert(QStringLiteral("TESALUMA_HIJO_TABLA"), QString::fromStdString(pausa));
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const auto& [clave, valor] : como.entorno)
      entorno.insert(QString::fromStdString(clave), QString::fromStdString(valor));
    p->setProcessEnvironment(entorno);
    const QStringList argumentos = {
        QStringLiteral("--gtest_filter=CrashProcessesChild.RunsTheStepsItIsGivenAndWaitsToBeKilled")};
    if (como.espacioPropio)
      // Killed with unshare, the run goes too (--kill-child).
      p->start(QStringLiteral("unshare"), QStringList{QStringLiteral("--pid"), QStringLiteral("--fork"),
                                                      QStringLiteral("--mount-proc"), QStringLiteral("--kill-child"),
                                                      QCoreApplication::applicationFilePath()} +
                                              argumentos);
    else
      p->start(QCoreApplication::applicationFilePath(), argumentos);
    return p;
  }
  // Waits until the run has done its steps.
  static void EsperarListo(QProcess& p, const std::string& pasos) {
    QByteArray salida;
    for (int s = 0; s < 240 && !salida.contains("\nLISTO\n"); ++s) {
      if (p.state() == QProcess::NotRunning) break;
      p.waitForReadyRead(500);
      salida += p.readAllStandardOutput();
    }
    EXPECT_TRUE(salida.contains("\nLISTO\n")) << pasos << ":\n" << salida.toStdString()
                                                << p.readAllStandardError().toStdString();
  }
  // Killed as a crash kills it: SIGKILL, nothing of its end runs.
  static void Matar(QProcess& p) {
    p.kill();
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
  }
  std::string Avisos() const { return platform::readWholeFile(informe).value_or(""); }
  static std::string Leer(const std::string& ruta) { return platform::readWholeFile(ruta).value_or(""); }

  testsupport::TempStartFolder dir;
  const std::string informe = dir.file("avisos.txt");
};

// The second crash: x.DAT changed, killed; RESPALDO.DAT opened as the help
// says, changed, killed; opened again as the help says, changed, killed.
TEST_F(CrashProcesses, ASecondCrashKeepsTheNewestWorkAndSaysWhereItIs) {
  const std::string uno = dir.file("uno");
  std::filesystem::create_directories(uno);
  const std::string r1 = uno + "/RESPALDO.DAT", r2 = uno + "/RESPALDO2.DAT", r3 = uno + "/RESPALDO3.DAT";
  Matar(*Lanzar(uno, "escribir:" + uno + "/x.DAT;abrir:" + uno + "/x.DAT;cambiar;respaldo"));
  const std::string k1 = Leer(r1);
  ASSERT_FALSE(k1.empty());
  Matar(*Lanzar(uno, "abrir:" + r1 + ";cambiar;respaldo"));
  EXPECT_EQ(Avisos(), "");
  EXPECT_TRUE(Leer(r1) == k1);
  const std::string k2 = Leer(r2);
  ASSERT_FALSE(k2.empty());
  Matar(*Lanzar(uno, "abrir:" + r1 + ";cambiar;respaldo"));
  EXPECT_NE(Avisos().find(r2), std::string::npos) << Avisos();
  EXPECT_TRUE(Leer(r1) == k1);
  EXPECT_TRUE(Leer(r2) == k2);
  const std::string k3 = Leer(r3);
  ASSERT_FALSE(k3.empty());
  // Started once more: told of the third copy, not again of the second.
  Matar(*Lanzar(uno, ""));
  EXPECT_NE(Avisos().find(r3), std::string::npos) << Avisos();
  EXPECT_EQ(Avisos().find(r2), std::string::npos) << Avisos();
  EXPECT_TRUE(Leer(r1) == k1);
  EXPECT_TRUE(Leer(r2) == k2);
  EXPECT_TRUE(Leer(r3) == k3);
}

// Working on the document after a crash: x.DAT changed, killed; x.DAT
// opened again and changed, while a second program in the same folder
// changes another document: each writes a copy of its own, and the crash's
// stays.
TEST_F(CrashProcesses, WorkingOnTheDocumentAfterACrashKeepsTheCrashsWork) {
  const std::string dos = dir.file("dos");
  std::filesystem::create_directories(dos);
  const std::string x = dos + "/x.DAT", r1 = dos + "/RESPALDO.DAT";
  Matar(*Lanzar(dos, "escribir:" + x + ";abrir:" + x + ";cambiar;respaldo"));
  const std::string k1 = Leer(r1), c1 = Leer(dos + "/RESPALDO.CFG");
  ASSERT_FALSE(k1.empty());
  std::unique_ptr<QProcess> primero = Lanzar(dos, "abrir:" + x + ";cambiar;respaldo");
  std::unique_ptr<QProcess> segundo = Lanzar(dos, "escribir:" + dos + "/y.DAT;abrir:" + dos + "/y.DAT;cambiar;respaldo");
  Matar(*primero);
  Matar(*segundo);
  EXPECT_TRUE(Leer(r1) == k1);
  EXPECT_TRUE(Leer(dos + "/RESPALDO.CFG") == c1);
  const std::string k2 = Leer(dos + "/RESPALDO2.DAT"), k3 = Leer(dos + "/RESPALDO3.DAT");
  EXPECT_FALSE(k2.empty());
  EXPECT_FALSE(k3.empty());
  Matar(*Lanzar(dos, ""));
  EXPECT_NE(Avisos().find(dos + "/RESPALDO2.DAT"), std::string::npos) << Avisos();
  EXPECT_NE(Avisos().find(dos + "/RESPALDO3.DAT"), std::string::npos) << Avisos();
  EXPECT_TRUE(Leer(r1) == k1);
  EXPECT_TRUE(Leer(dos + "/RESPALDO2.DAT") == k2);
  EXPECT_TRUE(Leer(dos + "/RESPALDO3.DAT") == k3);
}

// The records of the runs in start folder inicio: for each run file, the
// copies it lists, each as its path and whether the file there is still
// the one recorded.
std::vector<std::vector<std::pair<std::string, bool>>> Registros(const std::string& inicio) {
  std::vector<std::vector<std::pair<std::string, bool>>> registros;
  for (const auto& e : std::filesystem::directory_iterator(inicio + "/respaldos")) {
    if (e.path().extension() != ".run") continue;
    std::vector<std::pair<std::string, bool>> copias;
    const std::string texto = platform::readWholeFile(e.path().string()).value_or("");
    for (size_t i = 0, fin; i < texto.size(); i = fin + 1) {
      fin = texto.find('\n', i);
      if (fin == std::string::npos) fin = texto.size();
      std::vector<std::string> campos(1);
      for (char c : texto.substr(i, fin - i))
        if (c == '\t')
          campos.emplace_back();
        else
          campos.back().push_back(c);
      if (campos.size() != 6 || campos[0] != "copia") continue;
      const std::optional<platform::FileStamp> s = platform::fileStamp(campos[3]);
      char sello[96] = "-";
      if (s)
        std::snprintf(sello, sizeof sello, "%llu:%llu:%lld:%lld", static_cast<unsigned long long>(s->device),
                      static_cast<unsigned long long>(s->inode), static_cast<long long>(s->size),
                      static_cast<long long>(s->modified));
      copias.emplace_back(campos[3], campos[2] == sello);
    }
    if (!copias.empty()) registros.push_back(copias);
  }
  return registros;
}

// Two runs in one start folder whose autosaves meet: A's autosave stops
// once its copy has a name, B's autosave runs whole meanwhile, then A's
// goes on; both are killed. Each run's work is in a copy of its own, and
// each run's record lists its own copy alone, as that run wrote it: in a
// folder without a copy, and where a run that ended normally left
// RESPALDO.DAT, which either may write over.
TEST_F(CrashProcesses, TwoRunsWhoseAutosavesMeetEachKeepTheirOwnCopy) {
  for (const bool conCopiaTerminada : {false, true}) {
    SCOPED_TRACE(conCopiaTerminada ? "a copy of a run that ended normally" : "no copy");
    const std::string inicio = dir.file(conCopiaTerminada ? "terminada" : "vacia"), senal = inicio + "/senal";
    std::filesystem::create_directories(senal);
    const std::string x = inicio + "/x.DAT", y = inicio + "/y.DAT";
    if (conCopiaTerminada) {
      Matar(*Lanzar(inicio, "escribir:" + x + ";abrir:" + x + ";cambiar;respaldo;salir"));
      ASSERT_TRUE(platform::fileExists(inicio + "/RESPALDO.DAT"));
    }
    std::unique_ptr<QProcess> a =
        Empezar(inicio, "escribir:" + x + ";abrir:" + x + ";comentario:trabajo de A;pausa:" + senal + ";respaldo");
    for (int i = 0; i < 6000 && !platform::fileExists(senal + "/tomado"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(platform::fileExists(senal + "/tomado"));
    std::unique_ptr<QProcess> b = Lanzar(inicio, "escribir:" + y + ";abrir:" + y + ";comentario:trabajo de B;respaldo");
    ASSERT_TRUE(platform::writeFileAtomically(senal + "/seguir", ""));
    EsperarListo(*a, "A");
    Matar(*b);
    Matar(*a);

    std::vector<std::string> copias;
    for (const auto& registro : Registros(inicio)) {
      EXPECT_EQ(registro.size(), 1u) << "a record lists copies that are not its run's";
      for (const auto& [ruta, vigente] : registro) {
        EXPECT_TRUE(vigente) << ruta << " is not what its record says";
        copias.push_back(ruta);
      }
    }
    std::sort(copias.begin(), copias.end());
    ASSERT_EQ(copias.size(), 2u);
    EXPECT_NE(copias[0], copias[1]) << "both runs record one copy";
    for (const char* trabajo : {"trabajo de A", "trabajo de B"})
      EXPECT_TRUE(std::any_of(copias.begin(), copias.end(),
                              [&](const std::string& c) { return Leer(c).find(trabajo) != std::string::npos; }))
          << trabajo << " is in no copy";
  }
}

// Two runs killed at once, each with its newest work in its own copy: the
// next start names both copies, wherever they are (both in the start
// folder, or one beside a document in another folder), and a later start
// names neither again. A single RESPALDO.DAT where the help says is not
// named, nor marked as told: a second crash after it names both.
TEST_F(CrashProcesses, AfterTwoRunsCrashTheNextStartNamesEveryCopyOnce) {
  for (const bool fuera : {false, true}) {
    SCOPED_TRACE(fuera ? "one document outside the start folder" : "both documents in the start folder");
    const std::string inicio = dir.file(fuera ? "fuera" : "dentro");
    const std::string otra = fuera ? inicio + "/horarios" : inicio;
    std::filesystem::create_directories(otra);
    const std::string x = inicio + "/x.DAT", y = otra + "/y.DAT";
    std::unique_ptr<QProcess> a = Lanzar(inicio, "escribir:" + x + ";abrir:" + x + ";comentario:trabajo de A;respaldo");
    std::unique_ptr<QProcess> b =
        Lanzar(inicio, "escribir:" + y + ";abrir:" + y + ";carpeta:" + otra + ";comentario:trabajo de B;respaldo");
    Matar(*a);
    Matar(*b);
    std::vector<std::string> copias;
    for (const std::string& carpeta : {inicio, otra})
      for (const char* nombre : {"RESPALDO.DAT", "RESPALDO2.DAT"})
        if (const std::string c = carpeta + "/" + nombre;
            platform::fileExists(c) && std::find(copias.begin(), copias.end(), c) == copias.end())
          copias.push_back(c);
    ASSERT_EQ(copias.size(), 2u);
    Matar(*Lanzar(inicio, ""));
    for (const std::string& c : copias) EXPECT_NE(Avisos().find(c), std::string::npos) << c << "\n" << Avisos();
    Matar(*Lanzar(inicio, ""));
    EXPECT_EQ(Avisos(), "") << "told again";
  }
  const std::string inicio = dir.file("una"), x = inicio + "/x.DAT";
  std::filesystem::create_directories(inicio);
  Matar(*Lanzar(inicio, "escribir:" + x + ";abrir:" + x + ";cambiar;respaldo"));
  Matar(*Lanzar(inicio, "escribir:" + inicio + "/y.DAT"));
  EXPECT_EQ(Avisos(), "") << "RESPALDO.DAT is where the help says";
  Matar(*Lanzar(inicio, "abrir:" + x + ";cambiar;respaldo"));
  Matar(*Lanzar(inicio, ""));
  for (const char* c : {"/RESPALDO.DAT", "/RESPALDO2.DAT"})
    EXPECT_NE(Avisos().find(inicio + c), std::string::npos) << c << "\n" << Avisos();
}

// A run killed between taking its copy's name and writing the copy leaves
// no empty RESPALDO.DAT behind for good: the next run takes the name again,
// its copy holds its work and opens, and no start names an empty copy.
TEST_F(CrashProcesses, ANameTakenAndNeverWrittenIsTakenAgain) {
  const std::string inicio = dir.file("vacia"), senal = inicio + "/senal", x = inicio + "/x.DAT";
  const std::string r1 = inicio + "/RESPALDO.DAT";
  std::filesystem::create_directories(senal);
  std::unique_ptr<QProcess> a = Empezar(inicio, "escribir:" + x + ";abrir:" + x + ";cambiar;pausa:" + senal + ";respaldo");
  for (int i = 0; i < 6000 && !platform::fileExists(senal + "/tomado"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(platform::fileExists(senal + "/tomado"));
  Matar(*a);
  ASSERT_TRUE(platform::fileExists(r1));
  ASSERT_EQ(std::filesystem::file_size(r1), 0u);

  Matar(*Lanzar(inicio, "abrir:" + x + ";comentario:trabajo de B;respaldo"));
  EXPECT_EQ(Avisos(), "");
  EXPECT_NE(Leer(r1).find("trabajo de B"), std::string::npos) << "the empty name was not taken again";
  EXPECT_FALSE(platform::fileExists(inicio + "/RESPALDO2.DAT"));
  Matar(*Lanzar(inicio, "abrir:" + r1));
  EXPECT_EQ(Avisos(), "") << "the copy does not open";
}

// Two programs on one start folder whose re-creations of the working
// tables meet: run A is held inside the re-creation of a table (a table of
// its own start, a Temp twin of its start, or a Temp twin of the opening
// of a document after its start) while run B starts whole and opens and
// changes a document; then A goes on. Both work and say nothing, and
// neither leaves a staging file behind.
TEST_F(CrashProcesses, TwoRunsWhoseWorkingTablesMeetBothStartAndWork) {
  const struct {
    const char* name;
    const char* tabla;
    bool alAbrir;  // held in the opening of a document after its start
  } cases[] = {
      {"both starting, in a table", "Asig", false},
      {"both starting, in a Temp twin", "AsigTemp", false},
      {"one opening a document while the other starts", "AsigTemp", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string inicio = dir.file("tablas" + std::to_string(++n)), senal = inicio + "/senal";
    std::filesystem::create_directories(senal);
    std::filesystem::create_directories(inicio + "/VTEMP");
    const std::string x = inicio + "/x.DAT", y = inicio + "/y.DAT";
    const std::string informeA = inicio + "/avisosA.txt", informeB = inicio + "/avisosB.txt";
    const std::string pausa = std::string(c.tabla) + ":" + senal;
    std::unique_ptr<QProcess> a =
        c.alAbrir ? Empezar(inicio, "escribir:" + x + ";tabla:" + pausa + ";abrir:" + x + ";cambiar", informeA)
                  : Empezar(inicio, "escribir:" + x + ";abrir:" + x + ";cambiar", informeA, pausa);
    for (int i = 0; i < 6000 && !platform::fileExists(senal + "/tomado") && a->state() != QProcess::NotRunning; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(platform::fileExists(senal + "/tomado")) << a->readAllStandardOutput().toStdString();
    std::unique_ptr<QProcess> b = Lanzar(inicio, "escribir:" + y + ";abrir:" + y + ";cambiar", informeB);
    ASSERT_TRUE(platform::writeFileAtomically(senal + "/seguir", ""));
    EsperarListo(*a, "A");
    Matar(*b);
    Matar(*a);
    EXPECT_EQ(Leer(informeA), "");
    EXPECT_EQ(Leer(informeB), "");
    for (const std::string& carpeta : {inicio, inicio + "/VTEMP"})
      for (const auto& e : std::filesystem::directory_iterator(carpeta))
        EXPECT_NE(e.path().filename().string()[0], '~') << e.path() << " is left behind";
  }
}

// Where the file system takes no lock, a run that may be alive keeps what
// it holds: run A stops once its copy has a name (the empty file it made),
// run B starts, opens another document and writes its copy, then A goes
// on. A and B each in a process-number space of its own (process 1 both,
// as in containers), or B as on another machine: neither sees the other's
// process. B neither removes A's name nor says it is a crash's; each run's
// record lists its own copy alone, holding that run's work.
TEST_F(CrashProcesses, WhereLocksAreRefusedARunThatMayBeAliveKeepsItsCopy) {
  const struct {
    const char* name;
    bool espacios;
    const char* maquinaB;
  } cases[] = {
      {"each run in a process-number space of its own", true, nullptr},
      {"the second run on another machine", false, "otra-maquina"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string inicio = dir.file("vivo" + std::to_string(++n)), senal = inicio + "/senal";
    std::filesystem::create_directories(senal);
    std::filesystem::remove(informe);
    const std::string x = inicio + "/x.DAT", y = inicio + "/y.DAT";
    const Como comoA{{{"TESALUMA_HIJO_SIN_CERROJOS", "1"}}, c.espacios};
    Como comoB = comoA;
    if (c.maquinaB) comoB.entorno.emplace_back("TESALUMA_HIJO_MAQUINA", c.maquinaB);
    std::unique_ptr<QProcess> a = Empezar(
        inicio, "escribir:" + x + ";abrir:" + x + ";comentario:trabajo de A;pausa:" + senal + ";respaldo", {}, {}, comoA);
    for (int i = 0; i < 6000 && !platform::fileExists(senal + "/tomado"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(platform::fileExists(senal + "/tomado")) << a->readAllStandardError().toStdString();
    std::unique_ptr<QProcess> b =
        Lanzar(inicio, "escribir:" + y + ";abrir:" + y + ";comentario:trabajo de B;respaldo", comoB);
    EXPECT_EQ(Avisos(), "") << "B took A for a run that ended";
    ASSERT_TRUE(platform::writeFileAtomically(senal + "/seguir", ""));
    EsperarListo(*a, "A");
    Matar(*b);
    Matar(*a);
    std::vector<std::string> copias;
    for (const auto& registro : Registros(inicio)) {
      EXPECT_EQ(registro.size(), 1u) << "a record lists copies that are not its run's";
      for (const auto& [ruta, vigente] : registro) {
        EXPECT_TRUE(vigente) << ruta << " is not what its record says";
        copias.push_back(ruta);
      }
    }
    ASSERT_EQ(copias.size(), 2u);
    EXPECT_NE(copias[0], copias[1]) << "both runs wrote one copy";
    for (const char* trabajo : {"trabajo de A", "trabajo de B"})
      EXPECT_TRUE(std::any_of(copias.begin(), copias.end(),
                              [&](const std::string& r) { return Leer(r).find(trabajo) != std::string::npos; }))
          << trabajo << " is in no copy";
  }
}

// A run of this test program started without QProcess, so that once
// killed it stays a zombie until the test collects it (waitpid): its
// boxes go into suInforme, written when its steps are done.
pid_t LanzarSinRecoger(const std::string& inicio, const std::string& pasos, const std::string& suInforme) {
  std::vector<std::string> variables;
  for (char** e = environ; *e; ++e) variables.emplace_back(*e);
  for (const std::string& v :
       {"TESALUMA_HIJO_INICIO=" + inicio, "TESALUMA_HIJO_PASOS=" + pasos, "TESALUMA_HIJO_INFORME=" + suInforme,
        std::string("TESALUMA_HIJO_SIN_CERROJOS=1"), std::string("QT_QPA_PLATFORM=offscreen")})
    variables.push_back(v);
  std::vector<char*> entorno;
  for (std::string& v : variables) entorno.push_back(v.data());
  entorno.push_back(nullptr);
  std::string programa = QCoreApplication::applicationFilePath().toStdString();
  std::string filtro = "--gtest_filter=CrashProcessesChild.RunsTheStepsItIsGivenAndWaitsToBeKilled";
  char* argumentos[] = {programa.data(), filtro.data(), nullptr};
  const int nulo = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(nulo, 1);
    ::execve(programa.c_str(), argumentos, entorno.data());
    ::_exit(127);
  }
  ::close(nulo);
  for (int i = 0; i < 12000 && !platform::fileExists(suInforme); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(platform::fileExists(suInforme)) << pasos;
  return pid;
}

// The state letter of process pid (field 3 of its stat).
char EstadoProceso(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t fin = stat.rfind(')');
  return fin == std::string::npos || fin + 2 >= stat.size() ? '?' : stat[fin + 2];
}

// Where the file system takes no lock, a run that ended without its end
// (killed) is told for one that ended, and the next start names its copy:
// on this system as soon as its process is gone or ended, a zombie its
// parent has not collected too; elsewhere (another machine) once its
// record went unrefreshed for longer than a run that lives leaves it, and
// not before.
TEST_F(CrashProcesses, WhereLocksAreRefusedARunThatEndedIsNamedAsEnded) {
  const Como sinCerrojos{{{"TESALUMA_HIJO_SIN_CERROJOS", "1"}}, false};
  {
    SCOPED_TRACE("a zombie in the same space");
    const std::string inicio = dir.file("zombi"), otra = inicio + "/otra", x = inicio + "/x.DAT";
    std::filesystem::create_directories(otra);
    const pid_t a = LanzarSinRecoger(
        inicio, "escribir:" + x + ";abrir:" + x + ";carpeta:" + otra + ";comentario:trabajo de A;respaldo",
        inicio + "/avisosA.txt");
    const std::string copia = otra + "/RESPALDO.DAT", k = Leer(copia);
    EXPECT_NE(k.find("trabajo de A"), std::string::npos);
    ASSERT_EQ(::kill(a, SIGKILL), 0);
    for (int i = 0; i < 3000 && EstadoProceso(a) != 'Z'; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(EstadoProceso(a), 'Z');
    Matar(*Lanzar(inicio, "", sinCerrojos));
    EXPECT_NE(Avisos().find(copia), std::string::npos) << "a zombie was taken for a run alive\n" << Avisos();
    EXPECT_TRUE(Leer(copia) == k);
    int estado = 0;
    EXPECT_EQ(::waitpid(a, &estado, 0), a);
  }
  {
    // Its process cannot be seen from here: whether it lives is told by its
    // record alone.
    SCOPED_TRACE("a run on another machine");
    const std::string inicio = dir.file("otramaquina"), otra = inicio + "/otra", x = inicio + "/x.DAT";
    std::filesystem::create_directories(otra);
    Como fuera = sinCerrojos;
    fuera.entorno.emplace_back("TESALUMA_HIJO_MAQUINA", "otra-maquina");
    Matar(*Lanzar(inicio, "escribir:" + x + ";abrir:" + x + ";carpeta:" + otra + ";comentario:trabajo de A;respaldo",
                  fuera));
    const std::string copia = otra + "/RESPALDO.DAT", k = Leer(copia);
    EXPECT_NE(k.find("trabajo de A"), std::string::npos);
    Matar(*Lanzar(inicio, "", sinCerrojos));
    EXPECT_EQ(Avisos().find(copia), std::string::npos) << "a run that may be alive was named as ended";
    Como despues = sinCerrojos;
    despues.entorno.emplace_back("TESALUMA_HIJO_ADELANTO", "600");
    Matar(*Lanzar(inicio, "", despues));
    EXPECT_NE(Avisos().find(copia), std::string::npos) << "an ended run's copy was not named\n" << Avisos();
    EXPECT_TRUE(Leer(copia) == k);
  }
}

// "Borrar todos" deletes the states its question named and no other:
// while the question for x.dat's x.v01 is open, a second program saves
// x.v02 (with x.c02); "Sí" deletes x.v01 and x.c01 alone.
TEST_F(CrashProcesses, DeleteAllDeletesOnlyTheStatesItsQuestionNamed) {
  testsupport::RealProgram programa;
  programa.PlugIn(false);
  shell::TMainForm* ventana = programa.Start();
  ASSERT_NE(ventana, nullptr);
  const std::string x = dir.file("x.dat"), otro = dir.file("otro");
  std::filesystem::create_directories(otro);
  testsupport::WriteTinyDocument(x);
  // The question answered after the second program's save.
  struct Pregunta : platform::RecordingUi {
    std::function<void()> mientras;
    platform::Answer messageBox(const std::string& text, const std::string& caption, platform::MessageIcon icon,
                                platform::Buttons buttons) override {
      if (mientras) std::exchange(mientras, {})();
      return RecordingUi::messageBox(text, caption, icon, buttons);
    }
  } ui;
  platform::installUi(&ui);
  ui.answers = {platform::Answer::No};
  ui.files = {x};
  ventana->FileOpen();
  ASSERT_EQ(shell::ArchivoActual, x);
  ventana->MSalvarestadoactualClick();
  ASSERT_TRUE(platform::fileExists(dir.file("x.v01")) && platform::fileExists(dir.file("x.c01")));
  std::unique_ptr<QProcess> segundo;
  ui.mientras = [&] { segundo = Lanzar(otro, "abrir:" + x + ";estado"); };
  ui.answers = {platform::Answer::Yes};
  shell::TFormEstados(ventana).BBorrartodosClick();
  platform::installUi(nullptr);
  ASSERT_TRUE(segundo);
  Matar(*segundo);
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_NE(platform::cp1252ToUtf8(ui.boxes[0].text).find("x.v01"), std::string::npos) << ui.boxes[0].text;
  EXPECT_EQ(platform::cp1252ToUtf8(ui.boxes[0].text).find("x.v02"), std::string::npos) << ui.boxes[0].text;
  EXPECT_FALSE(platform::fileExists(dir.file("x.v01")));
  EXPECT_FALSE(platform::fileExists(dir.file("x.c01")));
  EXPECT_TRUE(platform::fileExists(dir.file("x.v02"))) << "a state saved while the question was open was deleted";
  EXPECT_TRUE(platform::fileExists(dir.file("x.c02")));
}

}  // namespace
