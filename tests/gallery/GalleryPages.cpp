#include "Gallery.h"

#include <QLabel>

QList<GalleryPage> GalleryPages()
{
    return {
        { QStringLiteral("controls"),
            QStringLiteral("The CP controls on Mac OS X and under the font rule of older systems"),
            MakeControlsPage },
        { QStringLiteral("lists"),
            QStringLiteral("Lists: quiz list, columns and heading, word bank, long lists"), MakeListsPage },
        { QStringLiteral("links"), QStringLiteral("Link labels and the application icon"), MakeLinksPage },
        { QStringLiteral("pictures"),
            QStringLiteral("The Resources pictures: icon, page shadow, number badge and review marks"),
            MakePicturesPage },
    };
}

namespace GallerySamples {

QString LongSentence()
{
    return QStringLiteral(
        "Choose your name from the list, then type the password your teacher gave you. If your name is "
        "not in the list, ask your teacher before you begin the quiz.");
}

QString LongQuizName()
{
    return QStringLiteral(
        "Unit 7 Review: Photosynthesis, Cellular Respiration and the Carbon Cycle (Period 3)");
}

} // namespace GallerySamples

QWidget* Note(QWidget* parent, int left, int top, int width, const QString& text)
{
    auto* note = new QLabel(text, parent);
    note->setTextFormat(Qt::PlainText);
    note->setGeometry(left, top, width, 16);
    QFont font = note->font();
    font.setPixelSize(11);
    font.setItalic(true);
    note->setFont(font);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, QColor(0x60, 0x66, 0x70));
    note->setPalette(palette);
    return note;
}
