/*
 * Copies a solution view's timetables to the clipboard as text. A copy first shows TFormSelecClip
 * and reads its choices through Opciones. It then gathers the entity ids (IdsEnOrdenRejilla gives
 * the data-entry order) and has the text built as single timetables or as one table. Text is kept
 * in code page 1252 and converted to UTF-8 only for the clipboard; abbreviations typed in the
 * dialog go the other way.
 */
#include "views/clipboard_copy.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/core/data_module_core.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/modal.h"
#include "shell/main_window.h"
#include "views/solution_view.h"

namespace views {

namespace {

// These helpers parent each widget to padre, which owns and deletes it, and give it its object
// name.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

QLineEdit* Edicion(QWidget* padre, const char* nombre) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(QString::fromLatin1(nombre));
  return e;
}

QCheckBox* Casilla(QWidget* padre, const char* nombre, const QString& texto) {
  auto* c = new QCheckBox(texto, padre);
  c->setObjectName(QString::fromLatin1(nombre));
  return c;
}

// An edit's text as a number; 0 when it is not one.
int Numero(const QLineEdit* e) { return e->text().trimmed().toInt(); }

const char* Sufijo(int tipo) {
  switch (tipo) {
    case VistaProfe:
      return " de profesores";
    case VistaGrupo:
      return " de grupos";
    case VistaProfes:
      return " de horarios de profesores";
    case VistaGrupos:
      return " de horarios de grupos";
    // Any other kind, room views included, gets the rooms' suffix.
    default:
      return " de horarios de aulas";
  }
}

// Asks for the options; false when the dialog was not confirmed.
bool PedirOpciones(TMarcoSoluc& vista, bool cuadro, TOpcionesPortapapeles& o) {
  // The dialog lives on the stack, parented to the view, and is translated before it is shown.
  TFormSelecClip dialogo(vista.TipoVista, &vista);
  shell::TVentanaPrincipal::TraducirFormulario(&dialogo);
  if (cuadro) {
    // For the all-entity table the markers are unchecked and hidden with the identifier box;
    // without the unchecking the constructor's default check would reach the options.
    dialogo.CBMarcas->setChecked(false);
    dialogo.CBMarcas->hide();
    dialogo.CBIdent->hide();
  }
  // On cancel o is left untouched and the caller stops before touching the clipboard.
  if (platform::execModal(dialogo) != QDialog::Accepted) return false;
  o = dialogo.Opciones();
  return true;
}

void Copiar(TMarcoSoluc& vista, bool cuadro) {
  TOpcionesPortapapeles o;
  if (!PedirOpciones(vista, cuadro, o)) return;
  QClipboard* portapapeles = QGuiApplication::clipboard();
  // The clipboard is cleared once the dialog is confirmed, so a confirmed copy with no entity in
  // use leaves it empty.
  portapapeles->clear();
  if (!EntidadEnUso(vista.TablaEntidad, vista.EntidadActual)) return;
  const int clase = ClaseVista(vista.TipoVista);
  // A view without a current configuration uses the default one for its kind.
  const shell::TConfigVista& config = vista.ConfigActual ? *vista.ConfigActual : ConfigDeVista(vista.TipoVista);
  const std::vector<int> entidades =
      EntidadesPortapapeles(TablaDeClase(clase), IdsEnOrdenRejilla(clase), vista.EntidadActual, o);
  const std::string texto = cuadro ? TextoCuadroPortapapeles(vista, config, entidades, o)
                                   : TextoHorariosPortapapeles(vista, config, entidades, o);
  portapapeles->setText(QString::fromStdString(platform::cp1252ToUtf8(texto)));
}

}  // namespace

