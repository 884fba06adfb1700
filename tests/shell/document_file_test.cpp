#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <sys/resource.h>

#include "model/connection_layout.h"
#include "model/clock_occupancy.h"
#include "model/data_preparation.h"
#include "model/records.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "support/document_bytes.h"
#include "support/ring_sessions.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

using namespace model;
using testsupport::TempStartFolder;

namespace {

using testsupport::I32;

// Offset of block 9 (connection headers) in an image of the model.
size_t ConnectionHeaders(const std::string& image) {
  return shell::CabeceraDocumento().size() + NumNombresAsig * 136 + (NumGrupos + NumProfesores + NumAulas) * 524 +
         NumLineasAsig * 520 + NumAsigProf * 204 + NumAsigDepart * 564 + 0 * image.size();
}

// Saves under ArchivoActual, reads back, saves again: both images equal.
// The reader files a teacher without department under "-", so the models
// saved here already do.
void ExpectRoundTrip(const char* what) {
  SCOPED_TRACE(what);
  for (int p = 0; p < NumProfesores; ++p)
    if (!Profesores[p].DEPART[0]) std::strcpy(Profesores[p].DEPART, "-");
  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  const std::string path = dir.file("ida.DAT");
  shell::FijarArchivoActual(path);
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  const std::string first = dir.read("ida.DAT");
  std::string motivo;
  ASSERT_EQ(shell::LeerHorario(path.c_str(), &motivo), 1) << motivo;
  ASSERT_EQ(shell::GuardarHorario(dir.file("vuelta.DAT").c_str()), 1);
  const std::string second = dir.read("vuelta.DAT");
  ASSERT_EQ(first.size(), second.size());
  size_t diff = 0;
  while (diff < first.size() && first[diff] == second[diff]) ++diff;
  EXPECT_EQ(diff, first.size()) << "first difference at byte " << diff;
  EXPECT_TRUE(ui->boxes.empty());
}

TEST(DocumentFile, EmptyModelImage) {
  testsupport::ResetModel();
  const std::string header = shell::CabeceraDocumento();
  EXPECT_EQ(header.rfind("VANTEL-VR.00E 5 6 ", 0), 0u);
  EXPECT_EQ(header.back(), ' ');
  EXPECT_EQ(header.substr(header.size() - 3), " 0 ");
  std::istringstream numbers(header.substr(13));
  int count = 0, value;
  while (numbers >> value) ++count;
  EXPECT_EQ(count, 30);
  EXPECT_EQ(shell::ImagenDocumento().size(), header.size() + 1000 * 32 + 1200 + 104 + 1200);
}

TEST(DocumentFile, RoundTripsAreByteIdentical) {
  testsupport::ResetModel();
  ExpectRoundTrip("empty model");

  const auto tiny = testsupport::BuildTinySchool();
  const auto rings = testsupport::AddSessionsForLines(tiny.lineas);
  // Placed without clashes: the reader takes off a ring that meets another
  // in a group or teacher, and the round trip would differ.
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);
  Sesiones[rings[0]].Estado = SesFija;
  ExpectRoundTrip("tiny school with placements");

  for (auto variant : {testsupport::FeaturesVariant::Plain, testsupport::FeaturesVariant::TwoFrames,
                       testsupport::FeaturesVariant::HalfHours}) {
    const auto school = testsupport::BuildFeaturesSchool(variant);
    testsupport::FillDefaultPeriods();
    ASSERT_EQ(PrepararDatos(), 1);
    ASSERT_NE(Conexiones[school.conexionNormal].Rejilla, nullptr);
    const auto starts = testsupport::AddSessionsForLines(school.tiny.lineas);
    for (size_t k = 0; k < starts.size(); k += 3) ColocarSesion(starts[k], static_cast<int>(k) % 24);
    for (int i : {0, 5, 9}) {
      TTextoLibre& t = TextosLibres[i];
      t.Celda = static_cast<int16_t>(i);
      t.Grupo = 0;
      std::snprintf(t.TEXTO[0], sizeof t.TEXTO[0], "TEXTO %d", i);
    }
    std::strcpy(Comentarios[1].Texto, "COMENTARIO");
    Comentarios[1].Tipo = 'G';
    Comentarios[1].Entidad = 1;
    std::strcpy(ComentarioDatos, "DATOS");
    ExpectRoundTrip(variant == testsupport::FeaturesVariant::Plain       ? "features"
                    : variant == testsupport::FeaturesVariant::TwoFrames ? "features, two frames"
                                                                          : "features, half hours");
  }
}

