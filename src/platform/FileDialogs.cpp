#include "platform/FileDialogs.h"

#include "platform/TestMode.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace Platform {
namespace {
std::unique_ptr<FileDialogService> &slot()
{
    static std::unique_ptr<FileDialogService> s = std::make_unique<QtFileDialogs>();
    return s;
}

ModalRunner &runner()
{
    static ModalRunner r;
    return r;
}

// QFileDialog lays itself out on a grid; the prompt takes a new top row
// across every column, the dialog's own rows moving down one.
void addPrompt(QFileDialog &dlg, const QString &prompt)
{
    auto *grid = qobject_cast<QGridLayout *>(dlg.layout());
    if (!grid)
        return;
    struct Placed {
        QLayoutItem *item;
        int row, column, rowSpan, columnSpan;
    };
    QList<Placed> placed;
    for (int i = grid->count() - 1; i >= 0; --i) {
        Placed p{nullptr, 0, 0, 1, 1};
        grid->getItemPosition(i, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
        p.item = grid->takeAt(i);
        placed.append(p);
    }
    for (const Placed &p : placed)
        grid->addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan, p.item->alignment());
    auto *label = new QLabel(prompt, &dlg);
    label->setObjectName(QStringLiteral("FilePrompt"));
    label->setWordWrap(true);
    grid->addWidget(label, 0, 0, 1, qMax(1, grid->columnCount()));
}
} // namespace

QString chooseFile(QWidget *parent, const FileRequest &request)
{
    fileRequests().append(request);
    return slot()->choose(parent, request);
}

QString QtFileDialogs::choose(QWidget *parent, const FileRequest &request)
{
    QFileDialog dlg(parent, request.caption, request.directory, request.filter);
    dlg.setObjectName(QStringLiteral("FileDialog"));
    // The widget dialog on every system: only it can carry the prompt and
    // the accept text.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    switch (request.kind) {
    case FileRequest::Open:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileRequest::Save:
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (!request.fileName.isEmpty())
            dlg.selectFile(request.fileName);
        break;
    case FileRequest::Folder:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    if (!request.prompt.isEmpty())
        addPrompt(dlg, request.prompt);
    if (!request.acceptLabel.isEmpty())
        dlg.setLabelText(QFileDialog::Accept, request.acceptLabel);
    if (runModal(dlg) != QDialog::Accepted)
        return QString();
    const QVariant scripted = dlg.property(scriptedFileProperty());
    if (scripted.isValid())
        return scripted.toString();
    const QStringList files = dlg.selectedFiles();
    return files.isEmpty() ? QString() : QDir::toNativeSeparators(files.first());
}

QString ScriptedFileDialogs::choose(QWidget *, const FileRequest &)
{
    return answers_.isEmpty() ? QString() : answers_.takeFirst();
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    return chooseFile(parent, {FileRequest::Open, caption, directory, QString(), filter});
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &fileName,
                        const QString &filter)
{
    return chooseFile(parent, {FileRequest::Save, caption, directory, fileName, filter});
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &directory)
{
    return chooseFile(parent, {FileRequest::Folder, caption, directory, QString(), QString()});
}

QList<FileRequest> &fileRequests()
{
    static QList<FileRequest> list;
    return list;
}

void setFileDialogService(std::unique_ptr<FileDialogService> s)
{
    slot() = s ? std::move(s) : std::make_unique<QtFileDialogs>();
}

void setModalRunner(ModalRunner r)
{
    runner() = std::move(r);
}

int runModal(QDialog &dialog)
{
    if (runner())
        return runner()(dialog);
    if (isTestMode()) {
        qWarning().noquote() << "unanswered dialog under test:" << dialog.windowTitle();
        dialog.reject();
        return QDialog::Rejected;
    }
    return dialog.exec();
}

} // namespace Platform
