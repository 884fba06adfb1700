#include "model/time_grid.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "model/free_texts.h"
#include "model/ring_walk.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "services/document_flags.h"
#include "services/translation.h"

namespace model {

int NumDias = 5;
int NumHoras = 6;
int MediasHoras = 0;
int DosMarcos = 0;
int Cortes[NumCortes] = {};
int Tramos[MaxTramos] = {0, 12, -1, -1, -1, -1, -1, -1, -1, -1};
int NumTramos = 1;
int MaxHorasDia = 5;
int MinHorasDia = 2;
TFranjaMarco FranjasMarco[NumMarcos][FranjasPorMarco] = {};
uint8_t SolapeFranjas[NumMarcos][NumMarcos][FranjasPorMarco][FranjasPorMarco] = {};

void FijarRejillaPorDefecto() {
  NumDias = 5;
  NumHoras = 6;
  for (int& corte : Cortes) corte = 0;
  MaxHorasDia = 5;
  MinHorasDia = 2;
  CalcularTramos();
}

void CalcularTramos() {
  for (int& tramo : Tramos) tramo = -1;
  Tramos[0] = 0;
  NumTramos = 1;
  for (int k = 1; k <= NumCortes; ++k) {
    if (Cortes[k - 1] > 0) {
      NumTramos += 1;
      Tramos[k] = 2 * Cortes[k - 1];
      Tramos[k + 1] = 2 * NumHoras;
    }
  }
  // Without cuts the end of the single stretch stays -1: the stretch is
  // empty, so a stretch code ('B') is always met on a school without cuts,
  // as documents written for such schools expect. The per-stretch tests of
  // the search read the whole day as one stretch then.
}

int ConvertirHora(const char* texto) {
  // Only the first three characters are read, in place (every line's hours
  // are read at every check and count).
  const char* t = texto ? texto : "";
  int fin = 0;
  while (fin < 3 && t[fin] != 0) ++fin;
  // Trim blanks at both ends.
  int inicio = 0;
  while (inicio < fin && t[inicio] == ' ') ++inicio;
  while (fin > inicio && t[fin - 1] == ' ') --fin;
  // Cut at the first character that is neither a digit nor '½'; then the
  // digits run up to the first '½', which counts only when it is last.
  int corte = inicio;
  while (corte < fin && ((t[corte] >= '0' && t[corte] <= '9') || t[corte] == CarMedia)) ++corte;
  int largo = 0;
  while (inicio + largo < corte && t[inicio + largo] != CarMedia) ++largo;
  bool media = inicio + largo == corte - 1;
  int horas = 0;
  for (int i = inicio; i < inicio + largo; ++i) horas = horas * 10 + (t[i] - '0');
  return 2 * horas + (media ? 1 : 0);
}

char ExtraerSesionPatron(const char* patron, int n) {
  if (!patron || n < 0) return 0;
  int entrada = 0;
  for (int i = 0; patron[i] != 0;) {
    char c = patron[i];
    char valor;
    if (c >= '0' && c <= '9') {
      valor = static_cast<char>(2 * (c - '0'));
      if (patron[i + 1] == CarMedia) {
        ++valor;
        ++i;
      }
    } else if (c == '(' || c == ')' || c == '.') {
      valor = c;
    } else {
      ++i;  // not an entry (patterns hold only digits, '½', '.', '(' and ')')
      continue;
    }
    ++i;
    if (entrada == n) return valor;
    ++entrada;
  }
  return 0;
}

int SolapanSesiones(int a, int b) {
  const TSesion* sa = AccederSesion(a);
  const TSesion* sb = AccederSesion(b);
  if (!sa || !sb) return 0;
  return SolapanSesiones(*sa, *sb);
}

int SolapaHoraDia(int sesion, int otra, int celda) {
  const TSesion* s = AccederSesion(sesion);
  const TSesion* o = AccederSesion(otra);
  if (!s || !o || celda < 0 || o->Celda < 0) return 0;
  return SolapanFranjas(s->Marco, FranjaDeCelda(celda), o->Marco, FranjaDeCelda(o->Celda));
}

namespace {

// Whether a text field, up to its first NUL, holds the half-hour mark: read
// in line, as an opening asks it of every line twice.
template <size_t N>
bool ConMedia(const char (&campo)[N]) {
  for (const char c : campo) {
    if (c == 0) return false;
    if (c == CarMedia) return true;
  }
  return false;
}

}  // namespace

bool LineaUsaMediasHoras(const TLineaAsig& l) { return ConMedia(l.NHORAS) || ConMedia(l.SESI) || ConMedia(l.SESICON); }

bool SesionesEnUnidad() {
  if (shell::VersionHorario < 'E') return true;
  const int u = 2 - MediasHoras;
  for (int s = 0; s <= UltimaSesion && s < MaxSesiones; ++s)
    if (LineaDeSesionValida(Sesiones[s].Linea) && Sesiones[s].Longitud != u) return false;
  return true;
}

int ComprobarMediasHoras(int* sesion) {
  for (int i = 0; i < NumLineasAsig && i < MaxLineasAsig; ++i)
    if (LineaUsaMediasHoras(LineasAsig[i])) return 1;
  if (!HaySolucion) return 0;
  std::vector<TSesion> juntos;
  // The session named is one on the second half of an hour when there is
  // one: a half that stands on a whole hour, apart from its other half, is
  // named only when no session lies on a half hour.
  int apartada = -1;
  for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
    const TSesion& x = Sesiones[i];
    // A placed record on the second half of an hour, or one of half an hour
    // (the halves of a split hour may stand apart on whole hours).
    if (x.Celda == NoColocada ||
        (FranjaDeCelda(x.Celda) % 2 == 0 && !(LineaDeSesionValida(x.Linea) && x.Longitud == 1)))
      continue;
    // A ring that fills whole hours is not placed on half hours: switching
    // off joins its halves. A ring lies from its first member, which links
    // to its last, to that last one, every other member linking to the one
    // before it.
    int b = i;
    while (b > 0 && Sesiones[b].Siguiente == b - 1) --b;
    const int n = Sesiones[b].Siguiente - b + 1;
    bool enlazado = n > i - b && b + n - 1 <= UltimaSesion;
    for (int m = b + 1; enlazado && m < b + n; ++m) enlazado = Sesiones[m].Siguiente == m - 1;
    if (!enlazado || !JuntarMediasHoras(Sesiones + b, n, juntos, false)) {
      // The ring's members after i are looked at too: one of them may lie on
      // a half hour.
      if (FranjaDeCelda(x.Celda) % 2 != 0) {
        if (sesion) *sesion = i;
        return 2;
      }
      if (apartada < 0) apartada = i;
      continue;
    }
    i = b + n - 1;
  }
  if (apartada >= 0) {
    if (sesion) *sesion = apartada;
    return 2;
  }
  // Only looks: a text that has no place (DepurarTextosLibres would clear
  // it) does not count.
  for (int i = 0; i < MaxTextosLibres; ++i) {
    const int celda = TextosLibres[i].Celda;
    if (celda != -1 && FranjaDeCelda(celda) % 2 != 0 && !TextoLibreSinSitio(TextosLibres[i])) return 3;
  }
  return 0;
}

