/*
 * Holds the fixed field lists of the exchange tables for both variants and the in-memory rows
 * built over them. Each variant's definitions are built once into a function-local static vector,
 * so the pointers that DefinicionIntercambio, ParaImportacion and every row keep stay valid for
 * the program's life. Rows store values by field position, and every access by name goes through a
 * case-insensitive scan of the definition. Text put in a character field is trimmed and cut to its
 * width, so Buscar compares against the stored form. Free functions convert the tables' hour
 * numbers and texts to and from half hours counted from the day's start.
 */
#include "interchange/exchange_tables.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/codepage.h"
#include "platform/core/numbers.h"

namespace interchange {

namespace {

// Only character fields carry a width; the other three builders leave it 0, which AnchoCampo then
// reports.
CampoIntercambio C(const char* nombre, int ancho) { return {nombre, TipoCampo::Caracter, ancho}; }
CampoIntercambio L(const char* nombre) { return {nombre, TipoCampo::Logico, 0}; }
CampoIntercambio I(const char* nombre) { return {nombre, TipoCampo::Entero, 0}; }
CampoIntercambio F(const char* nombre) { return {nombre, TipoCampo::Flotante, 0}; }

// Compared a byte at a time, without copying: every value a row reads or
// sets by its field's name asks this of the fields before it.
bool MismoNombre(std::string_view a, std::string_view b) {
  // Different lengths can never match, so the byte loop only runs on equal sizes.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (platform::cp1252ToUpper(static_cast<unsigned char>(a[i])) !=
        platform::cp1252ToUpper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A fresh vector each call, so the Yedra variant can append ORDEN for DIASHORAST2 without touching
// DIASHORAST.
std::vector<CampoIntercambio> CamposDiasHoras() {
  return {C("DIHO", 10),     C("CODDIHO", 10),  C("DIA", 20),       C("TEXTODIA", 20),
          C("HORA", 8),      C("TEXTOHOR", 15), C("HORADESDE", 8),  C("HORAHASTA", 8),
          C("MINUTOS", 8),   C("MARCO", 1),     C("MARCOXML", 10)};
}

// Teachers and rooms are the same in both variants.
DefinicionTabla DefinicionProfesores() {
  return {kPROFT,
          {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), I("DNI"), C("X_EMPLEADO", 10),
           C("F_TOMAPOS", 10)},
          {}};
}

DefinicionTabla DefinicionAulas() {
  return {kAULAT,
          {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1), I("MAXALUM"), C("DEPCENTRO", 10)},
          {}};
}

std::vector<DefinicionTabla> DefinicionesYedra() {
  std::vector<DefinicionTabla> t;
  t.push_back({kASIGNOMT,
               {C("COD", 10), C("CODLARGO", 10), C("NOMBRE", 80), C("CODTAREA", 12), L("ESTAREA")},
               {}});
  t.push_back({kASIGNOMT2,
               {C("COD", 10), C("CODLARGO", 10), C("NOMBRE", 80), C("MATERIA", 20),
                C("OFERTAMATRI", 20), C("CODTAREA", 12), L("ESTAREA")},
               {}});
  t.push_back(DefinicionProfesores());
  t.push_back(DefinicionAulas());
  t.push_back({kCURSOST,
               {C("ABREV", 3), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("CLAVE", 10),
                C("ESTUD", 80)},
               {}});
  t.push_back({kGRUPOST,
               {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2),
                C("CLAVE", 10), C("CLAVECURSO", 10), C("DESCRIP", 80)},
               {}});
  t.push_back({kASIGT,
               {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10), C("TURNO", 10),
                C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2), F("HORAS"), C("SESIONES", 20),
                C("NCONEX", 4), C("CLAVE", 10), C("CLAVECURSO", 10), C("CTAREA", 10)},
               {}});
  t.push_back({kDIASHORAST, CamposDiasHoras(), {}});
  auto campos2 = CamposDiasHoras();
  campos2.push_back(I("ORDEN"));
  // The only definition with an index tag: DIASHORAST2 is indexed on the ORDEN field appended just
  // above.
  t.push_back({kDIASHORAST2, campos2, "ORDEN"});
  t.push_back({kPERIODOS,
               {C("CJORNADA", 10), C("JORNADA", 40), C("FECINI", 10), C("FECFIN", 10)},
               {}});
  return t;
}

