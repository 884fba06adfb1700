/*
 * Keeps, for the three kinds, the ordered lists of entity indexes and builds the matrix that says
 * which line each cell of the cross table shows. ListarEntidadesPGA fills a list and its count
 * from a working table; ConstruirMatrizPGA sizes the matrix from the counts and places lines by
 * their resolved indexes, so the lists must be filled first. OtraLineaPGA and LineasEntrePGA
 * instead compare lines by their text fields against the cell's keys. PrimerHuecoPGA and
 * VaciarLineaPGA work on the line records themselves.
 */
#include "dataentry/core/cross_table.h"

#include <algorithm>
#include <cstring>

#include "database/core/field_copy.h"
#include "model/tables.h"

namespace dataentry {

using namespace model;

int OrdenAsigPGA[MaxEntidadesPGA];
int OrdenProfPGA[MaxEntidadesPGA];
int OrdenGrupPGA[MaxEntidadesPGA];
int NumAsigPGA = 0, NumProfPGA = 0, NumGrupPGA = 0;
int FilaActivaPGA = 0, ColActivaPGA = 0, FilaOrigenPGA = 0, ColOrigenPGA = 0;
std::string TextoCeldaPGA;

void ListarEntidadesPGA(platform::DbfCursor& t, int* lista, int& cuenta) {
  // The whole list is reset, so every position past the new count reads SinValor even when the
  // table is shorter than the previous one.
  std::fill(lista, lista + MaxEntidadesPGA, SinValor);
  cuenta = 0;
  if (!t.isOpen()) return;
  const int f = t.fieldIndex("ID");
  if (f < 0) return;
  for (uint32_t fila : t.visibleRows()) {
    long id = 0;
    // IDs that do not parse, are negative or reach MaxEntidadesPGA are skipped; the count never
    // passes MaxEntidadesPGA.
    if (LeerEntero(t.textAt(fila, f), id) && id >= 0 && id < MaxEntidadesPGA && cuenta < MaxEntidadesPGA)
      lista[cuenta++] = static_cast<int>(id);
  }
}

const int* ListaPGA(char tipo) {
  return tipo == 'P' ? OrdenProfPGA : tipo == 'G' ? OrdenGrupPGA : tipo == 'A' ? OrdenAsigPGA : nullptr;
}

int NumListaPGA(char tipo) {
  return tipo == 'P' ? NumProfPGA : tipo == 'G' ? NumGrupPGA : tipo == 'A' ? NumAsigPGA : 0;
}

std::string AbrevPGA(char tipo, int posicion) {
  const int* l = ListaPGA(tipo);
  // Positions are 1-based: position 1 reads entry 0, and anything past the kind's count yields the
  // empty text.
  if (!l || posicion < 1 || posicion > NumListaPGA(tipo)) return {};
  const int id = l[posicion - 1];
  if (id < 0 || id >= MaxEntidadesPGA) return {};
  // Subject names come from NombresAsig, teachers and groups from their resource arrays; a null
  // array gives the empty text.
  if (tipo == 'A') return NombresAsig ? Texto(NombresAsig[id].ABREV) : std::string();
  const TRecurso* r = tipo == 'P' ? Profesores : Grupos;
  return r ? Texto(r[id].ABREV) : std::string();
}

char* TextoLineaPGA(TLineaAsig& l, char tipo) { return tipo == 'P' ? l.PROF : tipo == 'G' ? l.GRUP : l.ASIG; }
const char* TextoLineaPGA(const TLineaAsig& l, char tipo) {
  return tipo == 'P' ? l.PROF : tipo == 'G' ? l.GRUP : l.ASIG;
}

char TercerTipoPGA(char filas, char columnas) {
  for (char t : {'P', 'G', 'A'})
    if (t != filas && t != columnas) return t;
  return 'A';
}

void TMatrizPGA::Dimensionar(int filas, int columnas) {
  filas_ = std::max(0, filas);
  columnas_ = std::max(0, columnas);
  // Every cell starts as SinValor; for 3 rows and 4 columns there are 12 entries.
  celdas_.assign(static_cast<size_t>(filas_) * columnas_, static_cast<int16_t>(SinValor));
}

int TMatrizPGA::Entrada(int fila, int columna) const {
  if (fila < 1 || fila > filas_ || columna < 1 || columna > columnas_) return -1;
  // Row-major with header row and column excluded: row 2, column 3 of a 4-column matrix is entry 2
  // + 4*1 = 6.
  return (columna - 1) + columnas_ * (fila - 1);
}

int TMatrizPGA::Linea(int fila, int columna) const {
  const int e = Entrada(fila, columna);
  // A header (row or column 0) or a cell outside the table gives Entrada -1 and so reads SinValor.
  return e < 0 ? SinValor : celdas_[e];
}

void TMatrizPGA::Poner(int linea, int fila, int columna) {
  const int e = Entrada(fila, columna);
  if (e >= 0) celdas_[e] = static_cast<int16_t>(linea);
}

namespace {

int IndiceDeTipo(const TLineaAsig& l, char tipo) {
  // Any character other than 'P' or 'G' reads the subject-name index.
  return tipo == 'P' ? l.IndProfesor : tipo == 'G' ? l.IndGrupo : l.IndNombreAsig;
}

// The 1-based position of an entity in its kind's list, 0 when absent.
int Posicion(char tipo, int indice) {
  // A linear search over the first n entries only.
  const int* l = ListaPGA(tipo);
  const int n = NumListaPGA(tipo);
  for (int i = 0; l && i < n; ++i)
    if (l[i] == indice) return i + 1;
  return 0;
}

}  // namespace

void ConstruirMatrizPGA(TMatrizPGA& m, char filas, char columnas) {
  m.Dimensionar(NumListaPGA(filas), NumListaPGA(columnas));
  // Bounded by both the line count and the record array size; free records are skipped.
  for (int i = 0; LineasAsig && i < std::min(NumLineasAsig, MaxLineasAsig); ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor) continue;
    const int a = IndiceDeTipo(l, filas), b = IndiceDeTipo(l, columnas);
    if (a == SinValor || b == SinValor) continue;
    const int f = Posicion(filas, a), c = Posicion(columnas, b);
    // Later lines overwrite earlier ones in the same cell, so the highest index wins; a line whose
    // entity is not in its list (position 0) is not shown.
    if (f && c) m.Poner(i, f, c);
  }
}