// With one time frame a session may stand on cells where its room takes no
// class ('z', capacity 0): placing writes no room layer for it and keeps it
// placed. Opening the saved document keeps it placed too.
TEST(DocumentFile, ASessionOnARoomCellOfCapacityZeroIsOpenedPlaced) {
  const auto tiny = testsupport::BuildTinySchool();
  const auto rings = testsupport::AddSessionsForLines(tiny.lineas);
  Aulas[0].Cuadro[4] = Aulas[0].Cuadro[5] = 'z';  // A1, where MAT 1A has its class
  ColocarSesion(rings[0], 4);
  ASSERT_EQ(Sesiones[rings[0]].Celda, 4);
  ExpectRoundTrip("a session on a room cell of capacity 0");
  EXPECT_EQ(Sesiones[rings[0]].Celda, 4);
}

TEST(DocumentFile, ConnectionColumnsTrimmedOnDiskRestoredInMemory) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> lines;  // (row, column) holding line 0
    int stored;
  };
  const Case cases[] = {
      {"used up to column 4", {{0, 4}, {1, 2}}, 5},
      {"no line at all", {}, 1},
      {"last column of the day grid", {{1, 29}, {2, 0}}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::BuildTinySchool();
    TConexion& cx = Conexiones[3];
    cx.Filas = 2;
    cx.Columnas = ColumnasConexion();
    cx.Rejilla = new TCeldaConexion[(cx.Filas + 1) * ColumnasConexion() + 1];
    for (int i = 0; i < (cx.Filas + 1) * ColumnasConexion() + 1; ++i) {
      std::memset(&cx.Rejilla[i], 0, sizeof(TCeldaConexion));
      cx.Rejilla[i].Linea = SinValor;
      cx.Rejilla[i].Longitud = 255;
    }
    for (auto [f, col] : c.lines) cx.Rejilla[f * ColumnasConexion() + col].Linea = 0;
    cx.Rejilla[(cx.Filas + 1) * ColumnasConexion()].Longitud = 77;  // the spare cell after the grid

    const std::string image = shell::ImagenDocumento();
    EXPECT_EQ(cx.Columnas, ColumnasConexion());
    const size_t headers = ConnectionHeaders(image);
    EXPECT_EQ(I32(image, headers + 3 * 32 + 24), 2);
    EXPECT_EQ(I32(image, headers + 3 * 32 + 28), c.stored);
    const size_t cells = headers + 1000 * 32;
    const int perRow = c.stored + 1;
    EXPECT_EQ(image.size(), cells + 3 * perRow * 24 + 1200 + 104 + 1200 + 9 * 308);
    for (auto [f, col] : c.lines) {
      if (col <= c.stored) EXPECT_EQ(I32(image, cells + (f * perRow + col) * 24), 0);
    }
    if (c.stored == ColumnasConexion()) {
      // The extra cell of row 1 is the first of row 2; that of the last row the spare cell.
      EXPECT_EQ(I32(image, cells + (1 * perRow + ColumnasConexion()) * 24), 0);
      EXPECT_EQ(static_cast<unsigned char>(image[cells + (2 * perRow + ColumnasConexion()) * 24 + 4]), 77);
    }

    TempStartFolder dir;
    platform::ScopedRecordingUi ui;
    dir.write("c.DAT", image);
    std::string motivo;
    ASSERT_EQ(shell::LeerHorario(dir.file("c.DAT").c_str(), &motivo), 1) << motivo;
    EXPECT_EQ(Conexiones[3].Columnas, ColumnasConexion());
    for (auto [f, col] : c.lines) EXPECT_EQ(Conexiones[3].Rejilla[f * ColumnasConexion() + col].Linea, 0);
  }
}

