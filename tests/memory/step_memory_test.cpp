// The second call of an interactive step allocates no large block: what the
// first call allocated it keeps for the next. A step that frees a large
// buffer and allocates it again lets the C library give it back to the
// system in between, and the next call then faults in every page of it
// again; whether it does depends on the C library's state, so the tests
// count the allocations themselves (this program's operator new).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "memory/counted_allocation.h"
#include "model/connection_layout.h"
#include "model/data_preparation.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "platform/core/kept_memory.h"
#include "platform/core/ui_services.h"
#include "services/document_flags.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "support/placed_school.h"
#include "support/temp_folder.h"

namespace {

// A block as large as this is one the C library may map afresh and give
// back when freed (its mapping threshold starts at 128 kB): a school of 800
// lines has some 1,500 sessions, 150 kB of records.
constexpr size_t BloqueGrande = 64 * 1024;

// Every period of frame 0 made `minutos` shorter.
void AcortarFranjas(shell::TEntradasParametros& e, int minutos) {
  for (model::TFranjaMarco& f : e.Franjas[0]) {
    if (f.Duracion.Longitud == 0) continue;
    const std::string texto(f.Duracion.Texto, std::min<size_t>(f.Duracion.Longitud, sizeof f.Duracion.Texto));
    const std::string nuevo = std::to_string(std::stoi(texto) - minutos);
    std::memset(f.Duracion.Texto, 0, sizeof f.Duracion.Texto);
    std::memcpy(f.Duracion.Texto, nuevo.data(), nuevo.size());
    f.Duracion.Longitud = static_cast<uint8_t>(nuevo.size());
  }
}

struct Paso {
  const char* nombre;
  int marcos;  // the placed school's: 0 one frame, 2 two frames in half hours
  bool datosPendientes;  // a line's teacher changed and not rebuilt before the first call
  // The step, true when it did what it should; and what undoes it between
  // two calls, when it must be undone.
  std::function<bool(platform::RecordingUi&)> llamada, deshacer;
  int lineasPorConexion = 40;  // the placed school's connections
};

bool CambiarMedias(platform::RecordingUi& ui, bool medias) {
  const int r = benchsupport::Aceptar(ui, [medias](shell::TEntradasParametros& e) { e.MediasHoras = medias; });
  return r != shell::ResultadoCancelar && (model::MediasHoras != 0) == medias;
}

// The placed school of 800 lines (EscuelaColocada) saved as colegio.DAT in
// carpeta, the document's file: its path in ruta.
void GuardarColocada(platform::RecordingUi& ui, const testsupport::TempStartFolder& carpeta, int marcos,
                     int lineasPorConexion, std::string& ruta) {
  benchsupport::EscuelaColocada(ui, 800, marcos, lineasPorConexion);
  ruta = carpeta.file("colegio.DAT");
  shell::FijarArchivoActual(ruta);
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
}

// The placed school of 800 lines in one frame saved and opened again; as a
// process that has only opened it when procesoNuevo (the storage kept
// before given back first).
void AbrirColocada(platform::RecordingUi& ui, const testsupport::TempStartFolder& carpeta, bool procesoNuevo) {
  std::string ruta;
  ASSERT_NO_FATAL_FAILURE(GuardarColocada(ui, carpeta, 0, 40, ruta));
  if (procesoNuevo) platform::releaseKeptMemory();
  ASSERT_EQ(shell::LeerHorario(ruta.c_str()), 1);
}

bool CancelarNuevaHora(platform::RecordingUi& ui) {
  ui.boxes.clear();
  ui.answers = {platform::Answer::Cancel};
  return !shell::InsertarHora(2) && ui.boxes.size() == 1;
}

TEST(StepMemory, TheSecondCallOfAStepAfterOpeningAllocatesNoLargeBlock) {
  int vez = 0;  // FranjasNuevas: shorter, then back
  const std::vector<Paso> pasos = {
      {"a rebuild", 0, false, [](platform::RecordingUi&) { return model::RegenerarSesiones() == 1; }, nullptr},
      {"half hours switched on", 0, false, [](platform::RecordingUi& ui) { return CambiarMedias(ui, true); },
       [](platform::RecordingUi& ui) { return CambiarMedias(ui, false); }},
      {"half hours switched off", 2, false, [](platform::RecordingUi& ui) { return CambiarMedias(ui, false); },
       [](platform::RecordingUi& ui) { return CambiarMedias(ui, true); }},
      {"a new hour cancelled with a change of the data pending", 0, true, CancelarNuevaHora, nullptr},
      {"the same in half hours with two frames", 2, true, CancelarNuevaHora, nullptr},
      // Few connections: their grids take less storage than the lines'
      // derived records, which the edit's copy for Cancelar, taken right
      // after opening, first copies at the second call: it took the block
      // of the occupancy's copy for them, and the rebuild's copy of the
      // occupancy was allocated anew.
      {"the same on a school of few connections", 0, true, CancelarNuevaHora, nullptr, 100},
      {"the general parameters' OK with new period times", 2, false,
       [&vez](platform::RecordingUi& ui) {
         const auto acortar = [&vez](shell::TEntradasParametros& e) { AcortarFranjas(e, vez++ % 2 ? -10 : 10); };
         return benchsupport::Aceptar(ui, acortar) == shell::ResultadoOK;
       },
       nullptr},
  };
  testsupport::TempStartFolder carpeta;
  platform::ScopedRecordingUi ui;
  for (const Paso& paso : pasos) {
    SCOPED_TRACE(paso.nombre);
    std::string ruta;
    ASSERT_NO_FATAL_FAILURE(GuardarColocada(ui.recorder, carpeta, paso.marcos, paso.lineasPorConexion, ruta));
    ASSERT_EQ(shell::LeerHorario(ruta.c_str()), 1);
    // As in a process that has only opened the document: no storage kept by
    // steps before, and the lines' derived records not made yet (the first
    // preparation of the data, within the first call, makes them).
    platform::releaseKeptMemory();
    model::LiberarLineasAux();
    ui->boxes.clear();
    if (paso.datosPendientes) {
      ASSERT_TRUE(benchsupport::CambiarProfesorSinRegenerar());
      model::SolucionModificada = 0;
    }
    ASSERT_TRUE(paso.llamada(ui.recorder));
    if (paso.deshacer) ASSERT_TRUE(paso.deshacer(ui.recorder));
    size_t bloques = 0, bytes = 0;
    {
      const memoria_contada::ContarBloques contar(BloqueGrande);
      ASSERT_TRUE(paso.llamada(ui.recorder));
      bloques = contar.Bloques();
      bytes = contar.Bytes();
    }
    EXPECT_EQ(bloques, 0u) << bytes << " bytes in blocks of " << BloqueGrande << " bytes or more, "
                           << model::UltimaSesion + 1 << " sessions";
  }
}

// A rebuild's clash step keeps its tables for the next rebuild (the rings'
// members, the count of placed sessions after each, the sessions by line,
// the marks): freed at its end, they went back to the system between two
// rebuilds and were faulted in again at every one (some 40 pages a rebuild
// on the school at the format's limits). Found by their size: one int more
// than the sessions (where each ring's members start, the tree of the
// placed sessions).
TEST(StepMemory, ARebuildsClashStepKeepsItsTablesForTheNext) {
  testsupport::TempStartFolder carpeta;
  platform::ScopedRecordingUi ui;
  ASSERT_NO_FATAL_FAILURE(AbrirColocada(ui.recorder, carpeta, true));
  ASSERT_EQ(model::RegenerarSesiones(), 1);
  const size_t sesiones = static_cast<size_t>(model::UltimaSesion + 1);
  const memoria_contada::ContarBloques contar((sesiones + 1) * sizeof(int), (sesiones + 2) * sizeof(int));
  ASSERT_EQ(model::RegenerarSesiones(), 1);
  EXPECT_EQ(contar.Bloques(), 0u) << contar.Bytes() << " bytes, " << sesiones << " sessions";
}

// Both ways of the half-hour switch make their table of old records in one
// kept storage: switched off (half as many records made from twice as many)
// it needs no more than switched on did. Reserved for every record doubled
// both ways, the switch off took a block twice as large, and the next switch
// on wrote half of it for the first time (577 page faults where 250 are the
// session records it adds, on a 5,000-line school): an allocation between
// the calls, which counting the second call's does not see.
TEST(StepMemory, BothWaysOfTheHalfHourSwitchKeepOneStorageForTheirTable) {
  testsupport::TempStartFolder carpeta;
  platform::ScopedRecordingUi ui;
  std::string ruta;
  ASSERT_NO_FATAL_FAILURE(GuardarColocada(ui.recorder, carpeta, 1, 40, ruta));
  ASSERT_EQ(shell::LeerHorario(ruta.c_str()), 1);
  platform::releaseKeptMemory();
  ASSERT_EQ(model::MemoriaCambioMedias(), 0u);
  ASSERT_TRUE(CambiarMedias(ui.recorder, true));
  const size_t encendidas = model::MemoriaCambioMedias();
  EXPECT_GT(encendidas, 0u);
  for (bool medias : {false, true, false}) {
    ASSERT_TRUE(CambiarMedias(ui.recorder, medias));
    EXPECT_EQ(model::MemoriaCambioMedias(), encendidas) << (medias ? "switched on" : "switched off");
  }
}

// The blocks that `paso` allocates in a process that has only opened the
// placed school of 800 lines in one frame, of the sizes `tamanos` gives
// (from, to) for the sessions read.
struct Contados {
  size_t bloques = 0, bytes = 0;
};
void ContarTrasAbrir(const std::function<std::pair<size_t, size_t>(size_t sesiones)>& tamanos,
                     const std::function<bool()>& paso, Contados& contados) {
  testsupport::TempStartFolder carpeta;
  platform::ScopedRecordingUi ui;
  ASSERT_NO_FATAL_FAILURE(AbrirColocada(ui.recorder, carpeta, true));
  const size_t sesiones = static_cast<size_t>(model::UltimaSesion + 1);
  ASSERT_GE(sesiones * sizeof(model::TSesion), platform::BlockAllocator<char>::MinBlockBytes);
  const auto [desde, hasta] = tamanos(sesiones);
  const memoria_contada::ContarBloques contar(desde, hasta);
  ASSERT_TRUE(paso());
  contados = {contar.Bloques(), contar.Bytes()};
}

// A save writes the document's image into the buffer the reader read the
// file into, and reads it back into the tables the reader staged it in:
// the process keeps one of each, so that a document opened, saved and
// opened again (autosave, the generation's backup copy) holds the memory of
// one reading, and its peak no more. The reader kept its own, and a save's
// image reserved room for every free text and for each connection grid at
// full width, more than the file it had just read.
TEST(StepMemory, TheFirstSaveAfterOpeningTakesTheReadersStorage) {
  // The image and the staged lines of an 800-line school take about a
  // megabyte each; the connection grids a reading back stages apart are
  // below this.
  static constexpr size_t BloqueDocumento = 256 * 1024;
  Contados c;
  ASSERT_NO_FATAL_FAILURE(ContarTrasAbrir([](size_t) { return std::pair<size_t, size_t>{BloqueDocumento, static_cast<size_t>(-1)}; },
                                          [] { return shell::GuardarHorario(nullptr) == 1; }, c));
  EXPECT_EQ(c.bloques, 0u) << c.bytes << " bytes in blocks of " << BloqueDocumento << " bytes or more";
}

// A rebuild copies the old session records twice (to match them against
// the new ones, and the solution as it was); a reading stages the file's
// session and line records. The two never run inside one another, so the
// rebuild takes the blocks the reading gave back: a process that opened a
// document and rebuilt it holds one set of such tables, not both.
TEST(StepMemory, TheFirstRebuildAfterOpeningTakesTheReadersStorage) {
  // Blocks the size of the session table, and of the old records' copy
  // with the room it keeps for records added.
  auto tamanos = [](size_t sesiones) {
    return std::pair{sesiones * sizeof(model::TSesion), (sesiones + 100) * sizeof(model::TSesion)};
  };
  Contados c;
  ASSERT_NO_FATAL_FAILURE(ContarTrasAbrir(tamanos, [] { return model::RegenerarSesiones() == 1; }, c));
  // Only the record of the sessions just created, which the model keeps
  // (the reading created none: it read them).
  EXPECT_EQ(c.bloques, 1u) << c.bytes << " bytes in blocks of the session table's size";
  EXPECT_EQ(c.bytes, static_cast<size_t>(model::UltimaSesion + 1) * sizeof(model::TSesion));
}

// Data preparation skips a run over the state its last run left as it found
// it (a fixed point), kept in the byte buffer the process shares. A run over
// another state that it changes (a change tried, then undone) leaves that
// fixed point where it is, and the run after the undoing skips again. A
// skipped run allocates no table of the school's size.
TEST(StepMemory, AChangeTriedAndUndoneFindsTheLastFixedPointAgain) {
  testsupport::TempStartFolder carpeta;
  platform::ScopedRecordingUi ui;
  ASSERT_NO_FATAL_FAILURE(AbrirColocada(ui.recorder, carpeta, false));
  auto asignaciones = [] {
    const memoria_contada::ContarBloques contar(4096);
    EXPECT_EQ(model::PrepararDatos(), 1);
    return contar.Bloques();
  };
  // The first run after opening may change what the reading left; the
  // second then leaves it as it finds it.
  asignaciones();
  asignaciones();
  EXPECT_EQ(asignaciones(), 0u) << "the state the run before left";
  // A line naming another group than its abbreviation: the run puts it back.
  const int grupo = model::LineasAsig[0].IndGrupo;
  ASSERT_GE(grupo, 0);
  model::LineasAsig[0].IndGrupo = grupo == 0 ? 1 : 0;
  EXPECT_GT(asignaciones(), 0u) << "a state the run changes";
  EXPECT_EQ(model::LineasAsig[0].IndGrupo, grupo);
  EXPECT_EQ(asignaciones(), 0u) << "the fixed point from before the change";
}

// The first preparation after opening leaves a fixed point, as every later
// one does: the reading leaves the counts of lines per connection (part of
// a run's state, which only a run writes) as a run counts them. It left them
// as the process held them (here none, as in a process that opened nothing
// before), which the first run changed, and the run after it (the second of
// every rebuild) ran in full again.
TEST(StepMemory, TheReadingCountsTheLinesPerConnectionAsAPreparation) {
  testsupport::TempStartFolder carpeta;
  platform::ScopedRecordingUi ui;
  std::string ruta;
  ASSERT_NO_FATAL_FAILURE(GuardarColocada(ui.recorder, carpeta, 0, 40, ruta));
  std::memset(model::NumLineasConexion, 0, sizeof model::NumLineasConexion);
  ASSERT_EQ(shell::LeerHorario(ruta.c_str()), 1);
  const std::vector<uint8_t> leidas(std::begin(model::NumLineasConexion), std::end(model::NumLineasConexion));
  ASSERT_EQ(model::PrepararDatos(), 1);
  const std::vector<uint8_t> contadas(std::begin(model::NumLineasConexion), std::end(model::NumLineasConexion));
  EXPECT_GT(*std::max_element(contadas.begin(), contadas.end()), 0) << "a school with connections";
  EXPECT_EQ(leidas, contadas);
}

}  // namespace
