#pragma once
// Department lines written straight into AsigDeparts, as the departments
// tab stores what a user typed.

#include <vector>

namespace testsupport {

struct DepartTeacher {
  const char* prof;  // abbreviation; "*" is the undetermined teacher
  int grupos = 0;
  const char* letras = "";  // GRk
};

struct DepartLineSpec {
  const char* depart = "MATES";
  bool marca = true;
  const char* asig = "MAT";
  const char* nivel = "ESO";
  const char* curso = "1";
  const char* nhoras = "3";
  const char* sesi = "111";
  char tipo = ' ';
  int ngrupos = 2;
  const char* grupos = "";
  bool profindet = false;
  std::vector<DepartTeacher> profesores = {};
  int fila = 0;  // grid row number; 0 gives record + 1
};

// Frees every department record.
void ClearDepartmentLines();
// Appends a department line at the next record, its subject and teachers
// resolved by abbreviation; returns the record.
int AddDepartmentLine(const DepartLineSpec& linea);

}  // namespace testsupport
