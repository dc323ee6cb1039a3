#include "ui/kit/ModalAnswers.h"

#include <QDialog>
#include <QList>
#include <QStringList>

namespace Kit {
namespace {
struct ScriptState {
    bool active = false;
    QList<ModalStep> steps;
    QStringList unexpected;
    QStringList shown;
};

ScriptState &state()
{
    static ScriptState s;
    return s;
}

QString nameOf(const QDialog &dlg)
{
    return dlg.windowTitle().isEmpty() ? dlg.objectName() : dlg.windowTitle();
}
} // namespace

int execModal(QDialog &dlg, bool sheet)
{
    auto &s = state();
    if (s.active) {
        s.shown.append(nameOf(dlg));
        if (s.steps.isEmpty()) {
            s.unexpected.append(nameOf(dlg));
            dlg.reject();
            return QDialog::Rejected;
        }
        ModalStep step = s.steps.takeFirst();
        const int r = step(dlg);
        if (dlg.isVisible())
            dlg.hide();
        return r;
    }
    if (sheet && dlg.parentWidget())
        dlg.setWindowModality(Qt::WindowModal);
    return dlg.exec();
}

namespace Script {
void begin()
{
    auto &s = state();
    s.active = true;
    s.steps.clear();
    s.unexpected.clear();
    s.shown.clear();
}

int end()
{
    auto &s = state();
    const int left = int(s.steps.size());
    s.active = false;
    s.steps.clear();
    return left;
}

bool active() { return state().active; }
void push(ModalStep step) { state().steps.append(std::move(step)); }
QStringList unexpected() { return state().unexpected; }
QStringList shown() { return state().shown; }
} // namespace Script

} // namespace Kit
