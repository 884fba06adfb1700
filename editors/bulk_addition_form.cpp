/*
 * Dialogs for adding teachers or rooms in bulk. TFormAnadirRecursos builds the layout and copies
 * the working table into a work table. The user can then add numbered blocks or type rows one by
 * one. On OK, ConfirmarAltas writes the work table back and the working table is refreshed. Each
 * subclass supplies its block fields, grid columns and new-row values through virtual hooks, which
 * Construir and the new-row handler call. The teacher dialog also adds a department that is typed
 * but not yet known. AnadirDesdeMarco picks the dialog by a type letter and frees it after the
 * modal run.
 */
#include "editors/bulk_addition_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "database/data_mod.h"
#include "editors/form_widgets.h"
#include "editors/group_form.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "platform/dbf_item_model.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/main_window.h"

namespace editors {

using namespace piezas;
using platform::DbfCursor;

namespace {

// The module is dereferenced without a check. AnadirDesdeMarco returns before building any dialog
// when DataMod is null.
database::TDataMod& Modulo() { return *database::DataMod; }

}  // namespace

// ---------------------------------------------------------------------------
// Common part

TFormAnadirRecursos::TFormAnadirRecursos(QWidget* dueno, const TVarianteAltas& variante, DbfCursor& tabla,
                                         DbfCursor& temp)
    : QDialog(dueno), variante_(variante), tabla_(tabla), temp_(temp) {}

// However the dialog closes, a pending edit of the work table is posted when it holds changes. It
// is cancelled when it holds none or its post fails, so the table is left out of insert and edit
// state.
TFormAnadirRecursos::~TFormAnadirRecursos() {
  // The work table keeps its rows until the next opening, in abbreviation
  // order again.
  if (temp_.isOpen() && temp_.state() != platform::DbfState::Browse && (!temp_.modified() || !temp_.post()))
    temp_.cancel();
  if (temp_.isOpen()) temp_.setIndexName("ABREV");
  // The handler captures this. Left in place, the next new row of the work table would call into a
  // destroyed dialog.
  temp_.onNewRecord = nullptr;
}

// Construir is called from each subclass constructor rather than from the base one, because it
// calls the virtual hooks (AnadirCamposBloque, ColumnasGrid, AntesDeCopiar). Inside the base
// constructor those would still be pure virtual.
void TFormAnadirRecursos::Construir(const char* caption, const char* etiquetaNumero, const char* numero,
                                    const char* explicacion, const char* grid, const char* prefijoAbrev,
                                    const char* prefijoNombre) {
  setWindowTitle(QString::fromUtf8(caption));
  auto* v = new QVBoxLayout(this);
  auto* h = new QHBoxLayout;
  v->addLayout(h, 1);

  // The block scheme, on the left.
  auto* izquierda = new QVBoxLayout;
  auto* campos = new QFormLayout;
  EdNumProf = Nombrado(new QSpinBox(this), "EdNumProf");
  // A block has 1 to 99 rows, 5 by default.
  EdNumProf->setRange(1, 99);
  EdNumProf->setValue(5);
  campos->addRow(Etiqueta(this, etiquetaNumero, numero), EdNumProf);
  AnadirCamposBloque(campos);
  EdAbrevEmpieza = Nombrado(new QLineEdit(this), "EdAbrevEmpieza");
  // Two digits must still fit the abbreviation's ten characters.
  EdAbrevEmpieza->setMaxLength(8);
  EdAbrevEmpieza->setText(QString::fromUtf8(prefijoAbrev));
  campos->addRow(Etiqueta(this, "LAbrevEmpieza", "Abreviatura empieza con:"), EdAbrevEmpieza);
  EdNombreEmpieza = Nombrado(new QLineEdit(this), "EdNombreEmpieza");
  EdNombreEmpieza->setText(QString::fromUtf8(prefijoNombre));
  campos->addRow(Etiqueta(this, "LNombreEmpieza", "Nombre empieza con:"), EdNombreEmpieza);
  izquierda->addLayout(campos);
  BAnadirBloque = Boton(this, "BAnadirBloque", "Añadir este bloque");
  izquierda->addWidget(BAnadirBloque, 0, Qt::AlignRight);
  QLabel* texto = Etiqueta(this, "LExplicacion", explicacion);
  texto->setWordWrap(true);
  texto->setMaximumWidth(330);
  izquierda->addWidget(texto);
  izquierda->addStretch(1);
  h->addLayout(izquierda);

  // Opening: the working table copied into the work table, and nothing
  // else changed (a teacher without a name is a teacher all the same).
  if (!tabla_.isOpen()) tabla_.open();
  // The hook runs before the copy. For teachers it registers the department box's text once, since
  // the data source that does so on every post is connected only after Construir.
  AntesDeCopiar();
  CopiarATemporal(tabla_, temp_, variante_);
  // While the dialog is open its rows stay where they stand (the copied
  // ones in abbreviation order, then those added): a row whose abbreviation
  // is being typed does not move away from the cursor. They are written in
  // abbreviation order at OK.
  temp_.setIndexName("");
  // A row the user adds by hand ("+", Insert, Down on the last row) starts
  // as a block row does: a free grid and the block's values (a teacher's
  // daily limits and department, a room's building and capacity). Without
  // them a teacher would have a maximum of 0 hours a day and could never be
  // placed.
  temp_.onNewRecord = [this](DbfCursor& fila) {
    RejillaLibre(fila);
    ValoresBloque(fila);
  };

  // The work table, on the right.
  auto* derecha = new QVBoxLayout;
  // The item model, grid and navigator all work on the work table, never on the working table.
  // ColumnasGrid and the room titles rely on modelo_ being set here.
  modelo_ = new platform::DbfItemModel(&temp_, this);
  Grid = Nombrado(new platform::DbGrid(this), grid);
  Grid->setDataModel(modelo_);
  ColumnasGrid();
  derecha->addWidget(Grid, 1);
  Navegador = Nombrado(new platform::DbNavigator(this), "wwDBNavigator1");
  Navegador->setTable(&temp_);
  for (auto b : {platform::DbNavigator::PriorPage, platform::DbNavigator::NextPage})
    Navegador->setButtonVisible(b, false);
  derecha->addWidget(Navegador);
  EntrarEnFilaNueva(Navegador, Grid, "ABREV");
  h->addLayout(derecha, 1);

  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  BOK = Boton(this, "BOK", "&OK");
  BCancelar = Boton(this, "BCancelar", "&Cancelar");
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  v->addLayout(botones);
  connect(BAnadirBloque, &QPushButton::clicked, this, &TFormAnadirRecursos::BAnadirBloqueClick);
  connect(BOK, &QPushButton::clicked, this, &TFormAnadirRecursos::BOKClick);
  // Cancel only rejects. The destructor then settles the work table's pending edit, and nothing is
  // written to the working table.
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(980, 520);
}

void TFormAnadirRecursos::BAnadirBloqueClick() {
  const int cuantos = EdNumProf->value();
  if (cuantos < 1) return;
  // AnadirBloque returns the number of rows it added. When it adds fewer than asked, the prefix
  // ran out of free abbreviations. For example, asking for 5 with only 3 free reports 3.
  const int anadidas =
      AnadirBloque(Modulo().Database, temp_, variante_, cuantos, platform::toCp1252(EdAbrevEmpieza->text()),
                   platform::toCp1252(EdNombreEmpieza->text()));
  if (anadidas < cuantos) {
    const char* defecto = "Solo se han añadido %d filas: no hay más abreviaturas libres con ese comienzo.";
    shell::MostrarAtencion(shell::FormatearTexto(shell::TraducirTexto("SBloqueIncompleto", defecto), defecto,
                                                 {static_cast<long long>(anadidas)}));
  }
}

void TFormAnadirRecursos::BOKClick() {
  // An edit still open in a grid cell is pushed into its row before the row is posted.
  platform::commitOpenEditors(this);
  if (temp_.isOpen() && temp_.state() != platform::DbfState::Browse && (!temp_.modified() || !temp_.post()))
    temp_.cancel();
  // The abbreviation index is restored before writing, so rows are written in abbreviation order
  // and not in the order they were added.
  temp_.setIndexName("ABREV");
  const TResultadoAltas r = ConfirmarAltas(Modulo().Database, temp_, variante_);
  // The working table is reread so that the rows just written show in it.
  if (tabla_.isOpen()) tabla_.refresh();
  if (!r.noAnadidas.empty()) {
    // The table is full: say which rows stayed out (the others and every
    // change of an existing row are written).
    std::string lista;
    // The rows left out are joined with commas: {"Pr07", "Pr08"} gives "Pr07, Pr08".
    for (const std::string& a : r.noAnadidas) lista += (lista.empty() ? "" : ", ") + a;
    const char* defecto = "La tabla está llena (%d como máximo). No se han añadido: %s";
    shell::MostrarAtencion(shell::FormatearTexto(shell::TraducirTexto("SAltasNoAnadidas", defecto), defecto,
                                                 {static_cast<long long>(variante_.capacidad), lista}));
  }
  // The dialog is accepted even when rows were left out, because the other rows have already been
  // written.
  accept();
}

// ---------------------------------------------------------------------------
// Teachers

TFormAnadirProfes::TFormAnadirProfes(QWidget* dueno)
    : TFormAnadirRecursos(dueno, VarianteProfesores(), Modulo().TablaProf, Modulo().TablaProfTemp) {
  setObjectName(QStringLiteral("FormAnadirProfes"));
  // F1 opens the teachers' section, which explains the dialog.
  platform::setHelpContext(this, 1033);
  // The translation comes in the table's code page and is converted to UTF-8, because Construir
  // reads its texts with fromUtf8.
  const std::string profesor = shell::TraducirTexto("SProfe", "Profesor");
  Construir("Añadir profesores", "LNumProf", "Número de profesores:",
            "Se pueden añadir bloques de profesores utilizando el esquema de la izquierda o escribir los profesores "
            "uno a uno.",
            "DBGridProfes", "Pr", platform::cp1252ToUtf8(profesor).c_str());
  // The data source is created after Construir, so the rows copied in do not fire updateData.
  // AntesDeCopiar covers them instead.
  DataSourceProfTemp = new platform::DbDataSource(&temp_, this);
  connect(DataSourceProfTemp, &platform::DbDataSource::updateData, this,
          &TFormAnadirProfes::DataSourceProfTempUpdateData);
}

void TFormAnadirProfes::AnadirCamposBloque(QFormLayout* campos) {
  database::TDataMod& m = Modulo();
  // The department table is opened so that the lookup has rows to list.
  if (!m.TablaDepart.isOpen()) m.TablaDepart.open();
  wwDBLookupDepart = Nombrado(new platform::DbLookup(this), "wwDBLookupDepart");
  wwDBLookupDepart->setTable(&m.TablaDepart);
  wwDBLookupDepart->setLookupField("DEP");
  wwDBLookupDepart->setDisplayFields({"DEP"});
  wwDBLookupDepartProf = Nombrado(new platform::DbLookupCombo(this), "wwDBLookupDepartProf");
  wwDBLookupDepartProf->setLookup(wwDBLookupDepart);
  wwDBLookupDepartProf->setMaxLength(40);
  campos->addRow(Etiqueta(this, "LDepart", "Departamento:"), wwDBLookupDepartProf);
  connect(wwDBLookupDepartProf->lineEdit(), &QLineEdit::textChanged, this,
          &TFormAnadirProfes::wwDBLookupDepartProfChange);
}

void TFormAnadirProfes::ColumnasGrid() {
  Grid->setColumns({{"ABREV", 8, QStringLiteral("Abrev.")},
                    {"NOMBRE", 24, QStringLiteral("Nombre")},
                    {"DEPART", 16, QStringLiteral("Departamento")},
                    {"MAXHDIA", 8, QString::fromUtf8("Max~Horas Día")},
                    {"MINHDIA", 8, QString::fromUtf8("Min~Horas Día")}});
  // The grid's DEPART column is edited through the same department lookup as the block box.
  Grid->setLookupEditor("DEPART", wwDBLookupDepart);
}

// Typing a department resets both prefixes. "Matemáticas" gives the abbreviation prefix "Ma" and
// the name prefix "Profesor Matemáticas" in the current translation.
void TFormAnadirProfes::wwDBLookupDepartProfChange() {
  const QString departamento = wwDBLookupDepartProf->text();
  EdAbrevEmpieza->setText(departamento.left(2));
  EdNombreEmpieza->setText(Texto("SProfe", "Profesor") + QLatin1Char(' ') + departamento);
}

void TFormAnadirProfes::ValoresBloque(DbfCursor& fila) {
  fila.setText("DEPART", platform::toCp1252(wwDBLookupDepartProf->text()));
  // Block rows take the model's daily hour limits, so that each new teacher can be placed.
  fila.setInt("MAXHDIA", model::MaxHorasDia);
  fila.setInt("MINHDIA", model::MinHorasDia);
}

void TFormAnadirProfes::AntesDeCopiar() {
  // The rows copied in are posted with the department box still empty:
  // the rule of every post runs for them once.
  if (tabla_.recordCount() > 0) DataSourceProfTempUpdateData();
}

void TFormAnadirProfes::DataSourceProfTempUpdateData() {
  // Before AnadirCamposBloque has made the box, the department text is empty.
  const std::string dep = wwDBLookupDepartProf ? platform::toCp1252(wwDBLookupDepartProf->text()) : std::string();
  database::TDataMod& m = Modulo();
  // A separate cursor on the department table is used, so the position of the lookup's own table
  // is not moved. That table is refreshed at the end.
  DbfCursor departamentos(m.Database, m.TablaDepart.tableName());
  departamentos.open();
  const int f = departamentos.fieldIndexChecked("DEP");
  for (uint32_t fila : departamentos.visibleRows())
    if (departamentos.textAt(fila, f) == dep.substr(0, departamentos.fieldDef(f).width)) return;
  departamentos.append();
  departamentos.setText("DEP", dep);
  departamentos.post();
  departamentos.close();
  if (m.TablaDepart.isOpen()) m.TablaDepart.refresh();
}

// ---------------------------------------------------------------------------
// Rooms

TFormAnadirAulas::TFormAnadirAulas(QWidget* dueno)
    : TFormAnadirRecursos(dueno, VarianteAulas(), Modulo().TablaAula, Modulo().TablaAulaTemp) {
  setObjectName(QStringLiteral("FormAnadirAulas"));
  platform::setHelpContext(this, 1035);
  const std::string aula = shell::TraducirTexto("SAula", "Aula");
  Construir("Añadir aulas", "LNumAulas", "Número de aulas:",
            "Se pueden añadir bloques de aulas utilizando el esquema de la izquierda o escribir las aulas una a una.",
            "DBGridAulas", "Au", platform::cp1252ToUtf8(aula).c_str());
  // The titles are set after Construir, because modelo_ is created there.
  TraducirTextos();
}

void TFormAnadirAulas::AnadirCamposBloque(QFormLayout* campos) {
  EdEdificio = Nombrado(new QLineEdit(this), "EdEdificio");
  campos->addRow(Etiqueta(this, "LEdificio", "Edificio:"), EdEdificio);
  EdMaxAlumAula = Nombrado(new QSpinBox(this), "EdMaxAlumAula");
  // Room capacity ranges from 0 to 500, 40 by default.
  EdMaxAlumAula->setRange(0, 500);
  EdMaxAlumAula->setValue(40);
  campos->addRow(Etiqueta(this, "LMaxAlumAula", "Máximo de alumnos por aula: "), EdMaxAlumAula);
}

void TFormAnadirAulas::ColumnasGrid() {
  // Only the widths are given here. TraducirTextos sets the titles on the model.
  Grid->setColumns({{"ABREV", 8}, {"NOMBRE", 30}, {"MAXALUM", 6}, {"EDIFICIO", 5}});
}

void TFormAnadirAulas::TraducirTextos() {
  modelo_->setFieldTitle("ABREV", Texto("SAbrev", "Abrev"));
  modelo_->setFieldTitle("NOMBRE", Texto("SNombre", "Nombre"));
  modelo_->setFieldTitle("MAXALUM", Texto("SNalum", "Nº~Alum"));
  modelo_->setFieldTitle("EDIFICIO", Texto("SEdif", "Edif"));
}

void TFormAnadirAulas::ValoresBloque(DbfCursor& fila) {
  // Only the first character of the building is kept: "Norte" gives "N".
  fila.setText("EDIFICIO", platform::toCp1252(EdEdificio->text().left(1)));
  fila.setInt("MAXALUM", EdMaxAlumAula->value());
}

// ---------------------------------------------------------------------------
// The frame's buttons

void AnadirDesdeMarco(QWidget* marco, char tipo) {
  if (!database::DataMod) return;
  // The unique_ptr frees the dialog on return, which runs the destructor that settles the work
  // table.
  std::unique_ptr<QDialog> dialogo;
  if (tipo == 'P')
    dialogo = std::make_unique<TFormAnadirProfes>(marco);
  else if (tipo == 'A')
    dialogo = std::make_unique<TFormAnadirAulas>(marco);
  else if (tipo == 'G')
    dialogo = std::make_unique<TFormAnadirGrupo>(marco);
  else
    return;
  shell::TVentanaPrincipal::TraducirFormulario(dialogo.get());
  platform::execModal(*dialogo);
}

}  // namespace editors
