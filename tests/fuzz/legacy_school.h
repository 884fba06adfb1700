#pragma once
// For the fuzz targets of the legacy solution and free-text readers: the
// model holds the small school of the legacy fixtures (its data file of
// version "G"), read once.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/tables.h"
#include "platform/core/files.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/legacy_files.h"

inline std::string FixtureLegada(const char* nombre) {
  const auto bytes = platform::readWholeFile(std::string(TESALUMA_FIXTURES) + "/legacy/" + nombre);
  if (!bytes) std::abort();
  return *bytes;
}

inline bool CargarEscuelaLegada() {
  if (model::CrearTablas() != 1) std::abort();
  shell::TDocumentoLeido doc;
  std::string motivo;
  if (shell::AnalizarDocumento(FixtureLegada("sample_G_0_G.DAT"), doc, motivo) != shell::TResultadoLectura::Correcto)
    std::abort();
  shell::CargarDocumentoAntiguo(doc);
  return true;
}

// The document written from the model must be accepted by the reader again.
inline void ComprobarDocumentoEscrito() {
  shell::TDocumentoLeido escrito;
  std::string motivo;
  if (shell::AnalizarDocumento(shell::ImagenDocumento(), escrito, motivo) != shell::TResultadoLectura::Correcto) {
    std::fprintf(stderr, "the written document is refused: %s\n", motivo.c_str());
    std::abort();
  }
}
