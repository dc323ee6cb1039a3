// The preferences window's pages "外観 ", "vavir" and "グラフ": own colours,
// font and size; the day page's layout, date offset, diary pane, step of the
// Shift-arrow moves and the three custom buttons; the balance graphs'
// defaults.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "platform/Appearance.h"
#include "platform/Keyboard.h"
#include "platform/TextCut.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/FindModuleGlobals.h"
#include "storage/GraphColorModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/main/MainPictures.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/SettingWindow.h"

namespace {

// Row of a custom-button popup -> function code; -1 for the separators.
const qint64 kOpenBtnCodes[15] = {2, 0, 1, -1, 10, 11, 5, -1, 8, 9, 7, -1, 3, 4, 6};

void setTextColour(QLabel *l, const QColor &c)
{
    Common::setTextColor(l, c);
}

} // namespace

// ------------------------------------------------------------ appearance

void SettingWindow::loadColorFont()
{
    // Runs before any mark is painted, because the marks take the colours AppearanceModule holds
    // at that moment. CBColor_Action relies on this call too, to replace the light palette it may
    // have left in those working colours.
    AppearanceModule::SetSyokiColor(false);
    QLabel *marks[] = {iriStaticText, deStaticText, ZanStaticText, mojiT, haikeiST};
    // In dark appearance the user's own colours cannot be edited, so the group is disabled and the
    // marks get one neutral caption colour. App.BoolSetColor is left alone, so the choice is still
    // there when the page is loaded in light appearance.
    if (Platform::isDarkAppearance()) {
        GBoxColor->setEnabled(false);
        for (QLabel *l : marks)
            setTextColour(l, AppearanceModule::TxtColorSettingOffCaption);
        return;
    }
    GBoxColor->setEnabled(true);
    // The order must match marks[], since the loop pairs them by index: 0 income, 1 expense, 2
    // balance, 3 text, 4 background.
    const QColor own[] = {AppearanceModule::NenIriMojiColor, AppearanceModule::NenDeMojiColor,
                          AppearanceModule::NenZanMojiColor, AppearanceModule::MainFontColor,
                          AppearanceModule::MainBackColor};
    for (int i = 0; i < 5; ++i)
        setTextColour(marks[i], App.BoolSetColor ? own[i] : AppearanceModule::TxtColorUsui);
}

void SettingWindow::CBColor_Action()
{
    // Stored before loadColorFont() runs at the end, which reads it to choose between own and pale
    // colours.
    App.BoolSetColor = CBColor->isChecked();
    // Own colours never chosen are all black: turning them on would make
    // text and background black. They start from the light palette instead.
    if (App.BoolSetColor) {
        // Pointers to the Opt colours, the stored choices, so that the palette below is written
        // into the settings and not into copies.
        QColor *own[] = {&AppearanceModule::OptNenIriMojiColor, &AppearanceModule::OptNenDeMojiColor,
                         &AppearanceModule::OptNenZanMojiColor, &AppearanceModule::OptMainFontColor,
                         &AppearanceModule::OptMainBackColor};
        // One colour that is not black is enough to keep all five as they are. Only the RGB value
        // is compared, so a QColor that was never set counts as black too.
        bool allBlack = true;
        for (QColor *c : own)
            allBlack = allBlack && c->rgb() == QColor(Qt::black).rgb();
        if (allBlack) {
            // The built-in light palette, whatever the appearance now.
            const auto kept = Platform::darkAppearanceOverride();
            // The override must surround SetSyokiColor(true) and be put back straight after it;
            // otherwise the rest of the program would go on being told the appearance is light.
            Platform::setDarkAppearanceOverride([] { return false; });
            AppearanceModule::SetSyokiColor(true);
            Platform::setDarkAppearanceOverride(kept);
            *own[0] = AppearanceModule::NenIriMojiColor;
            *own[1] = AppearanceModule::NenDeMojiColor;
            *own[2] = AppearanceModule::NenZanMojiColor;
            *own[3] = AppearanceModule::MainFontColor;
            *own[4] = AppearanceModule::MainBackColor;
        }
    }
    loadColorFont();
}

