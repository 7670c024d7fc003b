/*
 * Exercises the HTML node tree: nodes built under a parent, attributes, searches, lookups through
 * the call operator, text, labels and lifetime. Many of the tests start from DomSearchTree, whose
 * pointers name the nodes a search is expected to give back. A search for several elements answers
 * with a separate holder element whose items are the matches, while a search for one answers with
 * a shared handle or null. A handle to one node keeps its whole tree alive, so the raw pointers
 * used here stay valid only while some handle into that tree exists.
 */
#include "rtfhtml/DOMTag.h"

#include "platform/RuntimeException.h"
#include "support/QtPrinters.h"

#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace {

// Appends an element to the parent's items and sets its attributes in the order given. The pointer
// returned owns nothing: the node belongs to the parent's tree, so the caller must keep a handle
// to that tree for as long as it uses the pointer.
DOMTag* AddTestElement(
    DOMTag* parent, const QString& tag, std::initializer_list<std::pair<QString, QString>> attributes = {})
{
    DOMTag* element = parent->NewChild<DOMTag>();
    element->tag = tag;
    for (const auto& [name, value] : attributes)
        element->attr.SetValue(name, value);
    return element;
}

// Appends a text node after the children the parent already has; like the elements, it is owned by
// the tree and not by the caller.
DOMText* AddTestText(DOMTag* parent, const QString& text)
{
    DOMText* node = parent->NewChild<DOMText>();
    node->text = text;
    return node;
}

// body
//   div id=a class=note lang=en
//     p
//       span id=x
//   span id=x name=n
//   P
//   p lang=""
//   br
struct DomSearchTree
{
    // Members are initialised in the order they are declared, so a parent must stand above its
    // children. The order of the lines is also the document order the searches are checked
    // against, so moving one changes expected results.
    std::shared_ptr<DOMTag> root = DOMTag::NewRoot();
    DOMTag* body = AddTestElement(root.get(), QStringLiteral("body"));
    DOMTag* div = AddTestElement(body, QStringLiteral("div"),
        { { QStringLiteral("id"), QStringLiteral("a") }, { QStringLiteral("class"), QStringLiteral("note") },
            { QStringLiteral("lang"), QStringLiteral("en") } });
    DOMTag* innerP = AddTestElement(div, QStringLiteral("p"));
    // Shares its id with the span directly under body but lies two levels deeper, which lets a
    // test tell a breadth-first search from one in document order.
    DOMTag* innerSpan
        = AddTestElement(innerP, QStringLiteral("span"), { { QStringLiteral("id"), QStringLiteral("x") } });
    DOMTag* span = AddTestElement(body, QStringLiteral("span"),
        { { QStringLiteral("id"), QStringLiteral("x") }, { QStringLiteral("name"), QStringLiteral("n") } });
    // The capital letter is kept in the tag, so finding this element by "p" shows that tags are
    // compared without regard to case.
    DOMTag* upperP = AddTestElement(body, QStringLiteral("P"));
    // Here the attribute is present but empty, to be compared with elements that have no such
    // attribute.
    DOMTag* langP = AddTestElement(body, QStringLiteral("p"), { { QStringLiteral("lang"), QString() } });
    DOMTag* br = AddTestElement(body, QStringLiteral("br"));
};

// Unwraps the holder a multiple search returns, after checking that it is not itself part of the
// tree: it has neither tag nor parent. The list holds plain pointers, so the searched tree must
// still be held.
QList<DOMObject*> FoundElements(const std::shared_ptr<DOMTag>& result)
{
    EXPECT_TRUE(result);
    EXPECT_EQ(result->tag, QString());
    EXPECT_EQ(result->parent, nullptr);
    return result->items;
}

// A root starts with no parent, tag, attributes or items. The text goes under p and the comment
// under the root, so the root lists p and the comment but not the text: each node is listed by its
// direct parent alone.
TEST(DOMTag, NewNodesHangUnderTheirParentInOrder)
{
    const std::shared_ptr<DOMTag> root = DOMTag::NewRoot();
    EXPECT_EQ(root->parent, nullptr);
    EXPECT_EQ(root->tag, QString());
    EXPECT_EQ(root->attr.Count(), 0);
    EXPECT_TRUE(root->items.isEmpty());

    DOMTag* p = AddTestElement(root.get(), QStringLiteral("p"));
    DOMText* text = AddTestText(p, QStringLiteral("a"));
    DOMComment* comment = root->NewChild<DOMComment>();
    EXPECT_EQ(root->items, (QList<DOMObject*> { p, comment }));
    EXPECT_EQ(p->items, (QList<DOMObject*> { text }));
    EXPECT_EQ(p->parent, root.get());
    EXPECT_EQ(text->parent, p);
    EXPECT_EQ(comment->parent, root.get());
}

