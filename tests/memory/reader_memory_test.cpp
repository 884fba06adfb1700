// Readers under an allocation that fails. This program replaces the global
// operator new so that allocations from a given size on fail while a test
// asks for it, and large ones are counted while a test counts them
// (counted_allocation.h); it is a program of its own so that the other
// tests keep the sanitizer's own allocator checks.
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>

#include "memory/counted_allocation.h"

#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "support/document_bytes.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

namespace {

bool Falla(size_t n) {
  const size_t l = memoria_contada::limite.load(std::memory_order_relaxed);
  return l != 0 && n >= l;
}

void* Reservar(size_t n) {
  if (Falla(n)) return nullptr;
  if (const size_t u = memoria_contada::umbral.load(std::memory_order_relaxed);
      u != 0 && n >= u && n <= memoria_contada::techo.load(std::memory_order_relaxed)) {
    ++memoria_contada::bloques;
    memoria_contada::bytes += n;
  }
  return std::malloc(n ? n : 1);
}

// Allocations of at least bytes fail for the lifetime of a scope.
struct LimiteDeReserva {
  explicit LimiteDeReserva(size_t bytes) { memoria_contada::limite = bytes; }
  ~LimiteDeReserva() { memoria_contada::limite = 0; }
};

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = Reservar(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Reservar(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Reservar(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Reservar(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST(DocumentReaderMemory, AnAllocationThatFailsRefusesTheFileAndChangesNothing) {
  // A connection of 99 rows over a 30-cell week: its grid is some 72 kB in
  // memory, the whole file some 47 kB.
  testsupport::SampleDocument d;
  d.conexionFilas = 99;
  const std::string bytes = testsupport::AssembleDocument(d);
  for (auto [que, bytesQueFallan] : {std::pair{"the connection grid", size_t{64 * 1024}},
                                     std::pair{"the file itself", size_t{16 * 1024}}}) {
    SCOPED_TRACE(que);
    testsupport::BuildTinySchool();
    shell::FijarArchivoActual("/previo/actual.DAT");
    const std::string antes = shell::ImagenDocumento();
    testsupport::TempStartFolder dir;
    dir.write("doc.DAT", bytes);
    platform::ScopedRecordingUi ui;
    const std::string ruta = dir.file("doc.DAT");
    int leido = -1;
    {
      LimiteDeReserva limite(bytesQueFallan);
      leido = shell::LeerHorario(ruta.c_str());
    }
    EXPECT_EQ(leido, 0);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, "MEMORIA INSUFICIENTE EN LEER HORARIO");
    EXPECT_EQ(shell::ArchivoActual, "/previo/actual.DAT");
    EXPECT_EQ(shell::ImagenDocumento(), antes);
  }
  // Without the limit the same file reads.
  testsupport::TempStartFolder dir;
  dir.write("doc.DAT", bytes);
  platform::ScopedRecordingUi ui;
  EXPECT_EQ(shell::LeerHorario(dir.file("doc.DAT").c_str()), 1);
  EXPECT_EQ(model::Conexiones[1].Filas, 99);
}

}  // namespace
