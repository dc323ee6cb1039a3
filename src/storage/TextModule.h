#pragma once
// Small text utilities shared by the windows and the settings store. Numbers
// are read from texts by TomekariApp::Val and TomekariApp::ValInt.
#include <QString>
#include <QtGlobal>

namespace TextModule {

// Marker in front of the current entry of the date and period pop-up menus;
// an entry that begins with it is the current one.
extern QString AtariMoji;
// Filler in front of the other entries of those menus; empty until the
// application's open event sets the ideographic space.
extern QString AtariJanaiMoji;

// `count` ideographic spaces followed by `text`.
QString idtStr(const QString &text, quint64 count);

} // namespace TextModule
