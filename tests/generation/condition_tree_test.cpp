// The conditions tree without its widgets: every option against the
// globals it sets and the globals it is shown for, the special rules of the
// moving modes, review pass 2 and whole-hour timetables, and the tree files.
#include <filesystem>
#include <gtest/gtest.h>

#include <string>

#include "generation/core/condition_tree.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "shell/core/document_state.h"
#include "support/search_control.h"
#include "support/temp_folder.h"

using namespace generation;
using C = TCondicion;

namespace {

// The globals of one condition as text: "max/min", a 0/1 value or the mode.
std::string Globales(C c) {
  // Max and min globals are formatted as "max/min", for example "2/1", so one string compares both
  // at once.
  auto par = [](int a, int b) { return std::to_string(a) + "/" + std::to_string(b); };
  switch (c) {
    case C::Ponderacion: return par(PonderacionMax, PonderacionMin);
    case C::Alternancia: return par(AlternanciaMax, AlternanciaMin);
    case C::Contiguidad: return par(ContiguidadMax, ContiguidadMin);
    case C::Preferencias: return par(PreferenciasMax, PreferenciasMin);
    case C::Prohibiciones: return std::to_string(RespetarProhibiciones);
    case C::MostrarCambios: return std::to_string(OpcionMostrarCambios);
    case C::PondAlta: return std::string(1, PondAltaModo);
    case C::MitadHora: return std::to_string(shell::SesionesEnMitadHora);
    case C::EdificioCortes: return std::to_string(EdificioSoloCortes);
    case C::MinSesiones: return std::to_string(MinSesionesProf);
  }
  // Reached only for a value outside the enumerators.
  return "";
}

// Values no option gives, so that every case must write its globals.
void Desordenar() {
  // 9 and 'X' are values no option writes, so a case whose option forgets a global fails the
  // comparison instead of passing on a leftover.
  PonderacionMax = PonderacionMin = AlternanciaMax = AlternanciaMin = 9;
  ContiguidadMax = ContiguidadMin = PreferenciasMax = PreferenciasMin = 9;
  RespetarProhibiciones = OpcionMostrarCambios = EdificioSoloCortes = MinSesionesProf = 9;
  PondAltaModo = 'X';
  shell::SesionesEnMitadHora = 9;
}

class ConditionTreeTest : public ::testing::Test {
 protected:
  // The moving mode and half-hour timetables are globals. With MediasHoras at 1, option 1 of
  // MitadHora can take effect, because with whole hours it is forced to 0.
  void SetUp() override {
    testsupport::ResetGenerationGlobals();
    ReiniciarRun();
    ModoGeneracion = "PonerTodas";
    model::MediasHoras = 1;
  }
  // The half-hour flag and the review pass are reset here because other tests read the same
  // globals.
  void TearDown() override {
    model::MediasHoras = 0;
    PasadaRepaso = 0;
    testsupport::ResetGenerationGlobals();
  }
};

struct CasoArbol {
  C condicion;
  int opcion;
  const char* modo;
  const char* globales;
};

// Each option sets its globals, and those globals show that option checked.
TEST_F(ConditionTreeTest, EveryOptionSetsItsGlobalsAndIsShownForThem) {
  // The moving modes MoverNoCondic and MoverEditada raise contiguity option 1 from 2/0 to 2/1.
  // PondAlta option 0 stores '?' as its mode.
  const CasoArbol casos[] = {
      {C::Ponderacion, 0, "PonerTodas", "0/0"},     {C::Ponderacion, 1, "PonerTodas", "1/0"},
      {C::Ponderacion, 2, "PonerTodas", "1/1"},     {C::Alternancia, 0, "PonerTodas", "0/0"},
      {C::Alternancia, 1, "PonerTodas", "2/0"},     {C::Alternancia, 2, "PonerTodas", "2/2"},
      {C::Alternancia, 3, "PonerTodas", "3/3"},     {C::Contiguidad, 0, "PonerTodas", "0/0"},
      {C::Contiguidad, 1, "PonerTodas", "2/0"},     {C::Contiguidad, 1, "MoverNoCondic", "2/1"},
      {C::Contiguidad, 1, "MoverEditada", "2/1"},   {C::Contiguidad, 2, "MoverMarcadas", "2/2"},
      {C::Preferencias, 0, "PonerTodas", "0/0"},    {C::Preferencias, 1, "PonerTodas", "1/0"},
      {C::Preferencias, 2, "PonerTodas", "1/1"},    {C::Prohibiciones, 0, "PonerTodas", "0"},
      {C::Prohibiciones, 1, "PonerTodas", "1"},     {C::MostrarCambios, 0, "PonerTodas", "0"},
      {C::MostrarCambios, 1, "PonerTodas", "1"},    {C::PondAlta, 0, "PonerTodas", "?"},
      {C::PondAlta, 1, "PonerTodas", "P"},          {C::PondAlta, 2, "PonerTodas", "F"},
      {C::PondAlta, 3, "PonerTodas", "A"},          {C::MitadHora, 0, "PonerTodas", "0"},
      {C::MitadHora, 1, "PonerTodas", "1"},         {C::EdificioCortes, 0, "PonerTodas", "0"},
      {C::EdificioCortes, 1, "PonerTodas", "1"},    {C::MinSesiones, 0, "PonerTodas", "0"},
      {C::MinSesiones, 1, "PonerTodas", "1"},
  };
  for (const CasoArbol& k : casos) {
    SCOPED_TRACE(std::to_string(static_cast<int>(k.condicion)) + " option " + std::to_string(k.opcion) + " " +
                 k.modo);
    ModoGeneracion = k.modo;
    Desordenar();
    // Each option is checked both ways: it writes its globals, and reading those globals back
    // gives the same option index.
    AplicarOpcion(k.condicion, k.opcion);
    EXPECT_EQ(Globales(k.condicion), k.globales);
    EXPECT_EQ(OpcionSegunGlobales(k.condicion), k.opcion);
  }
}

// Pairs such as ponderación 2/1, or alternation with a minimum above its maximum, match no option,
// and OpcionSegunGlobales answers -1.
TEST_F(ConditionTreeTest, GlobalsNoOptionGivesCheckNothing) {
  struct Fuera {
    C condicion;
    void (*fijar)();
  } const casos[] = {
      {C::Ponderacion, [] { PonderacionMax = 2, PonderacionMin = 1; }},
      {C::Alternancia, [] { AlternanciaMax = 1, AlternanciaMin = 0; }},
      {C::Alternancia, [] { AlternanciaMax = 0, AlternanciaMin = 2; }},
      {C::Contiguidad, [] { ContiguidadMax = 1, ContiguidadMin = 1; }},
      {C::Preferencias, [] { PreferenciasMax = 3, PreferenciasMin = 0; }},
      {C::Prohibiciones, [] { RespetarProhibiciones = 2; }},
      {C::PondAlta, [] { PondAltaModo = 'X'; }},
  };
  for (const Fuera& k : casos) {
    // The setters never reset earlier globals. Each case touches only its own condition, so
    // earlier cases cannot change the result.
    k.fijar();
    EXPECT_EQ(OpcionSegunGlobales(k.condicion), -1) << static_cast<int>(k.condicion);
  }
}

TEST_F(ConditionTreeTest, NoCheckedOptionKeepsTheGlobalsAndForcedRulesWin) {
  PonderacionMax = 1;
  PonderacionMin = 1;
  // Neither -1 (nothing checked) nor an index past the last option writes anything, so 1/1 stays.
  AplicarOpcion(C::Ponderacion, -1);
  AplicarOpcion(C::Ponderacion, 3);  // beyond the condition's options
  EXPECT_EQ(Globales(C::Ponderacion), "1/1");

  // Review pass 2: contiguity 2/1 whatever is checked.
  PasadaRepaso = 2;
  for (int opcion : {-1, 0, 2}) {
    // Cleared to 0 first, so the 2/1 can only come from the rule that forces it in review pass 2.
    ContiguidadMax = ContiguidadMin = 0;
    AplicarOpcion(C::Contiguidad, opcion);
    EXPECT_EQ(Globales(C::Contiguidad), "2/1") << opcion;
  }
  PasadaRepaso = 0;

  // Whole-hour timetable: no sessions in the middle of an hour.
  model::MediasHoras = 0;
  // Even option 1 yields 0 when the timetable has no half hours.
  AplicarOpcion(C::MitadHora, 1);
  EXPECT_EQ(Globales(C::MitadHora), "0");
}

TEST_F(ConditionTreeTest, KeysAreFoundWithoutRegardToCase) {
  // Keys are matched in code page 1252 without regard to case. "Contiguidad" without the diaeresis
  // is a different key and is not found.
  EXPECT_EQ(CondicionDeClave(platform::utf8ToCp1252("CONTIGÜIDAD")), C::Contiguidad);
  EXPECT_EQ(CondicionDeClave(platform::utf8ToCp1252("mínimo de sesiones por profesor")), C::MinSesiones);
  EXPECT_FALSE(CondicionDeClave("Contiguidad").has_value());
}

TEST(ConditionTreeFile, ReadsConditionsOptionsCaptionsAndIcons) {
  // One text covers every accepted form: a byte order mark, a comment, a blank line, CRLF and LF
  // endings, and indentation by spaces or a tab. A condition may be "key | caption", and an option
  // "name | value" with or without spaces. An option with no value gets 0.
  const std::string texto =
      "\xEF\xBB\xBF# comment\r\n"
      "\r\n"
      "Alternancia | Alternation\r\n"
      "    No | 0\r\n"
      "\tYes|1\n"
      "    Always\n"
      "Ponderación\n";
  std::string error;
  const auto arbol = LeerTextoArbol(texto, &error);
  ASSERT_TRUE(arbol) << error;
  ASSERT_EQ(arbol->size(), 2u);
  EXPECT_EQ((*arbol)[0].Clave, "Alternancia");
  EXPECT_EQ((*arbol)[0].Texto, "Alternation");
  ASSERT_EQ((*arbol)[0].Opciones.size(), 3u);
  EXPECT_EQ((*arbol)[0].Opciones[1], (TOpcionArbol{"Yes", 1}));
  EXPECT_EQ((*arbol)[0].Opciones[2], (TOpcionArbol{"Always", 0}));
  // The UTF-8 "ó" of the text is stored as the single byte 0xF3.
  EXPECT_EQ((*arbol)[1].Clave, "Ponderaci\xF3n");  // code page 1252
  EXPECT_TRUE((*arbol)[1].Opciones.empty());
}

TEST(ConditionTreeFile, RefusesMalformedTextsWithTheLine) {
  const struct {
    std::string texto;
    const char* linea;
  } casos[] = {
      {"    No\nPonderación\n", "1"},
      {"Ponderación\n    No | 9\n", "2"},
      {"Ponderación\n    No | 1 | 2\n", "2"},
      {"Ponderación\n  | 1\n", "2"},
      {"Ponderación\n  No\x01\n", "2"},
      {"# only a comment\n", "1"},
      {"Ponderación\n" + std::string(300, 'x') + "\n", "2"},
      {"Ponderación\n" + [] {
         std::string s;
         for (int i = 0; i < 11; ++i) s += "  o\n";
         return s;
       }(),
       "12"},
  };
  for (const auto& k : casos) {
    std::string error;
    EXPECT_FALSE(LeerTextoArbol(k.texto, &error)) << k.texto;
    // The message must name the failing line: the number followed by a colon.
    EXPECT_NE(error.find(std::string("nea ") + k.linea + ":"), std::string::npos) << error;
  }
}

// A missing file gives the built-in tree and a warning that names the file.
TEST(ConditionTreeFile, AMissingOrBadFileFallsBackToTheBuiltInTreeAndSaysSo) {
  testsupport::TempStartFolder dir;
  std::string aviso;
  EXPECT_EQ(CargarArbolCondiciones(dir.file("nodos1.tvw"), &aviso), ArbolIncorporado());
  EXPECT_NE(aviso.find("nodos1.tvw"), std::string::npos) << aviso;

  // A malformed file gives the same fallback and warning.
  dir.write("nodos2.tvw", "    No\n");
  aviso.clear();
  EXPECT_EQ(CargarArbolCondiciones(dir.file("nodos2.tvw"), &aviso), ArbolIncorporado());
  EXPECT_NE(aviso.find("nodos2.tvw"), std::string::npos) << aviso;

  // A valid file replaces the built-in tree, here with a single condition, and leaves the warning
  // empty.
  dir.write("nodos2.tvw", "Prohibiciones\n  No\n  Si\n");
  aviso.clear();
  EXPECT_EQ(CargarArbolCondiciones(dir.file("nodos2.tvw"), &aviso).size(), 1u);
  EXPECT_TRUE(aviso.empty());

  // A file larger than any tree is not read at all (a sparse file one byte
  // over the bound), and the message says how large it is.
  std::filesystem::resize_file(dir.file("nodos2.tvw"), MaxArchivoArbol + 1);
  // The size is refused before the file is parsed. The message gives the actual size, 65537, and
  // the bound, 65536, which is MaxArchivoArbol.
  aviso.clear();
  EXPECT_EQ(CargarArbolCondiciones(dir.file("nodos2.tvw"), &aviso), ArbolIncorporado());
  EXPECT_NE(aviso.find("nodos2.tvw (ocupa 65537 bytes; como m\xE1ximo 65536 bytes)"), std::string::npos) << aviso;
}

// The shipped tree files are the built-in tree written out.
TEST(ConditionTreeFile, ShippedFilesHoldTheBuiltInTree) {
  // Both data files must parse without error and equal the built-in tree exactly.
  for (const char* nombre : {"nodos1.tvw", "nodos2.tvw"}) {
    const auto texto = platform::readWholeFile(std::string(TESALUMA_SOURCE_DIR "/data/") + nombre);
    ASSERT_TRUE(texto) << nombre;
    std::string error;
    const auto arbol = LeerTextoArbol(*texto, &error);
    ASSERT_TRUE(arbol) << nombre << ": " << error;
    EXPECT_EQ(*arbol, ArbolIncorporado()) << nombre;
  }
  // Writing the built-in tree and reading it back gives it unchanged.
  EXPECT_EQ(LeerTextoArbol(EscribirTextoArbol(ArbolIncorporado())), ArbolIncorporado());
}

}  // namespace
