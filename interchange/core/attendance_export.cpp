/*
 * Builds and sends the teacher export for the attendance service. Teacher marks live in the shared
 * MarcasProfesores vector, indexed by record number minus one, and the read functions turn
 * Prof.DBF and Asig.DBF into plain rows. XmlAsistencia writes the marked teachers with their
 * subject lines, followed by every placed session of the model. ExportacionAsistencia checks the
 * course, asks the service for an identifier over HTTP, writes the XML in the start folder and
 * uploads it by FTP. It then posts a second HTTP request naming the identifier, course and erase
 * choice, and it stops at the first failure.
 */
#include "interchange/core/attendance_export.h"

#include <algorithm>
#include <cctype>

#include "interchange/core/cloud_storage.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "services/failure_texts.h"
#include "services/translation.h"

namespace interchange {

// Starts with a thousand marks, all set.
std::vector<int> MarcasProfesores(1000, 1);

namespace {

constexpr int MinMarcas = 1000;
// An answer of the service is a short text.
constexpr size_t MaxRespuesta = 64 * 1024;
const char* const Cabecera = "Content-Type: application/x-www-form-urlencoded";

// Without the characters up to and including the blank at both ends.
std::string Recortar(const std::string& s) {
  // Every byte up to and including the blank, control bytes among them, counts as blank.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Element content: '&' and '<' escaped, every other byte as it is.
std::string Contenido(const std::string& texto) {
  std::string out;
  out.reserve(texto.size());
  // Only & and < need escaping in element text, so every other byte passes through unchanged.
  for (char c : texto) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else
      out += c;
  }
  return out;
}

void Elemento(std::string& xml, const char* nombre, const std::string& texto) {
  xml += '<';
  xml += nombre;
  xml += '>';
  xml += Contenido(texto);
  xml += "</";
  xml += nombre;
  xml += '>';
}

// The abbreviation of the first candidate that is a record of the table.
std::string AbrevRecurso(const model::TRecurso* tabla, int capacidad, std::initializer_list<int> candidatos) {
  // Candidates are tried in the order given, so at the call sites a reassigned resource wins over
  // the assigned one, which wins over the chosen one. An index outside the table's range, such as
  // a negative one, is skipped.
  for (int i : candidatos)
    if (i >= 0 && i < capacidad) return tabla[i].ABREV;
  return {};
}

std::string Campo(platform::DbfCursor& c, const char* nombre) {
  const int f = c.fieldIndex(nombre);
  // A missing field reads as empty text rather than failing.
  return f < 0 ? std::string() : c.text(f);
}

}  // namespace

void FijarMarcasProfesores(int valor, size_t registros) {
  // There are never fewer than MinMarcas marks, so record numbers up to a thousand always have
  // one.
  MarcasProfesores.assign(std::max<size_t>(MinMarcas, registros), valor);
}

bool ProfesorMarcado(int registro) {
  // Record numbers start at 1, and any number outside the vector counts as unmarked.
  return registro >= 1 && static_cast<size_t>(registro) <= MarcasProfesores.size() &&
         MarcasProfesores[registro - 1] != 0;
}

void CambiarMarcaProfesor(int registro) {
  if (registro >= 1 && static_cast<size_t>(registro) <= MarcasProfesores.size())
    MarcasProfesores[registro - 1] = MarcasProfesores[registro - 1] ? 0 : 1;
}

std::vector<TProfesorAsistencia> LeerProfesoresAsistencia(platform::DbfDatabase& base) {
  platform::DbfCursor tabla(base, "Prof.DBF");
  tabla.open();
  std::vector<TProfesorAsistencia> filas;
  for (tabla.first(); !tabla.eof(); tabla.next())
    filas.push_back({static_cast<int>(tabla.recNo()), Campo(tabla, "ABREV"), Campo(tabla, "NOMBRE"),
                     Campo(tabla, "DEPART")});
  tabla.close();
  return filas;
}

std::vector<TAsigAsistencia> LeerAsigsAsistencia(platform::DbfDatabase& base) {
  platform::DbfCursor tabla(base, "Asig.DBF");
  tabla.open();
  std::vector<TAsigAsistencia> filas;
  for (tabla.first(); !tabla.eof(); tabla.next())
    filas.push_back({Campo(tabla, "PROF"), Campo(tabla, "GRUP"), Campo(tabla, "ASIG")});
  tabla.close();
  return filas;
}

std::string MediasHoras(int medias, char separador) {
  // For example, 5 half hours with a comma give "2,5", and 4 give "2".
  std::string texto = std::to_string(medias / 2);
  if (medias % 2 != 0) {
    texto += separador;
    texto += '5';
  }
  return texto;
}

std::string XmlAsistencia(const TDatosAsistencia& datos, const std::string& clave, int* contados) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><qwexport>";
  int numero = 0;
  for (const TProfesorAsistencia& p : datos.Profesores) {
    // Teachers whose abbreviation is * are never exported, marked or not; contados counts only the
    // rest.
    if (!ProfesorMarcado(p.Registro) || p.ABREV == "*") continue;
    ++numero;
    xml += "<profe>";
    Elemento(xml, "idprof", p.ABREV);
    Elemento(xml, "nombre", p.NOMBRE);
    Elemento(xml, "clave", clave);
    Elemento(xml, "ndias", std::to_string(model::NumDias));
    Elemento(xml, "nhoras", std::to_string(model::NumHoras));
    Elemento(xml, "curso", datos.Curso);
    for (const TAsigAsistencia& a : datos.Asigs) {
      // A line without a group is skipped.
      if (a.PROF != p.ABREV || a.GRUP.empty()) continue;
      const int n = model::BuscarNombreAsig(a.ASIG.c_str(), -1);
      xml += "<asigprof>";
      Elemento(xml, "idgrup", a.GRUP);
      Elemento(xml, "idasig", a.ASIG);
      // Uses the subject's full name when its code is known, and the code itself otherwise.
      Elemento(xml, "texto", n >= 0 && n < model::MaxNombresAsig ? std::string(model::NombresAsig[n].NOMBRE) : a.ASIG);
      xml += "</asigprof>";
    }
    xml += "</profe>";
  }

