#pragma once

#include "support/WebPageWaits.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// Clicks in a web view as the student does: a press and a release of the pointer on the view's
// own widget, which the page receives as a user's gesture. A click made by the page's script
// (element.click()) is none, and the engine treats the two differently: only a gesture may open a
// window or hand an address to another program. Header only: just the programs with a web view
// include it.
namespace WebPageClicks {

// The centre of the visible part of the element that elementScript evaluates to (such as
// "document.getElementById('more')", also inside same-site frames), in the view's coordinates.
// Asked again until the page has loaded, has been painted on the screen and answers, within a
// generous deadline; null when it never did. Until the new page of a view that showed another one
// of the same site is painted, the engine keeps showing the old one and drops the input it gets.
inline std::optional<QPointF> ElementCentre(QWebEngineView* view, const QString& elementScript)
{
    const QString script = QStringLiteral(
        "(function () {"
        "  if (document.readyState !== 'complete') return null;"
        "  if (performance.getEntriesByName('first-contentful-paint').length === 0) return null;"
        "  var e = %1;"
        "  if (!e) return null;"
        "  var r = e.getBoundingClientRect();"
        "  var dx = 0, dy = 0;"
        "  for (var w = e.ownerDocument.defaultView; w.frameElement; w = w.parent) {"
        "    var f = w.frameElement.getBoundingClientRect();"
        "    dx += f.left + w.frameElement.clientLeft; dy += f.top + w.frameElement.clientTop;"
        "  }"
        "  var left = Math.max(r.left + dx, 0), right = Math.min(r.right + dx, window.top.innerWidth);"
        "  var top = Math.max(r.top + dy, 0), bottom = Math.min(r.bottom + dy, window.top.innerHeight);"
        "  if (left >= right || top >= bottom) return null;"
        "  return [(left + right) / 2, (top + bottom) / 2];"
        "})()")
                               .arg(elementScript);
    // Each question waits for its own answer, a place or null (not loaded yet), and is asked again
    // at once after null; an answer the engine dropped is asked again after a while.
    auto answer = std::make_shared<std::optional<QVariantList>>();
    const bool answered = QTest::qWaitFor(
        [&] {
            answer->reset();
            view->page()->runJavaScript(script, [answer](const QVariant& v) { *answer = v.toList(); });
            (void)QTest::qWaitFor([&] { return answer->has_value(); }, TestPeers::Deadline(500));
            return answer->has_value() && (*answer)->size() == 2;
        },
        TestPeers::Deadline(60000));
    if (!answered)
        return std::nullopt;
    return QPointF((*answer)->at(0).toDouble(), (*answer)->at(1).toDouble());
}

// Clicks the element's centre with the button (the left one unless given) and the keys held,
// once the window system shows the view's window and the engine has painted the page (input that
// comes before is lost; a pop-up's window shows only once its page has loaded). A failure says
// which of these never came.
inline ::testing::AssertionResult ClickElement(QWebEngineView* view, const QString& elementScript,
    Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const std::optional<QPointF> at = ElementCentre(view, elementScript);
    if (!at)
        return ::testing::AssertionFailure()
            << "waited for the web engine to show " << elementScript.toStdString()
            << " in view, on a loaded and painted page; " << WebPageWaits::ViewState(view);
    if (!QTest::qWaitForWindowExposed(view->window(), TestPeers::Deadline(5000)))
        return ::testing::AssertionFailure() << "waited for the window system to show the view's window";
    if (::testing::AssertionResult painted = WebPageWaits::Painted(view); !painted)
        return painted;
    QWidget* target = view->focusProxy() != nullptr ? view->focusProxy() : view;
    const QPointF global = target->mapToGlobal(*at);
    QMouseEvent move(QEvent::MouseMove, *at, global, Qt::NoButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(target, &move);
    QMouseEvent press(QEvent::MouseButtonPress, *at, global, button, button, modifiers);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, *at, global, button, Qt::NoButton, modifiers);
    QApplication::sendEvent(target, &release);
    return ::testing::AssertionSuccess();
}

// The element with the id in the page's own document.
inline ::testing::AssertionResult ClickId(QWebEngineView* view, const char* id)
{
    return ClickElement(view, QStringLiteral("document.getElementById('%1')").arg(QLatin1String(id)));
}

} // namespace WebPageClicks
