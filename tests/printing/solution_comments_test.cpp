// The comments tab's rules: what it loads, how much it keeps, and the
// entities the "Aplicar a:" pattern stores the individual comment for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/entity_comments.h"
#include "model/tables.h"
#include "support/small_schools.h"
#include "views/core/solution_comments.h"

namespace {

using namespace printing;

std::string Comentario(const model::TRecurso* tabla, int entidad) {
  model::CargarComentario(tabla, entidad);
  return std::string(model::ComentarioEntidad);
}

class CommentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    for (const char* g : {"1A", "1B", "2A", "21"}) testsupport::AddGroup(g, "ESO", "1", "A");
    testsupport::AddTeacher("PR1");
  }
};

TEST_F(CommentsTest, ThePatternChoosesTheEntitiesThatTakeTheComment) {
  struct Caso {
    const char* patron;
    int aplicadas;
    const char* con;  // the groups that end with the comment, by abbreviation
  } const casos[] = {
      {"1*", 2, "1A 1B"},
      {"*", 5, "1A 1B 2A 21 ABCDEFGHIJ"},
      {"*A", 3, "1A 2A ABCDEFGHIJ"},
      {"2A", 1, "2A"},
      {"2a", 0, ""},
      {"X*", 0, ""},
      {"", 0, ""},
      {"ABCDEFGHIJK", 1, "ABCDEFGHIJ"},  // the pattern keeps 10 characters
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.patron);
    testsupport::ResetModel();
    for (const char* g : {"1A", "1B", "2A", "21", "ABCDEFGHIJ"}) testsupport::AddGroup(g, "ESO", "1", "A");
    EXPECT_EQ(GuardarComentariosVista("", "Tutoría el jueves", c.patron, model::Grupos), c.aplicadas);
    std::string con;
    for (int g = 0; g < 5; ++g)
      if (!Comentario(model::Grupos, g).empty()) con += (con.empty() ? "" : " ") + std::string(model::Grupos[g].ABREV);
    EXPECT_EQ(con, c.con);
  }
}

TEST_F(CommentsTest, EveryCopyIsBoundToItsBuffer) {
  // The solution comment keeps 1190 bytes as stored ("\r\n" line ends);
  // the individual comment 299 and its terminator, however long the memo.
  const std::string largo(1300, 'a');
  GuardarComentariosVista(largo, std::string(300, 'b'), "1A", model::Grupos);
  EXPECT_EQ(std::strlen(model::ComentarioSolucion), 1190u);
  EXPECT_EQ(model::ComentarioSolucion[1199], 0);
  EXPECT_EQ(Comentario(model::Grupos, 0), std::string(299, 'b'));

  GuardarComentariosVista("uno\ndos\n", "línea 1\nlínea 2", "PR1", model::Profesores);
  EXPECT_EQ(std::string(model::ComentarioSolucion), "uno\r\ndos\r\n");
  EXPECT_EQ(Comentario(model::Profesores, 0), "línea 1\r\nlínea 2");

  // Shown again: "\n" line ends, no empty last line, the entity's
  // abbreviation as the pattern.
  const TComentariosVista v = CargarComentariosVista(model::Profesores, 0);
  EXPECT_EQ(v.solucion, "uno\ndos");
  EXPECT_EQ(v.entidad, "línea 1\nlínea 2");
  EXPECT_EQ(v.aplicar, "PR1");
  // A group shown that has no comment shows none, and the buffer's old
  // text does not leak into it.
  EXPECT_EQ(CargarComentariosVista(model::Grupos, 2).entidad, "");
}

}  // namespace
