// Every report and printout of the program, over a school with accents,
// half hours and two time frames, exported to every format its preview
// offers and read back by an independent reader (export_columns.py beside
// this file: Python's standard library and poppler's pdftotext): in each
// format every value stands under the heading it stands under on the page,
// and on the page every value of a list stands under its own column's
// heading.
//
// "Stands under": a heading row divides the width into spans, each from one
// heading's start to the next one's; a text (or, in PDF and plain text, a
// word) belongs to the span it overlaps most. A printout with several
// heading rows (days over periods) gives a text one span per row. What is
// compared is the collection of (text, its spans) of every text after a
// heading row up to the next one: the same in the recording of the laid-out
// pages and in each file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "database/core/error_table.h"
#include "database/core/working_tables.h"
#include "dataentry/data_frame.h"
#include "dataentry/data_frame_fixture.h"
#include "generation/engine/run_loops.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_cursor.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/modal.h"
#include "platform/report.h"
#include "platform/report_export.h"
#include "platform/report_preview.h"
#include "platform/report_recording.h"
#include "printing/incidents_form.h"
#include "printing/page_setup_form.h"
#include "printing/print_selection_form.h"
#include "printing/subject_timetable_form.h"
#include "printing/timetable_print.h"
#include "services/translation.h"
#include "shell/about_form.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/entity_tables.h"
#include "support/generation_run.h"
#include "support/search_control.h"
#include "support/screen_captures.h"
#include "support/session_building.h"
#include "views/solution_view.h"

