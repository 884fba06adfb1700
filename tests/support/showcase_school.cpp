/*
 * Builds a small school with realistic names, colours and times, for pictures and tests, and can
 * run a whole generation on it. Periodo writes the two half-hour slots of frame 0 for one period.
 * BuildShowcaseSchool resets the model and fills it through the small-school helpers.
 * GenerateShowcaseSchool builds the sessions and runs the search with a recording view and control
 * in place, so it reflects only what BuildShowcaseSchool puts in the model.
 */
#include "support/showcase_school.h"

#include <cstring>
#include <string>

#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/settings_file.h"
#include "support/generation_run.h"
#include "support/search_control.h"
#include "support/session_building.h"
#include "support/small_schools.h"

namespace testsupport {
namespace {

// Period k uses slots k and k + 1 of frame 0. The first starts at minuto and lasts duracion; the
// second starts duracion / 2 later and lasts the rest. With minuto 690 and duracion 60, slot k
// reads "11:30" lasting 60 and slot k + 1 reads "12:00" lasting 30.
void Periodo(int k, int minuto, int duracion) {
  for (int mitad = 0; mitad < 2; ++mitad) {
    model::TFranjaMarco& f = model::FranjasMarco[0][k + mitad];
    const int inicio = minuto + mitad * duracion / 2;
    // Hours and minutes are zero-padded to two digits, and exactly 5 characters are copied without
    // a terminator. Longitud carries the length.
    const std::string t = (inicio / 60 < 10 ? "0" : "") + std::to_string(inicio / 60) + ":" +
                          (inicio % 60 < 10 ? "0" : "") + std::to_string(inicio % 60);
    std::memcpy(f.Inicio.Texto, t.c_str(), 5);
    f.Inicio.Longitud = 5;
    const std::string d = std::to_string(mitad ? duracion - duracion / 2 : duracion);
    // The duration text is copied without a terminator as well, and its length goes in Longitud.
    std::memcpy(f.Duracion.Texto, d.c_str(), d.size());
    f.Duracion.Longitud = static_cast<uint8_t>(d.size());
    f.MinutoInicio = inicio;
    f.MinutosDuracion = mitad ? duracion - duracion / 2 : duracion;
  }
}

}  // namespace

void BuildShowcaseSchool() {
  ResetModel();
  model::NumDias = 5;
  model::NumHoras = 6;
  // The single cut falls after the third period, where the times leave a gap: the third period
  // ends at 660 and the fourth starts at 690.
  SetCuts({3});
  const int inicios[] = {480, 540, 600, 690, 750, 810};
  // Period h fills slots 2h and 2h + 1, so six periods take slots 0 to 11.
  for (int h = 0; h < 6; ++h) Periodo(2 * h, inicios[h], 60);

  struct Asignatura {
    const char* abrev;
    const char* nombre;
    int color;  // 0x00BBGGRR
  } const asignaturas[] = {
      {"MAT", "Matem\xE1ticas", 0xF5D6A8}, {"LEN", "Lengua castellana", 0xA8D8F5}, {"ING", "Ingl\xE9s", 0xB8F0C8},
      {"CIE", "Ciencias naturales", 0xD8B8F0}, {"GEO", "Geograf\xED" "a e historia", 0x98E8E8},
      {"EF", "Educaci\xF3n f\xEDsica", 0xC8C8F8}, {"MUS", "M\xFAsica", 0xF0E0B0},
      {"TEC", "Tecnolog\xED" "a", 0xB0D0E8}, {"TUT", "Tutor\xED" "a", 0xE0E0E0},
  };
  for (const Asignatura& a : asignaturas) {
    const int i = AddSubjectName(a.abrev, a.nombre);
    // These colours replace the one AddSubjectName chose from the subject's index, and the font
    // colour is set to 0.
    model::NombresAsig[i].COLORFONDO = a.color;
    model::NombresAsig[i].COLORFUENT = 0;
  }
  const char* const profesores[][2] = {
      {"AGL", "Ana Garc\xED" "a L\xF3pez"},     {"JMR", "Javier Mart\xEDn Ruiz"},   {"CSP", "Carmen S\xE1nchez P\xE9rez"},
      {"LFM", "Luis Fern\xE1ndez Moreno"},  {"ERG", "Elena Romero Gil"},        {"PNS", "Pablo Navarro Soto"},
      {"MTC", "Marta Torres Castro"},       {"DOV", "David Ortega Vidal"},      {"IMB", "Isabel Molina Blanco"},
      {"RDI", "Ra\xFAl D\xED" "az Iglesias"},
  };
  // Teachers get indices in array order, which the tutor choice below relies on through
  // profesores[...][0].
  for (const auto& p : profesores) AddTeacher(p[0], p[1]);
  const char* const grupos[][3] = {{"1A", "1", "A"}, {"1B", "1", "B"}, {"2A", "2", "A"}, {"2B", "2", "B"}};
  for (const auto& g : grupos) {
    const int i = AddGroup(g[0], "ESO", g[1], g[2]);
    std::string d = std::string(g[1]) + "\xBA ESO " + g[2];
    std::strncpy(model::Grupos[i].DESCRIP, d.c_str(), model::LongNombre - 1);
  }
  const char* const aulas[][2] = {{"A11", "Aula 1.1"}, {"A12", "Aula 1.2"}, {"A21", "Aula 2.1"},
                                  {"A22", "Aula 2.2"}, {"LAB", "Laboratorio"}, {"GIM", "Gimnasio"},
                                  {"AMU", "Aula de m\xFAsica"}, {"TAL", "Taller"}};
  for (const auto& a : aulas) {
    const int i = AddRoom(a[0]);
    // The long name replaces the abbreviation that AddRoom put in NOMBRE.
    std::strncpy(model::Aulas[i].NOMBRE, a[1], model::LongNombre - 1);
  }
  const char* const aulaGrupo[] = {"A11", "A12", "A21", "A22"};
  for (int g = 0; g < 4; ++g) {
    // Groups 1A and 1B get AGL and CSP for MAT and LEN; 2A and 2B get JMR and LFM.
    const bool primero = g < 2;
    auto linea = [&](const char* asig, const char* prof, const char* aula, const char* nhoras, const char* sesi) {
      AddLine({.asig = asig, .grupo = grupos[g][0], .prof = prof, .aulas = {aula}, .nhoras = nhoras, .sesi = sesi});
    };
    // The digits of each sesi text add up to nhoras: 1+1+1+1 = 4 here, and 2+1 = 3 for CIE.
    linea("MAT", primero ? "AGL" : "JMR", aulaGrupo[g], "4", "1111");
    linea("LEN", primero ? "CSP" : "LFM", aulaGrupo[g], "4", "1111");
    linea("ING", "ERG", aulaGrupo[g], "3", "111");
    linea("CIE", "PNS", "LAB", "3", "21");
    linea("GEO", "MTC", aulaGrupo[g], "3", "111");
    linea("EF", "DOV", "GIM", "2", "2");
    linea("MUS", "IMB", "AMU", "2", "11");
    linea("TEC", "RDI", "TAL", "2", "11");
    // The tutor of each group also teaches it MAT or LEN: 1A gets AGL, 1B gets CSP, 2A gets JMR
    // and 2B gets LFM.
    linea("TUT", profesores[g == 0 ? 0 : g == 1 ? 2 : g == 2 ? 1 : 3][0], aulaGrupo[g], "1", "1");
  }
}

int GenerateShowcaseSchool() {
  BuildShowcaseSchool();
  // -1 keeps a failed build apart from a count of unplaced sessions.
  if (!BuildSessionsFromLines()) return -1;
  RecordingRunView vista;
  // Both objects live until the return. The control reinstalls the previous one when it is
  // destroyed.
  RecordingSearchControl control;
  ResetRun();
  // The copy is bounded to one less than the array, so the last byte keeps its earlier value.
  std::strncpy(shell::NombreRespaldo, "respaldo", sizeof shell::NombreRespaldo - 1);
  RunWithResumes(generation::BuclePonerTodas);
  // The count is taken after RunWithResumes has finished the whole run.
  return generation::ContarNoColocadas();
}

}  // namespace testsupport
