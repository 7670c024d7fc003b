/*
 * Pins down how HTMLParser turns markup into a DOM tree, including what it does with malformed
 * input. Most tests pass a table of cases to ExpectHtmlTrees, which parses each input with a fresh
 * parser and compares a one-line rendering of the tree. In that rendering attributes stand in
 * braces, children in parentheses and text in quotes, while comments, CDATA and declarations begin
 * with "#". The remaining tests look at the parser's state after a run, at how long trees live, at
 * extreme nesting and at reading files.
 */
#include "rtfhtml/HTMLParser.h"

#include "DOMTreeText.h"
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"
#include "rtfhtml/DOMTag.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Reaches the parser's own state, which the tree alone does not show.
class HTMLParserInspector : public HTMLParser
{
public:
    // The names of the elements still open, outermost first and joined by commas, as in "div,p".
    QString OpenElements() const { return GetTagStack(); }
    qsizetype ModeStackSize() const { return stack.size(); }
    int Depth() const { return depth; }
    int Mode() const { return mode; }
    // A plain pointer into the tree that owns nothing, so compare it only while the tree is still
    // held.
    const DOMTag* Current() const { return currObject; }
};

namespace {

// Renders only the children of the root, because the root itself is a nameless container without a
// parent. Input that yields no nodes therefore gives an empty string.
QString DescribeParsedHtml(const QString& html)
{
    HTMLParser parser;
    const std::shared_ptr<DOMTag> root = parser.Parse(html);
    EXPECT_TRUE(root);
    EXPECT_EQ(root->tag, QString());
    EXPECT_EQ(root->parent, nullptr);
    return DescribeDOMChildren(*root);
}

struct HtmlTreeCase
{
    const char* what;
    QString html;
    QString expected;
};

// A mismatch does not stop the loop, so one run reports each failing case. All failures point at
// the same source line, which is why the label and the input are added to the message.
void ExpectHtmlTrees(std::initializer_list<HtmlTreeCase> cases)
{
    for (const HtmlTreeCase& c : cases)
        EXPECT_EQ(DescribeParsedHtml(c.html), c.expected) << c.what << ": " << c.html.toStdString();
}

TEST(HTMLParser, ElementsTextAndNesting)
{
    // Tag names keep the case they were written in, yet end tags match in any case: "<P>x</p>y"
    // closes P and leaves "y" beside it. A tag cut off by the end of input turns into text without
    // its "<" or "</", so "x<b" gives two text nodes, "x" and "b". An unrecognised declaration
    // such as "<!ELEMENT x>" is an ordinary element that stays open and takes the following text
    // as its child.
    ExpectHtmlTrees({
        { "nested", QStringLiteral("<p>a<b>b</b>c</p>"), QStringLiteral("p(\"a\" b(\"b\") \"c\")") },
        { "empty input", QString(), QString() },
        { "text only", QStringLiteral("plain"), QStringLiteral("\"plain\"") },
        { "tag case kept", QStringLiteral("<P>x</p>y"), QStringLiteral("P(\"x\") \"y\"") },
        { "void element", QStringLiteral("<br>x"), QStringLiteral("br \"x\"") },
        { "void element in capitals", QStringLiteral("<BR>x"), QStringLiteral("BR \"x\"") },
        { "every void element", QStringLiteral("<img><meta><link><hr><input>x"),
            QStringLiteral("img meta link hr input \"x\"") },
        { "self-closing", QStringLiteral("<p/>x"), QStringLiteral("p \"x\"") },
        { "self-closing after attributes", QStringLiteral("<img src=\"a\" />x"),
            QStringLiteral("img{src=a} \"x\"") },
        // The character after the "/" ends the tag, whatever it is.
        { "self-closing ends at once", QStringLiteral("<p/ >x"), QStringLiteral("p \">x\"") },
        { "a slash inside an unquoted value", QStringLiteral("<a href=x/>t"),
            QStringLiteral("a{href=x/}(\"t\")") },
        { "input ending inside a tag", QStringLiteral("x<b"), QStringLiteral("\"x\" \"b\"") },
        { "input ending inside an end tag", QStringLiteral("<b>x</b"), QStringLiteral("b(\"x\" \"b\")") },
        { "another markup declaration", QStringLiteral("<!ELEMENT x>y"),
            QStringLiteral("!ELEMENT{x=}(\"y\")") },
    });
}

TEST(HTMLParser, WhitespaceInText)
{
    // White space alone between tags leaves no node, but blanks are held back until it is known
    // whether text follows, and then they are kept: "</b> y" gives " y". Line ends vanish and tabs
    // become blanks, so "a \r\n b" keeps exactly its two blanks. A "<" followed by white space or
    // by the end of input is text, and a line end after it is still dropped.
    ExpectHtmlTrees({
        { "blanks alone between tags", QStringLiteral("<b>x</b> <i>y</i>"),
            QStringLiteral("b(\"x\") i(\"y\")") },
        { "trailing blank kept", QStringLiteral("x <i>y</i>"), QStringLiteral("\"x \" i(\"y\")") },
        { "leading blank kept before text", QStringLiteral("<b>x</b> y"), QStringLiteral("b(\"x\") \" y\"") },
        { "line end dropped", QStringLiteral("one\ntwo"), QStringLiteral("\"onetwo\"") },
        { "CR LF dropped", QStringLiteral("one\r\ntwo"), QStringLiteral("\"onetwo\"") },
        { "tab as a blank", QStringLiteral("a\tb"), QStringLiteral("\"a b\"") },
        { "blanks not collapsed", QStringLiteral("  a  b  "), QStringLiteral("\"  a  b  \"") },
        { "line end among blanks", QStringLiteral("a \r\n b"), QStringLiteral("\"a  b\"") },
        { "only white space", QStringLiteral(" \t\r\n "), QString() },
        { "white space in an element", QStringLiteral("<b> \n </b>"), QStringLiteral("b") },
        { "a no-break space is text", QStringLiteral("<b>\u00A0</b>"), QStringLiteral("b(\"\u00A0\")") },
        { "lt before a blank is text", QStringLiteral("a < b"), QStringLiteral("\"a < b\"") },
        { "lt at the very end is text", QStringLiteral("a <"), QStringLiteral("\"a <\"") },
        { "lt before a line end is text", QStringLiteral("a<\nb"), QStringLiteral("\"a<b\"") },
        { "pending blanks before a reference", QStringLiteral("<b>x</b>  &amp;"),
            QStringLiteral("b(\"x\") \"  &\"") },
    });
}

TEST(HTMLParser, CharacterReferences)
{
    // A blank that comes from a reference counts as text, so "&NBSP;" alone makes a node where a
    // typed blank would not. Unknown names disappear, while a number without digits reads as 0 and
    // gives the null character. When no semicolon comes soon enough, the ampersand becomes literal
    // and the characters after it are read again as normal input: in "a&b<i>c</i>" the "<i>" still
    // opens an element.
    ExpectHtmlTrees({
        { "amp", QStringLiteral("AT&amp;T"), QStringLiteral("\"AT&T\"") },
        { "lt and gt", QStringLiteral("&lt;b&gt;"), QStringLiteral("\"<b>\"") },
        { "quot and apos", QStringLiteral("&quot;&apos;"), QStringLiteral("\"\"'\"") },
        { "names in any case", QStringLiteral("&AMP;&Lt;"), QStringLiteral("\"&<\"") },
        { "nbsp as a plain blank", QStringLiteral("a&nbsp;b"), QStringLiteral("\"a b\"") },
        { "NBSP as a plain blank", QStringLiteral("&NBSP;"), QStringLiteral("\" \"") },
        { "decimal", QStringLiteral("&#65;"), QStringLiteral("\"A\"") },
        { "hexadecimal", QStringLiteral("&#x41;&#X4a;"), QStringLiteral("\"AJ\"") },
        { "unknown name vanishes", QStringLiteral("a&copy;b"), QStringLiteral("\"ab\"") },
        { "only an unknown name", QStringLiteral("&copy;"), QString() },
        { "no digits", QStringLiteral("&#;"), QStringLiteral("\"") + QChar(0) + QStringLiteral("\"") },
        { "a sign is no digit", QStringLiteral("&#-65;"),
            QStringLiteral("\"") + QChar(0) + QStringLiteral("\"") },
        { "digits up to the first other character", QStringLiteral("&#65.9;"), QStringLiteral("\"A\"") },
        { "too long a name is literal", QStringLiteral("AT&T and more"),
            QStringLiteral("\"AT&T and more\"") },
        { "too long, with markup after it", QStringLiteral("a&b<i>c</i>"),
            QStringLiteral("\"a&b\" i(\"c\")") },
        { "reference in a quoted value", QStringLiteral("<a href='a&amp;b'>"),
            QStringLiteral("a{href=a&b}") },
        { "reference in an unquoted value", QStringLiteral("<a href=a&lt;b>"),
            QStringLiteral("a{href=a<b}") },
        { "unquoted value beginning with a reference", QStringLiteral("<a title=&lt;x>"),
            QStringLiteral("a{title=<x}") },
    });
}

TEST(HTMLParser, NumericReferencesReachEveryCodePoint)
{
    const QString smile = QStringLiteral("\U0001F600");
    // The length 1 counts UTF-32 units; the resulting string holds a surrogate pair.
    const QString last = QString::fromUcs4(U"\U0010FFFF", 1);
    // Stands in for numbers that are no character: 1114112 is 0x110000, one past the last code
    // point, and 57343 is 0xDFFF, the last surrogate.
    const QString replacement { QChar(QChar::ReplacementCharacter) };
    // The length limit counts the characters between "&" and ";", with "#", "x" and leading zeros
    // included. "#0000065" has eight and is still read, while "#123456789" has ten and stays
    // literal.
    ExpectHtmlTrees({
        { "astral decimal", QStringLiteral("&#128512;"), u'"' + smile + u'"' },
        { "astral hexadecimal", QStringLiteral("&#x1F600;"), u'"' + smile + u'"' },
        { "last code point", QStringLiteral("&#1114111;&#x10FFFF;"), u'"' + last + last + u'"' },
        { "leading zeros within the longest name", QStringLiteral("&#0000065;"), QStringLiteral("\"A\"") },
        { "beyond Unicode", QStringLiteral("&#1114112;&#xFFFFFF;"), u'"' + replacement + replacement + u'"' },
        { "a surrogate", QStringLiteral("&#xD800;&#57343;"), u'"' + replacement + replacement + u'"' },
        { "too many digits is literal", QStringLiteral("&#123456789;"), QStringLiteral("\"&#123456789;\"") },
        // U+FEFF is a character like any other here, not a byte order mark to drop.
        { "the zero-width no-break space", QStringLiteral("&#65279;a&#xFEFF;"),
            QStringLiteral("\"\uFEFFa\uFEFF\"") },
        { "in an attribute", QStringLiteral("<a title='&#x1F600;'>"),
            QStringLiteral("a{title=") + smile + u'}' },
    });
    // One character, not a pair of them.
    HTMLParser parser;
    const auto root = parser.Parse(QStringLiteral("&#128512;"));
    ASSERT_EQ(root->items.size(), 1);
    // QString counts UTF-16 units, so the character has size 2. Converting to UTF-32 gives 1 only
    // if both halves are present and in the right order.
    EXPECT_EQ(static_cast<DOMText*>(root->items.first())->text.size(), 2);
    EXPECT_EQ(static_cast<DOMText*>(root->items.first())->text.toUcs4().size(), 1);
}

TEST(HTMLParser, ReferencesCutOffByTheEndOfInputStayLiteral)
{
    // A reference still unfinished when the input ends is put back as text, ampersand included.
    // The usual white space rules apply to it, so "a& \nb" loses its line end. Inside an
    // unfinished tag only the text of the current value survives: the tag name and attribute name
    // are gone.
    ExpectHtmlTrees({
        { "name at the end", QStringLiteral("AT&T"), QStringLiteral("\"AT&T\"") },
        { "ampersand at the end", QStringLiteral("a &"), QStringLiteral("\"a &\"") },
        { "six characters before the end", QStringLiteral("Tom & Jerry"), QStringLiteral("\"Tom & Jerry\"") },
        { "known name without its semicolon", QStringLiteral("x&amp"), QStringLiteral("\"x&amp\"") },
        { "numeric without its semicolon", QStringLiteral("&#65"), QStringLiteral("\"&#65\"") },
        { "white space after the ampersand", QStringLiteral("a& \nb"), QStringLiteral("\"a& b\"") },
        { "two unfinished references", QStringLiteral("a&b&c"), QStringLiteral("\"a&b&c\"") },
        { "in an attribute value", QStringLiteral("<a title=\"x&y"), QStringLiteral("\"x&y\"") },
    });
}

TEST(HTMLParser, AttributesWithOddQuoting)
{
    // A blank before "=" is skipped, but one after it starts an unquoted value, so the apostrophes
    // in "href = 'x'" become part of that value. Inside quotes each white space character turns
    // into one blank, line ends included, so "a\r\n\tb" has three, unlike in text. A repeated
    // attribute replaces the value but keeps the first spelling of the name. In "<a b/>" the slash
    // belongs to the attribute name, so the element stays open and "c" lands inside it.
    ExpectHtmlTrees({
        { "quoted and unquoted", QStringLiteral("<a href=x title='y z'>t</a>"),
            QStringLiteral("a{href=x;title=y z}(\"t\")") },
        { "no value", QStringLiteral("<input disabled>"), QStringLiteral("input{disabled=}") },
        { "no value, blank before the end", QStringLiteral("<input disabled >"),
            QStringLiteral("input{disabled=}") },
        { "blank after the equals sign", QStringLiteral("<a href = 'x'>"), QStringLiteral("a{href= 'x'}") },
        { "apostrophe inside double quotes", QStringLiteral("<a title=\"it's\">"),
            QStringLiteral("a{title=it's}") },
        { "double quotes inside apostrophes", QStringLiteral("<a title='say \"hi\"'>"),
            QStringLiteral("a{title=say \"hi\"}") },
        { "gt inside quotes", QStringLiteral("<a title=\"x>y\">z"), QStringLiteral("a{title=x>y}(\"z\")") },
        { "white space inside quotes", QStringLiteral("<a title=\"a\r\n\tb\">"),
            QStringLiteral("a{title=a   b}") },
        { "no blank between attributes", QStringLiteral("<a b=\"1\"c='2'>"), QStringLiteral("a{b=1;c=2}") },
        { "empty quoted value", QStringLiteral("<a title=\"\">"), QStringLiteral("a{title=}") },
        { "attribute without a value before another", QStringLiteral("<td nowrap align=left>"),
            QStringLiteral("td{nowrap=;align=left}") },
        { "a later attribute of the same name wins", QStringLiteral("<a x=1 X=2>"),
            QStringLiteral("a{x=2}") },
        { "name case kept", QStringLiteral("<FONT COLOR=red>"), QStringLiteral("FONT{COLOR=red}") },
        { "unterminated quote runs to the end", QStringLiteral("<a title=\"open>text"),
            QStringLiteral("\"open>text\"") },
        { "a slash right after a name", QStringLiteral("<a b/>c"), QStringLiteral("a{b/=}(\"c\")") },
    });
    HTMLParser parser;
    const auto root = parser.Parse(QStringLiteral("<FONT COLOR=red>"));
    // Lookup ignores case even though the tree keeps the name as it was written.
    EXPECT_EQ(static_cast<DOMTag*>(root->items.first())->GetAttribute(QStringLiteral("color")),
        QStringLiteral("red"));
}

TEST(HTMLParser, CommentsCDATAAndDeclarations)
{
    // In "<!--->" the same two dashes serve as both the opening and the closing marker, so the
    // comment is empty and "x" is read normally. CDATA ends only at "]]>", so the "]>" inside it
    // is content, and references there are not resolved. A doctype keeps everything after its
    // keyword, leading blank included, and a processing instruction is stored the same way with
    // its closing "?".
    ExpectHtmlTrees({
        { "comment", QStringLiteral("<!-- note -->"), QStringLiteral("#comment\" note \"") },
        { "empty comment", QStringLiteral("<!---->"), QStringLiteral("#comment\"\"") },
        { "comment too short for its markers", QStringLiteral("<!--->x"),
            QStringLiteral("#comment\"\" \"x\"") },
        { "gt inside a comment", QStringLiteral("<!-- a > b -->c"),
            QStringLiteral("#comment\" a > b \" \"c\"") },
        { "markup inside a comment", QStringLiteral("<p><!--<b>x</b>--></p>"),
            QStringLiteral("p(#comment\"<b>x</b>\")") },
        { "unterminated comment", QStringLiteral("<!-- open"), QStringLiteral("\"!- open\"") },
        { "CDATA", QStringLiteral("<![CDATA[x<y]]>"), QStringLiteral("#CDATA\"x<y\"") },
        { "empty CDATA", QStringLiteral("<![CDATA[]]>"), QStringLiteral("#CDATA\"\"") },
        { "CDATA keeps blanks and references", QStringLiteral("<![CDATA[ a &amp; ]>b ]]>"),
            QStringLiteral("#CDATA\" a &amp; ]>b \"") },
        { "doctype", QStringLiteral("<!DOCTYPE html>"), QStringLiteral("#doctype\" html\"") },
        { "doctype in lower case", QStringLiteral("<!doctype html>x"),
            QStringLiteral("#doctype\" html\" \"x\"") },
        { "processing instruction", QStringLiteral("<?xml version='1.0'?>"),
            QStringLiteral("#doctype\"xml version='1.0'?\"") },
    });
}

TEST(HTMLParser, StrayAndUnclosedEndTags)
{
    // An end tag closes the newest open element of that name, even if younger ones are still open.
    // In "<div><p>a</div>b</p>c", "</div>" moves to the parent of div, so "b" lands at the top; p
    // is still open, and "</p>" then moves to the parent of p, so "c" lands inside div. An end tag
    // that matches nothing, a void or empty one included, still leaves the current element, and at
    // the top it has no effect. Start tags close nothing, so a second "<li>" nests in the first.
    ExpectHtmlTrees({
        { "close an outer element", QStringLiteral("<div><p>a</div>b"),
            QStringLiteral("div(p(\"a\")) \"b\"") },
        { "then close the inner one", QStringLiteral("<div><p>a</div>b</p>c"),
            QStringLiteral("div(p(\"a\") \"c\") \"b\"") },
        { "unmatched end tag leaves its element", QStringLiteral("<div>a</span>b</div>"),
            QStringLiteral("div(\"a\") \"b\"") },
        { "end tags in any case", QStringLiteral("<DIV>a</div>b"), QStringLiteral("DIV(\"a\") \"b\"") },
        { "stray end tags at the top", QStringLiteral("</a></b></c>x"), QStringLiteral("\"x\"") },
        { "void end tag at the top", QStringLiteral("</br>x"), QStringLiteral("\"x\"") },
        { "void end tag inside an element", QStringLiteral("<p><br>a</br>b</p>"),
            QStringLiteral("p(br \"a\") \"b\"") },
        { "empty end tag", QStringLiteral("<p>a</>b"), QStringLiteral("p(\"a\") \"b\"") },
        { "unclosed elements", QStringLiteral("<ul><li>a<li>b"), QStringLiteral("ul(li(\"a\" li(\"b\")))") },
        { "same name closes the newest", QStringLiteral("<b><b>x</b>y</b>z"),
            QStringLiteral("b(b(\"x\") \"y\") \"z\"") },
    });
}

TEST(HTMLParser, EndTagNamesIncludeTheirBlanks)
{
    HTMLParserInspector parser;
    // The name read from "</p >" is "p " with its blank, which matches no open element, so both
    // stay listed.
    parser.Parse(QStringLiteral("<div><p>a</p >"));
    EXPECT_EQ(parser.OpenElements(), QStringLiteral("div,p"));
    // The same parser is used again, so this also shows that the open elements of the previous run
    // are forgotten. Here div is taken out from beneath p, which leaves p alone.
    parser.Parse(QStringLiteral("<div><p>a</div>b"));
    EXPECT_EQ(parser.OpenElements(), QStringLiteral("p"));
    EXPECT_EQ(parser.Depth(), 1);
    EXPECT_EQ(parser.Mode(), 1);
}

TEST(HTMLParser, EndTagsDoNotPileUpSavedStates)
{
    HTMLParserInspector parser;
    QString html;
    // Each round has one matching and one stray end tag. If every end tag left a saved state
    // behind, 2000 would remain at the end.
    for (int i = 0; i < 1000; ++i)
        html += QStringLiteral("<b>x</b></i>");
    parser.Parse(html);
    EXPECT_EQ(parser.ModeStackSize(), 0);
    EXPECT_EQ(parser.OpenElements(), QString());
}

TEST(HTMLParser, AParserCanBeUsedAgainAndItsTreesStayWithTheirHolders)
{
    HTMLParser parser;
    // Both trees are held at once, so a second Parse must build a new root instead of clearing the
    // one it returned before.
    const std::shared_ptr<DOMTag> first = parser.Parse(QStringLiteral("<p>one"));
    const std::shared_ptr<DOMTag> second = parser.Parse(QStringLiteral("two"));
    EXPECT_EQ(DescribeDOMChildren(*first), QStringLiteral("p(\"one\")"));
    EXPECT_EQ(DescribeDOMChildren(*second), QStringLiteral("\"two\""));

    // When the inner block ends, the parser is gone and so is the pointer to the root; only the
    // paragraph is held. Its parent chain, p to div to root, must still be valid, so holding a
    // node has to keep its ancestors alive.
    std::shared_ptr<DOMTag> paragraph;
    {
        HTMLParser own;
        paragraph
            = own.Parse(QStringLiteral("<div><p id=x>y</p></div>"))->GetElementByID(QStringLiteral("x"));
    }
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(paragraph->parent->tag, QStringLiteral("div"));
    EXPECT_EQ(paragraph->parent->parent->ToString(), QStringLiteral("y"));
}

TEST(HTMLParser, HostileNestingIsReadPrintedAndFreedWithoutRecursion)
{
    // Deep enough that code using one call per level would be likely to exhaust the call stack,
    // whether in parsing, searching, printing or freeing.
    constexpr int kDepth = 100000;
    QString html;
    // Each level adds 5 characters for "<div>" and 6 for "</div>".
    html.reserve(kDepth * 11 + 1);
    for (int i = 0; i < kDepth; ++i)
        html += QStringLiteral("<div>");
    html += u'x';
    for (int i = 0; i < kDepth; ++i)
        html += QStringLiteral("</div>");
    html += u'y';

    HTMLParserInspector parser;
    std::shared_ptr<DOMTag> root = parser.Parse(html);
    // The "x" sits in the innermost div and the "y" directly under the root, so this output needs
    // a walk through every level and back.
    EXPECT_EQ(root->ToString(), QStringLiteral("xy"));
    EXPECT_EQ(root->GetElementsByTag(QStringLiteral("div"), true)->items.size(), kDepth);
    EXPECT_EQ(parser.OpenElements(), QString());
    EXPECT_EQ(parser.Current(), root.get());

    // Left open, and then a flood of stray end tags.
    html = QString();
    for (int i = 0; i < kDepth; ++i)
        html += QStringLiteral("<p><b>");
    // There are 200,000 open elements and 300,000 stray end tags. The first 200,000 climb back to
    // the root and the rest do nothing there, so "z" becomes the second child of the root, after
    // the outermost p.
    for (int i = 0; i < 3 * kDepth; ++i)
        html += QStringLiteral("</i>");
    html += u'z';
    root = parser.Parse(html);
    EXPECT_EQ(root->ToString(), QStringLiteral("z"));
    EXPECT_EQ(root->items.size(), 2);
    // The test gives up its own reference before the parser is reset, so that nothing here keeps
    // the deep tree alive.
    root.reset();
    parser.Reset();
}

TEST(HTMLParser, ReadsFilesInTheirOwnEncoding)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file is closed when the lambda returns, so its bytes are written out before the parser
    // opens it.
    auto write = [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return FolderItem(file.fileName());
    };
    // Each entry spells the same U+00E4: C3 A4 in UTF-8, E4 00 in little-endian UTF-16 and E4 in
    // Latin-1. QByteArrayLiteral takes its length from the literal, so the zero bytes of the
    // UTF-16 text are kept.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } files[] = {
        { "UTF-8", QByteArrayLiteral("<p>\xC3\xA4</p>") },
        { "UTF-8 with a byte order mark", QByteArrayLiteral("\xEF\xBB\xBF<p>\xC3\xA4</p>") },
        { "UTF-16 with a byte order mark", QByteArrayLiteral("\xFF\xFE<\0p\0>\0\xE4\0<\0/\0p\0>\0") },
        { "Latin-1 by its declaration", QByteArrayLiteral("<meta charset=\"iso-8859-1\"><p>\xE4</p>") },
    };
    int n = 0;
    for (const auto& f : files) {
        HTMLParser parser;
        const auto root = parser.Parse(write(QStringLiteral("page%1.html").arg(n++), f.bytes));
        const auto p = root->GetElementByTag(QStringLiteral("p"), true);
        ASSERT_TRUE(p) << f.what;
        EXPECT_EQ(p->ToString(), QStringLiteral("\u00E4")) << f.what;
        // The first node must be an element. A byte order mark that was not removed would show up
        // as a text node ahead of it.
        EXPECT_EQ(root->items.first()->debuggingString(),
            f.bytes.contains("meta") ? QStringLiteral("meta") : QStringLiteral("p"))
            << f.what;
    }

    HTMLParser parser;
    // An item that names no file has its own exception type; a missing file and a folder both
    // raise RuntimeException.
    EXPECT_THROW(parser.Parse(FolderItem()), NilObjectException);
    EXPECT_THROW(parser.Parse(FolderItem(folder.filePath(QStringLiteral("missing.html")))), RuntimeException);
    EXPECT_THROW(parser.Parse(FolderItem(folder.path())), RuntimeException);
}

} // namespace
