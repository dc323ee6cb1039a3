#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "KitTestUtil.h"
#include "platform/FileDialogs.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/ModalAnswers.h"

namespace {
// A small question with a field, a list and OK / Cancel.
struct Question : QDialog {
    QLineEdit *field = new QLineEdit(this);
    QLineEdit *hidden = new QLineEdit(this);
    Kit::ListBox *list = new Kit::ListBox(this);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), this);
    QPushButton *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    QString edited;
    Question()
    {
        setWindowTitle(QStringLiteral("question"));
        auto *l = new QVBoxLayout(this);
        for (QWidget *w : {static_cast<QWidget *>(field), static_cast<QWidget *>(hidden), static_cast<QWidget *>(list),
                           static_cast<QWidget *>(ok), static_cast<QWidget *>(cancel)})
            l->addWidget(w);
        hidden->hide();
        for (int i = 0; i < 4; ++i)
            list->AddRow(QString::number(i * 10));
        field->setText(QStringLiteral("preset"));
        connect(field, &QLineEdit::textEdited, this, [this](const QString &t) { edited = t; });
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        ok->setEnabled(false);
        connect(field, &QLineEdit::textChanged, this, [this] { ok->setEnabled(true); });
    }
};
} // namespace

// "answer Cancel, then type 1234, then choose row 3": one script, three
// questions, no dialog on screen.
TEST(ModalAnswers, ScriptAnswersSeveralQuestionsInOrder)
{
    Kit::Script::begin();
    Kit::Script::push(Kit::Script::press(QStringLiteral("Cancel")));
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("1234"), QStringLiteral("OK")));
    Kit::Script::push(Kit::Script::chooseRowAndPress(3, QStringLiteral("OK")));

    Question first, second, third;
    int changes = 0;
    third.list->onChange = [&] {
        ++changes;
        third.ok->setEnabled(third.list->ListIndex() >= 0);
    };
    EXPECT_EQ(Kit::execModal(first), QDialog::Rejected);
    EXPECT_EQ(Kit::execModal(second), QDialog::Accepted);
    EXPECT_EQ(second.field->text(), QStringLiteral("1234"));
    EXPECT_EQ(second.edited, QStringLiteral("1234")) << "typed as by the keyboard";
    EXPECT_EQ(Kit::execModal(third), QDialog::Accepted);
    EXPECT_EQ(third.list->ListIndex(), 3);
    EXPECT_EQ(changes, 1);

    Question surprise;
    EXPECT_EQ(Kit::execModal(surprise), QDialog::Rejected);
    EXPECT_EQ(Kit::Script::unexpected(), QStringList{"question"});
    EXPECT_EQ(Kit::Script::shown().size(), 4);
    EXPECT_EQ(Kit::Script::end(), 0);
}

TEST(ModalAnswers, HelpersFindOnlyWhatTheUserCouldReach)
{
    Question q;
    EXPECT_FALSE(Kit::Script::typeText(q, 1, QStringLiteral("x"))) << "the hidden field is not counted";
    q.ok->setEnabled(false);
    EXPECT_FALSE(Kit::Script::pressButton(q, QStringLiteral("OK"))) << "a disabled button cannot be pressed";
    EXPECT_TRUE(Kit::Script::typeText(q, 0, QStringLiteral("56"), true));
    EXPECT_EQ(q.field->text(), QStringLiteral("preset56"));
}

TEST(ModalAnswers, FileDialogsRunThroughTheScript)
{
    Platform::fileRequests().clear();
    Kit::Script::begin();
    Kit::Script::push(Kit::Script::file(QStringLiteral("/data/import.csv")));
    Kit::Script::push(Kit::Script::file(QString()));
    EXPECT_EQ(Platform::getOpenFileName(nullptr, QStringLiteral("CSVファイルを選択"), QString(), "CSV (*.csv)"),
              QStringLiteral("/data/import.csv"));
    EXPECT_EQ(Platform::getSaveFileName(nullptr, QStringLiteral("保存"), QString(), QStringLiteral("a.txt")),
              QString());
    EXPECT_EQ(Kit::Script::end(), 0);
    ASSERT_EQ(Platform::fileRequests().size(), 2);
    EXPECT_EQ(Platform::fileRequests()[1].kind, Platform::FileRequest::Save);
    EXPECT_EQ(Platform::fileRequests()[1].fileName, QStringLiteral("a.txt"));

    // Outside a script nobody can answer under test: cancelled, not hung.
    EXPECT_EQ(Platform::getExistingDirectory(nullptr, QStringLiteral("フォルダ")), QString());
}

TEST(ModalAnswers, UnscriptedDialogUnderTestIsTurnedDownNotWaitedFor)
{
    Kit::Script::begin();
    Kit::Script::end();
    Question q;
    EXPECT_EQ(Kit::execModal(q), int(QDialog::Rejected));
    EXPECT_FALSE(q.isVisible());
    EXPECT_EQ(Kit::Script::unexpected(), QStringList{QStringLiteral("question")});
}
