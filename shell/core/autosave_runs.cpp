#include "shell/core/autosave_runs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "services/translation.h"
#include "shell/core/app_state.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/settings_file.h"

namespace shell {

namespace {

namespace fs = std::filesystem;
using platform::FileStamp;

// One file of a copy and the stamp it had when the run wrote it.
struct TArchivoCopia {
  std::string ruta;
  std::optional<FileStamp> sello;
  // Whether the file is still what the run wrote there.
  bool Vigente() const { return sello && platform::fileStamp(ruta) == sello; }
  bool Es(const FileStamp& s) const { return sello == s; }
};

// A copy: the document's file and its settings file; avisada once the user
// was told where it is; guardada once the user opened it and saved its work
// under a name of their own: it holds no work of its own any more;
// conservada once a run took it over from a run that did not end normally
// (the user opened it): it keeps that run's work, however the run that took
// it over ends, until it is saved under a name of the user's or deleted.
struct TCopia {
  TArchivoCopia documento, ajustes;
  bool avisada = false;
  bool guardada = false;
  bool conservada = false;
  bool Es(const FileStamp& s) const { return documento.Es(s) || ajustes.Es(s); }
};

enum class TEstado { EnMarcha, Terminada, Interrumpida };

// Where a run runs: the machine, its boot, the process-number space its
// process is in (a container has one of its own), and the process there
// with the clock tick it began at (a number given again begins later).
struct TLugar {
  std::string maquina, arranque, espacio;
  long long pid = 0, inicio = 0;
  // Whether a process of this place can be seen from here.
  bool MismoSistema(const TLugar& o) const {
    return maquina == o.maquina && arranque == o.arranque && espacio == o.espacio;
  }
};

// Another run, as its file in the registry says.
struct TEjecucion {
  std::string id;
  TEstado estado = TEstado::Interrumpida;
  bool fin = false;  // marked as ended normally
  std::vector<TCopia> copias;
  std::optional<TLugar> lugar;   // where it runs (records of old have none)
  std::optional<int64_t> vivo;   // when it last said it lived (RelojEjecucion)
};

// Whether copy c of a run that is not running may hold work that is in no
// other file: its run did not end normally or the copy is kept from one
// that did not, its work was not saved under a name of the user's, and its
// document is as the run wrote it. An empty document is a name taken by a
// run that ended before it wrote the copy: it holds nothing.
bool GuardaTrabajo(bool interrumpida, const TCopia& c) {
  return (interrumpida || c.conservada) && !c.guardada && c.documento.Vigente() && c.documento.sello->size > 0;
}

constexpr const char* Cabecera = "TESALUMA-RESPALDOS 1";

std::string CarpetaRegistro() { return platform::joinPath(platform::startFolder(), "respaldos"); }
std::string RutaDatos(const std::string& carpeta, const std::string& id) {
  return platform::joinPath(carpeta, id + ".run");
}
std::string RutaCerrojo(const std::string& carpeta, const std::string& id) {
  return platform::joinPath(carpeta, id + ".lock");
}

// --- The run files: a header, a line per copy, "fin" when it ended well. ----
// A copy's line gives its state (0 not told, 1 told, 2 saved under a name
// of the user's, 3 kept from a run that did not end normally), then the
// stamp and path of its document and of its settings file.

// A path on one line: tab, line break and backslash escaped.
std::string Escapar(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == '\\')
      r += "\\\\";
    else if (c == '\t')
      r += "\\t";
    else if (c == '\n')
      r += "\\n";
    else
      r += c;
  }
  return r;
}
std::string Desescapar(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[++i];
      r += c == 't' ? '\t' : c == 'n' ? '\n' : c;
    } else {
      r += s[i];
    }
  }
  return r;
}

std::string TextoSello(const std::optional<FileStamp>& s) {
  if (!s) return "-";
  char t[96];
  std::snprintf(t, sizeof t, "%llu:%llu:%lld:%lld", static_cast<unsigned long long>(s->device),
                static_cast<unsigned long long>(s->inode), static_cast<long long>(s->size),
                static_cast<long long>(s->modified));
  return t;
}
std::optional<FileStamp> LeerSello(const std::string& t) {
  unsigned long long dispositivo = 0, nodo = 0;
  long long tamano = 0, modificado = 0;
  if (std::sscanf(t.c_str(), "%llu:%llu:%lld:%lld", &dispositivo, &nodo, &tamano, &modificado) != 4)
    return std::nullopt;
  return FileStamp{dispositivo, nodo, tamano, modificado};
}

std::vector<std::string> Campos(const std::string& linea) {
  std::vector<std::string> campos(1);
  for (char c : linea) {
    if (c == '\t')
      campos.emplace_back();
    else
      campos.back() += c;
  }
  return campos;
}

