#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>

#include "KitTestUtil.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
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

namespace {
// An editor that refuses at OK: "bad" is refused and the editor stays for
// the user to mend it; "broken" cannot be checked and ends the editor, as a
// check that fails does; anything else is taken. Return in the field goes
// to the same handler without a button's press.
struct Editor : QDialog {
    QLineEdit *field = new QLineEdit(this);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), this);
    Editor()
    {
        setWindowTitle(QStringLiteral("editor"));
        auto *l = new QVBoxLayout(this);
        l->addWidget(field);
        l->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &Editor::take);
        connect(field, &QLineEdit::returnPressed, this, &Editor::take);
    }
    void take()
    {
        if (field->text() == QStringLiteral("bad")) {
            HanyoMessageModule::MsgHanyoBox(QStringLiteral("refused"), QString(), QString(), 440, 204);
            return;
        }
        if (field->text() == QStringLiteral("broken")) {
            HanyoMessageModule::MsgHanyoBox(QStringLiteral("not checked"), QString(), QString(), 440, 204);
            done(Rejected);
            return;
        }
        accept();
    }
};

QStringList recordedTexts()
{
    QStringList out;
    for (const Platform::MessageRecord &m : Platform::recordedMessages())
        out << m.message;
    return out;
}
} // namespace

// A command that holds its steps' boxes and asks through an editor: what the
// editor says at a press that leaves it open is said then, while it is the
// front modal; what it says as it closes is the command's, held with the
// rest. Without a hold every box is said at once, as ever.
TEST(ModalAnswers, AnEditorsRefusalIsSaidWhileItStaysOpenUnderAHeldCommand)
{
    struct Case {
        const char *name;
        bool held;
        bool byReturn;
        QString typed;
        QStringList saidWhileOpen, heldAfter;
        int result;
    } cases[] = {
        {"refused at OK", true, false, "bad", {"refused"}, {}, QDialog::Rejected},
        {"refused at Return", true, true, "bad", {"refused"}, {}, QDialog::Rejected},
        {"check failed at OK", true, false, "broken", {}, {"not checked"}, QDialog::Rejected},
        {"taken", true, false, "good", {}, {}, QDialog::Accepted},
        {"refused, nothing held", false, false, "bad", {"refused"}, {}, QDialog::Rejected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Platform::recordedMessages().clear();
        Kit::Script::begin();
        Editor editor;
        QStringList saidWhileOpen;
        bool front = false;
        Kit::Script::push([&](QDialog &d) {
            Kit::Script::typeText(d, 0, c.typed);
            if (c.byReturn) {
                QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(editor.field, &ret);
                QCoreApplication::processEvents();
            } else {
                Kit::Script::pressButton(d, QStringLiteral("OK"));
            }
            front = Kit::frontModal() == &d;
            saidWhileOpen = recordedTexts();
            // The user gives up on an editor left open.
            if (d.result() != QDialog::Accepted)
                d.reject();
            return d.result();
        });
        std::optional<HanyoMessageModule::HeldMessages> held;
        if (c.held)
            held.emplace();
        EXPECT_EQ(Kit::execModal(editor), c.result);
        EXPECT_TRUE(front);
        EXPECT_EQ(saidWhileOpen, c.saidWhileOpen);
        EXPECT_EQ(recordedTexts(), c.saidWhileOpen) << "nothing more once it closed";
        QStringList kept;
        if (held)
            for (const Platform::MessageRecord &m : held->held())
                kept << m.message;
        EXPECT_EQ(kept, c.heldAfter);
        EXPECT_EQ(Kit::frontModal(), nullptr);
        held.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(recordedTexts(), c.saidWhileOpen) << "no box left for a later turn";
        EXPECT_EQ(Kit::Script::end(), 0);
    }
    Platform::recordedMessages().clear();
}
