#include "shell/states_form.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/core/autosave.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "shell/main_window.h"

namespace shell {

namespace {

QPushButton* Boton(QWidget* owner, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), owner);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TFormEstados::TFormEstados(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormEstados"));
  setWindowTitle(QStringLiteral("Estados anteriores"));
  auto* v = new QVBoxLayout(this);
  auto* etiqueta = new QLabel(QStringLiteral("Fecha y hora de los archivos conservados"), this);
  etiqueta->setObjectName(QStringLiteral("LFechayhora"));
  v->addWidget(etiqueta);
  ListBoxEstados = new QListWidget(this);
  ListBoxEstados->setObjectName(QStringLiteral("ListBoxEstados"));
  ListBoxEstados->setFont(QFont(QStringLiteral("Monospace")));
  v->addWidget(ListBoxEstados);
  auto* h = new QHBoxLayout;
  BRecuperar = Boton(this, "BRecuperar", "Recuperar");
  BBorrar = Boton(this, "BBorrar", "Borrar");
  BBorrartodos = Boton(this, "BBorrartodos", "Borrar todos");
  BCancelar = Boton(this, "BCancelar", "Cancelar");
  for (QPushButton* b : {BRecuperar, BBorrar, BBorrartodos, BCancelar}) h->addWidget(b);
  v->addLayout(h);
  connect(BRecuperar, &QPushButton::clicked, this, &TFormEstados::BRecuperarClick);
  connect(BBorrar, &QPushButton::clicked, this, &TFormEstados::BBorrarClick);
  connect(BBorrartodos, &QPushButton::clicked, this, &TFormEstados::BBorrartodosClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(380, 300);
  FormCreate();
}

namespace {

// The states of the open document by number, as they were saved, whatever
// order the folder lists them in.
std::vector<int> EstadosPorNumero() {
  std::vector<int> estados = EstadosExistentes();
  std::sort(estados.begin(), estados.end());
  return estados;
}

// The state that "Recuperar" made the open document.
bool EstadoAbierto(int n) { return platform::sameFile(RutaEstado(n), ArchivoActual); }

}  // namespace

void TFormEstados::FormCreate() {
  ListBoxEstados->clear();
  for (int n : EstadosPorNumero()) {
    const std::string ruta = RutaEstado(n);
    const QDateTime hora = QFileInfo(QString::fromStdString(ruta)).lastModified();
    QString linea = QStringLiteral("%1   %2")
                        .arg(n, 2, 10, QLatin1Char('0'))
                        .arg(hora.toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss")));
    auto* item = new QListWidgetItem(ListBoxEstados);
    // The open state says so, in bold: it is the one "Borrar" keeps.
    if (EstadoAbierto(n)) {
      linea += QStringLiteral("   ") + platform::fromCp1252(TraducirTexto("SMarcaEstadoAbierto", "(abierto)"));
      QFont negrita = ListBoxEstados->font();
      negrita.setBold(true);
      item->setFont(negrita);
    }
    item->setText(linea);
  }
}

int TFormEstados::Ejecutar() { return platform::execModal(*this); }

int TFormEstados::NumeroSeleccionado() const {
  const QListWidgetItem* item = ListBoxEstados->currentItem();
  return item ? item->text().left(2).toInt() : 0;
}

void TFormEstados::BRecuperarClick() {
  const int n = NumeroSeleccionado();
  if (n <= 0) return;
  if (MainForm && MainForm->RecuperarEstado(n)) accept();
}

namespace {

// The state "Recuperar" made the open document is never deleted: the user
// is told why it stays.
void AvisarEstadoAbierto() {
  const char* defecto = "El estado %s es el horario abierto y no se ha borrado.";
  MostrarAtencion(FormatearTexto(TraducirTexto("SEstadoAbierto", defecto), defecto,
                                 {platform::utf8ToCp1252(platform::fileNameOf(ArchivoActual))}));
}

// Asks before states are deleted, naming each file that will go (as the
// folder spells it): one question for "Borrar" and "Borrar todos" alike.
bool ConfirmarBorrado(const std::vector<std::string>& rutas) {
  std::vector<std::string> nombres;
  for (const std::string& ruta : rutas) nombres.push_back(platform::utf8ToCp1252(platform::fileNameOf(ruta)));
  const std::string horario = platform::utf8ToCp1252(NombreActual), lista = ListaAcotada(nombres);
  if (nombres.size() == 1) {
    const char* defecto = "Se borrará este estado del horario %s:%s\n¿Continuar?";
    return PreguntarSiNo(FormatearTexto(TraducirTexto("SBorrarEstado", defecto), defecto, {horario, lista}));
  }
  const char* defecto = "Se borrarán estos estados del horario %s:%s\n¿Continuar?";
  return PreguntarSiNo(FormatearTexto(TraducirTexto("SBorrarEstados", defecto), defecto, {horario, lista}));
}

}  // namespace

void TFormEstados::BBorrarClick() {
  const int n = NumeroSeleccionado();
  if (n <= 0) return;
  // The open state stays without a question; any other is named and asked
  // about first, and No deletes nothing.
  const std::string ruta = RutaEstado(n);
  if (!TocaArchivosDocumento(ruta) && !ConfirmarBorrado({ruta})) return;
  if (BorrarEstados(n)) {
    AvisarEstadoAbierto();
    return;
  }
  delete ListBoxEstados->takeItem(ListBoxEstados->currentRow());
}

void TFormEstados::BBorrartodosClick() {
  // The states that will go, named before anything is deleted: every one
  // but the open document's. Exactly those go after the answer: a state
  // another program saved while the question was open was never named.
  std::vector<std::string> borrables;
  bool abierto = false;
  for (int n : EstadosPorNumero()) {
    const std::string ruta = RutaEstado(n);
    if (TocaArchivosDocumento(ruta))
      abierto = true;
    else
      borrables.push_back(ruta);
  }
  if (!borrables.empty() && !ConfirmarBorrado(borrables)) return;
  BorrarEstados(borrables);
  // The list shows what is left: the open document's state, if any.
  FormCreate();
  if (abierto) AvisarEstadoAbierto();
}

TFormRespaldo::TFormRespaldo(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormRespaldo"));
  setWindowTitle(QStringLiteral("Copia de seguridad"));
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  EdArchivo = new QLineEdit(this);
  EdArchivo->setObjectName(QStringLiteral("EdArchivo"));
  EdArchivo->setMaxLength(LongNombreRespaldo - 1);
  SpinIntervalo = new QSpinBox(this);
  SpinIntervalo->setObjectName(QStringLiteral("SpinIntervalo"));
  SpinIntervalo->setRange(1, 100);
  auto* l1 = new QLabel(QStringLiteral("Nombre del archivo:"), this);
  l1->setObjectName(QStringLiteral("LArchivo"));
  auto* l2 = new QLabel(QStringLiteral("Intervalo (minutos):"), this);
  l2->setObjectName(QStringLiteral("LIntervalo"));
  f->addRow(l1, EdArchivo);
  f->addRow(l2, SpinIntervalo);
  v->addLayout(f);
  auto* h = new QHBoxLayout;
  BOK = Boton(this, "BOK", "OK");
  BOK->setDefault(true);  // Return in either field presses it
  BCancelar = Boton(this, "BCancelar", "Cancelar");
  h->addStretch();
  h->addWidget(BOK);
  h->addWidget(BCancelar);
  v->addLayout(h);
  // OK takes only a name of a file of the current folder, the rule a
  // settings file's name is read by; otherwise it says so and the dialog
  // stays open.
  connect(BOK, &QPushButton::clicked, this, [this] {
    if (NombreRespaldoValido(platform::toCp1252(EdArchivo->text()))) {
      accept();
      return;
    }
    MostrarAtencion(TextoDeMensaje("SNombreRespaldo",
                                   "El nombre de la copia de seguridad ha de ser el de un archivo de la carpeta: "
                                   "no puede estar vacío ni llevar \"/\", \"\\\", \":\" ni \"..\"."));
    EdArchivo->setFocus();
  });
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

int TFormRespaldo::Ejecutar() {
  SpinIntervalo->setValue(static_cast<int>(std::lround(IntervaloRespaldo)));
  EdArchivo->setText(platform::fromCp1252(NombreRespaldo));
  const int r = platform::execModal(*this);
  if (r == QDialog::Accepted) {
    IntervaloRespaldo = SpinIntervalo->value();
    const std::string nombre = platform::toCp1252(EdArchivo->text()).substr(0, LongNombreRespaldo - 1);
    std::memset(NombreRespaldo, 0, sizeof NombreRespaldo);
    std::memcpy(NombreRespaldo, nombre.data(), nombre.size());
  }
  return r;
}

}  // namespace shell
