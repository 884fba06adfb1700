/*
 * Holds the generation's condition tree: each condition with its options and their icons, taken
 * from a built-in table or from a text file the user can edit, and the link between those options
 * and the global search levels. The built-in table is indexed by TCondicion value. LeerTextoArbol
 * parses the format EscribirTextoArbol writes, and CargarArbolCondiciones falls back to the
 * built-in tree on any failure. OpcionSegunGlobales reads the globals back as the option index
 * AplicarOpcion would have applied, so the two must change together.
 */
#include "generation/core/condition_tree.h"

#include <cstdint>

#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "services/failure_texts.h"
#include "shell/core/document_state.h"
#include "shell/core/translation.h"

namespace generation {

namespace {

// One row of the built-in tree: key (UTF-8), caption key, options.
struct TOpcionIncorporada {
  const char* texto;
  const char* clave;  // null: not translated
  int icono;
};
// A condition's key (UTF-8) is its caption in the built-in tree and the name CondicionDeClave
// matches; the position of each option is the index AplicarOpcion receives.
struct TCondicionIncorporada {
  TCondicion condicion;
  const char* clave;
  const char* claveTexto;
  std::vector<TOpcionIncorporada> opciones;
};

// Built on first call; the row of a condition sits at the index of its TCondicion value, so rows
// must follow the enum's order. Alternancia's options carry no translation key.
const std::vector<TCondicionIncorporada>& Incorporadas() {
  static const std::vector<TCondicionIncorporada> t = {
      {TCondicion::Ponderacion, "Ponderación", "SGenParPonder",
       {{"No", "SNo", 0}, {"Si", "SSi", 1}, {"Obligatoria", "SObl", 2}}},
      {TCondicion::Alternancia, "Alternancia", "SGenParAltern",
       {{"No", nullptr, 0}, {"Si", nullptr, 1}, {"Obligatoria", nullptr, 2}, {"Absoluta", nullptr, 7}}},
      {TCondicion::Contiguidad, "Contigüidad", "SGenParContig",
       {{"No", "SNo", 0}, {"Si", "SSi", 1}, {"Obligatoria", "SObl", 2}}},
      {TCondicion::Preferencias, "Preferencias", "SGenParPrefer",
       {{"No", "SNo", 0}, {"Si", "SSi", 1}, {"Obligatoria", "SObl", 2}}},
      {TCondicion::Prohibiciones, "Prohibiciones", "SGenParProhib", {{"No", "SNo", 0}, {"Si", "SSi", 1}}},
      {TCondicion::MostrarCambios, "Mostrar Cambios", "SGenParMostrCamb", {{"No", "SNo", 0}, {"Si", "SSi", 1}}},
      {TCondicion::PondAlta, "Asig. con ponderación alta", "SGenParAsigPondeAlta",
       {{"?", nullptr, 3}, {"Principio", "SPrincipio", 4}, {"Final", "SFinal", 5}, {"Alternas", "SAlternas", 6}}},
      {TCondicion::MitadHora, "Sesiones en mitad de una hora", "SGenParSesionMitadHora",
       {{"No", "SNo", 0}, {"Si", "SSi", 1}}},
      {TCondicion::EdificioCortes, "Cambio de edificio solo en cortes", "SGenParCambioEdifCortes",
       {{"No", "SNo", 0}, {"Si", "SSi", 1}}},
      {TCondicion::MinSesiones, "Mínimo de sesiones por profesor", "SGenMinSesProf",
       {{"No", "SNo", 0}, {"Si", "SSi", 1}}},
  };
  return t;
}

// No range check: c must be an enum value that has a row.
const TCondicionIncorporada& Incorporada(TCondicion c) { return Incorporadas()[static_cast<int>(c)]; }

// Trims spaces and tabs at both ends and a carriage return at the end, so files with CRLF line
// endings parse like LF ones.
std::string_view SinBlancos(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The reason a tree file is refused, with its line number.
std::optional<TArbolCondiciones> Falla(std::string* error, int linea, const char* motivo) {
  if (error) *error = platform::utf8ToCp1252("línea " + std::to_string(linea) + ": " + motivo);
  return std::nullopt;
}

// Levels of the Max/Min pairs as the search reads them.
void Par(uint8_t& max, uint8_t& min, int a, int b) {
  max = static_cast<uint8_t>(a);
  min = static_cast<uint8_t>(b);
}

}  // namespace

// The key doubles as the caption, so this tree shows the built-in keys; every text is converted
// from UTF-8 to cp1252.
TArbolCondiciones ArbolIncorporado() {
  TArbolCondiciones arbol;
  for (const TCondicionIncorporada& c : Incorporadas()) {
    TCondicionArbol n;
    n.Clave = n.Texto = platform::utf8ToCp1252(c.clave);
    for (const TOpcionIncorporada& o : c.opciones) n.Opciones.push_back({platform::utf8ToCp1252(o.texto), o.icono});
    arbol.push_back(std::move(n));
  }
  return arbol;
}

// A line at the margin opens a condition, an indented line adds an option to the last one; blank
// lines and lines starting with # are skipped. A second field after | is a condition's caption or
// an option's icon digit. The first failing check ends the parse, with its reason in error and no
// tree.
std::optional<TArbolCondiciones> LeerTextoArbol(std::string_view texto, std::string* error) {
  if (texto.size() > MaxArchivoArbol) return Falla(error, 0, "el archivo es demasiado grande");
  // A leading UTF-8 byte order mark would otherwise become part of the first key.
  if (texto.substr(0, 3) == "\xEF\xBB\xBF") texto.remove_prefix(3);
  TArbolCondiciones arbol;
  int numero = 0;
  while (!texto.empty()) {
    const size_t fin = texto.find('\n');
    std::string_view linea = texto.substr(0, fin);
    // The last line may lack a newline; then the rest is taken whole.
    texto.remove_prefix(fin == std::string_view::npos ? texto.size() : fin + 1);
    ++numero;
    if (linea.size() > MaxLineaArbol) return Falla(error, numero, "línea demasiado larga");
    // Indentation is read before trimming; a line of blanks only is still skipped below.
    const bool sangrada = !linea.empty() && (linea.front() == ' ' || linea.front() == '\t');
    linea = SinBlancos(linea);
    if (linea.empty() || linea.front() == '#') continue;
    std::string_view primero = linea, segundo;
    const size_t barra = linea.find('|');
    if (barra != std::string_view::npos) {
      primero = SinBlancos(linea.substr(0, barra));
      segundo = SinBlancos(linea.substr(barra + 1));
      // For example "Alternancia | Alt | x" is refused: only one separator is allowed.
      if (segundo.find('|') != std::string_view::npos)
        return Falla(error, numero, "demasiados campos");
    }
    if (primero.empty()) return Falla(error, numero, "falta el texto");
    // Both fields are stored in cp1252, the encoding the built-in tree has after ArbolIncorporado.
    const std::string texto = platform::utf8ToCp1252(primero);
    const std::string otro = platform::utf8ToCp1252(segundo);
    // No control characters, however they were encoded.
    for (const std::string* t : {&texto, &otro})
      for (unsigned char ch : *t)
        if (ch < 0x20) return Falla(error, numero, "carácter no válido");
    if (!sangrada) {
      if (static_cast<int>(arbol.size()) >= MaxCondicionesArbol)
        return Falla(error, numero, "demasiadas condiciones");
      TCondicionArbol c;
      c.Clave = texto;
      // Without a caption the key is shown: "Prohibiciones" alone gives Clave and Texto both
      // "Prohibiciones".
      c.Texto = segundo.empty() ? c.Clave : otro;
      arbol.push_back(std::move(c));
      continue;
    }
    // An indented line before any condition has no condition to join.
    if (arbol.empty()) return Falla(error, numero, "opción sin condición");
    TCondicionArbol& c = arbol.back();
    if (static_cast<int>(c.Opciones.size()) >= MaxOpcionesArbol)
      return Falla(error, numero, "demasiadas opciones");
    int icono = 0;
    if (!segundo.empty()) {
      // The icon is one digit below NumIconosCondicion: "3" gives icon 3, while "12" or "a" is
      // refused.
      if (segundo.size() != 1 || segundo[0] < '0' || segundo[0] >= '0' + NumIconosCondicion)
        return Falla(error, numero, "icono no válido (0 a 7)");
      icono = segundo[0] - '0';
    }
    c.Opciones.push_back({texto, icono});
  }
  // A file of only comments or blanks gives no tree; numero is then the count of lines read.
  if (arbol.empty()) return Falla(error, numero, "no hay condiciones");
  return arbol;
}

// Writes what LeerTextoArbol reads: keys at the margin, options indented four spaces with their
// icon always written, texts back in UTF-8, and a caption after | only when it differs from the
// key.
std::string EscribirTextoArbol(const TArbolCondiciones& arbol) {
  std::string t =
      "# Condiciones de la generación: cada condición en el margen (su clave y, tras \"|\", su texto),\n"
      "# sus opciones debajo, sangradas (su texto y, tras \"|\", su icono de 0 a 7).\n";
  for (const TCondicionArbol& c : arbol) {
    t += platform::cp1252ToUtf8(c.Clave);
    if (c.Texto != c.Clave) t += " | " + platform::cp1252ToUtf8(c.Texto);
    t += '\n';
    for (const TOpcionArbol& o : c.Opciones) t += "    " + platform::cp1252ToUtf8(o.Texto) + " | " + std::to_string(o.Icono) + '\n';
  }
  return t;
}

// Always returns a tree: when the file can't be read or parsed, aviso (if given) gets the
// translated message with the file's name and the reason, and the built-in tree is returned.
TArbolCondiciones CargarArbolCondiciones(const std::string& ruta, std::string* aviso) {
  // Looked at before it is read: a file larger than any tree (or a FIFO) is
  // never read.
  const platform::FileRead leido = platform::readFileChecked(ruta, MaxArchivoArbol);
  std::string motivo;
  if (leido.status == platform::ReadStatus::CannotOpen) {
    motivo = platform::utf8ToCp1252("no se encuentra o no se puede leer");
  } else if (leido.status != platform::ReadStatus::Read) {
    motivo = shell::MotivoArchivoNoLeido(leido, MaxArchivoArbol);
  } else if (std::optional<TArbolCondiciones> arbol = LeerTextoArbol(leido.bytes, &motivo)) {
    return *arbol;
  }
  if (aviso) {
    const std::string defecto =
        "No se puede cargar el árbol de condiciones %s (%s). Se usa el árbol incorporado.";
    *aviso = shell::FormatearTexto(shell::TraducirTexto("SArbolCondiciones", defecto.c_str()), defecto.c_str(),
                                   {platform::utf8ToCp1252(platform::fileNameOf(ruta)), motivo});
  }
  return ArbolIncorporado();
}

// Compares case-insensitively in cp1252 against the built-in keys only; for example "CONTIGÜIDAD"
// gives Contiguidad, while any other key gives nullopt.
std::optional<TCondicion> CondicionDeClave(std::string_view clave) {
  const std::string buscada = platform::cp1252ToUpper(clave);
  for (const TCondicionIncorporada& c : Incorporadas())
    if (platform::cp1252ToUpper(platform::utf8ToCp1252(c.clave)) == buscada) return c.condicion;
  return std::nullopt;
}

const char* ClaveTextoCondicion(TCondicion c) { return Incorporada(c).claveTexto; }

// Null when opcion is out of range or the option has no translation key.
const char* ClaveTextoOpcion(TCondicion c, int opcion) {
  const auto& o = Incorporada(c).opciones;
  return opcion >= 0 && opcion < static_cast<int>(o.size()) ? o[opcion].clave : nullptr;
}

const char* TextoIncorporadoOpcion(TCondicion c, int opcion) {
  const auto& o = Incorporada(c).opciones;
  return opcion >= 0 && opcion < static_cast<int>(o.size()) ? o[opcion].texto : nullptr;
}

// The index of the option whose settings the globals hold now, or -1 when they match none.
int OpcionSegunGlobales(TCondicion c) {
  auto binaria = [](int v) { return v == 0 || v == 1 ? v : -1; };
  switch (c) {
    case TCondicion::Ponderacion:
    case TCondicion::Preferencias: {
      const int max = c == TCondicion::Ponderacion ? PonderacionMax : PreferenciasMax;
      const int min = c == TCondicion::Ponderacion ? PonderacionMin : PreferenciasMin;
      // AplicarOpcion stores Max = option > 0 and Min = option 2, so No is 0+0, Si 1+0,
      // Obligatoria 1+1.
      const int suma = max + min;
      return suma <= 2 ? suma : -1;
    }
    case TCondicion::Alternancia:
      if (AlternanciaMax == 0 && AlternanciaMin == 0) return 0;
      if (AlternanciaMax == 2 && AlternanciaMin == 0) return 1;
      if (AlternanciaMax == 2 && AlternanciaMin == 2) return 2;
      if (AlternanciaMax == 3 && AlternanciaMin == 3) return 3;
      return -1;
    case TCondicion::Contiguidad:
      if (ContiguidadMax == 0 && ContiguidadMin == 0) return 0;
      // Min 0 or 1 both count as Si, since AplicarOpcion sets Min 1 for Si while moving sessions.
      if (ContiguidadMax == 2 && ContiguidadMin <= 1) return 1;
      if (ContiguidadMax == 2 && ContiguidadMin == 2) return 2;
      return -1;
    case TCondicion::Prohibiciones: return binaria(RespetarProhibiciones);
    case TCondicion::MostrarCambios: return binaria(OpcionMostrarCambios);
    case TCondicion::PondAlta: {
      // The option index is the position of the mode letter, as AplicarOpcion writes it: '?' 0,
      // 'P' 1, 'F' 2, 'A' 3.
      const std::string_view modos = "?PFA";
      const size_t i = modos.find(PondAltaModo);
      return i == std::string_view::npos ? -1 : static_cast<int>(i);
    }
    case TCondicion::MitadHora: return binaria(shell::SesionesEnMitadHora);
    case TCondicion::EdificioCortes: return binaria(EdificioSoloCortes);
    case TCondicion::MinSesiones: return binaria(MinSesionesProf);
  }
  return -1;
}

// An index outside the condition's built-in options changes nothing, except in the two forced
// cases first.
void AplicarOpcion(TCondicion c, int opcion) {
  // In repaso pass 2 contiguity is set to levels 2 and 1 whatever the option, even one out of
  // range.
  if (c == TCondicion::Contiguidad && PasadaRepaso == 2) {
    Par(ContiguidadMax, ContiguidadMin, 2, 1);
    return;
  }
  // Without half hours in the time grid, sessions in the middle of an hour are turned off whatever
  // was chosen.
  if (c == TCondicion::MitadHora && model::MediasHoras == 0) {
    shell::SesionesEnMitadHora = 0;
    return;
  }
  const int n = static_cast<int>(Incorporada(c).opciones.size());
  if (opcion < 0 || opcion >= n) return;
  const auto b = static_cast<uint8_t>(opcion);
  switch (c) {
    case TCondicion::Ponderacion: Par(PonderacionMax, PonderacionMin, opcion > 0, opcion == 2); break;
    case TCondicion::Preferencias: Par(PreferenciasMax, PreferenciasMin, opcion > 0, opcion == 2); break;
    case TCondicion::Alternancia: {
      // One column per option: Obligatoria (2) gives Max 2 and Min 2, Absoluta (3) gives 3 and 3.
      static constexpr int max[] = {0, 2, 2, 3}, min[] = {0, 0, 2, 3};
      Par(AlternanciaMax, AlternanciaMin, max[opcion], min[opcion]);
      break;
    }
    case TCondicion::Contiguidad: {
      // When the generation mode contains "Mover", Si sets Min to 1 instead of 0.
      const bool moviendo = ModoGeneracion.find("Mover") != std::string::npos;
      static constexpr int max[] = {0, 2, 2};
      const int min[] = {0, moviendo ? 1 : 0, 2};
      Par(ContiguidadMax, ContiguidadMin, max[opcion], min[opcion]);
      break;
    }
    case TCondicion::Prohibiciones: RespetarProhibiciones = b; break;
    case TCondicion::MostrarCambios: OpcionMostrarCambios = b; break;
    // Writes the letter at the option's position, e.g. option 2 gives 'F'.
    case TCondicion::PondAlta: PondAltaModo = "?PFA"[opcion]; break;
    case TCondicion::MitadHora: shell::SesionesEnMitadHora = opcion; break;
    case TCondicion::EdificioCortes: EdificioSoloCortes = b; break;
    case TCondicion::MinSesiones: MinSesionesProf = b; break;
  }
}

}  // namespace generation
