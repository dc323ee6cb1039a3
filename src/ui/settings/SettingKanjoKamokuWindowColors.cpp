// The graph colours of the expense items on the items tab: rotating,
// moving one colour, changing, shuffling, the three further colours, the
// presets and the undo to the colours the window opened with.
#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>

#include <functional>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookWriterLock.h"
#include "storage/GraphColorModule.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/settings/SettingKanjoKamokuWindow.h"

using GraphColorModule::BarColor;

namespace {

// The palette as the graphs use it: the bar colours and the three further
// colours.
struct Palette {
    std::array<QColor, 31> bar;
    QColor kyouchou, nodata, yosan;
};

Palette currentPalette()
{
    return {BarColor, GraphColorModule::BarKyouchouColor, GraphColorModule::BarNodataColor,
            GraphColorModule::BarYosanColor};
}

void putBack(const Palette &p)
{
    BarColor = p.bar;
    GraphColorModule::BarKyouchouColor = p.kyouchou;
    GraphColorModule::BarNodataColor = p.nodata;
    GraphColorModule::BarYosanColor = p.yosan;
}

// Runs save as one save of the book's settings. A save the book refused
// (said once by the save) puts the palette in memory back as it was before
// the change, so that neither the window nor a graph shows colours the book
// does not keep.
// A book another running copy writes keeps its colours as that copy sets
// them: refused before a colour is asked.
const QString kColourNotDone = QStringLiteral("グラフ色を変更できませんでした。");

bool stored(const Palette &before, const std::function<void()> &save)
{
    TomekariApp::PrefSave whole(TomekariApp::PrefSave::Table::Book);
    save();
    if (whole.finish())
        return true;
    putBack(before);
    return false;
}

} // namespace

void SettingKanjoKamokuWindow::selectSlot(qint64 slot)
{
    for (int row = 0; row < LBHiyo->ListCount(); ++row) {
        if (LBHiyo->Cell(row, 9).toLongLong() == slot) {
            LBHiyo->setListIndex(row);
            return;
        }
    }
}

void SettingKanjoKamokuWindow::BtnGColorUp_Action()
{
    const Palette before = currentPalette();
    const QColor kept = BarColor[0];
    for (int i = 0; i <= 20; ++i)
        BarColor[size_t(i)] = BarColor[size_t(i + 1)];
    BarColor[21] = kept;
    stored(before, [] { GraphColorModule::SaveGraphColors(); });
    LoadHiyoKamoku();
}

void SettingKanjoKamokuWindow::BtnGColorDown_Action()
{
    const Palette before = currentPalette();
    const QColor kept = BarColor[21];
    for (int n = 21; n >= 1; --n)
        BarColor[size_t(n)] = BarColor[size_t(n - 1)];
    BarColor[0] = kept;
    stored(before, [] { GraphColorModule::SaveGraphColors(); });
    LoadHiyoKamoku();
}

void SettingKanjoKamokuWindow::BtnGColorNomiUp_Action()
{
    const int r = LBHiyo->ListIndex();
    if (r <= 0)
        return;
    const qint64 s = LBHiyo->Cell(r, 9).toLongLong();
    if (s < 1 || s > 21)
        return;
    const Palette before = currentPalette();
    std::swap(BarColor[size_t(s)], BarColor[size_t(s - 1)]);
    const bool kept = stored(before, [s] { GraphColorModule::SaveGraphColors(s, s - 1); });
    LoadHiyoKamoku();
    selectSlot(kept ? s - 1 : s);
}

void SettingKanjoKamokuWindow::BtnGColorNomiDown_Action()
{
    const int r = LBHiyo->ListIndex();
    if (r < 0 || r >= LBHiyo->ListCount() - 1)
        return;
    const qint64 s = LBHiyo->Cell(r, 9).toLongLong();
    if (s < 0 || s > 20)
        return;
    const Palette before = currentPalette();
    std::swap(BarColor[size_t(s)], BarColor[size_t(s + 1)]);
    const bool kept = stored(before, [s] { GraphColorModule::SaveGraphColors(s, s + 1); });
    LoadHiyoKamoku();
    selectSlot(kept ? s + 1 : s);
}

