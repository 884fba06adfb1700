#pragma once
// Merging two timetable documents into the model as one new document.
//
// The hours of the two timetables are laid side by side in one longer day:
// each timetable begins at an hour of the combined day (by default the
// second follows the first). Subject names, groups, teachers and rooms of
// both files are joined by abbreviation; subject lines, teacher-subject
// rows, department rows, sessions and free texts are appended with every
// reference renumbered; connection numbers of the second file that the
// first already uses get free numbers; the placed sessions are placed again.
//
// Both files are read and checked whole by the document reader's own
// analysis, and the capacities of the combination are checked, before the
// model changes: a refused merge leaves the open document as it was.
// References that lead nowhere in the merged document (to a record the
// merge drops) are never kept: a session with such a reference is dropped
// with its whole ring, a free text alone, and the user is told how many.
//
// Every placed ring is placed again at the cells its members had in their
// file, each session in its group's time frame of the merged document (a
// group both files have keeps the first file's), or stays unplaced;
// half-hour mode follows the sessions and lines that need it. Where the
// appended records are not those the merged data build (a whole-hour file's
// in a half-hour merge, the second file's on a line both files have), the
// sessions are rebuilt from the data, each placed ring carried over only to
// a ring of the same lessons at its own cells. The open document's period
// tables, which the merge keeps, are split into halves or joined into hours
// for the merged mode, every hour of a half-hour day in halves. What the
// merged document cannot keep (a ring that cannot be placed or that its
// line no longer builds, sessions a joined line holds beyond its hours,
// unavailable hours, comments, free texts and cuts past the combined day)
// is listed to the user, and a mix of whole-hour and half-hour timetables that would
// leave rings unplaced is said before the merge, which the user may stop.
// The merged model is then read back as a document, with the repairs a
// read document gets.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace shell {
struct TDocumentoLeido;
}

namespace interchange {

// The tables whose records the merge renumbers through MapaFusion.
enum TTablaFusion { FusionNombres, FusionGrupos, FusionProfesores, FusionAulas, FusionLineas, NumTablasFusion };

class TFusionHorarios {
 public:
  TFusionHorarios();

  // Hours a day of each timetable (from its header) and the hour of the
  // combined day at which each begins (1-based; 0 while not read).
  int HorasHorario1 = 0, HorasHorario2 = 0;
  int ComienzoHorario1 = 0, ComienzoHorario2 = 0;
  // First and last hour of the combined day; FinalCombinado, at most 20,
  // becomes the merged NumHoras.
  int ComienzoCombinado = 0, FinalCombinado = 0;
  // How many of the two files the last probe accepted (0, 1, 2). Lines and
  // teacher- and department-subject rows of the second file are compared
  // with the first file's only when both were accepted and the second
  // timetable begins inside the first one's hours.
  int HorariosLeidos = 0;

  // For each file (0 first, 1 second) and table: the merged record that
  // each record of the file (by its position) became, -1 when dropped. A
  // line dropped as a duplicate maps to the line it repeats.
  std::vector<int> MapaFusion[2][NumTablasFusion];
  // Per connection number: taken in the merged document (the number, or
  // -1), and the number a number of the second file becomes (-1 not met).
  int ConexionUsada[model::MaxConexiones];
  int ConexionNueva[model::MaxConexiones];

  // What the last merge left out for references it could not map.
  int SesionesDescartadas = 0;
  int TextosDescartados = 0;
  // What else the last merge could not keep, one line each (code page
  // 1252), as the user is told.
  std::vector<std::string> NoConservado;

  // The probe of file n (0 first, 1 second): 1 when the merge would take
  // it (a document the reader accepts, of version "M" or later, and for the
  // first file one with sessions), with its hours a day; else 0 after the
  // message the merge itself would give. Nothing in the model changes.
  static int LeerCabeceraHorario(const std::string& ruta, int n, int& horas);
  static int LeerCabeceraHorario(const std::optional<std::string>& datos, const std::string& ruta, int n,
                                 int& horas);

  // Probes both files and sets the hours, the default starts (1, and the
  // first timetable's hours + 1) and the combined day. True when both were
  // accepted; a refused file has said why.
  bool ProbarHorarios(const std::string& ruta1, const std::string& ruta2);
  // ComienzoCombinado and FinalCombinado from the starts and hours (a start
  // of 0 or less counts for nothing).
  void CalcularCombinado();

