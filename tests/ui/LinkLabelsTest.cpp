/*
 * Drives two kinds of clickable label and the icon canvas by sending them events directly, then
 * checks colours, emitted signals, requested addresses and painted pixels. The fixture swaps the
 * system browser's opener for one that notes each address in a shared list, so a test sees what a
 * link would open without starting a browser. The link tests press and release at chosen points,
 * since the place of the release decides whether a link acts. Look and address are checked after
 * OpenControl, which gives the links both. The icon tests use small painted pictures whose colours
 * show which source pixel ended up where.
 */
#include "platform/gui/SystemBrowser.h"
#include "support/QtPrinters.h"
#include "ui/AppIconCanvas.h"
#include "ui/BundleResources.h"
#include "ui/ControlOpening.h"
#include "ui/ControlText.h"
#include "ui/ReadableColors.h"
#include "ui/WebLinkSmall.h"
#include "ui/textLink.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Hands the event straight to the label, with no hit test, so a point outside its rectangle still
// reaches it, as it would in a drag that began on it. The call returns after the label has handled
// the event, which is why the tests can check the colour on the very next line.
void sendMouse(QWidget* label, QEvent::Type type, QPoint at)
{
    // Qt's buttons() is the state after the event: a release no longer includes the left button,
    // while a press and a drag do.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(
        type, QPointF(at), label->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(label, &event);
}

class LinkLabelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SystemBrowser::ResetForTesting();
        // The opener captures this fixture, so it must not stay installed after the test; TearDown
        // resets the browser for that reason as well as to leave no requests to the next test.
        SystemBrowser::SetOpenerForTesting([this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        });
    }
    void TearDown() override { SystemBrowser::ResetForTesting(); }

    // Addresses handed to the opener, in order. Tests that check several cases clear it before
    // each one, so that its size counts the openings of that case alone.
    QStringList opened;
};

TEST_F(LinkLabelsTest, TextLinkLooksLikeALinkAndActsOnARelease)
{
    textLink link;
    link.setText(QStringLiteral("Open the picture"));
    link.resize(120, 20);
    int opens = 0;
    // One entry per Action, holding the link's colour at that moment. Its size counts the
    // activations, and its value shows whether the pressed green was already gone when the owner's
    // handler ran.
    QList<QColor> colourAtAction;
    bool ownerSawMouse = false;
    QObject::connect(&link, &CPStaticTextBig::Open, &link, [&] { ++opens; });
    QObject::connect(
        &link, &textLink::Action, &link, [&] { colourAtAction.append(ControlText::TextColor(&link)); });
    // Connected only to show that it stays silent: the link deals with the press itself and does
    // not pass it on to an owner's MouseDown.
    QObject::connect(
        &link, &StaticText::MouseDown, &link, [&](int32_t, int32_t, bool&) { ownerSawMouse = true; });
    link.OpenControl();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(ControlText::TextColor(&link), QColor(0, 0, 255));
    EXPECT_TRUE(ControlText::Underline(&link));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);

    sendMouse(&link, QEvent::MouseButtonPress, { 10, 5 });
    EXPECT_EQ(ControlText::TextColor(&link), QColor(0, 127, 0));
    sendMouse(&link, QEvent::MouseButtonRelease, { 10, 5 });
    // Exactly one entry, and blue: the link takes its normal colour back before it emits Action,
    // so an owner that opens something there does not leave it looking pressed.
    EXPECT_EQ(colourAtAction, QList<QColor> { QColor(0, 0, 255) });
    EXPECT_FALSE(ownerSawMouse);

    // Dragged out: blue; back in: green; released outside: nothing.
    colourAtAction.clear();
    // The link is 120 x 20, so x = 130 is outside and (60, 10) is inside. The release at y = -1 is
    // one pixel above the top edge, which is enough to cancel.
    sendMouse(&link, QEvent::MouseButtonPress, { 10, 5 });
    sendMouse(&link, QEvent::MouseMove, { 130, 5 });
    EXPECT_EQ(ControlText::TextColor(&link), QColor(0, 0, 255));
    sendMouse(&link, QEvent::MouseMove, { 60, 10 });
    EXPECT_EQ(ControlText::TextColor(&link), QColor(0, 127, 0));
    sendMouse(&link, QEvent::MouseButtonRelease, { 60, -1 });
    EXPECT_TRUE(colourAtAction.isEmpty());
    EXPECT_EQ(ControlText::TextColor(&link), QColor(0, 0, 255));

    // The edges count, one beyond the last pixel included.
    const struct
    {
        // The pixels run from 0 to 119 across and 0 to 19 down. A release at x = 120 or y = 20
        // still acts, and one at 121 or 20 + 1 does not.
        QPoint at;
        bool acts;
    } releases[] = { { { 120, 5 }, true }, { { 5, 20 }, true }, { { 0, 0 }, true }, { { 121, 5 }, false },
        { { 5, 21 }, false } };
    for (const auto& r : releases) {
        colourAtAction.clear();
        sendMouse(&link, QEvent::MouseButtonPress, { 10, 5 });
        sendMouse(&link, QEvent::MouseButtonRelease, r.at);
        EXPECT_EQ(colourAtAction.size(), r.acts ? 1 : 0) << r.at.x() << "," << r.at.y();
    }
}

