/*
 * Shows the teachers read from Prof.DBF in a grid whose mark column both reflects and toggles the
 * shared MarcasProfesores marks, keyed by record number. It gathers the course year, the erase
 * option and the decimal separator for ExportacionAsistencia. The constructor builds the widgets,
 * then FormCreate reads the teacher and subject tables and marks every teacher. Only after that is
 * the model attached and given its titles and column widths. The model holds no marks of its own:
 * the marking buttons rewrite the shared marks and ask the model to repaint the mark column.
 */
#include "interchange/attendance_form.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "platform/core/codepage.h"
#include "platform/core/dbf_table.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "platform/report_formats.h"
#include "services/failure_texts.h"
#include "services/translation.h"
#include "shell/main_window.h"

namespace interchange {

// The teacher grid's rows: the teachers of Prof.DBF in record order, with
// the record number and the export mark shown beside their fields.
class TModeloProfes : public QAbstractTableModel {
 public:
  // This is the column order of the grid; NumColumnas sizes both the title array and the width
  // table.
  enum Columna { Num, Check, Abrev, Nombre, Depart, NumColumnas };

  // Only a reference is kept, so the rows must be filled before the view reads them, and the
  // vector must stay alive while the model is in use.
  TModeloProfes(const std::vector<TProfesorAsistencia>& filas, QObject* parent)
      : QAbstractTableModel(parent), filas_(filas) {}

  void FijarTitulo(int columna, const QString& titulo) {
    titulos_[columna] = titulo;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
  }
  // Signals a change over the whole mark column after the shared marks have been rewritten in
  // bulk.
  void Refrescar() { emit dataChanged(index(0, Check), index(rowCount() - 1, Check)); }

  int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(filas_.size()); }
  int columnCount(const QModelIndex& = {}) const override { return NumColumnas; }

  QVariant data(const QModelIndex& i, int rol) const override {
    if (!i.isValid()) return {};
    const TProfesorAsistencia& p = filas_[static_cast<size_t>(i.row())];
    // The mark column shows only a check state, looked up by record number rather than by row.
    if (i.column() == Check)
      return rol == Qt::CheckStateRole ? QVariant(ProfesorMarcado(p.Registro) ? Qt::Checked : Qt::Unchecked)
                                       : QVariant();
    if (rol != Qt::DisplayRole) return {};
    switch (i.column()) {
      case Num: return p.Registro;
      case Abrev: return platform::fromCp1252(p.ABREV);
      case Nombre: return platform::fromCp1252(p.NOMBRE);
      case Depart: return platform::fromCp1252(p.DEPART);
      default: return {};
    }
  }

  // The new value is ignored: any check-state edit of a mark toggles it, so a click always flips
  // the current state.
  bool setData(const QModelIndex& i, const QVariant&, int rol) override {
    if (!i.isValid() || i.column() != Check || rol != Qt::CheckStateRole) return false;
    CambiarMarcaProfesor(filas_[static_cast<size_t>(i.row())].Registro);
    emit dataChanged(i, i);
    return true;
  }

  Qt::ItemFlags flags(const QModelIndex& i) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.column() == Check) f |= Qt::ItemIsUserCheckable;
    return f;
  }

  QVariant headerData(int seccion, Qt::Orientation o, int rol) const override {
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < NumColumnas)
      return titulos_[seccion];
    // Every horizontal title is left-aligned, whatever its section.
    if (o == Qt::Horizontal && rol == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(seccion, o, rol);
  }

 private:
  const std::vector<TProfesorAsistencia>& filas_;
  // These default titles stand until TitulosColumnas replaces all of them except the number
  // column's.
  QString titulos_[NumColumnas] = {QStringLiteral("Nº"), QStringLiteral("Marca"), QStringLiteral("Abrev"),
                                   QStringLiteral("Nombre"), QStringLiteral("Departamento")};
};

