#include "converters/yedra/yedra_exportar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "converters/common/codigo_unico.h"
#include "converters/common/lineas_actividad.h"
#include "interchange/exchange_tables_dbf.h"
#include "platform/core/codepage.h"

namespace converters::yedra {

using interchange::FilaIntercambio;
using interchange::TablaIntercambio;
using interchange::TablasIntercambio;

std::vector<NivelCan> LeerNiveles(const std::string& carpeta) {
  std::vector<NivelCan> niveles;
  const auto tabla = interchange::LeerTablaIntercambio(carpeta, "NIVELCAN");
  if (!tabla) return niveles;
  const int campo = tabla->definicion->PosicionCampo("X_OFERTAMATRIG");
  if (campo < 0) return niveles;
  // Another writer may keep the key as text.
  const bool texto =
      tabla->definicion->campos[static_cast<size_t>(campo)].tipo == interchange::TipoCampo::Caracter;
  for (const auto& f : tabla->filas) {
    long long clave = 0;
    if (texto) {
      try {
        clave = EnteroDe(f.Texto("X_OFERTAMATRIG"));
      } catch (const ErrorConversion&) {
        continue;
      }
    } else {
      if (f.Vacio("X_OFERTAMATRIG")) continue;
      clave = std::llround(f.Numero("X_OFERTAMATRIG"));
    }
    niveles.push_back({clave, f.Texto("NIVEL_ABREV"), f.Texto("NIVEL")});
  }
  return niveles;
}

std::string RutaYedra(const char* seq) {
  return std::string("/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"") + seq + "\"]/grupo_datos";
}

namespace {

std::vector<EntradaXML> Entradas(const DocumentoXML& doc, const char* seq) {
  return doc.Entradas(RutaYedra(seq).c_str(), "dato");
}

std::string Mayusculas(std::string_view s) { return platform::cp1252ToUpper(s); }

// "HH:MM" of minutes from midnight, each part with at least two digits.
std::string HoraMinutos(long long minutos) {
  char texto[48];
  std::snprintf(texto, sizeof texto, "%02lld:%02lld", minutos / 60, minutos % 60);
  return texto;
}

class ConversionYedra {
 public:
  ConversionYedra(const DocumentoXML& doc, const std::vector<NivelCan>& niveles)
      : doc_(doc), niveles_(niveles), t_(TablasIntercambio::ParaImportacion(interchange::Variante::Yedra)) {}

  void TransformarMaterias();
  void TransformarActividades();
  void TransformarEmpleados();
  void TransformarDependencias();
  void TransformarCursosUnidades();
  void TransformarAsignaciones();
  bool TransformarJornadasTramos(const ElegirMarcos& elegir);

  TablasIntercambio& tablas() { return t_; }

 private:
  const DocumentoXML& doc_;
  const std::vector<NivelCan>& niveles_;
  TablasIntercambio t_;
  ListaCodigos codigosUsados_{true};
  ListaCodigos codigosLargos_{true};
  ListaCodigos nombresMaterias_{true};
  ListaCodigos codigosYNombres_{true};
  bool hayTarea513_ = false;
};

void ConversionYedra::TransformarMaterias() {
  TablaIntercambio& nomAsg = t_.Tabla(interchange::kASIGNOMT);
  TablaIntercambio& nomAsg2 = t_.Tabla(interchange::kASIGNOMT2);
  for (const auto& e : Entradas(doc_, "MATERIAS")) {
    if (e.valores.size() < 2) continue;
    const std::string& oferta = e.valor(0);
    const std::string& clave = e.valor(1);
    const std::string& nombre = e.valor(2);
    std::string codigo = e.valor(3);
    if (codigo.empty()) codigo = nombre.substr(0, 10);
    const std::string largo = codigo;
    const std::string corto = codigo.substr(0, 10);

    if (nombresMaterias_.Contiene(Mayusculas(nombre)) && codigosLargos_.Contiene(largo) &&
        codigosYNombres_.Contiene(largo + nombre)) {
      // The same subject in another offer: one more key row under its code.
      bool yaEsta = false;
      for (const auto& f : nomAsg2.filas)
        if (f.Texto("MATERIA") == interchange::TextoAlmacenado(clave, 20) &&
            f.Texto("OFERTAMATRI") == interchange::TextoAlmacenado(oferta, 20)) {
          yaEsta = true;
          break;
        }
      if (yaEsta) continue;
      const FilaIntercambio* previa = nullptr;
      for (const auto& f : nomAsg.filas)
        if (f.Texto("CODLARGO") == interchange::TextoAlmacenado(largo, 10) &&
            f.Texto("NOMBRE") == interchange::TextoAlmacenado(nombre.substr(0, 80), 80)) {
          previa = &f;
          break;
        }
      if (previa) {
        const std::string cod = previa->Texto("COD");
        nomAsg2.Anadir()
            .Texto("COD", cod)
            .Texto("CODLARGO", largo)
            .Texto("NOMBRE", nombre)
            .Texto("MATERIA", clave)
            .Texto("OFERTAMATRI", oferta)
            .Logico("ESTAREA", false);
      }
      continue;
    }
    nombresMaterias_.Anadir(Mayusculas(nombre));
    codigosLargos_.Anadir(largo);
    codigosYNombres_.Anadir(largo + nombre);
    const std::string unico = CodigoUnico(corto, codigosUsados_, FormaCodigo::Yedra);
    nomAsg.Anadir()
        .Texto("COD", unico)
        .Texto("CODLARGO", largo)
        .Texto("NOMBRE", nombre)
        .Logico("ESTAREA", false);
    nomAsg2.Anadir()
        .Texto("COD", unico)
        .Texto("CODLARGO", largo)
        .Texto("NOMBRE", nombre)
        .Texto("MATERIA", clave)
        .Texto("OFERTAMATRI", oferta)
        .Logico("ESTAREA", false);
  }
}

void ConversionYedra::TransformarActividades() {
  hayTarea513_ = false;
  TablaIntercambio& nomAsg = t_.Tabla(interchange::kASIGNOMT);
  for (const auto& e : Entradas(doc_, "ACTIVIDADES")) {
    if (e.valores.size() < 2) continue;
    const std::string& codigo = e.valor(1);
    const std::string& nombre = e.valor(2);
    nomAsg.Anadir()
        .Texto("COD", codigo)
        .Texto("CODLARGO", nombre.substr(0, 10))
        .Texto("NOMBRE", nombre)
        .Texto("CODTAREA", codigo)
        .Logico("ESTAREA", true);
    if (codigo == "513") hayTarea513_ = true;
  }
  codigosUsados_.Vaciar();
  codigosLargos_.Vaciar();
  nombresMaterias_.Vaciar();
  codigosYNombres_.Vaciar();
}

void ConversionYedra::TransformarEmpleados() {
  TablaIntercambio& prof = t_.Tabla(interchange::kPROFT);
  ListaCodigos abreviaturas(false);
  for (const auto& e : Entradas(doc_, "EMPLEADOS")) {
    if (e.valores.size() < 2) continue;
    const std::string nombre = e.valor(3) + " " + e.valor(4) + ", " + e.valor(5);
    std::string abrev;
    for (size_t i = 3; i <= 5; ++i) abrev += e.crudo(i).substr(0, 1);
    if (!e.valor(6).empty()) abrev = e.valor(6);
    // Unique as stored: the field keeps 10 characters.
    abrev = CodigoUnico(interchange::TextoAlmacenado(abrev, 10), abreviaturas, FormaCodigo::Yedra);
    prof.Anadir()
        .Texto("ABREV", abrev)
        .Texto("NOMBRE", nombre)
        .Texto("DEPART", e.valor(2))
        .Texto("X_EMPLEADO", e.valor(0))
        .Texto("F_TOMAPOS", e.valor(1));
  }
}

void ConversionYedra::TransformarDependencias() {
  TablaIntercambio& aulas = t_.Tabla(interchange::kAULAT);
  ListaCodigos abreviaturas(false);
  for (const auto& e : Entradas(doc_, "DEPENDENCIAS")) {
    if (e.valores.size() < 2) continue;
    std::string abrev = e.valor(0);
    if (abrev.empty()) abrev = e.valor(1).substr(0, 10);
    abrev = CodigoUnico(abrev, abreviaturas, FormaCodigo::Yedra);
    aulas.Anadir().Texto("ABREV", abrev).Texto("NOMBRE", e.valor(1));
  }
}

void ConversionYedra::TransformarCursosUnidades() {
  TablaIntercambio& cursos = t_.Tabla(interchange::kCURSOST);
  for (const auto& e : Entradas(doc_, "CURSOS_DEL_CENTRO")) {
    if (e.valores.size() < 2) continue;
    const std::string& clave = e.valor(0);
    const std::string& nombre = e.valor(1);
    const long long numero = EnteroDe(clave);
    std::string nivel = "Niv";
    std::string descripcion = nombre;
    for (const auto& n : niveles_)
      if (n.clave == numero) {
        if (!n.abrev.empty()) nivel = n.abrev;
        descripcion = nombre + " (" + n.nombre + ")";
        break;
      }
    const std::string curso = nombre.substr(0, 1);
    cursos.Anadir()
        .Texto("CLAVE", clave)
        .Texto("NIVEL", nivel)
        .Texto("CURSO", curso)
        .Texto("ESTUD", descripcion)
        .Texto("ABREV", nivel.substr(0, 1) + curso);
  }

  TablaIntercambio& grupos = t_.Tabla(interchange::kGRUPOST);
  ListaCodigos abreviaturas(false);
  for (const auto& e : Entradas(doc_, "UNIDADES")) {
    if (e.valores.size() < 2) continue;
    const std::string& clave = e.valor(0);
    const std::string& nombre = e.valor(1);
    const std::string& claveCurso = e.valor(2);
    std::string nivel, curso, estud;
    for (const auto& c : cursos.filas)
      if (c.Texto("CLAVE") == interchange::TextoAlmacenado(claveCurso, 10)) {
        nivel = c.Texto("NIVEL");
        curso = c.Texto("CURSO");
        estud = c.Texto("ESTUD");
        break;
      }
    const std::string letra = nombre.empty() ? std::string() : nombre.substr(nombre.size() - 1);
    std::string abrev;
    for (char c : nombre)
      if (c != ' ' && abrev.size() < 10) abrev += c;
    abrev = CodigoUnico(RecortarTexto(abrev), abreviaturas, FormaCodigo::Yedra);
    const std::string descrip = "(" + nombre + ") " +
                                (!estud.empty() ? estud : " " + nivel + " " + curso + " " + letra);
    grupos.Anadir()
        .Texto("ABREV", abrev)
        .Texto("NIVEL", nivel)
        .Texto("CURSO", curso)
        .Texto("GRUPO", letra)
        .Texto("CLAVE", clave)
        .Texto("CLAVECURSO", claveCurso)
        .Texto("DESCRIP", descrip);
  }
}

void ConversionYedra::TransformarAsignaciones() {
  const TablaIntercambio& nomAsg = t_.Tabla(interchange::kASIGNOMT);
  for (const auto& e : Entradas(doc_, "MATERIAS")) {
    if (e.valores.size() < 2) continue;
    LineaActividad linea;
    linea.claveCurso = e.valor(0);
    linea.clave = e.valor(1);
    linea.nombre = e.valor(2);
    // The subject is the first row of the same name, in capitals.
    const std::string buscado = Mayusculas(RecortarTexto(linea.nombre.substr(0, 80)));
    const FilaIntercambio* materia = nullptr;
    for (const auto& f : nomAsg.filas)
      if (Mayusculas(RecortarTexto(f.Texto("NOMBRE"))) == buscado) {
        materia = &f;
        break;
      }
    if (!materia) continue;
    linea.asignatura = materia->Texto("COD");
    // Empty minutes count as four hours.
    linea.minutos = EnteroDe(e.valor(4).empty() ? std::string("240") : e.valor(4));
    linea.tarea = hayTarea513_ ? "513" : "";
    AnadirLineasActividad(t_, linea);
  }
}

bool ConversionYedra::TransformarJornadasTramos(const ElegirMarcos& elegir) {
  const auto jornadas = Entradas(doc_, "JORNADAS_ESCOLARES");
  if (jornadas.empty())
    throw ErrorConversion(platform::utf8ToCp1252(
        "El archivo XML no tiene ninguna jornada escolar: no se pueden recoger los tramos horarios."));
  std::string marcos;
  long long numMarcos = 1;
  if (jornadas.size() < 2) {
    marcos = jornadas[0].valor(0);
  } else {
    const auto elegidos = elegir ? elegir() : std::nullopt;
    if (!elegidos) return false;
    marcos = elegidos->claves;
    numMarcos = elegidos->listados;
  }
  std::string j[5];
  if (marcos.size() < 11) {
    j[0] = RecortarTexto(marcos.substr(0, 10));
    numMarcos = 1;
  } else {
    for (size_t i = 0; i < 5; ++i) j[i] = RecortarTexto(Trozo(marcos, i * 10, 10));
  }
  if (numMarcos < 1) numMarcos = 1;

  // DIASHORAST2: the chosen frames' slots, the day being the frame's turn.
  TablaIntercambio& tramos2 = t_.Tabla(interchange::kDIASHORAST2);
  long long dia = 1;
  for (const auto& e : Entradas(doc_, "TRAMOS_HORARIOS")) {
    if (e.valores.size() < 2) continue;
    const std::string marco = e.valor(4).substr(0, 10);
    if (std::find(std::begin(j), std::end(j), marco) != std::end(j)) {
      const long long desde = EnteroDe(e.valor(2));
      const long long hasta = EnteroDe(e.valor(3));
      tramos2.Anadir()
          .Texto("DIA", std::to_string(dia))
          .Texto("TEXTOHOR", e.valor(1))
          .Texto("CODDIHO", e.valor(0))
          .Texto("HORADESDE", HoraMinutos(desde))
          .Texto("HORAHASTA", HoraMinutos(hasta))
          .Texto("MINUTOS", std::to_string(hasta - desde))
          .Texto("MARCOXML", marco)
          .Numero("ORDEN", static_cast<double>(desde));
    }
    dia = dia == numMarcos ? 1 : dia + 1;
  }
  std::vector<const FilaIntercambio*> orden;
  for (const auto& f : tramos2.filas) orden.push_back(&f);
  std::stable_sort(orden.begin(), orden.end(), [](const FilaIntercambio* a, const FilaIntercambio* b) {
    return a->Numero("ORDEN") < b->Numero("ORDEN");
  });

  TablaIntercambio& tramos = t_.Tabla(interchange::kDIASHORAST);
  auto anadir = [&](const FilaIntercambio& f, const std::string& d, long long s) {
    tramos.Anadir()
        .Texto("DIHO", d + std::to_string(s))
        .Texto("DIA", d)
        .Texto("HORA", std::to_string(s))
        .Texto("TEXTOHOR", f.Texto("TEXTOHOR"))
        .Texto("CODDIHO", f.Texto("CODDIHO"))
        .Texto("HORADESDE", f.Texto("HORADESDE"))
        .Texto("HORAHASTA", f.Texto("HORAHASTA"))
        .Texto("MINUTOS", f.Texto("MINUTOS"))
        .Texto("MARCOXML", f.Texto("MARCOXML"))
        .Texto("MARCO", "0");
  };
  if (numMarcos < 2) {
    long long s = 0;
    for (const auto* f : orden) {
      ++s;
      for (int d = 1; d <= 7; ++d) anadir(*f, std::to_string(d), s);
    }
  } else if (!orden.empty()) {
    long long s = 1;
    double inicio = orden.front()->Numero("ORDEN");
    for (const auto* f : orden) {
      if (f->Numero("ORDEN") > inicio) {
        ++s;
        inicio = f->Numero("ORDEN");
      }
      anadir(*f, f->Texto("DIA"), s);
    }
  }

  TablaIntercambio& periodos = t_.Tabla(interchange::kPERIODOS);
  for (const auto& e : jornadas) {
    if (e.valores.size() < 2 || e.valor(0) != j[0]) continue;
    periodos.Anadir()
        .Texto("CJORNADA", e.valor(0))
        .Texto("JORNADA", e.valor(1))
        .Texto("FECINI", e.valor(2))
        .Texto("FECFIN", e.valor(3));
  }
  return true;
}

}  // namespace

std::optional<TablasIntercambio> ConvertirYedra(const DocumentoXML& documento,
                                                const std::vector<NivelCan>& niveles,
                                                const ElegirMarcos& elegirMarcos) {
  ConversionYedra c(documento, niveles);
  c.TransformarMaterias();
  c.TransformarActividades();
  c.TransformarEmpleados();
  c.TransformarDependencias();
  c.TransformarCursosUnidades();
  c.TransformarAsignaciones();
  if (!c.TransformarJornadasTramos(elegirMarcos)) return std::nullopt;
  return std::move(c.tablas());
}

}  // namespace converters::yedra
