#pragma once

#include "rtfhtml/DOMTag.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A compact text of a small HTML tree for comparing whole trees in tests: an element is its tag,
// its attributes in braces ({name=value;...}) and its children in parentheses; a text node is its
// text in double quotes; comments, CDATA sections and declarations are their label followed by
// their quoted string. The nodes at the top are separated by blanks. Every child's parent link is
// checked on the way.
inline QString DescribeDOMNode(const DOMObject& node);

inline QString DescribeDOMChildren(const DOMTag& element)
{
    QStringList parts;
    for (const DOMObject* item : element.items) {
        EXPECT_EQ(item->parent, &element) << "a child whose parent is not the element holding it";
        parts.append(DescribeDOMNode(*item));
    }
    return parts.join(u' ');
}

inline QString DescribeDOMNode(const DOMObject& node)
{
    auto quoted = [](const QString& text) { return QStringLiteral("\"%1\"").arg(text); };
    if (const auto* text = dynamic_cast<const DOMText*>(&node))
        return quoted(text->text);
    if (const auto* comment = dynamic_cast<const DOMComment*>(&node))
        return node.debuggingString() + quoted(comment->text);
    if (const auto* cdata = dynamic_cast<const DOMCDATA*>(&node))
        return node.debuggingString() + quoted(cdata->data);
    if (const auto* doctype = dynamic_cast<const DOMDoctype*>(&node))
        return node.debuggingString() + quoted(doctype->doctype);
    const auto& element = dynamic_cast<const DOMTag&>(node);
    QString described = element.tag;
    if (element.attr.Count() > 0) {
        QStringList pairs;
        for (const QString& name : element.attr.Keys())
            pairs.append(name + u'=' + element.attr.Value(name));
        described += u'{' + pairs.join(u';') + u'}';
    }
    if (!element.items.isEmpty())
        described += u'(' + DescribeDOMChildren(element) + u')';
    return described;
}
