#pragma once
// The subject lines changed as the data-entry frame changes them, without
// the frame's widgets: the data module's working table of lines filled from
// memory, and each row typed into stored into its line record at once
// (dataentry::GuardarLineaAsig, as the frame does for every field typed), a
// new row given its free record by the module's new-record handler and a
// row deleted freeing its record through the before-delete handler. The
// tables live in a temporary start folder of their own.

#include <map>
#include <memory>
#include <string>

#include "support/temp_folder.h"

namespace database {
class TDataMod;
}

namespace testsupport {

class TypedLines {
 public:
  // Fills the working table from the lines in memory.
  TypedLines();
  ~TypedLines();
  TypedLines(const TypedLines&) = delete;
  TypedLines& operator=(const TypedLines&) = delete;

  // Fills the working table again from the lines in memory (after they
  // were put back by other means).
  void Refill();
  // Types the fields (ASIG, GRUP, PROF, AULA0, NHORAS, SESI, ...) into the
  // row of line l and stores it.
  void Type(int l, const std::map<std::string, std::string>& campos);
  // A new row with those fields, stored; returns its line.
  int Add(const std::map<std::string, std::string>& campos);
  // The texts of every field of line l's row but its number and record,
  // as a user reads them to type the line again.
  std::map<std::string, std::string> Fields(int l);
  // Deletes the row of line l.
  void Delete(int l);

 private:
  bool Row(int l);
  void Store(int l, const std::map<std::string, std::string>& campos);
  TempStartFolder dir_;
  std::unique_ptr<database::TDataMod> data_;
};

}  // namespace testsupport
