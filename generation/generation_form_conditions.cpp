// The generation dialog's conditions: the tree loaded from its file, the
// exclusive options, reading the controls into the generation globals, and
// the settings the generation wizard gives the dialog.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>
#include <algorithm>

#include "database/core/data_module_core.h"
#include "generation/core/weight_sets.h"
#include "generation/generation_form.h"
#include "generation/generation_wizard.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/db_controls.h"
#include "platform/db_navigator.h"
#include "platform/qt_text.h"
#include "services/failure_texts.h"
#include "shell/core/translation.h"

namespace generation {

namespace {


// The eight option icons: No, Si, Obligatoria, "?", Principio, Final,
// Alternas, Absoluta.
QIcon IconoCondicion(int i) {
  // The icons are drawn once, on the first call, and kept for the rest of the process. Each one is
  // a transparent 16x16 pixmap holding a filled circle with an outline 40% darker (darker(140))
  // and a bold, white, 10-pixel sign centred on it.
  static std::vector<QIcon> iconos;
  if (iconos.empty()) {
    struct {
      QColor fondo;
      const char* signo;
    } const dibujo[NumIconosCondicion] = {
        {QColor(170, 170, 170), "\u2013"}, {QColor(60, 160, 60), "\u2713"},  {QColor(40, 90, 200), "!"},
        {QColor(230, 190, 40), "?"},       {QColor(120, 80, 180), "\u25C0"}, {QColor(120, 80, 180), "\u25B6"},
        {QColor(120, 80, 180), "\u25C6"},  {QColor(200, 40, 40), "!!"},
    };
    for (const auto& d : dibujo) {
      QPixmap pm(16, 16);
      pm.fill(Qt::transparent);
      QPainter p(&pm);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(d.fondo.darker(140));
      p.setBrush(d.fondo);
      p.drawEllipse(QRectF(1, 1, 14, 14));
      QFont f = p.font();
      f.setPixelSize(10);
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::white);
      p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(d.signo));
      p.end();
      iconos.emplace_back(pm);
    }
  }
  // An index outside 0..NumIconosCondicion-1, such as -1 or an icon number the file does not know,
  // gives an empty icon instead of reading past the vector.
  return i >= 0 && i < NumIconosCondicion ? iconos[i] : QIcon();
}

// A default of the language lookups: the program's own texts are UTF-8.
std::string Traducido(const char* clave, const std::string& textoCp1252) {
  // A null key means there is nothing to look up, so the file's text comes back unchanged.
  if (!clave) return textoCp1252;
  // The file's cp1252 text is converted to UTF-8 to serve as the lookup's default.
  return shell::TraducirTexto(clave, platform::cp1252ToUtf8(textoCp1252).c_str());
}

}  // namespace

// CargarArbolCondiciones builds the top-level items and nodos_ in the same order, so the position
// of the entry in nodos_ is also the item's top-level index. Returns null when the loaded file has
// no node for c.
QTreeWidgetItem* TFormGenerar::NodoCondicion(TCondicion c) const {
  for (size_t i = 0; i < nodos_.size(); ++i)
    if (nodos_[i].condicion == static_cast<int>(c)) return TreeCondiciones->topLevelItem(static_cast<int>(i));
  return nullptr;
}

// Reads the choice recorded in nodos_, not the tree itself. Returns -1 both when c has no node and
// when none of its options is checked.
int TFormGenerar::OpcionMarcada(TCondicion c) const {
  for (const TNodoLeido& n : nodos_)
    if (n.condicion == static_cast<int>(c)) return n.marcada;
  return -1;
}

// Records the index of the first checked child. An item that is not at top level (index -1), or
// that lies beyond nodos_, is ignored. For example, children that are unchecked, checked, checked
// give marcada 1.
void TFormGenerar::AnotarMarcada(QTreeWidgetItem* condicion) {
  const int i = TreeCondiciones->indexOfTopLevelItem(condicion);
  if (i < 0 || i >= static_cast<int>(nodos_.size())) return;
  nodos_[i].marcada = -1;
  for (int k = 0; k < condicion->childCount() && nodos_[i].marcada < 0; ++k)
    if (condicion->child(k)->checkState(0) == Qt::Checked) nodos_[i].marcada = k;
}

// The node shows the icon of its first checked option, or an empty icon when none is checked, so a
// collapsed node still shows its choice.
void TFormGenerar::ReflejarIconoCondicion(QTreeWidgetItem* condicion) {
  QIcon icono;
  for (int i = 0; i < condicion->childCount(); ++i)
    if (condicion->child(i)->checkState(0) == Qt::Checked) {
      icono = condicion->child(i)->icon(0);
      break;
    }
  condicion->setIcon(0, icono);
}

