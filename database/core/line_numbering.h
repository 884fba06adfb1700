#pragma once
// The numbers of the subject lines. A line has one number, the "Nº" of its
// row in the subject-line table asig.dbf: every grid that shows lines, the
// error list and the printouts name it by that number. The numbers are made
// here only, over every row of the table, in the order of the "Asignaturas"
// grid; the data check (model::NumerarLineasEnTabla) numbers through here
// too.

#include <functional>
#include <string>
#include <unordered_map>

namespace platform {
class DbfDatabase;
}

namespace database {

// The key that orders the "Asignaturas" grid, by which the lines are
// numbered. The data-entry frame sets it; without it, the subject.
extern std::function<std::string()> ClaveOrdenLineas;

// Numbers every row of asig.dbf 1, 2, 3, ... (N, and N2 alike) in the order
// of the key, whatever filter or range a cursor of the frame shows; rows of
// one key value keep the order of their present numbers. Only rows whose
// number changes are written, and then the cursors open on the table that
// are not editing see them. True when some number changed.
bool NumerarLineas(platform::DbfDatabase& base, const std::string& clave);

// The number of each line's row of asig.dbf, by the line's record, over
// every row (a row without a number is left out). Empty when the table
// does not exist.
std::unordered_map<int, int> NumerosDeLineas(platform::DbfDatabase& base);

// Makes the data check number the subject lines on asig.dbf while a data
// module exists. The data module calls it when it is created.
void InstalarNumeracionLineas();

}  // namespace database
