// The transactions and expense-settlement writers and the export's count
// pass. Fields are built as a list and each option works on the fields, so
// no text in the data can move a field boundary. A transaction line whose
// fields hold nothing an option works on is written straight from the bytes
// the book stores (the usual line, and the time of a whole-book export);
// every other line from the strings.
#include "io/csv/CsvExport.h"

#include <QHash>
#include <charconv>
#include <functional>
#include <QSaveFile>
#include <QStringList>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "io/csv/BookRows.h"
#include "io/csv/CsvText.h"
#include "platform/FileNames.h"
#include "platform/SaveFile.h"
#include "platform/SystemError.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace CsvExport {

namespace {

const char *const kHeader = "日付,借方勘定,借方科目,借方金額,貸方勘定,貸方科目,貸方金額,摘要（内容）,追加日時,修正日時";

// A text as the bytes a line is written in, when it may be written so: it
// holds no comma, line break or quote (which the options work on), and its
// UTF-8 reads back as the same text.
struct PlainBytes {
    QByteArray utf8;
    bool plain = false;
};

bool hasMarks(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (c == ',' || c == '\r' || c == '\n' || c == '"')
            return true;
    return false;
}

PlainBytes plainBytes(const QString &text)
{
    PlainBytes b{text.toUtf8(), false};
    b.plain = !hasMarks(b.utf8) && QString::fromUtf8(b.utf8) == text;
    return b;
}

// Whether a stored text's bytes may be written as they are: no comma, line
// break or quote, and well-formed UTF-8 that SQLite reads as the same
// characters (that is, no surrogate code and neither U+FFFE nor U+FFFF,
// which it turns into U+FFFD), so that they are the bytes its string would
// be written as. Anything else is written from the string.
bool isPlainText(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            if (c == ',' || c == '\r' || c == '\n' || c == '"')
                return false;
            ++p;
            continue;
        }
        int more;
        char32_t u;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            u = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            u = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            u = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            u = (u << 6) | (p[i] & 0x3F);
        }
        const char32_t least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
        if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFFFE || u == 0xFFFF)
            return false;
        p += more + 1;
    }
    return true;
}

// Account and item names, looked up once per account of one pass, with the
// bytes they are written as. A name that cannot be read is no empty name: the
// first such failure is kept, and the pass that met it writes and counts
// nothing.
class Names {
public:
    Names()
    {
        for (qint64 k = 0; k <= 4; ++k)
            kanjoBytes_[k] = plainBytes(kanjo(k));
    }
    QString kanjo(qint64 k) { return KanjoKamokuModule::GetKanjoMei(k); }
    QString kamoku(qint64 k, qint64 id) { return entry(k, id).name; }
    // An unknown class reads as the empty name of class 0.
    const PlainBytes &kanjoBytes(qint64 k) { return kanjoBytes_[k >= 1 && k <= 4 ? k : 0]; }
    const PlainBytes &kamokuBytes(qint64 k, qint64 id) { return entry(k, id).bytes; }
    bool failed() const { return !failure_.isEmpty(); }
    // The failed look-up's reason.
    const QString &failure() const { return failure_; }

private:
    struct Entry {
        QString name;
        PlainBytes bytes;
    };
    const Entry &entry(qint64 k, qint64 id)
    {
        if (k < 1 || k > 4)
            return none_;
        const qint64 key = id * 8 + k;
        auto it = names_.constFind(key);
        if (it == names_.cend()) {
            const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(k, id);
            if (l.failed()) {
                if (failure_.isEmpty())
                    failure_ = l.failureText();
                // Not kept: nothing of this pass is written from it.
                return none_;
            }
            it = names_.insert(key, {l.name, plainBytes(l.name)});
        }
        return *it;
    }

    PlainBytes kanjoBytes_[5];
    Entry none_{QString(), plainBytes(QString())}; // no class, no items
    QHash<qint64, Entry> names_;
    QString failure_;
};

// The selection run on the open book, read a cell at a time.
struct Selection {
    BookRows rows;
    int hiduke = -1, kariKanjo = -1, kariID = -1, kariGaku = -1, kasiKanjo = -1, kasiID = -1, kasiGaku = -1, naiyo = -1,
        tuika = -1, syusei = -1;

    explicit Selection(const QSqlDatabase &db) : rows(db) {}

