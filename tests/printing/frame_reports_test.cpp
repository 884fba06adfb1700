// The print command on the data-entry frame: the list of the tab shown or
// of the focused error grid, the question before the teacher, group and
// room lists, the connections, the cross table in the frame's row and
// column kinds, and the preference counts.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "dataentry/core/cross_table.h"
#include "dataentry/data_frame.h"
#include "dataentry/data_frame_fixture.h"
#include "model/tables.h"
#include "platform/db_grid.h"
#include "platform/modal.h"
#include "platform/report_preview.h"
#include "platform/report.h"
#include "platform/report_recording.h"
#include "printing/page_setup_form.h"
#include "printing/timetable_print.h"
#include "support/screen_captures.h"

namespace {

using testsupport::DataFrameTest;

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
      {F().TabConex, platform::Answer::No, "Conexiónes", "lista_conex"},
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

}  // namespace
