#include "questionview/ResourceContainer.h"

#include "platform/PlantedFaultSwitch.h"
#include "platform/RuntimeException.h"
#include "platform/gui/SystemBrowser.h"
#include "questions/resource.h"
#include "questionview/LockedDesktopLinks.h"
#include "questionview/PanelPictures.h"
#include "questionview/PictureZoomWindow.h"
#include "styledtext/FormattedText.h"
#include "styledtext/StyledTextDrawing.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "ui/LabelFit.h"
#include "ui/LineHeight.h"
#include "ui/PagePalette.h"
#include "ui/PagePanel.h"
#include "ui/textLink.h"
#include "util/Val.h"
#include "util/gui/GeneralWindows.h"

#include <QPainter>

namespace {
constexpr int32_t kPicturePage = 0;
constexpr int32_t kLinkPage = 1;
constexpr int32_t kTextPage = 2;
// The panel ends 10 pixels below what it shows; the zoom note adds 20 below a scaled picture.
constexpr int32_t kMediaBottomMargin = 10;
constexpr int32_t kZoomNoteSpace = 20;
constexpr int32_t kZoomNoteHeight = 18;
// A link is as high as its text and 4 more.
constexpr int32_t kLinkExtraHeight = 4;
constexpr double kZoomNoteTextSize = 11;

void wrappingLabel(QLabel* label)
{
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
}
} // namespace

ResourceContainer::ResourceContainer(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The panel stands on the white test page.
    PagePalette::Apply(this);
    resize(kInitialWidth, kInitialHeight);

    myPagePanel1 = new PagePanel(3, this);
    myPagePanel1->setObjectName(QStringLiteral("PagePanel1"));
    EdgeLocks::SetGeometry(myPagePanel1, 4, 0, 560, 100);
    EdgeLocks::SetLocks(myPagePanel1, EdgeLocks::StretchBoth);

    QWidget* picturePage = myPagePanel1->Page(kPicturePage);
    myCanvas1 = new Canvas(picturePage);
    myCanvas1->setObjectName(QStringLiteral("Canvas1"));
    myCanvas1->setGeometry(0, 0, 560, 100);
    EdgeLocks::SetLocks(myCanvas1, EdgeLocks::StretchWidth);
    connect(myCanvas1, &Canvas::MouseDown, this,
        [this](int32_t x, int32_t y, bool& keepMouse) { keepMouse = Canvas1_MouseDown(x, y); });
    connect(myCanvas1, &Canvas::MouseUp, this, &ResourceContainer::Canvas1_MouseUp);

    QWidget* linkPage = myPagePanel1->Page(kLinkPage);
    myLblLink = new textLink(linkPage);
    myLblLink->setObjectName(QStringLiteral("lblLink"));
    myLblLink->setGeometry(0, 4, 560, 20);
    myLblLink->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As high as its text wrapped at its width, so a long name shows whole.
    myLblLink->setWordWrap(true);
    EdgeLocks::SetLocks(myLblLink, EdgeLocks::StretchWidth);
    connect(myLblLink, &textLink::Action, this, &ResourceContainer::lblLink_Action);

    myLblText = new CPStaticTextBig(myPagePanel1->Page(kTextPage));
    myLblText->setObjectName(QStringLiteral("lblText"));
    myLblText->setGeometry(0, 0, 560, 100);
    wrappingLabel(myLblText);

    myLblClickToZoomPicture = new CPStaticTextSmall(this);
    myLblClickToZoomPicture->setObjectName(QStringLiteral("lblClickToZoomPicture"));
    myLblClickToZoomPicture->setGeometry(4, 100, 560, kZoomNoteHeight);
    myLblClickToZoomPicture->setText(QStringLiteral("Click the resource to zoom in."));
    ControlText::SetTextSize(myLblClickToZoomPicture, kZoomNoteTextSize);
    ControlText::SetBold(myLblClickToZoomPicture, true);
    myLblClickToZoomPicture->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    myLblClickToZoomPicture->hide();
}

void ResourceContainer::Initialize(resource& attachment, bool hidingDesktop)
{
    mHidingDesktop = hidingDesktop;
    myName = attachment.name;
    switch (attachment.type) {
    case resource::kPicture:
        // Any error (too little memory for the scaled copy) leaves the panel blank.
        try {
            ShowPicture(attachment);
        } catch (const std::exception&) { }
        break;
    case resource::kWebLink:
        ShowLink(attachment);
        break;
    case resource::kTextFile:
    case resource::kStyledText:
        ShowText(attachment);
        break;
    default:
        break;
    }
}

