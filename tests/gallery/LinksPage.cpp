/*
 * Lays out link labels and the application icon on one fixed-size page: an About-style column on
 * the left, question links and two icon panels on the right. The left column stands at fixed
 * places, while the right one is measured from top to bottom, because the height of the wrapped
 * link decides where the icons go. Controls are placed, given their text and connected first, then
 * opened together, and the pressed look is put on last.
 */
#include "Gallery.h"
#include "ui/AppIconCanvas.h"
#include "ui/CPStaticText.h"
#include "ui/ControlText.h"
#include "ui/LabelFit.h"
#include "ui/PagePalette.h"
#include "ui/ReadableColors.h"
#include "ui/WebLinkSmall.h"
#include "ui/textLink.h"

#include <QWidget>

namespace {

// Makes a coloured box owned by the page and returns it, so that it can serve at once as the
// parent of an icon.
QWidget* panel(QWidget* page, int left, int top, int width, int height, const QColor& background)
{
    auto* box = Place<QWidget>(page, left, top, width, height);
    // A plain child widget does not paint its own background unless this is on; without it the
    // colour set below would not be seen.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, background);
    box->setPalette(palette);
    return box;
}

} // namespace

QWidget* MakeLinksPage()
{
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("Gallery: links"));
    page->setFixedSize(620, 300);

    // The About window's content at its design places.
    Note(page, 20, 10, 268, QStringLiteral("As in the About window"));
    // The About window follows the desktop's colours: so does its content here.
    auto* about = Place<QWidget>(page, 20, 30, 268, 215);
    // Everything in this column is centred on x = 134, half of its 268 width: the icon at 102 +
    // 32, the texts at 24 + 110 and the links at 20 + 114. A control that changes width needs a
    // new left edge to stay centred.
    Place<AppIconCanvas>(about, 102, 8, 64, 64);
    auto* name = Place<CPStaticTextBig>(about, 24, 84, 220, 19);
    name->setText(QStringLiteral("Brelvox Pellidor 3"));
    name->setAlignment(Qt::AlignHCenter);
    ControlText::SetTextSize(name, 13);
    ControlText::SetBold(name, true);
    auto* version = Place<CPStaticTextSmall>(about, 24, 111, 220, 12);
    version->setText(QStringLiteral("Version 3.0.0"));
    version->setAlignment(Qt::AlignHCenter);
    ControlText::SetTextSize(version, 10);
    auto* web = Place<WebLinkSmall>(about, 20, 134, 228, 18);
    web->setText(QStringLiteral("https://www.brelvox.test"));
    web->setAlignment(Qt::AlignHCenter);
    ControlText::SetTextSize(web, 11);
    auto* mail = Place<WebLinkSmall>(about, 20, 150, 228, 18);
    mail->setText(QStringLiteral("support@brelvox.test"));
    mail->setAlignment(Qt::AlignHCenter);
    ControlText::SetTextSize(mail, 11);
    QObject::connect(mail, &CPStaticTextSmall::Open, mail,
        [mail] { mail->LinkAddress = QStringLiteral("mailto:") + mail->text(); });
    auto* copyright = Place<CPStaticTextSmall>(about, 24, 178, 220, 27);
    copyright->setText(QStringLiteral("Copyright 2004-2026 Brelvox Learning.\nAll rights reserved."));
    copyright->setAlignment(Qt::AlignHCenter);
    ControlText::SetTextSize(copyright, 10);

    Note(page, 310, 10, 290, QStringLiteral("Question links (textLink), normal and pressed"));
    // They stand on the white test page, in its colours.
    auto* paper = Place<QWidget>(page, 300, 26, 310, 100);
    paper->setAutoFillBackground(true);
    PagePalette::Apply(paper);
    auto* link = Place<textLink>(paper, 10, 4, 290, 20);
    link->setText(QStringLiteral("Open the attached web page"));
    auto* pressed = Place<textLink>(paper, 10, 28, 290, 20);
    pressed->setText(QStringLiteral("Open the attached web page"));
    auto* longLink = Place<textLink>(paper, 10, 52, 290, 20);
    longLink->setText(
        QStringLiteral("https://www.example.test/units/7/photosynthesis/reading-for-the-quiz.html"));
    for (QWidget* label :
        { static_cast<QWidget*>(link), static_cast<QWidget*>(pressed), static_cast<QWidget*>(longLink) })
        ControlText::SetTextSize(label, 13);
    // As on a question panel, a long address wraps and its label grows.
    longLink->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    longLink->setWordWrap(true);
    // The height can be measured only now: it depends on the text, its size, the wrapping and the
    // width, which are all set by this point. The width is kept and only the height changes.
    longLink->resize(longLink->width(), LabelFit::WrappedHeight(longLink));

    // The paper ends 4 pixels below the long link, and the icons follow 10 pixels further down. If
    // the link grew to 32 pixels, the paper would be 52 + 32 + 4 = 88 high, the caption would
    // stand at 26 + 88 + 10 = 124 and the icon boxes at 144.
    paper->resize(paper->width(), longLink->y() + longLink->height() + 4);
    const int iconsTop = paper->y() + paper->height() + 10;
    Note(page, 310, iconsTop, 290, QStringLiteral("The icon on light and dark backgrounds"));
    // A 64 pixel icon placed at 10, 10 in a box of 84 leaves a 10 pixel margin on each side.
    Place<AppIconCanvas>(panel(page, 310, iconsTop + 20, 84, 84, QColor(0xec, 0xee, 0xf1)), 10, 10, 64, 64);
    Place<AppIconCanvas>(panel(page, 404, iconsTop + 20, 84, 84, QColor(0x30, 0x34, 0x3a)), 10, 10, 64, 64);

    OpenControls(page);
    // Nobody presses the mouse here, so the pressed colour is put on by hand, after the page's
    // controls have been opened.
    ReadableColors::ShowLink(pressed, true, textLink::kPressedColor);
    return page;
}