TEST(DocumentFile, LockedSessionIsStoredWithoutItsLock) {
  testsupport::BuildTinySchool();
  const auto rings = testsupport::AddLineSessions(0);
  ColocarSesion(rings[0], 0);
  Sesiones[rings[0]].Estado = SesFija | SesBloqueada | 0x40;
  const std::string image = shell::ImagenDocumento();
  EXPECT_EQ(Sesiones[rings[0]].Estado, SesFija);
  const size_t sessions = ConnectionHeaders(image) + 1000 * 32 + 1200;
  EXPECT_EQ(image[sessions + rings[0] * 104 + 56], SesFija);
}

TEST(DocumentFile, FreeTextsAreStoredPackedInTableOrder) {
  testsupport::BuildTinySchool();
  for (int i : {0, 5, 9}) {
    TextosLibres[i].Celda = static_cast<int16_t>(10 + i);
    TextosLibres[i].Profesor = 1;
  }
  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  shell::FijarArchivoActual(dir.file("t.DAT"));
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  EXPECT_EQ(NumTextosLibres, 3);
  ASSERT_EQ(shell::LeerHorario(nullptr), 1);
  EXPECT_EQ(NumTextosLibres, 3);
  EXPECT_EQ(TextosLibres[0].Celda, 10);
  EXPECT_EQ(TextosLibres[1].Celda, 15);
  EXPECT_EQ(TextosLibres[2].Celda, 19);
  EXPECT_EQ(TextosLibres[3].Celda, -1);
}

TEST(DocumentFile, AFullFifthLineOfAFreeTextInFrameOneKeepsItsTwentyFifthCharacter) {
  testsupport::BuildTinySchool();
  TTextoLibre& t = TextosLibres[0];
  t.Celda = 4;
  t.Grupo = 0;
  std::memcpy(t.TEXTO[0], "PRIMERA LINEA DE 25 CARAC", 25);
  std::memcpy(t.TEXTO[4], "QUINTA LINEA DE 25 CARACT", 25);
  MarcoTexto(t) = 1;
  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  shell::FijarArchivoActual(dir.file("t.DAT"));
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  ASSERT_EQ(shell::LeerHorario(nullptr), 1);
  EXPECT_EQ(std::string(TextosLibres[0].TEXTO[0]), "PRIMERA LINEA DE 25 CARAC");
  EXPECT_EQ(std::string(TextosLibres[0].TEXTO[4], LongLineaTextoLibre - 1), "QUINTA LINEA DE 25 CARACT");
  EXPECT_EQ(MarcoTexto(TextosLibres[0]), 1);
}

TEST(DocumentFile, AnonymousNameAsksFirst) {
  testsupport::BuildTinySchool();
  TempStartFolder dir;
  shell::FijarArchivoActual(dir.file("anonimo.dat"));
  SolucionModificada = shell::ArchivoModificado = 1;
  {
    platform::ScopedRecordingUi ui;
    ui->answers = {platform::Answer::No};
    EXPECT_EQ(shell::GuardarHorario(nullptr), 0);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].buttons, platform::Buttons::YesNo);
    EXPECT_FALSE(platform::fileExists(dir.file("anonimo.dat")));
    EXPECT_EQ(shell::ArchivoModificado, 1);
    EXPECT_EQ(SolucionModificada, 1);
  }
  platform::ScopedRecordingUi ui;
  ui->answers = {platform::Answer::Yes};
  EXPECT_EQ(shell::GuardarHorario(nullptr), 1);
  EXPECT_TRUE(platform::fileExists(dir.file("anonimo.dat")));
  EXPECT_EQ(shell::ArchivoModificado, 0);
}