bool JuntarMediasHoras(const TSesion* anillo, int n, std::vector<TSesion>& juntos, bool mismasPersonas) {
  if (!anillo || n < 2) return false;
  // The columns: runs of records of one grid column.
  std::vector<std::pair<int, int>> columnas;  // first record, rows
  for (int k = 0; k < n;) {
    int fin = k + 1;
    while (fin < n && anillo[fin].ColumnaConexion == anillo[k].ColumnaConexion) ++fin;
    columnas.push_back({k, fin - k});
    k = fin;
  }
  if (columnas.size() % 2 != 0) return false;
  std::vector<TSesion> hechos;
  for (size_t c = 0; c < columnas.size(); c += 2) {
    const auto [primera, filas] = columnas[c];
    const auto [segunda, filasSegunda] = columnas[c + 1];
    if (filas != filasSegunda) return false;
    for (int f = 0; f < filas; ++f) {
      const TSesion &a = anillo[primera + f], &b = anillo[segunda + f];
      const bool realA = LineaDeSesionValida(a.Linea), realB = LineaDeSesionValida(b.Linea);
      if (realA != realB) return false;
      TSesion x = a;
      x.ColumnaConexion = static_cast<uint8_t>(a.ColumnaConexion / 2);
      if (realA) {
        if (a.Linea != b.Linea || a.Longitud != 1 || b.Longitud != 1 || a.Ordinal % 2 != 0 ||
            b.Ordinal != a.Ordinal + 1 || a.NumPartes % 2 != 0 || a.DesplBloque % 2 != 0)
          return false;
        const bool colocadaA = a.Celda != NoColocada, colocadaB = b.Celda != NoColocada;
        if (colocadaA != colocadaB) return false;
        if (mismasPersonas && colocadaA &&
            (a.ProfesorElegido != b.ProfesorElegido || a.AulaElegida != b.AulaElegida ||
             a.GrupoReasignado != b.GrupoReasignado || a.ProfesorReasignado != b.ProfesorReasignado ||
             a.AulaReasignada != b.AulaReasignada))
          return false;
        if (colocadaA && (a.Celda < 0 || FranjaDeCelda(a.Celda) % 2 != 0 || b.Celda != a.Celda + 1)) return false;
        x.Longitud = 2;
        x.Ordinal = static_cast<int16_t>(a.Ordinal / 2);
        x.NumPartes = static_cast<int16_t>(a.NumPartes / 2);
        x.DesplBloque = static_cast<int16_t>(a.DesplBloque / 2);
      }
      hechos.push_back(x);
    }
  }
  juntos = std::move(hechos);
  return true;
}

