#pragma once
// Whether the session table stands as a rebuild over the data as they are
// now would leave it, told from the sessions and the data themselves,
// without rebuilding.

namespace model {

// True when every session agrees with what its line's data, as typed now,
// build: the line is in use; the subject, group, teacher and room its texts
// name as preparation resolves them (ResolutorLineas), the teacher-subject
// row of a "*", the pupils, type, building and time frame; outside a
// connection, one unit long, one record for each member the line's session
// lengths give (less those paired with its connected pattern), each member
// once, with the parts of its session unless split off; inside one, on a
// cell of its own connection's grid that names a line of that connection,
// number and level, subject, group and teacher with the record's length
// (the rebuild looks a flexible record's line up again by subject, group
// and teacher), as many records per line as the grid has cells of it and as
// much time there as its connected pattern pairs. Every placed ring sits in
// one piece where its anchor puts it and the judge lets it stand there as
// the data stand now (rooms, their capacities and closed cells, the period
// tables), and an indeterminate teacher placed has a teacher chosen or
// reassigned. A document of a version before the rebuild's, or anything
// else in doubt, answers false. O(sessions + lines + entities); changes
// nothing.
//
// A rebuild over data the sessions agree with takes nothing off and moves
// nothing: a caller that needs the sessions as the data build them may
// skip it.
//
// anillosJuzgados: the caller has just asked the judge about every placed
// ring where it stands, or knows that none can have lost its place (a
// structure edit after its move), and the judge is not asked again. Nor is
// it where it let every placed ring stand over what it reads now
// (AnillosAdmitidosSinCambios: an opening entered each through it, or an
// earlier call asked it of each).
//
// lineas: a caller that tests twice over lines, resources and a unit that
// do not change in between (a structure edit: its rebuild and its move
// change no line's texts, no resource's name, frame or building, nor the
// unit) passes one LineasEsperadas to both calls, and the second takes what
// each line's data give its sessions (about a third of the test on a school
// at the format's limits) from the first, when no other call has worked it
// out since and the count of lines and the unit are as they were.
class LineasEsperadas {
 public:
  LineasEsperadas() = default;

 private:
  friend bool SesionesAlDiaConLosDatos(bool, LineasEsperadas*);
  // The call whose table of the lines this is (0: none yet), the lines
  // and the unit it worked them out for.
  unsigned long long calculo_ = 0;
  int lineas_ = -1;
  int unidad_ = 0;
};

bool SesionesAlDiaConLosDatos(bool anillosJuzgados = false, LineasEsperadas* lineas = nullptr);

}  // namespace model