  const int celdasDia = 2 * model::NumHoras;
  for (int s = 0; s <= model::UltimaSesion; ++s) {
    const model::TSesion* ses = model::AccederSesion(s);
    // Sessions without a line are left out, as are those without a teacher or without a cell on
    // the grid.
    if (!ses || ses->Linea == model::SinValor) continue;
    const std::string idprof = AbrevRecurso(model::Profesores, model::MaxProfesores,
                                            {ses->ProfesorReasignado, ses->Profesor, ses->ProfesorElegido});
    if (idprof.empty() || ses->Celda < 0 || ses->Celda >= model::CeldasPorCapa || celdasDia <= 0) continue;
    const int asig = ses->NombreAsig;
    xml += "<sesion>";
    Elemento(xml, "idprof", idprof);
    Elemento(xml, "idgrup", AbrevRecurso(model::Grupos, model::MaxGrupos, {ses->GrupoReasignado, ses->Grupo}));
    Elemento(xml, "idasig", asig >= 0 && asig < model::MaxNombresAsig ? std::string(model::NombresAsig[asig].ABREV)
                                                                      : std::string());
    Elemento(xml, "idaula",
             AbrevRecurso(model::Aulas, model::MaxAulas, {ses->AulaReasignada, ses->Aula, ses->AulaElegida}));
    // Cells run by half hours, day after day. With 6 hours a day, cell 15 is day 2 and half hour
    // 3, written as hour "2,5", since the first slot counts as 1.
    Elemento(xml, "dia", std::to_string(ses->Celda / celdasDia + 1));
    Elemento(xml, "hora", MediasHoras(ses->Celda % celdasDia + 2, datos.SeparadorDecimal));
    // Length is also in half hours, so 3 gives "1,5".
    Elemento(xml, "dura", MediasHoras(ses->Longitud, datos.SeparadorDecimal));
    xml += "</sesion>";
  }
  xml += "</qwexport>";
  if (contados) *contados = numero;
  return xml;
}