// A copy (any other path) is written with its own settings file beside it
// and writes neither of the document's files.
TEST(DocumentFile, OnlyTheDocumentItselfCountsAsSaved) {
  testsupport::BuildTinySchool();
  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  shell::FijarArchivoActual(dir.file("horario.DAT"));
  shell::UltimoArchivoAnotado = "";
  SolucionModificada = shell::ArchivoModificado = 1;
  ASSERT_EQ(shell::GuardarHorario(dir.file("RESPALDO.DAT").c_str()), 1);
  EXPECT_EQ(SolucionModificada, 1);
  EXPECT_EQ(shell::ArchivoModificado, 1);
  EXPECT_EQ(shell::UltimoArchivoAnotado, "");
  EXPECT_TRUE(platform::fileExists(dir.file("RESPALDO.CFG")));
  EXPECT_FALSE(platform::fileExists(dir.file("horario.DAT")));
  EXPECT_FALSE(platform::fileExists(dir.file("horario.CFG")));
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  EXPECT_EQ(SolucionModificada, 0);
  EXPECT_EQ(shell::ArchivoModificado, 0);
  EXPECT_EQ(shell::UltimoArchivoAnotado, dir.file("horario.DAT"));
}

// The modified flags decide nothing. Asked whether there is anything to
// save, the content is compared every time: a flag whose part of the
// document (the data, the solution) is what was last read or saved is
// cleared, a change that raised no flag is found and flags its part only;
// an edit undone by hand is none.
TEST(DocumentFile, WhatIsUnsavedIsDecidedByTheContentNotByTheFlags) {
  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::BuildTinySchool();
  ASSERT_EQ(testsupport::BuildSessionsFromLines(), 1);
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);
  const std::string path = dir.file("horario.DAT");
  shell::FijarArchivoActual(path);
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  shell::HorarioCargado = 1;  // the saved document stands open

  // Flags set by commands that changed nothing.
  SolucionModificada = shell::ArchivoModificado = 1;
  EXPECT_FALSE(shell::CambiosSinGuardar());
  EXPECT_EQ(shell::ArchivoModificado, 0);
  EXPECT_EQ(SolucionModificada, 0);

  // A teacher renamed, no flag raised: the data flag is set, the
  // solution's stays clear.
  char antes[sizeof Profesores[0].NOMBRE];
  std::memcpy(antes, Profesores[0].NOMBRE, sizeof antes);
  std::strcpy(Profesores[0].NOMBRE, "OTRO NOMBRE");
  EXPECT_TRUE(shell::CambiosSinGuardar());
  EXPECT_EQ(shell::ArchivoModificado, 1);
  EXPECT_EQ(SolucionModificada, 0);
  EXPECT_FALSE(shell::SolucionSinGuardar());
  // Renamed back by hand: nothing to save.
  std::memcpy(Profesores[0].NOMBRE, antes, sizeof antes);
  EXPECT_FALSE(shell::CambiosSinGuardar());

  // A session fixed, no flag raised: the solution flag is set, the data's
  // stays clear.
  Sesiones[0].Estado ^= SesFija;
  EXPECT_TRUE(shell::SolucionSinGuardar());
  EXPECT_TRUE(shell::CambiosSinGuardar());
  EXPECT_EQ(shell::ArchivoModificado, 0);
  EXPECT_EQ(SolucionModificada, 1);
  // Taken as the document's solution (a new one, a solution file read): the
  // data changed since stay to be saved.
  shell::SolucionSinCambios();
  EXPECT_FALSE(shell::SolucionSinGuardar());
  std::strcpy(Profesores[0].NOMBRE, "OTRO NOMBRE");
  SolucionModificada = shell::ArchivoModificado = 1;
  EXPECT_TRUE(shell::CambiosSinGuardar());
  EXPECT_EQ(shell::ArchivoModificado, 1);
  EXPECT_EQ(SolucionModificada, 0);

  // The document as read is what the flags are measured against.
  std::string motivo;
  ASSERT_EQ(shell::LeerHorario(path.c_str(), &motivo), 1) << motivo;
  SolucionModificada = shell::ArchivoModificado = 1;
  EXPECT_FALSE(shell::CambiosSinGuardar());
  EXPECT_TRUE(ui->boxes.empty());
}