TEST_F(LinkLabelsTest, WebLinkSmallOpensItsAddressOnAReleaseStrictlyInside)
{
    WebLinkSmall link;
    link.setText(QStringLiteral("https://www.brelvox.test/"));
    link.resize(200, 18);
    link.OpenControl();
    // No owner handler set an address, so opening the control took it from the text.
    EXPECT_EQ(link.LinkAddress, QStringLiteral("https://www.brelvox.test/"));
    EXPECT_EQ(ControlText::TextColor(&link), QColor(0, 0, 255));
    EXPECT_TRUE(ControlText::Underline(&link));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);

    const struct
    {
        // Stricter than textLink: both borders are excluded. For 200 x 18 a release must satisfy 0
        // < x < 200 and 0 < y < 18, so (1, 1) and (199, 17) open the address while (0, 5) and
        // (200, 5) do not.
        QPoint at;
        bool opens;
    } releases[] = { { { 0, 5 }, false }, { { 5, 0 }, false }, { { 200, 5 }, false }, { { 5, 18 }, false },
        { { 1, 1 }, true }, { { 199, 17 }, true } };
    for (const auto& r : releases) {
        opened.clear();
        sendMouse(&link, QEvent::MouseButtonPress, { 10, 5 });
        EXPECT_EQ(ControlText::TextColor(&link), QColor(0, 100, 0));
        // Dragging and releasing use different bounds: at (200, 5) the link still looks pressed,
        // yet letting go there opens nothing.
        sendMouse(&link, QEvent::MouseMove, r.at);
        EXPECT_EQ(ControlText::TextColor(&link), QColor(0, 100, 0)); // the edges count while dragging
        sendMouse(&link, QEvent::MouseButtonRelease, r.at);
        EXPECT_EQ(opened.size(), r.opens ? 1 : 0) << r.at.x() << "," << r.at.y();
        EXPECT_EQ(ControlText::TextColor(&link), QColor(0, 0, 255));
    }

    // A new text is shown and opened.
    opened.clear();
    // SetText after opening must change the address along with the text; otherwise the next
    // release would open the old one.
    link.SetText(QStringLiteral("http://quiz.brelvox.test/help"));
    EXPECT_EQ(link.text(), QStringLiteral("http://quiz.brelvox.test/help"));
    sendMouse(&link, QEvent::MouseButtonPress, { 10, 5 });
    sendMouse(&link, QEvent::MouseButtonRelease, { 10, 5 });
    EXPECT_EQ(opened, QStringList { QStringLiteral("http://quiz.brelvox.test/help") });
}

