// libFuzzer target for the legacy comments file (.VOM) read beside a
// document: the input is read as the comments file of a small document
// (tests/fixtures/documents/tiny_written.DAT), the document is committed
// with them, every teacher's, group's and room's comment is looked up, one
// is stored again, and the document is written back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/entity_comments.h"
#include "model/tables.h"
#include "platform/core/files.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"

namespace {

// The small document, read once; it is staged afresh for every input, as a
// staged document hands its grids over when committed. As in the program,
// the staged document and the image written keep their storage from one
// input to the next.
const std::optional<std::string>& documento() {
  static const std::optional<std::string> bytes = []() -> std::optional<std::string> {
    if (model::CrearTablas() != 1) return std::nullopt;
    return platform::readWholeFile(TESALUMA_FIXTURES "/documents/tiny_written.DAT");
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static shell::TDocumentoLeido doc;
  static std::string motivo, imagen;
  // Emptied when the input is done, as the program empties what it read:
  // what an input read is freed within its run.
  struct Vaciado {
    shell::TDocumentoLeido& doc;
    ~Vaciado() { doc.Vaciar(); }
  } vaciado{doc};
  if (!documento() ||
      shell::AnalizarDocumento(*documento(), doc, motivo) != shell::TResultadoLectura::Correcto)
    __builtin_trap();  // the fixture must load
  doc.comentariosAntiguos =
      shell::LeerComentariosAntiguos(std::string_view(reinterpret_cast<const char*>(data), size));
  shell::CargarDocumento(doc);
  const struct {
    const model::TRecurso* tabla;
    int cuantos;
  } tablas[] = {{model::Profesores, model::NumProfesores},
                {model::Grupos, model::NumGrupos},
                {model::Aulas, model::NumAulas}};
  for (const auto& t : tablas)
    for (int i = 0; i < t.cuantos; ++i) model::CargarComentario(t.tabla, i);
  if (model::NumProfesores > 0 && model::CargarComentario(model::Profesores, 0))
    model::GuardarComentario(model::Profesores, 0);
  imagen = shell::ImagenDocumento(std::move(imagen));
  return 0;
}
