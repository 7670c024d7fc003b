/*
 * Pins down which addresses a quiz window may load, which end the quiz and which may lock the
 * desktop. The guard is called as plain functions on an address and, except for frames, a State
 * that tells the kind of quiz and how far it has come, so no window or web engine is needed. The
 * tests share one base State and change a field or two of a copy for each kind. Whole pages,
 * frames and the lock-down have separate rules, and each has its own test.
 */
#include "webquiz/InternetQuizGuard.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using InternetQuizGuard::Decision;
using InternetQuizGuard::State;

// The flags keep their defaults, which the tests take to mean a vendor-hosted quiz whose own
// address is already loaded. Only the domain is filled in, because the host rule has nothing to
// compare with otherwise.
State vendorQuiz()
{
    State state;
    state.VendorDomain = QStringLiteral("brelvox.test");
    return state;
}

struct GuardCase
{
    const char* name;
    State state;
    const char* address;
    Decision expected;
};

TEST(InternetQuizGuardTest, DecisionsInTheirOrder)
{
    State vendor = vendorQuiz();
    State server = vendorQuiz();
    server.IsBrelvoxServer = true;
    State pending = vendorQuiz();
    pending.QuizAddressPending = true;
    State preview = vendorQuiz();
    preview.IsPreview = true;
    // Copied from pending, so the quiz address still waits here too. The scheme alone does not
    // open the way: a data: page is allowed in this state, while file: is still refused.
    State loading = pending;
    loading.OwnPageScheme = QStringLiteral("data");

    // The groups follow the order of the rules, and the first rule that applies decides. So
    // "javascript:go('VK-ENDQUIZ')" ends the quiz, although the scheme rule would refuse it, and
    // "ftp:" is refused while the quiz address waits, although any web address would pass then.
    // Moving a rule changes the answer for addresses that meet two of them.
    const GuardCase cases[] = {
        // 1. The end marker ends every kind of quiz, before anything else is looked at.
        { "end marker, vendor", vendor, "http://elsewhere.test/finish?VK-ENDQUIZ", Decision::EndQuiz },
        { "end marker, server path", server, "https://school.test/done/vk-endquiz", Decision::EndQuiz },
        { "end marker, preview", preview, "http://quiz.brelvox.test/Vk-EndQuiz", Decision::EndQuiz },
        { "end marker, loading page", loading, "http://quiz.brelvox.test/?VK-ENDQUIZ", Decision::EndQuiz },
        { "end marker in another scheme", server, "javascript:go('VK-ENDQUIZ')", Decision::EndQuiz },
        // 2. Only http and https, on every kind of quiz.
        { "file, server path", server, "file:///etc/passwd", Decision::Refuse },
        { "javascript, preview", preview, "javascript:alert(1)", Decision::Refuse },
        { "data, vendor", vendor, "data:text/html,<p>x</p>", Decision::Refuse },
        { "data before the quiz address", pending, "data:text/html,<p>x</p>", Decision::Refuse },
        { "unknown scheme", server, "brelvox-app://open", Decision::Refuse },
        { "ftp", pending, "ftp://quiz.brelvox.test/q", Decision::Refuse },
        { "the loading page itself", loading, "data:text/html;charset=UTF-8,%3Chtml%3E", Decision::Allow },
        { "the loading page's scheme only", loading, "file:///tmp/x.html", Decision::Refuse },
        // 3. A server-path quiz goes anywhere on the web.
        { "server path, other host", server, "https://anywhere.example.test/page", Decision::Allow },
        // 4. Before the quiz address is loaded, and in previews, every web address.
        { "before the quiz address", pending, "http://elsewhere.test/", Decision::Allow },
        { "preview", preview, "http://elsewhere.test/", Decision::Allow },
        // 5. A vendor-hosted quiz stays within the vendor's domain, by the page's host.
        { "quiz host", vendor, "http://quiz.brelvox.test/quiz.php?id=A1&nc=00", Decision::Allow },
        { "the domain itself, any case, a port", vendor, "HTTPS://BRELVOX.TEST:8443/x", Decision::Allow },
        { "deeper sub-domain", vendor, "http://a.b.brelvox.test/", Decision::Allow },
        { "domain only in the query", vendor, "http://evil.test/?next=brelvox.test", Decision::Refuse },
        { "domain only in the path", vendor, "http://evil.test/brelvox.test/quiz.php", Decision::Refuse },
        { "domain as a prefix", vendor, "http://brelvox.test.evil.test/", Decision::Refuse },
        { "name ending in the domain's text", vendor, "http://notbrelvox.test/", Decision::Refuse },
        { "domain in the user part", vendor, "http://brelvox.test@evil.test/", Decision::Refuse },
        { "no host", vendor, "http:///quiz.php", Decision::Refuse },
    };
    // The case's name goes into the failure message, since several cases share an address or a
    // state.
    for (const GuardCase& c : cases)
        EXPECT_EQ(InternetQuizGuard::Decide(QString::fromUtf8(c.address), c.state), c.expected) << c.name;

    // With no domain set, a vendor-hosted quiz refuses even its usual host. An empty text is a
    // suffix of every host name, so a bare comparison of endings would let all of them through.
    State noDomain = vendor;
    noDomain.VendorDomain.clear();
    EXPECT_EQ(
        InternetQuizGuard::Decide(QStringLiteral("http://quiz.brelvox.test/"), noDomain), Decision::Refuse);
}