// The record's lines of where the run runs and when it last lived ("lugar"
// and "vivo"): programs that do not know them skip them.
std::string TextoEjecucion(const std::vector<TCopia>& copias, bool fin, const std::optional<TLugar>& lugar,
                           std::optional<int64_t> vivo) {
  std::string t = std::string(Cabecera) + "\n";
  if (lugar)
    t += "lugar\t" + Escapar(lugar->maquina) + "\t" + Escapar(lugar->arranque) + "\t" + Escapar(lugar->espacio) +
         "\t" + std::to_string(lugar->pid) + "\t" + std::to_string(lugar->inicio) + "\n";
  if (vivo) t += "vivo\t" + std::to_string(*vivo) + "\n";
  for (const TCopia& c : copias)
    t += std::string("copia\t") + (c.guardada ? "2" : c.conservada ? "3" : c.avisada ? "1" : "0") + "\t" +
         TextoSello(c.documento.sello) + "\t" + Escapar(c.documento.ruta) + "\t" + TextoSello(c.ajustes.sello) + "\t" + Escapar(c.ajustes.ruta) + "\n";
  if (fin) t += "fin\n";
  return t;
}

// A run's file read; nothing when it is no run file of ours.
std::optional<TEjecucion> LeerEjecucion(const std::string& carpeta, const std::string& id) {
  const std::optional<std::string> texto = platform::readWholeFile(RutaDatos(carpeta, id));
  if (!texto) return std::nullopt;
  std::istringstream lineas(*texto);
  std::string linea;
  if (!std::getline(lineas, linea) || linea != Cabecera) return std::nullopt;
  TEjecucion e;
  e.id = id;
  while (std::getline(lineas, linea)) {
    if (linea == "fin") {
      e.fin = true;
      continue;
    }
    const std::vector<std::string> c = Campos(linea);
    if (c.size() == 6 && c[0] == "lugar") {
      e.lugar = TLugar{Desescapar(c[1]), Desescapar(c[2]), Desescapar(c[3]), std::atoll(c[4].c_str()),
                       std::atoll(c[5].c_str())};
      continue;
    }
    if (c.size() == 2 && c[0] == "vivo") {
      e.vivo = std::atoll(c[1].c_str());
      continue;
    }
    if (c.size() != 6 || c[0] != "copia") continue;
    TCopia copia;
    copia.avisada = c[1] == "1" || c[1] == "2" || c[1] == "3";
    copia.guardada = c[1] == "2";
    copia.conservada = c[1] == "3";
    copia.documento = {Desescapar(c[3]), LeerSello(c[2])};
    copia.ajustes = {Desescapar(c[5]), LeerSello(c[4])};
    e.copias.push_back(std::move(copia));
  }
  return e;
}

