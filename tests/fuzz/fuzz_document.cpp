// libFuzzer target for the timetable document reader: the input is checked
// as a document; one that is accepted is loaded into the model (occupancy
// rebuilt, records repaired), its records put in the unit of its mode and its
// data prepared as opening it in the program does, and written back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/data_preparation.h"
#include "model/tables.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/general_parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tablas = model::CrearTablas() == 1;
  if (!tablas) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  shell::TDocumentoLeido doc;
  std::string motivo;
  if (shell::AnalizarDocumento(bytes, doc, motivo) != shell::TResultadoLectura::Correcto) return 0;
  shell::CargarDocumento(doc);
  shell::FijarMediasHoras(model::MediasHoras != 0, false);
  model::PrepararDatos();
  const std::string imagen = shell::ImagenDocumento();
  return imagen.empty() ? 0 : 0;
}
