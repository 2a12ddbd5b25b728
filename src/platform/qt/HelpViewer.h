#pragma once

#include <QString>
#include <QWidget>
#include <vector>

class QTextBrowser;
class QTextDocument;
class QUrl;

namespace platform {

// What to show: a page (a file or a resource path), its name as the help links give it, the anchor,
// the page's language tag and the window title.
struct HelpRequest {
    QString pagePath;
    QString pageName;
    QString anchor;
    QString language;
    QString title;
};

// A small window on one help page, scrolled to an anchor. Every request opens a window of its own;
// nothing checks for one already open. Links within the page are followed, links out of it are not:
// the viewer shows its page and opens nothing else.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // `owner` is the modal dialog asking, if any: the viewer is then its child window, so that the
    // dialog's modality does not block it, and it stays open on its own when the dialog closes.
    static HelpViewer* Open(const HelpRequest& request, QWidget* owner = nullptr);
    // The viewers open now, oldest first.
    static std::vector<HelpViewer*> OpenViewers();
    // Closes every viewer still open: one left on its own after its dialog ended belongs to no window
    // that would take it along at exit.
    static void CloseAll();

    const HelpRequest& Request() const { return m_request; }
    // The page was read and holds the anchor.
    bool AnchorFound() const { return m_found; }
    QTextBrowser* Browser() const { return m_browser; }

    static bool DocumentHasAnchor(const QTextDocument& document, const QString& anchor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpViewer(const HelpRequest& request, QWidget* owner);
    void FollowLink(const QUrl& url);

    HelpRequest m_request;
    QTextBrowser* m_browser = nullptr;
    bool m_found = false;
};

}  // namespace platform