void SettingWindow::ColorMark_MouseDown(int index)
{
    // The marks act as buttons only while own colours are in force, which is the same condition
    // under which loadColorFont() paints them with those colours.
    if (Platform::isDarkAppearance() || !CBColor->isChecked())
        return;
    static const char *const prompts[] = {"収入文字色を選択してください。", "支出文字色を選択してください。",
                                          "残高文字色を選択してください。", "文字色を選択してください。",
                                          "背景色を選択してください。"};
    QColor *own[] = {&AppearanceModule::OptNenIriMojiColor, &AppearanceModule::OptNenDeMojiColor,
                     &AppearanceModule::OptNenZanMojiColor, &AppearanceModule::OptMainFontColor,
                     &AppearanceModule::OptMainBackColor};
    QLabel *marks[] = {iriStaticText, deStaticText, ZanStaticText, mojiT, haikeiST};
    // Index 4 is the background. Its picker starts from MainBackColor and not from the label,
    // because a pick does not repaint that label below.
    const QColor start =
        index == 4 ? AppearanceModule::MainBackColor : marks[index]->palette().color(QPalette::WindowText);
    QColor chosen;
    // Without a picker, or when it returns false, nothing is stored and the main window is not
    // redrawn.
    if (!pickColor || !pickColor(QString::fromUtf8(prompts[index]), start, chosen))
        return;
    *own[index] = chosen;
    if (index != 4)
        setTextColour(marks[index], chosen);
    refreshMain(false, true, true);
}

void SettingWindow::PMSelFont_MouseDown()
{
    // The list is filled on the first press only. Once filled it holds at least "System" and one
    // font, so later presses stop here.
    if (PMSelFont->ListCount() >= 2)
        return;
    const QStringList fonts = installedFonts ? installedFonts() : QStringList();
    // Returning before DeleteAllRows() keeps the row already shown when no fonts can be listed.
    if (fonts.isEmpty())
        return;
    // Signals and the onChange handler are both silenced while the rows are rebuilt. A change
    // handled midway would let PMSelFont_Change overwrite MainFont, the very name the loop is
    // looking for.
    const QSignalBlocker quiet(PMSelFont);
    const auto change = PMSelFont->onChange;
    PMSelFont->onChange = nullptr;
    PMSelFont->DeleteAllRows();
    PMSelFont->AddRow(QStringLiteral("System"));
    PMSelFont->AddSeparator();
    int chosen = -1;
    for (const QString &f : fonts) {
        PMSelFont->AddRow(f);
        // The stored name may differ in case from the installed one. ListCount() - 1 is the row
        // just added.
        if (f.compare(AppearanceModule::MainFont, Qt::CaseInsensitive) == 0)
            chosen = PMSelFont->ListCount() - 1;
    }
    // Restored before the final selection so that the handler is in place for it. A stored font
    // that is not installed falls back to row 0, "System".
    PMSelFont->onChange = change;
    // Choosing the row stores the name as the system lists it.
    PMSelFont->setListIndex(chosen >= 0 ? chosen : 0);
}

void SettingWindow::PMSelFont_Change()
{
    // With no row selected there is no name to store, so the font stays as it is.
    if (PMSelFont->ListIndex() < 0)
        return;
    AppearanceModule::MainFont = PMSelFont->Text();
    refreshMain(false, true, true);
}

void SettingWindow::CmbBxSelSize_Change()
{
    static const qint64 sizes[] = {10, 12, 14};
    const int row = CmbBxSelSize->ListIndex();
    // Rows 0, 1 and 2 give 10, 12 and 14. With no selection the stored size is kept, though the
    // main window is still redrawn.
    if (row >= 0 && row <= 2)
        AppearanceModule::MainSize = sizes[row];
    refreshMain(false, true, true);
}

// --------------------------------------------------------------- day page

