#include "converters/sauce/sauce_exportar.h"

#include <cmath>

#include "converters/common/codigo_unico.h"
#include "converters/common/lineas_actividad.h"
#include "platform/core/codepage.h"

namespace converters::sauce {

using interchange::FilaIntercambio;
using interchange::TablaIntercambio;
using interchange::TablasIntercambio;

std::string RutaSauce(const char* seq) {
  return std::string("/SERVICIO/SALIDAS/listasal[@seq=\"") + seq + "\"]/listasal";
}

std::string CodigoTareaMateria(const std::string& nombre) {
  const std::string m = platform::cp1252ToUpper(nombre);
  std::string t = "156";
  if (m.find("GUARD") != std::string::npos) t = "281";
  if (m.find("BIBLIO") != std::string::npos) t = "286";
  return t;
}

namespace {

std::vector<EntradaXML> Entradas(const DocumentoXML& doc, const char* seq) {
  return doc.Entradas(RutaSauce(seq).c_str(), "salida");
}

// Minutes from midnight of "HH:MM": hours are the first two characters,
// minutes the characters from the fourth on.
long long MinutosDe(const std::string& hora) {
  return EnteroDe(Trozo(hora, 0, 2)) * 60 + EnteroDe(Trozo(hora, 3, std::string::npos));
}

std::string ConCero(const std::string& hora) { return hora.size() < 5 ? "0" + hora : hora; }

class ConversionSauce {
 public:
  explicit ConversionSauce(const DocumentoXML& doc)
      : doc_(doc), t_(TablasIntercambio::ParaImportacion(interchange::Variante::Sauce)) {}

  void TransformarMaterias(const char* seq, bool tareas);
  void TransformarMateriasCurso();
  void TransformarProfesores();
  void TransformarAulas();
  void TransformarCursosGrupos();
  void TransformarAsignaciones();
  bool TransformarJornadasIntervalos(const ElegirMarcos& elegir);

  TablasIntercambio& tablas() { return t_; }

