#include "platform/FileDialogs.h"

#include "platform/Folders.h"
#include "platform/Language.h"
#include "platform/SaveFile.h"
#include "platform/TestMode.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeView>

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

FolderMemory &memory()
{
    static FolderMemory m;
    return m;
}

// Qt's file model writes sizes and dates in the system's locale, and names a
// folder's type from a catalogue that Qt's Japanese translations lack: the
// dialog's view reads those columns through this proxy in the Japanese form
// the rest of the application shows.
class JapaneseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale ja = japaneseLocale();
        switch (index.column()) {
        case 1:
            if (files->isDir(source))
                return QString();
            return ja.formattedDataSize(files->size(source), 2, QLocale::DataSizeTraditionalFormat);
        case 2:
            if (files->isDir(source))
                return QStringLiteral("フォルダ");
            break;
        case 3:
            return ja.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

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

// Whether the program refuses to write where the user chose (its own
// files and folders, or a place its guard cannot look at): such a place is
// never where the next dialog of the kind opens. An open writes nothing.
bool refusedPlace(const FileRequest &request, const QString &chosen)
{
    switch (request.kind) {
    case FileRequest::Open:
        break;
    case FileRequest::Save:
        return !ChosenFileRefusal(chosen).isEmpty();
    case FileRequest::Folder:
        return !ChosenFolderRefusal(chosen).isEmpty();
    }
    return false;
}

} // namespace

void setFolderMemory(FolderMemory m)
{
    memory() = std::move(m);
}

QString fileKind(const FileRequest &request)
{
    if (request.kind == FileRequest::Folder)
        return QStringLiteral("folder");
    QString suffix = QFileInfo(request.fileName).suffix();
    if (suffix.isEmpty()) {
        static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;()*]+)"));
        suffix = pattern.match(request.filter).captured(1);
    }
    return suffix.toLower();
}

QString startFolder(const FileRequest &request)
{
    if (!request.directory.isEmpty())
        return request.directory;
    const QString kind = fileKind(request);
    if (!kind.isEmpty() && memory().load) {
        const QString last = memory().load(kind);
        if (!last.isEmpty() && QFileInfo(last).isDir())
            return last;
    }
    // Tests redirect every special folder below a root of their own; the
    // home folder goes with them.
    const QString root = folderRoot();
    return root.isEmpty() ? QDir::homePath() : root;
}

QString chooseFile(QWidget *parent, const FileRequest &request)
{
    fileRequests().append(request);
    return slot()->choose(parent, request);
}

QString QtFileDialogs::choose(QWidget *parent, const FileRequest &request)
{
    QFileDialog dlg(parent, request.caption, startFolder(request), request.filter);
    dlg.setObjectName(QStringLiteral("FileDialog"));
    // The widget dialog on every system: only it can carry the prompt and
    // the accept text.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setLocale(japaneseLocale());
    dlg.setProxyModel(new JapaneseFileColumns(&dlg));
    // Sizes, types and dates show whole; the names take the rest.
    if (auto *view = dlg.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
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
    QString chosen;
    if (scripted.isValid()) {
        chosen = scripted.toString();
    } else {
        const QStringList files = dlg.selectedFiles();
        chosen = files.isEmpty() ? QString() : QDir::toNativeSeparators(files.first());
    }
    const QString kind = fileKind(request);
    if (!chosen.isEmpty() && !kind.isEmpty() && memory().save && !refusedPlace(request, chosen)) {
        const QFileInfo info(chosen);
        memory().save(kind, QDir::toNativeSeparators(request.kind == FileRequest::Folder ? info.absoluteFilePath()
                                                                                         : info.absolutePath()));
    }
    return chosen;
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
