#include "interchange/core/cloud_storage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "model/text_utils.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/core/zip_archive.h"
#include "services/failure_texts.h"
#include "services/translation.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"

namespace interchange {

std::string CentroNube;
std::vector<std::string> ListadoNube;

namespace {

std::string SinExtension(const std::string& nombre) {
  const auto punto = nombre.rfind('.');
  return punto == std::string::npos ? nombre : nombre.substr(0, punto);
}

bool EsZip(const std::string& nombre) { return nombre.size() > 4 && nombre.compare(nombre.size() - 4, 4, ".zip") == 0; }

}  // namespace

std::string LeerIdCentro() { return platform::readRegistryValue("IdCentro").value_or(std::string()); }

bool CentroNubeValido(const std::string& id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return (c < 128 && std::isalnum(c)) || c == '_' || c == '-';
  });
}

std::optional<TEntradaNube> EntradaListado(const std::string& linea, int posicion) {
  if (linea.empty() || linea[0] == 'd') return std::nullopt;
  // The starts and ends of the first eight fields.
  size_t inicio[8], fin[8];
  size_t i = 0;
  for (int campo = 0; campo < 8; ++campo) {
    while (i < linea.size() && linea[i] == ' ') ++i;
    if (i == linea.size()) return std::nullopt;
    inicio[campo] = i;
    while (i < linea.size() && linea[i] != ' ') ++i;
    fin[campo] = i;
  }
  // The permissions field of a Unix listing: ten characters.
  if (fin[0] - inicio[0] != 10) return std::nullopt;
  if (i == linea.size() || linea[i] != ' ') return std::nullopt;
  ++i;  // the one blank before the name
  TEntradaNube e;
  e.Posicion = posicion;
  e.Nombre = linea.substr(i);
  e.Fecha = linea.substr(inicio[5], fin[7] - inicio[5]);
  if (!platform::FtpClient::plainName(e.Nombre)) return std::nullopt;
  return e;
}

std::vector<TEntradaNube> ArchivosListado(const std::vector<std::string>& listado) {
  std::vector<TEntradaNube> archivos;
  for (size_t i = 0; i < listado.size(); ++i)
    if (auto e = EntradaListado(listado[i], static_cast<int>(i) + 1); e && EsZip(e->Nombre))
      archivos.push_back(std::move(*e));
  return archivos;
}

std::optional<TEntradaNube> BuscarArchivoNube(const std::vector<std::string>& listado, const std::string& nombre,
                                              bool sinMayusculas) {
  for (const TEntradaNube& e : ArchivosListado(listado)) {
    const std::string base = SinExtension(e.Nombre);
    if (sinMayusculas ? platform::sameNameNoCase(base, nombre) : base == nombre) return e;
  }
  return std::nullopt;
}

std::string NombreNube(const std::string& texto) {
  std::string nombre = platform::cp1252ToLower(model::QuitarAcentos(texto.c_str()));
  std::replace(nombre.begin(), nombre.end(), ' ', '_');
  // The file-name part: no folder, no extension.
  const auto barra = nombre.find_last_of("/\\");
  if (barra != std::string::npos) nombre.erase(0, barra + 1);
  nombre = SinExtension(nombre);
  // Nothing that could not be a plain file name is left.
  nombre.erase(std::remove_if(nombre.begin(), nombre.end(),
                              [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }),
               nombre.end());
  return platform::cp1252ToUtf8(nombre);
}

std::string CarpetaNube() { return platform::joinPath(platform::startFolder(), "nube"); }

std::string RutaNube(const std::string& nombre, const char* extension) {
  return platform::joinPath(CarpetaNube(), nombre + extension);
}

void MostrarParada(const std::string& texto) {
  platform::ui().messageBox(texto, shell::TituloAtencion, platform::MessageIcon::Error, platform::Buttons::Ok);
}

