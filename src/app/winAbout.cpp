#include "app/winAbout.h"

#include "app/PellidorApp.h"
#include "app/VendorSettings.h"
#include "ui/AppIconCanvas.h"
#include "ui/CPStaticText.h"
#include "ui/ControlAccessibility.h"
#include "ui/WebLinkSmall.h"
#include "util/General.h"
#include "util/LocalizedText.h"
#include "util/gui/GeneralWindows.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QPointer>

namespace {
QPointer<winAbout>& sharedAbout()
{
    static QPointer<winAbout> window;
    return window;
}

template <typename Label>
Label* placeLabel(QWidget* parent, const char* name, int left, int top, int width, int height, int textSize)
{
    auto* label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(left, top, width, height);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = label->font();
    font.setPixelSize(textSize);
    label->setFont(font);
    return label;
}

// The About window is read as an alert, as the program's boxes are: a screen reader announces a
// frame by its name alone, and an alert by its name and then every label in it that labels
// nothing else. As a frame it came up as "About frame." and then the link with the keyboard,
// nothing of the program's name, version or copyright; as a dialog without the version (Orca
// reads a dialog's labels only from three words on). Only the role changes: the window keeps its
// own frame, placement and behaviour.
QAccessibleInterface* aboutInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String(winAbout::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
}
} // namespace

winAbout* winAbout::Shared()
{
    if (winAbout* open = OpenWindow())
        return open;
    auto* window = new winAbout();
    sharedAbout() = window;
    window->FrameworkWindow::OpenWindow();
    return window;
}

winAbout* winAbout::OpenWindow()
{
    winAbout* window = sharedAbout();
    return window != nullptr && window->IsOpen() ? window : nullptr;
}

winAbout::winAbout(QWidget* parent)
    : WindowBase(DocumentWindow, MainScreenPlacement, parent)
{
    ControlAccessibility::InstallFactory(&aboutInterface);
    setObjectName(QStringLiteral("winAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kAbout_Title());
    setFixedSize(kWidth, kHeight);
    setWindowFlag(Qt::CustomizeWindowHint, true);
    setWindowFlag(Qt::WindowTitleHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    myCanvas1 = new AppIconCanvas(this);
    myCanvas1->setObjectName(QStringLiteral("Canvas1"));
    myCanvas1->setGeometry(102, 8, 64, 64);

    myStaticText1 = placeLabel<CPStaticTextSmall>(this, "StaticText1", 24, 178, 220, 27, 10);
    myStaticText1->setWordWrap(true);
    // The notice's lines are joined by a carriage return, which a label shows as a line break
    // only as a line feed.
    myStaticText1->setText(kAbout_Copyright().replace(QLatin1Char('\r'), QLatin1Char('\n')));

    myStaticText6 = placeLabel<CPStaticTextBig>(this, "StaticText6", 24, 84, 220, 19, 13);
    myStaticText6->setText(QStringLiteral("Brelvox Pellidor 3"));

    myStaticText2 = placeLabel<CPStaticTextSmall>(this, "StaticText2", 24, 111, 220, 12, 10);
    myStaticText2->setText(kAbout_Version());

    myStaticText3 = placeLabel<WebLinkSmall>(this, "StaticText3", 20, 134, 228, 18, 11);
    myStaticText3->SetText(VendorSettings::WebSite());

    myWebLinkSmall1 = placeLabel<WebLinkSmall>(this, "WebLinkSmall1", 20, 150, 228, 18, 11);
    myWebLinkSmall1->SetText(VendorSettings::ContactMailAddress());

    // The window follows the desktop's colours: its texts keep the desktop's text colour.

    connect(myStaticText6, &CPStaticTextBig::Open, this, &winAbout::StaticText6_Open);
    connect(myStaticText2, &CPStaticTextSmall::Open, this, &winAbout::StaticText2_Open);
    connect(myWebLinkSmall1, &CPStaticTextSmall::Open, this, &winAbout::WebLinkSmall1_Open);
    connect(this, &WindowBase::Open, this, &winAbout::Window_Open);

    AddMenuHandlers();
    // The window has no menu bar of its own; its Close command is the same key as the menu's, and
    // Escape, as for any small window with nothing to confirm.
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("FileClose"));
    close->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape) });
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, [this] { HandleMenuItem(QStringLiteral("FileClose")); });
    addAction(close);

    OpenControls(this);
}

void winAbout::Window_Open()
{
    General::SetWindowCollapseWidget(this, false);
}

void winAbout::StaticText6_Open()
{
    QFont font = myStaticText6->font();
    font.setBold(General::IsMacOSX);
    myStaticText6->setFont(font);
}

void winAbout::StaticText2_Open()
{
    QString text = kAbout_Version();
    const qsizetype at = text.indexOf(QStringLiteral("%x"));
    if (at >= 0)
        text.replace(at, 2, App().LongVersion());
    myStaticText2->setText(text);
}

void winAbout::WebLinkSmall1_Open()
{
    myWebLinkSmall1->LinkAddress = QStringLiteral("mailto:") + VendorSettings::ContactMailAddress();
}

void winAbout::AddMenuHandlers()
{
    AddMenuHandler(QStringLiteral("FileClose"), [this] { _FileClose_Action(); });
}

void winAbout::_FileClose_Action()
{
    close();
}

// Key and English default of each of winAbout's texts.
const LocalizedText::Text winAbout::kAbout_Version(u"winAbout.kAbout_Version", u"Version %x");
const LocalizedText::Text winAbout::kAbout_Title(u"winAbout.kAbout_Title", u"About");

QString winAbout::kAbout_Copyright()
{
    return LocalizedText::Lookup(u"winAbout.kAbout_Copyright", VendorSettings::Copyright());
}
