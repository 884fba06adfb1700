/*
 * Runs the language dialog. It lists the .IDI files of the start folder so the user can switch the
 * program's language, and it shows one section of the current language file as key and text rows
 * to edit. Edits reach the file only through AplicarIdioma, which runs before a change of section
 * or language and on Salir, so a section's rows are written before they are replaced.
 * AplicarIdioma then translates this dialog, the main window and the open data and solution frames
 * again. The llenando_ flag keeps the combos' handlers quiet while the code fills them.
 */
#include "app/language_form.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "app/main_form.h"
#include "dataentry/data_frame.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/message_formats.h"
#include "services/translation.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"
#include "views/solution_view.h"

namespace shell {

// RutaIdioma is set again on each opening and each language change. SeccionIdioma keeps the last
// section shown, and AplicarIdioma writes only while it is non-empty.
std::string RutaIdioma;
std::string SeccionIdioma;

namespace {

QLabel* Etiqueta(QWidget* owner, const char* nombre, const QString& texto) {
  auto* l = new QLabel(texto, owner);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

// A message with placeholders keeps those of its built-in text: a text
// that the program would not use is refused here, with the reason, and the
// file keeps what it had.
bool MarcadoresAdmitidos(const std::string& seccion, const std::string& clave, const std::string& texto) {
  // Only the OTROS section, compared upper-cased in cp1252, holds messages with placeholders. Any
  // other section passes, and so does a key with no built-in format.
  if (platform::cp1252ToUpper(seccion) != "OTROS") return true;
  const char* original = FormatoMensaje(clave);
  if (!original || TraduccionAdmitida(texto, original)) return true;
  const char* defecto =
      "El texto de %s no se ha guardado: debe llevar los marcadores del original (%s), en el mismo orden y sin "
      "anchos ni precisiones mayores.";
  MostrarAtencion(FormatearTexto(TraducirTexto("SMarcadoresTraduccion", defecto), defecto,
                                 {clave, platform::utf8ToCp1252(original)}));
  // false leaves this key out of the rewrite: the file keeps its old text while the row still
  // shows the refused one.
  return false;
}

}  // namespace

TFormCambioIdioma2::TFormCambioIdioma2(TMainForm* ventana, QWidget* owner) : QDialog(owner), ventana_(ventana) {
  setObjectName(QStringLiteral("FormCambioIdioma2"));
  setWindowTitle(QStringLiteral("Cambio de idioma"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(Etiqueta(this, "LIdiomaActual", QStringLiteral("Idioma actual: ")), 0, 0);
  labIdioma = Etiqueta(this, "labIdioma", QString());
  grid->addWidget(labIdioma, 0, 1);
  grid->addWidget(
      Etiqueta(this, "LParaCambiar", QStringLiteral("Para cambiar a otro idioma, despliege la siguiente lista:")), 1,
      0);
  ComboBoxIdiomas = new QComboBox(this);
  ComboBoxIdiomas->setObjectName(QStringLiteral("ComboBoxIdiomas"));
  grid->addWidget(ComboBoxIdiomas, 1, 1);
  grid->addWidget(Etiqueta(this, "LSelecSeccion",
                           QStringLiteral("Seleccione la seccion (pantalla) cuyos textos quiere cambiar:")),
                  2, 0);
  ComboBoxSecciones = new QComboBox(this);
  ComboBoxSecciones->setObjectName(QStringLiteral("ComboBoxSecciones"));
  ComboBoxSecciones->setEditable(true);
  grid->addWidget(ComboBoxSecciones, 2, 1);
  ValueListEditor1 = new QTableWidget(0, 2, this);
  ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
  ValueListEditor1->setColumnWidth(0, 160);
  ValueListEditor1->setColumnWidth(1, 496);
  ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
  ValueListEditor1->verticalHeader()->hide();
  ValueListEditor1->setMinimumSize(680, 360);
  grid->addWidget(ValueListEditor1, 3, 0, 1, 3);
  BRecuperar = new QPushButton(QStringLiteral("&Recuperar línea"), this);
  BRecuperar->setObjectName(QStringLiteral("BRecuperar"));
  BSalir = new QPushButton(QStringLiteral("&Salir"), this);
  BSalir->setObjectName(QStringLiteral("BSalir"));
  grid->addWidget(BRecuperar, 4, 1, Qt::AlignRight);
  grid->addWidget(BSalir, 4, 2);
  grid->setColumnStretch(1, 1);
  // The combos' signals are connected only after FormCreate, so its first fill runs no handler.
  TitulosEditor();
  connect(BSalir, &QPushButton::clicked, this, &TFormCambioIdioma2::BSalirClick);
  connect(BRecuperar, &QPushButton::clicked, this, &TFormCambioIdioma2::BRecuperarClick);
  FormCreate();
  // Changes the code makes while llenando_ is set are ignored. Only the user's choices write and
  // reload.
  connect(ComboBoxSecciones, &QComboBox::currentTextChanged, this, [this] {
    if (!llenando_) ComboBoxSeccionesChange();
  });
  connect(ComboBoxIdiomas, &QComboBox::currentTextChanged, this, [this] {
    if (!llenando_) ComboBoxIdiomasChange();
  });
}

void TFormCambioIdioma2::TitulosEditor() {
  ValueListEditor1->setHorizontalHeaderLabels({platform::fromCp1252(TraducirTexto("SElemento", "Elemento")),
                                               platform::fromCp1252(TraducirTexto("STexto", "Texto"))});
}

void TFormCambioIdioma2::LlenarSecciones() {
  llenando_ = true;
  ComboBoxSecciones->clear();
  for (const std::string& s : platform::IniFile(RutaIdioma).readSections())
    ComboBoxSecciones->addItem(platform::fromCp1252(s));
  // No section is selected after a fill, so the table stays empty until one is picked. The edit
  // text is cleared because the combo is editable.
  ComboBoxSecciones->setCurrentIndex(-1);
  ComboBoxSecciones->setEditText(QString());
  llenando_ = false;
}

void TFormCambioIdioma2::FormCreate() {
  RutaIdioma = RutaArchivoIdioma(".IDI");
  LlenarSecciones();
  // Every language file of the start folder, as the folder lists them.
  llenando_ = true;
  const QDir carpeta(QString::fromStdString(platform::startFolder()));
  for (const QString& archivo :
       carpeta.entryList({QStringLiteral("*.IDI")}, QDir::Files, QDir::Unsorted)) {
    // Each name is lower-cased and loses its four-character extension, so CASTELLANO.IDI shows as
    // castellano.
    ComboBoxIdiomas->addItem(archivo.toLower().chopped(4));
  }
  const QString actual = platform::fromCp1252Buffer(IdiomaActual);
  labIdioma->setText(actual);
  // MatchFixedString ignores case, so "Castellano" finds "castellano". With no match the index is
  // -1 and no item is chosen.
  ComboBoxIdiomas->setCurrentIndex(ComboBoxIdiomas->findText(actual, Qt::MatchFixedString));
  llenando_ = false;
}

void TFormCambioIdioma2::ComboBoxSeccionesChange() {
  // The rows still belong to the previous section, so they are written before the table is cleared
  // and SeccionIdioma changes.
  AplicarIdioma();
  ValueListEditor1->setRowCount(0);
  SeccionIdioma = platform::toCp1252(ComboBoxSecciones->currentText());
  const platform::IniFile ini(RutaIdioma);
  const std::vector<std::string> claves = ini.readSection(SeccionIdioma);
  // There is one row for each key readSection returns. Key cells are read-only, so AplicarIdioma
  // writes back only under keys read from the file.
  ValueListEditor1->setRowCount(static_cast<int>(claves.size()));
  for (int i = 0; i < static_cast<int>(claves.size()); ++i) {
    auto* clave = new QTableWidgetItem(platform::fromCp1252(claves[i]));
    clave->setFlags(clave->flags() & ~Qt::ItemIsEditable);  // keys are fixed
    ValueListEditor1->setItem(i, 0, clave);
    ValueListEditor1->setItem(i, 1,
                              new QTableWidgetItem(platform::fromCp1252(ini.readString(SeccionIdioma, claves[i], ""))));
  }
}

void TFormCambioIdioma2::ComboBoxIdiomasChange() {
  // The order matters. The old file's edits are written first, then that file is closed, the new
  // language set, its file opened and RutaIdioma pointed at it before the sections are read again.
  // The last AplicarIdioma finds an empty table, writes nothing, and only translates the windows
  // into the new language.
  AplicarIdioma();
  CerrarArchivoIdioma();
  ValueListEditor1->setRowCount(0);
  FijarIdiomaActual(platform::toCp1252(ComboBoxIdiomas->currentText()));
  labIdioma->setText(platform::fromCp1252Buffer(IdiomaActual));
  AbrirArchivoIdioma();
  RutaIdioma = RutaArchivoIdioma(".IDI");
  TMainForm::CargarTraduccionQt();
  LlenarSecciones();
  AplicarIdioma();
}

void TFormCambioIdioma2::AplicarIdioma() {
  // The section's edits go into the file in one rewrite: all of them, or
  // (when one cannot be written) none, with the reason said. Texts equal to
  // the file's are left out, so an unchanged section writes nothing.
  if (ValueListEditor1->rowCount() > 0 && !SeccionIdioma.empty()) {
    platform::IniFile ini(RutaIdioma);
    std::vector<std::pair<std::string, std::string>> cambios;
    for (int i = 0; i < ValueListEditor1->rowCount(); ++i) {
      const QTableWidgetItem* clave = ValueListEditor1->item(i, 0);
      const QTableWidgetItem* valor = ValueListEditor1->item(i, 1);
      // A row without a key is skipped, and a missing text cell counts as an empty text.
      if (!clave || clave->text().isEmpty()) continue;
      std::string k = platform::toCp1252(clave->text());
      std::string v = platform::toCp1252(valor ? valor->text() : QString());
      // A key not yet in the file is written even when its text is empty.
      if (ini.valueExists(SeccionIdioma, k) && ini.readString(SeccionIdioma, k, "") == v) continue;
      if (!MarcadoresAdmitidos(SeccionIdioma, k, v)) continue;
      cambios.emplace_back(std::move(k), std::move(v));
    }
    // On failure, AvisarTextosNoGuardados reports from the ini object, and the rows keep the
    // user's texts.
    if (!cambios.empty() && !ini.writeStrings(SeccionIdioma, cambios)) AvisarTextosNoGuardados(ini);
  }
  TMainForm::TraducirFormulario(this);
  TitulosEditor();
  if (ventana_) {
    TMainForm::TraducirFormulario(ventana_);
    ventana_->ActualizarTitulo();
  }
  // dynamic_cast gives null for the plain placeholder panel, which then gets no translation. The
  // solution view is translated only inside this branch and only while a solution exists.
  if (auto* datos = dynamic_cast<dataentry::TMarcoDatos*>(MarcoDatos)) {
    TMainForm::TraducirFormulario(datos);
    datos->TraducirTextos();
    if (model::HaySolucion)
      if (auto* vista = dynamic_cast<views::TMarcoSoluc*>(MarcoSoluc)) {
        TMainForm::TraducirFormulario(vista);
        vista->TraducirCamposInformes();
      }
  }
  // These are reloaded on every call, even when nothing was written.
  CargarPalabrasEstandar();
  CargarTitulosHorario();
}

void TFormCambioIdioma2::BSalirClick() {
  // The busy cursor covers the last write and the settings save, and it is turned off before the
  // dialog ends.
  platform::ui().setBusyCursor(true);
  AplicarIdioma();
  // The language and its words are the program's: its own settings file
  // keeps them. The open document's files are written only by its save.
  GuardarConfiguracionAvisando(1);
  platform::ui().setBusyCursor(false);
  // The dialog always ends with ResultadoCancelar; its changes have already been applied.
  done(ResultadoCancelar);
}

void TFormCambioIdioma2::BRecuperarClick() {
  const int fila = ValueListEditor1->currentRow();
  // With no current row, or a row without a key, the button does nothing.
  if (fila < 0 || !ValueListEditor1->item(fila, 0)) return;
  // The reference text comes from the language's .INI file, under the same key in the current
  // section, and a key it lacks gives an empty text. The row changes only on screen and reaches
  // the .IDI file on the next AplicarIdioma.
  const platform::IniFile referencia(RutaArchivoIdioma(".INI"));
  const std::string valor =
      referencia.readString(SeccionIdioma, platform::toCp1252(ValueListEditor1->item(fila, 0)->text()), "");
  ValueListEditor1->setItem(fila, 1, new QTableWidgetItem(platform::fromCp1252(valor)));
}

}  // namespace shell

namespace shell {

void TMainForm::MCambioIdiomaClick() {
  // The main window is both the window to translate again and the dialog's parent.
  TFormCambioIdioma2 dialogo(this, this);
  TraducirFormulario(&dialogo);
  platform::execModal(dialogo);
}

}  // namespace shell
