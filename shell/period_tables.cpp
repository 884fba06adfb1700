/*
 * Builds and fills a time frame's period tables (text, start and duration per row) and cell-code
 * tables (one column per day), and writes each cell the user edits straight into the arrays the
 * table was filled from. Each fill rebuilds every item with signals blocked, then replaces the
 * table's itemChanged handler with one bound to the arrays just passed, so those arrays must stay
 * alive while the table can be edited. An edited cell is trimmed or cut to its field's length,
 * stored, and shown back exactly as stored.
 */
#include "shell/period_tables.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <cstring>
#include <string>

#include "model/time_grid.h"
#include "platform/qt_text.h"
#include "shell/core/settings_file.h"

namespace shell {

using namespace model;

namespace {

// Text and code cells are cut to this many characters before they are stored.
constexpr int LongTextoTabla = 15;  // characters a text or code cell takes

// The table has one row per frame slot (FranjasPorMarco) and a fixed row height of 22.
QTableWidget* Tabla(QWidget* owner, const QString& nombre, int columnas) {
  auto* t = new QTableWidget(FranjasPorMarco, columnas, owner);
  t->setObjectName(nombre);
  t->verticalHeader()->setDefaultSectionSize(22);
  // Columns as wide as their headers and texts, so day names show whole.
  t->horizontalHeader()->setMinimumSectionSize(56);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return t;
}

template <int N>
void FijarCorto(TTextoCorto<N>& destino, const std::string& texto) {
  // The text is cut to N characters and the rest of the buffer is zeroed. For example, "08:30"
  // with N 5 stores five characters and sets Longitud to 5.
  const int n = static_cast<int>(std::min<size_t>(texto.size(), N));
  std::memset(destino.Texto, 0, N);
  std::memcpy(destino.Texto, texto.data(), n);
  destino.Longitud = static_cast<uint8_t>(n);
}

template <int N>
QString Corto(const TTextoCorto<N>& t) {
  return platform::fromCp1252(std::string_view(t.Texto, std::min<int>(t.Longitud, N)));
}

void CopiarTexto(char* destino, size_t capacidad, const std::string& texto) {
  // One byte is kept for the terminating zero: a capacity of 16 holds at most 15 characters.
  const size_t n = std::min(texto.size(), capacidad - 1);
  std::memset(destino, 0, capacidad);
  std::memcpy(destino, texto.data(), n);
}

// A typed start as "hh:mm": an hour alone ("3", "14") is that hour's
// start, three or four digits are hours and minutes ("830" is "08:30"),
// and each part of "h:mm" is padded to two digits ("8:00" is "08:00").
// Any other text keeps its old rule: padded with "0" in front to five.
std::string TextoInicio(std::string texto) {
  // Anything past five characters is dropped first. So "12345" is all digits but longer than four,
  // falls through every case, and comes back unchanged.
  texto.resize(std::min<size_t>(texto.size(), 5));
  if (texto.empty()) return texto;
  auto digitos = [](const std::string& t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  auto dos = [](std::string t) { return t.size() < 2 ? std::string(2 - t.size(), '0') + t : t; };
  const size_t dosPuntos = texto.find(':');
  if (dosPuntos == std::string::npos && digitos(texto)) {
    if (texto.size() <= 2) return dos(texto) + ":00";
    if (texto.size() <= 4) {
      const std::string t = std::string(4 - texto.size(), '0') + texto;
      return t.substr(0, 2) + ":" + t.substr(2);
    }
  } else if (dosPuntos != std::string::npos) {
    const std::string h = texto.substr(0, dosPuntos), m = texto.substr(dosPuntos + 1);
    if (!h.empty() && h.size() <= 2 && m.size() <= 2 && digitos(h) && digitos(m)) return dos(h) + ":" + dos(m);
  }
  if (texto.size() < 5) texto.insert(0, 5 - texto.size(), '0');
  return texto;
}

// The cell shows what was stored.
void Mostrar(QTableWidgetItem* item, const std::string& texto) {
  // Blocking signals keeps this setText from running FranjaCambiada again.
  const QSignalBlocker bloqueo(item->tableWidget());
  item->setText(platform::fromCp1252(texto));
}

void FranjaCambiada(TFranjaMarco* franjas, QTableWidgetItem* item) {
  // The row indexes the frame's slots directly.
  TFranjaMarco& franja = franjas[item->row()];
  std::string texto = platform::toCp1252(item->text().trimmed());
  switch (item->column()) {
    case 0:
      texto.resize(std::min<size_t>(texto.size(), LongTextoTabla));
      CopiarTexto(franja.Texto, sizeof franja.Texto, texto);
      break;
    case 1:
      texto = TextoInicio(texto);
      FijarCorto(franja.Inicio, texto);
      break;
    case 2:
      // A duration keeps at most three characters.
      texto.resize(std::min<size_t>(texto.size(), 3));
      FijarCorto(franja.Duracion, texto);
      break;
    default:
      // Any other column stores nothing and is not redisplayed.
      return;
  }
  Mostrar(item, texto);
}

void CodigoCambiado(char (*codigos)[FranjasPorMarco][LongCodigoCelda], QTableWidgetItem* item) {
  // Codes are indexed [day][row]; columns past the seventh day are ignored. Unlike the period
  // cells, codes are not trimmed.
  if (item->column() >= 7) return;
  std::string texto = platform::toCp1252(item->text());
  texto.resize(std::min<size_t>(texto.size(), LongTextoTabla));
  CopiarTexto(codigos[item->column()][item->row()], LongCodigoCelda, texto);
  Mostrar(item, texto);
}

void Etiquetas(QTableWidget* tabla, const TFranjaMarco* franjas) {
  QStringList etiquetas;
  // The row headers are the slots' own labels, identical in both tables of a frame.
  for (int f = 0; f < FranjasPorMarco; ++f) etiquetas << platform::fromCp1252Buffer(franjas[f].Etiqueta);
  tabla->setVerticalHeaderLabels(etiquetas);
}

}  // namespace

QTableWidget* CrearTablaFranjas(QWidget* owner, const QString& nombre) { return Tabla(owner, nombre, 3); }
QTableWidget* CrearTablaCodigos(QWidget* owner, const QString& nombre) { return Tabla(owner, nombre, 7); }

int AnchoTablaEntera(const QTableWidget* tabla) {
  const QHeaderView* cabecera = tabla->horizontalHeader();
  const QAbstractItemView* vista = tabla;  // where the column's hint is public
  // The width is the frame on both sides, the row header and a vertical scroll bar, plus each
  // column at the largest of its header hint, its content hint and the minimum section size.
  int ancho = 2 * tabla->frameWidth() + tabla->verticalHeader()->sizeHint().width() +
              tabla->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < tabla->columnCount(); ++c)
    ancho += std::max({cabecera->sectionSizeHint(c), vista->sizeHintForColumn(c), cabecera->minimumSectionSize()});
  return ancho;
}

void MostrarFilasFranjas(QTableWidget* tabla, int franjasVisibles, bool medias) {
  // A row is hidden when it lies past the visible count or, without half hours, when it is an odd
  // row (a second half).
  for (int f = 0; f < FranjasPorMarco; ++f) tabla->setRowHidden(f, f >= franjasVisibles || (!medias && f % 2 == 1));
}

void LlenarTablaFranjas(QTableWidget* tabla, TFranjaMarco* franjas, int franjasVisibles, bool medias) {
  {
    const QSignalBlocker bloqueo(tabla);
    for (int f = 0; f < FranjasPorMarco; ++f) {
      const TFranjaMarco& franja = franjas[f];
      tabla->setItem(f, 0, new QTableWidgetItem(platform::fromCp1252Buffer(franja.Texto)));
      tabla->setItem(f, 1, new QTableWidgetItem(Corto(franja.Inicio)));
      tabla->setItem(f, 2, new QTableWidgetItem(Corto(franja.Duracion)));
    }
    Etiquetas(tabla, franjas);
    MostrarFilasFranjas(tabla, franjasVisibles, medias);
  }
  // Earlier handlers are dropped so that refills do not stack up writers to stale arrays.
  QObject::disconnect(tabla, &QTableWidget::itemChanged, nullptr, nullptr);
  QObject::connect(tabla, &QTableWidget::itemChanged, tabla,
                   [franjas](QTableWidgetItem* item) { FranjaCambiada(franjas, item); });
}

void LlenarTablaCodigos(QTableWidget* tabla, char (*codigos)[FranjasPorMarco][LongCodigoCelda], int franjasVisibles,
                        bool medias, const TFranjaMarco* franjas) {
  {
    const QSignalBlocker bloqueo(tabla);
    for (int f = 0; f < FranjasPorMarco; ++f)
      for (int d = 0; d < 7; ++d)
        tabla->setItem(f, d, new QTableWidgetItem(platform::fromCp1252Buffer(codigos[d][f])));
    Etiquetas(tabla, franjas);
    MostrarFilasFranjas(tabla, franjasVisibles, medias);
  }
  QObject::disconnect(tabla, &QTableWidget::itemChanged, nullptr, nullptr);
  QObject::connect(tabla, &QTableWidget::itemChanged, tabla,
                   [codigos](QTableWidgetItem* item) { CodigoCambiado(codigos, item); });
}

// Fills from the document's global frame arrays and its MediasHoras flag.
void LlenarTablaFranjas(QTableWidget* tabla, int marco, int franjasVisibles) {
  LlenarTablaFranjas(tabla, FranjasMarco[marco], franjasVisibles, MediasHoras != 0);
}

void LlenarTablaCodigos(QTableWidget* tabla, int marco, int franjasVisibles) {
  LlenarTablaCodigos(tabla, CodigosCelda[marco], franjasVisibles, MediasHoras != 0, FranjasMarco[marco]);
}

}  // namespace shell
