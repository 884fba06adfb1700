/*
 * Builds the two small timetables that the merge tests combine, and returns the document image
 * that saving writes for each. It also finds records by abbreviation or by subject and group, and
 * lists a line's sessions. Each builder leaves its timetable in the global model, so a later
 * builder or ResetModel replaces it.
 */
#include "merge_documents.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/document_file.h"
#include "support/ring_sessions.h"
#include "support/session_building.h"
#include "support/small_schools.h"

namespace testsupport {

using namespace model;

std::string FirstTimetable() {
  BuildTinySchool();
  std::memset(Profesores[0].Cuadro, 'x', 2);
  // EXPECT_EQ inside a helper records the failure against the test that called it; the number of
  // rings placed is not checked.
  EXPECT_EQ(1, BuildSessionsFromLines());
  PlaceRingsWhereTheyFit();
  return DocumentImage();
}

SecondTimetable BuildSecondTimetable() {
  // The model is cleared first, so nothing from FirstTimetable or an earlier test carries over
  // into the second timetable.
  ResetModel();
  SecondTimetable t;
  AddSubjectName("MAT");
  AddSubjectName("FIS");
  AddSubjectName("LEN");
  AddSubjectName("ING");
  const int pr1 = AddTeacher("PR1");
  const int pr9 = AddTeacher("PR9");
  AddTeacher("PR2");
  AddTeacher("PR3");
  std::memset(Profesores[pr1].Cuadro, 'z', 2);
  std::memset(Profesores[pr9].Cuadro + 4, 'p', 2);
  std::memset(Profesores[pr9].Cuadro + 10, 'x', 2);
  const int g = AddGroup("2A", "ESO", "2", "A");
  AddRoom("A3");
  t.mat = AddLine({.asig = "MAT", .grupo = "2A", .prof = "PR1", .aulas = {"A3"}, .nhoras = "2", .sesi = "11"});
  t.fis = AddLine({.asig = "FIS", .grupo = "2A", .prof = "PR9", .aulas = {"A3"}, .nhoras = "1", .sesi = "1"});
  const int len = AddLine({.asig = "LEN", .grupo = "2A", .prof = "PR2", .aulas = {"A3"}, .nhoras = "1", .sesi = "1"});
  const int ing = AddLine({.asig = "ING", .grupo = "2A", .prof = "PR3", .aulas = {"A3"}, .nhoras = "1", .sesi = "1"});
  t.anillos = AddSessionsForLines({t.mat, t.fis, len, ing});
  // Franja counts half hours, so 2 × (hour − 1) is used: FIS's ring at franja 8 lands on Monday
  // hour 5.
  ColocarSesion(t.anillos[0], CeldaDeDiaFranja(1, 0));
  ColocarSesion(t.anillos[1], CeldaDeDiaFranja(0, 2));
  ColocarSesion(t.anillos[2], CeldaDeDiaFranja(0, 8));
  for (int hora : {0, 3}) {
    // Each free text takes the next slot and is zeroed first. Teacher and room are SinValor, so it
    // belongs only to group 2A. For hora 3 the cell is Monday franja 6, which is hour 4.
    TTextoLibre& x = TextosLibres[NumTextosLibres++];
    std::memset(&x, 0, sizeof x);
    x.Celda = static_cast<int16_t>(CeldaDeDiaFranja(0, 2 * hora));
    x.Profesor = x.Aula = SinValor;
    x.Grupo = g;
    std::strcpy(x.TEXTO[0], hora == 0 ? "TUTORIA" : "RECREO");
  }
  return t;
}

std::string DocumentImage() { return shell::ImagenDocumento(); }

int TeacherIndex(const char* abrev) {
  for (int i = 0; i < NumProfesores; ++i)
    if (Profesores[i].Id != SinValor && !std::strcmp(Profesores[i].ABREV, abrev)) return i;
  return -1;
}

int LineIndex(const char* asig, const char* grupo) {
  for (int i = 0; i < NumLineasAsig; ++i)
    if (LineasAsig[i].Id != SinValor && !std::strcmp(LineasAsig[i].ASIG, asig) &&
        !std::strcmp(LineasAsig[i].GRUP, grupo))
      return i;
  return -1;
}

std::vector<int> SessionsOfLine(int linea) {
  std::vector<int> s;
  // The scan runs through UltimaSesion inclusive, so the last session is counted too.
  for (int i = 0; i <= UltimaSesion; ++i)
    if (Sesiones[i].Linea == linea) s.push_back(i);
  return s;
}

}  // namespace testsupport
