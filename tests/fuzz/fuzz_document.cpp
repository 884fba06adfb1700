// libFuzzer target for the timetable document reader: the input is checked
// as a document; one that is accepted is loaded into the model (occupancy
// rebuilt, records repaired), its records put in the unit of its mode and its
// data prepared as opening it in the program does, and written back. As in
// the program, the image written keeps its storage from one input to the
// next. The model is emptied when the input is done: what an input read
// and prepared is freed within its run, so libFuzzer's leak check, which
// runs an input again whenever it left more allocated than it found, does
// not run most inputs twice (a document holding more grids or member lists
// than the one before did).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/data_preparation.h"
#include "model/tables.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/general_parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tablas = model::CrearTablas() == 1;
  if (!tablas) return 0;
  shell::TDocumentoLeido doc;
  std::string motivo;
  static std::string imagen;
  if (shell::AnalizarDocumento(std::string_view(reinterpret_cast<const char*>(data), size), doc, motivo) !=
      shell::TResultadoLectura::Correcto)
    return 0;
  shell::CargarDocumento(doc);
  shell::FijarMediasHoras(model::MediasHoras != 0, false);
  model::PrepararDatos();
  imagen = shell::ImagenDocumento(std::move(imagen));
  model::VaciarDocumento(1);
  return 0;
}
