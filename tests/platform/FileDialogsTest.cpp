// The real file dialog: its prompt row and accept text, read from the widgets
// the user would see.
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/FileDialogs.h"

namespace {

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
