#pragma once
// Small schools built in the model's tables, for tests of every subsystem.
//
// The builders write what a user types (abbreviations, hour texts, session
// patterns, connection numbers) and resolve the indices of every line with
// the model's own lookups, as data preparation does. Derived data (the
// auxiliary line records, the connections' member lists and grids, the
// minute tables and slot overlaps of the time frames, MarcoEnUso) is left to
// data preparation; no session is created.

#include <initializer_list>
#include <string>
#include <vector>

#include "model/records.h"

namespace testsupport {

// Allocates the tables on first use and brings the model back to an empty
// document: no data, no solution, 5 days x 6 hours, whole-hour mode, one time
// frame, no cuts, empty period tables, selection cleared, the switches of an
// indeterminate teacher or room, alternative rooms and flexible connections
// off.
void ResetModel();

// The subject lines in use (an id of their own).
int LineasEnUso();

// Each adder appends one record at the next index, sets its id and raises
// the table's count; it returns the index.
int AddSubjectName(const char* abrev, const char* nombre = "");
// A teacher with the default daily limits (MaxHorasDia, MinHorasDia).
int AddTeacher(const char* abrev, const char* nombre = "");
int AddGroup(const char* abrev, const char* nivel, const char* curso, const char* letra, int bandah = 0);
int AddRoom(const char* abrev, char edificio = 0);

struct LineSpec {
  const char* asig = "";
  const char* grupo = "";
  const char* prof = "";  // "*" = indeterminate teacher
  std::vector<const char*> aulas = {};  // up to five alternative rooms
  const char* nhoras = "";
  const char* sesi = "";
  int ncon = model::SinValor;
  int nconflex = model::SinValor;
  int nivelcon = model::SinValor;
  const char* sesicon = "";
  char edificio = 0;
};
// A subject line with its indices resolved from its texts.
int AddLine(const LineSpec& linea);

// A teacher-subject row: the teachers (abbreviation and number of groups)
// that may give a subject to the groups of a level and course.
struct TeacherShare {
  const char* prof;
  int grupos;
};
int AddTeacherSubjectRow(const char* asig, const char* nivel, const char* curso,
                         std::initializer_list<TeacherShare> profesores);

// Sets the cut points (hours) and rebuilds the stretches.
void SetCuts(std::initializer_list<int> cortes);

// A period's start ("hh:mm") and length texts and its minute fields.
void SetPeriodTimes(model::TFranjaMarco& f, int minutoInicio, int duracion);

// Fills both frames' period tables with the new-document defaults: labels
// "1", "1½", ...; frame 0 starts "hh:00" / "hh:30", frame 1 "hh:30" / "hh:45";
// 60 minutes for whole hours, 30 for halves. The minute fields are filled too.
void FillDefaultPeriods();

// Whole-hour periods of one frame: slot 2h starts at inicio[h] (minutes of
// the day) and lasts duracion[h] (start and duration texts and minutes);
// its second half follows. The slot texts are emptied.
void SetPeriods(int marco, const std::vector<int>& inicio, const std::vector<int>& duracion);

// A tiny school: 5 days x 6 hours, groups 1A and 1B (level "ESO", course
// "1"), teachers PR1..PR4, rooms A1, A2, LAB, and ten subject lines (MAT,
// LEN, ING, CIE, EF for each group) that all fit.
struct TinySchool {
  std::vector<int> lineas;  // the ten lines in order: 1A MAT, LEN, ING, CIE, EF, then 1B
};
// The tiny school's lines by index, as BuildTinySchool makes them.
enum LineaPequena { MAT1A = 0, LEN1A, ING1A, CIE1A, EF1A, MAT1B, LEN1B, ING1B, CIE1B, EF1B };
TinySchool BuildTinySchool();

// The tiny school's times and colours as the timetables show them: an hour
// a period from 08:00 with a break from 11:00 to 11:30, five subject
// background colours in turn (solid, black text); with two frames group 1B
// lies in frame 1, whose periods start half an hour later. Set after the
// settings' defaults, which reset the periods.
void SetTinyTimetableLook(bool dosMarcos);

// Every view's cell in the layout the geometry and drawing tests were drawn
// for: two lines of 24 pixels, the elements side by side, 40 pixels each
// (cells 92 wide, rooms' 136). The settings' default model is another.
void UseTwoLineCells();

enum class FeaturesVariant {
  Plain,
  TwoFrames,
  HalfHours,
  TwoFramesHalfHours,
  FlexibleTwoFramesHalfHours,
  TwoFramesRoomOfTwo
};
// The variant's name, for the names of parameterised tests.
const char* FeaturesVariantName(FeaturesVariant v);

// The tiny school plus: a normal connection (REL 1A with PR4 and ETI 1B with
// PR3, connection 1), a flexible connection with two levels (TEC 1A with PR1
// at level 1 and TEC 1B with PR2 at level 2, flexible connection 2), a line
// with the indeterminate teacher "*" (MUS 1A) served by a teacher-subject row
// of PR1 and PR2, a line with the several rooms A1 and A2 (DIB 1B), a cut
// after hour 3, and building codes (A1 and A2 'N', LAB 'S', DIB 'N').
// TwoFrames puts group 1B in frame 1 with two frames in use and the default
// period tables; HalfHours switches half-hour mode on and adds the lines
// TUT 1A (NHORAS "1½", SESI "1½") and TUT 1B ("2½", "11½");
// TwoFramesHalfHours does both. FlexibleTwoFramesHalfHours is that school
// with a second flexible connection (3) of half-hour lengths across the
// frames: ART 1A (PR3, LAB, "1½") and FIS 1A (PR4, A1, "1") follow each
// other in level 1, in either order, beside ART 1B (PR2, A2, "2½") in
// level 2. TwoFramesRoomOfTwo is TwoFrames with frame 1 in 45-minute
// periods from 00:15 beside frame 0's hours, and LAB, where both frames
// have two-hour blocks (CIE, EF), holding two classes at once.
struct FeaturesSchool {
  TinySchool tiny;
  int conexionNormal = 1;
  int conexionFlexible = 2;
  std::vector<int> lineasConexion;  // REL 1A, ETI 1B
  std::vector<int> lineasFlexible;  // TEC 1A (level 1), TEC 1B (level 2)
  int lineaIndeterminada = -1;      // MUS 1A
  int filaAsigProf = -1;            // its teacher-subject row
  int lineaVariasAulas = -1;        // DIB 1B
  std::vector<int> lineasMedias;    // with half hours only: TUT 1A, TUT 1B
  int conexionFlexibleMedias = 3;
  std::vector<int> lineasFlexibleMedias;  // FlexibleTwoFramesHalfHours only: ART 1A, FIS 1A, ART 1B
};
FeaturesSchool BuildFeaturesSchool(FeaturesVariant variante = FeaturesVariant::Plain);

// The features school of that shape as the program takes it: its data pass
// validation. The teacher-subject row of MUS gives one group to each of its
// two teachers, so MUS 1B (PR "*", A2) takes the indeterminate teacher too.
// With two frames a connection's lines lie in one frame: 1B joins 1A in
// frame 0, and group 1C (room A3) lies in frame 1 with MAT (PR1), LEN
// (PR2), CIE (PR4, LAB, "21") and EF (PR3, LAB, "2"), taught by the same
// teachers and, in LAB, beside the other frame's blocks.
FeaturesSchool BuildValidFeaturesSchool(FeaturesVariant variante = FeaturesVariant::Plain);

// Two days of three hours and flexible connection 3 alone: level 1 TEC 1B
// (PR3, A3) over three columns, level 2 MUS (PR1, A1), DIB (PR2, A2) and ING
// (PR4, A4) 1A one after the other, so that the second row can be rotated;
// without DIB, the second row has a gap. No session is created.
void BuildRotatableConnectionSchool(bool conDib = true);

// The period tables a features school of that shape has: the defaults, with
// frame 1 in 45-minute periods for TwoFramesRoomOfTwo.
void FillFeaturesPeriods(FeaturesVariant variante);

}  // namespace testsupport
