/*
 * Reads a window through Qt's accessibility tree and either judges it or puts it into words.
 * Faults walks the tree with a recursive check of its own, matching each focusable node against
 * the table in kinds() and looking at focus and row names elsewhere. Reading and FocusedObjects
 * share walk, which visits a node before its children and skips invisible branches. Announcement
 * starts from a single object instead and climbs to its group through EnclosingGroupName. RoleName
 * supplies the words for roles throughout, so a change there alters fault lines, readings and
 * announcements alike.
 */
#include "textfit/ScreenReading.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <utility>

namespace ScreenReading {

namespace {

using Role = QAccessible::Role;

// The roles a focusable widget of each kind may have, the most derived kinds first.
struct Kind
{
    std::function<bool(const QObject*)> is;
    // Must not be empty: Faults names the first role as the expected one when a widget's role is
    // not in the list.
    QList<Role> roles;
};

// Matches the class and whatever derives from it, which is why the order of the table in kinds()
// matters. A null object gives false.
template <typename Widget> std::function<bool(const QObject*)> isA()
{
    return [](const QObject* object) { return qobject_cast<const Widget*>(object) != nullptr; };
}

// Faults takes the first entry that matches. QRadioButton and QCheckBox are QAbstractButtons, so
// if the button entry came before them, a check box would be reported as "role check box, not push
// button". The list is built once, on the first call.
const QList<Kind>& kinds()
{
    static const QList<Kind> list {
        { [](const QObject* object) {
             // Stands first so that a top-level widget is judged as a window whatever class it
             // derives from.
             const auto* widget = qobject_cast<const QWidget*>(object);
             return widget != nullptr && widget->isWindow();
         },
            { QAccessible::Window, QAccessible::Dialog, QAccessible::AlertMessage } },
        { isA<QRadioButton>(), { QAccessible::RadioButton } },
        { isA<QCheckBox>(), { QAccessible::CheckBox } },
        { isA<QAbstractButton>(),
            { QAccessible::PushButton, QAccessible::ButtonMenu, QAccessible::ButtonDropDown } },
        { isA<QLineEdit>(), { QAccessible::EditableText } },
        { isA<QPlainTextEdit>(), { QAccessible::EditableText } },
        { isA<QTextEdit>(), { QAccessible::EditableText } },
        { isA<QComboBox>(), { QAccessible::ComboBox } },
        { isA<QAbstractItemView>(), { QAccessible::List, QAccessible::Tree, QAccessible::Table } },
        { isA<QAbstractSlider>(), { QAccessible::Slider, QAccessible::ScrollBar, QAccessible::Dial } },
        { isA<QMenuBar>(), { QAccessible::MenuBar } },
        { isA<QTabBar>(), { QAccessible::PageTabList } },
        // A text shown as a picture (a canvas: a graded answer) or the results' summary takes the
        // focus so that Tab reaches it, and is read as a label.
        { [](const QObject* object) {
             // inherits() compares class names as text, so these classes need no header here; in
             // return, renaming one stops the match without a compile error.
             return object->inherits("Canvas") || object->inherits("QuizInfoBlock");
         },
            { QAccessible::StaticText } },
        // The program's keyboard links (StaticText) are links; another label takes the focus only
        // to let its text be selected, and is read as a label.
        { [](const QObject* object) { return object->inherits("StaticText"); }, { QAccessible::Link } },
        { isA<QLabel>(), { QAccessible::StaticText, QAccessible::Link } },
    };
    return list;
}

// The roles of a list's rows.
bool isRow(Role role)
{
    return role == QAccessible::Cell || role == QAccessible::ListItem || role == QAccessible::TreeItem;
}

// Roles that only hold others and say nothing themselves when nameless.
bool isFiller(Role role)
{
    // Grouping is not among these, so a nameless group still gets its line in Reading, although
    // RoleName calls both it and a Pane "panel".
    return role == QAccessible::Client || role == QAccessible::Whitespace || role == QAccessible::Pane
        || role == QAccessible::NoRole;
}

QString describe(QAccessibleInterface* node, QAccessibleInterface* parent, int index)
{
    if (QObject* object = node->object())
        return QStringLiteral("%1 (%2)").arg(
            object->objectName(), QLatin1String(object->metaObject()->className()));
    // A node without an object, as a list's row may be, is named by its parent and its index among
    // the children, counted from 0: the third child of "answers" is "answers item 2". Without a
    // named source the place is "?".
    QString where = parent != nullptr && parent->object() != nullptr ? parent->object()->objectName()
                                                                     : QStringLiteral("?");
    return QStringLiteral("%1 item %2").arg(where).arg(index);
}

// Visits what shows, in the tree's order; the inside of what does not show is not walked (Qt
// reports the rows of a closed menu's list as showing).
void walk(QAccessibleInterface* node, int depth, const std::function<void(QAccessibleInterface*, int)>& visit)
{
    // Returning here drops the whole branch, and also lets callers pass the result of a failed
    // interface query straight in: the visit is then never called.
    if (node == nullptr || !node->isValid() || node->state().invisible)
        return;
    visit(node, depth);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), depth + 1, visit);
}