// DecideFrame takes no State, so a frame gets the same answer in every kind of quiz.
TEST(InternetQuizGuardTest, FramesKeepTheEndMarkerAndTheWebButNotTheHostRule)
{
    // The two about: addresses a page uses for its empty and inline frames pass, but about:config
    // does not, so the scheme alone cannot decide.
    const struct
    {
        const char* address;
        Decision expected;
    } cases[] = {
        { "http://quiz.brelvox.test/frame.html", Decision::Allow },
        // A frame of another site stays part of the quiz's page (a video, a map).
        { "https://video.example.test/embed/1", Decision::Allow },
        { "about:blank", Decision::Allow },
        { "about:srcdoc", Decision::Allow },
        { "http://quiz.brelvox.test/done.php?VK-ENDQUIZ", Decision::EndQuiz },
        { "https://video.example.test/vk-endquiz", Decision::EndQuiz },
        { "mailto:teacher@school.test", Decision::Refuse },
        { "ssh://school.test/", Decision::Refuse },
        { "file:///etc/passwd", Decision::Refuse },
        { "data:text/html,<p>x</p>", Decision::Refuse },
        { "javascript:alert(1)", Decision::Refuse },
        { "about:config", Decision::Refuse },
        { "blob:http://quiz.brelvox.test/1234", Decision::Refuse },
    };
    for (const auto& c : cases)
        EXPECT_EQ(InternetQuizGuard::DecideFrame(QString::fromUtf8(c.address)), c.expected) << c.address;
}

TEST(InternetQuizGuardTest, OnlyPagesOfTheQuizMayLockTheDesktop)
{
    State vendor = vendorQuiz();
    State server = vendorQuiz();
    server.IsBrelvoxServer = true;
    State preview = vendorQuiz();
    preview.IsPreview = true;
    // Even while the quiz address waits, a page outside the domain cannot lock the desktop.
    State pending = vendorQuiz();
    pending.QuizAddressPending = true;

    // Carries the marker in lower case, while a refused address below has it in capitals; there
    // the host is the reason, not the spelling.
    const QString quizPage = QStringLiteral("http://quiz.brelvox.test/quiz.php?id=A1&hidedesktop=1");
    EXPECT_TRUE(InternetQuizGuard::MayLockDown(quizPage, vendor));
    EXPECT_TRUE(InternetQuizGuard::MayLockDown(quizPage, pending));
    // A preview may load this very page, yet it never locks the desktop: leave to load and leave
    // to lock are separate answers.
    EXPECT_FALSE(InternetQuizGuard::MayLockDown(quizPage, preview));
    EXPECT_FALSE(
        InternetQuizGuard::MayLockDown(QStringLiteral("http://quiz.brelvox.test/quiz.php?id=A1"), vendor));
    EXPECT_FALSE(InternetQuizGuard::MayLockDown(QStringLiteral("http://evil.test/HIDEDESKTOP"), vendor));
    EXPECT_FALSE(InternetQuizGuard::MayLockDown(QStringLiteral("http://evil.test/hidedesktop"), pending));
    // A server-path quiz has no host rule, but the page must still come from the web: the marker
    // inside a data: address does not count, while the same marker on an https page of another
    // host does.
    EXPECT_FALSE(InternetQuizGuard::MayLockDown(QStringLiteral("data:text/html,hidedesktop"), server));
    EXPECT_TRUE(InternetQuizGuard::MayLockDown(QStringLiteral("https://school.test/q/hidedesktop"), server));
}

} // namespace
