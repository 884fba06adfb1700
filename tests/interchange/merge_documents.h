#pragma once
// Two small timetables written by our own writer, for the merge tests.

#include <string>
#include <vector>

namespace testsupport {

// The first timetable: the tiny school (5 days x 6 hours, groups 1A and 1B,
// teachers PR1..PR4 with PR1 prohibited on Monday's first hour) with its
// sessions built and placed. The model holds it afterwards.
std::string FirstTimetable();

// The second timetable, 5 days x 6 hours: group 2A, teachers PR1 (also in
// the first, absolutely prohibited on Monday's first hour here) and PR9
// (avoids Monday's third hour, prohibited on its sixth), PR2 and PR3 (also
// in the first), room A3; lines MAT 2A PR1 (two single sessions), FIS 2A
// PR9, LEN 2A PR2 and ING 2A PR3 (one each). The model holds it
// afterwards, not yet written, so that a test can change it first.
struct SecondTimetable {
  int mat = -1, fis = -1;
  std::vector<int> anillos;  // MAT's two rings, FIS's, LEN's, ING's
};
// Places MAT's rings at Tuesday hour 1 and Monday hour 2 and FIS at Monday
// hour 5 (LEN and ING stay unplaced), and adds two free texts of 2A at Monday hours 1 and 4.
SecondTimetable BuildSecondTimetable();

// The document image of the model (as saving writes it).
std::string DocumentImage();

// Record indices by abbreviation and the line of a subject and group; -1
// when absent.
int TeacherIndex(const char* abrev);
int LineIndex(const char* asig, const char* grupo);
// The sessions of a line, in index order.
std::vector<int> SessionsOfLine(int linea);

}  // namespace testsupport
