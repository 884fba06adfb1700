// Trimming, wildcard comparison, Shell sort, k-subset stepping, accent folding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/text_utils.h"

using namespace model;

TEST(TextUtilsTest, CompararComodin) {
  const std::string largo(200, 'A');
  struct Caso {
    std::string patron;
    std::string texto;
    int mayusculas;
    int esperado;
  } casos[] = {
      {"abc", "abc", 0, 1},
      {"abc", "abd", 0, 0},
      {"*", "cualquiera", 0, 1},
      {"*", "", 0, 1},
      {"*bc", "abc", 0, 1},   // substring at the end of the text
      {"*b", "abc", 0, 1},    // substring in the middle
      {"*x", "abc", 0, 0},
      {"ab*", "ab", 0, 1},    // prefix pattern, empty rest
      {"ab*", "abcd", 0, 1},
      {"ab*", "a", 0, 0},
      {"a*c", "abc", 0, 0},   // a '*' in the middle only: equal texts only
      {"a*c", "a*c", 0, 1},
      {"*a*", "xa*y", 0, 0},  // two '*': the final one makes it a prefix pattern of "*a"
      {"*a*", "*a", 0, 1},
      {"AB*", "abx", 1, 1},
      {"AB*", "abx", 0, 0},
      {"abc", "ABC", 1, 1},
      {"\xE1*", "\xC1x", 1, 0},  // only ASCII letters are folded
      {largo + "B", largo + "C", 0, 1},  // both cut at 127 characters
  };
  for (const Caso& c : casos)
    EXPECT_EQ(c.esperado, CompararComodin(c.patron.c_str(), c.texto.c_str(), c.mayusculas))
        << "'" << c.patron << "' vs '" << c.texto << "' " << c.mayusculas;
}

TEST(TextUtilsTest, OrdenarShell) {
  int llamadas = 0;
  for (int n : {0, 1}) {
    OrdenarShell(n, [&](int, int) { ++llamadas; return 1; }, [&](int, int) { ++llamadas; });
  }
  EXPECT_EQ(0, llamadas);

  for (std::vector<int> v : {std::vector<int>{5, 3, 9, 1, 1, 8, 0, 7, 2}, std::vector<int>{2, 1},
                             std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1}}) {
    std::vector<std::pair<int, int>> comparados;
    OrdenarShell(static_cast<int>(v.size()),
                 [&](int i, int j) {
                   comparados.emplace_back(i, j);
                   return v[i] > v[j] ? 1 : 0;
                 },
                 [&](int i, int j) { std::swap(v[i], v[j]); });
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    for (auto [i, j] : comparados) {
      EXPECT_LT(i, j);
      EXPECT_GE(i, 0);
      EXPECT_LT(j, static_cast<int>(v.size()));
    }
  }
}

TEST(TextUtilsTest, SiguienteCombinacion) {
  struct Caso {
    std::vector<signed char> antes;
    int n;
    std::vector<signed char> despues;
    int resultado;
  } casos[] = {
      {{0, 1, 2}, 5, {0, 1, 3}, 2},
      {{0, 1, 4}, 5, {0, 2, 4}, 3},
      {{1, 2, 4}, 5, {0, 3, 4}, 2},
      {{2, 3, 4}, 5, {0, 1, 5}, 0},  // exhausted
      {{3}, 5, {4}, 1},
      {{4}, 5, {5}, 0},
  };
  for (Caso& c : casos) {
    const int k = static_cast<int>(c.antes.size());
    EXPECT_EQ(c.resultado, SiguienteCombinacion(c.antes.data(), c.n, k));
    EXPECT_EQ(c.despues, c.antes);
  }
  // Stepping from the first subset visits every 3-subset of 5 once.
  signed char comb[3] = {0, 1, 2};
  int vistos = 1;
  while (SiguienteCombinacion(comb, 5, 3) > 0) ++vistos;
  EXPECT_EQ(10, vistos);
}

TEST(TextUtilsTest, Recortes) {
  char a[16] = "  ab c  ";
  EXPECT_STREQ("  ab c", RecortarDerecha(a));
  EXPECT_STREQ("ab c", RecortarIzquierda(a));
  char b[8] = "   ";
  EXPECT_STREQ("", RecortarDerecha(b));
  char c[8] = "   ";
  EXPECT_STREQ("", RecortarIzquierda(c));
  char d[8] = "";
  EXPECT_STREQ("", RecortarDerecha(d));

  char destino[8] = "abcdefg";
  CopiarEnPosicion(destino, "XY", 2);
  EXPECT_STREQ("abXYefg", destino);  // no NUL written after the copy
}

TEST(TextUtilsTest, QuitarAcentos) {
  EXPECT_EQ("Jose Maria Nunez", QuitarAcentos("Jos\xE9 Mar\xED" "a N\xFA\xF1" "ez"));
  EXPECT_EQ("aeiouAEIOU", QuitarAcentos("\xE0\xEB\xEE\xF3\xFC\xC0\xCB\xCE\xD3\xDC"));
  EXPECT_EQ("cCnN", QuitarAcentos("\xE7\xC7\xF1\xD1"));
  EXPECT_EQ("1-A-B-C-D-E-", QuitarAcentos("1\xAA" "A\xBA" "B(C)D\x80" "E?"));
  EXPECT_EQ("a b.c_d", QuitarAcentos("a b.c_d"));  // blanks, dots and underscores stay
  EXPECT_EQ(std::string(99, 'x'), QuitarAcentos(std::string(150, 'x').c_str()));
}