// What the document holds decides, not how its records stand: the session
// records in another order (their rings and placements the same), their
// work marks, the teacher-subject rows' use counts and the connections'
// working values are no change; a value of the data, one placement, a
// fixed flag and a setting of the header each are one, and undone are none.
TEST(DocumentFile, RecordOrderAndWorkedOutValuesAreNoChangeWhatTheTimetableHoldsIs) {
  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  const auto school = testsupport::BuildFeaturesSchool();
  testsupport::FillDefaultPeriods();
  ASSERT_EQ(testsupport::BuildSessionsFromLines(), 1);
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);
  shell::FijarArchivoActual(dir.file("horario.DAT"));
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  shell::HorarioCargado = 1;  // the saved document stands open

  // The session table backwards: every ring taken off, the records
  // reversed with their links, every ring put back on its cell.
  std::vector<std::pair<int, int>> anclas;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (BuscarPrimerMiembro(s) == s && Sesiones[s].Celda >= 0) anclas.emplace_back(s, Sesiones[s].Celda);
  for (auto [s, celda] : anclas) QuitarSesion(s);
  const int n = UltimaSesion + 1;
  std::reverse(Sesiones, Sesiones + n);
  for (int s = 0; s < n; ++s) {
    Sesiones[s].Siguiente = n - 1 - Sesiones[s].Siguiente;
    Sesiones[s].MarcaTrabajo = 1;
  }
  for (auto [s, celda] : anclas) ColocarSesion(n - 1 - s, celda);
  TConexion& conexion = Conexiones[school.conexionNormal];
  ASSERT_NE(conexion.Rejilla, nullptr);
  conexion.Rejilla[0].ValorTrabajo = 7;
  conexion.Rejilla[0].Sesion = n - 1;
  AsigProfs[school.filaAsigProf].Usos[0] += 3;
  SolucionModificada = shell::ArchivoModificado = 1;
  EXPECT_FALSE(shell::CambiosSinGuardar());

  int placed = 0;
  while (placed < n && (Sesiones[placed].Celda < 0 || BuscarPrimerMiembro(placed) != placed)) ++placed;
  ASSERT_LT(placed, n);
  const int celda = Sesiones[placed].Celda;
  int otra = 0;
  while (otra < CeldasPorCapa && (otra == celda || !AnilloCabe(placed, otra))) ++otra;
  ASSERT_LT(otra, CeldasPorCapa);
  const struct {
    const char* que;
    std::function<void()> hacer, deshacer;
  } cambios[] = {
      {"a subject's name", [] { NombresAsig[0].NOMBRE[0] ^= 1; }, [] { NombresAsig[0].NOMBRE[0] ^= 1; }},
      {"a placement",
       [&] {
         QuitarSesion(placed);
         ColocarSesion(placed, otra);
       },
       [&] {
         QuitarSesion(placed);
         ColocarSesion(placed, celda);
       }},
      {"a fixed flag", [&] { Sesiones[placed].Estado ^= SesFija; }, [&] { Sesiones[placed].Estado ^= SesFija; }},
      {"a setting", [] { ++MaxHorasDia; }, [] { --MaxHorasDia; }},
  };
  for (const auto& c : cambios) {
    SCOPED_TRACE(c.que);
    c.hacer();
    SolucionModificada = shell::ArchivoModificado = 1;
    EXPECT_TRUE(shell::CambiosSinGuardar());
    c.deshacer();
    EXPECT_FALSE(shell::CambiosSinGuardar());
  }
  EXPECT_TRUE(ui->boxes.empty());
}

