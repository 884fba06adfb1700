/*
 * Implements the preferences editor's rules. Free functions map panels, grid positions and typed
 * characters, while TEditorPref keeps each panel's grids and text and writes them straight into
 * the line, teacher, group and room records. A context is set by Reiniciar, then CargarLinea and
 * CargarRecurso fill each panel's text and own grid, and CargarPreferencias expands the texts into
 * code grids and composes the shown grids. Typing goes through TeclearCelda into a buffer and
 * ConfirmarCelda stores it; GuardarTexto stores a text and reloads every panel. The clipboard
 * lives in the editor, while PrefCopiada and AvanzarCelda are process-wide flags.
 */
#include "editors/core/preference_editing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/availability.h"
#include "model/lookups.h"
#include "model/measures.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "services/translation.h"
#include "shell/core/document_state.h"

namespace editors {

using namespace model;

int PrefCopiada = 0;
int AvanzarCelda = 0;

namespace {

// Indexed by TPanelPref, so the enum's order fixes each panel's letter.
constexpr char LetrasPaneles[NumPanelesPref] = {'s', 'p', 'g', 'a'};

// Cells of the week in use (never beyond one layer).
int CeldasSemana() { return std::clamp(2 * NumDias * NumHoras, 0, CeldasPorCapa); }

// The table and count of a teacher, group or room panel.
TRecurso* TablaPanel(int panel, int*& cuenta) {
  // The session-line panel and any other value give a null table and a null count, so callers
  // check the table before reading the count.
  switch (panel) {
    case PrefProf:
      cuenta = &NumProfesores;
      return Profesores;
    case PrefGrup:
      cuenta = &NumGrupos;
      return Grupos;
    case PrefAula:
      cuenta = &NumAulas;
      return Aulas;
    default:
      cuenta = nullptr;
      return nullptr;
  }
}

// The record of a panel's table whose abbreviation is abrev exactly, -1
// when none: the teacher, group or room of the context.
int BuscarExacto(int panel, const std::string& abrev) {
  int* cuenta = nullptr;
  TRecurso* tabla = TablaPanel(panel, cuenta);
  if (!tabla || abrev.empty()) return -1;
  // The count is capped by the table's capacity, so the scan never runs beyond the array; slots
  // whose Id is SinValor are skipped.
  const int n = std::min(*cuenta, panel == PrefProf ? MaxProfesores : panel == PrefGrup ? MaxGrupos : MaxAulas);
  for (int i = 0; i < n; ++i)
    if (tabla[i].Id != SinValor && abrev == tabla[i].ABREV) return i;
  return -1;
}

// The text of a record's codes in normal form.
std::string TextoDeCodigos(const char* codigos) {
  char texto[LongMacroPref + 1];
  DecodificarPref(codigos, texto);
  return texto;
}

// A text's codes expanded on a free grid, positive kinds included.
void ExpandirTexto(const std::string& texto, char* cuadro) {
  char codigos[LongCodigosPref];
  char t[LongTextoMacro + 1] = {};
  // The text is cut to LongTextoMacro characters; the zero-filled buffer keeps it terminated even
  // when strncpy fills it.
  std::strncpy(t, texto.c_str(), LongTextoMacro);
  CodificarPref(codigos, t);
  // The grid is reset to free first, so only the cells the codes name end up marked.
  std::memset(cuadro, CarLibre, CeldasPorCapa);
  ExpandirCodigosPref(cuadro, codigos, 1);
}

// The count label: total, real and available hours of half-hour counts.
std::string FormatoRecuento(int total, int real, int disponibles) {
  // Each value becomes ":" plus its hours plus a space, after the translated labels, giving "Tot:…
  // Real:… Disp:… ".
  auto valor = [](int medias) { return ":" + TextoMediasHoras(medias) + " "; };
  return shell::TraducirTexto("STot", "Tot") + valor(total) + shell::TraducirTexto("SReal", "Real") + valor(real) +
         shell::TraducirTexto("SDisp", "Disp") + valor(disponibles);
}

}  // namespace

char LetraPanelPref(int panel) { return panel >= 0 && panel < NumPanelesPref ? LetrasPaneles[panel] : 0; }

int PanelDeLetra(char letra) {
  // Letter 0 is excluded first, so it never maps to a panel.
  for (int p = 0; p < NumPanelesPref; ++p)
    if (letra != 0 && LetrasPaneles[p] == letra) return p;
  return -1;
}

const char* TituloColumnaPref(int columna) {
  // Two entries per day, one per half-hour column; any column outside 0..13 gets an empty heading.
  static const char* const titulos[14] = {"L", "u", "M", "a", "X", "i", "J", "u", "V", "i", "S", "a", "D", "o"};
  return columna >= 0 && columna < 14 ? titulos[columna] : "";
}

// Each day occupies 2*NumHoras consecutive cells and each hour its two halves side by side: with
// NumHoras 8, row 3 column 5 is day 2, second half, cell 2*16 + 3*2 + 1 = 39.
int CeldaPref(int fila, int columna) { return (columna / 2) * NumHoras * 2 + fila * 2 + columna % 2; }

bool ColumnaPrefVisible(int columna) {
  if (columna < 0 || columna >= 2 * NumDias) return false;
  return MediasHoras || columna % 2 == 0;
}

// In whole-hour mode the last visited column is the first half of the last day, e.g. 8 with five
// days; otherwise it is 9.
int UltimaColumnaPref() { return MediasHoras ? 2 * NumDias - 1 : 2 * NumDias - 2; }

void SiguienteCeldaPref(int& fila, int& columna) {
  if (columna < UltimaColumnaPref()) {
    // In whole-hour mode the step is 2 from an even column and 1 from an odd one, so the cursor
    // always lands on the next first half.
    columna += MediasHoras ? 1 : 2 - columna % 2;
    return;
  }
  // At the last column of the last row the position stays unchanged.
  if (fila + 1 < NumHoras) {
    ++fila;
    columna = 0;
  }
}

bool CaracterPanelPref(char c, bool aula) {
  // The null character is excluded first because strchr would match the string's terminator.
  if (c != 0 && std::strchr(".pxzado", c)) return true;
  return aula && c >= '1' && c <= '9';
}

char SiguienteCaracterCiclo(char c, bool aula) {
  static const char ciclo[] = ".pxzado";
  // Rooms count '1' to '8' upward and wrap from '9' to '.', so the room cycle has 16 characters
  // and the others 7.
  if (aula && c >= '1' && c <= '8') return static_cast<char>(c + 1);
  if (aula && c == '9') return '.';
  const char* p = c != 0 ? std::strchr(ciclo, c) : nullptr;
  if (!p) return 'p';  // an unknown character counts as '.'
  if (p[1] != 0) return p[1];
  // After 'o', rooms continue with the digits, while other panels return to '.'.
  return aula ? '1' : '.';
}

char CaracterTecleado(char tecla, bool aula) {
  // Only the six upper-case kind letters are lowered; any other key outside the panel's set,
  // including other capitals and non-room digits, becomes '.'.
  if (tecla != 0 && std::strchr("PXZADO", tecla)) tecla = static_cast<char>(tecla - 'A' + 'a');
  return CaracterPanelPref(tecla, aula) ? tecla : '.';
}

// Digits share one pair; '.' and any unlisted character take the default pair.
TColoresCeldaPref ColoresCeldaPref(char c) {
  switch (c) {
    case 'p':
      return {0x808080, 0xFFFFFF};
    case 'x':
      return {0xFF0000, 0xFFFFFF};
    case 'z':
      return {0x800080, 0xFFFFFF};
    case 'a':
      return {0xFFFF00, 0x000000};
    case 'd':
      return {0x00FFFF, 0x000000};
    case 'o':
      return {0x000080, 0xFFFFFF};
    default:
      if (c >= '1' && c <= '9') return {0x000000, 0xFFFFFF};
      return {0xC0C0C0, 0x000000};
  }
}

std::string PrepararTextoRecurso(std::string texto, bool aula) {
  // Both passes look only within the first LongCampoPref characters; replacing three characters by
  // three keeps the length, so the bound stays valid.
  const size_t limite = std::min<size_t>(texto.size(), LongCampoPref);
  for (size_t i = 0; i + 3 <= limite; ++i) {
    auto bajo = [&](size_t k) { return static_cast<char>(std::tolower(static_cast<unsigned char>(texto[i + k]))); };
    if (bajo(0) == 'a' && bajo(1) == 'l' && bajo(2) == 't') texto.replace(i, 3, "---");
  }
  if (aula)
    for (size_t i = 1; i < limite; ++i) {
      const char digito = texto[i - 1];
      // For "B2(" all three characters become blanks; a '(' at position 1 blanks only the digit
      // before it and itself.
      if (texto[i] != '(' || digito < '1' || digito > '9') continue;
      texto[i] = texto[i - 1] = ' ';
      if (i >= 2) texto[i - 2] = ' ';
    }
  return texto;
}

std::string NormalizarTextoPref(const std::string& texto, char* codigos) {
  // The returned text is decoded from the codes, so anything the parser does not keep is absent
  // from the normal form.
  char t[LongTextoMacro + 1] = {};
  std::strncpy(t, texto.c_str(), LongTextoMacro);
  CodificarPref(codigos, t);
  return TextoDeCodigos(codigos);
}

// ---------------------------------------------------------------------------

TEditorPref::TEditorPref() {
  // The clipboard, typed, code and shown grids start free here; Reiniciar then clears the context,
  // texts and own grids.
  std::memset(CuadroCopiado, CarLibre, sizeof CuadroCopiado);
  std::memset(CuadroTecleado, CarLibre, sizeof CuadroTecleado);
  for (int p = 0; p < NumPanelesPref; ++p) {
    std::memset(CuadroCodigos[p], CarLibre, CeldasPorCapa);
    std::memset(CuadroVista[p], CarLibre, CeldasPorCapa);
  }
  Reiniciar();
}

// Code and shown grids, the typed grid, Cargado, Visible and the clipboard are not touched here.
void TEditorPref::Reiniciar() {
  TipoActivo = 0;
  LineaActual = -1;
  for (int p = 0; p < NumPanelesPref; ++p) {
    AbrevContexto[p].clear();
    TextoMacro[p].clear();
    std::memset(CuadroPropio[p], CarLibre, CeldasPorCapa);
  }
}

void TEditorPref::CargarLinea(int linea) {
  const TLineaAsig* l = AccederLineaAsig(linea);
  // An unknown line leaves the previous line and text in place; AbrevContexto[PrefAsig] is not set
  // here, yet CargarPreferencias shows the session panel only when it is non-empty.
  if (!l) return;
  LineaActual = linea;
  TextoMacro[PrefAsig] = TextoDeCodigos(l->CodigosPref);
  std::memcpy(CuadroPropio[PrefAsig], l->Cuadro, CeldasPorCapa);
}

bool TEditorPref::CargarRecurso(int panel, const std::string& abrev) {
  // On no match the panel keeps its previous abbreviation, text and grid.
  const int i = BuscarExacto(panel, abrev);
  if (i < 0) return false;
  int* cuenta = nullptr;
  const TRecurso& r = TablaPanel(panel, cuenta)[i];
  AbrevContexto[panel] = abrev;
  TextoMacro[panel] = TextoDeCodigos(r.CodigosPref);
  std::memcpy(CuadroPropio[panel], r.Cuadro, CeldasPorCapa);
  return true;
}

TLineaAsig* TEditorPref::Linea() const {
  // A slot whose Id is SinValor counts as no line, so edits never land in an empty slot.
  TLineaAsig* l = AccederLineaAsig(LineaActual);
  return l && l->Id != SinValor ? l : nullptr;
}

TRecurso* TEditorPref::Recurso(int panel) const {
  // The abbreviation is looked up anew on each call, so the pointer follows the current table
  // rather than the position found at load.
  const int i = BuscarExacto(panel, AbrevContexto[panel]);
  int* cuenta = nullptr;
  return i < 0 ? nullptr : TablaPanel(panel, cuenta) + i;
}

void TEditorPref::ActualizarVistaLinea(bool desdeCodigos) {
  TLineaAsig* l = Linea();
  if (!l) return;
  // desdeCodigos chooses the text's expanded codes instead of the line's stored grid as the base
  // that MezclarPrefLinea then merges into.
  std::memcpy(CuadroVista[PrefAsig], desdeCodigos ? CuadroCodigos[PrefAsig] : l->Cuadro, CeldasPorCapa);
  MezclarPrefLinea(LineaActual, CuadroVista[PrefAsig], 2);
}

void TEditorPref::CargarPreferencias() {
  // Cells typed into the session panel are discarded on every load, and Cargado and Visible are
  // recomputed from the context.
  std::memset(CuadroTecleado, CarLibre, CeldasPorCapa);
  Cargado = 0;
  for (bool& v : Visible) v = false;
  if (!AbrevContexto[PrefAsig].empty()) {
    ExpandirTexto(TextoMacro[PrefAsig], CuadroCodigos[PrefAsig]);
    // The session panel's shown grid starts free and takes only what MezclarPrefLinea adds for an
    // existing line.
    std::memset(CuadroVista[PrefAsig], CarLibre, CeldasPorCapa);
    if (Linea()) MezclarPrefLinea(LineaActual, CuadroVista[PrefAsig], 2);
    Cargado = 1;
    Visible[PrefAsig] = true;
  }
  for (int p : {PrefGrup, PrefProf, PrefAula}) {
    const std::string& a = AbrevContexto[p];
    // Teacher and room abbreviations starting with '*' are not shown, while a group's are.
    if (a.empty() || (p != PrefGrup && a[0] == '*')) continue;
    ExpandirTexto(TextoMacro[p], CuadroCodigos[p]);
    for (int c = 0; c < CeldasPorCapa; ++c)
      CuadroVista[p][c] = CuadroCodigos[p][c] == CarLibre ? CuadroPropio[p][c] : CuadroCodigos[p][c];
    Cargado = 1;
    Visible[p] = true;
  }
}

char* TEditorPref::Buffer(int panel) { return panel == PrefAsig ? CuadroTecleado : CuadroVista[panel]; }

char TEditorPref::TeclearCelda(int panel, int pos, char tecla) {
  // A rejected panel or position returns CarLibre without marking the document changed; any cell
  // of the layer is accepted here.
  if (panel < 0 || panel >= NumPanelesPref || pos < 0 || pos >= CeldasPorCapa) return CarLibre;
  shell::ArchivoModificado = 1;
  AvanzarCelda = 1;
  char* b = Buffer(panel);
  const bool aula = panel == PrefAula;
  if (tecla == ' ') {
    b[pos] = SiguienteCaracterCiclo(b[pos], aula);
    // Cycling keeps the cursor on the cell, so repeated spaces step through the characters.
    AvanzarCelda = 0;
    return b[pos];
  }
  b[pos] = CaracterTecleado(tecla, aula);
  return b[pos];
}

void TEditorPref::GuardarCuadro(int panel) {
  // Only the cells of the week in use are copied into the record.
  const int n = CeldasSemana();
  if (panel == PrefAsig) {
    if (TLineaAsig* l = Linea()) {
      std::memcpy(l->Cuadro, CuadroPropio[PrefAsig], static_cast<size_t>(n));
      ActualizarVistaLinea(true);
    }
    return;
  }
  if (TRecurso* r = Recurso(panel)) std::memcpy(r->Cuadro, CuadroPropio[panel], static_cast<size_t>(n));
  // For a teacher, group or room the line view is rebuilt from the line's stored grid, whether or
  // not a record matched.
  ActualizarVistaLinea(false);
}

void TEditorPref::ConfirmarCelda(int panel, int pos) {
  // Positions beyond the week in use are ignored, unlike in TeclearCelda.
  if (panel < 0 || panel >= NumPanelesPref || pos < 0 || pos >= CeldasSemana()) return;
  char* b = Buffer(panel);
  const char codigo = CuadroCodigos[panel][pos];
  // Before any panel has been loaded, the buffer takes the code grid's character.
  if (Cargado == 0) b[pos] = codigo;
  if (codigo == CarLibre) {
    CuadroPropio[panel][pos] = b[pos];
    // In whole-hour mode the second half receives the same character, so both halves of the hour
    // agree.
    if (!MediasHoras && pos + 1 < CeldasPorCapa) CuadroPropio[panel][pos + 1] = b[pos];
  } else {
    b[pos] = codigo;  // the text governs the cell
  }
  GuardarCuadro(panel);
}

void TEditorPref::GuardarTexto(int panel, const std::string& texto) {
  if (panel < 0 || panel >= NumPanelesPref) return;
  char codigos[LongCodigosPref];
  const std::string t = texto.substr(0, LongTextoMacro);
  if (panel == PrefAsig) {
    TextoMacro[panel] = NormalizarTextoPref(t, codigos);
    if (TLineaAsig* l = Linea()) {
      // The document is marked changed only when the codes differ, so storing an unchanged text
      // does not flag it.
      if (std::memcmp(l->CodigosPref, codigos, LongCodigosPref) != 0) shell::ArchivoModificado = 1;
      std::memcpy(l->CodigosPref, codigos, LongCodigosPref);
    }
  } else {
    // Resource texts pass PrepararTextoRecurso first; TextoMacro takes the normal form even when
    // no record matches.
    TextoMacro[panel] = NormalizarTextoPref(PrepararTextoRecurso(t, panel == PrefAula), codigos);
    if (TRecurso* r = Recurso(panel)) {
      if (std::memcmp(r->CodigosPref, codigos, LongCodigosPref) != 0) shell::ArchivoModificado = 1;
      std::memcpy(r->CodigosPref, codigos, LongCodigosPref);
    }
  }
  // Every panel is reloaded, which also discards cells typed into the session panel.
  CargarPreferencias();
}

void TEditorPref::Copiar(int panel) {
  if (panel < 0 || panel >= NumPanelesPref) return;
  PrefCopiada = 1;
  // The own grid and the panel's text are kept, not the shown grid.
  std::memcpy(CuadroCopiado, CuadroPropio[panel], CeldasPorCapa);
  MacroCopiada = TextoMacro[panel];
}

void TEditorPref::Cortar(int panel) {
  if (panel < 0 || panel >= NumPanelesPref) return;
  Copiar(panel);
  std::memset(CuadroPropio[panel], CarLibre, CeldasPorCapa);
  TextoMacro[panel].clear();
  // The cleared text is stored first, so the record's codes become those of an empty text before
  // the free grid is stored.
  GuardarTexto(panel, std::string());
  GuardarCuadro(panel);
  shell::ArchivoModificado = 1;
  CargarPreferencias();
}

void TEditorPref::Pegar(int panel) {
  if (panel < 0 || panel >= NumPanelesPref) return;
  std::memcpy(CuadroPropio[panel], CuadroCopiado, CeldasPorCapa);
  // Pasting before any copy stores the constructor's clipboard: a free grid and an empty text.
  TextoMacro[panel] = MacroCopiada;
  GuardarTexto(panel, MacroCopiada);
  GuardarCuadro(panel);
  shell::ArchivoModificado = 1;
  CargarPreferencias();
}

int TEditorPref::PegarEn(int panel, const std::vector<std::string>& abrevs) {
  // Only the teacher, group and room panels accept a multi-paste; any other panel returns 0.
  if (panel != PrefProf && panel != PrefGrup && panel != PrefAula) return 0;
  char codigos[LongCodigosPref];
  char t[LongTextoMacro + 1] = {};
  std::strncpy(t, MacroCopiada.c_str(), LongTextoMacro);
  // The copied text is encoded once and the same codes go to every record, without passing through
  // PrepararTextoRecurso.
  CodificarPref(codigos, t);
  int* cuenta = nullptr;
  TRecurso* tabla = TablaPanel(panel, cuenta);
  int escritos = 0;
  for (const std::string& a : abrevs) {
    const int i = BuscarExacto(panel, a);
    // Unknown abbreviations are skipped; a repeated one is written again and counted each time.
    if (i < 0) continue;
    std::memcpy(tabla[i].CodigosPref, codigos, LongCodigosPref);
    // Only the week in use is copied, as in GuardarCuadro; the editor's own panels are not
    // reloaded.
    std::memcpy(tabla[i].Cuadro, CuadroCopiado, static_cast<size_t>(CeldasSemana()));
    ++escritos;
  }
  if (escritos) shell::ArchivoModificado = 1;
  return escritos;
}

TEditorPref::TRecuento TEditorPref::Recontar() const {
  TRecuento r;
  const std::string& asig = AbrevContexto[PrefAsig];
  const std::string& prof = AbrevContexto[PrefProf];
  const std::string& grup = AbrevContexto[PrefGrup];
  const std::string& aula = AbrevContexto[PrefAula];

  // Hours are summed per panel from every used line whose fields match the context's
  // abbreviations.
  int total[NumPanelesPref] = {};
  for (int i = 0; i < std::min(NumLineasAsig, MaxLineasAsig); ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor) continue;
    const int h = ConvertirHora(l.NHORAS);
    if (prof == l.PROF) total[PrefProf] += h;
    if (grup == l.GRUP) total[PrefGrup] += h;
    for (const auto& a : l.AULA)
      if (aula == a) {
        total[PrefAula] += h;
        // A room listed several times on one line is counted once.
        break;
      }
    // The session panel counts only lines that match subject, teacher and group together.
    if (asig == l.ASIG && prof == l.PROF && grup == l.GRUP) total[PrefAsig] += h;
  }

