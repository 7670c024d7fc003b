#pragma once

#include "ui/WindowBase.h"
#include "util/LocalizedText.h"

#include <QPointer>
#include <QTimer>
#include <cstdint>

class CPEditFieldBig;
class CPListbox;
class CPPushButton;
class CPStaticTextBig;
class CPStaticTextSmall;
class ChasingArrows;
class MainMenuBar;
class StaticText;

// The start window, the home of the program: it lists the quizzes that discovery has found, one
// row per quiz a server offers, takes a chosen row or a typed quiz address, and on Connect hands
// the student over to a local-network session (the connecting window) or to the Internet quiz
// window, closing itself on the way. Closed in any other way, it quits the program, unless the
// program refuses to quit (a quiz window is open): then it stays.
//
// One start window at a time: Shared() returns the open one or makes a new one (which opens at
// once); callers then show it. The windows above it never reach it: the connecting window's
// Cancel, the test window and the Internet quiz window say that they hand back (HandedBack), and
// the program's routes show the start window then. While a quiz window
// holds answers that were not sent, Connect starts nothing and offers to go back to that window.
//
// The window's content is the design's 425 x 342 pixel area ("winMainWindowContent"), below the
// program's menu bar (MainMenuBar); every control sits in the content at its design geometry.
class winMainWindow : public WindowBase
{
    Q_OBJECT

public:
    static constexpr int kWidth = 425;
    static constexpr int kHeight = 342;
    static constexpr int kMinimumWidth = 300;
    static constexpr int kMinimumHeight = 280;
    static constexpr int kMaximumSize = 32000;
    static constexpr int kPurgePeriodMs = 1000;
    static constexpr int kSearchingIndicatorMs = 12000;

    // The open start window, or a new one (opened, not shown).
    static winMainWindow* Shared();
    // What discovery calls after a change: UpdateList on the open start window, if there is one.
    static void UpdateOpenWindow();

    ~winMainWindow() override;

    // Rebuilds the list from the discovery socket, keeping the selected quiz selected.
    void UpdateList();

    // Closes the window as it closes when it hands over to a session: it asks nothing and does
    // not quit the program (any other close does).
    void HandOver();

    // The controls, by their design names.
    QTimer* PurgeOld() { return &myPurgeOld; }
    QTimer* turnOffStatus() { return &myturnOffStatus; }

    // The menu update while the window is frontmost: enables About and Close.
    void Event_EnableMenuItems();

    // The window's texts ("winMainWindow." and the constant's name).
    static const LocalizedText::Text kMainWindow_WhatIs;
    static const LocalizedText::Text kMainWindow_Select;
    static const LocalizedText::Text kMainWindow_Searching;
    static const LocalizedText::Text kMainWindow_Connect;
    static const LocalizedText::Text kMainWindow_ServerAddress;
    static QString kMainWindow_AboutString();
    static const LocalizedText::Text kMainWindow_AnswersNotSent;
    static const LocalizedText::Text kMainWindow_AnswersNotSentExplain;
    static const LocalizedText::Text kMainWindow_GoBackToQuiz;

    // The "What is" link is the window's link colour, green while pressed: this green on a light
    // window, a light one on a dark window.
    static inline const QColor kLinkPressedColor = QColor(0x00, 0x7A, 0x00);

public slots:
    void lstQuizzes_Change();
    void fldServerAddress_TextChange();
    void btnConnect_Action();
    void btnConnect_Open();
    void StaticText2_Open();
    void StaticText4_Open();
    void StaticText4_AcceleratorKey();
    void StaticText5_MouseEnter();
    void StaticText5_MouseExit();
    void StaticText5_MouseDown(int32_t x, int32_t y, bool& keepMouse);
    void StaticText5_MouseDrag(int32_t x, int32_t y);
    void StaticText5_MouseUp(int32_t x, int32_t y);
    // The link's action, by the mouse or the keys: what Brelvox Pellidor is.
    void StaticText5_Action();
    void PurgeOld_Action();
    void turnOffStatus_Action();
    void _FileClose_Action();
    void _AppleAbout_Action();

protected:
    explicit winMainWindow(QWidget* parent = nullptr);

    // Whether the text can be an Internet quiz identifier: only ASCII letters and digits (the
    // empty text too).
    static bool IsWebID(const QString& text);
    friend class winMainWindowTestAccess;

    void resizeEvent(QResizeEvent* event) override;
    bool Event_CancelClose() override;

private:
    // The open start window, or null; never makes one.
    static winMainWindow* OpenWindow();
    // The shared menu bar while this window shows it, else null.
    MainMenuBar* MenuBar() const;
    void Window_Open();
    void Window_Close();
    void AddMenuHandlers();
    void LayOutMenuBar();
    bool IsInsideLink(int32_t x, int32_t y) const;
    void ShowLinkPressed(bool pressed);
    // While a quiz window holds answers not sent, Connect starts nothing: the student is told and
    // can go back to that window. True when Connect is refused.
    bool HeldAnswersRefuseConnect();

    QWidget* myContent = nullptr;
    StaticText* myStaticText1 = nullptr;
    CPStaticTextSmall* myStaticText5 = nullptr;
    CPStaticTextBig* myStaticText2 = nullptr;
    CPListbox* mylstQuizzes = nullptr;
    CPStaticTextBig* myStaticText4 = nullptr;
    CPEditFieldBig* myfldServerAddress = nullptr;
    CPPushButton* mybtnConnect = nullptr;
    ChasingArrows* myChasingArrows1 = nullptr;
    StaticText* myStaticText3 = nullptr;
    QTimer myPurgeOld;
    QTimer myturnOffStatus;
    // The shared menu bar this window took in (another start window may have taken it since).
    QPointer<MainMenuBar> myMenuBar;
    // Set by HandOver just before the window closes itself; the close guard quits otherwise.
    bool amClosingMySelf = false;
};