TFormSelecClip::TFormSelecClip(int tipoVista, QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormSelecClip"));
  setWindowTitle(QStringLiteral("Selección") + QString::fromUtf8(Sufijo(tipoVista)));
  auto* raiz = new QVBoxLayout(this);
  auto* rejilla = new QGridLayout;
  raiz->addLayout(rejilla);
  LDesde = Etiqueta(this, "LDesde", QStringLiteral("Desde horario nº"));
  EdDesde = Edicion(this, "EdDesde");
  Lhasta = Etiqueta(this, "Lhasta", QStringLiteral("hasta horario nº"));
  EdHasta = Edicion(this, "EdHasta");
  rejilla->addWidget(LDesde, 0, 0);
  rejilla->addWidget(EdDesde, 0, 1);
  rejilla->addWidget(Lhasta, 0, 2);
  rejilla->addWidget(EdHasta, 0, 3);
  LAbrev = Etiqueta(this, "LAbrev", QStringLiteral("Solo los siguientes horarios (abreviaturas separadas por comas)"));
  EdAbrevHorarios = Edicion(this, "EdAbrevHorarios");
  raiz->addWidget(LAbrev);
  raiz->addWidget(EdAbrevHorarios);
  auto* filaDepart = new QHBoxLayout;
  raiz->addLayout(filaDepart);
  LDepart = Etiqueta(this, "LDepart", QStringLiteral("Departamento:"));
  EdDepart = new QComboBox(this);
  EdDepart->setObjectName(QStringLiteral("EdDepart"));
  // The department list is filled only when a data module exists and its department table is open,
  // one item per record in record order, trimmed. A table without a DEP field leaves the list
  // empty.
  if (auto* dm = database::ModuloDatos; dm && dm->TablaDepart.isOpen()) {
    platform::DbfCursor& t = dm->TablaDepart;
    const int campo = t.fieldIndex("DEP");
    if (campo >= 0)
      for (uint32_t fila = 0; fila < static_cast<uint32_t>(t.recordCount()); ++fila)
        EdDepart->addItem(QString::fromStdString(platform::cp1252ToUtf8(t.textAt(fila, campo))).trimmed());
  }
  filaDepart->addWidget(LDepart);
  filaDepart->addWidget(EdDepart, 1);
  // The department choice is shown only for the two teacher kinds.
  const bool profesores = tipoVista == VistaProfe || tipoVista == VistaProfes;
  LDepart->setVisible(profesores);
  EdDepart->setVisible(profesores);
  CBHorActual = Casilla(this, "CBHorActual", QStringLiteral("Solo horario actual"));
  CBIdent = Casilla(this, "CBIdent", QStringLiteral("Incluir identificador de cada horario"));
  CBDias = Casilla(this, "CBDias", QStringLiteral("Poner encabezamiento de días"));
  CBHoras = Casilla(this, "CBHoras", QStringLiteral("Poner encabezamiento de horas"));
  CBMarcas = Casilla(this, "CBMarcas",
                     QStringLiteral("Añadir marcas de principio y fin de horario (para macro Mirtex)"));
  for (QCheckBox* c : {CBHorActual, CBIdent, CBDias, CBHoras, CBMarcas}) raiz->addWidget(c);
  LTexto = Etiqueta(this, "LTexto",
                    QStringLiteral("Se copiarán los horarios en el portapapeles de Windows. Para convertir en tabla, "
                                   "pegar en un documento.        Las celdas se separan mediante tabuladores."));
  LTexto->setWordWrap(true);
  LTexto->setFrameShape(QFrame::Panel);
  LTexto->setFrameShadow(QFrame::Sunken);
  raiz->addWidget(LTexto);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  botones->addStretch();
  BOK = new QPushButton(QStringLiteral("&OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BOK->setDefault(true);
  BCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  BCancelar->setObjectName(QStringLiteral("BCancelar"));
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // clicked fires only on user clicks, not on setChecked, so this default check, and the
  // unchecking in PedirOpciones, leave the other boxes as they are.
  CBMarcas->setChecked(true);
  connect(CBMarcas, &QCheckBox::clicked, this, &TFormSelecClip::CBMarcasClick);
}

void TFormSelecClip::CBMarcasClick() {
  // Unchecking the markers changes nothing else.
  if (!CBMarcas->isChecked()) return;
  for (QCheckBox* c : {CBIdent, CBDias, CBHoras}) c->setChecked(false);
}

TOpcionesPortapapeles TFormSelecClip::Opciones() const {
  TOpcionesPortapapeles o;
  // Empty or non-numeric range fields give 0.
  o.desde = Numero(EdDesde);
  o.hasta = Numero(EdHasta);
  // Abbreviations go back to code page 1252 so they compare with the tables' own text.
  o.abreviaturas = platform::utf8ToCp1252(EdAbrevHorarios->text().toStdString());
  o.soloActual = CBHorActual->isChecked();
  o.identificador = CBIdent->isChecked();
  o.dias = CBDias->isChecked();
  o.horas = CBHoras->isChecked();
  o.marcas = CBMarcas->isChecked();
  return o;
}

std::vector<int> IdsEnOrdenRejilla(int clase) {
  std::vector<int> ids;
  auto* dm = database::ModuloDatos;
  // Class 1 is teachers, 2 groups, anything else rooms, as in TablaDeClase.
  platform::DbfCursor* modulo =
      !dm ? nullptr : clase == 1 ? &dm->TablaProf : clase == 2 ? &dm->TablaGrup : &dm->TablaAula;
  if (modulo) {
    try {
      // A table object of its own: the grid's rows stay where they are.
      platform::DbfCursor t(dm->Database, modulo->tableName());
      t.open();
      // The grid's current index gives the order when its table is open; otherwise the index named
      // "N" is used.
      t.setIndexName(modulo->isOpen() ? modulo->indexName() : "N");
      const int id = t.fieldIndex("ID");
      if (id >= 0) {
        for (t.first(); !t.eof(); t.next()) ids.push_back(t.asInt(id));
        return ids;
      }
    } catch (const platform::DbfError&) {
    }
    // An error partway through the walk can leave some ids behind; they are dropped so the
    // fallback list isn't appended to a partial one.
    ids.clear();
  }
  // Fallback: every entity in memory by position, 0 to count − 1.
  for (int e = 0; e < CuentaDeTabla(TablaDeClase(clase)); ++e) ids.push_back(e);
  return ids;
}

void CopiarHorariosPortapapeles(TMarcoSoluc& vista) { Copiar(vista, false); }
void CopiarCuadroPortapapeles(TMarcoSoluc& vista) { Copiar(vista, true); }

void CopiarPortapapeles(TMarcoSoluc& vista) {
  // The two checks are independent; a kind that is neither single nor all copies nothing.
  if (VistaIndividual(vista.TipoVista)) CopiarHorariosPortapapeles(vista);
  if (VistaTodas(vista.TipoVista)) CopiarCuadroPortapapeles(vista);
}

}  // namespace views
