/*
 * Fills the model's global tables with small test schools. ResetModel returns the shared state to
 * that of a new document, and adders append subjects, teachers, groups, rooms, lines and
 * teacher-subject rows with their indices resolved as data preparation resolves them. Period and
 * cut setters and builders for several school shapes sit on top of these. ResetModel comes first,
 * and lines come after the subjects and resources they name, because lookups happen when a line is
 * added. A full table makes an adder throw runtime_error before its count changes.
 */
#include "support/small_schools.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "model/clock_occupancy.h"
#include "model/data_preparation.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "services/document_flags.h"
#include "shell/core/settings_file.h"

namespace testsupport {

using namespace model;

namespace {

// Copies a text into a fixed area, cut to its width and NUL-terminated.
void CopyText(char* destino, size_t ancho, const char* origen) {
  // The whole area is cleared first, so every byte after the text is zero. A null source gives an
  // empty text.
  std::memset(destino, 0, ancho);
  std::strncpy(destino, origen ? origen : "", ancho - 1);
}
// The array overload takes the width from the array's type, so the text can never run past the
// field.
template <size_t N>
void CopyText(char (&destino)[N], const char* origen) {
  CopyText(destino, N, origen);
}

void Require(bool condicion, const char* que) {
  // The "small school: " prefix tells a failing test where the exception came from.
  if (!condicion) throw std::runtime_error(std::string("small school: ") + que);
}

int ResolveResource(TRecurso* tabla, int* cuenta, const char* abrev) {
  // A null or empty abbreviation gives SinValor without a lookup. Otherwise the lookup's count is
  // pointed at this table's count first, and callers clear it again when they finish.
  if (!abrev || !abrev[0]) return SinValor;
  NumTablaBusqueda = cuenta;
  return BuscarPorAbrev(tabla, abrev, -1);
}

int AddResource(TRecurso* tabla, int& cuenta, int capacidad, int* filas, const char* abrev) {
  Require(cuenta < capacidad, "resource table full");
  // Id equals the index i. r.N and filas[i] both get i + 1, so index 0 gets 1.
  int i = cuenta++;
  TRecurso& r = tabla[i];
  r.Id = i;
  r.N = i + 1;
  filas[i] = r.N;
  CopyText(r.ABREV, abrev);
  return i;
}

void SetPeriod(TFranjaMarco& f, const char* etiqueta, int minutoInicio, int duracion) {
  CopyText(f.Etiqueta, etiqueta);
  SetPeriodTimes(f, minutoInicio, duracion);
}

}  // namespace

void ResetModel() {
  // The first call creates the tables, since Sesiones is still null. Later calls reset the grid
  // and empty the data held in the existing tables.
  if (!Sesiones) {
    Require(CrearTablas() == 1, "CrearTablas failed");
  } else {
    FijarRejillaPorDefecto();
    VaciarDatos();
  }
  VaciarSolucion(1);
  MediasHoras = 0;
  DosMarcos = 0;
  // Data preparation only ever sets these switches, and a document written
  // now carries them: what an earlier test's lines set stays off.
  ProfIndeterminado = AulasAlternativas = AulaIndeterminada = ConexFlexibles = 0;
  // A new document hides the cross table's tab; a test that showed it must
  // not leave it shown for the next one.
  shell::VistaPrGrAs = 0;
  // A fresh model is a document of this version: the version of a file an
  // earlier test read (a legacy one's "G") would have the sessions judged
  // as that file's, never standing as their data build them.
  shell::VersionHorario = 'R';
  // Periods and overlaps are zeroed, and the overlaps are then prepared again from the zeroed
  // slots.
  std::memset(FranjasMarco, 0, sizeof FranjasMarco);
  std::memset(SolapeFranjas, 0, sizeof SolapeFranjas);
  PrepararSolapes();
  HaySolucion = 0;
  SolucionModificada = 0;
  // -1 is used rather than 0 because 0 is a valid session index and cell.
  SesionCopiada = -1;
  std::memset(&TextoCopiado, 0, sizeof TextoCopiado);
  TextoCopiado.Celda = -1;
  MarcoMostrado = 0;
  // Clearing the pointer keeps a later lookup from using the count of a table set earlier.
  NumTablaBusqueda = nullptr;
}

int AddSubjectName(const char* abrev, const char* nombre) {
  Require(NumNombresAsig < MaxNombresAsig, "subject names full");
  int i = NumNombresAsig++;
  TNombreAsig& n = NombresAsig[i];
  n.Id = i;
  CopyText(n.ABREV, abrev);
  // ABREV8 gets the same text, cut to its own width.
  CopyText(n.ABREV8, abrev);
  // A missing or empty name falls back to the abbreviation. The colour comes from the index, and
  // builders may overwrite it.
  CopyText(n.NOMBRE, nombre && nombre[0] ? nombre : abrev);
  n.POND = 1;
  n.COLORFONDO = ObtenerColorConexion(i);
  n.ESTILOFOND = 5;
  return i;
}

int AddTeacher(const char* abrev, const char* nombre) {
  int i = AddResource(Profesores, NumProfesores, MaxProfesores, FilaProfesor, abrev);
  CopyText(Profesores[i].NOMBRE, nombre && nombre[0] ? nombre : abrev);
  // The daily limits are copied from MaxHorasDia and MinHorasDia as they stand when the teacher is
  // added.
  Profesores[i].MAXHDIA = MaxHorasDia;
  Profesores[i].MINHDIA = MinHorasDia;
  return i;
}

int AddGroup(const char* abrev, const char* nivel, const char* curso, const char* letra, int bandah) {
  int i = AddResource(Grupos, NumGrupos, MaxGrupos, FilaGrupo, abrev);
  TRecurso& g = Grupos[i];
  // Level, course and letter are areas inside the group record reached through accessors, so their
  // widths are passed explicitly.
  CopyText(NivelGrupo(g), LongNivelGrupo, nivel);
  CopyText(CursoGrupo(g), LongCursoGrupo, curso);
  CopyText(LetraGrupo(g), LongLetraGrupo, letra);
  g.MAXALUM = 30;
  g.BANDAH = bandah;
  return i;
}

int AddRoom(const char* abrev, char edificio) {
  int i = AddResource(Aulas, NumAulas, MaxAulas, FilaAula, abrev);
  CopyText(Aulas[i].NOMBRE, abrev);
  // Only the first byte of EDIFICIO is written.
  Aulas[i].EDIFICIO[0] = edificio;
  Aulas[i].MAXALUM = 30;
  return i;
}

int AddLine(const LineSpec& datos) {
  Require(NumLineasAsig < MaxLineasAsig, "subject lines full");
  Require(datos.aulas.size() <= MaxAulasLinea, "more than five rooms");
  int i = NumLineasAsig++;
  TLineaAsig& l = *AccederLineaAsig(i);
  l.Id = i;
  CopyText(l.ASIG, datos.asig);
  CopyText(l.GRUP, datos.grupo);
  CopyText(l.PROF, datos.prof);
  for (size_t k = 0; k < datos.aulas.size(); ++k) CopyText(l.AULA[k], datos.aulas[k]);
  CopyText(l.NHORAS, datos.nhoras);
  CopyText(l.SESI, datos.sesi);
  CopyText(l.SESICON, datos.sesicon);
  CopyText(l.TIPO, " ");
  l.EDIFICIO = datos.edificio;
  l.NCON = static_cast<int16_t>(datos.ncon);
  l.NCONFLEX = static_cast<int16_t>(datos.nconflex);
  l.NIVELCON = static_cast<int16_t>(datos.nivelcon);

  // Indices from the texts, as data preparation resolves them.
  l.IndNombreAsig = l.ASIG[0] ? BuscarNombreAsig(l.ASIG, -1) : SinValor;
  l.IndGrupo = ResolveResource(Grupos, &NumGrupos, l.GRUP);
  l.IndProfesor = ResolveResource(Profesores, &NumProfesores, l.PROF);
  int aulas = 0;
  for (auto& aula : l.AULA)
    if (aula[0]) ++aulas;
  // Two or more rooms give Variable instead of an index: DIB with {"A1", "A2"} gets Variable. One
  // room is looked up, and none gives SinValor through ResolveResource.
  l.IndAula = aulas >= 2 ? Variable : ResolveResource(Aulas, &NumAulas, l.AULA[0]);
  l.IndActividad = SinValor;
  NumTablaBusqueda = nullptr;
  return i;
}

int AddTeacherSubjectRow(const char* asig, const char* nivel, const char* curso,
                         std::initializer_list<TeacherShare> profesores) {
  Require(NumAsigProf < MaxAsigProf, "teacher-subject rows full");
  Require(profesores.size() <= MaxProfesAsig, "more than ten teachers");
  int i = NumAsigProf++;
  TAsigProf& a = AsigProfs[i];
  a.Id = i;
  CopyText(a.ASIG, asig);
  CopyText(a.NIVEL, nivel);
  CopyText(a.CURSO, curso);
  a.IndNombreAsig = BuscarNombreAsig(asig, -1);
  int k = 0;
  for (const TeacherShare& p : profesores) {
    // Slot k gets the teacher's text, its resolved index and its group count, narrowed to uint8_t.
    CopyText(a.PR[k], p.prof);
    a.IndPR[k] = ResolveResource(Profesores, &NumProfesores, p.prof);
    a.NGR[k] = static_cast<uint8_t>(p.grupos);
    ++k;
  }
  NumTablaBusqueda = nullptr;
  return i;
}

void SetCuts(std::initializer_list<int> cortes) {
  // All cuts are zeroed first, so a shorter list also removes cuts set earlier. The periods are
  // recomputed once the cuts are in place.
  for (int& c : Cortes) c = 0;
  int k = 0;
  for (int c : cortes) {
    Require(k < NumCortes, "more than six cuts");
    Cortes[k++] = c;
  }
  CalcularTramos();
}

void SetPeriodTimes(model::TFranjaMarco& f, int minutoInicio, int duracion) {
  char t[16];
  // 510 gives "08:30". The % 100 keeps the hour to two digits, so the 5 characters copied hold the
  // whole time.
  std::snprintf(t, sizeof t, "%02d:%02d", minutoInicio / 60 % 100, minutoInicio % 60);
  std::memcpy(f.Inicio.Texto, t, 5);
  f.Inicio.Longitud = 5;
  const int n = std::snprintf(t, sizeof t, "%d", duracion);
  // n characters go in without a terminator: 45 gives "45", length 2.
  std::memcpy(f.Duracion.Texto, t, static_cast<size_t>(n));
  f.Duracion.Longitud = static_cast<uint8_t>(n);
  f.MinutoInicio = minutoInicio;
  f.MinutosDuracion = duracion;
}

void FillDefaultPeriods() {
  for (int f = 0; f < NumMarcos; ++f) {
    for (int a = 0; a < FranjasPorMarco; ++a) {
      int h = a / 2;
      char etiqueta[16];
      if (a % 2 == 0)
        std::snprintf(etiqueta, sizeof etiqueta, "%d", h + 1);
      else
        std::snprintf(etiqueta, sizeof etiqueta, "%d%c", h + 1, CarMedia);
      // Even slots are whole hours labelled h + 1, lasting 60. Odd slots are labelled with
      // CarMedia and last 30. Frame 1 is shifted: for a = 3 (h = 1), frame 0 starts at 90 and
      // frame 1 at 105.
      int minuto = h * 60 + (f == 0 ? (a % 2 ? 30 : 0) : (a % 2 ? 45 : 30));
      SetPeriod(FranjasMarco[f][a], etiqueta, minuto, a % 2 ? 30 : 60);
    }
  }
}

void FillFeaturesPeriods(FeaturesVariant variante) {
  FillDefaultPeriods();
  // Only TwoFramesRoomOfTwo re-times frame 1, to 45-minute hours starting at 15 + 45h; h = 2
  // starts at 105.
  if (variante != FeaturesVariant::TwoFramesRoomOfTwo) return;
  std::vector<int> inicio, duracion;
  for (int h = 0; h < model::FranjasPorMarco / 2; ++h) {
    inicio.push_back(15 + 45 * h);
    duracion.push_back(45);
  }
  SetPeriods(1, inicio, duracion);
}

void SetPeriods(int marco, const std::vector<int>& inicio, const std::vector<int>& duracion) {
  auto poner = [](model::TFranjaMarco& f, int minuto, int dur) {
    SetPeriodTimes(f, minuto, dur);
    f.Texto[0] = 0;
  };
  // Each hour fills a pair of slots, stopping at the end of inicio or of the frame. duracion needs
  // at least as many entries as inicio. For 480 and 60, the pair is 480 lasting 60 and 510 lasting
  // 30.
  for (size_t h = 0; h < inicio.size() && 2 * h + 1 < model::FranjasPorMarco; ++h) {
    poner(model::FranjasMarco[marco][2 * h], inicio[h], duracion[h]);
    poner(model::FranjasMarco[marco][2 * h + 1], inicio[h] + duracion[h] / 2, duracion[h] - duracion[h] / 2);
  }
}

TinySchool BuildTinySchool() {
  ResetModel();
  for (const char* asig : {"MAT", "LEN", "ING", "CIE", "EF"}) AddSubjectName(asig);
  for (const char* prof : {"PR1", "PR2", "PR3", "PR4"}) AddTeacher(prof);
  AddGroup("1A", "ESO", "1", "A");
  AddGroup("1B", "ESO", "1", "B");
  AddRoom("A1");
  AddRoom("A2");
  AddRoom("LAB");

  // Per group 16 hours of 30; per teacher at most 10; LAB 10.
  TinySchool school;
  const char* aulaPropia[] = {"A1", "A2"};
  const char* grupos[] = {"1A", "1B"};
  for (int g = 0; g < 2; ++g) {
    auto add = [&](const char* asig, const char* prof, const char* aula, const char* nhoras, const char* sesi) {
      LineSpec l;
      l.asig = asig;
      l.grupo = grupos[g];
      l.prof = prof;
      l.aulas = {aula};
      l.nhoras = nhoras;
      l.sesi = sesi;
      // Line indices are kept in the order added: 1A's five lines, then 1B's.
      school.lineas.push_back(AddLine(l));
    };
    add("MAT", "PR1", aulaPropia[g], "4", "1111");
    add("LEN", "PR2", aulaPropia[g], "4", "1111");
    add("ING", "PR3", aulaPropia[g], "3", "111");
    add("CIE", "PR4", "LAB", "3", "21");
    add("EF", "PR3", "LAB", "2", "2");
  }
  return school;
}

void UseTwoLineCells() {
  // Each view with the slots of its elements (its own entity's is not used).
  const std::pair<shell::TConfigVista*, std::vector<int>> vistas[] = {
      {&shell::ConfigGrupo, {0, 1}}, {&shell::ConfigGrupos, {0, 1}},   {&shell::ConfigProfe, {0, 2}},
      {&shell::ConfigProfes, {0, 2}}, {&shell::ConfigAula, {0, 1, 2}}, {&shell::ConfigAulas, {0, 1, 2}}};
  for (const auto& [c, elementos] : vistas) {
    c->LineasCelda = 2;
    c->AltoLinea = 24;
    // Three elements need a width of 136 and two need 92. Element i spans x from 4 + 44i, 40 wide,
    // so element 2 ends at 132 and element 1 ends at 88.
    c->AnchoCelda = elementos.size() == 3 ? 136 : 92;
    for (size_t i = 0; i < elementos.size(); ++i) {
      const int izquierda = 4 + static_cast<int>(i) * 44;
      c->RectElementoCelda[elementos[i]] = {izquierda, 4, izquierda + 40, 20};
    }
  }
}

void SetTinyTimetableLook(bool dosMarcos) {
  UseTwoLineCells();
  SetPeriods(0, {480, 540, 600, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
  if (dosMarcos) {
    // Group 1 moves to the second frame, whose periods start half an hour after frame 0's (510
    // against 480).
    DosMarcos = 1;
    Grupos[1].BANDAH = 1;
    SetPeriods(1, {510, 570, 630, 720, 780, 840}, {60, 60, 60, 60, 60, 60});
  }
  const int colores[] = {0xF0D0A0, 0xA0D0F0, 0xA0F0C0, 0xD0A0F0, 0x80E0E0};
  for (int i = 0; i < NumNombresAsig; ++i) {
    // Colours repeat every five subjects. Style 0 replaces the 5 that AddSubjectName set.
    NombresAsig[i].COLORFONDO = colores[i % 5];
    NombresAsig[i].ESTILOFOND = 0;
    NombresAsig[i].COLORFUENT = 0;
  }
}

void BuildRotatableConnectionSchool(bool conDib) {
  ResetModel();
  NumDias = 2;
  NumHoras = 3;
  // The periods are recomputed after the day and hour counts change.
  CalcularTramos();
  for (const char* a : {"MUS", "DIB", "TEC", "ING"}) AddSubjectName(a);
  for (const char* p : {"PR1", "PR2", "PR3", "PR4"}) AddTeacher(p);
  AddGroup("1A", "ESO", "1", "A");
  AddGroup("1B", "ESO", "1", "B");
  for (const char* a : {"A1", "A2", "A3", "A4"}) AddRoom(a);
  // The 1A lines share nconflex 3 at level 2 with sesicon "1". The 1B TEC line, also nconflex 3,
  // is at level 1 with three sessions. conDib adds a third 1A line.
  AddLine({.asig = "MUS", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "1", .sesi = "1", .nconflex = 3,
           .nivelcon = 2, .sesicon = "1"});
  if (conDib)
    AddLine({.asig = "DIB", .grupo = "1A", .prof = "PR2", .aulas = {"A2"}, .nhoras = "1", .sesi = "1", .nconflex = 3,
             .nivelcon = 2, .sesicon = "1"});
  AddLine({.asig = "ING", .grupo = "1A", .prof = "PR4", .aulas = {"A4"}, .nhoras = "1", .sesi = "1", .nconflex = 3,
           .nivelcon = 2, .sesicon = "1"});
  AddLine({.asig = "TEC", .grupo = "1B", .prof = "PR3", .aulas = {"A3"}, .nhoras = "3", .sesi = "111", .nconflex = 3,
           .nivelcon = 1, .sesicon = "111"});
}

FeaturesSchool BuildFeaturesSchool(FeaturesVariant variante) {
  FeaturesSchool school;
  // The tiny school comes first, so its lines keep indices 0 to 9 and the additions follow them.
  school.tiny = BuildTinySchool();
  for (const char* asig : {"REL", "ETI", "TEC", "MUS", "DIB", "TUT"}) AddSubjectName(asig);
  // Aulas 0, 1 and 2 are A1, A2 and LAB, in the order BuildTinySchool added them. The DIB line
  // below lists A1 and A2 with building 'N'.
  Aulas[0].EDIFICIO[0] = 'N';
  Aulas[1].EDIFICIO[0] = 'N';
  Aulas[2].EDIFICIO[0] = 'S';

  LineSpec rel{.asig = "REL", .grupo = "1A", .prof = "PR4", .aulas = {"A1"}, .nhoras = "2", .sesi = "11",
               .ncon = school.conexionNormal, .sesicon = "11"};
  LineSpec eti{.asig = "ETI", .grupo = "1B", .prof = "PR3", .aulas = {"A2"}, .nhoras = "2", .sesi = "11",
               .ncon = school.conexionNormal, .sesicon = "11"};
  school.lineasConexion = {AddLine(rel), AddLine(eti)};

  LineSpec tec1{.asig = "TEC", .grupo = "1A", .prof = "PR1", .aulas = {"LAB"}, .nhoras = "2", .sesi = "11",
                .nconflex = school.conexionFlexible, .nivelcon = 1, .sesicon = "11"};
  LineSpec tec2{.asig = "TEC", .grupo = "1B", .prof = "PR2", .aulas = {"A2"}, .nhoras = "2", .sesi = "11",
                .nconflex = school.conexionFlexible, .nivelcon = 2, .sesicon = "11"};
  school.lineasFlexible = {AddLine(tec1), AddLine(tec2)};

  LineSpec mus{.asig = "MUS", .grupo = "1A", .prof = "*", .aulas = {"A1"}, .nhoras = "2", .sesi = "11"};
  school.lineaIndeterminada = AddLine(mus);
  // The MUS line has teacher "*", and this row names PR1 and PR2 for it with one group each.
  school.filaAsigProf = AddTeacherSubjectRow("MUS", "ESO", "1", {{"PR1", 1}, {"PR2", 1}});

  LineSpec dib{.asig = "DIB", .grupo = "1B", .prof = "PR4", .aulas = {"A1", "A2"}, .nhoras = "2",
               .sesi = "2", .edificio = 'N'};
  school.lineaVariasAulas = AddLine(dib);

  SetCuts({3});

  // FlexibleTwoFramesHalfHours sets dosMarcos, medias and flexibleMedias. TwoFramesRoomOfTwo sets
  // dosMarcos and aulaDeDos. Plain sets none of them.
  const bool flexibleMedias = variante == FeaturesVariant::FlexibleTwoFramesHalfHours;
  const bool aulaDeDos = variante == FeaturesVariant::TwoFramesRoomOfTwo;
  const bool dosMarcos = variante == FeaturesVariant::TwoFrames || variante == FeaturesVariant::TwoFramesHalfHours ||
                         flexibleMedias || aulaDeDos;
  const bool medias =
      variante == FeaturesVariant::HalfHours || variante == FeaturesVariant::TwoFramesHalfHours || flexibleMedias;
  if (dosMarcos) {
    DosMarcos = 1;
    Grupos[1].BANDAH = 1;
    FillFeaturesPeriods(variante);
  }
  if (aulaDeDos)
    for (char& c : Aulas[2].Cuadro)
      if (c != 'z') c = '2';
  if (medias) {
    MediasHoras = 1;
    LineSpec tut1{.asig = "TUT", .grupo = "1A", .prof = "PR2", .aulas = {"A1"}, .nhoras = "1\xBD", .sesi = "1\xBD"};
    LineSpec tut2{.asig = "TUT", .grupo = "1B", .prof = "PR1", .aulas = {"A2"}, .nhoras = "2\xBD", .sesi = "11\xBD"};
    school.lineasMedias = {AddLine(tut1), AddLine(tut2)};
  }
  if (flexibleMedias) {
    for (const char* asig : {"ART", "FIS"}) AddSubjectName(asig);
    const int n = school.conexionFlexibleMedias;
    LineSpec art1{.asig = "ART", .grupo = "1A", .prof = "PR3", .aulas = {"LAB"}, .nhoras = "1\xBD", .sesi = "1\xBD",
                  .nconflex = n, .nivelcon = 1, .sesicon = "1\xBD"};
    LineSpec fis1{.asig = "FIS", .grupo = "1A", .prof = "PR4", .aulas = {"A1"}, .nhoras = "1", .sesi = "1",
                  .nconflex = n, .nivelcon = 1, .sesicon = "1"};
    LineSpec art2{.asig = "ART", .grupo = "1B", .prof = "PR2", .aulas = {"A2"}, .nhoras = "2\xBD", .sesi = "2\xBD",
                  .nconflex = n, .nivelcon = 2, .sesicon = "2\xBD"};
    school.lineasFlexibleMedias = {AddLine(art1), AddLine(fis1), AddLine(art2)};
  }
  return school;
}

FeaturesSchool BuildValidFeaturesSchool(FeaturesVariant variante) {
  FeaturesSchool school = BuildFeaturesSchool(variante);
  // A 1B MUS line with teacher "*" is added in every variant.
  AddLine({.asig = "MUS", .grupo = "1B", .prof = "*", .aulas = {"A2"}, .nhoras = "2", .sesi = "11"});
  if (DosMarcos) {
    // With two frames, 1B goes back to frame 0 and the new 1C takes band 1, with its own room A3
    // and four lines of its own.
    Grupos[1].BANDAH = 0;
    AddGroup("1C", "ESO", "1", "C", 1);
    AddRoom("A3");
    AddLine({.asig = "MAT", .grupo = "1C", .prof = "PR1", .aulas = {"A3"}, .nhoras = "4", .sesi = "1111"});
    AddLine({.asig = "LEN", .grupo = "1C", .prof = "PR2", .aulas = {"A3"}, .nhoras = "3", .sesi = "111"});
    AddLine({.asig = "CIE", .grupo = "1C", .prof = "PR4", .aulas = {"LAB"}, .nhoras = "3", .sesi = "21"});
    AddLine({.asig = "EF", .grupo = "1C", .prof = "PR3", .aulas = {"LAB"}, .nhoras = "2", .sesi = "2"});
  }
  return school;
}

const char* FeaturesVariantName(FeaturesVariant v) {
  switch (v) {
    case FeaturesVariant::Plain: return "Plain";
    case FeaturesVariant::TwoFrames: return "TwoFrames";
    case FeaturesVariant::HalfHours: return "HalfHours";
    case FeaturesVariant::TwoFramesHalfHours: return "TwoFramesHalfHours";
    case FeaturesVariant::FlexibleTwoFramesHalfHours: return "FlexibleTwoFramesHalfHours";
    // The default branch covers TwoFramesRoomOfTwo and any value not listed above it.
    default: return "TwoFramesRoomOfTwo";
  }
}

int LineasEnUso() {
  int n = 0;
  // The whole capacity is scanned, not just NumLineasAsig, and every line whose Id is not SinValor
  // is counted.
  for (int l = 0; l < model::MaxLineasAsig; ++l) n += model::LineasAsig[l].Id != model::SinValor;
  return n;
}

}  // namespace testsupport
