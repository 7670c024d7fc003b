#pragma once

#include "rtfhtml/HTMLAttributes.h"
#include "rtfhtml/StringBuffer.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <list>
#include <memory>
#include <vector>

class DOMTag;
class FolderItem;

// A forgiving reader of HTML into a tree of DOMTag and its leaf nodes, made for the small HTML
// fragments styled text travels in: one pass over the characters, a numbered state that says
// what is being read, the elements that are open, and no validation, so every input gives a tree.
// Text has its line ends dropped and its blanks collapsed; six named character references and
// the decimal and hexadecimal numeric ones are read; "br", "img", "meta", "link", "hr" and
// "input" never hold children; elements are closed by name.
//
// One parse at a time per parser; a parser can be used again, as each Parse starts afresh. The
// parse never recurses, so any depth of nesting is read, and it keeps in time with the length of
// the text.
class HTMLParser
{
public:
    HTMLParser();

    // The tree of the text: a root element with no tag and no parent holding the top-level nodes.
    std::shared_ptr<DOMTag> Parse(const QString& text);
    // The tree of a file's text. The text encoding is taken from a byte order mark or the
    // document's own charset declaration, UTF-8 otherwise. NilObjectException for a nil item,
    // RuntimeException when the file cannot be opened.
    std::shared_ptr<DOMTag> Parse(const FolderItem& file);

    // Clears the state of the last parse (the void element names stay).
    void Reset();

protected:
    // The states of the reader: what is being read.
    enum Mode : int
    {
        kText = 1, // character data between tags
        kReference = 2, // the name of a character reference, after "&"
        kTagName = 3, // a start tag's name, after "<" and its first character
        kEndTag = 4, // an end tag's name, after "</"
        kTagOpen = 5, // the character right after "<"
        kAttributeName = 6,
        kAttributeValue = 7,
        kInTag = 8, // between a start tag's name and its attributes
        kAfterAttributeName = 9, // white space after an attribute's name
        kBeforeAttributeValue = 10, // the character right after "="
        kSelfClosing = 12, // the character after a "/" in a start tag
        kComment = 13, // after "<!--"
        kDeclaration = 14, // after "<!DOCTYPE", or a processing instruction after "<?"
        kCDATA = 16, // after "<![CDATA["
    };

    // One open element: the state after its start tag, the element, and the count of open
    // elements just after it was opened.
    struct TagStackEntry
    {
        int mode = kText;
        DOMTag* currObject = nullptr;
        int depth = 0;
    };

    std::shared_ptr<DOMTag> ParseContents(const QString& text);
    // Takes the newest state from the mode stack; the text state when it is empty.
    int PopMode();
    // Makes the element of the start tag just read.
    void OpenTag(bool selfClosing);
    // Closes by the name of the end tag just read.
    void CloseTag();

    // States to return to after a tag opener or a character reference, newest last.
    QList<int> stack;
    // The attributes of the start tag being read.
    HTMLAttributes attr;
    // Every new node is appended to this element's items.
    DOMTag* currObject = nullptr;
    // The name of the start tag being read.
    QString tagName;
    int depth = 0;
    int mode = kText;
    // The open elements, oldest first.
    std::list<TagStackEntry> tagStack;
    // The characters being collected: text, a name, an attribute value, a comment's content.
    StringBuffer buffer;
    // The void elements, which never become open.
    QStringList htmlNuances;

private:
    // The labels of the open elements, oldest first, joined by ",": a view for debugging.
    QString GetTagStack() const;
    friend class HTMLParserInspector;

    bool IsVoidElement(const QString& name) const;
    QString TakeBuffer();

    // The tree being built; the parser keeps it until the next parse so that currObject and the
    // open elements stay valid.
    std::shared_ptr<DOMTag> myRoot;
    // The open elements by case-folded tag name, newest last: an end tag finds the newest open
    // element of its name without walking all of them.
    QHash<QString, std::vector<std::list<TagStackEntry>::iterator>> myOpenByName;
};
