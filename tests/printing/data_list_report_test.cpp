// The data list report: its columns per working table (order, widths,
// titles, left-out fields), and the incidents viewer whose print button
// lists the incidents of a run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <memory>

#include "model/data_preparation.h"
#include "platform/db_texts.h"
#include "platform/modal.h"
#include "platform/report_preview.h"
#include "printing/data_list_report.h"
#include "printing/incidents_form.h"
#include "printing/page_setup_form.h"
#include "printing/print_fixture.h"

namespace {

using printing::TColumnaListado;

class DataListReportTest : public testsupport::PrintTest {
 protected:
  // "field width title" of the columns of a list over its working table.
  QStringList Columnas(printing::TListaDatos lista, platform::DbfCursor& tabla) {
    if (!tabla.isOpen()) tabla.open();
    std::vector<platform::DbfField> campos;
    for (int i = 0; i < tabla.fieldCount(); ++i) campos.push_back(tabla.fieldDef(i));
    QStringList r;
    for (const TColumnaListado& c : printing::ColumnasListado(lista, campos, &tabla))
      r << QStringLiteral("%1 %2 %3").arg(c.campo).arg(c.ancho).arg(c.titulo);
    return r;
  }
};

// Each list is headed as the screen shows its fields: the lists of the
// data-entry grids (subject names, subject lines, teachers' subjects, the
// error list) by the grid's titles and only its columns, the teachers,
// groups and rooms by the report's own column list and, for the fields it
// leaves out, the captions beside their edits on the tab; never by a
// field's name.
TEST_F(DataListReportTest, ColumnsOfEachListFollowItsColumnList) {
  model::AulasAlternativas = 0;
  EXPECT_EQ(Columnas(printing::ListaProf, modulo->TablaProf),
            (QStringList{"ABREV 12 Abrev", "NOMBRE 40 Nombre", "MAXHDIA 10 MaxHDia", "MINHDIA 10 MinHDia",
                         "DEPART 40 Departamento"}));
  const QStringList grupos = Columnas(printing::ListaGrup, modulo->TablaGrup);
  ASSERT_GE(grupos.size(), 6);
  EXPECT_EQ(grupos.mid(0, 6), (QStringList{"ABREV 12 Abrev", "TURNO 4 Turno", "NIVEL 7 Nivel", "CURSO 4 Curso",
                                           "GRUPO 4 Grupo", "MAXALUM 10 MaxAlum"}));
  // A one-character field without a set width gets three characters.
  for (const char* c : {"DESCRIP 80 Descripción", "TUTOR 10 Tutor", "BANDAH 3 Marco"})
    EXPECT_TRUE(grupos.contains(QString::fromUtf8(c))) << c << ": " << grupos.join(", ").toStdString();
  EXPECT_EQ(Columnas(printing::ListaAulas, modulo->TablaAula),
            (QStringList{"ABREV 12 Abrev", "NOMBRE 40 Nombre", "MAXALUM 10 MaxAlum", "EDIFICIO 3 Edif"}));
  EXPECT_EQ(Columnas(printing::ListaIncidencias, *std::make_unique<platform::DbfCursor>(modulo->Database, "inciden.dbf")),
            QStringList{"TEXTO 200 Advertencias"});
  // The error grid shows its texts and no titles.
  EXPECT_EQ(Columnas(printing::ListaErrores, modulo->TablaErrores), QStringList{"TEXTO 150 "});
  EXPECT_EQ(Columnas(printing::ListaNomAsg, modulo->TablaNomAsg),
            (QStringList{"N 4 Nº", "ABREV 12 Abrev", "ABREV8 12 Abrev.larga", "NOMBRE 80 Nombre", "POND 5 Pond.",
                         "ACTIV 5 Activ.", "DENIVEL 10 de Nivel", "DECURSO 10 de Curso"}));
  const QStringList asigProf = Columnas(printing::ListaAsigProf, modulo->TablaAsigProf);
  ASSERT_EQ(asigProf.size(), 4 + 2 * 10);
  EXPECT_EQ(asigProf.mid(0, 6), (QStringList{"N 3 Nº", "ASIG 12 Asig.", "NIVEL 7 Nivel", "CURSO 5 Curso",
                                             "PR1 12 Prof1", "NGR1 3 NGr1"}));
  EXPECT_EQ(asigProf.last(), QStringLiteral("NGR10 3 NGr10"));
}

TEST_F(DataListReportTest, SubjectLinesHaveOneRoomColumnOrFiveWithAlternativeRooms) {
  const QStringList inicio{"N 4 Nº", "ASIG 12 Asig.", "GRUP 12 Grupo", "PROF 12 Prof.", "AULA0 12 Aula1"};
  model::AulasAlternativas = 0;
  QStringList una = Columnas(printing::ListaAsig, modulo->TablaAsig);
  EXPECT_EQ(una.mid(0, 6), inicio + QStringList{"ACTIV 12 Activ."});
  EXPECT_EQ(una.filter(QStringLiteral("AULA")).size(), 1);
  EXPECT_TRUE(una.filter(QStringLiteral("PREF")).isEmpty());
  model::AulasAlternativas = 1;
  const QStringList cinco = Columnas(printing::ListaAsig, modulo->TablaAsig);
  EXPECT_EQ(cinco.mid(0, 9),
            inicio + QStringList({"AULA1 12 Aula2", "AULA2 12 Aula3", "AULA3 12 Aula4", "AULA4 12 Aula5"}));
  model::AulasAlternativas = 0;
}

// A grid title of two lines ("Nº~Alum") heads its printed column on one
// line, the two parts apart, as a reader sees them in the grid.
TEST_F(DataListReportTest, AGridTitleOfTwoLinesPrintsItsLinesApart) {
  const QStringList c = Columnas(printing::ListaAsig, modulo->TablaAsig);
  for (const char* columna : {"NALUM 4 Nº Alum", "NHORAS 3 Nº Hor", "SESICON 8 Sesiones Conexión",
                              "NCONFLEX 4 Conex Flex", "NIVELCON 4 Nivel CFlex"})
    EXPECT_TRUE(c.contains(QString::fromUtf8(columna))) << columna << ": " << c.join(", ").toStdString();
}

TEST_F(DataListReportTest, ThePrintButtonOfTheIncidentsViewerListsTheIncidents) {
  {
    platform::DbfCursor t(modulo->Database, "inciden.dbf");
    t.open();
    for (auto [n, texto] : {std::pair{3, "Tercera"}, {1, "Primera"}, {2, "Segunda"}}) {
      t.append();
      t.setInt("NASIG", n);
      t.setText("TEXTO", texto);
      t.post();
    }
    t.close();
  }
  platform::ReportDocument doc;
  int conf = 0;
  bool cancelar = false;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (auto* v = qobject_cast<printing::TFormIncidencias*>(&d)) {
      EXPECT_EQ(printing::FormIncidencias, v);
      v->show();
      QCoreApplication::processEvents();
      const QHeaderView* cabecera = v->wwDBGrid1->horizontalHeader();
      EXPECT_LE(cabecera->sectionViewportPosition(0) + cabecera->sectionSize(0),
                v->wwDBGrid1->viewport()->width())
          << "the heading \"Advertencias\" is centred outside the view";
      v->BImprimir->click();
      cancelar = true;
      v->BImprimir->click();
      v->BCerrar->click();
      return v->result();
    }
    if (auto* c = qobject_cast<printing::TFormConfImp*>(&d)) {
      ++conf;
      (cancelar ? c->BitBtn1 : c->BOK)->click();
      return c->result();
    }
    if (auto* p = qobject_cast<platform::ReportPreview*>(&d)) {
      EXPECT_EQ(doc.pageCount(), 0) << "a second preview";
      doc = p->report().document();
    }
    return static_cast<int>(QDialog::Accepted);
  });
  printing::MostrarIncidencias();
  EXPECT_EQ(printing::FormIncidencias, nullptr);
  EXPECT_EQ(conf, 2);
  ASSERT_EQ(doc.pageCount(), 1);
  QStringList filas;
  for (const auto& i : doc.pages[0].items)
    if (i.element == QLatin1String("CampoTEXTO")) filas << i.text;
  EXPECT_EQ(filas, (QStringList{"Primera", "Segunda", "Tercera"}));
  EXPECT_EQ(testsupport::TextsOf(doc.pages[0], QStringLiteral("LabelTitulo")), QStringList{"Lista de incidencias"});
  EXPECT_EQ(testsupport::TextsOf(doc.pages[0], QStringLiteral("TituloTEXTO")), QStringList{"Advertencias"});
}

}  // namespace
