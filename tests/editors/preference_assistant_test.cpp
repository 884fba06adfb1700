// The preference assistant driven through its controls: the items it
// composes (read back through the model's parser to the same kind, hours
// and days), the exclusive ways of choosing days, and Esc.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <vector>

#include "editors/core/preference_composer.h"
#include "editors/preference_assistant.h"
#include "model/availability.h"
#include "support/small_schools.h"

using namespace editors;

namespace {

// One code as the model stores it: the day and kind characters and the start and end hours counted
// in half-hour slots; the defaulted == lets EXPECT_EQ compare whole vectors field by field.
struct Codigo {
  char dia, tipo;
  int desde, hasta;  // half-hour slots
  bool operator==(const Codigo&) const = default;
};

// The codes of a text as the model parses them.
std::vector<Codigo> CodigosDeTexto(const std::string& texto) {
  // The buffer is zero-filled and takes at most 100 characters, so it always ends in a null; a
  // longer text is cut at 100.
  char t[101] = {};
  texto.copy(t, 100);
  char c[model::LongCodigosPref];
  // CodificarPref packs each item into four characters of c.
  model::CodificarPref(c, t);
  std::vector<Codigo> v;
  // Reading stops at NumCodigosPref codes or at the first code whose day character is 0; hours are
  // stored as offsets from '0', so "Lp(2,4)" reads back as {'A','p',4,8}, hours 2 and 4 becoming
  // slots 4 and 8.
  for (int i = 0; i < model::NumCodigosPref && c[4 * i]; ++i) v.push_back({c[4 * i], c[4 * i + 1], c[4 * i + 2] - '0', c[4 * i + 3] - '0'});
  return v;
}

class AssistantTest : public ::testing::Test {
 protected:
  // A fresh model per test keeps the dialog's defaults, such as the upper hour of 6, the same in
  // every case.
  void SetUp() override { testsupport::ResetModel(); }  // 5 days of 6 hours
};

TEST_F(AssistantTest, ComposesItemsThatReadBackAsTheControlsSay) {
  struct Caso {
    int tipo;
    const char *desde, *hasta;
    // Pointers to members let each case name the day boxes to click on the dialog made for it.
    std::vector<QCheckBox* TFormPrefAsist::*> dias;  // empty: every day
    const char* numDias;                             // null: no number of days
    std::string texto;
    std::vector<Codigo> codigos;
  };
  // With a number of days the day character is the number itself ('3'); with every day and no
  // number it is '@'.
  const Caso casos[] = {
      {2, "2", "4", {&TFormPrefAsist::CBLunes, &TFormPrefAsist::CBMierc}, nullptr, "Lp(2,4),Xp(2,4)",
       {{'A', 'p', 4, 8}, {'C', 'p', 4, 8}}},
      {0, "0", "6", {}, "3", "3z(0,6)", {{'3', 'z', 0, 12}}},
      {1, "0", "6", {}, nullptr, "x(0,6)", {{'@', 'x', 0, 12}}},  // the defaults
      {5, "1\xBD", "2", {&TFormPrefAsist::CBViernes}, nullptr, "Vo(1\xBD,2)", {{'E', 'o', 3, 4}}},
  };
  for (const Caso& c : casos) {
    TFormPrefAsist a;
    // The expected texts map tipo 0 to 'z', 1 to 'x', 2 to 'p' and 5 to 'o'.
    a.ItemsTipo[c.tipo]->click();
    a.EdDesde->setText(QString::fromLatin1(c.desde));
    a.EdHasta->setText(QString::fromLatin1(c.hasta));
    for (auto dia : c.dias) (a.*dia)->click();
    if (c.numDias) {
      // The number field is enabled only once its box is checked, so the click must come before
      // the text.
      a.CBNumDias->click();
      a.EdNumDias->setText(QString::fromLatin1(c.numDias));
    }
    a.BAnadir->click();
    EXPECT_EQ(a.Muestra(), c.texto);
    EXPECT_EQ(CodigosDeTexto(a.Muestra()), c.codigos) << c.texto;
  }
}

// "Alt" does not end in ')', so the new item is appended without a comma.
TEST_F(AssistantTest, ItemsAreJoinedByACommaOnlyAfterAClosedItem) {
  TEleccionAsistente e;
  e.tipo = 2;
  e.desde = "1";
  e.hasta = "2";
  EXPECT_EQ(ComponerItems("", e), "p(1,2)");
  EXPECT_EQ(ComponerItems("Lx(0,1)", e), "Lx(0,1),p(1,2)");
  EXPECT_EQ(ComponerItems("Alt", e), "Altp(1,2)");
  e.todosLosDias = false;
  // With single days chosen, one item is composed per day: indices 1 and 4 give M and V.
  e.dias[1] = e.dias[4] = true;
  EXPECT_EQ(ComponerItems("", e), "Mp(1,2),Vp(1,2)");
  // A negative kind composes items without a kind letter.
  e.tipo = -1;
  EXPECT_EQ(ComponerItems("", e), "M(1,2),V(1,2)");
}

TEST_F(AssistantTest, TheWaysOfChoosingDaysExcludeEachOther) {
  TFormPrefAsist a;
  EXPECT_TRUE(a.CBTodosDias->isChecked());
  EXPECT_FALSE(a.EdNumDias->isEnabled());
  EXPECT_EQ(a.EdHasta->text(), QStringLiteral("6"));
  EXPECT_TRUE(a.ItemsTipo[1]->isChecked());
  // A week of five days hides Saturday and Sunday.
  EXPECT_FALSE(a.CBSabado->isVisibleTo(&a));
  EXPECT_FALSE(a.CBDomingo->isVisibleTo(&a));
  EXPECT_TRUE(a.CBViernes->isVisibleTo(&a));

  // Each way of choosing days unchecks the others: a single day clears every-day, the number
  // clears the single days and enables its field, and a day clears the number again.
  a.CBMartes->click();
  EXPECT_FALSE(a.CBTodosDias->isChecked());
  a.CBNumDias->click();
  EXPECT_FALSE(a.CBMartes->isChecked());
  EXPECT_TRUE(a.EdNumDias->isEnabled());
  a.CBJueves->click();
  EXPECT_FALSE(a.CBNumDias->isChecked());
  EXPECT_FALSE(a.EdNumDias->isEnabled());
  a.CBTodosDias->click();
  EXPECT_FALSE(a.CBJueves->isChecked());
  // Unchecking changes nothing else.
  a.CBTodosDias->click();
  EXPECT_FALSE(a.CBJueves->isChecked());
  EXPECT_FALSE(a.CBNumDias->isChecked());
}

TEST_F(AssistantTest, EscEmptiesTheSampleAndKeepsTheDialogOpen) {
  TFormPrefAsist a;
  a.show();
  // The stored text keeps CRLF while the editor shows only LF; Muestra gives back the CRLF form.
  a.FijarMuestra("Lx(0,1),Mx(0,1),Xx(0,1)\r\nJx(0,1)");
  EXPECT_EQ(a.EdMuestra->toPlainText(), QStringLiteral("Lx(0,1),Mx(0,1),Xx(0,1)\nJx(0,1)"));
  EXPECT_EQ(a.Muestra(), "Lx(0,1),Mx(0,1),Xx(0,1)\r\nJx(0,1)");
  // Esc clears the sample rather than closing the dialog.
  QTest::keyClick(&a, Qt::Key_Escape);
  EXPECT_TRUE(a.Muestra().empty());
  EXPECT_TRUE(a.isVisible());
}

}  // namespace
