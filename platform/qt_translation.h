#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialogs)
// in the program's language, from the translations Qt ships.

#include <string>

namespace platform {

// Loads Qt's catalogues for a language ("es", "ca"...) from Qt's
// translations folder (qtbase_<language> and qt_<language>, the one that
// gathers the other modules), installs them in place of those installed
// before, and makes that language the default locale, in which Qt words
// dates, sizes and file types. False (and the previous ones stay) when Qt
// has no catalogue for that language.
bool installQtTranslation(const std::string& language);

}  // namespace platform
