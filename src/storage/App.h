#pragma once
#include <limits>
// The application object: the state of the running program and of the book
// that is logged in, shared by every module and window. Its member functions
// are defined next to the module they belong to (text helpers here, amount
// parsing in the posting core, start-up in the application layer); each
// library defines only what its own layer needs.
#include <QColor>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <memory>
#include <utility>

class QWidget;
// The result of a checked look-up of one row (core/KanjoKamokuModule.h).
namespace KanjoKamokuModule {
struct Lookup;
}

class TomekariApp {
public:
    // ---- text helpers (storage/AppText.cpp) ----
    // n with one leading "0" below 10.
    static QString zeroSet(quint64 n);
    // n padded to three digits below 100.
    static QString zerozeroSet(quint64 n);
    // n padded to four digits below 1000.
    static QString zerozerozeroSet(quint64 n);
    // Reading numbers from stored and typed texts: the number at the start of
    // text, with optional blanks, an optional sign, digits and an optional
    // "." with digits; 0 when text begins with no number ("12abc" 12, "abc" 0,
    // ".5" 0.5).
    static double Val(QStringView text);
    // Val truncated toward zero, exact over the whole 64-bit range; values
    // beyond it saturate.
    static qint64 ValInt(QStringView text);
    // A double truncated toward zero; values beyond the qint64 range saturate
    // and NaN gives 0.
    static qint64 TruncToInt64(double v);

    // ---- data folder and books (storage/AppText.cpp) ----
    // The data folder "Tomekari" in the user's application-data folder, whether
    // or not it exists.
    static QString GetTomekariFolder();
    // Points GetTomekariFolder at another folder while the data folder is built
    // under a temporary name (the migration); the empty text restores it.
    static void SetTomekariFolderOverride(const QString &folder);
    QString UserName;    // file name of the open book, "Kakeibo_NNNN"
    QString KakeiboName; // display name of the open book

    // ---- answers the modal dialogs leave for their callers ----
    QString TemporaryAnswer;

    // ---- [db] databases, palette, version (storage) ----
    // Set by operationDB::OpenKakeiboDB for the schema upgrade of login: true
    // when the table was missing and so was created with its newer columns.
    bool BoolSisanKaisiHidukeTuikaZumi = false;
    bool BoolHusaiKaisiHidukeTuikaZumi = false;
    bool BoolYosanTuikaZumi = false;
    // True when the open created the book's Prefs table.
    bool BooSakuseiTablePref = false;
    // Application settings (AppPrefs of the application database).
    qint8 AppKidouji = 0;         // 1 opens the start book without the chooser
    qint64 AppKidouKakeiboID = 0; // KakeiboID of the start book
    // The application database file, data folder / "TomekariPrefs.sqlite".
    static QString GetAppPrefs();
    // A start mode that could not be read is said once by LoadAppPrefs, and
    // the start offers the chooser; the quit then keeps the stored one
    // (AppPrefsUnread) unless the user stored a new one meanwhile.
    void LoadAppPrefs();
    // onlyChanged writes only the keys whose text the database does not hold
    // already (every row of the key).
    void SaveAppPrefs(bool onlyChanged = false);
    bool AppPrefsUnread = false;
    // The ten-digit version code of the running program ("0300000019").
    static QString GetAppVersionForPrefs();
    // The code of any five version fields, each written with zeroSet.
    static QString VersionCode(quint64 major, quint64 minor, quint64 bug, quint64 stage, quint64 nonRelease);

