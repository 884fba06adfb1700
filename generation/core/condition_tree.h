#pragma once
// The conditions tree of the generation dialog without its widgets: the ten
// conditions with their options, the tree files "nodos1.tvw" (basic
// generation) and "nodos2.tvw" (advanced generation) that say which of them
// the dialog shows and with which captions, and the two-way match between an
// option and the condition globals the search reads (generation_state.h).
//
// Tree file format (text, UTF-8; see docs/generation.md):
//   # a comment line; blank lines are ignored
//   Ponderación                    <- a condition: its key at the left margin,
//   Alternancia | Alternation         optionally "|" and the caption shown
//       No | 0                     <- an option: indented, its caption and
//       Si | 1                        optionally "|" and its icon (0..7)
// Conditions are found by key, compared without regard to case; options are
// matched by their position under the condition.
//
// Texts are kept as code page 1252 bytes, the encoding of every stored text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace generation {

enum class TCondicion {
  Ponderacion,
  Alternancia,
  Contiguidad,
  Preferencias,
  Prohibiciones,
  MostrarCambios,
  PondAlta,
  MitadHora,
  EdificioCortes,
  MinSesiones,
};
inline constexpr int NumCondiciones = 10;

// Icons of the options: No, Si, Obligatoria, "?", Principio, Final,
// Alternas, Absoluta.
inline constexpr int NumIconosCondicion = 8;

struct TOpcionArbol {
  std::string Texto;
  int Icono = 0;
  bool operator==(const TOpcionArbol&) const = default;
};
struct TCondicionArbol {
  std::string Clave;
  std::string Texto;
  std::vector<TOpcionArbol> Opciones;
  bool operator==(const TCondicionArbol&) const = default;
};
using TArbolCondiciones = std::vector<TCondicionArbol>;

// Limits of a tree file; a file beyond them is refused.
inline constexpr int MaxCondicionesArbol = 32;
inline constexpr int MaxOpcionesArbol = 10;
inline constexpr size_t MaxLineaArbol = 200;
inline constexpr size_t MaxArchivoArbol = 64 * 1024;

// The built-in tree: every condition in its order, keys equal to captions.
TArbolCondiciones ArbolIncorporado();

// Reads a tree file's text. Nothing and the reason (code page 1252) when the
// text is not a valid tree.
std::optional<TArbolCondiciones> LeerTextoArbol(std::string_view texto, std::string* error = nullptr);
// The same tree written in the file format (the shipped files are this text
// of the built-in tree).
std::string EscribirTextoArbol(const TArbolCondiciones& arbol);

// Loads the tree file at ruta; a missing or unreadable file gives the
// built-in tree, and aviso (when given) receives the message that says so.
TArbolCondiciones CargarArbolCondiciones(const std::string& ruta, std::string* aviso = nullptr);

// The condition a key names (without regard to case), or nothing.
std::optional<TCondicion> CondicionDeClave(std::string_view clave);

// Language keys of a condition's caption and of an option's caption (null
// when that option's caption is not translated), with the built-in texts.
const char* ClaveTextoCondicion(TCondicion c);
const char* ClaveTextoOpcion(TCondicion c, int opcion);
const char* TextoIncorporadoOpcion(TCondicion c, int opcion);

// The option that the current globals match, or -1 when none does.
int OpcionSegunGlobales(TCondicion c);

// Sets the globals from the option checked for a condition (-1 when none is
// checked: the globals keep their values). Contigüidad's Si gives Min 1 in
// the moving modes (ModoGeneracion contains "Mover"), and review pass 2
// forces 2/1 whatever is checked; in whole-hour mode "Sesiones en mitad de
// una hora" is always off. An option beyond the condition's own ones is
// ignored.
void AplicarOpcion(TCondicion c, int opcion);

}  // namespace generation
