/*
 * Creates and lays out the widgets that the session forms share, each parented to padre.
 * ComboAbreviatura gives an editable combo that never stores typed text as an item, and
 * AbreviaturaEscrita reads that text back in code page 1252. ParEtiquetas adds one label row to a
 * grid, and the caller's row counter is passed by reference so consecutive calls stack downwards;
 * ParesSesion and CombosReasignacion are built from these two.
 */
#include "views/session_form_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "platform/core/codepage.h"

namespace views {

QComboBox* ComboAbreviatura(QWidget* padre, const QString& nombre, int caracteres) {
  auto* c = new QComboBox(padre);
  c->setObjectName(nombre);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMinimumContentsLength(caracteres);
  return c;
}

std::string AbreviaturaEscrita(const QComboBox* c) {
  // Cuts to 10 characters before trimming, so "  PROFESORX" becomes "  PROFESOR" and then
  // "PROFESOR": leading blanks count against the limit.
  return platform::utf8ToCp1252(c->currentText().left(10).trimmed().toStdString());
}

// Puts the title in column 0, the value in column 1 and the optional extra label in column 2; fila
// always advances by exactly one.
void ParEtiquetas(QWidget* padre, QGridLayout* datos, int& fila, const char* titulo, QLabel*& valor,
                  const char* nombre, QLabel** extra, const char* nombreExtra) {
  datos->addWidget(new QLabel(QString::fromUtf8(titulo), padre), fila, 0);
  valor = Nombrar(new QLabel(padre), nombre);
  datos->addWidget(valor, fila, 1);
  if (extra) {
    *extra = Nombrar(new QLabel(padre), nombreExtra);
    datos->addWidget(*extra, fila, 2);
  }
  ++fila;
}

void ParesSesion(QWidget* padre, QGridLayout* datos, int& fila, QLabel*& asig, QLabel*& prof, QLabel*& profVar,
                 QLabel*& grupo, QLabel*& aula, QLabel*& aulaVar) {
  ParEtiquetas(padre, datos, fila, "Asig:", asig, "labNomAsg");
  ParEtiquetas(padre, datos, fila, "Prof:", prof, "labProf", &profVar, "labProfVar");
  ParEtiquetas(padre, datos, fila, "Grupo:", grupo, "labGrup");
  ParEtiquetas(padre, datos, fila, "Aula:", aula, "labAula", &aulaVar, "labAulaVar");
}

// Fills rows fila, fila+1 and fila+2 and returns fila+3.
int CombosReasignacion(QWidget* padre, QGridLayout* rejilla, int fila, QComboBox*& profesor, QComboBox*& grupo,
                       QComboBox*& aula) {
  profesor = ComboAbreviatura(padre, QStringLiteral("wwDBLookupComboDlgProfesLib"), 10);
  grupo = ComboAbreviatura(padre, QStringLiteral("wwDBLookupComboDlgGruposLib"), 10);
  aula = ComboAbreviatura(padre, QStringLiteral("wwDBLookupComboDlgAulasLib"), 10);
  // The pairs copy the combo pointers, so the combos must already exist when the list is built, as
  // they do here.
  for (auto [titulo, combo] : {std::pair{"Prof:", profesor}, std::pair{"Grupo:", grupo}, std::pair{"Aula:", aula}}) {
    rejilla->addWidget(new QLabel(QString::fromLatin1(titulo), padre), fila, 0);
    rejilla->addWidget(combo, fila++, 1);
  }
  return fila;
}

}  // namespace views