    // ---- [settings] settings store: book and application settings (storage) ----
    // Single keys of the open book's Prefs table and of the application
    // database's AppPrefs table (storage/AppPrefKobetu.cpp), written; a
    // failed write is said. They are read through the checked reads below.
    void SavePrefKobetu(const QString &key, const QString &value);
    void SaveAppPrefKobetu(const QString &key, const QString &value);
    // A checked read of one row of a settings table or of the book list:
    // Found with the stored value, NoRow where there is no such row, Failed
    // with the database's reason. A row that cannot be read is no row that is
    // missing; the checked reads show nothing, and the caller says the
    // failure once as its command's.
    struct AppLookup {
        enum class State { Found, NoRow, Failed };
        State state = State::Failed;
        QString value;     // found only
        qint64 number = 0; // the reads of a number, found only
        // Failed only: operationDB::ErrorText; empty where the application
        // database did not open, which its opening has said.
        QString reason;
        QSqlError error;
        bool found() const { return state == State::Found; }
        bool failed() const { return state == State::Failed; }
    };
    // The checked reads of one key: NoRow for a key that is not set.
    AppLookup LookupPrefKobetu(const QString &key);
    AppLookup LookupAppPrefKobetu(const QString &key);
    // One save made of many keys of one of the two tables (a whole set of
    // settings, a colour's three keys), open from its creation to finish()
    // or its end: its writes run in one transaction where none is open yet,
    // all or nothing, and a failure is said once for the whole save (the
    // book's or the application's "設定を保存できませんでした。", with the
    // database's reason) instead of once per key; the writes after a failed
    // one are not tried. A save begun inside another one on the same table
    // is part of it, and the outer one says it.
    class PrefSave {
    public:
        enum class Table { Book, App };
        // The upgrades of the load that no save stored yet go with the
        // first outermost save of the book that commits its own
        // transaction, written before anything of its own; the store of the
        // settings puts them among its keys itself (JudgedByCaller).
        enum class Upgrades { Carried, JudgedByCaller };
        explicit PrefSave(Table table, Upgrades upgrades = Upgrades::Carried);
        ~PrefSave();
        PrefSave(const PrefSave &) = delete;
        PrefSave &operator=(const PrefSave &) = delete;
        // Ends the save: commits, or rolls back and says the failure. False
        // when a write or the commit failed (for a save inside another one:
        // when a write of the outer one has failed so far).
        bool finish();
        // Fails the save as a failed write does (a key it had to read could
        // not be read): nothing more is written, and its end says reason.
        void fail(const QString &reason);
        // The messages of a failed save of each table.
        static QString BookFailedMessage();
        static QString AppFailedMessage();

    private:
        Table table_;
        bool outer_ = false;
        bool ownTransaction_ = false;
        bool finished_ = false;
        bool upgradesWritten_ = false;
    };

    // Every row of the open book's Prefs, read with one query while the
    // snapshot lives, and LookupPrefKobetu served from it: a reader of many
    // keys (the settings load, the password check) reads the table once and
    // knows whether it read all of it. A key written meanwhile is read from
    // the book again. ok() is false when the query failed or broke off; the
    // snapshot then serves nothing and says nothing: its owner says
    // FailedMessage() with reason() once.
    class PrefSnapshot {
    public:
        PrefSnapshot();
        // The rows of another book's Prefs, read on its own connection (a
        // look at another book): served by lookup() only, never by
        // LookupPrefKobetu, which stays the open book's.
        explicit PrefSnapshot(const QSqlDatabase &db);
        ~PrefSnapshot();
        PrefSnapshot(const PrefSnapshot &) = delete;
        PrefSnapshot &operator=(const PrefSnapshot &) = delete;
        bool ok() const { return ok_; }
        // One key of the rows read: NoRow for a key not set, Failed (with
        // reason()) where the rows could not be read.
        AppLookup lookup(const QString &key) const;
        QString reason() const { return reason_; }
        QSqlError error() const { return error_; }
        // "家計簿の設定を読み込めませんでした。", with the database's reason and
        // what the user can do (operationDB::WayOut of the failure) as the
        // explanation.
        static QString FailedMessage();
        static void SayFailed(const QString &reason, const QSqlError &error);
        // The same for the book on db (a look at another book).
        static void SayFailed(const QString &reason, const QSqlError &error, const QSqlDatabase &db);
        // The rows read (storage/AppPrefKobetu.cpp).
        struct Rows;