// The colour of the item in row r, through the picker; the refusals for a
// hidden item and for one the graphs merge into the remainder.
void SettingKanjoKamokuWindow::changeColourOfRow(int r)
{
    const qint64 s = LBHiyo->Cell(r, 9).toLongLong();
    if (s >= 0 && s <= 21) {
        if (BookWriterLock::RefusesWrite(kColourNotDone))
            return;
        const QColor c = PickColour(BarColor[size_t(s)], QStringLiteral("グラフ表示するときの色を選択してください。"));
        // A cancelled picker changed nothing, so it writes nothing either.
        if (c.isValid()) {
            const Palette before = currentPalette();
            BarColor[size_t(s)] = c;
            stored(before, [s] { GraphColorModule::SaveGraphColors(s); });
        }
        LoadHiyoKamoku();
        LBHiyo->setListIndex(r);
    } else if (s == -1) {
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("非表示の費目のため、グラフ色の設定はできません。"), QString(),
                                        QString(), 440, 204);
    } else {
        HanyoMessageModule::MsgHanyoBox(
            QStringLiteral("グラフ上は「") + GraphColorModule::NameOfGassan +
                QStringLiteral("」として合算表示される費目のため、グラフ色の個別設定はできません。"),
            QString(), QString(), 440, 204);
    }
}

void SettingKanjoKamokuWindow::BtnGColorHenkou_Action()
{
    const int r = LBHiyo->ListIndex();
    if (r < 0)
        return;
    changeColourOfRow(r);
}

void SettingKanjoKamokuWindow::BtnGColorShuffle_Action()
{
    const Palette before = currentPalette();
    std::array<QColor, 22> copy;
    for (size_t j = 0; j < 22; ++j)
        copy[j] = BarColor[j];
    std::array<bool, 22> taken{};
    for (size_t j = 0; j < 22; ++j) {
        int a = 0;
        do {
            a = RandomInt(0, 21);
        } while (a < 0 || a > 21 || taken[size_t(a)]);
        taken[size_t(a)] = true;
        BarColor[size_t(a)] = copy[j];
    }
    stored(before, [] { GraphColorModule::SaveGraphColors(); });
    LoadHiyoKamoku();
}

void SettingKanjoKamokuWindow::pickExtraColour(QColor &colour, QFrame *rect, Kit::LabelButton *label,
                                               const QString &prompt, qint64 saveIndex)
{
    if (BookWriterLock::RefusesWrite(kColourNotDone))
        return;
    const QColor c = PickColour(colour, prompt);
    if (!c.isValid())
        return;
    const Palette before = currentPalette();
    colour = c;
    if (!stored(before, [saveIndex] { GraphColorModule::SaveGraphColors(saveIndex); }))
        return;
    setSwatch(rect, label, c);
}

void SettingKanjoKamokuWindow::Label5_MouseDown()
{
    pickExtraColour(GraphColorModule::BarKyouchouColor, RectKyoutyouColor, Label5,
                    QStringLiteral("グラフを強調するときの色を選択してください。"), -1);
}

void SettingKanjoKamokuWindow::Label6_MouseDown()
{
    pickExtraColour(GraphColorModule::BarNodataColor, RectNodataColor, Label6,
                    QStringLiteral("帯グラフと円グラフの基本色を設定します。"), -2);
}

void SettingKanjoKamokuWindow::Label7_MouseDown()
{
    pickExtraColour(GraphColorModule::BarYosanColor, RectYosanColor, Label7, QStringLiteral("予算の色を設定します。"),
                    -3);
}

void SettingKanjoKamokuWindow::BtnSetGraphSyokiColor_Open()
{
    SyokiColorMenu->clear();
    SyokiColorMenu->addAction(QStringLiteral("変更前に戻す"));
    SyokiColorMenu->addSeparator();
    for (const char *n : {"標準１", "標準２", "標準３", "標準４", "標準５", "標準６", "標準７"})
        SyokiColorMenu->addAction(QString::fromUtf8(n));
}

void SettingKanjoKamokuWindow::BtnSetGraphSyokiColor_MenuSelected(const QString &item)
{
    if (item == QLatin1String("-") || item.isEmpty())
        return;
    const Palette before = currentPalette();
    if (item == QStringLiteral("変更前に戻す"))
        DoColorModosi();
    else
        GraphColorModule::makeDefaultGraphColors(item);
    stored(before, [] { GraphColorModule::SaveGraphColors(); });
    LoadHiyoKamoku();
}

void SettingKanjoKamokuWindow::DoColorTaihi()
{
    TaihiGraphColor = BarColor;
    TaihiGraphNodataColor = GraphColorModule::BarNodataColor;
    TaihiGraphKyoutyouColor = GraphColorModule::BarKyouchouColor;
}

void SettingKanjoKamokuWindow::DoColorModosi()
{
    BarColor = TaihiGraphColor;
    GraphColorModule::BarNodataColor = TaihiGraphNodataColor;
    GraphColorModule::BarKyouchouColor = TaihiGraphKyoutyouColor;
}
