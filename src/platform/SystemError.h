#pragma once
// The system's failures (errno, and the texts Qt's file classes carry for
// them) in the user's words: what happened in Japanese. The system's own
// text, in English, is shown only for a failure without words of its own,
// behind the general words in "（…）" for support.
#include <QString>

class QFileDevice;

namespace Platform {

// The reason of the system error `error` (an errno value), the one form
// every box shows it in: its words ("変更が許されていないファイルまたはフォルダです"), or
// for an error without words of its own the general words with the
// system's text behind them ("システムのエラーが起きました（…）").
QString SystemErrorText(int error);
// The same for a system text as QFile, QSaveFile or QTemporaryFile hand it
// over (errorString()); a text that names no system error stays behind the
// general words. Empty stays empty, and a text already in this form is kept.
QString SystemErrorText(const QString &systemText);
// The same for a file's failure as QFile or QSaveFile report it, with the
// cases Qt says in words of its own (a folder where the file was to be)
// told apart.
QString SystemErrorText(const QFileDevice &file);
// The Japanese words alone for `error`; empty for a value without words of
// its own.
QString SystemErrorWords(int error);

} // namespace Platform
