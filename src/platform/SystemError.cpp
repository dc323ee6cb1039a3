// Japanese words for the system errors that files, folders, links and their
// locks meet.
#include "platform/SystemError.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QtGlobal>
#include <cerrno>
#include <cstring>

namespace Platform {

QString SystemErrorWords(int error)
{
    switch (error) {
    case EPERM:
        return QStringLiteral("変更が許されていないファイルまたはフォルダです");
    case EACCES:
        return QStringLiteral("ファイルまたはフォルダを使う権限がありません");
    case EROFS:
        return QStringLiteral("読み込み専用のディスクのため書き込めません");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました");
    case ENOSPC:
        return QStringLiteral("ディスクの空きがなくなったため書き込めません");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("ディスクの使用量が上限に達したため書き込めません");
#endif
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎるため書き込めません");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダが見つかりません");
    case ENOTDIR:
        return QStringLiteral("パスの途中にフォルダでないものがあります");
    case EISDIR:
        return QStringLiteral("ファイルの場所にフォルダがあります");
    case ELOOP:
        return QStringLiteral("リンクが輪になっているか、たどるリンクが多すぎます");
    case ENAMETOOLONG:
        return QStringLiteral("ファイルの名前またはパスが長すぎます");
    case EEXIST:
        return QStringLiteral("同じ名前のファイルまたはフォルダがすでにあります");
    case ENOTEMPTY:
        return QStringLiteral("フォルダが空ではありません");
    case EXDEV:
        return QStringLiteral("別のディスクへは移せません");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルがほかのプログラムに使われています");
    case EWOULDBLOCK:
        return QStringLiteral("ファイルがほかのプログラムにロックされています");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    case EINTR:
        return QStringLiteral("操作が中断されました");
    case EINVAL:
        return QStringLiteral("このファイルまたはフォルダにはできない操作です");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("装置が見つかりません");
    case ESTALE:
        return QStringLiteral("ネットワーク上のファイルが使えなくなりました");
    case ETIMEDOUT:
        return QStringLiteral("時間内に応答がありませんでした");
    case EOPNOTSUPP:
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
        return QStringLiteral("このファイルシステムではできない操作です");
    case ENOSYS:
        return QStringLiteral("このシステムにはない機能です");
    case ENOLCK:
        return QStringLiteral("ファイルのロックが使えません");
    case EDEADLK:
        return QStringLiteral("ロックを待つと互いに待ち続けることになります");
    case EBADF:
        return QStringLiteral("ファイルが正しく開かれていません");
    default:
        return QString();
    }
}

namespace {

const QString kGeneral = QStringLiteral("システムのエラーが起きました");

QString framed(const QString &words, const QString &systemText)
{
    return systemText.isEmpty() ? words : words + QStringLiteral("（") + systemText + QStringLiteral("）");
}

// The one form of a system's reason: its Japanese words where there are
// any, else the general words with the system's own text behind them.
QString reasonOf(int error, const QString &systemText)
{
    const QString words = SystemErrorWords(error);
    return words.isEmpty() ? framed(kGeneral, systemText) : words;
}

} // namespace

QString SystemErrorText(int error)
{
    return reasonOf(error, qt_error_string(error));
}

QString SystemErrorText(const QString &systemText)
{
    if (systemText.isEmpty())
        return QString();
    // Qt's file classes keep only the text: the error is found again by it,
    // in Qt's (perhaps translated) words or the C library's.
    for (int e = 1; e < 256; ++e) {
        if (systemText == SystemErrorWords(e))
            return systemText; // said in these words already
        if (systemText != qt_error_string(e) && systemText != QString::fromLocal8Bit(std::strerror(e)))
            continue;
        return reasonOf(e, systemText);
    }
    if (systemText.endsWith(QStringLiteral("）")))
        return systemText; // said in these words already
    return framed(kGeneral, systemText);
}

QString SystemErrorText(const QFileDevice &file)
{
    // Qt refuses a folder before the system is asked, in its own words.
    if (!file.fileName().isEmpty() && QFileInfo(file.fileName()).isDir())
        return SystemErrorWords(EISDIR);
    return SystemErrorText(file.errorString());
}

} // namespace Platform