TEST_F(LinkLabelsTest, WebLinkSmallOwnersSetTheAddressAndMayKeepThePressedLookAway)
{
    WebLinkSmall mail;
    mail.setText(QStringLiteral("support@brelvox.test"));
    mail.resize(200, 18);
    // Open runs during OpenControl, and the address the owner sets there must survive it rather
    // than be replaced by the bare text, which has no mailto scheme.
    QObject::connect(&mail, &CPStaticTextSmall::Open, &mail,
        [&] { mail.LinkAddress = QStringLiteral("mailto:") + mail.text(); });
    bool ownerTakes = true;
    // The flag is passed by reference. Answering true keeps the link blue on the press, but the
    // release still opens the address.
    QObject::connect(
        &mail, &StaticText::MouseDown, &mail, [&](int32_t, int32_t, bool& handled) { handled = ownerTakes; });
    mail.OpenControl();
    EXPECT_EQ(mail.LinkAddress, QStringLiteral("mailto:support@brelvox.test"));

    sendMouse(&mail, QEvent::MouseButtonPress, { 10, 5 });
    EXPECT_EQ(ControlText::TextColor(&mail), QColor(0, 0, 255));
    sendMouse(&mail, QEvent::MouseButtonRelease, { 10, 5 });
    EXPECT_EQ(opened, QStringList { QStringLiteral("mailto:support@brelvox.test") });

    // An address of another scheme is handed over to nothing.
    opened.clear();
    // The address is read at the release, so assigning it directly is enough to change what the
    // next click asks for.
    mail.LinkAddress = QStringLiteral("file:///etc/passwd");
    sendMouse(&mail, QEvent::MouseButtonPress, { 10, 5 });
    sendMouse(&mail, QEvent::MouseButtonRelease, { 10, 5 });
    EXPECT_TRUE(opened.isEmpty());
    // Requests also keeps those that were not carried out. The assertion stops the test here
    // because last() may not be called on an empty list.
    ASSERT_FALSE(SystemBrowser::Requests().isEmpty());
    EXPECT_EQ(SystemBrowser::Requests().last().address, QStringLiteral("file:///etc/passwd"));
    EXPECT_FALSE(SystemBrowser::Requests().last().opened);
}