// Returns false and changes nothing when c has no node or opcion is out of range. Signals are
// blocked so TreeCondicionesToggleCheckbox does not run once per child; for that reason the icon
// and nodos_ are updated here directly.
bool TFormGenerar::MarcarOpcion(TCondicion c, int opcion) {
  QTreeWidgetItem* n = NodoCondicion(c);
  if (!n || opcion < 0 || opcion >= n->childCount()) return false;
  const QSignalBlocker bloqueo(TreeCondiciones);
  for (int i = 0; i < n->childCount(); ++i) n->child(i)->setCheckState(0, i == opcion ? Qt::Checked : Qt::Unchecked);
  ReflejarIconoCondicion(n);
  AnotarMarcada(n);
  return true;
}

// A top-level item has no parent and is ignored. Unchecking the only checked option leaves the
// condition with no choice, so marcada becomes -1.
void TFormGenerar::TreeCondicionesToggleCheckbox(QTreeWidgetItem* opcion) {
  QTreeWidgetItem* condicion = opcion->parent();
  if (!condicion) return;
  // The options of a condition exclude each other.
  if (opcion->checkState(0) == Qt::Checked) {
    // Blocked so that unchecking the siblings does not run this handler again.
    const QSignalBlocker bloqueo(TreeCondiciones);
    for (int i = 0; i < condicion->childCount(); ++i)
      if (condicion->child(i) != opcion) condicion->child(i)->setCheckState(0, Qt::Unchecked);
  }
  ReflejarIconoCondicion(condicion);
  AnotarMarcada(condicion);
}

// Turning advanced mode off also resets OpcionMostrarCambios to 0. Either way, the tree is rebuilt
// from the file of the new mode.
void TFormGenerar::CBGenAvanzadaClick() {
  if (!CBGenAvanzada->isChecked()) OpcionMostrarCambios = 0;
  CargarArbolCondiciones();
}

// Options are checked from the generation globals through OpcionSegunGlobales. nodos_ gets one
// entry per node in tree order, with -1 for a key that CondicionDeClave does not know.
void TFormGenerar::CargarArbolCondiciones() {
  const bool avanzada = CBGenAvanzada->isChecked();
  QWidget* const avanzados[] = {BConfGenAv, LCombEncontradas, labCombEncontradas, wwDBEditConfGen,
                                wwDBNavigatorConfGen};
  for (QWidget* w : avanzados) w->setVisible(avanzada);
  const char* nombre = avanzada ? "nodos2.tvw" : "nodos1.tvw";
  // The file is looked up in the start folder, ignoring case.
  archivoArbol_ = platform::findFileNoCase(platform::startFolder(), nombre);
  std::string aviso;
  const TArbolCondiciones arbol = generation::CargarArbolCondiciones(archivoArbol_, &aviso);
  // A fallback is said once per dialog and file.
  if (!aviso.empty() && std::find(avisosArbol_.begin(), avisosArbol_.end(), nombre) == avisosArbol_.end()) {
    // Warnings are keyed by file name, so the basic tree and the advanced tree each warn at most
    // once per dialog.
    avisosArbol_.push_back(nombre);
    shell::MostrarAtencion(aviso);
  }

  // Blocked for the whole rebuild, so creating and checking items fires no toggle handler.
  const QSignalBlocker bloqueo(TreeCondiciones);
  TreeCondiciones->clear();
  nodos_.clear();
  // New items start collapsed.
  arbolDesplegado_ = false;
  for (const TCondicionArbol& c : arbol) {
    const std::optional<TCondicion> cual = CondicionDeClave(c.Clave);
    auto* nodo = new QTreeWidgetItem(TreeCondiciones);
    // The entry is pushed before the options are added, so its index matches the item's top-level
    // index.
    nodos_.push_back({cual ? static_cast<int>(*cual) : -1, -1});
    nodo->setText(0, platform::fromCp1252(cual ? Traducido(ClaveTextoCondicion(*cual), c.Texto) : c.Texto));
    // The condition node itself cannot be checked; only its options can.
    nodo->setFlags(Qt::ItemIsEnabled);
    // An unknown key gives -1, so none of its options starts checked.
    const int marcada = cual ? OpcionSegunGlobales(*cual) : -1;
    for (int i = 0; i < static_cast<int>(c.Opciones.size()); ++i) {
      const TOpcionArbol& o = c.Opciones[i];
      auto* hijo = new QTreeWidgetItem(nodo);
      hijo->setText(0, platform::fromCp1252(cual ? Traducido(ClaveTextoOpcion(*cual, i), o.Texto) : o.Texto));
      hijo->setIcon(0, IconoCondicion(o.Icono));
      hijo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      hijo->setCheckState(0, i == marcada ? Qt::Checked : Qt::Unchecked);
    }
    ReflejarIconoCondicion(nodo);
    AnotarMarcada(nodo);
  }
  // The basic tree shows every condition without scrolling; the advanced
  // one leaves room for the weight set: 33 pixels lower, in whole rows.
  const int fila = TreeCondiciones->topLevelItemCount() ? TreeCondiciones->sizeHintForRow(0) : 18;
  const int marco = 2 * TreeCondiciones->frameWidth() + 4;
  // Example: rows of 18, 10 nodes and frameWidth 1 give marco 6 and alto max(177, 186) = 186.
  // Advanced mode then gives (186-33-6)/18 = 8 rows, so 8*18+6 = 150.
  const int alto = std::max(177, fila * std::max(1, TreeCondiciones->topLevelItemCount()) + marco);
  TreeCondiciones->setFixedHeight(avanzada ? (alto - 33 - marco) / fila * fila + marco : alto);
}

