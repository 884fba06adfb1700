// Writing the lines of a free text: each cut to what its record holds, the
// fifth short of the time-frame byte that shares its area.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/records.h"
#include "views/core/free_text_edit.h"

namespace {

TEST(FreeTextEdit, LinesAreCutToTheirRoomAndTheFrameByteIsKept) {
  struct Caso {
    int linea;
    size_t escritos, guardados;
  };
  for (const Caso& c : {Caso{0, 26, 25}, Caso{3, 25, 25}, Caso{4, 25, 24}, Caso{4, 24, 24}, Caso{4, 3, 3}}) {
    model::TTextoLibre t;
    std::memset(static_cast<void*>(&t), 'q', sizeof t);
    model::MarcoTexto(t) = 1;
    views::EscribirLineaTexto(t, c.linea, std::string(c.escritos, 'x'));
    EXPECT_EQ(std::string(c.guardados, 'x'), views::LineaTexto(t, c.linea)) << c.linea << " " << c.escritos;
    EXPECT_EQ(1, model::MarcoTexto(t)) << c.linea << " " << c.escritos;
    // The neighbouring line is untouched.
    const int otra = c.linea == 0 ? 1 : 0;
    EXPECT_EQ('q', t.TEXTO[otra][0]);
  }
}

}  // namespace