// Sauce has no DIASHORAST2 or PERIODOS, so DefinicionIntercambio gives nullptr for them in this
// variant.
std::vector<DefinicionTabla> DefinicionesSauce() {
  std::vector<DefinicionTabla> t;
  t.push_back({kASIGNOMT,
               {C("COD", 10), C("CODLARGO", 10), C("NOMBRE", 80), C("MATERIA", 8),
                C("CODTAREA", 10), L("ESTAREA")},
               {}});
  t.push_back({kASIGNOMT2,
               {C("COD", 10), C("CODLARGO", 10), C("NOMBRE", 40), C("MATERIA", 8),
                C("CLAVECURSO", 12), C("ALECTIVA", 1)},
               {}});
  t.push_back(DefinicionProfesores());
  t.push_back(DefinicionAulas());
  t.push_back({kCURSOST,
               {C("ABREV", 3), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("CLAVE", 12),
                C("DESCRICUR", 80)},
               {}});
  t.push_back({kGRUPOST,
               {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2),
                C("DESCRIP", 80), C("MARCO", 1), C("CLAVE", 10), C("CLAVECURSO", 12)},
               {}});
  t.push_back({kASIGT,
               {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10), C("TURNO", 1),
                C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 2), F("HORAS"), C("SESIONES", 20),
                C("NCONEX", 4), C("CLAVE", 10), C("CLAVECURSO", 12), C("CTAREA", 10)},
               {}});
  t.push_back({kDIASHORAST, CamposDiasHoras(), {}});
  return t;
}

// SOLUC is shared by both variants and built once on first use.
const DefinicionTabla& DefinicionSoluc() {
  static const DefinicionTabla soluc{
      kSOLUC,
      {C("ASIG", 10), C("PROF", 10), C("CODGRUPO", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3),
       C("GRUPO", 1), C("AULA", 10), C("TAREA", 10), I("DIA"), F("HORA"), F("SESIONES"),
       C("NALUM", 4), C("MARCO", 1)},
      {}};
  return soluc;
}

const std::vector<DefinicionTabla>& Definiciones(Variante variante) {
  // These vectors must never change after construction: tables and rows hold raw pointers to their
  // elements.
  static const std::vector<DefinicionTabla> yedra = DefinicionesYedra();
  static const std::vector<DefinicionTabla> sauce = DefinicionesSauce();
  return variante == Variante::Yedra ? yedra : sauce;
}

// Only space, tab, CR and LF are trimmed; any other byte stays.
std::string Recortar(std::string_view texto) {
  size_t a = 0, b = texto.size();
  while (a < b && (texto[a] == ' ' || texto[a] == '\t' || texto[a] == '\r' || texto[a] == '\n')) ++a;
  while (b > a && (texto[b - 1] == ' ' || texto[b - 1] == '\t' || texto[b - 1] == '\r' ||
                   texto[b - 1] == '\n'))
    --b;
  return std::string(texto.substr(a, b - a));
}

}  // namespace

// Linear scan; the first case-insensitive match wins, -1 when none.
int DefinicionTabla::PosicionCampo(std::string_view campo) const {
  for (size_t i = 0; i < campos.size(); ++i)
    if (MismoNombre(campos[i].nombre, campo)) return static_cast<int>(i);
  return -1;
}

int DefinicionTabla::AnchoCampo(std::string_view campo) const {
  const int p = PosicionCampo(campo);
  return p < 0 ? 0 : campos[static_cast<size_t>(p)].ancho;
}

const DefinicionTabla* DefinicionIntercambio(Variante variante, std::string_view tabla) {
  // SOLUC is tried before the variant's list, so it is found in either variant.
  if (MismoNombre(tabla, kSOLUC)) return &DefinicionSoluc();
  for (const auto& d : Definiciones(variante))
    if (MismoNombre(d.nombre, tabla)) return &d;
  return nullptr;
}

std::vector<std::string> TablasDeImportacion(Variante variante) {
  std::vector<std::string> nombres;
  for (const auto& d : Definiciones(variante)) nombres.push_back(d.nombre);
  return nombres;
}