    private:
        void read(const QSqlDatabase &db);
        std::unique_ptr<Rows> rows_;
        bool ok_ = false;
        QString reason_;
        QSqlError error_;
    };

    // The whole set of the open book's settings (storage/Settings*.cpp).
    // Writes every key of the key table from memory; a brand-new book
    // (BooSakuseiTablePref) also gets its first password keys. onlyChanged
    // writes only the keys whose text the book does not hold already.
    void SavePrefFile(bool onlyChanged = false);
    // Reads every key into the properties and globals, runs the one-time
    // cleanup, loads the graph colours and corrects values out of range.
    // Defined in core/PrefLoadPurge.cpp: the cleanup purges unused accounts.
    // False when the book's settings could not be read in full (said once):
    // nothing was read into memory, and nothing of the book is written until
    // it is opened again.
    bool LoadPrefFile();
    // The one-time purge of hidden accounts with empty names, flagged by
    // "intKamokuSeiri", and the book's own display name (the key
    // operationDB::KakeiboNamePrefKey), written as one
    // (core/PrefLoadPurge.cpp). A failure is said once and nothing of it is
    // kept, and the next login tries again; false when the book is not to be
    // opened for use (its keys or its accounts could not be read), true when
    // only the write was refused or the accounts' damage is the read box's.
    bool LoadPrefJikkouAndSave();
    // Gives every setting of App its creation value.
    void Init_();
    // Puts the book's settings back to their factory values (memory only).
    void ShokikaProperties();

