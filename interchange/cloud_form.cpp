/*
 * Runs the cloud dialog in two modes chosen by Tag: mode 1 uploads the open timetable as a zip
 * under the typed name, and mode 2 downloads a listed archive and hands it to the main window's
 * checked reader. The constructor builds the widgets and calls FormCreate, which checks the centre
 * identifier, tests the host and lists the folder over a short-lived FTP connection. Tag is set
 * only after construction, so creation cannot depend on the mode. Each button handler opens a
 * fresh TConexionNube in conexion_, and FormClose or done releases it.
 */
#include "interchange/cloud_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include "interchange/core/cloud_storage.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_state.h"
#include "shell/main_window.h"

namespace interchange {

namespace {

QString Texto(const char* clave, const char* porDefecto) {
  return platform::fromCp1252(shell::TextoDeMensaje(clave, porDefecto));
}

}  // namespace

TFormNube::TFormNube(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormNube"));
  setWindowTitle(QStringLiteral("Nube"));
  setStyleSheet(QStringLiteral("QDialog#FormNube { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                               "stop:0 #f4f8fc, stop:1 #c9d9ea); }"));
  auto* rejilla = new QGridLayout(this);
  // The grid starts with MaxArchivosNube rows and grows later if the listing holds more.
  SG = new QTableWidget(MaxArchivosNube, 3, this);
  SG->setObjectName(QStringLiteral("SG"));
  SG->verticalHeader()->hide();
  SG->verticalHeader()->setDefaultSectionSize(20);
  SG->setColumnWidth(0, 27);
  SG->setColumnWidth(1, 398);
  SG->setColumnWidth(2, 103);
  SG->horizontalHeader()->setStretchLastSection(true);
  SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SG->setSelectionBehavior(QAbstractItemView::SelectRows);
  SG->setSelectionMode(QAbstractItemView::SingleSelection);
  // A click on any cell copies that row's name column into the name field.
  connect(SG, &QTableWidget::cellClicked, this, [this](int fila, int) { SGClick(fila); });
  rejilla->addWidget(SG, 0, 0, 1, 4);

  LNombre = new QLabel(QStringLiteral("Nombre:"), this);
  LNombre->setObjectName(QStringLiteral("LNombre"));
  rejilla->addWidget(LNombre, 1, 0);
  EdNombre = new QLineEdit(this);
  EdNombre->setObjectName(QStringLiteral("EdNombre"));
  rejilla->addWidget(EdNombre, 1, 1, 1, 3);

  BBorrar = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Borrar archivo"), this);
  BBorrar->setObjectName(QStringLiteral("BBorrar"));
  BBorrar->setDefault(true);
  BOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BOK->setAutoDefault(false);
  BCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancelar"), this);
  BCancel->setObjectName(QStringLiteral("BCancel"));
  BCancel->setAutoDefault(false);
  connect(BBorrar, &QPushButton::clicked, this, &TFormNube::BBorrarClick);
  connect(BOK, &QPushButton::clicked, this, &TFormNube::BOKClick);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* botones = new QHBoxLayout;
  botones->addWidget(BBorrar);
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancel);
  rejilla->addLayout(botones, 2, 0, 1, 4);
  rejilla->setColumnStretch(1, 1);
  resize(594, 383);

  FormCreate();
}

TFormNube::~TFormNube() = default;

void TFormNube::FormCreate() {
  ajustes_ = LeerAjustesConexion();
  CentroNube = LeerIdCentro();
  // Without a plain identifier the school's folder is unknown: the account's
  // root or another school's folder must not take its place.
  if (!CentroNubeValido(CentroNube)) {
    MostrarParada(shell::TextoDeMensaje("SIdCentroNoValido",
                                        "El identificador del centro (IdCentro) falta o no es válido."));
    // A failed creation makes Ejecutar return Rejected without showing the dialog.
    creacionFallida_ = true;
    return;
  }
  bool avisado = false;
  if (!ProbarConexionNube(ajustes_.NubeHttp)) {
    MostrarParada(shell::TextoDeMensaje("SNoConectaNube", "No se puede conectar con la nube"));
    // An unreachable host hides the actions that need it, but the FTP listing is still tried
    // below.
    BOK->hide();
    BBorrar->hide();
    avisado = true;
  }
  EdNombre->setText(QString::fromStdString(shell::NombreActual));

  // Pending events are processed before the blocking connection starts and the busy cursor
  // appears.
  platform::ui().processEvents();
  platform::ui().setBusyCursor(true);
  conexion_ = std::make_unique<TConexionNube>(ajustes_.NubeFtp);
  // The unreachable host has been reported already.
  conexion_->Silencioso = avisado;
  if (conexion_->Conectar()) {
    LlenarListaNube();
    conexion_->Desconectar();
  } else {
    creacionFallida_ = true;
  }
  // The listing's connection is dropped at once; later actions open their own.
  conexion_.reset();
  platform::ui().setBusyCursor(false);
}

int TFormNube::Ejecutar() {
  if (creacionFallida_) return QDialog::Rejected;
  return platform::execModal(*this);
}

void TFormNube::LlenarListaNube() {
  SG->clearContents();
  SG->setHorizontalHeaderLabels(
      {QStringLiteral("Nº"), Texto("SHorario", "Horario"), Texto("SFecha", "Fecha")});
  ListadoNube.clear();
  // A live connection in conexion_ is required: with none, or with a failed listing, the grid is
  // left empty apart from its titles.
  if (!conexion_ || !conexion_->Listar()) return;
  const std::vector<TEntradaNube> archivos = ArchivosListado(ListadoNube);
  SG->setRowCount(std::max<int>(MaxArchivosNube, static_cast<int>(archivos.size())));
  for (size_t fila = 0; fila < archivos.size(); ++fila) {
    const TEntradaNube& e = archivos[fila];
    // The four-character extension is dropped for display, so an entry named horario.zip shows as
    // horario.
    const std::string base = e.Nombre.substr(0, e.Nombre.size() - 4);
    const int f = static_cast<int>(fila);
    SG->setItem(f, 0, new QTableWidgetItem(QString::number(e.Posicion)));
    SG->setItem(f, 1, new QTableWidgetItem(QString::fromStdString(base)));
    SG->setItem(f, 2, new QTableWidgetItem(QString::fromStdString(e.Fecha)));
  }
  // A successful listing shows OK again, even if it was hidden earlier.
  BOK->show();
}

void TFormNube::SGClick(int fila) {
  const QTableWidgetItem* celda = SG->item(fila, 1);
  // Clicking an empty row clears the name.
  EdNombre->setText(celda ? celda->text() : QString());
}

void TFormNube::BOKClick() {
  platform::ui().processEvents();
  conexion_ = std::make_unique<TConexionNube>(ajustes_.NubeFtp);
  bool cerrar = true;
  if (conexion_->Conectar()) {
    // Without a connection nothing is saved or opened, but the dialog still closes.
    if (Tag == 1) {
      // Saving is refused while the listing holds more than MaxArchivosNube entries: the message
      // also becomes the caption, OK is hidden and the dialog stays open.
      if (static_cast<int>(ListadoNube.size()) > MaxArchivosNube) {
        const std::string texto = shell::TextoDeMensaje("SMaxArchivosNube", "El número máximo de archivos es 20.");
        setWindowTitle(platform::fromCp1252(texto));
        MostrarParada(texto);
        BOK->hide();
        cerrar = false;
      } else {
        Guardar();
      }
    } else if (Tag == 2) {
      Abrir();
    }
  }
  FormClose();
  if (cerrar) accept();
}

void TFormNube::Guardar() {
  // NombreNube turns the typed text into the archive's name, and the field then shows the result;
  // an empty result stops the upload.
  const std::string nombre = NombreNube(platform::toCp1252(EdNombre->text()));
  EdNombre->setText(QString::fromStdString(nombre));
  if (nombre.empty()) return;
  // The local zip must be ready before anything is sent; it is uploaded as the name plus .zip.
  if (!PrepararArchivoNube(nombre)) return;
  platform::ui().setBusyCursor(true);
  conexion_->Subir(RutaNube(nombre, ".zip"), nombre + ".zip");
  platform::ui().setBusyCursor(false);
}

void TFormNube::Abrir() {
  const std::string nombre = platform::fileNameOf(EdNombre->text().toStdString());
  // Only a name found in the last listing is fetched.
  const std::optional<TEntradaNube> archivo = BuscarArchivoNube(ListadoNube, nombre, true);
  if (!archivo) return;
  // The archive is fetched under the name the server lists, into a folder
  // of its own: the work folder changes only once the reader accepts it.
  const std::string base = archivo->Nombre.substr(0, archivo->Nombre.size() - 4);
  const TDescargaNube descarga;
  if (descarga.Carpeta().empty()) {
    // The connection is closed on every path from here on, before the message or any local
    // extraction.
    conexion_->Desconectar();
    MostrarParada(shell::TextoDeMensaje("SImposibleAbrir", "Imposible abrir archivo.") + "\n(" +
                  platform::utf8ToCp1252(descarga.Motivo()) + ")");
    return;
  }
  platform::ui().setBusyCursor(true);
  const bool bajado = conexion_->Bajar(archivo->Nombre, descarga.Ruta(base, ".zip"));
  platform::ui().setBusyCursor(false);
  conexion_->Desconectar();
  // A failed download or extraction stops here and leaves the open document untouched.
  if (!bajado || !ExtraerArchivoNube(descarga, base)) return;
  // The checked reader: a refused document leaves the open one as it was,
  // and so does one whose files cannot be put in the work folder.
  shell::TVentanaPrincipal* principal = shell::MainForm;
  if (principal && principal->LeerDocumentoElegido(descarga.Ruta(base, ".dat"),
                                                   [&] { return ColocarArchivoNube(descarga, base); }))
    principal->AbrirDocumentoLeido();
}

void TFormNube::BBorrarClick() {
  conexion_ = std::make_unique<TConexionNube>(ajustes_.NubeFtp);
  if (conexion_->Conectar()) {
    const std::optional<TEntradaNube> archivo = BuscarArchivoNube(ListadoNube, EdNombre->text().toStdString(), false);
    // Deleting needs a listed match and a yes; after a deletion the list is refilled while the
    // connection is still open.
    if (archivo && shell::PreguntarSiNo(shell::TextoDeMensaje("SEstaSeguro", "¿Esta usted seguro?."))) {
      if (conexion_->Borrar(archivo->Nombre)) LlenarListaNube();
    }
  }
  FormClose();
}

void TFormNube::FormClose() { conexion_.reset(); }

// Every way of closing, including Cancel, Escape and the window's close button, releases the
// connection first.
void TFormNube::done(int resultado) {
  FormClose();
  QDialog::done(resultado);
}

namespace {

// Creates the dialog in a mode, translates it, sets its caption and shows it.
void MostrarNube(QWidget* owner, int tag) {
  TFormNube dialogo(owner);
  shell::TVentanaPrincipal::TraducirFormulario(&dialogo);
  dialogo.Tag = tag;
  // Only saving lets the name be typed; when opening, the name comes from a clicked row.
  dialogo.EdNombre->setEnabled(tag == 1);
  dialogo.setWindowTitle(tag == 1 ? Texto("SSalvarEnNube", "Salvar horario en la nube")
                                  : Texto("SAbrirDesdeNube", "Abrir horario desde la nube"));
  dialogo.Ejecutar();
}

}  // namespace

void SalvarHorarioEnNube(QWidget* owner) { MostrarNube(owner, 1); }

void AbrirHorarioDesdeNube(QWidget* owner) {
  if (shell::CambiosSinGuardar()) {
    const int r = shell::PreguntarSiNoCancelar(shell::PreguntaArchivoModificado());
    // Cancel stops here. Yes first saves the modified timetable to the cloud, and both yes and no
    // then go on to open.
    if (r < 0) return;
    if (r == 1) MostrarNube(owner, 1);
  }
  MostrarNube(owner, 2);
}

}  // namespace interchange