// Potencia is forced to 1 while a review pass (PasadaRepaso) runs; otherwise it takes the slider's
// value.
void TFormGenerar::LeerCondiciones() {
  Potencia = static_cast<uint8_t>(PasadaRepaso != 0 ? 1 : TrackBarPotencia->value());
  if (arbolDesplegado_) {
    TreeCondiciones->collapseAll();
    arbolDesplegado_ = false;
  }
  for (const TNodoLeido& n : nodos_) {
    // Nodes with unknown keys set no global.
    if (n.condicion < 0) continue;
    const auto c = static_cast<TCondicion>(n.condicion);
    AplicarOpcion(c, n.marcada);
    // Without half hours (MediasHoras 0), the tree's MitadHora choice goes back to option 0 after
    // its option has been applied.
    if (c == TCondicion::MitadHora && model::MediasHoras == 0 && n.marcada != 0) MarcarOpcion(c, 0);
  }
  // The value is clamped to 0..59 and written back to the control, so 75 shows as 59.
  TiempoMaxSesion = std::clamp(EdTiempoMaxSesion->value(), 0, 59);
  if (EdTiempoMaxSesion->value() != TiempoMaxSesion) EdTiempoMaxSesion->setValue(TiempoMaxSesion);
  // A negative stop time becomes 0.
  TiempoParada = std::max(EdTiempoParada->value(), 0);
  // OpcionMostrarCambios 1 forces advanced mode on, and GenAvanzada then follows the check box.
  if (OpcionMostrarCambios == 1) CBGenAvanzada->setChecked(true);
  GenAvanzada = CBGenAvanzada->isChecked() ? 1 : 0;
  if (database::ModuloDatos) {
    platform::DbfCursor& t = database::ModuloDatos->TablaConfGen;
    // Weights are read from the current row only when the table is open and has rows.
    if (t.isOpen() && !t.isEmpty()) {
      try {
        FijarPesosActuales(PesosDeFila(t));
      } catch (const platform::DbfError&) {
        // A table without the weight fields leaves the weights as they are.
      }
    }
  }
}

// Returns at once when there is no wizard. Controls are found by object name, so a name that is
// not found reads as unchecked. The wizard is hidden at the end, whatever was chosen.
void TFormGenerar::AplicarAsistente() {
  QWidget* asistente = FormAsistenteGenerar;
  if (!asistente) return;
  auto marcado = [asistente](const char* nombre) {
    const auto* b = asistente->findChild<QAbstractButton*>(QString::fromLatin1(nombre));
    return b && b->isChecked();
  };
  TreeCondiciones->collapseAll();
  arbolDesplegado_ = false;
  const bool prueba = marcado("RBPrueba");
  // The quick test uses the basic mode; every other choice uses the advanced mode unless its
  // preset says otherwise.
  CBGenAvanzada->setChecked(!prueba);
  // These options are reset before the wizard's choices are applied: four go to option 0 and
  // MinSesiones to 1.
  MarcarOpcion(TCondicion::MostrarCambios, 0);
  MarcarOpcion(TCondicion::PondAlta, 0);
  MarcarOpcion(TCondicion::MitadHora, 0);
  MarcarOpcion(TCondicion::EdificioCortes, 0);
  MarcarOpcion(TCondicion::MinSesiones, 1);
  if (marcado("CBMostrarCambios")) MarcarOpcion(TCondicion::MostrarCambios, 1);
  // The quick test sets these five conditions to option 0.
  if (prueba)
    for (TCondicion c : {TCondicion::Ponderacion, TCondicion::Alternancia, TCondicion::Contiguidad,
                         TCondicion::Preferencias, TCondicion::Prohibiciones})
      MarcarOpcion(c, 0);
  // Only the first preset whose control is checked applies.
  for (const TPresetAsistente& p : PresetsAsistente()) {
    if (!marcado(p.Control)) continue;
    EdTiempoMaxSesion->setValue(p.TiempoMaxSesion);
    EdTiempoParada->setValue(p.TiempoParada);
    TrackBarPotencia->setValue(p.Potencia);
    CBGenAvanzada->setChecked(p.Avanzada);
    FijarPesosActuales(p.Pesos);
    // The preset's weight set is found or added in TablaConfGen when the table is open. A table
    // error is shown as a warning and the wizard goes on.
    if (database::ModuloDatos && database::ModuloDatos->TablaConfGen.isOpen()) {
      try {
        BuscarOAnadirConjunto(database::ModuloDatos->TablaConfGen, p.Pesos, p.Descripcion);
      } catch (const platform::DbfError& e) {
        shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()));
      }
    }
    break;
  }
  asistente->hide();
}

}  // namespace generation
