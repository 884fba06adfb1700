// The print command on the data-entry frame: the list of the tab shown or
// of the focused error grid, the question before the teacher, group and
// room lists, the connections, the cross table in the frame's row and
// column kinds, and the preference counts; and, over the same school, every
// list report's rows, columns and pages with headings that stay apart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "database/core/error_table.h"
#include "dataentry/core/cross_table.h"
#include "dataentry/data_frame.h"
#include "dataentry/data_frame_fixture.h"
#include "model/data_preparation.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/db_grid.h"
#include "platform/db_navigator.h"
#include "platform/modal.h"
#include "platform/radio_group.h"
#include "platform/report.h"
#include "platform/report_preview.h"
#include "platform/report_recording.h"
#include "printing/incidents_form.h"
#include "printing/page_setup_form.h"
#include "printing/structure_report.h"
#include "printing/timetable_print.h"
#include "services/document_flags.h"
#include "support/entity_tables.h"
#include "support/modal_watch.h"
#include "support/screen_captures.h"
#include "support/session_building.h"
#include "views/solution_view.h"

namespace {

using platform::DbfCursor;
using testsupport::DataFrameTest;

// A printed line of text and where its glyphs fall: a text of several lines
// gives one per line, and a line wider than its box ends at the box's edge.
struct TLineaImpresa {
  size_t item;
  QString texto;
  QRectF caja;
};
std::vector<TLineaImpresa> LineasImpresas(const platform::RecordedPage& p) {
  std::vector<TLineaImpresa> r;
  for (size_t i = 0; i < p.items.size(); ++i) {
    const platform::RecordedItem& it = p.items[i];
    if (it.kind != platform::RecordedItem::Kind::Text) continue;
    const double alto = platform::Report::textHeight(it.font);
    const QStringList lineas = it.text.split(QLatin1Char('\n'));
    for (int k = 0; k < lineas.size(); ++k) {
      if (lineas[k].trimmed().isEmpty()) continue;
      const double ancho = std::min(platform::Report::textWidth(it.font, lineas[k]), it.rect.width());
      double x = it.rect.left();
      if (it.alignment & Qt::AlignRight) x = it.rect.right() - ancho;
      if (it.alignment & Qt::AlignHCenter) x = it.rect.center().x() - ancho / 2;
      const double y = it.rect.top() + k * alto;
      r.push_back({i, lineas[k], QRectF(x, y, ancho, std::min(alto, it.rect.bottom() - y))});
    }
  }
  return r;
}
bool Solapan(double a0, double a1, double b0, double b1) { return std::min(a1, b1) - std::max(a0, b0) > 0.5; }

class FrameReportsTest : public DataFrameTest {
 protected:
  // The print command, the page set-up confirmed; the previewed document
  // (empty when none) and the report's page texts of an element.
  platform::ReportDocument Imprimir() {
    platform::ReportDocument doc;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      if (auto* c = qobject_cast<printing::TFormConfImp*>(&d)) {
        c->BOK->click();
        return c->result();
      }
      if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) doc = p->report().document();
      return static_cast<int>(QDialog::Accepted);
    });
    printing::ImprimirVistaActual();
    return doc;
  }
  static QStringList Textos(const platform::ReportDocument& doc, const QString& elemento) {
    QStringList t;
    for (const platform::RecordedPage& p : doc.pages)
      for (const auto& i : p.items)
        if (i.kind == platform::RecordedItem::Kind::Text && i.element == elemento) t << i.text;
    return t;
  }
  static QString Titulo(const platform::ReportDocument& doc) { return Textos(doc, QStringLiteral("LabelTitulo")).value(0); }
};

