#pragma once
// The free-text fields that the session editor and the session information
// panel share: five line combos offering the known texts (textocel.dbf) and
// the teacher, group and room combos under "Poner estos textos en:".

#include <QObject>
#include <array>
#include <functional>
#include <string>

#include "model/records.h"
#include "views/core/free_text_edit.h"

class QComboBox;
class QGridLayout;
class QWidget;

namespace views {

class TCamposTextoLibre : public QObject {
  Q_OBJECT
 public:
  // Builds the line combos (named prefijoLineas + "1" .. "5", labelled 1 to
  // 5) and the owner combos into rejilla from row fila on; the owner rows
  // come after the lines. Returns with fila past the last row used.
  TCamposTextoLibre(QWidget* padre, QGridLayout* rejilla, int& fila, const char* prefijoLineas);

  std::array<QComboBox*, model::LineasTextoLibre> Lineas{};
  QComboBox *wwDBLookupComboDlgProfesTexto, *wwDBLookupComboDlgGruposTexto, *wwDBLookupComboDlgAulasTexto;

  // The known texts in the line combos and the abbreviations in the owner
  // combos, keeping what each shows.
  void LlenarListas();
  // Empties the line and owner combos.
  void Vaciar();
  // The lines and owners of a free text.
  void Mostrar(const model::TTextoLibre& t);
  // The owner combo of the table's kind (teacher, group or room) shows the
  // entity; nothing for another table.
  void MostrarEntidad(const model::TRecurso* tabla, int entidad);
  // What the fields hold (owners at most 10 characters, trimmed).
  TTextoEscrito Escrito() const;
  // The combo texts as typed (line i, 0-based; empty when blank).
  std::string Linea(int i) const;

  // Called after the user left line combo i (0-based) and its text, when
  // new, was added to the known texts.
  std::function<void(int i)> AlSalirLinea;
  // Called when the user opens the list of line combo i.
  std::function<void(int i)> AlAbrirLinea;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// Adds a non-empty text that textocel.dbf does not hold yet (text in code
// page 1252); nothing without the data module or its table.
void AnadirTextoConocido(const std::string& texto);

}  // namespace views