// The system's files give no size: read as streams.
std::optional<std::string> LeerSistema(const std::string& ruta) {
  std::ifstream f(ruta);
  if (!f) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The state letter (field 3 of its stat: 'Z' for a process that ended and
// was not yet collected) and the clock tick since the boot it began at
// (field 22) of process pid, as this process sees it; nothing when the
// system does not say.
struct TProceso {
  char estado = '?';
  long long inicio = 0;
};
std::optional<TProceso> LeerProceso(long long pid) {
  const std::optional<std::string> stat = LeerSistema("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return std::nullopt;
  const size_t nombre = stat->rfind(')');
  if (nombre == std::string::npos) return std::nullopt;
  std::istringstream campos(stat->substr(nombre + 1));
  TProceso p;
  std::string campo;
  for (int i = 3; i <= 22 && campos >> campo; ++i) {
    if (i == 3) p.estado = campo.empty() ? '?' : campo[0];
    if (i == 22) p.inicio = std::atoll(campo.c_str());
  }
  if (p.inicio <= 0) return std::nullopt;
  return p;
}

std::string SinSaltos(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Where this run runs, the machine as MaquinaEjecucion says.
TLugar LugarPropio() {
  static const TLugar sistema = [] {
    TLugar l;
    l.arranque = SinSaltos(LeerSistema("/proc/sys/kernel/random/boot_id").value_or(""));
    char espacio[128] = {};
    if (const ssize_t n = ::readlink("/proc/self/ns/pid", espacio, sizeof espacio - 1); n > 0)
      l.espacio.assign(espacio, static_cast<size_t>(n));
    l.pid = ::getpid();
    l.inicio = LeerProceso(l.pid).value_or(TProceso{}).inicio;
    return l;
  }();
  TLugar l = sistema;
  l.maquina = MaquinaEjecucion ? MaquinaEjecucion() : std::string();
  return l;
}

// The time a run's record is stamped and judged by (RelojEjecucion).
int64_t AhoraEjecucion() { return RelojEjecucion ? RelojEjecucion() : static_cast<int64_t>(std::time(nullptr)); }

// How often a run says it lives, and how long a run that says nothing more
// is taken as running still: long enough for a program busy for minutes,
// and for the clocks of two machines that differ.
constexpr int64_t RefrescoVida = 15;
constexpr int64_t LimiteVida = 180;

// Whether run e, recorded in carpeta, may still be running, for a file
// system that takes no lock, where the lock cannot tell. A run of this
// system (machine, boot and process-number space) is told by its process:
// gone, ended (a zombie), or begun at another tick (its number was given
// again) ran no such run, and a run of this process other than the current
// one has ended. A run elsewhere (another machine, a container, a boot of
// before) lives while it keeps saying so: it refreshes its record every
// RefrescoVida seconds, and is taken as running until LimiteVida seconds
// passed without it (a record of old, which says nothing, by when it was
// last written). When the system cannot tell, the run is taken as running:
// its copies are kept, never written over.
bool EjecucionViva(const std::string& carpeta, const TEjecucion& e) {
  const TLugar propio = LugarPropio();
  if (e.lugar && e.lugar->MismoSistema(propio) && !propio.arranque.empty() && !propio.espacio.empty()) {
    if (e.lugar->pid == propio.pid && e.lugar->inicio == propio.inicio) return false;
    if (e.lugar->pid <= 0) return true;
    if (::kill(static_cast<pid_t>(e.lugar->pid), 0) != 0 && errno == ESRCH) return false;
    const std::optional<TProceso> p = LeerProceso(e.lugar->pid);
    if (!p) return true;
    return p->estado != 'Z' && p->inicio == e.lugar->inicio;
  }
  std::optional<int64_t> vivo = e.vivo;
  if (!vivo) {
    std::error_code ec;
    const auto escrito = fs::last_write_time(RutaDatos(carpeta, e.id), ec);
    if (ec) return true;
    vivo = std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::file_clock::to_sys(escrito).time_since_epoch())
               .count();
  }
  return AhoraEjecucion() - *vivo < LimiteVida;
}

// The lock of a run's file taken by another run that reads or changes it:
// held while that run is alive, and free once it ended, whatever ended it.
// Where the file system takes no lock, whether the run is alive is told by
// its record (EjecucionViva), and the record is read and changed unlocked,
// as the saves there are written.
class Cerrojo {
 public:
  // Takes the lock of run id when nobody holds it (a missing lock file is
  // made); held() is false when its run holds it, still running.
  Cerrojo(const std::string& carpeta, const std::string& id, bool crear) {
    fd_ = ::open(RutaCerrojo(carpeta, id).c_str(), O_RDWR | O_CLOEXEC | (crear ? O_CREAT : 0), 0600);
    const int negado = fd_ >= 0 ? platform::lockFile(fd_) : 0;
    if (negado != 0) {
      ocupado_ = platform::lockUnsupported(negado) ? Viva(carpeta, id) : negado == EWOULDBLOCK;
      if (ocupado_ || !platform::lockUnsupported(negado)) {
        ::close(fd_);
        fd_ = -1;
      }
    }
  }
  ~Cerrojo() {
    if (fd_ >= 0) ::close(fd_);
  }
  Cerrojo(const Cerrojo&) = delete;
  Cerrojo& operator=(const Cerrojo&) = delete;
  bool held() const { return fd_ >= 0; }
  // Its run is alive: it holds the lock.
  bool ocupado() const { return ocupado_; }

 private:
  // A run without a record yet is taken as running.
  static bool Viva(const std::string& carpeta, const std::string& id) {
    const std::optional<TEjecucion> e = LeerEjecucion(carpeta, id);
    return !e || EjecucionViva(carpeta, *e);
  }

  int fd_ = -1;
  bool ocupado_ = false;
};

// --- This run ---------------------------------------------------------------

struct TEstaEjecucion {
  std::string carpeta;  // the registry it is recorded in
  std::string id;
  int cerrojo = -1;  // its lock, held while it runs
  std::vector<TCopia> copias;
  std::optional<int64_t> vivo;  // when its record last said it lived
};
std::optional<TEstaEjecucion> Esta;

void Soltar() {
  if (Esta && Esta->cerrojo >= 0) ::close(Esta->cerrojo);
  Esta.reset();
}

// Makes the registry when it is not there (the first copy, or a folder the
// user deleted), for its owner alone. A folder that is there keeps the
// permissions the user gave it: one made read-only stays so.
void CrearRegistro(const std::string& carpeta) {
  std::error_code ec;
  if (fs::create_directories(carpeta, ec))
    fs::permissions(carpeta, fs::perms::owner_all, fs::perm_options::replace, ec);
}

// This run, begun (its lock file made and held) when crear and not yet
// begun. A change of start folder (tests) begins another.
TEstaEjecucion* EstaEjecucion(bool crear) {
  const std::string carpeta = CarpetaRegistro();
  if (Esta && Esta->carpeta != carpeta) Soltar();
  if (!Esta && crear) {
    CrearRegistro(carpeta);
    static int serie = 0;
    const auto ahora = std::chrono::system_clock::now().time_since_epoch();
    TEstaEjecucion e;
    e.carpeta = carpeta;
    e.id = std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(ahora).count()) + "-" +
           std::to_string(::getpid()) + "-" + std::to_string(++serie);
    // Without its lock (a start folder that takes no file) the run counts
    // as one that did not end normally: its copies are kept, never lost.
    // Where the file system takes no lock, its record tells that it is
    // alive (EjecucionViva): where it runs, and when it last said so.
    e.cerrojo = ::open(RutaCerrojo(carpeta, e.id).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (const int negado = e.cerrojo >= 0 ? platform::lockFile(e.cerrojo) : 0;
        negado != 0 && !platform::lockUnsupported(negado)) {
      ::close(e.cerrojo);
      e.cerrojo = -1;
    }
    Esta = std::move(e);
  }
  return Esta ? &*Esta : nullptr;
}

// Writes this run's record; false, with why, when it could not be written.
// A registry deleted since the run began is made again.
bool EscribirEsta(bool fin, platform::WriteFailure* fallo = nullptr,
                  platform::Durability durabilidad = platform::Durability::Durable) {
  if (!Esta) return true;
  CrearRegistro(Esta->carpeta);
  const int64_t ahora = AhoraEjecucion();
  const bool escrito = platform::writeFileAtomically(
      RutaDatos(Esta->carpeta, Esta->id), TextoEjecucion(Esta->copias, fin, LugarPropio(), ahora), fallo, durabilidad);
  if (escrito) Esta->vivo = ahora;
  return escrito;
}

// This run's copy one of whose files has stamp s, if any.
const TCopia* CopiaDeEsta(const FileStamp& s) {
  if (!Esta || Esta->carpeta != CarpetaRegistro()) return nullptr;
  for (const TCopia& c : Esta->copias)
    if (c.Es(s)) return &c;
  return nullptr;
}
bool DeEsta(const FileStamp& s) { return CopiaDeEsta(s) != nullptr; }

// --- The other runs -----------------------------------------------------------

// Every other run recorded, with whether it is running, ended normally or
// did not.
std::vector<TEjecucion> OtrasEjecuciones() {
  std::vector<TEjecucion> otras;
  const std::string carpeta = CarpetaRegistro();
  const std::string propia = Esta && Esta->carpeta == carpeta ? Esta->id : std::string();
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path p = it->path();
    if (p.extension() != ".run") continue;
    const std::string id = p.stem().string();
    if (id == propia) continue;
    std::optional<TEjecucion> e = LeerEjecucion(carpeta, id);
    if (!e) continue;
    const Cerrojo cerrojo(carpeta, id, false);
    e->estado = cerrojo.ocupado() ? TEstado::EnMarcha : e->fin ? TEstado::Terminada : TEstado::Interrumpida;
    otras.push_back(std::move(*e));
  }
  return otras;
}

// Changes the file of a run that is no longer running, under its lock,
// read again there: cambiar edits its copies. A run left without copies
// leaves the registry. False when the run is running again or its file is
// gone.
bool CambiarOtra(const std::string& id, const std::function<void(TEjecucion&)>& cambiar) {
  const std::string carpeta = CarpetaRegistro();
  const Cerrojo cerrojo(carpeta, id, true);
  if (!cerrojo.held()) return false;
  std::optional<TEjecucion> e = LeerEjecucion(carpeta, id);
  if (!e) return false;
  const auto texto = [&] { return TextoEjecucion(e->copias, e->fin, e->lugar, e->vivo); };
  const std::string antes = texto();
  cambiar(*e);
  if (!e->copias.empty() && texto() == antes) return true;
  if (e->copias.empty()) {
    ::unlink(RutaDatos(carpeta, id).c_str());
    ::unlink(RutaCerrojo(carpeta, id).c_str());
    return true;
  }
  return platform::writeFileAtomically(RutaDatos(carpeta, id), texto(), static_cast<std::string*>(nullptr));
}

// Whether this run may write ruta's pair, the other runs as otras says.
bool Libre(const std::string& ruta, const std::vector<TEjecucion>& otras) {
  if (TocaArchivosDocumento(ruta)) return false;
  for (const std::string& archivo : ArchivosDeGuardado(ruta)) {
    std::error_code ec;
    if (fs::symlink_status(archivo, ec).type() == fs::file_type::not_found) continue;
    const std::optional<FileStamp> sello = platform::fileStamp(archivo);
    if (!sello) return false;
    // This run's own copies are its to write, but for one it took over
    // that keeps another run's work, and one another run's record names
    // now (taken while this run was taken for ended).
    if (const TCopia* propia = CopiaDeEsta(*sello)) {
      const bool otraLaTiene = std::any_of(otras.begin(), otras.end(), [&](const TEjecucion& e) {
        return std::any_of(e.copias.begin(), e.copias.end(), [&](const TCopia& c) { return c.Es(*sello); });
      });
      if (GuardaTrabajo(false, *propia) || otraLaTiene) return false;
      continue;
    }
    bool libre = false;
    for (const TEjecucion& e : otras)
      for (const TCopia& c : e.copias)
        if (c.Es(*sello))
          // A copy that may hold work in no other file is kept while its
          // document is as written; its settings file alone holds no work.
          libre = e.estado != TEstado::EnMarcha && !GuardaTrabajo(e.estado == TEstado::Interrumpida, c);
    if (!libre) return false;
  }
  return true;
}

// The copies that writes killed between their write and their rename left
// in their temporary files: for each copy of a run that did not end
// normally whose name is as the run left it (the empty file of a name
// taken, or its copy), the newest temporary file of that name that no
// write holds and that reads as a whole document takes the name, with
// the settings file the same save wrote after it, and the record names
// it as that run's copy, not yet told. Done under the run's lock, so that
// of two starts one takes it. The paths taken.
std::vector<std::string> RescatarTemporales(const std::vector<TEjecucion>& otras) {
  std::vector<std::string> rescatadas;
  for (const TEjecucion& e : otras) {
    if (e.estado != TEstado::Interrumpida) continue;
    CambiarOtra(e.id, [&](TEjecucion& r) {
      if (r.fin) return;
      for (TCopia& c : r.copias) {
        if (!c.documento.Vigente()) continue;
        const std::string carpeta = platform::folderOf(c.documento.ruta);
        const auto masNueva = [&](const std::string& nombre, const std::function<bool(const std::string&)>& sirve) {
          std::optional<std::pair<int64_t, std::string>> mejor;
          for (const std::string& t : platform::leftTemporaries(carpeta, nombre)) {
            const std::optional<FileStamp> s = platform::fileStamp(t);
            if (s && (!mejor || s->modified > mejor->first) && sirve(t)) mejor.emplace(s->modified, t);
          }
          return mejor;
        };
        // Never one older than the copy the run put in place.
        const auto documento = masNueva(platform::fileNameOf(c.documento.ruta), [&](const std::string& t) {
          const std::optional<FileStamp> s = platform::fileStamp(t);
          if (!s || s->modified < c.documento.sello->modified) return false;
          const std::optional<std::string> bytes = platform::readWholeFile(t);
          std::string motivo;
          return bytes && !bytes->empty() && LecturaCorrecta(*bytes, motivo);
        });
        if (!documento) continue;
        const auto ajustes = masNueva(platform::fileNameOf(c.ajustes.ruta), [&](const std::string& t) {
          const std::optional<FileStamp> s = platform::fileStamp(t);
          return s && s->size > 0 && s->modified >= documento->first;
        });
        // The settings file first and the document last, as the save does.
        if (ajustes && ::rename(ajustes->second.c_str(), c.ajustes.ruta.c_str()) == 0)
          c.ajustes.sello = platform::fileStamp(c.ajustes.ruta);
        if (::rename(documento->second.c_str(), c.documento.ruta.c_str()) != 0) continue;
        c.documento.sello = platform::fileStamp(c.documento.ruta);
        c.avisada = c.guardada = false;
        rescatadas.push_back(c.documento.ruta);
      }
    });
  }
  return rescatadas;
}

}  // namespace

std::function<std::string()> MaquinaEjecucion = [] {
  char nombre[256] = {};
  return ::gethostname(nombre, sizeof nombre - 1) == 0 ? std::string(nombre) : std::string();
};
std::function<int64_t()> RelojEjecucion;

void RefrescarEjecucion() {
  if (!Esta || Esta->carpeta != CarpetaRegistro()) return;
  const int64_t ahora = AhoraEjecucion();
  if (Esta->vivo && ahora >= *Esta->vivo && ahora - *Esta->vivo < RefrescoVida) return;
  // A record the user deleted is not made again by this alone.
  if (!platform::fileExists(RutaDatos(Esta->carpeta, Esta->id))) return;
  EscribirEsta(false, nullptr, platform::Durability::Scratch);
}

bool CopiaLibre(const std::string& ruta) { return Libre(ruta, OtrasEjecuciones()); }

std::string NombreCopiaRespaldo(int n) {
  return platform::cp1252ToUtf8(NombreRespaldo) + (n == 1 ? "" : std::to_string(n)) + ".DAT";
}

std::string RespaldoLibreEn(const std::string& carpeta) {
  const std::vector<TEjecucion> otras = OtrasEjecuciones();
  for (int n = 1; n <= NombresRespaldo; ++n) {
    const std::string ruta = platform::findFileNoCase(carpeta, NombreCopiaRespaldo(n));
    if (Libre(ruta, otras)) return ruta;
  }
  return {};
}

TRespaldoTomado TomarRespaldoEn(const std::string& carpeta) {
  // A copy a killed write left in its temporary file is named before any
  // write of its name could remove it.
  std::vector<TEjecucion> otras = OtrasEjecuciones();
  if (!RescatarTemporales(otras).empty()) otras = OtrasEjecuciones();
  for (int n = 1; n <= NombresRespaldo; ++n) {
    const std::string ruta = platform::findFileNoCase(carpeta, NombreCopiaRespaldo(n));
    if (!Libre(ruta, otras)) continue;
    const std::optional<FileStamp> sello = platform::fileStamp(ruta);
    if (!sello) {
      // A name without a file: made, empty, by this run alone. Another
      // run's autosave takes no file that no record names. A folder that
      // takes no file is the write's to say.
      const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) return {ruta, std::nullopt};
      TRespaldoTomado tomado{ruta, platform::stampOf(fd)};
      ::close(fd);
      // Recorded at once, empty: should this run end before it writes the
      // copy, the empty file is known for a name taken, which the next
      // start removes and any later copy may take.
      if (tomado.vacio) {
        EstaEjecucion(true)->copias.push_back({{ruta, tomado.vacio}, {RutaConfiguracionDocumento(ruta), std::nullopt}});
        EscribirEsta(false);
      }
      return tomado;
    }
    // This run's own copy (Libre: no other run's record names it): no
    // other run writes it while this one runs.
    if (DeEsta(*sello)) return {ruta, std::nullopt};
    // A copy another run left that may be written over: moved to this run's
    // record under that run's lock, read again there, so that of two runs
    // that both found it free only one takes it.
    for (const TEjecucion& e : otras) {
      if (e.estado == TEstado::EnMarcha ||
          std::none_of(e.copias.begin(), e.copias.end(), [&](const TCopia& c) { return c.documento.Es(*sello); }))
        continue;
      bool tomada = false;
      CambiarOtra(e.id, [&](TEjecucion& r) {
        for (auto c = r.copias.begin(); c != r.copias.end(); ++c)
          if (c->documento.Es(*sello) && platform::fileStamp(ruta) == sello) {
            TEstaEjecucion* esta = EstaEjecucion(true);
            esta->copias.push_back(*c);
            esta->copias.back().avisada = true;
            EscribirEsta(false);
            r.copias.erase(c);
            tomada = true;
            break;
          }
      });
      if (tomada) return {ruta, std::nullopt};
    }
  }
  return {};
}