TEST_F(FrameReportsTest, EachTabPrintsItsReport) {
  Open();
  struct Caso {
    QWidget* tab;
    platform::Answer respuesta;  // to "¿Incluir lista de asignaturas?"
    const char* titulo;
    const char* captura;
  } const casos[] = {
      {F().TabNomAsg, platform::Answer::No, "Lista de nombres de asignaturas", "lista_nomasg"},
      {F().TabAsig, platform::Answer::No, "Lista de asignaturas", "lista_asig"},
      {F().TabProfes, platform::Answer::No, "Lista de profesores", "lista_profes"},
      {F().TabGrupos, platform::Answer::Yes, "Lista de grupos", "lista_grupos"},
      {F().TabConex, platform::Answer::No, "Conexiones", "lista_conex"},
      {F().TabResPref, platform::Answer::No, "Recuento de preferencias", "recuento_pref"},
  };
  for (const Caso& c : casos) {
    Tab(c.tab);
    if (c.tab == F().TabResPref) F().BResPrefClick(2);
    ui->boxes.clear();
    ui->answers = {c.respuesta};
    const platform::ReportDocument doc = Imprimir();
    ASSERT_GE(doc.pageCount(), 1) << c.titulo;
    testsupport::GuardarInforme(doc, c.captura);
    EXPECT_EQ(Titulo(doc), QString::fromUtf8(c.titulo));
    const bool pregunta = c.tab == F().TabProfes || c.tab == F().TabGrupos;
    EXPECT_EQ(ui->boxes.size(), pregunta ? 1u : 0u) << c.titulo;
    if (c.tab == F().TabGrupos) {
      // Yes: a page per group with its lines.
      EXPECT_EQ(doc.pageCount(), Textos(doc, QStringLiteral("QRExprAbrev")).size());
    }
  }
  // The focused error grid prints the errors whatever tab shows.
  Tab(F().TabProfes);
  F().gridErrores->setEnabled(true);
  F().gridErrores->setFocus();
  if (F().gridErrores->hasFocus()) {
    ui->answers.clear();
    const platform::ReportDocument doc = Imprimir();
    EXPECT_TRUE(ui->boxes.empty() || ui->boxes.back().text.find("asignaturas") == std::string::npos);
    if (doc.pageCount()) {
      EXPECT_EQ(Titulo(doc), QStringLiteral("Errores"));
    }
  }
}

// The error list is printed from the real program: the page set-up comes up
// through its own exec() and takes the focus, which the window system gives
// back to the error list only after the dialog has closed. What is printed
// is what had the focus when the command was given, whichever way it came.
TEST_F(FrameReportsTest, TheFocusedErrorListPrintsItsErrorsThroughTheRealPageSetUp) {
  Open();
  Tab(F().TabAsig);
  database::VaciarErrores();
  database::AnadirError("EN ASIGNATURAS", "ASIG", -1, -1);
  database::AnadirError("Sin curso en la fila 2", "ASIG", 0, 0);
  database::HayErrores = 1;
  F().gridErrores->setEnabled(true);
  QApplication::setActiveWindow(&F());
  F().gridErrores->setFocus();
  ASSERT_TRUE(F().gridErrores->hasFocus());

  QString titulo;
  QStringList filas;
  testsupport::ModalWatch watch;
  watch.answer(QStringLiteral("FormConfImp"), [](QDialog& d) { return testsupport::PressButton(d, "BOK"); });
  watch.answer(QStringLiteral("ReportPreview"), [&](QDialog& d) {
    const platform::ReportDocument& doc = static_cast<platform::ReportPreview&>(d).report().document();
    titulo = Titulo(doc);
    filas = Textos(doc, QStringLiteral("CampoTEXTO"));
    return static_cast<int>(QDialog::Accepted);
  });
  printing::ImprimirVistaActual();
  EXPECT_EQ(watch.shown, (std::vector<std::string>{"FormConfImp", "ReportPreview"}));
  EXPECT_EQ(titulo.toStdString(), "Errores");
  EXPECT_TRUE(filas.contains(QStringLiteral("Sin curso en la fila 2"))) << filas.join('|').toStdString();
}