namespace {

using platform::RecordedItem;

// A text or word of a file or page and its horizontal extent, in the
// format's own units.
struct TTrozo {
  QString texto;
  double x0 = 0, x1 = 0;
};
using TFila = std::vector<TTrozo>;

// The headings of a page: its heading rows (a printout of all timetables has
// a row of days above one of periods per frame), each a list of headings
// from left to right, each heading as its words.
using TFilaEncabezados = std::vector<QStringList>;
using TBloque = std::vector<TFilaEncabezados>;

// How a format gives its texts back, and so how the page is read to
// compare with it.
enum class TGrano {
  Texto,    // one entry per text, its box (CSV, HTML, XHTML)
  Numero,   // the same, numbers stored as numbers, "%.15g" (spreadsheet, DIF, SYLK)
  Palabra,  // one entry per word, where it is painted (plain text)
  Visible,  // one entry per character that shows in its box, where it is painted (PDF)
  Ancla,    // one entry per text, at the point it is aligned on: its box's left or right edge or middle (RTF)
  Linea     // one entry per line of a text, at the point its shown part is painted from (SVG)
};

QStringList Palabras(const QString& t) { return t.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The span of the heading row that [x0, x1) overlaps most; -1 for the
// room left of the first heading.
int Span(const std::vector<double>& inicios, double x0, double x1) {
  // Left of the first heading is a span of no heading.
  int mejor = -1;
  double solape = inicios.empty() ? 0 : std::min(x1, inicios[0]) - x0;
  for (size_t i = 0; i < inicios.size(); ++i) {
    const double a = inicios[i], b = i + 1 < inicios.size() ? inicios[i + 1] : 1e12;
    const double s = std::min(x1, b) - std::max(x0, a);
    if (s > solape) {
      solape = s;
      mejor = static_cast<int>(i);
    }
  }
  if (mejor < 0 && solape <= 0)
    for (size_t i = 0; i < inicios.size(); ++i)
      if (x0 >= inicios[i]) mejor = static_cast<int>(i);
  return mejor;
}

// Where the headings of a row stand in a row of the file: the start of the
// first entry of each heading (its entries one after the other), when the
// row holds them all in order.
std::optional<std::vector<double>> Encabezados(const TFila& fila, const TFilaEncabezados& encabezados) {
  std::vector<double> inicios;
  size_t j = 0;
  for (const QStringList& piezas : encabezados) {
    bool hallado = false;
    for (; j < fila.size() && !hallado; ++j) {
      if (fila[j].texto.simplified() != piezas[0]) continue;
      size_t k = 1;
      while (k < static_cast<size_t>(piezas.size()) && j + k < fila.size() &&
             fila[j + k].texto.simplified() == piezas[static_cast<qsizetype>(k)])
        ++k;
      if (k < static_cast<size_t>(piezas.size())) continue;
      inicios.push_back(fila[j].x0);
      j += k - 1;
      hallado = true;
    }
    if (!hallado) return std::nullopt;
  }
  return inicios;
}

// A row's texts in order, to tell the rows of page headers.
std::string Firma(const TFila& fila) {
  std::string s;
  for (const TTrozo& t : fila) s += t.texto.simplified().toStdString() + '\x1f';
  return s;
}

// The texts after each heading block and the spans they stand in, as
// "text|span of row 1|span of row 2...", each span named by its heading.
// The blocks are looked for in order; texts before the first are left out,
// and so are the rows of page headers.
struct TLectura {
  std::multiset<std::string> textos;
  int bloques = 0;  // heading blocks found
};
TLectura Leer(const std::vector<TFila>& filas, const std::vector<TBloque>& bloques,
              const std::set<std::string>& cabeceras) {
  TLectura r;
  std::vector<std::vector<double>> inicios;  // of the block in force
  static const TBloque kSinEncabezados;
  // A printout without headings (the error list) is one block of texts.
  const TBloque* actual = bloques.empty() ? &kSinEncabezados : nullptr;
  size_t siguiente = 0;
  for (size_t f = 0; f < filas.size(); ++f) {
    if (cabeceras.count(Firma(filas[f]))) continue;
    if (siguiente < bloques.size()) {
      // A new block: its heading rows, in order.
      const TBloque& b = bloques[siguiente];
      std::vector<std::vector<double>> hallados;
      size_t g = f;
      for (const TFilaEncabezados& fila : b) {
        std::optional<std::vector<double>> i;
        while (g < filas.size() && g <= f + 2 * b.size() && !(i = Encabezados(filas[g], fila))) ++g;
        if (!i) break;
        hallados.push_back(*i);
        ++g;
      }
      if (hallados.size() == b.size()) {
        inicios = hallados;
        actual = &b;
        ++siguiente;
        ++r.bloques;
        f = g - 1;
        continue;
      }
    }
    if (!actual) continue;
    for (const TTrozo& t : filas[f]) {
      std::string clave = t.texto.simplified().toStdString();
      for (size_t k = 0; k < inicios.size(); ++k) {
        const int s = Span(inicios[k], t.x0, t.x1);
        clave += '|' + (s < 0 ? std::string("-") : (*actual)[k][static_cast<size_t>(s)].join(' ').toStdString());
      }
      r.textos.insert(clave);
    }
  }
  return r;
}

// Whether a line of text stands in the row of another (the row's topmost):
// half the lower line's height at least lies beside the other.
bool EnFila(double arriba, double alto, double arribaFila, double altoFila) {
  const double junto = std::min(arriba + alto, arribaFila + altoFila) - std::max(arriba, arribaFila);
  return junto >= 0.5 * std::min(alto, altoFila);
}

// The recording read as a format gives it back: rows (lines of text that
// stand level, pages one after the other, top to bottom), the heading blocks (the
// rows that hold the printout's headings, consecutive ones making a block,
// each heading as its entries) and the rows of page headers.
struct TPagina {
  std::vector<TFila> filas;
  std::vector<TBloque> bloques;
  std::set<std::string> cabeceras;
};
TPagina Pagina(const platform::ReportDocument& doc, TGrano grano, const std::function<bool(const QString&)>& esEncabezado,
               const std::function<bool(const QString&)>& esCabecera) {
  struct TEntrada {
    int pagina;
    double arriba, alto;
    TTrozo trozo;
    size_t item;
    bool encabezado, cabecera;
  };
  QImage medida(1, 1, QImage::Format_ARGB32);
  medida.setDotsPerMeterX(qRound(platform::kReportDpi / 0.0254));
  medida.setDotsPerMeterY(qRound(platform::kReportDpi / 0.0254));
  std::vector<TEntrada> entradas;
  size_t n = 0;
  for (int p = 0; p < doc.pageCount(); ++p)
    for (const RecordedItem& i : doc.pages[static_cast<size_t>(p)].items) {
      if (i.kind != RecordedItem::Kind::Text || i.text.trimmed().isEmpty()) continue;
      const size_t item = n++;
      const bool encabezado = esEncabezado(i.element), cabecera = esCabecera(i.element);
      const double alto = platform::Report::textHeight(i.font);
      const double arriba = i.rect.top();
      auto anadir = [&](double y, const QString& t, double x0, double x1) {
        entradas.push_back({p, y, alto, {t, x0, x1}, item, encabezado, cabecera});
      };
      if (grano == TGrano::Texto || grano == TGrano::Numero || grano == TGrano::Ancla) {
        QString t = i.text.simplified();
        if (grano == TGrano::Numero && !i.notNumber)
          if (const std::optional<double> v = doc.formats.parseNumber(i.text)) t = QString::number(*v, 'g', 15);
        double x0 = i.rect.left(), x1 = i.rect.right();
        if (grano == TGrano::Ancla) {
          x0 = i.alignment & Qt::AlignRight ? i.rect.right() : i.alignment & Qt::AlignHCenter ? i.rect.center().x() : x0;
          x1 = x0 + 1;
        }
        anadir(arriba, t, x0, x1);
        continue;
      }
      const QFontMetricsF medidas(i.font, &medida);
      const QStringList lineas = i.text.split(QLatin1Char('\n'));
      for (int k = 0; k < lineas.size(); ++k) {
        QString l = lineas[k];
        double x = i.rect.left();
        const double ancho = platform::Report::textWidth(i.font, l);
        if (grano == TGrano::Palabra) {
          if (i.alignment & Qt::AlignRight) x = i.rect.right() - ancho;
          if (i.alignment & Qt::AlignHCenter) x = i.rect.center().x() - ancho / 2;
        } else {
          double desde = 0;
          l = platform::visibleLine(medidas, l, i.rect.width(), i.alignment, &desde);
          if (!l.isEmpty() && l.size() == lineas[k].size()) {
            if (i.alignment & Qt::AlignRight) x = i.rect.right() - ancho;
            if (i.alignment & Qt::AlignHCenter) x = i.rect.center().x() - ancho / 2;
          } else {
            x += desde;
          }
        }
        if (grano == TGrano::Linea) {
          if (!l.trimmed().isEmpty()) anadir(arriba + k * alto, l, x, x + 1);
          continue;
        }
        if (grano == TGrano::Visible) {
          for (qsizetype c = 0; c < l.size(); ++c)
            if (!l[c].isSpace())
              anadir(arriba + k * alto, l.mid(c, 1), x + platform::Report::textWidth(i.font, l.left(c)),
                     x + platform::Report::textWidth(i.font, l.left(c + 1)));
          continue;
        }
        qsizetype at = 0;
        for (const QString& w : Palabras(l)) {
          at = l.indexOf(w, at);
          const double x0 = x + platform::Report::textWidth(i.font, l.left(at));
          anadir(arriba + k * alto, w, x0, x0 + platform::Report::textWidth(i.font, w));
          at += w.size();
        }
      }
    }
  std::stable_sort(entradas.begin(), entradas.end(), [](const TEntrada& a, const TEntrada& b) {
    return a.pagina != b.pagina ? a.pagina < b.pagina : a.arriba < b.arriba;
  });
  std::vector<std::vector<const TEntrada*>> filas;
  const TEntrada* primera = nullptr;
  for (const TEntrada& e : entradas) {
    if (!primera || e.pagina != primera->pagina || !EnFila(e.arriba, e.alto, primera->arriba, primera->alto)) {
      filas.emplace_back();
      primera = &e;
    }
    filas.back().push_back(&e);
  }
  TPagina r;
  bool enBloque = false;
  for (auto& f : filas) {
    std::stable_sort(f.begin(), f.end(), [](const TEntrada* a, const TEntrada* b) { return a->trozo.x0 < b->trozo.x0; });
    TFila fila;
    TFilaEncabezados encabezados;
    bool soloCabecera = true;
    size_t ultimo = SIZE_MAX;
    for (const TEntrada* e : f) {
      fila.push_back(e->trozo);
      soloCabecera = soloCabecera && e->cabecera;
      if (!e->encabezado) continue;
      // The entries of one heading are consecutive.
      if (e->item != ultimo) encabezados.emplace_back();
      encabezados.back() << e->trozo.texto.simplified();
      ultimo = e->item;
    }
    if (soloCabecera) r.cabeceras.insert(Firma(fila));
    r.filas.push_back(std::move(fila));
    if (encabezados.empty()) {
      enBloque = false;
      continue;
    }
    if (!enBloque) r.bloques.emplace_back();
    r.bloques.back().push_back(std::move(encabezados));
    enBloque = true;
  }
  return r;
}

// A PDF's words a character at a time, each word's box shared out among
// its characters in the proportions of Arial's widths: pdftotext joins the
// characters of neighbouring columns that stand close (a grid of
// one-letter columns) into one word.
std::vector<TFila> Caracteres(const std::vector<TFila>& filas) {
  const QFontMetricsF medidas(QFont(QStringLiteral("Arial"), 100));
  std::vector<TFila> r;
  for (const TFila& f : filas) {
    r.emplace_back();
    for (const TTrozo& p : f) {
      const double total = medidas.horizontalAdvance(p.texto);
      for (qsizetype c = 0; c < p.texto.size(); ++c) {
        const double a = total > 0 ? medidas.horizontalAdvance(p.texto.left(c)) / total : 0;
        const double b = total > 0 ? medidas.horizontalAdvance(p.texto.left(c + 1)) / total : 1;
        r.back().push_back({p.texto.mid(c, 1), p.x0 + a * (p.x1 - p.x0), p.x0 + b * (p.x1 - p.x0)});
      }
    }
  }
  return r;
}

// A format's file read back: rows of entries, or the pictures' sizes.
struct TArchivo {
  std::vector<TFila> filas;
  std::vector<QSize> imagenes;
};

std::map<QString, TArchivo> LeerArchivos(const QStringList& argumentos) {
  QProcess p;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(QStringLiteral("PDFTOTEXT"), QStringLiteral(TESALUMA_PDFTOTEXT));
  p.setProcessEnvironment(entorno);
  p.start(QStringLiteral(TESALUMA_PYTHON),
          QStringList{QStringLiteral(TESALUMA_SOURCE_DIR "/tests/printing/export_columns.py")} + argumentos);
  std::map<QString, TArchivo> r;
  if (!p.waitForFinished(300000)) {
    ADD_FAILURE() << "the reader did not finish";
    return r;
  }
  if (p.exitCode() != 0) {
    ADD_FAILURE() << "the reader failed: " << p.readAllStandardError().toStdString();
    return r;
  }
  const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  for (auto it = o.begin(); it != o.end(); ++it) {
    TArchivo& a = r[it.key()];
    const QJsonObject v = it.value().toObject();
    for (const QJsonValue& fila : v.value(QStringLiteral("rows")).toArray()) {
      a.filas.emplace_back();
      for (const QJsonValue& t : fila.toArray()) {
        const QJsonArray e = t.toArray();
        a.filas.back().push_back({e[0].toString(), e[1].toDouble(), e[2].toDouble()});
      }
    }
    for (const QJsonValue& i : v.value(QStringLiteral("pictures")).toArray())
      a.imagenes.emplace_back(i.toArray()[0].toInt(), i.toArray()[1].toInt());
  }
  return r;
}

// What differs between two collections, for the failure message.
std::string Diferencia(const std::multiset<std::string>& esperado, const std::multiset<std::string>& leido) {
  const size_t kMuestra = qEnvironmentVariableIntValue("TESALUMA_DIFERENCIAS") > 0
                              ? static_cast<size_t>(qEnvironmentVariableIntValue("TESALUMA_DIFERENCIAS"))
                              : 12;
  std::vector<std::string> faltan, sobran;
  std::set_difference(esperado.begin(), esperado.end(), leido.begin(), leido.end(), std::back_inserter(faltan));
  std::set_difference(leido.begin(), leido.end(), esperado.begin(), esperado.end(), std::back_inserter(sobran));
  std::string s;
  for (size_t i = 0; i < std::min<size_t>(faltan.size(), kMuestra); ++i) s += "\n  page: " + faltan[i];
  for (size_t i = 0; i < std::min<size_t>(sobran.size(), kMuestra); ++i) s += "\n  file: " + sobran[i];
  return s;
}

// The element a printout's value stands under on the page, by the value's
// element name; empty for texts that have none (row labels, page headers).
using TColumnaDe = std::function<QString(const QString& valor)>;

// A printout: how the screen is made ready for its print command, which of
// its elements are headings, and where each value belongs.
struct TCaso {
  const char* nombre;
  enum TLugar { Marco, Vista, Otro } lugar;
  std::function<void(class ExportColumnsTest&)> mostrar;
  std::function<bool(const QString&)> esEncabezado;
  TColumnaDe columnaDe;
  bool sinEncabezados = false;  // the error list: its grid shows no titles
  // Texts of the page or of the record, which stand under no column.
  std::function<bool(const QString&)> esCabecera = [](const QString& e) {
    static const std::set<QString> kCabeceras = {
        "LabelTitulo", "LabelCentro", "QRSysData1",  "QRSysData2", "QRLabel7",   "LabTesaluma",  "LabCentro",
        "LabTitulo",   "ExprAbrev",   "ExprNombre", "ExprTNCG",   "LabDepart", "LabTutor", "QRExprAbrev",
        "QRExprNombre"};
    return kCabeceras.count(e) > 0;
  };
};

std::ostream& operator<<(std::ostream& o, const TCaso& c) { return o << c.nombre; }

bool Empieza(const QString& s, const char* p) { return s.startsWith(QLatin1String(p)); }

class ExportColumnsTest : public testsupport::DataFrameTest, public ::testing::WithParamInterface<TCaso> {
 public:
  using DataFrameTest::Close;
  using DataFrameTest::F;
  using DataFrameTest::M;
  void SetUp() override {
    DataFrameTest::SetUp();
    data.reset();
    // The features school with half hours and group 1B in the second time
    // frame; teachers, subjects, rooms, a group, the centre and a weekday
    // with accents.
    shell::FijarConfiguracionPorDefecto(false);
    school = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFramesHalfHours);
    // Periods from 08:00 with a break after the third; frame 1 half an hour later.
    testsupport::SetPeriods(0, {480, 540, 600, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
    testsupport::SetPeriods(1, {510, 570, 630, 720, 780, 840}, {60, 60, 60, 60, 60, 60});
    model::ProfIndeterminado = model::AulasAlternativas = model::ConexFlexibles = 1;
    for (int l = 0; l < model::NumLineasAsig; ++l) model::LineasAsig[l].TIPO[0] = 0;
    auto copiar = [](char* destino, size_t n, const char* texto) {
      std::memset(destino, 0, n);
      std::strncpy(destino, texto, n - 1);
    };
    copiar(model::Profesores[0].NOMBRE, sizeof model::Profesores[0].NOMBRE, "Jos\xE9 N\xFA\xF1" "ez Pe\xF1" "alver");
    copiar(model::Profesores[1].NOMBRE, sizeof model::Profesores[1].NOMBRE, "In\xE9s Garc\xED" "a");
    for (int i = 0; i < model::NumNombresAsig; ++i) {
      model::TNombreAsig& a = model::NombresAsig[i];
      const std::string nombre = std::string("Educaci\xF3n ") + a.ABREV;
      copiar(a.NOMBRE, sizeof a.NOMBRE, nombre.c_str());
    }
    testsupport::AddSubjectName("CI\xD1", "Ciencias de la Naturaleza");
    copiar(model::Aulas[0].NOMBRE, sizeof model::Aulas[0].NOMBRE, "Aula de m\xFAsica");
    copiar(model::Grupos[0].DESCRIP, sizeof model::Grupos[0].DESCRIP, "1\xBA ESO A");
    shell::NombreCentro = "IES Pe\xF1" "alara";
    const char* const dias[] = {"LUNES", "MARTES", "MI\xC9RCOLES", "JUEVES", "VIERNES", "S\xC1" "BADO", "DOMINGO"};
    for (int d = 0; d < 7; ++d) copiar(shell::NombresDias[d], shell::LongPalabra, dias[d]);
    model::PrepararDatos();
    data = std::make_unique<database::TDataMod>();
    database::CrearTablasTrabajo();
    // The timetable as a generation run places it: no teacher, group or
    // room in two places at once, in either frame.
    ASSERT_TRUE(testsupport::BuildSessionsFromLines());
    testsupport::RecordingRunView run;
    testsupport::RecordingSearchControl control;
    testsupport::ResetRun();
    std::strncpy(shell::NombreRespaldo, "respaldo", sizeof shell::NombreRespaldo - 1);
    testsupport::RunWithResumes(generation::BuclePonerTodas);
    shell::VistaPrGrAs = 1;
  }
  void TearDown() override {
    vista.reset();
    DataFrameTest::TearDown();
  }

  // Shows the data-entry frame on a tab; the answer to "¿Incluir lista de
  // asignaturas?" where the tab asks it.
  void EnTab(QWidget* dataentry::TMarcoDatos::*tab, platform::Answer respuesta = platform::Answer::No) {
    if (!frame) Open();
    Tab(F().*tab);
    ui->answers = {respuesta};
  }
  // Shows a solution view on a page (and a page of "Otros informes").
  void EnPagina(QWidget* views::TMarcoSoluc::*pagina, QWidget* views::TMarcoSoluc::*otros = nullptr) {
    Close();
    testsupport::FillEntityTables();
    vista = std::make_unique<views::TMarcoSoluc>();
    vista->resize(900, 600);
    vista->show();
    vista->PageControl->setCurrentWidget((*vista).*pagina);
    vista->FormActivate();
    if (otros) vista->PageControlOtros->setCurrentWidget((*vista).*otros);
  }

  std::unique_ptr<views::TMarcoSoluc> vista;
  std::function<void()> imprimir;  // the command; the print command when empty
};

// The data lists: a column per field, its heading "Titulo" and its values
// "Campo" followed by the field's name.
TColumnaDe PorCampo(const char* valor, const char* encabezado) {
  return [=](const QString& e) {
    return e.startsWith(QLatin1String(valor)) ? QLatin1String(encabezado) + e.mid(static_cast<qsizetype>(std::strlen(valor)))
                                              : QString();
  };
}
// Printouts whose headings are named in a table by their values' names.
TColumnaDe PorTabla(std::vector<std::pair<const char*, const char*>> tabla) {
  return [tabla](const QString& e) {
    for (const auto& [valor, encabezado] : tabla)
      if (e == QLatin1String(valor)) return QString::fromLatin1(encabezado);
    return QString();
  };
}
const TColumnaDe kNinguna = [](const QString&) { return QString(); };

bool EsTitulo(const QString& e) { return Empieza(e, "Titulo"); }

const std::vector<std::pair<const char*, const char*>> kEstructura = {
    {"N", "Titulo0"},     {"NombreAsig", "Titulo1"}, {"GRUP", "Titulo2"},     {"PROF", "Titulo3"},
    {"Aulas", "Titulo4"}, {"NHORAS", "Titulo5"},     {"SESI", "Titulo6"},     {"NALUM", "Titulo7"},
    {"TIPO", "Titulo8"},  {"NCON", "Titulo9"},       {"NCONFLEX", "Titulo10"}, {"NIVELCON", "Titulo11"},
    {"SESICON", "Titulo12"}};
const std::vector<std::pair<const char*, const char*>> kConexiones = {
    {"N", "Titulo0"},     {"ASIG", "Titulo1"},  {"GRUP", "Titulo2"},      {"PROF", "Titulo3"},
    {"AULA0", "Titulo4"}, {"NALUM", "Titulo5"}, {"NHORAS", "Titulo6"},    {"SESI", "Titulo7"},
    {"TIPO", "Titulo8"},  {"NCON", "Titulo9"},  {"NCONFLEX", "Titulo10"}, {"NIVELCON", "Titulo11"},
    {"SESICON", "Titulo12"}};
const std::vector<std::pair<const char*, const char*>> kSesiones = {
    {"NUM", "QRLabel1"},     {"ASIG", "QRLabel2"},      {"PROF", "QRLabel3"},     {"PROFR", "QRLabel4"},
    {"GRUP", "QRLabel5"},    {"GRUPR", "QRLabel6"},     {"AULA", "QRLabel8"},     {"AULAR", "QRLabel9"},
    {"SESION", "QRLabel10"}, {"TIPO", "QRLabel11"},     {"CON", "QRLabel12"},     {"CONFLEX", "QRLabel13"},
    {"NIVELCON", "QRLabel14"}, {"DIAHORA", "QRLabel15"}};
bool EsEncabezadoSesion(const QString& e) {
  for (const auto& [valor, encabezado] : kSesiones)
    if (e == QLatin1String(encabezado)) return true;
  return false;
}

TCaso Lista(const char* nombre, QWidget* dataentry::TMarcoDatos::*tab) {
  return {nombre, TCaso::Marco, [tab](ExportColumnsTest& t) { t.EnTab(tab); }, EsTitulo, PorCampo("Campo", "Titulo")};
}
TCaso Estructura(const char* nombre, QWidget* dataentry::TMarcoDatos::*tab) {
  return {nombre, TCaso::Marco, [tab](ExportColumnsTest& t) { t.EnTab(tab, platform::Answer::Yes); }, EsTitulo,
          PorTabla(kEstructura)};
}
TCaso Cuadro(const char* nombre, char filas, char columnas) {
  return {nombre, TCaso::Marco,
          [filas, columnas](ExportColumnsTest& t) {
            t.EnTab(&dataentry::TMarcoDatos::TabPGA);
            dataentry::TMarcoDatos& f = t.F();
            auto boton = [&f](char k, bool fila) {
              if (fila) return k == 'P' ? f.BProfFilas : k == 'G' ? f.BGrupFilas : f.BAsigFilas;
              return k == 'P' ? f.BProfColum : k == 'G' ? f.BGrupColum : f.BAsigColum;
            };
            const char tercera = static_cast<char>('P' + 'G' + 'A' - filas - columnas);
            for (int i = 0; i < 3 && (f.TipoFilasPGA != filas || f.TipoColumnasPGA != columnas); ++i) {
              boton(tercera, false)->click();
              boton(filas, true)->click();
              boton(columnas, false)->click();
            }
            ASSERT_EQ(f.TipoFilasPGA, filas);
            ASSERT_EQ(f.TipoColumnasPGA, columnas);
          },
          EsTitulo, PorCampo("Celda", "Titulo")};
}
TCaso Sesiones(const char* nombre, QWidget* views::TMarcoSoluc::*pagina, QWidget* views::TMarcoSoluc::*otros = nullptr) {
  return {nombre, TCaso::Vista, [pagina, otros](ExportColumnsTest& t) { t.EnPagina(pagina, otros); },
          EsEncabezadoSesion, PorTabla(kSesiones)};
}
TCaso Informacion(const char* nombre, QWidget* views::TMarcoSoluc::*otros) {
  return {nombre, TCaso::Vista, [otros](ExportColumnsTest& t) { t.EnPagina(&views::TMarcoSoluc::TabOtros, otros); },
          [](const QString& e) { return Empieza(e, "Encabezado"); },
          PorCampo("Campo", "Encabezado")};
}
TCaso Horario(const char* nombre, QWidget* views::TMarcoSoluc::*pagina) {
  return {nombre, TCaso::Vista, [pagina](ExportColumnsTest& t) { t.EnPagina(pagina); },
          [](const QString& e) { return Empieza(e, "EtiquetaDia"); }, kNinguna};
}
TCaso Horarios(const char* nombre, QWidget* views::TMarcoSoluc::*pagina) {
  return {nombre, TCaso::Vista, [pagina](ExportColumnsTest& t) { t.EnPagina(pagina); },
          [](const QString& e) { return Empieza(e, "EtiquetaDia") || Empieza(e, "EtiquetaHora"); }, kNinguna};
}

const TCaso kCasos[] = {
    Lista("nombres_asig", &dataentry::TMarcoDatos::TabNomAsg),
    Lista("lineas", &dataentry::TMarcoDatos::TabAsig),
    Lista("profesores", &dataentry::TMarcoDatos::TabProfes),
    Lista("grupos", &dataentry::TMarcoDatos::TabGrupos),
    Lista("aulas", &dataentry::TMarcoDatos::TabAulas),
    Lista("asig_prof", &dataentry::TMarcoDatos::TabAsigProf),
    {"errores", TCaso::Marco,
     [](ExportColumnsTest& t) {
       t.EnTab(&dataentry::TMarcoDatos::TabProfes);
       database::VaciarErrores();
       database::AnadirError("Falta el curso en la l\xEDnea 2", "ASIG", 1, 2);
       database::AnadirError("Profesor sin asignaci\xF3n", "PROF", 0, 1);
       database::HayErrores = 1;
       t.F().gridErrores->setEnabled(true);
       QApplication::setActiveWindow(&t.F());
       t.F().gridErrores->setFocus();
       ASSERT_TRUE(t.F().gridErrores->hasFocus());
     },
     EsTitulo, PorCampo("Campo", "Titulo"), true},
    Estructura("estructura_profes", &dataentry::TMarcoDatos::TabProfes),
    Estructura("estructura_grupos", &dataentry::TMarcoDatos::TabGrupos),
    Estructura("estructura_aulas", &dataentry::TMarcoDatos::TabAulas),
    {"conexiones", TCaso::Marco, [](ExportColumnsTest& t) { t.EnTab(&dataentry::TMarcoDatos::TabConex); }, EsTitulo,
     PorTabla(kConexiones)},
    Cuadro("cuadro_pg", 'P', 'G'),
    Cuadro("cuadro_pa", 'P', 'A'),
    Cuadro("cuadro_gp", 'G', 'P'),
    Cuadro("cuadro_ga", 'G', 'A'),
    Cuadro("cuadro_ap", 'A', 'P'),
    Cuadro("cuadro_ag", 'A', 'G'),
    {"recuento_pref", TCaso::Marco,
     [](ExportColumnsTest& t) {
       t.EnTab(&dataentry::TMarcoDatos::TabResPref);
       t.F().BResPrefClick(2);
     },
     EsTitulo, PorCampo("Celda", "Titulo")},
    Sesiones("sin_colocar", &views::TMarcoSoluc::TabSinColocar),
    Sesiones("colocadas", &views::TMarcoSoluc::TabColocadas),
    Sesiones("fijas", &views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabFijas),
    Sesiones("marcadas", &views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabMarcadas),
    Sesiones("reasignadas", &views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabLibres),
    Sesiones("no_prohib", &views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabNoProhib),
    Sesiones("no_pref", &views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabNoPrefer),
    Sesiones("no_alter", &views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabNoAlter),
    Informacion("info_prof", &views::TMarcoSoluc::TabInfHorProf),
    Informacion("prof_disp", &views::TMarcoSoluc::TabProfDisp),
    Informacion("aulas_disp", &views::TMarcoSoluc::TabAulasDisp),
    Horario("horario_profe", &views::TMarcoSoluc::TabProfe),
    Horario("horario_grupo", &views::TMarcoSoluc::TabGrupo),
    Horario("horario_aula", &views::TMarcoSoluc::TabAula),
    Horarios("horarios_profes", &views::TMarcoSoluc::TabProfes),
    Horarios("horarios_grupos", &views::TMarcoSoluc::TabGrupos),
    Horarios("horarios_aulas", &views::TMarcoSoluc::TabAulas),
    {"horario_asignatura", TCaso::Otro,
     [](ExportColumnsTest& t) {
       t.Close();
       testsupport::FillEntityTables();
       t.imprimir = [] { printing::MostrarHorarioAsignatura(nullptr); };
     },
     [](const QString& e) { return Empieza(e, "QRLabelDia"); },
     [](const QString& e) {
       return Empieza(e, "QRDBText") && e != QLatin1String("QRDBText1")
                  ? QStringLiteral("QRLabelDia%1").arg(e.mid(8).toInt() - 1)
                  : QString();
     }},
    {"incidencias", TCaso::Otro,
     [](ExportColumnsTest& t) {
       platform::DbfCursor tabla(t.M().Database, "inciden.dbf");
       tabla.open();
       for (int n : {2, 1}) {
         tabla.append();
         tabla.setInt("NASIG", n);
         tabla.setText("TEXTO", "No hay suficientes profesores para la conexi\xF3n 1.");
         tabla.post();
       }
       tabla.close();
       t.imprimir = [] { printing::MostrarIncidencias(); };
     },
     EsTitulo, PorCampo("Campo", "Titulo")},
};

TEST_P(ExportColumnsTest, EveryFormatKeepsTheValuesUnderTheirHeadings) {
  const TCaso& caso = GetParam();
  caso.mostrar(*this);
  if (HasFatalFailure()) return;

  // The print command as the user gives it: the page set-up and the print
  // selection confirmed, a subject chosen, the preview's recording kept.
  platform::ReportDocument doc;
  {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      if (auto* v = qobject_cast<printing::TFormIncidencias*>(&d)) {
        v->BImprimir->click();
        v->BCerrar->click();
        return v->result();
      }
      if (auto* c = qobject_cast<printing::TFormConfImp*>(&d)) {
        c->BOK->click();
        return c->result();
      }
      if (auto* s = qobject_cast<printing::TFormSelecImprimir*>(&d)) {
        s->BOK->click();
        return s->result();
      }
      if (auto* a = qobject_cast<printing::TFormSelecAsig*>(&d)) {
        a->wwDBLookupComboDlgNomAsg->setText(QStringLiteral("MAT"));
        a->BOK->click();
        return a->result();
      }
      if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) doc = p->report().document();
      return static_cast<int>(QDialog::Accepted);
    });
    if (imprimir)
      imprimir();
    else
      printing::ImprimirVistaActual();
  }
  ASSERT_GE(doc.pageCount(), 1) << "nothing was previewed";
  testsupport::GuardarInforme(doc, (std::string("formatos_") + caso.nombre).c_str());

