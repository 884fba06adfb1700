/*
 * Builds and reads the free-text fields of a session form: numbered editable lines plus a teacher,
 * group and room combo, added to a grid layout the caller supplies. Line suggestions come from the
 * textocel table, which is opened on demand on its TEXTO index. Leaving a line adds its text
 * there, so a text typed once is offered in later fills. Mostrar and MostrarEntidad write a record
 * or the view's entity into the controls, and Escrito reads them back in code page 1252. The owner
 * learns of a line being left or clicked through the AlSalirLinea and AlAbrirLinea callbacks.
 */
#include "views/free_text_fields.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "database/core/data_module_core.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "views/session_form_parts.h"
#include "views/session_search.h"

namespace views {

using namespace model;

namespace {

QString Q(const std::string& cp1252) { return QString::fromStdString(platform::cp1252ToUtf8(cp1252)); }
std::string C(const QString& texto) { return platform::utf8ToCp1252(texto.toStdString()); }

QComboBox* Combo(QWidget* padre, const QString& nombre) { return ComboAbreviatura(padre, nombre, 8); }

// textocel.dbf opened on its TEXTO index; null when it cannot be.
platform::DbfCursor* TablaTextos() {
  if (!database::ModuloDatos) return nullptr;
  platform::DbfCursor& t = database::ModuloDatos->TablaTextosCelda;
  // The table is opened lazily, and the index is switched only when another is active. Any
  // DbfError while opening or switching gives null, and callers then skip the table.
  try {
    if (!t.isOpen()) t.open();
    if (t.indexName() != "TEXTO") t.setIndexName("TEXTO");
  } catch (const platform::DbfError&) {
    return nullptr;
  }
  return &t;
}

}  // namespace

TCamposTextoLibre::TCamposTextoLibre(QWidget* padre, QGridLayout* rejilla, int& fila, const char* prefijoLineas)
    : QObject(padre) {
  // fila is shared with the caller and advances past each row added, so the caller can continue
  // below these fields.
  for (int i = 0; i < LineasTextoLibre; ++i) {
    Lineas[i] = Combo(padre, QString::fromLatin1(prefijoLineas) + QString::number(i + 1));
    Lineas[i]->setMaxCount(10000);
    Lineas[i]->lineEdit()->setMaxLength(LongitudLineaTexto(i));
    // The filter goes on both the combo and its line edit: the focus-out is taken from the edit,
    // and mouse presses from the combo.
    Lineas[i]->installEventFilter(this);
    Lineas[i]->lineEdit()->installEventFilter(this);
    rejilla->addWidget(new QLabel(QString::number(i + 1), padre), fila, 0);
    rejilla->addWidget(Lineas[i], fila++, 1);
  }
  rejilla->addWidget(new QLabel(QStringLiteral("Poner estos textos en:"), padre), fila++, 0, 1, 2);
  wwDBLookupComboDlgProfesTexto = Combo(padre, QStringLiteral("wwDBLookupComboDlgProfesTexto"));
  wwDBLookupComboDlgGruposTexto = Combo(padre, QStringLiteral("wwDBLookupComboDlgGruposTexto"));
  wwDBLookupComboDlgAulasTexto = Combo(padre, QStringLiteral("wwDBLookupComboDlgAulasTexto"));
  for (auto [titulo, combo] : {std::pair{"Profesor:", wwDBLookupComboDlgProfesTexto},
                               std::pair{"Grupo:", wwDBLookupComboDlgGruposTexto},
                               std::pair{"Aula:", wwDBLookupComboDlgAulasTexto}}) {
    rejilla->addWidget(new QLabel(QString::fromLatin1(titulo), padre), fila, 0);
    rejilla->addWidget(combo, fila++, 1);
  }
}

void TCamposTextoLibre::LlenarListas() {
  QStringList conocidos;
  if (platform::DbfCursor* t = TablaTextos()) {
    const int campo = t->fieldIndex("TEXTO");
    if (campo >= 0)
      for (uint32_t fila : t->visibleRows()) conocidos << Q(t->textAt(fila, campo));
  }
  // Each line's typed text is saved and restored around the refill, because clear() on an editable
  // combo also empties its text.
  for (QComboBox* c : Lineas) {
    const QString texto = c->currentText();
    c->clear();
    c->addItems(conocidos);
    c->setCurrentText(texto);
  }
  LlenarAbreviaturas(wwDBLookupComboDlgProfesTexto, Profesores, NumProfesores, MaxProfesores);
  LlenarAbreviaturas(wwDBLookupComboDlgGruposTexto, Grupos, NumGrupos, MaxGrupos);
  LlenarAbreviaturas(wwDBLookupComboDlgAulasTexto, Aulas, NumAulas, MaxAulas);
}

void TCamposTextoLibre::Vaciar() {
  for (QComboBox* c : Lineas) c->setCurrentText(QString());
  for (QComboBox* c : {wwDBLookupComboDlgProfesTexto, wwDBLookupComboDlgGruposTexto, wwDBLookupComboDlgAulasTexto})
    c->setCurrentText(QString());
}

void TCamposTextoLibre::Mostrar(const TTextoLibre& t) {
  // An index that fails IndiceValido shows an empty combo instead of an abbreviation.
  for (int i = 0; i < LineasTextoLibre; ++i) Lineas[i]->setCurrentText(Q(LineaTexto(t, i)));
  auto abrev = [](const TRecurso* tabla, int capacidad, int i) {
    return IndiceValido(i) ? Q(AbrevEntidad(tabla, capacidad, i)) : QString();
  };
  wwDBLookupComboDlgProfesTexto->setCurrentText(abrev(Profesores, MaxProfesores, t.Profesor));
  wwDBLookupComboDlgGruposTexto->setCurrentText(abrev(Grupos, MaxGrupos, t.Grupo));
  wwDBLookupComboDlgAulasTexto->setCurrentText(abrev(Aulas, MaxAulas, t.Aula));
}

void TCamposTextoLibre::MostrarEntidad(const TRecurso* tabla, int entidad) {
  QComboBox* c = tabla == Profesores ? wwDBLookupComboDlgProfesTexto
                 : tabla == Grupos   ? wwDBLookupComboDlgGruposTexto
                 : tabla == Aulas    ? wwDBLookupComboDlgAulasTexto
                                     : nullptr;
  const int capacidad = tabla == Profesores ? MaxProfesores : tabla == Grupos ? MaxGrupos : MaxAulas;
  // Unlike Mostrar, an entity whose Id is SinValor, or an index outside the capacity, leaves the
  // combo as it was.
  if (c && tabla && entidad >= 0 && entidad < capacidad && tabla[entidad].Id != SinValor)
    c->setCurrentText(Q(AbrevEntidad(tabla, capacidad, entidad)));
}

std::string TCamposTextoLibre::Linea(int i) const { return C(Lineas[i]->currentText()); }

TTextoEscrito TCamposTextoLibre::Escrito() const {
  TTextoEscrito e;
  for (int i = 0; i < LineasTextoLibre; ++i) e.lineas[i] = Linea(i);
  e.prof = AbreviaturaEscrita(wwDBLookupComboDlgProfesTexto);
  e.grupo = AbreviaturaEscrita(wwDBLookupComboDlgGruposTexto);
  e.aula = AbreviaturaEscrita(wwDBLookupComboDlgAulasTexto);
  return e;
}

bool TCamposTextoLibre::eventFilter(QObject* objeto, QEvent* evento) {
  for (int i = 0; i < LineasTextoLibre; ++i) {
    // Events of other objects are skipped; only a line's own combo and edit are handled.
    if (objeto != Lineas[i] && objeto != Lineas[i]->lineEdit()) continue;
    if (evento->type() == QEvent::FocusOut && objeto == Lineas[i]->lineEdit()) {
      // The text is recorded first, and then the owner is told which line was left, 0-based.
      AnadirTextoConocido(Linea(i));
      if (AlSalirLinea) AlSalirLinea(i);
    } else if (evento->type() == QEvent::MouseButtonPress && objeto == Lineas[i] && AlAbrirLinea) {
      AlAbrirLinea(i);
    }
  }
  // The event is never consumed, so the widgets still receive it.
  return QObject::eventFilter(objeto, evento);
}

void AnadirTextoConocido(const std::string& texto) {
  // Empty text is never stored.
  if (texto.empty()) return;
  platform::DbfCursor* t = TablaTextos();
  if (!t) return;
  try {
    // A text that findKey finds is not appended again.
    if (t->findKey({texto})) return;
    t->append();
    t->setText("TEXTO", texto);
    t->post();
  } catch (const platform::DbfError&) {
    // Any DbfError cancels the pending record, and the text is not stored.
    t->cancel();
  }
}

}  // namespace views
