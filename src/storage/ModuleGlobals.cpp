// Definitions of the module globals that the book's settings bind to and that
// no lower module owns.
#include "storage/BackUpModuleGlobals.h"
#include "storage/BankModuleGlobals.h"
#include "storage/DateModuleGlobals.h"
#include "storage/DiaryModuleGlobals.h"
#include "storage/MainModuleGlobals.h"
#include "storage/SumUpModuleGlobals.h"

namespace MainModule {
bool BShowCont = false;
bool BSepaInOut = false;
bool BShowBank = false;
bool BBoki = false;
qint64 ListTextAlign = 0;
qint64 iSelBank = 0;
qint64 intSelYoteiBank = 0;
qint64 intSelYoteiShisyutsu = 0;
qint64 intSelYoteiSyunyu = 0;
QString CLWMainBrauzLB;
qint64 RNOfDe = 0;
} // namespace MainModule

namespace SumUpModule {
bool ZeroHihyoji = false;
bool BNoMonthCont = false;
bool BSumUpCredit = false;
} // namespace SumUpModule

namespace BankModule {
qint64 SelBank = 0;
QString NameOfSaihu;
} // namespace BankModule

namespace DiaryModule {
qint64 IntDiaryListType = 0;
} // namespace DiaryModule

namespace BackUpModule {
QString FolderBackUp;
qint64 intAutoBackUp = 0;
} // namespace BackUpModule

namespace DateModule {
DateValue tempHikiDate{9999, 12, 31};
DateValue tempKaiDate{9999, 12, 31};
} // namespace DateModule