void MostrarErrorRed(const platform::NetError& error, const std::string& noConecta) {
  // The library's and the server's own texts are English: the user gets the
  // program's words for the kind of failure and the server's reply code.
  std::string texto;
  switch (error.failure) {
    case platform::NetFailure::Unreachable:
      MostrarParada(noConecta);
      return;
    case platform::NetFailure::Refused:
      texto = shell::TextoDeMensaje("SServidorRechaza", "El servidor ha rechazado la operación");
      break;
    case platform::NetFailure::TooLarge:
      texto = shell::TextoDeMensaje("SRespuestaGrande", "La respuesta del servidor es demasiado grande");
      break;
    case platform::NetFailure::BadHost:
      texto = shell::TextoDeMensaje("SServidorNoValido", "El servidor de los ajustes de conexión no es válido");
      break;
    case platform::NetFailure::LocalFile:
      texto = shell::TextoDeMensaje("SImposibleAbrir", "Imposible abrir archivo.");
      break;
    default:
      texto = shell::TextoDeMensaje("SErrorRed", "Error en la comunicación con el servidor");
      break;
  }
  if (error.code > 0) {
    const char* defecto = "%s (código del servidor: %d)";
    texto = shell::FormatearTexto(shell::TraducirTexto("SCodigoServidor", defecto), defecto,
                                  {texto, static_cast<long long>(error.code)});
  }
  MostrarParada(texto);
}

namespace {

void NoSePuedeEscribir(const std::string& ruta, const std::string& motivo) {
  shell::MostrarAtencion(shell::TextoDeMensaje("SImposibleAbrir", "Imposible abrir archivo.") + "\n" +
                         platform::utf8ToCp1252(ruta) + "\n(" + platform::utf8ToCp1252(motivo) + ")");
}

}  // namespace

bool PrepararArchivoNube(const std::string& nombre) {
  std::error_code ec;
  std::filesystem::create_directories(CarpetaNube(), ec);
  const std::string dat = RutaNube(nombre, ".dat");
  const std::string cfg = RutaNube(nombre, ".cfg");
  const std::string zip = RutaNube(nombre, ".zip");
  std::string motivo;
  auto& ui = platform::ui();
  if (platform::sameFile(dat, shell::ArchivoActual)) {
    // The timetable opened from the cloud lives in the work folder: stored
    // again under its own name, its file there is the one the user named,
    // and writing it is a save of the document, with its flags cleared.
    // Saved elsewhere instead (the file had changed on the disk and the
    // user chose another name), it sends nothing.
    if (shell::GuardarHorario(nullptr) != 1 || !platform::sameFile(dat, shell::ArchivoActual)) return false;
  } else if (shell::TocaArchivosDocumento(dat) ||
             platform::sameFile(cfg, shell::RutaConfiguracionDocumento(shell::ArchivoActual))) {
    // Another file whose settings file is the open document's: only a save
    // writes that.
    const char* defecto =
        "No se ha guardado en la nube: su copia escribiría sobre el archivo de configuración del horario abierto "
        "(%s). Elija otro nombre.";
    shell::MostrarAtencion(shell::FormatearTexto(
        shell::TraducirTexto("SNubeAjustesDocumento", defecto), defecto,
        {platform::utf8ToCp1252(shell::RutaConfiguracionDocumento(shell::ArchivoActual))}));
    return false;
  } else {
    ui.setBusyCursor(true);
    // A copy of the open timetable: ArchivoActual, the modified flags and
    // the recent files belong to the document's own file and stay as they
    // are.
    const std::string imagen = shell::ImagenDocumento();
    const bool legible = shell::LecturaCorrecta(imagen, motivo);
    // The copy and its settings file are written together, as a save is.
    platform::WriteFailure fallo;
    const std::string configuracion = shell::ImagenConfiguracion(2);
    const bool escrito = legible && shell::EscribirDocumentoConAjustes(dat, imagen, cfg, configuracion, &fallo);
    ui.setBusyCursor(false);
    if (!legible) {
      shell::AvisarDocumentoIlegible(motivo);
      return false;
    }
    if (!escrito) {
      shell::AvisarFalloEscritura(fallo);
      return false;
    }
  }
  std::filesystem::remove(zip, ec);
  if (!platform::writeZip(zip, {dat, cfg}, &motivo)) {
    NoSePuedeEscribir(zip, motivo);
    return false;
  }
  return true;
}

