// The colour and fill-style picker driven through its lists, combo and
// buttons, and the subject colour panel over the subject names' rows of
// the data-entry frame: what is taken, what is stored and as what text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "dataentry/data_frame.h"
#include "dataentry/data_frame_fixture.h"
#include "dataentry/subject_colour_panel.h"
#include "editors/colour_form.h"
#include "editors/core/colour_values.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"

using namespace editors;
using platform::DbfCursor;

namespace {

constexpr int Rojo = 255;  // pure red as stored (0x00BBGGRR)

void Pulsar(QListWidget* lista, int fila, bool doble) {
  lista->scrollToItem(lista->item(fila));
  QApplication::processEvents();
  const QPoint p = lista->visualItemRect(lista->item(fila)).center();
  // A double click is a click followed by the double-click event.
  QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);
  if (doble) QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, p);
}

// The dialog's part of a modal run: the standard colour dialog answers with
// pure red; the picker runs accion and presses OK (or Cancelar).
platform::ModalDriver Conductor(std::function<void(TFormColor&)> accion, bool aceptar = true) {
  return [accion, aceptar](QDialog& d) {
    if (auto* colores = dynamic_cast<QColorDialog*>(&d)) {
      colores->setCurrentColor(QColor(255, 0, 0));
      colores->accept();
      return d.result();
    }
    auto& picker = dynamic_cast<TFormColor&>(d);
    accion(picker);
    (aceptar ? picker.BOK : picker.BCancelar)->click();
    return d.result();
  };
}

TEST(ColourPicker, TakesAColourOnlyOnADoubleClick) {
  TFormColor picker;
  picker.ColorFondo = picker.ColorLetra = 0;
  platform::ScopedModalDriver driver(Conductor([](TFormColor& p) {
    Pulsar(p.fcColorListFondo, 2, false);
    Pulsar(p.fcColorListLetra, 0, false);
    EXPECT_EQ(p.ColorFondo, 0);
    EXPECT_EQ(p.ColorLetra, 0);
    EXPECT_EQ(p.Muestras.figura->Color(), 0);
    Pulsar(p.fcColorListFondo, 2, true);
    Pulsar(p.fcColorListLetra, 0, true);
    EXPECT_EQ(p.Muestras.figura->Color(), ColorPersonalizado(2));
    EXPECT_EQ(ColorLetra(p.Muestras.letraSolida), 0xFFFFFF);
  }));
  ASSERT_EQ(platform::execModal(picker), QDialog::Accepted);
  // "ff2020" in the list's notation: red 255, green and blue 32.
  EXPECT_EQ(picker.ColorFondo, 0x2020FF);
  EXPECT_EQ(picker.ColorLetra, 0xFFFFFF);
}

TEST(ColourPicker, OtherColoursChangeTheBackgroundOnly) {
  TFormColor picker;
  picker.ColorLetra = 0x00FF00;
  platform::ScopedModalDriver driver(Conductor([](TFormColor& p) { p.BOtrosColores->click(); }));
  ASSERT_EQ(platform::execModal(picker), QDialog::Accepted);
  EXPECT_EQ(picker.ColorFondo, Rojo);
  EXPECT_EQ(picker.ColorLetra, 0x00FF00);
}

TEST(ColourPicker, TheStyleShowsOnTheLeftSampleOnly) {
  TFormColor picker;
  picker.ColorFondo = 0xFF0000;  // blue
  picker.EstiloFondo = 0;
  picker.resize(460, 360);
  picker.show();
  picker.ComboBoxEstilo->setCurrentIndex(7);
  EXPECT_EQ(picker.EstiloFondo, 7);
  EXPECT_EQ(picker.ComboBoxEstilo->currentText(), QStringLiteral("Cruz diagonal"));
  QApplication::processEvents();
  auto colores = [](QWidget* w) {
    const QImage img = w->grab().toImage();
    int azul = 0, blanco = 0;
    for (int y = 3; y < img.height() - 3; ++y)
      for (int x = 3; x < img.width() - 3; ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.blue() > 200 && c.red() < 60) ++azul;
        if (c.red() > 200 && c.green() > 200 && c.blue() > 200) ++blanco;
      }
    return std::pair{azul, blanco};
  };
  const auto [azulCruz, blancoCruz] = colores(picker.Muestras.figura);
  const auto [azulSolido, blancoSolido] = colores(picker.Muestras.figuraSolida);
  EXPECT_GT(azulCruz, 0);
  EXPECT_GT(blancoCruz, 0) << "a hatch leaves the white panel showing";
  EXPECT_GT(azulSolido, 0);
  EXPECT_EQ(blancoSolido, 0);
}

