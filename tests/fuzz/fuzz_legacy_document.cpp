// libFuzzer target for the reader of legacy data files (versions "2" to
// "G"): the input is checked as a document; a legacy one that is accepted is
// committed, and the document written from the model must be accepted by
// the reader again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/tables.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/legacy_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tablas = model::CrearTablas() == 1;
  if (!tablas) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  shell::TDocumentoLeido doc;
  std::string motivo;
  if (shell::AnalizarDocumento(bytes, doc, motivo) != shell::TResultadoLectura::Correcto) return 0;
  // The current versions have a target of their own (fuzz_document).
  if (!shell::VersionAntigua(doc.version)) return 0;
  shell::CargarDocumentoAntiguo(doc);
  shell::TDocumentoLeido escrito;
  if (shell::AnalizarDocumento(shell::ImagenDocumento(), escrito, motivo) != shell::TResultadoLectura::Correcto)
    std::abort();
  return 0;
}