TDescargaNube::TDescargaNube() {
  // Hidden, and named apart from the work folder, so that no listing of
  // the start folder or of the work folder shows it.
  std::string plantilla = platform::joinPath(platform::startFolder(), ".nube-XXXXXX");
  if (::mkdtemp(plantilla.data()))
    carpeta_ = plantilla;
  else
    motivo_ = std::strerror(errno);
}

TDescargaNube::~TDescargaNube() {
  std::error_code ec;
  if (!carpeta_.empty()) std::filesystem::remove_all(carpeta_, ec);
}

std::string TDescargaNube::Ruta(const std::string& nombre, const char* extension) const {
  return platform::joinPath(carpeta_, nombre + extension);
}

bool ExtraerArchivoNube(const TDescargaNube& descarga, const std::string& nombre) {
  std::string motivo;
  const bool extraido = platform::extractZipEntries(
      descarga.Ruta(nombre, ".zip"),
      {{nombre + ".dat", descarga.Ruta(nombre, ".dat"), MaxDocumentoNube, true},
       {nombre + ".cfg", descarga.Ruta(nombre, ".cfg"), MaxConfiguracionNube, true}},
      &motivo);
  if (!extraido)
    MostrarParada(shell::TextoDeMensaje("SArchivoNubeNoValido", "El archivo descargado de la nube no es válido.") +
                  "\n" + platform::utf8ToCp1252(motivo));
  return extraido;
}

std::optional<std::string> ColocarArchivoNube(const TDescargaNube& descarga, const std::string& nombre) {
  std::vector<std::pair<std::string, std::string>> archivos;
  const std::string dat = RutaNube(nombre, ".dat");
  // The settings file of the document beside it, the one a reading takes:
  // name.cfg.
  const std::string cfg = shell::RutaConfiguracionDocumento(dat);
  for (const auto& [extension, destino] : {std::pair<const char*, std::string>{".dat", dat},
                                           {".cfg", cfg},
                                           {".zip", RutaNube(nombre, ".zip")}}) {
    const std::string origen = descarga.Ruta(nombre, extension);
    std::optional<std::string> bytes = platform::readWholeFile(origen);
    if (!bytes) {
      NoSePuedeEscribir(origen, "no se puede leer");
      return std::nullopt;
    }
    archivos.emplace_back(destino, std::move(*bytes));
  }
  std::error_code ec;
  std::filesystem::create_directories(CarpetaNube(), ec);
  std::vector<std::pair<std::string, std::string_view>> escritos(archivos.begin(), archivos.end());
  platform::WriteFailure fallo;
  if (!platform::writeFilesTogether(escritos, &fallo)) {
    shell::AvisarFalloEscritura(fallo);
    return std::nullopt;
  }
  return dat;
}

bool ProbarConexionNube(const platform::HttpAccount& cuenta) {
  platform::HttpClient http(cuenta);
  return http.connectOnly();
}

TConexionNube::TConexionNube(const platform::FtpAccount& cuenta) : ftp_(cuenta) {}

bool TConexionNube::Fallo() {
  fallo_ = ftp_.error().failure;
  if (!Silencioso)
    MostrarErrorRed(ftp_.error(), shell::TextoDeMensaje("SNoConectaNube", "No se puede conectar con la nube"));
  ftp_.quit();
  return false;
}

bool TConexionNube::Conectar() {
  fallo_ = platform::NetFailure::None;
  if (!ftp_.connect() || !ftp_.changeFolder(CentroNube)) return Fallo();
  return true;
}

bool TConexionNube::Listar() {
  auto listado = ftp_.list();
  if (!listado) return Fallo();
  ListadoNube = std::move(*listado);
  return true;
}

bool TConexionNube::Subir(const std::string& archivoLocal, const std::string& nombreRemoto) {
  return ftp_.store(archivoLocal, nombreRemoto) || Fallo();
}

bool TConexionNube::Bajar(const std::string& nombreRemoto, const std::string& archivoLocal) {
  return ftp_.retrieve(nombreRemoto, archivoLocal, MaxArchivoNube) || Fallo();
}

bool TConexionNube::Borrar(const std::string& nombreRemoto) { return ftp_.remove(nombreRemoto) || Fallo(); }

}  // namespace interchange
