// What a new process makes of a saved document: it reads the document, as
// the program does when it opens it, prepares its data in full and rebuilds
// its sessions, as the program does when a view is shown. Where the
// sessions stand as the data build them (SesionesAlDiaConLosDatos), neither
// of the two may change what the document holds (shell::ImagenModelo) as
// it was read.
//
//   fresh_preparation DOCUMENT
//
// Exit status 0 when nothing differs; otherwise 1, after printing which of
// the three changed it and every session record and connection grid cell
// that differs (before / after), and 2 when the document cannot be read.
#include <cstdio>
#include <string>
#include <vector>

#include "app/model_services.h"
#include "model/data_preparation.h"
#include "model/session_agreement.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"

namespace {

using namespace model;

// Every session record and grid cell as a line of text, for a reader of a
// failure: a record by its index, a cell by its connection, row and column.
std::vector<std::string> Campos() {
  std::vector<std::string> v;
  char b[256];
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    std::snprintf(b, sizeof b,
                  "record %d: line %d cell %d len %d next %d ord %d parts %d offset %d id %d con %d row %d col %d "
                  "split %d pupils %d type %d",
                  s, x.Linea, x.Celda, x.Longitud, x.Siguiente, x.Ordinal, x.NumPartes, x.DesplBloque, x.IdMultihora,
                  x.NCon, x.FilaConexion, x.ColumnaConexion, x.Separada, x.NAlum, x.Tipo);
    v.emplace_back(b);
  }
  for (int k = 0; k < MaxConexiones; ++k) {
    const TConexion& c = Conexiones[k];
    if (!c.Rejilla || c.Filas <= 0 || c.Columnas <= 0) continue;
    for (int i = 0; i <= (c.Filas + 1) * c.Columnas; ++i) {
      const TCeldaConexion& x = c.Rejilla[i];
      std::snprintf(b, sizeof b, "connection %d row %d col %d: line %d len %d ord %d parts %d offset %d id %d", k,
                    i / c.Columnas, i % c.Columnas, x.Linea, x.Longitud, x.Ordinal, x.NumPartes, x.DesplBloque,
                    x.IdMultihora);
      v.emplace_back(b);
    }
  }
  return v;
}

void Diferencias(const std::vector<std::string>& antes, const std::vector<std::string>& despues) {
  int dichas = 0;
  for (size_t i = 0; i < std::max(antes.size(), despues.size()) && dichas < 40; ++i) {
    const std::string a = i < antes.size() ? antes[i] : "none";
    const std::string d = i < despues.size() ? despues[i] : "none";
    if (a == d) continue;
    std::printf("  %s\n  %s\n", a.c_str(), d.c_str());
    ++dichas;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  platform::RecordingUi ui;
  platform::installUi(&ui);
  shell::InstalarServiciosModelo();
  std::string motivo;
  if (shell::LeerHorario(argv[1], &motivo) != 1) {
    std::printf("the document was not read: %s\n", motivo.c_str());
    return 2;
  }
  // A change of the data not yet rebuilt (a teacher typed into a line) is
  // what a preparation and a rebuild are for: they may change the document
  // then.
  if (!SesionesAlDiaConLosDatos()) return 0;
  int estado = 0;
  std::vector<std::string> leidos = Campos();
  const std::string leida = shell::ImagenModelo();
  // A full preparation: this process has run none before, so no fixed point
  // of an earlier one spares it any work.
  PrepararDatosActivo = 1;
  if (PrepararDatos() != 1) {
    std::printf("the data were not prepared\n");
    return 1;
  }
  if (shell::ImagenModelo() != leida) {
    std::printf("a full preparation changes what the document holds (before / after):\n");
    Diferencias(leidos, Campos());
    estado = 1;
  }
  ui.boxes.clear();
  if (RegenerarSesiones() != 1) {
    std::printf("the rebuild failed\n");
    return 1;
  }
  for (const auto& caja : ui.boxes) std::printf("the rebuild said: %s\n", caja.text.c_str());
  if (!ui.boxes.empty()) estado = 1;
  if (shell::ImagenModelo() != leida) {
    std::printf("a rebuild after a full preparation changes what the document holds (before / after):\n");
    Diferencias(leidos, Campos());
    estado = 1;
  }
  platform::installUi(nullptr);
  return estado;
}
