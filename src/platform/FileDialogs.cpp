#include "platform/FileDialogs.h"

#include "platform/TestMode.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>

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

QString ask(QWidget *parent, const FileRequest &request)
{
    fileRequests().append(request);
    return slot()->choose(parent, request);
}
} // namespace

QString QtFileDialogs::choose(QWidget *parent, const FileRequest &request)
{
    QFileDialog dlg(parent, request.caption, request.directory, request.filter);
    dlg.setObjectName(QStringLiteral("FileDialog"));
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
    return ask(parent, {FileRequest::Open, caption, directory, QString(), filter});
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &fileName,
                        const QString &filter)
{
    return ask(parent, {FileRequest::Save, caption, directory, fileName, filter});
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &directory)
{
    return ask(parent, {FileRequest::Folder, caption, directory, QString(), QString()});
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