    bool run(const FindModule::Query &query)
    {
        if (!rows.run(query))
            return false;
        hiduke = rows.column(QStringLiteral("Hiduke"));
        kariKanjo = rows.column(QStringLiteral("KarikataKanjo"));
        kariID = rows.column(QStringLiteral("KarikataKamokuID"));
        kariGaku = rows.column(QStringLiteral("KarikataKingaku"));
        kasiKanjo = rows.column(QStringLiteral("KasikataKanjo"));
        kasiID = rows.column(QStringLiteral("KasikataKamokuID"));
        kasiGaku = rows.column(QStringLiteral("KasikataKingaku"));
        naiyo = rows.column(QStringLiteral("Naiyo"));
        tuika = rows.column(QStringLiteral("TuikaNitiji"));
        syusei = rows.column(QStringLiteral("SyuseiNitiji"));
        return true;
    }
    QString text(int column) const { return rows.text(column); }
    qint64 number(int column) const { return rows.number(column); }
    // An amount cell: KeisanHuno (said) when it holds no whole number.
    qint64 amount(int column) const
    {
        return rows.isInteger(column) ? rows.integer(column) : TomekariApp::KingakuOfSql(rows.value(column));
    }
};

// An amount as the file writes it: the stored text, or in the decimal
// sub-unit mode the hundredths as "15.05". Hundredths stored as no whole
// number have no such text: they read as a failed total does, never as
// another amount.
QString amountText(const Selection &s, int column)
{
    if (!App.Gaika)
        return s.text(column);
    const qint64 v = s.amount(column);
    return TomekariApp::IsKeisanHuno(v) ? TomekariApp::KeisanHunoText() : CsvText::HundredthsText(v);
}

// Date texts by stored code: a book has many rows a day, and the date form
// is the same for the whole file.
class DateTexts {
public:
    explicit DateTexts(int form) : form_(form) {}
    const QString &text(const QString &hiduke)
    {
        auto it = texts_.find(hiduke);
        if (it == texts_.end())
            it = texts_.insert(hiduke, DateText(hiduke, form_));
        return *it;
    }
    // The text of a date stored as a number, in bytes.
    const PlainBytes &bytes(qint64 hiduke)
    {
        auto it = bytes_.find(hiduke);
        if (it == bytes_.end())
            it = bytes_.insert(hiduke, plainBytes(text(QString::number(hiduke))));
        return *it;
    }

private:
    int form_;
    QHash<QString, QString> texts_;
    QHash<qint64, PlainBytes> bytes_;
};

// The ten fields of a transaction line.
QStringList transactionFields(const Selection &s, Names &names, DateTexts &dates)
{
    const qint64 kariKanjo = s.number(s.kariKanjo);
    const qint64 kasiKanjo = s.number(s.kasiKanjo);
    return {dates.text(s.text(s.hiduke)),
            names.kanjo(kariKanjo),
            names.kamoku(kariKanjo, s.number(s.kariID)),
            amountText(s, s.kariGaku),
            names.kanjo(kasiKanjo),
            names.kamoku(kasiKanjo, s.number(s.kasiID)),
            amountText(s, s.kasiGaku),
            s.text(s.naiyo),
            s.text(s.tuika),
            s.text(s.syusei)};
}