    // The book's settings, stored under the keys of the settings key table
    // (storage/SettingsKeys.cpp). The initializers are the creation values.
    qint64 lstver = 0; // version code of the program that last saved the book
    qint64 SelShiShutuKomoku = 0;
    bool SelRadioShiShutu = false;
    qint64 MainWinLeft = 0, MainWinTop = 0, MainWinWidth = 0, MainWinHeight = 0;
    qint64 InputWinLeft = 0, InputWinTop = 0;
    qint64 NenkanWinLeft = 0, NenkanWinTop = 0;
    qint64 SelSyuNyuKomoku = 0;
    qint64 SettingPop = 0;
    qint64 TukiWinLeft = 0, TukiWinTop = 0, TukiWinWidth = 0, TukiWinHeight = 0;
    qint64 TukiWinTumami = 0;
    bool OnHelp = false;
    qint64 SelInterval = 0; // 1 day, 2 week, 3 month, 4 year, 5 next page with entries
    bool Gaika = false;     // amounts held in hundredths of the unit
    QString TukaTanni;
    QString Dentaku;
    qint64 MemoWinLeft = 0, MemoWinTop = 0, MemoWinWidth = 0, MemoWinHeight = 0;
    qint64 SimeBi = 0; // closing day, 0 = month end
    bool ConJap = false;
    qint64 TumamiH = 0;
    qint64 SimeTuki = 0; // closing month, 1 to 12
    QString XDentaku;
    bool NoDiary = false;
    bool BPalet = false;
    std::array<qint64, 4> CaleWin{};
    qint64 IntDblClick = 0;
    qint64 Zenzanhyoji = 0;
    qint64 ZanWinTumami = 0;
    qint64 WhYotei = 0;
    qint64 SettingWinLeft = 0, SettingWinTop = 0;
    qint64 CreditWinLeft = 0, CreditWinTop = 0, CreditWinHeight = 0, CreditWinWidth = 0;
    std::array<qint64, 5> recWin{};
    QString recWinWidths;
    qint64 SimeDoniti = 0;
    bool RecNokosu = false;
    qint64 NenzanRuikei = 0;
    bool BUekei = false;
    bool BBarGraph = false;
    qint64 intKindOfBtn = 0;
    qint64 intTukiZurasi = 0;
    qint64 intDirInWin = 0;
    qint64 nenkanWinWidth = 0, nenkanWinHeight = 0;
    // The remembered rows of the transfer popups (64-bit, so a row above 127
    // is kept).
    qint64 intMMoto = 0, intMSaki = 0;
    qint8 intAppearance = 0;
    std::array<QString, 3> strOpenBtn{};
    std::array<qint8, 3> intOpenBtn{};
    qint8 intBPanel = 0;
    qint64 YokuaruIkou = 0;
    qint64 FWinLeft = 0, FWinTop = 0;
    qint64 MisaiWinTop = 0, MisaiWinLeft = 0, MisaiWinWidth = 0, MisaiWinHeight = 0;
    qint64 MisaiCheckNisuu = 0;
    bool BoolSetColor = false; // the user's own colours in the light appearance
    qint64 FntNo = 0;
    qint64 intNikkiHyoji = 0;
    qint64 intMainRayout = 0;
    // Equinox setting: "01" (equinox days counted) or "00", then the first and
    // the last year. The holiday evaluation counts equinoxes only after "01".
    QString HSS = QStringLiteral("0119499999");
    qint64 intMidasiKakusu = 0;
    qint64 intCardCSVHiyo = 0, intCardCSVHusai = 0;
    qint64 intNyuryokuJunban = 0;
    qint64 KaisiYoubi = 1; // first weekday of the weekly summary, 1 Sunday
    qint64 SyuWinLeft = 0, SyuWinTop = 0, SyuWinWidth = 0, SyuWinHeight = 0;
    qint64 KamotukiWinLeft = 0, KamotukiWinTop = 0, KamotukiWinWidth = 0, KamotukiWinHeight = 0;
    qint64 intGenzaidakaHyoji = 0;
    qint64 intGekkeiHikakuTaisyo = 0;
    bool BoolGraphZeroSita = false;
    qint64 HimokuKouzaDotti = 0;
    bool TukiWinUeCon = true;
    qint64 TukiWinSyurui = 0;
    qint8 intMinusHoseiV2 = 0;
    std::array<qint64, 5> ZanGraphKaisu{}; // element 0 is never stored
    qint64 ZandakaEnGraphRayout = 0;
    qint64 ZandakaOresenGraphKankaku = 0;
    bool BoolNextOpenMemo = false;
    qint64 intSelSetTab = 0;
    qint64 KidoujiOpenDate = 0;
    QString KidoujiZenkaiSyuryoDate; // yyyymmdd of the page at the last logout
    bool BoolMainZandakaRadioBtn = false;
    bool BoolGraphHusaiPlus = false;