// Every list report of the features school, run to the recording: its
// detail rows (told apart by where they print), the column headings of its
// first heading row and its pages. In every heading row the texts keep two
// pixels apart, and none that starts inside the band runs past its right
// edge (columns that start beyond it are the layout's, wider than the page).
TEST_F(FrameReportsTest, EachListReportHasItsRowsColumnsAndPages) {
  // Two placed sessions, MAT 1A fixed on Monday's first hour and LEN 1A
  // marked on Wednesday's (the longest day name in the session lists).
  ASSERT_TRUE(testsupport::BuildSessionsFromLines());
  auto colocar = [](int linea, int dia, uint8_t estado) {
    const int s = testsupport::RingsOfLine(linea).at(0);
    model::ColocarSesion(s, model::CeldaDeDiaFranja(dia, 0));
    model::Sesiones[s].Estado |= estado;
  };
  colocar(school.tiny.lineas[0], 0, model::SesFija);
  colocar(school.tiny.lineas[1], 2, model::SesMarcada);
  shell::VistaPrGrAs = 1;  // the cross table's tab shows
  Open();
  std::unique_ptr<views::TMarcoSoluc> vista;

  auto tab = [this](QWidget* t, platform::Answer respuesta = platform::Answer::No) {
    return [this, t, respuesta] {
      Tab(t);
      ui->answers = {respuesta};
    };
  };
  auto cuadro = [this](char filas, char columnas) {
    return [this, filas, columnas] {
      Tab(F().TabPGA);
      auto boton = [this](char k, bool fila) {
        if (fila) return k == 'P' ? F().BProfFilas : k == 'G' ? F().BGrupFilas : F().BAsigFilas;
        return k == 'P' ? F().BProfColum : k == 'G' ? F().BGrupColum : F().BAsigColum;
      };
      const char tercera = static_cast<char>('P' + 'G' + 'A' - filas - columnas);
      for (int i = 0; i < 3 && (F().TipoFilasPGA != filas || F().TipoColumnasPGA != columnas); ++i) {
        boton(tercera, false)->click();
        boton(filas, true)->click();
        boton(columnas, false)->click();
      }
      ASSERT_EQ(F().TipoFilasPGA, filas);
      ASSERT_EQ(F().TipoColumnasPGA, columnas);
    };
  };
  auto pagina = [&](QWidget* views::TMarcoSoluc::*p, QWidget* views::TMarcoSoluc::*otros = nullptr) {
    return [&, p, otros] {
      if (!vista) {
        // The solution view's reports print once the frame is gone.
        Close();
        testsupport::FillEntityTables();
        vista = std::make_unique<views::TMarcoSoluc>();
        vista->resize(900, 600);
        vista->show();
        vista->FormActivate();
      }
      vista->PageControl->setCurrentWidget((*vista).*p);
      if (otros) vista->PageControlOtros->setCurrentWidget((*vista).*otros);
    };
  };
  bool incidencias = false;

  // The school: 11 subject names; 16 lines, DIB 1B with two rooms (so the
  // lines list has five room columns); 4 teachers and 3 rooms, each table
  // with the "*" row of the indeterminate one (MUS 1A has teacher "*"); 2
  // groups; 1 teacher-subject row; connections 1 (REL, ETI) and 2 (flexible:
  // TEC 1A, TEC 1B); 39 sessions, each multi-hour one listed once; 5 x 6.
  struct Caso {
    const char* informe;  // also names its pictures, after "escuela_"
    std::function<void()> mostrar;
    const char* fila;  // an element that every detail row prints
    int filas;
    const char* titulo;  // the first column heading; none for a list without headings
    int columnas, paginas;
    bool apaisado = false;  // landscape in the page set-up, as the report is designed
  } const casos[] = {
      {"lista_nomasg", tab(F().TabNomAsg), "CampoN", 11, "TituloN", 8, 1},
      {"lista_asig",
       [&] {
         ASSERT_EQ(model::AulasAlternativas, 1);
         tab(F().TabAsig)();
       },
       "CampoN", 16, "TituloN", 15 + 4, 1},
      {"lista_profes", tab(F().TabProfes), "CampoABREV", 4 + 1, "TituloABREV", 5, 1},
      {"lista_grupos", tab(F().TabGrupos), "CampoABREV", 2, "TituloABREV", 9, 1},
      {"lista_aulas", tab(F().TabAulas), "CampoABREV", 3 + 1, "TituloABREV", 4, 1},
      {"lista_asigprof", tab(F().TabAsigProf), "CampoN", 1, "TituloN", 24, 1},
      // A page per teacher, group or room with its lines (MUS under "*"; no
      // line has the room "*").
      {"estructura_profes", tab(F().TabProfes, platform::Answer::Yes), "GRUP", 16, "Titulo0", 13, 4 + 1},
      {"estructura_grupos", tab(F().TabGrupos, platform::Answer::Yes), "GRUP", 16, "Titulo0", 13, 2},
      {"estructura_aulas", tab(F().TabAulas, platform::Answer::Yes), "GRUP", 16, "Titulo0", 13, 3 + 1},
      {"conexiones", tab(F().TabConex), "ASIG", 4, "Titulo0", 13, 1},
      {"cuadro_pg", cuadro('P', 'G'), "EtiquetaFila", 4, "Titulo0", 2, 1},
      {"cuadro_pa", cuadro('P', 'A'), "EtiquetaFila", 4, "Titulo0", 11, 1},
      {"cuadro_gp", cuadro('G', 'P'), "EtiquetaFila", 2, "Titulo0", 4, 1},
      {"cuadro_ga", cuadro('G', 'A'), "EtiquetaFila", 2, "Titulo0", 11, 1},
      {"cuadro_ap", cuadro('A', 'P'), "EtiquetaFila", 11, "Titulo0", 4, 1},
      {"cuadro_ag", cuadro('A', 'G'), "EtiquetaFila", 11, "Titulo0", 2, 1},
      // The "Hora" row, the legend row and six hours; the day names head
      // the first column of each day (the hour column's is empty).
      {"recuento_pref",
       [this] {
         Tab(F().TabResPref);
         F().BResPrefClick(2);
       },
       "Celda", 8, "Titulo1", 5, 1},
      // The focused error grid lists the errors whatever tab shows, under
      // no heading (the grid shows none).
      {"lista_errores",
       [this] {
         Tab(F().TabProfes);
         database::VaciarErrores();
         database::AnadirError("Uno", "PROF", 0, 1);
         database::AnadirError("Dos", "PROF", 1, 1);
         F().gridErrores->setEnabled(true);
         QApplication::setActiveWindow(&F());
         F().gridErrores->setFocus();
         ASSERT_TRUE(F().gridErrores->hasFocus());
       },
       "CampoTEXTO", 2, nullptr, 0, 1},
      {"sin_colocar", pagina(&views::TMarcoSoluc::TabSinColocar), "NUM", 37, "QRLabel1", 14, 1},
      {"colocadas", pagina(&views::TMarcoSoluc::TabColocadas), "NUM", 2, "QRLabel1", 14, 1},
      {"fijas", pagina(&views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabFijas), "NUM", 1, "QRLabel1", 14, 1},
      {"marcadas", pagina(&views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabMarcadas), "NUM", 1, "QRLabel1", 14,
       1},
      {"reasignadas", pagina(&views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabLibres), "NUM", 0, "QRLabel1", 14,
       1},
      {"no_prohib", pagina(&views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabNoProhib), "NUM", 0,
       "QRLabel1", 14, 1},
      {"no_pref", pagina(&views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabNoPrefer), "NUM", 0,
       "QRLabel1", 14, 1},
      {"no_alter", pagina(&views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabNoAlter), "NUM", 0,
       "QRLabel1", 14, 1},
      {"info_prof", pagina(&views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabInfHorProf), "Campo", 4,
       "EncabezadoNUM", 9, 1, true},
      {"prof_disp", pagina(&views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabProfDisp), "Campo", 4,
       "EncabezadoNUM", 3 + 30, 1},
      {"aulas_disp", pagina(&views::TMarcoSoluc::TabOtros, &views::TMarcoSoluc::TabAulasDisp), "Campo", 3,
       "EncabezadoNUM", 3 + 30, 1},
      {"incidencias",
       [&] {
         platform::DbfCursor t(M().Database, "inciden.dbf");
         t.open();
         for (int n : {2, 1}) {
           t.append();
           t.setInt("NASIG", n);
           t.setText("TEXTO", "Compruebe el profesor");
           t.post();
         }
         t.close();
         incidencias = true;
       },
       "CampoTEXTO", 2, "TituloTEXTO", 1, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.informe);
    ui->boxes.clear();
    ui->answers.clear();
    incidencias = false;
    c.mostrar();
    if (HasFatalFailure()) return;
    // The print command on a sheet: A4 or A3 (papel 0, 1), portrait or
    // landscape (orientacion 0, 1), the same questions answered alike.
    const auto respuestas = ui->answers;
    auto imprimir = [&](int papel, int orientacion) {
      ui->answers = respuestas;
      platform::ReportDocument doc;
      platform::ScopedModalDriver driver([&](QDialog& d) {
        if (auto* v = qobject_cast<printing::TFormIncidencias*>(&d)) {
          v->BImprimir->click();
          v->BCerrar->click();
          return v->result();
        }
        if (auto* conf = qobject_cast<printing::TFormConfImp*>(&d)) {
          conf->RGPapel->item(papel)->click();
          conf->RGOrienta->item(orientacion)->click();
          conf->BOK->click();
          return conf->result();
        }
        if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) doc = p->report().document();
        return static_cast<int>(QDialog::Accepted);
      });
      if (incidencias)
        printing::MostrarIncidencias();
      else
        printing::ImprimirVistaActual();
      return doc;
    };
    const platform::ReportDocument doc = imprimir(0, c.apaisado ? 1 : 0);
    ASSERT_EQ(doc.pageCount(), c.paginas);
    testsupport::GuardarInforme(doc, ("escuela_" + std::string(c.informe)).c_str());

    std::set<std::pair<int, int>> filas;  // page and top of each detail row
    for (int n = 0; n < doc.pageCount(); ++n)
      for (const platform::RecordedItem& i : doc.pages[n].items)
        if (i.kind == platform::RecordedItem::Kind::Text && i.element.startsWith(QLatin1String(c.fila)))
          filas.insert({n, qRound(i.rect.top())});
    EXPECT_EQ(static_cast<int>(filas.size()), c.filas);
    // Everything printed lands on the sheet: a layout wider than the page
    // is drawn smaller, never cut at the paper's edge.
    for (const platform::RecordedPage& p : doc.pages)
      for (const platform::RecordedItem& i : p.items)
        EXPECT_LE(p.scale * i.rect.right(), doc.pageSize.width() + 0.5) << i.element.toStdString() << " off the sheet";
    // A session's day and hour print whole (MIERCOLES (1.0) the longest).
    for (const platform::RecordedPage& p : doc.pages)
      for (const platform::RecordedItem& i : p.items)
        if (i.element == QLatin1String("DIAHORA"))
          EXPECT_LE(platform::Report::textWidth(i.font, i.text), i.rect.width()) << i.text.toStdString();

    int filasTitulos = 0;
    for (int n = 0; n < doc.pageCount(); ++n) {
      const platform::RecordedPage& p = doc.pages[n];
      const std::vector<TLineaImpresa> lineas = LineasImpresas(p);
      double derecha = 0;
      for (const platform::RecordedItem& i : p.items)
        if (i.kind == platform::RecordedItem::Kind::Line) derecha = std::max(derecha, i.rect.right());
      for (const platform::RecordedItem& primero : p.items) {
        if (!c.titulo || primero.kind != platform::RecordedItem::Kind::Text ||
            primero.element != QLatin1String(c.titulo))
          continue;
        // The heading row: the lines level with the first heading.
        std::vector<TLineaImpresa> fila;
        for (const TLineaImpresa& l : lineas)
          if (Solapan(l.caja.top(), l.caja.bottom(), primero.rect.top(), primero.rect.bottom())) fila.push_back(l);
        if (filasTitulos++ == 0) {
          std::set<size_t> items;
          for (const TLineaImpresa& l : fila) items.insert(l.item);
          EXPECT_EQ(static_cast<int>(items.size()), c.columnas);
        }
        // The last heading has the room up to the band's edge, as wide as
        // the page is made for it: it prints whole.
        const TLineaImpresa* ultima = nullptr;
        for (const TLineaImpresa& l : fila)
          if (l.caja.left() < derecha - 0.5 && (!ultima || l.caja.left() > ultima->caja.left())) ultima = &l;
        if (ultima) {
          const platform::RecordedItem& i = p.items[ultima->item];
          EXPECT_LE(platform::Report::textWidth(i.font, ultima->texto), i.rect.width() + 0.5)
              << ultima->texto.toStdString() << " is cut";
        }
        for (size_t a = 0; a < fila.size(); ++a) {
          const QRectF& r = fila[a].caja;
          if (r.left() >= derecha - 0.5) continue;
          EXPECT_LE(r.right(), derecha + 0.5) << fila[a].texto.toStdString() << " runs past the band";
          for (size_t b = a + 1; b < fila.size(); ++b) {
            const QRectF& o = fila[b].caja;
            if (o.left() >= derecha - 0.5) continue;
            // Texts closer than two pixels read as one.
            if (Solapan(r.top(), r.bottom(), o.top(), o.bottom()) &&
                Solapan(r.left() - 1, r.right() + 1, o.left() - 1, o.right() + 1))
              ADD_FAILURE() << fila[a].texto.toStdString() << " runs into " << fila[b].texto.toStdString();
          }
        }
      }
    }
    EXPECT_EQ(filasTitulos >= 1, c.titulo != nullptr);

    // Every heading prints whole, on A4 and A3 in either orientation: none
    // is cut at the next heading or at the band's edge.
    for (int papel = 0; papel < 2 && c.titulo; ++papel)
      for (int orientacion = 0; orientacion < 2; ++orientacion) {
        SCOPED_TRACE(QStringLiteral("paper %1, orientation %2").arg(papel).arg(orientacion).toStdString());
        const platform::ReportDocument hoja =
            papel == 0 && orientacion == (c.apaisado ? 1 : 0) ? doc : imprimir(papel, orientacion);
        ASSERT_GE(hoja.pageCount(), 1);
        for (const platform::RecordedPage& p : hoja.pages)
          for (const platform::RecordedItem& primero : p.items) {
            if (primero.kind != platform::RecordedItem::Kind::Text || primero.element != QLatin1String(c.titulo))
              continue;
            for (const TLineaImpresa& l : LineasImpresas(p)) {
              const platform::RecordedItem& i = p.items[l.item];
              if (Solapan(l.caja.top(), l.caja.bottom(), primero.rect.top(), primero.rect.bottom())) {
                EXPECT_LE(platform::Report::textWidth(i.font, l.texto), i.rect.width() + 0.5)
                    << l.texto.toStdString() << " is cut";
              }
            }
          }
      }
  }
}

