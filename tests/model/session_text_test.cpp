// The description of a selected session or free text.
#include <gtest/gtest.h>

#include <cstring>

#include "model/manual_edit.h"
#include "model/rings.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/small_schools.h"

using namespace model;

// Each case sets the global MediasHoras before asking for the text of a session with the given
// member count. With whole hours, two members read "2". With half hours, four members read "2",
// while odd counts such as 3 and 1 give 1 and 0 followed by the trailing byte shown.
TEST(SessionTextTest, LengthTexts) {
  struct Case {
    int medias, miembros;
    const char* texto;
  };
  for (Case k : {Case{1, 3, "1\xBD"}, Case{0, 2, "2"}, Case{0, 1, "1"}, Case{1, 4, "2"}, Case{1, 1, "0\xBD"}}) {
    MediasHoras = k.medias;
    EXPECT_EQ(k.texto, TextoLongitudSesion(k.miembros)) << k.medias << " " << k.miembros;
  }
  // MediasHoras is a global that other tests read, so it is put back to whole hours here.
  MediasHoras = 0;
}

// Hours counted in half hours: whole hours without a decimal point.
TEST(SessionTextTest, HalfHourCountsReadAsHours) {
  // Odd counts gain ".5", as 25 gives "12.5" and 1 gives "0.5", while 24 gives plain "12".
  for (auto [medias, texto] : {std::pair{0, "0"}, std::pair{1, "0.5"}, std::pair{2, "1"}, std::pair{24, "12"},
                               std::pair{25, "12.5"}})
    EXPECT_EQ(TextoMediasHoras(medias), texto) << medias;
}

TEST(SessionTextTest, DescribesAPlacedSessionInTheStatusBarAndThePanel) {
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::HalfHours);
  // AddLineSessions returns the ids of the ring it adds; element 0 is the member that stands for
  // the ring.
  int s = testsupport::AddLineSessions(f.lineasMedias[0])[0];  // TUT 1A, PR2, A1: three half hours
  // The reassigned teacher shows in brackets after the line's own teacher, giving PR2(PR3) in both
  // texts below.
  Sesiones[s].ProfesorReasignado = 2;
  ColocarSesion(s, 13);  // Tuesday, second half of hour 1 (12 cells a day)
  platform::ScopedRecordingUi ui;
  // A copied free text is set beforehand so the test can see describing a session drop it (Celda
  // -1) while recording the session as the one copied.
  TextoCopiado.Celda = 5;
  DescribirSesion(s);
  EXPECT_EQ(s, SesionCopiada);
  EXPECT_EQ(-1, TextoCopiado.Celda);
  EXPECT_STREQ("TUT", BuscaAsig);
  EXPECT_STREQ("1\xBD", BuscaSesion);
  // CeldaDescrita keeps the ring's cell, which describing does not move.
  EXPECT_EQ(13, CeldaDescrita);
  EXPECT_STREQ("D\xED" "a: 2, Hora: 1.5", TextoSesionBuscada);
  EXPECT_EQ("Asig: TUT  Grup: 1A  Prof: PR2(PR3)  Aula: A1  Ses: 1\xBD  Tipo:   (D\xED" "a: 2, Hora: 1.5)",
            ui->panels[2]);
  EXPECT_EQ("TUT 1A PR2(PR3) A1  1\xBD     \nD\xED" "a: 2, Hora: 1.5", TextoPanelSesion);
  // Describing must leave the grid's occupancy as placing left it.
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(SessionTextTest, IndeterminateTeacherSeveralRoomsAndUnplaced) {
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  int mus = testsupport::AddLineSessions(f.lineaIndeterminada)[0];
  int dib = testsupport::AddLineSessions(f.lineaVariasAulas)[0];
  // The chosen teacher fills BuscaProf, while the line's indeterminate teacher is marked "*" in
  // TextoProfIndet.
  Sesiones[mus].ProfesorElegido = 1;
  platform::ScopedRecordingUi ui;
  DescribirSesion(mus);
  EXPECT_STREQ("PR2", BuscaProf);
  EXPECT_STREQ("*", TextoProfIndet);
  // The room text stays empty for a line whose room is fixed.
  EXPECT_STREQ("", TextoAulaVariable);
  EXPECT_STREQ("Sin colocar", TextoSesionBuscada);
  EXPECT_EQ(-1, CeldaDescrita);
  DescribirSesion(dib);
  EXPECT_STREQ("", TextoProfIndet);
  // A line with several rooms names one in TextoAulaVariable, even though BuscaAula stays empty.
  EXPECT_STREQ("A1", TextoAulaVariable);
  EXPECT_STREQ("", BuscaAula) << "no chosen room yet";
  EXPECT_STREQ("2", BuscaSesion);
  // Nothing to describe clears the fields.
  DescribirSesion(-1);
  EXPECT_STREQ("", BuscaAsig);
  EXPECT_STREQ("", TextoSesionBuscada);
  EXPECT_EQ("", ui->panels[2]);
}

TEST(SessionTextTest, DescribingAFreeTextCopiesItForPasting) {
  testsupport::BuildTinySchool();
  TTextoLibre& t = TextosLibres[4];
  t = TTextoLibre{};
  t.Celda = 2;
  t.Profesor = Variable;  // an indeterminate teacher shows "*", never a record
  t.Grupo = 1;
  t.Aula = SinValor;
  std::strcpy(t.TEXTO[0], "Guardia");
  // A copied session is set so the test sees that describing a free text clears it; only one of
  // the two copies is held at a time.
  SesionCopiada = 3;
  platform::ScopedRecordingUi ui;
  DescribirTextoLibre(4);
  EXPECT_EQ(-1, SesionCopiada);
  EXPECT_EQ(2, TextoCopiado.Celda);
  EXPECT_EQ(2, CeldaDescrita);
  EXPECT_EQ("Grup: 1B  Prof: *  Aula:   Texto: Guardia  (D\xED" "a: 1, Hora: 2)", ui->panels[2]);
  EXPECT_EQ("1B *  Guardia \nD\xED" "a: 1, Hora: 2", TextoPanelSesion);
  // An unplaced text shows nothing but is still copied.
  t.Celda = -1;
  DescribirTextoLibre(4);
  EXPECT_EQ("", ui->panels[2]);
  EXPECT_STREQ("Guardia", TextoCopiado.TEXTO[0]);
  // An index one past the last free text describes nothing and leaves CeldaDescrita at -1.
  DescribirTextoLibre(MaxTextosLibres);
  EXPECT_EQ(-1, CeldaDescrita);
}
