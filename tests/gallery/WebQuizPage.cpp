#include "Gallery.h"
#include "peers/LocalWebHost.h"
#include "ui/HTMLViewer.h"
#include "ui/Kiosk.h"
#include "webquiz/winTestInternet.h"

namespace {

// A quiz page as a quiz site serves it, with a long title and long question texts.
const QByteArray kQuizPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<title>Unit 7 Review: Photosynthesis, Cellular Respiration and the Carbon Cycle (Period 3)</title>
<style>
body { font-family: sans-serif; margin: 16px; color: #222; }
h1 { font-size: 19px; margin: 0 0 4px; }
.info { font-size: 12px; color: #666; margin-bottom: 14px; }
.q { border-top: 1px solid #ddd; padding: 10px 0; font-size: 14px; line-height: 1.4; }
label { display: block; margin: 3px 0 3px 12px; }
input[type=text] { width: 320px; }
button { margin-top: 8px; font-size: 14px; }
</style></head>
<body>
<h1>Unit 7 Review: Photosynthesis, Cellular Respiration and the Carbon Cycle (Period 3)</h1>
<div class="info">Ms. Alvarez-Whitfield &middot; 12 questions &middot; answer every question before you submit</div>
<div class="q">1. In which part of the plant cell do the light-dependent reactions of photosynthesis take
place, and what do they give off as a by-product that the cell does not use itself?
<label><input type="radio" name="q1"> The thylakoid membranes of the chloroplast; oxygen</label>
<label><input type="radio" name="q1"> The stroma of the chloroplast; carbon dioxide</label>
<label><input type="radio" name="q1"> The inner membrane of the mitochondrion; water</label></div>
<div class="q">2. Name the cycle that builds sugar from carbon dioxide.<br>
<input type="text" value="The Calvin cycle"></div>
<div class="q">3. Explain, in two or three sentences, how the carbon in a leaf can end up in the air you breathe out.<br>
<textarea rows="3" cols="60"></textarea></div>
<button>Submit answers</button>
</body></html>)";

// The Internet quiz window on a loopback quiz site that stands for the vendor's. Deleting it leaves
// the lock-down that its page may have asked for.
class GalleryWebQuizWindow : public winTestInternet
{
public:
    explicit GalleryWebQuizWindow(const QString& path)
    {
        auto* host = new TestPeers::LocalWebHost;
        host->setParent(this);
        host->AddPage(QStringLiteral("/quiz.php"), kQuizPage);
        qputenv("PELLIDOR_WEB_DOMAIN", "127.0.0.1");
        htmViewer()->LoadURL(host->Address(path));
    }
    ~GalleryWebQuizWindow() override
    {
        if (IsFullScreen()) {
            try {
                Kiosk::ExitKioskMode();
            } catch (...) { }
        }
    }
};

} // namespace

QWidget* MakeWebQuizPage()
{
    return new GalleryWebQuizWindow(QStringLiteral("/quiz.php?id=Unit7"));
}

QWidget* MakeWebQuizFullScreenPage()
{
    return new GalleryWebQuizWindow(QStringLiteral("/quiz.php?id=Unit7&hidedesktop=1"));
}