void SettingWindow::HyojiHidukeIti()
{
    // Positive offsets are shown as down and negative ones as up, without the sign: 3 reads "↓3",
    // -2 reads "↑2" and 0 reads "標準".
    const qint64 v = AppearanceModule::HidukeJouge;
    QString tail = QStringLiteral("標準");
    if (v > 0)
        tail = QStringLiteral("↓") + QString::number(v);
    else if (v < 0)
        tail = QStringLiteral("↑") + QString::number(-v);
    lblHidukeIti->setText(QStringLiteral("月日位置調整：") + tail);
}

void SettingWindow::SetNikkiToMainWin()
{
    // Two boxes make one setting: 0 is diary shown with CBNikkiSita ticked, 1 is shown with it
    // unticked, 2 is no diary. loadBtnSettei() decodes the same three values.
    if (CBNikki->isChecked()) {
        App.intNikkiHyoji = CBNikkiSita->isChecked() ? 0 : 1;
        CBNikkiSita->setEnabled(true);
        setTextColour(lblKakko, AppearanceModule::MainFontColor);
    } else {
        App.intNikkiHyoji = 2;
        CBNikkiSita->setEnabled(false);
        setTextColour(lblKakko, AppearanceModule::TxtColorUsui);
    }
    refreshMain(false, false, true);
    // Tested after refreshMain(), so the flag is seen as it stands once the layout is done. While
    // it is set the box is forced on and locked. If it was unticked, the first pass stored 1 and
    // the nested pass stores 0; that pass finds the box already ticked, so the recursion ends.
    if (App.BoolJidoutekiNikkiSita) {
        CBNikkiSita->setChecked(true); // runs this again when it changes
        CBNikkiSita->setEnabled(false);
        setTextColour(lblKakko, AppearanceModule::TxtColorUsui);
    }
}

void SettingWindow::setCustomButtonsEnabled(bool on)
{
    for (int i = 0; i < 3; ++i) {
        openBtnPopupMenu[i]->setEnabled(on);
        openBtnTextField[i]->setEnabled(on);
    }
    helpCheckBox->setEnabled(on);
}

void SettingWindow::PMKanso_Change()
{
    const int row = PMKanso->ListIndex();
    if (row >= 0 && row <= 2)
        App.intMidasiKakusu = row;
    refreshMain(true, false, true);
    // Only row 0 leaves the custom buttons editable. A missing selection (-1) keeps the stored
    // setting but disables them as well.
    setCustomButtonsEnabled(row == 0);
}

void SettingWindow::UpDwnArwHiduke_Up()
{
    --AppearanceModule::HidukeJouge;
    HyojiHidukeIti();
    refreshMain(false, true, true);
    // Focus returns to the arrows so that the keyboard, including the Space reset in
    // UpDwnArwHiduke_KeyUp, keeps working after a click.
    UpDwnArwHiduke->setFocus();
}

void SettingWindow::UpDwnArwHiduke_Down()
{
    ++AppearanceModule::HidukeJouge;
    HyojiHidukeIti();
    refreshMain(false, true, true);
    UpDwnArwHiduke->setFocus();
}

void SettingWindow::UpDwnArwHiduke_KeyUp(int key)
{
    // Space resets the offset to 0. Any other key changes nothing here, but the label and main
    // window are still brought up to the current value.
    if (key == Qt::Key_Space)
        AppearanceModule::HidukeJouge = 0;
    HyojiHidukeIti();
    refreshMain(false, true, true);
}

void SettingWindow::lblHidukeIti_MouseDown()
{
    // Shift-click is the mouse's way to the same reset as Space; a plain click only hands the
    // focus to the arrows.
    if (Platform::isShiftDown()) {
        AppearanceModule::HidukeJouge = 0;
        HyojiHidukeIti();
        refreshMain(false, true, true);
    } else {
        UpDwnArwHiduke->setFocus();
    }
}

void SettingWindow::CBZanHidari_Action()
{
    // Stored as 1 or 2, not 1 or 0. loadBtnSettei() treats every value except 2 as ticked.
    App.intMainRayout = CBZanHidari->isChecked() ? 1 : 2;
    refreshMain(false, false, true);
}

