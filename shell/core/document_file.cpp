#include "shell/core/document_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "model/tables.h"
#include "model/time_grid.h"
#include "model/connection_layout.h"
#include "model/data_preparation.h"
#include "model/solution_canonical.h"
#include "platform/core/binary_io.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "services/failure_texts.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_records.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "services/translation.h"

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

std::string EnMinusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

namespace {

// The header with the two counts of the solution given: the data part of a
// document compares its header without them.
std::string Cabecera(int ultimaSesion, int textosLibres) {
  const int valores[30] = {NumDias,       NumHoras,     NumNombresAsig,      NumGrupos,        NumProfesores,
                           NumAulas,      NumLineasAsig, NumAsigProf,        ultimaSesion,     textosLibres,
                           Cortes[0],     Cortes[1],    Cortes[2],           Cortes[3],        Cortes[4],
                           Cortes[5],     MaxHorasDia,  MinHorasDia,         MediasHoras,      SesionesEnMitadHora,
                           VistaPrGrAs,   ProfIndeterminado, AulaIndeterminada, ConexFlexibles, MacrosPreferencias,
                           NoNuevosNombres, NumAsigDepart, AulasAlternativas, DosMarcos,        0};
  std::string cabecera = MarcaFormato;
  char numero[16];
  for (int v : valores) {
    std::snprintf(numero, sizeof numero, " %d", v);
    cabecera += numero;
  }
  cabecera += ' ';
  return cabecera;
}

}  // namespace

std::string CabeceraDocumento() { return Cabecera(UltimaSesion, NumTextosLibres); }

std::function<void()> ConfirmarEdicionEnCurso;
std::function<int()> GuardarConOtroNombre;

namespace {

// Where the solution lies in a document image: the sessions, the
// solution's comment and the free texts, between the data before them (the
// header, the tables, the connections and the data's comment) and the
// comments of teachers, groups and rooms after them.
struct TPartesImagen {
  size_t finCabecera = 0;
  size_t inicioSolucion = 0;
  size_t finSolucion = 0;
};

// What an image is made for: the file, or telling whether the document
// changed. The comparison image holds what the timetable holds and nothing
// the program works out again: the teacher-subject rows without their use
// counts (Usos), the connections' cells without the session and the cell
// the program last found for each (ValorTrabajo, Sesion), and the
// solution's sessions as model::SolucionCanonica gives them, whatever the
// order of their records and without the work mark of the passes.
enum class TUsoImagen { Archivo, Comparacion };

std::string Imagen(TPartesImagen* partes, TUsoImagen uso);

// The document as last read or saved: its comparison image, where its
// solution lies, and its header without the solution's counts. Held whole,
// so that the comparison is exact.
struct TDocumentoGuardado {
  std::string imagen;
  TPartesImagen partes;
  std::string cabeceraDatos;
};
std::optional<TDocumentoGuardado> guardado;

// The data part of imagen: after its header, up to its solution, and after
// its solution.
std::pair<std::string_view, std::string_view> Datos(const std::string& imagen, const TPartesImagen& p) {
  const std::string_view v(imagen);
  return {v.substr(p.finCabecera, p.inicioSolucion - p.finCabecera), v.substr(p.finSolucion)};
}

std::string_view Solucion(const std::string& imagen, const TPartesImagen& p) {
  return std::string_view(imagen).substr(p.inicioSolucion, p.finSolucion - p.inicioSolucion);
}

void Recordar(std::string imagen, const TPartesImagen& partes) {
  TDocumentoGuardado g;
  g.imagen = std::move(imagen);
  g.partes = partes;
  g.cabeceraDatos = Cabecera(0, 0);
  guardado = std::move(g);
}

// Clears each flag asked for whose part of the model is that of the
// document last read or saved. The image is made only when a flag is set.
void ComprobarCambios(bool datos, bool solucion) {
  datos = datos && ArchivoModificado;
  solucion = solucion && SolucionModificada;
  if ((!datos && !solucion) || !guardado) return;
  TPartesImagen partes;
  const std::string ahora = Imagen(&partes, TUsoImagen::Comparacion);
  if (datos && Cabecera(0, 0) == guardado->cabeceraDatos &&
      Datos(ahora, partes) == Datos(guardado->imagen, guardado->partes))
    ArchivoModificado = 0;
  if (solucion && Solucion(ahora, partes) == Solucion(guardado->imagen, guardado->partes)) SolucionModificada = 0;
}

}  // namespace