void SoltarRespaldo(const TRespaldoTomado& tomado) {
  if (!tomado.vacio) return;
  if (platform::fileStamp(tomado.ruta) == tomado.vacio) ::unlink(tomado.ruta.c_str());
  if (TEstaEjecucion* esta = EstaEjecucion(false)) {
    auto& copias = esta->copias;
    const auto antes = copias.size();
    copias.erase(std::remove_if(copias.begin(), copias.end(), [&](const TCopia& c) { return c.documento.Es(*tomado.vacio); }),
                 copias.end());
    if (copias.size() != antes) EscribirEsta(false);
  }
}

bool AnotarCopiaEscrita(const std::string& ruta, const std::optional<FileStamp>& documento,
                        const std::optional<FileStamp>& ajustes, platform::WriteFailure* fallo) {
  TEstaEjecucion* esta = EstaEjecucion(true);
  TCopia copia{{ruta, documento}, {RutaConfiguracionDocumento(ruta), ajustes}};
  // The copy written again takes the place of what the run wrote there;
  // copies of this run that are gone leave its record.
  auto& copias = esta->copias;
  copias.erase(std::remove_if(copias.begin(), copias.end(),
                              [&](const TCopia& c) {
                                return c.documento.ruta == ruta || (!c.documento.Vigente() && !c.ajustes.Vigente());
                              }),
               copias.end());
  copias.push_back(std::move(copia));
  return EscribirEsta(false, fallo);
}

