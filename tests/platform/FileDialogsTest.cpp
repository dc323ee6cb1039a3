// The real file dialog: its prompt row and accept text, its start folder and
// the folder kept per kind of file, and its Japanese file list, read from the
// widgets the user would see.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <gtest/gtest.h>

#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "support/PrintQString.h"

namespace {

// Points HOME at a folder of the test's own while it lives.
class HomeAt {
public:
    explicit HomeAt(const QString &home) : previous_(qgetenv("HOME")) { qputenv("HOME", home.toLocal8Bit()); }
    ~HomeAt() { qputenv("HOME", previous_); }

private:
    QByteArray previous_;
};

struct Seen {
    bool nonNative = false;
    QString prompt;                   // the prompt label's text; empty when there is none
    bool promptOnTopRowAlone = false; // row 0, every column, nothing else on row 0
    QStringList buttons;
};

Seen look(const Platform::FileRequest &request)
{
    Seen seen;
    Platform::setModalRunner([&seen](QDialog &d) {
        auto &f = static_cast<QFileDialog &>(d);
        seen.nonNative = f.testOption(QFileDialog::DontUseNativeDialog);
        auto *grid = qobject_cast<QGridLayout *>(f.layout());
        if (auto *label = f.findChild<QLabel *>(QStringLiteral("FilePrompt")); label && grid) {
            seen.prompt = label->text();
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
            bool alone = true;
            for (int i = 0; i < grid->count(); ++i) {
                int r, c, rs, cs;
                grid->getItemPosition(i, &r, &c, &rs, &cs);
                if (r == 0 && grid->itemAt(i)->widget() != label)
                    alone = false;
            }
            seen.promptOnTopRowAlone =
                alone && row == 0 && column == 0 && rowSpan == 1 && columnSpan == grid->columnCount();
        }
        for (QPushButton *b : f.findChildren<QPushButton *>())
            if (b->isVisibleTo(&f))
                seen.buttons << b->text();
        d.reject();
        return int(QDialog::Rejected);
    });
    Platform::chooseFile(nullptr, request);
    Platform::setModalRunner(nullptr);
    return seen;
}

TEST(FileDialogs, PromptTakesTheTopRowAndTheAcceptButtonItsText)
{
    Platform::fileRequests().clear();
    const Seen folder = look({.kind = Platform::FileRequest::Folder,
                              .caption = QStringLiteral("フォルダ"),
                              .prompt = QStringLiteral("保存するフォルダを選んでください。"),
                              .acceptLabel = QStringLiteral("選択")});
    EXPECT_TRUE(folder.nonNative);
    EXPECT_EQ(folder.prompt, QStringLiteral("保存するフォルダを選んでください。"));
    EXPECT_TRUE(folder.promptOnTopRowAlone);
    EXPECT_TRUE(folder.buttons.contains(QStringLiteral("選択"))) << folder.buttons.join('|').toStdString();

    // Without them the dialog keeps its own texts and adds no row.
    const Seen plain = look({.kind = Platform::FileRequest::Save, .caption = QStringLiteral("保存")});
    EXPECT_TRUE(plain.nonNative);
    EXPECT_TRUE(plain.prompt.isEmpty());
    EXPECT_FALSE(plain.buttons.contains(QStringLiteral("選択")));
    EXPECT_TRUE(plain.buttons.filter(QStringLiteral("Save")).size() == 1) << plain.buttons.join('|').toStdString();

    ASSERT_EQ(Platform::fileRequests().size(), 2);
    EXPECT_EQ(Platform::fileRequests()[0].prompt, QStringLiteral("保存するフォルダを選んでください。"));
    EXPECT_EQ(Platform::fileRequests()[0].acceptLabel, QStringLiteral("選択"));
}

} // namespace

namespace {

// The folder the dialog opened in; answers with path (empty: cancels).
QString openedIn(const Platform::FileRequest &request, const QString &answer = QString())
{
    QString folder;
    Platform::setModalRunner([&](QDialog &d) {
        folder = QDir(static_cast<QFileDialog &>(d).directory()).absolutePath();
        if (answer.isEmpty()) {
            d.reject();
            return int(QDialog::Rejected);
        }
        d.setProperty(Platform::scriptedFileProperty(), answer);
        d.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    });
    Platform::chooseFile(nullptr, request);
    Platform::setModalRunner(nullptr);
    return folder;
}

} // namespace