// Looks at direct children only, without descending further. Faults uses it to excuse a container
// that reports the focus together with the child that has it.
bool hasFocusedChild(QAccessibleInterface* node)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child != nullptr && child->isValid() && child->state().focused)
            return true;
    }
    return false;
}

// Empty for what cannot be checked, which callers take as a sign to leave the words out.
QString checkedWords(QAccessibleInterface* node)
{
    const QAccessible::State state = node->state();
    if (!state.checkable)
        return QString();
    return state.checked ? QStringLiteral("checked") : QStringLiteral("not checked");
}

} // namespace

QString RoleName(QAccessible::Role role)
{
    static const QList<std::pair<Role, const char*>> names {
        { QAccessible::NoRole, "invalid" },
        { QAccessible::Window, "frame" },
        { QAccessible::Dialog, "dialog" },
        { QAccessible::AlertMessage, "alert" },
        { QAccessible::Client, "filler" },
        { QAccessible::Whitespace, "filler" },
        { QAccessible::Pane, "panel" },
        { QAccessible::Grouping, "panel" },
        { QAccessible::MenuBar, "menu bar" },
        { QAccessible::PopupMenu, "popup menu" },
        { QAccessible::MenuItem, "menu item" },
        { QAccessible::ScrollBar, "scroll bar" },
        { QAccessible::StaticText, "label" },
        { QAccessible::Graphic, "image" },
        { QAccessible::EditableText, "text" },
        { QAccessible::PushButton, "push button" },
        { QAccessible::ButtonMenu, "push button" },
        { QAccessible::ButtonDropDown, "push button" },
        { QAccessible::CheckBox, "check box" },
        { QAccessible::RadioButton, "radio button" },
        { QAccessible::ComboBox, "combo box" },
        { QAccessible::List, "list" },
        { QAccessible::ListItem, "list item" },
        { QAccessible::Tree, "tree" },
        { QAccessible::TreeItem, "tree item" },
        { QAccessible::Table, "table" },
        { QAccessible::Cell, "table cell" },
        { QAccessible::ColumnHeader, "table column header" },
        { QAccessible::Link, "link" },
        { QAccessible::ProgressBar, "progress bar" },
        { QAccessible::Slider, "slider" },
        { QAccessible::Dial, "dial" },
        { QAccessible::PageTabList, "page tab list" },
        { QAccessible::Separator, "separator" },
    };
    // The first pair with the role wins, and several roles may share one word. A role missing from
    // the list is given in hexadecimal, so number 26 would read "role 0x1a", and a fault line
    // still tells which role it was.
    for (const auto& [known, name] : names) {
        if (known == role)
            return QLatin1String(name);
    }
    return QStringLiteral("role 0x%1").arg(static_cast<int>(role), 0, 16);
}

