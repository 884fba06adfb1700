#include "printing/data_list_report.h"

#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "database/core/data_module_core.h"
#include "dataentry/data_frame.h"
#include "dataentry/frame_layouts.h"
#include "model/data_preparation.h"
#include "platform/db_texts.h"
#include "platform/qt_text.h"
#include "platform/report_dbf_source.h"
#include "printing/incidents_form.h"
#include "printing/page_setup_form.h"
#include "services/translation.h"

namespace printing {

TFormListas* FormListas = nullptr;

namespace {

bool EsEntidad(TListaDatos l) { return l == ListaProf || l == ListaGrup || l == ListaAulas; }

// Lists of a grid on screen (the incidents viewer's, the error list, the
// grids of the data-entry tabs): they print its columns under its titles.
bool DeRejilla(TListaDatos l) {
  return l == ListaIncidencias || l == ListaErrores || l == ListaNomAsg || l == ListaAsig || l == ListaAsigProf;
}

// A grid's title on one line: its line break ("~") becomes a blank, and the
// header of the column's group (the number of a teacher of "Asig. de
// prof.") follows it.
QString TituloDeRejilla(const platform::DbGridColumn& c) {
  QString t = c.title;
  t.replace(QLatin1Char('~'), QLatin1Char(' '));
  return t + c.group;
}

// Fields of the teacher, group and room tables that the report's own column
// list does not title: the caption the tab shows beside the field's edit.
QString TituloDePestana(const QString& campo) {
  struct Etiqueta {
    const char* campo;
    const char* componente;
    const char* defecto;
  };
  static constexpr Etiqueta kEtiquetas[] = {{"DEPART", "LDepartProf", "Departamento"},
                                            {"DESCRIP", "LDescGrup", "Descripción"},
                                            {"TUTOR", "LTutorGrup", "Tutor"},
                                            {"BANDAH", "LGrupMarco", "Marco"}};
  for (const Etiqueta& e : kEtiquetas) {
    if (campo != QLatin1String(e.campo)) continue;
    if (dataentry::MarcoDatos)
      if (auto* l = dataentry::MarcoDatos->findChild<QLabel*>(QString::fromLatin1(e.componente)))
        return l->text();
    return QString::fromUtf8(e.defecto);
  }
  return {};
}

// Fields a list leaves out.
bool Excluido(TListaDatos lista, const QString& campo) {
  auto en = [&](std::initializer_list<const char*> nombres) {
    return std::any_of(nombres.begin(), nombres.end(), [&](const char* n) { return campo == QLatin1String(n); });
  };
  switch (lista) {
    case ListaIncidencias: return en({"NASIG"});
    // What the error grid does not show: where each error leads.
    case ListaErrores: return en({"TABLA", "LINEA", "ITEM"});
    case ListaAsigProf: return en({"N2", "ID"});
    case ListaNomAsg: return en({"COLORFUENT", "COLORFONDO", "ESTILOFOND", "ID", "N2"});
    case ListaAsig:
      return en({"PREF", "ID", "N2", "PROFN", "GRUPN", "AULAN", "CUAD1", "CUAD2"}) ||
             (!model::AulasAlternativas && en({"AULA1", "AULA2", "AULA3", "AULA4"}));
    case ListaProf:
    case ListaGrup:
    case ListaAulas: return en({"ID", "N", "CUAD1", "CUAD2", "PREF"});
    default: return false;
  }
}

// The titles the report gives some fields in every list; empty for others.
QString TituloTraducido(const QString& campo) {
  struct Regla {
    const char* campo;
    const char* clave;
    const char* defecto;
  };
  static constexpr Regla kReglas[] = {
      {"N", "SNum", "Nº"},          {"ABREV", "SAbrev", "Abrev"},      {"ABREV8", "SAbrevLarga", "Abrev.2"},
      {"NOMBRE", "SNombre", "Nombre"}, {"POND", "SPond", "Pond."},     {"ASIG", "SAsig", "Asig."},
      {"GRUP", "SGrupo", "Grupo"},  {"PROF", "SProf", "Prof."},        {"NIVEL", "SNivel", "Nivel"},
      {"CURSO", "SCurso", "Curso"}, {"ACTIV", "SActiv", "Activ"},      {"NALUM", "SAlum", "Alum"},
      {"NHORAS", "SHoras", "Horas"}, {"SESI", "SSesiones", "Sesiones"}, {"TIPO", "STipo", "Tipo"},
      {"NCON", "SConex", "Conex"},  {"EDIFICIO", "SEdif", "Edif"},
  };
  for (const Regla& r : kReglas)
    if (campo == QLatin1String(r.campo)) return TextoListado(r.clave, r.defecto);
  if (campo == QLatin1String("SESICON")) return TextoListado("SSesiones", "Sesiones") + TextoListado("SCon", "Con");
  if (campo == QLatin1String("NCONFLEX")) return TextoListado("SConex", "Conex") + TextoListado("SFlex", "Flex");
  if (campo == QLatin1String("NIVELCON"))
    return TextoListado("SNivel", "Nivel") + TextoListado("SCon", "Con") + TextoListado("SFlex", "Flex");
  if (campo.size() == 5 && campo.startsWith(QLatin1String("AULA")) && campo[4] >= QLatin1Char('0') &&
      campo[4] <= QLatin1Char('4'))
    return TextoListado("SAula", "Aula") + QString::number(campo[4].digitValue() + 1);
  return {};
}

}  // namespace

std::vector<platform::DbGridColumn> ListaColumnas(TListaDatos lista) {
  switch (lista) {
    case ListaIncidencias: return {{QStringLiteral("TEXTO"), 200, QStringLiteral("Advertencias")}};
    case ListaErrores: return dataentry::ColumnasErrores();
    case ListaNomAsg: return dataentry::ColumnasNomAsg();
    case ListaAsig: return dataentry::ColumnasLineas(false);
    case ListaAsigProf: return dataentry::ColumnasAsigProf();
    case ListaProf:
      return {{"ABREV", 4, "Abrev."}, {"NOMBRE", 40, "Nombre"}, {"MAXHDIA", 10, "MaxHDia"},
              {"MINHDIA", 10, "MinHDia"}, {"PREF", 80, "Preferencias"}};
    case ListaGrup:
      return {{"ABREV", 4, "Abrev"}, {"TURNO", 4, "Turno"},     {"NIVEL", 5, "Nivel"},
              {"CURSO", 4, "Curso"}, {"GRUPO", 4, "Grupo"},     {"MAXALUM", 10, "MaxAlum"},
              {"PREF", 80, "Preferencias"}};
    case ListaAulas:
      return {{"ABREV", 4, "Abrev."}, {"NOMBRE", 40, "Nombre"}, {"MAXALUM", 10, "MaxAlum"},
              {"PREF", 80, "Preferencias"}};
    default: return {};
  }
}

std::vector<TColumnaListado> ColumnasListado(TListaDatos lista, const std::vector<platform::DbfField>& campos,
                                             const platform::DbfCursor* tabla) {
  const std::vector<platform::DbGridColumn> columnas = ListaColumnas(lista);
  // The column list's fields first, then the others in stored order.
  std::vector<const platform::DbfField*> orden;
  auto campo = [&](const QString& nombre) -> const platform::DbfField* {
    for (const platform::DbfField& f : campos)
      if (nombre.compare(QString::fromStdString(f.name), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
  };
  for (const platform::DbGridColumn& c : columnas)
    if (const platform::DbfField* f = campo(c.field); f && std::find(orden.begin(), orden.end(), f) == orden.end())
      orden.push_back(f);
  for (const platform::DbfField& f : campos)
    if (std::find(orden.begin(), orden.end(), &f) == orden.end()) orden.push_back(&f);

  std::vector<TColumnaListado> r;
  for (const platform::DbfField* f : orden) {
    const QString nombre = QString::fromStdString(f->name);
    if (Excluido(lista, nombre)) continue;
    const platform::DbGridColumn* c = nullptr;
    for (const platform::DbGridColumn& x : columnas)
      if (x.field.compare(nombre, Qt::CaseInsensitive) == 0) c = &x;
    int ancho = c ? c->width : (f->type == 'N' || f->type == 'F' || f->type == 'I' || f->type == '+' || f->type == 'O')
                                   ? 10
                                   : f->width;
    if (EsEntidad(lista) && nombre == QLatin1String("ABREV")) ancho = 12;
    if (EsEntidad(lista) && nombre == QLatin1String("NIVEL")) ancho = 7;
    ancho = std::max(ancho, 3);
    QString titulo;
    if (DeRejilla(lista) && c) {
      // The error grid shows no titles.
      if (lista != ListaErrores) titulo = TituloDeRejilla(*c);
    } else {
      titulo = c && !c->title.isEmpty() ? c->title : platform::displayLabel(tabla, nombre);
      if (EsEntidad(lista) && !c) titulo = TituloDePestana(nombre);
      if (titulo.isEmpty()) titulo = nombre;
      const int tilde = titulo.indexOf(QLatin1Char('~'));
      if (tilde >= 0) titulo.remove(tilde, 1);
      if (const QString t = TituloTraducido(nombre); !t.isEmpty()) titulo = t;
    }
    r.push_back({nombre, ancho, titulo});
  }
  return r;
}

TListaDatos ListaEnPantalla(platform::DbfCursor** tabla) {
  *tabla = nullptr;
  // The viewer is modal: while it shows, it is the active form.
  if (FormIncidencias && FormIncidencias->isVisible()) {
    *tabla = &FormIncidencias->wwTableIncidencias;
    return ListaIncidencias;
  }
  database::TModuloDatos* m = database::ModuloDatos;
  dataentry::TMarcoDatos* marco = dataentry::MarcoDatos;
  if (!m || !marco) return ListaNinguna;
  if (marco->gridErrores && marco->gridErrores->hasFocus()) {
    *tabla = &m->TablaErrores;
    return ListaErrores;
  }
  QWidget* tab = marco->PageControl ? marco->PageControl->currentWidget() : nullptr;
  struct Caso {
    QWidget* tab;
    TListaDatos lista;
    platform::DbfCursor* tabla;
  } const casos[] = {
      {marco->TabNomAsg, ListaNomAsg, &m->TablaNomAsg}, {marco->TabAsig, ListaAsig, &m->TablaAsig},
      {marco->TabProfes, ListaProf, &m->TablaProf},     {marco->TabGrupos, ListaGrup, &m->TablaGrup},
      {marco->TabAulas, ListaAulas, &m->TablaAula},     {marco->TabAsigProf, ListaAsigProf, &m->TablaAsigProf}};
  for (const Caso& c : casos)
    if (tab && tab == c.tab) {
      *tabla = c.tabla;
      return c.lista;
    }
  return ListaNinguna;
}

TFormListas::TFormListas(QWidget* owner) {
  QR.title = QStringLiteral("Listado");
  QR.printIfEmpty = false;
  CrearMarcoListado(*this, {99, 378, 493, 79, 0, 80, 25, 0, 71, 65});
  QR.beforePrint = [this](bool& print) { QRBeforePrint(print); };
  FormListas = this;
  FormCreate(owner);
}

TFormListas::~TFormListas() {
  FormDestroy();
  FormListas = nullptr;
}

void TFormListas::FormCreate(QWidget* owner) {
  CargarLogo();
  // What to list is what the user had on screen when giving the command:
  // it is read before the page set-up opens, because that dialog takes the
  // focus from the error list, and the window system gives it back only
  // some time after the dialog has closed.
  platform::DbfCursor* tabla = nullptr;
  Lista = ListaEnPantalla(&tabla);
  Tag = ConfigurarPaginaListado(QR, owner);
  FuenteYCentroListado(*this);
  const QFont general = QR.font;
  AltoLetra = platform::Report::textHeight(general);
  AnchoLetra = platform::Report::textWidth(general);

  if (!tabla || !tabla->isOpen()) {
    Tag = 0;
    return;
  }
  static constexpr const char* kTitulos[][2] = {
      {"", ""},
      {"SListaInciden", "Lista de incidencias"},
      {"SListaErrores", "Errores"},
      {"SListaNomAsig", "Lista de nombres de asignaturas"},
      {"SListaAsig", "Lista de asignaturas"},
      {"SListaProf", "Lista de profesores"},
      {"SListaGrup", "Lista de grupos"},
      {"SListaAulas", "Lista de aulas"},
      {"SListaAsigProf", "Lista de asignaturas de profesores"},
  };
  LabelTitulo->setCaption(TextoListado(kTitulos[Lista][0], kTitulos[Lista][1]));
  TablaLista = tabla;
  fuente_ = std::make_unique<platform::DbfReportSource>(*tabla);
  QR.setDataSource(fuente_.get());

  std::vector<platform::DbfField> campos;
  for (int i = 0; i < tabla->fieldCount(); ++i) campos.push_back(tabla->fieldDef(i));
  Columnas = ColumnasListado(Lista, campos, tabla);
  double x = 5;
  const double ancho = AnchoLetra - 2;
  std::vector<platform::ReportLabel*> titulos;
  for (const TColumnaListado& c : Columnas) {
    auto* l = QR.addLabel(BandaTitulo, QStringLiteral("Titulo") + c.campo);
    l->setAutoSize(false);
    l->setAutoStretch(false);
    l->setWordWrap(false);
    // A column is at least as wide as its title and the gap before the
    // next one, so that a title longer than the field's values ("Nº Alum"
    // over four digits) prints whole at the report's size.
    const double anchoTitulo = std::ceil(platform::Report::textWidth(general, c.titulo)) + 4;
    l->setBounds(x, BandaTitulo->height() - AltoLetra - 2, std::max(c.ancho * ancho, anchoTitulo), AltoLetra);
    l->setCaption(c.titulo);
    titulos.push_back(l);
    auto* d = QR.addDataText(BandaDetalle, c.campo, QStringLiteral("Campo") + c.campo);
    d->setAutoSize(false);
    d->setAutoStretch(false);
    d->setWordWrap(false);
    d->setBounds(x, 2, l->width(), AltoLetra);
    x = std::floor(x + l->width());
  }
  AjustarEncabezados(titulos, BandaTitulo->width());
  tabla->disableControls();
  MarcaLista = tabla->bookmark();
}

void TFormListas::FormDestroy() {
  if (TablaLista && fuente_) {
    TablaLista->gotoBookmark(MarcaLista);
    TablaLista->enableControls();
  }
  fuente_.reset();
  TablaLista = nullptr;
}

}  // namespace printing