bool CursoAsistenciaValido(const std::string& curso) {
  // The course must be exactly four ASCII digits: "2015" passes, while "215" and "20a5" do not.
  return curso.size() == 4 &&
         std::all_of(curso.begin(), curso.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IdServicioValido(const std::string& id) { return id.size() <= 32 && CentroNubeValido(id); }

std::string RespuestaServidor(const std::string& cuerpo) { return Recortar(cuerpo); }

std::string RutaActivacion(const std::string& idCentro) {
  return "/vrdnet/qwactiv.php?idcentroxq=" + platform::percentEncode(idCentro);
}

std::string RutaExportacion(const std::string& idServicio, const std::string& curso, bool borrar) {
  return "/vrdnet/qwexporta.php?idcentroqw=" + platform::percentEncode(idServicio) +
         "&curso=" + platform::percentEncode(curso) + "&borrar=" + (borrar ? "si" : "no");
}

ResultadoAsistencia ExportacionAsistencia(const TDatosAsistencia& datos, const TAjustesConexion& ajustes) {
  if (!CursoAsistenciaValido(datos.Curso)) {
    shell::MostrarAtencion(shell::TextoDeMensaje("SCursoNoValido", "El curso debe tener cuatro cifras (por ejemplo 2015)."));
    return ResultadoAsistencia::CursoNoValido;
  }
  const std::string noConecta = shell::TextoDeMensaje("SNoConectaServidor", "No se puede conectar con el servidor");
  const std::string idCentro = LeerIdCentro();

  platform::HttpClient http(ajustes.ServicioHttp);
  // The first request asks the service for the school's export identifier, with MaxRespuesta
  // passed as the answer's limit.
  auto respuesta = http.post(RutaActivacion(idCentro), {Cabecera}, MaxRespuesta);
  if (!respuesta) {
    MostrarErrorRed(http.error(), noConecta);
    return ResultadoAsistencia::Fallida;
  }
  // The answer names a local file and a remote one: only a plain identifier
  // is taken.
  const std::string idServicio = RespuestaServidor(respuesta->body);
  if (!IdServicioValido(idServicio)) {
    MostrarParada(shell::TextoDeMensaje("SRespuestaNoValida", "El servidor ha dado una respuesta no válida."));
    return ResultadoAsistencia::Fallida;
  }

  // The file name carries the identifier, so it names both the local copy and the uploaded one.
  const std::string nombre = "fiexport" + idServicio + ".xml";
  const std::string ruta = platform::joinPath(platform::startFolder(), nombre);
  auto& ui = platform::ui();
  ui.setBusyCursor(true);
  int contados = 0;
  const std::string xml = XmlAsistencia(datos, ajustes.ClaveProfesores, &contados);
  platform::WriteFailure fallo;
  // A failed write is reported through the failure record that the write fills in.
  const bool escrito = platform::writeFileAtomically(ruta, xml, &fallo);
  ui.setBusyCursor(false);
  if (!escrito) {
    shell::AvisarFalloEscritura(fallo);
    return ResultadoAsistencia::Fallida;
  }

  {
    platform::FtpClient ftp(ajustes.ServicioFtp);
    if (!ftp.connect() || !ftp.changeFolder("html") || !ftp.store(ruta, nombre)) {
      MostrarErrorRed(ftp.error(), noConecta);
      return ResultadoAsistencia::Fallida;
    }
    ftp.quit();
  }

  // The second request carries the identifier, course and erase choice, and its answer is appended
  // to the count that is shown.
  respuesta = http.post(RutaExportacion(idServicio, datos.Curso, datos.BorrarAntiguo), {Cabecera}, MaxRespuesta);
  if (!respuesta) {
    MostrarErrorRed(http.error(), noConecta);
    return ResultadoAsistencia::Fallida;
  }
  // The service's text is shown as it stands (the boxes show plain text).
  shell::MostrarInformacion("Se han enviado " + std::to_string(contados) + " profesores.\n" + "Se han modificado " +
                            RespuestaServidor(respuesta->body));
  return ResultadoAsistencia::Enviada;
}

}  // namespace interchange
