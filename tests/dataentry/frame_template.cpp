/*
 * Writes a curriculum template for the frame's tests and drives the group-from-template dialog.
 * PlantillaEscuela copies three template tables from the source data folder into the start folder,
 * fills them, and only then makes "escuela" the current template. CrearGrupoDePlantilla clicks the
 * frame's group button while a scoped modal driver fills in and accepts the dialog that the click
 * opens. InstalarDialogos installs the handler that the group button calls.
 */
#include "frame_template.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>

#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "editors/bulk_addition_form.h"
#include "editors/group_form.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/folders.h"
#include "platform/modal.h"
#include "shell/core/template_store.h"

namespace fs = std::filesystem;

namespace testsupport {

void PlantillaEscuela() {
  const fs::path base = fs::path(TESALUMA_SOURCE_DIR) / "data" / "plantillas";
  const fs::path carpeta = fs::path(platform::startFolder()) / "plantillas" / "escuela";
  fs::create_directories(carpeta);
  // overwrite_existing lets a second call in the same start folder replace the tables instead of
  // failing on files already there.
  for (const char* t : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.DBF"})
    fs::copy_file(base / t, carpeta / t, fs::copy_options::overwrite_existing);
  platform::DbfDatabase db(carpeta.string());
  {
    platform::DbfCursor n(db, "NomAsgpl.dbf");
    n.open();
    int numero = 0;
    // numero runs from 1 to 4, so MAT gets N 1 and HIS gets N 4.
    for (const char* abrev : {"MAT", "LEN", "FRA", "HIS"}) {
      n.append();
      n.setInt("N", ++numero);
      n.setText("ABREV", abrev);
      n.setText("NOMBRE", abrev);
      n.setInt("POND", 1);
      n.setText("COLORFONDO", "255");
      n.setInt("ESTILOFOND", 1);
      n.setText("COLORFUENT", "0");
      n.post();
    }
  }
  {
    platform::DbfCursor nc(db, "NivCurPl.dbf");
    nc.open();
    nc.append();
    nc.setText("NIVEL", "ESO");
    nc.setText("CURSO", "1");
    nc.setText("NIVCUR", "ESO1");
    nc.post();
  }
  {
    platform::DbfCursor a(db, "AsigCurPl.DBF");
    a.open();
    int numero = 0;
    // The session string has one '1' per hour: MAT has 4 hours and "1111", and FRA has 2 hours and
    // "11".
    for (auto [abrev, bloque, horas, sesiones] :
         {std::tuple{"MAT", "C", "4", "1111"}, std::tuple{"LEN", "C", "3", "111"}, std::tuple{"HIS", "C", "2", "11"},
          std::tuple{"FRA", "O", "2", "11"}}) {
      a.append();
      a.setInt("N", ++numero);
      a.setText("NIVCUR", "ESO1");
      a.setText("ABREV", abrev);
      a.setText("BLOQUE", bloque);
      a.setText("NHORAS", horas);
      a.setText("SESIONES", sesiones);
      a.post();
    }
  }
  // This comes last, once every table is written and its cursor has gone out of scope.
  editors::FijarPlantillaActual("escuela");
}

void InstalarDialogos() { dataentry::AccionesMarcoDatos.AnadirDesdePlantilla = editors::AnadirDesdeMarco; }

bool CrearGrupoDePlantilla(dataentry::TMarcoDatos& marco, const std::string& letra) {
  // The check comes before the driver is installed, so a disabled button returns false without
  // clicking and leaves no driver waiting.
  if (!marco.BAnadirGrupo->isEnabled()) return false;
  // The driver answers the modal dialog opened by the click below. It types the letter, presses
  // the create button, and returns Accepted so the modal call ends.
  platform::ScopedModalDriver driver([&letra](QDialog& d) {
    auto& f = static_cast<editors::TFormAnadirGrupo&>(d);
    f.EdGrupo->setText(QString::fromStdString(letra));
    f.BCrearGrupo->click();
    return static_cast<int>(QDialog::Accepted);
  });
  marco.BAnadirGrupo->click();
  return true;
}

}  // namespace testsupport