namespace {

// "<dia>: d, <hora>: h" with the hour in half-hour steps, whole hours
// without decimals ("Hora: 2", "Hora: 2.5"); built without printf so that
// the decimal point never follows the locale.
std::string TextoPosicion(const std::string& dia, const std::string& hora, int celda) {
  return dia + ": " + std::to_string(DiaDeCelda(celda) + 1) + ", " + hora + ": " +
         TextoMediasHoras(FranjaDeCelda(celda) + 2);
}

}  // namespace

std::string TextoCelda(int celda) {
  if (celda < 0) return shell::TraducirTexto("SSinColocar", "Sin colocar");
  return TextoPosicion("Dia", "Hora", celda);
}

std::string TextoCeldaTraducido(int celda) {
  if (celda < 0) return shell::TraducirTexto("SSinColocar", "Sin colocar");
  return TextoPosicion(shell::TraducirTexto("SDia", "Día"), shell::TraducirTexto("SHora", "Hora"), celda);
}

std::string EtiquetaFranja(int f, int k) {
  if (f < 0 || f >= NumMarcos || k < 0 || k >= FranjasPorMarco) return {};
  const TFranjaMarco& franja = FranjasMarco[f][k];
  if (franja.Texto[0]) return std::string(franja.Texto, strnlen(franja.Texto, sizeof franja.Texto));
  const int a = franja.MinutoInicio, b = a + franja.MinutosDuracion;
  char texto[32];
  std::snprintf(texto, sizeof texto, "%02d:%02d-%02d:%02d", (a / 60) % 100, a % 60, (b / 60) % 100, b % 60);
  return texto;
}

std::string EtiquetaTablaFranjas(int f, int k) {
  if (f < 0 || f >= NumMarcos || k < 0 || k >= FranjasPorMarco) return {};
  const char* etiqueta = FranjasMarco[f][k].Etiqueta;
  std::string texto(etiqueta, strnlen(etiqueta, sizeof FranjasMarco[f][k].Etiqueta));
  if (!texto.empty()) return texto;
  texto = std::to_string(k / 2 + 1);
  if (k % 2) texto += CarMedia;
  return texto;
}

}  // namespace model
