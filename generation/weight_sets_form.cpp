/*
 * Builds the weight-set dialog: a navigator with its page buttons hidden, a memo for the
 * description and five spin boxes for the weights, each bound to a field of the data module's
 * TablaConfGen. The constructor opens the table if needed and moves it to the set matching the
 * current weights before binding the controls. It also registers the dialog in FormConfGenAv2,
 * which the destructor clears only while it still points here. BOKClick commits the memo, posts
 * any pending edit or insert, and closes the dialog as accepted.
 */
#include "generation/weight_sets_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/core/data_module_core.h"
#include "generation/core/weight_sets.h"
#include "platform/core/codepage.h"
#include "platform/db_controls.h"
#include "platform/db_navigator.h"
#include "services/failure_texts.h"
#include "shell/core/translation.h"

namespace generation {

TFormConfGenAv2* FormConfGenAv2 = nullptr;

namespace {

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto) {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

}  // namespace

TFormConfGenAv2::TFormConfGenAv2(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormConfGenAv2"));
  setWindowTitle(QStringLiteral("Configurar generación avanzada"));
  auto* raiz = new QVBoxLayout(this);
  using N = platform::DbNavigator;
  wwDBNavigator1 = new N(this);
  wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
  for (N::Button b : {N::PriorPage, N::NextPage}) wwDBNavigator1->setButtonVisible(b, false);
  raiz->addWidget(wwDBNavigator1);
  raiz->addWidget(Etiqueta(this, "LDescripcion", "Descripción:"));
  wwDBEdit1 = new platform::DbMemo(this);
  wwDBEdit1->setObjectName(QStringLiteral("wwDBEdit1"));
  wwDBEdit1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  wwDBEdit1->setFixedSize(300, 50);
  wwDBEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  raiz->addWidget(wwDBEdit1);
  QLabel* peso = Etiqueta(this, "LPeso",
                          "Peso específico de las horas que incumplen las condiciones Se usa para elegir la "
                          "mejor de las combinaciones encontradas");
  peso->setWordWrap(true);
  peso->setMaximumWidth(300);
  raiz->addWidget(peso);
  auto* pesos = new QGridLayout;
  raiz->addLayout(pesos);
  struct {
    const char* etiqueta;
    const char* texto;
    const char* edicion;
    const char* campo;
  } const campos[] = {
      {"LHuecos", "Huecos:", "EdHuecos", "HUECOS"},
      {"LProhib", "Prohibiciones:", "EdProhib", "PROHIB"},
      {"LPrefer", "Preferencias:", "EdPrefer", "PREFER"},
      {"LAlter", "Alternancia", "EdAlter", "ALTER"},
      {"LPonder", "Ponderación", "EdPonder", "PONDER"},
  };
  // The field names are kept in the same order as pesos_, so index i later binds spin box i to its
  // field.
  std::vector<const char*> camposPesos;
  int fila = 0;
  for (const auto& c : campos) {
    pesos->addWidget(Etiqueta(this, c.etiqueta, c.texto), fila, 0);
    auto* e = new platform::DbSpinBox(this);
    e->setObjectName(QString::fromLatin1(c.edicion));
    e->setRange(0, 100);
    e->setSingleStep(1);
    pesos->addWidget(e, fila, 1);
    pesos_.push_back(e);
    camposPesos.push_back(c.campo);
    ++fila;
  }
  pesos->setColumnStretch(2, 1);
  BOK = new QPushButton(QStringLiteral("&OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  raiz->addWidget(BOK, 0, Qt::AlignRight);
  connect(BOK, &QPushButton::clicked, this, &TFormConfGenAv2::BOKClick);

  // Without a data module the controls stay unbound, and the dialog still opens.
  if (database::ModuloDatos) {
    platform::DbfCursor& tabla = database::ModuloDatos->TablaConfGen;
    try {
      if (!tabla.isOpen()) tabla.open();
      // A failure in opening or positioning is reported, and the controls are still bound to the
      // table below.
      IrAFilaConPesos(tabla, PesosActuales());
    } catch (const platform::DbfError& e) {
      shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()));
    }
    wwDBNavigator1->setTable(&tabla);
    wwDBEdit1->setField(&tabla, QStringLiteral("DESCRIP"));
    for (size_t i = 0; i < pesos_.size(); ++i) pesos_[i]->setField(&tabla, QString::fromLatin1(camposPesos[i]));
  }
  FormConfGenAv2 = this;
}

TFormConfGenAv2::~TFormConfGenAv2() {
  if (FormConfGenAv2 == this) FormConfGenAv2 = nullptr;
}

void TFormConfGenAv2::BOKClick() {
  // The memo's pending text is handed to the record first, so the post below includes it.
  wwDBEdit1->commit();
  if (database::ModuloDatos) {
    platform::DbfCursor& tabla = database::ModuloDatos->TablaConfGen;
    try {
      // Only a record in edit or insert state is posted; in any other state the dialog closes at
      // once.
      if (tabla.isOpen() &&
          (tabla.state() == platform::DbfState::Edit || tabla.state() == platform::DbfState::Insert))
        tabla.post();
    } catch (const platform::DbfError& e) {
      shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()));
      // A failed post leaves the dialog open so the values can be corrected.
      return;
    }
  }
  done(QDialog::Accepted);
}

}  // namespace generation