bool CambiosSinGuardar(bool conSolucion) {
  if (ConfirmarEdicionEnCurso) ConfirmarEdicionEnCurso();
  ComprobarCambios(true, conSolucion);
  return ArchivoModificado || (conSolucion && SolucionModificada);
}

bool SolucionSinGuardar() {
  if (ConfirmarEdicionEnCurso) ConfirmarEdicionEnCurso();
  ComprobarCambios(false, true);
  return SolucionModificada != 0;
}

void DocumentoSinCambios() {
  ArchivoModificado = 0;
  SolucionModificada = 0;
  TPartesImagen partes;
  std::string imagen = Imagen(&partes, TUsoImagen::Comparacion);
  Recordar(std::move(imagen), partes);
}

void SolucionSinCambios() {
  SolucionModificada = 0;
  if (!guardado) return;
  // The recorded data part stays; the solution part is the model's now.
  TPartesImagen partes;
  const std::string ahora = Imagen(&partes, TUsoImagen::Comparacion);
  const TDocumentoGuardado& g = *guardado;
  std::string imagen = g.imagen.substr(0, g.partes.inicioSolucion);
  TPartesImagen nuevas = g.partes;
  nuevas.inicioSolucion = imagen.size();
  imagen.append(Solucion(ahora, partes));
  nuevas.finSolucion = imagen.size();
  imagen.append(std::string_view(g.imagen).substr(g.partes.finSolucion));
  guardado->imagen = std::move(imagen);
  guardado->partes = nuevas;
}

namespace {

std::string ImagenDocumento(TPartesImagen* partes) {
  if (ConfirmarEdicionEnCurso) ConfirmarEdicionEnCurso();
  // The free texts in use, in table order.
  NumTextosLibres = 0;
  for (int i = 0; i < MaxTextosLibres; ++i)
    if (TextosLibres[i].Celda != -1) ++NumTextosLibres;
  for (int s = 0; s <= UltimaSesion; ++s) Sesiones[s].Estado &= (SesFija | SesMarcada);
  return Imagen(partes, TUsoImagen::Archivo);
}

}  // namespace

std::string ImagenDocumento() { return ImagenDocumento(nullptr); }

std::string ImagenModelo() { return Imagen(nullptr, TUsoImagen::Comparacion); }

namespace {

std::string Imagen(TPartesImagen* partes, TUsoImagen uso) {
  const bool comparar = uso == TUsoImagen::Comparacion;
  platform::BinaryWriter w;
  size_t celdas = 0;
  for (int k = 0; k < MaxConexiones; ++k)
    if (TieneRejilla(Conexiones[k])) celdas += static_cast<size_t>(Conexiones[k].Filas + 1) * (AnchoRejilla() + 1);
  w.reserve(400 + static_cast<size_t>(NumNombresAsig) * TamNombreAsig +
            static_cast<size_t>(NumGrupos + NumProfesores + NumAulas) * (TamRecurso + TamComentario) +
            static_cast<size_t>(NumLineasAsig) * TamLineaAsig + static_cast<size_t>(NumAsigProf) * TamAsigProf +
            static_cast<size_t>(NumAsigDepart) * TamAsigDepart + MaxConexiones * TamConexion +
            celdas * TamCeldaConexion + 2 * LongComentarioGeneral +
            static_cast<size_t>(UltimaSesion + 1) * TamSesion + MaxTextosLibres * TamTextoLibre);
  w.bytes(CabeceraDocumento());
  if (partes) partes->finCabecera = w.position();
  for (int i = 0; i < NumNombresAsig; ++i) EscribirNombreAsig(w, NombresAsig[i]);
  for (int i = 0; i < NumGrupos; ++i) EscribirRecurso(w, Grupos[i]);
  for (int i = 0; i < NumProfesores; ++i) EscribirRecurso(w, Profesores[i]);
  for (int i = 0; i < NumAulas; ++i) EscribirRecurso(w, Aulas[i]);
  for (int i = 0; i < NumLineasAsig; ++i) EscribirLineaAsig(w, LineasAsig[i]);
  for (int i = 0; i < NumAsigProf; ++i) {
    TAsigProf fila = AsigProfs[i];
    // How many placed sessions use each teacher: counted again from the
    // solution.
    if (comparar) std::fill(std::begin(fila.Usos), std::end(fila.Usos), uint8_t{0});
    EscribirAsigProf(w, fila);
  }
  for (int i = 0; i < NumAsigDepart; ++i) EscribirAsigDepart(w, AsigDeparts[i]);

  // Connection headers carry the trimmed column count; each stored row k is
  // the first cols + 1 cells from cell k x W of the grid, so the last cell of
  // a full-width row is the first cell of the next row (or the spare cell
  // after the grid).
  const int ancho = AnchoRejilla();
  std::vector<int> recortadas(MaxConexiones, 0);
  for (int k = 0; k < MaxConexiones; ++k) {
    TConexion c = Conexiones[k];
    if (TieneRejilla(c)) {
      recortadas[k] = std::min(ColumnasRecortadas(c), std::min(c.Columnas, ancho));
      c.Columnas = recortadas[k];
    }
    EscribirConexion(w, c);
  }
  for (int k = 0; k < MaxConexiones; ++k) {
    TConexion& c = Conexiones[k];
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
        // Where the program last found the cell's session: worked out again.
        if (comparar) celda.ValorTrabajo = celda.Sesion = -1;
        EscribirCeldaConexion(w, celda);
      }
  }

