#include "shell/core/autosave_runs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "services/translation.h"
#include "shell/core/app_state.h"
#include "shell/core/document_file.h"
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
// under a name of their own: it holds no work of its own any more.
struct TCopia {
  TArchivoCopia documento, ajustes;
  bool avisada = false;
  bool guardada = false;
  bool Es(const FileStamp& s) const { return documento.Es(s) || ajustes.Es(s); }
};

enum class TEstado { EnMarcha, Terminada, Interrumpida };

// Another run, as its file in the registry says.
struct TEjecucion {
  std::string id;
  TEstado estado = TEstado::Interrumpida;
  bool fin = false;  // marked as ended normally
  std::vector<TCopia> copias;
};

constexpr const char* Cabecera = "TESALUMA-RESPALDOS 1";

std::string CarpetaRegistro() { return platform::joinPath(platform::startFolder(), "respaldos"); }
std::string RutaDatos(const std::string& carpeta, const std::string& id) {
  return platform::joinPath(carpeta, id + ".run");
}
std::string RutaCerrojo(const std::string& carpeta, const std::string& id) {
  return platform::joinPath(carpeta, id + ".lock");
}

// --- The run files: a header, a line per copy, "fin" when it ended well. ----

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

std::string TextoEjecucion(const std::vector<TCopia>& copias, bool fin) {
  std::string t = std::string(Cabecera) + "\n";
  for (const TCopia& c : copias)
    t += std::string("copia\t") + (c.guardada ? "2" : c.avisada ? "1" : "0") + "\t" +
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
    if (c.size() != 6 || c[0] != "copia") continue;
    TCopia copia;
    copia.avisada = c[1] == "1" || c[1] == "2";
    copia.guardada = c[1] == "2";
    copia.documento = {Desescapar(c[3]), LeerSello(c[2])};
    copia.ajustes = {Desescapar(c[5]), LeerSello(c[4])};
    e.copias.push_back(std::move(copia));
  }
  return e;
}

// The lock of a run's file taken by another run that reads or changes it:
// held while that run is alive, and free once it ended, whatever ended it.
class Cerrojo {
 public:
  // Takes the lock of run id when nobody holds it (a missing lock file is
  // made); held() is false when its run holds it, still running.
  Cerrojo(const std::string& carpeta, const std::string& id, bool crear) {
    fd_ = ::open(RutaCerrojo(carpeta, id).c_str(), O_RDWR | O_CLOEXEC | (crear ? O_CREAT : 0), 0600);
    if (const int negado = fd_ >= 0 ? platform::lockFile(fd_) : 0) {
      ocupado_ = negado == EWOULDBLOCK;
      ::close(fd_);
      fd_ = -1;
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
  int fd_ = -1;
  bool ocupado_ = false;
};

// --- This run ---------------------------------------------------------------

struct TEstaEjecucion {
  std::string carpeta;  // the registry it is recorded in
  std::string id;
  int cerrojo = -1;  // its lock, held while it runs
  std::vector<TCopia> copias;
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
    e.cerrojo = ::open(RutaCerrojo(carpeta, e.id).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (e.cerrojo >= 0 && platform::lockFile(e.cerrojo) != 0) {
      ::close(e.cerrojo);
      e.cerrojo = -1;
    }
    Esta = std::move(e);
  }
  return Esta ? &*Esta : nullptr;
}

// Writes this run's record; false, with why, when it could not be written.
// A registry deleted since the run began is made again.
bool EscribirEsta(bool fin, platform::WriteFailure* fallo = nullptr) {
  if (!Esta) return true;
  CrearRegistro(Esta->carpeta);
  return platform::writeFileAtomically(RutaDatos(Esta->carpeta, Esta->id), TextoEjecucion(Esta->copias, fin), fallo);
}

bool DeEsta(const FileStamp& s) {
  return Esta && Esta->carpeta == CarpetaRegistro() &&
         std::any_of(Esta->copias.begin(), Esta->copias.end(), [&](const TCopia& c) { return c.Es(s); });
}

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
  const std::string antes = TextoEjecucion(e->copias, e->fin);
  cambiar(*e);
  if (!e->copias.empty() && TextoEjecucion(e->copias, e->fin) == antes) return true;
  if (e->copias.empty()) {
    ::unlink(RutaDatos(carpeta, id).c_str());
    ::unlink(RutaCerrojo(carpeta, id).c_str());
    return true;
  }
  return platform::writeFileAtomically(RutaDatos(carpeta, id), TextoEjecucion(e->copias, e->fin),
                                       static_cast<std::string*>(nullptr));
}

// Whether this run may write ruta's pair, the other runs as otras says.
bool Libre(const std::string& ruta, const std::vector<TEjecucion>& otras) {
  if (TocaArchivosDocumento(ruta)) return false;
  for (const std::string& archivo : ArchivosDeGuardado(ruta)) {
    std::error_code ec;
    if (fs::symlink_status(archivo, ec).type() == fs::file_type::not_found) continue;
    const std::optional<FileStamp> sello = platform::fileStamp(archivo);
    if (!sello) return false;
    if (DeEsta(*sello)) continue;
    bool libre = false;
    for (const TEjecucion& e : otras)
      for (const TCopia& c : e.copias)
        if (c.Es(*sello))
          // A run that did not end normally keeps its copy while the copy's
          // document is as it wrote it; its settings file alone holds no
          // work.
          libre = e.estado == TEstado::Terminada ||
                  (e.estado == TEstado::Interrumpida && (c.guardada || !c.documento.Vigente()));
    if (!libre) return false;
  }
  return true;
}

}  // namespace

