#pragma once
// The built-in texts of the messages that have placeholders, by their key
// in section Otros of the language files. A translation of such a message
// is used only when its placeholders may stand for these (FormatearTexto);
// the language dialog asks here before it stores one, so that a translator
// hears at once why a text would not be used.
//
// The table lists every message of the program whose built-in text holds a
// placeholder; a test reads the sources and keeps it complete.

#include <string>
#include <utility>
#include <vector>

namespace shell {

// The built-in text (UTF-8) of the message clave when it has placeholders;
// null for any other key.
const char* FormatoMensaje(const std::string& clave);

// Every entry, as (key, built-in text), for the test that keeps the table
// in step with the sources.
std::vector<std::pair<std::string, std::string>> FormatosMensajes();

}  // namespace shell
