// The fit check that the gallery runs over every page: it must find a text Qt would cut, by its
// own rectangle or by a widget it stands in, and leave alone texts that fit and the edge of a
// scrolling page.
#include "textfit/TextFit.h"

#include "ui/CPCheckBoxBig.h"
#include "ui/CPPushButton.h"
#include "ui/CPRadioButtonBig.h"
#include "ui/CPStaticText.h"

#include <QFont>
#include <QScrollArea>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

QFont fixedFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

const QString kSentence = QStringLiteral("The small openings on the underside of a leaf are called stomata.");

struct WindowCase
{
    const char* label;
    // Builds its controls in the window; returns the control expected to be cut, or none.
    std::function<QWidget*(QWidget& window)> build;
    // What cuts it: its own rectangle, or the object name of the widget it stands in.
    QString clippedBy;
};

template <typename Control> Control* placed(QWidget* parent, const QRect& geometry, const QString& text)
{
    auto* control = new Control(parent);
    control->setObjectName(QStringLiteral("sample"));
    control->setFont(fixedFont());
    control->setGeometry(geometry);
    control->setText(text);
    return control;
}

QWidget* box(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

TEST(TextFitTest, FindsEveryTextQtWouldCutAndNothingElse)
{
    const QString own = QStringLiteral("its own rectangle");
    const QList<WindowCase> cases {
        { "a one-line label that holds its text",
            [](QWidget& w) {
                placed<CPStaticTextBig>(&w, QRect(10, 10, 500, 20), kSentence);
                return nullptr;
            },
            {} },
        { "a one-line label too narrow",
            [](QWidget& w) { return placed<CPStaticTextBig>(&w, QRect(10, 10, 200, 20), kSentence); }, own },
        { "a one-line label too low for its font",
            [](QWidget& w) { return placed<CPStaticTextBig>(&w, QRect(10, 10, 500, 10), kSentence); }, own },
        { "a wrapping label tall enough for its lines",
            [](QWidget& w) {
                placed<CPStaticTextBig>(&w, QRect(10, 10, 200, 80), kSentence)->setWordWrap(true);
                return nullptr;
            },
            {} },
        { "a wrapping label one line short",
            [](QWidget& w) {
                auto* label = placed<CPStaticTextBig>(&w, QRect(10, 10, 200, 20), kSentence);
                label->setWordWrap(true);
                return label;
            },
            own },
        { "a wrapping label with a word wider than itself",
            [](QWidget& w) {
                auto* label
                    = placed<CPStaticTextBig>(&w, QRect(10, 10, 60, 80), QStringLiteral("photosynthesis"));
                label->setWordWrap(true);
                return label;
            },
            own },
        { "a push button whose caption fits",
            [](QWidget& w) {
                placed<CPPushButton>(&w, QRect(10, 10, 80, 20), QStringLiteral("Done"));
                return nullptr;
            },
            {} },
        { "a push button too narrow for its caption",
            [](QWidget& w) {
                return placed<CPPushButton>(&w, QRect(10, 10, 80, 20), QStringLiteral("Stop Taking Quiz"));
            },
            own },
        { "a check box caption beyond the box",
            [](QWidget& w) { return placed<CPCheckBoxBig>(&w, QRect(10, 10, 120, 20), kSentence); }, own },
        { "a radio button that holds its caption",
            [](QWidget& w) {
                placed<CPRadioButtonBig>(&w, QRect(10, 10, 560, 20), kSentence);
                return nullptr;
            },
            {} },
        { "a label wider than the panel it stands in",
            [](QWidget& w) {
                QWidget* panel = box(&w, "panel", QRect(0, 0, 300, 100));
                return placed<CPStaticTextBig>(panel, QRect(10, 10, 500, 20), kSentence);
            },
            QStringLiteral("QWidget/panel") },
        { "a label below the bottom of its panel",
            [](QWidget& w) {
                QWidget* panel = box(&w, "panel", QRect(0, 0, 560, 40));
                return placed<CPStaticTextBig>(panel, QRect(10, 30, 500, 20), kSentence);
            },
            QStringLiteral("QWidget/panel") },
        { "a label scrolled half out of a scrolling page",
            [](QWidget& w) {
                QWidget* page = box(&w, "page", QRect(0, 0, 560, 40));
                placed<CPStaticTextBig>(page, QRect(10, 30, 500, 20), kSentence);
                return nullptr;
            },
            {} },
        { "a label half out of a scroll area's viewport",
            [](QWidget& w) {
                auto* area = new QScrollArea(&w);
                area->setGeometry(0, 0, 200, 60);
                auto* content = new QWidget;
                content->resize(560, 400);
                placed<CPStaticTextBig>(content, QRect(10, 50, 500, 20), kSentence);
                area->setWidget(content);
                return nullptr;
            },
            {} },
        { "a hidden label too narrow",
            [](QWidget& w) {
                placed<CPStaticTextBig>(&w, QRect(10, 10, 100, 20), kSentence)->hide();
                return nullptr;
            },
            {} },
        { "a label entirely outside its window, where pages park what is out of reach",
            [](QWidget& w) {
                placed<CPStaticTextBig>(&w, QRect(10000, 10, 100, 20), kSentence);
                return nullptr;
            },
            {} },
    };
    const auto scrollingPage
        = [](const QWidget* widget) { return widget->objectName() == QLatin1String("page"); };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget window;
        window.resize(640, 400);
        const QWidget* expected = c.build(window);
        window.show();
        const QList<TextFit::ClippedText> found = TextFit::ClippedTexts(&window, scrollingPage);
        if (expected == nullptr) {
            for (const TextFit::ClippedText& text : found)
                ADD_FAILURE() << text.Describe().toStdString();
            continue;
        }
        ASSERT_EQ(found.size(), 1);
        const TextFit::ClippedText& text = found.first();
        EXPECT_TRUE(text.control.endsWith(QStringLiteral("/sample"))) << text.control.toStdString();
        EXPECT_EQ(text.clippedBy, c.clippedBy);
        EXPECT_FALSE(text.needed.isEmpty());
        EXPECT_TRUE(
            text.needed.width() > text.available.width() || text.needed.height() > text.available.height())
            << text.Describe().toStdString();
    }
}

} // namespace
