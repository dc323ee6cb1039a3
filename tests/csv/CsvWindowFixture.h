#pragma once
// The import and export windows over the day page's fixture book, with the
// CSV openers installed, file dialogs answered by the modal script and the
// message boxes recorded.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "main/MainWindowFixture.h"
#include "platform/Messages.h"
#include "ui/csv/CSVYomiWindow.h"
#include "ui/csv/CsvInstall.h"

class CsvWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        CsvInstall::install();
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers().clear();
    }
    void TearDown() override
    {
        if (CSVYomiWindow *w = CSVYomiWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        App.Gaika = false;
        Platform::scriptedQuestionAnswers().clear();
        MainWindowTest::TearDown();
    }

    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString p = QDir(root()).filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    static QStringList messages()
    {
        QStringList m;
        for (const auto &r : Platform::recordedMessages())
            m << r.message;
        return m;
    }
    static qint64 count(const QString &where = QString())
    {
        return bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData") + where).toLongLong();
    }
    // A step that types into the named line edits, then presses a button.
    static Kit::ModalStep fill(const QList<std::pair<QString, QString>> &fields, const QString &button)
    {
        return [fields, button](QDialog &d) {
            for (const auto &[name, text] : fields)
                if (auto *e = d.findChild<QLineEdit *>(name))
                    e->setText(text);
            Kit::Script::pressButton(d, button);
            return d.result();
        };
    }
    // A step that chooses the row of the selection list showing name.
    static Kit::ModalStep chooseName(const QString &name)
    {
        return [name](QDialog &d) {
            auto *lb = d.findChild<Kit::ListBox *>(QStringLiteral("LBHanyo"));
            for (int r = 0; lb && r < lb->ListCount(); ++r)
                for (int c = 0; c < lb->ColumnCount(); ++c)
                    if (lb->Cell(r, c) == name)
                        lb->setListIndex(r);
            Kit::Script::pressButton(d, QStringLiteral("PBOK"));
            return d.result();
        };
    }
    // The second click on a cell of a row: the first selects, the next edits.
    static void editCell(CSVYomiWindow *w, int row, int column)
    {
        w->LBMeisai->setListIndex(row);
        w->LBMeisai_CellClick(row, column);
    }
};