  w.bytes(ComentarioDatos, LongComentarioGeneral);
  if (partes) partes->inicioSolucion = w.position();
  if (comparar) {
    w.bytes(SolucionCanonica());
  } else {
    for (int s = 0; s <= UltimaSesion; ++s) {
      // A session keeps only its fixed and marked flags in the file.
      TSesion guardada = Sesiones[s];
      guardada.Estado &= (SesFija | SesMarcada);
      EscribirSesion(w, guardada);
    }
  }
  w.bytes(ComentarioSolucion, LongComentarioGeneral);
  for (int i = 0; i < MaxTextosLibres; ++i)
    if (TextosLibres[i].Celda != -1) EscribirTextoLibre(w, TextosLibres[i]);
  if (partes) partes->finSolucion = w.position();
  const int comentarios = NumGrupos + NumProfesores + NumAulas;
  for (int i = 0; i < comentarios; ++i) EscribirComentario(w, Comentarios[i]);
  return w.take();
}

}  // namespace

bool DocumentoLegible(const std::string& imagen, std::string& motivo) {
  TDocumentoLeido doc;
  motivo.clear();
  return AnalizarDocumento(imagen, doc, motivo) == TResultadoLectura::Correcto;
}

void AvisarDocumentoIlegible(const std::string& motivo) {
  const char* defecto = "El horario no se ha guardado: el programa no podría volver a abrirlo (%s).";
  MostrarAtencion(
      FormatearTexto(TraducirTexto("SGuardarIlegible", defecto), defecto, {platform::utf8ToCp1252(motivo)}));
}

bool EscribirDocumentoConAjustes(const std::string& documento, const std::string& imagen, const std::string& ajustes,
                                 const std::string& configuracion, platform::WriteFailure* fallo) {
  // Both reach their temporary files before either takes its place, so a
  // disk that fills up leaves both old files as they were. Then the
  // settings file takes its place first and the document last: the
  // document's rename completes the save.
  platform::StagedWrite datos, config;
  return datos.write(documento, imagen, fallo) && config.write(ajustes, configuracion, fallo) &&
         config.commit(fallo) && datos.commit(fallo);
}

int GuardarHorario(const char* ruta) { return GuardarHorario(ruta, nullptr); }