// Every kind of link is a tab stop the keyboard activates with Space, Return and Enter (other keys
// pass on), and a screen reader finds it as a link named by its text, whose press activates it.
// A plain label stays out of the tab order.
TEST_F(LinkLabelsTest, EveryLinkIsATabStopThatTheKeysAndAScreenReaderActivate)
{
    QWidget window;
    window.resize(300, 100);
    auto* link = new textLink(&window);
    link->setText(QStringLiteral("Open the attachment"));
    link->setGeometry(10, 10, 200, 20);
    int actions = 0;
    QObject::connect(link, &textLink::Action, link, [&] { ++actions; });
    auto* web = new WebLinkSmall(&window);
    web->SetText(QStringLiteral("https://www.brelvox.test/"));
    web->setGeometry(10, 40, 200, 18);
    auto* plain = new StaticText(&window);
    plain->setText(QStringLiteral("Just a label"));
    plain->setGeometry(10, 70, 200, 18);
    window.show();

    // The policy is a set of flags, so the tab bit is tested by itself; the plain label must have
    // no flag at all.
    EXPECT_NE(link->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_NE(web->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(plain->focusPolicy(), Qt::NoFocus);

    const struct
    {
        const char* label;
        Qt::Key key;
        // Enter on the number pad arrives with KeypadModifier, which must not count as a held
        // modifier, whereas Control must stop Return from activating the link.
        Qt::KeyboardModifiers modifiers;
        bool activates;
    } keys[] = {
        { "Space", Qt::Key_Space, Qt::NoModifier, true },
        { "Return", Qt::Key_Return, Qt::NoModifier, true },
        { "Enter", Qt::Key_Enter, Qt::KeypadModifier, true },
        { "a letter", Qt::Key_A, Qt::NoModifier, false },
        { "Page Down", Qt::Key_PageDown, Qt::NoModifier, false },
        { "Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false },
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.label);
        actions = 0;
        opened.clear();
        // A key event starts out accepted, so a link must ignore it explicitly to let it travel
        // on. Each link gets an event of its own because the accepted state is kept in the event.
        QKeyEvent linkKey(
            QEvent::KeyPress, k.key, k.modifiers, k.key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(link, &linkKey);
        EXPECT_EQ(actions, k.activates ? 1 : 0);
        EXPECT_EQ(linkKey.isAccepted(), k.activates) << "a key that does nothing goes on to the page";
        QKeyEvent webKey(QEvent::KeyPress, k.key, k.modifiers);
        QApplication::sendEvent(web, &webKey);
        EXPECT_EQ(opened,
            k.activates ? QStringList { QStringLiteral("https://www.brelvox.test/") } : QStringList());
    }

    for (StaticText* label : { static_cast<StaticText*>(link), static_cast<StaticText*>(web) }) {
        SCOPED_TRACE(label->text().toStdString());
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->role(), QAccessible::Link);
        EXPECT_EQ(reader->text(QAccessible::Name), label->text());
        ASSERT_NE(reader->actionInterface(), nullptr);
        // Both records are cleared because the loop covers both kinds of link. A press gives 1 + 0
        // for the textLink and 0 + 1 for the WebLinkSmall, so a sum of 1 means one activation,
        // neither missed nor doubled.
        actions = 0;
        opened.clear();
        reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(actions + opened.size(), 1);
    }
    // The link role must belong to the links alone and not to the label class they share.
    QAccessibleInterface* plainReader = QAccessible::queryAccessibleInterface(plain);
    ASSERT_NE(plainReader, nullptr);
    EXPECT_NE(plainReader->role(), QAccessible::Link);
}

// A link that the keyboard reached shows it: a mark around its text, gone once the focus moves on.
TEST_F(LinkLabelsTest, ALinkReachedByTheKeyboardShowsAFocusMark)
{
    QWidget window;
    window.resize(300, 80);
    // Tab order follows the order of creation, so the button made first leads to the link, and a
    // further Tab wraps round to the button.
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    before->setGeometry(10, 10, 80, 24);
    auto* link = new textLink(&window);
    link->setText(QStringLiteral("Open the attachment"));
    link->setGeometry(10, 40, 200, 20);
    link->OpenControl();
    window.show();
    // A widget gets the keyboard focus only in the active window; without this hasFocus would stay
    // false.
    QApplication::setActiveWindow(&window);
    before->setFocus(Qt::OtherFocusReason);
    // Taken with the focus on the button, so that the later pictures of the link can differ from
    // it only by the focus mark.
    const QImage unfocused = link->grab().toImage();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    EXPECT_NE(link->grab().toImage(), unfocused);
    QTest::keyClick(link, Qt::Key_Tab);
    EXPECT_FALSE(link->hasFocus());
    EXPECT_EQ(link->grab().toImage(), unfocused);
}

// On a desktop of any colours, and on the white test page, a link reads as a link: its palette's
// link colour, followed when the palette changes, and a pressed green that reads there too.
TEST_F(LinkLabelsTest, LinksReadOnLightAndDarkBackgroundsAndFollowThePalette)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
    QPalette light;
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Link, QColor(0x0B, 0x57, 0xD0));
    const struct
    {
        const char* background;
        QPalette palette;
    } cases[] = { { "dark", dark }, { "light", light } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        QWidget window;
        window.setPalette(c.palette);
        auto* question = new textLink(&window);
        question->resize(120, 20);
        auto* web = new WebLinkSmall(&window);
        web->resize(120, 18);
        for (QLabel* link : { static_cast<QLabel*>(question), static_cast<QLabel*>(web) }) {
            link->setText(QStringLiteral("Open the picture"));
            // QLabel has no OpenControl, so the cast goes across to the other base class, which
            // both kinds of link have.
            dynamic_cast<ControlOpening*>(link)->OpenControl();
            const QColor background = c.palette.color(QPalette::Window);
            EXPECT_EQ(ControlText::TextColor(link), c.palette.color(QPalette::Link));
            sendMouse(link, QEvent::MouseButtonPress, { 10, 5 });
            // The pressed colour is not compared with a fixed value, because it depends on the
            // background: it must differ from the link colour, lean to green and keep the least
            // contrast.
            const QColor pressed = ControlText::TextColor(link);
            EXPECT_NE(pressed, c.palette.color(QPalette::Link));
            EXPECT_GT(pressed.green(), pressed.red()) << "green";
            EXPECT_GE(ReadableColors::Contrast(pressed, background), ReadableColors::kLeastContrast);
            // x = 500 is far outside both links, so the colour returns without either of them
            // acting.
            sendMouse(link, QEvent::MouseButtonRelease, { 500, 5 });
            EXPECT_EQ(ControlText::TextColor(link), c.palette.color(QPalette::Link));
        }
    }
    // The desktop's palette changes while the window is open: the link follows.
    QWidget window;
    window.setPalette(light);
    // Declared after its parent so that it is destroyed first; a window destroyed earlier would
    // try to delete this child, which lives on the stack.
    textLink link(&window);
    link.OpenControl();
    // The link is already open and no event loop runs before the check, so it must take the new
    // colour while the palette is being set.
    window.setPalette(dark);
    EXPECT_EQ(ControlText::TextColor(&link), dark.color(QPalette::Link));
}

