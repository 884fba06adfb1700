#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialogs)
// in the program's language, from the translations Qt ships.

#include <string>

namespace platform {

// Loads Qt's translation for a language ("es", "ca"...) from Qt's
// translations folder and installs it in place of the one installed before.
// False (and the previous one stays) when there is none for that language.
bool installQtTranslation(const std::string& language);

}  // namespace platform
