#pragma once

#include "ui/WindowBase.h"
#include "util/LocalizedText.h"

class AppIconCanvas;
class CPStaticTextBig;
class CPStaticTextSmall;
class WebLinkSmall;

// The About window: the application icon, the program's name and version, the vendor's copyright
// notice and two links (the vendor's web site and contact mail address). One at a time:
// winAbout::Shared() returns the open one or makes a new one (opened, not shown); the caller shows
// it. Closing it (close box, Ctrl+W, Escape) releases it.
class winAbout : public WindowBase
{
    Q_OBJECT

public:
    static constexpr int kWidth = 268;
    static constexpr int kHeight = 218;

    static winAbout* Shared();

    // The window's texts ("winAbout." and the constant's name).
    static const LocalizedText::Text kAbout_Version;
    static const LocalizedText::Text kAbout_Title;
    static QString kAbout_Copyright();

public slots:
    void StaticText6_Open();
    void StaticText2_Open();
    void WebLinkSmall1_Open();
    void _FileClose_Action();

protected:
    explicit winAbout(QWidget* parent = nullptr);

private:
    // The open About window, or null.
    static winAbout* OpenWindow();
    void Window_Open();
    void AddMenuHandlers();

    AppIconCanvas* myCanvas1 = nullptr;
    CPStaticTextSmall* myStaticText1 = nullptr;
    CPStaticTextBig* myStaticText6 = nullptr;
    CPStaticTextSmall* myStaticText2 = nullptr;
    WebLinkSmall* myStaticText3 = nullptr;
    WebLinkSmall* myWebLinkSmall1 = nullptr;
};
