#pragma once
// The program's folders on Linux.
// - Start folder: $TESALUMA_INICIO when set, else $XDG_DATA_HOME/Tesaluma
//   (default ~/.local/share/Tesaluma), created with mode 0700 and seeded with
//   every shipped file that is missing there. Working tables, settings,
//   language files and program assets live there.
// - Exchange folder VTEMP: <start folder>/VTEMP, for the main program and
//   the converters alike.
// - Current folder: the folder the file dialogs last used (and where the
//   autosave copy goes). The process's working directory is never changed.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/files.h"

namespace platform {

// Where the start folder is, from the environment.
std::string resolveStartFolder();

// Creates folder (mode 0700) and its VTEMP folder, and copies into it every
// file below shippedData that is missing there (folders are walked; names
// beginning with '.' are skipped). Makes folder the start folder and the
// current folder. Returns false when the folder cannot be made, with what
// failed in *failure: the folder, VTEMP or the file being seeded as path,
// stage Create, the errno value and the system's words for it.
bool prepareStartFolder(const std::string& folder, const std::string& shippedData,
                        WriteFailure* failure = nullptr);

// The shipped files that are the program's own and never the user's (its
// help pages): each name (a file, or a folder whose files all count) at the
// top of shippedData, matched without regard to case, replaces the start
// folder's copy when that differs, so that a newer program brings its newer
// pages. A copy is written whole or not at all. False with the reason when
// one could not be written.
bool refreshShippedFiles(const std::string& folder, const std::string& shippedData,
                         const std::vector<std::string>& names, std::string* error = nullptr);

const std::string& startFolder();
void setStartFolder(const std::string& folder);
std::string vtempFolder();

const std::string& currentFolder();
void setCurrentFolder(const std::string& folder);

// Read-only values of the machine-wide registry key of the program, kept in
// section [Brelixon] of registro.ini in the start folder. A missing file,
// section or value is an absent value.
std::optional<std::string> readRegistryValue(const std::string& name);

}  // namespace platform