void ResourceContainer::ShowPicture(resource& attachment)
{
    QImage picture = attachment.myPicture();
    if (picture.isNull())
        return;
    const int32_t room = myCanvas1->width();
    const double ratio = myCanvas1->devicePixelRatioF();
    const bool narrowed = room < picture.width();
    // A picture wider than the panel is shown narrowed to it, and one on a screen of another
    // scale at that scale's pixels: in a copy made smoothly, at the screen's device pixel ratio.
    if (narrowed || ratio != picture.devicePixelRatio()) {
        const int32_t width = narrowed ? room : picture.width();
        QImage scaled;
        try {
            scaled = PanelPictures::NewPicture(width,
                narrowed && !PELLIDOR_PLANTED(PictureNarrowedKeepsItsHeight)
                    ? ToInt32(picture.height() * (static_cast<double>(room) / picture.width()))
                    : picture.height(),
                PanelPictures::Depth(picture), ratio);
        } catch (const OutOfBoundsException&) {
            // No scaled copy (a picture so wide that its copy has no height): shown unscaled.
        } catch (const OutOfMemoryException&) {
            // No room for a copy at the screen's scale: the picture itself is shown.
            if (narrowed)
                throw;
        }
        if (!scaled.isNull()) {
            QPainter g(&scaled);
            g.setRenderHint(QPainter::SmoothPixmapTransform);
            g.drawImage(QRect(QPoint(0, 0), PanelPictures::LogicalSize(scaled)), picture);
            g.end();
            if (narrowed) {
                actualPicture = picture;
                myCanvas1->setCursor(Qt::PointingHandCursor);
            }
            picture = scaled;
        }
    }
    myPagePanel1->SetValue(kPicturePage);
    myCanvas1->SetBackdrop(picture);
    // A screen reader reads the picture by the name the quiz gives it.
    myCanvas1->setAccessibleName(attachment.name);
    const int32_t shownHeight = PanelPictures::LogicalSize(picture).height();
    EdgeLocks::SetHeight(this, shownHeight + kMediaBottomMargin);
    EdgeLocks::SetHeight(myCanvas1, shownHeight);
    if (!actualPicture.isNull()) {
        LineHeight::Grow(myLblClickToZoomPicture);
        const int32_t noteSpace
            = std::max(kZoomNoteSpace, myLblClickToZoomPicture->height() + kZoomNoteSpace - kZoomNoteHeight);
        EdgeLocks::SetHeight(this, height() + noteSpace);
        myLblClickToZoomPicture->move(myLblClickToZoomPicture->x(), height() - noteSpace);
        myLblClickToZoomPicture->show();
    }
}

void ResourceContainer::ShowLink(const resource& attachment)
{
    myPagePanel1->SetValue(kLinkPage);
    const QString shown = attachment.name.isEmpty() ? attachment.myWebLink : attachment.name;
    myLblLink->setText(shown);
    ControlText::FitFontToText(myLblLink, shown);
    // The design measures the link in the styled text's default style; the label paints it in
    // its own font, which a student's desktop may make larger. It is as high as either needs.
    const int32_t height = std::max(StyledTextDrawing::FormattedTextHeight(
                                        FormattedText(shown, FormattedText::kPlainText), myLblLink->width())
            + kLinkExtraHeight,
        LabelFit::WrappedHeight(myLblLink));
    EdgeLocks::SetHeight(myLblLink, height);
    EdgeLocks::SetHeight(this, height + kMediaBottomMargin);
    myLinkAddress = attachment.myWebLink;
    ControlText::SetPlainToolTip(myLblLink, myLinkAddress);
}

void ResourceContainer::ShowText(const resource& attachment)
{
    myPagePanel1->SetValue(kPicturePage);
    std::shared_ptr<FormattedText> text = attachment.myTextFileStyled;
    if (!text || text->Text().isEmpty())
        text = std::make_shared<FormattedText>(attachment.myTextFile, FormattedText::kPlainText);
    try {
        const int32_t width = myCanvas1->width();
        const int32_t height = StyledTextDrawing::FormattedTextHeight(*text, width);
        QImage picture = PanelPictures::NewPicture(width, height, 16, myCanvas1->devicePixelRatioF());
        {
            QPainter g(&picture);
            StyledTextDrawing::DrawFormattedText(g, *text, 0, 0, width);
        }
        myCanvas1->SetBackdrop(picture);
        // The text is a picture: a screen reader reads it from the name.
        myCanvas1->setAccessibleName(text->Text());
        EdgeLocks::SetHeight(this, height + kMediaBottomMargin);
        EdgeLocks::SetHeight(myCanvas1, height);
    } catch (const std::exception&) {
        myLblText->setText(text->Text());
        ControlText::FitFontToText(myLblText, text->Text());
        EdgeLocks::SetHeight(this, General::IdealHeight(myLblText) + kMediaBottomMargin);
        EdgeLocks::SetHeight(myLblText, height());
        myPagePanel1->SetValue(kTextPage);
    }
}

bool ResourceContainer::Canvas1_MouseDown(int32_t, int32_t)
{
    return !actualPicture.isNull();
}

void ResourceContainer::Canvas1_MouseUp(int32_t x, int32_t y)
{
    if (actualPicture.isNull() || !myCanvas1->rect().contains(x, y))
        return;
    if (!myZoomWindow)
        // A window of its own, closed with the window that holds the panel.
        myZoomWindow = new PictureZoomWindow(actualPicture, myName, window());
    myZoomWindow->show();
    myZoomWindow->raise();
    myZoomWindow->activateWindow();
}

void ResourceContainer::lblLink_Action()
{
    // The address the help tag shows, as the quiz gave it.
    if (mHidingDesktop)
        LockedDesktopLinks::ShowURL(myLinkAddress, window());
    else
        SystemBrowser::ShowURL(myLinkAddress);
}
