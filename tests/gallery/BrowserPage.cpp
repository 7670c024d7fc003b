/*
 * Builds a browser window showing one fixed reading page, in a small and a wide size. A web host
 * made for each window serves the page's bytes, so the viewer loads them through an address as it
 * would any site.
 */
#include "Gallery.h"
#include "peers/LocalWebHost.h"
#include "ui/HTMLViewer.h"
#include "ui/winWebBrowse.h"

namespace {

// A page as a quiz's web link opens it: a heading, text, a list, a picture and links.
const QByteArray kReadingPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Unit 7 reading: photosynthesis</title>
<style>
body { font-family: sans-serif; margin: 12px; color: #222; }
h1 { font-size: 20px; margin: 0 0 8px; }
p { font-size: 14px; line-height: 1.4; }
.leaf { width: 120px; height: 60px; background: linear-gradient(135deg, #5fae4e, #2e7d32);
        border-radius: 60px 0; margin: 8px 0; }
</style></head>
<body>
<h1>How plants make sugar</h1>
<div class="leaf"></div>
<p>In the chloroplasts of a leaf, light energy splits water and the plant builds sugar from
carbon dioxide. Oxygen is given off as a by-product.</p>
<ul><li>Light-dependent reactions</li><li>The Calvin cycle</li></ul>
<p><a href="/more.html" target="_blank">Read more in a new window</a></p>
</body></html>)";

// The window comes back without a parent, so the caller owns it, and the host with it.
winWebBrowse* browserWithReading(const QSize& size)
{
    auto* window = new winWebBrowse;
    auto* host = new TestPeers::LocalWebHost;
    // As the window's child, the host lives as long as the window and is deleted with it.
    host->setParent(window);
    // Added before the load below, which asks for this same path.
    host->AddPage(QStringLiteral("/reading.html"), kReadingPage);
    window->resize(size);
    window->HTMLViewer1()->LoadURL(host->Address(QStringLiteral("/reading.html")));
    return window;
}

} // namespace

QWidget* MakeBrowserPage()
{
    return browserWithReading(QSize(300, 300));
}

// Each call makes its own window and host, so this page shares only the constant HTML with the
// narrow one.
QWidget* MakeBrowserWidePage()
{
    return browserWithReading(QSize(560, 380));
}
