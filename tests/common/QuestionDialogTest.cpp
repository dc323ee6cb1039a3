/*
 * Drives the modal question window with scripted key presses and clicks, then checks what it
 * leaves behind: the returned text and the fields of App that callers read afterwards. A test
 * queues a script with answer() before it calls Ask or showModal, and the script then plays the
 * user while the window is up. Ask sets up the texts and returns the answer; the instance() and
 * showModal pair lets a test change the window first and read the answer from App.
 */
#include <QLineEdit>
#include <QPushButton>

#include "DialogTestUtil.h"
#include "platform/Clipboard.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/kit/Menus.h"

namespace {

class QuestionDialog : public ScriptedDialogs {};

// Sends one key event for each QChar, with key code 0 and the character as text, so the field's
// own key handling runs as it would for a user. A character outside the basic plane would arrive
// as two separate surrogate halves.
void typeText(QLineEdit *f, const QString &t)
{
    for (QChar c : t)
        pressKey(f, 0, QString(c));
}

} // namespace

TEST_F(QuestionDialog, EveryWayOfClosingWritesBothAnswers)
{
    using Step = std::function<void(AllPurposeAnswerWindow &)>;
    // act plays the user; answer is expected both as Ask's return value and in
    // App.TemporaryAnswer. Only the third button is expected to set alternative.
    struct Case {
        const char *how;
        Step act;
        QString answer;
        bool alternative;
    } cases[] = {
        {"OK",
         [](auto &w) {
             typeText(w.AnswerEditField, "家計簿2");
             w.OKButton->click();
         },
         "家計簿2", false},
        {"blanks kept",
         [](auto &w) {
             // Blanks count as an answer: two spaces enable OK and come back untrimmed.
             typeText(w.AnswerEditField, "  ");
             w.OKButton->click();
         },
         "  ", false},
        {"Return",
         [](auto &w) {
             typeText(w.AnswerEditField, "30");
             pressReturn(w.AnswerEditField);
         },
         "30", false},
        {"Cancel",
         [](auto &w) {
             typeText(w.AnswerEditField, "x");
             // Cancel drops what was typed, so "x" must not reach either answer.
             w.CancelButton->click();
         },
         "", false},
        {"Esc",
         [](auto &w) {
             typeText(w.AnswerEditField, "x");
             pressEsc(w.AnswerEditField);
         },
         "", false},
        {"third button",
         [](auto &w) {
             // The third button starts hidden, so it is given its caption before it is used.
             // Unlike Cancel it keeps the typed text, and the flag tells it apart from OK.
             w.SetAlterNative("別名");
             typeText(w.AnswerEditField, "y");
             w.AlternativeButton->click();
         },
         "y", true},
        {"closed by the window system",
         [](auto &w) {
             typeText(w.AnswerEditField, "x");
             w.close();
         },
         "", false},
        {"left open", [](auto &w) { typeText(w.AnswerEditField, "x"); }, "", false},
    };
    // The last case returns from its script with the window still open; it must end like Cancel,
    // with an empty answer and no current window.
    for (const auto &c : cases) {
        // Starts from the opposite of the expected flag, so a close that forgets to write it
        // fails. For OK the flag begins as true and must become false.
        App.TemporaryBoolAlternative = !c.alternative;
        answer<AllPurposeAnswerWindow>([&](AllPurposeAnswerWindow &w) {
            w.show();
            c.act(w);
            return w.result();
        });
        EXPECT_EQ(AllPurposeAnswerWindow::Ask("t", "q"), c.answer) << c.how;
        EXPECT_EQ(App.TemporaryAnswer, c.answer) << c.how;
        EXPECT_EQ(App.TemporaryBoolAlternative, c.alternative) << c.how;
        EXPECT_EQ(AllPurposeAnswerWindow::current(), nullptr) << c.how;
    }
}