  // The page as each kind of format reads it.
  std::map<TGrano, TPagina> paginas;
  std::map<TGrano, TLectura> leidas;
  for (TGrano g : {TGrano::Texto, TGrano::Numero, TGrano::Palabra, TGrano::Visible, TGrano::Ancla, TGrano::Linea}) {
    paginas[g] = Pagina(doc, g, caso.esEncabezado, caso.esCabecera);
    leidas[g] = Leer(paginas[g].filas, paginas[g].bloques, paginas[g].cabeceras);
  }
  const size_t bloques = paginas[TGrano::Texto].bloques.size();
  ASSERT_TRUE(bloques > 0 || caso.sinEncabezados) << "no heading row";
  for (const auto& [g, p] : paginas) ASSERT_EQ(p.bloques.size(), bloques);

  // On the page: every value of a list under its own column's heading.
  for (int p = 0; p < doc.pageCount(); ++p) {
    const auto& items = doc.pages[static_cast<size_t>(p)].items;
    std::map<QString, const RecordedItem*> encabezados;
    for (const RecordedItem& i : items)
      if (i.kind == RecordedItem::Kind::Text && caso.esEncabezado(i.element) && !i.text.trimmed().isEmpty())
        encabezados[i.element] = &i;
    for (const RecordedItem& v : items) {
      if (v.kind != RecordedItem::Kind::Text || v.text.trimmed().isEmpty()) continue;
      // A column whose heading prints nothing (the preference counts' hour
      // column) has nothing to stand under.
      const QString suyo = caso.columnaDe(v.element);
      if (suyo.isEmpty() || !encabezados.count(suyo)) continue;
      // Its heading is the one whose span it overlaps most.
      std::vector<std::pair<double, const RecordedItem*>> fila;
      const RecordedItem& h = *encabezados[suyo];
      for (const auto& [nombre, e] : encabezados)
        if (std::abs(e->rect.bottom() - h.rect.bottom()) < 3) fila.push_back({e->rect.left(), e});
      std::sort(fila.begin(), fila.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      std::vector<double> inicios;
      for (const auto& f : fila) inicios.push_back(f.first);
      const int s = Span(inicios, v.rect.left(), v.rect.right());
      EXPECT_TRUE(s >= 0 && fila[static_cast<size_t>(s)].second == &h)
          << v.element.toStdString() << " \"" << v.text.toStdString() << "\" stands under "
          << (s < 0 ? std::string("no heading") : fila[static_cast<size_t>(s)].second->text.toStdString())
          << ", not under " << h.text.toStdString();
    }
  }

  // Every format the preview offers, read back.
  // TESALUMA_EXPORTACIONES=<folder> keeps the files there, to look at.
  const QString guardar = qEnvironmentVariable("TESALUMA_EXPORTACIONES");
  QTemporaryDir temporal;
  const QDir carpeta(guardar.isEmpty() ? temporal.path() : guardar + QLatin1Char('/') + QLatin1String(caso.nombre));
  ASSERT_TRUE(QDir().mkpath(carpeta.path()));
  QStringList argumentos;
  std::map<QString, platform::ExportFormat> formatos;
  for (const platform::ExportFormatInfo& f : platform::exportFormats()) {
    const QString ruta = carpeta.filePath(QStringLiteral("informe.") + f.extension);
    QString error;
    ASSERT_TRUE(platform::exportReport(doc, f.format, ruta, &error)) << f.extension.toStdString() << ": "
                                                                      << error.toStdString();
    argumentos << f.extension + QLatin1Char(':') + ruta;
    formatos[ruta] = f.format;
  }
  const std::map<QString, TArchivo> archivos = LeerArchivos(argumentos);
  ASSERT_EQ(archivos.size(), formatos.size());

  for (const auto& [ruta, formato] : formatos) {
    const std::string nombre = QFileInfo(ruta).suffix().toStdString();
    SCOPED_TRACE(nombre);
    const TArchivo& a = archivos.at(ruta);
    if (formato == platform::ExportFormat::Jpeg || formato == platform::ExportFormat::Bmp) {
      // A picture a page, the sheet's size.
      ASSERT_EQ(static_cast<int>(a.imagenes.size()), doc.pageCount());
      for (const QSize& s : a.imagenes) EXPECT_EQ(s, doc.pageSize.toSize());
      continue;
    }
    const TGrano g = formato == platform::ExportFormat::Pdf    ? TGrano::Visible
                     : formato == platform::ExportFormat::Text ? TGrano::Palabra
                     : formato == platform::ExportFormat::Rtf  ? TGrano::Ancla
                     : formato == platform::ExportFormat::Svg  ? TGrano::Linea
                     : formato == platform::ExportFormat::Xlsx || formato == platform::ExportFormat::Dif ||
                             formato == platform::ExportFormat::Sylk
                         ? TGrano::Numero
                         : TGrano::Texto;
    const TPagina& p = paginas.at(g);
    const TLectura leida = Leer(g == TGrano::Visible ? Caracteres(a.filas) : a.filas, p.bloques, p.cabeceras);
    EXPECT_EQ(leida.bloques, static_cast<int>(bloques)) << "heading rows found" << [&] {
      std::string d = "\n expected:";
      for (const TBloque& b : p.bloques)
        for (const TFilaEncabezados& f : b) {
          d += "\n  ";
          for (const QStringList& e : f) d += "[" + e.join(' ').toStdString() + "] ";
        }
      d += "\n read:";
      for (size_t i = 0; i < std::min<size_t>(a.filas.size(), 12); ++i) {
        d += "\n  ";
        for (const TTrozo& t : a.filas[i]) d += "[" + t.texto.toStdString() + " " + std::to_string(t.x0) + "] ";
      }
      return d;
    }();
    EXPECT_TRUE(leida.textos == leidas.at(g).textos) << Diferencia(leidas.at(g).textos, leida.textos);
  }
}

INSTANTIATE_TEST_SUITE_P(Printouts, ExportColumnsTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCaso>& i) { return std::string(i.param.nombre); });

}  // namespace
