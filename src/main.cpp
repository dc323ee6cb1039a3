/*
 * Creates and names the Qt application, then returns Startup::run's result as the exit code.
 */
#include <QApplication>

#include "app/Startup.h"

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tomekari"));
    return Startup::run(qapp);
}