TEST_F(QuestionDialog, OkOnlyWithAnAnswerAndEscOnlyWithACancelButton)
{
    answer<AllPurposeAnswerWindow>([](AllPurposeAnswerWindow &w) {
        w.show();
        EXPECT_TRUE(w.OKButton->isEnabled()); // the preset answer
        // The preset comes up fully selected, so typing at once would replace it.
        EXPECT_EQ(w.AnswerEditField->selectedText(), "ab");
        // End drops the selection; otherwise the first Backspace would delete both letters. The
        // text then goes from "ab" to "a", which keeps OK enabled, and to "", which disables it.
        pressKey(w.AnswerEditField, Qt::Key_End);
        pressKey(w.AnswerEditField, Qt::Key_Backspace);
        EXPECT_TRUE(w.OKButton->isEnabled());
        pressKey(w.AnswerEditField, Qt::Key_Backspace);
        EXPECT_FALSE(w.OKButton->isEnabled());
        pressReturn(w.AnswerEditField); // a disabled OK ignores Return
        EXPECT_FALSE(w.isHidden());
        typeText(w.AnswerEditField, "c");
        EXPECT_TRUE(w.OKButton->isEnabled());
        w.OKButton->click();
        return w.result();
    });
    EXPECT_EQ(AllPurposeAnswerWindow::Ask("t", "q", "ab"), "c");

    // With the third button, both buttons follow the answer; with Cancel
    // hidden, Esc does nothing.
    AllPurposeAnswerWindow &w = AllPurposeAnswerWindow::instance();
    // These changes are made on the instance itself, and showModal below runs that same window
    // with them in place.
    w.OKButton->setDefault(true);
    w.SetAlterNative("x");
    answer<AllPurposeAnswerWindow>([](AllPurposeAnswerWindow &w) {
        w.show();
        // From left to right the order is Cancel, third button, OK.
        EXPECT_EQ(w.CancelButton->x(), 40);
        EXPECT_EQ(w.AlternativeButton->x(), 208);
        EXPECT_EQ(w.OKButton->x(), 272);
        typeText(w.AnswerEditField, "a");
        EXPECT_TRUE(w.AlternativeButton->isEnabled());
        pressKey(w.AnswerEditField, Qt::Key_Backspace);
        EXPECT_FALSE(w.AlternativeButton->isEnabled());
        EXPECT_FALSE(w.OKButton->isEnabled());
        w.CancelButton->hide();
        // Esc depends on a visible Cancel button, so the script has to leave through OK
        // afterwards.
        pressEsc(w.AnswerEditField);
        EXPECT_FALSE(w.isHidden());
        typeText(w.AnswerEditField, "b");
        w.OKButton->click();
        return w.result();
    });
    w.showModal();
    EXPECT_EQ(App.TemporaryAnswer, "b");
}

TEST_F(QuestionDialog, EachUseStartsFromTheDesign)
{
    // A leftover answer from an earlier use, there to show that fetching the window wipes it.
    App.TemporaryAnswer = "old";
    AllPurposeAnswerWindow &first = AllPurposeAnswerWindow::instance();
    EXPECT_EQ(App.TemporaryAnswer, ""); // the open step clears the answer
    EXPECT_FALSE(first.OKButton->isEnabled());
    answer<AllPurposeAnswerWindow>([](AllPurposeAnswerWindow &w) {
        // The question is passed with a carriage return and must be shown with a line feed.
        EXPECT_EQ(w.QuestionStaticText->text(), "置き換えますか\n二行目");
        EXPECT_EQ(w.OKButton->text(), "置き換える");
        w.CancelButton->click();
        return w.result();
    });
    AllPurposeAnswerWindow::Ask("置換", "置き換えますか\r二行目", "v", "置き換える", "置き換えない");

    // The previous call changed title, question, preset and captions; none of them may show up in
    // the next use.
    AllPurposeAnswerWindow &w = AllPurposeAnswerWindow::instance();
    EXPECT_EQ(w.windowTitle(), "");
    EXPECT_EQ(w.QuestionStaticText->text(), "どうですか。");
    EXPECT_EQ(w.AnswerEditField->text(), "");
    EXPECT_EQ(w.OKButton->text(), "OK");
    EXPECT_EQ(w.CancelButton->text(), "Cancel");
    EXPECT_TRUE(w.AlternativeButton->isHidden());
    EXPECT_TRUE(w.TanniStaticText->isHidden());
    EXPECT_EQ(w.size(), QSize(400, 204));
    EXPECT_EQ(w.AnswerEditField->geometry(), QRect(30, 110, 319, 25));
    // Closes the window again so that it isn't left open for the next test.
    answer<AllPurposeAnswerWindow>([](AllPurposeAnswerWindow &w) {
        w.CancelButton->click();
        return w.result();
    });
    w.showModal();
}

