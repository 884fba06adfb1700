/*
 * Builds the dialog for the words printed on timetables. It has four title-word boxes, a
 * one-column table of the seven weekday names, the period tables of frames 0 and 1, and the
 * cell-code table of frame 0. The constructor lays the widgets out and then calls FormCreate,
 * which loads the current words and weekday names and fills the three period tables, whose cell
 * edits go straight into the records. Editing a weekday name copies all seven names back into
 * NombresDias and retitles the code table's columns. OK truncates the four words into their
 * buffers, writes them with the weekday names to section Otros of the language file in one call,
 * and closes with ResultadoOK.
 */
#include "shell/print_texts_form.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <cstring>

#include "model/time_grid.h"
#include "platform/core/ini_file.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/day_names.h"
#include "services/translation.h"
#include "shell/core/general_parameters.h"
#include "shell/period_tables.h"

namespace shell {

namespace {

// Keys of the weekday names in section Otros, Monday first; BOKClick pairs ClavesDias[d] with
// NombresDias[d], so the order must match the rows of OvcTableDias.
const char* const ClavesDias[7] = {"SLunes", "SMartes", "SMiercoles", "SJueves", "SViernes", "SSabado", "SDomingo"};

QLabel* Etiqueta(QWidget* owner, const char* nombre, const QString& texto) {
  auto* l = new QLabel(texto, owner);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

QLineEdit* Palabra(QWidget* owner, const char* nombre) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QString::fromLatin1(nombre));
  // LongPalabra - 1 leaves the last byte of each word buffer for the terminating zero that Guardar
  // keeps.
  e->setMaxLength(LongPalabra - 1);
  e->setMinimumWidth(170);  // twenty characters show whole
  return e;
}

// The first 20 characters of a word box into its buffer.
void Guardar(char (&destino)[LongPalabra], const QLineEdit* origen) {
  std::string texto = platform::toCp1252(origen->text());
  // The cut is made after conversion, in bytes, so at most LongPalabra - 1 bytes are copied and
  // the last byte of the buffer stays zero.
  texto.resize(std::min<size_t>(texto.size(), LongPalabra - 1));
  // Zeroing the whole buffer first clears the tail of a longer word stored before.
  std::memset(destino, 0, LongPalabra);
  std::memcpy(destino, texto.data(), texto.size());
}

}  // namespace

TFormCambioIdioma::TFormCambioIdioma(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormCambioIdioma"));
  // Titled by the command that opens it: the language dialog is "Cambio de
  // idioma".
  setWindowTitle(QStringLiteral("Cambio de textos en impresión de horarios"));
  auto* grid = new QGridLayout(this);
  auto* palabras = new QGridLayout;
  EdHorario = Palabra(this, "EdHorario");
  EdProf = Palabra(this, "EdProf");
  EdGrup = Palabra(this, "EdGrup");
  EdAula = Palabra(this, "EdAula");
  palabras->addWidget(Etiqueta(this, "LHorario", QStringLiteral("Horario:")), 0, 0);
  palabras->addWidget(EdHorario, 0, 1);
  palabras->addWidget(Etiqueta(this, "LProfesor", QStringLiteral("Profesor:")), 1, 0);
  palabras->addWidget(EdProf, 1, 1);
  palabras->addWidget(Etiqueta(this, "LGrupo", QStringLiteral("Grupo:")), 2, 0);
  palabras->addWidget(EdGrup, 2, 1);
  palabras->addWidget(Etiqueta(this, "LAula", QStringLiteral("Aula:")), 3, 0);
  palabras->addWidget(EdAula, 3, 1);
  palabras->addWidget(Etiqueta(this, "LDIAS", QStringLiteral("DIAS")), 4, 0, 1, 2);
  // Seven rows of one column, row d holding NombresDias[d]; rows of 22 pixels and a minimum height
  // of 7 * 22 + 30 = 184 leave room for all seven rows and the header.
  OvcTableDias = new QTableWidget(7, 1, this);
  OvcTableDias->setObjectName(QStringLiteral("OvcTableDias"));
  OvcTableDias->setHorizontalHeaderLabels({QStringLiteral("Texto")});
  OvcTableDias->horizontalHeader()->setStretchLastSection(true);
  OvcTableDias->verticalHeader()->setDefaultSectionSize(22);
  OvcTableDias->setMinimumHeight(7 * 22 + 30);
  palabras->addWidget(OvcTableDias, 5, 0, 1, 2);
  palabras->setRowStretch(6, 1);
  grid->addLayout(palabras, 0, 0, 2, 1);

  grid->addWidget(Etiqueta(this, "LHORAS", QStringLiteral("HORAS")), 0, 1);
  // The same heading twice, one above each period table (frames 0 and 1).
  grid->addWidget(Etiqueta(this, "Label1", QStringLiteral("HORAS")), 0, 2);
  OvcTableHoras = CrearTablaFranjas(this, QStringLiteral("OvcTableHoras"));
  OvcTableHoras2 = CrearTablaFranjas(this, QStringLiteral("OvcTableHoras2"));
  const QStringList columnas = {QStringLiteral("Texto"), QStringLiteral("Hora (hh:mm)"),
                                QStringLiteral("Duración (mmm)")};
  OvcTableHoras->setHorizontalHeaderLabels(columnas);
  OvcTableHoras2->setHorizontalHeaderLabels(columnas);
  OvcTableHoras->setMinimumSize(330, 300);
  OvcTableHoras2->setMinimumSize(330, 300);
  grid->addWidget(OvcTableHoras, 1, 1);
  grid->addWidget(OvcTableHoras2, 1, 2);
  OvcTableDiasHoras = CrearTablaCodigos(this, QStringLiteral("OvcTableDiasHoras"));
  OvcTableDiasHoras->setMinimumSize(620, 220);
  grid->addWidget(OvcTableDiasHoras, 2, 0, 1, 3);
  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  grid->addWidget(BOK, 3, 2, Qt::AlignRight);
  connect(BOK, &QPushButton::clicked, this, &TFormCambioIdioma::BOKClick);
  // itemChanged fires on every cell change, including the fills done in code, which is why
  // FormCreate blocks this table's signals while filling it.
  connect(OvcTableDias, &QTableWidget::itemChanged, this, &TFormCambioIdioma::OvcTableDiasDoneEdit);
  FormCreate();
}

