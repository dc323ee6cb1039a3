#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace Platform {

// One question for a file or folder, as the caller asked it.
struct FileRequest {
    enum Kind { Open, Save, Folder };
    Kind kind = Open;
    QString caption{};
    QString directory{};
    QString fileName{};    // the suggested name of a save
    QString filter{};      // Qt filter text, "CSV (*.csv)"
    QString prompt{};      // shown above the file list; none when empty
    QString acceptLabel{}; // the accept button's text; the dialog's own when empty
};

// Asks for a file or folder; the empty text means cancelled.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual QString choose(QWidget *parent, const FileRequest &request) = 0;
};

// A QFileDialog, shown through the modal runner below.
class QtFileDialogs : public FileDialogService {
public:
    QString choose(QWidget *parent, const FileRequest &request) override;
};

// Answers from a queue (empty text = cancel; an empty queue cancels too).
class ScriptedFileDialogs : public FileDialogService {
public:
    explicit ScriptedFileDialogs(QList<QString> answers = {}) : answers_(std::move(answers)) {}
    void push(const QString &answer) { answers_.append(answer); }
    QString choose(QWidget *parent, const FileRequest &request) override;
    int left() const { return int(answers_.size()); }

private:
    QList<QString> answers_;
};

// Where the folder last used for each kind of file is kept: the application
// points this at its settings at start. Without it nothing is kept.
struct FolderMemory {
    std::function<QString(const QString &kind)> load;
    std::function<void(const QString &kind, const QString &folder)> save;
};
void setFolderMemory(FolderMemory memory);
// The kind of file a request asks for, by which its last folder is kept: the
// extension of the suggested name, else of the filter's first pattern, in
// lower case ("csv", "txt"); "folder" for a folder; empty when neither says.
QString fileKind(const FileRequest &request);
// The folder a dialog opens in: the request's own, else the folder last used
// for its kind while that still exists, else the user's home folder (the
// redirected root while tests redirect the special folders).
QString startFolder(const FileRequest &request);

// Asks the current service and records the request in fileRequests().
QString chooseFile(QWidget *parent, const FileRequest &request);
QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory = QString(),
                        const QString &filter = QString());
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory = QString(),
                        const QString &fileName = QString(), const QString &filter = QString());
QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &directory = QString());
// Every request made since the last clear, in order.
QList<FileRequest> &fileRequests();
// Takes ownership; nullptr restores QtFileDialogs.
void setFileDialogService(std::unique_ptr<FileDialogService> s);

// How the platform's own dialogs are run modally. The controls layer points
// this at its modal-answer seam while a test script is active. With no
// runner, the dialog runs with exec(); under test, where nobody could answer
// it, it is rejected instead.
using ModalRunner = std::function<int(QDialog &)>;
void setModalRunner(ModalRunner runner);
int runModal(QDialog &dialog);
// The property through which a scripted answer reaches QtFileDialogs; an
// unshown QFileDialog does not report a selection reliably.
inline const char *scriptedFileProperty()
{
    return "kitScriptedFile";
}

} // namespace Platform
