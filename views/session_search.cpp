/*
 * Shows a dialog that gathers the subject, teacher, group and room abbreviations and a session
 * text, and stores them as the global search criteria. The dialog's combos are filled with the
 * abbreviations of the records in use. PedirCriteriosBusqueda runs the dialog modally and, on OK,
 * copies its trimmed and length-bounded fields into BuscaAsig, BuscaProf, BuscaGrupo, BuscaAula
 * and BuscaSesion. BuscarSesionPedida chains that with the caller's aplicar step, the criteria
 * check and BuscarSesion, then moves the caller's shown index to the found session's Siguiente.
 * Text crosses between Qt's UTF-8 and the model's cp1252 through the codepage helpers.
 */
#include "views/session_search.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/manual_edit.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/modal.h"
#include "services/translation.h"
#include "shell/main_window.h"

namespace views {

using namespace model;

namespace {

QString Q(const std::string& cp1252) { return QString::fromStdString(platform::cp1252ToUtf8(cp1252)); }

// The combos are editable so an abbreviation missing from the list can still be typed. NoInsert
// keeps typed text out of the item list. The tooltip is looked up with shell::TraducirTexto from
// the key and the default text.
QComboBox* Combo(QWidget* padre, const char* nombre, const char* clave, const char* lista) {
  auto* c = new QComboBox(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMinimumContentsLength(10);
  c->setToolTip(Q(shell::TraducirTexto(clave, lista)));
  return c;
}

// Keeps at most maximo characters, then trims, converts to cp1252 and writes a NUL-terminated copy
// bounded by LongBusca. Cutting comes before trimming. For example, " ABCDEFGHIJK" with maximo 10
// becomes " ABCDEFGHI" and then "ABCDEFGHI".
void Copiar(char* destino, const QString& texto, int maximo) {
  const std::string t = platform::utf8ToCp1252(texto.left(maximo).trimmed().toStdString());
  std::snprintf(destino, LongBusca, "%s", t.c_str());
}

}  // namespace

// clear() also empties the edit text, so the text is saved first and put back after the refill.
// Rows count only below both cuenta and capacidad, and rows whose Id is SinValor are skipped. A
// null table leaves the list empty.
void LlenarAbreviaturas(QComboBox* c, const TRecurso* tabla, int cuenta, int capacidad) {
  const QString texto = c->currentText();
  c->clear();
  for (int i = 0; tabla && i < cuenta && i < capacidad; ++i)
    if (tabla[i].Id != SinValor) c->addItem(Q(AbrevEntidad(tabla, capacidad, i)));
  c->setCurrentText(texto);
}

void LlenarNombresAsig(QComboBox* c) {
  const QString texto = c->currentText();
  c->clear();
  // strnlen bounds each subject ABREV to LongAbrev, so the copy stops there even without a
  // terminator.
  for (int i = 0; NombresAsig && i < NumNombresAsig && i < MaxNombresAsig; ++i)
    if (NombresAsig[i].Id != SinValor)
      c->addItem(Q(std::string(NombresAsig[i].ABREV, strnlen(NombresAsig[i].ABREV, LongAbrev))));
  c->setCurrentText(texto);
}

TFormBuscarSesion::TFormBuscarSesion(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormBuscarSesion"));
  setWindowTitle(QStringLiteral("Buscar sesion"));
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("Buscar una sesión con las siguientes características:"), this));
  auto* rejilla = new QGridLayout;
  raiz->addLayout(rejilla);
  wwDBLookupComboDlgNomAsg =
      Combo(this, "wwDBLookupComboDlgNomAsg", "SListaNomAsig", "Lista de nombres de asignaturas");
  wwDBLookupComboDlgProfes = Combo(this, "wwDBLookupComboDlgProfes", "SListaProf", "Lista de profesores");
  wwDBLookupComboDlgGrupos = Combo(this, "wwDBLookupComboDlgGrupos", "SListaGrup", "Lista de grupos");
  wwDBLookupComboDlgAulas = Combo(this, "wwDBLookupComboDlgAulas", "SListaAulas", "Lista de aulas");
  LlenarNombresAsig(wwDBLookupComboDlgNomAsg);
  // No subject is preselected, so an untouched combo yields an empty subject criterion.
  wwDBLookupComboDlgNomAsg->setCurrentIndex(-1);
  LlenarAbreviaturas(wwDBLookupComboDlgProfes, Profesores, NumProfesores, MaxProfesores);
  LlenarAbreviaturas(wwDBLookupComboDlgGrupos, Grupos, NumGrupos, MaxGrupos);
  LlenarAbreviaturas(wwDBLookupComboDlgAulas, Aulas, NumAulas, MaxAulas);
  EdSesion = new QLineEdit(this);
  EdSesion->setObjectName(QStringLiteral("EdSesion"));
  int fila = 0;
  // The five fields go on grid rows 0 to 4, each with its label in column 0.
  for (auto [titulo, w] : {std::pair<const char*, QWidget*>{"Asig:", wwDBLookupComboDlgNomAsg},
                           {"Prof:", wwDBLookupComboDlgProfes},
                           {"Grupo:", wwDBLookupComboDlgGrupos},
                           {"Aula:", wwDBLookupComboDlgAulas},
                           {"Sesión:", EdSesion}}) {
    rejilla->addWidget(new QLabel(QString::fromUtf8(titulo), this), fila, 0);
    rejilla->addWidget(w, fila++, 1);
  }
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  botones->addStretch();
  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BOK->setDefault(true);
  BCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  BCancelar->setObjectName(QStringLiteral("BCancelar"));
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  // The fields are read by PedirCriteriosBusqueda only after accept.
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool PedirCriteriosBusqueda(QWidget* owner) {
  TFormBuscarSesion d(owner);
  shell::TVentanaPrincipal::TraducirFormulario(&d);
  // A cancel returns before any copy, so the previous criteria stay.
  if (platform::execModal(d) != QDialog::Accepted) return false;
  Copiar(BuscaAsig, d.wwDBLookupComboDlgNomAsg->currentText(), 10);
  Copiar(BuscaProf, d.wwDBLookupComboDlgProfes->currentText(), 10);
  Copiar(BuscaGrupo, d.wwDBLookupComboDlgGrupos->currentText(), 10);
  Copiar(BuscaAula, d.wwDBLookupComboDlgAulas->currentText(), 10);
  Copiar(BuscaSesion, d.EdSesion->text(), 4);
  return true;
}

// Returns true only when a session was found and mostrada was moved to it.
bool BuscarSesionPedida(QWidget* owner, int& mostrada, const std::function<void()>& aplicar) {
  if (!PedirCriteriosBusqueda(owner)) return false;
  // aplicar runs after every OK, even when the criteria turn out to be empty.
  aplicar();
  // The session text alone does not count as a criterion here.
  if (!HayCriteriosBusqueda()) return false;
  // A negative index such as -1 becomes 0, so the search starts at the first session.
  mostrada = std::max(mostrada, 0);
  const int a = BuscarSesion(mostrada);
  if (a < 0) return false;
  // The found session's Siguiente is taken when it lies in [0, UltimaSesion]. Otherwise the found
  // session itself is shown.
  mostrada = Sesiones[a].Siguiente >= 0 && Sesiones[a].Siguiente <= UltimaSesion ? Sesiones[a].Siguiente : a;
  return true;
}

// A criterion counts as set when its first byte is not NUL.
bool HayCriteriosBusqueda() { return BuscaAsig[0] || BuscaProf[0] || BuscaGrupo[0] || BuscaAula[0]; }

}  // namespace views
