#pragma once
// The data check's numbering of the subject lines on the data module's
// subject-line table asig.dbf (model::NumerarLineasEnTabla): the check runs
// in the model, the table is the data module's.

namespace database {

// Makes the data check number the subject lines on asig.dbf while a data
// module exists. The data module calls it when it is created.
void InstalarNumeracionLineas();

}  // namespace database