bool EsCopiaDelPrograma(const std::string& ruta) {
  const std::optional<FileStamp> sello = platform::fileStamp(ruta);
  if (!sello) return false;
  if (DeEsta(*sello)) return true;
  for (const TEjecucion& e : OtrasEjecuciones())
    for (const TCopia& c : e.copias)
      if (c.documento.Es(*sello)) return true;
  return false;
}

void CopiaAbierta(const std::string& ruta) {
  const std::optional<FileStamp> sello = platform::fileStamp(ruta);
  if (!sello || DeEsta(*sello)) return;
  for (const TEjecucion& e : OtrasEjecuciones()) {
    if (e.estado == TEstado::EnMarcha) continue;
    std::optional<TCopia> tomada;
    CambiarOtra(e.id, [&](TEjecucion& r) {
      for (auto c = r.copias.begin(); c != r.copias.end(); ++c)
        if (c->documento.Es(*sello)) {
          tomada = *c;
          r.copias.erase(c);
          break;
        }
    });
    if (!tomada) continue;
    // This run's now. A copy that may hold the work of a run that did not
    // end normally keeps it however this run ends: looking at it and
    // leaving never gives it up.
    TEstaEjecucion* esta = EstaEjecucion(true);
    tomada->conservada = GuardaTrabajo(e.estado == TEstado::Interrumpida, *tomada);
    tomada->avisada = true;
    esta->copias.push_back(std::move(*tomada));
    EscribirEsta(false);
    return;
  }
}