// Thirty group columns on A4 landscape: every column and its heading
// comes out on the sheet, the page drawn smaller as far as it needs.
TEST_F(FrameReportsTest, ACrossTableWiderThanThePagePrintsEveryColumn) {
  for (int g = 3; g <= 30; ++g) {
    const std::string abrev = "G" + std::to_string(g);
    testsupport::AddGroup(abrev.c_str(), "ESO", "2", "A");
  }
  Open();
  Tab(F().TabPGA);
  F().BAsigColum->click();
  F().BProfFilas->click();
  F().BGrupColum->click();
  ASSERT_EQ(F().TipoFilasPGA, 'P');
  ASSERT_EQ(F().TipoColumnasPGA, 'G');
  const int columnas = dataentry::NumListaPGA('G');
  ASSERT_EQ(columnas, 30);
  platform::ReportDocument doc;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (auto* c = qobject_cast<printing::TFormConfImp*>(&d)) {
      c->RGOrienta->item(1)->click();
      c->BOK->click();
      return c->result();
    }
    if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) doc = p->report().document();
    return static_cast<int>(QDialog::Accepted);
  });
  printing::ImprimirVistaActual();
  ASSERT_GE(doc.pageCount(), 1);
  EXPECT_GT(doc.pageSize.width(), doc.pageSize.height());
  const platform::RecordedPage& p = doc.pages[0];
  for (int c = 0; c < columnas; ++c) {
    const QString nombre = QStringLiteral("Titulo%1").arg(c);
    const platform::RecordedItem* titulo = nullptr;
    for (const platform::RecordedItem& i : p.items)
      if (i.element == nombre) titulo = &i;
    ASSERT_TRUE(titulo) << c;
    EXPECT_FALSE(titulo->text.isEmpty()) << c;
    EXPECT_LE(p.scale * titulo->rect.right(), doc.pageSize.width() - platform::mmToPixels(10) + 0.5) << c;
  }
}

