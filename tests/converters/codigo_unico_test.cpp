#include <gtest/gtest.h>

#include <set>

#include "converters/common/codigo_unico.h"

namespace {

using converters::CodigoUnico;
using converters::FormaCodigo;
using converters::ListaCodigos;

struct Caso {
  std::vector<std::string> candidatos;
  std::vector<std::string> esperados;
};

void Comprobar(FormaCodigo forma, bool distingue, const Caso& caso) {
  ListaCodigos lista(distingue);
  std::vector<std::string> obtenidos;
  for (const auto& c : caso.candidatos) obtenidos.push_back(CodigoUnico(c, lista, forma));
  EXPECT_EQ(obtenidos, caso.esperados);
}

TEST(CodigoUnico, FormaYedra) {
  const Caso casos[] = {
      {{"GLA", "GLA", "GLA"}, {"GLA", "GLA1", "GLA2"}},
      {{"MATEMATICA", "MATEMATICA"}, {"MATEMATICA", "MATEMATIC1"}},
      // Eleven equal codes: the counter runs to 10 inside 10 characters.
      {std::vector<std::string>(11, "ABCDEFGHIJ"),
       {"ABCDEFGHIJ", "ABCDEFGHI1", "ABCDEFGHI2", "ABCDEFGHI3", "ABCDEFGHI4", "ABCDEFGHI5",
        "ABCDEFGHI6", "ABCDEFGHI7", "ABCDEFGHI8", "ABCDEFGHI9", "ABCDEFGH10"}},
      // A long code without a clash keeps its first 8 and last 2 characters.
      {{"AULAMAGNA12"}, {"AULAMAGN12"}},
      // Codes are unique as stored: a long code that shortens onto a given
      // code, and a counter that shortens onto one, are moved on.
      {{"AULAMAGN12", "AULAMAGNA12"}, {"AULAMAGN12", "AULAMAGN11"}},
  };
  for (const auto& c : casos) Comprobar(FormaCodigo::Yedra, true, c);

  Caso contador{{"ABCDEFGH10"}, {"ABCDEFGH10"}};
  for (int i = 0; i < 11; ++i) contador.candidatos.push_back("ABCDEFGHIJ");
  contador.esperados.push_back("ABCDEFGHIJ");
  for (int i = 1; i <= 9; ++i) contador.esperados.push_back("ABCDEFGHI" + std::to_string(i));
  contador.esperados.push_back("ABCDEFGH11");
  Comprobar(FormaCodigo::Yedra, true, contador);
}

TEST(CodigoUnico, FormaSauceSinDistinguirMayusculas) {
  const Caso casos[] = {
      {{"ABC", "abc"}, {"ABC", "abc1"}},
      {{"MATEMATICA", "MATEMATICA", "MATEMATICA"}, {"MATEMATICA", "MATEMATIC1", "MATEMATIC2"}},
      {{"ABCDEFGHI", "ABCDEFGHI", "ABCDEFGHI1"}, {"ABCDEFGHI", "ABCDEFGHI1", "ABCDEFGHI2"}},
  };
  for (const auto& c : casos) Comprobar(FormaCodigo::Sauce, false, c);
}

TEST(CodigoUnico, UnaListaQueDistingueMayusculasNoConfundeCodigos) {
  ListaCodigos lista(true);
  EXPECT_EQ(CodigoUnico("Mat", lista, FormaCodigo::Yedra), "Mat");
  EXPECT_EQ(CodigoUnico("MAT", lista, FormaCodigo::Yedra), "MAT");
}

// The counter of a stem goes on from the last code given; an emptied list
// counts from 1 again.
TEST(CodigoUnico, UnaListaVaciadaVuelveAContarDesdeUno) {
  ListaCodigos lista(true);
  EXPECT_EQ(CodigoUnico("GLA", lista, FormaCodigo::Yedra), "GLA");
  EXPECT_EQ(CodigoUnico("GLA", lista, FormaCodigo::Yedra), "GLA1");
  lista.Vaciar();
  EXPECT_EQ(CodigoUnico("GLA", lista, FormaCodigo::Yedra), "GLA");
  EXPECT_EQ(CodigoUnico("GLA", lista, FormaCodigo::Yedra), "GLA1");
}

TEST(CodigoUnico, MasDeCienChoquesSiguenDandoCodigosDistintos) {
  ListaCodigos lista(false);
  std::set<std::string> vistos;
  for (int i = 0; i < 250; ++i) {
    const std::string c = CodigoUnico("ABCDEFGHIJ", lista, FormaCodigo::Yedra);
    EXPECT_LE(c.size(), 10u);
    EXPECT_TRUE(vistos.insert(c).second) << c;
  }
}

}  // namespace