namespace {

// Whether the registry can keep records: its folder is there and takes
// files.
bool RegistroUtil() {
  const std::string carpeta = CarpetaRegistro();
  return platform::folderExists(carpeta) && ::access(carpeta.c_str(), W_OK) == 0;
}

}  // namespace

TCopiasPorAvisar CopiasPorAvisar() {
  TCopiasPorAvisar avisar;
  std::vector<TEjecucion> otras = OtrasEjecuciones();
  // The copies killed writes left hidden in their temporary files: named
  // wherever they are.
  const std::vector<std::string> rescatadas = RescatarTemporales(otras);
  if (!rescatadas.empty()) otras = OtrasEjecuciones();
  // What the records know: every copy named in them, the folders copies
  // went to, and when the newest copy that may hold work in no other file
  // was written. The folder of the last document opened or saved is where
  // the autosave wrote after it, recorded or not.
  std::vector<FileStamp> anotadas;
  std::vector<std::string> carpetas = {platform::startFolder()};
  const std::string ultima = LeerCarpetaDatos();
  if (!ultima.empty()) carpetas.push_back(ultima);
  std::optional<int64_t> ultimaInterrumpida;
  for (const TEjecucion& e : otras)
    for (const TCopia& c : e.copias) {
      if (c.documento.sello) anotadas.push_back(*c.documento.sello);
      carpetas.push_back(platform::folderOf(c.documento.ruta));
      if (e.estado != TEstado::EnMarcha && GuardaTrabajo(e.estado == TEstado::Interrumpida, c))
        ultimaInterrumpida = std::max(ultimaInterrumpida.value_or(0), c.documento.sello->modified);
    }
  // Each record of a run that is not running loses the copies that hold
  // nothing of the run's any more: files gone or changed, and names a run
  // took and never wrote (their empty files go too). The copies that may
  // hold work in no other file and that the user was not told of are
  // gathered.
  std::vector<std::pair<std::string, FileStamp>> sinAvisar;  // run, document
  for (const TEjecucion& e : otras) {
    if (e.estado == TEstado::EnMarcha) continue;
    CambiarOtra(e.id, [&](TEjecucion& r) {
      r.copias.erase(std::remove_if(r.copias.begin(), r.copias.end(),
                                    [](const TCopia& c) {
                                      if (c.documento.Vigente() && c.documento.sello->size == 0) {
                                        ::unlink(c.documento.ruta.c_str());
                                        return true;
                                      }
                                      return !c.documento.Vigente() && !c.ajustes.Vigente();
                                    }),
                     r.copias.end());
      for (const TCopia& c : r.copias)
        if (!c.avisada && GuardaTrabajo(!r.fin, c)) {
          sinAvisar.emplace_back(r.id, *c.documento.sello);
          avisar.anotadas.push_back(c.documento.ruta);
        }
    });
  }
  // The help says where one copy is: NombreRespaldo.DAT in the start folder
  // or the folder of the last document. That one alone is not named; with
  // any other, every copy is, and only the copies named are marked as told.
  const bool enSuSitio = avisar.anotadas.size() == 1 && rescatadas.empty() &&
                         platform::sameNameNoCase(platform::fileNameOf(avisar.anotadas[0]), NombreCopiaRespaldo(1)) &&
                         (platform::sameFile(platform::folderOf(avisar.anotadas[0]), platform::startFolder()) ||
                          (!ultima.empty() && platform::sameFile(platform::folderOf(avisar.anotadas[0]), ultima)));
  if (enSuSitio) {
    avisar.anotadas.clear();
  } else {
    for (const auto& copia : sinAvisar)
      CambiarOtra(copia.first, [&](TEjecucion& r) {
        for (TCopia& c : r.copias)
          if (c.documento.Es(copia.second)) c.avisada = true;
      });
  }
  // The copies no record names, where the program puts them: a run whose
  // record could not be written left them. They are said when the records
  // cannot tell the newest work (the registry cannot keep records), or when
  // they are newer than a copy of a run that did not end normally: that
  // run may have written them after its last record.
  const bool registroUtil = RegistroUtil();
  std::sort(carpetas.begin(), carpetas.end());
  carpetas.erase(std::unique(carpetas.begin(), carpetas.end()), carpetas.end());
  for (const std::string& carpeta : carpetas)
    for (int n = 1; n <= NombresRespaldo; ++n) {
      const std::optional<std::string> ruta = platform::findExistingNoCase(carpeta, NombreCopiaRespaldo(n));
      if (!ruta) continue;
      const std::optional<FileStamp> sello = platform::fileStamp(*ruta);
      if (!sello || sello->size == 0 || DeEsta(*sello) ||
          std::find(anotadas.begin(), anotadas.end(), *sello) != anotadas.end())
        continue;
      if (!registroUtil || (ultimaInterrumpida && sello->modified > *ultimaInterrumpida))
        avisar.sinAnotar.push_back(*ruta);
    }
  std::sort(avisar.anotadas.begin(), avisar.anotadas.end());
  // The copies kept for the user, by folder, as the records stand now.
  std::map<std::string, int> guardadas;
  for (const TEjecucion& e : OtrasEjecuciones())
    for (const TCopia& c : e.copias)
      if (e.estado != TEstado::EnMarcha && GuardaTrabajo(e.estado == TEstado::Interrumpida, c))
        ++guardadas[platform::folderOf(c.documento.ruta)];
  for (const auto& [carpeta, n] : guardadas)
    if (n >= AvisoCopiasGuardadas) avisar.guardadas.emplace_back(carpeta, n);
  return avisar;
}

