#pragma once
// The teacher/group/subject cross table of the data-entry frame without its
// widgets: the ordered entity lists, the matrix of the line shown in each
// cell, and the rules that find, place and move lines. Rows and columns
// show entities of two different kinds ('P' teachers, 'G' groups, 'A'
// subject names); a cell shows the line that joins its row entity and its
// column entity. Rows and columns count from 1; 0 is the header.

#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"
#include "platform/core/dbf_cursor.h"

namespace dataentry {

inline constexpr int MaxEntidadesPGA = 1000;

// Record indexes of the subject names, teachers and groups in table order,
// 29999 after the last; shared with the cross-table report.
extern int OrdenAsigPGA[MaxEntidadesPGA];
extern int OrdenProfPGA[MaxEntidadesPGA];
extern int OrdenGrupPGA[MaxEntidadesPGA];
extern int NumAsigPGA, NumProfPGA, NumGrupPGA;
// The recorded active cell and the cell of the last press.
extern int FilaActivaPGA, ColActivaPGA, FilaOrigenPGA, ColOrigenPGA;
// The abbreviation of the third kind chosen for an empty active cell and
// not yet stored; empty when nothing is pending.
extern std::string TextoCeldaPGA;

// Fills a list from a working table walked in its present order: the IDs
// below MaxEntidadesPGA; the rest of the list holds 29999. The table keeps
// its position.
void ListarEntidadesPGA(platform::DbfCursor& tabla, int* lista, int& cuenta);

// The list and count of a kind; null and 0 for another character.
const int* ListaPGA(char tipo);
int NumListaPGA(char tipo);
// The abbreviation of the entity at a 1-based position of a kind's list;
// empty when the position holds none.
std::string AbrevPGA(char tipo, int posicion);
// The text field of a line for a kind: PROF, GRUP or ASIG.
char* TextoLineaPGA(model::TLineaAsig& linea, char tipo);
const char* TextoLineaPGA(const model::TLineaAsig& linea, char tipo);
// The kind that is neither of two.
char TercerTipoPGA(char filas, char columnas);

// The line shown in each cell, one entry per row and column of the table
// (sized rows x columns, so that every cell of any table has its entry).
class TMatrizPGA {
 public:
  void Dimensionar(int filas, int columnas);
  int Filas() const { return filas_; }
  int Columnas() const { return columnas_; }
  // 29999 for an empty cell, a header or a cell outside the table.
  int Linea(int fila, int columna) const;
  // Ignored outside the table; 29999 empties the cell.
  void Poner(int linea, int fila, int columna);
  // The entry of a cell, -1 outside the table.
  int Entrada(int fila, int columna) const;

 private:
  std::vector<int16_t> celdas_;
  int filas_ = 0, columnas_ = 0;
};

// Sizes the matrix for the kinds' lists and shows every line in use whose
// two entities are in them (by the lines' resolved indexes); where several
// lines join the same two entities the highest shows.
void ConstruirMatrizPGA(TMatrizPGA& m, char filas, char columnas);

// The next line after the cell's, in index order round the lines, that
// joins the same two entities (by the texts of the two kinds, whole and
// case-sensitive; for an empty cell those of its entities); 29999 when none.
int OtraLineaPGA(const TMatrizPGA& m, char filas, char columnas, int fila, int columna);

// How many lines join the cell's two entities (by their texts).
int LineasEntrePGA(char filas, char columnas, int fila, int columna);

// Frees a line record (model::LiberarLinea): the next line put there starts
// from a free record, with a free availability grid.
void VaciarLineaPGA(model::TLineaAsig& linea);

// The first free line record (a line whose subject was emptied is still a
// line); -1 when none.
int PrimerHuecoPGA();

}  // namespace dataentry