TEST(FileDialogs, KindOfFileFromTheSuggestedNameOrTheFilter)
{
    using R = Platform::FileRequest;
    const struct {
        R request;
        QString kind;
    } cases[] = {
        {{.kind = R::Save, .fileName = QStringLiteral("20261217093000_家計_日記データ.txt")}, QStringLiteral("txt")},
        {{.kind = R::Save, .fileName = QStringLiteral("月間集計.CSV")}, QStringLiteral("csv")},
        {{.kind = R::Open, .filter = QStringLiteral("CSV (*.csv)")}, QStringLiteral("csv")},
        {{.kind = R::Open, .filter = QStringLiteral("バックアップ (*.bkup *.old)")}, QStringLiteral("bkup")},
        {{.kind = R::Folder, .caption = QStringLiteral("フォルダ")}, QStringLiteral("folder")},
        {{.kind = R::Open, .filter = QStringLiteral("すべて (*)")}, QString()},
        {{.kind = R::Save}, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Platform::fileKind(c.request), c.kind)
            << c.request.fileName.toStdString() << c.request.filter.toStdString();
}

TEST(FileDialogs, OpensInTheFolderLastUsedForItsKindElseInTheHomeFolder)
{
    QTemporaryDir home, exports, gone;
    ASSERT_TRUE(home.isValid() && exports.isValid() && gone.isValid());
    const HomeAt at(home.path());
    // The user's own home, as outside tests (the redirected case comes last).
    const QString previous = Platform::folderRoot();
    Platform::setFolderRoot(QString());
    const QString homePath = QDir(home.path()).absolutePath();
    using R = Platform::FileRequest;
    const R csvSave{.kind = R::Save, .caption = QStringLiteral("保存"), .fileName = QStringLiteral("a.csv")};
    const R csvOpen{
        .kind = R::Open, .caption = QStringLiteral("ファイル選択"), .filter = QStringLiteral("CSV (*.csv)")};
    const R diarySave{.kind = R::Save, .caption = QStringLiteral("保存"), .fileName = QStringLiteral("日記.txt")};

    // Nothing kept anywhere: the home folder, never the working folder.
    EXPECT_EQ(openedIn(csvSave), homePath);

    QMap<QString, QString> kept;
    Platform::setFolderMemory({[&](const QString &kind) { return kept.value(kind); },
                               [&](const QString &kind, const QString &folder) { kept[kind] = folder; }});
    EXPECT_EQ(openedIn(csvSave), homePath);
    EXPECT_TRUE(kept.isEmpty()) << "a cancelled dialog keeps nothing";
    EXPECT_EQ(openedIn(csvSave, QDir(exports.path()).filePath(QStringLiteral("a.csv"))), homePath);
    EXPECT_EQ(QDir(kept.value(QStringLiteral("csv"))).absolutePath(), QDir(exports.path()).absolutePath());

    // The open dialog of the same kind follows; another kind does not.
    EXPECT_EQ(openedIn(csvOpen), QDir(exports.path()).absolutePath());
    EXPECT_EQ(openedIn(diarySave), homePath);
    // The caller's own folder wins.
    R own = diarySave;
    own.directory = exports.path();
    EXPECT_EQ(openedIn(own), QDir(exports.path()).absolutePath());
    // A kept folder that is gone falls back to home.
    kept[QStringLiteral("csv")] = gone.path();
    gone.remove();
    EXPECT_EQ(openedIn(csvOpen), homePath);

    // Special folders redirected below a root: home goes with them.
    QTemporaryDir root;
    Platform::setFolderRoot(root.path());
    EXPECT_EQ(openedIn(diarySave), QDir(root.path()).absolutePath());
    Platform::setFolderRoot(previous);

    Platform::setFolderMemory({});
}

// Qt's file model writes sizes and dates in the system's locale and leaves a
// folder's type untranslated; the dialog shows them the Japanese way whatever
// the locale the tests run under.
TEST(FileDialogs, ListsSizesTypesAndDatesInJapanese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    ASSERT_TRUE(d.mkdir(QStringLiteral("sub")));
    QFile file(d.filePath(QStringLiteral("four.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a,b\n");
    file.flush();
    const QDateTime stamp(QDate(2026, 12, 7), QTime(9, 5));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    QLocale locale;
    QStringList fileRow, folderRow;
    Platform::setModalRunner([&](QDialog &dlg) {
        auto &f = static_cast<QFileDialog &>(dlg);
        locale = f.locale();
        auto *view = f.findChild<QTreeView *>(QStringLiteral("treeView"));
        const auto row = [&](const QString &name) {
            QStringList cells;
            if (!view)
                return cells;
            QAbstractItemModel *m = view->model();
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < m->rowCount(root); ++r)
                if (m->index(r, 0, root).data().toString() == name)
                    for (int c = 0; c < 4; ++c)
                        cells << m->index(r, c, root).data().toString();
            return cells;
        };
        // The model reads the folder on a thread of its own.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            QCoreApplication::processEvents();
            fileRow = row(QStringLiteral("four.csv"));
            folderRow = row(QStringLiteral("sub"));
            if (fileRow.size() == 4 && !fileRow[1].isEmpty() && !fileRow[3].isEmpty() && folderRow.size() == 4)
                break;
            QThread::msleep(10);
        }
        dlg.reject();
        return int(QDialog::Rejected);
    });
    Platform::chooseFile(nullptr, {.kind = Platform::FileRequest::Open,
                                   .caption = QStringLiteral("ファイル選択"),
                                   .directory = dir.path(),
                                   .filter = QStringLiteral("CSV (*.csv)")});
    Platform::setModalRunner(nullptr);

    EXPECT_EQ(locale.name(), QStringLiteral("ja_JP"));
    ASSERT_EQ(fileRow.size(), 4);
    EXPECT_EQ(fileRow[1], QStringLiteral("4 バイト"));
    EXPECT_EQ(fileRow[3], QStringLiteral("2026/12/07 9:05"));
    ASSERT_EQ(folderRow.size(), 4);
    EXPECT_EQ(folderRow[2], QStringLiteral("フォルダ"));
}
