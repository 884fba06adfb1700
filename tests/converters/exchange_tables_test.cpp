/*
 * Checks the exchange table definitions that need no files: how PatronSesiones spreads hours over
 * digits, each variant's field order, and how a row stores text and numbers the way its table
 * would.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "interchange/exchange_tables.h"

namespace {

using interchange::DefinicionIntercambio;
using interchange::Variante;

// Each pattern must use digits 1 to 9, have at most 14 of them, and sum to the hours rounded up.
// For 15 hours, fourteen 1s give 14, so the first digit becomes 2. The largest sum is 14 × 9 =
// 126, so 126.5, which rounds up to 127, has no pattern.
TEST(PatronSesiones, CadaPatronSumaLasHorasConCifrasSueltas) {
  struct Caso {
    double horas;
    std::optional<std::string> patron;
  };
  const Caso casos[] = {
      {0.5, "1"},
      {1, "1"},
      {2.9, "111"},
      {13, "1111111111111"},
      {14, "11111111111111"},
      {15, "21111111111111"},
      {20, "71111111111111"},
      {22, "91111111111111"},
      {23, "92111111111111"},
      {40, "99931111111111"},
      {126, "99999999999999"},
      {126.5, std::nullopt},
      {200, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.horas);
    const auto p = interchange::PatronSesiones(c.horas);
    ASSERT_EQ(p, c.patron);
    if (!p) continue;
    int suma = 0;
    for (char d : *p) {
      ASSERT_GE(d, '1');
      ASSERT_LE(d, '9');
      suma += d - '0';
    }
    EXPECT_LE(p->size(), 14u);
    EXPECT_EQ(suma, static_cast<int>(std::ceil(c.horas)));
  }
}

// Table and field names are looked up regardless of case, and a field the variant lacks gives -1.
TEST(TablasIntercambio, LosGruposDeCadaVarianteTienenSuOrdenDeCampos) {
  const auto* y = DefinicionIntercambio(Variante::Yedra, "grupost");
  const auto* s = DefinicionIntercambio(Variante::Sauce, "GRUPOST");
  ASSERT_TRUE(y && s);
  EXPECT_EQ(y->PosicionCampo("CLAVE"), 5);
  EXPECT_EQ(s->PosicionCampo("CLAVE"), 7);
  EXPECT_EQ(y->PosicionCampo("MARCO"), -1);
  EXPECT_EQ(s->PosicionCampo("descrip"), 5);
  EXPECT_EQ(DefinicionIntercambio(Variante::Sauce, "PERIODOS"), nullptr);
  EXPECT_EQ(DefinicionIntercambio(Variante::Yedra, "DIASHORAST2")->indice, "ORDEN");
  EXPECT_EQ(interchange::TablasDeImportacion(Variante::Yedra).size(), 10u);
  EXPECT_EQ(interchange::TablasDeImportacion(Variante::Sauce).size(), 8u);
}

// Texts are trimmed and cut to the field's width, 10 for ABREV. A field the table does not define
// is ignored on write and reads back empty.
TEST(TablasIntercambio, UnaFilaGuardaLosTextosComoLaTabla) {
  auto t = interchange::TablasIntercambio::ParaImportacion(Variante::Yedra);
  auto& f = t.Tabla("PROFT").Anadir();
  f.Texto("ABREV", "  ABCDEFGHIJKL ").Texto("NOMBRE", " Ana ").Texto("NOEXISTE", "x").Numero("DNI", 7);
  EXPECT_EQ(f.Texto("ABREV"), "ABCDEFGHIJ");
  EXPECT_EQ(f.Texto("NOMBRE"), "Ana");
  EXPECT_EQ(f.Texto("NOEXISTE"), "");
  EXPECT_TRUE(f.Vacio("DEPART"));
  EXPECT_EQ(f.Numero("dni"), 7);
  // A search compares with the value as the table would store it.
  EXPECT_EQ(t.Tabla("PROFT").Buscar("ABREV", "ABCDEFGHIJXY"), &f);
}

}  // namespace