    // ---- [dates] date helpers and amount display/parsing (core) ----
    // Amount display and input (core/AppAmount.cpp). Amounts count whole
    // units, or hundredths while Gaika is on.
    // Display text: "-123,456"; zero gives "". While Gaika is on, two decimals
    // of the hundredths ("-1,234.56", ".05", ".00"). plus puts "+" before an
    // amount above 0.
    QString AddCommas(qint64 amount, bool plus = false) const;
    // The same for an amount said in a sentence or a caption, where a blank
    // would read as nothing: zero gives "0" ("0.00"), ".05" reads "0.05".
    QString AddCommasInText(qint64 amount, bool plus = false) const;
    // The in-text amount with the currency unit ("1,000円", "0円"); a
    // KeisanHuno total, no amount of the currency, says "計算不能" alone.
    QString AddCommasInTextWithTanni(qint64 amount) const;
    // What a cell or a sentence shows for a KeisanHuno total.
    static QString KeisanHunoText();
    // Reads an AddCommas text back ("," removed, and "." too while Gaika).
    qint64 DeleteCommas(const QString &text) const;
    // Reads a typed amount: full-width digits, signs, comma and point, "ー",
    // "×", "÷" are mapped, blanks, quotes and commas removed, "k" multiplies
    // the number before it by 1000; a text with + - * / is evaluated by
    // SisokuKeisan, any other read as a number and truncated.
    static qint64 ToHankaku(const QString &text);
    // Evaluates + - * / strictly from left to right, truncating after every
    // step; a "+"/"-" at the start or right after an operator is the sign of
    // the operand ("5*-2" is -10); division by 0 gives 0; a trailing operator
    // is ignored.
    static qint64 SisokuKeisan(const QString &text);
    // The one pair that turns an amount in hundredths into its two input
    // fields and back; every window with split amount fields uses it.
    // GetGakuAndHojo joins a typed main part and sub-unit part: a sub-unit of
    // one digit counts tens ("5" is 50) unless typed with a leading zero
    // ("05" is 5); the sign of the main part is the sign of the whole amount
    // ("-1" and "50" give -150, "-0" and "05" give -5).
    static qint64 GetGakuAndHojo(const QString &mainPart, const QString &subPart);
    // Splits an amount in hundredths into the plain main part with the sign
    // and the two-digit sub-unit: -12345 gives "-123" and "45", -5 gives "-0"
    // and "05". GetGakuAndHojo of the pair gives the amount back.
    static std::pair<QString, QString> SplitGakuHojo(qint64 hundredths);
    // The largest amount the book takes, in the smallest unit; typed and
    // read amounts beyond plus or minus this are refused.
    static constexpr qint64 MaxKingaku = 999'999'999'999'999;
    static bool KingakuHaniNai(qint64 amount);
    // A total of amounts the program could not form: its sum left the 64-bit
    // range. It is never shown as a figure: AddCommas and AddCommasInText say
    // "計算不能", and every total formed from it is KeisanHuno too.
    static constexpr qint64 KeisanHuno = std::numeric_limits<qint64>::min();
    static constexpr bool IsKeisanHuno(qint64 total) { return total == KeisanHuno; }
    // a + b and a - b for totals of amounts: KeisanHuno when either is, or
    // when the result would leave the 64-bit range; then the user is told once
    // for this turn of the event loop (HanyoMessageModule::TotalOutOfRange).
    // A result is never wrapped or held at the range's end.
    static qint64 KingakuWa(qint64 a, qint64 b);
    static qint64 KingakuSa(qint64 a, qint64 b);
    // a * n (n a count, such as twelve months of one budget), the same way.
    static qint64 KingakuSeki(qint64 a, qint64 n);
    // An amount or a sum of amounts as the database gives it: NULL is 0, a
    // whole number is itself. Anything else is KeisanHuno, said as above: a
    // real number (SQLite's + - * and unary - turn a result beyond 64 bits
    // into an inexact real, never to be read as an amount), a text that is no
    // whole number, and -2^63 itself, which stands for a failed total. Every
    // amount a query forms (SUM, and no arithmetic on amounts in SQL) is read
    // with this; the totals are then formed with KingakuWa and KingakuSa.
    static qint64 KingakuOfSql(const QVariant &value);
    // A running total of amounts, such as a balance stepped day by day: kept
    // in 128 bits, so that a large income and the large expense after it
    // never fail a balance that fits. value() is the total, or KeisanHuno
    // (said as above) when it leaves the 64-bit range or a KeisanHuno was
    // taken in; a later value that fits again reads again. quietValue() is
    // the same without a word, for a figure that is never shown (a sort key).
    class KingakuRuikei {
    public:
        explicit KingakuRuikei(qint64 start = 0) { add(start); }
        KingakuRuikei &add(qint64 amount);
        KingakuRuikei &sub(qint64 amount);
        qint64 value() const;
        qint64 quietValue() const;

    private:
        __extension__ __int128 sum_ = 0;
        bool failed_ = false;
    };
    // The message that refuses an amount beyond the range.
    QString KingakuHanigaiMessage() const;
    // n with two blanks in front when below 10.
    static QString spaceSet(qint64 n);
    // Ten-digit sort key: 1100000000 + n (ascending) or 1100000000 - n.
    static QString ConvNumForDecSort(qint64 n, bool ascending);
    // Number of the last day of the month (28 to 31).
    static qint64 GetDayOfMonthEnd(qint64 year, qint64 month);
    // The calculator command; it does nothing.
    static void DoDentaku();