void AvisarCopiasConservadas() {
  const TCopiasPorAvisar avisar = CopiasPorAvisar();
  const auto lista = [](const std::vector<std::string>& rutas) {
    std::vector<std::string> lineas;
    for (const std::string& r : rutas) lineas.push_back(platform::utf8ToCp1252(r));
    return ListaAcotada(lineas);
  };
  std::string texto;
  if (!avisar.anotadas.empty())
    texto = TextoDeMensaje("SCopiasConservadas",
                           "El programa no terminó bien la última vez que se usó. El trabajo que no se había "
                           "guardado está en estas copias de seguridad: ábralas con \"Abrir horario\" y "
                           "guárdelas con \"Salvar horario como\".") +
            lista(avisar.anotadas);
  if (!avisar.sinAnotar.empty()) {
    const char* defecto =
        "El programa no ha podido anotar en %s todas las copias de seguridad que ha hecho, así que no sabe cuáles "
        "tienen trabajo que no se había guardado. Estas copias pueden tenerlo, y ser más recientes que las que el "
        "programa tiene anotadas: ábralas con \"Abrir horario\" y guarde con \"Salvar horario como\" las que "
        "quiera conservar.";
    if (!texto.empty()) texto += "\n\n";
    texto += FormatearTexto(TraducirTexto("SCopiasSinAnotar", defecto), defecto,
                            {platform::utf8ToCp1252(CarpetaRegistro())}) +
             lista(avisar.sinAnotar);
  }
  for (const auto& [carpeta, n] : avisar.guardadas) {
    const char* defecto =
        "En %s hay %d copias de seguridad guardadas para usted de veces que el programa no terminó bien. Cada "
        "carpeta admite %d copias: cuando no quede ningún nombre libre, el programa no podrá hacer más copias de "
        "seguridad en ella. Abra con \"Abrir horario\" las que quiera conservar y guárdelas con \"Salvar horario "
        "como\"; después borre las copias que ya no necesite (cada una con su archivo .CFG).";
    if (!texto.empty()) texto += "\n\n";
    texto += FormatearTexto(TraducirTexto("SCopiasGuardadas", defecto), defecto,
                            {platform::utf8ToCp1252(carpeta), static_cast<long long>(n),
                             static_cast<long long>(NombresRespaldo)});
  }
  if (!texto.empty()) MostrarAtencion(texto);
}

