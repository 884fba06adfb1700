/*
 * Runs this executable again through /proc/self/exe in a forked child whose standard output is a
 * pipe, reads everything it writes, and keeps the text only when the child exits with status 0.
 */
#include "support/child_output.h"

#include <sys/wait.h>
#include <unistd.h>

namespace benchsupport {

std::optional<std::string> SalidaDeHijo(std::vector<std::string> args) {
  int tubo[2];
  if (pipe(tubo) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid < 0) {
    close(tubo[0]);
    close(tubo[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    dup2(tubo[1], STDOUT_FILENO);
    close(tubo[0]);
    close(tubo[1]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  // The parent must close its write end, or read would never see end of file after the child
  // exits.
  close(tubo[1]);
  std::string salida;
  char bloque[256];
  ssize_t n;
  while ((n = read(tubo[0], bloque, sizeof bloque)) > 0) salida.append(bloque, static_cast<size_t>(n));
  close(tubo[0]);
  int estado = 0;
  waitpid(pid, &estado, 0);
  if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return std::nullopt;
  return salida;
}

}  // namespace benchsupport