  // Merges the two files into the model as one new document. 1 when done;
  // 0 after the messages of the refused files, the model untouched.
  int FundirHorarios(const std::string& ruta1, const std::string& ruta2);
  // The same over document images (nothing: the file could not be read).
  int FundirImagenes(const std::optional<std::string>& datos1, const std::optional<std::string>& datos2,
                     const std::string& ruta1, const std::string& ruta2);

 private:
  static bool LeerArchivo(const std::optional<std::string>& datos, const std::string& ruta, int n,
                          shell::TDocumentoLeido& doc);
  bool CabeEnMemoria(const shell::TDocumentoLeido& primero, const shell::TDocumentoLeido& segundo);
  void VaciarModelo();
  void FundirArchivo(const shell::TDocumentoLeido& d, int n);
  void FundirNombres(const shell::TDocumentoLeido& d, int n);
  void FundirRecursos(const shell::TDocumentoLeido& d, int n, TTablaFusion tabla);
  void FundirLineas(const shell::TDocumentoLeido& d, int n);
  void FundirFilasAsig(const shell::TDocumentoLeido& d, int n);
  void FundirSesiones(const shell::TDocumentoLeido& d, int n);
  void FundirTextos(const shell::TDocumentoLeido& d, int n);
  void ConstruirConexiones();
  bool Terminar();
  void ColocarSesiones();
  void QuitarSobrantes();
  // The sessions rebuilt from the merged data where the merged records are
  // not those the data build (a whole-hour file's in a half-hour merge, a
  // line both files have), every placed ring carried to its own lessons at
  // its own cells or listed; false when the rebuild failed (it said why).
  bool RehacerSesiones();
  void AjustarTextos();
  bool Recargar();
  // A grid of file n into the merged grid cuadro, moved by the file's start:
  // onto the free cells only when combinar (a record both files have). What
  // falls past the combined day, or on a cell the merged record holds
  // otherwise, is listed under nombre.
  void MoverCuadro(const shell::TDocumentoLeido& d, int n, const char* origen, char* cuadro, bool digitos,
                   bool combinar, const std::string& nombre);
  void FundirComentarios(const shell::TDocumentoLeido& d, int n);
  // Rings of both files that the merged unit (half hours when a session or
  // line needs them) cannot place where their file had them, described.
  std::vector<std::string> AnillosQueCambian(const shell::TDocumentoLeido (&docs)[2]) const;
  std::string DescribirSesion(int n, int indice) const;
  void Anotar(std::string linea);

  bool Duplicados() const;
  int Comienzo(int n) const;
  int16_t RenumerarConexion(int numero, int n);
  // A cell of file n in the merged grid (-1 dropped): its day and its
  // half-hour moved by the timetable's start; -1 when it or one of the
  // longitud cells from it lies outside the file's grid or past the
  // combined day.
  int MoverCelda(const shell::TDocumentoLeido& d, int n, int celda, int longitud) const;
  // The merged record of a reference of file n into table t; the two
  // sentinels stay; -1 when it leads to a record the merge dropped.
  int Mapear(int n, TTablaFusion t, int indice) const;

  // Cut hours collected from both files, in the combined day.
  std::vector<int> cortes_;
  // Where each merged connection header comes from: file and number.
  struct TOrigenConexion {
    const shell::TDocumentoLeido* doc = nullptr;
    int n = 0, numero = 0;
  };
  TOrigenConexion origenConexion_[model::MaxConexiones];
  int sesionesTomadas_ = 0;
  // The session target cells while the merged sessions wait to be placed.
  std::vector<int> celdasSesiones_;
  // Where each merged session comes from: its file and its index there.
  struct TOrigenSesion {
    int n = 0, indice = -1;
  };
  std::vector<TOrigenSesion> origenSesiones_;
  // The two files being merged and their names, while the merge runs.
  const shell::TDocumentoLeido* docs_[2] = {nullptr, nullptr};
  std::string nombres_[2];
  // The subject lines the first file brought.
  int lineasPrimero_ = 0;
  // Whether the period tables are laid out in half hours (the open
  // document's mode when the merge began).
  bool mediasAbierto_ = false;
};

}  // namespace interchange
