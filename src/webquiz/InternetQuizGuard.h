#pragma once

#include <QString>

// Where an Internet quiz's web view may go. Every address the viewer is about to load in its
// main frame (the quiz window's and its pop-ups') is decided here, in this order:
// 1. an address holding the end marker "VK-ENDQUIZ" is refused and ends the quiz (every quiz,
//    previews too, also while the loading page shows);
// 2. an address whose scheme is neither http nor https is refused, except the window's own page
//    of that scheme while it is being loaded (the loading page, a previewed file);
// 3. a quiz from a school's server path may go anywhere (on http and https);
// 4. before the quiz address has been loaded, and in a preview, every address is allowed;
// 5. a vendor-hosted quiz may go only to pages whose host is the vendor's domain or lies within
//    it (equal to it, or ending in "." and it, without regard to case). The domain standing
//    anywhere else in the address (its path, its query) does not count.
// A frame inside a page is decided by DecideFrame: the end marker and the web schemes as above,
// but no host rule. The rule keeps the student on the quiz's pages; a frame is part of a page the
// rule has let through, and what the quiz embeds from other sites (a video, a map, a document)
// would go blank under it. A frame that leaves the web, reaches another program or dodges the
// end marker is refused all the same, and a frame's link aimed at the whole window
// (target="_top") is a load of the main frame, under the host rule.
namespace InternetQuizGuard {

enum class Decision
{
    Allow,
    Refuse,
    // Refuse the load and end the quiz.
    EndQuiz,
};

struct State
{
    // The quiz came from a server path typed by the student.
    bool IsBrelvoxServer = false;
    // The quiz address is still waiting for the loading page to complete.
    bool QuizAddressPending = false;
    bool IsPreview = false;
    // The scheme of the window's own page while it loads ("data" for the loading page, "file" for
    // a previewed file); empty when none is loading.
    QString OwnPageScheme;
    // The vendor's web domain.
    QString VendorDomain;
};

Decision Decide(const QString& address, const State& state);

// A frame's load: the end marker ends the quiz; only http and https (and the empty documents
// about:blank and about:srcdoc) are shown.
Decision DecideFrame(const QString& address);

// Whether host is domain or lies within it; an empty domain holds no host.
bool HostInDomain(const QString& host, const QString& domain);

// Whether a page at address may switch the window to the locked-down full screen: it carries the
// lock-down marker, it is not a preview, and it is a page the guard lets this quiz show once its
// quiz address has been loaded (http or https; on a vendor-hosted quiz, within the vendor's domain).
bool MayLockDown(const QString& address, const State& state);

} // namespace InternetQuizGuard
