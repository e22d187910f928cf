#pragma once

#include "ui/kit/ThemedDialog.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QRect>
#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace Vorn {

class Tool;
class ToolSet;

// ToolSearchPopup: finds and activates a tool by typing part of its name: a
// small frameless card with a search field and a ranked list of matching
// tools (icon, name, insertion-mode badges, tool set). Typing re-ranks at
// once, the arrow and page keys move the highlight, Enter or a click picks,
// and the highlighted tool's help card shows beside the row.
//
// The kit sits below the tools, so what it shows of a tool comes through an
// installed provider (the tools area installs it), and the help cards through
// installed hooks (the help area's controller). Tools and tool sets are only
// stored and handed back.
class ToolSearchPopup : public ThemedDialog
{
    Q_OBJECT

public:
    struct Entry
    {
        ToolSet *toolSet = nullptr;
        Tool *tool = nullptr; // may be null: its name counts as empty
        QString detail;       // shown right-aligned (the tool set's name)
    };

    // What the popup shows of a tool: its text and tool tip (the action's),
    // its icon resource path and the icon paths of its insertion modes, in
    // order (empty for a mode without an icon).
    struct ToolInfo
    {
        QString text;
        QString toolTip;
        QString iconPath;
        QStringList modeIconPaths;
    };
    using ToolInfoProvider = std::function<ToolInfo(Tool *tool)>;
    static void setToolInfoProvider(ToolInfoProvider provider);

    // Showing a help card at once beside an anchor (window, anchor rectangle in
    // global coordinates, card key, title, icon path, description, further
    // icon paths) and hiding it.
    using ShowHelpCard = std::function<void(QWidget *, const QRect &, const QString &, const QString &,
                                            const QString &, const QString &, const QStringList &)>;
    static void setHelpCardHooks(ShowHelpCard show, std::function<void()> hide);

    explicit ToolSearchPopup(QWidget *parent = nullptr);

    // Replaces the entries, clears the query, ranks, and shows the popup
    // centred on the anchor (the parent when null), focus in the search field.
    void popup(const QList<Entry> &entries, QWidget *anchor);

    // The match score of a query against a tool name: 0 for an empty query,
    // -1 for no match; prefixes beat inner matches beat subsequences.
    static int score(const QString &query, const QString &candidate);

    QLineEdit *searchField() const { return m_search; }
    QListWidget *resultList() const { return m_list; }

signals:
    void toolChosen(Vorn::ToolSet *toolSet, Vorn::Tool *tool);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void applyTheme() override;

private:
    void rank();
    void fitHeight();
    void chooseRow(int row);
    void moveTo(int row);
    void showHelpCard(int row);
    void applyStyle();
    ToolInfo infoOf(Tool *tool) const;

    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
    QList<Entry> m_entries;
    // Row icons by path and ink: ranking runs on every keystroke, and
    // rendering the SVGs again each time would be most of its cost.
    QHash<QString, QIcon> m_rowIcons;
    QIcon rowIcon(const QString &path, const QColor &ink, int size);
};

} // namespace Vorn