// Appends the transaction line of the current row to out straight from the
// stored bytes, when every field may be written as bytes (see PlainBytes):
// the options then change nothing but the quotes around each field. False,
// with out as it was, for a line that has to be made from its strings.
bool appendPlainTransaction(QByteArray &out, const Selection &s, Names &names, DateTexts &dates, const Options &o)
{
    const qsizetype start = out.size();
    bool first = true;
    const auto put = [&](QByteArrayView bytes) {
        if (!first)
            out += ',';
        first = false;
        if (o.dblQuote)
            out += '"';
        out += bytes;
        if (o.dblQuote)
            out += '"';
    };
    const auto putBytes = [&](const PlainBytes &b) {
        if (b.plain)
            put(b.utf8);
        return b.plain;
    };
    // An integer as its digits, a text as its bytes, NULL (or no such
    // column) as nothing: what the string of each would be written as.
    const auto putCell = [&](int column) {
        const BookRows &rows = s.rows;
        if (rows.isInteger(column)) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, rows.integer(column)).ptr;
            put(QByteArrayView(digits, end - digits));
            return true;
        }
        if (rows.isText(column)) {
            const QByteArrayView bytes = rows.utf8(column);
            if (!isPlainText(bytes))
                return false;
            put(bytes);
            return true;
        }
        if (rows.isNull(column)) {
            put({});
            return true;
        }
        return false;
    };
    const auto putAmount = [&](int column) {
        if (!App.Gaika)
            return putCell(column);
        // Any other cell takes the general way, which reads it as an amount.
        if (!s.rows.isInteger(column))
            return false;
        put(CsvText::HundredthsText(s.rows.integer(column)).toLatin1());
        return true;
    };
    const qint64 kariKanjo = s.number(s.kariKanjo);
    const qint64 kasiKanjo = s.number(s.kasiKanjo);
    const bool plain = s.rows.isInteger(s.hiduke) && putBytes(dates.bytes(s.rows.integer(s.hiduke))) &&
                       putBytes(names.kanjoBytes(kariKanjo)) &&
                       putBytes(names.kamokuBytes(kariKanjo, s.number(s.kariID))) && putAmount(s.kariGaku) &&
                       putBytes(names.kanjoBytes(kasiKanjo)) &&
                       putBytes(names.kamokuBytes(kasiKanjo, s.number(s.kasiID))) && putAmount(s.kasiGaku) &&
                       putCell(s.naiyo) && putCell(s.tuika) && putCell(s.syusei);
    if (!plain) {
        out.truncate(start);
        return false;
    }
    out += '\n';
    return true;
}

// Applies the options to one line's fields and appends the joined line to
// out; counts the row once for a comma and once for a line break.
void appendLine(QString &out, QStringList &fields, const Options &o, QChar separator, WriteResult &r)
{
    bool comma = false, ret = false, quote = false;
    for (const QString &f : fields)
        for (const QChar c : f) {
            if (c == u',')
                comma = true;
            else if (c == u'\r' || c == u'\n')
                ret = true;
            else if (c == u'"')
                quote = true;
        }
    if (comma) {
        ++r.commaRows;
        if (o.comma)
            for (QString &f : fields)
                f.replace(u',', o.strComma);
    }
    // The comma step runs first: a line break brought in by its replacement
    // still counts, a comma brought in by the line-break one does not.
    if (comma && o.comma && !ret)
        for (const QString &f : fields)
            if (f.contains(u'\r') || f.contains(u'\n'))
                ret = true;
    if (ret) {
        ++r.returnRows;
        if (o.ret)
            for (QString &f : fields) {
                f.replace(u'\r', o.strReturn);
                f.replace(u'\n', o.strReturn);
            }
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += separator;
        if (!o.dblQuote) {
            out += fields.at(i);
            continue;
        }
        out += u'"';
        if (quote || o.comma || o.ret)
            out += QString(fields.at(i)).replace(QStringLiteral("\""), QStringLiteral("\"\""));
        else
            out += fields.at(i);
        out += u'"';
    }
    out += u'\n';
}

using LineBuilder = std::function<QStringList(const Selection &, Names &)>;
using PlainLineBuilder = std::function<bool(QByteArray &, const Selection &, Names &)>;