// Names outside these five give nothing, meaning the import does not bound that table.
std::optional<CapacidadTabla> CapacidadDeTabla(std::string_view tabla) {
  static const struct {
    const char* tabla;
    CapacidadTabla capacidad;
  } capacidades[] = {
      {kASIGNOMT, {model::MaxNombresAsig, "nombres de asignaturas y actividades"}},
      {kASIGT, {model::MaxLineasAsig, "líneas de actividad"}},
      {kPROFT, {model::MaxProfesores, "profesores"}},
      {kGRUPOST, {model::MaxGrupos, "grupos"}},
      {kAULAT, {model::MaxAulas, "aulas"}},
  };
  for (const auto& c : capacidades)
    if (MismoNombre(c.tabla, tabla)) return c.capacidad;
  return std::nullopt;
}

std::optional<std::string> PatronSesiones(double horas) {
  // Zero, negative or NaN hours give an empty pattern rather than nothing.
  if (!(horas > 0)) return std::string();
  if (horas > kMaxHorasPatron) return std::nullopt;
  // Fractional hours round up: 12.5 hours give thirteen "1".
  const int n = static_cast<int>(std::ceil(horas));
  if (n <= 13) return std::string(static_cast<size_t>(n), '1');
  // 14 sessions of one hour, the rest spread from the first session on.
  std::string patron(14, '1');
  int resto = n - 14;
  for (char& c : patron) {
    const int extra = resto < 8 ? resto : 8;
    c = static_cast<char>('1' + extra);
    resto -= extra;
  }
  return patron;
}

std::string TextoHoraIntercambio(int medias) {
  // Worked case: 3 half hours give "2.5"; 0 gives "1".
  return std::to_string(medias / 2 + 1) + (medias % 2 ? ".5" : "");
}

std::optional<int> MediasDeHora(double hora) {
  // Hour 2.5 becomes 2 × 1.5 = 3 half hours; hour 0.75 gives −0.5, which is no whole number, so
  // nothing.
  const std::optional<long long> medias = NumeroEntero(2 * (hora - 1), 0, kMaxMediasDia);
  if (!medias) return std::nullopt;
  return static_cast<int>(*medias);
}

std::optional<long long> NumeroEntero(double valor, long long minimo, long long maximo) {
  const std::optional<long long> entero = platform::wholeNumberInRange(valor, minimo, maximo);
  // Comparing back with valor refuses any fraction, whatever wholeNumberInRange does with one.
  if (!entero || static_cast<double>(*entero) != valor) return std::nullopt;
  return entero;
}

// A DIHO of only blanks counts as empty.
bool FilaDelHorario(std::string_view diho) { return !Recortar(diho).empty(); }

std::optional<int> MediasDeTextoHora(std::string_view texto) {
  const std::string t = Recortar(texto);
  size_t i = 0;
  int entero = 0, mitad = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    entero = entero * 10 + (t[i] - '0');
    // Checked on every digit, so a long run of digits stops before the int can overflow.
    if (entero > kMaxMediasDia) return std::nullopt;
  }
  if (i == 0) return std::nullopt;
  if (i < t.size() && t[i] == '.') {
    // A half in the first digit of the fraction, nothing after it.
    const size_t primera = ++i;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
      // Only a first fractional digit of 5 counts as a half; any later non-zero digit refuses the
      // text: "2.50" is 3 half hours, "2.05" is nothing.
      if (i == primera && t[i] == '5')
        mitad = 1;
      else if (t[i] != '0')
        return std::nullopt;
    }
  }
  // Trailing characters refuse the text, and hour 0 is below the day's first hour.
  if (i != t.size() || entero < 1) return std::nullopt;
  const int medias = 2 * (entero - 1) + mitad;
  // Guards the case where the half pushes past the limit after the whole part passed.
  if (medias > kMaxMediasDia) return std::nullopt;
  return medias;
}

std::string TextoAlmacenado(std::string_view texto, int ancho) {
  std::string t = Recortar(texto);
  if (ancho > 0 && t.size() > static_cast<size_t>(ancho)) t.resize(static_cast<size_t>(ancho));
  // Trimmed again because the cut can end on blanks: "ab  cd" at width 3 becomes "ab".
  return Recortar(t);
}

FilaIntercambio::FilaIntercambio(const DefinicionTabla& definicion)
    : definicion_(&definicion), valores_(definicion.campos.size()) {}

