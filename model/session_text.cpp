/*
 * Turns sessions and free texts into display text. DescribirSesion and DescribirTextoLibre
 * describe the item selected in a view: they fill the global search fields, set what the next
 * paste takes (SesionCopiada or TextoCopiado) and record CeldaDescrita, then send one text to
 * status-bar panel 2 and a shorter one to TextoPanelSesion through Mostrar. DescribirSesionBreve
 * builds a fixed-column line for the change viewer, and LeccionEnLista and LeccionEnMensaje add
 * day and hour to it for lists of lessons. Abbreviations are read with strnlen bounded by
 * LongAbrev, so a field filled to its full width is never read past its end.
 */
#include "model/session_text.h"

#include <cstdio>
#include <cstring>

#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/tables.h"
#include "model/text_utils.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"

namespace model {

char TextoProfIndet[LongAbrev];
char TextoAulaVariable[LongAbrev];
int CeldaDescrita = -1;
std::string TextoPanelSesion;

namespace {

// Copies at most N-1 characters and always ends the buffer with a terminator, so a long text is
// cut rather than overflowing the fixed search field.
template <size_t N>
void Poner(char (&destino)[N], const std::string& texto) {
  std::strncpy(destino, texto.c_str(), N - 1);
  destino[N - 1] = 0;
}

// Empty when the subject table is missing or the index falls outside it.
std::string AbrevAsig(int i) {
  if (!NombresAsig || i < 0 || i >= MaxNombresAsig) return "";
  return std::string(NombresAsig[i].ABREV, strnlen(NombresAsig[i].ABREV, LongAbrev));
}
// "(ABREV)" of a reassigned entity, empty when not reassigned.
std::string Reasignado(const TRecurso* tabla, int capacidad, int i) {
  if (!IndiceValido(i)) return "";
  std::string a = AbrevEntidad(tabla, capacidad, i);
  return a.empty() ? "" : "(" + a + ")";
}

std::string Etiqueta(const char* clave, const char* defecto) { return shell::TraducirTexto(clave, defecto); }

// Status bar and session panel are always set together, so neither is left showing an item the
// other no longer describes.
void Mostrar(const std::string& estado, const std::string& panel) {
  platform::ui().setStatusText(2, estado);
  TextoPanelSesion = panel;
}

}  // namespace

std::string AbrevEntidad(const TRecurso* tabla, int capacidad, int i) {
  // Variable is tested before the table, so an indeterminate entity reads "*" even when the table
  // is null.
  if (i == Variable) return "*";
  if (!tabla || i < 0 || i >= capacidad || !IndiceValido(i)) return "";
  return std::string(tabla[i].ABREV, strnlen(tabla[i].ABREV, LongAbrev));
}

// franja 5 gives 5/2+1 = 3 and odd, so "3,5"; franja 4 gives "3".
std::string TextoHora(int franja) { return std::to_string(franja / 2 + 1) + (franja % 2 ? ",5" : ""); }

std::string TextoMediasHoras(int medias) {
  const std::string horas = std::to_string(medias / 2);
  if (medias % 2 == 0) return horas;
  // C++ division truncates toward zero, so -1 half hour gives horas "0" and the sign would be
  // lost; the "-" restores it as "-0.5". For -3, horas is already "-1", which gives "-1.5".
  return (medias < 0 && medias / 2 == 0 ? "-" : "") + horas + ".5";
}

std::string TextoLongitudSesion(int miembros) {
  // n counts half hours, at 2 - MediasHoras per member; with MediasHoras at 1, three members give
  // n = 3, so "1" followed by CarMedia.
  int n = miembros * (2 - MediasHoras);
  std::string texto = std::to_string(n / 2);
  if (n % 2) texto += CarMedia;
  return texto;
}

void DescribirSesion(int s) {
  const TSesion* x = s >= 0 && s <= UltimaSesion ? AccederSesion(s) : nullptr;
  // The copied free text is cleared with Celda -1 before anything else, so a following paste
  // cannot take a free text described earlier.
  TextoCopiado = TTextoLibre{};
  TextoCopiado.Celda = -1;
  if (!x || !LineaDeSesionValida(x->Linea)) {
    for (char* campo : {BuscaAsig, BuscaGrupo, BuscaProf, BuscaAula, BuscaSesion, BuscaTipo}) campo[0] = 0;
    TextoSesionBuscada[0] = 0;
    CeldaDescrita = -1;
    Mostrar("", "");
    return;
  }
  SesionCopiada = s;
  Poner(BuscaAsig, AbrevAsig(x->NombreAsig));
  // When the line's own teacher is not a valid index, for example an indeterminate one, the chosen
  // teacher is shown instead; the "*" goes to TextoProfIndet separately.
  Poner(BuscaProf, IndiceValido(x->Profesor) ? AbrevEntidad(Profesores, MaxProfesores, x->Profesor)
                   : IndiceValido(x->ProfesorElegido) ? AbrevEntidad(Profesores, MaxProfesores, x->ProfesorElegido)
                                                       : "");
  Poner(TextoProfIndet, x->Profesor == Variable ? "*" : "");
  Poner(BuscaGrupo, IndiceValido(x->Grupo) ? AbrevEntidad(Grupos, MaxGrupos, x->Grupo) : "");
  Poner(BuscaAula, IndiceValido(x->Aula) ? AbrevEntidad(Aulas, MaxAulas, x->Aula)
                   : IndiceValido(x->AulaElegida) ? AbrevEntidad(Aulas, MaxAulas, x->AulaElegida)
                                                   : "");
  Poner(TextoAulaVariable, x->Aula == Variable ? LineasAsig[x->Linea].AULA[0] : "");
  Poner(BuscaSesion, TextoLongitudSesion(x->NumPartes));
  BuscaTipo[0] = x->Tipo;
  BuscaTipo[1] = 0;
  CeldaDescrita = x->Celda;
  const std::string posicion = TextoCeldaTraducido(x->Celda);
  Poner(TextoSesionBuscada, posicion);

  // Without a subject abbreviation both displays are blanked, but the search fields filled above
  // keep their values.
  if (!BuscaAsig[0]) return Mostrar("", "");
  const std::string grupoR = Reasignado(Grupos, MaxGrupos, x->GrupoReasignado);
  const std::string profR = Reasignado(Profesores, MaxProfesores, x->ProfesorReasignado);
  const std::string aulaR = Reasignado(Aulas, MaxAulas, x->AulaReasignada);
  const std::string tipo = BuscaTipo;
  std::string estado = Etiqueta("SAsig", "Asig") + ": " + BuscaAsig + "  " + Etiqueta("SGrup", "Grup") + ": " +
                       BuscaGrupo + grupoR + "  " + Etiqueta("SProf", "Prof") + ": " + BuscaProf + profR + "  " +
                       Etiqueta("SAula", "Aula") + ": " + BuscaAula + aulaR + "  " + Etiqueta("SSes", "Ses") +
                       ": " + BuscaSesion + "  " + Etiqueta("STipo", "Tipo") + ": " + tipo + " (" + posicion + ")";
  // The panel drops the labels and puts the position on a second line.
  std::string panel = std::string(BuscaAsig) + " " + BuscaGrupo + grupoR + " " + BuscaProf + profR + " " +
                      BuscaAula + aulaR + "  " + BuscaSesion + "  " + tipo + "  \n" + posicion;
  Mostrar(estado, panel);
}

void DescribirTextoLibre(int t) {
  const TTextoLibre* x = AccederTextoLibre(t);
  if (!x || !TextosLibres) {
    CeldaDescrita = -1;
    TextoSesionBuscada[0] = 0;
  } else {
    // SesionCopiada -1 makes the free text, not a session, what a paste takes.
    SesionCopiada = -1;
    TextoCopiado = *x;
    CeldaDescrita = x->Celda;
    Poner(TextoSesionBuscada, TextoCeldaTraducido(x->Celda));
  }
  // A null record leaves CeldaDescrita at -1, so this return also keeps x from being read below; a
  // text with a negative cell is still copied but shows nothing.
  if (CeldaDescrita < 0) return Mostrar("", "");
  const std::string grupo = AbrevEntidad(Grupos, MaxGrupos, x->Grupo);
  const std::string prof = AbrevEntidad(Profesores, MaxProfesores, x->Profesor);
  const std::string aula = AbrevEntidad(Aulas, MaxAulas, x->Aula);
  // Only the text's first line is shown.
  const std::string linea(x->TEXTO[0], strnlen(x->TEXTO[0], LongLineaTextoLibre));
  const std::string posicion = TextoSesionBuscada;
  std::string estado = Etiqueta("SGrup", "Grup") + ": " + grupo + "  " + Etiqueta("SProf", "Prof") + ": " + prof +
                       "  " + Etiqueta("SAula", "Aula") + ": " + aula + "  " + Etiqueta("STexto", "Texto") + ": " +
                       linea + "  (" + posicion + ")";
  std::string panel = grupo + " " + prof + " " + aula + " " + linea + " \n" + posicion;
  Mostrar(estado, panel);
}

std::string DescribirSesionBreve(const TSesion& x, int unidad) {
  if (x.Linea == SinValor) return {};
  char texto[57];
  std::memset(texto, ' ', 56);
  texto[56] = 0;
  // The limit 56-columna keeps every value inside the 56 blanks, whatever its length.
  auto poner = [&](int columna, const char* valor) {
    const size_t n = strnlen(valor, static_cast<size_t>(56 - columna));
    std::memcpy(texto + columna, valor, n);
  };
  auto abrev = [](const TRecurso* tabla, int capacidad, int i) -> const char* {
    return tabla && IndiceValido(i) && i < capacidad ? tabla[i].ABREV : "";
  };
  // The unsigned cast rejects negative indexes and indexes past the table in a single comparison.
  if (static_cast<unsigned>(x.NombreAsig) < static_cast<unsigned>(MaxNombresAsig))
    poner(0, NombresAsig[x.NombreAsig].ABREV);
  poner(11, abrev(Grupos, MaxGrupos, IndiceValido(x.GrupoReasignado) ? x.GrupoReasignado : x.Grupo));
  // The reassigned teacher comes first, then the line's teacher, then the chosen one; the room
  // below follows the same order.
  const int p = IndiceValido(x.ProfesorReasignado) ? x.ProfesorReasignado
                : IndiceValido(x.Profesor)         ? x.Profesor
                                                   : x.ProfesorElegido;
  poner(22, abrev(Profesores, MaxProfesores, p));
  const int a = IndiceValido(x.AulaReasignada) ? x.AulaReasignada
                : IndiceValido(x.Aula)         ? x.Aula
                                               : x.AulaElegida;
  poner(33, abrev(Aulas, MaxAulas, a));
  // A unit of 0 or less counts as 1 cell.
  const int u = unidad > 0 ? unidad : 1;
  // A stored Longitud above one unit is used as it is; otherwise the length is the remaining
  // members times the unit. With u = 2, NumPartes 3 and Ordinal 0 that gives 6, printed as "3.0".
  const int longitud = x.Longitud > u ? x.Longitud : (x.NumPartes - x.Ordinal) * u;
  if (longitud != 0) {
    char numero[16];
    std::snprintf(numero, sizeof numero, "%1.1f", static_cast<double>(longitud) / u);
    poner(44, numero);
  }
  if (x.Tipo) texto[50] = x.Tipo;
  // The flexible connection number, when set, is shown in place of NCon.
  const int con = x.NConFlex != SinValor ? x.NConFlex : x.NCon;
  if (con != SinValor) poner(53, std::to_string(con).c_str());
  return texto;
}

std::string DescribirSesionBreve(const TSesion& s) { return DescribirSesionBreve(s, 2 - MediasHoras); }

std::string DescribirSesionBreve(int sesion) {
  const TSesion* s = AccederSesion(sesion);
  return s ? DescribirSesionBreve(*s) : std::string();
}

std::string TextoDiaHora(int celda) {
  // Each hour has two cells. With NumHoras 6, cell 15 is day 1 and cell 3 of that day, which
  // prints "(2.5)" after the day's name; the +2 makes cell 0 read as hour 1. Days from 7 on get no
  // name.
  const int dosH = 2 * NumHoras;
  if (dosH <= 0 || celda < 0) return {};
  const int dia = celda / dosH;
  const std::string nombre = dia < 7 ? std::string(shell::NombresDias[dia]) : std::string();
  return nombre + "(" + TextoMediasHoras(celda % dosH + 2) + ")";
}

std::string LeccionEnLista(const TSesion& x, int unidad) {
  if (x.Ordinal != 0 || !LineaDeSesionValida(x.Linea)) return {};
  return " - " + DescribirSesionBreve(x, unidad) + " " + TextoDiaHora(x.Celda);
}

std::string LeccionEnMensaje(const TSesion& x, int unidad) {
  const std::string nombre = LeccionEnLista(x, unidad);
  // The leading " - " is removed before the blanks are closed up and put back in front afterwards;
  // an empty name stays empty.
  return nombre.empty() ? nombre : " - " + BlancosJuntos(nombre.substr(3));
}

}  // namespace model