bool CopiaLibre(const std::string& ruta) { return Libre(ruta, OtrasEjecuciones()); }

std::string NombreCopiaRespaldo(int n) {
  return platform::cp1252ToUtf8(NombreRespaldo) + (n == 1 ? "" : std::to_string(n)) + ".DAT";
}

std::string RespaldoLibreEn(const std::string& carpeta) {
  const std::vector<TEjecucion> otras = OtrasEjecuciones();
  for (int n = 1; n <= 99; ++n) {
    const std::string ruta = platform::findFileNoCase(carpeta, NombreCopiaRespaldo(n));
    if (Libre(ruta, otras)) return ruta;
  }
  return {};
}

TRespaldoTomado TomarRespaldoEn(const std::string& carpeta) {
  const std::vector<TEjecucion> otras = OtrasEjecuciones();
  for (int n = 1; n <= 99; ++n) {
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
      return tomado;
    }
    // This run's own copy: no other run writes it while this one runs.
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
  if (tomado.vacio && platform::fileStamp(tomado.ruta) == tomado.vacio) ::unlink(tomado.ruta.c_str());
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
    // This run's now: kept again if this run does not end normally.
    TEstaEjecucion* esta = EstaEjecucion(true);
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
  const std::string nombreAyuda = NombreCopiaRespaldo(1);
  const std::vector<TEjecucion> otras = OtrasEjecuciones();
  // What the records know: every copy named in them, the folders copies
  // went to, and when the newest copy of a run that did not end normally
  // was written. The folder of the last document opened or saved is where
  // the autosave wrote after it, recorded or not.
  std::vector<FileStamp> anotadas;
  std::vector<std::string> carpetas = {platform::startFolder()};
  if (std::string ultima = LeerCarpetaDatos(); !ultima.empty()) carpetas.push_back(std::move(ultima));
  std::optional<int64_t> ultimaInterrumpida;
  for (const TEjecucion& e : otras)
    for (const TCopia& c : e.copias) {
      if (c.documento.sello) anotadas.push_back(*c.documento.sello);
      carpetas.push_back(platform::folderOf(c.documento.ruta));
      if (e.estado == TEstado::Interrumpida && c.documento.sello && !c.guardada)
        ultimaInterrumpida = std::max(ultimaInterrumpida.value_or(0), c.documento.sello->modified);
    }
  for (const TEjecucion& e : otras) {
    if (e.estado == TEstado::EnMarcha) continue;
    CambiarOtra(e.id, [&](TEjecucion& r) {
      // Copies whose files are gone or changed leave the record: they hold
      // nothing of the run's any more.
      r.copias.erase(std::remove_if(r.copias.begin(), r.copias.end(),
                                    [](const TCopia& c) { return !c.documento.Vigente() && !c.ajustes.Vigente(); }),
                     r.copias.end());
      if (r.fin) return;
      for (TCopia& c : r.copias) {
        if (c.avisada || !c.documento.Vigente()) continue;
        if (!platform::sameNameNoCase(platform::fileNameOf(c.documento.ruta), nombreAyuda))
          avisar.anotadas.push_back(c.documento.ruta);
        c.avisada = true;
      }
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
    for (int n = 1; n <= 99; ++n) {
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