TFormExportarZelmoControl::TFormExportarZelmoControl(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormExportarZelmoControl"));
  setWindowTitle(QStringLiteral("Exportar profesores a ZelmoControl"));
  setStyleSheet(QStringLiteral("QDialog#FormExportarZelmoControl { background: qlineargradient(x1:0, y1:0, "
                               "x2:0, y2:1, stop:0 #f4f8fc, stop:1 #c9d9ea); }"));
  auto* rejilla = new QGridLayout(this);
  auto* marcas = new QHBoxLayout;
  BMarcarTodos = new QPushButton(QStringLiteral("Marcar todos"), this);
  BMarcarTodos->setObjectName(QStringLiteral("BMarcarTodos"));
  BDesmarcarTodos = new QPushButton(QStringLiteral("Desmarcar todos"), this);
  BDesmarcarTodos->setObjectName(QStringLiteral("BDesmarcarTodos"));
  for (QPushButton* b : {BMarcarTodos, BDesmarcarTodos}) {
    b->setAutoDefault(false);
    marcas->addWidget(b);
  }
  marcas->addStretch(1);
  connect(BMarcarTodos, &QPushButton::clicked, this, &TFormExportarZelmoControl::BMarcarTodosClick);
  connect(BDesmarcarTodos, &QPushButton::clicked, this, &TFormExportarZelmoControl::BDesmarcarTodosClick);
  rejilla->addLayout(marcas, 0, 0, 1, 4);

  gridProfes = new QTableView(this);
  gridProfes->setObjectName(QStringLiteral("gridProfes"));
  gridProfes->verticalHeader()->hide();
  gridProfes->verticalHeader()->setDefaultSectionSize(gridProfes->fontMetrics().height() + 6);
  gridProfes->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridProfes->setSelectionMode(QAbstractItemView::SingleSelection);
  rejilla->addWidget(gridProfes, 1, 0, 1, 4);

  LabCurso = new QLabel(QStringLiteral("Curso:"), this);
  LabCurso->setObjectName(QStringLiteral("LabCurso"));
  EdCurso = new QLineEdit(QStringLiteral("2015"), this);
  EdCurso->setObjectName(QStringLiteral("EdCurso"));
  EdCurso->setMaxLength(4);
  // The field is wide enough for five digits plus padding, although only four can be typed.
  EdCurso->setFixedWidth(EdCurso->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
  CBBorrarAntiguo = new QCheckBox(QStringLiteral("Borrar contenido antigüo"), this);
  CBBorrarAntiguo->setObjectName(QStringLiteral("CBBorrarAntiguo"));
  rejilla->addWidget(LabCurso, 2, 0);
  rejilla->addWidget(EdCurso, 2, 1);
  rejilla->addWidget(CBBorrarAntiguo, 2, 2);
  rejilla->setColumnStretch(3, 1);

  auto* botones = new QHBoxLayout;
  BExportar = new QPushButton(QStringLiteral("Exportar"), this);
  BExportar->setObjectName(QStringLiteral("BExportar"));
  BExportar->setDefault(true);
  BCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  BCancelar->setObjectName(QStringLiteral("BCancelar"));
  BCancelar->setAutoDefault(false);
  connect(BExportar, &QPushButton::clicked, this, &TFormExportarZelmoControl::BExportarClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  botones->addStretch(1);
  botones->addWidget(BExportar);
  botones->addWidget(BCancelar);
  rejilla->addLayout(botones, 3, 0, 1, 4);
  resize(821, 745);

  // The rows are read before the model is attached, because the model emits no reset when
  // profesores_ changes.
  FormCreate();
  modelo_ = new TModeloProfes(profesores_, this);
  gridProfes->setModel(modelo_);
  TitulosColumnas();
  // Widths in characters, never narrower than the title; the name takes
  // what the others leave.
  const QFontMetrics metrica = gridProfes->fontMetrics();
  const int anchos[] = {6, 5, 10, 64, 35};
  for (int c = 0; c < TModeloProfes::NumColumnas; ++c) {
    const int titulo = metrica.horizontalAdvance(modelo_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    // For example, a 6-character width with an average character of 7 pixels gives 42, unless the
    // title plus 12 pixels is wider.
    gridProfes->setColumnWidth(c, std::max(anchos[c] * metrica.averageCharWidth(), titulo + 12));
  }
  // The name column stretches to fill the remaining space, which overrides the width just set for
  // it.
  gridProfes->horizontalHeader()->setSectionResizeMode(TModeloProfes::Nombre, QHeaderView::Stretch);
}

TFormExportarZelmoControl::~TFormExportarZelmoControl() = default;

void TFormExportarZelmoControl::FormCreate() {
  platform::DbfDatabase base(platform::startFolder());
  try {
    // A throw from either read is reported, and the form still opens; a failed teacher read leaves
    // both lists empty.
    profesores_ = LeerProfesoresAsistencia(base);
    asigs_ = LeerAsigsAsistencia(base);
  } catch (const std::exception& e) {
    shell::MostrarAtencion(shell::TextoDeMensaje("SImposibleAbrir", "Imposible abrir archivo.") + "\n" +
                           shell::MotivoExcepcion(std::current_exception()));
  }
  // Marks every teacher. Rows follow record order, so the last row holds the highest record
  // number, and the marks never shrink below a thousand.
  FijarMarcasProfesores(1, profesores_.empty() ? 0 : static_cast<size_t>(profesores_.back().Registro));
}

void TFormExportarZelmoControl::TitulosColumnas() {
  auto texto = [](const char* clave, const char* porDefecto) {
    return platform::fromCp1252(shell::TraducirTexto(clave, porDefecto));
  };
  modelo_->FijarTitulo(TModeloProfes::Check, texto("SMarca", "Marca"));
  modelo_->FijarTitulo(TModeloProfes::Abrev, texto("SAbrev", "Abrev"));
  modelo_->FijarTitulo(TModeloProfes::Nombre, texto("SNombre", "Nombre"));
  // The department column takes the caption of the print selection's
  // "Departamento" button in the current language; as a column title it
  // reads without the colon a label's caption may end in.
  char destino[shell::LongTextoMensaje];
  QString depart = platform::fromCp1252(
      shell::TraducirTextoSeccion("SelecImprimir", "BDepartamento", "Departamento", destino)).trimmed();
  while (depart.endsWith(QLatin1Char(':'))) depart = depart.chopped(1).trimmed();
  modelo_->FijarTitulo(TModeloProfes::Depart, depart);
}

int TFormExportarZelmoControl::Ejecutar() { return platform::execModal(*this); }

void TFormExportarZelmoControl::BMarcarTodosClick() {
  // Sets every entry of the current vector, not only those of the listed teachers.
  FijarMarcasProfesores(1, MarcasProfesores.size());
  modelo_->Refrescar();
}

void TFormExportarZelmoControl::BDesmarcarTodosClick() {
  FijarMarcasProfesores(0, MarcasProfesores.size());
  modelo_->Refrescar();
}

void TFormExportarZelmoControl::TProfesCheckChange(int fila) {
  if (fila < 0 || fila >= modelo_->rowCount()) return;
  const QModelIndex i = modelo_->index(fila, TModeloProfes::Check);
  // Goes through setData so the toggle and the repaint of that row happen together.
  modelo_->setData(i, {}, Qt::CheckStateRole);
}

void TFormExportarZelmoControl::BExportarClick() {
  TDatosAsistencia datos;
  datos.Profesores = profesores_;
  datos.Asigs = asigs_;
  datos.Curso = platform::toCp1252(EdCurso->text());
  datos.BorrarAntiguo = CBBorrarAntiguo->isChecked();
  const std::string separador = platform::toCp1252(QString(platform::reportFormats().decimalSeparator));
  // The separator is used only if it encodes to a single byte in code page 1252; otherwise a comma
  // is used.
  datos.SeparadorDecimal = separador.size() == 1 ? separador[0] : ',';
  const TAjustesConexion ajustes = LeerAjustesConexion();
  // A course that is not four digits is said and left to be mended; every
  // other outcome closes the form.
  if (ExportacionAsistencia(datos, ajustes) == ResultadoAsistencia::CursoNoValido) return;
  accept();
}

void ExportarZelmoControl(QWidget* owner) {
  TFormExportarZelmoControl dialogo(owner);
  // The dialog is translated after construction and then shown modally; it lives only for this
  // call.
  shell::TVentanaPrincipal::TraducirFormulario(&dialogo);
  dialogo.Ejecutar();
}

}  // namespace interchange