TEST_F(FrameReportsTest, CrossTableRowsAndColumnsFollowTheFrameKinds) {
  Open();
  Tab(F().TabPGA);
  F().BAsigColum->click();
  F().BGrupFilas->click();
  ASSERT_EQ(F().TipoFilasPGA, 'G');
  ASSERT_EQ(F().TipoColumnasPGA, 'A');
  const platform::ReportDocument doc = Imprimir();
  ASSERT_GE(doc.pageCount(), 1);
  EXPECT_EQ(Titulo(doc), QStringLiteral("Cuadro de profesores por grupo y asignatura"));
  testsupport::GuardarInforme(doc, "cuadro_pga");
  const int filas = dataentry::NumListaPGA('G'), columnas = dataentry::NumListaPGA('A');
  EXPECT_EQ(Textos(doc, QStringLiteral("EtiquetaFila")).size(), filas);
  EXPECT_EQ(Textos(doc, QStringLiteral("Titulo0")).size(), doc.pageCount());
  EXPECT_FALSE(Textos(doc, QStringLiteral("Titulo%1").arg(columnas - 1)).isEmpty());
  EXPECT_TRUE(Textos(doc, QStringLiteral("Titulo%1").arg(columnas)).isEmpty());
  // Every cell shows the teacher of the line that joins its group and subject.
  int llenas = 0;
  for (int c = 0; c < columnas; ++c) {
    const QStringList celdas = Textos(doc, QStringLiteral("Celda%1").arg(c));
    int k = 0;
    for (int f = 1; f <= filas; ++f) {
      const int linea = F().LineaEnCelda(f, c + 1);
      if (linea < 0 || linea >= model::MaxLineasAsig) continue;
      const QString prof = QString::fromLatin1(model::LineasAsig[linea].PROF).trimmed();
      if (prof.isEmpty()) continue;
      ASSERT_LT(k, celdas.size());
      EXPECT_EQ(celdas[k++], prof);
      ++llenas;
    }
  }
  EXPECT_GT(llenas, 0);
}

