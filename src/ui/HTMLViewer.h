#pragma once

#include <QWebEngineView>

class QWebEngineProfile;

// The framework's HTML viewer on Qt WebEngine, with the events the program's windows handle:
// - TitleChanged with the page's own title: a page without a title element reports none (where
//   the engine would put the address in its place), and a title emptied by the page is reported
//   as the empty text;
// - CancelLoad before the viewer loads an address into its page (LoadURL, a link, a form, a
//   script, a pop-up's first page); setting cancel refuses the load;
// - NewWindow when the page asks for a new window: the handler answers a viewer (of a window it
//   made), into which the page is loaded; no answer refuses the window.
// Every viewer denies the page's requests for the camera, the microphone, the location and
// notifications, and the program refuses every download.
class HTMLViewer : public QWebEngineView
{
    Q_OBJECT

public:
    explicit HTMLViewer(QWidget* parent = nullptr);

    // Loads the page at the address.
    void LoadURL(const QString& address);

    // The viewer's editing on its page, for the Edit menu's items.
    void Cut();
    void Copy();
    void Paste();
    // Deletes the selection, as the Delete key does.
    void Clear();
    void SelectAll();

signals:
    void TitleChanged(const QString& title);
    void CancelLoad(const QString& address, bool& cancel);
    void NewWindow(HTMLViewer*& viewer);

protected:
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType type) override;

private:
    void ReportTitle();
};