QStringList Faults(QWidget* window)
{
    QStringList faults;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    // With no interface there is no tree to walk, so this is the sole fault returned. The window
    // must not be null, since its object name is read here.
    if (root == nullptr)
        return { QStringLiteral("%1: no accessible interface").arg(window->objectName()) };
    const QString title
        = root->text(QAccessible::Name).isEmpty() ? window->objectName() : root->text(QAccessible::Name);
    // A named std::function captured by reference, because a lambda has no name by which to call
    // itself. It is used in place of walk since describe needs each node's parent and index, which
    // walk does not pass on.
    const std::function<void(QAccessibleInterface*, QAccessibleInterface*, int)> check
        = [&](QAccessibleInterface* node, QAccessibleInterface* parent, int index) {
              if (node == nullptr || !node->isValid() || node->state().invisible)
                  return;
              const QAccessible::State state = node->state();
              const Role role = node->role();
              const bool named = !node->text(QAccessible::Name).trimmed().isEmpty();
              const QString what = title + QStringLiteral(" > ") + describe(node, parent, index);
              // The root is judged here even when it takes no focus, so a window always has its
              // name and role checked.
              if (state.focusable || node == root) {
                  if (!named)
                      faults.append(what + QStringLiteral(": no name"));
                  QObject* object = node->object();
                  const Kind* kind = nullptr;
                  for (const Kind& candidate : kinds()) {
                      if (object != nullptr && candidate.is(object)) {
                          kind = &candidate;
                          // Stopping at the first match is what gives the order of kinds() its
                          // effect.
                          break;
                      }
                  }
                  // A row often has no object and so matches no kind; its role alone is accepted,
                  // and its name has been checked above. A null kind for anything else is a fault.
                  if (kind == nullptr && !isRow(role))
                      faults.append(what
                          + QStringLiteral(": a focusable %1 of no kind a reader knows").arg(RoleName(role)));
                  else if (kind != nullptr && !kind->roles.contains(role))
                      faults.append(what
                          + QStringLiteral(": role %1, not %2")
                                .arg(RoleName(role), RoleName(kind->roles.first())));
              } else if (state.focused && !hasFocusedChild(node) && role != QAccessible::WebDocument
                  && role != QAccessible::Document) {
                  // A reader lands on the innermost part that says it has the focus: a part that
                  // takes none (a document may) holds what the reader should find.
                  faults.append(
                      what + QStringLiteral(": a %1 that takes no focus says it has it").arg(RoleName(role)));
              } else if (isRow(role) && !named) {
                  // Catches rows that are not focusable; a focusable one has already had its name
                  // checked in the first branch.
                  faults.append(what + QStringLiteral(": a row without a name"));
              }
              // Children are checked whatever was found in their parent, so one call collects the
              // faults of the whole visible tree.
              for (int i = 0; i < node->childCount(); ++i)
                  check(node->child(i), node, i);
          };
    check(root, nullptr, 0);
    return faults;
}

QStringList Reading(QWidget* window)
{
    QStringList lines;
    walk(QAccessible::queryAccessibleInterface(window), 0, [&](QAccessibleInterface* node, int depth) {
        const Role role = node->role();
        const QString name = node->text(QAccessible::Name);
        // Leaving out a filler does not move its children up: a button at depth 2 under a skipped
        // filler keeps its indent of four blanks, so gaps in the indentation show where fillers
        // stand.
        if (node->state().invisible || (isFiller(role) && name.isEmpty()))
            return;
        QString line = QString(depth * 2, QLatin1Char(' ')) + RoleName(role) + QStringLiteral(" '") + name
            + QLatin1Char('\'');
        const QString checked = checkedWords(node);
        if (!checked.isEmpty())
            line += QLatin1Char(' ') + checked;
        const QString value = node->text(QAccessible::Value);
        // The value is added only when it says more than the name. A field named "Answer" holding
        // 12 reads "text 'Answer' = '12'".
        if (!value.isEmpty() && value != name)
            line += QStringLiteral(" = '") + value + QLatin1Char('\'');
        lines.append(line);
    });
    return lines;
}

QList<QObject*> FocusedObjects(QWidget* window)
{
    QList<QObject*> focused;
    walk(QAccessible::queryAccessibleInterface(window), 0, [&](QAccessibleInterface* node, int) {
        // Each node that claims the focus adds an entry, so more than one claim shows in the
        // list's length. The entry is null for a node without an object of its own.
        if (node->state().focused)
            focused.append(node->object());
    });
    return focused;
}

QString EnclosingGroupName(QObject* object)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    // The climb starts at the parent, so a group is not its own enclosing group. It ends at the
    // nearest one even if that has no name, and an outer group's name is then not used. An object
    // without an interface skips the loop and gives an empty string.
    for (node = node != nullptr ? node->parent() : nullptr; node != nullptr; node = node->parent()) {
        if (node->role() == QAccessible::Grouping)
            return node->text(QAccessible::Name);
    }
    return QString();
}

QString Announcement(QObject* focused)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(focused);
    // An object without an interface has nothing to say, which callers see as an empty string.
    if (node == nullptr)
        return QString();
    QStringList words;
    const QString group = EnclosingGroupName(focused);
    if (!group.isEmpty())
        words.append(group + QStringLiteral(" panel;"));
    // Name and role are added unconditionally, while group, checked state and value appear only
    // when present. An unchecked radio button "Paris" in the group "Question 2" gives "Question 2
    // panel; Paris radio button not checked".
    words.append(node->text(QAccessible::Name));
    words.append(RoleName(node->role()));
    const QString checked = checkedWords(node);
    if (!checked.isEmpty())
        words.append(checked);
    const QString value = node->text(QAccessible::Value);
    // As in Reading, a value equal to the name is left out so that it is not spoken twice.
    if (!value.isEmpty() && value != node->text(QAccessible::Name))
        words.append(value);
    return words.join(QLatin1Char(' '));
}

} // namespace ScreenReading
