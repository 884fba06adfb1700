#pragma once
// TMForm: the one window of a converter program, with its two conversion
// buttons, the command line and the ini hand-shake with the main program.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>

#include "converters/common/conversion.h"

class QLabel;
class QPushButton;

namespace converters {

// What differs between the two converter programs.
struct VarianteConvertidor {
  std::string titulo;      // application title, also the caption of messages
  QString caption;         // window caption
  QString textoExportar;   // Label3
  QString textoImportar;   // Label4
  QString version;         // Label1
  std::string ayuda;       // help file, in the start folder
  std::string carpetaXML;  // folder in VTEMP where the file dialog starts; empty for none
  // A conversion: runs it on the chosen file and says how it ended. It
  // shows its own messages when it stops. Empty: not offered.
  std::function<bool(const std::string& archivoXML, QWidget* owner)> exportar;
  std::function<FinConversion(const std::string& archivoXML, QWidget* owner)> importar;
};

class TMForm : public QWidget {
  Q_OBJECT
 public:
  // argumentos: the command line after the program name.
  TMForm(VarianteConvertidor variante, const QStringList& argumentos, QWidget* parent = nullptr);

  void FormShow();
  void FormClose();
  void BExportarClick();
  void BImportarClick();
  void Button1Click();

  // The value written to the ini file on closing: 0 from the start, 1 after
  // a finished conversion, -1 when the chosen XML file did not exist, 2
  // after a partial one.
  int ResultadoTransformador = 0;
  // 2 in hand-shake mode (started with a command word and a window token).
  int NumParametros = 0;
  std::string ArchivoXML;  // UTF-8 path of the file last chosen
  QString Testigo;         // argument 2, kept as given

  QPushButton* BExportar = nullptr;
  QPushButton* BImportar = nullptr;
  QPushButton* BClose = nullptr;
  QPushButton* Button1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Convertir(const std::function<FinConversion(const std::string&, QWidget*)>& conversion);

  VarianteConvertidor variante_;
  QStringList argumentos_;
  bool mostrado_ = false;
};

// The ini file of the hand-shake: "Tesaluma.ini" in the start folder.
std::string ArchivoIniTransformador();

// The converter's help file (its name in any case, in the start folder),
// opened at the section of a help context (0: at its start); a missing file
// is said in a message.
void AbrirAyuda(const std::string& archivo, int contexto);
// Makes archivo the help that F1 opens, at the section of the context of
// the window that has the key.
void InstalarAyuda(const std::string& archivo);

}  // namespace converters
