#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/binary_io.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "services/translation.h"
#include "support/document_bytes.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"
#include "support/write_faults.h"

using namespace shell;
using testsupport::TempStartFolder;

namespace {

int16_t I16(const std::string& s, size_t at) {
  return static_cast<int16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}
using testsupport::I32;
double F64(const std::string& s, size_t at) { return platform::BinaryReader(s.substr(at, 8)).f64(); }
void PutF64(std::string& s, size_t at, double v) {
  platform::BinaryWriter w;
  w.f64(v);
  s.replace(at, 8, w.data());
}
void PutI16(std::string& s, size_t at, int v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

struct Settings {
  Settings() {
    testsupport::ResetModel();
    FijarConfiguracionPorDefecto(true);
    FijarArchivoActual(dir.file("horario.DAT"));
  }
  TempStartFolder dir;
};

TEST(SettingsFile, SizesAndOffsets) {
  Settings s;
  std::strcpy(NombreRespaldo, "COPIA");
  IntervaloRespaldo = 2.5;
  model::NumDias = 6;
  model::Cortes[5] = 3;
  model::MinHorasDia = 1;
  UltimoDirectorio = "/datos/";
  std::strcpy(TextoAula, "SALA");
  std::strcpy(HistoriaArchivos[5], "/datos/x.DAT");
  SincronizarVistas = 7;
  PesoAlter = 33;
  ConfigAulas.Fuentes[20] = TFuente{0x0000FF, "Courier", 12, 3};

  const std::string doc = ImagenConfiguracion(2);
  const std::string global = ImagenConfiguracion(1);
  ASSERT_EQ(doc.size(), 30466u);
  ASSERT_EQ(global.size(), 32026u);
  EXPECT_EQ(global.substr(0, global.size() - 1560), doc);
  EXPECT_EQ(doc.substr(0, 20), std::string("VANTEL-VR.00E\0\x0D\x0A\0,\0A", 20));
  EXPECT_EQ(doc.substr(13460, 6), std::string("COPIA\0", 6));
  EXPECT_EQ(F64(doc, 13716), 2.5);
  EXPECT_EQ(I16(doc, 13724), 6);
  EXPECT_EQ(I16(doc, 13726), 6);
  EXPECT_EQ(I16(doc, 13738), 3);
  EXPECT_EQ(I16(doc, 13742), 1);
  EXPECT_EQ(doc.substr(13744, 8), std::string("/datos/\0", 8));
  EXPECT_EQ(doc.substr(13825 + 63, 5), std::string("SALA\0", 5));
  EXPECT_EQ(doc.substr(13909, 11), std::string("Castellano\0", 11));
  EXPECT_EQ(doc.substr(13991 + 2 * 21, 10), std::string("MIERCOLES\0", 10));
  EXPECT_EQ(doc.substr(14138 + 56, 2), "1\xBD");  // frame 0, slot 1 label
  EXPECT_EQ(doc.substr(14138 + 37, 6), "\x05" "00:00");
  EXPECT_EQ(doc.substr(14138 + 40 * 56 + 37, 6), "\x05" "00:30");  // frame 1, slot 0 start
  EXPECT_EQ(doc.substr(18618 + 21, 5), std::string("1-1\xBD\0", 5));
  EXPECT_EQ(I16(doc, 30442), 1);
  EXPECT_EQ(I16(doc, 30444), 5);
  EXPECT_EQ(I16(doc, 30446 + 2 * 2), 450);
  EXPECT_EQ(I16(doc, 30462), 33);
  EXPECT_EQ(I16(doc, 30464), 1);
  EXPECT_EQ(global.substr(30466 + 5 * 260, 12), "/datos/x.DAT");

  // First view block: ConfigGrupo.
  EXPECT_EQ(I32(doc, 20 + 0), 2);
  EXPECT_EQ(I32(doc, 20 + 8), 104);
  EXPECT_EQ(I32(doc, 20 + 12), 80);
  EXPECT_EQ(doc.substr(20 + 20, 4), std::string("As4\0", 4));
  EXPECT_EQ(doc.substr(20 + 30, 2), std::string(".\0", 2));  // group element cleared
  EXPECT_EQ(doc.substr(20 + 70 + 7 * 5, 5), std::string("TNCG\0", 5));
  EXPECT_EQ(I32(doc, 20 + 120 + 8), 100);     // first element's right
  EXPECT_EQ(I32(doc, 20 + 280 + 9 * 16 + 12), 78);  // "Tut" bottom
  EXPECT_EQ(I32(doc, 20 + 444), 6);
  EXPECT_EQ(doc.substr(20 + 448, 3), std::string("\x01\x00\x01", 3));
  EXPECT_EQ(I32(doc, 20 + 464), 7);
  EXPECT_EQ(platform::BinaryReader(doc.substr(20 + 476, 4)).f32(), 297.0f);
  EXPECT_EQ(I32(doc, 20 + 596), -11);
  EXPECT_EQ(doc.substr(20 + 704 + 4, 6), std::string("Arial\0", 6));
  EXPECT_EQ(I32(doc, 20 + 704 + 56), 10);
  // Last view (ConfigAulas): cell width 104; the last font record is slot 20.
  const size_t aulas = 20 + 5 * 2240;
  EXPECT_EQ(I32(doc, aulas + 8), 104);
  EXPECT_EQ(I32(doc, aulas + 704 + 23 * 64), 0x0000FF);
  EXPECT_EQ(doc.substr(aulas + 704 + 23 * 64 + 4, 8), std::string("Courier\0", 8));
  EXPECT_EQ(doc[aulas + 704 + 23 * 64 + 60], 3);
}

// Each spelling of a document's extension names its states apart: x.DAT
// has x.V01, x.dat x.v01, and a spelling of capitals and small letters its
// whole extension (x.Dat01), each state with its own settings file (x.C01,
// x.c01, x.Cfg01). A state spelled x.V01 or x.v01 is the document's it is
// spelled for while that is there; else, as earlier versions wrote it for
// any document whose extension began with that letter's case, it is the one
// such document's, and nobody's while two could have written it.
TEST(SettingsFile, EachSpellingOfTheExtensionHasItsOwnStates) {
  const struct {
    const char* extension;
    const char* estado;
    const char* ajustes;
  } nombres[] = {{".DAT", "x.V01", "x.C01"},     {".dat", "x.v01", "x.c01"},     {".Dat", "x.Dat01", "x.Cfg01"},
                 {".dAT", "x.dAT01", "x.cFG01"}, {".DaT", "x.DaT01", "x.CfG01"}, {".daT", "x.daT01", "x.cfG01"}};
  for (const auto& n : nombres) {
    TempStartFolder dir;
    SCOPED_TRACE(n.extension);
    dir.write(std::string("x") + n.extension, "DOCUMENTO");
    EXPECT_EQ(RutaEstadoDocumento(dir.file(std::string("x") + n.extension), 1), dir.file(n.estado));
    EXPECT_EQ(NumeroDeEstado(n.estado), 1);
    EXPECT_EQ(RutaConfiguracionDocumento(dir.file(n.estado)), dir.file(n.ajustes));
  }
  EXPECT_EQ(NumeroDeEstado("x.DAT01"), 0);
  EXPECT_EQ(NumeroDeEstado("x.Cfg01"), 0);

  // The documents of the folder, the state x.V01 there, and the documents
  // that list it as theirs.
  const struct {
    std::vector<std::string> documentos;
    std::vector<std::string> duenos;
  } casos[] = {{{".DAT", ".Dat"}, {".DAT"}},
               {{".Dat"}, {".Dat"}},
               {{".dat"}, {".dat"}},
               {{".Dat", ".dAT"}, {".Dat"}},
               {{".Dat", ".DaT"}, {}},
               {{".dat", ".daT"}, {}},
               {{".dat", ".DAT", ".Dat"}, {".DAT"}}};
  for (const auto& c : casos) {
    TempStartFolder dir;
    dir.write("x.V01", "ESTADO");
    for (const std::string& d : c.documentos) dir.write("x" + d, "DOCUMENTO");
    std::string todos;
    for (const std::string& d : c.documentos) todos += " x" + d;
    for (const std::string& d : c.documentos) {
      SCOPED_TRACE("x" + d + " of" + todos);
      std::vector<std::pair<int, std::string>> estados;
      ASSERT_TRUE(EstadosDeDocumento(dir.file("x" + d), estados));
      using Estados = std::vector<std::pair<int, std::string>>;
      const bool suyo = std::find(c.duenos.begin(), c.duenos.end(), d) != c.duenos.end();
      const Estados esperados = suyo ? Estados{{1, "x.V01"}} : Estados{};
      EXPECT_EQ(estados, esperados);
    }
  }
}

TEST(SettingsFile, AnUnnamedDocumentWritesNoSettingsFile) {
  Settings s;
  FijarArchivoActual("");
  EXPECT_FALSE(GuardarConfiguracion(2));
  EXPECT_FALSE(platform::fileExists(".CFG"));
}

// A settings file that a command of the user cannot write (a full disk, a
// read-only folder) is said, naming the file, and the old file stays.
TEST(SettingsFile, ASettingsFileThatCannotBeWrittenIsSaidAndKept) {
  for (const int error : {ENOSPC, EACCES}) {
    SCOPED_TRACE(std::strerror(error));
    TempStartFolder dir;
    dir.write("horario.CFG", "old settings");
    dir.write("TESALUMA.CFG", "old global");
    FijarArchivoActual(dir.file("horario.DAT"));
    platform::ScopedRecordingUi ui;
    {
      testsupport::ScopedWriteFault fault(error);
      EXPECT_FALSE(GuardarConfiguracionAvisando(2));
      EXPECT_FALSE(GuardarConfiguracionAvisando(1));
    }
    EXPECT_EQ(dir.read("horario.CFG"), "old settings");
    EXPECT_EQ(dir.read("TESALUMA.CFG"), "old global");
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_NE(platform::cp1252ToUtf8(ui->boxes[0].text).find(dir.file("horario.CFG")), std::string::npos);
    EXPECT_NE(platform::cp1252ToUtf8(ui->boxes[1].text).find(RutaConfiguracionGlobal()), std::string::npos);
  }
}

TEST(SettingsFile, DocumentSettingsRoundTrip) {
  Settings s;
  ConfigProfe.HoraDesde = 2;
  ConfigProfe.Reservado[10] = 0x5A;
  ConfigProfe.Fuentes[3] = TFuente{0x123456, "Times", 14, 1};
  ConfigProfe.Fuentes[0] = TFuente{0, "Courier", 9, 0};
  std::strcpy(CodigosCelda[1][6][39], "X");
  PesoHuecos = 77;
  FuenteGeneral = TFuente{0, "Tahoma", 9, 2};
  model::NumHoras = 8;
  model::Cortes[0] = 4;
  const std::string written = ImagenConfiguracion(2);
  ASSERT_TRUE(GuardarConfiguracion(2));
  EXPECT_TRUE(platform::fileExists(s.dir.file("horario.CFG")));

  FijarConfiguracionPorDefecto(true);
  LeerConfiguracion(2);
  EXPECT_EQ(ConfigProfe.HoraDesde, 2);
  EXPECT_EQ(ConfigProfe.Reservado[10], 0x5A);
  EXPECT_EQ(ConfigProfe.Fuentes[3], (TFuente{0x123456, "Times", 14, 1}));
  EXPECT_EQ(ConfigProfe.TablaVista, &model::Profesores);
  EXPECT_STREQ(CodigosCelda[1][6][39], "X");
  EXPECT_EQ(PesoHuecos, 77);
  EXPECT_EQ(model::NumHoras, 8);
  EXPECT_EQ(model::Tramos[1], 8);
  // A black font: the view slot gets the platform's font, the general font stays black.
  EXPECT_EQ(ConfigProfe.Fuentes[0], FuentePorDefectoPlataforma());
  // A default font carries the window-text colour, and so stays.
  EXPECT_EQ(ConfigProfe.Fuentes[1], (TFuente{ColorTextoVentana, "Arial", 10, 0}));
  EXPECT_EQ(FuenteGeneral, (TFuente{0, "Tahoma", 9, 2}));
  EXPECT_TRUE(ImagenConfiguracion(2).substr(13460) == written.substr(13460));
}

TEST(SettingsFile, ValuesReadAreKeptInRange) {
  struct Case {
    double interval;
    double expected;
  };
  for (Case c : {Case{0.5, 1}, Case{250000, 100000}, Case{NAN, 1}, Case{42, 42}}) {
    Settings s;
    std::string bytes = ImagenConfiguracion(2);
    PutF64(bytes, 13716, c.interval);
    s.dir.write("horario.CFG", bytes);
    LeerConfiguracion(2);
    EXPECT_EQ(IntervaloRespaldo, c.expected);
  }
  for (const char* name : {"../fuera", "/tmp/x", "sub/x", "a\\b", ""}) {
    Settings s;
    std::string bytes = ImagenConfiguracion(2);
    bytes.replace(13460, std::strlen(name) + 1, std::string(name) + '\0');
    s.dir.write("horario.CFG", bytes);
    std::strcpy(NombreRespaldo, "OTRO");
    LeerConfiguracion(2);
    EXPECT_STREQ(NombreRespaldo, "RESPALDO") << name;
  }
  {
    SCOPED_TRACE("a day grid the model cannot hold is not taken");
    Settings s;
    std::string bytes = ImagenConfiguracion(2);
    PutI16(bytes, 13724, 9);
    s.dir.write("horario.CFG", bytes);
    LeerConfiguracion(2);
    EXPECT_EQ(model::NumDias, 5);
  }
  {
    SCOPED_TRACE("a cut beyond the hours is kept, as the general parameters keep it");
    Settings s;
    std::string bytes = ImagenConfiguracion(2);
    PutI16(bytes, 13724, 4);       // days
    PutI16(bytes, 13724 + 4, 8);   // cut 1 with 6 hours
    PutI16(bytes, 13724 + 6, 21);  // cut 2 beyond any day: the grid is not taken
    s.dir.write("horario.CFG", bytes);
    LeerConfiguracion(2);
    EXPECT_EQ(model::NumDias, 5);
    PutI16(bytes, 13724 + 6, 0);
    s.dir.write("horario.CFG", bytes);
    LeerConfiguracion(2);
    EXPECT_EQ(model::NumDias, 4);
    EXPECT_EQ(model::Cortes[0], 8);
  }
}

TEST(SettingsFile, ForeignFileIsLeftAloneAndDefaultsApply) {
  Settings s;
  FijarIdiomaActual("Catala");
  PesoHuecos = 99;
  s.dir.write("horario.CFG", "NOT A SETTINGS FILE");
  LeerConfiguracion(2);
  EXPECT_EQ(s.dir.read("horario.CFG"), "NOT A SETTINGS FILE");
  EXPECT_EQ(PesoHuecos, 50);
  EXPECT_STREQ(IdiomaActual, "Catala");
}

TEST(SettingsFile, MissingOrShortDocumentFileKeepsEarlierValues) {
  Settings s;
  PesoHuecos = 99;
  LeerConfiguracion(2);
  EXPECT_EQ(PesoHuecos, 99);

  PesoHuecos = 12;
  std::strcpy(NombreRespaldo, "CORTO");
  const std::string bytes = ImagenConfiguracion(2);
  PesoHuecos = 99;
  std::strcpy(NombreRespaldo, "OTRO");
  s.dir.write("horario.CFG", bytes.substr(0, 13720));
  LeerConfiguracion(2);
  EXPECT_STREQ(NombreRespaldo, "CORTO");
  EXPECT_EQ(PesoHuecos, 99);
}

// The last folder, the language and its words (the four printed-timetable
// words, the weekday names) and the recent files are the program's: its
// own file carries them, a document's holds their places but gives nothing
// back, whether it is read, foreign or unreadable.
TEST(SettingsFile, GlobalFileCarriesProgramWideValues) {
  Settings s;
  UltimoDirectorio = "/datos/horarios/";
  FijarIdiomaActual("Euskera");
  std::strcpy(HistoriaArchivos[0], "/datos/horarios/a.DAT");
  std::strcpy(TextoHorario, "CUADRANTE");
  std::strcpy(NombresDias[0], "Astelehena");
  ASSERT_TRUE(GuardarConfiguracion(1));
  EXPECT_EQ(s.dir.read("TESALUMA.CFG").size(), 32026u);
  LeerConfiguracion(1);
  EXPECT_EQ(UltimoDirectorio, "/datos/horarios/");
  EXPECT_STREQ(IdiomaActual, "Euskera");
  EXPECT_STREQ(HistoriaArchivos[0], "/datos/horarios/a.DAT");
  EXPECT_STREQ(TextoHorario, "CUADRANTE");
  EXPECT_STREQ(NombresDias[0], "Astelehena");
  // A document's file does not carry them.
  UltimoDirectorio = "/otro/";
  ASSERT_TRUE(GuardarConfiguracion(2));
  const std::string documento = s.dir.read("horario.CFG");
  EXPECT_EQ(documento.substr(13825, 10), std::string("CUADRANTE\0", 10));
  for (const char* cfg : {"written", "foreign", "too large"}) {
    SCOPED_TRACE(cfg);
    if (std::string(cfg) == "foreign") s.dir.write("horario.CFG", "NOT A SETTINGS FILE");
    if (std::string(cfg) == "too large") s.dir.write("horario.CFG", std::string(40000, 'x'));
    UltimoDirectorio = "/tercero/";
    std::strcpy(TextoHorario, "TABLA");
    std::strcpy(TextoAula, "SALA");
    std::strcpy(NombresDias[0], "Dilluns");
    platform::ScopedRecordingUi ui;
    LeerConfiguracion(2);
    EXPECT_EQ(UltimoDirectorio, "/tercero/");
    EXPECT_STREQ(TextoHorario, "TABLA");
    EXPECT_STREQ(TextoAula, "SALA");
    EXPECT_STREQ(NombresDias[0], "Dilluns");
  }
  FijarConfiguracionPorDefecto(true);
}

// A side panel width that does not fit the window is none set: the window
// lays the panel out itself, for its own size (a width worked out for
// another screen would be kept and saved). One that fits is the user's.
TEST(SettingsFile, PanelSizesFollowTheWindow) {
  Settings s;
  const std::pair<int, int> casos[] = {{0, 0}, {-3, 0}, {1024, 0}, {1500, 0}, {1, 1}, {330, 330}, {1023, 1023}};
  for (auto [guardado, leido] : casos) {
    AnchoPanelInfo = guardado;
    AltoPanelSol = 900;
    AjustarPaneles(1024, 700);
    EXPECT_EQ(AnchoPanelInfo, leido) << guardado;
    EXPECT_EQ(AltoPanelSol, 350);
    EXPECT_EQ(AltoPanelSolGuardado, 350);
  }
}

}  // namespace

namespace {

// The settings files of the fixtures (the fuzz target's seeds): the default
// settings as written. TESALUMA_WRITE_DOCUMENT_FIXTURES=1 writes them again.
TEST(SettingsFixtures, DefaultFilesReadBackAsWritten) {
  Settings s;
  for (int modo : {1, 2}) {
    const std::string path = std::string(TESALUMA_FIXTURES) + (modo == 1 ? "/settings/TESALUMA.CFG" : "/settings/documento.CFG");
    if (std::getenv("TESALUMA_WRITE_DOCUMENT_FIXTURES")) {
      UltimoDirectorio = "/";
      ASSERT_TRUE(platform::writeFileAtomically(path, ImagenConfiguracion(modo)));
    }
    const auto bytes = platform::readWholeFile(path);
    ASSERT_TRUE(bytes.has_value());
    TConfiguracionLeida leida{true, *bytes};
    AplicarConfiguracion(leida, modo);
    EXPECT_TRUE(ImagenConfiguracion(modo).substr(13460) == bytes->substr(13460));
  }
}

}  // namespace
