#pragma once
// TPlantillas: the modal dialog in which the user picks the time frames to
// take when the administration system's file defines several.
#include <QDialog>
#include <optional>
#include <string>

#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace converters {

// What differs between the two converters' dialogs.
struct VariantePlantillas {
  int maximo = 5;                  // most frames that may be chosen
  std::string rutaMarcos;          // XPath of the frame entries
  std::string rutaTramos;          // XPath of the slot entries
  std::string nombreValor;         // "dato" or "salida"
  bool yedra = true;               // slot lines and the second date as Yedra shows them
  QString textoPlantillas;         // LabelPlantillas
  bool conLabel2 = true;           // the hidden hint of Yedra
  bool labelSelecVisible = false;  // the Ctrl hint
  QSize tamano{378, 367};
};

VariantePlantillas PlantillasYedra();
VariantePlantillas PlantillasSauce();

class TPlantillas : public QDialog {
  Q_OBJECT
 public:
  // Result codes of the dialog: a valid choice, a choice refused with a
  // message (a fresh dialog follows), or closed by its close box.
  enum { Cerrado = QDialog::Rejected, Aceptado = QDialog::Accepted, Rechazado = 2 };

  TPlantillas(const DocumentoXML& documento, VariantePlantillas variante, QWidget* owner);

  void FormActivate();
  void ComboBoxPlantillaChange();
  void ListBox2Click();
  void BitBtnContinuarClick();

  bool MarcosAceptados = false;
  std::string ResultadoMarcos;  // chosen keys, each padded or cut to 10 characters
  int NumeroMarcos() const;     // frames listed

  QListWidget* ListBox2 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QComboBox* ComboBoxPlantilla = nullptr;
  QLabel* LabelNombre = nullptr;
  QLabel* LabelPlanFec1 = nullptr;
  QLabel* LabelPlanFec2 = nullptr;
  QPushButton* BitBtnContinuar = nullptr;

 private:
  // Checks the selection and fills ResultadoMarcos; shows the refusal.
  void FormClose();

  const DocumentoXML& documento_;
  VariantePlantillas variante_;
  std::vector<EntradaXML> marcos_;
  std::vector<EntradaXML> tramos_;
};

// Shows fresh dialogs until the user makes a valid choice; nothing when the
// user closes one with its close box, which ends the conversion.
std::optional<MarcosElegidos> ElegirMarcosConDialogo(const DocumentoXML& documento,
                                                     const VariantePlantillas& variante,
                                                     QWidget* owner);

}  // namespace converters