namespace {

// The texts of the two kinds that the lines of a cell share.
void ClavesCelda(const TMatrizPGA& m, char filas, char columnas, int fila, int columna, std::string& kf,
                 std::string& kc) {
  // A cell that holds a line takes its keys from that line's two text fields, cut to LongAbrev; an
  // empty cell takes the abbreviations of its row and column entities.
  const int cur = m.Linea(fila, columna);
  if (cur != SinValor && LineasAsig && cur < MaxLineasAsig) {
    kf = Texto(TextoLineaPGA(LineasAsig[cur], filas), LongAbrev);
    kc = Texto(TextoLineaPGA(LineasAsig[cur], columnas), LongAbrev);
  } else {
    kf = AbrevPGA(filas, fila);
    kc = AbrevPGA(columnas, columna);
  }
}

bool Une(const TLineaAsig& l, char filas, char columnas, const std::string& kf, const std::string& kc) {
  // strnlen caps the read at LongAbrev, so a field filled to its width without a terminator still
  // compares correctly.
  return std::string(TextoLineaPGA(l, filas), strnlen(TextoLineaPGA(l, filas), LongAbrev)) == kf &&
         std::string(TextoLineaPGA(l, columnas), strnlen(TextoLineaPGA(l, columnas), LongAbrev)) == kc;
}

}  // namespace

int OtraLineaPGA(const TMatrizPGA& m, char filas, char columnas, int fila, int columna) {
  const int n = std::min(NumLineasAsig, MaxLineasAsig);
  if (!LineasAsig || n <= 0) return SinValor;
  const int cur = m.Linea(fila, columna);
  std::string kf, kc;
  ClavesCelda(m, filas, columnas, fila, columna, kf, kc);
  // Walks the n indexes once, starting after the cell's line and wrapping: with n = 5 and cur = 2
  // it tests 3, 4, 0, 1 and skips 2. For an empty cell cur is SinValor, so the start follows from
  // SinValor modulo n.
  for (int k = cur + 1; k <= cur + n; ++k) {
    const int d = k % n;
    if (d == cur) continue;
    if (Une(LineasAsig[d], filas, columnas, kf, kc)) return d;
  }
  return SinValor;
}

int LineasEntrePGA(char filas, char columnas, int fila, int columna) {
  // Unlike OtraLineaPGA, the keys always come from the entities' abbreviations, not from the line
  // the cell shows.
  const std::string kf = AbrevPGA(filas, fila), kc = AbrevPGA(columnas, columna);
  int cuenta = 0;
  for (int i = 0; LineasAsig && i < std::min(NumLineasAsig, MaxLineasAsig); ++i)
    cuenta += Une(LineasAsig[i], filas, columnas, kf, kc);
  return cuenta;
}

void VaciarLineaPGA(TLineaAsig& l) { LiberarLinea(l); }

int PrimerHuecoPGA() {
  // Scans the whole record array, not only the first NumLineasAsig records.
  for (int i = 0; LineasAsig && i < MaxLineasAsig; ++i)
    if (LineasAsig[i].Id == SinValor) return i;
  return -1;
}

}  // namespace dataentry
