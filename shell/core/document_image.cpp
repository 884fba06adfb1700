#include "shell/core/document_image.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/connection_layout.h"
#include "model/free_texts.h"
#include "model/session_creation.h"
#include "model/solution_canonical.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/kept_memory.h"
#include "shell/core/document_records.h"

namespace shell {

using namespace model;

namespace {

// Width of one row of a connection grid: the cells of the whole week.
int AnchoRejilla() { return NumDias * NumHoras * (1 + (MediasHoras ? 1 : 0)); }

bool TieneRejilla(const TConexion& c) { return c.Filas > 0 && c.Columnas > 0 && c.Rejilla; }

// The columns a connection is stored with: one past the last column, over
// its rows (not the summary row), that holds a subject line; 1 when none.
int ColumnasRecortadas(const TConexion& c) {
  int ultima = -1;
  for (int f = 0; f < c.Filas; ++f)
    for (int col = 0; col < c.Columnas; ++col) {
      const int linea = c.Rejilla[f * c.Columnas + col].Linea;
      if (linea >= 0 && linea < MaxLineasAsig && col > ultima) ultima = col;
    }
  return ultima + 1 > 0 ? ultima + 1 : 1;
}

// The columns of c's grid that the file stores, of a grid ancho cells wide:
// up to the last one that names a line.
int ColumnasEscritas(const TConexion& c, int ancho) { return std::min(ColumnasRecortadas(c), std::min(c.Columnas, ancho)); }

template <class T>
std::span<const T> Contados(const T* tabla, int n) {
  return tabla && n > 0 ? std::span<const T>(tabla, static_cast<size_t>(n)) : std::span<const T>();
}

std::string_view Texto(const char* buffer, int n) { return buffer ? std::string_view(buffer, static_cast<size_t>(n)) : std::string_view(); }

// A text block of exactly n bytes: what the buffer holds, zeros for what it
// lacks.
void EscribirTexto(platform::BinaryWriter& w, std::string_view texto, size_t n) {
  w.bytes(texto.substr(0, n));
  if (texto.size() < n) w.zeros(n - texto.size());
}

void EscribirConexiones(platform::BinaryWriter& w, std::span<const TConexion> conexiones, TUsoImagen uso) {
  const bool comparar = uso == TUsoImagen::Comparacion;
  // Connection headers carry the trimmed column count; each stored row k is
  // the first cols + 1 cells from cell k x W of the grid, so the last cell of
  // a full-width row is the first cell of the next row (or the spare cell
  // after the grid).
  const int ancho = AnchoRejilla();
  thread_local std::vector<int> recortadas;
  recortadas.assign(conexiones.size(), 0);
  for (size_t k = 0; k < conexiones.size(); ++k) {
    TConexion c = conexiones[k];
    if (TieneRejilla(c)) {
      recortadas[k] = ColumnasEscritas(c, ancho);
      c.Columnas = recortadas[k];
    }
    EscribirConexion(w, c);
  }
  // A split-hour id only pairs cells: compared, each id is the order of its
  // first appearance (ids run over int16).
  thread_local std::vector<int> pareja;
  int parejas = 0;
  if (comparar) pareja.assign(1 << 16, -1);
  for (size_t k = 0; k < conexiones.size(); ++k) {
    const TConexion& c = conexiones[k];
    if (!TieneRejilla(c)) continue;
    // The grid holds (rows + 1) x its columns + 1 cells; rows are its
    // columns apart.
    const long celdas = static_cast<long>(c.Filas + 1) * c.Columnas + 1;
    for (int f = 0; f <= c.Filas; ++f)
      for (int col = 0; col <= recortadas[k]; ++col) {
        const long i = static_cast<long>(f) * c.Columnas + col;
        TCeldaConexion celda;
        IniciarCeldaConexion(celda);
        if (i < celdas) celda = c.Rejilla[i];
        if (comparar) {
          // Where the program last found the cell's session: worked out again.
          celda.ValorTrabajo = celda.Sesion = -1;
          if (celda.IdMultihora != SinValor) {
            int& n = pareja[static_cast<uint16_t>(celda.IdMultihora)];
            if (n < 0) n = parejas++;
            celda.IdMultihora = static_cast<int16_t>(n);
          }
        }
        EscribirCeldaConexion(w, celda);
      }
  }
}

}  // namespace

std::span<const TSesion> SesionesDocumento() {
  const std::span<const TSesion> sesiones = Contados(Sesiones, UltimaSesion + 1);
  const std::span<const TSesion> creadas = SesionesRecienCreadas();
  // A placed session is the usual answer, found at once.
  if (sesiones.size() != creadas.size() ||
      std::any_of(sesiones.begin(), sesiones.end(), [](const TSesion& x) { return x.Celda >= 0; }))
    return sesiones;
  bool iguales = MismasSesiones(sesiones, creadas);
  if (!iguales && HuellaSesiones(sesiones) == HuellaSesiones(creadas)) {
    iguales = MismasSesionesEnOtroOrden(sesiones, creadas);
    if (!iguales) {
      std::string forma, formaCreadas;
      FormaCanonica(sesiones, forma);
      FormaCanonica(creadas, formaCreadas);
      iguales = forma == formaCreadas;
    }
  }
  return iguales ? SesionesVaciadas() : sesiones;
}

TTablasDocumento TablasModelo() {
  TTablasDocumento t;
  t.nombres = Contados(NombresAsig, NumNombresAsig);
  t.grupos = Contados(Grupos, NumGrupos);
  t.profesores = Contados(Profesores, NumProfesores);
  t.aulas = Contados(Aulas, NumAulas);
  t.lineas = Contados(LineasAsig, NumLineasAsig);
  t.asigProfs = Contados(AsigProfs, NumAsigProf);
  t.asigDeparts = Contados(AsigDeparts, NumAsigDepart);
  t.conexiones = Contados(Conexiones, MaxConexiones);
  t.comentarioDatos = Texto(ComentarioDatos, LongComentarioGeneral);
  t.sesiones = SesionesDocumento();
  t.comentarioSolucion = Texto(ComentarioSolucion, LongComentarioGeneral);
  t.textos = Contados(TextosLibres, MaxTextosLibres);
  t.comentarios = Contados(Comentarios, NumGrupos + NumProfesores + NumAulas);
  return t;
}

size_t TamanoBloques(const TTablasDocumento& t) {
  // The grids as they are written, each row up to its last column that
  // names a line: the image takes no more than it writes, and a save's
  // image fits in the buffer the reader read the same document into
  // (platform::takeSharedBytes), where reserving more allocates another.
  // The same holds of the free texts, of which those in use are written.
  const int ancho = AnchoRejilla();
  size_t celdas = 0;
  for (const TConexion& c : t.conexiones)
    if (TieneRejilla(c)) celdas += static_cast<size_t>(c.Filas + 1) * static_cast<size_t>(ColumnasEscritas(c, ancho) + 1);
  const auto textos = static_cast<size_t>(std::count_if(t.textos.begin(), t.textos.end(), TextoEnUso));
  return t.nombres.size() * TamNombreAsig +
         (t.grupos.size() + t.profesores.size() + t.aulas.size()) * TamRecurso +
         t.comentarios.size() * TamComentario + t.lineas.size() * TamLineaAsig + t.asigProfs.size() * TamAsigProf +
         t.asigDeparts.size() * TamAsigDepart + t.conexiones.size() * TamConexion + celdas * TamCeldaConexion +
         2 * LongComentarioGeneral + t.sesiones.size() * TamSesion + textos * TamTextoLibre;
}

void EscribirBloque(platform::BinaryWriter& w, const TTablasDocumento& t, TBloque b, TUsoImagen uso) {
  const bool comparar = uso == TUsoImagen::Comparacion;
  switch (b) {
    case TBloque::NombresAsig:
      for (const TNombreAsig& r : t.nombres) EscribirNombreAsig(w, r);
      break;
    case TBloque::Grupos:
      for (const TRecurso& r : t.grupos) EscribirRecurso(w, r);
      break;
    case TBloque::Profesores:
      for (const TRecurso& r : t.profesores) EscribirRecurso(w, r);
      break;
    case TBloque::Aulas:
      for (const TRecurso& r : t.aulas) EscribirRecurso(w, r);
      break;
    case TBloque::LineasAsig:
      for (const TLineaAsig& r : t.lineas) EscribirLineaAsig(w, r);
      break;
    case TBloque::AsigProfs:
      for (const TAsigProf& r : t.asigProfs) {
        if (!comparar) {
          EscribirAsigProf(w, r);
          continue;
        }
        // How many placed sessions use each teacher: counted again from the
        // solution.
        TAsigProf fila = r;
        std::fill(std::begin(fila.Usos), std::end(fila.Usos), uint8_t{0});
        EscribirAsigProf(w, fila);
      }
      break;
    case TBloque::AsigDeparts:
      for (const TAsigDepart& r : t.asigDeparts) EscribirAsigDepart(w, r);
      break;
    case TBloque::Conexiones:
      EscribirConexiones(w, t.conexiones, uso);
      break;
    case TBloque::ComentarioDatos:
      EscribirTexto(w, t.comentarioDatos, LongComentarioGeneral);
      break;
    case TBloque::Sesiones:
      if (comparar) {
        thread_local platform::Kept<std::string> forma;
        FormaCanonica(t.sesiones, *forma);
        w.bytes(*forma);
        break;
      }
      for (TSesion guardada : t.sesiones) {
        // A session keeps only its fixed and marked flags in the file.
        guardada.Estado &= (SesFija | SesMarcada);
        EscribirSesion(w, guardada);
      }
      break;
    case TBloque::ComentarioSolucion:
      EscribirTexto(w, t.comentarioSolucion, LongComentarioGeneral);
      break;
    case TBloque::TextosLibres:
      for (const TTextoLibre& r : t.textos)
        if (TextoEnUso(r)) EscribirTextoLibre(w, r);
      break;
    case TBloque::Comentarios:
      for (const TComentario& r : t.comentarios) EscribirComentario(w, r);
      break;
  }
}

}  // namespace shell