void CopiaGuardada(const std::string& ruta) {
  TEstaEjecucion* esta = EstaEjecucion(false);
  const std::optional<FileStamp> sello = platform::fileStamp(ruta);
  if (!esta || !sello) return;
  for (TCopia& c : esta->copias)
    if (c.documento.Es(*sello) && !c.guardada) {
      c.guardada = c.avisada = true;
      EscribirEsta(false);
      return;
    }
}

std::vector<std::string> CopiasDeEstaEjecucion() {
  std::vector<std::string> rutas;
  if (const TEstaEjecucion* esta = EstaEjecucion(false))
    for (const TCopia& c : esta->copias)
      for (const TArchivoCopia* a : {&c.documento, &c.ajustes})
        if (a->Vigente()) rutas.push_back(a->ruta);
  return rutas;
}

void TerminarEjecucion(bool normal) {
  TEstaEjecucion* esta = EstaEjecucion(false);
  if (!esta) return;
  if (normal) {
    // Marked as ended before the lock goes: a run found without its lock
    // and without the mark did not end normally.
    if (esta->copias.empty())
      ::unlink(RutaDatos(esta->carpeta, esta->id).c_str());
    else
      EscribirEsta(true);
    ::unlink(RutaCerrojo(esta->carpeta, esta->id).c_str());
  }
  Soltar();
}

}  // namespace shell
