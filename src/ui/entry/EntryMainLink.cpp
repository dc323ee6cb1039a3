/*
 * Holds the single MainLink through which the entry windows reach the main window, and implements
 * the default page moves on DateModule::NowPagedate. mainWindow() hands out the link in the slot;
 * setMainLink() replaces it and, on its first call, starts listening for book changes. Replacing
 * the link destroys the old one, so a reference from mainWindow() must not be kept across
 * setMainLink().
 */
#include "ui/entry/EntryMainLink.h"

#include "core/DateModule.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/BookShownAnew.h"

namespace EntryWindows {

namespace {
std::unique_ptr<MainLink> &slot()
{
    static std::unique_ptr<MainLink> link = std::make_unique<MainLink>();
    return link;
}
} // namespace

MainLink &mainWindow()
{
    return *slot();
}

void setMainLink(std::unique_ptr<MainLink> link)
{
    slot() = link ? std::move(link) : std::make_unique<MainLink>();
    // The day page and its balances as the book now holds them, once another
    // connection wrote it (this copy's own commands reload it themselves).
    static bool listening = false;
    // Registered on the first call only; a second listener would reload the page twice for one
    // change.
    if (!listening) {
        listening = true;
        BookAnew::OnChange(nullptr, [](const BookAnew::Change &c) {
            if (!c.elsewhere)
                return;
            // Fetched when the change arrives, so a link installed later is the one reloaded.
            MainLink &m = mainWindow();
            m.ReloadDayPage();
            m.CalkZandaka();
        });
    }
}

void MainLink::GoPrevNext(qint64 step, bool backward)
{
    DateValue &d = DateModule::NowPagedate;
    const qint64 sign = backward ? -1 : 1;
    switch (step) {
    case 1:
        d.addDays(sign);
        break;
    case 2:
        d.addDays(7 * sign);
        break;
    case 3:
        d.addMonths(sign);
        break;
    case 4:
        d.addYears(sign);
        break;
    case 5: {
        // A failed look-up is reported; with no page found the date stays as it is.
        const KanjoKamokuModule::Lookup page =
            DateModule::LookupPrevNextPage8keta(DateModule::Get8KetaFromDate(d), backward);
        if (page.failed())
            HanyoMessageModule::CommandFailed(QStringLiteral("記帳ページを移動できませんでした。"),
                                              page.failureText());
        else if (page.found() && page.name.size() == 8)
            d = DateModule::GetDateFrom8keta(page.name);
        break;
    }
    default:
        break;
    }
}

void MainLink::GoToday()
{
    DateValue today = DateValue::fromQDateTime(Platform::clock().now());
    DateModule::NowPagedate = DateModule::JikanKirisute(today);
}

} // namespace EntryWindows
