// The book just made, from ファイル → 新しい家計簿… and from the chooser's
// 家計簿作成, is in ファイル → 家計簿の切替 as soon as it is open, ticked.
#include "NewBookFixture.h"

#include "app/AppMenu.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"

namespace {

const QString kNewName = QStringLiteral("新しい本");

class NewBookMenuTest : public NewBookTest {};

TEST_F(NewBookMenuTest, TheNewBookFromTheMenuIsListedAndTicked)
{
    AppMenu::Install();
    App.MakeSelectKakeiboMenu();
    ASSERT_EQ(bookMenu(), QStringLiteral("A*,B"));
    answerName(kNewName);
    Platform::scriptedQuestionAnswers() = {2};
    EXPECT_TRUE(App._MNewKakeibo_Action());
    ASSERT_EQ(App.UserName, kNewFile);
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(bookMenu(), QStringLiteral("A,B,新しい本*"));
    EXPECT_EQ(BookMenu::MSelectedKakeibo, (QStringList{QStringLiteral("A"), QStringLiteral("B"), kNewName}));
}

class NewBookFromTheChooserMenuTest : public AppTest {};

TEST_F(NewBookFromTheChooserMenuTest, TheNewBookIsListedAndTicked)
{
    // A hidden book only: the start's chooser offers 家計簿作成.
    addBook(1, QStringLiteral("A"), 1, 1);
    Kit::windows();
    AppMenu::Install();
    Kit::Script::push([](QDialog &d) {
        auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
        EXPECT_TRUE(w && w->SinkiBtn->isVisibleTo(w));
        if (w && w->SinkiBtn->isVisibleTo(w)) {
            answerName(kNewName);
            w->SinkiBtn->click();
        }
        return d.result();
    });
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    QCoreApplication::processEvents();
    ASSERT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(bookMenu(), kNewName + u'*');
    App.Event_Close();
}

} // namespace