// Every record of the tables a document fills, up to their capacities, with
// each resource's occupancy read through its pointer and the pointers left
// out; the counts first.
std::string EstadoTablas() {
  std::string e;
  auto bytes = [&e](const void* p, size_t n) { e.append(static_cast<const char*>(p), n); };
  for (int n : {NumNombresAsig, NumLineasAsig, UltimaSesion, NumGrupos, NumProfesores, NumAulas, NumAsigProf,
                NumAsigDepart, NumTextosLibres})
    bytes(&n, sizeof n);
  bytes(NombresAsig, sizeof(TNombreAsig) * (MaxNombresAsig + RegistrosDeReserva));
  bytes(LineasAsig, sizeof(TLineaAsig) * (MaxLineasAsig + RegistrosDeReserva));
  bytes(Sesiones, sizeof(TSesion) * MaxSesiones);
  bytes(AsigProfs, sizeof(TAsigProf) * (MaxAsigProf + RegistrosDeReserva));
  bytes(AsigDeparts, sizeof(TAsigDepart) * (MaxAsigDepart + RegistrosDeReserva));
  bytes(TextosLibres, sizeof(TTextoLibre) * MaxTextosLibres);
  bytes(Comentarios, sizeof(TComentario) * MaxComentarios);
  bytes(ComentarioDatos, LongComentarioGeneral);
  bytes(ComentarioSolucion, LongComentarioGeneral);
  auto recursos = [&](const TRecurso* tabla, int capacidad, int celdas) {
    for (int i = 0; i < capacidad; ++i) {
      const size_t inicio = e.size();
      bytes(&tabla[i], sizeof(TRecurso));
      std::memset(&e[inicio + offsetof(TRecurso, Ocupacion)], 0, sizeof(int*));
      bytes(tabla[i].Ocupacion, sizeof(int) * celdas);
    }
  };
  recursos(Grupos, MaxGrupos, NumMarcos * CeldasPorCapa);
  recursos(Profesores, MaxProfesores, NumMarcos * CeldasPorCapa);
  recursos(Aulas, MaxAulas, NumCapasAula * CeldasPorCapa);
  for (int n = 0; n < MaxConexiones; ++n) {
    TConexion c;
    std::memcpy(&c, &Conexiones[n], sizeof c);
    for (int v : {c.COLORFONDO, c.ESTILOFOND, c.COLORFUENT, c.Tipo, c.Filas}) bytes(&v, sizeof v);
    for (int k = 0; c.Miembros && c.Miembros[k] != -1; ++k) bytes(&c.Miembros[k], sizeof(int));
    bytes(&c.Columnas, sizeof c.Columnas);
    if (c.Rejilla) bytes(c.Rejilla, sizeof(TCeldaConexion) * (c.Filas + 1) * c.Columnas);
  }
  return e;
}

// A school bigger than the other in every table, with a placed solution,
// free texts and comments, saved under name.
void GuardarColegio(const TempStartFolder& dir, const char* name, bool grande) {
  testsupport::ResetModel();
  if (grande) {
    testsupport::BuildFeaturesSchool();
    for (const char* prof : {"PR5", "PR6", "PR7"}) testsupport::AddTeacher(prof);
    testsupport::AddRoom("GIM");
    testsupport::AddLine({.asig = "EF", .grupo = "1A", .prof = "PR5", .aulas = {"GIM"}, .nhoras = "2", .sesi = "11"});
  } else {
    testsupport::AddSubjectName("MAT");
    testsupport::AddTeacher("UNO");
    testsupport::AddGroup("1A", "ESO", "1", "A");
    testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "UNO", .nhoras = "2", .sesi = "11"});
  }
  ASSERT_EQ(testsupport::BuildSessionsFromLines(), 1);
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);
  for (int t = 0; t < (grande ? 3 : 1); ++t) {
    TextosLibres[t].Celda = static_cast<int16_t>(2 + t);
    TextosLibres[t].Profesor = 0;
    std::snprintf(TextosLibres[t].TEXTO[0], sizeof TextosLibres[t].TEXTO[0], "%s %d", name, t);
  }
  std::snprintf(ComentarioDatos, LongComentarioGeneral, "%s", grande ? "datos del grande, bastante largos" : "dp");
  std::snprintf(ComentarioSolucion, LongComentarioGeneral, "%s", grande ? "solucion del grande" : "sp");
  shell::FijarArchivoActual(dir.file(name));
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
}