TEST_F(FrameReportsTest, PreferenceCountsPrintTheHourAndLegendRowsFirst) {
  Open();
  Tab(F().TabResPref);
  F().BResPrefClick(2);
  const platform::ReportDocument doc = Imprimir();
  ASSERT_GE(doc.pageCount(), 1);
  const QStringList primera = Textos(doc, QStringLiteral("Celda0"));
  ASSERT_GE(primera.size(), 2);
  // The "Hora" row, then the legend row (no hour text), then hour 1.
  EXPECT_EQ(primera[0], QStringLiteral("Hora"));
  EXPECT_EQ(primera[1], QStringLiteral(" 1"));
  EXPECT_EQ(Textos(doc, QStringLiteral("Celda1")).value(0), QStringLiteral(".p/xz"));
  // The hidden half of each day (no half hours) prints nothing.
  int ocultas = 0;
  for (int c = 0; c < F().SGResPref->columnCount(); ++c) {
    if (!F().SGResPref->isColumnHidden(c)) continue;
    ++ocultas;
    for (const QString& t : Textos(doc, QStringLiteral("Celda%1").arg(c))) EXPECT_TRUE(t.isEmpty()) << c;
  }
  EXPECT_GT(ocultas, 0);
}

// Every heading of the cross table fits its own column, four "O" wide, the
// last one too: the last heading used to take the band's rest and keep its
// full size where the others of its length shrank.
TEST_F(FrameReportsTest, EveryCrossTableHeadingFitsItsOwnColumn) {
  for (const char* g : {"2BACHA", "2BACHE"}) testsupport::AddGroup(g, "BACH", "2", "A");
  Open();
  Tab(F().TabPGA);
  F().BAsigColum->click();
  F().BProfFilas->click();
  F().BGrupColum->click();
  ASSERT_EQ(F().TipoColumnasPGA, 'G');
  const platform::ReportDocument doc = Imprimir();
  ASSERT_GE(doc.pageCount(), 1);
  std::vector<const platform::RecordedItem*> titulos;
  for (int c = 0;; ++c) {
    const platform::RecordedItem* t = nullptr;
    for (const platform::RecordedItem& i : doc.pages[0].items)
      if (i.element == QStringLiteral("Titulo%1").arg(c)) t = &i;
    if (!t) break;
    titulos.push_back(t);
  }
  ASSERT_GE(titulos.size(), 4U);
  EXPECT_EQ(titulos.back()->text, QStringLiteral("2BACHE"));
  const platform::RecordedItem& penultimo = *titulos[titulos.size() - 2];
  ASSERT_EQ(penultimo.text, QStringLiteral("2BACHA"));
  EXPECT_EQ(titulos.back()->font.pointSizeF(), penultimo.font.pointSizeF());
  const double ancho = titulos[1]->rect.left() - titulos[0]->rect.left();
  for (const platform::RecordedItem* t : titulos) {
    EXPECT_EQ(t->rect.bottom(), titulos.back()->rect.bottom()) << t->text.toStdString();
    EXPECT_LT(t->rect.width(), ancho) << t->text.toStdString();
  }
}

}  // namespace

