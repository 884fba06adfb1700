// Translation of a Qt form by component names.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

#include "platform/core/ini_file.h"
#include "platform/qt_text.h"
#include "platform/qt_translation.h"
#include "services/translation.h"
#include "shell/main_window.h"

namespace shell {
namespace {

// The tab widget that shows page as one of its tabs, or null.
QTabWidget* tabDe(QWidget* page) {
  QWidget* stack = page->parentWidget();
  if (!qobject_cast<QStackedWidget*>(stack)) return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
  if (tabs && tabs->indexOf(page) >= 0) return tabs;
  return nullptr;
}

}  // namespace

void TVentanaPrincipal::TraducirFormulario(QWidget* formulario) {
  if (!formulario) return;
  const std::string nombre = platform::toCp1252(formulario->objectName());
  std::string seccion;
  if (!SeccionFormulario(nombre, seccion)) return;

  // A missing file reads as a file without keys.
  platform::IniFile ini(RutaArchivoIdioma());
  auto valor = [&](const QString& clave, const QString& actual) {
    const std::string k = platform::toCp1252(clave);
    if (!ini.valueExists(seccion, k)) return actual;
    return platform::fromCp1252(ini.readString(seccion, k, std::string()));
  };

  formulario->setWindowTitle(valor(formulario->objectName(), formulario->windowTitle()));

  // Components from the last to the first, as the forms were always walked.
  const QList<QObject*> componentes = formulario->findChildren<QObject*>();
  for (auto it = componentes.crbegin(); it != componentes.crend(); ++it) {
    QObject* c = *it;
    const QString clave = c->objectName();
    if (clave.isEmpty()) continue;
    if (auto* label = qobject_cast<QLabel*>(c)) {
      label->setText(valor(clave, label->text()));
    } else if (auto* boton = qobject_cast<QAbstractButton*>(c)) {
      boton->setText(valor(clave, boton->text()));
    } else if (auto* grupo = qobject_cast<QGroupBox*>(c)) {
      grupo->setTitle(valor(clave, grupo->title()));  // items of a radio group stay
    } else if (auto* menu = qobject_cast<QMenu*>(c)) {
      menu->setTitle(valor(clave, menu->title()));
    } else if (auto* accion = qobject_cast<QAction*>(c)) {
      accion->setText(valor(clave, accion->text()));
    } else if (auto* w = qobject_cast<QWidget*>(c)) {
      if (QTabWidget* tabs = tabDe(w)) {
        const int i = tabs->indexOf(w);
        tabs->setTabText(i, valor(clave, tabs->tabText(i)));
      }
    }
  }
}

void TVentanaPrincipal::CargarTraduccionQt() {
  if (!platform::installQtTranslation(CodigoIdioma(IdiomaActual))) platform::installQtTranslation("es");
}

void TVentanaPrincipal::MemoriaInsuficiente(const char* donde) { shell::MemoriaInsuficiente(donde); }

}  // namespace shell
