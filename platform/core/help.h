#pragma once
// The application's help: an HTML file whose sections are named after help
// contexts (numbers the forms carry). What opens it is installed by each
// program at start-up; the forms only say which context they need.

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Opens the help at the section of a help context; context 0 asks for the
// help's contents. Until a program installs one, nothing opens.
using HelpHandler = std::function<void(int context)>;
void setHelpHandler(HelpHandler handler);
void openHelp(int context);

// The name of the section of a help context: its number as text ("1115").
std::string helpSection(int context);

// Desktop openers drop the fragment of a file URL, so a help file opened at
// a section goes through a small page beside it that forwards the browser
// to file#section. Writes that page (".help-section.html" in the help
// file's folder, replaced each time) and returns its path; nothing when it
// cannot be written.
std::optional<std::string> writeSectionPage(const std::string& helpFile, const std::string& section);

}  // namespace platform
