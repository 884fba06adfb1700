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

// The small document, checked once.
const std::optional<shell::TDocumentoLeido>& documento() {
  static const std::optional<shell::TDocumentoLeido> doc = []() -> std::optional<shell::TDocumentoLeido> {
    if (model::CrearTablas() != 1) return std::nullopt;
    const auto bytes = platform::readWholeFile(TESALUMA_FIXTURES "/documents/tiny_written.DAT");
    if (!bytes) return std::nullopt;
    shell::TDocumentoLeido d;
    std::string motivo;
    if (shell::AnalizarDocumento(*bytes, d, motivo) != shell::TResultadoLectura::Correcto) return std::nullopt;
    return d;
  }();
  return doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!documento()) __builtin_trap();  // the fixture must load
  shell::TDocumentoLeido doc = *documento();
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
  (void)shell::ImagenDocumento();
  return 0;
}