// Opening a document, or starting a new one, leaves nothing of the document
// open before: every table ends as if the process had only opened this one.
TEST(DocumentFile, NothingOfTheDocumentBeforeSurvivesOpeningOrNew) {
  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  GuardarColegio(dir, "grande.DAT", true);
  GuardarColegio(dir, "pequeno.DAT", false);
  auto abrir = [&](const char* name) {
    std::string motivo;
    ASSERT_EQ(shell::LeerHorario(dir.file(name).c_str(), &motivo), 1) << motivo;
  };

  LiberarTablas();
  ASSERT_EQ(CrearTablas(), 1);
  VaciarDocumento(1);  // a new document
  const std::string vacio = EstadoTablas();
  abrir("pequeno.DAT");
  const std::string soloPequeno = EstadoTablas();
  ASSERT_GT(NumLineasAsig, 0);
  ASSERT_EQ(NumAulas, 0);

  abrir("grande.DAT");
  ASSERT_GT(NumAulas, 0);
  ASSERT_NE(EstadoTablas(), soloPequeno);
  abrir("pequeno.DAT");
  EXPECT_TRUE(EstadoTablas() == soloPequeno);

  abrir("grande.DAT");
  VaciarDocumento(1);
  EXPECT_TRUE(EstadoTablas() == vacio);
}

TEST(DocumentFile, FailedWriteKeepsTheOldFileAndTheFlags) {
  testsupport::BuildTinySchool();
  TempStartFolder dir;
  dir.write("horario.DAT", "OLD CONTENT");
  shell::FijarArchivoActual(dir.file("horario.DAT"));
  SolucionModificada = shell::ArchivoModificado = 1;
  platform::ScopedRecordingUi ui;
  // Files may not grow past 4 KB: the write runs out of room as on a full disk.
  struct rlimit previous;
  getrlimit(RLIMIT_FSIZE, &previous);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = previous;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const int result = shell::GuardarHorario(nullptr);
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dir.read("horario.DAT"), "OLD CONTENT");
  EXPECT_EQ(shell::ArchivoModificado, 1);
  EXPECT_EQ(SolucionModificada, 1);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].text.rfind("No se ha podido guardar el archivo " + dir.file("horario.DAT"), 0), 0u)
      << ui->boxes[0].text;
}

// A model the document reader would refuse is not written: the old file
// stays, the document stays modified and the user is told why.
TEST(DocumentFile, AModelTheReaderWouldRefuseIsNotWritten) {
  const struct {
    const char* nombre;
    void (*cambiar)();
    const char* motivo;
  } casos[] = {
      {"no hours a day", [] { NumHoras = 0; }, "días u horas fuera de rango"},
      {"eight days", [] { NumDias = 8; }, "días u horas fuera de rango"},
      {"a switch out of its range", [] { MediasHoras = 2; }, "indicador fuera de rango"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    testsupport::BuildTinySchool();
    caso.cambiar();
    TempStartFolder dir;
    dir.write("horario.DAT", "OLD CONTENT");
    shell::FijarArchivoActual(dir.file("horario.DAT"));
    SolucionModificada = shell::ArchivoModificado = 1;
    platform::ScopedRecordingUi ui;
    EXPECT_EQ(shell::GuardarHorario(nullptr), 0);
    EXPECT_EQ(dir.read("horario.DAT"), "OLD CONTENT");
    EXPECT_EQ(shell::ArchivoModificado, 1);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text.rfind("El horario no se ha guardado", 0), 0u) << ui->boxes[0].text;
    EXPECT_NE(ui->boxes[0].text.find(platform::utf8ToCp1252(caso.motivo)), std::string::npos) << ui->boxes[0].text;
  }
}

}  // namespace