  int real = 0;
  auto titulo = [](const char* clave, const char* defecto, const TRecurso& rec, const std::string& detalle) {
    return shell::TraducirTexto(clave, defecto) + ":\n" + rec.ABREV + " >> " + detalle;
  };
  if (!prof.empty()) {
    // Each present panel overwrites the legend width, so the last in the order teacher, group,
    // room, subject decides: a room alone gives 186, a room with a subject 82.
    r.anchoLeyenda = 82;
    if (TRecurso* p = Recurso(PrefProf)) {
      r.titulo[PrefProf] = titulo("SProfe", "Profesor", *p, p->NOMBRE);
      for (int i = 0; i < std::min(NumAsigProf, MaxAsigProf); ++i) {
        const TAsigProf& ap = AsigProfs[i];
        if (ap.Id == SinValor) continue;
        for (int k = 0; k < MaxProfesAsig; ++k)
          if (prof == ap.PR[k]) total[PrefProf] += BuscarHorasAsigCurso(ap.ASIG, ap.NIVEL, ap.CURSO) * ap.NGR[k];
      }
      real = CalcularHorasProfesor(static_cast<int>(p - Profesores));
      r.recuento[PrefProf] = FormatoRecuento(total[PrefProf], real, ContarCeldasDisponibles(p->Cuadro, p->CodigosPref));
    }
  }
  if (!grup.empty()) {
    r.anchoLeyenda = 82;
    if (TRecurso* g = Recurso(PrefGrup)) {
      const std::string detalle = std::string(TurnoGrupo(*g)) + " " + NivelGrupo(*g) + " " + CursoGrupo(*g) + " " +
                                  LetraGrupo(*g);
      r.titulo[PrefGrup] = titulo("SGrupo", "Grupo", *g, detalle);
      real = CalcularHorasGrupo(static_cast<int>(g - Grupos));
      r.recuento[PrefGrup] = FormatoRecuento(total[PrefGrup], real, ContarCeldasDisponibles(g->Cuadro, g->CodigosPref));
    }
  }
  if (!aula.empty()) {
    r.anchoLeyenda = 186;
    if (TRecurso* a = Recurso(PrefAula)) {
      r.titulo[PrefAula] = titulo("SAula", "Aula", *a, a->NOMBRE);
      real = CalcularHorasAula(static_cast<int>(a - Aulas));
      r.recuento[PrefAula] = FormatoRecuento(total[PrefAula], real, ContarCeldasDisponibles(a->Cuadro, a->CodigosPref));
    }
  }
  if (!asig.empty()) {
    r.anchoLeyenda = 82;
    const int n = BuscarNombreAsig(asig.c_str(), -1);
    // The subject title appears only when its name is found within NombresAsig; the count is set
    // either way.
    if (n >= 0 && n < MaxNombresAsig)
      r.titulo[PrefAsig] = shell::TraducirTexto("SAsignat", "Asignatura") + ":\n" + asig + " >> " + NombresAsig[n].NOMBRE;
    char codigos[LongCodigosPref];
    char t[LongTextoMacro + 1] = {};
    std::strncpy(t, TextoMacro[PrefAsig].c_str(), LongTextoMacro);
    CodificarPref(codigos, t);
    // The available count uses the typed grid and the current text's codes, not the line's stored
    // grid.
    r.recuento[PrefAsig] = FormatoRecuento(total[PrefAsig], real, ContarCeldasDisponibles(CuadroTecleado, codigos));
  }
  return r;
}

}  // namespace editors