void TFormCambioIdioma::FormCreate() {
  CargarTitulosHorario();
  EdHorario->setText(platform::fromCp1252Buffer(TextoHorario));
  EdProf->setText(platform::fromCp1252Buffer(TextoProfesor));
  EdGrup->setText(platform::fromCp1252Buffer(TextoGrupo));
  EdAula->setText(platform::fromCp1252Buffer(TextoAula));
  CargarNombresDias();
  {
    // Without the blocker each setItem would run OvcTableDiasDoneEdit, rewriting NombresDias and
    // the code-table headers seven times.
    const QSignalBlocker bloqueo(OvcTableDias);
    for (int d = 0; d < 7; ++d) {
      auto* item = new QTableWidgetItem(platform::fromCp1252Buffer(NombresDias[d]));
      OvcTableDias->setItem(d, 0, item);
    }
  }
  // Heads the seven columns of the code table with the names just loaded.
  MostrarNombresDias();
  // Every slot of the day; second halves only in half-hour mode.
  LlenarTablaFranjas(OvcTableHoras, 0, model::FranjasPorMarco);
  // Frame 1 fills the second period table; the cell codes are shown only for frame 0.
  LlenarTablaFranjas(OvcTableHoras2, 1, model::FranjasPorMarco);
  LlenarTablaCodigos(OvcTableDiasHoras, 0, model::FranjasPorMarco);
}

void TFormCambioIdioma::MostrarNombresDias() {
  QStringList dias;
  for (const auto& d : NombresDias) dias << platform::fromCp1252Buffer(d);
  OvcTableDiasHoras->setHorizontalHeaderLabels(dias);
}

// Rereads all seven rows, not only the edited one; a row without an item is skipped and its
// NombresDias entry kept.
void TFormCambioIdioma::OvcTableDiasDoneEdit() {
  for (int d = 0; d < 7; ++d) {
    const QTableWidgetItem* item = OvcTableDias->item(d, 0);
    if (!item) continue;
    std::string texto = platform::toCp1252(item->text());
    texto.resize(std::min<size_t>(texto.size(), LongPalabra - 1));
    std::memset(NombresDias[d], 0, LongPalabra);
    std::memcpy(NombresDias[d], texto.data(), texto.size());
  }
  MostrarNombresDias();
}

void TFormCambioIdioma::BOKClick() {
  Guardar(TextoHorario, EdHorario);
  Guardar(TextoProfesor, EdProf);
  Guardar(TextoGrupo, EdGrup);
  Guardar(TextoAula, EdAula);
  // With no language file the words are kept only in memory and the dialog still closes with OK.
  if (platform::IniFile* ini = ArchivoIdioma()) {
    // The four words and the weekday names in one rewrite of the file.
    std::vector<std::pair<std::string, std::string>> textos = {
        {"SHorario", TextoHorario}, {"SProfe", TextoProfesor}, {"SGrupo", TextoGrupo}, {"SAula", TextoAula}};
    for (int d = 0; d < 7; ++d) textos.emplace_back(ClavesDias[d], NombresDias[d]);
    // A failed write is reported, but the dialog still closes with OK.
    if (!ini->writeStrings("Otros", textos)) AvisarTextosNoGuardados(*ini);
  }
  done(ResultadoOK);
}

}  // namespace shell