    // ---- [accounts] chart of accounts (core) ----

    // ---- [posting] posting core (core) ----
    // Transactions (core/AppPosting.cpp). Both write the VededData row and
    // keep its outstanding payment in step, in one database transaction:
    // either both are written or the book stays as it was. Neither validates
    // what it is given. Debit side first (class, ID, amount), then credit.
    // A failed insert or rewrite is said in one box ("家計データを登録できま
    // せんでした。" / "家計データを修正できませんでした。" + reason, the
    // payment row's failure included); given `failure`, it says
    // nothing of its own and leaves the database's reason there (empty where
    // there is none: a row that is gone), for the caller's one box that names
    // its command. Given `asRead` (the row's text, PostingDb::rowText, as the
    // form read it), the rewrite writes nothing where the book holds the row
    // otherwise now (another copy of the program changed it): it sets
    // `changedElsewhere` and fails without a reason; `asRead` stays as it
    // was, for the caller to take the row's present fields and text together
    // (or, where it cannot read them, to meet the change again). `gone` is set where the book no longer holds the row.
    bool NyuryokuVededData(const class DateValue &hiduke, qint64 kariKanjo, qint64 kariKamokuID, qint64 kariKingaku,
                           qint64 kasiKanjo, qint64 kasiKamokuID, qint64 kasiKingaku, const QString &naiyo,
                           qint64 tukaID, const QString &memo1, const QString &memo2, QString *failure = nullptr);
    bool SyuseiVededData(qint64 vededDataID, const class DateValue &hiduke, qint64 kariKanjo, qint64 kariKamokuID,
                         qint64 kariKingaku, qint64 kasiKanjo, qint64 kasiKamokuID, qint64 kasiKingaku,
                         const QString &naiyo, qint64 tukaID, qint64 junban, const QString &memo1, const QString &memo2,
                         QString *failure = nullptr, QString *asRead = nullptr, bool *changedElsewhere = nullptr,
                         bool *gone = nullptr);
    // Sums and balances (core/AppPostingSums.cpp; per-account forms in
    // core/PostingSums.h). Debit total minus credit total of one account, or
    // of the whole class when kamokuID is below 1, dated from..to (yyyymmdd,
    // both included). A failed query or a total beyond the 64-bit range is
    // reported and gives 0 with *ok false: the caller stops, never shows 0.
    qint64 GetKanjoKamokuSyukei(qint64 kanjo, qint64 kamokuID, const QString &fromDate, const QString &toDate,
                                bool *ok = nullptr);
    // Net worth at the end of the day: opening balances plus movements of all
    // asset and liability accounts (shown ones only unless includeHidden).
    // KeisanHuno (said once, ok stays true) when it leaves the 64-bit range;
    // 0 with ok false when the book could not be read.
    qint64 GetAllZandaka(const class DateValue &date, bool includeHidden, bool *ok = nullptr);
    // Whether a transaction dated from..to has the class (and the account,
    // unless kamokuID is -1) on either side.
    bool GetKanjoKamokuAriNasi(qint64 kanjo, qint64 kamokuID, const QString &fromDate, const QString &toDate,
                               bool *ok = nullptr);
    // Recurring entries (core/TeikiPosting.cpp). Whether a shown recurring
    // entry has fallen due today.
    bool CheckTeiki();
    // Books every due recurring entry on its due date, month by month until
    // none is due, each booking together with the advance of its next month;
    // then hands the batch to the listing hook (core/PostingHooks.h).
    void DoRegular(qint64 count, const QString &stamp);
    // The login's question; on "実行" posts with a fresh batch stamp. True when
    // the posting ran.
    // On a book another running copy writes, the postings due are left to
    // that copy: their line goes into *leftToWriter where one is given (the
    // open's one box says it), else into a box of its own.
    bool OfferRegular(QString *leftToWriter = nullptr);
    // The one-time correction of entries made with negative amounts in the
    // old form (core/AppPostingMinus.cpp); state in intMinusHoseiV2.
    void ConvMinusGyakuKanjo();
    // Copy line of a transaction: seven tab-separated fields
    // (core/AppPostingCopy.cpp); empty when there is no such row, or when
    // the row or a name of it cannot be read or one of its amounts is stored
    // as no whole number (said once; then *unreadable is set, where given).
    QString DoCopyIOLB(qint64 vededDataID, bool *unreadable = nullptr);
    void DoCopyIOLB_bk() {}
    // Diary text of the day of date: Found with the text in name, NoRow when
    // the day has none, Failed when it cannot be read (shows nothing).
    KanjoKamokuModule::Lookup GetDiary(const class DateValue &date);

