#include "shell/core/document_changes.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/session_creation.h"
#include "model/solution_canonical.h"
#include "model/tables.h"
#include "platform/core/kept_memory.h"
#include "shell/core/document_file.h"
#include "shell/core/document_image.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"

namespace shell {

using namespace model;

namespace {

// The copy holds what the document holds, and no more storage than twice
// that (a smaller document after a large one).
template <class T>
void Copiar(std::vector<T>& copia, std::span<const T> tabla) {
  copia.assign(tabla.begin(), tabla.end());
  platform::fitCapacity(copia);
}

template <class T>
bool MismosBytes(std::span<const T> a, std::span<const T> b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

bool MismosBytes(std::string_view a, std::string_view b) { return a == b; }

// The document as last read or saved: a copy of its tables (the
// connections with grids of their own), its header without the solution's
// counts and its settings, as the comparison writes them. The copy follows
// the memory while what it holds stays the same (Tomar after an equal
// comparison), so that asking again finds the tables byte for byte.
struct TCopiaDocumento {
  std::string cabecera;
  std::string ajustes;
  std::vector<TNombreAsig> nombres;
  std::vector<TRecurso> grupos, profesores, aulas;
  std::vector<TLineaAsig> lineas;
  std::vector<TAsigProf> asigProfs;
  std::vector<TAsigDepart> asigDeparts;
  std::vector<TConexion> conexiones;  // without their member lists; each grid in rejillas
  std::vector<std::vector<TCeldaConexion>> rejillas;
  std::string comentarioDatos;
  std::vector<TSesion> sesiones;
  std::string comentarioSolucion;
  std::vector<TTextoLibre> textos;
  std::vector<TComentario> comentarios;
  // The sessions' canonical form and fingerprint (with each record's part
  // of it), made when a comparison first needs them. The form's storage
  // (2.5 MB at the format's limit) is kept when the sessions change, for
  // the next form.
  std::string canonica;
  bool conCanonica = false;
  std::optional<uint64_t> huella;
  std::vector<uint64_t> huellas;

  // The sessions of the copy changed: their form and fingerprint are made
  // again when needed.
  void SesionesCambiadas() {
    conCanonica = false;
    huella.reset();
  }

  TTablasDocumento Tablas() const {
    TTablasDocumento t;
    t.nombres = nombres;
    t.grupos = grupos;
    t.profesores = profesores;
    t.aulas = aulas;
    t.lineas = lineas;
    t.asigProfs = asigProfs;
    t.asigDeparts = asigDeparts;
    t.conexiones = conexiones;
    t.comentarioDatos = comentarioDatos;
    t.sesiones = sesiones;
    t.comentarioSolucion = comentarioSolucion;
    t.textos = textos;
    t.comentarios = comentarios;
    return t;
  }

  // Block b as the tables t hold it.
  void Tomar(TBloque b, const TTablasDocumento& t) {
    switch (b) {
      case TBloque::NombresAsig: Copiar(nombres, t.nombres); break;
      case TBloque::Grupos: Copiar(grupos, t.grupos); break;
      case TBloque::Profesores: Copiar(profesores, t.profesores); break;
      case TBloque::Aulas: Copiar(aulas, t.aulas); break;
      case TBloque::LineasAsig: Copiar(lineas, t.lineas); break;
      case TBloque::AsigProfs: Copiar(asigProfs, t.asigProfs); break;
      case TBloque::AsigDeparts: Copiar(asigDeparts, t.asigDeparts); break;
      case TBloque::Conexiones:
        Copiar(conexiones, t.conexiones);
        rejillas.resize(conexiones.size());
        for (size_t k = 0; k < conexiones.size(); ++k) {
          TConexion& c = conexiones[k];
          c.Miembros = nullptr;
          if (c.Rejilla && c.Filas > 0 && c.Columnas > 0)
            rejillas[k].assign(c.Rejilla, c.Rejilla + static_cast<size_t>(c.Filas + 1) * c.Columnas + 1);
          else
            rejillas[k].clear();
          c.Rejilla = rejillas[k].empty() ? nullptr : rejillas[k].data();
        }
        break;
      case TBloque::ComentarioDatos: comentarioDatos.assign(t.comentarioDatos); break;
      case TBloque::Sesiones: Copiar(sesiones, t.sesiones); break;
      case TBloque::ComentarioSolucion: comentarioSolucion.assign(t.comentarioSolucion); break;
      case TBloque::TextosLibres: Copiar(textos, t.textos); break;
      case TBloque::Comentarios: Copiar(comentarios, t.comentarios); break;
    }
  }

  // Whether block b of t stands in memory byte for byte as in the copy: a
  // cheap sufficient sign that it holds the same (pad bytes, pointers and
  // worked-out values may differ where the content does not).
  bool MismaMemoria(TBloque b, const TTablasDocumento& t) const {
    switch (b) {
      case TBloque::NombresAsig: return MismosBytes(t.nombres, std::span<const TNombreAsig>(nombres));
      case TBloque::Grupos: return MismosBytes(t.grupos, std::span<const TRecurso>(grupos));
      case TBloque::Profesores: return MismosBytes(t.profesores, std::span<const TRecurso>(profesores));
      case TBloque::Aulas: return MismosBytes(t.aulas, std::span<const TRecurso>(aulas));
      case TBloque::LineasAsig: return MismosBytes(t.lineas, std::span<const TLineaAsig>(lineas));
      case TBloque::AsigProfs: return MismosBytes(t.asigProfs, std::span<const TAsigProf>(asigProfs));
      case TBloque::AsigDeparts: return MismosBytes(t.asigDeparts, std::span<const TAsigDepart>(asigDeparts));
      case TBloque::Conexiones:
        if (t.conexiones.size() != conexiones.size()) return false;
        for (size_t k = 0; k < conexiones.size(); ++k) {
          TConexion c = t.conexiones[k];
          c.Miembros = nullptr;
          const TCeldaConexion* rejilla = c.Rejilla;
          c.Rejilla = conexiones[k].Rejilla;
          if (std::memcmp(&c, &conexiones[k], sizeof c) != 0) return false;
          if ((rejilla != nullptr) != (c.Rejilla != nullptr)) return false;
          if (rejilla && std::memcmp(rejilla, c.Rejilla, rejillas[k].size() * sizeof(TCeldaConexion)) != 0)
            return false;
        }
        return true;
      case TBloque::ComentarioDatos: return MismosBytes(t.comentarioDatos, comentarioDatos);
      case TBloque::Sesiones: return MismosBytes(t.sesiones, std::span<const TSesion>(sesiones));
      case TBloque::ComentarioSolucion: return MismosBytes(t.comentarioSolucion, comentarioSolucion);
      case TBloque::TextosLibres: return MismosBytes(t.textos, std::span<const TTextoLibre>(textos));
      case TBloque::Comentarios: return MismosBytes(t.comentarios, std::span<const TComentario>(comentarios));
    }
    return false;
  }
};

std::optional<TCopiaDocumento> guardado;

// The copy takes the model's tables, and the sessions from sesiones where
// given (the file's, as the reader read them).
void Recordar(const std::span<const TSesion>* sesiones = nullptr) {
  if (!guardado) guardado.emplace();
  TCopiaDocumento& g = *guardado;
  g.cabecera = CabeceraDatos();
  g.ajustes = ImagenConfiguracionComparacion();
  TTablasDocumento tablas = TablasModelo();
  if (sesiones) tablas.sesiones = *sesiones;
  for (TBloque b : TodosLosBloques) g.Tomar(b, tablas);
  g.SesionesCambiadas();
}

// Whether block b holds the same in the tables a and c, compared as the
// question compares it (the sessions record by record first, then by
// their fingerprint and canonical form; every other block as the
// comparison writes it).
bool MismoContenido(TBloque b, const TTablasDocumento& a, const TTablasDocumento& c) {
  if (b == TBloque::Sesiones) {
    if (MismasSesiones(a.sesiones, c.sesiones)) return true;
    if (HuellaSesiones(a.sesiones) != HuellaSesiones(c.sesiones)) return false;
    thread_local platform::Kept<std::string> formaA, formaC;
    FormaCanonica(a.sesiones, *formaA);
    FormaCanonica(c.sesiones, *formaC);
    return *formaA == *formaC;
  }
  thread_local platform::Kept<platform::BinaryWriter> escritoGuardadoA, escritoGuardadoC;
  platform::BinaryWriter &escritoA = *escritoGuardadoA, &escritoC = *escritoGuardadoC;
  escritoA.clear();
  escritoC.clear();
  EscribirBloque(escritoA, a, b, TUsoImagen::Comparacion);
  EscribirBloque(escritoC, c, b, TUsoImagen::Comparacion);
  return escritoA.data() == escritoC.data();
}

// Whether block b holds in memory what the copy of the document holds. A
// block that stands byte for byte as in the copy does; one that does not
// is written from both in the comparison's form (the sessions compared
// record by record first, then in their canonical form), and when the two
// hold the same the copy takes the memory's bytes.
bool BloqueIgual(TBloque b, const TTablasDocumento& ahora) {
  TCopiaDocumento& g = *guardado;
  if (g.MismaMemoria(b, ahora)) return true;
  bool igual = false;
  if (b == TBloque::Sesiones) {
    igual = MismasSesiones(ahora.sesiones, g.sesiones);
    // In another order, or changed: a fingerprint tells most changes at
    // once, a match of the records the same records in another order (as
    // a rebuild leaves them), and the canonical forms tell the rest.
    if (!igual) {
      if (!g.huella) g.huella = HuellaSesiones(g.sesiones, g.huellas);
      thread_local platform::Kept<std::vector<uint64_t>> huellasGuardadas;
      std::vector<uint64_t>& huellas = *huellasGuardadas;
      if (HuellaSesiones(ahora.sesiones, huellas) != *g.huella) return false;
      igual = MismasSesionesEnOtroOrden(ahora.sesiones, g.sesiones, huellas, g.huellas);
      if (!igual) {
        if (!g.conCanonica) {
          FormaCanonica(g.sesiones, g.canonica);
          platform::fitCapacity(g.canonica);
          g.conCanonica = true;
        }
        thread_local platform::Kept<std::string> forma;
        FormaCanonica(ahora.sesiones, *forma);
        igual = *forma == g.canonica;
      }
      // The copy takes the memory's order below: each record's part of the
      // fingerprint with it (the sum stays).
      if (igual) g.huellas.swap(huellas);
    }
  } else {
    igual = MismoContenido(b, ahora, g.Tablas());
  }
  if (igual) g.Tomar(b, ahora);
  return igual;
}

struct TDiferencias {
  bool datos = false, solucion = false, ajustes = false;
};

TDiferencias Comparar(bool conDatos, bool conSolucion, bool conAjustes) {
  if (ConfirmarEdicionEnCurso) ConfirmarEdicionEnCurso();
  if (!guardado) return {conDatos, conSolucion, conAjustes};
  TDiferencias d;
  // The header first: a grid of another shape lays the connections out
  // otherwise, and is a change whatever they hold.
  if (conDatos) d.datos = CabeceraDatos() != guardado->cabecera;
  if (conAjustes) d.ajustes = ImagenConfiguracionComparacion() != guardado->ajustes;
  const TTablasDocumento ahora = TablasModelo();
  for (TBloque b : TodosLosBloques) {
    const bool deSolucion = BloqueDeSolucion(b);
    bool& distinto = deSolucion ? d.solucion : d.datos;
    if (!(deSolucion ? conSolucion : conDatos) || distinto) continue;
    distinto = !BloqueIgual(b, ahora);
  }
  return d;
}

}  // namespace

bool CambiosSinGuardar() {
  // With no document open there is nothing a save could write.
  if (!HorarioCargado) return false;
  const TDiferencias d = Comparar(true, true, true);
  ArchivoModificado = d.datos ? 1 : 0;
  SolucionModificada = d.solucion ? 1 : 0;
  return d.datos || d.solucion || d.ajustes;
}

bool SolucionSinGuardar() {
  if (!HorarioCargado) return false;
  const TDiferencias d = Comparar(false, true, false);
  SolucionModificada = d.solucion ? 1 : 0;
  return d.solucion;
}

bool GeneracionDescartaCambios() {
  if (!SolucionSinGuardar()) return false;
  const TTablasDocumento ahora = TablasModelo();
  // The run starts from the sessions the data build, none placed, which a
  // document holds as no sessions at all (SesionesDocumento), and no free text.
  TTablasDocumento inicio;
  inicio.sesiones = SesionesVaciadas();
  return !MismoContenido(TBloque::Sesiones, ahora, inicio) || !MismoContenido(TBloque::TextosLibres, ahora, inicio);
}

void DocumentoSinCambios() {
  ArchivoModificado = 0;
  SolucionModificada = 0;
  Recordar();
}

void SolucionSinCambios() {
  SolucionModificada = 0;
  if (!guardado) return;
  const TTablasDocumento tablas = TablasModelo();
  for (TBloque b : TodosLosBloques)
    if (BloqueDeSolucion(b)) guardado->Tomar(b, tablas);
  guardado->SesionesCambiadas();
}

void DocumentoLeidoSinCambios(std::span<const TSesion> sesiones) {
  ArchivoModificado = 0;
  SolucionModificada = 0;
  Recordar(&sesiones);
}

void DocumentoNuevoSinGuardar() {
  guardado.reset();
  ArchivoModificado = 1;
  SolucionModificada = 1;
}

}  // namespace shell