 private:
  const DocumentoXML& doc_;
  TablasIntercambio t_;
  ListaCodigos codigosUsados_{false};
  ListaCodigos codigosLargos_{false};
};

// Steps 1 and 2: subjects, then tasks, with codes unique over both.
void ConversionSauce::TransformarMaterias(const char* seq, bool tareas) {
  TablaIntercambio& nomAsg = t_.Tabla(interchange::kASIGNOMT);
  for (const auto& e : Entradas(doc_, seq)) {
    if (e.valores.size() < 2) continue;
    const std::string& nombre = e.valor(1);
    const std::string& codigo = e.valor(2);
    if (codigosLargos_.Contiene(codigo)) continue;
    codigosLargos_.Anadir(codigo);
    const std::string corto = CodigoUnico(codigo.substr(0, 10), codigosUsados_, FormaCodigo::Sauce);
    FilaIntercambio& f = nomAsg.Anadir()
                             .Texto("COD", corto)
                             .Texto("CODLARGO", codigo)
                             .Texto("NOMBRE", nombre)
                             .Logico("ESTAREA", tareas);
    if (tareas) f.Texto("CODTAREA", e.valor(0));
  }
  if (tareas) {
    codigosUsados_.Vaciar();
    codigosLargos_.Vaciar();
  }
}

void ConversionSauce::TransformarMateriasCurso() {
  TablaIntercambio& nomAsg2 = t_.Tabla(interchange::kASIGNOMT2);
  // Subjects keep their course key, tasks the value kept as ALECTIVA.
  for (const auto& [seq, campo] : {std::pair{"MATERIAS", "CLAVECURSO"}, std::pair{"TAREAS", "ALECTIVA"}}) {
    for (const auto& e : Entradas(doc_, seq)) {
      if (e.valores.size() < 2) continue;
      nomAsg2.Anadir()
          .Texto("COD", e.valor(2).substr(0, 4))
          .Texto("CODLARGO", e.valor(2))
          .Texto("NOMBRE", e.valor(1))
          .Texto("MATERIA", e.valor(0))
          .Texto(campo, e.valor(3));
    }
  }
}

void ConversionSauce::TransformarProfesores() {
  TablaIntercambio& prof = t_.Tabla(interchange::kPROFT);
  ListaCodigos abreviaturas(false);
  for (const auto& e : Entradas(doc_, "PROFESORES")) {
    if (e.valores.size() < 2) continue;
    const std::string abrev = CodigoUnico(e.valor(3).substr(0, 10), abreviaturas, FormaCodigo::Sauce);
    prof.Anadir()
        .Texto("ABREV", abrev)
        .Texto("NOMBRE", e.valor(2))
        .Texto("X_EMPLEADO", e.valor(0))
        .Texto("F_TOMAPOS", e.valor(1));
  }
}

void ConversionSauce::TransformarAulas() {
  TablaIntercambio& aulas = t_.Tabla(interchange::kAULAT);
  ListaCodigos abreviaturas(false);
  for (const auto& e : Entradas(doc_, "AULAS")) {
    if (e.valores.size() < 2) continue;
    const std::string abrev =
        CodigoUnico(RecortarTexto(e.valor(2).substr(0, 10)), abreviaturas, FormaCodigo::Sauce);
    aulas.Anadir().Texto("ABREV", abrev).Texto("NOMBRE", e.valor(1)).Texto("DEPCENTRO", e.valor(0));
  }
}

void ConversionSauce::TransformarCursosGrupos() {
  TablaIntercambio& cursos = t_.Tabla(interchange::kCURSOST);
  for (const auto& e : Entradas(doc_, "CURSOS")) {
    if (e.valores.size() < 2) continue;
    cursos.Anadir()
        .Texto("CLAVE", e.valor(0))
        .Texto("NIVEL", e.valor(3).empty() ? std::string("NIV") : e.valor(3))
        .Texto("CURSO", e.valor(4))
        .Texto("DESCRICUR", e.valor(1));
  }
  TablaIntercambio& grupos = t_.Tabla(interchange::kGRUPOST);
  ListaCodigos abreviaturas(false);
  for (const auto& e : Entradas(doc_, "GRUPOS")) {
    if (e.valores.size() < 2) continue;
    const std::string& clave = e.valor(0);
    const std::string& nombre = e.valor(1);
    const std::string& claveCurso = e.valor(2);
    std::string nivel, curso, descricur;
    if (const FilaIntercambio* c = cursos.Buscar("CLAVE", claveCurso)) {
      nivel = c->Texto("NIVEL");
      curso = c->Texto("CURSO");
      descricur = c->Texto("DESCRICUR");
    }
    const std::string letra = nombre.empty() ? std::string() : nombre.substr(nombre.size() - 1);
    const std::string abrev =
        CodigoUnico(RecortarTexto(nombre.substr(0, 10)), abreviaturas, FormaCodigo::Sauce);
    grupos.Anadir()
        .Texto("ABREV", abrev)
        .Texto("NIVEL", nivel)
        .Texto("CURSO", curso)
        .Texto("GRUPO", letra)
        .Texto("DESCRIP", "(" + clave + ") " + descricur)
        .Texto("MARCO", "0")
        .Texto("CLAVE", clave)
        .Texto("CLAVECURSO", claveCurso);
  }
}

void ConversionSauce::TransformarAsignaciones() {
  const TablaIntercambio& nomAsg = t_.Tabla(interchange::kASIGNOMT);
  for (const auto& e : Entradas(doc_, "MATERIAS")) {
    if (e.valores.size() < 2) continue;
    LineaActividad linea;
    linea.clave = e.valor(0);
    linea.nombre = e.valor(1);
    linea.asignatura = e.valor(2);
    linea.claveCurso = e.valor(3);
    // Empty minutes count as one hour.
    linea.minutos = e.valor(4).empty() ? 60 : EnteroDe(e.valor(4));
    const FilaIntercambio* tarea = nomAsg.Buscar("CODTAREA", CodigoTareaMateria(linea.nombre));
    if (tarea) linea.tarea = tarea->Texto("COD");
    AnadirLineasActividad(t_, linea);
  }
}

bool ConversionSauce::TransformarJornadasIntervalos(const ElegirMarcos& elegir) {
  const auto jornadas = Entradas(doc_, "JORNADAS");
  if (jornadas.empty())
    throw ErrorConversion(platform::utf8ToCp1252(
        "El archivo XML no tiene ninguna jornada: no se pueden recoger los intervalos horarios."));
  std::string marcos;
  if (jornadas.size() < 2) {
    marcos = jornadas[0].valor(0).substr(0, 20);
  } else {
    const auto elegidos = elegir ? elegir() : std::nullopt;
    if (!elegidos) return false;
    marcos = elegidos->claves.substr(0, 20);
  }
  std::string k1, k2;
  if (marcos.size() == 20) {
    k1 = RecortarTexto(marcos.substr(0, 10));
    k2 = RecortarTexto(marcos.substr(10, 10));
  } else {
    k1 = RecortarTexto(marcos.substr(0, 10));
  }

  TablaIntercambio& tramos = t_.Tabla(interchange::kDIASHORAST);
  const std::string ruta = RutaSauce("INTERVALOS");
  for (const auto& e : doc_.EntradasPorNombre(ruta.c_str(), "salida", "dato")) {
    auto valor = [&e](const char* nombre) {
      auto it = e.find(nombre);
      return it == e.end() ? std::string() : it->second;
    };
    const std::string orden = valor("ORDEN");
    const std::string desde = ConCero(valor("INICIO"));
    const std::string hasta = ConCero(valor("FIN"));
    const long long minutos = MinutosDe(hasta) - MinutosDe(desde);
    for (int d = 1; d <= 7; ++d) {
      tramos.Anadir()
          .Texto("DIHO", std::to_string(d) + orden)
          .Texto("DIA", std::to_string(d))
          .Texto("HORA", orden)
          .Texto("TEXTOHOR", valor("NOMBRE"))
          .Texto("CODDIHO", valor("CODIGO_SAUCE"))
          .Texto("HORADESDE", desde)
          .Texto("HORAHASTA", hasta)
          .Texto("MINUTOS", std::to_string(minutos))
          .Texto("MARCOXML", valor("CLAVE_JORNADA").substr(0, 10));
    }
  }

  // The chosen frames' slots numbered 1, 2, 3... per day in ORDEN order.
  auto renumerar = [&tramos](const std::string& marco) {
    const std::string marcoGuardado = interchange::TextoAlmacenado(marco, 10);
    for (int d = 1; d <= 7; ++d) {
      int h = 1;
      for (int k = 1; k <= 40; ++k) {
        const std::string diho = std::to_string(d) + std::to_string(k);
        for (auto& f : tramos.filas) {
          if (f.Texto("DIHO") == diho && f.Texto("MARCOXML") == marcoGuardado) {
            f.Texto("DIHO", std::to_string(d) + std::to_string(h)).Texto("HORA", std::to_string(h));
            ++h;
            break;
          }
        }
      }
    }
  };
  renumerar(k1);
  if (!k2.empty()) renumerar(k2);

  // The frame that starts earlier on the first day is the morning frame "0".
  auto inicio = [&tramos](const std::string& marco, long long siNo) {
    for (const auto& f : tramos.filas)
      if (f.Texto("DIHO") == "11" && f.Texto("MARCOXML") == marco) {
        const std::string h = f.Texto("HORADESDE");
        return EnteroDe(Trozo(h, 0, 2)) * 60 + EnteroDe(Trozo(h, 3, 2));
      }
    return siNo;
  };
  const long long s1 = inicio(k1, 0);
  const long long s2 = k2.empty() ? 1440 : inicio(k2, 1440);
  const std::string marco1 = s2 >= s1 ? "0" : "1";
  const std::string marco2 = s2 >= s1 ? "1" : "0";
  for (auto& f : tramos.filas) {
    if (f.Texto("MARCOXML") == k1)
      f.Texto("MARCO", marco1);
    else if (!k2.empty() && f.Texto("MARCOXML") == k2)
      f.Texto("MARCO", marco2);
  }
  return true;
}

}  // namespace

std::optional<TablasIntercambio> ConvertirSauce(const DocumentoXML& documento,
                                                const ElegirMarcos& elegirMarcos) {
  ConversionSauce c(documento);
  c.TransformarMaterias("MATERIAS", false);
  c.TransformarMaterias("TAREAS", true);
  c.TransformarMateriasCurso();
  c.TransformarProfesores();
  c.TransformarAulas();
  c.TransformarCursosGrupos();
  c.TransformarAsignaciones();
  if (!c.TransformarJornadasIntervalos(elegirMarcos)) return std::nullopt;
  return std::move(c.tablas());
}

}  // namespace converters::sauce