// Three ways of reading differ only for a missing attribute: GetAttribute gives an empty string,
// Lookup the caller's default, and Value throws. Since an empty result can also mean an attribute
// set to nothing, HasKey is what tells the two apart.
TEST(DOMTag, GetAttributeReadsAnyCaseAndGivesEmptyForAMissingOne)
{
    DomSearchTree tree;
    EXPECT_EQ(tree.div->GetAttribute(QStringLiteral("title")), QString());
    EXPECT_EQ(tree.div->GetAttribute(QStringLiteral("id")), QStringLiteral("a"));
    EXPECT_EQ(tree.div->GetAttribute(QStringLiteral("ID")), QStringLiteral("a"));
    EXPECT_EQ(tree.div->attr.Lookup(QStringLiteral("Class"), QStringLiteral("none")), QStringLiteral("note"));
    EXPECT_EQ(tree.div->attr.Lookup(QStringLiteral("style"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_TRUE(tree.div->attr.HasKey(QStringLiteral("LANG")));
    EXPECT_FALSE(tree.div->attr.HasKey(QStringLiteral("style")));
    EXPECT_THROW(tree.div->attr.Value(QStringLiteral("style")), OutOfBoundsException);
}

// Setting "href" after "HREF" finds the existing entry, replaces its value and leaves its spelling
// and its place in the order alone. Three calls therefore leave two keys, HREF first, and the
// value read back is "b".
TEST(DOMTag, AttributeNamesKeepTheirSpellingAndAreStoredOnce)
{
    HTMLAttributes attributes;
    attributes.SetValue(QStringLiteral("HREF"), QStringLiteral("a"));
    attributes.SetValue(QStringLiteral("title"), QStringLiteral("t"));
    attributes.SetValue(QStringLiteral("href"), QStringLiteral("b"));
    EXPECT_EQ(attributes.Count(), 2);
    EXPECT_EQ(attributes.Keys(), (QStringList { QStringLiteral("HREF"), QStringLiteral("title") }));
    EXPECT_EQ(attributes.Value(QStringLiteral("Href")), QStringLiteral("b"));
}

// The element the search starts from is a candidate too, ahead of its children. In the recursive
// search for "p", the two paragraphs directly under body come before the one inside the div,
// although that one stands earlier in the document.
TEST(DOMTag, SearchesByTagTestTheElementItselfAndGoBreadthFirst)
{
    DomSearchTree tree;
    EXPECT_EQ(FoundElements(tree.body->GetElementsByTag(QStringLiteral("body"), false)),
        (QList<DOMObject*> { tree.body }));
    EXPECT_EQ(FoundElements(tree.body->GetElementsByTag(QStringLiteral("BODY"), true)),
        (QList<DOMObject*> { tree.body }));
    // Not recursive: the element and its children only, never the p inside the div.
    EXPECT_EQ(FoundElements(tree.body->GetElementsByTag(QStringLiteral("p"), false)),
        (QList<DOMObject*> { tree.upperP, tree.langP }));
    // Recursive: level by level, each level in document order.
    EXPECT_EQ(FoundElements(tree.body->GetElementsByTag(QStringLiteral("p"), true)),
        (QList<DOMObject*> { tree.upperP, tree.langP, tree.innerP }));
    EXPECT_EQ(FoundElements(tree.body->GetElementsByTag(QStringLiteral("span"), true)),
        (QList<DOMObject*> { tree.span, tree.innerSpan }));
    // Finding nothing gives an empty holder here, not null; the search for a single element below
    // gives null instead.
    EXPECT_TRUE(FoundElements(tree.body->GetElementsByTag(QStringLiteral("li"), true)).isEmpty());

    EXPECT_EQ(tree.body->GetElementByTag(QStringLiteral("p"), true).get(), tree.upperP);
    EXPECT_EQ(tree.body->GetElementByTag(QStringLiteral("li"), true), nullptr);
    // The parser's root has the empty tag, so it is what a search for the empty name finds.
    EXPECT_EQ(tree.root->GetElementByTag(QString(), false).get(), tree.root.get());
}

// Searching for an empty value also matches elements that lack the attribute. Only the div, with
// lang "en", drops out, and the rest come level by level: body, then span, P, p and br, then the
// inner p, then the inner span.
TEST(DOMTag, SearchesByAttributeTreatAMissingAttributeAsEmpty)
{
    DomSearchTree tree;
    EXPECT_EQ(FoundElements(tree.body->GetElementsByAttribute(QStringLiteral("lang"), QString(), true)),
        (QList<DOMObject*> {
            tree.body, tree.span, tree.upperP, tree.langP, tree.br, tree.innerP, tree.innerSpan }));
    // Neither the name nor the value of an attribute is compared by case: "LANG" and "EN" find
    // lang "en".
    EXPECT_EQ(
        FoundElements(tree.body->GetElementsByAttribute(QStringLiteral("LANG"), QStringLiteral("EN"), false)),
        (QList<DOMObject*> { tree.div }));
    EXPECT_EQ(
        tree.body->GetElementByAttribute(QStringLiteral("id"), QStringLiteral("x"), false).get(), tree.span);
    // Without recursion the search from the div reaches only the div and its p. The span with this
    // id lies one level further down, so the result is null until recursion is asked for.
    EXPECT_EQ(tree.div->GetElementByAttribute(QStringLiteral("id"), QStringLiteral("x"), false), nullptr);
    EXPECT_EQ(tree.div->GetElementByAttribute(QStringLiteral("id"), QStringLiteral("x"), true).get(),
        tree.innerSpan);
}

// The search by identifier takes no recursion flag and goes down through the levels by itself. The
// deeper span is added first, so a depth-first walk would return it; the expected answer is the
// one directly under the div.
TEST(DOMTag, GetElementByIDFindsTheShallowestMatchNotTheFirstInDocumentOrder)
{
    // div( p( span#x ) span#x ): the second span lies one level higher.
    const std::shared_ptr<DOMTag> root = DOMTag::NewRoot();
    DOMTag* div = AddTestElement(root.get(), QStringLiteral("div"));
    DOMTag* p = AddTestElement(div, QStringLiteral("p"));
    AddTestElement(p, QStringLiteral("span"), { { QStringLiteral("id"), QStringLiteral("x") } });
    DOMTag* second
        = AddTestElement(div, QStringLiteral("span"), { { QStringLiteral("id"), QStringLiteral("x") } });
    EXPECT_EQ(div->GetElementByID(QStringLiteral("x")).get(), second);
    // The identifier's value is matched in any case too, so "X" finds the element whose id is "x".
    EXPECT_EQ(div->GetElementByID(QStringLiteral("X")).get(), second);
    EXPECT_EQ(div->GetElementByID(QStringLiteral("y")), nullptr);
}

// Calling an element with a tag name tests the element itself and then its direct children, and
// gives the first match or null. For "p" that is the capital P, which stands before the other
// paragraph under body.
TEST(DOMTag, LookupByNameIsTheElementOrItsFirstChildOfThatTag)
{
    DomSearchTree tree;
    EXPECT_EQ((*tree.body)(QStringLiteral("body")).get(), tree.body);
    EXPECT_EQ((*tree.body)(QStringLiteral("p")).get(), tree.upperP);
    EXPECT_EQ((*tree.body)(QStringLiteral("SPAN")).get(), tree.span);
    EXPECT_EQ((*tree.body)(QStringLiteral("li")), nullptr);
}

// The selector's first character decides what is compared: "#" the id, "." the class, and anything
// else the name attribute. A class must match as a whole, though in any case, so ".not" does not
// find "note".
TEST(DOMTag, LookupBySelectorChoosesByIdentifierClassOrName)
{
    DomSearchTree tree;
    DOMTag& body = *tree.body;
    const struct
    {
        const char* what;
        QString name;
        QString selector;
        // Null stands for a lookup that finds nothing, whether no element has the tag or none fits
        // the selector.
        DOMTag* expected;
    } cases[] = {
        { "identifier", QStringLiteral("div"), QStringLiteral("#a"), tree.div },
        { "class", QStringLiteral("div"), QStringLiteral(".note"), tree.div },
        { "class in another case", QStringLiteral("div"), QStringLiteral(".NOTE"), tree.div },
        { "part of a class", QStringLiteral("div"), QStringLiteral(".not"), nullptr },
        { "name", QStringLiteral("span"), QStringLiteral("n"), tree.span },
        { "no element of the tag", QStringLiteral("li"), QStringLiteral("#a"), nullptr },
        // The search goes on below the elements of the tag, so a span inside the div is found.
        { "a descendant of the tag", QStringLiteral("div"), QStringLiteral("#x"), tree.innerSpan },
    };
    for (const auto& c : cases)
        EXPECT_EQ(body(c.name, c.selector).get(), c.expected) << c.what;
}

// The selector is searched for in the holder of the elements with that tag, starting with the
// holder itself. The holder has no attributes and a missing one counts as empty, so an empty id,
// class or name already matches there. The div is reached through its items. When no element has
// the tag, the answer is null even for an empty selector.
TEST(DOMTag, AnEmptySelectorFindsTheResultElementItself)
{
    DomSearchTree tree;
    for (const QString& selector : { QStringLiteral("#"), QStringLiteral("."), QString() }) {
        const std::shared_ptr<DOMTag> found = (*tree.body)(QStringLiteral("div"), selector);
        ASSERT_TRUE(found) << selector.toStdString();
        EXPECT_EQ(found->tag, QString());
        EXPECT_EQ(found->parent, nullptr);
        EXPECT_EQ(found->items, (QList<DOMObject*> { tree.div }));
    }
    EXPECT_EQ((*tree.body)(QStringLiteral("li"), QString()), nullptr);
}

// The index counts the matches among the element and its direct children. The inner li lies a
// level too deep, so only index 0 exists for "li". An index outside the matches throws instead of
// giving null, and with no match at all, as for "ol", even 0 does.
TEST(DOMTag, LookupByIndexKeepsWithinTheMatches)
{
    const std::shared_ptr<DOMTag> root = DOMTag::NewRoot();
    DOMTag* ul = AddTestElement(root.get(), QStringLiteral("ul"));
    DOMTag* li = AddTestElement(ul, QStringLiteral("li"));
    AddTestElement(li, QStringLiteral("li"));
    EXPECT_EQ((*ul)(QStringLiteral("li"), 0).get(), li);
    EXPECT_THROW((*ul)(QStringLiteral("li"), 1), OutOfBoundsException);
    EXPECT_THROW((*ul)(QStringLiteral("li"), -1), OutOfBoundsException);
    EXPECT_THROW((*ul)(QStringLiteral("ol"), 0), OutOfBoundsException);
}

// A result only lists nodes and does not adopt them. The spans found keep their parents, and body
// still has its five children, so following parent from a found node leads into the document and
// not to the result.
TEST(DOMTag, ResultsShareTheTreesNodesAndLeaveThemWhereTheyAre)
{
    DomSearchTree tree;
    const std::shared_ptr<DOMTag> found = tree.body->GetElementsByTag(QStringLiteral("span"), true);
    ASSERT_EQ(found->items.size(), 2);
    EXPECT_EQ(found->items.at(0), tree.span);
    EXPECT_EQ(tree.span->parent, tree.body);
    EXPECT_EQ(tree.innerSpan->parent, tree.innerP);
    EXPECT_EQ(tree.body->items.size(), 5);
}

// Each handle is taken while the tree is in scope and used after the tree's own handle has gone.
// The checks climb to the ancestors and read their text, which works only if holding one node
// holds everything around it.
TEST(DOMTag, AHeldNodeKeepsItsWholeTreeAlive)
{
    std::shared_ptr<DOMTag> span;
    std::shared_ptr<DOMTag> spans;
    std::shared_ptr<DOMTag> ofResult;
    {
        DomSearchTree tree;
        AddTestText(tree.innerSpan, QStringLiteral("kept"));
        // The handle to the div lives only until the end of this statement; the span found through
        // it keeps the tree on its own.
        span = tree.body->GetElementByID(QStringLiteral("a"))->GetElementByTag(QStringLiteral("span"), true);
        spans = tree.body->GetElementsByTag(QStringLiteral("span"), true);
        // A search over a result searches the elements it lists.
        ofResult = spans->GetElementsByAttribute(QStringLiteral("name"), QStringLiteral("n"), false);
    }
    // The tree's own handle is gone; what was found still reaches its ancestors and their text.
    ASSERT_TRUE(span);
    ASSERT_NE(span->parent, nullptr);
    EXPECT_EQ(span->parent->tag, QStringLiteral("p"));
    EXPECT_EQ(span->parent->parent->parent->tag, QStringLiteral("body"));
    // Four steps up from the span are p, div, body and the root. The root's text is "kept"
    // followed by the line end of the br that closes the body.
    EXPECT_EQ(span->parent->parent->parent->parent->ToString(), QStringLiteral("kept\n"));
    // The holder's text comes from the two spans alone. The first has no text and the br is not
    // among the matches, so no line end follows.
    EXPECT_EQ(spans->ToString(), QStringLiteral("kept"));
    ASSERT_EQ(ofResult->items.size(), 1);
    EXPECT_EQ(static_cast<DOMTag*>(ofResult->items.first())->GetAttribute(QStringLiteral("id")),
        QStringLiteral("x"));

    // Hold makes an owning handle from a plain pointer. It has to be called before the resets
    // below, while the tree is still kept alive by the other handles.
    std::shared_ptr<DOMTag> single = DOMObject::Hold(static_cast<DOMTag*>(spans->items.first()));
    spans.reset();
    ofResult.reset();
    span.reset();
    // All other handles are gone by now, so this one alone must keep the parent alive.
    EXPECT_EQ(single->parent->tag, QStringLiteral("body"));
}

// Texts are joined in document order exactly as they stand, with nothing added between paragraphs:
// "a", then " b " with its blanks, a line end for the BR in any case, then "c". Comments, CDATA
// sections and document types add nothing, and an element holding only those gives an empty
// string.
TEST(DOMTag, ToStringJoinsTheTextsWithALineEndPerBreak)
{
    const std::shared_ptr<DOMTag> root = DOMTag::NewRoot();
    AddTestText(AddTestElement(root.get(), QStringLiteral("p")), QStringLiteral("a"));
    DOMTag* second = AddTestElement(root.get(), QStringLiteral("p"));
    AddTestText(second, QStringLiteral(" b "));
    AddTestElement(second, QStringLiteral("BR"));
    AddTestText(AddTestElement(second, QStringLiteral("i")), QStringLiteral("c"));
    second->NewChild<DOMComment>()->text = QStringLiteral("not text");
    second->NewChild<DOMCDATA>()->data = QStringLiteral("not text");
    root->NewChild<DOMDoctype>()->doctype = QStringLiteral("not text");
    EXPECT_EQ(root->ToString(), QStringLiteral("a b \nc"));

    // A break gives one line end whatever it holds.
    DOMTag* br = AddTestElement(root.get(), QStringLiteral("br"));
    AddTestText(br, QStringLiteral("ignored"));
    EXPECT_EQ(br->ToString(), QStringLiteral("\n"));

    DOMTag* onlyComments = AddTestElement(root.get(), QStringLiteral("div"));
    onlyComments->NewChild<DOMComment>()->text = QStringLiteral("x");
    EXPECT_EQ(onlyComments->ToString(), QString());
}

// An element's label is its tag in the spelling it was given, hence empty for a root. The other
// kinds have fixed labels starting with "#", which do not depend on what the node holds.
TEST(DOMTag, DebuggingStringsLabelEachKind)
{
    const std::shared_ptr<DOMTag> root = DOMTag::NewRoot();
    EXPECT_EQ(root->debuggingString(), QString());
    EXPECT_EQ(AddTestElement(root.get(), QStringLiteral("Div"))->debuggingString(), QStringLiteral("Div"));
    EXPECT_EQ(root->NewChild<DOMText>()->debuggingString(), QStringLiteral("#text"));
    EXPECT_EQ(root->NewChild<DOMComment>()->debuggingString(), QStringLiteral("#comment"));
    EXPECT_EQ(root->NewChild<DOMCDATA>()->debuggingString(), QStringLiteral("#CDATA"));
    EXPECT_EQ(root->NewChild<DOMDoctype>()->debuggingString(), QStringLiteral("#doctype"));
}

// One stack frame per level could exhaust the stack at this depth, so the text, both kinds of
// search and the freeing of the nodes must all work without recursing. Freeing is covered too,
// when the last handle goes at the end of the test.
TEST(DOMTag, AHundredThousandNestedElementsAreWalkedAndFreedWithoutRecursion)
{
    constexpr int kDepth = 100000;
    std::shared_ptr<DOMTag> root = DOMTag::NewRoot();
    DOMTag* element = root.get();
    // Each element becomes the parent of the next and carries its own number as id, so the
    // innermost is 99999 and can be found by that number.
    for (int i = 0; i < kDepth; ++i)
        element = AddTestElement(
            element, QStringLiteral("div"), { { QStringLiteral("id"), QString::number(i) } });
    AddTestText(element, QStringLiteral("deep"));

    EXPECT_EQ(root->ToString(), QStringLiteral("deep"));
    EXPECT_EQ(root->GetElementsByTag(QStringLiteral("div"), true)->items.size(), kDepth);
    const std::shared_ptr<DOMTag> deepest = root->GetElementByID(QString::number(kDepth - 1));
    EXPECT_EQ(deepest.get(), element);
    // Lets go of the top while the deepest element is still held; the chain above it must survive,
    // and is freed only with that last handle.
    root.reset();
    EXPECT_EQ(deepest->ToString(), QStringLiteral("deep"));
}

} // namespace