// A line has one number wherever it shows: the teacher, group, room and
// connection tabs show the number the "Asignaturas" grid gives it, visiting
// them changes none, and the structure and connection reports print it.
TEST_F(FrameReportsTest, ALineHasOneNumberInEveryTabAndReport) {
  Open();
  Tab(F().TabAsig);
  // Ordered by group, so that no other tab's own order gives the same
  // numbers.
  F().DBGridTitleButtonClick(QStringLiteral("GRUP"));
  // Each line's number by its record, and each number's group.
  auto numeros = [this] {
    std::map<int, int> r;
    DbfCursor todas(M().Database, M().TablaAsig.tableName());
    todas.open();
    for (uint32_t fila : todas.visibleRows())
      r[std::atoi(todas.textAt(fila, todas.fieldIndex("ID")).c_str())] =
          std::atoi(todas.textAt(fila, todas.fieldIndex("N")).c_str());
    return r;
  };
  const std::map<int, int> antes = numeros();
  std::set<int> distintos;
  for (const auto& [id, n] : antes) distintos.insert(n);
  ASSERT_EQ(distintos.size(), antes.size());
  std::map<int, std::string> grupoDe;
  for (const auto& [id, n] : antes) grupoDe[n] = model::LineasAsig[id].GRUP;

  struct Pestana {
    QWidget* tab;
    platform::DbNavigator* nav;
  } const pestanas[] = {{F().TabProfes, F().wwDBNavigatorProf},
                        {F().TabGrupos, F().wwDBNavigatorGrup},
                        {F().TabAulas, F().wwDBNavigatorAula},
                        {F().TabConex, F().wwDBNavigatorConex}};
  for (const Pestana& p : pestanas) {
    Tab(p.tab);
    DbfCursor& maestra = *p.nav->table();
    for (uint32_t fila : maestra.visibleRows()) {
      NavigateTo(p.nav, maestra.textAt(fila, maestra.fieldIndex("ABREV")));
      DbfCursor& lineas = M().TablaAsigEstruct;
      for (uint32_t l : lineas.visibleRows())
        EXPECT_EQ(std::atoi(lineas.textAt(l, lineas.fieldIndex("N")).c_str()),
                  antes.at(std::atoi(lineas.textAt(l, lineas.fieldIndex("ID")).c_str())))
            << maestra.textAt(fila, maestra.fieldIndex("ABREV"));
    }
  }
  Tab(F().TabComent);
  EXPECT_EQ(numeros(), antes);

  // Each printed line: its number names a line of the group printed beside
  // it, and every line a report lists is printed once.
  auto comprobar = [&](const platform::ReportDocument& doc, const char* informe) {
    const QStringList n = Textos(doc, QStringLiteral("N")), grupos = Textos(doc, QStringLiteral("GRUP"));
    ASSERT_EQ(n.size(), grupos.size()) << informe;
    ASSERT_FALSE(n.isEmpty()) << informe;
    std::set<int> vistos;
    for (int i = 0; i < n.size(); ++i) {
      const int numero = n[i].trimmed().toInt();
      ASSERT_TRUE(grupoDe.count(numero)) << informe << " " << numero;
      EXPECT_EQ(grupoDe[numero], grupos[i].trimmed().toStdString()) << informe << " " << numero;
      EXPECT_TRUE(vistos.insert(numero).second) << informe << " " << numero;
    }
  };
  platform::ScopedModalDriver configurar([](QDialog& d) {
    if (auto* c = qobject_cast<printing::TFormConfImp*>(&d)) {
      c->BOK->click();
      return c->result();
    }
    return static_cast<int>(QDialog::Accepted);
  });
  for (int clase : {1, 2, 3}) {
    printing::TFormEstructPr informe(clase);
    comprobar(informe.QR.run(), clase == 1 ? "profes" : clase == 2 ? "grupos" : "aulas");
  }
  printing::TFormConexPrint conexiones;
  ASSERT_TRUE(conexiones.AbrirTablas());
  comprobar(conexiones.QR.run(), "conexiones");
  conexiones.CerrarTablas();
}
