// The programs' event dispatch: an exception a handler lets out goes to the
// installed report, and the event loop goes on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <string>
#include <vector>

#include "platform/core/dbf_format.h"
#include "platform/guarded_application.h"

namespace {

// Throws at each event of its type, and counts them.
class Lanzador : public QObject {
 public:
  static inline const QEvent::Type Tipo = static_cast<QEvent::Type>(QEvent::User + 58);
  int recibidos = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() != Tipo) return QObject::event(e);
    ++recibidos;
    throw platform::DbfError("cannot write table Errores.dbf: No space left on device");
  }
};

TEST(GuardedApplication, AnExceptionAHandlerLetsOutIsReportedOnceAndTheLoopGoesOn) {
  ASSERT_NE(dynamic_cast<platform::GuardedApplication*>(QCoreApplication::instance()), nullptr);
  std::vector<std::string> informes;
  Lanzador lanzador;
  platform::setExceptionReport([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const platform::DbfError& error) {
      informes.push_back(error.what());
    }
    // While the report is open (its box runs a loop), the same failure met
    // again is not reported on top of it.
    QCoreApplication::postEvent(&lanzador, new QEvent(Lanzador::Tipo));
    QCoreApplication::processEvents();
  });
  QCoreApplication::postEvent(&lanzador, new QEvent(Lanzador::Tipo));
  QCoreApplication::processEvents();
  EXPECT_EQ(lanzador.recibidos, 2);
  ASSERT_EQ(informes.size(), 1u);
  EXPECT_EQ(informes[0], "cannot write table Errores.dbf: No space left on device");

  // The next failure is reported again.
  QCoreApplication::postEvent(&lanzador, new QEvent(Lanzador::Tipo));
  QCoreApplication::processEvents();
  EXPECT_EQ(informes.size(), 2u);
  platform::setExceptionReport({});
}

}  // namespace
