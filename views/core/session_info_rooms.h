#pragma once
// What the session information panel computes about the shown session
// without any widget: the room list of its room reassignment combo, with
// the rooms that are busy over its remaining cells marked.

#include <string>
#include <vector>

namespace views {

// One row of the room list (the rows of "stocup.DBF").
struct TFilaAulaLibre {
  int N = 0;               // running number from 1, in the order listed
  int ID = 0;              // the room's index
  std::string OCUP;        // "X" when busy, empty when free
  std::string ABREV;
  std::string NOMBRE;
};

// Every room in use, the free ones first (each part in table order). A room
// is busy when, at some cell from the session's member to the end of its
// block, none of its layers within its capacity there is free. A session
// that is not placed has no cells to test: every room is listed free.
std::vector<TFilaAulaLibre> ListarAulasLibres(int s);

}  // namespace views