void SettingWindow::CBGenzaidakaHyoji_Action()
{
    App.intGenzaidakaHyoji = CBGenzaidakaHyoji->isChecked() ? 1 : 0;
    refreshMain(true, false, false);
}

void SettingWindow::CBZandakaRadioBtn_Action()
{
    App.BoolMainZandakaRadioBtn = CBZandakaRadioBtn->isChecked();
    refreshMain(true, false, false);
}

void SettingWindow::CBNyuryokujun_Action()
{
    App.intNyuryokuJunban = CBNyuryokujun->isChecked() ? 1 : 0;
}

void SettingWindow::PMShiftYajirusi_Change()
{
    const int row = PMShiftYajirusi->ListIndex();
    // Rows 2 to 4 are their own step, so row 3 gives 3. Every other row, and no selection, gives
    // 5, which loadBtnSettei() shows as row 0.
    const qint64 step = row >= 2 && row <= 4 ? row : 5;
    // An open main window takes the step through its own setter; the setting is written directly
    // only when there is none.
    if (MainWindow *m = MainWindow::current())
        m->SetSelInterval(step);
    else
        App.SelInterval = step;
}

qint64 SettingWindow::OpenBtnCode(int row)
{
    return row >= 0 && row < 15 ? kOpenBtnCodes[row] : -1;
}

int SettingWindow::OpenBtnRow(qint64 code)
{
    // The range check also keeps -1 from matching a separator: without it, code -1 would return
    // row 3. Code 10 gives row 4.
    if (code < 0 || code > 11)
        return -1;
    for (int r = 0; r < 15; ++r)
        if (kOpenBtnCodes[r] == code)
            return r;
    return -1;
}

void SettingWindow::openBtnPopupMenu_Change(int index)
{
    // Codes run from -1 to 11, so the narrowing to qint8 loses nothing. A separator or no
    // selection stores -1.
    App.intOpenBtn[index] = qint8(OpenBtnCode(openBtnPopupMenu[index]->ListIndex()));
}

void SettingWindow::openBtnTextField_Store(int index)
{
    App.strOpenBtn[index] = Platform::leftChars(openBtnTextField[index]->text(), 1);
}

void SettingWindow::openBtnTextField_LostFocus(int index)
{
    // Storing is separate from redrawing, so the text can be saved without refreshing the main
    // window.
    openBtnTextField_Store(index);
    refreshMain(false, true, false);
}

void SettingWindow::loadBtnSettei()
{
    HyojiHidukeIti();
    switch (App.intNikkiHyoji) {
    case 0:
        CBNikki->setChecked(true);
        CBNikkiSita->setChecked(true);
        break;
    case 1:
        CBNikki->setChecked(true);
        CBNikkiSita->setChecked(false);
        break;
    case 2:
        CBNikki->setChecked(false);
        CBNikkiSita->setEnabled(false);
        break;
    default:
        break;
    }
    if (App.intMidasiKakusu >= 0 && App.intMidasiKakusu <= 2)
        setRow(PMKanso, int(App.intMidasiKakusu));
    CBZandakaRadioBtn->setChecked(App.BoolMainZandakaRadioBtn);
    setRow(PMShiftYajirusi, App.SelInterval >= 2 && App.SelInterval <= 4 ? int(App.SelInterval) : 0);
    CBNikkiSita->setEnabled(CBNikki->isChecked());
    // Comes after the enabling line above, so the forced state wins: ticked and locked even when
    // the diary box is on.
    if (App.BoolJidoutekiNikkiSita) {
        CBNikkiSita->setChecked(true);
        CBNikkiSita->setEnabled(false);
    }
    CBZanHidari->setChecked(App.intMainRayout != 2);
    helpCheckBox->setChecked(App.OnHelp);
    for (int i = 0; i < 3; ++i) {
        openBtnTextField[i]->setText(App.strOpenBtn[i]);
        setRow(openBtnPopupMenu[i], OpenBtnRow(App.intOpenBtn[i]));
    }
    CBNyuryokujun->setChecked(App.intNyuryokuJunban == 1);
    CBGenzaidakaHyoji->setChecked(App.intGenzaidakaHyoji == 1);

    // Copied first so that the popup and the radio button are set from one value, even if a change
    // handler writes the setting in between. The popup counts from 0 and the buttons from 1: 3
    // selects row 2 and RBZanSuii[3].
    const qint64 k = App.ZandakaOresenGraphKankaku;
    if (k >= 1 && k <= 4) {
        setRow(PMOpenZanSuii, int(k - 1));
        RBZanSuii[k]->setChecked(true);
    }
    setRow(PMOpenZanEn, int(App.ZandakaEnGraphRayout - 1));
    // These arrays are used from index 1 to 4. Row 0 stands for SaiteiKaisuu, the lowest count
    // offered, and PMZandakaKaisuu_Change adds it back.
    for (int i = 1; i <= 4; ++i)
        setRow(PMZandakaKaisuu[i], int(App.ZanGraphKaisu[i] - SaiteiKaisuu));
    TFRirekiJougen->setText(QString::number(FindModule::intKouzaZandakaRirekiJougen));
}

