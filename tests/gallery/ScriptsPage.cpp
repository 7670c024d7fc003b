/*
 * Shows mixed-script text in four kinds of control: a label, an edit field, a list and a text
 * area. Each also gets a character without a glyph, so the fallback drawing can be compared
 * between them.
 */
#include "Gallery.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListboxSmall.h"
#include "ui/CPStaticText.h"
#include "ui/LabelFit.h"
#include "ui/TextArea.h"

#include <QWidget>

QWidget* MakeScriptsPage()
{
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("Gallery: scripts"));
    page->setFixedSize(520, 300);
    // Kawi, which this Qt's Unicode does not assign yet and no installed font has.
    const QString none = QString::fromUcs4(U"\U00011F04", 1);
    // Written as UTF-8 bytes, so the result does not depend on the encoding the compiler assumes
    // for the source.
    const QString thai = QString::fromUtf8("\xe0\xb9\x84\xe0\xb8\x97\xe0\xb8\xa2");
    const QString japan = QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac");

    Note(page, 20, 10, 480, QStringLiteral("Texts of several scripts, each with a character no font has"));
    auto* label = Place<CPStaticTextBig>(page, 20, 34, 480, 20);
    // The last character lies above U+FFFF, so it takes two QChars in the string.
    label->setText(thai + QStringLiteral(" ") + japan
        + QString::fromUtf8(" \xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1 ") + none);
    // Has to follow setText, as the fit depends on the text.
    LabelFit::WrapAndGrow(label);
    auto* field = Place<CPEditFieldBig>(page, 20, 66, 300, 32);
    field->setText(
        QStringLiteral("Paris ") + thai + QStringLiteral(" ") + japan + QStringLiteral(" ") + none);
    auto* list = Place<CPListboxSmall>(page, 20, 106, 300, 60);
    list->AddRow(
        QString::fromUtf8("\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 ") + thai + QStringLiteral(" ") + none);
    list->AddRow(QStringLiteral("A row of Latin only"));
    auto* essay = Place<TextArea>(page, 20, 180, 480, 80);
    essay->SetText(QString::fromUtf8("\xd9\x85\xd8\xa7 \xd9\x87\xd9\x8a ") + japan + QStringLiteral(" ")
        + thai + QStringLiteral(" ") + none);
    return page;
}