    // ---- [startup] start-up, login, books, passwords (app) ----
    // Run-time state of start-up, login and logout (app/).
    // Set before every quit requested while no book is properly open; the
    // quit then neither logs out nor stores the application settings.
    bool BooAtAppStart = false;
    // True while a login or a logout runs; menu enabling and the Window menu
    // rebuild leave everything alone meanwhile.
    bool BLogOut = false;
    // True while the login of a book switched to from the open one runs: a
    // book that cannot be opened or checked is then the switch's failure,
    // said once as it, and the previous book comes back.
    bool BSwitchingKakeibo = false;
    // Set by RequestQuit: no further step of the running start-up, login or
    // command may run.
    bool QuitRequested = false;
    // Asks the program to end: the start-up unwinds, a running event loop
    // ends.
    void RequestQuit();

    // The book list, table KakeiboList of the application database
    // (app/BookList.cpp). Number of shown books as last counted; -1 when the
    // application database could not be connected.
    qint64 NumsOfKakeibo = 0;
    // Registers a book; false when nothing was inserted, with the database's
    // reason in *error (the open's reason when the application database did
    // not open; without error, the open says it).
    bool AddToKakeiboList(const QString &fileName, const QString &name, qint64 junban, const class DateValue &created,
                          const QString &memo, QString *error = nullptr);
    // The file name for a new book, "Kakeibo_" and four digits: a number above
    // every listed number, and one whose folder does not exist yet. Found
    // with the file name in value and the number in number, NoRow when no
    // number is left below 10000, Failed with the list's reason when it does
    // not open or cannot be read (no box: the caller says what did not
    // happen).
    AppLookup LookupKakeiboFileName();
    // The largest order number plus 1 (1 for an empty list) in number; NoRow
    // beyond 9999; Failed with its reason, as above.
    AppLookup LookupKakeiboMaxJunban();
    // Whether name is free over all books, hidden ones included; the empty
    // name never is.
    // *failed (when given) tells a list that could not be read (said once
    // here, or by the open) from a name that is taken. Where reason is given,
    // that failure is not said but handed back in it, for the command to say.
    bool CheckKakeiboName(const QString &name, bool *failed = nullptr, QString *reason = nullptr);
    // File name of the book with that display name in value (the last row of
    // the name, as the list is read); NoRow when no book has it.
    AppLookup LookupUserNameFromKakeiboName(const QString &name);
    // The listed name of the book with that file name in value; NoRow when
    // unlisted.
    AppLookup LookupBookListName(const QString &fileName);
    // Counts the shown books into NumsOfKakeibo.
    void GetNumsOfKakeibo();

    // Version text and about box (app/Version.cpp). Kinds 0 and 1: "3.0.0b1";
    // any other kind: "3.0b", the stage letter without its number.
    static QString GetAppVersion(qint64 kind);
    static QString VersionText(quint64 major, quint64 minor, quint64 bug, quint64 stage, quint64 nonRelease,
                               qint64 kind);
    // The about box's three lines for a build made at buildTime.
    static QString AboutText(const class DateValue &buildTime);
    // The build's date and time, fixed when the program is built.
    static DateValue BuildDate();
    bool _aboutMI_Action();