int GuardarHorario(const char* ruta, platform::WriteFailure* falloSinAviso) {
  const std::string destino = ruta && *ruta ? std::string(ruta) : ArchivoActual;
  if (EnMinusculas(platform::fileNameOf(destino)) == "anonimo.dat") {
    const std::string pregunta = FormatearTexto(
        TraducirTexto("SGuardaAnonimo", "Es recomendable guardar el archivo con un nombre distinto de ANONIMO. ¿Salvar?"),
        "Es recomendable guardar el archivo con un nombre distinto de ANONIMO. ¿Salvar?", {NombreActual});
    if (!PreguntarSiNo(pregunta)) return 0;
  }
  // Another program (a second copy of this one) wrote the document since
  // this one read or wrote it: writing over it would erase that save
  // unasked.
  if (destino == ArchivoActual && DocumentoCambiadoEnDisco(destino)) {
    const char* defecto =
        "El archivo %s ha cambiado en el disco desde que este programa lo abrió o lo guardó por última vez "
        "(quizá lo ha guardado otro programa). ¿Sobrescribirlo?\n"
        "Sí: sobrescribirlo y perder esos cambios.\nNo: guardar este horario con otro nombre.\n"
        "Cancelar: no guardar.";
    const int respuesta = PreguntarSiNoCancelar(
        FormatearTexto(TraducirTexto("SArchivoCambiado", defecto), defecto, {platform::utf8ToCp1252(destino)}));
    if (respuesta < 0) return 0;
    if (respuesta == 0) return GuardarConOtroNombre ? GuardarConOtroNombre() : 0;
  }

  auto& ui = platform::ui();
  ui.setStatusText(0, TraducirTexto("STrabajando", " - Trabajando . . .") + ": " +
                          platform::utf8ToCp1252(destino));
  ui.setBusyCursor(true);
  TPartesImagen partes;
  std::string imagen = ImagenDocumento(&partes);
  std::string motivo;
  const bool legible = DocumentoLegible(imagen, motivo);
  // The document and its settings file are written together
  // (EscribirDocumentoConAjustes). A copy under another path (autosave,
  // saved state, backup) is written alone; the settings file of the
  // document is brought up to date after it as well as it can be, and a
  // failure there is the document's own save's to report.
  platform::WriteFailure fallo;
  bool escrito = false;
  if (legible) {
    const std::string configuracion = ArchivoActual.empty() ? std::string() : ImagenConfiguracion(2);
    if (destino == ArchivoActual) {
      escrito = EscribirDocumentoConAjustes(destino, imagen, RutaConfiguracionDocumento(ArchivoActual),
                                            configuracion, &fallo);
    } else {
      escrito = platform::writeFileAtomically(destino, imagen, &fallo);
      if (escrito && !ArchivoActual.empty())
        platform::writeFileAtomically(RutaConfiguracionDocumento(ArchivoActual), configuracion);
    }
  }
  ui.setStatusText(0, "");
  ui.setBusyCursor(false);
  if (!legible) {
    AvisarDocumentoIlegible(motivo);
    return 0;
  }
  if (!escrito && falloSinAviso) {
    *falloSinAviso = fallo;
    return 0;
  }
  if (!escrito) {
    // The old files are intact; the document stays modified. When its
    // settings file was what failed, the box says that the timetable was
    // not saved either, and how to keep it: under another name it has a
    // settings file of its own. A document whose folder takes no file is
    // told where it can be saved.
    std::string texto =
        destino == ArchivoActual && fallo.path == destino ? TextoHorarioNoEscrito(fallo) : TextoFalloEscritura(fallo);
    if (!fallo.path.empty() && fallo.path != destino) {
      const char* defecto =
          "El horario %s tampoco se ha guardado, porque se guarda junto con ese archivo de configuración: "
          "puede guardarlo con \"Salvar horario como\" con otro nombre o en otra carpeta.";
      texto += "\n" + FormatearTexto(TraducirTexto("SHorarioNoGuardado", defecto), defecto,
                                     {platform::utf8ToCp1252(destino)});
    }
    MostrarAtencion(texto);
    return 0;
  }
  // Only the document itself counts as saved: an autosave, a saved state
  // or a backup copy leaves the flags and the recent files as they were.
  if (destino == ArchivoActual) {
    // What was written is the document last saved.
    SolucionModificada = 0;
    ArchivoModificado = 0;
    std::string comparacion = Imagen(&partes, TUsoImagen::Comparacion);
    Recordar(std::move(comparacion), partes);
    SellarDocumento(destino, platform::fileStamp(destino));
    ActualizarHistoria();
  }
  return 1;
}

}  // namespace shell