QImage filledPicture(QSize size, QColor colour)
{
    // A new QImage holds undefined pixels until it is filled, and this format has the alpha
    // channel that the masking needs.
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

TEST_F(LinkLabelsTest, TheIconIsTheTopLeftSquareScaledWithItsMask)
{
    // A 256 x 256 icon: red in the top-left 128 x 128 square, blue elsewhere.
    QImage icon = filledPicture({ 256, 256 }, Qt::blue);
    // The temporary painter ends with this statement, so the drawing is finished before the image
    // is copied into a BundlePicture below.
    QPainter(&icon).fillRect(0, 0, 128, 128, Qt::red);
    // The mask: black (opaque) except a white (transparent) left half.
    QImage mask = filledPicture({ 128, 128 }, Qt::black);
    QPainter(&mask).fillRect(0, 0, 64, 128, Qt::white);
    const BundlePicture iconPicture(std::make_shared<const QImage>(icon), QStringLiteral("MacIcon.pct"));
    const BundlePicture maskPicture(std::make_shared<const QImage>(mask), QStringLiteral("MacMask.pct"));

    // The 128-pixel square is halved, so (48, 10) comes from about (96, 20), where the mask is
    // black, and (10, 10) from about (20, 20), where it is white. Red at (63, 63) proves the crop:
    // scaling the whole 256-pixel icon would put blue there.
    const QImage composed = AppIconCanvas::ComposeIcon(iconPicture, maskPicture);
    EXPECT_EQ(composed.size(), QSize(64, 64));
    EXPECT_EQ(composed.pixelColor(48, 10), QColor(Qt::red));
    EXPECT_EQ(composed.pixelColor(63, 63), QColor(Qt::red));
    EXPECT_EQ(composed.pixelColor(10, 10).alpha(), 0);

    // On a screen of scale 2 the icon keeps every pixel of its 128-pixel source and paints at
    // 64 x 64 logical pixels.
    const QImage sharp = AppIconCanvas::ComposeIcon(iconPicture, maskPicture, 2);
    // size and pixelColor count device pixels, 64 x 2 = 128 a side, so (20, 20) here is the place
    // that was (10, 10) above.
    EXPECT_EQ(sharp.size(), QSize(128, 128));
    EXPECT_EQ(sharp.devicePixelRatio(), 2);
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(64, 64));
    EXPECT_EQ(sharp.pixelColor(127, 127), QColor(Qt::red));
    EXPECT_EQ(sharp.pixelColor(127, 0).alpha(), 255);
    EXPECT_EQ(sharp.pixelColor(20, 20).alpha(), 0);

    // An empty mask cuts nothing away: (10, 10), transparent before, is now red.
    const QImage unmasked = AppIconCanvas::ComposeIcon(iconPicture, BundlePicture());
    EXPECT_EQ(unmasked.pixelColor(10, 10), QColor(Qt::red));
    // Without an icon the result is transparent even at (40, 40), where the mask would let a
    // picture through.
    const QImage noIcon = AppIconCanvas::ComposeIcon(BundlePicture(), maskPicture);
    EXPECT_EQ(noIcon.pixelColor(40, 40).alpha(), 0);
}

TEST_F(LinkLabelsTest, TheIconCanvasShowsTheBundlesIconAndLetsItsOwnerPaint)
{
    BundleResources::ResetForTesting();
    AppIconCanvas canvas;
    canvas.resize(64, 64);
    int paints = 0;
    // The square is painted in the corner where the backdrop is transparent, so green there can
    // come only from the owner's handler.
    QObject::connect(&canvas, &Canvas::Paint, &canvas, [&](QPainter* g) {
        ++paints;
        g->fillRect(0, 0, 2, 2, Qt::green);
    });
    canvas.OpenControl();
    const QImage backdrop = canvas.Backdrop();
    // The size has to hold before pixels are read, since pixelColor gives an invalid colour
    // outside the image.
    ASSERT_EQ(backdrop.size(), QSize(64, 64));
    EXPECT_EQ(backdrop.pixelColor(0, 0).alpha(), 0); // outside the icon's rounded square
    EXPECT_EQ(backdrop.pixelColor(32, 32).alpha(), 255);

    QImage shown(64, 64, QImage::Format_ARGB32);
    // White is neither the owner's green nor undefined memory, so what the canvas paints can be
    // told from what it leaves alone.
    shown.fill(Qt::white);
    // render paints at once and needs no visible window, so the handler has run exactly once by
    // the next line.
    canvas.render(&shown);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::green)); // the owner draws over the backdrop
    EXPECT_EQ(shown.pixelColor(32, 32), backdrop.pixelColor(32, 32));
}

} // namespace