// Writes the header and a line per row: from plainLine when it can make the
// line from bytes alone, else from the fields' strings with the options
// applied.
WriteResult writeFile(const QString &path, const FindModule::Query &query, const QByteArray &header, const Options &o,
                      QChar separator, const LineBuilder &fieldsOf, const PlainLineBuilder &plainLine = {})
{
    WriteResult r;
    QSaveFile file(path);
    // The reason is taken before the write is cancelled, which would say
    // only that it was.
    const auto failed = [&] {
        r.error = Platform::SystemErrorText(file);
        file.cancelWriting();
        r.outcome = WriteResult::Outcome::WriteFailed;
        return r;
    };
    // A file of the program's own is refused before anything is written.
    if (QString reason; !Platform::OpenChosen(file, &reason)) {
        r.error = reason;
        r.outcome = WriteResult::Outcome::WriteFailed;
        return r;
    }
    if (file.write(header + '\n') < 0)
        return failed();

    // A read that fails (the selection, a row, a name) is no file cut
    // short nor one with an empty name: the old file stays and the read
    // failure is told, apart from a failed write.
    const auto readFailed = [&](const QString &reason) {
        file.cancelWriting();
        r.outcome = WriteResult::Outcome::ReadFailed;
        r.error = reason;
        return r;
    };
    Names names;
    Selection s(PostingDb::book());
    qint64 rows = 0;
    if (!PostingDb::connectBook())
        return readFailed(QStringLiteral("DB接続エラー"));
    if (!s.run(query))
        return readFailed(s.rows.error());
    {
        QByteArray buffer;
        QString line;
        const auto flush = [&] {
            const bool ok = file.write(buffer) == buffer.size();
            buffer.clear();
            return ok;
        };
        while (s.rows.next()) {
            ++rows;
            if (!plainLine || !plainLine(buffer, s, names)) {
                QStringList fields = fieldsOf(s, names);
                line.clear();
                appendLine(line, fields, o, separator, r);
                buffer += line.toUtf8();
            }
            if (names.failed())
                return readFailed(names.failure());
            if (buffer.size() > (1 << 16) && !flush())
                return failed();
        }
        // A read that breaks off, at its first row or a later one, would
        // leave a file cut short.
        if (s.rows.failed())
            return readFailed(s.rows.error());
        if (!buffer.isEmpty() && !flush())
            return failed();
    }
    // A selection of no rows leaves the header alone.
    if (QString reason; !Platform::CommitWhole(file, &reason)) {
        r.outcome = WriteResult::Outcome::WriteFailed;
        r.error = reason;
        return r;
    }
    r.written = rows;
    r.outcome = rows > 0 ? WriteResult::Outcome::Written : WriteResult::Outcome::NoData;
    return r;
}

QString replaceEnding(qint64 count, const QString &what, bool on, const QString &with)
{
    QString m = QStringLiteral("\r「") + what + QStringLiteral("」の含まれるデータが") + QString::number(count) +
                QStringLiteral("件あり");
    if (on && !with.isEmpty())
        m += QStringLiteral("、すべて「") + with + QStringLiteral("」に置き換えました。");
    else if (on)
        m += QStringLiteral("、「") + what + QStringLiteral("」についてはすべて削除しました。");
    else
        m += QStringLiteral("ましたが、置き換え処理は行っていません。");
    return m;
}

} // namespace

FindModule::Query WholeBook()
{
    return {QStringLiteral("SELECT * FROM VededData ORDER BY Hiduke;"), {}};
}

QString DateText(const QString &hiduke, int form)
{
    const DateValue d = DateModule::GetDateFrom8keta(hiduke);
    switch (form) {
    case 1:
        return DateModule::TomekariShortDate(d, QStringLiteral("."), true);
    case 2:
        return DateModule::TomekariShortDate(d, QStringLiteral("/"), true);
    case 3:
        return DateModule::TomekariShortDate(d, QStringLiteral("-"), true);
    case 4:
        return DateModule::TomekariShortDate(d, QStringLiteral("年月日"), true);
    default:
        return DateModule::Get8KetaFromDate(d);
    }
}

Counts KensuuCheck(const FindModule::Query &query)
{
    Counts c;
    Names names;
    Selection s(PostingDb::book());
    if (!PostingDb::connectBook()) {
        c.ok = false;
        c.error = QStringLiteral("DB接続エラー");
        return c;
    }
    if (!s.run(query)) {
        c.ok = false;
        c.error = s.rows.error();
        return c;
    }
    // Only the texts can hold a comma or a line break: the names (looked at
    // once per account), the description, the two stamps and an amount
    // column that holds text; dates and class names never do.
    const auto marks = [](const QString &t, bool &comma, bool &ret) {
        for (const QChar ch : t) {
            if (ch == u',')
                comma = true;
            else if (ch == u'\r' || ch == u'\n')
                ret = true;
        }
    };
    QHash<qint64, std::pair<bool, bool>> accountMarks;
    const auto accountOf = [&](qint64 k, qint64 id) {
        const qint64 key = id * 8 + k;
        auto it = accountMarks.constFind(key);
        if (it == accountMarks.cend()) {
            bool comma = false, ret = false;
            marks(names.kamoku(k, id), comma, ret);
            it = accountMarks.insert(key, {comma, ret});
        }
        return *it;
    };
    // Of the cells, only a text is read as a string that can hold one (a
    // NULL reads as an empty one). Its bytes tell as well as the string:
    // SQLite turns a comma, CR or LF byte into that character when it reads
    // the text as UTF-16, and no other bytes into one of them.
    const auto textMarks = [&](int column, bool &comma, bool &ret) {
        if (!s.rows.isText(column))
            return;
        for (const char ch : s.rows.utf8(column)) {
            if (ch == ',')
                comma = true;
            else if (ch == '\r' || ch == '\n')
                ret = true;
        }
    };
    while (s.rows.next()) {
        ++c.total;
        bool comma = false, ret = false;
        const auto kari = accountOf(s.number(s.kariKanjo), s.number(s.kariID));
        const auto kasi = accountOf(s.number(s.kasiKanjo), s.number(s.kasiID));
        comma = kari.first || kasi.first;
        ret = kari.second || kasi.second;
        for (int column : {s.naiyo, s.tuika, s.syusei, s.kariGaku, s.kasiGaku})
            textMarks(column, comma, ret);
        if (comma)
            ++c.comma;
        if (ret)
            ++c.ret;
        if (names.failed())
            return Counts{false, 0, 0, 0, names.failure()};
    }
    if (s.rows.failed())
        return Counts{false, 0, 0, 0, s.rows.error()};
    return c;
}

