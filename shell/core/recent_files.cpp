/*
 * Keeps the recent-files list in the five fixed slots 0..4 of HistoriaArchivos, stored in the code
 * page 1252 and shown as UTF-8. Every change builds a vector of the surviving entries, oldest
 * first, hands it to Guardar to lay back into the slots so the newest ends in slot 4, and then
 * calls AlCambiarHistoria. OrdenarHistoriaLeida expects the settings to be read already, since it
 * takes slot 5 from them.
 */
#include "shell/core/recent_files.h"

#include <cstring>

#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "shell/core/settings_file.h"

namespace shell {

void (*AlCambiarHistoria)() = nullptr;

namespace {

constexpr int NumLista = 5;

std::string Entrada(int i) { return platform::cp1252ToUtf8(HistoriaArchivos[i]); }

// Two entries name one file when their paths are equal: on Linux
// "/datos/Plan.DAT" and "/datos/plan.DAT" are two files.
bool MismoArchivo(const std::string& a, const std::string& b) { return !a.empty() && a == b; }

std::string Mayusculas(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Stores the entries (oldest first) in slots 0..4, the last in slot 4.
void Guardar(const std::vector<std::string>& entradas) {
  // Clears all five slots before copying. This leaves every copied path NUL-terminated and any
  // unused leading slot empty. With three entries a, b and c, slots 2, 3 and 4 get a, b and c.
  // Beyond five entries, only the newest five are kept.
  for (int i = 0; i < NumLista; ++i) std::memset(HistoriaArchivos[i], 0, LongHistoria);
  const int n = static_cast<int>(entradas.size());
  for (int k = 0; k < n && k < NumLista; ++k) {
    const std::string& e = entradas[n - 1 - k];
    std::memcpy(HistoriaArchivos[NumLista - 1 - k], e.data(), e.size());
  }
}

void Avisar() {
  if (AlCambiarHistoria) AlCambiarHistoria();
}

}  // namespace

bool AnotarEnHistoria(const std::string& archivo) {
  if (archivo.empty()) return false;
  const std::string nombre = platform::fileNameOf(archivo);
  const auto punto = nombre.rfind('.');
  if (punto == std::string::npos || Mayusculas(nombre.substr(punto)) != ".DAT") return false;
  // If the file is already the newest entry, nothing is rewritten and nobody is notified.
  if (MismoArchivo(archivo, Entrada(NumLista - 1))) return false;
  if (Mayusculas(platform::folderOf(archivo)).find("NUBE") != std::string::npos) return false;
  const std::string guardado = platform::utf8ToCp1252(archivo);
  // Uses >= because the slot also needs room for the terminating NUL.
  if (guardado.size() >= static_cast<size_t>(LongHistoria)) return false;

  // Older entries without the new one and without repeats, oldest first.
  std::vector<std::string> entradas;
  for (int i = 0; i < NumLista; ++i) {
    const std::string e = HistoriaArchivos[i];
    if (e.empty() || MismoArchivo(platform::cp1252ToUtf8(e), archivo)) continue;
    bool repetida = false;
    // Repeats are found by comparing the stored bytes.
    for (const auto& anterior : entradas) repetida = repetida || anterior == e;
    if (!repetida) entradas.push_back(e);
  }
  // Keeps the four newest older entries so that, with the new one, five remain. With entries a to
  // e and a new f, a is dropped.
  if (entradas.size() > NumLista - 1) entradas.erase(entradas.begin(), entradas.end() - (NumLista - 1));
  entradas.push_back(guardado);
  Guardar(entradas);
  Avisar();
  return true;
}

void QuitarDeHistoria(const std::string& archivo) {
  std::vector<std::string> entradas;
  bool quitada = false;
  for (int i = 0; i < NumLista; ++i) {
    const std::string e = HistoriaArchivos[i];
    if (e.empty()) continue;
    if (MismoArchivo(platform::cp1252ToUtf8(e), archivo)) {
      quitada = true;
      continue;
    }
    entradas.push_back(e);
  }
  if (!quitada) return;
  Guardar(entradas);
  Avisar();
}

void OrdenarHistoriaLeida() {
  const std::string ultimo = HistoriaArchivos[NumHistoria - 1];
  if (!ultimo.empty()) {
    std::vector<std::string> entradas;
    for (int i = 0; i < NumLista; ++i) {
      const std::string e = HistoriaArchivos[i];
      if (!e.empty() && !MismoArchivo(platform::cp1252ToUtf8(e), platform::cp1252ToUtf8(ultimo)))
        entradas.push_back(e);
    }
    if (entradas.size() > NumLista - 1) entradas.erase(entradas.begin(), entradas.end() - (NumLista - 1));
    entradas.push_back(ultimo);
    Guardar(entradas);
  }
  // Empties the later slot of each pair of equal paths. This can leave gaps, which
  // EntradasHistoria skips.
  for (int i = 0; i < NumLista; ++i)
    for (int j = 0; j < i; ++j)
      if (HistoriaArchivos[i][0] && std::strcmp(HistoriaArchivos[i], HistoriaArchivos[j]) == 0) {
        std::memset(HistoriaArchivos[i], 0, LongHistoria);
        break;
      }
  Avisar();
}

std::vector<std::string> EntradasHistoria() {
  std::vector<std::string> entradas;
  for (int i = NumLista - 1; i >= 0; --i)
    if (HistoriaArchivos[i][0]) entradas.push_back(Entrada(i));
  return entradas;
}

}  // namespace shell