// ------------------------------------------------------------- graph page

void SettingWindow::PMZandakaKaisuu_Change(int index)
{
    // A stored count the popup cannot show stays as it is.
    if (PMZandakaKaisuu[index]->ListIndex() >= 0)
        App.ZanGraphKaisu[index] = PMZandakaKaisuu[index]->ListIndex() + SaiteiKaisuu;
}

void SettingWindow::RBZanSuii_Action(int index)
{
    // A radio button can also report being switched off; only the one now checked may store its
    // index.
    if (RBZanSuii[index]->isChecked())
        App.ZandakaOresenGraphKankaku = index;
}

void SettingWindow::CBGraphHusaiPlus_Action()
{
    App.BoolGraphHusaiPlus = CBGraphHusaiPlus->isChecked();
}

void SettingWindow::PMOpenZanEn_Change()
{
    const int row = PMOpenZanEn->ListIndex();
    // Rows 0 to 8 become layouts 1 to 9, and no selection falls back to 1, so the mark table below
    // is never indexed with 0.
    const qint64 layout = row >= 0 && row <= 8 ? row + 1 : 1;
    App.ZandakaEnGraphRayout = layout;
    // Layout 9 is shown by the canvas and the others by a text mark. Exactly one of the two is
    // visible.
    if (layout != 9) {
        CanvasTaisyaku->setVisible(false);
        lblEngraphRayout->setVisible(true);
        // The vertical layouts' marks keep their stored CR as a line break.
        lblEngraphRayout->setText(QString(GraphColorModule::ZandakaEnRayoutMark[layout]).replace(u'\r', u'\n'));
    } else {
        lblEngraphRayout->setVisible(false);
        CanvasTaisyaku->setVisible(true);
    }
    if (MainWindow *m = MainWindow::current())
        m->PBtnEnGraphZandaka->setIcon(MainPicture(layout == 9 ? QStringLiteral("graph10") : QStringLiteral("graph7")));
}

void SettingWindow::PMOpenZanSuii_Change()
{
    const int row = PMOpenZanSuii->ListIndex();
    // Rows 0 to 3 store 1 to 4, the setting RBZanSuii_Action also writes. No selection stores 3.
    App.ZandakaOresenGraphKankaku = row >= 0 && row <= 3 ? row + 1 : 3;
}

void SettingWindow::CBGraphZeroMimanSita_Action()
{
    App.BoolGraphZeroSita = CBGraphZeroMimanSita->isChecked();
}

void SettingWindow::loadGraph()
{
    CBGraphZeroMimanSita->setChecked(App.BoolGraphZeroSita);
    CBGraphHusaiPlus->setChecked(App.BoolGraphHusaiPlus);
}