void FilaIntercambio::PonerValor(int posicion, ValorCampo valor) {
  // An unknown field name arrives as −1 and is dropped here without error.
  if (posicion < 0 || posicion >= static_cast<int>(valores_.size())) return;
  const auto& campo = definicion_->campos[static_cast<size_t>(posicion)];
  if (auto* texto = std::get_if<std::string>(&valor)) {
    // Only text in a character field is trimmed and cut; text put in a field of another type is
    // kept as given.
    if (campo.tipo == TipoCampo::Caracter) *texto = TextoAlmacenado(*texto, campo.ancho);
  }
  valores_[static_cast<size_t>(posicion)] = std::move(valor);
}

FilaIntercambio& FilaIntercambio::Texto(std::string_view campo, std::string_view texto) {
  PonerValor(definicion_->PosicionCampo(campo), std::string(texto));
  return *this;
}

FilaIntercambio& FilaIntercambio::Numero(std::string_view campo, double numero) {
  PonerValor(definicion_->PosicionCampo(campo), numero);
  return *this;
}

FilaIntercambio& FilaIntercambio::Logico(std::string_view campo, bool valor) {
  PonerValor(definicion_->PosicionCampo(campo), valor);
  return *this;
}

std::string FilaIntercambio::Texto(std::string_view campo) const {
  const int p = definicion_->PosicionCampo(campo);
  if (p < 0) return {};
  const auto& v = valores_[static_cast<size_t>(p)];
  // A value of another type than the reader asks for reads as the empty default, like an unset
  // field.
  if (auto* t = std::get_if<std::string>(&v)) return *t;
  return {};
}

double FilaIntercambio::Numero(std::string_view campo) const {
  const int p = definicion_->PosicionCampo(campo);
  if (p < 0) return 0;
  const auto& v = valores_[static_cast<size_t>(p)];
  if (auto* d = std::get_if<double>(&v)) return *d;
  return 0;
}

bool FilaIntercambio::Logico(std::string_view campo) const {
  const int p = definicion_->PosicionCampo(campo);
  if (p < 0) return false;
  const auto& v = valores_[static_cast<size_t>(p)];
  if (auto* b = std::get_if<bool>(&v)) return *b;
  return false;
}

bool FilaIntercambio::Vacio(std::string_view campo) const {
  const int p = definicion_->PosicionCampo(campo);
  // A field set to the empty text holds a string and so is not empty; an unknown field name counts
  // as empty.
  return p < 0 || std::holds_alternative<std::monostate>(valores_[static_cast<size_t>(p)]);
}

FilaIntercambio& TablaIntercambio::Anadir() {
  // The new row takes the table's definition, which must already be set.
  filas.emplace_back(*definicion);
  return filas.back();
}

const FilaIntercambio* TablaIntercambio::Buscar(std::string_view campo,
                                                std::string_view valor) const {
  // Without this check an unknown field would read "" in every row and match an empty valor on the
  // first row.
  if (definicion->PosicionCampo(campo) < 0) return nullptr;
  // The wanted value gets the same trim and cut as stored text, so a longer or padded value still
  // finds its row.
  const std::string buscado = TextoAlmacenado(valor, definicion->AnchoCampo(campo));
  for (const auto& f : filas)
    if (f.Texto(campo) == buscado) return &f;
  return nullptr;
}

TablasIntercambio TablasIntercambio::ParaImportacion(Variante variante) {
  TablasIntercambio t;
  t.variante = variante;
  for (const auto& d : Definiciones(variante)) t.tablas.push_back({&d, {}, nullptr});
  return t;
}

TablaIntercambio& TablasIntercambio::Tabla(std::string_view nombre) {
  for (auto& t : tablas)
    if (MismoNombre(t.definicion->nombre, nombre)) return t;
  // Callers must only ask for tables the set holds; Buscar is the form that may miss.
  throw std::logic_error("exchange table not in the set: " + std::string(nombre));
}

const TablaIntercambio* TablasIntercambio::Buscar(std::string_view nombre) const {
  for (const auto& t : tablas)
    if (MismoNombre(t.definicion->nombre, nombre)) return &t;
  return nullptr;
}

}  // namespace interchange
