#include "converters/common/importacion.h"

#include <algorithm>
#include <cmath>

#include "interchange/exchange_tables_dbf.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_format.h"
#include "platform/core/files.h"
#include "services/failure_texts.h"

namespace converters {

using interchange::FilaIntercambio;
using interchange::TablaIntercambio;
using interchange::TablasIntercambio;

namespace {

// At most this many sessions are named in the message; the rest are counted.
constexpr size_t kOmitidasListadas = 30;

std::string NumeroTexto(double valor) {
  if (valor == std::floor(valor) && std::fabs(valor) < 1e15)
    return std::to_string(static_cast<long long>(valor));
  char texto[32];
  std::snprintf(texto, sizeof texto, "%g", valor);
  return texto;
}

// A day of DIASHORAST's DIA: a whole number of a day of the week (1 to 7)
// between blanks, as the main program reads it (" 1" and "01" are day 1);
// nothing for any other text.
std::optional<int> DiaDeLaSemana(std::string_view texto) {
  const std::string t = RecortarTexto(texto);
  if (t.empty()) return std::nullopt;
  int dia = 0;
  for (const char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    dia = dia * 10 + (c - '0');
    if (dia > 7) return std::nullopt;
  }
  if (dia < 1) return std::nullopt;
  return dia;
}

// A teacher's abbreviation as a session's PROF and a teacher of PROFT are
// matched: the whole text, blanks around it aside. Cut at the 10
// characters of an abbreviation, a wider PROF another program wrote
// ("ABCDEFGHI1XY") would be taken for the teacher ABCDEFGHI1.
std::string AbreviaturaProfesor(std::string_view abreviatura) { return RecortarTexto(abreviatura); }

// A file the way back does not read: "El archivo ... no se ha leído: ...".
std::string MensajeNoLeido(const std::string& archivoXML, const std::string& motivo) {
  return "El archivo " + platform::utf8ToCp1252(archivoXML) + platform::utf8ToCp1252(" no se ha leído: ") + motivo +
         platform::utf8ToCp1252("\r\nNo se ha escrito ningún archivo.");
}

std::string MensajeFalta(const TablaNecesaria& tabla, const std::string& carpeta) {
  return platform::utf8ToCp1252((!tabla.mensajeSiFalta.empty() ? tabla.mensajeSiFalta
                                                                : "No se encuentra la tabla de intercambio " +
                                                                      tabla.nombre + ".DBF en " + carpeta + ".") +
                                "\r\nNo se ha escrito ningún archivo.");
}

}  // namespace

std::optional<std::string> TablaQueFalta(const std::string& carpeta, const std::vector<TablaNecesaria>& tablas) {
  for (const auto& t : tablas)
    if (!platform::findExistingNoCase(carpeta, t.nombre + ".DBF")) return MensajeFalta(t, carpeta);
  return std::nullopt;
}

std::string MensajeTablaNoLeida(const std::string& carpeta, const TablaDanada& danada) {
  const std::string ruta = platform::findFileNoCase(carpeta, danada.tabla() + ".DBF");
  return platform::utf8ToCp1252("La tabla de intercambio " + ruta + " no se ha leído: ") + danada.what() +
         platform::utf8ToCp1252("\r\nNo se ha escrito ningún archivo.");
}

std::optional<TablaIntercambio> LeerTablaDeVuelta(const std::string& carpeta, const std::string& nombre) {
  try {
    return interchange::LeerTablaIntercambio(carpeta, nombre);
  } catch (const platform::DbfError& error) {
    throw TablaDanada(nombre, shell::MotivoTablaNoLeida(platform::findFileNoCase(carpeta, nombre + ".DBF"), error));
  }
}

void ExigirCampos(const TablaIntercambio& tabla, const std::string& nombre, std::initializer_list<const char*> campos) {
  for (const char* campo : campos)
    if (tabla.definicion->PosicionCampo(campo) < 0)
      throw TablaDanada(nombre, "no tiene el campo " + std::string(campo) + ".");
}

TablasIntercambio LeerTablasNecesarias(const std::string& carpeta, const std::vector<TablaNecesaria>& tablas) {
  TablasIntercambio leidas;
  for (const auto& t : tablas) {
    auto tabla = LeerTablaDeVuelta(carpeta, t.nombre);
    if (!tabla) throw ErrorConversion(MensajeFalta(t, carpeta));
    leidas.tablas.push_back(std::move(*tabla));
  }
  return leidas;
}

IndiceFilas::IndiceFilas(const TablaIntercambio& tabla, std::vector<std::string> campos) {
  for (const std::string& campo : campos) anchos_.push_back(tabla.definicion->AnchoCampo(campo));
  for (const auto& f : tabla.filas) {
    std::vector<std::string> valores;
    for (const std::string& campo : campos) valores.push_back(f.Texto(campo));
    filas_.try_emplace(std::move(valores), &f);
  }
}

const FilaIntercambio* IndiceFilas::Primera(std::initializer_list<std::string_view> valores) const {
  std::vector<std::string> buscados;
  for (const std::string_view valor : valores)
    buscados.push_back(interchange::TextoAlmacenado(valor, anchos_.at(buscados.size())));
  const auto fila = filas_.find(buscados);
  return fila == filas_.end() ? nullptr : fila->second;
}

LineasPorMateriaYGrupo::LineasPorMateriaYGrupo(const TablaIntercambio& asigt) : asigt_(asigt) {
  for (const auto& f : asigt.filas) {
    const auto [linea, nueva] = lineas_.try_emplace({f.Texto("CASIG"), f.Texto("CGRUP")}, Linea{&f, false});
    if (!nueva && (f.Texto("CLAVE") != linea->second.primera->Texto("CLAVE") ||
                   f.Texto("CLAVECURSO") != linea->second.primera->Texto("CLAVECURSO")))
      linea->second.variasClaves = true;
  }
}

LineasPorMateriaYGrupo::Linea LineasPorMateriaYGrupo::De(std::string_view asignatura, std::string_view grupo) const {
  const auto& definicion = *asigt_.definicion;
  const auto linea = lineas_.find({interchange::TextoAlmacenado(asignatura, definicion.AnchoCampo("CASIG")),
                                   interchange::TextoAlmacenado(grupo, definicion.AnchoCampo("CGRUP"))});
  return linea == lineas_.end() ? Linea{} : linea->second;
}

namespace {

// The fields of SOLUC the way back reads.
constexpr std::initializer_list<const char*> kCamposSoluc = {"ASIG", "PROF",     "CODGRUPO", "AULA", "TAREA",
                                                             "DIA",  "HORA",     "SESIONES", "MARCO"};

// The fields of SOLUC that do not tell a teacher's class at a start from
// another: two rows that differ only in them give one session twice.
const std::set<std::string_view> kCamposSinClase = {"AULA", "TAREA", "SESIONES"};

// A session as a message names it: its teacher, subject, group, day, hour
// and frame (code page 1252).
std::string SesionCitada(const FilaIntercambio& f) {
  std::string texto;
  auto campo = [&](const char* nombre, const std::string& valor) {
    if (RecortarTexto(valor).empty()) return;
    texto += (texto.empty() ? "" : ", ") + std::string(nombre) + " " + RecortarTexto(valor);
  };
  campo("profesor", f.Texto("PROF"));
  campo("asignatura", f.Texto("ASIG"));
  campo("grupo", f.Texto("CODGRUPO"));
  texto += platform::utf8ToCp1252((texto.empty() ? "" : ", ") + std::string("día ") + NumeroTexto(f.Numero("DIA")) +
                                  ", hora " + NumeroTexto(f.Numero("HORA")));
  campo("marco", f.Texto("MARCO"));
  return "(" + texto + ")";
}

// Refuses a SOLUC that lacks a field the way back reads, or that holds
// what the main program never writes there: a day that is not whole, an
// hour that is not whole or half, a count of sessions that is not a whole
// number from 1 (the export leaves out rows of none), and a placed row
// given twice. Such a value was rounded to another day or hour and written
// there; SESIONES 0 or -1 was written as one period, and a row repeated
// (a copy that wrote one row over another) as two records of one session.
void ComprobarSoluc(const TablaIntercambio& soluc) {
  ExigirCampos(soluc, interchange::kSOLUC, kCamposSoluc);
  auto rechazar = [](size_t fila, const char* campo, double valor, const char* debe) {
    throw TablaDanada(interchange::kSOLUC, platform::utf8ToCp1252("fila " + std::to_string(fila + 1) + ": el campo " +
                                                                  campo + " vale " + NumeroTexto(valor) + "; " +
                                                                  debe));
  };
  constexpr long long kMaximo = 1LL << 53;  // every whole number a double holds exactly
  std::map<std::vector<std::string>, size_t> colocadas;  // by the values read, the first row of each
  for (size_t i = 0; i < soluc.filas.size(); ++i) {
    const FilaIntercambio& f = soluc.filas[i];
    const double dia = f.Numero("DIA");
    if (!interchange::NumeroEntero(dia, -kMaximo, kMaximo)) rechazar(i, "DIA", dia, "debe ser un número entero.");
    if (dia == 0) continue;  // not placed: its hour is none
    const double hora = f.Numero("HORA");
    if (!interchange::NumeroEntero(2 * hora, -kMaximo, kMaximo))
      rechazar(i, "HORA", hora, "debe ser una hora entera o media (3 o 3.5).");
    const double sesiones = f.Numero("SESIONES");
    if (!interchange::NumeroEntero(sesiones, 1, kMaximo))
      rechazar(i, "SESIONES", sesiones, "debe ser un número entero mayor que 0.");
    // A row given again: every value the same, or a teacher's class (the
    // same subject and group) at the same start, in another room, task or
    // length, where no teacher can give two. A teacher may give one
    // subject to two groups at once.
    std::vector<std::string> valores;
    const bool conProfesor = !RecortarTexto(f.Texto("PROF")).empty();
    for (const char* campo : kCamposSoluc)
      if (!conProfesor || !kCamposSinClase.count(campo))
        valores.push_back(RecortarTexto(f.Texto(campo)) + NumeroTexto(f.Numero(campo)));
    const auto [otra, primera] = colocadas.try_emplace(std::move(valores), i);
    if (!primera)
      throw TablaDanada(interchange::kSOLUC,
                        platform::utf8ToCp1252("las filas " + std::to_string(otra->second + 1) + " y " +
                                               std::to_string(i + 1) + " dan la misma sesión, ") +
                            SesionCitada(f) +
                            platform::utf8ToCp1252(": el archivo la recogería dos veces."));
  }
}

}  // namespace

SesionesPorProfesor::SesionesPorProfesor(const TablaIntercambio& soluc, const TablaIntercambio& proft) {
  ComprobarSoluc(soluc);
  // A teacher's sessions are found by the abbreviation: two rows of one
  // would each write them, under both posts (an empty one takes none).
  std::map<std::string, size_t> filaDe;
  for (size_t i = 0; i < proft.filas.size(); ++i) {
    const std::string abreviatura = AbreviaturaProfesor(proft.filas[i].Texto("ABREV"));
    sesiones_.try_emplace(abreviatura);
    if (abreviatura.empty()) continue;
    if (const auto [otra, primera] = filaDe.try_emplace(abreviatura, i); !primera)
      throw TablaDanada(interchange::kPROFT,
                        platform::utf8ToCp1252("las filas " + std::to_string(otra->second + 1) + " y " +
                                               std::to_string(i + 1) + " dan la misma abreviatura de profesor, ") +
                            abreviatura +
                            platform::utf8ToCp1252(": las sesiones de ese profesor se escribirían en los dos puestos."));
  }
  for (const auto& f : soluc.filas) {
    if (f.Numero("DIA") == 0) continue;
    const std::string profesor = f.Texto("PROF");
    const auto suyas = sesiones_.find(AbreviaturaProfesor(profesor));
    if (suyas != sesiones_.end() && !RecortarTexto(profesor).empty())
      suyas->second.push_back(&f);
    else
      sinProfesor_.push_back(
          Omitida(f, RecortarTexto(profesor).empty() ? MotivoOmision::SinProfesor : MotivoOmision::ProfesorDesconocido));
  }
}

const std::vector<const FilaIntercambio*>& SesionesPorProfesor::De(std::string_view profesor) const {
  static const std::vector<const FilaIntercambio*> ninguna;
  const auto suyas = sesiones_.find(AbreviaturaProfesor(profesor));
  return suyas == sesiones_.end() ? ninguna : suyas->second;
}

TramosPorDiaYHora::TramosPorDiaYHora(const TablaIntercambio& diasHoras)
    : anchoMarco_(diasHoras.definicion->AnchoCampo("MARCO")) {
  ExigirCampos(diasHoras, interchange::kDIASHORAST, {"DIA", "HORA", "MARCO", "CODDIHO", "DIHO"});
  struct Leida {
    std::optional<int> dia, medias;
  };
  std::vector<Leida> leidas;
  for (const auto& f : diasHoras.filas)
    leidas.push_back({DiaDeLaSemana(f.Texto("DIA")), interchange::MediasDeTextoHora(f.Texto("HORA"))});
  // The main program's export takes DIHO out of the rows that are not the
  // school's; its earlier versions left it there and emptied only the
  // day's name those rows had (the converters write none, the export the
  // school's), so that a session edited to a day the school lacks was
  // written there. In a table whose every row keeps its DIHO, some rows
  // with a day's name and some without, the school's rows are those with
  // one (a school day left unnamed has its sessions listed).
  bool todasConDiho = true, conNombre = false, sinNombre = false;
  for (size_t i = 0; i < diasHoras.filas.size(); ++i) {
    if (!leidas[i].dia || !leidas[i].medias) continue;
    const FilaIntercambio& f = diasHoras.filas[i];
    todasConDiho = todasConDiho && interchange::FilaDelHorario(f.Texto("DIHO"));
    (RecortarTexto(f.Texto("TEXTODIA")).empty() ? sinNombre : conNombre) = true;
  }
  const bool porNombre = todasConDiho && conNombre && sinNombre;
  auto delHorario = [&](const FilaIntercambio& f) {
    return interchange::FilaDelHorario(f.Texto("DIHO")) && (!porNombre || !RecortarTexto(f.Texto("TEXTODIA")).empty());
  };
  // The first row of each period key in a day and frame, and of each slot.
  std::map<std::tuple<int, std::string, std::string>, size_t> conClave;
  std::map<Clave, size_t> deTramo;
  for (size_t i = 0; i < diasHoras.filas.size(); ++i) {
    const FilaIntercambio& f = diasHoras.filas[i];
    const auto [dia, medias] = leidas[i];
    if (!dia || !medias) continue;
    const Clave clave{*dia, *medias, f.Texto("MARCO")};
    // No export writes a slot twice: which row holds its times and its
    // period is not to be told (the first was taken, a copy placed before
    // the row sent its sessions out at the copy's time and period).
    if (const auto [otra, primera] = deTramo.try_emplace(clave, i); !primera)
      throw TablaDanada(interchange::kDIASHORAST,
                        platform::utf8ToCp1252("las filas " + std::to_string(otra->second + 1) + " y " +
                                               std::to_string(i + 1) + " dan el mismo tramo, la hora " +
                                               interchange::TextoHoraIntercambio(*medias) + " del día " +
                                               std::to_string(*dia) + " en el marco ") +
                            f.Texto("MARCO") +
                            platform::utf8ToCp1252(": no se sabe cuál de ellas da su hora y su clave de tramo."));
    if (delHorario(f)) {
      filas_.emplace(clave, &f);
      int& ultima = ultimaDelDia_.try_emplace({*dia, f.Texto("MARCO")}, *medias).first->second;
      ultima = std::max(ultima, *medias);
    } else
      fuera_.insert(clave);
    const std::string codigo = f.Texto("CODDIHO");
    if (codigo.empty()) continue;
    const auto [otra, primera] = conClave.try_emplace({*dia, f.Texto("MARCO"), codigo}, i);
    // An hour and its second half share their period; two hours may not.
    const int horaOtra = *leidas[otra->second].medias;
    if (!primera && horaOtra / 2 != *medias / 2)
      throw TablaDanada(interchange::kDIASHORAST,
                        platform::utf8ToCp1252("las filas " + std::to_string(otra->second + 1) + " y " +
                                               std::to_string(i + 1) + " dan la misma clave de tramo, ") +
                            codigo +
                            platform::utf8ToCp1252(", a dos horas del día " + std::to_string(*dia) +
                                                   " en el marco ") +
                            f.Texto("MARCO") +
                            platform::utf8ToCp1252(" (" + interchange::TextoHoraIntercambio(horaOtra) + " y " +
                                                   interchange::TextoHoraIntercambio(*medias) +
                                                   "): las sesiones de las dos horas irían al mismo tramo."));
  }
}

TramosPorDiaYHora::Clave TramosPorDiaYHora::ClaveDe(long long dia, int medias, std::string_view marco) const {
  return {dia, medias, interchange::TextoAlmacenado(marco, anchoMarco_)};
}

const FilaIntercambio* TramosPorDiaYHora::De(long long dia, int medias, std::string_view marco) const {
  const auto fila = filas_.find(ClaveDe(dia, medias, marco));
  return fila == filas_.end() ? nullptr : fila->second;
}

int TramosPorDiaYHora::UltimaDelDia(long long dia, std::string_view marco) const {
  const auto ultima = ultimaDelDia_.find({dia, interchange::TextoAlmacenado(marco, anchoMarco_)});
  return ultima == ultimaDelDia_.end() ? -1 : ultima->second;
}

bool TramosPorDiaYHora::FueraDelHorario(long long dia, int medias, std::string_view marco) const {
  return fuera_.count(ClaveDe(dia, medias, marco)) > 0;
}

TramosSesion TramosDeSesion(const TramosPorDiaYHora& tramos, const FilaIntercambio& sesion, std::string_view marco) {
  TramosSesion t;
  const std::optional<int> medias = interchange::MediasDeHora(sesion.Numero("HORA"));
  // A day of the week, whole (SesionesPorProfesor has refused fractions).
  const std::optional<long long> dia = interchange::NumeroEntero(sesion.Numero("DIA"), 1, 7);
  if (!medias || !dia) return t;
  auto fila = [&](int m) { return tramos.De(*dia, m, marco); };
  t.primero = t.ultimo = fila(*medias);
  t.fueraDelHorario = !t.primero && tramos.FueraDelHorario(*dia, *medias, marco);
  if (!t.primero) return t;
  // A whole number from 1, at most 2^53 (SesionesPorProfesor has refused
  // any other).
  const auto sesiones = static_cast<long long>(sesion.Numero("SESIONES"));
  const long long ultima = *medias + sesiones - 1;
  if (ultima > tramos.UltimaDelDia(*dia, marco))
    t.pasaDelDia = true;
  else if (ultima > *medias)
    if (const FilaIntercambio* f = fila(static_cast<int>(ultima))) t.ultimo = f;
  return t;
}

std::optional<MotivoOmision> FaltaEnTramos(const TramosSesion& tramos) {
  if (!tramos.primero) return tramos.fueraDelHorario ? MotivoOmision::FueraDelHorario : MotivoOmision::SinTramo;
  if (tramos.pasaDelDia) return MotivoOmision::PasaDelDia;
  if (tramos.primero->Texto("CODDIHO").empty()) return MotivoOmision::SinClave;
  return std::nullopt;
}

std::optional<MotivoOmision> FaltaEnClaves(const FilaIntercambio& sesion, std::string_view claveGrupo,
                                           std::string_view claveMateria, const IndiceFilas& nombresAsignaturas,
                                           const IndiceFilas& grupos) {
  if (RecortarTexto(claveGrupo).empty() && !RecortarTexto(sesion.Texto("CODGRUPO")).empty())
    return grupos.Primera({sesion.Texto("CODGRUPO")}) ? MotivoOmision::GrupoSinClave : MotivoOmision::GrupoDesconocido;
  if (RecortarTexto(claveMateria).empty()) {
    const FilaIntercambio* nombre = nombresAsignaturas.Primera({sesion.Texto("ASIG")});
    if (!nombre || !nombre->Logico("ESTAREA")) return MotivoOmision::MateriaSinClave;
  }
  return std::nullopt;
}

SesionOmitida Omitida(const FilaIntercambio& sesion, MotivoOmision motivo) {
  return {motivo,
          sesion.Texto("PROF"),
          sesion.Texto("ASIG"),
          sesion.Texto("CODGRUPO"),
          sesion.Texto("MARCO"),
          sesion.Numero("DIA"),
          sesion.Numero("HORA")};
}

std::string MensajeSesionesOmitidas(const std::vector<SesionOmitida>& omitidas) {
  std::string texto = platform::utf8ToCp1252(
      "Proceso finalizado con incidencias: " + std::to_string(omitidas.size()) +
      (omitidas.size() == 1 ? " sesión no se ha traspasado" : " sesiones no se han traspasado") +
      ". El archivo de resultado está incompleto.");
  for (size_t i = 0; i < omitidas.size() && i < kOmitidasListadas; ++i) {
    const auto& o = omitidas[i];
    const char* motivo = "";
    switch (o.motivo) {
      case MotivoOmision::SinTramo: motivo = ": su día y hora no están en DIASHORAST"; break;
      case MotivoOmision::FueraDelHorario:
        motivo = ": el horario exportado no tiene ese día o esa hora (su fila de DIASHORAST no tiene DIHO)";
        break;
      case MotivoOmision::SinClave: motivo = ": su tramo de DIASHORAST no tiene clave (CODDIHO)"; break;
      case MotivoOmision::SinHora: motivo = ": su tramo de DIASHORAST no tiene hora de inicio o de fin"; break;
      case MotivoOmision::PasaDelDia:
        motivo = ": su duración (SESIONES) pasa de la última hora de su día en DIASHORAST";
        break;
      case MotivoOmision::FinAntesDelInicio:
        motivo = ": su tramo de DIASHORAST no acaba después de empezar (HORAHASTA no es posterior a HORADESDE)";
        break;
      case MotivoOmision::SinProfesor: motivo = ": no tiene profesor"; break;
      case MotivoOmision::ProfesorDesconocido: motivo = ": su profesor no está en PROFT"; break;
      case MotivoOmision::ProfesorSinClave:
        motivo = ": su profesor no tiene clave de empleado (X_EMPLEADO de PROFT)";
        break;
      case MotivoOmision::GrupoSinClave: motivo = ": su grupo no tiene clave (CLAVE de GRUPOST)"; break;
      case MotivoOmision::GrupoDesconocido: motivo = ": su grupo no está en GRUPOST"; break;
      case MotivoOmision::MateriaSinClave:
        motivo = ": su asignatura no tiene clave de materia (ni en ASIGT ni en ASIGNOMT2)";
        break;
      case MotivoOmision::MateriaConVariasClaves:
        motivo = ": las líneas de su asignatura y su grupo en ASIGT tienen claves de materia distintas";
        break;
    }
    texto += "\r\n" +
             (o.profesor.empty() ? platform::utf8ToCp1252("Sin profesor") : "Profesor " + o.profesor) +
             ", asignatura " + o.asignatura + ", grupo " + o.grupo + platform::utf8ToCp1252(", día ") +
             NumeroTexto(o.dia) + ", hora " + NumeroTexto(o.hora) + ", marco " + o.marco +
             platform::utf8ToCp1252(motivo);
  }
  if (omitidas.size() > kOmitidasListadas)
    texto += "\r\n" + platform::utf8ToCp1252("... y " + std::to_string(omitidas.size() - kOmitidasListadas) +
                                             " más.");
  return texto;
}

pugi::xml_node AnadirElemento(pugi::xml_node padre, const char* nombre) { return padre.append_child(nombre); }

std::string RutaResultado(const std::string& archivoXML) {
  return platform::joinPath(platform::folderOf(archivoXML), "ResultadoVantel" + platform::fileNameOf(archivoXML));
}

FinConversion EjecutarImportacion(const std::string& archivoXML, const std::string& carpetaTablas,
                                  const Importacion& importacion) {
  DocumentoXML documento;
  std::string error;
  if (!documento.Cargar(archivoXML, &error)) {
    MostrarMensaje(MensajeNoLeido(archivoXML, error + "."));
    return FinConversion::Detenida;
  }
  if (importacion.comprobarArchivo) {
    try {
      importacion.comprobarArchivo(documento);
    } catch (const ErrorConversion&) {
      MostrarMensaje(MensajeNoLeido(archivoXML, shell::MotivoExcepcion(std::current_exception())));
      return FinConversion::Detenida;
    }
  }
  if (const auto falta = TablaQueFalta(carpetaTablas, importacion.tablas)) {
    MostrarMensaje(*falta);
    return FinConversion::Detenida;
  }
  if (importacion.revisar)
    if (const auto fin = importacion.revisar()) return *fin;
  std::vector<SesionOmitida> omitidas;
  bool escrito = false;
  {
    CursorEspera reloj;
    try {
      const TablasIntercambio tablas = LeerTablasNecesarias(carpetaTablas, importacion.tablas);
      omitidas = importacion.convertir(tablas, documento);
      escrito = documento.Guardar(RutaResultado(archivoXML), &error);
    } catch (const TablaDanada& danada) {
      error = MensajeTablaNoLeida(carpetaTablas, danada);
    } catch (const ErrorConversion&) {
      error = shell::TextoExcepcion(std::current_exception());
    } catch (const platform::DbfError&) {
      error = shell::TextoExcepcion(std::current_exception());
    }
  }
  if (!escrito) {
    MostrarMensaje(error);
    return FinConversion::Detenida;
  }
  if (!omitidas.empty()) {
    MostrarMensaje(MensajeSesionesOmitidas(omitidas));
    return FinConversion::Parcial;
  }
  return FinConversion::Finalizada;
}

}  // namespace converters
