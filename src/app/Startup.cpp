#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

#include "storage/App.h"

namespace Startup {

int run(QApplication &qapp)
{
    // Until the start-up paths land: make sure the data folder exists and show
    // a plain window.
    QDir().mkpath(TomekariApp::GetTomekariFolder());
    QLabel placeholder(QStringLiteral("家計簿"));
    placeholder.resize(480, 320);
    placeholder.show();
    return qapp.exec();
}

} // namespace Startup