// The subject colour panel on the subject names' tab of the frame.
class SubjectColourTest : public testsupport::DataFrameTest {
 protected:
  TFormColorNomAsg* Panel() { return qobject_cast<TFormColorNomAsg*>(shell::FormColorNomAsg); }
  // Puts a text into a colour field of the current subject-name row.
  void Escribir(const char* campo, const std::string& texto) {
    DbfCursor& t = M().TablaNomAsg;
    t.edit();
    t.setText(campo, texto);
    t.post();
  }
  bool IrA(const char* abrev) {
    DbfCursor& t = M().TablaNomAsg;
    for (t.first(); !t.eof(); t.next())
      if (t.text("ABREV") == abrev) return true;
    return false;
  }
  int Subject(const char* abrev) { return model::BuscarNombreAsig(abrev, -1); }
};

TEST_F(SubjectColourTest, TheColourCommandStoresDecimalTextInTheRowAndMemory) {
  Open();
  Tab(F().TabNomAsg);
  ASSERT_NE(Panel(), nullptr);
  ASSERT_TRUE(IrA("ING"));
  Escribir("COLORFONDO", "");
  int fondoInicial = -1;
  platform::ScopedModalDriver driver(Conductor([&](TFormColor& p) {
    fondoInicial = p.ColorFondo;
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Color de la asignatura en el horario"));
    p.BOtrosColores->click();
    Pulsar(p.fcColorListLetra, 0, true);
    p.ComboBoxEstilo->setCurrentIndex(5);
  }));
  Panel()->BColorAsig->click();
  EXPECT_EQ(fondoInicial, 0) << "an empty colour opens as black";
  DbfCursor& t = M().TablaNomAsg;
  EXPECT_EQ(t.text("COLORFONDO"), "255");
  EXPECT_EQ(t.text("ESTILOFOND"), "5");
  EXPECT_EQ(t.text("COLORFUENT"), "16777215");
  const model::TNombreAsig& n = model::NombresAsig[Subject("ING")];
  EXPECT_EQ(n.COLORFONDO, Rojo);
  EXPECT_EQ(n.ESTILOFOND, 5);
  EXPECT_EQ(Panel()->Muestras.figura->Color(), Rojo);
  EXPECT_EQ(Panel()->Muestras.figura->Estilo(), 5);
  EXPECT_EQ(Panel()->Muestras.figuraSolida->Estilo(), 0);
}

TEST_F(SubjectColourTest, CancelAndUnreadableColoursChangeNothing) {
  Open();
  Tab(F().TabNomAsg);
  ASSERT_TRUE(IrA("MAT"));
  const std::string antes = M().TablaNomAsg.text("COLORFONDO");
  {
    platform::ScopedModalDriver driver(Conductor([](TFormColor& p) { p.BOtrosColores->click(); }, false));
    Panel()->BColorAsig->click();
  }
  EXPECT_EQ(M().TablaNomAsg.text("COLORFONDO"), antes);

  Escribir("COLORFUENT", "abc");
  bool mostrado = false;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    mostrado = true;
    return int(QDialog::Rejected);
  });
  Panel()->BColorAsig->click();
  EXPECT_FALSE(mostrado) << "the picker is not shown";
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].text, "'abc' no es un valor entero v\xE1lido");
}

TEST_F(SubjectColourTest, AColourOfWhiteOrAboveIsCorrectedWhenTheRowsAreFilled) {
  // White stored in memory is replaced by the palette colour of the
  // subject's record; a font colour of white or above becomes black.
  const int ing = Subject("ING");
  model::NombresAsig[ing].COLORFONDO = 16777215;
  model::NombresAsig[ing].COLORFUENT = 20000000;
  Open();
  Tab(F().TabNomAsg);
  ASSERT_TRUE(IrA("ING"));
  const int paleta = model::ObtenerColorConexion(ing);
  EXPECT_EQ(M().TablaNomAsg.text("COLORFONDO"), std::to_string(paleta));
  EXPECT_EQ(M().TablaNomAsg.text("COLORFUENT"), "0");
  F().MostrarPanelColor();
  EXPECT_EQ(Panel()->Muestras.figura->Color(), paleta);
  // White chosen in the picker is stored as such, and corrected by the
  // next fill.
  platform::ScopedModalDriver driver(Conductor([&](TFormColor& p) {
    EXPECT_EQ(p.ColorFondo, paleta);
    Pulsar(p.fcColorListFondo, 0, true);  // ffffff
  }));
  Panel()->BColorAsig->click();
  EXPECT_EQ(M().TablaNomAsg.text("COLORFONDO"), "16777215");
  EXPECT_EQ(model::NombresAsig[ing].COLORFONDO, 16777215);
  F().LlenarTablaNomAsg();
  ASSERT_TRUE(IrA("ING"));
  EXPECT_EQ(M().TablaNomAsg.text("COLORFONDO"), std::to_string(paleta));
}

}  // namespace
