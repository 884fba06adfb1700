#pragma once
// Small helpers shared by the files of the data-entry frame.

#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QString>
#include <string>

#include "database/data_mod.h"
#include "model/tables.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/ui_services.h"
#include "platform/qt_text.h"
#include "platform/strip_area.h"
#include "services/translation.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/main_window.h"

namespace dataentry {

inline database::TDataMod& Modulo() { return *database::DataMod; }

// A band of controls above a tab's grid, in an area of its own that scrolls
// it sideways when the tab is narrower than the band (a small screen with a
// side panel open): no control of the band is cut, and the frame can be
// narrower than the band.
inline QWidget* Franja(QWidget* banda) { return new platform::StripArea(banda, banda->parentWidget()); }

// A translated text for a widget.
inline QString T(const char* clave, const char* porDefecto) {
  return platform::fromCp1252(shell::TraducirTexto(clave, porDefecto));
}

// The hourglass for the life of a long step.
struct Trabajando {
  Trabajando() { platform::ui().setBusyCursor(true); }
  ~Trabajando() { platform::ui().setBusyCursor(false); }
  Trabajando(const Trabajando&) = delete;
  Trabajando& operator=(const Trabajando&) = delete;
};

// Decides the modified flag of the document around a commit, a full
// validation or a dialog that writes the working tables: set after it when
// it was set before or when the document's image changed meanwhile (a value
// stored differs, a row was added or removed). Writing unchanged working
// tables back into memory, renumbering rows that keep their order and
// validating change nothing, whatever the record handlers on the way
// flagged: looking at a tab, or a dialog left without a change, is not
// editing, and the autosave copy of an earlier session is not overwritten
// for it.
class CambioDeDocumento {
 public:
  CambioDeDocumento() : modificado_(shell::ArchivoModificado), antes_(shell::ImagenModelo()) {}
  void Concluir() const { shell::ArchivoModificado = modificado_ || shell::ImagenModelo() != antes_ ? 1 : 0; }

 private:
  int modificado_;
  std::string antes_;
};

// Writes an unposted edit of a table; a new row nobody typed into, or one
// that cannot be written, is dropped (DbfCursor::writePending).
inline void EscribirPendiente(platform::DbfCursor& t) {
  if (t.isOpen()) t.writePending();
}

// The main window's own action or button of that name, outside the frame
// (whose popup items carry the same names).
inline QObject* ControlPrincipal(const char* nombre, const QWidget* marco) {
  if (!shell::MainForm) return nullptr;
  const QString n = QString::fromLatin1(nombre);
  auto fuera = [marco](QObject* o) {
    for (QObject* p = o; p; p = p->parent())
      if (p == marco) return false;
    return true;
  };
  for (QAction* a : shell::MainForm->findChildren<QAction*>(n))
    if (fuera(a)) return a;
  for (QAbstractButton* b : shell::MainForm->findChildren<QAbstractButton*>(n))
    if (fuera(b)) return b;
  return nullptr;
}

// Enables or disables a named action or button of the main window.
inline void Habilitar(const char* nombre, bool activo, const QWidget* marco = nullptr) {
  QObject* o = ControlPrincipal(nombre, marco);
  if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(activo);
  if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setEnabled(activo);
}

// The generation commands of the main window while the data are entered:
// every one while sessions exist; without sessions only the wizard and
// "Poner todas", which make them; none while data errors stand, when the
// caller counts them.
inline void HabilitarGeneracion(const QWidget* marco, bool hayErrores) {
  for (const char* n : {"MAsistenteGenerar", "MPonerTodas", "MMover", "MPonerNoColocadas", "MPonerEditada",
                        "MMoverNoCondic", "MMoverMarcadas", "MMoverEditada", "MReorganizarSistema", "MPonerActual"}) {
    const std::string nombre = n;
    const bool creaSesiones = nombre == "MAsistenteGenerar" || nombre == "MPonerTodas";
    Habilitar(n, !hayErrores && (model::HaySolucion || creaSesiones), marco);
  }
}

// The ID of the current row of a working table, -1 when it holds none.
inline int IdDeFila(const platform::DbfCursor& t) {
  if (!t.isOpen() || !t.hasField("ID")) return -1;
  const std::string id = t.text("ID");
  return id.empty() ? -1 : std::atoi(id.c_str());
}

// A colour stored as Windows keeps it (blue in the high byte).
inline QColor ColorDeWindows(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace dataentry