    // Start-up, login and logout (app/Startup.cpp, app/Session.cpp).
    void Event_Open();
    void SelectUser();
    // True when the book named by UserName is logged in and open for use.
    // False when the login quit the program (QuitRequested), or when the
    // book's settings could not be read (said once): the book is closed
    // again, UserName and KakeiboName are empty, and the caller offers
    // another book. In a switch (BSwitchingKakeibo) the same holds for a book
    // that does not open or whose structure cannot be checked.
    bool LogIn();
    // Closes the open book: its backup, the day page, its settings (unless
    // the user gave up storing them) and its connection.
    void LogOut(bool storeSettings = true);
    void Event_Close();
    // The previous version's data folder: "Library/Tomekari" in the user's
    // home folder (next to the desktop folder), whether or not it exists
    // (storage/AppText.cpp).
    static QString GetTomekari2Folder();
    // The previous version's settings folder of a user: "prefs" in the folder
    // userName of the old data folder, whether or not it exists; empty for
    // an empty name and for a name that is no plain folder name (a path
    // separator, a control character, "." or "..").
    static QString GetPrefFolder(const QString &userName);

    // Naming books (app/BookNames.cpp). The file name of the book just
    // registered, or empty when none was; *failed is set when the book list
    // refused the book (said here), not when the user cancelled or the name
    // was refused.
    QString DoAddUser(bool *failed = nullptr);
    // The longest book name, in characters, for a new book and a restore.
    static constexpr qsizetype kLongestKakeiboName = 64;
    // Renames the open book; true when its name changed.
    bool DoChangeName();

    // Rebuilds the book submenu of the File menu (app/BookMenu.cpp).
    void MakeSelectKakeiboMenu();

    // Switching books (app/BookSwitch.cpp). An empty file name lets the user
    // choose in the book chooser.
    void ChangeKakeibo(const QString &fileName);
    // The box of a switch that did not happen (the book list unreadable).
    static QString SwitchFailedMessage();
    // The login's one box when its note of the opening time could not be
    // written into the list of books (the book itself opened).
    static QString OpeningNotRecordedMessage(bool newBook);
    // Closes every window but the main window.
    void CloseAllWindows();
    bool _MSelectedKakeibo_Action(qint64 index);
    bool _MUserC_Action();
    // A new book, filled with the open book's chart or the default one
    // (app/NewBook.cpp).
    bool _MNewKakeibo_Action();

    // Backups (app/BackUpModule.cpp, app/Restore.cpp).
    bool _MFSaveBackUp_Action();
    void LoadBackUp();
    bool _MFLoadBackUp_Action();
    // Moves a file or folder into the trash under a free name there
    // (app/Trash.cpp); false when no free name was found.
    bool MoveToTrash(const QString &path);

    // The book management window's command, and the password toggle of the
    // settings window (app/KakeiboKanriActions.cpp, app/ChangePassword.cpp).
    bool _MKakeiboKanri_Action();
    void DoChangePassword();

    // ---- [dialogs] general dialogs (ui/common) ----
    // Answers of the question dialog (with TemporaryAnswer): true when it was
    // closed with its third button.
    bool TemporaryBoolAlternative = false;
    // Answers of the amount dialog: the amount (whole units, or hundredths
    // while Gaika is on) and whether it was closed with OK.
    qint64 TempKingakuAnswer = 0;
    bool TempKingakuBoolAnswer = false;
    // Code of the text field or list that has the keyboard focus, -1 for none;
    // 42 is the answer field of the question dialog and both amount fields.
    qint64 whfocus = -1;

    // ---- [mainwin] main window (ui/main) ----
    // True while the day page shows the diary below the lists because the
    // balance list is too short for it beside them; the settings window
    // reads it. Not stored.
    bool BoolJidoutekiNikkiSita = false;
};

extern TomekariApp App;
