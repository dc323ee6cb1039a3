#include "ui/entry/EntryMainLink.h"

#include "core/DateModule.h"
#include "platform/Clock.h"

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
        const QString code = DateModule::GetPrevNextPage8ketaFrom8keta(DateModule::Get8KetaFromDate(d), backward);
        if (code.size() == 8 && code != QLatin1String("00000000") && code != QLatin1String("99999999"))
            d = DateModule::GetDateFrom8keta(code);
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
