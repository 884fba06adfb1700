/*
 * Builds the room-choice dialog from a TPreguntaAula and writes the answer back into the same
 * object on OK. The constructor fills the labels from the question's texts, lists each room
 * abbreviation (with a translated busy mark where Ocupadas flags it) and applies the question's
 * Cualquiera flag. CBCualquieraClick shows the manual-choice row only while that box is unchecked
 * and candidates exist. BOKClick stores the flag and the chosen room in code page 1252.
 * PreguntarAula runs the dialog modally and turns acceptance into 1.
 */
#include "views/room_choice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/codepage.h"
#include "platform/modal.h"
#include "shell/core/translation.h"
#include "shell/main_window.h"

namespace views {

namespace {

// Model texts are in code page 1252; this turns them into a QString for display.
QString Q(const std::string& cp1252) { return QString::fromStdString(platform::cp1252ToUtf8(cp1252)); }

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

}  // namespace

TFormSelecAula::TFormSelecAula(generation::TPreguntaAula& pregunta, QWidget* owner)
    : QDialog(owner), pregunta_(pregunta) {
  setObjectName(QStringLiteral("FormSelecAula"));
  setWindowTitle(QStringLiteral("Seleccionar aula"));
  auto* raiz = new QVBoxLayout(this);
  labAulaActual = Etiqueta(this, "labAulaActual", Q(pregunta.AulaActual).trimmed());
  labAulasDisp = Etiqueta(this, "labAulasDisp", Q(pregunta.AulasDisponibles).trimmed());
  labAulasDisp->setWordWrap(true);
  labAulasDisp->setMaximumWidth(420);
  raiz->addWidget(labAulaActual);
  raiz->addWidget(labAulasDisp);
  CBCualquiera = new QCheckBox(QStringLiteral("Cualquiera de las disponibles."), this);
  CBCualquiera->setObjectName(QStringLiteral("CBCualquiera"));
  raiz->addWidget(CBCualquiera);
  LEscriba = Etiqueta(this, "LEscriba", QStringLiteral("Seleccione un aula de la lista anterior"));
  raiz->addWidget(LEscriba);
  auto* fila = new QHBoxLayout;
  raiz->addLayout(fila);
  LAula = Etiqueta(this, "LAula", QStringLiteral("Aula:"));
  CBAula = new QComboBox(this);
  CBAula->setObjectName(QStringLiteral("CBAula"));
  CBAula->setEditable(true);
  const QString ocupada = Q(shell::TraducirTexto("SAulaOcupadaMarca", "ocupada"));
  for (size_t i = 0; i < pregunta.Aulas.size(); ++i) {
    const QString abrev = Q(pregunta.Aulas[i]);
    // Ocupadas may be shorter than Aulas; rooms past its end count as free.
    const bool busy = i < pregunta.Ocupadas.size() && pregunta.Ocupadas[i];
    // The item data keeps the bare abbreviation, so the busy mark never reaches the answer. For
    // example, the list shows "A12 (ocupada)" while the data holds "A12".
    CBAula->addItem(busy ? abrev + QStringLiteral(" (") + ocupada + QStringLiteral(")") : abrev, abrev);
  }
  // The combo is editable; selecting index 0 preselects the first listed room instead of leaving
  // an empty text.
  if (CBAula->count()) CBAula->setCurrentIndex(0);
  fila->addWidget(LAula);
  fila->addWidget(CBAula, 1);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  botones->addStretch();
  BOK = new QPushButton(QStringLiteral("&OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BOK->setDefault(true);
  BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  BCancelar->setObjectName(QStringLiteral("BCancelar"));
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  connect(BOK, &QPushButton::clicked, this, &TFormSelecAula::BOKClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(CBCualquiera, &QCheckBox::toggled, this, &TFormSelecAula::CBCualquieraClick);

  // setChecked emits toggled only when the state changes, so when Cualquiera is false no signal
  // fires. The explicit call below then sets the visibility anyway.
  CBCualquiera->setChecked(pregunta.Cualquiera);
  CBCualquieraClick();
  if (pregunta.SinCandidatas) {
    // Only cancelling remains.
    for (QWidget* w : {static_cast<QWidget*>(LEscriba), static_cast<QWidget*>(LAula),
                       static_cast<QWidget*>(CBAula), static_cast<QWidget*>(BOK)})
      w->hide();
    CBCualquiera->hide();
  }
}

void TFormSelecAula::CBCualquieraClick() {
  // The manual choice stays hidden both while "any available" is checked and when the question has
  // no candidates.
  const bool elegir = !CBCualquiera->isChecked() && !pregunta_.SinCandidatas;
  LEscriba->setVisible(elegir);
  LAula->setVisible(elegir);
  CBAula->setVisible(elegir);
}

void TFormSelecAula::BOKClick() {
  pregunta_.Cualquiera = CBCualquiera->isChecked();
  // A listed room gives its abbreviation (without the busy mark); a typed
  // one is taken as typed.
  const int i = CBAula->findText(CBAula->currentText());
  const QString aula = i >= 0 ? CBAula->itemData(i).toString() : CBAula->currentText().trimmed();
  // The room is written even when Cualquiera is checked.
  pregunta_.Aula = platform::utf8ToCp1252(aula.toStdString());
  accept();
}

int PreguntarAula(generation::TPreguntaAula& pregunta) {
  TFormSelecAula dialogo(pregunta, shell::MainForm);
  shell::TVentanaPrincipal::TraducirFormulario(&dialogo);
  // The dialog is parented to the main window and translated before it runs.
  return platform::execModal(dialogo) == QDialog::Accepted ? 1 : 0;
}

}  // namespace views