WriteResult KakidasiCSV(const QString &path, const FindModule::Query &query, bool allRecords, const Options &o)
{
    DateTexts dates(o.dateForm);
    return writeFile(
        path, allRecords ? WholeBook() : query, QByteArray(kHeader), o, u',',
        [&dates](const Selection &s, Names &names) { return transactionFields(s, names, dates); },
        [&dates, &o](QByteArray &out, const Selection &s, Names &names) {
            return appendPlainTransaction(out, s, names, dates, o);
        });
}

WriteResult KakidasiTatekaeCSV(const QString &path, const FindModule::Query &query, bool allRecords, const Options &o)
{
    return writeFile(path, allRecords ? WholeBook() : query, QStringLiteral("日付\t内容\t金額").toUtf8(), o, u'\t',
                     [](const Selection &s, Names &) -> QStringList {
                         const DateValue d = DateModule::GetDateFrom8keta(s.text(s.hiduke));
                         const QString date = QString::number(d.Year()) + u'/' +
                                              TomekariApp::zeroSet(quint64(d.Month())) + u'/' +
                                              TomekariApp::zeroSet(quint64(d.Day()));
                         return {date, s.text(s.naiyo), amountText(s, s.kariGaku)};
                     });
}

QString ResultMessage(const WriteResult &r, const Options &o)
{
    switch (r.outcome) {
    case WriteResult::Outcome::NoData:
        return QStringLiteral("書き出しデータが存在しません。");
    case WriteResult::Outcome::ReadFailed:
        return ReadFailedMessage() + QStringLiteral("書き出しを中止し、ファイルは作成も変更もしていません。\r") +
               r.error;
    case WriteResult::Outcome::WriteFailed:
        return QStringLiteral("ファイルの書き出しに失敗しました。\r") + r.error;
    case WriteResult::Outcome::Written:
        break;
    }
    QString m = QString::number(r.written) + QStringLiteral("件のデータを書き出しました。");
    if (r.commaRows > 0)
        m += replaceEnding(r.commaRows, QStringLiteral("コンマ"), o.comma, o.strComma);
    if (r.returnRows > 0)
        m += replaceEnding(r.returnRows, QStringLiteral("改行"), o.ret, o.strReturn);
    return m;
}

QString ReadFailedMessage()
{
    return QStringLiteral("家計簿のデータを読み込めませんでした。");
}

QString OptionMarks(const Options &o)
{
    return (o.dblQuote ? QStringLiteral("ダブルクォート有、") : QStringLiteral("ダブルクォート無、")) +
           (o.comma ? QStringLiteral("カンマ置換有、") : QStringLiteral("カンマ置換無、")) +
           (o.ret ? QStringLiteral("改行置換有。") : QStringLiteral("改行置換無。"));
}

QString SuggestedName(const DateValue &now, const QString &kakeiboName)
{
    // The book's name is the user's text: nothing in it may lead the name
    // into another folder, nor make the name longer than a file name may be.
    return Platform::FileNameWith(DateModule::Get8KetaFromDate(now) + DateModule::Get6KetaFromTime(now) + u'_',
                                  kakeiboName, QStringLiteral("_家計データ.csv"));
}

QString SuggestedTatekaeName(const DateValue &now)
{
    return QStringLiteral("立替分_") + DateModule::Get8KetaFromDate(now) + QStringLiteral(".csv");
}

} // namespace CsvExport
