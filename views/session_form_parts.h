#pragma once
// Pieces that the session forms share (the session editor, the session
// information panel, the exchange dialog and the free-text fields): named
// widgets, the editable abbreviation combos, the label pairs of a session's
// description and the three reassignment combos.

#include <QString>
#include <string>

class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace views {

// Gives w the object name the tests and the language file find it by.
template <class W>
W* Nombrar(W* w, const char* nombre) {
  w->setObjectName(QString::fromLatin1(nombre));
  return w;
}

// An editable combo that takes an abbreviation: typing adds no item; wide
// enough for `caracteres` characters.
QComboBox* ComboAbreviatura(QWidget* padre, const QString& nombre, int caracteres);

// The abbreviation typed in a combo (at most 10 characters, trimmed), in
// code page 1252.
std::string AbreviaturaEscrita(const QComboBox* c);

// Adds a description row "titulo  valor  [extra]" to datos at row fila and
// moves fila past it; the value labels are named for the tests.
void ParEtiquetas(QWidget* padre, QGridLayout* datos, int& fila, const char* titulo, QLabel*& valor,
                  const char* nombre, QLabel** extra = nullptr, const char* nombreExtra = nullptr);

// The rows both session forms begin with: the subject, the teacher with its
// reassigned teacher, the group, the room with its reassigned room.
void ParesSesion(QWidget* padre, QGridLayout* datos, int& fila, QLabel*& asig, QLabel*& prof, QLabel*& profVar,
                 QLabel*& grupo, QLabel*& aula, QLabel*& aulaVar);

// Creates the teacher, group and room reassignment combos with their
// "Prof:", "Grupo:" and "Aula:" labels on rejilla from row fila on; returns
// the row past them.
int CombosReasignacion(QWidget* padre, QGridLayout* rejilla, int fila, QComboBox*& profesor, QComboBox*& grupo,
                       QComboBox*& aula);

}  // namespace views
