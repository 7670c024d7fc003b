/*
 * Shows one picture in a scrollable top-level window that deletes itself once closed. The
 * constructor sizes the window to the picture, and the two event handlers close it on Escape or on
 * a mouse release.
 */
#include "questionview/PictureZoomWindow.h"

#include "questionview/QuestionAccessibility.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

PictureZoomWindow::PictureZoomWindow(const QImage& picture, const QString& title, QWidget* parent)
    : QScrollArea(parent)
    , myPicture(picture)
{
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setObjectName(QStringLiteral("PictureZoomWindow"));
    QuestionAccessibility::Install();
    auto* shown = new QLabel;
    shown->setPixmap(QPixmap::fromImage(picture));
    shown->setAccessibleName(title);
    shown->resize(picture.size());
    // A click on the picture closes the window too.
    shown->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The scroll area takes ownership of the label and leaves its size alone, so the resize above
    // decides how far it scrolls.
    setWidget(shown);
    setAlignment(Qt::AlignCenter);
    QSize size = picture.size() + QSize(2 * frameWidth(), 2 * frameWidth());
    // Width and height are limited separately: with 1920 by 1080 available, the window is at most
    // 1728 by 972.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
}

void PictureZoomWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void PictureZoomWindow::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollArea::mouseReleaseEvent(event);
    close();
}