TEST_F(QuestionDialog, UserFontAndColours)
{
    // The appearance settings are shared by the whole program, so they are saved here and put back
    // at the end. The checks use EXPECT, which lets a failing test still reach the restoring
    // lines.
    const QString keepFont = AppearanceModule::MainFont;
    const qint64 keepSize = AppearanceModule::MainSize;
    const QColor keepText = AppearanceModule::MainFontColor, keepBack = AppearanceModule::MainBackColor;
    AppearanceModule::MainFontColor = QColor(10, 20, 30);
    AppearanceModule::MainBackColor = QColor(200, 210, 220);
    // With no font name the size setting has no effect and everything stays at 12. With a named
    // font, 14 gives 12 in the field while 12 and 10 both give 11, and the OK button has 11
    // throughout.
    struct Case {
        QString font;
        qint64 size;
        int fieldSize, buttonSize;
    } cases[] = {{"", 14, 12, 12},
                 {"Noto Sans CJK JP", 14, 12, 11},
                 {"Noto Sans CJK JP", 12, 11, 11},
                 {"Noto Sans CJK JP", 10, 11, 11}};
    for (const auto &c : cases) {
        AppearanceModule::MainFont = c.font;
        AppearanceModule::MainSize = c.size;
        // The settings must be in place before this call, because the checks read the window
        // before it is shown.
        AllPurposeAnswerWindow &w = AllPurposeAnswerWindow::instance();
        EXPECT_EQ(w.AnswerEditField->font().pixelSize(), c.fieldSize) << c.size;
        EXPECT_EQ(w.QuestionStaticText->font().pixelSize(), c.fieldSize) << c.size;
        EXPECT_EQ(w.OKButton->font().pixelSize(), c.buttonSize) << c.size;
        // The third button keeps 12 whatever font is chosen.
        EXPECT_EQ(w.AlternativeButton->font().pixelSize(), 12);
        if (!c.font.isEmpty())
            EXPECT_EQ(w.QuestionStaticText->font().family(), c.font);
        EXPECT_EQ(w.QuestionStaticText->palette().color(QPalette::WindowText), QColor(10, 20, 30));
        EXPECT_EQ(w.AnswerEditField->palette().color(QPalette::Base), QColor(200, 210, 220));
        answer<AllPurposeAnswerWindow>([](AllPurposeAnswerWindow &w) {
            w.CancelButton->click();
            return w.result();
        });
        w.showModal();
    }
    AppearanceModule::MainFont = keepFont;
    AppearanceModule::MainSize = keepSize;
    AppearanceModule::MainFontColor = keepText;
    AppearanceModule::MainBackColor = keepBack;
}

TEST_F(QuestionDialog, FocusCodeSelectAllAndCopy)
{
    answer<AllPurposeAnswerWindow>([](AllPurposeAnswerWindow &w) {
        w.show();
        w.activateWindow();
        w.AnswerEditField->setFocus();
        // Focus changes arrive as events, so they have to be processed before the focus code is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(App.whfocus, 42);
        EXPECT_FALSE(w.canCopy());
        w.AnswerEditField->setText("口座残高");
        // Two characters from index 2 of "口座残高", which is "残高".
        w.AnswerEditField->setSelection(2, 2);
        EXPECT_TRUE(w.canCopy());
        // Known clipboard content, so the next check proves that the copy replaced it.
        Platform::setClipboardText("before");
        w._EditSpecialCopy_Action();
        EXPECT_EQ(Platform::clipboardText(), "残高");
        w.DoSelAll();
        EXPECT_EQ(w.AnswerEditField->selectedText(), "口座残高");
        w.OKButton->click();
        return w.result();
    });
    AllPurposeAnswerWindow::Ask("t", "q");
    // Closing the window must reset the focus code.
    EXPECT_EQ(App.whfocus, -1);
}

TEST_F(QuestionDialog, EditMenuWhileInFront)
{
    // The menus are shared, so the test builds its own Edit menu and clears it again at the end.
    Kit::menus().clear();
    Kit::menus().addMenu("MenuEdit", "編集");
    Kit::menus().addItem("MenuEdit", "EditSpecialCopy", "コピー", "Cmd+C", false);
    Kit::menus().addItem("MenuEdit", "EditSelAll", "すべてを選択", "Cmd+A", false);
    // Refreshes before reading, since the enabled state depends on the selection in the window at
    // that moment.
    auto enabled = [](const char *name) {
        Kit::menus().refresh();
        return Kit::menus().item(name)->enabled();
    };
    answer<AllPurposeAnswerWindow>([&](AllPurposeAnswerWindow &w) {
        w.show();
        w.activateWindow();
        w.AnswerEditField->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(enabled("EditSelAll"));
        EXPECT_FALSE(enabled("EditSpecialCopy")); // nothing selected
        w.AnswerEditField->setText("食費");
        // setText leaves nothing selected, so the selection checked next can only come from the
        // menu command. The copy below goes through the menu too.
        EXPECT_TRUE(Kit::menus().choose("EditSelAll"));
        EXPECT_EQ(w.AnswerEditField->selectedText(), "食費");
        EXPECT_TRUE(enabled("EditSpecialCopy"));
        EXPECT_TRUE(Kit::menus().choose("EditSpecialCopy"));
        EXPECT_EQ(Platform::clipboardText(), "食費");
        w.CancelButton->click();
        return w.result();
    });
    AllPurposeAnswerWindow::Ask("t", "q");
    Kit::menus().clear();
}
