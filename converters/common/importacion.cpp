#include "converters/common/importacion.h"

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
  return platform::utf8ToCp1252(!tabla.mensajeSiFalta.empty() ? tabla.mensajeSiFalta
                                                               : "No se encuentra la tabla de intercambio " +
                                                                     tabla.nombre + ".DBF en " + carpeta + ".");
}

}  // namespace

std::optional<std::string> TablaQueFalta(const std::string& carpeta, const std::vector<TablaNecesaria>& tablas) {
  for (const auto& t : tablas)
    if (!platform::findExistingNoCase(carpeta, t.nombre + ".DBF")) return MensajeFalta(t, carpeta);
  return std::nullopt;
}

TablasIntercambio LeerTablasNecesarias(const std::string& carpeta, const std::vector<TablaNecesaria>& tablas) {
  TablasIntercambio leidas;
  for (const auto& t : tablas) {
    auto tabla = interchange::LeerTablaIntercambio(carpeta, t.nombre);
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

SesionesPorProfesor::SesionesPorProfesor(const TablaIntercambio& soluc, const TablaIntercambio& proft) {
  for (const auto& p : proft.filas) sesiones_.try_emplace(AbreviaturaProfesor(p.Texto("ABREV")));
  for (const auto& f : soluc.filas) {
    if (std::llround(f.Numero("DIA")) == 0) continue;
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
  for (const auto& f : diasHoras.filas) {
    const std::optional<int> dia = DiaDeLaSemana(f.Texto("DIA"));
    const std::optional<int> medias = interchange::MediasDeTextoHora(f.Texto("HORA"));
    if (dia && medias) filas_.try_emplace({*dia, *medias, f.Texto("MARCO")}, &f);
  }
}

const FilaIntercambio* TramosPorDiaYHora::De(long long dia, int medias, std::string_view marco) const {
  const auto fila = filas_.find({dia, medias, interchange::TextoAlmacenado(marco, anchoMarco_)});
  return fila == filas_.end() ? nullptr : fila->second;
}

TramosSesion TramosDeSesion(const TramosPorDiaYHora& tramos, const FilaIntercambio& sesion, std::string_view marco) {
  TramosSesion t;
  const std::optional<int> medias = interchange::MediasDeHora(sesion.Numero("HORA"));
  if (!medias) return t;
  const long long dia = std::llround(sesion.Numero("DIA"));
  auto fila = [&](int m) { return tramos.De(dia, m, marco); };
  t.primero = t.ultimo = fila(*medias);
  const double sesiones = sesion.Numero("SESIONES");
  if (t.primero && sesiones >= 1.5 && sesiones < interchange::kMaxMediasDia + 1) {
    const long long ultima = *medias + std::llround(sesiones) - 1;
    if (ultima <= interchange::kMaxMediasDia)
      if (const FilaIntercambio* f = fila(static_cast<int>(ultima))) t.ultimo = f;
  }
  return t;
}

std::optional<MotivoOmision> FaltaEnTramos(const TramosSesion& tramos) {
  if (!tramos.primero) return MotivoOmision::SinTramo;
  if (tramos.primero->Texto("CODDIHO").empty()) return MotivoOmision::SinClave;
  return std::nullopt;
}

std::optional<MotivoOmision> FaltaEnClaves(const FilaIntercambio& sesion, std::string_view claveGrupo,
                                           std::string_view claveMateria, const IndiceFilas& nombresAsignaturas) {
  if (RecortarTexto(claveGrupo).empty() && !RecortarTexto(sesion.Texto("CODGRUPO")).empty())
    return MotivoOmision::GrupoSinClave;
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
          static_cast<int>(std::llround(sesion.Numero("DIA"))),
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
      case MotivoOmision::SinClave: motivo = ": su tramo de DIASHORAST no tiene clave (CODDIHO)"; break;
      case MotivoOmision::SinHora: motivo = ": su tramo de DIASHORAST no tiene hora de inicio o de fin"; break;
      case MotivoOmision::SinProfesor: motivo = ": no tiene profesor"; break;
      case MotivoOmision::ProfesorDesconocido: motivo = ": su profesor no está en PROFT"; break;
      case MotivoOmision::ProfesorSinClave:
        motivo = ": su profesor no tiene clave de empleado (X_EMPLEADO de PROFT)";
        break;
      case MotivoOmision::GrupoSinClave: motivo = ": su grupo no tiene clave (CLAVE de GRUPOST)"; break;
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
             std::to_string(o.dia) + ", hora " + NumeroTexto(o.hora) + ", marco " + o.marco +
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
